// The financial rows the database writes for posted documents: an invoice
// leaving "Planned" posts its lines to the income cost centre the sales
// matrix chooses (the most specific match, then the site's mapping, then
// the company's), its costs and its freight; a received payment posts its
// amount and rounding and later differences; an application posts "Apply"
// and "Discount", negated when deleted. Money banked through bank deposit
// batches waits in undeposited funds until its batch is banked; deposits
// are held in unapplied deposits until a deposit payment applies them.
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

// Each test runs against a company database of its own, so counts over a whole financial table
// cover only that test's postings. Statements go through exec() and checks through value(), each
// in its own transaction, so a check reads what the database itself wrote after the statement
// before it.
class FinancialRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.setDatabaseName(testsupport::freshCompanyDatabase());
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        // The company's one mapping row.
        exec("delete from COSTCENTREMAP");
        // The delete above leaves this as the only mapping row. Each cost centre has a different
        // code, so an amount posted to the wrong one shows up in the compared text. Where a
        // payment account is given, the tests expect that account's own cost centre and not the
        // plain BANK set here.
        exec("insert into COSTCENTREMAP (SALESINCOME, SALESCOSTOFGOODSSOLD, STOCK, DEBTORS, BANK, UNAPPLIEDPAYMENTS, "
             "PAYMENTROUNDING, DISCOUNTSGIVEN, SALESFREIGHT, UNAPPLIEDDEPOSITS, UNDEPOSITEDFUNDS) values ('INC', 'COGS', "
             "'STOCK', 'DEBT', 'BANK', 'UNAP', 'ROUND', 'DISC', 'FRT', 'UDEP', 'UNDEP')");
        exec("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('C1', 'C1')");
        exec("insert into ITEMMASTER (ITEMCODE, ITEMCATEGORY) values ('W1', 'Widgets')");
        // No matrix row names Gadgets, so G1 is the item whose income has to fall through to the
        // mapping's INC.
        exec("insert into ITEMMASTER (ITEMCODE, ITEMCATEGORY) values ('G1', 'Gadgets')");
        exec("insert into COSTCENTRESALESMATRIX (CATEGORY, INCOMECOSTCENTRECODE) values ('Widgets', 'INC-W')");
        // The category is written in small letters here but as Widgets on the item. The first case
        // of the matrix test still expects INC-WN, so matching must ignore case.
        exec("insert into COSTCENTRESALESMATRIX (CATEGORY, SITENAME, INCOMECOSTCENTRECODE) values ('widgets', 'North', "
             "'INC-WN')");
    }
    void TearDown() override { database.close(); }

    void exec(const char *sql)
    {
        db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, QLatin1String(sql), {}, &t); });
    }
    void exec(const QString &sql)
    {
        db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
    }
    // The value is carried out of the lambda by reference and returned once the transaction has
    // ended. Values are part of the statement text, as no parameters are passed.
    QVariant value(const QString &sql)
    {
        QVariant v;
        db::runInOwnTransaction(database, [&](db::Transaction &t) { v = db::selectValue(database, sql, {}, &t); });
        return v;
    }
    // A planned invoice of one line, then posted.
    void postInvoice(const QString &number, const QString &site, const QString &item, const QString &extra = QString())
    {
        // The argument extra is the freight nett amount as text. When given, %1 adds the two
        // freight columns and %4 their values, so "15" becomes ", 1, 15"; when empty both
        // placeholders vanish and columns and values still match. One arg() call fills all four,
        // so a placeholder inside a value is not expanded again.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, SITENAME, "
                            "INVOICESTATUS%1) values ('%2', '2026-03-01', 'C1', '%3', 'Planned'%4)")
                 .arg(extra.isEmpty() ? QString() : QStringLiteral(", CHARGEFREIGHT, FREIGHTNETTAMOUNT"), number, site,
                      extra.isEmpty() ? QString() : QStringLiteral(", 1, ") + extra));
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, LINECODE, "
                            "INVOICEQTY, INVOICEUNITCOST, EXTENDEDNETTPRICE) values ('%1', 1, 10, 'Item Code', '%2', 2, "
                            "3.25, 100)")
                 .arg(number, item));
        // The line must already be stored here, because posting works on the lines the invoice has
        // when it leaves Planned. The status is not written directly; setting the print status is
        // what brings the posting about.
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '%1'")
                 .arg(number));
    }

    db::Database database;
};

TEST_F(FinancialRowsTest, TheMostSpecificMatrixRowTakesTheIncome)
{
    // I1 matches both matrix rows and the one with the site wins. I2 is at South, so only the row
    // without a site fits. I3 has no row for its category and ends at the company's mapping.
    const struct {
        const char *invoice, *site, *item, *income;
    } cases[] = {
        {"I1", "North", "W1", "INC-WN"},
        {"I2", "South", "W1", "INC-W"},
        {"I3", "North", "G1", "INC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.invoice);
        postInvoice(QLatin1String(c.invoice), QLatin1String(c.site), QLatin1String(c.item));
        const QString where = QStringLiteral(" from FINANCIALSALESINVOICES where INVOICENUMBER = '%1'").arg(QLatin1String(c.invoice));
        // One invoice line must give exactly one row. This is checked first because the reads
        // below each fetch a single value and would not show a second row.
        EXPECT_EQ(value(QStringLiteral("select count(*)") + where).toInt(), 1);
        EXPECT_EQ(value(QStringLiteral("select CREDITCOSTCENTRECODE") + where).toString(), QLatin1String(c.income));
        EXPECT_EQ(value(QStringLiteral("select DEBITCOSTCENTRECODE") + where).toString(), QStringLiteral("DEBT"));
        EXPECT_EQ(value(QStringLiteral("select TRANSACTIONSTATUS") + where).toString(), QStringLiteral("Ready to Send"));
        // A newly posted row has a null batch file number, not zero.
        EXPECT_TRUE(value(QStringLiteral("select BATCHFILENO") + where).isNull());
    }
    // Each line with a cost: 2 x 3.25.
    EXPECT_EQ(value(QStringLiteral("select count(*) from FINANCIALSALESCOSTS")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select FINANCIALCOST from FINANCIALSALESCOSTS where INVOICENUMBER='I1'")).toString(),
              QStringLiteral("6.50"));
    // The costs take their cost centres from the mapping even for I1, whose income came from the
    // matrix. Joining with || gives null if either code is missing, so an unset cost centre also
    // fails here.
    EXPECT_EQ(value(QStringLiteral("select DEBITCOSTCENTRECODE || '/' || CREDITCOSTCENTRECODE from FINANCIALSALESCOSTS "
                                   "where INVOICENUMBER='I1'"))
                  .toString(),
              QStringLiteral("COGS/STOCK"));
}

TEST_F(FinancialRowsTest, FreightIsPostedOnlyWhereThereIsFreight)
{
    postInvoice(QStringLiteral("F1"), QStringLiteral("North"), QStringLiteral("G1"), QStringLiteral("15"));
    postInvoice(QStringLiteral("F2"), QStringLiteral("North"), QStringLiteral("G1"));
    // The count is over the whole table, so it shows that F2 wrote no row at all, not even one of
    // zero.
    EXPECT_EQ(value(QStringLiteral("select count(*) from FINANCIALSALESFREIGHT")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select CREDITCOSTCENTRECODE from FINANCIALSALESFREIGHT where INVOICENUMBER='F1'"))
                  .toString(),
              QStringLiteral("FRT"));
}

TEST_F(FinancialRowsTest, PaymentsAndApplications)
{
    exec("insert into PAYMENTACCOUNTS (ACCOUNTCODE, COSTCENTRECODE) values ('CHQ', 'BANK-CHQ')");
    // The insert alone posts, as two rows: the amount debits the account's cost centre and the
    // rounding debits ROUND. Both credit UNAP, which therefore receives 100.00 + 0.05 = 100.05.
    exec("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTSTYLE, PAYMENTACCOUNT, "
         "PAYMENTAMOUNT, PAYMENTROUNDING) values (7, '2026-03-02', 'C1', 'Received Payment', 'CHQ', 100, 0.05)");
    // The inner select puts the rows in the order they were written before list() joins them, so
    // the text checks the order of posting as well as the amounts.
    const QString pay = QStringLiteral("select list(PAYMENTORROUND || ':' || FINANCIALVALUE || ':' || "
                                       "DEBITCOSTCENTRECODE || ':' || CREDITCOSTCENTRECODE, ' ') from "
                                       "(select * from FINANCIALCUSTPAYMENT order by SYSUNIQUEID)");
    EXPECT_EQ(value(pay).toString(), QStringLiteral("Payment:100.00:BANK-CHQ:UNAP Rounding:0.05:ROUND:UNAP"));
    // Only the difference is posted, 120 - 100 = 20. The first row keeps its 100.00, and the
    // unchanged rounding adds no row.
    exec("update CUSTOMERPAYMENTS set PAYMENTAMOUNT = 120 where PAYMENTNUMBER = 7");
    EXPECT_EQ(value(pay).toString(),
              QStringLiteral("Payment:100.00:BANK-CHQ:UNAP Rounding:0.05:ROUND:UNAP Payment:20.00:BANK-CHQ:UNAP"));

    exec("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, INVOICESTATUS) values "
         "('A1', '2026-03-01', 'C1', 'Planned')");
    exec("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) values ('A1', 1, 10, 200)");
    exec("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = 'A1'");
    // One application gives two rows. The 90 is taken from UNAP and the discount of 2 from DISC,
    // and both credit DEBT, so the customer's debt falls by 92.
    exec("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, DISCOUNTAMOUNT, APPLIEDDATE) "
         "values (7, 'A1', 90, 2, '2026-03-03')");
    const QString apply = QStringLiteral("select list(APPLYORDISCOUNT || ':' || FINANCIALVALUE || ':' || "
                                         "DEBITCOSTCENTRECODE || ':' || CREDITCOSTCENTRECODE, ' ') from "
                                         "(select * from FINANCIALAPPLYPAYMENT order by SYSUNIQUEID)");
    EXPECT_EQ(value(apply).toString(), QStringLiteral("Apply:90.00:UNAP:DEBT Discount:2.00:DISC:DEBT"));
    // Deleting removes no financial rows. Each is answered by a new one with the same cost centres
    // and the sign turned, so Apply sums to 90 - 90 = 0 and Discount to 2 - 2 = 0.
    exec("delete from CUSTOMERPAYMENTTRANS where PAYMENTNUMBER = 7");
    EXPECT_EQ(value(apply).toString(), QStringLiteral("Apply:90.00:UNAP:DEBT Discount:2.00:DISC:DEBT "
                                                      "Apply:-90.00:UNAP:DEBT Discount:-2.00:DISC:DEBT"));
}

// The rows of one financial table, oldest first, as "a:b:c" per row.
QString financialRowList(const char *columns, const char *table)
{
    // The result is the query text, which the caller hands to value(). list() over an empty table
    // gives null, not an empty string, so a check for no rows has to use isNull().
    return QStringLiteral("select list(%1, ' ') from (select * from %2 order by SYSUNIQUEID)")
        .arg(QLatin1String(columns), QLatin1String(table));
}

// A deposit debits where its money went (the account's cost centre, or
// undeposited funds for one banked through a batch) and credits unapplied
// deposits, in the company's currency: 100.00 at 1.25 is 80.00. A raise
// posts the difference; deleting an unused deposit posts it back.
TEST_F(FinancialRowsTest, DepositsAreHeldInUnappliedDeposits)
{
    exec("insert into PAYMENTACCOUNTS (ACCOUNTCODE, COSTCENTRECODE) values ('CHQ', 'BANK-CHQ')");
    // The deposit names an account, yet its banking method decides: the money is debited to UNDEP
    // and not to the account's cost centre.
    exec("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, PAYMENTACCOUNT, BANKINGMETHOD, "
         "DEPOSITAMOUNT) values (1, '2026-03-02', 'C1', 'CHQ', 'Using Bank Deposit', 250)");
    // Without a banking method the same account is debited directly, as BANK-CHQ.
    exec("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, PAYMENTACCOUNT, DEPOSITAMOUNT) "
         "values (2, '2026-03-02', 'C1', 'CHQ', 40)");
    // The rate is divided by, not multiplied: 100 / 1.25 = 80.00.
    exec("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, PAYMENTACCOUNT, DEPOSITAMOUNT, "
         "CURRENCYCODE, EXCHANGERATE) values (3, '2026-03-02', 'C1', 'CHQ', 100, 'AUD', 1.25)");
    // The raise posts 300 - 250 = 50.00 and goes to UNDEP, like the deposit's first row.
    exec("update CUSTOMERDEPOSITS set DEPOSITAMOUNT = 300 where DEPOSITNUMBER = 1");
    // A change that leaves the amount alone must post nothing. It sits between the raise and the
    // delete, so a stray row would appear between 1:50.00 and 2:-40.00 in the list below.
    exec("update CUSTOMERDEPOSITS set DEPOSITREFERENCE = 'no amount change' where DEPOSITNUMBER = 2");
    exec("delete from CUSTOMERDEPOSITS where DEPOSITNUMBER = 2");
    // Six statements give five rows, in the order of the statements. Deposit 2 ends at 40 - 40 = 0
    // with both its rows kept.
    EXPECT_EQ(value(financialRowList("DEPOSITNUMBER || ':' || FINANCIALVALUE || ':' || DEBITCOSTCENTRECODE || ':' || "
                           "CREDITCOSTCENTRECODE",
                           "FINANCIALCUSTDEPOSIT"))
                  .toString(),
              QStringLiteral("1:250.00:UNDEP:UDEP 2:40.00:BANK-CHQ:UDEP 3:80.00:BANK-CHQ:UDEP 1:50.00:UNDEP:UDEP "
                             "2:-40.00:BANK-CHQ:UDEP"));
    EXPECT_EQ(value(QStringLiteral("select TRANSACTIONSTATUS from FINANCIALCUSTDEPOSIT where DEPOSITNUMBER = 3")).toString(),
              QStringLiteral("Ready to Send"));
}

// A "Use Customer Deposit" payment is no money received: it posts nothing
// itself, and its applications move the deposit out of unapplied deposits
// into debtors under the deposit's number, never as applied payments.
TEST_F(FinancialRowsTest, SpendingADepositPostsAppliedDeposits)
{
    exec("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, DEPOSITAMOUNT) "
         "values (5, '2026-03-02', 'C1', 250)");
    exec("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, INVOICESTATUS) values "
         "('D1', '2026-03-01', 'C1', 'Planned')");
    exec("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) values ('D1', 1, 10, 200)");
    exec("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = 'D1'");
    // The payment names the deposit it spends. That link is where the applied rows below get their
    // deposit number, since the application itself gives only the payment and the invoice.
    exec("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, PAYMENTSTYLE, "
         "DEPOSITNUMBER) values (8, '2026-03-04', 'C1', 60, 'Use Customer Deposit', 5)");
    exec("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
         "values (8, 'D1', 60, '2026-03-04')");
    // The debit is UDEP, the cost centre a deposit is credited to when it is taken. Applying 60 of
    // the 250 therefore leaves 190 held there, and DEBT is credited as for any application.
    const QString applied = financialRowList("PAYMENTNUMBER || ':' || DEPOSITNUMBER || ':' || INVOICENUMBER || ':' || "
                                   "APPLYORDISCOUNT || ':' || FINANCIALVALUE || ':' || DEBITCOSTCENTRECODE || ':' || "
                                   "CREDITCOSTCENTRECODE",
                                   "FINANCIALAPPLYDEPOSIT");
    EXPECT_EQ(value(applied).toString(), QStringLiteral("8:5:D1:Apply:60.00:UDEP:DEBT"));
    // Taking the application back adds a row of -60.00 under the same payment, deposit and
    // invoice, so the whole 250 is held again.
    exec("delete from CUSTOMERPAYMENTTRANS where PAYMENTNUMBER = 8");
    EXPECT_EQ(value(applied).toString(),
              QStringLiteral("8:5:D1:Apply:60.00:UDEP:DEBT 8:5:D1:Apply:-60.00:UDEP:DEBT"));
    // These counts come after both the application and its deletion, so they show that neither
    // step strays into the tables for ordinary payments.
    EXPECT_EQ(value(QStringLiteral("select count(*) from FINANCIALAPPLYPAYMENT")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from FINANCIALCUSTPAYMENT")).toInt(), 0);
}

// Two payments of 100.01 at rate 3 each put 33.34 into undeposited funds;
// banking their batch moves exactly those 66.68 (not 200.02 / 3 = 66.67)
// to the account's cost centre, once, and only when it turns "Banked".
TEST_F(FinancialRowsTest, ABankedBatchMovesUndepositedFundsToTheBank)
{
    exec("insert into PAYMENTACCOUNTS (ACCOUNTCODE, COSTCENTRECODE) values ('BNZ', 'BANK-BNZ')");
    // In the company's currency each payment is 100.01 / 3 = 33.3366..., rounded to 33.34 on its
    // own row.
    for (int number : {21, 22})
        exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTSTYLE, "
                            "BANKINGMETHOD, PAYMENTACCOUNT, PAYMENTAMOUNT, CURRENCYCODE, EXCHANGERATE) values (%1, "
                            "'2026-03-05', 'C1', 'Received Payment', 'Using Bank Deposit', 'BNZ', 100.01, 'USD', 3)")
                 .arg(number));
    // Both payments sit in UNDEP although their account has a cost centre, because the banking
    // method holds them back until the batch is banked.
    EXPECT_EQ(value(financialRowList("FINANCIALVALUE || ':' || DEBITCOSTCENTRECODE || ':' || CREDITCOSTCENTRECODE",
                           "FINANCIALCUSTPAYMENT"))
                  .toString(),
              QStringLiteral("33.34:UNDEP:UNAP 33.34:UNDEP:UNAP"));
    exec("insert into BANKDEPOSITS (BANKINGNUMBER, BANKINGDATE, PAYMENTACCOUNT, BANKINGREFERENCE) "
         "values (12, '2026-03-06', 'BNZ', 'Slip 12')");
    // The batch lines carry the amount in the payment's currency. Converting their sum would give
    // 66.67 and leave 0.01 in UNDEP for good, so the banked amount has to agree with the rows
    // already posted.
    for (int number : {21, 22})
        exec(QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, "
                            "PAYMENTAMOUNT) values (12, 'Payment', %1, 100.01)")
                 .arg(number));
    // An edit before banking posts nothing, and the reference posted later must be this new one,
    // Slip 12a.
    exec("update BANKDEPOSITS set BANKINGREFERENCE = 'Slip 12a' where BANKINGNUMBER = 12");
    const QString banked = financialRowList("BANKINGNUMBER || ':' || BANKINGREFERENCE || ':' || TRANSACTIONDATE || ':' || "
                                  "PAYMENTACCOUNT || ':' || FINANCIALVALUE || ':' || DEBITCOSTCENTRECODE || ':' || "
                                  "CREDITCOSTCENTRECODE",
                                  "FINANCIALBANKDEPOSITS");
    EXPECT_TRUE(value(banked).isNull());
    exec("update BANKDEPOSITS set BANKINGSTATUS = 'Banked' where BANKINGNUMBER = 12");
    // The batch is already Banked here. Only the change to that status may post, so this edit must
    // not add a second row.
    exec("update BANKDEPOSITS set BANKINGNOTES = 'taken in' where BANKINGNUMBER = 12");
    // The transaction date is the batch's, 6 March, not the payments' 5 March. Crediting UNDEP
    // with 66.68 brings it back to exactly zero.
    EXPECT_EQ(value(banked).toString(), QStringLiteral("12:Slip 12a:2026-03-06:BNZ:66.68:BANK-BNZ:UNDEP"));
}

} // namespace
