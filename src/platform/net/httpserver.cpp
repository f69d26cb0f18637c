#include "httpserver.h"

#include <QFile>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <thread>
#include <type_traits>
#include <vector>

namespace net {

QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

// A named namespace, not a file-local one: HttpServer::Impl holds these
// types, and a class of the library must not hold a file-local type.
namespace httpserverdetail {

using Clock = std::chrono::steady_clock;

// Keep-alive clients send many requests on one connection.
constexpr size_t kKeepAliveRequests = 1000;
constexpr size_t kFileChunk = 64 * 1024;
constexpr size_t kReadChunk = 4096;
// The request line and headers of one request together.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
// Chunked bodies carry their framing beyond the content itself.
constexpr qint64 kChunkFramingSlack = 64 * 1024;
// How long and how much a refused body is still taken in while its answer
// goes out.
constexpr int kLingerMs = 500;
constexpr size_t kLingerBytes = 1024 * 1024;
// Waits are cut into slices so that a stopping server is noticed.
constexpr int kWaitSliceMs = 100;

// The methods the library routes; every other word is handed to it as POST
// and reaches the handler under its own name.
bool routedMethod(const std::string &word)
{
    static const char *const routed[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
    for (const char *r : routed)
        if (word == r)
            return true;
    return false;
}

bool isTokenChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
           || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

QByteArray bytes(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string text(const QByteArray &b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// What a connection knows of the request it is serving, for the handlers
// the library calls on the connection's thread.
struct RequestState {
    std::string method;      // as sent
    std::string contentType; // taken from the library, which would parse forms itself
    std::string reason;      // of the answer's status line
    int reasonStatus = 0;
    bool admitted = false;   // the header check passed
    bool closeAfter = false; // a body is left unread
    bool answered = false;   // the handler saw the request
};

thread_local RequestState *t_request = nullptr;

// One accepted connection, plain or TLS, as the library's stream: the socket
// is non-blocking and every wait has a deadline.
class Connection : public httplib::Stream {
public:
    Connection(socket_t sock, SSL *ssl, const HttpLimits &limits, const std::atomic<socket_t> &listening)
        : m_sock(sock), m_ssl(ssl), m_limits(limits), m_listening(listening)
    {
        ::fcntl(m_sock, F_SETFL, ::fcntl(m_sock, F_GETFL) | O_NONBLOCK);
    }

    bool stopping() const { return m_listening.load() == INVALID_SOCKET; }

    // Waits until the socket can be read (or written) or the deadline
    // passes; false then, or when the server stops.
    bool wait(short events, Clock::time_point deadline) const
    {
        for (;;) {
            if (stopping())
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd p{m_sock, events, 0};
            const int got = ::poll(&p, 1, int(std::min<long long>(left, kWaitSliceMs)));
            if (got > 0)
                return true;
            if (got < 0 && errno != EINTR)
                return false;
        }
    }

    bool handshake()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(m_limits.headerSeconds);
        for (;;) {
            const int r = SSL_accept(m_ssl);
            if (r == 1)
                return true;
            const int e = SSL_get_error(m_ssl, r);
            if (e == SSL_ERROR_WANT_READ ? !wait(POLLIN, deadline)
                                         : e != SSL_ERROR_WANT_WRITE || !wait(POLLOUT, deadline))
                return false;
        }
    }

    // Before each request: waits for its first byte (a fresh connection as
    // long as headers may take, a kept one for the keep-alive time), starts
    // the header deadline and reads the method word.
    bool beginRequest(bool first, RequestState &state)
    {
        const int seconds = first ? m_limits.headerSeconds : m_limits.keepAliveSeconds;
        if (m_pos == m_buf.size() && !pendingTls() && !wait(POLLIN, Clock::now() + std::chrono::seconds(seconds)))
            return false;
        m_inHeaders = true;
        m_headerBytes = 0;
        m_bodyBytes = 0;
        m_headerDeadline = Clock::now() + std::chrono::seconds(m_limits.headerSeconds);
        m_state = &state;
        // The method word, at most 32 characters, then a space.
        size_t space;
        while ((space = m_buf.find(' ', m_pos)) == std::string::npos) {
            if (m_buf.size() - m_pos > 32 || !fill())
                return m_buf.size() > m_pos; // the library answers what it cannot parse
        }
        const std::string word = m_buf.substr(m_pos, space - m_pos);
        state.method = word;
        if (!word.empty() && !routedMethod(word) && std::all_of(word.begin(), word.end(), isTokenChar))
            m_buf.replace(m_pos, word.size(), "POST");
        return true;
    }

    // The headers are in: from now on the body's limit holds, not the
    // header deadline.
    void headersDone()
    {
        m_inHeaders = false;
        m_bodyStart = Clock::now();
    }

    // Said to a client the server will not serve now, before the close.
    void refuseBusy(int retryAfterSeconds)
    {
        if (m_ssl && !handshake())
            return;
        const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: "
                                   + std::to_string(retryAfterSeconds)
                                   + "\r\nContent-Type: text/plain\r\nContent-Length: 20\r\nConnection: close\r\n\r\n"
                                     "Too many connections";
        write(answer.data(), answer.size());
    }

    // Its headers or its body came too late: whatever the library answered,
    // the connection ends with it, its unread rest left unread.
    bool overdue() const { return m_overdue; }

    bool is_readable() const override { return m_pos < m_buf.size() || pendingTls(); }

    bool is_writable() const override
    {
        return wait(POLLOUT, Clock::now() + std::chrono::seconds(m_limits.ioSeconds));
    }

    ssize_t read(char *ptr, size_t size) override
    {
        if (m_pos == m_buf.size() && !fill())
            return -1;
        const size_t n = std::min(size, m_buf.size() - m_pos);
        if (m_inHeaders) {
            m_headerBytes += n;
            if (m_headerBytes > kMaxHeaderBytes)
                return -1;
        } else {
            m_bodyBytes += qint64(n);
            if (m_bodyBytes > m_limits.maxBody + kChunkFramingSlack)
                return -1;
        }
        std::memcpy(ptr, m_buf.data() + m_pos, n);
        m_pos += n;
        return ssize_t(n);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        std::string rewritten;
        if (m_state && m_state->reasonStatus && size > 13 && std::strncmp(ptr, "HTTP/1.1 ", 9) == 0
            && std::atoi(ptr + 9) == m_state->reasonStatus) {
            // The library words the status line itself; the answer's own
            // reason replaces its words.
            const char *end = static_cast<const char *>(std::memchr(ptr, '\r', size));
            if (end) {
                rewritten = std::string(ptr, 13) + m_state->reason + std::string(end, size_t(ptr + size - end));
                m_state->reasonStatus = 0;
                ptr = rewritten.data();
                size = rewritten.size();
            }
        }
        const auto deadline = Clock::now() + std::chrono::seconds(m_limits.ioSeconds);
        size_t done = 0;
        while (done < size) {
            ssize_t r;
            if (m_ssl) {
                r = SSL_write(m_ssl, ptr + done, int(size - done));
                if (r <= 0) {
                    const int e = SSL_get_error(m_ssl, int(r));
                    if (e == SSL_ERROR_WANT_WRITE ? !wait(POLLOUT, deadline)
                                                  : e != SSL_ERROR_WANT_READ || !wait(POLLIN, deadline))
                        return -1;
                    continue;
                }
            } else {
                r = ::send(m_sock, ptr + done, size - done, MSG_NOSIGNAL);
                if (r < 0) {
                    if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !wait(POLLOUT, deadline))
                        return -1;
                    continue;
                }
            }
            done += size_t(r);
        }
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override { address(true, ip, port); }
    void get_local_ip_and_port(std::string &ip, int &port) const override { address(false, ip, port); }
    socket_t socket() const override { return m_sock; }

private:
    bool pendingTls() const { return m_ssl && SSL_pending(m_ssl) > 0; }

    // Reads what the socket has into the buffer; false on end, error or a
    // deadline passed.
    bool fill()
    {
        if (m_pos == m_buf.size()) {
            m_buf.clear();
            m_pos = 0;
        }
        const auto ioDeadline = Clock::now() + std::chrono::seconds(m_limits.ioSeconds);
        const auto limit = m_inHeaders ? m_headerDeadline : bodyDeadline();
        const auto deadline = std::min(ioDeadline, limit);
        char chunk[kReadChunk];
        for (;;) {
            if (Clock::now() >= limit) {
                m_overdue = true;
                return false;
            }
            ssize_t r;
            if (m_ssl) {
                r = SSL_read(m_ssl, chunk, int(sizeof chunk));
                if (r <= 0) {
                    const int e = SSL_get_error(m_ssl, int(r));
                    if (e == SSL_ERROR_WANT_READ ? !waitWithin(POLLIN, deadline, limit)
                                                 : e != SSL_ERROR_WANT_WRITE || !waitWithin(POLLOUT, deadline, limit))
                        return false;
                    continue;
                }
            } else {
                r = ::recv(m_sock, chunk, sizeof chunk, 0);
                if (r == 0)
                    return false;
                if (r < 0) {
                    if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || !waitWithin(POLLIN, deadline, limit))
                        return false;
                    continue;
                }
            }
            m_buf.append(chunk, size_t(r));
            return true;
        }
    }

    // A wait of fill(); one that failed past the request's own limit marks
    // the connection overdue.
    bool waitWithin(short events, Clock::time_point deadline, Clock::time_point limit)
    {
        if (wait(events, deadline))
            return true;
        m_overdue = m_overdue || Clock::now() >= limit;
        return false;
    }

    // The body read so far must have come at the least rate: a client that
    // drips it slower holds a connection and a thread for nothing.
    Clock::time_point bodyDeadline() const
    {
        const qint64 rate = std::max<qint64>(1, m_limits.minBodyBytesPerSecond);
        return m_bodyStart + std::chrono::seconds(m_limits.ioSeconds)
               + std::chrono::milliseconds(m_bodyBytes * 1000 / rate);
    }

    void address(bool remote, std::string &ip, int &port) const
    {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int r = remote ? ::getpeername(m_sock, reinterpret_cast<sockaddr *>(&addr), &len)
                             : ::getsockname(m_sock, reinterpret_cast<sockaddr *>(&addr), &len);
        ip.clear();
        port = -1;
        if (r != 0)
            return;
        char name[INET6_ADDRSTRLEN] = {};
        if (addr.ss_family == AF_INET) {
            const auto *v4 = reinterpret_cast<const sockaddr_in *>(&addr);
            ::inet_ntop(AF_INET, &v4->sin_addr, name, sizeof name);
            port = ntohs(v4->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&addr);
            ::inet_ntop(AF_INET6, &v6->sin6_addr, name, sizeof name);
            port = ntohs(v6->sin6_port);
        }
        ip = name;
    }

    socket_t m_sock;
    SSL *m_ssl;
    const HttpLimits &m_limits;
    const std::atomic<socket_t> &m_listening;
    std::string m_buf;
    size_t m_pos = 0;
    bool m_inHeaders = true;
    size_t m_headerBytes = 0;
    qint64 m_bodyBytes = 0;
    Clock::time_point m_headerDeadline;
    Clock::time_point m_bodyStart;
    bool m_overdue = false;
    RequestState *m_state = nullptr;
};

// The connections each client address holds, shared by both servers.
class AddressCount {
public:
    explicit AddressCount(int limit) : m_limit(limit) {}

    bool take(const std::string &address)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        int &held = m_held[address];
        if (held >= m_limit)
            return false;
        ++held;
        return true;
    }

    void give(const std::string &address)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto it = m_held.find(address);
        if (it != m_held.end() && --it->second <= 0)
            m_held.erase(it);
    }

private:
    const int m_limit;
    std::mutex m_mutex;
    std::map<std::string, int> m_held;
};

// A thread for each connection being served, made when none is free, up to
// the limit; a connection beyond it waits for a thread.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(size_t limit) : m_limit(limit) {}

    void enqueue(std::function<void()> fn) override
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_jobs.push_back(std::move(fn));
            if (m_jobs.size() > m_idle && m_threads.size() < m_limit)
                m_threads.emplace_back([this] { work(); });
        }
        m_wake.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock<std::mutex> guard(m_mutex);
                ++m_idle;
                m_wake.wait(guard, [this] { return m_stop || !m_jobs.empty(); });
                --m_idle;
                if (m_jobs.empty())
                    return;
                fn = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            fn();
        }
    }

    const size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stop = false;
};

// An absolute-form target ("http://host/path") is served like its path.
std::string originFormPath(const std::string &path)
{
    for (const char *scheme : {"http://", "https://"}) {
        const size_t n = std::strlen(scheme);
        if (path.size() >= n && strncasecmp(path.c_str(), scheme, n) == 0) {
            const size_t slash = path.find('/', n);
            return slash == std::string::npos ? std::string("/") : path.substr(slash);
        }
    }
    return path;
}

HttpRequest requestOf(const httplib::Request &req, bool secure)
{
    HttpRequest r;
    r.method = t_request && !t_request->method.empty() ? bytes(t_request->method) : bytes(req.method);
    r.path = QString::fromUtf8(bytes(originFormPath(req.path)));
    const auto mark = req.target.find('?');
    if (mark != std::string::npos)
        r.query = bytes(req.target.substr(mark + 1));
    r.body = bytes(req.body);
    for (const auto &h : req.headers)
        r.headers.append({bytes(h.first), bytes(h.second)});
    if (t_request && !t_request->contentType.empty())
        r.headers.append({QByteArray("Content-Type"), bytes(t_request->contentType)});
    r.remoteAddress = QString::fromStdString(req.remote_addr);
    r.secure = secure;
    return r;
}

void fillResponse(const HttpResponse &from, httplib::Response &res)
{
    if (from.status == 0 && from.body.isEmpty() && !from.file)
        return;
    res.status = from.status == 0 ? 200 : from.status;
    if (!from.reason.isEmpty() && t_request) {
        t_request->reason = text(from.reason);
        t_request->reasonStatus = res.status;
    }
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

bool hasContent(const httplib::Request &req)
{
    return std::atoll(req.get_header_value("Content-Length").c_str()) > 0 || req.has_header("Transfer-Encoding");
}

// The library's server with the connections served here: admitted by client
// address, read through a Connection with its deadlines.
template <class Base>
class GuardedServer : public Base {
public:
    template <class... Args>
    GuardedServer(const HttpLimits &limits, std::shared_ptr<AddressCount> addresses, Args &&...args)
        : Base(std::forward<Args>(args)...), m_limits(limits), m_addresses(std::move(addresses))
    {
    }

    // The library listens with a backlog of five: twenty clients connecting
    // at once would see their connection attempts dropped and retried a
    // second later. Listening again on the bound socket widens the queue.
    void widenAcceptQueue() { ::listen(this->svr_sock_, SOMAXCONN); }
    // Ends accepting whether or not the accepting thread has begun to
    // listen: the library's own stop does nothing until it has, so a stop
    // right after the start was lost and the thread listened for ever. The
    // socket marked gone ends the accepting loop (at once, or as soon as it
    // begins), and shut down it wakes a waiting accept. The socket is
    // returned open, to be closed once the thread has ended, so that its
    // number cannot be reused under a last accept.
    socket_t stopAccepting()
    {
        const socket_t sock = this->svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET)
            ::shutdown(sock, SHUT_RDWR);
        return sock;
    }

private:
    bool process_and_close_socket(socket_t sock) override
    {
        std::string address;
        int port = 0;
        {
            Connection probe(sock, nullptr, m_limits, this->svr_sock_);
            probe.get_remote_ip_and_port(address, port);
        }
        bool served = false;
        if (m_addresses->take(address)) {
            served = serve(sock);
            m_addresses->give(address);
        } else {
            SSL *ssl = nullptr;
            if constexpr (std::is_base_of_v<httplib::SSLServer, Base>) {
                ssl = SSL_new(this->ssl_context());
                if (ssl)
                    SSL_set_fd(ssl, int(sock));
            }
            if (!std::is_base_of_v<httplib::SSLServer, Base> || ssl) {
                Connection busy(sock, ssl, m_limits, this->svr_sock_);
                busy.refuseBusy(m_limits.retryAfterSeconds);
            }
            if (ssl) {
                SSL_shutdown(ssl);
                SSL_free(ssl);
            }
            lingerBriefly(sock);
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return served;
    }

    bool serve(socket_t sock)
    {
        SSL *ssl = nullptr;
        if constexpr (std::is_base_of_v<httplib::SSLServer, Base>) {
            ssl = SSL_new(this->ssl_context());
            if (!ssl)
                return false;
            SSL_set_fd(ssl, int(sock));
        }
        Connection connection(sock, ssl, m_limits, this->svr_sock_);
        bool ok = !ssl || connection.handshake();
        bool bodyUnread = false;
        for (size_t count = 0; ok && count < kKeepAliveRequests; ++count) {
            RequestState state;
            if (!connection.beginRequest(count == 0, state))
                break;
            t_request = &state;
            bool closed = false;
            ok = this->process_request(connection, count + 1 == kKeepAliveRequests, closed,
                                       [&connection, ssl](httplib::Request &req) {
                                           connection.headersDone();
                                           req.ssl = ssl;
                                       });
            t_request = nullptr;
            bodyUnread = state.closeAfter;
            // Headers or a body that never came in full (their deadline or
            // rate passed) were answered by the library itself: the
            // connection ends with that answer, at once.
            if (closed || bodyUnread || connection.overdue() || !state.answered)
                break;
        }
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        if (bodyUnread)
            lingerBriefly(sock);
        return ok;
    }

    // A socket closed with unread data sends a reset, which can reach the
    // client before it read the refusal. The answer is let out first, and a
    // little of what still arrives is discarded meanwhile.
    static void lingerBriefly(socket_t sock)
    {
        ::shutdown(sock, SHUT_WR);
        const auto until = Clock::now() + std::chrono::milliseconds(kLingerMs);
        size_t drained = 0;
        char sink[kReadChunk];
        while (drained < kLingerBytes) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            pollfd p{sock, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return;
            const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
            if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR)))
                return;
            drained += size_t(std::max<ssize_t>(n, 0));
        }
    }

    const HttpLimits &m_limits;
    std::shared_ptr<AddressCount> m_addresses;
};

} // namespace httpserverdetail
using namespace httpserverdetail;

struct HttpServer::Impl {
    HttpHandler handler;
    HttpHeaderCheck headerCheck;
    HttpLimits limits;
    std::shared_ptr<AddressCount> addresses;
    struct Running {
        std::unique_ptr<httplib::Server> server;
        std::thread acceptor;
        std::function<socket_t()> stopAccepting;
    };
    std::vector<Running> running;

    // A request refused from its headers leaves its body unread: the
    // connection ends with the answer.
    static void refuse(const httplib::Request &req, httplib::Response &res, const HttpResponse &out)
    {
        fillResponse(out, res);
        auto &headers = const_cast<httplib::Request &>(req).headers;
        headers.erase("Connection");
        headers.emplace("Connection", "close");
        if (t_request)
            t_request->closeAfter = true;
    }

    // The checks on a request's headers alone; false when it was refused.
    bool admit(const httplib::Request &req, httplib::Response &res, bool secure) const
    {
        if (t_request && t_request->admitted)
            return true;
        HttpResponse out;
        const long long length = std::atoll(req.get_header_value("Content-Length").c_str());
        if (length > limits.maxBody) {
            out.status = 413;
            out.contentType = "text/plain";
            out.body = "The request body is too large";
            refuse(req, res, out);
            return false;
        }
        if (headerCheck && !headerCheck(requestOf(req, secure), out)) {
            refuse(req, res, out);
            return false;
        }
        if (t_request)
            t_request->admitted = true;
        return true;
    }

    template <class Server>
    int bind(std::unique_ptr<GuardedServer<Server>> server, bool secure, const QString &address, int port)
    {
        const size_t threads = size_t(limits.connectionThreads);
        server->new_task_queue = [threads] { return new ConnectionThreads(threads); };
        server->set_keep_alive_max_count(kKeepAliveRequests);
        server->set_keep_alive_timeout(limits.keepAliveSeconds);
        server->set_read_timeout(limits.ioSeconds);
        server->set_write_timeout(limits.ioSeconds);
        server->set_payload_max_length(size_t(limits.maxBody));
        server->set_tcp_nodelay(true);
        const HttpHandler serve = handler;
        auto adapter = [serve, secure](const httplib::Request &req, httplib::Response &res) {
            HttpResponse out;
            if (t_request)
                t_request->answered = true;
            serve(requestOf(req, secure), out);
            // The handler alone decides on compression: the library would
            // otherwise compress a text answer again (or when compression is
            // off) because the client accepts it.
            const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
            fillResponse(out, res);
        };
        // A client that waits for "100 Continue" before its body hears the
        // refusal instead.
        server->set_expect_100_continue_handler([this, secure](const httplib::Request &req, httplib::Response &res) {
            return admit(req, res, secure) ? 100 : res.status;
        });
        // Every method reaches the handler before routing. A request that
        // carries content is let through to the routes below, which read the
        // body first, once its headers passed the checks.
        server->set_pre_routing_handler([this, adapter, secure](const httplib::Request &req, httplib::Response &res) {
            if (!admit(req, res, secure))
                return httplib::Server::HandlerResponse::Handled;
            if (hasContent(req)) {
                // Forms and multipart bodies reach the handler as they were
                // sent, under the one body limit, rather than parsed by the
                // library under limits of its own.
                auto &headers = const_cast<httplib::Request &>(req).headers;
                const auto type = headers.find("Content-Type");
                if (type != headers.end() && t_request) {
                    t_request->contentType = type->second;
                    headers.erase(type);
                }
                return httplib::Server::HandlerResponse::Unhandled;
            }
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
            throw HttpServerError(QStringLiteral("The web service cannot listen on %1 port %2").arg(address).arg(port));
        server->widenAcceptQueue();
        GuardedServer<Server> *typed = server.get();
        running.push_back({std::unique_ptr<httplib::Server>(server.release()), std::thread(),
                           [typed] { return typed->stopAccepting(); }});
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
        std::vector<socket_t> sockets;
        for (Running &r : running)
            sockets.push_back(r.stopAccepting());
        for (Running &r : running)
            if (r.acceptor.joinable())
                r.acceptor.join();
        for (const socket_t sock : sockets)
            if (sock != INVALID_SOCKET)
                ::close(sock);
        running.clear();
    }
};

HttpServer::HttpServer(HttpHandler handler, HttpLimits limits, HttpHeaderCheck headerCheck)
    : d(std::make_unique<Impl>())
{
    d->handler = std::move(handler);
    d->headerCheck = std::move(headerCheck);
    d->limits = limits;
    d->addresses = std::make_shared<AddressCount>(limits.connectionsPerAddress);
}

HttpServer::~HttpServer()
{
    stop();
}

int HttpServer::bindPlain(const QString &address, int port)
{
    return d->bind(std::make_unique<GuardedServer<httplib::Server>>(d->limits, d->addresses), false, address, port);
}

int HttpServer::bindSecure(const QString &address, int port, const QString &certificateFile,
                           const QString &keyFile)
{
    const QByteArray certificate = QFile::encodeName(certificateFile);
    const QByteArray key = QFile::encodeName(keyFile);
    auto server = std::make_unique<GuardedServer<httplib::SSLServer>>(d->limits, d->addresses,
                                                                      certificate.constData(), key.constData());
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
