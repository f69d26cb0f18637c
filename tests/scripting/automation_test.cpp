// The automation object as another program of the user reaches it: on a
// private session bus of the test's own (never the desktop's), the program
// started by the bus through the service file its --register-automation
// wrote, and the program started by hand for the bus; each call answered
// with the stored script's result and status on a fresh company copy.
#include "core/companychoice.h"
#include "core/coretest.h"
#include "platform/settings/settings.h"
#include "scripting/storescript.h"
#include "support/testdb.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Checks script automation from outside, by running the program as a separate process and calling
// it over a private D-Bus session bus. SetUp() prepares one folder and one environment for the
// program and the bus daemon: registration writes a service file there, startBus() launches a
// daemon that looks there, and client() opens the connections through which call() runs stored
// scripts. The bus has to be started before a client is opened, since its address is known only
// then. TearDown() ends the processes that are left.
class AutomationTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(QFile::link(QStringLiteral(TV_TARVANE), executable()));
        company = testsupport::freshCompanyDatabase();
        // The company the calls name as "DEFAULT", in the machine settings
        // the program reads.
        settings::setHiveFile(settings::Hive::LocalMachine,
                              programDir + QStringLiteral("/config/Varnholt-Tech Limited/tarvane-machine.ini"));
        // The settings file lies under the folder given as XDG_CONFIG_HOME below, which is how the
        // path saved here reaches the separate process.
        ASSERT_TRUE(core::SaveDefaultDatabasePath(company));
        // The scripts give three outcomes: a text with the parameters appended, an exception whose
        // text becomes the status, and a number returned as a variant.
        store(QStringLiteral("Abc"), QStringLiteral("begin\n  API_STRING_OUT := 'abc' + API_PARAMETERS;\nend."));
        store(QStringLiteral("Boom"), QStringLiteral("begin\n  raise Exception.Create('boom');\nend."));
        store(QStringLiteral("Answer"), QStringLiteral("begin\n  API_VARIANT_OUT := 42;\nend."));
        environment = QProcessEnvironment::systemEnvironment();
        // These variables may be inherited from the desktop session and would point the program at
        // that session's bus, or make it believe a bus had started it.
        for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), programDir);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), programDir + QStringLiteral("/config"));
        // Registration writes its service file to dbus-1/services below this folder, and a session
        // bus searches the same place.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), programDir + QStringLiteral("/data"));
        // No other session services than the user's own folder above.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), programDir + QStringLiteral("/nodata"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), programDir + QStringLiteral("/run"));
        QDir(programDir).mkpath(QStringLiteral("run"));
        QFile::setPermissions(programDir + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        // Whatever still serves on the test's bus goes with it.
        if (!address.isEmpty()) {
            // A program started by the bus is not a child of this process, so its process id is
            // asked from the bus. That has to happen before the daemon is killed below.
            QDBusConnection watcher = QDBusConnection::connectToBus(address, QStringLiteral("teardown"));
            // An id of 0 must not reach kill(), which would then signal the test's own process
            // group.
            if (watcher.isConnected() && watcher.interface()->isServiceRegistered(os_name()))
                if (const uint pid = watcher.interface()->servicePid(os_name()); pid > 0)
                    ::kill(pid_t(pid), SIGKILL);
            QDBusConnection::disconnectFromBus(QStringLiteral("teardown"));
        }
        for (const QString &name : std::as_const(clients))
            QDBusConnection::disconnectFromBus(name);
        for (QProcess *p : {&program, &daemon})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        CoreTest::TearDown();
    }

    static QString os_name() { return QStringLiteral("org.tarvane.Script"); }

    void store(const QString &name, const QString &text) { scripttest::storeScriptOn(company, name, text); }

    // The program run to its end with one switch: its exit code.
    int runSwitch(const QString &parameter, const QProcessEnvironment &env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(programDir);
        p.start(executable(), {parameter});
        EXPECT_TRUE(p.waitForFinished(30000)) << parameter.toStdString();
        return p.exitCode();
    }

    // A session bus of the test's own; the programs it starts have the
    // test's environment.
    void startBus()
    {
        daemon.setProcessEnvironment(environment);
        // --nofork keeps the daemon a direct child, so that killing the QProcess ends it.
        // --print-address=1 makes it write its address to standard output, where the first line is
        // read below.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(daemon.waitForReadyRead(5000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }

    QDBusConnection client(const QString &name)
    {
        // The name is kept for TearDown(). A different name opens a separate connection, which the
        // bus treats as another client.
        clients << name;
        return QDBusConnection::connectToBus(address, name);
    }

    static QDBusMessage call(QDBusConnection &bus, const QString &method, const QString &script,
                             const QString &parameters = QString())
    {
        QDBusMessage m = QDBusMessage::createMethodCall(os_name(), QStringLiteral("/Script"),
                                                        QStringLiteral("org.tarvane.IScript"), method);
        // The arguments go by position: script, parameters, a fixed "in" and the company. The long
        // timeout leaves room for a first call that must wait until the bus has started the
        // program.
        m << script << parameters << QStringLiteral("in") << QStringLiteral("DEFAULT");
        return bus.call(m, QDBus::Block, 90000);
    }

    bool nameServed(QDBusConnection &bus, int withinMs, bool served)
    {
        QElapsedTimer clock;
        clock.start();
        // The state is looked at once even when withinMs is 0. With served false the loop waits
        // for the name to disappear, so true means that the wanted state was reached, not that the
        // name is there.
        do {
            if (bus.interface()->isServiceRegistered(os_name()).value() == served)
                return true;
            QThread::msleep(50);
        } while (clock.elapsed() < withinMs);
        return false;
    }

    QByteArray log() const
    {
        QFile f(programDir + QStringLiteral("/scripterr.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString company;
    QString address;
    QStringList clients;
    QProcessEnvironment environment;
    QProcess daemon;
    QProcess program;
};

TEST_F(AutomationTest, RegistrationWritesTheUsersServiceFileAndTakesItAway)
{
    const QString file = programDir + QStringLiteral("/data/dbus-1/services/org.tarvane.Script.service");
    EXPECT_EQ(runSwitch(QStringLiteral("--register-automation"), environment), 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("[D-BUS Service]\nName=org.tarvane.Script\nExec=%1\n").arg(executable()));
    written.close();
    EXPECT_EQ(runSwitch(QStringLiteral("--unregister-automation"), environment), 0);
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(AutomationTest, TheBusStartsTheProgramAndOneClientsCallsShareIt)
{
    // The service file is written before the bus starts, so it is already there when the daemon
    // first reads its folder.
    ASSERT_EQ(runSwitch(QStringLiteral("--register-automation"), environment), 0);
    ASSERT_NO_FATAL_FAILURE(startBus());
    QDBusConnection watcher = client(QStringLiteral("watcher"));
    {
        // The block matters: Qt closes a connection only when the last QDBusConnection object for
        // it is gone. If caller were still alive at the disconnect below, the program would not
        // see its client leave.
        QDBusConnection caller = client(QStringLiteral("caller"));
        ASSERT_TRUE(caller.isConnected());
        // A company that is not there: the call's error names it.
        QDBusMessage wrong = QDBusMessage::createMethodCall(os_name(), QStringLiteral("/Script"),
                                                            QStringLiteral("org.tarvane.IScript"), QStringLiteral("ReturnString"));
        wrong << QStringLiteral("Abc") << QString() << QString() << QStringLiteral("NOSUCH");
        const QDBusMessage refused = caller.call(wrong, QDBus::Block, 90000);
        ASSERT_EQ(refused.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(refused.errorMessage(), QStringLiteral("The database of the company \"NOSUCH\" could not be opened"));

        // A script that fails is not a bus error. Boom gets a normal reply with an empty result
        // and the exception's text as status, and NoSuch one with both empty. The second row asks
        // for "abc" and still runs Abc, so letter case does not matter in a script's name.
        struct Case {
            const char *method;
            const char *script;
            const char *parameters;
            QVariant result;
            const char *status;
        } cases[] = {
            {"ReturnString", "Abc", "", QVariant(QStringLiteral("abc")), "OK"},
            {"ReturnString", "abc", "-2", QVariant(QStringLiteral("abc-2")), "OK"},
            {"ReturnString", "Boom", "", QVariant(QString()), "boom"},
            {"ReturnString", "NoSuch", "", QVariant(QString()), ""},
            {"ReturnVariant", "Answer", "", QVariant(qlonglong(42)), "OK"},
        };
        uint servedBy = 0;
        for (const Case &c : cases) {
            const QDBusMessage reply =
                call(caller, QString::fromLatin1(c.method), QString::fromLatin1(c.script), QString::fromLatin1(c.parameters));
            ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.script << " " << reply.errorMessage().toStdString();
            ASSERT_EQ(reply.arguments().size(), 2) << c.script;
            QVariant result = reply.arguments().at(0);
            // A variant result travels wrapped in a QDBusVariant and has to be unwrapped before it
            // can be compared.
            if (result.canConvert<QDBusVariant>())
                result = result.value<QDBusVariant>().variant();
            EXPECT_EQ(result, c.result) << c.script;
            // Comparing two QVariants may convert between number types, so the type is checked on
            // its own: 42 must arrive as a 64-bit integer.
            EXPECT_EQ(result.typeId(), c.result.typeId()) << c.script;
            EXPECT_EQ(reply.arguments().at(1).toString(), QString::fromLatin1(c.status)) << c.script;
            // Every call of the one client is answered by the one process.
            const uint pid = watcher.interface()->servicePid(os_name());
            if (servedBy == 0)
                servedBy = pid;
            EXPECT_EQ(pid, servedBy) << c.script;
        }
        // Answer is called after NoSuch, so a log that still ends with this line also shows that
        // the later call wrote nothing to it.
        EXPECT_TRUE(log().endsWith("] The Script (NoSuch) was not found\r\n")) << log().toStdString();
    }
    // The client leaves: the process ends, and its name with it.
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
    EXPECT_TRUE(nameServed(watcher, 10000, false)) << "the program stayed after its client left";
}

TEST_F(AutomationTest, StartedByHandForTheSessionBusItServesAndForTheSystemBusItEnds)
{
    ASSERT_NO_FATAL_FAILURE(startBus());
    QDBusConnection watcher = client(QStringLiteral("watcher"));

    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    // The session bus address is valid in both runs and only the starter type changes, so that
    // value alone makes the program end with code 1 or stay and serve.
    env.insert(QStringLiteral("DBUS_STARTER_BUS_TYPE"), QStringLiteral("system"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(programDir);
    program.start(executable(), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_FALSE(watcher.interface()->isServiceRegistered(os_name()).value());

    env.insert(QStringLiteral("DBUS_STARTER_BUS_TYPE"), QStringLiteral("session"));
    // QProcess holds its own copy of the environment, so the changed one has to be set again
    // before the second start.
    program.setProcessEnvironment(env);
    program.start(executable(), {});
    // This test registers no service file, so the bus could not start the program for a call. The
    // call must wait until the program has taken its name.
    ASSERT_TRUE(nameServed(watcher, 30000, true)) << program.readAllStandardError().toStdString();
    {
        QDBusConnection caller = client(QStringLiteral("caller"));
        const QDBusMessage reply =
            call(caller, QStringLiteral("ReturnString"), QStringLiteral("Abc"), QStringLiteral("!"));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.arguments().value(0).toString(), QStringLiteral("abc!"));
        EXPECT_EQ(reply.arguments().value(1).toString(), QStringLiteral("OK"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
    EXPECT_TRUE(program.waitForFinished(10000)) << "the program stayed after its client left";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
