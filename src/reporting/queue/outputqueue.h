#pragma once
// Requests for the unattended queue workstation: one OUTPUTQUEUE row each,
// worked off by the instance started in queue mode on every tick of its
// report timer, each worked request written once to OUTPUTQUEUELOG.

#include <QString>
#include <QStringList>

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

// Deletes the request, in a transaction of its own.
void DeleteOutputQueueEntry(qint64 Id);
// Writes the log line of a request unless it has one already, in a
// transaction of its own.
void LogOutputQueueRun(const QString &OutputName, const QString &OutputType, const QString &StatusMessage,
                       qint64 QueuedId);

// One pass over the queue (queue mode only; nothing elsewhere, and nothing
// while a pass runs): every request this instance can claim is worked,
// those that succeeded are deleted and logged "OK", one that failed stays
// for the next pass with its message kept, and one met at its fifth retry
// is deleted and logged with its first failure's message, which ends the
// pass. No message box opens: a message the work asks for is its failure.
void ProcessOutputQueue();

// Who claims a request: this workstation and process.
QString OutputQueueWorkerName();
// A claim older than this is taken over (its instance is gone).
inline constexpr int kQueueClaimStaleMinutes = 15;
// Claims the request for this instance: true when it is free, already
// ours, or its claim is stale; false when another instance holds it, it
// is gone, or its row is locked by a concurrent claim.
bool ClaimOutputQueueEntry(qint64 Id);

// The folders (machine setting Queue\AllowedRunFolders, separated by ";")
// whose files a "Run" request may open or start; none when it is blank.
QStringList QueueAllowedRunFolders();
inline const QString kQueueMayNotRun = QStringLiteral("The queue may not run ");

} // namespace reporting
