// The mail view as a received e-mail meets it: pictures only from the
// e-mail's own attachments or, once the user asks, from the web; links to
// the shell only as web and mail addresses; the text as it came.

#include "common/htmlmailview.h"
#include "common/textutil.h"
#include "platform/os/shell.h"
#include "platform/ui/messagebox.h"
#include "support/pictureserver.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

namespace {

using testsupport::pngBytes;

// The web's pictures: a small one, and one larger than a picture may be.
class MailPictures : public testsupport::PictureServer {
public:
    // The pictures are made while the base class is still being constructed, which is why huge()
    // is static and uses no member.
    MailPictures() : PictureServer({{"/pixel.png", pngBytes(Qt::red)}, {"/huge.png", huge()}}) {}

private:
    static QByteArray huge()
    {
        // The body starts with a complete PNG and is padded with zero bytes to exactly 1024 bytes
        // over the limit, whatever size the PNG itself has. Its size, not a broken picture, is
        // what must get it refused.
        QByteArray body = pngBytes(Qt::blue);
        body.append(QByteArray(qsizetype(common::THtmlMailView::kPictureMaxBytes) + 1024 - body.size(), '\0'));
        return body;
    }
};

class HtmlMailViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        logo = folder.filePath(QStringLiteral("logo.png"));
        other = folder.filePath(QStringLiteral("private.png"));
        // Both files hold real pictures, so a refusal of the second one cannot come from
        // unreadable data.
        for (const QString &path : {logo, other}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pngBytes(Qt::green));
        }
        ui::clearShownMessages();
        // Messages are answered with OK at once, so a refused link does not leave the test waiting
        // at a box.
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
        // Links are recorded instead of reaching the desktop, and reported as opened.
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        view.resize(600, 400);
        view.show();
    }
    void TearDown() override
    {
        // The opener refers to this fixture, so it must be taken out before the fixture is
        // destroyed.
        os::setDesktopOpener({});
        ui::setMessageAnswerer({});
    }

    // Lays the body out, which is when the document asks for its pictures,
    // and tells whether the picture of that source came: ours are 4 by 3
    // (a picture that did not come shows the style's empty-file sign).
    bool pictureShown(const QString &source)
    {
        view.document()->size();
        // The resource may be held as a pixmap or as an image, so both are read. A variant with
        // neither converts to an empty image, whose size does not match.
        const QVariant shown = view.document()->resource(QTextDocument::ImageResource, QUrl(source));
        const QSize size = shown.userType() == QMetaType::QPixmap
                               ? qvariant_cast<QPixmap>(shown).size()
                               : qvariant_cast<QImage>(shown).size();
        return size == QSize(4, 3);
    }

    QTemporaryDir folder;
    QString logo, other;
    QStringList opened;
    common::THtmlMailView view;
};

TEST_F(HtmlMailViewTest, RemotePicturesOnlyWhileSwitchedOn)
{
    MailPictures server;
    const QString pixel = server.url("/pixel.png");
    // Pictures are off in a new view. The request count matters as much as the display: a picture
    // fetched but not shown would already tell the sender that the mail was opened.
    view.setMailHtml(QStringLiteral("<p>Hello</p><img src=\"%1\">").arg(pixel));
    EXPECT_FALSE(view.imagesEnabled());
    EXPECT_FALSE(pictureShown(pixel));
    EXPECT_EQ(server.requests("/pixel.png"), 0);

    // Switching on applies to the body already shown; the HTML is not set again.
    view.setImagesEnabled(true);
    EXPECT_TRUE(pictureShown(pixel));
    // Laying the body out again asks the server nothing more.
    view.resize(300, 500);
    view.document()->size();
    EXPECT_EQ(server.requests("/pixel.png"), 1);

    // Off again: the shown body drops the picture, nothing is fetched.
    view.setImagesEnabled(false);
    EXPECT_FALSE(pictureShown(pixel));
    EXPECT_EQ(server.requests("/pixel.png"), 1);
}

TEST_F(HtmlMailViewTest, OversizedRemotePictureLeftEmpty)
{
    MailPictures server;
    const QString huge = server.url("/huge.png");
    // Here the pictures are on before the body is set, the other way round from the test above.
    view.setImagesEnabled(true);
    view.setMailHtml(QStringLiteral("<img src=\"%1\">").arg(huge));
    EXPECT_FALSE(pictureShown(huge));
    // The picture was asked for once, and looking it up again after the refusal sends no second
    // request.
    EXPECT_EQ(server.requests("/huge.png"), 1);
}

TEST_F(HtmlMailViewTest, FilePicturesOnlyFromTheAttachments)
{
    // The same attachment is named in three ways: by its plain path, with a cid: prefix, and
    // wrapped in URL().
    const QString cidLogo = QStringLiteral("cid:") + logo;
    const QString wrappedLogo = QStringLiteral("URL(") + logo + QLatin1Char(')');
    // The PDF does not exist on the disk; naming it among the attachments does no harm to the
    // others.
    view.setAttachments({logo, folder.filePath(QStringLiteral("offer.pdf"))});
    view.setImagesEnabled(true);
    view.setMailHtml(QStringLiteral("<img src=\"%1\"><img src=\"%2\"><img src=\"%3\"><img src=\"%4\">")
                         .arg(logo, cidLogo, wrappedLogo, QUrl::fromLocalFile(other).toString()));
    EXPECT_TRUE(pictureShown(logo));
    EXPECT_TRUE(pictureShown(cidLogo));
    EXPECT_TRUE(pictureShown(wrappedLogo));
    // A real picture on the disk, but not one the e-mail carries.
    EXPECT_FALSE(pictureShown(QUrl::fromLocalFile(other).toString()));
    // The plain path is not in the body at all. It is asked of the document directly, and refused
    // as well.
    EXPECT_FALSE(pictureShown(other));
    // Nor one that only shares the attachment's name.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString namesake = folder.filePath(QStringLiteral("sub/logo.png"));
    // The copy has the same bytes and the same file name, so only the full path can tell it from
    // the attachment.
    ASSERT_TRUE(QFile::copy(logo, namesake));
    view.setMailHtml(QStringLiteral("<img src=\"%1\">").arg(namesake));
    EXPECT_FALSE(pictureShown(namesake));
}

TEST_F(HtmlMailViewTest, AttachedPictureWaitsForImagesToo)
{
    // Being attached is not enough: the picture stays out until the user switches pictures on,
    // just like a remote one.
    view.setAttachments({logo});
    view.setMailHtml(QStringLiteral("<img src=\"%1\">").arg(logo));
    EXPECT_FALSE(pictureShown(logo));
    view.setImagesEnabled(true);
    EXPECT_TRUE(pictureShown(logo));
}

TEST_F(HtmlMailViewTest, PictureFileOfSource)
{
    // The URL wrapper goes in either letter case, but only together with its closing bracket;
    // without one the source stays as it is. The cid: mark also goes in either case, and wherever
    // it stands, so the fourth source loses both of its marks.
    const struct {
        const char *source;
        const char *file;
    } cases[] = {
        {"URL(C:\\Mail\\logo.png)", "C:\\Mail\\logo.png"},
        {"url(cid:C:\\Mail\\logo.png)", "C:\\Mail\\logo.png"},
        {"cid:/home/mail/logo.png", "/home/mail/logo.png"},
        {"CID:C:\\Mail\\cid:logo.png", "C:\\Mail\\logo.png"},
        {"URL(/home/mail/logo.png", "URL(/home/mail/logo.png"},
        {"/home/mail/logo.png", "/home/mail/logo.png"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::THtmlMailView::PictureFileOfSource(QString::fromUtf8(c.source)), QString::fromUtf8(c.file))
            << c.source;
    // A source is taken as at most 255 characters.
    const QString longSource = QStringLiteral("cid:") + QString(300, QLatin1Char('a'));
    // The cut comes before the prefix is removed: 304 characters become 255, and without the four
    // of "cid:" 251 remain.
    EXPECT_EQ(common::THtmlMailView::PictureFileOfSource(longSource), QString(251, QLatin1Char('a')));
}

TEST_F(HtmlMailViewTest, LinksOnlyAsWebAndMailAddresses)
{
    const struct {
        const char *link;
        bool opens;
    } cases[] = {
        {"https://harbour-marine.example/offer", true},
        {"http://harbour-marine.example/", true},
        {"mailto:accounts@harbour-marine.example", true},
        {"file:///usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://files.example/a.exe", false},
    };
    for (const auto &c : cases) {
        // Both records are emptied for each case, so that the checks below see the effect of this
        // link alone.
        opened.clear();
        ui::clearShownMessages();
        // The signal is emitted directly, as a click on the link in the body would do.
        emit view.anchorClicked(QUrl(QString::fromUtf8(c.link)));
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.link)}) << c.link;
            EXPECT_TRUE(ui::shownMessages().isEmpty()) << c.link;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.link;
            // A refused link shows exactly one error. The assertion also guards the call of
            // first() below.
            ASSERT_EQ(ui::shownMessages().size(), 1) << c.link;
            EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error) << c.link;
        }
    }
}

TEST_F(HtmlMailViewTest, BodyShownAsReceived)
{
    view.setMailHtml(QStringLiteral("<p>Caf\u00e9 M\u00fcller</p>"));
    // The accented letters have to survive both in the displayed text and in the HTML handed back.
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Caf\u00e9 M\u00fcller"));
    EXPECT_EQ(view.mailHtml(), QStringLiteral("<p>Caf\u00e9 M\u00fcller</p>"));
}

TEST(StripNonAsciiCharsTest, DropsEveryCharacterAbove127)
{
    // The limit lies between 127, which stays, and 128, which goes. Line breaks and tabs are below
    // it and stay. The emoji is stored as two UTF-16 units, both above the limit, so it disappears
    // without leaving half a character behind.
    const struct {
        QString text;
        QString stripped;
    } cases[] = {
        {QStringLiteral("Caf\u00e9 M\u00fcller"), QStringLiteral("Caf Mller")},
        {QStringLiteral("plain <b>text</b>\r\n\t~"), QStringLiteral("plain <b>text</b>\r\n\t~")},
        {QStringLiteral("\u20ac 5 \U0001F600!"), QStringLiteral(" 5 !")},
        {QString(), QString()},
        {QString(QChar(127)) + QChar(128), QString(QChar(127))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::StripNonAsciiChars(c.text), c.stripped) << c.text.toStdString();
}

} // namespace
