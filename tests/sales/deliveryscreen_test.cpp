// The sales delivery screen driven as a user drives it: creating a delivery
// through "Create Deliveries", the dialog's refusals, shipping and what a
// shipped or invoiced delivery still allows, invoicing, the list's status
// filter, and the one locked save of the document screen.
#include "salestest.h"
#include "../documents/picklisttest.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "core/questiondialogs.h"
#include "core/runstate.h"
#include "core/invoicinghost.h"
#include "core/screenregistry.h"
#include "core/standins.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "sales/deliveries.h"
#include "sales/frmnewdelivery.h"
#include "sales/deliverylines.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
#include "documents/inventoryselection.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"
#include "platform/db/decimal.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using sales::TfrmNewDelivery;
using sales::TfrmSalesDeliveries;

// Fixture for tests that work the real delivery window against a real database. A test stores its
// rows by SQL, calls refreshReads(), opens the window, acts on its buttons and fields, lets
// settle() run the queued work, and compares what the window shows with what stored() or row()
// reads back. The order of those steps matters: a row written after the window has loaded is not
// on the screen until something reads it again.
class DeliveryScreenTest : public salestest::SalesTest {
protected:
    // Opens the screen through its registered routine, as the program's own callers can, and then
    // looks for the window among the top-level widgets, because the call hands none back here. The
    // result is null when no such window is visible.
    TfrmSalesDeliveries *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), -1, QString()});
        // The visibility test matters when a test opens the screen more than once: a closed window
        // can stay in this list until it is destroyed, and it must not be taken for the new one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmSalesDeliveries *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    static void settle()
    {
        // Fifteen rounds of at least 10 ms each, so about 150 ms in which queued signals and short
        // timers can run. Work started by a longer timer is not covered, which is why the places
        // that wait for delivery lines add a wait of their own.
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Static because the dialog handlers call it from lambdas that capture nothing, so there is no
    // fixture object at hand there.
    static void type(QLineEdit *edit, const QString &text)
    {
        // Real key events go to the field, so its editing signals fire as they would for a user;
        // setText() would not send textEdited. The selection makes the first key replace the old
        // content, which also means an empty text leaves that content as it was. The focus stays
        // in the field afterwards: a caller that needs the effect of leaving it sends Tab itself.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // A delivery of SO210 as stored, in that status, shown on the detail
    // page of the open screen.
    TfrmSalesDeliveries *shownDelivery(const QString &status, const QString &deliveryClass = "Sales Order")
    {
        // SO210 must still have something to deliver, since first() may not be called on an empty
        // list. A caller that wants another delivery of the order in the same test first deletes
        // the earlier header.
        const QList<QVariantMap> rows = sales::OrderRowsForDelivery({.singleOrder = "SO210"});
        const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(rows.first(), {}, {}, true);
        // There is no where clause, so this sets the status and class of every stored delivery. It
        // suits tests that hold one delivery at a time; with a second one stored, both would
        // change.
        exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS=:S, DELIVERYCLASS=:C"),
             {{QStringLiteral("S"), status}, {QStringLiteral("C"), deliveryClass}});
        // The delivery was made and altered behind the window's back, so the reads are refreshed
        // before the window is opened and loads its rows.
        refreshReads();
        TfrmSalesDeliveries *f = open();
        f->locateDelivery(made.deliveryNo);
        settle();
        return f;
    }

    QString stored(const char *column) const
    {
        // The argument is pasted into the select list, so it may be a whole SQL expression as well
        // as a column name. A null comes back as an empty string, and because || with a null
        // operand gives null, one empty column in a joined expression empties the entire result.
        return row(QStringLiteral("select %1 from SALESDELIVERYHEADER order by DELIVERYNO").arg(QLatin1String(column)));
    }
};

// Follows one order through the dialog to the stored header, its lines and the page shown
// afterwards, then tries the same order again to see it refused.
TEST_F(DeliveryScreenTest, AddCreatesTheDeliveryOfASingleOrder)
{
    TfrmSalesDeliveries *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales Deliveries"));
    // The handler is set up before the action is triggered, because the trigger does not return
    // while the modal dialog is open. An ASSERT inside the lambda leaves the lambda alone, not the
    // test around it.
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmNewDelivery *>(modal);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Create Deliveries"));
        EXPECT_TRUE(d->rbSingle->isChecked());
        type(d->edtFromOrder, QStringLiteral("SO210"));
        d->btnOK->click();
    });
    f->acAdd->trigger();
    settle();
    // The row comes back as its columns joined by a bar. The freight figures belong together:
    // 10.00 of tax within a total of 90.00 leaves 80.00 net.
    EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS, PICKPRINTSTATUS, DELIVERYPRINTSTATUS, DELIVERYCLASS, "
                                 "cast(FREIGHTTAXAMOUNT as numeric(18,2)), cast(FREIGHTTOTALAMOUNT as numeric(18,2)) "
                                 "from SALESDELIVERYHEADER")),
              QStringLiteral("Planned|Not Printed|Not Printed|Sales Order|10.00|90.00"));
    // One row sums up both lines: two of them, 8 required in total, and max() to bring the
    // instruction text through the aggregate.
    EXPECT_EQ(row(QStringLiteral("select count(*), sum(REQUIREDQTY), max(SHIPPERINSTRUCTIONS) from SALESDELLINES")),
              QStringLiteral("2|8.0000|Top shelf"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("SO210"));
    // The lines get a further 150 ms on top of settle() before they are counted; the header
    // checked just above is there sooner.
    QTest::qWait(150);
    settle();
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);

    // Again for the same order: refused, nothing more made.
    ui::clearShownMessages();
    // The delivery made above is still Planned, so it counts as un-shipped and blocks another one
    // for SO210.
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmNewDelivery *>(modal);
        ASSERT_TRUE(d);
        type(d->edtFromOrder, QStringLiteral("SO210"));
        d->btnOK->click();
    });
    // What acAdd does depends on the page in front: on the lines page it adds a pick, as other
    // tests here use it. Going back to the list makes sure it means a new delivery.
    f->pcMaster->setCurrentWidget(f->tsList);
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(lastMessageText(),
              QStringLiteral("Sorry, there is an existing un-shipped delivery for this Sales Order / Job Order number"));
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 1);
}

// A range from SO211 with no upper bound and any customer: one delivery
// per order, SO211's with its three open lines.
TEST_F(DeliveryScreenTest, ARangeMakesOneDeliveryPerOrder)
{
    order("SO211", "Delivery", "Open");
    // Three open lines with keys 2111 to 2113, line numbers 10, 20 and 30, and quantities 1, 2 and
    // 3.
    for (int i = 1; i <= 3; ++i)
        line(2110 + i, "SO211", i * 10, "Open", i, 0, "");
    TfrmSalesDeliveries *f = open();
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmNewDelivery *>(modal);
        ASSERT_TRUE(d);
        d->rbRange->setChecked(true);
        EXPECT_EQ(d->lblFromOrder->text(), QStringLiteral("From Order Number"));
        // The range starts at SO210 and the upper field stays empty, so SO210 and SO211 both fall
        // inside it.
        type(d->edtFromOrder, QStringLiteral("SO210"));
        d->btnOK->click();
    });
    f->acAdd->trigger();
    settle();
    // Two headers, and the lines counted per order, so a delivery that mixed the two orders or
    // took lines twice would show: three for SO211 and two for SO210.
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 2);
    EXPECT_EQ(count(QStringLiteral("SALESDELLINES"), QStringLiteral("ORDERNUMBER='SO211'")), 3);
    EXPECT_EQ(count(QStringLiteral("SALESDELLINES"), QStringLiteral("ORDERNUMBER='SO210'")), 2);
}

// Runs the dialog by itself, without the delivery screen. It is shown with show() and not run as a
// modal loop, so the click on OK returns at once and the dialog can be examined while it is still
// open.
TEST_F(DeliveryScreenTest, TheDialogRefusesWithTheFocusOnTheOrder)
{
    // One order that fails on its style alone and one that fails on its status alone, so that the
    // message tells which check refused it.
    order("SO220", "Counter", "Open");
    order("SO221", "Delivery", "Quote");
    // One refusal: the mode, what is typed in each field, the expected message, and onTo, which
    // says whether the upper or the lower order field should have the focus afterwards.
    struct Case {
        bool range;
        const char *from, *to, *message;
        bool onTo;
    };
    // Each row breaks one rule and keeps the others. In the last, SO210 is a good lower bound, so
    // the message can come from the upper field and from nothing else.
    const Case cases[] = {
        {false, "SO999", "", "Sorry, this (From) SO Number does not exist", false},
        {false, "SO220", "", "Sorry, this Sales Order is not a Delivery Style Order", false},
        {false, "SO221", "", "Sorry, this Sales Order is not Quote", false},
        {true, "SO210", "SO999", "Sorry, this (To) SO Number does not exist", true},
    };
    for (const Case &c : cases) {
        TfrmNewDelivery d;
        d.show();
        // hasFocus() is true only in the active window, so without this the focus check further
        // down would fail whatever the dialog did.
        ASSERT_TRUE(activate(&d));
        if (c.range)
            d.rbRange->setChecked(true);
        type(d.edtFromOrder, QLatin1String(c.from));
        if (c.range)
            type(d.edtToOrder, QLatin1String(c.to));
        ui::clearShownMessages();
        d.btnOK->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message));
        // A QDialog's result becomes Accepted when it is accepted, so any other value here means
        // that OK did not go through.
        EXPECT_NE(d.result(), int(QDialog::Accepted)) << c.message;
        QLineEdit *field = c.onTo ? d.edtToOrder : d.edtFromOrder;
        EXPECT_TRUE(field->hasFocus()) << c.message;
        // The refused number stays in its field, ready to be corrected.
        EXPECT_EQ(field->text(), QLatin1String(c.onTo ? c.to : c.from));
        d.close();
    }
    ui::clearShownMessages();
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 0);
}

// Takes a picked delivery through shipping and checks both directions of the status button, then
// shows that the lines page accepts neither a new pick nor a deletion once the delivery is
// shipped.
TEST_F(DeliveryScreenTest, AShippedDeliveryKeepsItsPicks)
{
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    // The pick is written by SQL from the delivery line itself, so it carries both links:
    // HEADERSYSUNIQUEID to the delivery line and SALESLINESYSID to the order line.
    exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, HEADERSYSUNIQUEID, SALESLINESYSID, "
                        "PICKEDQTY) select ORDERNUMBER, DELIVERYNO, SYSUNIQUEID, SALESLINESYSID, 1 from SALESDELLINES "
                        "where LINENUMBER=10"));
    refreshReads();
    // The pick moved the delivery on to picking (the database does): read again.
    common::RefreshDataSet(*f->qryMasterEntry_, false, true, false);
    settle();
    // The caption names the status that the next click will set, not the present one. The invoice
    // button is off until the delivery has been shipped.
    EXPECT_EQ(f->btnUpdateToShipped->text(), QStringLiteral("Update Delivery Status to \"Shipped\""));
    EXPECT_FALSE(f->btnInvoices->isEnabled());
    f->btnUpdateToShipped->click();
    settle();
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("Shipped"));
    EXPECT_EQ(f->btnUpdateToShipped->text(), QStringLiteral("Update Delivery Status to \"InPicking\""));
    EXPECT_TRUE(f->btnInvoices->isEnabled());
    // The add and delete actions work on picks while this page is in front. The assertion two
    // lines below confirms that the page really changed, since on another page the same actions
    // would mean whole deliveries.
    f->pcMaster->setCurrentWidget(f->linesPage());
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    ui::clearShownMessages();
    f->acAdd->trigger();
    EXPECT_EQ(lastMessageText(), QStringLiteral("You cannot add to a Delivery that has been Shipped Invoiced or Closed"));
    f->acDelete->trigger();
    // The text differs from the refusal of the add just before, so that earlier message cannot
    // satisfy this check.
    EXPECT_EQ(lastMessageText(),
              QStringLiteral("You cannot delete Picked Lines for a Delivery that has been Shipped Invoiced or Closed"));
    ui::clearShownMessages();
    EXPECT_EQ(count(QStringLiteral("SALESDELLINESPICKED")), 1);
}

// Ships the same delivery twice, cancelling the proposed follow-up the first time and accepting it
// the second, and checks that the shipment itself does not depend on that answer.
TEST_F(DeliveryScreenTest, ShippingProposesTheNextDelivery)
{
    // With a lead time of 7 days the proposed date is today plus 7. The line added next is
    // required in 30 days and so lies beyond it.
    exec(QStringLiteral("update SALESRULES set DELIVERYSHIPPEDACTION='Create Next Delivery', LEADTIMEFORREQUIREDDATE=7"));
    line(2104, "SO210", 40, "Open", 3, 0, "", 30);
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("InPicking"));
    // An invalid date until the dialog's handler fills it, so the comparison below also fails if
    // the dialog did not appear.
    QDate proposed;
    whenModal([&proposed](QWidget *modal) {
        auto *d = qobject_cast<sales::TfrmNextDelivery *>(modal);
        ASSERT_TRUE(d);
        proposed = d->edtUpToDate->typedValue().toDate();
        d->btnCancel->click();
    });
    f->btnUpdateToShipped->click();
    settle();
    EXPECT_EQ(proposed, QDate::currentDate().addDays(7));
    // Cancel turned down the next delivery and nothing else: the shipment stands and there is
    // still one header.
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("Shipped"));
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 1);

    // Back to picking, shipped again, and OK this time: the next delivery
    // holds the lines required up to the date only.
    f->btnUpdateToShipped->click();
    // No handler is set up for this click, because going back to InPicking brings up no dialog.
    settle();
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("InPicking"));
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<sales::TfrmNextDelivery *>(modal);
        ASSERT_TRUE(d);
        d->btnOK->click();
    });
    f->btnUpdateToShipped->click();
    settle();
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 2);
    EXPECT_EQ(row(QStringLiteral("select list(LINENUMBER) from (select L.LINENUMBER from SALESDELLINES L "
                                 "where L.DELIVERYNO=(select max(DELIVERYNO) from SALESDELIVERYHEADER) "
                                 "order by L.LINENUMBER)")),
              QStringLiteral("10,20"));
}

TEST_F(DeliveryScreenTest, ClosedAndInvoicedDeliveriesAreNotDeleted)
{
    // One pass per status, each with a new delivery and a new window. The two invoiced statuses
    // share a message.
    for (const auto &[status, message] :
         {std::pair{"Closed", "You cannot delete a Closed Delivery"},
          {"Invoiced", "You cannot delete an Invoiced Delivery"},
          {"Invoiced Not Shipped", "You cannot delete an Invoiced Delivery"}}) {
        TfrmSalesDeliveries *f = shownDelivery(QLatin1String(status));
        // Without the tick the list's filter leaves out Closed and Invoiced deliveries, and there
        // would be no row for the delete action to refuse.
        f->chbxListStatus->setChecked(true);
        settle();
        f->pcMaster->setCurrentWidget(f->tsList);
        ui::clearShownMessages();
        f->acDelete->trigger();
        EXPECT_EQ(lastMessageText(), QLatin1String(message));
        EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 1) << status;
        ui::clearShownMessages();
        f->close();
        // If the window deletes itself on closing, this destroys it now and not at some later
        // event, so it is gone before its rows are removed and the next pass opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next pass needs an empty table: shownDelivery() sets the status of every header, and
        // the count above expects exactly one.
        exec(QStringLiteral("delete from SALESDELLINES"));
        exec(QStringLiteral("delete from SALESDELIVERYHEADER"));
        refreshReads();
    }
}

// Deleted from the list, a delivery takes its picks with it: the order line
// has nothing picked again.
TEST_F(DeliveryScreenTest, ADeliveryDeletedFromTheListTakesItsPicks)
{
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    for (const char *serial : {"SN1", "SN2"})
        exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, HEADERSYSUNIQUEID, "
                            "SALESLINESYSID, PICKEDQTY, SERIALNO) select ORDERNUMBER, DELIVERYNO, SYSUNIQUEID, "
                            "SALESLINESYSID, 1, '%1' from SALESDELLINES where LINENUMBER=20")
                 .arg(QLatin1String(serial)));
    refreshReads();
    // Establishes the starting point. Without it the zero at the end could simply mean that the
    // picks had never been counted.
    ASSERT_EQ(row(QStringLiteral("select cast(TOTALPICKEDQTY as integer) from SALESLINES where SYSUNIQUEID=2102")),
              QStringLiteral("2"));
    // Storing the picks also changed the delivery's header, so the window's copy is read again
    // before it is used.
    common::RefreshDataSet(*f->qryMasterEntry_, false, true, false);
    f->chbxListStatus->setChecked(true);
    settle();
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    QStringList asked;
    // Answers Yes to whatever is asked and keeps the texts, so the test can tell that the whole
    // deletion took one question and not a further one for the picks.
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrYes);
    });
    f->acDelete->trigger();
    settle();
    // An empty function takes the recorder out again, so that later messages do not go to it.
    ui::setMessageAnswerer({});
    EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESDELLINES")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESDELLINESPICKED")), 0);
    EXPECT_EQ(row(QStringLiteral("select cast(TOTALPICKEDQTY as integer), cast(REMAININGQTY as integer) "
                                 "from SALESLINES where SYSUNIQUEID=2102")),
              QStringLiteral("0|2"));
    f->close();
}

// Checks that the invoice button hands the delivery over once, with its number and the request to
// confirm, and that it leaves the delivery alone when there is nobody to hand it to.
TEST_F(DeliveryScreenTest, TheOldInvoicingTakesTheDeliveryWithItsConfirmation)
{
    // The options table may be empty, and an update would then change nothing. A row is added only
    // in that case; the update that follows covers a row that was already there.
    if (count(QStringLiteral("SYSTEMOPTIONS")) == 0)
        exec(QStringLiteral("insert into SYSTEMOPTIONS (USEOLDINVOICECREATION) values (1)"));
    exec(QStringLiteral("update SYSTEMOPTIONS set USEOLDINVOICECREATION=1"));
    refreshReads();
    QList<std::pair<int, bool>> handed;
    coretest::standIns().InvoiceSalesDelivery = [&handed](int no, bool confirm) { handed << std::pair{no, confirm}; };
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Shipped"));
    const int no = f->currentDeliveryNo();
    f->btnInvoices->click();
    settle();
    // Asserted before first() is used, which needs a non-empty list. On failure the output carries
    // the messages shown, which usually tell why the call was not made.
    ASSERT_EQ(handed.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(handed.first(), std::pair(no, true));

    // Without sales invoicing the user is told, and nothing changes.
    core::installInvoicingHost(nullptr);
    ui::clearShownMessages();
    f->btnInvoices->click();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Invoicing is not available yet"));
    ui::clearShownMessages();
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("Shipped"));
}

TEST_F(DeliveryScreenTest, AJobOrderDeliveryIsClosedInsteadOfInvoiced)
{
    // Differs from an ordinary shipped delivery in its class alone, which is enough to give the
    // invoice button another caption and another effect.
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Shipped"), QStringLiteral("Job Order"));
    EXPECT_EQ(f->btnInvoices->text(), QStringLiteral("Change to Closed"));
    ASSERT_TRUE(f->btnInvoices->isEnabled());
    f->btnInvoices->click();
    settle();
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("Closed"));
}

// Tests the list's filter twice: as the condition text it builds, and as the rows that come
// through with the box clear and with it ticked.
TEST_F(DeliveryScreenTest, TheListLeavesOutInvoicedAndClosedUnlessAsked)
{
    // The rows below are dated 40 days back, which puts them past this limit of 30.
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("30"));
    int no = 1;
    for (const char *status : {"Planned", "Invoiced", "Closed"}) {
        // The counter makes 8001, 8002 and 8003, used both as the key and as the delivery number.
        // The rows are written directly, without an order row behind them, since this test looks
        // only at the header list.
        exec(QStringLiteral("insert into SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS) "
                            "values (:N, :N, 'SO210', :S)"),
             {{QStringLiteral("N"), 8000 + no++}, {QStringLiteral("S"), QLatin1String(status)}});
    }
    // The creation date as the audit trigger would have stored it then.
    exec(QStringLiteral("alter trigger SALESDELIVERYHEADER_BIU inactive"));
    // Done while the header's trigger is switched off, so that the creation date is stored as
    // written here. The trigger is switched on again straight afterwards, because other work on
    // this table relies on it.
    exec(QStringLiteral("update SALESDELIVERYHEADER set SYSDATECREATED = current_date - 40"));
    exec(QStringLiteral("alter trigger SALESDELIVERYHEADER_BIU active"));
    refreshReads();
    TfrmSalesDeliveries *f = open();
    // The condition spells out the statuses that are shown, although its name speaks of excluding.
    // Invoiced and Closed are absent from it, while Invoiced Not Shipped is still listed.
    EXPECT_EQ(f->qryMaster_->conditionText(QStringLiteral("StatusExclude")),
              QStringLiteral("( (DELIVERYSTATUS='Planned') or (DELIVERYSTATUS='InPicking') or (DELIVERYSTATUS='Shipped') "
                             "or (DELIVERYSTATUS='Invoiced Not Shipped') )"));
    // Walks the data set from the first row to the end, so it also moves the list's current row
    // and leaves it at the end.
    const auto listed = [f] {
        QStringList s;
        for (f->qryMaster_->first(); !f->qryMaster_->eof(); f->qryMaster_->next())
            s << f->qryMaster_->fieldByName(QStringLiteral("DELIVERYSTATUS")).asString();
        return s.join(QLatin1Char(','));
    };
    EXPECT_EQ(listed(), QStringLiteral("Planned"));
    f->chbxListStatus->setChecked(true);
    settle();
    // At this age the tick brings back the Closed delivery but not the Invoiced one.
    EXPECT_EQ(listed(), QStringLiteral("Planned,Closed"));
}

// The document screen's save: a header another workstation is updating
// waits, then is refused with nothing written and what was typed kept.
TEST_F(DeliveryScreenTest, AHeaderHeldElsewhereIsNotSaved)
{
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    // A second connection to the same database plays the other workstation. Its update stays in an
    // open transaction, so the row is locked but the new value is not committed.
    db::Database &other = testsupport::sharedAttachment(company);
    db::Transaction holding(&other, db::TransactionParams::write());
    db::execSql(other, QStringLiteral("update SALESDELIVERYHEADER set SHIPPINGREFERENCE='theirs'"), {}, &holding);
    type(f->component<QLineEdit>(QStringLiteral("edtShippingReference")), QStringLiteral("mine"));
    ui::clearShownMessages();
    // Saved while the lock is held. The refusal has to leave the window in edit with the typed
    // text, so that the user can simply save again.
    f->acSave->trigger();
    settle();
    // Rolled back and not committed, so "theirs" is never stored. The header is then as the window
    // first read it, and the second save meets neither a lock nor a changed value.
    holding.rollback();
    EXPECT_EQ(lastMessageText(), QStringLiteral("This document is being updated at another workstation, please try again"));
    ui::clearShownMessages();
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SHIPPINGREFERENCE")).asString(), QStringLiteral("mine"));
    EXPECT_EQ(stored("SHIPPINGREFERENCE"), QString());
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored("SHIPPINGREFERENCE"), QStringLiteral("mine"));
}

} // namespace

namespace {

// A saved delivery given another shipping method: the notes take the
// method's instructions on the user's word, then its freight defaults
// follow, an amount that includes tax coming net of the code's rate.
TEST_F(DeliveryScreenTest, AnotherShippingMethodBringsItsInstructionsAndFreight)
{
    // The amount of 22.50 is marked as including tax and the method is taxable under code FT, so
    // it has to be split before it can be stored as net and tax.
    exec(QStringLiteral("insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, FREIGHTTAXABLE, FREIGHTTAXCODE, "
                        "FREIGHTAMOUNT, FREIGHTAMOUNTINCLUDETAX, SHIPPINGINSTRUCTIONS, SYSUNIQUEID) values "
                        "('COURIER', 1, 'FT', 22.50, 1, 'Ring the bell', gen_id(SYSUNIQUEID, 1))"));
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    QStringList asked;
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return int(ui::mrYes);
    });
    auto *method = f->component<QLineEdit>(QStringLiteral("edtShippingMethod"));
    ASSERT_TRUE(method);
    type(method, QStringLiteral("COURIER"));
    // Typing alone leaves the cursor in the field; Tab leaves it, and the question about the notes
    // and the freight defaults follow from that.
    QTest::keyClick(method, Qt::Key_Tab);
    settle();
    // Comparing the whole list proves that this question was asked once and that no other came
    // with it.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to populate notes with the customer shipping instructions?")});
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored("SHIPPINGMETHOD"), QStringLiteral("COURIER"));
    EXPECT_EQ(stored("DELIVERYNOTES"), QStringLiteral("Ring the bell"));
    // 22.50 including tax of 12.5 %: 20.00 net, 2.50 tax, 22.50 in all.
    EXPECT_EQ(stored("FREIGHTTAXABLE || '|' || FREIGHTTAXCODE || '|' || FREIGHTNETTAMOUNT || '|' || "
                     "FREIGHTTAXAMOUNT || '|' || FREIGHTTOTALAMOUNT"),
              QStringLiteral("1|FT|20.00|2.50|22.50"));
}

} // namespace

namespace {

using documentstest::takeFromPickList;

// The address button: "This Customer" picks one of the delivery customer's
// own delivery addresses; "Another Customer" puts that customer's code in
// the first line and its address lines 1 and 2 in lines 2 and 3, keeping
// the contact and fax. The rest of the address drops down under its
// button.
TEST_F(DeliveryScreenTest, TheAddressButtonChoosesTheDeliveryAddress)
{
    // The address has a value in each column compared later, so a missed one shows up as a
    // difference.
    exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                        "DELIVERYCITY, DELIVERYPOSTALCODE, DELIVERYCONTACT, DELIVERYPHONE, DELIVERYFAX, SYSUNIQUEID) "
                        "values ('ACME', 'Depot', 'Unit 4', '9 Rail Rd', 'Petone', '5012', 'Ana', '04 111', '04 112', 9001)"));
    // An address of another customer. It must not be offered under "This Customer", and without
    // this row a list that ignored the customer would pass.
    exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1, SYSUNIQUEID) values "
                        "('OTHER', 'Not ours', 'Elsewhere', 9002)"));
    // HARBOUR has a phone but neither a contact nor a fax here, which is what lets the second half
    // of the test see those two being kept.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYCITY, "
                        "DELIVERYPOSTALCODE, CUSTOMERPHONE) values ('HARBOUR', '1 Quay St', 'Level 2', 'Nelson', '7010', "
                        "'03 555')"));
    refreshReads();
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    auto *address = f->component<ui::TButtonEdit>(QStringLiteral("edtDeliveryAddress1"));
    ASSERT_TRUE(address);
    address->setFocus();

    QString question, title;
    QStringList offered;
    // Two dialogs follow one another, and the second opens from the answer to the first. The inner
    // handler is therefore set up before btn_1 is clicked, while the question is still on the
    // screen.
    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        question = q->lblQuestion->text();
        whenModal([&](QWidget *list) { offered = takeFromPickList(list, "DELIVERYNAME", "Depot", &title); });
        q->btn_1->click();
    });
    // F3 in the field does what its button does; the second choice below uses the button, so both
    // ways in are covered.
    QTest::keyClick(address, Qt::Key_F3);
    settle();
    EXPECT_EQ(question, QStringLiteral("Choose Delivery Address From..."));
    EXPECT_EQ(title, QStringLiteral("Select a Delivery Address"));
    // Depot alone was on offer, which shows that the list is restricted to the delivery's
    // customer.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Depot")});
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored("DELIVERYADDRESS1 || '|' || DELIVERYADDRESS2 || '|' || DELIVERYCITY || '|' || DELIVERYPOSTALCODE "
                     "|| '|' || DELIVERYCONTACT || '|' || DELIVERYPHONE || '|' || DELIVERYFAX"),
              QStringLiteral("Unit 4|9 Rail Rd|Petone|5012|Ana|04 111|04 112"));

    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        whenModal([&](QWidget *list) { takeFromPickList(list, "CUSTOMER", "HARBOUR"); });
        q->btn_3->click();
    });
    address->clickButton(0);
    settle();
    f->acSave->trigger();
    settle();
    // Ana and 04 112 are left from Depot, because the second choice does not touch contact and
    // fax. The phone did change, from 04 111 to 03 555, and the customer code has moved the two
    // address lines down by one.
    EXPECT_EQ(stored("DELIVERYADDRESS1 || '|' || DELIVERYADDRESS2 || '|' || DELIVERYADDRESS3 || '|' || DELIVERYCITY || "
                     "'|' || DELIVERYPOSTALCODE || '|' || DELIVERYPHONE || '|' || DELIVERYCONTACT || '|' || DELIVERYFAX"),
              QStringLiteral("HARBOUR|1 Quay St|Level 2|Nelson|7010|03 555|Ana|04 112"));

    // The phone, fax, contact and the other lines are in the drop-down.
    auto *details = f->component<QPushButton>(QStringLiteral("btnAdditionalDeliveryAddress"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->text(), QStringLiteral("Additional Delivery Address Details"));
    // The button works as a toggle: the first click shows the fields and the second, below, hides
    // them again.
    details->click();
    settle();
    auto *phone = f->component<QLineEdit>(QStringLiteral("edtDeliveryPhone"));
    ASSERT_TRUE(phone);
    EXPECT_TRUE(phone->isVisible());
    EXPECT_EQ(phone->text(), QStringLiteral("03 555"));
    details->click();
    settle();
    EXPECT_FALSE(phone->isVisible());
}

// The "Additional Fields" tab shows only when the company has additional
// fields for deliveries, each under its caption; wide, they move beside
// the header. The customer's order message shows on every page but the
// list.
TEST_F(DeliveryScreenTest, AdditionalFieldsAndTheCustomersOrderMessage)
{
    {
        // The first pass runs before any additional field is defined and before the customer has a
        // message, so both the hidden tab and the empty label are seen in their plain state.
        TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
        auto *tabs = f->component<QTabWidget>(QStringLiteral("pcNotes"));
        ASSERT_TRUE(tabs);
        EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(f->component<QWidget>(QStringLiteral("tsAdditional")))));
        EXPECT_TRUE(f->lblMessage->text().isEmpty());
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The header goes so that SO210 can be delivered a second time; its un-shipped delivery
        // would otherwise stand in the way.
        exec(QStringLiteral("delete from SALESDELIVERYHEADER"));
    }
    // Defines the third field and no other, with its own caption. Both this and the message are
    // stored before the next window opens.
    exec(QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, "
                        "ADDFIELDCAPTION, SORTSEQUENCE) values (gen_id(SYSUNIQUEID, 1), 'Sales Deliveries', "
                        "'ADDITIONALFIELD_3', 'Text', 'Gate Code', 1)"));
    exec(QStringLiteral("update CUSTOMERMASTER set ORDERMESSAGE='Deliver before noon' where CUSTOMER='ACME'"));
    refreshReads();
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    // Narrow on purpose: at 700 wide the fields stay in their tab and the right panel is hidden,
    // while at 1600 they move over to it.
    f->resize(700, 600);
    settle();
    auto *tabs = f->component<QTabWidget>(QStringLiteral("pcNotes"));
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(f->component<QWidget>(QStringLiteral("tsAdditional")))));
    ASSERT_TRUE(f->cvAdditionalFields);
    ui::TVerticalGridRow *gate = f->cvAdditionalFields->rowByFieldName(QStringLiteral("ADDITIONALFIELD_3"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->caption(), QStringLiteral("Gate Code"));
    // A field the company has not defined gets no row at all, not even an empty one.
    EXPECT_EQ(f->cvAdditionalFields->rowByFieldName(QStringLiteral("ADDITIONALFIELD_1")), nullptr);
    EXPECT_FALSE(f->pnlRight->isVisible());
    f->resize(1600, 700);
    settle();
    EXPECT_TRUE(f->pnlRight->isVisible());
    // The same grid has changed parents; no second one is filled beside it. Anything that keeps
    // the grid's old parent would be out of date after a resize.
    EXPECT_EQ(f->cvAdditionalFields->parentWidget(), f->tsAdditionalFields);

    EXPECT_EQ(f->lblMessage->text(), QStringLiteral("Deliver before noon"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_TRUE(f->lblMessage->text().isEmpty());
}

// The task list of a job delivery offers the tasks of the job typed as the
// order.
TEST_F(DeliveryScreenTest, TheTaskListIsThatOfTheOrderTyped)
{
    // Each text holds the order and the task around a bar: "JO1|Pour" gives JO1 for section 0 and
    // Pour for the rest. The task of JO2 is there to be left out.
    for (const char *task : {"JO1|Pour", "JO1|Frame", "JO2|Paint"})
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKTOJOBLINES, SYSUNIQUEID) values (:O, :T, "
                            "'Multiple Job Lines can be linked to this Task', gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("O"), QString::fromLatin1(task).section(QLatin1Char('|'), 0, 0)},
              {QStringLiteral("T"), QString::fromLatin1(task).section(QLatin1Char('|'), 1)}});
    refreshReads();
    TfrmNewDelivery d;
    d.show();
    // The dialog is shown without a modal loop, so this test sets its fields directly, and the
    // pick list is the one modal window to be handled.
    d.rbJobOrder->setChecked(true);
    type(d.edtFromOrder, QStringLiteral("JO1"));
    QStringList offered;
    whenModal([&offered](QWidget *list) { offered = takeFromPickList(list, "TASKNAME", "Pour"); });
    d.edtTaskName->clickButton(0);
    settle();
    // Sorted before comparing, because the test is about which tasks are offered and not about
    // their order.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"Frame", "Pour"}));
    EXPECT_EQ(d.edtTaskName->text(), QStringLiteral("Pour"));
    d.close();
}

} // namespace

namespace {

// Types into a grid cell and commits it as the user does.
void typeIntoField(ui::TGridDBTableView *view, int row, const QString &field, const QString &text)
{
    // The field's place among the view's columns serves as its column number in the model. The row
    // is a position in the grid, not a record key.
    const int column = int(view->columns().indexOf(view->columnByFieldName(field)));
    const QModelIndex at = view->model()->index(row, column);
    view->setFocus();
    view->setCurrentIndex(at);
    view->edit(at);
    // The cell's editor may be a plain line edit or a widget that contains one, as with a cell
    // that has a button. The inner one is looked for first, then the editor itself is tried.
    auto *editor = view->indexWidget(at) ? view->indexWidget(at)->findChild<QLineEdit *>() : nullptr;
    if (!editor)
        editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
    // A failed assertion ends this helper but not the test that called it, so the caller's next
    // checks still run.
    ASSERT_NE(editor, nullptr) << field.toStdString();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Return ends the editing of the cell. Storing the record is a separate step, and the tests do
    // it through the save action or the window's own close button.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Adds two helpers for tests that compare what the window shows with what the database holds,
// mostly after one of the two has changed without the other.
class DeliveryMendsTest : public DeliveryScreenTest {
protected:
    // The lines page of the delivery shown, on its first line.
    void toLines(TfrmSalesDeliveries *f)
    {
        // Changing the page is not enough: the lines need time to load, and the first line has to
        // be made current, because a pick that is added belongs to the current delivery line.
        f->pcMaster->setCurrentWidget(f->linesPage());
        QTest::qWait(150);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
        f->qryDetailLines_->first();
        settle();
    }

    QString shownStatus(TfrmSalesDeliveries *f) const
    {
        // The text on the screen, as opposed to stored(), which reads the table. The two differ
        // while the window has not yet read a change.
        return f->component<QLineEdit>(QStringLiteral("edtDeliveryStatus"))->text();
    }
};

// A pick typed on the lines page moves the stored delivery on to
// "InPicking" (the database does): the detail page shows it at once, the
// list's row too, and shipping right after writes over the stored header
// without a conflict.
TEST_F(DeliveryMendsTest, ShippingRightAfterPickingNeedsNoSearch)
{
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    toLines(f);
    // On this page the action starts a new pick for the current line, which the assertion below
    // confirms before anything is typed into it.
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryPickedLines_->isEditing());
    typeIntoField(f->subView(), 0, QStringLiteral("PICKEDQTY"), QStringLiteral("5"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(count(QStringLiteral("SALESDELLINESPICKED")), 1);
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("InPicking"));
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    // Nothing in the test refreshes the header, so the window itself must have read the status
    // that the database changed when the pick was stored.
    EXPECT_EQ(shownStatus(f), QStringLiteral("InPicking"));
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("DELIVERYSTATUS")).asString(), QStringLiteral("InPicking"));
    ui::clearShownMessages();
    f->btnUpdateToShipped->click();
    settle();
    // An empty list means no conflict question: the header held by the window matched the stored
    // one when it was shipped.
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("Shipped"));
    EXPECT_EQ(shownStatus(f), QStringLiteral("Shipped"));
}

// Picks made elsewhere (the picking screen, another workstation) while the
// detail page shows: the status button reads the header first.
TEST_F(DeliveryMendsTest, TheStatusButtonReadsWhatIsStoredFirst)
{
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, HEADERSYSUNIQUEID, SALESLINESYSID, "
                        "PICKEDQTY) select ORDERNUMBER, DELIVERYNO, SYSUNIQUEID, SALESLINESYSID, 1 from SALESDELLINES "
                        "where LINENUMBER=10"));
    refreshReads();
    // Confirms that the window is out of date at this point, still showing Planned after a pick
    // was stored. Otherwise the test would pass without trying what it is meant to try.
    ASSERT_EQ(shownStatus(f), QStringLiteral("Planned"));
    ui::clearShownMessages();
    f->btnUpdateToShipped->click();
    settle();
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("Shipped"));
}

// A field typed over a value another workstation stored meanwhile: the
// record screens' question, never the engine's text. No keeps what was
// typed, in edit, the other value stored; Yes stores what was typed.
TEST_F(DeliveryMendsTest, AStaleHeaderAsksTheConflictQuestion)
{
    const QString question = QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?");
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    // Committed, unlike the update held open in AHeaderHeldElsewhereIsNotSaved: here the save
    // finds a changed value, there it found a locked row.
    exec(QStringLiteral("update SALESDELIVERYHEADER set SHIPPINGREFERENCE='theirs'"));
    refreshReads();
    type(f->component<QLineEdit>(QStringLiteral("edtShippingReference")), QStringLiteral("mine"));
    // Both answers are given on the same window, and No has to come first: it leaves the edit open
    // with the typed text, which is what the second save then stores.
    for (const int answer : {int(ui::mrNo), int(ui::mrYes)}) {
        QStringList said;
        ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
            said << r.text;
            // Another question would get its own default answer and still be recorded, so it
            // appears in the comparison below and does not hold up the test.
            return r.text == question ? answer : ui::modalResultOf(r.defaultButton);
        });
        f->acSave->trigger();
        settle();
        EXPECT_EQ(said, QStringList{question});
        if (answer == ui::mrNo) {
            EXPECT_EQ(stored("SHIPPINGREFERENCE"), QStringLiteral("theirs"));
            EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
            EXPECT_EQ(f->component<QLineEdit>(QStringLiteral("edtShippingReference"))->text(), QStringLiteral("mine"));
        } else {
            EXPECT_EQ(stored("SHIPPINGREFERENCE"), QStringLiteral("mine"));
            EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        }
    }
}

// Per status: the status button's caption and state, the picking box (its
// "Auto Pick" with it), the header's editors and the invoice number.
TEST_F(DeliveryMendsTest, TheStatusRowsOfTheDelivery)
{
    // What the window should show for one status. A null caption means that the button's text is
    // not checked, and editable stands for several controls that are switched together.
    struct Case {
        const char *status, *caption;
        bool button, editable, invoiceShown;
    };
    // Shipped and Invoiced Not Shipped are the rows to watch. A shipped delivery is closed to
    // editing yet its button works, to take it back to picking; one invoiced before shipping can
    // still be edited and shipped, and shows its invoice number as well.
    const Case cases[] = {
        {"Planned", "Update Delivery Status to \"Shipped\"", true, true, false},
        {"InPicking", "Update Delivery Status to \"Shipped\"", true, true, false},
        {"Shipped", "Update Delivery Status to \"InPicking\"", true, false, false},
        {"Invoiced", "Update Delivery Status to \"Shipped\"", false, false, true},
        {"Invoiced Not Shipped", "Update Delivery Status to \"Shipped\"", true, true, true},
        {"Closed", nullptr, false, false, false},
    };
    for (const Case &c : cases) {
        TfrmSalesDeliveries *f = shownDelivery(QLatin1String(c.status));
        // Ticked so that the list also holds the Closed and Invoiced deliveries; the assertion
        // that follows makes sure the window really stands on the delivery of this pass.
        f->chbxListStatus->setChecked(true);
        settle();
        ASSERT_EQ(f->status(), QLatin1String(c.status));
        if (c.caption) {
            EXPECT_EQ(f->btnUpdateToShipped->text(), QLatin1String(c.caption)) << c.status;
        }
        EXPECT_EQ(f->btnUpdateToShipped->isEnabled(), c.button) << c.status;
        EXPECT_EQ(f->linesPage_->btnPrefill->isEnabled(), c.editable) << c.status;
        EXPECT_EQ(f->linesPage_->edtIssueWarehouse->isEnabled(), c.editable) << c.status;
        EXPECT_EQ(f->component<QWidget>(QStringLiteral("edtShippingMethod"))->isEnabled(), c.editable) << c.status;
        // Always open to change.
        EXPECT_TRUE(f->component<QWidget>(QStringLiteral("edtShippingReference"))->isEnabled()) << c.status;
        EXPECT_EQ(f->component<QWidget>(QStringLiteral("edtInvoiceNumber"))->isVisible(), c.invoiceShown) << c.status;
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        exec(QStringLiteral("delete from SALESDELLINES"));
        exec(QStringLiteral("delete from SALESDELIVERYHEADER"));
        refreshReads();
    }
}

// "Create Deliveries" opens with no from date: a line required long ago
// (before 2000) is delivered too.
TEST_F(DeliveryMendsTest, CreateDeliveriesOpensWithoutAFromDate)
{
    // A date that a from date of 2000 or later, filled in by default, would shut out.
    exec(QStringLiteral("update SALESLINES set REQUIREDDATE='1999-06-01' where LINENUMBER=10"));
    refreshReads();
    TfrmSalesDeliveries *f = open();
    // The question mark cannot come from an empty field, so the empty string expected below proves
    // that the dialog appeared and was read.
    QString fromText = QStringLiteral("?");
    whenModal([&fromText](QWidget *modal) {
        auto *d = qobject_cast<TfrmNewDelivery *>(modal);
        ASSERT_TRUE(d);
        fromText = d->edtFromDate->typedText();
        type(d->edtFromOrder, QStringLiteral("SO210"));
        d->btnOK->click();
    });
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(fromText, QString());
    EXPECT_EQ(row(QStringLiteral("select list(LINENUMBER) from (select LINENUMBER from SALESDELLINES order by 1)")),
              QStringLiteral("10,20"));
}

// The outputs on the window: the three toolbar buttons and Print, Email
// and Screen; Ctrl+P asks which form and "Delivery" runs the delivery
// document with its three conditions, which choose a company's own layout.
TEST_F(DeliveryMendsTest, CtrlPPrintsTheDeliveryDocument)
{
    // This and the next statements give the delivery its three conditions, customer type, order
    // type and customer, and then a layout that applies to customer ACME.
    exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMERTYPE='Trade' where CUSTOMER='ACME'"));
    exec(QStringLiteral("update SALESHEADER set ORDERTYPE='DELIVERY' where ORDERNUMBER='SO210'"));
    exec(QStringLiteral("insert into FORMLAYOUTS (PRINTFORMNAME, CONDITIONNAME, CONDITIONVALUE, CONDITIONPRIORITY, "
                        "FORMFILENAME, SYSUNIQUEID) values ('Delivery Document', 'Customer', 'ACME', 1, "
                        "'AcmeDelivery.fr3', gen_id(SYSUNIQUEID, 1))"));
    refreshReads();
    QList<core::OutputRunArgs> runs;
    // Records the request and prints nothing, so the test can look at each argument that the
    // window passes on.
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    const std::pair<const char *, const char *> buttons[] = {
        {"btnPickList", "PickList"}, {"btnLabels", "Labels"},   {"btnDeliveryDocument", "Delivery"},
        {"btnDirectPrint", "Print"}, {"btnDirectEmail", "Email"}, {"btnDirectScreen", "Screen"}};
    for (const auto &[name, caption] : buttons) {
        auto *b = f->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_EQ(b->text(), QLatin1String(caption));
    }
    QString question, title;
    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        question = q->lblQuestion->text();
        title = q->windowTitle();
        EXPECT_EQ(q->btn_3->text(), QStringLiteral("Delivery"));
        q->btn_3->click();
    });
    // The keys go to the window itself, so the shortcut has to work without the focus being in a
    // particular field.
    QTest::keyClick(f, Qt::Key_P, Qt::ControlModifier);
    settle();
    EXPECT_EQ(question, QStringLiteral("Please select form to print"));
    EXPECT_EQ(title, QStringLiteral("Sales Delivery Output"));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Delivery Document"));
    EXPECT_EQ(runs.first().DeviceIndex, 2);
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(f->currentDeliveryNo()));
    // The conditions run from the general to the particular, as name and value pairs in quotes,
    // separated by commas.
    EXPECT_EQ(runs.first().SpecificFormConditions,
              QStringLiteral("\"Sales Type;DELIVERY\",\"Customer Type;Trade\",\"Customer;ACME\""));
    // Feeds the recorded conditions to the real layout choice, which ties the two ends together: a
    // condition name spelled differently from the one in the layout table would not find ACME's
    // file.
    EXPECT_EQ(reporting::SelectSpecificFormLayout(QStringLiteral("Delivery Document"), runs.first().SpecificFormConditions),
              QStringLiteral("AcmeDelivery.fr3"));
}

// An item line of 2 picked from two serial numbers through the stock
// selection: both picks and the line's quantities show as soon as "OK"
// has written them.
TEST_F(DeliveryMendsTest, TheStockSelectionsPicksShowAtOnce)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, SERIALTRACKED) values ('T', 'Tracked', 1)"));
    exec(QStringLiteral("update SALESLINES set LINESTATUS='Closed' where ORDERNUMBER='SO210'"));
    exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS, REQUIREDDATE) values "
                        "(2105, 'SO210', 50, 'Item Code', 'T', 'Tracked', 'EA', 2, 0, 'Open', current_date)"));
    // One piece under each serial number, so the quantity of 2 can be met only by taking from both
    // rows.
    for (const char *serial : {"SN1", "SN2"})
        exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                            "SERIALNO) values ('T', 'W1', 'L1', 'EA', 1, :S)"),
             {{QStringLiteral("S"), QLatin1String(serial)}});
    refreshReads();
    TfrmSalesDeliveries *f = shownDelivery(QStringLiteral("Planned"));
    toLines(f);
    ASSERT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("T"));
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryPickedLines_->isEditing());
    // Calls the quantity cell's button handler directly, with the new pick still in edit. The
    // selection window it opens is fetched on the next line and worked like any other window,
    // without a modal handler.
    f->linesPage_->DBViewLineAllocationsPICKEDQTYPropertiesButtonClick();
    documents::TfrmInventorySelection *selection = documents::inventorySelectionScreen();
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(activate(selection));
    ASSERT_EQ(selection->tblSelection_->recordCount(), 2);
    // The two rows take 1 each, which makes two picks from one delivery line and not one pick of
    // 2.
    typeIntoField(selection->DBEntryView, 0, QStringLiteral("ISSUEQTY"), QStringLiteral("1"));
    typeIntoField(selection->DBEntryView, 1, QStringLiteral("ISSUEQTY"), QStringLiteral("1"));
    selection->btnClose->click();
    // If closing the selection schedules its destruction, that is carried out here, before the
    // delivery window is examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    EXPECT_EQ(row(QStringLiteral("select list(SERIALNO) from (select SERIALNO from SALESDELLINESPICKED order by 1)")),
              QStringLiteral("SN1,SN2"));
    // What the screen shows, without anything read by hand.
    EXPECT_EQ(f->qryPickedLines_->recordCount(), 2);
    // Compared as decimals because the field's text may carry trailing zeros, so that 2 and 2.0000
    // count as equal. With 2 ordered and 2 delivered, nothing remains.
    EXPECT_EQ(db::Decimal::parse(f->qryDetailLines_->fieldByName(QStringLiteral("DELIVERYQTY")).asString()),
              db::Decimal(2));
    EXPECT_EQ(db::Decimal::parse(f->qryDetailLines_->fieldByName(QStringLiteral("REMAININGQTY")).asString()),
              db::Decimal(0));
}

// Both screens choose the delivery address through the document screen:
// the order's "This Customer" reads the chosen address by its key.
TEST_F(DeliveryMendsTest, TheOrderChoosesItsDeliveryAddressAsTheDeliveryDoes)
{
    exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                        "DELIVERYCITY, DELIVERYPOSTALCODE, DELIVERYCONTACT, DELIVERYPHONE, DELIVERYFAX, SYSUNIQUEID) "
                        "values ('ACME', 'Depot', 'Unit 4', '9 Rail Rd', 'Petone', '5012', 'Ana', '04 111', '04 112', 9001)"));
    refreshReads();
    // The order number goes to the routine, and the window opens on that order; the assertion
    // below checks this before the address is touched.
    core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {QStringLiteral("SO210")});
    sales::TfrmSalesOrders *o = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<sales::TfrmSalesOrders *>(w); s && s->isVisible())
            o = s;
    ASSERT_TRUE(o);
    activate(o);
    settle();
    ASSERT_EQ(o->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("SO210"));
    QString question, title;
    QStringList offered;
    // The same pair of dialogs as on the delivery screen, handled in the same nested way, though
    // here a separate push button brings them up.
    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        question = q->lblQuestion->text();
        whenModal([&](QWidget *list) { offered = takeFromPickList(list, "DELIVERYNAME", "Depot", &title); });
        q->btn_1->click();
    });
    o->component<QPushButton>(QStringLiteral("btnDeliveryAddress"))->click();
    settle();
    EXPECT_EQ(question, QStringLiteral("Choose Delivery Address From..."));
    EXPECT_EQ(title, QStringLiteral("Select a Delivery Address"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Depot")});
    o->acSave->trigger();
    settle();
    // The values that the delivery test finds in the DELIVERY columns are expected here in the
    // order's own ORDER columns.
    EXPECT_EQ(row(QStringLiteral("select ORDERADDRESS1 || '|' || ORDERADDRESS2 || '|' || ORDERCITY || '|' || "
                                 "ORDERPOSTALCODE || '|' || ORDERCONTACT || '|' || ORDERPHONE || '|' || ORDERFAX "
                                 "from SALESHEADER where ORDERNUMBER='SO210'")),
              QStringLiteral("Unit 4|9 Rail Rd|Petone|5012|Ana|04 111|04 112"));
}


// Shipping with no date typed dates the delivery today, shown at once and
// still the user's to change; a date typed before shipping is kept. The
// delivery document and the pick list then print the date.
TEST_F(DeliveryMendsTest, ShippingDatesTheDeliveryUnlessADateWasTyped)
{
    const QDate today = QDate::currentDate();
    // Each case starts from an undated delivery. For 3 days ago, today minus 3 is typed and must
    // still be there after shipping; for -1 nothing is typed and today is expected.
    const struct {
        const char *name;
        int typedDaysAgo; // -1: nothing typed
        QDate stored;
    } cases[] = {{"nothing typed", -1, today}, {"typed three days ago", 3, today.addDays(-3)}};
    TfrmSalesDeliveries *f = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the previous case is closed before its header is deleted from under it.
        if (f) {
            f->close();
            settle();
        }
        exec(QStringLiteral("delete from SALESDELIVERYHEADER"));
        f = shownDelivery(QStringLiteral("InPicking"));
        ASSERT_TRUE(f);
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        auto *date = f->findChild<ui::TDBDateEdit *>(QStringLiteral("edtDeliveryDate"));
        ASSERT_TRUE(date);
        // A delivery is created without a date, so a date found after shipping was put there
        // either by the typing or by the shipping.
        EXPECT_EQ(stored("DELIVERYDATE"), QString());
        if (c.typedDaysAgo >= 0) {
            date->setFocus();
            date->findChild<QLineEdit *>()->selectAll();
            QTest::keyClicks(date, today.addDays(-c.typedDaysAgo).toString(QStringLiteral("dd/MM/yyyy")));
            QTest::keyClick(date, Qt::Key_Tab);
            settle();
        }
        // A typed date has not been saved at this point, so the click has to store it along with
        // the new status.
        f->btnUpdateToShipped->click();
        settle();
        EXPECT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("Shipped"));
        EXPECT_EQ(stored("DELIVERYDATE"), c.stored.toString(Qt::ISODate));
        // The editor is checked as well as the table, because the date has to appear without the
        // delivery being looked up again.
        EXPECT_EQ(date->typedValue().toDate(), c.stored);
        EXPECT_TRUE(date->isEnabled() && !date->isReadOnly());
    }

    // The date stays editable on the shipped delivery, and setting it back
    // to picking and shipping again keeps what the user made of it.
    auto *date = f->findChild<ui::TDBDateEdit *>(QStringLiteral("edtDeliveryDate"));
    date->setFocus();
    date->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(date, today.addDays(-5).toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(date, Qt::Key_Tab);
    f->acSave->trigger();
    settle();
    // This goes through the ordinary save on a delivery that is already shipped, and replaces the
    // date that the last case left, three days ago.
    EXPECT_EQ(stored("DELIVERYDATE"), today.addDays(-5).toString(Qt::ISODate))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    f->btnUpdateToShipped->click();
    settle();
    ASSERT_EQ(stored("DELIVERYSTATUS"), QStringLiteral("InPicking"));
    // Shipped a second time. The date of five days ago must survive, which shows that today is
    // filled in for an empty date and not at each shipping.
    f->btnUpdateToShipped->click();
    settle();
    EXPECT_EQ(stored("DELIVERYDATE"), today.addDays(-5).toString(Qt::ISODate));

    // Shipped by any other road (here a bare update, as a procedure or
    // another workstation writes it), an undated delivery is dated too.
    exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='InPicking', DELIVERYDATE=null"));
    // The change of status is a statement of its own, after the one that clears the date, so the
    // database sees an undated delivery going from InPicking to Shipped. No window takes part, so
    // the date comes from the database itself.
    exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped'"));
    EXPECT_EQ(stored("DELIVERYDATE"), today.toString(Qt::ISODate));
    refreshReads();

    // The tool that turns the PDF into text must be installed on the machine; its absence fails
    // the test here, before any output is run.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    const int deliveryNo = row(QStringLiteral("select DELIVERYNO from SALESDELIVERYHEADER")).toInt();
    for (const auto &[output, layout] : {std::pair{"Delivery Document", "DeliveryDocument.fr3"},
                                         std::pair{"Pick List", "PickList.fr3"}}) {
        SCOPED_TRACE(output);
        // The standard output of a new company, as its seed files have it.
        const QString seeded = testsupport::seedOutputStatement(QLatin1String(output));
        ASSERT_FALSE(seeded.isEmpty());
        exec(seeded);
        const QString reports = core::run().AppPath + QStringLiteral("Reports/");
        QDir().mkpath(reports);
        // QFile::copy() does not overwrite, so a layout left by an earlier run would make the copy
        // fail.
        QFile::remove(reports + QLatin1String(layout));
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/seed/Reports/") + QLatin1String(layout),
                                reports + QLatin1String(layout)));
        refreshReads();
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/dated.pdf");
        // Both outputs use the same file name. Removing the file first means that its existence
        // below shows this run wrote it.
        QFile::remove(pdf);
        core::OutputRunArgs a = core::OutputByName(QLatin1String(output), 0);
        // With the export-only address the output goes to a file and not to a recipient, and the
        // copy address field carries the path of that file.
        a.DeviceIndex = reporting::dcEmailDirect;
        a.EmailAddress = reporting::kExportOnly;
        a.CCAddress = pdf;
        a.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(deliveryNo);
        reporting::RunOutputByName(a);
        ASSERT_TRUE(QFileInfo::exists(pdf)) << messageTexts().join(QLatin1Char('|')).toStdString();
        QProcess p;
        // The final dash sends the text to standard output, so it can be read from the process
        // without another file.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // The bare update above dated the delivery today, so today is the date both documents have
        // to print, in day, month, year order.
        EXPECT_TRUE(text.contains(today.toString(QStringLiteral("dd/MM/yyyy")))) << text.toStdString();
    }
}

} // namespace
