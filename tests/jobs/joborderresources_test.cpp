// "Job Order Resources" as a user meets it: the list from the menu and the
// job's Detail page from the job, a task name that must be one of the job's,
// and the task's calendar resources following the rows saved and deleted.
#include "../documents/documentstest.h"

#include "jobs/frmjoborderresources.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using jobs::TfrmJobOrderResources;

// Seeds a single open job, J70, whose task Install already has one resource row (7001, Alex Field)
// and whose task Test has none. The counts and ids expected in the tests rest on these rows: 101
// is Alex Field and 102 is Jo Bench.
class JobOrderResourcesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobOrderResourceScreens();
        // Install starts with calendar id 101 to match its resource row, so the two agree before
        // anything is saved. Test starts without an id, so one found there later must come from a
        // save.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values "
                             "(101, 'Alex Field', 'Employee')"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values "
                             "(102, 'Jo Bench', 'Employee')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS, ORDERDATE) "
                             "values ('J70', 'Open', 'Harbour Marine', 'Booked In', '2026-03-01')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, CALENDARRESOURCEID) values "
                             "('J70', 'Install', 10, '101')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J70', 'Test', 20)"),
              QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, "
                             "RESOURCENAME) values (7001, 'J70', 'Install', 'Employee', 'Alex Field')")});
    }

    void TearDown() override
    {
        // The answerer is shared by the whole program and the delete test leaves one that says
        // Yes, so the default-button answer is put back for the next test.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // An empty order opens the list page, a number the job's own page. Null comes back when no
    // screen is open, so callers assert the result before using it.
    TfrmJobOrderResources *open(const QString &order)
    {
        jobs::ShowJobOrderResources(order);
        TfrmJobOrderResources *f = jobs::OpenJobOrderResourcesScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Reads the stored id list of one J70 task as text. A task without resources gives an empty
    // text, which the tests compare with QString().
    QString calendarIds(const char *task) const
    {
        return db::variantText(committed(QStringLiteral("select CALENDARRESOURCEID from JOBTASKS where "
                                                        "ORDERNUMBER = 'J70' and TASKNAME = '%1'")
                                             .arg(QLatin1String(task))));
    }

    // The resource row's cell of the field typed into, and the row saved.
    static void saveRow(TfrmJobOrderResources *f, const char *field, const QString &value)
    {
        typeIntoGridCell(f, *f->qryResources_, field, value);
        // Emptied between typing and saving, so that lastMessageText() afterwards can only be a
        // message of this save.
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
    }
};

TEST_F(JobOrderResourcesTest, OpensOnTheListFromTheMenuAndOnTheJobFromIt)
{
    TfrmJobOrderResources *f = open(QString());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Order Resources"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // Closed first, so that the call with J70 starts from a closed screen and not from a page
    // change in an open one.
    f->close();
    settle();

    f = open(QStringLiteral("J70"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryResources_->recordCount(), 1);
    auto *number = f->findChild<QLineEdit *>(QStringLiteral("edtOrderNumber"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->text(), QStringLiteral("J70"));
    EXPECT_TRUE(number->isReadOnly());
    f->close();
    settle();
}

TEST_F(JobOrderResourcesTest, ATaskNameMustBeOneOfTheJobs)
{
    // Case and surrounding spaces are ignored and the job's own spelling comes back: " TEST "
    // gives "Test". A name the job does not have, such as "Paint", gives no name.
    struct Case {
        const char *typed, *stored;
    } cases[] = {{"Install", "Install"}, {"install", "Install"}, {" TEST ", "Test"}, {"Paint", ""}, {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(jobs::StoredJobTaskName(QStringLiteral("J70"), QLatin1String(c.typed)), QLatin1String(c.stored))
            << c.typed;

    TfrmJobOrderResources *f = open(QStringLiteral("J70"));
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle(3);
    ASSERT_EQ(f->qryResources_->state(), db::DataSetState::Insert);
    typeIntoGridCell(f, *f->qryResources_, "RESOURCENAME", QStringLiteral("Jo Bench"));
    saveRow(f, "TASKNAME", QStringLiteral("Paint"));
    // The save is refused and the count stays at the one seeded row. The new row is still being
    // edited, so the next saveRow corrects it instead of adding another.
    EXPECT_EQ(lastMessageText(), jobs::kNoSuchTaskName);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES")).toInt(), 1);
    // typed in another case: stored as the job has it, and the task's
    // calendar entry gains the resource
    saveRow(f, "TASKNAME", QStringLiteral("test"));
    // list() joins the matching rows into one text, so this also proves that there is just one.
    // The type and the order number were not typed here; they were filled in for the user.
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select list(TASKNAME || '|' || RESOURCETYPE || '|' || "
                                                       "ORDERNUMBER) from JOBTASKRESOURCES where RESOURCENAME = "
                                                       "'Jo Bench'"))),
              QStringLiteral("Test|Employee|J70"));
    EXPECT_EQ(calendarIds("Test"), QStringLiteral("102"));
    // leaving the job saves the row being edited
    typeIntoGridCell(f, *f->qryResources_, "RESOURCESTATUS", QStringLiteral("Accepted"));
    // No save is triggered here: changing the page alone has to store the status.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select RESOURCESTATUS from JOBTASKRESOURCES where "
                                                       "RESOURCENAME = 'Jo Bench'"))),
              QStringLiteral("Accepted"));
    f->close();
    settle();
}

TEST_F(JobOrderResourcesTest, TheTasksCalendarEntryFollowsItsResources)
{
    TfrmJobOrderResources *f = open(QStringLiteral("J70"));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->qryResources_->locate(QStringLiteral("SYSUNIQUEID"), 7001));
    // saved unchanged: the resource stays, once
    saveRow(f, "RESOURCESTATUS", QStringLiteral("Notified"));
    // The id must neither vanish nor be listed twice when a row is saved under the same resource
    // name.
    EXPECT_EQ(calendarIds("Install"), QStringLiteral("101"));
    // A to B moves the entry
    saveRow(f, "RESOURCENAME", QStringLiteral("Jo Bench"));
    EXPECT_EQ(calendarIds("Install"), QStringLiteral("102"));
    // a name the resources do not hold adds nothing (and B leaves)
    saveRow(f, "RESOURCENAME", QStringLiteral("Nobody"));
    // "Nobody" is not in RESOURCEMASTER, so 102 is taken out and no id takes its place.
    EXPECT_EQ(calendarIds("Install"), QString());
    saveRow(f, "RESOURCENAME", QStringLiteral("Alex Field"));
    EXPECT_EQ(calendarIds("Install"), QStringLiteral("101"));
    // deleted: the resource leaves the task's entry
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        // Says Yes wherever a message offers it, which confirms the delete; other messages get
        // their default button.
        return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES")).toInt(), 0);
    EXPECT_EQ(calendarIds("Install"), QString());
    // That was the job's last resource row, so nothing is left to delete.
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->close();
    settle();
}

} // namespace
