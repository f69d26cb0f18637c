#include "reporting/queue/outputqueue.h"

#include "core/fieldlookups.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/crypto/cipher.h"
#include "platform/db/query.h"

#include <exception>

namespace reporting {

bool AddOutputQueueEntry(const QString &OutputName, const QString &OutputType, const QString &SelectionCriteria,
                         const QString &EmailRecipients, const QString &EmailBCC, const QString &EmailHost,
                         const QString &EmailFrom, const QString &EmailSubject, const QString &EmailBody,
                         const QString &EmailAttachments, const QString &EmailCC, const QString &EmailUser,
                         const QString &EmailPass, int EmailPort, bool EmailUseSSL, const QString &AccLinkMode,
                         const QString &FileName, const QString &FileParams, const QString &SpecificParams,
                         bool ImapUseSaslAuth, const QString &ImapMailboxName, bool EmailUseTLS,
                         db::Transaction *InTransaction)
{
    // The password never reaches the table in the clear: the queue settings
    // hand theirs over enciphered already (it deciphers), a script may give
    // clear text.
    QString password = EmailPass;
    if (!password.isEmpty()) {
        try {
            core::DecryptString(password, 0);
        } catch (const std::exception &) {
            password = core::EncryptString(password, 0);
        }
    }
    const QVariantMap values{
        {QStringLiteral("OUTPUTNAME"), OutputName},
        {QStringLiteral("OUTPUTTYPE"), OutputType},
        {QStringLiteral("SELECTIONCRITERIA"), SelectionCriteria},
        {QStringLiteral("EMAILRECIPIENTS"), EmailRecipients},
        {QStringLiteral("EMAILBCC"), EmailBCC},
        {QStringLiteral("EMAILHOST"), EmailHost},
        {QStringLiteral("EMAILFROM"), EmailFrom},
        {QStringLiteral("EMAILSUBJECT"), EmailSubject},
        {QStringLiteral("EMAILBODY"), EmailBody},
        {QStringLiteral("EMAILATTACHMENTS"), EmailAttachments},
        {QStringLiteral("EMAILCC"), EmailCC},
        {QStringLiteral("EMAILUSER"), EmailUser},
        {QStringLiteral("EMAILPASS"), password},
        {QStringLiteral("EMAILPORT"), EmailPort == 0 ? 25 : EmailPort},
        {QStringLiteral("EMAILUSESSL"), EmailUseSSL ? 1 : 0},
        {QStringLiteral("ACCLINKMODE"), AccLinkMode},
        {QStringLiteral("FILENAME"), FileName},
        {QStringLiteral("FILEPARAMS"), FileParams},
        {QStringLiteral("SPECIFICPARAMS"), SpecificParams},
        {QStringLiteral("IMAPUSESASLAUTH"), ImapUseSaslAuth ? 1 : 0},
        {QStringLiteral("IMAPMAILBOXNAME"), ImapMailboxName},
        {QStringLiteral("EMAILUSETLS"), EmailUseTLS ? 1 : 0},
    };
    QStringList columns, params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
    }
    db::Database &database = core::companyDatabase();
    const QString insert = QStringLiteral("insert into OUTPUTQUEUE (%1) values (%2)")
                               .arg(columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    if (InTransaction) {
        db::execSql(database, insert, values, InTransaction);
        return true;
    }
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, insert, values, &t); });
    return true;
}

QString QueuedEmailPassword(const QString &StoredPass)
{
    if (StoredPass.isEmpty())
        return QString();
    try {
        return core::DecryptString(StoredPass, 0);
    } catch (const core::CipherUnavailable &) {
        throw;
    } catch (const std::exception &) {
        if (crypto::isEnciphered(StoredPass))
            throw;
        return StoredPass;
    }
}

} // namespace reporting
