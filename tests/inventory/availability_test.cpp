// The stock availability screen as a user meets it: opened from the item
// master, the stock by location, the fourteen-period projection over every
// kind of open order, the site filter of the user, pack sizes, the order
// details and the jumps to orders and invoices.
#include "availabilitytest.h"

#include "common/commonsettings.h"
#include "core/maindm.h"
#include "core/moduleservices.h"
#include "core/runstate.h"
#include "inventory/availability/frminventoryavailability.h"
#include "items/master/frmitemmaster.h"
#include "platform/db/database.h"
#include "platform/ui/actions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using inventory::TfrmInventoryAvailability;

class AvailabilityScreenTest : public availabilitytest::AvailabilityTest {
protected:
    TfrmInventoryAvailability *openOn(const QString &code, const QString &site = QString())
    {
        inventory::ShowInventoryAvailability(code, site);
        TfrmInventoryAvailability *f = inventory::OpenInventoryAvailability();
        if (f)
            activate(f);
        return f;
    }

    static QString projected(TfrmInventoryAvailability *f, int row, int column)
    {
        QTableWidgetItem *item = f->GridProjected->item(row, column);
        return item ? item->text() : QString();
    }

    static void showProjection(TfrmInventoryAvailability *f)
    {
        f->pcDetail->setCurrentWidget(f->tsInventoryByLocation);
        f->pcDetail->setCurrentWidget(f->tsProjected);
    }

    static QStringList columnTexts(ui::TGridDBTableView *view, const QString &field)
    {
        QStringList texts;
        const int column = columnOf(view, field);
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            texts << view->dataModel()->text(r, column);
        return texts;
    }

    static bool columnShown(ui::TGridDBTableView *view, const char *field)
    {
        ui::TGridColumn *c = view->columnByFieldName(QLatin1String(field));
        return c && c->isVisible();
    }

    static void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(AvailabilityScreenTest, TheItemMasterOpensTheItemsStockByLocation)
{
    items::ShowItemMaster(QStringLiteral("A1"));
    auto *master = qobject_cast<items::TfrmItemMaster *>(QApplication::activeWindow());
    if (!master)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<items::TfrmItemMaster *>(w); m && m->isVisible())
                master = m;
    ASSERT_NE(master, nullptr);
    master->pcMaster->setCurrentWidget(master->tsEntry);
    click(master->component<QPushButton>("btnAvailability"));

    TfrmInventoryAvailability *f = inventory::OpenInventoryAvailability();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inventory Availability"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->pcDetail->currentWidget(), f->tsInventoryByLocation);
    EXPECT_EQ(f->pcDetail->tabText(0), QStringLiteral("Inventory By location"));
    EXPECT_EQ(f->pcMaster->tabText(f->pcMaster->indexOf(f->tsTransactions)), QStringLiteral("Transaction History"));
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ITEMCODE")), QStringLiteral("A1"));
    EXPECT_EQ(columnTexts(f->DBViewInventory, QStringLiteral("INVENTORYQTY")),
              (QStringList{QStringLiteral("12"), QStringLiteral("6"), QStringLiteral("6")}));
    EXPECT_EQ(columnTexts(f->DBViewInventory, QStringLiteral("INVENTORYUNIT")),
              (QStringList{QStringLiteral("EA"), QStringLiteral("EA"), QStringLiteral("EA")}));
    EXPECT_EQ(columnTexts(f->DBViewInventory, QStringLiteral("SITENAME")),
              (QStringList{QStringLiteral("North"), QStringLiteral("North"), QStringLiteral("South")}));
    for (const auto &[field, caption] : {std::pair{"SITENAME", "Site Name"}, std::pair{"WAREHOUSECODE", "Warehouse"},
                                         std::pair{"LOCATIONCODE", "Location"}, std::pair{"INVENTORYQTY", "OnHand Qty"},
                                         std::pair{"INVENTORYUNIT", "Unit"}}) {
        ui::TGridColumn *c = f->DBViewInventory->columnByFieldName(QLatin1String(field));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->caption(), QLatin1String(caption));
        EXPECT_TRUE(c->isVisible()) << field;
    }
    // A1 is tracked by batch only.
    EXPECT_TRUE(columnShown(f->DBViewInventory, "BATCHNO"));
    EXPECT_FALSE(columnShown(f->DBViewInventory, "SERIALNO"));
    EXPECT_FALSE(columnShown(f->DBViewInventory, "EXPIRYDATE"));
    EXPECT_EQ(f->edtOnHandQty->text(), QStringLiteral("24"));

    // A second "Availability" moves the same window.
    items::ShowItemMaster(QStringLiteral("A2"));
    master->pcMaster->setCurrentWidget(master->tsEntry);
    click(master->component<QPushButton>("btnAvailability"));
    EXPECT_EQ(inventory::OpenInventoryAvailability(), f);
    EXPECT_EQ(common::EntryText(f->qryMasterEntry_, QStringLiteral("ITEMCODE")), QStringLiteral("A2"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->DBViewInventory->dataModel()->rowCount(), 0);
    EXPECT_FALSE(columnShown(f->DBViewInventory, "BATCHNO"));
}

TEST_F(AvailabilityScreenTest, TheProjectionSumsEveryKindOfOrderIntoItsDays)
{
    exampleLines();
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbxPeriodLength->currentText(), QStringLiteral("Days"));
    showProjection(f);
    ASSERT_EQ(f->GridProjected->rowCount(), 10);
    ASSERT_EQ(f->GridProjected->columnCount(), 15);
    EXPECT_EQ(projected(f, 0, 0), QStringLiteral("Qty on Hand"));
    EXPECT_EQ(projected(f, 9, 0), QStringLiteral("Expected On Hand Qty"));
    EXPECT_EQ(f->GridProjected->horizontalHeaderItem(1)->text(),
              core::run().RunFormatSettings.locale.toString(today, core::run().RunFormatSettings.shortDateFormat));

    // Column 1: everything due by today.
    EXPECT_EQ(projected(f, 0, 1), QStringLiteral("24"));
    EXPECT_EQ(projected(f, 1, 1), QStringLiteral("7"));
    EXPECT_EQ(projected(f, 2, 1), QStringLiteral("2"));
    EXPECT_EQ(projected(f, 9, 1), QStringLiteral("15"));
    // Column 2 opens with what column 1 leaves.
    EXPECT_EQ(projected(f, 0, 2), QStringLiteral("15"));
    EXPECT_EQ(projected(f, 5, 2), QStringLiteral("12"));
    EXPECT_EQ(projected(f, 6, 2), QStringLiteral("4"));
    EXPECT_EQ(projected(f, 9, 2), QStringLiteral("31"));
    EXPECT_EQ(projected(f, 3, 3), QStringLiteral("5"));
    EXPECT_EQ(projected(f, 9, 3), QStringLiteral("26"));
    EXPECT_EQ(projected(f, 7, 4), QStringLiteral("3"));
    EXPECT_EQ(projected(f, 9, 4), QStringLiteral("23"));
    EXPECT_EQ(projected(f, 9, 5), QStringLiteral("23"));
    EXPECT_EQ(projected(f, 8, 6), QStringLiteral("3"));
    EXPECT_EQ(projected(f, 9, 6), QStringLiteral("26"));
    for (int k = 7; k <= 14; ++k)
        EXPECT_EQ(projected(f, 9, k), QStringLiteral("26")) << "column " << k;
    EXPECT_EQ(projected(f, 4, 1), QStringLiteral("0"));

    // Again on the same screen: nothing prepared anew, at most 8 statements.
    db::Database *database = core::dmModule()->IBDatabase;
    const auto before = database->statementCounts();
    f->CalculateProjectedAvailability();
    EXPECT_EQ(database->statementCounts().prepared, before.prepared);
    EXPECT_LE(database->statementCounts().executed - before.executed, 8u);
    EXPECT_EQ(projected(f, 9, 14), QStringLiteral("26"));
}

TEST_F(AvailabilityScreenTest, PlannedOrdersUnitsAndMonths)
{
    purchaseLine(QStringLiteral("PO9"), QStringLiteral("Planned"), QStringLiteral("North"), QStringLiteral("A1"), 100, day(1));
    posLine(QStringLiteral("S9"), QStringLiteral("Planned"), QStringLiteral("Order"), QStringLiteral("North"),
            QStringLiteral("A1"), 1, day(0));
    salesLine(QStringLiteral("SO5"), QStringLiteral("Open"), QStringLiteral("North"), QStringLiteral("A1"), 2, 0,
              QStringLiteral("BOX"), day(0));
    salesLine(QStringLiteral("SO6"), QStringLiteral("Open"), QStringLiteral("North"), QStringLiteral("A1"), 5, 0,
              QStringLiteral("CTN"), day(0));
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1"));
    ASSERT_NE(f, nullptr);
    showProjection(f);
    EXPECT_EQ(projected(f, 5, 2), QStringLiteral("0"));
    // The planned point-of-sale order counts; 2 BOX of 12 are 24; CTN has
    // no unit row and counts nothing.
    EXPECT_EQ(projected(f, 2, 1), QStringLiteral("1"));
    EXPECT_EQ(projected(f, 1, 1), QStringLiteral("24"));

    // The options change only while the stock rows show.
    EXPECT_FALSE(f->chbxIncludePlanned->isEnabled());
    f->pcDetail->setCurrentWidget(f->tsInventoryByLocation);
    ASSERT_TRUE(f->chbxIncludePlanned->isEnabled());
    click(f->chbxIncludePlanned);
    f->pcDetail->setCurrentWidget(f->tsProjected);
    EXPECT_EQ(projected(f, 5, 2), QStringLiteral("100"));
    EXPECT_EQ(projected(f, 2, 1), QStringLiteral("1"));

    f->pcDetail->setCurrentWidget(f->tsInventoryByLocation);
    f->cbxPeriodLength->setCurrentText(QStringLiteral("Months"));
    const core::FormatSettings &formats = core::run().RunFormatSettings;
    EXPECT_EQ(f->GridProjected->horizontalHeaderItem(14)->text(),
              formats.locale.toString(today.addMonths(13), formats.shortDateFormat));
    f->cbxPeriodLength->setCurrentText(QStringLiteral("Weeks"));
    EXPECT_EQ(f->GridProjected->horizontalHeaderItem(14)->text(),
              formats.locale.toString(today.addDays(91), formats.shortDateFormat));
}

TEST_F(AvailabilityScreenTest, AUserKeptToASiteSeesThatSiteOnly)
{
    exampleLines();
    salesLine(QStringLiteral("SO7"), QStringLiteral("Open"), QStringLiteral("South"), QStringLiteral("A1"), 50, 0,
              QStringLiteral("EA"), day(0));
    exec(QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME, ONHANDQTY, SUPPLYQTY, DEMANDQTY, AVAILABLEQTY, "
                        "FREEQTY) values ('A1', 'North', 18, 16, 9, 25, 9)"));
    signInUser(QStringLiteral("U1"), true, false, QStringLiteral("North"));
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->chbxFilteredBySite->isChecked());
    EXPECT_FALSE(f->chbxFilteredBySite->isEnabled());
    EXPECT_FALSE(f->edtSiteName->isEnabled());
    EXPECT_EQ(f->edtSiteName->text(), QStringLiteral("North"));
    EXPECT_EQ(f->edtOnHandQty->text(), QStringLiteral("18"));
    EXPECT_EQ(f->edtAvailableQty->text(), QStringLiteral("25"));
    EXPECT_EQ(columnTexts(f->DBViewInventory, QStringLiteral("INVENTORYQTY")),
              (QStringList{QStringLiteral("12"), QStringLiteral("6")}));
    showProjection(f);
    EXPECT_EQ(projected(f, 0, 1), QStringLiteral("18"));
    EXPECT_EQ(projected(f, 1, 1), QStringLiteral("7"));
    EXPECT_EQ(projected(f, 9, 1), QStringLiteral("9"));
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A user without the option: no filter, no site, all orders.
    inventory::inventorySettings() = {};
    signIn(QStringLiteral("ADMIN"), true);
    f = openOn(QStringLiteral("A1"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->chbxFilteredBySite->isChecked());
    EXPECT_FALSE(f->chbxFilteredBySite->isEnabled());
    EXPECT_TRUE(f->edtSiteName->text().isEmpty());
    EXPECT_EQ(f->edtOnHandQty->text(), QStringLiteral("24"));
    showProjection(f);
    EXPECT_EQ(projected(f, 1, 1), QStringLiteral("57"));
}

TEST_F(AvailabilityScreenTest, PackSizesShowPacksOrBatches)
{
    exec(QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('A1', 'CASE', 6)"));
    exec(QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('A1', 'EMPTY', 0)"));
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->chbxShowPackSize->isEnabled());
    EXPECT_FALSE(f->edtPackSize->isEnabled());
    EXPECT_FALSE(columnShown(f->DBViewInventory, "PACKSIZEQTY"));
    click(f->chbxShowPackSize);
    EXPECT_EQ(f->edtPackSize->currentText(), QStringLiteral("CASE"));
    EXPECT_TRUE(f->edtPackSize->isEnabled());
    EXPECT_TRUE(columnShown(f->DBViewInventory, "PACKSIZEQTY"));
    EXPECT_EQ(columnTexts(f->DBViewInventory, QStringLiteral("PACKSIZEQTY")),
              (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(f->edtPackOnHandQty->text(), QStringLiteral("4"));
    // 24 on hand, 16 supply and 9 demand in cases of 6.
    EXPECT_EQ(f->edtPackAvailableQty->text(), QStringLiteral("5.1667"));
    EXPECT_EQ(f->edtPackFreeQty->text(), QStringLiteral("2.5"));

    // A pack of no size counts as one: nothing divides by zero.
    f->edtPackSize->setCurrentText(QStringLiteral("EMPTY"));
    EXPECT_DOUBLE_EQ(f->packFactor(), 1);
    EXPECT_EQ(columnTexts(f->DBViewInventory, QStringLiteral("PACKSIZEQTY")),
              (QStringList{QStringLiteral("12"), QStringLiteral("6"), QStringLiteral("6")}));

    // Packs counted by batch: one per row, and the batches on hand.
    click(f->chbxShowPackSize);
    exec(QStringLiteral("update ITEMRULES set PACKSIZEONHANDCALC='Batch Count'"));
    click(f->chbxShowPackSize);
    f->edtPackSize->setCurrentText(QStringLiteral("CASE"));
    EXPECT_TRUE(f->batchCountMode());
    EXPECT_EQ(columnTexts(f->DBViewInventory, QStringLiteral("PACKSIZEQTY")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(f->edtPackOnHandQty->text(), QStringLiteral("3"));

    // An item without pack sizes.
    inventory::ShowInventoryAvailability(QStringLiteral("A2"), QString());
    EXPECT_FALSE(f->chbxShowPackSize->isEnabled());
    EXPECT_FALSE(f->edtPackSize->isEnabled());
    EXPECT_FALSE(columnShown(f->DBViewInventory, "PACKSIZEQTY"));
    EXPECT_EQ(f->edtPackOnHandQty->text(), QStringLiteral("24"));
}

TEST_F(AvailabilityScreenTest, OrderDetailsAndTheJumpsBehindThem)
{
    exampleLines();
    purchaseLine(QStringLiteral("PO9"), QStringLiteral("Planned"), QStringLiteral("North"), QStringLiteral("A1"), 100, day(1));
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1"));
    ASSERT_NE(f, nullptr);
    f->pcDetail->setCurrentWidget(f->tsOrderDetails);
    EXPECT_EQ(columnTexts(f->DBViewOrderDetails, QStringLiteral("ORDERNUMBER")),
              (QStringList{QStringLiteral("SO1"), QStringLiteral("S1"), QStringLiteral("AO1"), QStringLiteral("PO1"),
                           QStringLiteral("J1"), QStringLiteral("SO2"), QStringLiteral("SO2")}));
    EXPECT_EQ(columnTexts(f->DBViewOrderDetails, QStringLiteral("ORDERCLASS")),
              (QStringList{QStringLiteral("Sales Order"), QStringLiteral("POS Order"), QStringLiteral("Assembly Receipt"),
                           QStringLiteral("Purchase Order"), QStringLiteral("Job Order"), QStringLiteral("Rental Out"),
                           QStringLiteral("Rental In")}));
    EXPECT_EQ(columnTexts(f->DBViewOrderDetails, QStringLiteral("DEMANDORSUPPLY")).first(), QStringLiteral("Demand"));
    f->pcDetail->setCurrentWidget(f->tsInventoryByLocation);
    click(f->chbxIncludePlanned);
    f->pcDetail->setCurrentWidget(f->tsOrderDetails);
    EXPECT_TRUE(columnTexts(f->DBViewOrderDetails, QStringLiteral("ORDERNUMBER")).contains(QStringLiteral("PO9")));
    EXPECT_EQ(f->DBViewOrderDetails->dataModel()->rowCount(), 8);

    // "Go to Order" on the rental going out: its sales order.
    QList<QVariantList> &salesOrders = stubRoutine(QStringLiteral("ShowSalesOrder"));
    ASSERT_TRUE(f->DBViewOrderDetails->dataSet()->locate(QStringLiteral("ORDERCLASS"), QStringLiteral("Rental Out")));
    f->GotoOrder(1);
    EXPECT_EQ(salesOrders, QList<QVariantList>{{QStringLiteral("SO2")}});
    ui::TAction *allowed = common::MainAction(QStringLiteral("acSalesOrders"));
    ASSERT_NE(allowed, nullptr);
    allowed->setEnabled(false);
    f->GotoOrder(1);
    allowed->setEnabled(true);
    EXPECT_EQ(salesOrders.size(), 1);

    // The transaction history's references.
    exec(QStringLiteral("update ITEMRULES set TRANSACTIONRUNNINGTOTAL=1"));
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, INVOICENUMBER) values ('S9', 'Complete', 'INV9')"));
    // Stock moves only at a place that exists.
    exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'H1')"));
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, ADJUSTMENTDATE, "
                        "INVENTORYQTY, INVENTORYUNIT, ADJUSTREFERENCE, ORDERNUMBER, BATCHNO) values ('A1', 'W1', 'H1', "
                        "'2026-01-02', 30, 'EA', 'Purchase Receipt PR5', 'PO5', 'B1')"));
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, ADJUSTMENTDATE, "
                        "INVENTORYQTY, INVENTORYUNIT, ADJUSTREFERENCE, ORDERNUMBER, BATCHNO) values ('A1', 'W1', 'H1', "
                        "'2026-01-03', -1, 'BOX', 'POS Sale', 'S9', 'B1')"));
    f->pcMaster->setCurrentWidget(f->tsTransactions);
    EXPECT_EQ(f->pcDetail->currentWidget(), f->tsInventoryByLocation);
    ASSERT_EQ(f->DBViewTrans->dataModel()->rowCount(), 2);
    EXPECT_TRUE(columnShown(f->DBViewTrans, "RUNNINGTOTAL"));
    EXPECT_EQ(columnTexts(f->DBViewTrans, QStringLiteral("RUNNINGTOTAL")), (QStringList{QStringLiteral("30"), QStringLiteral("18")}));
    EXPECT_EQ(common::EntryText(f->qryTrans_, QStringLiteral("ORDERNUMBER")), QStringLiteral("S9"));
    QList<QVariantList> &invoicing = stubRoutine(QStringLiteral("ShowBatchInvoicing"));
    f->GotoInvoice();
    EXPECT_EQ(invoicing, (QList<QVariantList>{{0, QStringLiteral("INV9")}}));
    QList<QVariantList> &receipts = stubRoutine(QStringLiteral("ShowPurchaseReceipts"));
    f->qryTrans_->first();
    f->GotoOrder(0);
    EXPECT_EQ(receipts, QList<QVariantList>{{QStringLiteral("PO5")}});
}

// The grids' pop-up offers the jumps, and its entries run them on the row
// clicked.
TEST_F(AvailabilityScreenTest, TheGridPopUpGoesToTheOrderAndTheInvoice)
{
    exampleLines();
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1"));
    ASSERT_NE(f, nullptr);
    f->pcDetail->setCurrentWidget(f->tsOrderDetails);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->DBViewOrderDetails->dataSet()->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("SO1")));
    const auto popUp = [](ui::TGridDBTableView *view) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), view->viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(view->viewport(), &click);
        QMenu *menu = core::goToMenus().mnuGridOptions;
        EXPECT_TRUE(menu->isVisible());
        QMap<QString, QAction *> shown;
        for (QAction *a : menu->actions())
            if (a->isVisible() && a->text().startsWith(QLatin1String("Go to")))
                shown.insert(a->text(), a);
        return shown;
    };
    QList<QVariantList> &salesOrders = stubRoutine(QStringLiteral("ShowSalesOrder"));
    QMap<QString, QAction *> entries = popUp(f->DBViewOrderDetails);
    EXPECT_EQ(entries.keys(), QStringList{QStringLiteral("Go to Order")});
    ASSERT_TRUE(entries.contains(QStringLiteral("Go to Order")));
    entries.value(QStringLiteral("Go to Order"))->trigger();
    core::goToMenus().mnuGridOptions->hide();
    EXPECT_EQ(salesOrders, QList<QVariantList>{{QStringLiteral("SO1")}});

    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, INVOICENUMBER) values ('S9', 'Complete', 'INV9')"));
    exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'H1')"));
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, ADJUSTMENTDATE, "
                        "INVENTORYQTY, INVENTORYUNIT, ADJUSTREFERENCE, ORDERNUMBER, BATCHNO) values ('A1', 'W1', 'H1', "
                        "'2026-01-03', -1, 'EA', 'POS Sale', 'S9', 'B1')"));
    f->pcMaster->setCurrentWidget(f->tsTransactions);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->DBViewTrans->dataModel()->rowCount(), 1);
    QList<QVariantList> &invoicing = stubRoutine(QStringLiteral("ShowBatchInvoicing"));
    entries = popUp(f->DBViewTrans);
    EXPECT_EQ(entries.keys(), (QStringList{QStringLiteral("Go to Invoice"), QStringLiteral("Go to Order")}));
    ASSERT_TRUE(entries.contains(QStringLiteral("Go to Invoice")));
    entries.value(QStringLiteral("Go to Invoice"))->trigger();
    core::goToMenus().mnuGridOptions->hide();
    EXPECT_EQ(invoicing, (QList<QVariantList>{{0, QStringLiteral("INV9")}}));
}

TEST_F(AvailabilityScreenTest, ACodeWithQuotesFindsNothingAndShowsNoError)
{
    exampleLines();
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1' or '1'='1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_TRUE(lastMessageText().isEmpty()) << lastMessageText().toStdString();
    inventory::ShowInventoryAvailability(QStringLiteral("A1' or '1'='1"), QString());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_TRUE(lastMessageText().isEmpty()) << lastMessageText().toStdString();
}

TEST_F(AvailabilityScreenTest, GradesServingAsContainersAreCaptionedSo)
{
    const QString style = common::commonSettings().ContainerTrackingStyle;
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Grade for Tracking");
    TfrmInventoryAvailability *f = openOn(QStringLiteral("A1"));
    common::commonSettings().ContainerTrackingStyle = style;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DBViewInventory->columnByFieldName(QStringLiteral("ITEMGRADE"))->caption(), QStringLiteral("Container"));
    EXPECT_EQ(f->DBViewTrans->columnByFieldName(QStringLiteral("ITEMGRADE"))->caption(), QStringLiteral("Container"));
    EXPECT_EQ(f->DBViewInventory->columnByFieldName(QStringLiteral("ITEMCOLOUR"))->caption(), QStringLiteral("Color"));
    EXPECT_EQ(f->DBViewTrans->columnByFieldName(QStringLiteral("ITEMCOLOUR"))->caption(), QStringLiteral("Colour"));
}

} // namespace
