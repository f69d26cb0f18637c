// The counter sale road through the real windows at 1366x768, on the
// demonstration company as a counter clerk drives it: "Sales Orders" →
// SO6 → Lines, the line's "Line Source", "Line Properties" and "Picked
// Lines" pages; Ctrl+I invoices and prints it, a second Ctrl+I answered
// "No" writes nothing; SD4's picking prefilled; then "Pricing" → "Order
// Pricing Matrix", a rule typed, and SD4 saved again and repriced by it.
// Each window lies whole on the screen; the stored rows are read back at
// every write. The figures, by hand from the demo rows (GST 15 %):
//
//   SO6 (Quay Cafe)       NUT-M8 20 × 0.12 = 2.40, BOLT-M8 20 × 0.45 = 9.00:
//                         nett 11.40, tax 0.36 + 1.35 = 1.71, total 13.11
//   SD4 (Harbour Marine)  INSTALL 4 h at 85.00: 4 left to pick
//   a rule "All"/"All"    "Order Value" from 100, "Fixed Discount" 10: SD4's
//                         340.00 reaches it, 85.00 less 10 % = 76.50,
//                         nett 306.00, tax 45.90
#include "roadtest.h"

#include "core/frmmain.h"
#include "documents/linesources.h"
#include "items/pricing/frmorderpricingmatrix.h"
#include "platform/db/decimal.h"
#include "platform/ui/actions.h"
#include "sales/frmsalesorders.h"
#include "sales/frmsalespickprefill.h"
#include "sales/frmsopicking.h"
#include "sales/salesorderlinepages.h"

#include <QDateEdit>
#include <QFile>
#include <QTabWidget>

namespace {

using sales::TfrmSalesOrders;
using sales::TSalesOrderLinePages;

class CounterSaleRoadTest : public demotest::ScreenRoadTest {
protected:
    // The grids whose columns are wider than the window by design: the
    // order's and the picking's lines (every price or tracking column of a
    // line) and the matrix's rules (both levels, their codes, the band, the
    // style and the dates).
    inline static const QStringList kOrderLinesGrid{QStringLiteral("DBViewLines")};
    inline static const QStringList kRulesGrid{QStringLiteral("DBView")};

    static void showPage(TfrmSalesOrders *f, int index)
    {
        f->lineEntryPages()->setCurrentIndex(index);
        settle();
        ASSERT_EQ(f->lineEntryPages()->currentIndex(), index);
    }

    // Ctrl+I on the order screen, as the user presses it.
    static void ctrlI(TfrmSalesOrders *f)
    {
        activate(f);
        QTest::keyClick(f, Qt::Key_I, Qt::ControlModifier);
        settle(20);
    }

    // Each invoice of SO6, oldest first: nett/tax/total.
    QString invoicesOfSO6() const
    {
        return rows(QStringLiteral("select %1, %2, %3 from SALESINVOICEHEADER where ONESTEPORDERNUMBER = 'SO6' "
                                   "order by SYSUNIQUEID")
                        .arg(money2("INVOICENETTAMOUNT"), money2("INVOICETAXAMOUNT"), money2("INVOICETOTALAMOUNT")));
    }
    QString picksOfSO6() const
    {
        return rows(QStringLiteral("select LINECODE, cast(sum(PICKEDQTY) as integer), cast(sum(INVOICEDQTY) as "
                                   "integer) from SALESDELLINESPICKED where ORDERNUMBER = 'SO6' group by LINECODE "
                                   "order by LINECODE"));
    }
};

TEST_F(CounterSaleRoadTest, SO6sLinePagesOneStepInvoiceSD4sPrefillAndAnOrderDiscount)
{
    // "Sales Orders" → SO6 → Lines.
    QPointer<TfrmSalesOrders> sale =
        openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"), QStringLiteral("Sales Orders"));
    ASSERT_TRUE(sale);
    fitsTheScreen(sale, kOrderLinesGrid);
    ROAD_STEP(openRecord(sale.data(), "ORDERNUMBER", QStringLiteral("SO6")));
    fitsTheScreen(sale, kOrderLinesGrid);
    picture(sale, QStringLiteral("so6-lines"));
    ASSERT_TRUE(sale->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("NUT-M8")));
    settle();
    const QString nutKey =
        rows(QStringLiteral("select SYSUNIQUEID from SALESLINES where ORDERNUMBER = 'SO6' and LINECODE = 'NUT-M8'"));
    ASSERT_FALSE(nutKey.isEmpty());
    const QVariantMap nut{{QStringLiteral("K"), nutKey}};

    // "Line Source": the row the line was given; the only one stays.
    ROAD_STEP(showPage(sale, TSalesOrderLinePages::LineSource));
    fitsTheScreen(sale, kOrderLinesGrid);
    picture(sale, QStringLiteral("so6-line-source"));
    const QString sources = QStringLiteral("select count(*) from SALESLINESOURCE where HEADERSYSUNIQUEID = :K");
    ASSERT_EQ(rows(sources, nut), QStringLiteral("1"));
    EXPECT_EQ(sale->LinePages->qryLineSource_->recordCount(), 1);
    int mark = messageMark();
    sale->acDelete->trigger();
    settle();
    // The delete is confirmed first, as every delete is; then refused.
    EXPECT_EQ(messagesSince(mark).value(1), QLatin1String(documents::kOnlySourceRow)) << shownSince(mark).toStdString();
    EXPECT_EQ(rows(sources, nut), QStringLiteral("1"));

    // "Line Properties": the gate code typed and stored on the line.
    ROAD_STEP(showPage(sale, TSalesOrderLinePages::LineProperties));
    sale->acAdd->trigger();
    settle();
    db::SqlDataSet *props = sale->LinePages->qryLineProperties_;
    ASSERT_EQ(props->state(), db::DataSetState::Insert);
    ROAD_STEP(typeIntoCell(sale->LinePages->DBViewLineProperties, props->recNo(), QStringLiteral("PROPERTYNAME"),
                           QStringLiteral("Gate Code")));
    ROAD_STEP(typeIntoCell(sale->LinePages->DBViewLineProperties, props->recNo(), QStringLiteral("PROPERTYVALUE"),
                           QStringLiteral("4471")));
    mark = messageMark();
    sale->acSave->trigger();
    settle();
    EXPECT_FALSE(props->isEditing()) << shownSince(mark).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, LINECODE, PROPERTYNAME, PROPERTYVALUE from SALESLINEPROPERTIES "
                                  "where HEADERSYSUNIQUEID = :K"),
                   nut),
              QStringLiteral("SO6|NUT-M8|Gate Code|4471"));
    fitsTheScreen(sale, kOrderLinesGrid);
    picture(sale, QStringLiteral("so6-line-properties"));

    // "Picked Lines": a counter order's picks may be added; none yet.
    ROAD_STEP(showPage(sale, TSalesOrderLinePages::PickedLines));
    EXPECT_TRUE(sale->acAdd->isVisible());
    EXPECT_EQ(sale->LinePages->qryActualIssues_->recordCount(), 0);
    fitsTheScreen(sale, kOrderLinesGrid);
    picture(sale, QStringLiteral("so6-picked-lines"));

    // Ctrl+I: picked, invoiced and printed on the PDF printer.
    const int nutOnHand = rows(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) from INVENTORY "
                                              "where ITEMCODE = 'NUT-M8'"))
                              .toInt();
    QFile::remove(printedPdf);
    mark = messageMark();
    ROAD_STEP(ctrlI(sale));
    EXPECT_EQ(invoicesOfSO6(), QStringLiteral("11.40|1.71|13.11")) << shownSince(mark).toStdString();
    EXPECT_EQ(picksOfSO6(), QStringLiteral("BOLT-M8|20|20;NUT-M8|20|20"));
    EXPECT_EQ(rows(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) from INVENTORY "
                                  "where ITEMCODE = 'NUT-M8'"))
                  .toInt(),
              nutOnHand - 20);
    const QString invoice =
        rows(QStringLiteral("select INVOICENUMBER from SALESINVOICEHEADER where ONESTEPORDERNUMBER = 'SO6'"));
    ASSERT_FALSE(invoice.isEmpty());
    ASSERT_TRUE(QFile::exists(printedPdf)) << "no invoice was printed: " << shownSince(mark).toStdString();
    const QString text = pdfText(printedPdf);
    for (const QStringList &words : QList<QStringList>{{invoice}, {"Quay Cafe"}, {"NUT-M8", "20", "0.12", "2.40"},
                                                       {"BOLT-M8", "20", "0.45", "9.00"}, {"11.40"}, {"1.71"},
                                                       {"13.11"}})
        EXPECT_TRUE(lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << ":\n" << text.toStdString();
    EXPECT_TRUE(sale->btnInvoices->isEnabled());
    // The picks show on the page, as stored.
    ASSERT_TRUE(sale->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("NUT-M8")));
    settle();
    ROAD_STEP(showPage(sale, TSalesOrderLinePages::PickedLines));
    EXPECT_EQ(sale->LinePages->qryActualIssues_->recordCount(), 1);
    fitsTheScreen(sale, kOrderLinesGrid);
    picture(sale, QStringLiteral("so6-picked-after-invoice"));

    // Ctrl+I again, nothing changed, "No": nothing new.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        if (r.text.startsWith(QLatin1String("There are no quantity changes")))
            return int(ui::mrNo);
        return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    mark = messageMark();
    ROAD_STEP(ctrlI(sale));
    const QStringList asked = messagesSince(mark);
    ASSERT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asked.first().startsWith(QLatin1String("There are no quantity changes"))) << asked.first().toStdString();
    EXPECT_EQ(invoicesOfSO6(), QStringLiteral("11.40|1.71|13.11"));
    EXPECT_EQ(picksOfSO6(), QStringLiteral("BOLT-M8|20|20;NUT-M8|20|20"));
    EXPECT_TRUE(sale->btnInvoices->isEnabled());
    sale->close();
    settle();

    // SD4's picking: "Prefill Pick Lines" for the order, today.
    core::CallOpenRoutine(QStringLiteral("ShowSalesOrderPicking"), {QStringLiteral("SD4"), QDate::currentDate()});
    settle();
    QPointer<sales::TfrmSOPicking> picking = sales::salesOrderPickingScreen();
    ASSERT_TRUE(picking) << "no picking screen for SD4";
    activate(picking);
    settle();
    fitsTheScreen(picking, kOrderLinesGrid);
    onDialog(QStringLiteral("Prefill Sales Order Pick Qty's"), [](QWidget *w) {
        auto *d = qobject_cast<sales::TfrmSalesPickPrefill *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        picture(d, QStringLiteral("sd4-prefill"));
        EXPECT_EQ(d->edtOrderNo->text(), QStringLiteral("SD4"));
        EXPECT_FALSE(d->edtOrderNo->isEnabled());
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        settle();
    });
    mark = messageMark();
    QTest::mouseClick(picking->btnPrefill, Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogSeen[QStringLiteral("Prefill Sales Order Pick Qty's")]) << "no prefill dialog";
    EXPECT_EQ(messagesSince(mark), QStringList());
    ASSERT_EQ(picking->tblIssues_->recordCount(), 1);
    EXPECT_EQ(picking->tblIssues_->valueAt(0, QStringLiteral("LineCode")).toString(), QStringLiteral("INSTALL"));
    EXPECT_EQ(db::Decimal::parse(picking->tblIssues_->valueAt(0, QStringLiteral("PickedQty")).toString()).rescaled(2).toString(),
              QStringLiteral("4.00"));
    EXPECT_EQ(picking->tblIssues_->valueAt(0, QStringLiteral("PickDate")).toDate(), QDate::currentDate());
    fitsTheScreen(picking, kOrderLinesGrid);
    picture(picking, QStringLiteral("sd4-picking"));
    // The prefilled rows are only typed: nothing is stored until posted.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from SALESDELLINESPICKED where ORDERNUMBER = 'SD4'")),
              QStringLiteral("0"));
    picking->close();
    settle();

    // "Pricing" → "Order Pricing Matrix": "All"/"All", "Order Value" from
    // 100, "Fixed Discount" 10.
    auto *matrix = openFromMenu<items::TfrmOrderPricingMatrix>(main->PricingMenu, QStringLiteral("acOrderPricingMatrix"),
                                                               QStringLiteral("Order Pricing Matrix"));
    ASSERT_TRUE(matrix);
    fitsTheScreen(matrix, kRulesGrid);
    matrix->acAdd->trigger();
    settle();
    db::DataSet *rule = matrix->qryMaster_;
    ASSERT_EQ(rule->state(), db::DataSetState::Insert);
    const int at = rule->recNo();
    ROAD_STEP(typeIntoCell(matrix->DBView, at, QStringLiteral("ORDERPRICEFOR"), QStringLiteral("Order Value")));
    ROAD_STEP(typeIntoCell(matrix->DBView, at, QStringLiteral("ORDERPRICEVALUE"), QStringLiteral("100")));
    ROAD_STEP(typeIntoCell(matrix->DBView, at, QStringLiteral("ORDERPRICESTYLE"), QStringLiteral("Fixed Discount")));
    ROAD_STEP(typeIntoCell(matrix->DBView, at, QStringLiteral("FIXEDDISCOUNT"), QStringLiteral("10")));
    ROAD_STEP(typeIntoCell(matrix->DBView, at, QStringLiteral("MATRIXDESCRIPTION"),
                           QStringLiteral("10 % off 100.00 or more")));
    mark = messageMark();
    matrix->acSave->trigger();
    settle();
    EXPECT_FALSE(rule->isEditing()) << shownSince(mark).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ORDERPRICELEVEL, PRODUCTLEVEL, ORDERPRICEFOR, cast(ORDERPRICEVALUE as "
                                  "numeric(18,2)), ORDERPRICESTYLE, cast(FIXEDDISCOUNT as numeric(18,2)) from "
                                  "ORDERPRICEMATRIX where MATRIXDESCRIPTION = '10 % off 100.00 or more'")),
              QStringLiteral("All|All|Order Value|100.00|Fixed Discount|10.00"));
    fitsTheScreen(matrix, kRulesGrid);
    picture(matrix, QStringLiteral("order-pricing-matrix"));
    matrix->close();
    settle();

    // SD4 saved again: its labour line 10 % off.
    sale = openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"), QStringLiteral("Sales Orders"));
    ASSERT_TRUE(sale);
    ROAD_STEP(openRecord(sale.data(), "ORDERNUMBER", QStringLiteral("SD4")));
    ASSERT_TRUE(sale->qryDetailLines_->locate(QStringLiteral("LINECODE"), QStringLiteral("INSTALL")));
    settle();
    sale->qryDetailLines_->edit();
    ROAD_STEP(type(editor(sale, "edtOrderQty"), QStringLiteral("4")));
    settle(3);
    mark = messageMark();
    sale->acSave->trigger();
    settle(20);
    EXPECT_FALSE(sale->qryDetailLines_->isEditing()) << shownSince(mark).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, %1, %2, cast(DISCOUNTPERCENT as numeric(18,2)), %3, %4 from "
                                  "SALESLINES where ORDERNUMBER = 'SD4' order by LINENUMBER")
                       .arg(money2("CUSTOMERUNITPRICE"), money2("ORDERUNITPRICE"), money2("EXTENDEDNETTPRICE"),
                            money2("EXTENDEDTAX"))),
              QStringLiteral("INSTALL|85.00|76.50|10.00|306.00|45.90"));
    EXPECT_EQ(fieldText(sale->qryDetailLines_, "ORDERUNITPRICE").toDouble(), 76.5) << "the lines were not read again";
    fitsTheScreen(sale, kOrderLinesGrid);
    picture(sale, QStringLiteral("sd4-repriced"));
    sale->close();
    settle();
}

} // namespace
