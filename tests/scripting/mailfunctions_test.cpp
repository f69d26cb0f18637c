// The script functions for e-mail, FTP and Outlook contacts, run as
// scripts through the general host against the mail and FTP test servers
// of scripts/test-servers.sh on loopback: what a script reads of a fetched
// mailbox, what it sends, the files it moves, and how a failure stops it.
#include "mail/mailtest.h"
#include "scripttest.h"

#include "reporting/frmcomposeemail.h"
#include "scripting/host/dmscripter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

// Runs Pascal scripts through the general host against mail and FTP servers on loopback. A script
// leaves its findings in API_STRING_OUT, and the tests compare that text with the mailbox, the
// files on disk and the messages collected in failure. Script texts are filled in with arg(),
// values going through quoted() and the server log-in through login(). The FTP fixture builds on
// the mail fixture and adds a remote folder for each test, while the last test needs just a
// company. PrintTo makes a failed comparison show a QString as readable text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A text as a Pascal string literal.
QString quoted(const QString &text)
{
    // A quote inside a Pascal literal is written twice, so O'Neil becomes 'O''Neil'. Line ends are
    // not converted; scripts add them outside the literal as #13#10.
    QString q = text;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Runs the script; false when it did not run to its end, with what the
// host said (its status and the messages shown) in Failure.
bool runScript(const QString &text, QString &Failure)
{
    ui::clearShownMessages();
    QString status, position;
    const bool ok = scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position);
    QStringList shown;
    for (const ui::MessageRequest &r : ui::shownMessages())
        shown << r.text;
    // Filled after a good run too, so a test can check a message from a script that went on to its
    // end.
    Failure = shown.join(QLatin1Char('|'));
    return ok;
}

QString scriptOut()
{
    // The field belongs to the shared scripter and runScript does not empty it, so a test that
    // must rule out an older value clears it first.
    return scripting::scripter().ApiStringOut;
}

// The order of the attachments matters, because the script asks for them by number: spring.pdf is
// 1 and autumn.pdf is 2. There is no HTML part, so reading BODYHTML has to give an empty text.
const QByteArray kTwoFiles = R"(From: Supplier <sales@supplier.test>
To: buyer@example.test
Subject: Two files
Date: Tue, 15 Dec 2026 09:30:00 +0000
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="b1"

--b1
Content-Type: text/plain; charset=utf-8

Both price lists
--b1
Content-Type: application/pdf; name="spring.pdf"
Content-Disposition: attachment; filename="spring.pdf"
Content-Transfer-Encoding: base64

Zmlyc3Q=
--b1
Content-Type: application/pdf; name="autumn.pdf"
Content-Disposition: attachment; filename="autumn.pdf"
Content-Transfer-Encoding: base64

c2Vjb25k
--b1--
)";

// n must be a single digit, since it also ends the minutes: 4 gives 10:04:00, while 12 would give
// 10:012:00. The sender and the subject carry it too, which makes each message recognisable.
QByteArray note(int n)
{
    return QStringLiteral("From: clerk%1@example.test\nTo: buyer@example.test\nSubject: Note %1\n"
                          "Date: Tue, 15 Dec 2026 10:0%1:00 +0000\n\nNote number %1\n")
        .arg(n)
        .toUtf8();
}

class MailFunctionsTest : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns from that function alone, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        core::setCipher(coretest::testCipher);
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().IsAdministrator = true;
    }

    // The host, user and password of the test servers as script arguments.
    QString login() const
    {
        // Expands to three arguments, so one %1 in a script stands for host, user and password,
        // and whatever follows it is the fourth argument.
        return quoted(QStringLiteral("127.0.0.1")) + QStringLiteral(", ") + quoted(servers.user) + QStringLiteral(", ")
               + quoted(servers.password);
    }

    bool run(const QString &text) { return runScript(text, failure); }

    void exec(const QString &sql, const QVariantMap &params = {}) const
    {
        // Each call runs in a transaction of its own on the shared attachment, apart from any
        // transaction the code under test holds.
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, params, &t); });
    }

    QString failure;
};

TEST_F(MailFunctionsTest, AFetchedMailboxIsReadPartByPart)
{
    deliver(kTwoFiles);
    for (int n = 1; n <= 4; ++n)
        deliver(note(n));
    // Builds 14 lines: the count, five subjects, six values of the message with the files, the
    // position of its subject in the header, and the attachment counts. The index of that message
    // is searched for by subject, so the test does not depend on the order of delivery. Field
    // names are written in mixed case on purpose of the check, as "subject" and "SUBJECT" must
    // read alike.
    ASSERT_TRUE(run(QStringLiteral("var n, i, two: Integer; s: String;\n"
                                   "begin\n"
                                   "  n := ReceiveEmail(%1, True, %2, %3);\n"
                                   "  s := IntToStr(n);\n"
                                   "  for i := 1 to n do begin\n"
                                   "    s := s + #10 + GetEmailMessage('subject', i);\n"
                                   "    if GetEmailMessage('SUBJECT', i) = 'Two files' then two := i;\n"
                                   "  end;\n"
                                   "  s := s + #10 + GetEmailMessage('FromName', two) + #10 +\n"
                                   "    GetEmailMessage('FROMADDRESS', two) + #10 + Trim(GetEmailMessage('Body', two)) +\n"
                                   "    #10 + GetEmailMessage('ATTACHMENT', two, 1) + #10 + GetEmailMessage('attachment', two, 2) +\n"
                                   "    #10 + '[' + GetEmailMessage('ATTACHMENT', two, 3) + GetEmailMessage('ATTACHMENT', two, 0) +\n"
                                   "    GetEmailMessage('BODYHTML', two) + GetEmailMessage('SENDER', two) +\n"
                                   "    GetEmailMessage('SUBJECT', 99) + ']' + #10 +\n"
                                   "    IntToStr(Pos('Subject: Two files', GetEmailMessage('HEADER', two))) + #10 +\n"
                                   "    IntToStr(GetEmailAttachmentCount(two)) + ',' + IntToStr(GetEmailAttachmentCount(99)) +\n"
                                   "    ',' + IntToStr(GetEmailAttachmentCount(0));\n"
                                   "  API_STRING_OUT := s;\n"
                                   "end.")
                        .arg(login(), quoted(work), QString::number(servers.pop3))))
        << failure.toStdString();
    const QStringList lines = scriptOut().split(QLatin1Char('\n'));
    // An ASSERT, because the lines are read by index below.
    ASSERT_EQ(lines.size(), 14) << scriptOut().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("5"));
    // Every index gives a message of its own.
    QStringList subjects = lines.mid(1, 5);
    // Sorted, as the order in which the server lists the messages is not part of the check.
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("Note 1"), QStringLiteral("Note 2"), QStringLiteral("Note 3"),
                                     QStringLiteral("Note 4"), QStringLiteral("Two files")}));
    // An attachment is given as the full path of the file saved in the work folder. The empty
    // brackets gather what must read as nothing: attachments 3 and 0, the missing HTML body, the
    // field SENDER and message 99.
    EXPECT_EQ(lines.mid(6, 6), (QStringList{QStringLiteral("Supplier"), QStringLiteral("sales@supplier.test"),
                                            QStringLiteral("Both price lists"), work + QStringLiteral("/spring.pdf"),
                                            work + QStringLiteral("/autumn.pdf"), QStringLiteral("[]")}));
    // Pos counts from 1 and gives 0 when the text is not found.
    EXPECT_GT(lines[12].toInt(), 0);
    // Two for the message with the files, and zero for the indexes 99 and 0, which lie outside the
    // five messages.
    EXPECT_EQ(lines[13], QStringLiteral("2,0,0"));
    // Taken off the server as asked.
    EXPECT_TRUE(mailboxFiles().isEmpty());

    // The next fetch replaces what the last one read.
    deliver(note(9));
    // The False after the log-in leaves the message on the server, where the first fetch passed
    // True.
    ASSERT_TRUE(run(QStringLiteral("begin\n"
                                   "  API_STRING_OUT := IntToStr(ReceiveEmail(%1, False, %2, %3)) + ',' +\n"
                                   "    GetEmailMessage('SUBJECT', 1) + ',' + GetEmailMessage('SUBJECT', 2) + ',' +\n"
                                   "    IntToStr(GetEmailAttachmentCount(1));\n"
                                   "end.")
                        .arg(login(), quoted(work), QString::number(servers.pop3))))
        << failure.toStdString();
    // One message, its subject, nothing at index 2 although the fetch before had filled five, and
    // no attachments.
    EXPECT_EQ(scriptOut(), QStringLiteral("1,Note 9,,0"));
    EXPECT_EQ(mailboxFiles().size(), 1);
}

TEST_F(MailFunctionsTest, AnImapFolderIsFetchedAndAMissingOneIsSaid)
{
    deliver(note(1));
    deliver(note(2));
    // The missing folder is asked for first. It gives 0 and lets the script go on, and the
    // addresses read afterwards come from the INBOX fetch.
    ASSERT_TRUE(run(QStringLiteral("begin\n"
                                   "  API_STRING_OUT := IntToStr(ReceiveIMAPEmail(%1, 'Archive2019', False, %2, %3)) + ',' +\n"
                                   "    IntToStr(ReceiveIMAPEmail(%1, 'INBOX', False, %2, %3)) + ',' +\n"
                                   "    GetEmailMessage('FROMADDRESS', 1) + ',' + GetEmailMessage('FROMADDRESS', 2);\n"
                                   "end.")
                        .arg(login(), quoted(work), QString::number(servers.imap))))
        << failure.toStdString();
    // The script ran to its end, so this text was shown as a message and did not stop it.
    EXPECT_EQ(failure, QStringLiteral("Unable to locate mail folder: Archive2019"));
    const QStringList parts = scriptOut().split(QLatin1Char(','));
    ASSERT_EQ(parts.size(), 4) << scriptOut().toStdString();
    EXPECT_EQ(parts.mid(0, 2), (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    // Sorted for the same reason as the subjects above: either message may come first.
    QStringList senders = parts.mid(2);
    senders.sort();
    EXPECT_EQ(senders, (QStringList{QStringLiteral("clerk1@example.test"), QStringLiteral("clerk2@example.test")}));
    // Left on the server.
    EXPECT_EQ(mailboxFiles().size(), 2);
}

TEST_F(MailFunctionsTest, SendEmailMessageSendsThroughTheServer)
{
    const QString a = file(QStringLiteral("a.csv"), "1,2\n");
    const QString b = file(QStringLiteral("b.csv"), "3,4\n");
    // Just a path; the file is never created.
    const QString missing = work + QStringLiteral("/missing.csv");
    // A list at ";" and line ends; the missing file is left out.
    ASSERT_TRUE(run(QStringLiteral("begin\n"
                                   "  if SendEmailMessage('127.0.0.1', 'orders@tarvane.test', 'rhona@example.test',\n"
                                   "    'New prices', '<HTML><b>From Monday</b></HTML>', %1 + ';' + %2 + #13#10 + %3,\n"
                                   "    'boss@example.test', '', %4, %5, %6, True) then API_STRING_OUT := 'sent';\n"
                                   "end.")
                        .arg(quoted(a), quoted(missing), quoted(b), quoted(servers.user), quoted(servers.password),
                             QString::number(servers.smtp))))
        << failure.toStdString();
    EXPECT_EQ(scriptOut(), QStringLiteral("sent"));
    const QStringList all = mailboxContents();
    ASSERT_EQ(all.size(), 1);
    const QString raw = all.first();
    // Three paths were given and one has no file, so two attachments are left. The pattern ignores
    // case because header names may be written either way.
    EXPECT_EQ(raw.count(QRegularExpression(QStringLiteral("(?i)content-disposition: attachment"))), 2);
    EXPECT_TRUE(raw.contains(QLatin1String("a.csv")));
    EXPECT_TRUE(raw.contains(QLatin1String("b.csv")));
    EXPECT_FALSE(raw.contains(QLatin1String("missing.csv")));
    // The body text opens with an HTML tag and no argument says so, so the content type has to
    // follow from the text.
    EXPECT_TRUE(raw.toLower().contains(QLatin1String("content-type: text/html"))) << raw.toStdString();
    EXPECT_TRUE(raw.contains(QLatin1String("boss@example.test")));
    // Emptied so that the check at the end of the test speaks for the refused message alone.
    clearMailbox();

    // A log-in the server refuses stops the script with the server's text.
    ASSERT_FALSE(run(QStringLiteral("begin\n"
                                    "  SendEmailMessage('127.0.0.1', 'orders@tarvane.test', 'rhona@example.test', 'x', 'x',\n"
                                    "    '', '', '', %1, 'not-the-password', %2, True);\n"
                                    "  API_STRING_OUT := 'went on';\n"
                                    "end.")
                         .arg(quoted(servers.user), QString::number(servers.smtp))));
    EXPECT_TRUE(failure.startsWith(QLatin1String("Script (T) Failed at:"))) << failure.toStdString();
    // The assignment stands behind the failing call, so finding its text would mean that the error
    // had not stopped the script.
    EXPECT_NE(scriptOut(), QStringLiteral("went on"));
    EXPECT_TRUE(mailboxFiles().isEmpty());
}

TEST_F(MailFunctionsTest, SendEmailMessageExternalHandsItsLinesToTheMailWindow)
{
    // The settings are written through exec, in transactions of their own, and dm's read
    // transaction is committed before the script starts.
    mailtest::useAsOutgoingServer(servers, QStringLiteral("office@tarvane.test"),
                                  [this](const QString &sql, const QVariantMap &params) { exec(sql, params); });
    dm->ReadTransaction->commitRetaining();
    const QString a = file(QStringLiteral("terms.txt"), "Terms\n");
    const QString b = file(QStringLiteral("prices.txt"), "Prices\n");
    // This arg() call fills %1 and %2 and leaves %3 open. The later calls fill it with nothing,
    // which keeps the defaults, or with two further arguments. The line that starts with "CC:"
    // among the recipients is meant for the copy field.
    const QString script = QStringLiteral("begin\n"
                                          "  if SendEmailMessageExternal('Order 1042', 'Ready for pick-up', "
                                          "'sales@tarvane.test', 'Sales',\n"
                                          "    'rhona@example.test' + #13#10 + 'CC:boss@example.test' + #13#10, %1 + #10 + %2%3)\n"
                                          "  then API_STRING_OUT := 'sent' else API_STRING_OUT := 'not sent';\n"
                                          "end.")
                               .arg(quoted(a), quoted(b));
    // Shown for the user to send (the default).
    QString to, cc;
    int attachments = 0;
    // Set up before the script runs, because the call does not return while the modal window is
    // open.
    whenModalUp([](QWidget *w) { return qobject_cast<reporting::TfrmComposeEmail *>(w) != nullptr; },
                [&](QWidget *w) {
                    // The cast needs no check, as the condition above has already tested the type.
                    auto *window = static_cast<reporting::TfrmComposeEmail *>(w);
                    to = window->edtTo->text();
                    cc = window->edtCC->text();
                    attachments = window->lstAttachments->count();
                    // The fields are copied before this click, since sending ends the window and
                    // they could not be relied on afterwards.
                    QTest::mouseClick(window->btnSend, Qt::LeftButton);
                });
    ASSERT_TRUE(run(script.arg(QString()))) << failure.toStdString();
    EXPECT_EQ(scriptOut(), QStringLiteral("sent"));
    EXPECT_EQ(to, QStringLiteral("rhona@example.test"));
    EXPECT_EQ(cc, QStringLiteral("boss@example.test"));
    EXPECT_EQ(attachments, 2);
    ASSERT_EQ(mailboxContents().size(), 1);
    EXPECT_EQ(mailboxContents().first().count(QRegularExpression(QStringLiteral("(?i)content-disposition: attachment"))),
              2);
    clearMailbox();

    // Without the window it goes at once.
    ASSERT_TRUE(run(script.arg(QStringLiteral(", False, False")))) << failure.toStdString();
    EXPECT_EQ(scriptOut(), QStringLiteral("sent"));
    ASSERT_EQ(mailboxContents().size(), 1);
    EXPECT_TRUE(mailboxContents().first().contains(QLatin1String("Order 1042")));
}

// Gives each test a folder of its own below the FTP server's directory and works on it from both
// sides, through FTP in the scripts and directly on disk in the checks.
class FtpFunctionsTest : public MailFunctionsTest {
protected:
    void SetUp() override
    {
        MailFunctionsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The unique name keeps a test apart from others that use the same server and from folders
        // left behind.
        folder = QStringLiteral("s%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        ASSERT_TRUE(QDir(servers.ftpDir).mkdir(folder));
    }
    void TearDown() override
    {
        // The name is still empty when SetUp stopped early. Without this check the path would then
        // be the server's whole directory, and all of it would be removed.
        if (!folder.isEmpty())
            QDir(servers.ftpDir + QLatin1Char('/') + folder).removeRecursively();
        MailFunctionsTest::TearDown();
    }

    QString remote(const QString &name) const
    {
        // The path on disk, not the one used over FTP, which starts at the folder name.
        return servers.ftpDir + QLatin1Char('/') + folder + QLatin1Char('/') + name;
    }

    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QString folder;
};

TEST_F(FtpFunctionsTest, FilesTravelBothWaysAndAreListedAndDeleted)
{
    const QString up = file(QStringLiteral("stock.csv"), "BOLT-M8,100\r\n");
    const QString down = work + QStringLiteral("/back.csv");
    // The %4 port comes last in each call and %5 is the local target of the download. Each step
    // adds its word only when the function gives True, so the text shows how far the script got.
    ASSERT_TRUE(run(QStringLiteral("var s: String;\n"
                                   "begin\n"
                                   "  if SendFileFTP(%1, %2, %3 + '/stock.csv', True, %4) then s := 'sent';\n"
                                   "  s := s + '|' + FTPList(%1, %3, True, %4);\n"
                                   "  if DownloadFileFTP(%1, %3 + '/stock.csv', %5, False, True, %4) then s := s + '|got';\n"
                                   "  if DeleteFileFTP(%1, %3 + '/stock.csv', True, %4) then s := s + '|deleted';\n"
                                   "  API_STRING_OUT := s + '|' + FTPList(%1, %3, True, %4);\n"
                                   "end.")
                        .arg(login(), quoted(up), quoted(folder), QString::number(servers.ftp), quoted(down))))
        << failure.toStdString();
    // The list ends each name with a line feed. The last bar has nothing behind it, because the
    // folder is empty again after the delete.
    EXPECT_EQ(scriptOut(), QStringLiteral("sent|stock.csv\n|got|deleted|"));
    // The carriage return and line feed must come back unchanged, so the transfer may not convert
    // line ends.
    EXPECT_EQ(contentOf(down), QByteArray("BOLT-M8,100\r\n"));
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("stock.csv"))));
}

TEST_F(FtpFunctionsTest, AFailedTransferStopsTheScript)
{
    const QString local = file(QStringLiteral("kept.csv"), "kept");
    // Placed on the server's disk directly, so the download case does not depend on an upload
    // having worked.
    ASSERT_TRUE(QFile::copy(local, remote(QStringLiteral("there.csv"))));
    int closed = 0;
    {
        // Port 0 lets the system choose a free port. The probe closes at the end of this block,
        // which leaves a number on which nothing listens.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closed = probe.serverPort();
    }
    const QString host = login();
    // Pairs a call with a part of the message it must produce. For a connection or server error
    // that part is the host and port, and for a local one the reason or the file name.
    struct Case {
        QString call;
        QString says;
    };
    const QString port = QString::number(servers.ftp);
    const Case cases[] = {
        {QStringLiteral("SendFileFTP(%1, %2, 'x.csv', True, %3)").arg(host, quoted(local)).arg(closed),
         QStringLiteral("FTP 127.0.0.1:%1").arg(closed)},
        {QStringLiteral("FTPList(%1, '/', False, %2)").arg(host).arg(closed), QStringLiteral("FTP 127.0.0.1:%1").arg(closed)},
        // The local file is there and may not be overwritten.
        {QStringLiteral("DownloadFileFTP(%1, %2, %3, False, True, %4)")
             .arg(host, quoted(folder + QStringLiteral("/there.csv")), quoted(local), port),
         QStringLiteral("may not be overwritten")},
        {QStringLiteral("DeleteFileFTP(%1, %2, True, %3)").arg(host, quoted(folder + QStringLiteral("/none.csv")), port),
         QStringLiteral("FTP 127.0.0.1:%1").arg(port)},
        {QStringLiteral("SendFileFTP(%1, %2, 'x.csv', True, %3)").arg(host, quoted(work + QStringLiteral("/gone.csv")), port),
         QStringLiteral("gone.csv")},
    };
    for (const Case &c : cases) {
        // Emptied for each case, so the check for 'went on' cannot meet a value from an earlier
        // run.
        scripting::scripter().ApiStringOut.clear();
        EXPECT_FALSE(run(QStringLiteral("begin\n  %1;\n  API_STRING_OUT := 'went on';\nend.").arg(c.call)))
            << c.call.toStdString();
        EXPECT_TRUE(failure.startsWith(QLatin1String("Script (T) Failed at:2:"))) << failure.toStdString();
        EXPECT_TRUE(failure.contains(c.says)) << c.call.toStdString() << "\n" << failure.toStdString();
        EXPECT_NE(scriptOut(), QStringLiteral("went on"));
    }
    EXPECT_EQ(contentOf(local), QByteArray("kept"));
}

// The parts that need no server.
class MailWithoutServersTest : public scripttest::CompanyTest {};

TEST_F(MailWithoutServersTest, NothingFetchedReadsEmptyAndContactsAreTakenAnyway)
{
    QString failure;
    // Both readers are called without an index, so their defaults are used while no message has
    // been fetched. They give an empty text and 0, and neither stops the script.
    ASSERT_TRUE(runScript(QStringLiteral("begin\n"
                                         "  API_STRING_OUT := '[' + GetEmailMessage('SUBJECT') + ']' +\n"
                                         "    IntToStr(GetEmailAttachmentCount);\n"
                                         "  if AddContactsToOutlook('ContactName=Sam Keel,EmailAddress=sam@example.test') then\n"
                                         "    API_STRING_OUT := API_STRING_OUT + ',taken';\n"
                                         "end."),
                          failure))
        << failure.toStdString();
    EXPECT_EQ(scriptOut(), QStringLiteral("[]0,taken"));
    // An empty text here means that no message was shown along the way.
    EXPECT_EQ(failure, QString());
}

} // namespace
