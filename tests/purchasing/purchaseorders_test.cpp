// The purchase order screen driven as a user drives it: a new order as a
// new user enters it (the database's number, the defaults, the supplier's
// columns), a typed number already held, the repricing a supplier change
// offers (Yes, No, a typed price, a line refused), the required-date
// question, the delivery cascades, the Lines page's caption and first
// line, and the refusals of an order with receipts.
#include "purchaseorderstest.h"

#include "common/dbradiogroup.h"
#include "common/screenprep.h"
#include "core/outputhost.h"
#include "core/scripthost.h"
#include "core/standins.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/os/printers.h"
#include "purchasing/frmpurchaseorders.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"
#include "scripting/scriptinghost.h"
#include "support/testdb.h"

#include <QDateTimeEdit>
#include <QScopeGuard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using purchasingtest::PurchaseOrdersTest;
using purchasing::TfrmPurchaseOrders;

TEST_F(PurchaseOrdersTest, ANewOrderTakesTheDatabasesNumberAndItsDefaults)
{
    // PO1001 is taken beforehand so that the number has to step on. With no orders in the table
    // the first one gets PO1001, as the test of the empty status shows.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER) values ('PO1001', 'STD', "
                        "'Coastal Supplies')"));
    // The row was written by plain SQL and not through the screen, so the reads are refreshed
    // before the screen opens.
    refreshReads();
    TfrmPurchaseOrders *f = open();
    ASSERT_TRUE(f);
    bool numberShut = false;
    // The callback sees the dialog while it is still open; what it finds is kept in a local and
    // checked after the dialog has gone.
    addThroughDialog(f, QStringLiteral("Harbour Fasteners"), [&numberShut](purchasing::TfrmNewPO *d) {
        // An automatic type's number is the database's.
        numberShut = !d->edtOrderNumber->isEnabled() && d->edtOrderNumber->text().isEmpty();
    });
    EXPECT_TRUE(numberShut);
    // The dialog only starts the record: it stays in Insert on the Detail page until Save. The
    // rest of the test saves that record, so it stops here if there is none.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtOrderNumber"))->isEnabled());
    // Real time passes here, so that timers shorter than 400 ms fire before Save and not in the
    // middle of it.
    QTest::qWait(400);
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // The default required date counts from the day of the run, seven days on, so it cannot be
    // written into the expected text and is put in as %1.
    const QDate due = QDate::currentDate().addDays(7);
    // The totals are zero because the order has no lines yet. The e-mail, contact, tax group and
    // address are the supplier's, while the status comes from the order type.
    EXPECT_EQ(stored(QStringLiteral("ORDERNUMBER, ORDERTYPE, PRINTSTATUS, CREATIONSTYLE, ORDERSTATUS, DELIVERTO, "
                                    "DELIVERYNAME, DEFAULTALLOCATIONTYPE, ORIGINALTOTALAMOUNT, REMAININGTOTALAMOUNT, "
                                    "REQUIREDDATE, ORDEREMAIL, ORDERCONTACT, TAXGROUP, ORDERADDRESS1, ORDERCITY"),
                     QStringLiteral("PURCHASEHEADER"), QStringLiteral("SUPPLIER = 'Harbour Fasteners'")),
              QStringLiteral("PO1002|STD|Not Printed|Manual|Open|Company|Head Office|Default|0.0000|0.0000|%1|"
                             "orders@hf.example|Sam Hook|DOM|PO Box 12|Napier")
                  .arg(due.toString(Qt::ISODate)));
    // A step of 0 reads the generator without moving it on. At 1002 it agrees with the number
    // stored, so later orders continue after it.
    EXPECT_EQ(committed(QStringLiteral("select gen_id(PURCHASEORDERNO, 0) from rdb$database")).toInt(), 1002);
    // The screen shows the number it was given; a new order asks nothing.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("PO1002"));
    // Choosing the supplier of a new order also sets its supplier column, but there are no lines
    // to reprice and the question must not come up.
    EXPECT_FALSE(asked.contains(purchasing::kRecalculateQuestion));
}

// A new order saved on the Detail page is in the record navigator at once:
// the List page need not be shown first.
TEST_F(PurchaseOrdersTest, ANewOrderIsInTheNavigatorBeforeTheListIsShown)
{
    // The order is given as Open because the list shows open orders unless its box is ticked, and
    // the record buttons step through that list.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER) values "
                        "('PO1001', 'STD', 'Open', 'Coastal Supplies')"));
    refreshReads();
    TfrmPurchaseOrders *f = open();
    ASSERT_TRUE(f);
    addThroughDialog(f, QStringLiteral("Harbour Fasteners"));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    QTest::qWait(400);
    settle();
    f->acSave->trigger();
    settle();
    // The page must still be Detail: had the List page been shown, it could have read the new
    // order in by itself and the steps below would prove nothing.
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    // The number is read afresh on each call, as the record under it changes with every button.
    const auto shown = [f] { return f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(); };
    ASSERT_EQ(shown(), QStringLiteral("PO1002"));
    // The list is in the order the orders were made: PO1001, then PO1002.
    f->component<QToolButton>(QStringLiteral("btnPriorRecord"))->click();
    settle();
    EXPECT_EQ(shown(), QStringLiteral("PO1001"));
    // Coming back to PO1002 shows that the new order is a row of the list itself and not just the
    // record that happened to be open.
    f->component<QToolButton>(QStringLiteral("btnNextRecord"))->click();
    settle();
    EXPECT_EQ(shown(), QStringLiteral("PO1002"));
    f->component<QToolButton>(QStringLiteral("btnFirstRecord"))->click();
    settle();
    EXPECT_EQ(shown(), QStringLiteral("PO1001"));
}

// The operations centre hands its supplier to the screen for one Add: the
// creation dialog starts with it and the new order is the supplier's.
TEST_F(PurchaseOrdersTest, ASupplierHandedOverStartsTheNextOrder)
{
    TfrmPurchaseOrders *f = open();
    ASSERT_TRUE(f);
    QString offered;
    // The handler is set before the Add because the dialog is modal: the call that opens it does
    // not go on until the dialog is closed. An ASSERT in here leaves only the lambda, not the
    // test.
    whenModal([&offered](QWidget *modal) {
        auto *d = qobject_cast<purchasing::TfrmNewPO *>(modal);
        ASSERT_TRUE(d);
        offered = d->edtSupplier->text();
        d->btnCreate->click();
        // If Create was refused the dialog is still up. Rejecting it ends the modal loop, so that
        // the test fails on the checks below and does not hang.
        if (d->isVisible())
            d->reject();
    });
    // QObject::setProperty returns true only for a property the class declares with Q_PROPERTY.
    // The ASSERT therefore fails if PendingSupplier is renamed, where a dynamic property would be
    // set without any notice.
    ASSERT_TRUE(f->setProperty("PendingSupplier", QStringLiteral("Harbour Fasteners")));
    // The Add arrives as a screen parameter addressed by the screen's name, not by a click on its
    // button.
    common::ApplyScreenParameters(QStringLiteral("FUNCTION=ADD"), nullptr, QStringLiteral("frmPurchaseOrders"));
    settle();
    EXPECT_EQ(offered, QStringLiteral("Harbour Fasteners"));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIER")).asString(), QStringLiteral("Harbour Fasteners"));
    // The new order was never saved; it is given up so that no edit is open when the screen goes.
    f->qryMasterEntry_->cancel();
}

TEST_F(PurchaseOrdersTest, ATypeWithoutCreationStatusGivesAnEmptyStatus)
{
    // The status of a new order is copied from its type, so emptying it there must leave the
    // order's status null and not bring in "Open" from elsewhere.
    exec(QStringLiteral("update PURCHASETYPES set ORDERSTATUS = null where ORDERTYPE = 'STD'"));
    refreshReads();
    TfrmPurchaseOrders *f = open();
    ASSERT_TRUE(f);
    addThroughDialog(f, QStringLiteral("Coastal Supplies"));
    f->acSave->trigger();
    settle();
    // The null is turned into a word so that it cannot be mistaken for an empty text in the joined
    // result.
    EXPECT_EQ(stored(QStringLiteral("ORDERNUMBER, coalesce(ORDERSTATUS, 'null')"), QStringLiteral("PURCHASEHEADER"),
                     QStringLiteral("SUPPLIER = 'Coastal Supplies'")),
              QStringLiteral("PO1001|null"));
}

// "Purchase Order Creation" as a new user meets it: each check in its
// order with its message and the field it puts the focus on; nothing is
// written while the dialog refuses, and what was typed stays.
TEST_F(PurchaseOrdersTest, TheCreationDialogChecksInOrderAndKeepsWhatWasTyped)
{
    // The number is stored in small letters while the third case types "M-7": the check for an
    // existing number must ignore case.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER) values ('m-7', 'MAN', "
                        "'Coastal Supplies')"));
    refreshReads();
    TfrmPurchaseOrders *f = open();
    ASSERT_TRUE(f);
    // Null and empty text differ here: null leaves the field as the dialog offers it, and an empty
    // text clears it.
    struct Case {
        const char *typeText;   // typed into "Purchase Type" (null: as offered)
        const char *number;     // typed into "Order Number" (null: as filled)
        const char *supplier;
        const char *message;
        const char *focused;
    };
    // Each row passes the checks before its own and fails at the next: no type, then a type
    // without a number, then a number already held. The last keeps the offered type, whose number
    // needs no typing, so that only the supplier is missing.
    const Case cases[] = {
        {"", nullptr, "Harbour Fasteners", "You must select a Purchase Type", "edtPurchaseType"},
        {"MAN", "", "Harbour Fasteners", "Please enter an Order Number", "edtOrderNumber"},
        {"MAN", "M-7", "Harbour Fasteners", "Sorry, this PO Number exists", "edtOrderNumber"},
        {nullptr, nullptr, "", "Please select a Supplier", "edtSupplier"},
    };
    for (const Case &c : cases) {
        // Cleared for each row, so that a message from an earlier one cannot satisfy this one.
        asked.clear();
        QString focused, typedNumber, filled;
        bool numberOpen = false;
        addThroughDialog(f, QString(), [&](purchasing::TfrmNewPO *d) {
            if (c.typeText)
                type(d->edtPurchaseType, QLatin1String(c.typeText));
            // A type numbered by hand fills its prefix and opens the number.
            filled = d->edtOrderNumber->text();
            // The prefix was read just above, before the row's number is typed over it.
            numberOpen = d->edtOrderNumber->isEnabled();
            if (c.number)
                type(d->edtOrderNumber, QLatin1String(c.number));
            // The supplier is typed after the type and the number, so that only the row's own gap
            // is left when Create is pressed.
            type(d->edtSupplier, QLatin1String(c.supplier));
            d->btnCreate->click();
            settle();
            // With nothing in focus the name stays empty, and the comparison below fails with the
            // row's message where a null pointer would crash.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            typedNumber = d->edtOrderNumber->text();
        });
        EXPECT_TRUE(asked.contains(QLatin1String(c.message))) << c.message << ": " << asked.join('|').toStdString();
        EXPECT_EQ(focused, QLatin1String(c.focused)) << c.message;
        // Only the type numbered by hand opens the number field, so the other rows have no prefix
        // or typed number to check.
        if (c.typeText && QLatin1String(c.typeText) == QLatin1String("MAN")) {
            EXPECT_EQ(filled, QStringLiteral("M-"));
            EXPECT_TRUE(numberOpen);
            // In the row with an empty number this also shows that the refusal does not fill the
            // prefix in again.
            EXPECT_EQ(typedNumber, QLatin1String(c.number));
        }
        EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << c.message;
    }
    // The one order is the m-7 inserted at the start: four refusals have added nothing.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEHEADER")).toInt(), 1);
}

// Choosing an order to copy gives the dialog that order's type, and an
// order with no order picked is refused.
TEST_F(PurchaseOrdersTest, TheCopyChoiceTakesTheTypeOfTheOrderToCopy)
{
    // The order to copy is of type MAN because the dialog starts at STD; with the same type on
    // both sides the change could not be seen.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER) values ('M-3', 'MAN', "
                        "'Coastal Supplies')"));
    refreshReads();
    TfrmPurchaseOrders *f = open();
    ASSERT_TRUE(f);
    QString typeShown;
    bool copyOpen = false;
    addThroughDialog(f, QString(), [&](purchasing::TfrmNewPO *d) {
        // The starting state is checked first: the copy field is shut until the copy choice is
        // made.
        EXPECT_EQ(d->edtPurchaseType->text(), QStringLiteral("STD"));
        EXPECT_FALSE(d->edtCopyOrder->isEnabled());
        d->rbCopyOrder->click();
        // The choice opens the copy's own fields and shuts the purchase type, which is now taken
        // from the order to copy.
        copyOpen = d->edtCopyOrder->isEnabled() && d->cbxPricingMethod->isEnabled() && d->chbxReverseQty->isEnabled()
                   && !d->edtPurchaseType->isEnabled();
        // Pressed with no order picked. The refusal leaves the dialog open, so the order can be
        // typed straight after.
        d->btnCreate->click();
        settle();
        type(d->edtCopyOrder, QStringLiteral("M-3"));
        typeShown = d->edtPurchaseType->text();
    });
    EXPECT_TRUE(copyOpen);
    EXPECT_TRUE(asked.contains(QStringLiteral("Please select an Order to copy"))) << asked.join('|').toStdString();
    EXPECT_EQ(typeShown, QStringLiteral("MAN"));
}

TEST_F(PurchaseOrdersTest, ASupplierChangeRepricesTheLinesOnYes)
{
    order1002();
    // The question named here is answered Yes; the next test leaves this unset for its first half
    // to get No.
    yesTo = purchasing::kRecalculateQuestion;
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    changeSupplier(f, QStringLiteral("Coastal Supplies"));
    EXPECT_TRUE(asked.contains(purchasing::kRecalculateQuestion));
    // The quantity is 4: 4 x 12.50 = 50, the tax at 10 % is 1.25 a unit and 5 in all, which makes
    // 55. The tax code comes along with the supplier's change.
    EXPECT_EQ(line(10, "ORDERUNITPRICE, TAXCODE, ORDERUNITTAX, EXTENDEDORDERTAX, EXTENDEDORDERPRICE"),
              QStringLiteral("12.5000|G10|1.2500000000|5.0000|55.0000"));
    // The new price is the supplier's, not one typed over: the next change
    // of supplier reprices the line again.
    EXPECT_EQ(line(10, "coalesce(PRICEOVERRIDE, 0)"), QStringLiteral("0"));
    // The header moves with its lines: the new supplier's tax group, and a total added up from the
    // repriced line.
    EXPECT_EQ(stored(QStringLiteral("SUPPLIER, TAXGROUP, ORIGINALTOTALAMOUNT"), QStringLiteral("PURCHASEHEADER"),
                     QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Coastal Supplies|EXP|55.0000"));
    // The save ran to its end: the question did not leave the header in edit.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
}

TEST_F(PurchaseOrdersTest, NoToTheQuestionAndATypedPriceKeepThePrice)
{
    order1002(2);
    exec(QStringLiteral("update PURCHASELINES set PRICEOVERRIDE = 1 where LINENUMBER = 20"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    // No: nothing of the lines changes.
    changeSupplier(f, QStringLiteral("Coastal Supplies"));
    EXPECT_TRUE(asked.contains(purchasing::kRecalculateQuestion));
    // Still 4 x 10 = 40 with 15 % tax, 46. The tax code stays the old one too, not only the price.
    EXPECT_EQ(line(10, "ORDERUNITPRICE, TAXCODE, EXTENDEDORDERPRICE"), QStringLiteral("10.0000|G15|46.0000"));
    // The first attempt is given up, so that choosing the same supplier again counts as a change
    // and the question is asked a second time.
    f->qryMasterEntry_->cancel();
    settle();
    // Yes: the typed price stays, its tax follows the new tax code.
    yesTo = purchasing::kRecalculateQuestion;
    changeSupplier(f, QStringLiteral("Coastal Supplies"));
    // The price of 10 is kept and taxed at the new 10 %: 1 a unit, 4 for the four, 44 in all.
    EXPECT_EQ(line(20, "ORDERUNITPRICE, TAXCODE, ORDERUNITTAX, EXTENDEDORDERTAX, EXTENDEDORDERPRICE"),
              QStringLiteral("10.0000|G10|1.0000000000|4.0000|44.0000"));
    EXPECT_EQ(line(10, "ORDERUNITPRICE, EXTENDEDORDERPRICE"), QStringLiteral("12.5000|55.0000"));
}

TEST_F(PurchaseOrdersTest, ALineRefusedLeavesEveryLineAsItWas)
{
    order1002(5);
    // The third line cannot be written.
    exec(QStringLiteral("create exception PO_TEST_REFUSED 'Line 30 refused'"));
    exec(QStringLiteral("create trigger PO_TEST_REFUSE for PURCHASELINES before update as begin "
                        "if (new.LINENUMBER = 30 and new.ORDERUNITPRICE <> old.ORDERUNITPRICE) then "
                        "exception PO_TEST_REFUSED; end"));
    yesTo = purchasing::kRecalculateQuestion;
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    changeSupplier(f, QStringLiteral("Coastal Supplies"));
    EXPECT_TRUE(asked.contains(QStringLiteral("Line 30 refused"))) << asked.join('|').toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASELINES where ORDERUNITPRICE = 10 and "
                                       "TAXCODE = 'G15' and EXTENDEDORDERPRICE = 46")).toInt(),
              5);
    // The header is held back with the lines: the old supplier stays, and the total is still 5 x
    // 46 = 230.
    EXPECT_EQ(stored(QStringLiteral("SUPPLIER, ORIGINALTOTALAMOUNT"), QStringLiteral("PURCHASEHEADER"),
                     QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Harbour Fasteners|230.0000"));
    // The refused save leaves the new supplier in the open record; cancelling drops it before the
    // screen goes.
    f->qryMasterEntry_->cancel();
}

TEST_F(PurchaseOrdersTest, ANewRequiredDateGoesToTheLinesOnYes)
{
    order1002(2);
    // PO9 and its line are stored without a required date, for the second half of the test.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER) values ('PO9', 'STD', "
                        "'Coastal Supplies')"));
    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) "
                        "values ('PO9', 10, 'Item Code', 'BOLT', 1)"));
    refreshReads();
    // This answer stays in force to the end. If the question did come up for PO9 it would be
    // answered Yes, and the date would show on its line.
    yesTo = purchasing::kRequiredDateQuestion;
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    f->qryMasterEntry_->edit();
    // The date is set on the dataset and not typed, so the question must follow from the field's
    // change at Save and not from the date editor.
    f->qryMasterEntry_->fieldByName(QStringLiteral("REQUIREDDATE")).setValue(QDate(2026, 3, 15));
    f->acSave->trigger();
    settle(30);
    EXPECT_TRUE(asked.contains(purchasing::kRequiredDateQuestion));
    // Both lines of the order take the date; the count is limited to PO1002 because PO9 has a line
    // as well.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASELINES where ORDERNUMBER = 'PO1002' "
                                       "and REQUIREDDATE = '2026-03-15'")).toInt(),
              2);
    // An order whose required date was empty asks nothing.
    asked.clear();
    // The same date is now given to an order that had none. The questions were cleared first, so
    // the one asked for PO1002 does not count here.
    f->openOrder(QStringLiteral("PO9"));
    settle();
    f->pcMaster->setCurrentWidget(f->tsDetail);
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("REQUIREDDATE")).setValue(QDate(2026, 3, 15));
    f->acSave->trigger();
    settle(30);
    EXPECT_FALSE(asked.contains(purchasing::kRequiredDateQuestion));
    // The header took the date, but without the question its line keeps an empty one.
    EXPECT_EQ(stored(QStringLiteral("coalesce(REQUIREDDATE, 'null')"), QStringLiteral("PURCHASELINES"),
                     QStringLiteral("ORDERNUMBER = 'PO9'")),
              QStringLiteral("null"));
}

TEST_F(PurchaseOrdersTest, DeliverToAndDeliveryNameFillTheDeliveryAddress)
{
    order1002();
    exec(QStringLiteral("update PURCHASEHEADER set DELIVERTO = 'Company', DELIVERYNAME = 'Head Office', "
                        "DELIVERYADDRESS1 = '1 Main St' where ORDERNUMBER = 'PO1002'"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    db::SqlDataSet &h = *f->qryMasterEntry_;
    // The four fields are read in a fixed order and joined, so a field that was not cleared or
    // filled shows at its own place in the text.
    const auto delivery = [&h] {
        QStringList v;
        for (const char *c : {"DELIVERTO", "DELIVERYNAME", "DELIVERYADDRESS1", "DELIVERYCITY"})
            v << h.fieldByName(QLatin1String(c)).asString();
        return v.join(QLatin1Char('|'));
    };
    // "Customer" clears the delivery fields; the customer's address follows
    // its name.
    f->rgDeliverTo->buttons().at(1)->click();
    settle();
    // Nothing stands between the bars: name, address and city were all emptied, so nothing of the
    // previous address can stay beside a new name.
    EXPECT_EQ(delivery(), QStringLiteral("Customer|||"));
    type(f->component<QWidget>(QStringLiteral("edtDeliveryName")), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(delivery(), QStringLiteral("Customer|Harbour Marine|3 Slipway Rd|Napier"));
    // "Supplier": the supplier's physical address, its name typed in any
    // case (the lookup puts it as stored).
    f->rgDeliverTo->buttons().at(2)->click();
    type(f->component<QWidget>(QStringLiteral("edtDeliveryName")), QStringLiteral("harbour fasteners"));
    // This is the supplier's physical address. The same supplier's orders are addressed to PO Box
    // 12 in Napier, as the new order test shows, so the two must not be mixed up.
    EXPECT_EQ(delivery(), QStringLiteral("Supplier|Harbour Fasteners|9 Wharf Rd|Ahuriri"));
    // "Company": the site's address.
    f->rgDeliverTo->buttons().at(0)->click();
    type(f->component<QWidget>(QStringLiteral("edtDeliveryName")), QStringLiteral("Head Office"));
    // Back to the first choice after two others: no part of the supplier's address may remain.
    EXPECT_EQ(delivery(), QStringLiteral("Company|Head Office|1 Main St|Hastings"));
    f->acSave->trigger();
    settle();
    // The same four values are read from the table, so what the screen filled in is also what Save
    // writes.
    EXPECT_EQ(stored(QStringLiteral("DELIVERTO, DELIVERYNAME, DELIVERYADDRESS1, DELIVERYCITY"),
                     QStringLiteral("PURCHASEHEADER"), QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Company|Head Office|1 Main St|Hastings"));
}

TEST_F(PurchaseOrdersTest, TheLinesPageShowsTheOrderAndStartsAFirstLine)
{
    order1002();
    // This order has no lines but does have a required date, which its first line is to take over.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER, REQUIREDDATE) "
                        "values ('PO1003', 'STD', 'Open', 'Harbour Fasteners', '2026-04-01')"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    auto *frame = f->tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), QStringLiteral("Order No: PO1002 [Open] Supplier:Harbour Fasteners"));
    // Longer than the delay after which an empty order gets its first line. PO1002 has a line
    // already, so nothing may have been started when the wait is over.
    QTest::qWait(250);
    settle();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    // Add on the Lines page starts a line after the last, with the same
    // defaults.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // Line numbers go in tens: the one existing line is 10, so the next is 20.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENUMBER")).asString(), QStringLiteral("20"));
    // An item code line on an order with the "Default" allocation goes to Inventory, by the same
    // rule as the tests of DefaultLineAllocation.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("ALLOCATIONTYPE")).asString(), QStringLiteral("Inventory"));

    // An order without lines gets one about 150 ms after the page shows.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // Going to the list gave up the line just started, which had no code, so the screen is free to
    // open the other order.
    f->openOrder(QStringLiteral("PO1003"));
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    QTest::qWait(250);
    settle();
    // The values streamed here are what the start of a first line hangs on: the right order, no
    // lines yet, no pending changes and the Lines page in front. A failure shows which of them did
    // not hold.
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert)
        << f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString().toStdString() << " "
        << f->qryDetailLines_->recordCount() << " " << f->document().hasPendingChanges() << " "
        << (f->pcMaster->currentWidget() == f->tsLines);
    db::SqlDataSet &l = *f->qryDetailLines_;
    QStringList v;
    for (const char *c : {"LINENUMBER", "CODETYPE", "ORDERQTY", "LINESTATUS", "ALLOCATIONTYPE", "REQUIREDDATE"})
        v << db::variantText(l.fieldByName(QLatin1String(c)).value());
    // The required date is the header's, and the first number of an order is 10.
    EXPECT_EQ(v.join(QLatin1Char('|')), QStringLiteral("10|Item Code|1.0000|Open|Inventory|2026-04-01"));
    // Left without a code, it is given up.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_FALSE(l.isEditing());
    // The line existed only in the dataset; giving it up must leave no row behind.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASELINES where ORDERNUMBER = 'PO1003'")).toInt(), 0);
}

// At 1366 x 768 the line's description takes the rest of the quantity's
// row, out to the last column of the page, and reads whole.
TEST_F(PurchaseOrdersTest, TheLineDescriptionReadsWhole)
{
    order1002();
    // A long text is needed, as a short one would fit even in a field that is too narrow.
    exec(QStringLiteral("update PURCHASELINES set LINEDESCRIPTION = 'Hex head bolt M10 x 50 zinc plated, box of 100'"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->resize(1366, 768);
    showLines(f);
    auto *description = f->component<QLineEdit>(QStringLiteral("edtLineDescription"));
    auto *quantity = f->component<QWidget>(QStringLiteral("edtOrderQty"));
    auto *lastColumn = f->component<QWidget>(QStringLiteral("edtReceivedQty"));
    ASSERT_TRUE(description && quantity && lastColumn);
    // Positions and widths are worth comparing only once the field is shown and laid out.
    ASSERT_TRUE(description->isVisible());
    // The fields may sit in different parents, so their right edges are compared in the
    // coordinates of the window.
    const auto right = [](QWidget *w) { return w->mapTo(w->window(), QPoint(w->width(), 0)).x(); };
    EXPECT_GT(description->mapTo(f, QPoint(0, 0)).x(), right(quantity));
    // Two pixels of difference are allowed between the right edges.
    EXPECT_NEAR(right(description), right(lastColumn), 2);
    // The text, measured in the field's own font, must be at least 8 pixels narrower than the
    // field, or its end would be cut off.
    EXPECT_LE(description->fontMetrics().horizontalAdvance(description->text()), description->width() - 8);
}

TEST_F(PurchaseOrdersTest, ACreationScriptForAllUsersStartsNoFirstLine)
{
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER) "
                        "values ('PO1003', 'STD', 'Open', 'Harbour Fasteners')"));
    // The script is tied to the creation of a purchase order by its system action, and ALL_USERS
    // makes it count for whoever runs the test.
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, SYSTEMACTION, USERNAME) "
                        "values ('New PO', 'System Action', 'Purchase;Purchase Order Creation', 'ALL_USERS')"));
    refreshReads();
    scripting::ScriptingHost host;
    core::installScriptHost(&host);
    // Declared after the host, the guard runs before the host is destroyed, so the program is
    // never left with a pointer to a host that has gone.
    const auto restore = qScopeGuard([] { core::installScriptHost(nullptr); });
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1003"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    // The wait is longer than the delay of the first line, so that finding none means that none
    // was started and not that it was still to come.
    QTest::qWait(250);
    settle();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_TRUE(f->qryDetailLines_->isEmpty());
    // The screen goes first, while the script host is still installed; the guard and then the host
    // follow at the end of the scope.
    delete f;
}

TEST_F(PurchaseOrdersTest, AnOrderWithReceiptsIsNotDeletedNorItsSupplierChanged)
{
    order1002();
    // One receipt is enough to close both ways, the deletion and the change of supplier.
    exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER) values (1, 'PO1002')"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->acDelete->trigger();
    settle();
    // The refusal names the receipts, and both counts below must still be 1: neither the header
    // nor its line may go.
    EXPECT_TRUE(asked.contains(purchasing::kHasReceipts));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEHEADER")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASELINES")).toInt(), 1);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    // The supplier is refused differently from the deletion: its field is shut from the start, so
    // there is no message to wait for.
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtSupplier"))->isEnabled());
}

TEST_F(PurchaseOrdersTest, PrintingWaitsForTheMandatoryOrderScriptsThenRunsTheOrdersOutput)
{
    order1002();
    // An order script takes two rows: this one ties it to the screen by name, and the one in
    // CUSTOMSCRIPTS says whether it is mandatory.
    exec(QStringLiteral("insert into ORDERSCRIPTS (SCREENNAME, SCRIPTNAME) values ('Purchase Orders', 'Check Freight')"));
    exec(QStringLiteral("insert into ORDERSCRIPTS (SCREENNAME, SCRIPTNAME) values ('Purchase Orders', 'Optional')"));
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, ORDERSCRIPTMANDATORY, USERNAME) "
                        "values ('Check Freight', 'Order', 1, 'ALL_USERS')"));
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, ORDERSCRIPTMANDATORY, USERNAME) "
                        "values ('Optional', 'Order', 0, 'ALL_USERS')"));
    refreshReads();
    scripting::ScriptingHost host;
    core::installScriptHost(&host);
    const auto restore = qScopeGuard([] { core::installScriptHost(nullptr); });
    QList<core::OutputRunArgs> runs;
    // Output runs are only recorded here and nothing is printed. The lambda holds a reference to
    // the local list, so it must not be called once the test has ended.
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->PrintOrder(5);
    settle();
    // Only the script marked mandatory is listed; "Optional" is tied to the same screen and must
    // not hold up the printing.
    EXPECT_TRUE(asked.contains(QStringLiteral("Please run the following mandatory order scripts before printing:\n"
                                              "Check Freight")))
        << asked.join('|').toStdString();
    EXPECT_TRUE(runs.isEmpty());
    // Once they have run on the order, it prints.
    exec(QStringLiteral("update PURCHASEHEADER set ORDERSCRIPTRUN = 1"));
    // The flag was written to the table while the screen was open, so the reads are refreshed
    // before it prints again.
    refreshReads();
    f->PrintOrder(5);
    settle();
    // An ASSERT, because first() must not be called on an empty list.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Purchase Order"));
    // The order number travels as a quoted pair of name and value with a semicolon between them.
    // SCREENPARAM is the parameter that the output's selection criterion in the next test refers
    // to.
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;PO1002\""));
    // The number given to PrintOrder is passed on unchanged as the device.
    EXPECT_EQ(runs.first().DeviceIndex, 5);
    delete f;
}

// An order that never reached a printer stays "Not Printed".
TEST_F(PurchaseOrdersTest, AnOrderWithNoPrinterStaysNotPrinted)
{
    order1002();
    // The output bears the name that PrintOrder runs, so that the run gets as far as looking for a
    // printer.
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL, SELECTIONCRITERIA, "
                        "OUTPUTFILENAME) values ('Purchase Order', 0, 'System', 'select * from PURCHASEHEADER', "
                        "'\"Order No;PURCHASEHEADER.ORDERNUMBER = :SCREENPARAM\"', 'PurchaseOrder.fr3')"));
    // The status is set outright, so that the last check compares with a known value.
    exec(QStringLiteral("update PURCHASEHEADER set PRINTSTATUS = 'Not Printed' where ORDERNUMBER = 'PO1002'"));
    refreshReads();
    // The object must have a name: it acts for as long as it lives, and an unnamed temporary would
    // be gone before the order is printed.
    const documentstest::ProgramOutputsWithoutPrinter noPrinter;
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    asked.clear();
    f->PrintOrder(2);
    settle();
    // The whole list is compared: the message about the printer comes once, and nothing else is
    // asked or reported.
    EXPECT_EQ(asked, QStringList{reporting::kNoPrinter});
    EXPECT_EQ(committed(QStringLiteral("select PRINTSTATUS from PURCHASEHEADER where ORDERNUMBER='PO1002'")).toString(),
              QStringLiteral("Not Printed"));
    delete f;
}

TEST_F(PurchaseOrdersTest, OpenedOnAClosedOrderTheListIncludesClosedOrders)
{
    order1002();
    // The list leaves closed orders out by default, so opening on this one only works if the
    // screen widens its list.
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER) "
                        "values ('PO7', 'STD', 'Closed', 'Coastal Supplies')"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO7"));
    ASSERT_TRUE(f);
    // The screen ticks the box by itself; without it the order shown on the Detail page would be
    // missing from the list.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("PO7"));
    // Asked again on the open screen, it goes to the other order; back on
    // the list, the whole list of open orders shows, on that order.
    purchasing::ShowPurchaseOrder(QStringLiteral("PO1002"), false);
    settle();
    // The open screen is used again: f still points to it and now shows the other order.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("PO1002"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // PO1002 is open, so the wider list is no longer needed and the box is cleared again.
    EXPECT_FALSE(f->chbxListStatus->isChecked());
    // The list and the Detail page have datasets of their own, qryMaster_ and qryMasterEntry_;
    // both must stand on the same order.
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("PO1002"));
}

TEST_F(PurchaseOrdersTest, TheHeadersFieldsFollowTheirRules)
{
    order1002();
    exec(QStringLiteral("update SUPPLIERMASTER set ORDERMESSAGE = 'Call before delivering' "
                        "where SUPPLIER = 'Harbour Fasteners'"));
    // The contact is linked to the order's supplier by name and holds the three values that the
    // order is to take over.
    exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE, CONTACTFAX, "
                        "CONTACTEMAIL) values ('Kim Rope', 'Supplier', 'Harbour Fasteners', '06 1', '06 2', "
                        "'kim@hf.example')"));
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('AUD', 'A$')"));
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    // The supplier's message for orders, on every page but the list.
    EXPECT_TRUE(f->lblMessage->text().contains(QStringLiteral("Call before delivering")))
        << f->lblMessage->text().toStdString();
    // Without a currency the currency fields are hidden.
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtCurrencyCode"))->isVisible());
    // "Default" leaves the allocation reference off; a cost centre needs it.
    QWidget *reference = f->component<QWidget>(QStringLiteral("edtDefaultAllocationRef"));
    // The order stands at "Default", for which DefaultAllocationLookup gives no lookup.
    EXPECT_FALSE(reference->isEnabled());
    db::SqlDataSet &h = *f->qryMasterEntry_;
    h.edit();
    h.fieldByName(QStringLiteral("DEFAULTALLOCATIONTYPE")).setValue(QStringLiteral("Cost Centre"));
    settle();
    EXPECT_TRUE(reference->isEnabled());
    // The field carries the number that DefaultAllocationLookup gives for "Cost Centre", so the
    // lookup changes together with the enabled state.
    EXPECT_EQ(reference->property("tag").toInt(), 1086);
    // The contact brings its phone, fax and e-mail.
    h.fieldByName(QStringLiteral("ORDERCONTACT")).setValue(QStringLiteral("Kim Rope"));
    // The three values are read without a settle() in between: they must be filled in while the
    // contact is being set and not by a later event.
    EXPECT_EQ(h.fieldByName(QStringLiteral("ORDERPHONE")).asString() + QLatin1Char('|')
                  + h.fieldByName(QStringLiteral("ORDERFAX")).asString() + QLatin1Char('|')
                  + h.fieldByName(QStringLiteral("ORDEREMAIL")).asString(),
              QStringLiteral("06 1|06 2|kim@hf.example"));
    // Giving the order a currency brings back the field that was hidden above.
    h.fieldByName(QStringLiteral("CURRENCYCODE")).setValue(QStringLiteral("AUD"));
    settle();
    EXPECT_TRUE(f->component<QWidget>(QStringLiteral("edtCurrencyCode"))->isVisible());
    f->acSave->trigger();
    settle();
    // The values set on the dataset, and the e-mail that came with the contact, are all stored.
    EXPECT_EQ(stored(QStringLiteral("DEFAULTALLOCATIONTYPE, ORDERCONTACT, ORDEREMAIL, CURRENCYCODE"),
                     QStringLiteral("PURCHASEHEADER"), QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Cost Centre|Kim Rope|kim@hf.example|AUD"));
    // On the list the message goes.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_TRUE(f->lblMessage->text().isEmpty());
}

// The unit tax is stored to ten places; the Lines page shows it to four, as
// the unit price, so that it fits its column rather than being cut off.
TEST_F(PurchaseOrdersTest, TheLinesPageShowsTheUnitTaxToFourPlaces)
{
    order1002();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ui::TGridDBTableView *view = f->documentLinesView();
    ASSERT_TRUE(view);
    // The column's place in the view serves as its index in the model; indexOf gives -1 for a
    // missing column, which the next check catches.
    const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("ORDERUNITTAX"))));
    ASSERT_GE(column, 0);
    // The display text is compared, since that is where the places are cut: 10 at 15 % is 1.5,
    // held as 1.5000000000 and shown as 1.5000.
    EXPECT_EQ(view->model()->index(0, column).data(Qt::DisplayRole).toString(), QStringLiteral("1.5000"));
}

} // namespace
