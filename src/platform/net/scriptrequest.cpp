/*
 * Makes one blocking HTTP or HTTPS exchange over libcurl and hands back its status, raw body,
 * decoded text and error. PerformScriptRequest sets up a handle, merges the script's own header
 * lines with the standard ones and runs the transfer, while three callbacks fill an Exchange on
 * its stack. The header lines of both directions then go to the request's own HeaderStore or,
 * without one, to a process-wide pair behind a mutex. That pair is emptied before the transfer and
 * filled after it, whether or not it succeeded.
 */
#include "scriptrequest.h"

#include <QMutex>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <vector>

#include <curl/curl.h>

namespace net {

namespace {

// ---- the last exchange's header lines, shared by every script host

QMutex g_headerLock;
// Both strings are read and written only under g_headerLock.
QString g_requestHeaders;
QString g_responseHeaders;
// Atomic, so it needs no lock; a transfer reads it once during setup, and a later change affects
// only later requests.
std::atomic<int> g_stallSeconds{120};

// A server that takes no connection at all is given up after this long.
constexpr long kConnectTimeoutMs = 30000;

// Replaces both strings under one lock, so they come from the same exchange. The two getters lock
// separately, so a store may fall between them.
void storeHeaders(const QString &Request, const QString &Response)
{
    QMutexLocker lock(&g_headerLock);
    g_requestHeaders = Request;
    g_responseHeaders = Response;
}

// ---- what the transfer collects

struct Exchange {
    QByteArray body;
    // The answer's header lines; a new status line (a proxy's CONNECT
    // answer, "100 Continue") starts them afresh.
    QStringList responseLines;
    QString statusLine;
    // The header block of the last request that went out.
    QStringList requestLines;
};

// libcurl calls this once per chunk, without a terminating zero. Returning anything but the full
// byte count would abort the transfer.
size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *x = static_cast<Exchange *>(user);
    x->body.append(data, qsizetype(size * count));
    return size * count;
}

// Receives one header line per call, including status lines and the blank line that ends a block.
// After "HTTP/1.1 100 Continue" and then "HTTP/1.1 200 OK", only the second status line and the
// lines following it remain. "X-A: one" followed by a line of tab and "two" is kept as "X-A: one
// two".
size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *x = static_cast<Exchange *>(user);
    const QString line = QString::fromLatin1(data, qsizetype(size * count));
    const QString trimmed = line.trimmed();
    if (line.startsWith(QLatin1String("HTTP/"))) {
        x->statusLine = trimmed;
        x->responseLines.clear();
    } else if (!trimmed.isEmpty()) {
        // A folded line continues the one before it.
        if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !x->responseLines.isEmpty())
            x->responseLines.last() += QLatin1Char(' ') + trimmed;
        else
            x->responseLines << trimmed;
    }
    return size * count;
}

// libcurl reports sent headers only through this callback, and only while CURLOPT_VERBOSE is on;
// the other kinds of trace data are dropped.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_OUT)
        return 0;
    auto *x = static_cast<Exchange *>(user);
    QStringList lines = QString::fromLatin1(data, qsizetype(size)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst(); // the request line
    // Assigned, not appended: when a login retry or a proxy tunnel sends several requests, the
    // last one stands.
    x->requestLines = lines;
    return 0;
}

QString headerText(const QStringList &Lines)
{
    QString text;
    for (const QString &line : Lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// The custom lines as name and value, in order; a repeated name (in any
// case) replaces the earlier value where it stood.
std::vector<std::pair<QString, QString>> customLines(const QString &Text)
{
    // Only the first equals sign splits, so "X=a=b" gives X and "a=b". Neither part is trimmed.
    std::vector<std::pair<QString, QString>> lines;
    if (Text.trimmed().isEmpty())
        return lines;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : Text.split(breaks, Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips a line without an equals sign (-1) and one with an empty name (0).
        if (eq <= 0)
            continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        bool replaced = false;
        for (auto &kept : lines)
            if (kept.first.compare(name, Qt::CaseInsensitive) == 0) {
                // Only the value changes, the first spelling stays: "A=1", "B=2", "a=3" end as
                // A=3, B=2. The spelling matters later, where the Accept names are compared by
                // exact case.
                kept.second = value;
                replaced = true;
            }
        if (!replaced)
            lines.emplace_back(name, value);
    }
    return lines;
}

// libcurl takes the lowest and the highest version in one number, joined by OR. Naming both pins
// the version; with the lowest alone, a request for TLS 1.2 could negotiate 1.3.
long curlTlsVersion(TlsMethod Method)
{
    switch (Method) {
    case TlsMethod::TLSv1:
        return long(CURL_SSLVERSION_TLSv1_0) | long(CURL_SSLVERSION_MAX_TLSv1_0);
    case TlsMethod::TLSv1_1:
        return long(CURL_SSLVERSION_TLSv1_1) | long(CURL_SSLVERSION_MAX_TLSv1_1);
    case TlsMethod::TLSv1_2:
        return long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2);
    case TlsMethod::SSLv2:
    case TlsMethod::SSLv3:
    case TlsMethod::SSLv23:
        break;
    }
    // The SSL versions are gone from the library; negotiating starts at a
    // version still considered safe.
    return long(CURL_SSLVERSION_TLSv1_2);
}

void initialiseCurl()
{
    // The initialiser of a static local runs once even when threads arrive together, so global
    // setup is complete before any of them makes a handle.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(done);
}

// Serves both a Content-Type value and a whole meta tag; quotes are optional, so charset=utf-8 and
// charset="utf-8" both give utf-8.
QString charsetOf(const QString &Text)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charset.match(Text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString declaredCharset(const QByteArray &Body)
{
    // Only the first 4096 bytes are searched. Latin-1 maps each byte to one character, so the
    // search works before the real encoding is known.
    const QString head = QString::fromLatin1(Body.left(4096));
    static const QRegularExpression xmlDecl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._:\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch x = xmlDecl.match(head);
    if (x.hasMatch())
        return x.captured(1);
    static const QRegularExpression meta(QStringLiteral("<meta[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    // Takes the first meta tag that names a charset, whether in a charset attribute or inside a
    // content attribute; tags without one are passed over.
    for (auto it = meta.globalMatch(head); it.hasNext();) {
        const QString found = charsetOf(it.next().captured(0));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

QString DecodeAnswerText(const QByteArray &Body, const QString &ContentType)
{
    QString name = charsetOf(ContentType);
    if (name.isEmpty())
        name = declaredCharset(Body);
    if (!name.isEmpty()) {
        // A name the decoder doesn't know leads straight to Latin-1. If that name came from
        // ContentType, the body's own declaration is not consulted.
        QStringDecoder decoder(name.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(Body);
    }
    return QString::fromLatin1(Body);
}

QString HeaderStore::requestHeaders() const
{
    QMutexLocker lock(&m_lock);
    return m_request;
}

QString HeaderStore::responseHeaders() const
{
    QMutexLocker lock(&m_lock);
    return m_response;
}

void HeaderStore::store(const QString &Request, const QString &Response)
{
    // Taken once for both assignments, so a reader on another thread never meets a half-written
    // string.
    QMutexLocker lock(&m_lock);
    m_request = Request;
    m_response = Response;
}

QString LastHttpRequestHeaders()
{
    QMutexLocker lock(&g_headerLock);
    return g_requestHeaders;
}

QString LastHttpResponseHeaders()
{
    QMutexLocker lock(&g_headerLock);
    return g_responseHeaders;
}

void ClearLastHttpHeaders()
{
    storeHeaders({}, {});
}

int ScriptRequestStallSeconds()
{
    return g_stallSeconds.load();
}

void SetScriptRequestStallSeconds(int Seconds)
{
    // At least 1, because a low-speed time of 0 switches libcurl's stall check off.
    g_stallSeconds.store(qMax(1, Seconds));
}

ScriptAnswer PerformScriptRequest(const ScriptRequest &Request)
{
    initialiseCurl();
    const auto keepHeaders = [&Request](const QString &Sent, const QString &Received) {
        if (Request.headerStore)
            Request.headerStore->store(Sent, Received);
        else
            storeHeaders(Sent, Received);
    };
    // Emptied first, so that a request failing early doesn't leave the previous exchange's lines
    // to be read as its own.
    keepHeaders({}, {});
    ScriptAnswer answer;
    CURL *curl = curl_easy_init();
    if (!curl) {
        answer.error = QStringLiteral("The request to %1 could not be made").arg(Request.url);
        return answer;
    }
    Exchange exchange;
    // libcurl writes its detailed message here during the transfer, so the buffer must outlive
    // curl_easy_perform. The leading zero marks that nothing was written.
    char errorText[CURL_ERROR_SIZE] = {0};
    const QByteArray url = Request.url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Other schemes libcurl may support, such as file or ftp, fail as an error instead of being
    // fetched.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for time-outs, which is not workable when transfers run on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // Under 1 byte per second for the whole stall time ends the transfer. There is no limit on the
    // total time, so a slow but moving download runs to its end.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(ScriptRequestStallSeconds()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &exchange);
    // Without this onDebug is never called and the request lines stay empty. With a debug function
    // set, the trace goes there and not to stderr.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    // TLS: always verified, at the version asked for.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate match the host name.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, curlTlsVersion(Request.tls));
    const QByteArray caFile = Request.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    const QUrl parsed(Request.url);
    if (parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && parsed.port() < 0
        && Request.sslPort > 0)
        curl_easy_setopt(curl, CURLOPT_PORT, long(Request.sslPort));

    // The proxy named, or none at all (not even one of the environment's).
    const QByteArray proxyHost = Request.proxyHost.trimmed().toUtf8();
    const QByteArray proxyUser = Request.proxyUser.toUtf8();
    const QByteArray proxyPass = Request.proxyPass.toUtf8();
    curl_easy_setopt(curl, CURLOPT_PROXY, proxyHost.constData());
    if (!proxyHost.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(Request.proxyPort));
        if (!proxyUser.isEmpty() || !proxyPass.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPass.constData());
        }
    }

    const QByteArray userAgent = Request.userAgent.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.constData());

    // The header lines: the standard ones, then the script's own.
    QString accept = QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    QString acceptEncoding, acceptCharset, acceptLanguage;
    bool acceptEncodingSet = false;
    std::vector<std::pair<QString, QString>> own;
    // Either one is enough, so a user name with an empty password still counts as a login.
    const bool credentials = !Request.userName.isEmpty() || !Request.password.isEmpty();
    // The two switches together express the rule: General has acceptNames only,
    // AcceptNamesSetFields has both, EveryLineExtra has fieldsWin only.
    const bool acceptNames = Request.customLineRule != CustomLineRule::EveryLineExtra;
    const bool fieldsWin = Request.customLineRule != CustomLineRule::General;
    auto isField = [](const QString &Name, const char *Field) {
        return Name.compare(QLatin1String(Field), Qt::CaseInsensitive) == 0;
    };
    for (const auto &[name, value] : customLines(Request.customHeaders)) {
        if (!acceptNames) {
            // Accept always has a value, Accept-Encoding one when the
            // answer may come compressed.
            if (isField(name, "Accept") || (Request.compression && isField(name, "Accept-Encoding")))
                continue;
        }
        if (fieldsWin && (isField(name, "User-Agent") || isField(name, "Host")))
            continue;
        // Basic authentication sent unasked takes the Authorization line.
        if (Request.basicAuthentication && credentials && isField(name, "Authorization"))
            continue;
        // From here letter case counts. Under General, "Accept=text/plain" replaces the default
        // value, while "accept=text/plain" lands in own and goes out as a further line.
        if (!acceptNames)
            own.emplace_back(name, value);
        else if (name == QLatin1String("Accept"))
            accept = value;
        else if (name == QLatin1String("Accept-Encoding")) {
            acceptEncoding = value;
            acceptEncodingSet = true;
        } else if (name == QLatin1String("Accept-Charset"))
            acceptCharset = value;
        else if (name == QLatin1String("Accept-Language"))
            acceptLanguage = value;
        else
            own.emplace_back(name, value);
    }
    std::vector<QByteArray> lines;
    auto add = [&lines](const QString &Name, const QString &Value) {
        // "Name;" is how an empty value goes out; "Name:" would remove it.
        lines.push_back(Value.isEmpty() ? Name.toUtf8() + ';' : Name.toUtf8() + ": " + Value.toUtf8());
    };
    add(QStringLiteral("Accept"), accept);
    if (!acceptCharset.isEmpty())
        add(QStringLiteral("Accept-Charset"), acceptCharset);
    if (!acceptLanguage.isEmpty())
        add(QStringLiteral("Accept-Language"), acceptLanguage);
    QByteArray encodings;
    // CURLOPT_ACCEPT_ENCODING both sends the header and makes libcurl inflate the answer. Without
    // compression a script's Accept-Encoding goes out as a plain line, and the body stays as the
    // server encoded it.
    if (Request.compression) {
        // For a script line "Accept-Encoding=br", General offers just "br" and
        // AcceptNamesSetFields offers "br, deflate, gzip, identity". EveryLineExtra never fills
        // acceptEncoding, so it offers the fixed list.
        if (Request.customLineRule == CustomLineRule::General)
            encodings = acceptEncodingSet ? acceptEncoding.toUtf8() : QByteArrayLiteral("gzip, deflate");
        else // the screens offer both after any value of the script's, then identity
            encodings = (acceptEncoding.isEmpty() ? QByteArray() : acceptEncoding.toUtf8() + ", ")
                        + QByteArrayLiteral("deflate, gzip, identity");
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, encodings.constData());
    } else if (acceptEncodingSet) {
        add(QStringLiteral("Accept-Encoding"), acceptEncoding);
    }
    if (!Request.contentType.isEmpty())
        add(QStringLiteral("Content-Type"), Request.contentType);
    else
        lines.push_back(QByteArrayLiteral("Content-Type:")); // none of the library's own either
    // A name with a bare colon removes libcurl's own line. Otherwise larger bodies could be
    // announced with Expect: 100-continue and wait for the server's go-ahead.
    lines.push_back(QByteArrayLiteral("Expect:"));
    const QByteArray user = Request.userName.toUtf8();
    const QByteArray password = Request.password.toUtf8();
    if (credentials && Request.basicAuthentication) {
        // User a with password b is sent as the Base64 of "a:b", YTpi, in the first request.
        lines.push_back(QByteArrayLiteral("Authorization: Basic ") + (user + ':' + password).toBase64());
    } else if (credentials) {
        // libcurl first asks without the login, then picks a method from those the server's 401
        // offers.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    for (const auto &[name, value] : own)
        add(name, value);
    // curl_slist_append copies each line, but the handle only borrows the list, so it is freed
    // after the transfer.
    curl_slist *headerList = nullptr;
    for (const QByteArray &line : lines)
        headerList = curl_slist_append(headerList, line.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    // Letter case doesn't matter. A method not handled below, HEAD for example, goes out as GET.
    const QString method = Request.method.toUpper();
    if (method == QLatin1String("POST") || method == QLatin1String("PUT") || method == QLatin1String("PATCH")) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets a body containing zero bytes go out whole. CURLOPT_POSTFIELDS
        // does not copy, so Request.body must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, Request.body.constData());
        // The transfer is still set up as a POST with its body; only the verb on the request line
        // changes.
        if (method != QLatin1String("POST"))
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method == QLatin1String("PUT") ? "PUT" : "PATCH");
    } else if (method == QLatin1String("DELETE")) {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        // Not every failure fills the buffer, hence the generic text for the code. Status stays 0
        // and a partly received body is not handed on.
        answer.error = errorText[0] ? QString::fromLocal8Bit(errorText).trimmed()
                                    : QString::fromLatin1(curl_easy_strerror(code));
    } else {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Points into memory owned by the handle, or is null when the answer had no Content-Type,
        // so it is used before curl_easy_cleanup.
        char *type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
        answer.status = int(status);
        answer.statusLine = exchange.statusLine;
        answer.body = exchange.body;
        answer.text = DecodeAnswerText(exchange.body, type ? QString::fromLatin1(type) : QString());
    }
    keepHeaders(headerText(exchange.requestLines), headerText(exchange.responseLines));
    // A transport error keeps its own message. For a 404 the error becomes a line such as
    // "HTTP/1.1 404 Not Found", with status, body and text still filled in.
    if (Request.failOutsideSuccess && answer.error.isEmpty() && (answer.status < 200 || answer.status > 299))
        answer.error = answer.statusLine;
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return answer;
}

} // namespace net
