// A kitset job line's quantity changed on a job of 200 kitset lines of 10
// contents each: the line's update with its contents' required quantities
// moved and the roll-up by the database, beside the plain updates of the
// same rows (the line, then its contents by one statement) with the
// contents' trigger switched off.

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kLines = 200;
constexpr int kContents = 10;
constexpr int kRuns = 50;

void run(db::Database &d, const QString &Sql, const QVariantMap &Params = {})
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, Params, &t); });
}

void fill(db::Database &d)
{
    run(d, QStringLiteral("INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
                          "VALUES ('KB', 'Kitset Code', 'Active')"));
    run(d, QStringLiteral("INSERT INTO KITSETMASTER (KITSETCODE, KITSETUNIT) VALUES ('KB', 'EA')"));
    for (int i = 1; i <= kContents; ++i)
        run(d, QStringLiteral("INSERT INTO KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                              "COMPONENTUNIT, COMPONENTQUANTITY) VALUES ('KB', :N, 'Item Code', :C, 'EA', :Q)"),
            {{QStringLiteral("N"), i * 10}, {QStringLiteral("C"), QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0'))},
             {QStringLiteral("Q"), i}});
    run(d, QStringLiteral("INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE) VALUES ('J1', 'Open', CURRENT_DATE)"));
    run(d, QStringLiteral("INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                          "VALUES ('J1', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"));
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (int i = 1; i <= kLines; ++i)
            db::execSql(d,
                        QStringLiteral("INSERT INTO JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, "
                                       "LINECODE, LINEUNIT, ORDERQTY, COSTCALCULATEDBYCONTENTS) VALUES (:ID, 'J1', :N, "
                                       "'WORK', 'Kitset Code', 'KB', 'EA', 1, 1)"),
                        {{QStringLiteral("ID"), 900000 + i}, {QStringLiteral("N"), i * 10}}, &t);
    });
}

double timeRuns(db::Database &d, bool Plain, int Round)
{
    std::vector<double> times;
    for (int r = 0; r < kRuns; ++r) {
        const QVariantMap p{{QStringLiteral("ID"), 900001 + r}, {QStringLiteral("Q"), 2 + Round * 2 + (Plain ? 1 : 0)}};
        QElapsedTimer timer;
        timer.start();
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("UPDATE JOBLINES SET ORDERQTY = :Q WHERE SYSUNIQUEID = :ID"), p, &t);
            if (Plain)
                db::execSql(d,
                            QStringLiteral("UPDATE JOBLINEREQUIREMENTS SET TOTALREQUIREDQTY = PERLINEQTY * :Q "
                                           "WHERE HEADERSYSUNIQUEID = :ID"),
                            p, &t);
        });
        times.push_back(bench::msSince(timer));
    }
    return bench::median(times);
}

void benchOn(const QString &Path)
{
    bench::makeItemsCompany(Path, 50, false);
    db::Database d;
    d.setDatabaseName(Path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    fill(d);
    // Warm the prepared statements and the pages of both ways first.
    timeRuns(d, false, 0);
    const double kept = timeRuns(d, false, 1);
    run(d, QStringLiteral("ALTER TRIGGER JOBLINES_CONTENTS INACTIVE"));
    timeRuns(d, true, 0);
    const double plain = timeRuns(d, true, 1);
    run(d, QStringLiteral("ALTER TRIGGER JOBLINES_CONTENTS ACTIVE"));
    d.close();
    bench::report("kitset_qty_change", kept / 1000.0, "s");
    bench::report("kitset_qty_change_vs_plain", plain > 0 ? kept / plain : 0, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/joblines.fdb")); });
}
