#pragma once
// The secret columns of the Types editor's tables (the Email-FTP password):
// kept enciphered in the table with the installation's cipher, shown and
// typed in the clear.

#include <QString>
#include <QVariant>

namespace setup {

// The stored form of a secret typed in the clear, and the clear text of a
// stored one. An empty value stays empty; a value that an older release left
// in the clear reads as it is, and a value already enciphered is stored as it
// is.
QVariant StoredSecret(const QVariant &Clear);
QVariant ClearSecret(const QVariant &Stored);

// The FTP password of the Email-FTP row of an e-mail address, in the clear
// (for the output queue's transfers); empty when the address has none.
QString EmailFtpPassword(const QString &EmailAddress);

} // namespace setup
