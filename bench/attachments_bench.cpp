// A record's documents folder of 2,000 files brought in step with its
// linked-document rows: the first time (every file registered), and a
// second time with nothing to do, against listing the folder plus one
// select of the record's rows in the same run.

#include "benchsupport.h"
#include "core/maindm.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/documentfoldersync.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using bench::msSince;

constexpr int kFiles = 2000;
constexpr int kRounds = 15;

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("attachments.fdb"));
    bench::makeItemsCompany(path, 1);
    const QString root = scratch.filePath(QStringLiteral("docs"));
    const QString folder = root + QStringLiteral("/Job-Docs/10045");
    QDir().mkpath(folder);
    for (int i = 1; i <= kFiles; ++i) {
        QFile f(folder + QStringLiteral("/Site photo %1 of the north elevation.jpg").arg(i, 4, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    bench::fillCompany(path, [&](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("update GENERALRULES set JOBANDASSEMBLYFOLDERS=1, FOLDERPATH=:P"),
                        {{QStringLiteral("P"), root}}, &t);
        });
    });
    core::TdmModule module;
    bench::attachModule(module, path);
    db::Database &database = *module.IBDatabase;

    const auto sync = [] {
        reporting::SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    };
    QElapsedTimer t;
    t.start();
    sync();
    bench::report("docfolder_sync_first_2000", msSince(t) / 1000.0, "s");
    const int rows = db::selectValue(database, QStringLiteral("select count(*) from DOCUMENTMASTER")).toInt();
    if (rows != kFiles)
        qWarning("%d rows registered", rows);

    // What a sync with nothing to do cannot avoid: the folder listed and
    // the record's rows read once.
    const auto plain = [&] {
        const QStringList files = core::ListFilesInFolder(folder, QStringLiteral("*"), true);
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database,
                    QStringLiteral("select SYSUNIQUEID, DOCUMENTFILE from DOCUMENTMASTER "
                                   "where DOCUMENTTYPE=:DOCUMENTTYPE and LINKEDTO=:LINKEDTO order by SYSUNIQUEID"),
                    &read);
        q.setParam(QStringLiteral("DOCUMENTTYPE"), QStringLiteral("Job"));
        q.setParam(QStringLiteral("LINKEDTO"), QStringLiteral("10045"));
        q.execute();
        int n = 0;
        while (q.next())
            n += q.value(1).toString().size() > 0 ? 1 : 0;
        read.commit();
        return int(files.size()) + n;
    };
    std::vector<double> again, baseline;
    // A round before the measured ones: the first reads after the load
    // warm the page cache for both.
    sync();
    plain();
    for (int round = 0; round < kRounds; ++round) {
        t.restart();
        sync();
        again.push_back(msSince(t));
        t.restart();
        if (plain() != 2 * kFiles)
            qWarning("the plain listing missed rows");
        baseline.push_back(msSince(t));
    }
    const double a = bench::median(again), b = bench::median(baseline);
    bench::report("docfolder_sync_again_2000", a, "ms");
    bench::report("docfolder_list_and_select_2000", b, "ms");
    bench::report("docfolder_sync_again_ratio", a / b, "x");
    if (db::selectValue(database, QStringLiteral("select count(*) from DOCUMENTMASTER")).toInt() != kFiles)
        qWarning("the second syncs changed the rows");
    database.close();
    core::setDmModule(nullptr);
    return 0;
}
