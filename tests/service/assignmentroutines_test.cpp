// The board's routines over the scheduling procedures, on the program's
// own connection: each runs its own procedure and commits it.
#include "../setup/setuptest.h"
#include "core/progress.h"
#include "service/assignmentroutines.h"

namespace {

class AssignmentRoutinesTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        exec(QStringLiteral("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')"));
        exec(QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) "
                            "values (9001, 'Alex Field', 'Employee')"));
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
        exec(QStringLiteral("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEID, "
                            "SOURCEORDERNUMBER, SOURCESEQUENCE, CUSTOMER, RESOURCESTARTTIME, RESOURCEFINISHTIME) "
                            "values (2, 'Job', 7800, 'J1', 10, 'O''Brien & Sons', "
                            "dateadd(610 minute to cast(current_date + 1 as timestamp)), "
                            "dateadd(660 minute to cast(current_date + 1 as timestamp)))"));
        exec(QStringLiteral("update ASSIGNMENTRULES set TRANSITIONMINUTES = 30"));
    }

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
    service::UpdateAssignmentOrders(QStringLiteral("SERVICE"), 30);
    EXPECT_EQ(committed(QStringLiteral("select datediff(minute from cast(current_date + 1 as timestamp) to TASKSTART) "
                                       "from JOBTASKS where SYSUNIQUEID = 7800"))
                  .toInt(),
              610);
    EXPECT_EQ(secondBarStart(), 610);

    exec(QStringLiteral("update JOBTASKS set TASKSTART = null where SYSUNIQUEID = 7800"));
    service::UpdateTransitionTimes(QStringLiteral("SERVICE"), 30);
    EXPECT_EQ(secondBarStart(), 630);
    EXPECT_TRUE(committed(QStringLiteral("select TASKSTART from JOBTASKS where SYSUNIQUEID = 7800")).isNull());

    QDateTime start, end;
    ASSERT_TRUE(service::GetAssignmentTimes(2, start, end));
    EXPECT_EQ(start.time(), QTime(10, 30));
    EXPECT_EQ(end.time(), QTime(11, 20));
    EXPECT_FALSE(service::GetAssignmentTimes(99, start, end));
}

// A customer with a quote in the name gives a condition that finds its
// bar; the warnings run commits its rows and leaves no wait text behind.
TEST_F(AssignmentRoutinesTest, FilterConditionAndWarningsThroughTheProgramsConnection)
{
    const QString condition = service::GetFilterCondition(QStringLiteral("Customer"), QStringLiteral("O'Brien & Sons"), 7);
    EXPECT_EQ(committed(QStringLiteral("select list(ASSIGNMENTID) from ASSIGNMENTRESOURCES where ") + condition)
                  .toString(),
              QStringLiteral("2"));
    EXPECT_TRUE(service::GetFilterCondition(QStringLiteral("Project"), QStringLiteral("P1"), 7).isEmpty());

    exec(QStringLiteral("update ASSIGNMENTREFERENCES set REQUIREDDATE = current_date"));
    service::GenerateAssignmentWarnings(QStringLiteral("SERVICE"), 30);
    EXPECT_TRUE(core::currentWaitMessage().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select list(ASSIGNMENTID || ' ' || WARNINGSTYLE) from ASSIGNMENTWARNINGS"))
                  .toString(),
              QStringLiteral("2 Overdue"));
}

} // namespace
