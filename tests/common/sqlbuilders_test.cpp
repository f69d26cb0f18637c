// Statement builders, generic writers, generators and schema queries on a
// company database: the exact texts the builders write, the writers' rows
// and commits, 64-bit keys past 2^31 and 2^53, and spliced names refused
// before anything runs.
#include "../core/coretest.h"

#include "common/generators.h"
#include "common/sqlbuilders.h"
#include "core/frmdberror.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"

namespace {

using coretest::CoreTest;

// 3000000000 is above the 32-bit signed limit of 2147483647 but below 2^32. A key squeezed through
// an int would turn into -1294967296 and match no row, so any narrowing on the way to the server
// shows up as a missing update.
constexpr qint64 kPast31 = 3000000000LL;
constexpr qint64 kTwo53 = 9007199254740992LL; // 2^53: the next integer is no double
// 9007199254740993 is odd, and at this size a double holds just the even integers, so it would
// round to 9007199254740992, which is kTwo53. Tests store rows under both keys, so a rounded key
// hits the neighbour's row instead of failing quietly.
constexpr qint64 kPast53 = kTwo53 + 1;

// Fixture that gives a test its own company database with the TVNT_ tables and a connected module.
// Tests write through the module and read back through value() and count(), which use a separate
// transaction and so see committed work alone.
class SqlBuildersTest : public CoreTest {
protected:
    // The order matters. The tables are in the database before the module is created, and the
    // statement hook is set after the connection is made, so whatever runs while connecting is not
    // recorded in sent. Clearing the shown messages last lets a test demand that messageTexts() is
    // empty from its first line on.
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase();
        // Several tests rely on this starting state: TVNT_BOOK holds exactly one row, B1 with
        // quantity 1 and no price, and the other tables are empty. Adding a row here changes the
        // expected counts further down. The column order matters too, as the builders' expected
        // texts and the inserts without a column list follow it.
        execOn(company,
               {
                   QStringLiteral("CREATE TABLE TVNT_BOOK (SYSUNIQUEID BIGINT, BOOKCODE VARCHAR(20), "
                                  "BOOKNAME VARCHAR(60), QTY INTEGER, PRICE NUMERIC(15,4), "
                                  "TOTAL COMPUTED BY (QTY*PRICE), SYSDATECREATED TIMESTAMP, "
                                  "ADDITIONALFIELD_1 VARCHAR(50))"),
                   QStringLiteral("INSERT INTO TVNT_BOOK (SYSUNIQUEID, BOOKCODE, BOOKNAME, QTY) "
                                  "VALUES (1, 'B1', 'One', 1)"),
                   // TOTAL stored here, computed in TVNT_BOOK
                   QStringLiteral("CREATE TABLE TVNT_STOCK (SYSUNIQUEID BIGINT, CODE VARCHAR(20), TOTAL INTEGER)"),
                   QStringLiteral("CREATE TABLE TVNT_KEYED (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                                  "CODE VARCHAR(20), ACTIVE BOOLEAN)"),
                   QStringLiteral("CREATE TABLE TVNT_UNIQ (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                                  "CODE VARCHAR(20))"),
                   QStringLiteral("CREATE UNIQUE INDEX TVNT_UNIQ_CODE ON TVNT_UNIQ (CODE)"),
                   QStringLiteral("CREATE TABLE TVNT_LINES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                                  "ORDERNO VARCHAR(20), LINESEQ INTEGER, ADDITIONALFIELD_1 VARCHAR(50), "
                                  "ADDITIONALDATEFIELD_1 DATE)"),
                   QStringLiteral("CREATE DOMAIN TVNT_STATUS AS VARCHAR(10) "
                                  "CHECK (VALUE in ('Draft','Sent','Paid'))"),
                   QStringLiteral("CREATE VIEW TVNT_PLAINVIEW AS SELECT BOOKCODE FROM TVNT_BOOK"),
                   QStringLiteral("CREATE VIEW TVNT_SUMVIEW (BOOKCODE, QTY) AS SELECT BOOKCODE, SUM(QTY) "
                                  "FROM TVNT_BOOK GROUP BY BOOKCODE"),
               });
        writeOverride(company);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The hook sits on ReadTransaction alone. Statements that value(), count() and exec() run
        // in their own transactions are not recorded, so a test can use these helpers without
        // disturbing sent.
        dm->ReadTransaction->beforeExecute = [this](db::Query &q) { sent << q.sql(); };
        ui::clearShownMessages();
    }

    // The hook captures this fixture's address, so it is removed before the base tear-down runs
    // and before the sent list is destroyed. The null check covers a SetUp that ended before the
    // module was created.
    void TearDown() override
    {
        if (dm)
            dm->ReadTransaction->beforeExecute = {};
        CoreTest::TearDown();
    }

    // Reads in a fresh read transaction that is separate from the module's own. A row that a
    // writer has left uncommitted is therefore not found here, and that is how the tests tell
    // committed from pending work. To look inside an open transaction they call db::selectValue
    // with that transaction instead.
    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        db::Transaction t(dm->IBDatabase, db::TransactionParams::read());
        return db::selectValue(*dm->IBDatabase, sql, params, &t);
    }
    // The table name is joined to the text unchecked, so pass fixed names. Like value(), it counts
    // committed rows.
    qint64 count(const QString &table)
    {
        return value(QStringLiteral("select count(*) from ") + table).toLongLong();
    }
    // Runs one statement in a transaction of its own, which is finished when the call returns, so
    // a following value() or count() sees the result.
    void exec(const QString &sql)
    {
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, {}, &t); });
    }

    // The message of the refusal of a spliced name; empty when none came.
    template <typename Fn>
    static QString refusal(Fn fn)
    {
        // Catches UsageError alone. An exception of another type passes through and fails the test
        // under its own name, so a server error cannot be mistaken for a refusal.
        try {
            fn();
        } catch (const db::UsageError &e) {
            return e.message();
        }
        // Reached when the call went through without an exception. A caller comparing with an
        // expected message then fails on the empty text.
        return QString();
    }

    QString company;
    // Null until SetUp has created the module; the fixture uses the pointer but does not delete
    // it.
    core::TdmModule *dm = nullptr;
    // Texts of the statements run in the module's ReadTransaction since the end of SetUp, in
    // order. Nothing empties the list during a test, so a check that it is empty must come before
    // the first call that really queries.
    QStringList sent;
};

// Kept at namespace scope so that the lambdas in the case tables, which capture nothing, can use
// it.
const QString kBookTable = QStringLiteral("TVNT_BOOK");

// Compares whole texts, so blanks count as well. The update builders write "=:" for a column
// followed by another and "= :" for the last one, as in "BOOKCODE =:BOOKCODE, BOOKNAME =
// :BOOKNAME". Changing such a blank breaks these cases even though the server would read both
// alike.
TEST_F(SqlBuildersTest, BuildersWriteTheirTextsExactly)
{
    // The builder is kept as a function and called in the loop, so it runs when its own row is
    // checked, and a wrong text is reported under its label while the remaining rows still run.
    struct Case {
        const char *what;
        std::function<QString()> build;
        const char *expected;
    };
    // The field list case shows the filtering: from "BOOKCODE, TOTAL,SYSUNIQUEID,QTY" the blank is
    // trimmed, TOTAL goes because this table computes it and SYSUNIQUEID goes because system
    // columns were not asked for, leaving BOOKCODE and QTY. TVNT_STOCK stores its TOTAL, so there
    // the same name must stay; dropping it by name would lose data.
    const Case cases[] = {
        {"insert without system columns", [] { return common::BuildInsertSQL(kBookTable, false, QString()); },
         "Insert into TVNT_BOOK (BOOKCODE,BOOKNAME,QTY,PRICE,ADDITIONALFIELD_1) "
         "Values (:BOOKCODE,:BOOKNAME,:QTY,:PRICE,:ADDITIONALFIELD_1)"},
        {"insert with system columns", [] { return common::BuildInsertSQL(kBookTable, true, QString()); },
         "Insert into TVNT_BOOK (SYSUNIQUEID,BOOKCODE,BOOKNAME,QTY,PRICE,SYSDATECREATED,ADDITIONALFIELD_1) "
         "Values (:SYSUNIQUEID,:BOOKCODE,:BOOKNAME,:QTY,:PRICE,:SYSDATECREATED,:ADDITIONALFIELD_1)"},
        {"insert over a field list",
         [] { return common::BuildInsertSQL(kBookTable, false, QStringLiteral("BOOKCODE, TOTAL,SYSUNIQUEID,QTY")); },
         "Insert into TVNT_BOOK (BOOKCODE,QTY) Values (:BOOKCODE,:QTY)"},
        {"insert keeps a column that only another table computes",
         [] { return common::BuildInsertSQL(QStringLiteral("TVNT_STOCK"), false, QString()); },
         "Insert into TVNT_STOCK (CODE,TOTAL) Values (:CODE,:TOTAL)"},
        {"insert over a field list naming that column",
         [] { return common::BuildInsertSQL(QStringLiteral("TVNT_STOCK"), false, QStringLiteral("CODE,TOTAL")); },
         "Insert into TVNT_STOCK (CODE,TOTAL) Values (:CODE,:TOTAL)"},
        {"update with where",
         [] { return common::BuildUpdateSQL(kBookTable, QStringLiteral("BOOKCODE"), QStringLiteral("BOOKCODE,BOOKNAME"), true); },
         "Update TVNT_BOOK set BOOKCODE =:BOOKCODE, BOOKNAME = :BOOKNAME where BOOKCODE = :OLD_BOOKCODE"},
        {"update without where",
         [] { return common::BuildUpdateSQL(kBookTable, QString(), QStringLiteral("QTY"), false); },
         "Update TVNT_BOOK set QTY = :QTY"},
        {"update of all columns", [] { return common::BuildUpdateAllFieldsSQL(kBookTable); },
         "Update TVNT_BOOK set SYSUNIQUEID =:SYSUNIQUEID, BOOKCODE =:BOOKCODE, BOOKNAME =:BOOKNAME, QTY =:QTY, "
         "PRICE =:PRICE, TOTAL =:TOTAL, SYSDATECREATED =:SYSDATECREATED, ADDITIONALFIELD_1 = :ADDITIONALFIELD_1"},
        {"delete", [] { return common::BuildDeleteSQL(kBookTable, QStringLiteral("BOOKCODE")); },
         "delete from TVNT_BOOK where BOOKCODE = :OLD_BOOKCODE"},
        {"update from a field map",
         [] {
             // A map pair reads column=parameter. The table prefix is stripped even when its case
             // differs from the table's, so "tvnt_book.BOOKNAME=NM" becomes "BOOKNAME =:NM". The
             // where clause takes its key from OLD_BOOKCODE, which leaves a new key value free to
             // use the plain name.
             return common::BuildUpdateSQLFromFieldMap(kBookTable, QStringLiteral("BOOKCODE"),
                                                       QStringLiteral("tvnt_book.BOOKNAME=NM,QTY=Q"));
         },
         "Update TVNT_BOOK set BOOKNAME =:NM,QTY =:Q where BOOKCODE = :OLD_BOOKCODE"},
        {"insert from a field map, a pair without parameter left out",
         [] { return common::BuildInsertSQLFromFieldMap(kBookTable, QStringLiteral("TVNT_BOOK.BOOKCODE=BC,BOOKNAME=,QTY=Q")); },
         "Insert into TVNT_BOOK (BOOKCODE,QTY) Values (:BC,:Q)"},
        {"select less the last column", [] { return common::BuildSelectAllFieldsSQL(kBookTable, QStringLiteral("ADDITIONALFIELD_1")); },
         "select SYSUNIQUEID, BOOKCODE, BOOKNAME, QTY, PRICE, TOTAL, SYSDATECREATED from TVNT_BOOK"},
        {"select less two, ignoring case",
         [] { return common::BuildSelectAllFieldsSQL(kBookTable, QStringLiteral("sysuniqueid,Total")); },
         "select BOOKCODE, BOOKNAME, QTY, PRICE, SYSDATECREATED, ADDITIONALFIELD_1 from TVNT_BOOK"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.build(), QString::fromLatin1(c.expected)) << c.what;

    // The insert from a map with a blank parameter is one the server takes.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        // Comparing texts does not prove that the server accepts them. Had the pair "BOOKNAME="
        // stayed in, its value would be a colon without a name. With it left out, BC and Q are the
        // only parameters to fill and BOOKNAME stays null in the new row.
        db::Query q(dm->IBDatabase, common::BuildInsertSQLFromFieldMap(kBookTable, QStringLiteral("BOOKCODE=BC,BOOKNAME=,QTY=Q")), &t);
        q.setParam(QStringLiteral("BC"), QStringLiteral("MAP"));
        q.setParam(QStringLiteral("Q"), 4);
        EXPECT_EQ(q.executeNonQuery(), 1);
    });
    // Read after the transaction above has ended, so the row is found because it was committed.
    EXPECT_EQ(value(QStringLiteral("select QTY from TVNT_BOOK where BOOKCODE='MAP'")).toInt(), 4);
}

// These classifiers judge a bare name without a table and ignore case. "total" therefore counts as
// computed here, although TVNT_STOCK stores a column of that name; the insert builder has to ask
// about the table as well.
TEST_F(SqlBuildersTest, ColumnClasses)
{
    struct Case {
        const char *name;
        bool computed, system, recordId, systemUser;
    };
    // The classes overlap in one place: SYSUNIQUEID and RECID are both system and record id
    // fields. SYSUSERCREATED is a system user field but not a system field, so code that wants to
    // leave out both kinds must ask both questions.
    const Case cases[] = {
        {"total", true, false, false, false},        {"SysUniqueId", false, true, true, false},
        {"RECID", false, true, true, false},         {"sysdatemodified", false, true, false, false},
        {"SYSUSERCREATED", false, false, false, true}, {"BOOKNAME", false, false, false, false},
    };
    for (const Case &c : cases) {
        const QString n = QString::fromLatin1(c.name);
        EXPECT_EQ(common::IsComputedField(n), c.computed) << c.name;
        EXPECT_EQ(common::IsSystemField(n), c.system) << c.name;
        EXPECT_EQ(common::IsRecordIDField(n), c.recordId) << c.name;
        EXPECT_EQ(common::IsSystemUserField(n), c.systemUser) << c.name;
    }
    // An empty list includes every field. Otherwise the name is looked for as a piece of the
    // list's text with case respected: "qty" is not found in "BOOKNAME,QTY", while "QT" is, inside
    // QTY. A true result is thus no proof of an exact entry, and callers have to pass the name in
    // the list's case.
    EXPECT_TRUE(common::IsFieldIncluded(QStringLiteral("QTY"), QString()));
    EXPECT_FALSE(common::IsFieldIncluded(QStringLiteral("qty"), QStringLiteral("BOOKNAME,QTY")));
    EXPECT_TRUE(common::IsFieldIncluded(QStringLiteral("QT"), QStringLiteral("BOOKNAME,QTY")));
}

TEST_F(SqlBuildersTest, InsertRecordFromMappings)
{
    // Without a separator the mappings are split into lines. A line without "=" continues the
    // value above it, so "second" belongs to BOOKNAME and the two parts are joined by a carriage
    // return, not the line feed that came in. QTY=3 starts a new name and ends the value. The
    // result is the number of rows inserted.
    EXPECT_EQ(common::InsertRecordFromMappings(kBookTable, QStringLiteral("BOOKCODE=B7\nBOOKNAME=first\nsecond\nQTY=3"),
                                               nullptr, true, QString()),
              1);
    EXPECT_EQ(value(QStringLiteral("select BOOKNAME from TVNT_BOOK where BOOKCODE='B7'")).toString(),
              QStringLiteral("first\rsecond"));
    EXPECT_EQ(value(QStringLiteral("select QTY from TVNT_BOOK where BOOKCODE='B7'")).toInt(), 3);

    // One separator character; a date column takes the workstation's date.
    const core::FormatSettings &f = core::run().RunFormatSettings;
    // The time has whole seconds because the text form made from it carries nothing finer; with
    // milliseconds the value read back would differ from this one.
    const QDateTime when(QDate(2026, 3, 4), QTime(10, 20, 30));
    const QString whenText = f.locale.toString(when, f.shortDateFormat + QLatin1Char(' ') + f.longTimeFormat);
    // The separator is given as "|x" while the mappings are divided by "|" alone. Two columns are
    // filled, so just the first character is used.
    EXPECT_EQ(common::InsertRecordFromMappings(kBookTable, QStringLiteral("BOOKCODE=B8|SYSDATECREATED=") + whenText,
                                               nullptr, false, QStringLiteral("|x")),
              1);
    EXPECT_EQ(value(QStringLiteral("select SYSDATECREATED from TVNT_BOOK where BOOKCODE='B8'")).toDateTime(), when);

    // A text that is no date: refused before anything is written.
    const qint64 before = count(kBookTable);
    EXPECT_ANY_THROW(common::InsertRecordFromMappings(kBookTable, QStringLiteral("BOOKCODE=B9\nSYSDATECREATED=soon"),
                                                      nullptr, false, QString()));
    EXPECT_EQ(count(kBookTable), before);
    // A day or a clock that does not exist, in the ISO form or the
    // workstation's: the data layer's refusal naming the text.
    const QString impossible = f.locale.toString(QDate(2026, 3, 4), f.shortDateFormat) + QStringLiteral(" 25:61:00");
    // Hour 25, hour 24 and 30 February all look like dates but name no real moment. They must be
    // refused rather than rolled over, as a roll-over would store a different day than the text
    // says: 24:00:00 would become midnight of 2 January.
    for (const QString &text : {QStringLiteral("2026-01-01 25:61:00"), QStringLiteral("2026-01-01 24:00:00"),
                                QStringLiteral("2026-02-30"), impossible}) {
        SCOPED_TRACE(text.toStdString());
        try {
            common::InsertRecordFromMappings(kBookTable, QStringLiteral("BOOKCODE=B9\nSYSDATECREATED=") + text, nullptr,
                                             false, QString());
            // Reached when the insert went through. The failure is recorded without leaving the
            // loop, so the other texts are still tried.
            ADD_FAILURE() << "taken";
        } catch (const db::ValueError &e) {
            EXPECT_TRUE(e.userMessage().contains(text)) << e.userMessage().toStdString();
        }
    }
    // B9 was the code in each refused insert, so the unchanged count shows that no half-filled row
    // was left behind by a date that failed.
    EXPECT_EQ(count(kBookTable), before);
    // Blank table or mappings: nothing.
    EXPECT_EQ(common::InsertRecordFromMappings(QString(), QStringLiteral("BOOKCODE=X"), nullptr, false, QString()), 0);
    // Mappings made of blanks count as empty: the call returns 0 rows and raises no error.
    EXPECT_EQ(common::InsertRecordFromMappings(kBookTable, QStringLiteral("  "), nullptr, false, QString()), 0);
    EXPECT_EQ(count(kBookTable), before);

    // NextNamedLineIndex looks past the given index for the next line holding a name: from 0 it
    // skips "second" and gives 2, and from 2 nothing follows, so it gives 3, the size of the list.
    // A caller can use the result as the end of a value without a special case for the last one.
    // GetMultiLineValue finds its name whatever the case and gives an empty text for a name that
    // is absent.
    const QStringList lines = {QStringLiteral("NOTES=first"), QStringLiteral("second"), QStringLiteral("CODE=X")};
    EXPECT_EQ(common::NextNamedLineIndex(lines, 0), 2);
    EXPECT_EQ(common::NextNamedLineIndex(lines, 2), 3);
    EXPECT_EQ(common::GetMultiLineValue(lines, QStringLiteral("notes")), QStringLiteral("first\rsecond"));
    EXPECT_EQ(common::GetMultiLineValue(lines, QStringLiteral("CODE")), QStringLiteral("X"));
    EXPECT_EQ(common::GetMultiLineValue(lines, QStringLiteral("NONE")), QString());
}

// The rows are written one after another, each with its own commit, so a failure in the middle
// keeps what came before it. The call must also put the memory table back as it was, current row
// and controls included, even when it leaves by an exception.
TEST_F(SqlBuildersTest, InsertRowsFromMemDataCommitsEachRowAndKeepsThePosition)
{
    db::MemTable mem;
    // The memory field is 40 wide and the table's column 20, so the overlong code of 30 characters
    // fits here and fails on the server, which is where the test needs the error.
    mem.addField(QStringLiteral("BOOKCODE"), db::FieldType::VarChar, 40);
    mem.addField(QStringLiteral("QTY"), db::FieldType::Integer);
    // TVNT_BOOK has no such column. The writer has to pass over it, otherwise the very first
    // insert would fail.
    mem.addField(QStringLiteral("NOTINTABLE"), db::FieldType::VarChar, 10);
    mem.open();
    const QStringList codes = {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3"),
                               QStringLiteral("M4-FAR-TOO-LONG-FOR-THE-COLUMN"), QStringLiteral("M5")};
    for (int i = 0; i < codes.size(); ++i) {
        mem.append();
        mem.fieldByName(QStringLiteral("BOOKCODE")).setValue(codes.at(i));
        mem.fieldByName(QStringLiteral("QTY")).setValue(i + 1);
        mem.post();
    }
    // Positions start at 0, so this is the row M2. It is neither the first nor the last nor the
    // failing row, so finding it again at the end cannot be chance.
    mem.moveTo(1);
    EXPECT_ANY_THROW(common::InsertRowsFromMemData(mem, kBookTable, true));
    // M1 to M3 were committed before M4 failed, giving three rows and quantities 1 + 2 + 3 = 6. M5
    // comes after the failure and is not written.
    EXPECT_EQ(value(QStringLiteral("select count(*) from TVNT_BOOK where BOOKCODE starting with 'M'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select sum(QTY) from TVNT_BOOK where BOOKCODE starting with 'M'")).toInt(), 6);
    EXPECT_EQ(mem.recNo(), 1);
    EXPECT_FALSE(mem.controlsDisabled());

    mem.moveTo(3);
    mem.edit();
    mem.fieldByName(QStringLiteral("BOOKCODE")).setValue(QStringLiteral("M4"));
    mem.post();
    // Removes the three rows kept from the failed run, so that the count of 5 below comes from the
    // second run alone.
    exec(QStringLiteral("delete from TVNT_BOOK where BOOKCODE starting with 'M'"));
    common::InsertRowsFromMemData(mem, kBookTable, false);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TVNT_BOOK where BOOKCODE starting with 'M'")).toInt(), 5);
}

// A writer given the transaction of a unit of work must neither commit nor roll back, since the
// unit decides for all of them together. Three endings are run through: a unit left by an error,
// one left without commit and one committed. A plain transaction follows as the contrast.
TEST_F(SqlBuildersTest, WritersInsideAUnitOfWorkLeaveItsEndToTheUnit)
{
    db::MemTable mem;
    mem.addField(QStringLiteral("BOOKCODE"), db::FieldType::VarChar, 40);
    mem.addField(QStringLiteral("QTY"), db::FieldType::Integer);
    mem.open();
    for (const char *code : {"U1", "U2"}) {
        mem.append();
        mem.fieldByName(QStringLiteral("BOOKCODE")).setValue(QString::fromLatin1(code));
        mem.fieldByName(QStringLiteral("QTY")).setValue(4);
        mem.post();
    }
    // The same text is run in the write transaction and through value(). The difference between
    // the two answers shows what is pending and what is stored.
    const QString unitRows = QStringLiteral("select count(*) from TVNT_BOOK where BOOKCODE starting with 'U'");
    db::Transaction *write = dm->WriteTransaction;

    // A later writer fails: the error reaches the caller and the unit it
    // escaped undoes the rows the first writer wrote.
    QString error;
    try {
        db::UnitOfWork unit(write);
        common::InsertRowsFromMemData(mem, kBookTable, true, unit.transaction());
        // The first call ran with a unit, so its usual commit per row must not happen: the write
        // transaction sees U1 and U2, while a reader outside still finds just B1.
        EXPECT_TRUE(write->inTransaction()); // not committed by the writer
        EXPECT_EQ(db::selectValue(*dm->IBDatabase, unitRows, {}, write).toInt(), 2);
        EXPECT_EQ(count(kBookTable), 1); // nobody else sees them yet
        // Tries to change the code of U1 to one of 27 characters in a column of 20, so the
        // statement fails after two rows were written successfully. The exception leaves the block
        // before commit() and the unit's destructor does the undoing.
        common::UpdateFieldByKey(kBookTable, QStringLiteral("BOOKCODE"), QStringLiteral("FAR-TOO-LONG-FOR-THE-COLUMN"),
                                 QStringLiteral("BOOKCODE"), QStringLiteral("U1"), unit.transaction());
        unit.commit();
        ADD_FAILURE() << "a code past the column was written";
    } catch (const db::Abort &) {
        // The database's error handler showed the server's message and
        // ended the caller's operation.
        error = core::shownDBErrors().join(QLatin1Char('|'));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("truncation"))) << error.toStdString();
    core::clearShownDBErrors();
    // The unit is gone by now. The write transaction must be closed, not merely unused, so that
    // the next unit on it starts clean.
    EXPECT_FALSE(write->inTransaction());
    EXPECT_EQ(value(unitRows).toInt(), 0);

    // A unit left without commit stores nothing of any writer.
    {
        // One unit carries an insert from memory, an insert from mappings, an update by key, an
        // update of all rows and a delete. Inside it U1, U2 and U3 are visible, which makes 3. If
        // one of these writers committed by itself, part of the work would survive the end of the
        // block.
        db::UnitOfWork unit(write);
        common::InsertRowsFromMemData(mem, kBookTable, false, unit.transaction());
        EXPECT_EQ(common::InsertRecordFromMappings(kBookTable, QStringLiteral("BOOKCODE=U3"), unit.transaction(), false,
                                                   QString()),
                  1);
        common::UpdateFieldByKey(kBookTable, QStringLiteral("BOOKNAME"), QStringLiteral("Renamed"),
                                 QStringLiteral("BOOKCODE"), QStringLiteral("B1"), unit.transaction());
        common::UpdateColumnForAllRows(kBookTable, QStringLiteral("QTY"), QStringLiteral("9"), unit.transaction());
        common::DeleteRecordBySysUniqueID(kBookTable, 1, unit.transaction());
        EXPECT_EQ(db::selectValue(*dm->IBDatabase, unitRows, {}, write).toInt(), 3);
        EXPECT_TRUE(write->inTransaction());
    }
    EXPECT_EQ(value(unitRows).toInt(), 0);
    // A single text checks three undone changes at once: the row exists again after the delete,
    // its name is not "Renamed" and its quantity is 1, not 9.
    EXPECT_EQ(value(QStringLiteral("select BOOKNAME || '/' || QTY from TVNT_BOOK where SYSUNIQUEID = 1")).toString(),
              QStringLiteral("One/1"));

    // Committed by the unit, the copy routines read the lines the unit wrote
    // itself and everything is stored at once.
    {
        db::UnitOfWork unit(write);
        common::InsertRecordFromMappings(QStringLiteral("TVNT_LINES"),
                                         QStringLiteral("SYSUNIQUEID=71|ORDERNO=UA|ADDITIONALFIELD_1=amber"),
                                         unit.transaction(), false, QStringLiteral("|"));
        common::InsertRecordFromMappings(QStringLiteral("TVNT_LINES"), QStringLiteral("SYSUNIQUEID=72|ORDERNO=UB"),
                                         unit.transaction(), false, QStringLiteral("|"));
        common::InsertRecordFromMappings(QStringLiteral("TVNT_LINES"), QStringLiteral("SYSUNIQUEID=73|ORDERNO=UC"),
                                         unit.transaction(), false, QStringLiteral("|"));
        common::CopyAdditionalFieldValues(QStringLiteral("TVNT_LINES"), QStringLiteral("ORDERNO"), QStringLiteral("UA"),
                                          QStringLiteral("ORDERNO"), QStringLiteral("UB"), unit.transaction());
        common::CopyLineAdditionalFieldValues(QStringLiteral("TVNT_LINES"), QStringLiteral("ORDERNO"),
                                              QStringLiteral("UA"), {QStringLiteral("71=73")}, unit.transaction());
        // Counted from outside: three lines are written and two copied to, yet none may be visible
        // before the commit below.
        EXPECT_EQ(count(QStringLiteral("TVNT_LINES")), 0);
        unit.commit();
    }
    // The inner select sorts by key because list() joins the values in the order they arrive.
    // Three times "amber" means that both copies reached their lines.
    EXPECT_EQ(value(QStringLiteral("select list(ADDITIONALFIELD_1, '|') from (select ADDITIONALFIELD_1 from TVNT_LINES "
                                   "order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("amber|amber|amber"));

    // Given a transaction outside a unit, a writer commits after its
    // statement, as it does on its own.
    db::Transaction plain(dm->IBDatabase);
    // The same memory table serves a third time, which works because the writer leaves its rows in
    // place. Here no unit owns the transaction, so the writer ends it itself and both rows are
    // found at once.
    common::InsertRowsFromMemData(mem, kBookTable, false, &plain);
    EXPECT_FALSE(plain.inTransaction());
    EXPECT_EQ(value(unitRows).toInt(), 2);
}

TEST_F(SqlBuildersTest, AnAutoCommittedWriterLeavesAnotherCallersPendingWork)
{
    // Another caller's row waits on the transaction; the writer's own
    // statement fails: the row is still pending, the error reaches the caller.
    db::Transaction plain(dm->IBDatabase);
    // Opens the transaction and leaves row 5 uncommitted in it, standing for work that the writer
    // knows nothing about.
    db::execSql(*dm->IBDatabase, QStringLiteral("INSERT INTO TVNT_STOCK (SYSUNIQUEID, CODE) VALUES (5, 'PENDING')"), {},
                &plain);
    db::Query q(dm->IBDatabase,
                QStringLiteral("INSERT INTO TVNT_STOCK (SYSUNIQUEID, CODE) VALUES (6, 'FAR-TOO-LONG-FOR-THE-COLUMN')"),
                &plain);
    // A rollback at this point would clear the failed statement but take row 5 along with it. The
    // helper may therefore commit on success but has to leave the transaction open on failure. The
    // error arrives here as UsageError, whereas the module's WriteTransaction in the test above
    // ended in db::Abort.
    EXPECT_THROW(common::ExecuteAutoCommitted(plain, q), db::UsageError);
    EXPECT_TRUE(plain.inTransaction());
    EXPECT_EQ(db::selectValue(*dm->IBDatabase, QStringLiteral("select count(*) from TVNT_STOCK where SYSUNIQUEID = 5"),
                              {}, &plain)
                  .toInt(),
              1);
    EXPECT_EQ(count(QStringLiteral("TVNT_STOCK")), 0);
    plain.commit();
    // One row, not two: the commit stored row 5, and the failed statement left nothing of row 6.
    EXPECT_EQ(count(QStringLiteral("TVNT_STOCK")), 1);
}

TEST_F(SqlBuildersTest, UpdatesAndDeletesByKey)
{
    // A blank field name makes the call do nothing, without an error or a message, so the name
    // stays "One".
    common::UpdateFieldByKey(kBookTable, QString(), QStringLiteral("x"), QStringLiteral("BOOKCODE"), QStringLiteral("B1"));
    EXPECT_EQ(value(QStringLiteral("select BOOKNAME from TVNT_BOOK where BOOKCODE='B1'")).toString(), QStringLiteral("One"));
    common::UpdateFieldByKey(kBookTable, QStringLiteral("BOOKNAME"), QStringLiteral("Uno"), QStringLiteral("BOOKCODE"),
                             QStringLiteral("B1"));
    EXPECT_EQ(value(QStringLiteral("select BOOKNAME from TVNT_BOOK where BOOKCODE='B1'")).toString(), QStringLiteral("Uno"));
    // The blank column is skipped in the same way. The next call passes the new value as text, and
    // "7" ends up as the number 7 in the integer column.
    common::UpdateColumnForAllRows(kBookTable, QString(), QStringLiteral("7"));
    common::UpdateColumnForAllRows(kBookTable, QStringLiteral("QTY"), QStringLiteral("7"));
    EXPECT_EQ(value(QStringLiteral("select QTY from TVNT_BOOK where BOOKCODE='B1'")).toInt(), 7);

    // Keys past 2^31 and past 2^53: the neighbour of 2^53 + 1 is what a
    // double would have made of it.
    const QString keyed = QStringLiteral("TVNT_KEYED");
    exec(QStringLiteral("insert into TVNT_KEYED values (%1, 'A', false)").arg(kPast31));
    exec(QStringLiteral("insert into TVNT_KEYED values (%1, 'B', false)").arg(kTwo53));
    exec(QStringLiteral("insert into TVNT_KEYED values (%1, 'C', false)").arg(kPast53));
    // Through a double the key of C would become that of B, and B would be switched on in its
    // place. The list "A,C" below shows that both large keys arrived whole.
    common::SetBooleanFieldBySysID(keyed, QStringLiteral("ACTIVE"), true, kPast53);
    common::SetBooleanFieldBySysID(keyed, QStringLiteral("ACTIVE"), true, kPast31);
    EXPECT_EQ(value(QStringLiteral("select list(CODE) from TVNT_KEYED where ACTIVE")).toString(), QStringLiteral("A,C"));
    // A rounded key would delete B and leave C. The remaining keys are compared digit by digit, so
    // such a mix-up cannot hide behind a correct count.
    common::DeleteRecordBySysUniqueID(keyed, kPast53);
    EXPECT_EQ(value(QStringLiteral("select list(SYSUNIQUEID) from TVNT_KEYED order by 1")).toString(),
              QStringLiteral("%1,%2").arg(kPast31).arg(kTwo53));
    common::DeleteFromTable(keyed);
    EXPECT_EQ(count(keyed), 0);
}

TEST_F(SqlBuildersTest, AdditionalFieldsCopied)
{
    // The keys are odd numbers past 2^53 where it matters. As doubles, the targets kTwo53 + 3 and
    // kTwo53 + 5 would both become kTwo53 + 4, a key no line has, and the copied values would be
    // lost.
    exec(QStringLiteral("insert into TVNT_LINES values (%1, 'SRC', 10, 'red', '2026-01-02')").arg(kPast53));
    exec(QStringLiteral("insert into TVNT_LINES values (%1, 'SRC', 20, 'blue', null)").arg(kPast31));
    exec(QStringLiteral("insert into TVNT_LINES values (%1, 'SRC', 30, 'green', null)").arg(kPast31 + 1));
    exec(QStringLiteral("insert into TVNT_LINES values (%1, 'DST', 10, null, null)").arg(kTwo53 + 3));
    exec(QStringLiteral("insert into TVNT_LINES values (%1, 'DST', 20, null, null)").arg(kTwo53 + 5));
    exec(QStringLiteral("insert into TVNT_LINES values (%1, 'DST', 30, 'kept', null)").arg(kTwo53 + 7));
    // The third source line is not in the map: its value goes nowhere.
    common::CopyLineAdditionalFieldValues(QStringLiteral("TVNT_LINES"), QStringLiteral("ORDERNO"), QStringLiteral("SRC"),
                                          {QStringLiteral("%1=%2").arg(kPast53).arg(kTwo53 + 3),
                                           QStringLiteral("%1=%2").arg(kPast31).arg(kTwo53 + 5)});
    // Sorted by LINESEQ the target order reads red, blue, kept. The third line had a value of its
    // own, so a copy that paired lines by position would show here as "green".
    EXPECT_EQ(value(QStringLiteral("select list(ADDITIONALFIELD_1, '|') from (select ADDITIONALFIELD_1 from TVNT_LINES "
                                   "where ORDERNO='DST' order by LINESEQ)"))
                  .toString(),
              QStringLiteral("red|blue|kept"));
    // The date column travels along with the text column, so the copy covers the
    // ADDITIONALDATEFIELD_ names as well.
    EXPECT_EQ(value(QStringLiteral("select ADDITIONALDATEFIELD_1 from TVNT_LINES where SYSUNIQUEID=%1").arg(kTwo53 + 3))
                  .toDate(),
              QDate(2026, 1, 2));

    exec(QStringLiteral("insert into TVNT_LINES values (1, 'ONE', 10, 'gold', '2026-05-06')"));
    exec(QStringLiteral("insert into TVNT_LINES values (2, 'TWO', 10, null, null)"));
    // The arguments come in two pairs, first the key field and value to read from, then those to
    // write to. Swapping the pairs would overwrite the source with nulls.
    common::CopyAdditionalFieldValues(QStringLiteral("TVNT_LINES"), QStringLiteral("ORDERNO"), QStringLiteral("ONE"),
                                      QStringLiteral("ORDERNO"), QStringLiteral("TWO"));
    EXPECT_EQ(value(QStringLiteral("select ADDITIONALFIELD_1 from TVNT_LINES where ORDERNO='TWO'")).toString(),
              QStringLiteral("gold"));
}

// Table, column and generator names cannot be bound as parameters and become part of the
// statement's text, so they are checked before any text is sent. The refusal has to quote the
// offending name exactly as it was passed, which tells the caller which argument was wrong.
TEST_F(SqlBuildersTest, SplicedNamesAreRefusedBeforeAnythingRuns)
{
    const qint64 users = count(QStringLiteral("USERMASTER"));
    const qint64 books = count(kBookTable);
    struct Case {
        const char *what;
        std::function<void()> call;
        const char *offending;
    };
    // Two kinds of name are refused. Some contain characters that would change the statement:
    // "QTY=0, BOOKNAME" would set a second column. Others are well formed but unknown, such as
    // NOSUCH or TVNT_NONE, so checking the characters alone would not do; USERNAME shows that the
    // column must belong to the table in question.
    const Case cases[] = {
        {"a field with an assignment",
         [] {
             common::UpdateFieldByKey(kBookTable, QStringLiteral("QTY=0, BOOKNAME"), QStringLiteral("x"),
                                      QStringLiteral("BOOKCODE"), QStringLiteral("B7"));
         },
         "QTY=0, BOOKNAME"},
        {"a table with a second statement", [] { common::DeleteFromTable(QStringLiteral("TVNT_BOOK; DELETE FROM USERMASTER")); },
         "TVNT_BOOK; DELETE FROM USERMASTER"},
        {"a key field that is no column",
         [] { common::UpdateFieldByKey(kBookTable, QStringLiteral("QTY"), QStringLiteral("1"), QStringLiteral("NOSUCH"), QStringLiteral("B1")); },
         "NOSUCH"},
        {"a column of another table",
         [] { common::UpdateColumnForAllRows(kBookTable, QStringLiteral("USERNAME"), QStringLiteral("x")); }, "USERNAME"},
        {"a table that does not exist", [] { common::DeleteRecordBySysUniqueID(QStringLiteral("TVNT_NONE"), 1); }, "TVNT_NONE"},
        {"a builder's table", [] { common::BuildInsertSQL(QStringLiteral("TVNT_BOOK x"), false, QString()); }, "TVNT_BOOK x"},
        {"a field list item",
         [] { common::BuildUpdateSQL(kBookTable, QStringLiteral("BOOKCODE"), QStringLiteral("QTY,(select)"), true); }, "(select)"},
        {"a map's parameter",
         [] { common::BuildInsertSQLFromFieldMap(kBookTable, QStringLiteral("QTY=Q)--")); }, "Q)--"},
        {"a mapping's name",
         [] { common::InsertRecordFromMappings(kBookTable, QStringLiteral("QTY) values (1);--=1"), nullptr, false, QString()); },
         "QTY) values (1);--"},
        {"a generator", [] { common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID,1) from RDB$DATABASE--"), 1); },
         "SYSUNIQUEID,1) from RDB$DATABASE--"},
        {"a generator that does not exist", [] { common::SetGeneratorValue(QStringLiteral("NOSUCHNO"), 5); }, "NOSUCHNO"},
        {"a sequence column", [] { common::GetMaxSequence(kBookTable, QStringLiteral("QTY)+max(PRICE"), QString(), QString(), false); },
         "QTY)+max(PRICE"},
        {"a schema query's column", [] { core::GetFieldSize(kBookTable, QStringLiteral("1 as X, BOOKNAME")); }, "1 as X, BOOKNAME"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.call), QStringLiteral("Invalid identifier: ") + QString::fromLatin1(c.offending)) << c.what;
    // The counts taken at the start are compared again, since a refusal that came after the
    // statement had run would still give the right message.
    EXPECT_EQ(count(QStringLiteral("USERMASTER")), users);
    EXPECT_EQ(count(kBookTable), books);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // A table made while the program runs is found once it exists.
    EXPECT_FALSE(refusal([] { common::DeleteFromTable(QStringLiteral("TVNT_LATER")); }).isEmpty());
    // The refusal just before this line must not be remembered. If the check kept "does not exist"
    // for this name, the update below would be refused although the table is there by then.
    exec(QStringLiteral("CREATE TABLE TVNT_LATER (SYSUNIQUEID BIGINT, CODE VARCHAR(10))"));
    exec(QStringLiteral("INSERT INTO TVNT_LATER VALUES (1, 'a')"));
    // The names are given in lower case while the server keeps unquoted names in upper case, so
    // the check must not depend on case.
    common::UpdateFieldByKey(QStringLiteral("tvnt_later"), QStringLiteral("code"), QStringLiteral("b"),
                             QStringLiteral("SYSUNIQUEID"), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("select CODE from TVNT_LATER")).toString(), QStringLiteral("b"));
}

TEST_F(SqlBuildersTest, Generators)
{
    // A step of 0 reads the current value without moving it, which is why the second call gives
    // the same number. The test compares later values with each other and does not depend on where
    // the generator starts.
    const qint64 first = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 0);
    EXPECT_EQ(common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 0), first);
    const qint64 next = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    EXPECT_EQ(common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1), next + 1);
    // A negative step moves back. The generator stood at next + 1 after the line above, so it
    // returns to next; these calls depend on one another and cannot be reordered.
    EXPECT_EQ(common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), -1), next);

    common::SetGeneratorValue(QStringLiteral("JOBORDERNO"), kPast31);
    EXPECT_EQ(common::GetNextGeneratorValue(QStringLiteral("JOBORDERNO"), 1), kPast31 + 1);
    common::SetGeneratorValue(QStringLiteral("SALESORDERNO"), kPast53);
    // Read back through a double, this would be 9007199254740992. With a step of 2 the next value
    // is 9007199254740995, again one that a double cannot hold.
    EXPECT_EQ(common::GetNextGeneratorValue(QStringLiteral("SALESORDERNO"), 0), kPast53);
    EXPECT_EQ(common::GetNextGeneratorValue(QStringLiteral("SALESORDERNO"), 2), kPast53 + 2);
    EXPECT_TRUE(messageTexts().isEmpty());

    // Not above the current value: the message, and no change.
    common::SetGeneratorValue(QStringLiteral("JOBORDERNO"), kPast31 + 1);
    // JOBORDERNO stands at 3000000001 by now. The call before this one tried that very value and
    // this one tries a lower value, so equal and smaller are both refused, each with its own
    // message.
    common::SetGeneratorValue(QStringLiteral("JOBORDERNO"), 5);
    EXPECT_EQ(messageTexts(),
              QStringList(2, QStringLiteral("New Autonumber value must be greater than the current value")));
    EXPECT_EQ(common::GetNextGeneratorValue(QStringLiteral("JOBORDERNO"), 0), kPast31 + 1);

    // Every document-number generator is there.
    for (const char *g : {"CUSTOMERPAYMENTNO", "ASSEMBLYORDERNO", "PURCHASEORDERNO", "JOBORDERNO", "SALESORDERNO",
                          "SALESDELIVERYNO", "PURCHASERECEIPTNO", "PURCHASEINVOICENO", "INVENTORYTRANSFERNO",
                          "INVENTORYCOUNTNO", "INVENTORYADJUSTNO", "CUSTOMERDEPOSITNO", "REPORTARCHIVENO",
                          "JOBTIMESHEETNO", "WARRANTYID", "CALLTICKETID"})
        EXPECT_NO_THROW(common::GetNextGeneratorValue(QString::fromLatin1(g), 0)) << g;

    // Just the parameter is renamed, in either case and at each place it occurs. The colon is what
    // marks it: the column SysUniqueId in front of the equals sign keeps its name and spelling.
    EXPECT_EQ(common::UseNewSysUniqueIdParam(QStringLiteral("select * from T where SysUniqueId=:sysuniqueid or X=:SYSUNIQUEID")),
              QStringLiteral("select * from T where SysUniqueId=:NEW_SYSUNIQUEID or X=:NEW_SYSUNIQUEID"));
}

// The last argument chooses between the highest number in use and the next free one, which is ten
// higher. Order A has 30 and 50, so the answers are 50 and 60. An order without lines counts as 0
// and starts at 10.
TEST_F(SqlBuildersTest, MaximumSequences)
{
    exec(QStringLiteral("insert into TVNT_LINES values (1, 'A', 30, null, null)"));
    exec(QStringLiteral("insert into TVNT_LINES values (2, 'A', 50, null, null)"));
    exec(QStringLiteral("insert into TVNT_LINES values (3, 'B', %1, null, null)").arg(2000000000));
    const QString lines = QStringLiteral("TVNT_LINES");
    EXPECT_EQ(common::GetMaxSequence(lines, QStringLiteral("LINESEQ"), QStringLiteral("ORDERNO"), QStringLiteral("A"), true), 60);
    EXPECT_EQ(common::GetMaxSequence(lines, QStringLiteral("LINESEQ"), QStringLiteral("ORDERNO"), QStringLiteral("A"), false), 50);
    EXPECT_EQ(common::GetMaxSequence(lines, QStringLiteral("LINESEQ"), QStringLiteral("ORDERNO"), QStringLiteral("NONE"), true), 10);
    // The whole table; plus ten goes past 2^31 without wrapping.
    EXPECT_EQ(common::GetMaxSequence(lines, QStringLiteral("LINESEQ"), QString(), QString(), true), 2000000010);

    exec(QStringLiteral("insert into MOBILITYINQUIRYPACKSTATS (PACKNAME, INQUIRYNAME, STATISTICSSEQUENCE, SYSUNIQUEID) "
                        "values ('P', 'Q', 20, 1)"));
    // Pack and inquiry name are matched together: P with Q has 20 and gives 30, while P with R has
    // no row and starts at 10.
    EXPECT_EQ(common::GetInquiryPackStatMaxSeq(QStringLiteral("P"), QStringLiteral("Q"), true), 30);
    EXPECT_EQ(common::GetInquiryPackStatMaxSeq(QStringLiteral("P"), QStringLiteral("R"), true), 10);
}

// What counts as size depends on the type: the declared length for text (60), 9 for an integer and
// the digits after the point for NUMERIC(15,4), which is 4. The check of sent stands directly
// after these calls because the list keeps growing and later calls do query.
TEST_F(SqlBuildersTest, SchemaQueries)
{
    // Sizes and types come from the statement's description alone.
    EXPECT_EQ(core::GetFieldSize(kBookTable, QStringLiteral("QTY")), 9);
    EXPECT_EQ(core::GetFieldSize(kBookTable, QStringLiteral("BOOKNAME")), 60);
    EXPECT_EQ(core::GetFieldSize(kBookTable, QStringLiteral("PRICE")), 4);
    EXPECT_EQ(core::GetFieldDataType(kBookTable, QStringLiteral("QTY")), db::FieldType::Integer);
    EXPECT_EQ(core::GetFieldDataType(kBookTable, QStringLiteral("SYSDATECREATED")), db::FieldType::Timestamp);
    EXPECT_TRUE(sent.isEmpty()) << sent.join(QLatin1Char('|')).toStdString();

    // A name of 32 characters and a name with a comma are both answered with false before a
    // statement is sent, as the check of sent below shows.
    EXPECT_FALSE(core::IsView(QString(32, QLatin1Char('V'))));
    EXPECT_FALSE(core::IsSimpleView(QStringLiteral("TVNT_PLAINVIEW,X")));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(core::IsView(QStringLiteral("TVNT_PLAINVIEW")));
    EXPECT_FALSE(core::IsView(kBookTable));
    // A view that reads straight from one table is simple. The one with SUM and GROUP BY is not,
    // though IsView would accept a view of either kind.
    EXPECT_TRUE(core::IsSimpleView(QStringLiteral("TVNT_PLAINVIEW")));
    EXPECT_FALSE(core::IsSimpleView(QStringLiteral("TVNT_SUMVIEW")));

    // The primary key does not count as the unique key field: TVNT_KEYED has no other and gives an
    // empty text, while TVNT_UNIQ gives CODE from its separate unique index.
    EXPECT_EQ(core::GetUniqueKeyField(QStringLiteral("TVNT_KEYED")), QString());
    EXPECT_EQ(core::GetUniqueKeyField(QStringLiteral("TVNT_UNIQ")), QStringLiteral("CODE"));

    // The values are taken from the domain's check and their single quotes become double quotes,
    // the form ParseCommaText can split. The text is trimmed before comparing because blanks
    // around the list do not matter to that step.
    const QString values = core::GetDomainCheckValues(QStringLiteral("tvnt_status"));
    EXPECT_EQ(values.trimmed(), QStringLiteral("\"Draft\",\"Sent\",\"Paid\""));
    EXPECT_EQ(core::ParseCommaText(values), (QStringList{QStringLiteral("Draft"), QStringLiteral("Sent"), QStringLiteral("Paid")}));
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(core::GetDomainCheckValues(QStringLiteral("TVNT_NONE")), QString());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The Domain TVNT_NONE was not found!")});
    ui::clearShownMessages();
    // In this mode a missing domain still gives an empty result but shows no message. The flag
    // lives in the shared run state, so it is set back right after the call, before the check. The
    // messages were cleared first so that the one from the call above is not counted again.
    core::run().QueueServiceMode = true;
    EXPECT_EQ(core::GetDomainCheckValues(QStringLiteral("TVNT_NONE")), QString());
    core::run().QueueServiceMode = false;
    EXPECT_TRUE(messageTexts().isEmpty());

    EXPECT_TRUE(core::StoredProcedureExists(QStringLiteral("RETURN_POSSITENAME")));
    EXPECT_FALSE(core::StoredProcedureExists(QStringLiteral("TVNT_NOPROC")));
    // Output parameters come back as a text of names. A procedure that does not exist gives an
    // empty text instead of an error, so a caller who must tell the two apart asks
    // StoredProcedureExists first.
    EXPECT_EQ(core::GetStoredProcOutputParams(QStringLiteral("RETURN_POSSITENAME")), QStringLiteral("THESITENAME"));
    EXPECT_EQ(core::GetStoredProcOutputParams(QStringLiteral("RETURN_SPOUTPUTS")), QStringLiteral("OUTPUTPARAMS"));
    EXPECT_EQ(core::GetStoredProcOutputParams(QStringLiteral("TVNT_NOPROC")), QString());
}

TEST_F(SqlBuildersTest, TextAnalysis)
{
    struct Keyword {
        const char *text, *word;
        bool expected;
    };
    // The word has to stand alone: JOINED does not contain JOIN. A line break or the end of the
    // text bounds a word as well as a blank does, and case is ignored on both sides.
    const Keyword keywords[] = {
        {"select * from A JOIN B on A.X=B.X", "JOIN", true}, {"select * from A join", "JOIN", true},
        {"select * from JOINED", "JOIN", false},             {"select 1", "JOIN", false},
        {"A JOIN\nB", "join", true},
    };
    for (const Keyword &k : keywords)
        EXPECT_EQ(core::ContainsKeyword(QString::fromLatin1(k.text), QString::fromLatin1(k.word)), k.expected) << k.text;

    struct Where {
        const char *sql;
        bool expected;
    };
    // Something has to follow the word, so a text ending in "where" has no where clause. Line
    // feeds and carriage returns around the word count as blanks, which matters for statements
    // written over several lines.
    const Where wheres[] = {
        {"select * from T where A=1", true}, {"select * from T\nWHERE\nA=1", true}, {"select * from T Where\r\nA=1", true},
        {"select * from T", false},          {"select * from T where", false},
    };
    for (const Where &w : wheres)
        EXPECT_EQ(core::HasWhereClause(QString::fromLatin1(w.sql)), w.expected) << w.sql;

    EXPECT_EQ(core::GetSQLTypeName(db::StatementKind::Insert), QStringLiteral("Insert"));
    EXPECT_EQ(core::GetSQLTypeName(db::StatementKind::Update), QStringLiteral("Update"));
    EXPECT_EQ(core::GetSQLTypeName(db::StatementKind::Delete), QStringLiteral("Delete"));
    // A select has no name here and gives an empty text, unlike the three kinds of statement that
    // change data.
    EXPECT_EQ(core::GetSQLTypeName(db::StatementKind::Select), QString());

    // The alias J is left off and the bare table name returned. The where clause below likewise
    // comes back without the word itself and without the order by part.
    EXPECT_EQ(core::GetFromClauseTable(QStringLiteral("select * from JOBHEADER J where J.X=1"), QStringLiteral("*")),
              QStringLiteral("JOBHEADER"));
    EXPECT_EQ(core::GetWhereClause(QStringLiteral("select * from T where A=1 order by B"), QStringLiteral("B"), QString(), false),
              QStringLiteral("A=1"));
}

} // namespace
