#pragma once
// The assignment board's, the service screens' and the check lists'
// procedures and sequence numbers: the board's filter conditions, schedule
// checks and write-back of times over the database's scheduling
// procedures, and the next sequence numbers of check lists and style
// templates. Each write runs in a transaction of its own, committed;
// errors propagate to the caller's handler.

#include "reporting/servicesheets.h"

#include <QDateTime>
#include <QString>

namespace documents {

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

// The span of an assignment (its bars' earliest start and latest finish,
// the header's times without bars); false when it has neither.
bool GetAssignmentTimes(qint64 AssignmentId, QDateTime &Start, QDateTime &End);

// --- creating and changing assignments; each write in a transaction of
// its own, committed.

// Assignments for the work of AssignmentType ("Job", "Assembly",
// "Delivery", "Sales", "Ticket Action") whose keys (SYSUNIQUEID of the
// unassigned list's rows) Keys joins by ",", starting at StartTime on the
// resource ResourceKey (-1: the first resource of Profile free over the
// work's span, every schedulable resource without a profile); with
// Multiple one assignment per key, otherwise one for all. The last
// ASSIGNMENTID made, 0 when none was.
qint64 CreateAssignment(const QString &AssignmentType, const QString &Keys, const QDateTime &StartTime,
                        qint64 ResourceKey, bool Multiple, const QString &Profile = QString());

// The filters of the unassigned lists of a profile (blank: none); with
// IncludeAssigned work already booked stays listed.
void GetAssignmentConditions(const QString &Profile, bool IncludeAssigned, QString &Jobs, QString &Assemblies,
                             QString &Deliveries, QString &Sales, QString &Tickets);

// True when the bar AssignmentResourceId moved to NewStart on ResourceId,
// keeping its length, would overlap a blocked time of that resource other
// than itself.
bool IsResourceTimeBlocked(qint64 AssignmentResourceId, qint64 ResourceId, const QDateTime &OldStart,
                           const QDateTime &OldFinish, const QDateTime &NewStart);

// The resource's later bars placed one after another from this
// assignment's finish; UndoAssignmentSlots puts them back and gives the
// message to show ("There is nothing to undo"), blank when it did.
void LoadAssignmentSlots(qint64 AssignmentId, const QString &ResourceType, const QString &Resource);
void UndoAssignmentSlots(qint64 AssignmentId, const QString &ResourceType, const QString &Resource,
                         QString &Message);

// --- service assets and service jobs

// Makes the company asset a customer asset with the service plan's
// services (CREATE_SERVICEASSET), committed; Message is why it was not
// made, blank when it was.
void CreateServiceAsset(const QString &CompanyAsset, const QString &ServicePlan, QString &Message);
// Puts each service of the run Id (its GROUPASSETJOBS rows) in its job
// (CREATE_TEMPLATEJOBGROUPED; "SINGLE": one job per service, "GROUPED":
// one per customer and job type), committed.
void CreateTemplateJobGrouped(const QString &SingleOrGroup, qint64 Id);

// --- check lists and style templates

// The highest sequence of a check list's groups, of a group's items, of a
// check list's conditional rules and images, and of a style template's
// content rows; 0 when there is none. With Step the number a new row
// takes: that highest plus 10.
int GetCheckListGroupMaxSeq(const QString &CheckName, bool Step);
int GetCheckListItemMaxSeq(const QString &CheckName, const QString &GroupName, bool Step);
int GetCheckListConditionMaxSeq(const QString &CheckName, bool Step);
int GetCheckListImageMaxSeq(const QString &CheckName, bool Step);
int GetServiceSheetSubjectMaxSeq(const QString &StyleName, bool Step);
// GROUPSEQ of the check list's group; 0 when there is no such group.
int GetCheckListGroupSeq(const QString &CheckName, const QString &GroupName);
// The group of the check list's item added last; GroupName is left as it
// was when the check list has no items.
void GetLastCheckListGroupName(const QString &CheckName, QString &GroupName);
// Marks the service sheet's document as filed (DOCUMENTSAVED 1), committed
// at once; the data-sheet filing below this level marks its sheets with it.
using reporting::MarkServiceSheetDocumentSaved;

} // namespace documents
