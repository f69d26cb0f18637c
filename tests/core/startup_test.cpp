// The whole start-up run in-process: how each way of failing to reach the
// company database ends, and a start that reaches the message loop.
#include "coretest.h"

#include "core/frmdbpath.h"
#include "core/frmlogin.h"
#include "core/frmmain.h"
#include "core/frmshutdown.h"

#include <QApplication>
#include <QPushButton>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

namespace {
// Closes the log-in dialog as a user pressing Escape would, so a start that
// needs it ends as a refused log-in.
struct LoginDialogCloser {
    QTimer timer;
    bool seen = false;
    LoginDialogCloser()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *login = qobject_cast<core::TfrmLogin *>(QApplication::activeModalWidget())) {
                seen = true;
                login->reject();
            }
        });
        timer.start();
    }
};


using coretest::CoreTest;

using coretest::kConnectionFailure;

class StartupTest : public CoreTest {};

// A fresh workstation: no settings of any kind and no override file. The
// run makes its settings store and offers "Set Default Database Path";
// cancelled, it stops without a further message.
TEST_F(StartupTest, FreshWorkstationOffersTheDatabasePathDialog)
{
    QString offered;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<core::TfrmDBPath *>(QApplication::activeModalWidget())) {
            offered = dialog->windowTitle();
            dialog->btnCancel->click();
        }
    });
    poll.start();
    // Tied to the poll so that it goes with the case: loose, it would close
    // whatever dialog a later case has up ten seconds from now.
    QTimer::singleShot(10000, &poll, [] {
        if (QWidget *left = QApplication::activeModalWidget())
            left->close();
    });
    const int code = core::RunTarvane({executable()});
    poll.stop();
    EXPECT_EQ(offered, QStringLiteral("Set Default Database Path"));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFileInfo::exists(settings::hiveFile(settings::Hive::LocalMachine)));
    EXPECT_EQ(core::dmModule(), nullptr);
    EXPECT_EQ(core::frmMain(), nullptr);
}

struct UnreachableCase {
    const char *name;
    std::function<QString(const QString &programDir)> prepare; // gives the connection string
};

class UnreachableDatabaseTest : public CoreTest, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableDatabaseTest, ShowsTheConnectionFailureAndStops)
{
    const QString scratch = testsupport::scratchDir();
    const QString connection = GetParam().prepare(scratch);
    const QStringList scratchBefore = QDir(scratch).entryList(QDir::Files);
    writeOverride(connection);

    const int code = core::RunTarvane({executable()});

    EXPECT_EQ(code, 1);
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_FALSE(core::run().DatabaseConnected);
    ASSERT_EQ(ui::shownMessages().size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    const ui::MessageRequest &m = ui::shownMessages().first();
    EXPECT_EQ(m.kind, ui::MsgKind::Error);
    EXPECT_EQ(m.buttons, ui::BtnOK);
    ASSERT_TRUE(m.text.startsWith(kConnectionFailure)) << m.text.toStdString();
    // The message ends with the server's own text, never with the silent
    // abort that stands for an error already handled.
    const QString rest = m.text.mid(kConnectionFailure.size());
    const QString server = core::run().LastConnectionError.trimmed();
    EXPECT_FALSE(server.isEmpty());
    EXPECT_TRUE(rest.endsWith(server)) << m.text.toStdString();
    EXPECT_FALSE(rest.contains(QStringLiteral("operation aborted"))) << m.text.toStdString();
    // Nothing written: no database file, no settings, no local files.
    EXPECT_EQ(QDir(scratch).entryList(QDir::Files), scratchBefore);
    EXPECT_EQ(programFiles(), QStringList{QStringLiteral("override.ini")});
    EXPECT_EQ(core::frmMain(), nullptr);
    EXPECT_EQ(core::dmModule(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableDatabaseTest,
    ::testing::Values(
        UnreachableCase{"MissingFile", [](const QString &dir) { return dir + QStringLiteral("/missing.fdb"); }},
        UnreachableCase{"NotADatabase",
                        [](const QString &dir) {
                            const QString path = dir + QStringLiteral("/notes.fdb");
                            QFile f(path);
                            f.open(QIODevice::WriteOnly);
                            f.write("these are notes, not a database\n");
                            return path;
                        }},
        UnreachableCase{"ServerNotAnswering", [](const QString &) { return QStringLiteral("127.0.0.1/1:/x.fdb"); }}),
    [](const ::testing::TestParamInfo<UnreachableCase> &info) { return info.param.name; });

TEST_F(StartupTest, NotADatabaseFileIsLeftAsItWas)
{
    const QString path = testsupport::scratchDir() + QStringLiteral("/notes.fdb");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("these are notes, not a database\n");
    }
    writeOverride(path);
    core::RunTarvane({executable()});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("these are notes, not a database\n"));
}

TEST_F(StartupTest, ScriptModeShowsNoConnectionFailure)
{
    writeOverride(testsupport::scratchDir() + QStringLiteral("/missing.fdb"));
    bool scriptRan = false;
    coretest::standIns().RunCommandLineScript = [&](const QString &) { scriptRan = true; };
    const int code = core::RunTarvane({executable(), QStringLiteral("SCRIPT=Nightly")});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The runner itself skips the script once termination was requested.
    EXPECT_TRUE(scriptRan);
}

// Watches which top-level windows are shown while the start-up runs.
class ShownWindows : public QObject {
public:
    QStringList names;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            names << o->objectName();
        return false;
    }
};

TEST_F(StartupTest, ScriptModeRunsTheScriptWithoutMainWindow)
{
    writeOverride(singleUserCompany());
    core::setCipher(coretest::testCipher);
    ShownWindows shown;
    qApp->installEventFilter(&shown);
    QString handedOver;
    bool mainWindowExisted = true;
    coretest::standIns().RunCommandLineScript = [&](const QString &p) {
        handedOver = p;
        mainWindowExisted = core::frmMain() != nullptr;
        EXPECT_TRUE(core::run().DatabaseConnected);
    };

    const int code = core::RunTarvane({executable(), QStringLiteral("SCRIPT=Nightly Run"),
                                       QStringLiteral("QUEUESERVICE")});
    qApp->removeEventFilter(&shown);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(handedOver, QStringLiteral("SCRIPT=Nightly Run"));
    EXPECT_FALSE(mainWindowExisted);
    EXPECT_FALSE(shown.names.contains(QStringLiteral("frmMain")));
    EXPECT_FALSE(shown.names.contains(QStringLiteral("frmSplash")));
    EXPECT_EQ(core::run().SystemStyle, 4);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(StartupTest, WithoutTheLoginDialogNobodyIsLetIn)
{
    // A company whose users need the log-in dialog: the run stops.
    writeOverride(testsupport::freshCompanyDatabase());
    core::setCipher(coretest::testCipher);
    ShownWindows shown;
    qApp->installEventFilter(&shown);
    LoginDialogCloser closer;
    const int code = core::RunTarvane({executable()});
    EXPECT_TRUE(closer.seen);
    qApp->removeEventFilter(&shown);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(core::run().LoginRequired);
    EXPECT_TRUE(core::run().CurrentUserName.isEmpty());
    EXPECT_TRUE(shown.names.contains(QStringLiteral("frmSplash")));
    EXPECT_FALSE(shown.names.contains(QStringLiteral("frmMain")));
}

TEST_F(StartupTest, ASingleUserWithAPasswordStillNeedsTheDialog)
{
    const QString company = singleUserCompany();
    {
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("update USERMASTER set PWORD = :PW"),
                        {{QStringLiteral("PW"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA")}}, &t);
        });
        database.close();
    }
    core::setCipher(coretest::testCipher);
    writeOverride(company);
    ui::clearShownMessages();
    LoginDialogCloser closer;
    const int code = core::RunTarvane({executable()});
    EXPECT_TRUE(closer.seen);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(core::run().LoginRequired);
    EXPECT_TRUE(core::run().CurrentUserName.isEmpty());
}

TEST_F(StartupTest, SingleUserCompanyReachesTheMessageLoop)
{
    const QString company = singleUserCompany();
    writeOverride(company);
    core::setCipher(coretest::testCipher);

    bool mainShown = false;
    bool confirmationAnswered = false;
    QString mainTitle;
    int connectedUsers = -1;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto *shutdown = qobject_cast<core::TfrmShutdown *>(QApplication::activeModalWidget())) {
            confirmationAnswered = true;
            shutdown->btnOK->click();
            return;
        }
        core::TfrmMain *main = core::frmMain();
        if (main && main->isVisible() && !mainShown) {
            mainShown = true;
            mainTitle = main->windowTitle();
            connectedUsers = db::selectValue(*core::dmModule()->IBDatabase,
                                             QStringLiteral("select count(*) from USERLOG where USERNAME='ADMIN'"),
                                             {}, core::dmModule()->ReadTransaction)
                                 .toInt();
            // Closing asks the exit confirmation first.
            QTimer::singleShot(0, main, [main] { main->close(); });
        }
    });
    driver.start();
    const int code = core::RunTarvane({executable()});
    driver.stop();

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(confirmationAnswered);
    EXPECT_EQ(mainTitle, QStringLiteral("Tarvane - Default"));
    EXPECT_EQ(connectedUsers, 1);
    EXPECT_FALSE(core::run().LoginRequired);
    EXPECT_EQ(core::run().CurrentUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(core::run().IsAdministrator);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core::frmMain(), nullptr);
    EXPECT_EQ(core::dmModule(), nullptr);

    // The run's session row went with it; the company row was made once.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from USERLOG")).toInt(), 0);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from SYSTEMMASTER")).toInt(), 1);
    const QString companyName = valueFrom(company, QStringLiteral("select COMPANYNAME from SYSTEMMASTER")).toString();
    EXPECT_EQ(coretest::testCipher(companyName, 0, true), QString());
}

TEST_F(StartupTest, AutomationStartWithoutDatabaseConnectsNothingAndSaysNothing)
{
    const coretest::AutomationStart automation;
    writeOverride(testsupport::freshCompanyDatabase());
    // The program serves on the session bus that started it: one of the
    // test's own.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000) && bus.waitForReadyRead(5000));
    const QByteArray address = bus.readLine().trimmed();
    const QByteArray desktopBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    struct BusEnds {
        QProcess &bus;
        QByteArray desktopBus;
        ~BusEnds()
        {
            if (desktopBus.isEmpty())
                qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            else
                qputenv("DBUS_SESSION_BUS_ADDRESS", desktopBus);
            bus.kill();
            bus.waitForFinished(5000);
        }
    } busEnds{bus, desktopBus};
    bool blankShown = false;
    bool served = false;
    ShownWindows shown;
    qApp->installEventFilter(&shown);
    // The automation client would end the run; here a timer does, once the
    // service is on the bus. It quits only then (or when it has waited long
    // enough): a quit that lands in a start-up step's event processing
    // would end that step rather than the run.
    QTimer quitter;
    quitter.setInterval(30);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&quitter, &QTimer::timeout, [&] {
        blankShown = blankShown || shown.names.contains(QStringLiteral("frmComBlank"));
        QDBusConnection client = QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("startup-test"));
        served = client.isConnected() &&
                 client.interface()->isServiceRegistered(QStringLiteral("org.tarvane.Script")).value();
        if (served || waited.elapsed() > 30000)
            QCoreApplication::quit();
    });
    // A quit an earlier case's run left posted would end this run at once,
    // before the service is on the bus: it is delivered here, where no loop
    // runs and it ends nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    quitter.start();
    const int code = core::RunTarvane({executable()});
    quitter.stop();
    qApp->removeEventFilter(&shown);
    EXPECT_EQ(code, 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("startup-test"));
    EXPECT_TRUE(blankShown);
    EXPECT_TRUE(served);
    EXPECT_FALSE(shown.names.contains(QStringLiteral("frmSplash")));
    EXPECT_FALSE(shown.names.contains(QStringLiteral("frmMain")));
    EXPECT_FALSE(core::run().DatabaseConnected);
    EXPECT_FALSE(core::run().LoginRequired);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

} // namespace
