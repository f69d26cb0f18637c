/*
 * Posts a job issue batch: each unposted line becomes either an issue against a bill's requirement
 * or an actual on a job line, and is then marked Updated. Lines are read once in job order and
 * written in a transaction each, so a failure part way leaves earlier lines posted, and a later
 * run skips them. Around each job's run of lines the database's recalculation is blocked, then
 * done once and released. The batch header is marked Updated only after every line has gone
 * through. A tracking check over the same lines can be asked for before posting.
 */
#include "jobs/jobissuebatchposting.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/issuetargets.h"
#include "documents/issuetracking.h"
#include "documents/jobissuerows.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>

namespace jobs {

namespace {

const QString kTaskBillCode = QStringLiteral("Task Bill Code");
const QString kDescriptorCode = QStringLiteral("Descriptor Code");
const QString kUpdated = QStringLiteral("Updated");

// ORDERNUMBER must stay the leading sort column: posting treats neighbouring lines with the same
// order as one job and blocks and recalculates once per run of them. Sorted otherwise, a job could
// be recalculated several times.
const QString kBatchLines = QStringLiteral(
    "select SYSUNIQUEID, ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION, "
    "LINKEDCATALOGUENAME, ISSUEQTY, ISSUEUNITCOST, CHARGESTYLE, NONCHARGECODE, WAREHOUSECODE, LOCATIONCODE, "
    "SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, RECORDEDNOTES, LINESTATUS, "
    "KITSETLINEID, TOCONTAINERID, DATEISSUED from JOBISSUELINES where ISSUEBATCHNO=:BATCH "
    "order by ORDERNUMBER, TASKNAME, LINECODE, SYSUNIQUEID");

db::Database &database()
{
    return core::companyDatabase();
}

// The batch's lines as committed now, in the screen's order (job by job).
QVector<QVariantMap> batchLines(qint64 BatchNo)
{
    // A separate read transaction, finished before any line is written. The caller works on a copy
    // in memory and does not see status changes made while posting.
    db::Transaction read(&database(), db::TransactionParams::read());
    QVector<QVariantMap> lines = common::ReadRows(read, kBatchLines, {{QStringLiteral("BATCH"), BatchNo}});
    read.commit();
    return lines;
}

QString text(const QVariantMap &Line, const char *Column)
{
    return db::variantText(Line.value(QLatin1String(Column)));
}

// Returns the original variant when it has content, so a date or number keeps its type and is not
// turned into text.
QVariant nullIfBlank(const QVariant &Value)
{
    return db::variantText(Value).isEmpty() ? QVariant() : Value;
}

// The tracking values and places a line carries into its actual or issue,
// under the target table's names.
void copyTracking(const QVariantMap &Line, QVariantMap &Row, const char *Warehouse, const char *Location)
{
    // These columns have the same name in both target tables; only the warehouse and location
    // columns differ, so the caller names those.
    for (const char *c : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE",
                          "TOCONTAINERID"})
        Row.insert(QLatin1String(c), nullIfBlank(Line.value(QLatin1String(c))));
    Row.insert(QLatin1String(Warehouse), nullIfBlank(Line.value(QStringLiteral("WAREHOUSECODE"))));
    Row.insert(QLatin1String(Location), nullIfBlank(Line.value(QStringLiteral("LOCATIONCODE"))));
}

QVariant unitCostOf(const QVariantMap &Line)
{
    // Stock and labour are costed by the database; a descriptor carries the
    // cost the line was given.
    return text(Line, "CODETYPE") == kDescriptorCode ? Line.value(QStringLiteral("ISSUEUNITCOST")) : QVariant();
}

// A line without a date is posted as of today.
QVariant issueDateOf(const QVariantMap &Line)
{
    const QVariant d = Line.value(QStringLiteral("DATEISSUED"));
    return d.isNull() ? QVariant(QDate::currentDate()) : d;
}

// The exception leaves the line's transaction before its commit and ends the posting at this line,
// after the held job has been released.
[[noreturn]] void refuseNoJobLine(const QVariantMap &Line)
{
    throw core::RecordRefused(QStringLiteral("No Job Line was found to issue ") + text(Line, "LINECODE")
                              + QStringLiteral(" to on Job ") + text(Line, "ORDERNUMBER") + QStringLiteral(", Task ")
                              + text(Line, "TASKNAME"));
}

// What one posting learns once per job or task.
struct PostingCache {
    QHash<QString, documents::JobLinePriceContext> jobs;
    QHash<QString, bool> singleTaskBill;

    // The transaction is used only on a job's first request. The reference points into the hash,
    // and adding another job can invalidate it, so use it before asking for the next one.
    const documents::JobLinePriceContext &job(const QString &OrderNumber, db::Transaction *t)
    {
        auto it = jobs.find(OrderNumber);
        if (it == jobs.end())
            it = jobs.insert(OrderNumber, documents::ReadJobLinePriceContext(OrderNumber, t));
        return *it;
    }
    // The answer is kept for the whole posting, so rows written along the way cannot change how
    // later lines of the same task are routed.
    bool taskHasSingleTaskBill(const QString &OrderNumber, const QString &TaskName)
    {
        // The line break keeps the pairs apart: order "A1" with task "2B" and order "A12" with
        // task "B" would otherwise share a key.
        const QString key = OrderNumber + QLatin1Char('\n') + TaskName;
        auto it = singleTaskBill.find(key);
        if (it == singleTaskBill.end())
            it = singleTaskBill.insert(key, documents::TaskHasSingleTaskBill(OrderNumber, TaskName));
        return *it;
    }
};

// A component of a task bill or kitset: an issue to one of the bill line's
// requirements, the requirement made first when the code was not planned.
void writeComponentIssue(const QVariantMap &Line, qint64 BatchNo, double KitsetLineId, db::Transaction *t)
{
    const QString order = text(Line, "ORDERNUMBER"), task = text(Line, "TASKNAME");
    const QString codeType = text(Line, "CODETYPE"), code = text(Line, "LINECODE");
    const double target = KitsetLineId != 0 ? KitsetLineId : documents::GetJobLineIDForTask(order, task, t);
    double requirement = 0;
    // A requirement is made only when the owner is known and has none for this code. In every
    // other case requirement stays 0, which sends the flow to the selection below.
    if (target > 0 && documents::CountRequirementsForComponent(codeType, code, target, t) == 0)
        requirement = double(documents::InsertJobRequirement({.OrderNumber = order,
                                                              .TaskName = task,
                                                              .ComponentType = codeType,
                                                              .ComponentCode = code,
                                                              .ComponentUnit = text(Line, "LINEUNIT"),
                                                              .LinkedCatalogueName = text(Line, "LINKEDCATALOGUENAME"),
                                                              .PerLineCost = QVariant(),
                                                              .JobLineId = qint64(target)},
                                                             t));
    // Looked up after the insert and with its own call: the issue row needs the bill's job line as
    // well as the requirement.
    const double jobLine = KitsetLineId != 0 ? KitsetLineId : documents::GetTaskBillJobLineID(order, task, t);
    // Still 0 means none was made above, so an existing one is chosen using the line's description
    // and number too. Line number 0 is passed as an empty string, meaning no number was given.
    if (requirement == 0) {
        const int number = Line.value(QStringLiteral("LINENUMBER")).toInt();
        requirement = documents::SelectJobLineRequirementForIssue(
            order, task, code, codeType, text(Line, "LINEDESCRIPTION"), number ? QString::number(number) : QString(),
            KitsetLineId, t);
    }
    // An issue that names no bill line or requirement would be lost.
    if (requirement <= 0 || jobLine <= 0)
        refuseNoJobLine(Line);
    // The row carries two links: HEADERSYSUNIQUEID to the requirement and JOBLINESYSUNIQUEID to
    // the job line that owns it. RECEIPTNUMBER holds the batch number as text, which ties the
    // issue back to its batch.
    QVariantMap row{{QStringLiteral("ORDERNUMBER"), order},
                    {QStringLiteral("COMPONENTTYPE"), codeType},
                    {QStringLiteral("COMPONENTCODE"), code},
                    {QStringLiteral("COMPONENTDESCRIPTION"), nullIfBlank(Line.value(QStringLiteral("LINEDESCRIPTION")))},
                    {QStringLiteral("COMPONENTUNIT"), nullIfBlank(Line.value(QStringLiteral("LINEUNIT")))},
                    {QStringLiteral("ISSUEQTY"), Line.value(QStringLiteral("ISSUEQTY"))},
                    {QStringLiteral("ISSUEDATE"), issueDateOf(Line)},
                    {QStringLiteral("HEADERSYSUNIQUEID"), qint64(requirement)},
                    {QStringLiteral("JOBLINESYSUNIQUEID"), qint64(jobLine)},
                    {QStringLiteral("ISSUEUNITCOST"), unitCostOf(Line)},
                    {QStringLiteral("RECEIPTNUMBER"), QString::number(BatchNo)},
                    {QStringLiteral("ISSUESOURCE"), documents::kIssueSourceIssues}};
    copyTracking(Line, row, "ISSUEWAREHOUSE", "ISSUELOCATION");
    documents::InsertPostingRow(QStringLiteral("JOBLINEISSUES"), row, t);
}

// Any other line: an actual of the job line, the line made first when the
// task has none of the code.
void writeActual(const QVariantMap &Line, qint64 BatchNo, PostingCache &Cache, db::Transaction *t)
{
    const QString order = text(Line, "ORDERNUMBER"), task = text(Line, "TASKNAME");
    const QString codeType = text(Line, "CODETYPE"), code = text(Line, "LINECODE");
    const int number = Line.value(QStringLiteral("LINENUMBER")).toInt();
    // Both branches below set this, and the check after them stops any id that is not above 0.
    double jobLine = documents::kNoJobLineForIssue;
    // A task bill line is the job's own plan and is never made here.
    if (codeType != kTaskBillCode && !documents::JobLineExists(order, task, code, number, codeType, t)) {
        // The job's pricing data is read only when a line must be made, then reused for the job's
        // later lines.
        const documents::JobLinePriceContext &job = Cache.job(order, t);
        documents::NewJobLine made;
        made.TaskName = task;
        made.CodeType = codeType;
        made.LineCode = code;
        made.LinkedCatalogueName = text(Line, "LINKEDCATALOGUENAME");
        made.LineDescription = text(Line, "LINEDESCRIPTION");
        made.LineUnit = text(Line, "LINEUNIT");
        made.LineNotes = text(Line, "RECORDEDNOTES");
        made.LineNumber = number;
        // A made line is priced as of the order's date, so lines added late are priced like the
        // order itself; today serves when the order has no valid date.
        made.PriceDate = job.OrderDate.isValid() ? job.OrderDate : QDate::currentDate();
        jobLine = double(documents::InsertPricedJobLine(job, made, t));
    } else {
        jobLine = documents::SelectJobLineForIssue(order, task, code, codeType, text(Line, "LINEDESCRIPTION"),
                                                   number ? QString::number(number) : QString(), t);
    }
    // Checked before the insert, because the actual hangs on this id through HEADERSYSUNIQUEID.
    if (jobLine <= 0)
        refuseNoJobLine(Line);
    QVariantMap row{{QStringLiteral("ORDERNUMBER"), order},
                    {QStringLiteral("CODETYPE"), codeType},
                    {QStringLiteral("LINECODE"), code},
                    {QStringLiteral("RECEIPTDESCRIPTION"), nullIfBlank(Line.value(QStringLiteral("LINEDESCRIPTION")))},
                    {QStringLiteral("ACTUALUNIT"), nullIfBlank(Line.value(QStringLiteral("LINEUNIT")))},
                    {QStringLiteral("ACTUALQTY"), Line.value(QStringLiteral("ISSUEQTY"))},
                    {QStringLiteral("ACTUALDATE"), issueDateOf(Line)},
                    {QStringLiteral("CHARGESTYLE"), nullIfBlank(Line.value(QStringLiteral("CHARGESTYLE")))},
                    {QStringLiteral("TASKNAME"), task},
                    {QStringLiteral("NONCHARGECODE"), nullIfBlank(Line.value(QStringLiteral("NONCHARGECODE")))},
                    {QStringLiteral("RECORDEDNOTES"), nullIfBlank(Line.value(QStringLiteral("RECORDEDNOTES")))},
                    {QStringLiteral("HEADERSYSUNIQUEID"), qint64(jobLine)},
                    {QStringLiteral("ACTUALUNITCOST"), unitCostOf(Line)},
                    {QStringLiteral("RECEIPTNUMBER"), QString::number(BatchNo)},
                    {QStringLiteral("ISSUESOURCE"), documents::kIssueSourceIssues}};
    copyTracking(Line, row, "ACTUALWAREHOUSE", "ACTUALLOCATION");
    documents::InsertPostingRow(QStringLiteral("JOBLINESACTUALS"), row, t);
}

// One line's rows and its "Updated", committed together or not at all.
void postLine(const QVariantMap &Line, qint64 BatchNo, PostingCache &Cache)
{
    // Each line has a transaction of its own, so one refused line does not undo those before it.
    db::Transaction transaction(&database(), db::TransactionParams::writeWaiting(30));
    db::UnitOfWork unit(&transaction);
    const double kitset = Line.value(QStringLiteral("KITSETLINEID")).toDouble();
    // A kitset line id makes the line a component whatever its type. Without one, it is a
    // component only if its task has a single task bill and the line is not that kind of bill
    // itself. So an item on a task with one bill goes to writeComponentIssue, while the task bill
    // line goes to writeActual.
    const bool component =
        kitset != 0
        || (text(Line, "CODETYPE") != kTaskBillCode
            && Cache.taskHasSingleTaskBill(text(Line, "ORDERNUMBER"), text(Line, "TASKNAME")));
    if (component)
        writeComponentIssue(Line, BatchNo, kitset, &transaction);
    else
        writeActual(Line, BatchNo, Cache, &transaction);
    // Runs in the same transaction as the rows above. Outside it, a failure between the two could
    // leave a line posted but not marked, and the next run would post it twice.
    db::execSql(database(), QStringLiteral("update JOBISSUELINES set LINESTATUS='Updated' where SYSUNIQUEID=:ID"),
                {{QStringLiteral("ID"), Line.value(QStringLiteral("SYSUNIQUEID"))}}, &transaction);
    unit.commit();
}

} // namespace

// LineId is passed on to receive the line the refusal is about, so that the caller can point to
// it.
QString JobIssueBatchTrackingRefusal(qint64 BatchNo, QVariant &LineId)
{
    // A posted line is not posted again, so it needs nothing more.
    return documents::FirstMissingTracking(batchLines(BatchNo), "CODETYPE", "LINECODE", &LineId,
                                           [](const QVariantMap &Line) { return text(Line, "LINESTATUS") == kUpdated; });
}

// May be run again after a failure: lines already marked Updated are skipped, and the header is
// then set once the rest succeed. Approvals false also approves the batch on posting; true leaves
// the approval status as it was.
void PostJobIssueBatchLines(qint64 BatchNo, bool Approvals)
{
    PostingCache cache;
    // The job whose lines are being written: held from the database's
    // recalculation until the posting moves on to the next job, then
    // recalculated once and released, also when a line fails.
    QString held;
    // Does nothing while no job is held, so it can be called before the first line and again after
    // the last. Clearing held stops a job from being released twice.
    const auto release = [&held] {
        if (!held.isEmpty())
            documents::RecalculateAndReleaseJob(held);
        held.clear();
    };
    try {
        for (const QVariantMap &line : batchLines(BatchNo)) {
            if (text(line, "LINESTATUS") == kUpdated)
                continue;
            const QString order = text(line, "ORDERNUMBER");
            // For lines of jobs J1, J1, J2 this blocks J1, posts two lines, recalculates and
            // releases J1, blocks J2 and posts one; the release after the loop finishes J2.
            if (order != held) {
                release();
                documents::BlockJobRecalculation(order);
                // Set only after the block has succeeded, so release never acts on a job that was
                // not blocked here.
                held = order;
            }
            postLine(line, BatchNo, cache);
        }
    } catch (...) {
        // The lines committed before the failure have changed the job, so it still needs its
        // recalculation; a job left blocked would keep outdated totals. The error then goes on to
        // the caller.
        release();
        throw;
    }
    // The loop releases a job only when the next one starts, so the last job is released here.
    release();
    QString sql = QStringLiteral("update JOBISSUES set ISSUESTATUS='Updated', ISSUEDATE=current_date");
    if (!Approvals)
        sql += QStringLiteral(", APPROVALSTATUS='Approved'");
    // Reached only when no line threw, so a batch with a refused line keeps its former status and
    // can be posted again.
    db::runInOwnTransaction(database(), [&](db::Transaction &t) {
        db::execSql(database(), sql + QStringLiteral(" where ISSUEBATCHNO=:BATCH"), {{QStringLiteral("BATCH"), BatchNo}},
                    &t);
    });
}

void RecalculateBlockedJobs()
{
    // The namespace qualifier is essential: without it the name would find this function and call
    // itself forever.
    documents::RecalculateBlockedJobs();
}

} // namespace jobs
