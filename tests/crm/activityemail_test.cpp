// A logged e-mail on the Email page of the "Operations Centre": its header,
// its HTML or plain body, the files offered beside it, pictures only once
// asked for, plain text, select and copy, the printed e-mail, and "Delete
// Email" from the list.
#include "crmtest.h"

#include "centrestub.h"

#include "common/datasetlocate.h"
#include "common/htmlmailview.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/activityemail.h"
#include "crm/centre/activitypreview.h"
#include "crm/centre/frmactivitycentre.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/ui/dbgrid.h"
#include "support/pictureserver.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using testsupport::pngBytes;

// The centre as the pane sees it: a list of the one e-mail the test moves
// to, read from EMAILLOG, so that a refresh after a deletion finds no row.
class EmailCentre : public crmtest::CentreStub {
public:
    EmailCentre()
        : CentreStub(QStringLiteral(
              "select EMAILID as UNIQUEID, cast('Email' as varchar(50)) as ACTIVITYTYPE, EMAILID as ACTIVITYID "
              "from EMAILLOG where EMAILID = :EMAILID"))
    {
        type = QStringLiteral("Un-Assigned Emails");
        from = QDate::currentDate();
    }

    QString currentKind() const override { return list->isActive() && !list->isEmpty() ? QStringLiteral("Email") : QString(); }
    void refreshList() override
    {
        ++refreshes;
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        list->close();
        list->open();
    }
    void clearQuickSearch() override { ++searchesCleared; }

    int refreshes = 0;
    int searchesCleared = 0;
};

class ActivityEmailTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        logo = folder.filePath(QStringLiteral("logo.png"));
        offer = folder.filePath(QStringLiteral("offer.pdf"));
        privatePicture = folder.filePath(QStringLiteral("private.png"));
        const std::pair<QString, QByteArray> files[] = {
            {logo, pngBytes(Qt::green)}, {privatePicture, pngBytes(Qt::blue)}, {offer, QByteArray("%PDF-1.4\n%%EOF\n")}};
        for (const auto &[path, bytes] : files) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        os::setDesktopOpener([this](const QUrl &Url) {
            opened << Url;
            return true;
        });
        centre = std::make_unique<EmailCentre>();
        centre->resize(1366, 768);
        preview = new crm::TActivityPreview(*centre, centre.get());
        auto *layout = new QVBoxLayout(centre.get());
        layout->addWidget(preview);
        centre->show();
        preview->loadRules();
        page = preview->emailPage();
        testsupport::setUpDone("ActivityEmailTest");
    }

    void TearDown() override
    {
        os::setDesktopOpener({});
        preview = nullptr;
        page = nullptr;
        centre.reset();
        CrmTest::TearDown();
    }

    struct Mail {
        QString id;
        QString subject = QStringLiteral("Offer");
        QString from = QStringLiteral("ann@harbour-marine.example");
        QString to = QStringLiteral("sales@demo.example");
        QString cc;
        QString bcc;
        QVariant html;
        QVariant plain;
        QString attachments;
        QVariant type;
        QVariant value;
    };

    void logMail(const Mail &M)
    {
        exec(QStringLiteral("insert into EMAILLOG (SYSUNIQUEID, EMAILID, EMAILSUBJECT, EMAILFROMADDRESS, "
                            "EMAILTOADDRESSES, EMAILCCADDRESSES, EMAILBCCADDRESSES, EMAILHTMLBODY, EMAILBODY, "
                            "EMAILATTACHMENTS, EMAILTYPE, EMAILVALUE, EMAILTIMESTAMP) values (gen_id(SYSUNIQUEID, 1), "
                            ":ID, :S, :F, :T, :C, :B, :H, :P, :A, :ET, :EV, :TS)"),
             {{QStringLiteral("ID"), M.id},
              {QStringLiteral("S"), M.subject},
              {QStringLiteral("F"), M.from},
              {QStringLiteral("T"), M.to},
              {QStringLiteral("C"), M.cc},
              {QStringLiteral("B"), M.bcc},
              {QStringLiteral("H"), M.html},
              {QStringLiteral("P"), M.plain},
              {QStringLiteral("A"), M.attachments},
              {QStringLiteral("ET"), M.type},
              {QStringLiteral("EV"), M.value},
              {QStringLiteral("TS"), sent}});
        refreshReads();
    }

    // The list comes to rest on that e-mail.
    void moveTo(const QString &EmailId)
    {
        preview->leavingRow();
        centre->list->close();
        centre->list->setParam(QStringLiteral("EMAILID"), EmailId);
        centre->list->open();
        preview->ShowActivityPreview();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QAction *toolbarAction(const char *Name) const
    {
        return preview->previewToolbar()->findChild<QAction *>(QLatin1String(Name));
    }

    // Clicks a toolbar command as the user does.
    void click(QToolBar *Bar, QAction *Action)
    {
        QWidget *button = Bar->widgetForAction(Action);
        ASSERT_NE(button, nullptr) << Action->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }

    QStringList attachmentButtons() const
    {
        QStringList captions;
        for (QAction *a : page->attachmentBar()->actions())
            captions << a->text();
        return captions;
    }

    QWidget *bodyInFront() const { return page->findChild<QStackedWidget *>(QStringLiteral("EmailBody"))->currentWidget(); }

    // Lays the body out, which is when the view asks for its pictures, and
    // tells whether that picture came (ours are 4 by 3).
    bool pictureShown(const QString &Source) const
    {
        QTextDocument *doc = page->htmlView()->document();
        doc->size();
        const QVariant shown = doc->resource(QTextDocument::ImageResource, QUrl(Source));
        const QSize size = shown.userType() == QMetaType::QPixmap ? qvariant_cast<QPixmap>(shown).size()
                                                                   : qvariant_cast<QImage>(shown).size();
        return size == QSize(4, 3);
    }

    QString emailHtml() const
    {
        return QStringLiteral("<p>Dear Sam,\r\nplease find our offer attached.</p><img src=\"cid:%1\">").arg(logo);
    }

    QTemporaryDir folder;
    QString logo, offer, privatePicture;
    QList<QUrl> opened;
    const QDateTime sent{QDate(2026, 12, 30), QTime(9, 41)};
    std::unique_ptr<EmailCentre> centre;
    crm::TActivityPreview *preview = nullptr;
    crm::TActivityEmail *page = nullptr;
};

// An HTML e-mail: its header, its body with the picture it names, and the
// one file it carries offered beside it; the fields the replies build on.
TEST_F(ActivityEmailTest, AnHtmlEmailShowsItsHeaderBodyAndTheFileItCarries)
{
    const Mail m{.id = QStringLiteral("5001"),
                 .to = QStringLiteral("sales@demo.example;sam@demo.example"),
                 .cc = QStringLiteral("b@x.example"),
                 .bcc = QStringLiteral("audit@demo.example"),
                 .html = emailHtml(),
                 .plain = QStringLiteral("Dear Sam, please find our offer attached."),
                 .attachments = logo + QLatin1Char(',') + offer + QLatin1Char(','),
                 .type = QStringLiteral("Customer"),
                 .value = QStringLiteral("Harbour Marine")};
    logMail(m);
    moveTo(m.id);

    EXPECT_EQ(bodyInFront(), page->htmlView());
    // The header: subject in bold, the sender, then the labelled lines.
    const QString header = page->header()->toPlainText();
    const QString when = sent.toString(ui::dateDisplayFormat() + QLatin1Char(' ') + ui::timeDisplayFormat());
    EXPECT_EQ(header, QStringLiteral("Offer\nann@harbour-marine.example\nSent: %1\nTo: sales@demo.example;sam@demo."
                                     "example\nCc: b@x.example\nBcc: audit@demo.example")
                          .arg(when));
    QTextCursor subject(page->header()->document());
    subject.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(subject.charFormat().fontWeight(), QFont::Bold);
    for (const char *label : {"Sent:", "To:", "Cc:", "Bcc:"}) {
        QTextCursor at = page->header()->document()->find(QLatin1String(label));
        ASSERT_FALSE(at.isNull()) << label;
        EXPECT_EQ(at.charFormat().foreground().color(), QColor(155, 154, 179)) << label;
    }
    EXPECT_EQ(page->header()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // On a 1366 by 768 screen the body keeps most of the page.
    EXPECT_GT(page->htmlView()->height(), page->height() / 2);

    // The line break the sender's program wrapped at still parts the words.
    EXPECT_TRUE(page->htmlView()->toPlainText().startsWith(QStringLiteral("Dear Sam, please find our offer attached.")))
        << page->htmlView()->toPlainText().toStdString();
    // The picture is in the body, so only the offer is offered.
    EXPECT_EQ(attachmentButtons(), QStringList{QStringLiteral("offer.pdf")});
    EXPECT_TRUE(page->attachmentBar()->isVisible());
    EXPECT_EQ(page->attachmentBar()->actions().first()->toolTip(), offer);

    const crm::TCurrentEmail &e = page->currentEmail();
    EXPECT_EQ(e.EmailId, m.id);
    EXPECT_EQ(e.Subject, m.subject);
    EXPECT_EQ(e.From, m.from);
    EXPECT_EQ(e.To, m.to);
    EXPECT_EQ(e.Cc, m.cc);
    EXPECT_EQ(e.Bcc, m.bcc);
    EXPECT_EQ(e.PlainBody, m.plain.toString());
    EXPECT_EQ(e.HtmlBody, page->viewHtml());
    EXPECT_EQ(e.Attachments, (QStringList{logo, offer}));
    EXPECT_TRUE(page->isAssigned());

    // The offer opens only when the user says so, and then as the file.
    QToolBar *bar = page->attachmentBar();
    for (const auto answer : {ui::mrNo, ui::mrYes}) {
        opened.clear();
        ui::clearShownMessages();
        answerQuestions(answer);
        click(bar, bar->actions().first());
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Would you like to open this file attachment?")});
        EXPECT_EQ(opened, answer == ui::mrYes ? QList<QUrl>{QUrl::fromLocalFile(offer)} : QList<QUrl>{});
    }
}

// A long list of addresses wraps inside the header: it never scrolls
// sideways, and the header keeps to a few lines.
TEST_F(ActivityEmailTest, ALongAddressListWrapsInTheHeader)
{
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("crew.member%1@harbour-marine.example").arg(i);
    const Mail m{.id = QStringLiteral("5051"), .to = many.join(QLatin1Char(';')), .html = QStringLiteral("<p>All</p>")};
    logMail(m);
    moveTo(m.id);
    QTextBrowser *header = page->header();
    EXPECT_LE(header->document()->size().width(), header->viewport()->width() + 1);
    EXPECT_EQ(header->horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(header->height(), page->height() / 3);
    EXPECT_TRUE(header->toPlainText().contains(QStringLiteral("crew.member59@harbour-marine.example")));
}

// A blank HTML body shows the plain text, and then no stored file counts as
// shown in the body; an id of no row leaves the page empty.
TEST_F(ActivityEmailTest, ABlankHtmlBodyShowsThePlainText)
{
    const struct {
        const char *id;
        QVariant html;
    } cases[] = {{"5101", QVariant()}, {"5102", QString()}, {"5103", QStringLiteral("\r\n \r\n")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const Mail m{.id = QLatin1String(c.id),
                     .html = c.html,
                     .plain = QStringLiteral("Plain words only."),
                     .attachments = logo + QLatin1Char(',') + offer};
        logMail(m);
        moveTo(m.id);
        EXPECT_EQ(bodyInFront(), page->plainView());
        EXPECT_EQ(page->plainView()->toPlainText(), QStringLiteral("Plain words only."));
        EXPECT_EQ(attachmentButtons(), (QStringList{QStringLiteral("logo.png"), QStringLiteral("offer.pdf")}));
    }
    // The buttons of the e-mails shown before are gone, not only hidden.
    int fileButtons = 0;
    for (QAction *a : page->attachmentBar()->findChildren<QAction *>())
        fileButtons += a->data().isNull() ? 0 : 1;
    EXPECT_EQ(fileButtons, 2);
    page->ShowEmail(QStringLiteral("no such mail"));
    EXPECT_TRUE(page->header()->toPlainText().isEmpty());
    EXPECT_EQ(bodyInFront(), page->plainView());
    EXPECT_TRUE(page->plainView()->toPlainText().isEmpty());
    EXPECT_TRUE(page->attachmentBar()->isHidden());
    EXPECT_TRUE(page->currentEmail().EmailId.isEmpty());
    EXPECT_FALSE(page->isAssigned());
}

// Accented names come through as the sender wrote them, in the header, the
// HTML view, the plain view and the kept fields.
TEST_F(ActivityEmailTest, AccentsAreShownAsReceived)
{
    const QString name = QStringLiteral("Caf\u00e9 M\u00fcller");
    const Mail html{.id = QStringLiteral("5201"), .subject = name, .html = QStringLiteral("<p>%1</p>").arg(name)};
    logMail(html);
    moveTo(html.id);
    EXPECT_EQ(page->htmlView()->toPlainText(), name);
    EXPECT_TRUE(page->header()->toPlainText().startsWith(name));
    EXPECT_EQ(page->currentEmail().HtmlBody, html.html.toString());

    const Mail plain{.id = QStringLiteral("5202"), .plain = name};
    logMail(plain);
    moveTo(plain.id);
    EXPECT_EQ(page->plainView()->toPlainText(), name);
}

// Pictures: none is fetched until "Show Images" is down, then the remote one
// once; a local file the e-mail does not carry is never read.
TEST_F(ActivityEmailTest, PicturesComeOnlyWithShowImages)
{
    testsupport::PictureServer server({{"/track.png", pngBytes(Qt::red)}});
    const QString remote = server.url("/track.png");
    const Mail m{.id = QStringLiteral("5301"),
                 .html = QStringLiteral("<p>News</p><img src=\"%1\"><img src=\"%2\"><img src=\"cid:%3\">")
                             .arg(remote, privatePicture, logo),
                 .attachments = logo};
    logMail(m);
    moveTo(m.id);

    QAction *showImages = toolbarAction("acShowImages");
    ASSERT_NE(showImages, nullptr);
    EXPECT_TRUE(showImages->isVisible());
    EXPECT_FALSE(showImages->isChecked());
    EXPECT_FALSE(page->imagesShown());
    EXPECT_FALSE(pictureShown(remote));
    EXPECT_EQ(server.requests("/track.png"), 0);

    click(preview->previewToolbar(), showImages);
    EXPECT_TRUE(page->imagesShown());
    EXPECT_TRUE(pictureShown(remote));
    EXPECT_TRUE(pictureShown(QStringLiteral("cid:") + logo));
    EXPECT_FALSE(pictureShown(privatePicture));
    EXPECT_EQ(server.requests("/track.png"), 1);

    click(preview->previewToolbar(), showImages);
    EXPECT_FALSE(page->imagesShown());
    EXPECT_FALSE(pictureShown(remote));
    EXPECT_EQ(server.requests("/track.png"), 1);
}

// "View as Plain Text" swaps the views; "Select All" enables "Copy", which
// (and Ctrl+C) copies the HTML view's text.
TEST_F(ActivityEmailTest, PlainTextSelectAllAndCopy)
{
    const Mail m{.id = QStringLiteral("5401"),
                 .html = QStringLiteral("<p>Rich <b>words</b></p>"),
                 .plain = QStringLiteral("Plain words")};
    logMail(m);
    moveTo(m.id);

    QAction *plainText = toolbarAction("acViewAsPlainText");
    ASSERT_NE(plainText, nullptr);
    click(preview->previewToolbar(), plainText);
    EXPECT_EQ(bodyInFront(), page->plainView());
    EXPECT_EQ(page->plainView()->toPlainText(), QStringLiteral("Plain words"));
    click(preview->previewToolbar(), plainText);
    EXPECT_EQ(bodyInFront(), page->htmlView());

    common::THtmlMailView *view = page->htmlView();
    EXPECT_EQ(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(view->actions(), (QList<QAction *>{page->selectAllAction(), page->copyAction()}));
    EXPECT_EQ(page->selectAllAction()->text(), QStringLiteral("Select All"));
    EXPECT_EQ(page->copyAction()->text(), QStringLiteral("Copy"));
    EXPECT_EQ(page->copyAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_FALSE(page->copyAction()->isEnabled());

    QGuiApplication::clipboard()->clear();
    page->selectAllAction()->trigger();
    EXPECT_TRUE(page->copyAction()->isEnabled());
    page->copyAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Rich words"));

    QGuiApplication::clipboard()->clear();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Rich words"));

    // The next e-mail starts with nothing selected to copy, and shows plain
    // while the button is down.
    const Mail next{.id = QStringLiteral("5402"), .html = QStringLiteral("<p>Next</p>"),
                    .plain = QStringLiteral("Next, plain")};
    logMail(next);
    click(preview->previewToolbar(), plainText);
    moveTo(next.id);
    EXPECT_FALSE(page->copyAction()->isEnabled());
    EXPECT_TRUE(plainText->isChecked());
    EXPECT_EQ(bodyInFront(), page->plainView());
    EXPECT_EQ(page->plainView()->toPlainText(), QStringLiteral("Next, plain"));
}

// "Print": the header paragraphs (as stored now) before the body in a print
// preview fitted to the width, the view as it was afterwards; a plain
// e-mail prints its text.
TEST_F(ActivityEmailTest, PrintPutsTheHeaderBeforeTheBodyAndRestoresTheView)
{
    logMail({.id = QStringLiteral("5501"), .cc = QStringLiteral("b@x.example"),
             .html = QStringLiteral("<p>Body of the offer</p>")});
    logMail({.id = QStringLiteral("5502"), .plain = QStringLiteral("Just text")});

    const QString when = sent.toString(ui::dateDisplayFormat() + QLatin1Char(' ') + ui::timeDisplayFormat());
    const struct {
        const char *id;
        const char *body;
        bool throughActions;
    } cases[] = {{"5501", "Body of the offer", false}, {"5502", "Just text", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        moveTo(QLatin1String(c.id));
        const QString kept = page->viewHtml();
        // What is stored now is printed, not what was read before.
        exec(QStringLiteral("update EMAILLOG set EMAILSUBJECT = 'Offer, revised' where EMAILID = :ID"),
             {{QStringLiteral("ID"), QLatin1String(c.id)}});
        refreshReads();
        QString printed, printedHtml;
        bool previewed = false, fitted = false;
        whenModal([&](QWidget *modal) {
            previewed = qobject_cast<QPrintPreviewDialog *>(modal) != nullptr;
            if (auto *w = modal->findChild<QPrintPreviewWidget *>())
                fitted = w->zoomMode() == QPrintPreviewWidget::FitToWidth;
            printed = page->htmlView()->toPlainText();
            printedHtml = page->htmlView()->mailHtml();
            closeModal(modal);
        });
        if (c.throughActions)
            crm::PrintActivityEmail(*centre);
        else
            page->PrintEmail();
        settle();
        EXPECT_TRUE(previewed);
        EXPECT_TRUE(fitted);
        const QString cc = QLatin1String(c.id) == QLatin1String("5501") ? QStringLiteral("b@x.example") : QString();
        EXPECT_EQ(printed, QStringLiteral("Offer, revised\nann@harbour-marine.example\nSent: %1\nTo: sales@demo.example"
                                          "\nCc: %2\nBcc: \n%3")
                               .arg(when, cc, QLatin1String(c.body)));
        EXPECT_TRUE(printedHtml.startsWith(
            QStringLiteral("<p style=\"font-size: 24px;\"><b>Offer, revised</b></p><p style=\"font-size: 24px;\">ann@")));
        EXPECT_TRUE(printedHtml.contains(QStringLiteral("<p style=\"font-size: 18px;\">Sent: ")));
        EXPECT_EQ(page->viewHtml(), kept);
        EXPECT_FALSE(page->htmlView()->toPlainText().contains(QStringLiteral("Offer, revised")));
    }
}

// "Delete Email" asks first; Yes deletes the row for good, clears the
// search and opens the list again; No leaves everything; an empty list asks
// nothing.
TEST_F(ActivityEmailTest, DeleteEmailOnlyOnYes)
{
    for (const auto answer : {ui::mrNo, ui::mrYes}) {
        SCOPED_TRACE(answer == ui::mrYes ? "Yes" : "No");
        const Mail m{.id = answer == ui::mrYes ? QStringLiteral("5601") : QStringLiteral("5602")};
        logMail(m);
        moveTo(m.id);
        centre->refreshes = centre->searchesCleared = 0;
        ui::clearShownMessages();
        answerQuestions(answer);
        crm::DeleteActivityEmail(*centre);
        EXPECT_EQ(messageTexts(), QStringList{crm::kDeleteEmailQuestion});
        const bool deleted = answer == ui::mrYes;
        EXPECT_EQ(count(QStringLiteral("select count(*) from EMAILLOG where EMAILID = :ID"), {{QStringLiteral("ID"), m.id}}),
                  deleted ? 0 : 1);
        EXPECT_EQ(centre->searchesCleared, deleted ? 1 : 0);
        EXPECT_EQ(centre->refreshes, deleted ? 1 : 0);
        EXPECT_EQ(centre->list->isEmpty(), deleted);
    }
    // The list is empty now: nothing to ask about.
    ui::clearShownMessages();
    crm::DeleteActivityEmail(*centre);
    EXPECT_TRUE(messageTexts().isEmpty());
}

// Through the centre itself: "Un-Assigned Emails", a quick search, "Delete
// Email" on the row: the row is gone, the search box empty, the list open
// again without it.
TEST_F(ActivityEmailTest, DeleteEmailFromTheCentresList)
{
    const Mail keep{.id = QStringLiteral("5701"), .subject = QStringLiteral("Keep me")};
    const Mail drop{.id = QStringLiteral("5702"), .subject = QStringLiteral("Drop me")};
    for (const Mail &m : {keep, drop})
        logMail(m);
    // Today's mail: the centre opens on today.
    exec(QStringLiteral("update EMAILLOG set EMAILTIMESTAMP = current_timestamp"));
    refreshReads();
    crm::ShowActivityCentre();
    settle();
    crm::TfrmActivityCentre *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<crm::TfrmActivityCentre *>(w); c && c->isVisible())
            f = c;
    ASSERT_NE(f, nullptr);
    activate(f);
    const auto closed = qScopeGuard([f] { f->close(); });
    f->cbxCompanyType->setCurrentIndex(f->cbxCompanyType->findText(QStringLiteral("Un-Assigned Emails")));
    settle();
    QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
    settle();
    ASSERT_TRUE(f->qryActivityList_->isActive());
    f->edtQuickSearch->setFocus();
    QTest::keyClicks(f->edtQuickSearch, QStringLiteral("Drop"));
    QTest::keyClick(f->edtQuickSearch, Qt::Key_Return);
    settle();
    ASSERT_TRUE(common::LocateDataSourceByKey(f->qryActivityList_, QStringLiteral("UNIQUEID"), drop.id));
    settle();
    EXPECT_TRUE(f->acDeleteEmail->isVisible());

    answerQuestions(ui::mrYes);
    f->acDeleteEmail->trigger();
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from EMAILLOG where EMAILID = '5702'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from EMAILLOG where EMAILID = '5701'")), 1);
    EXPECT_TRUE(f->edtQuickSearch->text().isEmpty());
    ASSERT_TRUE(f->qryActivityList_->isActive());
    f->qryActivityList_->fetchAll();
    QStringList listed;
    for (int row = 0; row < f->qryActivityList_->recordCount(); ++row)
        listed << f->qryActivityList_->valueAt(row, QStringLiteral("ACTIVITYID")).toString();
    EXPECT_EQ(listed, QStringList{keep.id});
}

} // namespace
