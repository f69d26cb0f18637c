// "Create Invoices" and "Job Selection" driven as a user drives them: the
// no-order choice of direct invoicing and the header it starts, the batch
// choice's refusals, proposals and job boxes, an impossible date, the
// reversal of a Planned invoice, and job orders picked by hand.
#include "../documents/documentstest.h"

#include "common/recordscreen.h"
#include "core/standins.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmjobselection.h"
#include "invoicing/frmnewinvoice.h"
#include "invoicing/invoiceruns.h"
#include "invoicing/invoicingservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace newinvoicetest {

using invoicing::TfrmBatchInvoicing;
using invoicing::TfrmNewInvoice;

// The dialogs here are modal: the call that opens one returns only after it is closed. Each test
// therefore hands over its steps first, through onDialog() or whenModal(), then makes the call,
// and checks the returned value and the written record afterwards.
class NewInvoiceTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterInvoicingScreens();
        // The customer's tax group, 'EXPORT', differs from the company's default, 'LOCAL', so a
        // header shows which of the two it took. Invoice P1 is stored without a status and serves
        // as the Planned invoice in the reversal test.
        rows({QStringLiteral("update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'LOCAL'"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1, CUSTOMERCITY, "
                             "CUSTOMERPHONE, SHIPPINGMETHOD, CREDITTERM, TAXGROUP) values ('Harbour Marine', "
                             "'Trade', '14 Wharf Road', 'Port Ellery', '555 0300', 'Courier', '30 Days', 'EXPORT')"),
              QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                             "EXCHANGERATE) values ('P1', current_date, 'Direct Invoice', 'Harbour Marine', 1)")});
        testsupport::setUpDone("NewInvoiceTest");
    }
    void TearDown() override
    {
        // Runs after a failed test too, as an ASSERT leaves only the test body, and comes before
        // the base class tears down.
        coretest::installStandIns();
        DocumentsTest::TearDown();
    }

    static void settle()
    {
        // Fifteen rounds with a wait of 10 ms each, at least 150 ms in all. One pass would not do
        // where handling an event queues another or starts a short timer.
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Types into the box as a user does: its text replaced key by key.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        // Keys go through the box's own input handling, which setText() would pass by: a validator
        // or input filter can drop a character, and the signals for edited text are sent. An empty
        // text just leaves the box cleared.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QCoreApplication::processEvents();
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }
    static void click(QAbstractButton *b)
    {
        // Events queued by the click are handled before returning, so callers can check its effect
        // on the next line.
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The next "Create Invoices" dialog, handed to Fn once it is up.
    void onDialog(std::function<void(TfrmNewInvoice *)> Fn)
    {
        // Call this before the statement that opens the dialog, which blocks until the dialog
        // closes. Fn must therefore end by closing it, with Create or Cancel. It is captured by
        // value, but what Fn itself captures by reference must live until then. A failed ASSERT in
        // here leaves only this handler, not the test.
        whenModal([Fn](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmNewInvoice *>(modal);
            ASSERT_TRUE(dialog) << "no Create Invoices dialog";
            Fn(dialog);
        });
    }
    QString stored(const QString &sql) const { return db::variantText(committed(sql)); }
};

// Direct invoicing: Add offers only the no-order choice with the focus in
// the billing customer box; the box's refusals keep the dialog open on it;
// a known customer starts the header in insert on "Detail".
TEST_F(NewInvoiceTest, DirectAddStartsTheHeaderOfAnInvoiceWithoutAnOrder)
{
    invoicing::ShowBatchInvoicing(1, QString());
    TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
    ASSERT_TRUE(f);
    activate(f);
    settle();
    // The checks inside the handler are skipped without a trace if no dialog comes up; this flag
    // turns that into a failure.
    bool sawDialog = false;
    onDialog([&](TfrmNewInvoice *d) {
        sawDialog = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Create Invoices"));
        EXPECT_TRUE(d->rbNoOrder->isChecked());
        EXPECT_FALSE(d->rbGenerate->isVisible());
        EXPECT_FALSE(d->gbSelection->isVisible());
        EXPECT_EQ(d->focusWidget(), d->edtCreditBillingCustomer);

        ui::clearShownMessages();
        click(d->btnOK);
        EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Billing Customer"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->edtCreditBillingCustomer);

        typeInto(d->edtCreditBillingCustomer, QStringLiteral("NOBODY"));
        ui::clearShownMessages();
        click(d->btnOK);
        // An unknown customer may raise more than one message, so the whole list is searched
        // instead of comparing the last entry.
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("Sorry - This Customer does not exist")))
            << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->edtCreditBillingCustomer);
        // The refused text is selected, so the user's next key replaces it.
        EXPECT_EQ(d->edtCreditBillingCustomer->selectedText(), QStringLiteral("NOBODY"));

        // With a known customer Create closes the dialog, and only then does the trigger below
        // return.
        typeInto(d->edtCreditBillingCustomer, QStringLiteral("Harbour Marine"));
        click(d->btnOK);
    });
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(sawDialog);
    // The header is filled in but not posted, so the values are read from the dataset and not from
    // the table.
    db::DataSet &h = *f->qryMasterEntry_;
    ASSERT_EQ(h.state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    const auto text = [&h](const char *name) { return db::variantText(h.fieldByName(QLatin1String(name)).value()); };
    EXPECT_EQ(text("INVOICETYPE"), QStringLiteral("Direct Invoice"));
    EXPECT_EQ(text("CUSTOMER"), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(text("BILLINGADDRESS1"), QStringLiteral("14 Wharf Road"));
    EXPECT_EQ(text("BILLINGCITY"), QStringLiteral("Port Ellery"));
    EXPECT_EQ(text("CREDITTERM"), QStringLiteral("30 Days"));
    // The company's default sales tax group, not the customer's.
    EXPECT_EQ(text("TAXGROUP"), QStringLiteral("LOCAL"));
    // The choices made in the dialog are kept in a record of their own, found by object name.
    // CREATIONINDEX holds the kind chosen: 0 for generating a batch, 1 for an invoice without an
    // order, 2 for a reversal, as the tests here check in turn.
    db::DataSet &o = *f->findChild<db::DataSet *>(QStringLiteral("tblNewInvoice_"));
    EXPECT_EQ(o.fieldByName(QStringLiteral("CREATIONINDEX")).asInt(), 1);
    EXPECT_EQ(db::variantText(o.fieldByName(QStringLiteral("CREDITBILLINGCUSTOMER")).value()),
              QStringLiteral("Harbour Marine"));
    // Gives up the unposted header before the screen is closed.
    f->acCancel->trigger();
    settle();
    f->close();
    settle();
}

// A customer that does not exist, typed into the billing customer box: No
// to creating it refuses it once, and the typed text stays, selected, for
// the user to mend; leaving the box with Tab or pressing Create alike.
TEST_F(NewInvoiceTest, ACustomerNotCreatedIsRefusedAndKeptSelected)
{
    ui::TAction *customers = common::MainAction(QStringLiteral("acCustomers"));
    ASSERT_TRUE(customers);
    // Enabled before the dialog opens; the question about creating the customer is expected below
    // in this state.
    customers->setEnabled(true);
    // Passed as the owner of the table, so it must outlive every use of the plain pointer o.
    QObject owner;
    db::MemTable *o = invoicing::MakeNewInvoiceTable(&owner);
    // The dialog works on the current record of the table, so a row has to be there before
    // SelectInvoiceRequirements() is called.
    invoicing::AppendNewInvoiceRow(*o);
    // Both ways of leaving the box run against the same record, which serves twice because each
    // pass ends in Cancel.
    for (const bool byTab : {true, false}) {
        SCOPED_TRACE(byTab ? "Tab" : "Create");
        QStringList asked;
        // Answers No wherever No is offered and presses the default button otherwise, so the
        // question is declined and the refusal after it acknowledged. Each text is noted in the
        // order it came.
        ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
            asked << r.text;
            return r.buttons & ui::BtnNo ? int(ui::mrNo) : ui::modalResultOf(r.defaultButton);
        });
        onDialog([&](TfrmNewInvoice *d) {
            typeInto(d->edtCreditBillingCustomer, QStringLiteral("ZEPHYR"));
            if (byTab)
                QTest::keyClick(d->edtCreditBillingCustomer, Qt::Key_Tab);
            else
                click(d->btnOK);
            settle();
            // The whole list is compared, so a second question or a repeated refusal fails the
            // test. With Create that matters most: the click both takes the user out of the box
            // and asks for the dialog to be accepted.
            EXPECT_EQ(asked, (QStringList{QStringLiteral("This Customer does not exist, do you wish to create it"),
                                          QStringLiteral("Sorry - This Customer does not exist")}));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(d->focusWidget(), d->edtCreditBillingCustomer);
            EXPECT_EQ(d->edtCreditBillingCustomer->text(), QStringLiteral("ZEPHYR"));
            EXPECT_EQ(d->edtCreditBillingCustomer->selectedText(), QStringLiteral("ZEPHYR"));
            click(d->btnCancel);
        });
        EXPECT_FALSE(invoicing::SelectInvoiceRequirements(*o, true));
        settle();
    }
    // The answerer set in the loop refers to that pass's list, which no longer exists here. It is
    // replaced by one that captures nothing and presses the default button.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
}

// The reversal of an invoice number that no invoice has passes the dialog
// with no message (its status reads blank, not "Planned"); the number is
// handed on as typed.
TEST_F(NewInvoiceTest, AnExistingInvoiceNumberThatNoInvoiceHasPasses)
{
    QObject owner;
    db::MemTable *o = invoicing::MakeNewInvoiceTable(&owner);
    invoicing::AppendNewInvoiceRow(*o);
    onDialog([&](TfrmNewInvoice *d) {
        click(d->rbCredit);
        ui::clearShownMessages();
        typeInto(d->edtExistingInvoiceNo, QStringLiteral("X-404"));
        // Leaving the box comes first and Create second, so a check at either point would show up
        // in the message list read at the end.
        QTest::keyClick(d->edtExistingInvoiceNo, Qt::Key_Tab);
        settle();
        EXPECT_EQ(d->edtExistingInvoiceNo->text(), QStringLiteral("X-404"));
        click(d->btnOK);
        settle();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    });
    // True shows that the dialog was accepted; the silent message list alone would not tell that
    // from a dialog left open.
    EXPECT_TRUE(invoicing::SelectInvoiceRequirements(*o, false));
    EXPECT_EQ(o->fieldByName(QStringLiteral("CREATIONINDEX")).asInt(), 2);
    EXPECT_EQ(db::variantText(o->fieldByName(QStringLiteral("EXISTINGINVOICENO")).value()), QStringLiteral("X-404"));
}

// Batch mode: Create needs an include group; the two job boxes exclude
// each other; what is written is what the boxes hold, and an empty "from"
// date is no bound.
TEST_F(NewInvoiceTest, BatchChoiceNeedsAnIncludeGroupAndItsJobBoxesExcludeEachOther)
{
    // The delivery and job boxes take only what exists.
    rows({QStringLiteral("insert into SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, DELIVERYSTATUS) values "
                         "(900042, 42, 'Shipped')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J1', 'Open', "
                         "'Harbour Marine')")});
    // The order matters in each of these tests: owner, table, row, handler, and last the call that
    // opens the dialog.
    QObject owner;
    db::MemTable *o = invoicing::MakeNewInvoiceTable(&owner);
    invoicing::AppendNewInvoiceRow(*o);
    onDialog([&](TfrmNewInvoice *d) {
        // The starting state: generating is chosen, its selection group is open and the credit
        // group closed. The range boxes inside the selection stay disabled until their own include
        // box is ticked.
        EXPECT_TRUE(d->rbGenerate->isChecked());
        EXPECT_TRUE(d->gbSelection->isEnabled());
        EXPECT_FALSE(d->gbCredit->isEnabled());
        EXPECT_FALSE(d->edtFromSONo->isEnabled());
        ui::clearShownMessages();
        click(d->btnOK);
        EXPECT_EQ(lastMessageText(), QStringLiteral("Please select one of the Include Groups"));
        EXPECT_TRUE(d->isVisible());

        // Ticking opens the job order range but not the button for picking jobs, which goes with
        // the other job box.
        click(d->chbxIncJobOrders);
        EXPECT_TRUE(d->edtFromJobOrder->isEnabled());
        EXPECT_FALSE(d->btnJobSelection->isEnabled());
        click(d->chbxJobsBySelection);
        EXPECT_TRUE(d->chbxJobsBySelection->isChecked());
        EXPECT_FALSE(d->chbxIncJobOrders->isChecked());
        EXPECT_TRUE(d->btnJobSelection->isEnabled());
        // The exclusion is tried in the other direction as well. It ends with the job order range
        // ticked, which is why INCJOBORDERS is expected true and JOBSBYSELECTION false.
        click(d->chbxIncJobOrders);
        EXPECT_TRUE(d->chbxIncJobOrders->isChecked());
        EXPECT_FALSE(d->chbxJobsBySelection->isChecked());

        click(d->chbxIncSalesDeliverys);
        EXPECT_TRUE(d->chbxIncSalesDeliverys->isChecked());
        EXPECT_TRUE(d->edtFromDelNo->isEnabled());
        // The box drops the letter: the keys 4, x, 2 leave "42", which is written as the number
        // 42.
        typeInto(d->edtFromDelNo, QStringLiteral("4x2"));
        EXPECT_EQ(d->edtFromDelNo->text(), QStringLiteral("42"));
        typeInto(d->edtFromJobOrder, QStringLiteral("J1"));
        // Typing the job number has taken the focus out of the delivery box. Delivery 42 is stored
        // above, so its number must still stand.
        EXPECT_EQ(d->edtFromDelNo->text(), QStringLiteral("42"));
        click(d->btnOK);
    });
    // The date given becomes the upper bound of the required dates; no lower one is given or
    // typed, so INVREQFROM stays null.
    ASSERT_TRUE(invoicing::SelectInvoiceRequirements(*o, false, QString(), QDate(2026, 3, 31)));
    const auto field = [o](const char *name) { return o->fieldByName(QLatin1String(name)).value(); };
    EXPECT_EQ(field("CREATIONINDEX").toInt(), 0);
    EXPECT_TRUE(field("INCSALESDELIVERYS").toBool());
    EXPECT_TRUE(field("INCJOBORDERS").toBool());
    EXPECT_FALSE(field("JOBSBYSELECTION").toBool());
    EXPECT_FALSE(field("INCSOCOUNTER").toBool());
    EXPECT_EQ(field("FROMDELNO").toInt(), 42);
    // An upper box left empty is written as null and not as 0, which could be read as a real
    // delivery number.
    EXPECT_TRUE(db::isNullValue(field("TODELNO")));
    EXPECT_EQ(field("FROMJOBORDER").toString(), QStringLiteral("J1"));
    EXPECT_TRUE(db::isNullValue(field("INVREQFROM")));
    EXPECT_EQ(field("INVREQTO").toDate(), QDate(2026, 3, 31));
    EXPECT_EQ(field("CONSOLLEVEL").toString(), QStringLiteral("Consolidate by Order"));
    // The handler touches none of these three, so they show the starting values.
    EXPECT_TRUE(field("FROMSCHEDULE").toBool() && field("FROMACTUALS").toBool() && field("FINISHEDONLY").toBool());
}

// The proposals of the one-step routines set only their own range; a
// cancelled dialog leaves the record as it was.
TEST_F(NewInvoiceTest, ACounterOrderOrADeliveryProposesOnlyItsOwnRange)
{
    QObject owner;
    db::MemTable *o = invoicing::MakeNewInvoiceTable(&owner);
    invoicing::AppendNewInvoiceRow(*o);
    // The proposal fills both ends of the range, SO5 to SO5, so one order alone is covered.
    onDialog([&](TfrmNewInvoice *d) {
        EXPECT_TRUE(d->chbxIncSOCounter->isChecked());
        EXPECT_EQ(d->edtFromCountNo->text(), QStringLiteral("SO5"));
        EXPECT_EQ(d->edtToCountNo->text(), QStringLiteral("SO5"));
        EXPECT_FALSE(d->chbxIncSalesDeliverys->isChecked());
        EXPECT_TRUE(d->edtFromSONo->text().isEmpty());
        EXPECT_TRUE(d->edtFromDelNo->text().isEmpty());
        click(d->btnCancel);
    });
    // With the last argument true the order goes into the counter range; the sales order range
    // stays empty.
    EXPECT_FALSE(invoicing::SelectInvoiceRequirements(*o, false, QStringLiteral("SO5"), QDate(), true));
    // The proposal lived only in the dialog's boxes. After Cancel the record is unchanged, so the
    // delivery half below can use it again and find no counter order ticked.
    EXPECT_TRUE(db::isNullValue(o->fieldByName(QStringLiteral("FROMCOUNTNO")).value()));
    EXPECT_FALSE(o->fieldByName(QStringLiteral("INCSOCOUNTER")).asBool());

    onDialog([&](TfrmNewInvoice *d) {
        EXPECT_TRUE(d->chbxIncSalesDeliverys->isChecked());
        EXPECT_EQ(d->edtFromDelNo->text(), QStringLiteral("7"));
        EXPECT_EQ(d->edtToDelNo->text(), QStringLiteral("7"));
        EXPECT_TRUE(d->edtFromSONo->text().isEmpty());
        EXPECT_FALSE(d->chbxIncSOCounter->isChecked());
        click(d->btnOK);
    });
    // Delivery 7 is proposed as 7 to 7 and, as Create is pressed, written to the record.
    ASSERT_TRUE(invoicing::SelectDeliveryInvoiceRequirements(*o, 7));
    EXPECT_EQ(o->fieldByName(QStringLiteral("FROMDELNO")).asInt(), 7);
    EXPECT_EQ(o->fieldByName(QStringLiteral("TODELNO")).asInt(), 7);
    EXPECT_TRUE(o->fieldByName(QStringLiteral("INCSALESDELIVERYS")).asBool());
    // No date is passed on this route, and the upper bound is expected to be today.
    EXPECT_EQ(o->fieldByName(QStringLiteral("INVREQTO")).value().toDate(), QDate::currentDate());
}

// A date that does not exist and the reversal of a Planned invoice are
// refused with the dialog open and nothing written.
TEST_F(NewInvoiceTest, AnImpossibleDateAndAPlannedInvoiceToReverseAreRefused)
{
    QObject owner;
    db::MemTable *o = invoicing::MakeNewInvoiceTable(&owner);
    invoicing::AppendNewInvoiceRow(*o);
    onDialog([&](TfrmNewInvoice *d) {
        click(d->chbxIncSalesDeliverys);
        d->dteInvReqTo->setFocus();
        // Set as raw text because no date value can hold 31 February. The refusal must leave the
        // text as typed, neither cleared nor moved to a nearby date.
        d->dteInvReqTo->setTypedText(QStringLiteral("31/02/2026"));
        ui::clearShownMessages();
        click(d->btnOK);
        // Only that some message came is checked, not its wording.
        EXPECT_FALSE(messageTexts().isEmpty());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->dteInvReqTo->typedText(), QStringLiteral("31/02/2026"));
        // Mended to no bound at all.
        d->dteInvReqTo->setTypedText(QString());

        // The delivery box is still ticked, yet choosing the reversal closes the whole selection
        // group, so the invoice number is all that Create has to judge.
        click(d->rbCredit);
        EXPECT_TRUE(d->gbCredit->isEnabled());
        // The dialog must fit the usable height of the screen, or its buttons could lie out of
        // reach.
        EXPECT_LE(d->height(), d->screen()->availableGeometry().height());
        EXPECT_FALSE(d->gbSelection->isEnabled());
        // P1 exists and counts as Planned, so it is refused, unlike X-404 in the test above, which
        // no invoice has.
        typeInto(d->edtExistingInvoiceNo, QStringLiteral("P1"));
        ui::clearShownMessages();
        click(d->btnOK);
        EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - You cannot created a credit for a Planned Invoice"));
        EXPECT_TRUE(d->isVisible());
        click(d->btnCancel);
    });
    // The reversal was chosen and P1 typed, but after Cancel the record still holds creation index
    // 0 and no invoice number.
    EXPECT_FALSE(invoicing::SelectInvoiceRequirements(*o, false));
    EXPECT_EQ(o->fieldByName(QStringLiteral("CREATIONINDEX")).asInt(), 0);
    EXPECT_TRUE(db::isNullValue(o->fieldByName(QStringLiteral("EXISTINGINVOICENO")).value()));
}

// Job orders picked by hand, in the order picked; a closed job is not
// offered; "Cancel" gives nothing.
TEST_F(NewInvoiceTest, JobSelectionListsThePickedJobsInTheOrderPicked)
{
    // The closed J9 is stored between J2 and J3. As it is left out, J1, J2 and J3 are expected in
    // grid rows 0, 1 and 2, the row numbers the picks below use.
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J1', 'Open', "
                         "'Harbour Marine')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J2', 'InProgress', "
                         "'Harbour Marine')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J9', 'Closed', "
                         "'Harbour Marine')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J3', 'Finished', "
                         "'Harbour Marine')")});
    // Clicks the middle of the row's first cell. The event goes to the viewport because that
    // widget receives the mouse in an item view, and visualItemRect() gives its coordinates.
    // Without a modifier the click starts a new selection; with Ctrl it adds to it.
    const auto pick = [](QTableWidget *grid, int row, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, grid->visualItemRect(grid->item(row, 0)).center());
        QCoreApplication::processEvents();
    };
    QStringList listed;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<invoicing::TfrmJobSelection *>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Job Selection"));
        EXPECT_EQ(d->grdJobs->columnCount(), 13);
        // Read before any row is picked and compared after the dialog has closed, when its grid is
        // no longer at hand.
        for (int r = 0; r < d->grdJobs->rowCount(); ++r)
            listed << d->grdJobs->item(r, 0)->text();
        pick(d->grdJobs, 0, Qt::NoModifier);
        pick(d->grdJobs, 1, Qt::ControlModifier);
        pick(d->grdJobs, 2, Qt::ControlModifier);
        click(d->btnAccept);
    });
    // Each number is followed by a carriage return and a further one stands between two numbers,
    // hence the doubled "\r" inside the text and the single one at its end.
    EXPECT_EQ(invoicing::SelectJobOrdersForInvoicing(), QStringLiteral("J1\r\rJ2\r\rJ3\r"));
    EXPECT_EQ(listed, (QStringList{"J1", "J2", "J3"}));

    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<invoicing::TfrmJobSelection *>(modal);
        ASSERT_TRUE(d);
        // Row 2 is picked before row 0, so J3 must come before J1. The first round could not show
        // this, as there the order picked and the grid order were the same.
        pick(d->grdJobs, 2, Qt::NoModifier);
        pick(d->grdJobs, 0, Qt::ControlModifier);
        click(d->btnAccept);
    });
    EXPECT_EQ(invoicing::SelectJobOrdersForInvoicing(), QStringLiteral("J3\r\rJ1\r"));

    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<invoicing::TfrmJobSelection *>(modal);
        ASSERT_TRUE(d);
        // A job is picked before Cancel, so the empty result comes from cancelling and not from an
        // empty selection.
        pick(d->grdJobs, 1, Qt::NoModifier);
        click(d->btnCancel);
    });
    EXPECT_EQ(invoicing::SelectJobOrdersForInvoicing(), QString());
}

} // namespace newinvoicetest
