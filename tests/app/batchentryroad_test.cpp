// The batch entry road through the real windows at 1366x768 on the
// demonstration company: "Sales Orders" → SD4 → Lines → "Lists" → SHOP-KIT
// with every quantity doubled; "Items" in the live batch of the order (a
// cable added and kept); "Catalogue Items" on the demonstration's one
// catalogue HF-2026, a line of it added; SD4 shown and exported to PDF; the stored lines read back. The
// figures, by hand from the demo rows (Harbour Marine buys at TRADE, 15 %
// off the bolt's list price only):
//
//   SD4 as the demo leaves it  10 INSTALL 4 h at 85.00
//   SHOP-KIT × 2               20 BOLT-M8 4 (0.45 less 15 % = 0.38: 1.52),
//                              30 NUT-M8 8 (0.12: 0.96), 40 INSTALL 2
//                              (170.00); the hour of FITTING is labour, not
//                              offered to a sales order
//   "Items"                    50 CABLE-2.5 1
//   "Catalogue Items"          60 NUT-M10 1 of HF-2026: its 0.15 with the
//                              catalogue's TRADE rule of 20 % on top, 0.18
#include "roadtest.h"
#include "../documents/picklisttest.h"

#include "core/frmmain.h"
#include "documents/frmbatchlists.h"
#include "documents/frmbatchpickers.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlinespage.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using sales::TfrmSalesOrders;

class BatchEntryRoadTest : public demotest::ScreenRoadTest {
protected:
    QAbstractButton *bar(const char *name) const { return sale->findChild<QAbstractButton *>(QLatin1String(name)); }

    void onBatchScreen(const char *button, const QString &title, const std::function<void(QWidget *)> &fn)
    {
        onDialog(title, [fn](QWidget *w) {
            settle(5);
            // Its lists and pickers hold the columns of their masters.
            fitsTheScreen(w, {QStringLiteral("DBView")});
            fn(w);
        });
        QAbstractButton *b = bar(button);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        ASSERT_TRUE(dialogSeen[title]) << button << " opened nothing";
    }

    QPointer<TfrmSalesOrders> sale;
};

TEST_F(BatchEntryRoadTest, ListItemsAndCatalogueLinesIntoSD4)
{
    sale = openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"), QStringLiteral("Sales Orders"));
    ASSERT_TRUE(sale);
    fitsTheScreen(sale);
    ROAD_STEP(openRecord(sale.data(), "ORDERNUMBER", QStringLiteral("SD4")));
    liesOnTheScreen(sale);

    // No list was given to the order: the lists are offered first.
    QStringList offered;
    onDialog(QStringLiteral("Select a List"), [&offered](QWidget *w) {
        offered = documentstest::takeFromPickList(w, QStringLiteral("LISTCODE"), QStringLiteral("SHOP-KIT"));
    });
    ROAD_STEP(onBatchScreen("mnuLists", QStringLiteral("Batch Entry - Lists"), [](QWidget *w) {
        auto *s = qobject_cast<documents::TfrmBatchLists *>(w);
        ASSERT_TRUE(s);
        (void)QTest::qWaitFor([s] { return s->qryDetailLines_->isActive(); }, 5000);
        EXPECT_EQ(s->edtListDescription->text(), QStringLiteral("Shop fitting kit"));
        EXPECT_EQ(s->qryDetailLines_->recordCount(), 3) << "the labour line is not offered";
        s->edtMultiplyBy->selectAll();
        QTest::keyClicks(s->edtMultiplyBy, QStringLiteral("2"));
        QTest::keyClick(s->edtMultiplyBy, Qt::Key_Return);
        QTest::mouseClick(s->btnSelectAll, Qt::LeftButton);
        settle();
        picture(s, QStringLiteral("batchlists-shopkit"));
        QTest::mouseClick(s->btnCreate, Qt::LeftButton);
        settle();
    }));
    EXPECT_TRUE(offered.contains(QStringLiteral("COUNTER-PAD"))) << offered.join(',').toStdString();
    EXPECT_EQ(rows(QStringLiteral("select LINENUMBER, LINECODE, cast(ORDERQTY as integer), ") + money2("EXTENDEDNETTPRICE")
                   + QStringLiteral(" from SALESLINES where ORDERNUMBER = 'SD4' and LINENUMBER > 10 order by LINENUMBER")),
              QStringLiteral("20|BOLT-M8|4|1.52;30|NUT-M8|8|0.96;40|INSTALL|2|170.00"));

    ROAD_STEP(onBatchScreen("mnuItems", QStringLiteral("Batch Entry - Items"), [](QWidget *w) {
        auto *s = qobject_cast<documents::TfrmBatchItems *>(w);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->liveBatch());
        ASSERT_TRUE(s->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("CABLE-2.5")));
        QTest::mouseClick(s->btnAdd, Qt::LeftButton);
        settle();
        picture(s, QStringLiteral("batchitems-live"));
        QTest::mouseClick(s->btnCreate, Qt::LeftButton);
        settle();
    }));
    ROAD_STEP(onBatchScreen("mnuCatalogue", QStringLiteral("Batch Entry - Catalogue"), [](QWidget *w) {
        auto *s = qobject_cast<documents::TfrmBatchCatalogue *>(w);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->gbMaster->title(), QStringLiteral("All Items from the (HF-2026) Catalogue"));
        ASSERT_TRUE(s->qryMaster_->locate(QStringLiteral("CATALOGUECODE"), QStringLiteral("NUT-M10")));
        QTest::mouseClick(s->btnAdd, Qt::LeftButton);
        settle();
        picture(s, QStringLiteral("batchcatalogue"));
        QTest::mouseClick(s->btnCreate, Qt::LeftButton);
        settle();
    }));
    EXPECT_EQ(rows(QStringLiteral("select LINENUMBER, CODETYPE, LINECODE, cast(ORDERQTY as integer), ")
                   + money2("ORDERUNITPRICE")
                   + QStringLiteral(" from SALESLINES where ORDERNUMBER = 'SD4' and LINENUMBER > 40 order by LINENUMBER")),
              QStringLiteral("50|Item Code|CABLE-2.5|1|%1;60|Catalogue Code|NUT-M10|1|0.18")
                  .arg(rows(QStringLiteral("select ") + money2("ORDERUNITPRICE")
                            + QStringLiteral(" from SALESLINES where ORDERNUMBER = 'SD4' and LINECODE = 'CABLE-2.5'"))));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from SALESLINESBATCHIDS where ORDERNUMBER = 'SD4'")), QStringLiteral("1"));
    // The lines page shows them, the last one current.
    EXPECT_EQ(sale->qryDetailLines_->recordCount(), 6);
    EXPECT_EQ(sale->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("NUT-M10"));
    picture(sale, QStringLiteral("salesorder-sd4-batch"));

    activate(sale);
    sale->pcMaster->setCurrentWidget(sale->tsDetail);
    settle();
    const QString text = previewedPdf(QStringLiteral("sd4-batch.pdf"), [this] {
        ui::TAction *screen = sale->MasterActions->find(QStringLiteral("acDirectScreen"));
        ASSERT_TRUE(screen);
        screen->execute();
        settle(20);
    });
    for (const QStringList &words : QList<QStringList>{{"BOLT-M8", "4", "1.52"}, {"NUT-M8", "8", "0.96"},
                                                       {"INSTALL", "2", "170.00"}, {"NUT-M10", "1", "0.18"}})
        EXPECT_TRUE(lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << ":\n" << text.toStdString();
    sale->close();
    settle();
}

} // namespace
