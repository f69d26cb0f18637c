// "Purchase Shipments" as a user drives it: a shipment added and refused
// without its supplier, an order placed on it in the grid, a charge typed
// and refused until it has a code, the lines page showing the charge's
// slot, a supplier quantity converted, and the screen opened on a closed
// shipment's number. Stored rows are read back after each step.
#include "../documents/documentstest.h"

#include "core/runstate.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "purchasing/frmpurchaseshipments.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <QTabWidget>

namespace {

using purchasing::TfrmPurchaseShipments;

// Each test here seeds its own shipments, drives the real window through actions, mouse and keys,
// and then compares two views: the screen's datasets and widgets, and the rows read back by
// stored(). A step has to be followed by settle() before its result is looked at.
class ShipmentScreenTest : public documentstest::DocumentsTest {
protected:
    // The base set-up goes first, and the rows below are added on top of it. The message answerer
    // is in place before a test opens the screen, so a question it raises gets an answer instead
    // of waiting for a user.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION) "
                             "values ('FREIGHT', 'Sea freight')"),
              // A new charge is spread by weight unless chosen otherwise.
              QStringLiteral("update PURCHASERULES set SHIPMENTCHARGESALLOCATION = 'Weight'"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDESCRIPTION) "
                             "values ('PO7', 'Open', 'Harbour Fasteners', 'Spring stock')"),
              QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                             "ORDERUNITPRICE, LINEUNITWEIGHT, SUPPLIERCODE, PURCHASEUNIT, PURCHASECONVERSION) values "
                             "('PO7', 10, 'Descriptor', 'BOLTS', 10, 5, 2, 'HF-B', 'BOX', 12)"),
              QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                             "ORDERUNITPRICE, LINEUNITWEIGHT) values ('PO7', 20, 'Descriptor', 'NUTS', 20, 2.5, 0.5)")});
        purchasing::RegisterPurchaseShipmentScreens();
        // Notes each message and answers Yes where Yes is offered, otherwise with the message's
        // default button. A test that needs a No installs its own answerer over this one.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
    }
    // The answerer's lambda holds this fixture's pointer, so it is taken out before the fixture
    // goes; a later message would otherwise write into a destroyed object.
    void TearDown() override
    {
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }

    // Opens the screen by its registered routine name and then looks for it among the visible
    // top-level windows. The first match is returned, so a test closes one screen before it opens
    // the next. Null means no window came up, which callers assert on. Without a number an empty
    // string is passed, and the screen starts from its list.
    TfrmPurchaseShipments *open(const QString &number = QString())
    {
        core::CallOpenRoutine(QStringLiteral("ShowPurchaseShipments"), {number});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmPurchaseShipments *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }
    // Lets queued events and short timers run their course: 12 rounds of at least 10 ms each, so
    // at least 120 ms. It waits for a time and not for a condition; work that takes longer needs
    // more rounds.
    static void settle(int rounds = 12)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Sends real key strokes instead of calling setText(), so the editor sees the change as a
    // user's edit. Delete clears the old text first, and Tab leaves the field, which ends the
    // edit. The assertion returns from this helper only: the calling test carries on after a
    // failure here.
    static void type(QWidget *editor, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    // Types into the current row, or into row 0 when the grid has none. After Add the current row
    // is the new one, so several cells of one row can be filled by calling this once per field.
    static void typeIntoCell(ui::TGridDBTableView *view, const QString &field, const QString &text)
    {
        const int column = int(view->columns().indexOf(view->columnByFieldName(field)));
        const QModelIndex at = view->model()->index(view->currentIndex().isValid() ? view->currentIndex().row() : 0,
                                                    column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        // indexWidget() returns the editor that edit() has just opened in the cell. It is null
        // when no editor opened or when it is not a line edit, and the failure then names the
        // field.
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(editor, nullptr) << field.toStdString();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        settle();
    }
    // Finds the tab page by its object name. The page shown decides what acAdd adds: an order, a
    // charge or a sub-charge, so this comes before the action is triggered.
    static void showTab(TfrmPurchaseShipments *f, const char *tab)
    {
        auto *tabs = f->findChild<QTabWidget *>(QStringLiteral("pcDetail"));
        tabs->setCurrentWidget(f->findChild<QWidget *>(QLatin1String(tab)));
        settle();
    }
    // Takes everything after the word "select" and gives back one value as text. Tests that want
    // several columns or rows fold them into one string with || or list(). It does not go through
    // the screen's datasets, so an edit not yet saved does not show.
    QString stored(const QString &sql) const
    {
        return db::variantText(committed(QStringLiteral("select ") + sql));
    }

    // Only receiving closes a shipment: the status as the procedure sets it.
    static QString closedByReceiving(int Shipment)
    {
        // The context variable lives in the transaction, so it is set in the same block as the
        // update that depends on it. The function's result has to be assigned, which is all d is
        // for. The one argument fills both places marked %1.
        return QStringLiteral("execute block as declare d integer; begin d = rdb$set_context('USER_TRANSACTION', "
                              "'TVN_SHIPMENTCLOSING', '%1'); update PURCHASESHIPMENTS set SHIPMENTSTATUS = 'Closed' "
                              "where SHIPMENTNUMBER = %1; end")
            .arg(Shipment);
    }
    // Shipment 12 of PO7's two lines (10 at 5.00, 20 at 2.50) with FREIGHT
    // 30.00 by weight: 20.00 and 10.00, a landed cost of 130.00.
    void landedShipment()
    {
        // The shipment goes in before the rows that refer to it, and the order before the charge,
        // so that there are lines to spread the charge over. The lines are not inserted here: they
        // follow from the order row. The shares are 30 x 20 / 30 and 30 x 10 / 30.
        rows({QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE, SUPPLIER) values "
                             "(12, 'Container 12', 'Harbour Fasteners')"),
              QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER) values (12, 'PO7')"),
              QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGECODE, ALLOCATIONMETHOD, "
                             "CHARGEAMOUNT) values (12, 'FREIGHT', 'Weight', 30)")});
    }
    // "Receive & Close" on shipment 12 shown: stored "Closed", the screen
    // still on 12 and showing it closed.
    void receiveTwelveAndStayOnIt(TfrmPurchaseShipments *f)
    {
        // Relies on an answerer that says Yes to the question. A failed assertion leaves only this
        // helper, so callers check HasFatalFailure() afterwards.
        auto *button = f->findChild<QPushButton *>(QStringLiteral("btnReceiveAndClose"));
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(stored(QStringLiteral("SHIPMENTSTATUS from PURCHASESHIPMENTS where SHIPMENTNUMBER = 12")),
                  QStringLiteral("Closed"))
            << asked.join('|').toStdString();
        // The number is checked along with the status, since a screen that had moved to another
        // shipment could still show a believable record.
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SHIPMENTNUMBER")).asString(), QStringLiteral("12"));
        EXPECT_EQ(f->status(), QStringLiteral("Closed"));
    }
    // A button that is not found counts as not enabled. Where the difference matters the test
    // asserts the button by itself.
    static bool receiveEnabled(TfrmPurchaseShipments *f)
    {
        auto *button = f->findChild<QPushButton *>(QStringLiteral("btnReceiveAndClose"));
        return button && button->isEnabled();
    }

    // Message texts in the order they came up, gathered until a test clears them. Cleared just
    // before a step, the list can be compared whole, which also proves that no other message
    // appeared. It is joined into failure output to show what the screen said.
    QStringList asked;
};

// One long run in which each step builds on what the step before stored: the shipment, then its
// order, then the charge, then the lines page. The steps cannot be reordered.
TEST_F(ShipmentScreenTest, AShipmentIsEnteredWithAnOrderAndACharge)
{
    TfrmPurchaseShipments *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Shipments"));
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail)
        << f->pcMaster->currentWidget()->objectName().toStdString() << asked.join('|').toStdString();
    type(f->component<QWidget>(QStringLiteral("edtReference")), QStringLiteral("Container MSKU 1"));
    // Ticking the single supplier box is what makes the supplier required in this test, so the
    // first save is refused.
    f->component<QCheckBox>(QStringLiteral("chkSingleSupplier"))->click();
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Please enter a Supplier"))) << asked.join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("count(*) from PURCHASESHIPMENTS")), QStringLiteral("0"));
    // The refusal keeps the new record in edit with its reference typed in. Filling the supplier
    // and saving again completes that same record.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    type(f->component<QWidget>(QStringLiteral("edtSupplier")), QStringLiteral("Harbour Fasteners"));
    asked.clear();
    f->acSave->trigger();
    settle();
    // Neither status was typed; "Planned" and "Not Printed" are filled in for a new shipment. The
    // table was empty a moment ago, so the query needs no where clause.
    EXPECT_EQ(stored(QStringLiteral("SHIPMENTREFERENCE || '|' || SHIPMENTSTATUS || '|' || PRINTSTATUS || '|' || "
                                    "SUPPLIER from PURCHASESHIPMENTS")),
              QStringLiteral("Container MSKU 1|Planned|Not Printed|Harbour Fasteners"))
        << asked.join('|').toStdString();
    // The number is not typed either. It is read from the stored row and compared with the screen,
    // which must show it after the save.
    const QString number = stored(QStringLiteral("SHIPMENTNUMBER from PURCHASESHIPMENTS"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SHIPMENTNUMBER")).asString(), number);

    // Sub-charges need a charge first.
    showTab(f, "tsSubCharges");
    asked.clear();
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Sorry you need to add a shipment charge first")});

    showTab(f, "tsPurchaseOrders");
    f->acAdd->trigger();
    settle();
    // Detail view 0 holds the orders and view 1 the charges. Only the order number is typed; the
    // supplier and description checked below come from PO7's header.
    typeIntoCell(f->detailRowsView(0), QStringLiteral("ORDERNUMBER"), QStringLiteral("PO7"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("ORDERNUMBER || '|' || SUPPLIER || '|' || ORDERDESCRIPTION from "
                                    "PURCHASESHIPMENTORDERS")),
              QStringLiteral("PO7|Harbour Fasteners|Spring stock"))
        << asked.join('|').toStdString();
    // Saving the order row brought both of PO7's lines onto the shipment, and their value onto the
    // header: 10 x 5.00 + 20 x 2.50 = 100.00.
    EXPECT_EQ(stored(QStringLiteral("count(*) from PURCHASESHIPMENTLINES")), QStringLiteral("2"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("LOCALORDERNETTVALUE")).asString(), QStringLiteral("100.00"));

    showTab(f, "tsShipmentCharges");
    f->acAdd->trigger();
    settle();
    // The amount is typed first and the code left blank, so the save is refused. The row stays in
    // edit, and the code typed next lands in it beside the 100 already there.
    typeIntoCell(f->detailRowsView(1), QStringLiteral("CHARGEAMOUNT"), QStringLiteral("100"));
    asked.clear();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Please select a Charge Code"))) << asked.join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("count(*) from PURCHASESHIPMENTCHARGES")), QStringLiteral("0"));
    typeIntoCell(f->detailRowsView(1), QStringLiteral("CHARGECODE"), QStringLiteral("FREIGHT"));
    f->acSave->trigger();
    settle();
    // "Weight" was not chosen in the grid: it comes from the rule set in SetUp(). The caption is
    // the charge code, not the descriptor's description "Sea freight".
    EXPECT_EQ(stored(QStringLiteral("CHARGENUMBER || '|' || CHARGECAPTION || '|' || ALLOCATIONMETHOD || '|' || "
                                    "CHARGEAMOUNT from PURCHASESHIPMENTCHARGES")),
              QStringLiteral("1|FREIGHT|Weight|100.00"))
        << asked.join('|').toStdString();
    // Weights 20 and 10: 66.67 and 33.33.
    EXPECT_EQ(stored(QStringLiteral("list(CHARGEVALUE1, '/') from (select CHARGEVALUE1 from PURCHASESHIPMENTLINES "
                                    "order by LINENUMBER)")),
              QStringLiteral("66.67/33.33"));

    // The lines page: slot 1 under its caption, the others hidden.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // The lines grid has fixed charge columns. Charge number 1 takes slot 1 and shows its caption
    // there; slot 2 has no charge, so its column and its editor stay hidden.
    ui::TGridColumn *slot1 = f->documentLinesView()->columnByFieldName(QStringLiteral("CHARGEVALUE1"));
    ui::TGridColumn *slot2 = f->documentLinesView()->columnByFieldName(QStringLiteral("CHARGEVALUE2"));
    EXPECT_TRUE(slot1->isVisible());
    EXPECT_EQ(slot1->caption(), QStringLiteral("FREIGHT"));
    EXPECT_FALSE(slot2->isVisible());
    // isVisibleTo() tells whether the widget would show if the window did, so the result does not
    // hang on the window's own state.
    EXPECT_TRUE(f->grpCharges->isVisibleTo(f));
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("lblCharge1"))->text(), QStringLiteral("FREIGHT"));
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtChargeValue2"))->isVisibleTo(f));

    // 3 boxes of 12 are 36; back in boxes as the quantity changes.
    f->qryDetailLines_->first();
    settle();
    type(f->component<QWidget>(QStringLiteral("edtSupplierQty")), QStringLiteral("3"));
    // The conversion happens on leaving the field, before any save: 3 x 12 = 36. It needs the
    // first line, which is the one with a conversion of 12.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("RECEIPTQTY")).value().toDouble(), 36.0);
    asked.clear();
    f->acSave->trigger();
    settle();
    // Both columns keep four decimals when joined into text, hence 36.0000 and 3.0000.
    EXPECT_EQ(stored(QStringLiteral("RECEIPTQTY || '|' || SUPPLIERQTY from PURCHASESHIPMENTLINES where LINENUMBER = 10")),
              QStringLiteral("36.0000|3.0000"))
        << asked.join('|').toStdString();
    f->close();
}

// Covers the three ways a number can turn out: a closed shipment opened read-only, the same one
// still printable, and a number with no shipment behind it.
TEST_F(ShipmentScreenTest, OpenedOnANumber)
{
    rows({QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (41, 'Arrived')"),
          closedByReceiving(41)});
    TfrmPurchaseShipments *f = open(QStringLiteral("41"));
    ASSERT_TRUE(f);
    // The list has to include closed shipments for number 41 to be in it, so opening on a closed
    // one ticks the box.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SHIPMENTREFERENCE")).asString(), QStringLiteral("Arrived"));
    // Closed: nothing on it changes.
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtReference"))->isEnabled());
    // But it prints: the strip's print button runs the shipment's output
    // straight to the printer, on this shipment.
    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    auto *print = f->findChild<QPushButton *>(QStringLiteral("btnPrint"));
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->isVisible() && print->isEnabled());
    QTest::mouseClick(print, Qt::LeftButton);
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Purchase Shipment"));
    EXPECT_EQ(runs[0].DeviceIndex, 2);
    // The shipment's number travels as the value of SCREENPARAM, with the pair in quotes. This
    // ties the output to the shipment on the screen.
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;41\""));
    f->close();
    settle();
    // No shipment 999 exists. The screen still opens, but on the list page instead of the detail
    // page.
    TfrmPurchaseShipments *g = open(QStringLiteral("999"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pcMaster->currentWidget(), g->tsList);
    g->close();
}

// "Receive Purchases and Close Purchase Shipment": offered while the
// charges are spread and there is a landed cost; No changes nothing, Yes
// receives the shipment at its landed unit costs (5.00 + 20.00 / 10 and
// 2.50 + 10.00 / 20) and shows it closed; a refusal leaves it open.
TEST_F(ShipmentScreenTest, ReceiveAndCloseAsksThenReceivesOnce)
{
    // The three presses below share one shipment, so each of the first two must leave it as it was
    // for the next to mean anything.
    landedShipment();
    TfrmPurchaseShipments *f = open(QStringLiteral("12"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    auto *button = f->findChild<QPushButton *>(QStringLiteral("btnReceiveAndClose"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Receive Purchases and Close Purchase Shipment"));
    EXPECT_TRUE(receiveEnabled(f));

    // No: nothing happens.
    ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
        asked << r.text;
        return r.buttons & ui::BtnNo ? int(ui::mrNo) : ui::modalResultOf(r.defaultButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // Nothing has cleared the list since the test began, so this also shows that opening the
    // shipment raised no message.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure you wish to Receipt and Close this Shipment?")});
    EXPECT_EQ(stored(QStringLiteral("count(*) from PURCHASERECEIPTS")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("SHIPMENTSTATUS from PURCHASESHIPMENTS")), QStringLiteral("Planned"));

    // A refusal of the database: shown, the shipment open, nothing made.
    rows({QStringLiteral("update PURCHASESHIPMENTLALLOC set RECEIPTQTY = RECEIPTQTY - 1 where LINECODE = 'NUTS'")});
    ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
        asked << r.text;
        return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    asked.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("The allocations of line 20 of Purchase Order PO7 do not add up to its "
                                              "Rec Qty")))
        << asked.join('|').toStdString();
    // No receipt is left behind by the failed attempt, the status has not moved, and the button
    // stays on so that the user can try again.
    EXPECT_EQ(stored(QStringLiteral("count(*) from PURCHASERECEIPTS")), QStringLiteral("0"));
    EXPECT_EQ(f->status(), QStringLiteral("Planned"));
    EXPECT_TRUE(receiveEnabled(f));

    // Puts back the one taken off above; the same button now goes through without the screen being
    // reopened.
    rows({QStringLiteral("update PURCHASESHIPMENTLALLOC set RECEIPTQTY = RECEIPTQTY + 1 where LINECODE = 'NUTS'")});
    asked.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    // With a count of 1, min() is simply that receipt's status, so one value proves both.
    EXPECT_EQ(stored(QStringLiteral("count(*) || '|' || min(RECEIPTSTATUS) from PURCHASERECEIPTS")),
              QStringLiteral("1|Updated"))
        << asked.join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("list(LANDEDUNITCOST, '/') from (select LANDEDUNITCOST from PURCHASERECEIPTLINES "
                                    "order by LINENUMBER)")),
              QStringLiteral("7.0000/3.0000"));
    EXPECT_EQ(stored(QStringLiteral("SHIPMENTSTATUS from PURCHASESHIPMENTS")), QStringLiteral("Closed"));
    EXPECT_EQ(f->status(), QStringLiteral("Closed"));
    // A closed shipment cannot be received again, and its fields and Save are locked as well.
    EXPECT_FALSE(receiveEnabled(f));
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtReference"))->isEnabled());
    f->close();
}

// The button follows the values shown: a charge out of balance or no
// landed cost turns it off.
TEST_F(ShipmentScreenTest, ReceiveAndCloseNeedsBalancedChargesAndALandedCost)
{
    landedShipment();
    rows({QStringLiteral("update PURCHASESHIPMENTLINES set CHARGEVALUE1 = 25 where LINENUMBER = 10"),
          QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (13, 'Empty')")});
    TfrmPurchaseShipments *f = open(QStringLiteral("12"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CHARGESOUTOFBALANCE")).asString(), QStringLiteral("1"));
    EXPECT_FALSE(receiveEnabled(f));
    // ReApply Changes spreads the charge again: the button comes back.
    f->ReApplyChanges();
    // Spreading the 30 again by weight replaces the altered 25, and the charge balances once more.
    settle();
    EXPECT_TRUE(receiveEnabled(f));
    f->close();
    settle();
    TfrmPurchaseShipments *g = open(QStringLiteral("13"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pcMaster->currentWidget(), g->tsDetail);
    // Nothing is out of balance on shipment 13, as it has no charges; it is the lack of a landed
    // cost that keeps the button off.
    EXPECT_FALSE(receiveEnabled(g));
    g->close();
}

} // namespace

namespace {

// On a laptop's 1366 x 768 the window lies inside the work area with its
// title bar on the screen, maximised and normal, and can be moved.
TEST_F(ShipmentScreenTest, TheWindowFitsALaptopScreen)
{
    TfrmPurchaseShipments *f = open();
    ASSERT_TRUE(f);
    QScreen *screen = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Measures frameGeometry(), which includes the title bar and borders, because geometry() would
    // leave them out. The top edge is checked separately so that a title bar pushed off the screen
    // shows up as its own failure.
    const auto inside = [&](const char *what) {
        const QRect frame = f->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << what << ": " << frame.x() << "," << frame.y() << " " << frame.width()
                                          << "x" << frame.height() << " in " << area.width() << "x" << area.height();
        EXPECT_GE(frame.top(), area.top()) << what;
    };
    inside("opened");
    f->showMaximized();
    settle();
    inside("maximised");
    f->showNormal();
    settle();
    inside("normal");
    // pos() and move() both count from the frame's corner, so the two can be compared directly.
    // The window moves 20 pixels left and must still lie within the work area.
    const QPoint before = f->pos();
    f->move(before + QPoint(-20, 0));
    settle();
    EXPECT_EQ(f->pos().x(), before.x() - 20);
    inside("moved");
    f->close();
}


// The Purchase Orders tab as a buyer types it: Add puts the cursor in the
// new row's order number; a row left without one, or a second row of an
// order already on the shipment, is refused with a message and nothing is
// stored.
TEST_F(ShipmentScreenTest, OrderRowsAreTypedAndRefusedByName)
{
    rows({QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (12, 'Container 12')")});
    TfrmPurchaseShipments *f = open(QStringLiteral("12"));
    ASSERT_TRUE(f);
    showTab(f, "tsPurchaseOrders");
    f->acAdd->trigger();
    settle();
    // The keys go to whatever has the focus, not to a cell looked up by name. That is what proves
    // Add left the cursor in the order number.
    QWidget *typing = QApplication::focusWidget();
    ASSERT_TRUE(typing);
    QTest::keyClicks(typing, QStringLiteral("PO7"));
    QTest::keyClick(typing, Qt::Key_Return);
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("list(ORDERNUMBER) from PURCHASESHIPMENTORDERS")), QStringLiteral("PO7"))
        << asked.join('|').toStdString();

    // The same order again, in other letters.
    asked.clear();
    f->acAdd->trigger();
    settle();
    // The focus widget is asked for again, because the editor used for the first row does not
    // serve the new one.
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("po7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    f->acSave->trigger();
    settle();
    // The message gives the order as it is stored, PO7, though po7 was typed: the comparison
    // ignores case.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Purchase Order PO7 is already on this shipment")});
    EXPECT_TRUE(f->detailRows(0)->isEditing());
    // The refused row is still in edit. Cancelling drops it, so that the next Add starts from a
    // clean grid.
    f->detailRows(0)->cancel();
    settle();
    EXPECT_EQ(stored(QStringLiteral("count(*) from PURCHASESHIPMENTORDERS")), QStringLiteral("1"));

    // Blank: refused by the screen.
    asked.clear();
    f->acAdd->trigger();
    settle();
    f->acSave->trigger();
    settle();
    // The refusal must be the only message, and the row again stays open until it is cancelled.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Please select a Purchase Order")});
    EXPECT_TRUE(f->detailRows(0)->isEditing());
    f->detailRows(0)->cancel();
    settle();
    EXPECT_EQ(stored(QStringLiteral("count(*) from PURCHASESHIPMENTORDERS")), QStringLiteral("1"));

    // The database refuses a row without its order too.
    EXPECT_THROW(rows({QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER) values (12)")}),
                 db::DbError);
    f->close();
}

// The Receipts tab shows the landed unit cost as stored, the required date
// in the company's format and quantities whole; after Receive & Close the
// screen stays on the shipment it closed.
TEST_F(ShipmentScreenTest, TheReceiptsTabShowsWhatIsStoredAndTheClosedShipmentStays)
{
    // Shipment 12 is there to be received later in the test; shipment 13, added next, is the one
    // whose lines page is read.
    landedShipment();
    // 25 at 1.20 with a charge of 6.63: 1.20 + 6.63 / 25 = 1.4652 a unit.
    rows({QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (13, 'Next')"),
          QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER) values "
                         "('PO9', 'Open', 'Harbour Fasteners')"),
          QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                         "ORDERUNITPRICE, REQUIREDDATE) values ('PO9', 10, 'Descriptor', 'WASHERS', 25, 1.2, "
                         "'2026-03-09')"),
          QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER) values (13, 'PO9')"),
          QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGECODE, ALLOCATIONMETHOD, "
                         "CHARGEAMOUNT) values (13, 'FREIGHT', 'Price', 6.63)")});
    TfrmPurchaseShipments *f = open(QStringLiteral("13"));
    ASSERT_TRUE(f);
    // The only line carries the whole charge: 6.63 / 25 = 0.2652 on top of 1.20. The figures need
    // all four decimals, so a cost rounded to two would come out as 1.47 and fail.
    EXPECT_EQ(stored(QStringLiteral("LANDEDUNITCOST from PURCHASESHIPMENTLINES where SHIPMENTNUMBER = 13")),
              QStringLiteral("1.4652"));
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    f->qryDetailLines_->first();
    settle();
    auto text = [f](const char *name) { return f->component<QLineEdit>(QLatin1String(name))->text(); };
    // Compares the end of the text only, which leaves room for something in front of the number.
    // The quantities below must match in full: "25", without decimals.
    EXPECT_TRUE(text("edtLandedUnitCost").endsWith(QStringLiteral("1.4652"))) << text("edtLandedUnitCost").toStdString();
    EXPECT_EQ(text("edtReceiptQty"), QStringLiteral("25"));
    EXPECT_EQ(text("edtLineOrderQty"), QStringLiteral("25"));
    auto *required = f->findChild<QDateTimeEdit *>(QStringLiteral("edtRequiredDate"));
    ASSERT_TRUE(required);
    // The expected text is built from the run's own format setting, so the test holds under any
    // date format. The 9th of March shows up a day and month that are swapped.
    EXPECT_EQ(required->text(), QDate(2026, 3, 9).toString(core::run().RunFormatSettings.shortDateFormat));
    // Saves a picture of the window to the path in this variable; unset or empty, nothing is
    // saved.
    const QString shot = QString::fromLocal8Bit(qgetenv("TARVANE_SCREENSHOT"));
    if (!shot.isEmpty())
        f->grab().save(shot);
    f->close();
    settle();

    // Shipment 13 is still open at this point, so the screen has somewhere else to go once 12 is
    // closed.
    f = open(QStringLiteral("12"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    receiveTwelveAndStayOnIt(f);
    // An assertion that failed inside the helper ended only the helper; going on would check a
    // shipment that was never received.
    if (HasFatalFailure())
        return;
    // Leaving for the list and coming back loads the detail page again, which must still be
    // shipment 12.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SHIPMENTNUMBER")).asString(), QStringLiteral("12"));
    f->close();
}

} // namespace

namespace {

// Received from the list as it opens, closed shipments hidden: the screen
// stays on the shipment it closed (the list showing closed shipments now),
// not on the next open one.
TEST_F(ShipmentScreenTest, ReceivingFromTheOpenListStaysOnTheShipment)
{
    landedShipment();
    rows({QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (13, 'Next')")});
    TfrmPurchaseShipments *f = open();
    ASSERT_TRUE(f);
    // Closed shipments have to be hidden at the start, or the case under test does not arise.
    ASSERT_FALSE(f->chbxListStatus->isChecked());
    // Moves the list to shipment 12 before the page is changed; the detail page then shows the
    // shipment the list stands on.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("SHIPMENTNUMBER"), 12));
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SHIPMENTNUMBER")).asString(), QStringLiteral("12"));
    receiveTwelveAndStayOnIt(f);
    if (HasFatalFailure())
        return;
    // Shipment 12, now closed, would drop out of a list that hides closed ones. The box is
    // therefore ticked by the screen itself, not by the test.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    // The neighbour that would have been next in the list is left as it was.
    EXPECT_EQ(stored(QStringLiteral("SHIPMENTSTATUS from PURCHASESHIPMENTS where SHIPMENTNUMBER = 13")),
              QStringLiteral("Planned"));
    f->close();
}

} // namespace
