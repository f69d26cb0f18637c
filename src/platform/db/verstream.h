#pragma once
// The binary stream of the older in-memory table component ("Ver" 1.91):
// the files in which user-defined table definitions and dashboards travel
// between companies, and the dashboard rows nested inside such a file.
// Integers are little-endian, texts in the 8-bit code page (Latin-1).
// Every reading error throws UsageError "Invalid stream format".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {

class DataSet;
enum class FieldType;

// The component's field type codes that this system reads and writes.
namespace vertype {
constexpr int Text = 1, SmallInt = 2, Integer = 3, Word = 4, Boolean = 5, Double = 6, Currency = 7, Bcd = 8,
              Date = 9, Time = 10, DateTime = 11, AutoInc = 12, Blob = 13, Memo = 14, Graphic = 15,
              FmtMemo = 16, ParadoxOle = 17, DbaseOle = 18, TypedBinary = 19, WideText = 20, LargeInt = 21,
              Guid = 22, SqlTimestamp = 23, FmtBcd = 24, WideMemo = 25, LongWord = 26, ShortInt = 27,
              Byte = 28, Extended = 29;
}

struct VerField {
    QString name;
    int typeCode = vertype::Text;
    // Declared length of a text field, byte size of any other (0 for blobs).
    int size = 0;
};

struct VerTable {
    QList<VerField> fields;
    // One value per field; a null QVariant where no value is present.
    QList<QVariantList> records;
};

// Reads a whole stream. A stream that does not start with "Ver" is the
// older form, which starts at the field count.
VerTable readVerStream(const QByteArray &bytes);
// Writes the signature, version 1.91, the fields and the records.
QByteArray writeVerStream(const VerTable &table);

// The stream field of a column of that type (texts keep their length).
VerField verFieldOf(const QString &name, FieldType type, int size);
// The stored fields and all records of an open dataset, in its field order.
VerTable verTableOf(DataSet &dataSet);
// Appends the stream's records to an open dataset, fields matched by name
// (ignoring case); a stream field the dataset lacks is skipped.
void appendVerRecords(DataSet &dataSet, const VerTable &table);

} // namespace db
