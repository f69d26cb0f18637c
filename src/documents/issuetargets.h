#pragma once
// The line an issue, receipt, pick or time entry goes to, when the posting
// knows the order, the task or step and the code but not the line: the one
// matching row is taken directly, several are offered in the pick list,
// and closing the list without a choice raises IssueTargetCancelled
// ("Cancelled by user"), which ends the posting that asked. Also the
// companion look-ups of
// the purchasing and issue screens and of the time-sheet posting.
//
// Every read runs in Transaction when one is given (a posting sees its own
// rows), else in the read transaction. Values are always bound.

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

namespace db {
class Transaction;
}

namespace documents {

inline const QString kCancelledByUser = QStringLiteral("Cancelled by user");

// Raised when the user closes a target list without a choice.
class IssueTargetCancelled : public std::runtime_error {
public:
    IssueTargetCancelled() : std::runtime_error("Cancelled by user") {}
};

// What a finder returns when no row matches: the job-line finder's own
// answer, and the "none" of the others (the assembly posting adds a line
// when it gets it).
constexpr double kNoJobLineForIssue = -999;
constexpr double kNoIssueTarget = 0;

// --- the five target finders (SYSUNIQUEID of the row, as a float)
// No match: kNoJobLineForIssue.
double SelectJobLineForIssue(const QString &OrderNumber, const QString &TaskName, const QString &LineCode,
                             const QString &CodeType, const QString &Caption, const QString &LineNumber,
                             db::Transaction *Transaction = nullptr);
// No match: kNoIssueTarget.
double SelectLabourLineForIssue(const QString &OrderNumber, const QString &TaskName, const QString &LabourCode,
                                const QString &Caption, const QString &LineNumber,
                                db::Transaction *Transaction = nullptr);
// The job's "Labour Code" line of the task and code (and line number when
// not 0) for a time entry: the pick list reads "Select the Labour Line to
// issue time against (" + Hint + ")". No match: kNoIssueTarget.
double FindJobLabourLine(const QString &OrderNumber, const QString &TaskName, const QString &LabourCode,
                         int LineNumber, const QString &Hint, db::Transaction *Transaction = nullptr);
// No match: kNoIssueTarget.
double SelectSalesLineForPicking(const QString &OrderNumber, const QString &LineCode, const QString &CodeType,
                                 const QString &Caption, const QString &LineNumber,
                                 db::Transaction *Transaction = nullptr);
// No match: kNoIssueTarget.
double SelectJobLineRequirementForIssue(const QString &OrderNumber, const QString &TaskName,
                                        const QString &ComponentCode, const QString &ComponentType,
                                        const QString &Caption, const QString &LineNumber, double HeaderSysUniqueID,
                                        db::Transaction *Transaction = nullptr);
// No match: kNoIssueTarget.
double FindAssemblyLineToIssue(const QString &OrderNumber, const QString &StepName, const QString &LineCode,
                               const QString &CodeType, const QString &Caption, const QString &LineNumber,
                               const QString &LineUnit, db::Transaction *Transaction = nullptr);

// --- single-answer look-ups (0, false or untouched when nothing matches)
bool JobLineMatchExists(const QString &OrderNumber, const QString &TaskName, const QString &LineCode,
                        const QString &CodeType, const QString &Caption, const QString &LineNumber,
                        db::Transaction *Transaction = nullptr);
// The task's "Task Bill Code" line; 0 when it has none.
double GetTaskBillJobLineID(const QString &OrderNumber, const QString &TaskName,
                            db::Transaction *Transaction = nullptr);
double GetJobLineIDForTask(const QString &OrderNumber, const QString &TaskName,
                           db::Transaction *Transaction = nullptr);
bool IsTaskBillOrKitsetJobLine(double JobLineID, db::Transaction *Transaction = nullptr);
// The same question under the name the purchase link dialogs ask it by.
inline bool IsKitsetOrTaskBillJobLine(double JobLineID, db::Transaction *Transaction = nullptr)
{
    return IsTaskBillOrKitsetJobLine(JobLineID, Transaction);
}
double GetJobRequirementHeaderID(const QString &OrderNumber, const QString &TaskName, const QString &ComponentType,
                                 const QString &ComponentCode, db::Transaction *Transaction = nullptr);
double GetJobRequirementID(const QString &OrderNumber, const QString &TaskName, const QString &ComponentType,
                           const QString &ComponentCode, db::Transaction *Transaction = nullptr);
// 0, 1 or 2 (two or more).
int CountTaskRequirementsForComponent(const QString &OrderNumber, const QString &TaskName,
                                      const QString &ComponentType, const QString &ComponentCode,
                                      db::Transaction *Transaction = nullptr);
int CountRequirementsForComponent(const QString &ComponentType, const QString &ComponentCode,
                                  double HeaderSysUniqueID, db::Transaction *Transaction = nullptr);
double GetJobRequirementIDByHeader(const QString &ComponentType, const QString &ComponentCode,
                                   double HeaderSysUniqueID, db::Transaction *Transaction = nullptr);
// 0 for the id 0 without reading.
double GetRequirementIDByHeader(double HeaderSysUniqueID, db::Transaction *Transaction = nullptr);
int CountAssemblyLinesForCode(const QString &OrderNumber, const QString &StepName, const QString &CodeType,
                              const QString &LineCode, db::Transaction *Transaction = nullptr);
double GetAssemblyLineID(const QString &OrderNumber, const QString &StepName, const QString &CodeType,
                         const QString &LineCode, db::Transaction *Transaction = nullptr);
// The order's only "Labour Code" line's code; LabourCode untouched unless
// there is exactly one.
void GetOnlyJobLabourCode(const QString &OrderNumber, QString &LabourCode, db::Transaction *Transaction = nullptr);
void GetOnlyAssemblyLabourCode(const QString &OrderNumber, QString &LabourCode,
                               db::Transaction *Transaction = nullptr);

// --- direct supply of job and assembly lines
// SourceTable is JOBLINESOURCE, JOBLINECONTENTSSOURCE or ASSEMBLYLINESOURCE
// (any other runs nothing: db::UsageError); Module "Jobs" or "Assembly".
bool HasStockAllocatedSupply(const QString &SourceTable, const QString &Module, double LineID,
                             db::Transaction *Transaction = nullptr);
// 0, 1 or 2 source rows sourced by "Purchasing" or "Assembly"; with exactly
// one, its supplier, purchase order and source.
int GetSingleDirectSupplySource(const QString &SourceTable, QString &Supplier, QString &PurchaseOrderNumber,
                                QString &SourcedBy, double LineID, db::Transaction *Transaction = nullptr);

// --- lines purchasing makes in a job order

// What a made line carries of the purchasing line it is made for.
struct PurchasedCode {
    QString CodeType;
    QString LineCode;
    QString LineDescription;
    QString LineUnit;
    QString LinkedCatalogueName;
};

// How a made job line is priced for the job's customer: with the job's
// price and rate levels (and their override flag), or with none; its tax
// code from the matrix with TaxGroup as the customer's group when given.
struct JobLinePricing {
    bool JobLevels = true;
    QString TaxGroup;
};

// A job, job requirement or assembly line made for an allocation and not
// written yet.
struct PendingTargetLine {
    // "JOBLINES", "JOBLINEREQUIREMENTS" or "ASSEMBLYLINES".
    QString Table;
    qint64 SysUniqueId = 0;
    // Every column but LINENUMBER, which is read when the line is written.
    QVariantMap Values;
    // The order (and the job task) the line number is taken under.
    QString OrderNumber;
    QString TaskName;
};

// The line that takes Line into the job's task: a JOBLINEREQUIREMENTS row
// under the task's job line when the task takes its components as
// requirements, else a priced JOBLINES row; tagged CreationTag in
// LINECREATION and CreationSourceId in CREATIONSOURCEID, its SYSUNIQUEID
// drawn now.
PendingTargetLine MakeJobTargetLine(const PurchasedCode &Line, const QString &OrderNumber, const QString &TaskName,
                                    qint64 CreationSourceId, const QString &CreationTag,
                                    const JobLinePricing &Pricing);
// Writes the line in Transaction: its number under its order (the job
// task's highest + 10, or the assembly order's highest + 10) read there.
void WritePendingTargetLine(const PendingTargetLine &Line, db::Transaction *Transaction);

// Asked which of a job's several requirements of a code a line goes to
// (Code, OrderNumber, CodeType): the chosen target's SYSUNIQUEID.
using JobRequirementChooser =
    std::function<double(const QString &Code, const QString &OrderNumber, const QString &CodeType)>;

// The target of a code allocated to a job order's task, "From Invoice":
// the task's matching line (the requirement itself under a kitset or task
// bill line), or a line made and written in Transaction when there is none
// or the code is a free-form descriptor. With two or more matches the
// Chooser answers; without one (lines moved together, where nobody is
// asked) the first match is taken. SYSUNIQUEID of the target.
double AllocateLineToJobOrder(const QString &OrderNumber, const QString &TaskName, const QString &Code,
                              double CreationSourceId, const QString &LinkedCatalogue, const QString &Description,
                              const QString &Unit, const QString &CodeType, db::Transaction *Transaction,
                              const JobRequirementChooser &Chooser = {});

// --- time sheets and notes
bool TimesheetBatchHasUpdatedLines(int BatchNo, db::Transaction *Transaction = nullptr);
// The latest DATEWORKED of the batch; invalid when it has no lines.
QDateTime GetTimesheetBatchLastDate(int BatchNo, db::Transaction *Transaction = nullptr);
// One NOTESHISTORYMASTER row (the date of NoteDate, the time of NoteTime) in
// a transaction of its own; notes of blanks write nothing.
void AddHistoryNote(const QString &NoteType, const QString &LinkedTo, const QString &Reference,
                    const QString &Category, const QString &Notes, const QDateTime &NoteDate,
                    const QDateTime &NoteTime);

} // namespace documents
