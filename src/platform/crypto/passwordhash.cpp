/*
 * Turns a typed password into an Argon2 string through libsodium and checks a typed password
 * against a stored one. Hashing and verifying both start the library first and keep the UTF-8
 * bytes in a holder that wipes them when it leaves scope. Checking sorts the stored value before
 * doing the slow work: blank, then not a hash, then the comparison itself. The cost is one
 * process-wide atomic, read at the moment a hash is made.
 */
#include "passwordhash.h"

#include <QByteArray>
#include <atomic>
#include <sodium.h>

namespace crypto {

namespace {

void ensureSodium()
{
    // Safe to call more than once and from several threads.
    if (sodium_init() < 0)
        throw PasswordHashError("The password hashing library could not be started");
}

// The typed password as bytes, wiped again when it goes out of scope.
class SecretBytes {
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    // Wipes the real buffer because copying is deleted: on a shared QByteArray, data() would
    // detach first and only the new copy would be zeroed.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

std::atomic<PasswordHashCost> g_cost{PasswordHashCost::Interactive};

} // namespace

void setPasswordHashCost(PasswordHashCost cost)
{
    g_cost = cost;
}

QString hashPassword(const QString &password)
{
    if (password.isEmpty())
        return QString();
    ensureSodium();
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    const bool minimum = g_cost == PasswordHashCost::Minimum;
    const unsigned long long ops = minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, secret.data(), secret.size(), ops, memory) != 0)
        throw PasswordHashError("The password could not be hashed (out of memory)");
    return QString::fromLatin1(out);
}

bool isBlankPassword(const QString &stored)
{
    return stored.trimmed().isEmpty();
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX))
        || stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString &stored, const QString &password)
{
    if (isBlankPassword(stored))
        return password.isEmpty();
    if (!isPasswordHash(stored))
        return false;
    const QByteArray hash = stored.trimmed().toLatin1();
    // The library reads a zero-terminated string that must fit STRBYTES with its terminator, so a
    // longer value is refused beforehand.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    ensureSodium();
    const SecretBytes secret(password);
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

} // namespace crypto
