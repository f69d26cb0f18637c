// "Inventory Change" as a user drives it: the tracked items listed, only
// the tracked columns shown, a correction of a stock row's place or batch
// saved with its movement in one commit (and refused as a whole), the
// quantities left to the stock path, and the unit dialog's arithmetic.
#include "../items/itemstest.h"

#include "core/screenregistry.h"
#include "inventory/frmchangeuom.h"
#include "inventory/frminventorychange.h"
#include "inventory/inventoryscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using inventory::TfrmInventoryChange;

// Tests look at the screen from two sides: through the window's own dataset, grid and actions, and
// through committed(), which text(), number() and movements() use to check what a save left in the
// tables.
class InventoryChangeTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // open() calls the screen by its routine name, so the screens have to be registered before
        // a test body runs.
        inventory::RegisterInventoryScreens();
        // One active item for each of three kinds of tracking, plus two that test the list:
        // OLDPASTE is tracked but obsolete, BOLT-M8 is active but untracked. NOFACTOR has a factor
        // of 0 for the unit dialog. Both site rows start at zero, so quantities found there later
        // come from stock movements.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, BATCHTRACKED) "
                 "values ('SEALANT-300', 'Sealant 300ml', 'EA', 'Active', 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, EXPIRYTRACKED) "
                 "values ('GLUE', 'Glue', 'EA', 'Active', 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED) "
                 "values ('PUMP', 'Pump', 'EA', 'Active', 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, BATCHTRACKED) "
                 "values ('OLDPASTE', 'Old paste', 'EA', 'Obsolete', 1)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                 "values ('BOLT-M8', 'Bolt M8', 'EA', 'Active')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SEALANT-300', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SEALANT-300', 'CTN', 12)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SEALANT-300', 'NOFACTOR', 0)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('GLUE', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('PUMP', 'EA', 1)",
                 "insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('SEALANT-300', 'B2401')",
                 "insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('SEALANT-300', 'B2402')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('BRANCH', 'Branch')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A2')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('BRANCH', 'A1')",
                 "insert into ITEMSITEMASTER (ITEMCODE, SITENAME, ONHANDQTY, FREEQTY, AVAILABLEQTY) "
                 "values ('SEALANT-300', 'Head Office', 0, 0, 0)",
                 "insert into ITEMSITEMASTER (ITEMCODE, SITENAME, ONHANDQTY, FREEQTY, AVAILABLEQTY) "
                 "values ('SEALANT-300', 'Branch', 0, 0, 0)"})
            exec(QLatin1String(sql));
        // The stock row most tests start from: 24 EA of batch B2401 at MAIN/A1. It comes last
        // because it refers to the item, batch, warehouse and location inserted above.
        receive("SEALANT-300", "A1", 24, QStringLiteral("B2401"));
        testsupport::setUpDone("InventoryChangeTest");
    }

    // Stock through the stock path, as a receipt would bring it.
    void receive(const char *Item, const char *Location, double Qty, const QVariant &Batch = {},
                 const QVariant &Serial = {}, const QVariant &Expiry = {})
    {
        // Inserts only the transaction; the database makes the INVENTORY row from it, or adds to
        // the row with the same place and batch. The reference 'Opening' keeps these rows out of
        // movements(). A value left out is an empty QVariant and is bound as null.
        exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                            "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                            "LASTCOST, BATCHNO, SERIALNO, EXPIRYDATE) values ('ADJUSTMENT', 'ADD', 'Opening', "
                            "current_timestamp, :I, 'MAIN', :L, 'EA', :Q, 2, :B, :S, :E)"),
             {{QStringLiteral("I"), QLatin1String(Item)},
              {QStringLiteral("L"), QLatin1String(Location)},
              {QStringLiteral("Q"), Qty},
              {QStringLiteral("B"), Batch},
              {QStringLiteral("S"), Serial},
              {QStringLiteral("E"), Expiry}});
    }

    // The window, opened as the menu opens it (brought to the front when
    // open already); with an item, on its detail page.
    TfrmInventoryChange *open(const QString &Item = QString())
    {
        core::CallOpenRoutine(QStringLiteral("ShowInventoryChange"), {});
        TfrmInventoryChange *found = nullptr;
        // The open routine's result is not used here, so the window is looked up among the
        // top-level widgets. Invisible ones are skipped, since a window closed earlier may still
        // exist; with several visible, the last one found is returned.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmInventoryChange *>(w); f && f->isVisible())
                found = f;
        // Null means not found or not activated, which is why tests assert on the pointer before
        // using it.
        if (!found || !activate(found))
            return nullptr;
        if (!Item.isEmpty())
            found->locateCode(Item);
        // Lets events queued by opening and locating be handled before the test looks at the grid.
        QCoreApplication::processEvents();
        return found;
    }

    QString text(const QString &Sql) const { return committed(Sql).toString(); }
    double number(const QString &Sql) const { return committed(Sql).toDouble(); }
    // Counts the screen's own movements by their reference, so receipts made with receive() never
    // change the number.
    int movements() const
    {
        return committed(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS "
                                        "where ADJUSTREFERENCE = 'Inventory Change'"))
            .toInt();
    }

    // A field without a grid column counts as not shown, so a false result does not tell a hidden
    // column from a missing one.
    static bool shown(TfrmInventoryChange *f, const char *field)
    {
        ui::TGridColumn *c = f->DBInventoryView->columnByFieldName(QLatin1String(field));
        return c && c->isVisible();
    }
    // Starts from the column's own flag and then lets the cell style callback for row 0 change it,
    // so the result is what holds for the first row. Unlike shown(), it needs the column to exist.
    static bool cellReadOnly(TfrmInventoryChange *f, const char *field)
    {
        ui::TGridColumn *c = f->DBInventoryView->columnByFieldName(QLatin1String(field));
        ui::TGridColumn::CellStyle style;
        style.readOnly = c->readOnly;
        if (c->cellStyle)
            c->cellStyle(0, style);
        return style.readOnly;
    }
    // Finds the column by field name, so tests do not depend on the column order; row counts from
    // 0. The typing puts the row in edit but saves nothing.
    void typeInto(TfrmInventoryChange *f, int row, const char *field, const QString &value)
    {
        typeIntoCell(f->DBInventoryView, row, columnOf(f->DBInventoryView, QLatin1String(field)), value);
    }
};

TEST_F(InventoryChangeTest, ListsTrackedItemsLeavingObsoleteOnesOutUntilAsked)
{
    TfrmInventoryChange *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inventory Change"));
    // Walks the window's own dataset, so it reads the list as currently filtered and leaves the
    // cursor at the end.
    const auto listed = [f] {
        QStringList codes;
        f->qryMaster_->first();
        while (!f->qryMaster_->eof()) {
            codes << f->qryMaster_->fieldByName(QStringLiteral("ITEMCODE")).asString();
            f->qryMaster_->next();
        }
        return codes;
    };
    // The comparison covers the order too, which is by item code. BOLT-M8 stays out in both lists
    // because it is not tracked, whatever its status.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("GLUE"), QStringLiteral("PUMP"), QStringLiteral("SEALANT-300")}));
    ASSERT_NE(f->chbxListStatus, nullptr);
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Obsolete Status"));
    f->chbxListStatus->setChecked(true);
    // Gives the window a chance to read the list again before it is walked a second time.
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("GLUE"), QStringLiteral("OLDPASTE"), QStringLiteral("PUMP"),
                                     QStringLiteral("SEALANT-300")}));
    // The one window.
    EXPECT_EQ(open(), f);
    // open() returns one window even if two are visible, so the comparison of pointers alone could
    // miss an extra one; the count rules that out.
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += qobject_cast<TfrmInventoryChange *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(InventoryChangeTest, OnlyTheTrackedValuesShowAndTakeTyping)
{
    // Received before the window opens, so there is a row 0 for the cell style to be asked about.
    receive("GLUE", "A1", 3, {}, {}, QDate(2027, 6, 30));
    TfrmInventoryChange *f = open(QStringLiteral("GLUE"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->qryInventory_->recordCount(), 1);
    // GLUE is tracked by expiry date only, so this is the one tracked column that may show and
    // take typing.
    EXPECT_TRUE(shown(f, "EXPIRYDATE"));
    EXPECT_FALSE(cellReadOnly(f, "EXPIRYDATE"));
    for (const char *hidden : {"SERIALNO", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"}) {
        EXPECT_FALSE(shown(f, hidden)) << hidden;
        // Hidden is not enough: the cell must refuse typing as well.
        EXPECT_TRUE(cellReadOnly(f, hidden)) << hidden;
    }
    // The place always, the quantity and unit never.
    for (const char *place : {"WAREHOUSECODE", "LOCATIONCODE"})
        EXPECT_FALSE(cellReadOnly(f, place)) << place;
    for (const char *fixed : {"INVENTORYQTY", "INVENTORYUNIT"})
        EXPECT_TRUE(cellReadOnly(f, fixed)) << fixed;
    // Save and Cancel follow the edit of a stock row.
    EXPECT_FALSE(f->acSave->isEnabled());
    // Typing alone has to enable both actions, without leaving the row first.
    typeInto(f, 0, "LOCATIONCODE", QStringLiteral("A2"));
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    EXPECT_FALSE(f->acAdd->isVisible());
    f->close();
}

// The demo's road: the batch put right while another workstation adds to
// the row; what it added stays, and one zero-quantity movement records the
// correction.
TEST_F(InventoryChangeTest, BatchCorrectedKeepsAQuantityMovedMeanwhile)
{
    TfrmInventoryChange *f = open(QStringLiteral("SEALANT-300"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->qryInventory_->recordCount(), 1);
    EXPECT_TRUE(shown(f, "BATCHNO"));
    // The edit starts from the quantity read, 24, and stays unsaved while the receipt below
    // arrives.
    typeInto(f, 0, "BATCHNO", QStringLiteral("B2402"));
    // Without an open edit at this point the receipt would come before the change instead of
    // during it, and the rest would prove nothing.
    ASSERT_TRUE(f->qryInventory_->isEditing());
    // Another workstation's receipt onto the row read.
    receive("SEALANT-300", "A1", 5, QStringLiteral("B2401"));
    // 24 were read and 5 arrived since. A save that wrote back the quantity it had read would
    // leave 24 in the row instead of 29.
    f->acSave->trigger();
    EXPECT_FALSE(f->qryInventory_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select BATCHNO || '/' || cast(INVENTORYQTY as integer) from INVENTORY "
                                  "where ITEMCODE = 'SEALANT-300'")),
              QStringLiteral("B2402/29"));
    // The movement names the new batch and the place, with quantity 0: it records the correction
    // without adding stock a second time. Its date is compared with this machine's current date.
    EXPECT_EQ(text(QStringLiteral("select ADJUSTSOURCE || '/' || ADJUSTTYPE || '/' || BATCHNO || '/' || WAREHOUSECODE "
                                  "|| '/' || LOCATIONCODE || '/' || cast(INVENTORYQTY as integer) || '/' || "
                                  "cast(ADJUSTMENTDATE as date) from INVENTORYTRANSACTIONS "
                                  "where ADJUSTREFERENCE = 'Inventory Change'")),
              QStringLiteral("TRANSFERED/MOVE/B2402/MAIN/A1/0/") + QDate::currentDate().toString(Qt::ISODate));
    // The batches' own quantities follow the row.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select QTYONHAND from ITEMBATCHES where BATCHNO = 'B2401'")), 0);
    // The full 29 has to arrive here, including the 5 received under the old batch number during
    // the edit.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select QTYONHAND from ITEMBATCHES where BATCHNO = 'B2402'")), 29);
    // The grid reads the row again shortly after, with the +5.
    EXPECT_TRUE(QTest::qWaitFor(
        [f] { return f->qryInventory_->fieldByName(QStringLiteral("INVENTORYQTY")).asDouble() == 29; }, 3000));
    f->close();
}

TEST_F(InventoryChangeTest, WarehouseMovedToAnotherSiteMovesTheSiteQuantities)
{
    TfrmInventoryChange *f = open(QStringLiteral("SEALANT-300"));
    ASSERT_NE(f, nullptr);
    // Only the warehouse changes and the location stays A1, a code SetUp creates in BRANCH as
    // well.
    typeInto(f, 0, "WAREHOUSECODE", QStringLiteral("BRANCH"));
    f->acSave->trigger();
    EXPECT_FALSE(f->qryInventory_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The site is never typed; it has to follow from the new warehouse.
    EXPECT_EQ(text(QStringLiteral("select WAREHOUSECODE || '/' || SITENAME || '/' || cast(INVENTORYQTY as integer) "
                                  "from INVENTORY where ITEMCODE = 'SEALANT-300'")),
              QStringLiteral("BRANCH/Branch/24"));
    // A single movement, naming the warehouse moved to and again with quantity 0, stands for the
    // whole move; there is no pair of out and in.
    EXPECT_EQ(movements(), 1);
    EXPECT_EQ(text(QStringLiteral("select WAREHOUSECODE || '/' || cast(INVENTORYQTY as integer) "
                                  "from INVENTORYTRANSACTIONS where ADJUSTREFERENCE = 'Inventory Change'")),
              QStringLiteral("BRANCH/0"));
    // The item's total must stay at 24, as the stock changes site but not amount.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select ONHANDQTY from ITEMMASTER where ITEMCODE = 'SEALANT-300'")), 24);
    // Gives a site's on hand and free quantity as one text, such as 24/24, so one comparison
    // covers both.
    const auto site = [this](const char *name) {
        return text(QStringLiteral("select cast(ONHANDQTY as integer) || '/' || cast(FREEQTY as integer) from "
                                   "ITEMSITEMASTER where ITEMCODE = 'SEALANT-300' and SITENAME = '%1'")
                        .arg(QLatin1String(name)));
    };
    EXPECT_EQ(site("Head Office"), QStringLiteral("0/0"));
    EXPECT_EQ(site("Branch"), QStringLiteral("24/24"));
    f->close();
}

TEST_F(InventoryChangeTest, RowEqualToAnotherIsRefusedWithNothingWritten)
{
    // Same item and batch as the row from SetUp, differing only in location and quantity; changing
    // the location to A1 would make the two rows equal.
    receive("SEALANT-300", "A2", 6, QStringLiteral("B2401"));
    TfrmInventoryChange *f = open(QStringLiteral("SEALANT-300"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->qryInventory_->recordCount(), 2);
    // Rows are ordered by place: A2 is the second; in any case of letters
    // it is the other row's place.
    typeInto(f, 1, "LOCATIONCODE", QStringLiteral("a1"));
    f->acSave->trigger();
    // The refusal has to come from the screen's own check, with its fixed text, and leave the row
    // in edit so that the user can correct it.
    EXPECT_EQ(lastMessageText(), QLatin1String(inventory::kStockRecordExists));
    EXPECT_TRUE(f->qryInventory_->isEditing());
    // The quantity 6 picks out the edited row, since the other one holds 24.
    EXPECT_EQ(text(QStringLiteral("select LOCATIONCODE from INVENTORY where ITEMCODE = 'SEALANT-300' and "
                                  "INVENTORYQTY = 6")),
              QStringLiteral("A2"));
    EXPECT_EQ(movements(), 0);
    // Another batch at that place is a row of its own.
    typeInto(f, 1, "BATCHNO", QStringLiteral("B2402"));
    // The refused location is still in the edit, so this saves both changes together: place a1
    // with batch B2402, which no other row has.
    f->acSave->trigger();
    EXPECT_FALSE(f->qryInventory_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(movements(), 1);
    f->close();
}

TEST_F(InventoryChangeTest, SerialRowMovesWithoutMovementAndKeepsSerialsUnique)
{
    // Two rows of quantity 1 at the same place, told apart by nothing but their serial numbers.
    receive("PUMP", "A1", 1, {}, QStringLiteral("SN-1"));
    receive("PUMP", "A1", 1, {}, QStringLiteral("SN-2"));
    TfrmInventoryChange *f = open(QStringLiteral("PUMP"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->qryInventory_->recordCount(), 2);
    EXPECT_TRUE(shown(f, "SERIALNO"));
    // Its own serial number does not stop the row from moving.
    const int sn1 = f->qryInventory_->fieldByName(QStringLiteral("SERIALNO")).asString() == QLatin1String("SN-1") ? 0 : 1;
    // The row's position is worked out from its serial number because the test does not rely on
    // the order of two rows at one place.
    typeInto(f, sn1, "LOCATIONCODE", QStringLiteral("A2"));
    f->acSave->trigger();
    EXPECT_FALSE(f->qryInventory_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select LOCATIONCODE from INVENTORY where SERIALNO = 'SN-1'")), QStringLiteral("A2"));
    // Unlike the batch corrections, moving a row with a serial number writes no movement.
    EXPECT_EQ(movements(), 0);
    // Another row's serial number is refused.
    f->qryInventory_->first();
    // The move to A2 may have changed the row order, so SN-2 is looked up afresh instead of
    // reusing the earlier position.
    if (f->qryInventory_->fieldByName(QStringLiteral("SERIALNO")).asString() != QLatin1String("SN-2"))
        f->qryInventory_->next();
    // The dataset's record number is passed on as the grid row, so the cursor must be on SN-2 when
    // it is read.
    const int sn2 = f->qryInventory_->recNo();
    typeInto(f, sn2, "SERIALNO", QStringLiteral("SN-1"));
    f->acSave->trigger();
    EXPECT_EQ(lastMessageText(), QLatin1String(inventory::kSerialNumberExists));
    EXPECT_TRUE(f->qryInventory_->isEditing());
    // The refused serial number was not written: the row is still there under SN-2.
    EXPECT_EQ(text(QStringLiteral("select count(*) from INVENTORY where SERIALNO = 'SN-2'")), QStringLiteral("1"));
    f->close();
}

TEST_F(InventoryChangeTest, RefusedMovementUndoesTheRowAndKeepsItInEdit)
{
    TfrmInventoryChange *f = open(QStringLiteral("SEALANT-300"));
    ASSERT_NE(f, nullptr);
    typeInto(f, 0, "LOCATIONCODE", QStringLiteral("A2"));
    // The exception must exist before the trigger that names it can be created.
    exec(QStringLiteral("create exception TEST_NOMOVE 'No movements today'"));
    // Refused while the marker row exists: a trigger dropped meanwhile
    // would stay in use by the screen's attachment.
    exec(QStringLiteral("insert into QUICKTRANSFER (ITEMCODE) values ('NOMOVE')"));
    // Raises only for rows with the screen's reference and only while the marker row exists, so
    // other transactions still go through.
    exec(QStringLiteral("create trigger TEST_NOMOVE for INVENTORYTRANSACTIONS before insert as begin "
                        "if (new.ADJUSTREFERENCE = 'Inventory Change' and exists (select 1 from QUICKTRANSFER "
                        "where ITEMCODE = 'NOMOVE')) then exception TEST_NOMOVE; end"));
    // The row change and its movement form one save, so the trigger's refusal of the movement has
    // to undo the row change too.
    f->acSave->trigger();
    EXPECT_TRUE(f->qryInventory_->isEditing());
    EXPECT_TRUE(lastMessageText().startsWith(QStringLiteral("No movements today"))) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The message begins with the database's own text and ends with the screen's line; what stands
    // between the two is left open by these checks.
    EXPECT_TRUE(lastMessageText().endsWith(QStringLiteral("\nInventory Transaction Record was not written")));
    // Still A1, although the new location was in the edit when the save ran.
    EXPECT_EQ(text(QStringLiteral("select LOCATIONCODE from INVENTORY where ITEMCODE = 'SEALANT-300'")),
              QStringLiteral("A1"));
    exec(QStringLiteral("delete from QUICKTRANSFER where ITEMCODE = 'NOMOVE'"));
    // Saves the same edit again without retyping, which works only because the refused save kept
    // the row in edit with A2 in it.
    f->acSave->trigger();
    EXPECT_FALSE(f->qryInventory_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("select LOCATIONCODE from INVENTORY where ITEMCODE = 'SEALANT-300'")),
              QStringLiteral("A2"));
    // Exactly one: the refused attempt left no movement behind.
    EXPECT_EQ(movements(), 1);
    f->close();
}

// The unit dialog's quantity: From Qty x factor(From) / factor(To), 0 for
// a to-unit without a factor or without a quantity.
TEST_F(InventoryChangeTest, UnitDialogConvertsByTheUnitsFactors)
{
    // With factors CTN 12 and EA 1, 2 CTN give 2 x 12 / 1 = 24 EA, and 6 EA give 6 x 1 / 12 = 0.5
    // CTN. NOFACTOR must give 0 instead of a division by zero. The quantity is passed as text, so
    // an empty entry can be tried too.
    const struct {
        const char *fromUnit, *fromQty, *toUnit;
        double expected;
    } cases[] = {{"CTN", "2", "EA", 24}, {"CTN", "2", "NOFACTOR", 0}, {"EA", "6", "CTN", 0.5}, {"CTN", "", "EA", 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(inventory::ConvertUnitQuantity(QStringLiteral("SEALANT-300"), QLatin1String(c.fromUnit),
                                                        QLatin1String(c.fromQty), QLatin1String(c.toUnit)),
                         c.expected)
            << c.fromUnit << " " << c.fromQty << " " << c.toUnit;

    inventory::TfrmChangeUOM d(QStringLiteral("SEALANT-300"), QStringLiteral("CTN"), 2);
    ASSERT_TRUE(activate(&d));
    EXPECT_FALSE(d.edtItemCode->isVisible());
    // No to-unit has been chosen yet, so Update must answer with a message and leave the dialog
    // unconfirmed.
    d.btnUpdate->click();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select the To Unit"));
    d.edtToUnit->setFocus();
    QTest::keyClicks(d.edtToUnit, QStringLiteral("CTN"));
    d.btnUpdate->click();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a To Unit different to the From Unit"));
    // Checked after both refusals, so neither press of Update may have confirmed the dialog.
    EXPECT_FALSE(d.confirmed());
    // Key clicks add to the text already there, so the field is emptied before each new unit.
    d.edtToUnit->clear();
    QTest::keyClicks(d.edtToUnit, QStringLiteral("NOFACTOR"));
    // No button is pressed between typing the unit and this check: the quantity follows the typing
    // itself.
    EXPECT_EQ(d.edtToQty->text(), QStringLiteral("0"));
    d.edtToUnit->clear();
    QTest::keyClicks(d.edtToUnit, QStringLiteral("EA"));
    EXPECT_EQ(d.edtToQty->text(), QStringLiteral("24"));
    // "Update" keeps the quantity shown.
    d.btnUpdate->click();
    // The same button that refused twice now confirms, as EA is filled in and differs from CTN.
    EXPECT_TRUE(d.confirmed());
    EXPECT_EQ(d.edtToQty->text(), QStringLiteral("24"));
}

} // namespace
