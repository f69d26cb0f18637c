// The accounting link's background posting on its real thread against a
// company database, with an accounting host that stands in for the script
// host that is not built; and the signed downloads of ledger scripts and
// minor updates from a loopback HTTPS update site.
#include "core/coresettings.h"
#include "core/coretest.h"
#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/frmdberror.h"
#include "core/frmminorupdate.h"
#include "platform/net/httpserver.h"
#include "platform/os/shell.h"
#include "platform/ui/actions.h"
#include "scripting/scriptinghost.h"
#include "support/testcertificates.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMutex>
#include <QSemaphore>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <sodium.h>

#include <atomic>

namespace {

// A name on the update site for the version of the company under test (a
// fresh company is at the program's version).
QString dbv(const QString &pattern)
{
    return pattern.arg(core::kProgramDatabaseVersion);
}

// The scripting subsystem's host with the accounting script host stood in
// for: it writes down each run and answers as the case asks.
class StandInAccountingHost : public scripting::ScriptingHost {
public:
    struct Run {
        double postingId;
        int batchFileNo;
        bool onWorkerThread;
        qint64 attachment; // CURRENT_CONNECTION of the attachment it ran on
    };

    bool RunAccountingScript(const QByteArray &, double PostingId, int BatchFileNo, bool) override
    {
        const qint64 attachment = db::selectValue(core::companyDatabase(),
                                                  QStringLiteral("select current_connection from RDB$DATABASE"), {},
                                                  core::companyReadTransaction())
                                      .toLongLong();
        {
            QMutexLocker lock(&m_mutex);
            m_runs << Run{PostingId, BatchFileNo, QThread::currentThread() != qApp->thread(), attachment};
        }
        if (hold)
            gate.acquire();
        return PostingId == -1 ? connects.load() : true;
    }

    QList<Run> runs()
    {
        QMutexLocker lock(&m_mutex);
        return m_runs;
    }

    std::atomic<bool> connects{true};
    std::atomic<bool> hold{false};
    QSemaphore gate;

private:
    QMutex m_mutex;
    QList<Run> m_runs;
};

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
        ASSERT_TRUE(dm->IBDatabase->isConnected());
        core::installScriptHost(&host);
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::coreSettings().GLPostingAllowed = true;
        core::coreSettings().AccLinkOutputStyle = QStringLiteral("Xero");
        execOn(company, {QStringLiteral("update DATABASEINFO set PATCHNO=59"),
                         QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, LEDGERSCRIPT, "
                                        "SCRIPTVERSION) values ('Xero', 'begin end.', '2.4')")});
        core::LoadPatchInfo();
        core::LoadSystemSettings();
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        host.hold = false;
        host.gate.release(10);
        if (dm)
            dm->AcclinkBackgroundWorker->wait();
        QCoreApplication::processEvents();
        core::installScriptHost(nullptr);
        CoreTest::TearDown();
    }

    // One tick of the posting timer, run to its completion.
    void tick()
    {
        dm->AccLinkTimerTimer();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));
        QCoreApplication::processEvents();
    }

    void ready(const char *table, int count, const QString &batch = QStringLiteral("null"))
    {
        for (int i = 0; i < count; ++i)
            execOn(company, {QStringLiteral("insert into %1 (TRANSACTIONSTATUS, BATCHFILENO) values ('Ready to Send', %2)")
                                 .arg(QLatin1String(table), batch)});
    }

    qint64 connectionNo() const
    {
        return valueFrom(company, QStringLiteral("select gen_id(CONNECTIONNO, 0) from RDB$DATABASE")).toLongLong();
    }

    StandInAccountingHost host;
    QString company;
    core::TdmModule *dm = nullptr;
};

TEST_F(AccLinkTest, ThreeReadyRowsArePostedAsOneBatchOnTheWorkersOwnAttachment)
{
    ready("JOURNALHEADER", 2);
    ready("FINANCIALCUSTOMERS", 1);
    const qint64 before = connectionNo();
    const qint64 mainAttachment =
        db::selectValue(*dm->IBDatabase, QStringLiteral("select current_connection from RDB$DATABASE"), {},
                        dm->ReadTransaction)
            .toLongLong();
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
    EXPECT_TRUE(core::run().AccLinkPostingBusy);
    host.hold = false;
    host.gate.release(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));

    const QList<StandInAccountingHost::Run> runs = host.runs();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(0).postingId, -1);
    EXPECT_EQ(runs.at(0).batchFileNo, before - 1);
    EXPECT_EQ(connectionNo(), before - 1);
    const int batch = runs.at(1).batchFileNo;
    EXPECT_GT(batch, 0);
    EXPECT_GT(runs.at(1).postingId, 0);
    for (const auto &run : runs) {
        EXPECT_TRUE(run.onWorkerThread);
        EXPECT_EQ(run.attachment, worker);
    }
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from JOURNALHEADER where BATCHFILENO=%1").arg(batch)).toInt(), 2);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from FINANCIALCUSTOMERS where BATCHFILENO=%1").arg(batch)).toInt(), 1);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from FINANCIALBATCHFILES where BATCHFILENO=%1").arg(batch)).toInt(), 1);
    EXPECT_FALSE(core::run().AccLinkPostingBusy);
    // The worker's attachment went with its run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return valueFrom(company, listed.arg(worker)).toInt() == 0; }, 5000));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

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
    core::TfrmMain main;
    host.connects = false;
    tick();
    ASSERT_EQ(host.runs().size(), 1);
    EXPECT_EQ(host.runs().at(0).postingId, -1);
    EXPECT_FALSE(main.imgPostingFailed->isHidden());
    EXPECT_TRUE(main.imgPostingInOrder->isHidden());
    EXPECT_EQ(main.StatusBar->toolTip(), QStringLiteral("Unable to connect to: Xero"));
    EXPECT_TRUE(valueFrom(company, QStringLiteral("select max(BATCHFILENO) from JOURNALHEADER")).isNull());

    // Connected, but the only ready row carries a batch and no resend was
    // asked: POSTINGID 0, no posting run.
    host.connects = true;
    execOn(company, {QStringLiteral("update JOURNALHEADER set BATCHFILENO=3")});
    tick();
    ASSERT_EQ(host.runs().size(), 2);
    EXPECT_EQ(host.runs().at(1).postingId, -1);
    EXPECT_TRUE(main.imgPostingFailed->isHidden());
    EXPECT_FALSE(main.imgPostingInOrder->isHidden());

    // ... unless "BACKGROUNDPOSTDEBUG" is the first parameter.
    core::run().CommandLineParams = {QStringLiteral("BACKGROUNDPOSTDEBUG")};
    tick();
    ASSERT_EQ(host.runs().size(), 4);
    EXPECT_EQ(host.runs().at(3).postingId, 0);
    EXPECT_EQ(host.runs().at(3).batchFileNo, 0);
    core::run().CommandLineParams.clear();

    // Nothing ready and nothing asked, at patch 59: the run ends at its
    // first step and takes no run number.
    execOn(company, {QStringLiteral("delete from JOURNALHEADER")});
    const qint64 before = connectionNo();
    tick();
    EXPECT_EQ(host.runs().size(), 4);
    EXPECT_EQ(connectionNo(), before);
    EXPECT_FALSE(core::run().AccLinkPostingBusy);
}

TEST_F(AccLinkTest, TheQueueServicesTickFirstChecksWeeklyForANewerLedgerScript)
{
    os::setInternetCheck([] { return false; });
    // The log-in made its daily check; the last was eight days ago.
    const QString lastCheck = QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER");
    const QDate eightDaysAgo = QDate::currentDate().addDays(-8);
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE='%1'").arg(eightDaysAgo.toString(Qt::ISODate))});
    tick();
    EXPECT_EQ(valueFrom(company, lastCheck).toDate(), eightDaysAgo);
    core::run().QueueServiceMode = true;
    tick();
    EXPECT_EQ(valueFrom(company, lastCheck).toDate(), QDate::currentDate());
    os::setInternetCheck({});
}

TEST_F(AccLinkTest, AFailedBatchIsSentAgainUnderItsOwnNumber)
{
    ready("JOURNALINVHEADER", 2, QStringLiteral("7"));
    ready("FINANCIALSUPPLIERS", 1);
    core::run().AccLinkPostNow = 1;
    core::run().AccLinkResendBatchNo = 7;
    tick();
    const QList<StandInAccountingHost::Run> runs = host.runs();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.at(1).batchFileNo, 7);
    EXPECT_GT(runs.at(1).postingId, 0);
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
    execOn(company, {QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (11, 'Batch Failed')"),
                     QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (12, 'Batch Failed')"),
                     QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (13, 'Batch Succeeded')")});
    ui::TAction *link = dm->MainActions->find(QStringLiteral("acAccountingLink"));
    ASSERT_NE(link, nullptr);
    link->setEnabled(true);
    host.hold = true;
    dm->AccLinkTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.runs().size() == 1; }, 20000));

    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(
                                  "Accounting Link Script is still running in background please wait for it to complete")});
    dm->AccLinkTimerTimer();
    host.hold = false;
    host.gate.release(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dm->AccLinkWorking(); }, 20000));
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
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).toBase64();
}

// A loopback HTTPS site serving a folder, the maker's key pair made here.
class UpdateSiteTest : public AccLinkTest {
protected:
    void SetUp() override
    {
        AccLinkTest::SetUp();
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
        ASSERT_TRUE(certs.makeAuthority("maker") && certs.makeServer("maker"));
        server = std::make_unique<net::HttpServer>([this](const net::HttpRequest &q, net::HttpResponse &r) {
            {
                QMutexLocker lock(&mutex);
                requested << q.path;
            }
            QFile file(QDir(site.path()).filePath(q.path.mid(1)));
            if (!file.open(QIODevice::ReadOnly)) {
                r.status = 404;
                return;
            }
            r.body = file.readAll();
        });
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
        const QByteArray text = (name.isEmpty() ? QFileInfo(path).fileName() : name).toUtf8() + '\n'
                                + version.toUtf8() + '\n' + content;
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(text.constData()),
                             quint64(text.size()), secretKey);
        QFile s(sitePath(path) + QStringLiteral(".sig"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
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
        publish(QStringLiteral("xero/xerolink.txt"),
                "LEDGERSCRIPT=2.5\r\nnot an entry\r\nCUSTOMERSCRIPT=1.2\r\nSETUPSCRIPT=3.0\r\n");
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

TEST_F(UpdateSiteTest, ANewerLedgerScriptAndItsCompanionsAreStoredInThePackagesOrder)
{
    publishXero25();
    for (const char *locale : {"en_NZ", "de_DE"}) {
        SCOPED_TRACE(locale);
        // Versions are read with "." whatever the workstation's format.
        core::run().RunFormatSettings.locale = QLocale(QLatin1String(locale));
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set SCRIPTVERSION='2.4', LEDGERSCRIPT=null, "
                                        "SETUPSCRIPT=null, CUSTOMERSCRIPT=null")});
        ui::clearShownMessages();
        takeRequested();
        EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.4"), false, false));
        EXPECT_EQ(takeRequested(), (QStringList{"xero/xerolink.txt", "xero/xeroledger_2_5.txt",
                                                "xero/xerosetup_3_0.txt", "xero/xerocustomer_1_2.txt"}));
        EXPECT_EQ(stored("LEDGERSCRIPT"), QStringLiteral("ledger 2.5"));
        EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.5"));
        EXPECT_EQ(stored("SETUPSCRIPT"), QStringLiteral("setup 3.0"));
        EXPECT_EQ(stored("CUSTOMERSCRIPT"), QStringLiteral("customer 1.2"));
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Updated Xero to Version: 2.5")});
    }
    QLocale::setDefault(QLocale::c());
}

TEST_F(UpdateSiteTest, TheLatestVersionABlankOneAndAForgedScript)
{
    publishXero25();
    // Stored 2.5, published 2.5: nothing downloaded.
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.5"), false, false));
    EXPECT_EQ(takeRequested(), QStringList{"xero/xerolink.txt"});
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("You currently have the latest version")});
    ui::clearShownMessages();
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.5"), true, false));
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.4"));

    // A blank stored version takes the published script.
    takeRequested();
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QString(), true, true));
    EXPECT_EQ(takeRequested().value(1), QStringLiteral("xero/xeroledger_2_5.txt"));
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.5"));

    // A ledger file whose signature does not match is not stored.
    execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set SCRIPTVERSION='2.4', LEDGERSCRIPT='old'")});
    publish(QStringLiteral("xero/xerolink.txt"), "LEDGERSCRIPT=2.6\r\n");
    publish(QStringLiteral("xero/xeroledger_2_6.txt"), "forged 2.6");
    publish(QStringLiteral("xero/xeroledger_2_6.txt.sig"), QByteArray(64, 'x').toBase64());
    ui::clearShownMessages();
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
    EXPECT_FALSE(dm->UpdateAccountingScript(QStringLiteral("MYOB Link"), QStringLiteral("2.4"), true, true));
}

// The signature binds the file's name and version: a properly signed file
// put up as something else is refused and the stored version stays.
TEST_F(UpdateSiteTest, ASignedFilePublishedAsAnotherVersionOrNameIsRefused)
{
    execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set SCRIPTVERSION='2.5', LEDGERSCRIPT='ledger 2.5'")});
    const QByteArray old = "ledger 1.2";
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
        publish(QStringLiteral("xero/xerolink.txt"), "LEDGERSCRIPT=9.9\r\n");
        publish(QStringLiteral("xero/xeroledger_9_9.txt"), old);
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
    EXPECT_TRUE(dm->UpdateAccountingScript(QStringLiteral("Xero"), QStringLiteral("2.5"), true, true));
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("9.9"));
}

TEST_F(UpdateSiteTest, TheCheckRunsOnceADayForAUserWhoMayPostToAnOnlineLink)
{
    publishXero25();
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE=null")});
    core::LoadSystemSettings();
    takeRequested();
    scripting::CheckAccountingScriptUpdate(false);
    scripting::CheckAccountingScriptUpdate(false);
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
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLINKOUTPUTSTYLE='Xero'")});
    core::LoadSystemSettings();
    core::coreSettings().GLPostingAllowed = false;
    scripting::CheckAccountingScriptUpdate(true);
    EXPECT_TRUE(takeRequested().isEmpty());
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER")).toDate(), QDate(2020, 1, 1));

    // Weekly: six days on is not due, eight days on is.
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_FALSE(scripting::IsAccountingScriptUpdateDue(now.addDays(-6), now, true));
    EXPECT_TRUE(scripting::IsAccountingScriptUpdateDue(now.addDays(-8), now, true));
    EXPECT_TRUE(scripting::IsAccountingScriptUpdateDue(now.addDays(-1), now, false));
    EXPECT_FALSE(scripting::IsAccountingScriptUpdateDue(now, now, false));
    EXPECT_TRUE(scripting::IsAccountingScriptUpdateDue(QDateTime(), now, true));
}

TEST_F(UpdateSiteTest, TwoWorkstationsStartingTogetherLeaveTheDaysCheckToTheOneWhoseStampGoesIn)
{
    publishXero25();
    execOn(company, {QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE='2020-01-01'")});
    core::LoadSystemSettings();
    takeRequested();
    // Another workstation is stamping the day and has not committed yet.
    db::Database &other = testsupport::sharedAttachment(company);
    db::Transaction stamping(&other, db::TransactionParams::write());
    db::execSql(other, QStringLiteral("update SYSTEMMASTER set ACCLASTAUTOUPDATE=current_date"), {}, &stamping);

    EXPECT_NO_THROW(scripting::CheckAccountingScriptUpdate(false));
    EXPECT_TRUE(core::shownDBErrors().isEmpty()) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(takeRequested().isEmpty()) << "the other workstation runs the check";
    stamping.commit();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ACCLASTAUTOUPDATE from SYSTEMMASTER")).toDate(), QDate::currentDate());
    EXPECT_EQ(stored("SCRIPTVERSION"), QStringLiteral("2.4"));
}

TEST_F(UpdateSiteTest, MinorUpdatesAfterTheLastInstalledAreRunInOrderAndOnlyWhenSigned)
{
    execOn(company, {QStringLiteral("update DATABASEINFO set PATCHNO=1")});
    core::LoadPatchInfo();
    publish(dbv(QStringLiteral("%1_patch.txt")), "PATCHNO=3\r\n");
    publishSigned(dbv(QStringLiteral("patches/%1_1.txt")), "patch one", QStringLiteral("1"));
    publishSigned(dbv(QStringLiteral("patches/%1_2.txt")), "patch two", QStringLiteral("2"));
    publishSigned(dbv(QStringLiteral("patches/%1_3.txt")), "patch three", QStringLiteral("3"));
    // Patches run as hot-fix scripts: the stand-in host's script runner
    // writes down what each was handed and the window shown meanwhile.
    QStringList ran;
    struct Recorder : StandInAccountingHost {
        QStringList *ran;
        bool RunCustomScript(const QString &file, bool, bool, bool hotFix) override
        {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            QString window;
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
    EXPECT_EQ(takeRequested(), (QStringList{dbv(QStringLiteral("%1_patch.txt")), dbv(QStringLiteral("patches/%1_2.txt")),
                                            dbv(QStringLiteral("patches/%1_3.txt"))}));
    EXPECT_EQ(ran, (QStringList{"patch two|Installing minor update: 2", "patch three|Installing minor update: 3"}));

    // A patch that is missing is skipped.
    ran.clear();
    publish(dbv(QStringLiteral("%1_patch.txt")), "PATCHNO=4\r\n");
    EXPECT_TRUE(core::DownloadandInstallPatch(true));
    EXPECT_EQ(ran.size(), 2);
    publish(dbv(QStringLiteral("%1_patch.txt")), "PATCHNO=3\r\n");

    // Patch 2 with its own signature, put up as patch 3, is not run as 3.
    ran.clear();
    publish(dbv(QStringLiteral("patches/%1_3.txt")), "patch two");
    sign(dbv(QStringLiteral("patches/%1_3.txt")), "patch two", QStringLiteral("2"), dbv(QStringLiteral("%1_2.txt")));
    EXPECT_TRUE(core::DownloadandInstallPatch(true));
    EXPECT_EQ(ran, QStringList{"patch two|Installing minor update: 2"});

    // An unsigned patch 3 is not handed on; 2 is.
    ran.clear();
    publish(dbv(QStringLiteral("patches/%1_3.txt")), "patch three, altered");
    EXPECT_TRUE(core::DownloadandInstallPatch(true));
    EXPECT_EQ(ran, QStringList{"patch two|Installing minor update: 2"});
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<core::TfrmMinorUpdate *>(w) && w->isVisible());
    core::installScriptHost(&host);
}

} // namespace
