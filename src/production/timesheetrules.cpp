/*
 * Decides what a time sheet batch may save, show, look up and post, reads the labour rules, and
 * runs the interpretation in the company database. The checks and the column, cell and due-line
 * rules work on their arguments alone, comparing style and status words exactly against the shared
 * constants. Refusals come back as text, where blank means carry on. Interpretation runs from
 * InterpretTimesheetBatch through CreateInterpretedTimesheet to FindInterpretationProcedure, which
 * must find the procedure before anything runs. No state is kept between calls, so each caller
 * passes in the current batch, line and rule values.
 */
#include "timesheetrules.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/issuetargets.h"
#include "documents/workingtime.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"

#include <QDateTime>

#include <cmath>

namespace production {

namespace {

// Exact, case-sensitive match. The list holds pointers so that the shared constants are not copied
// on each call.
bool isOneOf(const QString &Style, std::initializer_list<const QString *> Words)
{
    for (const QString *word : Words)
        if (Style == *word)
            return true;
    return false;
}

// A line without a charge style counts as chargeable, so CanEditChargeCode keeps its charge code
// closed.
bool isChargeable(const QString &ChargeStyle)
{
    return ChargeStyle.trimmed().isEmpty() || ChargeStyle == QStringLiteral("Chargeable");
}

} // namespace

double GetTimesheetLineHours(const QTime &Start, const QTime &End)
{
    // Both on one day: only whether the end comes before the start decides
    // that the shift passed midnight.
    const QDate day(2000, 1, 1);
    // The end goes first and the start second. Swapped, a shift from 22:00 to 06:00 would be
    // measured as 06:00 to 22:00, 16 hours instead of 8.
    return documents::GetHoursBetweenTimes(QDateTime(day, End), QDateTime(day, Start));
}

// The style is tested before the selection, since the style decides which selection to ask for.
QString CheckTimesheetBatch(const QString &EntryStyle, const QString &EntrySelection)
{
    const QString style = EntryStyle.trimmed();
    if (style.isEmpty())
        return QStringLiteral("Please select make an Entries By selection");
    // Any selection passes here, whatever the style; whether it exists is not looked up.
    if (!EntrySelection.trimmed().isEmpty())
        return {};
    if (style == kEntryJob)
        return QStringLiteral("Please select a Job Order No");
    if (style == kEntryEmployee)
        return QStringLiteral("Please select an Employee");
    if (style == kEntryAssembly)
        return QStringLiteral("Please select an Assembly Order No");
    // "Non-Charge" and "Any" batches reach this point and may be saved without a selection.
    return {};
}

// The first failing check wins, so the user sees one message at a time, and a posted batch is
// refused before its fields are looked at.
QString CheckTimesheetLine(const TimesheetLineToSave &Line)
{
    // Posting itself must still save lines after the first one is "Updated", hence the exemption.
    if (Line.BatchHasUpdatedLines && !Line.Posting)
        return kTimesheetBatchPosted;
    // "Any" and "Employee" batches are not held to a task here, though their lines may have one.
    if (isOneOf(Line.EntryStyle, {&kEntryJob, &kEntryAssembly}) && Line.TaskOrStepName.trimmed().isEmpty())
        return QStringLiteral("Please enter a Task Name");
    // An "Employee" batch skips both checks, the labour code as well as the name; every other
    // style needs both.
    if (Line.EntryStyle != kEntryEmployee) {
        if (Line.EmployeeName.trimmed().isEmpty())
            return QStringLiteral("Please enter an Employee Name");
        if (Line.LabourCode.trimmed().isEmpty())
            return QStringLiteral("Please enter a Labour Code");
    }
    return {};
}

// Unknown or blank styles also give 0, the same answer as "Any".
int EntrySelectionLookup(const QString &EntryStyle)
{
    if (EntryStyle == kEntryEmployee)
        return 1040;
    if (EntryStyle == kEntryJob)
        return 1193;
    if (EntryStyle == kEntryAssembly)
        return 1115;
    if (EntryStyle == kEntryNonCharge)
        return 1129;
    return 0;
}

// Uses the same numbers as EntrySelectionLookup for the three order types, but falls back to 1075
// instead of 0, so a line always has a lookup to open.
int LineReferenceLookup(const QString &OrderType)
{
    if (OrderType == kEntryJob)
        return 1193;
    if (OrderType == kEntryAssembly)
        return 1115;
    if (OrderType == kEntryNonCharge)
        return 1129;
    return 1075;
}

// An unknown charge style gives 0 too. "Non-Charge" shares 1129 with the entry style of that name,
// so the two must change together.
int ChargeCodeLookup(const QString &ChargeStyle)
{
    if (ChargeStyle == QStringLiteral("Warranty"))
        return 1070;
    if (ChargeStyle == QStringLiteral("Contract"))
        return 1067;
    if (ChargeStyle == QStringLiteral("Non-Charge"))
        return 1129;
    return 0;
}

TimesheetCopyTicks CopyTicksForOrderType(const QString &OrderType)
{
    if (OrderType == kEntryJob)
        return {QStringLiteral("Copy to Job History Notes"), QStringLiteral("Copy to Job Line Instructions"),
                QStringLiteral("Copy to Invoice Line Instructions")};
    // Assembly lines have no invoice tick; its blank caption hides it.
    if (OrderType == kEntryAssembly)
        return {QStringLiteral("Copy to Assembly History Notes"), QStringLiteral("Copy to Assembly Line Instructions"),
                QString()};
    return {};
}

// Every type other than "Assembly", blank included, gets the task wording.
QString UnknownTaskOrStepMessage(const QString &OrderType)
{
    return OrderType == kEntryAssembly ? QStringLiteral("Sorry - This Step Name does not exist")
                                       : QStringLiteral("Sorry - This Task Name does not exist");
}

// Starts from the defaults of TimesheetColumns and switches off what the batch style makes
// needless. "Any" matches no branch and keeps them all. For example, a "Job" batch with
// interpretation on and time of day off loses OrderType and Reference, gains BreakHours and
// Interpreted, and has no Times.
TimesheetColumns TimesheetColumnsFor(const QString &EntryStyle, bool UseTimeOfDay, bool Interpretation)
{
    TimesheetColumns c;
    if (EntryStyle == kEntryEmployee) {
        c.Employee = false;
    } else if (EntryStyle == kEntryJob) {
        c.OrderType = c.Reference = false;
    } else if (EntryStyle == kEntryAssembly) {
        c.OrderType = c.Reference = c.ChargeStyle = c.ChargeCode = false;
    } else if (EntryStyle == kEntryNonCharge) {
        c.TaskOrStep = c.OrderType = c.Reference = c.ChargeStyle = c.ChargeCode = false;
    }
    // Set after the style branches because these columns depend on the labour rules and apply to
    // every style.
    c.Times = UseTimeOfDay;
    c.BreakHours = c.Interpreted = Interpretation;
    return c;
}

namespace {

// Looks at the batch's status, not the line's. A batch posted part-way is still "InProgress" and
// so open here; CheckTimesheetLine is what refuses its edits, through BatchHasUpdatedLines.
bool batchOpen(const TimesheetCellState &Cell)
{
    return Cell.BatchStatus != kTimesheetUpdated;
}

// "Job" and "Any" batches, and "Employee" batches on their job lines.
bool chargeableBatchLine(const TimesheetCellState &Cell)
{
    return isOneOf(Cell.EntryStyle, {&kEntryJob, &kEntryAny})
           || (Cell.EntryStyle == kEntryEmployee && Cell.OrderType == kEntryJob);
}

} // namespace

// With hours by time of day the hours cell is closed, whatever the line holds.
bool CanEditHours(const TimesheetCellState &Cell)
{
    return batchOpen(Cell) && !Cell.UseTimeOfDay;
}

bool CanEditBreakHours(const TimesheetCellState &Cell)
{
    return batchOpen(Cell) && Cell.Interpreted;
}

// In an "Employee" batch the line's own order type decides, so a line without one stays closed;
// elsewhere the batch style decides.
bool CanEditTaskOrStep(const TimesheetCellState &Cell)
{
    if (!batchOpen(Cell))
        return false;
    if (Cell.EntryStyle == kEntryEmployee)
        return isOneOf(Cell.OrderType, {&kEntryJob, &kEntryAssembly});
    return isOneOf(Cell.EntryStyle, {&kEntryJob, &kEntryAssembly, &kEntryAny});
}

bool CanEditChargeStyle(const TimesheetCellState &Cell)
{
    return batchOpen(Cell) && chargeableBatchLine(Cell);
}

// Adds to the CanEditChargeStyle conditions that the style is not chargeable, in step with
// ChargeCodeLookup, which has no lookup for a chargeable line.
bool CanEditChargeCode(const TimesheetCellState &Cell)
{
    return batchOpen(Cell) && !isChargeable(Cell.ChargeStyle) && chargeableBatchLine(Cell);
}

// The flags must be equal, not merely set: with interpretation on the raw lines are left out, with
// it off the interpreted ones are. Negative hours are due, zero hours are not.
bool IsTimesheetLineDue(double ActualHours, bool Interpreted, bool Interpretation, const QString &LineStatus)
{
    return ActualHours != 0 && Interpreted == Interpretation && LineStatus != kTimesheetUpdated;
}

bool TimesheetTotalsMatch(double InterpretedHours, double BreakHours, double TotalHours)
{
    return std::fabs(InterpretedHours + BreakHours - TotalHours) <= 0.00001;
}

// Each entry ends with its own carriage return, so callers can join entries without a separator
// and pass the result to ClosedOrdersWarning.
QString ClosedOrderEntry(const QString &OrderType, const QString &OrderNumber)
{
    if (OrderType == kEntryJob)
        return QStringLiteral("Job Order: ") + OrderNumber + QLatin1Char('\r');
    if (OrderType == kEntryAssembly)
        return QStringLiteral("Assembly Order: ") + OrderNumber + QLatin1Char('\r');
    return {};
}

QString ClosedOrdersWarning(const QString &Entries)
{
    if (Entries.isEmpty())
        return {};
    return QStringLiteral("The following orders statuses are neither Open or InProgress so posting cannot continue")
           + QLatin1Char('\r') + Entries;
}

// The value goes through resolveBlob first so that a flag stored as blob text can be compared like
// plain text. Blank text is not set.
bool RuleTextIsSet(const QVariant &Value)
{
    const QString text = db::resolveBlob(Value).toString().trimmed();
    return text == QStringLiteral("1") || text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0
           || text.compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0;
}

// Null is not set, and -1 is set like 1. Text such as "Yes" converts to 0 and reads as not set, so
// text flags belong in RuleTextIsSet.
bool RuleNumberIsSet(const QVariant &Value)
{
    return !Value.isNull() && Value.toDouble() != 0;
}

// Takes the row with the lowest SYSUNIQUEID and reads columns by position, so the select list and
// the indexes below must change together.
TimesheetRules LoadTimesheetRules()
{
    TimesheetRules rules;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 DEFAULTENTRYSTYLE, HOURSBYTIMEOFDAY, LABOURCODEUSED, "
                               "TIMESHEETINTERPRETED, TIMESHEETAPPROVALS, INTERPRETEDSTYLE, "
                               "CUSTOMINTERPRETEDPROCEDURE, DEFAULTTIMESHEETTYPE, COPYTOHISTORYNOTES, "
                               "COPYTOORDERLINENOTES, COPYTOINVOICELINENOTES from LABOURRULES order by SYSUNIQUEID"),
                core::companyReadTransaction());
    q.execute();
    if (q.next()) {
        const QString style = q.value(0).toString().trimmed();
        // A blank style keeps the "Employee" default instead of overwriting it.
        if (!style.isEmpty())
            rules.DefaultEntryStyle = style;
        rules.HoursByTimeOfDay = RuleNumberIsSet(q.value(1));
        rules.LabourCodeUsed = q.value(2).toString().trimmed();
        rules.Interpreted = RuleNumberIsSet(q.value(3));
        rules.Approvals = RuleNumberIsSet(q.value(4));
        rules.InterpretedStyle = q.value(5).toString().trimmed();
        rules.CustomInterpretedProcedure = q.value(6).toString().trimmed();
        rules.DefaultTimesheetType = q.value(7).toString().trimmed();
        rules.CopyToHistory = RuleTextIsSet(q.value(8));
        rules.CopyToLine = RuleTextIsSet(q.value(9));
        rules.CopyToInvoiceLine = RuleTextIsSet(q.value(10));
    }
    q.close();
    return rules;
}

// An exact match sorts before the upper-case one: with both "Calc" and "CALC" stored, typing
// "Calc" finds "Calc". Procedures inside packages are left out.
QString FindInterpretationProcedure(const QString &Name, db::Transaction *Transaction)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return {};
    // The name is only ever compared as a value: whatever it holds, it
    // can name nothing but a stored procedure of one input.
    // A name longer than any identifier is compared at its own length, not
    // cut to the catalogue's.
    db::Query q(&core::companyDatabase(),
                QStringLiteral(
                    "select trim(P.RDB$PROCEDURE_NAME) from RDB$PROCEDURES P where P.RDB$PACKAGE_NAME is null "
                    "and (trim(P.RDB$PROCEDURE_NAME) = cast(:NAME as varchar(1000)) "
                    "or trim(P.RDB$PROCEDURE_NAME) = upper(cast(:NAME as varchar(1000)))) "
                    "and exists (select 1 from RDB$PROCEDURE_PARAMETERS A where A.RDB$PROCEDURE_NAME = "
                    "P.RDB$PROCEDURE_NAME and A.RDB$PACKAGE_NAME is null and A.RDB$PARAMETER_TYPE = 0 "
                    "and trim(A.RDB$PARAMETER_NAME) = 'PASSEDTIMESHEETBATCHNO') "
                    "and (select count(*) from RDB$PROCEDURE_PARAMETERS A where A.RDB$PROCEDURE_NAME = "
                    "P.RDB$PROCEDURE_NAME and A.RDB$PACKAGE_NAME is null and A.RDB$PARAMETER_TYPE = 0) = 1 "
                    "order by iif(trim(P.RDB$PROCEDURE_NAME) = cast(:NAME as varchar(1000)), 0, 1)"),
                Transaction ? Transaction : core::companyReadTransaction());
    q.setParam(QStringLiteral("NAME"), name);
    q.execute();
    const QString found = q.next() ? q.value(0).toString() : QString();
    q.close();
    return found;
}

// Looks the name up and runs the procedure in one transaction, so the check and the call belong
// together.
void CreateInterpretedTimesheet(int BatchNo, const QString &ProcedureName)
{
    const QString procedure =
        ProcedureName.trimmed().isEmpty() ? kStandardInterpretationProcedure : ProcedureName.trimmed();
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        const QString stored = FindInterpretationProcedure(procedure, &t);
        if (stored.isEmpty())
            throw core::RecordRefused(QStringLiteral("The interpretation procedure ") + procedure
                                      + QStringLiteral(" does not exist"));
        // Runs the name as stored, not as typed, and quoted, because a mixed-case name is found
        // only when quoted.
        db::executeProcedure(database, db::SqlScanner::quoteIdentifier(stored), {BatchNo}, &t);
    });
}

// An empty name makes CreateInterpretedTimesheet take the standard procedure.
bool InterpretTimesheetBatch(int BatchNo, const QString &Style, const QString &CustomProcedure)
{
    if (Style == kStandardInterpretation)
        CreateInterpretedTimesheet(BatchNo, QString());
    else if (Style == kCustomInterpretation)
        CreateInterpretedTimesheet(BatchNo, CustomProcedure);
    else
        return false;
    return true;
}

// A blank name returns blank without a query.
QString GetEmployeeLabourCode(const QString &EmployeeName)
{
    if (EmployeeName.trimmed().isEmpty())
        return {};
    return core::GetFieldValueByKey(QStringLiteral("RESOURCEMASTER"), QStringLiteral("EMPLOYEELABOURCODE"),
                                    EmployeeName, QStringLiteral("RESOURCENAME"), true);
}

void GetJobOrderLabourCode(const QString &OrderNumber, QString &LabourCode)
{
    documents::GetOnlyJobLabourCode(OrderNumber, LabourCode);
}

void GetAssemblyOrderLabourCode(const QString &OrderNumber, QString &LabourCode)
{
    documents::GetOnlyAssemblyLabourCode(OrderNumber, LabourCode);
}

QDateTime GetLastTimesheetDate(int BatchNo)
{
    return documents::GetTimesheetBatchLastDate(BatchNo);
}

// True from the first line posted, before the batch itself becomes "Updated".
bool IsTimesheetBatchPosted(int BatchNo)
{
    return documents::TimesheetBatchHasUpdatedLines(BatchNo);
}

} // namespace production
