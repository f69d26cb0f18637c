#pragma once
// The time sheet screen's rules that need no window: the hours of a line,
// the checks of a batch and a line before they are saved, which columns a
// batch shows and which cells may be edited, the lookups they use, which
// lines are posted, the totals check, the labour rules as the screen reads
// them, and the interpretation of a batch.

#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {
class Transaction;
}

namespace production {

// --- words
inline const QString kTimesheetUpdated = QStringLiteral("Updated");
inline const QString kEntryEmployee = QStringLiteral("Employee");
inline const QString kEntryJob = QStringLiteral("Job");
inline const QString kEntryAssembly = QStringLiteral("Assembly");
inline const QString kEntryNonCharge = QStringLiteral("Non-Charge");
inline const QString kEntryAny = QStringLiteral("Any");
inline const QString kStandardInterpretation = QStringLiteral("Standard Procedure");
inline const QString kCustomInterpretation = QStringLiteral("Custom Procedure");
inline const QString kStandardInterpretationProcedure = QStringLiteral("CREATE_INTERPRETEDTIMESHEET");

inline const QString kTimesheetTotalsMismatch =
    QStringLiteral("The Interpreted Hours plus Break Hours are required to match the Total Hours for the Batch");
inline const QString kTimesheetBatchPosted = QStringLiteral("You cannot edit a Timesheet Batch that has been posted");

// --- hours
// The hours worked from Start to End, two decimals; an end before the
// start passes midnight (22:00 to 06:00 is 8 hours).
double GetTimesheetLineHours(const QTime &Start, const QTime &End);

// --- batch and line checks (the message that refuses the save; blank
// when the record may be saved)
QString CheckTimesheetBatch(const QString &EntryStyle, const QString &EntrySelection);
struct TimesheetLineToSave {
    QString EntryStyle;
    bool BatchHasUpdatedLines = false;
    bool Posting = false;
    QString TaskOrStepName;
    QString EmployeeName;
    QString LabourCode;
};
QString CheckTimesheetLine(const TimesheetLineToSave &Line);

// --- lookups
// The lookup of the batch's "Entries by" selection; 0 for "Any", whose
// selection is cleared and disabled.
int EntrySelectionLookup(const QString &EntryStyle);
// The reference lookup of a line of the order type (1075, all job orders,
// before the line has one).
int LineReferenceLookup(const QString &OrderType);
// The charge code lookup of a charge style; 0 for "Chargeable" and blank.
int ChargeCodeLookup(const QString &ChargeStyle);

// The copy ticks a line of the order type shows, with their captions
// (blank captions: the tick is hidden).
struct TimesheetCopyTicks {
    QString History;
    QString Line;
    QString Invoice;
};
TimesheetCopyTicks CopyTicksForOrderType(const QString &OrderType);

// The refusal of a typed task or step that the order does not have.
QString UnknownTaskOrStepMessage(const QString &OrderType);

// --- columns and editing
struct TimesheetColumns {
    bool OrderType = true, Reference = true, Employee = true, TaskOrStep = true, LabourCode = true;
    bool ChargeStyle = true, ChargeCode = true;
    bool Times = false, BreakHours = false, Interpreted = false;
};
TimesheetColumns TimesheetColumnsFor(const QString &EntryStyle, bool UseTimeOfDay, bool Interpretation);

// A line's cells as the batch and the line allow them to be edited.
struct TimesheetCellState {
    QString BatchStatus;
    QString EntryStyle;
    bool UseTimeOfDay = false;
    QString OrderType;
    bool Interpreted = false;
    QString ChargeStyle;
};
bool CanEditHours(const TimesheetCellState &Cell);
bool CanEditBreakHours(const TimesheetCellState &Cell);
bool CanEditTaskOrStep(const TimesheetCellState &Cell);
bool CanEditChargeStyle(const TimesheetCellState &Cell);
bool CanEditChargeCode(const TimesheetCellState &Cell);

// --- posting
// Whether posting takes the line: hours that count, interpreted as the
// rule says lines are posted, and not posted yet.
bool IsTimesheetLineDue(double ActualHours, bool Interpreted, bool Interpretation, const QString &LineStatus);
// The interpreted hours and breaks make up the batch's total (within
// 0.00001).
bool TimesheetTotalsMatch(double InterpretedHours, double BreakHours, double TotalHours);

// The open-orders check: a line's entry in the list of orders that take
// no actuals ("Job Order: " or "Assembly Order: ", the number and a
// carriage return; blank for a non-charge line), and the warning over the
// list (blank for an empty list).
QString ClosedOrderEntry(const QString &OrderType, const QString &OrderNumber);
QString ClosedOrdersWarning(const QString &Entries);

// --- the labour rules
// A flag the rules hold as text: "1", "True" or "Yes" in any case.
bool RuleTextIsSet(const QVariant &Value);
// A flag the rules hold as a number: set when not 0.
bool RuleNumberIsSet(const QVariant &Value);

struct TimesheetRules {
    QString DefaultEntryStyle = kEntryEmployee;
    bool HoursByTimeOfDay = false;
    QString LabourCodeUsed;
    bool Interpreted = false;
    bool Approvals = false;
    QString InterpretedStyle;
    QString CustomInterpretedProcedure;
    QString DefaultTimesheetType;
    bool CopyToHistory = false, CopyToLine = false, CopyToInvoiceLine = false;
};
// LABOURRULES as stored now; the defaults without a row.
TimesheetRules LoadTimesheetRules();

// --- interpretation
// The stored name of the procedure of the database that Name means (as
// typed, or in upper case as an unquoted name is stored) and that takes
// PASSEDTIMESHEETBATCHNO as its one input; blank when there is none.
QString FindInterpretationProcedure(const QString &Name, db::Transaction *Transaction = nullptr);
// Runs the procedure (the standard one when ProcedureName is blank) with
// PASSEDTIMESHEETBATCHNO = BatchNo, committed when it returns. A name that
// is no such procedure refuses with "The interpretation procedure " +
// name + " does not exist" and runs nothing.
void CreateInterpretedTimesheet(int BatchNo, const QString &ProcedureName);
// Interprets the batch by the style: "Standard Procedure" runs the
// standard procedure, "Custom Procedure" the one named (the standard one
// when the name is blank), any other style nothing (false).
bool InterpretTimesheetBatch(int BatchNo, const QString &Style, const QString &CustomProcedure);

// --- what a line takes from its employee, order and batch
// The employee's own labour code (blank when none).
QString GetEmployeeLabourCode(const QString &EmployeeName);
// The order's only labour line's code; LabourCode untouched unless the
// order has exactly one.
void GetJobOrderLabourCode(const QString &OrderNumber, QString &LabourCode);
void GetAssemblyOrderLabourCode(const QString &OrderNumber, QString &LabourCode);
// The latest date worked of the batch's lines; invalid without lines.
QDateTime GetLastTimesheetDate(int BatchNo);
// Some line of the batch is "Updated".
bool IsTimesheetBatchPosted(int BatchNo);

} // namespace production
