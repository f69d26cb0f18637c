#pragma once
// The USERLOG row of this run and the maintenance lock.

#include <QHash>
#include <QList>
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
// The connection of this run's main data module, noted after every
// connection: the attachments its other threads make (db::Session) name it,
// so that they count as this run and not as users of their own.
void NoteMainConnection(qint64 ConnectionID);
// One row of the server's attachments as the count reads it.
struct MonitoredAttachment {
    qint64 id = 0;
    QString user;
    QString process;      // the program's path, blank when the server has none
    bool remote = false;  // through the network (not embedded)
    bool system = false;  // the server's own
    qint64 sessionOf = 0; // the main connection of the run it belongs to
};
// The count over the attachments and the session types of their USERLOG
// rows (by connection): the server's own, the reporting login and the
// automation programs are nobody; an attachment of a run whose main
// connection is attached is that run; every data-screens copy together is
// one; with ExcludeServiceSessions the queue, web-service and script runs
// are nobody.
int CountAttachedUsers(const QList<MonitoredAttachment> &Attachments, const QHash<qint64, QString> &SessionTypes,
                       bool ExcludeServiceSessions);
// The programs attached to the company database (this one included), from
// the server's monitoring tables, counted as CountAttachedUsers does.
int CountDatabaseUsers(bool ExcludeServiceSessions);
// True when this is the only program attached; otherwise, with
// ShowMessage, tells the user to log the others out.
bool CheckExclusiveDatabaseUse(bool ShowMessage);

} // namespace core
