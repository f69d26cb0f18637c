// The web service under load, on a real server on 127.0.0.1 with
// compression on. Static files: after a warm-up, 20 client threads with
// keep-alive each fetch 100 files, a mix of a 2 KB page with and without
// gzip, a 48 KB picture and missing files; the time of each request and of
// the whole. TLS: 200 requests on the secure port, each on a new connection.
// Hostile clients: while 200 keep-alive clients hold their connections idle
// (and come back whenever the server closes one), or while 70 clients send
// their headers a byte a second (the same), a new client fetches a 1 KB
// file 200 times, each on a new connection.

#include "benchsupport.h"

#include "core/coresettings.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "scripting/webserviceserver.h"
#include "scripting/webtest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <httplib.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kClients = 20;
constexpr int kRequestsEach = 100;
constexpr int kTlsRequests = 200;

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5));
    return values[at];
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

// Clients that hold connections without doing anything useful, spread over
// a few loopback addresses; a connection the server closes is opened again.
class HostileClients {
public:
    HostileClients(int port, int count, bool slow) : m_port(port), m_count(count), m_slow(slow)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~HostileClients()
    {
        m_stop = true;
        m_thread.join();
    }
    int reconnects() const { return m_reconnects; }

private:
    void run()
    {
        std::vector<int> fds(size_t(m_count), -1);
        QElapsedTimer drip;
        drip.start();
        while (!m_stop) {
            for (size_t i = 0; i < fds.size(); ++i)
                if (fds[i] < 0) {
                    // Seven addresses: each holds fewer than it may.
                    const QByteArray source = "127.0.0." + QByteArray::number(30 + int(i % 7));
                    fds[i] = webtest::connectFrom(m_port, source);
                    if (fds[i] >= 0) {
                        ++m_reconnects;
                        webtest::sendAll(fds[i], m_slow ? QByteArray("G") : QByteArray("GET /small.txt HTTP/1.1\r\nHost: b\r\n\r\n"));
                    }
                }
            std::vector<pollfd> polls;
            for (int fd : fds)
                polls.push_back({fd, POLLIN, 0});
            ::poll(polls.data(), polls.size(), 50);
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i] < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char sink[4096];
                if (::recv(fds[i], sink, sizeof sink, 0) <= 0) {
                    ::close(fds[i]);
                    fds[i] = -1;
                }
            }
            if (m_slow && drip.elapsed() >= 1000) {
                drip.restart();
                for (int fd : fds)
                    if (fd >= 0)
                        webtest::sendAll(fd, "E");
            }
        }
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }

    const int m_port;
    const int m_count;
    const bool m_slow;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reconnects{0};
    std::thread m_thread;
};

// A new client's 200 fetches of the small file, one every 25 ms, each on a
// connection of its own; their times in milliseconds.
std::vector<double> freshFetches(int port, int &failures)
{
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        httplib::Client http("127.0.0.1", port);
        http.set_keep_alive(false);
        const auto answer = http.Get("/small.txt");
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!answer || answer->status != 200)
            ++failures;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return times;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/websvc.fdb");
    bench::makeItemsCompany(path, 1);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    QDir(dir.path()).mkpath(QStringLiteral("webroot/pics"));
    writeFile(dir.path() + QStringLiteral("/webroot/index.htm"),
              QByteArray("<html><body>") + QByteArray(2048 - 28, 'x') + "</body></html>");
    writeFile(dir.path() + QStringLiteral("/webroot/pics/anim.gif"), QByteArray("GIF89a") + QByteArray(48 * 1024, 'g'));
    writeFile(dir.path() + QStringLiteral("/webroot/small.txt"), QByteArray(1024, 's'));
    core::run().AppPath = dir.path() + QLatin1Char('/');
    core::coreSettings().UseHttpCompression = true;
    const webtest::TestCertificate tls = webtest::makeTestCertificate(dir.path());

    scripting::WebServiceServer server;
    server.setDefaultPort(0);
    server.setListenAddress(QStringLiteral("127.0.0.1"));
    server.setTls(tls.certificateFile, tls.keyFile, 0);
    server.setActive(true);
    const int port = server.boundPort();
    const int securePort = server.boundSecurePort();

    struct Kind {
        const char *path;
        bool gzip;
    };
    const Kind kinds[] = {{"/index.htm", true}, {"/index.htm", false}, {"/pics/anim.gif", true}, {"/missing.htm", false}};

    std::mutex mutex;
    std::vector<double> times;
    std::atomic<int> failures{0};
    auto client = [&](int c, int requests, bool record) {
        httplib::Client http("127.0.0.1", port);
        http.set_keep_alive(true);
        http.set_decompress(false);
        std::vector<double> mine;
        for (int i = 0; i < requests; ++i) {
            const Kind &k = kinds[size_t(i + c) % 4];
            httplib::Headers headers;
            if (k.gzip)
                headers.emplace("Accept-Encoding", "gzip");
            QElapsedTimer t;
            t.start();
            const auto answer = http.Get(k.path, headers);
            mine.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!answer)
                ++failures;
        }
        if (record) {
            std::lock_guard<std::mutex> guard(mutex);
            times.insert(times.end(), mine.begin(), mine.end());
        }
    };

    // Warm-up: the threads of the server and the file cache.
    {
        std::vector<std::thread> warm;
        for (int c = 0; c < kClients; ++c)
            warm.emplace_back(client, c, 20, false);
        for (std::thread &t : warm)
            t.join();
    }

    QElapsedTimer whole;
    whole.start();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back(client, c, kRequestsEach, true);
    for (std::thread &t : clients)
        t.join();
    const double totalSeconds = double(whole.nsecsElapsed()) / 1e9;
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("# %zu requests, %d failed; mean %.1f ms, slowest %.1f ms\n", times.size(), failures.load(),
                sum / double(times.size()), *std::max_element(times.begin(), times.end()));
    bench::report("websvc_static_p50", percentile(times, 0.50), "ms");
    bench::report("websvc_static_p99", percentile(times, 0.99), "ms");
    bench::report("websvc_static_total_2000", totalSeconds, "s");

    std::vector<double> tlsTimes;
    int tlsFailures = 0;
    for (int i = 0; i < kTlsRequests; ++i) {
        QElapsedTimer t;
        t.start();
        httplib::SSLClient https("127.0.0.1", securePort);
        https.set_ca_cert_path(tls.caFile.toStdString().c_str());
        https.enable_server_certificate_verification(true);
        https.set_keep_alive(false);
        const auto answer = https.Get("/index.htm");
        tlsTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!answer || answer->status != 200)
            ++tlsFailures;
    }
    std::printf("# %d TLS requests, %d failed\n", kTlsRequests, tlsFailures);
    bench::report("websvc_tls_p99", percentile(tlsTimes, 0.99), "ms");

    int hostileFailures = 0;
    for (const bool slow : {false, true}) {
        const int count = slow ? 70 : 200;
        HostileClients hostile(port, count, slow);
        // Let them all connect and settle first.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::vector<double> fresh = freshFetches(port, hostileFailures);
        std::printf("# %d %s clients: %d connections opened\n", count, slow ? "slow" : "idle", hostile.reconnects());
        bench::report(slow ? "websvc_static_p99_under_slow_70" : "websvc_static_p99_under_idle_200",
                      percentile(fresh, 0.99), "ms");
    }
    std::printf("# %d fetches under hostile clients failed\n", hostileFailures);

    server.setActive(false);
    core::setDmModule(nullptr);
    return failures.load() == 0 && tlsFailures == 0 && hostileFailures == 0 ? 0 : 1;
}
