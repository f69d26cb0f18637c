/*
 * Keeps the reminder rows of calendar events in step with the resources those events hold. The add
 * and delete routines each run one statement in a transaction of their own, while the update
 * routine compares the wanted rows with the stored ones and sends the same two statements just for
 * the differences. They share the statement texts and the parameter map, which names the resource
 * :N and the event :A.
 */
#include "crm/calendar/activityreminders.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QSet>

namespace crm {

namespace {

// The select yields one row from RDB$DATABASE, Firebird's one-row system table, or none when the
// pair is already there, so adding twice writes nothing the second time.
const QString kAddReminder = QStringLiteral(
    "insert into ACTIVITYREMINDERS (RESOURCENAME, ACTIVITYID) select :N, :A from RDB$DATABASE "
    "where not exists (select 1 from ACTIVITYREMINDERS where RESOURCENAME = :N and ACTIVITYID = :A)");
const QString kDeleteReminder =
    QStringLiteral("delete from ACTIVITYREMINDERS where RESOURCENAME = :N and ACTIVITYID = :A");

QVariantMap reminderParams(const QString &ResourceName, qint64 ActivityId)
{
    return {{QStringLiteral("N"), ResourceName}, {QStringLiteral("A"), ActivityId}};
}

} // namespace

qint64 GetResourceIdByName(const QString &ResourceName)
{
    if (ResourceName.trimmed().isEmpty())
        return 0;
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    // The match ignores case, and the sort puts an exact spelling first: asked for Anna with rows
    // ANNA and Anna, they rank 1 and 0, so Anna is taken.
    const QVariant id = db::selectValue(
        database,
        QStringLiteral("select first 1 SYSUNIQUEID from RESOURCEMASTER where upper(RESOURCENAME) = upper(:N) "
                       "order by iif(RESOURCENAME = :N, 0, 1)"),
        {{QStringLiteral("N"), ResourceName}}, &read);
    read.commit();
    return id.isValid() && !id.isNull() ? id.toLongLong() : 0;
}

void AddActivityReminder(const QString &ResourceName, qint64 ActivityId)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, kAddReminder, reminderParams(ResourceName, ActivityId), &t);
    });
}

void DeleteActivityReminder(const QString &ResourceName, qint64 ActivityId)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, kDeleteReminder, reminderParams(ResourceName, ActivityId), &t);
    });
}

void UpdateActivityReminders(qint64 ActivityId, const std::function<bool(const QVariant &ResourceId)> &Holds)
{
    if (ActivityId == 0)
        return;
    db::Database &database = core::companyDatabase();
    // One unit of work for the whole walk: the event's reminders change
    // together or not at all.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The resources and the event's reminders read once; only the rows
        // that change are written.
        db::Query resources(&database, QStringLiteral("select RESOURCENAME, SYSUNIQUEID from RESOURCEMASTER"), &t);
        resources.execute();
        // Holds is asked while the resources are read, and the answers are kept so that the writes
        // start after both queries are closed.
        QList<std::pair<QString, bool>> walk;
        while (resources.next())
            walk.append({resources.value(0).toString(), Holds(resources.value(1))});
        resources.close();
        db::Query existing(&database, QStringLiteral("select RESOURCENAME from ACTIVITYREMINDERS where ACTIVITYID = :A"),
                           &t);
        existing.setParam(QStringLiteral("A"), ActivityId);
        existing.execute();
        QSet<QString> kept;
        while (existing.next())
            kept.insert(existing.value(0).toString());
        existing.close();
        for (const auto &[name, held] : walk) {
            if (held == kept.contains(name))
                continue;
            db::execSql(database, held ? kAddReminder : kDeleteReminder, reminderParams(name, ActivityId), &t);
            // The set follows what was just written, so a name that occurs twice in the walk is
            // compared with the current rows, not with those first read.
            if (held)
                kept.insert(name);
            else
                kept.remove(name);
        }
    });
}

} // namespace crm
