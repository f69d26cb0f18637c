// Mails started from the "Operations Centre": the seven commands' addresses,
// subjects and recipients in the program's own mail window or as a
// "mailto:" address, the pictures of a reply, the recipients of a reply to
// all, the signature, the check made when the centre is shown, and a reply
// sent from the window and read back from the mailbox.
#include "crmtest.h"

#include "centrestub.h"

#include "../mail/mailtest.h"

#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "crm/centre/activitycompose.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/activityemail.h"
#include "crm/centre/activitypreview.h"
#include "crm/centre/frmactivitycentre.h"
#include "crm/crmsettings.h"
#include "platform/db/dataset.h"
#include "platform/net/mail.h"
#include "platform/os/shell.h"
#include "platform/ui/dbgrid.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingsettings.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QUuid>

namespace {

using reporting::TfrmComposeEmail;

// The centre as the commands see it: the selection bar and the current
// row of the list.
class ComposeCentre : public crmtest::CentreStub {
public:
    ComposeCentre()
    {
        name = QStringLiteral("Harbour Marine");
        row = {{QStringLiteral("ACTIVITYTYPE"), QStringLiteral("Invoice")},
               {QStringLiteral("ACTIVITYID"), QStringLiteral("1001")},
               {QStringLiteral("INTERNALEMAILADDRESS"), QStringLiteral("office@demo.example")}};
    }
};

// What the mail window was opened with.
struct OpenedMail {
    QString to, cc, bcc, subject, body;
    QStringList files;
    bool htmlShown = false;
};

class ActivityComposeTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        m_settings = reporting::reportingSettings();
        reporting::reportingSettings().EmailClientType = QStringLiteral("Outlook");
        reporting::reportingSettings().IncludeOutlookSignature = false;
        m_scriptMode = core::run().ScriptMode;
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS, CUSTOMEREMAIL) "
                            "values ('Harbour Marine', 'Trade', 'Active', 'accounts@harbour-marine.example')"));
        if (count(QStringLiteral("select count(*) from OPCENTRERULES")) == 0)
            exec(QStringLiteral("insert into OPCENTRERULES default values"));
        refreshReads();
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        folder = testsupport::scratchDir();
        logo = folder + QStringLiteral("/logo.png");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(logo, "PNG"));
        offer = folder + QStringLiteral("/offer.pdf");
        QFile pdf(offer);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n%%EOF\n");
        pdf.close();
        email.EmailId = QStringLiteral("M-1");
        email.From = QStringLiteral("ann@harbour-marine.example");
        email.To = QStringLiteral("office@demo.example");
        email.Cc = QStringLiteral("b@x.example");
        email.Subject = QStringLiteral("Offer");
        email.Attachments = {logo, offer};
        sources.Email = &email;
        sources.ViewHtml = QStringLiteral("<html><body><p>Our offer</p><img src=\"") + logo
                           + QStringLiteral("\"></body></html>");
        centre.resize(400, 300);
    }

    void TearDown() override
    {
        for (TfrmComposeEmail *w : mailWindows())
            delete w;
        QFile::remove(crm::UserSignatureFile());
        reporting::reportingSettings() = m_settings;
        core::run().ScriptMode = m_scriptMode;
        os::setDesktopOpener({});
        CrmTest::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static QList<TfrmComposeEmail *> mailWindows()
    {
        QList<TfrmComposeEmail *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<TfrmComposeEmail *>(w); m && m->isVisible())
                found << m;
        return found;
    }

    // The one mail window the command opened, read and closed; false when
    // none or several came up.
    static bool takeMailWindow(OpenedMail &Mail)
    {
        settle();
        const QList<TfrmComposeEmail *> windows = mailWindows();
        if (windows.size() != 1)
            return false;
        TfrmComposeEmail *w = windows.first();
        EXPECT_FALSE(w->isModal());
        Mail.to = w->edtTo->text();
        Mail.cc = w->edtCC->text();
        Mail.bcc = w->edtBCC->text();
        Mail.subject = w->edtSubject->text();
        Mail.body = w->mail().Body;
        Mail.htmlShown = w->memHtmlBody->isVisible() && !w->memBody->isVisible();
        for (int i = 0; i < w->lstAttachments->count(); ++i)
            Mail.files << w->lstAttachments->item(i)->text();
        QPointer<TfrmComposeEmail> gone(w);
        w->close();
        settle();
        // Closed, the window is gone.
        EXPECT_TRUE(gone.isNull());
        return true;
    }

    void compose(int Tag, const crm::TComposeSources &With)
    {
        opened.clear();
        crm::ComposeActivityEmail(Tag, centre, With);
    }

    void setReplySignature(bool On)
    {
        exec(QStringLiteral("update OPCENTRERULES set INCLUDESIGNATUREONREPLY = :S"), {{QStringLiteral("S"), On ? 1 : 0}});
        refreshReads();
    }

    static void writeSignature(const QString &Html)
    {
        QFile f(crm::UserSignatureFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Html.toUtf8());
    }

    reporting::ReportingSettings m_settings;
    bool m_scriptMode = false;
    QStringList opened;
    QString folder, logo, offer;
    crm::TCurrentEmail email;
    crm::TComposeSources sources;
    ComposeCentre centre;
};

// Each command's address, subject, recipients and files, in the mail window
// ("Outlook") and as the shell's "mailto:" (any other client), where a reply
// to all and a forward compose nothing.
TEST_F(ActivityComposeTest, TheSevenCommandsByTag)
{
    struct Case {
        int tag;
        const char *contact;
        const char *mailto; // nullptr: nothing opened without the window
        const char *to;
        const char *cc;
        const char *subject;
        QStringList files;
    };
    const QStringList picture{QStringLiteral("logo.png")};
    const Case cases[] = {
        {crm::tagNewEmail, "", "mailto:accounts@harbour-marine.example", "accounts@harbour-marine.example", "", "", {}},
        {crm::tagReply, "", "mailto:ann@harbour-marine.example", "ann@harbour-marine.example", "", "RE: Offer", picture},
        {crm::tagReplyAll, "", nullptr, "ann@harbour-marine.example", "b@x.example", "RE: Offer", picture},
        {crm::tagForward, "", nullptr, "", "", "FW: Offer", {QStringLiteral("logo.png"), QStringLiteral("offer.pdf")}},
        {crm::tagCreateInternalEmail, "", "mailto:office@demo.example", "office@demo.example", "", "Invoice [1001]", {}},
        {crm::tagCreateExternalEmail, "", "mailto:accounts@harbour-marine.example", "accounts@harbour-marine.example",
         "", "Invoice [1001]", {}},
        {crm::tagEmailContact, "jo@harbour-marine.example", "mailto:jo@harbour-marine.example",
         "jo@harbour-marine.example", "", "", {}},
        // A contact without an address: the company's.
        {crm::tagEmailContact, "", "mailto:accounts@harbour-marine.example", "accounts@harbour-marine.example", "",
         "", {}},
    };
    for (const Case &c : cases) {
        crm::TComposeSources with = sources;
        with.ContactEmail = QLatin1String(c.contact);

        reporting::reportingSettings().EmailClientType = QStringLiteral("Outlook");
        compose(c.tag, with);
        OpenedMail mail;
        ASSERT_TRUE(takeMailWindow(mail)) << "tag " << c.tag;
        EXPECT_TRUE(opened.isEmpty()) << "tag " << c.tag;
        EXPECT_EQ(mail.to, QLatin1String(c.to)) << "tag " << c.tag;
        EXPECT_EQ(mail.cc, QLatin1String(c.cc)) << "tag " << c.tag;
        EXPECT_EQ(mail.bcc, QString()) << "tag " << c.tag;
        EXPECT_EQ(mail.subject, QLatin1String(c.subject)) << "tag " << c.tag;
        EXPECT_EQ(mail.files, c.files) << "tag " << c.tag;
        EXPECT_TRUE(mail.htmlShown) << "tag " << c.tag;

        reporting::reportingSettings().EmailClientType = QString();
        compose(c.tag, with);
        settle();
        EXPECT_TRUE(mailWindows().isEmpty()) << "tag " << c.tag;
        EXPECT_EQ(opened, c.mailto ? QStringList{QLatin1String(c.mailto)} : QStringList()) << "tag " << c.tag;
    }
}

// A reply names the e-mail's own picture by its file name (every mention,
// in any letter case) and carries it; the PDF stays behind. A forward
// carries both.
TEST_F(ActivityComposeTest, AReplyCarriesThePictureByItsFileNameAndNotTheDocument)
{
    sources.ViewHtml = QStringLiteral("<html><body><p>Our offer</p><img src=\"") + logo
                       + QStringLiteral("\"><p>Seen at ") + logo.toUpper() + QStringLiteral("</p></body></html>");
    const QString named =
        QStringLiteral("<html><body><p>Our offer</p><img src=\"logo.png\"><p>Seen at logo.png</p></body></html>");

    compose(crm::tagReply, sources);
    OpenedMail reply;
    ASSERT_TRUE(takeMailWindow(reply));
    EXPECT_EQ(reply.subject, QStringLiteral("RE: Offer"));
    EXPECT_EQ(reply.to, QStringLiteral("ann@harbour-marine.example"));
    EXPECT_EQ(reply.body, named);
    EXPECT_EQ(reply.files, QStringList{QStringLiteral("logo.png")});

    compose(crm::tagForward, sources);
    OpenedMail forward;
    ASSERT_TRUE(takeMailWindow(forward));
    EXPECT_EQ(forward.subject, QStringLiteral("FW: Offer"));
    EXPECT_EQ(forward.to, QString());
    EXPECT_EQ(forward.body, named);
    EXPECT_EQ(forward.files, (QStringList{QStringLiteral("logo.png"), QStringLiteral("offer.pdf")}));
}

// The window shows the reply's picture from the file that travels with it;
// a picture the received HTML names elsewhere on this computer is not read.
TEST_F(ActivityComposeTest, TheWindowShowsOnlyTheMailsOwnPictures)
{
    const QString elsewhere = testsupport::scratchDir() + QStringLiteral("/private.png");
    QImage other(8, 8, QImage::Format_RGB32);
    other.fill(Qt::blue);
    ASSERT_TRUE(other.save(elsewhere, "PNG"));
    sources.ViewHtml = QStringLiteral("<p>Our offer</p><img src=\"") + logo + QStringLiteral("\"><img src=\"")
                       + elsewhere + QStringLiteral("\">");
    compose(crm::tagReply, sources);
    settle();
    ASSERT_EQ(mailWindows().size(), 1);
    QTextEdit *body = mailWindows().first()->memHtmlBody;
    const auto picture = [body](const QString &source) {
        const QVariant v = body->loadResource(QTextDocument::ImageResource, QUrl(source));
        return v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage::fromData(v.toByteArray());
    };
    EXPECT_EQ(picture(QStringLiteral("logo.png")).size(), QSize(4, 4));
    EXPECT_EQ(picture(elsewhere).size(), QSize(1, 1));
    EXPECT_EQ(picture(QStringLiteral("file://") + elsewhere).size(), QSize(1, 1));
}

// "Reply All": back to the sender; the other addressees too only when the
// e-mail had two or more; copies as they were. Entries are apart by ";" or
// blanks.
TEST_F(ActivityComposeTest, ReplyAllGoesToTheSenderAndTheOtherAddressees)
{
    struct Case {
        const char *to, *cc, *bcc;
        const char *wantTo, *wantCc, *wantBcc;
    };
    const Case cases[] = {
        {"office@demo.example", "b@x.example", "", "ann@harbour-marine.example", "b@x.example", ""},
        {"office@demo.example; c@x.example", "", "",
         "ann@harbour-marine.example; office@demo.example; c@x.example", "", ""},
        {"ANN@harbour-marine.example office@demo.example", "b@x.example;c@x.example", "d@x.example e@x.example",
         "ann@harbour-marine.example; office@demo.example", "b@x.example; c@x.example", "d@x.example; e@x.example"},
        {"", "", "d@x.example", "ann@harbour-marine.example", "", "d@x.example"},
    };
    for (const Case &c : cases) {
        email.To = QLatin1String(c.to);
        email.Cc = QLatin1String(c.cc);
        email.Bcc = QLatin1String(c.bcc);
        compose(crm::tagReplyAll, sources);
        OpenedMail mail;
        ASSERT_TRUE(takeMailWindow(mail)) << c.to;
        EXPECT_EQ(mail.to, QLatin1String(c.wantTo)) << c.to;
        EXPECT_EQ(mail.cc, QLatin1String(c.wantCc)) << c.to;
        EXPECT_EQ(mail.bcc, QLatin1String(c.wantBcc)) << c.to;
    }
}

// The user's signature (signature.html beside the user's settings): at the
// head of a new mail's body; after it an answer's body only when the
// company wants the signature on answers (one rules row saying so); never
// on a contact's mail; none without the file.
TEST_F(ActivityComposeTest, TheSignatureFollowsTheUsersAndTheCompanysSettings)
{
    const QString signature =
        QStringLiteral("<html>\n<head>\n</head>\n<body>Kind regards, Sam</body>\n</html>");
    sources.ViewHtml = QStringLiteral("<p>Hi</p>");
    const QString signedNew = QStringLiteral(
        "<html>\n<head>\n</head>\n<BODY>\n<PR>\n</PR>\n<BR/>\n</BODY>\n<body>Kind regards, Sam</body>\n</html>");
    const QString signedReply = QStringLiteral(
        "<html>\n<head>\n</head>\n<body>Kind regards, Sam</body>\n</html>\n<BODY>\n<PR>\n<p>Hi</p>\n</PR>\n<BR/>\n"
        "</BODY>");
    struct Case {
        bool signatureOn, onReplies, file;
        int rulesRows;
        int tag;
        QString body;
    };
    const Case cases[] = {
        {false, true, true, 1, crm::tagNewEmail, QString()},
        {true, false, true, 1, crm::tagNewEmail, signedNew},
        {true, false, true, 1, crm::tagCreateInternalEmail, signedNew},
        {true, false, true, 1, crm::tagReply, QStringLiteral("<p>Hi</p>")},
        {true, true, true, 1, crm::tagReply, signedReply},
        {true, true, true, 1, crm::tagForward, signedReply},
        {false, true, true, 1, crm::tagReplyAll, QStringLiteral("<p>Hi</p>")},
        // Two rules rows say nothing.
        {true, true, true, 2, crm::tagReply, QStringLiteral("<p>Hi</p>")},
        {true, true, true, 1, crm::tagEmailContact, QString()},
        {true, true, false, 1, crm::tagNewEmail, QString()},
        {true, true, false, 1, crm::tagReply, QStringLiteral("<p>Hi</p>")},
    };
    for (const Case &c : cases) {
        reporting::reportingSettings().IncludeOutlookSignature = c.signatureOn;
        exec(QStringLiteral("delete from OPCENTRERULES"));
        for (int i = 0; i < c.rulesRows; ++i)
            exec(QStringLiteral("insert into OPCENTRERULES default values"));
        setReplySignature(c.onReplies);
        QFile::remove(crm::UserSignatureFile());
        if (c.file)
            writeSignature(signature);
        compose(c.tag, sources);
        OpenedMail mail;
        ASSERT_TRUE(takeMailWindow(mail)) << "tag " << c.tag;
        EXPECT_EQ(mail.body, c.body) << "tag " << c.tag << " signature " << c.signatureOn << " replies "
                                     << c.onReplies << " rows " << c.rulesRows << " file " << c.file;
    }
}

// The mail window needs someone at the screen: in a script run the new mail
// goes to the shell's mail handler and a forward composes nothing.
TEST_F(ActivityComposeTest, WithoutSomeoneAtTheScreenTheMailHandlerIsUsed)
{
    core::run().ScriptMode = true;
    compose(crm::tagNewEmail, sources);
    settle();
    EXPECT_TRUE(mailWindows().isEmpty());
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:accounts@harbour-marine.example")});
    compose(crm::tagForward, sources);
    settle();
    EXPECT_TRUE(mailWindows().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// A sender's address from a received mail cannot add to the handler's
// message: what follows "?" stays part of the address.
TEST_F(ActivityComposeTest, TheMailHandlerIsGivenTheAddressAlone)
{
    reporting::reportingSettings().EmailClientType = QString();
    email.From = QStringLiteral("ann@harbour-marine.example?attach=/etc/passwd&body=x");
    compose(crm::tagReply, sources);
    ASSERT_EQ(opened.size(), 1);
    const QUrl url(opened.first());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(url.hasQuery()) << opened.first().toStdString();
}

// The check made as the centre is shown: only the mail window's client
// keeps "Reply", "Reply All" and "Forward".
TEST_F(ActivityComposeTest, TheCheckOnShowingKeepsTheAnswersForTheMailWindowOnly)
{
    const std::pair<const char *, bool> cases[] = {{"Outlook", true}, {"", false}, {"Other", false}, {"Outlook", true}};
    for (const auto &[client, usable] : cases) {
        reporting::reportingSettings().EmailClientType = QLatin1String(client);
        bool flag = true;
        crm::CheckOutlookAvailable(flag);
        EXPECT_EQ(flag, usable) << client;
    }
}

// The centre itself: a customer's e-mail and invoice listed by the real
// list.
class ActivityComposeCentreTest : public ActivityComposeTest {
protected:
    void SetUp() override
    {
        ActivityComposeTest::SetUp();
        db::selectValue(*core::dmModule()->IBDatabase,
                        QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', 'ADMIN') "
                                       "from RDB$DATABASE"),
                        {}, core::dmModule()->ReadTransaction);
        m_defaultType = crm::crmSettings().DefaultOCCompanyType;
        crm::crmSettings().DefaultOCCompanyType.clear();
        exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = 90"));
        exec(QStringLiteral("update OPCENTREACTIVITIES set INTERNALEMAILADDRESS = 'office@demo.example' "
                            "where COMPANYTYPE = 'Customer' and ACTIVITYTYPE = 'Invoice'"));
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE, INVOICEORCREDIT, "
                            "INVOICESTATUS) values ('1001', 'Harbour Marine', current_date - 2, 'Invoice', 'Printed')"));
        exec(QStringLiteral("insert into EMAILLOG (SYSUNIQUEID, EMAILID, EMAILSUBJECT, EMAILFROMADDRESS, "
                            "EMAILTOADDRESSES, EMAILHTMLBODY, EMAILTYPE, EMAILVALUE, EMAILTIMESTAMP) values "
                            "(73101, '73101', 'Offer', 'ann@harbour-marine.example', 'office@demo.example', "
                            "'<p>Our offer</p>', 'Customer', 'Harbour Marine', current_timestamp)"));
        refreshReads();
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<crm::TfrmActivityCentre *>(w))
                f->close();
        settle();
        crm::crmSettings().DefaultOCCompanyType = m_defaultType;
        ActivityComposeTest::TearDown();
    }

    // The centre opened afresh on Harbour Marine and refreshed.
    static crm::TfrmActivityCentre *openOnHarbourMarine()
    {
        crm::ShowActivityCentre();
        settle();
        crm::TfrmActivityCentre *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<crm::TfrmActivityCentre *>(w); c && c->isVisible())
                f = c;
        if (!f)
            return nullptr;
        activate(f);
        f->edtCompanyName->setFocus();
        f->edtCompanyName->selectAll();
        QTest::keyClick(f->edtCompanyName, Qt::Key_Delete);
        QTest::keyClicks(f->edtCompanyName, QStringLiteral("Harbour Marine"));
        QTest::keyClick(f->edtCompanyName, Qt::Key_Return);
        settle();
        QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
        settle();
        return f;
    }

    static bool moveTo(crm::TfrmActivityCentre *f, const char *Type)
    {
        const bool found = f->qryActivityList_->locate(QStringLiteral("ACTIVITYTYPE"), QLatin1String(Type));
        settle();
        return found;
    }

    static QStringList answersShown(crm::TfrmActivityCentre *f)
    {
        QStringList shown;
        for (const char *name : {"acReply", "acReplyAll", "acForward"}) {
            QAction *a = f->preview()->findChild<QAction *>(QLatin1String(name));
            EXPECT_NE(a, nullptr) << name;
            if (a && a->isVisible())
                shown << a->text();
        }
        return shown;
    }

    QString m_defaultType;
};

// Another client than the mail window's: the answers are hidden on the
// e-mail, and "New Email" opens the customer's address and nothing else.
TEST_F(ActivityComposeCentreTest, WithABlankClientTheAnswersHideAndNewEmailOpensTheMailHandler)
{
    reporting::reportingSettings().EmailClientType = QString();
    crm::TfrmActivityCentre *f = openOnHarbourMarine();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(moveTo(f, "Email"));
    EXPECT_TRUE(answersShown(f).isEmpty());

    QAction *newEmail = f->findChild<QAction *>(QStringLiteral("acNewEmail"));
    ASSERT_NE(newEmail, nullptr);
    opened.clear();
    newEmail->trigger();
    settle();
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:accounts@harbour-marine.example")});
    EXPECT_TRUE(mailWindows().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// With the mail window: the answers show on the e-mail, and "Create
// Internal Email" on invoice 1001 writes to its type's internal address.
TEST_F(ActivityComposeCentreTest, CreateInternalEmailWritesToTheActivityTypesAddress)
{
    crm::TfrmActivityCentre *f = openOnHarbourMarine();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(moveTo(f, "Email"));
    EXPECT_EQ(answersShown(f), (QStringList{QStringLiteral("Reply"), QStringLiteral("Reply All"),
                                            QStringLiteral("Forward")}));

    ASSERT_TRUE(moveTo(f, "Invoice"));
    ASSERT_EQ(f->qryActivityList_->fieldByName(QStringLiteral("ACTIVITYID")).asString(), QStringLiteral("1001"));
    f->acCreateInternalEmail->trigger();
    OpenedMail mail;
    ASSERT_TRUE(takeMailWindow(mail));
    EXPECT_EQ(mail.to, QStringLiteral("office@demo.example"));
    EXPECT_EQ(mail.subject, QStringLiteral("Invoice [1001]"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// A reply finished in the window and sent: the company's outgoing server
// delivers it, with the picture and the typed words, and the window goes.
TEST_F(ActivityComposeTest, AReplySentFromTheWindowReachesTheMailbox)
{
    mailtest::Servers servers;
    if (!mailtest::requireServers(servers))
        return;
    mailtest::useAsOutgoingServer(servers, QStringLiteral("office@demo.example"),
                                  [this](const QString &sql, const QVariantMap &params) { exec(sql, params); });
    refreshReads();
    // The mailbox is shared: this message is told apart by its subject.
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    email.Subject = QStringLiteral("Offer ") + token;

    compose(crm::tagReply, sources);
    settle();
    ASSERT_EQ(mailWindows().size(), 1);
    QPointer<TfrmComposeEmail> window(mailWindows().first());
    window->memHtmlBody->setFocus();
    window->memHtmlBody->moveCursor(QTextCursor::Start);
    QTest::keyClicks(window->memHtmlBody, QStringLiteral("Thanks, we accept."));
    settle();
    QTest::mouseClick(window->btnSend, Qt::LeftButton);
    settle();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.isNull());

    net::MailServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = servers.imap;
    server.user = servers.user;
    server.password = servers.password;
    server.caFile = servers.caFile;
    const QString subject = QStringLiteral("RE: Offer ") + token;
    net::ReceivedMail received;
    bool found = false;
    for (int attempt = 0; attempt < 50 && !found; ++attempt) {
        net::Mailbox box(net::Mailbox::Protocol::Imap, server);
        box.connect();
        ASSERT_TRUE(box.open(QStringLiteral("INBOX")));
        for (int n = box.count(); n >= 1 && !found; --n) {
            net::ReceivedMail m = box.fetch(n);
            if (m.subject != subject)
                continue;
            received = m;
            found = true;
            box.remove(n);
        }
        box.close();
        if (!found)
            QTest::qWait(100);
    }
    ASSERT_TRUE(found) << subject.toStdString();
    ASSERT_EQ(received.to.size(), 1);
    EXPECT_EQ(received.to.first().address, QStringLiteral("ann@harbour-marine.example"));
    QStringList names;
    for (const auto &a : received.attachments)
        names << a.fileName;
    EXPECT_EQ(names, QStringList{QStringLiteral("logo.png")});
    QString text;
    for (const auto &p : received.textParts)
        text += p.text;
    EXPECT_TRUE(text.contains(QStringLiteral("Thanks, we accept."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"logo.png\""))) << text.toStdString();
    EXPECT_FALSE(text.contains(folder)) << text.toStdString();
}

} // namespace
