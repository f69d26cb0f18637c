// The accounting link's background posting on its real thread against a
// company database, first with an accounting host that stands in for the
// script host, then with the real one running compiled ledger scripts (its
// failures in the posting log, its 42 functions against loopback HTTP and
// HTTPS servers and our own posting library); and the signed downloads of
// ledger scripts and minor updates from a loopback HTTPS update site.
#include "core/coresettings.h"
#include "core/coretest.h"
#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/frmdberror.h"
#include "core/frmminorupdate.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "platform/net/httpserver.h"
#include "platform/os/shell.h"
#include "platform/ui/actions.h"
#include "platform/db/session.h"
#include "platform/net/httpclient.h"
#include "platform/net/scriptrequest.h"
#include "platform/settings/settings.h"
#include "scripting/acclink/dmaccscripter.h"
#include "scripting/host/dmscripter.h"
#include "scripting/scriptinghost.h"
#include "scripttest.h"
#include "support/testcertificates.h"

#include <QAction>
#include <QBuffer>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QMutex>
#include <QSemaphore>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <sodium.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace {

// A name on the update site for the version of the company under test (a
// fresh company is at the program's version).
QString dbv(const QString &pattern)
{
    // Update files carry the database version in their names. Filling it in here keeps the tests
    // valid when the program's version moves on.
    return pattern.arg(core::kProgramDatabaseVersion);
}

// The scripting subsystem's host with the accounting script host stood in
// for: it writes down each run and answers as the case asks.
class StandInAccountingHost : public scripting::ScriptingHost {
public:
    // What one call of the host looked like from inside. The tests tell the connection check from
    // the posting run by postingId, and the worker from the main thread by the last two values.
    struct Run {
        double postingId;
        int batchFileNo;
        bool onWorkerThread;
        qint64 attachment; // CURRENT_CONNECTION of the attachment it ran on
    };

    // Called on whichever thread runs the script. The connection number is asked for through
    // core::companyDatabase(), so it shows which attachment that thread is given and not merely
    // which thread it is.
    bool RunAccountingScript(const QByteArray &, double PostingId, int BatchFileNo, bool) override
    {
        const qint64 attachment = db::selectValue(core::companyDatabase(),
                                                  QStringLiteral("select current_connection from RDB$DATABASE"), {},
                                                  core::companyReadTransaction())
                                      .toLongLong();
        {
            // The lock covers the append alone. Were it still held while the call waits at the
            // gate, runs() would block the main thread and no test could see the run it is waiting
            // for.
            QMutexLocker lock(&m_mutex);
            m_runs << Run{PostingId, BatchFileNo, QThread::currentThread() != qApp->thread(), attachment};
        }
        // The run is written down before the wait, so a test that sees it in runs() knows the
        // worker has come this far. With hold set, the call then stays here until a permit is
        // released.
        if (hold)
            gate.acquire();
        // POSTINGID -1 is the connection check, and its answer decides whether a posting run
        // follows. Other ids succeed.
        return PostingId == -1 ? connects.load() : true;
    }

    QList<Run> runs()
    {
        // A copy is returned under the lock, because the worker may append while a test is still
        // looking at the list.
        QMutexLocker lock(&m_mutex);
        return m_runs;
    }

    // Both flags are set by the test's thread and read by the worker, hence atomics. The gate
    // counts permits, so a release that comes before the wait is not lost.
    std::atomic<bool> connects{true};
    std::atomic<bool> hold{false};
    QSemaphore gate;

private:
    QMutex m_mutex;
    QList<Run> m_runs;
};

// The fixture for one company with a posting script in place and the recording host installed. The
// worker is started by calling the timer's handler directly, so no test depends on the timer's own
// interval.
class AccLinkTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The company's settings load with its name deciphered.
        core::setCipher(coretest::testCipher);
        company = singleUserCompany();
        execOn(company, {QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME, ACCLINKOUTPUTSTYLE) values ('Acme', 'Xero')")});
        dm = createFor(company);
        // A fatal failure here skips the test's body but not TearDown, which is why TearDown asks
        // whether dm was set.
        ASSERT_TRUE(dm->IBDatabase->isConnected());
        // The host is a member of the fixture and is handed over by address. TearDown has to take
        // it out again before the fixture goes.
        core::installScriptHost(&host);
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::coreSettings().GLPostingAllowed = true;
        core::coreSettings().AccLinkOutputStyle = QStringLiteral("Xero");
        // The patch number matters to the idle tick of WhereTheRunStops, and the script's version
        // to the update tests, which start from 2.4.
        execOn(company, {QStringLiteral("update DATABASEINFO set PATCHNO=59"),
                         QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, LEDGERSCRIPT, "
                                        "SCRIPTVERSION) values ('Xero', 'begin end.', '2.4')")});
        // The rows above were changed behind the program's back, so the values it holds in memory
        // are loaded again after them.
        core::LoadPatchInfo();
        core::LoadSystemSettings();
        // Several tests expect an empty message list, so anything shown while the company was
        // opened is dropped here.
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // A test that failed half-way may have left the worker at the gate. Clearing hold stops
        // later runs from waiting, and the permits wake one that already does; without them the
        // wait below would never return.
        host.hold = false;
        host.gate.release(10);
        if (dm)
            dm->AcclinkBackgroundWorker->wait();
        // Events the worker left for the main thread are delivered while the host is still
        // installed, and before the base class takes the company down.
        QCoreApplication::processEvents();
        core::installScriptHost(nullptr);
        CoreTest::TearDown();
    }

    // One tick of the posting timer, run to its completion.
    void tick()
    {
        // The wait keeps the event loop turning, which lets the worker's messages to the main
        // thread through. An ASSERT in a helper returns from the helper alone, so after a timeout
        // the test goes on and its own checks fail too.
        dm->AccLinkTimerTimer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));
        QCoreApplication::processEvents();
    }

    // The batch is put into the statement as SQL text, so "null" means a row without a batch and
    // "7" one that already belongs to batch 7.
    void ready(const char *table, int count, const QString &batch = QStringLiteral("null"))
    {
        for (int i = 0; i < count; ++i)
            execOn(company, {QStringLiteral("insert into %1 (TRANSACTIONSTATUS, BATCHFILENO) values ('Ready to Send', %2)")
                                 .arg(QLatin1String(table), batch)});
    }

    qint64 connectionNo() const
    {
        // An increment of 0 reads the generator without moving it. Generators stand outside
        // transactions, so the value also shows what the worker's attachment did to it.
        return valueFrom(company, QStringLiteral("select gen_id(CONNECTIONNO, 0) from RDB$DATABASE")).toLongLong();
    }

    StandInAccountingHost host;
    QString company;
    core::TdmModule *dm = nullptr;
};

// The worker is stopped inside its connection check so that the server can be asked about both
// attachments at that moment. Then it is let go and the finished batch is examined.
TEST_F(AccLinkTest, ThreeReadyRowsArePostedAsOneBatchOnTheWorkersOwnAttachment)
{
    ready("JOURNALHEADER", 2);
    ready("FINANCIALCUSTOMERS", 1);
    // Read before the tick, as the check run takes a number from this generator.
    const qint64 before = connectionNo();
    const qint64 mainAttachment =
        db::selectValue(*dm->IBDatabase, QStringLiteral("select current_connection from RDB$DATABASE"), {},
                        dm->ReadTransaction)
            .toLongLong();
    // Set before the tick. Set after it, the worker could already have passed the gate and ended
    // its run.
    host.hold = true;
    dm->AccLinkTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.runs().size() == 1; }, 20000));
    // While it works, the server lists the worker's attachment beside the
    // main data module's.
    const qint64 worker = host.runs().first().attachment;
    EXPECT_NE(worker, mainAttachment);
    const QString listed = QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID=%1");
    EXPECT_EQ(valueFrom(company, listed.arg(worker)).toInt(), 1);
    EXPECT_EQ(valueFrom(company, listed.arg(mainAttachment)).toInt(), 1);
    // The busy mark is up as soon as the check run is under way, not just during the posting run.
    // It has to be down again after the worker ends.
    EXPECT_TRUE(core::run().AccLinkPostingBusy);
    host.hold = false;
    // One permit wakes the waiting check run. The posting run finds hold cleared and does not ask
    // for one, so the second is spare.
    host.gate.release(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));

    const QList<StandInAccountingHost::Run> runs = host.runs();
    // One tick makes two calls: the connection check with POSTINGID -1, then a single posting run
    // for all three rows.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(0).postingId, -1);
    // Run numbers count downwards: if the generator stood at 0, the check run gets -1. The batch
    // of the posting run is a positive number, so the two kinds cannot be confused.
    EXPECT_EQ(runs.at(0).batchFileNo, before - 1);
    EXPECT_EQ(connectionNo(), before - 1);
    const int batch = runs.at(1).batchFileNo;
    EXPECT_GT(batch, 0);
    EXPECT_GT(runs.at(1).postingId, 0);
    for (const auto &run : runs) {
        EXPECT_TRUE(run.onWorkerThread);
        // Both calls must report the attachment seen earlier, which shows that the worker keeps
        // one attachment for its whole run.
        EXPECT_EQ(run.attachment, worker);
    }
    // The two journals and the customer row carry the same number, and the batch has one row of
    // its own: rows of different tables are gathered into one batch.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from JOURNALHEADER where BATCHFILENO=%1").arg(batch)).toInt(), 2);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from FINANCIALCUSTOMERS where BATCHFILENO=%1").arg(batch)).toInt(), 1);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from FINANCIALBATCHFILES where BATCHFILENO=%1").arg(batch)).toInt(), 1);
    EXPECT_FALSE(core::run().AccLinkPostingBusy);
    // The worker's attachment went with its run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return valueFrom(company, listed.arg(worker)).toInt() == 0; }, 5000));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// The cases share one host whose list keeps growing, so the sizes below are running totals: 0
// without a script, 1 after the failed check, 2 after the check with nothing to post, and 4 once a
// posting run is forced.
TEST_F(AccLinkTest, WhereTheRunStops)
{
    // No ledger script: the tick ends, busy cleared, the host never asked.
    ready("JOURNALHEADER", 1);
    execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set LEDGERSCRIPT=null")});
    tick();
    EXPECT_TRUE(host.runs().isEmpty());
    EXPECT_FALSE(core::run().AccLinkPostingBusy);

    // The connection run fails: the red indicator with the style, and no
    // posting check (the row keeps no batch).
    execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set LEDGERSCRIPT='begin end.'")});
    // The main window is made here so that the posting has indicators to set.
    core::TfrmMain main;
    host.connects = false;
    tick();
    ASSERT_EQ(host.runs().size(), 1);
    EXPECT_EQ(host.runs().at(0).postingId, -1);
    // The window is never shown in this test, so isVisible would be false for both images.
    // isHidden gives each image's own state whatever its window does.
    EXPECT_FALSE(main.imgPostingFailed->isHidden());
    EXPECT_TRUE(main.imgPostingInOrder->isHidden());
    EXPECT_EQ(main.StatusBar->toolTip(), QStringLiteral("Unable to connect to: Xero"));
    // max() ignores nulls, so a null result means that no row at all was given a batch.
    EXPECT_TRUE(valueFrom(company, QStringLiteral("select max(BATCHFILENO) from JOURNALHEADER")).isNull());

    // Connected, but the only ready row carries a batch and no resend was
    // asked: POSTINGID 0, no posting run.
    host.connects = true;
    execOn(company, {QStringLiteral("update JOURNALHEADER set BATCHFILENO=3")});
    tick();
    // One more call than before, and it is again a connection check. A good check turns the
    // indicator round even when nothing is posted.
    ASSERT_EQ(host.runs().size(), 2);
    EXPECT_EQ(host.runs().at(1).postingId, -1);
    EXPECT_TRUE(main.imgPostingFailed->isHidden());
    EXPECT_FALSE(main.imgPostingInOrder->isHidden());

    // ... unless "BACKGROUNDPOSTDEBUG" is the first parameter.
    core::run().CommandLineParams = {QStringLiteral("BACKGROUNDPOSTDEBUG")};
    tick();
    // The check and a posting run have been added. The posting run is handed id 0 and batch 0, so
    // a script started this way has no batch behind it.
    ASSERT_EQ(host.runs().size(), 4);
    EXPECT_EQ(host.runs().at(3).postingId, 0);
    EXPECT_EQ(host.runs().at(3).batchFileNo, 0);
    core::run().CommandLineParams.clear();

    // Nothing ready and nothing asked, at patch 59: the run ends at its
    // first step and takes no run number.
    execOn(company, {QStringLiteral("delete from JOURNALHEADER")});
    // An idle tick must not use up a run number, so the generator is compared as well as the
    // number of calls.
    const qint64 before = connectionNo();
    tick();
    EXPECT_EQ(host.runs().size(), 4);
    EXPECT_EQ(connectionNo(), before);
    EXPECT_FALSE(core::run().AccLinkPostingBusy);
}

TEST_F(AccLinkTest, TheQueueServicesTickFirstChecksWeeklyForANewerLedgerScript)
{
    // With the internet reported as absent, the test needs no update site and can go by the date
    // stamp alone.
    os::setInternetCheck([] { return false; });
    // The log-in made its daily check; the last was eight days ago.
    const QString lastCheck = QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER");
    // Eight days is past the weekly interval. The first tick below leaves the date as it is even
    // so, because the program is not yet running as the queue service.
    const QDate eightDaysAgo = QDate::currentDate().addDays(-8);
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE='%1'").arg(eightDaysAgo.toString(Qt::ISODate))});
    tick();
    EXPECT_EQ(valueFrom(company, lastCheck).toDate(), eightDaysAgo);
    core::run().QueueServiceMode = true;
    tick();
    // The stamp moves to today although there was no internet, so the date records that the check
    // was made and not that something was fetched.
    EXPECT_EQ(valueFrom(company, lastCheck).toDate(), QDate::currentDate());
    // The internet check is set for the whole process, so it must not stay in place for the tests
    // that follow.
    os::setInternetCheck({});
}

// Two rows of batch 7 are asked for again while a new row without a batch is also ready. One tick
// handles the resend and leaves the new row alone.
TEST_F(AccLinkTest, AFailedBatchIsSentAgainUnderItsOwnNumber)
{
    ready("JOURNALINVHEADER", 2, QStringLiteral("7"));
    ready("FINANCIALSUPPLIERS", 1);
    core::run().AccLinkPostNow = 1;
    core::run().AccLinkResendBatchNo = 7;
    tick();
    const QList<StandInAccountingHost::Run> runs = host.runs();
    ASSERT_EQ(runs.size(), 2);
    // The posting run gets the old number back and not a fresh one, so the resent rows stay in the
    // batch they failed in.
    EXPECT_EQ(runs.at(1).batchFileNo, 7);
    EXPECT_GT(runs.at(1).postingId, 0);
    // Both requests are used up by the run. Left standing, they would make the next tick send
    // batch 7 once more.
    EXPECT_EQ(core::run().AccLinkPostNow, 0);
    EXPECT_EQ(core::run().AccLinkResendBatchNo, 0);
    // The new row waits for a batch of its own.
    EXPECT_TRUE(valueFrom(company, QStringLiteral("select BATCHFILENO from FINANCIALSUPPLIERS")).isNull());
}

TEST_F(AccLinkTest, WhileItWorksTheWindowStaysOpenAndATickStartsNothing)
{
    core::TfrmMain main;
    main.show();
    ready("JOURNALHEADER", 1);
    // Two failed batches and one that succeeded: the button's "2" below shows that it counts by
    // status and not by rows.
    execOn(company, {QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (11, 'Batch Failed')"),
                     QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (12, 'Batch Failed')"),
                     QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (13, 'Batch Succeeded')")});
    ui::TAction *link = dm->MainActions->find(QStringLiteral("acAccountingLink"));
    ASSERT_NE(link, nullptr);
    link->setEnabled(true);
    host.hold = true;
    dm->AccLinkTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.runs().size() == 1; }, 20000));

    // The worker is waiting at the gate at this point, so the refusal to close does not depend on
    // timing.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(
                                  "Accounting Link Script is still running in background please wait for it to complete")});
    // A second tick during the first run. Had it started or queued a run of its own, the total
    // below would be 4 and not the 2 of a single tick.
    dm->AccLinkTimerTimer();
    host.hold = false;
    host.gate.release(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));
    // A short turn of the event loop before counting, so that a run wrongly queued by the second
    // tick would have a chance to show up and the button is brought up to date.
    QTest::qWait(50);
    EXPECT_EQ(host.runs().size(), 2);
    EXPECT_TRUE(main.btnFailedBatches->isVisible());
    EXPECT_EQ(main.btnFailedBatches->text(), QStringLiteral("2 Failed GL Batches"));

    // With none failed the button stays hidden.
    execOn(company, {QStringLiteral("delete from FINANCIALBATCHFILES where BATCHFILESTATUS='Batch Failed'")});
    tick();
    EXPECT_FALSE(main.btnFailedBatches->isVisible());
    main.hide();
}

// --- the update site

QByteArray base64(const unsigned char *data, size_t size)
{
    // The array copies the bytes and toBase64 makes a new one, so the result does not depend on
    // the caller's buffer.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).toBase64();
}

// A loopback HTTPS site serving a folder, the maker's key pair made here.
class UpdateSiteTest : public AccLinkTest {
protected:
    void SetUp() override
    {
        AccLinkTest::SetUp();
        // sodium_init answers 1 when the library was already set up, as it is from the second test
        // on, and -1 on failure. Both 0 and 1 are therefore good.
        ASSERT_GE(sodium_init(), 0);
        // A new pair for each test. The public half goes into the settings below, so the program
        // accepts what sign() makes with the secret half.
        crypto_sign_keypair(publicKey, secretKey);
        ASSERT_TRUE(certs.makeAuthority("maker") && certs.makeServer("maker"));
        server = std::make_unique<net::HttpServer>([this](const net::HttpRequest &q, net::HttpResponse &r) {
            {
                // Requests are noted from the server's side while the test reads the list, so both
                // go through the mutex. A path is noted before the file is looked for, which means
                // that missing files are listed too.
                QMutexLocker lock(&mutex);
                requested << q.path;
            }
            // The leading slash is dropped because QDir::filePath returns an absolute path
            // unchanged: "/downloads/x" would then be looked for at the root of the disk and not
            // in the site's folder.
            QFile file(QDir(site.path()).filePath(q.path.mid(1)));
            if (!file.open(QIODevice::ReadOnly)) {
                // Whatever a test has not published is answered with 404. The skipped minor update
                // further down relies on this.
                r.status = 404;
                return;
            }
            r.body = file.readAll();
        });
        // Port 0 asks the system for a free one. The number it gives is known only after binding,
        // so the web address is written to the settings afterwards.
        const int port =
            server->bindSecure(QStringLiteral("127.0.0.1"), 0, certs.path("server.crt"), certs.path("server.key"));
        server->start();
        setting("MakerWebAddress", QStringLiteral("127.0.0.1:%1").arg(port));
        setting("UpdateCAFile", certs.path("maker.crt"));
        setting("UpdatePublicKey", QString::fromLatin1(base64(publicKey, sizeof publicKey)));
        os::setInternetCheck([] { return true; });
    }
    void TearDown() override
    {
        // The handler uses the mutex, the list and the folder of this fixture, so the server stops
        // before any of them goes. It may be unset when SetUp ended early.
        if (server)
            server->stop();
        os::setInternetCheck({});
        AccLinkTest::TearDown();
    }

    static void setting(const char *name, const QString &value)
    {
        settings::writeValue(settings::Hive::LocalMachine,
                             settings::productKey() + QLatin1Char('\\') + QLatin1String(name), value);
    }

    // A file of the site, as it is (indexes are not signed).
    void publish(const QString &path, const QByteArray &content)
    {
        const QString file = sitePath(path);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // The maker's signature beside the file at path: over the name signed
    // (the path's own file name unless given), a line feed, the version, a
    // line feed and the content.
    void sign(const QString &path, const QByteArray &content, const QString &version, const QString &name = QString())
    {
        // For xero/xeroledger_2_5.txt at version 2.5 the signed text is "xeroledger_2_5.txt",
        // "2.5" and the content, with a line feed between them. The folder is not part of it.
        const QByteArray text = (name.isEmpty() ? QFileInfo(path).fileName() : name).toUtf8() + '\n'
                                + version.toUtf8() + '\n' + content;
        unsigned char signature[crypto_sign_BYTES];
        // A detached signature has the fixed length crypto_sign_BYTES, so its length need not be
        // asked for and the second argument stays null.
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(text.constData()),
                             quint64(text.size()), secretKey);
        QFile s(sitePath(path) + QStringLiteral(".sig"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The site holds the signature as base64 text and not as raw bytes, in a file with ".sig"
        // added to the full name.
        s.write(base64(signature, sizeof signature));
    }

    void publishSigned(const QString &path, const QByteArray &content, const QString &version)
    {
        publish(path, content);
        sign(path, content, version);
    }

    QString sitePath(const QString &path) const
    {
        return QDir(site.path()).filePath(QStringLiteral("downloads/tarvane/") + path);
    }

    // Signature requests are left out and the common folder is cut off, so the tests can list
    // plain names. The list is emptied each time: a call returns what was asked for since the call
    // before.
    QStringList takeRequested()
    {
        QMutexLocker lock(&mutex);
        QStringList list;
        for (const QString &p : std::as_const(requested))
            if (!p.endsWith(QLatin1String(".sig")))
                list << p.mid(QStringLiteral("/downloads/tarvane/").size());
        requested.clear();
        return list;
    }

    QString stored(const char *column) const
    {
        return valueFrom(company, QStringLiteral("select %1 from GENERALLEDGERSETTINGS where ACCLINKOUTPUTSTYLE='Xero'")
                                      .arg(QLatin1String(column)))
            .toString();
    }

    void publishXero25()
    {
        // The index names the customer script before the setup script, while the downloads are
        // expected the other way round, so its order can be seen not to matter. The line without
        // "=" must be passed over.
        publish(QStringLiteral("xero/xerolink.txt"),
                "LEDGERSCRIPT=2.5\r\nnot an entry\r\nCUSTOMERSCRIPT=1.2\r\nSETUPSCRIPT=3.0\r\n");
        // In file names the dot of a version becomes an underscore: 2.5 is looked for as
        // xeroledger_2_5.txt. The signature keeps the version with its dot.
        publishSigned(QStringLiteral("xero/xeroledger_2_5.txt"), "ledger 2.5", QStringLiteral("2.5"));
        publishSigned(QStringLiteral("xero/xerosetup_3_0.txt"), "setup 3.0", QStringLiteral("3.0"));
        publishSigned(QStringLiteral("xero/xerocustomer_1_2.txt"), "customer 1.2", QStringLiteral("1.2"));
    }

    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    testsupport::TestCertificates certs;
    QTemporaryDir site;
    std::unique_ptr<net::HttpServer> server;
    QMutex mutex;
    QStringList requested;
};

// The same update is run under two locales. In de_DE the comma is the decimal sign, so a version
// read with the workstation's format would not see 2.5 as newer than 2.4.
TEST_F(UpdateSiteTest, ANewerLedgerScriptAndItsCompanionsAreStoredInThePackagesOrder)
{
    publishXero25();
    for (const char *locale : {"en_NZ", "de_DE"}) {
        SCOPED_TRACE(locale);
        // Versions are read with "." whatever the workstation's format.
        core::run().RunFormatSettings.locale = QLocale(QLatin1String(locale));
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        // The first round has already stored 2.5. Going back to 2.4 with empty scripts makes the
        // second round download and store everything anew.
        execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set SCRIPTVERSION='2.4', LEDGERSCRIPT=null, "
                                        "SETUPSCRIPT=null, CUSTOMERSCRIPT=null")});
        ui::clearShownMessages();
        takeRequested();
        EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.4"), false, false));
        // The index comes first, then the ledger script, setup and customer. Comparing the whole
        // list also shows that nothing else was fetched.
        EXPECT_EQ(takeRequested(), (QStringList{"xero/xerolink.txt", "xero/xeroledger_2_5.txt",
                                                "xero/xerosetup_3_0.txt", "xero/xerocustomer_1_2.txt"}));
        EXPECT_EQ(stored("LEDGERSCRIPT"), QStringLiteral("ledger 2.5"));
        EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.5"));
        EXPECT_EQ(stored("SETUPSCRIPT"), QStringLiteral("setup 3.0"));
        EXPECT_EQ(stored("CUSTOMERSCRIPT"), QStringLiteral("customer 1.2"));
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Updated Xero to Version: 2.5")});
    }
    // The default locale holds for the whole process, so it is set back for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(UpdateSiteTest, TheLatestVersionABlankOneAndAForgedScript)
{
    publishXero25();
    // Stored 2.5, published 2.5: nothing downloaded.
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.5"), false, false));
    // The index alone is fetched. The row still says 2.4, so the decision went by the version
    // passed in and not by the stored one.
    EXPECT_EQ(takeRequested(), QStringList{"xero/xerolink.txt"});
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("You currently have the latest version")});
    ui::clearShownMessages();
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.5"), true, false));
    // The same outcome with the third argument true is silent.
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.4"));

    // A blank stored version takes the published script.
    takeRequested();
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QString(), true, true));
    // value(1) gives an empty string when the list is too short, so a missing download fails the
    // comparison and does not stop the program.
    EXPECT_EQ(takeRequested().value(1), QStringLiteral("xero/xeroledger_2_5.txt"));
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.5"));

    // A ledger file whose signature does not match is not stored.
    execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set SCRIPTVERSION='2.4', LEDGERSCRIPT='old'")});
    publish(QStringLiteral("xero/xerolink.txt"), "LEDGERSCRIPT=2.6\r\n");
    publish(QStringLiteral("xero/xeroledger_2_6.txt"), "forged 2.6");
    // 64 bytes is the true length of such a signature and the base64 is well formed, so the file
    // has to be turned down by the verification itself and not for its shape.
    publish(QStringLiteral("xero/xeroledger_2_6.txt.sig"), QByteArray(64, 'x').toBase64());
    ui::clearShownMessages();
    // The call still answers true when the file is refused. The result does not tell whether
    // something was stored, which is why the columns and the message are checked.
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.4"), false, false));
    EXPECT_EQ(stored("LEDGERSCRIPT"), QStringLiteral("old"));
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.4"));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("not signed"))) << messageTexts().first().toStdString();

    // A version that is no number is not newer; a style outside the table
    // has no package.
    publish(QStringLiteral("xero/xerolink.txt"), "LEDGERSCRIPT=2,7\r\n");
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.4"), true, true));
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.4"));
    // False is kept for a style without a package. The comma version above is answered with true,
    // like any check that finds nothing newer.
    EXPECT_FALSE(dm->UpdateAccountingScript(QStringLiteral("MYOB Link"), QStringLiteral("2.4"), true, true));
}

// The signature binds the file's name and version: a properly signed file
// put up as something else is refused and the stored version stays.
TEST_F(UpdateSiteTest, ASignedFilePublishedAsAnotherVersionOrNameIsRefused)
{
    execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set SCRIPTVERSION='2.5', LEDGERSCRIPT='ledger 2.5'")});
    const QByteArray old = "ledger 1.2";
    // Each case is signed with the proper key, and only the name or version put into the signature
    // differs from what the site offers as xeroledger_9_9.txt.
    const struct {
        const char *name;
        const char *signedName;
        const char *signedVersion;
    } cases[] = {
        // The old script and its own signature, published as 9.9.
        {"an older version", "xeroledger_1_2.txt", "1.2"},
        // Signed for 9.9 under another file name.
        {"another name", "xerosetup_9_9.txt", "9.9"},
        // The right name with another version.
        {"another version", "xeroledger_9_9.txt", "9.8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The index promises 9.9, which is newer than the stored 2.5, so the download is tried and
        // the signature is the one thing left to stop it.
        publish(QStringLiteral("xero/xerolink.txt"), "LEDGERSCRIPT=9.9\r\n");
        publish(QStringLiteral("xero/xeroledger_9_9.txt"), old);
        // The signature lies beside the 9.9 file but is made over the case's own name and version.
        // The first case gives exactly the signature that the old file had under its proper name.
        sign(QStringLiteral("xero/xeroledger_9_9.txt"), old, QLatin1String(c.signedVersion), QLatin1String(c.signedName));
        ui::clearShownMessages();
        EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.5"), false, false));
        EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.5"));
        EXPECT_EQ(stored("LEDGERSCRIPT"), QStringLiteral("ledger 2.5"));
        ASSERT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("not signed"))) << messageTexts().first().toStdString();
    }

    // Signed as what it is published as: taken.
    sign(QStringLiteral("xero/xeroledger_9_9.txt"), old, QStringLiteral("9.9"));
    // The content is still the same "ledger 1.2". It is taken as soon as name and version agree,
    // so the refusals above were not about the content.
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.5"), true, true));
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("9.9"));
}

// The day is kept in SYSTEMMASTER and the conditions in the loaded settings, so each change to the
// row is followed by a reload before the check is asked for.
TEST_F(UpdateSiteTest, TheCheckRunsOnceADayForAUserWhoMayPostToAnOnlineLink)
{
    publishXero25();
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE=null")});
    core::LoadSystemSettings();
    takeRequested();
    scripting::CheckAccountingScriptUpdate(false);
    scripting::CheckAccountingScriptUpdate(false);
    // Two calls and one request for the index: the first call stamped the day, and the second
    // found it stamped.
    EXPECT_EQ(takeRequested().count(QStringLiteral("xero/xerolink.txt")), 1);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER")).toDate(), QDate::currentDate());
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.5"));
    ui::clearShownMessages();

    // A desktop style, or a user who may not post: nothing asked, the date
    // left as it was.
    const QString old = QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE='2020-01-01'");
    execOn(company, {old, QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='MYOB Link'")});
    core::LoadSystemSettings();
    scripting::CheckAccountingScriptUpdate(true);
    // The style is put back to an online one before the right to post is taken away, so each
    // condition is tried with the other one met.
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Xero'")});
    core::LoadSystemSettings();
    core::coreSettings().GLPostingAllowed = false;
    scripting::CheckAccountingScriptUpdate(true);
    EXPECT_TRUE(takeRequested().isEmpty());
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER")).toDate(), QDate(2020, 1, 1));

    // Weekly: six days on is not due, eight days on is.
    const QDateTime now = QDateTime::currentDateTime();
    // The third argument chooses between the weekly interval (true) and the daily one (false). One
    // day on is due for the daily check and the same moment is not; a company that was never
    // checked is due at once.
    EXPECT_FALSE(scripting::IsAccountingScriptUpdateDue(now.addDays(-6), now, true));
    EXPECT_TRUE(scripting::IsAccountingScriptUpdateDue(now.addDays(-8), now, true));
    EXPECT_TRUE(scripting::IsAccountingScriptUpdateDue(now.addDays(-1), now, false));
    EXPECT_FALSE(scripting::IsAccountingScriptUpdateDue(now, now, false));
    EXPECT_TRUE(scripting::IsAccountingScriptUpdateDue(QDateTime(), now, true));
}

// The update of the day's date decides which workstation runs the check. An open transaction that
// has already changed the row plays the other workstation.
TEST_F(UpdateSiteTest, TwoWorkstationsStartingTogetherLeaveTheDaysCheckToTheOneWhoseStampGoesIn)
{
    publishXero25();
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE='2020-01-01'")});
    core::LoadSystemSettings();
    takeRequested();
    // Another workstation is stamping the day and has not committed yet.
    db::Database &other = testsupport::sharedAttachment(company);
    db::Transaction stamping(&other, db::TransactionParams::write());
    // Not committed on purpose: the row now has a newer version that belongs to a live
    // transaction, so the check's own stamp meets a conflict.
    db::execSql(other, QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE=current_date"), {}, &stamping);

    // The conflict must be taken quietly as "someone else has it": no exception, no database error
    // window, no message and no request to the site.
    EXPECT_NO_THROW(scripting::CheckAccountingScriptUpdate(false));
    EXPECT_TRUE(core::shownDBErrors().isEmpty()) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(takeRequested().isEmpty()) << "the other workstation runs the check";
    // Committed after the check has given up, so today's date in the row comes from this
    // transaction. The version left at 2.4 shows that this side installed nothing.
    stamping.commit();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER")).toDate(), QDate::currentDate());
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.4"));
}

TEST_F(UpdateSiteTest, MinorUpdatesAfterTheLastInstalledAreRunInOrderAndOnlyWhenSigned)
{
    // Patch 1 counts as installed. It is published all the same, so the request list can show that
    // it is not fetched again.
    execOn(company, {QStringLiteral("update DATABASEINFO set PATCHNO=1")});
    core::LoadPatchInfo();
    publish(dbv(QStringLiteral("%1_patch.txt")), "PATCHNO=3\r\n");
    publishSigned(dbv(QStringLiteral("patches/%1_1.txt")), "patch one", QStringLiteral("1"));
    publishSigned(dbv(QStringLiteral("patches/%1_2.txt")), "patch two", QStringLiteral("2"));
    publishSigned(dbv(QStringLiteral("patches/%1_3.txt")), "patch three", QStringLiteral("3"));
    // Patches run as hot-fix scripts: the stand-in host's script runner
    // writes down what each was handed and the window shown meanwhile.
    QStringList ran;
    // Takes the place of the hot-fix runner. It changes nothing in the database, so PATCHNO stays
    // at 1 and the later calls in this test start again from patch 2.
    struct Recorder : StandInAccountingHost {
        QStringList *ran;
        bool RunCustomScript(const QString &file, bool, bool, bool hotFix) override
        {
            // The content is read during the call, so the record does not depend on what becomes
            // of the downloaded file afterwards.
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            QString window;
            // The progress window belongs to the installer and is not passed in, so it is searched
            // for among the visible top-level windows. Its title must already name the patch being
            // run.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<core::TfrmMinorUpdate *>(w) && w->isVisible())
                    window = w->windowTitle();
            *ran << QString::fromUtf8(f.readAll()) + QLatin1Char('|') + window + (hotFix ? "" : "|not a hot-fix");
            return true;
        }
    } recorder;
    recorder.ran = &ran;
    core::installScriptHost(&recorder);
    EXPECT_TRUE(core::DownloadandInstallPatch(true));
    // The index and then patches 2 and 3, in rising order. Patch 1 is not asked for.
    EXPECT_EQ(takeRequested(), (QStringList{dbv(QStringLiteral("%1_patch.txt")), dbv(QStringLiteral("patches/%1_2.txt")),
                                            dbv(QStringLiteral("patches/%1_3.txt"))}));
    EXPECT_EQ(ran, (QStringList{"patch two|Installing minor update: 2", "patch three|Installing minor update: 3"}));

    // A patch that is missing is skipped.
    ran.clear();
    publish(dbv(QStringLiteral("%1_patch.txt")), "PATCHNO=4\r\n");
    EXPECT_TRUE(core::DownloadandInstallPatch(true));
    // The index now promises 4, for which the site has no file. Patches 2 and 3 are run once more,
    // and the missing one neither stops them nor makes the call fail.
    EXPECT_EQ(ran.size(), 2);
    publish(dbv(QStringLiteral("%1_patch.txt")), "PATCHNO=3\r\n");

    // Patch 2 with its own signature, put up as patch 3, is not run as 3.
    ran.clear();
    publish(dbv(QStringLiteral("patches/%1_3.txt")), "patch two");
    // A genuine signature of patch 2, with its own name, version and content, placed beside the
    // file called patch 3. Name and version are what give it away.
    sign(dbv(QStringLiteral("patches/%1_3.txt")), "patch two", QStringLiteral("2"), dbv(QStringLiteral("%1_2.txt")));
    EXPECT_TRUE(core::DownloadandInstallPatch(true));
    EXPECT_EQ(ran, QStringList{"patch two|Installing minor update: 2"});

    // An unsigned patch 3 is not handed on; 2 is.
    ran.clear();
    // The content changes while the signature file beside it stays, so the two no longer belong
    // together.
    publish(dbv(QStringLiteral("patches/%1_3.txt")), "patch three, altered");
    EXPECT_TRUE(core::DownloadandInstallPatch(true));
    EXPECT_EQ(ran, QStringList{"patch two|Installing minor update: 2"});
    // The progress window must not stay open, also when the last patch was refused.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<core::TfrmMinorUpdate *>(w) && w->isVisible());
    // The recorder lives in this test's frame, so the fixture's host is put back before it goes.
    core::installScriptHost(&host);
}

// --- the accounting link's own script host

// A fresh company with the real host: ledger scripts compiled here from
// source against the host's own declarations, handed over in their stored
// form, and what each run leaves in the posting log.
class AccHostTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ui::clearShownMessages();
    }

    // The stored (compiled) form of a ledger script.
    static QByteArray compiled(const QString &Source)
    {
        // A compile error is reported with its text, but the helper still returns. The run that
        // follows then fails on the empty form, so the first message is the one to read.
        QByteArray stored;
        const auto error = scripting::CompileAccountingScript(Source, stored);
        EXPECT_FALSE(error) << (error ? error->text().toStdString() : std::string());
        return stored;
    }

    // A run of the stored form, handed over positioned at its end.
    bool runStored(const QByteArray &Stored, double PostingId = 27, int Batch = 5, bool SyntaxCheck = false)
    {
        QBuffer code;
        code.setData(Stored);
        code.open(QIODevice::ReadOnly);
        // With the buffer at its end, a host that read from the current position would find
        // nothing. It has to go back to the start by itself.
        code.seek(code.size());
        // The defaults make an ordinary posting run: id 27 and batch 5. Tests pass -1 for the
        // connection check and true for the syntax check.
        return scripting::RunAccountingScript(QString(), code, PostingId, Batch, SyntaxCheck);
    }
    bool run(const QString &Source, double PostingId = 27, int Batch = 5, bool SyntaxCheck = false)
    {
        return runStored(compiled(Source), PostingId, Batch, SyntaxCheck);
    }

    // The log of one batch. rows tells whether there was an entry at all, since a missing text and
    // an empty one both read as an empty string here.
    struct Logged {
        int rows = 0;
        QString text;
        QString status;
    };
    Logged journal(int Batch) const
    {
        Logged l;
        l.rows = valueFrom(company, QStringLiteral("select count(*) from JOURNALPOSTING where BATCHFILENO=%1").arg(Batch)).toInt();
        // max() brings the answer down to one value. It names the batch's message for certain only
        // when rows is 1, which the tests check beside it.
        l.text = valueFrom(company, QStringLiteral("select max(ERRORMESSAGE) from JOURNALPOSTING where BATCHFILENO=%1").arg(Batch)).toString();
        l.status = valueFrom(company, QStringLiteral("select max(POSTINGSTATUS) from JOURNALPOSTING where BATCHFILENO=%1").arg(Batch)).toString();
        return l;
    }

    // What an expression of a ledger script gives, as its text: the run
    // raises it, and the posting log keeps it.
    QString said(const QString &Expression, int Batch = 5)
    {
        // The script always raises, so the run has to answer false. VarToStr turns an empty value
        // into empty text, and the brackets keep such a result, or blanks at its ends, visible in
        // the log.
        EXPECT_FALSE(run(QStringLiteral("begin\n  raise Exception.Create('[' + VarToStr(") + Expression
                             + QStringLiteral(") + ']');\nend."),
                         27, Batch));
        // A later failure of a batch replaces its earlier log text, so repeated calls with the
        // same default batch each read their own answer.
        const QString text = journal(Batch).text;
        const QString prefix = QStringLiteral("Script Failed: [");
        EXPECT_TRUE(text.startsWith(prefix) && text.endsWith(QLatin1Char(']'))) << text.toStdString();
        // Cuts the prefix and the closing bracket: "Script Failed: [27]" gives "27".
        return text.mid(prefix.size()).chopped(1);
    }
    void addTaxCodes() const
    {
        execOn(company, {QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('EX', 0)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('ZR', 0)")});
    }
};

TEST_F(AccHostTest, EachRunEndsInItsResultAndTheFailuresInThePostingLog)
{
    addTaxCodes();
    const QString raisesM = QStringLiteral("begin\n  raise Exception.Create('M');\nend.");
    // The id decides the wording: the same script is logged as "Script Failed" under 27 and as
    // "Batch Terminated" under -1. An empty text stands for a run that must leave no row.
    struct Case {
        const char *what;
        QString source;
        double postingId;
        bool result;
        QString logged; // empty: no row
    } cases[] = {
        {"a posting run that raises", raisesM, 27, false, QStringLiteral("Script Failed: M")},
        {"the check run that raises", raisesM, -1, false, QStringLiteral("Batch Terminated: M")},
        {"an aborted posting run", QStringLiteral("begin\n  Abort;\n  ExecuteSQL('delete from TAXCODES');\nend."), 27,
         false, QStringLiteral("Script Failed: Operation aborted")},
        {"an error the script catches",
         QStringLiteral("begin\n  try\n    raise Exception.Create('M');\n  except\n  end;\nend."), 27, true, QString()},
        {"a message, then a failing statement",
         QStringLiteral("begin\n  ShowMessage('x');\n  ExecuteSQL('update NOSUCHTABLE set A=1');\nend."), 27, false,
         QStringLiteral("Script Failed: ")},
        {"a clean run", QStringLiteral("begin\n  ShowMessage('x');\nend."), 27, true, QString()},
    };
    int batch = 100;
    for (const Case &c : cases) {
        // A batch for each case, 101 to 106, keeps the row counts apart. The failing statement is
        // the fifth case, hence the 105 read after the loop.
        ++batch;
        ui::clearShownMessages();
        EXPECT_EQ(run(c.source, c.postingId, batch), c.result) << c.what;
        const Logged l = journal(batch);
        if (c.logged.isEmpty()) {
            EXPECT_EQ(l.rows, 0) << c.what;
        } else {
            EXPECT_EQ(l.rows, 1) << c.what;
            // The beginning is compared, because the error text of the failing statement comes
            // from the server.
            EXPECT_TRUE(l.text.startsWith(c.logged)) << c.what << ": " << l.text.toStdString();
            EXPECT_EQ(l.status, QStringLiteral("Finished")) << c.what;
        }
        // Nothing of a posting run is shown.
        EXPECT_TRUE(ui::shownMessages().isEmpty()) << c.what;
    }
    // The aborted run stopped where it aborted.
    EXPECT_GT(valueFrom(company, QStringLiteral("select count(*) from TAXCODES")).toInt(), 0);
    // The failing statement's own error follows the prefix.
    EXPECT_TRUE(journal(105).text.contains(QLatin1String("NOSUCHTABLE"))) << journal(105).text.toStdString();
}

// The log holds one row for a batch however often it fails, and the newest message is the one
// kept.
TEST_F(AccHostTest, ALaterFailureOfTheBatchReplacesTheEarlierAndALongOneIsCutToTheLog)
{
    EXPECT_FALSE(run(QStringLiteral("begin\n  raise Exception.Create('first');\nend."), 27, 7));
    EXPECT_FALSE(run(QStringLiteral("begin\n  raise Exception.Create('second');\nend."), 27, 7));
    Logged l = journal(7);
    EXPECT_EQ(l.rows, 1);
    EXPECT_EQ(l.text, QStringLiteral("Script Failed: second"));

    // 5,000 characters of message: the log keeps its first 4,000.
    EXPECT_FALSE(run(QStringLiteral("var S: String; I: Integer;\nbegin\n  S := '';\n  for I := 1 to 5000 do S := S + 'x';\n"
                                    "  raise Exception.Create(S);\nend."),
                     27, 7));
    l = journal(7);
    EXPECT_EQ(l.rows, 1);
    // The prefix counts towards the limit: its 15 characters leave room for 3,985 of the 5,000
    // x's.
    EXPECT_EQ(l.text.size(), 4000);
    EXPECT_TRUE(l.text.startsWith(QLatin1String("Script Failed: xxx")));
}

TEST_F(AccHostTest, CodeThatDoesNotLoadIsRecordedAndNotRunOrRaisedWhenChecked)
{
    addTaxCodes();
    // Compiled where the function existed; this host has no such function.
    script::Engine other;
    // The functions need a body to be registered, but this engine only compiles, so an empty
    // answer will do.
    const auto nothing = [](const QString &, std::vector<script::Value> &) { return script::Value(); };
    other.registerFunction(QStringLiteral("procedure Elsewhere;"), nothing);
    other.registerFunction(QStringLiteral("function ExecuteSQL(SQLStatement: String): Integer"), nothing);
    // The delete stands before the unknown call. A host that started the script and stumbled at
    // the second statement would already have emptied TAXCODES, and the count below would show it.
    other.setText(QStringLiteral("begin\n  ExecuteSQL('delete from TAXCODES');\n  Elsewhere;\nend."));
    ASSERT_FALSE(other.compile().has_value());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(other.saveCompiled(out));
    // What the engine says of it against this host's functions, and where.
    scripting::TDMAccScripter reference;
    reference.AssignScriptMethods();
    // The buffer is shared with out and not copied, so out has to stay alive and unchanged while
    // it is read.
    QBuffer in(&out.buffer());
    in.open(QIODevice::ReadOnly);
    const auto fault = reference.CustomScripter.loadCompiled(in);
    ASSERT_TRUE(fault.has_value());
    // The position must be a real one, since it becomes part of the text expected below.
    ASSERT_GT(fault->line(), 0);
    // The expected text is built from the engine's own answer, so the test holds the form "Syntax
    // Error: message at line:column" without fixing the engine's wording.
    const QString expected = QStringLiteral("Syntax Error: ") + fault->message() + QStringLiteral(" at ") +
                             QString::number(fault->line()) + QLatin1Char(':') + QString::number(fault->column());
    const int taxCodes = valueFrom(company, QStringLiteral("select count(*) from TAXCODES")).toInt();

    EXPECT_FALSE(runStored(out.data(), 27, 9));
    const Logged l = journal(9);
    EXPECT_EQ(l.rows, 1);
    EXPECT_EQ(l.text, expected);
    EXPECT_EQ(l.status, QStringLiteral("Finished"));
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from TAXCODES")).toInt(), taxCodes);

    // Syntax check: raised to the editor, nothing written.
    try {
        // With the syntax check on, the same fault is thrown to the caller with the same text. An
        // empty log for batch 10 shows that the two ways exclude each other.
        runStored(out.data(), 0, 10, true);
        ADD_FAILURE() << "no error raised";
    } catch (const scripting::AccountingScriptError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), expected);
    }
    EXPECT_EQ(journal(10).rows, 0);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    // The mark of a running script must also be cleared when the run leaves by an exception.
    EXPECT_FALSE(scripting::accScripter().Instance.load());

    // A stored form that is no compiled script at all.
    EXPECT_FALSE(runStored("<tsc format=\"9\"><broken", 27, 11));
    EXPECT_TRUE(journal(11).text.startsWith(QLatin1String("Syntax Error: The compiled script is not in a known format")))
        << journal(11).text.toStdString();
}

TEST_F(AccHostTest, ASyntaxCheckShowsItsOkAndAStoredSourceIsCompiledOnTheFly)
{
    // The script would raise if it were carried out. The answer true and the message show that a
    // syntax check stops after loading.
    EXPECT_TRUE(run(QStringLiteral("begin\n  raise Exception.Create('not run');\nend."), 0, 12, true));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Syntax Check - OK")});
    EXPECT_EQ(journal(12).rows, 0);

    // A row holding the script's source (a download stores what it
    // fetched): it runs as its compiled form would.
    EXPECT_FALSE(runStored("begin\n  raise Exception.Create('from source ' + IntToStr(BATCHFILENUMBER));\nend.", 27, 13));
    // The batch number is filled in, so a script compiled on the fly sees the same run values as a
    // stored compiled one.
    EXPECT_EQ(journal(13).text, QStringLiteral("Script Failed: from source 13"));
    EXPECT_FALSE(runStored("begin\n  raise Exception.Create('M')\n  x;\nend.", 27, 14));
    // The missing semicolon is found when the source is compiled at run time, and it is logged
    // like a compiled form that does not load.
    EXPECT_TRUE(journal(14).text.startsWith(QLatin1String("Syntax Error: "))) << journal(14).text.toStdString();
}

TEST_F(AccHostTest, TheRunsConstantsAndDatabase)
{
    // Given without a closing slash. The constant comes back with one, so scripts can append a
    // file name directly.
    core::run().AppPath = QStringLiteral("/opt/tarvane");
    EXPECT_EQ(said(QStringLiteral("TARVANEPATH + '|' + CURRENTUSER + '|' + IntToStr(BATCHFILENUMBER) + '|' + "
                                  "FloatToStr(POSTINGID)"),
                   21),
              QStringLiteral("/opt/tarvane/|ADMIN|21|27"));
    // Memory tables and the company database through TarvaneDB.
    EXPECT_EQ(said(QStringLiteral("TarvaneDB.Connected")), QStringLiteral("True"));
}

TEST_F(AccHostTest, ExecuteSQLCommitsOnItsTransactionOrCountsAndUndoes)
{
    addTaxCodes();
    const int taxCodes = valueFrom(company, QStringLiteral("select count(*) from TAXCODES")).toInt();
    ASSERT_GT(taxCodes, 0);
    const QString rates = QStringLiteral("select sum(TAXRATE) from TAXCODES");
    const QVariant before = valueFrom(company, rates);
    // The second argument False asks for the number of rows and undoes the change: all rows are
    // counted, yet the sum read afterwards is the old one. Each row would have added 1 to it.
    EXPECT_EQ(said(QStringLiteral("ExecuteSQL('update TAXCODES set TAXRATE = TAXRATE + 1', False)")),
              QString::number(taxCodes));
    EXPECT_EQ(valueFrom(company, rates), before);
    EXPECT_EQ(said(QStringLiteral("ExecuteSQL('update TAXCODES set TAXRATE = TAXRATE', True, False)")), QStringLiteral("0"));
    // Committed at once: seen by another attachment while the run goes on.
    EXPECT_EQ(said(QStringLiteral("ExecuteSQL('insert into COMMONVALUES (COMMONNAME, COMMONVALUE) values (''seen'', ''1'')')")),
              QStringLiteral("1"));
    // The script that inserted the row ended in an exception, as every said() does. That the row
    // is there shows it was committed by the call and not at the end of the run.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from COMMONVALUES where COMMONNAME='seen'")).toInt(), 1);
}

// The table covers the default comma, a separator of one's own (matched without regard to case), a
// path with an index, and a JSON text kept inside a string, which is walked into as well. A
// missing key or unreadable text gives an empty result.
TEST_F(AccHostTest, JsonLookupsWalkTheKeyAndNeverRaise)
{
    struct Case {
        const char *expression;
        const char *text;
    } cases[] = {
        {R"(ParseJSONAsString('{"a":{"b":5}}', 'a,b'))", "5"},
        {R"(ParseJSONAsString('{"a":{"b":5}}', 'a;b', ';'))", "5"},
        {R"(ParseJSONAsString('{"a":{"b":5}}', 'aXb', 'x'))", "5"},
        {R"(ParseJSONAsString('{"a":{"b":5}}', 'a,x'))", ""},
        {R"(ParseJSONAsString('{"a":"{\"b\":\"in\"}"}', 'a,b'))", "in"},
        {R"(ParseJSONAsString('{"r":[{"id":"A"},{"id":"B"}]}', 'r[1].id'))", "B"},
        {R"(ParseJSONAsInteger('{"a":1}', 'z'))", ""},
        {R"(ParseJSONAsInteger('{"id":9007199254740993}', 'id'))", "9007199254740993"},
        {R"(ParseJSONAsDouble('{"p":{"v":2.5}}', 'p,v'))", "2.5"},
        {R"(ParseJSONAsBoolean('{"ok":true}', 'ok'))", "True"},
        {R"(ParseJSONAsBoolean('not json', 'a'))", ""},
        // The refusal is read like any other answer.
        {R"(ParseJSONAsString('{"error":"invalid_request"}', 'error'))", "invalid_request"},
    };
    // The run itself always ends in the raise of said(), so a lookup that raised would replace the
    // bracketed text and fail there. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // that row also shows the number is kept as an integer.
    for (const Case &c : cases)
        EXPECT_EQ(said(QString::fromUtf8(c.expression)), QString::fromUtf8(c.text)) << c.expression;
    // Empty text alone could come from several kinds of value. This tells an unassigned result
    // from False, so scripts can see that there was no answer.
    EXPECT_EQ(said(QStringLiteral(R"(VarIsEmpty(ParseJSONAsBoolean('not json', 'a')))")), QStringLiteral("True"));
}

TEST_F(AccHostTest, TheGoalAll42FunctionsAreRegisteredInTheirOrderWithTheirDeclarations)
{
    const std::vector<scripting::AccLinkFunction> &table = scripting::AccLinkFunctionTable();
    // The number is fixed, so adding or dropping a function has to be done here as well.
    ASSERT_EQ(table.size(), 42u);
    QStringList unbuilt;
    for (const scripting::AccLinkFunction &f : table)
        if (!f.Callback)
            unbuilt << f.Name;
    EXPECT_TRUE(unbuilt.isEmpty()) << unbuilt.join(QLatin1Char(',')).toStdString();

    scripting::TDMAccScripter host;
    host.ClearEngine();
    host.DeclareRunValues(1, 2);
    host.AssignScriptMethods();
    const auto registered = host.CustomScripter.functions();
    // The sizes must agree before the two lists are walked side by side. Order counts: an entry
    // that has moved fails at its position even when the set of functions is the same.
    ASSERT_EQ(registered.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(registered[i]->text, table[i].Declaration);
    EXPECT_EQ(host.CustomScripter.objectNames(), QStringList{QStringLiteral("TarvaneDB")});
    // A few declarations are written out, so that a change made to the table cannot pass just
    // because both sides of the loop come from it.
    EXPECT_EQ(registered.front()->text, QStringLiteral("function Abort: Boolean"));
    EXPECT_EQ(registered[1]->text, QStringLiteral("procedure ShowMessage(const Msg: string);"));
    EXPECT_EQ(registered[3]->text, QStringLiteral("function HTTP_RESPONSECODE: Integer;"));
    EXPECT_EQ(registered.back()->text, QStringLiteral("function HMACSHA256(Data: String; Key: String; Base64: Boolean): String"));
    // Several general ones, answering through this host.
    EXPECT_EQ(said(QStringLiteral("ReplaceText('aXa', 'x', 'b') + ParseString('p,q', ',', 1) + Base64Encode('hi')")),
              QStringLiteral("abaqaGk="));
}

TEST_F(AccHostTest, TheCredentialsAreTheInstallationsUnlessTheCompanyKeepsItsOwn)
{
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\DefaultQBOKey"),
                         QStringLiteral("PRODUCTIONID"));
    EXPECT_EQ(said(QStringLiteral("QBOKey")), QStringLiteral("PRODUCTIONID"));
    // No secret was stored, and the missing setting reads as empty text and not as an error.
    EXPECT_EQ(said(QStringLiteral("QBOSecret")), QString());
    // The setting is kept outside the company database, so it would outlast this test if it were
    // not removed.
    settings::removeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\DefaultQBOKey"));
}

// The loopback servers of the online service: plain and TLS, each route
// writing down the request's Authorization header.
class AccHostHttpTest : public AccHostTest {
protected:
    // The servers are made once for all tests of this fixture, which is why everything they touch
    // is static.
    static void SetUpTestSuite()
    {
        certificates = new testsupport::TestCertificates;
        ASSERT_TRUE(certificates->makeAuthority("ca") && certificates->makeServer("ca"));
        plain = new httplib::Server;
        routes(*plain);
        // Binding comes before listening, so the port is known before the thread starts.
        // listen_after_bind does not return until the server stops, hence a thread for each
        // server.
        plainPort = plain->bind_to_any_port("127.0.0.1");
        secure = new httplib::SSLServer(certificates->path("server.crt").toLocal8Bit().constData(),
                                        certificates->path("server.key").toLocal8Bit().constData());
        routes(*secure);
        securePort = secure->bind_to_any_port("127.0.0.1");
        threads.emplace_back([] { plain->listen_after_bind(); });
        threads.emplace_back([] { secure->listen_after_bind(); });
        // Both servers must be accepting before the first test sends a request, or a refused
        // connection would look like a fault of the script host.
        while (!plain->is_running() || !secure->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    static void TearDownTestSuite()
    {
        // A request may still be waiting in the /held route after a failed test. The permits let
        // it finish, as the joins below would otherwise not return.
        gate.release(100);
        plain->stop();
        secure->stop();
        for (std::thread &t : threads)
            t.join();
        threads.clear();
        // The servers are deleted after their threads have ended, since those run inside the
        // servers' own functions.
        delete plain;
        delete secure;
        delete certificates;
    }
    void SetUp() override
    {
        AccHostTest::SetUp();
        // The secure server's certificate comes from an authority made for this run. The setting
        // names it so that the script host can verify the connection.
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\ScriptCAFile"),
                             certificates->path("ca.crt"));
    }
    void TearDown() override
    {
        settings::removeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\ScriptCAFile"));
        // The stall limit holds for the whole process, and one test lowers it to a second.
        net::SetScriptRequestStallSeconds(120);
        AccHostTest::TearDown();
    }
    static void routes(httplib::Server &s)
    {
        // Server threads write these values while a test reads them, hence the lock. Only the GET
        // and POST of /id call this, so the values belong to the last such request.
        auto seen = [](const httplib::Request &r) {
            std::lock_guard<std::mutex> lock(mutex);
            authorization = QString::fromStdString(r.get_header_value("Authorization"));
            accept = QString::fromStdString(r.get_header_value("Accept"));
            body = QByteArray::fromStdString(r.body);
        };
        s.Get("/id", [seen](const httplib::Request &r, httplib::Response &a) {
            seen(r);
            a.set_content(R"({"id":"INV-1"})", "application/json");
        });
        s.Post("/id", [seen](const httplib::Request &r, httplib::Response &a) {
            seen(r);
            a.set_content(R"({"id":"INV-2"})", "application/json");
        });
        s.Get("/unauthorized", [](const httplib::Request &, httplib::Response &a) { a.status = 401; });
        s.Delete("/unauthorized", [](const httplib::Request &, httplib::Response &a) { a.status = 401; });
        s.Delete("/id", [](const httplib::Request &, httplib::Response &a) { a.set_content("gone", "text/plain"); });
        s.Get("/missing", [](const httplib::Request &, httplib::Response &a) { a.status = 404; });
        s.Post("/invalid", [](const httplib::Request &, httplib::Response &a) {
            a.status = 400;
            a.set_content(R"({"error":"Customer missing"})", "application/json");
        });
        // Three seconds of silence against the limit of one that the stall test sets, so the
        // client gives up well before the answer comes.
        s.Get("/stall", [](const httplib::Request &, httplib::Response &a) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            a.set_content("late", "text/plain");
        });
        // Held until a test lets it answer.
        s.Get("/held", [](const httplib::Request &, httplib::Response &a) {
            // The order matters: held tells the test that the request has arrived, and only then
            // does the route wait to be let go.
            held.release();
            gate.acquire();
            a.set_content("released", "text/plain");
        });
    }
    static QString call(QString Text)
    {
        // The ports are known only at run time, so script texts carry {H} for the plain server and
        // {S} for the secure one. The marks stand for host and port without a scheme.
        return Text.replace(QLatin1String("{H}"), QStringLiteral("127.0.0.1:%1").arg(plainPort))
            .replace(QLatin1String("{S}"), QStringLiteral("127.0.0.1:%1").arg(securePort));
    }
    static QString seenAuthorization()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return authorization;
    }
    static QString seenAccept()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return accept;
    }
    static QByteArray seenBody()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return body;
    }

    static inline testsupport::TestCertificates *certificates = nullptr;
    static inline httplib::Server *plain = nullptr;
    static inline httplib::SSLServer *secure = nullptr;
    static inline int plainPort = 0;
    static inline int securePort = 0;
    static inline std::vector<std::thread> threads;
    static inline std::mutex mutex;
    static inline QString authorization, accept;
    static inline QByteArray body;
    // Two semaphores for the two directions: held counts requests that reached /held, and gate the
    // answers a test allows.
    static inline QSemaphore gate{0}, held{0};
};

TEST_F(AccHostHttpTest, ErrorAnswersAreResultsWithTheirStatusExceptForDelete)
{
    // 401 with a blank body: the status line, and its status.
    EXPECT_EQ(said(call(QStringLiteral("HttpsGet('https://{S}/unauthorized') + '|' + IntToStr(HTTP_RESPONSECODE)"))),
              QStringLiteral("HTTP/1.1 401 Unauthorized|401"));
    // 400 with a JSON error: its body.
    EXPECT_EQ(said(call(QStringLiteral("HttpPost('{H}/invalid', '{}', 'application/json') + '|' + IntToStr(HTTP_RESPONSECODE)"))),
              QStringLiteral(R"({"error":"Customer missing"}|400)"));
    // A Delete's error answer raises its status line; the status stays the
    // last Get's.
    EXPECT_EQ(said(call(QStringLiteral("HttpsGet('https://{S}/id') + '|' + "
                                       "IntToStr(HTTP_RESPONSECODE)"))),
              QStringLiteral(R"({"id":"INV-1"}|200)"));
    // The error answer of a Delete raises, where Get and Post hand theirs back as a result. The
    // log therefore shows the status line after the prefix.
    EXPECT_FALSE(run(call(QStringLiteral("begin\n  HttpsDelete('https://{S}/unauthorized');\nend.")), 27, 30));
    EXPECT_EQ(journal(30).text, QStringLiteral("Script Failed: HTTP/1.1 401 Unauthorized"));
    // Still the 200 of the Get from an earlier run: the failed Delete did not store its 401.
    EXPECT_EQ(said(QStringLiteral("HTTP_RESPONSECODE")), QStringLiteral("200"));
    EXPECT_EQ(said(call(QStringLiteral(
                  "HttpDelete('{H}/id') + '|' + IntToStr(HTTP_RESPONSECODE)"))),
              QStringLiteral("gone|200"));
}

// The accounting host and the general scripts each remember their own last request. The test makes
// requests on both sides in turn and checks that neither disturbs the other.
TEST_F(AccHostHttpTest, TheHostsStatusAndHeadersAreItsOwnAndOutliveTheRun)
{
    EXPECT_EQ(said(call(QStringLiteral("HttpGet('{H}/id')"))), QStringLiteral(R"({"id":"INV-1"})"));
    const QString sent = scripting::AccLinkRequestHeaders();
    EXPECT_TRUE(sent.contains(QLatin1String("Accept: "))) << sent.toStdString();
    EXPECT_TRUE(scripting::AccLinkResponseHeaders().contains(QLatin1String("Content-Type: application/json")));
    // A general script's request answered 404 between two runs.
    QString status, position;
    ASSERT_TRUE(scripting::RunGeneralScript(
        QStringLiteral("G"), call(QStringLiteral("begin\n  HttpGet('{H}/missing');\nend.")), false, status, position));
    // The 404 is in the shared state, so the general request did take place, while the accounting
    // side still gives back the headers of its own request.
    EXPECT_EQ(net::LastResponseCode(), 404);
    EXPECT_EQ(scripting::AccLinkRequestHeaders(), sent);
    EXPECT_EQ(said(QStringLiteral("IntToStr(HTTP_RESPONSECODE) + '|' + HTTP_RESPONSERAWHEADERS")),
              QStringLiteral("200|") + scripting::AccLinkResponseHeaders());
    EXPECT_EQ(said(QStringLiteral("HTTP_REQUESTRAWHEADERS")), sent);
    // ... and this host's requests leave the shared pair alone.
    const QString shared = net::LastHttpRequestHeaders();
    said(call(QStringLiteral("HttpGet('{H}/id', '', '', '', 0, '', '', False, 'Accept=application/json')")));
    EXPECT_EQ(net::LastHttpRequestHeaders(), shared);
    // The last argument carries extra header lines in the form Name=Value. This one arrives as the
    // Accept header.
    EXPECT_EQ(seenAccept(), QStringLiteral("application/json"));
}

TEST_F(AccHostHttpTest, AuthorizationAndBodies)
{
    // A plain request whose own lines carry Authorization sends no Basic.
    said(call(QStringLiteral("HttpPost('{H}/id', 'x', 'text/plain', 'u', 'p', '', '', 0, '', '', False, 'Authorization=Bearer T')")));
    // The user and password are given too, but the script's own Authorization line goes out in
    // their place.
    EXPECT_EQ(seenAuthorization(), QStringLiteral("Bearer T"));
    // Without the line, Basic with the user and password.
    said(call(QStringLiteral("HttpPost('{H}/id', 'x', 'text/plain', 'u', 'p')")));
    // "dTpw" is the base64 of "u:p".
    EXPECT_EQ(seenAuthorization(), QStringLiteral("Basic dTpw"));
    // A secure one with BasicAuthentication true: Basic wins over the line.
    said(call(QStringLiteral("HttpsPost('https://{S}/id', 'x', 'text/plain', 'u', 'p', '', '', 0, '', '', False, "
                             "'Authorization=Bearer T', 443, True)")));
    EXPECT_EQ(seenAuthorization(), QStringLiteral("Basic dTpw"));
    // The UTF-8 body rule: "UTF-8" in that letter case only.
    said(call(QStringLiteral("HttpPost('{H}/id', 'Zoë', 'application/json; charset=UTF-8')")));
    // The letter ë is U+00EB: two bytes, C3 AB, in UTF-8. With "utf-8" in small letters below, the
    // same letter goes out as the single byte EB.
    EXPECT_EQ(seenBody(), QByteArray("Zo\xC3\xAB"));
    said(call(QStringLiteral("HttpPost('{H}/id', 'Zoë', 'application/json; charset=utf-8')")));
    EXPECT_EQ(seenBody(), QByteArray("Zo\xEB"));
}

TEST_F(AccHostHttpTest, AServiceThatStallsEndsTheRunWithTheTransportsErrorAndKeepsTheStatus)
{
    EXPECT_EQ(said(call(QStringLiteral("HttpGet('{H}/id') + IntToStr(HTTP_RESPONSECODE)"))), QStringLiteral(R"({"id":"INV-1"}200)"));
    // One second, less than the three the route takes. TearDown puts the usual limit back.
    net::SetScriptRequestStallSeconds(1);
    EXPECT_FALSE(run(call(QStringLiteral("begin\n  HttpGet('{H}/stall');\nend.")), 27, 31));
    EXPECT_TRUE(journal(31).text.startsWith(QLatin1String("Script Failed: "))) << journal(31).text.toStdString();
    // The prefix is 15 characters long, so this asks for a text of the transport's own after it
    // without fixing its wording.
    EXPECT_GT(journal(31).text.size(), 16);
    // The request that timed out had no status, and the 200 of the request before it is kept.
    EXPECT_EQ(said(QStringLiteral("HTTP_RESPONSECODE")), QStringLiteral("200"));
}

TEST_F(AccHostTest, TheEvolutionLibrariesAreLoadedByTheNamesThisHostGives)
{
    const QString programDir = core::run().AppPath;
    ASSERT_FALSE(programDir.isEmpty());
    execOn(company, {QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, DLLVERSION) "
                                    "values ('Sage Evolution Live', '7.1.0.5')")});
    // A script with two open memory tables of one text field each and no rows, which is enough to
    // pass as arguments. The call under test takes the place of %1, and its answer is raised into
    // the log as in said().
    const QString tables = QStringLiteral("var T, D: TdxMemData;\nbegin\n"
                                          "  T := TdxMemData.Create(nil);\n  T.FieldDefs.Add('CODE', ftString, 10);\n  T.Open;\n"
                                          "  D := TdxMemData.Create(nil);\n  D.FieldDefs.Add('LINE', ftString, 10);\n  D.Open;\n"
                                          "  raise Exception.Create('[' + %1 + ']');\nend.");
    auto posted = [&](const QString &Call, int Batch) {
        EXPECT_FALSE(run(tables.arg(Call), 27, Batch));
        return journal(Batch).text.mid(QStringLiteral("Script Failed: [").size()).chopped(1);
    };
    // Without the versioned library, whatever DllName says.
    EXPECT_EQ(posted(QStringLiteral("PostToEvolution(1, 'X', T, 'mine.dll')"), 40),
              QStringLiteral("ER: unable to load library tarvaneevo_7105.dll"));
    // This function does go by the name it is given, where the one before it answered with the
    // versioned name.
    EXPECT_EQ(posted(QStringLiteral("PostOrderToEvolution(1, 'X', T, D, 'mine.dll')"), 41),
              QStringLiteral("unable to load library mine.dll"));
    // The test library as mine.dll: its UTF-16 answer, the connection lines
    // in CR LF.
    const QString target = programDir + QStringLiteral("/libmine.so");
    // QFile::copy does not overwrite, so a library left by an earlier run has to go first.
    // "mine.dll" is found here as libmine.so.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TV_OUTSIDE_LIBRARY), target));
    const QString answer = posted(QStringLiteral("PostOrderToEvolution(4, 'A' + #10 + 'B', T, D, 'mine.dll')"), 42);
    // The script passed a single line feed between A and B. The library received CR LF there and
    // another one at the end, and its answer spells them out as backslash sequences.
    EXPECT_TRUE(answer.startsWith(QLatin1String("module 4; connection A\\r\\nB\\r\\n"))) << answer.toStdString();
    // "detail none" would mean that the second table did not reach the library.
    EXPECT_FALSE(answer.endsWith(QLatin1String("detail none"))) << answer.toStdString();
    QFile::remove(target);
}

TEST_F(AccHostTest, OffTheMainThreadTheSignInWindowIsAnErrorNotAWindow)
{
    const QByteArray stored = compiled(QStringLiteral("begin\n  AuthBrowser('http://127.0.0.1:1/sign-in');\nend."));
    // Starts as true, so a false afterwards must come from the run and not from a thread that did
    // nothing.
    bool result = true;
    QThread *thread = QThread::create([&] {
        result = runStored(stored, 27, 50);
        // The run opened a database session for this thread, which is closed on the same thread
        // before it ends.
        db::endThreadSession();
    });
    thread->start();
    // The result is read after the thread has finished, so the plain variable needs no lock.
    ASSERT_TRUE(thread->wait(20000));
    delete thread;
    EXPECT_FALSE(result);
    EXPECT_EQ(journal(50).text, QStringLiteral("Script Failed: AuthBrowser cannot show its window while the accounting "
                                               "link posts in the background"));
}

TEST_F(AccHostHttpTest, ARunAskedForWhileTheWorkerPostsIsRefusedAndTheWorkersRunGoesOn)
{
    scripting::ScriptingHost realHost;
    core::installScriptHost(&realHost);
    // The updates below need a row to work on, and a second one must not be added where the
    // company already has it.
    if (valueFrom(company, QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
        execOn(company, {QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('Acme')")});
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Xero'"),
                     QStringLiteral("update DATABASEINFO set PATCHNO=59"),
                     QStringLiteral("insert into JOURNALHEADER (TRANSACTIONSTATUS) values ('Ready to Send')")});
    core::LoadPatchInfo();
    // The check run waits on the service; the posting run marks its batch
    // through the worker's own attachment and fails on purpose.
    const QString ledger = call(QStringLiteral(
        "begin\n"
        "  if POSTINGID = -1 then HttpGet('{H}/held')\n"
        "  else begin\n"
        "    ExecuteSQL('update JOURNALHEADER set TRANSACTIONSTATUS=''Transaction Valid'' where BATCHFILENO=' + IntToStr(BATCHFILENUMBER));\n"
        "    raise Exception.Create('posted ' + IntToStr(BATCHFILENUMBER));\n"
        "  end;\n"
        "end."));
    db::Database &db = *dm->IBDatabase;
    db::runInOwnTransaction(db, [&](db::Transaction &t) {
        // The compiled script is passed as a parameter and not spliced into the statement, so its
        // quotes and bytes need no escaping. Its own transaction makes the row visible to the
        // worker's separate attachment.
        db::execSql(db, QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, LEDGERSCRIPT) values ('Xero', :S)"),
                    {{QStringLiteral("S"), compiled(ledger)}}, &t);
    });
    // "Process Batches" of the "Accounting Link" window asks the worker.
    core::coreSettings().GLPostingAllowed = true;
    core::coreSettings().AccLinkDatabaseMatches = true;
    invoicing::TfrmAccountingLink window;
    window.show();
    QTest::mouseClick(window.btnOK, Qt::LeftButton);
    // This blocks the main thread without turning its event loop, so the worker has to reach the
    // service without help from it. On a timeout the posting log is printed, as it usually holds
    // the reason.
    ASSERT_TRUE(held.tryAcquire(1, 20000))
        << valueFrom(company, QStringLiteral("select list(BATCHFILENO || ':' || ERRORMESSAGE) from JOURNALPOSTING")).toString().toStdString();
    // An editor's run meanwhile.
    try {
        // Id 0 and batch 0, as an editor would run it. The refusal comes as an exception to the
        // caller, and the worker's run is still waiting at the service while it is thrown.
        run(QStringLiteral("begin\nend."), 0, 0);
        ADD_FAILURE() << "the editor's run was not refused";
    } catch (const scripting::AccountingLinkBusyError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), scripting::kAccountingLinkPosting);
    }
    // Lets the check run finish, after which the worker goes on to its posting run.
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));
    QCoreApplication::processEvents();
    const int batch = valueFrom(company, QStringLiteral("select max(BATCHFILENO) from JOURNALHEADER")).toInt();
    ASSERT_GT(batch, 0);
    // The script raised right after this update, so the status shows that the statement was
    // committed by itself and was not undone by the failure.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select TRANSACTIONSTATUS from JOURNALHEADER")).toString(),
              QStringLiteral("Transaction Valid"));
    EXPECT_EQ(journal(batch).text, QStringLiteral("Script Failed: posted %1").arg(batch));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // A tick that finds an editor run going leaves its posting to the next.
    execOn(company, {QStringLiteral("insert into JOURNALHEADER (TRANSACTIONSTATUS) values ('Ready to Send')")});
    // The flag alone plays the editor here. The tick ends without taking the row, which stays
    // ready and without a batch.
    core::run().AccLinkEditorRunning = true;
    dm->AccLinkTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from JOURNALHEADER where BATCHFILENO is null")).toInt(), 1);
    core::run().AccLinkEditorRunning = false;
    // The permit is given before the tick: the check run calls /held again, and with the permit
    // waiting it passes straight through.
    gate.release();
    dm->AccLinkTimerTimer();
    ASSERT_TRUE(held.tryAcquire(1, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));
    QCoreApplication::processEvents();
    // The row put off by the earlier tick has its batch now, so the delay lost nothing.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from JOURNALHEADER where BATCHFILENO is null")).toInt(), 0);
    // realHost ends with this test, so it must not stay installed.
    core::installScriptHost(nullptr);
}

} // namespace
