/*
 * Turns the due lines of a timesheet batch into labour rows on job and assembly orders.
 * PostTimesheetBatch reads the header and the lines, then gives each due line to postLine, which
 * picks one of three routes by the order type and the task's bill. Each line has its own
 * transaction, so a refusal undoes that line and leaves the earlier ones posted; the header is
 * marked last. TimesheetTotalsRefusal and TimesheetClosedOrdersWarning write nothing and answer
 * texts for the caller, as posting itself does not call them.
 */
#include "production/timesheetposting.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "documents/document.h"
#include "documents/issuetargets.h"
#include "documents/jobissuerows.h"
#include "documents/jobtasks.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "production/timesheetrules.h"

#include <QHash>
#include <QLocale>
#include <QScopeGuard>

namespace production {

namespace {

const QString kLabourCode = QStringLiteral("Labour Code");

db::Database &database()
{
    return core::companyDatabase();
}

QString text(const QVariantMap &Row, const char *Column)
{
    return db::variantText(Row.value(QLatin1String(Column)));
}

// Blank texts are stored as null; a filled value passes through with its own type.
QVariant nullIfBlank(const QVariant &Value)
{
    return db::variantText(Value).isEmpty() ? QVariant() : Value;
}

// A null and a missing column both read as 0 and so count as off.
bool flag(const QVariantMap &Row, const char *Column)
{
    return Row.value(QLatin1String(Column)).toInt() != 0;
}

// The read has its own short transaction, which is over before the caller goes on, so it does not
// stay open during posting's writes.
common::FirstRow readCommitted(const QString &Sql, const QVariantMap &Params)
{
    db::Transaction read(&database(), db::TransactionParams::read());
    common::FirstRow row = common::ReadFirstRow(Sql, Params, &read);
    read.commit();
    return row;
}

// The rows are in memory before the transaction ends, so the posting loop can write while it walks
// through them.
QVector<QVariantMap> readRowsCommitted(const QString &Sql, const QVariantMap &Params)
{
    db::Transaction read(&database(), db::TransactionParams::read());
    QVector<QVariantMap> rows = common::ReadRows(read, Sql, Params);
    read.commit();
    return rows;
}

// A column that text, flag or value() reads from a line has to be listed here; one left out would
// read as empty without an error. The order by sets the order of posting.
const QString kLines = QStringLiteral(
    "select SYSUNIQUEID, LINESTATUS, DATEWORKED, HOURSWORKED, ACTUALHOURS, INTERPRETED, ORDERTYPE, "
    "REFERENCENUMBER, EMPLOYEENAME, EMPLOYEERATESCALE, TASKORSTEPNAME, LABOURCODE, DAYSTARTTIME, DAYENDTIME, "
    "CHARGESTYLE, NONCHARGECODE, RECORDEDNOTES, COPYTOHISTORY, COPYTOLINE, COPYTOINVOICELINE "
    "from TIMESHEETLINES where TIMESHEETBATCHNO=:BATCH order by SYSUNIQUEID");

// The batch as posting reads it.
struct Batch {
    int number = 0;
    QString reference;
    bool useTimes = false;
};

// The labour code's master values posting uses.
struct Labour {
    QString description, unit;
    QVariant analysisGroup;
    // From ADDLINECODESTYLE: when on, each posting of the code makes its own line or requirement,
    // even if one exists.
    bool addLines = false;
};

// What one posting reads once per labour code or order.
struct PostingCache {
    // The cache lives for one PostTimesheetBatch call, so a changed master is read again at the
    // next posting.
    QHash<QString, Labour> labour;
    QHash<QString, documents::JobLinePriceContext> jobs;
    QHash<QString, bool> singleTaskBill;

    // An insert may move the hash's entries, so the reference is good only until the next call
    // with a new code. postLine asks once per line and has finished with the answer before the
    // next line.
    const Labour &labourOf(const QString &Code)
    {
        auto it = labour.find(Code);
        if (it == labour.end()) {
            // The entry is stored whether or not the master has the code, so an unknown code is
            // not asked for again at each line.
            const common::FirstRow m = common::ReadFirstRow(
                QStringLiteral("select LABOURDESCRIPTION, LABOURUNIT, ANALYSISGROUP, ADDLINECODESTYLE from "
                               "LABOURMASTER where LABOURCODE=:CODE"),
                {{QStringLiteral("CODE"), Code}});
            it = labour.insert(Code, Labour{db::variantText(m.value(QStringLiteral("LABOURDESCRIPTION"))),
                                            db::variantText(m.value(QStringLiteral("LABOURUNIT"))),
                                            m.value(QStringLiteral("ANALYSISGROUP")),
                                            m.value(QStringLiteral("ADDLINECODESTYLE")).toInt() != 0});
        }
        return *it;
    }
    // The first read of an order serves the rest of the batch, also after postToJobLine has added
    // a line to that order and re-priced it.
    const documents::JobLinePriceContext &job(const QString &OrderNumber)
    {
        auto it = jobs.find(OrderNumber);
        if (it == jobs.end())
            it = jobs.insert(OrderNumber, documents::ReadJobLinePriceContext(OrderNumber, nullptr));
        return *it;
    }
    bool taskHasSingleTaskBill(const QString &OrderNumber, const QString &TaskName)
    {
        // The line break keeps the two names apart: without it, order J1 with task 2A and order
        // J12 with task A would share the key J12A.
        const QString key = OrderNumber + QLatin1Char('\n') + TaskName;
        auto it = singleTaskBill.find(key);
        if (it == singleTaskBill.end())
            it = singleTaskBill.insert(key, documents::TaskHasSingleTaskBill(OrderNumber, TaskName));
        return *it;
    }
};

// One line being posted and the values its rows share.
struct LineContext {
    // The first three members are references, so a context must not outlive postLine's arguments
    // or the cache entry. postLine fills the members by position; a new one has to take its place
    // in that list too.
    const QVariantMap &line;
    const Batch &batch;
    const Labour &labour;
    QString order, task, code;
    // Worked out once in postLine: quantity is HOURSWORKED converted to the labour code's unit,
    // which need not be hours.
    QVariant quantity, unitCost;
    db::Transaction *transaction = nullptr;
};

// The exception leaves postLine before its commit, so a line or requirement made earlier for the
// same timesheet line is undone with it.
[[noreturn]] void refuseNoLine(const LineContext &c)
{
    throw core::RecordRefused(QStringLiteral("No Job Line was found to issue ") + c.code
                              + QStringLiteral(" to on Job ") + c.order + QStringLiteral(", Task ") + c.task);
}

QString dateText(const QVariant &Date)
{
    // The format set for the run goes first, the locale's short format stands in when it is blank.
    // A line without a date gives an empty text.
    QString format = core::run().RunFormatSettings.shortDateFormat;
    if (format.isEmpty())
        format = QLocale().dateFormat(QLocale::ShortFormat);
    return Date.toDate().toString(format);
}

QString timeText(const QVariant &Time)
{
    // Hours and minutes on the 24-hour clock whatever the locale: five past two in the afternoon
    // gives 14:05.
    return Time.isNull() ? QString() : Time.toTime().toString(QStringLiteral("HH:mm"));
}

// The notes copied to the order line the labour went to (Kind 0 job line,
// 1 assembly line); job lines also to their invoice instructions.
void copyNotesToLine(const LineContext &c, int Kind, qint64 LineKey)
{
    const QString notes = text(c.line, "RECORDEDNOTES");
    const QString date = dateText(c.line.value(QStringLiteral("DATEWORKED")));
    const QString start = timeText(c.line.value(QStringLiteral("DAYSTARTTIME")));
    const QString end = timeText(c.line.value(QStringLiteral("DAYENDTIME")));
    if (flag(c.line, "COPYTOLINE"))
        documents::AppendLineInstructions(notes, Kind, date, c.batch.useTimes, start, end, LineKey, c.transaction);
    // The two flags work independently, so a job line can get the notes in both places. For an
    // assembly line COPYTOINVOICELINE has no effect.
    if (Kind == 0 && flag(c.line, "COPYTOINVOICELINE"))
        documents::AppendInvoiceLineInstructions(notes, date, c.batch.useTimes, start, end, LineKey, c.transaction);
}

void copyNotesToHistory(const LineContext &c, const QString &NoteType)
{
    if (!flag(c.line, "COPYTOHISTORY"))
        return;
    // The note carries two times: the start of the day worked, and the moment of posting.
    const QDateTime now = QDateTime::currentDateTime();
    documents::AddHistoryNote(NoteType, c.order, QString(), QString(), text(c.line, "RECORDEDNOTES"),
                              c.line.value(QStringLiteral("DATEWORKED")).toDate().startOfDay(), now, *c.transaction);
}

// The columns every labour row of the line carries.
QVariantMap labourRow(const LineContext &c)
{
    // RECEIPTNUMBER holds the batch number as text and SOURCESYSUNIQUEID the timesheet line's
    // identity, so a posted row can be traced back to the line it came from.
    return {{QStringLiteral("ORDERNUMBER"), c.order},
            {QStringLiteral("EMPLOYEENAME"), nullIfBlank(c.line.value(QStringLiteral("EMPLOYEENAME")))},
            {QStringLiteral("ISSUESOURCE"), documents::kIssueSourceTimesheet},
            {QStringLiteral("RECEIPTNUMBER"), QString::number(c.batch.number)},
            {QStringLiteral("RECEIPTDESCRIPTION"), nullIfBlank(c.batch.reference)},
            {QStringLiteral("SOURCESYSUNIQUEID"), c.line.value(QStringLiteral("SYSUNIQUEID"))}};
}

// Adds the column names that JOBLINEISSUES and ASSEMBLYLINEISSUES share. JOBLINESACTUALS names the
// same values differently (ACTUALQTY for ISSUEQTY), which is why postToJobLine starts from
// labourRow.
QVariantMap componentRow(const LineContext &c)
{
    QVariantMap row = labourRow(c);
    row.insert(QStringLiteral("COMPONENTTYPE"), kLabourCode);
    row.insert(QStringLiteral("COMPONENTCODE"), c.code);
    row.insert(QStringLiteral("COMPONENTUNIT"), nullIfBlank(c.labour.unit));
    row.insert(QStringLiteral("ISSUEQTY"), c.quantity);
    row.insert(QStringLiteral("ISSUEUNITCOST"), c.unitCost);
    row.insert(QStringLiteral("ISSUEDATE"), c.line.value(QStringLiteral("DATEWORKED")));
    return row;
}

// A task with a single task bill: an issue to the bill line's labour
// requirement, made first when the bill has none for the code (or the
// code makes a new one every time). The key of what was made, or 0.
qint64 postToTaskBill(const LineContext &c, PostingCache &Cache)
{
    // The identity comes as a double; 0 or less means that the task has no job line, and the
    // posting is refused.
    const double jobLine = documents::GetJobLineIDForTask(c.order, c.task, c.transaction);
    if (jobLine <= 0)
        refuseNoLine(c);
    qint64 made = 0;
    // Without addLines, two timesheet lines for the same task and code share a requirement: the
    // first counts 0 and makes it, the second counts 1 and goes on to the search below.
    if (c.labour.addLines
        || documents::CountRequirementsForComponent(kLabourCode, c.code, jobLine, c.transaction) == 0)
        made = documents::InsertJobRequirement(
            {.OrderNumber = c.order,
             .TaskName = c.task,
             .ComponentType = kLabourCode,
             .ComponentCode = c.code,
             .ComponentUnit = c.labour.unit,
             .LinkedCatalogueName = QString(),
             .PerLineCost = QVariant::fromValue(
                 items::GetSystemActualCostBySite(kLabourCode, c.code, Cache.job(c.order).SiteName)),
             .JobLineId = qint64(jobLine)},
            c.transaction);
    // A requirement just made is used by its key, so the issue cannot land on an older one for the
    // same code. The search runs only when nothing was made.
    const double requirement =
        made != 0 ? double(made)
                  : documents::SelectJobLineRequirementForIssue(c.order, c.task, c.code, kLabourCode, QString(),
                                                                QString(), jobLine, c.transaction);
    if (requirement <= 0)
        refuseNoLine(c);
    copyNotesToLine(c, 0, qint64(jobLine));
    QVariantMap row = componentRow(c);
    row.insert(QStringLiteral("EMPLOYEERATESCALE"), nullIfBlank(c.line.value(QStringLiteral("EMPLOYEERATESCALE"))));
    // The issue hangs on the requirement, not on the job line, which has its own column below. The
    // notes above go to the job line.
    row.insert(QStringLiteral("HEADERSYSUNIQUEID"), qint64(requirement));
    row.insert(QStringLiteral("JOBLINESYSUNIQUEID"), qint64(jobLine));
    row.insert(QStringLiteral("RECORDEDNOTES"), nullIfBlank(c.line.value(QStringLiteral("RECORDEDNOTES"))));
    documents::InsertPostingRow(QStringLiteral("JOBLINEISSUES"), row, c.transaction);
    copyNotesToHistory(c, QStringLiteral("Job"));
    // 0 when an existing requirement took the issue. postLine stores this as the timesheet line's
    // SOURCESYSUNIQUEID; the other two routes answer in the same way.
    return made;
}

// Any other task: an actual of the task's labour line for the code, the
// line made (and the job re-priced) when there is none or the code makes
// a new one every time.
qint64 postToJobLine(const LineContext &c, PostingCache &Cache)
{
    qint64 made = 0;
    // addLines is tested first, so for such a code the order is not searched at all.
    if (c.labour.addLines || !documents::JobLineExists(c.order, c.task, c.code, 0, kLabourCode, c.transaction)) {
        const documents::JobLinePriceContext &job = Cache.job(c.order);
        documents::NewJobLine line;
        line.TaskName = c.task;
        line.CodeType = kLabourCode;
        line.LineCode = c.code;
        line.LineDescription = c.labour.description;
        line.LineUnit = c.labour.unit;
        line.AnalysisCode = c.labour.analysisGroup;
        // The new line is priced as of today, even when the work was done earlier; ACTUALDATE
        // below keeps the day worked.
        line.PriceDate = QDate::currentDate();
        made = documents::InsertPricedJobLine(job, line, c.transaction);
        // Re-pricing follows the insert so that it takes in the new line, and it shares the
        // transaction so that a later refusal undoes both.
        items::RunOrderPricing(c.order, QStringLiteral("Jobs"), job.Customer, QDate::currentDate().startOfDay(),
                               c.transaction);
    }
    // A line just made is taken by its key. Otherwise the search also gets the hours as a text:
    // 7.5 gives "7.5 Hours" and 8.0 gives "8 Hours".
    const double jobLine =
        made != 0 ? double(made)
                  : documents::FindJobLabourLine(c.order, c.task, c.code, 0,
                                                 QString::number(c.line.value(QStringLiteral("HOURSWORKED")).toDouble())
                                                     + QStringLiteral(" Hours"),
                                                 c.transaction);
    if (jobLine <= 0)
        refuseNoLine(c);
    copyNotesToLine(c, 0, qint64(jobLine));
    QVariantMap row = labourRow(c);
    row.insert(QStringLiteral("CODETYPE"), kLabourCode);
    row.insert(QStringLiteral("LINECODE"), c.code);
    row.insert(QStringLiteral("ACTUALUNIT"), nullIfBlank(c.labour.unit));
    row.insert(QStringLiteral("ACTUALQTY"), c.quantity);
    row.insert(QStringLiteral("ACTUALUNITCOST"), c.unitCost);
    row.insert(QStringLiteral("ACTUALDATE"), c.line.value(QStringLiteral("DATEWORKED")));
    // Here the header is the job line itself; on the task bill route the same column holds the
    // requirement.
    row.insert(QStringLiteral("HEADERSYSUNIQUEID"), qint64(jobLine));
    row.insert(QStringLiteral("CHARGESTYLE"), nullIfBlank(c.line.value(QStringLiteral("CHARGESTYLE"))));
    row.insert(QStringLiteral("EMPLOYEERATESCALE"), nullIfBlank(c.line.value(QStringLiteral("EMPLOYEERATESCALE"))));
    row.insert(QStringLiteral("TASKNAME"), c.task);
    row.insert(QStringLiteral("NONCHARGECODE"), nullIfBlank(c.line.value(QStringLiteral("NONCHARGECODE"))));
    row.insert(QStringLiteral("RECORDEDNOTES"), nullIfBlank(c.line.value(QStringLiteral("RECORDEDNOTES"))));
    documents::InsertPostingRow(QStringLiteral("JOBLINESACTUALS"), row, c.transaction);
    copyNotesToHistory(c, QStringLiteral("Job"));
    return made;
}

// An assembly order: an issue to the step's labour line for the code, the
// line made when there is none or the code makes a new one every time.
qint64 postToAssemblyLine(const LineContext &c)
{
    qint64 made = 0;
    // For an assembly order c.task holds the step name, as TASKORSTEPNAME serves both kinds of
    // order.
    if (c.labour.addLines
        || documents::CountAssemblyLinesForCode(c.order, c.task, kLabourCode, c.code, c.transaction) == 0)
        made = documents::InsertAssemblyLabourLine(c.order, c.task, c.code, c.transaction);
    const double line = made != 0 ? double(made)
                                   : documents::FindAssemblyLineToIssue(c.order, c.task, c.code, kLabourCode,
                                                                        QString(), QString(), QString(), c.transaction);
    if (line <= 0)
        throw core::RecordRefused(QStringLiteral("No Assembly Line was found to issue ") + c.code
                                  + QStringLiteral(" to on Assembly Order ") + c.order + QStringLiteral(", Step ")
                                  + c.task);
    // Kind 1 sends the notes to the assembly line's instructions, so the key passed has to be an
    // assembly line's.
    copyNotesToLine(c, 1, qint64(line));
    QVariantMap row = componentRow(c);
    // This table calls the column RATESCALE, where the two job tables have EMPLOYEERATESCALE. The
    // row carries no notes; they reach the order through the two copy calls around it.
    row.insert(QStringLiteral("RATESCALE"), nullIfBlank(c.line.value(QStringLiteral("EMPLOYEERATESCALE"))));
    row.insert(QStringLiteral("HEADERSYSUNIQUEID"), qint64(line));
    documents::InsertPostingRow(QStringLiteral("ASSEMBLYLINEISSUES"), row, c.transaction);
    copyNotesToHistory(c, QStringLiteral("Assembly"));
    return made;
}

// One line's rows, its SOURCESYSUNIQUEID and its "Updated", committed
// together or not at all.
void postLine(const QVariantMap &Line, const Batch &B, PostingCache &Cache)
{
    db::Transaction transaction(&database(), db::TransactionParams::writeWaiting(30));
    // Opened before the first write, so an exception on the way to commit() leaves nothing of this
    // line behind.
    db::UnitOfWork unit(&transaction);
    const QString type = text(Line, "ORDERTYPE");
    qint64 made = 0;
    // A line of another order type writes no labour row and no notes, but is still marked
    // "Updated" below, with 0 as its source.
    if (type == kEntryJob || type == kEntryAssembly) {
        const QString code = text(Line, "LABOURCODE");
        const Labour &labour = Cache.labourOf(code);
        LineContext c{Line,
                      B,
                      labour,
                      text(Line, "REFERENCENUMBER"),
                      text(Line, "TASKORSTEPNAME"),
                      code,
                      QVariant::fromValue(items::ConvertHoursToUnit(
                          labour.unit, documents::decimalValue(Line.value(QStringLiteral("HOURSWORKED"))))),
                      QVariant::fromValue(items::GetEmployeeHourlyCost(
                          text(Line, "EMPLOYEENAME"), text(Line, "EMPLOYEERATESCALE"), code)),
                      &transaction};
        // Assembly orders are sorted out first, so the question about a single task bill is put
        // for jobs only.
        if (type == kEntryAssembly)
            made = postToAssemblyLine(c);
        else if (Cache.taskHasSingleTaskBill(c.order, c.task))
            made = postToTaskBill(c, Cache);
        else
            made = postToJobLine(c, Cache);
    }
    // In the same transaction as the rows: were it separate, a failure in between would leave
    // labour posted for a line that still looks unposted, and the next run could post it twice.
    db::execSql(database(),
                QStringLiteral("update TIMESHEETLINES set LINESTATUS='Updated', SOURCESYSUNIQUEID=:SOURCE where "
                               "SYSUNIQUEID=:ID"),
                {{QStringLiteral("SOURCE"), made}, {QStringLiteral("ID"), Line.value(QStringLiteral("SYSUNIQUEID"))}},
                &transaction);
    unit.commit();
}

} // namespace

QString TimesheetTotalsRefusal(int BatchNo, bool Interpretation)
{
    // Without interpretation the totals are not compared, and the batch is not read.
    if (!Interpretation)
        return QString();
    const common::FirstRow b = readCommitted(
        QStringLiteral("select coalesce(TOTALINTERPRETEDHOURS, 0), coalesce(TOTALBREAKHOURS, 0), "
                       "coalesce(TIMESHEETTOTALHOURS, 0) from TIMESHEETS where TIMESHEETBATCHNO=:BATCH"),
        {{QStringLiteral("BATCH"), BatchNo}});
    // The selected expressions have no names, so they are read by position: 0 interpreted, 1
    // break, 2 timesheet hours. A change to the select has to keep that order. A null total counts
    // as 0.
    const auto number = [&b](int i) { return b.Values.value(i).toDouble(); };
    return TimesheetTotalsMatch(number(0), number(1), number(2)) ? QString() : kTimesheetTotalsMismatch;
}

QString TimesheetClosedOrdersWarning(int BatchNo)
{
    QString entries;
    // "is distinct from" also keeps lines whose status is null; a plain <> would drop them.
    for (const QVariantMap &l : readRowsCommitted(
             QStringLiteral("select ORDERTYPE, REFERENCENUMBER from TIMESHEETLINES where TIMESHEETBATCHNO=:BATCH "
                            "and LINESTATUS is distinct from 'Updated' order by SYSUNIQUEID"),
             {{QStringLiteral("BATCH"), BatchNo}})) {
        const QString type = text(l, "ORDERTYPE"), order = text(l, "REFERENCENUMBER");
        // An assembly order is 2 for this call, while the note copying in copyNotesToLine uses 1
        // for it, so the numbers cannot be swapped. Lines of other types count as open.
        const bool open = type == kEntryJob        ? documents::IsOrderOpenForActuals(order, 0)
                          : type == kEntryAssembly ? documents::IsOrderOpenForActuals(order, 2)
                                                   : true;
        if (!open)
            entries += ClosedOrderEntry(type, order);
    }
    return ClosedOrdersWarning(entries);
}

void PostTimesheetBatch(int BatchNo, bool Interpretation, bool Approvals)
{
    Batch batch;
    batch.number = BatchNo;
    const common::FirstRow header = readCommitted(
        QStringLiteral("select TIMESHEETREFERENCE, USETIMEOFTHEDAY, APPROVALSTATUS from TIMESHEETS where "
                       "TIMESHEETBATCHNO=:BATCH"),
        {{QStringLiteral("BATCH"), BatchNo}});
    // The database refuses the batch's "Updated" without the approval; asked
    // first, so that no line is written before.
    if (Approvals && db::variantText(header.value(QStringLiteral("APPROVALSTATUS"))) != QLatin1String("Approved"))
        throw core::RecordRefused(QStringLiteral("This batch must be Approved before it can be posted"));
    batch.reference = db::variantText(header.value(QStringLiteral("TIMESHEETREFERENCE")));
    batch.useTimes = header.value(QStringLiteral("USETIMEOFTHEDAY")).toInt() != 0;
    // The lines are read once, before the loop, so lines added to the batch during posting are not
    // posted by this run.
    const QVector<QVariantMap> lines = readRowsCommitted(kLines, {{QStringLiteral("BATCH"), BatchNo}});
    PostingCache cache;
    core::ShowProgress(kPostingTimesheetEntries, int(lines.size()), false);
    // The guard hides the progress window on each way out, also when postLine throws.
    const auto closeProgress = qScopeGuard([] { core::HideProgress(); });
    int step = 0;
    for (const QVariantMap &line : lines) {
        // Lines that are not due are counted too, so the progress ends at the number given to
        // ShowProgress.
        core::UpdateProgress(++step);
        // Whether a line is due is judged from the values read before the loop. If the third of
        // five due lines is refused, the first two stay "Updated", the last two are not tried and
        // the header keeps its status.
        if (IsTimesheetLineDue(line.value(QStringLiteral("ACTUALHOURS")).toDouble(), flag(line, "INTERPRETED"),
                               Interpretation, text(line, "LINESTATUS")))
            postLine(line, batch, cache);
    }
    QString sql = QStringLiteral("update TIMESHEETS set TIMESHEETSTATUS='Updated', TIMESHEETDATE=current_date");
    // Where approvals are not in use, the approval is set in the same statement as "Updated",
    // which meets the database's demand for it.
    if (!Approvals)
        sql += QStringLiteral(", APPROVALSTATUS='Approved'");
    // Reached only when no line threw. The header gets its own transaction, as the lines are
    // already committed by now.
    db::runInOwnTransaction(database(), [&](db::Transaction &t) {
        db::execSql(database(), sql + QStringLiteral(" where TIMESHEETBATCHNO=:BATCH"),
                    {{QStringLiteral("BATCH"), BatchNo}}, &t);
    });
}

} // namespace production
