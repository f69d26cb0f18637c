#include "companychoice.h"

#include "core/messagedialog.h"
#include "core/frmdbpath.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/settings/settings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace core {

namespace {

QString defaultDatabaseValuePath()
{
    return settings::productKey() + QStringLiteral("\\DefaultDatabase");
}

const QString &registryError()
{
    static const QString text = QStringLiteral("Error attempting to store default database information to registry");
    return text;
}

// Why the override file did not choose the database, when it was there
// and could not be read (said once, when it was read).
QString g_overrideProblem;

QString runModeWords()
{
    const RunState &r = run();
    if (r.QueueServiceMode)
        return QStringLiteral("queue service");
    if (r.WebServiceMode)
        return QStringLiteral("web service");
    if (r.ScriptMode)
        return QStringLiteral("script");
    if (IsAutomationServerStart())
        return QStringLiteral("automation");
    return QStringLiteral("data screens");
}

// Nobody sits in front of an unattended run to pick a company or to read a
// box: the log says what was missing and the run ends with its failure
// status.
void endUnattended(const QString &why)
{
    qWarning().noquote() << QStringLiteral("Tarvane: the %1 run cannot choose a company database: %2. The run ends.")
                                .arg(runModeWords(), why);
    RequestTerminate();
}

void showRegistryError(const QString &failure)
{
    if (UnattendedRun()) {
        endUnattended(registryError() + QStringLiteral(" (") + failure + QLatin1Char(')'));
        return;
    }
    core::ShowMessageDialog(registryError() + QStringLiteral("\n\n") + failure, core::MsgKind::Error, ui::BtnOK);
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

QString programFolder()
{
    const QString folder = run().AppPath;
    return folder.isEmpty() ? ExecutableDirectory() : folder;
}

// A server string split into server, port and the path on the server.
struct ServerParts {
    QString server;
    QString port;
    QString path;
};

ServerParts splitServerString(const QString &connectionString)
{
    ServerParts parts;
    const int colon = connectionString.indexOf(QLatin1Char(':'));
    QString host = connectionString.left(colon);
    parts.path = connectionString.mid(colon + 1);
    const int slash = host.indexOf(QLatin1Char('/'), 1);
    if (slash > 0) {
        parts.port = host.mid(slash + 1);
        host = host.left(slash);
    }
    parts.server = host;
    return parts;
}

bool singleWorkStationNow()
{
    if (TdmModule *dm = dmModule())
        return dm->SingleWorkStation();
    return !IsClientServerInstallation();
}

} // namespace

void LoadOverrideIni()
{
    RunState &r = run();
    g_overrideProblem.clear();
    const QString path = overrideIniPath();
    if (path.isEmpty())
        return;
    const settings::IniFile ini(path);
    // A file made by hand that cannot be read: said once, with why, and the
    // run goes on without it rather than with a guess at its settings.
    if (!ini.problem().isEmpty()) {
        g_overrideProblem = QStringLiteral("the settings file %1 could not be used (%2)")
                                .arg(QDir::toNativeSeparators(path), ini.problem());
        ReportDamagedSettingsFile(path, ini.problem(), false);
        return;
    }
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

QString GetStartupCompanyID()
{
    const QStringList &parameters = run().CommandLineParams;
    for (int i = 0; i < 10 && i < parameters.size(); ++i) {
        const QString p = parameters.at(i);
        if (p.isEmpty())
            break;
        const QString upper = p.toUpper();
        QChar separator;
        if (upper.contains(QLatin1String("STARTUPID:")))
            separator = QLatin1Char(':');
        else if (upper.contains(QLatin1String("STARTUPID=")))
            separator = QLatin1Char('=');
        else
            continue;
        // The prefix opens the parameter: what follows its separator is the
        // identifier.
        const int at = upper.indexOf(separator);
        return upper.mid(at + 1, upper.size() - 10);
    }
    return QString();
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
    const RunState &r = run();
    if (!r.OverrideDatabaseFile.trimmed().isEmpty())
        return r.OverrideDatabaseFile;

    if (!SkipStartupID) {
        const QString companyID = GetStartupCompanyID();
        if (!companyID.trimmed().isEmpty())
            if (TdmModule *dm = dmModule()) {
                const QString path = dm->StartUpCompany(companyID);
                if (!path.trimmed().isEmpty())
                    return path;
            }
    }

    // On a fresh install nothing has made the settings store yet: it is made
    // here, as an installer would, and only a store that cannot be made
    // stops the start, saying where and why.
    if (!settings::keyExists(settings::Hive::LocalMachine, settings::productKey())) {
        QString failure;
        if (!settings::prepareStore(settings::Hive::LocalMachine, &failure)) {
            showRegistryError(failure);
            RequestTerminate();
            return QString();
        }
    }
    const QString stored = ReadDefaultDatabaseSetting();
    if (!stored.trimmed().isEmpty())
        return stored;

    if (UnattendedRun()) {
        QStringList why;
        if (!g_overrideProblem.isEmpty())
            why << g_overrideProblem;
        const QString startupID = SkipStartupID ? QString() : GetStartupCompanyID();
        if (!startupID.trimmed().isEmpty())
            why << QStringLiteral("the company \"%1\" of STARTUPID is not in the company list").arg(startupID);
        why << QStringLiteral("no default company database is set (DefaultDatabase in %1)")
                   .arg(QDir::toNativeSeparators(settings::hiveFile(settings::Hive::LocalMachine)));
        endUnattended(why.join(QStringLiteral("; ")));
        return QString();
    }

    QString chosen;
    if (!ShowDBPath(chosen)) {
        RequestTerminate();
        return QString();
    }
    // Telling the user to restart when nothing was stored would bring the
    // same dialog back at the next start.
    QString failure;
    if (!settings::writeValue(settings::Hive::LocalMachine, defaultDatabaseValuePath(), chosen, &failure)) {
        showRegistryError(failure);
        RequestTerminate();
        return QString();
    }
    if (!frmMain()) {
        core::ShowMessageDialog(QStringLiteral("Please restart Tarvane"), core::MsgKind::Information, ui::BtnOK);
        RequestTerminate();
    }
    return chosen;
}

QString TdmModule::StartUpCompany(const QString &companyID)
{
    if (!LoadCompanyList(*tblCompany))
        return QString();
    CompanyListEntry entry;
    if (!FindCompanyListEntry(*tblCompany, companyID, entry))
        return QString();
    RunState &r = run();
    const QString path = CompanyConnectionString(entry, SingleWorkStation());
    r.CompanyColour = entry.CompanyColour;
    r.CompanyID = entry.CompanyName;
    return path;
}

QString GetCompanyDatabasePath(const QString &companyID)
{
    if (companyID.toUpper() == QLatin1String("DEFAULT"))
        return ReadDefaultDatabaseSetting();
    QString path;
    if (!LookupCompanyByID(path, singleWorkStationNow(), companyID))
        return QString();
    return path;
}

bool LookupCompanyByID(QString &DatabasePath, bool SingleWorkStation, const QString &CompanyID)
{
    RunState &r = run();
    if (CompanyID.compare(QLatin1String(kDefaultCompanyID), Qt::CaseInsensitive) == 0) {
        DatabasePath = QStringLiteral("[DEFAULT]");
        r.CompanyID = QString::fromLatin1(kDefaultCompanyID);
        r.CompanyColour = -1;
        return true;
    }
    db::MemTable companies;
    if (!LoadCompanyList(companies))
        return false;
    CompanyListEntry entry;
    if (!FindCompanyListEntry(companies, CompanyID, entry))
        return false;
    DatabasePath = CompanyConnectionString(entry, SingleWorkStation);
    r.CompanyID = entry.CompanyName;
    r.CompanyColour = entry.CompanyColour;
    return true;
}

bool ShowDBPath(QString &connectionString)
{
    // A dialog opened after the stop was requested closes as cancelled.
    if (TerminationRequested())
        return false;
    TfrmDBPath form;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        form.adjustSize();
        const QRect area = screen->availableGeometry();
        form.move(area.center() - QPoint(form.width() / 2, form.height() / 2));
    }
    if (form.exec() != QDialog::Accepted)
        return false;
    connectionString = form.ConnectionString();
    return true;
}

bool IsRemoteDatabasePath(const QString &connectionString)
{
    // Local paths here are plain file paths and have no drive letter: any
    // host part ("host:" or "host/port:"), a one-letter host name included,
    // makes the string a server one, as the client library reads it.
    const QString s = connectionString.trimmed();
    if (s.indexOf(QLatin1Char(':')) == 1 && s.at(0).isLetter())
        return true;
    return db::Database::isRemotePath(s);
}

bool IsClientServerInstallation()
{
    const RunState &r = run();
    // Before the workstation's defaults exist, the stored default database
    // tells what kind of installation this is. It is only looked at: the
    // database chosen for this run (an override, a start-up company) stays
    // the one connected.
    QString path = r.DatabasePath;
    if (!QFileInfo::exists(programFolder() + QStringLiteral("compdef.dat"))) {
        const QString stored = ReadDefaultDatabaseSetting();
        if (!stored.trimmed().isEmpty())
            path = stored;
    }
    return IsRemoteDatabasePath(path);
}

bool IsConnectedToServer()
{
    const TdmModule *dm = dmModule();
    return dm && IsRemoteDatabasePath(dm->IBDatabase->databaseName());
}

QString StripDatabaseHost(const QString &connectionString)
{
    if (!IsRemoteDatabasePath(connectionString))
        return connectionString;
    return connectionString.mid(connectionString.indexOf(QLatin1Char(':')) + 1);
}

QString LocalizeDatabasePath(const QString &connectionString)
{
    if (!IsRemoteDatabasePath(connectionString))
        return connectionString;
    const ServerParts parts = splitServerString(connectionString);
    QString host = ResolveLocalServerName(parts.server);
    if (!parts.port.trimmed().isEmpty())
        host += QLatin1Char('/') + parts.port;
    return host + QLatin1Char(':') + parts.path;
}

QString ResolveLocalServerName(const QString &serverName)
{
    // Only some Windows versions failed to reach a server under this
    // computer's own name and needed the loopback address instead; the
    // client here resolves its own name, so the name stays as it is.
    return serverName;
}

QString BuildServerPrefix(const QString &server, const QString &port)
{
    QString prefix = server;
    if (!port.trimmed().isEmpty())
        prefix += QLatin1Char('/') + port;
    if (!prefix.trimmed().isEmpty())
        prefix += QLatin1Char(':');
    return prefix;
}

QStringList GetCompanyNameList()
{
    QStringList names{QString::fromLatin1(kDefaultCompanyID)};
    db::MemTable table;
    if (!LoadCompanyList(table))
        return names;
    for (table.first(); !table.eof(); table.next())
        names << table.fieldByName(QStringLiteral("CompanyName")).asString();
    return names;
}

bool HasCompanyList()
{
    if (!QFileInfo::exists(CompanyListFile()))
        return false;
    db::MemTable companies;
    return LoadCompanyList(companies) && !companies.isEmpty();
}

// --- the company list file

QString CompanyListFile()
{
    return programFolder() + QStringLiteral("multico.dat");
}

bool LoadCompanyList(db::MemTable &table)
{
    table.close();
    const QString file = CompanyListFile();
    if (!QFileInfo::exists(file))
        return false;
    table.loadFromFile(file);
    if (!table.isActive())
        table.open();
    table.first();
    return true;
}

bool FindCompanyListEntry(db::MemTable &table, const QString &companyID, CompanyListEntry &entry)
{
    if (!table.isActive())
        return false;
    for (table.first(); !table.eof(); table.next()) {
        const QString name = table.fieldByName(QStringLiteral("CompanyName")).asString();
        if (name.compare(companyID, Qt::CaseInsensitive) != 0)
            continue;
        entry.CompanyName = name;
        entry.ComputerName = table.fieldByName(QStringLiteral("ComputerName")).asString();
        entry.DatabasePath = table.fieldByName(QStringLiteral("DatabasePath")).asString();
        const db::Field &colour = table.fieldByName(QStringLiteral("CompanyColour"));
        entry.CompanyColour = colour.isNull() ? -1 : colour.asInt();
        return true;
    }
    return false;
}

QString CompanyConnectionString(const CompanyListEntry &entry, bool singleWorkStation)
{
    if (!singleWorkStation && !entry.ComputerName.trimmed().isEmpty())
        return entry.ComputerName + QLatin1Char(':') + entry.DatabasePath;
    return entry.DatabasePath;
}

} // namespace core
