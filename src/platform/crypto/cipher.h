#pragma once
// The string cipher of stored passwords and settings.
//
// Authenticated encryption (AES-256-GCM) with a fresh random 96-bit nonce
// per value; the key number is bound to the value as associated data, so a
// value made with one key number never deciphers with another. The output is
// printable text that fits a text column or a text field of a local file:
// the prefix "TVC1:" followed by the base64 of nonce, cipher text and tag.
//
// The key (32 bytes, base64) is a setting of the installation: the value
// "CipherKey" under the product's key of the local-machine store. It is never
// part of the program. When the setting is missing, a key is made once and
// stored there; every workstation of one company needs the same key. A key
// is never made while the store cannot be read or after its key was lost
// with a damaged store.

#include <QString>
#include <stdexcept>

namespace crypto {

// Raised when a value is not in this cipher's format, was made with another
// key or key number, or was altered (BadValue); also when the cipher cannot
// work at all on this installation, its key unusable or missing and not
// storable (Unavailable). The message never contains the value.
class CipherError : public std::runtime_error {
public:
    enum class Reason { BadValue, Unavailable };
    explicit CipherError(const QString &message = defaultMessage(), Reason reason = Reason::BadValue);
    QString message() const { return QString::fromUtf8(what()); }
    Reason reason() const { return m_reason; }
    static QString defaultMessage() { return QStringLiteral("The stored value cannot be deciphered"); }

private:
    Reason m_reason;
};

// The setting that holds the key (local-machine store).
QString cipherKeySetting();
// Set (to where the old store was put) when the store that held the key
// was damaged and the key could not be read from it: no key is made then,
// since a new one would make every enciphered setting unreadable; the
// cipher is unavailable until the key is put back.
QString cipherKeyLostSetting();
// True when the text is a key as the setting holds it (32 bytes, base64).
bool isUsableKey(const QString &stored);

// Enciphers the text for a key number. Throws CipherError when the key
// setting is unusable or cannot be made.
QString encipher(const QString &text, int keyNumber);
// Gives back exactly the text enciphered with the same key number. An empty
// value (nothing stored) gives an empty text. Throws CipherError otherwise
// when the value cannot be deciphered.
QString decipher(const QString &text, int keyNumber);
// The length of the text encipher gives for a clear text of ClearBytes
// bytes (UTF-8): the prefix and the base64 of nonce, cipher text and tag.
// A column that holds enciphered values is at least this wide.
int encipheredLength(int clearBytes);
// True when the text has the form of an enciphered value (it may still fail
// to decipher); older data keeps some values in the clear.
bool isEnciphered(const QString &text);

} // namespace crypto
