// How an item is counted and measured: its unit conversions (the default
// conversion locked and undeletable, new rows with factor 1, duplicates in
// another letter case refused), its dimensions per unit (a unit with stock
// keeps its rows) and its pack sizes (only pack-size items listed, the
// restriction box saved at once and greyed once the item has stock).
#include "subformstest.h"

#include "core/messagedialog.h"
#include "items/subforms/frmitemdimensions.h"
#include "items/subforms/frmitempacksizes.h"
#include "items/subforms/frmitemunits.h"
#include "platform/ui/dbcontrols.h"

#include <QLineEdit>

namespace {

using items::TfrmItemDimensions;
using items::TfrmItemPackSizes;
using items::TfrmItemUnits;

const QString kCannotEdit = QStringLiteral("You cannot edit the default conversion for this item");
// The units screen gives this same text when the default conversion is deleted, even for an item
// without stock, so both screens are checked against it.
const QString kStockExists = QStringLiteral("Inventory records exist for this unit, you cannot delete it");
const QString kDuplicates = QStringLiteral("Sorry - Duplicates are not allowed");

// BOLT has its own unit EA at factor 1 and a second unit BOX at factor 12, which gives one locked
// and one free row. NUT has no conversions, so a test can add its first. The tests compare the
// dataset's state with row counts read from the tables.
class ItemUnitsTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("BOLT"));
        addItem(QStringLiteral("NUT"));
        exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR, DISCOUNTPERCENT) "
                            "values ('BOLT', 'EA', 1, 0)"));
        exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR, DISCOUNTPERCENT) "
                            "values ('BOLT', 'BOX', 12, 5)"));
    }

    // Moves the grid to the row of the unit.
    static void focusUnit(items::TfrmItemSubform *f, const QString &field, const QString &unit)
    {
        // A failed ASSERT in a helper leaves the helper, not the test, so the checks after a
        // failed call still run, on whatever row was current.
        ASSERT_TRUE(f->qryMasterEntry_->locate(field, unit));
        // Pending events are run so that the grid and the buttons can follow the dataset to its
        // new row before a test looks at them.
        QCoreApplication::processEvents();
    }

    // The count comes from the table and not from the grid, so a row still being added is not
    // mistaken for a saved one.
    int unitRows(const QString &item) const
    {
        return rows(QStringLiteral("select count(*) from ITEMUNITS where ITEMCODE=:I"), {{QStringLiteral("I"), item}});
    }
};

TEST_F(ItemUnitsTest, TheDefaultConversionCannotBeEditedOrDeleted)
{
    TfrmItemUnits *f = open<TfrmItemUnits>(QStringLiteral("BOLT"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Unit Conversions"));

    // The item's own unit: unit and factor are not editable, any other
    // column is refused with the message.
    focusUnit(f, QStringLiteral("TOUNIT"), QStringLiteral("EA"));
    EXPECT_TRUE(f->IsDefaultConversionRow());
    EXPECT_FALSE(cellEditable(f, f->qryMasterEntry_->recNo(), QStringLiteral("TOUNIT")));
    EXPECT_FALSE(cellEditable(f, f->qryMasterEntry_->recNo(), QStringLiteral("CONVERSIONFACTOR")));
    EXPECT_FALSE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("GS1GTIN"), QStringLiteral("9400000000017")));
    EXPECT_EQ(lastMessageText(), kCannotEdit);
    // The refusal comes before an edit begins: the dataset is still in Browse, and there is
    // nothing to cancel.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);

    // Delete answers with the message and keeps the row; a delete by any
    // other road is refused too.
    ASSERT_TRUE(f->acDelete->isEnabled());
    click(f->btnDelete);
    EXPECT_EQ(lastMessageText(), kStockExists);
    EXPECT_EQ(unitRows(QStringLiteral("BOLT")), 2);
    // The button ends in a message, while a direct call on the dataset throws. Code that deletes
    // without the button must be ready for RecordRefused.
    EXPECT_THROW(f->qryMasterEntry_->deleteRecord(), core::RecordRefused);
    EXPECT_EQ(unitRows(QStringLiteral("BOLT")), 2);

    // Another unit edits and deletes as usual.
    focusUnit(f, QStringLiteral("TOUNIT"), QStringLiteral("BOX"));
    EXPECT_FALSE(f->IsDefaultConversionRow());
    EXPECT_TRUE(cellEditable(f, f->qryMasterEntry_->recNo(), QStringLiteral("CONVERSIONFACTOR")));
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("CONVERSIONFACTOR"), 24));
    click(f->btnSave);
    EXPECT_EQ(committed(QStringLiteral("select CONVERSIONFACTOR from ITEMUNITS where TOUNIT='BOX'")).toDouble(), 24);
    // Clearing the list makes sure that the question read below was raised by this click.
    ui::clearShownMessages();
    click(f->btnDelete);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Are you sure you wish to delete this Record?"));
    // The fixture answers the question by itself and the delete goes through, which takes BOLT
    // from two rows to one.
    EXPECT_EQ(unitRows(QStringLiteral("BOLT")), 1);
}

TEST_F(ItemUnitsTest, ANewConversionStartsAtFactorOneAndLocksOnceItIsTheItemsUnit)
{
    TfrmItemUnits *f = open<TfrmItemUnits>(QStringLiteral("NUT"));
    ASSERT_TRUE(onDetail(f));
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, QStringLiteral("ITEMCODE")), QStringLiteral("NUT"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CONVERSIONFACTOR")).asDouble(), 1.0);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("DISCOUNTPERCENT")).asDouble(), 0.0);
    // An unsaved row with no unit yet is not the default conversion, so its unit can still be
    // chosen. The lock is checked again after the save, when the unit is EA.
    EXPECT_FALSE(f->IsDefaultConversionRow());
    const int row = f->qryMasterEntry_->recNo();
    EXPECT_TRUE(cellEditable(f, row, QStringLiteral("TOUNIT")));

    // The unit typed as a user types it, checked against the units.
    typeIntoCell(f->DBEntryView, row, entryColumn(f, QStringLiteral("TOUNIT")), QStringLiteral("ea"));
    // The typed ea is replaced by the unit's stored spelling, EA.
    EXPECT_EQ(field(f, QStringLiteral("TOUNIT")), QStringLiteral("EA"));
    // F6 is sent to the form and saves the row, as the Save button does.
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(unitRows(QStringLiteral("NUT")), 1);
    EXPECT_TRUE(f->IsDefaultConversionRow());
    // It is NUT's one row, so its number from before the save still points to it. The cell that
    // could be edited then is now locked.
    EXPECT_FALSE(cellEditable(f, row, QStringLiteral("TOUNIT")));
    EXPECT_FALSE(setCell(f, row, QStringLiteral("DISCOUNTPERCENT"), 10));
    EXPECT_EQ(lastMessageText(), kCannotEdit);
}

TEST_F(ItemUnitsTest, ToUnitIsRequiredAndNotRepeatedInAnyLetterCase)
{
    TfrmItemUnits *f = open<TfrmItemUnits>(QStringLiteral("BOLT"));
    ASSERT_TRUE(onDetail(f));
    struct Case {
        const char *unit;
        const char *message;
    };
    // Two blanks count as no unit, and box clashes with the stored BOX.
    for (const Case &c : {Case{"  ", "Please enter a To Unit"}, Case{"box", "Sorry - Duplicates are not allowed"}}) {
        SCOPED_TRACE(c.unit);
        click(f->btnAdd);
        const int row = f->qryMasterEntry_->recNo();
        ASSERT_TRUE(setCell(f, row, QStringLiteral("TOUNIT"), QString::fromLatin1(c.unit)));
        click(f->btnSave);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(c.message));
        // Refused: still being added, as typed, the unit's cell current.
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        // The refused text is kept exactly as it was entered; the blanks are not trimmed away.
        EXPECT_EQ(field(f, QStringLiteral("TOUNIT")), QString::fromLatin1(c.unit));
        EXPECT_EQ(f->DBEntryView->currentIndex().column(), entryColumn(f, QStringLiteral("TOUNIT")));
        EXPECT_EQ(unitRows(QStringLiteral("BOLT")), 2);
        // Cancel drops the refused row, so the next case starts from Browse with BOLT's two rows
        // again.
        click(f->btnCancel);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    }
    // An unsaved row cannot leave the Detail page either.
    click(f->btnAdd);
    // Changing the page runs the same check as Save. The new row has no unit, so the message
    // appears and the Detail page stays current.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_TRUE(onDetail(f));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a To Unit"));
}

TEST_F(ItemUnitsTest, ADimensionRowWhoseUnitHoldsStockStays)
{
    exec(QStringLiteral("update SYSTEMMASTER set WEIGHTUNIT='kg', VOLUMEUNIT='m3', DIMENSIONALUNIT='mm', "
                        "AREAUNIT='m2'"));
    // The units were changed by SQL behind the loaded settings. They are loaded again before the
    // form opens, because its unit boxes show them.
    core::LoadSystemSettings();
    exec(QStringLiteral("insert into ITEMDIMENSIONS (ITEMCODE, INVENTORYUNIT, ITEMUNITWEIGHT) values ('BOLT', 'EA', 0.1)"));
    exec(QStringLiteral("insert into ITEMDIMENSIONS (ITEMCODE, INVENTORYUNIT, ITEMUNITWEIGHT) values ('BOLT', 'BOX', 1.3)"));
    // Only EA gets stock, which makes the EA row the fixed one and leaves the BOX row free.
    addStock(QStringLiteral("BOLT"), QStringLiteral("EA"));
    TfrmItemDimensions *f = open<TfrmItemDimensions>(QStringLiteral("BOLT"));
    ASSERT_TRUE(onDetail(f));
    // The figures are in the company's units.
    EXPECT_EQ(f->edtWeightUnit->text(), QStringLiteral("kg"));
    EXPECT_EQ(f->edtVolumeUnit->text(), QStringLiteral("m3"));
    EXPECT_EQ(f->edtDimensionalUnit->text(), QStringLiteral("mm"));
    EXPECT_EQ(f->edtAreaUnit->text(), QStringLiteral("m2"));
    const auto dimensionRows = [this] {
        return rows(QStringLiteral("select count(*) from ITEMDIMENSIONS where ITEMCODE='BOLT'"));
    };

    focusUnit(f, QStringLiteral("INVENTORYUNIT"), QStringLiteral("EA"));
    EXPECT_FALSE(cellEditable(f, f->qryMasterEntry_->recNo(), QStringLiteral("INVENTORYUNIT")));
    // Stock locks the unit of the row but not its measures, unlike the default conversion, where
    // the whole row is refused.
    EXPECT_TRUE(cellEditable(f, f->qryMasterEntry_->recNo(), QStringLiteral("ITEMUNITWEIGHT")));
    click(f->btnDelete);
    // The last message is the refusal and not the question about deleting, and both rows are still
    // there.
    EXPECT_EQ(lastMessageText(), kStockExists);
    EXPECT_EQ(dimensionRows(), 2);

    focusUnit(f, QStringLiteral("INVENTORYUNIT"), QStringLiteral("BOX"));
    EXPECT_TRUE(cellEditable(f, f->qryMasterEntry_->recNo(), QStringLiteral("INVENTORYUNIT")));
    click(f->btnDelete);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Are you sure you wish to delete this Record?"));
    EXPECT_EQ(dimensionRows(), 1);

    // A row needs its unit; two rows of one unit are allowed.
    click(f->btnAdd);
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Unit"));
    // EA already has a row, and this one is saved all the same: the count goes from 1 back to 2.
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("INVENTORYUNIT"), QStringLiteral("EA")));
    click(f->btnSave);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(dimensionRows(), 2);
}

// The three items cover the cases of the screen. ROPE counts in pack sizes, has one size and no
// stock; TAPE counts in pack sizes, has stock and no sizes; BOLT does not count in pack sizes and
// must stay out of the list.
class ItemPackSizesTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("ROPE"), QStringLiteral("EA"), {{QStringLiteral("QTYDIMPACKSIZE"), 1}});
        addItem(QStringLiteral("TAPE"), QStringLiteral("EA"), {{QStringLiteral("QTYDIMPACKSIZE"), 1}});
        addItem(QStringLiteral("BOLT"));
        exec(QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('ROPE', 'Coil50', 50)"));
        addStock(QStringLiteral("TAPE"), QStringLiteral("EA"));
    }
};

TEST_F(ItemPackSizesTest, OnlyPackSizeItemsAreListedAndSearched)
{
    // Opened without an item, the form stays on the list, with ROPE as the current row.
    TfrmItemPackSizes *f = open<TfrmItemPackSizes>();
    EXPECT_FALSE(onDetail(f));
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
    EXPECT_EQ(listItem(f), QStringLiteral("ROPE"));
    // The search joins the list's own condition.
    f->GridSearch->setText(QStringLiteral("description"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    // The count must stay at 2. A third row would be BOLT, let in by a search that had replaced
    // the list's condition instead of adding to it.
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
    // An item that counts in units is not there to open on.
    EXPECT_FALSE(f->positionOnItem(QStringLiteral("BOLT")));
    EXPECT_FALSE(onDetail(f));
}

TEST_F(ItemPackSizesTest, TheRestrictionIsSavedAtOnceAndGreyedForAnItemWithStock)
{
    TfrmItemPackSizes *f = open<TfrmItemPackSizes>(QStringLiteral("ROPE"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->chbxRestricts->text(), QStringLiteral("Restrict Pack Sizes to the List Below"));
    EXPECT_TRUE(f->chbxRestricts->isEnabled());
    EXPECT_TRUE(f->acDelete->isEnabled());
    // One click writes the flag to ITEMMASTER with no Save, and the item's dataset is not left in
    // an edit that somebody would have to close.
    f->chbxRestricts->click();
    EXPECT_EQ(committed(QStringLiteral("select QTYPACKSIZERESTRICTED from ITEMMASTER where ITEMCODE='ROPE'")).toInt(), 1);
    EXPECT_FALSE(f->qryItemMaster_->isEditing());

    // A pack size already there in another letter case is refused.
    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("PACKSIZE"), QStringLiteral("COIL50")));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), kDuplicates);
    // The refused size is cancelled before the test leaves the Detail page, so no unsaved row is
    // pending when the item changes.
    click(f->btnCancel);

    // The item with stock: the box is greyed; it has no pack sizes, so
    // Delete is off.
    f->pcMaster->setCurrentWidget(f->tsList);
    // The same form moves from ROPE to TAPE, so the box and Delete, both enabled for ROPE, must be
    // worked out again for the new item.
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("TAPE")));
    EXPECT_FALSE(f->chbxRestricts->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
}

TEST_F(ItemPackSizesTest, AnEmptyListIgnoresAddAndKeepsTheDetailPageClosed)
{
    // There is no where clause, so the flag is cleared for every item and the list has nothing to
    // show. ROPE's size Coil50 stays in its own table.
    exec(QStringLiteral("update ITEMMASTER set QTYDIMPACKSIZE=0"));
    TfrmItemPackSizes *f = open<TfrmItemPackSizes>();
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 0);
    click(f->btnAdd);
    // Without a current item, Add must not start a row, since there would be no item for it to
    // belong to.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    f->pcMaster->setCurrentWidget(f->tsDetail);
    EXPECT_FALSE(onDetail(f));
    // The one row is Coil50 from the set-up, so the ignored Add has stored nothing.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMPACKSIZES")), 1);
}

} // namespace
