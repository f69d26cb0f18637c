// The HTTP client's requests against a loopback server: what a POST carries,
// an error status's body kept for the caller, the status kept per client and
// process-wide, and a transport failure told apart from an answer.
#include "platform/net/httpclient.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

class LoopbackServer {
public:
    LoopbackServer()
    {
        m_server.Post("/echo", [this](const httplib::Request &req, httplib::Response &res) {
            lastType = req.get_header_value("Content-Type");
            lastBody = req.body;
            res.set_content("got " + req.body, "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        m_server.Get("/ok", [](const httplib::Request &, httplib::Response &res) { res.set_content("OK", "text/plain"); });
        port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path)); }

    int port = 0;
    std::string lastType, lastBody;

private:
    httplib::Server m_server;
    std::thread m_thread;
};

TEST(HttpClient, PostCarriesItsBodyAndTypeOrNoType)
{
    LoopbackServer server;
    net::HttpClient client;
    QByteArray answer;
    ASSERT_TRUE(client.post(server.url("/echo"), QByteArray("a=1"), QStringLiteral("application/json"), answer))
        << qPrintable(client.error());
    EXPECT_EQ(answer, QByteArray("got a=1"));
    EXPECT_EQ(server.lastType, "application/json");
    EXPECT_EQ(client.lastStatus(), 200);

    // No type given: none is sent, not a form type of curl's choosing.
    ASSERT_TRUE(client.post(server.url("/echo"), QByteArray("\x01\x02", 2), QString(), answer));
    EXPECT_EQ(server.lastType, "");
    EXPECT_EQ(server.lastBody, std::string("\x01\x02", 2));
}

TEST(HttpClient, AnErrorStatusKeepsItsBodyAndStatus)
{
    LoopbackServer server;
    net::HttpClient client;
    const net::HttpAnswer answer = client.send(QStringLiteral("GET"), server.url("/missing"));
    EXPECT_TRUE(answer.answered());
    EXPECT_FALSE(answer.succeeded());
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body, QByteArray("no such page"));
    EXPECT_TRUE(answer.error.isEmpty());
    EXPECT_EQ(client.lastStatus(), 404);

    // get() keeps to its promise: a 2xx body or false with the reason.
    QByteArray body;
    EXPECT_FALSE(client.get(server.url("/missing"), body));
    EXPECT_TRUE(client.error().contains(QLatin1String("404")));
    EXPECT_TRUE(body.isEmpty());
}

TEST(HttpClient, ATransportFailureIsNoAnswer)
{
    int closedPort = 0;
    {
        LoopbackServer server;
        closedPort = server.port;
    }
    net::HttpClientOptions options;
    options.connectTimeoutMs = 2000;
    net::HttpClient client(options);
    const net::HttpAnswer answer = client.send(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/ok").arg(closedPort));
    EXPECT_FALSE(answer.answered());
    EXPECT_FALSE(answer.error.isEmpty());
    EXPECT_EQ(client.lastStatus(), 0);

    const net::HttpAnswer notWeb = client.send(QStringLiteral("GET"), QStringLiteral("ftp://127.0.0.1/x"));
    EXPECT_TRUE(notWeb.error.contains(QLatin1String("not an http or https address")));
}

TEST(HttpClient, TheLastResponseCodeIsProcessWide)
{
    net::SetLastResponseCode(0);
    EXPECT_EQ(net::LastResponseCode(), 0);
    net::SetLastResponseCode(503);
    EXPECT_EQ(net::LastResponseCode(), 503);
    net::SetLastResponseCode(0);
}

} // namespace
