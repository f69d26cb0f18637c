#pragma once
// The e-mail and FTP routines of the main data module (declared on
// TdmModule in core/maindm.h): sending, reading mailboxes into the e-mail
// log or the module's message table, and FTP transfers. The workstation
// settings they read, and the rule that makes a received attachment's name
// safe to save, are here.

#include <QString>

namespace core {

// Workstation setting (local-machine store, under the product's key)
// "MailCAFile": a PEM file of CAs trusted beside the system's store for
// SMTP, POP3 and IMAP; blank trusts the system's store only.
QString MailCAFile();
// Workstation setting "IMAPPlaceholderRecipient": the recipient written to
// the e-mail log for an IMAP message that names none.
QString IMAPPlaceholderRecipient();
inline const char *const kDefaultPlaceholderRecipient = "undisclosed-recipients@localhost";

// A received attachment's name as it may be saved: the last component after
// "/" or "\\", without control characters and leading dots; "attachment"
// when nothing is left.
QString SafeAttachmentName(const QString &name);

} // namespace core
