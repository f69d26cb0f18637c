#pragma once
// Posting a job order issue batch: each row with a quantity becomes an
// actual of a job line (JOBLINESACTUALS), on a task-bill task an issue of
// one of the task bill's requirements (JOBLINEISSUES), or, under the
// receipts rule, a receipt request against its purchase order
// (JOBISSUEPORECEIPTS, turned into purchase receipts by the database). A
// code the task has no line of gets a new job line, priced for quantity 0;
// a component the task bill lacks gets a new requirement.
//
// Every question (which line of several) is asked before anything is
// written. The writing is one unit of work behind a lock of the job's
// header row: it commits once or writes nothing, and a second workstation
// posting the same job waits at most 5 s, then is told kJobIssuesBusy.
// The job is held from the database's own recalculation meanwhile and
// recalculated once afterwards, whatever became of the posting.

#include "documents/jobissuerows.h"
#include "jobs/jobservices.h"
#include "platform/db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <stdexcept>

namespace db {
class DataSet;
}

namespace jobs {

// The rows a job posting writes are made beside the other order routines,
// where the time-sheet posting makes them too; here under the job names.
using documents::InsertJobRequirement;
using documents::InsertPricedJobLine;
using documents::JobLineExists;
using documents::JobLinePriceContext;
using documents::NewJobLine;
using documents::NewJobRequirement;
using documents::ReadJobLinePriceContext;

inline const QString kJobIssuesBusy =
    QStringLiteral("This document is being updated at another workstation, please try again");

// One row of the issue batch as the screen holds it.
struct JobIssueRow {
    QString OrderNumber;
    QDateTime DateIssued;
    QString TaskName;
    int LineNumber = 0;
    QString CodeType, LineCode, LineUnit;
    db::Decimal OrderQty, IssueQty, TotalIssuedQty;
    db::Money IssueUnitCost;
    QString LineDescription, SourcedBy, ChargeStyle, NonChargeCode, WarehouseCode, LocationCode;
    QString SerialNo;
    QDate ExpiryDate; // invalid: none
    QString BatchNo, RevisionNo, ItemGrade, ItemColour, ItemSize;
    QString RecordedNotes, LinkedCatalogueName, SupplierName, PurchaseOrder, TableName;
    qint64 SourceId = 0; // the batch's SYSUNIQUEID: the source row of a purchased line
    // The job line's additional fields by column name, shown beside a
    // prefilled row and never posted.
    QVariantMap AdditionalFields;
};

// The rows of the batch's table, in grid order.
QList<JobIssueRow> jobIssueRowsOf(db::DataSet &Issues);

// A row refused before or during the posting: its message and the row
// (0-based, in grid order; -1 for the batch as a whole).
class JobIssueRefused : public std::runtime_error {
public:
    JobIssueRefused(int Row, const QString &Message)
        : std::runtime_error(Message.toStdString()), row(Row), message(Message)
    {
    }
    int row;
    QString message;
};

// The tracking checks of every "Item Code" row with a quantity whose item
// is tracked, in the batch's order of messages; the same serial number on
// two rows, or a serial row of a quantity other than 1 (-1 for a return),
// is refused too. Row -1 with an empty message when all pass.
JobIssueRefused CheckJobIssueRows(const QList<JobIssueRow> &Rows);

// The receipts rule (JOBRULES.CREATEPORECEIPTSFROMJOBISSUES) is on and a
// row with a quantity comes from a purchase order.
bool JobIssuesMakeReceipts(const QList<JobIssueRow> &Rows);

// Where a row goes, as far as it is known before the posting.
struct JobIssueTarget {
    enum Kind { Skip, Receipt, Actual, Issue } kind = Skip;
    double jobLineId = 0;     // 0 on an ordinary task: a new line
    double requirementId = 0; // 0 on a task-bill task: a new requirement
};

// Every row's target: the only matching line or requirement, or the
// user's choice among several (documents::IssueTargetCancelled when a list
// is closed). A line number that matches none is searched again without
// it. JobIssueRefused for a task-bill task without its "Task Bill Code"
// line.
QList<JobIssueTarget> ResolveJobIssueTargets(const QList<JobIssueRow> &Rows, bool MakeReceipts);

struct JobIssuePostingResult {
    int actuals = 0, issues = 0, receipts = 0, newLines = 0, newRequirements = 0;
};

// Writes the rows to their targets in one unit of work on a transaction of
// its own, then, when asked, turns the receipt requests into receipts in
// the same transaction. OrderDate prices new lines; OverrideLocations is
// the batch header's box. kJobIssuesBusy (row -1) while another
// workstation holds the job; any refusal or error rolls everything back.
JobIssuePostingResult PostJobIssueRows(const QString &OrderNumber, const QDate &OrderDate, bool OverrideLocations,
                                       const QList<JobIssueRow> &Rows, const QList<JobIssueTarget> &Targets,
                                       bool MakeReceipts);

// The rows "Prefill Issues" appends, per outstanding job line (not labour)
// or, for a "Task Bill Code" line, per outstanding requirement of it, as
// the options choose lines and quantities: internal lines their
// outstanding quantity, purchased or assembled ones (a single source shows
// its supplier, order and the purchase line's cost, several "Multiple")
// only with PrefillAll, every line 0 with PrefillWithZero. The batch gives
// item rows their places. A progress window advances once per line.
QList<JobIssueRow> PrefillJobIssueRows(const TJobIssuesPrefill &Options);

// PostJobIssueRows inside the job's recalculation bracket: held first,
// then recalculated and released once, also when the posting failed (its
// error passes on afterwards).
JobIssuePostingResult PostJobIssueBatch(const QString &OrderNumber, const QDate &OrderDate, bool OverrideLocations,
                                        const QList<JobIssueRow> &Rows, const QList<JobIssueTarget> &Targets,
                                        bool MakeReceipts);

} // namespace jobs
