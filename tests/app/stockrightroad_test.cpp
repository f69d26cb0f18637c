// The road of stock put right and moved quickly, through the real windows
// at 1366x768 on the demonstration company, each screen opened from its
// menu entry and typed as a user types: "Inventory Change" puts the
// sealant's batch right; "Re-Stocking Template" shows the pick face's
// level; "Location Re-Stock" plans a batch from that template and posts
// it; "Quick Transfer" moves nuts from the bulk place to the pick face. The
// rows stored are read back, and each window lies whole on the screen.
// The figures, by hand from the demo rows:
//
//   SEALANT-300       24 EA of batch B2401 at MAIN/A1
//   BOLT-M8 at A1     the opening 1,000 EA (and 2 BOX received on order)
//   BOLT-M8 at A2     the stock take's 200 less the 50 sent to the branch
//                     ("InTransit"): 150
//   PICKFACE          BOLT-M8 EA at A2: level 200, up to 500, multiple 100;
//                     150 <= 200, so 500 - 150 = 350, rounded up to 400
//   300 moved         A1 1,000 - 300 = 700, A2 150 + 300 = 450
//   NUT-M8 at A1      the opening 2,000 EA; at A2 the stock take's 500
//                     (the transfer of 100 to the branch is not posted)
//   100 moved         A1 2,000 - 100 = 1,900, A2 500 + 100 = 600
#include "roadtest.h"

#include "core/frmmain.h"
#include "inventory/frminventorychange.h"
#include "inventory/frminventorytemplates.h"
#include "inventory/frmlocationrestock.h"
#include "inventory/frmquicktransfer.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>

namespace {

using inventory::TfrmInventoryChange;
using inventory::TfrmInventoryTemplates;
using inventory::TfrmLocationReStock;
using inventory::TfrmQuickTransfer;

class StockRightRoadTest : public demotest::ScreenRoadTest {
protected:
    // The row of the grid whose field holds the value, -1 when none.
    static int rowHolding(ui::TGridDBTableView *view, const QString &field, const QString &value)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, columnOf(view, field)).data().toString() == value)
                return row;
        return -1;
    }

    // The item's stock at the places, each "place|quantity" in whole units
    // of its unit, joined by ";".
    QString stockAt(const QString &item, const QString &unit) const
    {
        return rows(QStringLiteral("select WAREHOUSECODE || '/' || LOCATIONCODE, cast(INVENTORYQTY as integer) from "
                                   "INVENTORY where ITEMCODE = :I and INVENTORYUNIT = :U and WAREHOUSECODE = 'MAIN' "
                                   "and LOCATIONCODE in ('A1', 'A2') order by LOCATIONCODE"),
                    {{QStringLiteral("I"), item}, {QStringLiteral("U"), unit}});
    }
};

TEST_F(StockRightRoadTest, TheSealantsBatchIsPutRight)
{
    const QString sealant = QStringLiteral(
        "select WAREHOUSECODE, LOCATIONCODE, BATCHNO, INVENTORYUNIT, cast(INVENTORYQTY as integer) from INVENTORY "
        "where ITEMCODE = 'SEALANT-300'");
    ASSERT_EQ(rows(sealant), QStringLiteral("MAIN|A1|B2401|EA|24"));
    auto *f = openFromMenu<TfrmInventoryChange>(main->InventoryMenu, QStringLiteral("acInventoryChange"),
                                                QStringLiteral("Inventory Change"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("inventorychange-list"));
    ROAD_STEP(findAndShow(f, QStringLiteral("SEALANT-300")));
    ASSERT_EQ(f->qryInventory_->recordCount(), 1);
    ASSERT_TRUE(f->DBInventoryView->columnByFieldName(QStringLiteral("BATCHNO"))->isVisible());
    ROAD_STEP(typeIntoCell(f->DBInventoryView, 0, QStringLiteral("BATCHNO"), QStringLiteral("B2402")));
    settle();
    ASSERT_TRUE(f->qryInventory_->isEditing());
    fitsTheScreen(f);
    picture(f, QStringLiteral("inventorychange-stock"));
    ROAD_STEP(saveQuietly(f));
    EXPECT_FALSE(f->qryInventory_->isEditing());

    // The row keeps its place and quantity under the new batch; the
    // correction is one movement of nothing.
    EXPECT_EQ(rows(sealant), QStringLiteral("MAIN|A1|B2402|EA|24"));
    EXPECT_EQ(rows(QStringLiteral("select ADJUSTSOURCE, ADJUSTTYPE, WAREHOUSECODE, LOCATIONCODE, BATCHNO, "
                                  "INVENTORYUNIT, cast(INVENTORYQTY as integer), cast(ADJUSTMENTDATE as date) from "
                                  "INVENTORYTRANSACTIONS where ADJUSTREFERENCE = 'Inventory Change'")),
              QStringLiteral("TRANSFERED|MOVE|MAIN|A1|B2402|EA|0|%1").arg(db::variantText(QDate::currentDate())));
    EXPECT_EQ(rows(QStringLiteral("select BATCHNO, cast(QTYONHAND as integer) from ITEMBATCHES where ITEMCODE = "
                                  "'SEALANT-300' order by BATCHNO")),
              QStringLiteral("B2401|0;B2402|24"));
    f->close();
    settle();
}

TEST_F(StockRightRoadTest, ThePickFaceTemplateShowsItsLevel)
{
    onDialog(QStringLiteral("Re-Stocking Template"), [this](QWidget *w) {
        auto *f = qobject_cast<TfrmInventoryTemplates *>(w);
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        picture(f, QStringLiteral("templates-list"));
        ROAD_STEP(findAndShow(f, QStringLiteral("PICKFACE")));
        EXPECT_EQ(fieldText(f->qryMasterEntry_, "TEMPLATEDESCRIPTION"), QStringLiteral("Pick face MAIN/A2"));
        EXPECT_EQ(fieldText(f->qryMasterEntry_, "REORDERSTYLE"), QStringLiteral("Up To Qty"));
        fitsTheScreen(f);
        picture(f, QStringLiteral("templates-detail"));
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        ASSERT_EQ(f->linesPageShown(), 0);
        EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLevels"))->title(),
                  QStringLiteral("Item Inventory Levels"));
        ASSERT_EQ(f->qryLevels_->recordCount(), 1);
        QStringList level;
        for (const char *field : {"ITEMCODE", "INVENTORYUNIT", "REORDERLEVEL", "REORDERTOQTY", "TRANSFERQTY"})
            level << fieldText(f->qryLevels_, field);
        EXPECT_EQ(level.join(QLatin1Char('|')), QStringLiteral("BOLT-M8|EA|200|500|100"));
        fitsTheScreen(f);
        picture(f, QStringLiteral("templates-levels"));
        f->close();
    });
    QAction *entry = menuEntry(main->InventoryMenu, QStringLiteral("acInventoryTemplates"));
    ASSERT_TRUE(entry);
    entry->trigger();
    settle();
    EXPECT_TRUE(dialogSeen[QStringLiteral("Re-Stocking Template")]);
}

TEST_F(StockRightRoadTest, ABatchFromThePickFaceTemplateIsPosted)
{
    ASSERT_EQ(stockAt(QStringLiteral("BOLT-M8"), QStringLiteral("EA")), QStringLiteral("MAIN/A1|1000;MAIN/A2|150"));
    auto *f = openFromMenu<TfrmLocationReStock>(main->InventoryMenu, QStringLiteral("acLocationReStock"),
                                                QStringLiteral("Location Re-Stock"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("restock-list"));
    ROAD_STEP(click(f, QStringLiteral("Add")));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    ROAD_STEP(type(editor(f, "edtFromWarehouse"), QStringLiteral("MAIN")));
    ROAD_STEP(type(editor(f, "edtFromLocation"), QStringLiteral("A1")));
    ROAD_STEP(type(editor(f, "edtToWarehouse"), QStringLiteral("MAIN")));
    ROAD_STEP(type(editor(f, "edtToLocation"), QStringLiteral("A2")));
    auto *useTemplate = f->findChild<QCheckBox *>(QStringLiteral("chbxUseTemplate"));
    ASSERT_TRUE(useTemplate);
    QTest::mouseClick(useTemplate, Qt::LeftButton, {}, QPoint(8, useTemplate->height() / 2));
    settle();
    ASSERT_TRUE(useTemplate->isChecked());
    ROAD_STEP(type(editor(f, "edtTemplate"), QStringLiteral("PICKFACE")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("restock-detail"));
    ROAD_STEP(saveQuietly(f));
    ASSERT_FALSE(f->qryMasterEntry_->isEditing());
    // The demo's batch is the first.
    const QString batch = fieldText(f->qryMasterEntry_, "INVENTORYBATCHNO");
    EXPECT_EQ(batch, QStringLiteral("2"));

    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(), QStringLiteral("Batch No: 2 [InProgress]"));
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    QStringList planned;
    for (const char *field : {"ITEMCODE", "INVENTORYUNIT", "ONHANDQTY", "PLANNEDQTY", "TRANSFERQTY"})
        planned << fieldText(f->qryDetailLines_, field);
    EXPECT_EQ(planned.join(QLatin1Char('|')), QStringLiteral("BOLT-M8|EA|1000|400|0"));
    EXPECT_EQ(f->DBViewLines->columnByFieldName(QStringLiteral("TRANSFERQTY"))->caption(),
              QStringLiteral("Actual Transfer Qty"));
    ROAD_STEP(typeIntoCell(f->DBViewLines, 0, QStringLiteral("TRANSFERQTY"), QStringLiteral("300")));
    settle();
    fitsTheScreen(f);
    picture(f, QStringLiteral("restock-lines"));
    ROAD_STEP(saveQuietly(f));
    EXPECT_FALSE(f->qryDetailLines_->isEditing());

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    const int mark = messageMark();
    ROAD_STEP(click(f, QStringLiteral("Transfer all items where Actual Transfer Qty <> 0")));
    EXPECT_EQ(messagesSince(mark), (QStringList{QStringLiteral("Are you sure you wish to transfer this batch now?"),
                                                QStringLiteral("Posting is complete")}));
    EXPECT_EQ(rows(QStringLiteral("select INVENTORYBATCHSTATUS, cast(TRANSFEREDDATE as date) from INVENTORYBATCHTRANS "
                                  "where INVENTORYBATCHNO = 2")),
              QStringLiteral("Updated|%1").arg(db::variantText(QDate::currentDate())));
    EXPECT_EQ(rows(QStringLiteral("select cast(TRANSFEREDQTY as integer) from INVENTORYBATCHLINES "
                                  "where INVENTORYBATCHNO = 2")),
              QStringLiteral("300"));
    EXPECT_EQ(rows(QStringLiteral("select ADJUSTTYPE, WAREHOUSECODE || '/' || LOCATIONCODE, cast(INVENTORYQTY as "
                                  "integer) from INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'RESTOCK' and "
                                  "ADJUSTREFERENCE = 'Location Re-Stock 2' order by INVENTORYQTY")),
              QStringLiteral("RESTOCK OUT|MAIN/A1|-300;RESTOCK IN|MAIN/A2|300"));
    EXPECT_EQ(stockAt(QStringLiteral("BOLT-M8"), QStringLiteral("EA")), QStringLiteral("MAIN/A1|700;MAIN/A2|450"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    fitsTheScreen(f);
    picture(f, QStringLiteral("restock-posted"));
    f->close();
    settle();
}

TEST_F(StockRightRoadTest, NutsMoveQuicklyToThePickFace)
{
    ASSERT_EQ(stockAt(QStringLiteral("NUT-M8"), QStringLiteral("EA")), QStringLiteral("MAIN/A1|2000;MAIN/A2|500"));
    auto *f = openFromMenu<TfrmQuickTransfer>(main->InventoryMenu, QStringLiteral("acQuickTransfer"),
                                              QStringLiteral("Quick Transfer"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("quicktransfer-empty"));
    ROAD_STEP(type(f->edtFromWarehouse, QStringLiteral("MAIN")));
    ROAD_STEP(type(f->edtFromLocation, QStringLiteral("A1")));
    ROAD_STEP(type(f->edtToWarehouse, QStringLiteral("MAIN")));
    ROAD_STEP(type(f->edtToLocation, QStringLiteral("A2")));
    ROAD_STEP(type(f->edtSearchCode, QStringLiteral("nut")));
    ROAD_STEP(click(f, QStringLiteral("Prefill Transfer List")));
    ASSERT_NE(f->quickTransferId(), 0);
    const int nutRow = rowHolding(f->DBViewLines, QStringLiteral("ITEMCODE"), QStringLiteral("NUT-M8"));
    ASSERT_GE(nutRow, 0) << "the list lacks NUT-M8";
    // Only stock of A1 matching "nut" is listed, each bound for MAIN/A2.
    EXPECT_EQ(rows(QStringLiteral("select distinct FROMWAREHOUSE || '/' || FROMLOCATION || '>' || TOWAREHOUSE || "
                                  "'/' || TOLOCATION from QUICKTRANSFER where QUICKTRANSFERID = :Q"),
                   {{QStringLiteral("Q"), f->quickTransferId()}}),
              QStringLiteral("MAIN/A1>MAIN/A2"));
    ROAD_STEP(typeIntoCell(f->DBViewLines, nutRow, QStringLiteral("TRANSFERQTY"), QStringLiteral("100")));
    settle();
    fitsTheScreen(f);
    picture(f, QStringLiteral("quicktransfer-list"));

    const QString lastTransfer = rows(QStringLiteral("select max(TRANSFERNO) from INVENTORYTRANSFERS"));
    const int mark = messageMark();
    ROAD_STEP(click(f, QStringLiteral("Transfer Items")));
    const QString number = rows(QStringLiteral("select max(TRANSFERNO) from INVENTORYTRANSFERS"));
    EXPECT_EQ(number.toInt(), lastTransfer.toInt() + 1);
    EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("Transfer No %1 Created").arg(number)});
    EXPECT_EQ(rows(QStringLiteral("select T.TRANSFERSTYLE, T.TRANSFERSTATUS, L.ITEMCODE, L.UNIT, L.FROMWAREHOUSE || '/' "
                                  "|| L.FROMLOCATION, L.TOWAREHOUSE || '/' || L.TOLOCATION, cast(L.TRANSFERQTY as "
                                  "integer) from INVENTORYTRANSFERS T join INVENTORYTRANSLINES L on L.TRANSFERNO = "
                                  "T.TRANSFERNO where T.TRANSFERNO = :N"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("Location Transfer|Updated|NUT-M8|EA|MAIN/A1|MAIN/A2|100"));
    EXPECT_EQ(stockAt(QStringLiteral("NUT-M8"), QStringLiteral("EA")), QStringLiteral("MAIN/A1|1900;MAIN/A2|600"));
    // The nuts left the list; the focus is back on the from-warehouse.
    EXPECT_EQ(rowHolding(f->DBViewLines, QStringLiteral("ITEMCODE"), QStringLiteral("NUT-M8")), -1);
    EXPECT_EQ(QApplication::focusWidget(), f->edtFromWarehouse);
    fitsTheScreen(f);
    picture(f, QStringLiteral("quicktransfer-done"));
    ROAD_STEP(click(f, QStringLiteral("Close")));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from QUICKTRANSFER")), QStringLiteral("0"));
}

} // namespace
