// The many-lines-at-once road through the real windows at 1366x768, on the
// demonstration company: "Sales Orders" → SD4 → Lines → "Matrices", the
// bolts' style row typed cell by cell and given a finish; SD4 shown and
// exported to PDF; "Purchase Orders" → PO1001 → "Matrices", a style row of
// the bolts added and a cell typed; "Sales Deliveries" → SD6's delivery,
// its pump kits picked from a serial file; then the delivery of SD4 picked
// with a bar-code scanner in single-scan entry. The stored lines and picks
// are read back and each window lies whole on the screen. The figures, by
// hand from the demo rows (Harbour Marine buys at TRADE, 15 % off the
// list price, GST 15 %):
//
//   SD4 as the demo leaves it   10 INSTALL 4 h at 85.00 = 340.00, tax 51.00
//   "Nut" × "M8" 20             NUT-M8 at its list 0.12 (TRADE takes 15 %
//                               off the bolt only); 2.40, tax 0.36
//   "Bolt" × "M8" 10            BOLT-M8 0.45 less 15 % = 0.3825: 0.38;
//                               3.80, tax 0.57
//   the style row's total       30
//   the order                   346.20 + tax 51.93 = 398.13
//   PO1001 "Nut" × "M8" 100     NUT-M8 from Harbour Fasteners at 0.04
//   SD6's serial file           "PK-002", "PK-001": PK-001 at MAIN/YARD,
//                               then PK-002 at MAIN/A3, each 1
//   SD4's delivery scanned      9400000000017 is BOLT-M8's bar code
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "documents/frmbatchmatrices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseorders.h"
#include "sales/deliverylines.h"
#include "sales/deliveryscanning.h"
#include "sales/frmnewdelivery.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlinespage.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using documents::TfrmBatchMatrices;
using sales::TfrmSalesDeliveries;
using sales::TfrmSalesOrders;

class ManyLinesRoadTest : public demotest::ScreenRoadTest {
protected:
    // A quantity typed into the matrix cell as a user does: the cell
    // edited, the keys, Tab. False when the cell takes no typing.
    static bool typeCell(TfrmBatchMatrices *m, int row, int column, const QString &text)
    {
        QTableWidget *v = m->MatrixView;
        v->setFocus();
        v->setCurrentCell(row, column);
        v->editItem(v->item(row, column));
        QCoreApplication::processEvents();
        auto *editor = v->viewport()->findChild<QLineEdit *>();
        if (!editor || !editor->isVisible())
            return false;
        editor->selectAll();
        for (const QChar c : text) {
            QTest::keyClicks(editor, QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(editor, Qt::Key_Tab);
        settle(5);
        return true;
    }

    static QString cell(TfrmBatchMatrices *m, int row, int column)
    {
        QTableWidgetItem *item = m->MatrixView->item(row, column);
        return item ? item->text() : QString();
    }

    // The order's lines of the style row as stored: code, quantity, the
    // cell and whether the row is theirs.
    QString matrixLines(const char *table, const QString &order) const
    {
        return rows(QStringLiteral("select LINECODE, cast(ORDERQTY as integer), MATRIXDIMENSIONX, MATRIXDIMENSIONY "
                                   "from %1 where ORDERNUMBER = :N and ORDERMATRIXID is not null order by LINECODE")
                        .arg(QLatin1String(table)),
                    {{QStringLiteral("N"), order}});
    }

    // "Matrices" on the Lines page clicked; fn runs on the screen while it
    // is up, checked to fit the screen.
    void onMatrices(QAbstractButton *button, const std::function<void(TfrmBatchMatrices *)> &fn)
    {
        onDialog(QStringLiteral("Batch Entry - Matrices"), [fn](QWidget *w) {
            auto *m = qobject_cast<TfrmBatchMatrices *>(w);
            ASSERT_TRUE(m) << w->metaObject()->className();
            settle(3);
            fitsTheScreen(m);
            fn(m);
            if (m->isVisible())
                m->btnClose->click();
        });
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << "no \"Matrices\" offered";
        EXPECT_EQ(button->text(), QStringLiteral("Matrices"));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Batch Entry - Matrices")]) << "\"Matrices\" opened nothing";
    }

    // The delivery made from the order with the order screen's
    // "Deliveries" and "Create Deliveries"; its number.
    int createDelivery(TfrmSalesOrders *order, const QString &orderNo)
    {
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        EXPECT_TRUE(order->btnDeliveries->isVisible() && order->btnDeliveries->isEnabled());
        onDialog(QStringLiteral("Create Deliveries"), [orderNo](QWidget *w) {
            auto *d = qobject_cast<sales::TfrmNewDelivery *>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->edtFromOrder->text(), orderNo);
            d->btnOK->click();
        });
        order->btnDeliveries->click();
        settle(20);
        EXPECT_TRUE(dialogSeen[QStringLiteral("Create Deliveries")]) << "no \"Create Deliveries\"";
        return rows(QStringLiteral("select max(DELIVERYNO) from SALESDELIVERYHEADER where ORDERNUMBER = :N"),
                    {{QStringLiteral("N"), orderNo}})
            .toInt();
    }

    // "Sales Deliveries" from the Sales menu on that delivery's Lines page.
    TfrmSalesDeliveries *deliveryLines(int deliveryNo)
    {
        while (auto *open = shown<TfrmSalesDeliveries>()) {
            open->close();
            settle();
        }
        auto *f = openFromMenu<TfrmSalesDeliveries>(main->SalesMenu, QStringLiteral("acSalesDeliveries"),
                                                    QStringLiteral("Sales Deliveries"));
        if (!f)
            return nullptr;
        fitsTheScreen(f);
        f->locateDelivery(deliveryNo);
        settle();
        f->pcMaster->setCurrentWidget(f->linesPage());
        settle();
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("DELIVERYNO")).asInt(), deliveryNo);
        return f;
    }

    QString picks(int deliveryNo) const
    {
        return rows(QStringLiteral("select LINECODE, coalesce(SERIALNO, ''), PICKWAREHOUSE, PICKLOCATION, "
                                   "cast(PICKEDQTY as integer) from SALESDELLINESPICKED where DELIVERYNO = :D "
                                   "order by SYSUNIQUEID"),
                    {{QStringLiteral("D"), deliveryNo}});
    }

    QString writeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = testsupport::scratchDir() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    // ------------------------------------------------------------ the steps

    // "Sales Orders" → SD4 → Lines → "Matrices": the demo's BOLTS row, the
    // nut's cell and the bolt's typed; its properties given a finish.
    void typeTheBoltsOfSD4()
    {
        sale = openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"),
                                             QStringLiteral("Sales Orders"));
        ASSERT_TRUE(sale);
        fitsTheScreen(sale);
        ROAD_STEP(openRecord(sale.data(), "ORDERNUMBER", QStringLiteral("SD4")));
        liesOnTheScreen(sale);
        picture(sale, QStringLiteral("salesorder-sd4-lines"));
        const QString styleRow =
            rows(QStringLiteral("select SYSUNIQUEID from SALESMATRIXSTYLES where ORDERNUMBER = 'SD4'"));
        const QString requiredDate =
            rows(QStringLiteral("select REQUIREDDATE from SALESHEADER where ORDERNUMBER = 'SD4'"));
        ASSERT_FALSE(styleRow.isEmpty()) << "the demo has no style row on SD4";
        ROAD_STEP(onMatrices(sale->Lines->mnuBatchMatrices, [&](TfrmBatchMatrices *m) {
            EXPECT_EQ(m->order().OrderNumber, QStringLiteral("SD4"));
            EXPECT_EQ(m->list()->fieldByName(QStringLiteral("MATRIXSTYLE")).asString(), QStringLiteral("BOLTS"));
            // Thread across, kind down, the totals row and column.
            ASSERT_EQ(m->MatrixView->rowCount(), 4);
            ASSERT_EQ(m->MatrixView->columnCount(), 3);
            EXPECT_EQ(cell(m, 0, 1), QStringLiteral("M8"));
            EXPECT_EQ(cell(m, 1, 0), QStringLiteral("Bolt"));
            EXPECT_EQ(cell(m, 2, 0), QStringLiteral("Nut"));
            EXPECT_TRUE(m->gbImage->isVisible()) << "the bolts' picture did not load";
            picture(m, QStringLiteral("matrices-sd4-open"));

            ASSERT_TRUE(typeCell(m, 2, 1, QStringLiteral("20")));
            EXPECT_EQ(matrixLines("SALESLINES", QStringLiteral("SD4")), QStringLiteral("NUT-M8|20|M8|Nut"));
            EXPECT_EQ(m->list()->fieldByName(QStringLiteral("MATRIXQTY")).asDouble(), 20.0);
            ASSERT_TRUE(typeCell(m, 1, 1, QStringLiteral("10")));
            EXPECT_EQ(matrixLines("SALESLINES", QStringLiteral("SD4")),
                      QStringLiteral("BOLT-M8|10|M8|Bolt;NUT-M8|20|M8|Nut"));
            EXPECT_EQ(cell(m, 3, 1), QStringLiteral("30"));
            EXPECT_EQ(cell(m, 1, 2), QStringLiteral("10"));
            EXPECT_EQ(cell(m, 3, 2), QString()) << "the corner stays blank";
            // The lines are the style row's, on its date, priced by the engine.
            EXPECT_EQ(rows(QStringLiteral("select LINECODE, ORDERMATRIXID, REQUIREDDATE, PRICEOVERRIDE, ")
                           + money2("ORDERUNITPRICE") + ", " + money2("EXTENDEDNETTPRICE") + ", "
                           + money2("EXTENDEDTAX")
                           + QStringLiteral(" from SALESLINES where ORDERNUMBER = 'SD4' and LINECODE <> 'INSTALL' "
                                            "order by LINECODE")),
                      QStringLiteral("BOLT-M8|%1|%2|0|0.38|3.80|0.57;NUT-M8|%1|%2|0|0.12|2.40|0.36")
                          .arg(styleRow, requiredDate));
            m->MatrixView->setCurrentCell(1, 1);
            settle(3);
            EXPECT_TRUE(m->mnuInfo->text().startsWith(QStringLiteral("Item Code: BOLT-M8    ")))
                << m->mnuInfo->text().toStdString();
            fitsTheScreen(m);
            picture(m, QStringLiteral("matrices-sd4-typed"));

            // "Properties": the row's finish, one of the property's values.
            m->pcUpper->setCurrentWidget(m->tsProperties);
            settle(3);
            ROAD_STEP(click(m, QStringLiteral("Add")));
            ASSERT_EQ(m->properties()->state(), db::DataSetState::Insert);
            const int row = m->DBViewMatrixProperties->currentIndex().row();
            ROAD_STEP(typeIntoCell(m->DBViewMatrixProperties, row, QStringLiteral("PROPERTYNAME"),
                                   QStringLiteral("Finish")));
            settle(3);
            ROAD_STEP(typeIntoCell(m->DBViewMatrixProperties, row, QStringLiteral("PROPERTYVALUE"),
                                   QStringLiteral("Galvanised")));
            settle(3);
            const int mark = messageMark();
            ROAD_STEP(click(m, QStringLiteral("Save")));
            EXPECT_EQ(messagesSince(mark), QStringList());
            EXPECT_FALSE(m->properties()->isEditing());
            fitsTheScreen(m);
            picture(m, QStringLiteral("matrices-sd4-properties"));
            EXPECT_EQ(rows(QStringLiteral("select PROPERTYNAME, PROPERTYVALUE from SALESMATRIXPROPERTIES where "
                                          "HEADERSYSUNIQUEID = ") + styleRow),
                      QStringLiteral("Finish|Galvanised"));
        }));
        // Closed: the order's lines read again, the last one (the bolt's,
        // typed second) current.
        EXPECT_EQ(fieldText(sale->qryDetailLines_, "LINECODE"), QStringLiteral("BOLT-M8"));
        EXPECT_EQ(sale->qryDetailLines_->recordCount(), 3);
        EXPECT_EQ(rows(QStringLiteral("select ") + money2("ORIGINALTOTALAMOUNT")
                       + QStringLiteral(" from SALESHEADER where ORDERNUMBER = 'SD4'")),
                  QStringLiteral("398.13"));
    }

    // SD4's "Screen" preview exported to PDF: the matrix lines and totals.
    void showSD4AsPdf()
    {
        activate(sale);
        sale->pcMaster->setCurrentWidget(sale->tsDetail);
        settle();
        const QString text = previewedPdf(QStringLiteral("sd4-matrices.pdf"), [this] {
            ui::TAction *screen = sale->MasterActions->find(QStringLiteral("acDirectScreen"));
            ASSERT_TRUE(screen);
            screen->execute();
            settle(20);
        });
        const QList<QStringList> printed{{"INSTALL", "4", "85.00", "340.00"}, {"BOLT-M8", "10", "0.38", "3.80"},
                                         {"NUT-M8", "20", "0.12", "2.40"},    {"Sub Total", "346.20"},
                                         {"Tax", "51.93"},                    {"Total", "398.13"}};
        for (const QStringList &words : printed)
            EXPECT_TRUE(lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << ":\n"
                                                << text.toStdString();
    }

    // "Purchase Orders" → PO1001 → Lines → "Matrices": a row of BOLTS
    // added, the nut's cell typed, the line read back.
    void typeTheNutsOfPO1001()
    {
        auto *po = openFromMenu<purchasing::TfrmPurchaseOrders>(main->PurchasingMenu, QStringLiteral("acPurchaseOrders"),
                                                                QStringLiteral("Purchase Orders"));
        ASSERT_TRUE(po);
        fitsTheScreen(po);
        ROAD_STEP(openRecord(po, "ORDERNUMBER", QStringLiteral("PO1001")));
        liesOnTheScreen(po);
        const int before = po->qryDetailLines_->recordCount();
        ROAD_STEP(onMatrices(po->findChild<QPushButton *>(QStringLiteral("btnBatch4")), [&](TfrmBatchMatrices *m) {
            EXPECT_EQ(m->order().OrderNumber, QStringLiteral("PO1001"));
            EXPECT_EQ(m->order().OrderKind, 2);
            ROAD_STEP(click(m, QStringLiteral("Add")));
            ASSERT_EQ(m->list()->state(), db::DataSetState::Insert);
            ROAD_STEP(typeIntoCell(m->MatrixStyleGrid, m->MatrixStyleGrid->currentIndex().row(),
                                   QStringLiteral("MATRIXSTYLE"), QStringLiteral("BOLTS")));
            settle(3);
            EXPECT_EQ(fieldText(m->list(), "MATRIXDESCRIPTION"), QStringLiteral("Bolts and nuts by thread"));
            ASSERT_EQ(m->MatrixView->rowCount(), 4);
            ASSERT_TRUE(typeCell(m, 2, 1, QStringLiteral("100")));
            EXPECT_EQ(matrixLines("PURCHASELINES", QStringLiteral("PO1001")), QStringLiteral("NUT-M8|100|M8|Nut"));
            EXPECT_EQ(cell(m, 3, 1), QStringLiteral("100"));
            fitsTheScreen(m);
            picture(m, QStringLiteral("matrices-po1001"));
        }));
        EXPECT_EQ(rows(QStringLiteral("select LINECODE, LINEUNIT, ") + money2("ORDERUNITPRICE")
                       + QStringLiteral(", TAXCODE, ALLOCATIONTYPE from PURCHASELINES where ORDERNUMBER = 'PO1001' "
                                        "and ORDERMATRIXID is not null")),
                  QStringLiteral("NUT-M8|EA|0.04|GST|Inventory"));
        EXPECT_EQ(po->qryDetailLines_->recordCount(), before + 1);
        po->close();
        settle();
    }

    // "Sales Deliveries" → SD6's delivery → Lines, the pump kit line:
    // "Import Serial Numbers" with a file of two serials.
    void importThePumpKitSerials()
    {
        const int delivery =
            rows(QStringLiteral("select DELIVERYNO from SALESDELIVERYHEADER where ORDERNUMBER = 'SD6'")).toInt();
        ASSERT_GT(delivery, 0) << "the demo has no delivery of SD6";
        TfrmSalesDeliveries *f = deliveryLines(delivery);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("PUMPKIT")));
        settle();
        liesOnTheScreen(f);
        picture(f, QStringLiteral("delivery-sd6-lines"));
        QPushButton *import = f->linesPage_->btnImport;
        ASSERT_TRUE(f->linesPage_->pnlImport->isVisible()) << "no import on the pump kit line";
        EXPECT_EQ(import->text(), QStringLiteral("Import Serial Numbers"));
        const QString path = writeFile(QStringLiteral("pumpkits.txt"), "PK-002\r\nPK-001\r\n");
        bool answered = false;
        QStringList filters;
        whenModalUp([](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
                    [&answered, &filters, path](QWidget *w) {
                        auto *dialog = static_cast<QFileDialog *>(w);
                        filters = dialog->nameFilters();
                        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        if (!name)
                            return;
                        name->setText(path);
                        static_cast<QDialog *>(dialog)->accept();
                        answered = true;
                    });
        const int mark = messageMark();
        QTest::mouseClick(import, Qt::LeftButton);
        settle();
        ASSERT_TRUE(answered) << "no open-file dialog";
        EXPECT_EQ(filters, (QStringList{QStringLiteral("Text Documents (*.txt)"),
                                        QStringLiteral("Comma Separated Values (*.csv)")}));
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(picks(delivery), QStringLiteral("PUMPKIT|PK-001|MAIN|YARD|1;PUMPKIT|PK-002|MAIN|A3|1"));
        EXPECT_EQ(rows(QStringLiteral("select cast(DELIVERYQTY as integer) from SALESDELLINES where DELIVERYNO = :D "
                                      "and LINECODE = 'PUMPKIT'"),
                       {{QStringLiteral("D"), delivery}}),
                  QStringLiteral("2"));
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->qryPickedLines_->recordCount() == 2; }, 5000))
            << "the grid shows the two picks";
        liesOnTheScreen(f);
        picture(f, QStringLiteral("delivery-sd6-imported"));
        f->close();
        settle();
    }

    // Single-scan entry; SD4's delivery made from the order, BOLT-M8's bar
    // code scanned: the line filled, the quantity typed, the pick stored.
    void scanTheBoltsOfSD4()
    {
        exec(QStringLiteral("update SALESRULES set DELIVERYLINEENTRYMODE = 'SingleScan'"));
        activate(sale);
        const int delivery = createDelivery(sale, QStringLiteral("SD4"));
        ASSERT_GT(delivery, 0);
        TfrmSalesDeliveries *f = deliveryLines(delivery);
        ASSERT_TRUE(f);
        db::SqlDataSet &scanLine = *f->linesPage_->scanning_->qryPickedLinesScan_;
        ui::TGridDBTableView *view = f->subView();
        ASSERT_EQ(view->dataSet(), &scanLine);
        ASSERT_EQ(scanLine.state(), db::DataSetState::Insert) << "no scan line waiting";
        liesOnTheScreen(f);
        picture(f, QStringLiteral("delivery-sd4-scanning"));
        // The bolt is kept in several places and units: the scan asks which
        // stock row, and the eaches in aisle 1 are chosen.
        QStringList offered;
        onDialog(QStringLiteral("Multiple records for BOLT-M8 were found"), [&offered](QWidget *w) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(w);
            ASSERT_TRUE(lookup);
            // The shared pick list of stock rows scrolls sideways over its
            // tracking columns: held to lying on the screen only.
            liesOnTheScreen(lookup);
            picture(lookup, QStringLiteral("delivery-sd4-stockrows"));
            ui::TGridDBTableView *list = lookup->DBView;
            int chosen = -1;
            for (int r = 0; r < list->dataModel()->rowCount(); ++r) {
                QStringList texts;
                for (int c = 0; c < int(list->columns().size()); ++c)
                    texts << list->dataModel()->text(r, c);
                offered << texts.join(QLatin1Char('|'));
                if (chosen < 0 && texts.contains(QStringLiteral("A1")) && texts.contains(QStringLiteral("EA")))
                    chosen = r;
            }
            ASSERT_GE(chosen, 0) << offered.join(QLatin1Char(';')).toStdString();
            list->setFocusedRow(chosen);
            lookup->btnClose->click();
        });
        ROAD_STEP(typeIntoCell(view, scanLine.recNo(), QStringLiteral("LINECODE"), QStringLiteral("9400000000017")));
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Multiple records for BOLT-M8 were found")]);
        // Its eaches and its boxes, both in aisle 1.
        EXPECT_EQ(offered.size(), 2) << offered.join(QLatin1Char(';')).toStdString();
        settle();
        EXPECT_EQ(fieldText(&scanLine, "LINECODE"), QStringLiteral("BOLT-M8"));
        EXPECT_EQ(scanLine.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value(),
                  rows(QStringLiteral("select SYSUNIQUEID from SALESDELLINES where DELIVERYNO = :D and "
                                      "LINECODE = 'BOLT-M8'"),
                       {{QStringLiteral("D"), delivery}})
                      .toLongLong());
        // Single scan: the line filled from the chosen row, the quantity
        // left to the user, typed and the pick stored.
        EXPECT_TRUE(scanLine.isEditing());
        EXPECT_EQ(fieldText(&scanLine, "PICKUNIT") + QLatin1Char('@') + fieldText(&scanLine, "PICKWAREHOUSE")
                      + QLatin1Char('/') + fieldText(&scanLine, "PICKLOCATION"),
                  QStringLiteral("EA@MAIN/A1"));
        ui::TGridColumn *focused = view->column(view->currentIndex().column());
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->fieldName(), QStringLiteral("PICKEDQTY"));
        const int mark = messageMark();
        // Of two units the bolt does not move on by itself: 10 typed, Save.
        ROAD_STEP(typeIntoCell(view, scanLine.recNo(), QStringLiteral("PICKEDQTY"), QStringLiteral("10")));
        settle();
        ROAD_STEP(click(f, QStringLiteral("Save")));
        EXPECT_FALSE(scanLine.isEditing()) << "the pick waits unsaved";
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(picks(delivery), QStringLiteral("BOLT-M8||MAIN|A1|10"));
        EXPECT_EQ(rows(QStringLiteral("select cast(DELIVERYQTY as integer) from SALESDELLINES where DELIVERYNO = :D "
                                      "and LINECODE = 'BOLT-M8'"),
                       {{QStringLiteral("D"), delivery}}),
                  QStringLiteral("10"));
        liesOnTheScreen(f);
        picture(f, QStringLiteral("delivery-sd4-scanned"));
        f->close();
        settle();
    }

    QPointer<TfrmSalesOrders> sale;
};

TEST_F(ManyLinesRoadTest, MatricesOnBothOrdersASerialFileAndAScannedBarCode)
{
    ROAD_STEP(typeTheBoltsOfSD4());
    ROAD_STEP(showSD4AsPdf());
    ROAD_STEP(typeTheNutsOfPO1001());
    ROAD_STEP(importThePumpKitSerials());
    ROAD_STEP(scanTheBoltsOfSD4());
    sale->close();
    settle();
}

} // namespace
