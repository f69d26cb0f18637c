#pragma once
// An HTTP server and an HTTPS server that hand every request, whatever its
// method, to one handler. Each server accepts on a thread of its own and
// serves every connection on a thread of its own, so that idle or slow
// clients never hold up another. A request counts as secure exactly when it
// arrived on the secure server's port.
//
// No client can hold the service: headers (and a TLS handshake) must be
// complete within a deadline, an idle keep-alive connection is closed soon,
// one client address holds a bounded number of connections, and a body
// above the limit is refused with 413 from its headers, before it is read.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QFile;

namespace net {

// A server that could not start: the text says which port or file.
class HttpServerError : public std::runtime_error {
public:
    explicit HttpServerError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;     // as sent: "GET", "POST", "PATCH", "BREW" ...
    QString path;          // the document, its %XX escapes decoded by the server
    QByteArray query;      // the text after "?", still encoded
    QByteArray body;       // the posted content (empty in the header check)
    HeaderList headers;
    QString remoteAddress; // the client's IP address
    bool secure = false;

    // The first header of that name, without regard to case; empty when none.
    QByteArray header(const QByteArray &name) const;
};

struct HttpResponse {
    // 0 leaves the server's default answer: 200 with an empty body.
    int status = 0;
    QByteArray reason;
    QByteArray contentType;
    HeaderList headers;
    QByteArray body;
    // A file to stream from disk instead of the body: `fileSize` bytes from
    // its start, read as they are sent.
    std::shared_ptr<QFile> file;
    qint64 fileSize = 0;
};

using HttpHandler = std::function<void(const HttpRequest &, HttpResponse &)>;
// Called once a request's headers are in, before any of its body is read:
// false refuses the request with the answer it filled in (and the
// connection is closed, its body unread).
using HttpHeaderCheck = std::function<bool(const HttpRequest &, HttpResponse &)>;

struct HttpLimits {
    // A body above this many bytes is refused with 413.
    qint64 maxBody = 8 * 1024 * 1024;
    // From a connection's first byte (or a request's first byte) until its
    // headers are complete.
    int headerSeconds = 5;
    // How long a keep-alive connection may wait for its next request.
    int keepAliveSeconds = 2;
    // How long one read of a body or one write may wait.
    int ioSeconds = 5;
    // Connections one client address holds at once; more are closed as
    // they arrive.
    int connectionsPerAddress = 32;
    // Connections served at once in all; more wait for one to end.
    int connectionThreads = 512;
};

class HttpServer {
public:
    explicit HttpServer(HttpHandler handler, HttpLimits limits = {}, HttpHeaderCheck headerCheck = {});
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds the address and port (0: any free port); returns the port bound.
    // Connections wait until start. Throws HttpServerError.
    int bindPlain(const QString &address, int port);
    // The same over TLS with the certificate and key files (PEM).
    int bindSecure(const QString &address, int port, const QString &certificateFile, const QString &keyFile);
    // Accepts on every port bound, each on a thread of its own.
    void start();
    // Stops accepting and waits for the connections being served.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace net
