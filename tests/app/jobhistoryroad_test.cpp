// A job's plans and history walked through the real windows at 1366x768 on
// the demonstration company, each screen from its menu: a job made from the
// winch service template task by task, with the documents of its tasks;
// the winch job J1001
// copied through "Job Order Creation" with its prices taken afresh, the
// mooring lights quote's current revision revised again, J1001's budget
// and capabilities given a row each, and the company's working week given
// a Saturday morning on "Work Times". The rows written are read back, each
// window lies whole on the screen, and a picture of each is kept
// (TARVANE_ROAD_SHOTS) for a look.
#include "roadtest.h"

#include "common/frmsubform.h"
#include "inventory/frmworktimes.h"
#include "jobs/frmjobbudgets.h"
#include "jobs/frmjobcapabilities.h"
#include "jobs/frmjoborders.h"
#include "jobs/frmnewjob.h"
#include "platform/ui/dbcontrols.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using jobs::TfrmJobOrders;
using jobs::TfrmNewJob;

const QString kHistoryShots = QStringLiteral("/tmp/jobhistoryroad");

class JobHistoryRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        qputenv("TARVANE_ROAD_SHOTS", kHistoryShots.toUtf8());
    }

    void TearDown() override
    {
        for (QWidget *w : std::initializer_list<QWidget *>{capabilities, budgets, job})
            if (w)
                w->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    static void looked(QWidget *w, const QString &name, const QStringList &knownWide = {})
    {
        fitsTheScreen(w, knownWide);
        picture(w, name);
    }

    QString orderRows(const QString &sql, const QString &order) const
    {
        return rows(sql, {{QStringLiteral("N"), order}});
    }

    // Save clicked on a subform: stored without a word.
    void saveRow(common::TfrmSubform *f)
    {
        const int mark = messageMark();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_FALSE(f->DBEntryView->dataSet()->isEditing());
    }

    // ------------------------------------------------------------ the steps

    // Jobs → Job Orders; Add; SERVICE for Harbour Marine, "Use a Template
    // for this Job" WINCH SERVICE, which is configured task by task: on
    // "Template Tasks" every task chosen; "Create Order". The job holds the
    // template's three tasks, and the WORK task's procedure sheet and drum
    // picture are now the job's.
    void makeAJobFromTheTemplate()
    {
        job = openFromMenu<TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"), QStringLiteral("Job Orders"));
        ASSERT_TRUE(job);
        onDialog(QStringLiteral("Job Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmNewJob *>(w);
            ASSERT_TRUE(d);
            type(d->edtJobType, QStringLiteral("SERVICE"));
            type(d->edtCustomer, QStringLiteral("Harbour Marine"));
            type(d->edtDescription, QStringLiteral("Anchor winch service"));
            d->chbxTemplate->setFocus();
            QTest::keyClick(d->chbxTemplate, Qt::Key_Space);
            settle();
            ASSERT_TRUE(d->edtTemplate->isEnabled());
            type(d->edtTemplate, QStringLiteral("WINCH SERVICE"));
            settle(5);
            ASSERT_TRUE(d->pcNewJob->isTabVisible(d->pcNewJob->indexOf(d->tsTemplateTasks)));
            d->pcNewJob->setCurrentWidget(d->tsTemplateTasks);
            settle();
            EXPECT_EQ(d->tblTemplatetasks_->recordCount(), 3);
            QTest::mouseClick(d->btnCheckAll, Qt::LeftButton);
            settle();
            looked(d, QStringLiteral("00-template-tasks"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            settle(10);
        });
        const int mark = messageMark();
        job->acAdd->trigger();
        settle(20);
        ASSERT_TRUE(dialogSeen[QStringLiteral("Job Order Creation")]) << shownSince(mark).toStdString();
        const QString made = fieldText(job->qryMasterEntry_, "ORDERNUMBER");
        ASSERT_TRUE(made.startsWith(QLatin1Char('J'))) << made.toStdString() << shownSince(mark).toStdString();
        EXPECT_EQ(orderRows(QStringLiteral("select list(TASKNAME, ',') from (select TASKNAME from JOBTASKS where "
                                           "ORDERNUMBER = :N order by TASKSEQUENCE)"),
                            made),
                  QStringLiteral("WORK,LOAD TEST,KIT"));
        EXPECT_EQ(orderRows(QStringLiteral("select list(DOCUMENTNAME) from DOCUMENTMASTER where DOCUMENTTYPE = 'Job' "
                                           "and LINKEDTO = :N"),
                            made),
                  QStringLiteral("Strip and rebuild procedure"));
        EXPECT_EQ(orderRows(QStringLiteral("select list(IMAGENAME) from IMAGEMASTER where IMAGETYPE = 'Job' and "
                                           "LINKEDTO = :N"),
                            made),
                  QStringLiteral("Winch drum"));
    }

    // Jobs → Job Orders; J1001 current; Add; "Copy Existing Order" of
    // J1001 with "ReCalculate Prices"; "Create Order". The copy holds each
    // of J1001's lines, open, each naming the line it came from, and its
    // labour priced afresh at the 85.00 of Harbour Marine, while J1001
    // keeps the 80.00 agreed on it by hand.
    void copyTheJob()
    {
        exec(QStringLiteral("update JOBLINES set ORDERUNITPRICE = 80.00 where ORDERNUMBER = 'J1001' and "
                            "LINECODE = 'INSTALL' and LINENUMBER = 10"));
        activate(job);
        ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
        // Add on the Detail page makes a job; on the Lines page a line.
        job->pcMaster->setCurrentWidget(job->tsDetail);
        settle();
        onDialog(QStringLiteral("Job Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmNewJob *>(w);
            ASSERT_TRUE(d);
            // J1001 is an order, not a quote: nothing to revise.
            EXPECT_FALSE(d->rbRevision->isEnabled());
            d->rbCopy->setFocus();
            QTest::keyClick(d->rbCopy, Qt::Key_Space);
            settle();
            ASSERT_TRUE(d->rbCopy->isChecked());
            ASSERT_TRUE(d->rbCopyOrder->isChecked());
            type(d->edtCopyOrderNo, QStringLiteral("J1001"));
            settle();
            ASSERT_TRUE(d->cbxPricingMethod->isEnabled() && d->cbxPricingMethod->isVisible())
                << d->cbxPricingMethod->isEnabled() << d->cbxPricingMethod->isVisible();
            choose(d->cbxPricingMethod, QStringLiteral("ReCalculate Prices"));
            settle();
            looked(d, QStringLiteral("01-copy-dialog"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            settle(5);
        });
        const int mark = messageMark();
        job->acAdd->trigger();
        settle(20);
        ASSERT_TRUE(dialogSeen[QStringLiteral("Job Order Creation")]) << shownSince(mark).toStdString();
        copy = fieldText(job->qryMasterEntry_, "ORDERNUMBER");
        ASSERT_FALSE(copy.isEmpty()) << shownSince(mark).toStdString();
        ASSERT_NE(copy, QStringLiteral("J1001")) << shownSince(mark).toStdString();
        // The prices are taken afresh once the new job is shown.
        const QString priced = QStringLiteral("select cast(ORDERUNITPRICE as numeric(18,2)) from JOBLINES where "
                                              "ORDERNUMBER = :N and LINENUMBER = 10");
        (void)QTest::qWaitFor([&] { return orderRows(priced, copy) == QLatin1String("85.00"); }, 5000);
        EXPECT_EQ(orderRows(QStringLiteral("select ORDERSTATUS, CUSTOMER, ORDERDESCRIPTION from JOBHEADER where "
                                           "ORDERNUMBER = :N"),
                            copy),
                  QStringLiteral("Open|Harbour Marine|Winch overhaul on the slipway"));
        // Line by line: the copy's line names its source, line number and
        // code alike; every copied line is open.
        EXPECT_EQ(orderRows(QStringLiteral("select count(*) from JOBLINES c join JOBLINES s on s.SYSUNIQUEID = "
                                           "c.CREATIONSOURCEID where c.ORDERNUMBER = :N and s.ORDERNUMBER = 'J1001' "
                                           "and s.LINENUMBER = c.LINENUMBER and s.LINECODE = c.LINECODE and "
                                           "c.LINESTATUS = 'Open'"),
                            copy),
                  rows(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J1001'")));
        EXPECT_EQ(orderRows(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = :N"), copy),
                  rows(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J1001'")));
        EXPECT_EQ(orderRows(QStringLiteral("select cast(ORDERUNITPRICE as numeric(18,2)) from JOBLINES where "
                                           "ORDERNUMBER = :N and LINENUMBER = 10"),
                            copy),
                  QStringLiteral("85.00"));
        EXPECT_EQ(rows(QStringLiteral("select cast(ORDERUNITPRICE as numeric(18,2)) from JOBLINES where "
                                      "ORDERNUMBER = 'J1001' and LINENUMBER = 10")),
                  QStringLiteral("80.00"));
        EXPECT_EQ(orderRows(QStringLiteral("select list(TASKNAME, ',') from (select TASKNAME from JOBTASKS where "
                                           "ORDERNUMBER = :N order by TASKSEQUENCE)"),
                            copy),
                  rows(QStringLiteral("select list(TASKNAME, ',') from (select TASKNAME from JOBTASKS where "
                                      "ORDERNUMBER = 'J1001' order by TASKSEQUENCE)")));
        looked(job, QStringLiteral("02-the-copy"), {QStringLiteral("DBEntryView")});
    }

    // The mooring lights quote's current revision J1003-1 current on the
    // list; Add; "Create a Quote Revision from the Selected Quote";
    // "Create Quote": J1003-2 is the current revision of J1003-1, which is
    // no longer current, and it quotes the same lines.
    void reviseTheQuote()
    {
        activate(job);
        job->pcMaster->setCurrentWidget(job->tsList);
        settle();
        ASSERT_TRUE(job->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J1003-1")));
        job->pcMaster->setCurrentWidget(job->tsDetail);
        settle();
        ASSERT_EQ(fieldText(job->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("J1003-1"));
        onDialog(QStringLiteral("Job Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmNewJob *>(w);
            ASSERT_TRUE(d);
            ASSERT_TRUE(d->rbRevision->isEnabled());
            EXPECT_EQ(d->edtSelectedQuote->text(), QStringLiteral("J1003-1"));
            d->rbRevision->setFocus();
            QTest::keyClick(d->rbRevision, Qt::Key_Space);
            settle();
            ASSERT_TRUE(d->rbRevision->isChecked());
            // A revision is a quote: only "Create Quote" makes it.
            EXPECT_FALSE(d->btnOK->isEnabled());
            looked(d, QStringLiteral("03-revision-dialog"));
            QTest::mouseClick(d->cxButton1, Qt::LeftButton);
            settle(5);
        });
        const int mark = messageMark();
        job->acAdd->trigger();
        settle(20);
        ASSERT_TRUE(dialogSeen[QStringLiteral("Job Order Creation")]) << shownSince(mark).toStdString();
        EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, ORDERSTATUS, QUOTEREVISIONSTATUS, coalesce(QUOTEPARENTNUMBER, "
                                      "'-') from JOBHEADER where ORDERNUMBER starting with 'J1003' order by "
                                      "ORDERNUMBER")),
                  QStringLiteral("J1003|Quote|Non Current|-;J1003-1|Quote|Non Current|J1003;"
                                 "J1003-2|Quote|Current|J1003-1"));
        EXPECT_EQ(rows(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J1003-2'")),
                  rows(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J1003-1'")));
    }

    // J1001 again; Related → "Job Budgets": the demo's job-level cost row
    // and a new one for the WORK task's hours, 6 in the first month.
    void budgetTheJob()
    {
        activate(job);
        ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
        job->pcMaster->setCurrentWidget(job->tsDetail);
        settle();
        ROAD_STEP(runRelated(job, QStringLiteral("Job Budgets")));
        budgets = active<jobs::TfrmJobBudgets>(QStringLiteral("Job Budgets"));
        ASSERT_TRUE(budgets);
        ASSERT_EQ(budgets->pcMaster->currentWidget(), budgets->tsDetail);
        EXPECT_EQ(budgets->currentCode(), QStringLiteral("J1001"));
        // Thirty-six months of values are wider than any screen.
        looked(budgets, QStringLiteral("04-budgets"), {QStringLiteral("DBEntryView")});
        EXPECT_EQ(budgets->DBEntryView->model()->rowCount(), 1);
        // The first month is the job's order month.
        EXPECT_EQ(budgets->DBEntryView->columnByFieldName(QStringLiteral("PERIOD1VALUE"))->caption(),
                  QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMM-yyyy")));
        QTest::mouseClick(budgets->btnAdd, Qt::LeftButton);
        settle();
        const int row = budgets->DBEntryView->currentIndex().row();
        ROAD_STEP(typeIntoCell(budgets->DBEntryView, row, QStringLiteral("BUDGETSTYLE"), QStringLiteral("Task")));
        ROAD_STEP(typeIntoCell(budgets->DBEntryView, row, QStringLiteral("BUDGETSTYLEVALUE"), QStringLiteral("WORK")));
        ROAD_STEP(typeIntoCell(budgets->DBEntryView, row, QStringLiteral("BUDGETVALUETYPE"), QStringLiteral("Hours")));
        ROAD_STEP(typeIntoCell(budgets->DBEntryView, row, QStringLiteral("PERIOD1VALUE"), QStringLiteral("6")));
        ROAD_STEP(saveRow(budgets));
        EXPECT_EQ(rows(QStringLiteral("select BUDGETSTYLE, coalesce(BUDGETSTYLEVALUE, '-'), BUDGETVALUETYPE, "
                                      "cast(PERIOD1VALUE as integer), cast(coalesce(PERIOD2VALUE, 0) as integer) from "
                                      "JOBBUDGETS where ORDERNUMBER = 'J1001' order by SYSUNIQUEID")),
                  QStringLiteral("Job|-|Cost|500|250;Task|WORK|Hours|6|0"));
        looked(budgets, QStringLiteral("05-budgets-saved"), {QStringLiteral("DBEntryView")});
        budgets->close();
        settle();
    }

    // Related → "Job Capabilities": the demo's two riggers for the job,
    // and one rigger for the LOAD TEST task.
    void listTheCapabilities()
    {
        activate(job);
        ROAD_STEP(runRelated(job, QStringLiteral("Job Capabilities")));
        capabilities = active<jobs::TfrmJobCapabilities>(QStringLiteral("Job Capabilities"));
        ASSERT_TRUE(capabilities);
        ASSERT_EQ(capabilities->pcMaster->currentWidget(), capabilities->tsDetail);
        EXPECT_EQ(capabilities->currentCode(), QStringLiteral("J1001"));
        looked(capabilities, QStringLiteral("06-capabilities"));
        EXPECT_EQ(capabilities->DBEntryView->model()->rowCount(), 1);
        QTest::mouseClick(capabilities->btnAdd, Qt::LeftButton);
        settle();
        const int row = capabilities->DBEntryView->currentIndex().row();
        ROAD_STEP(typeIntoCell(capabilities->DBEntryView, row, QStringLiteral("JOBLEVEL"), QStringLiteral("Task")));
        ROAD_STEP(typeIntoCell(capabilities->DBEntryView, row, QStringLiteral("TASKNAME"), QStringLiteral("LOAD TEST")));
        ROAD_STEP(typeIntoCell(capabilities->DBEntryView, row, QStringLiteral("CAPABILITYNAME"), QStringLiteral("Rigging")));
        ROAD_STEP(typeIntoCell(capabilities->DBEntryView, row, QStringLiteral("CAPBILITYQUANTITY"), QStringLiteral("1")));
        ROAD_STEP(saveRow(capabilities));
        EXPECT_EQ(rows(QStringLiteral("select JOBLEVEL, coalesce(TASKNAME, '-'), CAPABILITYNAME, cast(CAPBILITYQUANTITY "
                                      "as integer) from JOBTASKCAPABILITIES where ORDERNUMBER = 'J1001' order by "
                                      "SYSUNIQUEID")),
                  QStringLiteral("Job|-|Rigging|2;Task|LOAD TEST|Rigging|1"));
        capabilities->close();
        settle();
    }

    // General → Settings → "Work Times": Saturday worked 08:00-12:00;
    // "OK": the week is 44.00 hours.
    void workOnSaturdayMornings()
    {
        auto *form = openFromMenu<inventory::TfrmWorkTimes>(main->GeneralMenu, QStringLiteral("acWorkTimes"),
                                                            QStringLiteral("Work Times"));
        ASSERT_TRUE(form);
        QPointer<inventory::TfrmWorkTimes> times(form);
        looked(form, QStringLiteral("07-work-times"));
        EXPECT_EQ(form->edtTotalHours->text(), QStringLiteral("40.00"));
        ASSERT_FALSE(form->chbxWork[6]->isChecked());
        form->chbxWork[6]->setFocus();
        QTest::keyClick(form->chbxWork[6], Qt::Key_Space);
        settle();
        ROAD_STEP(type(form->edtTimes[6][0], QStringLiteral("08:00")));
        ROAD_STEP(type(form->edtTimes[6][1], QStringLiteral("12:00")));
        // No afternoon: the two afternoon times erased.
        for (QLineEdit *afternoon : {form->edtTimes[6][2], form->edtTimes[6][3]}) {
            afternoon->setFocus();
            afternoon->selectAll();
            QTest::keyClick(afternoon, Qt::Key_Delete);
            QTest::keyClick(afternoon, Qt::Key_Tab);
            settle();
        }
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
        settle(3);
        EXPECT_TRUE(times.isNull() || !times->isVisible());
        EXPECT_EQ(rows(QStringLiteral("select WORKSATURDAY, substring(cast(MORNINGSTARTSATURDAY as varchar(13)) from 1 for 5), "
                                      "substring(cast(MORNINGFINISHSATURDAY as varchar(13)) from 1 for 5), "
                                      "cast(TOTALWORKHOURS as numeric(18,2)) "
                                      "from WORKTIMES")),
                  QStringLiteral("1|08:00|12:00|44.00"));
    }

    QPointer<TfrmJobOrders> job;
    QPointer<jobs::TfrmJobBudgets> budgets;
    QPointer<jobs::TfrmJobCapabilities> capabilities;
    QString copy;
};

TEST_F(JobHistoryRoadTest, AJobCopiedRevisedBudgetedAndItsWeekSetThroughTheWindows)
{
    ROAD_STEP(makeAJobFromTheTemplate());
    ROAD_STEP(copyTheJob());
    ROAD_STEP(reviseTheQuote());
    ROAD_STEP(budgetTheJob());
    ROAD_STEP(listTheCapabilities());
    ROAD_STEP(workOnSaturdayMornings());
}

} // namespace
