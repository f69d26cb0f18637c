#pragma once
// Generators (sequences) of the company database, which give every key and
// document number, and the maximum-plus-ten sequence numbers of ordered
// child rows. Values are 64-bit, as the generators are. Generator, table
// and column names are checked against the catalogue before they are
// written into a statement ("Invalid identifier: " + the name).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {
class Transaction;
}

namespace common {

// --- generators and sequence numbers

// Moves the generator by Step (0 reads it, a negative step counts down)
// and returns its new value. The step takes effect at once, whatever
// becomes of the transaction.
qint64 GetNextGeneratorValue(const QString &Generator, qint64 Step);
// Moves a document-number generator forward to NewValue; a value not above
// the current one is refused with a message and changes nothing.
void SetGeneratorValue(const QString &Generator, qint64 NewValue);
// Every ":SYSUNIQUEID" (ignoring case) as ":NEW_SYSUNIQUEID".
QString UseNewSysUniqueIdParam(const QString &SQL);
// The largest SequenceField of the rows with KeyField = KeyValue (of the
// whole table when KeyField is blank), 0 when none, plus 10 with AddTen.
// The key may be a text, an integer or a SYSUNIQUEID; it is bound as it is
// given. Transaction null reads in the connection's default transaction; a
// posting that writes several rows in one unit passes its own, so that its
// uncommitted rows count. The number is not reserved.
qint64 GetMaxSequence(const QString &Table, const QString &SequenceField, const QString &KeyField,
                      const QVariant &KeyValue, bool AddTen, db::Transaction *Transaction = nullptr);
// The same over several key columns (each bound to a parameter of its own
// name), the maximum read as ResultName ("MAXLN", "MAXSEQ" …).
qint64 GetMaxSequence(const QString &Table, const QString &SequenceField, const QStringList &KeyFields,
                      const QVariantList &KeyValues, bool AddTen, db::Transaction *Transaction = nullptr,
                      const QString &ResultName = QStringLiteral("MAXSEQ"));
qint64 GetInquiryPackStatMaxSeq(const QString &PackName, const QString &InquiryName, bool AddTen);

} // namespace common

namespace common {

// A new UUID in text form, from the company database.
QString GetNewUUID();

} // namespace common
