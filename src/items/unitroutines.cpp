// Units, pack sizes and dimensions of a line's item: unit factors, the
// item's only unit or pack size, time units in hours, and the quantity and
// freight rate the database computes from a line's measures.

#include "items/itemservices.h"

#include "core/fieldlookups.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

using pricing::decimalOf;

namespace {

// Up to two rows of Sql (the item bound as CODE): the first row's columns
// when there is exactly one, else nothing.
QVariantList onlyRow(const QString &Sql, const QString &ItemCode)
{
    // Sql must name its parameter :CODE and should ask for two rows at most, as the callers do
    // with "first 2".
    db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
    q.setParam(QStringLiteral("CODE"), ItemCode);
    q.execute();
    QVariantList row;
    if (q.next()) {
        for (int c = 0; c < q.columnCount(); ++c)
            row << q.value(c);
        // The second fetch only tests whether the row was alone. An item with the units EA and BOX
        // ends with an empty list, just like an item with none, so callers cannot tell the two
        // cases apart.
        if (q.next())
            row.clear();
    }
    q.close();
    return row;
}

// A quantity for a procedure's DOUBLE PRECISION input.
QVariant measure(const db::Decimal &Value)
{
    // A double holds about 15 significant digits, so use this only for procedure inputs, not for
    // amounts that are calculated further here.
    return Value.toDouble();
}

} // namespace

db::Decimal GetItemUnitConversionFactor(const QString &ItemCode, const QString &Unit)
{
    db::Decimal factor;
    db::Decimal discount;
    // The third argument is true here but false in ConvertToItemUnitQty. The success result is not
    // looked at: the factor goes back as readItemUnit left it. The discount is filled only because
    // the call requires it.
    pricing::readItemUnit(ItemCode, Unit, true, factor, discount);
    return factor;
}

db::Decimal ConvertToItemUnitQty(const QString &ItemCode, const QString &Unit, const db::Decimal &Qty)
{
    db::Decimal factor;
    db::Decimal discount;
    // A unit that cannot be read leaves the quantity unconverted, as a factor of 1 would.
    // Otherwise 3 of a unit with factor 12 become 36.
    if (!pricing::readItemUnit(ItemCode, Unit, false, factor, discount))
        return Qty;
    return pricing::product(Qty, factor);
}

void GetItemOnlyUnit(const QString &ItemCode, QString &Unit)
{
    const QVariantList row = onlyRow(QStringLiteral("select first 2 TOUNIT from ITEMUNITS where ITEMCODE = :CODE"),
                                     ItemCode);
    // Unit is written only when the item has exactly one unit row, so the caller can fill in a
    // default beforehand and keep it.
    if (!row.isEmpty())
        Unit = row.at(0).toString();
}

namespace {

// Qty divided by the TIMEPERHOUR of a time unit; Qty otherwise.
db::Decimal divideByTimePerHour(const QString &StandardUnit, const db::Decimal &Qty)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 ISTIMEUNIT, TIMEPERHOUR from STANDARDUNITS where STANDARDUNIT = :UNIT"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("UNIT"), StandardUnit);
    q.execute();
    // The quantity goes back unchanged for an unknown unit, for one whose ISTIMEUNIT is not 1
    // (NULL counts as 0) and for a TIMEPERHOUR of zero, which must not be divided by.
    db::Decimal result = Qty;
    if (q.next() && q.value(0).toInt() == 1) {
        const db::Decimal perHour = decimalOf(q.value(1));
        if (perHour != db::Decimal(0))
            result = pricing::quotient(Qty, perHour);
    }
    q.close();
    return result;
}

} // namespace

db::Decimal ConvertTimeUnitToHours(const QString &StandardUnit, const db::Decimal &Qty)
{
    // With a TIMEPERHOUR of 60, a quantity of 90 gives 1.5 hours.
    return divideByTimePerHour(StandardUnit, Qty);
}

db::Decimal ConvertHoursToUnit(const QString &StandardUnit, const db::Decimal &Hours)
{
    return divideByTimePerHour(StandardUnit, Hours);
}

bool GetItemSinglePackSize(const QString &ItemCode, QString &PackSize, db::Decimal &ConversionFactor)
{
    // An item with any of its three dimension flags set has no single pack size, even if just one
    // is on file. The select returns a constant, so a valid result means that a row matched; flags
    // that are NULL do not match.
    const QVariant byDimension = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 1 from ITEMMASTER where ITEMCODE = :CODE and (QTYDIMWIDTH = 1 or "
                       "QTYDIMLENGTH = 1 or QTYDIMDEPTH = 1)"),
        {{QStringLiteral("CODE"), ItemCode}}, core::companyReadTransaction());
    if (byDimension.isValid())
        return false;
    const QVariantList row = onlyRow(
        QStringLiteral("select first 2 PACKSIZE, CONVERSIONFACTOR from ITEMPACKSIZES where ITEMCODE = :CODE"),
        ItemCode);
    // No pack size and several pack sizes both end here. On either false return PackSize and
    // ConversionFactor keep the caller's values, so the result must be checked before they are
    // used.
    if (row.isEmpty())
        return false;
    PackSize = row.at(0).toString();
    ConversionFactor = decimalOf(row.at(1));
    return true;
}

void GetItemOnlyPackSize(const QString &ItemCode, QString &PackSize)
{
    // Unlike GetItemSinglePackSize, this does not look at the dimension flags: an item measured by
    // width still gets its only pack size. With none or several, PackSize is left alone.
    const QVariantList row =
        onlyRow(QStringLiteral("select first 2 PACKSIZE from ITEMPACKSIZES where ITEMCODE = :CODE"), ItemCode);
    if (!row.isEmpty())
        PackSize = row.at(0).toString();
}

db::Decimal GetPackSizeConversionFactor(const QString &ItemCode, const QString &PackSize)
{
    const QVariant factor = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 CONVERSIONFACTOR from ITEMPACKSIZES where ITEMCODE = :CODE and PACKSIZE = :PACK"),
        {{QStringLiteral("CODE"), ItemCode}, {QStringLiteral("PACK"), PackSize}}, core::companyReadTransaction());
    // A pack size the item does not have counts as factor 1, so multiplying by the result leaves a
    // quantity as it is.
    return factor.isValid() ? decimalOf(factor) : db::Decimal(1);
}

QString GetDefaultPackSize(const QString &ItemCode)
{
    // The row with the lowest SYSUNIQUEID is the default, which keeps the choice stable between
    // calls. An item without pack sizes gives an empty text.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 PACKSIZE from ITEMPACKSIZES where ITEMCODE = :CODE order by SYSUNIQUEID"),
                           {{QStringLiteral("CODE"), ItemCode}}, core::companyReadTransaction())
        .toString();
}

db::Decimal CalculateDimensionQty(const QString &ItemCode, const QString &PackSize, const db::Decimal &Qty,
                                  const db::Decimal &Length, const db::Decimal &Width, const db::Decimal &Depth)
{
    db::Database &database = core::companyDatabase();
    db::Decimal qty;
    // The procedure runs in a transaction of its own, not in the shared read transaction the
    // selects above use. The lambda hands its result out through the captured qty, which is
    // therefore declared outside it.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The inputs are given by position, and their order is not that of this function: the pack
        // size comes second in the signature but last here. The measures follow as quantity,
        // length, width and depth; swapping two would raise no error, since all are doubles.
        qty = decimalOf(db::executeProcedure(database, QStringLiteral("RETURN_CALCULATEDDIMQTY"),
                                             {ItemCode, measure(Qty), measure(Length), measure(Width),
                                              measure(Depth), PackSize},
                                             &t)
                            .value(QStringLiteral("THECALCULATEDQTY")));
    });
    return qty;
}

db::Money GetFreightRate(const QString &LineCode, const db::Decimal &Weight, const db::Decimal &Volume,
                         const db::Decimal &ExchangeRate)
{
    db::Database &database = core::companyDatabase();
    db::Money rate;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Works as CalculateDimensionQty does, but here the inputs keep the order of the
        // signature. The result is picked by its output name, RETURNRATE, so that text must match
        // the procedure's declaration.
        rate = decimalOf(db::executeProcedure(database, QStringLiteral("GET_FREIGHTRATE"),
                                              {LineCode, measure(Weight), measure(Volume), measure(ExchangeRate)}, &t)
                             .value(QStringLiteral("RETURNRATE")));
    });
    return rate;
}

} // namespace items
