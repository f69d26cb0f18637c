// The mail view as a received e-mail meets it: pictures only from the
// e-mail's own attachments or, once the user asks, from the web; links to
// the shell only as web and mail addresses; the text as it came.

#include "common/htmlmailview.h"
#include "common/textutil.h"
#include "platform/os/shell.h"
#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

QByteArray pngBytes(const QColor &colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A web server on the loopback that counts what it is asked for.
class PictureServer {
public:
    PictureServer()
    {
        m_server.Get("/pixel.png", [this](const httplib::Request &, httplib::Response &res) {
            ++pixelRequests;
            const QByteArray png = pngBytes(Qt::red);
            res.set_content(png.constData(), size_t(png.size()), "image/png");
        });
        // Larger than a picture may be.
        m_server.Get("/huge.png", [this](const httplib::Request &, httplib::Response &res) {
            ++hugeRequests;
            std::string body = pngBytes(Qt::blue).toStdString();
            body.resize(size_t(common::THtmlMailView::kPictureMaxBytes) + 1024, '\0');
            res.set_content(body, "image/png");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~PictureServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

    std::atomic<int> pixelRequests{0};
    std::atomic<int> hugeRequests{0};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

class HtmlMailViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        logo = folder.filePath(QStringLiteral("logo.png"));
        other = folder.filePath(QStringLiteral("private.png"));
        for (const QString &path : {logo, other}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pngBytes(Qt::green));
        }
        ui::clearShownMessages();
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        view.resize(600, 400);
        view.show();
    }
    void TearDown() override
    {
        os::setDesktopOpener({});
        ui::setMessageAnswerer({});
    }

    // Lays the body out, which is when the document asks for its pictures,
    // and tells whether the picture of that source came: ours are 4 by 3
    // (a picture that did not come shows the style's empty-file sign).
    bool pictureShown(const QString &source)
    {
        view.document()->size();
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
    PictureServer server;
    const QString pixel = server.url("/pixel.png");
    view.setMailHtml(QStringLiteral("<p>Hello</p><img src=\"%1\">").arg(pixel));
    EXPECT_FALSE(view.imagesEnabled());
    EXPECT_FALSE(pictureShown(pixel));
    EXPECT_EQ(server.pixelRequests.load(), 0);

    view.setImagesEnabled(true);
    EXPECT_TRUE(pictureShown(pixel));
    // Laying the body out again asks the server nothing more.
    view.resize(300, 500);
    view.document()->size();
    EXPECT_EQ(server.pixelRequests.load(), 1);

    // Off again: the shown body drops the picture, nothing is fetched.
    view.setImagesEnabled(false);
    EXPECT_FALSE(pictureShown(pixel));
    EXPECT_EQ(server.pixelRequests.load(), 1);
}

TEST_F(HtmlMailViewTest, OversizedRemotePictureLeftEmpty)
{
    PictureServer server;
    const QString huge = server.url("/huge.png");
    view.setImagesEnabled(true);
    view.setMailHtml(QStringLiteral("<img src=\"%1\">").arg(huge));
    EXPECT_FALSE(pictureShown(huge));
    EXPECT_EQ(server.hugeRequests.load(), 1);
}

TEST_F(HtmlMailViewTest, FilePicturesOnlyFromTheAttachments)
{
    const QString cidLogo = QStringLiteral("cid:") + logo;
    const QString wrappedLogo = QStringLiteral("URL(") + logo + QLatin1Char(')');
    view.setAttachments({logo, folder.filePath(QStringLiteral("offer.pdf"))});
    view.setImagesEnabled(true);
    view.setMailHtml(QStringLiteral("<img src=\"%1\"><img src=\"%2\"><img src=\"%3\"><img src=\"%4\">")
                         .arg(logo, cidLogo, wrappedLogo, QUrl::fromLocalFile(other).toString()));
    EXPECT_TRUE(pictureShown(logo));
    EXPECT_TRUE(pictureShown(cidLogo));
    EXPECT_TRUE(pictureShown(wrappedLogo));
    // A real picture on the disk, but not one the e-mail carries.
    EXPECT_FALSE(pictureShown(QUrl::fromLocalFile(other).toString()));
    EXPECT_FALSE(pictureShown(other));
    // Nor one that only shares the attachment's name.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString namesake = folder.filePath(QStringLiteral("sub/logo.png"));
    ASSERT_TRUE(QFile::copy(logo, namesake));
    view.setMailHtml(QStringLiteral("<img src=\"%1\">").arg(namesake));
    EXPECT_FALSE(pictureShown(namesake));
}

TEST_F(HtmlMailViewTest, AttachedPictureWaitsForImagesToo)
{
    view.setAttachments({logo});
    view.setMailHtml(QStringLiteral("<img src=\"%1\">").arg(logo));
    EXPECT_FALSE(pictureShown(logo));
    view.setImagesEnabled(true);
    EXPECT_TRUE(pictureShown(logo));
}

TEST_F(HtmlMailViewTest, PictureFileOfSource)
{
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
        opened.clear();
        ui::clearShownMessages();
        emit view.anchorClicked(QUrl(QString::fromUtf8(c.link)));
        if (c.opens) {
            EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.link)}) << c.link;
            EXPECT_TRUE(ui::shownMessages().isEmpty()) << c.link;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.link;
            ASSERT_EQ(ui::shownMessages().size(), 1) << c.link;
            EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error) << c.link;
        }
    }
}

TEST_F(HtmlMailViewTest, BodyShownAsReceived)
{
    view.setMailHtml(QStringLiteral("<p>Caf\u00e9 M\u00fcller</p>"));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Caf\u00e9 M\u00fcller"));
    EXPECT_EQ(view.mailHtml(), QStringLiteral("<p>Caf\u00e9 M\u00fcller</p>"));
}

TEST(StripNonAsciiCharsTest, DropsEveryCharacterAbove127)
{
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
