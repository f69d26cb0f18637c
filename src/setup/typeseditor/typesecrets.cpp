#include "setup/typeseditor/typesecrets.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/crypto/cipher.h"
#include "platform/db/dataset.h"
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

const QList<SecretColumnRule> &SecretColumnRules()
{
    static const QList<SecretColumnRule> rules = {
        {QStringLiteral("GENERALLEDGERSETTINGS"), QStringLiteral("APITOKEN"), QStringLiteral("API Token"), 255},
        {QStringLiteral("GENERALLEDGERSETTINGS"), QStringLiteral("PASSWORD"), QStringLiteral("Password"), 100},
        {QStringLiteral("EMAILLINK"), QStringLiteral("FTPPASS"), QStringLiteral("Ftp Password"), 100},
        {QStringLiteral("SYSTEMMASTER"), QStringLiteral("COMPANYNAME"), QStringLiteral("Company Name"), 50},
    };
    return rules;
}

const SecretColumnRule *FindSecretColumnRule(const QString &Table, const QString &Column)
{
    for (const SecretColumnRule &r : SecretColumnRules())
        if (r.Table.compare(Table, Qt::CaseInsensitive) == 0 && r.Column.compare(Column, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

int SecretColumnWidth(const SecretColumnRule &Rule)
{
    return crypto::encipheredLength(Rule.MaxLength * 4);
}

void CheckSecretFits(const QString &Table, db::DataSet &Record, const QString &Column)
{
    db::Field *field = Record.findField(Column);
    if (!field || field->isNull())
        return;
    const QString clear = field->asString();
    if (clear.isEmpty())
        return;
    const SecretColumnRule *rule = FindSecretColumnRule(Table, Column);
    const QString caption = rule ? rule->Caption : Column;
    if (rule && clear.size() > rule->MaxLength)
        throw core::RecordRefused(
            QStringLiteral("The %1 can hold at most %2 characters").arg(caption).arg(rule->MaxLength));
    // A database not yet widened holds less than the rule allows: refused
    // here, in words, rather than by the engine.
    const int width = field->def().size;
    if (width > 0 && StoredSecret(clear).toString().size() > width)
        throw core::RecordRefused(QStringLiteral("The %1 is too long to be stored").arg(caption));
}

QString EmailFtpPassword(const QString &EmailAddress)
{
    return ClearSecret(core::GetFieldValueByKey(QStringLiteral("EMAILLINK"), QStringLiteral("FTPPASS"), EmailAddress,
                                                QStringLiteral("EMAILADDRESS")))
        .toString();
}

} // namespace setup
