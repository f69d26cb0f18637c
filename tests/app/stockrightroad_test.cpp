// The road of stock put right and moved quickly, through the real windows
// at 1366x768 on the demonstration company, each screen opened from its
// menu entry and typed as a user types: "Inventory Change" puts the
// sealant's batch right; "Re-Stocking Template" shows the pick face's
// level; "Location Re-Stock" plans a batch from that template and posts
// it; "Quick Transfer" moves nuts from the bulk place to the pick face;
// "Order Inventory Availability" makes a new run whose available jobs are
// released and their sheets printed, and whose delivery orders get their
// deliveries. The rows stored are read back, and each window lies whole
// on the screen.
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
#include "documents/frmselectdate.h"
#include "inventory/availability/frmorderavailability.h"
#include "inventory/availability/frmorderavailabilityresults.h"
#include "inventory/frminventorychange.h"
#include "inventory/frminventorytemplates.h"
#include "inventory/frmlocationrestock.h"
#include "inventory/frmquicktransfer.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QGroupBox>
#include <QTabWidget>

namespace {

using inventory::TfrmInventoryChange;
using inventory::TfrmOrderAvailability;
using inventory::TfrmOrderAvailabilityResults;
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
    onDialog(QStringLiteral("Re-Stocking Template"), [](QWidget *w) {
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

// The demo's run: the stock covers every open order whole, so all eleven
// are available. Jobs J1002 (Planned) and J1003 (Quote) are left out as
// their statuses are not ticked; J1005 is already "InProgress".
TEST_F(StockRightRoadTest, AvailableOrdersAreReleasedPrintedAndDelivered)
{
    const QString run = QStringLiteral(
        "select SEQUENCENUMBER, ORDERCLASS, ORDERNUMBER, ORDERSTATUS, ISAVAILABLE, coalesce(SALESDELIVERYNUMBER, 0) "
        "from ORDERAVAILABILITYORDERS order by SEQUENCENUMBER");
    const QString jobs = QStringLiteral("select ORDERNUMBER, ORDERSTATUS from JOBHEADER order by ORDERNUMBER");
    const QString demoRun = QStringLiteral(
        "1|Sales|SD3|Open|1|0;2|Sales|SD4|Open|1|0;3|Sales|SD6|Open|1|0;4|Sales|SO5|Open|1|0;5|Sales|SD7|Open|1|0;"
        "6|Sales|SD8|Open|1|0;7|Assembly|AO1001|Open|1|0;8|Job|J1005|InProgress|1|0;9|Job|J1001|Open|1|0;"
        "10|Job|J1004|Open|1|0;11|Job|J1006|Open|1|0");
    ASSERT_EQ(rows(run), demoRun);
    const QString deliveries = QStringLiteral("select DELIVERYNO, ORDERNUMBER from SALESDELIVERYHEADER order by 1");
    ASSERT_EQ(rows(deliveries), QStringLiteral("1|SD3;2|SD6"));

    onDialog(QStringLiteral("Order Inventory Availability"), [this](QWidget *w) {
        auto *d = qobject_cast<TfrmOrderAvailability *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        QTest::mouseClick(d->rbCreateNewRun, Qt::LeftButton, {}, QPoint(8, d->rbCreateNewRun->height() / 2));
        settle();
        ASSERT_TRUE(d->rbCreateNewRun->isChecked());
        fitsTheScreen(d);
        picture(d, QStringLiteral("availability-dialog"));
        const int mark = messageMark();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
    });
    QAction *entry = menuEntry(main->RequirementsMenu, QStringLiteral("acOrderAvailability"));
    ASSERT_TRUE(entry);
    entry->trigger();
    settle();
    ASSERT_TRUE(dialogSeen[QStringLiteral("Order Inventory Availability")]);
    auto *results = active<TfrmOrderAvailabilityResults>(QStringLiteral("Order Inventory Availability Results"));
    ASSERT_TRUE(results);
    // The orders' nineteen columns are wider than any screen.
    const QStringList wide{QStringLiteral("DBViewOrders")};
    fitsTheScreen(results, wide);
    picture(results, QStringLiteral("availability-results"));
    EXPECT_TRUE(results->lblLastRun->text().startsWith(QStringLiteral("Last Run: [")));
    // The new run, from the same rules, finds the same orders and the counter
    // order SO6 entered after the demo's stored run.
    EXPECT_EQ(rows(run),
              QStringLiteral("1|Sales|SD3|Open|1|0;2|Sales|SD4|Open|1|0;3|Sales|SD6|Open|1|0;4|Sales|SO5|Open|1|0;"
                             "5|Sales|SO6|Open|1|0;6|Sales|SD7|Open|1|0;7|Sales|SD8|Open|1|0;8|Assembly|AO1001|Open|1|0;"
                             "9|Job|J1005|InProgress|1|0;10|Job|J1001|Open|1|0;11|Job|J1004|Open|1|0;"
                             "12|Job|J1006|Open|1|0"));
    EXPECT_EQ(results->qryOrders_->recordCount(), 12);

    int mark = messageMark();
    QAction *releaseJobs = results->findChild<QAction *>(QStringLiteral("mnuReleaseJobs"));
    ASSERT_TRUE(releaseJobs);
    EXPECT_EQ(releaseJobs->text(), QStringLiteral("Jobs - Open to InProgress"));
    releaseJobs->trigger();
    settle();
    EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("Are you sure you wish to release all available Job Orders?")});
    // (the pump service and the hull survey came after the demo's run)
    EXPECT_EQ(rows(jobs), QStringLiteral("J1001|InProgress;J1002|Planned;J1003|Quote;J1003-1|Quote;J1004|InProgress;"
                                         "J1005|InProgress;J1006|InProgress;J1007|Open;J1008|Open"));

    // The sheets go straight to the printer (a PDF here), in sequence: the
    // last one printed is J1006's.
    QFile::remove(printedPdf);
    QAction *sheets = results->pmnuPrint->actions().at(0);
    EXPECT_EQ(sheets->text(), QStringLiteral("Job Sheets - Not Printed"));
    mark = messageMark();
    sheets->trigger();
    settle();
    EXPECT_EQ(messagesSince(mark),
              QStringList{QStringLiteral("Are you sure you wish to print available Job Orders Not Printed?")});
    ASSERT_TRUE(QFile::exists(printedPdf)) << "no job sheet was printed";
    const QString sheet = pdfText(printedPdf);
    EXPECT_TRUE(lineHolds(sheet, {QStringLiteral("Job Sheet")})) << sheet.toStdString();
    EXPECT_TRUE(lineHolds(sheet, {QStringLiteral("Order No"), QStringLiteral("J1006")})) << sheet.toStdString();
    EXPECT_TRUE(lineHolds(sheet, {QStringLiteral("Total"), QStringLiteral("6,900.00")})) << sheet.toStdString();

    onDialog(QStringLiteral("Select Date"), [](QWidget *w) {
        auto *d = qobject_cast<documents::TfrmSelectDate *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        picture(d, QStringLiteral("availability-date"));
        EXPECT_EQ(d->lblPrompt->text(), QStringLiteral("Create Deliveries Up To"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        settle();
    });
    QAction *deliver = results->findChild<QAction *>(QStringLiteral("mnuCreateDeliveries"));
    ASSERT_TRUE(deliver);
    EXPECT_EQ(deliver->text(), QStringLiteral("Delivery Sales - Create Deliveries"));
    mark = messageMark();
    deliver->trigger();
    settle();
    EXPECT_TRUE(dialogSeen[QStringLiteral("Select Date")]);
    EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("Are you sure you wish to create Sales Deliveries?")});
    // The three "Delivery" orders each get a planned delivery (after the
    // demo's 1 and 2) and their run rows go "InProgress"; the orders
    // themselves, the counter and hire ones with them, stay as they were.
    EXPECT_EQ(rows(deliveries), QStringLiteral("1|SD3;2|SD6;3|SD3;4|SD4;5|SD6"));
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, ORDERSTATUS from SALESHEADER where ORDERNUMBER in ('SD3', "
                                  "'SD4', 'SD6', 'SO5', 'SD7', 'SD8') order by ORDERNUMBER")),
              QStringLiteral("SD3|Open;SD4|Open;SD6|Open;SD7|Open;SD8|Open;SO5|Open"));
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, ORDERSTATUS, SALESDELIVERYNUMBER from ORDERAVAILABILITYORDERS "
                                  "where SALESDELIVERYNUMBER is not null order by SEQUENCENUMBER")),
              QStringLiteral("SD3|InProgress|3;SD4|InProgress|4;SD6|InProgress|5"));
    fitsTheScreen(results, wide);
    picture(results, QStringLiteral("availability-after"));
    results->close();
    settle();
}

} // namespace
