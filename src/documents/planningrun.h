#pragma once
// Planning runs: a long database procedure (replenishment, order
// availability, scheduling) that nets thousands of items. Interactively it
// runs on a worker thread with an attachment of its own, while the wait
// form shows "n of m" from the procedure's PLANNINGPROGRESS row and stays
// responsive; Escape cancels the statement on the worker's attachment, and
// everything the run wrote is rolled back. The run's own preparations (a
// lock, clearing the previous results, the run row) go into the same
// transaction, so that a run is whole or not there at all.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <stdexcept>

namespace db {
class Database;
class Transaction;
}

namespace documents {

// Thrown by a run's preparation to stop it with a message of its own (a
// colleague's run holds the lock): nothing is written, and the text is
// what the user is told.
class PlanningRunRefused : public std::runtime_error {
public:
    explicit PlanningRunRefused(const QString &Message)
        : std::runtime_error(Message.toStdString()), m_message(Message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// What a run leaves behind when the user cancelled it.
inline const QString kPlanningRunCancelled = QStringLiteral("The run was cancelled: nothing of it was kept");

struct PlanningRun {
    // A procedure of the catalogue, run with Params bound in order.
    QString Procedure;
    QVariantList Params;
    // RUNID of the procedure's PLANNINGPROGRESS row (keyed by its
    // PROCEDURENAME) for this run; without one the form shows the caption
    // alone.
    QVariant ProgressKey;
    QString Caption = QStringLiteral("Generating Data...");
    // Runs first, in the run's transaction on the run's attachment (both
    // given): a throw stops the run with nothing written. May be empty.
    std::function<void(db::Database &, db::Transaction &)> Prepare;
    // A run without a user (a script, the queue): on the calling thread's
    // company attachment, no form, and a failure raises to the caller.
    bool Unattended = false;
};

// Runs it and commits. True when it finished. Interactively false when it
// failed, was refused or was cancelled (all rolled back), Error saying
// why; unattended a failure raises instead.
bool RunPlanningProcedure(const PlanningRun &Run, QString *Error = nullptr);

// Progress of a procedure's run as its PLANNINGPROGRESS row holds it
// (done, total); both 0 while there is no row for that run. Read
// committed, on the company database.
struct PlanningProgress {
    qint64 done = 0;
    qint64 total = 0;
};
PlanningProgress ReadPlanningProgress(const QString &Procedure, const QVariant &ProgressKey);
// "n of m", as the wait form shows it.
QString PlanningProgressText(const PlanningProgress &Progress);

} // namespace documents
