#pragma once
// Job tasks and their links to job lines, the job-style vocabulary and the
// warranty terms.

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace db {
class Transaction;
}

namespace documents {

// The two texts of TASKTOJOBLINES.
inline const QString kMultipleJobLinesLink = QStringLiteral("Multiple Job Lines can be linked to this Task");
inline const QString kSingleTaskBillLink = QStringLiteral("A Single Task Bill is Linked to this Task");

// --- task placement and links
// The task a new job line of the order goes to: with PreferLastUsed the
// task of the newest line that sits on a multiple-lines task, else (or
// when there is none) the first multiple-lines task by TASKSEQUENCE; empty
// when the order has no such task.
void GetTaskForNewJobLines(const QString &OrderNumber, bool PreferLastUsed, QString &TaskName);
bool IsSingleTaskBillLink(const QString &Link);
// True when the job's task stands for a single task bill.
bool GetTaskJobLineLink(const QString &OrderNumber, const QString &TaskName);
// The same, as the job lines and issues name it: the task takes one task
// bill line and no other.
inline bool TaskHasSingleTaskBill(const QString &OrderNumber, const QString &TaskName)
{
    return GetTaskJobLineLink(OrderNumber, TaskName);
}
bool IsTemplateTaskSingleTaskBill(const QString &TemplateCode, const QString &TaskName);
// At least one, exactly one, more than one multiple-lines task.
bool HasMultiLineTask(const QString &OrderNumber);
bool HasSingleMultiLineTask(const QString &OrderNumber);
bool HasMultipleMultiLineTasks(const QString &OrderNumber);

// --- task lookups
bool HasOnlyOneJobTask(const QString &OrderNumber);
bool JobTaskNameExists(const QString &OrderNumber, const QString &TaskName);
// The same ignoring letter case, as the task key compares names: a name
// that differs from a task's only in case is taken.
bool JobTaskNameTaken(const QString &OrderNumber, const QString &TaskName);
// 0 without a statement when the task name is blank.
int GetJobTaskSequence(const QString &OrderNumber, const QString &TaskName);
// TASKNAMES' description and department; both unchanged for an unknown name.
void GetTaskNameDetails(const QString &TaskName, QString &Description, QString &DepartmentCode);
int CountTemplateTaskLines(const QString &TemplateCode, const QString &TaskName);
// The job type to preselect when JOBTYPES holds only one row (its first
// row's ORDERTYPE); unchanged when there is none.
void GetOnlyJobType(QString &OrderType);

// --- task writes: each in a unit of its own, committed at once; on an
// error nothing of it is stored and the error passes on.
// The standard first task of a new job: sequence 10, "Not Booked In", named
// by the company option DEFAULTTASKNAME, "Standard Job Task", taking
// multiple lines, bill quantity 1.
void InsertDefaultJobTask(const QString &OrderNumber, const QString &Scale, double Duration);
// The values of that task (names of JOBTASKS columns), without the order.
QVariantMap DefaultJobTaskValues(const QString &Scale, double Duration);
void SetJobTaskStatus(const QString &OrderNumber, const QString &TaskName, const QString &Status);
void SetJobTaskWorkflowStatus(const QString &OrderNumber, const QString &TaskName, const QString &Status);

// --- job style (JOBHEADER.JOBSTYLE): "Customer", "Customer Asset",
// "Company Asset", "Rental".
// "Company Site" for "Company Asset", "Customer" for the other three; any
// other text leaves Caption unchanged.
void GetJobStyleCustomerCaption(const QString &Style, QString &Caption);
// Lookup numbers of the customer and asset fields. A style outside the
// four words has no lookup of its own: it gets the customers (1015) and
// the customer's active assets (3009), as "Customer" does, so the fields
// stay usable on a job whose style was left blank.
int GetJobStyleCustomerLookup(const QString &Style);
int GetJobStyleAssetLookup(const QString &Style);

// --- warranty terms
// Description, time unit and term of the code as text; all empty when the
// code does not exist.
void GetWarrantyDetails(QString &Description, QString &TimeUnit, QString &Term, const QString &WarrantyCode);
// The start plus the code's term: whole days for "Days", else calendar
// months (the day kept, clipped to the end of a shorter month). A missing
// term counts as 0.
QDateTime GetWarrantyExpiryDate(const QString &WarrantyCode, const QDateTime &StartDate);

// The RESOURCEMASTER key of the resource of that name and type; 0 for none.
qint64 GetResourceSysUniqueID(const QString &ResourceName, const QString &ResourceType);
// A task's resource row deleted with its resource's id taken from the
// task's CALENDARRESOURCEID, in one unit of work.
void DeleteJobTaskResource(qint64 ResourceRowId);

// Books the job's task on the resource in JOBTASKRESOURCES: with
// CheckExisting the row of that order, task, resource type and name is
// updated when there is one, otherwise (always without CheckExisting) a
// row is inserted with RESOURCESTATUS "Assigned". The task's status,
// colour, customer and instructions (the job's order notes when the
// task's are blank) are copied, BOOKINGSTATUS is "Booked In", the times
// are the task's start and finish or, with UseGivenTimes, Start and
// Finish, CALENDARRESOURCEID is the resource's RESOURCEMASTER key (null
// for an unknown resource) and HEADERSYSUNIQUEID is written only when
// HeaderSysUniqueId is not 0. Runs in Transaction when given (the caller commits), otherwise in
// a unit of its own, committed. True when a row was written.
bool AssignJobTaskResource(const QString &OrderNumber, const QString &TaskName, const QString &ResourceType,
                           const QString &ResourceName, qint64 HeaderSysUniqueId, bool CheckExisting,
                           bool UseGivenTimes, const QDateTime &Start, const QDateTime &Finish,
                           db::Transaction *Transaction = nullptr);

// The following write in Transaction when given (the caller commits),
// otherwise in a unit of their own, committed.

// Every allocation of the task handed to the resource of that type and
// name (its RESOURCEMASTER key as CALENDARRESOURCEID); times and statuses
// stay. The number of rows changed.
int ReassignJobTaskResources(const QString &OrderNumber, const QString &TaskName, const QString &ResourceType,
                             const QString &ResourceName, db::Transaction *Transaction = nullptr);
// The task's allocations that take part in scheduling (NOSCHEDULING not 1;
// a row without the flag counts).
int CountTaskAllocations(const QString &OrderNumber, const QString &TaskName, db::Transaction *Transaction = nullptr);
// RESOURCESTATUS of the allocation; false when there is no such row.
bool SetAllocationResourceStatus(qint64 SysUniqueId, const QString &Status, db::Transaction *Transaction = nullptr);

} // namespace documents
