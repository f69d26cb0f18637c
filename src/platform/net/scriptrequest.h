#pragma once
// One HTTP/HTTPS request made for a script, over libcurl, with the switches
// in which the script hosts' request functions differ. A fresh connection
// per request: nothing (connection, cookie, login) outlives it. The peer's
// certificate and host name are always verified; redirects are answers,
// never followed. The raw header lines of the last request and its answer
// are kept process-wide for every host that offers these functions.

#include <QByteArray>
#include <QMutex>
#include <QString>

namespace net {

// A last-exchange store of a host's own, kept apart from the pair the other
// hosts share: the header lines of its last request and of the answer.
class HeaderStore {
public:
    QString requestHeaders() const;
    QString responseHeaders() const;
    void store(const QString &Request, const QString &Response);
    void clear() { store({}, {}); }

private:
    mutable QMutex m_lock;
    QString m_request;
    QString m_response;
};

// The TLS versions a script may name.
enum class TlsMethod { SSLv2, SSLv23, SSLv3, TLSv1, TLSv1_1, TLSv1_2 };

// How the custom header lines meet the standard header fields (Accept,
// Accept-Charset, Accept-Encoding, Accept-Language, User-Agent,
// Authorization).
enum class CustomLineRule {
    // The four Accept names (exact letter case) set those fields; any other
    // line is a header of its own, a User-Agent line going out in place of
    // the field's.
    General,
    // The four Accept names set those fields; the fields that have a value
    // go out in place of any other line of their name.
    AcceptNamesSetFields,
    // Every line is a header of its own; the fields that have a value go
    // out in place of a line of their name, so a custom Accept gives way to
    // the default one.
    EveryLineExtra,
};

struct ScriptRequest {
    QString method = QStringLiteral("GET"); // GET, POST, PUT, PATCH, DELETE
    QString url;                            // sent as given, no encoding
    QByteArray body;                        // POST, PUT and PATCH only
    // Https: the method asked for, and the port used when the address names
    // none (0: the scheme's).
    TlsMethod tls = TlsMethod::SSLv23;
    int sslPort = 443;
    QString userAgent;
    // Basic authentication sent with the request itself; otherwise the
    // credentials go out only when the server asks for them.
    bool basicAuthentication = false;
    QString userName;
    QString password;
    QString contentType;                    // blank: no Content-Type line
    QString proxyHost;                      // blank: no proxy
    int proxyPort = 0;
    QString proxyUser;
    QString proxyPass;
    bool compression = false;               // offers gzip and deflate, inflates the answer
    // "Name=value" lines; a repeated name replaces, an empty value sends
    // the header empty. How they meet the standard headers is the rule's.
    QString customHeaders;
    CustomLineRule customLineRule = CustomLineRule::General;
    // An answer outside 200-299 fails the request with its status line as
    // the error (the header lines stored first).
    bool failOutsideSuccess = false;
    QString caFile;                         // further authorities (blank: the system's store)
    // Where the exchange's header lines go (none: the shared pair).
    HeaderStore *headerStore = nullptr;
};

struct ScriptAnswer {
    int status = 0;         // 0: no answer came
    QString statusLine;     // "HTTP/1.1 500 Internal Server Error"
    QByteArray body;        // as it came (inflated when asked for)
    QString text;           // body decoded by the answer's character set
    QString error;          // transport failure: the library's message
};

ScriptAnswer PerformScriptRequest(const ScriptRequest &Request);

// The last request's header lines and its answer's ("Name: value" CR LF
// each, no request or status line).
QString LastHttpRequestHeaders();
QString LastHttpResponseHeaders();
void ClearLastHttpHeaders();

// A transfer that moves no byte for this long ends with the library's
// time-out message (120 s unless changed).
int ScriptRequestStallSeconds();
void SetScriptRequestStallSeconds(int Seconds);

// The text of an answer body: the charset of its Content-Type, else the
// document's own declaration, else ISO-8859-1.
QString DecodeAnswerText(const QByteArray &Body, const QString &ContentType);

} // namespace net
