// The assignment board's procedures over the assignment tables: the
// profile's resources, the filter conditions the board adds to its bars,
// the schedule checks, shortages, transition times, the write-back of
// times to the orders and the employees' change log.
#include "schematestdb.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

using schematest::TestDb;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A profile with the defaults of a new one (7 days back, 30 forward, every
// check on).
void profile(TestDb &d, const char *name)
{
    d.exec(s("insert into ASSIGNMENTPROFILE (PROFILENAME) values (:N)"), {{s("N"), s(name)}});
}

void resource(TestDb &d, qint64 id, const char *name, const char *type, const char *department = nullptr)
{
    d.exec(s("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, DEPARTMENTCODE) "
             "values (:I, :N, :T, :D)"),
           {{s("I"), id}, {s("N"), s(name)}, {s("T"), s(type)},
            {s("D"), department ? QVariant(s(department)) : QVariant()}});
}

// A bar of an assignment on a resource from Day (relative to today) at
// StartMinute for Minutes, with its header.
struct Bar {
    qint64 assignment;
    qint64 resourceId;
    const char *resourceName;
    int day;
    int startMinute;
    int minutes;
};

void bar(TestDb &d, const Bar &b, const char *type = "Employee")
{
    const QVariantMap span{{s("A"), b.assignment}, {s("D"), b.day}, {s("S"), b.startMinute},
                               {s("E"), b.startMinute + b.minutes}};
    QVariantMap p = span;
    p.insert(s("R"), b.resourceId);
    p.insert(s("N"), s(b.resourceName));
    p.insert(s("T"), s(type));
    if (!d.value(s("select 1 from ASSIGNMENTHEADER where ASSIGNMENTID = :A"), {{s("A"), b.assignment}}).isValid())
        d.exec(s("insert into ASSIGNMENTHEADER (ASSIGNMENTID, ASSIGNMENTSTART, ASSIGNMENTSTOP, ASSIGNMENTSUBJECT) "
                 "values (:A, dateadd(:S minute to cast(dateadd(:D day to current_date) as timestamp)), "
                 "dateadd(:E minute to cast(dateadd(:D day to current_date) as timestamp)), 'Work ' || :A)"),
               span);
    d.exec(s("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID, "
             "RESOURCESTARTTIME, RESOURCEFINISHTIME, ASSIGNMENTSUBJECT, HIGHLIGHTCOLOUR) values (:A, :T, :N, :R, "
             "dateadd(:S minute to cast(dateadd(:D day to current_date) as timestamp)), "
             "dateadd(:E minute to cast(dateadd(:D day to current_date) as timestamp)), 'Work ' || :A, 100)"),
           p);
}

struct Booking {
    qint64 assignment;
    const char *type;
    const char *order;
    int sequence;
    const char *customer;
    int requiredDay; // relative to today
    int finishDay;   // the booking's finish, relative to today
};

void booking(TestDb &d, const Booking &b, const QVariant &sourceId = {})
{
    d.exec(s("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, ASSIGNMENTREFERENCE, SOURCEORDERNUMBER, "
             "SOURCESEQUENCE, CUSTOMER, REQUIREDDATE, RESOURCESTARTTIME, RESOURCEFINISHTIME, SOURCEID, "
             "HIGHLIGHTCOLOUR) values (:A, :T, :O || '-' || :Q, :O, :Q, :C, dateadd(:RD day to current_date), "
             "dateadd(8 hour to cast(dateadd(:FD day to current_date) as timestamp)), "
             "dateadd(17 hour to cast(dateadd(:FD day to current_date) as timestamp)), :SRC, 100)"),
           {{s("A"), b.assignment},
            {s("T"), s(b.type)},
            {s("O"), s(b.order)},
            {s("Q"), b.sequence},
            {s("C"), b.customer ? QVariant(s(b.customer)) : QVariant()},
            {s("RD"), b.requiredDay},
            {s("FD"), b.finishDay},
            {s("SRC"), sourceId}});
}

QStringList ids(TestDb &d, const QString &sql, const QVariantMap &params = {})
{
    return d.column(sql, params);
}

} // namespace

// The condition comes back as text the board adds to its bar statements;
// the typed value is only ever compared: a quote in a name finds that
// name, and text written to break out of the literal matches nothing.
// Bookings that finished before today less the days back drop out.
TEST(AssignmentProcedures, TheFilterConditionComparesTheTypedValueAsALiteral)
{
    TestDb d(testsupport::freshCompanyDatabase());
    resource(d, 9001, "Jo Bench", "Employee");
    bar(d, {1, 9001, "Jo Bench", 1, 540, 60});
    bar(d, {2, 9001, "Jo Bench", 2, 540, 60});
    bar(d, {3, 9001, "Jo Bench", -10, 540, 60});
    bar(d, {4, 9001, "Jo Bench", 3, 540, 60});
    bar(d, {5, 9001, "Jo Bench", 4, 540, 60});
    booking(d, {1, "Job", "J100", 10, "O'Brien & Sons", 5, 1});
    booking(d, {2, "Job", "J200", 10, "Harbour Marine", 5, 2});
    booking(d, {3, "Job", "J100", 20, "O'Brien & Sons", 5, -10});
    booking(d, {4, "Assembly", "A300", 10, nullptr, 5, 3});
    booking(d, {5, "Sales", "S400", 0, "Harbour Marine", 5, 4});
    d.exec(s("insert into SALESDELIVERYHEADER (ORDERNUMBER, DELIVERYNO, SYSUNIQUEID) values ('S500', 1, 7700)"));
    bar(d, {6, 9001, "Jo Bench", 5, 540, 60});
    booking(d, {6, "Delivery", "1", 0, "Harbour Marine", 5, 5}, 7700);

    struct Case {
        const char *type;
        const char *value;
        int daysBack;
        QStringList assignments;
    };
    const Case cases[] = {
        {"Customer", "O'Brien & Sons", 7, {s("1")}},
        {"Customer", "o'brien & sons", 30, {s("1"), s("3")}},
        {"Customer", "x' or '1'='1", 7, {}},
        {"Customer", "Harbour Marine') or (1=1", 7, {}},
        {"Job Order", "J100", 7, {s("1")}},
        {"Job Order", "J100' or ''='", 7, {}},
        {"Assembly Order", "A300", 7, {s("4")}},
        {"Sales Order", "S400", 7, {s("5")}},
        {"Sales Order", "S500", 7, {s("6")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        const QString condition =
            d.value(s("select FILTERCONDITION from RETURN_FILTERCONDITION(:T, :V, :B)"),
                    {{s("T"), s(c.type)}, {s("V"), s(c.value)}, {s("B"), c.daysBack}})
                .toString();
        ASSERT_FALSE(condition.isEmpty());
        EXPECT_EQ(ids(d, s("select ASSIGNMENTID from ASSIGNMENTRESOURCES where ") + condition +
                             s(" order by ASSIGNMENTID")),
                  c.assignments);
        // the order boards filter their bookings with the same text
        EXPECT_EQ(ids(d, s("select ASSIGNMENTID from ASSIGNMENTREFERENCES where ") + condition +
                             s(" order by ASSIGNMENTID")),
                  c.assignments);
    }
    EXPECT_EQ(d.value(s("select FILTERCONDITION from RETURN_FILTERCONDITION('Project', 'P1', 7)")).toString(),
              QString());
    // nothing was run by the hostile values: every bar is still there
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTRESOURCES")).toInt(), 6);
}

// The profile's resources: its kinds, active and schedulable ones of its
// site (one without a site everywhere), narrowed by its include and
// exclude conditions; and the ALLOC form keeping those with or without a
// bar on the days asked.
TEST(AssignmentProcedures, AProfilesResourcesFollowItsFlagsSiteAndConditions)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    resource(d, 9001, "Alex Field", "Employee", "FIELD");
    resource(d, 9002, "Jo Bench", "Employee", "SHOP");
    resource(d, 9003, "VAN1", "Asset");
    resource(d, 9004, "Old Hand", "Employee");
    resource(d, 9005, "Not Planned", "Employee");
    resource(d, 9006, "VAN2", "Asset");
    d.exec(s("update RESOURCEMASTER set RESOURCESTATUS = 'InActive' where SYSUNIQUEID = 9004"));
    d.exec(s("update RESOURCEMASTER set NOSCHEDULING = 1 where SYSUNIQUEID = 9005"));
    d.exec(s("update RESOURCEMASTER set CALENDARORDER = 1 where SYSUNIQUEID = 9003"));
    d.exec(s("update RESOURCEMASTER set ASSETSITENAME = 'North' where SYSUNIQUEID = 9006"));
    const QString of = s("select RESOURCENAME from RETURN_ASSIGNMENTRESOURCES('SERVICE', 0)");

    EXPECT_EQ(ids(d, of), (QStringList{s("Alex Field"), s("Jo Bench"), s("VAN2"), s("VAN1")}));
    EXPECT_EQ(d.value(s("select RESOURCEID from RETURN_ASSIGNMENTRESOURCES('SERVICE', 0) where RESOURCENAME = 'VAN1'"))
                  .toLongLong(),
              9003);

    d.exec(s("update ASSIGNMENTPROFILE set SPECIFICSITE = 1, SITENAME = 'South'"));
    EXPECT_EQ(ids(d, of), (QStringList{s("Alex Field"), s("Jo Bench"), s("VAN1")}));
    d.exec(s("update ASSIGNMENTPROFILE set SPECIFICSITE = 0, ASSETSINCLUDED = 0"));
    EXPECT_EQ(ids(d, of), (QStringList{s("Alex Field"), s("Jo Bench")}));
    d.exec(s("update ASSIGNMENTPROFILE set ASSETSINCLUDED = 1"));

    d.exec(s("insert into ASSIGNMENTCONDITIONS (PROFILENAME, CONDITIONTYPE, INCLUDEOREXCLUDE, CONDITIONALVALUE) "
             "values ('SERVICE', 'Department', 'Exclude', 'shop')"));
    d.exec(s("insert into ASSIGNMENTCONDITIONS (PROFILENAME, CONDITIONTYPE, INCLUDEOREXCLUDE, CONDITIONALVALUE) "
             "values ('SERVICE', 'Asset', 'Include', 'van1')"));
    EXPECT_EQ(ids(d, of), (QStringList{s("Alex Field"), s("VAN1")}));
    EXPECT_TRUE(ids(d, s("select RESOURCENAME from RETURN_ASSIGNMENTRESOURCES('NOSUCH', 0)")).isEmpty());

    bar(d, {1, 9001, "Alex Field", 0, 540, 60});
    bar(d, {2, 9003, "VAN1", 3, 540, 60}, "Asset");
    const QString alloc = s("select RESOURCENAME from RETURN_ASSIGNMENTRESOURCESALLOC('SERVICE', 0, current_date, "
                            "current_date, :W)");
    EXPECT_EQ(ids(d, alloc, {{s("W"), 0}}), (QStringList{s("Alex Field")}));
    EXPECT_EQ(ids(d, alloc, {{s("W"), 1}}), (QStringList{s("VAN1")}));
}

// The order, project and zone boards: one row per key the window's
// bookings carry, activities and bookings finished before the days back
// left out.
TEST(AssignmentProcedures, TheOrderProjectAndZoneBoardsListTheBookingsKeys)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    booking(d, {1, "Job", "J100", 10, "Harbour Marine", 5, 1});
    booking(d, {2, "Job", "J100", 20, "Harbour Marine", 5, 2});
    booking(d, {3, "Activity", "A1", 0, nullptr, 5, 1});
    booking(d, {4, "Job", "J900", 10, nullptr, 5, -9});
    d.exec(s("update ASSIGNMENTREFERENCES set CALENDARRESOURCEID = -ASSIGNMENTID * 100, PROJECTID = 5, "
             "SOURCEPROJECT = 'Marina', ZONEID = 7, SERVICEZONE = 'North'"));
    d.exec(s("update ASSIGNMENTREFERENCES set CALENDARRESOURCEID = -100 where ASSIGNMENTID = 2"));
    const auto rows = [&](const char *procedure) {
        return ids(d, s("select RESOURCETYPE || ' ' || RESOURCENAME || ' ' || RESOURCEID from %1('SERVICE', 7)")
                          .arg(QLatin1String(procedure)));
    };
    EXPECT_EQ(rows("RETURN_ASSIGNMENTORDERS"), (QStringList{s("Job J100 Harbour Marine -100")}));
    EXPECT_EQ(rows("RETURN_ASSIGNMENTPROJECTS"), (QStringList{s("Project Marina 5")}));
    EXPECT_EQ(rows("RETURN_ASSIGNMENTZONES"), (QStringList{s("Zone North 7")}));
}

// One run of the checks: a bar finishing after its booking's required
// date is overdue, two overlapping bars of one resource are both double
// booked, a task booked before a lower task of its order is out of
// sequence; each with its colour and the "-Warning" icon, a clean bar
// untouched. A second run replaces the first: mended findings go and the
// icon comes back.
TEST(AssignmentProcedures, TheWarningsFindOverdueDoubleBookedAndOutOfSequenceBars)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    resource(d, 9001, "Alex Field", "Employee");
    resource(d, 9002, "Jo Bench", "Employee");
    bar(d, {1, 9001, "Alex Field", 2, 540, 120});   // required yesterday: overdue
    bar(d, {2, 9002, "Jo Bench", 1, 540, 120});     // 9:00-11:00
    bar(d, {3, 9002, "Jo Bench", 1, 600, 120});     // 10:00-12:00 overlaps 2
    bar(d, {4, 9002, "Jo Bench", 1, 720, 60});      // 12:00-13:00 touches 3 only
    bar(d, {5, 9001, "Alex Field", 3, 540, 60});    // J500 task 20
    bar(d, {6, 9001, "Alex Field", 4, 540, 60});    // J500 task 10, later
    booking(d, {1, "Job", "J100", 10, nullptr, 1, 2});
    booking(d, {2, "Job", "J200", 10, nullptr, 9, 1});
    booking(d, {3, "Job", "J300", 10, nullptr, 9, 1});
    booking(d, {4, "Job", "J400", 10, nullptr, 9, 1});
    booking(d, {5, "Job", "J500", 20, nullptr, 9, 3});
    booking(d, {6, "Job", "J500", 10, nullptr, 9, 4});
    const QString findings = s("select ASSIGNMENTID || ' ' || WARNINGSTYLE || ' ' || WARNINGREFERNCE "
                               "from ASSIGNMENTWARNINGS order by ASSIGNMENTID, WARNINGSTYLE");

    d.exec(s("execute procedure GENERATE_ASSIGNMENTWARNINGS('SERVICE', 30)"));
    EXPECT_EQ(ids(d, findings), (QStringList{s("1 Overdue J100-10"), s("2 Double Booked Jo Bench"),
                                             s("3 Double Booked Jo Bench"), s("5 Out of Sequence J500-20")}));
    EXPECT_EQ(ids(d, s("select ASSIGNMENTID || ' ' || ASSIGNMENTICON || ' ' || OVERDUECOLOUR || ' ' || "
                       "DOUBLEBOOKEDCOLOUR || ' ' || OUTOFSEQCOLOUR from ASSIGNMENTRESOURCES order by ASSIGNMENTID")),
              (QStringList{s("1 Single-Warning 255 100 100"), s("2 Single-Warning 100 16711935 100"),
                           s("3 Single-Warning 100 16711935 100"), s("4 Single 100 100 100"),
                           s("5 Single-Warning 100 100 33023"), s("6 Single 100 100 100")}));
    EXPECT_EQ(d.value(s("select OVERDUECOLOUR from ASSIGNMENTREFERENCES where ASSIGNMENTID = 1")).toInt(), 255);

    // the overlap and the lateness mended: their warnings go
    d.exec(s("update ASSIGNMENTRESOURCES set RESOURCEFINISHTIME = dateadd(-60 minute to RESOURCEFINISHTIME) "
             "where ASSIGNMENTID = 2"));
    d.exec(s("update ASSIGNMENTREFERENCES set REQUIREDDATE = dateadd(5 day to current_date) where ASSIGNMENTID = 1"));
    d.exec(s("execute procedure GENERATE_ASSIGNMENTWARNINGS('SERVICE', 30)"));
    EXPECT_EQ(ids(d, findings), (QStringList{s("5 Out of Sequence J500-20")}));
    EXPECT_EQ(ids(d, s("select ASSIGNMENTICON from ASSIGNMENTRESOURCES where ASSIGNMENTID in (1, 2, 3) "
                       "order by ASSIGNMENTID")),
              (QStringList{s("Single"), s("Single"), s("Single")}));

    // a check switched off in the profile finds nothing
    d.exec(s("update ASSIGNMENTPROFILE set OUTOFSEQUENCEWARNING = 0"));
    d.exec(s("execute procedure GENERATE_ASSIGNMENTWARNINGS('SERVICE', 30)"));
    EXPECT_TRUE(ids(d, findings).isEmpty());
}

// Stock on hand 5 of W1: the earlier booking's 4 leaves 1 for the later
// booking's 3, a shortage of 2; a booking before the time to start is not
// checked but still takes its stock first.
TEST(AssignmentProcedures, ShortagesCountWhatEarlierBookingsNeedFirst)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    resource(d, 9001, "Alex Field", "Employee");
    d.exec(s("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ONHANDQTY) values ('W1', 'Widget', 'EA', 5)"));
    for (const char *order : {"J1", "J2"})
        d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values (:O, 'Open')"), {{s("O"), s(order)}});
    d.exec(s("insert into JOBLINES (ORDERNUMBER, TASKSEQUENCE, CODETYPE, LINECODE, ORDERQTY, TOTALISSUEDQTY) "
             "values ('J1', 10, 'Item Code', 'W1', 4, 0)"));
    d.exec(s("insert into JOBLINES (ORDERNUMBER, TASKSEQUENCE, CODETYPE, LINECODE, ORDERQTY, TOTALISSUEDQTY) "
             "values ('J2', 10, 'Item Code', 'W1', 5, 2)"));
    bar(d, {1, 9001, "Alex Field", 1, 540, 60});
    bar(d, {2, 9001, "Alex Field", 2, 540, 60});
    booking(d, {1, "Job", "J1", 10, nullptr, 9, 1});
    booking(d, {2, "Job", "J2", 10, nullptr, 9, 2});
    const QString rows = s("select ASSIGNMENTID || ' ' || ITEMCODE || ' ' || cast(REQUIREDQTY as integer) || ' ' || "
                           "cast(AVAILABLEQTY as integer) || ' ' || cast(SHORTAGEQTY as integer) "
                           "from ASSIGNMENTSHORTAGES order by ASSIGNMENTID");

    d.exec(s("execute procedure GENERATE_ASSIGNMENTSHORTAGES('SERVICE', 30, cast(current_date as timestamp))"));
    EXPECT_EQ(ids(d, rows), (QStringList{s("2 W1 3 1 2")}));
    EXPECT_EQ(ids(d, s("select SHORTAGECOLOUR from ASSIGNMENTRESOURCES order by ASSIGNMENTID")),
              (QStringList{s("100"), s("65535")}));

    d.exec(s("update ITEMMASTER set ONHANDQTY = 20"));
    d.exec(s("execute procedure GENERATE_ASSIGNMENTSHORTAGES('SERVICE', 30, cast(current_date as timestamp))"));
    EXPECT_TRUE(ids(d, rows).isEmpty());
    EXPECT_EQ(ids(d, s("select SHORTAGECOLOUR from ASSIGNMENTRESOURCES order by ASSIGNMENTID")),
              (QStringList{s("100"), s("100")}));

    d.exec(s("update ITEMMASTER set ONHANDQTY = 5"));
    d.exec(s("execute procedure GENERATE_ASSIGNMENTSHORTAGES('SERVICE', 30, "
             "cast(dateadd(2 day to current_date) as timestamp))"));
    EXPECT_EQ(ids(d, rows), (QStringList{s("2 W1 3 1 2")}));
}

// Transition of 30 minutes: a bar 10 minutes after the one before moves to
// 30 after it keeping its length, the next follows; an overlapping bar and
// a blocked time stay; with no transition time nothing moves.
TEST(AssignmentProcedures, TransitionTimesMoveCloseBarsLaterKeepingTheirLength)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    resource(d, 9001, "Alex Field", "Employee");
    resource(d, 9002, "Jo Bench", "Employee");
    bar(d, {1, 9001, "Alex Field", 1, 540, 60});   // 09:00-10:00
    bar(d, {2, 9001, "Alex Field", 1, 610, 50});   // 10:10-11:00 -> 10:30-11:20
    bar(d, {3, 9001, "Alex Field", 1, 680, 40});   // 11:20-12:00 -> 11:50-12:30
    bar(d, {4, 9002, "Jo Bench", 1, 540, 60});     // 09:00-10:00
    bar(d, {5, 9002, "Jo Bench", 1, 570, 60});     // overlaps: stays
    booking(d, {2, "Job", "J1", 10, nullptr, 9, 1});
    const QString times = s("select ASSIGNMENTID || ' ' || substring(cast(cast(RESOURCESTARTTIME as time) as "
                            "varchar(13)) from 1 for 5) || '-' || substring(cast(cast(RESOURCEFINISHTIME as time) "
                            "as varchar(13)) from 1 for 5) from ASSIGNMENTRESOURCES order by ASSIGNMENTID");
    const QStringList before{s("1 09:00-10:00"), s("2 10:10-11:00"), s("3 11:20-12:00"), s("4 09:00-10:00"),
                             s("5 09:30-10:30")};

    d.exec(s("execute procedure UPDATE_TRANSITIONTIMES('SERVICE', 30)"));
    EXPECT_EQ(ids(d, times), before);

    d.exec(s("update ASSIGNMENTRULES set TRANSITIONMINUTES = 30"));
    d.exec(s("execute procedure UPDATE_TRANSITIONTIMES('SERVICE', 30)"));
    EXPECT_EQ(ids(d, times), (QStringList{s("1 09:00-10:00"), s("2 10:30-11:20"), s("3 11:50-12:30"),
                                          s("4 09:00-10:00"), s("5 09:30-10:30")}));
    // the moved bar's booking and assignment moved the same 20 minutes
    EXPECT_EQ(d.value(s("select cast(cast(RESOURCESTARTTIME as time) as varchar(13)) from ASSIGNMENTREFERENCES "
                        "where ASSIGNMENTID = 2")).toString().left(5),
              s("08:20"));
    EXPECT_EQ(d.value(s("select cast(cast(ASSIGNMENTSTART as time) as varchar(13)) from ASSIGNMENTHEADER "
                        "where ASSIGNMENTID = 2")).toString().left(5),
              s("10:30"));
}

// The bookings' times go back to their sources: the job task's start and
// finish, the delivery's required date.
TEST(AssignmentProcedures, UpdateOrdersWritesTheBookingsTimesToTheirSources)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    resource(d, 9001, "Alex Field", "Employee");
    d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('J1', 'Open')"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) values ('J1', 10, 'Fit', 7800)"));
    d.exec(s("insert into SALESDELIVERYHEADER (ORDERNUMBER, DELIVERYNO, SYSUNIQUEID) values ('S1', 1, 7801)"));
    bar(d, {1, 9001, "Alex Field", 2, 540, 60});
    bar(d, {2, 9001, "Alex Field", 3, 540, 60});
    booking(d, {1, "Job", "J1", 10, nullptr, 9, 2}, 7800);
    booking(d, {2, "Delivery", "1", 0, nullptr, 9, 3}, 7801);

    d.exec(s("execute procedure UPDATE_ASSIGNMENTORDERS('SERVICE', 30)"));
    EXPECT_EQ(d.value(s("select count(*) from JOBTASKS where SYSUNIQUEID = 7800 "
                        "and TASKSTART = dateadd(8 hour to cast(dateadd(2 day to current_date) as timestamp)) "
                        "and TASKFINISH = dateadd(17 hour to cast(dateadd(2 day to current_date) as timestamp)) "
                        "and TASKSTARTDATE = dateadd(2 day to current_date) and TASKFINISHTIME = time '17:00'"))
                  .toInt(),
              1);
    EXPECT_EQ(d.value(s("select REQUIREDDATE - current_date from SALESDELIVERYHEADER where SYSUNIQUEID = 7801")).toInt(),
              3);
    EXPECT_EQ(ids(d, s("select ORDERUPDATED from ASSIGNMENTREFERENCES order by ASSIGNMENTID")),
              (QStringList{s("1"), s("1")}));
}

// The mobile side's log: an employee's bar added, changed, moved to
// another employee and removed; assets are not logged; the employees with
// rows after their last fetch, and those rows.
TEST(AssignmentProcedures, EmployeeBarsWriteTheChangeLogTheMobileSideFetches)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    resource(d, 9001, "Alex Field", "Employee");
    resource(d, 9002, "Jo Bench", "Employee");
    resource(d, 9003, "VAN1", "Asset");
    bar(d, {1, 9001, "Alex Field", 1, 540, 60});
    bar(d, {2, 9003, "VAN1", 1, 540, 60}, "Asset");
    d.exec(s("update ASSIGNMENTRESOURCES set RESOURCESTARTTIME = dateadd(1 hour to RESOURCESTARTTIME) "
             "where ASSIGNMENTID = 1"));
    d.exec(s("update ASSIGNMENTRESOURCES set HIGHLIGHTCOLOUR = 5 where ASSIGNMENTID = 1"));
    d.exec(s("update ASSIGNMENTRESOURCES set RESOURCENAME = 'Jo Bench', CALENDARRESOURCEID = 9002 "
             "where ASSIGNMENTID = 1"));
    d.exec(s("delete from ASSIGNMENTRESOURCES where ASSIGNMENTID = 2"));
    EXPECT_EQ(ids(d, s("select EMPLOYEENAME || ' ' || CHANGETYPE || ' ' || ASSIGNMENTID from ASSIGNMENTCHANGELOG "
                       "order by SYSUNIQUEID")),
              (QStringList{s("Alex Field Added 1"), s("Alex Field Changed 1"), s("Alex Field Removed 1"),
                           s("Jo Bench Added 1")}));

    const QString changed = s("select EMPLOYEENAME from RETURN_CHANGEEMPLOYEES('SERVICE')");
    EXPECT_EQ(ids(d, changed), (QStringList{s("Alex Field"), s("Jo Bench")}));
    d.exec(s("insert into ASSIGNMENTSYNCTIMES (EMPLOYEENAME, LASTSYNCTIME) "
             "values ('Alex Field', dateadd(1 minute to current_timestamp))"));
    EXPECT_EQ(ids(d, changed), (QStringList{s("Jo Bench")}));
    EXPECT_TRUE(ids(d, s("select CHANGETYPE from RETURN_ASSIGNMENTCHANGES('Alex Field')")).isEmpty());
    EXPECT_EQ(ids(d, s("select CHANGETYPE from RETURN_ASSIGNMENTCHANGES('Jo Bench')")), (QStringList{s("Added")}));
}

// The resource lookup finds by name or description in any case and by an
// unexpired capability; an assignment whose task has actual entries in its
// span is in progress; its span comes from its bars.
TEST(AssignmentProcedures, LookupCapabilitiesProgressAndTimes)
{
    TestDb d(testsupport::freshCompanyDatabase());
    profile(d, "SERVICE");
    resource(d, 9001, "Alex Field", "Employee");
    resource(d, 9002, "Jo Bench", "Employee");
    resource(d, 9003, "VAN1", "Asset");
    d.exec(s("update RESOURCEMASTER set EMPLOYEEPOSITION = 'Electrician' where SYSUNIQUEID = 9002"));
    d.exec(s("update RESOURCEMASTER set ASSETDESCRIPTION = 'Crane van' where SYSUNIQUEID = 9003"));
    d.exec(s("insert into EMPLOYEECAPABILITIES (EMPLOYEENAME, CAPABILITYNAME, CAPABILITYEXPIRES, EXPIRYDATE) "
             "values ('Alex Field', 'Lifting', 1, dateadd(-1 day to current_date))"));
    d.exec(s("insert into EMPLOYEECAPABILITIES (EMPLOYEENAME, CAPABILITYNAME) values ('Jo Bench', 'Lifting')"));
    d.exec(s("insert into ASSETCAPABILITIES (ASSETNAME, CAPABILITYNAME) values ('VAN1', 'lifting')"));
    const QString lookup = s("select RESOURCENAME from LOOKUP_ASSIGNMENTRESOURCES('SERVICE', :S, :C)");
    EXPECT_EQ(ids(d, lookup, {{s("S"), s("ELECTRIC")}, {s("C"), s("")}}), (QStringList{s("Jo Bench")}));
    EXPECT_EQ(ids(d, lookup, {{s("S"), s("van")}, {s("C"), s("")}}), (QStringList{s("VAN1")}));
    EXPECT_EQ(ids(d, lookup, {{s("S"), s("")}, {s("C"), s("Lifting")}}), (QStringList{s("Jo Bench"), s("VAN1")}));
    EXPECT_EQ(ids(d, s("select CAPABILITYNAME from RETURN_RESOURCECAPABILITIES('Employee', 'alex field')")),
              (QStringList{s("Lifting")}));

    d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('J1', 'Open')"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) values ('J1', 10, 'Fit', 7800)"));
    bar(d, {1, 9001, "Alex Field", 0, 540, 60});
    bar(d, {1, 9002, "Jo Bench", 0, 600, 120});
    bar(d, {2, 9001, "Alex Field", 1, 540, 60});
    booking(d, {1, "Job", "J1", 10, nullptr, 9, 0}, 7800);
    booking(d, {2, "Job", "J1", 10, nullptr, 9, 1}, 7800);
    d.exec(s("insert into JOBLINESACTUALS (ORDERNUMBER, TASKNAME, ACTUALDATE, ACTUALQTY) "
             "values ('J1', 'Fit', current_date, 1)"));
    d.exec(s("execute procedure ASSIGNMENTACTUALS_INPROGRESS"));
    EXPECT_EQ(ids(d, s("select ASSIGNMENTSTATUS from ASSIGNMENTHEADER order by ASSIGNMENTID")),
              (QStringList{s("InProgress"), s("Active")}));
    EXPECT_EQ(ids(d, s("select distinct ASSIGNMENTICON from ASSIGNMENTRESOURCES where ASSIGNMENTID = 1")),
              (QStringList{s("Single-InP")}));
    EXPECT_EQ(d.value(s("select datediff(minute from STARTTIME to ENDTIME) from GET_ASSIGNMENTTIMES(1)")).toInt(),
              180);
}
