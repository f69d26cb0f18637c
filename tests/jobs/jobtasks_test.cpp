// Job tasks: the company's working week and the scheduling of a job's
// tasks through it, the completion figures of a task estimated by hand, the
// scheduler resource-id lists, a task's name following a rename into every
// table that holds it, the deletes that keep tasks and their rows whole,
// and "Change Task Name" as a user answers it.
#include "../documents/documentstest.h"

#include "documents/jobtasks.h"
#include "documents/workingtime.h"
#include "items/itemservices.h"
#include "jobs/frmchangetaskname.h"
#include "jobs/jobservices.h"
#include "jobs/jobtaskrules.h"
#include "platform/db/database.h"
#include "platform/ui/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace jobtaskstest {

// Parses the figure from text, so a case holds exactly the digits written; 10.005 has no exact
// binary form, and a double could tip the half-way rounding that one case checks.
db::Decimal decimal(const char *text)
{
    return db::Decimal::parse(QLatin1String(text));
}

// Normalises before printing, so two results compare by value and not by the number of decimals
// they carry; a projection of 200 matches "200" however many trailing zeros the division left.
QString plainText(const db::Decimal &value)
{
    return value.normalized().toString();
}

// Takes the day before the month, in 2026: at(2, 3, "08:00") is Monday 2 March at 08:00. The time
// must be written HH:mm, since Qt gives an invalid time for text that does not fit the format.
QDateTime at(int day, int month, const char *time)
{
    return QDateTime(QDate(2026, month, day), QTime::fromString(QLatin1String(time), QStringLiteral("HH:mm")));
}

// ------------------------------------------------------------ completion

TEST(JobTaskCompletion, EstimatedPercentDrivesVarianceAndProjection)
{
    // The first row of fields is what goes into the calculation, the second what must come out.
    // Figures are text so that a failure prints them as written here.
    struct Case {
        const char *calculated, *estimated, *actual, *planned;
        const char *variance, *projected, *overPlanned;
    } cases[] = {
        // 42.5 - 30; 100 / 30 x 100.00; round2(333.3333 / 250 x 100) - 100
        {"42.5", "30", "100.00", "250.00", "12.5", "333.3333", "33.33"},
        // no estimate: nothing projected, and so 100 % under the plan
        {"42.5", "0", "100.00", "250.00", "42.5", "0", "-100"},
        // no plan: no percentage over it
        {"42.5", "50", "100.00", "0", "-7.5", "200", "0"},
        // no calculated %: the variance stays as it was (here 0)
        {"0", "40", "10.00", "20.00", "0", "25", "25"},
        // a half rounds away from zero: 10.005 - 0 = 10.005 -> 10.01
        {"10.005", "0.000", "0", "0", "10.01", "0", "0"},
    };
    // The fourth case worked through: 10 spent at an estimated 40 % projects 10 / 40 x 100 = 25,
    // and 25 against a plan of 20 is 125 %, so 25 % over.
    for (const Case &c : cases) {
        // The values are positional: the third is the variance and the last two are the projection
        // and its percentage over plan. The variance goes in as 0, which is why the case without a
        // calculated % expects 0 back.
        jobs::TaskCompletion completion{decimal(c.calculated), decimal(c.estimated), db::Decimal(0), decimal(c.actual),
                                        decimal(c.planned),    db::Decimal(0),   db::Decimal(0)};
        // Works in place: the three results are written into the same object that carries the
        // inputs.
        jobs::ApplyEstimatedCompletion(completion);
        EXPECT_EQ(plainText(completion.Variance), QLatin1String(c.variance)) << c.calculated << " " << c.estimated;
        EXPECT_EQ(plainText(completion.Projected), QLatin1String(c.projected)) << c.estimated;
        EXPECT_EQ(plainText(completion.ProjectedOverPlanned), QLatin1String(c.overPlanned)) << c.planned;
    }

    // Starts from an estimate of 30 typed over a calculated 42.5, with the variance of 12.5 that
    // follows from it. Clearing must put the estimate back to the calculated figure, and the
    // variance then has to be 0, as the two no longer differ.
    jobs::TaskCompletion completion{decimal("42.5"), decimal("30"), decimal("12.5"), decimal("100"), decimal("250"), {}, {}};
    jobs::ClearCompletionOverride(completion);
    EXPECT_EQ(plainText(completion.Estimated), QStringLiteral("42.5"));
    EXPECT_EQ(plainText(completion.Variance), QStringLiteral("0"));
}

// ------------------------------------------------------------ resource ids

TEST(SchedulerResourceIds, ListsGainAndLoseIds)
{
    // A null variant stands for a task with no resources, the same null the CALENDARRESOURCEID
    // column holds when its list is empty.
    const QVariant none;
    // The first id goes in without a comma; a stray separator would leave an empty entry in the
    // list.
    EXPECT_EQ(common::AddSchedulerResourceID(101, none), QVariant(QStringLiteral("101")));
    EXPECT_EQ(common::AddSchedulerResourceID(205, QStringLiteral("101")), QVariant(QStringLiteral("101,205")));
    // Adding an id the list already has leaves it as it was, so assigning a resource twice does
    // not make it need removing twice.
    EXPECT_EQ(common::AddSchedulerResourceID(205, QStringLiteral("101,205")), QVariant(QStringLiteral("101,205")));
    EXPECT_EQ(common::RemoveSchedulerResourceID(205, QStringLiteral("101,205")), QVariant(QStringLiteral("101")));
    // Taking the first id out must take its comma too, and the ids left keep their order.
    EXPECT_EQ(common::RemoveSchedulerResourceID(205, QStringLiteral("205,101,7")), QVariant(QStringLiteral("101,7")));
    // Removing the last id gives null and not an empty string, so the column reads the same as for
    // a task that had no resources.
    EXPECT_TRUE(common::RemoveSchedulerResourceID(101, QStringLiteral("101")).isNull());
    // An id that is not in the list is no error; the list comes back unchanged.
    EXPECT_EQ(common::RemoveSchedulerResourceID(9, QStringLiteral("101")), QVariant(QStringLiteral("101")));

    EXPECT_TRUE(common::ResourceIDsContain(QStringLiteral("205"), QStringLiteral("101,205")));
    // 20 is not 205: ids compare whole, not as text inside the list
    EXPECT_FALSE(common::ResourceIDsContain(QStringLiteral("20"), QStringLiteral("101,205")));
    // One shared id is enough: 7 is missing from the second list but 205 is there. The function
    // asks whether the lists overlap, not whether one holds the whole of the other.
    EXPECT_TRUE(common::ResourceIDsContain(QStringLiteral("7,205"), QStringLiteral("101,205")));
    // Null on either side shares nothing, so both orders of the arguments answer false.
    EXPECT_FALSE(common::ResourceIDsContain(none, QStringLiteral("101")));
    EXPECT_FALSE(common::ResourceIDsContain(QStringLiteral("101"), none));
}

// ------------------------------------------------------------ scheduling

// Monday to Friday 08:00-12:00 and 13:00-17:00.
documents::WorkingWeek companyWeek()
{
    documents::WorkingWeek week;
    // Days counts from Monday at 0 to Sunday at 6. A working day here is 240 minutes before lunch
    // and 240 after, 480 in all, the figure to use when following the cases below.
    for (int d = 0; d < 5; ++d)
        week.Days[size_t(d)] = {true, QTime(8, 0), QTime(12, 0), QTime(13, 0), QTime(17, 0)};
    // The weekend carries the same hours as a weekday with Work false, so a scheduler that looked
    // at the hours and ignored the flag would place work on Saturday and fail the weekend cases.
    for (int d = 5; d < 7; ++d)
        week.Days[size_t(d)] = {false, QTime(8, 0), QTime(12, 0), QTime(13, 0), QTime(17, 0)};
    return week;
}

// Tasks of one sequence start together, and the next sequence starts when the longest of them is
// done. The minutes returned add up the longest of each sequence: in the first case 240 + 90 =
// 330, not the 450 that all three tasks take together.
TEST(JobTaskScheduling, SequencesFollowTheWorkingWeek)
{
    using documents::ScheduledTask;
    // A task is written as its number, sequence, duration and scale, followed by a start and a
    // finish that are left empty for the scheduler to fill.
    struct Case {
        const char *name;
        std::vector<ScheduledTask> tasks;
        // The start asked for need not fall in working time: Sunday 1 March at 06:00 moves on to
        // Monday at 08:00, and a sequence that would begin at 12:00 waits until 13:00.
        QDateTime start;
        // 9 March is the Monday after the weekend the 9-hour task crosses. One hour fits on Friday
        // from 16:00 and the other eight fill the next working day, so the holiday moves the
        // finish from Monday 17:00 to Tuesday 17:00.
        bool holidayOn9March;
        // Start and finish in the order the tasks are listed, not the order they run. In the last
        // case the first task has sequence 30 and so starts at 09:00, after the second one, which
        // has sequence 10.
        std::vector<std::pair<QDateTime, QDateTime>> expected;
        // Working minutes only: the 9 hours over the weekend count as 540, with the nights and
        // days off left out.
        qint64 minutes;
    } cases[] = {
        {"side by side, then lunch",
         {{1, 10, 2, QStringLiteral("Hours"), {}, {}},
          {2, 10, 4, QStringLiteral("Hours"), {}, {}},
          {3, 20, 1.5, QStringLiteral("Hours"), {}, {}}},
         at(2, 3, "08:00"),
         false,
         {{at(2, 3, "08:00"), at(2, 3, "10:00")},
          {at(2, 3, "08:00"), at(2, 3, "12:00")},
          {at(2, 3, "13:00"), at(2, 3, "14:30")}},
         330},
        {"minutes cut to whole ones",
         {{1, 10, 2.9, QStringLiteral("Minutes"), {}, {}}},
         at(2, 3, "08:00"),
         false,
         {{at(2, 3, "08:00"), at(2, 3, "08:02")}},
         2},
        {"over the weekend",
         {{1, 10, 9, QStringLiteral("Hours"), {}, {}}},
         at(6, 3, "16:00"),
         false,
         {{at(6, 3, "16:00"), at(9, 3, "17:00")}},
         540},
        {"over the weekend and a holiday",
         {{1, 10, 9, QStringLiteral("Hours"), {}, {}}},
         at(6, 3, "16:00"),
         true,
         {{at(6, 3, "16:00"), at(10, 3, "17:00")}},
         540},
        {"a start before work and sequences out of order",
         {{1, 30, 30, QStringLiteral("Minutes"), {}, {}}, {2, 10, 1, QStringLiteral("Hours"), {}, {}}},
         at(1, 3, "06:00"),
         false,
         {{at(2, 3, "09:00"), at(2, 3, "09:30")}, {at(2, 3, "08:00"), at(2, 3, "09:00")}},
         90},
    };
    // The case is not const because ScheduleTasks writes the times into its task list.
    for (Case &c : cases) {
        documents::WorkingWeek week = companyWeek();
        if (c.holidayOn9March)
            week.Holidays.insert(QDate(2026, 3, 9));
        QDateTime start = c.start;
        EXPECT_EQ(documents::ScheduleTasks(week, c.tasks, start), c.minutes) << c.name;
        // Stops here on a length mismatch, as the loop below uses one index for both lists.
        ASSERT_EQ(c.tasks.size(), c.expected.size());
        for (size_t i = 0; i < c.tasks.size(); ++i) {
            EXPECT_EQ(c.tasks[i].Start, c.expected[i].first) << c.name << " task " << i;
            EXPECT_EQ(c.tasks[i].Finish, c.expected[i].second) << c.name << " task " << i;
        }
    }
}

// With no day to work on, a search for the next working day has no end, so the scheduler must
// throw. It must also do so before writing anything: the tasks and the start the caller passed in
// keep their values.
TEST(JobTaskScheduling, AWeekWithoutWorkChangesNothing)
{
    documents::WorkingWeek week = companyWeek();
    for (documents::WorkDay &day : week.Days)
        day.Work = false;
    // The task already has times, in January, well away from the March start, so both clearing
    // them and overwriting them would show.
    std::vector<documents::ScheduledTask> tasks{{1, 10, 2, QStringLiteral("Hours"), at(1, 1, "08:00"), at(1, 1, "10:00")}};
    QDateTime start = at(2, 3, "08:00");
    EXPECT_THROW(documents::ScheduleTasks(week, tasks, start), documents::NoWorkingDay);
    EXPECT_EQ(tasks[0].Start, at(1, 1, "08:00"));
    EXPECT_EQ(tasks[0].Finish, at(1, 1, "10:00"));
    EXPECT_EQ(start, at(2, 3, "08:00"));
    // Turns a duration into whole minutes, dropping the fraction: 1.5 hours is 90, and 2.9 minutes
    // is 2, not 3. The template total further down keeps its fractions instead.
    EXPECT_EQ(documents::DurationToMinutes(QStringLiteral("Hours"), 1.5), 90);
    EXPECT_EQ(documents::DurationToMinutes(QStringLiteral("Minutes"), 2.9), 2);
}

// ------------------------------------------------------------ the database

class JobTasksTest : public documentstest::DocumentsTest {
protected:
    // Adds two open jobs for one customer, both starting Monday 2 March 2026 at 08:00. They differ
    // in their booking status: J50 is booked in and can be scheduled, J51 is not.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS, ORDERSTARTDATE, "
                             "ORDERSTARTTIME, ORDERDATE) values ('J50', 'Open', 'Harbour Marine', 'Booked In', "
                             "'2026-03-02', '08:00', '2026-03-01')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS, ORDERSTARTDATE, "
                             "ORDERSTARTTIME, ORDERDATE) values ('J51', 'Open', 'Harbour Marine', 'Not Booked In', "
                             "'2026-03-02', '08:00', '2026-03-01')")});
    }

    // Writes the task straight into the table, past the program's own insert, so columns not named
    // here get what the database gives them. Start and finish stay null until something schedules
    // the task.
    void task(const char *order, const char *name, int sequence, double duration, const char *scale)
    {
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                            "DURATIONSCALE) values (:O, :T, :S, :D, :C)"),
             {{QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("T"), QLatin1String(name)},
              {QStringLiteral("S"), sequence},
              {QStringLiteral("D"), duration},
              {QStringLiteral("C"), QLatin1String(scale)}});
        refreshReads();
    }

    // Puts a job's whole schedule into one text, by sequence and then name, so a single comparison
    // catches any task that moved. Times are cut to 16 characters, down to the minute, and a
    // missing one shows as "-". Without the coalesce a null time would make the whole entry null
    // and the task would drop out of the list.
    QString times(const char *order) const
    {
        return committed(QStringLiteral("select list(TASKNAME || ' ' || coalesce(substring(cast(TASKSTART as varchar(30)) "
                                        "from 1 for 16), '-') || ' ' || coalesce(substring(cast(TASKFINISH as "
                                        "varchar(30)) from 1 for 16), '-'), '; ') from (select * from JOBTASKS where "
                                        "ORDERNUMBER = :O order by TASKSEQUENCE, TASKNAME)"),
                         {{QStringLiteral("O"), QLatin1String(order)}})
            .toString();
    }
};

TEST_F(JobTasksTest, NewTaskTakesTheTableDefaults)
{
    task("J50", "FIT", 10, 1, "Hours");
    // The columns are joined with ||, which gives null as soon as one part is null, so a match
    // also proves that none of these defaults is missing.
    EXPECT_EQ(committed(QStringLiteral("select TASKTOJOBLINES || '|' || cast(TASKBILLQTY as integer) || '|' || TASKSTATUS || '|' || "
                                       "BOOKINGSTATUS || '|' || COSTCOMPLETIONCOMMENT || '|' || TIMECOMPLETIONCOMMENT "
                                       "|| '|' || PRICEOVERRIDE from JOBTASKS where TASKNAME = 'FIT'"))
                  .toString(),
              QStringLiteral("Multiple Job Lines can be linked to this Task|1|Planned|Not Booked In|On Track|On Track|0"));
    // a status outside the task words is refused by the table
    EXPECT_ANY_THROW(exec(QStringLiteral("update JOBTASKS set TASKSTATUS = 'In Progress' where TASKNAME = 'FIT'")));
    EXPECT_EQ(committed(QStringLiteral("select LABOURCODEUSED from LABOURRULES")).toString(),
              QStringLiteral("Any Labour Code"));
}

TEST_F(JobTasksTest, TheCompanyWeekAsMadeSchedulesABookedJob)
{
    // The week is read from the database as it was set up, not built by companyWeek(). Index 4 is
    // Friday and 5 and 6 the weekend; an index base that differed would show here before it
    // distorted the times below.
    const documents::WorkingWeek week = documents::LoadWorkingWeek();
    EXPECT_TRUE(week.Days[0].Work);
    EXPECT_FALSE(week.Days[5].Work);
    EXPECT_FALSE(week.Days[6].Work);
    EXPECT_EQ(week.Days[4].AfternoonFinish, QTime(17, 0));

    // A, B and C repeat the first case of the scheduling table, now read from and written back to
    // JOBTASKS, so the same times are expected: B's four hours reach lunch and C starts at 13:00.
    task("J50", "A", 10, 2, "Hours");
    task("J50", "B", 10, 4, "Hours");
    task("J50", "C", 20, 1.5, "Hours");
    task("J51", "U", 10, 2, "Hours");
    // a job not booked in: nothing changes
    EXPECT_FALSE(documents::RescheduleJobTasksFrom(QStringLiteral("J51"), 10));
    EXPECT_EQ(times("J51"), QStringLiteral("U - -"));
    // booked: from the job's start, as no task has a finish yet
    EXPECT_TRUE(documents::RescheduleJobTasksFrom(QStringLiteral("J50"), 0));
    EXPECT_EQ(times("J50"), QStringLiteral("A 2026-03-02 08:00 2026-03-02 10:00; B 2026-03-02 08:00 2026-03-02 12:00; "
                                           "C 2026-03-02 13:00 2026-03-02 14:30"));
    // a new task at 30 goes on from the latest finish; earlier ones stay
    task("J50", "D", 30, 30, "Minutes");
    // The latest finish is C's 14:30. Rescheduling from sequence 30 takes this as its start, so D
    // runs from 14:30 to 15:00 and the tasks of lower sequence are left alone.
    EXPECT_EQ(documents::GetJobLastTaskFinish(QStringLiteral("J50")), at(2, 3, "14:30"));
    EXPECT_TRUE(documents::RescheduleJobTasksFrom(QStringLiteral("J50"), 30));
    EXPECT_EQ(times("J50"), QStringLiteral("A 2026-03-02 08:00 2026-03-02 10:00; B 2026-03-02 08:00 2026-03-02 12:00; "
                                           "C 2026-03-02 13:00 2026-03-02 14:30; D 2026-03-02 14:30 2026-03-02 15:00"));

    // every day switched off: "No working day" and every time as it was
    const QString before = times("J50");
    // Saturday and Sunday are already off, so switching off these five leaves no working day at
    // all.
    rows({QStringLiteral("update WORKTIMES set WORKMONDAY = 0, WORKTUESDAY = 0, WORKWEDNESDAY = 0, WORKTHURSDAY = 0, "
                         "WORKFRIDAY = 0")});
    // A start a week later than the stored times, so a partial write before the exception would
    // show up in the comparison.
    QDateTime start = at(9, 3, "08:00");
    EXPECT_THROW(documents::ScheduleJobTasks(start, QStringLiteral("J50"), 0), documents::NoWorkingDay);
    EXPECT_EQ(times("J50"), before);

    // A blank order number must clear nothing; the times of J50 are still there afterwards.
    documents::ClearJobTaskSchedule(QStringLiteral("  "));
    EXPECT_EQ(times("J50"), before);
    // Clearing empties the start and finish of the job's tasks but keeps the tasks themselves.
    documents::ClearJobTaskSchedule(QStringLiteral("J50"));
    EXPECT_EQ(times("J50"), QStringLiteral("A - -; B - -; C - -; D - -"));
}

TEST_F(JobTasksTest, ARenameFollowsIntoEveryRowThatNamesTheTask)
{
    // Both jobs have a task called INSTALL. The name alone does not identify a task, so a rename
    // that matched on the name without the order number would also change the line of J51.
    task("J50", "INSTALL", 10, 1, "Hours");
    task("J50", "FITOUT", 20, 1, "Hours");
    task("J51", "INSTALL", 10, 1, "Hours");
    rows({QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE) "
                         "values (9001, 'J50', 10, 'INSTALL', 'Labour Code', 'LAB')"),
          QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE) "
                         "values (9002, 'J50', 20, 'INSTALL', 'Labour Code', 'LAB')"),
          QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE) "
                         "values (9003, 'J51', 10, 'INSTALL', 'Labour Code', 'LAB')"),
          QStringLiteral("insert into JOBLINEREQUIREMENTS (ORDERNUMBER, LINENUMBER, TASKNAME, HEADERSYSUNIQUEID) "
                         "values ('J50', 10, 'INSTALL', 9001)"),
          QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, HEADERSYSUNIQUEID, TASKNAME, ACTUALQTY) "
                         "values ('J50', 9001, 'INSTALL', 1)"),
          QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCENAME, ORDERANDTASK) "
                         "values ('J50', 'INSTALL', 'Ann', 'J50 - INSTALL')")});

    // to a name the job has, in another letter case: the key refuses it
    EXPECT_ANY_THROW(exec(QStringLiteral("update JOBTASKS set TASKNAME = 'fitout' where ORDERNUMBER = 'J50' and "
                                         "TASKNAME = 'INSTALL'")));
    // The refused rename must leave no trace: all three lines, two of J50 and one of J51, still
    // carry the old name.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where TASKNAME = 'INSTALL'")).toInt(), 3);

    exec(QStringLiteral("update JOBTASKS set TASKNAME = 'FIT' where ORDERNUMBER = 'J50' and TASKNAME = 'INSTALL'"));
    // The program code is not involved in this rename: it is a plain update of JOBTASKS, so the
    // database itself has to carry the name into these tables.
    const char *followed[] = {"JOBLINES", "JOBLINEREQUIREMENTS", "JOBLINESACTUALS", "JOBTASKRESOURCES"};
    for (const char *table : followed) {
        // A table name cannot be a bound parameter, hence the arg() from the fixed list above.
        // With "distinct", one row left behind would turn the answer into two names, so a bare FIT
        // means that no row of J50 kept the old one.
        EXPECT_EQ(committed(QStringLiteral("select list(distinct TASKNAME) from %1 where ORDERNUMBER = 'J50'")
                                .arg(QLatin1String(table)))
                      .toString(),
                  QStringLiteral("FIT"))
            << table;
    }
    // This column holds the order and the task name joined into one text, so it has to be rebuilt
    // on a rename and not just copied.
    EXPECT_EQ(committed(QStringLiteral("select ORDERANDTASK from JOBTASKRESOURCES")).toString(),
              QStringLiteral("J50 - FIT"));
    // the other job's task of the old name keeps its line
    EXPECT_EQ(committed(QStringLiteral("select TASKNAME from JOBLINES where SYSUNIQUEID = 9003")).toString(),
              QStringLiteral("INSTALL"));
}

TEST_F(JobTasksTest, DeletesKeepTasksAndTheirRowsWhole)
{
    // LINED has a job line and a resource, FREE a resource only. The job line is what blocks a
    // delete; resource rows go with their task.
    task("J50", "LINED", 10, 1, "Hours");
    task("J50", "FREE", 20, 1, "Hours");
    rows({QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE) "
                         "values ('J50', 10, 'LINED', 'Labour Code', 'LAB')"),
          QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCENAME) values ('J50', 'LINED', 'Ann')"),
          QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCENAME) values ('J50', 'FREE', 'Ann')")});
    // Caught by hand and not with EXPECT_ANY_THROW because the wording matters: a delete refused
    // for some other reason, such as a key, must not pass.
    try {
        exec(QStringLiteral("delete from JOBTASKS where TASKNAME = 'LINED'"));
        // Reached when the delete went through. It records a failure without throwing, so the
        // handler below does not run for it.
        ADD_FAILURE() << "a task with job lines was deleted";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
            QStringLiteral("Sorry - This Task has Job Lines and cannot be deleted")))
            << e.what();
    }
    // The refusal has to undo everything: the resource row of LINED must still be there after the
    // failed delete.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES where TASKNAME = 'LINED'")).toInt(), 1);
    exec(QStringLiteral("delete from JOBTASKS where TASKNAME = 'FREE'"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES where TASKNAME = 'FREE'")).toInt(), 0);
    // deleting the job takes its lines first, then its tasks
    exec(QStringLiteral("delete from JOBHEADER where ORDERNUMBER = 'J50'"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS where ORDERNUMBER = 'J50'")).toInt(), 0);
}

TEST_F(JobTasksTest, DeletingAResourceTakesItsIdFromTheTask)
{
    task("J50", "HAUL", 10, 1, "Hours");
    // The ids are fixed at 101 and 205 so that the list stored on the task can name them. The ids
    // 7001 and 7002 belong to the assignment rows, a different number from the resource they point
    // to.
    rows({QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (101, 'Ann', 'Employee')"),
          QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (205, 'TRUCK1', 'Asset')"),
          QStringLiteral("update JOBTASKS set CALENDARRESOURCEID = '101,205' where TASKNAME = 'HAUL'"),
          QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                         "values (7001, 'J50', 'HAUL', 'Employee', 'Ann')"),
          QStringLiteral("insert into JOBTASKRESOURCES (SYSUNIQUEID, ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                         "values (7002, 'J50', 'HAUL', 'Asset', 'TRUCK1')")});
    // A resource is found by name and type together, so TRUCK1 as an employee does not exist; 0 is
    // the answer for not found.
    EXPECT_EQ(documents::GetResourceSysUniqueID(QStringLiteral("TRUCK1"), QStringLiteral("Asset")), 205);
    EXPECT_EQ(documents::GetResourceSysUniqueID(QStringLiteral("TRUCK1"), QStringLiteral("Employee")), 0);
    // a new row is an employee's
    EXPECT_EQ(committed(QStringLiteral("select RESOURCETYPE from JOBTASKRESOURCES where SYSUNIQUEID = 7001")).toString(),
              QStringLiteral("Employee"));

    // Takes the id of the assignment row, not of the resource: 7002 names TRUCK1, whose id 205
    // then leaves the task's list "101,205".
    documents::DeleteJobTaskResource(7002);
    refreshReads();
    EXPECT_EQ(committed(QStringLiteral("select CALENDARRESOURCEID from JOBTASKS where TASKNAME = 'HAUL'")).toString(),
              QStringLiteral("101"));
    documents::DeleteJobTaskResource(7001);
    refreshReads();
    // With the last resource gone the column is null, not an empty text, in line with what
    // RemoveSchedulerResourceID returns.
    EXPECT_TRUE(committed(QStringLiteral("select CALENDARRESOURCEID from JOBTASKS where TASKNAME = 'HAUL'")).isNull());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES")).toInt(), 0);
}

TEST_F(JobTasksTest, ChangeTaskNameRefusesBlankAndUsedNames)
{
    task("J50", "INSTALL", 10, 1, "Hours");
    QStringList refusals;
    bool stayedOpen = true;
    // The handler has to be in place before ChangeTaskName is called, since that call does not
    // return until the dialog closes.
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<jobs::TfrmChangeTaskName *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Change Task Name"));
        EXPECT_EQ(dialog->lblOldName->text(), QStringLiteral("FIT"));
        EXPECT_TRUE(dialog->edtTaskName->text().isEmpty());
        // Three answers in turn: spaces only, a name the job already has in another letter case,
        // and a free one. The first two must be refused with the dialog still open for the next
        // try.
        const char *typed[] = {"   ", "install", "FIT2"};
        for (const char *text : typed) {
            dialog->edtTaskName->clear();
            QTest::keyClicks(dialog->edtTaskName, QLatin1String(text));
            // Emptied before Enter is pressed, so the text collected below belongs to this answer.
            // Without it the accepted name would seem to repeat the refusal before it.
            ui::clearShownMessages();
            QTest::keyClick(dialog->edtTaskName, Qt::Key_Return);
            QCoreApplication::processEvents();
            refusals << lastMessageText();
            // FIT2 is accepted and closes the dialog, so its visibility counts only after the two
            // refusals.
            if (QLatin1String(text) != QLatin1String("FIT2"))
                stayedOpen = stayedOpen && dialog->isVisible();
        }
    });
    // The name goes in as the old one, shown in the dialog, and comes back as the one typed.
    QString name = QStringLiteral("FIT");
    EXPECT_TRUE(jobs::ChangeTaskName(QStringLiteral("J50"), name));
    EXPECT_EQ(name, QStringLiteral("FIT2"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(refusals, QStringList({QStringLiteral("Please enter a Task Name"),
                                     QStringLiteral("This Task Name already exists in this Job, please type another"),
                                     QString()}));

    // Cancel: false, and the text typed still comes back
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<jobs::TfrmChangeTaskName *>(modal);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->edtTaskName, QStringLiteral("HALF"));
        dialog->btnCancel->click();
    });
    // Set again because the call above left FIT2 in it. After a cancel the variable holds the
    // half-typed text, so a caller must go by the returned bool and not by whether the name
    // changed.
    name = QStringLiteral("FIT");
    EXPECT_FALSE(jobs::ChangeTaskName(QStringLiteral("J50"), name));
    EXPECT_EQ(name, QStringLiteral("HALF"));
}

TEST_F(JobTasksTest, AFixedPriceTaskIsStoredWithItsTaskBillLineOrNotAtAll)
{
    // The existing line has number 30, so the task's bill line is expected at 40, ten after the
    // highest.
    rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE) "
                         "values ('J50', 30, 'OTHER', 'Labour Code', 'LAB')")});
    // The column values of the task row. Both inserts below use the same ones apart from the name.
    const auto columns = [](const char *name) {
        return QVariantMap{{QStringLiteral("ORDERNUMBER"), QStringLiteral("J50")},
                           {QStringLiteral("TASKNAME"), QLatin1String(name)},
                           {QStringLiteral("TASKSEQUENCE"), 10},
                           {QStringLiteral("TASKTOJOBLINES"), documents::kSingleTaskBillLink},
                           {QStringLiteral("TASKBILLCODE"), QStringLiteral("TB1")}};
    };
    // The figures behind the expected line: 2 x 450.00 is 900.00 before tax, 15 % of 450.00 is
    // 67.50 tax a unit and 135.00 for the two, and the total is 1035.00.
    jobs::TaskBillLine bill;
    bill.OrderNumber = QStringLiteral("J50");
    bill.TaskName = QStringLiteral("BILL");
    bill.BillCode = QStringLiteral("TB1");
    bill.BillDescription = QStringLiteral("Hull clean");
    bill.BillUnit = QStringLiteral("EA");
    bill.Quantity = decimal("2");
    bill.UnitPrice = decimal("450.00");
    bill.PriceOverride = true;
    bill.OrderDate = at(1, 3, "00:00");
    bill.Customer = QStringLiteral("Harbour Marine");
    bill.TaxCode = QStringLiteral("GST");
    // Given a bill line, the insert writes the task and the job line as one unit; with a null
    // pointer it stores a task alone, as the sequence test below does.
    jobs::InsertJobTask(columns("BILL"), &bill);
    refreshReads();
    EXPECT_EQ(committed(QStringLiteral("select LINESTATUS || '|' || LINENUMBER || '|' || CODETYPE || '|' || LINECODE "
                                       "|| '|' || LINEDESCRIPTION || '|' || LINEUNIT || '|' || cast(ORDERQTY as "
                                       "numeric(18,2)) || '|' || cast(ORDERUNITPRICE as numeric(18,2)) || '|' || "
                                       "EXTENDEDNETTPRICE || '|' || cast(ORDERUNITTAX as numeric(18,2)) || '|' || "
                                       "EXTENDEDTAX || '|' || EXTENDEDTOTALPRICE || '|' || TASKNAME from JOBLINES "
                                       "where TASKNAME = 'BILL'"))
                  .toString(),
              QStringLiteral("Open|40|Task Bill Code|TB1|Hull clean|EA|2.00|450.00|900.00|67.50|135.00|1035.00|BILL"));

    // a line that cannot be written: neither the task nor the line is kept
    bill.TaskName = QStringLiteral("HUGE");
    // The same bill that was just stored, under a new task name and with a quantity of fourteen
    // digits, which makes the write fail.
    bill.Quantity = decimal("99999999999999");
    EXPECT_ANY_THROW(jobs::InsertJobTask(columns("HUGE"), &bill));
    refreshReads();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS where TASKNAME = 'HUGE'")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES where TASKNAME = 'HUGE'")).toInt(), 0);
    // The line numbered 30 and the one for BILL; nothing is left of the failed insert.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBLINES")).toInt(), 2);
}

TEST_F(JobTasksTest, TheChecksBeforeATaskIsPostedComeInOrder)
{
    task("J50", "INSTALL", 10, 1, "Hours");
    task("J50", "FIT", 20, 1, "Hours");
    const QString single = documents::kSingleTaskBillLink;
    const QString multiple = documents::kMultipleJobLinesLink;
    // The old name is the one the task has before an edit and is empty for a new task. An empty
    // refusal means the task may be posted.
    struct Case {
        const char *name, *oldName;
        QString link;
        const char *billCode;
        bool inserting;
        const char *refusal;
    } cases[] = {
        {"  ", "", single, "", true, "Please enter a Task Name"},
        {"BILL", "", single, " ", true, "You must select a Task Bill Code for a Fixed Price Job"},
        {"install", "", multiple, "", true, "Sorry - Duplicates are not allowed"},
        {"INSTALL", "FIT", multiple, "", false, "Sorry - Duplicates are not allowed"},
        {"fit", "FIT", multiple, "", false, ""},
        {"NEW", "", single, "TB1", true, ""},
        {"FIT", "FIT", single, "", false, "You must select a Task Bill Code for a Fixed Price Job"},
    };
    // The first case lacks both a name and a bill code and must report the name, which fixes the
    // order of those two checks. Duplicates are matched without regard to letter case, but a task
    // does not clash with itself: FIT may become "fit", while FIT may not become INSTALL.
    for (const Case &c : cases)
        EXPECT_EQ(jobs::JobTaskPostRefusal(QStringLiteral("J50"), QLatin1String(c.name), c.link,
                                           QLatin1String(c.billCode), c.inserting, QLatin1String(c.oldName)),
                  QLatin1String(c.refusal))
            << c.name << " from " << c.oldName;
}

TEST_F(JobTasksTest, NewTasksFollowTheHighestSequenceByTen)
{
    // Asks for a new task's defaults and picks out the sequence. Asking reserves nothing: the
    // number moves on when a task is stored, not when the defaults are read.
    const auto nextSequence = [] {
        return jobs::NewJobTaskDefaults(QStringLiteral("J50"), 2, QString()).value(QStringLiteral("TASKSEQUENCE")).toInt();
    };
    // A job without tasks starts at 10.
    EXPECT_EQ(nextSequence(), 10);
    QVariantMap first = jobs::NewJobTaskDefaults(QStringLiteral("J50"), 2, QString());
    first.insert(QStringLiteral("TASKNAME"), QStringLiteral("FIRST"));
    jobs::InsertJobTask(first, nullptr);
    refreshReads();
    EXPECT_EQ(nextSequence(), 20);
    // The next number is the highest plus ten and is not brought back to a round ten: 35 gives 45,
    // not 40.
    task("J50", "ODD", 35, 1, "Hours");
    EXPECT_EQ(nextSequence(), 45);
    // The 2 passed when the defaults were made comes back as the estimated duration, so the
    // defaults reach the table through the insert unchanged.
    EXPECT_EQ(committed(QStringLiteral("select TASKSEQUENCE || '|' || DURATIONSCALE || '|' || "
                                       "cast(TASKESTIMATEDDURATION as integer) || '|' || TASKSTATUS from JOBTASKS "
                                       "where TASKNAME = 'FIRST'"))
                  .toString(),
              QStringLiteral("10|Hours|2|Planned"));
}

TEST_F(JobTasksTest, TemplatesGiveTheirDurationAndSequencingAndTheCompanyItsDefaultDuration)
{
    // HULL has two tasks at sequence 10, of 2 hours and 30 minutes, so the total has to bring
    // hours and minutes to one unit before it can pick the longer. EMPTY has no tasks at all.
    rows({QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TASKSEQUENCING) values ('HULL', 'Added')"),
          QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TASKSEQUENCING) values ('EMPTY', 'Fixed')"),
          QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKSEQUENCE, "
                         "TASKESTIMATEDDURATION, DURATIONSCALE) values ('HULL-A', 'HULL', 'A', 10, 2, 'Hours')"),
          QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKSEQUENCE, "
                         "TASKESTIMATEDDURATION, DURATIONSCALE) values ('HULL-B', 'HULL', 'B', 10, 30, 'Minutes')"),
          QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKSEQUENCE, "
                         "TASKESTIMATEDDURATION, DURATIONSCALE) values ('HULL-C', 'HULL', 'C', 20, 1.5, 'Hours')"),
          QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKSEQUENCE, "
                         "TASKESTIMATEDDURATION, DURATIONSCALE) values ('HULL-D', 'HULL', 'D', 30, 2.9, 'Minutes')"),
          QStringLiteral("update JOBRULES set DEFAULTESTIMATEDDURATION = 1.5, DEFAULTDURATIONSCALE = 'Hours'")});
    // the longest of each sequence, fractions kept: 120 + 90 + 2.9
    EXPECT_DOUBLE_EQ(documents::GetTemplateTotalDuration(QStringLiteral("HULL")), 212.9);
    // A template without tasks totals 0 and raises no error.
    EXPECT_DOUBLE_EQ(documents::GetTemplateTotalDuration(QStringLiteral("EMPTY")), 0);
    EXPECT_TRUE(documents::IsTemplateSequencingAdded(QStringLiteral("HULL")));
    EXPECT_FALSE(documents::IsTemplateSequencingAdded(QStringLiteral("EMPTY")));
    // An unknown template code answers false, just as a template with another sequencing does, so
    // a false here does not prove that the template exists.
    EXPECT_FALSE(documents::IsTemplateSequencingAdded(QStringLiteral("NONE")));
    EXPECT_ANY_THROW(exec(QStringLiteral("update TEMPLATEMASTER set TASKSEQUENCING = 'Kept' where TEMPLATECODE = 'HULL'")));
    // Both variables are filled by the call. They start at 0 and empty, so 1.5 and Hours can only
    // have come from the rules row set above.
    double duration = 0;
    QString scale;
    documents::GetDefaultTaskDuration(duration, scale);
    EXPECT_DOUBLE_EQ(duration, 1.5);
    EXPECT_EQ(scale, QStringLiteral("Hours"));
}

} // namespace jobtaskstest
