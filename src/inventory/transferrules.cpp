/*
 * Reads INVENTORY rows and copies them onto transfer lines, builds the statements that list such
 * rows, and checks a line's quantity. A typed item code is first turned into the stored one, a
 * stock record is then read by its key into a plain struct, and that struct is written to the line
 * in one go. The functions share no state beyond the company database. Only InsertTransferLines
 * changes the database itself; TakeStockRecord just sets fields of the dataset the caller passes
 * in.
 */
#include "inventory/transferrules.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace inventory {

namespace {

// The order must match the tracking array in TakeStockRecord, which pairs the two lists by
// position; a name moved here alone would put a serial number into another column.
const char *const kRecordTracking[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                       "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

// Sets the field only when the value differs, so taking the same record a second time assigns
// nothing.
void setLineValue(db::DataSet &Line, const char *Field, const QVariant &Value)
{
    db::Field &f = Line.fieldByName(QLatin1String(Field));
    if (f.value() != Value)
        f.setValue(Value);
}

// Blank or space-only text becomes an invalid variant instead of an empty string. Other text is
// kept as it is, with its outer spaces.
QVariant textOrNull(const QString &Text)
{
    return Text.trimmed().isEmpty() ? QVariant() : QVariant(Text);
}

} // namespace

bool IsGroupedTransfer(const QString &CreateFrom)
{
    return CreateFrom == QLatin1String("Replenishment") || CreateFrom == QLatin1String("Mobility");
}

QString StoredItemCode(const QString &Typed)
{
    const QString code = Typed.trimmed();
    // Blank input is answered here, without a lookup.
    if (code.isEmpty())
        return QString();
    return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), code,
                                    QStringLiteral("ITEMCODE"), true);
}

// Gives nullopt when no row has this key, so a caller must test the result before using it.
std::optional<TransferStockRecord> ReadStockRecord(qint64 Id)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select SYSUNIQUEID, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, "
                               "INVENTORYQTY, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, "
                               "ITEMSIZE from INVENTORY where SYSUNIQUEID = :ID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ID"), Id);
    q.execute();
    if (!q.next()) {
        q.close();
        return std::nullopt;
    }
    // The values are read by position, so the order of the select list and these indexes must
    // change together. The tracking values stay variants, which lets a null in the row reach the
    // line as a null.
    TransferStockRecord r;
    r.id = q.value(0).toLongLong();
    r.item = q.value(1).toString();
    r.unit = q.value(2).toString();
    r.warehouse = q.value(3).toString();
    r.location = q.value(4).toString();
    r.onHand = q.value(5).toDouble();
    r.serial = q.value(6);
    r.expiry = q.value(7);
    r.batch = q.value(8);
    r.revision = q.value(9);
    r.grade = q.value(10);
    r.colour = q.value(11);
    r.size = q.value(12);
    q.close();
    return r;
}

// Every listed field is overwritten, including tracking values the new record lacks, so nothing of
// a record taken earlier stays behind on the line.
void TakeStockRecord(db::DataSet &Line, const TransferStockRecord &Record)
{
    setLineValue(Line, "UNIT", textOrNull(Record.unit));
    setLineValue(Line, "FROMWAREHOUSE", textOrNull(Record.warehouse));
    setLineValue(Line, "FROMLOCATION", textOrNull(Record.location));
    setLineValue(Line, "INVENTORYONHANDQTY", Record.onHand);
    const QVariant tracking[] = {Record.serial, Record.expiry, Record.batch, Record.revision,
                                 Record.grade,  Record.colour, Record.size};
    for (int i = 0; i < 7; ++i)
        setLineValue(Line, kRecordTracking[i], tracking[i]);
    // The key is handed over as a double, which holds whole numbers exactly up to 2 to the power
    // 53.
    setLineValue(Line, "INVENTORYSYSUNIQUEID", double(Record.id));
}

// SITE and ITEM appear in the text only when their flag is set, so the caller binds just those.
// With both flags the filter reads "W.SITENAME = :SITE and I.ITEMCODE = :ITEM"; with neither there
// is no where clause.
QString StockPickerSql(bool BySite, bool ByItem)
{
    QString sql = QStringLiteral(
        "select I.SYSUNIQUEID, I.ITEMCODE, M.ITEMDESCRIPTION, I.INVENTORYUNIT, I.WAREHOUSECODE, I.LOCATIONCODE, "
        "I.INVENTORYQTY, I.SERIALNO, I.EXPIRYDATE, I.BATCHNO, I.REVISIONNO, I.ITEMGRADE, I.ITEMCOLOUR, I.ITEMSIZE "
        "from INVENTORY I join ITEMMASTER M on M.ITEMCODE = I.ITEMCODE");
    QStringList where;
    if (BySite) {
        sql += QStringLiteral(" join WAREHOUSEMASTER W on W.WAREHOUSECODE = I.WAREHOUSECODE");
        where << QStringLiteral("W.SITENAME = :SITE");
    }
    if (ByItem)
        where << QStringLiteral("I.ITEMCODE = :ITEM");
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    return sql + QStringLiteral(" order by I.ITEMCODE, I.WAREHOUSECODE, I.LOCATIONCODE");
}

// ITEM is always a parameter, while WH and LOC exist only with their flags. The columns come in
// the same order as in ReadStockRecord.
QString ItemStockRecordsSql(bool ByWarehouse, bool ByLocation)
{
    QString sql = QStringLiteral(
        "select SYSUNIQUEID, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, INVENTORYQTY, SERIALNO, "
        "EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE from INVENTORY where ITEMCODE = :ITEM");
    if (ByWarehouse)
        sql += QStringLiteral(" and WAREHOUSECODE = :WH");
    if (ByLocation)
        sql += QStringLiteral(" and LOCATIONCODE = :LOC");
    return sql + QStringLiteral(" order by WAREHOUSECODE, LOCATIONCODE");
}

QString ReceivingLocationFor(const QString &ItemCode, const QString &Warehouse)
{
    QString location;
    items::GetItemDefaultReceiptLocation(ItemCode, Warehouse, location);
    if (!location.trimmed().isEmpty())
        return location;
    // The item's own location is a single value not tied to a warehouse, so it counts only if
    // LOCATIONMASTER has it under this warehouse.
    const QString own = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("DEFAULTRECEIPTLOCATION"),
                                                 ItemCode, QStringLiteral("ITEMCODE"));
    if (!own.trimmed().isEmpty()
        && common::CheckRowCountByTwoKeys(QStringLiteral("LOCATIONMASTER"), QStringLiteral("LOCATIONCODE"), own,
                                          QStringLiteral(" and WAREHOUSECODE="), Warehouse, QStringLiteral("Exists")))
        return own;
    return QString();
}

// The serial check comes first: a serial tracked line with quantity 0 gets the serial message, not
// the one about zero. An untracked quantity of 0.5 passes.
QString ValidateTransferLine(bool SiteTransfer, bool SerialTracked, double Qty)
{
    if (SerialTracked && Qty != 1)
        return QStringLiteral("Serial Tracked Items can only have a qty of 1");
    if (Qty <= 0)
        return SiteTransfer ? QStringLiteral("InTransit Qty must be greater than zero")
                            : QStringLiteral("Transfer Qty must be greater than zero");
    return QString();
}

void InsertTransferLines(int TransferNo)
{
    db::Transaction own(&core::companyDatabase());
    own.start();
    try {
        db::execSql(core::companyDatabase(), QStringLiteral("execute procedure INSERT_TRANSFERLINES(:N)"),
                    {{QStringLiteral("N"), TransferNo}}, &own);
        own.commit();
    } catch (...) {
        // A failed commit may already have ended the transaction, so it is rolled back only if
        // still open. The error then goes on to the caller.
        if (own.inTransaction())
            own.rollback();
        throw;
    }
}

} // namespace inventory
