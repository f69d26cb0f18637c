#pragma once
// The USERLOG row of this run and the maintenance lock.

#include <QString>

namespace core {

int GetCurrentConnectionID();
// Writes this run's USERLOG row (in a transaction of its own).
void LogUserSession(const QString &UserName, bool NoAlerts);
// Removes it again; errors are ignored (the database may be gone).
void RemoveUserSession(const QString &UserName);
// After a lost connection came back: the row of the lost connection (the
// server forgot that connection, not the row) gives way to a row for the
// new one, so the run keeps exactly one.
void RenewUserSession(const QString &UserName, bool NoAlerts);
// Asks every listening copy to record its connection (GETUSERS), or to end
// when its connection is marked for removal (REMOVEUSER).
void SendGetUsersEvent();
void SendRemoveUserEvent();
// This copy's answer to GETUSERS: a USERCONNECTIONS row with the user and
// the workstation (the database fills the connection number).
void AddUserConnection();
// This copy's answer to REMOVEUSER: when its own connection's row is
// marked REMOVEUSER = 1 the run ends in order, as a closed window ends it
// (no questions, exit code 0). True when the end was asked for.
bool CheckUserRemovalRequested();
// A USERCONNECTIONS row holds that process path.
bool IsProcessPathConnected(const QString &ProcessPath);
// Records the process path of a connection's USERCONNECTIONS row.
void UpdateUserConnection(qint64 ConnectionID, const QString &ProcessPath);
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
