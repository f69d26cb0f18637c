// A kitset job line's quantity changed on a job of 200 kitset lines of 10
// contents each, with 1,000,000 job lines in the table: the line's update
// with its contents' required quantities moved and the roll-up by the
// database, beside the plain updates of the same rows (the line, then its
// contents by one statement) with the contents' trigger switched off.

#include "joblinesfill.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kRuns = 50;

double timeRuns(db::Database &d, bool Plain, int Round)
{
    std::vector<double> times;
    for (int r = 0; r < kRuns; ++r) {
        const QVariantMap p{{QStringLiteral("ID"), bench::kFirstKitsetLine + 1 + r}, {QStringLiteral("Q"), 2 + Round * 2 + (Plain ? 1 : 0)}};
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
    bench::jobLinesCompany(Path);
    db::Database d;
    d.setDatabaseName(Path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    {
        db::Transaction read(&d, db::TransactionParams::read());
        std::printf("# %lld job lines in the table\n",
                    db::selectValue(d, QStringLiteral("select count(*) from JOBLINES"), {}, &read).toLongLong());
        read.commit();
    }
    // Warm the prepared statements and the pages of both ways first.
    timeRuns(d, false, 0);
    const double kept = timeRuns(d, false, 1);
    bench::runOwn(d, QStringLiteral("ALTER TRIGGER JOBLINES_CONTENTS INACTIVE"));
    timeRuns(d, true, 0);
    const double plain = timeRuns(d, true, 1);
    bench::runOwn(d, QStringLiteral("ALTER TRIGGER JOBLINES_CONTENTS ACTIVE"));
    d.close();
    bench::report("kitset_qty_change", kept, "ms");
    bench::report("kitset_qty_change_vs_plain", plain > 0 ? kept / plain : 0, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/joblines.fdb")); });
}
