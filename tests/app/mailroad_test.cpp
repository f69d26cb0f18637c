// The office's mail road at 1366x768: Harbour Marine's accounts office
// mails an offer (an HTML body showing its letterhead picture, and the offer
// as a PDF) through the test mail server; the program's own mailbox reading
// logs it; "Operations Centre" → "Un-Assigned Emails" lists it and shows its
// header, its body and the PDF's attachment button; "Assign Email" files it
// under "Customer" Harbour Marine, where it is listed from then on; "Reply"
// opens the program's mail window with "RE: Offer" to the sender, the
// picture travelling under its bare name and the PDF staying behind; Send
// delivers it to the server, where it is read back. And the demo's own
// "Offer" as the installed demo shows it, its files in the program folder.
//
// The test servers' mailbox is shared with other tests: this road finds its
// messages by a mark of its own, reads without removing, and takes away
// only the files it put there.
#include "roadtest.h"

#include "../mail/mailtest.h"
#include "common/htmlmailview.h"
#include "core/systemsettings.h"
#include "core/maindm.h"
#include "core/settingsreaders.h"
#include "crm/centre/activityemail.h"
#include "crm/centre/activitypreview.h"
#include "crm/centre/frmactivitycentre.h"
#include "platform/settings/settings.h"
#include "reporting/frmcomposeemail.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolBar>
#include <QToolButton>
#include <QUuid>

namespace {

using crm::TfrmActivityCentre;

const QString kHarbourAccounts = QStringLiteral("accounts@harbour-marine.example");
const QString kOffice = QStringLiteral("office@tarvane-demo.example");

class MailRoadTest : public demotest::ScreenRoadTest {
protected:
    // The signed-in user's mail client, as the user's row gives it at log-in.
    void useMailClient(const QString &client)
    {
        exec(QStringLiteral("update USERMASTER set EMAILCLIENTTYPE = :C where USERNAME = 'ADMIN'"),
             {{QStringLiteral("C"), client}});
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, QStringLiteral("select * from USERMASTER where USERNAME = 'ADMIN'"), &read);
        q.execute();
        ASSERT_TRUE(q.next());
        core::UserRow row;
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name.toUpper(), db::resolveBlob(q.value(i)));
        q.close();
        read.commit();
        core::ReadUserSettings(row);
    }

    // The e-mail page of the centre's preview.
    static crm::TActivityEmail *emailPage(TfrmActivityCentre *f)
    {
        crm::TActivityEmail *page = f->preview()->emailPage();
        EXPECT_TRUE(page) << "no Email page";
        return page;
    }

    // The attachment bar's buttons, by caption.
    static QStringList attachmentButtons(crm::TActivityEmail *page)
    {
        QStringList captions;
        for (QAction *a : page->attachmentBar()->actions())
            if (a->isVisible() && !a->isSeparator())
                captions << a->text().remove(QLatin1Char('&'));
        return captions;
    }

    // The pictures the HTML view shows (a refused one is a blank dot).
    static int picturesShown(QTextBrowser *view)
    {
        int shown = 0;
        for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                const QVariant image = view->loadResource(QTextDocument::ImageResource,
                                                          QUrl(format.toImageFormat().name()));
                if (image.canConvert<QImage>() && image.value<QImage>().width() > 1)
                    ++shown;
            }
        return shown;
    }

    // The preview toolbar's button of that caption, clicked.
    static void clickPreviewButton(TfrmActivityCentre *f, const QString &caption)
    {
        QToolBar *bar = f->preview()->previewToolbar();
        for (QAction *a : bar->actions())
            if (a->text().remove(QLatin1Char('&')) == caption) {
                QWidget *b = bar->widgetForAction(a);
                ASSERT_TRUE(b && b->isVisible() && b->isEnabled())
                    << '"' << caption.toStdString() << "\" is not offered";
                QTest::mouseClick(b, Qt::LeftButton);
                settle(20);
                return;
            }
        FAIL() << "no \"" << caption.toStdString() << "\" on the preview";
    }

    // Runs fn on the program's mail window once it is up, whether the
    // caller waits for it or it is left open beside the program.
    void onMailWindow(std::function<void(reporting::TfrmComposeEmail *)> fn)
    {
        auto *poll = new QTimer(modalTimerOwner());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, fn] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<reporting::TfrmComposeEmail *>(w); m && m->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                    fn(m);
                    return;
                }
        });
        poll->start();
    }

    // The body a mail window holds, as its source.
    static QString mailWindowBody(reporting::TfrmComposeEmail *m)
    {
        if (auto *html = m->findChild<QTextEdit *>(QStringLiteral("memHtmlBody")); html && html->isVisible())
            return html->toHtml();
        return m->memBody->toPlainText();
    }

    static QStringList listItems(QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
};

// --- the mail servers' side

// A message handed to the SMTP server as a mail program hands it over;
// the server's last reply, or why it failed.
QString submit(int port, const QString &from, const QString &to, const QByteArray &message)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!s.waitForConnected(5000))
        return QStringLiteral("no connection: ") + s.errorString();
    QByteArray pending;
    const auto reply = [&s, &pending]() -> QString {
        // A reply is complete at a line whose code is followed by a blank.
        for (;;) {
            const qsizetype end = pending.indexOf("\r\n");
            if (end >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 2);
                if (line.size() < 4 || line.at(3) == ' ')
                    return QString::fromLatin1(line);
                continue;
            }
            if (!s.waitForReadyRead(10000))
                return QStringLiteral("no reply");
            pending += s.readAll();
        }
    };
    const auto say = [&s, &reply](const QByteArray &line) {
        s.write(line + "\r\n");
        s.flush();
        return reply();
    };
    QString last = reply();
    for (const QByteArray &line : {QByteArray("EHLO harbour-marine.example"), "MAIL FROM:<" + from.toLatin1() + '>',
                                   "RCPT TO:<" + to.toLatin1() + '>', QByteArray("DATA")}) {
        last = say(line);
        if (!last.startsWith(QLatin1Char('2')) && !last.startsWith(QLatin1Char('3')))
            return last;
    }
    QByteArray body = message;
    body.replace("\r\n", "\n").replace("\n", "\r\n");
    body.replace("\r\n.", "\r\n..");
    last = say(body + "\r\n.");
    say("QUIT");
    return last;
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The accounts office's offer: a related HTML part showing the letterhead
// by its content id, then the offer as a PDF. Mark is in its body.
QByteArray offerMessage(const QString &mark, const QByteArray &logo, const QByteArray &pdf)
{
    const QByteArray m = mark.toLatin1();
    QByteArray msg;
    msg += "From: Harbour Marine Accounts <" + kHarbourAccounts.toLatin1() + ">\r\n";
    msg += "To: Tarvane Demo Office <" + kOffice.toLatin1() + ">\r\n";
    msg += "Subject: Offer\r\n";
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    msg += "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1()
           + (offset < 0 ? '-' : '+')
           + QByteArray::number(100 * (qAbs(offset) / 60) + qAbs(offset) % 60).rightJustified(4, '0')
           + "\r\n";
    msg += "Message-ID: <" + m + "@harbour-marine.example>\r\n";
    msg += "MIME-Version: 1.0\r\n";
    msg += "Content-Type: multipart/mixed; boundary=\"outer-" + m + "\"\r\n\r\n";
    msg += "--outer-" + m + "\r\n";
    msg += "Content-Type: multipart/related; boundary=\"inner-" + m + "\"\r\n\r\n";
    msg += "--inner-" + m + "\r\n";
    msg += "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    msg += "<html><body><p><img src=\"cid:logo.png@harbour\" alt=\"Harbour Marine\"></p>"
           "<p>Good afternoon,</p><p>please find our offer " + m + " for the pontoon winch overhaul attached.</p>"
           "<p>Regards,<br>Harbour Marine accounts</p></body></html>\r\n";
    msg += "--inner-" + m + "\r\n";
    msg += "Content-Type: image/png; name=\"logo.png\"\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-ID: <logo.png@harbour>\r\nContent-Disposition: inline; filename=\"logo.png\"\r\n\r\n";
    msg += base64Lines(logo);
    msg += "--inner-" + m + "--\r\n";
    msg += "--outer-" + m + "\r\n";
    msg += "Content-Type: application/pdf; name=\"offer.pdf\"\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename=\"offer.pdf\"\r\n\r\n";
    msg += base64Lines(pdf);
    msg += "--outer-" + m + "--\r\n";
    return msg;
}

// The mailbox's files (new and seen) that hold every one of the texts.
QStringList mailboxFilesWith(const mailtest::Servers &servers, const QStringList &texts)
{
    QStringList found;
    for (const char *sub : {"new", "cur"})
        for (const QFileInfo &fi :
             QDir(servers.maildir + QLatin1Char('/') + QLatin1String(sub)).entryInfoList(QDir::Files)) {
            const QString content = QString::fromUtf8(fileBytes(fi.absoluteFilePath()));
            if (std::all_of(texts.begin(), texts.end(), [&](const QString &t) { return content.contains(t); }))
                found << fi.absoluteFilePath();
        }
    return found;
}

// A header of a raw message, its folded lines joined; "" when missing.
QString headerOf(const QString &raw, const char *name)
{
    const QString head = raw.left(raw.indexOf(QStringLiteral("\r\n\r\n")));
    const QStringList lines = QString(head).replace(QStringLiteral("\r\n "), QStringLiteral(" "))
                                  .replace(QStringLiteral("\r\n\t"), QStringLiteral(" "))
                                  .split(QStringLiteral("\r\n"));
    const QString prefix = QLatin1String(name) + QLatin1Char(':');
    for (const QString &line : lines)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size()).trimmed();
    return {};
}

TEST_F(MailRoadTest, ACustomersOfferIsReadFiledUnderTheCustomerAndAnswered)
{
    mailtest::Servers servers;
    if (!mailtest::requireServers(servers))
        return;
    // The company's outgoing server is the test server.
    mailtest::useAsOutgoingServer(servers, kOffice,
                                  [this](const QString &sql, const QVariantMap &params) { exec(sql, params); });
    ROAD_STEP(useMailClient(QStringLiteral("Outlook")));
    const QString mark = QStringLiteral("HM-") + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
    QStringList ours;
    const auto cleanUp = qScopeGuard([&] {
        for (const QString &file : mailboxFilesWith(servers, {mark}))
            QFile::remove(file);
    });

    // The accounts office mails its offer to the firm's mailbox.
    const QString demo = programDir + QStringLiteral("/demo/");
    const QByteArray logo = fileBytes(demo + QStringLiteral("logo.png"));
    const QByteArray pdf = fileBytes(demo + QStringLiteral("offer.pdf"));
    ASSERT_FALSE(logo.isEmpty());
    ASSERT_FALSE(pdf.isEmpty());
    const QString accepted = submit(servers.smtp, kHarbourAccounts, kOffice, offerMessage(mark, logo, pdf));
    ASSERT_TRUE(accepted.startsWith(QStringLiteral("250"))) << accepted.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mailboxFilesWith(servers, {mark}).isEmpty(); }, 5000))
        << "the message did not reach the mailbox";

    // The program's own mailbox reading logs it, its files saved, the
    // mailbox left as it was for the others who share it.
    const QString inbox = testsupport::scratchDir() + QStringLiteral("/received");
    QDir().mkpath(inbox);
    const int onServer = core::dmModule()->RetriveIMAPEmail(QStringLiteral("127.0.0.1"), servers.user, servers.password,
                                                            QStringLiteral("INBOX"), false, inbox, servers.imap, false,
                                                            false, true, false);
    EXPECT_GE(onServer, 1);
    const QString emailId = rows(QStringLiteral("select EMAILID from EMAILLOG where EMAILSUBJECT = 'Offer' and "
                                                "EMAILFROMADDRESS = :F and EMAILHTMLBODY containing :M"),
                                 {{QStringLiteral("F"), kHarbourAccounts}, {QStringLiteral("M"), mark}});
    ASSERT_FALSE(emailId.isEmpty()) << "the offer was not logged";
    ASSERT_FALSE(emailId.contains(QLatin1Char(';'))) << "logged twice";
    const QString logoPath = inbox + QStringLiteral("/logo.png"), pdfPath = inbox + QStringLiteral("/offer.pdf");
    EXPECT_EQ(rows(QStringLiteral("select EMAILATTACHMENTS, EMAILTYPE, EMAILVALUE from EMAILLOG where EMAILID = :I"),
                   {{QStringLiteral("I"), emailId}}),
              logoPath + QLatin1Char(',') + pdfPath + QStringLiteral(",||"));
    EXPECT_EQ(fileBytes(pdfPath), pdf);
    EXPECT_TRUE(rows(QStringLiteral("select EMAILHTMLBODY from EMAILLOG where EMAILID = :I"),
                     {{QStringLiteral("I"), emailId}})
                    .contains(QStringLiteral("cid:") + logoPath))
        << "the body does not name the stored picture";

    // "Operations Centre" → "Un-Assigned Emails": the offer is listed.
    auto *f = openFromMenu<TfrmActivityCentre>(main->CRMMenu, QStringLiteral("acOC"),
                                               QStringLiteral("Operations Centre"));
    ASSERT_TRUE(f);
    settle(20);
    const QStringList wide{QStringLiteral("DBViewActivityList")};
    ROAD_STEP(centreList(f, QStringLiteral("Un-Assigned Emails")));
    EXPECT_EQ(centreListed(f).count(QStringLiteral("Email ") + emailId), 1)
        << centreListed(f).join(QStringLiteral(", ")).toStdString();
    ROAD_STEP(centreClickRow(f, QStringLiteral("Email"), emailId));
    EXPECT_TRUE(f->preview()->isPageShown(QStringLiteral("Email")));
    picture(f, QStringLiteral("mail-1-unassigned"));
    crm::TActivityEmail *page = emailPage(f);
    ASSERT_TRUE(page);

    // Its header, its body as received, one attachment button for the PDF
    // (the picture is in the body).
    {
        const QString header = page->header()->toPlainText();
        for (const QString &held : {QStringLiteral("Offer"), kHarbourAccounts, QStringLiteral("Sent:"),
                                    QStringLiteral("To:"), kOffice})
            EXPECT_TRUE(header.contains(held)) << held.toStdString() << " is not in the header:\n"
                                               << header.toStdString();
        EXPECT_TRUE(page->htmlView()->isVisible());
        EXPECT_TRUE(page->htmlView()->toPlainText().contains(mark)) << page->htmlView()->toPlainText().toStdString();
        EXPECT_EQ(attachmentButtons(page), QStringList{QStringLiteral("offer.pdf")});
        EXPECT_TRUE(page->attachmentBar()->isVisible());
        EXPECT_EQ(page->currentEmail().Subject, QStringLiteral("Offer"));
    }
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("mail-2-shown"));

    // "Assign Email" → "Customer" Harbour Marine.
    bool assigned = false;
    onDialog(QStringLiteral("Email Assignment"), [&assigned](QWidget *d) {
        assigned = true;
        fitsTheScreen(d);
        ROAD_STEP(choose(d->findChild<QComboBox *>(QStringLiteral("cbxType")), QStringLiteral("Customer")));
        settle();
        QWidget *value = d->findChild<QWidget *>(QStringLiteral("edtValue"));
        ASSERT_TRUE(value) << "no value box";
        auto *line = qobject_cast<QLineEdit *>(value);
        if (!line)
            line = value->findChild<QLineEdit *>();
        ROAD_STEP(type(line, QStringLiteral("Harbour Marine")));
        settle();
        picture(d, QStringLiteral("mail-3-assignment"));
        auto *button = d->findChild<QToolButton *>(QStringLiteral("btnAssign"));
        ASSERT_TRUE(button) << "no assign button";
        EXPECT_EQ(button->text().remove(QLatin1Char('&')), QStringLiteral("Assign"));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    });
    ROAD_STEP(centrePopup(f, QStringLiteral("Assign Email")));
    settle(20);
    ASSERT_TRUE(assigned) << "no \"Email Assignment\"";
    EXPECT_EQ(rows(QStringLiteral("select EMAILTYPE, EMAILVALUE from EMAILLOG where EMAILID = :I"),
                   {{QStringLiteral("I"), emailId}}),
              QStringLiteral("Customer|Harbour Marine"));
    EXPECT_FALSE(centreListed(f).contains(QStringLiteral("Email ") + emailId))
        << "still listed as un-assigned: " << centreListed(f).join(QStringLiteral(", ")).toStdString();

    // It now lists under Harbour Marine.
    ROAD_STEP(centreList(f, QStringLiteral("Customer"), QStringLiteral("Harbour Marine")));
    ROAD_STEP(centreClickRow(f, QStringLiteral("Email"), emailId));
    picture(f, QStringLiteral("mail-4-under-harbour-marine"));

    // "Reply": the mail window with "RE: Offer" to the sender, the picture
    // under its bare name in the body and attached, the PDF not; Send.
    bool composed = false;
    onMailWindow([&composed, &logoPath](reporting::TfrmComposeEmail *m) {
        composed = true;
        activate(m);
        fitsTheScreen(m);
        picture(m, QStringLiteral("mail-5-reply"));
        EXPECT_EQ(m->edtSubject->text(), QStringLiteral("RE: Offer"));
        EXPECT_TRUE(m->edtTo->text().contains(kHarbourAccounts)) << m->edtTo->text().toStdString();
        const QString body = mailWindowBody(m);
        EXPECT_FALSE(body.contains(logoPath)) << "the reply names the stored path";
        EXPECT_TRUE(body.contains(QStringLiteral("logo.png"))) << body.toStdString();
        const QStringList attached = listItems(m->lstAttachments);
        EXPECT_EQ(attached.filter(QStringLiteral("logo.png")).size(), 1)
            << attached.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(attached.filter(QStringLiteral("offer.pdf")).isEmpty())
            << attached.join(QLatin1Char(',')).toStdString();
        QTest::mouseClick(m->btnSend, Qt::LeftButton);
    });
    ROAD_STEP(clickPreviewButton(f, QStringLiteral("Reply")));
    ASSERT_TRUE(QTest::qWaitFor([&composed] { return composed; }, 10000)) << "no mail window came up";
    settle(20);

    // The server holds the reply: to the sender, the picture attached.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !mailboxFilesWith(servers, {mark, QStringLiteral("Subject: RE: Offer")}).isEmpty(); }, 10000))
        << "the reply did not reach the server";
    const QString sent =
        QString::fromUtf8(fileBytes(mailboxFilesWith(servers, {mark, QStringLiteral("Subject: RE: Offer")}).first()));
    EXPECT_TRUE(headerOf(sent, "To").contains(kHarbourAccounts)) << sent.left(2000).toStdString();
    EXPECT_TRUE(headerOf(sent, "Cc").isEmpty()) << sent.left(2000).toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("filename=\"logo.png\""))
                || sent.contains(QStringLiteral("filename=logo.png")))
        << sent.left(2000).toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("offer.pdf\""))) << "the offer travelled with the reply";
    // A sent mail's window is gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return !shown<reporting::TfrmComposeEmail>(); }, 5000))
        << "the mail window stayed open after Send";
    if (auto *left = shown<reporting::TfrmComposeEmail>())
        left->reject();
}

// The demo's own offer, as the installed demo shows it: its picture read
// from the program folder's file it names, its PDF offered as a button.
TEST_F(MailRoadTest, TheDemosOfferShowsItsPictureAndOffersItsPdf)
{
    const QString emailId = rows(QStringLiteral("select EMAILID from EMAILLOG where EMAILSUBJECT = 'Offer'"));
    ASSERT_FALSE(emailId.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select EMAILTYPE, EMAILVALUE from EMAILLOG where EMAILID = :I"),
                   {{QStringLiteral("I"), emailId}}),
              QStringLiteral("Customer|Harbour Marine"));
    // Slipway Services' plain enquiry is filed nowhere.
    EXPECT_EQ(rows(QStringLiteral("select EMAILSUBJECT, EMAILHTMLBODY from EMAILLOG where EMAILTYPE is null")),
              QStringLiteral("Hull cleaning prices|"));
    // Its stored files are named under the program folder ("{AppPath}"),
    // as the installed demo has them: the mail view reads the letterhead
    // from there once pictures are on, and nothing before.
    {
        common::THtmlMailView view;
        view.resize(600, 400);
        view.setAttachments(rows(QStringLiteral("select EMAILATTACHMENTS from EMAILLOG where EMAILID = :I"),
                                 {{QStringLiteral("I"), emailId}})
                                .split(QLatin1Char(',')));
        view.setMailHtml(rows(QStringLiteral("select EMAILHTMLBODY from EMAILLOG where EMAILID = :I"),
                              {{QStringLiteral("I"), emailId}}));
        EXPECT_EQ(picturesShown(&view), 0);
        view.setImagesEnabled(true);
        EXPECT_EQ(picturesShown(&view), 1) << "the demo's logo.png is not read from the program folder";
    }
    auto *f = openFromMenu<TfrmActivityCentre>(main->CRMMenu, QStringLiteral("acOC"),
                                               QStringLiteral("Operations Centre"));
    ASSERT_TRUE(f);
    settle(20);
    ROAD_STEP(centreList(f, QStringLiteral("Customer"), QStringLiteral("Harbour Marine")));
    ROAD_STEP(centreClickRow(f, QStringLiteral("Email"), emailId));
    crm::TActivityEmail *page = emailPage(f);
    ASSERT_TRUE(page);
    EXPECT_EQ(attachmentButtons(page), QStringList{QStringLiteral("offer.pdf")});
    // Pictures are off when the centre opens; "Show Images" reads the
    // letterhead from the demo's stored file.
    EXPECT_EQ(picturesShown(page->htmlView()), 0);
    ROAD_STEP(clickPreviewButton(f, QStringLiteral("Show Images")));
    EXPECT_EQ(picturesShown(page->htmlView()), 1) << "the demo's logo.png was not shown from the program folder";
    picture(f, QStringLiteral("mail-6-demo-offer"));
    ROAD_STEP(clickPreviewButton(f, QStringLiteral("Show Images")));
    EXPECT_EQ(picturesShown(page->htmlView()), 0);
}

} // namespace
