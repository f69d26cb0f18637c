/*
 * Publishes a D-Bus object whose two methods run the callbacks given to the constructor, and
 * decides when the process may end. serve connects, exports the object, takes the bus name and
 * starts the timers. Each call passes through answer, which records the caller and turns
 * exceptions into error replies. The finished signal comes when the last recorded caller leaves,
 * when nobody calls within the idle time, or when the bus connection is lost. Separate functions
 * write and remove the service file through which the bus can start the program.
 */
#include "platform/os/automationservice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <exception>

namespace os {

AutomationService::AutomationService(StringCall ReturnString, VariantCall ReturnVariant, QObject *parent)
    : QObject(parent), m_returnString(std::move(ReturnString)), m_returnVariant(std::move(ReturnVariant))
{
    // Only configured here; serve starts it once the bus name is held.
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    m_idle->setInterval(kAutomationIdleMs);
    connect(m_idle, &QTimer::timeout, this, [this] {
        if (m_callers.isEmpty())
            Q_EMIT finished();
    });
}

AutomationService::~AutomationService()
{
    // An empty name means serve never tried to connect, so there is nothing to undo.
    if (m_connectionName.isEmpty())
        return;
    QDBusConnection bus(m_connectionName);
    bus.unregisterObject(kAutomationObjectPath);
    bus.unregisterService(kAutomationBusName);
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AutomationService::serve(const QString &Address, QString &Error)
{
    if (Address.trimmed().isEmpty()) {
        Error = QStringLiteral("No session bus address is known");
        return false;
    }
    m_connectionName = QStringLiteral("tarvane-automation");
    QDBusConnection bus = QDBusConnection::connectToBus(Address, m_connectionName);
    if (!bus.isConnected()) {
        Error = QStringLiteral("The session bus could not be reached: ") + bus.lastError().message();
        return false;
    }
    // Exported before the name is taken, so a client that sees the name also finds the object
    // behind it.
    if (!bus.registerObject(kAutomationObjectPath, kAutomationInterface, this, QDBusConnection::ExportAllSlots)) {
        Error = QStringLiteral("The automation object could not be put on the bus");
        return false;
    }
    if (!bus.registerService(kAutomationBusName)) {
        Error = QStringLiteral("The bus name %1 is taken: ").arg(kAutomationBusName) + bus.lastError().message();
        return false;
    }
    // Reports only names that vanish. callerArrived adds each caller's name, and callerLeft takes
    // it off again.
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &AutomationService::callerLeft);
    m_idle->start();
    // A bus that goes away takes every client with it.
    auto *busWatch = new QTimer(this);
    busWatch->setInterval(1000);
    connect(busWatch, &QTimer::timeout, this, [this] {
        if (!QDBusConnection(m_connectionName).isConnected())
            Q_EMIT finished();
    });
    // Checks once a second and keeps running, so finished can be emitted repeatedly after a lost
    // connection.
    busWatch->start();
    return true;
}

void AutomationService::setIdleMs(int Ms)
{
    // A running countdown starts over with the new time; a stopped one stays stopped, so a process
    // that has been called is not put back on the idle limit.
    m_idle->setInterval(Ms);
    if (m_idle->isActive())
        m_idle->start();
}

void AutomationService::callerArrived()
{
    if (!calledFromDBus())
        return;
    const QString caller = message().service();
    // Nothing starts the timer again after the first call: from then on the callers' presence
    // decides how long the process lives.
    m_idle->stop();
    // The caller waits for its answer, so its name is on the bus now; the
    // process lives as long as one of the callers does.
    if (!caller.isEmpty() && !m_callers.contains(caller)) {
        m_callers.insert(caller);
        m_watcher->addWatchedService(caller);
    }
}

void AutomationService::callerLeft(const QString &Caller)
{
    // A name not in the set is ignored, so finished isn't emitted for it.
    if (!m_callers.remove(Caller))
        return;
    m_watcher->removeWatchedService(Caller);
    if (m_callers.isEmpty())
        Q_EMIT finished();
}

// The caller is recorded before the work starts, so even a call that fails keeps the process alive
// until that client leaves. After sendErrorReply, Qt ignores the slot's return value and outputs,
// so the empty result at the end is not sent as an answer.
template <typename Call> auto AutomationService::answer(Call &&Work) -> decltype(Work())
{
    callerArrived();
    try {
        return Work();
    } catch (const std::exception &e) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::Failed, QString::fromUtf8(e.what()));
    } catch (...) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::Failed, QStringLiteral("The automation call failed"));
    }
    return {};
}

QString AutomationService::ReturnString(const QString &ScriptName, const QString &Parameters, const QString &Status,
                                        const QString &CompanyID, QString &StatusOut)
{
    // The callback gets the incoming status in the same variable it may overwrite; if it leaves it
    // alone, the caller gets its own status back.
    StatusOut = Status;
    return answer([&] { return m_returnString(ScriptName, Parameters, StatusOut, CompanyID); });
}

QDBusVariant AutomationService::ReturnVariant(const QString &ScriptName, const QString &Parameters,
                                              const QString &Status, const QString &CompanyID, QString &StatusOut)
{
    StatusOut = Status;
    return answer([&] {
        QVariant value = m_returnVariant(ScriptName, Parameters, StatusOut, CompanyID);
        // A variant must carry a value on the bus: nothing travels as "".
        if (!value.isValid() || value.isNull())
            value = QString();
        return QDBusVariant(value);
    });
}

QString automationServiceFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/dbus-1/services/") + kAutomationBusName + QStringLiteral(".service");
}

bool registerAutomationService(const QString &Executable, QString &Error)
{
    const QString file = automationServiceFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        Error = QStringLiteral("The folder of %1 could not be made").arg(file);
        return false;
    }
    // The bus splits Exec as a shell would: a path with blanks or quotes is
    // quoted, its own quotes and backslashes escaped.
    QString exec = QFileInfo(Executable).absoluteFilePath();
    if (exec.contains(QRegularExpression(QStringLiteral("[\\s\"'\\\\]")))) {
        // Backslashes go first, otherwise those added before the quotes would be doubled. The path
        // /opt/my "x" becomes "/opt/my \"x\"".
        exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        exec = QLatin1Char('"') + exec + QLatin1Char('"');
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing service file as it was. Write errors also surface at commit.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        Error = out.errorString();
        return false;
    }
    // Passing both values in one arg call fills the places in a single pass, so a "%1" or "%2"
    // inside the path stays as it is.
    out.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(kAutomationBusName, exec).toUtf8());
    if (!out.commit()) {
        Error = out.errorString();
        return false;
    }
    return true;
}

bool unregisterAutomationService(QString &Error)
{
    const QString file = automationServiceFile();
    // A missing file counts as success, so the call can be repeated.
    if (!QFileInfo::exists(file) || QFile::remove(file))
        return true;
    Error = QStringLiteral("%1 could not be removed").arg(file);
    return false;
}

} // namespace os
