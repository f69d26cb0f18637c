// The posting of a finished point-of-sale sale, on a company copy: the
// payment lines are stored as the payment screen stores them, the sale is
// posted, and the invoice, payments, deposits, stock and applications are
// read back as committed.
#include "../documents/documentstest.h"

#include "common/frmqrylookup.h"
#include "core/coresettings.h"
#include "core/maindm.h"
#include "documents/possessions.h"
#include "platform/db/query.h"
#include "pos/pospostpaidsale.h"

#include <QPushButton>

namespace {

// Tests build a sale in steps: sale95 writes header and lines, figures the amounts on the header,
// tender the payment lines, and post refreshes the reads and posts. Since figures updates a
// header, it has to follow sale95; tender inserts a row of its own and may come before or after.
// The amounts are passed in by each test and not worked out from the lines.
class PostPaidSaleTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The differences between the rows carry the tests. Harbour Marine has credit terms and
        // CASH has none; the method CASH is rounded, to 0.10, while CARD2 is not and charges 2
        // percent. The site's address row is written with "update or insert" matched on SITENAME,
        // so it works whether or not the row is already there. The opening stock is 100 bolts in
        // MAIN/A1, which is also the site's POS place.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('30 Days', 30, "
                             "'Invoice Date')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('CASH', 'CASH')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CREDITTERM) values "
                             "('Harbour Marine', 'Harbour Marine', '30 Days')"),
              QStringLiteral("update POSRULES set DEFAULTCUSTOMERNAME = 'CASH', CASHPAYMENTMETHOD = 'CASH', "
                             "ROUNDTONEAREST = 0.10"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, ROUNDEDINPOS, ACCOUNTCODE, "
                             "FINANCECHARGESTYLE, POSBANKINGMETHOD) values ('CASH', 1, 1, 'TILL', 'None', 'Cash')"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, ROUNDEDINPOS, ACCOUNTCODE, "
                             "FINANCECHARGESTYLE, FINANCECHARGEPERCENT, POSBANKINGMETHOD) values "
                             "('CARD2', 1, 0, 'BANK', 'Fixed Percentage', '2', 'Credit Card')"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("update or insert into COMPANYADDRESSES (SITENAME, DEFAULTPOSWAREHOUSE, "
                             "DEFAULTPOSLOCATION) values ('Head Office', 'MAIN', 'A1') matching (SITENAME)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', "
                             "'Steel bolt M8', 'EA')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'EA', 1)"),
              QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ITEMCODE, "
                             "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) values ('ADJUSTMENT', "
                             "'Opening', 'Opening', 'BOLT-M8', 'MAIN', 'A1', 'EA', 100)")});
        // The same code as on the lines of sale95; the deposit test reads it back as the tax code
        // of the deposit.
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("GST"));
        // Kept for TearDown, because a test below switches this shared setting to the online
        // ledger.
        m_accLink = core::coreSettings().AccLinkOutputStyle;
        testsupport::setUpDone("PostPaidSaleTest");
    }
    void TearDown() override
    {
        // Restored before the base tear-down, so the next test starts with the setting it expects.
        core::coreSettings().AccLinkOutputStyle = m_accLink;
        DocumentsTest::TearDown();
    }

    // A sale of 95.00: ten bolts at 5.00 (57.50 with tax), an hour's fitting
    // (37.50) and a line with nothing supplied now.
    void sale95(const char *Number, const char *Customer, const char *Mode = "Retail",
                const char *Style = "Invoice")
    {
        // The billing address and both references are filled in because the first test follows
        // them onto the invoice and its grouping row. The sale is dated saleDate, not today.
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, SALESMODE, ORDERSTYLE, SALEDATE, "
                            "COMPANYSITE, STATIONID, BILLINGCUSTOMER, DELIVERYCUSTOMER, BILLINGADDRESS1, "
                            "PURCHASEREFERENCE, POSREFERENCE) values (:N, 'Planned', :M, :S, :D, 'Head Office', "
                            "'01', :C, :C, '1 Quay Street', 'PO-7', 'Counter')"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("M"), QLatin1String(Mode)},
              {QStringLiteral("S"), QLatin1String(Style)},
              {QStringLiteral("C"), QLatin1String(Customer)},
              {QStringLiteral("D"), saleDate}});
        // Tax is 15 percent of the nett price: 50.00 gives 7.50, and 32.61 gives 4.8915, stored as
        // 4.89. So the lines come to 57.50 + 37.50 + 0.00 = 95.00.
        line(Number, 10, "Item Code", "BOLT-M8", 10, "5.00", "0.75", "50.00", "7.50");
        line(Number, 20, "Descriptor Code", "FIT", 1, "32.61", "4.89", "32.61", "4.89");
        line(Number, 30, "Item Code", "BOLT-M8", 0, "5.00", "0.75", "0.00", "0.00");
    }
    void line(const char *Sale, int No, const char *Type, const char *Code, int Qty, const char *Unit,
              const char *UnitTax, const char *Nett, const char *Tax)
    {
        // The database adds nett and tax into the line total, so those two cannot disagree with
        // it. The unit cost is 2 on every line, which the invoice lines show as 2.0000, and the
        // code doubles as the description.
        exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, ORDERQTY, REMAININGQTY, ORDERUNITPRICE, CUSTOMERUNITPRICE, ORDERUNITTAX, "
                            "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, TAXCODE, ACTUALUNITCOST) values "
                            "(:S, :L, :T, :C, :C, 'EA', :Q, 0, :U, :U, :X, :NETT, :TAX, :NETT + :TAX, 'GST', 2)"),
             {{QStringLiteral("S"), QLatin1String(Sale)},
              {QStringLiteral("L"), No},
              {QStringLiteral("T"), QLatin1String(Type)},
              {QStringLiteral("C"), QLatin1String(Code)},
              {QStringLiteral("Q"), Qty},
              {QStringLiteral("U"), dec(Unit)},
              {QStringLiteral("X"), dec(UnitTax)},
              {QStringLiteral("NETT"), dec(Nett)},
              {QStringLiteral("TAX"), dec(Tax)}});
    }
    // The figures the payment screen leaves on the header.
    void figures(const char *Sale, const char *Due, const char *Received, const char *Change,
                 const char *Rounding = "0", int ApplyChange = 0)
    {
        // The remaining amount is due less received: 95.00 less 100.00 leaves -5.00, and 95.00
        // less 94.99 leaves 0.01. The update changes nothing when the sale does not exist yet.
        exec(QStringLiteral("update POSHEADER set SALEDUEAMOUNT = :D, SALERECEIVEDAMOUNT = :R, SALECHANGEAMOUNT = :C, "
                            "SALEROUNDINGAMOUNT = :RO, SALEREMAININGAMOUNT = :D - :R, APPLYCHANGETOACCOUNT = :A "
                            "where SALENUMBER = :S"),
             {{QStringLiteral("S"), QLatin1String(Sale)},
              {QStringLiteral("D"), dec(Due)},
              {QStringLiteral("R"), dec(Received)},
              {QStringLiteral("C"), dec(Change)},
              {QStringLiteral("RO"), dec(Rounding)},
              {QStringLiteral("A"), ApplyChange}});
    }
    // A payment line as the payment screen posts it.
    void tender(const char *Sale, const char *Method, const char *Amount, const char *Percent = "0",
                QDate Date = QDate::currentDate(), int Posted = 0)
    {
        // RECEIPTPRINTED marks a line as posted, so a new tender goes in with 0 and is still to be
        // posted. The amount of the surcharge is not given: the database works CHARGEAMOUNT out
        // from the percentage.
        exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, "
                            "PAYMENTAMOUNT, CHARGEPERCENT, RECEIPTPRINTED, STATIONID) values (:S, :D, :M, 'Till', :A, "
                            ":P, :R, '01')"),
             {{QStringLiteral("S"), QLatin1String(Sale)},
              {QStringLiteral("D"), Date},
              {QStringLiteral("M"), QLatin1String(Method)},
              {QStringLiteral("A"), dec(Amount)},
              {QStringLiteral("P"), dec(Percent)},
              {QStringLiteral("R"), Posted}});
    }
    // Parsed from text so that amounts such as 0.10 reach the database as exact decimals and not
    // as binary fractions.
    static QVariant dec(const char *text) { return QVariant::fromValue(db::Decimal::parse(QLatin1String(text))); }

    pos::PaidSaleResult post(const char *Sale, bool PayOnly = false, bool IsLayby = false)
    {
        // The helpers have just written the sale, so the reads are refreshed before the posting
        // code looks at it.
        refreshReads();
        return pos::PostPaidSale(QLatin1String(Sale), PayOnly, IsLayby);
    }

    // Rows as "a|b|c" joined by ", ", read as committed.
    QString listOf(const QString &Columns, const QString &From)
    {
        // The inner select carries the "where" and "order by" given in From, so rows are sorted
        // before they are joined. In SQL a null in a concatenation makes the whole text null, and
        // such a row drops out of the list; columns that may be null need coalesce or iif, as in
        // payments. Both texts go in with one arg call, so a percent sign inside them is not taken
        // for a place-holder.
        return committed(QStringLiteral("select list(R, ', ') from (select %1 as R from %2)").arg(Columns, From))
            .toString();
    }
    QString payments(const char *Sale)
    {
        // Finds the payments of a sale by the reference that posting writes, in the order they
        // were numbered. The second value tells their purpose: 0 is a tender, 2 is change paid
        // out, 1 is change kept on account. The last one says whether the payment is tied to a
        // payment line of the till.
        return listOf(QStringLiteral("PAYMENTAMOUNT || '|' || APPLYTOACCOUNT || '|' || coalesce(PAYMENTMETHOD, '-') || "
                                     "'|' || PAYMENTROUNDING || '|' || UNAPPLIEDAMOUNT || '|' || "
                                     "iif(POSPAYMENTID is null, 'none', 'line')"),
                      QStringLiteral("CUSTOMERPAYMENTS where REFERENCE = 'POS Sale No: %1' order by PAYMENTNUMBER")
                          .arg(QLatin1String(Sale)));
    }
    // From may carry a "where" clause after the table name.
    int count(const QString &From) { return committed(QStringLiteral("select count(*) from ") + From).toInt(); }
    QString bolts()
    {
        // The total for the site's POS place, 100 at the start. Bolts issued from another place do
        // not show here.
        return committed(QStringLiteral("select sum(INVENTORYQTY) from INVENTORY where ITEMCODE = 'BOLT-M8' "
                                        "and WAREHOUSECODE = 'MAIN' and LOCATIONCODE = 'A1'"))
            .toString();
    }

    // The day before the run, so that a date taken from the sale can be told from one taken from
    // the clock.
    QDate saleDate = QDate::currentDate().addDays(-1);
    QString m_accLink;
};

// Due 95.00 in cash, 100 tendered: the invoice of the two supplied lines,
// the tender and the change paid out as customer payments, the invoice paid
// in full by the tender, the line posted, the bolts gone from stock.
TEST_F(PostPaidSaleTest, AnInvoicedCashSaleWithChangePaidOut)
{
    sale95("S1", "CASH");
    // sale95 leaves the notes empty, so they are set here to be followed onto the invoice and its
    // line.
    exec(QStringLiteral("update POSHEADER set INVOICENOTES = 'Thank you' where SALENUMBER = 'S1'"));
    exec(QStringLiteral("update POSLINES set LINENOTES = 'With washers' where SALENUMBER = 'S1' and LINENUMBER = 10"));
    // 95.00 due and 100.00 received leave 5.00 of change; ApplyChange stays 0, so it is handed
    // back.
    figures("S1", "95.00", "100.00", "5.00");
    tender("S1", "CASH", "100.00");
    // The key of the till's payment line, used below to show that both the tender and the change
    // point to it.
    const qint64 tenderId = committed(QStringLiteral("select SYSUNIQUEID from POSPAYMENTS where SALENUMBER = 'S1'"))
                                .toLongLong();

    const pos::PaidSaleResult r = post("S1");
    // Everything below reads the invoice by its number, so the test stops here when nothing was
    // posted.
    ASSERT_TRUE(r.Posted);
    EXPECT_TRUE(r.InvoiceMade);
    // Kind is -1 when an invoice was made. The tests further down show 1 for an account payment
    // and 2 for a deposit.
    EXPECT_EQ(r.Kind, -1);
    // Zero, because the change was paid out and no payment was put on the customer's account.
    EXPECT_EQ(r.ChangePaymentNumber, 0);
    const QString inv = r.InvoiceNumber;
    ASSERT_FALSE(inv.isEmpty());
    const QString invoiceWhere = QStringLiteral("SALESINVOICEHEADER where INVOICENUMBER = '%1'").arg(inv);

    // The balance is 0.00 because 95.00 of the tender was applied. CASH has no credit terms, so
    // the invoice falls due on its own date.
    EXPECT_EQ(listOf(QStringLiteral("INVOICETYPE || '|' || INVOICEORCREDIT || '|' || PRINTSTATUS || '|' || CUSTOMER "
                                    "|| '|' || BILLINGADDRESS1 || '|' || INVOICETOTALAMOUNT || '|' || BALANCEDUE || "
                                    "'|' || INVOICESTATUS || '|' || iif(INVOICEDATE = INVOICEDUEDATE, 'same', 'not')"),
                     invoiceWhere),
              QStringLiteral("Generated Invoice|Invoice|Not Printed|CASH|1 Quay Street|95.00|0.00|Fully Paid|same"));
    // The invoice takes the date of the sale, which is yesterday, not the day it is posted.
    EXPECT_EQ(committed(QStringLiteral("select INVOICEDATE from ") + invoiceWhere).toDate(), saleDate);
    EXPECT_EQ(committed(QStringLiteral("select INVOICENOTES from ") + invoiceWhere).toString(), QStringLiteral("Thank you"));
    // Lines without notes are null and drop out of the list, so the one text shows that the note
    // was copied to a single line.
    EXPECT_EQ(committed(QStringLiteral("select list(LINENOTES) from SALESINVOICELINES where INVOICENUMBER = '%1'")
                            .arg(inv))
                  .toString(),
              QStringLiteral("With washers"));
    // One grouping row ties the invoice back to the sale and carries the header's references and
    // address.
    EXPECT_EQ(listOf(QStringLiteral("GROUPNO || '|' || GROUPORDERTYPE || '|' || ORDERNUMBER || '|' || GROUPREFERENCE "
                                    "|| '|' || GROUPINVOICEORIGIN || '|' || GROUPPURCHASEREF || '|' || GROUPADDRESS1"),
                     QStringLiteral("SALESINVOICEGROUPING where INVOICENUMBER = '%1'").arg(inv)),
              QStringLiteral("1|POS|S1|Counter|Standard|PO-7|1 Quay Street"));
    // The zero-quantity line gets no invoice line.
    EXPECT_EQ(listOf(QStringLiteral("LINENUMBER || '|' || LINECODE || '|' || INVOICEQTY || '|' || INVOICEUNITPRICE || "
                                    "'|' || EXTENDEDTOTALPRICE || '|' || INVOICEUNITCOST || '|' || WRITEOFFSTATUS"),
                     QStringLiteral("SALESINVOICELINES where INVOICENUMBER = '%1' order by LINENUMBER").arg(inv)),
              QStringLiteral("10|BOLT-M8|10.0000|5.0000|57.50|2.0000|All ReStocked, "
                             "20|FIT|1.0000|32.6100|37.50|2.0000|All ReStocked"));

    // Of the tender 100.00 less 95.00 applied leaves 5.00. The change is a payment of -5.00 with
    // -5.00 unapplied, so the two cancel out.
    EXPECT_EQ(payments("S1"), QStringLiteral("100.00|0|CASH|0.00|5.00|line, -5.00|2|CASH|0.00|-5.00|line"));
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTS where POSPAYMENTID = %1").arg(tenderId)), 2);
    // The last payment number is that of the tender, although the change was written as a payment
    // too.
    EXPECT_EQ(committed(QStringLiteral("select PAYMENTNUMBER from CUSTOMERPAYMENTS where APPLYTOACCOUNT = 0 and "
                                       "REFERENCE = 'POS Sale No: S1'"))
                  .toInt(),
              r.LastPaymentNumber);
    // The tender counts as partially applied, since its 5.00 is offset by the change payment and
    // not by an invoice. CASH carries no surcharge, so the charge style reads "No Charge".
    EXPECT_EQ(listOf(QStringLiteral("PAYMENTSTYLE || '|' || PAYMENTSTATUS || '|' || BANKINGMETHOD || '|' || "
                                    "PAYMENTACCOUNT || '|' || FINANCECHARGESTYLE"),
                     QStringLiteral("CUSTOMERPAYMENTS where APPLYTOACCOUNT = 0 and REFERENCE = 'POS Sale No: S1'")),
              QStringLiteral("Received Payment|Partially Applied|Cash|TILL|No Charge"));
    // The customer owes nothing and has nothing to spend.
    EXPECT_EQ(committed(QStringLiteral("select sum(UNAPPLIEDAMOUNT) from CUSTOMERPAYMENTS where CUSTOMER = 'CASH'"))
                  .toString(),
              QStringLiteral("0.00"));
    // The payment line is now marked posted, which keeps a later finish from posting it again.
    EXPECT_EQ(committed(QStringLiteral("select RECEIPTPRINTED from POSPAYMENTS where SALENUMBER = 'S1'")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select INVOICENUMBER from POSHEADER where SALENUMBER = 'S1'")).toString(), inv);

    EXPECT_EQ(bolts(), QStringLiteral("90"));
    // The list has one entry, so the stock was issued once, in the unit of the line and with a
    // negative quantity.
    EXPECT_EQ(listOf(QStringLiteral("ADJUSTSOURCE || '|' || ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || "
                                    "cast(INVENTORYQTY as integer) || '|' || INVENTORYUNIT"),
                     QStringLiteral("INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'POS'")),
              QStringLiteral("POS|SALE|POS Sale S1|-10|EA"));
}

// The change kept on a 30-day customer's account: paid out and taken back
// on account, so that the customer has the 5.00 to spend; with the online
// ledger the tender itself is cut to what was due and no change is written.
TEST_F(PostPaidSaleTest, ChangeKeptOnAccountAndTheOnlineLedger)
{
    // The credit terms decide: 30 days make Harbour Marine an account customer, and CASH without
    // terms pays cash.
    EXPECT_TRUE(documents::CustomerHasAccountTerms(QStringLiteral("Harbour Marine")));
    EXPECT_FALSE(documents::CustomerHasAccountTerms(QStringLiteral("CASH")));
    EXPECT_EQ(documents::GetCustomerPaymentOption(QStringLiteral("Harbour Marine")), QStringLiteral("Account"));
    EXPECT_EQ(documents::GetCustomerPaymentOption(QStringLiteral("CASH")), QStringLiteral("Cash"));

    sale95("S1", "Harbour Marine");
    // The same amounts as in the cash sale above, but the last argument asks to keep the change on
    // account.
    figures("S1", "95.00", "100.00", "5.00", "0", 1);
    tender("S1", "CASH", "100.00");
    const pos::PaidSaleResult kept = post("S1");
    ASSERT_TRUE(kept.Posted);
    // Three payments: the tender with 5.00 left, the change of -5.00, and 5.00 taken back on
    // account. The third one is tied to no payment line of the till, hence "none".
    EXPECT_EQ(payments("S1"), QStringLiteral("100.00|0|CASH|0.00|5.00|line, -5.00|2|CASH|0.00|-5.00|line, "
                                             "5.00|1|CASH|0.00|5.00|none"));
    // ChangePaymentNumber names the payment taken on account, not the one that paid the change
    // out.
    EXPECT_EQ(committed(QStringLiteral("select PAYMENTNUMBER from CUSTOMERPAYMENTS where APPLYTOACCOUNT = 1")).toInt(),
              kept.ChangePaymentNumber);
    // 5.00 - 5.00 + 5.00 leaves the customer 5.00. This sum covers the whole customer, so it is
    // read before the second sale adds payments.
    EXPECT_EQ(committed(QStringLiteral("select sum(UNAPPLIEDAMOUNT) from CUSTOMERPAYMENTS where CUSTOMER = "
                                       "'Harbour Marine'"))
                  .toString(),
              QStringLiteral("5.00"));

    // Switched in the shared settings, so it holds for the rest of this test until TearDown.
    core::coreSettings().AccLinkOutputStyle = QStringLiteral("Quickbooks Online");
    // The same customer and figures under a new number, so the ledger setting is what makes the
    // outcome differ.
    sale95("S2", "Harbour Marine");
    figures("S2", "95.00", "100.00", "5.00", "0", 1);
    tender("S2", "CASH", "100.00");
    const pos::PaidSaleResult online = post("S2");
    ASSERT_TRUE(online.Posted);
    EXPECT_EQ(online.ChangePaymentNumber, 0);
    // One payment of 95.00 with nothing left over, although 100.00 was tendered: 5.00 is neither
    // paid out nor kept.
    EXPECT_EQ(payments("S2"), QStringLiteral("95.00|0|CASH|0.00|0.00|line"));
}

// What a tender leaves to apply: the sale's cash rounding goes on the
// first payment and the method's surcharge is the firm's, so the customer
// is left with nothing either way and the invoice is paid.
TEST_F(PostPaidSaleTest, RoundingAndSurchargeLeaveTheCustomerNothing)
{
    // Each case gives the till's figures and the one line expected back. In R1 the amount due is
    // the rounded one, in R2 it includes the surcharge, so in both it is higher than the invoice
    // total.
    struct Case {
        const char *sale, *method, *amount, *percent, *due, *rounding, *fitNett;
        const char *expected; // amount|rounding|charge style|charge|unapplied, invoice balance
    } cases[] = {
        // 99.98 due, rounded to 100.00 in cash: the payment's rounding -0.02.
        {"R1", "CASH", "100.00", "0", "100.00", "0.02", "37.59", "100.00|-0.02|No Charge|0.00|0.00 0.00"},
        // 95.00 paid by card at 2 %: 96.90 of which 1.90 is the surcharge.
        {"R2", "CARD2", "96.90", "2", "96.90", "0", "32.61", "96.90|0.00|Fixed Percentage|1.90|0.00 0.00"},
    };
    for (const Case &c : cases) {
        // Names the sale in any failure message of this pass.
        SCOPED_TRACE(c.sale);
        sale95(c.sale, "CASH");
        // The fitting's nett price sets the sale total: 57.50 for the bolts,
        // the fitting's nett and its 4.89 tax (37.59: 99.98; 32.61: 95.00).
        exec(QStringLiteral("update POSLINES set EXTENDEDNETTPRICE = :N, EXTENDEDTOTALPRICE = :N + EXTENDEDTAX "
                            "where SALENUMBER = :S and LINENUMBER = 20"),
             {{QStringLiteral("N"), dec(c.fitNett)}, {QStringLiteral("S"), QLatin1String(c.sale)}});
        // The amount received equals the amount due in both cases, so there is no change and the
        // figure passed for it is 0.
        figures(c.sale, c.due, c.amount, "0", c.rounding);
        tender(c.sale, c.method, c.amount, c.percent);
        const pos::PaidSaleResult r = post(c.sale);
        // Without a posted sale there is no invoice number for the balance query below.
        ASSERT_TRUE(r.Posted);
        const QString payment =
            listOf(QStringLiteral("PAYMENTAMOUNT || '|' || PAYMENTROUNDING || '|' || FINANCECHARGESTYLE || '|' || "
                                  "FINANCECHARGEAMOUNT || '|' || UNAPPLIEDAMOUNT"),
                   QStringLiteral("CUSTOMERPAYMENTS where REFERENCE = 'POS Sale No: %1'").arg(QLatin1String(c.sale)));
        const QString balance =
            committed(QStringLiteral("select BALANCEDUE from SALESINVOICEHEADER where INVOICENUMBER = :I"),
                      {{QStringLiteral("I"), r.InvoiceNumber}})
                .toString();
        // Payment and balance are compared as one text. R1: 100.00 - 0.02 rounding - 99.98
        // invoiced = 0.00. R2: the 2 percent is contained in the amount, 96.90 * 2 / 102 = 1.90,
        // and 96.90 - 1.90 - 95.00 = 0.00. Rounding that stayed off the payment, or a surcharge
        // credited to the customer, would show in the unapplied amount.
        EXPECT_EQ(payment + QLatin1Char(' ') + balance, QLatin1String(c.expected));
    }
}

// A lay-by: owing a cent or more it is paid only (no invoice, one payment
// per new line); owing nothing the operator chooses; a lay-by quote is
// never invoiced.
TEST_F(PostPaidSaleTest, LaybysArePaidOnlyUntilPaidAndAskedThen)
{
    // L1 is one cent short and is not asked about. L2 and L3 are the same paid lay-by and differ
    // in the operator's answer alone. L4 is fully paid too, but being a quote it is not asked
    // about either.
    struct Case {
        const char *sale, *style, *due, *received;
        int answer;          // to the invoice question, 0 when it must not be asked
        bool invoiced;
    } cases[] = {
        {"L1", "Invoice", "95.00", "94.99", 0, false},
        {"L2", "Invoice", "95.00", "95.00", ui::mrYes, true},
        {"L3", "Invoice", "95.00", "95.00", ui::mrNo, false},
        {"L4", "Quote", "95.00", "95.00", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sale);
        // A lay-by is known by its sales mode "Layby" here and by the IsLayby argument of post
        // below.
        sale95(c.sale, "CASH", "Layby", c.style);
        figures(c.sale, c.due, c.received, "0");
        tender(c.sale, "CASH", c.received);
        int asked = 0;
        // Set anew on each pass, because the function refers to the counter and the case of that
        // pass. The question is matched by its exact text, so the wording here must follow the
        // message the posting shows. Other messages are answered Yes and not counted.
        ui::setMessageAnswerer([&](const ui::MessageRequest &m) {
            if (m.text == QLatin1String("Do you require an Invoice (Yes) or Payment Recipet (No)?"))
                ++asked;
            return c.answer ? c.answer : int(ui::mrYes);
        });
        // PayOnly is passed as false for each case, so a true value in the result was decided by
        // the posting itself.
        const pos::PaidSaleResult r = post(c.sale, false, true);
        ASSERT_TRUE(r.Posted);
        // Zero in the case means the question must not appear, so this checks the number of times
        // and not just the result.
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        EXPECT_EQ(r.InvoiceMade, c.invoiced);
        EXPECT_EQ(r.PayOnly, !c.invoiced);
        // -1 for an invoice, 1 for a payment on account.
        EXPECT_EQ(r.Kind, c.invoiced ? -1 : 1);
        // The grouping row carries the sale number, so it tells whether an invoice exists without
        // knowing the number of one.
        EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING where ORDERNUMBER = '%1'").arg(QLatin1String(c.sale))),
                  c.invoiced ? 1 : 0);
        // When invoiced, the payment is used up and 0.00 is left; paid only, the whole amount
        // stays unapplied, as with the 94.99 of L1, and waits for the final invoice.
        EXPECT_EQ(payments(c.sale), QStringLiteral("%1|0|CASH|0.00|%2|line")
                                        .arg(QLatin1String(c.received), c.invoiced ? QStringLiteral("0.00")
                                                                                   : QLatin1String(c.received)));
        // Paid only: the status stays what it was, the sale stays open.
        EXPECT_EQ(committed(QStringLiteral("select coalesce(INVOICENUMBER, '') || SALESTATUS from POSHEADER where "
                                           "SALENUMBER = '%1'")
                                .arg(QLatin1String(c.sale)))
                      .toString(),
                  c.invoiced ? r.InvoiceNumber + QStringLiteral("Planned") : QStringLiteral("Planned"));
    }
}

// A lay-by paid in two visits: the second finish writes only the new line,
// without the sale's rounding (the first payment had it), and the final
// invoice takes both payments.
TEST_F(PostPaidSaleTest, ALaybyPaidInPartsIsInvoicedWithBothPayments)
{
    // The total stays 95.00 over both visits; what grows is the received amount and the number of
    // payment lines.
    sale95("L1", "CASH", "Layby");
    figures("L1", "95.00", "50.00", "0");
    tender("L1", "CASH", "50.00");
    // The first visit is 45.00 short, so it is paid only and raises no question.
    ASSERT_TRUE(post("L1", false, true).Posted);
    // The full 50.00 is unapplied, since there is no invoice yet to apply it to.
    EXPECT_EQ(payments("L1"), QStringLiteral("50.00|0|CASH|0.00|50.00|line"));

    // The received figure is what has been paid over both visits, 50.00 + 45.00, not what this
    // visit brings. The 0.02 of rounding is given so that its absence from the new payment can be
    // seen.
    figures("L1", "95.00", "95.00", "0", "0.02");
    // The only new line; the 50.00 was marked posted by the first finish and must not be written
    // again.
    tender("L1", "CASH", "45.00");
    const pos::PaidSaleResult r = post("L1", false, true);
    ASSERT_TRUE(r.Posted);
    ASSERT_TRUE(r.InvoiceMade);
    // The first payment's 50.00 has now been applied, and the second shows rounding 0.00 in spite
    // of the 0.02 on the header.
    EXPECT_EQ(payments("L1"), QStringLiteral("50.00|0|CASH|0.00|0.00|line, 45.00|0|CASH|0.00|0.00|line"));
    // 50.00 and 45.00 together cover the 95.00 of the invoice.
    EXPECT_EQ(listOf(QStringLiteral("INVOICESTATUS || '|' || AMOUNTPAID || '|' || BALANCEDUE"),
                     QStringLiteral("SALESINVOICEHEADER where INVOICENUMBER = '%1'").arg(r.InvoiceNumber)),
              QStringLiteral("Fully Paid|95.00|0.00"));
    // One application row for each of the two payments.
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTTRANS where INVOICENUMBER = '%1'").arg(r.InvoiceNumber)), 2);
}

// Paid only with the change kept and deposits allowed: what to create is
// asked until it is answered; a deposit needs an order, an account payment
// none.
TEST_F(PostPaidSaleTest, TheDepositQuestionIsAskedUntilAnswered)
{
    // The question needs deposits to be allowed, and the order list needs an order of the customer
    // to offer: SO-9, still open.
    rows({QStringLiteral("update POSRULES set ALLOWSALESDEPOSITS = 1"),
          QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('SO-9', 'Harbour Marine', "
                         "'Open')")});
    // Recognises the question window by the object name of its label, so renaming that label would
    // leave the handlers below waiting.
    auto question = [](QWidget *w) {
        return w->findChild<QLabel *>(QStringLiteral("lblQuestion")) != nullptr;
    };
    // Presses the visible button with that text and returns at once, because the click may close
    // the window the buttons belong to. When none is found the failure is recorded and the test
    // goes on.
    auto press = [](QWidget *w, const char *button) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == QLatin1String(button) && b->isVisible()) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << button;
    };

    // "Sales Deposit", the order list closed: asked again; "Account Payment".
    sale95("P1", "Harbour Marine");
    // No change is due; what counts is the last argument, which sets the mark for keeping money on
    // account.
    figures("P1", "95.00", "20.00", "0", "0", 1);
    tender("P1", "CASH", "20.00");
    int lists = 0;
    // Handlers are set before post is called, because post does not return until its windows have
    // been answered. For the same reason the handler for the order list is set before the button
    // that opens the list is pressed.
    whenModalUp(question, [&](QWidget *w) {
        whenModalUp([](QWidget *l) { return qobject_cast<common::TfrmqryLookup *>(l) != nullptr; },
                    [&](QWidget *l) {
                        // Counted, so that the check below can tell that the list came up once.
                        ++lists;
                        EXPECT_EQ(l->windowTitle(), QStringLiteral("Select a Sales Order"));
                        // Closes the list without an order. The posting carries on after this
                        // handler has returned, so there is still time to set the handler for the
                        // repeated question.
                        qobject_cast<QDialog *>(l)->reject();
                        whenModalUp(question, [&](QWidget *again) { press(again, "Account Payment"); });
                    });
        press(w, "Sales Deposit");
    });
    // PayOnly is true this time, so no invoice comes into it.
    pos::PaidSaleResult r = post("P1", true);
    ASSERT_TRUE(r.Posted);
    // "Account Payment" on the second asking did not open the order list again.
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(r.Kind, 1);
    EXPECT_FALSE(r.InvoiceMade);
    // An ordinary customer payment with its whole 20.00 still to be applied.
    EXPECT_EQ(payments("P1"), QStringLiteral("20.00|0|CASH|0.00|20.00|line"));
    EXPECT_EQ(r.LastPaymentNumber,
              committed(QStringLiteral("select PAYMENTNUMBER from CUSTOMERPAYMENTS where REFERENCE = 'POS Sale No: P1'"))
                  .toInt());

    // "Sales Deposit" and the order picked: a deposit held against it.
    sale95("P2", "Harbour Marine");
    figures("P2", "95.00", "20.00", "0", "0", 1);
    tender("P2", "CASH", "20.00");
    // The same question for a second sale, this time with an order chosen from the list.
    whenModalUp(question, [&](QWidget *w) {
        whenModalUp([](QWidget *l) { return qobject_cast<common::TfrmqryLookup *>(l) != nullptr; },
                    [&](QWidget *l) {
                        auto *f = qobject_cast<common::TfrmqryLookup *>(l);
                        // Checked before a row is focused; a failure here leaves this handler and
                        // not the whole test.
                        ASSERT_GT(f->DBView->dataModel()->rowCount(), 0);
                        // SO-9 is the one order the test inserts. The close button takes the
                        // focused row, where reject above took none.
                        f->DBView->setFocusedRow(0);
                        f->btnClose->click();
                    });
        press(w, "Sales Deposit");
    });
    r = post("P2", true);
    ASSERT_TRUE(r.Posted);
    // Kind 2 is a deposit. It is no customer payment, so there is no payment number and payments
    // finds nothing for the sale.
    EXPECT_EQ(r.Kind, 2);
    EXPECT_EQ(r.LastPaymentNumber, 0);
    EXPECT_EQ(payments("P2"), QString());
    // Read without a condition, because this is the one deposit the test makes. It holds the
    // order, the default tax code and the full 20.00 unapplied, and is tied to its payment line.
    EXPECT_EQ(listOf(QStringLiteral("DEPOSITAMOUNT || '|' || DEPOSITFOR || '|' || ORDERNUMBER || '|' || CUSTOMER || "
                                    "'|' || TAXCODE || '|' || DEPOSITREFERENCE || '|' || UNAPPLIEDAMOUNT || '|' || "
                                    "iif(POSPAYMENTID is null, 'none', 'line')"),
                     QStringLiteral("CUSTOMERDEPOSITS")),
              QStringLiteral("20.00|Specific Sales Order|SO-9|Harbour Marine|GST|POS Sale No: P2|20.00|line"));
    // A sale that is paid only by request gets this status, unlike the lay-bys above, which stay
    // "Planned".
    EXPECT_EQ(committed(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER = 'P2'")).toString(),
              QStringLiteral("PayOnly"));
}

// A posting that fails on its second payment (dated before the customer
// cut-off) leaves nothing: no invoice, payment, stock movement or posted
// mark, and the sale not "PayOnly"; finished again it is refused once it
// has been invoiced.
TEST_F(PostPaidSaleTest, AFailedPostingLeavesTheSaleAsItWasAndASecondFinishPostsNothing)
{
    // The cut-off lies ten days back, so a payment dated today passes and one dated thirty days
    // back does not.
    exec(QStringLiteral("insert into FINANCIALCUTOFFS (CUSTINVOICINGDATE) values (:D)"),
         {{QStringLiteral("D"), QDate::currentDate().addDays(-10)}});
    sale95("F1", "CASH");
    figures("F1", "95.00", "95.00", "0");
    // The first payment is valid, so the failure comes once part of the work has been done. The
    // two payments add up to the 95.00 due.
    tender("F1", "CASH", "50.00");
    tender("F1", "CASH", "45.00", "0", QDate::currentDate().addDays(-30));
    // Invoiced, then paid only (its status written with the posting).
    for (const bool payOnly : {false, true}) {
        // Both passes use the same sale, which works because the first must leave it untouched.
        SCOPED_TRACE(payOnly ? "paid only" : "invoiced");
        EXPECT_ANY_THROW(post("F1", payOnly));
        // These counts take in whole tables, since no other sale in this test could have written
        // to them.
        EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 0);
        EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES")), 0);
        EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTS")), 0);
        EXPECT_EQ(count(QStringLiteral("INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'POS'")), 0);
        EXPECT_EQ(count(QStringLiteral("POSPAYMENTS where RECEIPTPRINTED = 1")), 0);
        // Without coalesce a missing invoice number would make the whole text null. "Planned"
        // alone shows that neither an invoice number nor "PayOnly" was left behind.
        EXPECT_EQ(committed(QStringLiteral("select coalesce(INVOICENUMBER, '') || SALESTATUS from POSHEADER where "
                                           "SALENUMBER = 'F1'"))
                      .toString(),
                  QStringLiteral("Planned"));
        // Still the opening stock; an issue made before the failure would show as 90.
        EXPECT_EQ(bolts(), QStringLiteral("100"));
    }

    // Another station finishing the same sale holds its row: this finish
    // is refused at once and writes nothing.
    exec(QStringLiteral("delete from FINANCIALCUTOFFS"));
    {
        // A second attachment stands in for the other station, with a write transaction that is
        // left open.
        db::Database &other = testsupport::sharedAttachment(company);
        db::Transaction holding(&other, db::TransactionParams::write());
        // The update is not committed, so it does nothing but lock the sale's row.
        db::execSql(other, QStringLiteral("update POSHEADER set SALESTATUS = 'PayOnly' where SALENUMBER = 'F1'"), {},
                    &holding);
        // The posting must fail and not wait: the lock is released further down in this same
        // thread, so a posting that waited would never return.
        EXPECT_ANY_THROW(post("F1"));
        // Undoes the other station's status and frees the row before the sale is finished again.
        holding.rollback();
    }
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 0);
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTS")), 0);

    // Mended, it posts; finished again it posts nothing more.
    ASSERT_TRUE(post("F1").Posted);
    // Clears earlier messages, so that the list compared below holds just what the second finish
    // shows.
    ui::clearShownMessages();
    const pos::PaidSaleResult again = post("F1");
    // Being finished twice is no error: the result says nothing was posted, and the operator gets
    // a message.
    EXPECT_FALSE(again.Posted);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry this POS order is already Invoiced")});
    // Still one invoice, the two payments of the first finish, and ten bolts issued once.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 1);
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTS")), 2);
    EXPECT_EQ(bolts(), QStringLiteral("90"));
}

// The database's cash rounding, the surcharge a payment line carries and
// the remaining sale made from what is still to supply.
TEST_F(PostPaidSaleTest, RoundingChargesAndTheRemainingSale)
{
    // With 0.10, 99.94 goes down to 99.90, the half 99.95 goes up, and -99.98 mirrors its positive
    // amount. With a start value of 0.03, 99.93 is 0.03 above 99.90 and already goes up to 100.00,
    // where the plain rule would give 99.90. A step of 0 turns rounding off.
    struct Rounded {
        const char *amount, *nearest, *upFrom, *rounded, *diff;
    } rounding[] = {
        {"99.98", "0.10", "", "100.00", "0.02"},  {"99.94", "0.10", "", "99.90", "-0.04"},
        {"99.95", "0.10", "", "100.00", "0.05"},  {"-99.98", "0.10", "", "-100.00", "-0.02"},
        {"95.00", "0.10", "", "95.00", "0.00"},   {"99.93", "0.10", "0.03", "100.00", "0.07"},
        {"12.37", "0.50", "", "12.50", "0.13"},   {"12.37", "0", "", "12.37", "0.00"},
    };
    for (const Rounded &c : rounding) {
        SCOPED_TRACE(std::string(c.amount) + " to " + c.nearest);
        exec(QStringLiteral("update POSRULES set ROUNDTONEAREST = :N, ROUNDUPFROM = :U"),
             {{QStringLiteral("N"), dec(c.nearest)},
              {QStringLiteral("U"), *c.upFrom ? dec(c.upFrom) : QVariant()}});
        // The rule was changed directly in the table, so the reads are refreshed before the
        // function looks it up.
        refreshReads();
        db::Decimal diff;
        // The difference comes back through the first argument and is the rounded amount less the
        // given one: 99.90 - 99.94 = -0.04.
        const db::Decimal rounded = documents::GetRoundedAmount(diff, db::Decimal::parse(QLatin1String(c.amount)));
        EXPECT_EQ(rounded.rounded(2).toString(), QLatin1String(c.rounded));
        EXPECT_EQ(diff.rounded(2).toString(), QLatin1String(c.diff));
    }

    // The surcharge is contained in the amount, so it is amount * percent / (100 + percent):
    // 100.00 at 2 gives 200 / 102 = 1.96, and 10.00 at 15 gives 150 / 115 = 1.30. A refund gives
    // the same figure with a minus sign.
    struct Charge {
        const char *amount, *percent, *charge;
    } charges[] = {{"102.00", "2", "2.00"}, {"100.00", "2", "1.96"}, {"101.98", "2", "2.00"},
                   {"10.00", "15", "1.30"}, {"-102.00", "2", "-2.00"}, {"100.00", "0", "0.00"}};
    for (const Charge &c : charges) {
        SCOPED_TRACE(std::string(c.amount) + " at " + c.percent);
        // The select below has no condition, so the table must hold one line. Deleting works
        // because these lines are not posted yet.
        exec(QStringLiteral("delete from POSPAYMENTS"));
        // C1 has no header; the payment line alone is enough for the charge.
        tender("C1", "CARD2", c.amount, c.percent);
        EXPECT_EQ(committed(QStringLiteral("select CHARGEAMOUNT from POSPAYMENTS")).toString(), QLatin1String(c.charge));
    }
    // A posted line is kept as posted.
    exec(QStringLiteral("update POSPAYMENTS set RECEIPTPRINTED = 1"));
    // Once the line is marked posted the database itself refuses a new amount and a deletion. The
    // number of the day's end can still be written, as it comes after posting.
    EXPECT_ANY_THROW(exec(QStringLiteral("update POSPAYMENTS set PAYMENTAMOUNT = 1")));
    EXPECT_ANY_THROW(exec(QStringLiteral("delete from POSPAYMENTS")));
    exec(QStringLiteral("update POSPAYMENTS set POSEODNUMBER = 4"));
    // True now that the one line of C1 is marked as printed.
    EXPECT_TRUE(documents::IsPOSReceiptPrinted(QStringLiteral("C1")));

    // The line waits for its method's authorising script until the script
    // marks it authorised.
    QString script;
    // CARD2 has no script at this point, so there is nothing to run for the line.
    EXPECT_FALSE(documents::GetPOSPaymentScript(QStringLiteral("C1"), script));
    exec(QStringLiteral("update PAYMENTMETHOD set SCRIPTNAME = 'Card Terminal' where METHODCODE = 'CARD2'"));
    refreshReads();
    EXPECT_TRUE(documents::GetPOSPaymentScript(QStringLiteral("C1"), script));
    EXPECT_EQ(script, QStringLiteral("Card Terminal"));
    // The authorisation mark may also be set on a posted line, and it ends the wait for the
    // script.
    exec(QStringLiteral("update POSPAYMENTS set PAYMENTAUTHORISED = 1"));
    refreshReads();
    EXPECT_FALSE(documents::GetPOSPaymentScript(QStringLiteral("C1"), script));

    // A drawer opened by hand is recorded with when it was opened.
    documents::RecordCashDrawerOpening(QStringLiteral("Sam"), QStringLiteral("01"), QStringLiteral("Head Office"));
    // The time differs on each run, so the check is that there is one, not which.
    EXPECT_EQ(committed(QStringLiteral("select OPERATORNAME || '|' || STATIONID || '|' || POSSITENAME || '|' || "
                                       "iif(OPENEDAT is null, 0, 1) from POSDRAWEROPENING"))
                  .toString(),
              QStringLiteral("Sam|01|Head Office|1"));

    // Four bolts still to come and the change kept (payment 0 none): a held
    // order of the rest, with the kept change as a posted automatic line.
    sale95("O1", "Harbour Marine", "Workshop");
    // The line keeps its ten as supplied now and gets four still to come; the other lines have
    // nothing remaining.
    exec(QStringLiteral("update POSLINES set REMAININGQTY = 4 where SALENUMBER = 'O1' and LINENUMBER = 10"));
    // A sale number that does not exist gives an empty result and no new sale.
    EXPECT_EQ(documents::CreateRemainingPOSSale(QStringLiteral("S-NONE"), 0), QString());
    // The kept change is written by hand with a number of its own, marked 1 as a payment on
    // account, so it can be passed to the call below.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTMETHOD, "
                        "PAYMENTAMOUNT, APPLYTOACCOUNT) values (777, current_date, 'Harbour Marine', 'CASH', 5, 1)"));
    const QString rest = documents::CreateRemainingPOSSale(QStringLiteral("O1"), 777);
    ASSERT_FALSE(rest.isEmpty());
    // The rest becomes a sale of its own; O1 is not reused.
    EXPECT_NE(rest, QStringLiteral("O1"));
    // Starts with a space and "where", so it can be put straight after a table name in the queries
    // below.
    const QString in = QStringLiteral(" where SALENUMBER = '%1'").arg(rest);
    // Four bolts at 5.00 are 20.00, and with 15 percent tax 23.00. Customer, address, site,
    // station and mode come from O1, while status and style are those of a held order.
    EXPECT_EQ(listOf(QStringLiteral("SALESTATUS || '|' || ORDERSTYLE || '|' || SALESMODE || '|' || BILLINGCUSTOMER || "
                                    "'|' || BILLINGADDRESS1 || '|' || COMPANYSITE || '|' || STATIONID || '|' || "
                                    "SALETOTALAMOUNT"),
                     QStringLiteral("POSHEADER") + in),
              QStringLiteral("OnHold|Order|Workshop|Harbour Marine|1 Quay Street|Head Office|01|23.00"));
    // The new line orders the four, with nothing remaining of its own. The original quantity is 10
    // supplied + 4 to come = 14, and 10 of those are invoiced to date.
    EXPECT_EQ(listOf(QStringLiteral("LINENUMBER || '|' || ORDERQTY || '|' || REMAININGQTY || '|' || ORIGINALORDERQTY "
                                    "|| '|' || INVOICEDTODATEQTY || '|' || ORDERUNITPRICE || '|' || EXTENDEDNETTPRICE"),
                     QStringLiteral("POSLINES") + in),
              QStringLiteral("10|4.0000|0.0000|14.0000|10.0000|5.0000|20.00"));
    // The kept 5.00 arrives as a line already marked posted, so finishing the new sale does not
    // take it in as a new payment. The last value marks it as automatic.
    EXPECT_EQ(listOf(QStringLiteral("PAYMENTAMOUNT || '|' || PAYMENTMETHOD || '|' || RECEIPTPRINTED || '|' || "
                                    "AUTOPAYMENT"),
                     QStringLiteral("POSPAYMENTS") + in),
              QStringLiteral("5.00|CASH|1|1"));
    // The single item line has its requirement row from the start.
    EXPECT_EQ(count(QStringLiteral("POSLINEREQUIREMENTS") + in), 1);
}

// Where an invoiced line's stock leaves from: the line's own place, else
// its override warehouse, else the site's POS place, else the item's
// sales place at the site; a kitset takes its components, each by its
// quantity per kitset; the line's requirement rows have nothing left.
TEST_F(PostPaidSaleTest, StockLeavesFromTheLinesPlaceAtInvoicing)
{
    // MAIN and W2 belong to the Head Office, BR to the Branch. The set-up gives a POS place to the
    // Head Office, so Branch sales need the item's sales place, BR/B1. NUT-M8 gets no opening
    // stock: an issue is written for it all the same.
    rows({QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W2', 'Head Office')"),
          QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W2', 'L2')"),
          QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('BR', 'Branch')"),
          QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('BR', 'B1')"),
          QStringLiteral("insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTISSUEWHOUSE, "
                         "DEFAULTISSUELOCATION) values ('BOLT-M8', 'Branch', 'Sales', 'BR', 'B1')"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('NUT-M8', 'EA')"),
          QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT-M8', 'EA', 1)"),
          QStringLiteral("insert into KITSETMASTER (KITSETCODE, KITSETUNIT) values ('KIT-M8', 'EA')"),
          QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTCODE, COMPONENTUNIT, "
                         "COMPONENTQUANTITY) values ('KIT-M8', 1, 'BOLT-M8', 'EA', 4)"),
          QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTCODE, COMPONENTUNIT, "
                         "COMPONENTQUANTITY) values ('KIT-M8', 2, 'NUT-M8', 'EA', 4)")});
    sale95("K1", "CASH");
    exec(QStringLiteral("update POSLINES set WAREHOUSECODE = 'W2', LOCATIONCODE = 'L2' where SALENUMBER = 'K1' "
                        "and LINENUMBER = 10"));
    line("K1", 40, "Item Code", "BOLT-M8", 3, "5.00", "0.75", "15.00", "2.25");
    // This line has no warehouse of its own but an override, which supplies it together with the
    // location.
    exec(QStringLiteral("update POSLINES set OVERRIDEWAREHOUSECODE = 'MAIN', LOCATIONCODE = 'A1' where "
                        "SALENUMBER = 'K1' and LINENUMBER = 40"));
    // Names no place at all, so it falls back to the POS place of the Head Office.
    line("K1", 50, "Item Code", "BOLT-M8", 2, "5.00", "0.75", "10.00", "1.50");
    // Two kitsets with four bolts and four nuts each take 2 * 4 = 8 of either component.
    line("K1", 60, "Kitset Code", "KIT-M8", 2, "5.00", "0.75", "10.00", "1.50");
    // Run after the last line has been added, since it makes the requirement rows from the lines
    // the sale has.
    exec(QStringLiteral("execute procedure CREATE_POSORDERISSUES('K1')"));
    tender("K1", "CASH", "200.00");
    figures("K1", "200.00", "200.00", "0");
    ASSERT_TRUE(post("K1").Posted);

    sale95("K2", "CASH");
    // Moves the sale to the site without a POS place before it is posted, which leaves the item's
    // sales place at that site.
    exec(QStringLiteral("update POSHEADER set COMPANYSITE = 'Branch' where SALENUMBER = 'K2'"));
    tender("K2", "CASH", "95.00");
    figures("K2", "95.00", "95.00", "0");
    ASSERT_TRUE(post("K2").Posted);

    EXPECT_EQ(listOf(QStringLiteral("ORDERNUMBER || ':' || ITEMCODE || '@' || WAREHOUSECODE || '/' || LOCATIONCODE "
                                    "|| '=' || cast(INVENTORYQTY as integer)"),
                     QStringLiteral("INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'POS' order by SYSUNIQUEID")),
              QStringLiteral("K1:BOLT-M8@W2/L2=-10, K1:BOLT-M8@MAIN/A1=-3, K1:BOLT-M8@MAIN/A1=-2, "
                             "K1:BOLT-M8@MAIN/A1=-8, K1:NUT-M8@MAIN/A1=-8, K2:BOLT-M8@BR/B1=-10"));
    // One row per item line (the one with nothing supplied too) and per
    // component of the kitset.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINEREQUIREMENTS where SALENUMBER = 'K1'")).toInt(), 6);
    EXPECT_EQ(committed(QStringLiteral("select sum(TOTALREMAININGQTY) from POSLINEREQUIREMENTS where SALENUMBER = "
                                       "'K1'"))
                  .toString(),
              QStringLiteral("0.0000"));
}

// The script run before printing is that of the first payment, in the
// order recorded, that is not authorised yet and whose method has one.
TEST_F(PostPaidSaleTest, ThePaymentScriptIsTheFirstUnauthorisedOneInTheOrderRecorded)
{
    // A second card method with a script of its own, so that the result shows which payment was
    // picked.
    exec(QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, ACCOUNTCODE, FINANCECHARGESTYLE, "
                        "POSBANKINGMETHOD, SCRIPTNAME) values ('CARD3', 1, 'BANK', 'None', 'Credit Card', 'Other Terminal')"));
    exec(QStringLiteral("update PAYMENTMETHOD set SCRIPTNAME = 'Card Terminal' where METHODCODE = 'CARD2'"));
    // A script name of blanks must count as no script, or the cash payment would be picked before
    // CARD2.
    exec(QStringLiteral("update PAYMENTMETHOD set SCRIPTNAME = '   ' where METHODCODE = 'CASH'"));
    // The order of these four inserts is what is tested: CARD3 is both first and last, with CASH
    // and CARD2 between.
    tender("C9", "CARD3", "5.00");
    tender("C9", "CASH", "5.00");
    tender("C9", "CARD2", "5.00");
    tender("C9", "CARD3", "5.00");
    // Keys rise in the order of recording, so the smallest one is the first CARD3 payment. The
    // last one stays unauthorised.
    exec(QStringLiteral("update POSPAYMENTS set PAYMENTAUTHORISED = 1 where SYSUNIQUEID = "
                        "(select min(SYSUNIQUEID) from POSPAYMENTS where SALENUMBER = 'C9')"));
    // The steps build on each other, since authorisations stay. At first CARD2 is next, as the
    // first CARD3 is authorised and CASH has no script. With CARD2 authorised the last CARD3
    // follows, and after that nothing is left.
    const struct {
        const char *authorise; // the method whose payments are then authorised
        bool found;
        const char *script;
    } steps[] = {{nullptr, true, "Card Terminal"}, {"CARD2", true, "Other Terminal"}, {"CARD3", false, ""}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.authorise ? step.authorise : "-");
        if (step.authorise)
            exec(QStringLiteral("update POSPAYMENTS set PAYMENTAUTHORISED = 1 where PAYMENTMETHOD = :M"),
                 {{QStringLiteral("M"), QLatin1String(step.authorise)}});
        refreshReads();
        // Filled beforehand to show that the function replaces the caller's text even when it
        // finds no script, so a name from an earlier call cannot be run by mistake.
        QString script = QStringLiteral("left over");
        EXPECT_EQ(documents::GetPOSPaymentScript(QStringLiteral("C9"), script), step.found);
        EXPECT_EQ(script, QLatin1String(step.script));
    }
}

} // namespace
