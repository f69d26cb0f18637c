// The road of scripts that talk to other systems on the demonstration
// company, at 1366x768. The program is started as the web service beside
// the desktop ("tarvane WEBSERVICE:<port>" on the same company, signed in
// as ADMIN, who has been given a password: the service signs in only a
// user with one). On the desktop, Custom → Scripts → "Demo web check" asks
// for the port, the user and the password, fetches "Demo stock page" from
// the service and says "HTTP 200" and the page's first row, BOLT-M8's;
// Custom → Scripts → "Demo returned form" fills the service sheet beside
// the program for J1001, writes the technician's entries on it and reads it
// back into INCOMINGDATA. Then the page is fetched as a browser fetches it
// and shown by the browser engine: an item description holding markup
// arrives as text, not as markup.
//
// Worked out by hand from the demo's rows: the items in code order begin
// with BOLT-M8 "Steel bolt M8 x 40 zinc plated" at 0.45; J1001 is Harbour
// Marine's; the sheet holds [JOBNO], [Customer], a [Parts] group with the
// columns [Code] and [Qty], [Technician] and [Signed]; the script writes
// BOLT-M8 4 and NUT-M8 4 as parts, "Alex Field" and "Yes".
#include "roadtest.h"

#include "../scripting/questiondriver.h"
#include "../scripting/webtest.h"

#include "platform/crypto/passwordhash.h"
#include "platform/ui/browserview.h"
#include "scripting/host/frmscriptqa.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

namespace {

// The log-in upper-cases what is typed, so the stored password is upper case.
const QString kPassword = QStringLiteral("HARBOUR 2027");

using scripting::TfrmScriptQA;
using scripttest::QuestionDriver;

class WebRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        if (HasFatalFailure())
            return;
        exec(QStringLiteral("update USERMASTER set PWORD = :P where USERNAME = 'ADMIN'"),
             {{QStringLiteral("P"), crypto::hashPassword(kPassword)}});
        // A description as someone typed it into the item, markup and all.
        exec(QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = 'Gate <b>\"Deluxe\"</b> & post' "
                            "where ITEMCODE = 'GATE'"));
        // Where the build puts the demo's forms beside the program.
        const QString forms = programDir + QStringLiteral("/demo/forms");
        QDir().mkpath(forms);
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/forms/servicesheet.xlsx"),
                                forms + QStringLiteral("/servicesheet.xlsx")));
        ASSERT_TRUE(QFile::link(QStringLiteral(TV_TARVANE), programDir + QStringLiteral("/tarvane")));
    }

    void TearDown() override
    {
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished(5000);
        }
        ScreenRoadTest::TearDown();
    }

    // The program in web-service mode on a free loopback port, as a user
    // starts it; ready once it answers.
    void startWebService()
    {
        port = webtest::freeLoopbackPort();
        webtest::startProgram(service, programDir,
                              {QStringLiteral("WEBSERVICE:%1").arg(port), QStringLiteral("USERNAME=ADMIN"),
                               QStringLiteral("PASSWORD=") + kPassword, QStringLiteral("LISTEN=127.0.0.1")});
        ASSERT_EQ(service.state(), QProcess::Running);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && service.state() == QProcess::Running) {
            if (webtest::request(port, "GET", "/").status != 0)
                return;
            QThread::msleep(100);
        }
        FAIL() << "the web service never answered: " << service.readAllStandardError().toStdString();
    }

    QProcess service;
    int port = 0;
};

TEST_F(WebRoadTest, ThePageTheWebServiceServesReachesTheDesktopAndABrowser)
{
    ROAD_STEP(startWebService());

    // ---- Custom → Scripts → "Demo web check": the port, the user and the
    // password typed into its questions.
    auto answer = [](const QString &text, const QString &shot) {
        return [text, shot](TfrmScriptQA *form, QWidget *editor) {
            auto *line = qobject_cast<QLineEdit *>(editor);
            ASSERT_NE(line, nullptr) << editor->metaObject()->className();
            line->selectAll();
            QTest::keyClicks(line, text);
            QCoreApplication::processEvents();
            fitsTheScreen(form);
            picture(form, shot);
            QTest::keyClick(line, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
    };
    QuestionDriver driver({answer(QString::number(port), QStringLiteral("webroad-question-port")),
                           answer(QStringLiteral("ADMIN"), QStringLiteral("webroad-question-user")),
                           answer(kPassword, QStringLiteral("webroad-question-password"))});
    const QStringList checked = runFromScriptsMenu(QStringLiteral("Demo web check"));
    picture(main.get(), QStringLiteral("webroad-web-check"));
    EXPECT_TRUE(driver.allRan());
    ASSERT_EQ(checked.size(), 1) << checked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(checked.first().startsWith(QStringLiteral("HTTP 200\r\nBOLT-M8 Steel bolt M8 x 40 zinc plated ")))
        << checked.first().toStdString();
    EXPECT_TRUE(checked.first().contains(QStringLiteral("0.45"))) << checked.first().toStdString();

    // ---- Custom → Scripts → "Demo returned form": the sheet filled for
    // J1001, the technician's entries written on it, and read back.
    const QStringList returned = runFromScriptsMenu(QStringLiteral("Demo returned form"));
    picture(main.get(), QStringLiteral("webroad-returned-form"));
    ASSERT_EQ(returned.size(), 1) << returned.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(returned.first().startsWith(QStringLiteral("Filled: OK, read back: OK\r\n")))
        << returned.first().toStdString();
    EXPECT_TRUE(QFile::exists(programDir + QStringLiteral("/demo/forms/servicesheet-J1001.xlsx")));
    // What the incoming-data rows hold now, read with SQL.
    EXPECT_EQ(rows(QStringLiteral("select HEADERORLINE, GROUPNAME, FIELD1NAME, FIELD1VALUE, FIELD2NAME, FIELD2VALUE, "
                                  "EMPLOYEENAME, FILENAME from INCOMINGDATA where EMAILID = 'DEMO-J1001' "
                                  "order by SYSUNIQUEID"))
                  .replace(programDir, QStringLiteral("<program>")),
              QStringLiteral("H||JOBNO|J1001|||Alex Field|<program>/demo/forms/servicesheet-J1001.xlsx;"
                             "H||Customer|Harbour Marine|||Alex Field|<program>/demo/forms/servicesheet-J1001.xlsx;"
                             "L|Parts|Code|BOLT-M8|Qty|4|Alex Field|<program>/demo/forms/servicesheet-J1001.xlsx;"
                             "L|Parts|Code|NUT-M8|Qty|4|Alex Field|<program>/demo/forms/servicesheet-J1001.xlsx;"
                             "H||Technician|Alex Field|||Alex Field|<program>/demo/forms/servicesheet-J1001.xlsx;"
                             "H||Signed|Yes|||Alex Field|<program>/demo/forms/servicesheet-J1001.xlsx"));

    // ---- The page as a browser asks for it: its headers, the user's
    // credential, compressed answers welcome.
    const webtest::Answer page = webtest::request(
        port, "GET", "/?script=Demo%20stock%20page",
        "User-Agent: Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0\r\n"
        "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"
        "Accept-Language: en-GB,en;q=0.5\r\nAccept-Encoding: gzip, deflate\r\nUpgrade-Insecure-Requests: 1\r\n"
            + webtest::basicAuthorization(QStringLiteral("ADMIN"), kPassword));
    ASSERT_EQ(page.status, 200) << page.body.left(500).toStdString();
    EXPECT_TRUE(page.header("Content-Type").startsWith("text/html")) << page.header("Content-Type").toStdString();
    const QByteArray html = page.header("Content-Encoding") == "gzip" ? webtest::gunzip(page.body) : page.body;
    EXPECT_TRUE(html.contains("<title>Demo Trading Ltd - Stock</title>")) << html.left(800).toStdString();
    EXPECT_TRUE(html.contains(">BOLT-M8<")) << html.toStdString();
    EXPECT_TRUE(html.contains("Gate &lt;b&gt;&quot;Deluxe&quot;&lt;/b&gt; &amp; post")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>\"Deluxe\"")) << html.toStdString();
    // Shown by the browser engine: the description reads as typed, its
    // markup as text, and the rows lie in a table.
    {
        ui::TBrowserView browser;
        browser.resize(1366, 768);
        browser.show();
        QSignalSpy loaded(&browser, &ui::TBrowserView::loadFinished);
        browser.setHtml(QString::fromUtf8(html));
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(30000));
        QString shown;
        bool came = false;
        browser.requestPageText([&](const QString &text) {
            shown = text;
            came = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return came; }, 10000));
        EXPECT_TRUE(shown.contains(QStringLiteral("Gate <b>\"Deluxe\"</b> & post"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("BOLT-M8"))) << shown.toStdString();
        QVariant cells;
        bool counted = false;
        browser.runJavaScript(QStringLiteral("document.querySelectorAll('td').length"), [&](const QVariant &v) {
            cells = v;
            counted = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return counted; }, 10000));
        EXPECT_GT(cells.toInt(), 3 * 2);
        QTest::qWait(200);
        picture(&browser, QStringLiteral("webroad-stock-page"));
    }
    // A browser without the credential is asked for one and shown no rows.
    const webtest::Answer stranger = webtest::request(port, "GET", "/?script=Demo%20stock%20page");
    EXPECT_EQ(stranger.status, 401);
    EXPECT_FALSE(stranger.body.contains("BOLT-M8"));

    // The service logged both calls of its script.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from WEBSERVICELOG where SCRIPTNAME = 'Demo stock page'")),
              QStringLiteral("2"));
}

} // namespace
