// The in-memory table and its file.
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "support/testdb.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Exercises the in-memory table: typed fields, sorting, searching, and saving to a file or byte
// array and loading it back. Three of the tests lay out nine fields here and fill rows through
// add(), which appends, sets three fields and posts. Fields must be defined before open(), as an
// open table refuses new ones. Other tests feed damaged or handmade bytes to the loader, which
// must throw UsageError and leave the table inactive.
void define(MemTable &t)
{
    t.addField(QStringLiteral("ID"), FieldType::Integer);
    t.addField(QStringLiteral("NAME"), FieldType::VarChar, 40);
    t.addField(QStringLiteral("PRICE"), FieldType::Numeric, 15, 4);
    t.addField(QStringLiteral("WHEN"), FieldType::Timestamp);
    t.addField(QStringLiteral("DAY"), FieldType::Date);
    t.addField(QStringLiteral("OK"), FieldType::Boolean);
    t.addField(QStringLiteral("DATA"), FieldType::BlobBinary);
    t.addField(QStringLiteral("BIG"), FieldType::BigInt);
    t.addField(QStringLiteral("RATE"), FieldType::Double);
}

// The posted row stays current, which callers rely on when they go on to edit it. The price is
// passed as text so that 12345678.9012 never goes through a double, and a null string gives a null
// price.
void add(MemTable &t, int id, const QString &name, const QString &price)
{
    t.append();
    t.fieldByName(QStringLiteral("ID")).setValue(id);
    t.fieldByName(QStringLiteral("NAME")).setValue(name);
    t.fieldByName(QStringLiteral("PRICE")).setValue(price);
    t.post();
}

} // namespace

TEST(MemTableTest, SavesAndLoadsEveryType)
{
    MemTable t;
    t.setObjectName(QStringLiteral("mtItems"));
    define(t);
    t.open();
    add(t, 1, QStringLiteral("Zebra"), QStringLiteral("12345678.9012"));
    add(t, 2, QStringLiteral("ähnlich"), QStringLiteral("0.5"));
    // Edits row 2, the one just posted. Rows 1 and 3 never get the remaining fields, so row 3 can
    // show that nulls survive the file.
    t.edit();
    t.fieldByName(QStringLiteral("WHEN")).setValue(QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9, 10)));
    t.fieldByName(QStringLiteral("DAY")).setValue(QDate(2023, 5, 6));
    t.fieldByName(QStringLiteral("OK")).setValue(QStringLiteral("T"));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    t.fieldByName(QStringLiteral("DATA")).setValue(QByteArray("\x00\x01", 2));
    // Too large for 32 bits, so a value cut short on the way would show.
    t.fieldByName(QStringLiteral("BIG")).setValue(5000000000LL);
    t.fieldByName(QStringLiteral("RATE")).setValue(0.125);
    t.post();
    add(t, 3, QStringLiteral("Null price"), QString());

    const QString path = testsupport::scratchDir() + QStringLiteral("/items.tbl");
    t.saveToFile(path);
    MemTable u;
    // `u` has no fields defined: the file supplies the structure as well as the rows, and loading
    // opens the table.
    u.loadFromFile(path);
    ASSERT_TRUE(u.isActive());
    ASSERT_EQ(u.recordCount(), 3);
    EXPECT_EQ(u.fieldNames(), t.fieldNames());
    u.first();
    EXPECT_EQ(u.fieldByName(QStringLiteral("PRICE")).value().value<Decimal>().toString(), QStringLiteral("12345678.9012"));
    u.next();
    EXPECT_EQ(u.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("ähnlich"));
    EXPECT_EQ(u.fieldByName(QStringLiteral("WHEN")).asDateTime(), QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9, 10)));
    EXPECT_EQ(u.fieldByName(QStringLiteral("DAY")).value().toDate(), QDate(2023, 5, 6));
    EXPECT_TRUE(u.fieldByName(QStringLiteral("OK")).asBool());
    EXPECT_EQ(u.fieldByName(QStringLiteral("DATA")).value().toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(u.fieldByName(QStringLiteral("BIG")).asInt64(), 5000000000LL);
    EXPECT_DOUBLE_EQ(u.fieldByName(QStringLiteral("RATE")).asDouble(), 0.125);
    u.next();
    EXPECT_TRUE(u.fieldByName(QStringLiteral("PRICE")).isNull());
    EXPECT_TRUE(u.fieldByName(QStringLiteral("WHEN")).isNull());

    // Bytes round trip, and a table being inserted into saves only posted rows.
    t.append();
    const QByteArray bytes = t.saveToBytes();
    t.cancel();
    MemTable v;
    v.loadFromBytes(bytes);
    EXPECT_EQ(v.recordCount(), 3);
}

TEST(MemTableTest, BadFilesNameTheFile)
{
    MemTable t;
    define(t);
    t.open();
    add(t, 1, QStringLiteral("A"), QStringLiteral("1"));
    add(t, 2, QStringLiteral("B"), QStringLiteral("2"));
    const QByteArray good = t.saveToBytes();
    const QString dir = testsupport::scratchDir();
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    QByteArray flipped = good;
    // Falls within the eight-byte signature that starts every saved table.
    flipped[2] = 'X';
    QByteArray future = good;
    // The signature takes bytes 0 to 7 and the version bytes 8 to 11, high byte first, so changing
    // the last one turns version 1 into 99.
    future[11] = char(99); // version
    // Each entry breaks the file at a different point: ten bytes end in the middle of the version,
    // three missing bytes cut the last row, and two extra ones show that the loader expects the
    // data to end where the table does.
    const Case cases[] = {
        {"empty.tbl", QByteArray()},
        {"truncated.tbl", good.left(good.size() - 3)},
        {"header.tbl", good.left(10)},
        {"magic.tbl", flipped},
        {"version.tbl", future},
        {"trailing.tbl", good + "xx"},
        {"text.tbl", QByteArray("ID;NAME\n1;A\n")},
    };
    for (const Case &c : cases) {
        const QString path = dir + QLatin1Char('/') + QString::fromLatin1(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        MemTable u;
        try {
            u.loadFromFile(path);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const UsageError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        EXPECT_FALSE(u.isActive());
    }
    MemTable missing;
    EXPECT_THROW(missing.loadFromFile(dir + QStringLiteral("/none.tbl")), UsageError);
}

// A file that declares more than it holds is refused at once, before
// anything is made for what it declares.
TEST(MemTableTest, ImpossibleSizesAreRefusedBeforeAllocating)
{
    // Writes the saved format by hand: signature, version 1, field count, a description of each
    // field, then the record count. `rest` adds the row data, if any, so a header can promise more
    // than follows it.
    auto file = [](int fields, qint32 fieldSize, quint32 records, const std::function<void(QDataStream &)> &rest) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Pins the encoding of strings and numbers, whatever Qt the test is built with.
        out.setVersion(QDataStream::Qt_6_0);
        out.writeRawData("TVMEMTBL", 8);
        out << quint32(1) << quint32(fields);
        for (int i = 0; i < fields; ++i)
            out << QStringLiteral("F%1").arg(i) << qint32(FieldType::VarChar) << fieldSize << qint32(0) << false;
        out << records;
        if (rest)
            rest(out);
        return bytes;
    };
    // The first two declare 4294967295 records and hold none; the second has no fields either, so
    // its rows would need no field data to be missed. The third announces 2147483632 and has four
    // bytes left after it. The last two have no records, and a field size that is negative or the
    // largest a qint32 can hold.
    const QByteArray cases[] = {
        file(1, 50, 0xFFFFFFFFu, {}),
        file(0, 0, 0xFFFFFFFFu, {}),
        file(1, 50, 1, [](QDataStream &out) { out << quint8(0) << quint32(0x7FFFFFF0u) << quint32(0); }),
        file(1, -5, 0, {}),
        file(1, 0x7FFFFFFF, 0, {}),
    };
    int n = 0;
    for (const QByteArray &bytes : cases) {
        QElapsedTimer clock;
        clock.start();
        MemTable t;
        EXPECT_THROW(t.loadFromBytes(bytes), UsageError) << "case " << n;
        // Time stands in for allocation: building what the header declares would take far longer
        // than refusing it.
        EXPECT_LT(clock.elapsed(), 1000) << "case " << n;
        EXPECT_FALSE(t.isActive());
        ++n;
    }
}

TEST(MemTableTest, SortsEmptiesAndKeepsStructure)
{
    MemTable t;
    define(t);
    t.setSortFields({QStringLiteral("NAME")});
    t.open();
    add(t, 1, QStringLiteral("Charlie"), QStringLiteral("1"));
    add(t, 2, QStringLiteral("Alpha"), QStringLiteral("2"));
    // Positions count from 0. Alpha is posted after Charlie but sorts before it, and the cursor
    // follows the record to the front.
    EXPECT_EQ(t.recNo(), 0); // the posted record moved to its place
    add(t, 3, QStringLiteral("Bravo"), QStringLiteral("3"));
    QStringList names;
    for (t.first(); !t.eof(); t.next())
        names << t.fieldByName(QStringLiteral("NAME")).asString();
    EXPECT_EQ(names, (QStringList{"Alpha", "Bravo", "Charlie"}));
    // Needs both options: "brav" differs from "Bravo" in case and is only its beginning. The field
    // name is matched without regard to case too.
    EXPECT_TRUE(t.locate(QStringLiteral("name"), QStringLiteral("brav"), LocateCaseInsensitive | LocatePartialKey));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInt(), 3);
    // Removes the record that locate() stopped on, so the search must have moved the cursor.
    t.deleteRecord();
    EXPECT_EQ(t.recordCount(), 2);
    // The structure is fixed while the table is open, even for a field that would not clash.
    EXPECT_THROW(t.addField(QStringLiteral("X"), FieldType::Integer), UsageError);
    // Drops the rows only; the table stays open with its nine fields.
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(t.fieldCount(), 9);
    t.close();
    // Has to follow close(). Without it ONLY would be added as a tenth field behind the old nine.
    t.clearFieldDefs();
    t.addField(QStringLiteral("ONLY"), FieldType::VarChar, 5);
    t.open();
    EXPECT_EQ(t.fieldNames(), QStringList{"ONLY"});
}
