/*
 * Turns a buyer's choices on requirement rows into updates of ORDERREQUIREMENTS and replaces one
 * row by several. The selection check and the lookups change no requirement; they only hand back a
 * message, a date or a lookup number. Choices go through WriteRequirementChoice, which updates a
 * row and reads it back in the same transaction, and TRequirementWriteBack remembers the result in
 * m_written so that saveBack can skip rows already written as they stand. SplitRequirement runs
 * its own transaction and does not touch that memory.
 */
#include "inventory/requiredorderrules.h"

#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>

namespace inventory {

namespace {

// Every column a split copies from the requirement it replaces; the key,
// the source key, the demand quantity, the supply choices and the audit
// dates are the new row's own.
const char *const kSplitCopied[] = {
    "SYSUSERCREATED",        "SYSUSERMODIFIED",   "REQUIREDDATE",         "DEMANDFROM",
    "DEMANDORDERTYPE",       "DEMANDORDERNUMBER", "DEMANDTASKORSTEP",     "DEMANDORDERDESCRIPTION",
    "DEMANDCOMPANYNAME",     "DEMANDCODETYPE",    "DEMANDCODE",           "DEMANDCODEDESCRIPTION",
    "DEMANDCATEGORY",        "DEMANDSUBCATEGORY", "DEMANDUNIT",           "LINENUMBER",
    "SUPPLYFROM",            "SUPPLYORDERTYPE",   "SUPPLYORDERDATE",      "SUPPLYUNIT",
    "SUPPLYPURCHASESDIRECT", "CUSTOMPRODUCT",     "CUSTOMPRODUCTBOMID",   "CUSTOMPRODUCTBATCHNO",
    "SITENAME",              "LINESELECTED",      "LINKEDCATALOGUENAME",  "PARENTORDERNUMBER",
    "PARENTORDERTYPE",       "ASSEMBLYVERSION"};

// Reads inside the transaction of the update, so it sees that update before it is committed. When
// the row is gone, found stays false and both values stay invalid.
RequirementReadBack readBackRequirement(db::Database &Database, db::Transaction &Transaction, qint64 Id)
{
    db::Query q(&Database,
                QStringLiteral("select ASSEMBLYVERSION, SUPPLYUNITPRICE from ORDERREQUIREMENTS where SYSUNIQUEID = :ID"),
                &Transaction);
    q.setParam(QStringLiteral("ID"), Id);
    q.execute();
    RequirementReadBack r;
    if (q.next()) {
        r.found = true;
        r.assemblyVersion = q.value(0);
        r.unitPrice = q.value(1);
    }
    q.close();
    return r;
}

// The choice in one form whatever the values came from (the list's fields,
// the database's read-back), so that equal choices compare equal.
RequirementChoice comparable(const RequirementChoice &Choice)
{
    // The conversions drop differences of type and of null: a null price and 0 both become 0.0,
    // and a time of day is cut off the dates. A change between two such values therefore counts as
    // no change in saveBack.
    RequirementChoice c;
    c.id = Choice.id;
    c.requiredDate = Choice.requiredDate.toDate();
    c.supplyOrderDate = Choice.supplyOrderDate.toDate();
    c.supplyOrderType = Choice.supplyOrderType.toString();
    c.supplyName = Choice.supplyName.toString();
    c.supplyQty = Choice.supplyQty.toDouble();
    c.fixedPrice = Choice.fixedPrice.toBool();
    c.unitPrice = Choice.unitPrice.toDouble();
    c.demandQty = Choice.demandQty.toDouble();
    c.lineSelected = Choice.lineSelected.toBool();
    c.assemblyVersion = Choice.assemblyVersion.toString();
    return c;
}

} // namespace

QString SupplyFromFor(const QString &ReqFor)
{
    if (ReqFor == kReqForAssembly)
        return QStringLiteral("Assembly");
    if (ReqFor == kReqForTransfers)
        return QStringLiteral("Transfer");
    // Any other mode text, an empty one included, also ends here.
    return QStringLiteral("Purchasing");
}

// The supplier is tested first, so a row lacking both gets the supplier message. Text of spaces
// only counts as missing. The quantity is not tested here; SelectableQty covers it.
QString SelectRefusal(const QString &ReqFor, const QString &Supplier, const QString &OrderType)
{
    if (ReqFor != kReqForPurchases)
        return QString();
    if (Supplier.trimmed().isEmpty())
        return QStringLiteral("You must enter a Supplier to select this record");
    if (OrderType.trimmed().isEmpty())
        return QStringLiteral("You must enter a Purchase Order Type to select this record");
    return QString();
}

QDate SupplyOrderDateFor(const QString &CodeType, const QString &Code, const QDate &Required)
{
    // Without a valid required date there is nothing to count back from, so it is returned as it
    // came and no lead time is looked up.
    if (!Required.isValid())
        return Required;
    int leadTime = 0;
    if (CodeType == QLatin1String("Item Code"))
        leadTime = core::GetIntegerFieldByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("LEADTIME"), Code,
                                              QStringLiteral("ITEMCODE"));
    else if (CodeType == QLatin1String("Descriptor Code"))
        leadTime = core::GetIntegerFieldByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("LEADTIME"), Code,
                                              QStringLiteral("DESCRIPTORCODE"));
    // Calendar days, weekends included: required on 20 March with a lead time of 5 gives 15 March.
    // For other code types leadTime is still 0 and the date is unchanged.
    return Required.addDays(-leadTime);
}

int SupplierLookupFor(const QString &CodeType, const QString &Code)
{
    // Any value but 0 in RESTRICTPURCHASING counts as restricted.
    if (CodeType == QLatin1String("Item Code"))
        return core::GetIntegerFieldByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("RESTRICTPURCHASING"), Code,
                                          QStringLiteral("ITEMCODE"))
                       != 0
                   ? 3005
                   : 1001;
    if (CodeType == QLatin1String("Descriptor Code"))
        return core::GetIntegerFieldByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("RESTRICTPURCHASING"), Code,
                                          QStringLiteral("DESCRIPTORCODE"))
                       != 0
                   ? 3006
                   : 1001;
    return 1001;
}

RequirementReadBack WriteRequirementChoice(const RequirementChoice &Choice, db::Transaction *Within)
{
    db::Database &database = core::companyDatabase();
    // Captured by reference in the lambda below, so it is filled whichever transaction the write
    // runs in.
    RequirementReadBack back;
    const auto write = [&](db::Transaction &t) {
        // An id that no longer exists updates no row and raises no error here; the caller learns
        // of it from found being false.
        db::execSql(database,
                    QStringLiteral("update ORDERREQUIREMENTS set SUPPLYORDERDATE = :SUPPLYORDERDATE, "
                                   "REQUIREDDATE = :REQUIREDDATE, SUPPLYORDERTYPE = :SUPPLYORDERTYPE, "
                                   "SUPPLYNAME = :SUPPLYNAME, SUPPLYQTY = :SUPPLYQTY, "
                                   "SUPPLYFIXEDPRICE = :SUPPLYFIXEDPRICE, SUPPLYUNITPRICE = :SUPPLYUNITPRICE, "
                                   "DEMANDQTY = :DEMANDQTY, LINESELECTED = :LINESELECTED, "
                                   "ASSEMBLYVERSION = :ASSEMBLYVERSION where SYSUNIQUEID = :ID"),
                    {{QStringLiteral("SUPPLYORDERDATE"), Choice.supplyOrderDate},
                     {QStringLiteral("REQUIREDDATE"), Choice.requiredDate},
                     {QStringLiteral("SUPPLYORDERTYPE"), Choice.supplyOrderType},
                     {QStringLiteral("SUPPLYNAME"), Choice.supplyName},
                     {QStringLiteral("SUPPLYQTY"), Choice.supplyQty},
                     {QStringLiteral("SUPPLYFIXEDPRICE"), Choice.fixedPrice.toBool() ? 1 : 0},
                     {QStringLiteral("SUPPLYUNITPRICE"), Choice.unitPrice},
                     {QStringLiteral("DEMANDQTY"), Choice.demandQty},
                     {QStringLiteral("LINESELECTED"), Choice.lineSelected.toBool() ? 1 : 0},
                     {QStringLiteral("ASSEMBLYVERSION"), Choice.assemblyVersion},
                     {QStringLiteral("ID"), Choice.id}},
                    &t);
        // Must follow the update within the same transaction, so that a version or price the
        // database set during the update is what comes back.
        back = readBackRequirement(database, t, Choice.id);
    };
    if (Within)
        write(*Within);
    else
        db::runInOwnTransaction(database, write);
    return back;
}

RequirementReadBack TRequirementWriteBack::writeRow(const RequirementChoice &Choice, db::Transaction *Within)
{
    const RequirementReadBack back = WriteRequirementChoice(Choice, Within);
    RequirementChoice written = Choice;
    // Remembers what the row now holds, not what was sent. If 10 was sent as the price and 12.5 is
    // read back, a list row refreshed to 12.5 matches in saveBack, while one still showing 10 is
    // written again.
    if (back.found) {
        written.assemblyVersion = back.assemblyVersion;
        written.unitPrice = back.unitPrice;
    }
    // Reached only when the write did not throw, so a failure keeps the earlier entry. With Within
    // the entry is made before the caller commits, and a rollback there does not remove it; forget
    // does.
    m_written.insert(Choice.id, comparable(written));
    return back;
}

int TRequirementWriteBack::saveBack(const QList<RequirementChoice> &Edited)
{
    int count = 0;
    // Each row is written in its own transaction. If one throws, the rows before it stay written
    // and remembered, and the count is not returned.
    for (const RequirementChoice &choice : Edited) {
        const auto last = m_written.constFind(choice.id);
        // A row with no entry has never been written through this object, or was forgotten, and is
        // written whatever it holds.
        if (last != m_written.constEnd() && *last == comparable(choice))
            continue;
        writeRow(choice);
        ++count;
    }
    return count;
}

QList<qint64> SplitRequirement(qint64 RequirementId, const QList<RequirementSplitRow> &Rows)
{
    QStringList copied;
    for (const char *column : kSplitCopied)
        copied << QLatin1String(column);
    // The same text fills both %1 places, the insert's column list and its select, so the two
    // always line up and a column added to kSplitCopied is copied without further change.
    const QString columns = copied.join(QStringLiteral(", "));
    // With FIXED at 1 the row's unitPrice is stored; otherwise unitPrice is ignored and
    // REQUIREMENT_BUYPRICE is asked for the new supplier. Splitting 10 into rows of 6 and 4 stores
    // 6 and 4 as both demand and supply quantity; the sum is not compared with the original.
    const QString sql =
        QStringLiteral("insert into ORDERREQUIREMENTS (SYSUNIQUEID, HEADERSYSUNIQUEID, SYSDATECREATED, "
                       "DEMANDQTY, SUPPLYQTY, SUPPLYNAME, SUPPLYFIXEDPRICE, SUPPLYUNITPRICE, %1) "
                       "select :NEWID, :NEWID, current_timestamp, :QTY, :QTY, :SUPPLIER, :FIXED, "
                       "iif(cast(:FIXED as smallint) = 1, :PRICE, (select P.PRICE from REQUIREMENT_BUYPRICE("
                       "DEMANDCODETYPE, DEMANDCODE, cast(:SUPPLIER as varchar(50)), SUPPLYUNIT) P)), %1 "
                       "from ORDERREQUIREMENTS where SYSUNIQUEID = :ID")
            .arg(columns);
    db::Database &database = core::companyDatabase();
    QList<qint64> keys;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Starts each run of the body with an empty list, so the result holds only keys inserted
        // by that run.
        keys.clear();
        for (const RequirementSplitRow &row : Rows) {
            const qint64 key = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
            const int inserted =
                db::execSql(database, sql,
                            {{QStringLiteral("NEWID"), key},
                             {QStringLiteral("QTY"), row.qty},
                             {QStringLiteral("SUPPLIER"), row.supplier.trimmed().isEmpty() ? QVariant() : QVariant(row.supplier)},
                             {QStringLiteral("FIXED"), row.fixedPrice ? 1 : 0},
                             {QStringLiteral("PRICE"), row.unitPrice},
                             {QStringLiteral("ID"), RequirementId}},
                            &t);
            // The insert selects from the original row, so it adds nothing once that row is gone.
            // Throwing leaves the transaction body before the delete.
            if (inserted != 1)
                throw core::RecordRefused(QStringLiteral("The requirement to split no longer exists"));
            keys << key;
        }
        // Comes last because every insert above reads the original. With no split rows the loop
        // does nothing, the requirement is still deleted and the returned list is empty.
        db::execSql(database, QStringLiteral("delete from ORDERREQUIREMENTS where SYSUNIQUEID = :ID"),
                    {{QStringLiteral("ID"), RequirementId}}, &t);
    });
    return keys;
}

} // namespace inventory
