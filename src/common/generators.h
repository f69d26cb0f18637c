#pragma once
// Generators (sequences) of the company database, which give every key and
// document number, and the maximum-plus-ten sequence numbers of ordered
// child rows. Values are 64-bit, as the generators are. Generator, table
// and column names are checked against the catalogue before they are
// written into a statement ("Invalid identifier: " + the name).

#include <QString>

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
qint64 GetMaxSequence(const QString &Table, const QString &SequenceField, const QString &KeyField,
                      const QString &KeyValue, bool AddTen);
qint64 GetInquiryPackStatMaxSeq(const QString &PackName, const QString &InquiryName, bool AddTen);

} // namespace common

namespace common {

// A new UUID in text form, from the company database.
QString GetNewUUID();

} // namespace common
