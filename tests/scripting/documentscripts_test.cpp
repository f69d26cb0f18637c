// The document functions as scripts call them: the order imports through
// the general host (a file or a text, the message of a refusal reaching
// the script, an invoice never priced), and a custom product's rules
// script building its line's own bill and further lines, or only tracing
// them in a test run.
#include "scripttest.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"
#include "support/testapp.h"
#include "support/testdb.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class DocumentScriptsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Masters go in before the documents that refer to them. The sequences are set so that the
        // next numbers are known: after 1044 the first imported order is SO1045, with the prefix
        // from the WEB order type, and after 300 the first invoice is 301.
        execOn(company,
               {QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"),
                QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                               "values ('BOLT-M8', 'Bolt M8', 'EA', 40)"),
                QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('GATE', 'Gate', 'EA')"),
                QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) "
                               "values ('FITTING', 'Fitting', 'HR')"),
                QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) "
                               "values ('WEB', 'Automatic', 'SO')"),
                QStringLiteral("alter sequence SALESORDERNO restart with 1044"),
                QStringLiteral("alter sequence SALESINVOICENO restart with 300"),
                QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE) "
                               "values ('O1', 'Harbour Marine', current_date)"),
                QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE) "
                               "values ('O1', 10, 'Item Code', 'GATE')"),
                QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE) "
                               "values ('J1', 'Harbour Marine', current_date)"),
                QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE) "
                               "values ('J1', 10, 'Item Code', 'GATE')")});
        // The settings table may already hold a row. Inserting only when it is empty and updating
        // otherwise avoids adding a second row of settings.
        if (count(QStringLiteral("select count(*) from SALESRULES")) == 0)
            execOn(company, {QStringLiteral("insert into SALESRULES (DIRECTINVOICENUMBERING) values ('Automatic')")});
        else
            execOn(company, {QStringLiteral("update SALESRULES set DIRECTINVOICENUMBERING = 'Automatic'")});
        if (dm->ReadTransaction->inTransaction())
            dm->ReadTransaction->commitRetaining();
    }

    // Hands the result back without checking it, since some tests want the script refused.
    // Messages and status are cleared first, so what is found afterwards comes from this run.
    bool run(const QString &text)
    {
        ui::clearShownMessages();
        status.clear();
        return scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position);
    }
    QString text(const QString &sql) const { return valueFrom(company, sql).toString(); }

    // Runs the rules script for the sales line or the job line of GATE.
    double configure(bool job, const QString &script, QStringList *trace = nullptr)
    {
        ui::clearShownMessages();
        bool succeeded = false;
        // Variables, not literals, because the run can hand changed values back through them. The
        // quantity goes in as 1 and comes out as whatever the script left in LINEQTY.
        QString codeType = QStringLiteral("Item Code"), code = QStringLiteral("GATE"), description, notes;
        double quantity = 1;
        // The trace pointer picks the mode: null runs the script for real, and a list collects one
        // line for each traced call while the database stays as it was. The result is the script's
        // LINEUNITPRICE.
        const double price = scripting::RunSalesCustomProductScript(
            succeeded, job ? QStringLiteral("J1") : QStringLiteral("O1"), QStringLiteral("Harbour Marine"), codeType,
            code, description, quantity, double(lineKey(job)), script, notes, trace, job, false);
        EXPECT_TRUE(succeeded) << messageTexts().join(QLatin1Char('|')).toStdString();
        lastQuantity = quantity;
        return price;
    }
    qint64 lineKey(bool job) const
    {
        return valueFrom(company, job ? QStringLiteral("select SYSUNIQUEID from JOBLINES where LINENUMBER = 10")
                                      : QStringLiteral("select SYSUNIQUEID from SALESLINES where LINENUMBER = 10"))
            .toLongLong();
    }

    QString status;
    QString position;
    double lastQuantity = 0;
};

// One order with a single line of quantity 2 and no root element, so a caller can put several
// inside one <salesorder>.
QString order(const QString &code)
{
    return QStringLiteral("<orderheader><ordertype>WEB</ordertype><customer>Harbour Marine</customer>"
                          "<orderline><codetype>Item Code</codetype><linecode>%1</linecode><orderqty>2</orderqty>"
                          "</orderline></orderheader>")
        .arg(code);
}

TEST_F(DocumentScriptsTest, ImportsAnswerTheirNumbersOrStopTheScriptWithTheirMessage)
{
    const QString file = testsupport::scratchDir() + QStringLiteral("/orders.xml");
    {
        // The inner block closes the file, and so writes it out, before the script reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("<salesorder>\r\n") + order(QStringLiteral("BOLT-M8")) + QStringLiteral("\r\n")
                 + order(QStringLiteral("BOLT-M8")) + QStringLiteral("\r\n</salesorder>\r\n"))
                    .toUtf8());
    }
    // The file wins over the text.
    ASSERT_TRUE(run(QStringLiteral("begin\n  API_VARIANT_OUT := ImportSalesOrderXML('<x/>', '") + file
                    + QStringLiteral("', '', '', '', '', False);\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The text '<x/>' passed along holds no order, so two numbers can only have come from the
    // file. They are returned in one string, separated by a comma.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("SO1045,SO1046"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESLINES where ORDERNUMBER in ('SO1045', 'SO1046')")), 2);

    // A refused second order: neither order, and the script learns why.
    const QString failing = QStringLiteral("<salesorder>") + order(QStringLiteral("BOLT-M8"))
                            + order(QStringLiteral("ZZZ")) + QStringLiteral("</salesorder>");
    EXPECT_FALSE(run(QStringLiteral("begin\n  API_VARIANT_OUT := ImportSalesOrderXML('") + failing
                     + QStringLiteral("');\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    // Only the end of the message is compared, because other text stands before the carriage
    // return. Order and line are counted from 1: the faulty code is in the second order's first
    // line.
    EXPECT_TRUE(messageTexts().first().endsWith(
        QStringLiteral("\rSales Order 2 of the XML, line 1: LINECODE \"ZZZ\" (Item Code) does not exist")))
        << messageTexts().first().toStdString();
    // Three headers: the seeded O1 and the two from the file. The valid first order of the refused
    // text was not kept either.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESHEADER")), 3);

    // An invoice keeps the price it was sent with: the engine would have
    // asked for columns an invoice line does not have.
    ASSERT_TRUE(run(QStringLiteral(
        "begin\n  API_VARIANT_OUT := ImportSalesInvoiceXML('<salesinvoice><invoiceheader><customer>Harbour Marine"
        "</customer><invoiceline><codetype>Item Code</codetype><linecode>BOLT-M8</linecode><invoiceqty>2</invoiceqty>"
        "<invoiceunitprice>5</invoiceunitprice></invoiceline></invoiceheader></salesinvoice>');\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("301"));
    // The item's own selling price is 40, so 5.0000 shows that the price sent was kept, and the
    // null standard price shows that no pricing filled it in.
    EXPECT_EQ(text(QStringLiteral("select INVOICEUNITPRICE || '|' || coalesce(STANDARDUNITPRICE, 'null') from "
                                  "SALESINVOICELINES where INVOICENUMBER = '301'")),
              QStringLiteral("5.0000|null"));

    // The script may change each header and line just before it is written.
    ASSERT_TRUE(run(QStringLiteral(
        "procedure XMLHeaderBeforePost(T: TdxMemData);\nbegin\n  T.Edit;\n"
        "  T.FieldByName('ORDERDESCRIPTION').AsString := 'Checked';\n  T.Post;\nend;\n"
        "procedure XMLLineBeforePost(T: TdxMemData);\nbegin\n  T.Edit;\n"
        "  T.FieldByName('LINEDESCRIPTION').AsString := T.FieldByName('LINECODE').AsString + ' by script';\n"
        "  T.Post;\nend;\n"
        "begin\n  API_VARIANT_OUT := ImportSalesOrderXML('<salesorder><orderheader><ordertype>WEB</ordertype><orderdescription>Sent</orderdescription>"
        "<customer>Harbour Marine</customer><orderline><codetype>Item Code</codetype><linecode>BOLT-M8</linecode>"
        "<linedescription>Sent</linedescription></orderline></orderheader></salesorder>', '', '', '', '', '', "
        "False);\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The number follows directly on SO1046, so the refused import in between did not use one up.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("SO1047"));
    // Both texts were sent as 'Sent'; finding neither of them shows that the two procedures ran
    // before the rows were stored.
    EXPECT_EQ(text(QStringLiteral("select H.ORDERDESCRIPTION || '|' || L.LINEDESCRIPTION from SALESHEADER H join "
                                  "SALESLINES L on L.ORDERNUMBER = H.ORDERNUMBER where H.ORDERNUMBER = 'SO1047'")),
              QStringLiteral("Checked|BOLT-M8 by script"));

    // The job and assembly imports are known to the host but not offered.
    EXPECT_FALSE(run(QStringLiteral("begin\n  ImportJobOrderXML('<x/>');\nend.")));
}

TEST_F(DocumentScriptsTest, ARulesScriptBuildsItsLinesBillAndFurtherLines)
{
    // The order of the calls is part of the test. SetBOMLeadTime runs before there is a header and
    // returns 0, which lands in LINEQTY; the run duration is set after the header and takes
    // effect. The last two inserts are alike except for the function's name.
    const QString script = QStringLiteral(
        "begin\n"
        "  LINEQTY := SetBOMLeadTime(3);\n"
        "  InsertBOMHeader('');\n"
        "  SetBOMRunDuration(90, '');\n"
        "  InsertBOMLine('Cut', 'item', 'A100', 2, 10, 0, 'Run', '', '');\n"
        "  InsertSOLine('Labour Code', 'FITTING', 2, 50);\n"
        "  InsertOrderLine('Labour Code', 'FITTING', 2, 50);\n"
        "  LINEUNITPRICE := 7;\n"
        "end.");
    EXPECT_EQ(configure(false, script), 7);
    EXPECT_EQ(lastQuantity, 0) << "a header update before the header touches nothing";
    const QString salesKey = QString::number(lineKey(false));
    // The empty description given to InsertBOMHeader is filled from the item, 'Gate', and the
    // empty scale becomes Minutes. The lead time is null because its call came too early.
    EXPECT_EQ(text(QStringLiteral("select ITEMDESCRIPTION || '|' || ASSEMBLYDURATION || '|' || ASSEMBLYDURATIONSCALE "
                                  "|| '|' || coalesce(ASSEMBLYLEADTIME, 'null') from SALESBOMMASTER where "
                                  "ITEMCODE = 'GATE' and SALESLINESYSUNIQUEID = ")
                   + salesKey),
              QStringLiteral("Gate|90.00000000000000|Minutes|null"));
    // The script wrote the code type as 'item'; it is stored under its full name.
    EXPECT_EQ(text(QStringLiteral("select CODETYPE || '|' || PERQTY from SALESBOMLINES where SALESLINESYSUNIQUEID = ")
                   + salesKey),
              QStringLiteral("Item Code|2.0000"));
    // InsertSOLine and InsertOrderLine each add a line, numbered in tens after the existing 10.
    // The price of 50 given in the call is stored with the override mark set to 1.
    EXPECT_EQ(text(QStringLiteral("select list(LINENUMBER || '/' || ORDERUNITPRICE || '/' || PRICEOVERRIDE, ' ') from "
                                  "(select * from SALESLINES where ORDERNUMBER = 'O1' and LINECODE = 'FITTING' "
                                  "order by LINENUMBER)")),
              QStringLiteral("20/50.0000/1 30/50.0000/1"));

    // Configured again, the line's bill is replaced, not doubled.
    configure(false, script);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESBOMMASTER where SALESLINESYSUNIQUEID = ") + salesKey), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESBOMLINES where SALESLINESYSUNIQUEID = ") + salesKey), 1);

    // A job line's run writes the job tables by the job line's key.
    configure(true, script);
    const QString jobKey = QString::number(lineKey(true));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBBOMMASTER where JOBLINESYSUNIQUEID = ") + jobKey), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBBOMLINES where JOBLINESYSUNIQUEID = ") + jobKey), 1);
    // The same two calls that added sales lines before now add job lines, so the kind of run
    // decides the table, not the function's name.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J1' and LINECODE = 'FITTING'")), 2);
}

TEST_F(DocumentScriptsTest, ATestRunOnlyTracesTheBillFunctions)
{
    QStringList trace;
    configure(false,
              QStringLiteral("begin\n  InsertBOMHeader('Gate');\n  SetBOMRunDuration(90, '');\n"
                             "  InsertSOLine('Labour Code', 'FITTING', 2, 50);\nend."),
              &trace);
    // Compared letter for letter. The traced names differ from the called ones in two places:
    // SetBOMRunDuration appears as SetRunDuration and InsertSOLine as InsertOrderLine. An empty
    // argument leaves a blank after its comma.
    EXPECT_EQ(trace, (QStringList{QStringLiteral("Function InsertBOMHeader( Gate ) [Test Mode - No Action Perfomed]"),
                                  QStringLiteral("Function SetRunDuration( 90,  ) [Test Mode - No Action Perfomed]"),
                                  QStringLiteral("Function InsertOrderLine( Labour Code, FITTING, 2, 50,  ) "
                                                 "[Test Mode - No Action Perfomed]")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESBOMMASTER")), 0);
    // The one line left is the seeded GATE line, so the traced InsertSOLine wrote nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESLINES where ORDERNUMBER = 'O1'")), 1);
}

} // namespace
