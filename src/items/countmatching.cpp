// Whether a stock record or a count line holds given values, with empty
// values matched null-safely: a hand-made count line leaves the tracking
// columns its item does not track empty, and those must meet the empty
// (null or blank) columns of the stock rows, never a filled one.

#include "items/itemservices.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDate>

namespace items {

namespace countmatching {

// Stands for "no expiry date" on both sides of a comparison: null columns are read as this date
// and empty values are bound as it. A row that stores this very date therefore matches a line
// without an expiry date.
const QDate kEmptyDate(1899, 12, 30);

// The place and item columns are compared as they are stored (empty is
// null), so that the indexes on them serve; the other columns through
// coalesce, with the empty value bound for an empty one.
struct MatchStatement {
    // Conditions are appended with a leading "and", so the text it starts from must already
    // contain a where clause.
    QString sql;
    QVariantMap params;
};

// Param is given apart from Column because the column may carry a table alias or have another
// name: "L.ITEMCODE" is bound as ITEMCODE, and INVENTORYUNIT as UNIT. Column goes into the SQL
// text itself, so it must be a constant name and never user input.
void keyColumn(MatchStatement &m, const char *Column, const char *Param, const QString &Value)
{
    if (Value.trimmed().isEmpty()) {
        // No parameter is inserted on this path, since the condition has no placeholder to bind.
        m.sql += QStringLiteral(" and (%1 is null or trim(%1) = '')").arg(QLatin1String(Column));
        return;
    }
    m.sql += QStringLiteral(" and %1 = :%2").arg(QLatin1String(Column), QLatin1String(Param));
    // The value is bound as it was passed; trimming serves only the test for blank above.
    m.params.insert(QLatin1String(Param), Value);
}

// The column name is also the parameter name, so it must be a plain name without an alias and may
// appear only once in a statement. BATCHNO gives "and coalesce(trim(BATCHNO), '') = :BATCHNO".
// Both sides are trimmed, so " 12 " meets a stored "12".
void textColumn(MatchStatement &m, const char *Column, const QString &Value)
{
    m.sql += QStringLiteral(" and coalesce(trim(%1), '') = :%1").arg(QLatin1String(Column));
    m.params.insert(QLatin1String(Column), Value.trimmed());
}

// Builds the conditions that stock rows and count lines share; the tables differ here only in Head
// and in the name of the unit column. Nearly all the values are QStrings, so the compiler will not
// notice two passed in the wrong order: location comes before warehouse, and size before colour,
// grade, revision, batch and serial. Parameters used in Head itself are left for the caller to
// bind.
MatchStatement matchOf(const QString &Head, const char *UnitColumn, const QString &ItemCode, const QString &Location,
                       const QString &Warehouse, const QVariant &ExpiryDate, const QString &Size,
                       const QString &Colour, const QString &Grade, const QString &Revision, const QString &Batch,
                       const QString &Serial, const QString &Unit)
{
    MatchStatement m{Head, {}};
    keyColumn(m, "ITEMCODE", "ITEMCODE", ItemCode);
    keyColumn(m, "WAREHOUSECODE", "WAREHOUSECODE", Warehouse);
    keyColumn(m, "LOCATIONCODE", "LOCATIONCODE", Location);
    keyColumn(m, UnitColumn, "UNIT", Unit);
    textColumn(m, "SERIALNO", Serial);
    // In SQL null = null is not true, so an undated row would never meet an undated line without
    // the coalesce. A filled date on one side only does not match.
    m.sql += QStringLiteral(" and coalesce(EXPIRYDATE, :EMPTYDATE) = :EXPIRYDATE");
    m.params.insert(QStringLiteral("EMPTYDATE"), kEmptyDate);
    m.params.insert(QStringLiteral("EXPIRYDATE"),
                    IsEmptyExpiryDate(ExpiryDate) ? kEmptyDate : ExpiryDate.toDate());
    textColumn(m, "BATCHNO", Batch);
    textColumn(m, "REVISIONNO", Revision);
    textColumn(m, "ITEMGRADE", Grade);
    textColumn(m, "ITEMCOLOUR", Colour);
    textColumn(m, "ITEMSIZE", Size);
    return m;
}

bool anyRow(const MatchStatement &m)
{
    // Only whether a value came back counts, not the key it holds, so the statements need fetch no
    // more than one row.
    return db::selectValue(core::companyDatabase(), m.sql, m.params, core::companyReadTransaction()).isValid();
}

} // namespace countmatching

bool IsEmptyExpiryDate(const QVariant &ExpiryDate)
{
    if (!ExpiryDate.isValid() || ExpiryDate.isNull())
        return true;
    if (ExpiryDate.typeId() == QMetaType::QString && ExpiryDate.toString().trimmed().isEmpty())
        return true;
    // Numbers must be decided before the conversion below: QVariant does not turn a number into a
    // QDate, so 45000 would come out as an invalid date and count as empty. Of the numbers, only 0
    // and -700000 are empty.
    if (ExpiryDate.typeId() == QMetaType::Int || ExpiryDate.typeId() == QMetaType::Double
        || ExpiryDate.typeId() == QMetaType::LongLong)
        return ExpiryDate.toDouble() == 0 || ExpiryDate.toDouble() == -700000;
    // Text that cannot be read as a date becomes an invalid QDate here and so counts as empty too.
    const QDate d = ExpiryDate.toDate();
    return !d.isValid() || d == countmatching::kEmptyDate;
}

bool StockRecordMatchesLine(const QString &ItemCode, const QString &Location, const QString &Warehouse,
                            const QVariant &ExpiryDate, const QString &Size, const QString &Colour,
                            const QString &Grade, const QString &Revision, const QString &Batch,
                            const QString &Serial, const QString &Unit)
{
    // "1 = 1" filters nothing; it supplies the where clause to which the "and" conditions are
    // appended.
    return countmatching::anyRow(countmatching::matchOf(
        QStringLiteral("select first 1 SYSUNIQUEID from INVENTORY where 1 = 1"), "INVENTORYUNIT", ItemCode, Location,
        Warehouse, ExpiryDate, Size, Colour, Grade, Revision, Batch, Serial, Unit));
}

bool CountLineMatches(int CountNo, const QString &ItemCode, const QString &Location, const QString &Warehouse,
                      const QVariant &ExpiryDate, const QString &Size, const QString &Colour, const QString &Grade,
                      const QString &Revision, const QString &Batch, const QString &Serial, const QString &Unit,
                      const QVariant &ExceptLineId)
{
    countmatching::MatchStatement m = countmatching::matchOf(
        QStringLiteral("select first 1 SYSUNIQUEID from INVENTORYCOUNTLINES where COUNTNO = :COUNTNO"), "COUNTUNIT",
        ItemCode, Location, Warehouse, ExpiryDate, Size, Colour, Grade, Revision, Batch, Serial, Unit);
    // matchOf starts with no parameters, so the COUNTNO of the head has to be bound here before
    // the statement runs.
    m.params.insert(QStringLiteral("COUNTNO"), CountNo);
    // Lets a line that is already stored be checked against the others without finding itself. A
    // null or invalid id leaves no line out.
    if (ExceptLineId.isValid() && !ExceptLineId.isNull()) {
        m.sql += QStringLiteral(" and SYSUNIQUEID <> :EXCEPTID");
        m.params.insert(QStringLiteral("EXCEPTID"), ExceptLineId);
    }
    return countmatching::anyRow(m);
}

// Only item, warehouse and location are compared, so a line of any batch, serial number or unit
// there is enough. The status belongs to the count's header, hence the join.
bool ItemInOpenCount(const QString &ItemCode, const QString &Location, const QString &Warehouse)
{
    countmatching::MatchStatement m{
        QStringLiteral("select first 1 L.SYSUNIQUEID from INVENTORYCOUNTLINES L "
                       "join INVENTORYCOUNTS H on H.COUNTNO = L.COUNTNO where H.COUNTSTATUS = 'InProgress'"),
        {}};
    // A blank warehouse or location asks for lines where that column is empty; it does not mean
    // any place.
    countmatching::keyColumn(m, "L.ITEMCODE", "ITEMCODE", ItemCode);
    countmatching::keyColumn(m, "L.WAREHOUSECODE", "WAREHOUSECODE", Warehouse);
    countmatching::keyColumn(m, "L.LOCATIONCODE", "LOCATIONCODE", Location);
    return countmatching::anyRow(m);
}

} // namespace items

namespace items {

namespace {

// Null and invalid variants become empty text, which the matching then looks for as an empty
// column.
QString variantText(const QVariant &Value)
{
    return Value.isValid() && !Value.isNull() ? Value.toString() : QString();
}

} // namespace

bool InventoryRecordExists(const QString &ItemCode, const QString &Location, const QString &Warehouse,
                           const QString &Unit, const QVariant &SerialNo, const QVariant &BatchNo,
                           const QVariant &RevisionNo, const QVariant &Grade, const QVariant &Colour,
                           const QVariant &Size, const QVariant &ExpiryDate)
{
    // The order of the arguments changes here: this function takes the unit first and the expiry
    // date last, while StockRecordMatchesLine takes the expiry date before the tracking values and
    // the unit last.
    return StockRecordMatchesLine(ItemCode, Location, Warehouse, ExpiryDate, variantText(Size), variantText(Colour),
                                  variantText(Grade), variantText(RevisionNo), variantText(BatchNo),
                                  variantText(SerialNo), Unit);
}

bool CountLineExists(int CountNo, const QString &ItemCode, const QString &Location, const QString &Warehouse,
                     const QString &CountUnit, const QVariant &SerialNo, const QVariant &BatchNo,
                     const QVariant &RevisionNo, const QVariant &Grade, const QVariant &Colour, const QVariant &Size,
                     const QVariant &ExpiryDate)
{
    // ExceptLineId is not passed, so its declared default applies. The arguments are reordered as
    // for stock records.
    return CountLineMatches(CountNo, ItemCode, Location, Warehouse, ExpiryDate, variantText(Size),
                            variantText(Colour), variantText(Grade), variantText(RevisionNo), variantText(BatchNo),
                            variantText(SerialNo), CountUnit);
}

bool IsInOpenInventoryCount(const QString &ItemCode, const QString &Location, const QString &Warehouse)
{
    return ItemInOpenCount(ItemCode, Location, Warehouse);
}

// Looks in every warehouse and location. The serial number is compared exactly as passed, without
// the trimming that textColumn does, and rows with a null serial number never match.
bool SerialNumberInInventory(const QString &ItemCode, const QString &SerialNo)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 SYSUNIQUEID from INVENTORY "
                                          "where ITEMCODE = :ITEMCODE and SERIALNO = :SERIALNO"),
                           {{QStringLiteral("ITEMCODE"), ItemCode}, {QStringLiteral("SERIALNO"), SerialNo}},
                           core::companyReadTransaction())
        .isValid();
}

} // namespace items
