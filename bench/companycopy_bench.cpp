// A company copy over a company of 200,000 items: "Copy" through the copy
// routine against the engine's backup and restore run directly, the
// longest pause of the interface thread while the routine copies, and
// "Create New" (a copy of the structure filled from the seed files).
// Each copy time is the best of a few rounds; the two variants take turns.

#include "benchsupport.h"

#include "core/maindm.h"
#include "core/newcompany.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/services.h"
#include "setup/companies/dbcopy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kItems = 200000;
constexpr int kRounds = 3;

double secondsOf(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/companycopy.fdb");
    bench::makeItemsCompany(source, kItems);
    core::TdmModule dm;
    bench::attachModule(dm, source);

    const QString copied = dir.path() + QStringLiteral("/copied.fdb");
    const QString backup = dir.path() + QStringLiteral("/plain.fbk");
    const QString restored = dir.path() + QStringLiteral("/restored.fdb");
    const db::ServiceLogin login{QStringLiteral("SYSDBA"), QString()};

    // The interface thread's ticks while the routine copies; the pauses
    // before the first tick and after the last count too.
    QTimer tick;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, sinceTick.restart());
    });

    double bestCopy = 1e300, bestPlain = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(copied);
        setup::TDBCopy copier;
        QElapsedTimer t;
        t.start();
        sinceTick.start();
        tick.start(10);
        const int result = copier.CopyDatabase(source, copied, QString());
        tick.stop();
        longestGap = qMax(longestGap, sinceTick.elapsed());
        bestCopy = qMin(bestCopy, secondsOf(t));
        if (result != 0) {
            std::printf("# the copy failed\n");
            return 1;
        }

        QFile::remove(backup);
        QFile::remove(restored);
        t.start();
        db::backupDatabase(source, backup, login);
        db::restoreDatabase(backup, restored, false, login);
        bestPlain = qMin(bestPlain, secondsOf(t));
    }
    std::printf("# copy %.2f s, backup and restore %.2f s\n", bestCopy, bestPlain);
    bench::report("companycopy_ratio", bestCopy / bestPlain, "x");
    bench::report("companycopy_gui_gap_max", double(longestGap), "ms");

    // "Create New": the structure of the default company, which here is
    // the big one, filled from the seed files the build made.
    core::run().OverrideDatabaseFile = source;
    core::run().AppPath = QStringLiteral(TV_SEED_DIR "/");
    const QString created = dir.path() + QStringLiteral("/created.fdb");
    setup::TDBCopy creator;
    QElapsedTimer t;
    t.start();
    const bool made = creator.CreateDatabase(created, QString()) == 0
                      && core::CreateCompanyDatabase(created, QString(), false);
    const double createSeconds = secondsOf(t);
    if (!made) {
        std::printf("# the new company could not be made\n");
        return 1;
    }
    bench::report("companycreate_new", createSeconds, "s");
    dm.ReadTransaction->commit();
    return 0;
}
