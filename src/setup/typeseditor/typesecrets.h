#pragma once
// The secret columns of the Types editor's tables (the Email-FTP password):
// kept enciphered in the table with the installation's cipher, shown and
// typed in the clear.

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace setup {

// A column kept enciphered: its caption on the screens that edit it and the
// longest clear value it takes, in characters. The column is wide enough for
// the enciphered form of that many characters of four UTF-8 bytes each.
struct SecretColumnRule {
    QString Table, Column, Caption;
    int MaxLength = 0;
};
const QList<SecretColumnRule> &SecretColumnRules();
const SecretColumnRule *FindSecretColumnRule(const QString &Table, const QString &Column);
// The width a column needs for the enciphered form of the rule's longest value.
int SecretColumnWidth(const SecretColumnRule &Rule);
// Refuses (core::RecordRefused, naming the field) a clear value of the
// record's secret column that is longer than the rule allows, or whose
// enciphered form does not fit the column as the database has it.
void CheckSecretFits(const QString &Table, db::DataSet &Record, const QString &Column);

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
