// The "Job Tasks" screen as a user meets it: opening on a job and a task,
// the task dates open only on a booked job, a new task's defaults and its
// checks before the save, a fixed-price task stored with its task-bill line
// and its price typed over, completion estimated by hand, resources and
// their planned labour codes, deleting tasks and resources, and closing
// with a pending change.
#include "../documents/documentstest.h"

#include "documents/jobtasks.h"
#include "common/recordscreen.h"
#include "jobs/frmjobtasks.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QScreen>
#include <QTest>

namespace {

using jobs::TfrmJobTasks;

// Drives the real screen through its widgets and actions and checks the outcome in two places: the
// form's datasets, which show a change still pending, and the committed rows, which show what a
// save really wrote. SetUp seeds three jobs whose differences the tests rely on. A test adds its
// own rows, opens the screen with open(), types or chooses as a user would, saves, then compares.
// Rows must be in place before open(), and the message answerer must be set before the step that
// asks.
class JobTasksScreenTest : public documentstest::DocumentsTest {
protected:
    // The base SetUp goes first, as rows() works on the database it prepares. J50 is open and
    // booked in, J51 open but not booked, J52 closed; change one of these and the tests on task
    // dates, scheduling or the job list lose their contrast.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobTaskScreens();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS, ORDERSTARTDATE, "
                             "ORDERSTARTTIME, ORDERDATE, ORDERDESCRIPTION) values ('J50', 'Open', 'Harbour Marine', "
                             "'Booked In', '2026-03-02', '08:00', '2026-03-01', 'Hull survey')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS, ORDERSTARTDATE, "
                             "ORDERSTARTTIME, ORDERDATE) values ('J51', 'Open', 'Harbour Marine', 'Not Booked In', "
                             "'2026-03-02', '08:00', '2026-03-01')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J52', 'Closed', "
                             "'Harbour Marine')")});
    }

    // The answerer is global to the ui layer and outlives a test that called answer(), so it is
    // put back to pressing the default button. Otherwise a Yes meant for one test would confirm
    // questions in the next.
    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // Waits a fixed time, not for a condition: each round handles the queued events and then runs
    // the loop for about 10 ms, so the default is roughly 100 ms and settle(3) about 30 ms.
    static void settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Returns null when no screen came up, so callers assert on the result first. A screen already
    // open keeps its job whatever order is passed, so a test that wants another job has to close
    // the first one before calling this again.
    TfrmJobTasks *open(const QString &order = QString(), const QString &task = QString())
    {
        jobs::ShowJobTasks(order, task);
        TfrmJobTasks *f = jobs::OpenJobTasksScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // The name and the class must both match: a combo box asked for as QLineEdit gives null just
    // as an unknown name does. The failed expectation prints the name before a caller that chains
    // on the result goes on to use it.
    template <class W = QWidget> W *widget(TfrmJobTasks *f, const char *name)
    {
        W *w = f->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Selecting the old text makes the typed text replace it, and the Tab at the end leaves the
    // field, which is what hands the value to the dataset. The assertion returns only from this
    // helper, so the calling test carries on after a failure here.
    static void type(QWidget *edit, const QString &text)
    {
        ASSERT_TRUE(edit);
        edit->setFocus();
        if (auto *l = qobject_cast<QLineEdit *>(edit))
            l->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle(3);
    }

    static void choose(QComboBox *combo, const QString &text)
    {
        ASSERT_TRUE(combo);
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        // As the keyboard chooses: each step is the user's choice.
        combo->setFocus();
        // Each loop ends only when the index reaches the target, so the combo must be enabled and
        // take keys. From index 0 to 2 this presses Down twice. Calling setCurrentIndex instead
        // would not emit activated, the signal Qt keeps for a choice by the user.
        while (combo->currentIndex() < at)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > at)
            QTest::keyClick(combo, Qt::Key_Up);
        settle(3);
    }

    // Only a message whose text equals the question exactly gets the result; others get their
    // default button. The lambda copies both arguments because it is called long after this method
    // has returned, and it stays installed until it is replaced or TearDown runs.
    void answer(const QString &question, int result)
    {
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    // The extra column names and their values are spliced into the SQL as text, so each list
    // starts with a comma and both must have the same length, as in ", TASKACTUALCOSTS" with ",
    // 100". Without extras the task has a two-hour duration and no start or finish.
    void task(const char *order, const char *name, int sequence, const char *extra = "", const char *values = "")
    {
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                            "DURATIONSCALE%1) values (:O, :T, :S, 2, 'Hours'%2)")
                 .arg(QLatin1String(extra), QLatin1String(values)),
             {{QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("T"), QLatin1String(name)},
              {QStringLiteral("S"), sequence}});
        refreshReads();
    }

    // Reads what is committed, so an edit still pending on the screen does not appear. Queries
    // that join columns with || wrap those that may be empty in coalesce, since one null would
    // turn the whole text into null.
    QString stored(const QString &sql) const { return db::variantText(committed(sql)); }

    // A new task typed on the Detail page.
    void newTask(TfrmJobTasks *f, const char *name)
    {
        // The Add action works on the page in view, so the Detail page must be current; on the
        // resources page it would add a resource. The row is left in Insert state for the caller
        // to fill in and save.
        f->acAdd->trigger();
        settle(3);
        type(widget(f, "edtTaskName"), QLatin1String(name));
    }

    static void save(TfrmJobTasks *f)
    {
        // Cleared first so that lastMessageText() afterwards speaks of this save alone. Success is
        // not reported from here; callers look at whether the dataset has left its editing state.
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
    }
};

// FIT is second in sequence, so finding it current shows that the task argument was followed and
// that the screen did not just stay on the first row.
TEST_F(JobTasksScreenTest, OpensOnTheJobAndTaskAndListsOpenJobsByCreation)
{
    task("J50", "SURVEY", 10);
    task("J50", "FIT", 20);
    TfrmJobTasks *f = open(QStringLiteral("J50"), QStringLiteral("FIT"));
    ASSERT_NE(f, nullptr);
    settle();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Tasks"));
    // The whole window lies inside the 1366 x 768 work area.
    const QRect area = f->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(f->frameGeometry())) << f->frameGeometry().height() << " in " << area.height();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(widget<QLineEdit>(f, "edtOrderDescription")->text(), QStringLiteral("Hull survey"));
    EXPECT_EQ(f->qryJobTasks_->fieldByName(QStringLiteral("TASKNAME")).asString(), QStringLiteral("FIT"));
    EXPECT_EQ(widget<QGroupBox>(f, "grpTaskResources")->title(), QStringLiteral("Task Name: FIT"));
    // the job's tasks in their sequence
    f->qryJobTasks_->first();
    EXPECT_EQ(f->qryJobTasks_->fieldByName(QStringLiteral("TASKNAME")).asString(), QStringLiteral("SURVEY"));
    // closed jobs listed only when asked
    QStringList listed;
    // This walk leaves the list's cursor at its end. The final check therefore reads
    // qryMasterEntry_, which still holds J50.
    for (f->qryMaster_->first(); !f->qryMaster_->eof(); f->qryMaster_->next())
        listed << f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("J50"), QStringLiteral("J51")}));
    f->chbxListStatus->setChecked(true);
    settle();
    // The closed J52 joins J50 and J51, which makes three.
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    // a second open brings the screen to the front and changes nothing
    jobs::ShowJobTasks(QStringLiteral("J51"), QString());
    settle();
    // The same pointer comes back, so there is one screen at a time, and the request for J51 did
    // not move it off J50.
    EXPECT_EQ(jobs::OpenJobTasksScreen(), f);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("J50"));
}

// The two jobs differ in their booking status, so the four date and time fields should be enabled
// for J50 and disabled for J51, with an identical task on each.
TEST_F(JobTasksScreenTest, TaskDatesOpenOnlyOnABookedJob)
{
    task("J50", "SURVEY", 10);
    task("J51", "SURVEY", 10);
    for (const char *job : {"J50", "J51"}) {
        TfrmJobTasks *f = open(QLatin1String(job));
        ASSERT_NE(f, nullptr);
        const bool booked = QLatin1String(job) == QLatin1String("J50");
        for (const char *name : {"edtTaskStartDate", "edtTaskStartTime", "edtTaskFinishDate", "edtTaskFinishTime"})
            EXPECT_EQ(widget(f, name)->isEnabled(), booked) << job << " " << name;
        f->close();
        settle();
        // A plain processEvents does not carry out deferred deletes, so they are sent by hand. The
        // old form has to be gone before the next pass, or open() would get the J50 screen back
        // instead of a new one on J51.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(JobTasksScreenTest, ANewTaskTakesItsDefaultsAndIsCheckedBeforeItIsStored)
{
    // The duration is given and the scale left null, so the new task has to take the first from
    // the rules and fall back to Hours for the second.
    rows({QStringLiteral("update JOBRULES set DEFAULTESTIMATEDDURATION = 1.5, DEFAULTDURATIONSCALE = NULL")});
    TfrmJobTasks *f = open(QStringLiteral("J51"));
    ASSERT_NE(f, nullptr);
    f->acAdd->trigger();
    settle(3);
    db::SqlDataSet *t = f->qryJobTasks_;
    ASSERT_EQ(t->state(), db::DataSetState::Insert);
    // The job has no tasks yet, so numbering starts at 10; the next new task below gets 20, ten
    // above the highest.
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKSEQUENCE")).asInt(), 10);
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKTOJOBLINES")).asString(), documents::kMultipleJobLinesLink);
    // the company's default duration, a blank scale counting as hours
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKESTIMATEDDURATION")).asDouble(), 1.5);
    EXPECT_EQ(t->fieldByName(QStringLiteral("DURATIONSCALE")).asString(), QStringLiteral("Hours"));
    // the statuses the stored task will have, shown before it is saved
    EXPECT_EQ(widget<QComboBox>(f, "cbxTaskStatus")->currentText(), QStringLiteral("Planned"));
    EXPECT_EQ(widget<QLineEdit>(f, "edtTaskBookingStatus")->text(), QStringLiteral("Not Booked In"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Task Name"));
    // A refused save leaves the row in Insert state, which lets the next lines fill in the name
    // and save the same row again.
    EXPECT_EQ(t->state(), db::DataSetState::Insert);
    type(widget(f, "edtTaskName"), QStringLiteral("INSTALL"));
    save(f);
    EXPECT_FALSE(t->isEditing()) << lastMessageText().toStdString();
    // Checks the defaults as stored: sequence 10, bill quantity 1, both statuses and both
    // completion comments. The closing dash stands for a null TASKSTART, since J51 is not booked
    // in and its task gets no dates.
    EXPECT_EQ(stored(QStringLiteral("select TASKSEQUENCE || '|' || cast(TASKBILLQTY as integer) || '|' || TASKSTATUS "
                                    "|| '|' || BOOKINGSTATUS || '|' || COSTCOMPLETIONCOMMENT || '|' || "
                                    "TIMECOMPLETIONCOMMENT || '|' || coalesce(TASKSTART, '-') from JOBTASKS where "
                                    "TASKNAME = 'INSTALL'")),
              QStringLiteral("10|1|Planned|Not Booked In|On Track|On Track|-"));

    // the same name in another case is refused, what was typed kept
    newTask(f, "install");
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKSEQUENCE")).asInt(), 20);
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_EQ(t->state(), db::DataSetState::Insert);
    EXPECT_EQ(widget<QLineEdit>(f, "edtTaskName")->text(), QStringLiteral("install"));
    // letters in a number are refused by the editor, nothing written
    type(widget(f, "edtTaskName"), QStringLiteral("FIT"));
    type(widget(f, "edtEstimatedDuration"), QStringLiteral("abc"));
    save(f);
    EXPECT_FALSE(lastMessageText().isEmpty());
    EXPECT_EQ(widget<QLineEdit>(f, "edtEstimatedDuration")->text(), QStringLiteral("abc"));
    EXPECT_TRUE(t->isEditing());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBTASKS where TASKNAME = 'FIT'")), QStringLiteral("0"));
    // Drops the unsaved row, so that the rename check below starts from a dataset that is not
    // editing.
    f->acCancel->trigger();
    settle();

    // a rename to a name the job has is refused as well
    t->locate(QStringLiteral("TASKNAME"), QStringLiteral("INSTALL"));
    // FIT is stored as a second task before it is renamed, so the clash with INSTALL comes from an
    // edit of an existing row and not from an insert. That path needs its own duplicate check.
    newTask(f, "FIT");
    save(f);
    t->locate(QStringLiteral("TASKNAME"), QStringLiteral("FIT"));
    type(widget(f, "edtTaskName"), QStringLiteral("Install"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_TRUE(t->isEditing());
    // The stored names are unchanged, so the refused rename wrote nothing. The inner select sorts
    // the names because list() by itself promises no order.
    EXPECT_EQ(stored(QStringLiteral("select list(TASKNAME, ',') from (select TASKNAME from JOBTASKS where "
                                    "ORDERNUMBER='J51' order by TASKNAME)")),
              QStringLiteral("FIT,INSTALL"));
}

TEST_F(JobTasksScreenTest, ANewTaskOnABookedJobIsScheduledAfterTheLastOne)
{
    // Inserted directly with a start and finish, because the new task is to be placed after this
    // one's end.
    exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                        "DURATIONSCALE, TASKSTART, TASKFINISH) values ('J50', 'SURVEY', 10, 2, 'Hours', "
                        "'2026-03-02 08:00', '2026-03-02 10:00')"));
    refreshReads();
    TfrmJobTasks *f = open(QStringLiteral("J50"));
    ASSERT_NE(f, nullptr);
    newTask(f, "FIT");
    type(widget(f, "edtEstimatedDuration"), QStringLiteral("3"));
    save(f);
    settle();
    // FIT starts at 10:00, when SURVEY finishes. Its three hours end at 14:00, not 13:00, so the
    // finish is not plain start plus duration. The first 16 characters of the timestamp are the
    // date, a space, the hours and the minutes.
    EXPECT_EQ(stored(QStringLiteral("select substring(cast(TASKSTART as varchar(30)) from 1 for 16) || ' ' || "
                                    "substring(cast(TASKFINISH as varchar(30)) from 1 for 16) from JOBTASKS where "
                                    "TASKNAME='FIT'")),
              QStringLiteral("2026-03-02 10:00 2026-03-02 14:00"));
    // the survey before it keeps its times
    EXPECT_EQ(stored(QStringLiteral("select substring(cast(TASKFINISH as varchar(30)) from 1 for 16) from JOBTASKS "
                                    "where TASKNAME='SURVEY'")),
              QStringLiteral("2026-03-02 10:00"));
}

TEST_F(JobTasksScreenTest, AFixedPriceTaskIsStoredWithItsTaskBillLineAndItsPriceCanBeTypedOver)
{
    // Best price and rounding are switched off so that the 450 comes through unaltered. TB1 needs
    // a row in both masters: DESCRIPTORMASTER gives the price, tax group and analysis group,
    // TASKBILLMASTER the description and unit. The matrix pairs LOCAL with SERVICES to give GST at
    // 15.
    rows({QStringLiteral("update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'"),
          QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
          QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                         "values ('LOCAL', 'SERVICES', 'GST', '2000-01-01')"),
          QStringLiteral("update CUSTOMERMASTER set TAXGROUP = 'LOCAL' where CUSTOMER = 'Harbour Marine'"),
          QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS, STDSELLPRICE, "
                         "TAXGROUP, ANALYSISGROUP) values ('TB1', 'Task Bill Code', 'Active', 450, 'SERVICES', "
                         "'BILLING')"),
          QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) "
                         "values ('TB1', 'Hull clean', 'EA')")});
    task("J50", "FIT", 10);
    TfrmJobTasks *f = open(QStringLiteral("J50"));
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *t = f->qryJobTasks_;
    newTask(f, "BILL");
    EXPECT_FALSE(widget(f, "edtTaskBill")->isEnabled());
    // Comes before any typing in the task bill field, which is disabled until the single task bill
    // link is chosen.
    choose(widget<QComboBox>(f, "cbxTaskToJobLines"), documents::kSingleTaskBillLink);
    EXPECT_TRUE(widget(f, "edtTaskBill")->isEnabled());
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("You must select a Task Bill Code for a Fixed Price Job"));
    type(widget(f, "edtTaskBill"), QStringLiteral("TB1"));
    // These four fields were not typed. Leaving the code field filled them in from the masters and
    // the tax matrix seeded above.
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKBILLUNIT")).asString(), QStringLiteral("EA"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKBILLDESCRIPTION")).asString(), QStringLiteral("Hull clean"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKBILLANALYSISGROUP")).asString(), QStringLiteral("BILLING"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKBILLTAXCODE")).asString(), QStringLiteral("GST"));
    type(widget(f, "edtTaskBillQty"), QStringLiteral("2"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKBILLUNITPRICE")).asDouble(), 450.0);
    // The price was looked up and not typed, so filling it in must not count as an override.
    EXPECT_FALSE(t->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    save(f);
    ASSERT_FALSE(t->isEditing()) << lastMessageText().toStdString();
    settle();
    // Worked through: 2 x 450.00 = 900.00 net, tax on one unit 450.00 x 15% = 67.50, on two
    // 135.00, and 900.00 + 135.00 = 1035.00. The bar at the end is followed by nothing because
    // LINENOTES is empty.
    EXPECT_EQ(stored(QStringLiteral("select LINESTATUS || '|' || CODETYPE || '|' || LINECODE || '|' || LINEDESCRIPTION "
                                    "|| '|' || LINEUNIT || '|' || cast(ORDERQTY as numeric(18,2)) || '|' || "
                                    "cast(ORDERUNITPRICE as numeric(18,2)) || '|' || EXTENDEDNETTPRICE || '|' || "
                                    "cast(ORDERUNITTAX as numeric(18,2)) || '|' || EXTENDEDTAX || '|' || "
                                    "EXTENDEDTOTALPRICE || '|' || TASKNAME || '|' || coalesce(LINENOTES, '') from "
                                    "JOBLINES where ORDERNUMBER = 'J50'")),
              QStringLiteral("Open|Task Bill Code|TB1|Hull clean|EA|2.00|450.00|900.00|67.50|135.00|1035.00|BILL|"));
    // Once the task and its line are stored, the code and quantity are closed on the screen while
    // the unit price can still be typed over.
    EXPECT_FALSE(widget(f, "edtTaskBill")->isEnabled());
    EXPECT_FALSE(widget(f, "edtTaskBillQty")->isEnabled());

    // a price typed on the stored task is kept until the override is unticked
    auto *override = widget<QCheckBox>(f, "chbxPriceOverride");
    EXPECT_FALSE(override->isEnabled());
    type(widget(f, "edtTaskBillUnitPrice"), QStringLiteral("480.00"));
    EXPECT_TRUE(t->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    EXPECT_TRUE(override->isChecked());
    EXPECT_TRUE(override->isEnabled());
    // Set through the field because the quantity editor is now disabled. A new quantity would
    // normally look the price up again, and the override has to hold 480 against that.
    t->fieldByName(QStringLiteral("TASKBILLQTY")).setValue(3);
    settle(2);
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKBILLUNITPRICE")).asDouble(), 480.0);
    override->click();
    settle(3);
    EXPECT_FALSE(t->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    // Unticking looks the price up again and returns it to 450, and with no override left the box
    // closes itself.
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKBILLUNITPRICE")).asDouble(), 450.0);
    EXPECT_FALSE(override->isEnabled());
    save(f);
    EXPECT_FALSE(t->isEditing()) << lastMessageText().toStdString();

    // an existing task switched to a single task bill gets no line
    t->locate(QStringLiteral("TASKNAME"), QStringLiteral("FIT"));
    settle(2);
    choose(widget<QComboBox>(f, "cbxTaskToJobLines"), documents::kSingleTaskBillLink);
    type(widget(f, "edtTaskBill"), QStringLiteral("TB1"));
    save(f);
    EXPECT_FALSE(t->isEditing()) << lastMessageText().toStdString();
    settle();
    // Still just the line made for BILL: a line is created when a new task is stored, not when an
    // existing one changes its link.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J50'")), QStringLiteral("1"));

    // a line that cannot be written keeps neither: the task stays as typed
    newTask(f, "HUGE");
    choose(widget<QComboBox>(f, "cbxTaskToJobLines"), documents::kSingleTaskBillLink);
    type(widget(f, "edtTaskBill"), QStringLiteral("TB1"));
    // The quantity is there to make the write of the job line fail after the task itself has
    // passed its checks. Task and line must be stored together or not at all, so the counts below
    // stay at 0 and 1.
    type(widget(f, "edtTaskBillQty"), QStringLiteral("99999999999999"));
    save(f);
    EXPECT_FALSE(lastMessageText().isEmpty());
    EXPECT_EQ(t->state(), db::DataSetState::Insert);
    EXPECT_EQ(widget<QLineEdit>(f, "edtTaskName")->text(), QStringLiteral("HUGE"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBTASKS where TASKNAME = 'HUGE'")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J50'")), QStringLiteral("1"));
}

TEST_F(JobTasksScreenTest, CompletionEstimatedByHandDrivesTheProjection)
{
    // Estimating is set to the task level, and the task below has its cost override on. Both are
    // in place before the screen opens, so that the cost estimate is open to typing.
    rows({QStringLiteral("update JOBRULES set COMPLETIONESTIMATINGLEVEL = 'Task'")});
    task("J50", "FIT", 10, ", COSTCALCULATEDPERCENT, TASKACTUALCOSTS, TASKPLANNEDCOSTS, COSTCALCULATEDOVERRIDE",
         ", 42.5, 100, 250, 1");
    TfrmJobTasks *f = open(QStringLiteral("J50"));
    ASSERT_NE(f, nullptr);
    f->pcTaskDetail->setCurrentWidget(widget(f, "tsTaskProgress"));
    settle(2);
    db::SqlDataSet *t = f->qryJobTasks_;
    QWidget *estimated = widget(f, "edtCostEstimatedPercent");
    EXPECT_TRUE(estimated->isEnabled());
    // Only the cost override is set on this task, so the time estimate stays closed: the two are
    // switched independently.
    EXPECT_FALSE(widget(f, "edtTimeEstimatedPercent")->isEnabled());
    type(estimated, QStringLiteral("30"));
    const auto figure = [t](const char *field) { return db::variantText(t->fieldByName(QLatin1String(field)).value()); };
    // With 30 typed against a calculated 42.5 the variance is 42.5 - 30 = 12.5. Actual costs of
    // 100 at 30% done project to 100 / 0.30 = 333.3333, which is 33.33% above the planned 250.
    EXPECT_EQ(figure("COSTVARIANCETOCALC").toDouble(), 12.5);
    EXPECT_EQ(figure("TASKPROJECTEDCOSTS"), QStringLiteral("333.3333"));
    EXPECT_EQ(figure("TASKPROPLANCOSTPERCENT").toDouble(), 33.33);
    type(estimated, QStringLiteral("0"));
    // At zero percent there is nothing to divide by, so the projection is 0 and not an error or an
    // endless figure.
    EXPECT_EQ(figure("TASKPROJECTEDCOSTS").toDouble(), 0.0);
    // the override switched off: the estimate follows the calculation
    widget<QCheckBox>(f, "chbxCostCalculatedOverride")->click();
    settle(3);
    // Without the override the typed estimate is replaced by the calculated 42.5, which brings the
    // variance to 0 and closes the field again.
    EXPECT_EQ(figure("COSTESTIMATEDPERCENT").toDouble(), 42.5);
    EXPECT_EQ(figure("COSTVARIANCETOCALC").toDouble(), 0.0);
    EXPECT_FALSE(estimated->isEnabled());
    save(f);
    EXPECT_EQ(stored(QStringLiteral("select cast(COSTESTIMATEDPERCENT as numeric(18,2)) || '|' || COSTCALCULATEDOVERRIDE "
                                    "from JOBTASKS where TASKNAME = 'FIT'")),
              QStringLiteral("42.50|0"));
}

TEST_F(JobTasksScreenTest, ResourcesFollowTheTaskAndLeaveItsCalendarIdsWhenDeleted)
{
    task("J50", "HAUL", 10);
    // The ids 101 and 205 are the ones listed in the task's CALENDARRESOURCEID. Of the three job
    // lines only FITTER qualifies for the labour lookup: PAINT has another code type and WELDER
    // belongs to J51.
    rows({QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (101, 'Ann', 'Employee')"),
          QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (205, 'TRUCK1', 'Asset')"),
          QStringLiteral("update JOBTASKS set CALENDARRESOURCEID = '101,205' where TASKNAME = 'HAUL'"),
          QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                         "values ('J50', 'HAUL', 'Employee', 'Ann')"),
          QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                         "values ('J50', 'HAUL', 'Asset', 'TRUCK1')"),
          QStringLiteral("update LABOURRULES set LABOURCODEUSED = 'Only Labour Codes from Order'"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEDESCRIPTION) "
                         "values ('J50', 10, 'HAUL', 'Labour Code', 'FITTER', 'Fitter')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEDESCRIPTION) "
                         "values ('J50', 20, 'HAUL', 'Descriptor Code', 'PAINT', 'Paint')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEDESCRIPTION) "
                         "values ('J51', 10, 'HAUL', 'Labour Code', 'WELDER', 'Welder')")});
    TfrmJobTasks *f = open(QStringLiteral("J50"), QStringLiteral("HAUL"));
    ASSERT_NE(f, nullptr);
    // Add, Cancel and Delete act on the page in view, so from here on they work on resources and
    // not on the task.
    f->pcTaskDetail->setCurrentWidget(widget(f, "tsTaskResources"));
    settle(2);
    db::SqlDataSet *r = f->qryTaskResources_;
    EXPECT_EQ(r->recordCount(), 2);
    EXPECT_EQ(f->grpTaskResources->title(), QStringLiteral("Task Name: HAUL"));

    // a new row is an employee's on the task; another type empties the name
    f->acAdd->trigger();
    settle(3);
    ASSERT_EQ(r->state(), db::DataSetState::Insert);
    EXPECT_EQ(r->fieldByName(QStringLiteral("RESOURCETYPE")).asString(), QStringLiteral("Employee"));
    EXPECT_EQ(r->fieldByName(QStringLiteral("TASKNAME")).asString(), QStringLiteral("HAUL"));
    ui::TGridColumn *name = f->DBResourcesView->columnByFieldName(QStringLiteral("RESOURCENAME"));
    EXPECT_EQ(name->tag(), 1040);
    typeIntoGridCell(f, *r, "RESOURCENAME", QStringLiteral("Ann"));
    EXPECT_EQ(r->fieldByName(QStringLiteral("RESOURCENAME")).asString(), QStringLiteral("Ann"));
    // Ann is an employee, so her name cannot stay once the row is an asset's. The tag of the name
    // column follows the type as well, from 1040 to 1052.
    typeIntoGridCell(f, *r, "RESOURCETYPE", QStringLiteral("Asset"));
    EXPECT_TRUE(r->fieldByName(QStringLiteral("RESOURCENAME")).isNull());
    EXPECT_EQ(name->tag(), 1052);

    // the planned labour code picks from this job's labour lines only
    QStringList offered;
    // Set up before the button is clicked, because the lookup is modal and the click does not
    // return until it closes. The list is captured by reference and read only after that.
    whenModal([&offered](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        EXPECT_EQ(lookup->windowTitle(), QStringLiteral("Select Labour Code"));
        ui::TGridDBTableView *view = lookup->DBView;
        const int code = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("LINECODE"))));
        for (int row = 0; row < view->dataModel()->rowCount(); ++row)
            offered << view->dataModel()->text(row, code);
        // Closing the lookup by its button takes the focused row, which is how FITTER ends up in
        // the field checked below.
        view->setFocusedRow(0);
        lookup->btnClose->click();
    });
    const int labour = columnOf(f->DBResourcesView, QStringLiteral("PLANNEDLABOURCODE"));
    // The dataset's record number serves as the grid row, so the cell opened is on the row being
    // inserted.
    const QModelIndex cell = f->DBResourcesView->model()->index(r->recNo(), labour);
    f->DBResourcesView->setFocus();
    f->DBResourcesView->setCurrentIndex(cell);
    f->DBResourcesView->edit(cell);
    auto *editor = qobject_cast<ui::TButtonEdit *>(f->DBResourcesView->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->clickButton(0);
    settle(3);
    EXPECT_EQ(offered, QStringList{QStringLiteral("FITTER")});
    EXPECT_EQ(r->fieldByName(QStringLiteral("PLANNEDLABOURCODE")).asString(), QStringLiteral("FITTER"));
    activate(f);
    // Cancel as a click does: the cell is left first.
    f->findChild<QWidget *>(QStringLiteral("btnCancel"))->setFocus();
    settle(2);
    f->acCancel->trigger();
    settle(3);
    EXPECT_FALSE(r->isEditing()) << lastMessageText().toStdString();

    // deleting a resource takes its id from the task's calendar resources
    answer(QStringLiteral("Are you sure you wish to delete this Record?"), ui::mrYes);
    // TRUCK1 has id 205, so '101,205' must become '101' with no comma left over.
    ASSERT_TRUE(r->locate(QStringLiteral("RESOURCENAME"), QStringLiteral("TRUCK1")));
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select CALENDARRESOURCEID from JOBTASKS where TASKNAME = 'HAUL'")),
              QStringLiteral("101"));
    ASSERT_TRUE(r->locate(QStringLiteral("RESOURCENAME"), QStringLiteral("Ann")));
    f->acDelete->trigger();
    settle();
    // Removing the last id leaves null and not an empty text. That is why this reads committed()
    // directly instead of going through stored(), which turns the value into text.
    EXPECT_TRUE(committed(QStringLiteral("select CALENDARRESOURCEID from JOBTASKS where TASKNAME = 'HAUL'")).isNull());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBTASKRESOURCES")), QStringLiteral("0"));
}

TEST_F(JobTasksScreenTest, ATaskNamedByJobLinesIsNotDeletedAndAnotherGoesWithItsResources)
{
    task("J50", "LINED", 10);
    task("J50", "FREE", 20);
    // LINED is named by a job line and FREE only by a resource. The first must block the delete,
    // the second must go along with its task.
    rows({QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE) "
                         "values ('J50', 10, 'LINED', 'Labour Code', 'LAB')"),
          QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCENAME) values ('J50', 'FREE', 'Ann')")});
    TfrmJobTasks *f = open(QStringLiteral("J50"));
    ASSERT_NE(f, nullptr);
    answer(QStringLiteral("Are you sure you wish to delete this Record?"), ui::mrYes);
    ASSERT_TRUE(f->qryJobTasks_->locate(QStringLiteral("TASKNAME"), QStringLiteral("LINED")));
    // Cleared so that the refusal read below can only come from this delete.
    ui::clearShownMessages();
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Task has Job Lines and cannot be deleted"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBTASKS where ORDERNUMBER = 'J50'")), QStringLiteral("2"));
    ASSERT_TRUE(f->qryJobTasks_->locate(QStringLiteral("TASKNAME"), QStringLiteral("FREE")));
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select list(TASKNAME) from JOBTASKS where ORDERNUMBER = 'J50'")),
              QStringLiteral("LINED"));
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBTASKRESOURCES")), QStringLiteral("0"));
    // LINED is still in the list, so Delete has to stay available after FREE has gone.
    EXPECT_TRUE(f->acDelete->isEnabled());
}

TEST_F(JobTasksScreenTest, ClosingWithAChangedTaskAsksAndNoKeepsTheStoredRow)
{
    task("J50", "FIT", 10);
    TfrmJobTasks *f = open(QStringLiteral("J50"));
    ASSERT_NE(f, nullptr);
    type(widget(f, "edtTaskDescription"), QStringLiteral("Dropped"));
    // Stops the test here if typing did not start an edit: with nothing pending, closing would
    // have no reason to ask.
    ASSERT_TRUE(f->qryJobTasks_->isEditing());
    answer(QStringLiteral("Do you wish to save pending changes?"), ui::mrNo);
    ui::clearShownMessages();
    f->close();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
    // The description was never set, so the dash from coalesce shows that "Dropped" did not reach
    // the table. The form is not touched again after close().
    EXPECT_EQ(stored(QStringLiteral("select coalesce(TASKDESCRIPTION, '-') from JOBTASKS where TASKNAME = 'FIT'")),
              QStringLiteral("-"));
}

TEST_F(JobTasksScreenTest, AddFollowsTheNewTaskRightAndCalendarBookingsShowOnReturn)
{
    task("J51", "SURVEY", 10);
    TfrmJobTasks *f = open(QStringLiteral("J51"));
    ASSERT_NE(f, nullptr);
    ui::TAction *right = common::MainAction(QStringLiteral("acJOBCALNewJobTask"));
    ASSERT_NE(right, nullptr);
    // The action belongs to the main screen, not to this form, so the change reaches beyond it and
    // is undone further down. The same right covers new tasks and new resources, which is why Add
    // is tried on both pages.
    right->setEnabled(false);
    f->acAdd->trigger();
    settle(3);
    EXPECT_FALSE(f->qryJobTasks_->isEditing());
    f->pcTaskDetail->setCurrentWidget(widget(f, "tsTaskResources"));
    settle(2);
    f->acAdd->trigger();
    settle(3);
    EXPECT_FALSE(f->qryTaskResources_->isEditing());
    right->setEnabled(true);
    f->pcTaskDetail->setCurrentWidget(widget(f, "tsTaskDetail"));
    settle(2);

    // the calendar booked the job meanwhile: back on the screen it shows
    EXPECT_FALSE(widget(f, "edtTaskStartDate")->isEnabled());
    QWidget calendar;
    calendar.setObjectName(QStringLiteral("frmJobCalendar"));
    // Moves the activation away from the form, so that activating it again below counts as a
    // return. The rows change in between, while the screen is not the active window.
    activate(&calendar);
    exec(QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Booked In' where ORDERNUMBER = 'J51'"));
    exec(QStringLiteral("update JOBTASKS set TASKSTATUS = 'Open' where ORDERNUMBER = 'J51'"));
    refreshReads();
    activate(f);
    settle();
    // Coming back reads both the job and its tasks again: the header shows the booking, the task
    // its new status, and the start date opens because the job is now booked in.
    EXPECT_EQ(widget<QLineEdit>(f, "edtBookingStatus")->text(), QStringLiteral("Booked In"));
    EXPECT_EQ(f->qryJobTasks_->fieldByName(QStringLiteral("TASKSTATUS")).asString(), QStringLiteral("Open"));
    EXPECT_TRUE(widget(f, "edtTaskStartDate")->isEnabled());
}

} // namespace

namespace {

// The job's dates read as the company's fields read them, in the grid as on
// the Detail page: never in the database's own form.
TEST_F(JobTasksScreenTest, TheJobsDatesReadInTheCompanysFormatInTheListAndTheFields)
{
    // No refreshReads() follows here because task() ends with one, so this update must stay ahead
    // of that call.
    exec(QStringLiteral("update JOBHEADER set REQUIREDDATE = '2027-01-15' where ORDERNUMBER = 'J50'"));
    task("J50", "SURVEY", 10);
    TfrmJobTasks *f = open(QStringLiteral("J50"), QStringLiteral("SURVEY"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(widget<QLineEdit>(f, "edtRequiredDate")->text(), QStringLiteral("15 Jan 2027"));
    EXPECT_EQ(widget<QLineEdit>(f, "edtOrderDate")->text(), QStringLiteral("1 Mar 2026"));
    EXPECT_EQ(widget<QLineEdit>(f, "edtOrderStartDate")->text(), QStringLiteral("2 Mar 2026"));
    ui::TGridView *list = f->DBView;
    ASSERT_NE(list, nullptr);
    // The index is -1 when the grid has no such column, which the next assertion catches before it
    // is used.
    const int column = int(list->columns().indexOf(list->columnByFieldName(QStringLiteral("ORDERDATE"))));
    ASSERT_GE(column, 0);
    int row = -1;
    // The row is found by its order number, so the test does not depend on how the list is sorted.
    // The dataset's row and the grid model's row are taken to be the same.
    for (int r = 0; r < list->dataModel()->rowCount(); ++r)
        if (list->dataSet()->valueAt(r, QStringLiteral("ORDERNUMBER")).toString() == QLatin1String("J50"))
            row = r;
    ASSERT_GE(row, 0);
    // Called without a role, data() gives the text the grid displays, so 2026-03-01 must read as 1
    // Mar 2026 here too, with no leading zero on the day.
    EXPECT_EQ(list->dataModel()->index(row, column).data().toString(), QStringLiteral("1 Mar 2026"));
}

} // namespace
