// What the database keeps when customer payments are applied: the rows
// completed in both currencies, the invoices' paid amounts and statuses, the
// payment's totals and status, the deposit and the credit used, exactly
// undone by a deletion, and the refusals that keep a payment from paying
// more than it holds or an invoice more than it owes.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "attachment.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Attachment = invoicingtest::Attachment;

// Each test works on a fresh company database through one attachment, writes plain SQL and
// compares what the triggers made of it. States are read as one text with the parts joined by a
// bar, so a single comparison covers the status and its amounts together.
class PaymentTriggersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept in a member because the test with two workstations opens a second attachment on the
        // same database.
        path = testsupport::freshCompanyDatabase();
        d = std::make_unique<Attachment>(path);
        // Both rates hold from 1 January, before the dates used for the invoices and payments.
        // Only the conversion test depends on their values.
        d->exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                               "values ('AUD', 0.92, '2026-01-01')"));
        d->exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                               "values ('USD', 0.65, '2026-01-01')"));
    }
    void TearDown() override { d.reset(); }

    // A printed invoice (or, for a negative amount, a credit) of C3.
    void invoice(const QString &number, const QString &amount, const QString &date = QStringLiteral("2026-03-01"),
                 const QString &currency = QString())
    {
        d->exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, CURRENCYCODE) "
                               "values ('%1', '%2', 'C3', %3)")
                    .arg(number, date, currency.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + currency + QLatin1Char('\'')));
        d->exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) "
                               "values ('%1', 1, 10, %2)")
                    .arg(number, amount));
        // The last of three steps: header, line with the amount, then printed. "Printed" is also
        // the status an invoice falls back to when its applications are deleted.
        d->exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '%1'").arg(number));
    }
    void payment(int number, const QString &amount, const QString &extraColumns = QString(),
                 const QString &extraValues = QString())
    {
        // The extra columns and values are pasted in as SQL, so they have to match in number and
        // order, and text values bring their own quotes. With both left blank, the statement has
        // just the four basic columns.
        d->exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT%3) "
                               "values (%1, '2026-03-10', 'C3', %2%4)")
                    .arg(QString::number(number), amount,
                         extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns,
                         extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
    }
    // Returns the text without running it, so that a test can hand the same statement to exec or
    // to refusal. The balance parameter comes before the discount, the other way round from the
    // columns. A balance of 0 is the writer's mark that the row settles the invoice; null leaves
    // the mark out.
    QString applySql(int payment, const QString &invoice, const QString &applied, const QString &balance = QStringLiteral("null"),
                     const QString &discount = QStringLiteral("0"))
    {
        return QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                              "DISCOUNTAMOUNT, INVOICEBALANCE) values (%1, '%2', %3, %4, %5)")
            .arg(QString::number(payment), invoice, applied, discount, balance);
    }
    void apply(int payment, const QString &invoice, const QString &applied, const QString &balance = QStringLiteral("null"),
               const QString &discount = QStringLiteral("0"))
    {
        d->exec(applySql(payment, invoice, applied, balance, discount));
    }
    QString row(const QString &sql) { return d->value(sql).toString(); }
    // Reads as status, paid, due. Joining with a null gives null in SQL, so columns that may be
    // empty are wrapped in coalesce where other queries here use them.
    QString invoiceState(const QString &number)
    {
        return row(QStringLiteral("select INVOICESTATUS || '|' || AMOUNTPAID || '|' || BALANCEDUE from "
                                  "SALESINVOICEHEADER where INVOICENUMBER = '%1'")
                       .arg(number));
    }
    // Reads as status, applied, discount, unapplied.
    QString paymentState(int number)
    {
        return row(QStringLiteral("select PAYMENTSTATUS || '|' || APPLIEDAMOUNT || '|' || DISCOUNTAMOUNT || '|' || "
                                  "UNAPPLIEDAMOUNT from CUSTOMERPAYMENTS where PAYMENTNUMBER = %1")
                       .arg(number));
    }

    QString path;
    std::unique_ptr<Attachment> d;
};

TEST_F(PaymentTriggersTest, AppliedRowsSettleInvoicesAndThePaymentAndADeletionUndoesExactlyItsOwn)
{
    invoice(QStringLiteral("I100"), QStringLiteral("100"), QStringLiteral("2026-03-01"));
    invoice(QStringLiteral("I50"), QStringLiteral("50"), QStringLiteral("2026-03-02"));
    invoice(QStringLiteral("I80"), QStringLiteral("80"), QStringLiteral("2026-03-03"));
    // Whatever a writer puts in the derived columns is replaced.
    payment(1, QStringLiteral("170"), QStringLiteral("APPLIEDAMOUNT, UNAPPLIEDAMOUNT, PAYMENTSTATUS"),
            QStringLiteral("99, 1, 'Fully Applied'"));
    EXPECT_EQ(paymentState(1), QStringLiteral("Received|0.00|0.00|170.00"));

    apply(1, QStringLiteral("I100"), QStringLiteral("100"), QStringLiteral("0"));
    // 170 - 100 leaves 70, so the payment is neither untouched nor used up.
    EXPECT_EQ(paymentState(1), QStringLiteral("Partially Applied|100.00|0.00|70.00"));
    apply(1, QStringLiteral("I50"), QStringLiteral("50"), QStringLiteral("0"));
    apply(1, QStringLiteral("I80"), QStringLiteral("20"), QStringLiteral("60"));
    EXPECT_EQ(invoiceState(QStringLiteral("I100")), QStringLiteral("Fully Paid|100.00|0.00"));
    EXPECT_EQ(invoiceState(QStringLiteral("I50")), QStringLiteral("Fully Paid|50.00|0.00"));
    EXPECT_EQ(invoiceState(QStringLiteral("I80")), QStringLiteral("Partially Paid|20.00|60.00"));
    // 100 + 50 + 20 uses up the 170. The payment is fully applied although I80 still owes 60: its
    // status follows its own money, not the invoices.
    EXPECT_EQ(paymentState(1), QStringLiteral("Fully Applied|170.00|0.00|0.00"));
    // The row is completed by the database.
    EXPECT_EQ(row(QStringLiteral("select DELIVERYCUSTOMER || '|' || REALAPPLIEDAMOUNT || '|' || REALINVOICEBALANCE || '|' || "
                                 "iif(APPLIEDDATE = CURRENT_DATE, 'Y', 'N') from CUSTOMERPAYMENTTRANS where INVOICENUMBER = 'I80'")),
              QStringLiteral("C3|20.00|60.00|Y"));
    // A payment's own columns changed by a writer keep the derived ones.
    d->exec(QStringLiteral("update CUSTOMERPAYMENTS set REFERENCE = 'x', APPLIEDAMOUNT = 0 where PAYMENTNUMBER = 1"));
    EXPECT_EQ(paymentState(1), QStringLiteral("Fully Applied|170.00|0.00|0.00"));

    // I80 goes back to "Printed" and owes 80 again, and the payment gets back just the 20 of this
    // row; the 150 on the other two invoices stays.
    d->exec(QStringLiteral("delete from CUSTOMERPAYMENTTRANS where INVOICENUMBER = 'I80'"));
    EXPECT_EQ(invoiceState(QStringLiteral("I80")), QStringLiteral("Printed|0.00|80.00"));
    EXPECT_EQ(paymentState(1), QStringLiteral("Partially Applied|150.00|0.00|20.00"));

    // An update is the old row undone and the new one applied.
    d->exec(QStringLiteral("update CUSTOMERPAYMENTTRANS set APPLIEDAMOUNT = 40, INVOICEBALANCE = 10 where INVOICENUMBER = 'I50'"));
    EXPECT_EQ(invoiceState(QStringLiteral("I50")), QStringLiteral("Partially Paid|40.00|10.00"));
    EXPECT_EQ(paymentState(1), QStringLiteral("Partially Applied|140.00|0.00|30.00"));

    // A discount spends none of the money; rounding adds to it.
    payment(2, QStringLiteral("50"), QStringLiteral("PAYMENTROUNDING"), QStringLiteral("0.05"));
    invoice(QStringLiteral("I60"), QStringLiteral("60"));
    // The invoice is credited with 50 + 2 = 52 and owes 8. The payment spends only the 50 out of
    // 50 + 0.05, so 0.05 is left and keeps it at "Partially Applied".
    apply(2, QStringLiteral("I60"), QStringLiteral("50"), QStringLiteral("8"), QStringLiteral("2"));
    EXPECT_EQ(paymentState(2), QStringLiteral("Partially Applied|50.00|2.00|0.05"));
    EXPECT_EQ(invoiceState(QStringLiteral("I60")), QStringLiteral("Partially Paid|52.00|8.00"));

    // Deleting the payment while its row exists would leave I60 paid by nothing, so the row has to
    // go first; the same delete is accepted afterwards.
    EXPECT_TRUE(d->refusal(QStringLiteral("delete from CUSTOMERPAYMENTS where PAYMENTNUMBER = 2"))
                    .contains(QStringLiteral("This payment has been applied; delete its applications first")));
    d->exec(QStringLiteral("delete from CUSTOMERPAYMENTTRANS where PAYMENTNUMBER = 2"));
    EXPECT_EQ(paymentState(2), QStringLiteral("Received|0.00|0.00|50.05"));
    d->exec(QStringLiteral("delete from CUSTOMERPAYMENTS where PAYMENTNUMBER = 2"));
}

TEST_F(PaymentTriggersTest, AmountsAreConvertedIntoTheInvoicesCurrency)
{
    // USD at 0.65 against the company's currency: F 0.65.
    invoice(QStringLiteral("L1"), QStringLiteral("100"));
    payment(1, QStringLiteral("200"), QStringLiteral("CURRENCYCODE, EXCHANGERATE"), QStringLiteral("'USD', 0.65"));
    apply(1, QStringLiteral("L1"), QStringLiteral("65"), QStringLiteral("0"));
    // 65 / 0.65 gives 100.00 in the invoice's currency. The currency and rate come from the
    // payment, as the insert did not name them, and the dash stands for an invoice without a
    // currency of its own.
    EXPECT_EQ(row(QStringLiteral("select REALAPPLIEDAMOUNT || '|' || CURRENCYCODE || '|' || PAYMENTEXCHANGERATE || '|' || "
                                 "coalesce(INVOICECURRENCYCODE, '-') from CUSTOMERPAYMENTTRANS where INVOICENUMBER = 'L1'")),
              QStringLiteral("100.00|USD|0.65000000|-"));
    EXPECT_EQ(invoiceState(QStringLiteral("L1")), QStringLiteral("Fully Paid|100.00|0.00"));

    // Against AUD at 0.92: F = 0.65 / 0.92 = 0.70652174; 70.65 settles 100.00.
    invoice(QStringLiteral("A1"), QStringLiteral("100"), QStringLiteral("2026-03-01"), QStringLiteral("AUD"));
    // 70.65 / 0.70652174 is about 99.997; the invoice has to end on exactly 0.00 and not keep a
    // fraction of a cent.
    apply(1, QStringLiteral("A1"), QStringLiteral("70.65"), QStringLiteral("0"));
    EXPECT_EQ(invoiceState(QStringLiteral("A1")), QStringLiteral("Fully Paid|100.00|0.00"));
    // Without the settling mark the amount is converted and rounded:
    // 35.33 / 0.70652174 = 50.0055 -> 50.01.
    invoice(QStringLiteral("A2"), QStringLiteral("100"), QStringLiteral("2026-03-01"), QStringLiteral("AUD"));
    apply(1, QStringLiteral("A2"), QStringLiteral("35.33"));
    EXPECT_EQ(invoiceState(QStringLiteral("A2")), QStringLiteral("Partially Paid|50.01|49.99"));
    // A stray settling mark on a small amount pays no more than converted.
    invoice(QStringLiteral("A3"), QStringLiteral("100"), QStringLiteral("2026-03-01"), QStringLiteral("AUD"));
    // 7.07 / 0.70652174 = 10.0068, stored as 10.01. The balance of 0 claims that the invoice is
    // settled, but 89.99 stays due.
    apply(1, QStringLiteral("A3"), QStringLiteral("7.07"), QStringLiteral("0"));
    EXPECT_EQ(invoiceState(QStringLiteral("A3")), QStringLiteral("Partially Paid|10.01|89.99"));
    // The payment counts in its own currency: 65 + 70.65 + 35.33 + 7.07 = 178.05 out of 200,
    // whatever the invoices were credited with.
    EXPECT_EQ(paymentState(1), QStringLiteral("Partially Applied|178.05|0.00|21.95"));
}

TEST_F(PaymentTriggersTest, RefusalsWriteNothing)
{
    invoice(QStringLiteral("I100"), QStringLiteral("100"));
    invoice(QStringLiteral("C40"), QStringLiteral("-40"));
    // The sizes decide which limit is met. Payment 1 holds more than I100 owes, so its cases run
    // into the invoice's limit; payment 2 holds less, so 31 runs into its own limit of 30 while
    // I100 could still take it.
    payment(1, QStringLiteral("150"));
    payment(2, QStringLiteral("30"));
    const QString pastInvoice = QStringLiteral("The amount applied is more than the balance due of invoice ");
    const QString pastPayment = QStringLiteral("The amount applied is more than the unapplied amount of payment ");
    struct Case {
        QString sql;
        QString message;
    };
    // The limit works by sign as well as by size: an invoice takes no negative amount, and a
    // credit no positive one and nothing below its own -40.
    const Case cases[] = {
        {applySql(1, QStringLiteral("I100"), QStringLiteral("101")), pastInvoice + QStringLiteral("I100")},
        // applied and discount together
        {applySql(1, QStringLiteral("I100"), QStringLiteral("99"), QStringLiteral("null"), QStringLiteral("2")),
         pastInvoice + QStringLiteral("I100")},
        {applySql(1, QStringLiteral("I100"), QStringLiteral("-5")), pastInvoice + QStringLiteral("I100")},
        {applySql(1, QStringLiteral("C40"), QStringLiteral("-41")), pastInvoice + QStringLiteral("C40")},
        {applySql(1, QStringLiteral("C40"), QStringLiteral("5")), pastInvoice + QStringLiteral("C40")},
        {applySql(2, QStringLiteral("I100"), QStringLiteral("31")), pastPayment + QStringLiteral("2")},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(d->refusal(c.sql).contains(c.message)) << c.sql.toStdString();
    // Checked after all the cases together: not one row was left behind, and neither the invoice
    // nor payment 2 has moved.
    EXPECT_EQ(row(QStringLiteral("select count(*) from CUSTOMERPAYMENTTRANS")), QStringLiteral("0"));
    EXPECT_EQ(invoiceState(QStringLiteral("I100")), QStringLiteral("Printed|0.00|100.00"));
    EXPECT_EQ(paymentState(2), QStringLiteral("Received|0.00|0.00|30.00"));

    // A credit raises what is left; the invoice is then paid in full, once.
    apply(2, QStringLiteral("C40"), QStringLiteral("-40"), QStringLiteral("0"));
    // Applying -40 to a payment of 30 leaves 30 + 40 = 70, which the next row spends in full on
    // I100.
    EXPECT_EQ(paymentState(2), QStringLiteral("Partially Applied|-40.00|0.00|70.00"));
    apply(2, QStringLiteral("I100"), QStringLiteral("70"));
    EXPECT_EQ(invoiceState(QStringLiteral("C40")), QStringLiteral("Fully Paid|-40.00|0.00"));
    // I100 still owes 30 after the 70. Payment 1 has its whole 150 left, so 31 can be refused only
    // because of the invoice.
    EXPECT_TRUE(d->refusal(applySql(1, QStringLiteral("I100"), QStringLiteral("31")))
                    .contains(pastInvoice + QStringLiteral("I100")));
    EXPECT_EQ(paymentState(1), QStringLiteral("Received|0.00|0.00|150.00"));
}

TEST_F(PaymentTriggersTest, DepositAndCreditUsedFollowTheirPayments)
{
    invoice(QStringLiteral("I100"), QStringLiteral("100"));
    invoice(QStringLiteral("I300"), QStringLiteral("300"));
    d->exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, UNAPPLIEDAMOUNT, "
                           "DEPOSITSTATUS) values (7, 'C3', 250, 250, 'Received')"));
    // Both payments claim the full 250 of one deposit. Entering them is allowed; the deposit's
    // limit is enforced when their rows are applied.
    payment(1, QStringLiteral("250"), QStringLiteral("PAYMENTSTYLE, DEPOSITNUMBER"), QStringLiteral("'Use Customer Deposit', 7"));
    payment(2, QStringLiteral("250"), QStringLiteral("PAYMENTSTYLE, DEPOSITNUMBER"), QStringLiteral("'Use Customer Deposit', 7"));
    const QString deposit = QStringLiteral("select DEPOSITSTATUS || '|' || APPLIEDAMOUNT || '|' || UNAPPLIEDAMOUNT || '|' || "
                                           "iif(LASTAPPLIEDDATE = CURRENT_DATE, 'Y', 'N') from CUSTOMERDEPOSITS where DEPOSITNUMBER = 7");
    apply(1, QStringLiteral("I100"), QStringLiteral("100"));
    EXPECT_EQ(row(deposit), QStringLiteral("Partially Applied|100.00|150.00|Y"));
    // A second payment of the same deposit cannot spend it twice.
    EXPECT_TRUE(d->refusal(applySql(2, QStringLiteral("I300"), QStringLiteral("200")))
                    .contains(QStringLiteral("The amount applied is more than the unapplied amount of deposit 7")));
    apply(2, QStringLiteral("I300"), QStringLiteral("150"));
    EXPECT_EQ(row(deposit), QStringLiteral("Fully Applied|250.00|0.00|Y"));
    // Takes back the rows of both payments at once. The deposit returns to its starting state, and
    // its last applied date is cleared too, which is why the query shows a missing date as a dash.
    d->exec(QStringLiteral("delete from CUSTOMERPAYMENTTRANS"));
    EXPECT_EQ(row(QStringLiteral("select DEPOSITSTATUS || '|' || APPLIEDAMOUNT || '|' || UNAPPLIEDAMOUNT || '|' || "
                                 "coalesce(LASTAPPLIEDDATE, '-') from CUSTOMERDEPOSITS where DEPOSITNUMBER = 7")),
              QStringLiteral("Received|0.00|250.00|-"));

    // "Match Credits to Invoices": the credit rises towards 0 and is matched once.
    invoice(QStringLiteral("C40"), QStringLiteral("-40"));
    // Two payments name the same credit, so that the second can try to use it again after the
    // first.
    payment(3, QStringLiteral("40"), QStringLiteral("PAYMENTSTYLE, CREDITNUMBER"), QStringLiteral("'Match Credits to Invoices', 'C40'"));
    payment(4, QStringLiteral("40"), QStringLiteral("PAYMENTSTYLE, CREDITNUMBER"), QStringLiteral("'Match Credits to Invoices', 'C40'"));
    // One row moves two documents: I100 is paid 40 of its 100, and the credit goes from -40 to
    // 0.00 due, although the row names only I100.
    apply(3, QStringLiteral("I100"), QStringLiteral("40"));
    EXPECT_EQ(invoiceState(QStringLiteral("C40")), QStringLiteral("Fully Paid|-40.00|0.00"));
    EXPECT_EQ(invoiceState(QStringLiteral("I100")), QStringLiteral("Partially Paid|40.00|60.00"));
    // I300 owes 300 and payment 4 holds 40, so neither refuses the 40. The credit has nothing
    // left, and it is the one named in the message.
    EXPECT_TRUE(d->refusal(applySql(4, QStringLiteral("I300"), QStringLiteral("40")))
                    .contains(QStringLiteral("The amount applied is more than the balance due of credit C40")));
    // While it has rows a payment keeps the credit they moved.
    EXPECT_TRUE(d->refusal(QStringLiteral("update CUSTOMERPAYMENTS set CREDITNUMBER = null where PAYMENTNUMBER = 3"))
                    .contains(QStringLiteral("This payment has been applied; delete its applications first")));
    // The deletion finds the credit through the payment, so the payment's credit number must still
    // be there at this point. Afterwards C40 has its -40 back, and the update refused above goes
    // through.
    d->exec(QStringLiteral("delete from CUSTOMERPAYMENTTRANS where PAYMENTNUMBER = 3"));
    EXPECT_EQ(invoiceState(QStringLiteral("C40")), QStringLiteral("Printed|0.00|-40.00"));
    d->exec(QStringLiteral("update CUSTOMERPAYMENTS set CREDITNUMBER = null where PAYMENTNUMBER = 3"));
}

TEST_F(PaymentTriggersTest, TwoWorkstationsCannotBothSettleOneInvoice)
{
    invoice(QStringLiteral("I100"), QStringLiteral("100"));
    payment(1, QStringLiteral("100"));
    payment(2, QStringLiteral("100"));
    // Another attachment sees only committed rows, so the invoice and both payments have to be
    // committed before it reads.
    d->commit();
    Attachment other(path);
    // The read puts the second attachment to work before the first one settles the invoice, as on
    // a workstation where the invoice still looks open.
    other.value(QStringLiteral("select count(*) from SALESINVOICEHEADER"));
    d->exec(applySql(1, QStringLiteral("I100"), QStringLiteral("100"), QStringLiteral("0")));
    // Committed before the other attempt, so the second writer meets a finished payment and not a
    // row still held by an open transaction.
    d->commit();
    // Payment 2 has its full 100 unapplied; it is refused because the invoice owes nothing any
    // more, even though this attachment was at work before that was so.
    EXPECT_TRUE(other.refusal(applySql(2, QStringLiteral("I100"), QStringLiteral("100"), QStringLiteral("0")))
                    .contains(QStringLiteral("The amount applied is more than the balance due of invoice I100")));
    // Ends the transaction of the refused attempt, so the count below is read in a new one.
    other.transaction.rollback();
    EXPECT_EQ(other.value(QStringLiteral("select count(*) from CUSTOMERPAYMENTTRANS where PAYMENTNUMBER = 2")).toInt(), 0);
    // The invoice is paid once: 100.00 and not 200.00, with nothing due.
    EXPECT_EQ(invoiceState(QStringLiteral("I100")), QStringLiteral("Fully Paid|100.00|0.00"));
}

} // namespace
