#include "common/htmlmailview.h"

#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/net/httpclient.h"
#include "platform/os/shell.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

namespace common {

namespace {

// Mail programs write sources of up to 255 characters; anything longer is
// cut there, as they would.
constexpr int kMaxSourceLength = 255;

QString comparablePath(const QString &path)
{
    QString p = path.trimmed();
    if (p.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        p = QUrl(p).toLocalFile();
    return QDir::cleanPath(QDir::fromNativeSeparators(p));
}

} // namespace

QVariant RefusedResource(int type)
{
    if (type == QTextDocument::ImageResource) {
        // Not a null picture either: for one of those the picture handler
        // loads the file the source names on its own.
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }
    return QVariant(QString());
}

THtmlMailView::THtmlMailView(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HtmlMailView"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        core::RunHandler([&] {
            const QString target = url.toString();
            // A file or another scheme in a mail could start a program or
            // open a document the sender chose: only web and mail addresses.
            if (!os::isAllowedScheme(url.scheme())) {
                core::ShowMessageDialog(os::schemeRefusal(target), core::MsgKind::Error, ui::BtnOK);
                return;
            }
            core::OpenFileWithShell(target);
        });
    });
}

void THtmlMailView::setAttachments(const QStringList &Paths)
{
    m_attachments.clear();
    for (const QString &p : Paths)
        if (!p.trimmed().isEmpty())
            m_attachments << p.trimmed();
}

void THtmlMailView::setImagesEnabled(bool Enabled)
{
    if (m_imagesEnabled == Enabled)
        return;
    m_imagesEnabled = Enabled;
    setMailHtml(m_html);
}

void THtmlMailView::setMailHtml(const QString &Html)
{
    m_html = Html;
    m_fetched.clear();
    // Clearing drops the pictures the document kept, so that they are asked
    // for again under the current setting.
    document()->clear();
    setHtml(Html);
}

QString THtmlMailView::PictureFileOfSource(const QString &Source)
{
    QString s = Source.left(kMaxSourceLength).trimmed();
    if (s.startsWith(QLatin1String("URL("), Qt::CaseInsensitive) && s.endsWith(QLatin1Char(')')))
        s = s.mid(4, s.size() - 5);
    s.remove(QStringLiteral("cid:"), Qt::CaseInsensitive);
    return s.trimmed();
}

QVariant THtmlMailView::loadResource(int type, const QUrl &name)
{
    // Style sheets and anything else the body names are never read.
    if (type != QTextDocument::ImageResource || !m_imagesEnabled)
        return RefusedResource(type);
    const QString key = name.toString();
    const auto known = m_fetched.constFind(key);
    if (known != m_fetched.constEnd())
        return *known;
    const QString scheme = name.scheme().toLower();
    QVariant picture;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        picture = remotePicture(name);
    } else if (scheme == QLatin1String("file")) {
        // A source without a scheme arrives made absolute against the
        // current folder: a "URL(" wrapping is found where it begins.
        QString source = name.toLocalFile();
        const qsizetype wrapped = source.indexOf(QLatin1String("URL("), 0, Qt::CaseInsensitive);
        if (wrapped > 0 && source.endsWith(QLatin1Char(')')))
            source = source.mid(wrapped);
        picture = attachedPicture(source);
    } else {
        picture = attachedPicture(QUrl::fromPercentEncoding(key.toUtf8()));
    }
    if (picture.isNull())
        picture = RefusedResource(type);
    // A picture that failed is not asked for again on the next layout.
    m_fetched.insert(key, picture);
    return picture;
}

QVariant THtmlMailView::remotePicture(const QUrl &url) const
{
    net::HttpClient client({.timeoutMs = kPictureTimeoutMs, .maxBytes = kPictureMaxBytes});
    QByteArray body;
    if (!client.get(url.toString(), body))
        return {};
    const QImage image = QImage::fromData(body);
    return image.isNull() ? QVariant() : QVariant(image);
}

QVariant THtmlMailView::attachedPicture(const QString &source) const
{
    const QString wanted = comparablePath(PictureFileOfSource(source));
    if (wanted.isEmpty())
        return {};
    for (const QString &attachment : m_attachments) {
        if (comparablePath(attachment).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // The stored attachment is read, never the path the body wrote; a
        // stored "{AppPath}" path (the demo's own files) is the program
        // folder's.
        QFile file(core::ExpandPath(attachment));
        if (file.size() > kPictureMaxBytes || !file.open(QIODevice::ReadOnly))
            return {};
        const QImage image = QImage::fromData(file.readAll());
        return image.isNull() ? QVariant() : QVariant(image);
    }
    return {};
}

} // namespace common
