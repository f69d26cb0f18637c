/*
 * Reads and writes the "Ver" stream: an optional signature with a version, a list of field
 * descriptors, then the records back to back until the bytes end. Nothing in the stream marks
 * where a record or value starts, so the descriptors alone steer the reading, and one wrong width
 * shifts everything after it. Reader and writer therefore share isTextKind, isBlobKind and
 * fixedSize, which sort a type code into one of three layouts. The remaining functions carry
 * datasets into a VerTable and a VerTable's records into a dataset.
 */
#include "verstream.h"

#include "dataset.h"
#include "dberror.h"
#include "decimal.h"
#include "query.h"
#include "values.h"
#include "windows1252.h"

#include <QDateTime>
#include <QtEndian>
#include <cstring>

namespace db {

namespace {

// Lies above kPresenceVersion, so what writeVerStream produces is read with presence bytes under
// either setting of the format.
constexpr double kVersion = 1.91;
// The first version whose fixed values carry a presence byte.
constexpr double kPresenceVersion = 1.905;
// Day 1 is 1 January of year 1; QDate counts Julian days.
constexpr qint64 kJulianOfDayZero = 1721425;
constexpr qint64 kMsPerDay = 86400000;

UsageError invalid()
{
    return UsageError(QStringLiteral("Invalid stream format"));
}

// Codes 13 to 19 are blobs in one run; WideMemo (25) stands apart because text, number and
// timestamp codes lie between.
bool isBlobKind(int code)
{
    return (code >= vertype::Blob && code <= vertype::TypedBinary) || code == vertype::WideMemo;
}

bool isTextKind(int code)
{
    return code == vertype::Text || code == vertype::WideText || code == vertype::Guid;
}

// The byte size of one fixed value (the descriptor's size is kept for
// texts only: it is the declared length there).
int fixedSize(const VerField &f)
{
    // These widths must match what fixedValue reads and putFixed writes. A packed decimal has 2
    // bytes of header and 32 bytes for up to 64 digits; a SqlTimestamp has six 16-bit parts and a
    // 32-bit fraction. The result -1 marks a code without a fixed width, which readVerStream
    // refuses for anything but texts and blobs.
    switch (f.typeCode) {
    case vertype::SmallInt: case vertype::Word: case vertype::Boolean: return 2;
    case vertype::Integer: case vertype::AutoInc: case vertype::LongWord: case vertype::Date:
    case vertype::Time: return 4;
    case vertype::Double: case vertype::Currency: case vertype::DateTime: case vertype::LargeInt: return 8;
    case vertype::Bcd: case vertype::FmtBcd: return 34;
    case vertype::SqlTimestamp: return 16;
    case vertype::ShortInt: case vertype::Byte: return 1;
    case vertype::Extended: return 10;
    default: return -1;
    }
}

// Keeps a reference to the bytes, not a copy, and hands out pointers into them: both are good only
// while the caller's array lives unchanged.
class Reader {
public:
    explicit Reader(const QByteArray &b) : m_b(b) {}
    bool atEnd() const { return m_pos >= m_b.size(); }
    const char *take(qint64 n)
    {
        // Compared with what is left rather than by adding n to the position, which a huge n could
        // overflow. Negative lengths read from the stream are caught here too.
        if (n < 0 || n > m_b.size() - m_pos)
            throw invalid();
        const char *p = m_b.constData() + m_pos;
        m_pos += n;
        return p;
    }
    template <typename T> T le()
    {
        return qFromLittleEndian<T>(take(sizeof(T)));
    }
    qint64 pos() const { return m_pos; }

private:
    const QByteArray &m_b;
    qint64 m_pos = 0;
};

QString textOf(const char *p, qint64 n, const VerFormat &format)
{
    // Wraps the bytes without copying them; the wrapper does not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(p, n);
    return format.windows1252 ? Windows1252Text(bytes) : QString::fromLatin1(bytes);
}

QByteArray bytesOf(const QString &s, const VerFormat &format)
{
    return format.windows1252 ? Windows1252Bytes(s) : s.toLatin1();
}

double readDouble(const char *p)
{
    // Copied bit by bit, because p may lie at any address and need not be aligned for a double.
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void putDouble(QByteArray &out, double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof d);
    char b[8];
    qToLittleEndian(bits, b);
    out.append(b, 8);
}

template <typename T> void put(QByteArray &out, T v)
{
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
}

QDateTime dateTimeOf(double stamp)
{
    // The stamp counts milliseconds from day zero. 63082411200000 divided by 86400000 gives day
    // 730120, which is 1 January 2000, and leaves 43200000 ms, which is noon.
    const qint64 ms = qint64(stamp);
    const QDate day = QDate::fromJulianDay(ms / kMsPerDay + kJulianOfDayZero);
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(ms % kMsPerDay)));
}

// A packed decimal: precision, sign and places, then two digits a byte.
QVariant bcdOf(const char *p)
{
    const int precision = quint8(p[0]);
    const int places = quint8(p[1]) & 0x3F;
    const bool negative = quint8(p[1]) & 0x80;
    // More than 64 digits would run past the 34 bytes of the value, and more places than digits
    // would put the point before the start of the text.
    if (precision > 64 || places > precision)
        throw invalid();
    QString digits;
    for (int i = 0; i < precision; ++i) {
        // The high half of a byte comes first. The bytes 05 82 12 34 50 mean five digits,
        // negative, two places: 12345 becomes -123.45. A half above 9 gives a character that is no
        // digit, which is left to Decimal::fromString to refuse.
        const quint8 b = quint8(p[2 + i / 2]);
        digits += QChar(u'0' + ((i % 2 == 0) ? (b >> 4) : (b & 0x0F)));
    }
    if (places > 0)
        digits.insert(digits.size() - places, QLatin1Char('.'));
    // With as many places as digits the text starts at the point (.25 becomes 0.25); with no
    // digits at all it becomes 0.
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('.')))
        digits.prepend(QLatin1Char('0'));
    if (negative)
        digits.prepend(QLatin1Char('-'));
    Decimal d;
    if (!Decimal::fromString(digits, &d))
        throw invalid();
    return QVariant::fromValue(d);
}

QVariant fixedValue(const VerField &f, const char *p)
{
    switch (f.typeCode) {
    case vertype::SmallInt: return int(qFromLittleEndian<qint16>(p));
    case vertype::Word: return int(qFromLittleEndian<quint16>(p));
    case vertype::Boolean: return qFromLittleEndian<quint16>(p) != 0;
    case vertype::Integer: case vertype::AutoInc: return qFromLittleEndian<qint32>(p);
    case vertype::LongWord: return qint64(qFromLittleEndian<quint32>(p));
    case vertype::LargeInt: return qFromLittleEndian<qint64>(p);
    case vertype::ShortInt: return int(qint8(p[0]));
    case vertype::Byte: return int(quint8(p[0]));
    case vertype::Double: case vertype::Currency: return readDouble(p);
    case vertype::Date: return QDate::fromJulianDay(qFromLittleEndian<qint32>(p) + kJulianOfDayZero);
    case vertype::Time: return QTime::fromMSecsSinceStartOfDay(qFromLittleEndian<qint32>(p));
    case vertype::DateTime: return dateTimeOf(readDouble(p));
    case vertype::Bcd: case vertype::FmtBcd: return bcdOf(p);
    case vertype::SqlTimestamp: {
        const QDate d(qFromLittleEndian<qint16>(p), qFromLittleEndian<quint16>(p + 2),
                      qFromLittleEndian<quint16>(p + 4));
        // The fraction is divided by a million to give milliseconds: 250000000 becomes 250.
        const QTime t(qFromLittleEndian<quint16>(p + 6), qFromLittleEndian<quint16>(p + 8),
                      qFromLittleEndian<quint16>(p + 10), int(qFromLittleEndian<quint32>(p + 12) / 1000000));
        return QDateTime(d, t);
    }
    default: return QVariant(); // an extended float: no type of ours holds it
    }
}

int codeOf(const FieldDef &def)
{
    switch (def.type) {
    case FieldType::SmallInt: return vertype::SmallInt;
    case FieldType::Integer: return vertype::Integer;
    case FieldType::BigInt: return vertype::LargeInt;
    // Currency is written by putFixed as an eight-byte double, so a Numeric leaves its exact form
    // here.
    case FieldType::Numeric: return vertype::Currency;
    case FieldType::Float: case FieldType::Double: return vertype::Double;
    case FieldType::Date: return vertype::Date;
    case FieldType::Time: return vertype::Time;
    case FieldType::Timestamp: return vertype::DateTime;
    case FieldType::Boolean: return vertype::Boolean;
    case FieldType::BlobText: return vertype::Memo;
    case FieldType::BlobBinary: return vertype::Blob;
    case FieldType::Char: case FieldType::VarChar: case FieldType::Unknown: break;
    }
    return vertype::Text;
}

double stampOf(const QDateTime &dt)
{
    // The inverse of dateTimeOf. It takes the date and clock as the value shows them, with no
    // conversion between time zones.
    return double((dt.date().toJulianDay() - kJulianOfDayZero) * kMsPerDay + dt.time().msecsSinceStartOfDay());
}

void putFixed(QByteArray &out, const VerField &f, const QVariant &v, bool null)
{
    // A NULL still fills the full width with zeros, because the reader skips that width after the
    // presence byte. Unsigned kinds go through the signed type of the same size: 65535 in a Word
    // is stored as FF FF and read back as 65535.
    switch (f.typeCode) {
    case vertype::SmallInt: case vertype::Word: put<qint16>(out, null ? 0 : qint16(v.toInt())); return;
    case vertype::Boolean: put<qint16>(out, !null && v.toBool() ? qint16(-1) : qint16(0)); return;
    case vertype::Integer: case vertype::AutoInc: case vertype::LongWord:
        put<qint32>(out, null ? 0 : qint32(v.toLongLong())); return;
    case vertype::LargeInt: put<qint64>(out, null ? 0 : v.toLongLong()); return;
    case vertype::Double: case vertype::Currency:
        putDouble(out, null ? 0.0
                            : (v.metaType().id() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble()
                                                                           : v.toDouble()));
        return;
    case vertype::Date: put<qint32>(out, null ? 0 : qint32(v.toDate().toJulianDay() - kJulianOfDayZero)); return;
    case vertype::Time: put<qint32>(out, null ? 0 : v.toTime().msecsSinceStartOfDay()); return;
    case vertype::DateTime: putDouble(out, null ? 0.0 : stampOf(v.toDateTime())); return;
    default: throw UsageError(QStringLiteral("Field %1: its type cannot be written to the stream").arg(f.name));
    }
}

} // namespace

VerTable readVerStream(const QByteArray &bytes, const VerFormat &format)
{
    Reader in(bytes);
    VerTable t;
    t.version = 0.0;
    if (bytes.startsWith("Ver")) {
        in.take(3);
        t.version = readDouble(in.take(8));
        if (!(t.version >= 1.0)) // NaN among them
            t.version = 1.0;
    }
    // Only a format with olderWithoutPresence lets the version decide; otherwise presence bytes
    // are expected even in a stream without signature, whose version stays 0.
    const bool presence = !format.olderWithoutPresence || t.version >= kPresenceVersion;
    const qint32 count = in.le<qint32>();
    // A descriptor takes at least nine bytes.
    if (count <= 0 || count > 4096 || qint64(count) * 9 > bytes.size() - in.pos())
        throw invalid();
    for (int i = 0; i < count; ++i) {
        VerField f;
        f.size = in.le<qint32>();
        f.typeCode = in.le<qint16>();
        const int nameLength = in.le<qint16>();
        // The length includes the closing zero byte, so a field called "Name" has 5 here, and 1
        // means an empty name.
        if (nameLength < 1 || nameLength > 255 || f.size < 0)
            throw invalid();
        if (!isTextKind(f.typeCode) && !isBlobKind(f.typeCode)) {
            const int size = fixedSize(f);
            // Refusing codes of unknown width now means that the record loop can rely on fixedSize
            // being positive.
            if (size < 0 || (format.olderWithoutPresence && f.size != size))
                throw invalid();
        }
        f.name = textOf(in.take(nameLength - 1), nameLength - 1, format);
        if (*in.take(1) != 0)
            throw invalid();
        t.fields << f;
    }
    // Each field takes at least one byte and there is at least one field, so every round moves
    // forward. A record cut short makes take() throw.
    while (!in.atEnd()) {
        QVariantList record;
        for (const VerField &f : std::as_const(t.fields)) {
            if (isBlobKind(f.typeCode)) {
                // Blobs have no presence byte: length 0 stands for NULL, so an empty blob cannot
                // be told from a missing one.
                const qint32 n = in.le<qint32>();
                const char *p = in.take(n);
                if (f.typeCode == vertype::Memo || f.typeCode == vertype::FmtMemo)
                    record << (n ? QVariant(textOf(p, n, format)) : QVariant());
                else if (f.typeCode == vertype::WideMemo)
                    record << (n ? QVariant(QString::fromUtf16(reinterpret_cast<const char16_t *>(p), n / 2))
                                 : QVariant());
                else
                    record << (n ? QVariant(QByteArray(p, n)) : QVariant());
                continue;
            }
            const bool textKind = isTextKind(f.typeCode);
            quint8 present = 1;
            if (textKind || presence) {
                present = quint8(*in.take(1));
                // Any other byte means the reading position no longer fits the data.
                if (present > 1)
                    throw invalid();
            }
            if (textKind) {
                if (!present) {
                    record << QVariant();
                    continue;
                }
                const qint32 chars = in.le<qint32>();
                if (chars < 0)
                    throw invalid();
                if (f.typeCode == vertype::WideText) {
                    // The bytes are claimed before the string is allocated, so a false count
                    // throws first. The product is 64-bit because twice a large count would
                    // overflow 32 bits.
                    const char *p = in.take(qint64(chars) * 2);
                    QString s(chars, Qt::Uninitialized);
                    for (qint32 c = 0; c < chars; ++c)
                        s[c] = QChar(qFromLittleEndian<quint16>(p + 2 * c));
                    record << s;
                } else {
                    record << textOf(in.take(chars), chars, format);
                }
                continue;
            }
            // The bytes are taken even when the value is absent; otherwise the next field would
            // start inside this one.
            const char *p = in.take(fixedSize(f));
            record << (present ? fixedValue(f, p) : QVariant());
        }
        t.records << record;
    }
    return t;
}

QByteArray writeVerStream(const VerTable &table, const VerFormat &format)
{
    QByteArray out("Ver");
    putDouble(out, kVersion);
    put<qint32>(out, qint32(table.fields.size()));
    for (const VerField &f : table.fields) {
        const QByteArray name = bytesOf(f.name, format);
        // 254 bytes and the closing zero make 255, the longest name readVerStream accepts.
        if (name.size() > 254)
            throw UsageError(QStringLiteral("Field name too long for the stream: %1").arg(f.name));
        put<qint32>(out, isTextKind(f.typeCode) ? f.size : (isBlobKind(f.typeCode) ? 0 : fixedSize(f)));
        put<qint16>(out, qint16(f.typeCode));
        put<qint16>(out, qint16(name.size() + 1));
        out += name;
        out += '\0';
    }
    for (const QVariantList &record : table.records)
        for (int i = 0; i < table.fields.size(); ++i) {
            const VerField &f = table.fields.at(i);
            // value() gives an invalid variant past the end, so a record shorter than the field
            // list is filled up with NULLs.
            const QVariant v = record.value(i);
            const bool null = isNullValue(v);
            if (isBlobKind(f.typeCode)) {
                QByteArray data;
                // Bytes go out as they are, even in a memo field; only other values pass through
                // the code page.
                if (!null)
                    data = f.typeCode == vertype::WideMemo
                               ? QByteArray(reinterpret_cast<const char *>(v.toString().utf16()),
                                            v.toString().size() * 2)
                               : (v.metaType().id() == QMetaType::QByteArray ? v.toByteArray()
                                                                              : bytesOf(v.toString(), format));
                put<qint32>(out, qint32(data.size()));
                out += data;
                continue;
            }
            out += char(null ? 0 : 1);
            if (isTextKind(f.typeCode)) {
                if (null)
                    continue;
                const QString s = v.toString();
                // The length counts UTF-16 units, and for 8-bit texts the reader takes that many
                // bytes, so bytesOf must give exactly one byte per unit.
                put<qint32>(out, qint32(s.size()));
                if (f.typeCode == vertype::WideText)
                    for (QChar c : s)
                        put<quint16>(out, c.unicode());
                else
                    out += bytesOf(s, format);
                continue;
            }
            putFixed(out, f, v, null);
        }
    return out;
}

VerField verFieldOf(const QString &name, FieldType type, int size)
{
    FieldDef def;
    def.type = type;
    const int code = codeOf(def);
    // Only texts carry a size; writeVerStream works out the others from the type code.
    return VerField{name, code, code == vertype::Text ? size : 0};
}

VerTable verTableOf(DataSet &dataSet)
{
    VerTable t;
    for (const FieldDef &def : dataSet.fieldDefs())
        t.fields << verFieldOf(def.name, def.type, def.size);
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        QVariantList record;
        for (int i = 0; i < t.fields.size(); ++i)
            record << dataSet.valueAt(row, i);
        t.records << record;
    }
    return t;
}

QVariant verValueForColumn(const QVariant &value, const ColumnInfo &column, const VerFormat &format)
{
    if (isNullValue(value))
        return QVariant();
    const bool text = value.metaType().id() == QMetaType::QString;
    switch (column.type) {
    case FieldType::Char:
    case FieldType::VarChar: {
        const QString s = value.toString();
        // A charLength of 0 or less sets no limit.
        return column.charLength > 0 && s.size() > column.charLength ? s.left(column.charLength) : s;
    }
    case FieldType::BlobBinary:
        // Gives back the original bytes only with the same code page the stream was read with.
        return text ? QVariant(bytesOf(value.toString(), format)) : value;
    case FieldType::SmallInt:
    case FieldType::Integer:
        return value.metaType().id() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : QVariant(value.toInt());
    case FieldType::BigInt:
        // A double loses its fraction: 2.7 becomes 2.
        return value.metaType().id() == QMetaType::Double ? QVariant(qint64(value.toDouble()))
                                                          : QVariant(value.toLongLong());
    default:
        return value;
    }
}

void appendVerRecords(DataSet &dataSet, const VerTable &table)
{
    // Names are looked up once, before the records; -1 marks a stream field without a counterpart.
    QList<int> target;
    for (const VerField &f : table.fields) {
        Field *field = dataSet.findField(f.name);
        target << (field ? field->index() : -1);
    }
    // A NULL is not set at all, so the field keeps what append() gave it.
    for (const QVariantList &record : table.records) {
        dataSet.append();
        for (int i = 0; i < target.size(); ++i)
            if (target.at(i) >= 0 && !isNullValue(record.value(i)))
                dataSet.field(target.at(i)).setValue(record.value(i));
        dataSet.post();
    }
}

} // namespace db
