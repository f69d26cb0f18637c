// What the database keeps of customer deposits and bank deposit batches:
// a deposit's figures and status as payments spend it, the refusals that
// keep it whole, a sales order's deposit totals, deposits applied to an
// invoice through payments, and the batch rows that bank a payment or a
// deposit once, into the right account, also from two workstations.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "attachment.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using DepositAttachment = invoicingtest::Attachment;

class DepositTriggersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<DepositAttachment>(path);
    }
    void TearDown() override { d.reset(); }
    QString row(const QString &sql) { return d->value(sql).toString(); }

    void invoice(const QString &number, const QString &amount)
    {
        d->exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) "
                               "values ('%1', '2026-03-01', 'C3')").arg(number));
        d->exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) "
                               "values ('%1', 1, 10, %2)").arg(number, amount));
    }
    void deposit(int number, const QString &amount, const QString &extraColumns = QString(),
                 const QString &extraValues = QString())
    {
        d->exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, DEPOSITAMOUNT%3) "
                               "values (%1, '2026-02-0%1', 'C3', %2%4)")
                    .arg(QString::number(number), amount,
                         extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns,
                         extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
    }
    void depositPayment(int number, int depositNo, const QString &amount)
    {
        d->exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                               "PAYMENTSTYLE, DEPOSITNUMBER) values (%1, '2026-03-10', 'C3', %2, "
                               "'Use Customer Deposit', %3)")
                    .arg(QString::number(number), amount, QString::number(depositNo)));
    }
    void apply(int payment, const QString &invoice, const QString &amount)
    {
        d->exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) "
                               "values (%1, '%2', %3)").arg(QString::number(payment), invoice, amount));
    }
    QString depositState(int number)
    {
        return row(QStringLiteral("select DEPOSITSTATUS || '|' || APPLIEDAMOUNT || '|' || UNAPPLIEDAMOUNT "
                                       "from CUSTOMERDEPOSITS where DEPOSITNUMBER = %1").arg(number));
    }

    QString path;
    std::unique_ptr<DepositAttachment> d;
};

// 250.00 spent in full by a "Use Customer Deposit" payment: "Fully Applied",
// 0.00 left, the application in its history; it can no longer be lowered
// below what was applied nor deleted.
TEST_F(DepositTriggersTest, ADepositSpentByAPaymentIsFullyAppliedAndKeptWhole)
{
    invoice(QStringLiteral("I250"), QStringLiteral("250"));
    deposit(7, QStringLiteral("250"));
    EXPECT_EQ(depositState(7), QStringLiteral("Received|0.00|250.00"));
    EXPECT_EQ(row(QStringLiteral("select DEPOSITFOR from CUSTOMERDEPOSITS")), QStringLiteral("UnAllocated"));
    depositPayment(1, 7, QStringLiteral("250"));
    apply(1, QStringLiteral("I250"), QStringLiteral("250"));
    EXPECT_EQ(depositState(7), QStringLiteral("Fully Applied|250.00|0.00"));
    EXPECT_EQ(row(QStringLiteral("select list(T.INVOICENUMBER || ':' || T.APPLIEDAMOUNT) from CUSTOMERPAYMENTTRANS T "
                                      "join CUSTOMERPAYMENTS P on P.PAYMENTNUMBER = T.PAYMENTNUMBER "
                                      "where P.DEPOSITNUMBER = 7")),
              QStringLiteral("I250:250.00"));
    d->commit();
    EXPECT_TRUE(d->refusal(QStringLiteral("update CUSTOMERDEPOSITS set DEPOSITAMOUNT = 200 where DEPOSITNUMBER = 7"))
                    .contains(QStringLiteral("The deposit amount cannot be less than the amount already applied")));
    EXPECT_TRUE(d->refusal(QStringLiteral("delete from CUSTOMERDEPOSITS where DEPOSITNUMBER = 7"))
                    .contains(QStringLiteral("This deposit has been used or banked and cannot be deleted")));
    EXPECT_EQ(depositState(7), QStringLiteral("Fully Applied|250.00|0.00"));
    // A deposit nothing has used goes.
    deposit(8, QStringLiteral("10"));
    d->exec(QStringLiteral("delete from CUSTOMERDEPOSITS where DEPOSITNUMBER = 8"));
    EXPECT_EQ(row(QStringLiteral("select count(*) from CUSTOMERDEPOSITS")), QStringLiteral("1"));
}

// CREATE_CUSTOMERDEPOSIT for SO5 with 100.00: a "Received" deposit with the
// next number and the default tax code; SO5 holds 100.00 / 100.00, and
// 100.00 / 40.00 once a payment of it applies 60.00.
TEST_F(DepositTriggersTest, AnOrderDepositKeepsTheOrdersDepositTotals)
{
    d->exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME, DEFAULTTAXCODE) values ('T', 'GST')"));
    d->exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('SO5', 'Open', 'C3')"));
    d->exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT) values (1, 'C3', 5)"));
    d->exec(QStringLiteral("alter sequence CUSTOMERDEPOSITNO restart with 0"));
    d->exec(QStringLiteral("execute procedure CREATE_CUSTOMERDEPOSIT ('2026-03-02', 'Specific Sales Order', 'SO5', 'C3', "
                           "'Cheque', 'Using Bank Deposit', 'CHQ 55', 'BNZ', 100, 'NZD', 1, 'Ana', 'BNZ', 'Quay')"));
    // Number 1 is held, so the deposit takes 2.
    EXPECT_EQ(row(QStringLiteral("select DEPOSITNUMBER || '|' || DEPOSITSTATUS || '|' || DEPOSITFOR || '|' || "
                                      "coalesce(TAXCODE, '-') || '|' || BANKINGMETHOD || '|' || UNAPPLIEDAMOUNT from CUSTOMERDEPOSITS "
                                      "where ORDERNUMBER = 'SO5'")),
              QStringLiteral("2|Received|Specific Sales Order|GST|Using Bank Deposit|100.00"));
    const QString totals = QStringLiteral("select TOTALDEPOSITAMOUNT || '|' || UNAPPLIEDDEPOSITAMOUNT from SALESHEADER "
                                          "where ORDERNUMBER = 'SO5'");
    EXPECT_EQ(d->value(totals), QStringLiteral("100.00|100.00"));
    invoice(QStringLiteral("I60"), QStringLiteral("60"));
    depositPayment(1, 2, QStringLiteral("100"));
    apply(1, QStringLiteral("I60"), QStringLiteral("60"));
    EXPECT_EQ(d->value(totals), QStringLiteral("100.00|40.00"));
    EXPECT_EQ(depositState(2), QStringLiteral("Partially Applied|60.00|40.00"));
}

// A deposit taken for order SO8 (100.00) is spent on SO8's invoice only; one
// on account (30.00) on any: SO7's invoice of 150.00 takes the 30.00, SO8's
// of 90.00 takes 90.00 of its order's deposit.
TEST_F(DepositTriggersTest, AnOrdersDepositPaysThatOrdersInvoicesOnly)
{
    for (const char *order : {"SO7", "SO8"})
        d->exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('%1', 'Open', 'C3')")
                    .arg(QLatin1String(order)));
    invoice(QStringLiteral("I150"), QStringLiteral("150"));
    invoice(QStringLiteral("I90"), QStringLiteral("90"));
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER) values ('I150', 1, 'SO7')"));
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER) values ('I90', 1, 'SO8')"));
    deposit(1, QStringLiteral("100"), QStringLiteral("DEPOSITFOR, ORDERNUMBER"), QStringLiteral("'Specific Sales Order', 'SO8'"));
    deposit(2, QStringLiteral("30"));
    EXPECT_EQ(row(QStringLiteral("select APPLIEDTOTAL from APPLY_DEPOSITTOINVOICE('I150')")), QStringLiteral("30.00"));
    EXPECT_EQ(depositState(1), QStringLiteral("Received|0.00|100.00"));
    EXPECT_EQ(depositState(2), QStringLiteral("Fully Applied|30.00|0.00"));
    EXPECT_EQ(row(QStringLiteral("select APPLIEDTOTAL from APPLY_DEPOSITTOINVOICE('I90')")), QStringLiteral("90.00"));
    EXPECT_EQ(depositState(1), QStringLiteral("Partially Applied|90.00|10.00"));
    EXPECT_EQ(row(QStringLiteral("select list(INVOICENUMBER || ':' || BALANCEDUE, '|') from (select * from "
                                 "SALESINVOICEHEADER order by INVOICENUMBER)")),
              QStringLiteral("I150:120.00|I90:0.00"));
}

// An invoice of 150.00 and deposits of 100.00 and 80.00: payments of 100.00
// and 50.00, both fully applied; the deposits left at 0.00 and 30.00; the
// invoice fully paid; a second call applies nothing; a deposit in another
// currency is left alone.
TEST_F(DepositTriggersTest, DepositsAppliedToAnInvoiceGoThroughPayments)
{
    invoice(QStringLiteral("I150"), QStringLiteral("150"));
    deposit(1, QStringLiteral("100"));
    deposit(2, QStringLiteral("80"));
    deposit(3, QStringLiteral("500"), QStringLiteral("CURRENCYCODE"), QStringLiteral("'USD'"));
    EXPECT_EQ(row(QStringLiteral("select APPLIEDTOTAL from APPLY_DEPOSITTOINVOICE('I150')")), QStringLiteral("150.00"));
    EXPECT_EQ(row(QStringLiteral("select list(DEPOSITNUMBER || ':' || PAYMENTAMOUNT || ':' || PAYMENTSTATUS, '|') "
                                      "from (select * from CUSTOMERPAYMENTS order by DEPOSITNUMBER)")),
              QStringLiteral("1:100.00:Fully Applied|2:50.00:Fully Applied"));
    EXPECT_EQ(depositState(1), QStringLiteral("Fully Applied|100.00|0.00"));
    EXPECT_EQ(depositState(2), QStringLiteral("Partially Applied|50.00|30.00"));
    EXPECT_EQ(depositState(3), QStringLiteral("Received|0.00|500.00"));
    EXPECT_EQ(row(QStringLiteral("select INVOICESTATUS || '|' || BALANCEDUE from SALESINVOICEHEADER")),
              QStringLiteral("Fully Paid|0.00"));
    EXPECT_EQ(row(QStringLiteral("select APPLIEDTOTAL from APPLY_DEPOSITTOINVOICE('I150')")), QStringLiteral("0.00"));
    EXPECT_EQ(row(QStringLiteral("select count(*) from CUSTOMERPAYMENTS")), QStringLiteral("2"));
    EXPECT_EQ(row(QStringLiteral("select count(*) from CUSTOMERDEPOSITTRANS")), QStringLiteral("0"));
}

class BankDepositTriggersTest : public DepositTriggersTest {
protected:
    void SetUp() override
    {
        DepositTriggersTest::SetUp();
        d->exec(QStringLiteral("insert into BANKDEPOSITS (BANKINGNUMBER, PAYMENTACCOUNT) values (12, 'BNZ')"));
        d->exec(QStringLiteral("insert into BANKDEPOSITS (BANKINGNUMBER, PAYMENTACCOUNT) values (13, 'BNZ')"));
        payment(1, QStringLiteral("120"), QStringLiteral("BNZ"));
        payment(2, QStringLiteral("80"), QStringLiteral("BNZ"));
        payment(3, QStringLiteral("40"), QStringLiteral("ANZ"));
        d->commit();
    }
    void payment(int number, const QString &amount, const QString &account)
    {
        d->exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                               "PAYMENTACCOUNT, BANKINGMETHOD) values (%1, '2026-03-10', 'C3', %2, '%3', "
                               "'Using Bank Deposit')")
                    .arg(QString::number(number), amount, account));
    }
    static QString bankSql(int batch, int payment, const QString &kind = QStringLiteral("Payment"))
    {
        return QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, "
                              "PAYMENTAMOUNT) select %1, '%3', %2, PAYMENTAMOUNT from CUSTOMERPAYMENTS "
                              "where PAYMENTNUMBER = %2")
            .arg(QString::number(batch), QString::number(payment), kind);
    }
    QString batch(int number)
    {
        return row(QStringLiteral("select BANKINGSTATUS || '|' || BANKINGPRINTSTATUS || '|' || BANKINGAMOUNT "
                                       "from BANKDEPOSITS where BANKINGNUMBER = %1").arg(number));
    }
    QString stamps()
    {
        return row(QStringLiteral("select list(PAYMENTNUMBER || ':' || coalesce(BANKINGNUMBER, '-'), '|') "
                                       "from (select * from CUSTOMERPAYMENTS order by PAYMENTNUMBER)"));
    }
};

// 120.00 and 80.00 banked: 200.00 and both stamped; banked again, into
// either batch, or from another account: refused, nothing written. A
// removed row un-stamps while the batch is pending; a banked batch keeps
// its rows and takes no more.
TEST_F(BankDepositTriggersTest, RowsStampTheirPaymentOnceIntoTheRightAccount)
{
    EXPECT_EQ(batch(12), QStringLiteral("Pending|Not Printed|0.00"));
    d->exec(bankSql(12, 1));
    d->exec(bankSql(12, 2));
    d->commit();
    EXPECT_EQ(batch(12), QStringLiteral("Pending|Not Printed|200.00"));
    EXPECT_EQ(stamps(), QStringLiteral("1:12|2:12|3:-"));
    EXPECT_TRUE(d->refusal(bankSql(13, 1)).contains(QStringLiteral("Payment 1 is already in Bank Deposit 12")));
    EXPECT_FALSE(d->refusal(bankSql(13, 3)).isEmpty());
    // A writer's amount is replaced by the rows'.
    d->exec(QStringLiteral("update BANKDEPOSITS set BANKINGAMOUNT = 5 where BANKINGNUMBER = 12"));
    EXPECT_EQ(batch(12), QStringLiteral("Pending|Not Printed|200.00"));
    EXPECT_EQ(batch(13), QStringLiteral("Pending|Not Printed|0.00"));

    d->exec(QStringLiteral("delete from BANKDEPOSITTRANS where PAYORDEPNUMBER = 2"));
    EXPECT_EQ(batch(12), QStringLiteral("Pending|Not Printed|120.00"));
    EXPECT_EQ(stamps(), QStringLiteral("1:12|2:-|3:-"));
    d->exec(QStringLiteral("update BANKDEPOSITS set BANKINGSTATUS = 'Banked' where BANKINGNUMBER = 12"));
    d->commit();
    EXPECT_FALSE(d->refusal(bankSql(12, 2)).isEmpty());
    EXPECT_FALSE(d->refusal(QStringLiteral("delete from BANKDEPOSITTRANS where BANKINGNUMBER = 12")).isEmpty());
    EXPECT_EQ(stamps(), QStringLiteral("1:12|2:-|3:-"));

    // A deposit is banked the same way.
    deposit(4, QStringLiteral("60"), QStringLiteral("PAYMENTACCOUNT, BANKINGMETHOD"),
            QStringLiteral("'BNZ', 'Using Bank Deposit'"));
    d->exec(QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, PAYMENTAMOUNT) "
                           "values (13, 'Deposit', 4, 60)"));
    EXPECT_EQ(row(QStringLiteral("select BANKINGNUMBER from CUSTOMERDEPOSITS where DEPOSITNUMBER = 4")),
              QStringLiteral("13"));
    EXPECT_TRUE(d->refusal(QStringLiteral("delete from CUSTOMERDEPOSITS where DEPOSITNUMBER = 4"))
                    .contains(QStringLiteral("This deposit has been used or banked and cannot be deleted")));
}

// Two workstations put payment 1 into batches 12 and 13: the second is
// refused while the first holds it, and once the first has committed it
// is refused by name; payment 1 ends in batch 12 alone.
TEST_F(BankDepositTriggersTest, TwoWorkstationsBankAPaymentOnce)
{
    DepositAttachment other(path);
    d->exec(bankSql(12, 1));
    EXPECT_FALSE(other.refusal(bankSql(13, 1)).isEmpty());
    d->commit();
    EXPECT_TRUE(other.refusal(bankSql(13, 1)).contains(QStringLiteral("Payment 1 is already in Bank Deposit 12")));
    other.commit();
    EXPECT_EQ(stamps(), QStringLiteral("1:12|2:-|3:-"));
    EXPECT_EQ(row(QStringLiteral("select count(*) from BANKDEPOSITTRANS")), QStringLiteral("1"));
    EXPECT_EQ(batch(13), QStringLiteral("Pending|Not Printed|0.00"));
}

} // namespace
