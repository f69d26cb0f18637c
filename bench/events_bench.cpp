// Alerts raised in a burst by another workstation: 200 alert definitions
// assigned to the user, and a second attachment committing 1,000 ALERTSLOG
// rows one by one. Measures the time from the first commit until the last
// event was dispatched, the badge recounts that ran meanwhile, and the
// round trip of a GETUSERS request until the answering row is visible.
// Before the burst, the module idles (20 s, or TVN_BENCH_IDLE_SECONDS): its
// CPU seconds a minute (at most 0.6) and, over the server, the requests it
// sends a second (at most 10).
//
// Over the Firebird server when TVN_TEST_FBSERVER, TVN_TEST_FBDATA and
// TVN_TEST_FBPASSWORD_FILE are set (scripts/test-servers.sh env), else on
// an embedded file with a second attachment.

#include "benchsupport.h"
#include "buildpaths.h"
#include "core/alerts.h"
#include "core/frmalertpopup.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/sessions.h"
#include "platform/db/database.h"
#include "platform/db/events.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <ctime>

namespace {

constexpr int kDefinitions = 200;
constexpr int kInserts = 1000;

void runOn(db::Database &database, const QString &sql, const QVariantMap &params = {})
{
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, params, &t); });
}

// The CPU time this process has used so far.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The TCP data segments this process has sent so far.
qint64 segmentsSent()
{
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-tinpH"), QStringLiteral("state"), QStringLiteral("established")});
    ss.waitForFinished(10000);
    const QString owner = QStringLiteral("pid=%1,").arg(QCoreApplication::applicationPid());
    qint64 total = 0;
    bool ours = false;
    for (const QString &line : QString::fromUtf8(ss.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('\t')) && !line.startsWith(QLatin1Char(' '))) {
            ours = line.contains(owner);
            continue;
        }
        const int at = line.indexOf(QLatin1String("data_segs_out:"));
        if (ours && at >= 0)
            total += line.mid(at + 14).section(QLatin1Char(' '), 0, 0).toLongLong();
    }
    return total;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir scratch;
    QString path = scratch.filePath(QStringLiteral("events.fdb"));
    const QString host = qEnvironmentVariable("TVN_TEST_FBSERVER");
    const bool overServer = !host.isEmpty();
    if (overServer) {
        QFile f(qEnvironmentVariable("TVN_TEST_FBPASSWORD_FILE"));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning("cannot read the server's password file");
            return 1;
        }
        qputenv("ISC_USER", "SYSDBA");
        qputenv("ISC_PASSWORD", f.readAll().trimmed());
        path = host + QLatin1Char(':') + qEnvironmentVariable("TVN_TEST_FBDATA") + QStringLiteral("/bench")
               + QUuid::createUuid().toString(QUuid::Id128).left(10) + QStringLiteral(".fdb");
    }
    db::createDatabaseFromSchema(path, buildpaths::schemaDir(), {}, {}, false);
    printf("# %s\n", overServer ? "over the server" : "embedded, second attachment");

    {
        db::Database setup;
        setup.setDatabaseName(path);
        setup.open();
        runOn(setup, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                    "INSERT INTO ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) VALUES ("
                                    "'ALERT' || LPAD(CAST(:I AS VARCHAR(10)), 3, '0'), "
                                    "DECODE(MOD(:I, 3), 0, 'Low', 1, 'Medium', 'High'), '4:JOHN5:BENCH'); "
                                    "I = I + 1; END END")
                         .arg(kDefinitions));
        setup.close();
    }

    auto *module = new core::TdmModule;
    bench::attachModule(*module, path);
    core::run().DatabaseConnected = true;
    core::run().StartingUp = false;
    auto *main = new core::TfrmMain;
    module->RegisterDatabaseEvents();

    int dispatched = 0;
    QObject::connect(module->DBEvents, &db::EventAlerter::eventAlert, [&](const QString &name, int count) {
        if (name.startsWith(QLatin1String("ALERT_ALERT")))
            dispatched += count;
    });
    QTest::qWait(2000);

    // Idle: the module waits for events without spinning or asking the
    // server again and again. The CPU time of this process over a while,
    // as seconds a minute, and the requests it sent meanwhile (its TCP data
    // segments, each request at least one).
    {
        const int idleSeconds = qEnvironmentVariableIntValue("TVN_BENCH_IDLE_SECONDS") > 0
            ? qEnvironmentVariableIntValue("TVN_BENCH_IDLE_SECONDS")
            : 20;
        const double cpuBefore = processCpuSeconds();
        const qint64 sentBefore = overServer ? segmentsSent() : 0;
        QElapsedTimer idle;
        idle.start();
        QEventLoop wait;
        QTimer::singleShot(idleSeconds * 1000, &wait, &QEventLoop::quit);
        wait.exec();
        const double seconds = double(idle.elapsed()) / 1000.0;
        bench::report("idle_cpu_per_minute", (processCpuSeconds() - cpuBefore) * 60.0 / seconds, "s");
        if (overServer)
            bench::report("idle_round_trips_per_second", double(segmentsSent() - sentBefore) / seconds, "/s");
    }

    const int recountsBefore = core::alertState().RecountsRun;
    QElapsedTimer clock;
    std::atomic<qint64> firstCommit{-1};
    // The other workstation commits from a thread of its own, with its own
    // attachment, while this one handles the events as they come.
    QThread *other = QThread::create([&] {
        db::Database database;
        database.setDatabaseName(path);
        database.open();
        for (int i = 0; i < kInserts; ++i) {
            runOn(database,
                  QStringLiteral("insert into ALERTSLOG (ALERTNAME, ALERTSEVERITY, ALERTMESSAGE) values (:N, 'Medium', 'x')"),
                  {{QStringLiteral("N"), QStringLiteral("ALERT%1").arg(i % kDefinitions + 1, 3, 10, QLatin1Char('0'))}});
            if (i == 0)
                firstCommit = clock.elapsed();
        }
        database.close();
    });
    clock.start();
    other->start();
    qint64 lastDispatch = 0;
    while (dispatched < kInserts && clock.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        lastDispatch = clock.elapsed();
    }
    other->wait();
    delete other;
    core::FlushAlertRecount();
    bench::report("alert_storm_1000", (lastDispatch - qMax<qint64>(firstCommit.load(), 0)) / 1000.0, "s");
    bench::note("alert_recounts_1000", core::alertState().RecountsRun - recountsBefore, "recounts");
    printf("# events dispatched: %d of %d\n", dispatched, kInserts);
    for (core::TfrmAlertPopup *p : core::OpenAlertPopups())
        delete p;

    // GETUSERS: from the request until the answering row is visible to
    // another attachment.
    std::vector<double> roundTrips;
    {
        db::Database watcher;
        watcher.setDatabaseName(path);
        watcher.open();
        for (int i = 0; i < 5; ++i) {
            runOn(watcher, QStringLiteral("delete from USERCONNECTIONS"));
            QElapsedTimer t;
            t.start();
            core::SendGetUsersEvent();
            for (;;) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                db::Transaction read(&watcher, db::TransactionParams::read());
                const int rows = db::selectValue(watcher, QStringLiteral("select count(*) from USERCONNECTIONS"), {}, &read).toInt();
                read.commit();
                if (rows > 0 || t.elapsed() > 10000)
                    break;
            }
            roundTrips.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        watcher.close();
    }
    bench::report("getusers_roundtrip", bench::median(roundTrips), "ms");

    delete main;
    module->DBEvents->unregisterEvents();
    if (overServer) {
        module->IBDatabase->dropDatabase();
    }
    delete module;
    core::setDmModule(nullptr);
    return 0;
}
