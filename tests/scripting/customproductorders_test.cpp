// Lines that scripts put on sales, job and purchase orders, and a custom
// product's rules script building its line: the price and quantity it
// hands back, the answers kept with the line, the bill and the further
// order line it writes, and a test run that writes nothing and says what
// each call would have done.
#include "questiondriver.h"
#include "scripttest.h"

#include "core/runstate.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"
#include "support/testdb.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <deque>

#include <gtest/gtest.h>

namespace {

// One step per answer, each typed into its question.
std::deque<scripttest::QuestionStep> typedAnswers(const std::deque<QString> &answers)
{
    std::deque<scripttest::QuestionStep> steps;
    // Each step holds its own copy of the answer, because it runs later, when its question is
    // open, and must not depend on the list it was built from. The order of the list is the order
    // in which the script's questions are answered.
    for (const QString &answer : answers)
        steps.push_back([answer](scripting::TfrmScriptQA *, QWidget *editor) { scripttest::typeAnswer(editor, answer); });
    return steps;
}

// The gate of the demo company: its width asked, priced from the bolts'
// standard price, its bill written and its installation added.
const char *const kGateScript =
    "var\n"
    "  Width: Double;\n"
    "begin\n"
    "  Width := AskQuestion('Gate width (m)', 'DOUBLE', 'The opening to close, in metres', '', '1.5');\n"
    "  LINEUNITPRICE := 150 + 60 * (Width - 1) + GetStdSellPrice('Item', 'BOLT-M8') * 8 * Width;\n"
    "  InsertBOMHeader('');\n"
    "  InsertBOMStep('Cut', 10, 'Cut the frame to width', '');\n"
    "  InsertBOMLine('Cut', 'item', 'BOLT-M8', Width * 8, 10, 0, 'Run', '', '');\n"
    "  SetBOMRunDuration(Width * 60, '');\n"
    "  InsertSOLine('Descriptor', 'INSTALL', 1, 85);\n"
    "end.";

// Each test gets one sales order and one job order with a single GATE-AUTO line, and a purchase
// order without lines. General scripts go through runGeneral and name the order they write to.
// Rules scripts go through runRules, which ties them to one of the two fixture lines or, in a test
// run, to none. Results are then read back from the tables as text.
class CustomProductOrdersTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since exec below already works on the company.
        CompanyTest::SetUp();
        exec({
            "insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')",
            "insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
            "insert into SUPPLIERMASTER (SUPPLIER) values ('Dear Bolts')",
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STDBUYPRICE) "
            "values ('BOLT-M8', 'Steel bolt M8', 'EA', 0.45, 0.18)",
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STDBUYPRICE) "
            "values ('NUT-M8', 'Steel nut M8', 'EA', 0.12, 0.04)",
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, CUSTOMSTYLE) "
            "values ('GATE-AUTO', 'Automatic gate', 'EA', 'Custom', 'Rules')",
            "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, PURCHASECONVERSION, UNITBUYPRICE) "
            "values ('BOLT-M8', 'Harbour Fasteners', 'EA', 1, 0.20)",
            "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, PURCHASECONVERSION, UNITBUYPRICE) "
            "values ('BOLT-M8', 'Dear Bolts', 'EA', 1, 0.30)",
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, STDSELLPRICE) "
            "values ('INSTALL', 'Installation labour', 'HR', 85)",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)",
            "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
            "values ('SO1001', 'Harbour Marine', 'Open', current_date)",
            "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, LINESTATUS) "
            "values ('SO1001', 10, 'Item Code', 'GATE-AUTO', 1, 'Open')",
            "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
            "values ('J1001', 'Harbour Marine', 'Open', current_date)",
            "insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
            "values ('J1001', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')",
            "insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, LINESTATUS, TASKNAME) "
            "values ('J1001', 30, 'Item Code', 'GATE-AUTO', 1, 'Open', 'WORK')",
            "insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS, ORDERDATE) "
            "values ('PO1001', 'Harbour Fasteners', 'Open', current_date)",
        });
        // The database gives the keys, so they are read back. Each order has one line at this
        // point, which makes the query's single value unambiguous; a second seeded line would need
        // a narrower condition.
        salesLine = value("select SYSUNIQUEID from SALESLINES where ORDERNUMBER = 'SO1001'").toLongLong();
        jobLine = value("select SYSUNIQUEID from JOBLINES where ORDERNUMBER = 'J1001'").toLongLong();
    }

    // Each statement commits in a transaction of its own before the next one starts, so a later
    // statement can build on the rows of an earlier one. The SQL takes no parameters here: values
    // are written into the text, with quotes doubled.
    void exec(std::initializer_list<const char *> statements)
    {
        db::Database &database = testsupport::sharedAttachment(company);
        for (const char *sql : statements)
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::execSql(database, QString::fromLatin1(sql), {}, &t);
            });
        // This follows the last commit on purpose: the inserts went through other transactions,
        // and reads made through this one should start again after them.
        dm->ReadTransaction->commitRetaining();
    }
    QVariant value(const char *sql) const { return valueFrom(company, QString::fromLatin1(sql)); }
    // A null result, such as list() over no rows, becomes an empty text here, so a query meant to
    // show a null column wraps it in coalesce. Joining a null with || would otherwise make the
    // whole line null.
    QString text(const QString &sql) const { return valueFrom(company, sql).toString(); }

    // Messages are cleared first so that said() reports this run alone. The status and position
    // are dropped: the tests go by the returned flag and by the messages shown.
    bool runGeneral(const QString &script)
    {
        ui::clearShownMessages();
        QString status, position;
        return scripting::RunGeneralScript(QStringLiteral("T"), script, false, status, position);
    }
    // All messages of the last run in one text, used to explain a failed expectation and to search
    // for an expected refusal.
    QString said() const { return messageTexts().join(QLatin1Char('|')); }

    // A rules script for the sales line (or the job line) of the fixture.
    struct RulesRun {
        // The price is what the run returns, while the flag and the quantity are variables handed
        // to it. The quantity goes in as 1, so any other value afterwards is the script's doing.
        // The trace stays empty unless the run is a test run.
        bool succeeded = false;
        double price = 0;
        double quantity = 1;
        QStringList trace;
    };
    // A test run differs from a real one in three arguments: no order number, a line key of 0 and
    // a list to receive the trace. For a real run, job chooses both the order and the line key, so
    // the two always belong together.
    RulesRun runRules(const QString &script, bool job = false, bool test = false, std::deque<QString> answers = {})
    {
        ui::clearShownMessages();
        // The driver has to exist before the script starts, because the questions are asked inside
        // the call below, which returns only when the script is done.
        scripttest::QuestionDriver given(typedAnswers(answers));
        RulesRun r;
        // These are handed to the run but not kept: no test looks at what a script does to the
        // code, description or notes.
        QString codeType, code = QStringLiteral("GATE-AUTO"), description, notes;
        r.price = scripting::RunSalesCustomProductScript(
            r.succeeded, test ? QString() : (job ? QStringLiteral("J1001") : QStringLiteral("SO1001")),
            QStringLiteral("Harbour Marine"), codeType, code, description, r.quantity,
            test ? 0 : double(job ? jobLine : salesLine), script, notes, test ? &r.trace : nullptr, job, false);
        // An answer left over means that the script asked fewer questions than the test expected,
        // which would otherwise go unnoticed.
        EXPECT_TRUE(given.allRan());
        // Events that the run left queued are handled now, so that in a test that loops over cases
        // they do not spill into the next run.
        QCoreApplication::processEvents();
        return r;
    }

    // Rows of every table a rules script may write, as one text.
    QString writtenRows() const
    {
        // Only row counts are compared, in the form TABLE=count, so the text shows rows added or
        // removed but not a row changed in place. Tests compare the text from before a run with
        // the text from after it.
        QStringList counts;
        for (const char *table : {"SALESLINES", "SALESBOMMASTER", "SALESBOMSTEPS", "SALESBOMLINES",
                                  "SALESBOMQUESTIONS", "JOBLINES", "JOBBOMMASTER", "JOBBOMLINES",
                                  "JOBBOMQUESTIONS", "ASSEMBLYHEADER", "TAXCODES"})
            counts << QString::fromLatin1(table) + QLatin1Char('=')
                          + valueFrom(company, QStringLiteral("select count(*) from ") + QLatin1String(table))
                                .toString();
        return counts.join(QLatin1Char(' '));
    }

    // The keys that tie bills and answers to the fixture's lines, read afresh for every test by
    // SetUp.
    qint64 salesLine = 0;
    qint64 jobLine = 0;
};

TEST_F(CustomProductOrdersTest, AJobLineTakesTheNextNumberOrTheOneGivenAndTheCanonicalCodeType)
{
    // The first call names no line number and the second gives 25 as its last argument. The script
    // failing would make the reads below meaningless, hence the assertion that ends the test.
    ASSERT_TRUE(runGeneral(QStringLiteral(
        "begin\n"
        "  API_VARIANT_OUT := IntToStr(InsertJobOrderLine('J1001', 'item', 'BOLT-M8', 2)) + ',' +\n"
        "    IntToStr(InsertJobOrderLine('J1001', 'item', 'BOLT-M8', 2, False, 0, '', '', 25));\n"
        "end.")))
        << said().toStdString();
    // The functions return 1 for a line written, not the number of the line.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("1,1"));
    EXPECT_EQ(text(QStringLiteral("select list(LINENUMBER || '/' || CODETYPE || '/' || LINEDESCRIPTION || '/' || "
                                  "TASKNAME, ';') from (select * from JOBLINES where LINECODE = 'BOLT-M8' "
                                  "order by SYSUNIQUEID)")),
              QStringLiteral("40/Item Code/Steel bolt M8/WORK;25/Item Code/Steel bolt M8/WORK"));
}

// The order number typed in another case finds its order: the line stands
// on the order as it is numbered, with its customer's prices.
TEST_F(CustomProductOrdersTest, ASalesLineAtItsOwnPriceLandsOnTheOrderWhateverTheCaseOfItsNumber)
{
    // True with 9.5 sets the line's own price in place of the item's 0.12, and -1 in the place of
    // the line number asks for the next one.
    ASSERT_TRUE(runGeneral(QStringLiteral(
        "begin\n"
        "  API_VARIANT_OUT := InsertSalesOrderLine('so1001', 'Item', 'NUT-M8', 5, True, 9.5, '', '', -1, '',\n"
        "    EncodeDate(2027, 2, 1));\n"
        "end.")))
        << said().toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toInt(), 1);
    // The highest line was 10, so this one is 20. The nett price is 5 x 9.50 = 47.50, and
    // PRICEOVERRIDE is 1 because the price was given.
    EXPECT_EQ(text(QStringLiteral("select ORDERNUMBER || '/' || LINENUMBER || '/' || CODETYPE || '/' || ORDERQTY || "
                                  "'/' || ORDERUNITPRICE || '/' || PRICEOVERRIDE || '/' || EXTENDEDNETTPRICE || '/' "
                                  "|| REQUIREDDATE from SALESLINES where LINECODE = 'NUT-M8'")),
              QStringLiteral("SO1001/20/Item Code/5.0000/9.5000/1/47.50/2027-02-01"));
}

TEST_F(CustomProductOrdersTest, APurchaseLineIsPricedForTheOrdersSupplierWithoutDateOrTask)
{
    // No price is passed, so the one stored must come from the supplier's buy prices.
    ASSERT_TRUE(runGeneral(QStringLiteral(
        "begin\n  API_VARIANT_OUT := InsertPurchaseOrderLine('PO1001', 'item', 'BOLT-M8', 10);\nend.")))
        << said().toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toInt(), 1);
    // Harbour Fasteners' 0.20, not Dear Bolts' 0.30.
    EXPECT_EQ(text(QStringLiteral("select LINENUMBER || '/' || CODETYPE || '/' || ORDERQTY || '/' || ORDERUNITPRICE "
                                  "|| '/' || coalesce(REQUIREDDATE, 'none') from PURCHASELINES "
                                  "where ORDERNUMBER = 'PO1001'")),
              QStringLiteral("10/Item Code/10.0000/0.2000/none"));
}

TEST_F(CustomProductOrdersTest, ALineForAnOrderThatDoesNotExistStopsTheScriptAndWritesNothing)
{
    // One case for each kind of order. The order number is the only thing wrong in the call:
    // NUT-M8 is a real item, so the refusal cannot be about the code.
    const struct {
        const char *call;
        const char *message;
    } cases[] = {
        {"InsertSalesOrderLine('NOSUCH', 'Item', 'NUT-M8', 1)", "Sales order NOSUCH does not exist"},
        {"InsertJobOrderLine('NOSUCH', 'Item', 'NUT-M8', 1)", "Job order NOSUCH does not exist"},
        {"InsertPurchaseOrderLine('NOSUCH', 'Item', 'NUT-M8', 1)", "Purchase order NOSUCH does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        // The statement after the call gives the script something left to do, and the run must
        // still report failure.
        EXPECT_FALSE(runGeneral(QStringLiteral("begin\n  ") + QLatin1String(c.call)
                                + QStringLiteral(";\n  API_VARIANT_OUT := 'went on';\nend.")));
        EXPECT_TRUE(said().contains(QLatin1String(c.message))) << said().toStdString();
        // The fixture puts no NUT-M8 on any order, and counts cannot be negative, so a sum of 0
        // proves that none of the three tables got a line.
        EXPECT_EQ(count(QStringLiteral("select count(*) from SALESLINES where LINECODE = 'NUT-M8'")) +
                      count(QStringLiteral("select count(*) from JOBLINES where LINECODE = 'NUT-M8'")) +
                      count(QStringLiteral("select count(*) from PURCHASELINES where LINECODE = 'NUT-M8'")),
                  0);
    }
}

TEST_F(CustomProductOrdersTest, ARulesScriptsPriceAndQuantityComeBackToTheLine)
{
    // Both values differ from what runRules starts with, 0 and 1, so neither can pass by being
    // left alone. 125.5 is exact in binary, which allows a plain comparison.
    const RulesRun r = runRules(QStringLiteral("begin\n  LINEUNITPRICE := 125.5;\n  LINEQTY := 3;\nend."));
    EXPECT_TRUE(r.succeeded) << said().toStdString();
    EXPECT_EQ(r.price, 125.5);
    EXPECT_EQ(r.quantity, 3);
}

// Answers belong to a line: a test run has none to keep them with.
TEST_F(CustomProductOrdersTest, TheAnswersAreKeptWithTheLineExceptInATestRun)
{
    // The two calls ignore what AskQuestion returns: the answers must be kept because they were
    // given, not because the script used them.
    const QString twoQuestions = QStringLiteral("begin\n  AskQuestion('Colour', 'TEXT');\n"
                                                "  AskQuestion('Hinges', 'INTEGER');\nend.");
    const struct {
        const char *what;
        QString script;
        bool test;
        std::deque<QString> answers;
        const char *stored;
    } cases[] = {
        {"two questions", twoQuestions, false, {QStringLiteral("Black"), QStringLiteral("3")},
         "Colour=Black/GATE-AUTO/line;Hinges=3/GATE-AUTO/line"},
        {"two questions in a test run", twoQuestions, true, {QStringLiteral("Black"), QStringLiteral("3")}, ""},
        {"no question", QStringLiteral("begin\n  LINEQTY := 2;\nend."), false, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // All the cases run on the same sales line, so the answers of the case before would show
        // up in this one.
        exec({"delete from SALESBOMQUESTIONS"});
        const RulesRun r = runRules(c.script, false, c.test, c.answers);
        EXPECT_TRUE(r.succeeded) << said().toStdString();
        // The key is generated and cannot be written into the expected text, so the fixture's own
        // line reads as 'line' and any other key as its number. Sorting by key keeps the answers
        // in the order they were asked.
        EXPECT_EQ(text(QStringLiteral("select list(QUESTIONTEXT || '=' || ANSWERVALUE || '/' || ITEMCODE || '/' || "
                                      "iif(SALESLINESYSUNIQUEID = %1, 'line', SALESLINESYSUNIQUEID), ';') from "
                                      "(select * from SALESBOMQUESTIONS order by SYSUNIQUEID)")
                           .arg(salesLine)),
                  QLatin1String(c.stored));
    }
}

TEST_F(CustomProductOrdersTest, ALeadTimeBeforeTheBillHeaderChangesNothing)
{
    // A header exists for the same item but under another line key. An update that looked for the
    // item alone would find it and set its lead time.
    exec({"insert into SALESBOMMASTER (ITEMCODE, ITEMDESCRIPTION, SALESLINESYSUNIQUEID) "
          "values ('GATE-AUTO', 'Another line''s gate', 1)"});
    // The function's result is sent out through the price, the one value of the script that
    // runRules hands straight back. With no header for this line it comes back as 0.
    const RulesRun r = runRules(QStringLiteral("begin\n  LINEUNITPRICE := SetBOMLeadTime(5);\nend."));
    EXPECT_TRUE(r.succeeded) << said().toStdString();
    EXPECT_EQ(r.price, 0);
    EXPECT_EQ(text(QStringLiteral("select list(SALESLINESYSUNIQUEID || '/' || coalesce(ASSEMBLYLEADTIME, 'none')) "
                                  "from SALESBOMMASTER")),
              QStringLiteral("1/none"));
}

// 150 + 60 x 1.5 + 0.45 x 8 x 2.5 = 249; the bill on the line's own key in
// the sales or the job tables, and the installation numbered after the
// order's highest line.
TEST_F(CustomProductOrdersTest, TheGatesScriptPricesItsLineWritesItsBillAndAddsTheInstallation)
{
    // The same script runs once for each kind of order. The cases name the tables and the key
    // column to look in, and the number the installation takes: 10 + 10 on the sales order, 30 +
    // 10 on the job.
    const struct {
        bool job;
        const char *bill, *steps, *lines, *orderLines, *key;
        const char *installNumber;
    } cases[] = {
        {false, "SALESBOMMASTER", "SALESBOMSTEPS", "SALESBOMLINES", "SALESLINES", "SALESLINESYSUNIQUEID", "20"},
        {true, "JOBBOMMASTER", "JOBBOMSTEPS", "JOBBOMLINES", "JOBLINES", "JOBLINESYSUNIQUEID", "40"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bill);
        // The question proposes 1.5 and the driver types 2.5. Had the proposal been used, the
        // price would be 150 + 30 + 5.4 = 185.4.
        const RulesRun r = runRules(QString::fromLatin1(kGateScript), c.job, false, {QStringLiteral("2.5")});
        ASSERT_TRUE(r.succeeded) << said().toStdString();
        EXPECT_EQ(r.price, 249.0);
        // Limits each read to the bill of the line that was run, so a bill written under a
        // different key shows as no text at all.
        const QString ofLine = QStringLiteral(" where %1 = %2").arg(QLatin1String(c.key)).arg(c.job ? jobLine : salesLine);
        // The description is the item's own, and the duration is 2.5 x 60 = 150, kept in minutes.
        // The cast fixes the number of decimals in the text.
        EXPECT_EQ(text(QStringLiteral("select ITEMCODE || '/' || ITEMDESCRIPTION || '/' || cast(ASSEMBLYDURATION as numeric(18, 4)) || '/' || "
                                      "ASSEMBLYDURATIONSCALE from ")
                       + QLatin1String(c.bill) + ofLine),
                  QStringLiteral("GATE-AUTO/Automatic gate/150.0000/Minutes"));
        EXPECT_EQ(text(QStringLiteral("select STEPNAME || '/' || STEPSEQUENCE || '/' || STEPDESCRIPTION from ")
                       + QLatin1String(c.steps) + ofLine),
                  QStringLiteral("Cut/10/Cut the frame to width"));
        // 2.5 x 8 = 20 bolts for each gate, with 'item' stored as Item Code.
        EXPECT_EQ(text(QStringLiteral("select STEPNAME || '/' || CODETYPE || '/' || LINECODE || '/' || PERQTY || '/' || "
                                      "LINENUMBER || '/' || RUNORSETUP from ")
                       + QLatin1String(c.lines) + ofLine),
                  QStringLiteral("Cut/Item Code/BOLT-M8/20.0000/10/Run"));
        // The script calls InsertSOLine in both cases; when it runs for a job line, the line goes
        // to JOBLINES. The price given in the call counts as an override.
        EXPECT_EQ(text(QStringLiteral("select LINENUMBER || '/' || CODETYPE || '/' || ORDERQTY || '/' || ORDERUNITPRICE "
                                      "|| '/' || PRICEOVERRIDE || '/' || LINESTATUS from ")
                       + QLatin1String(c.orderLines) + QStringLiteral(" where LINECODE = 'INSTALL'")),
                  QLatin1String(c.installNumber) + QStringLiteral("/Descriptor Code/1.0000/85.0000/1/Open"));
    }
}

TEST_F(CustomProductOrdersTest, ATestRunOfTheGateWritesNothingAndTracesEveryCall)
{
    // Taken before the run, as the fixture's own rows are already in these tables.
    const QString before = writtenRows();
    const RulesRun r = runRules(QString::fromLatin1(kGateScript), false, true, {QStringLiteral("2.5")});
    EXPECT_TRUE(r.succeeded) << said().toStdString();
    EXPECT_EQ(r.price, 249.0);
    EXPECT_EQ(writtenRows(), before);
    // Reads are really carried out and logged with their result, while writes are logged with
    // their arguments already worked out: 2.5 x 8 = 20 and 2.5 x 60 = 150. The log names can
    // differ from the script's: SetBOMRunDuration appears as SetRunDuration and InsertSOLine as
    // InsertOrderLine. The question asked leaves no line.
    EXPECT_EQ(r.trace, (QStringList{
                           "Function GetStdSellPrice( Item, BOLT-M8 ) Returned: 0.45",
                           "Function InsertBOMHeader(  ) [Test Mode - No Action Perfomed]",
                           "Function InsertBOMStep( Cut, 10, Cut the frame to width,  ) [Test Mode - No Action "
                           "Perfomed]",
                           "Function InsertBOMLine( Cut, item, BOLT-M8, 20, 10, 0, Run, ,  ) [Test Mode - No Action "
                           "Perfomed]",
                           "Function SetRunDuration( 150,  ) [Test Mode - No Action Perfomed]",
                           "Function InsertOrderLine( Descriptor, INSTALL, 1, 85,  ) [Test Mode - No Action "
                           "Perfomed]",
                       }));
}

// The rest of the bill's writes, a line added to the order and an
// assembly order are only said, each under its log name with the arguments
// the script gave; not a row is written.
TEST_F(CustomProductOrdersTest, ATestRunSaysWhatEachWriteWouldHaveDone)
{
    // The trace writes dates in the run's short format, which is shared by the whole program, so
    // it is pinned for the expected text and put back at the end. The loop uses only expectations
    // that carry on after a failure; an assertion there would return early and skip the restoring.
    const QString savedDateFormat = core::run().RunFormatSettings.shortDateFormat;
    core::run().RunFormatSettings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    const struct {
        const char *call, *line;
    } cases[] = {
        {"InsertBOMResource('Cut', 'Employee', 'Workshop Fitter')",
         "Function InsertBOMResource( Cut, Employee, Workshop Fitter )"},
        {"InsertBOMProperty('Finish', 'Galvanised')", "Function InsertBOMProperty( Finish, Galvanised )"},
        {"SetBOMSetupDuration(15, 'Hours')", "Function SetSetupDuration( 15, Hours )"},
        {"SetBOMInstructions('Fit on site')", "Function SetBOMInstructions( Fit on site )"},
        {"SetBOMLeadTime(5)", "Function SetBOMLeadTime( 5 )"},
        {"InsertOrderLine('Item', 'NUT-M8', 2.5, 0.12, 'Nuts')", "Function InsertOrderLine( Item, NUT-M8, 2.5, 0.12, Nuts )"},
        // Only the order's number, dates, item and quantity.
        {"InsertAssembly('A1', EncodeDate(2027, 2, 1), EncodeDate(2027, 2, 8), 'GATE-AUTO', 2, 'Sales', 'SO1001', "
         "0, '', True)",
         "Function InsertAssembly( A1, 01/02/2027, 08/02/2027, GATE-AUTO, 2 )"},
    };
    const QString before = writtenRows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        const RulesRun r = runRules(QStringLiteral("begin\n  ") + QLatin1String(c.call) + QStringLiteral(";\nend."),
                                    false, true);
        EXPECT_TRUE(r.succeeded) << said().toStdString();
        // The whole trace is compared, so a call that logged twice or logged something besides
        // itself would fail too.
        EXPECT_EQ(r.trace, QStringList{QLatin1String(c.line) + QStringLiteral(" [Test Mode - No Action Perfomed]")});
        EXPECT_EQ(writtenRows(), before);
    }
    // These two tables are not among those that writtenRows counts.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESBOMRESOURCES")) +
                  count(QStringLiteral("select count(*) from SALESBOMPROPERTIES")),
              0);
    core::run().RunFormatSettings.shortDateFormat = savedDateFormat;
}

// The trace lives only as long as its run: a general script afterwards,
// and a later test run, see nothing of it.
TEST_F(CustomProductOrdersTest, NothingTracesAfterTheTestRunEnds)
{
    // A plain lookup, which in a test run leaves one line in the trace. That makes it a simple
    // probe for whether tracing is on.
    const QString read = QStringLiteral("GetStringFromTable('ITEMMASTER', 'ITEMUNIT', 'ITEMCODE', 'BOLT-M8')");
    RulesRun first = runRules(QStringLiteral("begin\n  ") + read + QStringLiteral(";\nend."), false, true);
    EXPECT_EQ(first.trace.size(), 1);
    EXPECT_FALSE(scripting::IsCustomProductTestRun());
    // A failed test run ends its trace too.
    RulesRun failed = runRules(QStringLiteral("begin\n  ") + read + QStringLiteral(";\n  GetStringFromTable("
                                                                                   "'NOSUCHTABLE', 'A', 'B', 'C');\nend."),
                               false, true);
    EXPECT_FALSE(failed.succeeded);
    EXPECT_FALSE(scripting::IsCustomProductTestRun());

    // The same lookup outside a test run must simply give its value, after one test run that ended
    // well and one that failed.
    ASSERT_TRUE(runGeneral(QStringLiteral("begin\n  API_VARIANT_OUT := ") + read + QStringLiteral(";\nend.")))
        << said().toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("EA"));
    // Setting a variable is not a call and traces nothing, so any line found here would be left
    // over from an earlier run.
    const RulesRun later = runRules(QStringLiteral("begin\n  LINEQTY := 2;\nend."), false, true);
    EXPECT_EQ(later.trace, QStringList());
}

} // namespace
