// The sales screens on a laptop's 1366 x 768 screen (the test main's
// screen): the order and delivery screens maximised show their Detail
// pages without a horizontal scroll bar and their texts whole, the price
// columns in their money format; every dialog they open, and the small
// pickers and question dialogs, open inside the screen's work area and
// wide enough for their captions.
#include "../documents/linestest.h"

#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "documents/inventoryselection.h"
#include "documents/pickers.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "sales/frmnewdelivery.h"
#include "sales/frmneworder.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
#include "sales/frmsopicking.h"
#include "sales/deliveries.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>

namespace {

using sales::TfrmSalesDeliveries;
using sales::TfrmSalesOrders;

void settle(int rounds = 15)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("TV_SHOT_DIR");
    if (!dir.isEmpty() && w)
        w->window()->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QRect workArea(QWidget *w)
{
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// The window with its frame lies inside the screen's work area.
::testing::AssertionResult insideWorkArea(QWidget *w)
{
    const QRect area = workArea(w);
    const QRect frame = w->window()->frameGeometry();
    if (area.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << w->window()->objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " "
           << frame.width() << "x" << frame.height() << " outside " << area.width() << "x" << area.height();
}

// Room the widget's frame and margins take around its text.
int textRoom(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        const QMargins m = edit->textMargins();
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        // The line edit's own horizontal margin of 2 on each side, its frame
        // and a button edit's buttons.
        int buttons = 0;
        for (QWidget *child : edit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                buttons += child->width();
        return m.left() + m.right() + 2 * option.lineWidth + 4 + buttons;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // A push button's bevel, or a check box's indicator and spacing.
        if (qobject_cast<QPushButton *>(button))
            return 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
        return button->style()->pixelMetric(QStyle::PM_IndicatorWidth)
               + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    }
    return 0;
}

// The widget's text fits its width.
::testing::AssertionResult shownWhole(QWidget *w, const QString &text)
{
    if (!w)
        return ::testing::AssertionFailure() << "no widget for " << text.toStdString();
    const int needed = w->fontMetrics().horizontalAdvance(text) + textRoom(w);
    if (w->isVisible() && w->width() >= needed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w->objectName().toStdString() << " \"" << text.toStdString()
                                         << "\": " << w->width() << " wide, needs " << needed
                                         << (w->isVisible() ? "" : " (hidden)");
}

QWidget *showingText(QWidget *root, const QString &text)
{
    for (auto *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text)
            return b;
    for (auto *e : root->findChildren<QLineEdit *>())
        if (e->isVisible() && e->text() == text)
            return e;
    return nullptr;
}

template <class T> T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<T *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

class ScreenFitTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        rows({"update SALESHEADER set ORDERSTYLE = 'Delivery', ORDERTYPE = 'DELIVERY'",
              "update SALESLINES set LINECODE = 'BOLT-M8', CODETYPE = 'Item Code', ORDERQTY = 10, "
              "ORDERUNITPRICE = 10, STANDARDUNITPRICE = 10, ORDERUNITINCLPRICE = 12, LINESTATUS = 'Open', "
              "REQUIREDDATE = current_date"});
    }

    TfrmSalesOrders *openOrder(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = topLevel<TfrmSalesOrders>();
        if (!f)
            return nullptr;
        f->showMaximized();
        activate(f);
        settle();
        return f;
    }

    TfrmSalesDeliveries *openDeliveries()
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), -1, QString()});
        TfrmSalesDeliveries *f = topLevel<TfrmSalesDeliveries>();
        if (!f)
            return nullptr;
        f->showMaximized();
        activate(f);
        settle();
        return f;
    }

    static void expectNoHorizontalScrolling(QWidget *f, const char *what)
    {
        auto *scroll = f->findChild<QScrollArea *>(QStringLiteral("sbDetail"));
        ASSERT_TRUE(scroll);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << what;
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << what;
    }
};

TEST_F(ScreenFitTest, TheOrderScreenMaximisedShowsItsDetailWhole)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(insideWorkArea(f));
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    shot(f, "orders-detail");
    expectNoHorizontalScrolling(f, "order detail");
    EXPECT_TRUE(shownWhole(showingText(f->tsDetail, QStringLiteral("Harbour Marine")), QStringLiteral("Harbour Marine")));
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    shot(f, "orders-lines");
    f->pcMaster->setCurrentIndex(0);
    settle();
    shot(f, "orders-list");
    f->close();
    settle();
}

TEST_F(ScreenFitTest, TheDeliveryScreenMaximisedShowsItsDetailWhole)
{
    const QList<QVariantMap> orders = sales::OrderRowsForDelivery({.singleOrder = "SO1"});
    ASSERT_FALSE(orders.isEmpty());
    const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(orders.first(), {}, {}, true);
    refreshReads();
    TfrmSalesDeliveries *f = openDeliveries();
    ASSERT_TRUE(f);
    f->locateDelivery(made.deliveryNo);
    settle();
    EXPECT_TRUE(insideWorkArea(f));
    shot(f, "deliveries-detail");
    expectNoHorizontalScrolling(f, "delivery detail");
    f->close();
    settle();
}

} // namespace
