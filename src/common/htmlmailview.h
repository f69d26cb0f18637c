#pragma once
// The body of an e-mail, received or sent, shown read-only. Mail comes from
// outside, so the view reads nothing on the body's say-so alone: a picture
// is taken from a file only when that file is one of the e-mail's own
// stored attachments, a remote picture only while the user has switched
// pictures on (and then over HTTP or HTTPS, within a time and size limit,
// since fetching it tells the sender the mail was read), and a clicked link
// reaches the shell only as a web or mail address. The body is shown as it
// was received, accents and all.

#include <QHash>
#include <QStringList>
#include <QTextBrowser>

namespace common {

// What a view of outside HTML gives for a resource it will not read: an
// empty value (a blank one-pixel picture) rather than none, since for none
// the document would go on to read a local file of that name itself.
QVariant RefusedResource(int type);

class THtmlMailView : public QTextBrowser {
    Q_OBJECT
public:
    // A remote picture is given this long and this many bytes at most.
    static constexpr int kPictureTimeoutMs = 10000;
    static constexpr qint64 kPictureMaxBytes = 10 * 1024 * 1024;

    explicit THtmlMailView(QWidget *parent = nullptr);

    // The e-mail's stored attachment files (the only files a picture may be
    // read from).
    void setAttachments(const QStringList &Paths);
    QStringList attachments() const { return m_attachments; }

    // Pictures are off until switched on; switching shows the current body
    // again so that its pictures follow.
    void setImagesEnabled(bool Enabled);
    bool imagesEnabled() const { return m_imagesEnabled; }

    // The body as received.
    void setMailHtml(const QString &Html);
    QString mailHtml() const { return m_html; }

    // The file a picture source names once the mail program's wrappings are
    // taken off: "URL(" … ")" around it and every "cid:" in it.
    static QString PictureFileOfSource(const QString &Source);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    QVariant remotePicture(const QUrl &url) const;
    QVariant attachedPicture(const QString &source) const;

    QStringList m_attachments;
    QString m_html;
    // What each picture source gave under the current body and setting.
    QHash<QString, QVariant> m_fetched;
    bool m_imagesEnabled = false;
};

} // namespace common
