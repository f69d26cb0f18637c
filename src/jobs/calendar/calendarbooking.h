#pragma once
// The job calendar's bookings and allocation commands without a widget:
// what a drop of a job on a resource writes, and what the event menu's
// commands do to JOBTASKRESOURCES. The calendar screen calls these and
// reloads; nothing here shows a screen or a message.

#include <QDateTime>
#include <QString>

#include <functional>

namespace jobs::calendar {

inline const QString kBookingWaitPrefix = QStringLiteral("Booking In Job: ");
inline const QString kUseExistingAllocationsQuestion =
    QStringLiteral("There are pre-existing allocations for this Job, Do you wish to use them");

// The question asked when a dropped job already has allocations: true for
// "Yes" (use them as they are, each on its own resource).
using AskUseExisting = std::function<bool(const QString &Question)>;

struct BookingResult {
    bool Booked = false;
    QString Error;           // the failure's text; the job then is as it was
    qint64 TotalMinutes = 0; // the tasks' total as scheduled
    QString DurationScale;   // "Minutes" or "Hours", as written on the job
    double EstimatedDuration = 0;
    bool Asked = false;      // the question was put
};

// The wait text shown while the job is booked.
QString BookingWaitMessage(const QString &OrderNumber);

// Books the job on the dropped resource from Start, as one unit of work:
// the tasks laid out from Start, each schedulable task's allocations made
// or moved, and the header "Booked In" with ORDERSTART the drop time and
// the tasks' total as its duration. A job with two or more allocations
// asks Ask first (no Ask counts as "No"). Any failure rolls everything
// back and comes back in Error.
BookingResult BookJobOnResources(const QString &OrderNumber, const QString &ResourceName, qint64 ResourceId,
                                 const QDateTime &Start, const AskUseExisting &Ask = {});

// A dragged or resized allocation stored: its times and, when it changed,
// its resource (name and type follow the RESOURCEMASTER row). An actual
// record, a row without an order number or an unknown row is refused and
// nothing written (false). ResourceChanged tells the caller to re-read the
// job tasks screen's resources.
bool MoveAllocation(qint64 SysUniqueId, const QDateTime &Start, const QDateTime &Finish, qint64 CalendarResourceId,
                    bool *ResourceChanged = nullptr);

// "Copy Allocation" / "New Allocation from Copy".
struct AllocationCopy {
    QString OrderNumber;
    QString TaskName;
    bool isEmpty() const { return OrderNumber.isEmpty() || TaskName.isEmpty(); }
};
// The allocation's order and task into Buffer; false (Buffer unchanged)
// for an unknown row.
bool CopyAllocation(qint64 SysUniqueId, AllocationCopy &Buffer);
// A new allocation of the buffered task on the resource with the given
// times; the buffer is emptied. False, nothing written, for an empty
// buffer or a task that is gone.
bool NewAllocationFromCopy(AllocationCopy &Buffer, const QString &ResourceType, const QString &ResourceName,
                           const QDateTime &Start, const QDateTime &Finish);

// "Set Resource Status": one of "Assigned", "Notified", "Accepted",
// "Declined", "Finished"; false for another text or an unknown row.
bool SetResourceStatus(qint64 SysUniqueId, const QString &Status);
// The stored word of a "Set Task Status" caption: "In Progress" gives
// "InProgress", "On Hold" "OnHold"; "Closed" and "Open" as they are; empty
// for anything else.
QString TaskStatusWord(const QString &Caption);
// "Set Task Status" on the allocation's task; false for an unknown
// caption.
bool SetTaskStatus(const QString &OrderNumber, const QString &TaskName, const QString &Caption);
// "Delete Allocation" after the caller's confirmation; the task's
// calendar entry loses the resource. False for an actual record.
bool DeleteAllocation(qint64 SysUniqueId);

} // namespace jobs::calendar
