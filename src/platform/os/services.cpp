/*
 * Asks systemd about services and sends it start and stop requests by running systemctl. The
 * public calls go through unitStates or request, which check the machine and the service name
 * before anything runs; systemctl then adds the user option where needed and hands the arguments
 * to the replacement runner or to the real process. Two pieces of state last for the whole
 * program: the replacement runner and the list of user services. A service must be entered in that
 * list before it is queried or started, or the system's manager is asked instead.
 */
#include "services.h"

#include "shell.h"

#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>

namespace os {

namespace {

// Long enough for a manager that is busy; a request that is queued
// (--no-block) answers at once.
constexpr int kCommandTimeoutMs = 30000;

// Blocks the caller while it waits, once for the start and once for the end of the process. On the
// early returns exitCode keeps its initial -1, so callers need only test for a value other than 0.
ServiceCommandOutput runSystemctl(const QStringList &arguments)
{
    ServiceCommandOutput out;
    QProcess process;
    process.setProgram(QStringLiteral("systemctl"));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(kCommandTimeoutMs)) {
        out.standardError = process.errorString();
        return out;
    }
    // Closes the child's input, so that it meets an end of file instead of waiting for text.
    process.closeWriteChannel();
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        // After the kill a short wait lets the child end before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished(1000);
        out.standardError = QStringLiteral("The service manager did not answer");
        return out;
    }
    out.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    out.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    // The exit code means nothing after a crash, so a crash is reported as -1 like a process that
    // never ran.
    out.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return out;
}

ServiceCommandRunner &runner()
{
    static ServiceCommandRunner current;
    return current;
}

// Holds base names without ".service", each once, as setUserService removes a name before adding
// it.
QStringList &userServices()
{
    static QStringList names;
    return names;
}

// The unit's name without ".service", as both spellings name one unit.
QString unitBaseName(const QString &serviceName)
{
    QString name = serviceName.trimmed();
    if (name.endsWith(QLatin1String(".service")))
        name.chop(8);
    return name;
}

// The name is passed a second time, beside the arguments that already hold it, only to choose the
// manager. The option goes in front of the verb and is added before the runner is chosen, so a
// replacement runner sees it too.
ServiceCommandOutput systemctl(QStringList arguments, const QString &serviceName)
{
    if (isUserService(serviceName))
        arguments.prepend(QStringLiteral("--user"));
    if (const ServiceCommandRunner &replaced = runner())
        return replaced(arguments);
    return runSystemctl(arguments);
}

// An unanswered query and a unit that was not found are different results: answered tells whether
// systemctl succeeded, load whether the unit exists.
struct UnitStates {
    bool answered = false;
    QString load;
    QString active;
};

UnitStates unitStates(const QString &machineName, const QString &serviceName)
{
    UnitStates states;
    if (!isThisMachine(machineName) || !isValidServiceName(serviceName))
        return states;
    // For an unknown unit "show" still succeeds and reports "LoadState=not-found", so the exit
    // code alone does not tell whether the unit exists. The "--" ends the options, so the name
    // after it is not read as one.
    const ServiceCommandOutput out =
        systemctl({QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"), QStringLiteral("--"),
                   serviceName},
                  serviceName);
    if (out.exitCode != 0)
        return states;
    states.answered = true;
    const QStringList lines = out.standardOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Splits at the first "=" and picks by property name, so "ActiveState=active" gives
        // "active" wherever its line stands.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (name == QLatin1String("LoadState"))
            states.load = value;
        else if (name == QLatin1String("ActiveState"))
            states.active = value;
    }
    return states;
}

// With --no-block, ok means that the manager accepted the request, not that the service has
// changed state; a caller who needs that must ask serviceState afterwards.
ServiceAnswer request(const QString &verb, const QString &machineName, const QString &serviceName)
{
    ServiceAnswer answer;
    if (!isThisMachine(machineName)) {
        answer.message =
            QStringLiteral("The service manager of the computer %1 cannot be opened from here").arg(machineName);
        return answer;
    }
    if (!isValidServiceName(serviceName)) {
        answer.message = QStringLiteral("The name %1 is not a valid service name").arg(serviceName);
        return answer;
    }
    const ServiceCommandOutput out = systemctl({verb, QStringLiteral("--no-block"),
                                                QStringLiteral("--no-ask-password"), QStringLiteral("--"),
                                                serviceName},
                                               serviceName);
    answer.ok = out.exitCode == 0;
    if (!answer.ok) {
        answer.message = out.standardError.trimmed();
        // Any verb other than "start" is worded as "stopped", so a further verb needs wording of
        // its own.
        if (answer.message.isEmpty())
            answer.message = QStringLiteral("The service %1 could not be %2")
                                 .arg(serviceName, verb == QLatin1String("start") ? QStringLiteral("started")
                                                                                   : QStringLiteral("stopped"));
    }
    return answer;
}

} // namespace

void setUserService(const QString &serviceName, bool userService)
{
    const QString name = unitBaseName(serviceName);
    // Removing first serves both cases: false takes the service off the list, and a repeated true
    // leaves a single entry.
    userServices().removeAll(name);
    if (userService && !name.isEmpty())
        userServices() << name;
}

bool isUserService(const QString &serviceName)
{
    return userServices().contains(unitBaseName(serviceName));
}

bool isValidServiceName(const QString &name)
{
    // The first character may not be "-", so "my-app" passes and "-H" does not. One character plus
    // up to 254 more allows a length of 255.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9:_.@][A-Za-z0-9:_.@\\-]{0,254}$"));
    return pattern.match(name).hasMatch();
}

bool isThisMachine(const QString &machineName)
{
    QString name = machineName.trimmed();
    // The other platform's way of writing a computer: "\\NAME".
    while (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    if (name.isEmpty() || name == QLatin1String(".") || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(name);
    if (!address.isNull())
        return address.isLoopback();
    // If the computer calls itself "pc1.example.org", both that and "pc1" match. If it calls
    // itself just "pc1", the longer form does not.
    const QString self = computerName();
    if (self.isEmpty())
        return false;
    // The host name with or without its domain.
    return name.compare(self, Qt::CaseInsensitive) == 0 ||
           name.compare(self.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive) == 0;
}

int serviceStateFrom(const QString &loadState, const QString &activeState)
{
    // This test must come first: systemd reports a missing unit as "inactive", which would
    // otherwise read as stopped.
    if (loadState.isEmpty() || loadState == QLatin1String("not-found"))
        return ServiceUnknown;
    const QString s = activeState;
    if (s == QLatin1String("active") || s == QLatin1String("reloading") || s == QLatin1String("refreshing"))
        return ServiceRunning;
    if (s == QLatin1String("inactive") || s == QLatin1String("failed"))
        return ServiceStopped;
    if (s == QLatin1String("activating"))
        return ServiceStartPending;
    if (s == QLatin1String("deactivating") || s == QLatin1String("maintenance"))
        return ServiceStopPending;
    return ServiceUnknown;
}

int serviceState(const QString &machineName, const QString &serviceName)
{
    const UnitStates states = unitStates(machineName, serviceName);
    return states.answered ? serviceStateFrom(states.load, states.active) : ServiceUnknown;
}

bool serviceInstalled(const QString &machineName, const QString &serviceName)
{
    const UnitStates states = unitStates(machineName, serviceName);
    // Every other load state counts as installed, so a masked unit does too, whatever its active
    // state.
    return states.answered && !states.load.isEmpty() && states.load != QLatin1String("not-found");
}

ServiceAnswer startService(const QString &machineName, const QString &serviceName)
{
    return request(QStringLiteral("start"), machineName, serviceName);
}

ServiceAnswer stopService(const QString &machineName, const QString &serviceName)
{
    return request(QStringLiteral("stop"), machineName, serviceName);
}

void setServiceCommandRunner(ServiceCommandRunner replacement)
{
    runner() = std::move(replacement);
}

} // namespace os
