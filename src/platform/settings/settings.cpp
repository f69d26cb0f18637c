/*
 * Keeps registry-like settings in two INI files, one for the machine and one for the user, and
 * parses plain INI files separately in IniFile. A key path is split, resolve() matches its parts
 * to the spellings in the file, and fullKey() joins them into the key QSettings is asked for. The
 * functions that touch a store open a QSettings of their own, so they share only the file on disk
 * and the paths set through the setters. The checking and salvaging functions read raw bytes,
 * because they deal with files that QSettings may fail to parse.
 */
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextStream>

namespace settings {

namespace {

// An empty path means not set; programFolder() and hiveFile() then work out the default on each
// call.
QString g_programFolder;
QString g_machineFile;
QString g_userFile;

// Takes either slash and drops empty parts, so the leading separator of a path adds no segment and
// a lone separator gives an empty list.
QStringList splitPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Finds the stored spelling of a name among the given ones, ignoring case.
QString storedName(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return wanted;
}

struct Resolved {
    QStringList groups; // stored spelling of each key segment
    QString value;      // stored spelling of the value name (may be empty)
    bool keyFound = true;
};

// Walks the key segments as the file spells them. QSettings' INI files are
// case-sensitive on this platform, the registry is not: a key written as
// "\SOFTWARE\Tarvane" must be the one read as "\Software\Tarvane".
Resolved resolve(QSettings &s, const QStringList &segments, bool lastIsValue)
{
    Resolved r;
    // With lastIsValue and no segments this is -1, and neither loop runs.
    const int keyCount = lastIsValue ? segments.size() - 1 : segments.size();
    for (int i = 0; i < keyCount; ++i) {
        // childGroups() lists only the group that is open, so each level has to be entered before
        // the next can be matched. After a missing segment the walk goes on with the caller's
        // spelling, which lets writeValue create a new key from the same result.
        const QStringList groups = s.childGroups();
        bool found = false;
        QString name = segments.at(i);
        for (const QString &g : groups)
            if (g.compare(name, Qt::CaseInsensitive) == 0) {
                name = g;
                found = true;
                break;
            }
        if (!found)
            r.keyFound = false;
        r.groups << name;
        s.beginGroup(name);
    }
    if (lastIsValue && !segments.isEmpty())
        r.value = storedName(s.childKeys(), segments.last());
    // Closes as many groups as were opened. fullKey() builds its path from the root, and QSettings
    // would put a group left open in front of it.
    for (int i = 0; i < keyCount; ++i)
        s.endGroup();
    return r;
}

// QSettings separates groups by a slash, so the groups A and B with the value C give A/B/C.
QString fullKey(const Resolved &r)
{
    QStringList parts = r.groups;
    if (!r.value.isEmpty())
        parts << r.value;
    return parts.join(QLatin1Char('/'));
}

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Varnholt-Tech Limited");
}

// Why mkpath failed: the nearest existing ancestor is not a writable folder.
QString folderFailureReason(const QString &folder)
{
    QFileInfo probe(folder);
    // Climbs until something exists. The root is its own parent, which ends the loop.
    while (!probe.exists() && probe.absolutePath() != probe.absoluteFilePath())
        probe = QFileInfo(probe.absolutePath());
    if (!probe.isDir())
        return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(probe.absoluteFilePath()));
    if (!probe.isWritable())
        return QStringLiteral("permission denied on %1").arg(QDir::toNativeSeparators(probe.absoluteFilePath()));
    return QStringLiteral("unknown error");
}

std::unique_ptr<QSettings> open(Hive hive)
{
    auto s = std::make_unique<QSettings>(hiveFile(hive), QSettings::IniFormat);
    return s;
}

} // namespace

void setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QCoreApplication::applicationDirPath();
}

// An empty path brings back the default location.
void setHiveFile(Hive hive, const QString &iniPath)
{
    (hive == Hive::LocalMachine ? g_machineFile : g_userFile) = iniPath;
}

QString hiveFile(Hive hive)
{
    if (hive == Hive::LocalMachine) {
        if (!g_machineFile.isEmpty())
            return g_machineFile;
        return configFolder() + QStringLiteral("/tarvane-machine.ini");
    }
    if (!g_userFile.isEmpty())
        return g_userFile;
    return configFolder() + QStringLiteral("/tarvane-user.ini");
}

bool prepareStore(Hive hive, QString *failure)
{
    const QString file = hiveFile(hive);
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) {
        if (failure)
            *failure = QStringLiteral("The folder %1 could not be created: %2")
                           .arg(QDir::toNativeSeparators(folder), folderFailureReason(folder));
        return false;
    }
    QFile f(file);
    // ReadWrite creates a missing file and keeps the content of an existing one, where WriteOnly
    // would empty it. Opening the file here also yields the system's own error text for the
    // message.
    if (!f.open(QIODevice::ReadWrite)) {
        if (failure)
            *failure = QStringLiteral("The file %1 could not be written: %2")
                           .arg(QDir::toNativeSeparators(file), f.errorString());
        return false;
    }
    return true;
}

QString productKey()
{
    return QStringLiteral("\\Software\\Varnholt-Tech Limited\\Tarvane");
}

bool keyExists(Hive hive, const QString &keyPath)
{
    if (!QFileInfo::exists(hiveFile(hive)))
        return false;
    auto s = open(hive);
    const QStringList segments = splitPath(keyPath);
    // An empty path names the root, which exists as soon as the file does.
    if (segments.isEmpty())
        return true;
    return resolve(*s, segments, false).keyFound;
}

bool valueExists(Hive hive, const QString &valuePath)
{
    if (!QFileInfo::exists(hiveFile(hive)))
        return false;
    auto s = open(hive);
    const QStringList segments = splitPath(valuePath);
    if (segments.isEmpty())
        return false;
    const Resolved r = resolve(*s, segments, true);
    // keyFound speaks only for the groups. For a missing value resolve() hands back the wanted
    // name, so contains() has to confirm it.
    return r.keyFound && s->contains(fullKey(r));
}

QVariant readValue(Hive hive, const QString &valuePath, const QVariant &defaultValue)
{
    if (!QFileInfo::exists(hiveFile(hive)))
        return defaultValue;
    auto s = open(hive);
    const QStringList segments = splitPath(valuePath);
    if (segments.isEmpty())
        return defaultValue;
    const Resolved r = resolve(*s, segments, true);
    if (!r.keyFound)
        return defaultValue;
    return s->value(fullKey(r), defaultValue);
}

QString readString(Hive hive, const QString &valuePath, const QString &defaultValue)
{
    return readValue(hive, valuePath, defaultValue).toString();
}

bool writeValue(Hive hive, const QString &valuePath, const QVariant &value, QString *failure)
{
    const QStringList segments = splitPath(valuePath);
    if (segments.isEmpty())
        return false;
    // Comes before open(), because QSettings reports a failure only as a coarse status, while
    // prepareStore names the folder or file and the reason.
    if (!prepareStore(hive, failure))
        return false;
    auto s = open(hive);
    const Resolved r = resolve(*s, segments, true);
    s->setValue(fullKey(r), value);
    // setValue only changes the copy in memory. sync() writes the file, so status() can tell of a
    // failed write only after it.
    s->sync();
    if (s->status() == QSettings::NoError)
        return true;
    if (failure)
        *failure = QStringLiteral("The file %1 could not be written: %2")
                       .arg(QDir::toNativeSeparators(hiveFile(hive)),
                            s->status() == QSettings::FormatError ? QStringLiteral("it is not a valid settings file")
                                                                  : QStringLiteral("access denied"));
    return false;
}

// Success means that the value is not there afterwards, so a missing file or value counts as
// removed. An empty path is refused before anything is opened, because QSettings::remove with an
// empty key would clear the whole file.
bool removeValue(Hive hive, const QString &valuePath)
{
    if (!QFileInfo::exists(hiveFile(hive)))
        return true;
    const QStringList segments = splitPath(valuePath);
    if (segments.isEmpty())
        return false;
    auto s = open(hive);
    const Resolved r = resolve(*s, segments, true);
    s->remove(fullKey(r));
    s->sync();
    return s->status() == QSettings::NoError;
}

// --- IniFile

QString setAsideDamagedFile(const QString &path)
{
    // Tries .damaged, then .damaged2, .damaged3 and so on, so an earlier damaged file is not
    // overwritten. An empty result means that the rename failed and the file is still in its
    // place.
    QString target = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged%1").arg(n);
    return QFile::rename(path, target) ? target : QString();
}

// An empty result means that no problem was found, which includes a file that does not exist.
QString settingsFileProblem(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists())
        return QString();
    QFile f(path);
    if (info.isDir() || !f.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (%1)").arg(info.isDir() ? QStringLiteral("a folder") : f.errorString());
    const QByteArray bytes = f.readAll();
    // NUL is valid in UTF-8, so the decoder below would let it pass.
    if (bytes.contains('\0'))
        return QStringLiteral("it is not a text file (it holds NUL characters)");
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder works only when its result is turned into a QString. Without this otherwise
    // unused text, hasError() would have nothing to report.
    [[maybe_unused]] const QString text = utf8(bytes);
    if (utf8.hasError())
        return QStringLiteral("it is not a text file (it holds bytes that are not UTF-8)");
    return QString();
}

QString hiveFileProblem(Hive hive)
{
    const QString path = hiveFile(hive);
    QString problem = settingsFileProblem(path);
    // The machine's file holds at least the installation's cipher key once
    // made: empty, it lost what it held.
    if (problem.isEmpty() && hive == Hive::LocalMachine && QFileInfo(path).isFile()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().isEmpty())
            problem = QStringLiteral("it is empty");
    }
    // QSettings reads the file as it is constructed, so status() already tells of lines it could
    // not parse. This check comes last so that a more exact reason is kept.
    if (problem.isEmpty() && QFileInfo::exists(path)) {
        QSettings s(path, QSettings::IniFormat);
        if (s.status() == QSettings::FormatError)
            problem = QStringLiteral("its lines are not settings");
    }
    return problem;
}

QString salvageValue(const QString &path, const QString &valueName)
{
    QFile f(path);
    if (valueName.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &raw : f.readAll().split('\n')) {
        // Latin-1 has a character for each byte, so decoding cannot fail, and plain ASCII names
        // are found even among garbage.
        const QString line = QString::fromLatin1(raw).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Only the last part of the key is matched, and sections are ignored: with the line
        // Sub\Name="abc", asking for name returns abc. The first match in the file wins.
        const QString last = key.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
        if (last.compare(valueName, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a single quote mark, which both starts and ends the value, from
        // being taken for a pair.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QString();
}

// Returns the usable lines, trimmed and without blank ones, and appends to lost what had to be
// dropped. lost must point to a list, as it is written to without a test.
QByteArray salvageLines(const QString &path, QStringList *lost)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray kept;
    int unreadable = 0;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A new decoder for each line makes a bad byte cost only its own line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(line);
        const bool readable = !line.contains('\0') && !utf8.hasError();
        const int eq = text.indexOf(QLatin1Char('='));
        const bool section = text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')) && text.size() > 2;
        if (readable && (section || eq > 0)) {
            kept += line + '\n';
            continue;
        }
        // The name of an entry whose value is garbage may still be readable.
        const int rawEq = line.indexOf('=');
        QStringDecoder nameDecoder(QStringDecoder::Utf8);
        const QString name = rawEq > 0 ? QString(nameDecoder(line.left(rawEq))).trimmed() : QString();
        if (rawEq > 0 && !nameDecoder.hasError() && !line.left(rawEq).contains('\0') && !name.isEmpty()
            && !name.contains(QLatin1Char('[')))
            *lost << QUrl::fromPercentEncoding(name.toUtf8()).section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
        else
            ++unreadable;
    }
    if (unreadable == 1)
        *lost << QStringLiteral("an unreadable line");
    else if (unreadable > 1)
        *lost << QStringLiteral("%1 unreadable lines").arg(unreadable);
    return kept;
}

// Reads the file once, and lookups then work from memory. If the file has a problem, m_problem
// holds the reason and no section is read.
IniFile::IniFile(const QString &path) : m_path(path)
{
    m_problem = settingsFileProblem(path);
    if (!m_problem.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    m_exists = true;
    QTextStream in(&f);
    Section *current = nullptr;
    while (!in.atEnd()) {
        QString line = in.readLine().trimmed();
        // trimmed() leaves a byte order mark in place, and it would hide a section header on the
        // first line.
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = nullptr;
            // A section that appears again, in whatever case, is continued under its first
            // spelling.
            for (Section &s : m_sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &s;
            if (!current) {
                m_sections.append(Section{name, {}});
                // append() may move the elements, so the pointer is taken after it. It stays valid
                // while entries are added, because m_sections grows only at a header.
                current = &m_sections.last();
            }
            continue;
        }
        // Entries ahead of the first header belong to no section and are dropped.
        if (!current)
            continue;
        // The first equals sign splits the line, so a=b=c gives a the value b=c. A line without
        // one, or without a name before it, is skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Blanks were trimmed before the quotes come off, so blanks inside the quotes are kept.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        current->values.append({name, value});
    }
}

// The pointer leads into m_sections, so it must not outlive this IniFile.
const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &name, const QString &defaultValue) const
{
    // The default is for a missing section or name. An entry with nothing after its equals sign
    // gives an empty text and not the default.
    const Section *s = findSection(section);
    if (!s)
        return defaultValue;
    // The first line of a name counts, as the platform's reader does.
    for (const auto &v : s->values)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return v.second;
    return defaultValue;
}

// Gives the names in file order, one for each merged section.
QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}

} // namespace settings
