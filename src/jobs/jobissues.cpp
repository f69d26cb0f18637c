/*
 * Turns the rows of a job issue batch into database records, and builds such rows from what a job
 * still has outstanding. JobIssuesMakeReceipts settles the receipts rule, ResolveJobIssueTargets
 * picks a target for each row, asking the user where needed, and PostJobIssueBatch or
 * PostJobIssueRows writes rows and targets. The two lists are matched by position, and the same
 * MakeReceipts answer must go to resolving and to posting. The posting does not call
 * CheckJobIssueRows, so the tracking checks are a separate step before it. Both posting routines
 * share writeJobIssueRows behind a lock of the job's header row; only the batch one also holds and
 * recalculates the job.
 */
#include "jobs/jobissues.h"

#include "common/additionalfields.h"
#include "common/existencetests.h"
#include "common/generators.h"
#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/progress.h"
#include "documents/issuetargets.h"
#include "documents/issuetracking.h"
#include "documents/jobissuerows.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <optional>

namespace jobs {

namespace {

// The one code type whose unit cost is written with the issue or actual; other types get null
// there, even when the row carries a cost.
const QString kPostDescriptor = QStringLiteral("Descriptor Code");

// A date for a row field, or an invalid QDate for none. The cut is by year: 30 Dec 1899 and 31 Dec
// 1900 both count as empty, and 1 Jan 1901 is the first date kept.
QDate issueDateOf(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    const QDate d = v.toDate();
    // The editors' empty date counts as none.
    return d.isValid() && d.year() > 1900 ? d : QDate();
}

// An invalid date becomes a null QVariant, so the column is written as NULL and not as a
// placeholder date.
QVariant dateParam(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Unlike an expiry date, an issue date is never left null: a row without a valid one is written
// with today's date. The time part of DateIssued is dropped.
QVariant issueDateParam(const JobIssueRow &row)
{
    return row.DateIssued.isValid() ? QVariant(row.DateIssued.date()) : QVariant(QDate::currentDate());
}

// Tells the rows that may become purchase receipts. An order number of blanks counts as none, and
// a negative quantity, a return, still qualifies because only zero is excluded.
// JobIssuesMakeReceipts and ResolveJobIssueTargets both rely on this test, so they agree on which
// rows are meant.
bool comesFromPurchaseOrder(const JobIssueRow &row)
{
    return row.SourcedBy == QLatin1String("Purchasing") && !row.PurchaseOrder.trimmed().isEmpty()
           && !row.IssueQty.isZero();
}

// HEADERSYSUNIQUEID is the job line the actual belongs to. The employee name and rate scale are
// fixed at null and ISSUESOURCE at 'Issues', so only the remaining columns are parameters. A
// column added here needs a setParam in the Actual case of writeJobIssueRows.
const QString kActualInsert = QStringLiteral(
    "insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, LINECODE, ACTUALUNIT, ACTUALQTY, ACTUALDATE, HEADERSYSUNIQUEID"
    ", CHARGESTYLE, EMPLOYEENAME, TASKNAME, NONCHARGECODE, RECORDEDNOTES, EMPLOYEERATESCALE, ACTUALWAREHOUSE"
    ", ACTUALLOCATION, ACTUALUNITCOST, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE"
    ", RECEIPTDESCRIPTION, OVERRIDELOCATIONS, ISSUESOURCE) values (:ORDERNUMBER, :CODETYPE, :LINECODE, :ACTUALUNIT"
    ", :ACTUALQTY, :ACTUALDATE, :HEADERSYSUNIQUEID, :CHARGESTYLE, null, :TASKNAME, :NONCHARGECODE, :RECORDEDNOTES"
    ", null, :ACTUALWAREHOUSE, :ACTUALLOCATION, :ACTUALUNITCOST, :SERIALNO, :EXPIRYDATE, :BATCHNO, :REVISIONNO"
    ", :ITEMGRADE, :ITEMCOLOUR, :ITEMSIZE, :RECEIPTDESCRIPTION, :OVERRIDELOCATIONS, 'Issues')");

// An issue has two parents: HEADERSYSUNIQUEID is the requirement and JOBLINESYSUNIQUEID the task
// bill's job line above it. Swapping them would still be valid SQL but would attach the issue to
// the wrong rows.
const QString kIssueInsert = QStringLiteral(
    "insert into JOBLINEISSUES (ORDERNUMBER, COMPONENTTYPE, COMPONENTCODE, COMPONENTDESCRIPTION, COMPONENTUNIT"
    ", ISSUEQTY, ISSUEDATE, HEADERSYSUNIQUEID, JOBLINESYSUNIQUEID, ISSUEWAREHOUSE, ISSUELOCATION, ISSUEUNITCOST"
    ", SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, ISSUESOURCE) values (:ORDERNUMBER"
    ", :COMPONENTTYPE, :COMPONENTCODE, :COMPONENTDESCRIPTION, :COMPONENTUNIT, :ISSUEQTY, :ISSUEDATE"
    ", :HEADERSYSUNIQUEID, :JOBLINESYSUNIQUEID, :ISSUEWAREHOUSE, :ISSUELOCATION, :ISSUEUNITCOST, :SERIALNO"
    ", :EXPIRYDATE, :BATCHNO, :REVISIONNO, :ITEMGRADE, :ITEMCOLOUR, :ITEMSIZE, 'Issues')");

// These rows are requests only. Those of one posting share a JOBISSUEPORECEIPTID, which is how
// CREATE_JOBPORECEIPTS is told which ones to handle.
const QString kReceiptInsert = QStringLiteral(
    "insert into JOBISSUEPORECEIPTS (JOBISSUEPORECEIPTID, SOURCETABLENAME, SOURCESYSUNIQUEID, RECEIPTQTY"
    ", RECEIPTUNITPRICE, PURCHASEORDERNUMBER, ISSUEDATE, EXPIRYDATE, SERIALNO, BATCHNO, REVISIONNO, ITEMGRADE"
    ", ITEMCOLOUR, ITEMSIZE) values (:JOBISSUEPORECEIPTID, :SOURCETABLENAME, :SOURCESYSUNIQUEID, :RECEIPTQTY"
    ", :RECEIPTUNITPRICE, :PURCHASEORDERNUMBER, :ISSUEDATE, :EXPIRYDATE, :SERIALNO, :BATCHNO, :REVISIONNO"
    ", :ITEMGRADE, :ITEMCOLOUR, :ITEMSIZE)");

// A new job line for a code the task has no line of: "Open", ordered 0,
// priced for quantity 0 for the job's customer at the job's date.
qint64 insertJobLine(const JobIssueRow &row, const QDate &OrderDate, const documents::JobLinePriceContext &job,
                     db::Transaction *t)
{
    documents::NewJobLine line;
    line.TaskName = row.TaskName;
    line.CodeType = row.CodeType;
    line.LineCode = row.LineCode;
    line.LinkedCatalogueName = row.LinkedCatalogueName;
    line.LineDescription = row.LineDescription;
    line.LineUnit = row.LineUnit;
    // The notes of the row that causes the new line become the line's notes as well as the
    // actual's; later rows joining the same line add theirs only to their own actual.
    line.LineNotes = row.RecordedNotes;
    // The price follows the job's date, not the date of issue: material issued in March on a job
    // dated in January is priced as of January.
    line.PriceDate = OrderDate;
    return documents::InsertPricedJobLine(job, line, t);
}

// A new requirement under the task bill's line for a component it lacks:
// quantities 0, described from the code's master.
qint64 insertRequirement(const JobIssueRow &row, const QString &OrderNumber, double JobLineId, db::Transaction *t)
{
    // The row's own LineDescription is not handed over here; it is kept on the issue written under
    // the requirement.
    return documents::InsertJobRequirement({.OrderNumber = OrderNumber,
                                            .TaskName = row.TaskName,
                                            .ComponentType = row.CodeType,
                                            .ComponentCode = row.LineCode,
                                            .ComponentUnit = row.LineUnit,
                                            .LinkedCatalogueName = row.LinkedCatalogueName,
                                            .PerLineCost = QVariant(),
                                            .JobLineId = qint64(JobLineId)},
                                           t);
}

// Tries to take the job's header row for this transaction, which then keeps it until commit or
// rollback. False means only that another transaction has the row; other database errors go on to
// the caller.
bool lockJobHeader(db::Transaction &Transaction, const QString &OrderNumber)
{
    try {
        db::Query lock(&core::companyDatabase(),
                       QStringLiteral("select ORDERNUMBER from JOBHEADER where ORDERNUMBER=:ORDERNUMBER with lock"),
                       &Transaction);
        // A held job is an answer here, not an error to report.
        lock.description = QStringLiteral("job issue lock nodberror");
        lock.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
        lock.execute();
        // The database locks a row "with lock" as it is fetched, so this fetch is what takes the
        // lock. Without it the statement could run and hold nothing.
        lock.next();
        lock.close();
        return true;
    } catch (const db::DbError &e) {
        // Only a conflict may be answered with "busy". A lost connection or a bad statement would
        // otherwise be shown to the user as another workstation's work.
        if (!e.isConflict())
            throw;
        return false;
    }
}

// Builds the key under which lines and requirements added by this posting are found again. The
// first and last parts ignore case, the code type does not. The line feeds keep the parts apart:
// without them "AB" with "C" and "A" with "BC" would give the same key.
QString lineKey(const QString &a, const QString &b, const QString &c)
{
    return a.toUpper() + QLatin1Char('\n') + b + QLatin1Char('\n') + c.toUpper();
}

} // namespace

QList<JobIssueRow> jobIssueRowsOf(db::DataSet &Issues)
{
    QList<JobIssueRow> rows;
    const auto at = [&](int r, const char *f) { return Issues.valueAt(r, QLatin1String(f)); };
    const auto textAt = [&](int r, const char *f) { return db::variantText(at(r, f)); };
    // Rows are added one for one, none left out, so a position in the list is also the row number
    // in the grid. JobIssueRefused depends on that to point at the right row.
    for (int r = 0; r < Issues.recordCount(); ++r) {
        JobIssueRow p;
        p.OrderNumber = textAt(r, "OrderNumber");
        p.DateIssued = at(r, "DateIssued").toDateTime();
        p.TaskName = textAt(r, "TaskName");
        p.LineNumber = at(r, "LineNumber").toInt();
        p.CodeType = textAt(r, "CodeType");
        p.LineCode = textAt(r, "LineCode");
        p.LineUnit = textAt(r, "LineUnit");
        p.OrderQty = documents::decimalValue(at(r, "OrderQty"));
        p.IssueQty = documents::decimalValue(at(r, "IssueQty"));
        p.TotalIssuedQty = documents::decimalValue(at(r, "TotalIssuedQty"));
        p.IssueUnitCost = documents::decimalValue(at(r, "IssueUnitCost"));
        p.LineDescription = textAt(r, "LineDescription");
        p.SourcedBy = textAt(r, "SourcedBy");
        p.ChargeStyle = textAt(r, "ChargeStyle");
        p.NonChargeCode = textAt(r, "NonChargeCode");
        p.WarehouseCode = textAt(r, "WarehouseCode");
        p.LocationCode = textAt(r, "LocationCode");
        p.SerialNo = textAt(r, "SerialNo");
        p.ExpiryDate = issueDateOf(at(r, "ExpiryDate"));
        p.BatchNo = textAt(r, "BatchNo");
        p.RevisionNo = textAt(r, "RevisionNo");
        p.ItemGrade = textAt(r, "ItemGrade");
        p.ItemColour = textAt(r, "ItemColour");
        p.ItemSize = textAt(r, "ItemSize");
        p.RecordedNotes = textAt(r, "RecordedNotes");
        p.LinkedCatalogueName = textAt(r, "LinkedCatalogueName");
        p.SupplierName = textAt(r, "SupplierName");
        p.PurchaseOrder = textAt(r, "PurchaseOrder");
        p.TableName = textAt(r, "TableName");
        // The id passes through a double, which holds whole numbers exactly up to 2^53.
        p.SourceId = qint64(at(r, "SYSUNIQUEID").toDouble());
        rows << p;
    }
    return rows;
}

// Hands on every row, also those of other code types or without a quantity, so that the row number
// in the failure is the batch's own. The result is returned, not thrown: the caller has to look at
// its message.
JobIssueRefused CheckJobIssueRows(const QList<JobIssueRow> &Rows)
{
    QList<documents::IssueTrackingRow> rows;
    for (const JobIssueRow &j : Rows)
        rows << documents::IssueTrackingRow{j.CodeType,  j.LineCode,  j.IssueQty,   j.SerialNo,
                                            j.ExpiryDate, j.BatchNo,   j.RevisionNo, j.ItemGrade,
                                            j.ItemColour, j.ItemSize};
    const documents::IssueTrackingFailure f = documents::CheckIssueRowTracking(rows, QStringLiteral("issued"), false);
    return JobIssueRefused(f.row, f.message);
}

// The rule in JOBRULES is looked up only when a row could use it; a batch without purchased rows
// is answered from memory.
bool JobIssuesMakeReceipts(const QList<JobIssueRow> &Rows)
{
    bool any = false;
    for (const JobIssueRow &row : Rows)
        any = any || comesFromPurchaseOrder(row);
    return any
           && core::GetSQLFieldAsBoolean(QStringLiteral("from JOBRULES"), QStringLiteral("CREATEPORECEIPTSFROMJOBISSUES"));
}

// Works out where each row will go without writing anything. The answers are gathered here because
// the user may have to choose from a list, and the job's header should not stay locked while a
// list is open.
QList<JobIssueTarget> ResolveJobIssueTargets(const QList<JobIssueRow> &Rows, bool MakeReceipts)
{
    QList<JobIssueTarget> targets;
    // Whether a task is a task-bill task, asked once per task. The key is the task name alone, so
    // the rows of one call must belong to one job.
    QHash<QString, bool> taskBill;
    for (int r = 0; r < Rows.size(); ++r) {
        const JobIssueRow &row = Rows[r];
        JobIssueTarget t;
        // A line number of 0 means none and becomes an empty string, which leaves the search
        // without a number to match.
        const QString number = row.LineNumber ? QString::number(row.LineNumber) : QString();
        // Tested first, so that a row that will write nothing neither asks the user a question nor
        // causes a refusal.
        if (row.IssueQty.isZero()) {
            t.kind = JobIssueTarget::Skip;
        } else if (MakeReceipts && comesFromPurchaseOrder(row)) {
            // With the receipts rule off, a purchased row falls through to the branch below and is
            // posted as an ordinary actual or issue.
            t.kind = JobIssueTarget::Receipt;
        } else {
            // In upper case, so that "Fitting" and "FITTING" share one answer.
            const QString taskKey = row.TaskName.toUpper();
            if (!taskBill.contains(taskKey))
                taskBill.insert(taskKey, documents::GetTaskJobLineLink(row.OrderNumber, row.TaskName));
            if (taskBill.value(taskKey)) {
                t.kind = JobIssueTarget::Issue;
                t.jobLineId = documents::GetTaskBillJobLineID(row.OrderNumber, row.TaskName);
                if (t.jobLineId <= 0)
                    throw JobIssueRefused(r, QStringLiteral("Task ") + row.TaskName
                                                 + QStringLiteral(" has no Task Bill line to issue against"));
                // With no requirement for the component, requirementId stays 0 and the writing
                // adds one. Searching only when there is something to find keeps that case apart
                // from a line number that did not match.
                if (documents::CountRequirementsForComponent(row.CodeType, row.LineCode, t.jobLineId) > 0) {
                    t.requirementId = documents::SelectJobLineRequirementForIssue(
                        row.OrderNumber, row.TaskName, row.LineCode, row.CodeType, row.LineDescription, number,
                        t.jobLineId);
                    // The component is on the task bill but not at the row's line number: 30 typed
                    // where it stands at 20 is searched again without the number, and finds 20 or
                    // asks among several.
                    if (t.requirementId == documents::kNoIssueTarget && !number.isEmpty())
                        t.requirementId = documents::SelectJobLineRequirementForIssue(
                            row.OrderNumber, row.TaskName, row.LineCode, row.CodeType, row.LineDescription, QString(),
                            t.jobLineId);
                }
            } else {
                t.kind = JobIssueTarget::Actual;
                // No line of the code on the task at all: a new one (0).
                t.jobLineId = documents::SelectJobLineForIssue(row.OrderNumber, row.TaskName, row.LineCode,
                                                               row.CodeType, row.LineDescription, number);
                // A line number that matches none of the code's lines on
                // the task: the code's line found without it.
                if (t.jobLineId == documents::kNoJobLineForIssue && !number.isEmpty())
                    t.jobLineId = documents::SelectJobLineForIssue(row.OrderNumber, row.TaskName, row.LineCode,
                                                                   row.CodeType, row.LineDescription, QString());
                if (t.jobLineId == documents::kNoJobLineForIssue)
                    t.jobLineId = 0;
            }
        }
        // Added for skipped rows too; leaving one out would shift the target of every row after
        // it.
        targets << t;
    }
    return targets;
}

namespace {

// Waiting with a limit lets a short posting elsewhere finish first. When the 5 seconds run out the
// lock statement fails with a conflict, which lockJobHeader turns into false.
db::TransactionParams postingParams()
{
    db::TransactionParams params = db::TransactionParams::write();
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    return params;
}

// The job's header row held by the posting's transaction, or kJobIssuesBusy.
void holdJobHeader(db::UnitOfWork &unit, db::Transaction &transaction, const QString &OrderNumber)
{
    // Nothing has been written at this point, so the rollback only ends the transaction before the
    // refusal reaches the caller. Row -1 marks a refusal of the whole batch.
    if (!lockJobHeader(transaction, OrderNumber)) {
        unit.rollback();
        throw JobIssueRefused(-1, kJobIssuesBusy);
    }
}

// Writes the rows inside the caller's transaction and never commits or rolls back itself. The
// counts it returns therefore hold only once the caller has committed.
JobIssuePostingResult writeJobIssueRows(db::Transaction &transaction, const QString &OrderNumber,
                                        const QDate &OrderDate, bool OverrideLocations,
                                        const QList<JobIssueRow> &Rows, const QList<JobIssueTarget> &Targets,
                                        bool MakeReceipts)
{
    JobIssuePostingResult result;
    db::Database &database = core::companyDatabase();
    // One number for the whole posting, drawn only when receipts are to be made. Without
    // MakeReceipts it stays 0, which is why the targets must have been resolved with the same
    // flag.
    const qint64 receiptId = MakeReceipts ? common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1) : 0;
    // Read at the first new job line and kept for the others, so a posting that adds no line never
    // reads it.
    std::optional<documents::JobLinePriceContext> pricing;
    // What this posting added, so a later row of the same code goes to it.
    QHash<QString, qint64> addedLines, addedRequirements;
    // Both statements are reused from row to row. Each row sets every parameter, empty values
    // included, so nothing of the row before can be written again.
    db::Query actual(&database, kActualInsert, &transaction);
    db::Query issue(&database, kIssueInsert, &transaction);
    std::optional<db::Query> receipt;
    for (int r = 0; r < Rows.size(); ++r) {
        const JobIssueRow &row = Rows[r];
        // A missing target reads as a default one, which is Skip: with 5 rows and 4 targets the
        // last row would be passed over without an error.
        const JobIssueTarget t = Targets.value(r);
        switch (t.kind) {
        case JobIssueTarget::Skip: break;
        case JobIssueTarget::Receipt: {
            if (!receipt)
                receipt.emplace(&database, kReceiptInsert, &transaction);
            db::Query &q = *receipt;
            q.setParam(QStringLiteral("JOBISSUEPORECEIPTID"), receiptId);
            q.setParam(QStringLiteral("SOURCETABLENAME"), row.TableName);
            q.setParam(QStringLiteral("SOURCESYSUNIQUEID"), row.SourceId);
            q.setParam(QStringLiteral("RECEIPTQTY"), QVariant::fromValue(row.IssueQty));
            q.setParam(QStringLiteral("RECEIPTUNITPRICE"), QVariant::fromValue(row.IssueUnitCost));
            q.setParam(QStringLiteral("PURCHASEORDERNUMBER"), row.PurchaseOrder);
            q.setParam(QStringLiteral("ISSUEDATE"), issueDateParam(row));
            // The receipt request takes the expiry as a date with time, at the start of the day;
            // issues and actuals take the plain date.
            q.setParam(QStringLiteral("EXPIRYDATE"),
                       row.ExpiryDate.isValid() ? QVariant(row.ExpiryDate.startOfDay()) : QVariant());
            q.setParam(QStringLiteral("SERIALNO"), row.SerialNo);
            q.setParam(QStringLiteral("BATCHNO"), row.BatchNo);
            q.setParam(QStringLiteral("REVISIONNO"), row.RevisionNo);
            q.setParam(QStringLiteral("ITEMGRADE"), row.ItemGrade);
            q.setParam(QStringLiteral("ITEMCOLOUR"), row.ItemColour);
            q.setParam(QStringLiteral("ITEMSIZE"), row.ItemSize);
            q.execute();
            ++result.receipts;
            break;
        }
        case JobIssueTarget::Issue: {
            qint64 requirement = qint64(t.requirementId);
            // 0 means the task bill had no such component when the targets were resolved. An
            // earlier row of this posting may have added it since, so that is looked up before
            // another is made.
            if (requirement == 0) {
                // The job line's id stands in for the task, so the same component on two task
                // bills gets a requirement under each.
                const QString key = lineKey(QString::number(qint64(t.jobLineId)), row.CodeType, row.LineCode);
                requirement = addedRequirements.value(key);
                if (requirement == 0) {
                    requirement = insertRequirement(row, OrderNumber, t.jobLineId, &transaction);
                    addedRequirements.insert(key, requirement);
                    ++result.newRequirements;
                }
            }
            issue.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
            issue.setParam(QStringLiteral("COMPONENTTYPE"), row.CodeType);
            issue.setParam(QStringLiteral("COMPONENTCODE"), row.LineCode);
            issue.setParam(QStringLiteral("COMPONENTDESCRIPTION"), row.LineDescription);
            issue.setParam(QStringLiteral("COMPONENTUNIT"), row.LineUnit);
            issue.setParam(QStringLiteral("ISSUEQTY"), QVariant::fromValue(row.IssueQty));
            issue.setParam(QStringLiteral("ISSUEDATE"), issueDateParam(row));
            issue.setParam(QStringLiteral("HEADERSYSUNIQUEID"), requirement);
            issue.setParam(QStringLiteral("JOBLINESYSUNIQUEID"), qint64(t.jobLineId));
            issue.setParam(QStringLiteral("ISSUEWAREHOUSE"), row.WarehouseCode);
            issue.setParam(QStringLiteral("ISSUELOCATION"), row.LocationCode);
            issue.setParam(QStringLiteral("ISSUEUNITCOST"),
                           row.CodeType == kPostDescriptor ? QVariant::fromValue(row.IssueUnitCost) : QVariant());
            issue.setParam(QStringLiteral("SERIALNO"), row.SerialNo);
            issue.setParam(QStringLiteral("EXPIRYDATE"), dateParam(row.ExpiryDate));
            issue.setParam(QStringLiteral("BATCHNO"), row.BatchNo);
            issue.setParam(QStringLiteral("REVISIONNO"), row.RevisionNo);
            issue.setParam(QStringLiteral("ITEMGRADE"), row.ItemGrade);
            issue.setParam(QStringLiteral("ITEMCOLOUR"), row.ItemColour);
            issue.setParam(QStringLiteral("ITEMSIZE"), row.ItemSize);
            issue.execute();
            ++result.issues;
            break;
        }
        case JobIssueTarget::Actual: {
            qint64 line = qint64(t.jobLineId);
            if (line == 0) {
                // Two rows of a code the task lacks, quantities 3 and 2: the first inserts the
                // line and records it under this key, the second finds it. The result is newLines
                // 1 and actuals 2, with both actuals on one line. Without the key the code would
                // appear on the task twice.
                const QString key = lineKey(row.TaskName, row.CodeType, row.LineCode);
                line = addedLines.value(key);
                if (line == 0) {
                    if (!pricing)
                        pricing = documents::ReadJobLinePriceContext(OrderNumber, &transaction);
                    line = insertJobLine(row, OrderDate, *pricing, &transaction);
                    addedLines.insert(key, line);
                    ++result.newLines;
                }
            }
            actual.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
            actual.setParam(QStringLiteral("CODETYPE"), row.CodeType);
            actual.setParam(QStringLiteral("LINECODE"), row.LineCode);
            actual.setParam(QStringLiteral("ACTUALUNIT"), row.LineUnit);
            actual.setParam(QStringLiteral("ACTUALQTY"), QVariant::fromValue(row.IssueQty));
            actual.setParam(QStringLiteral("ACTUALDATE"), issueDateParam(row));
            actual.setParam(QStringLiteral("HEADERSYSUNIQUEID"), line);
            actual.setParam(QStringLiteral("CHARGESTYLE"), row.ChargeStyle);
            actual.setParam(QStringLiteral("TASKNAME"), row.TaskName);
            actual.setParam(QStringLiteral("NONCHARGECODE"), row.NonChargeCode);
            actual.setParam(QStringLiteral("RECORDEDNOTES"), row.RecordedNotes);
            actual.setParam(QStringLiteral("ACTUALWAREHOUSE"), row.WarehouseCode);
            actual.setParam(QStringLiteral("ACTUALLOCATION"), row.LocationCode);
            actual.setParam(QStringLiteral("ACTUALUNITCOST"),
                            row.CodeType == kPostDescriptor ? QVariant::fromValue(row.IssueUnitCost) : QVariant());
            actual.setParam(QStringLiteral("SERIALNO"), row.SerialNo);
            actual.setParam(QStringLiteral("EXPIRYDATE"), dateParam(row.ExpiryDate));
            actual.setParam(QStringLiteral("BATCHNO"), row.BatchNo);
            actual.setParam(QStringLiteral("REVISIONNO"), row.RevisionNo);
            actual.setParam(QStringLiteral("ITEMGRADE"), row.ItemGrade);
            actual.setParam(QStringLiteral("ITEMCOLOUR"), row.ItemColour);
            actual.setParam(QStringLiteral("ITEMSIZE"), row.ItemSize);
            actual.setParam(QStringLiteral("RECEIPTDESCRIPTION"), row.LineDescription);
            actual.setParam(QStringLiteral("OVERRIDELOCATIONS"), OverrideLocations ? 1 : 0);
            actual.execute();
            ++result.actuals;
            break;
        }
        }
    }
    // Run once, after the last row, so that the procedure finds every request of this posting. It
    // shares the transaction because the requests are not yet committed, and a failure in it
    // undoes the rows as well.
    if (result.receipts > 0) {
        db::Query create(&database, QStringLiteral("execute procedure CREATE_JOBPORECEIPTS(:PASSEDID)"), &transaction);
        create.setParam(QStringLiteral("PASSEDID"), receiptId);
        create.execute();
    }
    return result;
}

} // namespace

// The posting without the recalculation bracket: it neither holds the job nor brings its totals up
// to date. A caller that uses it directly has to see to both, as PostJobIssueBatch does.
JobIssuePostingResult PostJobIssueRows(const QString &OrderNumber, const QDate &OrderDate, bool OverrideLocations,
                                       const QList<JobIssueRow> &Rows, const QList<JobIssueTarget> &Targets,
                                       bool MakeReceipts)
{
    db::Transaction transaction(&core::companyDatabase(), postingParams());
    db::UnitOfWork unit(&transaction);
    holdJobHeader(unit, transaction, OrderNumber);
    const JobIssuePostingResult result =
        writeJobIssueRows(transaction, OrderNumber, OrderDate, OverrideLocations, Rows, Targets, MakeReceipts);
    // The single commit makes the rows visible and frees the header row together.
    unit.commit();
    return result;
}

namespace {

// The source of a planned line or requirement as the batch shows it.
void prefillSupply(JobIssueRow &row, const QString &SourceTable, qint64 LineId, const db::Decimal &Outstanding,
                   const TJobIssuesPrefill &Options)
{
    QString supplier, order, sourcedBy;
    // The number of sources decides everything below: 0 is internal, 1 fills supplier, order and
    // source from the three output arguments, and more than 1 leaves them unused.
    const int sources = documents::GetSingleDirectSupplySource(SourceTable, supplier, order, sourcedBy, double(LineId));
    if (sources == 0) {
        row.SourcedBy = QStringLiteral("Internal");
        // With 10 ordered and 4 issued the row proposes 6, or 0 under PrefillWithZero.
        row.IssueQty = Options.PrefillWithZero ? db::Decimal(0) : Outstanding;
        return;
    }
    // Set before the test for several sources, so that "Multiple" rows get their quantity too. For
    // the same 10 and 4 it is 6 with PrefillAll and 0 without.
    row.IssueQty = Options.PrefillAll ? Outstanding : db::Decimal(0);
    if (sources > 1) {
        row.SourcedBy = QStringLiteral("Multiple");
        return;
    }
    row.SupplierName = supplier;
    row.PurchaseOrder = order;
    row.SourcedBy = sourcedBy;
    row.TableName = SourceTable;
    // SourceId is the id of the supply source row, not of the job line or requirement. A receipt
    // request later writes it with TableName as its source, so the two must be set as a pair.
    row.SourceId = db::variantInt64(
        common::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from %1 where HEADERSYSUNIQUEID=:H order by "
                                               "SYSUNIQUEID")
                                    .arg(SourceTable),
                                {{QStringLiteral("H"), LineId}})
            .value(QStringLiteral("SYSUNIQUEID")));
    // A single source without an order number keeps the default unit cost, as there is no purchase
    // line to take one from.
    if (!order.trimmed().isEmpty())
        row.IssueUnitCost = documents::GetPurchaseLinePrice(order, row.SourceId);
}

} // namespace

QList<JobIssueRow> PrefillJobIssueRows(const TJobIssuesPrefill &Options)
{
    QList<JobIssueRow> rows;
    // With none of the three options set, only the lines of Options.TaskName are listed; any one
    // of them widens the list to the whole job.
    const bool singleTask = !Options.PrefillAllLines && !Options.PrefillWithZero && !Options.PrefillAll;
    // The column names come from the table's own metadata.
    QString extra;
    // The names are put straight behind SYSUNIQUEID in the select, so the text has to bring its
    // own leading comma. Splitting it with SkipEmptyParts drops the empty piece that comma would
    // give.
    common::GetAdditionalFieldNames(QStringLiteral("JOBLINES"), extra);
    const QStringList additional = extra.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // "is distinct from" also keeps lines whose code type is null; a plain "<>" would lose them.
    QString sql = QStringLiteral("select TASKNAME, CODETYPE, LINENUMBER, LINEDESCRIPTION, LINECODE, LINEUNIT, "
                                 "ORDERQTY, TOTALISSUEDQTY, SYSUNIQUEID%1 from JOBLINES where ORDERNUMBER=:O and "
                                 "CODETYPE is distinct from 'Labour Code'")
                      .arg(extra);
    if (singleTask)
        sql += QStringLiteral(" and TASKNAME=:T");
    // Null quantities count as 0. A line of 10 with 4 issued stays, one with 10 or 12 issued is
    // left out, and a "Task Bill Code" line left out here takes its requirements with it.
    if (!Options.PrefillWithZero)
        sql += QStringLiteral(" and coalesce(ORDERQTY, 0) - coalesce(TOTALISSUEDQTY, 0) > 0");
    sql += QStringLiteral(" order by ORDERNUMBER, TASKNAME, LINENUMBER");
    QVariantMap params = {{QStringLiteral("O"), Options.OrderNo}};
    if (singleTask)
        params.insert(QStringLiteral("T"), Options.TaskName);
    const QVector<QVariantMap> lines = common::ReadRows(*core::companyReadTransaction(), sql, params);
    core::ShowProgress(QStringLiteral("Prefilling Issue Lines..."), int(lines.size()), false);
    // Closes the progress window on every way out, also when a query inside the loop throws.
    const auto closeProgress = qScopeGuard([] { core::HideProgress(); });
    int step = 0;
    for (const QVariantMap &line : lines) {
        core::UpdateProgress(++step);
        const auto text = [&line](const char *f) { return db::variantText(line.value(QLatin1String(f))); };
        const qint64 lineId = db::variantInt64(line.value(QStringLiteral("SYSUNIQUEID")));
        // What the rows from one job line have in common. The requirements of a task bill each
        // start from a copy, so they carry the additional fields of the bill's line.
        JobIssueRow base;
        base.OrderNumber = Options.OrderNo;
        base.DateIssued = Options.LineDate;
        base.TaskName = text("TASKNAME");
        base.ChargeStyle = QStringLiteral("Chargeable");
        for (const QString &f : additional)
            base.AdditionalFields.insert(f, line.value(f));
        // An ordinary line gives one row. A task bill's line gives none of its own, only one for
        // each requirement that passes the query below, which can be none.
        if (text("CODETYPE") != QLatin1String("Task Bill Code")) {
            JobIssueRow row = base;
            row.CodeType = text("CODETYPE");
            row.LineCode = text("LINECODE");
            row.LineNumber = line.value(QStringLiteral("LINENUMBER")).toInt();
            row.LineDescription = text("LINEDESCRIPTION");
            row.LineUnit = text("LINEUNIT");
            row.OrderQty = documents::decimalValue(line.value(QStringLiteral("ORDERQTY")));
            row.TotalIssuedQty = documents::decimalValue(line.value(QStringLiteral("TOTALISSUEDQTY")));
            prefillSupply(row, QStringLiteral("JOBLINESOURCE"), lineId, row.OrderQty - row.TotalIssuedQty, Options);
            rows << row;
            continue;
        }
        QString requirementSql = QStringLiteral(
            "select COMPONENTTYPE, COMPONENTCODE, LINENUMBER, COMPONENTDESCRIPTION, COMPONENTUNIT, PERLINEQTY, "
            "TOTALREQUIREDQTY, TOTALISSUEDQTY, SYSUNIQUEID from JOBLINEREQUIREMENTS where ORDERNUMBER=:O and "
            "HEADERSYSUNIQUEID=:H and COMPONENTTYPE is distinct from 'Labour Code'");
        if (!Options.PrefillWithZero)
            requirementSql += QStringLiteral(" and coalesce(TOTALREQUIREDQTY, 0) - coalesce(TOTALISSUEDQTY, 0) > 0");
        requirementSql += QStringLiteral(" order by ORDERNUMBER, TASKNAME, LINENUMBER");
        for (const QVariantMap &q :
             common::ReadRows(*core::companyReadTransaction(), requirementSql,
                                 {{QStringLiteral("O"), Options.OrderNo}, {QStringLiteral("H"), lineId}})) {
            const auto field = [&q](const char *f) { return db::variantText(q.value(QLatin1String(f))); };
            JobIssueRow row = base;
            row.CodeType = field("COMPONENTTYPE");
            row.LineCode = field("COMPONENTCODE");
            row.LineNumber = q.value(QStringLiteral("LINENUMBER")).toInt();
            row.LineDescription = field("COMPONENTDESCRIPTION");
            row.LineUnit = field("COMPONENTUNIT");
            // OrderQty shows the quantity per line here, while the outstanding quantity below is
            // taken from the total required. With 2 per line, 20 required and 5 issued, the row
            // shows 2 and 15 are outstanding, so the one cannot be worked out from the other.
            row.OrderQty = documents::decimalValue(q.value(QStringLiteral("PERLINEQTY")));
            row.TotalIssuedQty = documents::decimalValue(q.value(QStringLiteral("TOTALISSUEDQTY")));
            // Requirements keep their supply sources in a table of their own; the id passed must
            // be the requirement's, not that of the job line.
            prefillSupply(row, QStringLiteral("JOBLINECONTENTSSOURCE"),
                          db::variantInt64(q.value(QStringLiteral("SYSUNIQUEID"))),
                          documents::decimalValue(q.value(QStringLiteral("TOTALREQUIREDQTY"))) - row.TotalIssuedQty,
                          Options);
            rows << row;
        }
    }
    return rows;
}

JobIssuePostingResult PostJobIssueBatch(const QString &OrderNumber, const QDate &OrderDate, bool OverrideLocations,
                                        const QList<JobIssueRow> &Rows, const QList<JobIssueTarget> &Targets,
                                        bool MakeReceipts)
{
    // The header is held before the job is: a batch refused because
    // another workstation posts the job leaves that posting's hold and
    // recalculation to it.
    db::Transaction transaction(&core::companyDatabase(), postingParams());
    db::UnitOfWork unit(&transaction);
    // Outside the try block on purpose of order: a refusal here leaves before the job is held, so
    // release is not run for it.
    holdJobHeader(unit, transaction, OrderNumber);
    documents::BlockJobRecalculation(OrderNumber);
    // Brings the job's totals up to date and then lets it go. Unblocking comes last, so that the
    // job stays held until its new figures are written.
    const auto release = [&OrderNumber] {
        documents::RecalculateJobActuals(OrderNumber);
        documents::RecalculateJobActualsValue(OrderNumber);
        documents::RecalculateJobValues(OrderNumber);
        documents::RefreshJobTaskStatistics(OrderNumber, 1, QString());
        documents::UnblockJobRecalculation(OrderNumber);
    };
    JobIssuePostingResult result;
    try {
        result = writeJobIssueRows(transaction, OrderNumber, OrderDate, OverrideLocations, Rows, Targets, MakeReceipts);
        unit.commit();
    } catch (...) {
        // Rolled back first: the recalculation writes the header this
        // transaction holds.
        if (transaction.inTransaction())
            unit.rollback();
        // Needed after a failure too: the job was held above, and without this it would stay held.
        // The rows are rolled back by now, so the figures are worked out from what was there
        // before.
        release();
        throw;
    }
    // After the commit, when the header row is free again for the recalculation to write and the
    // new rows are there to be counted.
    release();
    return result;
}

} // namespace jobs
