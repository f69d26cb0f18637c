/*
 * Prices a sales order line in three separate steps: the current row is read into a plain struct,
 * the item pricing engine works out the struct's prices from it and the order header, and the
 * results are written back to the row. The calculation never touches the data set, so a caller can
 * price a line without changing it. The remaining functions settle single questions, such as the
 * quantity left to pick or the discount a batch change gives a line.
 */
#include "sales/linepricing.h"

#include "documents/orderlinetools.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QtMath>

namespace sales {

namespace {

using items::pricing::kPriceScale;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// StandardPrice is not filled here: CalculateLinePrice sets it afterwards, because the base price
// depends on whether the customer price is kept.
items::PriceLine engineLine(const SalesLinePrice &Line, const OrderPricingContext &Header, int PricingMode,
                            bool KeepCustomer)
{
    items::PriceLine e;
    e.CodeType = Line.CodeType;
    e.PriceEntered = Line.PriceOverride;
    e.DiscountEntered = PricingMode;
    e.PriceDate = Header.OrderDate;
    e.Customer = Header.Customer;
    e.Code = Line.Code;
    e.Unit = Line.Unit;
    e.Quantity = Line.Quantity;
    e.TaxCode = Line.TaxCode;
    e.CatalogueName = Line.CatalogueName;
    e.KeepCustomerPrice = KeepCustomer;
    e.OverridePriceLevels = Header.OverridePriceLevels;
    e.OrderPriceLevel = Header.PriceLevel;
    e.OrderRateLevel = QString();
    e.CurrencyCode = Header.CurrencyCode;
    e.ExchangeRate = Header.ExchangeRate;
    e.CustomerPrice = Line.CustomerPrice;
    e.DiscountPercent = Line.DiscountPercent;
    e.NetUnitPrice = Line.UnitPrice;
    return e;
}

// Leaves an equal value alone, so repricing without a difference does not set the field. Null is
// not the same as 0: a null column is written even when the new value is 0.
void setIfChanged(db::DataSet &Lines, const char *Column, const db::Decimal &Value)
{
    db::Field &f = Lines.fieldByName(QLatin1String(Column));
    if (f.isNull() || decimalValue(f.value()) != Value)
        f.setValue(QVariant::fromValue(Value));
}

} // namespace

db::Money BasePriceForEngine(const SalesLinePrice &Line, bool KeepCustomer)
{
    return documents::BasePriceForEngine(KeepCustomer, Line.StandardPrice, Line.CustomerPrice, Line.Inserting,
                                         Line.CodeType, Line.Code);
}

// False means that the line was left untouched, either because it has no code or because the
// caller wants the present prices kept.
bool CalculateLinePrice(SalesLinePrice &Line, const OrderPricingContext &Header, int PricingMode, bool CodeChanged,
                        bool KeepExistingPrices)
{
    if (isBlank(Line.Code) || KeepExistingPrices)
        return false;
    // Must be decided before the results are copied back, since it looks at the calculated and
    // customer prices the line came in with.
    const bool keep = KeepCustomerPrice(CodeChanged, Line.CalculatedPrice, Line.CustomerPrice);
    items::PriceLine e = engineLine(Line, Header, PricingMode, keep);
    e.StandardPrice = BasePriceForEngine(Line, keep);
    items::PriceLineDetails(e);

    Line.StandardPrice = e.StandardPrice;
    Line.CustomerPrice = e.CustomerPrice;
    // When the customer price is kept, the earlier calculated price stays beside it. The two may
    // then differ, and the next call decides on that same pair.
    if (!keep)
        Line.CalculatedPrice = e.CustomerPrice;
    Line.DiscountPercent = e.DiscountPercent;
    Line.UnitPrice = e.NetUnitPrice;
    Line.ExtendedNett = e.ExtendedPrice;
    Line.DiscountAmount = e.DiscountAmount;
    Line.UnitTax = e.UnitTax;
    Line.ExtendedTax = e.ExtendedTax;
    Line.ExtendedTotal = e.ExtendedTotal;
    return true;
}

// Works on a fresh line with quantity 1, so the caller's line and its discount stay out of the
// result.
db::Money OneUnitCustomerPrice(const SalesLinePrice &Line, const OrderPricingContext &Header, int PricingMode)
{
    SalesLinePrice one;
    one.CodeType = Line.CodeType;
    one.Code = Line.Code;
    one.Unit = Line.Unit;
    one.TaxCode = Line.TaxCode;
    one.CatalogueName = Line.CatalogueName;
    one.Quantity = db::Decimal(1);
    // An override keeps the in-values, which start at 0 here: priced
    // without it, the display gets the price of one unit of the code.
    one.PriceOverride = false;
    items::PriceLine e = engineLine(one, Header, PricingMode, false);
    items::PriceLineDetails(e);
    return e.CustomerPrice;
}

// The rest still to pick, stopped at 0 once it would change sides. Ordered 10 and picked 4 gives
// 6; picked 12 gives 0, not -2. A negative order works in mirror image: -5 with -2 picked gives
// -3, and with -7 picked it gives 0.
db::Decimal OneStepPickQty(const db::Decimal &OrderQty, const db::Decimal &PickedQty)
{
    const db::Decimal pick = OrderQty - PickedQty;
    if ((!OrderQty.isNegative() && pick.isNegative()) || (OrderQty.isNegative() && pick.signum() > 0))
        return db::Decimal(0);
    return pick;
}

// An empty result means that the line keeps its discount. Closed lines are left out in both
// scopes, which is why that test comes first. EveryLine uses only NewDiscount; otherwise only
// Ratio counts, so a discount of 10 with a ratio of 0.5 becomes 5.
std::optional<db::Decimal> BatchDiscountForLine(BatchDiscountScope Scope, const QString &LineStatus,
                                                const db::Decimal &CurrentDiscount, const db::Decimal &NewDiscount,
                                                const db::Decimal &Ratio)
{
    if (LineStatus == QLatin1String("Closed"))
        return std::nullopt;
    if (Scope == BatchDiscountScope::EveryLine)
        return NewDiscount;
    // Scaling 0 gives 0 again, so such a line is reported as unchanged.
    if (CurrentDiscount.isZero())
        return std::nullopt;
    // Not rounded: the engine derives the unit price from it.
    return CurrentDiscount * Ratio;
}

db::Decimal decimalValue(const QVariant &Value)
{
    return items::pricing::decimalOf(Value);
}

// Reads the current row only. Inserting comes from the data set's state, so a new row has to be
// read before it is posted.
SalesLinePrice ReadLinePrice(db::DataSet &Lines)
{
    SalesLinePrice l;
    const auto text = [&](const char *c) { return Lines.fieldByName(QLatin1String(c)).asString(); };
    const auto number = [&](const char *c) { return decimalValue(Lines.fieldByName(QLatin1String(c)).value()); };
    l.CodeType = text("CODETYPE");
    l.Code = text("LINECODE");
    l.Unit = text("LINEUNIT");
    l.TaxCode = text("TAXCODE");
    l.CatalogueName = text("LINKEDCATALOGUENAME");
    l.Quantity = number("ORDERQTY");
    l.PriceOverride = Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool();
    l.Inserting = Lines.state() == db::DataSetState::Insert;
    l.StandardPrice = number("STANDARDUNITPRICE");
    l.CustomerPrice = number("CUSTOMERUNITPRICE");
    l.CalculatedPrice = number("CALCULATEDUNITPRICE");
    l.DiscountPercent = number("DISCOUNTPERCENT");
    l.UnitPrice = number("ORDERUNITPRICE");
    l.ExtendedNett = number("EXTENDEDNETTPRICE");
    l.DiscountAmount = number("DISCOUNTAMOUNT");
    l.UnitTax = number("ORDERUNITTAX");
    l.ExtendedTax = number("EXTENDEDTAX");
    l.ExtendedTotal = number("EXTENDEDTOTALPRICE");
    return l;
}

// Writes only the price results. Code, unit, quantity, tax code and the override flag are inputs
// of the calculation and are not written back.
void WriteLinePrice(db::DataSet &Lines, const SalesLinePrice &Line)
{
    setIfChanged(Lines, "STANDARDUNITPRICE", Line.StandardPrice);
    setIfChanged(Lines, "CUSTOMERUNITPRICE", Line.CustomerPrice);
    setIfChanged(Lines, "CALCULATEDUNITPRICE", Line.CalculatedPrice);
    setIfChanged(Lines, "DISCOUNTPERCENT", Line.DiscountPercent);
    setIfChanged(Lines, "ORDERUNITPRICE", Line.UnitPrice);
    setIfChanged(Lines, "EXTENDEDNETTPRICE", Line.ExtendedNett);
    setIfChanged(Lines, "DISCOUNTAMOUNT", Line.DiscountAmount);
    setIfChanged(Lines, "ORDERUNITTAX", Line.UnitTax);
    setIfChanged(Lines, "EXTENDEDTAX", Line.ExtendedTax);
    setIfChanged(Lines, "EXTENDEDTOTALPRICE", Line.ExtendedTotal);
}

} // namespace sales
