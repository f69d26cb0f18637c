#include "service/assignmentroutines.h"

#include "core/fieldlookups.h"
#include "core/progress.h"
#include "documents/workingtime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/scheduler.h"

#include <QScopeGuard>

namespace service {

namespace {

void runCommitted(const QString &procedure, const QVariantList &inputs)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database,
                            [&](db::Transaction &t) { db::executeProcedure(database, procedure, inputs, &t); });
}

} // namespace

QString GetFilterCondition(const QString &ConditionType, const QString &Value, int DaysBack)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    const QVariant condition = db::selectValue(
        database,
        QStringLiteral("select FILTERCONDITION from RETURN_FILTERCONDITION(:PASSEDCONDITIONTYPE, "
                       ":PASSEDCONDITIONVALUE, :PASSEDDAYSBACK)"),
        {{QStringLiteral("PASSEDCONDITIONTYPE"), ConditionType},
         {QStringLiteral("PASSEDCONDITIONVALUE"), Value},
         {QStringLiteral("PASSEDDAYSBACK"), DaysBack}},
        &read);
    read.commit();
    return condition.toString();
}

void GenerateAssignmentWarnings(const QString &Profile, int DaysForward)
{
    core::ShowWaitMessage(QStringLiteral("Checking for Warnings"));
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

void ApplyWorkTimesToScheduler(ui::TScheduler *Scheduler)
{
    if (!Scheduler)
        return;
    const documents::SchedulerWorkTimes times = documents::ApplyWorkTimesToScheduler();
    Scheduler->setWorkDays(times.WorkDays);
    Scheduler->setWorkTime(times.WorkStart, times.WorkFinish);
}

bool GetAssignmentTimes(qint64 AssignmentId, QDateTime &Start, QDateTime &End)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query q(&database, QStringLiteral("select STARTTIME, ENDTIME from GET_ASSIGNMENTTIMES(:ASSIGNMENTID)"), &read);
    q.setParam(QStringLiteral("ASSIGNMENTID"), AssignmentId);
    q.execute();
    Start = End = QDateTime();
    if (q.next()) {
        Start = q.value(0).toDateTime();
        End = q.value(1).toDateTime();
    }
    read.commit();
    return Start.isValid() || End.isValid();
}

} // namespace service
