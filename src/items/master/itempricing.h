#pragma once
// The price arithmetic of items: the calculation methods of price-level
// rules, the unit price a rule gives from an item's standard prices and
// costs, its five quantity breaks, and the rounding of calculated prices to
// an item's rounding amount. The pricing screens show these figures, and
// the price engine of document lines applies the same rules; everything up
// to the rounding works without a database.
//
// A price-level rule (a row of ITEMSELLPRICES, DESCRIPTORSELLPRICES) has a
// calculation method stored as its name, a value PRICEFACTOR and five
// breaks of a quantity and a percentage:
//
//     SellPriceRule rule{"Std Sell Price - (%Value)", 10, {{{5, 20}}}};
//     ItemPriceBases bases;
//     bases.StdSellPrice = 200;
//     const SellRowPrices p = CalculateSellRowPrices(rule, bases, 0.01, RoundStyle::Standard);
//     // p.UnitPrice == 180, *p.BreakPrices[0] == 144

#include "platform/db/decimal.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <stdexcept>

namespace db {
class DataSet;
}

namespace items {

// A rule of the pricing screens refused a row; the text is the message the
// user is shown and the row stays as the user left it.
class PricingRuleRefused : public std::runtime_error {
public:
    explicit PricingRuleRefused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// --- calculation methods

inline const QString kStdSellPriceMethod = QStringLiteral("Std Sell Price");
inline const QString kFixedPriceMethod = QStringLiteral("Fixed Price ($Value)");

// The 22 calculation methods of item price levels, in the order their
// drop-downs offer them. "Avg Cost- ($Value)" is stored without a blank
// before the minus, and only that spelling is the rule (its letter case
// does not count).
const QStringList &ItemPriceCalculationMethods();
// The 18 methods of descriptor price levels: the item list less its four
// "Avg Cost" methods, in the same order.
const QStringList &DescriptorPriceCalculationMethods();
// The position of a method in the item list, the name matched without regard
// to the case of its letters; -1 for any other text (blank included).
int PriceMethodIndex(const QString &Method);
// The same match in another list of methods (the labour rate rules).
int PriceMethodIndex(const QString &Method, const QStringList &Methods);

// What a method's unit price starts from.
enum class PriceBase { StdSellPrice, StdBuyPrice, LastCost, AverageCost, StandardCost, None };
// The base of the method at that position (None for "Fixed Price ($Value)"
// and for -1).
PriceBase PriceMethodBase(int MethodIndex);
// The method's value is an amount ("$ Value") rather than a percentage
// ("% Value"); false for -1.
bool PriceMethodValueIsAmount(int MethodIndex);

// The standard prices and costs of an item (ITEMMASTER), the bases of its
// price-level rules.
struct ItemPriceBases {
    db::Money StdSellPrice;
    db::Money StdBuyPrice;
    db::Money LastCost;
    db::Money AverageCost;
    db::Money StandardCost;
    db::Money of(PriceBase Base) const;
};

// The price a method gives from a base value: "Std Sell Price" the base,
// the "- ($Value)" methods base - Factor, "+ ($Value)" base + Factor,
// "- (%Value)" base - base x Factor / 100, "+ (%Value)" base + base x
// Factor / 100, "Fixed Price ($Value)" the factor; 0 for any other name.
// The name is matched without regard to case; worked out exactly.
db::Money ApplyPriceRule(const QString &RuleName, const db::Decimal &Factor, const db::Money &BaseValue);

// --- rounding

// The company's rounding of calculated prices (PRICINGRULES.ROUNDSTYLE).
enum class RoundStyle { Up, Down, Standard, None };
// "Round Up", "Round Down", "Round Standard"; None for any other text.
RoundStyle RoundStyleOf(const QString &Text);
// PRICINGRULES.ROUNDSTYLE as stored (blank when the rules row is missing).
QString CompanyRoundStyle();

// A price rounded to a multiple of NearestAmount by the style (the
// company's PRICINGRULES.ROUNDSTYLE when none is given), exactly: with N
// the amount and trunc cutting toward zero, Round Up is N x trunc(P / N +
// 0.999999), Round Down N x trunc((P + 0.0000001) / N), Round Standard the
// one or the other as the remainder of P / N reaches half of N. Negative
// prices go through the same formulas (Round Up of -12.01 to 0.05 is
// -11.95). An amount of 0 is 0.01, and so is an amount below 0.01 for
// prices above 800,000 or below -800,000. Style None leaves the price as
// it is.
db::Money RoundToNearestAmount(const db::Money &Price, const db::Money &NearestAmount,
                               std::optional<RoundStyle> Style = std::nullopt);

// The rounding amounts an item may have, as the rounding drop-downs offer
// them.
const QStringList &RoundToNearestAmounts();
// The rounding amount a new price row gives an item that has none: 0.001,
// 0.0001, 0.00001 or 0.000001 for money of 3, 4, 5 or 6 decimals, else
// 0.01. The second form uses the company's decimal places.
db::Money GetDefaultNearestAmount(int CurrencyDecimals);
db::Money GetDefaultNearestAmount();

// --- the figures of a sell-price row

// A quantity break: its quantity and the percentage off (under "Fixed
// Price ($Value)" the break's price itself), as the row keeps them.
struct PriceBreak {
    double Qty = 0;
    double Percent = 0;
};

struct SellPriceRule {
    QString CalculationMethod;
    // An amount or a percentage by the method, exact as it was typed.
    db::Decimal PriceFactor;
    std::array<PriceBreak, 5> Breaks{};
};

struct SellRowPrices {
    db::Money UnitPrice;
    // Empty for a break whose quantity is 0 or less.
    std::array<std::optional<db::Money>, 5> BreakPrices{};
};

// The unit price of a row (its method applied to its base, 0 for an
// unknown method, then rounded to NearestAmount) and of each break with a
// quantity above 0: the break's percentage taken as the price itself
// (unrounded) under "Fixed Price ($Value)", else the unit price less that
// percentage, rounded.
SellRowPrices CalculateSellRowPrices(const SellPriceRule &Rule, const ItemPriceBases &Bases,
                                     const db::Money &NearestAmount, RoundStyle Style);

// The row's rule read from a dataset of sell prices (CALCULATIONMETHOD,
// PRICEFACTOR, BREAKnQTY, BREAKnPERCENT), of any record.
SellPriceRule SellPriceRuleAt(const db::DataSet &Prices, int Row);
// The bases read from the current record of an item dataset.
ItemPriceBases ItemPriceBasesOf(db::DataSet &Item);

// (STDSELLPRICE - STDBUYPRICE) / STDSELLPRICE x 100 to 2 decimals; none
// when the sell price is 0.
std::optional<double> StandardMarginPercent(const db::Money &StdSellPrice, const db::Money &StdBuyPrice);

// --- rules of the rows the pricing screens keep

// Refuses a sell-price row before it is saved: no price level ("Please
// select a Price Level"), no method ("Please select a Calculation
// Method"), and, for a new row, a price level the item has a row for
// already, in any letter case ("Sorry - Duplicate Price Levels are not
// allowed"). The row is one of Table's (ITEMSELLPRICES by ITEMCODE,
// DESCRIPTORSELLPRICES by DESCRIPTORCODE).
void CheckSellPriceRow(db::DataSet &Row, const QString &Table = QStringLiteral("ITEMSELLPRICES"),
                       const QString &CodeField = QStringLiteral("ITEMCODE"));
// Refuses a buy-price row before it is saved: no supplier ("Please select
// a Supplier"), no unit ("Please select a Unit"), a unit price of 0
// ("Please enter a Unit Price").
void CheckBuyPriceRow(db::DataSet &Row);

// The company costs of an item may be changed by hand: not when costs are
// kept per site (ITEMRULES.COSTBYSITE) and the item has site rows
// (ITEMSITEMASTER).
bool CanEditItemCompanyCosts(const QString &ItemCode);

} // namespace items
