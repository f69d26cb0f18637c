#pragma once
// The system's services as the program sees them: their state, and start and
// stop requests. Here the service manager is systemd, reached through
// systemctl with an argument list (never a command interpreter). A service
// is named as a systemd unit ("firebird3.0" or "firebird3.0.service");
// names with other characters than those of a unit name, or starting with
// "-", are not passed on and read as a service that cannot be opened.
//
// Only this computer's manager is asked: a machine name other than blank,
// "." , "localhost" or this computer's own name reads as a manager that
// cannot be opened.

#include <QString>
#include <QStringList>
#include <functional>

namespace os {

// The program's state numbers of a service (those of the other platform's
// service manager): 0 when the manager or the service cannot be opened.
enum ServiceState {
    ServiceUnknown = 0,
    ServiceStopped = 1,
    ServiceStartPending = 2,
    ServiceStopPending = 3,
    ServiceRunning = 4,
    ServiceContinuePending = 5,
    ServicePausePending = 6,
    ServicePaused = 7,
};

// A unit name systemd accepts, and nothing that could read as an option.
bool isValidServiceName(const QString &name);
// Blank, ".", "localhost", a loopback address or this computer's name.
bool isThisMachine(const QString &machineName);
// systemd's load and active states as a state number: a unit that is not
// found, or states not known here, give 0.
int serviceStateFrom(const QString &loadState, const QString &activeState);

// The service's state number.
int serviceState(const QString &machineName, const QString &serviceName);
// The manager knows the service (its unit is found).
bool serviceInstalled(const QString &machineName, const QString &serviceName);

struct ServiceAnswer {
    bool ok = false;
    // Why not, as the manager said it (or as this layer did).
    QString message;
};
// Asks the manager to start or stop the service without waiting for it to
// finish doing so and without asking for a password: a request the user
// has no right to make fails.
ServiceAnswer startService(const QString &machineName, const QString &serviceName);
ServiceAnswer stopService(const QString &machineName, const QString &serviceName);

// What runs systemctl: the arguments in, the exit code out (-1 when it
// could not run), with what it wrote. Tests replace it; an empty function
// puts the real one back.
struct ServiceCommandOutput {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};
using ServiceCommandRunner = std::function<ServiceCommandOutput(const QStringList &arguments)>;
// Services the program installs for the signed-in user rather than for the
// whole computer: they are asked of the user's own manager
// (systemctl --user).
void setUserService(const QString &serviceName, bool userService);
bool isUserService(const QString &serviceName);
void setServiceCommandRunner(ServiceCommandRunner runner);

} // namespace os
