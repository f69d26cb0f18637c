// What a custom product's test run lists of the table look-ups and the SQL
// functions: each look-up with its arguments and answer, a statement only
// named and never run, and the few functions that act in a test run as in
// any other.
#include "rulestest.h"
#include "scripttest.h"

#include "scripting/customproductrun.h"

#include <gtest/gtest.h>

namespace {

// Runs small rule scripts against a few seeded rows and compares the whole list of trace lines,
// the script's answer and the database afterwards. The fixture seeds the tables and fixes the date
// format before each test, since the expected texts depend on both. Each script goes through one
// helper, whose trace pointer decides the mode: a list makes it a test run and collects the lines,
// a null pointer makes it a real run. Counts and generator values are then read straight from the
// company database, so a test doesn't rely on the trace alone.
class CustomProductTraceTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        execOn(company,
               {QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('VAT20', 20)"),
                QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)"),
                QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                               "values ('BOLT-M8', 'Bolt M8', 'EA', 0.45)"),
                QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, CUSTOMERPRIORITY, "
                               "PURCHASEORDERMANDATORY, PROSPECTCONVERSIONDATE) values ('Harbour Marine', 'RETAIL', "
                               "3, 1, '2026-03-14')")});
        // Committing with nothing open is avoided by the check; the retaining form commits but
        // leaves the transaction usable for the reads that follow.
        if (dm->ReadTransaction->inTransaction())
            dm->ReadTransaction->commitRetaining();
        // The format belongs to the shared run state, not to this fixture, so it must be saved
        // before the next line overwrites it.
        savedDateFormat = core::run().RunFormatSettings.shortDateFormat;
        // The date look-up is expected as text: the stored 2026-03-14 has to come out as
        // 14/03/2026 whatever format was set before.
        core::run().RunFormatSettings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    }
    void TearDown() override
    {
        // Put back after each test, or later tests in the same process would format their dates
        // with this one.
        core::run().RunFormatSettings.shortDateFormat = savedDateFormat;
        CompanyTest::TearDown();
    }

    static QString rules(const QString &body, QStringList *trace) { return scripttest::runRules(body, 1, trace); }

    QString savedDateFormat;
};

TEST_F(CustomProductTraceTest, EachLookUpIsListedWithItsArgumentsAndAnswer)
{
    // Each call is pasted into a script as an expression, and its line is compared character for
    // character, including the spaces inside the brackets and the trailing space after an empty
    // answer.
    const struct {
        const char *call, *line;
    } cases[] = {
        // Found on the second, case-insensitive try: the answer is listed,
        // the key as the script gave it.
        {"GetStringFromTable('CUSTOMERMASTER', 'PRICELEVEL', 'CUSTOMER', 'harbour marine')",
         "Function GetStringFromTable( CUSTOMERMASTER, PRICELEVEL, CUSTOMER, harbour marine ) Returned: RETAIL"},
        {"GetBooleanFromTable('CUSTOMERMASTER', 'PURCHASEORDERMANDATORY', 'CUSTOMER', 'Harbour Marine')",
         "Function GetBooleanFromTable( CUSTOMERMASTER, PURCHASEORDERMANDATORY, CUSTOMER, Harbour Marine ) "
         "Returned: True"},
        {"GetIntegerFromTable('CUSTOMERMASTER', 'CUSTOMERPRIORITY', 'CUSTOMER', 'Harbour Marine')",
         "Function GetIntegerFromTable( CUSTOMERMASTER, CUSTOMERPRIORITY, CUSTOMER, Harbour Marine ) Returned: 3"},
        {"GetDoubleFromTable('ITEMMASTER', 'STDSELLPRICE', 'ITEMCODE', 'BOLT-M8')",
         "Function GetDoubleFromTable( ITEMMASTER, STDSELLPRICE, ITEMCODE, BOLT-M8 ) Returned: 0.45"},
        // Exact keys only here: nothing found is 0.
        {"GetDoubleFromTable('ITEMMASTER', 'STDSELLPRICE', 'ITEMCODE', 'bolt-m8')",
         "Function GetDoubleFromTable( ITEMMASTER, STDSELLPRICE, ITEMCODE, bolt-m8 ) Returned: 0"},
        {"GetDateFromTable('CUSTOMERMASTER', 'PROSPECTCONVERSIONDATE', 'CUSTOMER', 'Harbour Marine')",
         "Function GetDateFromTable( CUSTOMERMASTER, PROSPECTCONVERSIONDATE, CUSTOMER, Harbour Marine ) "
         "Returned: 14/03/2026"},
        {"GetSQLResult('select count(*) from TAXCODES where TAXRATE > 0')",
         "Function GetSQLResult( select count(*) from TAXCODES where TAXRATE > 0 ) Returned: 1"},
        // No row: an empty answer.
        {"GetSQLResult('select TAXCODE from TAXCODES where TAXRATE > 99')",
         "Function GetSQLResult( select TAXCODE from TAXCODES where TAXRATE > 99 ) Returned: "},
        {"SQLToStringListText('select TAXCODE from TAXCODES', False, ',')", "procedure SQLToStringList was called"},
    };
    // The list is new for each case, so lines of one call can't be counted with the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        QStringList trace;
        // A Variant takes the text, boolean, number and date answers alike, so one script body
        // serves all the cases.
        rules(QStringLiteral("var v: Variant;\nbegin\n  v := ") + QLatin1String(c.call) + QStringLiteral(";\nend."),
              &trace);
        // Comparing whole lists also fails on an extra or repeated line, not just on a wrong one.
        EXPECT_EQ(trace, QStringList{QLatin1String(c.line)});
    }

    // The look-ups still answer the script in a test run.
    QStringList trace;
    // The order by fixes VAT20 before ZERO; each row ends with CR LF, the last one included.
    EXPECT_EQ(rules(QStringLiteral("begin\n  CUSTOMPRODUCTDESCRIPTION := GetStringFromTable('CUSTOMERMASTER', "
                                   "'PRICELEVEL', 'CUSTOMER', 'Harbour Marine') + '|' + SQLToStringListText('select "
                                   "TAXCODE from TAXCODES order by TAXCODE', False, ',');\nend."),
                    &trace),
              QStringLiteral("RETAIL|VAT20\r\nZERO\r\n"));
    // Outside a test run nothing is listed anywhere.
    EXPECT_EQ(rules(QStringLiteral("begin\n  CUSTOMPRODUCTDESCRIPTION := GetStringFromTable('CUSTOMERMASTER', "
                                   "'PRICELEVEL', 'CUSTOMER', 'Harbour Marine');\nend."),
                    nullptr),
              QStringLiteral("RETAIL"));
    // Checked after both kinds of run, so a test-run state left switched on by the traced scripts
    // above would show here.
    EXPECT_FALSE(scripting::IsCustomProductTestRun());
}

TEST_F(CustomProductTraceTest, ATestRunNamesItsStatementsAndRunsNone)
{
    QStringList trace;
    rules(QStringLiteral("var n: Integer;\nbegin\n  n := ExecuteSQL('delete from TAXCODES');\n"
                         "  ExecuteSQL('update ITEMMASTER set STDSELLPRICE = 9', False);\nend."),
          &trace);
    // Both forms of the call, with its result used and with a second argument, give the same shape
    // of line; the second argument isn't listed.
    EXPECT_EQ(trace, (QStringList{QStringLiteral("Function ExecuteSQL( delete from TAXCODES ) [Test Mode - No Action "
                                                 "Perfomed]"),
                                  QStringLiteral("Function ExecuteSQL( update ITEMMASTER set STDSELLPRICE = 9 ) "
                                                 "[Test Mode - No Action Perfomed]")}));
    // The two seeded codes, VAT20 and ZERO, are still there; had the delete run, the count would
    // be 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TAXCODES")), 2);

    // The same statement in a real run deletes.
    rules(QStringLiteral("begin\n  ExecuteSQL('delete from TAXCODES where TAXCODE = ''ZERO''');\nend."), nullptr);
    // The doubled quotes in the script become single ones in the statement, so just ZERO goes and
    // 2 rows become 1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TAXCODES")), 1);
}

TEST_F(CustomProductTraceTest, GeneratorsExistenceAndInsertsActInATestRunAsInAnyRun)
{
    // A step of 0 reads the generator without advancing it. The starting number isn't fixed, so
    // the checks below are relative to it.
    const qint64 before = valueFrom(company, QStringLiteral("select gen_id(JOBTIMESHEETNO, 0) from RDB$DATABASE"))
                              .toLongLong();
    QStringList trace;
    // The generator is called only if 'vat20' is found for the stored VAT20, so the answer proves
    // the existence check as well.
    const QString answered = rules(
        QStringLiteral("begin\n"
                       "  if DBValueExists('TAXCODES', 'TAXCODE', 'vat20', False) then\n"
                       "    CUSTOMPRODUCTDESCRIPTION := IntToStr(GetGenerator('JOBTIMESHEETNO'));\n"
                       "  InsertRecord('TAXCODES', 'TAXCODE=TEST|TAXRATE=5', False, '|');\n"
                       "end."),
        &trace);
    // Three functions ran in a test run, yet none of them adds a line.
    EXPECT_EQ(trace, QStringList());
    EXPECT_EQ(answered, QString::number(before + 1));
    // Exactly one step was taken: if the generator stood at 41, the script answers 42 and this
    // second reading is 42 too.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select gen_id(JOBTIMESHEETNO, 0) from RDB$DATABASE")).toLongLong(),
              before + 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TAXCODES where TAXCODE = 'TEST' and TAXRATE = 5")), 1);
}

} // namespace
