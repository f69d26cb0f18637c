// The order-line tools road through the real windows at 1366x768, typed
// and clicked as a counter clerk does on the demonstration company:
// "Sales Orders" → SD4 → Lines, a BOLT-M8 line with its add-on sales
// created, its quantity breaks and its alternate item looked at; a cable
// line measured with "Qty Dimensions"; a freight line priced from two
// consignments; the order saved and shown as a PDF; then "Job Orders" →
// J1001, the bolts' two sources split again with "Edit Source
// Quantities"; and the availability screen's "Item Info". Each dialog lies
// whole on the screen; the stored rows are read back. The figures, by
// hand from the demo rows (Harbour Marine buys at TRADE, GST 15 %):
//
//   SD4 as the demo leaves it   10 INSTALL 4 h at 85.00 = 340.00, tax 51.00
//   20 BOLT-M8 10               0.45 less 15 % = 0.3825, to 0.01: 0.38;
//                               3.80, tax 0.57
//   add-ons of the bolt         30 NUT-M8 2 at the special 0.10 (its 0.12
//                               less 16.67 %) = 0.20, tax 0.03; 40 INSTALL
//                               1 h at 85.00, tax 12.75
//   quantity breaks             at TRADE above 500 5 % off the line's 0.38
//                               (0.361), above 1000 10 % (0.342)
//   50 CABLE-2.5                3 × 2.5 m + 1 × 4 m = 11.5 m at 2.90 =
//                               33.35, tax 5.0025 → 5.00
//   60 FREIGHT                  5 kg and 0.1 m³: the weight's 12.50 above
//                               the volume's 4.00; 3 kg 7.50; 20.00, tax 3.00
//   the order                   482.35 + tax 72.35 = 554.70
//   J1001 line 30 (10 bolts)    6 from stock and 4 on PO1001 split 7 and 3
//   BOLT-M8's stock settings    reorder at 200, 500 at a time, 7 days' lead
#include "roadtest.h"

#include "core/frmmain.h"
#include "documents/frmaddonsalespopup.h"
#include "documents/frmalternateitemdisplay.h"
#include "documents/frminventorydetailsinquiry.h"
#include "documents/frmlinefrieght.h"
#include "documents/frmlineqtydimensions.h"
#include "documents/frmqtybreakdisplay.h"
#include "documents/frmsourcequantities.h"
#include "inventory/availability/frminventoryavailability.h"
#include "jobs/frmjoborders.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "sales/frmsalesorders.h"

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

using sales::TfrmSalesOrders;

class LineToolsRoadTest : public demotest::ScreenRoadTest {
protected:
    // The line bar's button of that name, shown and clicked.
    static void clickLineButton(QWidget *screen, const char *name)
    {
        auto *b = screen->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(b) << "no " << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name << " is not offered";
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // Runs fn on the dialog of that title and class, checked to fit the
    // screen; the dialog must have come up.
    template <class Dialog> void expectDialog(const QString &title, std::function<void(Dialog *)> fn)
    {
        onDialog(title, [fn](QWidget *w) {
            auto *d = qobject_cast<Dialog *>(w);
            ASSERT_TRUE(d) << w->metaObject()->className();
            fitsTheScreen(d);
            fn(d);
        });
    }
    void expectSeen(const QString &title) { EXPECT_TRUE(dialogSeen[title]) << "no \"" << title.toStdString() << '"'; }
    // Ctrl+Q on the order screen: the dialog of that title came up.
    void pressCtrlQ(QWidget *screen, const QString &title)
    {
        activate(screen);
        QTest::keySequence(screen, QKeySequence(QStringLiteral("Ctrl+Q")));
        settle();
        expectSeen(title);
    }

    // Add on a breakdown dialog, then each field of the new row typed, Save.
    static void addRow(documents::TLineRowsDialog *d, const std::vector<std::pair<QString, QString>> &cells)
    {
        d->acAdd->trigger();
        settle(3);
        const int row = d->DBView->currentIndex().row();
        for (const auto &[field, text] : cells)
            ROAD_STEP(typeIntoCell(d->DBView, row, field, text));
        d->acSave->trigger();
        settle(3);
    }

    QString salesLines(const QString &columns) const
    {
        return rows(QStringLiteral("select %1 from SALESLINES where ORDERNUMBER = 'SD4' order by LINENUMBER")
                        .arg(columns));
    }

    // The order's "Screen": its preview exported to PDF; the text.
    QString screenPdfOf(TfrmSalesOrders *order, const QString &file)
    {
        activate(order);
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        return previewedPdf(file, [order] {
            ui::TAction *screen = order->MasterActions->find(QStringLiteral("acDirectScreen"));
            ASSERT_TRUE(screen);
            screen->execute();
            settle(20);
        });
    }
};

TEST_F(LineToolsRoadTest, SD4sLineToolsJ1001sSourcesAndTheItemsSettings)
{
    // "Sales Orders" → SD4 → Lines: a BOLT-M8 line of 10.
    QPointer<TfrmSalesOrders> sale =
        openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"), QStringLiteral("Sales Orders"));
    ASSERT_TRUE(sale);
    fitsTheScreen(sale);
    ROAD_STEP(openRecord(sale.data(), "ORDERNUMBER", QStringLiteral("SD4")));
    ROAD_STEP(typeDocumentLine(sale.data(), QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QStringLiteral("10")));
    const QString boltKey = rows(QStringLiteral("select SYSUNIQUEID from SALESLINES where ORDERNUMBER = 'SD4' and "
                                                "LINECODE = 'BOLT-M8'"));
    ASSERT_FALSE(boltKey.isEmpty());

    // "Add-On Sale Items": both add-ons offered ticked, "Create Order Lines".
    expectDialog<documents::TfrmAddonSalesPopup>(QStringLiteral("Add-On Sales Popup"), [](auto *d) {
        ASSERT_EQ(d->tblSelection_->recordCount(), 2);
        QStringList offered;
        for (int row = 0; row < 2; ++row)
            offered << d->tblSelection_->valueAt(row, QStringLiteral("LineCode")).toString()
                           + (d->tblSelection_->valueAt(row, QStringLiteral("SelectLine")).toBool() ? QStringLiteral("+")
                                                                                                   : QStringLiteral("-"));
        EXPECT_EQ(offered, (QStringList{"NUT-M8+", "INSTALL+"}));
        EXPECT_EQ(d->btnCreate->text().remove(QLatin1Char('&')), QStringLiteral("Create Order Lines"));
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
        settle();
    });
    int mark = messageMark();
    ROAD_STEP(clickLineButton(sale, "mnuAddOnSaleItems"));
    expectSeen(QStringLiteral("Add-On Sales Popup"));
    EXPECT_EQ(messagesSince(mark), QStringList());
    EXPECT_EQ(salesLines(QStringLiteral("LINENUMBER, LINECODE, cast(ORDERQTY as numeric(18,1)), ") + money2("ORDERUNITPRICE") + ", "
                         + money2("EXTENDEDNETTPRICE") + ", " + money2("EXTENDEDTAX")
                         + ", coalesce(ADDONSALESLINKID, 0)"),
              QStringLiteral("10|INSTALL|4.0|85.00|340.00|51.00|0;20|BOLT-M8|10.0|0.38|3.80|0.57|0;"
                             "30|NUT-M8|2.0|0.10|0.20|0.03|%1;40|INSTALL|1.0|85.00|85.00|12.75|%1")
                  .arg(boltKey));

    // "Qty Break Pricing" of the bolts: 500 at 5 % and 1000 at 10 % off
    // the line's 0.38; the other three hidden.
    ASSERT_TRUE(sale->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("BOLT-M8")));
    settle();
    expectDialog<documents::TfrmQtyBreakDisplay>(QStringLiteral("Qty Break Pricing"), [](auto *d) {
        EXPECT_EQ(d->edtCode->text(), QStringLiteral("BOLT-M8"));
        QStringList shown;
        for (int n = 0; n < 5; ++n) {
            const auto &b = d->breaks[size_t(n)];
            if (!b.qty->isVisible()) {
                shown << QStringLiteral("-");
                continue;
            }
            shown << QStringLiteral("%1 %2 %3%4 %5 %6")
                         .arg(b.qtyLabel->text(), b.qty->text(), b.valueLabel->text(), b.value->text(),
                              b.unitPriceLabel->text(), b.unitPrice->text());
        }
        EXPECT_EQ(shown, (QStringList{"Qty 1 > 500 Discount % 5 Unit Price 0.36",
                                      "Qty 2 > 1000 Discount % 10 Unit Price 0.34", "-", "-", "-"}));
        d->btnClose->click();
    });
    ROAD_STEP(clickLineButton(sale, "mnuQtyBreakPricing"));
    expectSeen(QStringLiteral("Qty Break Pricing"));

    // "Alternate Item": the stainless bolt, none of it held.
    expectDialog<documents::TfrmAlternateItemDisplay>(QStringLiteral("Alternate Item"), [](auto *d) {
        EXPECT_EQ(d->grpOrderedItem->title(), QStringLiteral("Ordered Item"));
        EXPECT_EQ(d->edtItemCode->text(), QStringLiteral("BOLT-M8"));
        EXPECT_EQ(d->grpAlternateItem->title(), QStringLiteral("Alternate Item"));
        EXPECT_EQ(QStringList({d->edtAltItemCode->text(), d->edtAltItemDescription->text(),
                               d->edtAltOnhandQty->text()}),
                  QStringList({"BOLT-M8SS", "Stainless bolt M8 x 40", "0"}));
        d->btnClose->click();
    });
    ROAD_STEP(clickLineButton(sale, "mnuAlternateItem"));
    expectSeen(QStringLiteral("Alternate Item"));

    // A CABLE-2.5 line; Ctrl+Q, 3 × 2.5 m and 1 × 4 m, F12.
    ROAD_STEP(typeDocumentLine(sale.data(), QStringLiteral("Item Code"), QStringLiteral("CABLE-2.5"), QStringLiteral("1")));
    expectDialog<documents::TfrmLineQtyDimensions>(QStringLiteral("Line Qty Dimensions"), [](auto *d) {
        auto *length = d->DBView->columnByFieldName(QStringLiteral("DIMLENGTH"));
        ASSERT_TRUE(length && length->isVisible()) << "the cable's cuts have no Length";
        addRow(d, {{QStringLiteral("DIMQTY"), QStringLiteral("3")}, {QStringLiteral("DIMLENGTH"), QStringLiteral("2.5")}});
        addRow(d, {{QStringLiteral("DIMQTY"), QStringLiteral("1")}, {QStringLiteral("DIMLENGTH"), QStringLiteral("4")}});
        EXPECT_EQ(d->edtTotalQty->text(), QStringLiteral("11.5"));
        QTest::keyClick(d, Qt::Key_F12);
        settle();
    });
    pressCtrlQ(sale, QStringLiteral("Line Qty Dimensions"));
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(ORDERQTY as numeric(18,1)), %1, %2 from SALESLINES where "
                                  "ORDERNUMBER = 'SD4' and LINENUMBER = 50")
                       .arg(money2("EXTENDEDNETTPRICE"), money2("EXTENDEDTAX"))),
              QStringLiteral("CABLE-2.5|11.5|33.35|5.00"));

    // A FREIGHT line; Ctrl+Q, consignments of 5 kg and 0.1 m³ and of 3 kg,
    // F12: the line priced at 20.00.
    ROAD_STEP(typeDocumentLine(sale.data(), QStringLiteral("Descriptor Code"), QStringLiteral("FREIGHT"),
                               QStringLiteral("1")));
    expectDialog<documents::TfrmLineFrieght>(QStringLiteral("Line Freight"), [](auto *d) {
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("0.00"));
        addRow(d, {{QStringLiteral("DIMWEIGHT"), QStringLiteral("5")}, {QStringLiteral("DIMVOLUME"), QStringLiteral("0.1")}});
        addRow(d, {{QStringLiteral("DIMWEIGHT"), QStringLiteral("3")}});
        EXPECT_EQ(d->edtCalculatedPrice->text(), QStringLiteral("20.00"));
        QTest::keyClick(d, Qt::Key_F12);
        settle();
    });
    pressCtrlQ(sale, QStringLiteral("Line Freight"));
    EXPECT_EQ(rows(QStringLiteral("select cast(F.DIMWEIGHT as numeric(18,1)), cast(F.DIMRATE as numeric(18,2)) from "
                                  "SALESLINEDIMLIST F join SALESLINES L on L.SYSUNIQUEID = F.HEADERSYSUNIQUEID where "
                                  "L.ORDERNUMBER = 'SD4' and L.LINECODE = 'FREIGHT' order by F.SYSUNIQUEID")),
              QStringLiteral("5.0|12.50;3.0|7.50"));

    // Save; the order's stored lines and totals, and the same on its PDF.
    mark = messageMark();
    sale->acSave->trigger();
    settle();
    EXPECT_FALSE(sale->qryMasterEntry_->isEditing()) << shownSince(mark).toStdString();
    EXPECT_EQ(salesLines(QStringLiteral("LINENUMBER, LINECODE, ") + money2("ORDERUNITPRICE") + ", " + money2("CUSTOMERUNITPRICE")
                         + ", cast(DISCOUNTPERCENT as numeric(18,2)), " + money2("EXTENDEDNETTPRICE") + ", "
                         + money2("EXTENDEDTAX") + ", " + money2("EXTENDEDTOTALPRICE")),
              QStringLiteral("10|INSTALL|85.00|85.00|0.00|340.00|51.00|391.00;20|BOLT-M8|0.38|0.38|0.00|3.80|0.57|4.37;"
                             "30|NUT-M8|0.10|0.12|16.67|0.20|0.03|0.23;40|INSTALL|85.00|85.00|0.00|85.00|12.75|97.75;"
                             "50|CABLE-2.5|2.90|2.90|0.00|33.35|5.00|38.35;60|FREIGHT|20.00|20.00|0.00|20.00|3.00|23.00"));
    const QString text = screenPdfOf(sale, QStringLiteral("sd4.pdf"));
    const QList<QStringList> printed{{"BOLT-M8", "10", "0.38", "3.80"},  {"NUT-M8", "2", "0.10", "16.67", "0.20"},
                                     {"INSTALL", "1", "85.00", "85.00"}, {"CABLE-2.5", "11.5", "2.90", "33.35"},
                                     {"FREIGHT", "1", "20.00", "20.00"}, {"Sub Total", "482.35"},
                                     {"Tax", "72.35"},                   {"Total", "554.70"}};
    for (const QStringList &words : printed)
        EXPECT_TRUE(lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << ":\n"
                                            << text.toStdString();
    sale->close();
    settle();

    // "Job Orders" → J1001 → the bolts' line → Line Source: "Edit Source
    // Quantities", 7 from stock and 3 on order, "Ok".
    QPointer<jobs::TfrmJobOrders> job =
        openFromMenu<jobs::TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"), QStringLiteral("Job Orders"));
    ASSERT_TRUE(job);
    fitsTheScreen(job);
    ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
    ASSERT_TRUE(job->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), 30));
    settle();
    QWidget *sourcePage = job->findChild<QWidget *>(QStringLiteral("tsLineSource"));
    ASSERT_TRUE(sourcePage);
    for (QTabWidget *tabs : job->findChildren<QTabWidget *>())
        if (tabs->indexOf(sourcePage) >= 0)
            tabs->setCurrentWidget(sourcePage);
    settle();
    ASSERT_TRUE(sourcePage->isVisible()) << "no Line Source page";
    expectDialog<documents::TfrmSourceQuantities>(QStringLiteral("Source Quantities"), [](auto *d) {
        ASSERT_EQ(d->tblBatchLists_->recordCount(), 2);
        EXPECT_EQ(d->edtLineQty->text(), QStringLiteral("10"));
        ROAD_STEP(typeIntoCell(d->DBView, 0, QStringLiteral("SourceQty"), QStringLiteral("7")));
        ROAD_STEP(typeIntoCell(d->DBView, 1, QStringLiteral("SourceQty"), QStringLiteral("3")));
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
        settle();
        EXPECT_FALSE(d->isVisible()) << "\"Ok\" left the dialog open";
    });
    mark = messageMark();
    ROAD_STEP(clickLineButton(job, "btnSourceQuantities"));
    expectSeen(QStringLiteral("Source Quantities"));
    EXPECT_EQ(messagesSince(mark), QStringList());
    EXPECT_EQ(rows(QStringLiteral("select S.SUPPLYMETHOD, cast(S.SOURCEQTY as numeric(18,1)), coalesce(S.SUPPLIER, '') "
                                  "from JOBLINESOURCE S join JOBLINES L on L.SYSUNIQUEID = S.HEADERSYSUNIQUEID where "
                                  "L.ORDERNUMBER = 'J1001' and L.LINENUMBER = 30 order by S.SOURCEQTY desc")),
              QStringLiteral("Supply from Stock|7.0|;Source on Demand|3.0|Harbour Fasteners"));
    EXPECT_EQ(job->qryLineSource_->recordCount(), 2) << "the rows were not read again";
    job->close();
    settle();

    // Inventory → "Inventory Availability" on BOLT-M8: "Item Info".
    auto *avail = openFromMenu<inventory::TfrmInventoryAvailability>(
        main->InventoryMenu, QStringLiteral("acInventoryAvailability"), QStringLiteral("Inventory Availability"));
    ASSERT_TRUE(avail);
    fitsTheScreen(avail);
    avail->pcMaster->setCurrentWidget(avail->tsList);
    settle();
    ASSERT_TRUE(avail->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("BOLT-M8")));
    avail->pcMaster->setCurrentWidget(avail->tsEntry);
    settle();
    fitsTheScreen(avail);
    expectDialog<documents::TfrmInventoryDetailsInquiry>(QStringLiteral("Inventory Details Inquiry"), [](auto *d) {
        QStringList captions;
        for (QLabel *l : d->template findChildren<QLabel *>())
            captions << l->text();
        for (const char *caption : {"Reorder Level", "Min Reorder Qty", "Lead Time (Days)"})
            EXPECT_TRUE(captions.contains(QLatin1String(caption))) << caption;
        EXPECT_EQ(QStringList({d->edtReorderLevel->text(), d->edtReorderQty->text(), d->edtLeadTime->text(),
                               d->edtAlternateItemCode->text()}),
                  QStringList({"500", "1000", "7", "BOLT-M8SS"}));
        d->btnClose->click();
    });
    ROAD_STEP(clickLineButton(avail, "btnItemInfo"));
    expectSeen(QStringLiteral("Inventory Details Inquiry"));
    avail->close();
    settle();
}

} // namespace
