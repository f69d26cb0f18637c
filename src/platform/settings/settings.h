#pragma once
// The settings stores of the program: two registry-like hives kept in INI
// files, and a reader for the hand-written ini files beside the program.
//
// Keys are written as registry paths, for example
// "\Software\Varnholt-Tech Limited\Tarvane\DefaultDatabase": the last
// segment is the value name, the ones before it the key. As in the
// registry, names match without regard to case.
//
// Both hives are INI files in the configuration folder (XDG_CONFIG_HOME,
// usually ~/.config): "tarvane-machine.ini" for the "local machine" hive and
// "tarvane-user.ini" for the "current user" hive, so a fresh install needs no
// writable program folder.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace settings {

enum class Hive { LocalMachine, CurrentUser };

// The program folder; the executable's folder until set.
void setProgramFolder(const QString &folder);
QString programFolder();
// Overrides the files of the hives (tests, special installations); an empty
// path goes back to the default place.
void setHiveFile(Hive hive, const QString &iniPath);
QString hiveFile(Hive hive);

// True when the key (a path without the value name) exists in the hive,
// that is when at least one value or sub-key was ever written under it.
bool keyExists(Hive hive, const QString &keyPath);
// True when the value exists.
bool valueExists(Hive hive, const QString &valuePath);
// The value, or defaultValue when it is missing.
QVariant readValue(Hive hive, const QString &valuePath, const QVariant &defaultValue = {});
QString readString(Hive hive, const QString &valuePath, const QString &defaultValue = {});
// Writes the value, creating the key as needed; false when the store cannot
// be written.
// On failure, *failure (when given) names the file and the reason.
bool writeValue(Hive hive, const QString &valuePath, const QVariant &value, QString *failure = nullptr);
// Makes the hive's folder and file when they do not exist yet, as an
// installer would; false with *failure naming the path and the reason when
// they cannot be made or the file cannot be written.
bool prepareStore(Hive hive, QString *failure = nullptr);
bool removeValue(Hive hive, const QString &valuePath);

// The product's own key in both hives.
QString productKey(); // "\Software\Varnholt-Tech Limited\Tarvane"

// Renames a file that cannot be used to the same name with ".damaged"
// (then ".damaged2", ".damaged3" …) after it, so that it is kept for a look
// and no longer read; the new path, blank when it could not be renamed.
QString setAsideDamagedFile(const QString &path);
// What makes a settings file unreadable: blank for a missing file or a
// readable text; otherwise why it cannot be read or why it is no text (NUL
// characters or bytes that are not UTF-8).
QString settingsFileProblem(const QString &path);
// The same for the file of a hive, which must also read as settings.
QString hiveFileProblem(Hive hive);
// What can still be read of one value in a file that cannot be used as
// settings: the text after "name=" on a line whose last key segment is
// that name (any case), read byte for byte; blank when there is none.
QString salvageValue(const QString &path, const QString &valueName);
// What can still be read of a settings file that cannot be used: its
// readable lines (sections and "name=value" entries, text without NULs)
// in their order, and, in *lost, the names of the entries whose lines
// could not be read (a line without a readable name counts as "an
// unreadable line").
QByteArray salvageLines(const QString &path, QStringList *lost);

// A Windows-style ini file read once: "[Section]" lines and "Name=Value"
// lines; sections and names match without regard to case; a value keeps its
// text after the first "=", trimmed, without one pair of surrounding double
// quotes. Lines starting with ";" or "#" are comments.
class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing or unreadable file gives an empty IniFile
    // whose exists() is false.
    explicit IniFile(const QString &path);

    bool exists() const { return m_exists; }
    QString path() const { return m_path; }
    // Blank, or why the file that is there could not be read as text.
    QString problem() const { return m_problem; }
    bool sectionExists(const QString &section) const;
    QString readString(const QString &section, const QString &name,
                       const QString &defaultValue = {}) const;
    QStringList sections() const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> values;
    };
    const Section *findSection(const QString &name) const;
    QString m_path;
    QString m_problem;
    bool m_exists = false;
    QList<Section> m_sections;
};

} // namespace settings
