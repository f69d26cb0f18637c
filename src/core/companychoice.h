#pragma once
// Which company database a run connects to, and how its connection string
// is written. Connection strings are a local file path (embedded) or
// host[/port]:path (a server). The companies of the installation are the
// rows of "multico.dat" in the program folder; the default company's
// database is the machine setting "DefaultDatabase".

#include <QString>
#include <QStringList>

namespace db {
class MemTable;
}

namespace core {

// The identifier of the default company.
inline constexpr const char *kDefaultCompanyID = "Default";

// Reads "override.ini" from the executable's folder when it is there (keys
// DIRECTORIES/Application and Reports, DATABASE/ClientDll and DatabaseFile).
void LoadOverrideIni();

// The company named by a "STARTUPID:" or "STARTUPID=" parameter (the first
// of parameters 1 to 10), upper-cased; empty when there is none.
QString GetStartupCompanyID();

// The company database of this run: the override file's DatabaseFile, else
// (unless SkipStartupID) the start-up company, else the stored
// "DefaultDatabase" value, else the "Set Default Database Path" dialog.
// Empty, with an orderly stop requested, when there is none.
QString GetDefaultDatabasePath(bool SkipStartupID);

// The connection string of a company by its identifier: "Default" (any
// letter case) is the stored default database, any other is looked up in
// the company list. Empty when not found. The automation interface uses it.
// The company of the company list by its name (any letter case), or the
// default company: its connection string (or "[DEFAULT]") and true when
// there is one; the company becomes the run's CompanyID and CompanyColour.
bool LookupCompanyByID(QString &DatabasePath, bool SingleWorkStation, const QString &CompanyID);
QString GetCompanyDatabasePath(const QString &companyID);

// The value "DefaultDatabase" under the product's key of the local machine.
QString ReadDefaultDatabaseSetting();
// Stores it, creating the key when needed; false when the store cannot be
// written.
bool SaveDefaultDatabasePath(const QString &connectionString);

// The "Set Default Database Path" dialog: true for OK, with the connection
// string chosen.
bool ShowDBPath(QString &connectionString);

// Whether the company database is reached through a server: the run's
// database (or, on a workstation without "compdef.dat", the stored default
// database), the connected one, or the given string.
bool IsClientServerInstallation();
bool IsConnectedToServer();
bool IsRemoteDatabasePath(const QString &connectionString);
// The file path on its server of a server connection string; a local path
// unchanged.
QString StripDatabaseHost(const QString &connectionString);

// Rewrites a server connection string for this computer just before
// connecting.
QString LocalizeDatabasePath(const QString &connectionString);
QString ResolveLocalServerName(const QString &serverName);
// server, "/" port when there is one, and ":" unless that is blank.
QString BuildServerPrefix(const QString &server, const QString &port);

// "Default" and the CompanyName of every company of "multico.dat".
QStringList GetCompanyNameList();
// Whether "multico.dat" exists and holds companies.
bool HasCompanyList();

// --- the company list file

// One row of "multico.dat".
struct CompanyListEntry {
    QString CompanyName;
    QString ComputerName;
    QString DatabasePath;
    int CompanyColour = -1; // -1 when empty
};

// "multico.dat" in the program folder.
QString CompanyListFile();
// Loads "multico.dat" into the table; false (the table closed) when the
// file is missing. A damaged file raises the data layer's usage error.
bool LoadCompanyList(db::MemTable &table);
// The row whose CompanyName equals the identifier, ignoring letter case.
bool FindCompanyListEntry(db::MemTable &table, const QString &companyID, CompanyListEntry &entry);
// ComputerName ":" DatabasePath, or DatabasePath alone on a single-user
// workstation or when the entry has no computer name.
QString CompanyConnectionString(const CompanyListEntry &entry, bool singleWorkStation);

} // namespace core
