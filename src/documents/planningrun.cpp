#include "documents/planningrun.h"

#include "core/fieldlookups.h"
#include "core/frmworking.h"
#include "core/progress.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QThread>

#include <memory>
#include <mutex>

namespace documents {

namespace {

// A procedure keeps one progress row; the run it counts is in RUNID, so a
// row left by an earlier run is not taken for this one's.
const QString kProgressSql = QStringLiteral("select DONECOUNT, TOTALCOUNT from PLANNINGPROGRESS "
                                            "where PROCEDURENAME = :PROCEDURENAME and RUNID = :RUNID");

// How often the wait form reads the progress row; the events of the
// interface run far more often.
constexpr int kProgressPollMs = 250;
constexpr int kEventSliceMs = 20;

void runSteps(const PlanningRun &Run, db::Database &Database, db::Transaction &Transaction)
{
    if (Run.Prepare)
        Run.Prepare(Database, Transaction);
    if (!Run.Procedure.isEmpty())
        db::executeProcedure(Database, Run.Procedure, Run.Params, &Transaction);
}

// What the worker and the waiting thread share. The database is set only
// while the worker holds it attached, so that a cancel never reaches an
// attachment that is gone.
struct WorkerState {
    std::mutex lock;
    db::Database *database = nullptr;
    bool cancelRequested = false;
    std::atomic<bool> done{false};
    bool finished = false;
    QString error;

    void cancel()
    {
        std::lock_guard<std::mutex> guard(lock);
        cancelRequested = true;
        if (database)
            database->cancelOperation();
    }
    bool cancelled()
    {
        std::lock_guard<std::mutex> guard(lock);
        return cancelRequested;
    }
    void hold(db::Database *Database)
    {
        std::lock_guard<std::mutex> guard(lock);
        database = Database;
    }
};

QString errorText(const db::DbError &e)
{
    return db::composedMessage(e, db::errorEventKind(e));
}

void runOnWorker(const PlanningRun &Run, const db::Database &Like, WorkerState &State)
{
    try {
        db::Session session(Like);
        db::Database &database = session.database();
        State.hold(&database);
        // Let go of the attachment for a cancel before the session ends it.
        const std::unique_ptr<WorkerState, void (*)(WorkerState *)> release(&State,
                                                                           [](WorkerState *s) { s->hold(nullptr); });
        db::Transaction transaction(&database, db::TransactionParams::write());
        transaction.start();
        try {
            if (State.cancelled())
                throw db::Abort();
            runSteps(Run, database, transaction);
            // A cancel that came as the procedure ended still undoes it: the
            // user was told it would.
            if (State.cancelled())
                throw db::Abort();
            transaction.commit();
            State.finished = true;
        } catch (...) {
            try {
                if (transaction.inTransaction())
                    transaction.rollback();
            } catch (const std::exception &) {
                // The attachment goes with the session; the server rolls
                // back what it held.
            }
            throw;
        }
    } catch (const PlanningRunRefused &e) {
        State.error = e.message();
    } catch (const db::DbError &e) {
        State.error = e.isCancelled() || State.cancelled() ? kPlanningRunCancelled : errorText(e);
    } catch (const db::Abort &) {
        State.error = kPlanningRunCancelled;
    } catch (const std::exception &e) {
        State.error = QString::fromStdString(e.what());
    }
    State.done = true;
}

bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// The bar of the wait form at Done of Total (scaled to the bar's range).
void showProgressOnForm(const PlanningRun &Run, const PlanningProgress &Progress)
{
    core::TfrmWorking *form = core::WorkingForm();
    if (!form || Progress.total <= 0)
        return;
    constexpr qint64 kBar = 10000;
    form->pb->setRange(0, int(kBar));
    form->pb->setValue(int(qBound<qint64>(0, Progress.done * kBar / Progress.total, kBar)));
    core::SetProgressCaption(Run.Caption + QLatin1Char(' ') + PlanningProgressText(Progress));
}

bool runAttended(const PlanningRun &Run, QString *Error)
{
    db::Database &like = core::companyDatabase();
    auto state = std::make_shared<WorkerState>();
    core::ShowProgress(Run.Caption, 0, true);
    QThread *worker = QThread::create([Run, &like, state] { runOnWorker(Run, like, *state); });
    worker->start();
    QElapsedTimer sincePoll;
    sincePoll.start();
    bool cancelSent = false;
    while (!state->done) {
        QThread::msleep(kEventSliceMs);
        // Lets the interface run; Escape on the form is seen here.
        const bool carryOn = core::UpdateProgress(core::WorkingForm() ? core::WorkingForm()->pb->value() : 0);
        if (!carryOn && !cancelSent) {
            cancelSent = true;
            state->cancel();
        }
        if (!cancelSent && Run.ProgressKey.isValid() && sincePoll.elapsed() >= kProgressPollMs && !state->done) {
            sincePoll.restart();
            try {
                showProgressOnForm(Run, ReadPlanningProgress(Run.Procedure, Run.ProgressKey));
            } catch (const std::exception &) {
                // A progress read that fails leaves the bar where it was;
                // the run itself decides the outcome.
            }
        }
    }
    worker->wait();
    delete worker;
    core::HideProgress();
    if (Error)
        *Error = state->finished ? QString() : state->error;
    return state->finished;
}

} // namespace

bool RunPlanningProcedure(const PlanningRun &Run, QString *Error)
{
    if (!Run.Unattended && haveWidgets())
        return runAttended(Run, Error);
    // Nobody to wait or to press Escape: the calling thread's company
    // attachment does it, and a failure goes to the caller as it is.
    db::runInOwnTransaction(core::companyDatabase(),
                            [&](db::Transaction &t) { runSteps(Run, *t.database(), t); });
    if (Error)
        Error->clear();
    return true;
}

PlanningProgress ReadPlanningProgress(const QString &Procedure, const QVariant &ProgressKey)
{
    PlanningProgress progress;
    db::Query q(&core::companyDatabase(), kProgressSql, core::companyReadTransaction());
    q.setParam(QStringLiteral("PROCEDURENAME"), Procedure.toUpper());
    q.setParam(QStringLiteral("RUNID"), ProgressKey);
    q.execute();
    if (q.next()) {
        progress.done = q.value(0).toLongLong();
        progress.total = q.value(1).toLongLong();
        q.close();
    }
    return progress;
}

QString PlanningProgressText(const PlanningProgress &Progress)
{
    return QStringLiteral("%1 of %2").arg(Progress.done).arg(Progress.total);
}

} // namespace documents
