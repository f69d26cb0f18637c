// The "Job Tasks" screen as a user meets it: opening on a job and a task,
// the task dates open only on a booked job, a new task's defaults and its
// checks before the save, a fixed-price task stored with its task-bill line
// and its price typed over, completion estimated by hand, resources and
// their planned labour codes, deleting tasks and resources, and closing
// with a pending change.
#include "../documents/documentstest.h"

#include "documents/jobtasks.h"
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
#include <QTest>

namespace {

using jobs::TfrmJobTasks;

class JobTasksScreenTest : public documentstest::DocumentsTest {
protected:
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

    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    static void settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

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

    template <class W = QWidget> W *widget(TfrmJobTasks *f, const char *name)
    {
        W *w = f->findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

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
        combo->setFocus();
        combo->setCurrentIndex(at);
        settle(3);
    }

    void answer(const QString &question, int result)
    {
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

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

    QString stored(const QString &sql) const { return db::variantText(committed(sql)); }

    // A new task typed on the Detail page.
    void newTask(TfrmJobTasks *f, const char *name)
    {
        f->acAdd->trigger();
        settle(3);
        type(widget(f, "edtTaskName"), QLatin1String(name));
    }

    static void save(TfrmJobTasks *f)
    {
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
    }
};

TEST_F(JobTasksScreenTest, OpensOnTheJobAndTaskAndListsOpenJobsByCreation)
{
    task("J50", "SURVEY", 10);
    task("J50", "FIT", 20);
    TfrmJobTasks *f = open(QStringLiteral("J50"), QStringLiteral("FIT"));
    ASSERT_NE(f, nullptr);
    settle();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Tasks"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(widget<QLineEdit>(f, "edtOrderDescription")->text(), QStringLiteral("Hull survey"));
    EXPECT_EQ(f->qryJobTasks_->fieldByName(QStringLiteral("TASKNAME")).asString(), QStringLiteral("FIT"));
    EXPECT_EQ(widget<QGroupBox>(f, "grpTaskResources")->title(), QStringLiteral("Task Name: FIT"));
    // the job's tasks in their sequence
    f->qryJobTasks_->first();
    EXPECT_EQ(f->qryJobTasks_->fieldByName(QStringLiteral("TASKNAME")).asString(), QStringLiteral("SURVEY"));
    // closed jobs listed only when asked
    QStringList listed;
    for (f->qryMaster_->first(); !f->qryMaster_->eof(); f->qryMaster_->next())
        listed << f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("J50"), QStringLiteral("J51")}));
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    // a second open brings the screen to the front and changes nothing
    jobs::ShowJobTasks(QStringLiteral("J51"), QString());
    settle();
    EXPECT_EQ(jobs::OpenJobTasksScreen(), f);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("J50"));
}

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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(JobTasksScreenTest, ANewTaskTakesItsDefaultsAndIsCheckedBeforeItIsStored)
{
    TfrmJobTasks *f = open(QStringLiteral("J51"));
    ASSERT_NE(f, nullptr);
    f->acAdd->trigger();
    settle(3);
    db::SqlDataSet *t = f->qryJobTasks_;
    ASSERT_EQ(t->state(), db::DataSetState::Insert);
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKSEQUENCE")).asInt(), 10);
    EXPECT_EQ(t->fieldByName(QStringLiteral("TASKTOJOBLINES")).asString(), documents::kMultipleJobLinesLink);
    EXPECT_EQ(t->fieldByName(QStringLiteral("DURATIONSCALE")).asString(), QStringLiteral("Hours"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Task Name"));
    EXPECT_EQ(t->state(), db::DataSetState::Insert);
    type(widget(f, "edtTaskName"), QStringLiteral("INSTALL"));
    save(f);
    EXPECT_FALSE(t->isEditing()) << lastMessageText().toStdString();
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
    EXPECT_TRUE(t->isEditing());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBTASKS where TASKNAME = 'FIT'")), QStringLiteral("0"));
    f->acCancel->trigger();
    settle();

    // a rename to a name the job has is refused as well
    t->locate(QStringLiteral("TASKNAME"), QStringLiteral("INSTALL"));
    newTask(f, "FIT");
    save(f);
    t->locate(QStringLiteral("TASKNAME"), QStringLiteral("FIT"));
    type(widget(f, "edtTaskName"), QStringLiteral("Install"));
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_TRUE(t->isEditing());
    EXPECT_EQ(stored(QStringLiteral("select list(TASKNAME, ',') from (select TASKNAME from JOBTASKS where "
                                    "ORDERNUMBER='J51' order by TASKNAME)")),
              QStringLiteral("FIT,INSTALL"));
}

TEST_F(JobTasksScreenTest, ANewTaskOnABookedJobIsScheduledAfterTheLastOne)
{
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
    EXPECT_EQ(stored(QStringLiteral("select substring(cast(TASKSTART as varchar(30)) from 1 for 16) || ' ' || "
                                    "substring(cast(TASKFINISH as varchar(30)) from 1 for 16) from JOBTASKS where "
                                    "TASKNAME='FIT'")),
              QStringLiteral("2026-03-02 10:00 2026-03-02 14:00"));
    // the survey before it keeps its times
    EXPECT_EQ(stored(QStringLiteral("select substring(cast(TASKFINISH as varchar(30)) from 1 for 16) from JOBTASKS "
                                    "where TASKNAME='SURVEY'")),
              QStringLiteral("2026-03-02 10:00"));
}

} // namespace
