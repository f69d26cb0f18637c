// The output queue worked off by the queue workstation: requests added,
// worked, retried, given up and logged once; reports mailed as PDFs to the
// test SMTP sink; mailbox reads; what "Run" may start; requests claimed so
// that two instances never both work one; no message box in a pass.
#include "runnertest.h"
#include "../mail/mailtest.h"
#include "../app/documentprint.h"
#include "queueservice.h"
#include "../core/standins.h"

#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "platform/crypto/cipher.h"
#include "platform/os/shell.h"
#include "reporting/outputs/frmparam.h"
#include "reporting/queue/outputqueue.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>

using namespace reporting;
using runnertest::listLayout;

namespace {

// A port on which nothing listens: every connection is refused.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

class QueueTest : public runnertest::RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        core::setCipher(coretest::testCipher);
        core::run().QueueServiceMode = true;
        core::run().IsAdministrator = true;
        dm = core::dmModule();
        dm->QueueAttemptLimit = 5;
        dm->QueueAttemptCounts.clear();
        dm->QueueFailureMessages.clear();
        // The invoice 1002 and its report, whose one criterion is the
        // invoice number.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('1002', 'C100')"));
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, SELECTIONCRITERIA, "
                            "SELECTIONEDITTYPES, MASTERSQL, OUTPUTFILENAME) values ('Invoice', 0, 'System', "
                            ":C, '2001', 'select INVOICENUMBER, CUSTOMER from SALESINVOICEHEADER', 'Invoice.fr3')"),
             {{QStringLiteral("C"), QStringLiteral("\"Invoice No;SALESINVOICEHEADER.INVOICENUMBER = :SCREENPARAM\"")}});
        saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("Invoice [MD_.INVOICENUMBER]")),
                   QStringLiteral("Invoice.fr3"));
    }

    void TearDown() override
    {
        os::setDesktopOpener({});
        core::run().QueueServiceMode = false;
        QueueTest::clearMailbox();
        RunnerTest::TearDown();
    }

    // One request as the scripts add it (password "pw", port as given).
    qint64 queue(const QString &name, const QString &type, const QString &criteria = QString(), int port = 25,
                 const QString &host = QStringLiteral("127.0.0.1"), const QString &subject = QStringLiteral("Queued"))
    {
        AddOutputQueueEntry(name, type, criteria, QStringLiteral("accounts@c100.test"), QString(), host,
                            QStringLiteral("reports@tarvane.test"), subject, QStringLiteral("Please find attached"),
                            QString(), QString(), servers.user, QStringLiteral("pw"), port, false,
                            QStringLiteral("Import and Export"), QString(), QString(), QString(), false,
                            QStringLiteral("INBOX"), false);
        return committed(QStringLiteral("select max(SYSUNIQUEID) from OUTPUTQUEUE")).toLongLong();
    }

    int queued() const { return committed(QStringLiteral("select count(*) from OUTPUTQUEUE")).toInt(); }
    QString logOf(qint64 id) const
    {
        const QVariant v = committed(QStringLiteral("select coalesce(STATUSMESSAGE, '') from OUTPUTQUEUELOG "
                                                    "where QUEUEDID=:Q"),
                                     {{QStringLiteral("Q"), id}});
        return v.isValid() ? v.toString() : QStringLiteral("<no log>");
    }
    int logRows() const { return committed(QStringLiteral("select count(*) from OUTPUTQUEUELOG")).toInt(); }
    bool stillQueued(qint64 id) const
    {
        return committed(QStringLiteral("select count(*) from OUTPUTQUEUE where SYSUNIQUEID=:I"),
                         {{QStringLiteral("I"), id}})
                   .toInt()
               == 1;
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            ProcessOutputQueue();
    }

    QStringList mailboxFiles() const
    {
        return servers.maildir.isEmpty() ? QStringList() : mailtest::maildirFiles(servers.maildir);
    }
    void clearMailbox() const
    {
        for (const QString &path : mailboxFiles())
            QFile::remove(path);
    }
    // The sink is the company's outgoing server; false (the case skipped or
    // failed) without it.
    bool withServers()
    {
        if (!mailtest::requireServers(servers))
            return false;
        mailtest::useAsOutgoingServer(servers, QStringLiteral("reports@tarvane.test"),
                                      [this](const QString &sql, const QVariantMap &p) { exec(sql, p); });
        clearMailbox();
        return true;
    }

    static void setAllowedRunFolders(const QString &folders)
    {
        settings::writeValue(settings::Hive::LocalMachine,
                             settings::productKey() + QStringLiteral("\\Queue\\AllowedRunFolders"), folders);
    }

    core::TdmModule *dm = nullptr;
    mailtest::Servers servers;
};

TEST_F(QueueTest, AddedRequestsKeepTheirPasswordEncipheredAndPortZeroIsTwentyFive)
{
    // The installation's own cipher, as the queue workstation reads it.
    core::useProgramCipher();
    const qint64 id = queue(QStringLiteral("Invoice"), QStringLiteral("Email Report"), QString(), 0);
    EXPECT_EQ(committed(QStringLiteral("select EMAILPORT from OUTPUTQUEUE where SYSUNIQUEID=:I"),
                        {{QStringLiteral("I"), id}})
                  .toInt(),
              25);
    const QString stored = committed(QStringLiteral("select EMAILPASS from OUTPUTQUEUE where SYSUNIQUEID=:I"),
                                     {{QStringLiteral("I"), id}})
                               .toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("TVC1:"))) << stored.toStdString();
    EXPECT_EQ(QueuedEmailPassword(stored), QStringLiteral("pw"));
    // One enciphered already is kept as it is, not enciphered twice.
    AddOutputQueueEntry(QStringLiteral("x"), QStringLiteral("Email"), QString(), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString(), QString(), QString(), stored, 587, true, QString(),
                        QString(), QString(), QString(), false, QStringLiteral("INBOX"), true);
    EXPECT_EQ(committed(QStringLiteral("select EMAILPASS || '|' || EMAILPORT || '|' || EMAILUSESSL || EMAILUSETLS "
                                       "from OUTPUTQUEUE where OUTPUTNAME='x'"))
                  .toString(),
              stored + QStringLiteral("|587|11"));
}

// A request that fails every time is tried on five ticks in a row; the sixth
// gives it up with the message of its first failure and ends that pass, so
// a request behind it waits for the next tick.
TEST_F(QueueTest, AFailingRequestIsTriedFiveTimesThenGivenUpWithItsFirstMessage)
{
    const int refused = closedPort();
    const qint64 id = queue(QStringLiteral("Prices"), QStringLiteral("Email"), QString(), refused);
    ticks(1);
    ASSERT_TRUE(stillQueued(id));
    const QString first = dm->QueueFailureMessages.value(0);
    ASSERT_TRUE(first.startsWith(QString::number(id) + QLatin1Char('='))) << first.toStdString();
    const QString firstMessage = first.mid(first.indexOf(QLatin1Char('=')) + 1);
    EXPECT_FALSE(firstMessage.trimmed().isEmpty());
    // Its later attempts fail otherwise: the first message is the one kept.
    exec(QStringLiteral("update OUTPUTQUEUE set OUTPUTTYPE='Run', FILENAME='/tmp/nothing.pdf' where SYSUNIQUEID=:I"),
         {{QStringLiteral("I"), id}});
    ticks(4);
    EXPECT_TRUE(stillQueued(id));
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(dm->QueueFailureMessages.size(), 5);

    // The request behind it comes after the fifth attempt.
    const QString folder = testsupport::scratchDir();
    setAllowedRunFolders(folder);
    QFile doc(folder + QStringLiteral("/prices.pdf"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.write("%PDF-1.4\n");
    doc.close();
    QList<QUrl> opened;
    os::setDesktopOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const qint64 behind = queue(QStringLiteral("Open prices"), QStringLiteral("Run"));
    exec(QStringLiteral("update OUTPUTQUEUE set FILENAME=:F where SYSUNIQUEID=:I"),
         {{QStringLiteral("F"), doc.fileName()}, {QStringLiteral("I"), behind}});

    ticks(1);
    EXPECT_FALSE(stillQueued(id));
    EXPECT_EQ(logOf(id), firstMessage);
    EXPECT_TRUE(dm->QueueFailureMessages.isEmpty());
    EXPECT_TRUE(stillQueued(behind));
    EXPECT_TRUE(opened.isEmpty());
    ticks(1);
    EXPECT_FALSE(stillQueued(behind));
    EXPECT_EQ(logOf(behind), QStringLiteral("OK"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(doc.fileName()).canonicalFilePath())});
    // Logged once: a request is never logged again under its id.
    LogOutputQueueRun(QStringLiteral("Open prices"), QStringLiteral("Run"), QStringLiteral("again"), behind);
    EXPECT_EQ(logRows(), 2);
    EXPECT_EQ(logOf(behind), QStringLiteral("OK"));
}

TEST_F(QueueTest, TwoFailingRequestsEachGetTheirOwnFiveAttempts)
{
    const qint64 a = queue(QStringLiteral("A"), QStringLiteral("Email"), QString(), closedPort());
    const qint64 b = queue(QStringLiteral("B"), QStringLiteral("Run"));
    ticks(5);
    EXPECT_TRUE(stillQueued(a));
    EXPECT_TRUE(stillQueued(b));
    ticks(1);
    EXPECT_FALSE(stillQueued(a));
    EXPECT_TRUE(stillQueued(b)); // the pass ended at the first one given up
    ticks(1);
    EXPECT_FALSE(stillQueued(b));
    EXPECT_NE(logOf(a), logOf(b));
    EXPECT_EQ(logOf(b), kQueueMayNotRun);
}

// What the queue cannot work is never worked: it waits five passes without
// a failure of its own and is given up with an empty status.
TEST_F(QueueTest, UnknownOutputsAndTypesAreGivenUpEmpty)
{
    struct Case {
        const char *name, *type;
    };
    const Case cases[] = {{"NoSuchOutput", "Email Report"}, {"NoSuchOutput", "Print Report"}, {"Invoice", "Bogus"}};
    printers = {QStringLiteral("Office")};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.type);
        exec(QStringLiteral("delete from OUTPUTQUEUE"));
        const qint64 id = queue(QLatin1String(c.name), QLatin1String(c.type), QStringLiteral("Invoice No=1002"));
        ticks(5);
        EXPECT_TRUE(stillQueued(id));
        EXPECT_TRUE(dm->QueueFailureMessages.isEmpty());
        EXPECT_EQ(viewer.prints, 0);
        ticks(1);
        EXPECT_FALSE(stillQueued(id));
        EXPECT_EQ(logOf(id), QString());
    }
    EXPECT_TRUE(QDir(app()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

// Nobody is at the queue workstation: what a piece of work would have asked
// or said on the screen is its failure, and no window opens.
TEST_F(QueueTest, NothingOpensAWindowTheFailuresSayWhy)
{
    printers.clear(); // this computer has no printer
    const qint64 print = queue(QStringLiteral("Invoice"), QStringLiteral("Print Report"),
                               QStringLiteral("Invoice No=1002"));
    const qint64 noCriteria = queue(QStringLiteral("Invoice"), QStringLiteral("Email Report"));
    const qint64 link = queue(QStringLiteral("Post batches"), QStringLiteral("Accounting Link"));
    core::RegisterOpenRoutine(QStringLiteral("RunAccountingLink"), {});
    QStringList windows;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("QTipLabel"))
                windows << w->objectName() + QLatin1Char(' ') + w->windowTitle();
    });
    watch.start(5);
    // Each given up at the pass after its fifth attempt, one a pass.
    ticks(8);
    watch.stop();
    EXPECT_TRUE(windows.isEmpty()) << windows.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
    EXPECT_FALSE(logOf(print).isEmpty());
    EXPECT_NE(logOf(print), QStringLiteral("OK"));
    EXPECT_EQ(logOf(noCriteria), kIncompleteCriteria);
    EXPECT_EQ(logOf(link), QStringLiteral("The accounting link is not available yet"));
    // The file of the report that failed is not left behind.
    EXPECT_FALSE(QFileInfo::exists(app() + QStringLiteral("Invoice.pdf")));
}

// "Datasheet" files the pending service sheets (none here: the rules give no
// date) and is done: deleted and logged "OK" at its first pass.
TEST_F(QueueTest, ADatasheetRequestIsDoneAtItsFirstPass)
{
    const qint64 id = queue(QStringLiteral("Datasheet"), QStringLiteral("Datasheet"));
    ticks(1);
    EXPECT_FALSE(stillQueued(id));
    EXPECT_EQ(logOf(id), QStringLiteral("OK"));
    EXPECT_EQ(logRows(), 1);
    EXPECT_TRUE(dm->QueueAttemptCounts.isEmpty());
}

// "Script" runs the stored script of the request's name, never a file: a
// script that ends in an error or does not run fails the request.
TEST_F(QueueTest, ScriptRequestsRunTheStoredScriptAndFailWhenItDoesNot)
{
    struct Case {
        const char *outcome; // "ran", "raised" or "refused"
        const char *logged;
    };
    const Case cases[] = {{"ran", "OK"}, {"raised", "Division by zero"}, {"refused", "The script Nightly did not run"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.outcome);
        exec(QStringLiteral("delete from OUTPUTQUEUE"));
        dm->QueueFailureMessages.clear();
        dm->QueueAttemptCounts.clear();
        QStringList runs;
        coretest::standIns().RunCustomScript = [&](const QString &name, bool isFile, bool, bool) {
            runs << name + (isFile ? QStringLiteral(" as a file") : QString());
            if (qstrcmp(c.outcome, "raised") == 0)
                throw std::runtime_error("Division by zero");
            return qstrcmp(c.outcome, "ran") == 0;
        };
        const qint64 id = queue(QStringLiteral("Nightly"), QStringLiteral("Script"));
        ticks(qstrcmp(c.outcome, "ran") == 0 ? 1 : 6);
        EXPECT_FALSE(stillQueued(id));
        EXPECT_EQ(logOf(id), QLatin1String(c.logged));
        EXPECT_EQ(runs.first(), QStringLiteral("Nightly"));
        EXPECT_EQ(runs.size(), qstrcmp(c.outcome, "ran") == 0 ? 1 : 5);
    }
    coretest::standIns().RunCustomScript = {};
}

// "Run" opens only what lies in a folder this machine allows; a program
// there is started with its parameters as arguments, never through a
// command interpreter.
TEST_F(QueueTest, RunStartsOnlyWhatLiesInAnAllowedFolder)
{
    const QString allowed = testsupport::scratchDir();
    const QString elsewhere = testsupport::scratchDir();
    auto program = [](const QString &folder) {
        const QString path = folder + QStringLiteral("/stamp.sh");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/stamped\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    };
    const QString inside = program(allowed);
    const QString outside = program(elsewhere);
    ASSERT_TRUE(QFile::link(outside, allowed + QStringLiteral("/link.sh")));
    struct Case {
        QString setting, file;
        bool runs;
    };
    const Case cases[] = {
        {QString(), inside, false},                                           // nothing allowed
        {elsewhere + QStringLiteral("x"), outside, false},                    // a name that only begins alike
        {allowed, outside, false},                                            // another folder
        {allowed, allowed + QStringLiteral("/../") + QFileInfo(elsewhere).fileName() + QStringLiteral("/stamp.sh"), false},
        {allowed, allowed + QStringLiteral("/link.sh"), false},               // a link that leads out
        {elsewhere + QStringLiteral(";") + allowed, inside, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.toStdString() + " " + c.file.toStdString());
        QFile::remove(allowed + QStringLiteral("/stamped"));
        QFile::remove(elsewhere + QStringLiteral("/stamped"));
        exec(QStringLiteral("delete from OUTPUTQUEUE"));
        setAllowedRunFolders(c.setting);
        const qint64 id = queue(QStringLiteral("Stamp"), QStringLiteral("Run"));
        exec(QStringLiteral("update OUTPUTQUEUE set FILENAME=:F, FILEPARAMS='one; rm -rf x' where SYSUNIQUEID=:I"),
             {{QStringLiteral("F"), c.file}, {QStringLiteral("I"), id}});
        ticks(1);
        QElapsedTimer t;
        t.start();
        while (c.runs && !QFileInfo::exists(allowed + QStringLiteral("/stamped")) && t.elapsed() < 10000)
            QTest::qWait(20);
        QTest::qWait(c.runs ? 0 : 300);
        EXPECT_EQ(stillQueued(id), !c.runs);
        EXPECT_EQ(QFileInfo::exists(allowed + QStringLiteral("/stamped")), c.runs);
        EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/stamped")));
        if (!c.runs) {
            EXPECT_EQ(dm->QueueFailureMessages.value(0),
                      QString::number(id) + QLatin1Char('=') + kQueueMayNotRun + c.file);
        } else {
            QFile stamped(allowed + QStringLiteral("/stamped"));
            stamped.open(QIODevice::ReadOnly);
            // The parameters are the program's arguments, as written.
            EXPECT_EQ(stamped.readAll(), QByteArray("one;\n"));
        }
        dm->QueueFailureMessages.clear();
        dm->QueueAttemptCounts.clear();
    }
}

// A request another instance holds is left to it until its claim is stale;
// a pass counts no attempt for it.
TEST_F(QueueTest, ARequestClaimedByAnotherInstanceIsLeftUntilTheClaimIsStale)
{
    const qint64 id = queue(QStringLiteral("Held"), QStringLiteral("Bogus"));
    exec(QStringLiteral("update OUTPUTQUEUE set CLAIMEDBY='other-station:4242', CLAIMEDAT=current_timestamp"));
    ticks(7);
    EXPECT_TRUE(stillQueued(id));
    EXPECT_TRUE(dm->QueueAttemptCounts.isEmpty());
    exec(QStringLiteral("update OUTPUTQUEUE set CLAIMEDAT=dateadd(-16 minute to current_timestamp)"));
    ticks(1);
    EXPECT_EQ(committed(QStringLiteral("select CLAIMEDBY from OUTPUTQUEUE")).toString(), OutputQueueWorkerName());
    EXPECT_EQ(dm->QueueAttemptCounts, QStringList{QString::number(id) + QStringLiteral("=0")});
    ticks(5);
    EXPECT_FALSE(stillQueued(id));
}

// An older row's password kept in the clear is used as it is and stored
// enciphered from then on; a pass skipped while another runs, and an idle
// pass costs one statement.
TEST_F(QueueTest, ClearPasswordsAreRewrittenAndAnIdlePassReadsOnce)
{
    const qint64 id = queue(QStringLiteral("Prices"), QStringLiteral("Email"), QString(), closedPort());
    exec(QStringLiteral("update OUTPUTQUEUE set EMAILPASS='old-secret'"));
    dm->QueueBusy = true;
    ticks(1);
    EXPECT_TRUE(dm->QueueAttemptCounts.isEmpty());
    dm->QueueBusy = false;
    ticks(1);
    EXPECT_FALSE(dm->QueueBusy);
    const QString stored = committed(QStringLiteral("select EMAILPASS from OUTPUTQUEUE")).toString();
    EXPECT_NE(stored, QStringLiteral("old-secret"));
    EXPECT_EQ(core::DecryptString(stored, 0), QStringLiteral("old-secret"));
    EXPECT_FALSE(dm->QueueFailureMessages.join(QLatin1Char('|')).contains(QStringLiteral("old-secret")));

    DeleteOutputQueueEntry(id);
    EXPECT_EQ(queued(), 0);
    db::Database &database = core::companyDatabase();
    const quint64 before = database.statementCounts().executed;
    ticks(1);
    EXPECT_EQ(database.statementCounts().executed - before, 1u);
}

// The report exported to a PDF and mailed to the sink: one mail whose PDF
// holds the invoice; the request deleted, logged "OK", its file removed.
TEST_F(QueueTest, AnEmailReportReachesTheSinkWithItsPdf)
{
    if (!withServers())
        return;
    const qint64 id = queue(QStringLiteral("Invoice"), QStringLiteral("Email Report"),
                            QStringLiteral("Invoice No=1002"), servers.smtp, QStringLiteral("127.0.0.1"),
                            QStringLiteral("Invoice 1002"));
    exec(QStringLiteral("update OUTPUTQUEUE set EMAILUSESSL=1, EMAILPASS=:P"),
         {{QStringLiteral("P"), core::EncryptString(servers.password, 0)}});
    QElapsedTimer t;
    t.start();
    ticks(1);
    while (mailboxFiles().isEmpty() && t.elapsed() < 6000)
        QTest::qWait(50);
    ASSERT_EQ(mailboxFiles().size(), 1) << dm->QueueFailureMessages.join(QLatin1Char('|')).toStdString();
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_FALSE(stillQueued(id));
    EXPECT_EQ(logOf(id), QStringLiteral("OK"));
    EXPECT_EQ(committed(QStringLiteral("select OUTPUTNAME || '|' || OUTPUTTYPE from OUTPUTQUEUELOG")).toString(),
              QStringLiteral("Invoice|Email Report"));
    EXPECT_FALSE(QFileInfo::exists(app() + QStringLiteral("Invoice.pdf")));

    const QString in = testsupport::scratchDir() + QStringLiteral("/in/");
    dm->RetriveIMAPEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, QStringLiteral("INBOX"), true,
                         in, servers.imap, false, false, false, false);
    const QStringList pdfs = QDir(in).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs, QStringList{QStringLiteral("Invoice.pdf")});
    EXPECT_TRUE(documentprint::pdfText(in + pdfs.first()).contains(QStringLiteral("Invoice 1002")));
    EXPECT_EQ(dm->tblEmailMessage->valueAt(0, QStringLiteral("EmailSubject")).toString(), QStringLiteral("Invoice 1002"));
}

// A POP3 read saves the attachments in the program folder's sub-folder of
// the request's subject when the queue settings name no folder.
TEST_F(QueueTest, APop3ReadSavesUnderTheProgramFolderAndItsSubFolder)
{
    if (!withServers())
        return;
    const QString raw = QStringLiteral(
        "From: buyer@c100.test\nTo: orders@tarvane.test\nSubject: Order\nMIME-Version: 1.0\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\n\n--b1\nContent-Type: text/plain\n\nSee attached\n"
        "--b1\nContent-Type: text/csv; name=\"order.csv\"\nContent-Disposition: attachment; filename=\"order.csv\"\n\n"
        "W1,5\n--b1--\n");
    const QString name = QStringLiteral("%1.queue.tarvane").arg(QDateTime::currentSecsSinceEpoch());
    QFile f(servers.maildir + QStringLiteral("/tmp/") + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(raw.toUtf8().replace("\n", "\r\n"));
    f.close();
    ASSERT_TRUE(QFile::rename(f.fileName(), servers.maildir + QStringLiteral("/new/") + name));

    AddOutputQueueEntry(QStringLiteral("Orders mailbox"), QStringLiteral("Receive Email POP3"), QString(), QString(),
                        QString(), QStringLiteral("127.0.0.1"), QString(), QStringLiteral("Orders"), QString(),
                        QString(), QString(), servers.user, servers.password, servers.pop3, false, QString(),
                        QString(), QString(), QString(), false, QStringLiteral("INBOX"), false);
    ticks(1);
    EXPECT_EQ(queued(), 0) << dm->QueueFailureMessages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(app() + QStringLiteral("Orders/order.csv")));
    EXPECT_TRUE(mailboxFiles().isEmpty()); // read and deleted
    EXPECT_EQ(committed(QStringLiteral("select STATUSMESSAGE from OUTPUTQUEUELOG")).toString(), QStringLiteral("OK"));
}

// The program run as the queue workstation, in program folders of its own
// beside the test's own attachment to the company.
class QueueServiceProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mailtest::requireServers(servers))
            return;
        // The machine settings of the programs: the sink's certificate and
        // the cipher key that the password is enciphered with.
        for (const reliabilitytest::ProgramFolder &p : programs) {
            settings::setHiveFile(settings::Hive::LocalMachine,
                                  p.folder + QStringLiteral("/config/Varnholt-Tech Limited/tarvane-machine.ini"));
            settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MailCAFile"),
                                 servers.caFile);
            if (password.isEmpty()) {
                core::useProgramCipher();
                password = core::EncryptString(servers.password, 0);
                key = settings::readString(settings::Hive::LocalMachine, crypto::cipherKeySetting());
            } else {
                settings::writeValue(settings::Hive::LocalMachine, crypto::cipherKeySetting(), key);
            }
            QDir().mkpath(p.folder + QStringLiteral("/Reports"));
            listLayout(QStringLiteral("MD_"), QStringLiteral("Invoice [MD_.INVOICENUMBER]"))
                .saveToFile(p.folder + QStringLiteral("/Reports/Invoice.fr3"));
        }
        settings::setHiveFile(settings::Hive::LocalMachine, QString());
        core::setCipher({});
        // Both programs work the first one's company.
        QFile ini(programs[1].folder + QStringLiteral("/override.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[DATABASE]\nDatabaseFile=%1\n").arg(programs[0].company).toUtf8());
        ini.close();

        company.setDatabaseName(programs[0].company);
        company.open();
        exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYADDRESS1) values ('Tarvane Test Ltd')"));
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, SELECTIONCRITERIA, "
                            "SELECTIONEDITTYPES, MASTERSQL, OUTPUTFILENAME) values ('Invoice', 0, 'System', :C, "
                            "'2001', 'select INVOICENUMBER, CUSTOMER from SALESINVOICEHEADER', 'Invoice.fr3')"),
             {{QStringLiteral("C"), QStringLiteral("\"Invoice No;SALESINVOICEHEADER.INVOICENUMBER = :SCREENPARAM\"")}});
        clearMailbox();
    }

    void TearDown() override
    {
        for (QProcess &p : processes)
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(5000);
            }
        if (company.isConnected())
            company.close();
        clearMailbox();
    }

    void exec(const QString &sql, const QVariantMap &params = {})
    {
        db::runInOwnTransaction(company, [&](db::Transaction &t) { db::execSql(company, sql, params, &t); });
    }
    QVariant value(const QString &sql)
    {
        db::Transaction read(&company, db::TransactionParams::read());
        const QVariant v = db::selectValue(company, sql, {}, &read);
        read.commit();
        return v;
    }
    void clearMailbox() const
    {
        if (!servers.maildir.isEmpty())
            for (const QString &path : mailtest::maildirFiles(servers.maildir))
                QFile::remove(path);
    }
    int mails() const { return int(mailtest::maildirFiles(servers.maildir).size()); }

    // The invoice and its "Email Report" request, committed here.
    qint64 queueInvoice(int number)
    {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values (:N, 'C100')"),
             {{QStringLiteral("N"), QString::number(number)}});
        exec(QStringLiteral("insert into OUTPUTQUEUE (OUTPUTNAME, OUTPUTTYPE, SELECTIONCRITERIA, EMAILRECIPIENTS, "
                            "EMAILHOST, EMAILFROM, EMAILSUBJECT, EMAILBODY, EMAILUSER, EMAILPASS, EMAILPORT, "
                            "EMAILUSESSL) values ('Invoice', 'Email Report', :CR, 'accounts@c100.test', '127.0.0.1', "
                            "'reports@tarvane.test', :S, 'Attached', :U, :P, :PORT, 1)"),
             {{QStringLiteral("CR"), QStringLiteral("Invoice No=%1").arg(number)},
              {QStringLiteral("S"), QStringLiteral("Invoice %1").arg(number)},
              {QStringLiteral("U"), servers.user},
              {QStringLiteral("P"), password},
              {QStringLiteral("PORT"), servers.smtp}});
        return value(QStringLiteral("select max(SYSUNIQUEID) from OUTPUTQUEUE")).toLongLong();
    }

    int sessions() { return value(QStringLiteral("select count(*) from USERLOG")).toInt(); }
    // Starts program n as the queue workstation and waits for its session.
    void startQueue(int n)
    {
        ASSERT_TRUE(queuetest::startQueueService(programs[n], processes[n], [this] { return sessions(); }));
        ASSERT_EQ(sessions(), n + 1);
    }
    void terminate(int n) { queuetest::terminateQueueService(processes[n]); }

    mailtest::Servers servers;
    reliabilitytest::ProgramFolder programs[2];
    QProcess processes[2];
    QString password, key;
    db::Database company;
};

// A request another attachment commits is mailed within a tick; the
// request deleted and logged; SIGTERM ends the service in order.
TEST_F(QueueServiceProcess, MailsWhatAnotherAttachmentQueuesAndEndsOnSigterm)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    startQueue(0);
    const qint64 id = queueInvoice(1002);
    QElapsedTimer clock;
    clock.start();
    while ((mails() == 0 || value(QStringLiteral("select count(*) from OUTPUTQUEUELOG")).toInt() == 0)
           && clock.elapsed() < 20000)
        QTest::qWait(100);
    EXPECT_EQ(mails(), 1) << processes[0].readAll().toStdString();
    // A tick every five seconds, the mail within one tick and its work.
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(value(QStringLiteral("select count(*) from OUTPUTQUEUE")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select STATUSMESSAGE || '|' || QUEUEDID from OUTPUTQUEUELOG")).toString(),
              QStringLiteral("OK|%1").arg(id));
    EXPECT_FALSE(QFileInfo::exists(programs[0].folder + QStringLiteral("/Invoice.pdf")));
    terminate(0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG")).toInt(), 0);
}

// Two queue workstations on one database: each request is mailed once.
TEST_F(QueueServiceProcess, TwoInstancesMailEachRequestOnce)
{
    if (IsSkipped() || HasFatalFailure())
        return;
    for (int n = 1; n <= 20; ++n)
        queueInvoice(2000 + n);
    startQueue(0);
    startQueue(1);
    QElapsedTimer clock;
    clock.start();
    while (value(QStringLiteral("select count(*) from OUTPUTQUEUELOG")).toInt() < 20 && clock.elapsed() < 60000)
        QTest::qWait(200);
    // A second mail of one would come in the pass that sent the first.
    QTest::qWait(6000);
    EXPECT_EQ(mails(), 20);
    EXPECT_EQ(value(QStringLiteral("select count(*) from OUTPUTQUEUELOG where STATUSMESSAGE='OK'")).toInt(), 20);
    EXPECT_EQ(value(QStringLiteral("select count(*) from OUTPUTQUEUE")).toInt(), 0);
    terminate(0);
    terminate(1);
}

} // namespace
