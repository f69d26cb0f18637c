#pragma once
// The binary stream of the older in-memory table component ("Ver" 1.91):
// the files in which user-defined table definitions and dashboards travel
// between companies, the dashboard rows nested inside such a file, and the
// output definition files. Integers are little-endian, texts in an 8-bit
// code page (Latin-1 unless the format says Windows-1252). Every reading
// error throws UsageError "Invalid stream format"; a reader never reads
// past the end of the bytes, nor allocates more than they could hold.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {

class DataSet;
struct ColumnInfo;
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
    // The stream's format version as read (0: no signature); 1.91 written.
    double version = 1.91;
};

// Where the files of the stream's users differ.
struct VerFormat {
    // Texts, memos and field names in Windows-1252 rather than Latin-1.
    bool windows1252 = false;
    // Streams older than 1.905 (one without signature among them) carry no
    // presence byte before values other than texts, memos and blobs, and a
    // fixed field's descriptor must give the byte size of its kind.
    bool olderWithoutPresence = false;
};

// Reads a whole stream. A stream that does not start with "Ver" is the
// older form, which starts at the field count; a version below 1 counts
// as 1.
VerTable readVerStream(const QByteArray &bytes, const VerFormat &format = {});
// Writes the signature, version 1.91, the fields and the records. A true
// Boolean is all bits set (FF FF).
QByteArray writeVerStream(const VerTable &table, const VerFormat &format = {});

// The stream field of a column of that type (texts keep their length).
VerField verFieldOf(const QString &name, FieldType type, int size);
// The stored fields and all records of an open dataset, in its field order.
VerTable verTableOf(DataSet &dataSet);
// A value of a stream as a column of that kind takes it: a text cut to the
// column's size, a memo read for a binary column back to its bytes (in the
// format's code page), a Boolean as a number.
QVariant verValueForColumn(const QVariant &value, const ColumnInfo &column, const VerFormat &format = {});
// Appends the stream's records to an open dataset, fields matched by name
// (ignoring case); a stream field the dataset lacks is skipped.
void appendVerRecords(DataSet &dataSet, const VerTable &table);

} // namespace db
