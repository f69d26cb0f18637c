#include "startup.h"

#include "core/frmcomblank.h"
#include "core/frmmain.h"
#include "core/frmshutdown.h"
#include "core/frmsplash.h"
#include "core/login.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/skins.h"
#include "core/systemsettings.h"
#include "platform/settings/settings.h"
#include "core/scripthost.h"

#include <QApplication>
#include <QProgressBar>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>

namespace core {

namespace {

QPointer<TfrmSplash> g_splash;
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

} // namespace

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
        if (containsName(p, "SCRIPT=") || containsName(p, "SCRIPT_DLL=")) {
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
        if (containsName(p, "WEBSERVICE")) {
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
        if (containsName(p, "QUEUESERVICE")) {
            r.QueueServiceMode = true;
            r.ShowMainForm = false;
            break;
        }
    }
    return true;
}

void RequestTerminate()
{
    run().TerminateFlag = true;
    if (QCoreApplication::instance()) {
        QCoreApplication::quit();
        QCoreApplication::processEvents();
    }
}

bool TerminationRequested()
{
    return run().TerminateFlag || QCoreApplication::closingDown();
}

bool IsServiceSession()
{
    return run().WebServiceMode || run().QueueServiceMode;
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
    RunState &r = run();
    r.ExecutablePath = QFileInfo(arguments.value(0)).absoluteFilePath();
    r.CommandLineParams = arguments.mid(1);
    settings::setProgramFolder(QFileInfo(r.ExecutablePath).absolutePath());

    r.HelpFile = GetLocalHelpFilePath(QStringLiteral("Tarvane_Reference_Help.chm"), false);
    r.ApplicationTitle = QStringLiteral("Tarvane");
    QGuiApplication::setApplicationDisplayName(r.ApplicationTitle);

    auto exitCode = [] { return run().TerminateFlag ? 1 : 0; };

    if (!ReadCommandLine(r.ExecutablePath, r.CommandLineParams))
        return 0;

    TdmModule *dm = TdmModule::create();

    // Script mode: the script and nothing else.
    if (r.ScriptMode) {
        r.SystemStyle = 4;
        ApplyUserSkin();
        scriptHost().RunCommandLineScript(r.CommandLineScript);
        processMessages();
        delete dm;
        return exitCode();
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
        main = new TfrmMain;
        if (IsAutomationServerStart()) {
            TfrmComBlank blank;
            blank.show();
            blank.close();
        } else {
            ShowSplash();
        }
    }

    if (TerminationRequested()) {
        cleanUp();
        return exitCode();
    }

    CloseSplash();

    if (r.LoginRequired && !LoginUser(r.CommandLineUserName, r.CommandLinePassword)) {
        RequestTerminate();
        cleanUp();
        return exitCode();
    }

    if (r.ShowMainForm && main) {
        main->UpdateCaption();
        main->show();
    }
    QApplication::exec();
    processMessages();
    cleanUp();
    return exitCode();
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
    QString folder;
    if (r.OverrideIniLoaded && !r.OverrideReportsDir.trimmed().isEmpty())
        folder = r.OverrideReportsDir.trimmed();
    else
        folder = r.AppPath + QStringLiteral("Reports");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace core
