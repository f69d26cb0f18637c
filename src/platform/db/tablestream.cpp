/*
 * Turns a memory table into bytes and back, either through the table's own binary form or as a
 * CBOR map of field definitions and row arrays. Saving picks the form by a flag, loading by the
 * first bytes. On the CBOR way, values are converted one by one under the type stored with their
 * field, so cborFromValue and valueFromCbor have to stay each other's inverse. Rows carry no
 * names: a value belongs to the field at the same position.
 */
#include "tablestream.h"

#include "dataset.h"
#include "datetext.h"
#include "dberror.h"
#include "decimal.h"
#include "query.h"
#include "values.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <iterator>

namespace db {

namespace {

// A name's position is the number of its FieldType: cborTypeName indexes with the enumerator and
// cborType casts the index back. A new enumerator needs its name at the matching place, and a name
// already written to streams has to stay, since it is looked up by its exact text.
const char *const kFieldTypeNames[] = {"Unknown", "SmallInt", "Integer", "BigInt", "Numeric", "Float", "Double",
                                       "Char", "VarChar", "Date", "Time", "Timestamp", "Boolean", "BlobText",
                                       "BlobBinary"};
const QString kCborFormat = QStringLiteral("tarvane-table");
QString cborTypeName(FieldType type)
{
    return QLatin1String(kFieldTypeNames[int(type)]);
}

FieldType cborType(const QString &name)
{
    for (int i = 0; i < int(std::size(kFieldTypeNames)); ++i)
        if (name == QLatin1String(kFieldTypeNames[i]))
            return FieldType(i);
    throw UsageError(QStringLiteral("The table stream names an unknown field type %1").arg(name));
}

QCborValue cborFromValue(const QVariant &v, FieldType type)
{
    if (isNullValue(v))
        return QCborValue(nullptr);
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return QCborValue(qint64(v.toLongLong()));
    // An exact number goes out as text, so that 0.10 does not pass through a binary fraction on
    // its way.
    case FieldType::Numeric:
        return QCborValue(v.metaType().id() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString()
                                                                            : v.toString());
    case FieldType::Float:
    case FieldType::Double:
        return QCborValue(v.metaType().id() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble()
                                                                            : v.toDouble());
    // An invalid date formats as an empty text, which valueFromCbor reads as NULL.
    case FieldType::Date: return QCborValue(v.toDate().toString(Qt::ISODate));
    case FieldType::Time: return QCborValue(v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    case FieldType::Timestamp:
        return QCborValue(v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    case FieldType::Boolean: return QCborValue(v.toBool());
    case FieldType::BlobBinary: return QCborValue(v.toByteArray());
    default: return QCborValue(v.toString());
    }
}

QVariant valueFromCbor(const QCborValue &c, FieldType type)
{
    // Undefined is what QCborArray gives past its end, so a row shorter than the field list reads
    // as NULL in the fields it lacks.
    if (c.isNull() || c.isUndefined())
        return QVariant();
    // A date that was none when written reads as none.
    const bool dated = type == FieldType::Date || type == FieldType::Time || type == FieldType::Timestamp;
    if (dated && c.toString().trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer: return int(c.toInteger());
    case FieldType::BigInt: return qlonglong(c.toInteger());
    case FieldType::Numeric: return QVariant::fromValue(Decimal::parse(c.toString()));
    case FieldType::Float:
    case FieldType::Double: return c.toDouble();
    // A stream read from a file is outside input: a day or a clock that
    // does not exist is refused, never read as another.
    case FieldType::Date: return dateFromText(c.toString(), QStringLiteral("in a table stream"));
    case FieldType::Time: return timeFromText(c.toString(), QStringLiteral("in a table stream"));
    case FieldType::Timestamp: return dateTimeFromText(c.toString(), QStringLiteral("in a table stream"));
    case FieldType::Boolean: return c.toBool();
    case FieldType::BlobBinary: return c.toByteArray();
    default: return c.toString();
    }
}

QByteArray encodeCbor(const MemTable &table)
{
    // The cast serves to call the table's accessors; definitions and values are read here, none is
    // set.
    auto &t = const_cast<MemTable &>(table);
    QCborArray fields;
    QVector<FieldType> types;
    for (int i = 0; i < t.fieldCount(); ++i) {
        const FieldDef &d = t.field(i).def();
        QCborMap f;
        f.insert(QStringLiteral("name"), d.name);
        f.insert(QStringLiteral("type"), cborTypeName(d.type));
        f.insert(QStringLiteral("size"), d.size);
        f.insert(QStringLiteral("scale"), d.scale);
        fields.append(f);
        types << d.type;
    }
    QCborArray rows;
    for (int r = 0; r < t.recordCount(); ++r) {
        QCborArray row;
        for (int i = 0; i < types.size(); ++i)
            row.append(cborFromValue(t.valueAt(r, i), types.at(i)));
        rows.append(row);
    }
    QCborMap doc;
    doc.insert(QStringLiteral("format"), kCborFormat);
    doc.insert(QStringLiteral("version"), 1);
    doc.insert(QStringLiteral("fields"), fields);
    doc.insert(QStringLiteral("rows"), rows);
    // The outer tag puts d9 d9 f7 at the front: d9 announces a two-byte tag number, and d9f7 is
    // 55799. Without it isCborTableStream would not know the bytes, and loadTableStream would hand
    // them to the binary reader.
    return QCborValue(QCborKnownTags::Signature, doc).toCbor();
}

void decodeCbor(const QByteArray &bytes, MemTable &table)
{
    QCborParserError error;
    const QCborValue tagged = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError || !tagged.isTag())
        throw UsageError(QStringLiteral("The table stream is not a valid CBOR document"));
    // Any tag has passed so far; the format text tells a table from other CBOR documents.
    // Something other than a map becomes an empty map here and so fails the same test.
    const QCborMap doc = tagged.taggedValue().toMap();
    if (doc.value(QStringLiteral("format")).toString() != kCborFormat)
        throw UsageError(QStringLiteral("The CBOR document is not a table stream"));
    const QCborArray fields = doc.value(QStringLiteral("fields")).toArray();
    QVector<FieldType> types;
    for (const QCborValue &f : fields) {
        const QCborMap m = f.toMap();
        const QString name = m.value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            throw UsageError(QStringLiteral("The table stream has a field without a name"));
        types << cborType(m.value(QStringLiteral("type")).toString());
        table.addField(name, types.last(), int(m.value(QStringLiteral("size")).toInteger()),
                       int(m.value(QStringLiteral("scale")).toInteger()));
    }
    table.open();
    // Rows are posted one at a time, so when a value throws, the rows before it are already in the
    // table.
    for (const QCborValue &r : doc.value(QStringLiteral("rows")).toArray()) {
        const QCborArray row = r.toArray();
        table.append();
        for (int i = 0; i < types.size(); ++i)
            table.field(i).setValue(valueFromCbor(row.at(i), types.at(i)));
        table.post();
    }
}

} // namespace

bool isCborTableStream(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray::fromHex("d9d9f7"));
}

bool isTableStream(const QByteArray &bytes)
{
    return bytes.isEmpty() || isCborTableStream(bytes) || bytes.startsWith("TVMEMTBL");
}

QByteArray saveTableStream(const MemTable &table, bool cbor)
{
    return cbor ? encodeCbor(table) : table.saveToBytes();
}

void loadTableStream(const QByteArray &bytes, MemTable &table)
{
    // decodeCbor adds its fields to the definitions it finds, so the former ones must go first.
    // They are gone even if loading then throws.
    table.close();
    table.clearFieldDefs();
    if (bytes.isEmpty()) {
        table.open();
        return;
    }
    if (isCborTableStream(bytes)) {
        decodeCbor(bytes, table);
        return;
    }
    // Whatever is not CBOR ends here, with or without the TVMEMTBL mark; refusing it is left to
    // loadFromBytes.
    table.loadFromBytes(bytes);
    table.open();
}

} // namespace db
