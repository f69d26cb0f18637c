/*
 * Enciphers short texts, such as settings, with AES-256-GCM under one key per installation, and
 * deciphers them again. A stored value is the prefix followed by the base64 of nonce, enciphered
 * bytes and tag, in that order. Both directions fetch the key from the machine's settings, where
 * the first use creates it, and bind the value to a key number through the associated data.
 * Failures are thrown as CipherError, with the reason Unavailable when the key or the cipher
 * itself is at fault.
 */
#include "cipher.h"

#include "platform/settings/settings.h"

#include <QByteArray>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace crypto {

namespace {

// The prefix and the three sizes fix the stored format; changing one makes values already stored
// unreadable.
constexpr QLatin1String kPrefix("TVC1:");
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

// Wipes a buffer that held a key or a clear text before it is released.
struct Wiped {
    // QByteArray shares its data between copies, and data() detaches a shared one first, so a
    // second holder would keep the bytes unwiped. Keep the Wiped as the sole owner.
    QByteArray bytes;
    ~Wiped()
    {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    // The deleter frees the context on every way out, including the throws in encipher and
    // decipher.
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw CipherError(QStringLiteral("The cipher could not be started"), CipherError::Reason::Unavailable);
    return ctx;
}

QByteArray associatedData(int keyNumber)
{
    // The number selects no other key; it is only authenticated with the value. A text enciphered
    // under number 3 carries "TVC1/key/3" and fails to decipher under 4. The number is not stored,
    // so the caller must know it.
    return QByteArray("TVC1/key/") + QByteArray::number(keyNumber);
}

bool decodeKey(const QString &stored, QByteArray &key)
{
    // Stray characters abort the decoding instead of being skipped, so a mangled key is refused
    // rather than read as a different one.
    const auto decoded = QByteArray::fromBase64Encoding(stored.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kKeyBytes)
        return false;
    key = decoded.decoded;
    return true;
}

// The installation's key, made and stored on first use.
void installationKey(Wiped &key)
{
    using settings::Hive;
    const QString setting = cipherKeySetting();
    Wiped stored{settings::readString(Hive::LocalMachine, setting).toLatin1()};
    // Only a blank setting can lead to a new key. A value that is present but does not decode to
    // 32 bytes ends in the last error of this function and is not overwritten.
    if (stored.bytes.trimmed().isEmpty()) {
        // A store that cannot be read may hold the key; one whose key was
        // lost with its damaged file must get that key back, not a new one.
        const QString problem = settings::hiveFileProblem(Hive::LocalMachine);
        if (!problem.isEmpty())
            throw CipherError(QStringLiteral("The cipher key of this installation cannot be read: the settings file "
                                             "%1 cannot be used (%2)")
                                  .arg(settings::hiveFile(Hive::LocalMachine), problem),
                              CipherError::Reason::Unavailable);
        // As long as this setting is filled, no new key is made. Once a key has been put back, the
        // blank test above fails and the setting is no longer consulted.
        const QString lost = settings::readString(Hive::LocalMachine, cipherKeyLostSetting());
        if (!lost.isEmpty())
            throw CipherError(QStringLiteral("The cipher key of this installation was lost with the damaged settings "
                                             "file %1: put the key back (the CipherKey value of another workstation "
                                             "of the company) to read and store enciphered settings")
                                  .arg(lost),
                              CipherError::Reason::Unavailable);
        Wiped fresh{QByteArray(kKeyBytes, '\0')};
        if (RAND_bytes(reinterpret_cast<unsigned char *>(fresh.bytes.data()), kKeyBytes) != 1)
            throw CipherError(QStringLiteral("The cipher key of this installation could not be made"),
                              CipherError::Reason::Unavailable);
        Wiped text{fresh.bytes.toBase64()};
        if (!settings::writeValue(Hive::LocalMachine, setting, QString::fromLatin1(text.bytes)))
            throw CipherError(QStringLiteral("The cipher key of this installation could not be stored"),
                              CipherError::Reason::Unavailable);
        // Whatever landed in the store is the key from now on.
        stored.bytes = settings::readString(Hive::LocalMachine, setting).toLatin1();
    }
    if (!decodeKey(QString::fromLatin1(stored.bytes), key.bytes))
        throw CipherError(QStringLiteral("The cipher key of this installation is not valid"),
                          CipherError::Reason::Unavailable);
}

const unsigned char *bytesOf(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

} // namespace

CipherError::CipherError(const QString &message, Reason reason)
    : std::runtime_error(message.toStdString()), m_reason(reason)
{
}

QString cipherKeySetting()
{
    return settings::productKey() + QStringLiteral("\\CipherKey");
}

QString cipherKeyLostSetting()
{
    return settings::productKey() + QStringLiteral("\\CipherKeyLostWith");
}

bool isUsableKey(const QString &stored)
{
    Wiped key;
    return decodeKey(stored, key.bytes);
}

int encipheredLength(int clearBytes)
{
    // Counts UTF-8 bytes, not characters. For 10 clear bytes, raw is 12 + 10 + 16 = 38, base64
    // takes 4 * 13 = 52 characters, and with the 5 of the prefix the result is 57.
    const int raw = kNonceBytes + clearBytes + kTagBytes;
    return int(kPrefix.size()) + 4 * ((raw + 2) / 3);
}

bool isEnciphered(const QString &text)
{
    if (!text.startsWith(kPrefix))
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Checks the form alone, without the key, so true does not promise that decipher will succeed.
    // The minimum of 28 bytes is the enciphered empty text.
    return decoded && decoded.decoded.size() >= kNonceBytes + kTagBytes;
}

QString encipher(const QString &text, int keyNumber)
{
    Wiped key;
    installationKey(key);
    Wiped clear{text.toUtf8()};
    const QByteArray aad = associatedData(keyNumber);

    // One buffer holds all three parts, and the pointers below stay valid only while it is not
    // resized. For 5 clear bytes it has 33: nonce at 0 to 11, body at 12 to 16, tag at 17 to 32.
    QByteArray out(kNonceBytes + clear.bytes.size() + kTagBytes, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    auto *body = nonce + kNonceBytes;
    // GCM loses its protection when a nonce repeats under the same key, so each call draws a new
    // one. The same text therefore gives a different result each time, and stored values cannot be
    // compared for equality.
    if (RAND_bytes(nonce, kNonceBytes) != 1)
        throw CipherError(QStringLiteral("The cipher could not make a nonce"), CipherError::Reason::Unavailable);

    CipherContext ctx = newContext();
    int len = 0;
    int total = 0;
    // The order matters: the cipher is chosen, then the nonce length set, and only then are key
    // and nonce given. The update without an output buffer feeds in the associated data, which
    // must precede the text.
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key.bytes), nonce) == 1
              && EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytesOf(aad), int(aad.size())) == 1;
    if (ok && !clear.bytes.isEmpty()) {
        ok = EVP_EncryptUpdate(ctx.get(), body, &len, bytesOf(clear.bytes), int(clear.bytes.size())) == 1;
        total = len;
    }
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), body + total, &len) == 1;
    total += len;
    // The tag exists only after the final step. Checking the total ensures that it lands directly
    // behind the body, in the last 16 bytes.
    ok = ok && total == clear.bytes.size()
         && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, body + total) == 1;
    if (!ok)
        throw CipherError(QStringLiteral("The value could not be enciphered"), CipherError::Reason::Unavailable);
    return QString(kPrefix) + QString::fromLatin1(out.toBase64());
}

QString decipher(const QString &text, int keyNumber)
{
    // An empty value reads as an empty text before the key is touched, so reading an unset value
    // does not create a key.
    if (text.isEmpty())
        return QString();
    if (!text.startsWith(kPrefix))
        throw CipherError();
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes)
        throw CipherError();
    const QByteArray &in = decoded.decoded;
    const int bodySize = int(in.size()) - kNonceBytes - kTagBytes;
    const auto *nonce = bytesOf(in);
    const auto *body = nonce + kNonceBytes;
    // Copied because the tag is handed to OpenSSL through a non-const pointer, while the decoded
    // bytes are const.
    QByteArray tag = in.right(kTagBytes);

    // Fetched after the form checks, so a malformed value is refused without reading or making a
    // key.
    Wiped key;
    installationKey(key);
    const QByteArray aad = associatedData(keyNumber);
    Wiped clear{QByteArray(bodySize, '\0')};
    auto *plain = reinterpret_cast<unsigned char *>(clear.bytes.data());

    CipherContext ctx = newContext();
    int len = 0;
    int total = 0;
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key.bytes), nonce) == 1
              && EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytesOf(aad), int(aad.size())) == 1;
    if (ok && bodySize > 0) {
        // These bytes are not yet authenticated and must not be used before the final step
        // succeeds; if it fails, Wiped erases them.
        ok = EVP_DecryptUpdate(ctx.get(), plain, &len, body, bodySize) == 1;
        total = len;
    }
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1;
    // The tag is checked here: another key, another key number or any
    // change to the value fails.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), plain + total, &len) == 1;
    if (!ok)
        throw CipherError();
    total += len;
    return QString::fromUtf8(clear.bytes.constData(), total);
}

} // namespace crypto
