// A job of 1,000 lines (10 tasks of 100 priced descriptor lines, an
// employee on each task) copied whole in one unit of work through
// CopyExistingJobOrder, beside the plain inserts of the same rows: the
// header, tasks, resources and lines by prepared statements in one
// transaction, keys drawn in one step, the job's values held and worked out
// once at the end, as the copy has them. Median of several copies each.

#include "benchsupport.h"
#include "jobbench.h"

#include "core/maindm.h"
#include "jobs/jobcopy.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Ten tasks of 100 lines give the 1,000 lines. Task names and line numbers follow from these two
// constants, and so does the count of keys drawn in insertJobRows.
constexpr int kTasks = 10;
constexpr int kLinesPerTask = 100;
// Counted runs only; the loop in benchOn makes one more, run 0, and drops its times.
constexpr int kRuns = 5;
const QString kSource = QStringLiteral("SRC1");

// t counts from 0: task 0 is TASK01 and task 9 is TASK10. The two digits keep the names in
// sequence order when sorted as text.
QString taskOf(int t)
{
    return QStringLiteral("TASK%1").arg(t + 1, 2, 10, QLatin1Char('0'));
}
QString codeOf(int l)
{
    return QStringLiteral("D%1").arg(l % 10 + 1, 2, 10, QLatin1Char('0'));
}

// A line's price columns: quantity 1 + l % 5 at 10 + l % 10, taxed 15 %.
struct LinePrice {
    int Quantity;
    db::Decimal Unit, Nett, Tax, Total;
};
LinePrice priceOf(int l)
{
    LinePrice p;
    p.Quantity = 1 + l % 5;
    p.Unit = db::Decimal(10 + l % 10);
    p.Nett = p.Unit * db::Decimal(p.Quantity);
    // Decimal(15, 2) is 15 with two decimal places, that is 0.15. It has to agree with the rate of
    // 15 that fill() stores for GST.
    p.Tax = p.Nett * db::Decimal(15, 2);
    p.Total = p.Nett + p.Tax;
    return p;
}

// :UP fills the standard, customer, calculated and order unit prices alike, so the lines carry no
// discount.
const QString kLineInsert = QStringLiteral(
    "insert into JOBLINES (SYSUNIQUEID, HEADERSYSUNIQUEID, CREATIONSOURCEID, ORDERNUMBER, LINESTATUS, LINENUMBER, "
    "CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, TASKSEQUENCE, TAXCODE, STANDARDUNITPRICE, "
    "CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, ORDERUNITPRICE, EXTENDEDNETTPRICE, ORDERUNITTAX, EXTENDEDTAX, "
    "EXTENDEDTOTALPRICE) values (:ID, :H, :CS, :O, 'Open', :N, 'Descriptor Code', :C, 'Work', 'EA', :Q, :T, :S, "
    "'GST', :UP, :UP, :UP, :UP, :EN, :UT, :ET, :TT)");

// Sets only what depends on the line's place in the job. The caller must set ID, H, CS and O
// itself before executing.
void setLine(db::Query &Line, int t, int l)
{
    const int n = t * kLinesPerTask + l;
    const LinePrice p = priceOf(n);
    Line.setParam(QStringLiteral("N"), (n + 1) * 10);
    Line.setParam(QStringLiteral("C"), codeOf(n));
    Line.setParam(QStringLiteral("Q"), p.Quantity);
    Line.setParam(QStringLiteral("T"), taskOf(t));
    // The same sequence that insertJobRows gives the task itself, so a line and its task agree.
    Line.setParam(QStringLiteral("S"), (t + 1) * 10);
    Line.setParam(QStringLiteral("UP"), QVariant::fromValue(p.Unit));
    Line.setParam(QStringLiteral("EN"), QVariant::fromValue(p.Nett));
    Line.setParam(QStringLiteral("UT"), QVariant::fromValue(p.Unit * db::Decimal(15, 2)));
    Line.setParam(QStringLiteral("ET"), QVariant::fromValue(p.Tax));
    Line.setParam(QStringLiteral("TT"), QVariant::fromValue(p.Total));
}

// The job's tasks, resources and lines inserted plainly under Number, the
// job's values held meanwhile and worked out at the end. The source job is
// made this way, and the plain side of each measure.
void insertJobRows(db::Database &d, db::Transaction &Within, const QString &Number, qint64 Header, bool Copied)
{
    const QVariantMap key{{QStringLiteral("O"), Number}};
    // This row holds back the working out of the job's values while the lines go in. It is written
    // and deleted in the same transaction, so a finished job leaves none behind.
    db::execSql(d, QStringLiteral("insert into BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) values ('Job', :O)"),
                key, &Within);
    // Keys of the tasks, resources and lines in one step of the generator.
    qint64 next = d.genId(QStringLiteral("SYSUNIQUEID"), 2 * kTasks + kTasks * kLinesPerTask) -
                  (2 * kTasks + kTasks * kLinesPerTask) + 1;
    // The three statements are built once and executed again with new parameters, so the loops
    // below set every parameter that changes before each execute.
    db::Query task(&d,
                   QStringLiteral("insert into JOBTASKS (SYSUNIQUEID, ORDERNUMBER, TASKSEQUENCE, TASKNAME, "
                                  "TASKDESCRIPTION, TASKTOJOBLINES, TASKSTATUS, TASKSTATUSID, BOOKINGSTATUS) values "
                                  "(:ID, :O, :S, :T, 'Work', 'Multiple Job Lines can be linked to this Task', "
                                  "'Planned', 4, 'Not Booked In')"),
                   &Within);
    db::Query resource(&d,
                       QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, "
                                      "RESOURCENAME, RESOURCESTATUS, HEADERSYSUNIQUEID) values (:ID, :O, :T, "
                                      "'Employee', 'BOB', 'Assigned', :H)"),
                       &Within);
    db::Query line(&d, kLineInsert, &Within);
    for (int t = 0; t < kTasks; ++t) {
        const qint64 taskId = next++;
        task.setParam(QStringLiteral("ID"), taskId);
        task.setParam(QStringLiteral("O"), Number);
        task.setParam(QStringLiteral("S"), (t + 1) * 10);
        task.setParam(QStringLiteral("T"), taskOf(t));
        task.execute();
        resource.setParam(QStringLiteral("ID"), next++);
        resource.setParam(QStringLiteral("O"), Number);
        resource.setParam(QStringLiteral("T"), taskOf(t));
        // A resource points at its task's key here, whereas a line's :H below is the key of the
        // job header.
        resource.setParam(QStringLiteral("H"), taskId);
        resource.execute();
        for (int l = 0; l < kLinesPerTask; ++l) {
            const qint64 lineId = next++;
            line.setParam(QStringLiteral("ID"), lineId);
            line.setParam(QStringLiteral("H"), Header);
            // The plain copy points at a source line as the copy does.
            line.setParam(QStringLiteral("CS"), Copied ? QVariant(lineId) : QVariant());
            line.setParam(QStringLiteral("O"), Number);
            setLine(line, t, l);
            line.execute();
        }
    }
    // Runs once all the lines are in and before the commit, so the job becomes visible to others
    // with its values worked out.
    db::executeProcedure(d, QStringLiteral("JOBVALUES_RECALCULATE"), {Number}, &Within);
    db::execSql(d, QStringLiteral("delete from BLOCKORDERRECALCULATE where ORDERCATEGORY = 'Job' and ORDERNUMBER = :O"),
                key, &Within);
}

// The caller draws the header's key, because insertJobRows needs the same one for the lines.
void insertHeader(db::Database &d, db::Transaction &Within, const QString &Number, qint64 Header)
{
    db::execSql(d,
                QStringLiteral("insert into JOBHEADER (SYSUNIQUEID, ORDERNUMBER, ORDERDATE, REQUIREDDATE, ORDERSTATUS, "
                               "JOBTYPE, JOBSTYLE, CUSTOMER, BILLINGCUSTOMER, BILLINGADDRESS1, ORDERADDRESS1, TAXGROUP, "
                               "ORDERDESCRIPTION, PRINTSTATUS, BOOKINGSTATUS) values (:ID, :O, '2026-03-02', "
                               "'2026-03-09', 'Open', 'SERVICE', 'Customer', 'Harbour Marine', 'Harbour Marine', "
                               "'4 Slip Way', '4 Slip Way', 'LOCAL', 'Refit', 'Not Printed', 'Not Booked In')"),
                {{QStringLiteral("ID"), Header}, {QStringLiteral("O"), Number}}, &Within);
}

void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Passing &t puts every statement of the fill into the one transaction, so the master rows
        // and the source job are committed together.
        const auto run = [&](const QString &sql, const QVariantMap &params = {}) { db::execSql(d, sql, params, &t); };
        run(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
        run(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP, DELIVERYADDRESS1, CUSTOMERADDRESS1) "
                           "values ('Harbour Marine', 'LOCAL', '4 Slip Way', '4 Slip Way')"));
        // The automatic numbering of this type goes with AutomaticNumbering in benchOn, where the
        // copy names the same type.
        run(QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                           "values ('SERVICE', 'Customer', 'Automatic', 'JB', 'Open')"));
        run(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                           "values ('BOB', 'Employee', 'Active')"));
        for (int c = 0; c < 10; ++c)
            run(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                               "DESCRIPTORUSE, STDSELLPRICE) values (:C, 'Work', 'EA', 'General Purpose', :P)"),
                {{QStringLiteral("C"), codeOf(c)}, {QStringLiteral("P"), 10 + c}});
        const qint64 header = d.genId(QStringLiteral("SYSUNIQUEID"), 1);
        insertHeader(d, t, kSource, header);
        insertJobRows(d, t, kSource, header, false);
    });
}

// The time runs from before the transaction is started until after its commit, and so includes
// drawing the keys. Run goes into the order number, giving each run its own job; these jobs stay
// in the database.
double plainRun(core::TdmModule &dm, int Run)
{
    db::Database &d = *dm.IBDatabase;
    QElapsedTimer timer;
    timer.start();
    db::Transaction tr(&d, db::TransactionParams::write());
    tr.start();
    const QString number = QStringLiteral("PLAIN%1").arg(Run);
    const qint64 header = d.genId(QStringLiteral("SYSUNIQUEID"), 1);
    insertHeader(d, tr, number, header);
    insertJobRows(d, tr, number, header, true);
    tr.commit();
    return bench::msSince(timer);
}

void benchOn(const QString &Path)
{
    bench::makeItemsCompany(Path, 10, false);
    bench::fillCompany(Path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, Path);
    std::vector<double> copied, plain;
    QString last;
    // Overwritten in each run rather than added up, so the notes at the end give the counts of the
    // last run.
    quint64 copyStatements = 0, plainStatements = 0;
    // Run 0 of each warms the statement caches and is not counted.
    for (int run = 0; run <= kRuns; ++run) {
        jobs::JobCopy copy;
        copy.SourceOrderNumber = kSource;
        copy.Header = {{QStringLiteral("JOBTYPE"), QStringLiteral("SERVICE")},
                       {QStringLiteral("ORDERDATE"), QDateTime(QDate(2026, 3, 2), QTime())}};
        copy.AutomaticNumbering = true;
        // The counter only grows, so the work of each side is a difference: the copy's between
        // before and between, the plain side's from between on. The plain side executes 1,024
        // statements of its own: 1 header, 1 hold, 10 tasks, 10 resources, 1,000 lines, the
        // recalculation and the release.
        const quint64 before = dm.IBDatabase->statementCounts().executed;
        QElapsedTimer timer;
        timer.start();
        last = jobs::CopyExistingJobOrder(copy).OrderNumber;
        const double copyMs = bench::msSince(timer);
        const quint64 between = dm.IBDatabase->statementCounts().executed;
        // Copy and plain inserts take turns, so both are measured while the tables grow at the
        // same pace.
        const double plainMs = plainRun(dm, run);
        copyStatements = between - before;
        plainStatements = dm.IBDatabase->statementCounts().executed - between;
        if (run == 0)
            continue;
        copied.push_back(copyMs);
        plain.push_back(plainMs);
    }
    bench::note("jobcopy_statements", double(copyStatements), "statements");
    bench::note("jobcopy_plain_statements", double(plainStatements), "statements");
    // These lines let a reader check that both ways made the same job: 10 tasks and 1,000 lines.
    // The nett prices of the lines come to 455 for every ten lines, or 45,500 in all.
    std::printf("# %s: %s\n", qPrintable(kSource), qPrintable(bench::jobFigures(dm, kSource)));
    std::printf("# %s: %s\n", qPrintable(last), qPrintable(bench::jobFigures(dm, last)));
    std::printf("# PLAIN0: %s\n", qPrintable(bench::jobFigures(dm, QStringLiteral("PLAIN0"))));
    const double copyMs = bench::median(copied);
    const double plainMs = bench::median(plain);
    bench::report("jobcopy_1000_lines", copyMs, "ms");
    bench::report("jobcopy_plain", plainMs, "ms");
    // The ratio is reported as 0 when the plain median is 0, which avoids a division by zero.
    bench::report("jobcopy", plainMs > 0 ? copyMs / plainMs : 0, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/jobcopy.fdb")); });
}
