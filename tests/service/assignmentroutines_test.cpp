// The board's routines over the scheduling procedures, on the program's
// own connection: each runs its own procedure and commits it.
#include "../setup/setuptest.h"
#include "core/fieldlookups.h"
#include "core/progress.h"
#include "documents/jobtasks.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "service/assignmentroutines.h"

namespace {

// Gives each test a profile, one employee (9001), job J1 with task 7800, and two bars tomorrow:
// assignment 1 from 9:00 to 10:00 and assignment 2 from 10:10 to 11:00, the second tied to the
// task. The tests call the routines directly and mostly read back through committed(), so a change
// that a routine leaves uncommitted fails. The expected numbers rest on these times, so moving a
// bar here means reworking them throughout.
class AssignmentRoutinesTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        exec(QStringLiteral("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')"));
        // The fixed id 9001 is what the bars carry in CALENDARRESOURCEID and what the tests pass
        // as the resource; 5555 is used below as an id with no row.
        exec(QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) "
                            "values (9001, 'Alex Field', 'Employee')"));
        // The doubled quote is SQL escaping; the stored name is O'Brien & Sons, which the filter
        // test passes in its plain form.
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J1', 'Open', "
                            "'O''Brien & Sons')"));
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) "
                            "values ('J1', 10, 'Fit', 7800)"));
        // two bars 10 minutes apart, the second booked on the task
        for (int id : {1, 2})
            exec(QStringLiteral("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, "
                                "CALENDARRESOURCEID, RESOURCESTARTTIME, RESOURCEFINISHTIME) values (:A, 'Employee', "
                                "'Alex Field', 9001, dateadd(:S minute to cast(current_date + 1 as timestamp)), "
                                "dateadd(:F minute to cast(current_date + 1 as timestamp)))"),
                 {{QStringLiteral("A"), id},
                  {QStringLiteral("S"), id == 1 ? 540 : 610},
                  {QStringLiteral("F"), id == 1 ? 600 : 660}});
        // Repeats the times of assignment 2's bar and points at the task through SOURCEID 7800.
        // Assignment 1 gets no reference, so lookups by customer or order must not find it.
        exec(QStringLiteral("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEID, "
                            "SOURCEORDERNUMBER, SOURCESEQUENCE, CUSTOMER, RESOURCESTARTTIME, RESOURCEFINISHTIME) "
                            "values (2, 'Job', 7800, 'J1', 10, 'O''Brien & Sons', "
                            "dateadd(610 minute to cast(current_date + 1 as timestamp)), "
                            "dateadd(660 minute to cast(current_date + 1 as timestamp)))"));
        // The 10-minute gap between the bars is shorter than these 30 minutes, which is what gives
        // the transition routine something to move.
        exec(QStringLiteral("update ASSIGNMENTRULES set TRANSITIONMINUTES = 30"));
    }

    // Minutes from tomorrow's midnight to the start of assignment 2's bar: 610 is 10:10. A null
    // start or a missing row would read as 0.
    int secondBarStart() const
    {
        return committed(QStringLiteral("select datediff(minute from cast(current_date + 1 as timestamp) to "
                                        "RESOURCESTARTTIME) from ASSIGNMENTRESOURCES where ASSIGNMENTID = 2"))
            .toInt();
    }
};

// "Update Orders" writes the task's times and moves no bar; "Apply
// Transition Time" moves the close bar and writes no task.
TEST_F(AssignmentRoutinesTest, EachCommandRunsItsOwnProcedure)
{
    // The task starts with no times, so the 610 read next can only have come from the bar, which
    // itself stays at 610.
    service::UpdateAssignmentOrders(QStringLiteral("SERVICE"), 30);
    EXPECT_EQ(committed(QStringLiteral("select datediff(minute from cast(current_date + 1 as timestamp) to TASKSTART) "
                                       "from JOBTASKS where SYSUNIQUEID = 7800"))
                  .toInt(),
              610);
    EXPECT_EQ(secondBarStart(), 610);

    // Clears what the first command wrote; otherwise the null check below could not tell whether
    // the second command had touched the task.
    exec(QStringLiteral("update JOBTASKS set TASKSTART = null where SYSUNIQUEID = 7800"));
    service::UpdateTransitionTimes(QStringLiteral("SERVICE"), 30);
    // The first bar finishes at 600, and 600 + 30 is 630, so the second bar moves from 10:10 to
    // 10:30.
    EXPECT_EQ(secondBarStart(), 630);
    EXPECT_TRUE(committed(QStringLiteral("select TASKSTART from JOBTASKS where SYSUNIQUEID = 7800")).isNull());

    QDateTime start, end;
    // The whole bar shifts and keeps its 50 minutes: 10:10-11:00 becomes 10:30-11:20. The bool
    // result matters, since an assignment that does not exist gives false.
    ASSERT_TRUE(service::GetAssignmentTimes(2, start, end));
    EXPECT_EQ(start.time(), QTime(10, 30));
    EXPECT_EQ(end.time(), QTime(11, 20));
    EXPECT_FALSE(service::GetAssignmentTimes(99, start, end));
}

// A customer with a quote in the name gives a condition that finds its
// bar; the warnings run commits its rows and leaves no wait text behind.
TEST_F(AssignmentRoutinesTest, FilterConditionAndWarningsThroughTheProgramsConnection)
{
    // The condition is SQL text placed straight after "where", so the quote in the name has to be
    // escaped inside it; left as it is, it would end the literal early and the select would fail.
    const QString condition = service::GetFilterCondition(QStringLiteral("Customer"), QStringLiteral("O'Brien & Sons"), 7);
    EXPECT_EQ(committed(QStringLiteral("select list(ASSIGNMENTID) from ASSIGNMENTRESOURCES where ") + condition)
                  .toString(),
              QStringLiteral("2"));
    // For this type the result is an empty string, so a caller has to leave out the "where" rather
    // than append nothing to it.
    EXPECT_TRUE(service::GetFilterCondition(QStringLiteral("Project"), QStringLiteral("P1"), 7).isEmpty());

    // Required today while the bar runs tomorrow, which makes assignment 2 overdue. Assignment 1
    // has no reference row and so no required date.
    exec(QStringLiteral("update ASSIGNMENTREFERENCES set REQUIREDDATE = current_date"));
    service::GenerateAssignmentWarnings(QStringLiteral("SERVICE"), 30);
    EXPECT_TRUE(core::currentWaitMessage().isEmpty());
    // The full list is compared, so a second warning of another style or for the other bar would
    // fail too.
    EXPECT_EQ(committed(QStringLiteral("select list(ASSIGNMENTID || ' ' || WARNINGSTYLE) from ASSIGNMENTWARNINGS"))
                  .toString(),
              QStringLiteral("2 Overdue"));
}


// A time tomorrow, the same day as the fixture's bars. Those are placed with the server's
// current_date, so the two clocks must agree on the date.
QDateTime routineTime(int hour, int minute = 0)
{
    return QDateTime(QDate::currentDate().addDays(1), QTime(hour, minute));
}

// A drop's routines commit what they make: the assignment on Alex, the
// blocked time with its bar (nothing for an unknown resource), and the
// move check that sees that blocked time but not the bar standing for it.
TEST_F(AssignmentRoutinesTest, CreationAndBlockedTimesAreCommitted)
{
    // Only a start is given, and the finish comes out in the following hour (14-15). The returned
    // id is the ASSIGNMENTID that the next query looks up.
    const qint64 id = service::CreateAssignment(QStringLiteral("Job"), QStringLiteral("7800"), routineTime(14),
                                                9001, false);
    ASSERT_GT(id, 0);
    EXPECT_EQ(committed(QStringLiteral("select RESOURCENAME || ' ' || extract(hour from RESOURCESTARTTIME) || '-' || "
                                       "extract(hour from RESOURCEFINISHTIME) from ASSIGNMENTRESOURCES where "
                                       "ASSIGNMENTID = :A"),
                        {{QStringLiteral("A"), id}})
                  .toString(),
              QStringLiteral("Alex Field 14-15"));
    // No task has this source id, so nothing is created and 0 comes back; a caller has to check
    // for it before using the id.
    EXPECT_EQ(service::CreateAssignment(QStringLiteral("Job"), QStringLiteral("424242"), routineTime(14), 9001, true),
              0);

    service::InsertBlockedTime(QStringLiteral("Training"), 9001, routineTime(16), routineTime(18));
    service::InsertBlockedTime(QStringLiteral("Training"), 5555, routineTime(16), routineTime(18));
    // The call passed just the id 9001, so the type and the name are filled in from the resource.
    // A row for 5555 would show up as a second entry in the list.
    EXPECT_EQ(committed(QStringLiteral("select list(RESOURCETYPE || ' ' || RESOURCENAME || ' ' || BLOCKEDDESCRIPTION || "
                                       "' ' || extract(hour from BLOCKEDSTARTTIME) || '-' || "
                                       "extract(hour from BLOCKEDENDTIME)) from BLOCKEDTIMES"))
                  .toString(),
              QStringLiteral("Employee Alex Field Training 16-18"));
    // The inner select must give a single row, so this relies on exactly one blocked time
    // existing. With no matching bar the value is null and reads as 0, which the assertion below
    // catches.
    const qint64 blockedBar =
        committed(QStringLiteral("select SYSUNIQUEID from ASSIGNMENTRESOURCES where BLOCKEDFLAG = 1 and "
                                 "BLOCKEDID = (select SYSUNIQUEID from BLOCKEDTIMES) and CALENDARRESOURCEID = 9001"))
            .toLongLong();
    ASSERT_NE(blockedBar, 0);
    // The move check takes the bar's own SYSUNIQUEID, not its ASSIGNMENTID.
    const qint64 bar = committed(QStringLiteral("select SYSUNIQUEID from ASSIGNMENTRESOURCES where ASSIGNMENTID = 1"))
                           .toLongLong();
    // Takes the bar's present start and finish and then the new start, and the length is kept: the
    // one-hour bar moved to 15:30 would end at 16:30, inside the 16:00-18:00 block.
    EXPECT_TRUE(service::IsResourceTimeBlocked(bar, 9001, routineTime(9), routineTime(10), routineTime(15, 30)));
    // Moved to 15:00 it ends at 16:00 exactly. Touching the start of the block is not an overlap.
    EXPECT_FALSE(service::IsResourceTimeBlocked(bar, 9001, routineTime(9), routineTime(10), routineTime(15)));
    // At 17:00 this bar would run until 19:00 and overlap 16:00-18:00, but that is the block it
    // stands for itself, so it must not stop its own move.
    EXPECT_FALSE(service::IsResourceTimeBlocked(blockedBar, 9001, routineTime(16), routineTime(18), routineTime(17)));
}

// The lists' conditions leave out the booked task unless assigned work is
// asked for; the copy, the re-slotting and its undo commit their changes.
TEST_F(AssignmentRoutinesTest, ConditionsCopyAndSlotsThroughTheProgramsConnection)
{
    QString jobs, assemblies, deliveries, sales, tickets;
    // Counts the job rows that the condition lets through; an empty condition means no filter, so
    // the "where" is dropped as well. Each call fills all five strings again, so tickets read
    // afterwards belongs to the latest call.
    auto listed = [&](bool includeAssigned) {
        service::GetAssignmentConditions(QStringLiteral("SERVICE"), includeAssigned, jobs, assemblies, deliveries,
                                         sales, tickets);
        return committed(QStringLiteral("select count(*) from ASSIGNMENT_JOBS") +
                         (jobs.isEmpty() ? QString() : QStringLiteral(" where ") + jobs))
            .toInt();
    };
    // The only task is booked through assignment 2, so it is left out here and counted once when
    // assigned work is included.
    EXPECT_EQ(listed(false), 0);
    EXPECT_FALSE(tickets.isEmpty());
    EXPECT_EQ(listed(true), 1);
    EXPECT_TRUE(tickets.isEmpty());

    // The copy's id is not returned, so the header's subject is what finds it again: the same
    // 'Fit' under an id other than 2.
    exec(QStringLiteral("insert into ASSIGNMENTHEADER (ASSIGNMENTID, ASSIGNMENTSUBJECT) values (2, 'Fit')"));
    service::CopyAssignment(2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ASSIGNMENTRESOURCES R join ASSIGNMENTHEADER H on "
                                       "H.ASSIGNMENTID = R.ASSIGNMENTID where H.ASSIGNMENTID <> 2 and "
                                       "H.ASSIGNMENTSUBJECT = 'Fit'"))
                  .toInt(),
              1);

    QString message;
    // Run before any re-slotting, so there is no earlier state to go back to; this is reported in
    // message.
    service::UndoAssignmentSlots(1, QStringLiteral("Employee"), QStringLiteral("Alex Field"), message);
    EXPECT_EQ(message, QStringLiteral("There is nothing to undo"));
    // the copy's bar and assignment 2's (10:10) follow the 10:00 finish
    service::LoadAssignmentSlots(1, QStringLiteral("Employee"), QStringLiteral("Alex Field"));
    // The 10-minute gap is closed: the bar moves from 610 to 600, the minute at which the first
    // bar finishes.
    EXPECT_EQ(secondBarStart(), 600);
    service::UndoAssignmentSlots(1, QStringLiteral("Employee"), QStringLiteral("Alex Field"), message);
    // The same variable still held the earlier text, so a successful undo has to empty it.
    EXPECT_EQ(message, QString());
    EXPECT_EQ(secondBarStart(), 610);
}

// A booking of the job's task on a resource, on its own: CheckExisting
// updates the row already there (its status kept, its header key kept
// when none is given), otherwise a row is added; blank instructions take
// the job's notes; without UseGivenTimes the task's own (empty) times.
TEST_F(AssignmentRoutinesTest, AJobTaskBookedOnItsOwnIsCommitted)
{
    exec(QStringLiteral("update JOBHEADER set ORDERNOTES = 'Bring the long ladder' where ORDERNUMBER = 'J1'"));
    exec(QStringLiteral("update JOBTASKS set TASKSTATUS = 'Planned' where SYSUNIQUEID = 7800"));
    const QString fit = QStringLiteral("Fit");
    // After the resource come the header key (55), CheckExisting (false) and UseGivenTimes (true).
    // The task has no instructions yet, so the row is expected to carry the job's ladder note.
    EXPECT_TRUE(documents::AssignJobTaskResource(QStringLiteral("J1"), fit, QStringLiteral("Employee"),
                                                 QStringLiteral("Alex Field"), 55, false, true, routineTime(9),
                                                 routineTime(11)));
    // A dash stands for a null start or header key. Rows are joined with commas in the order they
    // were added, so an unwanted second booking would show in the comparison.
    const QString row = QStringLiteral(
        "select list(RESOURCESTATUS || '|' || BOOKINGSTATUS || '|' || TASKSTATUS || '|' || ORDERANDTASK || '|' || "
        "cast(TASKINSTRUCTIONS as varchar(100)) || '|' || coalesce(extract(hour from RESOURCESTART), '-') || '|' || "
        "coalesce(HEADERSYSUNIQUEID, '-'), ',') from (select * from JOBTASKRESOURCES order by SYSUNIQUEID)");
    EXPECT_EQ(committed(row).toString(), QStringLiteral("Assigned|Booked In|Planned|J1 - Fit|Bring the long ladder|9|55"));

    // Changes the stored status and, next, the task's instructions, so that the update shows what
    // it keeps (Accepted) and what it takes afresh (the seals text).
    exec(QStringLiteral("update JOBTASKRESOURCES set RESOURCESTATUS = 'Accepted'"));
    exec(QStringLiteral("update JOBTASKS set TASKINSTRUCTIONS = 'Use the new seals' where SYSUNIQUEID = 7800"));
    // CheckExisting is now on and UseGivenTimes off: the row's start goes from 9 to empty because
    // the task has none, while header key 0 leaves the 55 in place.
    EXPECT_TRUE(documents::AssignJobTaskResource(QStringLiteral("J1"), fit, QStringLiteral("Employee"),
                                                 QStringLiteral("Alex Field"), 0, true, false, {}, {}));
    EXPECT_EQ(committed(row).toString(), QStringLiteral("Accepted|Booked In|Planned|J1 - Fit|Use the new seals|-|55"));

    // The same task and resource again, but with CheckExisting off, so a second row is added. Its
    // header key of 0 is stored as null, shown as a dash.
    EXPECT_TRUE(documents::AssignJobTaskResource(QStringLiteral("J1"), fit, QStringLiteral("Employee"),
                                                 QStringLiteral("Alex Field"), 0, false, true, routineTime(13),
                                                 routineTime(14)));
    EXPECT_EQ(committed(row).toString(), QStringLiteral("Accepted|Booked In|Planned|J1 - Fit|Use the new seals|-|55,"
                                                        "Assigned|Booked In|Planned|J1 - Fit|Use the new seals|13|-"));
    // no booking for a task that is not there
    EXPECT_FALSE(documents::AssignJobTaskResource(QStringLiteral("J1"), QStringLiteral("Nothing"),
                                                  QStringLiteral("Employee"), QStringLiteral("Alex Field"), 0, false,
                                                  true, routineTime(13), routineTime(14)));
}

// In the caller's transaction the booking finds a task made there, and
// stands or falls with the caller's commit.
TEST_F(AssignmentRoutinesTest, AJobTaskBookedInTheCallersTransactionWaitsForItsCommit)
{
    db::Database &database = core::companyDatabase();
    const QString bookings = QStringLiteral("select count(*) from JOBTASKRESOURCES where TASKNAME = 'Seal'");
    // The rolled-back pass must come first, as it leaves nothing behind. After a committed pass
    // the other would start with one booking already there and its counts would be off.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "committed" : "rolled back");
        db::Transaction t(&database, db::TransactionParams::write());
        t.start();
        // The task exists only inside t, so a booking that looked for it in a transaction of its
        // own would not find it and would return false.
        db::execSql(database,
                    QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME) values ('J1', 20, 'Seal')"),
                    {}, &t);
        EXPECT_TRUE(documents::AssignJobTaskResource(QStringLiteral("J1"), QStringLiteral("Seal"),
                                                     QStringLiteral("Employee"), QStringLiteral("Alex Field"), 0,
                                                     false, true, routineTime(9), routineTime(10), &t));
        // The booking is visible inside t but not to a committed read, which shows that the
        // routine wrote through the given transaction and left the commit to its caller.
        EXPECT_EQ(db::selectValue(database, bookings, {}, &t).toInt(), 1);
        EXPECT_EQ(committed(bookings).toInt(), 0);
        if (keep)
            t.commit();
        else
            t.rollback();
        EXPECT_EQ(committed(bookings).toInt(), keep ? 1 : 0);
    }
}

} // namespace
