// Reports mailed by the runner against the test SMTP sink and FTP server:
// the program's own mail window, the print form's templates, links on an
// FTP site instead of attachments, linked documents, the "Outlook" HTML
// body, refusals and a report that stops itself.

#include "mailtest.h"

#include "core/fieldlookups.h"
#include "../reporting/runnertest.h"

#include "platform/os/shell.h"
#include "reporting/emailroutines.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingsettings.h"
#include "reporting/runner/reportmail.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace reporting;
using runnertest::listLayout;
using runnertest::textObject;

namespace {

// Returns the text of a PDF by running pdftotext on it: -layout keeps the text in its place on the
// page and the final "-" sends it to standard output. A program that does not start or does not
// end within 20 seconds gives an empty string, so a caller's contains() check fails instead of
// hanging.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture for mail sent by the report runner. SetUp gives it a sink to send to, a one-row data set
// and a layout that prints from it; a test then adds the rows it needs with exec(), starts from
// mailRequest() and reads the result back with received().
class ReportMail : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before the servers and the company database are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "the e-mail tests read the mailed PDF with pdftotext (poppler-utils)";
        // Comes before setOutgoingPassword() below, which enciphers the password it stores.
        core::setCipher(coretest::testCipher);
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        // AppPath ends in a slash because app() is joined directly to names such as
        // "Reports/Delivery.fr3".
        core::run().AppPath = programDir + QLatin1Char('/');
        QDir().mkpath(app() + QStringLiteral("Reports"));
        // The reporting settings are shared by the whole process and one test switches the mail
        // client type, so they are put back to their defaults both here and in TearDown.
        reportingSettings() = {};
        ClearQueueEmailTexts();
        setOutgoingPassword(servers.password);
        // The signed-in user's own address differs from the company's DEFAULTFROM, which lets a
        // test tell from the sender which of the two was used.
        exec(QStringLiteral("update USERMASTER set EMAILADDRESS='clerk@tarvane.test' where USERNAME='ADMIN'"));
        master = new db::SqlDataSet(&core::companyDatabase(), &owner);
        // The object name is what the layout's [MD_.DELIVERYNO] refers to; the two must stay the
        // same or the report finds no data.
        master->setObjectName(QStringLiteral("MD_"));
        master->setTransaction(core::companyReadTransaction());
        // rdb$database holds exactly one row, so this gives one record without a table of its own:
        // delivery 7 of order SO1001. The expected texts in the tests come from these two values.
        master->setSelectSql(QStringLiteral("select 7 as DELIVERYNO, 'SO1001' as ORDERNUMBER from rdb$database"));
        layoutFile = app() + QStringLiteral("Reports/Delivery.fr3");
        // The file's base name matters: where no template names the attachment, the tests expect
        // Delivery.pdf, whatever OutputName the request carries.
        listLayout(QStringLiteral("MD_"), QStringLiteral("Delivery [MD_.DELIVERYNO]")).saveToFile(layoutFile);
        ftpBefore = ftpFiles();
    }

    void TearDown() override
    {
        for (const QString &name : ftpFiles())
            if (!ftpBefore.contains(name))
                QFile::remove(servers.ftpDir + QLatin1Char('/') + name);
        reportingSettings() = {};
        os::setDesktopOpener({});
        MailTest::TearDown();
    }

    QString app() const { return core::run().AppPath; }

    // Runs one statement in its own transaction on the shared test attachment, apart from the
    // company read transaction that the master data set uses.
    void exec(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, params, &t); });
    }

    // The company's outgoing server is the sink, its password stored
    // enciphered as the Queue Master screen stores it.
    void setOutgoingPassword(const QString &password) const
    {
        // The old row goes first, so that calling this again within a test replaces the server
        // entry and leaves a single row.
        exec(QStringLiteral("delete from QUEUEMASTER"));
        exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                            "DEFAULTUSESSL) values ('127.0.0.1', :PORT, 'reports@tarvane.test', :USR, :PASS, 1)"),
             {{QStringLiteral("PORT"), servers.smtp},
              {QStringLiteral("USR"), servers.user},
              {QStringLiteral("PASS"), core::EncryptString(password, 0)}});
    }

    QStringList ftpFiles() const { return QDir(servers.ftpDir).entryList(QDir::Files); }

    // The request a screen makes for e-mailing its document.
    TRepInfo mailRequest(const QString &outputName, const QString &to) const
    {
        TRepInfo r;
        r.FileName = layoutFile;
        r.OutputName = outputName;
        r.DS = master;
        r.DeviceIndex = dcEmailShown;
        r.Email = true;
        r.ExportType = QStringLiteral("PDF");
        r.ExportFileName = app() + QStringLiteral("out/");
        r.EmailTo = to;
        r.PrinterName = QStringLiteral("Default");
        // The export folder is made here, before the runner writes the PDF into it.
        QDir().mkpath(app() + QStringLiteral("out"));
        return r;
    }

    // The messages at the sink, read back over IMAP with their attachments
    // saved.
    db::MemTable &received()
    {
        // What comes back is the data module's own table and not a copy. Two calls in one test
        // give the same table, so values from the first must be checked before the second.
        imapRetrieve(work + QStringLiteral("/in"), false, true);
        return *dm->tblEmailMessage;
    }

    // The Attachments field holds full paths, one to a line, and only the file names are returned.
    // Skipping empty parts makes an empty field an empty list instead of a list with one empty
    // name, which the test for mail without attachments relies on.
    QStringList attachmentNames(db::MemTable &t, int row) const
    {
        QStringList names;
        for (const QString &p : t.valueAt(row, QStringLiteral("Attachments")).toString().split(QLatin1Char('\n'),
                                                                                           Qt::SkipEmptyParts))
            names << QFileInfo(p).fileName();
        return names;
    }

    // Fails the case when the mail window comes up (it must not here) and
    // closes it.
    void noWindowExpected()
    {
        // Must be called before RunReport, since a modal window would block that call. The last
        // callback, run when no window appears, is empty because that is the outcome wanted here.
        whenModalUp([](QWidget *w) { return qobject_cast<TfrmComposeEmail *>(w) != nullptr; },
                    [](QWidget *w) {
                        // ADD_FAILURE records the failure and carries on, so reject() still runs;
                        // a fatal assertion would return first and leave the modal window open
                        // with the test stuck behind it.
                        ADD_FAILURE() << "the mail window came up";
                        static_cast<QDialog *>(w)->reject();
                    },
                    [] {});
    }

    QObject owner;
    db::SqlDataSet *master = nullptr;
    QString layoutFile;
    // The names in the FTP folder at the end of SetUp. Tests take them away from a later listing
    // to find what their own run uploaded.
    QStringList ftpBefore;
};

TEST_F(ReportMail, TheWindowShowsTheTemplatedMailAndSendsItWithThePdf)
{
    // The file name template ends in a question mark, which is not allowed in Windows file names:
    // "Delivery [DELIVERYNO]?" becomes "Delivery 7", and with the extension "Delivery 7.pdf".
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILSUBJECT, EMAILTEXTBODY, EMAILFILENAME) "
                        "values ('Delivery Document', 'Delivery [DELIVERYNO] from Demo Trading', "
                        "'Your delivery [DELIVERYNO] is on its way.', 'Delivery [DELIVERYNO]?')"));
    QString to, subject, body;
    QStringList attachments;
    // The handler is set up first because RunReport does not return while the window is open. It
    // copies the fields before it clicks Send, as the window may close on that click.
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmComposeEmail *>(w) != nullptr; }, [&](QWidget *w) {
        auto *window = static_cast<TfrmComposeEmail *>(w);
        to = window->edtTo->text();
        subject = window->edtSubject->text();
        body = window->memBody->toPlainText();
        for (int i = 0; i < window->lstAttachments->count(); ++i)
            attachments << window->lstAttachments->item(i)->text();
        QTest::mouseClick(window->btnSend, Qt::LeftButton);
    }, [] { ADD_FAILURE() << "no mail window came up"; });
    RunReport(mailRequest(QStringLiteral("Delivery Document"), QStringLiteral("accounts@harbour-marine.example")));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(to, QStringLiteral("accounts@harbour-marine.example"));
    EXPECT_EQ(subject, QStringLiteral("Delivery 7 from Demo Trading"));
    EXPECT_EQ(body, QStringLiteral("Your delivery 7 is on its way."));
    EXPECT_EQ(attachments, QStringList{QStringLiteral("Delivery 7.pdf")});

    db::MemTable &t = received();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.valueAt(0, QStringLiteral("EmailSubject")).toString(), QStringLiteral("Delivery 7 from Demo Trading"));
    EXPECT_EQ(t.valueAt(0, QStringLiteral("EmailFromAddress")).toString(), QStringLiteral("reports@tarvane.test"));
    ASSERT_EQ(attachmentNames(t, 0), QStringList{QStringLiteral("Delivery 7.pdf")});
    // The first line of the field is the path of the saved attachment, so the text is read from
    // the PDF that travelled and not from the exported one.
    const QString saved = t.valueAt(0, QStringLiteral("Attachments")).toString().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(pdfText(saved).contains(QStringLiteral("Delivery 7")));
}

TEST_F(ReportMail, AnEmailLinkUploadsTheFileAndMailsOnlyTheLink)
{
    // The 'All Emails' row points at the test FTP server, with the port written into FTPHOST. The
    // second row, for the very address mailed, names a host that can never resolve, so using it
    // would make the upload fail.
    exec(QStringLiteral("insert into EMAILLINK (EMAILADDRESS, FTPHOST, FTPUSER, FTPPASS, HTTPLINK) "
                        "values ('All Emails', :HOST, :USR, :PASS, 'https://files.example/dl/')"),
         {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1:%1").arg(servers.ftp)},
          {QStringLiteral("USR"), servers.user},
          {QStringLiteral("PASS"), core::EncryptString(servers.password, 0)}});
    // The row of the address itself is not the one used.
    exec(QStringLiteral("insert into EMAILLINK (EMAILADDRESS, FTPHOST) values ('accounts@harbour-marine.example', "
                        "'nowhere.invalid')"));
    noWindowExpected();
    TRepInfo r = mailRequest(QStringLiteral("Delivery Document"), QStringLiteral("accounts@harbour-marine.example"));
    r.HidePrintDialog = true;
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    QStringList uploaded = ftpFiles();
    for (const QString &n : ftpBefore)
        uploaded.removeAll(n);
    ASSERT_EQ(uploaded.size(), 1) << uploaded.join(QLatin1Char(',')).toStdString();
    const QString name = uploaded.first();
    // The uploaded file gets a generated name in place of the report's. Delivery.pdf also has
    // eight letters before the dot, but its lower case does not match the pattern.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Y]{8}\\.pdf$")).match(name).hasMatch()) << name.toStdString();
    // The file written for the upload is the one on the site.
    QFile local(EmailLinkFolder() + name), remote(servers.ftpDir + QLatin1Char('/') + name);
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    // Compares the whole contents, so an upload cut short or changed on the way, by a text-mode
    // transfer for instance, fails here.
    EXPECT_EQ(local.readAll(), remote.readAll());
    EXPECT_TRUE(pdfText(remote.fileName()).contains(QStringLiteral("Delivery 7")));

    db::MemTable &t = received();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_TRUE(attachmentNames(t, 0).isEmpty());
    EXPECT_TRUE(t.valueAt(0, QStringLiteral("EmailBody")).toString().contains(QStringLiteral("https://files.example/dl/") + name));
}

TEST_F(ReportMail, CancelInTheWindowSendsNothing)
{
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmComposeEmail *>(w) != nullptr; }, [](QWidget *w) {
        QTest::mouseClick(static_cast<TfrmComposeEmail *>(w)->btnCancel, Qt::LeftButton);
    }, [] { ADD_FAILURE() << "no mail window came up"; });
    // The last argument asks for the window; the result is false because nothing was sent.
    EXPECT_FALSE(SendEmailThroughClient(QStringLiteral("Order 1042"), QStringLiteral("Ready"), QString(), QString(),
                                        {QStringLiteral("rhona@example.test")}, {}, false, true));
    // Through the runner too: the report is exported, the mail not sent.
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmComposeEmail *>(w) != nullptr; }, [](QWidget *w) {
        QTest::mouseClick(static_cast<TfrmComposeEmail *>(w)->btnCancel, Qt::LeftButton);
    }, [] { ADD_FAILURE() << "no mail window came up"; });
    // The empty recipient does not keep the window from coming up, since an address can still be
    // typed there.
    RunReport(mailRequest(QStringLiteral("Delivery Document"), QString()));
    // The export comes before the mail, so cancelling leaves the PDF in the out folder.
    EXPECT_TRUE(QFileInfo::exists(app() + QStringLiteral("out/Delivery.pdf")));
    EXPECT_TRUE(mailboxFiles().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ReportMail, ARefusedSendSaysWhyAndReportsNothingAsSent)
{
    setOutgoingPassword(QStringLiteral("not-the-password"));
    // Straight away (no window asked for): refused, said, false.
    EXPECT_FALSE(SendEmailThroughClient(QStringLiteral("Order 1042"), QStringLiteral("Ready"), QString(), QString(),
                                        {QStringLiteral("rhona@example.test")}, {}, false, false));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(kMailNotSent)) << messageTexts().first().toStdString();
    // The text must run more than three characters past the fixed opening, so the opening alone,
    // without a reason, does not pass.
    EXPECT_GT(messageTexts().first().size(), kMailNotSent.size() + 3);

    // In the window: Send says why and the window stays; Cancel ends it.
    ui::clearShownMessages();
    bool stayed = false;
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmComposeEmail *>(w) != nullptr; }, [&](QWidget *w) {
        auto *window = static_cast<TfrmComposeEmail *>(w);
        QTest::mouseClick(window->btnSend, Qt::LeftButton);
        // mouseClick returns once the click has been handled, so this reads the window's state
        // after the refused send and before Cancel closes it.
        stayed = window->isVisible();
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    }, [] { ADD_FAILURE() << "no mail window came up"; });
    EXPECT_FALSE(SendEmailThroughClient(QStringLiteral("Order 1042"), QStringLiteral("Ready"), QString(), QString(),
                                        {QStringLiteral("rhona@example.test")}, {}, false, true));
    EXPECT_TRUE(stayed);
    // The list was cleared before this part, so the one message is from Send; Cancel adds none.
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(kMailNotSent));
    EXPECT_TRUE(mailboxFiles().isEmpty());

    // Without a recipient an unattended send is refused and logged.
    setOutgoingPassword(servers.password);
    ui::clearShownMessages();
    // The right password is back in place, which leaves the missing recipient as the only reason
    // to refuse. The mode is a process-wide setting and is switched off again straight after the
    // call.
    core::run().QueueServiceMode = true;
    EXPECT_FALSE(SendEmailThroughClient(QStringLiteral("Order 1042"), QStringLiteral("Ready"), QString(), QString(),
                                        {}, {}, false, false));
    core::run().QueueServiceMode = false;
    // In this mode the reason goes to the data module's warning list.
    EXPECT_TRUE(dm->WarningList.join(QLatin1Char('|')).contains(kUnattendedNoRecipient));
    EXPECT_TRUE(mailboxFiles().isEmpty());
}

TEST_F(ReportMail, TheOrdersLinkedDocumentTravelsWithItsMail)
{
    const QString terms = file(QStringLiteral("Terms.txt"), "Terms of sale\n");
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHORDER) "
                        "values ('Terms', 'Sales', 'SO1001', :F, 1)"),
         {{QStringLiteral("F"), terms}});
    // Not with orders, another order, another kind: none of them travels.
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHORDER, "
                        "PRINTWITHQUOTE) values ('Quote only', 'Sales', 'SO1001', :F, 0, 1)"),
         {{QStringLiteral("F"), file(QStringLiteral("Quote.txt"), "q")}});
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHORDER) "
                        "values ('Other', 'Sales', 'SO1002', :F, 1)"),
         {{QStringLiteral("F"), file(QStringLiteral("Other.txt"), "o")}});
    noWindowExpected();
    TRepInfo r = mailRequest(QStringLiteral("Company;Sales Order"), QStringLiteral("buyer@harbour-marine.example"));
    // Matched with LINKEDTO of the documents. For a sales order PRINTWITHORDER decides whether a
    // linked document goes along; for the quote in the next test it is PRINTWITHQUOTE.
    r.PrintWithKeyValue = QStringLiteral("SO1001");
    r.HidePrintDialog = true;
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    db::MemTable &t = received();
    ASSERT_EQ(t.recordCount(), 1);
    // The report comes first and the linked document after it. The extra parentheses keep the
    // macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(attachmentNames(t, 0), (QStringList{QStringLiteral("Delivery.pdf"), QStringLiteral("Terms.txt")}));
    // Without a template the subject is the file's name; the sender is the
    // company's, the on-behalf rule being off.
    EXPECT_EQ(t.valueAt(0, QStringLiteral("EmailSubject")).toString(), QStringLiteral("Delivery.pdf"));
    EXPECT_EQ(t.valueAt(0, QStringLiteral("EmailFromAddress")).toString(), QStringLiteral("reports@tarvane.test"));

    // With the rule on, the signed-in user sends it.
    exec(QStringLiteral("update GENERALRULES set EMAILONBEHALFOFUSER=1"));
    noWindowExpected();
    RunReport(r);
    db::MemTable &again = received();
    // Two mails have been sent by now, yet one record is expected: the message read earlier is not
    // listed again.
    ASSERT_EQ(again.recordCount(), 1);
    // This is the address SetUp gave to ADMIN, the current user.
    EXPECT_EQ(again.valueAt(0, QStringLiteral("EmailFromAddress")).toString(), QStringLiteral("clerk@tarvane.test"));
}

TEST_F(ReportMail, OutlookPutsAWebLinkDocumentIntoAnHtmlBody)
{
    reportingSettings().EmailClientType = QStringLiteral("Outlook");
    // The link is stored with a blank at each end, while the href expected below has none, so it
    // must be trimmed. DOCUMENTNAME becomes the text of the link.
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHQUOTE) "
                        "values ('Brochure', 'Sales', 'SQ7', ' https://harbour.example/brochure.pdf ', 1)"));
    // Only the body is templated, so the attachment keeps the name Delivery.pdf. [ORDERNUMBER] is
    // filled from the master row, giving SO1001, and not from the key value SQ7.
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILTEXTBODY) values ('Sales Quote', "
                        "'Our quote [ORDERNUMBER]')"));
    noWindowExpected();
    TRepInfo r = mailRequest(QStringLiteral("Sales Quote"), QStringLiteral("a@harbour.example;b@harbour.example"));
    r.PrintWithKeyValue = QStringLiteral("SQ7");
    // The closing semicolon leaves an empty entry after the split, which must not count as a
    // recipient or stop the mail.
    r.CCEmailTo = QStringLiteral("cc@harbour.example;");
    r.HidePrintDialog = true;
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QStringList raw = mailboxContents();
    ASSERT_EQ(raw.size(), 1);
    db::MemTable &t = received();
    ASSERT_EQ(t.recordCount(), 1);
    const QString html = t.valueAt(0, QStringLiteral("EmailBodyHTML")).toString();
    EXPECT_TRUE(html.contains(QStringLiteral("<br><a href=\"https://harbour.example/brochure.pdf\">Brochure</a><br>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Our quote SO1001"))) << html.toStdString();
    // The web link is no attachment; the report is.
    EXPECT_EQ(attachmentNames(t, 0), QStringList{QStringLiteral("Delivery.pdf")});
    // The second address of the semicolon list and the copy address are looked for in the raw
    // message, to show that the list is not cut off after its first entry.
    EXPECT_TRUE(raw.first().contains(QStringLiteral("b@harbour.example")));
    EXPECT_TRUE(raw.first().contains(QStringLiteral("cc@harbour.example")));
}

TEST_F(ReportMail, AReportThatStopsItselfIsExportedButNotMailedUploadedOrArchived)
{
    // With a working link row and archiving requested, an upload and an archive copy would follow
    // if the report ran to its end; without them the empty folders below would prove nothing.
    exec(QStringLiteral("insert into EMAILLINK (EMAILADDRESS, FTPHOST, FTPUSER, FTPPASS, HTTPLINK) "
                        "values ('All Emails', :HOST, :USR, :PASS, 'https://files.example/dl/')"),
         {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1:%1").arg(servers.ftp)},
          {QStringLiteral("USR"), servers.user},
          {QStringLiteral("PASS"), core::EncryptString(servers.password, 0)}});
    report::Layout stop = listLayout(QStringLiteral("MD_"), QStringLiteral("Delivery [MD_.DELIVERYNO]"));
    // The script runs before the first data band prints and stops the report from inside. Saving
    // over layoutFile is enough, as mailRequest() passes that path.
    stop.pages[0].dataBands[0].band.beforePrint << QStringLiteral("Terminate()");
    stop.saveToFile(layoutFile);
    noWindowExpected();
    TRepInfo r = mailRequest(QStringLiteral("Delivery Document"), QStringLiteral("accounts@harbour-marine.example"));
    r.Archive = true;
    r.ArchiveFolder = QStringLiteral("DEL");
    r.ArchiveRef = QStringLiteral("D");
    RunReport(r);
    const QStringList written = QDir(EmailLinkFolder()).entryList(QDir::Files);
    // The file for the link is still written locally; only the steps after the export are left
    // out.
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written.first().endsWith(QStringLiteral(".pdf")));
    QStringList uploaded = ftpFiles();
    for (const QString &n : ftpBefore)
        uploaded.removeAll(n);
    EXPECT_TRUE(uploaded.isEmpty());
    EXPECT_TRUE(mailboxFiles().isEmpty());
    // Passes when the archive folder was never made and also when it exists but is empty; only a
    // file in it fails the test.
    EXPECT_FALSE(QDir(app() + QStringLiteral("ArchiveFiles/DEL")).exists()
                 && !QDir(app() + QStringLiteral("ArchiveFiles/DEL")).isEmpty());
}

} // namespace
