#include "httpclient.h"

#include <QUrl>

#include <atomic>

#include <curl/curl.h>

namespace net {

namespace {

struct Sink {
    QByteArray *body;
    qint64 maxBytes;
    bool overflow = false;
};

size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t bytes = size * count;
    if (sink->body->size() + qint64(bytes) > sink->maxBytes) {
        sink->overflow = true;
        return 0; // makes curl stop with a write error
    }
    sink->body->append(data, qsizetype(bytes));
    return bytes;
}

// curl_global_init is not thread-safe; the first client does it, once.
void initialiseCurl()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

HttpClient::HttpClient(HttpClientOptions options) : m_options(std::move(options))
{
    initialiseCurl();
}

HttpClient::~HttpClient()
{
    disconnect();
}

void HttpClient::disconnect()
{
    if (m_handle)
        curl_easy_cleanup(static_cast<CURL *>(m_handle));
    m_handle = nullptr;
}

namespace {
std::atomic<int> g_lastResponseCode{0};
}

int LastResponseCode()
{
    return g_lastResponseCode.load();
}

void SetLastResponseCode(int Code)
{
    g_lastResponseCode.store(Code);
}

bool HttpClient::get(const QString &url, QByteArray &body)
{
    return keepSuccess(url, send(QStringLiteral("GET"), url), body);
}

bool HttpClient::post(const QString &url, const QByteArray &body, const QString &contentType, QByteArray &answer)
{
    return keepSuccess(url, send(QStringLiteral("POST"), url, body, contentType), answer);
}

bool HttpClient::keepSuccess(const QString &url, HttpAnswer result, QByteArray &body)
{
    body.clear();
    if (!result.error.isEmpty())
        return false;
    if (!result.succeeded()) {
        m_error = QStringLiteral("The request to %1 was answered with status %2").arg(url).arg(result.status);
        return false;
    }
    body = std::move(result.body);
    return true;
}

HttpAnswer HttpClient::send(const QString &method, const QString &url, const QByteArray &requestBody,
                            const QString &contentType)
{
    HttpAnswer result;
    m_error.clear();
    m_lastStatus = 0;
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_error = QStringLiteral("The address %1 is not an http or https address").arg(url);
        result.error = m_error;
        return result;
    }
    if (!m_handle)
        m_handle = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_handle);
    if (!curl) {
        m_error = QStringLiteral("The request to %1 could not be made").arg(url);
        result.error = m_error;
        return result;
    }
    curl_easy_reset(curl);
    const QByteArray address = parsed.toEncoded();
    const QByteArray caFile = m_options.caFile.toLocal8Bit();
    Sink sink{&result.body, m_options.maxBytes};
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (m_options.tls12AtLeast)
        curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = m_options.userName.toUtf8();
    const QByteArray password = m_options.password.toUtf8();
    if (m_options.basicAuthentication) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
    }
    // An empty list: every encoding this libcurl can unpack.
    if (m_options.acceptCompressed)
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_slist *headers = nullptr;
    const QByteArray typeHeader = QByteArray("Content-Type: ") + contentType.toUtf8();
    if (method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requestBody.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, requestBody.constData());
        // curl would otherwise name a form type of its own.
        headers = curl_slist_append(headers, contentType.isEmpty() ? "Content-Type:" : typeHeader.constData());
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_options.timeoutMs));
    if (m_options.connectTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    if (headers)
        curl_slist_free_all(headers);
    if (sink.overflow) {
        m_error = QStringLiteral("The answer from %1 is larger than %2 bytes").arg(url).arg(m_options.maxBytes);
        result.body.clear();
        result.error = m_error;
        return result;
    }
    if (code != CURLE_OK) {
        const QString detail = errorText[0] ? QString::fromLocal8Bit(errorText) : QString::fromLatin1(curl_easy_strerror(code));
        m_error = QStringLiteral("The request to %1 failed: %2").arg(url, detail);
        result.body.clear();
        result.error = m_error;
        return result;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    m_lastStatus = result.status;
    return result;
}

} // namespace net
