// "Purchase Receipts" as a user drives it: a receipt for PO1002 entered,
// prefilled, posted and taken back through the screen's own controls; the
// approval box; a refusal of the database seen on the screen; a receipt
// without an order. Stored rows and stock are read back after each step.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "purchasing/frmpurchasereceipts.h"
#include "purchasing/purchasingsettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>

namespace {

using purchasing::TfrmPurchaseReceipts;

// Tests drive the real form through its actions, buttons and editors, then read the outcome back
// with SQL, so a value is checked both as the screen shows it and as the database holds it. The
// seed gives one order, PO1002, with one line of 3 WIDGET at 10; the expected quantities and
// totals below follow from it. The message answerer set here shares asked and yesTo with the
// tests.
class ReceiptScreenTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Later expectations rest on these rows: the item's default receipt place MAIN/A1 is where
        // the allocation and the stock appear, DEFAULTRECEIPTSTYLE is the style a new receipt
        // starts with, and the sequence restarted with 500 makes the first stored receipt number
        // 501. Changing a quantity, price or code here means changing the strings compared in the
        // tests.
        rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                             "DEFAULTRECEIPTWHOUSE, DEFAULTRECEIPTLOCATION) values ('WIDGET', 'Widget', 'EA', "
                             "'Active', 'MAIN', 'A1')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('WIDGET', 'EA', 1)"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) "
                             "values ('PO1002', 'Open', 'Harbour Fasteners', '2026-02-20')"),
              QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                             "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ('PO1002', 10, 'Open', 'Item Code', "
                             "'WIDGET', 'EA', 3, 10)"),
              QStringLiteral("update PURCHASERULES set DEFAULTRECEIPTSTYLE = 'Receipts for Order'"),
              QStringLiteral("update USERMASTER set ALLOWAPPROVALS = 1 where USERNAME = 'ADMIN'"),
              QStringLiteral("alter sequence PURCHASERECEIPTNO restart with 500")});
        purchasing::RegisterPurchaseReceiptScreens();
        // Stands in for the user at message boxes and logs each text in the order shown. With
        // yesTo empty, a box offering Yes gets Yes; with yesTo set, Yes goes to that exact text
        // and No to other questions. A box without a Yes button gets its default button.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            if (!yesTo.isEmpty() && r.buttons & ui::BtnYes)
                return int(r.text == yesTo ? ui::mrYes : ui::mrNo);
            // The int casts keep both returns of one type, which a lambda with a deduced return
            // type requires.
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
    }

    void TearDown() override
    {
        // The answerer holds a pointer to this fixture, so it is removed before the fixture is
        // destroyed; a message raised later would otherwise write into a dead object.
        ui::setMessageAnswerer({});
        // The settings outlive a single test. Resetting them keeps AllowApprovals or
        // HideReceiptCost, switched on by one test, from changing the screen in the next.
        purchasing::purchasingSettings() = {};
        DocumentsTest::TearDown();
    }

    // Opens the screen through its registered routine name, as the application's menus and links
    // can, then looks for the form among the top-level windows. An empty receipt opens it without
    // a particular one. The result is nullptr when no visible form is found, so callers assert on
    // it before use. The visibility check passes over a form that was closed but still exists.
    TfrmPurchaseReceipts *open(const QString &receipt = QString())
    {
        core::CallOpenRoutine(QStringLiteral("ShowPurchaseReceipts"), {receipt, QString()});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmPurchaseReceipts *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Lets queued events and short timers run before the test looks at the result. Twelve rounds
    // of 10 ms give at least about 120 ms; anything the screen delays longer needs its own wait,
    // as the 650 ms one for the item code does.
    static void settle(int rounds = 12)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Typed into the editor and left with Tab, as a user does.
    static void type(QWidget *editor, const QString &text)
    {
        // A failed assertion here leaves just this helper: the test is marked as failed but
        // carries on after the call.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Selecting all and deleting first makes the typed text replace the old value instead of
        // joining it. Tab then moves the focus on, and the tests read the field straight after, so
        // leaving the editor is what must hand the value to the dataset and run its checks.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }

    // Takes a query without its leading "select" and returns its single value as text. Callers
    // join several columns with '|' to compare a whole row at once. In SQL a null in such a chain
    // makes the whole text null, so a column that may be null needs coalesce.
    QString stored(const QString &sql) const
    {
        return db::variantText(committed(QStringLiteral("select ") + sql));
    }
    // The sum over no rows is null, so coalesce turns it into 0; the result is "0" whether the
    // stock row is missing or holds nothing. The cast drops the decimals, giving "3" rather than
    // "3.0000".
    QString onHand() const
    {
        return stored(QStringLiteral("coalesce(sum(cast(INVENTORYQTY as integer)), 0) from INVENTORY where "
                                     "ITEMCODE = 'WIDGET' and WAREHOUSECODE = 'MAIN' and LOCATIONCODE = 'A1'"));
    }
    QString orderState() const
    {
        return stored(QStringLiteral("L.LINESTATUS || '|' || cast(L.TOTALRECEIPTQTY as integer) || '|' || "
                                     "cast(L.REMAININGQTY as integer) || '|' || H.ORDERSTATUS from PURCHASELINES L "
                                     "join PURCHASEHEADER H on H.ORDERNUMBER = L.ORDERNUMBER where L.LINENUMBER = 10"));
    }
    // A receipt for PO1002 stored as another workstation stores it, the
    // line received whole.
    int receivedReceipt()
    {
        // Just the header is inserted. The receipt line updated below is expected to have been
        // made by the database from the order's line.
        exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) values "
                            "('PO1002', 'Receipts for Order', 'Harbour Fasteners')"));
        // The insert names no number, so the highest one is taken as that of the new receipt.
        const int n = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
        // Receives the full 3 on the line without touching the allocation row; the tests that post
        // this receipt still find 3 in stock at MAIN/A1, so the quantity reaches the allocation in
        // the database.
        exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = 3 where RECEIPTNUMBER = %1").arg(n));
        // Called after writing outside the screen, so that the screen opened next reads the new
        // rows.
        refreshReads();
        return n;
    }
    // Clears the log before the click, so that afterwards asked holds exactly what this post or
    // un-post raised, in order. The same button does both, depending on the receipt's status.
    void clickPost(TfrmPurchaseReceipts *f)
    {
        asked.clear();
        f->btnPost->click();
        settle();
    }

    // Texts of the message boxes answered since the last clear, oldest first.
    QStringList asked;
    // The one question to answer with Yes; while empty, each box that offers Yes gets it.
    QString yesTo;
};

// As a new user tries it on PO1002: Add, the order typed, Save; the line
// the database made; Prefill; the post, its question and its message; what
// the post moved; the un-post without a question and what it took back.
TEST_F(ReceiptScreenTest, AnOrderReceiptIsEnteredPrefilledPostedAndUnposted)
{
    TfrmPurchaseReceipts *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Purchase Receipts"));
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTSTYLE")).asString(),
              QStringLiteral("Receipts for Order"));
    // Typing the order number is enough to bring the supplier over from the order, before anything
    // is saved.
    type(f->component<QWidget>(QStringLiteral("edtOrderNumber")), QStringLiteral("PO1002"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIER")).asString(), QStringLiteral("Harbour Fasteners"));
    f->acSave->trigger();
    settle();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(stored(QStringLiteral("RECEIPTNUMBER || '|' || RECEIPTSTATUS || '|' || APPROVALSTATUS || '|' || "
                                    "MATCHEDSTATUS || '|' || RECEIPTDATE || '|' || SUPPLIER from PURCHASERECEIPTS")),
              QStringLiteral("501|InProgress|Waiting Approval|None Matched|%1|Harbour Fasteners").arg(today))
        << asked.join('|').toStdString();
    // The receipt is saved but its line still has 0 received, so there is nothing to post. The
    // button is checked again after Prefill, when the received quantity has turned it on.
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_EQ(f->btnPost->text(), QStringLiteral("Post All Purchase Receipt Entries"));

    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    const auto line = [f](const char *field) { return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString(); };
    EXPECT_EQ(line("LINECODE") + '|' + QString::number(line("REMAINORDERQTY").toDouble()) + '|'
                  + QString::number(line("ORDERUNITPRICE").toDouble(), 'f', 2) + '|'
                  + QString::number(line("RECEIPTQTY").toDouble()),
              QStringLiteral("WIDGET|3|10.00|0"));
    // A receipt price shows its four decimals past the money places, and
    // the order's price its two.
    auto *receiptPrice = f->component<QLineEdit>(QStringLiteral("edtReceiptPrice"));
    // The third decimal must survive leaving the editor. The check looks at the end of the text,
    // which leaves room for a currency sign in front.
    type(receiptPrice, QStringLiteral("10.125"));
    EXPECT_TRUE(receiptPrice->text().endsWith(QStringLiteral("10.125"))) << receiptPrice->text().toStdString();
    EXPECT_TRUE(f->component<QLineEdit>(QStringLiteral("edtOrderPrice"))->text().endsWith(QStringLiteral("10.00")));
    // Puts the price back to the order's 10 before the receipt goes on to be posted.
    type(receiptPrice, QStringLiteral("10"));
    // The allocation exists before anything is received, at the item's default warehouse and
    // location and with quantity 0.
    EXPECT_EQ(stored(QStringLiteral("list(RECEIPTWAREHOUSE || '/' || RECEIPTLOCATION || '|' || "
                                    "cast(RECEIPTQTY as integer)) from PURCHASERECEIPTALLOCATIONS")),
              QStringLiteral("MAIN/A1|0"));
    // The description takes the rest of the tax code's row, out to the
    // last column of the sheet.
    f->resize(1366, 768);
    settle();
    auto *description = f->component<QWidget>(QStringLiteral("edtDescription"));
    auto *tax = f->component<QWidget>(QStringLiteral("edtTaxCode"));
    auto *lastColumn = f->component<QWidget>(QStringLiteral("edtReceiptPrice"));
    ASSERT_TRUE(description && tax && lastColumn);
    ASSERT_TRUE(description->isVisible());
    // Gives a widget's right edge in window coordinates. The editors may sit in different parents,
    // so their own x positions could not be compared directly. The form is the window, so the left
    // edge mapped to f below is on the same scale.
    const auto right = [](QWidget *w) { return w->mapTo(w->window(), QPoint(w->width(), 0)).x(); };
    EXPECT_GT(description->mapTo(f, QPoint(0, 0)).x(), right(tax));
    // Two pixels of slack allow for rounding in the layout.
    EXPECT_NEAR(right(description), right(lastColumn), 2);
    // Only the received quantity and price can be typed.
    ui::TGridDBTableView *view = f->DBViewLines;
    // Asks for the style of the first row's cell, which is returned through s. These three columns
    // come from the order; that the other two accept typing is shown by the test that types into
    // the grid.
    for (const char *field : {"LINECODE", "REMAINORDERQTY", "ORDERUNITPRICE"}) {
        ui::TGridColumn::CellStyle s;
        view->columnByFieldName(QLatin1String(field))->cellStyle(0, s);
        EXPECT_TRUE(s.readOnly) << field;
    }

    ASSERT_TRUE(f->btnPrefill->isEnabled());
    // Prefill takes the remaining order quantity, 3, as received. No Save follows before the
    // allocation is read from the database, so Prefill itself has to store the quantity and spread
    // it.
    f->btnPrefill->click();
    settle();
    EXPECT_EQ(QString::number(line("RECEIPTQTY").toDouble()), QStringLiteral("3"));
    EXPECT_EQ(stored(QStringLiteral("list(cast(RECEIPTQTY as integer)) from PURCHASERECEIPTALLOCATIONS")),
              QStringLiteral("3"));

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    clickPost(f);
    // Comparing the whole list also fails on an extra message or on a different order of the two.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                  QStringLiteral("Posting is complete")}));
    // Approvals are off: the post approves.
    EXPECT_EQ(stored(QStringLiteral("RECEIPTSTATUS || '|' || APPROVALSTATUS from PURCHASERECEIPTS")),
              QStringLiteral("Updated|Approved"));
    EXPECT_EQ(f->btnPost->text(), QStringLiteral("Un-Post All Purchase Receipt Entries"));
    EXPECT_TRUE(f->btnPost->isEnabled());
    // A posted receipt is locked against changes; un-posting it is what stays possible.
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtReference"))->isEnabled());
    EXPECT_EQ(onHand(), QStringLiteral("3"));
    // ORDERNUMBER in the stock transaction carries the receipt's number, 501, and not PO1002.
    EXPECT_EQ(stored(QStringLiteral("list(ADJUSTSOURCE || '|' || ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || "
                                    "ORDERNUMBER) from INVENTORYTRANSACTIONS")),
              QStringLiteral("PURCHASES|RECEIPT|Purchase Receipt 501|501"));
    // 3 received of 3 ordered leaves 0 remaining, which closes the line, and with its only line
    // closed the order closes too.
    EXPECT_EQ(orderState(), QStringLiteral("Closed|3|0|Closed"));

    // Taken back without a question; the approval stays.
    clickPost(f);
    // An empty log means that neither the question nor a completion message was raised.
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("RECEIPTSTATUS || '|' || APPROVALSTATUS from PURCHASERECEIPTS")),
              QStringLiteral("InProgress|Approved"));
    EXPECT_EQ(f->btnPost->text(), QStringLiteral("Post All Purchase Receipt Entries"));
    EXPECT_EQ(onHand(), QStringLiteral("0"));
    EXPECT_EQ(orderState(), QStringLiteral("Open|0|3|Open"));
    // Something received: the style, order and supplier stay as they are.
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("cbxReceiptStyle"))->isEnabled());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtOrderNumber"))->isEnabled());
    f->close();
}

// With approvals on: "Waiting Approval" keeps the post button off; the
// status list is only an approver's; an approver's "Approved" is stamped by
// the database with today and the approver, and lets the receipt post.
TEST_F(ReceiptScreenTest, ApprovalGatesThePost)
{
    // Switched on before the receipt is made and the screen opened, so both start under the
    // approval rule.
    exec(QStringLiteral("update PURCHASERULES set PURCHASERECEIPTAPPROVALS = 1"));
    const int n = receivedReceipt();
    TfrmPurchaseReceipts *f = open(QString::number(n));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_TRUE(f->component<QWidget>(QStringLiteral("grpApproval"))->isVisibleTo(f));
    // The line is already received in full, so the missing approval is what holds the button off
    // here, not a missing quantity.
    EXPECT_FALSE(f->btnPost->isEnabled());
    // SetUp allows approvals for ADMIN in the user table, but AllowApprovals in the settings is
    // still at its default here, and the list stays disabled.
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("cbxApprovalStatus"))->isEnabled());
    f->close();
    // Closing leaves the form object in memory. Deleting it makes the next open build a new form,
    // which reads AllowApprovals after the change below. The pointer is not used again until it is
    // reassigned.
    delete f;
    settle();

    purchasing::purchasingSettings().AllowApprovals = true;
    f = open(QString::number(n));
    ASSERT_TRUE(f);
    auto *status = f->component<ui::TDBComboBox>(QStringLiteral("cbxApprovalStatus"));
    ASSERT_TRUE(status->isEnabled());
    status->setFocus();
    // One letter picks the entry that starts with it, which the stored "Approved" confirms. Date
    // and user name are not entered on the screen.
    QTest::keyClicks(status, QStringLiteral("A"));
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("APPROVALSTATUS || '|' || APPROVALDATE || '|' || APPROVALUSERNAME from "
                                    "PURCHASERECEIPTS")),
              QStringLiteral("Approved|%1|ADMIN").arg(QDate::currentDate().toString(Qt::ISODate)))
        << asked.join('|').toStdString();
    ASSERT_TRUE(f->btnPost->isEnabled());
    clickPost(f);
    EXPECT_EQ(stored(QStringLiteral("RECEIPTSTATUS from PURCHASERECEIPTS")), QStringLiteral("Updated"));
    EXPECT_EQ(onHand(), QStringLiteral("3"));
    f->close();
}

// A posted receipt opened by number shows although the list leaves posted
// ones out; matched on a supplier invoice it is not taken back: the
// database's message, no "Posting is complete", the header kept in its edit
// with the new status, the stock as it was.
TEST_F(ReceiptScreenTest, AMatchedReceiptIsNotTakenBack)
{
    const int n = receivedReceipt();
    // The status change alone posts the receipt: the 3 in stock checked at the end come from this
    // update, with no screen involved.
    exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = %1").arg(n));
    // Done after posting. One matched unit out of the 3 received is already enough to block the
    // un-post.
    exec(QStringLiteral("update PURCHASERECEIPTLINES set MATCHEDLINEQTY = 1 where RECEIPTNUMBER = %1").arg(n));
    refreshReads();
    TfrmPurchaseReceipts *f = open(QString::number(n));
    ASSERT_TRUE(f);
    // The test does not tick this box; opening a posted receipt by number does, so that the list
    // includes it.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->btnPost->text(), QStringLiteral("Un-Post All Purchase Receipt Entries"));
    // messageTexts is a record of its own, apart from asked, and is emptied here so that it holds
    // just what the click below shows.
    ui::clearShownMessages();
    clickPost(f);
    // Looks for the sentence inside the joined texts, so that other text around the database's
    // message does not matter.
    EXPECT_TRUE(messageTexts().join('|').contains(
        QStringLiteral("This receipt has been matched to a supplier invoice and cannot be un-posted")))
        << "shown: " << messageTexts().join('|').toStdString() << " asked: " << asked.join('|').toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("Posting is complete")));
    // After the refusal the two sides differ: the record on the screen is still being edited with
    // "InProgress", while the stored row remains "Updated". Cancel below drops the edit and brings
    // the stored status back to the screen.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTSTATUS")).asString(), QStringLiteral("InProgress"));
    EXPECT_EQ(stored(QStringLiteral("RECEIPTSTATUS from PURCHASERECEIPTS")), QStringLiteral("Updated"));
    EXPECT_EQ(onHand(), QStringLiteral("3"));
    f->acCancel->trigger();
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTSTATUS")).asString(), QStringLiteral("Updated"));
    f->close();
}

// Posted at another workstation while this screen showed it open: the
// screen's post moves nothing again, says so and shows the receipt posted.
TEST_F(ReceiptScreenTest, AReceiptPostedElsewhereIsNotPostedAgain)
{
    const int n = receivedReceipt();
    TfrmPurchaseReceipts *f = open(QString::number(n));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->btnPost->isEnabled());
    // Left without refreshReads on purpose of the case: the screen must still hold the old status
    // when Post is clicked. This update is itself the posting, and brings the 3 into stock.
    exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = %1").arg(n));
    clickPost(f);
    // The question still comes first, because the screen finds out about the other posting after
    // the user has agreed.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                  QStringLiteral("This batch has been posted and cannot be changed")}));
    // A second posting would show here as 6 in stock and as a second transaction row.
    EXPECT_EQ(onHand(), QStringLiteral("3"));
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSACTIONS")), QStringLiteral("1"));
    EXPECT_EQ(f->btnPost->text(), QStringLiteral("Un-Post All Purchase Receipt Entries"));
    f->close();
}

// A received quantity and price typed into the line's cells are stored by
// Save, spread over the allocation, and let the receipt post.
TEST_F(ReceiptScreenTest, AQuantityTypedIntoTheGridIsStoredAndSpread)
{
    // Unlike receivedReceipt, no quantity is set, so the line starts at 0 and Post is off.
    exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) values "
                        "('PO1002', 'Receipts for Order', 'Harbour Fasteners')"));
    const int n = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
    refreshReads();
    TfrmPurchaseReceipts *f = open(QString::number(n));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->btnPost->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    // The column is looked up by its field name, so the test does not depend on the order of the
    // grid's columns.
    typeIntoCell(f->DBViewLines, 0, columnOf(f->DBViewLines, QStringLiteral("RECEIPTQTY")), QStringLiteral("2"));
    settle();
    typeIntoCell(f->DBViewLines, 0, columnOf(f->DBViewLines, QStringLiteral("RECEIPTUNITPRICE")), QStringLiteral("9.5"));
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    // 2 received at 9.5 extends to 19.00. The join through the line's SYSUNIQUEID reads the
    // allocation of that same line, which must have taken the 2 as well.
    EXPECT_EQ(stored(QStringLiteral("cast(L.RECEIPTQTY as integer) || '|' || cast(L.RECEIPTUNITPRICE as numeric(18,2)) "
                                    "|| '|' || cast(L.EXTENDEDRECEIPTPRICE as numeric(18,2)) || '|' || "
                                    "cast(A.RECEIPTQTY as integer) from PURCHASERECEIPTLINES L join "
                                    "PURCHASERECEIPTALLOCATIONS A on A.HEADERSYSUNIQUEID = L.SYSUNIQUEID")),
              QStringLiteral("2|9.50|19.00|2"))
        << messageTexts().join('|').toStdString();
    // Read from the screen's own dataset, so the line must have been read again after the
    // allocation was spread.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("ALLOCATIONSUMMARY")).asString(),
              QStringLiteral("Inventory: 2"));
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    // 2 of the 3 ordered is enough: a part delivery can be posted.
    EXPECT_TRUE(f->btnPost->isEnabled());
    f->close();
}

// The Related entries open their screens for the receipt shown; "Refresh
// Receipt" brings a line added to the order onto it; the supplier's button
// of a new order receipt picks the order.
TEST_F(ReceiptScreenTest, RelatedEntriesRefreshAndTheOrderPick)
{
    // Each stub replaces an opening routine and records its arguments, one list per call, through
    // the returned reference. They are set before the links run, so no other screen opens.
    // Comparing the full lists below also proves that each link calls its routine exactly once.
    QList<QVariantList> &orders = stubRoutine(QStringLiteral("ShowPurchaseOrder"));
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowOrderAvailability"));
    QList<QVariantList> &labels = stubRoutine(QStringLiteral("ShowInventoryLabels"));
    const int n = receivedReceipt();
    TfrmPurchaseReceipts *f = open(QString::number(n));
    ASSERT_TRUE(f);
    f->runLink(QStringLiteral("acPurchaseOrders"));
    f->runLink(QStringLiteral("acOrderAvailability"));
    f->runLink(QStringLiteral("acInventoryLabels"));
    settle();
    EXPECT_EQ(orders, (QList<QVariantList>{{QStringLiteral("PO1002"), false}}));
    EXPECT_EQ(availability, (QList<QVariantList>{{0, QString::number(n)}}));
    EXPECT_EQ(labels, (QList<QVariantList>{{1, QString::number(n)}}));

    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                        "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ('PO1002', 20, 'Open', 'Item Code', 'WIDGET', "
                        "'EA', 5, 4)"));
    refreshReads();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    // The line added to the order does not reach an existing receipt by itself; it is still
    // missing until the refresh link runs.
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    f->runLink(QStringLiteral("acRefreshReceipt"));
    settle();
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 2);
    // What was received stays; the new line is there to receive.
    EXPECT_EQ(stored(QStringLiteral("list(LINENUMBER || ':' || cast(RECEIPTQTY as integer) || '/' || "
                                    "cast(REMAINORDERQTY as integer), ' ') from (select * from PURCHASERECEIPTLINES "
                                    "order by LINENUMBER)")),
              QStringLiteral("10:3/3 20:0/5"));

    // Add acts on the page shown: from the list it begins a new receipt, while on the lines page
    // it begins a line.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->acAdd->trigger();
    settle();
    auto *supplier = f->component<ui::TButtonEdit>(QStringLiteral("edtSupplier"));
    ASSERT_TRUE(supplier);
    // Arranged before the click, so that the choice is ready when the button opens the pick list.
    pickRowHolding(QStringLiteral("PO1002"));
    supplier->clickButton(0);
    settle();
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Supplier / Purchase Order"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("PO1002"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIER")).asString(), QStringLiteral("Harbour Fasteners"));
    f->acCancel->trigger();
    settle();
    f->close();
}

// A user whose receipt costs are hidden sees no price of a receipt.
TEST_F(ReceiptScreenTest, HiddenCostsHideEveryPrice)
{
    // Set before the screen is opened, so that it is in force while the form is built.
    purchasing::purchasingSettings().HideReceiptCost = true;
    TfrmPurchaseReceipts *f = open();
    ASSERT_TRUE(f);
    for (const char *field : {"ORDERUNITPRICE", "RECEIPTUNITPRICE", "EXTENDEDRECEIPTPRICE"})
        EXPECT_FALSE(f->DBViewLines->columnByFieldName(QLatin1String(field))->isVisible()) << field;
    // The quantity stays visible, which shows that the price columns are hidden by the setting and
    // not the grid as a whole.
    EXPECT_TRUE(f->DBViewLines->columnByFieldName(QStringLiteral("RECEIPTQTY"))->isVisible());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtReceiptTotal"))->isVisibleTo(f));
    f->close();
}

// Without an order: the style change clears order and supplier, the
// supplier is typed and checked.
TEST_F(ReceiptScreenTest, AReceiptWithoutAnOrderTakesATypedSupplier)
{
    TfrmPurchaseReceipts *f = open();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    // An order is entered first so that the change of style has an order and a supplier to clear.
    type(f->component<QWidget>(QStringLiteral("edtOrderNumber")), QStringLiteral("PO1002"));
    ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIER")).asString(), QStringLiteral("Harbour Fasteners"));
    auto *style = f->component<ui::TDBComboBox>(QStringLiteral("cbxReceiptStyle"));
    style->setFocus();
    // Down moves the list from the default style to the next one, "Receipts No Order".
    QTest::keyClick(style, Qt::Key_Down);
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTSTYLE")).asString(), QStringLiteral("Receipts No Order"));
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).isNull());
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIER")).isNull());
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtOrderNumber"))->isVisibleTo(f));
    // Prefill copies quantities from an order, so without one it is off.
    EXPECT_FALSE(f->btnPrefill->isEnabled());

    ui::clearShownMessages();
    auto *supplier = f->component<QLineEdit>(QStringLiteral("edtSupplier"));
    // An unknown supplier is refused on leaving the editor: one message, and the text is emptied
    // rather than left for Save.
    type(supplier, QStringLiteral("NOPE"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - This Supplier does not exist")});
    EXPECT_TRUE(supplier->text().isEmpty());
    // Typed in lower case, the name is found and taken in the spelling of the supplier master.
    type(supplier, QStringLiteral("harbour fasteners"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIER")).asString(), QStringLiteral("Harbour Fasteners"));
    f->acSave->trigger();
    settle();
    // The order number is null here, so coalesce puts '-' in its place and keeps the joined text
    // from becoming null. Without an order no receipt line is made, hence the 0.
    EXPECT_EQ(stored(QStringLiteral("RECEIPTSTYLE || '|' || SUPPLIER || '|' || coalesce(ORDERNUMBER, '-') || '|' || "
                                    "(select count(*) from PURCHASERECEIPTLINES) from PURCHASERECEIPTS")),
              QStringLiteral("Receipts No Order|Harbour Fasteners|-|0"));
    f->close();
}

} // namespace

namespace {

// An order line bought in the supplier's dozens: typing 24 received gives
// 2 dozen, 3 dozen gives 36; the extended price of 100 on 3 received is
// 33.3333 a unit; the one allocation row offers neither the quantities
// dialog nor the serial import.
TEST_F(ReceiptScreenTest, TheSupplierUnitsFollowAndTheExtendedPriceSetsTheUnitPrice)
{
    // Changed before the receipt is inserted, so that the line made from the order carries the
    // supplier's unit and the factor 12. 48 ordered is 4 dozen.
    exec(QStringLiteral("update PURCHASELINES set SUPPLIERCODE = 'HF-W12', PURCHASEUNIT = 'DOZ', PURCHASECONVERSION = 12, "
                        "ORDERQTY = 48 where ORDERNUMBER = 'PO1002'"));
    exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) values "
                        "('PO1002', 'Receipts for Order', 'Harbour Fasteners')"));
    const int n = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
    refreshReads();
    TfrmPurchaseReceipts *f = open(QString::number(n));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    QWidget *supplierBox = f->component<QWidget>(QStringLiteral("grpSupplier"));
    ASSERT_TRUE(supplierBox);
    EXPECT_TRUE(supplierBox->isVisibleTo(f));
    // Fixed to four decimals, so that quarters of a dozen can be compared as text.
    const auto line = [f](const char *field) {
        return QString::number(f->qryDetailLines_->fieldByName(QLatin1String(field)).asString().toDouble(), 'f', 4);
    };
    type(f->component<QWidget>(QStringLiteral("edtReceiptQty")), QStringLiteral("24"));
    EXPECT_EQ(line("SUPPLIERQTY"), QStringLiteral("2.0000"));
    type(f->component<QWidget>(QStringLiteral("edtSupplierQty")), QStringLiteral("3"));
    EXPECT_EQ(line("RECEIPTQTY"), QStringLiteral("36.0000"));
    // The quantity typed last sets the other: 24 / 12 = 2, 3 * 12 = 36, and now 3 / 12 = 0.25.
    // Ending on 3 units also prepares the price step below.
    type(f->component<QWidget>(QStringLiteral("edtReceiptQty")), QStringLiteral("3"));
    EXPECT_EQ(line("SUPPLIERQTY"), QStringLiteral("0.2500"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("RECEIPTQTY || '|' || SUPPLIERQTY from PURCHASERECEIPTLINES")),
              QStringLiteral("3.0000|0.2500"));

    // Registered before the button is clicked, because the dialog is modal and the click does not
    // return until it is closed. An assertion failing inside the lambda leaves only the lambda.
    whenModal([](QWidget *modal) {
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("edtExtendedPrice"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Extended Unit Price"));
        QTest::keyClicks(edit, QStringLiteral("100"));
        modal->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    f->component<QPushButton>(QStringLiteral("btnExtendedPrice"))->click();
    settle();
    // 100 / 3 is rounded to 33.3333, and the supplier's price follows from that rounded figure:
    // 33.3333 * 12 = 399.9996, not 400. Both are read from the database without a further Save.
    EXPECT_EQ(stored(QStringLiteral("RECEIPTUNITPRICE || '|' || SUPPLIERUNITPRICE from PURCHASERECEIPTLINES")),
              QStringLiteral("33.3333|399.9996"));

    QTabWidget *entry = f->lineEntryPages();
    entry->setCurrentWidget(f->component<QWidget>(QStringLiteral("tsAllocations")));
    settle();
    EXPECT_EQ(f->component<QGroupBox>(QStringLiteral("grpLineAllocations"))->title(), QStringLiteral("Line No: 10"));
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("btnEditAllocationQuantities"))->isVisibleTo(f));
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("btnImportSerialNumbers"))->isVisibleTo(f));
}

// A receipt without order as a user fills its line: a blank code refused,
// an unknown item offered to its master and refused after the wait, a
// catalogue code typed priced from the supplier's catalogue "A"; Add on
// "Allocations" begins an allocation row of the line, not a new line.
TEST_F(ReceiptScreenTest, ALineWithoutOrderTakesItsCodeFromTheMastersOrTheCatalogue)
{
    QList<QVariantList> &masters = stubRoutine(QStringLiteral("ShowItemMaster"));
    // CAT-ROPE stands in two catalogues, at 2.5 for this receipt's supplier and at 9 for another
    // one. A price of 9 on the line would mean that the supplier was not considered.
    rows({QStringLiteral("update PURCHASERULES set DEFAULTRECEIPTLINETYPE = 'Item Code'"),
          QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Other Supplies')"),
          QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER, CATALOGUESTATUS) "
                         "values (1, 'A', 'Harbour Fasteners', 'Active')"),
          QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER, CATALOGUESTATUS) "
                         "values (2, 'B', 'Other Supplies', 'Active')"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                         "STDBUYPRICE) values (1, 'CAT-ROPE', 'Rope 10mm', 'M', 2.5)"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                         "STDBUYPRICE) values (2, 'CAT-ROPE', 'Rope 10mm', 'M', 9)"),
          QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTSTYLE, SUPPLIER) values ('Receipts No Order', "
                         "'Harbour Fasteners')")});
    const int n = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
    TfrmPurchaseReceipts *f = open(QString::number(n));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    f->acAdd->trigger();
    settle();
    db::SqlDataSet &l = *f->qryDetailLines_;
    ASSERT_TRUE(l.isEditing());
    const auto line = [&l](const char *field) { return l.fieldByName(QLatin1String(field)).asString(); };
    // The first line gets number 10, and its type comes from DEFAULTRECEIPTLINETYPE set above.
    EXPECT_EQ(line("LINENUMBER") + '|' + line("CODETYPE"), QStringLiteral("10|Item Code"));
    auto *code = f->component<QLineEdit>(QStringLiteral("edtCodeNoOrder"));
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->hasFocus());

    asked.clear();
    // Saving with a blank code must give the message and leave the line in its edit, so that the
    // user can go on with it.
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Please select a code"))) << asked.join('|').toStdString();
    EXPECT_TRUE(l.isEditing());

    // From here on Yes goes to the offer to create the item, and other questions are answered with
    // No.
    yesTo = QStringLiteral("This Item Code does not exist, do you wish to create it");
    asked.clear();
    type(code, QStringLiteral("NOPE"));
    // The item master is opened once. Its stub creates nothing, so the code is still unknown when
    // the screen looks again.
    EXPECT_EQ(masters.size(), 1);
    // The second look comes after a delay longer than settle() covers. The message and the emptied
    // code are checked after this wait.
    QTest::qWait(650);
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Item Code has not been created, please select another")))
        << asked.join('|').toStdString();
    EXPECT_EQ(line("LINECODE"), QString());

    auto *types = f->component<ui::TDBComboBox>(QStringLiteral("cbxLineTypeNoOrder"));
    ASSERT_TRUE(types);
    types->setFocus();
    // "C" picks "Catalogue Code", so the next code typed is looked up in the catalogues and not
    // among the items.
    QTest::keyClicks(types, QStringLiteral("C"));
    settle();
    ASSERT_EQ(line("CODETYPE"), QStringLiteral("Catalogue Code"));
    type(code, QStringLiteral("CAT-ROPE"));
    type(f->component<QWidget>(QStringLiteral("edtReceiptQtyNoOrder")), QStringLiteral("2"));
    EXPECT_EQ(line("LINKEDCATALOGUENAME") + '|' + line("LINEUNIT") + '|' + line("LINEDESCRIPTION"),
              QStringLiteral("A|M|Rope 10mm"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(l.isEditing()) << asked.join('|').toStdString();
    // With no order to give a price, the catalogue's 2.5 is stored both as the receipt price and
    // as the order price.
    EXPECT_EQ(stored(QStringLiteral("LINECODE || '|' || RECEIPTQTY || '|' || RECEIPTUNITPRICE || '|' || ORDERUNITPRICE "
                                    "from PURCHASERECEIPTLINES where RECEIPTNUMBER = %1")
                         .arg(n)),
              QStringLiteral("CAT-ROPE|2.0000|2.5000|2.5000"));

    QTabWidget *entry = f->lineEntryPages();
    entry->setCurrentWidget(f->component<QWidget>(QStringLiteral("tsAllocations")));
    settle();
    // Reached by object name among the form's children; it is the dataset behind the allocations
    // page.
    auto *allocations = f->findChild<db::SqlDataSet *>(QStringLiteral("qryLineAllocations_"));
    ASSERT_TRUE(allocations);
    const int before = allocations->recordCount();
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(allocations->state(), db::DataSetState::Insert);
    // The new row is tied to the receipt line through HEADERSYSUNIQUEID, the same link the stored
    // allocations use.
    EXPECT_EQ(allocations->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).asString(), line("SYSUNIQUEID"));
    EXPECT_FALSE(l.isEditing()) << "no new receipt line";
    EXPECT_EQ(l.recordCount(), 1);
    // Cancelling the insert takes the unsaved row away, so the count is back to what it was before
    // Add.
    allocations->cancel();
    EXPECT_EQ(allocations->recordCount(), before);
}

} // namespace
