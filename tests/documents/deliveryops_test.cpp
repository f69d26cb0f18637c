// Planned deliveries, the quantities the database keeps as picks change,
// and the short sales-order operations.
#include "documentstest.h"

#include "documents/deliveryops.h"
#include "items/pricing/priceengine.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "support/testdb.h"

namespace {

// Runs the delivery operations, and the rules the database itself applies to picks and lines,
// against sales order SO1, then reads the outcome back with SQL. Rows are put in directly; a
// documents function or a database rule works on them; count, text and keptQuantities read the
// result. Quantities such as REMAININGQTY are worked out by the database from the stored ones, so
// several tests call no documents function for them. Where a test expects a refusal or a rollback,
// it also checks that nothing was left behind.
class DeliveryOpsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // L1 in W1 is the location the auto pick test picks from. The header fills the address,
        // shipping and freight columns a planned delivery copies, so a column lost on the way
        // shows up in the comparison.
        rows({QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERADDRESS1, ORDERCITY, ORDERCONTACT, "
                             "ORDERPHONE, ORDERFAX, SHIPPINGMETHOD, CHARGEFREIGHT, REQUIREDDATE, FREIGHTTAXABLE, "
                             "FREIGHTTAXCODE, FREIGHTNETTAMOUNT) values ('SO1', 'ACME', '12 Wharf Rd', 'Lower Hutt', "
                             "'Ann Reid', '04 1', '04 2', 'Courier', 1, '2026-03-10', 1, 'GST', 25.00)")});
    }

    // A sales line of SO1 with its key.
    void line(qint64 id, int number, const char *status, const char *required, const char *ordered,
              const char *picked = "0")
    {
        rows({QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT, LINESTATUS, REQUIREDDATE, ORDERQTY, TOTALPICKEDQTY) values "
                             "(%1, 'SO1', %2, 'Item Code', 'BOLT-%2', 'Bolt', 'EA', '%3', '%4', %5, %6)")
                  .arg(id)
                  .arg(number)
                  .arg(QLatin1String(status), QLatin1String(required), QLatin1String(ordered), QLatin1String(picked))});
    }

    int count(const char *table) const
    {
        return committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt();
    }

    QString text(const QString &sql) const { return db::variantText(committed(sql)); }

    // The kept columns of a delivery line, "|"-joined.
    QString keptQuantities(qint64 deliveryLine) const
    {
        // The order is delivered, remaining, to invoice. In SQL a null operand makes the whole ||
        // result null, so a column left null empties the text and fails the comparison rather than
        // passing unseen.
        return text(QStringLiteral("select cast(DELIVERYQTY as integer) || '|' || cast(REMAININGQTY as integer) || '|' "
                                   "|| cast(TOBEINVOICEDQTY as integer) from SALESDELLINES where SYSUNIQUEID=%1")
                        .arg(deliveryLine));
    }
};

// A job order's address into a delivery being entered; a sales order's
// also brings its number and shipping.
TEST_F(DeliveryOpsTest, AnOrdersAddressGoesIntoTheDeliveryBeingEntered)
{
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERADDRESS1, ORDERCITY, ORDERCONTACT) "
                         "values ('J1', 'Harbour Marine', '5 Slip Rd', 'Nelson', 'Kim')")});
    core::TdmModule *dm = core::dmModule();
    // No row is expected under the key -1: the dataset opens empty and serves only to hold a new
    // record.
    db::SqlDataSet entry(dm->IBDatabase);
    entry.setSelectSql(QStringLiteral("select * from SALESDELIVERYHEADER where SYSUNIQUEID = -1"));
    entry.setTransaction(dm->ReadTransaction);
    entry.open();
    // The dataset is open but no record has been appended, so there is nothing to copy into and
    // the call is refused.
    EXPECT_THROW(documents::CopyOrderAddressToDelivery(QStringLiteral("JOBHEADER"), QStringLiteral("J1"), &entry,
                                                       nullptr),
                 db::UsageError);
    entry.append();
    ASSERT_TRUE(documents::CopyOrderAddressToDelivery(QStringLiteral("JOBHEADER"), QStringLiteral("J1"), &entry,
                                                      nullptr));
    // Reads the record as it stands at the moment of the call, so the same lambda serves after
    // each copy.
    const auto field = [&entry](const char *name) { return entry.fieldByName(QLatin1String(name)).asString(); };
    EXPECT_EQ(QStringList({field("DELIVERYCUSTOMER"), field("DELIVERYADDRESS1"), field("DELIVERYCITY"),
                           field("DELIVERYCONTACT"), field("ORDERNUMBER"), field("SHIPPINGMETHOD")}),
              (QStringList{"Harbour Marine", "5 Slip Rd", "Nelson", "Kim", "", ""}));
    // The same record takes the second copy, so the job's customer and address have to be
    // overwritten, not just filled where blank.
    ASSERT_TRUE(documents::CopyOrderAddressToDelivery(QStringLiteral("SALESHEADER"), QStringLiteral("SO1"), &entry,
                                                      nullptr));
    EXPECT_EQ(QStringList({field("DELIVERYCUSTOMER"), field("DELIVERYADDRESS1"), field("DELIVERYPHONE"),
                           field("ORDERNUMBER"), field("SHIPPINGMETHOD"), field("CHARGEFREIGHT")}),
              (QStringList{"ACME", "12 Wharf Rd", "04 1", "SO1", "Courier", "1"}));
    // An order that is not found gives false and leaves the fields of the copy before it as they
    // were.
    EXPECT_FALSE(documents::CopyOrderAddressToDelivery(QStringLiteral("SALESHEADER"), QStringLiteral("SO404"), &entry,
                                                       nullptr));
    EXPECT_EQ(field("DELIVERYCUSTOMER"), QStringLiteral("ACME"));
    // The statement count is taken around the call to show that a table which is not an order
    // header is refused before any SQL runs.
    const quint64 before = executed();
    EXPECT_THROW(documents::CopyOrderAddressToDelivery(QStringLiteral("ITEMMASTER"), QStringLiteral("SO1"), &entry,
                                                       nullptr),
                 db::UsageError);
    EXPECT_EQ(executed(), before);
    // The record was never posted, and cancelling drops it.
    entry.cancel();
}

// Each line fails for a different reason: 101 is due but closed, 102 is open but required on 20
// March, after the 15 March asked for. An unknown order gives 0 as well, and in neither case is an
// empty header left.
TEST_F(DeliveryOpsTest, NoDueLineMakesNoDelivery)
{
    line(101, 10, "Closed", "2026-03-01", "5");
    line(102, 20, "Open", "2026-03-20", "5");
    EXPECT_EQ(documents::CreatePlannedDelivery(QStringLiteral("SO1"), QDate(2026, 3, 15)), 0);
    EXPECT_EQ(documents::CreatePlannedDelivery(QStringLiteral("SO404"), QDate(2026, 3, 25)), 0);
    EXPECT_EQ(count("SALESDELIVERYHEADER"), 0);
    EXPECT_EQ(count("SALESDELLINES"), 0);
}

TEST_F(DeliveryOpsTest, APlannedDeliveryOfTheDueLines)
{
    line(101, 10, "Open", "2026-03-01", "5", "2");
    line(102, 20, "Open", "2026-03-20", "5");
    line(103, 30, "Closed", "2026-03-01", "1");
    // gen_id with a step of 0 reads the generator without moving it, so the delivery made next
    // must get this value plus 1.
    const qint64 before = committed(QStringLiteral("select gen_id(SALESDELIVERYNO, 0) from RDB$DATABASE")).toLongLong();
    const int no = documents::CreatePlannedDelivery(QStringLiteral("SO1"), QDate(2026, 3, 15));
    EXPECT_EQ(no, before + 1);
    // No where clause is needed, as this is the only delivery. Its REQUIREDDATE is the order's own
    // 10 March, not the 15 March passed in as the limit for due lines.
    EXPECT_EQ(text(QStringLiteral("select DELIVERYNO || '|' || ORDERNUMBER || '|' || DELIVERYSTATUS || '|' || "
                                  "DELIVERYPRINTSTATUS || '|' || PICKPRINTSTATUS || '|' || DELIVERYCLASS || '|' || "
                                  "DELIVERYCUSTOMER || '|' || DELIVERYADDRESS1 || '|' || DELIVERYCITY || '|' || "
                                  "DELIVERYCONTACT || '|' || DELIVERYPHONE || '|' || DELIVERYFAX || '|' || "
                                  "SHIPPINGMETHOD || '|' || CHARGEFREIGHT || '|' || REQUIREDDATE || '|' || "
                                  "FREIGHTTAXABLE || '|' || FREIGHTTAXCODE || '|' || FREIGHTNETTAMOUNT "
                                  "from SALESDELIVERYHEADER")),
              QStringLiteral("%1|SO1|Planned|Not Printed|Not Printed|Sales Order|ACME|12 Wharf Rd|Lower Hutt|Ann Reid|"
                             "04 1|04 2|Courier|1|2026-03-10|1|GST|25.00")
                  .arg(no));
    EXPECT_EQ(count("SALESDELLINES"), 1);
    // The 5|2|3 in the middle is required, delivered and remaining: the 2 already picked on the
    // sales line are taken into the delivery, and 5 - 2 = 3 remain. The last value, 101, ties the
    // delivery line back to its sales line.
    EXPECT_EQ(text(QStringLiteral("select DELIVERYNO || '|' || ORDERNUMBER || '|' || LINENUMBER || '|' || CODETYPE || "
                                  "'|' || LINECODE || '|' || LINEDESCRIPTION || '|' || LINEUNIT || '|' || "
                                  "cast(REQUIREDQTY as integer) || '|' || cast(DELIVERYQTY as integer) || '|' || "
                                  "cast(REMAININGQTY as integer) || '|' || LINESTATUS || '|' || REQUIREDDATE || '|' || "
                                  "SALESLINESYSID from SALESDELLINES")),
              QStringLiteral("%1|SO1|10|Item Code|BOLT-10|Bolt|EA|5|2|3|Planned|2026-03-01|101").arg(no));
    EXPECT_TRUE(documents::HasOpenDelivery(QStringLiteral("SO1"), QStringLiteral("Sales Order"), QString()));
}

TEST_F(DeliveryOpsTest, ARefusedLineLeavesNoHeaderAndNoLine)
{
    for (int i = 1; i <= 4; ++i)
        line(100 + i, i * 10, "Open", "2026-03-01", "1");
    exec(QStringLiteral("alter table SALESDELLINES add constraint TEST_NOT_30 check (LINENUMBER <> 30)"));
    EXPECT_THROW(documents::CreatePlannedDelivery(QStringLiteral("SO1"), QDate(2026, 3, 15)), db::DbError);
    EXPECT_EQ(count("SALESDELIVERYHEADER"), 0);
    EXPECT_EQ(count("SALESDELLINES"), 0);
}

// While another workstation holds the order, the delivery waits, then
// gives up with the workstation message and writes nothing.
TEST_F(DeliveryOpsTest, AnOrderHeldElsewhereMakesNoDelivery)
{
    line(101, 10, "Open", "2026-03-01", "5");
    db::Database &other = testsupport::sharedAttachment(company);
    // The update below stays uncommitted in this transaction on another attachment, which keeps
    // the order's row locked.
    db::Transaction holding(&other, db::TransactionParams::write());
    db::execSql(other, QStringLiteral("update SALESHEADER set ORDERDESCRIPTION='held' where ORDERNUMBER='SO1'"), {},
                &holding);
    ui::clearShownMessages();
    // The lock is reported through the message box and a result of 0, not through an exception.
    EXPECT_EQ(documents::CreatePlannedDelivery(QStringLiteral("SO1"), QDate(2026, 3, 15)), 0);
    // The rollback has to wait until after the call: released earlier, the row would be free and
    // the delivery would be made.
    holding.rollback();
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text,
              QStringLiteral("This document is being updated at another workstation, please try again"));
    ui::clearShownMessages();
    EXPECT_EQ(count("SALESDELIVERYHEADER"), 0);
    EXPECT_EQ(count("SALESDELLINES"), 0);
}

// The picks are written straight into SALESDELLINESPICKED, so the changes checked up to the
// picking screen's pick are the database's own work.
TEST_F(DeliveryOpsTest, PicksMoveTheKeptQuantities)
{
    line(101, 10, "Open", "2026-03-01", "5");
    rows({QStringLiteral("insert into SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS) "
                         "values (500, 77, 'SO1', 'Planned')"),
          QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, REQUIREDQTY, "
                         "SALESLINESYSID) values (600, 77, 'SO1', 5, 101)")});
    const auto picked = [this] {
        return text(QStringLiteral("select cast(TOTALPICKEDQTY as integer) from SALESLINES where SYSUNIQUEID=101"));
    };
    exec(QStringLiteral("insert into SALESDELLINESPICKED (SYSUNIQUEID, ORDERNUMBER, DELIVERYNO, HEADERSYSUNIQUEID, "
                        "SALESLINESYSID, PICKEDQTY) values (700, 'SO1', 77, 600, 101, 3)"));
    // HEADERSYSUNIQUEID names the delivery line and SALESLINESYSID the sales line, and the pick
    // moves both. With 3 of 5 picked, 2 remain and 3 can be invoiced; the first pick also moves
    // the header from Planned to InPicking.
    EXPECT_EQ(keptQuantities(600), QStringLiteral("3|2|3"));
    EXPECT_EQ(picked(), QStringLiteral("3"));
    EXPECT_EQ(text(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER")), QStringLiteral("InPicking"));
    exec(QStringLiteral("update SALESDELLINESPICKED set PICKEDQTY=6 where SYSUNIQUEID=700"));
    // Picking 6 against 5 is accepted, and what remains stops at 0 instead of going to -1.
    EXPECT_EQ(keptQuantities(600), QStringLiteral("6|0|6"));
    EXPECT_EQ(picked(), QStringLiteral("6"));
    // What the pick has invoiced leaves its delivery line alone: the line
    // follows the invoice lines that name it.
    exec(QStringLiteral("update SALESDELLINESPICKED set INVOICEDQTY=4 where SYSUNIQUEID=700"));
    EXPECT_EQ(keptQuantities(600), QStringLiteral("6|0|6"));
    exec(QStringLiteral("delete from SALESDELLINESPICKED where SYSUNIQUEID=700"));
    // Deleting the pick takes its whole quantity back from both lines.
    EXPECT_EQ(keptQuantities(600), QStringLiteral("0|5|0"));
    EXPECT_EQ(picked(), QStringLiteral("0"));

    // The picking screen's pick: the sales line only.
    exec(QStringLiteral("insert into SALESDELLINESPICKED (SYSUNIQUEID, ORDERNUMBER, HEADERSYSUNIQUEID, SALESLINESYSID, "
                        "PICKEDQTY) values (701, 'SO1', 101, 101, 2)"));
    EXPECT_EQ(picked(), QStringLiteral("2"));
    EXPECT_EQ(keptQuantities(600), QStringLiteral("0|5|0"));
    refreshReads();
    EXPECT_EQ(documents::GetPickedQtyForSalesLine(101), 2.0);
    EXPECT_TRUE(documents::HasUninvoicedPickedLines(QStringLiteral("SO1")));
    EXPECT_EQ(documents::GetRemainingDeliveryLines(QStringLiteral("SO1")), 1);

    // The order asks for more: the refresh follows it, and the delivery
    // line takes the picking screen's 2, which no delivery holds.
    exec(QStringLiteral("update SALESLINES set ORDERQTY=8 where SYSUNIQUEID=101"));
    documents::RefreshDelivery(77);
    // The required quantity is now 8 and the 2 are delivered, so 8 - 2 = 6 remain.
    EXPECT_EQ(text(QStringLiteral("select cast(REQUIREDQTY as integer) || '|' || cast(DELIVERYQTY as integer) || '|' "
                                  "|| cast(REMAININGQTY as integer) from SALESDELLINES where SYSUNIQUEID=600")),
              QStringLiteral("8|2|6"));
}

// What is left to pick and to invoice follows the stored quantities of the
// line, however they were written: never below 0 to pick, a null stored as 0.
TEST_F(DeliveryOpsTest, ALinesDerivedQuantitiesFollowItsStoredOnes)
{
    struct Case {
        const char *required, *delivered, *invoiced, *expected; // stored | to pick | remaining | to invoice
    };
    // In the first row 10 - 4 = 6 are left to pick and 4 - 1 = 3 to invoice. In the second 5 - 7
    // would be -2 and is held at 0, while 7 - 2 = 5 can still be invoiced.
    const Case cases[] = {
        {"10", "4", "1", "10|4|1|6|6|3"},
        {"5", "7", "2", "5|7|2|0|0|5"},
        {"null", "null", "null", "0|0|0|0|0|0"},
    };
    // The key is raised before use, so the first row gets 601, the one the last check tries to
    // write to.
    int key = 600;
    for (const Case &c : cases) {
        // The quantities go in without quotes, so the word null in the last row arrives as an SQL
        // null.
        exec(QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, REQUIREDQTY, DELIVERYQTY, INVOICEDQTY) "
                            "values (%1, 77, %2, %3, %4)")
                 .arg(++key)
                 .arg(QLatin1String(c.required), QLatin1String(c.delivered), QLatin1String(c.invoiced)));
        EXPECT_EQ(text(QStringLiteral("select cast(REQUIREDQTY as integer) || '|' || cast(DELIVERYQTY as integer) || '|' "
                                      "|| cast(INVOICEDQTY as integer) || '|' || cast(FREETOPICKQTY as integer) || '|' "
                                      "|| cast(REMAININGQTY as integer) || '|' || cast(TOBEINVOICEDQTY as integer) "
                                      "from SALESDELLINES where SYSUNIQUEID=%1")
                           .arg(key)),
                  QLatin1String(c.expected))
            << c.required << " " << c.delivered << " " << c.invoiced;
    }
    // They are worked out, never written.
    EXPECT_THROW(exec(QStringLiteral("update SALESDELLINES set REMAININGQTY=1 where SYSUNIQUEID=601")), db::DbError);
}

// Planned and InPicking count as open here, Shipped does not. The class must match as well, and a
// task name narrows the search to that task's deliveries.
TEST_F(DeliveryOpsTest, OpenDeliveriesByStatusClassAndTask)
{
    rows({QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS) values "
                         "(1, 'SO1', 'Shipped')"),
          QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYCLASS, TASKNAME, "
                         "DELIVERYSTATUS) values (2, 'J1', 'Job Order', 'Fit out', 'Planned')")});
    // Delivery 1 was inserted without a class and is shipped, so this is false for its status; the
    // same question gives true once the status is set back to InPicking.
    EXPECT_FALSE(documents::HasOpenDelivery(QStringLiteral("SO1"), QStringLiteral("Sales Order"), QString()));
    EXPECT_TRUE(documents::HasOpenDelivery(QStringLiteral("J1"), QStringLiteral("Job Order"), QStringLiteral("Fit out")));
    EXPECT_FALSE(documents::HasOpenDelivery(QStringLiteral("J1"), QStringLiteral("Job Order"), QStringLiteral("Paint")));
    rows({QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='InPicking' where DELIVERYNO=1")});
    EXPECT_TRUE(documents::HasOpenDelivery(QStringLiteral("SO1"), QStringLiteral("Sales Order"), QString()));
    // The class is kept against an explicit null.
    EXPECT_EQ(text(QStringLiteral("select DELIVERYCLASS from SALESDELIVERYHEADER where DELIVERYNO=1")),
              QStringLiteral("Sales Order"));
    // The database accepts only known delivery statuses, and 'Open' is not one of them.
    EXPECT_THROW(exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Open'")), db::DbError);

    rows({QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINECODE, CODETYPE) values (1, 'A', 'Item Code')"),
          QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINECODE, CODETYPE) values (1, 'A', 'Item Code')"),
          QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINECODE, CODETYPE) values (1, 'A', 'Item Code')")});
    // Three equal lines give 2: the count stops there, so the result tells none, one or several
    // apart and must not be used as a total.
    EXPECT_EQ(documents::CountDeliveryLinesForCode(1, QStringLiteral("A"), QStringLiteral("Item Code")), 2);
    EXPECT_EQ(documents::CountDeliveryLinesForCode(1, QStringLiteral("A"), QStringLiteral("Labour Code")), 0);
}

// The same line is priced twice, by the database's rules and by the price engine, and both must
// reach 10.00 net, 1.50 tax and 11.50 in all.
TEST_F(DeliveryOpsTest, LinesAreRepricedByTheDatabaseAsThePriceEngineDoes)
{
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
    // One line of 1 x 2.50 and a header amount of 2.50 agree, so the order starts out unchanged.
    rows({QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, ORDERQTY, ORDERUNITPRICE, "
                         "CUSTOMERUNITPRICE, ORDERUNITTAX, TAXCODE) values (201, 'SO1', 10, 1, 2.50, 2.50, 0.375, 'GST')"),
          QStringLiteral("update SALESHEADER set ORIGINALORDERAMOUNT=2.50 where ORDERNUMBER='SO1'")});
    EXPECT_TRUE(documents::IsOriginalOrderAmountUnchanged(QStringLiteral("SO1")));
    // Only the quantity is written; the extended amounts are left to the database to work out.
    exec(QStringLiteral("update SALESLINES set ORDERQTY=4 where SYSUNIQUEID=201"));
    EXPECT_EQ(text(QStringLiteral("select EXTENDEDNETTPRICE || '|' || EXTENDEDTAX || '|' || EXTENDEDTOTALPRICE || '|' "
                                  "|| DISCOUNTAMOUNT from SALESLINES where SYSUNIQUEID=201")),
              QStringLiteral("10.00|1.50|11.50|0.00"));
    // Decimal(250, 2) is 2.50 and the expected Decimal(375, 3) is 0.375, 15 % of it. The unit tax
    // keeps its third decimal: 4 x 0.375 = 1.50, whereas rounding it to 0.38 first would give
    // 1.52.
    items::PriceLine engine;
    engine.CodeType = QStringLiteral("Descriptor Code");
    engine.Code = QStringLiteral("ANY");
    engine.PriceEntered = true;
    engine.Quantity = db::Decimal(4);
    engine.TaxCode = QStringLiteral("GST");
    engine.NetUnitPrice = db::Decimal(250, 2);
    engine.CustomerPrice = db::Decimal(250, 2);
    engine.StandardPrice = db::Decimal(250, 2);
    items::PriceLineDetails(engine);
    EXPECT_EQ(engine.UnitTax, db::Decimal(375, 3));
    EXPECT_EQ(QStringList({engine.ExtendedPrice.toString(), engine.ExtendedTax.toString(),
                           engine.ExtendedTotal.toString()}),
              (QStringList{"10.00", "1.50", "11.50"}));

    // The lines keep the header's total in step; one written by hand,
    // 2.50 against 10.00 of lines, then one cent apart.
    EXPECT_TRUE(documents::IsOriginalOrderAmountUnchanged(QStringLiteral("SO1")));
    rows({QStringLiteral("update SALESHEADER set ORIGINALORDERAMOUNT=2.50 where ORDERNUMBER='SO1'")});
    EXPECT_FALSE(documents::IsOriginalOrderAmountUnchanged(QStringLiteral("SO1")));
    rows({QStringLiteral("update SALESHEADER set ORIGINALORDERAMOUNT=10.01 where ORDERNUMBER='SO1'")});
    EXPECT_FALSE(documents::IsOriginalOrderAmountUnchanged(QStringLiteral("SO1")));
    rows({QStringLiteral("update SALESHEADER set ORIGINALORDERAMOUNT=10.00 where ORDERNUMBER='SO1'")});
    EXPECT_TRUE(documents::IsOriginalOrderAmountUnchanged(QStringLiteral("SO1")));

    // A line whose stored amounts went stale is repriced; a blank order
    // runs nothing.
    exec(QStringLiteral("alter trigger SALESLINES_RULES inactive"));
    // The trigger is off for this one update so that the wrong 99 stays in the row for the
    // repricing to put right.
    exec(QStringLiteral("update SALESLINES set EXTENDEDNETTPRICE=99 where SYSUNIQUEID=201"));
    exec(QStringLiteral("alter trigger SALESLINES_RULES active"));
    // An order number of blanks counts as blank, and the unchanged statement count shows that the
    // call returns before reaching the database.
    const quint64 before = executed();
    documents::RecalculateSalesLines(QStringLiteral("  "));
    EXPECT_EQ(executed(), before);
    documents::RecalculateSalesLines(QStringLiteral("SO1"));
    EXPECT_EQ(text(QStringLiteral("select EXTENDEDNETTPRICE from SALESLINES where SYSUNIQUEID=201")),
              QStringLiteral("10.00"));
}

// The first argument is the quantity about to be picked on top of what is picked already; the
// order quantity rises only when the sum passes it.
TEST_F(DeliveryOpsTest, OrderQuantityFollowsOverPicking)
{
    line(101, 10, "Open", "2026-03-01", "6");
    exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, SALESLINESYSID, HEADERSYSUNIQUEID, PICKEDQTY) "
                        "values ('SO1', 101, 101, 3)"));
    refreshReads();
    // With 3 picked of 6 ordered, 2 more make 5 and change nothing, while 4 more make 7 and raise
    // the order to 7.
    EXPECT_FALSE(documents::RaiseOrderQtyToPicked(2, 101));
    EXPECT_TRUE(documents::RaiseOrderQtyToPicked(4, 101));
    EXPECT_EQ(text(QStringLiteral("select cast(ORDERQTY as integer) from SALESLINES where SYSUNIQUEID=101")),
              QStringLiteral("7"));
    // A posting's own pick, not committed yet, counts in its transaction.
    db::Transaction posting(&core::companyDatabase(), db::TransactionParams::write());
    db::execSql(core::companyDatabase(),
                QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, SALESLINESYSID, PICKEDQTY) values "
                               "('SO1', 101, 4)"),
                {}, &posting);
    // The committed 3 and the posting's own 4 make 7, equal to the raised order quantity, so even
    // 1 more passes it. Both calls must be given the transaction to see the 4.
    EXPECT_EQ(documents::GetPickedQtyForSalesLine(101, &posting), 7.0);
    EXPECT_TRUE(documents::RaiseOrderQtyToPicked(1, 101, &posting));
    posting.rollback();
    EXPECT_FALSE(documents::IsSalesLineClosed(101));
    rows({QStringLiteral("update SALESLINES set LINESTATUS='Closed' where SYSUNIQUEID=101")});
    EXPECT_TRUE(documents::IsSalesLineClosed(101));
}

TEST_F(DeliveryOpsTest, BatchesMatrixLinesSourcesAndOptions)
{
    rows({QStringLiteral("insert into SALESHEADER (ORDERNUMBER) values ('SO2')"),
          QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, BATCHID, CODETYPE, LINECODE, LINEUNIT, "
                         "REQUIREDDATE, ORDERMATRIXID) values (301, 'SO1', 5, 'Item Code', 'TEE', 'EA', '2026-03-01', 9)"),
          QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, BATCHID) values (302, 'SO1', 6)"),
          QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, BATCHID) values (303, 'SO2', 5)")});
    // Starting at -1 shows that the call writes the id both ways: the key 301 on a match, and 0
    // when nothing matches.
    qint64 id = -1;
    EXPECT_TRUE(documents::FindMatrixOrderLine(QStringLiteral("SALESLINES"), QStringLiteral("SO1"),
                                               QStringLiteral("Item Code"), QStringLiteral("TEE"), QStringLiteral("EA"),
                                               QDate(2026, 3, 1), 9, id));
    EXPECT_EQ(id, 301);
    // Only the matrix id differs from the search above, 10 instead of 9, and that alone is enough
    // to miss the line.
    EXPECT_FALSE(documents::FindMatrixOrderLine(QStringLiteral("SALESLINES"), QStringLiteral("SO1"),
                                                QStringLiteral("Item Code"), QStringLiteral("TEE"),
                                                QStringLiteral("EA"), QDate(2026, 3, 1), 10, id));
    EXPECT_EQ(id, 0);
    const quint64 before = executed();
    // A table name cannot be bound as a parameter, so a text that is more than a table name is
    // refused before any statement runs, as the count below confirms.
    EXPECT_THROW(documents::FindMatrixOrderLine(QStringLiteral("SALESLINES where 1=1 or"), QStringLiteral("SO1"),
                                                QString(), QString(), QString(), QDate(), 0, id),
                 db::UsageError);
    EXPECT_EQ(executed(), before);

    documents::RecordSalesLinesBatch(QStringLiteral("SO1"), 5);
    EXPECT_EQ(count("SALESLINESBATCHIDS"), 1);
    documents::DeleteSalesLinesOfBatch(QStringLiteral("SO1"), 5);
    // The inner select sorts the keys because list() alone promises no order. Only 301, in batch 5
    // of SO1, has gone.
    EXPECT_EQ(text(QStringLiteral("select list(SYSUNIQUEID) from (select SYSUNIQUEID from SALESLINES "
                                  "order by SYSUNIQUEID)")),
              QStringLiteral("302,303"));

    rows({QStringLiteral("insert into ASSEMBLYLINESOURCE (SYSUNIQUEID, SOURCEQTY) values (401, 1)")});
    // The first argument picks the source table: 1 is ASSEMBLYLINESOURCE, and 4 stands for none
    // and is refused. The column keeps four decimals, hence 2.5000.
    documents::UpdateLineSourceQty(1, 401, 2.5);
    EXPECT_EQ(text(QStringLiteral("select SOURCEQTY from ASSEMBLYLINESOURCE")), QStringLiteral("2.5000"));
    EXPECT_THROW(documents::UpdateLineSourceQty(4, 401, 1), db::UsageError);

    EXPECT_FALSE(documents::GetSystemOptionFlag(QStringLiteral("USEOLDINVOICECREATION")));
    rows({QStringLiteral("update SYSTEMOPTIONS set USEOLDINVOICECREATION=1")});
    // The option name is matched without regard to case; one that is not a plain column name is
    // refused with a UsageError.
    EXPECT_TRUE(documents::GetSystemOptionFlag(QStringLiteral("useoldinvoicecreation")));
    EXPECT_THROW(documents::GetSystemOptionFlag(QStringLiteral("1 from RDB$DATABASE --")), db::UsageError);
}

// The next planned delivery asks only for what the earlier ones do not
// hold: 4 of 10 picked and shipped leave 6 to ask and nothing held; a line
// delivered whole is not due.
TEST_F(DeliveryOpsTest, TheNextPlannedDeliveryAsksForWhatTheEarlierLeft)
{
    line(101, 10, "Open", "2026-03-01", "10");
    line(102, 20, "Open", "2026-03-01", "2");
    // The first delivery takes both lines whole, 10 and 2, as nothing is picked yet.
    const int first = documents::CreatePlannedDelivery(QStringLiteral("SO1"), QDate(2026, 3, 15));
    ASSERT_GT(first, 0);
    exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, HEADERSYSUNIQUEID, SALESLINESYSID, "
                        "PICKEDQTY) select ORDERNUMBER, DELIVERYNO, SYSUNIQUEID, SALESLINESYSID, "
                        "iif(SALESLINESYSID = 101, 4, 2) from SALESDELLINES where DELIVERYNO=%1")
             .arg(first));
    // The first delivery must no longer be open, so that the 6 it did not ship are free to be
    // asked for again.
    exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped'"));
    const int next = documents::CreatePlannedDelivery(QStringLiteral("SO1"), QDate(2026, 3, 15));
    ASSERT_GT(next, first);
    // Each line reads key:required/delivered, and a second line would follow after a semicolon, so
    // the text also proves that 102 was left out. The 0 shows that the 4 picked for the first
    // delivery are not taken in a second time.
    EXPECT_EQ(text(QStringLiteral("select list(Q, ';') from (select SALESLINESYSID || ':' || "
                                  "cast(REQUIREDQTY as integer) || '/' || cast(DELIVERYQTY as integer) as Q "
                                  "from SALESDELLINES where DELIVERYNO=%1 order by LINENUMBER)")
                       .arg(next)),
              QStringLiteral("101:6/0"));
}

// Auto pick adds to a delivery only while it is "Planned" or "InPicking";
// any other is refused with the screen's message and nothing is written.
TEST_F(DeliveryOpsTest, AutoPickRefusesADeliveryNoLongerInPicking)
{
    // Every delivery in the table draws on this one sales line of 5, which is why the picks are
    // deleted at the end of each round.
    line(101, 10, "Open", "2026-03-01", "5");
    struct Case {
        const char *status;
        bool refused;
    };
    const Case cases[] = {{"Shipped", true},  {"Invoiced", true},  {"Invoiced Not Shipped", true},
                          {"Closed", true},   {"Planned", false},  {"InPicking", false}};
    int key = 500;
    for (const Case &c : cases) {
        ++key;
        rows({QStringLiteral("insert into SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS) "
                             "values (%1, %1, 'SO1', '%2')")
                  .arg(key)
                  .arg(QLatin1String(c.status)),
              QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, CODETYPE, LINECODE, "
                             "REQUIREDQTY, SALESLINESYSID) values (%1, %2, 'SO1', 'Item Code', 'BOLT-10', 5, 101)")
                  .arg(key + 100)
                  .arg(key)});
        // Captures key by reference, so it counts the picks of the delivery made in this round.
        const auto picksOf = [&] {
            return committed(QStringLiteral("select count(*) from SALESDELLINESPICKED where DELIVERYNO=%1").arg(key))
                .toInt();
        };
        // A plain try is used instead of EXPECT_THROW because some cases must throw and others
        // must not, and the text of the refusal is compared too.
        try {
            documents::AutoPickDeliveryLines(QStringLiteral("SO1"), key, 1, QDate(2026, 3, 2), QStringLiteral("W1"),
                                             QStringLiteral("L1"));
            // Reached only when the call did not throw, so a case that should be refused fails
            // here.
            EXPECT_FALSE(c.refused) << c.status << " was picked";
        } catch (const db::DbError &e) {
            // A DbError in a case that should be picked fails here and prints the database's own
            // message with the status.
            EXPECT_TRUE(c.refused) << c.status << ": " << e.message().toStdString();
            EXPECT_EQ(db::composedMessage(e, db::errorEventKind(e)),
                      QStringLiteral("You cannot add to a Delivery that has been Shipped Invoiced or Closed"))
                << c.status;
        }
        EXPECT_EQ(picksOf(), c.refused ? 0 : 1) << c.status;
        // A refused delivery keeps its status, one already InPicking stays so, and a Planned one
        // moves to InPicking with its first pick.
        EXPECT_EQ(text(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER where DELIVERYNO=%1").arg(key)),
                  QLatin1String(c.refused || QLatin1String(c.status) != QLatin1String("Planned") ? c.status
                                                                                                  : "InPicking"))
            << c.status;
        // Each case starts with nothing picked.
        exec(QStringLiteral("delete from SALESDELLINESPICKED"));
    }
    // The refusals may have left boxes and database errors on record, and both lists are emptied
    // so that they do not count in a later test.
    ui::clearShownMessages();
    core::clearShownDBErrors();
}

} // namespace
