// Existence and count tests: the older tests with the retry ignoring case,
// the counted tests that fetch at most two keys, and the field-list test.
#include "../core/coretest.h"

#include "common/existencetests.h"

namespace {

using coretest::CoreTest;

// Fixture that gives a test a fresh company database holding two small tables, connects the data
// module to it, and records in sent the SQL text that passes through the module's read
// transaction. The tests call the functions in common directly and check the answer and, where it
// matters, how many statements it took to get it.
class ExistenceTestsTest : public CoreTest {
protected:
    // The order matters: the tables are filled over a separate connection, which is closed, the
    // database name is written out, and then the module is created and must report a connection.
    // If it does not, ASSERT_TRUE leaves SetUp; GoogleTest then skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        CoreTest::SetUp();
        const QString company = testsupport::freshCompanyDatabase();
        {
            db::Database setup;
            setup.setDatabaseName(company);
            setup.open();
            // The rows are picked for the cases below. Region 2 has an apostrophe in its code,
            // doubled in the SQL but stored once; region 3 is the inactive one. TESTLINES holds
            // BOLT three times under order 1001 and once under 1002, and NUT once under 1001.
            // Changing a row changes the expected counts.
            const QStringList ddl = {
                QStringLiteral("CREATE TABLE TESTREGIONS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                               "REGIONCODE VARCHAR(20), COUNTRY VARCHAR(20), AREA VARCHAR(20), ZONE VARCHAR(20), "
                               "DESCRIPTORSTATUS VARCHAR(10))"),
                QStringLiteral("INSERT INTO TESTREGIONS VALUES (1, 'NORTH', 'NZ', 'A1', 'Z1', 'Active')"),
                QStringLiteral("INSERT INTO TESTREGIONS VALUES (2, 'O''Brien', 'IE', 'A2', 'Z2', 'Active')"),
                QStringLiteral("INSERT INTO TESTREGIONS VALUES (3, 'OLD', 'NZ', 'A3', 'Z3', 'InActive')"),
                QStringLiteral("INSERT INTO TESTREGIONS VALUES (4, 'Straße', 'DE', 'A4', 'Z4', 'Active')"),
                QStringLiteral("CREATE TABLE TESTLINES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                               "ORDERNUMBER INTEGER, LINECODE VARCHAR(20))"),
                QStringLiteral("INSERT INTO TESTLINES VALUES (1, 1001, 'BOLT')"),
                QStringLiteral("INSERT INTO TESTLINES VALUES (2, 1001, 'BOLT')"),
                QStringLiteral("INSERT INTO TESTLINES VALUES (3, 1001, 'BOLT')"),
                QStringLiteral("INSERT INTO TESTLINES VALUES (4, 1001, 'NUT')"),
                QStringLiteral("INSERT INTO TESTLINES VALUES (5, 1002, 'BOLT')"),
            };
            // A transaction of its own for each statement means the CREATE TABLE is committed
            // before the inserts run. Firebird does not let a transaction insert into a table it
            // has created but not yet committed.
            for (const QString &sql : ddl)
                db::runInOwnTransaction(setup, [&](db::Transaction &t) { db::execSql(setup, sql, {}, &t); });
            setup.close();
        }
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Installed last, so statements sent while the module starts up are not in the list.
        dm->ReadTransaction->beforeExecute = [this](db::Query &q) { sent << q.sql(); };
    }

    void TearDown() override
    {
        // The hook captures this fixture, so it is removed before the base class tears down; a
        // later statement would otherwise write to a list that is gone. dm is still null if SetUp
        // stopped before creating the module.
        if (dm)
            dm->ReadTransaction->beforeExecute = {};
        CoreTest::TearDown();
    }

    core::TdmModule *dm = nullptr;
    // Grows for the whole test, so a test that counts statements clears it just before the calls
    // it measures.
    QStringList sent;
};

const QString R = QStringLiteral("TESTREGIONS");
const QString RC = QStringLiteral("REGIONCODE");
const QString L = QStringLiteral("TESTLINES");

TEST_F(ExistenceTestsTest, RecordExistsExactThenIgnoringCase)
{
    // The two flags pick the statements that may run: with neither set, an exact test and then one
    // ignoring case; with one set, just that test; with both set, none. The last member is the
    // number of statements this should lead to.
    struct Case {
        const char *value;
        bool exactOnly;
        bool ignoreCaseOnly;
        bool expected;
        int statements;
    };
    const Case cases[] = {
        {"NORTH", false, false, true, 1},
        {"north", false, false, true, 2},    // found by the second test
        {"north", true, false, false, 1},    // exact only
        {"north", false, true, true, 1},     // ignoring case only
        {"NORTH", true, true, false, 0},     // both flags: no statement
        {"SOUTH", false, false, false, 2},
        {"O'Brien", false, false, true, 1},  // searched as typed
        {"o'brien", false, false, true, 2},
        // "ß" upper-cases to "SS" in Qt but stays in the database: both
        // sides are upper-cased there, in a parameter that holds the text.
        {"straße", false, false, true, 2},
        {"STRAßE", false, true, true, 1},
        {"STRASSE", false, false, false, 2},
        {"ßßßßßßßßßßßßßßßßßßßß", false, false, false, 2}, // the column's 20 letters, 40 upper-cased
        {"   ", false, false, false, 0},     // blank: no statement
        {"", false, false, false, 0},
    };
    // "STRASSE" shows why the upper-casing is left to the database. The stored code becomes
    // "STRAßE" there, so both statements run and neither matches; upper-casing in Qt would turn a
    // typed "straße" into "STRASSE" and miss the row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        sent.clear();
        // The literals hold UTF-8, so fromUtf8 is needed to keep the "ß" cases intact.
        EXPECT_EQ(common::RecordExists(R, RC, QString::fromUtf8(c.value), c.exactOnly, c.ignoreCaseOnly), c.expected);
        EXPECT_EQ(sent.size(), c.statements) << sent.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ExistenceTestsTest, RecordExistsWhereAddsTheCallersCondition)
{
    // The condition is raw SQL joined to the key test. Without brackets around it, the OR case
    // below would go wrong: AND binds tighter than OR, so "key and COUNTRY='NZ' or COUNTRY='IE'"
    // would accept region 2 for the key "SOUTH".
    const QString active = QStringLiteral("DESCRIPTORSTATUS<>'InActive'");
    // The condition holds in the retry as well: "north" is found just by ignoring case, and that
    // row is active.
    EXPECT_TRUE(common::RecordExistsWhere(R, RC, QStringLiteral("north"), active));
    // The key matches region 3 exactly, but its status is InActive. With an empty condition, as in
    // the next check, the same key is found.
    EXPECT_FALSE(common::RecordExistsWhere(R, RC, QStringLiteral("OLD"), active));
    EXPECT_TRUE(common::RecordExistsWhere(R, RC, QStringLiteral("OLD"), QString()));
    EXPECT_FALSE(common::RecordExistsWhere(R, RC, QStringLiteral("north"), active, true));
    // A condition with OR still applies to the keyed row only.
    EXPECT_FALSE(common::RecordExistsWhere(R, RC, QStringLiteral("SOUTH"),
                                           QStringLiteral("COUNTRY='NZ' or COUNTRY='IE'")));
    sent.clear();
    EXPECT_FALSE(common::RecordExistsWhere(R, RC, QStringLiteral(" "), active));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(ExistenceTestsTest, MultiKeyTests)
{
    const QString C = QStringLiteral("COUNTRY");
    EXPECT_TRUE(common::RecordExistsByTwoKeys(R, RC, C, QStringLiteral("NORTH"), QStringLiteral("NZ")));
    EXPECT_TRUE(common::RecordExistsByTwoKeys(R, RC, C, QStringLiteral("north"), QStringLiteral("nz")));
    EXPECT_FALSE(common::RecordExistsByTwoKeys(R, RC, C, QStringLiteral("north"), QStringLiteral("nz"), true));
    // Both values exist, but in different rows: NORTH is in NZ and IE belongs to O'Brien. The keys
    // must match within one row.
    EXPECT_FALSE(common::RecordExistsByTwoKeys(R, RC, C, QStringLiteral("NORTH"), QStringLiteral("IE")));
    EXPECT_TRUE(common::RecordExistsByTwoKeys(R, RC, C, QStringLiteral("NORTH"), QStringLiteral("NZ"), false,
                                              QStringLiteral("AREA")));
    // No blank test: a blank first value still asks the database.
    sent.clear();
    EXPECT_FALSE(common::RecordExistsByTwoKeys(R, RC, C, QString(), QStringLiteral("NZ")));
    EXPECT_FALSE(sent.isEmpty());

    const QString id = QStringLiteral("SYSUNIQUEID");
    // Region 2 is found although all three keys are typed in lower case, so the retry ignores case
    // for each key and not just the first. The exact-only call below fails for the same values.
    EXPECT_TRUE(common::RecordExistsByThreeKeys(R, id, RC, C, QStringLiteral("AREA"), QStringLiteral("o'brien"),
                                                QStringLiteral("ie"), QStringLiteral("a2")));
    EXPECT_FALSE(common::RecordExistsByThreeKeys(R, id, RC, C, QStringLiteral("AREA"), QStringLiteral("o'brien"),
                                                 QStringLiteral("ie"), QStringLiteral("a2"), true));
    // One key in another case, "z3", is enough to need the retry. Region 3 is inactive and still
    // found, as no status condition applies here.
    EXPECT_TRUE(common::RecordExistsByFourKeys(R, id, RC, C, QStringLiteral("AREA"), QStringLiteral("ZONE"),
                                               QStringLiteral("OLD"), QStringLiteral("NZ"), QStringLiteral("A3"),
                                               QStringLiteral("z3")));
    // Z1 exists, but in region 1; three matching keys out of four are not a match.
    EXPECT_FALSE(common::RecordExistsByFourKeys(R, id, RC, C, QStringLiteral("AREA"), QStringLiteral("ZONE"),
                                                QStringLiteral("OLD"), QStringLiteral("NZ"), QStringLiteral("A3"),
                                                QStringLiteral("Z1")));
}

TEST_F(ExistenceTestsTest, CountedTestsByKind)
{
    const QString code = QStringLiteral("LINECODE");
    struct Case {
        const char *value; // matching rows: BOLT 4, NUT 1, NONE 0
        const char *kind;
        bool expected;
    };
    // Two fetched rows are enough to decide every kind: BOLT's four rows stop at two, which makes
    // "Multiple" true and "OnlyOne" false. The kind is compared with its case, so "exists" gives
    // false, as does an unknown word such as "Several"; neither raises an error.
    const Case cases[] = {
        {"BOLT", "Exists", true},    {"BOLT", "OnlyOne", false}, {"BOLT", "Multiple", true},
        {"NUT", "Exists", true},     {"NUT", "OnlyOne", true},   {"NUT", "Multiple", false},
        {"NONE", "Exists", false},   {"NONE", "OnlyOne", false}, {"NONE", "Multiple", false},
        {"BOLT", "exists", false},   {"BOLT", "Several", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.kind);
        EXPECT_EQ(common::CheckRowCountByKey(L, code, QString::fromUtf8(c.value), QString::fromUtf8(c.kind)),
                  c.expected);
    }
    // "first 1" for existence, "first 2" otherwise: never more rows.
    sent.clear();
    common::CheckRowCountByKey(L, code, QStringLiteral("BOLT"), QStringLiteral("Exists"));
    common::CheckRowCountByKey(L, code, QStringLiteral("BOLT"), QStringLiteral("Multiple"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.at(0).contains(QStringLiteral("first 1 ")));
    EXPECT_TRUE(sent.at(1).contains(QStringLiteral("first 2 ")));

    // The result is capped: BOLT has four rows but the answer is 2, meaning "more than one". Use
    // CountRowsByKey where the real number is needed.
    EXPECT_EQ(common::CountMatchesByKey(L, code, QStringLiteral("BOLT")), 2);
    EXPECT_EQ(common::CountMatchesByKey(L, code, QStringLiteral("NUT")), 1);
    EXPECT_EQ(common::CountMatchesByKey(L, code, QStringLiteral("bolt")), 0) << "no retry";
    // A number compares as a number.
    EXPECT_TRUE(common::CheckRowCountByKey(L, QStringLiteral("ORDERNUMBER"), 1002, QStringLiteral("OnlyOne")));

    EXPECT_TRUE(common::CheckTableRowCount(L, QStringLiteral("Multiple")));
    EXPECT_TRUE(common::CheckTableRowCount(L, QStringLiteral("Exists")));
    EXPECT_FALSE(common::CheckTableRowCount(L, QStringLiteral("OnlyOne")));

    // A missing or blank table name is answered with false or 0 before the database is asked,
    // unlike a malformed name, which raises db::UsageError.
    sent.clear();
    EXPECT_FALSE(common::CheckRowCountByKey(QString(), code, QStringLiteral("BOLT"), QStringLiteral("Exists")));
    EXPECT_EQ(common::CountMatchesByKey(QStringLiteral(" "), code, QStringLiteral("BOLT")), 0);
    EXPECT_EQ(common::CountRowsByKey(QString(), code, QStringLiteral("BOLT")), 0);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(ExistenceTestsTest, TwoKeyCountsTakeTheSecondKeyClause)
{
    const QString code = QStringLiteral("LINECODE");
    const QString order = QStringLiteral(" and ORDERNUMBER=");
    // Three BOLT lines belong to order 1001, so this count is capped at 2 as well. The second
    // value is passed apart from the clause, which ends at the equals sign.
    EXPECT_EQ(common::CountMatchesByTwoKeys(L, code, QStringLiteral("BOLT"), order, 1001), 2);
    EXPECT_EQ(common::CountMatchesByTwoKeys(L, code, QStringLiteral("BOLT"), order, 1002), 1);
    EXPECT_EQ(common::CountMatchesByTwoKeys(L, code, QStringLiteral("NUT"), order, 1002), 0);
    EXPECT_TRUE(common::CheckRowCountByTwoKeys(L, code, QStringLiteral("NUT"), order, 1001, QStringLiteral("OnlyOne")));
    EXPECT_FALSE(common::CheckRowCountByTwoKeys(QString(), code, QStringLiteral("NUT"), order, 1001,
                                                QStringLiteral("Exists")));

    // The clause goes into the statement: anything but " and COLUMN=" is refused.
    const char *bad[] = {" and ORDERNUMBER=1 or 1=", " or ORDERNUMBER=", "ORDERNUMBER=", " and ORDERNUMBER>",
                         " and (select 1 from rdb$database)="};
    for (const char *clause : bad) {
        SCOPED_TRACE(clause);
        // The refused clauses cover an extra condition, another operator, a missing "and", a
        // comparison other than equals, and a subquery in place of a column name.
        EXPECT_THROW(common::CountMatchesByTwoKeys(L, code, QStringLiteral("BOLT"), QString::fromUtf8(clause), 1),
                     db::UsageError);
    }
    // Spacing is free: the leading blank may be missing and blanks may surround the equals sign.
    EXPECT_EQ(common::CountMatchesByTwoKeys(L, code, QStringLiteral("BOLT"), QStringLiteral("and ORDERNUMBER = "),
                                            1001),
              2);
}

TEST_F(ExistenceTestsTest, FullCounts)
{
    EXPECT_EQ(common::CountTableRows(L), 5);
    EXPECT_EQ(common::CountRowsByKey(L, QStringLiteral("LINECODE"), QStringLiteral("BOLT")), 4);
    EXPECT_EQ(common::CountRowsByKey(L, QStringLiteral("ORDERNUMBER"), 1001), 4);
    EXPECT_THROW(common::CountTableRows(QStringLiteral("TESTLINES where 1=0")), db::UsageError);
}

TEST_F(ExistenceTestsTest, RecordExistsByFieldList)
{
    // Field names and values come one to a line and are paired by position, so "1001" goes with
    // ORDERNUMBER and "NUT" with LINECODE. The checks mix both styles of line break, with and
    // without one at the end.
    const QString fields = QStringLiteral("ORDERNUMBER\r\nLINECODE\r\n");
    EXPECT_TRUE(common::RecordExistsByFieldList(L, fields, QStringLiteral("1001\r\nNUT")));
    // Order 1002 exists and so does NUT, but no line has both.
    EXPECT_FALSE(common::RecordExistsByFieldList(L, fields, QStringLiteral("1002\nNUT\n")));
    // Fewer values: the rest stay null and match nothing.
    EXPECT_FALSE(common::RecordExistsByFieldList(L, fields, QStringLiteral("1001")));
    // More values than fields: the surplus has no parameter.
    EXPECT_THROW(common::RecordExistsByFieldList(L, fields, QStringLiteral("1001\nNUT\nEXTRA")), db::UsageError);
    // An empty table name gives false, while a field name that is more than a plain name, as in
    // the next check, raises an error because names become part of the SQL text.
    EXPECT_FALSE(common::RecordExistsByFieldList(QString(), fields, QStringLiteral("1001\nNUT")));
    EXPECT_THROW(common::RecordExistsByFieldList(L, QStringLiteral("ORDERNUMBER=1 or 1\nLINECODE"),
                                                 QStringLiteral("1\nNUT")),
                 db::UsageError);
}

} // namespace
