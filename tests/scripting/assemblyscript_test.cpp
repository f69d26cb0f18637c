// Assembly orders made by a user script through the general host: the
// order with its bill's lines, a step, a line and an output added to it,
// committed with the run; a refused order that leaves nothing and tells the
// script's user why; and a custom product's test run, which only says what
// it would have made.
#include "scripttest.h"
#include "core/messagedialog.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"

#include <gtest/gtest.h>

namespace {

// Runs scripts that create assembly orders against a company database, then checks the tables with
// SQL or, for a test run, the trace. SetUp() stores a small bill for KIT, run() executes a script
// text through the general host, and orderRows() gives the total that must not move when an order
// is refused or only traced. The expected figures follow from the bill stored in SetUp(), so the
// two have to change together.
class AssemblyScriptTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        // The base class runs first, because the statements below need the company database it
        // provides.
        CompanyTest::SetUp();
        // The bill makes one KIT per batch from 4 NUT at step A, so an order for 5 must carry 5 x
        // 4 = 20 NUT. The prefix 'AS' is what a test looks for in the generated number. WELD
        // stands in STEPNAMES but not in the bill, which shows where an added step's description
        // comes from: "Weld seams" is stored, not the text the script passes.
        execOn(company,
               {QStringLiteral("update ASSEMBLYRULES set ORDERNUMBERING='Automatic', ORDERNUMBERPREFIX='AS', SETUPUSED=0"),
                QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('KIT', 'Kit', 'EA')"),
                QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('NUT', 'Nut', 'EA')"),
                QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, BATCHQTY, "
                               "ASSEMBLYDURATION, ASSEMBLYDURATIONSCALE, ASSEMBLYDURATIONPER) values ('KIT', '', "
                               "'KIT', 1, 1, 'Hours', 1)"),
                QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) values "
                               "('KIT', 'A', 10, 'Frame')"),
                QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, LINECODE, "
                               "LINEDESCRIPTION, LINEUNIT, PERBATCHQTY) values ('KIT', 10, 'A', 10, 'Item Code', 'NUT', "
                               "'Nut', 'EA', 4)"),
                QStringLiteral("insert into STEPNAMES (STEPNAME, STEPDESCRIPTION) values ('WELD', 'Weld seams')")});
    }

    bool run(const QString &text)
    {
        // Both are cleared so that what a test reads afterwards comes from this run and not from
        // an earlier one.
        ui::clearShownMessages();
        status.clear();
        return scripting::RunGeneralScript(QStringLiteral("A"), text, false, status, position);
    }

    QString text(const QString &sql) const { return valueFrom(company, sql).toString(); }

    int orderRows() const
    {
        // RDB$DATABASE is Firebird's one-row system table, so the sum of the four counts comes
        // back as a single value.
        return count(QStringLiteral("select (select count(*) from ASSEMBLYHEADER) + (select count(*) from "
                                    "ASSEMBLYSTEPS) + (select count(*) from ASSEMBLYLINES) + (select count(*) from "
                                    "ASSEMBLYOUTPUTS) from RDB$DATABASE"));
    }

    QString status;
    QString position;
};

TEST_F(AssemblyScriptTest, AScriptMakesAnOrderAndAddsToIt)
{
    // The empty first argument leaves the order number to the automatic numbering, and the script
    // hands that number back through API_VARIANT_OUT. Each added part must report 1; on any other
    // count the script aborts itself.
    ASSERT_TRUE(run(QStringLiteral(
        "var n: String;\n"
        "begin\n"
        "  n := InsertAssembly('', EncodeDate(2027, 3, 1), EncodeDate(2027, 3, 8), 'KIT', 5, 'Script', 'R1', 0, "
        "'Demo', True);\n"
        "  if InsertAssemblyStep(n, 'WELD', 30, 'Both sides') <> 1 then Abort;\n"
        "  if InsertAssemblyLine(n, 2, 40, 'Item Code', 'NUT', 'Spare nut', 'WELD', 'EA', 'R9', 'Run', 'Loose') <> 1 "
        "then Abort;\n"
        "  if InsertAssemblyOutput(n, 'ByProduct', 'SCRAP', 'Offcuts', 8, 'KG', 10, 3, 0) <> 1 then Abort;\n"
        "  API_VARIANT_OUT := n;\n"
        "end.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString n = scripting::scripter().ApiVariantOut.toString();
    EXPECT_TRUE(n.startsWith(QLatin1String("AS"))) << n.toStdString();
    // The leading blank lets each query below append this condition and go on with its own ending.
    const QString key = QStringLiteral(" where ORDERNUMBER='") + n + QLatin1Char('\'');
    // The required date is the second of the two dates passed.
    EXPECT_EQ(text(QStringLiteral("select ITEMCODE || ' ' || cast(ORDERQTY as integer) || ' ' || SOURCETYPE || ' ' || "
                                  "SOURCEREFERENCE || ' ' || SOURCENAME || ' ' || REQUIREDDATE from ASSEMBLYHEADER")
                   + key),
              QStringLiteral("KIT 5 Script R1 Demo 2027-03-08"));
    // The bill's step and none by default, then the script's own.
    EXPECT_EQ(text(QStringLiteral("select list(STEPSEQUENCE || ' ' || STEPNAME || ' ' || STEPDESCRIPTION, '|') from "
                                  "(select * from ASSEMBLYSTEPS")
                   + key + QStringLiteral(" order by STEPSEQUENCE)")),
              QStringLiteral("10 A Frame|30 WELD Weld seams"));
    EXPECT_EQ(text(QStringLiteral("select list(LINENUMBER || ' ' || LINEDESCRIPTION || ' ' || cast(ORDERQTY as integer), "
                                  "'|') from (select * from ASSEMBLYLINES")
                   + key + QStringLiteral(" order by LINENUMBER)")),
              QStringLiteral("10 Nut 20|40 Spare nut 2"));
    // The remaining quantity is the output's 8 less the 3 passed later in the same call.
    EXPECT_EQ(text(QStringLiteral("select cast(OUTPUTQTY as integer) || ' ' || cast(OUTPUTREMAININGQTY as integer) from "
                                  "ASSEMBLYOUTPUTS")
                   + key + QStringLiteral(" and OUTPUTCODE='SCRAP'")),
              QStringLiteral("8 5"));
}

TEST_F(AssemblyScriptTest, ARefusedOrderLeavesNothingAndItsMessageReachesTheUser)
{
    // The totals before and after are compared, so the test does not depend on the four tables
    // being empty at the start.
    const int before = orderRows();
    EXPECT_FALSE(run(QStringLiteral("begin\n  InsertAssembly('', Date, Date, 'ZZZ', 1, '', '', 0, '', True);\nend.")));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QLatin1String("No such Item Code")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(orderRows(), before);
}

TEST_F(AssemblyScriptTest, ACustomProductTestRunOnlyTracesTheOrder)
{
    const int before = orderRows();
    bool succeeded = false;
    QString codeType = QStringLiteral("Item"), code = QStringLiteral("KIT"), description, notes;
    double quantity = 1;
    QStringList trace;
    scripting::RunSalesCustomProductScript(
        succeeded, QStringLiteral("O1"), QStringLiteral("ACME"), codeType, code, description, quantity, 5001,
        QStringLiteral("begin\n"
                       "  InsertAssembly('T1', EncodeDate(2027, 3, 1), EncodeDate(2027, 3, 8), 'KIT', 5, '', '', 0, "
                       "'', True);\n"
                       "  InsertAssemblyStep('T1', 'WELD', 30, '');\n"
                       "end."),
        notes, &trace, false, false);
    EXPECT_TRUE(succeeded) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(orderRows(), before);
    // The opening bracket belongs to the filter: without it the trace of InsertAssemblyStep would
    // match as well and the count of 1 would not hold.
    const QStringList orders = trace.filter(QStringLiteral("Function InsertAssembly( "));
    ASSERT_EQ(orders.size(), 1) << trace.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(orders.first().startsWith(QLatin1String("Function InsertAssembly( T1, "))) << orders.first().toStdString();
    EXPECT_TRUE(orders.first().endsWith(QLatin1String(", KIT, 5 ) [Test Mode - No Action Perfomed]")))
        << orders.first().toStdString();
}

} // namespace
