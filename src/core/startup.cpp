#include "startup.h"

#include "core/messagedialog.h"
#include "core/dbroutines.h"
#include "core/frmcomblank.h"
#include "core/frmmain.h"
#include "core/frmshutdown.h"
#include "core/frmsplash.h"
#include "core/login.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/skins.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/settings/settings.h"
#include "core/scripthost.h"
#include "core/sessions.h"
#include "platform/os/automationservice.h"

#include <QApplication>
#include <QDebug>
#include <memory>
#include <atomic>
#include <QProgressBar>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace core {

namespace {

QPointer<TfrmSplash> g_splash;
bool g_startupInProgress = false;
int g_splashMinimumMs = 3000;

QString parameter(const QStringList &parameters, int number)
{
    return parameters.value(number - 1);
}

bool containsName(const QString &parameter, const char *name)
{
    return parameter.contains(QLatin1String(name), Qt::CaseInsensitive);
}

// The value of a "NAME=" parameter: the text after its first "=", in its case.
QString valueAfterEquals(const QString &parameter)
{
    const int at = parameter.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : parameter.mid(at + 1);
}

void processMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// One start-up step that reads the database. A connection lost meanwhile
// has been put to the user (Retry or Abort) by the connection's own
// handler by the time its error arrives here: the step ends, and after
// Abort the start-up ends in order. False when the step did not finish.
template <typename Step>
bool startupStep(Step &&step)
{
    try {
        if (TdmModule *dm = dmModule())
            dm->RetryingAfterReconnect(step);
        else
            step();
        return true;
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        ShowMessageDialog(ExceptionText(e), MsgKind::Error, ui::BtnOK);
    }
    return false;
}

int g_signalPipe[2] = {-1, -1};
// Set by a terminate signal the event loop has not seen yet: the start-up
// steps that run before the loop read it through TerminationRequested.
volatile sig_atomic_t g_terminateSignalled = 0;
std::atomic<TerminateSignalHook> g_terminateSignalHook{nullptr};

// Runs in signal context: a flag, one write to the pipe and nothing else.
void onTerminateSignal(int)
{
    const int saved = errno;
    g_terminateSignalled = 1;
    // A running script holds the event loop: it is told at once.
    if (const TerminateSignalHook hook = g_terminateSignalHook.load())
        hook();
    const char byte = 1;
    if (g_signalPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    }
    errno = saved;
}

// Puts our handler on SIGTERM and SIGINT unless it is there already. Safe
// on any thread: only the signal table is touched.
void takeTerminateSignals()
{
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onTerminateSignal)
            continue;
        struct sigaction action {};
        action.sa_handler = onTerminateSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

// The platform ends the process with exit() when the display's connection
// goes away (the X server ended, the remote session dropped), right after
// saying so: no destructor runs then, and the session row would stay behind.
// The row goes while that is said, when everything is still in place.
static QtMessageHandler g_previousMessageHandler = nullptr;

static void watchForLostDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    static bool removed = false;
    if (!removed && type == QtWarningMsg && message.contains(QLatin1String("connection broke"))
        && (message.contains(QLatin1String("X11")) || message.contains(QLatin1String("Wayland")))) {
        removed = true;
        if (dmModule() && run().UserConnectionID != 0)
            RemoveUserSession(run().CurrentUserName);
    }
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

bool IsApiExecutable(const QString &executablePath)
{
    // The ".exe" form anywhere in the path, with case, as on the platform the
    // program came from; the executable names here have no extension, so a
    // file named "tarvaneapi" (with case) counts too.
    if (executablePath.contains(QLatin1String("tarvaneapi.exe"), Qt::CaseSensitive))
        return true;
    return QFileInfo(executablePath).fileName() == QLatin1String("tarvaneapi");
}

bool IsDataScreensExecutable(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().toLower();
    return name == QLatin1String("datascreens.exe") || name == QLatin1String("datascreens");
}

namespace {

constexpr QLatin1StringView kRegisterSwitch("--register-automation");
constexpr QLatin1StringView kUnregisterSwitch("--unregister-automation");

// --register-automation and --unregister-automation: the service file is
// written or removed; 0 when done, 1 with the reason on the error output.
int RunRegistrationStart()
{
    QString error;
    const bool done = run().CommandLineParams.contains(kUnregisterSwitch)
                          ? os::unregisterAutomationService(error)
                          : os::registerAutomationService(run().ExecutablePath, error);
    if (!done)
        fprintf(stderr, "%s\n", qPrintable(error));
    return done ? 0 : 1;
}

// The automation object on the bus that started us: the session bus only.
// Its calls go to the scripting subsystem; when every client that called
// has left (or nobody called in time) the run ends.
std::unique_ptr<os::AutomationService> ServeAutomation()
{
    auto service = std::make_unique<os::AutomationService>(
        [](const QString &ScriptName, const QString &Parameters, QString &Status, const QString &CompanyID) {
            QString result;
            scriptHost().AutomationReturnString(ScriptName, Parameters, Status, CompanyID, result);
            return result;
        },
        [](const QString &ScriptName, const QString &Parameters, QString &Status, const QString &CompanyID) {
            QVariant result;
            scriptHost().AutomationReturnVariant(ScriptName, Parameters, Status, CompanyID, result);
            return result;
        });
    QString address = qEnvironmentVariable("DBUS_STARTER_ADDRESS");
    if (address.isEmpty())
        address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    QString error;
    if (!service->serve(address, error)) {
        qWarning().noquote() << error;
        return nullptr;
    }
    // Served to the end: the run ends as a closed main window ends it.
    QObject::connect(service.get(), &os::AutomationService::finished, [] { QCoreApplication::quit(); });
    return service;
}

} // namespace

bool ReadCommandLine(const QString &executablePath, const QStringList &parameters)
{
    RunState &r = run();
    if (IsApiExecutable(executablePath))
        return false;

    r.ScriptMode = false;
    r.WebServiceMode = false;
    r.QueueServiceMode = false;
    r.ShowMainForm = !IsAutomationServerStart();

    r.DataScreensMode = IsDataScreensExecutable(executablePath);
    r.CommandLineUserName.clear();
    r.CommandLinePassword.clear();

    // Each pass reads parameters 1 to 10 and stops at the first empty one.
    for (int i = 1; i <= 10; ++i) {
        const QString p = parameter(parameters, i);
        if (p.isEmpty())
            break;
        if (containsName(p, "USERNAME="))
            r.CommandLineUserName = valueAfterEquals(p);
        if (containsName(p, "PASSWORD="))
            r.CommandLinePassword = valueAfterEquals(p);
    }

    for (int i = 1; i <= 10; ++i) {
        const QString p = parameter(parameters, i);
        if (p.isEmpty())
            break;
        if (IsScriptParameter(p)) {
            r.ScriptMode = true;
            r.CommandLineScript = p;
            break;
        }
    }

    for (int i = 1; i <= 10; ++i) {
        const QString p = parameter(parameters, i);
        if (p.isEmpty())
            break;
        if (containsName(p, "SSLPORT="))
            r.WebServiceSSLPort = valueAfterEquals(p);
        if (IsWebServiceParameter(p)) {
            r.WebServiceMode = true;
            const int colon = p.indexOf(QLatin1Char(':'));
            if (colon >= 0)
                r.WebServicePort = p.mid(colon + 1);
            r.ShowMainForm = false;
        }
    }

    if (r.WebServiceMode && r.WebServiceSSLPort.trimmed().isEmpty())
        r.WebServiceSSLPort = QStringLiteral("443");

    for (int i = 1; i <= 10; ++i) {
        const QString p = parameter(parameters, i);
        if (p.isEmpty())
            break;
        if (IsQueueServiceParameter(p)) {
            r.QueueServiceMode = true;
            r.ShowMainForm = false;
            break;
        }
    }
    return true;
}

bool IsScriptParameter(const QString &Parameter)
{
    return Parameter.startsWith(QLatin1String("SCRIPT="), Qt::CaseInsensitive)
           || Parameter.startsWith(QLatin1String("SCRIPT_DLL="), Qt::CaseInsensitive);
}

bool IsWebServiceParameter(const QString &Parameter)
{
    return containsName(Parameter, "WEBSERVICE");
}

bool IsQueueServiceParameter(const QString &Parameter)
{
    return containsName(Parameter, "QUEUESERVICE");
}

void RequestTerminate()
{
    run().TerminateFlag = true;
    if (QCoreApplication::instance()) {
        QCoreApplication::quit();
        QCoreApplication::processEvents();
    }
}

void SetTerminateSignalHook(TerminateSignalHook Hook)
{
    g_terminateSignalHook.store(Hook);
}

void TerminateOnSignal()
{
    RunState &r = run();
    // No exit confirmation and no close questions: the main window's close
    // and the screens go without asking.
    r.ScriptCloseRequested = true;
    r.TerminateFlag = true;
    g_terminateSignalled = 0;
    // Every event loop ends, modal ones included; what runs now finishes
    // first.
    if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

void PinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

void InstallTerminateSignalHandlers()
{
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_signalPipe[0] = g_signalPipe[1] = -1;
    // A signal written to the pipe before the application existed is read
    // as soon as its event loop runs.
    static QPointer<QSocketNotifier> notifier;
    if (!notifier && g_signalPipe[0] >= 0 && QCoreApplication::instance()) {
        notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char drained[16];
            while (::read(g_signalPipe[0], drained, sizeof drained) > 0) {
            }
            TerminateOnSignal();
        });
    }
    takeTerminateSignals();
    // The embedded engine, loaded by the first attachment of the process,
    // puts handlers of its own on these signals that shut it down and with
    // it every attachment, so that the orderly end could no longer remove
    // the session row: ours go back in place before the attachment is used.
    db::Database::setAfterAttachHook(takeTerminateSignals);
}

bool TerminationRequested()
{
    if (g_terminateSignalled) {
        // Seen before the event loop read the pipe: the run ends as the
        // loop would end it.
        run().ScriptCloseRequested = true;
        run().TerminateFlag = true;
    }
    return run().TerminateFlag || QCoreApplication::closingDown();
}

bool StartupInProgress()
{
    return g_startupInProgress;
}

void EndStartupSequence()
{
    g_startupInProgress = false;
}

bool IsServiceSession()
{
    return run().WebServiceMode || run().QueueServiceMode;
}

bool UnattendedRun()
{
    return IsServiceSession() || run().ScriptMode || IsAutomationServerStart() || run().DataScreensMode;
}

void setSplashMinimumMs(int ms)
{
    g_splashMinimumMs = ms;
}

int splashMinimumMs()
{
    return g_splashMinimumMs;
}

void ShowSplash()
{
    if (!g_splash)
        g_splash = new TfrmSplash(g_splashMinimumMs, nullptr);
    g_splash->pb->setFormat(g_splash->lblProduct->text());
    if (TfrmMain *main = frmMain())
        if (main->screen())
            g_splash->setScreen(main->screen());
    g_splash->centreOnScreen();
    g_splash->show();
    g_splash->repaint();
}

void ShowSplashStatus(const QString &text)
{
    if (!g_splash)
        return;
    g_splash->pb->setFormat(text);
    g_splash->repaint();
}

void CloseSplash()
{
    if (!g_splash)
        return;
    // Keep the splash up until its timer has run out.
    if (g_splash->Timer->isActive()) {
        QEventLoop wait;
        QObject::connect(g_splash->Timer, &QTimer::timeout, &wait, &QEventLoop::quit);
        wait.exec();
    }
    delete g_splash.data();
}

bool ConfirmShutdown()
{
    if (run().ScriptCloseRequested)
        return true;
    TfrmShutdown form(frmMain());
    form.FormShow();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form.move(area.center() - QPoint(form.width() / 2, form.height() / 2));
    }
    return form.exec() == QDialog::Accepted;
}

int RunTarvane(const QStringList &arguments)
{
    // Every start begins with the globals of a new run.
    resetRun();
    g_startupInProgress = true;
    struct StartupEnds {
        ~StartupEnds() { EndStartupSequence(); }
    } startupEnds;
    RunState &r = run();
    r.ExecutablePath = QFileInfo(arguments.value(0)).absoluteFilePath();
    r.CommandLineParams = arguments.mid(1);
    settings::setProgramFolder(QFileInfo(r.ExecutablePath).absolutePath());
    // The run mode first: a service reports a damaged settings file to its
    // log instead of a box nobody sees.
    if (!ReadCommandLine(r.ExecutablePath, r.CommandLineParams))
        return 0;
    if (IsRegistrationStart())
        return RunRegistrationStart();
    // Automation is served on the session bus alone: started for another
    // bus, the program takes nothing and ends.
    if (IsAutomationServerStart() && qEnvironmentVariable("DBUS_STARTER_BUS_TYPE") != QLatin1String("session")) {
        qWarning().noquote() << "The automation object is served on the session bus only";
        return 1;
    }
    // The user's own settings: a file that cannot be read is set aside and
    // the settings start again from their defaults.
    const QString userSettingsProblem = settings::hiveFileProblem(settings::Hive::CurrentUser);
    if (!userSettingsProblem.isEmpty())
        ReportDamagedSettingsFile(settings::hiveFile(settings::Hive::CurrentUser), userSettingsProblem, true);
    // The installation's, with the cipher key, before anything reads it.
    CheckMachineSettingsFile();

    r.HelpFile = GetLocalHelpFilePath(QStringLiteral("Tarvane_Reference_Help.chm"), false);
    r.ApplicationTitle = QStringLiteral("Tarvane");
    QGuiApplication::setApplicationDisplayName(r.ApplicationTitle);

    auto exitCode = [] { return run().TerminateFlag ? 1 : 0; };

    InstallTerminateSignalHandlers();
    static const bool displayWatched = [] {
        g_previousMessageHandler = qInstallMessageHandler(watchForLostDisplay);
        return true;
    }();
    Q_UNUSED(displayWatched);
    // The connection may take a while: the splash says what is going on.
    if (!r.ScriptMode && !IsAutomationServerStart())
        ShowSplash();
    TdmModule *dm = TdmModule::create();
    if (g_splash)
        g_splash->pb->setFormat(g_splash->lblProduct->text());
    // The engine, loaded by the connection, took the signals for itself;
    // the attachment's hook has given them back already, this makes sure.
    InstallTerminateSignalHandlers();

    // Script mode: the script and nothing else.
    if (r.ScriptMode) {
        r.SystemStyle = 4;
        ApplyUserSkin();
        const bool scriptRan = scriptHost().RunCommandLineScript(r.CommandLineScript);
        processMessages();
        delete dm;
        // A batch job tells a script that did not run from one that did.
        if (run().TerminateFlag)
            return exitCode();
        return scriptRan ? 0 : kExitScriptFailed;
    }

    QPointer<TfrmMain> main;
    auto cleanUp = [&] {
        delete main.data();
        processMessages();
        if (g_splash)
            delete g_splash.data();
        delete dm;
    };

    if (!TerminationRequested()) {
        // Without its main window the run cannot go on.
        if (!startupStep([&] { main = new TfrmMain; }))
            RequestTerminate();
        else if (IsAutomationServerStart()) {
            ShowComBlankForm();
        } else {
            ShowSplash();
        }
    }

    if (TerminationRequested()) {
        cleanUp();
        return exitCode();
    }

    CloseSplash();
    // A terminate signal may have come while the splash was up.
    if (TerminationRequested()) {
        cleanUp();
        return exitCode();
    }

    bool loggedIn = !r.LoginRequired;
    if (r.LoginRequired)
        startupStep([&] { loggedIn = LoginUser(r.CommandLineUserName, r.CommandLinePassword); });
    if (!loggedIn || TerminationRequested()) {
        RequestTerminate();
        cleanUp();
        return exitCode();
    }

    // A main window that cannot be shown is a start that failed.
    if (r.ShowMainForm && main && !startupStep([&] {
            main->UpdateCaption();
            main->show();
        }))
        RequestTerminate();
    std::unique_ptr<os::AutomationService> automation;
    if (IsAutomationServerStart() && !TerminationRequested()) {
        automation = ServeAutomation();
        if (!automation)
            RequestTerminate();
    }
    if (!TerminationRequested()) {
        StartPendingLoginScript();
        QApplication::exec();
    }
    automation.reset();
    processMessages();
    cleanUp();
    return exitCode();
}

bool IsRegistrationStart()
{
    const QStringList &parameters = run().CommandLineParams;
    return parameters.contains(kRegisterSwitch) || parameters.contains(kUnregisterSwitch);
}

bool IsAutomationServerStart()
{
    // The session bus names the bus it started us on in our environment;
    // a program started by hand has no such variable.
    return !qEnvironmentVariableIsEmpty("DBUS_STARTER_BUS_TYPE");
}

QString GetReportsDirectory()
{
    const RunState &r = run();
    QString folder = r.AppPath + QStringLiteral("Reports");
    if (r.OverrideIniLoaded && !r.OverrideReportsDir.trimmed().isEmpty()) {
        const QString alternate = r.OverrideReportsDir.trimmed();
        if (QFileInfo(alternate).isDir()) {
            folder = alternate;
        } else {
            static const QString warning = QStringLiteral(
                "The alternate reports directory you have specified does not exist, the default will be used");
            if (IsServiceSession())
                AddOutputWarning(warning);
            ShowMessageUnlessUnattended(warning, MsgKind::Warning, ui::BtnOK);
        }
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace core
