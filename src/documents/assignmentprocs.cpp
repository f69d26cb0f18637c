/*
 * Wraps the scheduling procedures and check list queries of the company database in plain
 * functions, so that callers handle no transactions. Reads open a short read transaction and
 * commit it before returning; writes go through db::runInOwnTransaction, one per call, so two
 * calls in a row are two separate units of work. Nothing is kept between calls and no error is
 * caught here. The sequence functions share one rule: the highest stored number, or that number
 * plus 10 for a new row.
 */
#include "documents/assignmentprocs.h"

#include "core/fieldlookups.h"
#include "core/progress.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QScopeGuard>

namespace documents {

namespace {

// Runs a stored procedure whose outputs nobody needs. The inputs carry no names, so a caller's
// list must keep the procedure's own parameter order.
void runCommitted(const QString &procedure, const QVariantList &inputs)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database,
                            [&](db::Transaction &t) { db::executeProcedure(database, procedure, inputs, &t); });
}

// Reads in a transaction of its own, apart from the shared read transaction. When no row is found
// the value is invalid, which the callers' toInt and toString turn into 0 or blank text.
QVariant readValue(const QString &Sql, const QVariantMap &Params)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    const QVariant value = db::selectValue(database, Sql, Params, &read);
    read.commit();
    return value;
}

// The maximum of a sequence (0 for none), plus 10 with Step.
int nextSequence(const QString &Sql, const QVariantMap &Params, bool Step)
{
    // max() over no rows is null, which toInt makes 0: with 30 stored as the highest a new row
    // gets 40, in an empty list 10. Nothing is reserved, so a row must be stored before the next
    // number is asked for.
    const int highest = readValue(Sql, Params).toInt();
    return Step ? highest + 10 : highest;
}

// The parameter the check list queries have in common; callers that also filter by group add
// GROUPNAME to the returned map.
QVariantMap checkList(const QString &CheckName)
{
    return {{QStringLiteral("CHECKNAME"), CheckName}};
}

} // namespace

QString GetFilterCondition(const QString &ConditionType, const QString &Value, int DaysBack)
{
    // The database builds the condition text. The three arguments are bound as parameters and do
    // not become part of this statement; a null answer comes back as blank text.
    return readValue(QStringLiteral("select FILTERCONDITION from RETURN_FILTERCONDITION(:PASSEDCONDITIONTYPE, "
                                    ":PASSEDCONDITIONVALUE, :PASSEDDAYSBACK)"),
                     {{QStringLiteral("PASSEDCONDITIONTYPE"), ConditionType},
                      {QStringLiteral("PASSEDCONDITIONVALUE"), Value},
                      {QStringLiteral("PASSEDDAYSBACK"), DaysBack}})
        .toString();
}

void GenerateAssignmentWarnings(const QString &Profile, int DaysForward)
{
    core::ShowWaitMessage(QStringLiteral("Checking for Warnings"));
    // The guard takes the wait message away on either way out, also when the procedure throws.
    const auto hide = qScopeGuard([] { core::HideProgress(); });
    runCommitted(QStringLiteral("GENERATE_ASSIGNMENTWARNINGS"), {Profile, DaysForward});
}

void GenerateAssignmentShortages(const QString &Profile, int DaysForward, const QDateTime &TimeToStart)
{
    runCommitted(QStringLiteral("GENERATE_ASSIGNMENTSHORTAGES"), {Profile, DaysForward, TimeToStart});
}

void UpdateTransitionTimes(const QString &Profile, int DaysForward)
{
    runCommitted(QStringLiteral("UPDATE_TRANSITIONTIMES"), {Profile, DaysForward});
}

void UpdateAssignmentOrders(const QString &Profile, int DaysForward)
{
    runCommitted(QStringLiteral("UPDATE_ASSIGNMENTORDERS"), {Profile, DaysForward});
}

bool GetAssignmentTimes(qint64 AssignmentId, QDateTime &Start, QDateTime &End)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database, QStringLiteral("select STARTTIME, ENDTIME from GET_ASSIGNMENTTIMES(:ASSIGNMENTID)"), &read);
    q.setParam(QStringLiteral("ASSIGNMENTID"), AssignmentId);
    q.execute();
    // Both outputs are cleared first, so that the caller's old times do not survive when the
    // procedure returns no row.
    Start = End = QDateTime();
    if (q.next()) {
        Start = q.value(0).toDateTime();
        End = q.value(1).toDateTime();
    }
    read.commit();
    // One valid end is enough for true, so a caller that needs both must test each. A null column
    // arrives as an invalid QDateTime.
    return Start.isValid() || End.isValid();
}

qint64 CreateAssignment(const QString &AssignmentType, const QString &Keys, const QDateTime &StartTime,
                        qint64 ResourceKey, bool Multiple, const QString &Profile)
{
    db::Database &database = core::companyDatabase();
    qint64 id = 0;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Although a select, this call creates the assignments, so it belongs in the unit of work
        // and not in a read transaction. PASSDEDRESOURCEID has to be spelt alike in the statement
        // and the map, or the resource key finds no parameter. A blank Profile is sent as null,
        // not as blank text.
        id = db::selectValue(database,
                             QStringLiteral("select ASSIGNMENTID from CREATE_ASSIGNMENTS(:PASSEDASSIGNMENTTYPE, "
                                            ":PASSEDSYSID, :PASSEDSTARTTIME, :PASSDEDRESOURCEID, :MULTIPLEASSIGNMENTS, "
                                            ":PASSEDPROFILE)"),
                             {{QStringLiteral("PASSEDASSIGNMENTTYPE"), AssignmentType},
                              {QStringLiteral("PASSEDSYSID"), Keys},
                              {QStringLiteral("PASSEDSTARTTIME"), StartTime},
                              {QStringLiteral("PASSDEDRESOURCEID"), ResourceKey},
                              {QStringLiteral("MULTIPLEASSIGNMENTS"), Multiple ? 1 : 0},
                              {QStringLiteral("PASSEDPROFILE"), Profile.isEmpty() ? QVariant() : QVariant(Profile)}},
                             &t)
                 .toLongLong();
    });
    return id;
}

void GetAssignmentConditions(const QString &Profile, bool IncludeAssigned, QString &Jobs, QString &Assemblies,
                             QString &Deliveries, QString &Sales, QString &Tickets)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database,
                QStringLiteral("select JOBSCONDITION, ASSEMBLIESCONDITION, DELIVERIESCONDITION, SALESCONDITION, "
                               "TICKETSCONDITION from RETURN_ASSIGNMENTCONDITIONS(:PASSEDPROFILE, :INCLUDEASSIGNED)"),
                &read);
    q.setParam(QStringLiteral("PASSEDPROFILE"), Profile);
    q.setParam(QStringLiteral("INCLUDEASSIGNED"), IncludeAssigned ? 1 : 0);
    q.execute();
    // Without a row all five outputs are blanked, so that no condition of an earlier profile stays
    // in the caller's variables.
    const bool found = q.next();
    Jobs = found ? q.value(0).toString() : QString();
    Assemblies = found ? q.value(1).toString() : QString();
    Deliveries = found ? q.value(2).toString() : QString();
    Sales = found ? q.value(3).toString() : QString();
    Tickets = found ? q.value(4).toString() : QString();
    q.close();
    read.commit();
}

bool IsResourceTimeBlocked(qint64 AssignmentResourceId, qint64 ResourceId, const QDateTime &OldStart,
                           const QDateTime &OldFinish, const QDateTime &NewStart)
{
    // Only asks; the bar is not moved here. Exactly 1 means blocked, so a missing row or a null,
    // both 0 after toInt, counts as free.
    return readValue(QStringLiteral("select BLOCKED from CHECK_FORBLOCKEDTIME(:ASSIGNRESID, :PASSRESOURCEID, "
                                    ":OLDSTARTTIME, :OLDFINISHTIME, :NEWSTARTTIME)"),
                     {{QStringLiteral("ASSIGNRESID"), AssignmentResourceId},
                      {QStringLiteral("PASSRESOURCEID"), ResourceId},
                      {QStringLiteral("OLDSTARTTIME"), OldStart},
                      {QStringLiteral("OLDFINISHTIME"), OldFinish},
                      {QStringLiteral("NEWSTARTTIME"), NewStart}})
               .toInt()
           == 1;
}

void LoadAssignmentSlots(qint64 AssignmentId, const QString &ResourceType, const QString &Resource)
{
    runCommitted(QStringLiteral("LOAD_SLOTS"), {AssignmentId, ResourceType, Resource});
}

void UndoAssignmentSlots(qint64 AssignmentId, const QString &ResourceType, const QString &Resource,
                         QString &Message)
{
    db::Database &database = core::companyDatabase();
    QVariantMap outputs;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        outputs = db::executeProcedure(database, QStringLiteral("LOAD_SLOTSUNDO"),
                                       {AssignmentId, ResourceType, Resource}, &t);
    });
    // Read once the unit of work has ended. A missing or null UNDOMESSAGE becomes blank text,
    // which tells the caller that the undo was done.
    Message = outputs.value(QStringLiteral("UNDOMESSAGE")).toString();
}

void CreateServiceAsset(const QString &CompanyAsset, const QString &ServicePlan, QString &Message)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The select itself makes the asset. The answer is trimmed because callers take a blank
        // Message as success, and one of nothing but spaces must count as blank.
        Message = db::selectValue(database,
                                  QStringLiteral("select RETURNEDMESSAGE from CREATE_SERVICEASSET(:PASSEDCOMPANYASSET, "
                                                 ":PASSEDSERVICEPLAN)"),
                                  {{QStringLiteral("PASSEDCOMPANYASSET"), CompanyAsset},
                                   {QStringLiteral("PASSEDSERVICEPLAN"), ServicePlan}},
                                  &t)
                      .toString()
                      .trimmed();
    });
}

void CreateTemplateJobGrouped(const QString &SingleOrGroup, qint64 Id)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The values are bound by name here, unlike in runCommitted, so their order in the map
        // does not matter.
        db::execSql(database,
                    QStringLiteral("execute procedure CREATE_TEMPLATEJOBGROUPED(:PASSEDID, :PASSEDSINGLEORGROUP)"),
                    {{QStringLiteral("PASSEDID"), Id}, {QStringLiteral("PASSEDSINGLEORGROUP"), SingleOrGroup}}, &t);
    });
}

int GetCheckListGroupMaxSeq(const QString &CheckName, bool Step)
{
    // Groups are numbered within their check list, so groups of two lists can hold the same
    // number.
    return nextSequence(QStringLiteral("Select max(GROUPSEQ) as MAXSEQ from CHECKLISTGROUPS where CHECKNAME=:CHECKNAME"),
                        checkList(CheckName), Step);
}

int GetCheckListItemMaxSeq(const QString &CheckName, const QString &GroupName, bool Step)
{
    // Questions of no group are one group, whether their group was stored
    // blank or null: otherwise every ungrouped question would take 10.
    QVariantMap params = checkList(CheckName);
    // In SQL a comparison with null is not true, so a null name has to become a non-null one
    // before it is bound. With ungrouped items at 10 and 20, a null GroupName and Step give 30.
    params.insert(QStringLiteral("GROUPNAME"), GroupName.isNull() ? QStringLiteral("") : GroupName);
    return nextSequence(
        QStringLiteral(
            "Select max(CHECKITEMSEQ) as MAXSEQ from CHECKLISTITEMS where CHECKNAME=:CHECKNAME "
            "and coalesce(GROUPNAME, '')=:GROUPNAME"),
        params, Step);
}

int GetCheckListConditionMaxSeq(const QString &CheckName, bool Step)
{
    // Conditions are counted over the whole check list, whatever groups it has.
    return nextSequence(
        QStringLiteral("Select max(CONDITIONSEQUENCE) as MAXSEQ from CHECKLISTCONDITIONS where CHECKNAME=:CHECKNAME"),
        checkList(CheckName), Step);
}

int GetCheckListImageMaxSeq(const QString &CheckName, bool Step)
{
    // The images count in CHECKITEMLISTSEQ, a column apart from the items' CHECKITEMSEQ, so adding
    // an item does not move the images' next number.
    return nextSequence(
        QStringLiteral("Select max(CHECKITEMLISTSEQ) as MAXSEQ from CHECKLISTIMAGES where CHECKNAME=:CHECKNAME"),
        checkList(CheckName), Step);
}

int GetServiceSheetSubjectMaxSeq(const QString &StyleName, bool Step)
{
    // Style templates are keyed by STYLENAME, so the checkList parameters do not fit here.
    return nextSequence(
        QStringLiteral("Select max(SUBJECTSEQ) as MAXSEQ from SERVICESHEETTEMPLATES where STYLENAME=:STYLENAME"),
        {{QStringLiteral("STYLENAME"), StyleName}}, Step);
}

int GetCheckListGroupSeq(const QString &CheckName, const QString &GroupName)
{
    QVariantMap params = checkList(CheckName);
    params.insert(QStringLiteral("GROUPNAME"), GroupName);
    // A group stored with a null or 0 sequence gives 0 as well, so 0 alone does not prove that the
    // group is missing.
    return readValue(
               QStringLiteral("Select GROUPSEQ from CHECKLISTGROUPS where CHECKNAME=:CHECKNAME and GROUPNAME=:GROUPNAME"),
               params)
        .toInt();
}

void GetLastCheckListGroupName(const QString &CheckName, QString &GroupName)
{
    // The highest SYSUNIQUEID stands for the item added last, whatever its place by CHECKITEMSEQ.
    const QVariant group = readValue(
        QStringLiteral("Select first 1 GROUPNAME from CHECKLISTITEMS where CHECKNAME=:CHECKNAME order by SYSUNIQUEID desc"),
        checkList(CheckName));
    // A last item whose group is null leaves GroupName alone too. The caller should set its
    // default before the call.
    if (group.isValid() && !group.isNull())
        GroupName = group.toString();
}

} // namespace documents
