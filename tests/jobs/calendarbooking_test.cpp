// Booking a job by dropping it on a resource of the job calendar, and the
// calendar's allocation commands, on the program's own connection: the
// rows they leave are read back through the test's attachment.
#include "../documents/documentstest.h"

#include "documents/jobtasks.h"
#include "jobs/calendar/calendarbooking.h"

namespace {

using jobs::calendar::BookingResult;

// Monday 2 March 2026; the template's week works 08:00-12:00 and
// 13:00-17:00 from Monday to Friday.
QDateTime at(const char *time)
{
    return QDateTime(QDate(2026, 3, 2), QTime::fromString(QLatin1String(time), QStringLiteral("HH:mm")));
}

class CalendarBookingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values "
                             "(9001, 'Alex Field', 'Employee')"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values "
                             "(9002, 'Jo Bench', 'Employee')"),
              QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values "
                             "(9003, 'VAN1', 'Asset')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, ORDERNOTES) values "
                             "('J60', 'Open', 'Harbour Marine', 'Gate code 4411')")});
    }

    void task(const char *name, int sequence, double duration, const char *scale, int noScheduling = 0)
    {
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, "
                            "DURATIONSCALE, NOSCHEDULING, TASKCUSTOMER) values ('J60', :T, :S, :D, :C, :N, "
                            "'Harbour Marine')"),
             {{QStringLiteral("T"), QLatin1String(name)},
              {QStringLiteral("S"), sequence},
              {QStringLiteral("D"), duration},
              {QStringLiteral("C"), QLatin1String(scale)},
              {QStringLiteral("N"), noScheduling}});
        refreshReads();
    }

    // An allocation made before the drop, on Tuesday 10:00-11:00.
    void allocation(const char *taskName, const char *resource, const char *type, qint64 resourceId)
    {
        exec(QStringLiteral("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME, "
                            "CALENDARRESOURCEID, RESOURCESTATUS, RESOURCESTART, RESOURCEFINISH, BOOKINGSTATUS) "
                            "values ('J60', :T, :Y, :R, :I, 'Accepted', '2026-03-03 10:00', '2026-03-03 11:00', "
                            "'Not Booked In')"),
             {{QStringLiteral("T"), QLatin1String(taskName)},
              {QStringLiteral("Y"), QLatin1String(type)},
              {QStringLiteral("R"), QLatin1String(resource)},
              {QStringLiteral("I"), resourceId}});
        refreshReads();
    }

    BookingResult drop(const char *time, bool answer = false)
    {
        asked = 0;
        return jobs::calendar::BookJobOnResources(QStringLiteral("J60"), QStringLiteral("Alex Field"), 9001, at(time),
                                                  [&](const QString &question) {
                                                      ++asked;
                                                      lastQuestion = question;
                                                      return answer;
                                                  });
    }

    // "scale duration booking start" of the job.
    QString header() const
    {
        return committed(QStringLiteral("select DURATIONSCALE || ' ' || cast(ESTIMATEDDURATION as numeric(9,2)) || ' ' "
                                        "|| BOOKINGSTATUS || ' ' || coalesce(substring(cast(ORDERSTART as "
                                        "varchar(30)) from 1 for 16), '-') || ' ' || coalesce(ORDERSTARTDATE, '-') "
                                        "|| ' ' || coalesce(substring(cast(ORDERSTARTTIME as varchar(20)) from 1 "
                                        "for 5), '-') from JOBHEADER where ORDERNUMBER = 'J60'"))
            .toString();
    }

    // Each allocation as "task resource id start-finish booking", by task
    // and resource.
    QString allocations() const
    {
        return committed(QStringLiteral("select list(TASKNAME || ' ' || RESOURCENAME || ' ' || coalesce("
                                        "CALENDARRESOURCEID, 0) || ' ' || substring(cast(RESOURCESTART as "
                                        "varchar(30)) from 6 for 11) || '-' || substring(cast(RESOURCEFINISH as "
                                        "varchar(30)) from 12 for 5) || ' ' || BOOKINGSTATUS, '; ') from (select * "
                                        "from JOBTASKRESOURCES where ORDERNUMBER = 'J60' order by TASKNAME, "
                                        "RESOURCENAME)"))
            .toString();
    }

    QString taskTimes() const
    {
        return committed(QStringLiteral("select list(TASKNAME || ' ' || coalesce(substring(cast(TASKSTART as "
                                        "varchar(30)) from 12 for 5), '-') || '-' || coalesce(substring(cast("
                                        "TASKFINISH as varchar(30)) from 12 for 5), '-'), '; ') from (select * from "
                                        "JOBTASKS where ORDERNUMBER = 'J60' order by TASKSEQUENCE, TASKNAME)"))
            .toString();
    }

    int asked = 0;
    QString lastQuestion;
};

// The job's duration is the sum over its sequences of each one's longest
// task, written as minutes below an hour and as hours from there; every
// task gets an allocation on the dropped resource at its own times.
TEST_F(CalendarBookingTest, DroppedJobTakesItsTotalInTheScaleAndIsBookedFromTheDropTime)
{
    struct Case {
        const char *name;
        std::vector<std::tuple<const char *, int, double, const char *>> tasks;
        const char *header;
        const char *allocations;
    };
    const std::vector<Case> cases{
        {"59 minutes",
         {{"Fit", 10, 59, "Minutes"}},
         "Minutes 59.00 Booked In 2026-03-02 09:00 2026-03-02 09:00",
         "Fit Alex Field 9001 03-02 09:00-09:59 Booked In"},
        {"60 minutes",
         {{"Fit", 10, 1, "Hours"}},
         "Hours 1.00 Booked In 2026-03-02 09:00 2026-03-02 09:00",
         "Fit Alex Field 9001 03-02 09:00-10:00 Booked In"},
        {"90 minutes over two sequences",
         {{"Fit", 10, 30, "Minutes"}, {"Seal", 10, 20, "Minutes"}, {"Test", 20, 1, "Hours"}},
         "Hours 1.50 Booked In 2026-03-02 09:00 2026-03-02 09:00",
         "Fit Alex Field 9001 03-02 09:00-09:30 Booked In; Seal Alex Field 9001 03-02 09:00-09:20 Booked In; "
         "Test Alex Field 9001 03-02 09:30-10:30 Booked In"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from JOBTASKS where ORDERNUMBER = 'J60'"));
        exec(QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Not Booked In' where ORDERNUMBER = 'J60'"));
        for (const auto &[name, sequence, duration, scale] : c.tasks)
            task(name, sequence, duration, scale);
        const BookingResult result = drop("09:00");
        EXPECT_TRUE(result.Booked) << result.Error.toStdString();
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(header(), QLatin1String(c.header));
        EXPECT_EQ(allocations(), QLatin1String(c.allocations));
    }
    // a new row is "Assigned", names the job and takes the job's notes for
    // a task without instructions
    EXPECT_EQ(committed(QStringLiteral("select list(distinct RESOURCESTATUS || '|' || ORDERANDTASK || '|' || "
                                       "TASKCUSTOMER || '|' || cast(TASKINSTRUCTIONS as varchar(100)) || '|' || "
                                       "cast((select SYSUNIQUEID from JOBHEADER where ORDERNUMBER = 'J60') - "
                                       "HEADERSYSUNIQUEID as varchar(20))) from JOBTASKRESOURCES where TASKNAME = 'Test'"))
                  .toString(),
              QStringLiteral("Assigned|J60 - Test|Harbour Marine|Gate code 4411|0"));
}

// A job that has allocations already: one is handed to the dropped
// resource without a question; with two the user chooses between keeping
// each on its resource at the task's new times (Yes) and handing them all
// to the dropped resource at their own times (No). A task without
// allocations gets one on the dropped resource either way.
TEST_F(CalendarBookingTest, ExistingAllocationsAreUsedOrHandedToTheDroppedResource)
{
    task("Fit", 10, 1, "Hours");
    task("Test", 20, 30, "Minutes");
    task("Tidy", 30, 15, "Minutes");
    allocation("Fit", "Jo Bench", "Employee", 9002);
    {
        SCOPED_TRACE("one allocation");
        const BookingResult result = drop("09:00", true);
        EXPECT_TRUE(result.Booked);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(allocations(), QStringLiteral("Fit Alex Field 9001 03-03 10:00-11:00 Not Booked In; "
                                                "Test Alex Field 9001 03-02 10:00-10:30 Booked In; "
                                                "Tidy Alex Field 9001 03-02 10:30-10:45 Booked In"));
    }

    struct Case {
        bool answer;
        const char *allocations;
    };
    const Case cases[]{
        {true, "Fit Jo Bench 9002 03-02 09:00-10:00 Booked In; Test VAN1 9003 03-02 10:00-10:30 Booked In; "
               "Tidy Alex Field 9001 03-02 10:30-10:45 Booked In"},
        {false, "Fit Alex Field 9001 03-03 10:00-11:00 Not Booked In; Test Alex Field 9001 03-03 10:00-11:00 Not "
                "Booked In; Tidy Alex Field 9001 03-02 10:30-10:45 Booked In"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer ? "Yes" : "No");
        exec(QStringLiteral("delete from JOBTASKRESOURCES"));
        exec(QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Not Booked In' where ORDERNUMBER = 'J60'"));
        allocation("Fit", "Jo Bench", "Employee", 9002);
        allocation("Test", "VAN1", "Asset", 9003);
        const BookingResult result = drop("09:00", c.answer);
        EXPECT_TRUE(result.Booked) << result.Error.toStdString();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(lastQuestion,
                  QStringLiteral("There are pre-existing allocations for this Job, Do you wish to use them"));
        EXPECT_EQ(allocations(), QLatin1String(c.allocations));
        // the rows keep their own resource status
        EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES where RESOURCESTATUS = 'Accepted'"))
                      .toInt(),
                  2);
        EXPECT_EQ(header(), QStringLiteral("Hours 1.75 Booked In 2026-03-02 09:00 2026-03-02 09:00"));
    }
}

// Tasks that take no part in scheduling get no allocation and no times;
// the job is booked all the same with nothing to do.
TEST_F(CalendarBookingTest, JobWithOnlyUnscheduledTasksIsBookedWithoutAllocations)
{
    task("Survey", 10, 2, "Hours", 1);
    const BookingResult result = drop("09:00");
    EXPECT_TRUE(result.Booked);
    EXPECT_EQ(header(), QStringLiteral("Minutes 0.00 Booked In 2026-03-02 09:00 2026-03-02 09:00"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKRESOURCES")).toInt(), 0);
    EXPECT_EQ(taskTimes(), QStringLiteral("Survey ---"));
}

// A failure at the last write of the booking: the task times, the new and
// the handed-over allocations all go with it and the job stays as it was.
TEST_F(CalendarBookingTest, FailureLeavesTheJobAsItWas)
{
    task("Fit", 10, 1, "Hours");
    task("Test", 20, 30, "Minutes");
    allocation("Fit", "Jo Bench", "Employee", 9002);
    const QString before = allocations();
    exec(QStringLiteral("create exception TEST_REFUSED 'The job header refused the booking'"));
    exec(QStringLiteral("create trigger TEST_REFUSE_BOOKING for JOBHEADER active before update position 0 as begin "
                        "if (new.BOOKINGSTATUS = 'Booked In' and exists (select 1 from RESOURCEMASTER where "
                        "RESOURCENAME = 'Refuse')) then exception TEST_REFUSED; end"));
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) values ('Refuse', 'Asset')"));
    const BookingResult result = drop("09:00");
    EXPECT_FALSE(result.Booked);
    EXPECT_TRUE(result.Error.contains(QStringLiteral("The job header refused the booking")))
        << result.Error.toStdString();
    EXPECT_EQ(committed(QStringLiteral("select BOOKINGSTATUS || '|' || coalesce(cast(ORDERSTART as varchar(30)), "
                                       "'-') from JOBHEADER where ORDERNUMBER = 'J60'"))
                  .toString(),
              QStringLiteral("Not Booked In|-"));
    EXPECT_EQ(taskTimes(), QStringLiteral("Fit ---; Test ---"));
    EXPECT_EQ(allocations(), before);

    // the program's connection is usable again: the same drop books once
    // the refusal is gone
    exec(QStringLiteral("delete from RESOURCEMASTER where RESOURCENAME = 'Refuse'"));
    refreshReads();
    const BookingResult again = drop("09:00");
    EXPECT_TRUE(again.Booked) << again.Error.toStdString();
}

// The event menu's commands on one allocation.
TEST_F(CalendarBookingTest, AllocationCommandsWriteOnlyTheirRow)
{
    task("Fit", 10, 1, "Hours");
    allocation("Fit", "Jo Bench", "Employee", 9002);
    const qint64 id = committed(QStringLiteral("select SYSUNIQUEID from JOBTASKRESOURCES")).toLongLong();

    // a move to another resource takes its name and type with it
    bool changed = false;
    EXPECT_TRUE(jobs::calendar::MoveAllocation(id, at("14:00"), at("15:30"), 9003, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(allocations(), QStringLiteral("Fit VAN1 9003 03-02 14:00-15:30 Not Booked In"));
    EXPECT_EQ(committed(QStringLiteral("select RESOURCETYPE || '|' || RESOURCESTATUS from JOBTASKRESOURCES")).toString(),
              QStringLiteral("Asset|Accepted"));
    EXPECT_TRUE(jobs::calendar::MoveAllocation(id, at("15:00"), at("16:00"), 9003, &changed));
    EXPECT_FALSE(changed);

    // an actual record and a row without a job do not move, nor is an
    // actual record deleted
    exec(QStringLiteral("update JOBTASKRESOURCES set ACTUALRECORD = 1"));
    EXPECT_FALSE(jobs::calendar::MoveAllocation(id, at("08:00"), at("09:00"), 9001));
    EXPECT_FALSE(jobs::calendar::DeleteAllocation(id));
    exec(QStringLiteral("update JOBTASKRESOURCES set ACTUALRECORD = 0, ORDERNUMBER = ' '"));
    EXPECT_FALSE(jobs::calendar::MoveAllocation(id, at("08:00"), at("09:00"), 9001));
    exec(QStringLiteral("update JOBTASKRESOURCES set ORDERNUMBER = 'J60'"));
    EXPECT_EQ(allocations(), QStringLiteral("Fit VAN1 9003 03-02 15:00-16:00 Not Booked In"));

    EXPECT_TRUE(jobs::calendar::SetResourceStatus(id, QStringLiteral("Declined")));
    EXPECT_FALSE(jobs::calendar::SetResourceStatus(id, QStringLiteral("Lost")));
    EXPECT_EQ(committed(QStringLiteral("select RESOURCESTATUS from JOBTASKRESOURCES")).toString(),
              QStringLiteral("Declined"));

    // task status captions and the words stored; the allocations follow the
    // task, so a closed task's leave the calendar
    const std::pair<const char *, const char *> words[]{
        {"In Progress", "InProgress"}, {"On Hold", "OnHold"}, {"Open", "Open"}, {"Closed", "Closed"}};
    for (const auto &[caption, word] : words) {
        SCOPED_TRACE(caption);
        EXPECT_TRUE(jobs::calendar::SetTaskStatus(QStringLiteral("J60"), QStringLiteral("Fit"),
                                                  QLatin1String(caption)));
        EXPECT_EQ(committed(QStringLiteral("select T.TASKSTATUS || '|' || R.TASKSTATUS from JOBTASKS T join "
                                           "JOBTASKRESOURCES R on R.TASKNAME = T.TASKNAME"))
                      .toString(),
                  QStringLiteral("%1|%1").arg(QLatin1String(word)));
    }
    EXPECT_FALSE(jobs::calendar::SetTaskStatus(QStringLiteral("J60"), QStringLiteral("Fit"),
                                               QStringLiteral("InProgress")));

    // copy and paste: the buffer makes one new row, then is empty
    jobs::calendar::AllocationCopy buffer;
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_FALSE(jobs::calendar::NewAllocationFromCopy(buffer, QStringLiteral("Employee"), QStringLiteral("Alex Field"),
                                                       at("08:00"), at("09:00")));
    ASSERT_TRUE(jobs::calendar::CopyAllocation(id, buffer));
    EXPECT_EQ(buffer.OrderNumber + QLatin1Char('|') + buffer.TaskName, QStringLiteral("J60|Fit"));
    EXPECT_TRUE(jobs::calendar::NewAllocationFromCopy(buffer, QStringLiteral("Employee"), QStringLiteral("Alex Field"),
                                                      at("08:00"), at("09:00")));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(allocations(), QStringLiteral("Fit Alex Field 9001 03-02 08:00-09:00 Booked In; "
                                            "Fit VAN1 9003 03-02 15:00-16:00 Not Booked In"));
    EXPECT_EQ(documents::CountTaskAllocations(QStringLiteral("J60"), QStringLiteral("Fit")), 2);

    EXPECT_TRUE(jobs::calendar::DeleteAllocation(id));
    EXPECT_FALSE(jobs::calendar::DeleteAllocation(id));
    EXPECT_EQ(documents::CountTaskAllocations(QStringLiteral("J60"), QStringLiteral("Fit")), 1);
    exec(QStringLiteral("update JOBTASKRESOURCES set NOSCHEDULING = 1"));
    EXPECT_EQ(documents::CountTaskAllocations(QStringLiteral("J60"), QStringLiteral("Fit")), 0);
}

} // namespace
