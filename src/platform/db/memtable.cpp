/*
 * Keeps a table's rows in memory behind the DataSet interface and turns them into a versioned
 * binary stream and back. While the table is closed, field definitions and rows wait in
 * m_pendingDefs and m_loaded; opening passes both on to the base class, so loading means close,
 * fill those two, open. The writer and the reader must agree value by value, because the stream
 * repeats no types inside the rows. Sort fields, when set, order the rows on opening and on a
 * change of the sort list, and a posted record is moved on its own.
 */
#include "dataset.h"

#include "dberror.h"
#include "decimal.h"
#include "values.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

namespace db {

namespace {

// Eight bytes without a terminating zero, so sizeof gives exactly what is written and compared.
const char kMagic[8] = {'T', 'V', 'M', 'E', 'M', 'T', 'B', 'L'};
// Written right after the magic; load() refuses 0 and anything above this number.
constexpr quint32 kVersion = 1;
// The largest declared field size a table file may hold.
constexpr qint32 kMaxFieldSize = 1 << 20;

// Only the sign of the result counts. Two NULLs are equal, so the next sort field decides between
// them.
int compareValues(const QVariant &a, const QVariant &b, FieldType type)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1); // NULL sorts first
    switch (type) {
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::BlobText:
        // Text order follows the locale in use, so the same rows can sort differently on another
        // machine.
        return a.toString().localeAwareCompare(b.toString());
    case FieldType::Numeric: {
        const Decimal x = a.value<Decimal>(), y = b.value<Decimal>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
        break;
    }
    // Values that QVariant cannot order come back as Unordered and end up as 0, the same as equal
    // ones.
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

// Writes a flag byte, 1 for NULL with nothing after it, or 0 followed by the value in the form its
// declared type dictates. readValue() must take the same widths in the same order, or all that
// follows in the stream shifts.
void writeValue(QDataStream &out, const QVariant &v, const FieldDef &def)
{
    const bool null = isNullValue(v);
    out << quint8(null ? 1 : 0);
    if (null)
        return;
    switch (def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: out << qint32(v.toInt()); break;
    case FieldType::BigInt: out << qint64(v.toLongLong()); break;
    case FieldType::Numeric: {
        Decimal d;
        if (v.metaType().id() == qMetaTypeId<Decimal>())
            d = v.value<Decimal>();
        else
            d = Decimal::fromDouble(v.toDouble(), def.scale);
        // The scale goes out with each value, so a Decimal keeps its own scale even where it
        // differs from the field's.
        out << qint64(d.scaledValue()) << qint32(d.scale());
        break;
    }
    case FieldType::Float:
    case FieldType::Double:
        out << (v.metaType().id() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble());
        break;
    case FieldType::Date: out << v.toDate(); break;
    case FieldType::Time: out << v.toTime(); break;
    case FieldType::Timestamp: out << v.toDateTime(); break;
    case FieldType::Boolean: out << v.toBool(); break;
    case FieldType::BlobBinary: out << v.toByteArray(); break;
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::BlobText:
    case FieldType::Unknown: out << v.toString(); break;
    }
}

// A text or byte value declares its length first: one longer than what is
// left of the file is refused before anything is allocated for it.
bool lengthFits(QDataStream &in)
{
    QIODevice *device = in.device();
    // Peeking leaves the stream where it is, so the real read still starts at the length.
    const QByteArray prefix = device ? device->peek(4) : QByteArray();
    if (prefix.size() < 4)
        return true; // the read itself reports the missing bytes
    const quint32 length = qFromBigEndian<quint32>(prefix.constData());
    // Qt writes 0xFFFFFFFF for a null string or byte array, with no bytes after it. Otherwise,
    // with 10 bytes left of which 4 are the prefix, a length of 6 passes and 7 is refused.
    if (length == 0xFFFFFFFFu || qint64(length) <= device->bytesAvailable() - 4)
        return true;
    in.setStatus(QDataStream::ReadCorruptData);
    return false;
}

// Does not throw on short or damaged input: the failure stays in the stream status, which load()
// checks after each record.
QVariant readValue(QDataStream &in, const FieldDef &def)
{
    quint8 null = 0;
    in >> null;
    if (null)
        return QVariant();
    switch (def.type) {
    case FieldType::BlobBinary:
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::BlobText:
    case FieldType::Unknown:
        if (!lengthFits(in))
            return QVariant();
        break;
    default:
        break;
    }
    switch (def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer: { qint32 v = 0; in >> v; return int(v); }
    case FieldType::BigInt: { qint64 v = 0; in >> v; return qlonglong(v); }
    case FieldType::Numeric: {
        qint64 v = 0;
        qint32 scale = 0;
        in >> v >> scale;
        // A scale from the stream is forced into 0 to 18: 25 becomes 18 and -1 becomes 0.
        return QVariant::fromValue(Decimal(v, qBound(0, int(scale), 18)));
    }
    case FieldType::Float:
    case FieldType::Double: { double v = 0; in >> v; return v; }
    case FieldType::Date: { QDate v; in >> v; return v; }
    case FieldType::Time: { QTime v; in >> v; return v; }
    case FieldType::Timestamp: { QDateTime v; in >> v; return v; }
    case FieldType::Boolean: { bool v = false; in >> v; return v; }
    case FieldType::BlobBinary: { QByteArray v; in >> v; return v; }
    case FieldType::Char:
    case FieldType::VarChar:
    case FieldType::BlobText:
    case FieldType::Unknown: { QString v; in >> v; return v; }
    }
    return QVariant();
}

} // namespace

MemTable::MemTable(QObject *parent)
    : DataSet(parent)
{
}

void MemTable::addField(const QString &name, FieldType type, int size, int scale)
{
    // Definitions are taken over only in doOpen(), so one added to an open table would not take
    // part.
    if (isActive())
        throw UsageError(QStringLiteral("%1: fields cannot be added to an open table").arg(objectName()));
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.scale = scale;
    m_pendingDefs << f;
}

void MemTable::addField(const FieldDef &def)
{
    if (isActive())
        throw UsageError(QStringLiteral("%1: fields cannot be added to an open table").arg(objectName()));
    m_pendingDefs << def;
}

void MemTable::clearFieldDefs()
{
    if (isActive())
        throw UsageError(QStringLiteral("%1: fields cannot be removed from an open table").arg(objectName()));
    m_pendingDefs.clear();
    // Waiting rows hold their values by field position and mean nothing without the definitions,
    // so they go too.
    m_loaded.clear();
}

// Works on a closed table as well, where dropping the waiting rows is all there is to do. The
// field definitions stay.
void MemTable::emptyTable()
{
    m_loaded.clear();
    if (!isActive())
        return;
    // An edit in progress belongs to one of the records, so it is cancelled before they are
    // removed.
    if (isEditing())
        cancel();
    clearRecords();
    if (signalsAllowed()) {
        emit dataChanged(-1);
        emit currentRowChanged(-1);
    }
}

// The first sort field that differs decides. Records equal in all of them are less in neither
// direction, as std::stable_sort and std::upper_bound require. Names that match no field are
// passed over.
bool MemTable::lessBySort(const Record &a, const Record &b) const
{
    for (const QString &name : m_sortFields) {
        const int i = indexOfField(name);
        if (i < 0)
            continue;
        // By reference: a sorted list compares at every post.
        static const QVariant none;
        // A record with fewer values than the table has fields counts as NULL there.
        const QVariant &va = i < a.values.size() ? a.values.at(i) : none;
        const QVariant &vb = i < b.values.size() ? b.values.at(i) : none;
        const int c = compareValues(va, vb, m_defs.at(i).type);
        if (c != 0)
            return c < 0;
    }
    return false;
}

void MemTable::sortRecords()
{
    if (m_sortFields.isEmpty() || m_records.size() < 2)
        return;
    std::stable_sort(m_records.begin(), m_records.end(),
                     [this](const Record &a, const Record &b) { return lessBySort(a, b); });
}

// On a closed table or during an edit only the names are stored; a closed table is sorted in
// doOpen(). An empty list leaves the rows in their present order.
void MemTable::setSortFields(const QStringList &names)
{
    m_sortFields = names;
    if (!isActive() || isEditing())
        return;
    // The copy shares its value data with the record in the list, so the data pointer finds that
    // record again after the sort, even beside another row of equal content. Writing to either one
    // in between would detach it and break the match.
    Record current;
    if (const Record *r = currentRecord())
        current = *r;
    sortRecords();
    // Stay on the same record.
    for (int i = 0; i < m_records.size(); ++i)
        if (m_records.at(i).values.constData() == current.values.constData()) {
            m_row = i;
            break;
        }
    if (signalsAllowed()) {
        emit dataChanged(-1);
        emit currentRowChanged(m_row);
    }
}

// Returns the row where the record ends up. Say the sort values are 10, 20, 30 and the 10 is
// changed to 25: the test against the next record fails, the record is taken out and goes in
// between 20 and 30, and the result is 1.
int MemTable::placePostedRecord(int row)
{
    if (m_sortFields.isEmpty())
        return row;
    // A record still in order where it is stays there: an edit that leaves
    // its sort values as they were keeps it among the equal ones in the
    // order they were added. Asked where it stands, so that such a post
    // (every row of a loop over the list) moves no other record.
    const Record &here = m_records.at(row);
    const bool afterPrevious = row == 0 || !lessBySort(here, m_records.at(row - 1));
    const bool beforeNext = row + 1 >= m_records.size() || !lessBySort(m_records.at(row + 1), here);
    if (afterPrevious && beforeNext)
        return row;
    // The binary search needs the remaining records in order, so the changed one comes out first.
    // The reference taken above is invalid from here on.
    Record r = m_records.takeAt(row);
    const auto it = std::upper_bound(m_records.begin(), m_records.end(), r,
                                     [this](const Record &a, const Record &b) { return lessBySort(a, b); });
    const int pos = int(it - m_records.begin());
    m_records.insert(pos, std::move(r));
    return pos;
}

void MemTable::doOpen()
{
    // Definitions come before the sort, which looks up fields and their types by name.
    setDefs(m_pendingDefs);
    QVector<Record> loaded = std::move(m_loaded);
    m_loaded.clear();
    appendFetched(std::move(loaded));
    sortRecords();
}

// Nothing has to be stored elsewhere on a post or a delete: the records in memory are the table.
void MemTable::doPost(Record &record, bool inserting)
{
    Q_UNUSED(record);
    Q_UNUSED(inserting);
}

void MemTable::doDelete(const Record &record)
{
    Q_UNUSED(record);
}

QByteArray MemTable::saveToBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixed to the same number as in load(), so that a newer Qt still reads and writes the same
    // encoding.
    out.setVersion(QDataStream::Qt_6_0);
    out.writeRawData(kMagic, sizeof kMagic);
    out << kVersion;
    const QVector<FieldDef> &defs = isActive() ? m_defs : m_pendingDefs;
    out << quint32(defs.size());
    for (const FieldDef &f : defs)
        out << f.name << qint32(f.type) << qint32(f.size) << qint32(f.scale) << f.required;
    const QVector<Record> &rows = isActive() ? m_records : m_loaded;
    // A record being inserted is not part of the table yet.
    const int skip = isActive() && state() == DataSetState::Insert ? recNo() : -1;
    // The count must match the rows that follow: with five rows and an insert in progress, 4 is
    // written and the loop passes over the new row.
    out << quint32(rows.size() - (skip >= 0 ? 1 : 0));
    for (int r = 0; r < rows.size(); ++r) {
        if (r == skip)
            continue;
        for (int i = 0; i < defs.size(); ++i)
            writeValue(out, rows.at(r).values.value(i), defs.at(i));
    }
    return bytes;
}

// QSaveFile replaces the target only in commit(), so a failure leaves an existing file as it was.
// A failed write also makes commit() fail, which is why the result of write() is not looked at.
void MemTable::saveToFile(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw UsageError(QStringLiteral("Cannot write table file %1: %2").arg(path, file.errorString()));
    file.write(saveToBytes());
    if (!file.commit())
        throw UsageError(QStringLiteral("Cannot write table file %1: %2").arg(path, file.errorString()));
}

// Parses into local variables and touches the table only after the last check, so bad input leaves
// the present contents in place. The source serves only to name the data in messages.
void MemTable::load(const QByteArray &bytes, const QString &source)
{
    auto bad = [&](const QString &why) {
        return UsageError(QStringLiteral("%1 is not a valid table file: %2").arg(source, why));
    };
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    char magic[sizeof kMagic] = {};
    if (in.readRawData(magic, sizeof magic) != int(sizeof magic) || memcmp(magic, kMagic, sizeof magic) != 0)
        throw bad(QStringLiteral("unknown format"));
    quint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok || version == 0 || version > kVersion)
        throw bad(QStringLiteral("unsupported version %1").arg(version));
    quint32 fieldCount = 0;
    in >> fieldCount;
    if (in.status() != QDataStream::Ok || fieldCount > 4096)
        throw bad(QStringLiteral("bad field list"));
    QVector<FieldDef> defs;
    for (quint32 i = 0; i < fieldCount; ++i) {
        FieldDef f;
        qint32 type = 0, size = 0, scale = 0;
        in >> f.name >> type >> size >> scale >> f.required;
        // Types are stored as enum numbers, so the range is checked before the cast, and
        // renumbering FieldType would change what saved tables mean.
        if (in.status() != QDataStream::Ok || type < int(FieldType::Unknown) || type > int(FieldType::BlobBinary)
            || f.name.isEmpty() || size < 0 || size > kMaxFieldSize)
            throw bad(QStringLiteral("bad field %1").arg(i + 1));
        f.type = FieldType(type);
        f.size = size;
        f.scale = qBound(0, int(scale), 18);
        defs << f;
    }
    quint32 recordCount = 0;
    in >> recordCount;
    if (in.status() != QDataStream::Ok)
        throw bad(QStringLiteral("truncated"));
    // Every value takes at least its null flag: a count of records the
    // rest of the file cannot hold is refused before any is made.
    const qint64 left = in.device() ? in.device()->bytesAvailable() : 0;
    // Ten records of three fields need at least 30 bytes, so with 29 left the count is refused.
    // Records without fields would take no bytes and escape this limit, so they are refused
    // outright.
    if (recordCount > 0 && (defs.isEmpty() || qint64(recordCount) * defs.size() > left))
        throw bad(QStringLiteral("%1 records declared in %2 bytes").arg(recordCount).arg(left));
    QVector<Record> rows;
    // The reservation stops at 100000 records; beyond that the list grows as records are really
    // read.
    rows.reserve(int(qMin<quint32>(recordCount, 100000)));
    for (quint32 r = 0; r < recordCount; ++r) {
        Record rec;
        rec.values.reserve(defs.size());
        for (const FieldDef &f : std::as_const(defs))
            rec.values << readValue(in, f);
        if (in.status() != QDataStream::Ok)
            throw bad(QStringLiteral("truncated or damaged at record %1").arg(r + 1));
        // Both start out equal, so a loaded row shows no changes.
        rec.original = rec.values;
        rows << std::move(rec);
    }
    if (!in.atEnd())
        throw bad(QStringLiteral("unexpected data after the records"));
    // Closing comes before the two members are filled, and open() then picks them up through
    // doOpen().
    close();
    m_pendingDefs = defs;
    m_loaded = std::move(rows);
    open();
}

void MemTable::loadFromBytes(const QByteArray &bytes)
{
    load(bytes, objectName().isEmpty() ? QStringLiteral("data") : objectName());
}

void MemTable::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("Cannot read table file %1: %2").arg(path, file.errorString()));
    load(file.readAll(), path);
}

} // namespace db
