#pragma once
// The start of the program: the command line, the run modes, the splash,
// the hand-over to the log-in and the orderly stop.

#include <QString>
#include <QStringList>

namespace core {

// The whole start-up, from reading the command line to the end of the
// message loop. arguments[0] is the executable's path, the rest are the
// parameters. Returns the process's exit code: 0 for a run that ended
// normally, 1 for one that ended through an orderly stop (no database, a
// failed log-in), kExitScriptFailed for a script run (SCRIPT=) whose script
// did not run or failed.
int RunTarvane(const QStringList &arguments);
inline constexpr int kExitScriptFailed = 2;

// Steps 3 to 10 of the start-up: the executable's name and the four passes
// over parameters 1 to 10, into the run state. False when the executable is
// the API's, whose start ends at once.
bool ReadCommandLine(const QString &executablePath, const QStringList &parameters);
// The API executable ("tarvaneapi.exe" anywhere in the path, matched with
// case; on this platform also a file named "tarvaneapi").
bool IsApiExecutable(const QString &executablePath);
// The data-screens edition: the file name is "datascreens.exe" (or
// "datascreens") in any letter case.
bool IsDataScreensExecutable(const QString &executablePath);

// The orderly stop used by every fatal failure.
void RequestTerminate();
// SIGTERM and SIGINT end the run in order: the handler only writes to a
// pipe, and the event loop then stops the program as when its window is
// closed without questions (an unattended run after the work in hand). Set
// again after the database engine is loaded, which puts handlers of its
// own on these signals.
void InstallTerminateSignalHandlers();
// The local time zone read once for the run: without TZ the C library
// looks at /etc/localtime again on every local-time conversion, which a
// screen that reads thousands of date-times pays for each one. Leaves a TZ
// that is set alone.
void PinLocalTimeZone();
// Tells on the splash, when it is up, what the start-up is doing.
void ShowSplashStatus(const QString &text);
// What a terminate signal does once the event loop sees it.
void TerminateOnSignal();
// Called from the signal handler itself (so only async-signal-safe work,
// such as an atomic store) when SIGTERM or SIGINT arrives.
using TerminateSignalHook = void (*)();
void SetTerminateSignalHook(TerminateSignalHook Hook);
bool TerminationRequested();
// From the start of RunTarvane until the main window's start-up tasks have
// run (or the run ends): a connection lost meanwhile is waited for after
// Retry, and the start goes on from the step that met the loss.
bool StartupInProgress();
void EndStartupSequence();
// Web-service or queue mode: nobody sits in front of the program.
bool IsServiceSession();
// A service, a script run, the automation server or the data-screens
// kiosk: no one answers a box about the installation.
bool UnattendedRun();

void ShowSplash();
void CloseSplash();
// The splash stays at least this long from its creation (3000 ms).
void setSplashMinimumMs(int ms);
int splashMinimumMs();

// The exit confirmation; true when the program may close.
bool ConfirmShutdown();

// True when the program was started by the session bus to serve the
// automation interface.
bool IsAutomationServerStart();
// True when the program was started with --register-automation or
// --unregister-automation: it writes or removes the user's service file
// through which the session bus starts it, and ends.
bool IsRegistrationStart();
// A parameter that starts a script run: "SCRIPT=" or "SCRIPT_DLL=" at its
// start, in any letter case.
bool IsScriptParameter(const QString &Parameter);
// Parameters holding "WEBSERVICE" or "QUEUESERVICE" (any letter case).
bool IsWebServiceParameter(const QString &Parameter);
bool IsQueueServiceParameter(const QString &Parameter);
// The reports folder (with a trailing separator): the alternate one of
// "override.ini" when it exists, else the program folder + "Reports/". An
// alternate folder that does not exist is warned of ("The alternate reports
// directory you have specified does not exist, the default will be used"),
// as an output warning when nobody is at the screen.
QString GetReportsDirectory();

} // namespace core
