// The next line number of a large order against the same "select max(…)"
// run directly through the data layer, and the locate of the last key of a
// large open dataset. A company made from schema/ gets a SALESLINES of
// 1,000 orders of 1,000 lines and a JOBLINES of the same size over five
// tasks per job; each figure is the median of 1,000 calls on random orders.

#include "benchsupport.h"

#include "common/datasetlocate.h"
#include "core/maindm.h"
#include "documents/numbering.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kOrders = 1000;
constexpr int kLines = 1000;
constexpr int kCalls = 1000;

QString orderOf(int i)
{
    return QStringLiteral("SO%1").arg(i, 6, 10, QLatin1Char('0'));
}

void fill(const QString &path)
{
    QElapsedTimer made;
    made.start();
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    // Order by order, so each transaction stays a modest size.
    for (int first = 1; first <= kOrders; first += 100)
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE O INTEGER = %1; DECLARE L INTEGER; BEGIN "
                                       "WHILE (O < %2) DO BEGIN L = 1; WHILE (L <= %3) DO BEGIN "
                                       "INSERT INTO SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) VALUES "
                                       "('SO' || LPAD(:O, 6, '0'), :L * 10, 'C' || :L); "
                                       "INSERT INTO JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER) VALUES "
                                       "('SO' || LPAD(:O, 6, '0'), 'TASK' || MOD(:L, 5), :L * 10); "
                                       "L = L + 1; END O = O + 1; END END")
                            .arg(first)
                            .arg(first + 100)
                            .arg(kLines),
                        {}, &t);
        });
    for (const char *index : {"SALESLINES_ORDERNUMBER", "JOBLINES_TASKNAME"})
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("SET STATISTICS INDEX ") + QLatin1String(index), {}, &t);
        });
    d.close();
    std::printf("# %d sales and %d job lines made in %lld ms\n", kOrders * kLines, kOrders * kLines, made.elapsed());
}

// The median times of one call of each variant in ms, over random orders;
// the variants take turns on each order, so that drift of the machine's
// load falls on both alike.
std::pair<double, double> medianCalls(const std::function<void(const QString &)> &routine,
                                      const std::function<void(const QString &)> &direct)
{
    QRandomGenerator random(41);
    std::vector<double> routineTimes, directTimes;
    for (int i = 0; i < kCalls; ++i) {
        const QString order = orderOf(1 + int(random.bounded(kOrders)));
        for (int v = 0; v < 2; ++v) {
            const bool first = (i + v) % 2 == 0;
            QElapsedTimer t;
            t.start();
            (first ? routine : direct)(order);
            (first ? routineTimes : directTimes).push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    return {bench::median(routineTimes), bench::median(directTimes)};
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/numbering.fdb");
    // Two million lines take many minutes to insert: made once and kept.
    bench::cachedCompany(path, QStringLiteral("numbering-%1x%2").arg(kOrders).arg(kLines), [](const QString &File) {
        bench::makeItemsCompany(File, 1);
        fill(File);
    });

    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    db::Query sales(&database,
                    QStringLiteral("Select max(LINENUMBER) as MAXLN from SALESLINES where ORDERNUMBER=:ORDERNUMBER"),
                    dm.ReadTransaction);
    db::Query tasks(&database,
                    QStringLiteral("Select max(LINENUMBER) as MAXLN from JOBLINES where ORDERNUMBER=:ORDERNUMBER "
                                   "and TASKNAME=:TASKNAME"),
                    dm.ReadTransaction);
    const auto direct = [](db::Query &q, const QVariantMap &params) {
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        const int next = (q.next() ? q.value(0).toInt() : 0) + 10;
        q.close();
        return next;
    };
    // Warm both paths (prepared statements, cached names) first.
    documents::GetNextSalesLineNumber(orderOf(1));
    documents::GetNextJobTaskLineNumber(orderOf(1), QStringLiteral("TASK1"));
    direct(sales, {{QStringLiteral("ORDERNUMBER"), orderOf(1)}});
    direct(tasks, {{QStringLiteral("ORDERNUMBER"), orderOf(1)}, {QStringLiteral("TASKNAME"), QStringLiteral("TASK1")}});
    if (documents::GetNextSalesLineNumber(orderOf(1)) != kLines * 10 + 10)
        std::printf("# unexpected next sales line number\n");

    const auto [salesRoutine, salesDirect] =
        medianCalls([](const QString &o) { documents::GetNextSalesLineNumber(o); },
                    [&](const QString &o) { direct(sales, {{QStringLiteral("ORDERNUMBER"), o}}); });
    const auto [taskRoutine, taskDirect] = medianCalls(
        [](const QString &o) { documents::GetNextJobTaskLineNumber(o, QStringLiteral("TASK3")); },
        [&](const QString &o) {
            direct(tasks, {{QStringLiteral("ORDERNUMBER"), o}, {QStringLiteral("TASKNAME"), QStringLiteral("TASK3")}});
        });
    bench::report("next_sales_line_number", salesRoutine * 1000, "us");
    bench::report("next_sales_line_number_direct", salesDirect * 1000, "us");
    bench::report("next_sales_line_number_ratio", salesRoutine / salesDirect, "x");
    bench::report("next_job_task_line_number", taskRoutine * 1000, "us");
    bench::report("next_job_task_line_number_direct", taskDirect * 1000, "us");
    bench::report("next_job_task_line_number_ratio", taskRoutine / taskDirect, "x");

    // An open list of 100,000 lines, every row fetched, located on its last.
    db::SqlDataSet lines(&database);
    lines.setTransaction(dm.ReadTransaction);
    lines.setSelectSql(QStringLiteral("select first 100000 SYSUNIQUEID, ORDERNUMBER, LINENUMBER from SALESLINES "
                                      "order by SYSUNIQUEID"));
    lines.open();
    lines.fetchAll();
    lines.first();
    lines.last();
    const QString lastKey = lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toString();
    lines.first();
    std::vector<double> locates;
    for (int i = 0; i < 5; ++i) {
        lines.first();
        QElapsedTimer t;
        t.start();
        const bool found = common::LocateDataSourceByKey(&lines, QStringLiteral("SYSUNIQUEID"), lastKey);
        locates.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!found)
            std::printf("# the last key was not found\n");
    }
    std::printf("# dataset of %d rows\n", lines.recordCount());
    bench::report("locate_last_of_100000", bench::median(locates), "ms");
    lines.close();
    dm.IBDatabase->close();
    return 0;
}
