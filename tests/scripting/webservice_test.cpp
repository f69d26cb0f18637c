// The web service on a real server on 127.0.0.1: files of the web root and
// nothing outside it, credentials for scripts, the script seam with a
// stand-in host, one script at a time, every method, local-only, TLS, load.
#include "webservicetest.h"

#include "core/messagedialog.h"
#include "core/webfilecontenttypes.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace {

using webtest::Answer;
using webtest::WebServiceTest;
using webtest::kAdminPassword;

// A script host that records what each request gave it and does what the
// test asks: answer, sleep, raise or ask for a message.
struct StandInHost {
    std::function<bool(QString &Result, scripting::WebResponse &Response)> behaviour;
    std::mutex mutex;
    QList<scripting::WebRequestContext> requests;
    QStringList names;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};

    void install()
    {
        scripting::setCustomScriptRunner([this](const QString &ScriptName, QString &Result, bool WebServiceCall,
                                                const scripting::WebRequestContext *Request,
                                                scripting::WebResponse *Response) {
            EXPECT_TRUE(WebServiceCall);
            const int now = ++running;
            int seen = mostAtOnce;
            while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
            }
            {
                std::lock_guard<std::mutex> guard(mutex);
                requests << *Request;
                names << ScriptName;
            }
            struct Leave {
                std::atomic<int> &n;
                ~Leave() { --n; }
            } leave{running};
            if (behaviour)
                return behaviour(Result, *Response);
            Result = QStringLiteral("OK");
            return true;
        });
    }
};

TEST(WebFileContentTypes, TheTableAndItsLookups)
{
    const QStringList &lines = core::WebFileContentTypes();
    ASSERT_EQ(lines.size(), 191);
    EXPECT_EQ(lines.first(), QStringLiteral("evy=application/envoy"));
    EXPECT_EQ(lines.last(), QStringLiteral("xof=x-world/x-vrml"));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^cdf="))).size(), 2);
    const struct {
        const char *file;
        const char *type;
    } cases[] = {{"index.htm", "text/html"},         {"A.HTML", "text/html"},       {"site.css", "text/css"},
                 {"app.js", "application/x-javascript"}, {"anim.gif", "image/gif"}, {"photo.JPG", "image/jpeg"},
                 {"vector.svg", "image/svg+xml"},    {"favicon.ico", "image/x-icon"}, {"doc.pdf", "application/pdf"},
                 {"notes.txt", "text/plain"},        {"file.*", "application/octet-stream"},
                 {"data.cdf", "application/x-cdf"},  {"logo.png", "text/plain"},    {"README", "text/plain"}};
    for (const auto &c : cases)
        EXPECT_EQ(core::WebFileContentType(QLatin1String(c.file)), QLatin1String(c.type)) << c.file;
}

TEST_F(WebServiceTest, FilesComeFromTheWebRootOnly)
{
    StandInHost host;
    host.install();
    start(true);
    const QByteArray gzip = "Accept-Encoding: gzip, deflate\r\n";

    const Answer missing = webtest::request(port, "GET", "/nothing-here.txt");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, QByteArray("The document requested is not availabe."));

    const Answer png = webtest::request(port, "GET", "/pics/logo.png");
    EXPECT_EQ(png.status, 200);
    EXPECT_EQ(png.header("Content-Type"), QByteArray("text/plain"));
    EXPECT_EQ(png.body, logo);

    const Answer gif = webtest::request(port, "GET", "/pics/anim.gif", gzip);
    EXPECT_EQ(gif.status, 200);
    EXPECT_TRUE(gif.header("Content-Encoding").isEmpty());
    EXPECT_EQ(gif.header("Content-Type"), QByteArray("image/gif"));
    EXPECT_EQ(gif.body, animation);

    const Answer packed = webtest::request(port, "GET", "/index.htm", gzip);
    EXPECT_EQ(packed.status, 200);
    EXPECT_EQ(packed.header("Content-Encoding"), QByteArray("gzip"));
    EXPECT_EQ(packed.header("Content-Type"), QByteArray("text/html"));
    EXPECT_EQ(webtest::gunzip(packed.body), indexPage);

    const Answer plain = webtest::request(port, "GET", "/index.htm");
    EXPECT_TRUE(plain.header("Content-Encoding").isEmpty());
    EXPECT_EQ(plain.body, indexPage);

    // Outside the web root, a NUL, a folder, and a name decoded only once.
    for (const char *target : {"/../compdef.dat", "/%2e%2e/override.ini", "/..%2fmultico.dat", "/../scripterr.log",
                               "/pics/../../compdef.dat", "/pw.txt", "/index.htm%00.txt", "/pics", "/pics/",
                               "/%252e%252e/override.ini", "/webroot/index.htm"}) {
        const Answer refused = webtest::request(port, "GET", target);
        EXPECT_EQ(refused.status, 404) << target;
        EXPECT_EQ(refused.body, QByteArray("The document requested is not availabe.")) << target;
    }

    // A parameter whose name only ends in SCRIPT is no script request.
    const Answer descript = webtest::request(port, "GET", "/index.htm?DESCRIPT=1");
    EXPECT_EQ(descript.body, indexPage);
    EXPECT_TRUE(host.names.isEmpty());
    EXPECT_EQ(logRows(), 0);

    // Without a web root nothing is served.
    server->setActive(false);
    ASSERT_TRUE(QDir(programDir).rename(QStringLiteral("webroot"), QStringLiteral("old-webroot")));
    server->setActive(true);
    EXPECT_EQ(webtest::request(server->boundPort(), "GET", "/index.htm").status, 404);
}

TEST_F(WebServiceTest, ScriptsNeedACredential)
{
    execOn(company, {QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                                    "values ('PriceCheck', 'begin WS_RESPONSE := ''12.50''; end.', 'Web Service', "
                                    "'ALL_USERS')")});
    start();
    const QByteArray target = "/?script=PriceCheck&code=B7";
    const Answer anonymous = webtest::request(port, "GET", target);
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(anonymous.header("WWW-Authenticate"), QByteArray("Basic realm=\"Tarvane Web Service\""));
    EXPECT_EQ(anonymous.body, QByteArray("Authentication required"));
    EXPECT_EQ(logRows(), 0);

    for (const QByteArray &wrong :
         {webtest::basicAuthorization(QStringLiteral("ADMIN"), QStringLiteral("guess")),
          webtest::basicAuthorization(QStringLiteral("NOPASS"), QString()),
          webtest::basicAuthorization(QStringLiteral("NOBODY"), kAdminPassword),
          QByteArray("Authorization: Basic !!!\r\n"), QByteArray("Authorization: Bearer x\r\n")})
        EXPECT_EQ(webtest::request(port, "GET", target, wrong).status, 401) << wrong.constData();
    EXPECT_EQ(logRows(), 0);

    // Signed in, the request runs the stored script.
    const Answer served = webtest::request(port, "GET", target, admin());
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, QByteArray("12.50"));
    ASSERT_EQ(logRows(), 1);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select SCRIPTNAME from WEBSERVICELOG")).toString(),
              QStringLiteral("PriceCheck"));
    EXPECT_EQ(valueFrom(company, QStringLiteral("select REMOTEIPADDRESS from WEBSERVICELOG")).toString(),
              QStringLiteral("127.0.0.1"));

    // The parameter's name in upper case works alike; the user name in any case.
    const Answer upper = webtest::request(port, "GET", "/?SCRIPT=PriceCheck&code=B7",
                                          webtest::basicAuthorization(QStringLiteral("admin"), kAdminPassword));
    EXPECT_EQ(upper.body, QByteArray("12.50"));
    EXPECT_EQ(logRows(), 2);

    // A changed password ends the remembered credential at once.
    execOn(company, {QStringLiteral("update USERMASTER set PWORD='%1' where USERNAME='ADMIN'")
                         .arg(crypto::hashPassword(QStringLiteral("new one")))});
    EXPECT_EQ(webtest::request(port, "GET", target, admin()).status, 401);
    EXPECT_EQ(webtest::request(port, "GET", target,
                               webtest::basicAuthorization(QStringLiteral("ADMIN"), QStringLiteral("new one")))
                  .status,
              200);
}

TEST_F(WebServiceTest, TheScriptSeesTheRequestAndAnswers)
{
    StandInHost host;
    host.install();
    start(true);
    const QByteArray target = "/?script=PriceCheck&code=B7";
    const QByteArray agent = "User-Agent: Handheld/2.1\r\n";

    host.behaviour = [](QString &Result, scripting::WebResponse &Response) {
        Response.Response = QStringLiteral("<b>ok</b>");
        Response.ContentType = QStringLiteral("text/xml");
        Result = QStringLiteral("OK");
        return true;
    };
    const Answer plain = webtest::request(port, "GET", target, admin() + agent);
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, QByteArray("<b>ok</b>"));
    EXPECT_EQ(plain.header("Content-Type"), QByteArray("text/xml"));
    EXPECT_TRUE(plain.header("Content-Encoding").isEmpty());
    ASSERT_EQ(host.requests.size(), 1);
    EXPECT_EQ(host.names.first(), QStringLiteral("PriceCheck"));
    const scripting::WebRequestContext &seen = host.requests.first();
    EXPECT_EQ(seen.RequestParams.join(QLatin1Char('\n')), QStringLiteral("code=B7"));
    EXPECT_EQ(seen.Method, QStringLiteral("GET"));
    EXPECT_EQ(seen.Document, QStringLiteral("/"));
    EXPECT_EQ(seen.UserAgent, QStringLiteral("Handheld/2.1"));
    EXPECT_EQ(seen.RemoteIP, QStringLiteral("127.0.0.1"));

    const Answer packed = webtest::request(port, "GET", target, admin() + "Accept-Encoding: GZIP\r\n");
    EXPECT_EQ(packed.header("Content-Encoding"), QByteArray("gzip"));
    EXPECT_EQ(webtest::gunzip(packed.body), QByteArray("<b>ok</b>"));

    // A blank answer stays an empty body, compressed or not.
    host.behaviour = [](QString &Result, scripting::WebResponse &Response) {
        Response.Response = QStringLiteral("  ");
        Result = QStringLiteral("OK");
        return true;
    };
    const Answer blank = webtest::request(port, "GET", target, admin() + "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(blank.status, 200);
    EXPECT_TRUE(blank.body.isEmpty());
    EXPECT_TRUE(blank.header("Content-Encoding").isEmpty());

    // A script that raises: the message page, its text escaped.
    host.behaviour = [](QString &, scripting::WebResponse &) -> bool {
        throw std::runtime_error("<img src=x onerror=alert(1)>");
    };
    const Answer raised = webtest::request(port, "GET", target, admin());
    EXPECT_EQ(raised.status, 200);
    EXPECT_TRUE(raised.body.contains("<p>&lt;img src=x onerror=alert(1)&gt;</p>")) << raised.body.constData();
    EXPECT_FALSE(raised.body.contains("<img"));
    const QList<QByteArray> lines = raised.body.split('\n');
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines.at(0), QByteArray("<!DOCTYPE html>"));
    EXPECT_EQ(lines.at(3), QByteArray("  <title>Tarvane Web Service Message</title>"));
    EXPECT_EQ(lines.at(6), QByteArray(" function goback() { "));
    EXPECT_EQ(lines.at(10), QByteArray("</head>"));
    EXPECT_EQ(lines.at(13), QByteArray("<input type=\"button\" value=\"Back\" onclick=\"goback()\"/>"));
    EXPECT_EQ(lines.at(15), QByteArray("</html>"));

    // A message asked for by the script ends the request with its text;
    // no box is built.
    host.behaviour = [](QString &Result, scripting::WebResponse &) {
        core::ShowMessageDialog(QStringLiteral("Overwrite the export file?"), core::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo);
        Result = QStringLiteral("OK");
        return true;
    };
    const Answer asked = webtest::request(port, "GET", target, admin());
    EXPECT_TRUE(asked.body.contains("<p>Overwrite the export file?</p>")) << asked.body.constData();
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // A script that did not run answers with its result text.
    host.behaviour = [](QString &Result, scripting::WebResponse &) {
        Result = QStringLiteral("The Script (PriceCheck) was not found");
        return false;
    };
    EXPECT_EQ(webtest::request(port, "GET", target, admin()).body, QByteArray("The Script (PriceCheck) was not found"));
    // Every one of them was logged.
    EXPECT_EQ(logRows(), 6);
}

TEST_F(WebServiceTest, OneScriptAtATimeAndFilesMeanwhile)
{
    StandInHost host;
    host.behaviour = [](QString &Result, scripting::WebResponse &Response) {
        QThread::msleep(250);
        Response.Response = QStringLiteral("done");
        Result = QStringLiteral("OK");
        return true;
    };
    host.install();
    start();
    // The credential is checked once before the scripts start.
    ASSERT_EQ(webtest::request(port, "GET", "/?script=Warm", admin()).status, 200);
    host.mostAtOnce = 0;

    QElapsedTimer clock;
    clock.start();
    QList<Answer> answers(6);
    std::vector<std::thread> clients;
    for (int i = 0; i < 6; ++i)
        clients.emplace_back([&, i] {
            answers[i] = webtest::request(port, "GET", "/?script=Slow&n=" + QByteArray::number(i), admin());
        });
    QThread::msleep(100);
    QElapsedTimer fileClock;
    fileClock.start();
    const Answer file = webtest::request(port, "GET", "/index.htm");
    const qint64 fileMs = fileClock.elapsed();
    for (std::thread &t : clients)
        t.join();
    const qint64 totalMs = clock.elapsed();

    EXPECT_EQ(file.body, indexPage);
    EXPECT_LE(fileMs, 200);
    for (const Answer &a : answers)
        EXPECT_EQ(a.body, QByteArray("done"));
    EXPECT_EQ(host.mostAtOnce.load(), 1);
    EXPECT_GE(totalMs, 1500);
    EXPECT_EQ(logRows(), 7);
}

TEST_F(WebServiceTest, EveryMethodReachesTheHandler)
{
    StandInHost host;
    host.install();
    start(true);
    const struct {
        const char *method;
        const char *word;
    } cases[] = {{"GET", "GET"},       {"POST", "POST"},   {"PUT", "PUT"},        {"DELETE", "DELETE"},
                 {"OPTIONS", "OPTION"}, {"HEAD", "HEAD"}, {"TRACE", "TRACE"}, {"PATCH", "UNKNOWN"}};
    for (const auto &c : cases) {
        const Answer a = webtest::request(port, c.method, "/?script=Verb", admin());
        EXPECT_EQ(a.status, 200) << c.method;
        ASSERT_FALSE(host.requests.isEmpty()) << c.method;
        EXPECT_EQ(host.requests.last().Method, QLatin1String(c.word)) << c.method;
    }

    // A posted form: its fields are parameters, and the body is the stream.
    const QByteArray form = "SCRIPT=Orders&CUST=Acme";
    const Answer posted = webtest::request(port, "POST", "/orders",
                                           admin() + "Content-Type: application/x-www-form-urlencoded\r\n", form);
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(host.names.last(), QStringLiteral("Orders"));
    EXPECT_EQ(host.requests.last().RequestParams, QStringList{QStringLiteral("CUST=Acme")});
    EXPECT_EQ(host.requests.last().Stream, form);
    EXPECT_EQ(host.requests.last().Document, QStringLiteral("/orders"));

    // A file asked for with another method is still a file.
    const Answer gif = webtest::request(port, "POST", "/pics/anim.gif", "Accept-Encoding: gzip\r\n", "x=1");
    EXPECT_TRUE(gif.header("Content-Encoding").isEmpty());
    EXPECT_EQ(gif.body, animation);
}

TEST_F(WebServiceTest, LocalOnlyServesTheLoopbackAddressAlone)
{
    StandInHost host;
    host.install();
    start();
    server->setLocalOnly(true);
    const Answer other = webtest::request(port, "GET", "/?script=PriceCheck", admin(), {}, "127.0.0.2");
    EXPECT_EQ(other.status, 200);
    EXPECT_TRUE(other.body.isEmpty());
    EXPECT_TRUE(webtest::request(port, "GET", "/index.htm", {}, {}, "127.0.0.2").body.isEmpty());
    EXPECT_EQ(logRows(), 0);
    EXPECT_TRUE(host.names.isEmpty());

    EXPECT_EQ(webtest::request(port, "GET", "/index.htm").body, indexPage);
    webtest::request(port, "GET", "/?script=PriceCheck", admin());
    EXPECT_EQ(host.names, QStringList{QStringLiteral("PriceCheck")});
    EXPECT_EQ(logRows(), 1);
}

TEST_F(WebServiceTest, SecurePortVerifiesAndAMissingKeyStopsTheStart)
{
    const webtest::TestCertificate tls = webtest::makeTestCertificate(testsupport::scratchDir());
    start(false, &tls);
    ASSERT_GT(server->boundSecurePort(), 0);
    httplib::SSLClient client("127.0.0.1", server->boundSecurePort());
    client.set_ca_cert_path(tls.caFile.toStdString().c_str());
    client.enable_server_certificate_verification(true);
    const auto answer = client.Get("/index.htm");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(QByteArray::fromStdString(answer->body), indexPage);
    EXPECT_EQ(webtest::request(port, "GET", "/index.htm").body, indexPage);
    server.reset();

    // With a key that is no key, or without one, the service does not start
    // at all; the error names the file.
    for (const bool removed : {false, true}) {
        if (removed)
            ASSERT_TRUE(QFile::remove(tls.keyFile));
        else
            ASSERT_TRUE(QFile::resize(tls.keyFile, 10));
        const int plainPort = webtest::freeLoopbackPort();
        const int securePort = webtest::freeLoopbackPort();
        server = std::make_unique<scripting::WebServiceServer>();
        server->setDefaultPort(plainPort);
        server->setTls(tls.certificateFile, tls.keyFile, securePort);
        try {
            server->setActive(true);
            ADD_FAILURE() << "started with a key that cannot be used, removed " << removed;
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(tls.keyFile)) << e.what();
        }
        EXPECT_FALSE(server->isActive());
        EXPECT_EQ(webtest::request(plainPort, "GET", "/index.htm").status, 0) << removed;
        EXPECT_EQ(webtest::request(securePort, "GET", "/index.htm").status, 0) << removed;
    }
}

TEST_F(WebServiceTest, TwoThousandStaticRequestsFromTwentyKeepAliveClients)
{
    start(true);
    std::atomic<int> answered{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 20; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_decompress(false);
            for (int i = 0; i < 100; ++i) {
                const bool gif = (i + c) % 2 == 0;
                const auto a = client.Get(gif ? "/pics/anim.gif" : "/index.htm");
                if (!a) {
                    ++wrong;
                    continue;
                }
                ++answered;
                if (QByteArray::fromStdString(a->body) != (gif ? animation : indexPage))
                    ++wrong;
            }
        });
    for (std::thread &t : clients)
        t.join();
    EXPECT_EQ(answered.load(), 2000);
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
