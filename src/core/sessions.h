#pragma once
// The USERLOG row of this run and the maintenance lock.

#include <QString>

namespace core {

int GetCurrentConnectionID();
// Writes this run's USERLOG row (in a transaction of its own).
void LogUserSession(const QString &UserName, bool NoAlerts);
// Removes it again; errors are ignored (the database may be gone).
void RemoveUserSession(const QString &UserName);
// The USERLOG row "GLOBALNAMECHANGE" with CONNECTIONID -999 is present.
bool IsGlobalNameChangeRunning();
// "Web Services", "Queue Services", "Script" or "Tarvane User".
QString CurrentSessionType();
// The programs attached to the company database (this one included), from
// the server's monitoring tables; all data-screen attachments count as one,
// and with ExcludeServiceSessions the queue, web-service and script runs
// do not count.
int CountDatabaseUsers(bool ExcludeServiceSessions);
// True when this is the only program attached; otherwise, with
// ShowMessage, tells the user to log the others out.
bool CheckExclusiveDatabaseUse(bool ShowMessage);

} // namespace core
