#pragma once
// An HTTP server and an HTTPS server that hand every request, whatever its
// method, to one handler. Each server accepts on a thread of its own and
// serves every connection on a thread of a pool; connections beyond the
// pool's threads wait for one and are never dropped. A request counts as
// secure exactly when it arrived on the secure server's port.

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
    QByteArray method;     // as sent: "GET", "POST", "PATCH" ...
    QString path;          // the document, its %XX escapes decoded by the server
    QByteArray query;      // the text after "?", still encoded
    QByteArray body;       // the posted content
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

class HttpServer {
public:
    // The number of connections served at once, each on a thread of its own.
    static constexpr int kConnectionThreads = 64;

    explicit HttpServer(HttpHandler handler, int connectionThreads = kConnectionThreads);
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
