// The command line: the four passes over parameters 1 to 10 and the
// executable's name.
#include "coretest.h"
#include "core/startup.h"

namespace {

struct CommandLineCase {
    const char *name;
    QString executable;
    QStringList parameters;
    bool proceeds = true;
    bool script = false;
    QString commandLineScript;
    bool web = false;
    QString httpPort;
    QString sslPort;
    bool queue = false;
    bool dataScreens = false;
    QString userName;
    QString password;
    bool showMainForm = true;
};

class CommandLineTest : public coretest::CoreTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, SetsTheRunModes)
{
    const CommandLineCase &c = GetParam();
    EXPECT_EQ(core::ReadCommandLine(c.executable, c.parameters), c.proceeds);
    if (!c.proceeds)
        return;
    const core::RunState &r = core::run();
    EXPECT_EQ(r.ScriptMode, c.script);
    EXPECT_EQ(r.CommandLineScript, c.commandLineScript);
    EXPECT_EQ(r.WebServiceMode, c.web);
    EXPECT_EQ(r.WebServicePort, c.httpPort);
    EXPECT_EQ(r.WebServiceSSLPort, c.sslPort);
    EXPECT_EQ(r.QueueServiceMode, c.queue);
    EXPECT_EQ(r.DataScreensMode, c.dataScreens);
    EXPECT_EQ(r.CommandLineUserName, c.userName);
    EXPECT_EQ(r.CommandLinePassword, c.password);
    EXPECT_EQ(r.ShowMainForm, c.showMainForm);
}

QStringList eleven(const QString &last)
{
    QStringList p;
    for (int i = 1; i <= 10; ++i)
        p << QStringLiteral("X%1").arg(i);
    p << last;
    return p;
}

CommandLineCase make(const char *name, QStringList params)
{
    CommandLineCase c;
    c.name = name;
    c.executable = QStringLiteral("/opt/tarvane/tarvane");
    c.parameters = std::move(params);
    return c;
}

std::vector<CommandLineCase> cases()
{
    std::vector<CommandLineCase> v;
    v.push_back(make("NoParameters", {}));
    {
        auto c = make("WebServiceWithPorts", {QStringLiteral("webservice:8080"), QStringLiteral("sslport=8443")});
        c.web = true;
        c.httpPort = QStringLiteral("8080");
        c.sslPort = QStringLiteral("8443");
        c.showMainForm = false;
        v.push_back(c);
    }
    {
        auto c = make("WebServiceAlone", {QStringLiteral("WEBSERVICE")});
        c.web = true;
        c.sslPort = QStringLiteral("443");
        c.showMainForm = false;
        v.push_back(c);
    }
    {
        auto c = make("SslPortWithoutWebService", {QStringLiteral("SSLPORT=9443")});
        c.sslPort = QStringLiteral("9443");
        v.push_back(c);
    }
    {
        // Every pass stops at the blank parameter 2.
        auto c = make("BlankSecondStopsEveryPass",
                      {QStringLiteral("USERNAME=bob"), QString(), QStringLiteral("QUEUESERVICE"),
                       QStringLiteral("PASSWORD=x")});
        c.userName = QStringLiteral("bob");
        v.push_back(c);
    }
    {
        auto c = make("QueueService", {QStringLiteral("queueservice")});
        c.queue = true;
        c.showMainForm = false;
        v.push_back(c);
    }
    {
        // Both are read; the start-up runs the script and halts before any
        // service would start.
        auto c = make("ScriptWithQueueService", {QStringLiteral("QUEUESERVICE"), QStringLiteral("script=Nightly Run")});
        c.script = true;
        c.commandLineScript = QStringLiteral("script=Nightly Run");
        c.queue = true;
        c.showMainForm = false;
        v.push_back(c);
    }
    {
        auto c = make("FirstScriptWins", {QStringLiteral("SCRIPT_DLL=Lib"), QStringLiteral("SCRIPT=Other")});
        c.script = true;
        c.commandLineScript = QStringLiteral("SCRIPT_DLL=Lib");
        v.push_back(c);
    }
    {
        auto c = make("UserNameAndPasswordKeepTheirCase",
                      {QStringLiteral("username=Admin"), QStringLiteral("Password=Se=cret"),
                       QStringLiteral("USERNAME=Later")});
        c.userName = QStringLiteral("Later");
        c.password = QStringLiteral("Se=cret");
        v.push_back(c);
    }
    v.push_back(make("UserNameInPositionElevenIgnored", eleven(QStringLiteral("USERNAME=ghost"))));
    {
        auto c = make("DataScreensExeName", {});
        c.executable = QStringLiteral("/opt/tarvane/DataScreens.EXE");
        c.dataScreens = true;
        v.push_back(c);
    }
    {
        auto c = make("DataScreensWithoutExtension", {});
        c.executable = QStringLiteral("/opt/tarvane/datascreens");
        c.dataScreens = true;
        v.push_back(c);
    }
    {
        // The API name is matched with case: another case does not stop.
        auto c = make("ApiNameInOtherCaseRuns", {});
        c.executable = QStringLiteral("/opt/TarvaneAPI.exe/tarvane");
        v.push_back(c);
    }
    {
        auto c = make("ApiExecutableStops", {QStringLiteral("WEBSERVICE")});
        c.executable = QStringLiteral("/opt/bin/tarvaneapi.exe");
        c.proceeds = false;
        v.push_back(c);
    }
    {
        auto c = make("ApiNameInPathStops", {});
        c.executable = QStringLiteral("/srv/tarvaneapi.exe.d/tarvane");
        c.proceeds = false;
        v.push_back(c);
    }
    {
        auto c = make("ApiExecutableWithoutExtensionStops", {});
        c.executable = QStringLiteral("/opt/bin/tarvaneapi");
        c.proceeds = false;
        v.push_back(c);
    }
    return v;
}

class RunModeTest : public coretest::CoreTest {};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CommandLineCase> &info) { return info.param.name; });

TEST_F(RunModeTest, AutomationStartHidesTheMainForm)
{
    const coretest::AutomationStart automation;
    ASSERT_TRUE(core::ReadCommandLine(executable(), {}));
    EXPECT_FALSE(core::run().ShowMainForm);
}

TEST_F(RunModeTest, AutomationStartIsTheBusActivation)
{
    qunsetenv("DBUS_STARTER_BUS_TYPE");
    EXPECT_FALSE(core::IsAutomationServerStart());
    qputenv("DBUS_STARTER_BUS_TYPE", "session");
    EXPECT_TRUE(core::IsAutomationServerStart());
    qunsetenv("DBUS_STARTER_BUS_TYPE");
}

TEST_F(RunModeTest, ApiExecutableEndsTheStartAtOnce)
{
    const int code = core::RunTarvane({QStringLiteral("/opt/bin/tarvaneapi.exe"), QStringLiteral("WEBSERVICE")});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(core::dmModule(), nullptr);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

} // namespace
