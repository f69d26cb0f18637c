/*
 * Prices a configured line in db::Decimal, with markup as a percentage of cost and margin as a
 * percentage of price. DriverAfterEdit or HeaderUpdateDriver names the figure the user controls,
 * and RecomputeLinePrice settles the price before it derives the percentages that do not drive. No
 * state is kept here, so the caller must remember the driver between edits. The last two functions
 * turn stored values into the decimals this arithmetic needs.
 */
#include "production/configuredbomrules.h"

#include <QString>
#include <QVariant>

#include <cmath>

namespace production {

namespace {

const db::Decimal kHundred(100);

// Divides by Whole, so callers first make sure it is above 0. A Part of 25 on a Whole of 125 gives
// 20.00.
db::Decimal percentOf(const db::Decimal &Part, const db::Decimal &Whole)
{
    return (Part * kHundred).dividedBy(Whole, 2);
}

} // namespace

TPriceDriver DriverAfterEdit(const QString &Field, TPriceDriver Current)
{
    if (Field == QLatin1String("LINEUNITCOST"))
        return TPriceDriver::Cost;
    if (Field == QLatin1String("LINEUNITMARKUP"))
        return TPriceDriver::Markup;
    if (Field == QLatin1String("LINEUNITMARGIN"))
        return TPriceDriver::Margin;
    return Current;
}

// With cost 80 and a driving margin of 20, the price is 80 * 100 / 80 = 100 and the markup becomes
// 20 / 80 = 25.00. A cost or price of 0 leaves the percentage based on it unchanged.
void RecomputeLinePrice(TConfiguredLinePrice &Line, TPriceDriver Driver, bool PriceEdited)
{
    const db::Decimal zero(0);
    if (!PriceEdited) {
        if (Driver == TPriceDriver::Margin) {
            const db::Decimal rest = kHundred - Line.Margin.value_or(zero);
            // A margin of 100 % or more gives no price: the price stays.
            if (rest > zero)
                Line.Price = (Line.Cost * kHundred).dividedBy(rest, 4);
        } else {
            Line.Price = Line.Cost * (kHundred + Line.Markup.value_or(zero)) / kHundred;
        }
    }
    if (Driver != TPriceDriver::Markup && Line.Cost > zero)
        Line.Markup = percentOf(Line.Price - Line.Cost, Line.Cost);
    if (Driver != TPriceDriver::Margin && Line.Price > zero)
        Line.Margin = percentOf(Line.Price - Line.Cost, Line.Price);
}

void PriceFromCostAndMarkup(TConfiguredLinePrice &Line)
{
    const db::Decimal zero(0);
    Line.Price = Line.Cost * (kHundred + Line.Markup.value_or(zero)) / kHundred;
    if (Line.Price > zero)
        Line.Margin = percentOf(Line.Price - Line.Cost, Line.Price);
}

TPriceDriver HeaderUpdateDriver(bool MarkupChanged, bool MarginChanged)
{
    Q_UNUSED(MarginChanged);
    return MarkupChanged ? TPriceDriver::Markup : TPriceDriver::Margin;
}

db::Decimal SalesLineUnitPrice(const db::Decimal &PlannedUnitPrice, const db::Decimal &ExchangeRate)
{
    // Rounded once, after multiplying: 10.3333 at a rate of 1.25 is 12.916625, kept as 12.9166.
    return (PlannedUnitPrice * ExchangeRate).rounded(4);
}

db::Decimal DecimalOfValue(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return db::Decimal(0);
    // A value that is already a decimal is taken whole, without a detour through double.
    if (Value.metaType() == QMetaType::fromType<db::Decimal>())
        return Value.value<db::Decimal>();
    switch (Value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return db::Decimal(Value.toLongLong());
    case QMetaType::QString: {
        const QString text = Value.toString().trimmed();
        return text.isEmpty() ? db::Decimal(0) : db::Decimal::parse(text);
    }
    default: {
        const double d = Value.toDouble();
        // Infinity and NaN have no decimal form and count as 0.
        return std::isfinite(d) ? db::Decimal::fromDouble(d) : db::Decimal(0);
    }
    }
}

std::optional<db::Decimal> OptionalDecimalOfValue(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return std::nullopt;
    return DecimalOfValue(Value);
}

} // namespace production
