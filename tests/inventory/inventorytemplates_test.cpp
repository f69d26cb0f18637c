// "Re-Stocking Template" as a user keeps it: a template checked before it
// is saved, its levels taking the item's only unit and refusing a unit the
// item does not have (in any letter case it has), a deleted template
// taking its levels, and a code already used refused by the database.
#include "restocktest.h"

#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "inventory/frminventorytemplates.h"
#include "inventory/inventoryscreens.h"
#include "inventory/restockrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>

namespace {

using inventory::TfrmInventoryTemplates;

class InventoryTemplatesTest : public restocktest::ReStockTest {
protected:
    void SetUp() override
    {
        ReStockTest::SetUp();
        inventory::RegisterInventoryScreens();
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('BOLT', 'Bolt', 'EA', 'Active')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('NUT', 'Nut', 'EA', 'Active')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'BOX', 100)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT', 'EA', 1)"})
            exec(QLatin1String(sql));
        testsupport::setUpDone("InventoryTemplatesTest");
    }

    // The screen shown without its modal loop, so that the test drives it.
    TfrmInventoryTemplates *open()
    {
        auto *f = new TfrmInventoryTemplates();
        common::PrepareScreen(f);
        activate(f);
        settle();
        return f;
    }
    static void typeLevel(TfrmInventoryTemplates *f, const char *field, const QString &text)
    {
        typeRowCell(f->DBViewLevels, *f->qryLevels_, field, text);
    }
};

// A new template: its code and description are needed, in that order; the
// code is typed only while it is new. Its levels: a one-unit item brings
// its unit, a two-unit item none, and a unit is accepted in any case the
// item's unit row has.
TEST_F(InventoryTemplatesTest, ATemplateAndItsLevelsAreChecked)
{
    TfrmInventoryTemplates *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Re-Stocking Template"));
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    auto *code = f->findChild<QWidget *>(QStringLiteral("edtTemplateCode"));
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->isEnabled());
    EXPECT_TRUE(saving(f).contains(QStringLiteral("Please enter a Template"))) << messageTexts().join('|').toStdString();
    typeField(f, "edtTemplateCode", QStringLiteral("PICKFACE"));
    EXPECT_TRUE(saving(f).contains(QStringLiteral("Please select a Description")))
        << messageTexts().join('|').toStdString();
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTEMPLATES")), QStringLiteral("0"));
    typeField(f, "edtDescription", QStringLiteral("Pick face A2"));
    auto *style = f->findChild<QComboBox *>(QStringLiteral("cbxReorderStyle"));
    ASSERT_NE(style, nullptr);
    EXPECT_GE(style->findText(QStringLiteral("Up To Qty")), 0);
    EXPECT_GE(style->findText(QStringLiteral("Fixed Qty")), 0);
    style->setFocus();
    QTest::keyClicks(style, QStringLiteral("Fixed"));
    settle();
    saving(f);
    EXPECT_EQ(stored(QStringLiteral("TEMPLATECODE || '|' || TEMPLATEDESCRIPTION || '|' || REORDERSTYLE from INVENTORYTEMPLATES")),
              QStringLiteral("PICKFACE|Pick face A2|Fixed Qty"));
    EXPECT_FALSE(code->isEnabled());

    f->pcMaster->setCurrentWidget(f->linesPage());
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLevels"))->title(), QStringLiteral("Item Inventory Levels"));
    f->acAdd->trigger();
    settle();
    typeLevel(f, "ITEMCODE", QStringLiteral("BOLT"));
    EXPECT_EQ(f->qryLevels_->fieldByName(QStringLiteral("INVENTORYUNIT")).asString(), QString());
    typeLevel(f, "REORDERLEVEL", QStringLiteral("200"));
    EXPECT_TRUE(saving(f).contains(QStringLiteral("The unit is not correct for this item, please select another")))
        << messageTexts().join('|').toStdString();
    EXPECT_TRUE(f->qryLevels_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTEMPLATELINES")), QStringLiteral("0"));
    f->qryLevels_->fieldByName(QStringLiteral("INVENTORYUNIT")).setValue(QStringLiteral("CASE"));
    EXPECT_TRUE(saving(f).contains(QStringLiteral("The unit is not correct for this item, please select another")));
    f->qryLevels_->fieldByName(QStringLiteral("INVENTORYUNIT")).setValue(QStringLiteral("ea"));
    typeLevel(f, "REORDERTOQTY", QStringLiteral("500"));
    typeLevel(f, "TRANSFERQTY", QStringLiteral("100"));
    EXPECT_FALSE(saving(f).contains(QStringLiteral("The unit is not correct for this item, please select another")));
    EXPECT_EQ(stored(QStringLiteral("TEMPLATECODE || '|' || ITEMCODE || '|' || INVENTORYUNIT || '|' || cast(REORDERLEVEL as "
                                    "integer) || '|' || cast(REORDERTOQTY as integer) || '|' || cast(TRANSFERQTY as "
                                    "integer) from INVENTORYTEMPLATELINES")),
              QStringLiteral("PICKFACE|BOLT|ea|200|500|100"));

    f->acAdd->trigger();
    settle();
    typeLevel(f, "ITEMCODE", QStringLiteral("NUT"));
    EXPECT_EQ(f->qryLevels_->fieldByName(QStringLiteral("INVENTORYUNIT")).asString(), QStringLiteral("EA"));
    saving(f);
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTEMPLATELINES where TEMPLATECODE = 'PICKFACE'")),
              QStringLiteral("2"));
    f->close();
}

// The only unit: cleared when the item has none or several.
TEST_F(InventoryTemplatesTest, TheOnlyUnitOfAnItem)
{
    const struct {
        const char *item;
        const char *expected;
    } cases[] = {{"NUT", "EA"}, {"BOLT", ""}, {"NONE", ""}};
    for (const auto &c : cases) {
        QString unit = QStringLiteral("KEPT");
        inventory::GetOnlyItemUnit(QLatin1String(c.item), unit);
        EXPECT_EQ(unit, QLatin1String(c.expected)) << c.item;
    }
}

// Deleting a template deletes its levels; saving a new template under a
// code in use is refused by the database and stores nothing more.
TEST_F(InventoryTemplatesTest, ADeletedTemplateTakesItsLevelsAndAUsedCodeIsRefused)
{
    exec(QStringLiteral("insert into INVENTORYTEMPLATES (TEMPLATECODE, TEMPLATEDESCRIPTION) values ('OLD', 'Old face')"));
    exec(QStringLiteral("insert into INVENTORYTEMPLATES (TEMPLATECODE, TEMPLATEDESCRIPTION) values ('KEEP', 'Kept')"));
    exec(QStringLiteral("insert into INVENTORYTEMPLATELINES (TEMPLATECODE, ITEMCODE, INVENTORYUNIT) values ('OLD', 'NUT', 'EA')"));
    exec(QStringLiteral("insert into INVENTORYTEMPLATELINES (TEMPLATECODE, ITEMCODE, INVENTORYUNIT) values ('KEEP', 'NUT', 'EA')"));
    TfrmInventoryTemplates *f = open();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("TEMPLATECODE"), QStringLiteral("OLD")));
    settle();
    answeringYes([f] { f->acDelete->trigger(); });
    EXPECT_EQ(stored(QStringLiteral("list(TEMPLATECODE) from INVENTORYTEMPLATES")), QStringLiteral("KEEP"));
    EXPECT_EQ(stored(QStringLiteral("list(TEMPLATECODE) from INVENTORYTEMPLATELINES")), QStringLiteral("KEEP"));

    f->acAdd->trigger();
    settle();
    typeField(f, "edtTemplateCode", QStringLiteral("keep"));
    typeField(f, "edtDescription", QStringLiteral("Another"));
    saving(f);
    EXPECT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTEMPLATES")), QStringLiteral("1"));
    f->qryMasterEntry_->cancel();
    f->close();
}

// The menu's routine shows the screen modally; it is freed when closed.
TEST_F(InventoryTemplatesTest, TheMenuOpensItModally)
{
    QString title;
    whenModal([&title](QWidget *modal) {
        title = modal->windowTitle();
        modal->close();
    });
    core::CallOpenRoutine(QStringLiteral("ShowInventoryTemplatesForm"), {});
    settle();
    EXPECT_EQ(title, QStringLiteral("Re-Stocking Template"));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmInventoryTemplates *>(w), nullptr);
}

} // namespace
