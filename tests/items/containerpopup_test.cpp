// The container dialog as a user works it: Add keeps the stock records and
// their container types on screen, the quantity is typed into the types
// grid a key at a time, and Create packs what was typed.
#include "subformstest.h"

#include "items/subforms/frminvcontainerpopup.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {

using items::TfrmInvContainerPopup;

class ContainerPopupTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        exec(QStringLiteral("update SYSTEMMASTER set CONTAINERTYPE='CRATE'"));
        exec(QStringLiteral("insert into PACKINGCONTAINERTYPES (CONTAINERTYPE) values ('CRATE')"));
        addItem(QStringLiteral("C1"));
        exec(QStringLiteral("insert into INVENTORY (ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, INVENTORYQTY) "
                            "values ('C1', 'EA', 'MAIN', 5)"));
    }
};

TEST_F(ContainerPopupTest, TheTypedInventoryQtyIsWhatTheNewContainerHolds)
{
    // The quantity's cell left with Tab, or still being typed when Create is
    // pressed from the keyboard.
    struct Case {
        const char *how;
        bool leaveCell;
    };
    for (const Case c : {Case{"tabbed out", true}, Case{"still in the cell", false}}) {
        SCOPED_TRACE(c.how);
        exec(QStringLiteral("delete from PACKINGCONTAINERCONTENTS"));
        exec(QStringLiteral("delete from PACKINGCONTAINERS"));
        bool typesShown = false, stockShown = false, created = false;
        int typeRows = -1;
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TfrmInvContainerPopup *>(modal);
            ASSERT_NE(d, nullptr);
            click(d->btnAdd);
            // Both grids stay where they were: there is no other page.
            typesShown = d->TypesView->isVisible();
            stockShown = d->DBView->isVisible();
            typeRows = d->TypesView->model()->rowCount();
            const int qty = int(d->TypesView->columns().indexOf(
                d->TypesView->columnByFieldName(QStringLiteral("INVENTORYQTY"))));
            const QModelIndex cell = d->TypesView->model()->index(d->qryMasterEntry_->recNo(), qty);
            d->TypesView->setFocus();
            d->TypesView->setCurrentIndex(cell);
            d->TypesView->edit(cell);
            auto *editor = qobject_cast<QLineEdit *>(d->TypesView->indexWidget(cell));
            ASSERT_NE(editor, nullptr);
            editor->setFocus();
            editor->selectAll();
            typeKeys(editor, QStringLiteral("3"));
            if (c.leaveCell) {
                pressKey(editor, Qt::Key_Tab);
                click(d->btnCreate);
            } else {
                d->btnCreate->animateClick();
                QTest::qWait(200);
            }
            created = !d->isVisible();
            if (!created)
                d->btnTransfer->click();
        });
        const bool result = items::ShowInvContainerPopup(QStringLiteral("C1"));
        EXPECT_TRUE(typesShown);
        EXPECT_TRUE(stockShown);
        EXPECT_EQ(typeRows, 1);
        EXPECT_TRUE(created) << lastMessageText().toStdString();
        EXPECT_TRUE(result);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from PACKINGCONTAINERS where CONTAINERTYPE='CRATE'")), 1);
        EXPECT_DOUBLE_EQ(committed(QStringLiteral("select INVENTORYQTY from PACKINGCONTAINERCONTENTS where "
                                                  "ITEMCODE='C1' and WAREHOUSECODE='MAIN'"))
                             .toDouble(),
                         3);
    }
}

} // namespace
