#pragma once
// Which company database a run connects to, and how its connection string
// is written. Connection strings are a local file path (embedded) or
// host[/port]:path (a server).

#include <QString>

namespace core {

// Reads "override.ini" from the executable's folder when it is there (keys
// DIRECTORIES/Application and Reports, DATABASE/ClientDll and DatabaseFile).
void LoadOverrideIni();

// The company database of the start-up: the override file's DatabaseFile,
// else the start-up company, else the stored "DefaultDatabase" value, else
// the choice dialog. Empty when there is none.
QString GetDefaultDatabasePath(bool SkipStartupID);

// The value "DefaultDatabase" under the product's key of the local machine.
QString ReadDefaultDatabaseSetting();
bool SaveDefaultDatabasePath(const QString &connectionString);

// Whether the company database is reached through a server.
bool IsClientServerInstallation();
bool IsRemoteDatabasePath(const QString &connectionString);

// Rewrites a server connection string for this computer just before
// connecting.
QString LocalizeDatabasePath(const QString &connectionString);

} // namespace core
