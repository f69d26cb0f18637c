// The job screen's speed-entry order: every editor of the "Job Line" page
// chosen, each by its caption and name, is the longest order the user can
// store; the rules must hold it whole for the screen to read it back.
#include "../documents/linestest.h"

#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {

using jobs::TfrmJobOrders;

class JobSpeedEntryTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        jobs::RegisterJobScreens();
        jobs::jobOrderState() = {};
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmJobOrders *>(w))
                w->close();
        settle();
        jobs::jobOrderState() = {};
        LinesTest::TearDown();
    }

    TfrmJobOrders *openJ1()
    {
        jobs::ShowJobOrders(QStringLiteral("J1"));
        TfrmJobOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                f = s;
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }
};

// Every editor of the page chosen: the whole order is stored in every rules
// row and the screen shown afterwards uses it as stored.
TEST_F(JobSpeedEntryTest, TheLongestChosenOrderIsStoredAndRead)
{
    exec(QStringLiteral("update JOBRULES set SPEEDENTRY = 1"));
    TfrmJobOrders *f = openJ1();
    ASSERT_TRUE(f);
    QWidget *page = f->findChild<QWidget *>(QStringLiteral("tsJobLine"));
    ASSERT_TRUE(page);
    // Each editor by the caption beside it (a check box by its own text),
    // as the order lists them.
    QStringList entries;
    for (QLabel *label : page->findChildren<QLabel *>())
        if (label->buddy() && !label->buddy()->objectName().isEmpty())
            entries << label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed() + QLatin1Char('=')
                           + label->buddy()->objectName();
    for (QCheckBox *check : page->findChildren<QCheckBox *>())
        if (!check->text().isEmpty())
            entries << check->text().remove(QLatin1Char('&')) + QLatin1Char('=') + check->objectName();
    entries.removeDuplicates();
    ASSERT_GE(entries.size(), 25) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("Order Qty=edtOrderQty"))) << entries.join('|').toStdString();
    const QString order = entries.join(QStringLiteral("\r\n"));
    f->close();
    settle();

    exec(QStringLiteral("update JOBRULES set SPEEDENTRYORDERJO = :T"), {{QStringLiteral("T"), order}});
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select SPEEDENTRYORDER from JOBRULES"))), order)
        << order.size() << " characters";
    refreshReads();
    ASSERT_TRUE(openJ1());
    EXPECT_EQ(jobs::jobOrderState().SpeedEntryOrder, order);
}

} // namespace
