// "Inventory Transfer" as a user drives it: a site transfer entered, sent
// into transit and received; a location transfer posted in one step; a
// transfer of the required-orders run with its item rows and prefilled
// lines; a stale workstation that cannot send a transfer twice.
#include "../items/itemstest.h"

#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "inventory/frminventorytransfer.h"
#include "inventory/inventoryscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using inventory::TfrmInventoryTransfer;

// The tests work the real form with clicks and key strokes and check it from two sides: line()
// reads what the form's dataset holds at the moment, stored() and at() read what has reached the
// database. Rows a user would not enter here are put in by SQL before the form is opened. Messages
// are answered by one handler shared by the whole program, so a helper that replaces it has to put
// the default answers back. The helpers that act on the form call settle() before returning, as
// its reactions may come only with later events.
class TransferScreenTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the statements below already use its database. The
        // screens have to be registered before open() can call one by its name.
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // The two sites are written with "update or insert", so it does not matter whether the
        // database has them already. 'NONE' is an item without any stock, A has 10 at W1/L1, and
        // SR has the single serial number S1. Only A has a default receiving place at Branch.
        for (const char *sql : {
                 "update or insert into COMPANYADDRESSES (SITENAME) values ('Head Office') matching (SITENAME)",
                 "update or insert into COMPANYADDRESSES (SITENAME) values ('Branch') matching (SITENAME)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('A', 'Plain widget', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('B', 'Other widget', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('NONE', 'Never stocked', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED) "
                 "values ('SR', 'Serial widget', 'EA', 'Active', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('B', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SR', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W1', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W2', 'Branch')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE) values ('TRANSIT')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L3')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W2', 'L2')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('TRANSIT', 'T1')",
                 "insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTRECEIPTWHOUSE, "
                 "DEFAULTRECEIPTLOCATION) values ('A', 'Branch', 'Sales', 'W2', 'L2')",
                 "insert into INTRANSITDEFAULTS (FROMSITE, TOSITE, INTRANSITWAREHOUSE, INTRANSITLOCATION) "
                 "values ('Head Office', 'Branch', 'TRANSIT', 'T1')",
                 "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
                 "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST) values ('ADJUSTMENT', 'Stock Take', "
                 "'Opening', current_date, 'A', 'W1', 'L1', 'EA', 10, 2)",
                 "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
                 "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST, SERIALNO) values ('ADJUSTMENT', "
                 "'Stock Take', 'Opening', current_date, 'SR', 'W1', 'L1', 'EA', 1, 5, 'S1')",
                 "alter sequence INVENTORYTRANSFERNO restart with 41"})
            exec(QLatin1String(sql));
        core::LoadSystemSettings();
        testsupport::setUpDone("TransferScreenTest");
    }

    // The form is opened by its routine's name and then looked for among the top-level windows,
    // since the call hands nothing back here. Hidden forms are passed over. The result is null
    // when none is showing, which each test checks before it goes on.
    TfrmInventoryTransfer *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowInventoryTransfer"), {});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmInventoryTransfer *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Ten rounds of handling events with 10 ms between them, about a tenth of a second in all.
    // That leaves room for work that the form queues or starts by a short timer, which a single
    // round could miss.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    QString stored(const QString &sql) const { return committed(QStringLiteral("select ") + sql).toString(); }
    // Counts item A only; a place without a stock record gives 0.
    int at(const QString &place) const
    {
        return committed(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) from INVENTORY where "
                                        "ITEMCODE = 'A' and WAREHOUSECODE || '/' || LOCATIONCODE = :P"),
                         {{QStringLiteral("P"), place}})
            .toInt();
    }

    // Types into the line that is current in the dataset. A record number below 0 is taken as the
    // first row, so that there is always a row to type into.
    static void typeLine(TfrmInventoryTransfer *f, const char *field, const QString &text)
    {
        ui::TGridDBTableView *view = f->DBViewLines;
        const int row = std::max(0, f->qryDetailLines_->recNo());
        typeIntoCell(view, row, columnOf(view, QLatin1String(field)), text);
        settle();
    }
    // Reads the current line as the form holds it, including values that are typed but not saved.
    // Comparing it with stored() shows whether something was only entered or also written.
    static QString line(TfrmInventoryTransfer *f, const char *field)
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString();
    }
    // Selecting everything first makes the text replace the old value, and Tab leaves the field so
    // that the form takes the value over. A missing field ends only this helper, not the test that
    // called it, but the failure is still recorded.
    static void typeHeader(TfrmInventoryTransfer *f, const char *name, const QString &text)
    {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    // Saves with Save and answers every question with Yes; what was said.
    static QStringList answeringYes(const std::function<void()> &Do)
    {
        QStringList said;
        ui::setMessageAnswerer([&said](const ui::MessageRequest &r) {
            said << r.text;
            // Yes is given only where the message offers it. A plain notice gets its default
            // button, so it is closed and its text still recorded.
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        Do();
        // Messages that appear only with later events must be caught as well, so the handler stays
        // in place until the form has come to rest.
        settle();
        // The handler writes into the local list by reference. It has to be replaced before the
        // function returns, or the next message would write into a list that no longer exists.
        answerDefaults();
        return said;
    }
    // Every message answered with its default button, as the fixture does.
    static void answerDefaults()
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
    }
    // Changing the page can make the form ask a question or turn back, so a caller that needs the
    // page checks afterwards which one is current.
    static void toPage(TfrmInventoryTransfer *f, QWidget *page)
    {
        f->pcMaster->setCurrentWidget(page);
        settle();
    }
    // The field has to be one of the grid's columns: the column found is used without a test for
    // null.
    static bool columnShown(TfrmInventoryTransfer *f, const char *field)
    {
        return f->DBViewLines->columnByFieldName(QLatin1String(field))->isVisible();
    }
};

// As a new user tries it: a site transfer from "Head Office" to "Branch"
// saved on the way to its lines, a line filled from the item's one stock
// record, sent into transit and received, with what is refused on the way.
TEST_F(TransferScreenTest, ASiteTransferIsSentAndReceived)
{
    TfrmInventoryTransfer *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inventory Transfer"));
    // A new transfer starts as a location transfer. The caption of the post button and whether the
    // receive button shows depend on the style, so both are checked before and after the style is
    // changed.
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERSTYLE")).asString(), QStringLiteral("Location Transfer"));
    EXPECT_EQ(f->btnPost->text(), QStringLiteral("Post All Transfers"));
    EXPECT_FALSE(f->btnPostReceipt->isVisible());
    auto *style = f->findChild<QComboBox *>(QStringLiteral("cbxTransferStyle"));
    style->setFocus();
    // Typing "Site" is enough for the list to settle on "Site Transfer", as the next check on the
    // dataset confirms.
    QTest::keyClicks(style, QStringLiteral("Site"));
    settle();
    ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERSTYLE")).asString(), QStringLiteral("Site Transfer"));
    typeHeader(f, "edtFromSite", QStringLiteral("Head Office"));
    typeHeader(f, "edtToSite", QStringLiteral("Branch"));
    EXPECT_EQ(f->btnPost->text(), QStringLiteral("Transferred to InTransit"));
    EXPECT_TRUE(f->btnPostReceipt->isVisible());

    // "No" keeps the Detail page and saves nothing.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // For this one page change every question is answered with No. The default answers return
    // right after it, so that later steps are not refused by accident.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    toPage(f, f->tsLines);
    answerDefaults();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSFERS")), QStringLiteral("0"));
    // The page is set directly because answeringYes() waits for the form itself.
    const QStringList asked = answeringYes([&] { f->pcMaster->setCurrentWidget(f->tsLines); });
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you ready to save this batch and continue with adding lines?")});
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // The setup restarted the number sequence with 41, and the first transfer to take a number
    // gets 42. Answering the one question both saved the header and opened the lines.
    EXPECT_EQ(stored(QStringLiteral("TRANSFERNO || '|' || TRANSFERSTATUS || '|' || TRANSFERSTYLE || '|' || FROMSITE || '|' || "
                                    "TOSITE from INVENTORYTRANSFERS")),
              QStringLiteral("42|InProgress|Site Transfer|Head Office|Branch"));
    // Before sending, a site transfer shows only the quantity to send. The received quantity has
    // no column until the goods are on their way.
    EXPECT_TRUE(columnShown(f, "INTRANSITQTY"));
    EXPECT_FALSE(columnShown(f, "TRANSFERQTY"));

    // Posting without lines does nothing.
    toPage(f, f->tsDetail);
    // The notice is the only message: with no lines the form does not get as far as a question
    // about posting.
    EXPECT_EQ(answeringYes([&] { f->btnPost->click(); }),
              QStringList{QStringLiteral("There are no lines for this transfer - no action taken")});
    EXPECT_EQ(stored(QStringLiteral("TRANSFERSTATUS from INVENTORYTRANSFERS")), QStringLiteral("InProgress"));

    toPage(f, f->tsLines);
    f->acAdd->trigger();
    settle();
    // The code is typed in small letters and arrives in capitals. An item without stock brings a
    // message, but the code stays in the line, so the user can type over it.
    const QStringList none = answeringYes([&] { typeLine(f, "ITEMCODE", QStringLiteral("none")); });
    EXPECT_EQ(none, QStringList{QStringLiteral("No Inventory record was found for that Item Code")});
    EXPECT_EQ(line(f, "ITEMCODE"), QStringLiteral("NONE"));
    // A has exactly one stock record, so the unit, the sending place and the 10 on hand are filled
    // in from it without a choice being offered.
    typeLine(f, "ITEMCODE", QStringLiteral("a"));
    EXPECT_EQ(line(f, "ITEMCODE") + QLatin1Char('|') + line(f, "UNIT") + QLatin1Char('|') + line(f, "FROMWAREHOUSE")
                  + QLatin1Char('|') + line(f, "FROMLOCATION") + QLatin1Char('|') + line(f, "INVENTORYONHANDQTY"),
              QStringLiteral("A|EA|W1|L1|10"));
    EXPECT_EQ(f->DBViewLines->model()
                  ->data(f->DBViewLines->model()->index(0, columnOf(f->DBViewLines, QStringLiteral("ITEMDESCRIPTION"))))
                  .toString(),
              QStringLiteral("Plain widget"));
    // The 0 can be typed into the cell; it is Save that refuses it.
    typeLine(f, "INTRANSITQTY", QStringLiteral("0"));
    // Messages from earlier steps are cleared first, or one of those could satisfy the check.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("InTransit Qty must be greater than zero")))
        << messageTexts().join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSLINES")), QStringLiteral("0"));
    typeLine(f, "INTRANSITQTY", QStringLiteral("5"));
    // The quantity sent is copied into the quantity to receive, although that column is hidden at
    // this point. Someone who receives everything that was sent has nothing more to type.
    EXPECT_EQ(line(f, "TRANSFERQTY"), QStringLiteral("5"));
    typeLine(f, "TOWAREHOUSE", QStringLiteral("W2"));
    // The location came with the warehouse; nothing was typed into it.
    EXPECT_EQ(line(f, "TOLOCATION"), QStringLiteral("L2"));
    // W1's L1 is no place of the site's W2.
    ui::clearShownMessages();
    typeLine(f, "TOLOCATION", QStringLiteral("L1"));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Sorry - This location does not exist")))
        << messageTexts().join('|').toStdString();
    // The refused text never reached the line, which keeps the prefilled L2.
    EXPECT_EQ(line(f, "TOLOCATION"), QStringLiteral("L2"));
    // The refused text may still stand in an open editor on the cell. Escape drops it, so that
    // Save does not meet it again. Within this block the name open is the editor and not the
    // fixture's method.
    if (QWidget *open = f->DBViewLines->indexWidget(
            f->DBViewLines->model()->index(0, columnOf(f->DBViewLines, QStringLiteral("TOLOCATION")))))
        QTest::keyClick(open, Qt::Key_Escape);
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("ITEMCODE || '|' || cast(INTRANSITQTY as integer) || '|' || cast(TRANSFERQTY as integer) "
                                    "|| '|' || TOWAREHOUSE || '/' || TOLOCATION from INVENTORYTRANSLINES")),
              QStringLiteral("A|5|5|W2/L2"));

    // Sent with no question and no message.
    toPage(f, f->tsDetail);
    // The two buttons take turns: in progress only sending is possible, in transit only receiving,
    // and once the transfer is updated neither.
    EXPECT_TRUE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->btnPostReceipt->isEnabled());
    EXPECT_EQ(answeringYes([&] { f->btnPost->click(); }), QStringList());
    EXPECT_EQ(stored(QStringLiteral("TRANSFERSTATUS from INVENTORYTRANSFERS")), QStringLiteral("InTransit"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_TRUE(f->btnPostReceipt->isEnabled());
    // Half of the 10 has left W1/L1 and lies in the in-transit place, while the item's own on-hand
    // figure further down still says 10.
    EXPECT_EQ(at(QStringLiteral("W1/L1")), 5);
    EXPECT_EQ(at(QStringLiteral("TRANSIT/T1")), 5);
    EXPECT_EQ(stored(QStringLiteral("cast(ONHANDQTY as integer) from ITEMMASTER where ITEMCODE = 'A'")), QStringLiteral("10"));

    // In transit only the received quantity changes; more than was sent
    // is refused and the transfer stays in transit.
    toPage(f, f->tsLines);
    EXPECT_TRUE(columnShown(f, "INTRANSITQTY"));
    EXPECT_TRUE(columnShown(f, "TRANSFERQTY"));
    // The quantity sent stays on show next to the one received, but the style for its first row
    // has to be read-only, since the database refuses a change to it in transit.
    ui::TGridColumn::CellStyle sent;
    f->DBViewLines->columnByFieldName(QStringLiteral("INTRANSITQTY"))->cellStyle(0, sent);
    EXPECT_TRUE(sent.readOnly);
    // Saving 6 goes through, as the line itself takes more than was sent. The comparison with the
    // 5 in transit comes only when the receipt is posted, and the user then sees the database's
    // own text.
    typeLine(f, "TRANSFERQTY", QStringLiteral("6"));
    f->acSave->trigger();
    settle();
    toPage(f, f->tsDetail);
    EXPECT_EQ(answeringYes([&] { f->btnPostReceipt->click(); }),
              QStringList{QStringLiteral("Item Code A: the Transfer Qty cannot be more than the InTransit Qty")});
    EXPECT_EQ(stored(QStringLiteral("TRANSFERSTATUS from INVENTORYTRANSFERS")), QStringLiteral("InTransit"));
    // The form's copy of the status must match the stored one after a refusal. If it had moved on
    // to "Updated", the screen would no longer allow the corrected receipt that follows.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERSTATUS")).asString(), QStringLiteral("InTransit"));
    toPage(f, f->tsLines);
    // Correcting the line to 4 is all it takes to try again: 4 arrive at W2/L2 and 1 stays at
    // TRANSIT/T1.
    typeLine(f, "TRANSFERQTY", QStringLiteral("4"));
    f->acSave->trigger();
    settle();
    toPage(f, f->tsDetail);
    EXPECT_EQ(answeringYes([&] { f->btnPostReceipt->click(); }), QStringList());
    EXPECT_EQ(stored(QStringLiteral("TRANSFERSTATUS from INVENTORYTRANSFERS")), QStringLiteral("Updated"));
    EXPECT_EQ(at(QStringLiteral("W2/L2")), 4);
    EXPECT_EQ(at(QStringLiteral("TRANSIT/T1")), 1);
    // "Updated" is final, so the form offers no posting and no saving any more.
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->btnPostReceipt->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    f->close();
}

// A location transfer: a serial item moves one at a time; posting asks,
// moves the stock in one step and says it is done.
TEST_F(TransferScreenTest, ALocationTransferIsPostedInOneStep)
{
    TfrmInventoryTransfer *f = open();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    // The style is left at its default, "Location Transfer". The question about saving the header
    // is answered with Yes, and reaching the lines page shows that it was saved.
    answeringYes([&] { f->pcMaster->setCurrentWidget(f->tsLines); });
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // The reverse of a site transfer in progress: here the moved quantity shows, and there is no
    // quantity in transit.
    EXPECT_TRUE(columnShown(f, "TRANSFERQTY"));
    EXPECT_FALSE(columnShown(f, "INTRANSITQTY"));
    f->acAdd->trigger();
    settle();
    typeLine(f, "ITEMCODE", QStringLiteral("SR"));
    // Two of a serial item is the wrong quantity on purpose. The cell accepts it and Save refuses
    // the line.
    typeLine(f, "TRANSFERQTY", QStringLiteral("2"));
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Serial Tracked Items can only have a qty of 1")))
        << messageTexts().join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSLINES")), QStringLiteral("0"));
    // The refused line is still open and is typed over with another item, so no second line is
    // added. That is why exactly one is stored after Save.
    typeLine(f, "ITEMCODE", QStringLiteral("A"));
    typeLine(f, "TRANSFERQTY", QStringLiteral("3"));
    typeLine(f, "TOWAREHOUSE", QStringLiteral("W1"));
    typeLine(f, "TOLOCATION", QStringLiteral("L3"));
    f->acSave->trigger();
    settle();
    ASSERT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSLINES")), QStringLiteral("1"));

    toPage(f, f->tsDetail);
    // The order counts: first the question, which gets Yes, then the notice once the stock has
    // moved. Sending a site transfer, in contrast, brings neither.
    EXPECT_EQ(answeringYes([&] { f->btnPost->click(); }),
              (QStringList{QStringLiteral("Are you sure you wish to post this transfer batch now?"),
                           QStringLiteral("Posting is complete")}));
    EXPECT_EQ(stored(QStringLiteral("TRANSFERSTATUS from INVENTORYTRANSFERS")), QStringLiteral("Updated"));
    // 3 of the 10 moved within W1, leaving 7 in L1, and the item's total does not change.
    EXPECT_EQ(at(QStringLiteral("W1/L1")), 7);
    EXPECT_EQ(at(QStringLiteral("W1/L3")), 3);
    EXPECT_EQ(stored(QStringLiteral("cast(ONHANDQTY as integer) from ITEMMASTER where ITEMCODE = 'A'")), QStringLiteral("10"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    f->close();
}

// The receiving place is one of its warehouse's: "L9" typed where W2 has
// only L2 is refused by the lookup, the typed text kept in the cell, and
// nothing reaches the line or the stock. Typing over a prefilled location
// replaces it: W1 prefills the item's L1, "L3" typed over it is "L3".
TEST_F(TransferScreenTest, TheReceivingLocationIsOneOfItsWarehouse)
{
    // This gives A a location of its own that fits W1. The default for Branch is a separate row,
    // so W2 still brings L2 and W1 now brings L1.
    exec(QStringLiteral("update ITEMMASTER set DEFAULTRECEIPTLOCATION = 'L1' where ITEMCODE = 'A'"));
    TfrmInventoryTransfer *f = open();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    answeringYes([&] { f->pcMaster->setCurrentWidget(f->tsLines); });
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    f->acAdd->trigger();
    settle();
    typeLine(f, "ITEMCODE", QStringLiteral("A"));
    typeLine(f, "TRANSFERQTY", QStringLiteral("3"));
    typeLine(f, "TOWAREHOUSE", QStringLiteral("W2"));
    EXPECT_EQ(line(f, "TOLOCATION"), QStringLiteral("L2"));

    ui::TGridDBTableView *view = f->DBViewLines;
    const QModelIndex to = view->model()->index(0, columnOf(view, QStringLiteral("TOLOCATION")));
    ui::clearShownMessages();
    typeLine(f, "TOLOCATION", QStringLiteral("L9"));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Sorry - This location does not exist")))
        << messageTexts().join('|').toStdString();
    // An editor that is still there for the cell shows that the refusal kept it open. This would
    // be null if the grid had closed it.
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(to));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("L9"));
    // The two sides differ on purpose: the cell shows "L9" for the user to correct, while the line
    // still holds the valid L2.
    EXPECT_EQ(line(f, "TOLOCATION"), QStringLiteral("L2"));
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    // Escape closes the editor but can leave the line itself in editing. Cancelling throws the
    // unsaved line away, so that the next Add starts from a clean state and the count of 0 is
    // certain.
    if (f->qryDetailLines_->isEditing())
        f->qryDetailLines_->cancel();
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSLINES")), QStringLiteral("0"));

    // As a user types: the warehouse, Tab to the location it prefilled,
    // the new code typed without first clearing the cell.
    f->acAdd->trigger();
    settle();
    typeLine(f, "ITEMCODE", QStringLiteral("A"));
    typeLine(f, "TRANSFERQTY", QStringLiteral("3"));
    // The row is taken after the new line has been filled, as both cells used below must belong to
    // that line.
    const int row = std::max(0, f->qryDetailLines_->recNo());
    const QModelIndex warehouse = view->model()->index(row, columnOf(view, QStringLiteral("TOWAREHOUSE")));
    // The steps of typeLine() are done by hand here, because what is tested is what Tab does next:
    // move on to the location and open its editor with the prefilled code.
    view->setFocus();
    view->setCurrentIndex(warehouse);
    view->edit(warehouse);
    auto *typed = qobject_cast<QLineEdit *>(view->indexWidget(warehouse));
    ASSERT_NE(typed, nullptr);
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("W1"));
    QTest::keyClick(typed, Qt::Key_Tab);
    settle();
    EXPECT_EQ(line(f, "TOLOCATION"), QStringLiteral("L1"));
    const QModelIndex location = view->model()->index(row, columnOf(view, QStringLiteral("TOLOCATION")));
    auto *cell = qobject_cast<QLineEdit *>(view->indexWidget(location));
    ASSERT_NE(cell, nullptr) << "Tab opened no editor on the location";
    // The keys below are sent straight to this editor, so they would arrive even without the
    // focus. This check makes sure that a real user's keys would land there too.
    ASSERT_EQ(QApplication::focusWidget(), cell);
    // Nothing is selected or cleared by the test. The result can be plain "L3" only if the editor
    // opened with its text selected; otherwise the new code would be added to the prefilled "L1".
    QTest::keyClicks(cell, QStringLiteral("L3"));
    QTest::keyClick(cell, Qt::Key_Return);
    settle();
    EXPECT_EQ(line(f, "TOLOCATION"), QStringLiteral("L3"));
    // Opened again with F2 on the cell: the same.
    view->setFocus();
    view->setCurrentIndex(location);
    QTest::keyClick(view, Qt::Key_F2);
    settle();
    // The editor from before was closed with Return, so the one that F2 opened has to be fetched
    // anew.
    cell = qobject_cast<QLineEdit *>(view->indexWidget(location));
    ASSERT_NE(cell, nullptr);
    // The same in the other direction: "L1" has to replace "L3" and not be joined to it.
    QTest::keyClicks(cell, QStringLiteral("L1"));
    QTest::keyClick(cell, Qt::Key_Return);
    settle();
    EXPECT_EQ(line(f, "TOLOCATION"), QStringLiteral("L1"));
    f->acSave->trigger();
    settle();
    // The line is only saved here, not posted, so no stock moves.
    EXPECT_EQ(stored(QStringLiteral("TOWAREHOUSE || '/' || TOLOCATION from INVENTORYTRANSLINES")), QStringLiteral("W1/L1"));
    f->close();
}

// A transfer of the required-orders run shows its item rows; "Prefill
// Lines" fills each row's lines from the sending site, shown with their
// row; the stock picker offers only the row's item in that site; a second
// prefill adds nothing.
TEST_F(TransferScreenTest, AReplenishmentTransferShowsItsItemRows)
{
    // Stock of A at the receiving site. Neither the prefill nor the picker may use it, and without
    // this row the checks on the sending site would pass whatever they did.
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, "
                        "ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST) values ('ADJUSTMENT', "
                        "'Stock Take', 'Opening', current_date, 'A', 'W2', 'L2', 'EA', 3, 2)"));
    // B lies in W1 as well. It gives the second item row something to draw on, and it is the stock
    // that the picker must leave out while A's row is current.
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, "
                        "ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST) values ('ADJUSTMENT', "
                        "'Stock Take', 'Opening', current_date, 'B', 'W1', 'L3', 'EA', 8, 1)"));
    exec(QStringLiteral("insert into INVENTORYTRANSFERS (TRANSFERNO, TRANSFERSTYLE, FROMSITE, TOSITE, CREATEFROM, "
                        "TRANSFERDATE) values (50, 'Site Transfer', 'Head Office', 'Branch', 'Replenishment', current_date)"));
    exec(QStringLiteral("insert into INVENTORYTRANSITEMS (TRANSFERNO, ITEMCODE, UNIT, PLANNEDQTY) values (50, 'A', 'EA', 6)"));
    exec(QStringLiteral("insert into INVENTORYTRANSITEMS (TRANSFERNO, ITEMCODE, UNIT, PLANNEDQTY) values (50, 'B', 'EA', 2)"));
    TfrmInventoryTransfer *f = open();
    ASSERT_TRUE(f);
    // The transfer put in by SQL is in the form's list as soon as it opens, without a search.
    ASSERT_EQ(f->qryMaster_->recordCount(), 1);
    toPage(f, f->tsLines);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_TRUE(f->gbTransferItems->isVisible());
    EXPECT_EQ(f->qryTransferItems_->recordCount(), 2);

    f->btnPrefill->click();
    settle();
    // The join asks for the same item on the line and on its item row, so a line hung on the wrong
    // row would be missing from the result.
    const QString linesOfRows = QStringLiteral(
        "list(T.ITEMCODE || ' ' || L.FROMWAREHOUSE || ' ' || cast(L.INTRANSITQTY as integer), ';') from "
        "INVENTORYTRANSLINES L join INVENTORYTRANSITEMS T on T.SYSUNIQUEID = L.HEADERSYSUNIQUEID and T.ITEMCODE = L.ITEMCODE");
    EXPECT_EQ(stored(linesOfRows), QStringLiteral("A W1 6;B W1 2"));
    // The lines shown are those of the current item row, A's.
    ASSERT_EQ(f->qryTransferItems_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("A"));
    // Two lines are stored but one is shown: the grid follows the current item row.
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 1);
    EXPECT_EQ(line(f, "ITEMCODE") + QLatin1Char(' ') + line(f, "FROMWAREHOUSE"), QStringLiteral("A W1"));
    // Rows count from 0, so this is the second one, B.
    f->qryTransferItems_->moveTo(1);
    settle();
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 1);
    EXPECT_EQ(line(f, "ITEMCODE"), QStringLiteral("B"));

    f->btnPrefill->click();
    settle();
    // Still one line per item row after the second click.
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSLINES")), QStringLiteral("2"));

    // The picker on A's row: A's stock in "Head Office" only.
    f->qryTransferItems_->moveTo(0);
    settle();
    QStringList offered;
    // The handler has to be set before the picker is opened, because the call that opens it does
    // not come back until the window is closed. It notes the title and the offered rows, and then
    // closes the window by rejecting it, so no stock record is chosen.
    whenModal([&offered](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        offered << lookup->windowTitle();
        ui::TGridDBTableView *view = lookup->DBView;
        // The columns are looked up by their field, so the check does not depend on the order in
        // which the picker shows them.
        const int item = columnOf(view, QStringLiteral("ITEMCODE"));
        const int warehouse = columnOf(view, QStringLiteral("WAREHOUSECODE"));
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            offered << view->dataModel()->text(r, item) + QLatin1Char(' ') + view->dataModel()->text(r, warehouse);
        lookup->reject();
    });
    f->SelectStockRecord();
    settle();
    // The title comes first, then a single row: A in W1. A's 3 in W2 and B's 8 in W1 are both left
    // out.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Select an Inventory Record"), QStringLiteral("A W1")}));
    f->close();
}

// Another workstation sent the transfer first: this one is told, shows it
// as stored, and the stock left once.
TEST_F(TransferScreenTest, AStaleWorkstationCannotSendItAgain)
{
    exec(QStringLiteral("insert into INVENTORYTRANSFERS (TRANSFERNO, TRANSFERSTYLE, FROMSITE, TOSITE, TRANSFERDATE) "
                        "values (60, 'Site Transfer', 'Head Office', 'Branch', current_date)"));
    // The line carries no id of a stock record, unlike those made by the form or the prefill.
    // Sending still takes the 5 from W1/L1, found by item and place.
    exec(QStringLiteral("insert into INVENTORYTRANSLINES (TRANSFERNO, ITEMCODE, UNIT, FROMWAREHOUSE, FROMLOCATION, "
                        "INTRANSITQTY, TRANSFERQTY, TOWAREHOUSE, TOLOCATION) values (60, 'A', 'EA', 'W1', 'L1', 5, 5, 'W2', 'L2')"));
    TfrmInventoryTransfer *f = open();
    ASSERT_TRUE(f);
    toPage(f, f->tsDetail);
    // The form must have read the transfer while it was still in progress; otherwise there would
    // be nothing stale to test.
    ASSERT_TRUE(f->btnPost->isEnabled());
    // This stands for the other workstation. The update alone sends the transfer, moving 5 into
    // transit, while the open form still shows "InProgress" and offers the button.
    exec(QStringLiteral("update INVENTORYTRANSFERS set TRANSFERSTATUS = 'InTransit'"));
    // One plain message, no question before it and no database error after it.
    EXPECT_EQ(answeringYes([&] { f->btnPost->click(); }), QStringList{QStringLiteral("This transfer is already in transit")});
    // The form has read the transfer again, so its status and both buttons now fit what is stored
    // and the user can go on to receive it.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERSTATUS")).asString(), QStringLiteral("InTransit"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_TRUE(f->btnPostReceipt->isEnabled());
    EXPECT_EQ(at(QStringLiteral("W1/L1")), 5);
    // One sending of one line writes two rows, out of W1 and into TRANSIT. A second sending would
    // have made it four.
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'TRANSFERS'")),
              QStringLiteral("2"));
    f->close();
}

} // namespace
