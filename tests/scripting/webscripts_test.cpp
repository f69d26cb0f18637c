// The web service running stored "Web Service" scripts for real: what the
// script sees of the request, what it answers, and what a name that is no
// web script, or a busy host, answers.
#include "scripting/host/dmscripter.h"
#include "webservicetest.h"

#include <gtest/gtest.h>

namespace {

using webtest::WebServiceTest;

class WebScriptsTest : public WebServiceTest {
protected:
    void store(const QString &name, const QString &style, const QString &text)
    {
        QString quoted = text;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        execOn(company, {QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                                        "values ('%1', '%2', '%3', 'ALL_USERS')")
                             .arg(name, quoted, style)});
    }
    QByteArray log() const
    {
        QFile f(programDir + QStringLiteral("/scripterr.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(WebScriptsTest, OnlyWebServiceScriptsRunAndAnswerInTheirOwnType)
{
    store(QStringLiteral("Hello"), QStringLiteral("Standard"),
          QStringLiteral("begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''RAN'')');\nend."));
    store(QStringLiteral("Hi"), QStringLiteral("Web Service"), QStringLiteral("begin\n  WS_RESPONSE := 'Hi ' + WS_METHOD;\nend."));
    store(QStringLiteral("Json"), QStringLiteral("Web Service"),
          QStringLiteral("begin\n  WS_RESPONSECONTENTTYPE := 'application/json';\n  WS_RESPONSE := '{}';\nend."));
    store(QStringLiteral("Posted"), QStringLiteral("Web Service"),
          QStringLiteral("var L: TStringList;\nbegin\n  L := TStringList.Create;\n  L.LoadFromStream(WS_STREAM);\n"
                         "  WS_RESPONSE := L.Values['a'] + '|' + WS_REQUESTPARAMS;\n  L.Free;\nend."));
    start();

    const webtest::Answer standard = webtest::request(port, "GET", "/?SCRIPT=Hello", admin());
    EXPECT_EQ(standard.status, 200);
    EXPECT_TRUE(standard.body.isEmpty()) << standard.body.constData();
    EXPECT_TRUE(log().endsWith("] The Script (Hello) was not found\r\n")) << log().toStdString();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from ANALYSISGROUPS")).toInt(), 0);
    const webtest::Answer none = webtest::request(port, "GET", "/?SCRIPT=NoSuchScript", admin());
    EXPECT_EQ(none.status, 200);
    EXPECT_TRUE(none.body.isEmpty()) << none.body.constData();
    EXPECT_TRUE(log().endsWith("] The Script (NoSuchScript) was not found\r\n")) << log().toStdString();

    const webtest::Answer hi = webtest::request(port, "GET", "/?SCRIPT=Hi", admin());
    EXPECT_EQ(hi.status, 200);
    EXPECT_EQ(hi.body, QByteArray("Hi GET"));
    EXPECT_TRUE(hi.header("Content-Type").startsWith("text/html")) << hi.header("Content-Type").toStdString();

    // Another letter case finds the script.
    EXPECT_EQ(webtest::request(port, "GET", "/?script=hI", admin()).body, QByteArray("Hi GET"));

    const webtest::Answer json = webtest::request(port, "GET", "/?SCRIPT=Json", admin());
    EXPECT_EQ(json.body, QByteArray("{}"));
    EXPECT_TRUE(json.header("Content-Type").startsWith("application/json")) << json.header("Content-Type").toStdString();

    const webtest::Answer posted = webtest::request(port, "POST", "/?SCRIPT=Posted&code=B7",
                                                    admin() + "Content-Type: text/plain\r\n", QByteArray("a=1"));
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(posted.body, QByteArray("1|code=B7")) << posted.body.toStdString();

    // Without a credential nothing runs.
    EXPECT_EQ(webtest::request(port, "GET", "/?SCRIPT=Hi").status, 401);
}

TEST_F(WebScriptsTest, AScriptThatDoesNotCompileAnswersItsMessageAsAFailingOneDoes)
{
    store(QStringLiteral("Broken"), QStringLiteral("Web Service"), QStringLiteral("begin x := ; end."));
    start();
    const webtest::Answer broken = webtest::request(port, "GET", "/?SCRIPT=Broken", admin());
    EXPECT_EQ(broken.status, 200);
    EXPECT_TRUE(broken.body.contains("<p>Expression expected at 1:12</p>")) << broken.body.constData();
    EXPECT_TRUE(broken.body.startsWith("<!DOCTYPE html>")) << broken.body.constData();
    EXPECT_TRUE(log().endsWith("] Script (Broken) Failed at:1:12\rExpression expected\r\n")) << log().toStdString();
}

TEST_F(WebScriptsTest, ARequestWhileADesktopScriptWaitsIsToldToTryAgain)
{
    store(QStringLiteral("Hi"), QStringLiteral("Web Service"), QStringLiteral("begin\n  WS_RESPONSE := 'Hi';\nend."));
    start();
    webtest::Answer meanwhile;
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        meanwhile = webtest::request(port, "GET", "/?SCRIPT=Hi", admin());
        return ui::modalResultOf(r.defaultButton);
    });
    EXPECT_TRUE(scripting::RunNamedScript(QStringLiteral("Desk"), QStringLiteral("begin\n  ShowMessage('wait');\nend.")));
    EXPECT_EQ(meanwhile.status, 503);
    EXPECT_EQ(meanwhile.body, QByteArray("The script host is busy, please try again"));
    EXPECT_EQ(meanwhile.header("Retry-After"), QByteArray("1"));
    // Once the desktop run is over, the request is served.
    EXPECT_EQ(webtest::request(port, "GET", "/?SCRIPT=Hi", admin()).body, QByteArray("Hi"));
}

} // namespace
