// Goods received as the database keeps them: the lines a receipt for an
// order gets, the spread of a received quantity, approval, posting into
// stock and onto the order, un-posting, and the refusals that keep a
// receipt from being posted or taken back wrongly. Each workstation is an
// attachment of its own to a fresh company.
#include "../inventory/stockpathtest.h"
#include "purchaseorderstest.h"

#include "purchasing/receiptservices.h"

#include <QDate>

namespace {

using Workstation = stockpathtest::TestDb;
using stockpathtest::refusal;

class PurchaseReceiptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<Workstation>(path);
        // MAIN and A1 are the item's default place and are also what the tests expect on a
        // receipt's allocation. A change here has to be carried into onHand, which counts stock at
        // that place alone.
        for (const char *sql : {
                 "insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, DEFAULTRECEIPTWHOUSE, "
                 "DEFAULTRECEIPTLOCATION) values ('WIDGET', 'Widget', 'EA', 'Active', 'MAIN', 'A1')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('WIDGET', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('BOSS', 1)",
                 "insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('CLERK', 0)",
                 "insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) "
                 "values ('PO1002', 'Open', 'Harbour Fasteners', '2026-02-20')"})
            d->exec(QLatin1String(sql));
        // Three at 10 is where the expected 30.00 of open order value comes from.
        orderLine(10, 3);
        // Committed so that a second attachment to the same path can find the order and its
        // masters.
        d->commit();
        // BOSS has ALLOWAPPROVALS 1, so a test that needs a user without that right must switch to
        // CLERK itself.
        actAs(*d, QStringLiteral("BOSS"));
    }
    void TearDown() override
    {
        // Destroyed here by hand because the fixture's members would otherwise live until after
        // TearDown, and this attachment would still be open when the shared ones are closed.
        d.reset();
        testsupport::closeSharedAttachments();
    }

    // The price is text so that it enters the statement exactly as written, without passing
    // through a double. The row is not committed: it belongs to the open transaction of d.
    void orderLine(int number, int qty, const char *price = "10")
    {
        d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                               "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ('PO1002', %1, 'Open', 'Item Code', "
                               "'WIDGET', 'EA', %2, %3)")
                    .arg(number)
                    .arg(qty)
                    .arg(QLatin1String(price)));
    }

    // USER_SESSION variables belong to one attachment, so each workstation must be told its user
    // separately. The function is called from a select on rdb$database, which has exactly one row,
    // so it runs once when that row is fetched.
    static void actAs(Workstation &on, const QString &user)
    {
        on.value(QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', :U) from rdb$database"),
                 {{QStringLiteral("U"), user}});
    }

    // A new receipt for PO1002 as the screen stores it; its number.
    int newReceipt(Workstation *on = nullptr)
    {
        // With no workstation given the receipt is stored through d.
        Workstation &w = on ? *on : *d;
        // No receipt number is supplied; the database gives it, along with the lines and
        // allocations it copies from the order. An order must therefore be arranged before this
        // call, or the receipt refreshed afterwards.
        w.exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) "
                              "values ('PO1002', 'Receipts for Order', 'Harbour Fasteners')"));
        // Read in the same transaction as the insert, so it sees the new row although nothing is
        // committed, and does not see another workstation's uncommitted receipt.
        return w.value(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
    }

    // Takes the statement without its "select" and joins the rows with semicolons; no rows give an
    // empty string. A null anywhere in an SQL || chain makes the whole text null, which is why
    // columns that may be empty are wrapped in coalesce.
    QString row(const QString &sql)
    {
        return d->column(QStringLiteral("select ") + sql).join(QLatin1Char(';'));
    }
    // Writes the line's quantity only; the allocations, summary and values are left for the
    // database to bring into step. A line number the receipt does not have updates nothing and
    // raises no error.
    void receive(int receipt, int line, const char *qty)
    {
        d->exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = %1 where RECEIPTNUMBER = %2 "
                               "and LINENUMBER = %3")
                    .arg(QLatin1String(qty))
                    .arg(receipt)
                    .arg(line));
    }
    // Posting and un-posting are nothing more than this write: "Updated" posts, "InProgress" takes
    // back. A refusal comes out of the same statement as an exception.
    void setStatus(int receipt, const char *status, Workstation *on = nullptr)
    {
        (on ? on : d.get())
            ->exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = '%1' where RECEIPTNUMBER = %2")
                       .arg(QLatin1String(status))
                       .arg(receipt));
    }
    QString onHand()
    {
        // A sum over no rows is null, so the coalesce turns an empty place into "0". The cast
        // drops the decimals, giving "3" for a stored 3.0000.
        return row(QStringLiteral("coalesce(sum(cast(INVENTORYQTY as integer)), 0) from INVENTORY "
                                  "where ITEMCODE = 'WIDGET' and WAREHOUSECODE = 'MAIN' and LOCATIONCODE = 'A1'"));
    }
    QString orderState()
    {
        return row(QStringLiteral("L.LINESTATUS || '|' || cast(L.TOTALRECEIPTQTY as integer) || '|' || "
                                  "cast(L.REMAININGQTY as integer) || '|' || H.ORDERSTATUS || '|' || "
                                  "cast(H.REMAININGTOTALAMOUNT as numeric(18,2)) from PURCHASELINES L join "
                                  "PURCHASEHEADER H on H.ORDERNUMBER = L.ORDERNUMBER where L.LINENUMBER = 10"));
    }

    // Kept so that a test can open a second workstation on the same database.
    QString path;
    std::unique_ptr<Workstation> d;
};

// PO1002 received whole and taken back: the header's defaults, the line
// and allocation made from the order, the post into MAIN/A1 and onto the
// order, then everything reversed but the approval.
TEST_F(PurchaseReceiptsTest, AnOrderReceiptIsMadePostedAndUnposted)
{
    // A step of 0 reads the generator without advancing it, so adding 1 predicts the number the
    // next insert will be given.
    const int next = d->value(QStringLiteral("select gen_id(PURCHASERECEIPTNO, 0) + 1 from rdb$database")).toInt();
    const int n = newReceipt();
    EXPECT_EQ(n, next);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(row(QStringLiteral("RECEIPTSTATUS || '|' || APPROVALSTATUS || '|' || MATCHEDSTATUS || '|' || "
                                 "RECEIPTDATE from PURCHASERECEIPTS")),
              QStringLiteral("InProgress|Waiting Approval|None Matched|") + today);
    // Nothing has arrived yet: all 3 ordered are still open and the received quantity starts at 0,
    // not at the expected quantity.
    EXPECT_EQ(row(QStringLiteral("LINENUMBER || '|' || cast(REMAINORDERQTY as integer) || '|' || "
                                 "cast(ORDERUNITPRICE as numeric(18,2)) || '|' || cast(RECEIPTQTY as integer) "
                                 "from PURCHASERECEIPTLINES")),
              QStringLiteral("10|3|10.00|0"));
    EXPECT_EQ(row(QStringLiteral("ALLOCATIONTYPE || '|' || RECEIPTWAREHOUSE || '|' || RECEIPTLOCATION || '|' || "
                                 "cast(ALLOCATIONQTY as integer) from PURCHASERECEIPTALLOCATIONS")),
              QStringLiteral("Inventory|MAIN|A1|3"));

    receive(n, 10, "3");
    // 3 at 10.00 extends to 30.00, and as this is the only line the header's total is the same.
    EXPECT_EQ(row(QStringLiteral("cast(A.RECEIPTQTY as integer) || '|' || L.ALLOCATIONSUMMARY || '|' || "
                                 "cast(L.EXTENDEDRECEIPTPRICE as numeric(18,2)) || '|' || "
                                 "cast(H.RECEIPTEXTVALUE as numeric(18,2)) from PURCHASERECEIPTALLOCATIONS A "
                                 "join PURCHASERECEIPTLINES L on L.SYSUNIQUEID = A.HEADERSYSUNIQUEID "
                                 "join PURCHASERECEIPTS H on H.RECEIPTNUMBER = L.RECEIPTNUMBER")),
              QStringLiteral("3|Inventory: 3|30.00|30.00"));

    setStatus(n, "Updated");
    // Approvals are not switched on in this test, so the post itself approves the receipt and
    // dates it. No user approved it, and the name stays null, shown as "-".
    EXPECT_EQ(row(QStringLiteral("RECEIPTSTATUS || '|' || APPROVALSTATUS || '|' || APPROVALDATE || '|' || "
                                 "coalesce(APPROVALUSERNAME, '-') from PURCHASERECEIPTS")),
              QStringLiteral("Updated|Approved|%1|-").arg(today));
    EXPECT_EQ(onHand(), QStringLiteral("3"));
    // The receipt number appears twice, because the stock transaction's ORDERNUMBER holds the
    // receipt's number and not PO1002. One arg call fills both places.
    EXPECT_EQ(row(QStringLiteral("ADJUSTSOURCE || '|' || ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || "
                                 "ORDERNUMBER || '|' || CUSTOMERORSUPPLIER || '|' || cast(INVENTORYQTY as integer) "
                                 "from INVENTORYTRANSACTIONS")),
              QStringLiteral("PURCHASES|RECEIPT|Purchase Receipt %1|%1|Harbour Fasteners|3").arg(n));
    // All 3 have arrived, so nothing remains on the line; it closes, and the order closes with its
    // only line.
    EXPECT_EQ(orderState(), QStringLiteral("Closed|3|0|Closed|0.00"));
    EXPECT_EQ(row(QStringLiteral("cast(RECEIPTQTYTODATE as integer) from PURCHASEALLOCATIONS")), QStringLiteral("3"));

    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("delete from PURCHASERECEIPTS")); }),
              QStringLiteral("You cannot delete an Updated Receipt"));
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("delete from PURCHASELINES")); }),
              QStringLiteral("This Purchase Line has receipts and cannot be deleted"));

    setStatus(n, "InProgress");
    EXPECT_EQ(onHand(), QStringLiteral("0"));
    EXPECT_EQ(orderState(), QStringLiteral("Open|0|3|Open|30.00"));
    EXPECT_EQ(row(QStringLiteral("APPROVALSTATUS from PURCHASERECEIPTS")), QStringLiteral("Approved"));
    // list() promises no order by itself, so the inner select sorts first. The un-post adds a
    // second transaction and leaves the first in place as history.
    EXPECT_EQ(row(QStringLiteral("list(ADJUSTTYPE, ',') from (select ADJUSTTYPE from INVENTORYTRANSACTIONS "
                                 "order by SYSUNIQUEID)")),
              QStringLiteral("RECEIPT,RECEIPT REVERSAL"));

    // An unposted receipt goes with its lines and allocations; then the
    // order line is free to go.
    d->exec(QStringLiteral("delete from PURCHASERECEIPTS"));
    EXPECT_EQ(row(QStringLiteral("count(*) from PURCHASERECEIPTLINES")), QStringLiteral("0"));
    EXPECT_EQ(row(QStringLiteral("count(*) from PURCHASERECEIPTALLOCATIONS")), QStringLiteral("0"));
}

// 10 on hand at 8.00 and 10 received at 10.00 average 9.00, last 10.00;
// taken back the average is 8.00 again and the last cost stays.
TEST_F(PurchaseReceiptsTest, TheItemsCostFollowsTheReceiptAndItsReversal)
{
    d->exec(QStringLiteral("update PURCHASELINES set ORDERQTY = 10"));
    // Opening stock goes in as a stock transaction, not straight into INVENTORY, so that the
    // database also works out the item's average cost from it.
    d->exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ITEMCODE, WAREHOUSECODE, "
                           "LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST) values ('ADJUSTMENT', 'Stock Take', "
                           "'WIDGET', 'MAIN', 'A1', 'EA', 10, 8)"));
    const QString costs = QStringLiteral("cast(AVERAGECOST as numeric(18,2)) || '|' || coalesce(cast(LASTCOST as "
                                         "numeric(18,2)), '-') from ITEMMASTER where ITEMCODE = 'WIDGET'");
    // Only the average, the part before the bar, matters here. It is an ASSERT because the
    // averages below mean nothing unless they start from 8.00.
    ASSERT_EQ(row(costs).section(QLatin1Char('|'), 0, 0), QStringLiteral("8.00"));
    const int n = newReceipt();
    receive(n, 10, "10");
    setStatus(n, "Updated");
    // (10 x 8 + 10 x 10) / 20 = 9.00.
    EXPECT_EQ(row(costs), QStringLiteral("9.00|10.00"));
    EXPECT_EQ(onHand(), QStringLiteral("20"));
    setStatus(n, "InProgress");
    // Taking the receipt out at its own cost gives (20 x 9 - 10 x 10) / 10 = 8.00.
    EXPECT_EQ(row(costs), QStringLiteral("8.00|10.00"));
    EXPECT_EQ(onHand(), QStringLiteral("10"));
}

// Goods bought for a job line and not sent to stock: the post gives the
// line an actual of what arrived, at the receipt's local price, from the
// receipt and moving no stock; the un-post takes it back with a negative
// one.
TEST_F(PurchaseReceiptsTest, GoodsForAJobLineBecomeItsActual)
{
    d->exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('JO100', 'Open')"));
    d->exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
                           "ORDERQTY) values ('JO100', 10, 'Fit out', 'Item Code', 'WIDGET', 'EA', 3)"));
    const QString jobLine = row(QStringLiteral("SYSUNIQUEID from JOBLINES"));
    // The allocation is pointed at the job line before the receipt is made, because the receipt
    // copies its allocations from the order at that moment.
    d->exec(QStringLiteral("update PURCHASEALLOCATIONS set ALLOCATIONTYPE = 'Job Order', ALLOCATIONREFERENCE = "
                           "'JO100', SOURCESYSUNIQUEID = %1")
                .arg(jobLine));
    // With this rule at 0 goods for a job go straight to the job line and not through stock.
    d->exec(QStringLiteral("update PURCHASERULES set ALLOCATEJOBPURCHASESTOSTOCK = 0"));
    const int n = newReceipt();
    receive(n, 10, "3");
    setStatus(n, "Updated");
    // The rows are listed in the order they were written. The date is compared with current_date
    // inside the database, so the client's clock plays no part.
    const QString actuals = QStringLiteral(
        "list(HEADERSYSUNIQUEID || '|' || ORDERNUMBER || '|' || TASKNAME || '|' || CODETYPE || '|' || LINECODE || "
        "'|' || ACTUALUNIT || '|' || cast(ACTUALQTY as integer) || '|' || CHARGESTYLE || '|' || "
        "cast(ACTUALUNITCOST as numeric(18,2)) || '|' || RECEIPTNUMBER || '|' || ISSUESOURCE || '|' || "
        "NOINVENTORYTRANS || '|' || iif(ACTUALDATE = current_date, 'today', 'other'), ';') from (select * from JOBLINESACTUALS "
        "order by SYSUNIQUEID)");
    // Each arg call fills the lowest number left, whatever its place in the text: the job line
    // goes into %1, the receipt into %2, and %3 stays open for the quantity, filled with 3 or -3
    // below.
    const QString posted = QStringLiteral("%1|JO100|Fit out|Item Code|WIDGET|EA|%3|Chargeable|10.00|%2|PO Receipt|1|"
                                          "today")
                               .arg(jobLine)
                               .arg(n);
    EXPECT_EQ(row(actuals), posted.arg(3));
    EXPECT_EQ(onHand(), QStringLiteral("0"));
    EXPECT_EQ(row(QStringLiteral("count(*) from INVENTORYTRANSACTIONS")), QStringLiteral("0"));
    EXPECT_EQ(orderState(), QStringLiteral("Closed|3|0|Closed|0.00"));
    setStatus(n, "InProgress");
    // The first actual stays as posted; the reversal is a second row alike in every listed column
    // except the quantity.
    EXPECT_EQ(row(actuals), posted.arg(3) + QLatin1Char(';') + posted.arg(-3));
    EXPECT_EQ(orderState(), QStringLiteral("Open|0|3|Open|30.00"));
}

// What is refused, and that nothing moved when it was.
TEST_F(PurchaseReceiptsTest, PostsAndUnpostsThatAreRefused)
{
    // One attempt that must fail: prepare gets the number of a new receipt and brings it to the
    // brink, status is the change then tried, and message is the exact text expected.
    struct Case {
        const char *name;
        std::function<void(int)> prepare;
        const char *status;
        QString message;
    };
    // The cases trying "Updated" are refused posts; those trying "InProgress" first post the
    // receipt and are refused when taking it back.
    const Case cases[] = {
        {"nothing received", [](int) {}, "Updated", QStringLiteral("There are no received quantities to post")},
        {"allocations 2 + 0 for 3",
         [this](int n) {
             orderLine(20, 2);
             d->exec(QStringLiteral("update PURCHASEALLOCATIONS set ALLOCATIONQTY = 2 where ALLOCATIONQTY = 3"));
             d->exec(QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, CODETYPE, LINECODE, "
                                    "ALLOCATIONTYPE, ALLOCATIONQTY, RECEIPTQTYTODATE, HEADERSYSUNIQUEID) select "
                                    "ORDERNUMBER, CODETYPE, LINECODE, 'Inventory', 1, 0, SYSUNIQUEID from "
                                    "PURCHASELINES where LINENUMBER = 10"));
             d->exec(QStringLiteral("execute procedure REFRESH_RECEIPTLINES(%1)").arg(n));
             receive(n, 20, "2");
             receive(n, 10, "3");
             d->exec(QStringLiteral("update PURCHASERECEIPTALLOCATIONS A set RECEIPTQTY = iif(RECEIPTQTY = 2, 2, 0) "
                                    "where exists (select 1 from PURCHASERECEIPTLINES L where L.SYSUNIQUEID = "
                                    "A.HEADERSYSUNIQUEID and L.LINENUMBER = 10)"));
         },
         "Updated", QStringLiteral("The allocation quantities of line 10 do not add up to its Receipted Qty")},
        {"no place",
         [this](int n) {
             receive(n, 10, "3");
             // Only the location is cleared; a warehouse without a location is already not enough
             // to post.
             d->exec(QStringLiteral("update PURCHASERECEIPTALLOCATIONS set RECEIPTLOCATION = null"));
         },
         "Updated", QStringLiteral("Line 10 has no warehouse or location to receive into")},
        {"matched",
         [this](int n) {
             receive(n, 10, "3");
             setStatus(n, "Updated");
             // One of the 3 being matched is enough to block the un-post. The receipt is posted
             // first, since otherwise there would be nothing to take back.
             d->exec(QStringLiteral("update PURCHASERECEIPTLINES set MATCHEDLINEQTY = 1"));
         },
         "InProgress", QStringLiteral("This receipt has been matched to a supplier invoice and cannot be un-posted")},
        {"on an invoice line",
         [this](int n) {
             receive(n, 10, "3");
             setStatus(n, "Updated");
             // Here the matched quantity is left alone: an invoice line merely pointing at the
             // receipt line has to bring the same refusal.
             d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, RECEIPTLINESYSUNIQUEID) "
                                    "select 1, SYSUNIQUEID from PURCHASERECEIPTLINES"));
         },
         "InProgress", QStringLiteral("This receipt has been matched to a supplier invoice and cannot be un-posted")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        d->exec(QStringLiteral("delete from PURCHASERECEIPTS where RECEIPTSTATUS = 'InProgress'"));
        const int n = newReceipt();
        c.prepare(n);
        // Taken after prepare, because in the matched cases the goods are already in stock and the
        // status is already "Updated".
        const QString before = onHand();
        const QString status = row(QStringLiteral("RECEIPTSTATUS from PURCHASERECEIPTS where RECEIPTNUMBER = %1").arg(n));
        EXPECT_EQ(refusal([&] { setStatus(n, c.status); }), c.message);
        // A failed statement is undone by itself while the transaction goes on, so these reads
        // still see what prepare did and would show a half-made post.
        EXPECT_EQ(onHand(), before);
        EXPECT_EQ(row(QStringLiteral("RECEIPTSTATUS from PURCHASERECEIPTS where RECEIPTNUMBER = %1").arg(n)), status);
        // Drops the receipt and all that prepare did to the order, so the next case starts from
        // the committed order again. Without it the split allocations of one case would carry over
        // into the next.
        d->transaction.rollback();
        d->transaction.start();
        actAs(*d, QStringLiteral("BOSS"));
    }
}

// With approvals on only an approver changes the approval, which the
// database stamps, and the receipt posts only once approved.
TEST_F(PurchaseReceiptsTest, ApprovalIsTheApproversAndComesBeforePosting)
{
    d->exec(QStringLiteral("update PURCHASERULES set PURCHASERECEIPTAPPROVALS = 1"));
    const int n = newReceipt();
    receive(n, 10, "3");
    // BOSS may approve, yet with the rule on posting no longer approves by itself as it does in
    // the first test.
    EXPECT_EQ(refusal([&] { setStatus(n, "Updated"); }),
              QStringLiteral("This receipt must be Approved before it can be posted"));
    actAs(*d, QStringLiteral("CLERK"));
    EXPECT_EQ(refusal([&] {
                  d->exec(QStringLiteral("update PURCHASERECEIPTS set APPROVALSTATUS = 'Approved'"));
              }),
              QStringLiteral("You are not allowed to approve purchase receipts"));
    actAs(*d, QStringLiteral("BOSS"));
    // A false name and an old date are sent along on purpose: the database must replace both with
    // the session's user and today.
    d->exec(QStringLiteral("update PURCHASERECEIPTS set APPROVALSTATUS = 'Approved', APPROVALUSERNAME = 'SOMEONE', "
                           "APPROVALDATE = '2020-01-01'"));
    EXPECT_EQ(row(QStringLiteral("APPROVALDATE || '|' || APPROVALUSERNAME from PURCHASERECEIPTS")),
              QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|BOSS"));
    setStatus(n, "Updated");
    EXPECT_EQ(onHand(), QStringLiteral("3"));
    // A receipt stored approved by a client arrives waiting.
    d->exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTSTYLE, SUPPLIER, APPROVALSTATUS) values "
                           "('Receipts No Order', 'Harbour Fasteners', 'Approved')"));
    // The first receipt belongs to PO1002, so the null order number picks out the one just
    // inserted.
    EXPECT_EQ(row(QStringLiteral("APPROVALSTATUS from PURCHASERECEIPTS where ORDERNUMBER is null")),
              QStringLiteral("Waiting Approval"));
}

// A quantity over several allocations fills each up to what it still
// expects, the rest on the last; a refresh keeps what was typed and takes
// the order's new lines; an Updated receipt is not refreshed.
TEST_F(PurchaseReceiptsTest, QuantitiesSpreadAndRefreshKeepsWhatWasTyped)
{
    d->exec(QStringLiteral("update PURCHASELINES set ORDERQTY = 5"));
    // The 5 ordered are split into 3 and 2 before the receipt is made, so that it copies two
    // allocations.
    d->exec(QStringLiteral("update PURCHASEALLOCATIONS set ALLOCATIONQTY = 3"));
    d->exec(QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, CODETYPE, LINECODE, ALLOCATIONTYPE, "
                           "ALLOCATIONQTY, RECEIPTQTYTODATE, HEADERSYSUNIQUEID) select ORDERNUMBER, CODETYPE, "
                           "LINECODE, 'Inventory', 2, 0, SYSUNIQUEID from PURCHASELINES"));
    const int n = newReceipt();
    // Sorted by SYSUNIQUEID so the allocation of 3 comes first and that of 2 second.
    const QString spread = QStringLiteral("list(q, ',') from (select cast(RECEIPTQTY as integer) q from "
                                          "PURCHASERECEIPTALLOCATIONS order by SYSUNIQUEID)");
    // The line's summary follows the spread in the same write.
    const QString summary = QStringLiteral("ALLOCATIONSUMMARY from PURCHASERECEIPTLINES where LINENUMBER = 10");
    struct Case {
        const char *qty, *expected, *summary;
    };
    // 4 fills the first with 3 and leaves 1. 2 fits wholly in the first. 6 gives 3 and then 3, the
    // last taking one more than it expects. Going down from 4 to 2 and from 6 to 0 also shows that
    // each quantity is spread afresh, not added to the one before.
    for (const Case &c : {Case{"4", "3,1", "Inventory: 3; Inventory: 1"}, Case{"2", "2,0", "Inventory: 2; Inventory: 0"},
                          Case{"6", "3,3", "Inventory: 3; Inventory: 3"}, Case{"0", "0,0", "Inventory: 0; Inventory: 0"}}) {
        SCOPED_TRACE(c.qty);
        receive(n, 10, c.qty);
        EXPECT_EQ(row(spread), QLatin1String(c.expected));
        EXPECT_EQ(row(summary), QLatin1String(c.summary));
    }
    // The loop ended on 0, so a typed quantity is put back for the refresh to keep.
    receive(n, 10, "4");
    d->exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTUNITPRICE = 9.5"));
    orderLine(20, 7, "4");
    d->exec(QStringLiteral("update PURCHASELINES set ORDERUNITPRICE = 11 where LINENUMBER = 10"));
    d->exec(QStringLiteral("execute procedure REFRESH_RECEIPTLINES(%1)").arg(n));
    EXPECT_EQ(row(QStringLiteral("list(t, ';') from (select LINENUMBER || '|' || cast(RECEIPTQTY as integer) || '|' "
                                 "|| cast(RECEIPTUNITPRICE as numeric(18,2)) || '|' || cast(ORDERUNITPRICE as "
                                 "numeric(18,2)) || '|' || cast(REMAINORDERQTY as integer) t from "
                                 "PURCHASERECEIPTLINES order by LINENUMBER)")),
              QStringLiteral("10|4|9.50|11.00|5;20|0|4.00|4.00|7"));
    setStatus(n, "Updated");
    EXPECT_EQ(onHand(), QStringLiteral("4"));
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("execute procedure REFRESH_RECEIPTLINES(%1)").arg(n)); }),
              QStringLiteral("An Updated receipt cannot be refreshed"));
}

// Two workstations: receipts stored at once get different numbers; one
// receipt posted from both moves stock once.
TEST_F(PurchaseReceiptsTest, TwoWorkstationsNeitherShareANumberNorPostTwice)
{
    Workstation other(path);
    actAs(other, QStringLiteral("BOSS"));
    const int a = newReceipt();
    // A receipt without an order, so the two workstations meet only over the numbering and not
    // over PO1002.
    other.exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTSTYLE, SUPPLIER) values "
                              "('Receipts No Order', 'Harbour Fasteners')"));
    // The other workstation cannot see the uncommitted receipt a, so the highest number it reads
    // is its own.
    const int b = other.value(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
    EXPECT_NE(a, b);
    // Both receipts are stored but uncommitted up to here, which is what makes the difference in
    // numbers worth checking.
    d->commit();
    other.commit();
    d->transaction.start();
    // The other workstation's transaction begins before the quantity and the post are written, so
    // it works from an older view of the receipt.
    other.transaction.start();
    actAs(*d, QStringLiteral("BOSS"));

    receive(a, 10, "3");
    d->commit();
    d->transaction.start();
    setStatus(a, "Updated");
    // The post by d is still uncommitted, so the same row is in use. Both workstations run on one
    // thread, so the refusal has to come at once: a wait would be for a commit that is only
    // reached further down. The wording is not checked, only that there is one.
    EXPECT_FALSE(refusal([&] { setStatus(a, "Updated", &other); }).isEmpty());
    d->commit();
    // A new transaction is needed to see the receipt as d committed it.
    other.transaction.rollback();
    other.transaction.start();
    // Seen "Updated" now, the second post changes nothing.
    setStatus(a, "Updated", &other);
    other.commit();
    d->transaction.start();
    EXPECT_EQ(onHand(), QStringLiteral("3"));
    // A second post would show here as 6 on hand and two transactions.
    EXPECT_EQ(row(QStringLiteral("count(*) from INVENTORYTRANSACTIONS")), QStringLiteral("1"));
}

// The screen's two questions of the database, through the program's own
// connection: anything received, and a refresh that takes the order's
// price again and is refused once the receipt is posted.
class ReceiptServicesTest : public purchasingtest::PurchaseOrdersTest {};

TEST_F(ReceiptServicesTest, ReceivedLinesAndARefreshAreTheDatabases)
{
    order1002(1);
    // The number is given here, and the insert keeps it, so the service calls below can name
    // receipt 500 directly.
    exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) values "
                        "(500, 'PO1002', 'Receipts for Order', 'Harbour Fasteners')"));
    // Comes between writes made with exec and a service reading them, here and at the later steps.
    refreshReads();
    // The receipt has its line from the order already; a line with quantity 0 does not count as
    // received.
    EXPECT_FALSE(purchasing::ReceiptHasReceivedLines(500));
    exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = 2 where RECEIPTNUMBER = 500"));
    exec(QStringLiteral("update PURCHASELINES set ORDERUNITPRICE = 12 where ORDERNUMBER = 'PO1002'"));
    refreshReads();
    EXPECT_TRUE(purchasing::ReceiptHasReceivedLines(500));
    purchasing::RefreshReceiptLines(500);
    // The refresh takes the order's new price of 12.00 but leaves the received 2 and the receipt's
    // own price of 10.00 as they were.
    EXPECT_EQ(stored(QStringLiteral("cast(RECEIPTQTY as integer), cast(ORDERUNITPRICE as numeric(18,2)), "
                                    "cast(RECEIPTUNITPRICE as numeric(18,2))"),
                     QStringLiteral("PURCHASERECEIPTLINES"), QStringLiteral("RECEIPTNUMBER = 500")),
              QStringLiteral("2|12.00|10.00"));
    // Posting refuses a line without a warehouse and location, so a place is given before the
    // status changes.
    exec(QStringLiteral("update PURCHASERECEIPTALLOCATIONS set RECEIPTWAREHOUSE = 'W', RECEIPTLOCATION = 'L'"));
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W', 'Head Office')"));
    exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W', 'L')"));
    exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = 500"));
    refreshReads();
    // The service passes the database's refusal on to its caller with the wording intact.
    EXPECT_EQ(refusal([] { purchasing::RefreshReceiptLines(500); }),
              QStringLiteral("An Updated receipt cannot be refreshed"));
}

} // namespace
