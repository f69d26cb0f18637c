// Sending through the SMTP sink and reading back through dovecot, the
// retrieval rules on prepared messages, and the transport-security and
// attachment-name rules.

#include "mailtest.h"

#include "core/mailtransfers.h"
#include "reporting/emailroutines.h"

#include "platform/db/dataset.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

using mailtest::errorOf;

// Messages enter the mailbox through send(), by way of the SMTP sink, or through deliver(), which
// puts prepared text there directly. They are read back over IMAP or POP3 and checked in EMAILLOG,
// in tblEmailMessage and by what is left on the server.
class Mail : public mailtest::MailTest {
protected:
    // A null user means the sink's own account, while an empty but non-null string, as
    // QStringLiteral("") gives, means sending without a log-in. Port 0 stands for the sink's port.
    bool send(const QString &body, const QString &attachments, bool ssl = true, const QString &contentType = {},
              const QString &user = QString(), int port = 0)
    {
        return dm->SendEmailMessage(QStringLiteral("127.0.0.1"), QStringLiteral("orders@tarvane.test"),
                                    QStringLiteral("rhona@example.test"), QStringLiteral("Variant"), body,
                                    attachments, QString(), QString(), user.isNull() ? servers.user : user,
                                    servers.password, port ? port : servers.smtp, ssl, contentType, false);
    }

    // The one message the sink delivered, header names in lower case for
    // plain comparisons.
    QString delivered() const
    {
        // Expects exactly one message, so a test that sends several times has to clear the mailbox
        // in between. With none there, value(0) gives an empty string and the caller's checks fail
        // without reading past the list.
        const QStringList all = mailboxContents();
        EXPECT_EQ(all.size(), 1);
        return all.value(0);
    }
};

TEST_F(Mail, SentMessageIsReadBackIntoTheLogAndAssigned)
{
    const QString quote = file(QStringLiteral("quote.pdf"), "%PDF-1.4 quote\n");
    const QString meet = file(QStringLiteral("meet.ics"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    const QString attach = work + QStringLiteral("/saved");
    // Recipients are separated by "," and the files by ";". The third file, missing.txt, is never
    // created: the sending must still succeed and leave that one out.
    ASSERT_TRUE(dm->SendEmailMessage(
        QStringLiteral("127.0.0.1"), QStringLiteral("orders@tarvane.test"),
        QStringLiteral("rhona@example.test, buyer@example.test"), QStringLiteral("Order 1042"),
        QStringLiteral("<html><body><p>Ready</p></body></html>"),
        QStringLiteral("%1;%2;%3/missing.txt").arg(quote, meet, work), QStringLiteral("cc@example.test"), QString(),
        servers.user, servers.password, servers.smtp, true, QString(), false));

    const QString raw = delivered();
    // The sink writes the kind of session on the first line, so "tls" shows that the message went
    // over an encrypted connection.
    EXPECT_TRUE(raw.startsWith(QLatin1String("X-Sink-Session: tls"))) << raw.left(200).toStdString();
    const QString lower = raw.toLower();
    EXPECT_TRUE(lower.contains(QLatin1String("content-type: multipart/mixed")));
    EXPECT_TRUE(lower.contains(QLatin1String("content-type: text/html")));
    EXPECT_TRUE(lower.contains(QLatin1String("content-type: text/calendar")));
    EXPECT_TRUE(raw.contains(QLatin1String("quote.pdf")));
    EXPECT_TRUE(raw.contains(QLatin1String("meet.ics")));
    EXPECT_FALSE(raw.contains(QLatin1String("missing.txt")));

    EXPECT_EQ(imapRetrieve(attach), 1);
    // Fatal, because the column reads below have no where clause and make sense for a single row
    // only.
    ASSERT_EQ(logRows(), 1);
    // Reads one column of the only log row. The column name is put into the statement as text,
    // since a parameter can stand for a value but not for a name.
    auto col = [&](const char *c) { return committed(QStringLiteral("select %1 from EMAILLOG").arg(QLatin1String(c))); };
    EXPECT_EQ(col("EMAILFROMADDRESS").toString(), QStringLiteral("orders@tarvane.test"));
    // Holds the first recipient only; the next column keeps the whole list, with a ";" after each
    // address, the last one too.
    EXPECT_EQ(col("EMAILTOADDRESS").toString(), QStringLiteral("rhona@example.test"));
    EXPECT_EQ(col("EMAILTOADDRESSES").toString(), QStringLiteral("rhona@example.test;buyer@example.test;"));
    EXPECT_EQ(col("EMAILCCADDRESSES").toString(), QStringLiteral("cc@example.test;"));
    EXPECT_EQ(col("EMAILSUBJECT").toString(), QStringLiteral("Order 1042"));
    EXPECT_TRUE(col("EMAILHTMLBODY").toString().contains(QLatin1String("<p>Ready</p>")));
    // The paths are those of the saved copies in the retrieval folder, each followed by a comma.
    // The one arg() call fills both %1 places.
    EXPECT_EQ(col("EMAILATTACHMENTS").toString(), QStringLiteral("%1/quote.pdf,%1/meet.ics,").arg(attach));
    // Type and value stay null until SetEmailLogLink assigns the message further down.
    EXPECT_TRUE(col("EMAILTYPE").isNull());
    EXPECT_TRUE(col("EMAILVALUE").isNull());
    EXPECT_TRUE(col("EMAILTIMESTAMP").toDateTime().isValid());
    const QString id = col("EMAILID").toString();
    // The id is text in the log but must be a positive whole number without leading zeros, which
    // also makes the toLongLong() below meaningful.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(id).hasMatch()) << id.toStdString();
    // A generator value: the next one is above it.
    EXPECT_GT(dm->IBDatabase->genId(QStringLiteral("SYSUNIQUEID")), id.toLongLong());
    QFile saved(attach + QStringLiteral("/quote.pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4 quote\n"));
    // A message that has been logged is taken off the server.
    EXPECT_TRUE(mailboxFiles().isEmpty());

    // A second row, to show that only the one named is assigned.
    CoreTest::execOn(company, {QStringLiteral("insert into EMAILLOG (EMAILID, EMAILFROMADDRESS) values ('1', 'x@y.test')")});
    reporting::SetEmailLogLink(id, QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(committed(QStringLiteral("select EMAILTYPE || '|' || EMAILVALUE from EMAILLOG where EMAILID = :I"),
                        {{QStringLiteral("I"), id}})
                  .toString(),
              QStringLiteral("Customer|Harbour Marine"));
    // Of the two rows only the inserted one may still be without a type, so the assignment did not
    // spill over.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from EMAILLOG where EMAILTYPE is null")).toInt(), 1);
    // Empty strings undo the assignment and are stored as null, not as empty text: the count of
    // null types goes back to 2.
    reporting::SetEmailLogLink(id, QString(), QString());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from EMAILLOG where EMAILTYPE is null")).toInt(), 2);
}

TEST_F(Mail, SendingVariants)
{
    // Lower-case "<html>" is still HTML.
    ASSERT_TRUE(send(QStringLiteral("<html><b>hi</b></html>"), QString()));
    // An HTML body is sent as multipart/mixed even when there is no attachment.
    QString raw = delivered().toLower();
    EXPECT_TRUE(raw.contains(QLatin1String("content-type: multipart/mixed")));
    EXPECT_TRUE(raw.contains(QLatin1String("content-type: text/html")));
    clearMailbox();

    // An invitation holding both markers is no HTML and keeps its type.
    ASSERT_TRUE(send(QStringLiteral("BEGIN:VCALENDAR\n<HTML>x</HTML>\nEND:VCALENDAR"), QString(), true,
                     QStringLiteral("text/calendar; method=REQUEST")));
    // The content type given by the caller wins over the "<HTML>" in the text, and the message
    // goes out as one single part.
    raw = delivered().toLower();
    EXPECT_TRUE(raw.contains(QLatin1String("content-type: text/calendar"))) << raw.toStdString();
    EXPECT_TRUE(raw.contains(QLatin1String("method=request")));
    EXPECT_FALSE(raw.contains(QLatin1String("text/html")));
    EXPECT_FALSE(raw.contains(QLatin1String("multipart")));
    clearMailbox();

    // Two files at "," are two attachments.
    const QString a = file(QStringLiteral("a.csv"), "1,2\n");
    // The list is joined with a comma this time, where the first test used a semicolon; both
    // separate files.
    const QString b = file(QStringLiteral("b.csv"), "3,4\n");
    ASSERT_TRUE(send(QStringLiteral("Prices"), a + QLatin1Char(',') + b));
    raw = delivered();
    // The text is not lower-cased here, so the pattern itself ignores case. It counts the part
    // headers, one for each file.
    EXPECT_EQ(raw.count(QRegularExpression(QStringLiteral("(?i)content-disposition: attachment"))), 2);
    EXPECT_TRUE(raw.toLower().contains(QLatin1String("content-type: multipart/mixed")));
    clearMailbox();

    // SSL off with a user: a plain session, and the sink's refusal of AUTH
    // in the clear comes back with its text; nothing is delivered.
    const QString error = errorOf([&] { send(QStringLiteral("x"), QString(), false); });
    EXPECT_TRUE(error.contains(QLatin1String("Encryption required"))) << error.toStdString();
    EXPECT_TRUE(mailboxFiles().isEmpty());
    // Without a user the plain session delivers.
    ASSERT_TRUE(send(QStringLiteral("plain"), QString(), false, QString(), QStringLiteral("")));
    EXPECT_TRUE(delivered().startsWith(QLatin1String("X-Sink-Session: plain")));
}

TEST_F(Mail, BadServerAddressesAreRefusedBeforeConnecting)
{
    // The ports 0 and 65536 lie just outside the valid 1 to 65535, and a host of blanks counts as
    // empty. The third value is the field the error has to name.
    const struct {
        QString host;
        int port;
        const char *field;
    } cases[] = {{QString(), 25, "(Host)"}, {QStringLiteral("  "), 25, "(Host)"},
                 {QStringLiteral("127.0.0.1"), 0, "(Port)"}, {QStringLiteral("127.0.0.1"), 65536, "(Port)"}};
    // The same four cases go through sending, POP3 retrieval and the FTP listing, which must all
    // refuse them in the same way.
    for (const auto &c : cases) {
        const QString sendError = errorOf([&] {
            dm->SendEmailMessage(c.host, QStringLiteral("a@b.test"), QStringLiteral("c@d.test"), QString(), QString(),
                                 QString(), QString(), QString(), QString(), QString(), c.port, false, QString(), false);
        });
        EXPECT_TRUE(sendError.contains(QLatin1String(c.field))) << sendError.toStdString();
        const QString readError = errorOf([&] {
            dm->RetriveEmail(c.host, QString(), QString(), false, QString(), c.port, false, false, false);
        });
        EXPECT_TRUE(readError.contains(QLatin1String(c.field))) << readError.toStdString();
        const QString ftpError = errorOf([&] {
            dm->ListFTP(c.host, QString(), QString(), QString(), true, c.port);
        });
        EXPECT_TRUE(ftpError.contains(QLatin1String(c.field))) << ftpError.toStdString();
    }
    EXPECT_TRUE(mailboxFiles().isEmpty());
}

// Two attachments share one name but differ in content, so a test can tell which was saved under
// which name. The text starts right after the opening bracket, because an empty first line would
// end the headers.
const QByteArray kTwoReports = R"(From: Supplier <sales@supplier.test>
To: buyer@example.test
Subject: Two reports
Date: Tue, 15 Dec 2026 09:30:00 +0000
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="b1"

--b1
Content-Type: text/plain; charset=utf-8

>From the team
--b1
Content-Type: application/pdf; name="report.pdf"
Content-Disposition: attachment; filename="report.pdf"
Content-Transfer-Encoding: base64

Zmlyc3Q=
--b1
Content-Type: application/pdf; name="report.pdf"
Content-Disposition: attachment; filename="report.pdf"
Content-Transfer-Encoding: base64

c2Vjb25k
--b1--
)";

// The HTML refers to the picture by its Content-ID, the value in angle brackets further down, and
// the picture is marked inline instead of attachment.
const QByteArray kInlineLogo = R"(From: shop@supplier.test
To: buyer@example.test
Subject: Logo
Date: Tue, 15 Dec 2026 10:00:00 +0000
MIME-Version: 1.0
Content-Type: multipart/related; boundary="b2"

--b2
Content-Type: text/html; charset=utf-8

<html><body><img src="cid:logo.png@01"></body></html>
--b2
Content-Type: image/png; name="logo.png"
Content-Disposition: inline; filename="logo.png"
Content-ID: <logo.png@01>
Content-Transfer-Encoding: base64

iVBORw0KGgo=
--b2--
)";

// Has no From line; such a message is read but neither logged nor removed from the server.
const QByteArray kNoSender = R"(To: buyer@example.test
Subject: Nobody
Date: Tue, 15 Dec 2026 11:00:00 +0000

Who sent this?
)";

// Both part headers carry a file name that climbs two folders up and starts with a dot. Only
// "profile" may remain of it.
const QByteArray kTraversal = R"(From: stranger@evil.test
To: buyer@example.test
Subject: Profile
Date: Tue, 15 Dec 2026 12:00:00 +0000
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="b3"

--b3
Content-Type: text/plain

see attached
--b3
Content-Type: application/octet-stream; name="../../.profile"
Content-Disposition: attachment; filename="../../.profile"

echo owned
--b3--
)";

TEST_F(Mail, RetrievalRulesInLogMode)
{
    const QString attach = work + QStringLiteral("/in");
    deliver(kTwoReports);
    deliver(kInlineLogo);
    // Both messages are counted, and the default arguments of imapRetrieve() write them to
    // EMAILLOG.
    EXPECT_EQ(imapRetrieve(attach), 2);
    ASSERT_EQ(logRows(), 2);

    const QString reports = committed(QStringLiteral("select EMAILATTACHMENTS from EMAILLOG where EMAILSUBJECT = 'Two reports'")).toString();
    // The second attachment of the same name gets "_1" before its extension instead of replacing
    // the first.
    EXPECT_EQ(reports, QStringLiteral("%1/report.pdf,%1/report_1.pdf,").arg(attach));
    QFile second(attach + QStringLiteral("/report_1.pdf"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    // The content of the second part under report_1.pdf shows that names are given out in the
    // order of the parts.
    EXPECT_EQ(second.readAll(), QByteArray("second"));
    // ">From" of a typed part becomes "From".
    EXPECT_EQ(committed(QStringLiteral("select EMAILBODY from EMAILLOG where EMAILSUBJECT = 'Two reports'")).toString().trimmed(),
              QStringLiteral("From the team"));
    EXPECT_EQ(committed(QStringLiteral("select EMAILFROMADDRESS from EMAILLOG where EMAILSUBJECT = 'Two reports'")).toString(),
              QStringLiteral("sales@supplier.test"));
    // The log keeps local time: 09:30 UTC in the header is stored as 10:30 on a machine one hour
    // ahead of UTC. The test converts in the same way and so passes in any time zone.
    EXPECT_EQ(committed(QStringLiteral("select EMAILTIMESTAMP from EMAILLOG where EMAILSUBJECT = 'Two reports'")).toDateTime(),
              QDateTime(QDate(2026, 12, 15), QTime(9, 30), QTimeZone::utc()).toLocalTime());

    // The inline picture points at the saved file; the HTML was the only
    // text part, so the plain body is empty.
    const QString html = committed(QStringLiteral("select EMAILHTMLBODY from EMAILLOG where EMAILSUBJECT = 'Logo'")).toString();
    // The quote after the file name shows that the whole reference was replaced by the path, with
    // nothing of the old one left behind it.
    EXPECT_TRUE(html.contains(QStringLiteral("%1/logo.png\"").arg(attach))) << html.toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("logo.png@01")));
    EXPECT_TRUE(committed(QStringLiteral("select EMAILBODY from EMAILLOG where EMAILSUBJECT = 'Logo'")).toString().isEmpty());
    EXPECT_TRUE(mailboxFiles().isEmpty());
}

TEST_F(Mail, AnImapMessageWithoutRecipientLogsThePlaceholder)
{
    // Only the To line is missing. The sender is needed, as a message without one would not be
    // logged at all.
    const QByteArray noRecipient = "From: a@supplier.test\nSubject: Blind\nDate: Tue, 15 Dec 2026 09:30:00 +0000\n\nx\n";
    deliver(noRecipient);
    EXPECT_EQ(imapRetrieve(work), 1);
    EXPECT_EQ(committed(QStringLiteral("select EMAILTOADDRESS from EMAILLOG")).toString(),
              QString::fromLatin1(core::kDefaultPlaceholderRecipient));
    // The workstation setting replaces the built-in placeholder, and the very next retrieval
    // already uses it.
    setWorkstation(QStringLiteral("IMAPPlaceholderRecipient"), QStringLiteral("queue@tarvane.test"));
    deliver(noRecipient);
    EXPECT_EQ(imapRetrieve(work), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from EMAILLOG where EMAILTOADDRESS = 'queue@tarvane.test'")).toInt(), 1);
    // POP3 writes none.
    deliver(noRecipient);
    // Removes the message after reading, uses no SSL and writes to the log, the POP3 counterpart
    // of the IMAP calls above.
    EXPECT_EQ(dm->RetriveEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, true, work, servers.pop3,
                               false, true, false),
              1);
    // Counts null and empty alike. The two IMAP rows have their placeholders, so the POP3 row is
    // the only one left.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from EMAILLOG where coalesce(EMAILTOADDRESS, '') = ''")).toInt(), 1);
}

TEST_F(Mail, AnOverlongSubjectIsCutToItsColumn)
{
    // A subject of 1200 characters against a column of 1000: the row must be written with the
    // first 1000, not refused.
    deliver("From: a@supplier.test\nTo: b@example.test\nSubject: " + QByteArray(1200, 's') + "\n\nx\n");
    EXPECT_EQ(imapRetrieve(work), 1);
    EXPECT_EQ(committed(QStringLiteral("select EMAILSUBJECT from EMAILLOG")).toString(), QString(1000, QLatin1Char('s')));
    EXPECT_TRUE(mailboxFiles().isEmpty());
}

TEST_F(Mail, AMessageWhoseRowCannotBeWrittenStaysOnTheServer)
{
    // The trigger raises its exception only for the subject "Refuse", so other messages can still
    // be logged and the failure comes in the middle of a retrieval.
    CoreTest::execOn(company,
                     {QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test'"),
                      QStringLiteral("CREATE TRIGGER EMAILLOG_REFUSE FOR EMAILLOG BEFORE INSERT AS BEGIN "
                                     "IF (NEW.EMAILSUBJECT = 'Refuse') THEN EXCEPTION E_REFUSED; END")});
    // Drops the connections opened before the trigger existed, so that the next use opens new
    // ones.
    testsupport::closeSharedAttachments();
    const QByteArray refused = "From: a@supplier.test\nTo: b@example.test\nSubject: Refuse\n\nx\n";
    // Each protocol starts from the same mailbox of three: one message without sender, one that is
    // refused and one that can be stored.
    for (const bool pop3 : {true, false}) {
        clearMailbox();
        deliver(kNoSender);
        deliver(refused);
        deliver(kTwoReports);
        // The log is not emptied between the two passes, so only the rows added from here on
        // count.
        const int before = logRows();
        const QString error = errorOf([&] {
            if (pop3)
                dm->RetriveEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, true, work,
                                 servers.pop3, false, true, false);
            else
                imapRetrieve(work);
        });
        EXPECT_TRUE(error.contains(QLatin1String("refused by the test"))) << error.toStdString();
        // Shown errors and messages are kept in lists; they are emptied so that the second pass
        // starts without those of the first.
        core::clearShownDBErrors();
        ui::clearShownMessages();
        // What was stored before the failure is gone from the server; the
        // refused message and the one without sender are still there.
        const QStringList left = mailboxContents();
        // The order in which the server hands out the messages is not assumed. If "Two reports"
        // came before the refused one, 2 are left and 1 is stored; if after it, 3 are left and 0
        // stored. The sum is 3 either way.
        const int stored = logRows() - before;
        EXPECT_EQ(left.size() + stored, 3) << pop3;
        EXPECT_EQ(left.filter(QStringLiteral("Subject: Refuse")).size(), 1) << pop3;
        EXPECT_EQ(left.filter(QStringLiteral("Subject: Nobody")).size(), 1) << pop3;
    }
}

// A POP3 log-in the server refuses carries the server's own reply, as the
// SMTP and FTP failures do.
TEST_F(Mail, APop3RefusalCarriesTheServersReply)
{
    // Only the password is wrong, so the connection itself works and the refusal comes from the
    // server.
    const QString error = errorOf([&] {
        dm->RetriveEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password + QStringLiteral("-wrong"), true,
                         work, servers.pop3, false, true, false);
    });
    // "-ERR" is how a POP3 server starts a negative reply, so its presence shows that the reply
    // was passed on as received.
    EXPECT_TRUE(error.contains(QLatin1String("-ERR"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("Authentication failed"))) << error.toStdString();
    core::clearShownDBErrors();
    ui::clearShownMessages();
}

TEST_F(Mail, AMessageWithoutSenderLeavesNoRowAndStaysOnTheServer)
{
    deliver(kNoSender);
    // The result counts messages read, not rows written: it is 1 although the log stays empty. The
    // message is still on the server afterwards, which is why the POP3 call can read it again.
    EXPECT_EQ(imapRetrieve(work), 1);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(mailboxFiles().size(), 1);
    EXPECT_EQ(dm->RetriveEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, true, work, servers.pop3,
                               false, true, false),
              1);
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(mailboxFiles().size(), 1);
}

TEST_F(Mail, Pop3MemoryModeFillsTheMessageTable)
{
    // With logging off the messages go to tblEmailMessage. The argument decides whether they are
    // removed from the server after reading.
    auto pop3 = [&](bool remove) {
        return dm->RetriveEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, remove, work,
                                servers.pop3, false, false, false);
    };
    deliver(kTwoReports);
    deliver(kInlineLogo);
    deliver(kNoSender);
    EXPECT_EQ(pop3(true), 3);
    db::MemTable &t = *dm->tblEmailMessage;
    ASSERT_EQ(t.recordCount(), 3);
    QList<int> indexes;
    QStringList subjects;
    // Walks the table by its cursor. MsgIndex must run from 1 in table order, while the subjects
    // are sorted before comparing because the server's order is not assumed.
    for (t.first(); !t.eof(); t.next()) {
        indexes << t.fieldByName(QStringLiteral("MsgIndex")).asInt();
        subjects << t.fieldByName(QStringLiteral("EmailSubject")).asString();
    }
    EXPECT_EQ(indexes, (QList<int>{1, 2, 3}));
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("Logo"), QStringLiteral("Nobody"), QStringLiteral("Two reports")}));
    // Moves the cursor to the message by its subject. If it is not there the loop stops at the end
    // of the table and the field checks below fail.
    t.first();
    while (!t.eof() && t.fieldByName(QStringLiteral("EmailSubject")).asString() != QLatin1String("Two reports"))
        t.next();
    EXPECT_EQ(t.fieldByName(QStringLiteral("EmailFromName")).asString(), QStringLiteral("Supplier"));
    // In this table the paths are separated by line breaks with none at the end, unlike the log
    // column, where a comma follows each path.
    EXPECT_EQ(t.fieldByName(QStringLiteral("Attachments")).asString(),
              QStringLiteral("%1/report.pdf\n%1/report_1.pdf").arg(work));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("EmailHeader")).asString().contains(QLatin1String("Subject: Two reports")));
    EXPECT_EQ(logRows(), 0);
    // Deleted at QUIT; an empty mailbox leaves the table as it was.
    EXPECT_TRUE(mailboxFiles().isEmpty());
    // The first call emptied the mailbox. A retrieval that finds nothing returns 0 and must not
    // clear the three rows already in the table.
    EXPECT_EQ(pop3(false), 0);
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(Mail, AMissingImapFolderWarnsAndReturnsZero)
{
    deliver(kNoSender);
    // A folder name the server does not know is not an error here: a message is shown, nothing is
    // read and the result is 0.
    EXPECT_EQ(imapRetrieve(work, true, true, QStringLiteral("Archive2019")), 0);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Unable to locate mail folder: Archive2019")});
    ui::clearShownMessages();
    EXPECT_EQ(mailboxFiles().size(), 1);
}

TEST_F(Mail, AttachmentNamesAreKeptInsideTheFolder)
{
    // Two folders below work, so that "../../.profile" taken literally would land at
    // work/.profile, the path checked below.
    const QString attach = work + QStringLiteral("/deep/in");
    QDir().mkpath(attach);
    deliver(kTraversal);
    EXPECT_EQ(imapRetrieve(attach), 1);
    EXPECT_EQ(committed(QStringLiteral("select EMAILATTACHMENTS from EMAILLOG")).toString(),
              QStringLiteral("%1/profile,").arg(attach));
    EXPECT_TRUE(QFileInfo::exists(attach + QStringLiteral("/profile")));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/.profile")));
    // Lists hidden entries too, since a name starting with a dot would otherwise be missed.
    // Nothing but the "deep" folder may have appeared in work.
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("deep")});

    // Both slash and backslash separate folders, and only the last part is kept. Leading dots and
    // control characters are dropped, so "\x01re\tport.pdf" gives "report.pdf". When nothing is
    // left, as with "..." or an empty name, the result is "attachment".
    const struct {
        const char *in;
        const char *out;
    } names[] = {{"../../.profile", "profile"}, {"..\\..\\win.ini", "win.ini"}, {"a/b/c.txt", "c.txt"},
                 {"...", "attachment"},         {"\x01re\tport.pdf", "report.pdf"}, {"", "attachment"},
                 {"plain.pdf", "plain.pdf"}};
    for (const auto &n : names)
        EXPECT_EQ(core::SafeAttachmentName(QString::fromLatin1(n.in)), QString::fromLatin1(n.out)) << n.in;

    // A link planted under the chosen name is never written through.
    const QString outside = work + QStringLiteral("/outside.txt");
    // The link's target does not exist, so a plain existence test would call the name free. The
    // link must still count as taken, and the two reports become report_1.pdf and report_2.pdf.
    ASSERT_TRUE(QFile::link(outside, attach + QStringLiteral("/report.pdf")));
    deliver(kTwoReports);
    EXPECT_EQ(imapRetrieve(attach), 1);
    // This file would have come into being if an attachment had been written through the link.
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(attach + QStringLiteral("/report_1.pdf")));
    EXPECT_TRUE(QFileInfo::exists(attach + QStringLiteral("/report_2.pdf")));

    // UniqueAttachmentFileName counts on from 1.
    const QString taken = file(QStringLiteral("report.pdf"), "x");
    // A free path comes back unchanged; the number is added only when the name is taken.
    EXPECT_EQ(core::TdmModule::UniqueAttachmentFileName(work + QStringLiteral("/free.pdf")), work + QStringLiteral("/free.pdf"));
    EXPECT_EQ(core::TdmModule::UniqueAttachmentFileName(taken), work + QStringLiteral("/report_1.pdf"));
    // With report.pdf and report_1.pdf both there, the next answer has to be report_2.pdf.
    file(QStringLiteral("report_1.pdf"), "x");
    EXPECT_EQ(core::TdmModule::UniqueAttachmentFileName(taken), work + QStringLiteral("/report_2.pdf"));
}

TEST_F(Mail, AFolderThatCannotBeMadeFallsBackToTheProgramFolder)
{
    // The fallback folder is the program's own, so it is moved into the test's work folder and
    // created before the retrieval.
    core::run().AppPath = work + QStringLiteral("/program/");
    QDir().mkpath(work + QStringLiteral("/program"));
    deliver(kTwoReports);
    // None of the upper folders exists and they are not created on the way, so the attachments go
    // to the program folder and the message is still logged.
    EXPECT_EQ(imapRetrieve(work + QStringLiteral("/no/such/levels")), 1);
    EXPECT_EQ(committed(QStringLiteral("select EMAILATTACHMENTS from EMAILLOG")).toString(),
              QStringLiteral("%1/program/report.pdf,%1/program/report_1.pdf,").arg(work));
}

// --- transport security

// A certificate for 127.0.0.1 from a CA of its own, in the folder.
void makeForeignCertificate(const QString &dir)
{
    // Runs one openssl command in the folder, so the bare file names below refer to files there.
    // An ASSERT here returns from the lambda only: the failure is recorded and the next command
    // still starts.
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(QStringLiteral("openssl"), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    // Makes the CA: a self-signed certificate with its key. "-nodes" leaves the key without a
    // passphrase, so openssl does not stop to ask for one.
    run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=Foreign CA"), QStringLiteral("-keyout"), QStringLiteral("ca.key"),
         QStringLiteral("-out"), QStringLiteral("ca.pem")});
    // Makes the server's key and a signing request; the certificate itself comes from the last
    // step.
    run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"),
         QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr")});
    // Names the address as a subject alternative name, which is where clients look for an IP
    // address. The file has to be closed, and so written out, before the next command reads it.
    QFile ext(dir + QStringLiteral("/ext"));
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    // The CA signs the request. server.pem, together with the server.key made before, is what
    // TlsServer loads by these names.
    run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
         QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
         QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
         QStringLiteral("ext"), QStringLiteral("-out"), QStringLiteral("server.pem")});
}

// Port 0 lets the system choose. The probe gives the port up again on return, so that a server
// started next can bind it.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// openssl s_server on loopback, as an implicit-TLS server, until the end
// of the test.
class TlsServer {
public:
    // Starts the server and returns once it accepts connections. The extra arguments come last on
    // the command line; the folder must already hold server.pem and server.key.
    TlsServer(const QString &dir, const QStringList &extra)
    {
        port = freePort();
        process.setWorkingDirectory(dir);
        // Normal and error output come through one channel, so a single readAll() shows everything
        // the server printed.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"),
                      QStringList{QStringLiteral("s_server"), QStringLiteral("-accept"),
                                  QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-cert"),
                                  QStringLiteral("server.pem"), QStringLiteral("-key"), QStringLiteral("server.key")} +
                          extra);
        process.waitForStarted();
        // Tries a plain TCP connection up to 100 times, each waiting at most 100 ms to connect and
        // 50 ms before the next try. A server that never comes up does not fail here but in the
        // test that uses it.
        for (int i = 0; i < 100; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (probe.waitForConnected(100))
                break;
            QTest::qWait(50);
        }
    }
    ~TlsServer()
    {
        // The process is ended and waited for before the QProcess member is destroyed. A test may
        // have killed it already; doing so again has no effect.
        process.kill();
        process.waitForFinished(5000);
    }
    QProcess process;
    int port = 0;
};

TEST_F(Mail, CertificatesFromAnUnknownCaAreRefused)
{
    const QString foreign = testsupport::scratchDir();
    makeForeignCertificate(foreign);
    // The CA file names another CA: the sink's certificate is in neither.
    setWorkstation(QStringLiteral("MailCAFile"), foreign + QStringLiteral("/ca.pem"));
    QString error = errorOf([&] { send(QStringLiteral("secret"), QString()); });
    // The error must name the host and port that were tried, besides the certificate as the cause.
    EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1:%1").arg(servers.smtp))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("certificate"))) << error.toStdString();
    EXPECT_TRUE(mailboxFiles().isEmpty());

    // The same CA file is still set, so IMAP has to refuse the server as well: no row is written
    // and the message stays.
    deliver(kTwoReports);
    error = errorOf([&] {
        dm->RetriveIMAPEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, QStringLiteral("INBOX"),
                             true, work, servers.imaps, false, true, true, false);
    });
    EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1:%1").arg(servers.imaps))) << error.toStdString();
    EXPECT_EQ(logRows(), 0);
    EXPECT_EQ(mailboxFiles().size(), 1);

    // A server with the foreign certificate, the CA file back on ours.
    setWorkstation(QStringLiteral("MailCAFile"), servers.caFile);
    // The other way round: the trusted CA is the right one, but this server shows a certificate
    // signed by the foreign CA.
    TlsServer server(foreign, {QStringLiteral("-quiet")});
    error = errorOf([&] {
        dm->RetriveEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, true, work, server.port, true,
                         true, false);
    });
    EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1:%1").arg(server.port))) << error.toStdString();
    // Ending the process first makes its output complete, so the readAll() below misses nothing.
    server.process.kill();
    server.process.waitForFinished(5000);
    // Nothing went over the connection: no log-in, no command.
    const QString said = QString::fromUtf8(server.process.readAll());
    // The user name would be the first thing a log-in sends, so its absence shows that the client
    // stopped before logging in.
    EXPECT_FALSE(said.contains(servers.user)) << said.toStdString();

    // A certificate of the right CA for another name: refused too.
    error = errorOf([&] {
        // Reaches the same server under a name its certificate does not carry; the CA is the right
        // one, so only the name can be the reason.
        dm->RetriveIMAPEmail(QStringLiteral("localhost"), servers.user, servers.password, QStringLiteral("INBOX"),
                             true, work, servers.imaps, false, true, true, false);
    });
    EXPECT_TRUE(error.contains(QStringLiteral("localhost:%1").arg(servers.imaps))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("certificate"))) << error.toStdString();
    EXPECT_EQ(mailboxFiles().size(), 1);

    // With the right CA the same mailbox reads over IMAPS and POP3S.
    EXPECT_EQ(dm->RetriveEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, false, work,
                               servers.pop3s, true, true, false),
              1);
    // The POP3 call before this one passed false for removal, so the message was still there for
    // IMAP to read.
    EXPECT_EQ(dm->RetriveIMAPEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password,
                                   QStringLiteral("INBOX"), true, work, servers.imaps, true, true, true, false),
              1);
    // One message read over two protocols gives two rows.
    EXPECT_EQ(logRows(), 2);
    EXPECT_TRUE(mailboxFiles().isEmpty());
}

TEST_F(Mail, AServerOfferingOnlyTls11IsRefused)
{
    const QString dir = testsupport::scratchDir();
    makeForeignCertificate(dir);
    // The CA that signed this server's certificate is trusted here, so the certificate cannot be
    // what the connection fails on.
    setWorkstation(QStringLiteral("MailCAFile"), dir + QStringLiteral("/ca.pem"));
    // The server speaks TLS 1.1 and nothing else. Current OpenSSL allows that version only at
    // security level 0, hence the cipher setting.
    TlsServer server(dir, {QStringLiteral("-tls1_1"), QStringLiteral("-cipher"), QStringLiteral("DEFAULT@SECLEVEL=0"),
                           QStringLiteral("-quiet")});
    const QString error = errorOf([&] {
        dm->RetriveIMAPEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password, QStringLiteral("INBOX"),
                             false, work, server.port, false, true, false, true);
    });
    EXPECT_TRUE(error.contains(QStringLiteral("127.0.0.1:%1").arg(server.port))) << error.toStdString();
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
