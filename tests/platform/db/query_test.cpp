// Statements: named parameters, every type both ways, blobs, procedures,
// generators, the statement cache and the classification of server errors.
#include "dbfixture.h"

#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/statementcache.h"
#include "platform/db/tablestream.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <functional>

using namespace db;
using dbtest::DbFixture;

// These tests need no database: the parser's output is compared with text and names written out by
// hand, and the SQL is streamed on failure so that the case can be told apart.
TEST(NamedParams, ParsesPlaceholders)
{
    struct Case {
        // The names are listed in the order of the question marks, so that position n in the list
        // belongs to the n-th mark. The order matters, as values are bound by position once the
        // names are gone.
        const char *sql;
        const char *text;
        QStringList names;
    };
    // A name comes back in upper case, so :b is listed as B. A name used twice is listed twice,
    // one entry for each mark: :X ... :X gives two marks and X, X. Colons inside string literals,
    // quoted identifiers, comments, q'{...}' literals and array bounds such as [1:2] are left as
    // they are.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", "SELECT * FROM T WHERE A = ? AND B = ?", {"A", "B"}},
        {"UPDATE T SET X = :X WHERE X = :X", "UPDATE T SET X = ? WHERE X = ?", {"X", "X"}},
        {"SELECT ':NOT' , \"COL:X\" FROM T WHERE A = :A", "SELECT ':NOT' , \"COL:X\" FROM T WHERE A = ?", {"A"}},
        {"SELECT 'it''s :X' FROM T WHERE A=:A_1", "SELECT 'it''s :X' FROM T WHERE A=?", {"A_1"}},
        {"SELECT 1 FROM T -- :C comment\nWHERE A = :A /* :D */", "SELECT 1 FROM T -- :C comment\nWHERE A = ? /* :D */", {"A"}},
        {"UPDATE T SET A = :NEW_A WHERE A = :OLD_A", "UPDATE T SET A = ? WHERE A = ?", {"NEW_A", "OLD_A"}},
        {"SELECT q'{a :X b}' FROM T WHERE A = :A", "SELECT q'{a :X b}' FROM T WHERE A = ?", {"A"}},
        {"SELECT ARR[1:2] FROM T", "SELECT ARR[1:2] FROM T", {}},
    };
    for (const Case &c : cases) {
        const ParsedSql p = parseNamedParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(p.names, c.names) << c.sql;
    }
}

TEST(NamedParams, RoutinesAreSentUntouched)
{
    // In a routine's body :A refers to a variable of the routine, so replacing it with a question
    // mark would break the source. The list mixes upper and lower case, OR ALTER forms and a
    // leading comment, none of which may hide the statement's kind from the parser.
    const char *routines[] = {
        "CREATE PROCEDURE P (A INT) AS BEGIN A = :A + 1; END",
        "create or alter trigger T_BI for T before insert as begin new.X = :Y; end",
        "RECREATE FUNCTION F (A INT) RETURNS INT AS BEGIN RETURN :A; END",
        "ALTER PACKAGE PK AS BEGIN END",
        "  /* lead */ CREATE OR ALTER PROCEDURE P2 AS DECLARE X INT; BEGIN X = :X; END",
    };
    for (const char *sql : routines) {
        const ParsedSql p = parseNamedParams(QString::fromUtf8(sql));
        EXPECT_EQ(p.text, QString::fromUtf8(sql));
        EXPECT_TRUE(p.names.isEmpty()) << sql;
    }
    // In EXECUTE BLOCK only the header takes parameters.
    const ParsedSql b = parseNamedParams(QStringLiteral(
        "EXECUTE BLOCK (A INT = :A, B VARCHAR(10) = :B) RETURNS (R INT) AS DECLARE X INT; BEGIN R = :A; SUSPEND; END"));
    // The body uses :A again, yet the list holds just the two header names. A third entry would
    // leave a name without a question mark to bind to.
    EXPECT_EQ(b.names, (QStringList{"A", "B"}));
    EXPECT_EQ(b.text, QStringLiteral("EXECUTE BLOCK (A INT = ?, B VARCHAR(10) = ?) RETURNS (R INT) AS DECLARE X INT; "
                                     "BEGIN R = :A; SUSPEND; END"));
}

TEST(DecimalValue, ParsesRoundsAndCompares)
{
    Decimal d;
    ASSERT_TRUE(Decimal::fromString(QStringLiteral("12345678.9012"), &d));
    // The value is held as an integer and a scale: 12345678.9012 becomes 123456789012 with scale
    // 4, that is 123456789012 / 10^4.
    EXPECT_EQ(d.scaledValue(), 123456789012LL);
    EXPECT_EQ(d.scale(), 4);
    EXPECT_EQ(d.toString(), QStringLiteral("12345678.9012"));
    // Exponents, a lone sign and numbers beyond 64 bits are refused instead of being cut. The last
    // text has twenty digits, while the largest signed 64-bit integer, 9223372036854775807, has
    // nineteen.
    EXPECT_FALSE(Decimal::fromString(QStringLiteral("1e3"), &d));
    EXPECT_FALSE(Decimal::fromString(QStringLiteral("-"), &d));
    EXPECT_FALSE(Decimal::fromString(QStringLiteral("99999999999999999999"), &d));
    // The integer part is zero here, so the minus sign can't be taken from it and has to survive
    // on its own.
    ASSERT_TRUE(Decimal::fromString(QStringLiteral("-0.5"), &d));
    EXPECT_EQ(d.toString(), QStringLiteral("-0.5"));
    EXPECT_EQ(d.rescaled(0).scaledValue(), -1); // half away from zero
    // The double nearest to 1.005 lies slightly below it, so multiplying by 100 and rounding
    // plainly may give 100 instead of 101. The expected 1.01 requires rounding by the decimal
    // value that was written.
    EXPECT_EQ(Decimal::fromDouble(1.005, 2).toString(), QStringLiteral("1.01"));
    EXPECT_EQ(Decimal::fromDouble(-2.5, 0).scaledValue(), -3);
    // Comparison goes by value, not by the stored integers: 150 at scale 2 and 15 at scale 1 are
    // both 1.5, and 149 at scale 2 is less than 15 at scale 1 although 149 > 15.
    EXPECT_EQ(Decimal(150, 2), Decimal(15, 1));
    EXPECT_TRUE(Decimal(149, 2) < Decimal(15, 1));
    EXPECT_EQ(Decimal(-5, 3).toString(), QStringLiteral("-0.005"));
    // A QVariant can turn a custom type into a double or a string only through registered
    // converters, so the registration has to come before the conversions below.
    Decimal::registerMetaType();
    const QVariant v = QVariant::fromValue(Decimal(1234, 2));
    EXPECT_DOUBLE_EQ(v.toDouble(), 12.34);
    EXPECT_EQ(v.toString(), QStringLiteral("12.34"));
}

TEST(DbErrorKinds, ClassifiesCodesAndNamesConstraints)
{
    // The kind depends on the whole list of codes, not on one of them. 335544336 alone gives
    // Deadlock, but with 335544451 beside it the result is UpdateConflict, and with 335544856 it
    // is LostConnection. 335544878 appears under two different kinds, so it can't decide between
    // them.
    EXPECT_EQ(classifyGdsCodes({335544336, 335544451, 335544878}), ErrorKind::UpdateConflict);
    EXPECT_EQ(classifyGdsCodes({335544345, 335544878}), ErrorKind::LockConflict);
    EXPECT_EQ(classifyGdsCodes({335544336}), ErrorKind::Deadlock);
    EXPECT_EQ(classifyGdsCodes({335544856, 335544336}), ErrorKind::LostConnection);
    EXPECT_EQ(classifyGdsCodes({335544665}), ErrorKind::Unique);
    EXPECT_EQ(classifyGdsCodes({335544466}), ErrorKind::ForeignKey);
    EXPECT_EQ(classifyGdsCodes({335544558}), ErrorKind::Check);
    EXPECT_EQ(classifyGdsCodes({335544352}), ErrorKind::Security);
    EXPECT_EQ(classifyGdsCodes({335544569}), ErrorKind::Other);
    EXPECT_TRUE(DbError(ErrorKind::Deadlock, QStringLiteral("x")).isConflict());
    EXPECT_FALSE(DbError(ErrorKind::Unique, QStringLiteral("x")).isConflict());
    // The constraint's name is taken out of the message text. The two messages differ in form: the
    // first has the name bare after CONSTRAINT, the second has it in double quotes at the end, and
    // the quotes must not become part of the name.
    const DbError check(ErrorKind::Check, QStringLiteral("Operation violates CHECK constraint CHK_QTY on view or table T"));
    EXPECT_EQ(check.constraintName(), QStringLiteral("CHK_QTY"));
    const DbError dup(ErrorKind::Unique, QStringLiteral("attempt to store duplicate value (visible to active "
                                                        "transactions) in unique index \"IX_CODE\""));
    EXPECT_EQ(dup.constraintName(), QStringLiteral("IX_CODE"));
}

TEST_F(DbFixture, ReportsVersionsAndGenerators)
{
    const ServerVersion v = db->serverVersion();
    EXPECT_EQ(v.major, 3);
    EXPECT_TRUE(v.text.contains(QStringLiteral("Firebird"))) << v.text.toStdString();
    EXPECT_EQ(db->clientVersion(), QStringLiteral("Firebird 3.0"));
    EXPECT_EQ(db->odsMajor(), 12);
    EXPECT_GE(db->odsMinor(), 0);

    exec({QStringLiteral("CREATE SEQUENCE GEN_T")});
    // The start value is chosen so that the first call returns 2147483647, the largest signed
    // 32-bit integer, and the second must go past it. A result squeezed through an int anywhere on
    // the way would show here. The last call steps by 10, from 2147483648 to 2147483658.
    exec({QStringLiteral("ALTER SEQUENCE GEN_T RESTART WITH 2147483646")});
    EXPECT_EQ(db->genId(QStringLiteral("GEN_T")), 2147483647LL);
    EXPECT_EQ(db->genId(QStringLiteral("GEN_T")), 2147483648LL);
    EXPECT_EQ(db->genId(QStringLiteral("GEN_T"), 10), 2147483658LL);
    // Text that isn't a plain generator name is refused with a UsageError, not passed on to come
    // back as a server error.
    EXPECT_THROW(db->genId(QStringLiteral("GEN_T; DROP TABLE X")), UsageError);
}

// Gives each test below a fresh ALLTYPES table with one column for each kind of value that is
// bound and read back.
class TypesFixture : public DbFixture {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base has to be called here, and
        // first, because exec needs the database it opens.
        DbFixture::SetUp();
        // The column order is part of the contract: the INSERT in EveryTypeRoundTrips names no
        // columns, and its checks on the column details use positions, such as 4 for N and 15 for
        // BT.
        exec({QStringLiteral(
            "CREATE TABLE ALLTYPES (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
            "N NUMERIC(18,4), N2 NUMERIC(4,2), N9 NUMERIC(9,3), F FLOAT, DP DOUBLE PRECISION, "
            "C CHAR(10), V VARCHAR(40), D DATE, T TIME, TS TIMESTAMP, BO BOOLEAN, "
            "BT BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE BINARY, OC VARCHAR(8) CHARACTER SET OCTETS)")});
    }
};

TEST_F(TypesFixture, EveryTypeRoundTrips)
{
    const QDateTime ts(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // Several values are picked to expose a wrong path. 9007199254740993 is 2^53 + 1, which a
    // double can't hold. The :X inside the text for V must stay text and not be taken for a
    // parameter. 1858-11-17 is day zero of Firebird's date count. The byte arrays contain zero
    // bytes, so they are built with an explicit length.
    execSql(*db,
            QStringLiteral("INSERT INTO ALLTYPES VALUES (1, :S, :I, :B, :N, :N2, :N9, :F, :DP, :C, :V, :D, :T, :TS, "
                           ":BO, :BT, :BB, :OC)"),
            {{"S", -12},
             {"I", 2000000000},
             {"B", 9007199254740993LL},
             {"N", QVariant::fromValue(Decimal(123456789012LL, 4))},
             {"N2", 12.345}, // rounds half away to 12.35
             {"N9", QStringLiteral("-1.5")}, // text to exact number
             {"F", 1.5},
             {"DP", 3.25},
             {"C", QStringLiteral("äb")},
             {"V", QStringLiteral("Grüße :X 'q'")},
             {"D", QDate(1858, 11, 17)},
             {"T", QTime(12, 34, 56, 789)},
             {"TS", ts},
             {"BO", true},
             {"BT", QStringLiteral("text blob ✓")},
             {"BB", QByteArray("\x00\x01\xff", 3)},
             {"OC", QByteArray("\x00\x10", 2)}},
            write.get());
    // The query below is given no transaction and so doesn't run in write. It sees the row only
    // once that has been committed.
    write->commit();

    Query q(db.get(), QStringLiteral("SELECT * FROM ALLTYPES WHERE ID = :ID"));
    q.setParam(QStringLiteral("ID"), QStringLiteral("1")); // text to integer
    q.execute();
    ASSERT_TRUE(q.next());
    // The variant's type is checked as well as its value, since toInt() would also convert a
    // string or a long long. SMALLINT is read as Int, BIGINT as LongLong and FLOAT as Double.
    EXPECT_EQ(q.value(QStringLiteral("S")).metaType().id(), QMetaType::Int);
    EXPECT_EQ(q.value(QStringLiteral("S")).toInt(), -12);
    EXPECT_EQ(q.value(QStringLiteral("I")).toInt(), 2000000000);
    EXPECT_EQ(q.value(QStringLiteral("B")).metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(q.value(QStringLiteral("B")).toLongLong(), 9007199254740993LL);
    EXPECT_EQ(q.value(QStringLiteral("N")).value<Decimal>().toString(), QStringLiteral("12345678.9012"));
    EXPECT_EQ(q.value(QStringLiteral("N2")).value<Decimal>().toString(), QStringLiteral("12.35"));
    // The scale comes from the column, not from the text that was bound: -1.5 stored in
    // NUMERIC(9,3) is read as -1.500.
    EXPECT_EQ(q.value(QStringLiteral("N9")).value<Decimal>().toString(), QStringLiteral("-1.500"));
    EXPECT_EQ(q.value(QStringLiteral("F")).metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(q.value(QStringLiteral("DP")).toDouble(), 3.25);
    EXPECT_EQ(q.value(QStringLiteral("C")).toString(), QStringLiteral("äb")); // CHAR loses its padding
    EXPECT_EQ(q.value(QStringLiteral("V")).toString(), QStringLiteral("Grüße :X 'q'"));
    EXPECT_EQ(q.value(QStringLiteral("D")).toDate(), QDate(1858, 11, 17));
    EXPECT_EQ(q.value(QStringLiteral("T")).toTime(), QTime(12, 34, 56, 789));
    EXPECT_EQ(q.value(QStringLiteral("TS")).toDateTime(), ts);
    EXPECT_EQ(q.value(QStringLiteral("BO")).metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(q.value(QStringLiteral("BO")).toBool());
    EXPECT_EQ(q.value(QStringLiteral("BT")).toString(), QStringLiteral("text blob ✓"));
    EXPECT_EQ(q.value(QStringLiteral("BB")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(q.value(QStringLiteral("OC")).toByteArray(), QByteArray("\x00\x10", 2));
    EXPECT_FALSE(q.next());

    // The column details remain available after the last row has been read. Positions count from
    // zero in the order of the table, so 9 is C, 10 is V and 16 is BB.
    const QVector<ColumnInfo> &cols = q.columns();
    ASSERT_EQ(cols.size(), 18);
    EXPECT_EQ(cols[4].type, FieldType::Numeric);
    EXPECT_EQ(cols[4].scale, 4);
    EXPECT_EQ(cols[4].relation, QStringLiteral("ALLTYPES"));
    EXPECT_EQ(cols[10].type, FieldType::VarChar);
    EXPECT_EQ(cols[10].charLength, 40);
    EXPECT_EQ(cols[9].type, FieldType::Char);
    EXPECT_FALSE(cols[0].nullable);
    EXPECT_TRUE(cols[1].nullable);
    EXPECT_EQ(cols[15].type, FieldType::BlobText);
    EXPECT_EQ(cols[16].type, FieldType::BlobBinary);
}

TEST_F(TypesFixture, NullsAndBadValues)
{
    // An invalid QVariant is bound as NULL, whatever the type of its column. NULL comes back the
    // same way, as an invalid variant.
    execSql(*db, QStringLiteral("INSERT INTO ALLTYPES (ID, I, V, D, BT) VALUES (2, :I, :V, :D, :BT)"),
            {{"I", QVariant()}, {"V", QString(QLatin1String(""))}, {"D", QVariant()}, {"BT", QVariant()}}, write.get());
    write->commit();
    Query q(db.get(), QStringLiteral("SELECT I, V, D, BT FROM ALLTYPES WHERE ID = 2"));
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_FALSE(q.value(0).isValid());
    EXPECT_TRUE(q.value(1).isValid()); // an empty text is not NULL
    EXPECT_EQ(q.value(1).toString(), QString());
    EXPECT_TRUE(q.isNull(QStringLiteral("D")));
    EXPECT_TRUE(q.isNull(QStringLiteral("BT")));
    EXPECT_THROW(q.value(QStringLiteral("NOPE")), UsageError);

    // One Query object is used for each refusal in turn, so a failed execute must leave it fit to
    // take a new value and run again.
    Query bad(db.get(), QStringLiteral("UPDATE ALLTYPES SET I = :I WHERE ID = 2"), write.get());
    bad.setParam(QStringLiteral("I"), QStringLiteral("twelve"));
    EXPECT_THROW(bad.execute(), DbError);
    // 5000000000 fits the 64-bit variant but not an INTEGER column, which ends at 2147483647. It
    // must raise an error, not wrap round to some other number.
    bad.setParam(QStringLiteral("I"), 5000000000LL);
    EXPECT_THROW(bad.execute(), DbError);
    // An unknown parameter name is refused when it is set, before anything is sent. A mistyped
    // name thus can't lead to a statement that runs with a value left out.
    EXPECT_THROW(bad.setParam(QStringLiteral("J"), 1), UsageError);
    Query longText(db.get(), QStringLiteral("UPDATE ALLTYPES SET V = :V WHERE ID = 2"), write.get());
    // V is declared with 40 characters, so 41 is the shortest text that is too long. It must fail,
    // not be stored without its last character.
    longText.setParam(QStringLiteral("V"), QString(41, QLatin1Char('x')));
    try {
        longText.execute();
        FAIL() << "a text longer than its column went through";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("truncation"))) << e.message().toStdString();
    }
    write->rollback();
}

TEST_F(TypesFixture, LargeBlobsAsTextAndBytes)
{
    QString text;
    // Firebird takes a blob in segments of less than 64 KB, so a text of this size has to be
    // written and read in several pieces. The ü takes two bytes in UTF-8 and may fall across the
    // border of two pieces, so decoding has to wait until the pieces are joined.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("line %1 ü\n").arg(i);
    QByteArray bytes(300 * 1024, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values in each stretch of 256 bytes. Zero bytes
    // therefore occur throughout, and code that treats the data as a terminated string would lose
    // the rest.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7) & 0xff);
    ASSERT_GT(text.toUtf8().size(), 64 * 1024);
    execSql(*db, QStringLiteral("INSERT INTO ALLTYPES (ID, BT, BB) VALUES (3, :BT, :BB)"), {{"BT", text}, {"BB", bytes}},
            write.get());
    write->commit();
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BT FROM ALLTYPES WHERE ID = 3")).toString(), text);
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT BB FROM ALLTYPES WHERE ID = 3")).toByteArray(), bytes);
    // A long text into a text blob parameter of a VARCHAR comparison still works as text.
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT CHAR_LENGTH(BT) FROM ALLTYPES WHERE ID = 3")).toLongLong(),
              text.size());
}

TEST_F(DbFixture, ProceduresReturningAndRowsAffected)
{
    exec({QStringLiteral("CREATE TABLE ITEMS (ID BIGINT NOT NULL PRIMARY KEY, CODE VARCHAR(20), QTY INTEGER)"),
          QStringLiteral("CREATE SEQUENCE GEN_ITEMS"),
          QStringLiteral("CREATE PROCEDURE ADD_UP (A INTEGER, B NUMERIC(9,2)) RETURNS (TOTAL NUMERIC(18,2), TXT VARCHAR(20)) "
                         "AS BEGIN TOTAL = :A + :B; TXT = 'sum ' || :A; END"),
          QStringLiteral("CREATE PROCEDURE COUNT_TO (N INTEGER) RETURNS (I INTEGER) AS BEGIN I = 1; "
                         "WHILE (I <= N) DO BEGIN SUSPEND; I = I + 1; END END")});
    // Arguments go in by position and the output parameters come back as a map by name. The text
    // 3.25 is converted to NUMERIC(9,2), so the total is 2 + 3.25 = 5.25 in exact arithmetic.
    const QVariantMap out = executeProcedure(*db, QStringLiteral("ADD_UP"), {2, QStringLiteral("3.25")}, write.get());
    EXPECT_EQ(out.value(QStringLiteral("TOTAL")).value<Decimal>().toString(), QStringLiteral("5.25"));
    EXPECT_EQ(out.value(QStringLiteral("TXT")).toString(), QStringLiteral("sum 2"));
    EXPECT_THROW(executeProcedure(*db, QStringLiteral("ADD_UP(1);--")), UsageError);

    Query sel(db.get(), QStringLiteral("SELECT I FROM COUNT_TO(:N)"));
    sel.setParam(QStringLiteral("N"), 4);
    sel.execute();
    QList<int> got;
    while (sel.next())
        got << sel.value(0).toInt();
    EXPECT_EQ(got, (QList<int>{1, 2, 3, 4}));

    Query ins(db.get(), QStringLiteral("INSERT INTO ITEMS (ID, CODE, QTY) VALUES (NEXT VALUE FOR GEN_ITEMS, :CODE, 1) "
                                       "RETURNING ID, CODE"),
              write.get());
    // The statement is built once and run three times with a new value. The RETURNING values can
    // be read straight after execute, without next(), and must be those of the latest run: the new
    // sequence gives 1, 2, 3, which is i + 1.
    for (int i = 0; i < 3; ++i) {
        ins.setParam(QStringLiteral("CODE"), QStringLiteral("C%1").arg(i));
        ins.execute();
        EXPECT_EQ(ins.value(QStringLiteral("ID")).toLongLong(), i + 1);
        EXPECT_EQ(ins.value(QStringLiteral("CODE")).toString(), QStringLiteral("C%1").arg(i));
    }
    // execSql returns the number of rows changed: three for the update of the whole table, one for
    // the delete by key. That leaves the two rows counted after the commit.
    EXPECT_EQ(execSql(*db, QStringLiteral("UPDATE ITEMS SET QTY = QTY + 1"), {}, write.get()), 3);
    EXPECT_EQ(execSql(*db, QStringLiteral("DELETE FROM ITEMS WHERE ID = :ID"), {{"ID", 2}}, write.get()), 1);
    write->commit();
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT COUNT(*) FROM ITEMS")).toInt(), 2);
    // A select without a row gives an invalid variant, so a caller can tell it from a value of
    // zero.
    EXPECT_FALSE(selectValue(*db, QStringLiteral("SELECT ID FROM ITEMS WHERE ID = -1")).isValid());
}

TEST_F(DbFixture, StatementCachePoolsByText)
{
    exec({QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"),
          QStringLiteral("INSERT INTO T SELECT 1 FROM RDB$DATABASE"),
          QStringLiteral("INSERT INTO T SELECT 2 FROM RDB$DATABASE")});
    const QString sql = QStringLiteral("SELECT ID FROM T ORDER BY ID");
    // Earlier work on this connection may already have prepared statements, so the checks below
    // compare with this count and not with zero.
    const int before = db->statementCache().preparedCount();
    {
        // The two cursors must move independently: b goes on to row 2 while a still stands on row
        // 1, and a then reaches row 2 itself. Sharing one statement would let b's execute disturb
        // a's open cursor.
        Query a(db.get(), sql);
        a.execute();
        ASSERT_TRUE(a.next());
        // The same text while the first cursor is open: another statement.
        Query b(db.get(), sql);
        b.execute();
        ASSERT_TRUE(b.next());
        ASSERT_TRUE(b.next());
        EXPECT_EQ(b.value(0).toInt(), 2);
        ASSERT_TRUE(a.next());
        EXPECT_EQ(a.value(0).toInt(), 2);
        EXPECT_EQ(db->statementCache().preparedCount(), before + 2);
    }
    {
        // Both queries above have gone out of scope and given their statements back, so this one
        // takes an idle statement with the same text and the count doesn't rise.
        Query again(db.get(), sql);
        again.execute();
        EXPECT_EQ(db->statementCache().preparedCount(), before + 2); // reused
    }
    {
        // A cursor dies with its transaction, not the query.
        Query c(db.get(), sql);
        c.execute();
        ASSERT_TRUE(c.next());
        // The query was built without a transaction and yet ends with read, so read is the
        // transaction it ran in. Asking for the next row afterwards returns false and doesn't
        // throw.
        read->commit();
        EXPECT_FALSE(c.isActive());
        EXPECT_FALSE(c.next());
    }
    // DDL frees the idle statements, which would keep the table in use.
    EXPECT_GT(db->statementCache().idleCount(), 0);
    exec({QStringLiteral("DROP TABLE T")});
    Query held(db.get(), QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    held.prepare();
    db->close();
    // A statement still held when the attachment goes is marked dead and
    // prepared again after reconnecting.
    EXPECT_FALSE(held.isPrepared());
    db->open();
    EXPECT_EQ(selectValue(*db, QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt(), 1);
    held.execute();
    ASSERT_TRUE(held.next());
    EXPECT_EQ(held.value(0).toInt(), 1);
}

TEST_F(DbFixture, ServerErrorsAreClassified)
{
    exec({QStringLiteral("CREATE TABLE M (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), QTY INTEGER, "
                         "CONSTRAINT UQ_M_CODE UNIQUE (CODE), CONSTRAINT CHK_QTY CHECK (QTY >= 0))"),
          QStringLiteral("CREATE TABLE D (ID INTEGER NOT NULL PRIMARY KEY, M_ID INTEGER, "
                         "CONSTRAINT FK_D_M FOREIGN KEY (M_ID) REFERENCES M (ID))"),
          QStringLiteral("INSERT INTO M VALUES (1, 'A', 1)")});
    struct Case {
        const char *sql;
        ErrorKind kind;
        const char *constraint;
    };
    // The fifth case leaves out ID, which is NOT NULL, and is expected under the Check kind like a
    // failed CHECK. An empty constraint means that no name is compared. The last case breaks no
    // constraint at all and falls under Other.
    const Case cases[] = {
        {"INSERT INTO M VALUES (1, 'B', 1)", ErrorKind::Unique, "INTEG_2"},
        {"INSERT INTO M VALUES (2, 'A', 1)", ErrorKind::Unique, "UQ_M_CODE"},
        {"INSERT INTO D VALUES (1, 99)", ErrorKind::ForeignKey, "FK_D_M"},
        {"INSERT INTO M VALUES (3, 'C', -1)", ErrorKind::Check, "CHK_QTY"},
        {"INSERT INTO M (CODE) VALUES ('Z')", ErrorKind::Check, ""},
        {"SELECT * FROM NO_SUCH_TABLE", ErrorKind::Other, ""},
    };
    for (const Case &c : cases) {
        try {
            execSql(*db, QString::fromUtf8(c.sql), {}, write.get());
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.kind) << c.sql << ": " << e.message().toStdString();
            // INTEG_2 is a name the server makes up for the unnamed primary key, numbered by the
            // order in which constraints are created, so it is not compared. The names given in
            // the CREATE TABLE statements are.
            if (*c.constraint && QString::fromUtf8(c.constraint) != QLatin1String("INTEG_2")) {
                EXPECT_EQ(e.constraintName(), QString::fromUtf8(c.constraint)) << e.message().toStdString();
            }
            EXPECT_FALSE(e.gdsCodes().isEmpty());
            EXPECT_NE(e.sqlCode(), 0);
        }
        // The next case uses the same transaction object, so each one starts again from the single
        // committed row of M.
        write->rollback();
    }
    // The whole message, every line.
    try {
        execSql(*db, QStringLiteral("INSERT INTO M VALUES (2, 'A', 1)"), {}, write.get());
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("UQ_M_CODE")));
        // The server's answer has several parts, each on its own line. The constraint's name and
        // the key value stand in different parts, so keeping just the first would lose one of
        // them.
        EXPECT_TRUE(e.message().contains(QLatin1Char('\n')));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Problematic key value")));
    }
    write->rollback();
}

namespace {

// Dates and times that do not exist are refused on every path that reads
// text into one: a bound parameter, a field of a dataset that writes the
// row, a field of a memory table and a table stream read back from a file.
// Each refusal is a ValueError naming the text, and nothing is stored; the
// forms people type that do exist are taken.
struct DateTextCase {
    // Names a column of ALLTYPES. The last part of the test also derives the field type from its
    // letters, so a new column name here needs a look at that code too.
    const char *column;
    const char *text;
    bool taken;
};
// A date column checks the time in its text as well: 2026-01-31 23:59:59 is taken, 2026-01-01
// 25:61:00 is not. A time stamp may leave out the time, and a time may leave out the seconds.
// 24:00:00 counts as impossible. The position of a case determines its row id.
const DateTextCase kDateTextCases[] = {
    {"TS", "2026-01-01 25:61:00", false}, {"TS", "2026-01-01 24:00:00", false},
    {"TS", "2026-01-01 23:60:00", false}, {"TS", "2026-01-01 10:00:61", false},
    {"TS", "2026-01-01 garbage", false},  {"TS", "2026-02-30", false},
    {"TS", "2026-02-30 10:00:00", false}, {"T", "24:00:00", false},
    {"T", "12:61", false},                {"T", "25:00:00", false},
    {"D", "2026-02-30", false},           {"D", "2025-02-29", false},
    {"D", "2026-01-01 25:61:00", false},  {"D", "2026-13-01", false},
    {"TS", "2026-01-01 23:59:59", true},  {"TS", "2026-01-01T08:30:00.250", true},
    {"TS", "2026-01-01", true},           {"T", "23:59:59", true},
    {"T", "00:00", true},                 {"T", "08:15:30.5", true},
    {"D", "2024-02-29", true},            {"D", "2026-01-31 23:59:59", true},
};

// The stored rows of the cases that were taken, as ids of 100 + the case.
QList<int> takenIds(int from)
{
    QList<int> ids;
    int id = from;
    for (const DateTextCase &c : kDateTextCases) {
        // The id advances for refused cases too, just as in the loops that insert. The first 14
        // cases are refused, so with from = 100 the result is 115 to 122.
        ++id;
        if (c.taken)
            ids << id;
    }
    return ids;
}

// Runs one write and checks that its outcome matches the case. Only ValueError is caught, so a
// refusal of another type, such as an error from the server, leaves the helper and fails the test.
void expectRefusalNamesText(const std::function<void()> &write, const DateTextCase &c)
{
    try {
        write();
        if (!c.taken)
            ADD_FAILURE() << "taken";
    } catch (const ValueError &e) {
        EXPECT_FALSE(c.taken) << e.what();
        EXPECT_TRUE(e.userMessage().contains(QString::fromLatin1(c.text))) << e.userMessage().toStdString();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(c.text))) << e.what();
    }
}

QList<int> storedIds(Database &db, int from)
{
    // Both bounds are exclusive, so each path has ids from + 1 to from + 99 to itself, and the
    // rows stored by one path don't show up in the check of another.
    Query q(&db, QStringLiteral("SELECT ID FROM ALLTYPES WHERE ID > :FROM AND ID < :TO ORDER BY ID"));
    q.setParam(QStringLiteral("FROM"), from);
    q.setParam(QStringLiteral("TO"), from + 100);
    q.execute();
    QList<int> stored;
    while (q.next())
        stored << q.value(0).toInt();
    return stored;
}

TEST_F(TypesFixture, ImpossibleDatesAndTimesAreRefusedOnEveryPath)
{
    // Bound as a parameter.
    int id = 100;
    for (const DateTextCase &c : kDateTextCases) {
        SCOPED_TRACE(c.text);
        ++id;
        // A column name can't be a bound parameter, so it is put into the text, while the id and
        // the value under test are bound.
        const QString sql = QStringLiteral("INSERT INTO ALLTYPES (ID, %1) VALUES (:ID, :V)").arg(QLatin1String(c.column));
        expectRefusalNamesText([&] { execSql(*db, sql, {{"ID", id}, {"V", QString::fromLatin1(c.text)}}, write.get()); },
                               c);
    }
    write->commit();
    EXPECT_EQ(storedIds(*db, 100), takenIds(100));

    // Set into the field of a dataset that writes the row: refused as it is
    // set, the record not posted.
    SqlDataSet rows(db.get());
    // No row has an id above 1000, so the dataset opens empty and serves just for appending.
    rows.setSelectSql(QStringLiteral("SELECT ID, D, T, TS FROM ALLTYPES WHERE ID > 1000"));
    rows.setUpdateTable(QStringLiteral("ALLTYPES"));
    rows.setKeyFields({QStringLiteral("ID")});
    rows.open();
    id = 200;
    for (const DateTextCase &c : kDateTextCases) {
        SCOPED_TRACE(c.text);
        ++id;
        rows.append();
        rows.fieldByName(QStringLiteral("ID")).setValue(id);
        expectRefusalNamesText(
            [&] {
                // For an impossible text setValue throws, so post is not reached. The appended
                // record is then still being edited and has to be cancelled below before the next
                // append.
                rows.fieldByName(QLatin1String(c.column)).setValue(QString::fromLatin1(c.text));
                rows.post();
            },
            c);
        if (rows.isEditing())
            rows.cancel();
    }
    // Nothing is committed here, so each post must have made its row visible to the query by
    // itself.
    EXPECT_EQ(storedIds(*db, 200), takenIds(200));

    // A memory table's field, and a table stream read from a file that
    // holds such a text in a date, time or time stamp column.
    for (const DateTextCase &c : kDateTextCases) {
        SCOPED_TRACE(c.text);
        // D is a date; of the other two, TS has an S as its second character, while T has its
        // terminating zero there and falls through to Time.
        const FieldType type = c.column[0] == 'D' ? FieldType::Date
                               : c.column[1] == 'S' ? FieldType::Timestamp
                                                    : FieldType::Time;
        MemTable typed;
        typed.addField(QLatin1String(c.column), type);
        typed.open();
        typed.append();
        expectRefusalNamesText([&] { typed.field(0).setValue(QString::fromLatin1(c.text)); }, c);
        typed.cancel();

        // A typed field would refuse the text, so it is first saved from a VARCHAR column.
        // Changing the column's type in the saved stream then gives a file that claims a date but
        // holds the bad text.
        MemTable plain;
        plain.addField(QLatin1String(c.column), FieldType::VarChar, 40);
        plain.open();
        plain.append();
        plain.field(0).setValue(QString::fromLatin1(c.text));
        plain.post();
        const QCborValue saved = QCborValue::fromCbor(saveTableStream(plain, true));
        QCborMap doc = saved.taggedValue().toMap();
        QCborArray fields = doc.value(QStringLiteral("fields")).toArray();
        QCborMap field = fields.at(0).toMap();
        field.insert(QStringLiteral("type"), type == FieldType::Date ? QStringLiteral("Date")
                                             : type == FieldType::Time ? QStringLiteral("Time")
                                                                       : QStringLiteral("Timestamp"));
        // The Qt CBOR containers are values, so field and fields are copies. Each has to be put
        // back into its parent, or the stream would keep the old type.
        fields[0] = field;
        doc.insert(QStringLiteral("fields"), fields);
        // taggedValue() removed the outer tag above, so the map is wrapped in the signature tag
        // again before it is loaded.
        const QByteArray stream = QCborValue(QCborKnownTags::Signature, doc).toCbor();
        MemTable read;
        expectRefusalNamesText([&] { loadTableStream(stream, read); }, c);
    }
}

} // namespace
