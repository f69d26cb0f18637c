#pragma once
// The user's alerts: whether one concerns the signed-in user, the pop-up of
// a new one, the three severity badges of the main window and their
// recount, and the alert viewer's entry point.

#include <QString>
#include <QStringList>

namespace core {

class TfrmMain;

// The flags of the run that the alerts keep between events.
struct AlertState {
    // Set while a database event is handled, cleared by the start-up tasks;
    // it is the notify flag of the recount that follows a pop-up.
    bool InsideEvent = false;
    // Set by a recount that found alerts while notified and the user shows
    // alerts at start-up; while set, pop-ups skip their recount.
    bool AlertsPending = false;
    // The severity index of the last pop-up (its button opens the viewer
    // there).
    int LastPopupSeverity = 0;
    // Set by the event "ALERTSAVAILABLE"; read by the job calendar.
    bool AlertsAvailable = false;
    // The badges' state while there is no main window.
    bool LowPresent = false;
    bool MediumPresent = false;
    bool HighPresent = false;
    // Recounts run so far (the benchmark reads it).
    int RecountsRun = 0;
};
AlertState &alertState();
void resetAlertState();

// "Low" 0, "Medium" 1, "High" 2, in any letter case; anything else 0.
int GetAlertSeverityIndex(const QString &Severity);
// The assignment text holds the signed-in user's entry (the length of the
// name, ":", the name), read entry by entry: "5:RHONA" is not found in
// "15:RHONABCDEFGHIJK", "4:ANNA" is in "6:TILL014:ANNA". The names may also
// stand joined by ";" ("ADMIN;RHONA"), as the alert definitions keep them.
bool IsCurrentUserInAssignList(const QString &AssignList);
// The same rule for any user name.
bool IsUserInAssignList(const QString &AssignList, const QString &UserName);
// ALERTSEVERITY and ALERTMESSAGE of an ALERTSLOG row of that name; false,
// and the outputs left as they were, when there is none.
bool GetAlertLogEntry(const QString &AlertName, QString &Severity, QString &Message);
// The names of the ALERTSMASTER alerts assigned to the signed-in user;
// with Severities, only those of one of these severities.
QStringList AssignedAlertNames(const QStringList &Severities = {});

// The pop-up of that severity (0 low, 1 medium, 2 high; others show
// nothing), then, unless alerts are pending, a recount of the badges with
// the inside-an-event flag. Recounts asked for within 100 ms of each other
// run once.
void ShowAlertBadge(int SeverityIndex, const QString &AlertText);
inline void ShowAlertPopup(int SeverityIndex, const QString &AlertText)
{
    ShowAlertBadge(SeverityIndex, AlertText);
}
// Recounts the user's alerts by severity and shows the badges with their
// hints (or keeps the three flags while there is no main window).
void RefreshAlertIndicators(bool Notify);
// Runs a recount that was deferred, at once (tests and the benchmark).
void FlushAlertRecount();
// Starts the main window's AlertTimer when the main window exists.
void StartAlertTimer();
inline void EnableAlertTimer()
{
    StartAlertTimer();
}
// When the main window exists: its DesktopViews timer runs first after
// Interval milliseconds, then every 1,500 ms.
void StartDesktopViewsTimer(int Interval);

// The main window's pop-up of one severity: the badge is shown, and unless
// pop-ups are held back at start-up, the pop-up window with the text.
void ShowSeverityAlert(TfrmMain *main, int SeverityIndex, const QString &AlertText);
// The badges start hidden and open the viewer at their severity when
// clicked; the alert timer opens it once when alerts were pending.
void InstallAlertBadges(TfrmMain *main);

// Opens the alert viewer at a severity (0 low, 1 medium, 2 high, 3 all);
// nothing in the web-service and queue-service sessions.
void ShowAlertViewer(int Severity);

} // namespace core
