// The web service under load, on a real server on 127.0.0.1 with
// compression on. Static files: after a warm-up, 20 client threads with
// keep-alive each fetch 100 files, a mix of a 2 KB page with and without
// gzip, a 48 KB picture and missing files; the time of each request and of
// the whole. TLS: 200 requests on the secure port, each on a new connection.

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
#include <thread>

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

} // namespace

int main(int argc, char **argv)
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
    core::run().AppPath = dir.path() + QLatin1Char('/');
    core::coreSettings().UseHttpCompression = true;
    const webtest::TestCertificate tls = webtest::makeTestCertificate(dir.path());

    scripting::WebServiceServer server;
    server.setDefaultPort(0);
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
    server.setActive(false);
    core::setDmModule(nullptr);
    return failures.load() == 0 && tlsFailures == 0 ? 0 : 1;
}
