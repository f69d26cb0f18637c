/*
 * Writes blocked times and assignment copies to the company database, each call in a transaction
 * of its own through db::runInOwnTransaction. A blocked time goes in as two linked rows, first in
 * BLOCKEDTIMES and then as a bar in ASSIGNMENTRESOURCES, while a copy is left wholly to a stored
 * procedure. Both inserts use the same transaction, and their order matters because the bar needs
 * the key that the first one returns.
 */
#include "service/assignmentroutines.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace service {

namespace {

// The inputs carry no names, so their order must match the procedure's parameters.
void runCommitted(const QString &procedure, const QVariantList &inputs)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database,
                            [&](db::Transaction &t) { db::executeProcedure(database, procedure, inputs, &t); });
}

} // namespace

void InsertBlockedTime(const QString &Description, qint64 ResourceId, const QDateTime &Start, const QDateTime &End)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query resource(&database,
                           QStringLiteral("select RESOURCETYPE, RESOURCENAME from RESOURCEMASTER where "
                                          "SYSUNIQUEID=:SYSUNIQUEID"),
                           &t);
        resource.setParam(QStringLiteral("SYSUNIQUEID"), ResourceId);
        resource.execute();
        // An unknown key leaves the lambda before any insert, so no row is written.
        if (!resource.next()) {
            resource.close();
            return;
        }
        const QVariantMap params{{QStringLiteral("RESOURCETYPE"), resource.value(0)},
                                 {QStringLiteral("RESOURCENAME"), resource.value(1)},
                                 {QStringLiteral("BLOCKEDSTARTTIME"), Start},
                                 {QStringLiteral("BLOCKEDENDTIME"), End},
                                 {QStringLiteral("BLOCKEDDESCRIPTION"), Description}};
        resource.close();
        // The returning clause hands back the new row's key, which ties the bar to its blocked
        // time.
        const QVariant blockedId = db::selectValue(
            database,
            QStringLiteral("insert into BLOCKEDTIMES (RESOURCETYPE,RESOURCENAME,BLOCKEDSTARTTIME,BLOCKEDENDTIME,"
                           "BLOCKEDDESCRIPTION) values(:RESOURCETYPE,:RESOURCENAME,:BLOCKEDSTARTTIME,:BLOCKEDENDTIME,"
                           ":BLOCKEDDESCRIPTION) returning SYSUNIQUEID"),
            params, &t);
        // The board shows a blocked time as a bar of its own on the resource.
        QVariantMap bar = params;
        // The bar reuses the five values under their old parameter names and adds two. The SQL
        // below maps them to other columns, for example BLOCKEDSTARTTIME to RESOURCESTARTTIME.
        bar.insert(QStringLiteral("BLOCKEDID"), blockedId);
        bar.insert(QStringLiteral("RESOURCEID"), ResourceId);
        db::execSql(database,
                    QStringLiteral("insert into ASSIGNMENTRESOURCES (ASSIGNMENTSUBJECT, RESOURCETYPE, RESOURCENAME, "
                                   "RESOURCESTARTTIME, RESOURCEFINISHTIME, CALENDARRESOURCEID, ASSIGNMENTICON, "
                                   "BLOCKEDFLAG, BLOCKEDID, HIGHLIGHTCOLOUR) values (:BLOCKEDDESCRIPTION, :RESOURCETYPE, "
                                   ":RESOURCENAME, :BLOCKEDSTARTTIME, :BLOCKEDENDTIME, :RESOURCEID, 'BlockedTime', 1, "
                                   ":BLOCKEDID, 12632256)"),
                    bar, &t);
    });
}

void CopyAssignment(qint64 AssignmentId)
{
    runCommitted(QStringLiteral("COPY_ASSIGNMENT"), {AssignmentId});
}

} // namespace service
