#pragma once
// The assignment board's routines over the database's scheduling
// procedures: the filter conditions, the schedule checks, the write-back
// of times and the board's work times. Each write runs in a transaction of
// its own, committed; errors propagate to the caller's handler.

#include <QDateTime>
#include <QString>

namespace ui {
class TScheduler;
}

namespace service {

// The condition ("ASSIGNMENTID in (...)") that keeps the bars whose
// bookings match a filter of ConditionType ("Customer", "Job Order",
// "Sales Order", "Assembly Order") with Value, among bookings finishing on
// or after today less DaysBack. The database writes Value as a quoted
// literal, so any text is safe to pass. Blank for another type.
QString GetFilterCondition(const QString &ConditionType, const QString &Value, int DaysBack);

// The overdue, out-of-sequence and double-booking checks of a profile up
// to DaysForward days ahead, behind the wait text "Checking for Warnings".
void GenerateAssignmentWarnings(const QString &Profile, int DaysForward);
// The material shortages of a profile's job and assembly bookings that
// start at or after TimeToStart.
void GenerateAssignmentShortages(const QString &Profile, int DaysForward, const QDateTime &TimeToStart);
// Moves bars later that start closer to the bar before than the
// assignment rules' transition minutes.
void UpdateTransitionTimes(const QString &Profile, int DaysForward);
// Writes the bookings' times back to their tasks, steps and deliveries.
void UpdateAssignmentOrders(const QString &Profile, int DaysForward);

// The company's work days and work hours on the scheduler.
void ApplyWorkTimesToScheduler(ui::TScheduler *Scheduler);

// The span of an assignment (its bars' earliest start and latest finish,
// the header's times without bars); false when it has neither.
bool GetAssignmentTimes(qint64 AssignmentId, QDateTime &Start, QDateTime &End);

} // namespace service
