// The check combos of the edit repository as a grid cell and a form use
// them: the items of the column's numbered list, the ticks as a comma text
// and a stored value as ticks.
#include "lookuptest.h"

#include "core/editrepository.h"
#include "core/maindm.h"
#include "platform/os/printers.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QTest>

namespace {

class CheckCombosTest : public lookuptest::LookupTest {};

QStringList itemsOf(const ui::TCheckComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

TEST_F(CheckCombosTest, AGridCellOffersItsListAndQuotesTheTicks)
{
    db::MemTable lines;
    lines.addField(QStringLiteral("LINESTATUS"), db::FieldType::VarChar, 100);
    lines.open();
    lines.append();
    lines.post();
    ui::TGridDBTableView view(QStringLiteral("LinesView"));
    view.setDataSet(&lines);
    ui::TGridColumn *status = view.addColumn(QStringLiteral("LINESTATUS"), QStringLiteral("Status"), 100, 4012);
    status->properties = core::RepositoryEditor(core::kGridCheckCombo);
    view.resize(400, 200);
    view.show();
    QCoreApplication::processEvents();

    const QModelIndex cell = view.model()->index(0, 0);
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto *combo = view.findChild<ui::TCheckComboBox *>();
    ASSERT_TRUE(combo);
    EXPECT_EQ(itemsOf(*combo), QStringList({QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("OnHold")}));
    // The empty cell ticks nothing.
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_FALSE(combo->isItemChecked(i));
    combo->setItemChecked(0, true);
    combo->setItemChecked(2, true);
    view.itemDelegate()->setModelData(combo, view.model(), cell);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("LINESTATUS")).asString(), QStringLiteral("\"Open\",\"OnHold\""));

    // The stored value ticks its items again.
    combo->setEditValue(QStringLiteral("\"Closed\""));
    EXPECT_FALSE(combo->isItemChecked(0));
    EXPECT_TRUE(combo->isItemChecked(1));
    view.close();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(CheckCombosTest, TheStandardComboQuotesOnlyCaptionsWithBlanks)
{
    ui::TCheckComboBox standard;
    standard.repositoryName = core::kStdCheckComboProperties;
    standard.setCheckItems({QStringLiteral("Labour and Parts"), QStringLiteral("Labour Only"), QStringLiteral("Parts")});
    standard.setItemChecked(0, true);
    standard.setItemChecked(2, true);
    EXPECT_EQ(standard.editValue(), QStringLiteral("\"Labour and Parts\",Parts"));

    ui::TCheckComboBox grid;
    grid.repositoryName = core::kGridCheckCombo;
    grid.setCheckItems({QStringLiteral("Labour and Parts"), QStringLiteral("Parts")});
    grid.setItemChecked(0, true);
    grid.setItemChecked(1, true);
    EXPECT_EQ(grid.editValue(), QStringLiteral("\"Labour and Parts\",\"Parts\""));

    standard.setEditValue(QVariant());
    EXPECT_EQ(standard.editValue(), QString());
    standard.setEditValue(QStringLiteral("Parts,\"Labour Only\""));
    EXPECT_EQ(standard.editValue(), QStringLiteral("\"Labour Only\",Parts"));

    // The grid's combo has no list outside a grid.
    grid.initPopup();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("This repositry is only for grid columns")});
    EXPECT_EQ(grid.count(), 0);
    ui::clearShownMessages();
}

} // namespace

namespace {

TEST_F(CheckCombosTest, TheSmallRepositoryItems)
{
    // An apostrophe typed into a DeQuoteText editor is left as a backtick.
    QWidget form;
    auto *edit = new ui::TButtonEdit(&form, 0);
    edit->setRepositoryItem(core::kDeQuoteText);
    form.show();
    edit->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(edit, QStringLiteral("O'B"));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("O`B"));

    // The printers are the workstation's, read once.
    int reads = 0;
    os::setPrinterNamesSource([&reads] {
        ++reads;
        return QStringList{QStringLiteral("Front Desk")};
    });
    core::EditRepository repository;
    EXPECT_EQ(repository.findCombo(QStringLiteral("PrinterNames"))->items, QStringList{QStringLiteral("Front Desk")});
    repository.findCombo(QStringLiteral("PrinterNames"));
    EXPECT_EQ(reads, 1);
    os::setPrinterNamesSource({});

    // The job calendar and the assignment board are not open: no values.
    EXPECT_EQ(core::dmModule()->FGetValueForScript(QStringLiteral("ORDERNUMBER")), QString());
    EXPECT_EQ(core::dmModule()->FGetHeaderValueForScript(QStringLiteral("RESOURCENAME")), QString());
    form.close();
}

} // namespace
