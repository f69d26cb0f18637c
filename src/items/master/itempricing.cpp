/*
 * Works out the prices of items from named calculation methods and rounds them. The table kMethods
 * drives it: PriceMethodIndex turns a stored name into a position, and that position gives the
 * base price to start from and the step to apply to it. CalculateSellRowPrices joins the parts for
 * a whole row, from method to raw price, rounded unit price and break prices, using a rule from
 * SellPriceRuleAt and bases from ItemPriceBasesOf. The row checks at the end report a refusal by
 * throwing PricingRuleRefused.
 */
#include "items/master/itempricing.h"

#include "common/currencydisplay.h"
#include "common/existencetests.h"
#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"


namespace items {

namespace {

// How a method combines its base with the factor. Base ignores the factor, and Factor ignores the
// base and returns the factor as the price.
enum class Step { Base, MinusAmount, PlusAmount, MinusPercent, PlusPercent, Factor };

struct Method {
    const char *name;
    PriceBase base;
    Step step;
};

// The methods in drop-down order: the position is what the screens and the
// price engine look up.
constexpr Method kMethods[] = {
    {"Std Sell Price", PriceBase::StdSellPrice, Step::Base},
    {"Std Sell Price - ($Value)", PriceBase::StdSellPrice, Step::MinusAmount},
    {"Std Sell Price + ($Value)", PriceBase::StdSellPrice, Step::PlusAmount},
    {"Std Sell Price - (%Value)", PriceBase::StdSellPrice, Step::MinusPercent},
    {"Std Sell Price + (%Value)", PriceBase::StdSellPrice, Step::PlusPercent},
    {"Std Buy Price - ($Value)", PriceBase::StdBuyPrice, Step::MinusAmount},
    {"Std Buy Price + ($Value)", PriceBase::StdBuyPrice, Step::PlusAmount},
    {"Std Buy Price - (%Value)", PriceBase::StdBuyPrice, Step::MinusPercent},
    {"Std Buy Price + (%Value)", PriceBase::StdBuyPrice, Step::PlusPercent},
    {"Fixed Price ($Value)", PriceBase::None, Step::Factor},
    {"Last Cost - ($Value)", PriceBase::LastCost, Step::MinusAmount},
    {"Last Cost + ($Value)", PriceBase::LastCost, Step::PlusAmount},
    {"Last Cost - (%Value)", PriceBase::LastCost, Step::MinusPercent},
    {"Last Cost + (%Value)", PriceBase::LastCost, Step::PlusPercent},
    {"Avg Cost- ($Value)", PriceBase::AverageCost, Step::MinusAmount},
    {"Avg Cost + ($Value)", PriceBase::AverageCost, Step::PlusAmount},
    {"Avg Cost - (%Value)", PriceBase::AverageCost, Step::MinusPercent},
    {"Avg Cost + (%Value)", PriceBase::AverageCost, Step::PlusPercent},
    {"Std Cost - ($Value)", PriceBase::StandardCost, Step::MinusAmount},
    {"Std Cost + ($Value)", PriceBase::StandardCost, Step::PlusAmount},
    {"Std Cost - (%Value)", PriceBase::StandardCost, Step::MinusPercent},
    {"Std Cost + (%Value)", PriceBase::StandardCost, Step::PlusPercent},
};
// Taken from the table, so the range checks below follow when a method is added.
constexpr int kMethodCount = int(std::size(kMethods));

// Gives the unrounded price. With base 200 and factor 10, MinusAmount gives 190, MinusPercent 180
// and PlusPercent 220. The percentage is multiplied before it is divided by 100.
db::Money applyStep(Step step, const db::Decimal &factor, const db::Money &base)
{
    switch (step) {
    case Step::Base: return base;
    case Step::MinusAmount: return base - factor;
    case Step::PlusAmount: return base + factor;
    case Step::MinusPercent: return base - base * factor / db::Decimal(100);
    case Step::PlusPercent: return base + base * factor / db::Decimal(100);
    case Step::Factor: return factor;
    }
    return 0;
}

// A figure of the screens' doubles as the decimal it was typed as.
db::Decimal exact(double value)
{
    return db::Decimal::fromDouble(value);
}


// A null value reads as 0, so a break without a quantity later counts as no break.
double numberAt(const db::DataSet &ds, int row, const QString &field)
{
    return ds.valueAt(row, field).toDouble();
}

} // namespace

// Built from kMethods in table order, so a position in this list is also a valid index into
// kMethods. PriceMethodIndex with one argument relies on that.
const QStringList &ItemPriceCalculationMethods()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Method &m : kMethods)
            list << QString::fromLatin1(m.name);
        return list;
    }();
    return names;
}

// Positions in this list differ from kMethods once the average cost methods are left out: "Std
// Cost - ($Value)" is at 14 here and at 18 in the table. Look a method up by name before calling
// PriceMethodBase or PriceMethodValueIsAmount.
const QStringList &DescriptorPriceCalculationMethods()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Method &m : kMethods)
            if (m.base != PriceBase::AverageCost)
                list << QString::fromLatin1(m.name);
        return list;
    }();
    return names;
}

int PriceMethodIndex(const QString &Method)
{
    // Rows written by hand, imported or typed in another letter case hold
    // the same rule.
    return PriceMethodIndex(Method, ItemPriceCalculationMethods());
}

// The result is a position in the list passed in, so it fits kMethods only when that is the full
// item list.
int PriceMethodIndex(const QString &Method, const QStringList &Methods)
{
    return common::IndexOfText(Method, Methods);
}

PriceBase PriceMethodBase(int MethodIndex)
{
    return MethodIndex >= 0 && MethodIndex < kMethodCount ? kMethods[MethodIndex].base : PriceBase::None;
}

bool PriceMethodValueIsAmount(int MethodIndex)
{
    if (MethodIndex < 0 || MethodIndex >= kMethodCount)
        return false;
    const Step s = kMethods[MethodIndex].step;
    // Step::Base counts as an amount although applyStep does not use its factor.
    return s == Step::Base || s == Step::MinusAmount || s == Step::PlusAmount || s == Step::Factor;
}

db::Money ItemPriceBases::of(PriceBase Base) const
{
    switch (Base) {
    case PriceBase::StdSellPrice: return StdSellPrice;
    case PriceBase::StdBuyPrice: return StdBuyPrice;
    case PriceBase::LastCost: return LastCost;
    case PriceBase::AverageCost: return AverageCost;
    case PriceBase::StandardCost: return StandardCost;
    // "Fixed Price ($Value)" ends up here; the 0 does no harm because its step ignores the base.
    case PriceBase::None: return 0;
    }
    return 0;
}

// The name selects just the step here, and the caller must pass the base that goes with it: "Std
// Buy Price + ($Value)" with factor 5 turns a BaseValue of 50 into 55, whichever price the 50 was.
db::Money ApplyPriceRule(const QString &RuleName, const db::Decimal &Factor, const db::Money &BaseValue)
{
    const int i = PriceMethodIndex(RuleName);
    return i < 0 ? db::Money(0) : applyStep(kMethods[i].step, Factor, BaseValue);
}

RoundStyle RoundStyleOf(const QString &Text)
{
    // The order of the words must match the case numbers below.
    static const QStringList words = {QStringLiteral("Round Up"), QStringLiteral("Round Down"),
                                      QStringLiteral("Round Standard")};
    switch (common::IndexOfText(Text, words)) {
    case 0: return RoundStyle::Up;
    case 1: return RoundStyle::Down;
    case 2: return RoundStyle::Standard;
    default: return RoundStyle::None;
    }
}

QString CompanyRoundStyle()
{
    // Looked up again on each call. RoundToNearestAmount comes here when it gets no style, so code
    // that rounds many prices does better to pass one.
    return core::GetSQLFieldAsString(QStringLiteral("PRICINGRULES"), QStringLiteral("ROUNDSTYLE"));
}

namespace {

// The whole part of a value, cut toward zero (-2.7 is -2).
db::Decimal truncated(const db::Decimal &value)
{
    // Up and Down mean towards plus and minus infinity here, so a negative value needs Up to move
    // towards zero.
    return value.rounded(0, value.isNegative() ? db::Rounding::Up : db::Rounding::Down);
}

// trunc(Value + Addend) for an addend below 1, worked on the whole and the
// fractional part apart: a quotient carried to all the decimals its digits
// allow has no room for the sum.
db::Decimal truncatedSum(const db::Decimal &Value, const db::Decimal &Addend)
{
    // Example with addend 0.999999: 2.5 splits into whole 2 and small 1.499999, below is 1 and the
    // result 3. For -2.7 whole is -2, small 0.299999 and below 0, so base is -2.
    const db::Decimal whole = truncated(Value);
    const db::Decimal small = (Value - whole) + Addend; // between -2 and 2
    const db::Decimal below = small.rounded(0, db::Rounding::Down);
    // Value + Addend is whole + below plus a part in [0, 1).
    const db::Decimal base = whole + below;
    // A negative base with a part left over lies one too low for a cut towards zero: the sum
    // -1.700001 has base -2 and must give -1.
    return base.isNegative() && small != below ? base + db::Decimal(1) : base;
}

} // namespace

db::Money RoundToNearestAmount(const db::Money &Price, const db::Money &NearestAmount, std::optional<RoundStyle> Style)
{
    const RoundStyle style = Style ? *Style : RoundStyleOf(CompanyRoundStyle());
    if (style == RoundStyle::None)
        return Price;
    // The two-argument constructor takes the digits and the number of decimals: (1, 2) is 0.01 and
    // (999999, 6) is 0.999999.
    static const db::Money cent(1, 2);
    static const db::Money large(800000);
    // The sign of the amount is dropped, and the next test replaces 0, so N is above 0 in the
    // divisions below.
    db::Money N = NearestAmount.abs();
    if (N.isZero() || (N < cent && (Price > large || Price < -large)))
        N = cent;
    // The company's prices have always been rounded by these formulas, and
    // negative prices by the same ones: a quotient within a millionth above
    // a multiple stays on it when rounding up, a price within a
    // ten-millionth below a multiple reaches it when rounding down.
    static const db::Decimal upAddend(999999, 6);
    static const db::Decimal downAddend(1, 7);
    // 12.01 to 0.05: the quotient 240.2 plus 0.999999 is cut to 241, which gives 12.05. An exact
    // multiple such as 12.00 stays at 240.
    const auto up = [&] { return N * truncatedSum(Price / N, upAddend); };
    // 12.04 to 0.05: the quotient is just above 240.8 and is cut to 240, which gives 12.00.
    const auto down = [&] { return N * truncated((Price + downAddend) / N); };
    switch (style) {
    case RoundStyle::Up: return up();
    case RoundStyle::Down: return down();
    default: {
        const db::Decimal quotient = Price / N;
        // 12.02 to 0.05 leaves 0.02, whose double is below 0.05, so it goes down to 12.00; 12.03
        // leaves 0.03 and goes up to 12.05. A negative price has a remainder of 0 or less and
        // takes down(), so -12.04 becomes -12.00.
        const db::Decimal remainder = (quotient - truncated(quotient)) * N;
        return remainder * db::Decimal(2) >= N ? up() : down();
    }
    }
}

const QStringList &RoundToNearestAmounts()
{
    static const QStringList amounts = {
        QStringLiteral("0.000001"), QStringLiteral("0.00001"), QStringLiteral("0.0001"), QStringLiteral("0.001"),
        QStringLiteral("0.01"),     QStringLiteral("0.05"),    QStringLiteral("0.10"),   QStringLiteral("0.25"),
        QStringLiteral("0.50"),     QStringLiteral("1.00"),    QStringLiteral("5.00"),   QStringLiteral("10.00"),
        QStringLiteral("25.00"),    QStringLiteral("50.00"),   QStringLiteral("100.00")};
    return amounts;
}

db::Money GetDefaultNearestAmount(int CurrencyDecimals)
{
    // One unit of the last decimal: 0.001 for three decimals.
    return CurrencyDecimals >= 3 && CurrencyDecimals <= 6 ? db::Money(1, CurrencyDecimals) : db::Money(1, 2);
}

db::Money GetDefaultNearestAmount()
{
    return GetDefaultNearestAmount(common::NumberOfDecimalPlaces());
}

SellRowPrices CalculateSellRowPrices(const SellPriceRule &Rule, const ItemPriceBases &Bases,
                                     const db::Money &NearestAmount, RoundStyle Style)
{
    SellRowPrices p;
    const int method = PriceMethodIndex(Rule.CalculationMethod);
    const db::Money &step = NearestAmount;
    // An unknown method gives 0 instead of an error, and the breaks computed from it are then 0
    // too.
    const db::Money raw = method < 0 ? db::Money(0)
                                     : applyStep(kMethods[method].step, Rule.PriceFactor, Bases.of(kMethods[method].base));
    // The breaks start from this rounded price, not from raw. A standard price of 19.99 less 10
    // percent is 17.991, rounded to 18.00 at 0.05 by Round Standard; a 15 percent break then gives
    // 15.30.
    const db::Money unit = RoundToNearestAmount(raw, step, Style);
    p.UnitPrice = unit;
    const bool fixed = method >= 0 && kMethods[method].step == Step::Factor;
    for (int i = 0; i < int(Rule.Breaks.size()); ++i) {
        const PriceBreak &b = Rule.Breaks[i];
        // Leaves the break price empty, which differs from a price of 0.
        if (b.Qty <= 0)
            continue;
        // The unit price of a fixed rule is still rounded, but its breaks are not: rounding up to
        // 0.05 turns a unit price of 12.01 into 12.05, while a break of 12.01 stays.
        if (fixed) {
            p.BreakPrices[i] = exact(b.Percent);
            continue;
        }
        const db::Money off = unit * exact(b.Percent) / db::Decimal(100);
        p.BreakPrices[i] = RoundToNearestAmount(unit - off, step, Style);
    }
    return p;
}

SellPriceRule SellPriceRuleAt(const db::DataSet &Prices, int Row)
{
    SellPriceRule rule;
    rule.CalculationMethod = Prices.valueAt(Row, QStringLiteral("CALCULATIONMETHOD")).toString();
    rule.PriceFactor = pricing::decimalOf(Prices.valueAt(Row, QStringLiteral("PRICEFACTOR")));
    for (int i = 0; i < int(rule.Breaks.size()); ++i) {
        // The fields are numbered from 1 and the array from 0, so Breaks[0] comes from BREAK1QTY
        // and BREAK1PERCENT.
        const QString n = QString::number(i + 1);
        rule.Breaks[i].Qty = numberAt(Prices, Row, QStringLiteral("BREAK%1QTY").arg(n));
        rule.Breaks[i].Percent = numberAt(Prices, Row, QStringLiteral("BREAK%1PERCENT").arg(n));
    }
    return rule;
}

ItemPriceBases ItemPriceBasesOf(db::DataSet &Item)
{
    ItemPriceBases b;
    // Without an open dataset and a current record there is nothing to read, and the caller gets
    // the default bases rather than an error.
    if (!Item.isActive() || Item.recNo() < 0)
        return b;
    const auto money = [&Item](const char *field) {
        return pricing::decimalOf(Item.fieldByName(QLatin1String(field)).value());
    };
    b.StdSellPrice = money("STDSELLPRICE");
    b.StdBuyPrice = money("STDBUYPRICE");
    b.LastCost = money("LASTCOST");
    b.AverageCost = money("AVERAGECOST");
    b.StandardCost = money("STANDARDCOST");
    return b;
}

std::optional<double> StandardMarginPercent(const db::Money &StdSellPrice, const db::Money &StdBuyPrice)
{
    if (StdSellPrice.isZero())
        return std::nullopt;
    // Prices of 200 and 150 give 25. A buying price above the selling price gives a negative
    // margin: 200 and 250 give -25.
    return ((StdSellPrice - StdBuyPrice) * db::Decimal(100) / StdSellPrice).rounded(2).toDouble();
}

void CheckSellPriceRow(db::DataSet &Row, const QString &Table, const QString &CodeField)
{
    const QString level = Row.fieldByName(QStringLiteral("PRICELEVEL")).asString();
    if (level.trimmed().isEmpty())
        throw PricingRuleRefused(QStringLiteral("Please select a Price Level"));
    if (Row.fieldByName(QStringLiteral("CALCULATIONMETHOD")).asString().trimmed().isEmpty())
        throw PricingRuleRefused(QStringLiteral("Please select a Calculation Method"));
    // The duplicate lookup runs only for a row being inserted, since a stored row would match
    // itself. The blank level is refused earlier, so the lookup has a level to search for.
    if (Row.state() == db::DataSetState::Insert
        && common::RecordExistsByTwoKeys(Table, CodeField, QStringLiteral("PRICELEVEL"),
                                         Row.fieldByName(CodeField).asString(), level))
        throw PricingRuleRefused(QStringLiteral("Sorry - Duplicate Price Levels are not allowed"));
}

void CheckBuyPriceRow(db::DataSet &Row)
{
    if (Row.fieldByName(QStringLiteral("SUPPLIER")).asString().trimmed().isEmpty())
        throw PricingRuleRefused(QStringLiteral("Please select a Supplier"));
    if (Row.fieldByName(QStringLiteral("PURCHASEUNIT")).asString().trimmed().isEmpty())
        throw PricingRuleRefused(QStringLiteral("Please select a Unit"));
    // Compared with exactly 0, so a price as small as 0.001 passes.
    if (Row.fieldByName(QStringLiteral("UNITBUYPRICE")).asDouble() == 0)
        throw PricingRuleRefused(QStringLiteral("Please enter a Unit Price"));
}

bool CanEditItemCompanyCosts(const QString &ItemCode)
{
    // Costs kept per site live in the item's site rows; the company figures
    // are then theirs to keep.
    if (!core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("COSTBYSITE")))
        return true;
    // Reached only when costs are kept per site. An item without site rows has nowhere else to
    // hold its costs, so its company figures stay editable.
    return !common::CheckRowCountByKey(QStringLiteral("ITEMSITEMASTER"), QStringLiteral("ITEMCODE"), ItemCode,
                                       QStringLiteral("Exists"));
}

} // namespace items
