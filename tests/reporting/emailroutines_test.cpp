// The e-mail routines of the outputs and the runner's mail steps that need
// no mail server: HTML merging, address lists and prefixes, templates,
// linked documents and their question after a preview, links and their
// names, the queue's texts and the link folder that cannot be made.

#include "runnertest.h"

#include "platform/os/shell.h"
#include "reporting/emailroutines.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingsettings.h"
#include "reporting/runner/reportmail.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace reporting;
using namespace runnertest;

namespace emailroutinestest {

// The settings behind reportingSettings() outlive a test, so they are put back to their defaults
// both before and after. The base fixture is set up first and taken down last.
class EmailRoutinesTest : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        reportingSettings() = {};
    }
    void TearDown() override
    {
        reportingSettings() = {};
        // The opener installed by the linked documents test holds a reference to a local list, so
        // it must be replaced before a later test can cause a call to it.
        os::setDesktopOpener({});
        // The queue test switches this off itself. Doing it here as well covers a test that is
        // left before it gets that far.
        core::run().QueueServiceMode = false;
        RunnerTest::TearDown();
    }
};

// InsertTextIntoHtmlBody delivers its result through the last argument. Starting from an empty
// string lets a case be written as one comparison.
QString merged(const QString &text, const QString &html, bool atEnd)
{
    QString result;
    InsertTextIntoHtmlBody(text, html, atEnd, result);
    return result;
}

} // namespace emailroutinestest

using emailroutinestest::EmailRoutinesTest;
using emailroutinestest::merged;

TEST_F(EmailRoutinesTest, TextGoesIntoAnHtmlBodyAsABlockOfItsOwn)
{
    // Where the end of the head is found, in whatever case the tag is written, the block goes
    // straight behind it. Without a head, atEnd decides between a block after the whole text and
    // no change at all. Each line feed becomes a <BR/> on a line of its own, and an empty text
    // still gives a block with nothing in it.
    const struct {
        const char *text, *html;
        bool atEnd;
        const char *expected;
    } cases[] = {
        {"one\ntwo", "<html><head>\n</head>\n<body>x</body></html>", false,
         "<html><head>\n</head>\n<BODY>\n<PR>\none\n<BR/>\ntwo\n</PR>\n<BR/>\n</BODY>\n<body>x</body></html>"},
        {"", "<HEAD>\n</HEAD>", false, "<HEAD>\n</HEAD>\n<BODY>\n<PR>\n</PR>\n<BR/>\n</BODY>"},
        // The head end shares its line with the body: the block comes
        // between them.
        {"hi", "<html><head></Head><body>old</body></html>", false,
         "<html><head></Head>\n<BODY>\n<PR>\nhi\n</PR>\n<BR/>\n</BODY>\n<body>old</body></html>"},
        {"hi", "<p>no head</p>", true, "<p>no head</p>\n<BODY>\n<PR>\nhi\n</PR>\n<BR/>\n</BODY>"},
        {"hi", "<p>no head</p>", false, "<p>no head</p>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(merged(QString::fromLatin1(c.text), QString::fromLatin1(c.html), c.atEnd), QString::fromLatin1(c.expected))
            << c.html;
}

TEST_F(EmailRoutinesTest, AddressListsAndPrefixes)
{
    // Semicolons separate the addresses, and an item that is empty or just blanks is dropped. So
    // "a; ;b" gives two addresses, a trailing semicolon adds none, and ";;" gives an empty list.
    const struct {
        const char *list;
        QStringList items;
    } cases[] = {
        {"a@x.example;b@x.example", {QStringLiteral("a@x.example"), QStringLiteral("b@x.example")}},
        {"a@x.example;", {QStringLiteral("a@x.example")}},
        {"a@x.example", {QStringLiteral("a@x.example")}},
        {";;", {}},
        {"a@x.example; ;b@x.example", {QStringLiteral("a@x.example"), QStringLiteral("b@x.example")}},
        {"  ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddressItems(QString::fromLatin1(c.list)), c.items) << c.list;

    QStringList lines{QStringLiteral("a@x.example"), QStringLiteral("CC:c@x.example"), QStringLiteral("BCC:b@x.example")};
    // The call changes the list it is given, so the run without a prefix works on a copy and
    // leaves lines as the input for the run with one.
    QStringList unchanged = lines;
    AddMapiAddressPrefix(unchanged);
    EXPECT_EQ(unchanged, lines);
    reportingSettings().EmailPrefix = QStringLiteral("smtp:");
    AddMapiAddressPrefix(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("smtp:a@x.example"), QStringLiteral("CC:smtp:c@x.example"),
                                  QStringLiteral("BCC:smtp:b@x.example")}));
    // The prefix is the client's, not part of the address delivered to.
    EXPECT_EQ(PlainAddress(QStringLiteral("smtp:a@x.example")), QStringLiteral("a@x.example"));
    // The placeholder has to be recognised with the prefix in front of it too, because that is how
    // it stands in the compose window.
    EXPECT_FALSE(IsRealRecipient(QStringLiteral("smtp:Recipient-Not-Assigned")));
}

TEST_F(EmailRoutinesTest, AMailWithoutRecipientsOpensWithThePlaceholder)
{
    QString to;
    // Set up before the send, because the send does not return until its window is closed. A
    // failing ASSERT leaves just the lambda, so with another kind of dialog the text stays empty
    // and the comparison further down fails as well.
    whenModal([&](QDialog *d) {
        auto *window = qobject_cast<TfrmComposeEmail *>(d);
        ASSERT_NE(window, nullptr);
        to = window->edtTo->text();
        // Cancelling ends the modal window and is what makes the send below return false.
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    });
    // Asked to send without showing: with nobody to send to it shows anyway.
    EXPECT_FALSE(SendEmailThroughClient(QStringLiteral("S"), QStringLiteral("B"), QString(), QString(), {}, {}, false,
                                        false));
    EXPECT_EQ(to, QStringLiteral("smtp:Recipient-Not-Assigned"));
    // SetUp cleared the settings, so this value was put there by the send itself.
    EXPECT_EQ(reportingSettings().EmailPrefix, QStringLiteral("smtp:"));
    // Another client setting sends nothing and shows nothing.
    reportingSettings().EmailClientType = QStringLiteral("Lotus");
    // A real address is given this time, so the false cannot come from a missing recipient.
    EXPECT_FALSE(SendEmailThroughClient(QStringLiteral("S"), QStringLiteral("B"), QString(), QString(),
                                        {QStringLiteral("a@x.example")}, {}, false, true));
}

TEST_F(EmailRoutinesTest, TemplatesOfAPrintForm)
{
    // The bracketed field is filled from the current order. In the file name the folder part stays
    // as it is, colon included, while the part behind the last slash loses the quotes and the
    // characters ?:*<>|. The result is "/srv/out:x/Inv SO1001 a".
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILSUBJECT, EMAILTEXTBODY, EMAILFILENAME) "
                        "values ('INVOICE', 'Invoice [ORDERNUMBER]', '   ', '/srv/out:x/Inv [ORDERNUMBER] \"a\"?:*<>|')"));
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILSUBJECT) values ('Email Action', 'Ticket')"));
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILSUBJECT) values ('Price List', 'Prices')"));
    addOrders(1);
    QObject form;
    db::SqlDataSet *master = orders(&form);
    master->open();
    // A starting value of "kept" tells a template that was not applied from one that came out
    // empty.
    QString subject = QStringLiteral("kept"), body = QStringLiteral("kept"), name = QStringLiteral("kept");
    // Found in upper case; a blank body keeps the caller's value.
    GetEmailSubjectTemplate(QStringLiteral("Invoice"), master, subject);
    GetEmailBodyTemplate(QStringLiteral("Invoice"), master, body);
    GetEmailFileNameTemplate(QStringLiteral("invoice"), master, name);
    EXPECT_EQ(subject, QStringLiteral("Invoice SO1001"));
    EXPECT_EQ(body, QStringLiteral("kept"));
    EXPECT_EQ(name, QStringLiteral("/srv/out:x/Inv SO1001 a"));
    // A part of the call centre's e-mail action is a print form; another
    // name is none, whatever its row says.
    QString ticket, prices = QStringLiteral("kept");
    // No data set is passed, which is enough for a subject without a bracketed field. The target
    // starts empty here, so "Ticket" must come from the row.
    GetEmailSubjectTemplate(QStringLiteral("Email Action"), nullptr, ticket);
    GetEmailSubjectTemplate(QStringLiteral("Price List"), nullptr, prices);
    EXPECT_EQ(ticket, QStringLiteral("Ticket"));
    EXPECT_EQ(prices, QStringLiteral("kept"));
}

TEST_F(EmailRoutinesTest, ADatabaseWithoutTheLinkTableHasNoLinks)
{
    // A missing table and a missing row are told apart by the host: here it keeps the caller's
    // value, while a table without a matching row clears it, as the next test shows.
    exec(QStringLiteral("drop table EMAILLINK"));
    QString host = QStringLiteral("untouched"), user, pass, link;
    EXPECT_FALSE(GetEmailLinkSettings(QStringLiteral("a@x.example"), host, user, pass, link));
    EXPECT_EQ(host, QStringLiteral("untouched"));
}

TEST_F(EmailRoutinesTest, LinksAndTheirNames)
{
    QString host = QStringLiteral("h"), user, pass, link;
    EXPECT_FALSE(GetEmailLinkSettings(QStringLiteral("a@x.example"), host, user, pass, link));
    EXPECT_TRUE(host.isEmpty());
    exec(QStringLiteral("insert into EMAILLINK (EMAILADDRESS, FTPHOST, HTTPLINK) values ('a@x.example', 'own', 'o/')"));
    EXPECT_TRUE(GetEmailLinkSettings(QStringLiteral("a@x.example"), host, user, pass, link));
    EXPECT_EQ(host, QStringLiteral("own"));
    EXPECT_FALSE(GetEmailLinkSettings(QStringLiteral("b@x.example"), host, user, pass, link));
    exec(QStringLiteral("insert into EMAILLINK (EMAILADDRESS, FTPHOST, FTPUSER, FTPPASS, HTTPLINK) "
                        "values ('All Emails', 'all', 'u', 'p', 'https://l/')"));
    EXPECT_TRUE(GetEmailLinkSettings(QStringLiteral("a@x.example"), host, user, pass, link));
    EXPECT_EQ((QStringList{host, user, pass, link}),
              (QStringList{QStringLiteral("all"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("https://l/")}));

    QTemporaryDir dir;
    // Eight characters out of the digits and the letters A to Y, then the extension that was asked
    // for. The letter Z is not allowed.
    const QRegularExpression form(QStringLiteral("^[0-9A-Y]{8}\\.pdf$"));
    // A set drops duplicates, so a size of 300 after 300 calls means that no name came twice. The
    // test puts no file into the folder, so the names have to differ by themselves.
    QSet<QString> names;
    for (int i = 0; i < 300; ++i) {
        QString name;
        MakeUniqueUploadFileName(dir.path(), QStringLiteral("pdf"), name);
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        names << name;
    }
    EXPECT_EQ(names.size(), 300);
}

TEST_F(EmailRoutinesTest, LinkedDocumentsOfAKindAndTheQuestionAfterAPreview)
{
    // The first two rows share the key Q100 and the quote flag and differ in DOCUMENTTYPE. Asking
    // for "Sales Quote" must therefore leave out the Job row. A found document is returned as
    // name=file, with {AppPath} replaced.
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHQUOTE, "
                        "PRINTWITHORDER) values ('Spec', 'Sales', 'Q100', '{AppPath}spec.pdf', 1, 0)"));
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHQUOTE) "
                        "values ('Job spec', 'Job', 'Q100', 'job.pdf', 1)"));
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHSTATEMENT) "
                        "values ('Terms', 'Customer', 'C9', 'terms.pdf', 1)"));
    QString text;
    GetLinkedDocumentAttachments(QStringLiteral("Sales Quote"), QStringLiteral("Q100"), text);
    EXPECT_EQ(text, QStringLiteral("Spec=") + app() + QStringLiteral("spec.pdf"));
    // "Sales" alone names no kind of output with linked documents. The text still holds the result
    // of the call before, so this also checks that it is emptied.
    GetLinkedDocumentAttachments(QStringLiteral("Sales"), QStringLiteral("Q100"), text);
    EXPECT_EQ(text, QString());
    GetLinkedDocumentAttachments(QStringLiteral("Statement"), QStringLiteral("C9"), text);
    EXPECT_EQ(text, QStringLiteral("Terms=terms.pdf"));

    // After the preview of an order: the question, then each file opened.
    const QString sheet = app() + QStringLiteral("sheet.txt");
    // The temporary QFile creates an empty file and closes it again at the end of the statement.
    QFile(sheet).open(QIODevice::WriteOnly);
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, PRINTWITHORDER) "
                        "values ('Sheet', 'Sales', 'SO1001', :F, 1)"),
         {{QStringLiteral("F"), sheet}});
    QList<QUrl> opened;
    // Records the address instead of starting a program, and returns true to report that it was
    // opened.
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Every question is answered with Yes, so whether a file is opened depends on the question
    // being asked at all.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    addOrders(1);
    QObject form;
    TRepInfo r;
    r.FileName = saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]")), QStringLiteral("O.fr3"));
    r.DS = orders(&form);
    r.DeviceIndex = dcScreen;
    r.PrinterName = QStringLiteral("Default");
    r.OutputName = QStringLiteral("Sales Order");
    // This key is matched with LINKEDTO of the 'Sheet' row, and the output name "Sales Order"
    // selects the documents flagged to print with an order.
    r.PrintWithKeyValue = QStringLiteral("SO1001");
    RunReport(r);
    EXPECT_EQ(viewer.previews, 1);
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("Do you wish to open linked documents that are set to print with order?")});
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(sheet)});

    // A batch asks nothing and opens nothing; nor does an e-mail run.
    ui::clearShownMessages();
    // Both records are emptied, so the checks at the end see just the two runs that follow. The
    // answer is still Yes, so a question asked there would also open the file.
    opened.clear();
    r.IsBatch = true;
    RunReport(r);
    // Batch is switched off again so that the e-mail setting alone has to keep the question away.
    r.IsBatch = false;
    r.Email = true;
    r.EmailTo = kExportOnly;
    r.ExportFileName = app() + QStringLiteral("o.pdf");
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(EmailRoutinesTest, TheQueueTakesItsTextsFromTheTemplates)
{
    // The row gives no body, so the body text set on the module further down has to survive the
    // run.
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILSUBJECT, EMAILFILENAME) "
                        "values ('Sales Order', 'Order [ORDERNUMBER]', 'Order [ORDERNUMBER] of [CUSTOMER]')"));
    addOrders(1);
    QObject form;
    QTemporaryDir dir;
    TRepInfo r;
    r.FileName = saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]")), QStringLiteral("Q.fr3"));
    r.DS = orders(&form);
    r.OutputName = QStringLiteral("Sales Order");
    r.Email = true;
    r.EmailTo = kExportOnly;
    // For an export without sending, this field carries the target path. The folder is taken from
    // it, but the name x.pdf gives way to the one from the template.
    r.CCEmailTo = dir.path() + QStringLiteral("/x.pdf");
    core::dmModule()->QueueEmailBody = QStringLiteral("kept body");
    // In this mode the run leaves its subject, body and file name in the fields of dmModule, where
    // they are read below.
    core::run().QueueServiceMode = true;
    RunReport(r);
    core::run().QueueServiceMode = false;
    EXPECT_EQ(core::dmModule()->QueueEmailSubject, QStringLiteral("Order SO1001"));
    EXPECT_EQ(core::dmModule()->QueueEmailBody, QStringLiteral("kept body"));
    // The template gives "Order SO1001 of C9", and its blanks are turned into underscores.
    EXPECT_EQ(core::dmModule()->QueueEmailFileName, QStringLiteral("Order_SO1001_of_C9"));
    // Comparing the whole folder listing also shows that no x.pdf was written beside the named
    // file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Order_SO1001_of_C9.pdf")});
}

TEST_F(EmailRoutinesTest, ALinkFolderThatCannotBeMadeFallsBackToAttachments)
{
    // The row for all addresses makes the run choose links over attachments, so the link folder is
    // needed.
    exec(QStringLiteral("insert into EMAILLINK (EMAILADDRESS, FTPHOST, HTTPLINK) values ('All Emails', "
                        "'nowhere.invalid', 'https://l/')"));
    // A file where the folder should be.
    QFile(app() + QStringLiteral("EmailFTP")).open(QIODevice::WriteOnly);
    addOrders(1);
    QObject form;
    TRepInfo r;
    r.FileName = saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]")), QStringLiteral("L.fr3"));
    r.DS = orders(&form);
    r.Email = true;
    // A real address, unlike kExportOnly in the tests above, so the run goes on to the sending
    // steps.
    r.EmailTo = QStringLiteral("a@x.example");
    r.ExportFileName = app() + QStringLiteral("L.pdf");
    r.HidePrintDialog = true;
    RunReport(r);
    // The file is exported where it would be attached; no outgoing server
    // is set up, so that is said too, and nothing reported sent.
    EXPECT_TRUE(QFileInfo::exists(app() + QStringLiteral("L.pdf")));
    // Comparing the lists fixes the order too: first the folder that could not be made, then the
    // mail that was not sent, and no third message.
    EXPECT_EQ(messageTexts(), (QStringList{kEmailFtpFolderFailed, kMailNotSent + kNoOutgoingServer}));
}
