#pragma once
// What other subsystems may call of the job orders: the open routines of
// the job order screen, reached by name through core::CallOpenRoutine
// ("ShowJobOrders", "ShowJobOrdersForCall", "ShowAlterMarkups") once
// RegisterJobScreens has run.

#include "jobs/jobcreation.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace db {
class Transaction;
}

namespace jobs {

// The job order screen, or the screen brought to the front; on the order
// when OrderNumber is not blank.
void ShowJobOrders(const QString &OrderNumber);
// The screen, and a job order for the call of the call centre; NewOrderNumber
// the order made (blank when none was), untouched while the open screen has
// unsaved edits.
void ShowJobOrdersForCall(const QString &Customer, const QString &Description, const QString &Notes,
                          QString &NewOrderNumber, const QString &ProjectOrAsset, int CallTicketId);
// "Change Task Name": true when a new name free in the job was accepted;
// TaskName comes in as the old name and leaves as the text typed, also
// after Cancel (when the caller ignores it).
bool ChangeTaskName(const QString &OrderNumber, QString &TaskName);
// Registers "ShowJobOrders", "ShowJobOrdersForCall" and "ShowAlterMarkups",
// and the creation's entry routines below.
void RegisterJobScreens();

// "Job Tasks" on the job (blank: none) and its task (blank: the first);
// the open screen is brought to the front and nothing else happens.
void ShowJobTasks(const QString &OrderNumber, const QString &TaskName);
// Registers "ShowJobTasks".
void RegisterJobTaskScreens();
// What the job calendar does when tasks or their resources changed
// elsewhere (its event list read again); nothing until the calendar
// installs it.
void SetJobCalendarRefresh(std::function<void()> Refresh);
void RefreshJobCalendar();

// "Job Booking" on the job; the open screen saves what is pending and goes
// to it. "Resource Allocation" on one allocation (view only for an actual
// record); an open one is only brought to the front. Registered as
// "ShowJobBooking" (order number) and "ShowResourceAllocation" (actual
// record, allocation id) by RegisterJobBookingScreens.
void ShowJobBooking(const QString &OrderNumber);
void ShowResourceAllocation(bool ActualRecord, qint64 SysUniqueId);
void RegisterJobBookingScreens();
// "Job Calendar": the open one brought to the front, else created and
// shown. Registered as "ShowJobCalendar" by RegisterJobCalendarScreen,
// which also lets the job tasks and job order resources screens reopen its
// allocations (RefreshJobCalendar).
void ShowJobCalendar();
void RegisterJobCalendarScreen();
// "Job Order Resources", on the job when one is given (its Detail page),
// else on the list; an open screen is only brought to the front.
// Registered as "ShowJobOrderResources".
void ShowJobOrderResources(const QString &OrderNumber);
void RegisterJobOrderResourceScreens();
// "Projects" on the project given (blank: the list); an open screen is
// only brought to the front. Registered as "ShowProjects" and, for the
// menu, "ShowProjectsForm".
void ShowProjects(const QString &ProjectName);
void RegisterProjectScreens();
// "Templates", the job templates; an open screen is only brought to the
// front. Registered as "ShowJobTemplates".
void ShowJobTemplates();
void RegisterJobTemplateScreens();
// --- "Job Order Creation": each entry routine opens the dialog modally
// and answers whether a job was created, its number in OrderNumber.

// The job order screen's Add and the calendar's "New Job Order"; a quote
// number not blank offers the quote's revision. Registered as
// "CreateJobOrder" (quote number, customer), answering the number.
bool CreateJobOrder(QString &OrderNumber, const QString &QuoteNumber, const QString &Customer);
// A job for a service call: the service job type when an asset is given,
// the asset kept. Registered as "CreateJobOrderFromCall" (customer,
// description, asset, call ticket id, notes).
bool CreateJobOrderFromCall(QString &OrderNumber, const QString &Customer, const QString &Description,
                            const QString &Asset, int CallTicketId, const QString &Notes);
// A job booked in for a resource at a time of the schedule: Finish invalid
// for "New Job From Start Time" (the company's default duration placed by
// working time), NoRules for a selection taken as it is. Registered as
// "CreateJobOrderFromSchedule" (resource name, resource type, start,
// finish, unused, no rules).
bool CreateJobOrderFromSchedule(QString &OrderNumber, const QString &ResourceName, const QString &ResourceType,
                                const QDateTime &Start, const QDateTime &Finish, int Unused, bool NoRules);
// The duration and scale a schedule's span shows as: Minutes counted, Span
// the whole span between the start and finish placed.
void ScheduleDurationOf(qint64 Span, qint64 Minutes, double &Duration, QString &Scale);
// The script's job: the dialog driven unshown, asking nothing; the new
// number, blank when no job was created. Registered as "InsertJobOrder".
QString InsertJobOrder(const QString &OrderNumber, const QDate &OrderDate, const QDate &RequiredDate,
                       const QString &JobType, const QString &Customer, const QString &Description,
                       const QString &OrderNotes, const QString &CustomerPO, const QString &CustomerAsset,
                       bool UseTemplate, const QString &TemplateCode, double EstimatedDuration,
                       const QString &DurationScale, const QString &ProjectName);
void RegisterJobCreation();
// A job made whole in one call, nobody at a screen (the script's InsertJob):
// the asset and purchase-order rules of its type and customer (refused with
// their messages before anything is written; the credit check only warns),
// the header with the customer's defaults, then either the standard task
// (with EmployeeName, when not blank, booked on it) or, for a Template that
// is not blank whatever UseTemplate says, the template's tasks, lines and
// resources priced for the customer. A blank OrderNo draws the type's next
// number. Written in one unit of work of its own: a refusal or a database
// error leaves nothing. Transaction is accepted and not used. The job's
// number.
QString MakeJobOrder(const QString &OrderNo, const QString &JobType, const QString &Customer,
                     const QDateTime &OrderDate, const QDateTime &RequiredDate, const QString &Description,
                     const QString &OrderNotes, const QString &CustomerPO, const QString &CustomerAsset,
                     bool UseTemplate, const QString &Template, double EstimatedDuration,
                     const QString &DurationScale, const QString &ProjectName, db::Transaction *Transaction,
                     bool Quote, const QString &Category, const QString &EmployeeName);
// A job for planned services of customer assets, numbered by its type:
// each asset's template tasks (led by the asset's name when there are
// several), the first asset the job's own, the required date and the
// notes given; the statements run in the job's unit of work with the new
// number as ORDERNUMBER. Written whole or not at all (core::RecordRefused,
// db::DbError). Registered as "MakeServiceJobOrder".
QString MakeServiceJobOrder(const QString &JobType, const QString &Customer, const QDate &RequiredDate,
                            const QString &Description, const QString &OrderNotes,
                            const QList<NewJobAssetPart> &Assets, const QList<NewJobStatement> &AlsoInUnit);
// The template task's TASKBILLQTY; 0 when the template has no such task.
double GetTemplateTaskBillQty(const QString &TemplateCode, const QString &TaskName);
// The job order issue batch of one job (modeless, one at a time): opened,
// or the open one brought to the front with the job it was opened for.
void ShowJobOrderIssues(const QString &OrderNumber, const QDate &OrderDate);
// Registers "ShowJobOrderIssues".
void RegisterJobIssueScreens();
// "Batch Entry - Templates" on a job (order number, customer, order date):
// true when it copied template tasks into the job; false at once while it
// is open. Registered as "ShowBatchTemplates".
bool ShowBatchTemplates(const QString &OrderNumber, const QString &Customer, const QDateTime &OrderDate);
void RegisterBatchTemplatesScreen();

// The choices of "Prefill Job Issues".
struct TJobIssuesPrefill {
    bool Result = false; // "Create" pressed with valid choices
    QString OrderNo;
    QString Description;
    bool PrefillAllLines = true; // planned usage of all lines
    bool PrefillWithZero = false; // every non-labour line, quantity 0
    bool PrefillAll = false;      // purchased lines too
    QString TaskName;             // the single-task option: all three flags false
    QDateTime LineDate;
};
// The dialog, modal; ShowAllOptions shows the zero and purchased options.
// An order number given is fixed; Result.Result false after "Cancel".
void ShowJobIssuesPrefill(const QString &OrderNumber, bool ShowAllOptions, TJobIssuesPrefill &Result);

} // namespace jobs
