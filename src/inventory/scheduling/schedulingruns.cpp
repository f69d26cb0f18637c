#include "inventory/scheduling/schedulingruns.h"
#include "core/fieldlookups.h"
#include "documents/planningrun.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace inventory {

namespace {

// Every run that replaces part of the schedule takes this row first, in
// its own transaction and without waiting: a colleague's uncommitted run
// holds it, and the second workstation is refused instead of writing into
// the tables the first one is rebuilding. The row is not any procedure's
// progress, so the procedures' own progress writes never wait on it.
const QString kTakeScheduleLock = QStringLiteral(
    "update or insert into PLANNINGPROGRESS (PROCEDURENAME, RUNID, DONECOUNT, TOTALCOUNT) "
    "values ('CONSTRAINT_SCHEDULE', null, null, null) matching (PROCEDURENAME)");

// The procedures count their orders under the definition in use.
const QString kDefinitionInUse =
    QStringLiteral("select first 1 SYSUNIQUEID from SCHEDULEDEFINITION order by SYSDATECREATED, SYSUNIQUEID");

void TakeScheduleLock(db::Database &Database, db::Transaction &Transaction)
{
    try {
        db::execSql(Database, kTakeScheduleLock, {}, &Transaction);
    } catch (const db::DbError &e) {
        if (e.isConflict())
            throw documents::PlanningRunRefused(kScheduleBusy);
        throw;
    }
}

bool RunScheduleProcedure(const QString &Procedure, const QVariantList &Params, const QString &Caption,
                          bool CountsOrders, QString *Error)
{
    documents::PlanningRun run;
    run.Procedure = Procedure;
    run.Params = Params;
    run.Caption = Caption;
    if (CountsOrders) {
        const QVariant id = db::selectValue(core::companyDatabase(), kDefinitionInUse);
        run.ProgressKey = id.isValid() && !id.isNull() ? id : QVariant(qint64(0));
    }
    run.Prepare = [](db::Database &Database, db::Transaction &Transaction) { TakeScheduleLock(Database, Transaction); };
    return documents::RunPlanningProcedure(run, Error);
}

} // namespace

bool InitialiseConstraintSchedule(bool Reschedule, QString *Error)
{
    return RunScheduleProcedure(QStringLiteral("INITIALISE_SCHEDULE"), {Reschedule ? 1 : 0}, kInitialisingSchedule,
                                true, Error);
}

bool GenerateConstraintSchedule(bool Reschedule, QString *Error)
{
    return RunScheduleProcedure(QStringLiteral("GENERATE_SCHEDULE"), {Reschedule ? 1 : 0}, kInitialisingSchedule,
                                true, Error);
}

bool CreateFirmSchedule(QString *Error)
{
    return RunScheduleProcedure(QStringLiteral("CREATE_FIRMSCHEDULE"), {}, kSavingFirmSchedule, false, Error);
}

bool OpenFirmSchedule(QString *Error)
{
    return RunScheduleProcedure(QStringLiteral("OPEN_FIRMSCHEDULE"), {}, kInitialisingSchedule, false, Error);
}

bool CopyScheduleResourceLine(qint64 SysUniqueId, QString *Error)
{
    try {
        db::runInOwnTransaction(core::companyDatabase(), [SysUniqueId](db::Transaction &t) {
            db::executeProcedure(core::companyDatabase(), QStringLiteral("COPY_SCHEDULERESOURCELINE"), {SysUniqueId},
                                 &t);
        });
    } catch (const db::DbError &e) {
        if (Error)
            *Error = db::composedMessage(e, db::errorEventKind(e));
        return false;
    }
    return true;
}

} // namespace inventory
