// The job calendar's database: the allocations that stand for labour
// actuals, kept by UPDATE_JOBTASKRESOURCESACTUAL, and the events by which
// open calendars follow the bookings of other workstations.
#include "buildpaths.h"
#include "schematestdb.h"
#include "server/serverdb.h"
#include "support/testdb.h"

#include "platform/db/events.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QSignalSpy>

using schematest::TestDb;

namespace jobcalendardb {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

void actual(TestDb &d, qint64 id, const char *order, const char *task, const char *codeType, const char *employee,
            const char *date, double hours)
{
    d.exec(s("insert into JOBLINESACTUALS (SYSUNIQUEID, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, EMPLOYEENAME, "
             "ACTUALDATE, ACTUALQTY) values (:I, :O, :T, :C, 'FITTING', :E, :D, :Q)"),
           {{s("I"), id},
            {s("O"), s(order)},
            {s("T"), s(task)},
            {s("C"), s(codeType)},
            {s("E"), employee ? QVariant(s(employee)) : QVariant()},
            {s("D"), s(date)},
            {s("Q"), hours}});
}

// The actual records as "actual task employee id start-finish status
// booking", by actual.
QString actualRecords(TestDb &d)
{
    return d.value(s("select list(ACTUALSYSUNIQUEID || ' ' || TASKNAME || ' ' || RESOURCETYPE || ' ' || RESOURCENAME "
                     "|| ' ' || CALENDARRESOURCEID || ' ' || substring(cast(RESOURCESTART as varchar(30)) from 6 for "
                     "11) || '-' || substring(cast(RESOURCEFINISH as varchar(30)) from 12 for 5) || ' ' || "
                     "RESOURCESTATUS || ' ' || BOOKINGSTATUS || ' ' || TASKSTATUS, '; ') from (select * from "
                     "JOBTASKRESOURCES where ACTUALRECORD = 1 order by ACTUALSYSUNIQUEID)"))
        .toString();
}

// Every write to the allocations, counted by a trigger of the test's own.
void countWrites(TestDb &d)
{
    d.exec(s("create table TEST_WRITES (KIND varchar(1))"));
    d.commit();
    d.exec(s("create trigger TEST_COUNT_WRITES for JOBTASKRESOURCES active after insert or update or delete as "
             "begin insert into TEST_WRITES values (iif(inserting, 'I', iif(updating, 'U', 'D'))); end"));
    d.commit();
}

// The writes since the last call, as "I2 U1 D1".
QString writes(TestDb &d)
{
    const QString counted = d.value(s("select coalesce(list(KIND || N, ' '), '') from (select KIND, count(*) N "
                                      "from TEST_WRITES group by KIND order by 1 desc)"))
                                .toString();
    d.exec(s("delete from TEST_WRITES"));
    d.commit();
    return counted;
}

void runUpdate(TestDb &d)
{
    d.exec(s("execute procedure UPDATE_JOBTASKRESOURCESACTUAL"));
    d.commit();
}

// Labour actuals with an employee on a booked job become finished actual
// records at the task's start time (08:00 without a task); other actuals,
// unbooked jobs and the planned allocations are left alone; a second run
// writes nothing, a changed actual rewrites its own row only, a deleted
// one takes its row with it, a task starting later moves its actuals'.
TEST(JobCalendarDatabase, ActualRecordsFollowTheLabourActualsTouchingOnlyWhatChanged)
{
    TestDb d(testsupport::freshCompanyDatabase());
    d.exec(s("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (9001, 'Alex Field', "
             "'Employee')"));
    d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS) values ('J70', 'Open', "
             "'Harbour Marine', 'Booked In')"));
    d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS) values ('J71', 'Open', "
             "'Harbour Marine', 'Not Booked In')"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKSTATUS, TASKSTART, TASKSTARTTIME) "
             "values ('J70', 'Fit', 10, 'InProgress', '2026-03-01 10:30', '10:30')"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J71', 'Fit', 10)"));
    d.exec(s("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCENAME, CALENDARRESOURCEID, "
             "RESOURCESTATUS, RESOURCESTART, RESOURCEFINISH, BOOKINGSTATUS) values ('J70', 'Fit', 'Alex Field', "
             "9001, 'Assigned', '2026-03-02 08:00', '2026-03-02 09:00', 'Booked In')"));
    actual(d, 501, "J70", "Fit", "Labour Code", "Alex Field", "2026-03-02", 1.5);
    actual(d, 502, "J70", "Travel", "Labour Code", "Alex Field", "2026-03-03", 2);
    actual(d, 503, "J70", "Fit", "Item Code", "Alex Field", "2026-03-02", 1);
    actual(d, 504, "J70", "Fit", "Labour Code", nullptr, "2026-03-02", 1);
    actual(d, 505, "J70", "Fit", "Labour Code", "  ", "2026-03-02", 1);
    actual(d, 506, "J71", "Fit", "Labour Code", "Alex Field", "2026-03-02", 1);
    d.commit();
    countWrites(d);

    runUpdate(d);
    EXPECT_EQ(writes(d), s("I2"));
    EXPECT_EQ(actualRecords(d), s("501 Fit Employee Alex Field 9001 03-02 10:30-12:00 Finished Booked In InProgress; "
                                  "502 Travel Employee Alex Field 9001 03-03 08:00-10:00 Finished Booked In Planned"));
    EXPECT_EQ(d.value(s("select count(*) from JOBTASKRESOURCES")).toInt(), 3);

    runUpdate(d);
    EXPECT_EQ(writes(d), QString());

    // 501 takes half an hour more, 502 is gone; the planned row stays
    d.exec(s("update JOBLINESACTUALS set ACTUALQTY = 2 where SYSUNIQUEID = 501"));
    d.exec(s("delete from JOBLINESACTUALS where SYSUNIQUEID = 502"));
    d.commit();
    runUpdate(d);
    EXPECT_EQ(writes(d), s("U1 D1"));
    EXPECT_EQ(actualRecords(d), s("501 Fit Employee Alex Field 9001 03-02 10:30-12:30 Finished Booked In InProgress"));
    EXPECT_EQ(d.value(s("select count(*) from JOBTASKRESOURCES where ACTUALRECORD = 0")).toInt(), 1);

    // the task starting later moves its actual record with it
    d.exec(s("update JOBTASKS set TASKSTARTTIME = '11:00' where ORDERNUMBER = 'J70' and TASKNAME = 'Fit'"));
    d.commit();
    runUpdate(d);
    EXPECT_EQ(writes(d), s("U1"));
    EXPECT_EQ(actualRecords(d), s("501 Fit Employee Alex Field 9001 03-02 11:00-13:00 Finished Booked In InProgress"));

    // the job booked later brings its actual in at the next run
    d.exec(s("update JOBHEADER set BOOKINGSTATUS = 'Booked In' where ORDERNUMBER = 'J71'"));
    d.commit();
    runUpdate(d);
    EXPECT_EQ(writes(d), s("I1"));
    EXPECT_EQ(d.value(s("select count(*) from JOBTASKRESOURCES where ACTUALSYSUNIQUEID = 506")).toInt(), 1);
}

// The calendar's rules read the inquiry switch by its other name.
TEST(JobCalendarDatabase, TheInquirySwitchHasTheCalendarsName)
{
    TestDb d(testsupport::freshCompanyDatabase());
    d.exec(s("update JOBCALENDARRULES set DISPLAYALLOCATIONINQUIRY = 1"));
    EXPECT_EQ(d.value(s("select CALENDARINQUIRYACTIVE from JOBCALENDARRULES")).toInt(), 1);
}

// The demonstration company's week on the calendar: J1001 booked on Alex
// Field and VAN1, J1002 waiting to be booked, the labour code FITTING.
TEST(JobCalendarDatabase, TheDemoCompanyHasABookedJobAndOneWaiting)
{
    const QString path = testsupport::demoCompanyDatabase();
    ASSERT_FALSE(path.isEmpty());
    TestDb d(path);
    EXPECT_EQ(d.column(s("select ORDERNUMBER || ' ' || BOOKINGSTATUS from JOBHEADER where ORDERNUMBER in ('J1001', "
                         "'J1002') order by 1")),
              (QStringList{s("J1001 Booked In"), s("J1002 Not Booked In")}));
    // as the calendar loads them: booked, open tasks, on a resource
    EXPECT_EQ(d.column(s("select R.TASKNAME || ' ' || R.RESOURCENAME || ' ' || R.RESOURCESTATUS from "
                         "JOBTASKRESOURCES R join RESOURCEMASTER M on M.SYSUNIQUEID = R.CALENDARRESOURCEID and "
                         "M.RESOURCENAME = R.RESOURCENAME where R.BOOKINGSTATUS = 'Booked In' and R.TASKSTATUS <> "
                         "'Closed' and R.ORDERNUMBER = 'J1001' and cast(R.RESOURCESTART as date) = current_date "
                         "order by 1")),
              (QStringList{s("LOAD TEST Alex Field Accepted"), s("WORK Alex Field Assigned"), s("WORK VAN1 Assigned")}));
    EXPECT_EQ(d.value(s("select LABOURUNIT from LABOURMASTER where LABOURCODE = 'FITTING'")).toString(), s("HOURS"));
}

// The events of a company on the server, as a second workstation hears
// them while this one writes.
class JobCalendarEvents : public serverdb::TwoWorkstationSuite<JobCalendarEvents> {
protected:
    static void SetUpTestSuite() { path() = serverdb::makeServerDatabase(why()); }

    // What arrived within a moment after the statements were committed.
    QMap<QString, int> heard(TestDb &writer, QSignalSpy &spy, const QStringList &statements)
    {
        spy.clear();
        for (const QString &sql : statements)
            writer.exec(sql);
        writer.commit();
        spy.wait(1500);
        for (int i = 0; i < 5; ++i)
            spy.wait(100);
        QMap<QString, int> names;
        for (const QList<QVariant> &call : spy)
            names[call.at(0).toString()] += call.at(1).toInt();
        return names;
    }
};

TEST_F(JobCalendarEvents, BookingsAndBookedJobsChangesReachTheOtherWorkstation)
{
    TestDb writer(path());
    writer.exec(s("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE) values (9001, 'Alex Field', "
                  "'Employee')"));
    writer.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J80', 'Open', 'Harbour')"));
    writer.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J80', 'Fit', 10)"));
    writer.commit();

    // the suite's workstation listens
    db::EventAlerter alerter(&first);
    alerter.setEvents({s("JOBORDERBOOKED"), s("JOBORDERNOTBOOKED"), s("JOBCALREFRESHREQUIRED")});
    QSignalSpy spy(&alerter, &db::EventAlerter::eventAlert);
    alerter.registerEvents();
    spy.wait(300);

    using Heard = QMap<QString, int>;
    struct Step {
        const char *name;
        QStringList statements;
        Heard expected;
    };
    const std::vector<Step> steps{
        {"a task of a job not booked in moves",
         {s("update JOBTASKS set TASKSTART = '2026-03-02 09:00' where ORDERNUMBER = 'J80'")},
         {}},
        {"the job is booked with its allocation",
         {s("insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCENAME, CALENDARRESOURCEID, BOOKINGSTATUS, "
            "RESOURCESTART, RESOURCEFINISH) values ('J80', 'Fit', 'Alex Field', 9001, 'Booked In', "
            "'2026-03-02 09:00', '2026-03-02 10:00')"),
          s("update JOBHEADER set BOOKINGSTATUS = 'Booked In', ORDERSTART = '2026-03-02 09:00' where ORDERNUMBER = "
            "'J80'")},
         {{s("JOBORDERBOOKED"), 1}}},
        {"the calendar drags the allocation",
         {s("update JOBTASKRESOURCES set RESOURCESTART = '2026-03-02 11:00', RESOURCEFINISH = '2026-03-02 12:00'")},
         {}},
        {"the booked job's task moves",
         {s("update JOBTASKS set TASKSTART = '2026-03-03 09:00', TASKFINISH = '2026-03-03 10:00' where ORDERNUMBER "
            "= 'J80'")},
         {{s("JOBCALREFRESHREQUIRED"), 1}}},
        {"the booked job's task changes status", {s("update JOBTASKS set TASKSTATUS = 'OnHold'")},
         {{s("JOBCALREFRESHREQUIRED"), 1}}},
        {"the booked job's other columns change", {s("update JOBHEADER set ORDERDESCRIPTION = 'Pump'")}, {}},
        {"the booked job's status changes", {s("update JOBHEADER set ORDERSTATUS = 'Finished'")},
         {{s("JOBCALREFRESHREQUIRED"), 1}}},
        {"the booking is cleared", {s("update JOBHEADER set BOOKINGSTATUS = 'Not Booked In'")},
         {{s("JOBORDERNOTBOOKED"), 1}}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(heard(writer, spy, step.statements), step.expected);
    }
    alerter.unregisterEvents();
}

} // namespace jobcalendardb
