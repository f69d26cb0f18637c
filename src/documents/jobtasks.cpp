/*
 * Reads and changes the tasks of a job order, the resources booked on them, and related details
 * such as warranty terms and job style captions. Plain reads go through the shared read
 * transaction, mostly by way of firstText, and so do not see what a caller has written but not yet
 * committed. Writes to task columns commit at once, while the booking functions accept a caller's
 * transaction and open a unit of their own only without one. A task's TASKTOJOBLINES link decides
 * whether it takes many job lines or stands for a single task bill, and several tests here turn on
 * it. A booking copies details from its task, so the task must exist before a resource is
 * assigned.
 */
#include "documents/jobtasks.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/systemsettings.h"
#include "common/resourceids.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <optional>

namespace documents {

namespace {

// The last two serve both as column names and as parameter keys, so they have to match the
// ":ORDERNUMBER" and ":TASKNAME" spelled out in the statements.
const QString kJobTasks = QStringLiteral("JOBTASKS");
const QString kOrderNumber = QStringLiteral("ORDERNUMBER");
const QString kTaskName = QStringLiteral("TASKNAME");

// Gives one column of the first row as text. No row, a null and an empty value all come back as
// empty text, so a caller cannot tell them apart; number readers turn that into 0.
QString firstText(const QString &Sql, const QVariantMap &Params, int Column = 0)
{
    db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
    for (auto it = Params.begin(); it != Params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const QString text = q.next() ? q.value(Column).toString() : QString();
    q.close();
    return text;
}

// Counts only those tasks of the order whose link allows many job lines. Kind names the test
// wanted: "Exists", "OnlyOne" or "Multiple".
bool multiLineTasks(const QString &OrderNumber, const char *Kind)
{
    return common::CheckRowCountByTwoKeys(kJobTasks, kOrderNumber, OrderNumber,
                                          QStringLiteral(" and TASKTOJOBLINES="), kMultipleJobLinesLink,
                                          QLatin1String(Kind));
}

// One committed update of a task's column.
void writeTask(const QString &Sql, const QVariantMap &Params)
{
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::execSql(core::companyDatabase(), Sql, Params, unit.transaction());
    // Reached only when the statement did not throw, so a failed update is not committed.
    unit.commit();
}

// Work run on the caller's transaction, or without one in a unit of its
// own, committed.
template <typename Work>
auto onTransaction(db::Transaction *Transaction, Work &&work)
{
    // The caller's transaction is used but not committed here; that stays the caller's decision,
    // so its other work and this can still be rolled back together.
    if (Transaction)
        return work(Transaction);
    db::UnitOfWork unit(core::companyWriteTransaction());
    // The result is held over the commit and returned after it, which means the work passed in
    // must return a value.
    auto result = work(unit.transaction());
    unit.commit();
    return result;
}

// An id of 0 means the resource was not found. It is turned into a null that still carries the
// integer type, so the column stays empty instead of pointing at a key 0.
QVariant resourceKey(const QString &ResourceName, const QString &ResourceType)
{
    const qint64 id = GetResourceSysUniqueID(ResourceName, ResourceType);
    return id != 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::LongLong));
}

// Expects a statement with the name as its one parameter and the description and department as its
// first two columns. When no row matches, both outputs keep what the caller had in them.
void readNameDetails(const QString &Sql, const QString &Name, QString &Description, QString &DepartmentCode)
{
    db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
    // The parameter's name is taken from the statement itself, so the helper is not tied to one
    // key column.
    q.setParam(q.paramNames().value(0), Name);
    q.execute();
    if (q.next()) {
        Description = q.value(0).toString();
        DepartmentCode = q.value(1).toString();
    }
    q.close();
}

} // namespace

// With tasks A (sequence 10) and B (sequence 20), both open to many lines, and the newest line on
// B, the answer is B when the last used task is preferred and A otherwise. TaskName is overwritten
// in either case and ends up empty when the order has no such task.
void GetTaskForNewJobLines(const QString &OrderNumber, bool PreferLastUsed, QString &TaskName)
{
    const QVariantMap params{{QStringLiteral("TASKTOJOBLINES"), kMultipleJobLinesLink}, {kOrderNumber, OrderNumber}};
    if (PreferLastUsed) {
        // The join to JOBTASKS drops lines whose task is gone or does not take many lines. The key
        // in the ordering settles lines that share a creation time.
        const QString last = firstText(
            QStringLiteral("Select JOBLINES.TASKNAME,JOBLINES.ORDERNUMBER from JOBLINES,JOBTASKS\n"
                           "where TASKTOJOBLINES=:TASKTOJOBLINES and JOBLINES.TASKNAME=JOBTASKS.TASKNAME\n"
                           "and JOBTASKS.ORDERNUMBER=JOBLINES.ORDERNUMBER and JOBLINES.ORDERNUMBER=:ORDERNUMBER "
                           "order by JOBLINES.SYSDATECREATED desc, JOBLINES.SYSUNIQUEID desc"),
            params);
        // An order without suitable lines yet falls through to the choice by sequence.
        if (!last.isEmpty()) {
            TaskName = last;
            return;
        }
    }
    TaskName = firstText(QStringLiteral("Select TASKNAME, TASKSEQUENCE from JOBTASKS where "
                                        "TASKTOJOBLINES=:TASKTOJOBLINES and ORDERNUMBER=:ORDERNUMBER\n"
                                        "ORDER BY TASKSEQUENCE"),
                         params);
}

bool IsSingleTaskBillLink(const QString &Link)
{
    return Link == kSingleTaskBillLink;
}

// True only for the single task bill link; a task open to many job lines gives false.
bool GetTaskJobLineLink(const QString &OrderNumber, const QString &TaskName)
{
    return IsSingleTaskBillLink(firstText(QStringLiteral("Select TASKTOJOBLINES from JOBTASKS where "
                                                         "ORDERNUMBER=:ORDERNUMBER\nand TASKNAME=:TASKNAME"),
                                          {{kOrderNumber, OrderNumber}, {kTaskName, TaskName}}));
}

// The same test on a template's task, so a task can be judged before it has been copied into an
// order.
bool IsTemplateTaskSingleTaskBill(const QString &TemplateCode, const QString &TaskName)
{
    return IsSingleTaskBillLink(firstText(QStringLiteral("Select TASKTOJOBLINES from TEMPLATETASKS where "
                                                         "TEMPLATECODE=:TEMPLATECODE\nand TASKNAME=:TASKNAME"),
                                          {{QStringLiteral("TEMPLATECODE"), TemplateCode}, {kTaskName, TaskName}}));
}

bool HasMultiLineTask(const QString &OrderNumber)
{
    return multiLineTasks(OrderNumber, "Exists");
}

bool HasSingleMultiLineTask(const QString &OrderNumber)
{
    return multiLineTasks(OrderNumber, "OnlyOne");
}

bool HasMultipleMultiLineTasks(const QString &OrderNumber)
{
    return multiLineTasks(OrderNumber, "Multiple");
}

// Counts every task whatever its link, unlike HasSingleMultiLineTask. An order with one many-line
// task and one task bill has a single many-line task but not only one task.
bool HasOnlyOneJobTask(const QString &OrderNumber)
{
    return common::CheckRowCountByKey(kJobTasks, kOrderNumber, OrderNumber, QStringLiteral("OnlyOne"));
}

bool JobTaskNameExists(const QString &OrderNumber, const QString &TaskName)
{
    return common::CheckRowCountByTwoKeys(kJobTasks, kOrderNumber, OrderNumber, QStringLiteral(" and TASKNAME="),
                                          TaskName, QStringLiteral("Exists"));
}

// Compares without regard to case by raising both sides to upper case. The control character
// between the parts keeps different pairs apart: without it order "J1" with task "2A" and order
// "J12" with task "A" would both read "J12A".
bool JobTaskNameTaken(const QString &OrderNumber, const QString &TaskName)
{
    return !firstText(QStringLiteral("Select first 1 TASKNAME from JOBTASKS where UPPER(ORDERNUMBER) || "
                                     "ASCII_CHAR(31) || UPPER(TASKNAME) = UPPER(:ORDERNUMBER) || ASCII_CHAR(31) || "
                                     "UPPER(:TASKNAME)"),
                      {{kOrderNumber, OrderNumber}, {kTaskName, TaskName}})
                .isEmpty();
}

// A blank task name gives 0 without a query, and so does a task with no sequence stored.
// InsertPricedJobLine relies on this to fill TASKSEQUENCE for lines without a task.
int GetJobTaskSequence(const QString &OrderNumber, const QString &TaskName)
{
    if (TaskName.trimmed().isEmpty())
        return 0;
    // The two key columns come first and their values after them, in the same order; swapping one
    // pair alone would look for the order number among the task names.
    const QVariant sequence = core::GetFieldVariantByTwoKeys(kJobTasks, QStringLiteral("TASKSEQUENCE"), kOrderNumber,
                                                             kTaskName, OrderNumber, TaskName);
    return sequence.isNull() ? 0 : sequence.toInt();
}

// For an unknown task name both outputs stay as they were, so set them beforehand if old values
// must not show through.
void GetTaskNameDetails(const QString &TaskName, QString &Description, QString &DepartmentCode)
{
    readNameDetails(QStringLiteral("select TASKDESCRIPTION,DEPARTMENTCODE from TASKNAMES where TASKNAME=:TASKNAME"),
                    TaskName, Description, DepartmentCode);
}

// A count returns a row even when nothing matches, so a task without lines gives "0" and thus 0.
int CountTemplateTaskLines(const QString &TemplateCode, const QString &TaskName)
{
    return firstText(QStringLiteral("Select count(SYSUNIQUEID) as cnt from TEMPLATELINES where "
                                    "TEMPLATECODE=:TEMPLATECODE\nand TASKNAME=:TASKNAME"),
                     {{QStringLiteral("TEMPLATECODE"), TemplateCode}, {kTaskName, TaskName}})
        .toInt();
}

// With no job type in the table OrderType keeps the caller's value.
void GetOnlyJobType(QString &OrderType)
{
    db::Query q(&core::companyDatabase(), QStringLiteral("Select ORDERTYPE from JOBTYPES"),
                core::companyReadTransaction());
    q.execute();
    if (q.next())
        OrderType = q.value(0).toString();
    q.close();
}

// Holds everything for a first task except the order number, which InsertDefaultJobTask adds. The
// link is set to many job lines, so that GetTaskForNewJobLines can find this task for the order's
// first lines.
QVariantMap DefaultJobTaskValues(const QString &Scale, double Duration)
{
    return {{QStringLiteral("TASKSEQUENCE"), 10},
            {QStringLiteral("BOOKINGSTATUS"), QStringLiteral("Not Booked In")},
            {kTaskName, core::GetSystemMasterValue(QStringLiteral("DEFAULTTASKNAME"))},
            {QStringLiteral("TASKDESCRIPTION"), QStringLiteral("Standard Job Task")},
            {QStringLiteral("TASKTOJOBLINES"), kMultipleJobLinesLink},
            {QStringLiteral("TASKBILLQTY"), 1.0},
            {QStringLiteral("TASKESTIMATEDDURATION"), Duration},
            {QStringLiteral("DURATIONSCALE"), Scale}};
}

// The statement lists its columns by hand and the map supplies the parameters of the same names. A
// value added to DefaultJobTaskValues therefore needs its column and parameter here too. The row
// is committed at once.
void InsertDefaultJobTask(const QString &OrderNumber, const QString &Scale, double Duration)
{
    QVariantMap values = DefaultJobTaskValues(Scale, Duration);
    values.insert(kOrderNumber, OrderNumber);
    writeTask(QStringLiteral("insert into JOBTASKS (ORDERNUMBER,TASKSEQUENCE,BOOKINGSTATUS,TASKNAME,TASKDESCRIPTION,"
                             "TASKTOJOBLINES,TASKBILLQTY,TASKESTIMATEDDURATION,DURATIONSCALE)\n"
                             " values(:ORDERNUMBER,:TASKSEQUENCE,:BOOKINGSTATUS,:TASKNAME,:TASKDESCRIPTION,"
                             ":TASKTOJOBLINES,:TASKBILLQTY,:TASKESTIMATEDDURATION,:DURATIONSCALE)"),
              values);
}

// Commits on its own, so the new status stays even if the caller's surrounding work is later
// rolled back. The statement changes the task row only, not the status copied into its bookings.
void SetJobTaskStatus(const QString &OrderNumber, const QString &TaskName, const QString &Status)
{
    writeTask(QStringLiteral("update JOBTASKS set TASKSTATUS=:TS where ORDERNUMBER=:ORDERNUMBER and TASKNAME=:TASKNAME"),
              {{QStringLiteral("TS"), Status}, {kOrderNumber, OrderNumber}, {kTaskName, TaskName}});
}

// Writes a separate column from SetJobTaskStatus; neither call changes the other's value.
void SetJobTaskWorkflowStatus(const QString &OrderNumber, const QString &TaskName, const QString &Status)
{
    writeTask(
        QStringLiteral("update JOBTASKS set WORKFLOWSTATUS=:TS where ORDERNUMBER=:ORDERNUMBER and TASKNAME=:TASKNAME"),
        {{QStringLiteral("TS"), Status}, {kOrderNumber, OrderNumber}, {kTaskName, TaskName}});
}

// A style not named here leaves Caption alone, so the caller's text acts as the default.
void GetJobStyleCustomerCaption(const QString &Style, QString &Caption)
{
    if (Style == QLatin1String("Company Asset"))
        Caption = QStringLiteral("Company Site");
    else if (Style == QLatin1String("Rental") || Style == QLatin1String("Customer")
             || Style == QLatin1String("Customer Asset"))
        Caption = QStringLiteral("Customer");
}

// A company asset has its own look-up; every other style, unknown ones included, gets the customer
// one.
int GetJobStyleCustomerLookup(const QString &Style)
{
    return Style == QLatin1String("Company Asset") ? 1018 : 1015;
}

// The grouping differs from the customer look-up: "Rental" goes with the company's assets here,
// though its customer is chosen like that of any customer job.
int GetJobStyleAssetLookup(const QString &Style)
{
    return Style == QLatin1String("Company Asset") || Style == QLatin1String("Rental") ? 1053 : 3009;
}

// Unlike GetTaskNameDetails, an unknown code empties all three outputs, so no details of an
// earlier warranty are left standing. The term is returned as text, as stored.
void GetWarrantyDetails(QString &Description, QString &TimeUnit, QString &Term, const QString &WarrantyCode)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select WARRANTYDESCRIPTION, WARRANTYTIMEUNIT, WARRANTYTERM from WARRANTYCODES\n"
                               "where WARRANTYCODE=:WARRANTYCODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("WARRANTYCODE"), WarrantyCode);
    q.execute();
    // Kept in a variable because each call of next() moves on a row; asking again for every field
    // would skip past the data.
    const bool found = q.next();
    Description = found ? q.value(0).toString() : QString();
    TimeUnit = found ? q.value(1).toString() : QString();
    Term = found ? q.value(2).toString() : QString();
    q.close();
}

// Only the exact text "Days" counts days; any other unit, an empty one included, is taken as
// months. A term of 30 days adds 2,592,000 seconds.
QDateTime AddWarrantyTerm(const QString &TimeUnit, int Term, const QDateTime &StartDate)
{
    // The cast comes before the multiplication because a 32-bit product would overflow from 24,856
    // days on.
    if (TimeUnit == QLatin1String("Days"))
        return StartDate.addSecs(qint64(Term) * 24 * 3600);
    // QDate::addMonths keeps the day and clips it to a shorter month's end.
    return StartDate.addMonths(Term);
}

// Unit and term are fetched separately by the same code and then combined: a start in mid-March
// with 12 and "Months" ends in mid-March a year later.
QDateTime GetWarrantyExpiryDate(const QString &WarrantyCode, const QDateTime &StartDate)
{
    const QString unit = core::GetFieldValueByKey(QStringLiteral("WARRANTYCODES"), QStringLiteral("WARRANTYTIMEUNIT"),
                                                  WarrantyCode, QStringLiteral("WARRANTYCODE"), true);
    const int term = core::GetIntegerFieldByKey(QStringLiteral("WARRANTYCODES"), QStringLiteral("WARRANTYTERM"),
                                                WarrantyCode, QStringLiteral("WARRANTYCODE"), true);
    return AddWarrantyTerm(unit, term, StartDate);
}

// Searches by name alone, while GetResourceSysUniqueID also asks for the type. Use that one where
// two types may share a name.
qint64 GetResourceIdByName(const QString &ResourceName)
{
    return core::GetFieldValueByKey(QStringLiteral("RESOURCEMASTER"), QStringLiteral("SYSUNIQUEID"), ResourceName,
                                    QStringLiteral("RESOURCENAME"), true)
        .toLongLong();
}

// Gives 0 when no resource has this name and type, since the empty text converts to 0. The callers
// here test for that 0 before they store or compare an id.
qint64 GetResourceSysUniqueID(const QString &ResourceName, const QString &ResourceType)
{
    return firstText(QStringLiteral("Select SYSUNIQUEID from RESOURCEMASTER where RESOURCETYPE=:RESOURCETYPE\n"
                                    "and RESOURCENAME=:RESOURCENAME"),
                     {{QStringLiteral("RESOURCETYPE"), ResourceType}, {QStringLiteral("RESOURCENAME"), ResourceName}})
        .toLongLong();
}

// Deletes a booking and takes its resource out of the task's calendar list in one unit, so the two
// cannot part company when a step fails. The booking has to be read first, as its names and its
// task can no longer be found from the row once it is gone.
void DeleteJobTaskResource(qint64 ResourceRowId)
{
    db::UnitOfWork unit(core::companyWriteTransaction());
    // The left join still returns a booking whose task no longer exists, with null task columns,
    // so that such a row can be deleted too.
    db::Query row(&core::companyDatabase(),
                  QStringLiteral("Select R.RESOURCENAME, R.RESOURCETYPE, T.SYSUNIQUEID, T.CALENDARRESOURCEID from "
                                 "JOBTASKRESOURCES R left join JOBTASKS T on T.ORDERNUMBER=R.ORDERNUMBER and "
                                 "T.TASKNAME=R.TASKNAME where R.SYSUNIQUEID=:SYSUNIQUEID"),
                  unit.transaction());
    row.setParam(QStringLiteral("SYSUNIQUEID"), ResourceRowId);
    row.execute();
    // Nothing has been written at this point, so leaving without a commit loses nothing.
    if (!row.next()) {
        row.close();
        return;
    }
    // All values are copied out before the query is closed, because the statements below still
    // need them.
    const qint64 resourceId = GetResourceSysUniqueID(row.value(0).toString(), row.value(1).toString());
    const QVariant taskId = row.value(2);
    const QVariant stored = row.value(3);
    row.close();
    db::execSql(core::companyDatabase(), QStringLiteral("delete from JOBTASKRESOURCES where SYSUNIQUEID=:SYSUNIQUEID"),
                {{QStringLiteral("SYSUNIQUEID"), ResourceRowId}}, unit.transaction());
    const QVariant remaining = common::RemoveSchedulerResourceID(resourceId, stored);
    // The task is updated only when it exists, the resource is known and the list really changed.
    // A booking whose resource was not in the list costs no write.
    if (!taskId.isNull() && resourceId != 0 && remaining != stored)
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update JOBTASKS set CALENDARRESOURCEID=:IDS where SYSUNIQUEID=:SYSUNIQUEID"),
                    {{QStringLiteral("IDS"), remaining}, {QStringLiteral("SYSUNIQUEID"), taskId}}, unit.transaction());
    unit.commit();
}

// Books a resource on a task, either by refreshing the booking already there or by adding one.
// Details are copied from the task into the booking row. False means that the task was not found
// or that no row was written.
bool AssignJobTaskResource(const QString &OrderNumber, const QString &TaskName, const QString &ResourceType,
                           const QString &ResourceName, qint64 HeaderSysUniqueId, bool CheckExisting,
                           bool UseGivenTimes, const QDateTime &Start, const QDateTime &Finish,
                           db::Transaction *Transaction)
{
    db::Database &database = core::companyDatabase();
    // Filled only when the caller brings no transaction. Transaction is then pointed at this unit,
    // so every statement below uses the same pointer, and the unit has to live to the end of the
    // function.
    std::optional<db::UnitOfWork> unit;
    if (!Transaction) {
        unit.emplace(core::companyWriteTransaction());
        Transaction = unit->transaction();
    }
    // Kept apart from the full parameter set because the search for an existing booking has just
    // these four parameters.
    const QVariantMap keys{{kOrderNumber, OrderNumber},
                           {kTaskName, TaskName},
                           {QStringLiteral("RESOURCETYPE"), ResourceType},
                           {QStringLiteral("RESOURCENAME"), ResourceName}};

    // The task is read where the booking is written, so that a task the
    // caller has just made in its transaction is found.
    db::Query task(&database,
                   // the task keeps no ORDERANDTASK of its own: the booking's
                   // is written as the job calendar shows it
                   QStringLiteral("select TASKSTATUS,TRACKINGCOLOUR,TASKCUSTOMER,ORDERNUMBER || ' - ' || TASKNAME,"
                                  "TASKINSTRUCTIONS,TASKSTART,TASKFINISH from JOBTASKS where ORDERNUMBER=:ORDERNUMBER "
                                  "and TASKNAME=:TASKNAME"),
                   Transaction);
    task.setParam(kOrderNumber, OrderNumber);
    task.setParam(kTaskName, TaskName);
    task.execute();
    if (!task.next()) {
        // No booking for a task that is not there.
        task.close();
        return false;
    }
    QVariantMap params = keys;
    params.insert(QStringLiteral("TASKSTATUS"), task.value(0));
    params.insert(QStringLiteral("TRACKINGCOLOUR"), task.value(1));
    params.insert(QStringLiteral("TASKCUSTOMER"), task.value(2));
    params.insert(QStringLiteral("ORDERANDTASK"), task.value(3));
    QString instructions = db::resolveBlob(task.value(4)).toString();
    const QVariant taskStart = task.value(5);
    const QVariant taskFinish = task.value(6);
    task.close();
    // A task with blank instructions borrows the order's notes, so the booking still tells the
    // resource what the job is about.
    if (instructions.trimmed().isEmpty())
        instructions = db::resolveBlob(db::selectValue(database,
                                                       QStringLiteral("select ORDERNOTES from JOBHEADER where "
                                                                      "ORDERNUMBER=:ORDERNUMBER"),
                                                       {{kOrderNumber, OrderNumber}}, Transaction))
                           .toString();
    params.insert(QStringLiteral("TASKINSTRUCTIONS"), instructions);
    params.insert(QStringLiteral("BOOKINGSTATUS"), QStringLiteral("Booked In"));
    // Start and finish switch together: either both given times are used or both of the task's,
    // which may be null.
    params.insert(QStringLiteral("RESOURCESTART"), UseGivenTimes ? QVariant(Start) : taskStart);
    params.insert(QStringLiteral("RESOURCEFINISH"), UseGivenTimes ? QVariant(Finish) : taskFinish);
    // An unknown resource gives null here and does not stop the booking.
    params.insert(QStringLiteral("CALENDARRESOURCEID"), resourceKey(ResourceName, ResourceType));
    // A header key of 0 means none was given. An update then leaves the stored key as it is, and
    // an insert leaves the column out.
    const bool withHeader = HeaderSysUniqueId != 0;
    if (withHeader)
        params.insert(QStringLiteral("HEADERSYSUNIQUEID"), HeaderSysUniqueId);

    // With CheckExisting false no search is made and the insert branch is taken even if the same
    // booking exists, so the caller must know that it is new. The search runs in the same
    // transaction and so finds a booking made earlier in it.
    const bool exists =
        CheckExisting && db::selectValue(database,
                                         QStringLiteral("select FIRST 1 SYSUNIQUEID from JOBTASKRESOURCES where "
                                                        "ORDERNUMBER=:ORDERNUMBER and TASKNAME=:TASKNAME and "
                                                        "RESOURCETYPE=:RESOURCETYPE and RESOURCENAME=:RESOURCENAME"),
                                         keys, Transaction)
                             .isValid();
    QString sql;
    // The update does not touch RESOURCESTATUS, so a resource that has moved on from "Assigned" is
    // not set back when its booking is refreshed. Only a new row starts with that status.
    if (exists) {
        sql = QStringLiteral("update JOBTASKRESOURCES set TASKSTATUS=:TASKSTATUS,TRACKINGCOLOUR=:TRACKINGCOLOUR,"
                             "TASKCUSTOMER=:TASKCUSTOMER,ORDERANDTASK=:ORDERANDTASK,TASKINSTRUCTIONS=:TASKINSTRUCTIONS,"
                             "BOOKINGSTATUS=:BOOKINGSTATUS,RESOURCESTART=:RESOURCESTART,RESOURCEFINISH=:RESOURCEFINISH,"
                             "CALENDARRESOURCEID=:CALENDARRESOURCEID");
        if (withHeader)
            sql += QStringLiteral(",HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID");
        sql += QStringLiteral(" where (ORDERNUMBER=:ORDERNUMBER and TASKNAME=:TASKNAME and RESOURCENAME=:RESOURCENAME "
                              "and RESOURCETYPE=:RESOURCETYPE)");
    } else {
        params.insert(QStringLiteral("RESOURCESTATUS"), QStringLiteral("Assigned"));
        // Both placeholders are filled or emptied on the same condition, which keeps the column
        // list and the value list equally long.
        sql = QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER,TASKNAME,RESOURCETYPE,RESOURCENAME,RESOURCESTATUS,"
                             "TASKSTATUS,TRACKINGCOLOUR,TASKCUSTOMER,ORDERANDTASK,TASKINSTRUCTIONS,BOOKINGSTATUS,"
                             "RESOURCESTART,RESOURCEFINISH,CALENDARRESOURCEID%1) values (:ORDERNUMBER,:TASKNAME,"
                             ":RESOURCETYPE,:RESOURCENAME,:RESOURCESTATUS,:TASKSTATUS,:TRACKINGCOLOUR,:TASKCUSTOMER,"
                             ":ORDERANDTASK,:TASKINSTRUCTIONS,:BOOKINGSTATUS,:RESOURCESTART,:RESOURCEFINISH,"
                             ":CALENDARRESOURCEID%2)")
                  .arg(withHeader ? QStringLiteral(",HEADERSYSUNIQUEID") : QString(),
                       withHeader ? QStringLiteral(",:HEADERSYSUNIQUEID") : QString());
    }
    const int written = db::execSql(database, sql, params, Transaction);
    // Only a unit opened here is committed; with the caller's transaction the booking becomes
    // lasting at the caller's commit.
    if (unit)
        unit->commit();
    return written > 0;
}

// Changes every booking of the task, since the condition does not name the former resource: with
// two bookings both end up on the new one and the result is 2. The calendar id is replaced
// together with the name and type, so that all three describe the same resource, and becomes null
// if that resource is unknown.
int ReassignJobTaskResources(const QString &OrderNumber, const QString &TaskName, const QString &ResourceType,
                             const QString &ResourceName, db::Transaction *Transaction)
{
    const QVariantMap params{{kOrderNumber, OrderNumber},
                             {kTaskName, TaskName},
                             {QStringLiteral("RESOURCETYPE"), ResourceType},
                             {QStringLiteral("RESOURCENAME"), ResourceName},
                             {QStringLiteral("CALENDARRESOURCEID"), resourceKey(ResourceName, ResourceType)}};
    return onTransaction(Transaction, [&](db::Transaction *t) {
        return db::execSql(core::companyDatabase(),
                           QStringLiteral("update JOBTASKRESOURCES set RESOURCETYPE=:RESOURCETYPE,"
                                          "RESOURCENAME=:RESOURCENAME,CALENDARRESOURCEID=:CALENDARRESOURCEID "
                                          "where ORDERNUMBER=:ORDERNUMBER and TASKNAME=:TASKNAME"),
                           params, t);
    });
}

// Counts bookings that take part in scheduling. The coalesce matters because a null compared with
// 1 is not true and would drop the row: flags of null, 0 and 1 give a count of 2. Pass the
// transaction to count bookings made in it but not yet committed.
int CountTaskAllocations(const QString &OrderNumber, const QString &TaskName, db::Transaction *Transaction)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select count(*) from JOBTASKRESOURCES where ORDERNUMBER=:ORDERNUMBER and "
                                          "TASKNAME=:TASKNAME and COALESCE(NOSCHEDULING,0)<>1"),
                           {{kOrderNumber, OrderNumber}, {kTaskName, TaskName}},
                           Transaction ? Transaction : core::companyReadTransaction())
        .toInt();
}

// Addresses one booking by its key, and false means that no row has that key. The copied task
// status in the same row is left alone.
bool SetAllocationResourceStatus(qint64 SysUniqueId, const QString &Status, db::Transaction *Transaction)
{
    return onTransaction(Transaction, [&](db::Transaction *t) {
               return db::execSql(core::companyDatabase(),
                                  QStringLiteral("update JOBTASKRESOURCES set RESOURCESTATUS=:RESOURCESTATUS where "
                                                 "SYSUNIQUEID=:SYSUNIQUEID"),
                                  {{QStringLiteral("RESOURCESTATUS"), Status},
                                   {QStringLiteral("SYSUNIQUEID"), SysUniqueId}},
                                  t);
           }) > 0;
}

} // namespace documents
