// A job's progress figures and the "Job Values" list, embedded:
// - the figures of a job of 5,000 lines in 10 tasks with 20,000 actual
//   entries (four per line, hours and items), worked out by the database's
//   JOB_PROGRESSFIGURES, against the plain aggregate statements that read
//   the same rows (the lines and the actuals added up per task);
// - how soon "Job Values" shows the first rows of its list over 200,000
//   jobs when the screen opens from its open routine.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/frmjobvalues.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLines = 5000;
constexpr int kActualsPerLine = 4;
constexpr int kJobs = 200000;
constexpr int kRuns = 11;
const QString kJob = QStringLiteral("BIG1");

void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {"alter trigger JOBHEADER_SEARCH inactive", "alter trigger JOBHEADER_PROJECTROLLUP inactive"})
            db::execSql(d, QLatin1String(sql), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        const auto run = [&](const QString &sql) { db::execSql(d, sql, {}, &t); };
        run(QStringLiteral("update or insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, SYSUNIQUEID) values "
                           "('HR', 1, GEN_ID(SYSUNIQUEID, 1)) matching (STANDARDUNIT)"));
        run(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"));
        // the other jobs, for the list
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, CUSTOMER, ORDERDESCRIPTION, "
                           "JOBTYPE, INVOICESTYLE, ORIGINALTOTALAMOUNT, INVOICEDTOTALAMOUNT, SYSUNIQUEID) VALUES "
                           "('J' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), IIF(MOD(:I, 7) = 0, 'Closed', 'Open'), "
                           "CURRENT_DATE, 'Harbour Marine', 'Service visit', 'SERVICE', 'From Actual Entries', "
                           "100 + MOD(:I, 50), MOD(:I, 40), GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END END")
                .arg(kJobs));
        // the big job, held while its rows go in
        run(QStringLiteral("INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, CUSTOMER, ORDERDESCRIPTION, "
                           "INVOICESTYLE, SYSUNIQUEID) VALUES ('BIG1', 'Open', CURRENT_DATE, 'Harbour Marine', "
                           "'Refit', 'From Actual Entries', GEN_ID(SYSUNIQUEID, 1))"));
        run(QStringLiteral("INSERT INTO BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) VALUES ('Job', 'BIG1')"));
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE T INTEGER = 1; BEGIN WHILE (T <= 10) DO BEGIN "
                           "INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES, SYSUNIQUEID) "
                           "VALUES ('BIG1', 'TASK' || :T, :T * 10, 'Multiple Job Lines can be linked to this Task', "
                           "GEN_ID(SYSUNIQUEID, 1)); T = T + 1; END END"));
        run(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE A INTEGER; DECLARE L BIGINT; BEGIN "
                "WHILE (I <= %1) DO BEGIN L = GEN_ID(SYSUNIQUEID, 1); "
                "INSERT INTO JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, "
                "LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITCOST, ORDERUNITPRICE, LINESTATUS) VALUES (:L, 'BIG1', "
                ":I * 10, 'TASK' || (1 + MOD(:I, 10)), IIF(MOD(:I, 2) = 0, 'Labour Code', 'Descriptor Code'), "
                "'C' || MOD(:I, 20), 'Work', IIF(MOD(:I, 2) = 0, 'HR', 'EA'), 1 + MOD(:I, 5), 10 + MOD(:I, 7), "
                "25, 'Open'); A = 1; WHILE (A <= %2) DO BEGIN "
                "INSERT INTO JOBLINESACTUALS (HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, ACTUALDATE, CODETYPE, "
                "LINECODE, ACTUALUNIT, ACTUALQTY, ACTUALUNITCOST, INVOICEDQTY, NOINVENTORYTRANS, SYSUNIQUEID) "
                "VALUES (:L, 'BIG1', 'TASK' || (1 + MOD(:I, 10)), CURRENT_DATE, IIF(MOD(:I, 2) = 0, 'Labour Code', "
                "'Descriptor Code'), 'C' || MOD(:I, 20), IIF(MOD(:I, 2) = 0, 'HR', 'EA'), 0.25 * :A, "
                "9 + MOD(:I + :A, 5), IIF(:A = 1, 0.25, 0), 1, GEN_ID(SYSUNIQUEID, 1)); A = A + 1; END "
                "I = I + 1; END END")
                .arg(kLines)
                .arg(kActualsPerLine));
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {"alter trigger JOBHEADER_SEARCH active", "alter trigger JOBHEADER_PROJECTROLLUP active"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        db::executeProcedure(d, QStringLiteral("JOBVALUES_RECALCULATE"), {kJob}, &t);
        db::execSql(d, QStringLiteral("delete from BLOCKORDERRECALCULATE where ORDERNUMBER = 'BIG1'"), {}, &t);
    });
}

double figuresRun(db::Database &d)
{
    QElapsedTimer t;
    t.start();
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        db::executeProcedure(d, QStringLiteral("JOB_PROGRESSFIGURES"), {kJob}, &tr);
    });
    return bench::msSince(t);
}

// The rows the figures are made of, added up plainly per task.
double plainRun(db::Database &d, int *Groups)
{
    QElapsedTimer t;
    t.start();
    int groups = 0;
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        for (const char *sql :
             {"select L.TASKNAME, sum(L.EXTENDEDTOTALCOST), sum(iif(U.ISTIMEUNIT = 1, L.ORDERQTY, 0)), "
              "sum(L.EXTENDEDNETTPRICE), sum(L.TOTALACTUALVALUE) from JOBLINES L left join STANDARDUNITS U on "
              "U.STANDARDUNIT = L.LINEUNIT where L.ORDERNUMBER = 'BIG1' group by L.TASKNAME",
              "select L.TASKNAME, sum(round(A.ACTUALQTY * A.ACTUALUNITCOST, 2)), sum(iif(U.ISTIMEUNIT = 1, "
              "A.ACTUALQTY, 0)), sum(round(A.INVOICEDQTY * A.ACTUALUNITCOST, 2)) from JOBLINESACTUALS A left join "
              "JOBLINES L on L.SYSUNIQUEID = A.HEADERSYSUNIQUEID left join STANDARDUNITS U on U.STANDARDUNIT = "
              "A.ACTUALUNIT where A.ORDERNUMBER = 'BIG1' group by L.TASKNAME",
              "select sum(round(I.ISSUEQTY * I.ISSUEUNITCOST, 2)) from JOBLINEISSUES I where I.ORDERNUMBER = 'BIG1'"}) {
            db::Query q(&d, QLatin1String(sql), &tr);
            q.execute();
            while (q.next())
                ++groups;
            q.close();
        }
    });
    *Groups = groups;
    return bench::msSince(t);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/jobvalues.fdb");
    bench::makeItemsCompany(path, 0);
    QElapsedTimer made;
    made.start();
    bench::fillCompany(path, fill);
    std::printf("# %d jobs, one of %d lines and %d actuals, added in %lld ms\n", kJobs + 1, kLines,
                kLines * kActualsPerLine, made.elapsed());
    core::TdmModule dm;
    bench::attachModule(dm, path);
    jobs::RegisterJobValuesScreen();
    db::Database &d = *dm.IBDatabase;

    // --- the figures against the plain sums, in turns; the first of each
    // warms the caches and is not counted
    std::vector<double> figures, plain;
    int groups = 0;
    for (int i = 0; i <= kRuns; ++i) {
        const double f = figuresRun(d);
        const double p = plainRun(d, &groups);
        if (i == 0)
            continue;
        figures.push_back(f);
        plain.push_back(p);
    }
    std::printf("# BIG1: %s (plain: %d groups)\n",
                qPrintable(db::selectValue(d, QStringLiteral(
                                                  "select JOBPLANNEDCOSTS || ' planned, ' || JOBACTUALCOSTS || "
                                                  "' actual, ' || cast(JOBACTUALTIME as numeric(18,2)) || ' hours, ' "
                                                  "|| INVOICEDCOST || ' invoiced' from JOBHEADER where ORDERNUMBER = "
                                                  "'BIG1'"))
                               .toString()),
                groups);

    // --- the screen opening: its list's first rows on the screen
    std::vector<double> openTimes;
    for (int i = 0; i <= kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        jobs::ShowJobValues(QString());
        jobs::TfrmJobValues *f = jobs::JobValuesScreen();
        QCoreApplication::processEvents();
        const double ms = bench::msSince(t);
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0)
            std::printf("# opened with %d rows read of %d jobs\n", f->qryMaster_->recordCount(), kJobs + 1);
        else
            openTimes.push_back(ms);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    const double figuresMs = bench::median(figures);
    const double plainMs = bench::median(plain);
    bench::report("jobvalues_figures_5000_lines", figuresMs, "ms");
    bench::report("jobvalues_figures_plain", plainMs, "ms");
    bench::report("jobvalues_figures", plainMs > 0 ? figuresMs / plainMs : 0, "x");
    bench::report("jobvalues_list_first_page", bench::median(openTimes), "ms");
    return 0;
}
