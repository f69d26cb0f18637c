// The drag-and-drop list as the action opens it on a real company: the
// active items only, a search for a name with a quote, one window brought
// to the front, the check box's sorting, filtering and footer, and the
// window and check box kept for the next opening.
#include "common/frmdraglist.h"
#include "common/lookuptest.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QTest>

namespace {

class DragListTest : public lookuptest::LookupTest {
protected:
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMSTATUS) values ('A1', 'Apple', 'Active')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMSTATUS) values ('B1', 'Chair by O''Brien', 'Active')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMSTATUS) values ('C1', 'Old chair', 'Obsolete')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMSTATUS) values ('O1', 'O''Brien table', 'Active')"),
        };
    }

    void SetUp() override
    {
        LookupTest::SetUp();
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        common::RegisterDragList();
    }

    void TearDown() override
    {
        if (common::TfrmDragList *list = common::DragList())
            delete list;
        core::RegisterOpenRoutine(QStringLiteral("ShowDragList"), {});
        LookupTest::TearDown();
    }

    common::TfrmDragList *openFromAction()
    {
        dm->MainActions->find(QStringLiteral("acDragDropItems"))->execute();
        return common::DragList();
    }
};

TEST_F(DragListTest, TheActiveItemsAreListedAndSearchedAsTyped)
{
    common::TfrmDragList *list = openFromAction();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Drag & Drop Items"));
    EXPECT_EQ(list->DBView->tag(), 1004);
    EXPECT_EQ(list->pos(), QPoint(20, 100));
    EXPECT_TRUE(list->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(lookuptest::columnTexts(list->DBView, QStringLiteral("ITEMCODE")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("O1")}));

    QTest::keyClicks(list->GridSearch, QStringLiteral("O'Brien"));
    QTest::keyClick(list->GridSearch, Qt::Key_Return);
    EXPECT_EQ(lookuptest::columnTexts(list->DBView, QStringLiteral("ITEMCODE")),
              (QStringList{QStringLiteral("B1"), QStringLiteral("O1")}));

    // A second call only brings the window forward.
    EXPECT_EQ(openFromAction(), list);
    EXPECT_EQ(lookuptest::columnTexts(list->DBView, QStringLiteral("ITEMCODE")).size(), 2);
}

TEST_F(DragListTest, TheCheckBoxSwitchesSortingFilteringAndTheFooterAndIsKept)
{
    common::TfrmDragList *list = openFromAction();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->cbxFilter->isChecked());
    EXPECT_FALSE(list->DBView->columnSorting);
    EXPECT_FALSE(list->DBView->columnFiltering);
    EXPECT_FALSE(list->DBView->hasFooterSummaries());

    QTest::mouseClick(list->cbxFilter, Qt::LeftButton, {}, QPoint(5, list->cbxFilter->height() / 2));
    ASSERT_TRUE(list->cbxFilter->isChecked());
    EXPECT_TRUE(list->DBView->columnSorting);
    EXPECT_TRUE(list->DBView->columnFiltering);
    EXPECT_FALSE(list->DBView->gridMode);
    ui::TGridColumn *first = list->DBView->visibleColumns().first();
    EXPECT_EQ(list->DBView->footerText(first), QStringLiteral("3"));

    list->resize(520, 330);
    list->close();
    QApplication::processEvents();
    ASSERT_EQ(common::DragList(), nullptr);
    list = openFromAction();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), QSize(520, 330));
    EXPECT_TRUE(list->cbxFilter->isChecked());
    EXPECT_TRUE(list->DBView->columnSorting);
}

TEST_F(DragListTest, ANameTheCatalogueLacksOpensNothing)
{
    common::ShowDragList(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE,ITEMCODE||'x'"), QString(), QString(),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Items"), QString(), QString(), true, 1004);
    EXPECT_EQ(common::DragList(), nullptr);
    EXPECT_TRUE(messageTexts().last().contains(QStringLiteral("ITEMCODE||'x'")));
}

} // namespace
