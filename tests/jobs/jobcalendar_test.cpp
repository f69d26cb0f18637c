// "Job Calendar" as a user drives it: jobs dropped from "Jobs Not Booked
// In" onto a resource and a time, bars moved and resized (actual records
// and rows of no job left where they are), the event and time-cell menus'
// commands on the bar or cell they were opened on, the values scripts read,
// and the hint of a bar. Every write is read back through the test's own
// attachment.
#include "calendarfixture.h"
#include "../server/serverdb.h"

#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace {

using jobstest::CalendarTest;

class JobCalendarTest : public CalendarTest {
protected:
    QAction *menuItem(QMenu *Menu, const char *Name) const
    {
        for (QAction *a : Menu->findChildren<QAction *>())
            if (a->objectName() == QLatin1String(Name))
                return a;
        return nullptr;
    }

    QString header(const char *Order) const
    {
        return text(QStringLiteral("select coalesce(DURATIONSCALE, '-') || ' ' || coalesce(cast(ESTIMATEDDURATION as "
                                   "numeric(9,2)), 0) || ' ' || coalesce(BOOKINGSTATUS, '-') || ' ' || "
                                   "coalesce(substring(cast(ORDERSTART as varchar(30)) from 9 for 8), '-') from "
                                   "JOBHEADER where ORDERNUMBER = '%1'")
                        .arg(QLatin1String(Order)));
    }

    bool listed(const char *Order) const
    {
        return calendar->qryUnbooked_->locate(QStringLiteral("ORDERNUMBER"), QLatin1String(Order));
    }

    QString dd(int DaysAfter = 0) const { return Day().addDays(DaysAfter).toString(QStringLiteral("dd")); }
};

// A job dropped on a time cell is booked from the cell's time on the
// resource under the mouse, leaves the list and shows its allocations; the
// total of its tasks is its duration, in minutes below an hour. Existing
// allocations are used, or handed to the dropped resource, as the table
// says; outside a time cell nothing is written.
TEST_F(JobCalendarTest, AJobDroppedOnACellIsBookedThere)
{
    struct Task {
        const char *name;
        double duration;
        const char *scale;
        int noScheduling;
    };
    struct Case {
        const char *name;
        std::vector<Task> tasks;
        // Allocations made before, on Tuesday 10:00-11:00, per task "Fit".
        std::vector<std::pair<const char *, qint64>> before;
        bool onHeader;
        int answer;
        bool asks;
        const char *header;      // with %1 the day
        const char *allocations; // with %1 the day, %2 the next
    };
    const std::vector<Case> cases{
        {"59 minutes", {{"Fit", 59, "Minutes", 0}}, {}, false, ui::mrNo, false, "Minutes 59.00 Booked In %1 09:00",
         "Fit Jo Bench 9002 %1 09:00-09:59 Assigned Booked In"},
        {"an hour", {{"Fit", 60, "Minutes", 0}}, {}, false, ui::mrNo, false, "Hours 1.00 Booked In %1 09:00",
         "Fit Jo Bench 9002 %1 09:00-10:00 Assigned Booked In"},
        {"an hour and a half in two sequences",
         {{"Fit", 1, "Hours", 0}, {"Test", 30, "Minutes", 0}},
         {},
         false,
         ui::mrNo,
         false,
         "Hours 1.50 Booked In %1 09:00",
         "Fit Jo Bench 9002 %1 09:00-10:00 Assigned Booked In; Test Jo Bench 9002 %1 10:00-10:30 Assigned Booked In"},
        {"nothing schedulable", {{"Fit", 2, "Hours", 1}}, {}, false, ui::mrNo, false, "Minutes 0.00 Booked In %1 09:00",
         ""},
        {"one allocation: no question, the row goes to the dropped resource",
         {{"Fit", 1, "Hours", 0}},
         {{"Alex Field", kAlex}},
         false,
         ui::mrYes,
         false,
         "Hours 1.00 Booked In %1 09:00",
         "Fit Jo Bench 9002 %2 10:00-11:00 Accepted Not Booked In"},
        {"two allocations, used",
         {{"Fit", 1, "Hours", 0}},
         {{"Alex Field", kAlex}, {"VAN1", kVan}},
         false,
         ui::mrYes,
         true,
         "Hours 1.00 Booked In %1 09:00",
         "Fit Alex Field 9001 %1 09:00-10:00 Accepted Booked In; Fit VAN1 9003 %1 09:00-10:00 Accepted Booked In"},
        {"two allocations, not used",
         {{"Fit", 1, "Hours", 0}},
         {{"Alex Field", kAlex}, {"VAN1", kVan}},
         false,
         ui::mrNo,
         true,
         "Hours 1.00 Booked In %1 09:00",
         "Fit Jo Bench 9002 %2 10:00-11:00 Accepted Not Booked In; Fit Jo Bench 9002 %2 10:00-11:00 Accepted Not "
         "Booked In"},
        {"on the resource's header", {{"Fit", 1, "Hours", 0}}, {}, true, ui::mrYes, false, "- 0.00 Not Booked In -", ""},
    };
    ASSERT_TRUE(openCalendar());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from JOBTASKRESOURCES where ORDERNUMBER = 'J1002'"));
        exec(QStringLiteral("delete from JOBTASKS where ORDERNUMBER = 'J1002'"));
        exec(QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Not Booked In', ORDERSTART = null, DURATIONSCALE = "
                            "null, ESTIMATEDDURATION = null where ORDERNUMBER = 'J1002'"));
        int sequence = 10;
        for (const Task &t : c.tasks)
            exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                                "DURATIONSCALE, NOSCHEDULING, TASKCUSTOMER) values ('J1002', :T, :S, :D, :C, :N, "
                                "'Harbour Marine')"),
                 {{QStringLiteral("T"), QLatin1String(t.name)},
                  {QStringLiteral("S"), sequence += 10},
                  {QStringLiteral("D"), t.duration},
                  {QStringLiteral("C"), QLatin1String(t.scale)},
                  {QStringLiteral("N"), t.noScheduling}});
        for (const auto &[resource, id] : c.before)
            exec(QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME, "
                                "CALENDARRESOURCEID, RESOURCESTATUS, RESOURCESTART, RESOURCEFINISH, BOOKINGSTATUS) "
                                "values ('J1002', 'Fit', (select RESOURCETYPE from RESOURCEMASTER where SYSUNIQUEID "
                                "= :I), :R, :I, 'Accepted', :S, :F, 'Not Booked In')"),
                 {{QStringLiteral("R"), QLatin1String(resource)},
                  {QStringLiteral("I"), id},
                  {QStringLiteral("S"), At("10:00", 1)},
                  {QStringLiteral("F"), At("11:00", 1)}});
        refreshReads();
        calendar->SyncUnBooked();
        ASSERT_TRUE(listed("J1002"));
        // The list's current row is another job: the dragged one is booked.
        calendar->qryUnbooked_->first();

        answerQuestions(c.answer);
        QPoint at = cellPoint(QStringLiteral("Jo Bench"), At("09:00"));
        ASSERT_FALSE(at.isNull());
        if (c.onHeader)
            at.setX(calendar->Scheduler->resourceHeaderRect(1).center().x());
        dropJob(QStringLiteral("J1002"), at);

        const auto days = [&](const char *Text) {
            return QString::fromLatin1(Text).replace(QStringLiteral("%1"), dd()).replace(QStringLiteral("%2"), dd(1));
        };
        EXPECT_EQ(header("J1002"), days(c.header));
        EXPECT_EQ(allocationsOf("J1002"), days(c.allocations));
        EXPECT_EQ(asked.contains(jobs::calendar::kUseExistingAllocationsQuestion), c.asks);
        EXPECT_EQ(listed("J1002"), c.onHeader);
        if (!c.onHeader && !c.before.size() && c.tasks.front().noScheduling == 0) {
            // its allocations are on the calendar now
            const qint64 first = committed(QStringLiteral("select min(SYSUNIQUEID) from JOBTASKRESOURCES where "
                                                          "ORDERNUMBER = 'J1002'"))
                                     .toLongLong();
            EXPECT_GE(eventOf(first), 0);
        }
    }
}

// A bar dragged to another time and resource is stored there, its name and
// type following the new resource; a resize stores the new finish. An
// actual record and a row of no job stay where they are, without a word.
TEST_F(JobCalendarTest, MovedAndResizedBarsAreStoredButActualRecordsStay)
{
    // Alex Field's recorded hour on the task: the calendar makes its actual
    // record when it opens.
    exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, "
                        "EMPLOYEENAME, ACTUALDATE, ACTUALQTY) values (501, 'J1001', 'Fit', 'Labour Code', 'FITTING', "
                        "'Alex Field', :D, 1)"),
         {{QStringLiteral("D"), Day()}});
    exec(QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME, "
                        "CALENDARRESOURCEID, RESOURCESTART, RESOURCEFINISH, BOOKINGSTATUS, TASKSTATUS) values (7009, "
                        "'', 'Loose', 'Employee', 'Jo Bench', 9002, :S, :F, 'Booked In', 'Open')"),
         {{QStringLiteral("S"), At("14:00")}, {QStringLiteral("F"), At("15:00")}});
    refreshReads();
    ASSERT_TRUE(openCalendar());
    ASSERT_GE(eventOf(7009), 0);
    const qint64 actual =
        committed(QStringLiteral("select SYSUNIQUEID from JOBTASKRESOURCES where ACTUALSYSUNIQUEID = 501")).toLongLong();
    ASSERT_GE(eventOf(actual), 0);

    dragEvent(kAlexMorning, At("10:00"), QStringLiteral("Jo Bench"));
    EXPECT_EQ(text(QStringLiteral("select RESOURCENAME || ' ' || RESOURCETYPE || ' ' || CALENDARRESOURCEID || ' ' || "
                                  "substring(cast(RESOURCESTART as varchar(30)) from 12 for 5) || '-' || "
                                  "substring(cast(RESOURCEFINISH as varchar(30)) from 12 for 5) from JOBTASKRESOURCES "
                                  "where SYSUNIQUEID = 7001")),
              QStringLiteral("Jo Bench Employee 9002 10:00-12:00"));

    ui::TSchedulerChange resize;
    resize.kind = ui::TSchedulerChange::Kind::Resize;
    resize.event = eventOf(kAlexAfternoon);
    ASSERT_GE(resize.event, 0);
    resize.before = calendar->Scheduler->events().at(resize.event);
    resize.start = At("13:00");
    resize.finish = At("15:30");
    EXPECT_TRUE(calendar->Scheduler->applyChange(resize));
    EXPECT_EQ(text(QStringLiteral("select RESOURCENAME || ' ' || substring(cast(RESOURCEFINISH as varchar(30)) from 12 "
                                  "for 5) from JOBTASKRESOURCES where SYSUNIQUEID = 7002")),
              QStringLiteral("Alex Field 15:30"));

    const int shownBefore = int(ui::shownMessages().size());
    for (const qint64 fixed : {actual, qint64(7009)}) {
        SCOPED_TRACE(fixed);
        const QString stored = text(QStringLiteral("select RESOURCENAME || ' ' || RESOURCESTART from JOBTASKRESOURCES "
                                                   "where SYSUNIQUEID = %1")
                                        .arg(fixed));
        dragEvent(fixed, At("15:00"), QStringLiteral("Alex Field"));
        EXPECT_EQ(text(QStringLiteral("select RESOURCENAME || ' ' || RESOURCESTART from JOBTASKRESOURCES where "
                                      "SYSUNIQUEID = %1")
                           .arg(fixed)),
                  stored);
    }
    EXPECT_EQ(int(ui::shownMessages().size()), shownBefore);
}

// The event menu acts on the bar it was opened on: the task's status as
// its stored word (a closed task's bars gone at the reload), the
// resource's status, a copy that the time-cell menu places on another
// resource (disabled while nothing is copied), and a delete that asks
// first. Scripts read the captured bar's values by their exact names.
TEST_F(JobCalendarTest, TheMenusActOnTheBarOrCellTheyWereOpenedOn)
{
    ASSERT_TRUE(openCalendar());
    // nothing copied yet
    QMenu *cellMenu = rightClick(cellPoint(QStringLiteral("Jo Bench"), At("15:00")));
    EXPECT_EQ(cellMenu, calendar->pumnuTimeCell);
    EXPECT_FALSE(menuItem(calendar->pumnuTimeCell, "mnuNewAllocationFromCopy")->isEnabled());
    EXPECT_TRUE(menuItem(calendar->pumnuTimeCell, "mnuNewJobFromSelectedTime")->isEnabled());
    EXPECT_EQ(calendar->FMenuResourceName, QStringLiteral("Jo Bench"));
    EXPECT_EQ(calendar->GetValueForScript(QStringLiteral("ORDERNUMBER")), QString());

    EXPECT_EQ(rightClick(eventPoint(kAlexAfternoon)), calendar->pumnuEvent);
    EXPECT_EQ(calendar->GetValueForScript(QStringLiteral("ORDERNUMBER")), QStringLiteral("J1001"));
    EXPECT_EQ(calendar->GetValueForScript(QStringLiteral("TASKNAME")), QStringLiteral("Fit"));
    EXPECT_EQ(calendar->GetValueForScript(QStringLiteral("SYSUNIQUEID")), QString::number(kAlexAfternoon));
    EXPECT_EQ(calendar->GetValueForScript(QStringLiteral("ordernumber")), QString());
    EXPECT_EQ(core::dmModule()->FGetValueForScript(QStringLiteral("TASKNAME")), QStringLiteral("Fit"));

    menuItem(calendar->pumnuEvent, "mnuResourceStatusDeclined")->trigger();
    EXPECT_EQ(text(QStringLiteral("select RESOURCESTATUS from JOBTASKRESOURCES where SYSUNIQUEID = 7002")),
              QStringLiteral("Declined"));
    menuItem(calendar->pumnuEvent, "mnuTaskStatusInProgress")->trigger();
    EXPECT_EQ(text(QStringLiteral("select TASKSTATUS from JOBTASKS where ORDERNUMBER = 'J1001'")),
              QStringLiteral("InProgress"));

    // copied from the bar, placed on Jo Bench at the selected cell
    menuItem(calendar->pumnuEvent, "mnuCopyAllocation")->trigger();
    rightClick(cellPoint(QStringLiteral("Jo Bench"), At("15:00")));
    QAction *fromCopy = menuItem(calendar->pumnuTimeCell, "mnuNewAllocationFromCopy");
    ASSERT_TRUE(fromCopy->isEnabled());
    fromCopy->trigger();
    EXPECT_EQ(text(QStringLiteral("select count(*) from JOBTASKRESOURCES where ORDERNUMBER = 'J1001' and TASKNAME = "
                                  "'Fit' and RESOURCENAME = 'Jo Bench' and BOOKINGSTATUS = 'Booked In' and "
                                  "RESOURCESTART = :S")
                       .replace(QStringLiteral(":S"), QStringLiteral("'") + At("15:00").toString(QStringLiteral(
                                                                                "yyyy-MM-dd HH:mm")) + QStringLiteral("'"))),
              QStringLiteral("1"));
    rightClick(cellPoint(QStringLiteral("Jo Bench"), At("16:00")));
    EXPECT_FALSE(menuItem(calendar->pumnuTimeCell, "mnuNewAllocationFromCopy")->isEnabled());

    // the delete asks; No keeps the row, Yes deletes it
    rightClick(eventPoint(kAlexMorning));
    for (const int answer : {int(ui::mrNo), int(ui::mrYes)}) {
        answerQuestions(answer);
        menuItem(calendar->pumnuEvent, "mnuDeleteAllocation")->trigger();
        EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure you wish to delete this Record?")});
        EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES where SYSUNIQUEID = 7001")).toInt(),
                  answer == ui::mrYes ? 0 : 1);
    }

    // a closed task's bars are gone at the next reload
    rightClick(eventPoint(kVanMorning));
    menuItem(calendar->pumnuEvent, "mnuTaskStatusClosed")->trigger();
    EXPECT_EQ(text(QStringLiteral("select TASKSTATUS from JOBTASKS where ORDERNUMBER = 'J1001'")),
              QStringLiteral("Closed"));
    EXPECT_LT(eventOf(kVanMorning), 0);
    EXPECT_LT(eventOf(kAlexAfternoon), 0);
}

// "New Allocation for an Existing Job": the job and, for a job of several
// schedulable tasks, the task are picked; a cancelled task pick writes
// nothing.
TEST_F(JobCalendarTest, ACancelledTaskPickMakesNoAllocation)
{
    exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                        "DURATIONSCALE) values ('J1001', 'Test', 20, 1, 'Hours')"));
    refreshReads();
    ASSERT_TRUE(openCalendar());
    const int before = committed(QStringLiteral("select count(*) from JOBTASKRESOURCES")).toInt();
    rightClick(cellPoint(QStringLiteral("Jo Bench"), At("15:00")));
    QString title;
    bool taskListShown = false;
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        title = lookup->windowTitle();
        ui::TGridDBTableView *view = lookup->DBView;
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            if (view->dataModel()->text(r, 0) == QLatin1String("J1001"))
                view->setFocusedRow(r);
        // the task list then closes without a choice
        whenModal([&](QWidget *tasks) {
            taskListShown = true;
            tasks->close();
        });
        lookup->btnClose->click();
    });
    menuItem(calendar->pumnuTimeCell, "mnuNewAllocationForExistingJob")->trigger();
    settle();
    EXPECT_EQ(title, QStringLiteral("Select a Job Order"));
    EXPECT_TRUE(taskListShown);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES")).toInt(), before);
}

// The hint of a bar is the job type's text with the job's tags filled, a
// stored select's among them; a select that would write leaves no hint,
// and so does a calendar that is not the active window.
TEST_F(JobCalendarTest, TheHintOfABarIsTheJobTypesTextFilledFromTheJob)
{
    ASSERT_TRUE(openCalendar());
    const int bar = eventOf(kAlexMorning);
    ASSERT_GE(bar, 0);
    const ui::TSchedulerEvent e = calendar->Scheduler->events().at(bar);
    ASSERT_TRUE(calendar->Scheduler->hintTextHook);
    struct Case {
        const char *hint;
        const char *expected;
    } cases[] = {
        {"[ORDERNUMBER] for [CUSTOMER]: [ORDERDESCRIPTION]", "J1001 for Harbour Marine: Pump service"},
        {"Tasks: [SELECT count(*) from JOBTASKS where ORDERNUMBER = :ORDERNUMBER]", "Tasks: 1"},
        {"[SELECT 1 from RDB$DATABASE; delete from JOBTASKS]", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint);
        exec(QStringLiteral("update JOBTYPES set CALENDARINFOHINT = :H where ORDERTYPE = 'SERVICE'"),
             {{QStringLiteral("H"), QLatin1String(c.hint)}});
        refreshReads();
        EXPECT_EQ(calendar->Scheduler->hintTextHook(e), QLatin1String(c.expected));
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS where ORDERNUMBER = 'J1001'")).toInt(), 1);
    EXPECT_EQ(calendar->Scheduler->hintDisplayTime, 10000);

    exec(QStringLiteral("update JOBTYPES set CALENDARINFOHINT = '[ORDERNUMBER]' where ORDERTYPE = 'SERVICE'"));
    refreshReads();
    QWidget other;
    activate(&other);
    EXPECT_EQ(calendar->Scheduler->hintTextHook(e), QString());
}

} // namespace

namespace {

// Two workstations on the Firebird server: the one with the calendar open
// hears what the other writes. A booking made there shows here and leaves
// the list; a booked job's task moved there only highlights "Refresh
// Required" here, and nothing is read again until it is pressed.
TEST_F(JobCalendarTest, AnotherWorkstationsBookingsReachTheOpenCalendar)
{
    QString why;
    const QString server = serverdb::newServerDatabase(QStringLiteral("jc"), why);
    if (server.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const auto dropServer = qScopeGuard([&] {
        if (calendar) {
            calendar->close();
            settle();
            delete calendar.data();
        }
        delete core::dmModule();
        testsupport::closeSharedAttachments();
        try {
            db::Database database;
            database.setDatabaseName(server);
            database.open();
            database.dropDatabase();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the server's company stays: " << e.what();
        }
    });
    company = server;
    exec(QStringLiteral("insert into USERMASTER (USERNAME, FIRSTNAME, LASTNAME, ADLEVEL, PWORD) values ('ADMIN', "
                        "'System', 'Administrator', 1, '')"));
    addCalendarRows();
    delete core::dmModule();
    ASSERT_TRUE(createFor(server));
    ASSERT_TRUE(core::run().DatabaseConnected);
    signIn(QStringLiteral("ADMIN"), true);
    ASSERT_TRUE(openCalendar());
    ASSERT_TRUE(listed("J1002"));
    int reloads = 0;
    QObject::connect(calendar->qryMaster_, &db::DataSet::opened, calendar, [&] { ++reloads; });

    db::Database other;
    other.setDatabaseName(server);
    other.open();
    const auto onOther = [&](const QString &Sql, const QVariantMap &Params = {}) {
        db::runInOwnTransaction(other, [&](db::Transaction &t) { db::execSql(other, Sql, Params, &t); });
    };
    onOther(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J1002', 'Survey', 10)"));
    onOther(QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, "
                           "RESOURCENAME, CALENDARRESOURCEID, RESOURCESTART, RESOURCEFINISH, BOOKINGSTATUS, "
                           "TASKSTATUS) values (7100, 'J1002', 'Survey', 'Employee', 'Jo Bench', 9002, :S, :F, "
                           "'Booked In', 'Open')"),
            {{QStringLiteral("S"), At("10:00")}, {QStringLiteral("F"), At("11:00")}});
    onOther(QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Booked In' where ORDERNUMBER = 'J1002'"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return eventOf(7100) >= 0; }, 5000));
    EXPECT_FALSE(listed("J1002"));

    reloads = 0;
    const QDateTime shownStart = calendar->Scheduler->events().at(eventOf(kAlexMorning)).start;
    onOther(QStringLiteral("update JOBTASKS set TASKSTART = :S, TASKFINISH = :F where ORDERNUMBER = 'J1001'"),
            {{QStringLiteral("S"), At("14:00", 1)}, {QStringLiteral("F"), At("16:00", 1)}});
    onOther(QStringLiteral("update JOBTASKRESOURCES set RESOURCESTART = :S where SYSUNIQUEID = :I"),
            {{QStringLiteral("S"), At("08:00")}, {QStringLiteral("I"), kAlexMorning}});
    QTest::qWait(1500);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(calendar->Scheduler->events().at(eventOf(kAlexMorning)).start, shownStart);
    other.close();
}

} // namespace
