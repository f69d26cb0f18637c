/*
 * Books a job dropped on a calendar resource and changes single rows of JOBTASKRESOURCES for the
 * calendar's commands. BookJobOnResources and MoveAllocation each open their own unit of work on
 * the company write transaction, and leaving either before its commit writes nothing. The other
 * commands check their input here and pass the write to the documents functions. Copying is a
 * two-step exchange through a buffer the caller owns: CopyAllocation fills it and
 * NewAllocationFromCopy uses it up.
 */
#include "calendarbooking.h"

#include "core/fieldlookups.h"
#include "documents/jobtasks.h"
#include "documents/workingtime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>

#include <exception>
#include <utility>
#include <vector>

namespace jobs::calendar {

namespace {

const QString kBookingOrderNumber = QStringLiteral("ORDERNUMBER");
const QString kBookingTaskName = QStringLiteral("TASKNAME");
const QString kSysUniqueId = QStringLiteral("SYSUNIQUEID");

// The rows of a one- or two-column statement, as text.
std::vector<std::pair<QString, QString>> textRows(const QString &Sql, const QVariantMap &Params,
                                                  db::Transaction *Transaction)
{
    // With a transaction given, the statement sees what that transaction has already written. The
    // booking relies on this when it reads back tasks and allocations between its own writes.
    db::Query q(&core::companyDatabase(), Sql, Transaction);
    for (auto it = Params.begin(); it != Params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // The rows are copied out and the query closed before returning, so the caller can change the
    // same tables while it loops. The second text is empty for a one-column statement.
    std::vector<std::pair<QString, QString>> rows;
    while (q.next())
        rows.emplace_back(q.value(0).toString(), q.columnCount() > 1 ? q.value(1).toString() : QString());
    q.close();
    return rows;
}

// Columns becomes part of the SQL text and must be an expression written in the code; only the row
// id is bound as a parameter.
QVariant allocationValue(qint64 SysUniqueId, const QString &Columns)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select %1 from JOBTASKRESOURCES where SYSUNIQUEID=:SYSUNIQUEID").arg(Columns),
                           {{kSysUniqueId, SysUniqueId}}, core::companyReadTransaction());
}

} // namespace

// Order "J100" gives "Booking In Job: J100".
QString BookingWaitMessage(const QString &OrderNumber)
{
    return kBookingWaitPrefix + OrderNumber;
}

BookingResult BookJobOnResources(const QString &OrderNumber, const QString &ResourceName, qint64 ResourceId,
                                 const QDateTime &Start, const AskUseExisting &Ask)
{
    BookingResult result;
    db::Database &database = core::companyDatabase();
    const QVariantMap order{{kBookingOrderNumber, OrderNumber}};
    try {
        // The drop gives the resource's name and id; its type is looked up here because assigning
        // and reassigning both need type and name together.
        const QString resourceType =
            db::selectValue(database, QStringLiteral("select RESOURCETYPE from RESOURCEMASTER where SYSUNIQUEID=:ID"),
                            {{QStringLiteral("ID"), ResourceId}}, core::companyReadTransaction())
                .toString();
        // Asked before anything is written: no write waits on the user.
        bool useExisting = false;
        // The count covers the whole job, not one task. With 0 or 1 allocation nothing is asked
        // and useExisting stays false, so a single existing allocation goes to the dropped
        // resource; from 2 on the user decides.
        if (db::selectValue(database,
                            QStringLiteral("select count(*) from JOBTASKRESOURCES where ORDERNUMBER=:ORDERNUMBER"), order,
                            core::companyReadTransaction())
                .toInt() >= 2) {
            result.Asked = true;
            // An empty Ask is tested before the call, since calling an empty std::function throws.
            // Asked is still true then, although useExisting stays false.
            useExisting = Ask && Ask(kUseExistingAllocationsQuestion);
        }

        // Task times, allocations and header are one piece of work: a
        // failure anywhere leaves the job unbooked, as it was.
        db::UnitOfWork unit(core::companyWriteTransaction());
        db::Transaction *t = unit.transaction();
        // Read inside the unit, so the check and the writes after it belong to one transaction.
        // The id is also handed to AssignJobTaskResource for each allocation made below.
        const QVariant headerId = db::selectValue(
            database, QStringLiteral("select SYSUNIQUEID from JOBHEADER where ORDERNUMBER=:ORDERNUMBER"), order, t);
        if (!headerId.isValid() || headerId.isNull()) {
            result.Error = QStringLiteral("Job order %1 does not exist").arg(OrderNumber);
            // Leaving here drops the unit uncommitted. Booked is still false, and Asked keeps its
            // value for the caller.
            return result;
        }
        // The scheduler gets a copy, so the header below is written with the drop time itself,
        // whatever becomes of this variable.
        QDateTime from = Start;
        result.TotalMinutes = documents::ScheduleJobTasks(from, OrderNumber, 0, t, true);

        // A null NOSCHEDULING counts as 0, so only tasks expressly marked are left out. TASKNAME
        // settles the order of tasks that share a sequence number.
        const auto tasks = textRows(QStringLiteral("select TASKNAME from JOBTASKS where ORDERNUMBER=:ORDERNUMBER and "
                                                   "COALESCE(NOSCHEDULING,0)=0 order by TASKSEQUENCE, TASKNAME"),
                                    order, t);
        for (const auto &task : tasks) {
            const QString &taskName = task.first;
            const auto allocations =
                textRows(QStringLiteral("select RESOURCETYPE, RESOURCENAME from JOBTASKRESOURCES where "
                                        "ORDERNUMBER=:ORDERNUMBER and TASKNAME=:TASKNAME order by SYSUNIQUEID"),
                         {{kBookingOrderNumber, OrderNumber}, {kBookingTaskName, taskName}}, t);
            // Each task takes one of three ways. Without allocations it gets the dropped resource,
            // even when the user chose to keep the existing ones; with allocations it keeps them
            // on "Yes" and has them moved to the dropped resource otherwise.
            if (allocations.empty()) {
                documents::AssignJobTaskResource(OrderNumber, taskName, resourceType, ResourceName,
                                                 headerId.toLongLong(), true, false, {}, {}, t);
            } else if (useExisting) {
                // Each allocation is assigned again under its own type and name, so a task with
                // two employees keeps both.
                for (const auto &[type, name] : allocations)
                    documents::AssignJobTaskResource(OrderNumber, taskName, type, name, headerId.toLongLong(), true,
                                                     false, {}, {}, t);
            } else {
                documents::ReassignJobTaskResources(OrderNumber, taskName, resourceType, ResourceName, t);
            }
        }

        // Unit and figure are both derived from the same minutes and stored together; one without
        // the other would misstate the duration.
        result.DurationScale = documents::GetDurationScaleName(double(result.TotalMinutes));
        result.EstimatedDuration = documents::ConvertMinutesToScale(double(result.TotalMinutes));
        db::execSql(database,
                    QStringLiteral("update JOBHEADER set ORDERSTART=:ORDERSTART,ORDERSTARTDATE=:ORDERSTARTDATE,"
                                   "ORDERSTARTTIME=:ORDERSTARTTIME,DURATIONSCALE=:DURATIONSCALE,"
                                   "ESTIMATEDDURATION=:ESTIMATEDDURATION,BOOKINGSTATUS='Booked In' "
                                   "where ORDERNUMBER=:ORDERNUMBER"),
                    {{QStringLiteral("ORDERSTART"), Start},
                     {QStringLiteral("ORDERSTARTDATE"), Start.date()},
                     {QStringLiteral("ORDERSTARTTIME"), Start.time()},
                     {QStringLiteral("DURATIONSCALE"), result.DurationScale},
                     {QStringLiteral("ESTIMATEDDURATION"), result.EstimatedDuration},
                     {kBookingOrderNumber, OrderNumber}},
                    t);
        // Booked is set only after the commit has returned, so a commit that throws is reported as
        // a failure too.
        unit.commit();
        result.Booked = true;
    } catch (const std::exception &e) {
        // The unit has already been unwound when this runs. The result is built anew so that no
        // minutes or duration of the abandoned booking reach the caller; only Asked is carried
        // over.
        result = BookingResult{false, QString::fromUtf8(e.what()), 0, {}, 0, result.Asked};
    }
    return result;
}

bool MoveAllocation(qint64 SysUniqueId, const QDateTime &Start, const QDateTime &Finish, qint64 CalendarResourceId,
                    bool *ResourceChanged)
{
    // Cleared first, so every refusal below leaves it false and the caller does not reload for a
    // move that did not happen.
    if (ResourceChanged)
        *ResourceChanged = false;
    db::Database &database = core::companyDatabase();
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Transaction *t = unit.transaction();
    // The row is read in the transaction that updates it, and its values are taken into locals
    // before the query closes.
    db::Query row(&database,
                  QStringLiteral("select ORDERNUMBER, COALESCE(ACTUALRECORD,0), CALENDARRESOURCEID from "
                                 "JOBTASKRESOURCES where SYSUNIQUEID=:SYSUNIQUEID"),
                  t);
    row.setParam(kSysUniqueId, SysUniqueId);
    row.execute();
    const bool found = row.next();
    const QString orderNumber = found ? row.value(0).toString() : QString();
    const bool actual = found && row.value(1).toInt() == 1;
    const QVariant storedResource = found ? row.value(2) : QVariant();
    row.close();
    // Actual records stand for recorded work, and a row without a job
    // belongs to no booking: neither moves.
    if (!found || actual || orderNumber.trimmed().isEmpty())
        return false;
    // A row that never had a calendar resource counts as changed, so its first placement also
    // fills in name and type.
    const bool changed = storedResource.isNull() || storedResource.toLongLong() != CalendarResourceId;
    // The times and the resource id are written on every move; a drag along the same resource
    // stops at these three columns.
    QString sql = QStringLiteral("update JOBTASKRESOURCES set RESOURCESTART=:RESOURCESTART,"
                                 "RESOURCEFINISH=:RESOURCEFINISH,CALENDARRESOURCEID=:CALENDARRESOURCEID");
    // The name and type follow the new resource, so that the task's
    // resource list and the calendar name the same one.
    if (changed)
        sql += QStringLiteral(",RESOURCENAME=COALESCE((select M.RESOURCENAME from RESOURCEMASTER M where "
                              "M.SYSUNIQUEID=:CALENDARRESOURCEID),RESOURCENAME),RESOURCETYPE=COALESCE((select "
                              "M.RESOURCETYPE from RESOURCEMASTER M where M.SYSUNIQUEID=:CALENDARRESOURCEID),"
                              "RESOURCETYPE)");
    // COALESCE in the part added above keeps the old name and type when RESOURCEMASTER has no row,
    // or a null, for the new id.
    sql += QStringLiteral(" where SYSUNIQUEID=:SYSUNIQUEID");
    db::execSql(database, sql,
                {{QStringLiteral("RESOURCESTART"), Start},
                 {QStringLiteral("RESOURCEFINISH"), Finish},
                 {QStringLiteral("CALENDARRESOURCEID"), CalendarResourceId},
                 {kSysUniqueId, SysUniqueId}},
                t);
    unit.commit();
    // Reported after the commit, so true means the new resource is stored.
    if (ResourceChanged)
        *ResourceChanged = changed;
    return true;
}

bool CopyAllocation(qint64 SysUniqueId, AllocationCopy &Buffer)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select ORDERNUMBER, TASKNAME from JOBTASKRESOURCES where SYSUNIQUEID=:SYSUNIQUEID"),
                core::companyReadTransaction());
    q.setParam(kSysUniqueId, SysUniqueId);
    q.execute();
    const bool found = q.next();
    // The buffer is replaced only when a row was found, so a failed copy leaves an earlier one
    // usable.
    if (found)
        Buffer = {q.value(0).toString(), q.value(1).toString()};
    q.close();
    return found;
}

bool NewAllocationFromCopy(AllocationCopy &Buffer, const QString &ResourceType, const QString &ResourceName,
                           const QDateTime &Start, const QDateTime &Finish)
{
    if (Buffer.isEmpty())
        return false;
    // The buffer is emptied before the assignment is tried, so one copy serves for one attempt,
    // and a refused one has to be copied again.
    const AllocationCopy copy = std::exchange(Buffer, {});
    return documents::AssignJobTaskResource(copy.OrderNumber, copy.TaskName, ResourceType, ResourceName, 0, false, true,
                                            Start, Finish);
}

bool SetResourceStatus(qint64 SysUniqueId, const QString &Status)
{
    // The match is exact, case included: "Accepted" passes, "accepted" is refused before anything
    // is called.
    static const QStringList statuses{QStringLiteral("Assigned"), QStringLiteral("Notified"),
                                      QStringLiteral("Accepted"), QStringLiteral("Declined"),
                                      QStringLiteral("Finished")};
    if (!statuses.contains(Status))
        return false;
    return documents::SetAllocationResourceStatus(SysUniqueId, Status);
}

QString TaskStatusWord(const QString &Caption)
{
    if (Caption == QLatin1String("Closed") || Caption == QLatin1String("Open"))
        return Caption;
    if (Caption == QLatin1String("In Progress"))
        return QStringLiteral("InProgress");
    if (Caption == QLatin1String("On Hold"))
        return QStringLiteral("OnHold");
    // The empty text is what SetTaskStatus takes as a refusal, so a new caption has to be added
    // here before that command accepts it.
    return {};
}

bool SetTaskStatus(const QString &OrderNumber, const QString &TaskName, const QString &Caption)
{
    const QString word = TaskStatusWord(Caption);
    if (word.isEmpty())
        return false;
    documents::SetJobTaskStatus(OrderNumber, TaskName, word);
    // True says that the caption was known and the call returned without an exception; it does not
    // tell whether a task row matched.
    return true;
}

bool DeleteAllocation(qint64 SysUniqueId)
{
    // A null ACTUALRECORD reads as 0 and may be deleted. Both a missing value and the flag 1 are
    // refused before the delete is called.
    const QVariant actual = allocationValue(SysUniqueId, QStringLiteral("COALESCE(ACTUALRECORD,0)"));
    if (!actual.isValid() || actual.toInt() == 1)
        return false;
    documents::DeleteJobTaskResource(SysUniqueId);
    return true;
}

} // namespace jobs::calendar
