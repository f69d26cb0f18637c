#pragma once
// Requests for the unattended queue workstation: one OUTPUTQUEUE row each.

#include <QString>

namespace db {
class Transaction;
}

namespace reporting {

// One request, the values in the order the scripts and one-step invoicing
// pass them. EmailPass is stored enciphered (a value already enciphered is
// kept as it is); a port of 0 is stored as 25. Inserted in a transaction of
// its own that commits at once (or in InTransaction, which the caller
// commits with its other work); true when written. A database error passes
// to the caller.
bool AddOutputQueueEntry(const QString &OutputName, const QString &OutputType, const QString &SelectionCriteria,
                         const QString &EmailRecipients, const QString &EmailBCC, const QString &EmailHost,
                         const QString &EmailFrom, const QString &EmailSubject, const QString &EmailBody,
                         const QString &EmailAttachments, const QString &EmailCC, const QString &EmailUser,
                         const QString &EmailPass, int EmailPort, bool EmailUseSSL, const QString &AccLinkMode,
                         const QString &FileName, const QString &FileParams, const QString &SpecificParams,
                         bool ImapUseSaslAuth, const QString &ImapMailboxName, bool EmailUseTLS,
                         db::Transaction *InTransaction = nullptr);

// The mail password of a request as the queue logs in with it: EMAILPASS
// deciphered; a row written in the clear before passwords were enciphered
// gives its text as it is. A value in the cipher's form that does not
// decipher raises the cipher's error (never used as a password).
QString QueuedEmailPassword(const QString &StoredPass);

} // namespace reporting
