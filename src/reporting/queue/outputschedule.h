#pragma once
// The output schedules (OUTPUTSCHEDULE) as the queue workstation works
// them: fixed times on chosen weekdays, a fixed date, or every so many
// minutes; each due schedule becomes one output-queue request, or for
// "Auto Email" a run of GENERATE_AUTOEMAILS.

#include <QDateTime>
#include <QString>

#include <functional>

namespace db {
class Transaction;
}

namespace reporting {

// The time the schedules go by: the workstation's clock unless a clock was
// set (an empty one puts the workstation's back).
QDateTime ScheduleNow();
void SetScheduleClock(std::function<QDateTime()> Clock);

// Queues every "Fixed" schedule due today (its time of day reached on a
// ticked weekday) and every "Fixed Date" schedule of today (its time
// reached), each at most once a day. A schedule is marked run and queued in
// one transaction, and only by the instance whose mark changed it, so two
// queue workstations on one database queue it once. A schedule another
// instance holds at that moment is left to it; any other error ends the
// call with LASTRUNDATE unchanged.
bool RunDueFixedSchedules();

// Every report-timer tick: one timer per "Interval" schedule ticked for
// today, its interval in minutes, running exactly while the schedule is
// active; timers of schedules gone, changed or not ticked today stop.
bool RefreshIntervalScheduleTimers();

// Queues (or, for "Auto Email", runs) the active schedule of that key;
// nothing for a key of no active schedule. With a transaction the queue
// row is written in it (the caller commits); otherwise in its own.
bool QueueScheduledOutput(const QString &ScheduleId, db::Transaction *InTransaction = nullptr);

// Whether a stored password is in the protected form (it deciphers, or it
// has the cipher's form); an older release left some in the clear.
bool IsProtectedPassword(const QString &Stored);

// The port a new schedule takes from the queue settings: the stored port,
// else the secure or the plain default.
inline int DefaultPortOr(int StoredPort, bool UseSSL, int SecurePort, int PlainPort)
{
    return StoredPort != 0 ? StoredPort : UseSSL ? SecurePort : PlainPort;
}

} // namespace reporting
