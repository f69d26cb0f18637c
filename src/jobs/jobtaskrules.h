#pragma once
// The rules of job tasks that need no screen: the completion figures a task
// shows when its completion is estimated by hand, and the words the task
// tables and settings use.
//
// Names as this system keeps them: task-level estimating is on when
// JOBRULES.COMPLETIONESTIMATINGLEVEL is "Task"; which labour codes a task
// resource may plan under is LABOURRULES.LABOURCODEUSED.

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace db {
class Transaction;
}

namespace jobs {

inline const QString kTaskLevelEstimating = QStringLiteral("Task");
inline const QString kAnyLabourCode = QStringLiteral("Any Labour Code");
inline const QString kDefaultEmployeeLabourCode = QStringLiteral("Default Employee Labour Code");
inline const QString kOnlyOrderLabourCodes = QStringLiteral("Only Labour Codes from Order");

// One side (cost or time) of a task's completion, as its columns hold it.
struct TaskCompletion {
    db::Decimal Calculated; // COSTCALCULATEDPERCENT / TIMECALCULATEDPERCENT
    db::Decimal Estimated;  // COSTESTIMATEDPERCENT / TIMEESTIMATEDPERCENT
    db::Decimal Variance;   // COSTVARIANCETOCALC / TIMEVARIANCETOCALC
    db::Decimal Actual;     // TASKACTUALCOSTS / TASKACTUALTIME
    db::Decimal Planned;    // TASKPLANNEDCOSTS / TASKPLANNEDTIME
    db::Decimal Projected;  // TASKPROJECTEDCOSTS / TASKPROJECTEDTIME
    db::Decimal ProjectedOverPlanned; // TASKPROPLANCOSTPERCENT / TASKPROPLANTIMEPERCENT
};

// After the estimated % changed: the variance (calculated less estimated,
// two decimals, only while a calculated % exists), the projected figure at
// completion (the actual scaled up to 100 %, four decimals, 0 for an
// estimate of 0) and how far the projection lies over the plan in % (two
// decimals, 0 without a plan).
void ApplyEstimatedCompletion(TaskCompletion &Completion);

// The override switched off: the estimate follows the calculation again.
void ClearCompletionOverride(TaskCompletion &Completion);

// The one job line a fixed-price task ("A Single Task Bill is Linked to this
// Task") is invoiced by.
struct TaskBillLine {
    QString OrderNumber, TaskName;
    QString BillCode, BillDescription, BillUnit;
    db::Decimal Quantity;     // TASKBILLQTY
    db::Money UnitPrice;      // TASKBILLUNITPRICE, where the price starts from
    bool PriceOverride = false;
    QDateTime OrderDate;      // the job's
    QString Customer;         // the job's
    QString TaxCode;          // from the tax matrix for the customer and bill
};

// The line written "Open" as the job's next line, code type "Task Bill
// Code", priced by the line price engine, inside Transaction.
void WriteTaskBillLine(const TaskBillLine &Line, db::Transaction *Transaction);

// A new task (Columns: JOBTASKS column -> value) stored, and for a
// fixed-price task its task-bill line with it, in one unit of work: when
// the line cannot be written neither is stored and the error passes on.
void InsertJobTask(const QVariantMap &Columns, const TaskBillLine *BillLine);

// Why a task may not be posted, empty when it may; asked in this order: a
// blank name, a fixed-price task without its bill code, and a name the
// job already has, ignoring letter case (on insert, and on a rename of a
// stored task, OldName its stored name, to another task's name).
QString JobTaskPostRefusal(const QString &OrderNumber, const QString &TaskName, const QString &Link,
                           const QString &BillCode, bool Inserting, const QString &OldName = QString());

// The columns a new task of the job starts with (the table gives the
// rest): the next sequence (the highest plus 10, 10 for the first), many
// job lines, a bill quantity of 1, "Planned" and "Not Booked In", and the
// company's default duration, whose blank scale counts as "Hours".
QVariantMap NewJobTaskDefaults(const QString &OrderNumber, double DefaultDuration, const QString &DefaultScale);

// What a chosen task bill brings: its unit and description, and the
// analysis group of the descriptor of the same code.
struct TaskBillDetails {
    QString Unit, Description, AnalysisGroup;
};
TaskBillDetails GetTaskBillDetails(const QString &BillCode);

// The price a task bill starts from for the job's customer: the tax code
// the tax matrix gives for the customer and the bill, and the descriptor
// sell price of the bill code at the customer's price level, for Quantity,
// today.
struct TaskBillPrice {
    QString TaxCode;
    db::Money UnitPrice;
};
TaskBillPrice GetTaskBillPrice(const QString &Customer, const QString &BillCode, const db::Decimal &Quantity);

// "Select Labour Code" under "Only Labour Codes from Order": the job's
// labour lines (the order number as :ORDERNUMBER), their codes returned.
inline const QString kOrderLabourLinesSql =
    QStringLiteral("select SYSUNIQUEID, LINENUMBER, LINECODE, LINEDESCRIPTION, TASKNAME from JOBLINES "
                   "where ORDERNUMBER=:ORDERNUMBER and CODETYPE='Labour Code'");

// A deleted resource's scheduler id taken from its task's
// CALENDARRESOURCEID, in Transaction (the delete's own unit of work).
void RemoveTaskResourceId(const QString &OrderNumber, const QString &TaskName, qint64 ResourceId,
                          db::Transaction *Transaction);

// A resource row's name changed from Old to New (type and name each): the
// old resource's scheduler id leaves its task's CALENDARRESOURCEID and the
// new one's joins it; a name unchanged only makes sure the resource is in
// it. A resource not in RESOURCEMASTER (id 0) is neither taken nor added.
// In Transaction, the row's own post.
void KeepTaskResourceIds(const QString &OrderNumber, const QString &TaskName, const QString &OldType,
                         const QString &OldName, const QString &NewType, const QString &NewName,
                         db::Transaction *Transaction);

// The planned labour code picked for an allocation of the order by the
// company's rule (LabourCodeUsed, any letter case): the labour codes, the
// order's labour lines ("Select Labour Code"), or no pick at all (Offered
// false). Blank when nothing was chosen.
QString PickPlannedLabourCode(const QString &LabourCodeUsed, const QString &OrderNumber, bool *Offered = nullptr);

// Which labour codes a task resource may plan under (LABOURRULES).
QString GetLabourCodeUsed();
// Whether completion percentages are estimated per task (JOBRULES).
bool IsTaskLevelEstimating();

} // namespace jobs
