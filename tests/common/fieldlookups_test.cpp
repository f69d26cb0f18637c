// Key-based reads of single values: the results of each member for a blank
// key, no row, a null, several rows and a key typed in another case; the
// readers of a caller's condition; the lists; the copy into a record.
#include "../core/coretest.h"

#include "core/fieldlookups.h"
#include "core/frmdberror.h"
#include "platform/db/dataset.h"
#include "platform/db/session.h"

#include <cmath>
#include <thread>

namespace {

using coretest::CoreTest;

// Fixture for the single-value readers in core. It builds a company database whose rows stand for
// the awkward cases (nulls, a duplicate key, an apostrophe, mixed case), connects the data module
// to it, and keeps the text of the statements sent on the module's read transaction so tests can
// check when the database is not asked at all.
class FieldLookupsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        const QString company = testsupport::freshCompanyDatabase();
        {
            // This connection lives in a block of its own and is closed before the module opens
            // the same database.
            db::Database setup;
            setup.setDatabaseName(company);
            setup.open();
            // GST is the ordinary row. NULLS has a null in each column read by key, DUP is there
            // twice with equal values, and Nz is stored in mixed case so that neither "NZ" nor
            // "nz" matches exactly. Regions matter too: NORTH and SOUTH have two rows, WEST and
            // EAST one. WORKHOLIDAYS and STANDARDPROPERTIES are not created here; the fresh
            // database already has them.
            const QStringList ddl = {
                QStringLiteral("CREATE TABLE TESTTAXCODES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, TAXCODE VARCHAR(20), "
                               "CODEDESCRIPTION VARCHAR(50), TAXRATE NUMERIC(9,4), EFFECTIVEDATE DATE, "
                               "INACTIVE SMALLINT, LINECOUNT INTEGER, REGION VARCHAR(10))"),
                QStringLiteral("INSERT INTO TESTTAXCODES VALUES (1, 'GST', 'Goods and services', 15.5, '2024-04-01', 1, "
                               "3, 'NORTH')"),
                QStringLiteral("INSERT INTO TESTTAXCODES VALUES (2, 'NULLS', NULL, NULL, NULL, NULL, NULL, 'NORTH')"),
                QStringLiteral("INSERT INTO TESTTAXCODES VALUES (3, 'DUP', 'Twice', 2, '2020-01-01', 1, 7, 'SOUTH')"),
                QStringLiteral("INSERT INTO TESTTAXCODES VALUES (4, 'DUP', 'Twice', 2, '2020-01-01', 1, 7, 'SOUTH')"),
                QStringLiteral("INSERT INTO TESTTAXCODES VALUES (5, 'O''Brien', 'Irish', 9, NULL, 0, 1, 'WEST')"),
                QStringLiteral("INSERT INTO TESTTAXCODES VALUES (6, 'Nz', 'New Zealand', 15, NULL, 0, 2, 'EAST')"),
                QStringLiteral("CREATE TABLE TAXRATES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, TAXCODE VARCHAR(20), "
                               "REGION VARCHAR(10), RATE DOUBLE PRECISION)"),
                QStringLiteral("INSERT INTO TAXRATES VALUES (1, 'GST', 'NORTH', 12.5)"),
                QStringLiteral("INSERT INTO TAXRATES VALUES (2, 'GST', 'SOUTH', NULL)"),
                QStringLiteral("INSERT INTO WORKHOLIDAYS (SYSUNIQUEID, HOLIDAYDATE, HOLIDAYDESCRIPTION) "
                               "VALUES (1, '2000-01-01', 'New Year')"),
                QStringLiteral("INSERT INTO STANDARDPROPERTIES (SYSUNIQUEID, PROPERTYNAME, PROPERTYTYPE) "
                               "VALUES (1, 'Weight', 'Numeric')"),
            };
            // Each statement is committed before the next, so the inserts can see the table
            // created ahead of them.
            for (const QString &sql : ddl)
                db::runInOwnTransaction(setup, [&](db::Transaction &t) { db::execSql(setup, sql, {}, &t); });
            setup.close();
        }
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Messages shown during start-up are dropped, because one test counts the messages shown
        // and reads the first.
        ui::clearShownMessages();
        // Every statement the routines send passes here.
        dm->ReadTransaction->beforeExecute = [this](db::Query &q) { sent << q.sql(); };
    }

    void TearDown() override
    {
        // The hook refers to this object, so it must be gone before the object is. The test for
        // null covers a SetUp that failed early.
        if (dm)
            dm->ReadTransaction->beforeExecute = {};
        CoreTest::TearDown();
    }

    core::TdmModule *dm = nullptr;
    QStringList sent;
};

const QString T = QStringLiteral("TESTTAXCODES");
const QString K = QStringLiteral("TAXCODE");

// --- the single-key family, one row of results per key

TEST_F(FieldLookupsTest, SingleKeyMembersByCase)
{
    // One key with the expected answer of each reader. The readers differ in whether they retry
    // ignoring case and in how they answer for no row, a null or several rows, so one key can give
    // quite different results.
    struct Case {
        const char *key;
        bool statement;        // whether any statement goes to the server
        const char *text;      // GetFieldValueByKey, no retry
        const char *textRetry; // GetFieldValueByKey, retry
        int integer;           // GetIntegerFieldByKey, no retry
        double number;         // GetFloatFieldByKey (never retries)
        bool flag;             // GetBooleanFieldByKey (always retries)
        QDate date;            // GetDateFieldByKey (always retries); null: the zero date
        QVariant variant;      // GetFieldVariantByKey (no blank test, no retry)
    };
    // Three rows show the differences. For "gst", the readers that retry find GST, while the exact
    // ones give an empty text, 0 or false. For "DUP", the typed readers return a value although
    // two rows match, but the variant gives false because it wants a single row. For "NULLS", the
    // typed readers give their empty value and the variant is invalid.
    const Case cases[] = {
        {"   ", false, "", "", 0, 0, false, QDate(), QVariant(false)},
        {"", false, "", "", 0, 0, false, QDate(), QVariant(false)},
        {"NOPE", true, "", "", 0, 0, false, QDate(), QVariant(false)},
        {"NULLS", true, "", "", 0, 0, false, QDate(), QVariant()},
        {"DUP", true, "Twice", "Twice", 7, 2, true, QDate(2020, 1, 1), QVariant(false)},
        {"GST", true, "Goods and services", "Goods and services", 3, 15.5, true, QDate(2024, 4, 1),
         QVariant(QStringLiteral("Goods and services"))},
        {"gst", true, "", "Goods and services", 0, 0, true, QDate(2024, 4, 1), QVariant(false)},
        {"O'Brien", true, "Irish", "Irish", 1, 9, false, QDate(), QVariant(QStringLiteral("Irish"))},
        {"NZ", true, "", "New Zealand", 0, 0, false, QDate(), QVariant(false)},
    };
    // The date reader returns this value when there is no date to give, whether the row is missing
    // or its date is null.
    const QDateTime zero = core::ZeroDateTime();
    for (const Case &c : cases) {
        const QString key = QString::fromUtf8(c.key);
        SCOPED_TRACE(c.key);
        sent.clear();
        EXPECT_EQ(core::GetFieldValueByKey(T, QStringLiteral("CODEDESCRIPTION"), key, K, false),
                  QString::fromUtf8(c.text));
        EXPECT_EQ(core::GetFieldValueByKey(T, QStringLiteral("CODEDESCRIPTION"), key, K, true),
                  QString::fromUtf8(c.textRetry));
        EXPECT_EQ(core::GetIntegerFieldByKey(T, QStringLiteral("LINECOUNT"), key, K, false), c.integer);
        EXPECT_DOUBLE_EQ(core::GetFloatFieldByKey(T, QStringLiteral("TAXRATE"), key, K), c.number);
        EXPECT_EQ(core::GetBooleanFieldByKey(T, QStringLiteral("INACTIVE"), key, K), c.flag);
        // A DATE column comes back as a date and time, so the expected date is taken at the start
        // of its day.
        EXPECT_EQ(core::GetDateFieldByKey(T, QStringLiteral("EFFECTIVEDATE"), key, K),
                  c.date.isValid() ? c.date.startOfDay() : zero);
        // Checked before the variant reader runs: that one has no test for a blank key and would
        // put a statement in the list.
        if (!c.statement) {
            EXPECT_TRUE(sent.isEmpty()) << sent.join(QLatin1Char('|')).toStdString();
        }
        const QVariant v = core::GetFieldVariantByKey(T, QStringLiteral("CODEDESCRIPTION"), key, K);
        // Validity is compared on its own to keep two answers apart: an invalid variant means the
        // row was found and holds a null, while false means there was no single row.
        EXPECT_EQ(v.isValid(), c.variant.isValid());
        EXPECT_EQ(v, c.variant);
    }
    // "nz" differs from the stored "Nz", so the 2 can come only from the retry.
    EXPECT_EQ(core::GetIntegerFieldByKey(T, QStringLiteral("LINECOUNT"), QStringLiteral("nz"), K, true), 2);
}

TEST_F(FieldLookupsTest, RetryRunsOnlyAfterTheExactSelectFoundNothing)
{
    sent.clear();
    // The exact select finds GST, so the retry is skipped even though it is allowed.
    core::GetFieldValueByKey(T, QStringLiteral("CODEDESCRIPTION"), QStringLiteral("GST"), K, true);
    EXPECT_EQ(sent.size(), 1);
    sent.clear();
    core::GetFieldValueByKey(T, QStringLiteral("CODEDESCRIPTION"), QStringLiteral("gst"), K, true);
    // An ASSERT, because the next line reads the second entry and must not run on a shorter list.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent.at(1).contains(QStringLiteral("upper(TAXCODE)"))) << sent.at(1).toStdString();
    // The key is never part of the text: the same statement serves every key.
    sent.clear();
    // The retry argument is left out here. VAT has no row, yet the two calls send two statements
    // in total, which shows that the default is not to retry.
    core::GetFieldValueByKey(T, QStringLiteral("CODEDESCRIPTION"), QStringLiteral("O'Brien"), K);
    core::GetFieldValueByKey(T, QStringLiteral("CODEDESCRIPTION"), QStringLiteral("VAT"), K);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0), sent.at(1));
    EXPECT_FALSE(sent.at(0).contains(QStringLiteral("Brien")));
}

TEST_F(FieldLookupsTest, NamesThatAreNotIdentifiersAreRefusedBeforeAnyStatement)
{
    // Names cannot be sent as parameters and go into the SQL text, so they are checked first. The
    // list has extra SQL, a semicolon, quotes, a leading digit, a blank inside, an empty name and
    // a hyphen.
    const char *bad[] = {"TESTTAXCODES where 1=1 --", "TESTTAXCODES;", "\"TESTTAXCODES\"", "1TAX", "TAX CODES", "", "T-1",
                         "CODEDESCRIPTION from TESTTAXCODES union select PWORD"};
    for (const char *name : bad) {
        SCOPED_TRACE(name);
        const QString n = QString::fromUtf8(name);
        sent.clear();
        // The same bad name is tried in turn as the table, the field, a key column and the field
        // of a caller's condition. A check missing from one of these positions would fail here,
        // either by not throwing or by leaving a statement in the list.
        EXPECT_THROW(core::GetFieldValueByKey(n, QStringLiteral("CODEDESCRIPTION"), QStringLiteral("GST"), K),
                     db::UsageError);
        EXPECT_THROW(core::GetFieldValueByKey(T, n, QStringLiteral("GST"), K), db::UsageError);
        EXPECT_THROW(core::GetFloatFieldByTwoKeys(T, QStringLiteral("TAXRATE"), n, K, 1, 2), db::UsageError);
        EXPECT_THROW(core::GetSQLFieldAsString(T, n), db::UsageError);
        EXPECT_TRUE(sent.isEmpty());
    }
    // A dollar sign, an underscore, digits after the first letter and mixed case are accepted, and
    // the name is returned unchanged.
    EXPECT_EQ(core::checkedIdentifier(QStringLiteral("RDB$FIELDS")), QStringLiteral("RDB$FIELDS"));
    EXPECT_EQ(core::checkedIdentifier(QStringLiteral("Item_Code2")), QStringLiteral("Item_Code2"));
}

// The database's error reaches the caller: unchanged, or as the silent abort
// once the module's handler has shown its report.
template <class F>
void expectDatabaseError(F &&f)
{
    // Cleared first, so that an error found in the list after an Abort was reported during this
    // call and not earlier.
    core::clearShownDBErrors();
    try {
        f();
        ADD_FAILURE() << "no error reached the caller";
    } catch (const db::DbError &) {
    } catch (const db::Abort &) {
        // An Abort shows nothing by itself, so it is accepted only if the error was already
        // reported to the user.
        EXPECT_FALSE(core::shownDBErrors().isEmpty());
    }
}

TEST_F(FieldLookupsTest, AColumnThatDoesNotExistIsTheDatabasesError)
{
    // These names are well formed and pass the identifier check, so the error comes from the
    // server and not from db::UsageError's check.
    expectDatabaseError(
        [] { core::GetFieldValueByKey(T, QStringLiteral("NOSUCHCOLUMN"), QStringLiteral("GST"), K); });
    expectDatabaseError([] { core::GetFieldValueByKey(QStringLiteral("NOSUCHTABLE"), K, QStringLiteral("GST"), K); });
}

TEST_F(FieldLookupsTest, KeyAsStoredGivesTheStoredSpelling)
{
    // The search ignores case and returns the key as the row has it: "NZ" becomes "Nz".
    EXPECT_EQ(core::GetKeyAsStored(T, K, QStringLiteral("NZ"), false), QStringLiteral("Nz"));
    EXPECT_EQ(core::GetKeyAsStored(T, K, QStringLiteral("o'brien"), false), QStringLiteral("O'Brien"));
    // With the last argument true, a key in another case is handed back as typed, "NZ", instead of
    // being replaced by "Nz".
    EXPECT_EQ(core::GetKeyAsStored(T, K, QStringLiteral("NZ"), true), QStringLiteral("NZ"));
    EXPECT_EQ(core::GetKeyAsStored(T, K, QStringLiteral("Nz"), true), QStringLiteral("Nz"));
    // A key with no row comes back unchanged, so the result alone does not tell whether the key
    // exists.
    EXPECT_EQ(core::GetKeyAsStored(T, K, QStringLiteral("missing"), false), QStringLiteral("missing"));
}

TEST_F(FieldLookupsTest, TwoKeyLookups)
{
    const QString R = QStringLiteral("TAXRATES");
    const QString rate = QStringLiteral("RATE");
    const QString code = QStringLiteral("TAXCODE");
    const QString region = QStringLiteral("REGION");
    EXPECT_DOUBLE_EQ(core::GetFloatFieldByTwoKeys(R, rate, code, region, QStringLiteral("GST"),
                                                    QStringLiteral("NORTH")),
                     12.5);
    EXPECT_DOUBLE_EQ(core::GetFloatFieldByTwoKeys(R, rate, code, region, QStringLiteral("gst"),
                                                    QStringLiteral("NORTH")),
                     0.0)
        << "exact only";
    // The row for SOUTH exists but its rate is null; the float reader gives 0.0, the same as for
    // no row.
    EXPECT_DOUBLE_EQ(core::GetFloatFieldByTwoKeys(R, rate, code, region, QStringLiteral("GST"),
                                                    QStringLiteral("SOUTH")),
                     0.0);
    EXPECT_EQ(core::GetFieldVariantByTwoKeys(R, rate, code, region, QStringLiteral("GST"), QStringLiteral("NORTH")),
              QVariant(12.5));
    const QVariant none =
        core::GetFieldVariantByTwoKeys(R, rate, code, region, QStringLiteral("GST"), QStringLiteral("WEST"));
    EXPECT_FALSE(none.isValid()) << "the null variant, where the single-key variant gives false";
    // A null rate gives an invalid variant too, so with two keys a caller cannot tell a null from
    // a missing row.
    EXPECT_FALSE(
        core::GetFieldVariantByTwoKeys(R, rate, code, region, QStringLiteral("GST"), QStringLiteral("SOUTH")).isValid());
}

TEST_F(FieldLookupsTest, ReadersOfACallersConditionNeedExactlyOneRow)
{
    // The first argument is everything that follows "from": a table name, with a condition if
    // wanted. Values are passed by parameter name.
    const QString where = QStringLiteral("TESTTAXCODES where REGION = :REGION");
    auto region = [](const char *r) { return core::SqlParams{{QStringLiteral("REGION"), QString::fromUtf8(r)}}; };
    EXPECT_EQ(core::GetSQLFieldAsString(where, K, region("WEST")), QStringLiteral("O'Brien"));
    // NORTH covers GST and NULLS. Two rows give the same empty answer as no row, where the
    // single-key readers would still return a value.
    EXPECT_EQ(core::GetSQLFieldAsString(where, K, region("NORTH")), QString()) << "two rows";
    EXPECT_EQ(core::GetSQLFieldAsString(where, K, region("NONE")), QString());
    EXPECT_EQ(core::GetSQLFieldAsInteger(where, QStringLiteral("LINECOUNT"), region("EAST")), 2);
    // Both SOUTH rows hold 7, yet the answer is 0: it is the number of rows that counts, not
    // whether their values agree. The boolean reader below gives false for the same reason,
    // although INACTIVE is 1 in both.
    EXPECT_EQ(core::GetSQLFieldAsInteger(where, QStringLiteral("LINECOUNT"), region("SOUTH")), 0);
    EXPECT_DOUBLE_EQ(core::GetSQLFieldAsFloat(where, QStringLiteral("TAXRATE"), region("WEST")), 9.0);
    EXPECT_FALSE(core::GetSQLFieldAsBoolean(where, QStringLiteral("INACTIVE"), region("SOUTH")));
    // One row matches here, but its date is null, which gives the zero date as well.
    EXPECT_EQ(core::GetSQLFieldAsDateTime(where, QStringLiteral("EFFECTIVEDATE"), region("WEST")),
              core::ZeroDateTime());
    // A one-row rules table is read by its name alone.
    EXPECT_EQ(core::GetSQLFieldAsString(QStringLiteral("STANDARDPROPERTIES"), QStringLiteral("PROPERTYTYPE")),
              QStringLiteral("Numeric"));
    // The value travels as a parameter: a quote in it is just a character.
    EXPECT_EQ(core::GetSQLFieldAsString(QStringLiteral("TESTTAXCODES where TAXCODE = :CODE"),
                                          QStringLiteral("CODEDESCRIPTION"),
                                          {{QStringLiteral("CODE"), QStringLiteral("O'Brien")}}),
              QStringLiteral("Irish"));
}

TEST_F(FieldLookupsTest, ValueLists)
{
    // The last argument limits the rows, so ordering by SYSUNIQUEID with a limit of 1 gives GST
    // alone. Each value is followed by a line break, the final one included.
    EXPECT_EQ(core::GetFieldValueList(T, K, QStringLiteral("SYSUNIQUEID"), QString(), QString(), 1),
              QStringLiteral("GST\r\n"));
    // A limit of 0 means no limit. The null description of the second NORTH row becomes an empty
    // line, so lines still correspond to rows.
    EXPECT_EQ(core::GetFieldValueList(T, QStringLiteral("CODEDESCRIPTION"), QStringLiteral("SYSUNIQUEID"),
                                        QStringLiteral("REGION = :REGION"), QString(), 0,
                                        {{QStringLiteral("REGION"), QStringLiteral("NORTH")}}),
              QStringLiteral("Goods and services\r\n\r\n"));
    // A complete select replaces the table, field, order and condition, which may then be empty.
    // Duplicates are kept.
    EXPECT_EQ(core::GetFieldValueList(QString(), QString(), QString(), QString(),
                                        QStringLiteral("select TAXCODE from TESTTAXCODES where REGION = 'SOUTH'"), 0),
              QStringLiteral("DUP\r\nDUP\r\n"));

    // A decimal comma is set to show that it does not affect the date list below.
    core::run().RunFormatSettings.decimalSeparator = QLatin1Char(',');
    EXPECT_EQ(core::GetColumnDateValues(QStringLiteral("WORKHOLIDAYS"), QStringLiteral("HOLIDAYDATE")),
              QStringLiteral("36526\r\n"));
    // Dates become day numbers with the time as a fraction: 1 January 2000 is 36526 and 18:00 is
    // 18/24, or 0.75.
    EXPECT_DOUBLE_EQ(core::DateTimeToNumber(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
}

TEST_F(FieldLookupsTest, CompanySettingsInMemory)
{
    // The value is changed in the dataset the module already holds; no update of the database is
    // made here. The readers must then see it without sending a statement.
    dm->SetupInformation->edit();
    dm->SetupInformation->fieldByName(QStringLiteral("DEFAULTSITENAME")).setValue(QStringLiteral("Head Office"));
    dm->SetupInformation->fieldByName(QStringLiteral("CANCELCONFIRMATION")).setValue(1);
    dm->SetupInformation->post();
    sent.clear();
    // The same setting is read as a boolean, an integer and a float; the stored 1 gives true, 1
    // and 1.0.
    EXPECT_TRUE(core::GetSystemMasterBoolean(QStringLiteral("CANCELCONFIRMATION")));
    EXPECT_EQ(core::GetSystemMasterInteger(QStringLiteral("CANCELCONFIRMATION")), 1);
    EXPECT_DOUBLE_EQ(core::GetSystemMasterFloat(QStringLiteral("CANCELCONFIRMATION")), 1.0);
    EXPECT_TRUE(sent.isEmpty());
    // An unknown setting name raises an error, whereas an unknown property name further down gives
    // an empty text.
    EXPECT_THROW(core::GetSystemMasterBoolean(QStringLiteral("NOSUCHOPTION")), db::UsageError);

    EXPECT_EQ(core::GetStandardPropertyType(QStringLiteral("Weight")), QStringLiteral("Numeric"));
    EXPECT_EQ(core::GetStandardPropertyType(QStringLiteral("Colour")), QString());
}

TEST_F(FieldLookupsTest, AssignFieldsFromLookupCopiesIntoAnEditedRecord)
{
    // A table in memory stands in for a document line. After append and post it has one record but
    // is no longer in edit mode, which the first call below depends on.
    db::MemTable line;
    line.setObjectName(QStringLiteral("qryDetailLines_"));
    line.addField(QStringLiteral("DESCRIPTION"), db::FieldType::VarChar, 50);
    line.addField(QStringLiteral("RATE"), db::FieldType::Double);
    line.open();
    line.append();
    line.post();

    // Each pair is source column, equals sign, target field. The blank after the comma is allowed.
    const QString map = QStringLiteral("CODEDESCRIPTION=DESCRIPTION, TAXRATE=RATE");
    // Outside edit mode the call shows an error message and returns without an exception, leaving
    // the record as it was.
    core::AssignFieldsFromLookup(line, T, map, K, QStringLiteral("gst"));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("DataSet is not in edit mode so values cannot be set"));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
    EXPECT_TRUE(line.fieldByName(QStringLiteral("DESCRIPTION")).isNull());

    line.edit();
    core::AssignFieldsFromLookup(line, T, map, K, QStringLiteral("gst")); // found by the second select
    EXPECT_EQ(line.fieldByName(QStringLiteral("DESCRIPTION")).asString(), QStringLiteral("Goods and services"));
    EXPECT_DOUBLE_EQ(line.fieldByName(QStringLiteral("RATE")).asDouble(), 15.5);

    // A blank key changes nothing; a key with no row neither.
    core::AssignFieldsFromLookup(line, T, map, K, QStringLiteral("  "));
    core::AssignFieldsFromLookup(line, T, map, K, QStringLiteral("NOPE"));
    EXPECT_EQ(line.fieldByName(QStringLiteral("DESCRIPTION")).asString(), QStringLiteral("Goods and services"));

    // A target the dataset lacks: the pairs before it were assigned.
    EXPECT_THROW(core::AssignFieldsFromLookup(line, T, QStringLiteral("CODEDESCRIPTION=DESCRIPTION,TAXRATE=NOFIELD"),
                                                K, QStringLiteral("O'Brien")),
                 db::UsageError);
    // The pairs are assigned in order and not undone: the description was already set to "Irish"
    // when NOFIELD raised the error. A caller that catches the error has a partly changed record.
    EXPECT_EQ(line.fieldByName(QStringLiteral("DESCRIPTION")).asString(), QStringLiteral("Irish"));
    // Still the one message from the first call, so a blank key, a missing row and the failed
    // assignment show none of their own.
    EXPECT_EQ(ui::shownMessages().size(), 1);
}

} // namespace

namespace {

// A thread other than the main data module's (a web request, the queue)
// reads through an attachment of its own, never the desktop's.
TEST_F(FieldLookupsTest, AnotherThreadReadsThroughItsOwnAttachment)
{
    // CURRENT_CONNECTION is Firebird's number for the attachment that runs the statement, so two
    // different numbers prove two attachments.
    const QString connection = QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE");
    const qint64 desktop = db::selectValue(core::companyDatabase(), connection, {}, core::companyReadTransaction())
                               .toLongLong();
    qint64 worker = 0;
    QString description;
    // The thread makes the same calls as the desktop code and just stores its results; the checks
    // follow after the join. Capturing by reference is sound because the join comes before the
    // locals are read or go out of scope.
    std::thread request([&] {
        worker = db::selectValue(core::companyDatabase(), connection, {}, core::companyReadTransaction())
                     .toLongLong();
        description = core::GetFieldValueByKey(T, QStringLiteral("CODEDESCRIPTION"), QStringLiteral("GST"), K);
        // Called on the worker itself, after its last read, because the session to end belongs to
        // the thread that opened it.
        db::endThreadSession();
    });
    request.join();
    // Zero is the starting value and also what a failed conversion gives, so this must hold before
    // the comparison with the desktop's number means anything.
    EXPECT_NE(worker, 0);
    EXPECT_NE(worker, desktop);
    EXPECT_EQ(description, QStringLiteral("Goods and services"));
    // The desktop's read transaction saw its own statement only.
    EXPECT_EQ(sent.count(connection), 1);
}

} // namespace
