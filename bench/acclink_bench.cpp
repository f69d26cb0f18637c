// The accounting link's posting timer with posting set up and nothing
// ready, 1,000 ticks: the time each tick holds the main thread, and the
// time of the worker's run, which asks the database whether anything is
// ready and ends. Then its script host: a ledger script marking 10,000 rows
// one ExecuteSQL each, against the same 10,000 updates each in a
// transaction of its own (<= 1.5x); and loading a 2,000-line ledger
// script's compiled form and starting its main block (<= 200 ms).

#include "benchsupport.h"
#include "buildpaths.h"
#include "core/dbversion.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "scripting/acclink/dmaccscripter.h"
#include "scripting/scriptingservices.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kTicks = 1000;
constexpr int kRows = 10000;
// Rows get the keys 50000001 to 50010000. The insert, the plain updates and the ledger script each
// work from this base, so a change here moves them together.
constexpr qint64 kFirstId = 50000001;

// Each call has a transaction of its own, so a loop over this pays for one transaction per
// statement.
void runOn(db::Database &database, const QString &sql)
{
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
}

// The stored form of a ledger script, compiled against the host's own
// declarations.
QByteArray compiledLedgerScript(const QString &Source)
{
    QByteArray stored;
    // A returned error means that stored holds nothing to run, so the bench ends here with the
    // compiler's text.
    if (const auto error = scripting::CompileAccountingScript(Source, stored))
        qFatal("the bench's ledger script does not compile: %s", qPrintable(error->text()));
    return stored;
}

bool runLedgerScript(const QByteArray &Stored)
{
    // A fresh buffer starts reading at the first byte, so the same stored form can be run again
    // and again.
    QBuffer code;
    code.setData(Stored);
    code.open(QIODevice::ReadOnly);
    return scripting::RunAccountingScript(QString(), code, 1, 1, false);
}

// The values are written into the text and not bound, as the ledger script does it, so on both
// sides every row has a statement text of its own.
QString markRow(qint64 Id, const char *Status)
{
    return QStringLiteral("update JOURNALHEADER set TRANSACTIONSTATUS='%1' where SYSUNIQUEID=%2")
        .arg(QLatin1String(Status))
        .arg(Id);
}

void hostCases(db::Database &database)
{
    // One block inserts all the rows in a single transaction before the clock starts, so the
    // filling is in neither figure.
    runOn(database, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                                   "insert into JOURNALHEADER (SYSUNIQUEID, TRANSACTIONSTATUS) values (%2 + :i, "
                                   "'Ready to Send'); i = i + 1; end end")
                        .arg(kRows)
                        .arg(kFirstId));
    QElapsedTimer clock;
    clock.start();
    for (qint64 i = 0; i < kRows; ++i)
        runOn(database, markRow(kFirstId + i, "Transaction Sent"));
    const double plainMs = double(clock.nsecsElapsed()) / 1e6;

    // A Pascal for loop includes its upper bound, so 0 to 9999 gives 10,000 updates. The doubled
    // quotes become single ones inside the script's string. Compiling happens before the clock is
    // started again and is not part of the script's time.
    const QByteArray marking = compiledLedgerScript(
        QStringLiteral("var I: Integer;\nbegin\n  for I := 0 to %1 do\n"
                       "    ExecuteSQL('update JOURNALHEADER set TRANSACTIONSTATUS=''Transaction Valid'' where "
                       "SYSUNIQUEID=' + IntToStr(%2 + I));\nend.")
            .arg(kRows - 1)
            .arg(kFirstId));
    clock.start();
    if (!runLedgerScript(marking))
        qFatal("the marking ledger script failed");
    const double scriptMs = double(clock.nsecsElapsed()) / 1e6;
    // The script writes a different status from the plain pass, so rows that only the plain pass
    // touched are not counted and a skipped update shows up here.
    const int marked = db::selectValue(database,
                                       QStringLiteral("select count(*) from JOURNALHEADER where TRANSACTIONSTATUS="
                                                      "'Transaction Valid'"),
                                       {}, nullptr)
                           .toInt();
    if (marked != kRows)
        qFatal("the ledger script marked %d rows", marked);
    bench::report("acclink_executesql_10000_plain", plainMs, "ms");
    bench::report("acclink_executesql_10000_script", scriptMs, "ms");
    // With 4,000 ms plain and 5,000 ms by script this gives 1.25x, within the limit of 1.5x.
    bench::report("acclink_executesql_vs_plain", scriptMs / plainMs, "x");

    // 2,000 lines: 666 routines of three lines and a main block that calls
    // the first.
    QString source;
    // Both %1 markers take the same number, so Step7 adds 7 to X. The routines make 1,998 lines
    // and the main block adds four.
    for (int i = 0; i < 666; ++i)
        source += QStringLiteral("procedure Step%1(var X: Integer);\nbegin X := X + %1;\nend;\n").arg(i);
    source += QStringLiteral("var X: Integer;\nbegin\n  Step0(X);\nend.");
    const QByteArray stored = compiledLedgerScript(source);
    std::vector<double> startMs;
    for (int i = 0; i < 20; ++i) {
        clock.start();
        if (!runLedgerScript(stored))
            qFatal("the 2,000-line ledger script failed");
        // Each sample covers opening the buffer, loading the compiled form and running the main
        // block, but no compiling.
        startMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    bench::note("acclink_2000_lines_compiled_bytes", double(stored.size()), "bytes");
    bench::report("acclink_2000_lines_load_and_start", bench::median(startMs), "ms");
}

} // namespace

int benchMain(int argc, char **argv)
{
    // This has to come before QApplication, which chooses its platform plugin when it is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("acclink.fdb"));
    db::createDatabaseFromSchema(path, buildpaths::schemaDir(), {}, {}, false);
    {
        // The inner block closes this connection and destroys it before the module attaches to the
        // same file.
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
        // The clock is read as soon as the timer's handler returns, so this is only what the main
        // thread was held for. It runs on, so the figure taken after the wait includes the tick as
        // well.
        tickUs.push_back(double(clock.nsecsElapsed()) / 1000.0);
        // The next tick waits until the worker is done, so runs never overlap. Serving events
        // meanwhile lets anything queued for the main thread be delivered.
        while (module->AccLinkWorking())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        runMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // A run that went on to posting would not be an idle one, so no figure is reported.
    if (core::run().AccLinkPostingBusy) {
        qWarning("a run went past the readiness check");
        return 1;
    }
    bench::report("acclink_tick_mainthread", bench::median(tickUs), "us");
    bench::report("acclink_idle_run", bench::median(runMs), "ms");
    // This inserts rows that are 'Ready to Send', so it has to follow the idle ticks, which need a
    // database with nothing ready.
    hostCases(*module->IBDatabase);
    core::installScriptHost(nullptr);
    // The worker must have ended before the module it belongs to is deleted.
    module->AcclinkBackgroundWorker->wait();
    delete module;
    return 0;
}
