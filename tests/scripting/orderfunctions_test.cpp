// The script functions that make sales and purchase orders and time
// sheets, run through the general host on a fresh company copy: what they
// answer the script and what stays committed.
#include "scripttest.h"

#include "core/screenregistry.h"
#include "scripting/host/dmscripter.h"
#include "support/testdb.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace {

// The fixture gives each test one automatic sales type, one manual purchase type, a customer, a
// supplier and a job with one task. The tests pass these keys to script functions and then read
// the tables back with valueFrom, so a changed seed value changes the expected texts further down.
class OrderFunctionsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below use company and dm, which the base fixture
        // provides.
        CompanyTest::SetUp();
        db::Database &database = testsupport::sharedAttachment(company);
        // The generator stands at 1044 and the DELIVERY type numbers itself with prefix SO, so the
        // first order made without a number is SO1045. LOCAL and LEE exist only on the customer
        // and supplier rows; finding them on an order header proves that the function looked them
        // up.
        for (const char *sql : {
                 "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, ORDERSTYLE) "
                 "values ('DELIVERY', 'Automatic', 'SO', 'Open', 'Delivery')",
                 "insert into PURCHASETYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                 "values ('STOCK', 'Manual', 'PO', 'Planned')",
                 "set generator SALESORDERNO to 1044",
                 "insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('Harbour Marine', 'LOCAL')",
                 "insert into SUPPLIERMASTER (SUPPLIER, BUYER) values ('Acme Supply', 'LEE')",
                 "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
                 "values ('J1', 'Harbour Marine', 'Open', current_date)",
                 "insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                 "values ('J1', 'T-A', 10, 'Multiple Job Lines can be linked to this Task')",
             })
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::execSql(database, QString::fromLatin1(sql), {}, &t);
            });
        dm->ReadTransaction->commitRetaining();
    }

    // Runs the text as a general script and keeps its status in failure, on success as well, so an
    // assertion can print it. The position of an error is dropped.
    bool run(const QString &text)
    {
        QString status, position;
        const bool ok = scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position);
        failure = status;
        return ok;
    }
    // Holds the status of the latest run only; each call to run overwrites it.
    QString failure;
};

// Covers both ways to number an order: an empty first argument draws from the generator, while
// P-77 is taken as given. The True that ends the second call makes a quote.
TEST_F(OrderFunctionsTest, AScriptMakesOrdersAndReadsTheirNumbers)
{
    ASSERT_TRUE(run(QStringLiteral(
        "var first, second, po: String;\n"
        "begin\n"
        "  first := InsertSalesOrder('', 'DELIVERY', EncodeDate(2026, 3, 2), EncodeDate(2026, 3, 9),\n"
        "    'harbour marine', 'Dock fittings', 'HM-77', 'Call first');\n"
        "  second := InsertSalesOrder('', 'DELIVERY', EncodeDate(2026, 3, 2), EncodeDate(2026, 3, 9),\n"
        "    'Harbour Marine', 'Quote for fittings', '', '', True);\n"
        "  po := InsertPurchaseOrder('P-77', 'STOCK', EncodeDate(2026, 3, 2), EncodeDate(2026, 3, 9),\n"
        "    'Acme Supply', 'Stock', 'Rush');\n"
        "  API_VARIANT_OUT := first + ',' + second + ',' + po;\n"
        "end.")))
        << failure.toStdString();
    // From 1044 the two sales orders step to 1045 and 1046; the purchase order keeps the script's
    // own number and does not touch the sequence.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("SO1045,SO1046,P-77"));
    // The inner select sorts the rows because list() has no order of its own. The customer is
    // matched without regard to case, since 'harbour marine' still gets tax group LOCAL, but is
    // stored as the script spelled it. Status is Open from the sales type for the first order and
    // Quote for the second.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select list(ORDERNUMBER || '=' || CUSTOMER || '/' || ORDERSTATUS "
                                                "|| '/' || ORDERDATE || '/' || TAXGROUP, ';') from "
                                                "(select * from SALESHEADER order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("SO1045=harbour marine/Open/2026-03-02/LOCAL;SO1046=Harbour Marine/Quote/2026-03-02/LOCAL"));
    // The script passes none of these three values: Planned comes from the STOCK type row and LEE
    // from the supplier row.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ORDERSTATUS || '/' || BUYER || '/' || CREATIONSTYLE from "
                                                "PURCHASEHEADER where ORDERNUMBER = 'P-77'"))
                  .toString(),
              QStringLiteral("Planned/LEE/Manual"));
}

// A line added by a script to the order it made: every argument in its
// declared place (its own price, text, number, notes and date), then one
// with the defaults numbered after it and described from the item.
TEST_F(OrderFunctionsTest, AScriptAddsLinesToItsOrder)
{
    // The item has to be committed before the script runs, as the second line takes its
    // description from it.
    db::Database &database = testsupport::sharedAttachment(company);
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) "
                                             "values ('GATE', 'Garden gate', 'EA')"),
                    {}, &t);
    });
    ASSERT_TRUE(run(QStringLiteral(
        "var so: String;\n"
        "begin\n"
        "  so := InsertSalesOrder('', 'DELIVERY', EncodeDate(2026, 3, 2), EncodeDate(2026, 3, 9),\n"
        "    'Harbour Marine', 'Gates', '', '');\n"
        "  API_VARIANT_OUT := IntToStr(InsertSalesOrderLine(so, 'item', 'GATE', 3, True, 9.5, 'Own text', '',\n"
        "    40, 'Hang left', EncodeDate(2026, 3, 20)));\n"
        "  InsertSalesOrderLine(so, 'Item Code', 'GATE', 1);\n"
        "end.")))
        << failure.toStdString();
    // The function answers 1 here, which is not the line number: the line itself is numbered 40.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("1"));
    // The coalesce calls matter: joining a null makes the whole text null, and list() skips nulls,
    // so the second line would vanish from the result. The code type 'item' is stored as 'Item
    // Code'. The line without a number follows 40 in a step of ten, as 50, with price 0 and no
    // override.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select list(LINENUMBER || '/' || CODETYPE || '/' || ORDERQTY || '/' || "
                                                "ORDERUNITPRICE || '/' || PRICEOVERRIDE || '/' || LINEDESCRIPTION || "
                                                "'/' || coalesce(LINENOTES, '') || '/' || coalesce(REQUIREDDATE, ''), "
                                                "';') from (select * from SALESLINES where ORDERNUMBER = 'SO1045' "
                                                "order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("40/Item Code/3.0000/9.5000/1/Own text/Hang left/2026-03-20;"
                             "50/Item Code/1.0000/0.0000/0/Garden gate//"));
}

// The batch number answered by the header call is the key that the line call needs, so the script
// has to make them in this order.
TEST_F(OrderFunctionsTest, AScriptsBatchNumberTakesItsLines)
{
    ASSERT_TRUE(run(QStringLiteral(
        "var batch, id: Integer;\n"
        "begin\n"
        "  batch := InsertTimesheetHeader('InProgress', 'Week 10', 'Job', 'J1', True, EncodeDate(2026, 3, 6),\n"
        "    'Waiting Approval', 0, '', 'Notes', EncodeDate(2026, 3, 2));\n"
        "  id := InsertTimesheetLine(batch, EncodeDate(2026, 3, 2), 'Job', 'J1', 'Sam', 'Normal', 'T-A', 'FITTING',\n"
        "    EncodeDate(2026, 3, 2) + 8.5 / 24, EncodeDate(2026, 3, 2) + 0.5, 0, 'Chargeable', '', '',\n"
        "    True, False, False, '');\n"
        "  API_VARIANT_OUT := IntToStr(batch) + ',' + IntToStr(id);\n"
        "end.")))
        << failure.toStdString();
    // The script answers batch and line id in one text, "batch,id"; the size is asserted first
    // because both parts are indexed below.
    const QStringList answer = scripting::scripter().ApiVariantOut.toString().split(QLatin1Char(','));
    ASSERT_EQ(answer.size(), 2);
    // A script date counts days, so its fraction is the time of day: 8.5 / 24 is 08:30 and 0.5 is
    // noon. The difference gives the 3.5 hours expected.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select TIMESHEETBATCHNO || '/' || HOURSWORKED || '/' || DAYSTARTTIME "
                                                "|| '/' || EMPLOYEENAME from TIMESHEETLINES where SYSUNIQUEID = %1")
                                     .arg(answer.at(1)))
                  .toString(),
              answer.at(0) + QStringLiteral("/3.5000/08:30:00.0000/Sam"));
    // A batch still waiting for approval must hold a null approval date.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from TIMESHEETS where TIMESHEETBATCHNO = %1 and "
                                                "APPROVALDATE is null")
                                     .arg(answer.at(0)))
                  .toInt(),
              1);
}

// The function answers the SYSUNIQUEID of the job line it made, which the test uses to find the
// row. It relies on task T-A of job J1 from SetUp.
TEST_F(OrderFunctionsTest, AnAllocatedCostLineBecomesALineOfTheTask)
{
    ASSERT_TRUE(run(QStringLiteral(
        "begin\n"
        "  API_VARIANT_OUT := AllocateToJobOrder('J1', 'T-A', 'FREIGHT', 'Descriptor Code', 'EA',\n"
        "    'Invoiced freight', '', 555);\n"
        "end.")))
        << failure.toStdString();
    // The answer is a variant read as a double and then narrowed to a whole number, which is exact
    // for ids up to 2^53.
    const qint64 target = qint64(scripting::scripter().ApiVariantOut.toDouble());
    // The line is numbered 10 as the first one in the job. The 555 passed last comes back as
    // CREATIONSOURCEID, while 'From Invoice' is set by the function itself.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select TASKNAME || '/' || LINENUMBER || '/' || CODETYPE || '/' || "
                                                "LINECODE || '/' || LINEUNIT || '/' || LINEDESCRIPTION || '/' || "
                                                "CREATIONSOURCEID || '/' || LINECREATION from JOBLINES where "
                                                "SYSUNIQUEID = %1")
                                     .arg(target))
                  .toString(),
              QStringLiteral("T-A/10/Descriptor Code/FREIGHT/EA/Invoiced freight/555/From Invoice"));
}

} // namespace
