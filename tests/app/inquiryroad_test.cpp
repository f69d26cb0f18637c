// The inquiry road on the demonstration company at 1366x768, through the
// real menus and windows: Sales → Inquiries → "Open Sales Orders", the list
// searched for "harbour" as a user types it, SD3's lines on "Lines", and
// the list's Goto entry "Sales Orders" opening SD3 on its Detail page.
#include "roadtest.h"

#include "common/screenutils.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "reporting/viewers/frminquiry.h"
#include "sales/frmsalesorders.h"

#include <QMenu>
#include <QTabWidget>

namespace {

class InquiryRoadTest : public demotest::ScreenRoadTest {
protected:
    void TearDown() override
    {
        common::CloseAllInquiries();
        settle();
        ScreenRoadTest::TearDown();
    }
};

TEST_F(InquiryRoadTest, OpenSalesOrdersSearchedLinesAndGotoTheOrder)
{
    // Sales → Inquiries lists the demonstration inquiries.
    ui::TAction *inquiries = core::dmModule()->MainActions->find(QStringLiteral("acSMSalesInquiries"));
    ASSERT_TRUE(inquiries && inquiries->execute());
    QMenu *menu = main->findMenu(QStringLiteral("mnuSalesInquiries"));
    ASSERT_TRUE(menu);
    QAction *open = nullptr;
    QStringList listed;
    for (QAction *a : menu->actions()) {
        listed << a->text();
        if (a->text() == QLatin1String("Open Sales Orders"))
            open = a;
    }
    EXPECT_TRUE(listed.contains(QStringLiteral("Customer Activity"))) << listed.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(open) << listed.join(QLatin1Char('|')).toStdString();
    open->trigger();
    settle();
    auto *inquiry = active<reporting::TfrmInquiry>(QStringLiteral("Open Sales Orders"));
    ASSERT_TRUE(inquiry);
    fitsTheScreen(inquiry, {QStringLiteral("DBView")});
    picture(inquiry, QStringLiteral("inquiry-list"));

    // The search as typed; the inquiry's statement asks to stand on the
    // first row found: the oldest open order of Harbour Marine.
    type(inquiry->GridSearch, QStringLiteral("harbour"), false);
    QTest::keyClick(inquiry->GridSearch, Qt::Key_Return);
    settle();
    QStringList customers;
    for (int row = 0; row < inquiry->MasterClone->recordCount(); ++row)
        customers << inquiry->MasterClone->valueAt(row, QStringLiteral("CUSTOMER")).toString();
    ASSERT_FALSE(customers.isEmpty());
    EXPECT_EQ(customers.count(QStringLiteral("Harbour Marine")), customers.size());
    EXPECT_EQ(fieldText(inquiry->MasterClone, "ORDERNUMBER"), QStringLiteral("SD3"));
    picture(inquiry, QStringLiteral("inquiry-searched"));

    // Enter in the list shows the card; "Lines" the row above its lines.
    inquiry->DBView->setFocus();
    QTest::keyClick(inquiry->DBView, Qt::Key_Return);
    settle();
    EXPECT_EQ(inquiry->pcInquiry->currentWidget(), inquiry->tsDetail);
    picture(inquiry, QStringLiteral("inquiry-detail"));
    inquiry->pcInquiry->setCurrentWidget(inquiry->tsLines);
    settle();
    EXPECT_EQ(fieldText(inquiry->tblHeaderInfo_, "ORDERNUMBER"), QStringLiteral("SD3"));
    QStringList codes;
    db::DataSet *lines = inquiry->DBViewDetail->dataSet();
    for (int row = 0; row < lines->recordCount(); ++row)
        codes << lines->valueAt(row, QStringLiteral("LINECODE")).toString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("BOLT-M8"), QStringLiteral("CABLE-2.5")}));
    fitsTheScreen(inquiry, {QStringLiteral("DBViewDetail"), QStringLiteral("DBViewHeader")});
    picture(inquiry, QStringLiteral("inquiry-lines"));

    // Goto → "Sales Orders" on the list opens SD3 on the order's Detail page.
    inquiry->pcInquiry->setCurrentWidget(inquiry->tsList);
    settle();
    QAction *gotoOrder = nullptr;
    for (QAction *a : inquiry->mnuGoto->actions())
        if (a->text() == QLatin1String("Sales Orders"))
            gotoOrder = a;
    ASSERT_TRUE(gotoOrder);
    gotoOrder->trigger();
    settle(20);
    auto *order = active<sales::TfrmSalesOrders>(QStringLiteral("Sales Orders"));
    ASSERT_TRUE(order);
    EXPECT_EQ(fieldText(order->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("SD3"));
    EXPECT_EQ(order->pcMaster->currentWidget(), order->tsDetail);
    picture(order, QStringLiteral("inquiry-goto-order"));
}

} // namespace
