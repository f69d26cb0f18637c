#pragma once
// Company options, the folders of the run, program information and the
// string cipher.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace db {
class Database;
}

namespace core {

// --- folders

// The program folder with a trailing separator: the executable's folder, or
// the alternate folder that "override.ini" names when that folder exists
// (when it does not, a warning and the executable's folder).
// The connected database as the accounting link records it: the server's
// name ":" the file's path on that server.
QString ConnectedSiteAndFile(const db::Database &database);
// GENERALLEDGERSETTINGS.DATABASEPATH of an accounting-link style, read in a
// transaction of its own; empty when the style has no row.
QString ReadLedgerDatabasePath(const QString &AccLinkOutputStyle);

QString GetApplicationDirectory();
// The folder of the running executable, with a trailing separator.
QString ExecutableDirectory();
// The temporary folder with a trailing separator.
QString GetTempDirectory();
// A folder of this run's own inside the temporary folder (made once, open
// to its owner only, removed when the program ends), with a trailing
// separator: temporary exports written there cannot collide with another
// user's, nor be diverted by a link planted under their fixed names.
// Throws std::runtime_error when it cannot be made.
QString GetPrivateTempDirectory();
// The user's documents folder with a trailing separator (empty when the
// desktop names none).
QString GetMyDocumentsFolder();
// The copy of a help file to use: the user's local copy (documents folder +
// "Tarvane/") when present, else the one in the program folder. Refresh
// copies the program folder's file over a missing or older local copy first.
QString GetLocalHelpFilePath(const QString &fileName, bool refresh);
// Refreshes the local copies of every help file.
void RefreshLocalHelpFiles();
// The help files, in the order they are refreshed.
const QStringList &HelpFileNames();

// A configured path made usable: "{AppPath}" replaced by the program
// folder (doubled separators collapsed), "\\\" reduced to "\\" in a path
// without ":", and a leading %NAME% segment replaced by that environment
// variable when it is set.
// A settings file that cannot be read: set aside (settings::
// setAsideDamagedFile) and reported once with its path and what was wrong;
// Remade says that the program makes it again with the default settings.
void ReportDamagedSettingsFile(const QString &path, const QString &problem, bool Remade);
// The installation's settings file ("tarvane-machine.ini"): when it cannot
// be read it is reported and set aside as the others are, and the cipher
// key it holds is never replaced by a new one (that would make every
// enciphered setting unreadable): it is read out of the damaged file and
// kept when it can be, otherwise the message says how to put it back and
// no key is made until then. Run at the start, before the store is read.
void CheckMachineSettingsFile();

QString ExpandPath(const QString &path);
QString ExpandEnvironmentPrefix(const QString &path);
QString GetEnvironmentVariableText(const QString &name);

// --- company options

// Loads SYSTEMMASTER into the main data module's SetupInformation (the
// company name deciphered) and the company options into the run's globals;
// a failed load leaves the globals as they were.
void LoadSystemSettings();
// A SYSTEMMASTER column's value as text: from SetupInformation, or, with
// Force or while SetupInformation is closed, from the database. Empty when
// the table has no row. The column must be one of SYSTEMMASTER's.
QString GetSystemMasterValue(const QString &column, bool Force = false);
// Writes one column in a transaction of its own, then reloads the settings.
// A blank column name does nothing.
void SetSystemMasterValue(const QString &column, const QString &value);
void SetSystemMasterDate(const QString &column, const QDateTime &value);
// The same for a stamp that workstations starting together may all write
// (a period's check): false, and nothing written, when another one is
// writing that column at the same moment.
bool TrySetSystemMasterDate(const QString &column, const QDateTime &value);
// Writes back the columns of the SetupInformation row that differ from the
// row as last loaded (the company name enciphered again), so that what
// another workstation changed meanwhile in other columns stays; then
// reloads the settings whether or not the write succeeded; errors
// propagate.
void SaveSystemSettings();
// CompanyName from the stored, enciphered COMPANYNAME: the text before the
// first "|". A name that is not in the cipher's form is taken as it is:
// older data keeps the company name in the clear.
void LoadCompanyName();
QString ReadStoredCompanyName();
// False only for the output "Service Sheet" while OLDPDFEXPORT is set.
bool UseNewPdfExport(const QString &outputName);
// Switches the accounting-link posting timer on or off for this run.
void ConfigureAccLinkTimer();
// The accounting-link styles that post online (exact names).
bool IsOnlineAccLinkStyle(const QString &style);
// The styles that exchange batch files, "Other Accounting Solution"
// included (letter case ignored); a blank style is the stored
// ACCLINKOUTPUTSTYLE.
bool GetAccountingLinkStyleIndex(const QString &style);
bool IsOfflineAccountingLinkStyle(const QString &style);

// --- the fixed lists of the settings editors (a stored value outside a
// list is shown as it is)
const QStringList &EmailClientTypes();
const QStringList &AccountingLinkStyles();
const QStringList &ExternalARStyles();
const QStringList &AccountingBases();
const QStringList &PostingScales();
// The maker's own installation, on which the system's own output
// definitions are kept: the machine setting "MakerInstallation" is "1", a
// value the program never writes.
bool IsMakerMode();
// The maker's own company unlocks the maintenance of system-supplied data:
// its company name on the maker's own installation.
bool IsMakerCompany();
// CONSTANTVALUE of the USERDEFINEDCONSTANTS row with that name; empty when
// there is none or the table does not exist.
QString GetUserDefinedConstant(const QString &constantName);

// --- program information

// The version strings of a file's version resource: each name of Names
// becomes name "=" value. Only the running program carries version
// information here (FileName blank or its own path); false for any other
// file. The fixed product version comes back as its two 32-bit numbers.
bool GetFileVersionStrings(const QString &FileName, QStringList &Names, quint32 &ProductVersionMS,
                           quint32 &ProductVersionLS);
// "major.minor.release.build"; empty for a file without version information.
QString GetFileVersionText(const QString &FileName);
// 0 major, 1 minor, 2 release, 3 build of the running program.
QString GetProgramVersionPart(int part);
// The system-information lookup of reports: "MajorVersion", "MinorVersion",
// "ReleaseNumber", "BuildNumber" (any letter case) give name "=" that part,
// "Encrypt=text" the text enciphered with key 0. "Decrypt=" deciphers only
// the company's stored name (what reports print); any other value, and any
// value while no company is connected, gives "Decrypt=" and nothing after.
// Any other name comes back as given (the report's own object answers it).
QString SystemInfoValue(const QString &text);

// --- the string cipher

// Raised while the cipher has been removed (setCipher with nothing), so that
// nothing meant to be stored enciphered is ever used or written in the clear.
class CipherUnavailable : public std::runtime_error {
public:
    CipherUnavailable() : std::runtime_error("The cipher is not available") {}
};

// Enciphers (decipher false) or deciphers a text with a key number; a value
// that cannot be deciphered raises an error.
using CipherFunction = std::function<QString(const QString &text, int key, bool decipher)>;
// Whether a stored text is in the cipher's form.
using CipherFormatTest = std::function<bool(const QString &text)>;
// The program's own cipher (the crypto layer, its key a setting of the
// installation) is in place from the start. Tests and tools may put another
// in its place; an empty function removes the cipher altogether. The format
// test tells a company name kept in the clear by older data from an
// enciphered one; without it, a company name that does not decipher is
// taken as clear text.
void setCipher(CipherFunction cipher, CipherFormatTest isEnciphered = {});
// Puts the program's own cipher back.
void useProgramCipher();
bool cipherAvailable();

// Deciphering with a key gives back exactly what was enciphered with it.
// Both throw CipherUnavailable while the cipher is removed. A value that is
// not the cipher's, or was altered, raises crypto::CipherError. When the
// cipher cannot work at all here (its key setting unusable), the error is
// shown, the orderly stop is requested and crypto::CipherError is raised:
// nothing is ever answered as if it had been enciphered. Callers use key 0
// for passwords and settings, key 1 for a few values of their own.
QString EncryptString(const QString &text, int key);
QString DecryptString(const QString &text, int key);

// A reversible, position-dependent character scrambler with a 16-bit
// running key. It hides nothing from anyone who has the program: use
// EncryptString for anything secret.
QString ScrambleString(const QString &text, quint16 key);
QString UnscrambleString(const QString &text, quint16 key);
// The scrambler key of the mobility passwords, which the companion mobile
// product reads back with the same key: the installation setting
// "MobilityPasswordKey" (local machine), a whole number from 0 to 65535.
// False when the setting is missing or holds anything else.
bool MobilityPasswordKey(quint16 &Key);

// Standard Base64 (with padding) of the text's ASCII bytes, a character
// outside ASCII written as "?", and back (a byte above 127 read as "?");
// the Utf8 pair does the same with the text's UTF-8 bytes. A text to decode
// that is no Base64 raises "Invalid Base64 text".
QString Base64EncodeText(const QString &text);
QString Base64DecodeText(const QString &text);
QString Base64EncodeUtf8Text(const QString &text);
QString Base64DecodeUtf8Text(const QString &text);

} // namespace core
