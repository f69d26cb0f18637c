// A job's budget lines on "Job Budgets" (months named from the order date,
// the style deciding what a line's value is picked from) and the
// capabilities a job or one of its tasks needs on "Job Capabilities".
#include "recordscreenstest.h"

#include "core/screenregistry.h"
#include "jobs/frmjobbudgets.h"
#include "jobs/frmjobcapabilities.h"
#include "jobs/frmjobproperties.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QCheckBox>

namespace {

// Runs the budget and capability screens against seeded jobs and checks both what the grid shows
// and what reaches the database. Each test opens a screen on a job, or has a named routine open
// it, moves to its detail page and works the entry grid through the inherited helpers. The tests
// that edit then save and compare one line of text built by SQL from the stored rows. SetUp seeds
// the jobs, tasks and master rows the tests lean on, so a change to its values changes what they
// expect.
class JobBudgetsTest : public recordstest::RecordScreensTest {
protected:
    void SetUp() override
    {
        RecordScreensTest::SetUp();
        // J80 and J81 each own one task with a different name, so the other job's task serves as a
        // value that must be refused. J82 and J83 exist for their statuses, which the listing test
        // counts on. The capability row is written with "update or insert ... matching", so a
        // Rigging row already present is updated and not duplicated.
        rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE) values ('J80', 'Open', "
                             "'2026-11-15')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE) values ('J81', 'Open', "
                             "'2026-11-15')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('J82', 'Closed')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('J83', 'Lost')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKDESCRIPTION, TASKSEQUENCE) values "
                             "('J80', 'WORK', 'Work', 1)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKDESCRIPTION, TASKSEQUENCE) values "
                             "('J81', 'PAINT', 'Paint', 1)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION) values ('FITTER', 'Fitting')"),
              QStringLiteral("update or insert into CAPABILITYMASTER (CAPABILITYNAME, CAPABILITYDESCRIPTION) values "
                             "('Rigging', 'Rigging and lifting') matching (CAPABILITYNAME)")});
    }

    // The tag of the grid column tells which list the column currently picks from; the tests
    // compare it before and after a style changes. Field must name a column of the entry grid,
    // because the result is used at once.
    static int lookupOf(const common::TfrmSubform *f, const char *Field)
    {
        return f->DBEntryView->columnByFieldName(QLatin1String(Field))->tag();
    }
};

// Ordered 15 November 2026: "Nov-2026" first, "Oct-2029" the 36th.
TEST_F(JobBudgetsTest, MonthsAreNamedFromTheOrderDate)
{
    auto *f = openMade<jobs::TfrmJobBudgets>(QStringLiteral("J80"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Budgets"));
    // Period n lies n - 1 months after the order month: period 3 is two months on and crosses into
    // 2027, period 36 is 35 months on, which is October 2029. The rows cover both ends and the
    // first change of year.
    const struct {
        int period;
        const char *caption;
    } months[] = {{1, "Nov-2026"}, {2, "Dec-2026"}, {3, "Jan-2027"}, {35, "Sep-2029"}, {36, "Oct-2029"}};
    for (const auto &m : months)
        EXPECT_EQ(f->DBEntryView->columnByFieldName(QStringLiteral("PERIOD%1VALUE").arg(m.period))->caption(),
                  QLatin1String(m.caption))
            << m.period;
    f->close();
}

// "Job" empties and locks the value; "Task" picks from this job's tasks
// only; a line is stored with its total.
TEST_F(JobBudgetsTest, TheStylePicksTheListOfTheValue)
{
    auto *f = openMade<jobs::TfrmJobBudgets>(QStringLiteral("J80"));
    ASSERT_TRUE(onDetail(f));
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE"), QStringLiteral("Labour Code")));
    EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), 1063);
    // An empty message means the typed value was accepted. The value has to be filled here, or the
    // emptiness checked after the switch to "Job" would prove nothing.
    EXPECT_EQ(typeInto(f, QStringLiteral("BUDGETSTYLEVALUE"), QStringLiteral("FITTER")).message, QString());
    ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE"), QStringLiteral("Job")));
    EXPECT_TRUE(entry(f, QStringLiteral("BUDGETSTYLEVALUE")).isEmpty());
    EXPECT_FALSE(editable(f, QStringLiteral("BUDGETSTYLEVALUE")));

    ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE"), QStringLiteral("Task")));
    EXPECT_TRUE(editable(f, QStringLiteral("BUDGETSTYLEVALUE")));
    EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), 3022);
    // PAINT is a task, but of J81, so its refusal shows that the list is limited to the open job
    // and not to tasks in general.
    EXPECT_FALSE(typeInto(f, QStringLiteral("BUDGETSTYLEVALUE"), QStringLiteral("PAINT")).message.isEmpty());
    EXPECT_EQ(typeInto(f, QStringLiteral("BUDGETSTYLEVALUE"), QStringLiteral("WORK")).message, QString());
    ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE2"), QStringLiteral("None")));
    EXPECT_FALSE(editable(f, QStringLiteral("BUDGETSTYLEVALUE2")));
    // The first and the last period are filled, so the stored total of 100 + 25.5 = 125.50 shows
    // that the sum reaches both ends of the range.
    EXPECT_EQ(typeInto(f, QStringLiteral("PERIOD1VALUE"), QStringLiteral("100")).message, QString());
    EXPECT_EQ(typeInto(f, QStringLiteral("PERIOD36VALUE"), QStringLiteral("25.5")).message, QString());
    EXPECT_EQ(save(f), QString());
    // In SQL a null operand makes the whole concatenation null, so a missing total or value fails
    // the comparison too.
    EXPECT_EQ(committed(QStringLiteral("select ORDERNUMBER || '|' || BUDGETSTYLEVALUE || '|' || BUDGETTOTALVALUE from "
                                       "JOBBUDGETS"))
                  .toString(),
              QStringLiteral("J80|WORK|125.50"));
    f->close();
}

// The first style changed on a stored line empties its own value and keeps
// the second; moving to another line gives the value its line's list.
TEST_F(JobBudgetsTest, ChangingTheFirstStyleKeepsTheSecondValue)
{
    // The amounts 10 and 20 also fix the order of the two lines in the final query. The second
    // line has no second value, which reads back as "-".
    rows({QStringLiteral("insert into JOBBUDGETS (ORDERNUMBER, BUDGETSTYLE, BUDGETSTYLEVALUE, BUDGETSTYLE2, "
                         "BUDGETSTYLEVALUE2, PERIOD1VALUE) values ('J80', 'Task', 'WORK', 'Labour Code', 'FITTER', 10)"),
          QStringLiteral("insert into JOBBUDGETS (ORDERNUMBER, BUDGETSTYLE, BUDGETSTYLEVALUE, BUDGETSTYLE2, "
                         "PERIOD1VALUE) values ('J80', 'Item Code', 'CABLE', 'None', 20)")});
    refreshReads();
    auto *f = openMade<jobs::TfrmJobBudgets>(QStringLiteral("J80"));
    ASSERT_TRUE(onDetail(f));
    ASSERT_EQ(f->qryMasterEntry_->recordCount(), 2);
    // Starting on the last line and going back to the first makes the list change through movement
    // alone, from the item list to the task list, before any cell is edited.
    f->qryMasterEntry_->last();
    settle();
    EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), 1004);
    f->qryMasterEntry_->first();
    settle();
    EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), 3022);
    ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE"), QStringLiteral("Line Type")));
    EXPECT_TRUE(entry(f, QStringLiteral("BUDGETSTYLEVALUE")).isEmpty());
    EXPECT_EQ(entry(f, QStringLiteral("BUDGETSTYLEVALUE2")), QStringLiteral("FITTER"));
    EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), 1176);
    EXPECT_EQ(save(f), QString());
    // The "-" stands for null only: an emptied value stored as an empty string would give "Line
    // Type::FITTER" and fail.
    EXPECT_EQ(committed(QStringLiteral("select list(BUDGETSTYLE || ':' || coalesce(BUDGETSTYLEVALUE, '-') || ':' || "
                                       "coalesce(BUDGETSTYLEVALUE2, '-'), ',') from (select * from JOBBUDGETS order by "
                                       "PERIOD1VALUE)"))
                  .toString(),
              QStringLiteral("Line Type:-:FITTER,Item Code:CABLE:-"));
    f->close();
}

// Opened by the routine on a job; "Lost" jobs never listed, "Closed" ones
// only when asked for, on both screens.
TEST_F(JobBudgetsTest, TheRoutinesOpenOnTheJobAndListByStatus)
{
    jobs::RegisterJobRecordScreens();
    for (const char *routine : {"ShowJobBudgets", "ShowJobCapabilities"}) {
        core::CallOpenRoutine(QLatin1String(routine), {QStringLiteral("J81")});
        settle();
        common::TfrmSubform *f = nullptr;
        // The screen is found as a visible top-level subform, and the last match wins. The screen
        // of the previous pass must therefore be closed before the next routine runs.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<common::TfrmSubform *>(w); s && s->isVisible())
                f = s;
        ASSERT_NE(f, nullptr) << routine;
        EXPECT_TRUE(onDetail(f)) << routine;
        EXPECT_EQ(f->currentCode(), QStringLiteral("J81")) << routine;
        const int open = f->qryParent_->recordCount();
        auto *closed = f->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"));
        ASSERT_NE(closed, nullptr) << routine;
        EXPECT_EQ(closed->text(), QStringLiteral("Include Closed Status"));
        // The count taken before this is without closed jobs, so the box has to start unchecked;
        // otherwise setting it would change nothing.
        closed->setChecked(true);
        settle();
        // Exactly one more row is J82; if J83, which is "Lost", were listed as well, the
        // difference would be two.
        EXPECT_EQ(f->qryParent_->recordCount(), open + 1) << routine;
        f->close();
        settle();
    }
}

// A job-level requirement names no task; at "Task" it names one of the
// job's tasks, and back at "Job" it loses it.
TEST_F(JobBudgetsTest, ACapabilityNamesATaskOnlyAtTaskLevel)
{
    auto *f = openMade<jobs::TfrmJobCapabilities>(QStringLiteral("J80"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Capabilities"));
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // The level is filled in on the new line without being typed, and the task is locked from the
    // start, so the attempt to set it has to fail.
    EXPECT_EQ(entry(f, QStringLiteral("JOBLEVEL")), QStringLiteral("Job"));
    EXPECT_FALSE(editable(f, QStringLiteral("TASKNAME")));
    EXPECT_FALSE(setCell(f, QStringLiteral("TASKNAME"), QStringLiteral("WORK")));
    EXPECT_EQ(typeInto(f, QStringLiteral("CAPABILITYNAME"), QStringLiteral("Rigging")).message, QString());
    EXPECT_EQ(typeInto(f, QStringLiteral("CAPBILITYQUANTITY"), QStringLiteral("2")).message, QString());
    EXPECT_EQ(save(f), QString());

    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, QStringLiteral("JOBLEVEL"), QStringLiteral("Task")));
    EXPECT_TRUE(editable(f, QStringLiteral("TASKNAME")));
    EXPECT_FALSE(typeInto(f, QStringLiteral("TASKNAME"), QStringLiteral("PAINT")).message.isEmpty());
    EXPECT_EQ(typeInto(f, QStringLiteral("TASKNAME"), QStringLiteral("WORK")).message, QString());
    EXPECT_EQ(typeInto(f, QStringLiteral("CAPABILITYNAME"), QStringLiteral("Rigging")).message, QString());
    // This line is saved without a quantity, which the query below turns into 0.
    EXPECT_EQ(save(f), QString());
    // The rows are joined in SYSUNIQUEID order, so the job-level line, saved first, is expected to
    // have the lower number.
    EXPECT_EQ(committed(QStringLiteral("select list(JOBLEVEL || ':' || coalesce(TASKNAME, '-') || ':' || CAPABILITYNAME "
                                       "|| ':' || cast(coalesce(CAPBILITYQUANTITY, 0) as integer), ',') from (select * from "
                                       "JOBTASKCAPABILITIES order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("Job:-:Rigging:2,Task:WORK:Rigging:0"));
    f->close();
}

} // namespace
