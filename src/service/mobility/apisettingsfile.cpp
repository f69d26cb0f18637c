#include "apisettingsfile.h"

#include "core/systemsettings.h"
#include "platform/crypto/cipher.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTextStream>

namespace service {

namespace {

const QString kSettings = QStringLiteral("Settings");

QString folderOf(const QString &Folder)
{
    QString folder = Folder.trimmed().isEmpty() ? settings::programFolder() : Folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString configurationSection(int Index)
{
    return QStringLiteral("Configuration_%1").arg(Index);
}

// As the initialisation-file functions read numbers: the default when the
// text is not one.
int readInteger(const settings::IniFile &Ini, const QString &Section, const QString &Key, int Default)
{
    bool ok = false;
    const int value = Ini.readString(Section, Key, QString()).trimmed().toInt(&ok);
    return ok ? value : Default;
}

QString integerText(const QVariant &Value)
{
    return QString::number(Value.isNull() ? 0 : Value.toInt());
}

QString booleanText(const QVariant &Value)
{
    return Value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
}

// One line of the file: a section header, a key and its value, or any
// other line kept as it stands.
struct IniLine {
    QString text;
    QString section; // the section the line stands in
    QString key;     // blank unless a "key=value" line
};

// Sets the values in the lines: a key found in its section is replaced in
// place, a missing one goes at the end of its section, a missing section
// at the end of the file.
void setValues(QList<IniLine> &Lines, const QString &Section, const QList<QPair<QString, QString>> &Values)
{
    for (const auto &[key, value] : Values) {
        const QString line = key + QLatin1Char('=') + value;
        int lastOfSection = -1;
        bool done = false;
        for (int i = 0; i < Lines.size() && !done; ++i) {
            IniLine &l = Lines[i];
            if (l.section.compare(Section, Qt::CaseInsensitive) != 0)
                continue;
            lastOfSection = i;
            if (l.key.compare(key, Qt::CaseInsensitive) == 0) {
                l.text = line;
                done = true;
            }
        }
        if (done)
            continue;
        if (lastOfSection < 0) {
            if (!Lines.isEmpty() && !Lines.last().text.trimmed().isEmpty())
                Lines.append({QString(), Lines.last().section, QString()});
            Lines.append({QLatin1Char('[') + Section + QLatin1Char(']'), Section, QString()});
            Lines.append({line, Section, key});
            continue;
        }
        // After the section's last entry, before blank lines that part it
        // from the next.
        while (lastOfSection > 0 && Lines[lastOfSection].key.isEmpty()
               && Lines[lastOfSection].text.trimmed().isEmpty())
            --lastOfSection;
        Lines.insert(lastOfSection + 1, {line, Section, key});
    }
}

QList<IniLine> readLines(const QString &Path)
{
    QList<IniLine> lines;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QString section;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString text = in.readLine();
        const QString t = text.trimmed();
        QString key;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            section = t.mid(1, t.size() - 2).trimmed();
        } else if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            const int eq = int(t.indexOf(QLatin1Char('=')));
            if (eq > 0)
                key = t.left(eq).trimmed();
        }
        lines.append({text, section, key});
    }
    return lines;
}

APIScriptRunner &scriptRunner()
{
    static APIScriptRunner runner;
    return runner;
}

} // namespace

QString APISettingsPath(const QString &Folder)
{
    return folderOf(Folder) + kAPISettingsFile;
}

const QList<APISettingsField> &APISettingsFields()
{
    using F = APISettingsField;
    static const QList<F> fields = {
        {"Port", F::Integer, 0, "Settings", "Port"},
        {"UseHttps", F::Boolean, 0, "Settings", "UseHttps"},
        {"HttpsPort", F::Integer, 0, "Settings", "HttpsPort"},
        {"SSLCert", F::Text, 255, "Settings", "SSLCert"},
        {"SSLKey", F::Text, 255, "Settings", "SSLKey"},
        {"StaticFileDirectory", F::Text, 255, "Settings", "StaticFileDirectory"},
        {"DBUser", F::Text, 50, "Settings", "DBUsername"},
        {"DBPass", F::Text, 50, "Settings", "DBPassword"},
        {"OverrideIP", F::Text, 50, "Settings", "OverrideIP"},
        {"OverrideIPRemote", F::Text, 50, "Settings", "OverrideIPRemote"},
    };
    return fields;
}

const QList<APISettingsField> &APIConfigurationFields()
{
    using F = APISettingsField;
    static const QList<F> fields = {
        {"Active", F::Boolean, 0, nullptr, "Active"},
        {"Halvern", F::Boolean, 0, nullptr, "Halvern"},
        {"Filename", F::Text, 255, nullptr, "Database"},
    };
    return fields;
}

QString APIConfigurationFieldName(int Index, const char *Name)
{
    return QStringLiteral("CFG%1").arg(Index) + QLatin1String(Name);
}

QString InstallationDatabasePassword()
{
    // Kept enciphered among the installation's settings, as the main data
    // module reads it to connect.
    const QString stored = settings::readString(settings::Hive::LocalMachine,
                                                settings::productKey() + QStringLiteral("\\DatabaseAdminPassword"));
    return stored.isEmpty() ? QString() : core::DecryptString(stored, 0);
}

QVariantMap LoadAPISettings(const QString &Folder)
{
    QVariantMap record;
    const settings::IniFile ini(APISettingsPath(Folder));
    if (ini.sectionExists(kSettings)) {
        record.insert(QStringLiteral("Port"), readInteger(ini, kSettings, QStringLiteral("Port"), 93));
        record.insert(QStringLiteral("DBUser"), ini.readString(kSettings, QStringLiteral("DBUsername"),
                                                               QStringLiteral("SYSDBA")));
        const QString missing = QStringLiteral("\x01");
        QString password = ini.readString(kSettings, QStringLiteral("DBPassword"), missing);
        if (password == missing) {
            password = InstallationDatabasePassword();
        } else if (crypto::isEnciphered(password)) {
            // Older files hold it in the clear; one that cannot be deciphered
            // stays as stored, so that saving writes it back unchanged.
            try {
                password = core::DecryptString(password, 0);
            } catch (const crypto::CipherError &e) {
                if (e.reason() != crypto::CipherError::Reason::BadValue)
                    throw;
            }
        }
        record.insert(QStringLiteral("DBPass"), password);
        record.insert(QStringLiteral("UseHttps"), readInteger(ini, kSettings, QStringLiteral("UseHttps"), 0) != 0);
        record.insert(QStringLiteral("HttpsPort"), readInteger(ini, kSettings, QStringLiteral("HttpsPort"), 443));
        record.insert(QStringLiteral("SSLCert"), ini.readString(kSettings, QStringLiteral("SSLCert")));
        record.insert(QStringLiteral("SSLKey"), ini.readString(kSettings, QStringLiteral("SSLKey")));
        record.insert(QStringLiteral("StaticFileDirectory"),
                      ini.readString(kSettings, QStringLiteral("StaticFileDirectory"), folderOf(QString())));
        record.insert(QStringLiteral("OverrideIP"), ini.readString(kSettings, QStringLiteral("OverrideIP")));
        record.insert(QStringLiteral("OverrideIPRemote"), ini.readString(kSettings, QStringLiteral("OverrideIPRemote")));
    }
    for (int n = 0; n < kAPIConfigurations; ++n) {
        const QString section = configurationSection(n);
        if (!ini.sectionExists(section))
            break;
        record.insert(APIConfigurationFieldName(n, "Active"), readInteger(ini, section, QStringLiteral("Active"), 0) != 0);
        record.insert(APIConfigurationFieldName(n, "Halvern"),
                      readInteger(ini, section, QStringLiteral("Halvern"), 0) != 0);
        record.insert(APIConfigurationFieldName(n, "Filename"), ini.readString(section, QStringLiteral("Database")));
    }
    return record;
}

bool SaveAPISettings(const QVariantMap &Record, const QString &Folder, QString *Failure)
{
    const QString path = APISettingsPath(Folder);
    QList<IniLine> lines = readLines(path);
    QList<QPair<QString, QString>> values;
    for (const APISettingsField &f : APISettingsFields()) {
        const QVariant v = Record.value(QLatin1String(f.name));
        QString text;
        switch (f.kind) {
        case APISettingsField::Integer: text = integerText(v); break;
        case APISettingsField::Boolean: text = booleanText(v); break;
        case APISettingsField::Text: text = v.toString(); break;
        }
        if (QLatin1String(f.name) == QLatin1String("DBPass") && !text.isEmpty() && !crypto::isEnciphered(text))
            text = core::EncryptString(text, 0);
        values.append({QLatin1String(f.key), text});
    }
    setValues(lines, kSettings, values);
    for (int n = 0; n < kAPIConfigurations; ++n) {
        const QString file = Record.value(APIConfigurationFieldName(n, "Filename")).toString();
        if (file.trimmed().isEmpty())
            continue;
        setValues(lines, configurationSection(n),
                  {{QStringLiteral("Active"), booleanText(Record.value(APIConfigurationFieldName(n, "Active")))},
                   {QStringLiteral("Halvern"), booleanText(Record.value(APIConfigurationFieldName(n, "Halvern")))},
                   {QStringLiteral("Database"), file}});
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (Failure)
            *Failure = QStringLiteral("%1 cannot be written: %2").arg(path, out.errorString());
        return false;
    }
    // It holds the database password: the owner's alone.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream stream(&out);
    for (const IniLine &l : std::as_const(lines))
        stream << l.text << '\n';
    stream.flush();
    if (!out.commit()) {
        if (Failure)
            *Failure = QStringLiteral("%1 cannot be written: %2").arg(path, out.errorString());
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool RunAPIServiceScript(const QString &ScriptName, const QString &Folder, QString *Failure)
{
    const QString script = folderOf(Folder) + ScriptName;
    if (!QFileInfo(script).isFile()) {
        if (Failure)
            *Failure = QStringLiteral("File not found, make sure the file path is correct.") + QLatin1Char('\n') + script;
        return false;
    }
    // Our own script from the program's folder, its path one argument of
    // the shell: nothing typed reaches a command line.
    const QStringList arguments = {script};
    const bool started = scriptRunner() ? scriptRunner()(QStringLiteral("/bin/sh"), arguments)
                                        : QProcess::startDetached(QStringLiteral("/bin/sh"), arguments);
    if (!started && Failure)
        *Failure = QStringLiteral("%1 could not be started").arg(script);
    return started;
}

void setAPIScriptRunner(APIScriptRunner Runner)
{
    scriptRunner() = std::move(Runner);
}

} // namespace service
