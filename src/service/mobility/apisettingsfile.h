#pragma once
// The settings file that the desktop program and the web API service
// share: "tarvaneapi.ini" in the program's folder. [Settings] holds the
// ports, the certificate, the static file folder, the alternate database
// user and the local and remote addresses; Configuration_0 to
// Configuration_9 each name a company database the service may open.
//
// The record is a map from the dialog's field names (Port, UseHttps,
// HttpsPort, SSLCert, SSLKey, StaticFileDirectory, DBUser, DBPass,
// OverrideIP, OverrideIPRemote, CFG0Active … CFG9Filename) to values; a
// field that was not read is missing (shown empty, written as 0 or blank).
//
// The database password is kept enciphered with the installation's cipher
// ("TVC1:" …); a password in the clear, as older files hold it, is still
// read. The file is readable by its owner only.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace service {

inline constexpr int kAPIConfigurations = 10;
inline const QString kAPISettingsFile = QStringLiteral("tarvaneapi.ini");
inline const QString kAPIServiceName = QStringLiteral("tvnapisvc");
inline const QString kInstallAPIScript = QStringLiteral("InstallAPI.sh");
inline const QString kUnInstallAPIScript = QStringLiteral("UnInstallAPI.sh");

// The file in a folder (the program's when blank).
QString APISettingsPath(const QString &Folder = QString());

struct APISettingsField {
    const char *name;
    enum Kind { Integer, Boolean, Text } kind;
    int size; // text: the most characters
    const char *section; // "Settings", or nullptr for a configuration
    const char *key;
};
// The [Settings] fields in the order of the record, then the three fields
// of a configuration (their names without the "CFGn" prefix).
const QList<APISettingsField> &APISettingsFields();
const QList<APISettingsField> &APIConfigurationFields();
// "CFG" + n + the configuration field's name.
QString APIConfigurationFieldName(int Index, const char *Name);

// The installation's database administrator password (deciphered), the
// default of DBPassword.
QString InstallationDatabasePassword();

// Reads the file of the folder: [Settings] only when the file has that
// section (missing keys take their defaults), then the configurations from
// 0 up to the first that is missing.
QVariantMap LoadAPISettings(const QString &Folder = QString());
// Writes the [Settings] keys, and the configurations whose database file
// name is not blank; other sections and keys of the file stay as they
// were. False with *Failure saying why when the file cannot be written.
bool SaveAPISettings(const QVariantMap &Record, const QString &Folder = QString(), QString *Failure = nullptr);

// Runs one of the program folder's service scripts (InstallAPI.sh,
// UnInstallAPI.sh) with the shell, detached; false with *Failure when it is
// missing or cannot be started. Tests replace what runs it.
bool RunAPIServiceScript(const QString &ScriptName, const QString &Folder = QString(), QString *Failure = nullptr);
using APIScriptRunner = std::function<bool(const QString &program, const QStringList &arguments)>;
void setAPIScriptRunner(APIScriptRunner Runner);

} // namespace service
