// The supply road of a buyer on the demonstration company, through the
// main window's menus at 1366x768 and typed as a user types: a sales order
// for more cable than the company holds; from the order's Related menu
// "Create Required Purchase Orders", the order's requirement given its
// supplier, the order filter taken off, the grid filtered to the cable,
// "Select All Required" and "Generate" (one order for the rows shown; the
// fastener replenishments the filter hid still listed, unticked, once it
// is cleared), then the nuts' replenishment ordered on its own; both
// orders approved on "Purchase Orders"; Purchasing → Purchase Shipments, a
// shipment with the two orders typed on its Purchase Orders tab and a
// freight charge spread by quantity, "Receive & Close": one receipt per
// order at the items' default place, the shipment "Closed"; every stock
// row the sum of its movements; the customer's cable picked from that
// stock and shipped; then, briefly, the supplier's invoice matched to the
// two receipts and posted on "Purchase Invoicing", 100 nuts moved to
// MAIN/A2 on "Inventory Transfer", 25 m of cable written off on
// "Inventory Adjustments" and MAIN/A1 counted on "Inventory Count". The
// stored rows are read after each step; the figures are worked out by
// hand:
//
//   stock     CABLE-2.5 at MAIN/A1: the opening 500 m; NUT-M8 2000
//   order     Harbour Marine, CABLE-2.5 800 m: short by 300 at the place
//             it is picked from
//   PO1003    the cable of the rows shown: one line of 825 m, allocated
//             800 m to the new order and 25 m to the demo's open order
//             SD3, at the cable's standard buy price 1.35 (it has no buy
//             price of the supplier)
//   PO1004    the nuts' replenishment: 1000 at 0.04, allocated to stock
//   freight   18.25 by quantity over 800 + 25 + 1000 = 1825 units: 0.01 a
//             unit, so cable lands at 1.36 and nuts at 0.05
//   received  MAIN/A1: cable 500 + 825 = 1325, nuts 2000 + 1000 = 3000
//   shipped   800 m of cable out of MAIN/A1: 525 left
//   invoice   HF-9051 at the orders' prices: 825 × 1.35 = 1113.75 and
//             1000 × 0.04 = 40.00, nett 1153.75; GST 15 % 167.06 + 6.00 =
//             173.06; 1326.81, no difference
//   transfer  nuts MAIN/A1 3000 - 100 = 2900, MAIN/A2 500 + 100 = 600
//   write-off cable at MAIN/A1 525 - 25 = 500, at the item's average cost
//   count     MAIN/A1's four stock rows: bolts 1000 and the demo's 2 boxes,
//             cable 500, nuts 2900
#include "roadtest.h"

#include "core/coresettings.h"
#include "core/sessions.h"
#include "inventory/frminventoryadjustments.h"
#include "inventory/frminventorycount.h"
#include "inventory/frminventorytransfer.h"
#include "inventory/frmrequiredorders.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseinvoicing.h"
#include "purchasing/frmpurchaseorders.h"
#include "purchasing/frmpurchasereceiptsmatching.h"
#include "purchasing/frmpurchaseshipments.h"
#include "purchasing/purchaseinvoicerules.h"
#include "sales/frmneworder.h"
#include "sales/frmnewdelivery.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

using inventory::TfrmRequiredOrders;
using purchasing::TfrmPurchaseInvoicing;
using purchasing::TfrmPurchaseOrders;
using purchasing::TfrmPurchaseShipments;
using sales::TfrmSalesDeliveries;
using sales::TfrmSalesOrders;

class SupplyRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        main->resize(1366, 768);
        // The company approves its purchase orders and the administrator
        // may approve them; signed in as signing in names the user to the
        // database.
        exec(QStringLiteral("update PURCHASERULES set PURCHASEORDERAPPROVALS = 1"));
        exec(QStringLiteral("update USERMASTER set ALLOWPURCHASEAPPROVALS = 1 where USERNAME = 'ADMIN'"));
        core::coreSettings().AllowPurchaseApprovals = true;
        // The sales clerk names the order's site: a new order is given none.
        core::coreSettings().AllowSiteChange = true;
        core::LogUserSession(QStringLiteral("ADMIN"), true);
    }

    void TearDown() override
    {
        core::coreSettings().AllowPurchaseApprovals = false;
        core::coreSettings().AllowSiteChange = false;
        for (QWidget *w : {static_cast<QWidget *>(sale.data()), static_cast<QWidget *>(required.data()),
                           static_cast<QWidget *>(orders.data()), static_cast<QWidget *>(shipments.data()),
                           static_cast<QWidget *>(deliveries.data()), static_cast<QWidget *>(invoicing.data()),
                           static_cast<QWidget *>(transfer.data()), static_cast<QWidget *>(adjustments.data()),
                           static_cast<QWidget *>(count.data())})
            if (w)
                w->close();
        settle();
        RoadTest::TearDown();
    }

    // ------------------------------------------------------------ helpers

    QString stockAt(const char *item, const char *warehouse = "MAIN", const char *location = "A1") const
    {
        return rows(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) from INVENTORY where "
                                   "ITEMCODE = :I and WAREHOUSECODE = :W and LOCATIONCODE = :L"),
                    {{QStringLiteral("I"), QLatin1String(item)},
                     {QStringLiteral("W"), QLatin1String(warehouse)},
                     {QStringLiteral("L"), QLatin1String(location)}});
    }
    // The stock rows that are not the sum of their movements, with both.
    QString stockNotItsMovements() const
    {
        return rows(QStringLiteral(
            "select I.ITEMCODE, I.WAREHOUSECODE, I.LOCATIONCODE, I.INVENTORYUNIT, I.INVENTORYQTY, (select "
            "coalesce(sum(T.INVENTORYQTY), 0) from INVENTORYTRANSACTIONS T where T.ITEMCODE = I.ITEMCODE and "
            "T.WAREHOUSECODE = I.WAREHOUSECODE and T.LOCATIONCODE = I.LOCATIONCODE and T.INVENTORYUNIT = "
            "I.INVENTORYUNIT) from INVENTORY I where I.INVENTORYQTY <> (select coalesce(sum(T.INVENTORYQTY), 0) from "
            "INVENTORYTRANSACTIONS T where T.ITEMCODE = I.ITEMCODE and T.WAREHOUSECODE = I.WAREHOUSECODE and "
            "T.LOCATIONCODE = I.LOCATIONCODE and T.INVENTORYUNIT = I.INVENTORYUNIT)"));
    }
    QString requirementsOf(const char *code) const
    {
        return rows(QStringLiteral("select DEMANDFROM, coalesce(DEMANDORDERNUMBER, ''), cast(SUPPLYQTY as integer), "
                                   "LINESELECTED from ORDERREQUIREMENTS where SUPPLYFROM = 'Purchasing' and "
                                   "DEMANDCODE = :C order by SYSUNIQUEID"),
                    {{QStringLiteral("C"), QLatin1String(code)}});
    }
    QString orderLines(const QString &order, const char *columns) const
    {
        return rows(QStringLiteral("select %1 from PURCHASELINES where ORDERNUMBER = :N order by LINENUMBER")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), order}});
    }
    QString generatedOrders() const
    {
        return rows(QStringLiteral("select ORDERNUMBER from PURCHASEHEADER where CREATIONSTYLE = 'Generated' order by "
                                   "ORDERNUMBER"));
    }

    // The codes of the rows the grid shows, each with its tick (+), sorted.
    QString shownRequirements() const
    {
        QStringList shown;
        ui::TGridDBTableView *view = required->DBViewRequirements;
        for (int row = 0; row < required->tblRequirements_->recordCount(); ++row)
            if (!view->isRowHidden(row))
                shown << required->tblRequirements_->valueAt(row, QStringLiteral("DEMANDCODE")).toString()
                             + (db::variantInt64(required->tblRequirements_->valueAt(row, QStringLiteral("LINESELECTED")))
                                    ? QStringLiteral("+")
                                    : QStringLiteral("-"));
        shown.sort();
        return shown.join(QLatin1Char(' '));
    }
    // The grid's filter of the code column set as a user types it.
    void filterTheCodes(const QString &text)
    {
        auto *filter = required->DBViewRequirements->findChild<QLineEdit *>(QStringLiteral("fltDEMANDCODE"));
        ASSERT_TRUE(filter && filter->isVisible()) << "no filter over the Code column";
        filter->setFocus();
        filter->selectAll();
        QTest::keyClick(filter, Qt::Key_Delete);
        QTest::keyClicks(filter, text);
        QTest::keyClick(filter, Qt::Key_Return);
        settle();
    }
    // "Select All Required", "Generate": the question to display the
    // orders answered Yes.
    void selectAllAndGenerate()
    {
        QTest::mouseClick(required->btnSelectAll, Qt::LeftButton);
        settle();
        const int mark = messageMark();
        QTest::mouseClick(required->btnGenerate, Qt::LeftButton);
        settle(20);
        EXPECT_TRUE(messagesSince(mark).contains(QStringLiteral("Do you wish to display the orders generated")))
            << shownSince(mark).toStdString();
    }

    // ------------------------------------------------------------ the steps

    // Sales → Sales Orders; Add, DELIVERY for Harbour Marine, "Create
    // Order", its site typed; CABLE-2.5 800 typed on the Lines page: the database keeps
    // the line's requirement, without a supplier (the cable has none).
    void orderMoreCableThanIsHeld()
    {
        sale = openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"), QStringLiteral("Sales Orders"));
        ASSERT_TRUE(sale);
        onDialog(QStringLiteral("Sales Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<sales::TfrmNewOrder *>(w);
            ASSERT_TRUE(d);
            type(d->edtType, QStringLiteral("DELIVERY"));
            type(d->edtCustSupplier, QStringLiteral("Harbour Marine"));
            ASSERT_EQ(d->btnOK->text().remove(QLatin1Char('&')), QStringLiteral("Create Order"));
            d->btnOK->click();
        });
        sale->acAdd->trigger();
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Sales Order Creation")]) << "Add showed no \"Sales Order Creation\"";
        saleNo = fieldText(sale->qryMasterEntry_, "ORDERNUMBER");
        ASSERT_FALSE(saleNo.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(stockAt("CABLE-2.5"), QStringLiteral("500"));
        sale->pcMaster->setCurrentWidget(sale->tsDetail);
        settle();
        auto *site = sale->component<QWidget>(QStringLiteral("edtSiteName"));
        ASSERT_TRUE(site && site->isEnabled()) << "the order's site cannot be typed";
        auto *siteEdit = qobject_cast<QLineEdit *>(site);
        ROAD_STEP(type(siteEdit ? siteEdit : site->findChild<QLineEdit *>(), QStringLiteral("Head Office")));
        settle();
        ROAD_STEP(typeDocumentLine(sale.data(), QStringLiteral("Item Code"), QStringLiteral("CABLE-2.5"),
                                   QStringLiteral("800")));
        EXPECT_EQ(rows(QStringLiteral("select ORDERSTATUS, SITENAME from SALESHEADER where ORDERNUMBER = :N"),
                       {{QStringLiteral("N"), saleNo}}),
                  QStringLiteral("Open|Head Office"));
        EXPECT_EQ(rows(QStringLiteral("select cast(DEMANDQTY as integer), coalesce(SUPPLYNAME, '') from "
                                      "ORDERREQUIREMENTS where DEMANDORDERNUMBER = :N"),
                       {{QStringLiteral("N"), saleNo}}),
                  QStringLiteral("800|"));
    }

    // Related → "Create Required Purchase Orders": the order's one row;
    // Harbour Fasteners typed as its supplier and, the row still in
    // edit, the order filter taken off: the supplier is kept.
    void openTheRequirementsFromTheOrder()
    {
        sale->pcMaster->setCurrentWidget(sale->tsDetail);
        settle();
        QAction *related = sale->linksMenu()->findChild<QAction *>(QStringLiteral("mnuSalesPOReq"));
        ASSERT_TRUE(related) << "no \"Create Required Purchase Orders\" in the order's Related menu";
        EXPECT_EQ(related->text().remove(QLatin1Char('&')), QStringLiteral("Create Required Purchase Orders"));
        related->trigger();
        settle(20);
        required = shown<TfrmRequiredOrders>();
        ASSERT_TRUE(required) << "no \"Create Required Orders\": " << messageTexts().join(QLatin1Char('|')).toStdString();
        activate(required);
        settle();
        ASSERT_TRUE(required->chbxOrderFilter->isChecked());
        EXPECT_EQ(required->chbxOrderFilter->text(), QStringLiteral("Filtered for Sales Order No: ") + saleNo);
        ASSERT_EQ(required->tblRequirements_->recordCount(), 1);
        const int mark = messageMark();
        ROAD_STEP(typeIntoCell(required->DBViewRequirements, 0, QStringLiteral("SUPPLYNAME"),
                               QStringLiteral("Harbour Fasteners")));
        settle();
        ROAD_STEP(showEveryOrdersRequirements());
        EXPECT_EQ(rows(QStringLiteral("select coalesce(SUPPLYNAME, '') from ORDERREQUIREMENTS where "
                                      "DEMANDORDERNUMBER = :N"),
                       {{QStringLiteral("N"), saleNo}}),
                  QStringLiteral("Harbour Fasteners"))
            << shownSince(mark).toStdString();
        // The company's purchase requirements: the two orders' cable and
        // the two replenishments of fasteners.
        EXPECT_EQ(shownRequirements(), QStringLiteral("BOLT-M8- CABLE-2.5- CABLE-2.5- NUT-M8-"));
    }

    // The order filter ticked off, as the buyer clicks it.
    void showEveryOrdersRequirements()
    {
        activate(required);
        ASSERT_TRUE(required->chbxOrderFilter->isVisible() && required->chbxOrderFilter->isChecked());
        QTest::mouseClick(required->chbxOrderFilter, Qt::LeftButton);
        settle();
        ASSERT_FALSE(required->chbxOrderFilter->isChecked());
        EXPECT_EQ(required->chbxOrderFilter->text(), QStringLiteral("Not Filtered"));
    }

    // The grid filtered to the cable, "Select All Required", "Generate":
    // one order of the two cable rows; the list read again for the sales
    // order (nothing left of it) and, filters off, the fasteners' rows
    // listed still, unticked, and none of them ordered.
    void orderTheCableTheFilterShows()
    {
        ROAD_STEP(filterTheCodes(QStringLiteral("CABLE-2.5")));
        EXPECT_EQ(shownRequirements(), QStringLiteral("CABLE-2.5- CABLE-2.5-"));
        ROAD_STEP(selectAllAndGenerate());
        ASSERT_EQ(generatedOrders(), QStringLiteral("PO1003"));
        cableOrder = QStringLiteral("PO1003");
        // One line of the cable, allocated to each sales order, at the
        // cable's standard buy price.
        EXPECT_EQ(rows(QStringLiteral("select L.LINECODE, cast(L.ORDERQTY as integer), cast(L.ORDERUNITPRICE as "
                                      "numeric(18,2)), A.ALLOCATIONTYPE, A.ALLOCATIONREFERENCE, cast(A.ALLOCATIONQTY as "
                                      "integer) from PURCHASELINES L join PURCHASEALLOCATIONS A on A.HEADERSYSUNIQUEID = "
                                      "L.SYSUNIQUEID where L.ORDERNUMBER = :N order by "
                                      "L.ORDERQTY"),
                       {{QStringLiteral("N"), cableOrder}}),
                  QStringLiteral("CABLE-2.5|825|1.35|Sales Order|SD3|25;CABLE-2.5|825|1.35|Sales Order|%1|800")
                      .arg(saleNo));
        EXPECT_EQ(requirementsOf("CABLE-2.5"), QString());
        EXPECT_EQ(requirementsOf("BOLT-M8"), QStringLiteral("Replenish||500|0"));
        EXPECT_EQ(requirementsOf("NUT-M8"), QStringLiteral("Replenish||1000|0"));
        EXPECT_TRUE(required->chbxOrderFilter->isChecked());
        EXPECT_EQ(required->tblRequirements_->recordCount(), 0);
        ROAD_STEP(showEveryOrdersRequirements());
        ROAD_STEP(filterTheCodes(QString()));
        EXPECT_EQ(shownRequirements(), QStringLiteral("BOLT-M8- NUT-M8-"));
    }

    // The nuts' replenishment by its own filter: a second order; the bolts'
    // left listed.
    void orderTheNuts()
    {
        activate(required);
        ROAD_STEP(filterTheCodes(QStringLiteral("NUT-M8")));
        EXPECT_EQ(shownRequirements(), QStringLiteral("NUT-M8-"));
        ROAD_STEP(selectAllAndGenerate());
        ASSERT_EQ(generatedOrders(), QStringLiteral("PO1003;PO1004"));
        nutOrder = QStringLiteral("PO1004");
        EXPECT_EQ(orderLines(nutOrder, "LINECODE, cast(ORDERQTY as integer), cast(ORDERUNITPRICE as numeric(18,2)), "
                                       "ALLOCATIONTYPE"),
                  QStringLiteral("NUT-M8|1000|0.04|Inventory"));
        EXPECT_EQ(requirementsOf("BOLT-M8"), QStringLiteral("Replenish||500|0"));
        ROAD_STEP(showEveryOrdersRequirements());
        ROAD_STEP(filterTheCodes(QString()));
        EXPECT_EQ(shownRequirements(), QStringLiteral("BOLT-M8-"));
    }

    // "Purchase Orders", opened on the orders just generated: the order
    // waits for approval and is approved on its Detail page.
    void approveTheDisplayedOrder(const QString &number)
    {
        orders = shown<TfrmPurchaseOrders>();
        ASSERT_TRUE(orders) << "the generated orders were not displayed";
        {
            activate(orders);
            orders->pcMaster->setCurrentWidget(orders->tsList);
            settle();
            EXPECT_EQ(rows(QStringLiteral("select APPROVALSTATUS from PURCHASEHEADER where ORDERNUMBER = :N"),
                           {{QStringLiteral("N"), number}}),
                      QStringLiteral("Waiting Approval"));
            ASSERT_TRUE(orders->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), number))
                << "the list does not hold " << number.toStdString();
            orders->pcMaster->setCurrentWidget(orders->tsDetail);
            settle();
            ASSERT_EQ(fieldText(orders->qryMasterEntry_, "ORDERNUMBER"), number);
            auto *approval = orders->component<QComboBox>(QStringLiteral("cbxApprovalStatus"));
            ASSERT_TRUE(approval && approval->isVisible() && approval->isEnabled());
            const int mark = messageMark();
            ROAD_STEP(choose(approval, QStringLiteral("Approved")));
            settle();
            EXPECT_EQ(rows(QStringLiteral("select APPROVALSTATUS, APPROVALUSERNAME from PURCHASEHEADER where "
                                          "ORDERNUMBER = :N"),
                           {{QStringLiteral("N"), number}}),
                      QStringLiteral("Approved|ADMIN"))
                << shownSince(mark).toStdString();
        }
    }

    // Purchasing → Purchase Shipments: Add, a reference, Save; the two
    // orders typed on the Purchase Orders tab; FREIGHT 18.25 by quantity.
    void shipTheTwoOrders()
    {
        shipments = openFromMenu<TfrmPurchaseShipments>(main->PurchasingMenu, QStringLiteral("acPurchaseShipments"),
                                                        QStringLiteral("Purchase Shipments"));
        ASSERT_TRUE(shipments);
        // On the laptop's screen with its title bar.
        const QRect area = shipments->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(shipments->frameGeometry()) && shipments->frameGeometry().top() >= area.top())
            << shipments->frameGeometry().x() << "," << shipments->frameGeometry().y() << " "
            << shipments->frameGeometry().width() << "x" << shipments->frameGeometry().height() << " in "
            << area.width() << "x" << area.height();
        int mark = messageMark();
        shipments->acAdd->trigger();
        settle();
        ASSERT_EQ(shipments->pcMaster->currentWidget(), shipments->tsDetail) << shownSince(mark).toStdString();
        ROAD_STEP(type(shipments->component<QWidget>(QStringLiteral("edtReference")), QStringLiteral("Container HF-22")));
        shipments->acSave->trigger();
        settle();
        ASSERT_FALSE(shipments->qryMasterEntry_->isEditing()) << shownSince(mark).toStdString();
        shipmentNo = fieldText(shipments->qryMasterEntry_, "SHIPMENTNUMBER").toInt();
        ASSERT_GT(shipmentNo, 0);

        auto *tabs = shipments->findChild<QTabWidget *>(QStringLiteral("pcDetail"));
        ASSERT_TRUE(tabs);
        tabs->setCurrentWidget(shipments->findChild<QWidget *>(QStringLiteral("tsPurchaseOrders")));
        settle();
        for (const QString &number : {cableOrder, nutOrder}) {
            SCOPED_TRACE(number.toStdString());
            shipments->acAdd->trigger();
            settle();
            // Add puts the cursor in the new row's order number.
            QWidget *typing = QApplication::focusWidget();
            ASSERT_TRUE(typing && qobject_cast<QLineEdit *>(typing)) << "Add left no order number to type into";
            QTest::keyClicks(typing, number);
            QTest::keyClick(typing, Qt::Key_Return);
            settle();
            mark = messageMark();
            shipments->acSave->trigger();
            settle();
            EXPECT_EQ(messagesSince(mark), QStringList());
        }
        EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER from PURCHASESHIPMENTORDERS where SHIPMENTNUMBER = :S order by "
                                      "ORDERNUMBER"),
                       {{QStringLiteral("S"), shipmentNo}}),
                  cableOrder + QLatin1Char(';') + nutOrder);
        EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, LINECODE, cast(RECEIPTQTY as integer) from "
                                      "PURCHASESHIPMENTLINES where SHIPMENTNUMBER = :S order by ORDERNUMBER, RECEIPTQTY"),
                       {{QStringLiteral("S"), shipmentNo}}),
                  QStringLiteral("%1|CABLE-2.5|825;%2|NUT-M8|1000").arg(cableOrder, nutOrder));

        tabs->setCurrentWidget(shipments->findChild<QWidget *>(QStringLiteral("tsShipmentCharges")));
        settle();
        shipments->acAdd->trigger();
        settle();
        ui::TGridDBTableView *charges = shipments->detailRowsView(1);
        ROAD_STEP(typeIntoCell(charges, 0, QStringLiteral("CHARGECODE"), QStringLiteral("FREIGHT")));
        settle();
        ROAD_STEP(typeIntoCell(charges, 0, QStringLiteral("ALLOCATIONMETHOD"), QStringLiteral("Quantity")));
        settle();
        ROAD_STEP(typeIntoCell(charges, 0, QStringLiteral("CHARGEAMOUNT"), QStringLiteral("18.25")));
        settle();
        mark = messageMark();
        shipments->acSave->trigger();
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(rows(QStringLiteral("select CHARGECODE, ALLOCATIONMETHOD, cast(CHARGEAMOUNT as numeric(18,2)) from "
                                      "PURCHASESHIPMENTCHARGES where SHIPMENTNUMBER = :S"),
                       {{QStringLiteral("S"), shipmentNo}}),
                  QStringLiteral("FREIGHT|Quantity|18.25"));
        EXPECT_EQ(rows(QStringLiteral("select LINECODE, LANDEDUNITCOST from PURCHASESHIPMENTLINES where SHIPMENTNUMBER = "
                                      ":S order by ORDERNUMBER, LINENUMBER"),
                       {{QStringLiteral("S"), shipmentNo}}),
                  QStringLiteral("CABLE-2.5|1.3600;NUT-M8|0.0500"));
    }

    // "Receive & Close": one receipt of each order at MAIN/A1, posted at
    // the landed costs; the shipment closed and still shown.
    void receiveAndClose()
    {
        shipments->pcMaster->setCurrentWidget(shipments->tsDetail);
        settle();
        ASSERT_TRUE(shipments->btnReceiveAndClose->isEnabled()) << "\"Receive & Close\" is disabled";
        const int mark = messageMark();
        QTest::mouseClick(shipments->btnReceiveAndClose, Qt::LeftButton);
        settle(20);
        EXPECT_EQ(messagesSince(mark).value(0), QStringLiteral("Are you sure you wish to Receipt and Close this Shipment?"))
            << shownSince(mark).toStdString();
        EXPECT_EQ(rows(QStringLiteral("select SHIPMENTSTATUS from PURCHASESHIPMENTS where SHIPMENTNUMBER = :S"),
                       {{QStringLiteral("S"), shipmentNo}}),
                  QStringLiteral("Closed"))
            << shownSince(mark).toStdString();
        EXPECT_EQ(shipments->status(), QStringLiteral("Closed"));
        EXPECT_EQ(fieldText(shipments->qryMasterEntry_, "SHIPMENTNUMBER").toInt(), shipmentNo);
        const QString reference = QStringLiteral("Shipment %1").arg(shipmentNo);
        EXPECT_EQ(rows(QStringLiteral("select R.ORDERNUMBER, R.RECEIPTSTATUS, count(*) from PURCHASERECEIPTS R join "
                                      "PURCHASERECEIPTLINES L on L.RECEIPTNUMBER = R.RECEIPTNUMBER where "
                                      "R.RECEIPTREFERENCE = :R group by R.ORDERNUMBER, R.RECEIPTSTATUS order by 1"),
                       {{QStringLiteral("R"), reference}}),
                  QStringLiteral("%1|Updated|1;%2|Updated|1").arg(cableOrder, nutOrder));
        EXPECT_EQ(rows(QStringLiteral("select T.ITEMCODE, T.WAREHOUSECODE, T.LOCATIONCODE, cast(sum(T.INVENTORYQTY) as "
                                      "integer) from INVENTORYTRANSACTIONS T where T.ADJUSTSOURCE = 'PURCHASES' and "
                                      "T.ORDERNUMBER in (select cast(R.RECEIPTNUMBER as varchar(20)) from "
                                      "PURCHASERECEIPTS R where R.RECEIPTREFERENCE = :R) group by 1, 2, 3 order by 1"),
                       {{QStringLiteral("R"), reference}}),
                  QStringLiteral("CABLE-2.5|MAIN|A1|825;NUT-M8|MAIN|A1|1000"));
        EXPECT_EQ(stockAt("CABLE-2.5"), QStringLiteral("1325"));
        EXPECT_EQ(stockAt("NUT-M8"), QStringLiteral("3000"));
        EXPECT_EQ(stockNotItsMovements(), QString());
        for (const QString &number : {cableOrder, nutOrder})
            EXPECT_EQ(rows(QStringLiteral("select ORDERSTATUS from PURCHASEHEADER where ORDERNUMBER = :N"),
                           {{QStringLiteral("N"), number}}),
                      QStringLiteral("Closed"))
                << number.toStdString();
    }

    // Back on the sales order: Deliveries → "Create Deliveries"; the cable
    // picked from MAIN/A1 and shipped.
    void pickAndShipTheCable()
    {
        activate(sale);
        sale->pcMaster->setCurrentWidget(sale->tsDetail);
        settle();
        ASSERT_TRUE(sale->btnDeliveries->isVisible() && sale->btnDeliveries->isEnabled());
        onDialog(QStringLiteral("Create Deliveries"), [](QWidget *w) {
            auto *d = qobject_cast<sales::TfrmNewDelivery *>(w);
            ASSERT_TRUE(d);
            d->btnOK->click();
        });
        int mark = messageMark();
        sale->btnDeliveries->click();
        settle(20);
        deliveries = shown<TfrmSalesDeliveries>();
        ASSERT_TRUE(deliveries) << shownSince(mark).toStdString();
        const int delivery = rows(QStringLiteral("select max(DELIVERYNO) from SALESDELIVERYHEADER where ORDERNUMBER = :N"),
                                  {{QStringLiteral("N"), saleNo}})
                                 .toInt();
        ASSERT_GT(delivery, 0) << shownSince(mark).toStdString();
        activate(deliveries);
        deliveries->pcMaster->setCurrentWidget(deliveries->linesPage());
        settle();
        ASSERT_TRUE(deliveries->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("CABLE-2.5")));
        settle();
        deliveries->acAdd->trigger();
        settle();
        db::SqlDataSet *picks = deliveries->qryPickedLines_;
        ASSERT_TRUE(picks->isEditing()) << "Add made no pick: " << shownSince(mark).toStdString();
        ROAD_STEP(typeIntoCell(deliveries->subView(), picks->recNo(), QStringLiteral("PICKEDQTY"), QStringLiteral("800")));
        mark = messageMark();
        deliveries->acSave->trigger();
        settle();
        ASSERT_FALSE(picks->isEditing()) << "the pick was not saved: " << shownSince(mark).toStdString();
        EXPECT_EQ(rows(QStringLiteral("select cast(PICKEDQTY as integer), PICKWAREHOUSE, PICKLOCATION from "
                                      "SALESDELLINESPICKED where DELIVERYNO = :D"),
                       {{QStringLiteral("D"), delivery}}),
                  QStringLiteral("800|MAIN|A1"));
        deliveries->pcMaster->setCurrentWidget(deliveries->tsDetail);
        settle();
        mark = messageMark();
        deliveries->btnUpdateToShipped->click();
        settle(20);
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(rows(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER where DELIVERYNO = :D"),
                       {{QStringLiteral("D"), delivery}}),
                  QStringLiteral("Shipped"));
        EXPECT_EQ(stockAt("CABLE-2.5"), QStringLiteral("525"));
        EXPECT_EQ(stockNotItsMovements(), QString());
    }

    // Purchasing → Purchase Invoices: the supplier's invoice HF-9051
    // matched to the shipment's two receipts (ticked in "Select Receipts",
    // every line by "Select All Lines"), its paper totals typed, posted.
    void matchTheSuppliersInvoice()
    {
        invoicing = openFromMenu<TfrmPurchaseInvoicing>(main->PurchasingMenu, QStringLiteral("acPurchaseInvoice"),
                                                        QStringLiteral("Purchase Invoicing"));
        ASSERT_TRUE(invoicing);
        invoicing->acAdd->trigger();
        settle();
        ASSERT_EQ(invoicing->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(fieldText(invoicing->qryMasterEntry_, "PURCHASEINVSTYLE"), purchasing::kInvoiceMatched);
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplier", QStringLiteral("Harbour Fasteners")));
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplierInvoiceNo", QStringLiteral("HF-9051")));
        int mark = messageMark();
        invoicing->acSave->trigger();
        settle();
        ASSERT_FALSE(invoicing->qryMasterEntry_->isEditing()) << shownSince(mark).toStdString();
        const int batch = fieldText(invoicing->qryMasterEntry_, "INVOICEBATCHNO").toInt();
        ASSERT_GT(batch, 0);

        const QList<int> received = receiptsOfTheShipment();
        ASSERT_EQ(received.size(), 2);
        invoicing->pcMaster->setCurrentWidget(invoicing->tsLines);
        settle();
        onDialog(QStringLiteral("Purchase Receipts"), [&received](QWidget *w) {
            auto *d = qobject_cast<purchasing::TfrmPurchaseReceiptsMatching *>(w);
            ASSERT_TRUE(d);
            db::MemTable *listed = d->tblReceipts_;
            ui::TGridDBTableView *grid = d->DBView;
            const int select = columnOf(grid, QStringLiteral("Select"));
            for (int r = 0; r < listed->recordCount(); ++r) {
                listed->moveTo(r);
                if (!received.contains(listed->fieldByName(QStringLiteral("ReceiptNumber")).value().toInt()))
                    continue;
                // Ticked with a click on its check box, drawn at the cell's left.
                const QRect cell = grid->visualRect(grid->model()->index(r, select));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
                settle(2);
            }
            d->btnOK->click();
        });
        mark = messageMark();
        invoicing->btnSelectReceipts->click();
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Purchase Receipts")]) << shownSince(mark).toStdString();
        ASSERT_EQ(invoicing->qryDetailLines_->recordCount(), 2) << shownSince(mark).toStdString();
        ASSERT_TRUE(invoicing->btnSelectAllLines->isVisible());
        mark = messageMark();
        invoicing->btnSelectAllLines->click();
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(INVOICEQTY as integer), %1, LINESELECTED from "
                                      "PURCHASEINVOICELINES where INVOICEBATCHNO = :B order by LINECODE")
                           .arg(money2("INVOICEUNITPRICE")),
                       {{QStringLiteral("B"), batch}}),
                  QStringLiteral("CABLE-2.5|825|1.35|1;NUT-M8|1000|0.04|1"));

        invoicing->pcMaster->setCurrentWidget(invoicing->tsDetail);
        settle();
        EXPECT_EQ(rows(QStringLiteral("select %1, %2, %3 from PURCHASEINVOICES where INVOICEBATCHNO = :B")
                           .arg(money2("BATCHNETT"), money2("BATCHTAX"), money2("BATCHTOTAL")),
                       {{QStringLiteral("B"), batch}}),
                  QStringLiteral("1153.75|173.06|1326.81"));
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplierNett", QStringLiteral("1153.75")));
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplierTax", QStringLiteral("173.06")));
        mark = messageMark();
        invoicing->acSave->trigger();
        settle();
        ASSERT_FALSE(invoicing->qryMasterEntry_->isEditing()) << shownSince(mark).toStdString();
        ASSERT_TRUE(invoicing->btnPostBatch->isEnabled());
        mark = messageMark();
        invoicing->btnPostBatch->click();
        settle();
        EXPECT_EQ(messagesSince(mark), (QStringList{purchasing::kPostInvoiceQuestion, purchasing::kPostInvoiceDone}));
        EXPECT_EQ(rows(QStringLiteral("select PURCHASEINVSTATUS, %1 from PURCHASEINVOICES where INVOICEBATCHNO = :B")
                           .arg(money2("BATCHDIFFERENCE")),
                       {{QStringLiteral("B"), batch}}),
                  QStringLiteral("Updated|0.00"));
        EXPECT_EQ(rows(QStringLiteral("select MATCHEDSTATUS from PURCHASERECEIPTS where RECEIPTNUMBER in (:A, :B)"),
                       {{QStringLiteral("A"), received.at(0)}, {QStringLiteral("B"), received.at(1)}}),
                  QStringLiteral("Fully Matched;Fully Matched"));
    }

    // Inventory → Inventory Transfer: 100 nuts from MAIN/A1 to MAIN/A2,
    // the places typed into the line, posted in one step.
    void moveNutsToTheSecondAisle()
    {
        transfer = openFromMenu<inventory::TfrmInventoryTransfer>(main->InventoryMenu, QStringLiteral("acInventoryTransfer"),
                                                                  QStringLiteral("Inventory Transfer"));
        ASSERT_TRUE(transfer);
        const int number = typeABatchLine(transfer.data(), "TRANSFERNO",
                                          {{"FROMWAREHOUSE", "MAIN"}, {"FROMLOCATION", "A1"}, {"ITEMCODE", "NUT-M8"},
                                           {"TRANSFERQTY", "100"}, {"TOWAREHOUSE", "MAIN"}, {"TOLOCATION", "A2"}})
                               .toInt();
        ASSERT_GT(number, 0);
        EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, FROMWAREHOUSE || '/' || FROMLOCATION, cast(TRANSFERQTY as "
                                      "integer), TOWAREHOUSE || '/' || TOLOCATION from INVENTORYTRANSLINES where "
                                      "TRANSFERNO = :T"),
                       {{QStringLiteral("T"), number}}),
                  QStringLiteral("NUT-M8|MAIN/A1|100|MAIN/A2"));
        ROAD_STEP(postTheBatch(transfer.data(), QStringLiteral("Are you sure you wish to post this transfer batch now?")));
        EXPECT_EQ(rows(QStringLiteral("select TRANSFERSTATUS from INVENTORYTRANSFERS where TRANSFERNO = :T"),
                       {{QStringLiteral("T"), number}}),
                  QStringLiteral("Updated"));
        EXPECT_EQ(stockAt("NUT-M8"), QStringLiteral("2900"));
        EXPECT_EQ(stockAt("NUT-M8", "MAIN", "A2"), QStringLiteral("600"));
        EXPECT_EQ(stockNotItsMovements(), QString());
    }

    // Inventory → Inventory Adjustments: 25 m of cable written off at
    // MAIN/A1, costed, posted.
    void writeOffDamagedCable()
    {
        adjustments = openFromMenu<inventory::TfrmInventoryAdjustments>(
            main->InventoryMenu, QStringLiteral("acInventoryAdjustments"), QStringLiteral("Inventory Adjustments"));
        ASSERT_TRUE(adjustments);
        const QString number = typeABatchLine(adjustments.data(), "ADJUSTMENTNO",
                                              {{"ITEMCODE", "CABLE-2.5"}, {"ADJUSTMENTQTY", "-25"}});
        ASSERT_FALSE(number.isEmpty());
        // Out of the item's issue place, at its average cost (the demo's
        // method), not at 0.
        EXPECT_EQ(rows(QStringLiteral("select L.WAREHOUSECODE, L.LOCATION, cast(L.ADJUSTMENTQTY as integer), "
                                      "iif(L.ADJUSTMENTCOST = M.AVERAGECOST and L.ADJUSTMENTCOST > 0, 'average', "
                                      "L.ADJUSTMENTCOST) from INVENTORYADJUSTLINES L join ITEMMASTER M on M.ITEMCODE = "
                                      "L.ITEMCODE where L.ADJUSTMENTNO = :N"),
                       {{QStringLiteral("N"), number}}),
                  QStringLiteral("MAIN|A1|-25|average"));
        ROAD_STEP(postTheBatch(adjustments.data(),
                               QStringLiteral("Are you sure you wish to post this adjustment batch now?")));
        EXPECT_EQ(stockAt("CABLE-2.5"), QStringLiteral("500"));
        EXPECT_EQ(stockNotItsMovements(), QString());
    }

    // Inventory → Inventory Count: a count of MAIN/A1 added (the demo's
    // count of A2 is still in progress), Yes to generate its lines: one
    // for each stock row there, at what is held.
    void countTheFirstAisle()
    {
        count = openFromMenu<inventory::TfrmInventoryCount>(main->InventoryMenu, QStringLiteral("acItemCount"),
                                                            QStringLiteral("Inventory Count"));
        ASSERT_TRUE(count);
        count->acAdd->trigger();
        settle();
        ASSERT_EQ(count->pcMaster->currentWidget(), count->tsDetail);
        for (const auto &[name, text] : {std::pair{"edtFromWarehouse", "MAIN"}, std::pair{"edtToWarehouse", "MAIN"},
                                         std::pair{"edtFromLocation", "A1"}, std::pair{"edtToLocation", "A1"}}) {
            auto *edit = count->findChild<QLineEdit *>(QLatin1String(name));
            ROAD_STEP(type(edit, QLatin1String(text)));
            settle(3);
        }
        const int mark = messageMark();
        count->pcMaster->setCurrentWidget(count->tsLines);
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("Are you ready to save this count and generate lines?")});
        const QString number = fieldText(count->qryMasterEntry_, "COUNTNO");
        ASSERT_FALSE(number.isEmpty());
        // MAIN/A1: the demo's 1000 bolts and its 2 boxes received; cable
        // 500 + 825 - 800 - 25; nuts 2000 + 1000 - 100; the sealant's 24.
        const QString held =
            QStringLiteral("BOLT-M8|BOX|2;BOLT-M8|EA|1000;CABLE-2.5|M|500;NUT-M8|EA|2900;SEALANT-300|EA|24");
        EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, INVENTORYUNIT, cast(INVENTORYQTY as integer) from INVENTORY "
                                      "where WAREHOUSECODE = 'MAIN' and LOCATIONCODE = 'A1' order by ITEMCODE, "
                                      "INVENTORYUNIT")),
                  held);
        EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, COUNTUNIT, cast(SYSTEMQTY as integer) from INVENTORYCOUNTLINES "
                                      "where COUNTNO = :N and WAREHOUSECODE = 'MAIN' and LOCATIONCODE = 'A1' order by "
                                      "ITEMCODE, COUNTUNIT"),
                       {{QStringLiteral("N"), number}}),
                  held);
        EXPECT_EQ(count->qryDetailLines_->recordCount(), 5);
    }

    // A new batch on the stock screen and one line typed into its grid,
    // cell by cell, and saved; the batch's number (empty on a
    // failure).
    template <class Screen>
    QString typeABatchLine(Screen *f, const char *numberField,
                           std::initializer_list<std::pair<const char *, const char *>> cells)
    {
        f->acAdd->trigger();
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsLines);
        if (f->pcMaster->currentWidget() != f->tsLines)
            return {};
        const QString number = fieldText(f->qryMasterEntry_, numberField);
        f->acAdd->trigger();
        settle();
        for (const auto &[field, text] : cells) {
            SCOPED_TRACE(field);
            typeIntoCell(f->DBViewLines, std::max(0, f->qryDetailLines_->recNo()), QLatin1String(field),
                         QLatin1String(text));
            settle();
            if (HasFatalFailure())
                return {};
        }
        const int mark = messageMark();
        f->acSave->trigger();
        settle();
        EXPECT_FALSE(f->qryDetailLines_->isEditing()) << shownSince(mark).toStdString();
        return f->qryDetailLines_->isEditing() ? QString() : number;
    }
    // The Detail page's post button: the question, "Posting is complete".
    template <class Screen> void postTheBatch(Screen *f, const QString &question)
    {
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        ASSERT_TRUE(f->btnPost->isEnabled());
        const int mark = messageMark();
        f->btnPost->click();
        settle();
        EXPECT_EQ(messagesSince(mark), (QStringList{question, QStringLiteral("Posting is complete")}));
    }
    // The receipts the shipment made, by number.
    QList<int> receiptsOfTheShipment() const
    {
        QList<int> numbers;
        for (const QString &n : rows(QStringLiteral("select RECEIPTNUMBER from PURCHASERECEIPTS where RECEIPTREFERENCE = "
                                                     ":R order by RECEIPTNUMBER"),
                                     {{QStringLiteral("R"), QStringLiteral("Shipment %1").arg(shipmentNo)}})
                                    .split(QLatin1Char(';'), Qt::SkipEmptyParts))
            numbers << n.toInt();
        return numbers;
    }
    // Typed into the screen's editor by name (its text replaced), left
    // with Tab.
    template <class Screen> void typeInto(Screen *f, const char *name, const QString &text)
    {
        auto *w = f->template component<QWidget>(QLatin1String(name));
        auto *line = qobject_cast<QLineEdit *>(w);
        if (!line && w)
            line = w->template findChild<QLineEdit *>();
        ASSERT_TRUE(line) << "no editor " << name;
        type(line, text);
        settle(3);
    }

    QPointer<TfrmSalesOrders> sale;
    QPointer<TfrmRequiredOrders> required;
    QPointer<TfrmPurchaseOrders> orders;
    QPointer<TfrmPurchaseShipments> shipments;
    QPointer<TfrmSalesDeliveries> deliveries;
    QPointer<TfrmPurchaseInvoicing> invoicing;
    QPointer<inventory::TfrmInventoryTransfer> transfer;
    QPointer<inventory::TfrmInventoryAdjustments> adjustments;
    QPointer<inventory::TfrmInventoryCount> count;
    QString saleNo, cableOrder, nutOrder;
    int shipmentNo = 0;
};

TEST_F(SupplyRoadTest, FromAShortSalesOrderThroughItsShipmentToPickedStock)
{
    ROAD_STEP(orderMoreCableThanIsHeld());
    ROAD_STEP(openTheRequirementsFromTheOrder());
    ROAD_STEP(orderTheCableTheFilterShows());
    ROAD_STEP(approveTheDisplayedOrder(QStringLiteral("PO1003")));
    ROAD_STEP(orderTheNuts());
    ROAD_STEP(approveTheDisplayedOrder(QStringLiteral("PO1004")));
    ROAD_STEP(shipTheTwoOrders());
    ROAD_STEP(receiveAndClose());
    ROAD_STEP(pickAndShipTheCable());
    ROAD_STEP(matchTheSuppliersInvoice());
    ROAD_STEP(moveNutsToTheSecondAisle());
    ROAD_STEP(writeOffDamagedCable());
    ROAD_STEP(countTheFirstAisle());
}

} // namespace
