// The one executable of every run mode.
#include "app/wiring.h"
#include "core/messagedialog.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/ui/browserview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <unistd.h>

namespace {

// The executable as it was started: its name chooses the edition (the
// data-screens and API names), so a link under another name is not resolved.
QString startedExecutable(const char *argv0)
{
    const QString name = QString::fromLocal8Bit(argv0);
    if (name.contains(QLatin1Char('/')))
        return QFileInfo(name).absoluteFilePath();
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// An error that reaches the event loop from a handler ends that handler,
// not the program, and the user is shown its text: a connection lost in a
// timer's work has been put to the user by the connection's own handler
// already and passes quietly.
class TarvaneApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        return core::DeliverReportingErrors([&] { return QApplication::notify(receiver, event); });
    }
};

} // namespace

int main(int argc, char **argv)
{
    // A terminate signal from the first moment on ends the run in order:
    // the handlers are in place before the engine or the application start.
    core::InstallTerminateSignalHandlers();
    core::PinLocalTimeZone();
    const QString executable = startedExecutable(argv[0]);
    // The engine's root must be in place before the client library is first
    // used; it lives beside the executable.
    db::prepareEmbeddedEngine(QDir(QFileInfo(executable).absolutePath()).filePath(QStringLiteral("firebird")));

    ui::TBrowserView::prepareApplication();
    TarvaneApplication application(argc, argv);
    // Now the event loop can hear them.
    core::InstallTerminateSignalHandlers();
    app::installProviders();

    QStringList arguments = QCoreApplication::arguments();
    if (arguments.isEmpty())
        arguments << executable;
    else
        arguments[0] = executable;
    const int code = core::RunTarvane(arguments);
    // An engine stuck on a damaged file would hold the end of the process
    // for ever: what had to be said is said, the process ends now.
    if (db::Database::detachAbandoned()) {
        std::fflush(nullptr);
        ::_exit(code);
    }
    return code;
}
