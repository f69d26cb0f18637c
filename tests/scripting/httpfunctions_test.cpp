// The HTTP and HTTPS script functions against servers of the test's own on
// 127.0.0.1: the request as the server got it, the answers a script gets
// back (error statuses, compression, character sets, pictures), the raw
// header lines, the TLS names, a forward proxy and transport failures.
#include "scriptreachtest.h"

#include "../support/testcertificates.h"
#include "core/dbversion.h"
#include "platform/net/gzip.h"
#include "platform/net/httpclient.h"
#include "platform/net/scriptrequest.h"
#include "platform/settings/settings.h"
#include "scripting/host/keyconstants.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <atomic>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// What the server got last.
struct Seen {
    std::mutex lock;
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;

    void keep(const httplib::Request &r)
    {
        std::lock_guard<std::mutex> g(lock);
        method = r.method;
        path = r.path;
        headers = r.headers;
        body = r.body;
    }
    QString header(const char *Name)
    {
        std::lock_guard<std::mutex> g(lock);
        auto it = headers.find(Name);
        return it == headers.end() ? QString() : QString::fromStdString(it->second);
    }
    size_t count(const char *Name)
    {
        std::lock_guard<std::mutex> g(lock);
        return headers.count(Name);
    }
};

QByteArray pictureBytes(const char *Format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, Format);
    return bytes;
}

// One white pixel as a GIF, which Qt reads but cannot write.
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

void addRoutes(httplib::Server &s, Seen &seen)
{
    auto echo = [&seen](const httplib::Request &r, httplib::Response &a) {
        seen.keep(r);
        a.set_content("ok", "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Patch("/echo", echo);
    s.Delete("/echo", echo);
    s.Get("/nf", [](const httplib::Request &, httplib::Response &a) {
        a.status = 404;
        a.set_content(R"({"error":"nf"})", "application/json");
    });
    s.Get("/empty500", [](const httplib::Request &, httplib::Response &a) { a.status = 500; });
    s.Get("/moved", [](const httplib::Request &, httplib::Response &a) {
        a.status = 302;
        a.set_header("Location", "/echo");
        a.set_content("moved", "text/plain");
    });
    s.Get("/gz", [&seen](const httplib::Request &r, httplib::Response &a) {
        seen.keep(r);
        const QByteArray packed = net::gzipCompress("hello");
        a.set_header("Content-Encoding", "gzip");
        a.set_content(packed.constData(), size_t(packed.size()), "application/octet-stream");
    });
    // Text in several character sets: the bytes and the type are the query's.
    s.Get("/text", [](const httplib::Request &r, httplib::Response &a) {
        const std::string bytes = QByteArray::fromHex(QByteArray::fromStdString(r.get_param_value("hex"))).toStdString();
        const std::string charset = r.get_param_value("charset");
        a.set_content(bytes, r.get_param_value("type") + (charset.empty() ? std::string() : "; charset=" + charset));
    });
    s.Get("/stall", [](const httplib::Request &, httplib::Response &a) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4000));
        a.set_content("late", "text/plain");
    });
    const QByteArray jpeg = pictureBytes("JPEG");
    const QByteArray png = pictureBytes("PNG");
    const QByteArray bmp = pictureBytes("BMP");
    s.Get("/bitmap", [bmp](const httplib::Request &, httplib::Response &a) {
        a.set_content(bmp.constData(), size_t(bmp.size()), "image/bmp");
    });
    s.Get("/p.jpg", [jpeg](const httplib::Request &, httplib::Response &a) {
        a.set_content(jpeg.constData(), size_t(jpeg.size()), "image/jpeg");
    });
    s.Get("/picture", [png](const httplib::Request &, httplib::Response &a) {
        a.set_content(png.constData(), size_t(png.size()), "image/png");
    });
    s.Get("/dot.gif", [](const httplib::Request &, httplib::Response &a) {
        a.set_content(kGif.constData(), size_t(kGif.size()), "image/gif");
    });
    s.Get("/notpicture.png", [](const httplib::Request &, httplib::Response &a) {
        a.set_content("plain words", "image/png");
    });
}

// A forward proxy of one connection at a time: a plain request is answered
// "proxied" from here; a CONNECT is relayed to the address it names.
class ForwardProxy {
public:
    ForwardProxy()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_socket, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&a), &len);
        port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ForwardProxy()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    QString head()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_head;
    }
    int port = 0;

private:
    void serve()
    {
        while (!m_stop) {
            const int c = ::accept(m_socket, nullptr, nullptr);
            if (c < 0)
                return;
            std::string text;
            char buf[4096];
            while (text.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                text.append(buf, size_t(n));
            }
            {
                std::lock_guard<std::mutex> g(m_lock);
                m_head = QString::fromStdString(text.substr(0, text.find("\r\n\r\n")));
            }
            if (text.rfind("CONNECT ", 0) == 0)
                relay(c, text);
            else {
                const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n\r\nproxied";
                ::send(c, answer, sizeof answer - 1, MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }
    void relay(int c, const std::string &text)
    {
        const size_t colon = text.find(':', 8);
        const int target = std::stoi(text.substr(colon + 1));
        const int t = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(target));
        if (::connect(t, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(t);
            return;
        }
        const char ok[] = "HTTP/1.1 200 Connection established\r\n\r\n";
        ::send(c, ok, sizeof ok - 1, MSG_NOSIGNAL);
        pollfd fds[2] = {{c, POLLIN, 0}, {t, POLLIN, 0}};
        char buf[16384];
        while (::poll(fds, 2, 5000) > 0) {
            bool closed = false;
            for (int i = 0; i < 2; ++i)
                if (fds[i].revents & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::recv(fds[i].fd, buf, sizeof buf, 0);
                    if (n <= 0 || ::send(fds[1 - i].fd, buf, size_t(n), MSG_NOSIGNAL) != n)
                        closed = true;
                }
            if (closed)
                break;
        }
        ::close(t);
    }

    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    QString m_head;
};

class HttpFunctionsTest : public scripttest::ScriptRunTest {
protected:
    static void SetUpTestSuite()
    {
        certificates = new testsupport::TestCertificates;
        ASSERT_TRUE(certificates->makeAuthority("ca") && certificates->makeServer("ca"));
        plain = new httplib::Server;
        addRoutes(*plain, seen);
        plainPort = plain->bind_to_any_port("127.0.0.1");
        secure = new httplib::SSLServer(certificates->path("server.crt").toLocal8Bit().constData(),
                                        certificates->path("server.key").toLocal8Bit().constData());
        addRoutes(*secure, seen);
        securePort = secure->bind_to_any_port("127.0.0.1");
        threads.emplace_back([] { plain->listen_after_bind(); });
        threads.emplace_back([] { secure->listen_after_bind(); });
        while (!plain->is_running() || !secure->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    static void TearDownTestSuite()
    {
        plain->stop();
        secure->stop();
        for (std::thread &t : threads)
            t.join();
        threads.clear();
        delete plain;
        delete secure;
        delete certificates;
    }
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        trustTestAuthority(true);
    }
    void TearDown() override
    {
        trustTestAuthority(false);
        net::SetScriptRequestStallSeconds(120);
        ScriptRunTest::TearDown();
    }
    static void trustTestAuthority(bool On)
    {
        const QString key = settings::productKey() + QStringLiteral("\\ScriptCAFile");
        if (On)
            settings::writeValue(settings::Hive::LocalMachine, key, certificates->path("ca.crt"));
        else
            settings::removeValue(settings::Hive::LocalMachine, key);
    }
    static QString http(const char *Path) { return QStringLiteral("http://127.0.0.1:%1%2").arg(plainPort).arg(QLatin1String(Path)); }
    static QString https(const char *Path) { return QStringLiteral("https://127.0.0.1:%1%2").arg(securePort).arg(QLatin1String(Path)); }
    // The script's call with {H} and {S} standing for the two servers.
    static QString call(QString Text)
    {
        return Text.replace(QLatin1String("{H}"), QStringLiteral("127.0.0.1:%1").arg(plainPort))
            .replace(QLatin1String("{S}"), QStringLiteral("127.0.0.1:%1").arg(securePort));
    }
    // The message of a script that must stop.
    QString failureOf(const QString &Statement)
    {
        EXPECT_FALSE(run(QStringLiteral("begin\n  ") + Statement + QStringLiteral(";\nend."))) << Statement.toStdString();
        return messageTexts().join(QLatin1Char('|'));
    }

    static inline testsupport::TestCertificates *certificates = nullptr;
    static inline httplib::Server *plain = nullptr;
    static inline httplib::SSLServer *secure = nullptr;
    static inline int plainPort = 0;
    static inline int securePort = 0;
    static inline Seen seen;
    static inline std::vector<std::thread> threads;
};

const QString kDefaultAccept = QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
const QString kPlainAgent = QStringLiteral("Mozilla/3.0 (compatible; Indy Library)");
const QString kSecureAgent = QStringLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/83.0.4103.97 Safari/537.36");

TEST_F(HttpFunctionsTest, RequestReachesTheServerAsTheFunctionSays)
{
    struct Case {
        const char *call;
        const char *method;
        QByteArray body;
        // Header name and the value expected; an empty value: no such line.
        std::vector<std::pair<const char *, QString>> headers;
    } cases[] = {
        // No scheme: "http://" in front; the plain functions' agent, the
        // standard Accept, no type and no credentials when none are given.
        {"HttpGet('{H}/echo')", "GET", {},
         {{"User-Agent", kPlainAgent}, {"Accept", kDefaultAccept}, {"Content-Type", {}}, {"Authorization", {}}}},
        {"HttpGet('HTTP://{H}/echo', 'u', 'p')", "GET", {}, {{"Authorization", QStringLiteral("Basic dTpw")}}},
        {"HttpGet('{H}/echo', '', '', '', 0, '', '', False, '', 'text/xml')", "GET", {},
         {{"Content-Type", QStringLiteral("text/xml")}}},
        // The body in Windows-1252, one byte a character; UTF-8 only as
        // the script encodes it.
        {"HttpPost('{H}/echo', 'café')", "POST", QByteArray::fromHex("636166e9"), {{"Content-Type", {}}}},
        {"HttpPost('{H}/echo', UTF8Encode('café'), 'text/plain')", "POST", QByteArray::fromHex("636166c3a9"),
         {{"Content-Type", QStringLiteral("text/plain")}}},
        {"HttpPost('{H}/echo', 'a€Ω')", "POST", QByteArray::fromHex("61803f"), {}},
        // A script's own Authorization line turns unasked Basic off.
        {"HttpPost('{H}/echo', 'x', '', 'u', 'p', '', '', 0, '', '', False, 'Authorization=Bearer T1')", "POST", "x",
         {{"Authorization", QStringLiteral("Bearer T1")}}},
        // The secure functions follow BasicAuthentication alone.
        {"HttpsPost('{S}/echo', 'x', '', 'u', 'p', '', '', 0, '', '', False, 'Authorization=Bearer T1')", "POST", "x",
         {{"Authorization", QStringLiteral("Basic dTpw")}, {"User-Agent", kSecureAgent}}},
        {"HttpsPost('{S}/echo', 'x', '', 'u', 'p', '', '', 0, '', '', False, 'Authorization=Bearer T1', 443, False)",
         "POST", "x", {{"Authorization", QStringLiteral("Bearer T1")}}},
        // Basic on with no user and no password: nothing to send.
        {"HttpsGet('{S}/echo')", "GET", {}, {{"Authorization", {}}}},
        {"HttpPut('{H}/echo', 'p', 'application/json')", "PUT", "p",
         {{"Content-Type", QStringLiteral("application/json")}}},
        {"HttpsPut('{S}/echo', 'p')", "PUT", "p", {{"Content-Type", {}}}},
        {"HttpsPatch('{S}/echo', 'q', 'text/plain')", "PATCH", "q", {{"Content-Type", QStringLiteral("text/plain")}}},
        {"HttpDelete('{H}/echo', 'u', 'p')", "DELETE", {}, {{"Authorization", QStringLiteral("Basic dTpw")}, {"Content-Type", {}}}},
        {"HttpsDelete('{S}/echo', '', '', '', 0, '', '', False, '', 443, True, 'sslvTLSv1_2', 'TV/1')", "DELETE", {},
         {{"User-Agent", QStringLiteral("TV/1")}}},
        {"HttpsGet('{S}/echo', '', '', '', 0, '', '', False, '', 443, True, '', '', '   ')", "GET", {},
         {{"User-Agent", kSecureAgent}}},
        // Custom lines: the exact Accept names set the standard lines, a
        // repeated name replaces the earlier.
        {"HttpGet('{H}/echo', '', '', '', 0, '', '', False, 'Accept=application/json' + #13#10 + 'X-A=1' + #13#10 + 'X-A=2' + #13#10 + 'X-B=c=d')",
         "GET", {}, {{"Accept", QStringLiteral("application/json")}, {"X-A", QStringLiteral("2")}, {"X-B", QStringLiteral("c=d")}}},
        {"HttpGet('{H}/echo', '', '', '', 0, '', '', False, 'Accept-Language=mi' + #10 + 'Accept-Charset=utf-8')", "GET", {},
         {{"Accept-Language", QStringLiteral("mi")}, {"Accept-Charset", QStringLiteral("utf-8")}, {"Accept", kDefaultAccept}}},
        {"HttpGet('{H}/echo', '', '', '', 0, '', '', True)", "GET", {},
         {{"Accept-Encoding", QStringLiteral("gzip, deflate")}}},
        {"HttpGet('{H}/echo')", "GET", {}, {{"Accept-Encoding", {}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        seen.keep(httplib::Request());
        EXPECT_EQ(textOf(call(QString::fromUtf8(c.call))), QStringLiteral("ok"));
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.path, "/echo");
        EXPECT_EQ(QByteArray::fromStdString(seen.body), c.body);
        for (const auto &[name, value] : c.headers)
            EXPECT_EQ(seen.header(name), value) << name;
    }
    // One X-A line, not two.
    textOf(call(QStringLiteral("HttpGet('{H}/echo', '', '', '', 0, '', '', False, 'X-A=1' + #13#10 + 'X-A=2')")));
    EXPECT_EQ(seen.count("X-A"), 1u);
}

TEST_F(HttpFunctionsTest, AnswersAreResultsWhateverTheirStatus)
{
    struct Case {
        const char *call;
        QString result;
        int code;
    } cases[] = {
        {"HttpGet('{H}/nf')", QStringLiteral(R"({"error":"nf"})"), 404},
        {"HttpsGet('{S}/nf')", QStringLiteral(R"({"error":"nf"})"), 404},
        {"HttpGet('{H}/empty500')", QStringLiteral("HTTP/1.1 500 Internal Server Error"), 500},
        // A redirect is an answer: not followed.
        {"HttpGet('{H}/moved')", QStringLiteral("moved"), 302},
        // Offered and inflated.
        {"HttpGet('{H}/gz', '', '', '', 0, '', '', True)", QStringLiteral("hello"), 200},
        // The character set: the answer's type, else the document's own
        // declaration, else ISO-8859-1.
        {"HttpGet('{H}/text?hex=636166c3a9&type=text/plain&charset=utf-8')", QStringLiteral("café"), 200},
        {"HttpGet('{H}/text?hex=636166e9&type=text/plain&charset=ISO-8859-1')", QStringLiteral("café"), 200},
        {"HttpGet('{H}/text?hex=636166c3a9&type=text/plain')", QStringLiteral("cafÃ©"), 200},
        {"HttpGet('{H}/text?hex=3c3f786d6c2076657273696f6e3d22312e302220656e636f64696e673d225554462d38223f3e3c613ec3a93c2f613e&type=application/xml')",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>é</a>"), 200},
        {"HttpGet('{H}/text?hex=3c6d65746120636861727365743d227574662d38223ec3a9&type=text/html')",
         QStringLiteral("<meta charset=\"utf-8\">é"), 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(textOf(call(QString::fromUtf8(c.call))), c.result);
        EXPECT_EQ(valueOf(QStringLiteral("HTTP_RESPONSECODE")).toInt(), c.code);
    }
    EXPECT_EQ(seen.header("Accept-Encoding"), QStringLiteral("gzip, deflate"));
}

TEST_F(HttpFunctionsTest, RawHeadersOfTheLastExchange)
{
    ASSERT_TRUE(run(call(QStringLiteral(
        "begin\n"
        "  HttpsPost('{S}/echo', 'x', '', 'u', 'p', '', '', 0, '', '', False, 'Authorization=Bearer T1');\n"
        "  API_STRING_OUT := HTTP_REQUESTRAWHEADERS;\n"
        "  API_VARIANT_OUT := HTTP_RESPONSERAWHEADERS;\n"
        "end."))));
    const QString request = scripting::scripter().ApiStringOut;
    const QString response = scripting::scripter().ApiVariantOut.toString();
    EXPECT_TRUE(request.contains(QLatin1String("Authorization: Basic dTpw\r\n"))) << request.toStdString();
    EXPECT_FALSE(request.contains(QLatin1String("Bearer")));
    EXPECT_FALSE(request.contains(QLatin1String("POST ")));
    EXPECT_TRUE(request.endsWith(QLatin1String("\r\n")));
    EXPECT_TRUE(response.contains(QLatin1String("Content-Type: text/plain\r\n"))) << response.toStdString();
    EXPECT_FALSE(response.contains(QLatin1String("HTTP/1.1")));
    for (const QString &line : request.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(QLatin1String(": "))) << line.toStdString();
    // Cleared at the start of the next request, stored even when it fails.
    failureOf(QStringLiteral("HttpGet('127.0.0.1:1/none')"));
    EXPECT_EQ(textOf(QStringLiteral("HTTP_RESPONSERAWHEADERS")), QString());
}

TEST_F(HttpFunctionsTest, PicturesSavedInTheKindTheAddressNames)
{
    QTemporaryDir dir;
    struct Case {
        const char *url;
        const char *file;
        const char *defaultType;
        QByteArray starts; // empty: no file
    } cases[] = {
        // The query's ".png" comes before ".jpg" in the tests: JPEG wins.
        {"/p.jpg?x=.png", "a.png", "PNG", QByteArray::fromHex("ffd8")},
        {"/picture", "b.jpg", "PNG", QByteArray::fromHex("89504e47")},
        {"/bitmap", "c.png", "bmp", "BM"},
        {"/picture", "d.png", "TIFF", {}},
        {"/dot.gif", "e.bin", "PNG", kGif},
    };
    // The code of the verb before stays.
    EXPECT_EQ(textOf(call(QStringLiteral("HttpGet('{H}/empty500')"))), QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const QString file = dir.filePath(QLatin1String(c.file));
        EXPECT_EQ(textOf(call(QStringLiteral("HttpGetImageToFile('{H}%1', %2, '', '', '', 0, '', '', '%3')")
                                  .arg(QLatin1String(c.url), quoted(file), QLatin1String(c.defaultType)))),
                  file);
        QFile f(file);
        if (c.starts.isEmpty()) {
            EXPECT_FALSE(f.exists());
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.starts));
        EXPECT_EQ(valueOf(QStringLiteral("HTTP_RESPONSECODE")).toInt(), 500);
    }
    // A picture that is not one, and an error answer: the script stops.
    EXPECT_FALSE(failureOf(call(QStringLiteral("HttpGetImageToFile('{H}/notpicture.png', %1)").arg(quoted(dir.filePath("x.png")))))
                     .isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
    EXPECT_TRUE(failureOf(call(QStringLiteral("HttpGetImageToFile('{H}/nf.png', %1)").arg(quoted(dir.filePath("y.png")))))
                    .contains(QLatin1String("404")));
    // A secure address is fetched over TLS as it is written.
    const QString secureFile = dir.filePath("s.png");
    EXPECT_EQ(textOf(call(QStringLiteral("HttpGetImageToFile('https://{S}/picture', %1)").arg(quoted(secureFile)))), secureFile);
    EXPECT_TRUE(QFile::exists(secureFile));
}

TEST_F(HttpFunctionsTest, TransportFailuresStopTheScript)
{
    struct Case {
        const char *call;
        const char *message; // a part of the library's message
    } cases[] = {
        // "http://https://…": the host is "https", which does not resolve.
        {"HttpGet('https://{H}/x')", "resolve"},
        {"HttpGet('127.0.0.1:1/x')", "onnect"},
        // TLS 1.0 and 1.1 are refused by the system's TLS library.
        {"HttpsGet('{S}/echo', '', '', '', 0, '', '', False, '', 443, True, '', 'sslvTLSv1')", "SSL"},
        {"HttpsGet('{S}/echo', '', '', '', 0, '', '', False, '', 443, True, '', 'sslvtlsv1_1')", "SSL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        const QString message = failureOf(call(QString::fromUtf8(c.call)));
        EXPECT_TRUE(message.contains(QLatin1String(c.message), Qt::CaseInsensitive)) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("not available yet")));
    }
    // Without the installation's authority the test server is not trusted.
    trustTestAuthority(false);
    EXPECT_TRUE(failureOf(call(QStringLiteral("HttpsGet('{S}/echo')"))).contains(QLatin1String("certificate"), Qt::CaseInsensitive));
}

TEST_F(HttpFunctionsTest, SilentServerEndsWithTheTimeOutAndHeadersStored)
{
    // The stall limit is 120 s in use; one second here keeps the test short.
    net::SetScriptRequestStallSeconds(1);
    QElapsedTimer timer;
    timer.start();
    const QString message = failureOf(call(QStringLiteral("HttpGet('{H}/stall')")));
    EXPECT_LT(timer.elapsed(), 3500);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(textOf(QStringLiteral("HTTP_REQUESTRAWHEADERS")).contains(QLatin1String("User-Agent: ")));
}

TEST_F(HttpFunctionsTest, TlsVersionsByName)
{
    struct Case {
        const char *name;
        net::TlsMethod method;
    } cases[] = {
        {"sslvSSLv2", net::TlsMethod::SSLv2},      {"sslvSSLv23", net::TlsMethod::SSLv23},
        {"sslvSSLv3", net::TlsMethod::SSLv3},      {"sslvTLSv1", net::TlsMethod::TLSv1},
        {"SSLVTLSV1_1", net::TlsMethod::TLSv1_1},  {"SSLVTLSV1_2", net::TlsMethod::TLSv1_2},
        {"", net::TlsMethod::TLSv1_2},             {"tls13", net::TlsMethod::SSLv23},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scripting::GetTlsMethodByName(QLatin1String(c.name)), c.method) << c.name;
    // The named versions reach the server: 1.2 exactly, in capitals, and
    // empty (also 1.2).
    for (const char *name : {"SSLVTLSV1_2", "", "sslvSSLv3"})
        EXPECT_EQ(textOf(call(QStringLiteral("HttpsGet('{S}/echo', '', '', '', 0, '', '', False, '', 443, True, '', '%1')")
                                  .arg(QLatin1String(name)))),
                  QStringLiteral("ok"))
            << name;
    // No port in the address: SSLPort is the one used.
    EXPECT_EQ(textOf(QStringLiteral("HttpsGet('127.0.0.1/echo', '', '', '', 0, '', '', False, '', %1)").arg(securePort)),
              QStringLiteral("ok"));
}

TEST_F(HttpFunctionsTest, ThroughAForwardProxy)
{
    ForwardProxy proxy;
    EXPECT_EQ(textOf(call(QStringLiteral("HttpGet('{H}/echo', '', '', '127.0.0.1', %1, 'pu', 'pp')").arg(proxy.port))),
              QStringLiteral("proxied"));
    const QString head = proxy.head();
    EXPECT_TRUE(head.startsWith(QStringLiteral("GET %1 HTTP/1.1").arg(http("/echo")))) << head.toStdString();
    EXPECT_TRUE(head.contains(QLatin1String("Proxy-Authorization: Basic cHU6cHA="))) << head.toStdString();
    // https goes through a tunnel to the server itself.
    EXPECT_EQ(textOf(call(QStringLiteral("HttpsGet('{S}/echo', '', '', '127.0.0.1', %1)").arg(proxy.port))), QStringLiteral("ok"));
    EXPECT_TRUE(proxy.head().startsWith(QStringLiteral("CONNECT 127.0.0.1:%1").arg(securePort))) << proxy.head().toStdString();
    // No proxy where none listens.
    EXPECT_FALSE(failureOf(call(QStringLiteral("HttpGet('{H}/echo', '', '', '127.0.0.1', 1)"))).isEmpty());
}

TEST_F(HttpFunctionsTest, EveryFunctionOfTheFamilyIsBuilt)
{
    const char *calls[] = {
        "HttpGet('')", "HttpsGet('')", "HttpPost('', '')", "HttpsPost('', '')", "HttpPut('', '')",
        "HttpsPut('', '')", "HttpsPatch('', '')", "HttpDelete('')", "HttpsDelete('')",
        "HttpGetImageToFile('', '')", "HTTP_REQUESTRAWHEADERS", "HTTP_RESPONSERAWHEADERS", "HTTP_RESPONSECODE",
    };
    for (const char *c : calls) {
        run(QStringLiteral("begin\n  API_VARIANT_OUT := %1;\nend.").arg(QLatin1String(c)));
        EXPECT_FALSE(messageTexts().join(QLatin1Char('|')).contains(QLatin1String("not available yet"))) << c;
    }
}

} // namespace
