#include "setup/typeseditor/typesecrets.h"

#include "core/fieldlookups.h"
#include "core/systemsettings.h"

#include <optional>

namespace setup {

namespace {

// The key number of passwords and settings.
constexpr int kSecretKey = 0;

bool isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

// The clear text of a stored value, or nothing when the value is not one
// this installation enciphered (older data in the clear, another key).
std::optional<QString> deciphered(const QString &stored)
{
    try {
        return core::DecryptString(stored, kSecretKey);
    } catch (const core::CipherUnavailable &) {
        throw;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

QVariant StoredSecret(const QVariant &Clear)
{
    // A value that is a stored form already (read but not deciphered) is
    // stored back as it is, never enciphered twice.
    if (isEmpty(Clear) || deciphered(Clear.toString()))
        return Clear;
    return core::EncryptString(Clear.toString(), kSecretKey);
}

QVariant ClearSecret(const QVariant &Stored)
{
    if (isEmpty(Stored))
        return Stored;
    const std::optional<QString> clear = deciphered(Stored.toString());
    return clear ? QVariant(*clear) : Stored;
}

QString EmailFtpPassword(const QString &EmailAddress)
{
    return ClearSecret(core::GetFieldValueByKey(QStringLiteral("EMAILLINK"), QStringLiteral("FTPPASS"), EmailAddress,
                                                QStringLiteral("EMAILADDRESS")))
        .toString();
}

} // namespace setup
