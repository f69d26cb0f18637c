// The job values road of a user on the demonstration company at 1366x768:
// "Job Orders" from the main menu, the winch job J1001, "Job Values" from
// its Related menu. The screen opens on the job with the figures the
// database keeps for it: 10 bolts planned at 0.18 (1.80), six hours of
// installation and four of fitting (10 hours), nothing done yet, the
// projection the plan, and the margins worked out from 535.50 of price.
#include "roadtest.h"

#include "jobs/frmjoborders.h"
#include "jobs/frmjobvalues.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using jobs::TfrmJobOrders;
using jobs::TfrmJobValues;

const QString kJobValuesShots = QStringLiteral("/tmp/jobvaluesroad");

class JobValuesRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        qputenv("TARVANE_ROAD_SHOTS", kJobValuesShots.toUtf8());
    }

    void TearDown() override
    {
        for (QWidget *w : std::initializer_list<QWidget *>{values, job})
            if (w)
                w->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    static QString textOf(QWidget *s, const char *name)
    {
        auto *w = s->findChild<QWidget *>(QLatin1String(name));
        EXPECT_TRUE(w) << "no " << name;
        if (auto *l = qobject_cast<QLineEdit *>(w))
            return l->text();
        if (w)
            if (auto *inner = w->findChild<QLineEdit *>())
                return inner->text();
        return QString();
    }

    QPointer<TfrmJobOrders> job;
    QPointer<TfrmJobValues> values;
};

TEST_F(JobValuesRoadTest, TheWinchJobsValuesFromItsMenu)
{
    job = openFromMenu<TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"), QStringLiteral("Job Orders"));
    ASSERT_TRUE(job);
    ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
    ROAD_STEP(runRelated(job, QStringLiteral("Job Values")));
    values = active<TfrmJobValues>(QStringLiteral("Job Values"));
    ASSERT_TRUE(values);
    EXPECT_EQ(values->pcMaster->currentWidget(), values->tsEntry);
    EXPECT_EQ(textOf(values, "edtOrderNumber"), QStringLiteral("J1001"));
    EXPECT_EQ(values->lblCustomer->text(), QStringLiteral("Customer"));

    // What the database keeps for the job: the posted time sheet's 9.25
    // hours of FITTING at 40.00 are 370.00 of actual cost, more than the
    // 1.80 planned, so nothing remains, 370.00 is projected and in WIP.
    EXPECT_EQ(rows(QStringLiteral("select JOBPLANNEDCOSTS, cast(JOBPLANNEDTIME as numeric(9,2)), JOBACTUALCOSTS, "
                                  "JOBPROJECTEDCOSTS, JOBREMAININGCOSTS, ORIGINALORDERAMOUNT, JOBPROJECTEDPRICE, "
                                  "INVOICEDCOST, CURRENTWIPVALUE from JOBHEADER where ORDERNUMBER = 'J1001'")),
              QStringLiteral("1.80|10.00|370.00|370.00|0.00|535.50|535.50|0.00|370.00"));
    // What the screen shows of it.
    EXPECT_EQ(textOf(values, "edtPlannedCosts"), QStringLiteral("1.80"));
    EXPECT_EQ(textOf(values, "edtProjectedCosts"), QStringLiteral("370.00"));
    EXPECT_EQ(textOf(values, "edtCostRemaining"), QStringLiteral("0.00"));
    EXPECT_EQ(textOf(values, "edtOriginalOrderAmount"), QStringLiteral("535.50"));
    // (535.50 - 1.80) / 535.50: 99.66 planned; nothing invoiced yet
    EXPECT_EQ(textOf(values, "edtPlannedMarginPercent"), QStringLiteral("99.66"));
    EXPECT_EQ(textOf(values, "edtPlannedMarginPercentProjected"), QStringLiteral("99.66"));
    // (535.50 - 370.00) / 535.50 on the projected cost
    EXPECT_EQ(textOf(values, "edtPlannedMarginPercentProjInv"), QStringLiteral("30.91"));
    EXPECT_EQ(textOf(values, "edtPriceVariancePercentProjected"), QStringLiteral("0.00"));
    EXPECT_EQ(textOf(values, "edtPlannedMarginPercentInv"), QStringLiteral("0.00"));
    for (const char *group : {"grpPlannedInvoices", "grpPlannedProjected", "grpCostProgress", "grpTimeProgress", "grpWIP"})
        EXPECT_TRUE(values->findChild<QGroupBox *>(QLatin1String(group))) << group;
    // The company estimates no completion at job level: nothing to type.
    EXPECT_FALSE(values->findChild<QWidget *>(QStringLiteral("chkCostOverride"))->isEnabled());
    fitsTheScreen(values);
    picture(values, QStringLiteral("01-job-values-detail"));
    values->pcMaster->setCurrentWidget(values->tsList);
    settle();
    fitsTheScreen(values);
    picture(values, QStringLiteral("02-job-values-list"));
}

} // namespace
