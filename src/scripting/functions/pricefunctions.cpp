// Costs and prices a script asks of the price engine and the cost
// services. Amounts cross into the engine as exact decimals made from the
// shortest text of the script's number (0.1 stays 0.1) and come back as
// numbers rounded as a sales line stores them; nothing is added up in
// double on the way.
#include "scriptfunctions.h"

#include "documents/possessions.h"
#include "items/itemservices.h"
#include "items/pricing/buyprices.h"
#include "items/pricing/priceengine.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/script/value.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"

namespace scripting {

// Named, not anonymous: the family shares a unity batch with others that
// have helpers of the same names.
namespace pricefunctions {

using script::Value;
using Args = std::vector<Value>;

// The decimals of the sales line's columns the figures go back as.
constexpr int kUnitPriceDecimals = 4;   // STANDARDUNITPRICE, CUSTOMERUNITPRICE, ORDERUNITPRICE
constexpr int kPercentDecimals = 4;     // DISCOUNTPERCENT
constexpr int kUnitTaxDecimals = 10;    // ORDERUNITTAX
constexpr int kExtendedDecimals = 2;    // EXTENDEDNETTPRICE, DISCOUNTAMOUNT, EXTENDEDTAX, EXTENDEDTOTALPRICE

db::Decimal decimalArg(const Args &A, size_t Index)
{
    return db::Decimal::fromDouble(doubleArg(A, Index));
}

Value number(const db::Decimal &Amount)
{
    return Value(Amount.toDouble());
}

Value rounded(const db::Decimal &Amount, int Decimals)
{
    return Value(Amount.rounded(Decimals).toDouble());
}

// "Item", "item code" … as the caption lines store; empty for a text that
// names no code type.
QString canonicalCodeType(const QString &Text)
{
    QString codeType;
    items::NormaliseCodeType(Text, codeType);
    return codeType;
}

// A custom product's test run lists what each price look-up answered.
void traceLookup(const char *Name, const Args &A, double Result)
{
    TraceLookUp(QLatin1String(Name), A, Value(Result));
}

TDMScripter &runningHost()
{
    TDMScripter *h = activeScripter();
    if (!h)
        throw db::UsageError(QStringLiteral("No script is running"));
    return *h;
}

// Only "LABOUR" and "ITEM" are told apart here: any other text, "Item
// Code" too, reads the descriptors.
bool isLabour(const QString &CodeType)
{
    return CodeType.toUpper() == QLatin1String("LABOUR");
}
bool isItem(const QString &CodeType)
{
    return CodeType.toUpper() == QLatin1String("ITEM");
}

Value getCost(const QString &, Args &a)
{
    const double cost =
        items::GetSystemActualCostBySite(canonicalCodeType(textArg(a, 0)), textArg(a, 1), documents::GetUserPOSSiteName())
            .toDouble();
    traceLookup("GetCost", a, cost);
    return cost;
}

// A labour code's rate or cost; any other code the item's (code type
// "ITEM") or the descriptor's price.
template <typename Labour, typename Other>
Value standardPrice(const char *Name, const Args &a, Labour &&LabourValue, Other &&OtherValue)
{
    const QString codeType = textArg(a, 0);
    const QString code = textArg(a, 1);
    const double price = (isLabour(codeType) ? LabourValue(code) : OtherValue(code, isItem(codeType))).toDouble();
    traceLookup(Name, a, price);
    return price;
}

Value getStdSellPrice(const QString &, Args &a)
{
    // A blank rule name is the code's own STDSELLPRICE.
    return standardPrice("GetStdSellPrice", a, items::GetLabourStdSellRate, [](const QString &Code, bool Item) {
        return items::GetPriceRuleBaseValue(Code, Item, QString());
    });
}

Value getStdBuyPrice(const QString &, Args &a)
{
    return standardPrice("GetStdBuyPrice", a, items::GetLabourStandardCost, [](const QString &Code, bool Item) {
        return items::GetStdBuyPriceInCurrency(Code, Item, QString());
    });
}

// One callback for both declarations: a custom product's rules script
// declares only the code type and code (its customer and quantity are the
// line's), a general script passes all five.
Value getCustomerSellPrice(const QString &, Args &a)
{
    if (a.size() <= 2) {
        TDMScripter &host = runningHost();
        const Value customer = host.GetScriptVariable(QStringLiteral("CUSTOMPRODUCTCUSTOMER"));
        const Value quantity = host.GetScriptVariable(QStringLiteral("LINEQTY"));
        const double price =
            items::GetCustomerSellPrice(customer.isEmptyOrNull() ? QString() : customer.toText(),
                                        canonicalCodeType(textArg(a, 0)), textArg(a, 1),
                                        db::Decimal::fromDouble(quantity.isEmptyOrNull() ? 0.0 : quantity.toDouble()),
                                        true, QString())
                .toDouble();
        traceLookup("GetCustomerSellPrice", a, price);
        return price;
    }
    return number(items::GetCustomerSellPrice(textArg(a, 0), canonicalCodeType(textArg(a, 1)), textArg(a, 2),
                                              decimalArg(a, 3), boolArg(a, 4), textArg(a, 5)));
}

// The line's eleven figures go in as they stand and come back as the
// engine left them.
Value getSalesLinePrice(const QString &, Args &a)
{
    if (a.size() < 28)
        throw script::RuntimeError(QStringLiteral("Not enough actual parameters"));
    db::Money standard = decimalArg(a, 7);
    db::Money customer = decimalArg(a, 8);
    db::Decimal discount = decimalArg(a, 9);
    db::Money net = decimalArg(a, 10);
    db::Money extended = decimalArg(a, 11);
    db::Money discountAmount = decimalArg(a, 12);
    db::Money unitTax = decimalArg(a, 13);
    db::Money extendedTax = decimalArg(a, 14);
    db::Money extendedTotal = decimalArg(a, 15);
    bool taxInclusive = boolArg(a, 16);
    db::Money taxInclusivePrice = decimalArg(a, 17);
    // Anything but exactly "Price" overrides the discount ("price" too).
    const bool discountOverride = textArg(a, 19) != QLatin1String("Price");
    items::CalculatePriceDetails(textArg(a, 1), boolArg(a, 18), discountOverride ? 1 : 0,
                                 script::daysToDateTime(doubleArg(a, 0)), textArg(a, 2), textArg(a, 3), textArg(a, 4),
                                 decimalArg(a, 5), textArg(a, 6), standard, customer, discount, net, extended,
                                 discountAmount, unitTax, extendedTax, extendedTotal, taxInclusive, taxInclusivePrice,
                                 textArg(a, 20), boolArg(a, 21), boolArg(a, 22), boolArg(a, 23), textArg(a, 24),
                                 textArg(a, 25), textArg(a, 26), decimalArg(a, 27));
    a[7] = rounded(standard, kUnitPriceDecimals);
    a[8] = rounded(customer, kUnitPriceDecimals);
    a[9] = rounded(discount, kPercentDecimals);
    a[10] = rounded(net, kUnitPriceDecimals);
    a[11] = rounded(extended, kExtendedDecimals);
    a[12] = rounded(discountAmount, kExtendedDecimals);
    a[13] = rounded(unitTax, kUnitTaxDecimals);
    a[14] = rounded(extendedTax, kExtendedDecimals);
    a[15] = rounded(extendedTotal, kExtendedDecimals);
    a[16] = Value(taxInclusive);
    // The engine hands back whatever came in when no price with tax was
    // found; the line's figures must not depend on what the script passed.
    a[17] = taxInclusive ? rounded(taxInclusivePrice, kUnitPriceDecimals) : Value(0.0);
    return Value();
}

Value getJobLineCost(const QString &, Args &a)
{
    return number(items::GetJobLineCost(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4)));
}

Value getEmployeeCost(const QString &, Args &a)
{
    return number(items::GetEmployeeHourlyCost(textArg(a, 0), textArg(a, 1), textArg(a, 2)));
}

} // namespace pricefunctions

void AddPriceFunctions(FunctionTable &Table)
{
    using namespace pricefunctions;
    Table.insert(QStringLiteral("GetCost"), getCost);
    Table.insert(QStringLiteral("GetStdSellPrice"), getStdSellPrice);
    Table.insert(QStringLiteral("GetStdBuyPrice"), getStdBuyPrice);
    Table.insert(QStringLiteral("GetCustomerSellPrice"), getCustomerSellPrice);
    Table.insert(QStringLiteral("GetSalesLinePrice"), getSalesLinePrice);
    Table.insert(QStringLiteral("GetJobLineCost"), getJobLineCost);
    Table.insert(QStringLiteral("GetEmployeeCost"), getEmployeeCost);
}

} // namespace scripting
