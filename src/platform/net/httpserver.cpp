#include "httpserver.h"

#include <QFile>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>
#include <thread>
#include <vector>

namespace net {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

namespace {

// Keep-alive clients send many requests on one connection.
constexpr size_t kKeepAliveRequests = 1000;
constexpr size_t kFileChunk = 64 * 1024;

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string text(const QByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

HttpRequest requestOf(const httplib::Request &req, bool secure)
{
    HttpRequest r;
    r.method = bytes(req.method);
    r.path = QString::fromUtf8(bytes(req.path));
    const auto mark = req.target.find('?');
    if (mark != std::string::npos)
        r.query = bytes(req.target.substr(mark + 1));
    r.body = bytes(req.body);
    for (const auto &h : req.headers)
        r.headers.append({bytes(h.first), bytes(h.second)});
    r.remoteAddress = QString::fromStdString(req.remote_addr);
    r.secure = secure;
    return r;
}

void fillResponse(const HttpResponse &from, httplib::Response &res)
{
    if (from.status == 0 && from.body.isEmpty() && !from.file)
        return;
    res.status = from.status == 0 ? 200 : from.status;
    if (!from.reason.isEmpty())
        res.reason = text(from.reason);
    for (const auto &h : from.headers)
        res.set_header(text(h.first), text(h.second));
    const std::string type = text(from.contentType);
    if (from.file) {
        std::shared_ptr<QFile> file = from.file;
        res.set_content_provider(size_t(from.fileSize), type,
                                 [file](size_t offset, size_t length, httplib::DataSink &sink) {
                                     if (!file->seek(qint64(offset)))
                                         return false;
                                     char chunk[kFileChunk];
                                     const qint64 got = file->read(chunk, qint64(std::min(length, kFileChunk)));
                                     if (got <= 0)
                                         return false;
                                     return sink.write(chunk, size_t(got));
                                 });
    } else {
        res.set_content(text(from.body), type);
    }
}

// The library listens with a backlog of five: twenty clients connecting at
// once would see their connection attempts dropped and retried a second
// later. Listening again on the bound socket widens the accept queue.
template <class Base>
class WideBacklog : public Base {
public:
    using Base::Base;
    void widenAcceptQueue() { ::listen(this->svr_sock_, SOMAXCONN); }
    // A socket bound but never served is closed here: stop() leaves it.
    void closeUnstarted()
    {
        if (this->is_running())
            return;
        const auto sock = this->svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET)
            ::close(sock);
    }
};

} // namespace

struct HttpServer::Impl {
    HttpHandler handler;
    int connectionThreads = kConnectionThreads;
    struct Running {
        std::unique_ptr<httplib::Server> server;
        std::thread acceptor;
        std::function<void()> closeUnstarted;
    };
    std::vector<Running> running;

    template <class Server>
    int bind(std::unique_ptr<WideBacklog<Server>> server, bool secure, const QString &address, int port)
    {
        const int threads = connectionThreads;
        server->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
        server->set_keep_alive_max_count(kKeepAliveRequests);
        server->set_tcp_nodelay(true);
        const HttpHandler serve = handler;
        auto adapter = [serve, secure](const httplib::Request &req, httplib::Response &res) {
            HttpResponse out;
            serve(requestOf(req, secure), out);
            // The handler alone decides on compression: the library would
            // otherwise compress a text answer again (or when compression is
            // off) because the client accepts it.
            const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
            fillResponse(out, res);
        };
        // Every method reaches the handler before routing. A request that
        // carries content is let through to the routes below, which read the
        // body first.
        server->set_pre_routing_handler([adapter](const httplib::Request &req, httplib::Response &res) {
            const bool hasContent = std::atoll(req.get_header_value("Content-Length").c_str()) > 0
                                    || req.has_header("Transfer-Encoding");
            if (hasContent)
                return httplib::Server::HandlerResponse::Unhandled;
            adapter(req, res);
            return httplib::Server::HandlerResponse::Handled;
        });
        const std::string any = ".*";
        server->Get(any, adapter);
        server->Post(any, adapter);
        server->Put(any, adapter);
        server->Patch(any, adapter);
        server->Delete(any, adapter);
        server->Options(any, adapter);
        server->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
            res.status = 500;
        });

        const std::string host = address.toStdString();
        int bound = port;
        if (port == 0)
            bound = server->bind_to_any_port(host);
        else if (!server->bind_to_port(host, port))
            bound = -1;
        if (bound <= 0)
            throw HttpServerError(QStringLiteral("The web service cannot listen on port %1").arg(port));
        server->widenAcceptQueue();
        WideBacklog<Server> *typed = server.get();
        running.push_back({std::unique_ptr<httplib::Server>(server.release()), std::thread(),
                           [typed] { typed->closeUnstarted(); }});
        return bound;
    }

    void startAccepting()
    {
        for (Running &r : running)
            if (!r.acceptor.joinable()) {
                httplib::Server *raw = r.server.get();
                r.acceptor = std::thread([raw] { raw->listen_after_bind(); });
            }
    }

    void stop()
    {
        for (Running &r : running) {
            if (r.acceptor.joinable())
                r.server->stop();
            else
                r.closeUnstarted();
        }
        for (Running &r : running)
            if (r.acceptor.joinable())
                r.acceptor.join();
        running.clear();
    }
};

HttpServer::HttpServer(HttpHandler handler, int connectionThreads) : d(std::make_unique<Impl>())
{
    d->handler = std::move(handler);
    d->connectionThreads = connectionThreads;
}

HttpServer::~HttpServer()
{
    stop();
}

int HttpServer::bindPlain(const QString &address, int port)
{
    return d->bind(std::make_unique<WideBacklog<httplib::Server>>(), false, address, port);
}

int HttpServer::bindSecure(const QString &address, int port, const QString &certificateFile,
                           const QString &keyFile)
{
    const QByteArray certificate = QFile::encodeName(certificateFile);
    const QByteArray key = QFile::encodeName(keyFile);
    auto server = std::make_unique<WideBacklog<httplib::SSLServer>>(certificate.constData(), key.constData());
    if (!server->is_valid())
        throw HttpServerError(QStringLiteral("The certificate \"%1\" and key \"%2\" cannot be used").arg(certificateFile, keyFile));
    return d->bind(std::move(server), true, address, port);
}

void HttpServer::start()
{
    d->startAccepting();
}

void HttpServer::stop()
{
    d->stop();
}

} // namespace net
