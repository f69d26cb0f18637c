// One line added to a job, sales or purchase order: numbering, the
// master's texts, the tax matrix, the price engine or the supplier's buy
// price, and the columns of each kind.
#include "linestest.h"

#include "documents/orderlines.h"
#include "platform/db/dberror.h"

namespace {

using documents::OrderLineRequest;
using linestest::d;

// Drives order-line creation against the company database and compares the stored row, column by
// column, with literal text. A test builds a request with line(), hands it to
// documents::AddOrderLine through add(), and reads the result back with the fixture's newest().
// The script functions take the longer way round: they are given an order number and no party. A
// last group covers who commits, which kinds are refused, and the error for a missing catalogue.
// Orders, items, tax codes and prices come from the base fixture, so the expected figures hold
// only for that data.
class OrderLinesTest : public linestest::LinesTest {
protected:
    // Fills just the fields that every case needs. The rest keep the request's own defaults, among
    // them the line number, which the first two cases label as -1, meaning "take the next one".
    static OrderLineRequest line(int kind, const char *order, const char *party, const char *codeType,
                                 const char *code, const char *qty)
    {
        OrderLineRequest l;
        l.Kind = kind;
        l.OrderNumber = QString::fromLatin1(order);
        l.Party = QString::fromLatin1(party);
        l.CodeType = QString::fromLatin1(codeType);
        l.LineCode = QString::fromLatin1(code);
        l.LineQty = d(qty);
        return l;
    }
    // Passes a transaction with no unit of work around it, so AddOrderLine has to commit by
    // itself. The check on inTransaction() holds that rule; the last but one test shows the
    // opposite case.
    int add(const OrderLineRequest &l)
    {
        db::Transaction t(&core::companyDatabase());
        const int rows = documents::AddOrderLine(l, &t);
        EXPECT_FALSE(t.inTransaction()) << "the insert is committed at once";
        return rows;
    }
};

TEST_F(OrderLinesTest, ColumnsByKindAndCode)
{
    using documents::JobOrderLine;
    using documents::PurchaseOrderLine;
    using documents::SalesOrderLine;
    const char *marine = "Harbour Marine";
    // The expected text holds the values of the listed columns in the same order, joined by "|".
    // Numbers carry their stored scale, so 1 reads as 1.0000, and a database null reads as "null",
    // which differs from an empty text.
    struct Case {
        const char *what;
        OrderLineRequest request;
        const char *table;
        const char *where;
        const char *columns;
        const char *expected;
    };
    // SO1 already has lines up to 30, and the next number is the highest plus 10, so 40. SO2
    // starts without lines and gets 10.
    OrderLineRequest next = line(SalesOrderLine, "SO1", marine, "Item Code", "BOLT-M8", "1");
    OrderLineRequest first = line(SalesOrderLine, "SO2", marine, "Item Code", "BOLT-M8", "1");
    OrderLineRequest explicitNumber = line(SalesOrderLine, "SO1", marine, "Item Code", "NUT-M8", "1");
    explicitNumber.LineNumber = 20;
    OrderLineRequest spaces = line(SalesOrderLine, "SO2", marine, "Item Code", "BOLT-M8", "1");
    // Blanks count as no description, so the item's own text "Bolt M8" is stored. The texts in the
    // next request are real ones and replace the master's.
    spaces.Description = QStringLiteral("   ");
    OrderLineRequest given = line(SalesOrderLine, "SO2", marine, "Item Code", "BOLT-M8", "1");
    given.Description = QStringLiteral("Bolts for the dock");
    given.LineNotes = QStringLiteral("Deliver Monday");
    // The code type is matched in any case but stored as typed: the row keeps "item code" and
    // still finds the item's description.
    OrderLineRequest lower = line(SalesOrderLine, "SO2", marine, "item code", "BOLT-M8", "1");
    // Worked through: 4 at 12.50 is 50.00, tax at 10% is 1.25 each and 5.00 in all, so the
    // extended order price of 55.00 includes tax. The remaining quantity starts as the full 4.
    OrderLineRequest purchase = line(PurchaseOrderLine, "PO1", "Acme Supply", "Item Code", "BOLT-M8", "4");
    OrderLineRequest noDate = line(SalesOrderLine, "SO2", marine, "Item Code", "NUT-M8", "3");
    // The zero date means "none" and has to reach the column as null, not as an early date.
    noDate.RequiredDate = core::ZeroDateTime();
    OrderLineRequest overridden = line(SalesOrderLine, "SO2", marine, "Item Code", "BOLT-M8", "2");
    // With the override set, 2 at 8.00 give 16.00 net, 3.20 tax and 19.20 in total. The customer
    // and calculated prices still hold the engine's 36.00, so the row shows what was overridden.
    overridden.OverridePrice = true;
    overridden.UnitPrice = d("8.00");
    OrderLineRequest jobLine = line(JobOrderLine, "J1", marine, "Descriptor Code", "FREIGHT", "1");
    // J2 has no task that takes multiple lines. The line is still added, with an empty task name.
    OrderLineRequest jobWithoutTask = line(JobOrderLine, "J2", marine, "Item Code", "BOLT-M8", "1");
    OrderLineRequest catalogue = line(SalesOrderLine, "SO2", marine, "Catalogue Code", "CAT-1", "1");
    // A missing catalogue is no error here: the row is inserted with empty texts, the name as
    // given and the tax code ZERO.
    catalogue.CatalogueName = QStringLiteral("NO SUCH CATALOGUE");
    // For an unknown code type even the caller's description is dropped. The text columns are
    // null, not empty as for the missing catalogue, and the tax code is VAT20 instead of ZERO.
    OrderLineRequest unknownType = line(SalesOrderLine, "SO2", marine, "Widget", "BOLT-M8", "1");
    unknownType.Description = QStringLiteral("not used");

    const Case cases[] = {
        {"-1 after 30", next, "SALESLINES", "ORDERNUMBER='SO1'", "LINENUMBER", "40"},
        {"-1 on an order without lines", first, "SALESLINES", "ORDERNUMBER='SO2'", "LINENUMBER", "10"},
        {"an explicit number that exists", explicitNumber, "SALESLINES", "ORDERNUMBER='SO1'", "LINENUMBER", "20"},
        {"a description of spaces", spaces, "SALESLINES", "ORDERNUMBER='SO2'",
         "LINESTATUS,LINEDESCRIPTION,LINEUNIT,ANALYSISCODE,LINENOTES,ORDERQTY",
         "Open|Bolt M8|EA|HARDWARE|Keep dry|1.0000"},
        {"texts given", given, "SALESLINES", "ORDERNUMBER='SO2'", "LINEDESCRIPTION,LINENOTES",
         "Bolts for the dock|Deliver Monday"},
        {"priced by the engine, taxed by the matrix", first, "SALESLINES", "ORDERNUMBER='SO2'",
         "TAXCODE,CUSTOMERUNITPRICE,CALCULATEDUNITPRICE,ORDERUNITPRICE,ORDERUNITTAX,EXTENDEDNETTPRICE,EXTENDEDTAX,"
         "EXTENDEDTOTALPRICE,PRICEOVERRIDE",
         "VAT20|36.0000|36.0000|36.0000|7.2000000000|36.00|7.20|43.20|0"},
        {"a lower-case code type", lower, "SALESLINES", "ORDERNUMBER='SO2'", "CODETYPE,LINEDESCRIPTION",
         "item code|Bolt M8"},
        {"purchase arithmetic", purchase, "PURCHASELINES", "ORDERNUMBER='PO1'",
         "LINENUMBER,TAXCODE,ORDERUNITPRICE,ORDERUNITTAX,EXTENDEDORDERTAX,EXTENDEDORDERPRICE,REMAININGQTY",
         "10|GST10|12.5000|1.2500000000|5.0000|55.0000|4.0000"},
        {"a sales line without a required date", noDate, "SALESLINES", "ORDERNUMBER='SO2'",
         "REQUIREDDATE,TOTALPICKEDQTY,TOTALINVOICEDQTY,REMAININGQTY,ADDONSALESEXTWARRANTY",
         "null|0.0000|0.0000|3.0000|0"},
        {"an overridden price keeps the engine's prices", overridden, "SALESLINES", "ORDERNUMBER='SO2'",
         "CUSTOMERUNITPRICE,CALCULATEDUNITPRICE,ORDERUNITPRICE,EXTENDEDNETTPRICE,EXTENDEDTAX,EXTENDEDTOTALPRICE,"
         "PRICEOVERRIDE",
         "36.0000|36.0000|8.0000|16.00|3.20|19.20|1"},
        {"a job line goes to the first multiple-lines task", jobLine, "JOBLINES", "ORDERNUMBER='J1'",
         "TASKNAME,LINEDESCRIPTION,ANALYSISCODE,TAXCODE,TOTALISSUEDQTY,EXTENDEDTOTALCOST,ACTUALUNITCOST,"
         "PRICECHANGEDBYCOST,COSTCALCULATEDBYCONTENTS,TOTALINVOICEDQTY,ADDONSALESEXTWARRANTY",
         "T-A|Freight|SERVICES|VAT20|0.0000|0.00|0.0000|0|0|0.0000|0"},
        {"a job without such a task", jobWithoutTask, "JOBLINES", "ORDERNUMBER='J2'", "TASKNAME", ""},
        {"a catalogue that does not exist", catalogue, "SALESLINES", "ORDERNUMBER='SO2'",
         "LINEDESCRIPTION,LINEUNIT,ANALYSISCODE,LINENOTES,LINKEDCATALOGUENAME,TAXCODE",
         "||||NO SUCH CATALOGUE|ZERO"},
        {"a code type outside the list", unknownType, "SALESLINES", "ORDERNUMBER='SO2'",
         "LINEDESCRIPTION,LINEUNIT,LINENOTES,TAXCODE", "null|null|null|VAT20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The expectations don't stop the loop, so one failing case leaves the others to run, and
        // the trace names the one that failed.
        EXPECT_EQ(add(c.request), 1);
        EXPECT_EQ(newest(QString::fromLatin1(c.table), QString::fromLatin1(c.columns), QString::fromLatin1(c.where)),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(OrderLinesTest, ScriptFunctionsReadThePartyAndNormaliseTheCodeType)
{
    // "item" is stored as "Item Code". NUT-M8 at 8.00 with 20% tax gives 1.60 each: 3 × 1.60 is
    // 4.80, and 24.00 + 4.80 is 28.80. The same order gave GST10 for BOLT-M8 above, so the tax
    // code depends on more than the order.
    EXPECT_EQ(documents::InsertPurchaseOrderLine(QStringLiteral("PO1"), QStringLiteral("item"),
                                                 QStringLiteral("NUT-M8"), d("3")),
              1);
    EXPECT_EQ(newest(QStringLiteral("PURCHASELINES"),
                     QStringLiteral("CODETYPE,ORDERUNITPRICE,TAXCODE,ORDERUNITTAX,EXTENDEDORDERTAX,EXTENDEDORDERPRICE"),
                     QStringLiteral("ORDERNUMBER='PO1'")),
              QStringLiteral("Item Code|8.0000|VAT20|1.6000000000|4.8000|28.8000"));

    // The task named in the last argument wins over T-A, the one chosen when no task is given.
    EXPECT_EQ(documents::InsertJobOrderLine(QStringLiteral("J1"), QStringLiteral("DESCRIPTOR"),
                                            QStringLiteral("FREIGHT"), d("1"), false, 0, QString(), QString(), -1,
                                            QString(), QStringLiteral("T-B")),
              1);
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"), QStringLiteral("CODETYPE,TASKNAME,TAXCODE"),
                     QStringLiteral("ORDERNUMBER='J1'")),
              QStringLiteral("Descriptor Code|T-B|VAT20"));

    // The 0 that follows the false is not taken as a price: the engine's 36.00 is stored. The date
    // is built with a null time, which Qt turns into midnight.
    EXPECT_EQ(documents::InsertSalesOrderLine(QStringLiteral("SO2"), QStringLiteral("Item Code"),
                                              QStringLiteral("BOLT-M8"), d("1"), false, 0, QString(), QString(), -1,
                                              QString(), QDateTime(QDate(2027, 3, 1), QTime())),
              1);
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("REQUIREDDATE,ORDERUNITPRICE"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("2027-03-01|36.0000"));
}

TEST_F(OrderLinesTest, AnOrderLineJoinsTheCallersUnitAndAnUnknownKindIsRefused)
{
    {
        // The unit of work is open before the line is added, so AddOrderLine must leave the commit
        // to it. The inner block ends the unit and its transaction before the second count.
        db::Transaction t(&core::companyDatabase());
        db::UnitOfWork unit(&t);
        documents::AddOrderLine(line(documents::SalesOrderLine, "SO2", "Harbour Marine", "Item Code", "BOLT-M8", "1"),
                                &t);
        // The row is written but not committed, and count() doesn't see it. That 0 proves
        // AddOrderLine didn't commit the caller's work.
        EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2'")), 0);
        unit.commit();
    }
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO2'")), 1);

    db::Transaction t(&core::companyDatabase());
    // Kind 3 matches no order kind. It is refused with a UsageError, not stored in some default
    // table.
    EXPECT_THROW(documents::AddOrderLine(line(3, "SO2", "Harbour Marine", "Item Code", "BOLT-M8", "1"), &t),
                 db::UsageError);
}

TEST_F(OrderLinesTest, ItemFromCatalogueOfAnUnknownCodeFails)
{
    // A code no catalogue holds is never counted as made.
    try {
        // A try block is used instead of EXPECT_THROW because the message is checked too: it has
        // to name the missing catalogue. FAIL() leaves the test at once if the call returns
        // normally.
        documents::CreateItemFromCatalogue(QStringLiteral("CAT-1"), QStringLiteral("Main"));
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("There is no catalogue Main"))) << e.what();
    }
}

} // namespace
