#pragma once
// An HTTP/HTTPS client over libcurl for the program's own requests to the
// maker's site (the release page, patch downloads). The peer's certificate
// and host name are always verified, against the system's store and, when
// given, a CA file of the installation's choosing. Blocking: each request
// runs to its end or its time limit.

#include <QByteArray>
#include <QString>

namespace net {

struct HttpClientOptions {
    // A PEM file of further certificate authorities (blank: the system's
    // store alone).
    QString caFile;
    int timeoutMs = 20000;
    qint64 maxBytes = 5 * 1024 * 1024;
    // Basic authentication, offered when a site asks for it: with this
    // user and password, or with those the address itself carries.
    bool basicAuthentication = false;
    QString userName;
    QString password;
    // Offers gzip and deflate and unpacks what comes compressed.
    bool acceptCompressed = false;
    // A limit on making the connection alone (0: only timeoutMs applies).
    int connectTimeoutMs = 0;
    // Refuses TLS below 1.2 on an https address.
    bool tls12AtLeast = false;
};

// One request's outcome: the status and body of whatever answer came (an
// error status's body too), or a transport failure in error with status 0.
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QString error;
    bool answered() const { return status != 0; }
    bool succeeded() const { return status >= 200 && status <= 299; }
};

// The status of the last answer a web-service call of the program received,
// process-wide, which scripts read back as the last response code.
int LastResponseCode();
void SetLastResponseCode(int Code);

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // The body of a 2xx answer. False with error() set (naming the address)
    // on a scheme other than http and https, a network or certificate
    // failure, a time-out, an answer over the size limit or another status.
    bool get(const QString &url, QByteArray &body);
    // The same for a POST of body typed contentType (blank: no type sent).
    bool post(const QString &url, const QByteArray &body, const QString &contentType, QByteArray &answer);
    // Any answer, error statuses included; error() is set only on a
    // transport failure. method is "GET" or "POST".
    HttpAnswer send(const QString &method, const QString &url, const QByteArray &body = {},
                    const QString &contentType = {});
    // The status of this client's last answer (0: none came).
    int lastStatus() const { return m_lastStatus; }
    QString error() const { return m_error; }
    // Ends the connection kept open for the next request.
    void disconnect();

private:
    // A 2xx answer's body into body; false with error() set otherwise.
    bool keepSuccess(const QString &url, HttpAnswer result, QByteArray &body);

    HttpClientOptions m_options;
    void *m_handle = nullptr;
    QString m_error;
    int m_lastStatus = 0;
};

} // namespace net
