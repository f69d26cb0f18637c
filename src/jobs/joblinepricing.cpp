/*
 * Prices a job line by carrying it through plain structs: the dataset's columns are read into one,
 * copied to the engine's own line, and the results come back the same way. Only the read and write
 * functions touch the line's dataset, so the arithmetic between them can be used without one. The
 * markup and margin functions serve both the full pricing, at six decimals, and a cost entry, at
 * two. The customer's price level is the one thing looked up in the database directly here.
 */
#include "jobs/joblinepricing.h"

#include "common/rowreads.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

namespace jobs {

namespace {

using items::pricing::kPriceScale;

db::Decimal numberOf(db::DataSet &Lines, const char *Column)
{
    return items::pricing::decimalOf(Lines.fieldByName(QLatin1String(Column)).value());
}

void writeIfChanged(db::DataSet &Lines, const char *Column, const db::Decimal &Value)
{
    db::Field &f = Lines.fieldByName(QLatin1String(Column));
    // A null column is written even when the figure is 0, so it does not stay null. Otherwise an
    // equal value is not set again.
    if (f.isNull() || items::pricing::decimalOf(f.value()) != Value)
        f.setValue(QVariant::fromValue(Value));
}

} // namespace

void JobLinePricingModes::rekey(qint64 From, qint64 To)
{
    // A line without an entry has nothing to move, and the mode already under To is then kept.
    if (From == To || !m_modes.contains(From))
        return;
    // Taking the mode removes the old key, so the next new line that uses the same temporary key
    // does not inherit it. A mode already stored under To is replaced.
    m_modes.insert(To, m_modes.take(From));
}

db::Decimal JobCustomerPriceTolerance()
{
    // The digits 1 at scale 3, an exact 0.001.
    return db::Decimal(1, 3);
}

bool CalculateJobLinePrice(JobLinePrice &Line, const JobPricingContext &Header, int PricingMode, bool CodeChanged)
{
    if (Line.Code.trimmed().isEmpty())
        return false;
    // Decided before the engine runs, because the prices compared here are overwritten afterwards.
    // With the code unchanged, a calculated price of 10.000 and a customer price of 10.500 differ
    // by 0.5, so the user's price is kept.
    const bool userPrice =
        documents::KeepCustomerPrice(CodeChanged, Line.CalculatedPrice, Line.CustomerPrice, JobCustomerPriceTolerance());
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
    e.KeepCustomerPrice = userPrice;
    e.OverridePriceLevels = Header.OverridePriceLevels;
    e.OrderPriceLevel = Header.PriceLevel;
    e.OrderRateLevel = Header.RateLevel;
    e.CurrencyCode = QString();
    e.ExchangeRate = db::Decimal(0);
    e.StandardPrice = documents::BasePriceForEngine(userPrice, Line.StandardPrice, Line.CustomerPrice, Line.Inserting,
                                                    Line.CodeType, Line.Code);
    e.CustomerPrice = Line.CustomerPrice;
    e.DiscountPercent = Line.DiscountPercent;
    e.NetUnitPrice = Line.UnitPrice;
    // The engine works on its own copy. The line is first written below this call, which is why an
    // exception here leaves it as it was.
    items::PriceLineDetails(e);

    Line.StandardPrice = e.StandardPrice;
    Line.CustomerPrice = e.CustomerPrice;
    // With a user's price the old calculated price has to stay. If it took the customer price too,
    // the two would be equal at the next pricing and the user's price would no longer be
    // recognised.
    if (!userPrice)
        Line.CalculatedPrice = e.CustomerPrice;
    Line.DiscountPercent = e.DiscountPercent;
    Line.UnitPrice = e.NetUnitPrice;
    Line.ExtendedNett = e.ExtendedPrice;
    Line.DiscountAmount = e.DiscountAmount;
    Line.UnitTax = e.UnitTax;
    Line.ExtendedTax = e.ExtendedTax;
    Line.ExtendedTotal = e.ExtendedTotal;
    // Uses the unit price just written back, so this has to follow the copying above.
    if (const auto markup = MarkupOf(Line.UnitPrice, Line.UnitCost, 6))
        Line.Markup = *markup;
    if (const auto margin = MarginOf(Line.UnitPrice, Line.UnitCost, 6))
        Line.Margin = *margin;
    return true;
}

std::optional<db::Decimal> MarkupOf(const db::Money &Price, const db::Money &Cost, int Decimals)
{
    // A cost of 0 would divide by zero. A price of 12.50 over a cost of 10 gives the ratio 1.25
    // and a markup of 25.
    if (Cost.signum() <= 0)
        return std::nullopt;
    const db::Decimal ratio = Price.dividedBy(Cost, kPriceScale);
    return ((ratio - db::Decimal(1)) * db::Decimal(100)).rounded(Decimals);
}

std::optional<db::Decimal> MarginOf(const db::Money &Price, const db::Money &Cost, int Decimals)
{
    if (Price.signum() <= 0)
        return std::nullopt;
    // The same 12.50 and 10 give 250 / 12.50, a margin of 20. A price below cost gives a negative
    // margin: 8 and 10 give -200 / 8 = -25.
    return ((Price - Cost) * db::Decimal(100)).dividedBy(Price, kPriceScale).rounded(Decimals);
}

CostEntryOutcome ApplyCostMarkupMargin(bool PriceChangedByCost, CostEntryKind Kind, const db::Money &Cost,
                                       const db::Decimal &Markup, const db::Decimal &Margin, const db::Money &Price)
{
    CostEntryOutcome o;
    // The price stands, so the kind of entry and the markup and margin passed in are not looked
    // at.
    if (!PriceChangedByCost) {
        o.Markup = MarkupOf(Price, Cost, 2);
        o.Margin = MarginOf(Price, Cost, 2);
        return o;
    }
    if (Kind == CostEntryKind::Margin) {
        // The share of the price that the cost makes up. A cost of 10 at a margin of 20 leaves 0.8
        // and gives 12.50; at 100 the share is 0, no price can reach it and the outcome stays
        // empty.
        const db::Decimal rest = db::Decimal(1) - Margin.dividedBy(db::Decimal(100), kPriceScale);
        if (rest.signum() > 0)
            o.Price = Cost.dividedBy(rest, kPriceScale);
        return o;
    }
    // A cost entry and a markup entry share this path: a cost of 10 with a markup of 25 gives 1.25
    // x 10 = 12.50.
    o.Price = (Markup.dividedBy(db::Decimal(100), kPriceScale) + db::Decimal(1)) * Cost;
    return o;
}

QString OrderPriceLevel(bool OverridePriceLevels, const QString &HeaderLevel, const QString &CustomerOverrideLevel,
                        const QString &CustomerLevel)
{
    if (OverridePriceLevels)
        return HeaderLevel;
    // An override level of spaces alone counts as none.
    if (!CustomerOverrideLevel.trimmed().isEmpty())
        return CustomerOverrideLevel;
    return CustomerLevel;
}

QString GetOrderPriceLevel(bool OverridePriceLevels, const QString &HeaderLevel, const QString &Customer)
{
    // Answered before the query, so an overriding header costs no database read.
    if (OverridePriceLevels)
        return HeaderLevel;
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 OVERRIDEPRICELEVEL, PRICELEVEL from CUSTOMERMASTER "
                       "where upper(CUSTOMER) = upper(:C)"),
        {{QStringLiteral("C"), Customer}});
    return OrderPriceLevel(false, HeaderLevel, db::variantText(c.value(QStringLiteral("OVERRIDEPRICELEVEL"))),
                           db::variantText(c.value(QStringLiteral("PRICELEVEL"))));
}

JobLinePrice ReadJobLinePrice(db::DataSet &Lines)
{
    JobLinePrice l;
    const auto text = [&](const char *c) { return Lines.fieldByName(QLatin1String(c)).asString(); };
    l.CodeType = text("CODETYPE");
    l.Code = text("LINECODE");
    l.Unit = text("LINEUNIT");
    l.TaxCode = text("TAXCODE");
    l.CatalogueName = text("LINKEDCATALOGUENAME");
    l.Quantity = numberOf(Lines, "ORDERQTY");
    l.PriceOverride = Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool();
    // True only for a new record; a stored line being edited does not count.
    l.Inserting = Lines.state() == db::DataSetState::Insert;
    l.StandardPrice = numberOf(Lines, "STANDARDUNITPRICE");
    l.CustomerPrice = numberOf(Lines, "CUSTOMERUNITPRICE");
    l.CalculatedPrice = numberOf(Lines, "CALCULATEDUNITPRICE");
    l.DiscountPercent = numberOf(Lines, "DISCOUNTPERCENT");
    l.UnitPrice = numberOf(Lines, "ORDERUNITPRICE");
    l.ExtendedNett = numberOf(Lines, "EXTENDEDNETTPRICE");
    l.DiscountAmount = numberOf(Lines, "DISCOUNTAMOUNT");
    l.UnitTax = numberOf(Lines, "ORDERUNITTAX");
    l.ExtendedTax = numberOf(Lines, "EXTENDEDTAX");
    l.ExtendedTotal = numberOf(Lines, "EXTENDEDTOTALPRICE");
    l.UnitCost = numberOf(Lines, "ORDERUNITCOST");
    // Markup and margin are read as well because the pricing may leave them alone, and they then
    // go back with the values they had.
    l.Markup = numberOf(Lines, "ORDERUNITMARKUP");
    l.Margin = numberOf(Lines, "ORDERUNITMARGIN");
    return l;
}

// Only what the pricing can change is written. The code, unit, quantity and cost are its inputs
// and stay as the user left them.
void WriteJobLinePrice(db::DataSet &Lines, const JobLinePrice &Line)
{
    writeIfChanged(Lines, "STANDARDUNITPRICE", Line.StandardPrice);
    writeIfChanged(Lines, "CUSTOMERUNITPRICE", Line.CustomerPrice);
    writeIfChanged(Lines, "CALCULATEDUNITPRICE", Line.CalculatedPrice);
    writeIfChanged(Lines, "DISCOUNTPERCENT", Line.DiscountPercent);
    writeIfChanged(Lines, "ORDERUNITPRICE", Line.UnitPrice);
    writeIfChanged(Lines, "EXTENDEDNETTPRICE", Line.ExtendedNett);
    writeIfChanged(Lines, "DISCOUNTAMOUNT", Line.DiscountAmount);
    writeIfChanged(Lines, "ORDERUNITTAX", Line.UnitTax);
    writeIfChanged(Lines, "EXTENDEDTAX", Line.ExtendedTax);
    writeIfChanged(Lines, "EXTENDEDTOTALPRICE", Line.ExtendedTotal);
    writeIfChanged(Lines, "ORDERUNITMARKUP", Line.Markup);
    writeIfChanged(Lines, "ORDERUNITMARGIN", Line.Margin);
}

} // namespace jobs
