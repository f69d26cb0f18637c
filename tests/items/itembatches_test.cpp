// The batches of an item as a user keeps them: one window that moves to
// the item it is opened for, sub-pages whose actions follow their rows
// (and do nothing on the log), the batch that stock carries refused for
// deleting from any sub-page, the log newest first.
#include "subformstest.h"

#include "items/subforms/frmitembatches.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QTabWidget>

namespace {

using items::TfrmItemBatches;

class ItemBatchesTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("B1"), QStringLiteral("EA"), {{QStringLiteral("BATCHTRACKED"), 1}});
        addItem(QStringLiteral("B2"), QStringLiteral("EA"), {{QStringLiteral("BATCHTRACKED"), 1}});
        addItem(QStringLiteral("U1"));
        exec(QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('B1', 'L100')"));
        exec(QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('B2', 'L200')"));
        exec(QStringLiteral("insert into INVENTORY (ITEMCODE, BATCHNO) values ('B1', 'L100')"));
        // The log's rows as written elsewhere, at the times they were.
        exec(QStringLiteral("alter trigger ITEMBATCHSTATUSLOG_BIU inactive"));
        exec(QStringLiteral("insert into ITEMBATCHSTATUSLOG (SYSUNIQUEID, ITEMCODE, BATCHNO, OLDBATCHSTATUS, "
                            "NEWBATCHSTATUS, SYSDATECREATED) values (9001, 'B1', 'L100', 'On Hold', 'Released', "
                            "'2026-03-02 14:30:05')"));
        exec(QStringLiteral("insert into ITEMBATCHSTATUSLOG (SYSUNIQUEID, ITEMCODE, BATCHNO, OLDBATCHSTATUS, "
                            "NEWBATCHSTATUS, SYSDATECREATED) values (9002, 'B1', 'L100', 'Active', 'On Hold', "
                            "'2026-03-01 09:15:00')"));
        exec(QStringLiteral("alter trigger ITEMBATCHSTATUSLOG_BIU active"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Purity', 'Text')"));
    }
    void TearDown() override
    {
        // Its menus are top-level windows too: the forms are found first.
        QList<QPointer<TfrmItemBatches>> forms;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmItemBatches *>(w))
                forms << f;
        for (const QPointer<TfrmItemBatches> &f : forms)
            delete f.data();
        SubformsTest::TearDown();
    }
    static TfrmItemBatches *openBatches()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmItemBatches *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
};

TEST_F(ItemBatchesTest, OpenedAgainTheOneWindowMovesToTheItem)
{
    core::CallOpenRoutine(QStringLiteral("ShowItemBatches"), {QStringLiteral("B1")});
    TfrmItemBatches *f = openBatches();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Batches"));
    EXPECT_EQ(listItem(f), QStringLiteral("B1"));
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2); // U1 is not tracked by batch
    f->pcMaster->setCurrentWidget(f->tsList);
    core::CallOpenRoutine(QStringLiteral("ShowItemBatches"), {QStringLiteral("B2")});
    EXPECT_EQ(openBatches(), f);
    EXPECT_EQ(listItem(f), QStringLiteral("B2"));
    EXPECT_TRUE(onDetail(f));
    EXPECT_EQ(field(f, QStringLiteral("BATCHNO")), QStringLiteral("L200"));
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows += qobject_cast<TfrmItemBatches *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(core::OpenPlaceholders().size(), 0);
}

// Opened again from another item while the Detail page shows, the window
// counts the new item's stock: a stocked item's restriction stays locked,
// an unstocked one's is free again.
TEST_F(ItemBatchesTest, OpenedAgainOnTheDetailPageTheStockGuardFollowsTheItem)
{
    core::CallOpenRoutine(QStringLiteral("ShowItemBatches"), {QStringLiteral("B2")});
    TfrmItemBatches *f = openBatches();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(onDetail(f));
    EXPECT_TRUE(f->chbxRestricts->isEnabled()); // B2 has no stock
    core::CallOpenRoutine(QStringLiteral("ShowItemBatches"), {QStringLiteral("B1")});
    QCoreApplication::processEvents();
    ASSERT_EQ(openBatches(), f);
    EXPECT_TRUE(onDetail(f));
    EXPECT_EQ(listItem(f), QStringLiteral("B1"));
    EXPECT_FALSE(f->chbxRestricts->isEnabled());
    // The stocked batch keeps its number and Delete refuses it.
    EXPECT_TRUE(f->currentValueInStock());
    EXPECT_FALSE(cellEditable(f, 0, QStringLiteral("BATCHNO")));
    EXPECT_TRUE(f->acDelete->isEnabled());
    core::CallOpenRoutine(QStringLiteral("ShowItemBatches"), {QStringLiteral("B2")});
    QCoreApplication::processEvents();
    EXPECT_EQ(listItem(f), QStringLiteral("B2"));
    EXPECT_TRUE(f->chbxRestricts->isEnabled());
    EXPECT_FALSE(f->currentValueInStock());
}

TEST_F(ItemBatchesTest, TheSubPagesActionsFollowTheirRows)
{
    TfrmItemBatches *f = open<TfrmItemBatches>(QStringLiteral("B1"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->chbxRestricts->text(), QStringLiteral("Restrict Batch Numbers to the List Below"));
    EXPECT_FALSE(f->chbxRestricts->isEnabled()); // B1 has stock
    // The batch with stock keeps its number; its other columns are open.
    EXPECT_TRUE(f->currentValueInStock());
    EXPECT_FALSE(cellEditable(f, 0, QStringLiteral("BATCHNO")));
    EXPECT_TRUE(cellEditable(f, 0, QStringLiteral("BATCHSTATUS")));
    EXPECT_FALSE(cellEditable(f, 0, QStringLiteral("QTYONHAND")));

    // A property of the batch, added and saved on its sub-page.
    f->pcBatches->setCurrentWidget(f->tsBatchProperties);
    EXPECT_EQ(f->actionDataSet(), f->qryProperties_);
    click(f->btnAdd);
    ASSERT_EQ(f->qryProperties_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_TRUE(f->acSave->isEnabled());
    f->qryProperties_->fieldByName(QStringLiteral("PROPERTYNAME")).setValue(QStringLiteral("Purity"));
    f->qryProperties_->fieldByName(QStringLiteral("PROPERTYVALUE")).setValue(QStringLiteral("99%"));
    click(f->btnSave);
    EXPECT_EQ(f->qryProperties_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select PROPERTYVALUE from ITEMBATCHPROPERTIES where ITEMCODE='B1' and "
                                       "BATCHNO='L100'"))
                  .toString(),
              QStringLiteral("99%"));

    // Delete there is refused for the batch that stock carries.
    ui::clearShownMessages();
    answerAll(ui::mrYes);
    ASSERT_TRUE(f->acDelete->isEnabled());
    click(f->btnDelete);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Inventory records exist for this Item Batch, you cannot delete it"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMBATCHPROPERTIES")), 1);

    // A market code on its own sub-page.
    f->pcBatches->setCurrentWidget(f->tsBatchMarketCodes);
    click(f->btnAdd);
    ASSERT_EQ(f->qryMarketCodes_->state(), db::DataSetState::Insert);
    f->qryMarketCodes_->fieldByName(QStringLiteral("MARKETCODE")).setValue(QStringLiteral("EU"));
    // The log saves what was pending and does nothing itself.
    f->pcBatches->setCurrentWidget(f->tsBatchStatusLog);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMBATCHMARKETCS where BATCHNO='L100'")), 1);
    click(f->btnAdd);
    EXPECT_EQ(f->qryStatusLog_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryMarketCodes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // Newest first, its date and time of day apart.
    ASSERT_EQ(f->StatusLogView->dataModel()->rowCount(), 2);
    EXPECT_EQ(f->StatusLogView->dataModel()->text(0, 1), QStringLiteral("Released"));
    EXPECT_EQ(f->StatusLogView->columns().at(6)->caption(), QStringLiteral("Changed Date"));
    EXPECT_EQ(f->StatusLogView->dataModel()->text(0, 7), QStringLiteral("14:30:05"));
    EXPECT_FALSE(f->StatusLogView->model()->flags(f->StatusLogView->model()->index(0, 0)) & Qt::ItemIsEditable);

    // On the batches: a new batch, "l100" again refused, a free one deleted.
    f->pcBatches->setCurrentWidget(f->tsBatchList);
    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("BATCHNO"), QStringLiteral("l100")));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("BATCHNO"), QStringLiteral("L101")));
    click(f->btnSave);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_FALSE(f->currentValueInStock());
    click(f->btnDelete);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMBATCHES where ITEMCODE='B1'")), 1);
    delete f;
}

} // namespace
