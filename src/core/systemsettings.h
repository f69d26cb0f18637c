#pragma once
// Company options, the folders of the run and the string cipher.

#include <QString>
#include <functional>
#include <stdexcept>

namespace core {

// --- folders

// The program folder with a trailing separator: the executable's folder, or
// the alternate folder that "override.ini" names when that folder exists
// (when it does not, a warning and the executable's folder).
QString GetApplicationDirectory();
// The folder of the running executable, with a trailing separator.
QString ExecutableDirectory();
// The copy of a help file to use: the user's local copy (documents folder +
// "Tarvane/") when present, else the one in the program folder. Refresh
// copies newer files first (the start-up tasks do so).
QString GetLocalHelpFilePath(const QString &fileName, bool refresh);
QString GetMyDocumentsFolder();

// --- company options

// Loads SYSTEMMASTER into the main data module's SetupInformation and the
// company options into the run's globals.
void LoadSystemSettings();
// Switches the accounting-link posting timer on or off for this run.
void ConfigureAccLinkTimer();
// CONSTANTVALUE of the USERDEFINEDCONSTANTS row with that name; empty when
// there is none or the table does not exist.
QString GetUserDefinedConstant(const QString &constantName);

// --- the string cipher

// Raised while no cipher is installed, so that nothing meant to be stored
// enciphered is ever used or written in the clear.
class CipherUnavailable : public std::runtime_error {
public:
    CipherUnavailable() : std::runtime_error("The cipher is not available") {}
};

// Enciphers (decipher false) or deciphers a text with a key number.
using CipherFunction = std::function<QString(const QString &text, int key, bool decipher)>;
// Installed by the program at start once the cipher exists; empty removes.
void setCipher(CipherFunction cipher);
bool cipherAvailable();

// Deciphering with a key gives back exactly what was enciphered with it.
// Both throw CipherUnavailable while no cipher is installed.
QString EncryptString(const QString &text, int key);
QString DecryptString(const QString &text, int key);

} // namespace core
