#pragma once
// The prices of a sales order line: one routine, CalculateLinePrice, hands
// the line and its header's pricing context to the shared price engine and
// writes the engine's figures back; beside it the rules a typed price, a
// typed inclusive price, a batch discount and a repricing loop follow.
// Plain functions on exact decimals, usable without the order screen.
//
//     SalesLinePrice line = ...;          // read from the line's columns
//     CalculateLinePrice(line, header, PricingMode, /*CodeChanged*/ true);
//     // line.UnitPrice, line.ExtendedNett ... are the engine's figures

#include "documents/lineprices.h"
#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class DataSet;
}

namespace sales {

// What the line's pricing reads from the order header.
struct OrderPricingContext {
    QDateTime OrderDate;
    QString Customer;
    QString TaxGroup;
    bool OverridePriceLevels = false;
    QString PriceLevel;
    QString CurrencyCode;
    db::Decimal ExchangeRate;
};

// The price columns of one sales line (SALESLINES), as read and as written.
struct SalesLinePrice {
    QString CodeType;            // CODETYPE
    QString Code;                // LINECODE
    QString Unit;                // LINEUNIT
    QString TaxCode;             // TAXCODE
    QString CatalogueName;       // LINKEDCATALOGUENAME
    db::Decimal Quantity;        // ORDERQTY
    bool PriceOverride = false;  // PRICEOVERRIDE
    // The line is being inserted (not yet posted).
    bool Inserting = false;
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
};

// The pricing mode of the screen: what the user typed last.
enum PricingModes { PriceTyped = 0, DiscountTyped = 1 };

// The rules every priced document line shares (documents/lineprices.h).
using documents::CustomerPriceTolerance;
using documents::KeepCustomerPrice;

// The base price handed to the engine (documents::BasePriceForEngine).
db::Money BasePriceForEngine(const SalesLinePrice &Line, bool KeepCustomer);

// Prices the line: nothing for a blank code or while an order copy keeps
// its existing prices (false then). Otherwise the engine is called with the
// line and the header by name, and the figures are written back in the
// order the line's columns take them; the calculated price only when the
// customer price was not kept. An engine refusal (db::Abort, the user was
// told) and database errors pass on with the line unchanged.
bool CalculateLinePrice(SalesLinePrice &Line, const OrderPricingContext &Header, int PricingMode, bool CodeChanged,
                        bool KeepExistingPrices = false);

// The one-unit price shown by the quantity-break display: the line priced
// for a quantity of 1 from nothing, without its override, so that an
// overridden line still shows the customer price of one unit of its code.
db::Money OneUnitCustomerPrice(const SalesLinePrice &Line, const OrderPricingContext &Header, int PricingMode);

// --- the rules of typed prices

using documents::TaxRateOf;
using documents::UnitPriceFromInclusive;

// --- quantities

// What is to be picked in one step: ordered less picked, 0 when its sign
// is opposite to the ordered quantity's.
db::Decimal OneStepPickQty(const db::Decimal &OrderQty, const db::Decimal &PickedQty);
using documents::OrderQtyFromPackQty;
using documents::PackQtyFromOrderQty;

// --- the batch discount

enum class BatchDiscountScope { EveryLine, Ratio };
using documents::BatchDiscountRatio;
// The new discount percent of one line, or none when the line stays: a
// "Closed" line always, and in the ratio scope a line without a discount.
std::optional<db::Decimal> BatchDiscountForLine(BatchDiscountScope Scope, const QString &LineStatus,
                                                const db::Decimal &CurrentDiscount, const db::Decimal &NewDiscount,
                                                const db::Decimal &Ratio);

// --- repricing loops

using documents::LineNeedsRepricing;

// --- the line's columns

// The price columns of the current record of a lines dataset.
SalesLinePrice ReadLinePrice(db::DataSet &Lines);
// Writes the priced figures into the current record (in edit), in the
// order the engine's results are taken: standard, customer, calculated,
// discount, unit price, nett, discount amount, unit tax, tax, total. A
// value that did not change is not written again.
void WriteLinePrice(db::DataSet &Lines, const SalesLinePrice &Line);
// A decimal of a column value (null as 0).
db::Decimal decimalValue(const QVariant &Value);

} // namespace sales
