// A configured line's own bill: its five tables by line kind, the header's
// updates, a second configuration replacing the first, the bill deleted
// with its line, and the further order lines a rules script adds.
#include "linestest.h"

#include "documents/linebills.h"

#include <memory>

namespace {

using linestest::d;

// Checks the bill of a configured order line by writing it through the documents calls and reading
// the tables back with SQL. SetUp puts one GATE line on a sales order and one on a job order and
// keeps their keys; bill() turns a key into the LineBill that the calls take. writeWholeBill()
// then fills the bill, and billRows() or newest() show what was stored. Both kinds of line go
// through the same steps, as only the table and key column prefix differs, SALES or JOB. The
// header has to be written before its updates, which change an existing row.
class LineBillsTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        transaction = std::make_unique<db::Transaction>(&core::companyDatabase());
        // Both GATE lines are numbered 10, which is why a line added later is expected at 20.
        // FITTING has a description and a unit here so that a test can show they are not copied to
        // an order line.
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('GATE', 'Gate', 'EA')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) "
                             "values ('FITTING', 'Fitting', 'HR')"),
              QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE) "
                             "values ('SO2', 10, 'Item Code', 'GATE')"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, TASKNAME) "
                             "values ('J1', 10, 'Item Code', 'GATE', 'T-A')")});
        // The database gives out the keys, so they are read back after the inserts. A query that
        // finds no row would leave the key at 0.
        salesLine = committed(QStringLiteral("select SYSUNIQUEID from SALESLINES where ORDERNUMBER = 'SO2'")).toLongLong();
        jobLine = committed(QStringLiteral("select SYSUNIQUEID from JOBLINES where ORDERNUMBER = 'J1' and LINECODE = 'GATE'"))
                      .toLongLong();
    }

    // Builds a fresh LineBill on each call, so no state passes between calls except the database
    // and the shared transaction. The bill only borrows the transaction pointer.
    documents::LineBill bill(bool job)
    {
        documents::LineBill b;
        b.ItemCode = QStringLiteral("GATE");
        b.JobLine = job;
        b.LineKey = job ? jobLine : salesLine;
        b.Transaction = transaction.get();
        return b;
    }
    // One of each row and every header update.
    void writeWholeBill(const documents::LineBill &b, const QString &description)
    {
        // The true makes this header start a new configuration: whatever bill the line already had
        // is removed first. It must therefore come before the step, resource, line and property,
        // or it would take them away too.
        EXPECT_EQ(documents::AddLineBOMHeader(b, description, true), 1);
        EXPECT_EQ(documents::AddLineBOMStep(b, QStringLiteral("Cut"), 10, QStringLiteral("Cutting"),
                                            QStringLiteral("Measure twice")),
                  1);
        EXPECT_EQ(documents::AddLineBOMResource(b, QStringLiteral("Cut"), QStringLiteral("Employee"),
                                                QStringLiteral("Sam")),
                  1);
        // The numbers 2, 10 and 5 are quantity per, line number and scrap percent; being all
        // different, a mix-up between them would show when the row is read back.
        EXPECT_EQ(documents::AddLineBOMLine(b, QStringLiteral("Cut"), QStringLiteral("Item Code"),
                                            QStringLiteral("BOLT-M8"), 2, 10, 5, QStringLiteral("Run"),
                                            QStringLiteral("P1"), QStringLiteral("Tight")),
                  1);
        EXPECT_EQ(documents::AddLineBOMProperty(b, QStringLiteral("Colour"), QStringLiteral("Blue")), 1);
        // The scale is blank on purpose: a run duration without one is stored as Minutes.
        EXPECT_EQ(documents::SetLineBOMRunDuration(b, 90, QStringLiteral("  ")), 1);
        EXPECT_EQ(documents::SetLineBOMSetupDuration(b, 2, QStringLiteral("Hours")), 1);
        EXPECT_EQ(documents::SetLineBOMInstructions(b, QStringLiteral("Paint last")), 1);
        EXPECT_EQ(documents::SetLineBOMLeadTime(b, 4), 1);
        EXPECT_FALSE(transaction->inTransaction()) << "each statement is committed";
    }
    // Adds up the line's rows over the five tables of its kind. It filters by the line's key
    // alone, not by item code, so rows left under another item would be counted too.
    int billRows(bool job)
    {
        const QString prefix = job ? QStringLiteral("JOB") : QStringLiteral("SALES");
        const QString where = prefix + QStringLiteral("LINESYSUNIQUEID = ") + QString::number(job ? jobLine : salesLine);
        int rows = 0;
        for (const char *table : {"BOMMASTER", "BOMSTEPS", "BOMRESOURCES", "BOMLINES", "BOMPROPERTIES"})
            rows += count(prefix + QLatin1String(table), where);
        return rows;
    }

    // Lives as long as the fixture, so the raw pointer in every bill() stays valid for the whole
    // test.
    std::unique_ptr<db::Transaction> transaction;
    qint64 salesLine = 0;
    qint64 jobLine = 0;
};

TEST_F(LineBillsTest, EachLineKindWritesItsOwnTablesByItsKey)
{
    for (const bool job : {false, true}) {
        const QString prefix = job ? QStringLiteral("JOB") : QStringLiteral("SALES");
        const QString key = prefix + QStringLiteral("LINESYSUNIQUEID = ") + QString::number(job ? jobLine : salesLine)
                            + QStringLiteral(" and ITEMCODE = 'GATE'");
        // The header's updates find nothing before it is there.
        EXPECT_EQ(documents::SetLineBOMLeadTime(bill(job), 5), 0);
        // The update returned 0 and must not have created a header either. In the job pass this
        // also shows that the sales bill just written put nothing in the job tables.
        EXPECT_EQ(billRows(job), 0);
        writeWholeBill(bill(job), QStringLiteral("Gate, blue"));
        // Durations read back as text with sixteen significant digits, so 90 shows fourteen
        // decimals and 2 shows fifteen.
        EXPECT_EQ(newest(prefix + QStringLiteral("BOMMASTER"),
                         QStringLiteral("ITEMDESCRIPTION,ASSEMBLYDURATION,ASSEMBLYDURATIONSCALE,SETUPDURATION,"
                                        "SETUPDURATIONSCALE,ASSEMBLYINSTRUCTIONS,ASSEMBLYLEADTIME"),
                         key),
                  QStringLiteral("Gate, blue|90.00000000000000|Minutes|2.000000000000000|Hours|Paint last|4"));
        EXPECT_EQ(newest(prefix + QStringLiteral("BOMSTEPS"), QStringLiteral("STEPSEQUENCE,STEPNAME,STEPDESCRIPTION,"
                                                                              "STEPINSTRUCTIONS"),
                         key),
                  QStringLiteral("10|Cut|Cutting|Measure twice"));
        EXPECT_EQ(newest(prefix + QStringLiteral("BOMRESOURCES"), QStringLiteral("STEPNAME,RESOURCETYPE,RESOURCENAME"),
                         key),
                  QStringLiteral("Cut|Employee|Sam"));
        EXPECT_EQ(newest(prefix + QStringLiteral("BOMLINES"),
                         QStringLiteral("STEPNAME,CODETYPE,LINECODE,PERQTY,LINENUMBER,LINESCRAPPERCENT,RUNORSETUP,"
                                        "POSITIONREFERENCE,LINEINSTRUCTIONS"),
                         key),
                  QStringLiteral("Cut|Item Code|BOLT-M8|2.0000|10|5.00|Run|P1|Tight"));
        EXPECT_EQ(newest(prefix + QStringLiteral("BOMPROPERTIES"), QStringLiteral("PROPERTYNAME,PROPERTYVALUE"), key),
                  QStringLiteral("Colour|Blue"));
        // One row in each table: the four header updates changed the row in place and added none.
        EXPECT_EQ(billRows(job), 5);
    }
}

TEST_F(LineBillsTest, ConfiguringALineAgainReplacesItsBillAndDeletingTheLineTakesIt)
{
    for (const bool job : {false, true}) {
        writeWholeBill(bill(job), QStringLiteral("First"));
        // Replacing has to clear all five tables. If only the header were replaced, the other four
        // would hold two rows each and the count would be 1 + 4 x 2 = 9.
        writeWholeBill(bill(job), QStringLiteral("Second"));
        EXPECT_EQ(billRows(job), 5) << "a second configuration never doubles the bill";
        // Another header in the same configuration does not replace.
        EXPECT_EQ(documents::AddLineBOMHeader(bill(job), QStringLiteral("Extra"), false), 1);
        // Two headers now, with one row in each of the other four tables.
        EXPECT_EQ(billRows(job), 6);
    }
    // Only the order line is deleted by the test; its bill has to go with it, without a call to
    // the documents functions.
    exec(QStringLiteral("delete from SALESLINES where SYSUNIQUEID = :K"), {{QStringLiteral("K"), salesLine}});
    EXPECT_EQ(billRows(false), 0);
    EXPECT_EQ(billRows(true), 6) << "another line's bill stays";
    exec(QStringLiteral("delete from JOBLINES where SYSUNIQUEID = :K"), {{QStringLiteral("K"), jobLine}});
    EXPECT_EQ(billRows(true), 0);
}

// The bill passed in selects the sales or job side, while the order number, customer, code,
// quantity and price are given separately.
TEST_F(LineBillsTest, FurtherOrderLinesCarryTheScriptsPrice)
{
    const db::Money fifty = d("50");
    // A labour code takes its texts from the descriptors, where it has
    // none; its price is the one given, as an override.
    EXPECT_EQ(documents::AddCustomProductOrderLine(bill(false), QStringLiteral("SO2"), QStringLiteral("Harbour Marine"),
                                                   QStringLiteral("Labour Code"), QStringLiteral("FITTING"), d("2"),
                                                   fifty, QString()),
              1);
    // Extended price is 2 x 50.00 = 100.00. The two empty fields are the description and unit, not
    // "Fitting" and "HR"; coalesce makes null and empty text read alike.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"),
                     QStringLiteral("LINENUMBER,LINESTATUS,coalesce(LINEDESCRIPTION,''),coalesce(LINEUNIT,''),ORDERQTY,"
                                    "ORDERUNITPRICE,EXTENDEDNETTPRICE,PRICEOVERRIDE,TOTALPICKEDQTY"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("20|Open|||2.0000|50.0000|100.00|1|0.0000"));
    // An item's own texts and its engine price kept as the standard and
    // customer prices; the job line goes to the task that takes new lines.
    EXPECT_EQ(documents::AddCustomProductOrderLine(bill(true), QStringLiteral("J1"), QStringLiteral("Harbour Marine"),
                                                   QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), d("1"),
                                                   fifty, QStringLiteral("Special bolt")),
              1);
    // The given 50 becomes the order price and the customer price stays at 36. Tax follows the
    // order price: 10 on 50 under VAT20. The description passed in wins over the item's own, while
    // the unit still comes from the item.
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"),
                     QStringLiteral("LINENUMBER,LINEDESCRIPTION,LINEUNIT,ANALYSISCODE,TAXCODE,CUSTOMERUNITPRICE,"
                                    "ORDERUNITPRICE,ORDERUNITTAX,PRICEOVERRIDE,TASKNAME"),
                     QStringLiteral("ORDERNUMBER='J1'")),
              QStringLiteral("20|Special bolt|EA|HARDWARE|VAT20|36.0000|50.0000|10.0000000000|1|T-A"));
}

} // namespace
