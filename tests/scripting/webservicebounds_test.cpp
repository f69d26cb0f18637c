// The web service against hostile clients, on a real server on 127.0.0.1:
// bodies above the limit refused from their headers, idle and slow clients
// that leave others served, credentials whose time tells nothing, and the
// words of the status line, the method and the target.
#include "webservicetest.h"

#include "platform/net/httpserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using webtest::Answer;
using webtest::WebServiceTest;
using webtest::kAdminPassword;

constexpr qint64 kMB = 1024 * 1024;

struct Socket {
    int fd;
    explicit Socket(int f) : fd(f) {}
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
};

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Posts the headers of a body of that size, then the body in pieces for as
// long as the server takes them; the bytes it took.
qint64 bytesTakenOf(int port, const QByteArray &headers, qint64 size, bool chunked = false)
{
    Socket s(webtest::connectFrom(port));
    if (s.fd < 0)
        return -1;
    timeval timeout{5, 0};
    ::setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    qint64 taken = webtest::sendAll(s.fd, headers);
    const QByteArray piece(64 * 1024, 'b');
    const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    for (qint64 sent = 0; sent < size; sent += piece.size()) {
        const QByteArray &out = chunked ? chunk : piece;
        const qint64 n = webtest::sendAll(s.fd, out);
        taken += n;
        if (n < out.size())
            break;
    }
    return taken;
}

QByteArray readAnswer(int fd, const QByteArray &ending)
{
    QByteArray all;
    QElapsedTimer t;
    t.start();
    while (!all.endsWith(ending) && t.elapsed() < 3000) {
        bool closed = false;
        all += webtest::readFor(fd, 10, &closed);
        if (closed)
            break;
    }
    return all;
}

int statusOf(const QByteArray &answer)
{
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

TEST_F(WebServiceTest, BodiesAboveTheLimitAreRefusedFromTheirHeadersAlone)
{
    maxBody = 1 * kMB;
    start();
    const QByteArray form = "Content-Type: application/x-www-form-urlencoded\r\n";
    const QByteArray huge = "Content-Length: " + QByteArray::number(100 * kMB) + "\r\n";
    const struct {
        const char *name;
        QByteArray head;
        int status;
    } cases[] = {
        {"script without a credential", "POST /?SCRIPT=Hello HTTP/1.1\r\nHost: t\r\n" + huge + "\r\n", 413},
        {"small script body without a credential", "POST /?SCRIPT=Hello HTTP/1.1\r\nHost: t\r\nContent-Length: 1000\r\n\r\n", 401},
        {"script with a wrong password",
         "POST /?SCRIPT=Hello HTTP/1.1\r\nHost: t\r\nContent-Length: 10\r\n"
             + webtest::basicAuthorization(QStringLiteral("ADMIN"), QStringLiteral("wrong")) + "\r\n",
         401},
        {"form post to a file", "POST /index.htm HTTP/1.1\r\nHost: t\r\n" + form + huge + "\r\n", 413},
        {"waiting for 100 Continue", "PUT /index.htm HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\n" + huge + "\r\n", 413},
    };
    for (const auto &c : cases) {
        // Only the headers go out: the answer comes without the body.
        Socket s(webtest::connectFrom(port));
        ASSERT_GE(s.fd, 0);
        webtest::sendAll(s.fd, c.head);
        bool closed = false;
        const QByteArray answer = webtest::readFor(s.fd, 2000, &closed);
        EXPECT_EQ(statusOf(answer), c.status) << c.name << ": " << answer.left(200).toStdString();
        EXPECT_FALSE(answer.contains("100 Continue")) << c.name;
        EXPECT_TRUE(closed) << c.name << ": the connection stays open with its body unread";
    }

    // Four clients posting 100 MB at once: each gets through no more than
    // the sockets' buffers hold before the server ends its connection, and
    // the service's memory stays where it was.
    const qint64 before = residentBytes();
    std::vector<qint64> taken(4);
    {
        std::vector<std::thread> posters;
        for (size_t i = 0; i < taken.size(); ++i)
            posters.emplace_back([&, i] {
                taken[i] = bytesTakenOf(port, "POST /?SCRIPT=Hello HTTP/1.1\r\nHost: t\r\n" + huge + "\r\n", 100 * kMB,
                                        false);
            });
        for (std::thread &t : posters)
            t.join();
    }
    for (qint64 t : taken) {
        EXPECT_GT(t, 0);
        EXPECT_LT(t, 30 * kMB);
    }
    // Chunked, the length unknown from the headers: cut off at the limit.
    EXPECT_LT(bytesTakenOf(port, "POST /index.htm HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", 100 * kMB,
                           true),
              30 * kMB);
    EXPECT_LT(residentBytes() - before, 20 * kMB);

    // One rule for every body: up to the limit a form (far above the 8 KB
    // forms once had) reaches the script with its fields, a text body the
    // same; one byte more is refused.
    std::atomic<int> runs{0};
    QStringList params;
    scripting::setCustomScriptRunner([&](const QString &, QString &Result, bool,
                                         const scripting::WebRequestContext *Request, scripting::WebResponse *) {
        ++runs;
        params = Request->RequestParams;
        Result = QStringLiteral("OK");
        return true;
    });
    const QByteArray fields = "SCRIPT=Orders&CUST=Acme&NOTE=";
    const QByteArray bigForm = fields + QByteArray(int(maxBody) - fields.size(), 'n');
    EXPECT_EQ(webtest::request(port, "POST", "/orders", admin() + form, bigForm).status, 200);
    EXPECT_EQ(runs.load(), 1);
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params.value(0), QStringLiteral("CUST=Acme"));
    EXPECT_EQ(params.value(1).size(), 5 + bigForm.size() - fields.size());
    EXPECT_EQ(webtest::request(port, "POST", "/?SCRIPT=Orders", admin() + "Content-Type: text/plain\r\n",
                               QByteArray(int(maxBody), 't'))
                  .status,
              200);
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(webtest::request(port, "POST", "/?SCRIPT=Orders", admin() + "Content-Type: text/plain\r\n",
                               QByteArray(int(maxBody) + 1, 't'))
                  .status,
              413);
    EXPECT_EQ(webtest::request(port, "POST", "/orders", admin() + form, bigForm + "x").status, 413);
    EXPECT_EQ(runs.load(), 2);
}

TEST_F(WebServiceTest, IdleAndSlowClientsLeaveANewClientServed)
{
    start();
    const QByteArray get = "GET /index.htm HTTP/1.1\r\nHost: t\r\n\r\n";
    // 100 clients on four addresses, each holding its connection open after
    // one request.
    std::vector<std::unique_ptr<Socket>> idle;
    for (int i = 0; i < 100; ++i) {
        const QByteArray source = "127.0.0." + QByteArray::number(2 + i % 4);
        idle.push_back(std::make_unique<Socket>(webtest::connectFrom(port, source)));
        ASSERT_GE(idle.back()->fd, 0);
        webtest::sendAll(idle.back()->fd, get);
        ASSERT_EQ(statusOf(readAnswer(idle.back()->fd, "</body></html>")), 200) << i;
    }
    // 60 more sending their request a byte at a time.
    std::vector<std::unique_ptr<Socket>> slow;
    for (int i = 0; i < 60; ++i) {
        slow.push_back(std::make_unique<Socket>(webtest::connectFrom(port, "127.0.0." + QByteArray::number(7 + i % 3))));
        ASSERT_GE(slow.back()->fd, 0);
        webtest::sendAll(slow.back()->fd, "G");
    }
    QElapsedTimer t;
    t.start();
    const Answer fresh = webtest::request(port, "GET", "/index.htm");
    EXPECT_EQ(fresh.status, 200);
    EXPECT_EQ(fresh.body, indexPage);
    EXPECT_LT(t.elapsed(), 2000);

    // One address holds 32 connections; the next one is told 503 and
    // closed, while the ones it holds are still served. A connection counts from
    // when a thread takes it up, and threads take them up in no set order:
    // each of the 32 is served once before the next one comes, so that all
    // of them are counted by then.
    std::vector<std::unique_ptr<Socket>> held;
    for (int i = 0; i < 32; ++i) {
        held.push_back(std::make_unique<Socket>(webtest::connectFrom(port, "127.0.0.20")));
        ASSERT_GE(held.back()->fd, 0);
        webtest::sendAll(held.back()->fd, get);
        ASSERT_EQ(statusOf(readAnswer(held.back()->fd, "</body></html>")), 200) << i;
    }
    webtest::sendAll(held.front()->fd, get);
    EXPECT_EQ(statusOf(readAnswer(held.front()->fd, "</body></html>")), 200);
    Socket extra(webtest::connectFrom(port, "127.0.0.20"));
    ASSERT_GE(extra.fd, 0);
    webtest::sendAll(extra.fd, get);
    // Closed as soon as a thread takes it up; on a busy machine that can
    // take more than a moment, and the wait ends at the close.
    bool closed = false;
    QByteArray refusal;
    QElapsedTimer waited;
    waited.start();
    while (!closed && waited.elapsed() < 15000)
        refusal += webtest::readFor(extra.fd, 100, &closed);
    EXPECT_TRUE(refusal.startsWith("HTTP/1.1 503 Service Unavailable\r\n")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains("\r\nRetry-After: ")) << refusal.toStdString();
    EXPECT_TRUE(closed);
}

// The deadlines themselves, on a bare server with short ones.
TEST(HttpServerLimits, SlowIdleAndSilentConnectionsAreClosedOnTime)
{
    net::HttpLimits limits;
    limits.headerSeconds = 1;
    limits.keepAliveSeconds = 1;
    net::HttpServer server([](const net::HttpRequest &, net::HttpResponse &response) {
        response.status = 200;
        response.body = "ok";
    },
                           limits);
    const int port = server.bindPlain(QStringLiteral("127.0.0.1"), 0);
    server.start();

    // How long until the server closes a connection that did `prepare`
    // (and, when dripping, goes on sending a byte every 100 ms).
    auto closedAfter = [&](const QByteArray &prepare, bool drip) {
        Socket s(webtest::connectFrom(port));
        QElapsedTimer t;
        t.start();
        webtest::sendAll(s.fd, prepare);
        bool closed = false;
        while (!closed && t.elapsed() < 6000) {
            webtest::readFor(s.fd, 100, &closed);
            if (drip && !closed)
                webtest::sendAll(s.fd, "a");
        }
        return closed ? t.elapsed() : -1;
    };
    const struct {
        const char *name;
        QByteArray prepare;
        bool drip;
    } cases[] = {{"silent", {}, false},
                 {"headers a byte at a time", "GET / HTTP/1.1\r\nX-Slow: ", true},
                 {"idle after an answer", "GET / HTTP/1.1\r\nHost: t\r\n\r\n", false}};
    for (const auto &c : cases) {
        const qint64 ms = closedAfter(c.prepare, c.drip);
        EXPECT_GE(ms, 800) << c.name;
        EXPECT_LE(ms, 2500) << c.name;
    }
    server.stop();
}

TEST_F(WebServiceTest, CredentialsTellNothingByTheirTimeAndWrongOnesHoldUpNoOther)
{
    // Hashes of the program's own cost, so that a verification takes time.
    crypto::setPasswordHashCost(crypto::PasswordHashCost::Interactive);
    struct RestoreCost {
        ~RestoreCost() { crypto::setPasswordHashCost(crypto::PasswordHashCost::Minimum); }
    } restore;
    execOn(company, {QStringLiteral("update USERMASTER set PWORD = '%1' where USERNAME = 'ADMIN'")
                         .arg(crypto::hashPassword(kAdminPassword))});
    scripting::setCustomScriptRunner([](const QString &, QString &Result, bool, const scripting::WebRequestContext *,
                                        scripting::WebResponse *) {
        Result = QStringLiteral("OK");
        return true;
    });
    start();

    auto medianMs = [&](const QString &user) {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            EXPECT_EQ(webtest::request(port, "GET", "/?SCRIPT=Hello",
                                       webtest::basicAuthorization(user, QStringLiteral("guess%1").arg(i)))
                          .status,
                      401);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        return times[2];
    };
    const double known = medianMs(QStringLiteral("ADMIN"));
    const double unknown = medianMs(QStringLiteral("NOSUCHUSER"));
    const double noPassword = medianMs(QStringLiteral("NOPASS"));
    EXPECT_LT(std::max(known, unknown) / std::min(known, unknown), 2.0) << known << " " << unknown;
    EXPECT_LT(std::max(known, noPassword) / std::min(known, noPassword), 2.0) << known << " " << noPassword;

    // Twelve wrong passwords at once from one address take one verifier
    // after another; a right one from elsewhere is answered meanwhile, not
    // after them.
    std::atomic<int> floodDone{0};
    std::vector<std::thread> flood;
    for (int i = 0; i < 12; ++i)
        flood.emplace_back([&, i] {
            webtest::request(port, "GET", "/?SCRIPT=Hello",
                             webtest::basicAuthorization(QStringLiteral("ADMIN"), QStringLiteral("no%1").arg(i)), {},
                             "127.0.0.2");
            ++floodDone;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Answer right = webtest::request(port, "GET", "/?SCRIPT=Hello", admin());
    const int doneWhenAnswered = floodDone.load();
    for (std::thread &t : flood)
        t.join();
    EXPECT_EQ(right.status, 200);
    EXPECT_LT(doneWhenAnswered, 6);
    // Verified once, it is answered from what was remembered.
    EXPECT_EQ(webtest::request(port, "GET", "/?SCRIPT=Hello", admin()).status, 200);
}

TEST_F(WebServiceTest, TheStatusLineTheMethodWordAndTheTargetAsTheyAreMeant)
{
    QStringList methods;
    QStringList documents;
    scripting::setCustomScriptRunner([&](const QString &, QString &Result, bool,
                                         const scripting::WebRequestContext *Request, scripting::WebResponse *) {
        methods << Request->Method;
        documents << Request->Document;
        Result = QStringLiteral("OK");
        return true;
    });
    start();
    const Answer missing = webtest::request(port, "GET", "/missing.htm");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.reason, QByteArray("Document not found"));
    EXPECT_EQ(missing.body, QByteArray("The document requested is not availabe."));

    // A method the server has no word for reaches the script as "UNKNOWN",
    // with a body or without.
    EXPECT_EQ(webtest::request(port, "BREW", "/pot?SCRIPT=Coffee", admin()).status, 200);
    EXPECT_EQ(webtest::request(port, "PROPFIND", "/dav?SCRIPT=Coffee", admin() + "Content-Type: text/xml\r\n", "<x/>")
                  .status,
              200);
    EXPECT_EQ(methods, (QStringList{QStringLiteral("UNKNOWN"), QStringLiteral("UNKNOWN")}));
    EXPECT_EQ(documents, (QStringList{QStringLiteral("/pot"), QStringLiteral("/dav")}));

    // An absolute-form target is its path.
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(port);
    EXPECT_EQ(webtest::request(port, "GET", origin + "/index.htm").body, indexPage);
    EXPECT_EQ(webtest::request(port, "GET", origin + "/orders?SCRIPT=Coffee", admin()).status, 200);
    EXPECT_EQ(documents.last(), QStringLiteral("/orders"));
    EXPECT_EQ(webtest::request(port, "GET", "HTTP://elsewhere/missing.htm").status, 404);

    // Bound to 127.0.0.1 alone, another loopback address finds nobody.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, "127.0.0.2", &target.sin_addr);
    EXPECT_NE(::connect(fd, reinterpret_cast<sockaddr *>(&target), sizeof target), 0);
    ::close(fd);
}

} // namespace

// A server told to stop the moment it started (a run stopped by a signal
// while its web service comes up) ends at once: its accepting thread may
// not have begun to listen yet, and must not begin after the stop.
TEST(HttpServerLimits, AStopRightAfterTheStartEndsTheServer)
{
    for (int round = 0; round < 200; ++round) {
        std::atomic<bool> stopped{false};
        std::thread stopper([&] {
            net::HttpServer server([](const net::HttpRequest &, net::HttpResponse &) {});
            server.bindPlain(QStringLiteral("127.0.0.1"), 0);
            server.start();
            server.stop();
            stopped = true;
        });
        QElapsedTimer t;
        t.start();
        while (!stopped && t.elapsed() < 3000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!stopped) {
            // The server cannot be ended from here: the process goes with it.
            ADD_FAILURE() << "round " << round << ": the server still runs 3000 ms after its stop";
            stopper.detach();
            return;
        }
        stopper.join();
    }
}

namespace {

// Headers that stop coming are answered 400 at their deadline, with the
// close; a body dripped slower than the least rate is cut off while one
// sent at once is served; a client over its address's connections is told
// 503 with when to try again, not dropped without a word.
TEST(HttpServerLimits, LateHeadersSlowBodiesAndTooManyConnectionsAreAnswered)
{
    net::HttpLimits limits;
    limits.ioSeconds = 1;
    limits.minBodyBytesPerSecond = 100;
    limits.connectionsPerAddress = 2;
    net::HttpServer server([](const net::HttpRequest &request, net::HttpResponse &response) {
        response.status = 200;
        response.body = "got " + QByteArray::number(request.body.size());
    },
                           limits);
    const int port = server.bindPlain(QStringLiteral("127.0.0.1"), 0);
    server.start();

    {
        net::HttpServer plain([](const net::HttpRequest &, net::HttpResponse &response) { response.status = 200; });
        const int plainPort = plain.bindPlain(QStringLiteral("127.0.0.1"), 0);
        plain.start();
        Socket s(webtest::connectFrom(plainPort));
        QElapsedTimer t;
        t.start();
        webtest::sendAll(s.fd, "GET / HTTP/1.1\r\nHost: t\r\n");
        QByteArray answer;
        bool closed = false;
        while (!closed && t.elapsed() < 8000)
            answer += webtest::readFor(s.fd, 50, &closed);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 400")) << answer.toStdString();
        EXPECT_TRUE(closed);
        EXPECT_GE(t.elapsed(), 4800);
        EXPECT_LE(t.elapsed(), 6000) << "the default header deadline is 5 s";
    }

    const QByteArray post = "POST / HTTP/1.1\r\nHost: t\r\nContent-Length: 1000\r\n\r\n";
    {
        Socket s(webtest::connectFrom(port));
        webtest::sendAll(s.fd, post + QByteArray(1000, 'x'));
        QByteArray answer;
        bool closed = false;
        for (int i = 0; i < 40 && !answer.contains("got 1000"); ++i)
            answer += webtest::readFor(s.fd, 50, &closed);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.toStdString();
    }
    {
        Socket s(webtest::connectFrom(port));
        QElapsedTimer t;
        t.start();
        webtest::sendAll(s.fd, post);
        bool closed = false;
        QByteArray answer;
        while (!closed && t.elapsed() < 6000) {
            answer += webtest::readFor(s.fd, 200, &closed);
            if (!closed)
                webtest::sendAll(s.fd, "x"); // 5 bytes a second
        }
        EXPECT_TRUE(closed);
        EXPECT_LE(t.elapsed(), 2500);
        EXPECT_FALSE(answer.contains("got ")) << answer.toStdString();
    }

    {
        Socket first(webtest::connectFrom(port));
        Socket second(webtest::connectFrom(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Socket third(webtest::connectFrom(port));
        QByteArray answer;
        bool closed = false;
        for (int i = 0; i < 40 && !closed; ++i)
            answer += webtest::readFor(third.fd, 50, &closed);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n")) << answer.toStdString();
        EXPECT_TRUE(answer.contains("\r\nRetry-After: 5\r\n")) << answer.toStdString();
        EXPECT_TRUE(closed);
        // From another address the service still serves.
        const Answer other = webtest::request(port, "GET", "/", {}, {}, "127.0.0.3");
        EXPECT_EQ(other.status, 200);
    }
    server.stop();
}

} // namespace

namespace {

// Wrong passwords from thirty addresses at once: each address waits after
// its own failure, and the last verifier stays for addresses that have not
// failed, so a first right credential from elsewhere is answered at once.
TEST_F(WebServiceTest, AFloodOfWrongPasswordsFromManyAddressesDoesNotDelayARightOne)
{
    crypto::setPasswordHashCost(crypto::PasswordHashCost::Interactive);
    struct RestoreCost {
        ~RestoreCost() { crypto::setPasswordHashCost(crypto::PasswordHashCost::Minimum); }
    } restore;
    execOn(company, {QStringLiteral("update USERMASTER set PWORD = '%1' where USERNAME = 'ADMIN'")
                         .arg(crypto::hashPassword(kAdminPassword))});
    scripting::setCustomScriptRunner([](const QString &, QString &Result, bool, const scripting::WebRequestContext *,
                                        scripting::WebResponse *) {
        Result = QStringLiteral("OK");
        return true;
    });
    start();
    // One verification alone, for the yardstick.
    QElapsedTimer alone;
    alone.start();
    ASSERT_EQ(webtest::request(port, "GET", "/?SCRIPT=Hello", admin(), {}, "127.0.0.250").status, 200);
    const qint64 oneVerification = alone.elapsed();
    // A changed password: the next right one is verified again, not remembered.
    execOn(company, {QStringLiteral("update USERMASTER set PWORD = '%1' where USERNAME = 'ADMIN'")
                         .arg(crypto::hashPassword(kAdminPassword))});

    std::atomic<bool> stop{false};
    std::vector<std::thread> flood;
    for (int a = 0; a < 30; ++a)
        flood.emplace_back([&, a] {
            const QByteArray source = "127.0.1." + QByteArray::number(10 + a);
            for (int i = 0; !stop; ++i)
                webtest::request(port, "GET", "/?SCRIPT=Hello",
                                 webtest::basicAuthorization(QStringLiteral("ADMIN"), QStringLiteral("no%1").arg(i)), {},
                                 source);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    QElapsedTimer t;
    t.start();
    const Answer right = webtest::request(port, "GET", "/?SCRIPT=Hello", admin(), {}, "127.0.0.251");
    const qint64 took = t.elapsed();
    stop = true;
    for (std::thread &th : flood)
        th.join();
    EXPECT_EQ(right.status, 200);
    printf("one verification %lld ms; the right one amid the flood %lld ms\n", qlonglong(oneVerification),
           qlonglong(took));
    // Queued behind the flood, the right one would wait for the thirty
    // verifications ahead of it, two at a time: fifteen of them. A busy
    // machine stretches a single one (the flood's two verifiers hash beside
    // it), so the bound leaves room for that but not for a queue.
    EXPECT_LE(took, std::max<qint64>(300, 10 * oneVerification + 200));
}

} // namespace
