#pragma once
// The assignment board's own writes: blocked times and copies of an
// assignment, each in a transaction of its own, committed. The board's
// procedures are the shared document routines, named here as the board
// calls them.

#include "documents/assignmentprocs.h"

#include <QDateTime>
#include <QString>

namespace service {

using documents::CreateAssignment;
using documents::GenerateAssignmentShortages;
using documents::GenerateAssignmentWarnings;
using documents::GetAssignmentConditions;
using documents::GetAssignmentTimes;
using documents::GetFilterCondition;
using documents::IsResourceTimeBlocked;
using documents::LoadAssignmentSlots;
using documents::UndoAssignmentSlots;
using documents::UpdateAssignmentOrders;
using documents::UpdateTransitionTimes;

// A blocked time of the resource with that RESOURCEMASTER key from Start
// to End, with its bar on the board; nothing for an unknown resource.
void InsertBlockedTime(const QString &Description, qint64 ResourceId, const QDateTime &Start, const QDateTime &End);

// A copy of the assignment (header, bookings, bars) with the same times.
void CopyAssignment(qint64 AssignmentId);

} // namespace service
