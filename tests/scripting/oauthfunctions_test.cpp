// OAuth sign-in through the general host on a fresh company copy: the
// companion web API is a loopback HTTPS server with a test authority, the
// user's browser a stand-in that notes what it was asked to open, and the
// sign-in pages of the authorisation browser a loopback HTTP server.
#include "scripttest.h"

#include "core/systemsettings.h"
#include "platform/net/httpclient.h"
#include "platform/net/httpserver.h"
#include "platform/os/shell.h"
#include "platform/settings/settings.h"
#include "platform/ui/browserview.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmauthbrowser.h"
#include "scripting/scriptingservices.h"
#include "support/testcertificates.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <ctime>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

void setting(const QString &name, const QString &value)
{
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + name, value);
}

// What a loopback server was asked, and what it answers.
struct Served {
    QMutex mutex;
    QStringList requests; // path + "?" + query
    int status = 200;
    QByteArray body;

    void record(const net::HttpRequest &q)
    {
        QMutexLocker lock(&mutex);
        requests << q.path + (q.query.isEmpty() ? QString() : QLatin1Char('?') + QString::fromLatin1(q.query));
    }
    QStringList taken()
    {
        QMutexLocker lock(&mutex);
        return requests;
    }
    void answer(int Status, const QByteArray &Body)
    {
        QMutexLocker lock(&mutex);
        status = Status;
        body = Body;
    }
};

class OAuthTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        ASSERT_TRUE(certs.makeAuthority("api") && certs.makeServer("api"));
        api = std::make_unique<net::HttpServer>([this](const net::HttpRequest &q, net::HttpResponse &r) {
            apiServed.record(q);
            QMutexLocker lock(&apiServed.mutex);
            r.status = apiServed.status;
            r.body = apiServed.body;
            r.contentType = "application/json";
        });
        apiPort = api->bindSecure(QStringLiteral("127.0.0.1"), 0, certs.path("server.crt"), certs.path("server.key"));
        api->start();
        // No scheme: the code is always asked for over TLS.
        setting(QStringLiteral("HalvernAPIAddress"), QStringLiteral("127.0.0.1:%1/").arg(apiPort));
        setting(QStringLiteral("HalvernAPICAFile"), certs.path("api.crt"));
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
        execOn(company, {QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, OAUTHUID) "
                                        "values ('Quickbooks Online', 'QB-UID')"),
                         QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, OAUTHUID) "
                                        "values ('Xero', 'XE-UID')")});
    }
    void TearDown() override
    {
        os::setDesktopOpener({});
        if (api)
            api->stop();
        CompanyTest::TearDown();
    }

    // What the expression gives as text, run as a whole script.
    QString textOf(const QString &Expression)
    {
        ui::clearShownMessages();
        QString status, position;
        const QString text = QStringLiteral("begin\n  API_STRING_OUT := ") + Expression + QStringLiteral(";\nend.");
        EXPECT_TRUE(scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position))
            << Expression.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }
    QString realm(const char *Style) const
    {
        return valueFrom(company, QStringLiteral("select REALMID from GENERALLEDGERSETTINGS where ACCLINKOUTPUTSTYLE='%1'")
                                      .arg(QLatin1String(Style)))
            .toString();
    }

    testsupport::TestCertificates certs;
    std::unique_ptr<net::HttpServer> api;
    int apiPort = 0;
    Served apiServed;
    QStringList opened;
};

const QString kSignIn = QStringLiteral("'https://signin.example/authorize?client_id=c'");

// The style is one of the two online links in any letter case, but its
// settings row is read with the text as written: "xero" finds no row
// although "Xero" has one. Nothing is opened or asked without an id.
TEST_F(OAuthTest, StylesAndMissingIdentifiers)
{
    execOn(company, {QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, OAUTHUID) "
                                    "values ('MYOB Link', 'MY-UID')"),
                     QStringLiteral("update GENERALLEDGERSETTINGS set OAUTHUID='   ' "
                                    "where ACCLINKOUTPUTSTYLE='Quickbooks Online'")});
    struct Case {
        const char *style;
        QStringList messages;
    };
    const Case cases[] = {
        {"MYOB", {}},
        {"MYOB Link", {}},
        {"xero", {QStringLiteral("OAuth ID not found in General Ledger settings for Xero")}},
        {"Quickbooks Online", {QStringLiteral("OAuth ID not found in General Ledger settings for Quickbooks Online")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(textOf(QStringLiteral("OAuthlogin('%1', %2, 30)").arg(QLatin1String(c.style), kSignIn)), QString());
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(messageTexts(), c.messages);
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(apiServed.taken().isEmpty());
}

// The browser is sent to the sign-in page with the id as its state, the web
// API is asked for the code of that id, and the code is the result; only a
// QuickBooks answer stores its company as the style's realm.
TEST_F(OAuthTest, TheCodeArrivesAndOnlyQuickBooksKeepsItsRealm)
{
    apiServed.answer(200, R"({"AUTHCODE":"C1","REALMID":"R9"})");
    // An identifier is one value of each query, whatever it holds.
    execOn(company, {QStringLiteral("update GENERALLEDGERSETTINGS set OAUTHUID='XE UID&x=1' "
                                    "where ACCLINKOUTPUTSTYLE='Xero'")});
    struct Case {
        const char *style;
        const char *id; // as the addresses carry it
        const char *quickbooksRealm;
        const char *xeroRealm;
    };
    const Case cases[] = {
        {"Xero", "XE%20UID%26x%3D1", "", ""},
        {"Quickbooks Online", "QB-UID", "R9", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        opened.clear();
        net::SetLastResponseCode(0);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(textOf(QStringLiteral("OAuthlogin('%1', %2, 30)").arg(QLatin1String(c.style), kSignIn)),
                  QStringLiteral("C1"));
        // One poll, three seconds after the browser was opened.
        EXPECT_GE(clock.elapsed(), 2500);
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://signin.example/authorize?client_id=c&state=")
                                      + QLatin1String(c.id)});
        EXPECT_EQ(apiServed.taken().last(), QStringLiteral("/getauthcode?oauthuid=") + QLatin1String(c.id));
        EXPECT_EQ(net::LastResponseCode(), 200);
        EXPECT_EQ(realm("Quickbooks Online"), QLatin1String(c.quickbooksRealm));
        EXPECT_EQ(realm("Xero"), QLatin1String(c.xeroRealm));
        EXPECT_TRUE(messageTexts().isEmpty());
    }
}

// No code within the time-out: the wait ends after it with the message
// text, having polled once or twice, and meanwhile the program went on
// handling its events without burning the processor.
TEST_F(OAuthTest, NoCodeWithinTheTimeOutWhileTheProgramWorks)
{
    apiServed.answer(200, QByteArray());
    int ticks = 0;
    std::optional<bool> secondRun;
    QTimer other;
    other.setInterval(100);
    QObject::connect(&other, &QTimer::timeout, [&] {
        // A second script asked for meanwhile is refused, as during any wait.
        if (++ticks == 10) {
            QString status, position;
            secondRun = scripting::RunGeneralScript(QStringLiteral("U"), QStringLiteral("begin end."), false, status,
                                                    position);
        }
    });
    other.start();
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuBefore = std::clock();
    EXPECT_EQ(textOf(QStringLiteral("OAuthlogin('Xero', %1, 5)").arg(kSignIn)),
              QStringLiteral("Error: Unable to retrive Code at this time"));
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 4000);
    EXPECT_LT(elapsed, 10000);
    EXPECT_GE(ticks, 30);
    EXPECT_EQ(secondRun, std::optional<bool>(false));
    // A loop that spins would take a core for the whole five seconds.
    EXPECT_LT(cpuSeconds, 2.0);
    const int polls = int(apiServed.taken().size());
    EXPECT_GE(polls, 1);
    EXPECT_LE(polls, 2);
    EXPECT_TRUE(messageTexts().isEmpty());
}

// An error answer is a received text too: the wait ends at once, and its
// page holds no code. A plain address of the web API is still asked over
// TLS (the server speaks nothing else).
TEST_F(OAuthTest, AnErrorAnswerEndsTheWaitWithoutACode)
{
    setting(QStringLiteral("HalvernAPIAddress"), QStringLiteral("http://127.0.0.1:%1").arg(apiPort));
    for (const QByteArray &body : {QByteArray("<html>Service down</html>"), QByteArray()}) {
        SCOPED_TRACE(body.toStdString());
        apiServed.answer(500, body);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(textOf(QStringLiteral("OAuthlogin('Quickbooks Online', %1, 30)").arg(kSignIn)), QString());
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(realm("Quickbooks Online"), QString());
        EXPECT_TRUE(messageTexts().isEmpty());
    }
    EXPECT_EQ(apiServed.taken().size(), 2);
}

// A web API that cannot be reached: the poll's failure is shown, no second
// poll follows, and the wait ends at the time-out.
TEST_F(OAuthTest, AnUnreachableWebApiEndsAtTheTimeOut)
{
    api->stop();
    api.reset();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(textOf(QStringLiteral("OAuthlogin('Xero', %1, 5)").arg(kSignIn)),
              QStringLiteral("Error: Unable to retrive Code at this time"));
    EXPECT_GE(clock.elapsed(), 4000);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(messageTexts().size(), 1);
}

// The four credentials: a stored value read deciphered, else the
// installation's default of that name.
TEST_F(OAuthTest, CredentialsStoredOrTheInstallationsDefaults)
{
    execOn(company, {QStringLiteral("insert into COMMONVALUES (COMMONNAME, COMMONVALUE) values ('QBOKey', '%1')")
                         .arg(core::EncryptString(QStringLiteral("StoredKey01"), 0)),
                     QStringLiteral("insert into COMMONVALUES (COMMONNAME, COMMONVALUE) values ('QBOSecret', '')")});
    setting(QStringLiteral("DefaultQBOKey"), QStringLiteral("DefaultKeyNotUsed"));
    setting(QStringLiteral("DefaultQBOSecret"), QStringLiteral("DefaultSecret02"));
    setting(QStringLiteral("DefaultQBOSBKey"), QStringLiteral("DefaultSandboxKey03"));
    struct Case {
        const char *function;
        const char *result;
    };
    for (const Case &c : {Case{"QBOKey", "StoredKey01"}, Case{"QBOSecret", "DefaultSecret02"},
                          Case{"QBOSBKey", "DefaultSandboxKey03"}, Case{"QBOSBSecret", ""}}) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(textOf(QLatin1String(c.function)), QLatin1String(c.result));
    }
    // Other names have no default.
    EXPECT_EQ(scripting::GetCommonValue(QStringLiteral("qbokey"), true), QString());
}

// --- the authorisation browser

// The result of a redirect to the desktop address, by the address reached.
TEST(DesktopRedirect, TheCodeAndBusinessOfTheRedirectAddressOnly)
{
    const QUrl redirect(QStringLiteral("http://localhost:8765/callback"));
    struct Case {
        const char *address;
        const char *result;
    };
    const Case cases[] = {
        {"http://localhost:8765/callback?code=K&businessId=B", "<title>code=K</title>businessId=B"},
        {"http://LOCALHOST:8765/other?state=s&code=K%2F1", "<title>code=K/1</title>"},
        {"http://localhost:8765/callback?code=K&businessId=%20", "<title>code=K</title>"},
        {"http://localhost:8765/callback?error=access_denied", ""},
        {"http://localhost:8766/callback?code=K", ""},
        {"http://example.com:8765/callback?code=K", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(scripting::DesktopRedirectResult(QUrl(QLatin1String(c.address)), redirect), QLatin1String(c.result));
    }
    EXPECT_EQ(scripting::DesktopRedirectResult(QUrl(QStringLiteral("http://localhost:8765/callback?code=K")), QUrl()),
              QString());
}

class AuthBrowserTest : public OAuthTest {
protected:
    void SetUp() override
    {
        OAuthTest::SetUp();
        pages = std::make_unique<net::HttpServer>([this](const net::HttpRequest &q, net::HttpResponse &r) {
            pagesServed.record(q);
            r.contentType = "text/html";
            if (q.path == QLatin1String("/approved")) {
                r.body = "<html><head><title>Sign in</title></head><body><h1>Access Approved</h1></body></html>";
            } else if (q.path == QLatin1String("/authorize")) {
                r.status = 302;
                r.headers << qMakePair(QByteArray("Location"),
                                       QStringLiteral("http://127.0.0.1:%1/callback?code=K&businessId=B")
                                           .arg(redirectPort)
                                           .toLatin1());
            } else {
                r.body = "<html><body>Please sign in</body></html>";
            }
        });
        pagesPort = pages->bindPlain(QStringLiteral("127.0.0.1"), 0);
        pages->start();
        // Stands where nothing should ever be asked.
        redirectServer = std::make_unique<net::HttpServer>(
            [this](const net::HttpRequest &q, net::HttpResponse &) { redirectServed.record(q); });
        redirectPort = redirectServer->bindPlain(QStringLiteral("127.0.0.1"), 0);
        redirectServer->start();
        setting(QStringLiteral("OAuthDesktopRedirectAddress"), QStringLiteral("http://127.0.0.1:%1/callback").arg(redirectPort));
        // A form left open would hold the test for ever.
        watchdog.setSingleShot(true);
        watchdog.setInterval(60000);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (auto *form = openForm())
                form->reject();
        });
        watchdog.start();
    }
    void TearDown() override
    {
        watchdog.stop();
        pages->stop();
        redirectServer->stop();
        OAuthTest::TearDown();
    }
    static scripting::TfrmAuthBrowser *openForm()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<scripting::TfrmAuthBrowser *>(w); form && form->isVisible())
                return form;
        return nullptr;
    }
    // The pages asked for, the browser's own icon request left out.
    QStringList pagesAsked()
    {
        QStringList asked = pagesServed.taken();
        asked.removeIf([](const QString &p) { return p.startsWith(QLatin1String("/favicon")); });
        return asked;
    }
    QString page(const char *Path) const
    {
        return QStringLiteral("'http://127.0.0.1:%1%2'").arg(pagesPort).arg(QLatin1String(Path));
    }

    std::unique_ptr<net::HttpServer> pages;
    std::unique_ptr<net::HttpServer> redirectServer;
    int pagesPort = 0;
    int redirectPort = 0;
    Served pagesServed;
    Served redirectServed;
    QTimer watchdog;
};

// The close text is found without regard to case and the page comes back
// as it was written; the form is gone after the call.
TEST_F(AuthBrowserTest, ClosesOnAPageShowingTheCloseText)
{
    const QString result = textOf(QStringLiteral("AuthBrowser(%1, 'approved', 'Sign in to Xero', 100, 100)").arg(page("/approved")));
    EXPECT_TRUE(result.contains(QLatin1String("<h1>Access Approved</h1>"))) << result.toStdString();
    EXPECT_EQ(openForm(), nullptr);
    EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("/approved")});
}

// The service's redirect to the desktop address gives its code and business
// at once; the address itself is never asked.
TEST_F(AuthBrowserTest, TheDesktopRedirectIsCaughtBeforeItIsFetched)
{
    EXPECT_EQ(textOf(QStringLiteral("AuthBrowser(%1, 'never shown')").arg(page("/authorize"))),
              QStringLiteral("<title>code=K</title>businessId=B"));
    EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("/authorize")});
    EXPECT_TRUE(redirectServed.taken().isEmpty());
}

// Without a close text no page closes the form: the user does, and gets
// nothing. The caption is the script's; the size the form's own.
TEST_F(AuthBrowserTest, NoCloseTextWaitsForTheUser)
{
    QPointer<scripting::TfrmAuthBrowser> seen;
    QSize client, minimum;
    QString caption;
    QTimer closer;
    closer.setInterval(200);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        scripting::TfrmAuthBrowser *form = openForm();
        if (seen || !form || pagesServed.taken().isEmpty() || form->AdvWebBrowser->isLoading())
            return;
        seen = form;
        client = form->size();
        minimum = form->minimumSize();
        caption = form->windowTitle();
        // Time for the page's text to come back and be matched.
        QTest::qWait(1500);
        form->reject();
    });
    closer.start();
    EXPECT_EQ(textOf(QStringLiteral("AuthBrowser(%1, '', 'Sign in', 300, 200)").arg(page("/approved"))), QString());
    closer.stop();
    EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("/approved")});
    EXPECT_EQ(caption, QStringLiteral("Sign in"));
    EXPECT_EQ(client, QSize(1245, 948));
    EXPECT_EQ(minimum, QSize(248, 308));
    EXPECT_TRUE(seen.isNull());
}

} // namespace
