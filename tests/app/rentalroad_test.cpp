// The counter's and the hire desk's road through the real windows at
// 1366x768, typed and clicked as a user does: Pricing → "Price Inquiry" for
// Quay Cafe, 120 of BOLT-M8, each tab, then a prospect at TRADE, the price
// the same as an order line of Quay Cafe gets; Inventory → "Mass Rental
// Availability" for HIRE over a week; "Sales Orders" → SD7 → its rental
// line's "Stock"; SD4 → Related "Sales Order Properties", a value refused
// and one added. The rows stored are read back, and each window lies whole
// on the screen with its figures shown whole.
#include "roadtest.h"

#include "core/frmmain.h"
#include "platform/ui/dbcontrols.h"
#include "sales/frmmassrentalavailability.h"
#include "sales/frmmassrentalselection.h"
#include "sales/frmpriceinquiry.h"
#include "sales/frmrentalavailability.h"
#include "sales/frmsalesorders.h"
#include "sales/frmsalesproperties.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using sales::TfrmSalesOrders;

const QString kNotSet = QStringLiteral("The property value you have entered is not one you have set");

class RentalRoadTest : public demotest::ScreenRoadTest {
protected:
    static QString day(int offset, const QString &format)
    {
        return QDate::currentDate().addDays(offset).toString(format);
    }
    static QString dateFormat() { return core::run().RunFormatSettings.shortDateFormat; }

    // The editor shows its whole text, nothing cut off at its right.
    static void showsWhole(QLineEdit *edit)
    {
        ASSERT_TRUE(edit);
        EXPECT_TRUE(edit->isVisible()) << edit->objectName().toStdString();
        const int room = edit->contentsRect().width() - 4;
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room)
            << edit->objectName().toStdString() << " cuts \"" << edit->text().toStdString() << '"';
    }

    // Each column's header caption and cells are shown whole.
    static void columnsShowWhole(QTableWidget *g)
    {
        for (int c = 0; c < g->columnCount(); ++c) {
            const QString caption = g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString();
            int widest = g->horizontalHeader()->fontMetrics().horizontalAdvance(caption);
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, c))
                    widest = std::max(widest, g->fontMetrics().horizontalAdvance(g->item(r, c)->text()));
            EXPECT_LE(widest, g->columnWidth(c)) << "column " << c << " (" << caption.toStdString() << ") cut";
        }
    }

    static QStringList rowTexts(QTableWidget *g, int row, int fromColumn = 0)
    {
        QStringList out;
        for (int c = fromColumn; c < g->columnCount(); ++c)
            out << (g->item(row, c) ? g->item(row, c)->text() : QString());
        return out;
    }
    static QStringList headerTexts(QTableWidget *g, int fromColumn = 0)
    {
        QStringList out;
        for (int c = fromColumn; c < g->columnCount(); ++c)
            out << (g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString());
        return out;
    }
    static QStringList gridRows(ui::TGridDBTableView *view)
    {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                cells << view->model()->index(r, c).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static QStringList shownPrices(const sales::TfrmPriceInquiry *f)
    {
        return {f->edtBaseSellPrice->text(), f->edtBaseSellPriceInc->text(), f->edtUnitPrice->text(),
                f->edtUnitPriceInc->text(),  f->edtExtendedPrice->text(),    f->edtExtendedPriceInc->text()};
    }
    static void pricesShowWhole(const sales::TfrmPriceInquiry *f)
    {
        for (QLineEdit *e : {f->edtBaseSellPrice, f->edtBaseSellPriceInc, f->edtUnitPrice, f->edtUnitPriceInc,
                             f->edtExtendedPrice, f->edtExtendedPriceInc})
            showsWhole(e);
    }

    // "Sales Orders" from the Sales menu (once), the order found by the
    // quick search.
    void openOrder(const QString &orderNo)
    {
        if (!order)
            order = openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"),
                                                  QStringLiteral("Sales Orders"));
        ASSERT_TRUE(order);
        activate(order);
        order->pcMaster->setCurrentWidget(order->tsList);
        settle();
        ROAD_STEP(type(order->GridSearch, orderNo, false));
        QTest::keyClick(order->GridSearch, Qt::Key_Return);
        settle();
        ASSERT_EQ(order->currentCode(), orderNo);
        fitsTheScreen(order);
    }

    QPointer<TfrmSalesOrders> order;
};

TEST_F(RentalRoadTest, QuayCafesBoltPriceIsWhatItsOrderLineGets)
{
    // Pricing → "Price Inquiry": Quay Cafe (RETAIL), 120 of BOLT-M8: its
    // break of 10 % from 100 takes 0.45 to 0.405, 0.41 to the item's
    // nearest 0.01; GST 15 %. The demo's money shows no symbol.
    auto *f = openFromMenu<sales::TfrmPriceInquiry>(main->PricingMenu, QStringLiteral("acPriceInquiry"),
                                                    QStringLiteral("Price Inquiry"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    EXPECT_TRUE(f->rbCustomer->isChecked());
    ROAD_STEP(type(f->edtCustomer, QStringLiteral("Quay Cafe")));
    ROAD_STEP(type(f->edtCode, QStringLiteral("BOLT-M8")));
    ROAD_STEP(type(f->edtQty, QStringLiteral("120")));
    settle();
    EXPECT_EQ(f->edtPriceLevel->text(), QStringLiteral("RETAIL"));
    EXPECT_EQ(f->edtDescription->text(), QStringLiteral("Steel bolt M8 x 40 zinc plated"));
    EXPECT_EQ(f->edtUnit->text(), QStringLiteral("EA"));
    // Quay Cafe's discount-matrix row takes 5 % off 100 bolts or more:
    // 0.41 × 0.95 = 0.3895. 0.45 × 1.15 = 0.5175; 0.3895 × 1.15 =
    // 0.447925; 120 × 0.3895 = 46.74, × 1.15 = 53.751.
    EXPECT_EQ(shownPrices(f), (QStringList{"0.45", "0.5175", "0.3895", "0.447925", "46.74", "53.751"}));
    pricesShowWhole(f);

    // Each tab: the route, the stock of the item, the level prices.
    f->pcInquiry->setCurrentWidget(f->tsPriceRoute);
    settle();
    const QString route = f->memPriceRoute->toPlainText();
    EXPECT_TRUE(route.contains(QStringLiteral("Price Level ( RETAIL ): 0.45"))) << route.toStdString();
    EXPECT_TRUE(route.contains(QStringLiteral("--> Qty Break ( 1 ): 0.41"))) << route.toStdString();
    fitsTheScreen(f);
    f->pcInquiry->setCurrentWidget(f->tsInventory);
    settle();
    EXPECT_TRUE(f->pcInquiry->isTabVisible(f->pcInquiry->indexOf(f->tsInventory)));
    EXPECT_EQ(f->edtOnhandQty->text().toDouble(),
              rows(QStringLiteral("select ONHANDQTY from ITEMMASTER where ITEMCODE = 'BOLT-M8'")).toDouble());
    EXPECT_GT(f->DBViewStock->model()->rowCount(), 0);
    fitsTheScreen(f);
    f->pcInquiry->setCurrentWidget(f->tsPriceLevels);
    settle();
    // RETAIL the standard 0.45; TRADE 0.45 less 15 %, 0.3825, 0.38 to the
    // nearest 0.01.
    EXPECT_EQ(gridRows(f->DBViewPriceLevels), (QStringList{"RETAIL|0.45", "TRADE|0.38"}));
    fitsTheScreen(f);

    // "Prospect" at TRADE: the customer closed and cleared, the tax that of
    // the default sales tax code (GST 15 %): 0.38 × 1.15 = 0.437; 120 × 0.38
    // = 45.60, × 1.15 = 52.44.
    QTest::mouseClick(f->rbProspect, Qt::LeftButton, {}, QPoint(5, f->rbProspect->height() / 2));
    settle();
    ASSERT_TRUE(f->rbProspect->isChecked());
    EXPECT_FALSE(f->edtCustomer->isEnabled());
    EXPECT_TRUE(f->edtCustomer->text().isEmpty());
    ROAD_STEP(type(f->edtPriceLevel, QStringLiteral("TRADE")));
    settle();
    EXPECT_EQ(shownPrices(f), (QStringList{"0.45", "0.5175", "0.38", "0.437", "45.60", "52.44"}));
    pricesShowWhole(f);
    f->close();
    settle();

    // The same 120 on Quay Cafe's quote SD2: the line is priced as the
    // inquiry priced it.
    ROAD_STEP(openOrder(QStringLiteral("SD2")));
    ROAD_STEP(typeDocumentLine(order.data(), QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"),
                               QStringLiteral("120")));
    EXPECT_EQ(rows(QStringLiteral("select cast(ORDERUNITPRICE as numeric(18,4)) from SALESLINES where ORDERNUMBER = "
                                  "'SD2' and LINECODE = 'BOLT-M8' and ORDERQTY = 120")),
              QStringLiteral("0.3895"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from SALESLINES where ORDERNUMBER = 'SD2'")), QStringLiteral("3"));
}

TEST_F(RentalRoadTest, TheTrailersFreeOverTheWeekAndOverSD7sHire)
{
    // Inventory → "Mass Rental Availability": the selection comes up with no
    // category over today to today + 7; OK without one is refused; HIRE
    // over today to today + 6 is taken.
    QString offered;
    QStringList refusal;
    bool stayedOpen = false;
    whenModalUp([](QWidget *w) { return qobject_cast<sales::TfrmMassRentalSelection *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto *s = static_cast<sales::TfrmMassRentalSelection *>(w);
                    s->activateWindow();
                    (void)QTest::qWaitFor([s] { return s->isActiveWindow(); }, 5000);
                    fitsTheScreen(s);
                    offered = s->edtCategory->text() + QLatin1Char(' ')
                              + s->edtStartDate->typedValue().toDate().toString(Qt::ISODate) + QLatin1Char(' ')
                              + s->edtEndDate->typedValue().toDate().toString(Qt::ISODate);
                    const int mark = messageMark();
                    QTest::mouseClick(s->btnOK, Qt::LeftButton);
                    QCoreApplication::processEvents();
                    refusal = messagesSince(mark);
                    stayedOpen = s->isVisible() && QApplication::focusWidget() == s->edtCategory;
                    type(s->edtCategory, QStringLiteral("HIRE"));
                    type(s->edtEndDate, day(6, s->edtEndDate->displayFormat()));
                    QTest::mouseClick(s->btnOK, Qt::LeftButton);
                });
    QAction *entry = menuEntry(main->InventoryMenu, QStringLiteral("acMassRentalAvailability"));
    ASSERT_TRUE(entry);
    entry->trigger();
    settle();
    EXPECT_EQ(offered, QStringLiteral(" %1 %2").arg(day(0, QStringLiteral("yyyy-MM-dd")),
                                                     day(7, QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(refusal, QStringList{QStringLiteral("A Category is Required")});
    EXPECT_TRUE(stayedOpen);

    // TRAILER over the week: 3 on hand; SD7's one out on day 2 and back on
    // day 5, SD8's two out on day 4 and back on day 6.
    auto *mass = active<sales::TfrmMassRentalAvailability>(QStringLiteral("Mass Rental Availability"));
    ASSERT_TRUE(mass);
    fitsTheScreen(mass);
    QTableWidget *g = mass->grdMassRentalAvailability;
    QStringList captions{"Category", "Sub Category", "Item Code", "Item Description", "Item Unit"};
    for (int d = 0; d <= 6; ++d)
        captions << day(d, dateFormat());
    EXPECT_EQ(headerTexts(g), captions);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(rowTexts(g, 0), (QStringList{"HIRE", "TOWING", "TRAILER", "Box trailer 8 x 5 braked", "EA", "3", "3",
                                           "2", "2", "0", "1", "3"}));
    columnsShowWhole(g);
    mass->close();
    settle();

    // "Sales Orders" → SD7 → Lines, its rental line: "Stock" opens the
    // trailer's balance over SD7's own hire, today + 2 to today + 5.
    ROAD_STEP(openOrder(QStringLiteral("SD7")));
    order->pcMaster->setCurrentWidget(order->tsLines);
    settle();
    ASSERT_TRUE(order->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("HIRE-TRAILER")));
    settle();
    auto *stock = order->findChild<QPushButton *>(QStringLiteral("mnuStock"));
    ASSERT_TRUE(stock);
    ASSERT_TRUE(stock->isVisible());
    QTest::mouseClick(stock, Qt::LeftButton);
    settle();
    auto *balance = active<sales::TfrmRentalAvailability>(QStringLiteral("Rental Availability (TRAILER)"));
    ASSERT_TRUE(balance);
    fitsTheScreen(balance);
    QTableWidget *b = balance->grdRentalAvailability;
    ASSERT_EQ(b->rowCount(), 4);
    // Each day captioned as the database gives the date.
    const QString iso = QStringLiteral("yyyy-MM-dd");
    EXPECT_EQ(headerTexts(b, 1), (QStringList{day(2, iso), day(3, iso), day(4, iso), day(5, iso)}));
    EXPECT_EQ(rowTexts(b, 0), (QStringList{"Opening Balance", "3", "2", "2", "0"}));
    EXPECT_EQ(rowTexts(b, 1), (QStringList{"(-) Out Qty", "1", "0", "2", "0"}));
    EXPECT_EQ(rowTexts(b, 2), (QStringList{"(+) In Qty", "0", "0", "0", "1"}));
    EXPECT_EQ(rowTexts(b, 3), (QStringList{"Closing Balance", "2", "2", "0", "1"}));
    columnsShowWhole(b);
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, cast(RENTALQTY as integer), RENTALDATEOUT - current_date, "
                                  "RENTALDATEIN - current_date from RENTALAVAILABILITY order by RENTALDATEOUT")),
              QStringLiteral("TRAILER|1|2|5;TRAILER|2|4|6"));
    balance->close();
    settle();
}

TEST_F(RentalRoadTest, SD4sFinishRefusedUnlessOneOfItsValues)
{
    // "Sales Orders" → SD4 → Related "Sales Order Properties": the Detail
    // page with the demo's Galvanised; a second Finish added, "Painted"
    // refused with the cell kept, "black oxide" taken as typed.
    ROAD_STEP(openOrder(QStringLiteral("SD4")));
    QStringList before, refusal;
    bool cellKept = false;
    QString afterSave;
    whenModalUp([](QWidget *w) { return qobject_cast<sales::TfrmSalesProperties *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto *p = static_cast<sales::TfrmSalesProperties *>(w);
                    p->activateWindow();
                    (void)QTest::qWaitFor([p] { return p->isActiveWindow(); }, 5000);
                    EXPECT_EQ(p->windowTitle(), QStringLiteral("Sales Properties"));
                    EXPECT_EQ(p->pcMaster->currentWidget(), p->tsDetail);
                    fitsTheScreen(p);
                    before = gridRows(p->DBEntryView);
                    QTest::mouseClick(p->btnAdd, Qt::LeftButton);
                    QCoreApplication::processEvents();
                    const int row = p->qryMasterEntry_->recNo();
                    typeIntoCell(p->DBEntryView, row, QStringLiteral("PROPERTYNAME"), QStringLiteral("Finish"));
                    int mark = messageMark();
                    typeIntoCell(p->DBEntryView, row, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Painted"));
                    QTest::qWait(20);
                    refusal = messagesSince(mark);
                    const QModelIndex value =
                        p->DBEntryView->model()->index(row, columnOf(p->DBEntryView, QStringLiteral("PROPERTYVALUE")));
                    QWidget *editor = p->DBEntryView->indexWidget(value);
                    cellKept = editor && p->DBEntryView->currentIndex() == value;
                    if (editor)
                        QTest::keyClick(editor, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                    typeIntoCell(p->DBEntryView, row, QStringLiteral("PROPERTYVALUE"), QStringLiteral("black oxide"));
                    mark = messageMark();
                    QTest::mouseClick(p->btnSave, Qt::LeftButton);
                    QCoreApplication::processEvents();
                    afterSave = shownSince(mark) + QLatin1Char('/') + QString::number(p->qryMasterEntry_->isEditing());
                    fitsTheScreen(p);
                    p->close();
                });
    ROAD_STEP(runRelated(order, QStringLiteral("Sales Order Properties")));
    EXPECT_EQ(before.size(), 1);
    EXPECT_TRUE(!before.isEmpty() && before.first().contains(QStringLiteral("Finish|Galvanised")))
        << before.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(refusal, QStringList{kNotSet});
    EXPECT_TRUE(cellKept);
    EXPECT_EQ(afterSave, QStringLiteral("/0"));
    EXPECT_EQ(rows(QStringLiteral("select PROPERTYNAME, PROPERTYVALUE, SOURCENAME from SALESHEADERPROPERTIES where "
                                  "ORDERNUMBER = 'SD4' order by SYSUNIQUEID")),
              QStringLiteral("Finish|Galvanised|Sales;Finish|black oxide|Sales"));
}

} // namespace
