// Template tasks copied into an existing job in one step: a template of 20
// tasks of 50 descriptor lines each (a task bill and an employee on each
// task), priced for a customer on a price level, through the batch copy,
// beside the same work done plainly in the same run: the same tax matrix
// and price engine calls for every task bill and line, and prepared
// inserts of the tasks, lines and resources in one transaction with the
// job's values held and worked out once at the end. Median of several
// jobs each.

#include "benchsupport.h"
#include "jobbench.h"

#include "core/maindm.h"
#include "items/pricing/taxcodes.h"
#include "jobs/jobcreation.h"
#include "jobs/joblinepricing.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// 20 tasks of 50 lines make the 1000 lines named in the reported figure; changing either count
// means changing that name too.
constexpr int kTasks = 20;
constexpr int kLinesPerTask = 50;
// Counted runs only. One more, run 0, is made as a warm-up, so fill must create kRuns + 1 jobs of
// each kind.
constexpr int kRuns = 5;
const QString kCustomer = QStringLiteral("Harbour Marine");
// A null time with a valid date gives midnight, so this is the same day as the ORDERDATE of the
// jobs in fill.
const QDateTime kDay(QDate(2026, 3, 2), QTime());

// Takes a task index from 0: 0 gives TASK01 and 19 gives TASK20. The template, the picks and the
// plain inserts all build their names here, so they agree.
QString taskOf(int t)
{
    return QStringLiteral("TASK%1").arg(t + 1, 2, 10, QLatin1Char('0'));
}
QString codeOf(int t, int l)
{
    return QStringLiteral("D%1").arg(t * kLinesPerTask + l + 1, 4, 10, QLatin1Char('0'));
}
// Gives COPY0, PLAIN3 and so on. fill creates the job headers under these names, and the runs find
// them by the same call.
QString jobOf(const char *Kind, int Run)
{
    return QStringLiteral("%1%2").arg(QLatin1String(Kind)).arg(Run);
}

// Builds the price rules, tax, customer, empty jobs and template in one transaction. plainRun
// repeats many of these values as literals or formulas, such as quantities, units and line
// numbers, so a change here must be made there as well or the two sides no longer do the same
// work.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        const auto run = [&](const QString &sql, const QVariantMap &params = {}) { db::execSql(d, sql, params, &t); };
        run(QStringLiteral("update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'"));
        run(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
        // This row joins the customer's tax group LOCAL to the descriptors' group SERVICES and so
        // leads to GST. It takes effect long before the order date used here.
        run(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                           "values ('LOCAL', 'SERVICES', 'GST', '2000-01-01')"));
        run(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('TRADE')"));
        run(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP, PRICELEVEL, DELIVERYADDRESS1, "
                           "CUSTOMERADDRESS1) values ('Harbour Marine', 'LOCAL', 'TRADE', '4 Slip Way', '4 Slip Way')"));
        run(QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                           "values ('SERVICE', 'Customer', 'Manual', 'JB', 'Open')"));
        run(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                           "values ('BOB', 'Employee', 'Active')"));
        run(QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, CONFIGUREDBYTASK) values ('BIG', 0)"));
        // Six runs of two kinds make twelve jobs. Each run gets an empty job of its own, so no run
        // adds to tasks and lines left by an earlier one.
        for (int r = 0; r <= kRuns; ++r)
            for (const char *kind : {"COPY", "PLAIN"})
                run(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERDATE, ORDERSTATUS, JOBTYPE, JOBSTYLE, "
                                   "CUSTOMER, TAXGROUP) values (:O, '2026-03-02', 'Open', 'SERVICE', 'Customer', "
                                   "'Harbour Marine', 'LOCAL')"),
                    {{QStringLiteral("O"), jobOf(kind, r)}});
        const QString descriptor = QStringLiteral(
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE, "
            "STDSELLPRICE, TAXGROUP, ANALYSISGROUP) values (:C, 'Work', 'EA', 'General Purpose', :P, 'SERVICES', "
            "'LABOUR')");
        const QString levelPrice = QStringLiteral(
            "insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
            "values (:C, 'TRADE', 'Fixed Price ($Value)', :P)");
        for (int t = 0; t < kTasks; ++t) {
            const QString bill = QStringLiteral("TB%1").arg(t + 1);
            // The bill code is also entered as a descriptor, with a standard price from 40 to 59.
            // It gets no TRADE price, unlike the line codes below.
            run(descriptor, {{QStringLiteral("C"), bill}, {QStringLiteral("P"), 40 + t}});
            run(QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) "
                               "values (:C, 'Service', 'EA')"),
                {{QStringLiteral("C"), bill}});
            // The key, such as BIG TASK01, is what benchOn later uses to look up the id of each
            // template task.
            run(QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                               "TASKSEQUENCE, TASKTOJOBLINES, TASKBILLCODE, TASKBILLUNIT, TASKBILLQTY, "
                               "TASKESTIMATEDDURATION, DURATIONSCALE) values (:K, 'BIG', :T, 'Work', :S, "
                               "'Multiple Job Lines can be linked to this Task', :B, 'EA', 2, 1, 'Hours')"),
                {{QStringLiteral("K"), QStringLiteral("BIG ") + taskOf(t)},
                 {QStringLiteral("T"), taskOf(t)},
                 {QStringLiteral("S"), (t + 1) * 10},
                 {QStringLiteral("B"), bill}});
            run(QStringLiteral("insert into TEMPLATERESOURCES (TEMPLATECODE, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                               "values ('BIG', :T, 'Employee', 'BOB')"),
                {{QStringLiteral("T"), taskOf(t)}});
            for (int l = 0; l < kLinesPerTask; ++l) {
                run(descriptor, {{QStringLiteral("C"), codeOf(t, l)}, {QStringLiteral("P"), 10 + l % 10}});
                // The TRADE price is always 2 above the standard one: line index 13 has 13 as
                // standard and 15 for TRADE. The job figures therefore depend on which of the two
                // was used.
                run(levelPrice, {{QStringLiteral("C"), codeOf(t, l)}, {QStringLiteral("P"), 12 + l % 10}});
                // Line numbers start again at 10 in every task, so a number identifies a line only
                // together with its task name. Quantities cycle from 1 to 5.
                run(QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                   "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY) values ('BIG', :N, "
                                   "'Descriptor Code', :C, 'Work', 'EA', :T, :Q)"),
                    {{QStringLiteral("N"), (l + 1) * 10},
                     {QStringLiteral("C"), codeOf(t, l)},
                     {QStringLiteral("T"), taskOf(t)},
                     {QStringLiteral("Q"), 1 + l % 5}});
            }
        }
    });
}

jobs::JobPricingContext pricingContext()
{
    jobs::JobPricingContext context;
    context.Customer = kCustomer;
    context.OrderDate = kDay;
    return context;
}

// The same copy as plain work: the engine calls, then prepared inserts in
// one transaction, the job's values held and worked out once.
double plainRun(core::TdmModule &dm, int Run)
{
    // The clock covers pricing, inserts, recalculation and commit, so that the time can be set
    // against the whole of the batch copy.
    db::Database &d = *dm.IBDatabase;
    QElapsedTimer timer;
    timer.start();
    const jobs::JobPricingContext context = pricingContext();
    // Prices are worked out before the write transaction starts and kept in order: bills[t] for
    // task t, and the lines of all tasks one after another.
    QVector<jobs::JobLinePrice> bills, lines;
    for (int t = 0; t < kTasks; ++t) {
        // The quantity 2 matches the template's TASKBILLQTY and the literal in the task insert.
        bills.append(bench::pricedJobLine(QStringLiteral("Task Bill Code"), QStringLiteral("TB%1").arg(t + 1), 2, context));
        for (int l = 0; l < kLinesPerTask; ++l)
            lines.append(bench::pricedJobLine(QStringLiteral("Descriptor Code"), codeOf(t, l), 1 + l % 5, context));
    }
    const QString number = jobOf("PLAIN", Run);
    db::Transaction tr(&d, db::TransactionParams::write());
    tr.start();
    const QVariantMap key{{QStringLiteral("O"), number}};
    // This row holds the job's values while the rows go in, so it comes before the first task
    // insert. It is added and deleted in the same transaction, so other transactions never see it.
    db::execSql(d, QStringLiteral("insert into BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) values ('Job', :O)"),
                key, &tr);
    // Read once and reused for the HEADERSYSUNIQUEID of every resource row.
    const qint64 header = db::variantInt64(db::selectValue(
        d, QStringLiteral("select SYSUNIQUEID from JOBHEADER where ORDERNUMBER = :O"), key, &tr));
    db::Query task(&d,
                   QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, TASKDESCRIPTION, "
                                  "TASKTOJOBLINES, TASKBILLCODE, TASKBILLUNIT, TASKBILLQTY, TASKBILLTAXCODE, "
                                  "TASKBILLUNITPRICE, TASKBILLANALYSISGROUP, TASKESTIMATEDDURATION, DURATIONSCALE, "
                                  "BOOKINGSTATUS) values (:O, :S, :T, 'Work', 'Multiple Job Lines can be linked to "
                                  "this Task', :B, 'EA', 2, :X, :P, 'LABOUR', 1, 'Hours', 'Not Booked In')"),
                   &tr);
    // CP appears twice: the customer price and the calculated price are filled from the same
    // value.
    db::Query line(&d,
                   QStringLiteral("insert into JOBLINES (ANALYSISCODE, ORDERNUMBER, LINESTATUS, LINENUMBER, CODETYPE, "
                                  "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, TASKSEQUENCE, TAXCODE, "
                                  "STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, DISCOUNTPERCENT, "
                                  "ORDERUNITPRICE, EXTENDEDNETTPRICE, DISCOUNTAMOUNT, ORDERUNITTAX, EXTENDEDTAX, "
                                  "EXTENDEDTOTALPRICE) values ('LABOUR', :O, 'Open', :N, 'Descriptor Code', :C, "
                                  "'Work', 'EA', :Q, :T, :S, :X, :SP, :CP, :CP, :DP, :UP, :EN, :DA, :UT, :ET, :TT)"),
                   &tr);
    db::Query resource(&d,
                       QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME, "
                                      "HEADERSYSUNIQUEID) values (:O, :T, 'Employee', 'BOB', :H)"),
                       &tr);
    for (int t = 0; t < kTasks; ++t) {
        task.setParam(QStringLiteral("O"), number);
        task.setParam(QStringLiteral("S"), (t + 1) * 10);
        task.setParam(QStringLiteral("T"), taskOf(t));
        task.setParam(QStringLiteral("B"), QStringLiteral("TB%1").arg(t + 1));
        task.setParam(QStringLiteral("X"), bills[t].TaxCode);
        task.setParam(QStringLiteral("P"), QVariant::fromValue(bills[t].UnitPrice));
        task.execute();
        for (int l = 0; l < kLinesPerTask; ++l) {
            const jobs::JobLinePrice &p = lines[t * kLinesPerTask + l];
            line.setParam(QStringLiteral("O"), number);
            line.setParam(QStringLiteral("N"), (l + 1) * 10);
            line.setParam(QStringLiteral("C"), codeOf(t, l));
            line.setParam(QStringLiteral("Q"), 1 + l % 5);
            line.setParam(QStringLiteral("T"), taskOf(t));
            line.setParam(QStringLiteral("S"), (t + 1) * 10);
            // The loop sets the order, number, code, quantity, task and sequence itself; the tax
            // code and all the price parameters are left to this call.
            bench::setLinePriceParams(line, p);
            line.execute();
        }
        resource.setParam(QStringLiteral("O"), number);
        resource.setParam(QStringLiteral("T"), taskOf(t));
        resource.setParam(QStringLiteral("H"), header);
        resource.execute();
    }
    // Run after the last insert, so one pass takes in all 1000 lines, and before the hold is
    // removed below.
    db::executeProcedure(d, QStringLiteral("JOBVALUES_RECALCULATE"), {number}, &tr);
    db::executeProcedure(d, QStringLiteral("JOBTASK_REFRESHSTATISTICS"), {number, 1, QString()}, &tr);
    db::execSql(d, QStringLiteral("delete from BLOCKORDERRECALCULATE where ORDERCATEGORY = 'Job' and ORDERNUMBER = :O"),
                key, &tr);
    // The commit comes before the clock is read, so its cost is part of the result.
    tr.commit();
    return bench::msSince(timer);
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // Looked up once, outside the timed part, and reused for each job, as the picks name template
    // tasks and not anything in the job.
    QList<jobs::JobTemplateTaskPick> picks;
    dm.ReadTransaction->commitRetaining();
    for (int t = 0; t < kTasks; ++t)
        picks.append({db::variantInt64(db::selectValue(
                          *dm.IBDatabase, QStringLiteral("select SYSUNIQUEID from TEMPLATETASKS where TEMPLATEKEY = :K"),
                          {{QStringLiteral("K"), QStringLiteral("BIG ") + taskOf(t)}}, dm.ReadTransaction)),
                      1, taskOf(t), false});
    std::vector<double> copied, plain;
    // Overwritten on each run, so the reported counts are those of the last run, while the times
    // are medians.
    quint64 copyStatements = 0, plainStatements = 0;
    // Run 0 of each warms the statement caches and is not counted.
    for (int run = 0; run <= kRuns; ++run) {
        const quint64 before = dm.IBDatabase->statementCounts().executed;
        QElapsedTimer timer;
        timer.start();
        jobs::CopyTemplateTasksIntoJob(jobOf("COPY", run), kCustomer, kDay, QStringLiteral("BIG"), picks);
        const double copyRun = bench::msSince(timer);
        // Read between the two halves, this count ends the copy's share and starts that of the
        // plain run.
        const quint64 between = dm.IBDatabase->statementCounts().executed;
        const double plainOne = plainRun(dm, run);
        copyStatements = between - before;
        plainStatements = dm.IBDatabase->statementCounts().executed - between;
        // Only the times of run 0 are dropped. Its two jobs stay in the database and are the ones
        // whose figures are printed below.
        if (run == 0)
            continue;
        copied.push_back(copyRun);
        plain.push_back(plainOne);
    }
    bench::note("plans_batch_templates_statements", double(copyStatements), "statements");
    bench::note("plans_batch_templates_plain_statements", double(plainStatements), "statements");
    // The two lines are printed one under the other so that a reader can compare the jobs by eye;
    // they show whether both ways came to the same figures.
    std::printf("# COPY0: %s\n", qPrintable(bench::jobFigures(dm, jobOf("COPY", 0))));
    std::printf("# PLAIN0: %s\n", qPrintable(bench::jobFigures(dm, jobOf("PLAIN", 0))));
    const double copyMs = bench::median(copied);
    const double plainMs = bench::median(plain);
    // Times are kept in milliseconds and divided only for the report: 2500 is shown as 2.5 s. The
    // ratio needs no conversion, as both medians share the unit.
    bench::report("plans_batch_templates_20_tasks_1000_lines", copyMs / 1000.0, "s");
    bench::report("plans_batch_templates_plain", plainMs / 1000.0, "s");
    bench::report("plans_batch_templates_ratio", copyMs / plainMs, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    // The folder comes from the helper, and only the database file name is added here.
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/plans.fdb")); });
}
