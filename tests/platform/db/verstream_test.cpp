// The older table stream: a definitions file laid out byte by byte, the
// older form without signature, damaged descriptors, and a round trip of
// the kinds of values the dashboards carry.
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/verstream.h"

#include <QDateTime>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Table streams are put together here byte by byte, read with readVerStream and compared with what
// writeVerStream gives back. The builder appends little-endian values and returns itself, so a
// chain of calls reads in stream order: signature, field count, field descriptors, then for each
// value a presence byte and its content. One sample serves both the reading test and, cut short,
// the damage test. The last test sends a MemTable through a stream into another one with different
// fields.
struct Bytes {
    QByteArray b;
    Bytes &raw(const char *s, int n) { b.append(s, n); return *this; }
    Bytes &i32(qint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); return *this; }
    Bytes &i16(qint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); return *this; }
    Bytes &u8(quint8 v) { b.append(char(v)); return *this; }
    // The bits are copied into an integer, since the byte order is set on integers.
    Bytes &f64(double d) { quint64 x; std::memcpy(&x, &d, 8); char c[8]; qToLittleEndian(x, c); b.append(c, 8); return *this; }
    Bytes &field(const char *name, qint32 size, qint16 code)
    {
        // The stated length counts the closing zero: "FieldName" has 9 letters and is written as
        // 10.
        const int n = int(strlen(name));
        return i32(size).i16(code).i16(qint16(n + 1)).raw(name, n).u8(0);
    }
    // Unlike a field name, a text value has no closing zero, and its length is the letters alone,
    // in 32 bits.
    Bytes &text(const char *s) { const int n = int(strlen(s)); return u8(1).i32(n).raw(s, n); }
};

// A definitions file: "Ver", 1.91, four fields, two records.
Bytes definitionsFile(bool signature = true)
{
    Bytes f;
    if (signature)
        f.raw("Ver", 3).f64(1.91);
    f.i32(4).field("FieldName", 31, 1).field("FieldType", 31, 1).field("FieldSize", 4, 3).field("FieldDomain", 31, 1);
    // A missing integer keeps its four bytes after the 0 flag, while a missing text is the flag
    // alone.
    f.text("QTY").text("INTEGER").u8(0).i32(0).u8(0);            // no size, no domain
    f.text("NOTE").text("VARCHAR").u8(1).i32(40).u8(0);
    return f;
}

} // namespace

TEST(VerStream, ReadsTheDefinitionsFileAsLaidOutAndWritesItBackByteForByte)
{
    for (bool signature : {true, false}) {
        const VerTable t = readVerStream(definitionsFile(signature).b);
        ASSERT_EQ(t.fields.size(), 4);
        EXPECT_EQ(t.fields.at(2).name, QStringLiteral("FieldSize"));
        EXPECT_EQ(t.fields.at(2).typeCode, vertype::Integer);
        EXPECT_EQ(t.fields.at(3).size, 31);
        ASSERT_EQ(t.records.size(), 2);
        EXPECT_EQ(t.records.at(0).at(0).toString(), QStringLiteral("QTY"));
        EXPECT_TRUE(t.records.at(0).at(2).isNull());
        EXPECT_TRUE(t.records.at(0).at(3).isNull());
        EXPECT_EQ(t.records.at(1).at(2).toInt(), 40);
        if (signature) {
            EXPECT_EQ(writeVerStream(t), definitionsFile().b);
        }
    }
}

TEST(VerStream, DamagedStreamsAreInvalid)
{
    Bytes longName;
    // The stated 256 agrees with the 255 letters and their zero, so the length itself is what is
    // wrong.
    longName.raw("Ver", 3).f64(1.91).i32(1).i32(31).i16(1).i16(256);
    longName.b.append(QByteArray(255, 'A')).append('\0');
    Bytes truncated = definitionsFile();
    // The last six bytes are a flag, no, rather the end is a four-byte 40 and a flag, so the cut
    // falls inside the number.
    truncated.b.chop(3);
    Bytes unknownType;
    unknownType.raw("Ver", 3).f64(1.91).i32(1).field("X", 4, 99);
    for (const QByteArray &bad : {longName.b, truncated.b, unknownType.b, QByteArray("Ver")}) {
        try {
            readVerStream(bad);
            ADD_FAILURE() << "read a damaged stream";
        } catch (const UsageError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid stream format"));
        }
    }
}

TEST(VerStream, DatesCountFromYearOneAndTablesRoundTripByFieldName)
{
    Bytes f;
    f.raw("Ver", 3).f64(1.91).i32(3).field("DAY", 4, 9).field("WHEN", 8, 11).field("ON", 2, 5);
    // Day 1 is 1 January of year 1, which makes 693594 the 30th of December 1899. A timestamp
    // counts milliseconds on the same scale, so 3600000 more is one o'clock. The Boolean takes two
    // bytes.
    f.u8(1).i32(693594).u8(1).f64(693594.0 * 86400000.0 + 3600000.0).u8(1).i16(1);
    const VerTable t = readVerStream(f.b);
    EXPECT_EQ(t.records.at(0).at(0).toDate(), QDate(1899, 12, 30));
    EXPECT_EQ(t.records.at(0).at(1).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(1, 0)));
    EXPECT_TRUE(t.records.at(0).at(2).toBool());

    MemTable source;
    source.addField(QStringLiteral("NAME"), FieldType::VarChar, 20);
    source.addField(QStringLiteral("WIDTH"), FieldType::Integer);
    source.addField(QStringLiteral("DAY"), FieldType::Date);
    source.addField(QStringLiteral("BODY"), FieldType::BlobBinary);
    source.open();
    source.append();
    source.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Sales"));
    source.fieldByName(QStringLiteral("WIDTH")).setValue(1200);
    source.fieldByName(QStringLiteral("DAY")).setValue(QDate(2026, 3, 1));
    // The length is given because the content begins with a zero byte, which would otherwise end
    // it.
    source.fieldByName(QStringLiteral("BODY")).setValue(QByteArray("\x00\x01nested", 8));
    source.post();

    // The target lacks WIDTH (skipped) and orders its fields otherwise.
    MemTable target;
    // Small letters against the source's capitals: fields are matched by name without regard to
    // case, not by position.
    target.addField(QStringLiteral("body"), FieldType::BlobBinary);
    target.addField(QStringLiteral("name"), FieldType::VarChar, 20);
    target.addField(QStringLiteral("day"), FieldType::Date);
    target.open();
    appendVerRecords(target, readVerStream(writeVerStream(verTableOf(source))));
    ASSERT_EQ(target.recordCount(), 1);
    EXPECT_EQ(target.valueAt(0, QStringLiteral("name")).toString(), QStringLiteral("Sales"));
    EXPECT_EQ(target.valueAt(0, QStringLiteral("day")).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(target.valueAt(0, QStringLiteral("body")).toByteArray(), QByteArray("\x00\x01nested", 8));
}
