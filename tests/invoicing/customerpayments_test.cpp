// The customer payments screen driven as a user drives it: a payment
// entered and saved, applied on "Apply to Invoices" with "Auto Apply" and
// "Update Selected Invoices", an application deleted from "History", typed
// amounts refused in the list, the cascades of a deposit and a credit, and
// the accounting link's rules for deleting an application.
#include "../documents/documentstest.h"

#include "core/frmdberror.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "documents/selectionpage.h"
#include "invoicing/frmcustomerpayments.h"
#include "invoicing/paymentapplication.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "support/testdb.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>
#include <thread>

namespace {

using invoicing::ShowCustomerPayments;
using invoicing::TfrmCustomerPayments;
namespace f = invoicing::applyfields;

// Fixture with one customer and three printed invoices, 230.00 in all. Tests enter a payment on
// the detail page, apply it from an in-memory list of open invoices and then compare three places:
// the list, the payment row and the invoice rows. Screen helpers settle the event loop after
// input, and the row helpers read what has been committed.
class CustomerPaymentsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterPaymentScreens();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('C3', 'C3')")});
        // The dates rise from one invoice to the next, so filling the oldest first gives a
        // definite order: I100, I50, I80.
        invoice("I100", "2026-03-01", "100");
        invoice("I50", "2026-03-02", "50");
        invoice("I80", "2026-03-03", "80");
        testsupport::setUpDone("CustomerPaymentsTest");
    }

    void invoice(const char *number, const char *date, const char *amount)
    {
        // The order matters: the line needs its header, and the invoice is marked printed once it
        // has an amount. The amount is placed in the statement as a bare number, so "-40" makes a
        // credit.
        rows({QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('%1', '%2', 'C3')")
                  .arg(QLatin1String(number), QLatin1String(date)),
              QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) "
                             "values ('%1', 1, 10, %2)")
                  .arg(QLatin1String(number), QLatin1String(amount)),
              QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '%1'")
                  .arg(QLatin1String(number))});
    }

    TfrmCustomerPayments *open(int payment = 0)
    {
        // Payment 0 stands for none: the routine then gets an empty list and the screen opens
        // without looking for a payment.
        core::CallOpenRoutine(QStringLiteral("ShowCustomerPayments"), payment ? QVariantList{payment} : QVariantList{});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmCustomerPayments *>(w); s && s->isVisible()) {
                activate(s);
                settle();
                return s;
            }
        return nullptr;
    }

    static void settle()
    {
        // Fifteen rounds of at least 10 ms let queued signals, delayed page changes and reloads
        // finish before a test looks at the result.
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    static void type(QWidget *edit, const QString &text)
    {
        auto *line = qobject_cast<QLineEdit *>(edit);
        // A compound control is not itself a line edit, so the first one inside it is used. The
        // widget passed in must exist, since it is searched.
        if (!line)
            line = edit->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        settle();
    }

    QString row(const QString &sql) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        // A transaction of its own cannot see what the screen has written but not committed, so
        // the result is what another user would find.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        q.execute();
        QStringList values;
        // Takes the first row and joins its columns with a bar. When nothing matches the answer is
        // an empty string, which fails a comparison instead of stopping the test.
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i));
        q.close();
        read.commit();
        return values.join(QLatin1Char('|'));
    }
    int count(const QString &table) const
    {
        // The text is added straight after "from", so a caller may pass a condition along with the
        // table name.
        return committed(QStringLiteral("select count(*) from ") + table).toInt();
    }
    QString invoiceState(const char *number) const
    {
        // Status, amount paid and balance due in one string, so that a half-updated invoice shows
        // up in a single comparison.
        return row(QStringLiteral("select INVOICESTATUS, AMOUNTPAID, BALANCEDUE from SALESINVOICEHEADER where "
                                  "INVOICENUMBER = '%1'")
                       .arg(QLatin1String(number)));
    }
    static QString applied(TfrmCustomerPayments *s, const char *number)
    {
        db::MemTable *t = s->tblApplyInvoices_;
        // Goes through the rows by index, without moving the list's current record, so it can be
        // called in the middle of an edit. A dash means that the invoice is not listed, as
        // distinct from listed with nothing applied.
        for (int r = 0; r < t->recordCount(); ++r)
            if (t->valueAt(r, f::InvoiceNumber).toString() == QLatin1String(number))
                return db::variantText(t->valueAt(r, f::AppliedAmount));
        return QStringLiteral("-");
    }
    // A saved payment of C3 for the amount, shown on its detail page.
    TfrmCustomerPayments *savedPayment(const QString &amount)
    {
        // Leaves the payment saved and wholly unapplied, which is the starting point for the tests
        // of the apply page.
        TfrmCustomerPayments *s = open();
        EXPECT_TRUE(s);
        s->acAdd->trigger();
        settle();
        type(s->component<QWidget>(QStringLiteral("edtCustomer")), QStringLiteral("C3"));
        type(s->component<QWidget>(QStringLiteral("edtPaymentAmount")), amount);
        s->acSave->trigger();
        settle();
        return s;
    }
};

TEST_F(CustomerPaymentsTest, AScenarioOfEnteringApplyingAndUndoingAPayment)
{
    TfrmCustomerPayments *s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Customer Payments"));
    s->acAdd->trigger();
    settle();
    EXPECT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    ui::clearShownMessages();
    // A save on an untouched record must be refused for its customer and must leave the table
    // empty.
    s->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Customer"));
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTS")), 0);

    type(s->component<QWidget>(QStringLiteral("edtCustomer")), QStringLiteral("C3"));
    type(s->component<QWidget>(QStringLiteral("edtPaymentAmount")), QStringLiteral("170"));
    s->acSave->trigger();
    settle();
    // The payment number is tested as greater than zero, because which number the save takes is
    // not the point here. With nothing applied, the unapplied amount is the full 170.00.
    EXPECT_EQ(row(QStringLiteral("select PAYMENTSTATUS, PAYMENTSTYLE, PAYMENTAMOUNT, UNAPPLIEDAMOUNT, CUSTOMER, "
                                 "PAYMENTNUMBER > 0 from CUSTOMERPAYMENTS")),
              QStringLiteral("Received|Received Payment|170.00|170.00|C3|True"));

    // "Apply to Invoices": nothing ticked writes nothing.
    s->pcMaster->setCurrentWidget(s->tsApplyInvoices);
    settle();
    ASSERT_EQ(s->pcMaster->currentWidget(), s->tsApplyInvoices);
    // None of the three invoices has been paid, so they are all on offer.
    EXPECT_EQ(s->tblApplyInvoices_->recordCount(), 3);
    EXPECT_TRUE(s->btnAutoApply->isEnabled());
    ui::clearShownMessages();
    s->btnUpdate->click();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select at least one line"));

    // The 170.00 is spent in date order: 100.00 on I100 leaves 70.00, 50.00 on I50 leaves 20.00,
    // and I80 gets those 20.00 of its 80.00.
    s->btnAutoApply->click();
    settle();
    EXPECT_EQ(applied(s, "I100") + QLatin1Char('|') + applied(s, "I50") + QLatin1Char('|') + applied(s, "I80"),
              QStringLiteral("100.00|50.00|20.00"));
    // The expected text is formatted with the default locale, so the check holds whatever decimal
    // and group separators are in force.
    EXPECT_EQ(s->lblPendingAmount->text(), QLocale().toString(170.0, 'f', 2));
    EXPECT_EQ(s->lblNewBalance->text(), QLocale().toString(0.0, 'f', 2));
    // With nothing left to spread, the button is turned off.
    EXPECT_FALSE(s->btnAutoApply->isEnabled());

    s->btnUpdate->click();
    settle();
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTTRANS")), 3);
    // The inner query sorts by invoice date before the balances are joined. I80 was 80.00 and
    // received 20.00, hence the 60.00 at the end.
    EXPECT_EQ(row(QStringLiteral("select list(INVOICEBALANCE, ',') from (select INVOICEBALANCE from CUSTOMERPAYMENTTRANS "
                                 "order by INVOICEDATE)")),
              QStringLiteral("0.00,0.00,60.00"));
    EXPECT_EQ(invoiceState("I100"), QStringLiteral("Fully Paid|100.00|0.00"));
    EXPECT_EQ(invoiceState("I50"), QStringLiteral("Fully Paid|50.00|0.00"));
    EXPECT_EQ(invoiceState("I80"), QStringLiteral("Partially Paid|20.00|60.00"));
    EXPECT_EQ(row(QStringLiteral("select APPLIEDAMOUNT, UNAPPLIEDAMOUNT, PAYMENTSTATUS from CUSTOMERPAYMENTS")),
              QStringLiteral("170.00|0.00|Fully Applied"));
    // A successful update goes back to the detail page, where the amount and the customer of the
    // fully applied payment are locked.
    EXPECT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    EXPECT_FALSE(s->component<QWidget>(QStringLiteral("edtPaymentAmount"))->isEnabled());
    EXPECT_FALSE(s->component<QWidget>(QStringLiteral("edtCustomer"))->isEnabled());

    // Delete is not offered beside the notes; on "History" it deletes the
    // application of 20.00.
    EXPECT_FALSE(s->acDelete->isEnabled());
    s->pcNotes->setCurrentWidget(s->tsHistory);
    settle();
    ASSERT_EQ(s->qryPaymentHistory_->recordCount(), 3);
    // Puts the history on I80, since the delete acts on the current row of the page in front.
    ASSERT_TRUE(s->qryPaymentHistory_->locate(QStringLiteral("INVOICENUMBER"), QStringLiteral("I80")));
    EXPECT_TRUE(s->acDelete->isEnabled());
    s->acDelete->trigger();
    settle();
    // The undo reaches both sides. I80 is back to "Printed" with 80.00 due, and the payment drops
    // from 170.00 to 150.00 applied, which leaves 20.00 free and opens its amount for editing
    // again.
    EXPECT_EQ(invoiceState("I80"), QStringLiteral("Printed|0.00|80.00"));
    EXPECT_EQ(row(QStringLiteral("select APPLIEDAMOUNT, UNAPPLIEDAMOUNT, PAYMENTSTATUS from CUSTOMERPAYMENTS")),
              QStringLiteral("150.00|20.00|Partially Applied"));
    EXPECT_TRUE(s->component<QWidget>(QStringLiteral("edtPaymentAmount"))->isEnabled());
    EXPECT_EQ(s->qryPaymentHistory_->recordCount(), 2);
    // The screen is closed and its remaining events are handled before the fixture is taken down.
    s->close();
    settle();
}

TEST_F(CustomerPaymentsTest, ATypedAmountPastTheOutstandingIsRefusedAndKept)
{
    // 500 is more than the 230 owed on the three invoices, so the refusal below can come only from
    // the invoice's own limit and not from a payment that has run out.
    TfrmCustomerPayments *s = savedPayment(QStringLiteral("500"));
    s->pcMaster->setCurrentWidget(s->tsApplyInvoices);
    settle();
    ui::TGridDBTableView *view = s->applyPage->view();
    ASSERT_TRUE(s->tblApplyInvoices_->locate(f::InvoiceNumber, QStringLiteral("I100")));
    ui::clearShownMessages();
    typeIntoCell(view, s->tblApplyInvoices_->recNo(), columnOf(view, f::AppliedAmount), QStringLiteral("120"));
    settle();
    EXPECT_EQ(lastMessageText(), invoicing::kPastOutstanding);
    // The refused row stays in edit with the typed 120.00, so the user can correct the figure
    // instead of typing it afresh.
    EXPECT_TRUE(s->tblApplyInvoices_->isEditing());
    EXPECT_EQ(db::variantText(s->tblApplyInvoices_->fieldByName(f::AppliedAmount).value()), QStringLiteral("120.00"));
    // Drops the refused figure. The next entry has to start from a row that is not being edited.
    s->tblApplyInvoices_->cancel();
    // Typed within bounds: stored, and the totals follow.
    typeIntoCell(view, s->tblApplyInvoices_->recNo(), columnOf(view, f::AppliedAmount), QStringLiteral("40"));
    settle();
    EXPECT_FALSE(s->tblApplyInvoices_->isEditing());
    EXPECT_EQ(applied(s, "I100"), QStringLiteral("40.00"));
    // Selecting the rows raises I100 from the typed 40.00 to its full 100.00. Together the three
    // take 230.00 of 500.00, which leaves the 270.00 checked below.
    s->btnSelectAll->click();
    settle();
    EXPECT_EQ(applied(s, "I100") + QLatin1Char('|') + applied(s, "I50") + QLatin1Char('|') + applied(s, "I80"),
              QStringLiteral("100.00|50.00|80.00"));
    EXPECT_EQ(s->lblNewBalance->text(), QLocale().toString(270.0, 'f', 2));
    // Leaving for the list drops what was not written.
    s->pcMaster->setCurrentWidget(s->tsList);
    settle();
    EXPECT_EQ(s->tblApplyInvoices_->recordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTTRANS")), 0);
    s->close();
    settle();
}

// Another workstation settles the invoice while this one's update waits
// for it: once it commits, the update is written again against what it
// committed and refused, and nothing of this payment is written.
// The apply grid shows the invoice date as the user's short date (not a time
// stamp) and the captions whole.
TEST_F(CustomerPaymentsTest, TheApplyGridShowsShortDatesAndWholeCaptions)
{
    TfrmCustomerPayments *s = savedPayment(QStringLiteral("500"));
    s->pcMaster->setCurrentWidget(s->tsApplyInvoices);
    settle();
    ui::TGridDBTableView *view = s->applyPage->view();
    ASSERT_TRUE(s->tblApplyInvoices_->locate(f::InvoiceNumber, QStringLiteral("I100")));
    // Reads the display text of the cell, which is what the user sees, and not the date stored in
    // the row.
    const QString shown =
        view->model()->index(s->tblApplyInvoices_->recNo(), columnOf(view, f::InvoiceDate)).data(Qt::DisplayRole).toString();
    EXPECT_EQ(shown, QDate(2026, 3, 1).toString(core::run().RunFormatSettings.shortDateFormat));
    // A colon would mean that a time of day is being shown behind the date.
    EXPECT_FALSE(shown.contains(QLatin1Char(':'))) << shown.toStdString();
    for (const QString &field : {f::InvoiceDueDate, f::InvoiceOutstanding}) {
        const int at = columnOf(view, field);
        const QString caption = view->model()->headerData(at, Qt::Horizontal).toString();
        // The caption is measured in the header's own font, and the column must leave 12 pixels
        // beyond it, so the text is not cut off whatever font is in use.
        EXPECT_GE(view->columnWidth(at), view->horizontalHeader()->fontMetrics().horizontalAdvance(caption) + 12)
            << caption.toStdString();
    }
}

TEST_F(CustomerPaymentsTest, AnInvoiceSettledMeanwhileByAnotherWorkstationIsRefused)
{
    TfrmCustomerPayments *s = savedPayment(QStringLiteral("100"));
    s->pcMaster->setCurrentWidget(s->tsApplyInvoices);
    settle();
    ASSERT_TRUE(s->tblApplyInvoices_->locate(f::InvoiceNumber, QStringLiteral("I100")));
    // Ticking the row and storing it fills in the amount: I100 has 100.00 due and the payment
    // holds 100.00, so the whole balance is taken.
    s->tblApplyInvoices_->edit();
    s->tblApplyInvoices_->fieldByName(f::SelectLine).setValue(true);
    ASSERT_TRUE(s->applyPage->storeCurrentRow());
    ASSERT_EQ(applied(s, "I100"), QStringLiteral("100.00"));

    // A second connection with its own transaction plays the other workstation. Its rows stay
    // uncommitted for now, so the list on screen still shows I100 as open.
    db::Database other;
    other.setDatabaseName(company);
    other.setParams({QStringLiteral("user_name=SYSDBA")});
    other.open();
    db::Transaction theirs(&other);
    theirs.start();
    db::execSql(other, QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, CUSTOMER, PAYMENTAMOUNT) values (77, 'C3', 100)"),
                {}, &theirs);
    db::execSql(other, QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                                      "INVOICEBALANCE) values (77, 'I100', 100, 0)"),
                {}, &theirs);
    // The click below runs on this thread and does not return while the update waits, so the
    // commit has to come from another thread. The 600 ms are there for the update to reach the
    // invoice first. The thread holds the transaction by reference and must be joined before that
    // goes out of scope.
    std::thread commitLater([&theirs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        theirs.commit();
    });
    // Both logs are emptied just before the click, because the counts below must cover this one
    // update.
    core::clearShownDBErrors();
    ui::clearShownMessages();
    s->btnUpdate->click();
    // Joining first makes sure that the other payment is committed before the tables are read.
    commitLater.join();
    settle();
    // The database's refusal is what the user sees, and nothing else.
    EXPECT_TRUE(core::shownDBErrors().isEmpty()) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ui::shownMessages().size(), 1);
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("The amount applied is more than the balance due of invoice I100")))
        << lastMessageText().toStdString();
    // Payment 77 has a row of its own in this table, so it is left out of the count. What remains
    // must be nothing from the refused payment.
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTTRANS where PAYMENTNUMBER <> 77")), 0);
    EXPECT_EQ(invoiceState("I100"), QStringLiteral("Fully Paid|100.00|0.00"));
    // The list and its tick stay for another try.
    EXPECT_EQ(s->pcMaster->currentWidget(), s->tsApplyInvoices);
    EXPECT_EQ(applied(s, "I100"), QStringLiteral("100.00"));
    other.close();
    // The tick was kept after the refusal, so the list and its running total are cleared by hand
    // to let the screen close with nothing waiting to be written.
    s->tblApplyInvoices_->emptyTable();
    s->applyPage->resetTotal();
    s->close();
    settle();
}

// An invoice of 1,000.00 holding 50.00 retention back: the apply list offers
// 950.00 with the retention shown beside it, ticking the row with 1,000.00
// received applies 950.00, and the update is accepted, the invoice paid
// but for its retention.
TEST_F(CustomerPaymentsTest, AnInvoiceHoldingRetentionOffersWhatTheDatabaseAccepts)
{
    // Retention is entered on the line and the header is marked printed last, in the same order as
    // for the other invoices.
    rows({QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('R1000', "
                         "'2026-02-01', 'C3')"),
          QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE, "
                         "RETENTIONNETTPRICE) values ('R1000', 1, 10, 1000, 50)"),
          QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = 'R1000'")});
    TfrmCustomerPayments *s = savedPayment(QStringLiteral("1000"));
    s->pcMaster->setCurrentWidget(s->tsApplyInvoices);
    settle();
    ui::TGridDBTableView *view = s->applyPage->view();
    ASSERT_TRUE(s->tblApplyInvoices_->locate(f::InvoiceNumber, QStringLiteral("R1000")));
    const int at = s->tblApplyInvoices_->recNo();
    // Looks a column up by field name and returns its display text for the row. Model columns
    // without a grid column are skipped, and a dash means that the field is not in the grid.
    const auto shown = [&](const QString &field) {
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (view->column(c) && view->column(c)->fieldName() == field)
                return view->model()->index(at, c).data(Qt::DisplayRole).toString();
        return QStringLiteral("-");
    };
    EXPECT_EQ(shown(f::InvoiceOutstanding), QLocale().toString(950.0, 'f', 2));
    EXPECT_EQ(shown(f::RetentionHeld), QLocale().toString(50.0, 'f', 2));
    s->tblApplyInvoices_->edit();
    s->tblApplyInvoices_->fieldByName(f::SelectLine).setValue(true);
    ASSERT_TRUE(s->applyPage->storeCurrentRow());
    EXPECT_EQ(applied(s, "R1000"), QStringLiteral("950.00"));
    ui::clearShownMessages();
    s->btnUpdate->click();
    settle();
    // An accepted update is silent, so the first message, if there is one, is printed as the
    // reason for the failure.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << lastMessageText().toStdString();
    EXPECT_EQ(row(QStringLiteral("select APPLIEDAMOUNT, INVOICEBALANCE from CUSTOMERPAYMENTTRANS where INVOICENUMBER = "
                                 "'R1000'")),
              QStringLiteral("950.00|0.00"));
    // The invoice counts as fully paid at 950.00 because the retention is not part of the balance
    // due. It is kept in a column of its own, checked next.
    EXPECT_EQ(invoiceState("R1000"), QStringLiteral("Fully Paid|950.00|0.00"));
    EXPECT_EQ(row(QStringLiteral("select RETENTIONTOTALAMOUNT from SALESINVOICEHEADER where INVOICENUMBER = 'R1000'")),
              QStringLiteral("50.00"));
    // The 50.00 left over belongs to the payment: 1,000.00 received less 950.00 applied. That it
    // equals the retention comes from the figures chosen.
    EXPECT_EQ(row(QStringLiteral("select APPLIEDAMOUNT, UNAPPLIEDAMOUNT from CUSTOMERPAYMENTS")),
              QStringLiteral("950.00|50.00"));
    s->close();
    settle();
}

TEST_F(CustomerPaymentsTest, DepositAndCreditFillThePayment)
{
    rows({QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITREFERENCE, UNAPPLIEDAMOUNT, "
                         "DEPOSITAMOUNT, EXCHANGERATE, CURRENCYCODE, DEPOSITSTATUS) values (7, 'C3', 'DEP-7', 250, 250, 1, "
                         "null, 'Received')")});
    // A negative invoice amount makes the credit that the second half of the test matches.
    invoice("C40", "2026-03-04", "-40");
    TfrmCustomerPayments *s = open();
    ASSERT_TRUE(s);
    s->acAdd->trigger();
    settle();
    auto *style = s->component<ui::TDBComboBox>(QStringLiteral("cbxPaymentStyle"));
    ASSERT_TRUE(style);
    style->setCurrentText(invoicing::kUseCustomerDeposit);
    // The style is set on the record itself. The fields that follow from it are then checked: the
    // deposit number appears and the payment method is locked.
    s->qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTSTYLE")).setValue(invoicing::kUseCustomerDeposit);
    settle();
    EXPECT_TRUE(s->component<QWidget>(QStringLiteral("edtDepositNumber"))->isVisible());
    EXPECT_FALSE(s->component<QWidget>(QStringLiteral("edtPaymentMethod"))->isEnabled());
    ui::clearShownMessages();
    // With the customer filled in, the save gets past that refusal and reaches the one about the
    // missing deposit number.
    s->qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("C3"));
    s->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Deposit No"));
    // Leaving the field with 7 in it copies the deposit's 250.00 and its reference to the payment.
    type(s->component<QWidget>(QStringLiteral("edtDepositNumber")), QStringLiteral("7"));
    EXPECT_EQ(db::variantText(s->qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTAMOUNT")).value()),
              QStringLiteral("250.00"));
    EXPECT_EQ(s->qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTREFERENCE")).asString(), QStringLiteral("DEP-7"));
    // Nothing is saved, so the credit is tried on a new record without leftovers from the deposit.
    s->acCancel->trigger();
    settle();

    s->acAdd->trigger();
    settle();
    s->qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTSTYLE")).setValue(invoicing::kMatchCredits);
    settle();
    ui::clearShownMessages();
    type(s->component<QWidget>(QStringLiteral("edtCreditNumber")), QStringLiteral("NOPE"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Credit does not exist"));
    // Typed in lower case, the number is still found and is stored as C40. The credit of -40
    // becomes a payment amount of 40.00, and the customer, which was not typed on this record,
    // comes from the credit.
    type(s->component<QWidget>(QStringLiteral("edtCreditNumber")), QStringLiteral("c40"));
    EXPECT_EQ(s->qryMasterEntry_->fieldByName(QStringLiteral("CREDITNUMBER")).asString(), QStringLiteral("C40"));
    EXPECT_EQ(db::variantText(s->qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTAMOUNT")).value()),
              QStringLiteral("40.00"));
    EXPECT_EQ(s->qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("C3"));
    s->acCancel->trigger();
    settle();
    s->close();
    settle();
}

TEST_F(CustomerPaymentsTest, OpeningOnAFullyAppliedPaymentFindsItAndAZeroAmountAsksFirst)
{
    // Payment 41 is wholly spent on I100, while 42 has received nothing. The two lead to different
    // behaviour on the apply page.
    rows({QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT) "
                         "values (41, '2026-03-05', 'C3', 100)"),
          QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, INVOICEBALANCE) "
                         "values (41, 'I100', 100, 0)"),
          QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT) "
                         "values (42, '2026-03-05', 'C3', 0)")});
    TfrmCustomerPayments *s = open(41);
    ASSERT_TRUE(s);
    settle();
    // Opening on a fully applied payment ticks the status box, so that the list includes the
    // payment asked for.
    EXPECT_TRUE(s->chbxListStatus->isChecked());
    EXPECT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    EXPECT_EQ(s->qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTNUMBER")).asInt(), 41);
    EXPECT_FALSE(s->component<QWidget>(QStringLiteral("edtPaymentAmount"))->isEnabled());
    // A fully applied payment lists nothing to apply.
    s->pcMaster->setCurrentWidget(s->tsApplyInvoices);
    settle();
    // I50 and I80 are still unpaid, so the list is empty because the payment has nothing left and
    // not for want of invoices.
    EXPECT_EQ(s->tblApplyInvoices_->recordCount(), 0);
    EXPECT_FALSE(s->btnAutoApply->isEnabled());
    EXPECT_FALSE(s->btnUpdate->isEnabled());

    // Nothing received: Yes to the question keeps the detail page.
    s->pcMaster->setCurrentWidget(s->tsList);
    settle();
    // Opens the second payment while the screen is still up. The same window is expected to move
    // to payment 42, as the next check on its record shows.
    ShowCustomerPayments(42);
    settle();
    ASSERT_EQ(s->qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTNUMBER")).asInt(), 42);
    ui::clearShownMessages();
    s->pcMaster->setCurrentWidget(s->tsApplyInvoices);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("The Received Amount is zero, would you like to enter a Received Amount?"));
    // The page change was asked for but not completed: the question came up and the detail page is
    // in front again.
    EXPECT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    s->close();
    settle();
}

TEST_F(CustomerPaymentsTest, AnAccountInAnotherCurrencySetsItsCurrencyAndTodaysRate)
{
    // The rate starts the day before the current date, so it is in force on whatever day the test
    // runs.
    rows({QStringLiteral("insert into PAYMENTACCOUNTS (ACCOUNTCODE, CURRENCYCODE) values ('USBANK', 'USD')"),
          QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('USD', 'US$')"),
          QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) values "
                         "('USD', 0.65, CURRENT_DATE - 1)")});
    TfrmCustomerPayments *s = open();
    ASSERT_TRUE(s);
    s->acAdd->trigger();
    settle();
    // Leaving the account field is what sets the currency and the rate; neither is typed.
    type(s->component<QWidget>(QStringLiteral("edtPaymentAccount")), QStringLiteral("USBANK"));
    EXPECT_EQ(s->qryMasterEntry_->fieldByName(QStringLiteral("CURRENCYCODE")).asString(), QStringLiteral("USD"));
    // The rate is compared as text with eight decimals, so 0.65 reads 0.65000000.
    EXPECT_EQ(db::variantText(s->qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE")).value()),
              QStringLiteral("0.65000000"));
    s->acCancel->trigger();
    settle();
    // Cancelling a new payment leads back to the list page.
    EXPECT_EQ(s->pcMaster->currentWidget(), s->tsList);
    s->close();
    settle();
}

TEST_F(CustomerPaymentsTest, TheAccountingLinkDecidesWhetherAnApplicationMayBeDeleted)
{
    // One combination of options and payment style with the message it should give. No screen is
    // opened here: the rule is asked directly.
    struct Case {
        const char *link;
        const char *style;
        const char *output;
        const char *noExternal;
        const char *arStyle;
        QString message; // blank: allowed
    };
    // The first three rows are allowed, each for its own reason: the link is off, the payment
    // matches credits, or external payments are switched off. The last two are refused, and the
    // message names the output style in use.
    const Case cases[] = {
        {"0", "Received Payment", "Xero", "0", "Standard Invoice and Payment Posting", QString()},
        {"1", "Match Credits to Invoices", "Xero", "0", "Standard Invoice and Payment Posting", QString()},
        {"1", "Received Payment", "Sage Evolution Live", "1", "", QString()},
        {"1", "Received Payment", "Sage Evolution Live", "0", "",
         QStringLiteral("Please delete the Payment Application from within Sage Evolution Live")},
        {"1", "Received Payment", "Xero", "0", "Standard Invoice and Payment Posting",
         QStringLiteral("Please delete the Payment Application from within Xero")},
    };
    for (const Case &c : cases) {
        // The four options are written again for each case, because a value left from the case
        // before would decide the next one.
        setOption(QStringLiteral("NEWACCOUNTINGLINK"), QLatin1String(c.link));
        setOption(QStringLiteral("ACCLINKOUTPUTSTYLE"), QLatin1String(c.output));
        setOption(QStringLiteral("NOEXTERNALPAYMENTS"), QLatin1String(c.noExternal));
        setOption(QStringLiteral("EXTERNALARSTYLE"), QLatin1String(c.arStyle));
        // Declared inside the loop, so a refusal text from one case cannot be mistaken for the
        // answer to the next. An allowed case must leave it blank.
        QString message;
        EXPECT_EQ(invoicing::ApplicationDeletionAllowed(QLatin1String(c.style), &message), c.message.isEmpty())
            << c.style << " " << c.output;
        EXPECT_EQ(message, c.message);
    }
}

} // namespace
