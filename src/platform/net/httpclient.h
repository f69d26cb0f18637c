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
};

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
    QString error() const { return m_error; }
    // Ends the connection kept open for the next request.
    void disconnect();

private:
    HttpClientOptions m_options;
    void *m_handle = nullptr;
    QString m_error;
};

} // namespace net
