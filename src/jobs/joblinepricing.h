#pragma once
// The prices of a job order line: CalculateJobLinePrice hands the line and
// its header's pricing context to the shared price engine and writes its
// figures back with the markup and margin over the planned cost; beside it
// the rules a cost, markup or margin entry follows, the order's price
// level, and the pricing mode kept per line. Plain functions on exact
// decimals, usable without the job order screen.
//
//     JobLinePrice line = ReadJobLinePrice(lines);
//     CalculateJobLinePrice(line, header, modes.modeOf(key), /*CodeChanged*/ false);
//     WriteJobLinePrice(lines, line);

#include "documents/lineprices.h"
#include "platform/db/decimal.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace db {
class DataSet;
}

namespace jobs {

// What the line's pricing reads from the job header.
struct JobPricingContext {
    QDateTime OrderDate;
    QString Customer;
    QString TaxGroup;
    bool OverridePriceLevels = false;
    QString PriceLevel;
    QString RateLevel;
};

// The price columns of one job line (JOBLINES), as read and as written.
struct JobLinePrice {
    QString CodeType;            // CODETYPE
    QString Code;                // LINECODE
    QString Unit;                // LINEUNIT
    QString TaxCode;             // TAXCODE
    QString CatalogueName;       // LINKEDCATALOGUENAME
    db::Decimal Quantity;        // ORDERQTY
    bool PriceOverride = false;  // PRICEOVERRIDE
    bool Inserting = false;      // the line is not yet posted
    db::Money StandardPrice;     // STANDARDUNITPRICE
    db::Money CustomerPrice;     // CUSTOMERUNITPRICE
    db::Money CalculatedPrice;   // CALCULATEDUNITPRICE
    db::Decimal DiscountPercent; // DISCOUNTPERCENT
    db::Money UnitPrice;         // ORDERUNITPRICE
    db::Money ExtendedNett;      // EXTENDEDNETTPRICE
    db::Money DiscountAmount;    // DISCOUNTAMOUNT
    db::Money UnitTax;           // ORDERUNITTAX, unrounded
    db::Money ExtendedTax;       // EXTENDEDTAX
    db::Money ExtendedTotal;     // EXTENDEDTOTALPRICE
    db::Money UnitCost;          // ORDERUNITCOST
    db::Decimal Markup;          // ORDERUNITMARKUP
    db::Decimal Margin;          // ORDERUNITMARGIN
};

// What the user typed last on a line: its price or its discount.
enum JobPricingMode { JobPriceEntered = 0, JobDiscountEntered = 1 };

// The pricing mode of each line, by the line's key, for the life of the
// screen: a line's last price or discount entry sets it; a line without
// one is priced in price-entered mode.
class JobLinePricingModes {
public:
    int modeOf(qint64 LineKey) const { return m_modes.value(LineKey, JobPriceEntered); }
    void set(qint64 LineKey, int Mode) { m_modes.insert(LineKey, Mode); }
    // A new line's entries, made before it had its key, move to the key.
    void rekey(qint64 From, qint64 To);

private:
    QHash<qint64, int> m_modes;
};

// The difference below which the calculated and the customer price of a
// job line are the same price: 0.001.
db::Decimal JobCustomerPriceTolerance();

// Prices the line: nothing (false) for a blank code. Otherwise the user's
// standard price counts when the code did not change and it differs from
// the calculated price by the tolerance or more; the engine is called with
// the line and the header by name (no currency, rate 0); its figures are
// written back, the calculated price only without a user's standard
// price; then the markup and margin over the unit cost at six decimals (a
// cost or price not above 0 leaves them as they were). An engine refusal
// and database errors pass on with the line unchanged.
bool CalculateJobLinePrice(JobLinePrice &Line, const JobPricingContext &Header, int PricingMode, bool CodeChanged);

// (Price / Cost - 1) x 100 and (Price - Cost) / Price x 100, half away
// from zero to Decimals; none when the cost, or the price, is not above 0.
std::optional<db::Decimal> MarkupOf(const db::Money &Price, const db::Money &Cost, int Decimals);
std::optional<db::Decimal> MarginOf(const db::Money &Price, const db::Money &Cost, int Decimals);

// What a cost, markup or margin entry last typed.
enum class CostEntryKind { Cost = 0, Markup = 1, Margin = 2 };

// The outcome of a cost, markup or margin entry: with the box "Price
// changed with Cost, Markup or Margin" ticked, a new price (unrounded)
// from the markup (cost or markup typed) or from the margin (none for a
// margin of 100 or more); unticked, the markup and margin of the price at
// two decimals.
struct CostEntryOutcome {
    std::optional<db::Money> Price;
    std::optional<db::Decimal> Markup;
    std::optional<db::Decimal> Margin;
};
CostEntryOutcome ApplyCostMarkupMargin(bool PriceChangedByCost, CostEntryKind Kind, const db::Money &Cost,
                                       const db::Decimal &Markup, const db::Decimal &Margin, const db::Money &Price);

// The order's price level: the header's when it overrides the levels, else
// the customer's override level, else the customer's level.
QString OrderPriceLevel(bool OverridePriceLevels, const QString &HeaderLevel, const QString &CustomerOverrideLevel,
                        const QString &CustomerLevel);
// The same read for a header's customer (case-insensitive).
QString GetOrderPriceLevel(bool OverridePriceLevels, const QString &HeaderLevel, const QString &Customer);

// --- the line's columns

JobLinePrice ReadJobLinePrice(db::DataSet &Lines);
// Writes the priced figures into the current record (in edit); a value
// that did not change is not written again.
void WriteJobLinePrice(db::DataSet &Lines, const JobLinePrice &Line);

} // namespace jobs
