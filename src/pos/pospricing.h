#pragma once
// The prices of a point-of-sale line: its unit prices with and without tax,
// its discount, extended values, cost and profit, worked out by the shared
// line price engine and then held to the till's own rules (which of the two
// unit prices is the master, how a hand-set price or discount survives, how
// an item's stored price including tax stays exact to the cent). Also the
// discount over the whole sale (Ctrl+D), the re-pricing after a change of
// customer and the database's order pricing after a line change.
//
// Every money figure is an exact decimal; R2 rounds half away from zero to
// 2 decimals, RC to the currency decimals of the till.

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace db {
class DataSet;
}

namespace pos {

struct PosPricingState {
    // Unit prices are shown and typed including tax (POSRULES.UNITPRICESINCLUDETAX).
    bool PricesIncludeTax = false;
    // 0: the operator last typed a unit price; 1: a discount (percent or amount).
    int OverrideKind = 0;
    // While set, PriceLine does nothing (a batch re-resolving lines).
    bool SuppressPricing = false;
    // Set for the duration of PriceLine; the hand-edit reactions ignore
    // the changes it makes meanwhile.
    bool PricingInProgress = false;
};

// The decimals RC rounds to: those of the till's currency.
constexpr int kPosCurrencyDecimals = 2;
db::Money R2(const db::Money &Value);
db::Money RC(const db::Money &Value);

// One line's figures as PriceLine reads and writes them (the POSLINES
// column each stands for is named beside it).
struct PosLineFigures {
    // --- read
    QString CodeType;                  // CODETYPE
    QString LineCode;                  // LINECODE
    QString LineUnit;                  // LINEUNIT
    QString TaxCode;                   // TAXCODE
    QString CatalogueName;             // LINKEDCATALOGUENAME
    db::Decimal OrderQty;              // ORDERQTY
    db::Money OrderUnitCost;           // ORDERUNITCOST
    bool PriceOverride = false;        // PRICEOVERRIDE
    // --- read and written
    db::Money OrderUnitPrice;          // ORDERUNITPRICE
    db::Money OrderUnitPriceWithTax;   // ORDERUNITPRICEWITHTAX
    db::Money CustomerUnitPrice;       // CUSTOMERUNITPRICE
    db::Decimal DiscountPercent;       // DISCOUNTPERCENT
    db::Money OrderUnitMarkup;         // ORDERUNITMARKUP (kept when the cost is 0)
    db::Money OrderUnitMargin;         // ORDERUNITMARGIN (kept when the price is 0)
    // --- written
    db::Money OrderUnitTax;            // ORDERUNITTAX
    db::Money DiscountAmount;          // DISCOUNTAMOUNT
    db::Money ExtendedNettPrice;       // EXTENDEDNETTPRICE
    db::Money ExtendedTax;             // EXTENDEDTAX
    db::Money ExtendedTotalPrice;      // EXTENDEDTOTALPRICE
    db::Money OrderUnitProfit;         // ORDERUNITPROFIT
    db::Money ExtendedOrderCost;       // EXTENDEDORDERCOST
    db::Money ExtendedOrderProfit;     // EXTENDEDORDERPROFIT
};

// Prices the figures for a sale of that date to that customer through the
// engine, by the till's rules (no dataset needed). A database error passes
// on and leaves Line as it was.
void PriceLineFigures(PosLineFigures &Line, const QDateTime &SaleDate, const QString &Customer,
                      const PosPricingState &State);

// The figures of the current row of Lines, and written back into it (only
// the columns whose value changes are set).
PosLineFigures ReadLineFigures(db::DataSet &Lines);
void WriteLineFigures(db::DataSet &Lines, const PosLineFigures &Figures);

// Prices the current row of Lines (puts it into edit unless it is being
// edited or inserted), reading SALEDATE and BILLINGCUSTOMER of Header.
// Nothing under SuppressPricing; PricingInProgress is set meanwhile,
// whatever happens.
void PriceLine(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State);

// The three hand edits of the line editor (no-ops under PricingInProgress,
// no value, no code, or a line not being edited/inserted).
void UnitPriceEdited(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State);
void DiscountPercentEdited(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State);
// The line is priced at once, keeping the reduced price (OverrideKind 0),
// so its percent, extended values and the totals follow before the save.
void DiscountAmountEdited(db::DataSet &Lines, const db::DataSet &Header, PosPricingState &State);

// The price mode: the state's flag, the info bar's words and the columns
// the unit price boxes and the grid's "Unit Price" / "Ext Price" show.
void SetPriceMode(PosPricingState &State, bool IncludeTax);
QString PriceModeCaption(bool IncludeTax);     // "Price Includes Tax" / "Price Excludes Tax"
QString UnitPriceColumn(bool IncludeTax);      // ORDERUNITPRICEWITHTAX / ORDERUNITPRICE
QString ExtPriceColumn(bool IncludeTax);       // EXTENDEDTOTALPRICE / EXTENDEDNETTPRICE

// Ctrl+D whole: AskDiscountChange, both choices, the "Processing..."
// progress; SaveLine posts the current line (the screen's post with
// retry). False when nothing was done.
bool OrderDiscount(db::DataSet &Lines, db::DataSet &Header, PosPricingState &State,
                   const std::function<void()> &SaveLine);
// The factor of the ratio discount: the new percent of the sale before
// discounts over the discount now given, to 3 decimals; 0 when no line has
// a discount.
db::Decimal RatioDiscountFactor(const db::Decimal &NewPercent, const db::Money &SaleNett,
                                const db::Money &LineDiscount);

// After a header save: asks "Would you like to recalculate line prices?"
// when PrevCustomer is not blank, differs from NewCustomer and the sale has
// lines; PrevCustomer := NewCustomer at the end.
void RecalcLinesAfterCustomerChange(db::DataSet &Lines, db::DataSet &Header, PosPricingState &State,
                                    QString &PrevCustomer, const QString &NewCustomer,
                                    const std::function<void()> &SaveLine);

// After a line save or delete: GET_ORDERPRICING unless the company turned
// order pricing off; true when the caller must re-read the lines (it then
// returns to the same line).
bool RefreshOrderPricing(const db::DataSet &Header);

} // namespace pos
