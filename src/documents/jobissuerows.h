#pragma once
// The rows that postings into job and assembly orders write: a job line
// made for a code its task lacks (priced for quantity 0), a component
// requirement made under a task-bill or kitset line, an actual, a component
// issue, an assembly labour line and its issue; and the small look-ups and
// writes the batch postings share (does a job line exist, is an order open
// for actuals, the order's labour line, the notes appended to a line, the
// jobs a posting left held).
//
// Every row is written in the caller's transaction, so a batch line's rows
// and its own "Updated" commit or roll back together. Column names are this
// module's own; every value is bound.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Transaction;
}

namespace documents {

inline const QString kIssueSourceIssues = QStringLiteral("Issues");
inline const QString kIssueSourceTimesheet = QStringLiteral("Timesheet");

// "insert into Table (the keys of Columns) values (…)" in Transaction.
void InsertPostingRow(const QString &Table, const QVariantMap &Columns, db::Transaction *Transaction);

// What a posting knows of the job it prices a new line for; read once per job.
struct JobLinePriceContext {
    QString OrderNumber, Customer, SiteName, PriceLevel, RateLevel;
    QDate OrderDate;
    bool OverrideLevels = false;
};
JobLinePriceContext ReadJobLinePriceContext(const QString &OrderNumber, db::Transaction *Transaction);

// A job line "Open", ordered 0, priced by the price engine for quantity 0
// for the job's customer at PriceDate.
struct NewJobLine {
    QString TaskName, CodeType, LineCode, LinkedCatalogueName, LineDescription, LineUnit, LineNotes;
    QVariant AnalysisCode; // null: left out
    int LineNumber = 0;    // 0: the order's next line number
    QDate PriceDate;
};
// Its SYSUNIQUEID.
qint64 InsertPricedJobLine(const JobLinePriceContext &Job, const NewJobLine &Line, db::Transaction *Transaction);

// A requirement of quantity 0 under a task-bill or kitset job line,
// described from the code's master; PerLineCost left out when null.
struct NewJobRequirement {
    QString OrderNumber, TaskName, ComponentType, ComponentCode, ComponentUnit, LinkedCatalogueName;
    QVariant PerLineCost;
    qint64 JobLineId = 0;
};
qint64 InsertJobRequirement(const NewJobRequirement &Requirement, db::Transaction *Transaction);

// An assembly order's labour line "Open", ordered 0, at no cost, under the
// step given; described from LABOURMASTER.
qint64 InsertAssemblyLabourLine(const QString &OrderNumber, const QString &StepName, const QString &LabourCode,
                                db::Transaction *Transaction);

// A JOBLINES row of the order with that task, code type, code and, when
// LineNumber is not 0, that line number.
bool JobLineExists(const QString &OrderNumber, const QString &TaskName, const QString &LineCode, int LineNumber,
                   const QString &CodeType, db::Transaction *Transaction = nullptr);

// Kind 0 job, 1 sales, 2 assembly: the header exists with status "Open",
// "InProgress" or "Finished" (also "Quote" when JOBRULES.ALLOWQUOTECOSTS).
bool IsOrderOpenForActuals(const QString &OrderNumber, int Kind);

// Notes added to a line's instructions: "[" + date, with times " " + start
// + "-" + end, "] " and the notes, after a carriage return when the line
// has notes already; nothing for blank notes. Kind 0 job line, 1 assembly
// line, 2 sales line. In Transaction when given, else committed on its own.
QString LineInstructionEntry(const QString &Notes, const QString &DateText, bool UseTimes, const QString &StartText,
                             const QString &EndText);
void AppendLineInstructions(const QString &Notes, int Kind, const QString &DateText, bool UseTimes,
                            const QString &StartText, const QString &EndText, qint64 LineKey,
                            db::Transaction *Transaction = nullptr);
// The same for a job line's invoice instructions.
void AppendInvoiceLineInstructions(const QString &Notes, const QString &DateText, bool UseTimes,
                                   const QString &StartText, const QString &EndText, qint64 LineKey,
                                   db::Transaction *Transaction = nullptr);

// A history note written in Transaction (nothing for blank notes).
void AddHistoryNote(const QString &NoteType, const QString &LinkedTo, const QString &Reference,
                    const QString &Category, const QString &Notes, const QDateTime &NoteDate,
                    const QDateTime &NoteTime, db::Transaction &Transaction);

// Any line of the time sheet batch is "Updated".
bool IsTimesheetBatchPosted(int BatchNo);
// The latest DATEWORKED of the batch's lines; invalid when none.
QDateTime GetLastTimesheetDate(int BatchNo);

// A job a posting held: its actuals, their value, its values and task
// statistics recalculated, then released; each in its own transaction.
void RecalculateAndReleaseJob(const QString &OrderNumber);
// Every job with a BLOCKORDERRECALCULATE row, recalculated and released.
void RecalculateBlockedJobs();

} // namespace documents
