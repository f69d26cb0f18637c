#include "companychoice.h"

#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace core {

namespace {

QString defaultDatabaseValuePath()
{
    return settings::productKey() + QStringLiteral("\\DefaultDatabase");
}

// "override.ini" in any letter case, as the file system of the platform the
// program came from would find it.
QString overrideIniPath()
{
    const QDir folder(ExecutableDirectory());
    const QStringList found = folder.entryList(QDir::Files);
    for (const QString &name : found)
        if (name.compare(QLatin1String("override.ini"), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return QString();
}

} // namespace

void LoadOverrideIni()
{
    RunState &r = run();
    const QString path = overrideIniPath();
    if (path.isEmpty())
        return;
    const settings::IniFile ini(path);
    if (!ini.exists())
        return;
    if (ini.sectionExists(QStringLiteral("DIRECTORIES"))) {
        r.OverrideApplicationDir = ini.readString(QStringLiteral("DIRECTORIES"), QStringLiteral("Application"));
        r.OverrideReportsDir = ini.readString(QStringLiteral("DIRECTORIES"), QStringLiteral("Reports"));
    }
    if (ini.sectionExists(QStringLiteral("DATABASE"))) {
        r.OverrideClientDll = ini.readString(QStringLiteral("DATABASE"), QStringLiteral("ClientDll"));
        r.OverrideDatabaseFile = ini.readString(QStringLiteral("DATABASE"), QStringLiteral("DatabaseFile"));
    }
    r.OverrideIniLoaded = true;
}

QString ReadDefaultDatabaseSetting()
{
    return settings::readString(settings::Hive::LocalMachine, defaultDatabaseValuePath());
}

bool SaveDefaultDatabasePath(const QString &connectionString)
{
    return settings::writeValue(settings::Hive::LocalMachine, defaultDatabaseValuePath(), connectionString);
}

QString GetDefaultDatabasePath(bool SkipStartupID)
{
    Q_UNUSED(SkipStartupID);
    const RunState &r = run();
    if (!r.OverrideDatabaseFile.trimmed().isEmpty())
        return r.OverrideDatabaseFile;
    // The start-up company of the command line (STARTUPID= and the company
    // list "multico.dat") is looked up here too by the company-choice code.
    const QString stored = ReadDefaultDatabaseSetting();
    if (!stored.trimmed().isEmpty())
        return stored;
    // With nothing stored the "Set Default Database Path" dialog asks for
    // the database here. Until it exists the run stops quietly, as it does
    // when that dialog is cancelled.
    RequestTerminate();
    return QString();
}

bool IsRemoteDatabasePath(const QString &connectionString)
{
    // Paths here have no drive letter: any host part ("host:" or
    // "host/port:") makes the string a server one.
    return db::Database::isRemotePath(connectionString);
}

bool IsClientServerInstallation()
{
    const RunState &r = run();
    // Before the workstation's defaults exist, the stored default database
    // tells what kind of installation this is. It is only looked at: the
    // database chosen for this run (an override, a start-up company) stays.
    QString path = r.DatabasePath;
    if (!QFileInfo::exists(r.AppPath + QStringLiteral("compdef.dat"))) {
        const QString stored = ReadDefaultDatabaseSetting();
        if (!stored.trimmed().isEmpty())
            path = stored;
    }
    return IsRemoteDatabasePath(path);
}

QString LocalizeDatabasePath(const QString &connectionString)
{
    // A server string naming this computer would be rewritten to the loopback
    // address on the Windows versions that needed it; everywhere else the
    // string stays as it is.
    return connectionString;
}

} // namespace core
