// The assignment loading view's procedure over a busy firm: 300 resources
// in 30 departments with 5,000 bars over the next eight weeks. The median
// of GENERATE_ASSIGNMENTLOADING (both levels, days and weeks, written to
// its table) against the plain aggregation of the same booked hours per
// resource and department and period over the same periods, read without
// the texts, colours or rows written.

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>

namespace {

constexpr int kResources = 300;
constexpr int kDepartments = 30;
constexpr int kBars = 5000;
constexpr int kRuns = 7;

void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (int r = 0; r < kResources; ++r)
            db::execSql(d,
                        QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, "
                                       "DEPARTMENTCODE, SYSUNIQUEID) values (:N, :T, 'Active', :D, :K)"),
                        {{QStringLiteral("N"), QStringLiteral("RES%1").arg(r + 1, 3, 10, QLatin1Char('0'))},
                         {QStringLiteral("T"), r % 5 == 4 ? QStringLiteral("Asset") : QStringLiteral("Employee")},
                         {QStringLiteral("D"), QStringLiteral("DEPT%1").arg(r % kDepartments + 1)},
                         {QStringLiteral("K"), 900000 + r}},
                        &t);
        // Bars of two to six hours from 08:00 on the working days ahead.
        for (int b = 0; b < kBars; ++b)
            db::execSql(d,
                        QStringLiteral("insert into ASSIGNMENTRESOURCES (RESOURCETYPE, RESOURCENAME, "
                                       "RESOURCESTARTTIME, RESOURCEFINISHTIME, CALENDARRESOURCEID, SYSUNIQUEID) "
                                       "values ('Employee', 'RES', dateadd(:S minute to cast(current_date as "
                                       "timestamp)), dateadd(:F minute to cast(current_date as timestamp)), :R, "
                                       "gen_id(SYSUNIQUEID, 1))"),
                        {{QStringLiteral("S"), (b / kResources) * 3 * 1440 + 480},
                         {QStringLiteral("F"), (b / kResources) * 3 * 1440 + 480 + 120 * (1 + b % 3)},
                         {QStringLiteral("R"), 900000 + b % kResources}},
                        &t);
    });
}

// The booked hours per row and period of one level and length, summed
// and counted, without the text, the colours or the writes.
QString plainAggregation(int StepDays, bool Departments)
{
    const QString key = Departments ? QStringLiteral("R.DEPARTMENTCODE") : QStringLiteral("R.SYSUNIQUEID");
    return QStringLiteral(
               "select count(*), sum(BOOKED) from (select %1, P.K, sum(datediff(second from "
               "maxvalue(A.RESOURCESTARTTIME, P.PERIODSTART) to minvalue(A.RESOURCEFINISHTIME, P.PERIODEND))) "
               "/ 3600.0000 BOOKED from ASSIGNMENTRESOURCES A join RESOURCEMASTER R on R.SYSUNIQUEID = "
               "A.CALENDARRESOURCEID join ASSIGNMENTLOADINGPERIODS P on P.STEPDAYS = %2 and A.RESOURCESTARTTIME < "
               "P.PERIODEND and A.RESOURCEFINISHTIME > P.PERIODSTART where A.RESOURCESTARTTIME < dateadd(%3 day to "
               "current_date) and A.RESOURCEFINISHTIME > current_date and A.BLOCKEDFLAG is distinct from 1 and "
               "A.ACTUALFLAG is distinct from 1 group by 1, 2)")
        .arg(key)
        .arg(StepDays)
        .arg(30 * StepDays);
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    bench::fillCompany(path, [](db::Database &d) {
        std::vector<double> generated, plain;
        QString cells;
        // Run 0 warms the caches and is not counted.
        for (int run = 0; run <= kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                db::execSql(d, QStringLiteral("execute procedure GENERATE_ASSIGNMENTLOADING"), {}, &t);
            });
            const double generateMs = bench::msSince(timer);
            timer.restart();
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                cells.clear();
                // The periods as the procedure holds them for its run.
                for (int step : {1, 7})
                    db::execSql(d,
                                QStringLiteral("insert into ASSIGNMENTLOADINGPERIODS (STEPDAYS, K, PERIODSTART, "
                                               "PERIODEND, AVAILABLEHOURS) select %1, K, PERIODSTART, PERIODEND, "
                                               "AVAILABLEHOURS from ASSIGNMENTLOADING_PERIODS(%1)")
                                    .arg(step),
                                {}, &t);
                for (int step : {1, 7})
                    for (bool departments : {false, true})
                        cells += db::selectValue(d, plainAggregation(step, departments), {}, &t).toString()
                                 + QLatin1Char(' ');
            });
            const double plainMs = bench::msSince(timer);
            if (run == 0)
                continue;
            generated.push_back(generateMs);
            plain.push_back(plainMs);
        }
        qint64 rows = 0;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            rows = db::selectValue(d, QStringLiteral("select count(*) from ASSIGNMENTLOADING"), {}, &t).toLongLong();
        });
        bench::note("assignment_loading_rows", double(rows), "rows");
        bench::note("assignment_loading_booked_cells", cells.split(QLatin1Char(' ')).value(0).toDouble(),
                    "resource-day cells booked");
        const double generatedMs = bench::median(generated);
        const double plainMs = bench::median(plain);
        bench::report("assignment_loading", generatedMs, "ms");
        bench::report("assignment_loading_plain", plainMs, "ms");
        bench::report("assignment_loading_ratio", generatedMs / plainMs, "x");
    });
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/loading.fdb")); });
}
