// Supplier invoice batches as the database keeps them: numbering, the
// lines' extensions, the totals and the difference from the paper invoice,
// approval, posting against receipts, the refusals that keep a posted batch
// as it is, and the invoice a receipt's posting makes. Each workstation is
// an attachment of its own to a fresh company.
#include "../inventory/stockpathtest.h"

#include <QDate>

namespace {

using Workstation = stockpathtest::TestDb;
using stockpathtest::refusal;

// Fixture for tests that run against a database built anew for them. The helpers write through d,
// the test's own attachment, and leave the work uncommitted, so rows are read back in the
// transaction that wrote them and a rollback returns to what SetUp committed. The rules under test
// sit in the database: the helpers send plain inserts and updates, and the tests compare what the
// tables then hold.
class SupplierInvoiceRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<Workstation>(path);
        // The smallest company a batch can be posted in. The expected figures further down rest on
        // these rows: GST at 15, LOW at 12.5, an order line of 10 at 10, and the unit EA with
        // factor 1, so that invoiced and stocked quantities agree.
        for (const char *sql : {
                 "insert into SUPPLIERMASTER (SUPPLIER, CREDITTERM) values ('Harbour Fasteners', '30 Days')",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('LOW', 12.5)",
                 "update PURCHASERULES set DEFAULTCHARGESTAXCODE = 'GST'",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, DEFAULTRECEIPTWHOUSE, "
                 "DEFAULTRECEIPTLOCATION) values ('WIDGET', 'Widget', 'EA', 'Active', 'MAIN', 'A1')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('WIDGET', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('BOSS', 1)",
                 "insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('CLERK', 0)",
                 "insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) "
                 "values ('PO1002', 'Open', 'Harbour Fasteners', '2026-02-20')",
                 "insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, LINEUNIT, "
                 "ORDERQTY, ORDERUNITPRICE, TAXCODE) values ('PO1002', 10, 'Open', 'Item Code', 'WIDGET', 'EA', "
                 "10, 10, 'GST')"})
            d->exec(QLatin1String(sql));
        // Committed so that the seed rows outlive the rollbacks between the rounds of the looped
        // tests and can be seen from a second attachment.
        d->commit();
        actAs(*d, QStringLiteral("BOSS"));
    }
    void TearDown() override
    {
        // The fixture's own attachment is let go before the shared ones are closed; in the other
        // order it would still be held at that point.
        d.reset();
        testsupport::closeSharedAttachments();
    }

    // Names the user that the database's approval rules go by. The USER_SESSION context belongs to
    // one connection, so a second workstation has no user until this is called for it. The
    // function is set through a select, which is why value() is used and its result dropped.
    static void actAs(Workstation &on, const QString &user)
    {
        on.value(QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', :U) from rdb$database"),
                 {{QStringLiteral("U"), user}});
    }
    // Reads one column and joins its rows with ';', so an unexpected second row shows up as a
    // failed comparison. Callers glue several fields into that column with ||; since one null
    // makes the whole SQL text null, fields that may be null are wrapped in coalesce.
    QString row(const QString &sql, Workstation *on = nullptr)
    {
        return (on ? on : d.get())->column(QStringLiteral("select ") + sql).join(QLatin1Char(';'));
    }

    // A posted receipt of PO1002 receiving Qty; its number.
    int postedReceipt(int Qty)
    {
        // Only the header is inserted; the database adds the lines from the order, which is why
        // the next write to them is an update.
        d->exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) "
                               "values ('PO1002', 'Receipts for Order', 'Harbour Fasteners')"));
        const int n = d->value(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
        // Gives every line of the receipt the same quantity, and does so before the status change
        // that posts it. A test with a second order line that needs different quantities has to
        // write these steps out itself.
        d->exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = %1 where RECEIPTNUMBER = %2")
                    .arg(Qty)
                    .arg(n));
        d->exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = %1").arg(n));
        return n;
    }
    // A new batch as the screen stores it (no number sent); its number.
    int newBatch(const QString &Style = QStringLiteral("Invoice Matched to Receipts"), Workstation *on = nullptr)
    {
        Workstation &w = on ? *on : *d;
        w.exec(QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVSTYLE, ADDITIONALFREIGHTTAXCODE, "
                              "ADDITIONALOTHERTAXCODE) values ('Harbour Fasteners', :S, 'GST', 'GST')"),
               {{QStringLiteral("S"), Style}});
        // The number is read back rather than assumed: a Firebird generator is not wound back by a
        // rollback, so a later round of a looped test gets higher numbers than the first.
        return w.value(QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES")).toInt();
    }
    // A matched line of the batch for the receipt's line 10.
    void matchLine(int Batch, int Receipt, const char *Qty, bool Close = false, const char *Price = "10")
    {
        // Inserts one batch line for every line of the receipt, so a receipt with two lines gives
        // two. RECEIPTQTY is what is still unmatched: a receipt line of 3 with 3 matched gives 0.
        // The markers are filled by number and not by place in the text, so the arg() calls must
        // stay in the order batch, receipt, quantity, close, price. Qty and Price go into the SQL
        // as they are written, which lets a caller pass "-3".
        d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINESELECTED, RECEIPTNUMBER, "
                               "LINENUMBER, CODETYPE, LINECODE, TAXCODE, RECEIPTQTY, INVOICEQTY, INVOICEUNITPRICE, "
                               "RECEIPTLINESYSUNIQUEID, CLOSERECEIPTLINEMATCHING) select %1, 1, L.RECEIPTNUMBER, "
                               "L.LINENUMBER, L.CODETYPE, L.LINECODE, 'GST', L.RECEIPTQTY - L.MATCHEDLINEQTY, %3, %5, "
                               "L.SYSUNIQUEID, %4 from PURCHASERECEIPTLINES L where L.RECEIPTNUMBER = %2")
                    .arg(Batch)
                    .arg(Receipt)
                    .arg(QLatin1String(Qty))
                    .arg(Close ? 1 : 0)
                    .arg(QLatin1String(Price)));
    }
    // Posting is this one status update; the matching, stamping and stock movements happen in the
    // database as part of it. When the database refuses, the statement is undone as a whole and
    // the transaction can go on.
    void post(int Batch, Workstation *on = nullptr)
    {
        (on ? on : d.get())
            ->exec(QStringLiteral("update PURCHASEINVOICES set PURCHASEINVSTATUS = 'Updated' where INVOICEBATCHNO = %1")
                       .arg(Batch));
    }
    QString totals(int Batch)
    {
        // The order is lines' nett, lines' tax, lines' total, charges' nett, then tax and total
        // with the charges counted in, and last the difference. With lines of 30.00 and freight of
        // 100.00 at 15 % that reads 30.00, 4.50, 34.50, 100.00, 19.50, 149.50.
        return row(QStringLiteral("BATCHNETT || '|' || BATCHTAXNOADDITIONAL || '|' || BATCHTOTALNOADDITIONAL || '|' "
                                  "|| BATCHADDITIONAL || '|' || BATCHTAX || '|' || BATCHTOTAL || '|' || "
                                  "BATCHDIFFERENCE from PURCHASEINVOICES where INVOICEBATCHNO = %1")
                       .arg(Batch));
    }
    QString matching(int Receipt)
    {
        // Shows the match at three levels: the receipt line's quantity and status, the receipt's
        // status, and the order line's running total. The coalesce covers an order line whose
        // total is still null, which would otherwise blank the whole text.
        return row(QStringLiteral("cast(L.MATCHEDLINEQTY as integer) || '|' || L.MATCHEDLINESTATUS || '|' || "
                                  "H.MATCHEDSTATUS || '|' || cast(coalesce(P.TOTALMATCHEDQTY, 0) as integer) from "
                                  "PURCHASERECEIPTLINES L join PURCHASERECEIPTS H on H.RECEIPTNUMBER = L.RECEIPTNUMBER "
                                  "join PURCHASELINES P on P.SYSUNIQUEID = L.PURCHASELINESYSUNIQUEID where "
                                  "L.RECEIPTNUMBER = %1")
                       .arg(Receipt));
    }

    QString path;
    // Held by pointer so that TearDown can end the attachment at a chosen moment.
    std::unique_ptr<Workstation> d;
};

// Numbers come from PURCHASEINVOICENO, skipping a number held; a new
// batch starts InProgress, waiting approval, freight 0, "Default".
TEST_F(SupplierInvoiceRecordsTest, ANewBatchIsNumberedAndStartsInProgress)
{
    // A step of 0 reads the generator without moving it. If it stands at 7, next is 8; the insert
    // below takes 8 by hand, so the batch numbered by the database has to come out as 9.
    const int next = d->value(QStringLiteral("select gen_id(PURCHASEINVOICENO, 0) + 1 from rdb$database")).toInt();
    d->exec(QStringLiteral("insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER) values (%1, 'Harbour Fasteners')")
                .arg(next));
    const int n = newBatch();
    EXPECT_EQ(n, next + 1);
    EXPECT_EQ(row(QStringLiteral("PURCHASEINVSTATUS || '|' || APPROVALSTATUS || '|' || ADDITIONALFREIGHTNETT || '|' "
                                 "|| DEFAULTALLOCATIONTYPE || '|' || PURCHASEINVDATE from PURCHASEINVOICES where "
                                 "INVOICEBATCHNO = %1")
                      .arg(n)),
              QStringLiteral("InProgress|Waiting Approval|0.00|Default|") + QDate::currentDate().toString(Qt::ISODate));
    // A line names its batch by number; it takes the batch's row.
    d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, LINECODE) values (%1, 10, 'X')")
                .arg(n));
    // The insert above sent no HEADERSYSUNIQUEID. The join goes through that column, so a count of
    // 1 shows that the database filled it from the batch number.
    EXPECT_EQ(row(QStringLiteral("count(*) from PURCHASEINVOICELINES L join PURCHASEINVOICES H on H.SYSUNIQUEID = "
                                 "L.HEADERSYSUNIQUEID where H.INVOICEBATCHNO = %1")
                      .arg(n)),
              QStringLiteral("1"));
}

// A line of 3 at 10.00 at 15 % and freight 100 at 15 %: the totals; the
// paper invoice 130 + 19.5 makes no difference, and a line of 1 at 5.00
// added afterwards shows as 5.75 on re-read. What a client sends for the
// totals is put back.
TEST_F(SupplierInvoiceRecordsTest, TotalsAndTheDifferenceAreTheDatabases)
{
    const int n = newBatch();
    d->exec(QStringLiteral("update PURCHASEINVOICES set ADDITIONALFREIGHTNETT = 100 where INVOICEBATCHNO = %1").arg(n));
    d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, LINECODE, TAXCODE, "
                           "INVOICEQTY, INVOICEUNITPRICE) values (%1, 10, 'X', 'GST', 3, 10)")
                .arg(n));
    EXPECT_EQ(row(QStringLiteral("EXTENDEDNETTLINEPRICE || '|' || EXTENDEDLINETAX || '|' || EXTENDEDLINEPRICE from "
                                 "PURCHASEINVOICELINES")),
              QStringLiteral("30.00|4.50|34.50"));
    // No supplier figures have been entered yet, so the difference is the whole batch total.
    EXPECT_EQ(totals(n), QStringLiteral("30.00|4.50|34.50|100.00|19.50|149.50|149.50"));
    // Two writes in one: the supplier's figures, which are kept, and false values for BATCHNETT
    // and BATCHTOTAL, which must not survive. The totals below still read 30.00 and 149.50, and
    // 149.50 less 130 + 19.5 leaves 0.00.
    d->exec(QStringLiteral("update PURCHASEINVOICES set SUPPLIERINVNETT = 130, SUPPLIERINVTAX = 19.5, BATCHNETT = 1, "
                           "BATCHTOTAL = 2 where INVOICEBATCHNO = %1")
                .arg(n));
    EXPECT_EQ(totals(n), QStringLiteral("30.00|4.50|34.50|100.00|19.50|149.50|0.00"));
    d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, LINECODE, TAXCODE, "
                           "INVOICEQTY, INVOICEUNITPRICE) values (%1, 20, 'Y', 'GST', 1, 5)")
                .arg(n));
    // The new line brings 5.00 nett and 0.75 tax. The batch becomes 155.25 against the supplier's
    // 149.50, hence 5.75, and the nett and tax differences split it the same way.
    EXPECT_EQ(row(QStringLiteral("BATCHDIFFERENCE || '|' || BATCHDIFFERENCENETT || '|' || BATCHDIFFERENCETAX || '|' "
                                 "|| SUPPLIERINVTOTAL from PURCHASEINVOICES")),
              QStringLiteral("5.75|5.00|0.75|149.50"));

    // An extended price typed alone stays and sets the unit price it makes
    // of the quantity (29.99 / 3 = 9.9967); a new quantity works the
    // extension out again from that price (4 x 9.9967 = 39.9868).
    d->exec(QStringLiteral("update PURCHASEINVOICELINES set EXTENDEDNETTLINEPRICE = 29.99 where LINENUMBER = 10"));
    // The tax follows the typed price: 29.99 at 15 % is 4.4985, kept as 4.50.
    EXPECT_EQ(row(QStringLiteral("EXTENDEDNETTLINEPRICE || '|' || EXTENDEDLINETAX from PURCHASEINVOICELINES where "
                                 "LINENUMBER = 10")),
              QStringLiteral("29.99|4.50"));
    d->exec(QStringLiteral("update PURCHASEINVOICELINES set INVOICEQTY = 4 where LINENUMBER = 10"));
    EXPECT_EQ(row(QStringLiteral("EXTENDEDNETTLINEPRICE || '|' || INVOICEUNITPRICE from PURCHASEINVOICELINES where "
                                 "LINENUMBER = 10")),
              QStringLiteral("39.99|9.9967"));
    d->exec(QStringLiteral("delete from PURCHASEINVOICELINES where LINENUMBER = 20"));
    EXPECT_EQ(totals(n), QStringLiteral("39.99|6.00|45.99|100.00|21.00|160.99|11.49"));
}

// The charges: tax from the code's rate unrounded, a typed tax kept; the
// batch counts them to the cent.
TEST_F(SupplierInvoiceRecordsTest, ChargesTakeTheirTaxAndCountToTheCent)
{
    const int n = newBatch();
    const QString charges = QStringLiteral(
        "ADDITIONALFREIGHTTAX || '|' || ADDITIONALFREIGHTTOTAL || '|' || ADDITIONALOTHERTAX || '|' || "
        "ADDITIONALOTHERTOTAL || '|' || BATCHADDITIONAL || '|' || BATCHTAX || '|' || BATCHTOTAL from PURCHASEINVOICES");
    // The steps run in order on one batch with no rollback between them, so each expected row
    // contains what the earlier steps left. The batch has no lines, so its tax and total come from
    // the charges alone. A typed tax of 14.50 stands until the nett changes: 200 at 15 % then
    // replaces it with 30. In the last step 33.33 at 12.5 % is 4.16625, held as 4.1663, and the
    // batch tax of 34.1663 counts as 34.17.
    const struct {
        const char *write;
        const char *expected;
    } steps[] = {
        {"ADDITIONALFREIGHTNETT = 100", "15.0000|115.0000|0.0000|0.0000|100.00|15.00|115.00"},
        {"ADDITIONALFREIGHTTAX = 14.50", "14.5000|114.5000|0.0000|0.0000|100.00|14.50|114.50"},
        {"ADDITIONALFREIGHTNETT = 200", "30.0000|230.0000|0.0000|0.0000|200.00|30.00|230.00"},
        {"ADDITIONALOTHERTAXCODE = 'LOW', ADDITIONALOTHERNETT = 33.33",
         "30.0000|230.0000|4.1663|37.4963|233.33|34.17|267.50"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.write);
        d->exec(QStringLiteral("update PURCHASEINVOICES set %1 where INVOICEBATCHNO = %2").arg(QLatin1String(s.write)).arg(n));
        EXPECT_EQ(row(charges), QLatin1String(s.expected));
    }
}

// A receipt line received 3 and invoiced 3 is matched whole; the receipt
// can no longer be taken back, and the posted batch stays as it is.
TEST_F(SupplierInvoiceRecordsTest, PostingMatchesTheReceiptAndThenStands)
{
    const int r = postedReceipt(3);
    const int n = newBatch();
    matchLine(n, r, "3");
    post(n);
    // Approvals are not switched on here, so posting marks the batch Approved itself, with today's
    // date and no user name; the '-' is the coalesce standing in for that null.
    EXPECT_EQ(row(QStringLiteral("PURCHASEINVSTATUS || '|' || APPROVALSTATUS || '|' || APPROVALDATE || '|' || "
                                 "coalesce(APPROVALUSERNAME, '-') from PURCHASEINVOICES")),
              QStringLiteral("Updated|Approved|%1|-").arg(QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(matching(r), QStringLiteral("3|Fully Matched|Fully Matched|3"));
    // Posting also writes the invoiced price back to the order line.
    EXPECT_EQ(row(QStringLiteral("cast(INVOICEUNITPRICE as numeric(18,2)) from PURCHASELINES")), QStringLiteral("10.00"));
    // A refused statement leaves the transaction usable, so this attempt and those below run one
    // after another against the same posted batch.
    EXPECT_EQ(refusal([&] {
                  d->exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'InProgress' where "
                                         "RECEIPTNUMBER = %1")
                              .arg(r));
              }),
              QStringLiteral("This receipt has been matched to a supplier invoice and cannot be un-posted"));
    const QString changed = QStringLiteral("An Updated Purchase Invoice cannot be changed");
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("update PURCHASEINVOICELINES set INVOICEQTY = 1")); }), changed);
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("delete from PURCHASEINVOICELINES")); }), changed);
    // The status itself is covered too, so a posted batch cannot be opened again by setting it
    // back to InProgress.
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("update PURCHASEINVOICES set PURCHASEINVSTATUS = 'InProgress'")); }),
              changed);
    // An allocation names a line and not the batch, so the database has to find the posted batch
    // through the line to refuse this insert.
    EXPECT_EQ(refusal([&] {
                  d->exec(QStringLiteral("insert into PURCHASEINVOICEALLOCATIONS (HEADERSYSUNIQUEID, ALLOCATIONQTY) "
                                         "select SYSUNIQUEID, 1 from PURCHASEINVOICELINES"));
              }),
              changed);
    // Without this commit the second attachment would see no batch at all: its delete would touch
    // no rows and raise nothing.
    d->commit();
    // A second workstation cannot delete it either.
    Workstation other(path);
    EXPECT_EQ(refusal([&] { other.exec(QStringLiteral("delete from PURCHASEINVOICES")); }),
              QStringLiteral("You cannot delete an Updated Purchase Invoice"));
    // Read through the second attachment after its refused delete, to show that the line did not
    // go before the header was refused.
    EXPECT_EQ(row(QStringLiteral("count(*) from PURCHASEINVOICELINES"), &other), QStringLiteral("1"));
}

// 4 of 10: "Some Matched" unless the line closes the receipt line.
TEST_F(SupplierInvoiceRecordsTest, APartMatchLeavesTheRestUnlessClosed)
{
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close);
        const int r = postedReceipt(10);
        const int n = newBatch();
        matchLine(n, r, "4", close);
        post(n);
        // Closing changes the statuses but not the quantities: 4 are matched in both rounds, on
        // the receipt line and on the order line.
        EXPECT_EQ(matching(r), close ? QStringLiteral("4|Fully Matched|Fully Matched|4")
                                     : QStringLiteral("4|Some Matched|Some Matched|4"));
        // Throws the round away, back to the rows SetUp committed. A rollback on the transaction
        // object needs an explicit start before the next statement, and the user is named again so
        // that the next round begins as BOSS.
        d->transaction.rollback();
        d->transaction.start();
        actAs(*d, QStringLiteral("BOSS"));
    }
}

// A receipt that brought none of a line: that line, ticked and closed for
// future matching on the posted batch, is closed with nothing matched (the
// receipt is offered no more); left open it stays "None Matched".
TEST_F(SupplierInvoiceRecordsTest, ALineReceivedNoneClosesWhenTickedAndClosed)
{
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close);
        d->exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                               "LINEUNIT, ORDERQTY, ORDERUNITPRICE, TAXCODE) values ('PO1002', 20, 'Open', "
                               "'Item Code', 'WIDGET', 'EA', 5, 10, 'GST')"));
        d->exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) "
                               "values ('PO1002', 'Receipts for Order', 'Harbour Fasteners')"));
        const int r = d->value(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
        d->exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = 3 where RECEIPTNUMBER = %1 and "
                               "LINENUMBER = 10").arg(r));
        d->exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = %1").arg(r));
        const int n = newBatch();
        matchLine(n, r, "3", true);
        d->exec(QStringLiteral("update PURCHASEINVOICELINES set INVOICEQTY = 0, CLOSERECEIPTLINEMATCHING = %1 "
                               "where INVOICEBATCHNO = %2 and LINENUMBER = 20").arg(close ? 1 : 0).arg(n));
        post(n);
        // list() folds both lines into one row of number, matched quantity and status. The receipt
        // itself is Fully Matched in both rounds, so a line with nothing received does not hold it
        // open even when that line stays None Matched. The max() is there because the query is an
        // aggregate; the header is the same for both lines.
        EXPECT_EQ(row(QStringLiteral("list(L.LINENUMBER || ':' || cast(L.MATCHEDLINEQTY as integer) || ':' || "
                                     "L.MATCHEDLINESTATUS, ',') || '|' || max(H.MATCHEDSTATUS) from PURCHASERECEIPTLINES L "
                                     "join PURCHASERECEIPTS H on H.RECEIPTNUMBER = L.RECEIPTNUMBER where "
                                     "L.RECEIPTNUMBER = %1").arg(r)),
                  close ? QStringLiteral("10:3:Fully Matched,20:0:Fully Matched|Fully Matched")
                        : QStringLiteral("10:3:Fully Matched,20:0:None Matched|Fully Matched"));
        d->transaction.rollback();
        d->transaction.start();
        actAs(*d, QStringLiteral("BOSS"));
    }
}

// What posting refuses, and that nothing moved when it did.
TEST_F(SupplierInvoiceRecordsTest, PostsThatAreRefused)
{
    // prepare() builds the situation in the current transaction and returns the batch to post. A
    // message may hold %1 for the receipt number, which is not known until prepare() has run.
    struct Case {
        const char *name;
        std::function<int()> prepare;
        QString message;
    };
    const Case cases[] = {
        {"no lines", [this] { return newBatch(); }, QStringLiteral("There are no lines to post")},
        {"no line ticked",
         [this] {
             const int r = postedReceipt(3);
             const int n = newBatch();
             matchLine(n, r, "3");
             // matchLine() inserts its lines ticked, so the batch has a line here but none
             // selected, and gets the same answer as an empty one.
             d->exec(QStringLiteral("update PURCHASEINVOICELINES set LINESELECTED = 0"));
             return n;
         },
         QStringLiteral("There are no lines to post")},
        {"matched already",
         [this] {
             const int r = postedReceipt(3);
             const int first = newBatch();
             matchLine(first, r, "3");
             post(first);
             const int n = newBatch();
             // The first batch took all 3, so this line asks for 3 where 0 are left.
             matchLine(n, r, "3");
             return n;
         },
         QStringLiteral("Receipt line 10 of receipt %1 has only 0 left to match")},
        {"more than received",
         [this] {
             const int r = postedReceipt(2);
             const int n = newBatch();
             // The quantity is negative: -3 against 2 received must be refused as well, which a
             // plain test for more than 2 would let through.
             matchLine(n, r, "-3");
             return n;
         },
         QStringLiteral("Receipt line 10 of receipt %1 has only 2 left to match")},
        {"not approved",
         [this] {
             // Switched on before the batch is made, which then stays unapproved. The rollback at
             // the end of the case switches it off again.
             d->exec(QStringLiteral("update PURCHASERULES set PURCHASEINVOICEAPPROVALS = 1"));
             const int r = postedReceipt(3);
             const int n = newBatch();
             matchLine(n, r, "3");
             return n;
         },
         QStringLiteral("This supplier invoice must be Approved before it can be posted")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.prepare();
        // Has to come after prepare(), which creates the receipt. The batch without lines has no
        // receipt, and the 0 then skips the matching checks.
        const int receipt = d->value(QStringLiteral("select coalesce(max(RECEIPTNUMBER), 0) from PURCHASERECEIPTS")).toInt();
        // Taken before the attempt, since the untouched state is not the same in all cases: for
        // the receipt matched already it is 3 and Fully Matched, and it must still be so
        // afterwards.
        const QString before = receipt ? matching(receipt) : QString();
        QString expected = c.message;
        // QString::arg() warns when there is no marker to fill, so the messages without one are
        // left alone.
        if (expected.contains(QLatin1String("%1")))
            expected = expected.arg(receipt);
        EXPECT_EQ(refusal([&] { post(n); }), expected);
        // The status was part of the refused update, so it must read InProgress again.
        EXPECT_EQ(row(QStringLiteral("PURCHASEINVSTATUS from PURCHASEINVOICES where INVOICEBATCHNO = %1").arg(n)),
                  QStringLiteral("InProgress"));
        if (receipt) {
            EXPECT_EQ(matching(receipt), before);
        }
        d->transaction.rollback();
        d->transaction.start();
        actAs(*d, QStringLiteral("BOSS"));
    }
}

// With approvals on only an approver changes the approval; the database
// stamps the date and the name, and the approved batch posts.
TEST_F(SupplierInvoiceRecordsTest, ApprovalIsTheApproversAndComesBeforePosting)
{
    d->exec(QStringLiteral("update PURCHASERULES set PURCHASEINVOICEAPPROVALS = 1"));
    // The approval rule for invoices does not stop the receipt from posting.
    const int r = postedReceipt(3);
    const int n = newBatch();
    matchLine(n, r, "3");
    actAs(*d, QStringLiteral("CLERK"));
    EXPECT_EQ(refusal([&] { d->exec(QStringLiteral("update PURCHASEINVOICES set APPROVALSTATUS = 'Approved'")); }),
              QStringLiteral("You are not allowed to approve supplier invoices"));
    actAs(*d, QStringLiteral("BOSS"));
    // BOSS may approve, but the name and date sent along are false on purpose: the row must show
    // the session's user and today.
    d->exec(QStringLiteral("update PURCHASEINVOICES set APPROVALSTATUS = 'Approved', APPROVALUSERNAME = 'SOMEONE', "
                           "APPROVALDATE = '2020-01-01'"));
    EXPECT_EQ(row(QStringLiteral("APPROVALDATE || '|' || APPROVALUSERNAME from PURCHASEINVOICES")),
              QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("|BOSS"));
    post(n);
    // Posting keeps the approver's name, unlike a batch posted with approvals off, which has none.
    EXPECT_EQ(row(QStringLiteral("PURCHASEINVSTATUS || '|' || APPROVALUSERNAME from PURCHASEINVOICES")),
              QStringLiteral("Updated|BOSS"));
    EXPECT_EQ(matching(r), QStringLiteral("3|Fully Matched|Fully Matched|3"));
}

// A receipt posted with its invoice to be made and posted: one Updated
// batch of its lines under the supplier's number; with approvals on it
// waits InProgress.
TEST_F(SupplierInvoiceRecordsTest, AReceiptsPostingMakesItsSupplierInvoice)
{
    for (const bool approvals : {false, true}) {
        SCOPED_TRACE(approvals);
        d->exec(QStringLiteral("update PURCHASERULES set PURCHASEINVOICEAPPROVALS = %1").arg(approvals ? 1 : 0));
        // The two flags ask for the invoice to be made and to be posted. Nothing happens until the
        // receipt's own status changes, so the quantities can still be entered first.
        d->exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER, "
                               "CREATEPURCHASEINVOICE, POSTPURCHASEINVOICE, PURCHASEINVOICESUPPLIERINVNO) values "
                               "('PO1002', 'Receipts for Order', 'Harbour Fasteners', 1, 1, 'HF-7731')"));
        const int r = d->value(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
        d->exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = 3"));
        // The receipt's approval does not pass to the invoice: the batch made from an Approved
        // receipt still waits InProgress.
        if (approvals)
            d->exec(QStringLiteral("update PURCHASERECEIPTS set APPROVALSTATUS = 'Approved'"));
        d->exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated'"));
        // The credit term comes from the supplier's row and the freight tax code from the purchase
        // rules; 3 at the order price of 10 gives 30.00. The two rounds differ in the status
        // alone.
        EXPECT_EQ(row(QStringLiteral("PURCHASEINVSTATUS || '|' || PURCHASEINVSTYLE || '|' || CREATEDFROM || '|' || "
                                     "SUPPLIER || '|' || SUPPLIERINVOICENO || '|' || CREDITTERM || '|' || "
                                     "ADDITIONALFREIGHTTAXCODE || '|' || BATCHNETT from PURCHASEINVOICES")),
                  QStringLiteral("%1|Invoice Matched to Receipts|Receipt|Harbour Fasteners|HF-7731|30 Days|GST|30.00")
                      .arg(approvals ? QStringLiteral("InProgress") : QStringLiteral("Updated")));
        // The line arrives ticked and set to close its receipt line, ready to be posted without
        // further entry.
        EXPECT_EQ(row(QStringLiteral("LINESELECTED || '|' || cast(INVOICEQTY as integer) || '|' || "
                                     "CLOSERECEIPTLINEMATCHING || '|' || RECEIPTNUMBER from PURCHASEINVOICELINES")),
                  QStringLiteral("1|3|1|%1").arg(r));
        // Making the batch matches nothing; the receipt's quantities move when the batch is
        // posted, so the waiting one leaves 0.
        EXPECT_EQ(matching(r), approvals ? QStringLiteral("0|None Matched|None Matched|0")
                                         : QStringLiteral("3|Fully Matched|Fully Matched|3"));
        d->transaction.rollback();
        d->transaction.start();
        actAs(*d, QStringLiteral("BOSS"));
    }
}

// An InProgress batch goes with its lines and their allocations.
TEST_F(SupplierInvoiceRecordsTest, ABatchInProgressIsDeletedWhole)
{
    const int n = newBatch(QStringLiteral("Direct Invoice Entry"));
    d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, LINECODE, INVOICEQTY, "
                           "INVOICEUNITPRICE) values (%1, 10, 'WIDGET', 2, 4)")
                .arg(n));
    // In this table HEADERSYSUNIQUEID holds the line's id, while in the lines table it holds the
    // batch's. The batch number and item code are not sent; the query below finds them filled in,
    // along with the line's summary text.
    d->exec(QStringLiteral("insert into PURCHASEINVOICEALLOCATIONS (HEADERSYSUNIQUEID, ALLOCATIONTYPE, ALLOCATIONQTY) "
                           "select SYSUNIQUEID, 'Inventory', 2 from PURCHASEINVOICELINES"));
    EXPECT_EQ(row(QStringLiteral("ALLOCATIONSUMMARY || '|' || A.INVOICEBATCHNO || '|' || A.LINECODE from "
                                 "PURCHASEINVOICELINES L join PURCHASEINVOICEALLOCATIONS A on A.HEADERSYSUNIQUEID = "
                                 "L.SYSUNIQUEID")),
              QStringLiteral("Inventory: 2|%1|WIDGET").arg(n));
    // Only the header is deleted here, so the two zero counts show the database clearing both
    // levels beneath it.
    d->exec(QStringLiteral("delete from PURCHASEINVOICES"));
    EXPECT_EQ(row(QStringLiteral("(select count(*) from PURCHASEINVOICELINES) || '|' || (select count(*) from "
                                 "PURCHASEINVOICEALLOCATIONS) from rdb$database")),
              QStringLiteral("0|0"));
}

// A direct batch's item line comes into stock as a receipt would, the
// movement naming the batch.
TEST_F(SupplierInvoiceRecordsTest, ADirectLineComesIntoStock)
{
    const int n = newBatch(QStringLiteral("Direct Invoice Entry"));
    d->exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, CODETYPE, LINECODE, "
                           "LINEUNIT, INVOICEQTY, INVOICEUNITPRICE) values (%1, 10, 'Item Code', 'WIDGET', 'EA', 2, 4)")
                .arg(n));
    // The allocation says where the goods go: 2 of the line's 2 to the seeded warehouse and
    // location.
    d->exec(QStringLiteral("insert into PURCHASEINVOICEALLOCATIONS (HEADERSYSUNIQUEID, ALLOCATIONTYPE, ALLOCATIONQTY, "
                           "INVOICEWAREHOUSE, INVOICELOCATION) select SYSUNIQUEID, 'Inventory', 2, 'MAIN', 'A1' from "
                           "PURCHASEINVOICELINES"));
    post(n);
    // The batch number stands both in the reference text and in ORDERNUMBER; one arg() fills both
    // markers. A second movement would add a ';' and another row, so this also shows that exactly
    // one was written.
    EXPECT_EQ(row(QStringLiteral("ADJUSTREFERENCE || '|' || ORDERNUMBER || '|' || cast(INVENTORYQTY as integer) from "
                                 "INVENTORYTRANSACTIONS")),
              QStringLiteral("Purchase Invoice %1|%1|2").arg(n));
    // The movement is a record and INVENTORY the stock itself; both must show 2.
    EXPECT_EQ(row(QStringLiteral("cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE = 'WIDGET'")),
              QStringLiteral("2"));
}

} // namespace
