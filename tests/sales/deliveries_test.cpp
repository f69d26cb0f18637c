// Deliveries made from sales orders: the order statement and its
// conditions, the header and lines one delivery takes, and that a delivery
// is written whole and once, whatever another workstation does meanwhile.
#include "salestest.h"

#include "documents/deliveryops.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "sales/deliveries.h"
#include "support/testdb.h"

namespace {

using namespace sales;

class DeliveriesTest : public salestest::SalesTest {
protected:
    // A pick on the delivery's line of that sales line, as its Lines page
    // posts it.
    void pickOn(int delivery, qint64 salesLine, double qty, const char *serial = nullptr)
    {
        exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, PICKUNIT, "
                            "PICKEDQTY, HEADERSYSUNIQUEID, SALESLINESYSID, SERIALNO) select ORDERNUMBER, DELIVERYNO, "
                            "CODETYPE, LINECODE, LINEUNIT, :Q, SYSUNIQUEID, SALESLINESYSID, :SN from SALESDELLINES "
                            "where DELIVERYNO=:D and SALESLINESYSID=:L"),
             {{QStringLiteral("Q"), qty}, {QStringLiteral("SN"), serial ? QVariant(QLatin1String(serial)) : QVariant()},
              {QStringLiteral("D"), delivery}, {QStringLiteral("L"), salesLine}});
        refreshReads();
    }

    void ship(int delivery)
    {
        exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=:D"),
             {{QStringLiteral("D"), delivery}});
        refreshReads();
    }

    // The delivery's lines: line number, asked, picked and remaining, in
    // line order, ";"-joined.
    QString linesOf(int delivery) const
    {
        return row(QStringLiteral("select list(Q, ';') from (select LINENUMBER || ':' || cast(REQUIREDQTY as integer) "
                                  "|| '/' || cast(DELIVERYQTY as integer) || '/' || cast(REMAININGQTY as integer) as Q "
                                  "from SALESDELLINES where DELIVERYNO=%1 order by LINENUMBER)")
                       .arg(delivery));
    }

    QString totalPicked(qint64 salesLine) const
    {
        return row(QStringLiteral("select cast(TOTALPICKEDQTY as integer) from SALESLINES where SYSUNIQUEID=%1")
                       .arg(salesLine));
    }

    DeliveryMade deliver(const QString &order, bool testOpen = true)
    {
        const QList<QVariantMap> rows = OrderRowsForDelivery({.singleOrder = order});
        EXPECT_FALSE(rows.isEmpty());
        return rows.isEmpty() ? DeliveryMade{} : CreateDeliveryFromOrderRow(rows.first(), {}, {}, testOpen);
    }
};

TEST_F(DeliveriesTest, AnOrdersOpenLinesBecomeOnePlannedDelivery)
{
    const DeliveryMade made = deliver(QStringLiteral("SO210"));
    ASSERT_GT(made.deliveryNo, 0) << made.refusal.toStdString();
    EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS, PICKPRINTSTATUS, DELIVERYPRINTSTATUS, DELIVERYCLASS, "
                                 "DELIVERYCUSTOMER, DELIVERYADDRESS1, SHIPPINGMETHOD, cast(FREIGHTTAXAMOUNT as "
                                 "numeric(18,2)), cast(FREIGHTTOTALAMOUNT as numeric(18,2)) from SALESDELIVERYHEADER")),
              QStringLiteral("Planned|Not Printed|Not Printed|Sales Order|ACME|12 Wharf Rd|Courier|10.00|90.00"));
    EXPECT_EQ(count(QStringLiteral("SALESDELLINES")), 2);
    EXPECT_EQ(row(QStringLiteral("select LINESTATUS, cast(REQUIREDQTY as integer), cast(DELIVERYQTY as integer), "
                                 "SHIPPERINSTRUCTIONS, SALESLINESYSID from SALESDELLINES where LINENUMBER=10")),
              QStringLiteral("Planned|6|1|Fragile|2101"));
    EXPECT_EQ(row(QStringLiteral("select LINESTATUS, SHIPPERINSTRUCTIONS from SALESDELLINES where LINENUMBER=20")),
              QStringLiteral("Planned|Top shelf"));
}

TEST_F(DeliveriesTest, UntaxedFreightIsTheNetAmount)
{
    exec(QStringLiteral("update SALESHEADER set FREIGHTTAXABLE=0"));
    refreshReads();
    ASSERT_GT(deliver(QStringLiteral("SO210")).deliveryNo, 0);
    EXPECT_EQ(row(QStringLiteral("select cast(FREIGHTTAXAMOUNT as numeric(18,2)), cast(FREIGHTTOTALAMOUNT as "
                                 "numeric(18,2)) from SALESDELIVERYHEADER")),
              QStringLiteral("0.00|80.00"));
}

TEST_F(DeliveriesTest, TheOrderStatementLeavesOutWhatWasNotGiven)
{
    order("SO211", "Delivery", "Open");
    line(2111, "SO211", 10, "Open", 1, 0, "", 10);
    order("SO212", "Counter", "Open");
    line(2121, "SO212", 10, "Open", 1, 0, "");
    order("SO213", "Delivery", "Quote");
    const auto orders = [](const OrderCriteria &c) {
        QStringList found;
        for (const QVariantMap &r : OrderRowsForDelivery(c))
            found << r.value(QStringLiteral("ORDERNUMBER")).toString();
        found.removeDuplicates();
        return found.join(QLatin1Char(','));
    };
    // A blank to order and customer: no upper bound and any customer; the
    // empty date -700000 and day 0 switch the date off.
    EXPECT_EQ(orders({.orderFrom = "SO210"}), QStringLiteral("SO210,SO211"));
    EXPECT_EQ(orders({.orderFrom = "SO210", .orderTo = "SO210"}), QStringLiteral("SO210"));
    EXPECT_EQ(orders({.customer = "OTHER"}), QString());
    EXPECT_EQ(orders({.toDate = QDate::currentDate()}), QStringLiteral("SO210"));
    EXPECT_EQ(orders({.toDate = QDate(1899, 12, 30).addDays(-700000)}), QStringLiteral("SO210,SO211"));
    EXPECT_EQ(orders({.toDate = QDate(1899, 12, 30)}), QStringLiteral("SO210,SO211"));
    EXPECT_EQ(orders({.fromDate = QDate::currentDate().addDays(5)}), QStringLiteral("SO211"));
}

// The dates bound the lines a delivery takes (a date not entered is no
// bound, whichever empty form it has); the order's shipping method brings
// its instructions into the notes.
TEST_F(DeliveriesTest, TheLinesAreThoseRequiredWithinTheDates)
{
    line(2104, "SO210", 40, "Open", 1, 0, "", 5);
    line(2105, "SO210", 50, "Open", 1, 0, "", -5);
    exec(QStringLiteral("insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, SHIPPINGINSTRUCTIONS, SYSUNIQUEID) "
                        "values ('Courier', 'Ring the bell', gen_id(SYSUNIQUEID, 1))"));
    refreshReads();
    const QDate today = QDate::currentDate();
    const QDate emptyDate = QDate(1899, 12, 30).addDays(-700000);
    const struct {
        QDate from, to;
        const char *lines;
    } cases[] = {
        {{}, {}, "10,20,40,50"},
        {emptyDate, QDate(1899, 12, 30), "10,20,40,50"},
        {{}, today, "10,20,50"},
        {today.addDays(1), {}, "40"},
        {today.addDays(-5), today.addDays(-5), "50"},
        {today.addDays(1), today.addDays(4), ""},
    };
    const QList<QVariantMap> orderRows = OrderRowsForDelivery({.singleOrder = "SO210"});
    ASSERT_FALSE(orderRows.isEmpty());
    for (const auto &c : cases) {
        const DeliveryMade made = CreateDeliveryFromOrderRow(orderRows.first(), c.from, c.to, false);
        ASSERT_GT(made.deliveryNo, 0) << c.lines;
        EXPECT_EQ(row(QStringLiteral("select list(LINENUMBER) from (select LINENUMBER from SALESDELLINES "
                                     "where DELIVERYNO=%1 order by LINENUMBER)")
                          .arg(made.deliveryNo)),
                  QLatin1String(c.lines));
        EXPECT_EQ(row(QStringLiteral("select DELIVERYNOTES, SYSUNIQUEID from SALESDELIVERYHEADER where DELIVERYNO=%1")
                          .arg(made.deliveryNo)),
                  QStringLiteral("Ring the bell|%1").arg(made.sysUniqueId));
    }
}

TEST_F(DeliveriesTest, ARefusedThirdLineLeavesNeitherHeaderNorLines)
{
    line(2104, "SO210", 40, "Open", 1, 0, "");
    exec(QStringLiteral("alter table SALESDELLINES add constraint TEST_NOT_40 check (LINENUMBER <> 40)"));
    EXPECT_THROW(deliver(QStringLiteral("SO210")), db::DbError);
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESDELLINES")), 0);
}

// Another workstation holding the order: the workstation message and
// nothing written; once it has made its delivery, the open delivery is
// found under the lock and no second one is made.
TEST_F(DeliveriesTest, TwoWorkstationsLeaveOneDelivery)
{
    db::Database &other = testsupport::sharedAttachment(company);
    {
        db::Transaction holding(&other, db::TransactionParams::write());
        db::execSql(other, QStringLiteral("update SALESHEADER set ORDERDESCRIPTION='held' where ORDERNUMBER='SO210'"),
                    {}, &holding);
        const DeliveryMade made = deliver(QStringLiteral("SO210"));
        holding.rollback();
        EXPECT_EQ(made.deliveryNo, 0);
        EXPECT_EQ(made.refusal, QStringLiteral("This document is being updated at another workstation, please try again"));
        EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 0);
    }
    const QList<QVariantMap> rows = OrderRowsForDelivery({.singleOrder = "SO210"});
    db::runInOwnTransaction(other, [&](db::Transaction &t) {
        db::execSql(other, QStringLiteral("insert into SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, "
                                          "DELIVERYSTATUS) values (9001, 9001, 'SO210', 'Planned')"),
                    {}, &t);
    });
    const DeliveryMade second = CreateDeliveryFromOrderRow(rows.first(), {}, {}, true);
    EXPECT_EQ(second.deliveryNo, 0);
    EXPECT_TRUE(second.openDelivery);
    EXPECT_EQ(second.refusal,
              QStringLiteral("Sorry, there is an existing un-shipped delivery for this Sales Order / Job Order number"));
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 1);
}

// A job order's task becomes a "Job Order" delivery of its open lines;
// a job, task or line that is not there makes none, with a message.
TEST_F(DeliveriesTest, AJobTasksOpenLinesBecomeAJobDelivery)
{
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERADDRESS1, ORDERCITY) "
                         "values ('J1', 'ACME', '3 Quay St', 'Napier')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME) values ('J1', 'T1')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME) values ('J1', 'T2')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                         "LINESTATUS) values ('J1', 'T1', 10, 'Descriptor Code', 'PIPE', 4, 'Open')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                         "LINESTATUS) values ('J1', 'T1', 20, 'Descriptor Code', 'VALVE', 1, 'Open')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                         "LINESTATUS) values ('J1', 'T1', 30, 'Descriptor Code', 'TAP', 1, 'Closed')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                         "LINESTATUS) values ('J1', 'T2', 10, 'Descriptor Code', 'TAP', 1, 'Closed')")});
    QString message;
    for (const auto &[job, task] : {std::pair{"J9", "T1"}, {"J1", "T9"}, {"J1", "T2"}}) {
        EXPECT_EQ(documents::CreateJobDelivery(QLatin1String(job), QLatin1String(task), message), 0) << job << task;
        EXPECT_FALSE(message.isEmpty()) << job << task;
    }
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 0);
    const qint64 key = documents::CreateJobDelivery(QStringLiteral("J1"), QStringLiteral("T1"), message);
    ASSERT_GT(key, 0) << message.toStdString();
    EXPECT_EQ(row(QStringLiteral("select DELIVERYCLASS, TASKNAME, DELIVERYSTATUS, DELIVERYCUSTOMER, DELIVERYADDRESS1 "
                                 "from SALESDELIVERYHEADER where SYSUNIQUEID=%1").arg(key)),
              QStringLiteral("Job Order|T1|Planned|ACME|3 Quay St"));
    EXPECT_EQ(row(QStringLiteral("select list(LINECODE) from (select LINECODE from SALESDELLINES order by LINENUMBER)")),
              QStringLiteral("PIPE,VALVE"));
    EXPECT_TRUE(documents::HasOpenDelivery(QStringLiteral("J1"), QStringLiteral("Job Order"), QStringLiteral("T1")));
    EXPECT_EQ(documents::CreateJobDelivery(QStringLiteral("J1"), QStringLiteral("T1"), message), 0);
    EXPECT_EQ(message,
              QStringLiteral("Sorry, there is an existing un-shipped delivery for this Sales Order / Job Order number"));
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 1);
}

// Each new delivery asks for what the order's other deliveries do not
// hold, and holds the picks that none of them holds: line 10 (6 ordered,
// 1 picked before any delivery), line 20 (2 ordered).
TEST_F(DeliveriesTest, ANewDeliveryAsksForWhatNoOtherDeliveryHolds)
{
    const int first = deliver(QStringLiteral("SO210")).deliveryNo;
    ASSERT_GT(first, 0);
    EXPECT_EQ(linesOf(first), QStringLiteral("10:6/1/5;20:2/0/2"));
    pickOn(first, 2101, 2);
    pickOn(first, 2102, 2);
    ship(first);

    // The second: line 20 is delivered whole and not loaded; line 10 asks
    // for 6 - 3 and holds nothing.
    const int second = deliver(QStringLiteral("SO210")).deliveryNo;
    ASSERT_GT(second, first);
    EXPECT_EQ(linesOf(second), QStringLiteral("10:3/0/3"));
    ship(second);

    // A pick of the picking screen, held by no delivery, goes to the next
    // one; the order asking for more is followed by the refresh.
    exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, CODETYPE, LINECODE, PICKEDQTY, "
                        "HEADERSYSUNIQUEID, SALESLINESYSID) values ('SO210', 'Descriptor Code', 'CODE10', 1, 2101, 2101)"));
    const int third = deliver(QStringLiteral("SO210")).deliveryNo;
    EXPECT_EQ(linesOf(third), QStringLiteral("10:3/1/2"));
    EXPECT_EQ(linesOf(second), QStringLiteral("10:3/0/3")) << "a delivery made earlier keeps what it held";
    exec(QStringLiteral("update SALESLINES set ORDERQTY=8 where SYSUNIQUEID=2101"));
    documents::RefreshDelivery(third);
    EXPECT_EQ(linesOf(third), QStringLiteral("10:5/1/4"));

    // Over-picked on the first delivery: the later ones ask for nothing,
    // never less.
    pickOn(first, 2101, 6);
    documents::RefreshDelivery(third);
    EXPECT_EQ(linesOf(third), QStringLiteral("10:0/1/0"));
}

// A deleted delivery takes its picks with it: the order line has nothing
// picked again, and the next delivery asks for all of it.
TEST_F(DeliveriesTest, ADeletedDeliveryTakesItsPicks)
{
    const int first = deliver(QStringLiteral("SO210")).deliveryNo;
    ASSERT_GT(first, 0);
    pickOn(first, 2102, 1, "SN1");
    pickOn(first, 2102, 1, "SN2");
    // A pick of the picking screen belongs to no delivery and stays.
    exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, CODETYPE, LINECODE, PICKEDQTY, "
                        "HEADERSYSUNIQUEID, SALESLINESYSID) values ('SO210', 'Descriptor Code', 'CODE10', 2, 2101, 2101)"));
    EXPECT_EQ(totalPicked(2102), QStringLiteral("2"));
    EXPECT_EQ(linesOf(first), QStringLiteral("10:6/1/5;20:2/2/0"));

    exec(QStringLiteral("delete from SALESDELIVERYHEADER where DELIVERYNO=%1").arg(first));
    EXPECT_EQ(count(QStringLiteral("SALESDELLINESPICKED"), QStringLiteral("DELIVERYNO=%1").arg(first)), 0);
    EXPECT_EQ(count(QStringLiteral("SALESDELLINES"), QStringLiteral("DELIVERYNO=%1").arg(first)), 0);
    EXPECT_EQ(totalPicked(2102), QStringLiteral("0"));
    EXPECT_EQ(totalPicked(2101), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("SALESDELLINESPICKED")), 1);

    const int next = deliver(QStringLiteral("SO210")).deliveryNo;
    ASSERT_GT(next, first);
    EXPECT_EQ(linesOf(next), QStringLiteral("10:6/3/3;20:2/0/2"));
}

} // namespace
