// The accounting link's posting timer with posting set up and nothing
// ready, 1,000 ticks: the time each tick holds the main thread, and the
// time of the worker's run, which asks the database whether anything is
// ready and ends.

#include "benchsupport.h"
#include "buildpaths.h"
#include "core/dbversion.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "scripting/scriptingservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kTicks = 1000;

void runOn(db::Database &database, const QString &sql)
{
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("acclink.fdb"));
    db::createDatabaseFromSchema(path, buildpaths::schemaDir(), {}, {}, false);
    {
        db::Database setup;
        setup.setDatabaseName(path);
        setup.open();
        runOn(setup, QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME, ACCLINKOUTPUTSTYLE) values ('Bench', 'Xero')"));
        runOn(setup, QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, LEDGERSCRIPT) "
                                    "values ('Xero', 'begin end.')"));
        runOn(setup, QStringLiteral("update DATABASEINFO set PATCHNO=59"));
        setup.close();
    }

    auto *module = new core::TdmModule;
    bench::attachModule(*module, path);
    core::run().DatabaseConnected = true;
    core::installScriptHost(&scripting::scriptHost());
    core::LoadPatchInfo();

    std::vector<double> tickUs;
    std::vector<double> runMs;
    tickUs.reserve(kTicks);
    runMs.reserve(kTicks);
    QElapsedTimer clock;
    for (int i = 0; i < kTicks; ++i) {
        clock.start();
        module->AccLinkTimerTimer();
        tickUs.push_back(double(clock.nsecsElapsed()) / 1000.0);
        while (module->AccLinkWorking())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        runMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    if (core::run().AccLinkPostingBusy) {
        qWarning("a run went past the readiness check");
        return 1;
    }
    bench::report("acclink_tick_mainthread", bench::median(tickUs), "us");
    bench::report("acclink_idle_run", bench::median(runMs), "ms");
    core::installScriptHost(nullptr);
    module->AcclinkBackgroundWorker->wait();
    delete module;
    return 0;
}
