// The apply list of a customer payment on its own: which documents it
// lists and in what order, their amounts in the payment's currency, the
// proposed discounts, and the rules of ticking, typing, "Select All" and
// "Auto Apply" on the selection page, with the checks of each stored row.
#include "invoicing/paymentapplication.h"

#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using db::Decimal;
namespace f = invoicing::applyfields;

// Amounts are given as text so that figures such as 1.25 or 0.70652174 reach the Decimal as
// written, without passing through a double.
Decimal money(const char *text) { return Decimal::parse(QLatin1String(text)); }

QString amountText(const QVariant &v) { return documents::decimalValue(v).rounded(2).toString(); }

// The page over a list of rows typed in, with the payment's unapplied
// amount; messages are recorded and answered OK.
class ApplyPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each message is kept in the order it was shown, so a test can tell which rule refused a
        // row by its text. The OK answer lets the calling code go on without a dialog.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::modalResultOf(ui::BtnOK);
        });
        list = std::make_unique<db::MemTable>();
        invoicing::DefineApplyList(*list);
        // Both callbacks read members when they are called, not now. A test can therefore change
        // the unapplied amount halfway and the page sees it at once. The second one goes through
        // the page member, which is still null until this assignment is done, so it can serve only
        // calls made after construction.
        page = std::make_unique<documents::TSelectionPage>(
            invoicing::ApplyPageDecl([this] { return unapplied; }, [this] { return page->total(); }), list.get());
    }
    void TearDown() override
    {
        // The page was given a plain pointer to the list, so it goes first; the other order would
        // leave it pointing at a deleted list.
        page.reset();
        list.reset();
    }

    // Adds an unticked row with nothing applied, written and posted on the list itself and not
    // through storeCurrentRow as the typed changes are. The discount stands for the one proposed
    // when the list is built.
    void row(const char *number, const char *date, const char *outstanding, const char *discount = "0")
    {
        list->append();
        list->fieldByName(f::SelectLine).setValue(false);
        list->fieldByName(f::InvoiceNumber).setValue(QLatin1String(number));
        list->fieldByName(f::InvoiceDate).setValue(QDate::fromString(QLatin1String(date), Qt::ISODate));
        list->fieldByName(f::InvoiceOutstanding).setValue(QVariant::fromValue(money(outstanding)));
        list->fieldByName(f::DiscountAmount).setValue(QVariant::fromValue(money(discount)));
        list->fieldByName(f::AppliedAmount).setValue(QVariant::fromValue(Decimal(0)));
        // Comes after the outstanding, discount and applied amounts are set and before the post,
        // as it works on the row still being added.
        invoicing::SettleRowBalance(*list);
        list->post();
    }
    // Makes the row with this number the current one. The readers applied and discount go through
    // it too, so asking for an amount also moves the list's current row.
    bool go(const char *number)
    {
        return list->locate(f::InvoiceNumber, QLatin1String(number));
    }
    // A change typed into a cell of the row, stored as the page stores it.
    bool change(const char *number, const QString &field, const QVariant &value)
    {
        EXPECT_TRUE(go(number));
        list->edit();
        list->fieldByName(field).setValue(value);
        // False means the row was refused: it is then still in edit with the typed value, and the
        // caller has to cancel before it goes on to another row.
        return page->storeCurrentRow();
    }
    // Goes through the same path as a typed amount, so ticking can be refused in the same way and
    // leaves the row in edit when it is.
    bool tick(const char *number, bool on = true) { return change(number, f::SelectLine, on); }
    QString applied(const char *number)
    {
        go(number);
        return amountText(list->fieldByName(f::AppliedAmount).value());
    }
    QString discount(const char *number)
    {
        go(number);
        return amountText(list->fieldByName(f::DiscountAmount).value());
    }
    // Worked out from the page's running total and not by adding up the rows, so a total that
    // drifted from the rows would show here.
    QString newBalance() const { return (unapplied - page->total()).rounded(2).toString(); }
    void autoApply()
    {
        page->inOneRepaint([this] {
            // The balance is handed over as a function, not as a number, because it falls with
            // each row that is posted: with 170 to apply, the row after one of 100 has to see 70.
            invoicing::AutoApply(*list, unapplied, [this] { return unapplied - page->total(); },
                                 [this] { list->post(); });
        });
    }

    // The callbacks given to the page read this on each call, so setting it in the middle of a
    // test changes the New Balance without touching the rows.
    Decimal unapplied = Decimal(0);
    QStringList messages;
    std::unique_ptr<db::MemTable> list;
    std::unique_ptr<documents::TSelectionPage> page;
};

TEST_F(ApplyPageTest, TickingAppliesTheNewBalanceUpToTheOutstandingLessDiscount)
{
    unapplied = money("30");
    row("I100", "2026-03-01", "100");
    row("I50", "2026-03-02", "50", "1.25");
    row("I80", "2026-03-03", "80");
    EXPECT_EQ(newBalance(), QStringLiteral("30.00"));
    // I50 could take 50 - 1.25 = 48.75, but only 30 is unapplied, so 30 is what it gets.
    ASSERT_TRUE(tick("I50"));
    EXPECT_EQ(applied("I50"), QStringLiteral("30.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("0.00"));
    // With nothing left a ticked row applies nothing.
    ASSERT_TRUE(tick("I100"));
    EXPECT_EQ(applied("I100"), QStringLiteral("0.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("0.00"));
    // Unticking clears the row's amount and its discount; ticking again
    // does not bring the discount back.
    ASSERT_TRUE(tick("I50", false));
    EXPECT_EQ(applied("I50") + QLatin1Char('|') + discount("I50"), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("30.00"));
    ASSERT_TRUE(tick("I50"));
    EXPECT_EQ(applied("I50") + QLatin1Char('|') + discount("I50"), QStringLiteral("30.00|0.00"));

    // More than enough: the outstanding less the discount.
    unapplied = money("500");
    ASSERT_TRUE(tick("I80"));
    EXPECT_EQ(applied("I80"), QStringLiteral("80.00"));
    // 500 less the 30 on I50 and the 80 on I80. I100 is still ticked with the 0.00 it got earlier:
    // raising the unapplied amount does not work out stored rows again.
    EXPECT_EQ(newBalance(), QStringLiteral("390.00"));
    // Getting less than a row's outstanding, or nothing, is not a refusal, so no message may have
    // been shown on the way.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(ApplyPageTest, SelectAllTicksTheRowsShownInTheirOrderEachSeeingTheBalanceLeft)
{
    unapplied = money("120");
    row("I50", "2026-03-05", "50");
    row("I100", "2026-03-01", "100");
    // I50 was added first but has the later date. I100 comes before it in the list and takes 100
    // of the 120, which leaves 20 for I50; in the order of adding it would have been 50 and 70.
    page->selectAll(true);
    EXPECT_EQ(applied("I100") + QLatin1Char('|') + applied("I50"), QStringLiteral("100.00|20.00"));
    page->selectAll(false);
    // Rows of one date keep the order they were added in as each is stored.
    unapplied = money("25");
    row("S1", "2026-03-03", "10");
    row("S2", "2026-03-03", "10");
    row("S3", "2026-03-03", "10");
    page->selectAll(true);
    QStringList order;
    // Read by position, because the order itself is being tested; finding the rows by number, as
    // applied does, would not show it.
    for (int r = 0; r < list->recordCount(); ++r)
        order << list->valueAt(r, f::InvoiceNumber).toString() + QLatin1Char('=')
                     + amountText(list->valueAt(r, f::AppliedAmount));
    // I100 has the earliest date and takes all 25, so the rows after it are ticked with 0.00. The
    // three rows of 3 March stand between it and I50 although they were added last.
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("I100=25.00 S1=0.00 S2=0.00 S3=0.00 I50=0.00"));
    page->selectAll(false);
    unapplied = money("25");
    list->locate(f::InvoiceNumber, QStringLiteral("I100"));
    list->deleteRecord();
    list->locate(f::InvoiceNumber, QStringLiteral("I50"));
    list->deleteRecord();
    // The two rows were deleted on the list directly, so the page's running total is set anew
    // before it is used for the rows that remain.
    page->resetTotal();
    // Now the rows of one date share the 25: 10 and 10, then the 5 that is left. A changed order
    // among them would move the short amount to another row.
    page->selectAll(true);
    EXPECT_EQ(applied("S1") + QLatin1Char('|') + applied("S2") + QLatin1Char('|') + applied("S3"),
              QStringLiteral("10.00|10.00|5.00"));
    page->selectAll(false);
    list->emptyTable();
    page->resetTotal();
    unapplied = money("120");
    row("I50", "2026-03-05", "50");
    row("I100", "2026-03-01", "100");
    // The same two rows as at the start, after the list was emptied and the total reset. The same
    // split shows that nothing is carried over from the earlier rounds.
    page->selectAll(true);
    EXPECT_EQ(applied("I100") + QLatin1Char('|') + applied("I50"), QStringLiteral("100.00|20.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("0.00"));
    page->selectAll(false);
    EXPECT_EQ(applied("I100") + QLatin1Char('|') + applied("I50"), QStringLiteral("0.00|0.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("120.00"));
}

TEST_F(ApplyPageTest, ACreditAppliesItsNegativeOutstandingAndRaisesTheNewBalance)
{
    unapplied = money("10");
    row("I100", "2026-03-01", "100");
    row("C40", "2026-03-02", "-40");
    // The 10 unapplied does not limit a credit: it applies its whole -40, and the New Balance
    // becomes 10 - (-40) = 50.
    ASSERT_TRUE(tick("C40"));
    EXPECT_EQ(applied("C40"), QStringLiteral("-40.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("50.00"));
}

TEST_F(ApplyPageTest, AutoApplyCoversRowsInDateOrderAndNeverSettlesPastTheDiscount)
{
    unapplied = money("170");
    row("I80", "2026-03-03", "80");
    row("I100", "2026-03-01", "100");
    row("I50", "2026-03-02", "50");
    // The rows were added in another order than their dates. By date, 100 and 50 are covered in
    // full and the last 20 of the 170 goes to I80 as a part payment.
    autoApply();
    EXPECT_EQ(applied("I100") + QLatin1Char('|') + applied("I50") + QLatin1Char('|') + applied("I80"),
              QStringLiteral("100.00|50.00|20.00"));
    EXPECT_EQ(page->total().rounded(2).toString(), QStringLiteral("170.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("0.00"));

    // Exactly enough for an invoice with a proposed discount: its
    // outstanding less the discount, the discount left over.
    list->emptyTable();
    page->resetTotal();
    unapplied = money("100");
    row("D100", "2026-03-01", "100", "2");
    autoApply();
    // Applying the full 100 would, with the discount of 2, settle 102 on an invoice of 100.
    EXPECT_EQ(applied("D100"), QStringLiteral("98.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("2.00"));

    // Nothing to apply: nothing happens.
    list->emptyTable();
    page->resetTotal();
    unapplied = Decimal(0);
    row("Z1", "2026-03-01", "10");
    autoApply();
    EXPECT_EQ(applied("Z1"), QStringLiteral("0.00"));
}

TEST_F(ApplyPageTest, TypedAmountsAreCheckedAsTheyAreStored)
{
    unapplied = money("150");
    // The discount of 2 lowers the most that can be typed here to 98, which the cases below
    // approach from both sides.
    row("I100", "2026-03-01", "100", "2");
    row("C40", "2026-03-02", "-40");
    row("I80", "2026-03-03", "80");
    struct Case {
        const char *number;
        const char *typed;
        bool ticked;
        QString message; // blank: stored
    };
    // Two rules show here: applied and discount together may not go past the outstanding, and an
    // amount has to have the sign of its document. So 99 + 2 = 101 is refused on I100, -5 has the
    // wrong sign, and -41 goes past -40. The accepted 98 comes last because it stays on I100 and
    // the steps after the loop start from it.
    const Case cases[] = {
        {"I100", "120", false, invoicing::kPastOutstanding},
        {"I100", "99", false, invoicing::kPastOutstanding}, // 99 + 2 discount
        {"I100", "-5", false, invoicing::kPastOutstanding},
        {"C40", "5", false, invoicing::kPastOutstanding},
        {"C40", "-41", false, invoicing::kPastOutstanding},
        {"I100", "98", false, QString()},
    };
    for (const Case &c : cases) {
        messages.clear();
        const bool stored = change(c.number, f::AppliedAmount, QVariant::fromValue(money(c.typed)));
        EXPECT_EQ(stored, c.message.isEmpty()) << c.number << " " << c.typed;
        EXPECT_EQ(messages.value(0), c.message) << c.number << " " << c.typed;
        if (!stored) {
            // The typed amount stays in edit; nothing else changed.
            EXPECT_TRUE(list->isEditing());
            EXPECT_EQ(amountText(list->fieldByName(f::AppliedAmount).value()), money(c.typed).rounded(2).toString());
            // Drops the refused amount, so the next case starts from the stored row and not from
            // one still in edit.
            list->cancel();
        }
    }
    // I100 now holds 98 but is not ticked, and the total takes in ticked rows only, so the whole
    // 150 is still there.
    EXPECT_EQ(newBalance(), QStringLiteral("150.00"));
    // A ticked row may not leave the New Balance below 0.
    ASSERT_TRUE(tick("I80"));
    EXPECT_EQ(newBalance(), QStringLiteral("70.00"));
    // Ticked, a row keeps an amount it has that the New Balance does not
    // pass, and may not then leave the New Balance below 0.
    messages.clear();
    // I100 keeps the 98 typed earlier, but only 70 is left after I80: 70 - 98 would be -28.
    EXPECT_FALSE(tick("I100"));
    EXPECT_EQ(messages.value(0), invoicing::kPastNewBalance);
    list->cancel();
    // With the amount back at 0, ticking works one out again: 98 after the discount, cut down to
    // the 70 still left.
    ASSERT_TRUE(change("I100", f::AppliedAmount, QVariant::fromValue(Decimal(0))));
    ASSERT_TRUE(tick("I100"));
    EXPECT_EQ(applied("I100"), QStringLiteral("70.00"));
    // With its discount of 2 the row would settle 73 of 100, so the outstanding does not stand in
    // the way; the 1 too many is counted against the New Balance.
    EXPECT_FALSE(change("I100", f::AppliedAmount, QVariant::fromValue(money("71"))));
    EXPECT_EQ(messages.value(0), invoicing::kPastNewBalance);
    list->cancel();
    // A discount lowers the applied amount to what it leaves.
    ASSERT_TRUE(change("I80", f::DiscountAmount, QVariant::fromValue(money("5"))));
    EXPECT_EQ(applied("I80"), QStringLiteral("75.00"));
    EXPECT_EQ(newBalance(), QStringLiteral("5.00"));
    // What is written: negative amounts first, then in list order.
    ASSERT_TRUE(tick("C40"));
    QStringList written;
    // By date C40 stands between the two invoices, yet it comes out first. A credit raises what
    // the payment has left, so writing it ahead of the invoices gives them that money to draw on.
    for (const invoicing::ApplicationRow &a : invoicing::SelectedApplications(*list))
        written << a.invoiceNumber + QLatin1Char('=') + a.applied.rounded(2).toString();
    EXPECT_EQ(written.join(QLatin1Char(' ')), QStringLiteral("C40=-40.00 I100=70.00 I80=75.00"));
}

TEST(ProposedDiscount, ByTheStyleOfThePayment)
{
    // The terms cases below set their discount date on this day, the day before and the day after.
    const QDate paid(2026, 3, 10);
    struct Case {
        const char *style;
        const char *fixed;
        const char *outstanding;
        bool applies;
        QDate discountDate;
        const char *percent;
        const char *rate;
        const char *expected;
    };
    // Terms give the discount when the document allows it and the payment date is not past the
    // discount date, that day included: 2.5 % of 200 is 5.00 on the 10th and 0.00 with a date of
    // the 9th. The style is matched without regard to case. A fixed percentage looks at neither
    // the flag nor the date, and a blank style proposes nothing even where both percentages are
    // set.
    const Case cases[] = {
        {"Terms Percentage", "0", "200", true, QDate(2026, 3, 10), "2.5", "1", "5.00"},
        {"Terms Percentage", "0", "200", true, QDate(2026, 3, 9), "2.5", "1", "0.00"},
        {"terms percentage", "0", "200", true, QDate(2026, 3, 11), "2.5", "1", "5.00"},
        {"Terms Percentage", "0", "200", false, QDate(2026, 3, 11), "2.5", "1", "0.00"},
        {"Fixed Percentage", "1.5", "80", false, QDate(), "0", "1", "1.20"},
        {"", "1.5", "80", true, QDate(2026, 3, 11), "2.5", "1", "0.00"},
        // worked out in the document's currency, then converted: 5.00 x 0.65
        {"Terms Percentage", "0", "200", true, QDate(2026, 3, 10), "2.5", "0.65", "3.25"},
        // 1.5 % of 33.33 is 0.50 (0.49995); x 0.70652174 = 0.35
        {"Fixed Percentage", "1.5", "33.33", false, QDate(), "0", "0.70652174", "0.35"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(invoicing::ProposedDiscount(QLatin1String(c.style), money(c.fixed), money(c.outstanding), c.applies,
                                              c.discountDate, money(c.percent), paid, money(c.rate))
                      .rounded(2)
                      .toString(),
                  QLatin1String(c.expected))
            << c.style << " " << c.outstanding << " " << c.rate;
}

// The list read from the database.
class ApplyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.setDatabaseName(testsupport::freshCompanyDatabase());
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
    }
    // A rollback and not a commit, and it comes before the close: what a test wrote is undone
    // while the attachment is still open.
    void TearDown() override
    {
        if (transaction.inTransaction())
            transaction.rollback();
        database.close();
    }
    // Runs in the transaction that the tests also hand to the calls under test, because rows not
    // yet committed can be read only from inside it.
    void exec(const QString &sql) { db::execSql(database, sql, {}, &transaction); }
    void invoice(const char *number, const char *date, const char *amount, const char *customer = "C3",
                 const char *currency = nullptr, bool printed = true)
    {
        // A missing currency is written as a real null, so the quotes are put on with the value
        // and not in the statement.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, CURRENCYCODE, SITENAME) "
                            "values ('%1', '%2', '%3', %4, 'Main')")
                 .arg(QLatin1String(number), QLatin1String(date), QLatin1String(customer),
                      currency ? QStringLiteral("'%1'").arg(QLatin1String(currency)) : QStringLiteral("null")));
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) "
                            "values ('%1', 1, 10, %2)")
                 .arg(QLatin1String(number), QLatin1String(amount)));
        // Marked as printed in a separate update, once the line with the amount exists. Left out,
        // the invoice stays a planned one, which the apply list passes over.
        if (printed)
            exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '%1'")
                     .arg(QLatin1String(number)));
    }
    QString listed(db::MemTable &list)
    {
        QStringList rows;
        for (int r = 0; r < list.recordCount(); ++r)
            rows << list.valueAt(r, f::InvoiceNumber).toString() + QLatin1Char('=')
                        + amountText(list.valueAt(r, f::InvoiceOutstanding));
        return rows.join(QLatin1Char(' '));
    }

    // A payment received from C3 on 10 March 2026, nothing applied yet.
    static invoicing::ApplyPayment receivedOfC3(int number)
    {
        // Fills only the structure and inserts no payment row. That is enough for building a list;
        // a test that writes applications has to insert the payment as well.
        invoicing::ApplyPayment payment;
        payment.paymentNumber = number;
        payment.customer = QStringLiteral("C3");
        payment.style = invoicing::kReceivedPayment;
        payment.status = invoicing::kPaymentReceived;
        payment.paymentDate = QDate(2026, 3, 10);
        return payment;
    }
    // An invoice of the amount whose line holds the retention back.
    void invoiceWithRetention(const char *number, const char *date, const char *amount, const char *retention)
    {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('%1', '%2', 'C3')")
                 .arg(QLatin1String(number), QLatin1String(date)));
        // The line keeps its full amount with the retention beside it, so taking the one from the
        // other is left to the code under test.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE, "
                            "RETENTIONNETTPRICE) values ('%1', 1, 10, %2, %3)")
                 .arg(QLatin1String(number), QLatin1String(amount), QLatin1String(retention)));
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '%1'")
                 .arg(QLatin1String(number)));
    }
    db::Database database;
    // Bound to the database above, so it is declared after it and destroyed before it.
    db::Transaction transaction{&database};
};

TEST_F(ApplyListTest, OpenDocumentsOfTheCustomerInDateOrderConvertedOnceACurrency)
{
    invoice("I80", "2026-03-03", "80");
    invoice("I100", "2026-03-01", "100");
    invoice("A100", "2026-03-02", "100", "C3", "AUD");
    invoice("C40", "2026-03-02", "-40");
    invoice("A200", "2026-03-04", "200", "C3", "AUD");
    invoice("P1", "2026-03-01", "10", "C3", nullptr, false);   // planned
    invoice("O1", "2026-03-01", "10", "Other");                 // another customer
    invoice("F1", "2026-03-01", "30");
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, CUSTOMER, PAYMENTAMOUNT) values (9, 'C3', 30)"));
    // This row pays F1 in full, so the invoice has nothing outstanding when the list is built.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) values (9, 'F1', 30)"));

    invoicing::ApplyPayment payment = receivedOfC3(1);
    payment.currencyCode = QStringLiteral("USD");
    QStringList asked;
    // Notes each currency it is asked for, so the test can tell whether a rate is fetched once for
    // a currency or once for a document. A blank code stands for documents without a currency of
    // their own.
    const invoicing::DocumentRate rate = [&asked](const QString &currency) {
        asked << currency;
        return currency == QLatin1String("AUD") ? money("0.70652174") : money("0.65");
    };
    db::MemTable list;
    invoicing::DefineApplyList(list);
    // Eight documents were entered; the planned one, the other customer's and the paid one drop
    // out.
    EXPECT_EQ(invoicing::BuildApplyList(list, payment, database, &transaction, rate), 5);
    // Same dates keep the order they were read in: by creation.
    EXPECT_EQ(listed(list), QStringLiteral("I100=65.00 A100=70.65 C40=-26.00 I80=52.00 A200=141.30"));
    asked.sort();
    // Sorted first because the order of asking does not matter. Five documents lead to two
    // questions: the blank code for I100, C40 and I80, and AUD for A100 and A200.
    EXPECT_EQ(asked.join(QLatin1Char(',')), QStringLiteral(",AUD"));
    EXPECT_EQ(list.valueAt(0, f::SiteName).toString(), QStringLiteral("Main"));
    EXPECT_FALSE(list.valueAt(0, f::SelectLine).toBool());

    // A credit matched to invoices never lists its own credit; a payment
    // fully applied lists nothing.
    payment.style = invoicing::kMatchCredits;
    payment.creditNumber = QStringLiteral("C40");
    // The same list is filled again and comes out without C40 and without doubled rows, so
    // building replaces what was there.
    invoicing::BuildApplyList(list, payment, database, &transaction, rate);
    EXPECT_EQ(listed(list), QStringLiteral("I100=65.00 A100=70.65 I80=52.00 A200=141.30"));
    payment.status = invoicing::kFullyApplied;
    // The status alone empties the list, although the invoices are still open.
    EXPECT_EQ(invoicing::BuildApplyList(list, payment, database, &transaction, rate), 0);
}

// An invoice of 1,000.00 with 50.00 retention held back offers 950.00,
// what the database accepts against it, with the retention beside it: the
// whole offer is stored, a cent more is refused.
TEST_F(ApplyListTest, AnInvoiceHoldingRetentionOffersItsBalanceLessTheRetention)
{
    invoiceWithRetention("R1", "2026-03-01", "1000", "50");
    invoice("I80", "2026-03-02", "80");
    // The payment holds 1,080, more than R1 can take, so the refusal further down comes from the
    // invoice's limit and not from the payment's.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, CUSTOMER, PAYMENTAMOUNT) values (9, 'C3', 1080)"));
    const invoicing::ApplyPayment payment = receivedOfC3(9);
    db::MemTable list;
    invoicing::DefineApplyList(list);
    ASSERT_EQ(invoicing::BuildApplyList(list, payment, database, &transaction,
                                        [](const QString &) { return money("1"); }),
              2);
    EXPECT_EQ(listed(list), QStringLiteral("R1=950.00 I80=80.00"));
    EXPECT_EQ(amountText(list.valueAt(0, f::RetentionHeld)), QStringLiteral("50.00"));
    EXPECT_EQ(amountText(list.valueAt(1, f::RetentionHeld)), QStringLiteral("0.00"));
    EXPECT_EQ(amountText(list.valueAt(0, f::InvoiceBalance)), QStringLiteral("950.00"));

    const auto write = [&](const char *amount) {
        invoicing::ApplicationRow a;
        a.invoiceNumber = QStringLiteral("R1");
        a.outstanding = money("950");
        a.applied = money(amount);
        a.balance = money("950") - a.applied;
        invoicing::WriteApplications(database, &transaction, 9, {a});
    };
    // 950.01 is still below the invoice's 1,000, so it is the retention that makes it too much.
    // The same transaction then takes the 950, so the refused row has left nothing behind.
    EXPECT_THROW(write("950.01"), db::DbError);
    write("950");
    // The invoice counts as fully paid with 950 although its lines come to 1,000: the retention of
    // 50 is not part of the balance due.
    EXPECT_EQ(db::selectValue(database, QStringLiteral("select INVOICESTATUS || '|' || AMOUNTPAID || '|' || BALANCEDUE "
                                                       "from SALESINVOICEHEADER where INVOICENUMBER = 'R1'"),
                              {}, &transaction)
                  .toString(),
              QStringLiteral("Fully Paid|950.00|0.00"));
}

} // namespace
