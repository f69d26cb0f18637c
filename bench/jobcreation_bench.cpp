// A job made in one call from a template of 20 tasks and 200 lines (a task
// bill and ten descriptor lines a task, an employee on each task), priced
// for a customer on a price level: MakeJobOrder, beside the same work done
// plainly in the same run: the same tax matrix and price engine calls for
// every task bill and line, and prepared inserts of the header, tasks,
// lines and resources in one transaction with the job's values held and
// worked out once at the end, as the routine has them. Median of several
// jobs each.

#include "benchsupport.h"
#include "jobbench.h"

#include "core/maindm.h"
#include "items/pricing/taxcodes.h"
#include "jobs/joblinepricing.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Twenty tasks of ten lines give the 200 lines that the reported names spell out as text, so a
// change here leaves those names telling the old size.
constexpr int kTasks = 20;
constexpr int kLinesPerTask = 10;
// Counted runs only. The loop in benchOn goes from 0 to kRuns inclusive, so eight jobs are made
// each way and seven are timed, an odd number with one middle value for the median.
constexpr int kRuns = 7;
// Must match the name written as a literal in the customer row of fill and in the plain header
// insert.
const QString kCustomer = QStringLiteral("Harbour Marine");

// Turns a task index from 0 into a name from 1, padded to two digits: 0 gives TASK01 and 19 gives
// TASK20. The template and the plain inserts both take their names from here, so they agree.
QString taskOf(int t)
{
    return QStringLiteral("TASK%1").arg(t + 1, 2, 10, QLatin1Char('0'));
}
// Numbers the codes straight through the tasks, so no two template lines share one: t = 3, l = 4
// gives 3 * 10 + 4 + 1 = 35, hence D035, and the last line is D200.
QString codeOf(int t, int l)
{
    return QStringLiteral("D%1").arg(t * kLinesPerTask + l + 1, 3, 10, QLatin1Char('0'));
}

// Lays down master rows before the rows that name them, in one transaction. Several values here
// are written again as literals in plainRun (addresses, quantities, task texts), so the two must
// be changed together or the two jobs will differ.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        const auto run = [&](const QString &sql, const QVariantMap &params = {}) { db::execSql(d, sql, params, &t); };
        // Sets the pricing switches before any price is asked for, so both ways of making the job
        // price under the same rules.
        run(QStringLiteral("update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'"));
        run(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
        // This row is where the customer's LOCAL group and the descriptors' SERVICES group meet to
        // give GST. Its start date lies well before the job date of 2 March 2026, so it is in
        // force for the job.
        run(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                           "values ('LOCAL', 'SERVICES', 'GST', '2000-01-01')"));
        run(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('TRADE')"));
        run(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP, PRICELEVEL, DELIVERYADDRESS1, "
                           "CUSTOMERADDRESS1) values ('Harbour Marine', 'LOCAL', 'TRADE', '4 Slip Way', '4 Slip Way')"));
        run(QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                           "values ('SERVICE', 'Customer', 'Automatic', 'JB', 'Open')"));
        run(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                           "values ('BOB', 'Employee', 'Active')"));
        run(QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, CONFIGUREDBYTASK) values ('BIG', 0)"));
        // Shared by task bills and line codes, which differ only in code and price.
        const QString descriptor = QStringLiteral(
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE, "
            "STDSELLPRICE, TAXGROUP, ANALYSISGROUP) values (:C, 'Work', 'EA', 'General Purpose', :P, 'SERVICES', "
            "'LABOUR')");
        // Run for line codes only, so these have a TRADE price beside the standard one: for l = 3
        // the standard price is 13 and the level price 15. The task bills have just the standard
        // price.
        const QString levelPrice = QStringLiteral(
            "insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
            "values (:C, 'TRADE', 'Fixed Price ($Value)', :P)");
        for (int t = 0; t < kTasks; ++t) {
            const QString bill = QStringLiteral("TB%1").arg(t + 1);
            // A task bill's code is entered as a descriptor too, since its price (40 for TB1, 59
            // for TB20), tax group and analysis group are stored there and not in the task bill
            // row.
            run(descriptor, {{QStringLiteral("C"), bill}, {QStringLiteral("P"), 40 + t}});
            run(QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) "
                               "values (:C, 'Service', 'EA')"),
                {{QStringLiteral("C"), bill}});
            // Keys are the template code and the task name joined, such as BIGTASK01, and
            // sequences go up in tens from 10 to 200. The bill quantity of 2 and the duration of 1
            // hour come back as literals in the plain task insert.
            run(QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                               "TASKSEQUENCE, TASKTOJOBLINES, TASKBILLCODE, TASKBILLUNIT, TASKBILLQTY, "
                               "TASKESTIMATEDDURATION, DURATIONSCALE) values (:K, 'BIG', :T, 'Work', :S, "
                               "'Multiple Job Lines can be linked to this Task', :B, 'EA', 2, 1, 'Hours')"),
                {{QStringLiteral("K"), QStringLiteral("BIG") + taskOf(t)},
                 {QStringLiteral("T"), taskOf(t)},
                 {QStringLiteral("S"), (t + 1) * 10},
                 {QStringLiteral("B"), bill}});
            run(QStringLiteral("insert into TEMPLATERESOURCES (TEMPLATECODE, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                               "values ('BIG', :T, 'Employee', 'BOB')"),
                {{QStringLiteral("T"), taskOf(t)}});
            for (int l = 0; l < kLinesPerTask; ++l) {
                run(descriptor, {{QStringLiteral("C"), codeOf(t, l)}, {QStringLiteral("P"), 10 + l}});
                run(levelPrice, {{QStringLiteral("C"), codeOf(t, l)}, {QStringLiteral("P"), 12 + l}});
                // Line numbers run on across tasks and do not start again: the first line of the
                // second task is (10 + 0 + 1) * 10 = 110. Quantities go from 1 to 10 within a
                // task.
                run(QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                   "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY) values ('BIG', :N, "
                                   "'Descriptor Code', :C, 'Work', 'EA', :T, :Q)"),
                    {{QStringLiteral("N"), (t * kLinesPerTask + l + 1) * 10},
                     {QStringLiteral("C"), codeOf(t, l)},
                     {QStringLiteral("T"), taskOf(t)},
                     {QStringLiteral("Q"), 1 + l}});
            }
        }
    });
}

// The same job as plain work: the engine calls, then prepared inserts in
// one transaction, the job's values held and worked out once.
double plainRun(core::TdmModule &dm, int Run)
{
    // The module's own connection, so that benchOn can read the statements run here from the same
    // counter as the routine's.
    db::Database &d = *dm.IBDatabase;
    // Started before the pricing calls and read after the commit, so both are part of the plain
    // time.
    QElapsedTimer timer;
    timer.start();
    // One context serves all the pricing calls. Its date must stay equal to the ORDERDATE literal
    // in the header insert and to the day given to the routine.
    jobs::JobPricingContext context;
    context.Customer = kCustomer;
    context.OrderDate = QDateTime(QDate(2026, 3, 2), QTime());
    // Both lists are read back by position when the rows are written, so they must be filled in
    // task and line order: t = 3, l = 4 is lines[34], the price of D035.
    QVector<jobs::JobLinePrice> bills, lines;
    for (int t = 0; t < kTasks; ++t) {
        bills.append(bench::pricedJobLine(QStringLiteral("Task Bill Code"), QStringLiteral("TB%1").arg(t + 1), 2, context));
        for (int l = 0; l < kLinesPerTask; ++l)
            lines.append(bench::pricedJobLine(QStringLiteral("Descriptor Code"), codeOf(t, l), 1 + l, context));
    }
    // The run number keeps the jobs apart in the one database, from PLAIN0 to PLAIN7. PLAIN0 is
    // looked up by name at the end of benchOn.
    const QString number = QStringLiteral("PLAIN%1").arg(Run);
    db::Transaction tr(&d, db::TransactionParams::write());
    tr.start();
    const QVariantMap key{{QStringLiteral("O"), number}};
    // Holds the job's values while its rows go in. The row is added and deleted inside the same
    // transaction, so the hold is never committed by this routine.
    db::execSql(d, QStringLiteral("insert into BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) values ('Job', :O)"),
                key, &tr);
    // Fetched ahead of the insert because the resource rows need the header's key as well.
    const qint64 header = d.genId(QStringLiteral("SYSUNIQUEID"), 1);
    db::execSql(d,
                QStringLiteral("insert into JOBHEADER (SYSUNIQUEID, ORDERNUMBER, ORDERDATE, REQUIREDDATE, ORDERSTATUS, "
                               "JOBTYPE, JOBSTYLE, CUSTOMER, BILLINGCUSTOMER, BILLINGADDRESS1, ORDERADDRESS1, TAXGROUP) "
                               "values (:ID, :O, '2026-03-02', '2026-03-09', 'Open', 'SERVICE', 'Customer', "
                               "'Harbour Marine', 'Harbour Marine', '4 Slip Way', '4 Slip Way', 'LOCAL')"),
                {{QStringLiteral("ID"), header}, {QStringLiteral("O"), number}}, &tr);
    // Prepared once and executed for each task. What is the same for all tasks stands as a
    // literal, and only the changing values are parameters.
    db::Query task(&d,
                   QStringLiteral("insert into JOBTASKS (SYSUNIQUEID, ORDERNUMBER, TASKSEQUENCE, TASKNAME, "
                                  "TASKDESCRIPTION, TASKTOJOBLINES, TASKBILLCODE, TASKBILLUNIT, TASKBILLQTY, "
                                  "TASKBILLTAXCODE, TASKBILLUNITPRICE, TASKBILLANALYSISGROUP, TASKESTIMATEDDURATION, "
                                  "DURATIONSCALE, BOOKINGSTATUS) values (:ID, :O, :S, :T, 'Work', "
                                  "'Multiple Job Lines can be linked to this Task', :B, 'EA', 2, :X, :P, 'LABOUR', 1, "
                                  "'Hours', 'Not Booked In')"),
                   &tr);
    // The loop sets O, N, C, Q, T and S itself and leaves the price parameters to
    // bench::setLinePriceParams, so names must agree with that helper. CP fills two columns, the
    // customer's and the calculated unit price.
    db::Query line(&d,
                   QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINESTATUS, LINENUMBER, CODETYPE, LINECODE, "
                                  "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, TASKSEQUENCE, TAXCODE, "
                                  "STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, DISCOUNTPERCENT, "
                                  "ORDERUNITPRICE, EXTENDEDNETTPRICE, DISCOUNTAMOUNT, ORDERUNITTAX, EXTENDEDTAX, "
                                  "EXTENDEDTOTALPRICE) values (:O, 'Open', :N, 'Descriptor Code', :C, 'Work', 'EA', :Q, "
                                  ":T, :S, :X, :SP, :CP, :CP, :DP, :UP, :EN, :DA, :UT, :ET, :TT)"),
                   &tr);
    db::Query resource(&d,
                       QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME, "
                                      "HEADERSYSUNIQUEID) values (:O, :T, 'Employee', 'BOB', :H)"),
                       &tr);
    for (int t = 0; t < kTasks; ++t) {
        // One generator call for each task. The line and resource inserts name no key column of
        // their own.
        task.setParam(QStringLiteral("ID"), d.genId(QStringLiteral("SYSUNIQUEID"), 1));
        task.setParam(QStringLiteral("O"), number);
        task.setParam(QStringLiteral("S"), (t + 1) * 10);
        task.setParam(QStringLiteral("T"), taskOf(t));
        task.setParam(QStringLiteral("B"), QStringLiteral("TB%1").arg(t + 1));
        task.setParam(QStringLiteral("X"), bills[t].TaxCode);
        task.setParam(QStringLiteral("P"), QVariant::fromValue(bills[t].UnitPrice));
        task.execute();
        for (int l = 0; l < kLinesPerTask; ++l) {
            // Undoes the flat layout made by the pricing loop; the same sum plus one, times ten,
            // gives the line number.
            const jobs::JobLinePrice &p = lines[t * kLinesPerTask + l];
            line.setParam(QStringLiteral("O"), number);
            line.setParam(QStringLiteral("N"), (t * kLinesPerTask + l + 1) * 10);
            line.setParam(QStringLiteral("C"), codeOf(t, l));
            line.setParam(QStringLiteral("Q"), 1 + l);
            line.setParam(QStringLiteral("T"), taskOf(t));
            line.setParam(QStringLiteral("S"), (t + 1) * 10);
            bench::setLinePriceParams(line, p);
            line.execute();
        }
        resource.setParam(QStringLiteral("O"), number);
        resource.setParam(QStringLiteral("T"), taskOf(t));
        resource.setParam(QStringLiteral("H"), header);
        resource.execute();
    }
    // Run once, after all rows are written and inside the same transaction, which sees its own
    // uncommitted rows. The hold row is still there at this point and goes last.
    db::executeProcedure(d, QStringLiteral("JOBVALUES_RECALCULATE"), {number}, &tr);
    db::executeProcedure(d, QStringLiteral("JOBTASK_REFRESHSTATISTICS"), {number, 1, QString()}, &tr);
    db::execSql(d, QStringLiteral("delete from BLOCKORDERRECALCULATE where ORDERCATEGORY = 'Job' and ORDERNUMBER = :O"),
                key, &tr);
    tr.commit();
    return bench::msSince(timer);
}

// Makes and fills the company, then attaches the module, which has to be in place first because
// MakeJobOrder is given no database. The two ways then take turns on the same company, so both
// meet a database that grows at the same pace.
void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // The same day as the literals in plainRun; seven days on gives its required date, 9 March.
    const QDateTime day(QDate(2026, 3, 2), QTime());
    std::vector<double> made, plain;
    QString last;
    quint64 madeStatements = 0, plainStatements = 0;
    // Run 0 of each warms the statement caches and is not counted.
    for (int run = 0; run <= kRuns; ++run) {
        // Three readings of one counter, before, between and after, split the statements between
        // the routine and the plain run.
        const quint64 before = dm.IBDatabase->statementCounts().executed;
        QElapsedTimer timer;
        timer.start();
        // SERVICE and BIG are the job type and template made by fill. The returned number is
        // overwritten in each run, so the figures printed below are those of the last job.
        last = jobs::MakeJobOrder(QString(), QStringLiteral("SERVICE"), kCustomer, day, day.addDays(7),
                                  QStringLiteral("Refit"), QString(), QString(), QString(), true, QStringLiteral("BIG"),
                                  0, QStringLiteral("Hours"), QString(), nullptr, false, QString(), QString());
        const double madeRun = bench::msSince(timer);
        const quint64 between = dm.IBDatabase->statementCounts().executed;
        const double plainOne = plainRun(dm, run);
        // Overwritten and not summed, so the counts reported are those of the last run, when the
        // caches are warm.
        madeStatements = between - before;
        plainStatements = dm.IBDatabase->statementCounts().executed - between;
        if (run == 0)
            continue;
        made.push_back(madeRun);
        plain.push_back(plainOne);
    }
    bench::note("jobcreation_statements", double(madeStatements), "statements");
    bench::note("jobcreation_plain_statements", double(plainStatements), "statements");
    // Both sets of figures are printed for comparison. The plain jobs are all written from the
    // same inputs, so the uncounted PLAIN0 serves as well as a later one.
    std::printf("# %s: %s\n", qPrintable(last), qPrintable(bench::jobFigures(dm, last)));
    std::printf("# PLAIN0: %s\n", qPrintable(bench::jobFigures(dm, QStringLiteral("PLAIN0"))));
    const double madeMs = bench::median(made);
    const double plainMs = bench::median(plain);
    bench::report("jobcreation_template_20_tasks_200_lines", madeMs, "ms");
    bench::report("jobcreation_template_plain", plainMs, "ms");
    // Above 1 the routine is slower than the plain work: 300 ms against 200 ms would give 1.5.
    bench::report("jobcreation_template_ratio", madeMs / plainMs, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/jobcreation.fdb")); });
}
