#include "platform/net/ftp.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace net {

namespace {

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One connection: the easy handle with the server's settings, the last
// reply line the server gave, and the error text.
class FtpCall {
public:
    explicit FtpCall(const FtpServer &server) : m_server(server)
    {
        checkServerAddress(server.host, server.port);
        initCurl();
        m_curl = curl_easy_init();
        if (!m_curl)
            throw TransferError(QStringLiteral("FTP: the transfer library could not start"));
        m_error[0] = 0;
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, server.user.toUtf8().constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, server.password.toUtf8().constData());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // A stalled transfer (under 1 byte a second for a minute) fails.
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, 0L);
        curl_easy_setopt(m_curl, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
        if (server.passive)
            curl_easy_setopt(m_curl, CURLOPT_FTPPORT, nullptr);
        else
            curl_easy_setopt(m_curl, CURLOPT_FTPPORT, "-");
        if (server.tlsWhenOffered) {
            curl_easy_setopt(m_curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
            if (!server.caFile.trimmed().isEmpty())
                curl_easy_setopt(m_curl, CURLOPT_CAINFO, server.caFile.trimmed().toUtf8().constData());
        }
        curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, &FtpCall::onDebug);
        curl_easy_setopt(m_curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    }
    // Closing the handle ends the connection: a transfer still running is
    // dropped and QUIT is sent.
    ~FtpCall() { curl_easy_cleanup(m_curl); }
    FtpCall(const FtpCall &) = delete;
    FtpCall &operator=(const FtpCall &) = delete;

    CURL *handle() const { return m_curl; }

    // The address of a path under the log-in folder, each segment encoded.
    QByteArray url(const QString &path, bool folder = false) const
    {
        QStringList segments;
        for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
        QString text = QStringLiteral("ftp://%1:%2/").arg(m_server.host).arg(m_server.port) + segments.join(QLatin1Char('/'));
        if (folder && !segments.isEmpty())
            text += QLatin1Char('/');
        return text.toUtf8();
    }

    void perform()
    {
        const CURLcode rc = curl_easy_perform(m_curl);
        if (rc != CURLE_OK)
            fail(QString::fromUtf8(m_error[0] ? m_error : curl_easy_strerror(rc)));
    }

    [[noreturn]] void fail(const QString &what)
    {
        QString text = QStringLiteral("FTP %1:%2: %3").arg(m_server.host).arg(m_server.port).arg(what.trimmed());
        if (!m_lastReply.isEmpty() && !text.contains(m_lastReply))
            text += QStringLiteral(" (%1)").arg(m_lastReply);
        throw TransferError(text);
    }

private:
    static int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        if (type == CURLINFO_HEADER_IN) {
            const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
            // The last reply, not its continuation lines.
            if (line.size() >= 3 && line[0].isDigit())
                static_cast<FtpCall *>(self)->m_lastReply = line;
        }
        return 0;
    }

    FtpServer m_server;
    CURL *m_curl = nullptr;
    char m_error[CURL_ERROR_SIZE];
    QString m_lastReply;
};

size_t readFile(char *buffer, size_t size, size_t count, void *file)
{
    const qint64 n = static_cast<QFile *>(file)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t writeDevice(char *data, size_t size, size_t count, void *device)
{
    const qint64 n = static_cast<QIODevice *>(device)->write(data, qint64(size * count));
    return n < 0 ? 0 : size_t(n);
}

size_t writeBytes(char *data, size_t size, size_t count, void *bytes)
{
    static_cast<QByteArray *>(bytes)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

void ftpUpload(const FtpServer &server, const QString &localFile, const QString &remoteFile)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("FTP: %1 cannot be read: %2").arg(localFile, file.errorString()));
    FtpCall call(server);
    curl_easy_setopt(call.handle(), CURLOPT_URL, call.url(remoteFile).constData());
    curl_easy_setopt(call.handle(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(call.handle(), CURLOPT_APPEND, 0L);
    curl_easy_setopt(call.handle(), CURLOPT_READFUNCTION, &readFile);
    curl_easy_setopt(call.handle(), CURLOPT_READDATA, &file);
    curl_easy_setopt(call.handle(), CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    call.perform();
}

void ftpDownload(const FtpServer &server, const QString &remoteFile, const QString &localFile, bool overwrite)
{
    checkServerAddress(server.host, server.port);
    if (!overwrite && QFileInfo::exists(localFile))
        throw TransferError(QStringLiteral("FTP: the local file %1 exists already and may not be overwritten").arg(localFile));
    // Written beside the target and put in its place only once complete, so
    // a failed transfer leaves an existing file as it was.
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly))
        throw TransferError(QStringLiteral("FTP: %1 cannot be written: %2").arg(localFile, file.errorString()));
    FtpCall call(server);
    curl_easy_setopt(call.handle(), CURLOPT_URL, call.url(remoteFile).constData());
    curl_easy_setopt(call.handle(), CURLOPT_WRITEFUNCTION, &writeDevice);
    curl_easy_setopt(call.handle(), CURLOPT_WRITEDATA, static_cast<QIODevice *>(&file));
    call.perform();
    if (!file.commit())
        throw TransferError(QStringLiteral("FTP: %1 cannot be written: %2").arg(localFile, file.errorString()));
}

QStringList ftpList(const FtpServer &server, const QString &remoteFolder)
{
    FtpCall call(server);
    QByteArray listing;
    curl_easy_setopt(call.handle(), CURLOPT_URL, call.url(remoteFolder, true).constData());
    curl_easy_setopt(call.handle(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(call.handle(), CURLOPT_WRITEFUNCTION, &writeBytes);
    curl_easy_setopt(call.handle(), CURLOPT_WRITEDATA, &listing);
    call.perform();
    QStringList names;
    for (const QByteArray &line : listing.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        // Some servers answer NLST with paths: the bare name is wanted.
        if (!name.isEmpty())
            names << name.section(QLatin1Char('/'), -1);
    }
    return names;
}

void ftpDelete(const FtpServer &server, const QString &remoteFile)
{
    if (remoteFile.contains(QLatin1Char('\r')) || remoteFile.contains(QLatin1Char('\n')))
        throw TransferError(QStringLiteral("FTP: the file name holds a line break"));
    FtpCall call(server);
    const QByteArray command = "DELE " + remoteFile.toUtf8();
    curl_slist *commands = curl_slist_append(nullptr, command.constData());
    curl_easy_setopt(call.handle(), CURLOPT_URL, call.url(QString(), true).constData());
    curl_easy_setopt(call.handle(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(call.handle(), CURLOPT_QUOTE, commands);
    try {
        call.perform();
    } catch (...) {
        curl_slist_free_all(commands);
        throw;
    }
    curl_slist_free_all(commands);
}

} // namespace net
