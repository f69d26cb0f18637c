// Assignments made and changed by the database: creating them from the
// unassigned lists' keys, the lists' conditions of a profile, the
// blocked-time check of a move, the copy of an assignment and the
// re-slotting of a resource's later bars with its undo.
#include "buildpaths.h"
#include "schematestdb.h"
#include "support/testdb.h"

#include <QProcess>

#include <gtest/gtest.h>

using schematest::TestDb;

// Named, so that its helpers stay apart from those of the other files
// built with it.
namespace assignmentcreation {
namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A day far from today, so that nothing depends on the date the tests run.
const char *const kDay = "2027-05-12";

QString at(const char *time)
{
    return s(kDay) + QLatin1Char(' ') + s(time);
}

// Two resources, a customer in a zone, and job J1 of project P1 with
// three tasks: 90 minutes, 2 hours and no estimate.
void jobs(TestDb &d)
{
    d.exec(s("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, CALENDARORDER) "
             "values (9001, 'Alex Field', 'Employee', 1)"));
    d.exec(s("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, CALENDARORDER) "
             "values (9002, 'Jo Bench', 'Employee', 2)"));
    d.exec(s("insert into SERVICEZONES (SERVICEZONE, SYSUNIQUEID) values ('NORTH', 6100)"));
    d.exec(s("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, SERVICEZONE) "
             "values ('Harbour Marine', 'Marine', 'NORTH')"));
    d.exec(s("insert into PROJECTMASTER (PROJECTNAME, SYSUNIQUEID) values ('P1', 6200)"));
    d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBTYPE, PROJECTNAME, REQUIREDDATE, "
             "SYSUNIQUEID) values ('J1', 'Open', 'Harbour Marine', 'SERVICE', 'P1', '2027-05-20', 7000)"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, TASKDESCRIPTION, TASKESTIMATEDDURATION, "
             "DURATIONSCALE, SYSUNIQUEID) values ('J1', 10, 'STRIP', 'Strip down', 90, 'Minutes', 7801)"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, TASKDESCRIPTION, TASKESTIMATEDDURATION, "
             "DURATIONSCALE, SYSUNIQUEID) values ('J1', 20, 'FIT', 'Fit new seals', 2, 'Hours', 7802)"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) "
             "values ('J1', 30, 'TEST', 7803)"));
}

qint64 create(TestDb &d, const char *type, const char *keys, const char *start, qint64 resource, int multiple,
              const QVariant &profile = {})
{
    return d.value(s("select ASSIGNMENTID from CREATE_ASSIGNMENTS(:T, :K, :S, :R, :M, :P)"),
                   {{s("T"), s(type)},
                    {s("K"), s(keys)},
                    {s("S"), at(start)},
                    {s("R"), resource},
                    {s("M"), multiple},
                    {s("P"), profile}})
        .toLongLong();
}

// "HH:MM-HH:MM" of a row's two times.
QString span(TestDb &d, const QString &sql, const QVariantMap &params = {})
{
    return d.column(s("select substring(cast(S as varchar(24)) from 12 for 5) || '-' || "
                      "substring(cast(F as varchar(24)) from 12 for 5) from (") +
                        sql + s(") X (S, F)"),
                    params)
        .join(QLatin1Char(','));
}

// The times of an assignment's header, bookings or bars, in start order.
enum class Rows { Header, Bookings, Bars };
QString times(TestDb &d, Rows rows, qint64 id)
{
    const QVariantMap a{{s("A"), id}};
    switch (rows) {
    case Rows::Header:
        return span(d, s("select ASSIGNMENTSTART, ASSIGNMENTSTOP from ASSIGNMENTHEADER where ASSIGNMENTID = :A"), a);
    case Rows::Bookings:
        return span(d, s("select RESOURCESTARTTIME, RESOURCEFINISHTIME from ASSIGNMENTREFERENCES where ASSIGNMENTID = :A "
                         "order by RESOURCESTARTTIME"),
                    a);
    case Rows::Bars:
        break;
    }
    return span(d, s("select RESOURCESTARTTIME, RESOURCEFINISHTIME from ASSIGNMENTRESOURCES where ASSIGNMENTID = :A "
                     "order by RESOURCESTARTTIME"),
                a);
}

} // namespace

// One key on a resource: an active header, one booking carrying the
// task's key, order, required date, negated job key, project and the
// customer's zone, and one bar on the resource for the task's 90
// minutes.
TEST(AssignmentCreation, OneKeyMakesAHeaderABookingAndABar)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    const qint64 id = create(d, "Job", "7801", "10:00", 9002, 0);
    ASSERT_GT(id, 0);
    const QVariantMap a{{s("A"), id}};
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTHEADER")).toInt(), 1);
    EXPECT_EQ(d.value(s("select ASSIGNMENTSTATUS || '/' || ASSIGNMENTICON || '/' || ASSIGNMENTTYPE from "
                        "ASSIGNMENTHEADER where ASSIGNMENTID = :A"),
                      a)
                  .toString(),
              s("Active/Single/Job"));
    EXPECT_EQ(times(d, Rows::Header, id),
              s("10:00-11:30"));
    EXPECT_EQ(d.column(s("select ASSIGNMENTREFERENCE || '|' || SOURCEID || '|' || SOURCEORDERNUMBER || '|' || "
                         "REQUIREDDATE || '|' || CALENDARRESOURCEID || '|' || PROJECTID || '|' || ZONEID || '|' || "
                         "ASSIGNMENTSUBJECT from ASSIGNMENTREFERENCES where ASSIGNMENTID = :A"),
                       a),
              QStringList{s("J1-10|7801|J1|2027-05-20|-7000|6200|6100|J1 Strip down")});
    EXPECT_EQ(d.column(s("select RESOURCETYPE || '|' || RESOURCENAME || '|' || CALENDARRESOURCEID from "
                         "ASSIGNMENTRESOURCES where ASSIGNMENTID = :A"),
                       a),
              QStringList{s("Employee|Jo Bench|9002")});
    EXPECT_EQ(times(d, Rows::Bars, id),
              s("10:00-11:30"));
}

// Two keys: with multiple one header each, one after the other in the
// order given (2 hours, then 1 hour for the task without an estimate);
// without, one "Multiple" header over both bookings and one bar. The
// answer is the last header made.
TEST(AssignmentCreation, TwoKeysMakeTwoHeadersOrOneWithBothBookings)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    const qint64 last = create(d, "Job", "7802, 7803", "10:00", 9002, 1);
    EXPECT_EQ(span(d, s("select ASSIGNMENTSTART, ASSIGNMENTSTOP from ASSIGNMENTHEADER order by ASSIGNMENTID")),
              s("10:00-12:00,12:00-13:00"));
    EXPECT_EQ(d.column(s("select ASSIGNMENTICON || ' ' || (select list(B.SOURCEID) from ASSIGNMENTREFERENCES B "
                         "where B.ASSIGNMENTID = H.ASSIGNMENTID) from ASSIGNMENTHEADER H order by ASSIGNMENTID")),
              (QStringList{s("Single 7802"), s("Single 7803")}));
    EXPECT_EQ(d.value(s("select max(ASSIGNMENTID) from ASSIGNMENTHEADER")).toLongLong(), last);
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTRESOURCES")).toInt(), 2);

    d.exec(s("delete from ASSIGNMENTRESOURCES"));
    d.exec(s("delete from ASSIGNMENTREFERENCES"));
    d.exec(s("delete from ASSIGNMENTHEADER"));
    // the order given is kept, and a key named twice is booked once
    const qint64 one = create(d, "Job", "7803,7801,7803", "08:00", 9001, 0);
    const QVariantMap a{{s("A"), one}};
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTHEADER")).toInt(), 1);
    EXPECT_EQ(d.value(s("select ASSIGNMENTICON from ASSIGNMENTHEADER where ASSIGNMENTID = :A"), a).toString(),
              s("Multiple"));
    EXPECT_EQ(times(d, Rows::Bookings, one),
              s("08:00-09:00,09:00-10:30"));
    EXPECT_EQ(d.column(s("select SOURCEID from ASSIGNMENTREFERENCES where ASSIGNMENTID = :A order by "
                         "RESOURCESTARTTIME"),
                       a),
              (QStringList{s("7803"), s("7801")}));
    EXPECT_EQ(times(d, Rows::Bars, one),
              s("08:00-10:30"));
}

// Resource -1: the first resource in calendar order free over the span -
// of the profile when one is named, of every schedulable one otherwise;
// a bar or a blocked time over the span makes a resource busy.
TEST(AssignmentCreation, NoResourceGivenTakesTheFirstFreeOne)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    d.exec(s("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')"));
    d.exec(s("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, CALENDARORDER) "
             "values (9003, 'Sam Yard', 'Employee', 3)"));
    d.exec(s("insert into ASSIGNMENTCONDITIONS (PROFILENAME, CONDITIONTYPE, INCLUDEOREXCLUDE, CONDITIONALVALUE) "
             "values ('SERVICE', 'Employee', 'Exclude', 'Jo Bench')"));
    d.exec(s("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID, "
             "RESOURCESTARTTIME, RESOURCEFINISHTIME) values (900, 'Employee', 'Alex Field', 9001, :S, :F)"),
           {{s("S"), at("11:00")}, {s("F"), at("12:00")}});
    const QString on = s("select RESOURCENAME from ASSIGNMENTRESOURCES where ASSIGNMENTID = :A");

    // Alex is busy from 11:00; the task runs 10:00-11:30
    EXPECT_EQ(d.column(on, {{s("A"), create(d, "Job", "7801", "10:00", -1, 0)}}), QStringList{s("Jo Bench")});
    EXPECT_EQ(d.column(on, {{s("A"), create(d, "Job", "7802", "10:00", -1, 0, s("SERVICE"))}}),
              QStringList{s("Sam Yard")});
    // before Alex's bar he is free; a blocked time of his then counts
    EXPECT_EQ(d.column(on, {{s("A"), create(d, "Job", "7803", "07:00", -1, 0)}}), QStringList{s("Alex Field")});
    d.exec(s("insert into BLOCKEDTIMES (RESOURCETYPE, RESOURCENAME, BLOCKEDSTARTTIME, BLOCKEDENDTIME) "
             "values ('Employee', 'Alex Field', :S, :F)"),
           {{s("S"), at("05:30")}, {s("F"), at("06:30")}});
    EXPECT_EQ(d.column(on, {{s("A"), create(d, "Job", "7803", "06:00", -1, 0)}}), QStringList{s("Jo Bench")});
}

// Nothing to book or nowhere to book it: no rows at all, and the answer 0.
TEST(AssignmentCreation, NothingMadeAnswersZero)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    d.exec(s("update JOBHEADER set ORDERSTATUS = 'Closed' where ORDERNUMBER = 'J1'"));
    d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('J2', 'Open')"));
    d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) values ('J2', 10, 'A', 7901)"));
    struct Case {
        const char *type;
        const char *keys;
        qint64 resource;
    };
    const Case cases[] = {
        {"Job", "", 9001},
        {"Job", "424242", 9001},   // no such task
        {"Job", "7801", 9001},     // its job is closed
        {"Job", "7901", 5555},     // no such resource
        {"Assembly", "7901", 9001}, // a job task's key as a step's
        {"Nonsense", "7901", 9001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.keys + "'");
        EXPECT_EQ(create(d, c.type, c.keys, "10:00", c.resource, 1), 0);
        EXPECT_EQ(create(d, c.type, c.keys, "10:00", c.resource, 0), 0);
    }
    // with -1 and every resource busy
    d.exec(s("insert into ASSIGNMENTRESOURCES (RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID, RESOURCESTARTTIME, "
             "RESOURCEFINISHTIME) select RESOURCETYPE, RESOURCENAME, SYSUNIQUEID, :S, :F from RESOURCEMASTER"),
           {{s("S"), at("00:00")}, {s("F"), at("23:00")}});
    EXPECT_EQ(create(d, "Job", "7901", "10:00", -1, 0), 0);
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTHEADER")).toInt(), 0);
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTREFERENCES")).toInt(), 0);
}

// The other kinds of work come from their own views, each booking keyed
// by its row and its order's (ticket's) negated key.
TEST(AssignmentCreation, EachKindOfWorkIsBookedFromItsView)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    d.exec(s("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, SYSUNIQUEID) values ('A1', 'Open', 7100)"));
    d.exec(s("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME, SYSUNIQUEID) "
             "values ('A1', 10, 'WELD', 7110)"));
    d.exec(s("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, REQUIREDDATE, SYSUNIQUEID) "
             "values ('S1', 'Harbour Marine', '2027-05-14', 7200)"));
    d.exec(s("insert into SALESDELIVERYHEADER (ORDERNUMBER, DELIVERYNO, SYSUNIQUEID) values ('S1', 1, 7210)"));
    d.exec(s("insert into CALLNOTES (TICKETID, COMPANYNAME, SYSUNIQUEID) values (55, 'Harbour Marine', 7300)"));
    d.exec(s("insert into CALLNOTEACTIONS (TICKETID, ACTIONSEQUENCE, ACTIONDESCRIPTION, SYSUNIQUEID) "
             "values (55, 1, 'Call back', 7310)"));
    struct Case {
        const char *type;
        const char *key;
        const char *booking;
    };
    const Case cases[] = {
        {"Assembly", "7110", "A1-10|A1|-7100|"},
        {"Sales", "7200", "S1-2027-05-14|S1|-7200|6100"},
        {"Delivery", "7210", "S1-1|S1|-7200|6100"},
        {"Ticket Action", "7310", "55-1|55|-7300|6100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const qint64 id = create(d, c.type, c.key, "10:00", 9001, 0);
        ASSERT_GT(id, 0);
        EXPECT_EQ(d.value(s("select ASSIGNMENTREFERENCE || '|' || SOURCEORDERNUMBER || '|' || CALENDARRESOURCEID || "
                            "'|' || coalesce(ZONEID, '') from ASSIGNMENTREFERENCES where ASSIGNMENTID = :A and "
                            "ASSIGNMENTTYPE = :T"),
                          {{s("A"), id}, {s("T"), s(c.type)}})
                      .toString(),
                  s(c.booking));
        EXPECT_EQ(times(d, Rows::Bars, id),
                  s("10:00-11:00"));
    }
}

// The lists' conditions: include and exclude values by type (any case,
// a quote in a value finds its rows, text written to break out of the
// literal finds nothing), the profile's site, and work already booked
// left out unless asked for.
TEST(AssignmentCreation, ConditionsFollowTheProfilesRowsAndBookings)
{
    TestDb d(testsupport::freshCompanyDatabase());
    d.exec(s("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')"));
    d.exec(s("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Marine')"));
    d.exec(s("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Town Council', 'Public')"));
    const char *const jobRows[][4] = {
        {"J1", "O'Neil Works", "Harbour Marine", "South"},
        {"J2", "Plain", "Town Council", "South"},
        {"J3", "Plain", "Harbour Marine", "North"},
        {"J4", nullptr, nullptr, nullptr},
    };
    int key = 7800;
    for (const auto &r : jobRows) {
        d.exec(s("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, JOBTYPE, CUSTOMER, SITENAME) "
                 "values (:O, 'Open', :T, :C, :S)"),
               {{s("O"), s(r[0])},
                {s("T"), r[1] ? QVariant(s(r[1])) : QVariant()},
                {s("C"), r[2] ? QVariant(s(r[2])) : QVariant()},
                {s("S"), r[3] ? QVariant(s(r[3])) : QVariant()}});
        d.exec(s("insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) values (:O, 10, 'W', :K)"),
               {{s("O"), s(r[0])}, {s("K"), ++key}});
    }
    auto condition = [&](const char *type, const char *inclusion, const char *value) {
        d.exec(s("insert into ASSIGNMENTCONDITIONS (PROFILENAME, CONDITIONTYPE, INCLUDEOREXCLUDE, CONDITIONALVALUE) "
                 "values ('SERVICE', :T, :I, :V)"),
               {{s("T"), s(type)}, {s("I"), s(inclusion)}, {s("V"), s(value)}});
    };
    auto listed = [&](int includeAssigned) {
        const QString where =
            d.value(s("select JOBSCONDITION from RETURN_ASSIGNMENTCONDITIONS('SERVICE', :I)"), {{s("I"), includeAssigned}})
                .toString();
        return d.column(s("select ORDERNUMBER from ASSIGNMENT_JOBS") +
                        (where.isEmpty() ? QString() : s(" where ") + where) + s(" order by ORDERNUMBER"))
            .join(QLatin1Char(','));
    };

    EXPECT_EQ(d.value(s("select JOBSCONDITION from RETURN_ASSIGNMENTCONDITIONS('SERVICE', 1)")).toString(), QString());
    EXPECT_EQ(listed(0), s("J1,J2,J3,J4"));
    condition("Job Type", "Include", "O'Neil Works");
    EXPECT_EQ(d.value(s("select JOBSCONDITION from RETURN_ASSIGNMENTCONDITIONS('SERVICE', 1)")).toString(),
              s("(UPPER(JOBTYPE) IN ('O''NEIL WORKS'))"));

    struct Case {
        const char *type;
        const char *inclusion;
        const char *value;
        const char *jobs;
    };
    const Case cases[] = {
        {"Job Type", "Include", "O'Neil Works", "J1"},
        {"Job Type", "Include", "o'neil works", "J1"},
        {"Job Type", "Exclude", "O'Neil Works", "J2,J3,J4"},
        {"Job Type", "Include", "x') or (1=1", ""},
        {"Job Type", "Exclude", "x' or '1'='1", "J1,J2,J3,J4"},
        {"Customer Type", "Include", "Marine", "J1,J3"},
        {"Customer Type", "Exclude", "Marine", "J2,J4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.inclusion + " " + c.value);
        d.exec(s("delete from ASSIGNMENTCONDITIONS"));
        condition(c.type, c.inclusion, c.value);
        EXPECT_EQ(listed(1), s(c.jobs));
    }

    // two values of a type are either; two types must both hold
    d.exec(s("delete from ASSIGNMENTCONDITIONS"));
    condition("Job Type", "Include", "O'Neil Works");
    condition("Job Type", "Include", "Plain");
    EXPECT_EQ(listed(1), s("J1,J2,J3"));
    condition("Customer Type", "Exclude", "Public");
    EXPECT_EQ(listed(1), s("J1,J3"));

    d.exec(s("update ASSIGNMENTPROFILE set SPECIFICSITE = 1, SITENAME = 'south'"));
    EXPECT_EQ(listed(1), s("J1"));
    d.exec(s("update ASSIGNMENTPROFILE set SPECIFICSITE = 0"));

    // J3's task is booked: gone from the list unless assigned work is asked
    d.exec(s("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEID) values (1, 'Job', 7803)"));
    d.exec(s("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEID) values (2, 'Sales', 7801)"));
    EXPECT_EQ(listed(0), s("J1"));
    EXPECT_EQ(listed(1), s("J1,J3"));
    // nothing the hostile values held was run
    EXPECT_EQ(d.value(s("select count(*) from JOBHEADER")).toInt(), 4);
}

// The other lists take the conditions of their own work: sales orders and
// deliveries by the order's type and customer, steps by their name's
// department, tickets only by what is booked; a site filters all but
// tickets.
TEST(AssignmentCreation, EachListGetsTheConditionsOfItsWork)
{
    TestDb d(testsupport::freshCompanyDatabase());
    d.exec(s("insert into ASSIGNMENTPROFILE (PROFILENAME, SPECIFICSITE, SITENAME) values ('SERVICE', 0, 'South')"));
    d.exec(s("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Marine')"));
    d.exec(s("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, CUSTOMER, SITENAME, SYSUNIQUEID) "
             "values ('S1', 'Counter', 'Harbour Marine', 'South', 7201)"));
    d.exec(s("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, SITENAME, SYSUNIQUEID) "
             "values ('S2', 'Web', 'North', 7202)"));
    d.exec(s("insert into SALESDELIVERYHEADER (ORDERNUMBER, DELIVERYNO, DELIVERYCUSTOMER, SITENAME, SYSUNIQUEID) "
             "values ('S1', 1, 'Harbour Marine', 'South', 7211)"));
    d.exec(s("insert into SALESDELIVERYHEADER (ORDERNUMBER, DELIVERYNO, SITENAME, SYSUNIQUEID) "
             "values ('S2', 2, 'North', 7212)"));
    d.exec(s("insert into STEPNAMES (STEPNAME, DEPARTMENTCODE) values ('WELD', 'SHOP')"));
    d.exec(s("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, SYSUNIQUEID) "
             "values ('A1', 'Open', 'North', 7100)"));
    d.exec(s("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME, SYSUNIQUEID) values ('A1', 10, 'WELD', 7111)"));
    d.exec(s("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME, SYSUNIQUEID) values ('A1', 20, 'PAINT', 7112)"));
    d.exec(s("insert into CALLNOTEACTIONS (TICKETID, ACTIONSEQUENCE, SYSUNIQUEID) values (55, 1, 7311)"));
    d.exec(s("insert into CALLNOTEACTIONS (TICKETID, ACTIONSEQUENCE, SYSUNIQUEID) values (55, 2, 7312)"));
    d.exec(s("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEID) values (1, 'Ticket Action', 7312)"));
    const char *const conditions[][3] = {
        {"Sales Type", "Include", "counter"},
        {"Customer Type", "Include", "Marine"},
        {"Step Department", "Exclude", "Shop"},
        {"Call Style", "Include", "Phone"},
    };
    for (const auto &c : conditions)
        d.exec(s("insert into ASSIGNMENTCONDITIONS (PROFILENAME, CONDITIONTYPE, INCLUDEOREXCLUDE, CONDITIONALVALUE) "
                 "values ('SERVICE', :T, :I, :V)"),
               {{s("T"), s(c[0])}, {s("I"), s(c[1])}, {s("V"), s(c[2])}});
    struct List {
        const char *output;
        const char *view;
        const char *column;
        const char *rows;
    };
    const List lists[] = {
        {"SALESCONDITION", "ASSIGNMENT_SALES", "ORDERNUMBER", "S1"},
        {"DELIVERIESCONDITION", "ASSIGNMENT_DELIVERIES", "DELIVERYNO", "1"},
        {"ASSEMBLIESCONDITION", "ASSIGNMENT_ASSEMBLIES", "STEPNAME", "PAINT"},
        {"TICKETSCONDITION", "ASSIGNMENT_TICKETS", "ACTIONSEQUENCE", "1"},
    };
    auto rows = [&](const List &l) {
        const QString where = d.value(s("select ") + s(l.output) +
                                      s(" from RETURN_ASSIGNMENTCONDITIONS('SERVICE', 0)"))
                                  .toString();
        return d.column(s("select ") + s(l.column) + s(" from ") + s(l.view) +
                        (where.isEmpty() ? QString() : s(" where ") + where) + s(" order by 1"))
            .join(QLatin1Char(','));
    };
    for (const List &l : lists) {
        SCOPED_TRACE(l.view);
        EXPECT_EQ(rows(l), s(l.rows));
    }
    d.exec(s("update ASSIGNMENTPROFILE set SPECIFICSITE = 1"));
    EXPECT_EQ(rows(lists[0]), s("S1"));
    EXPECT_EQ(rows(lists[1]), s("1"));
    EXPECT_EQ(rows(lists[2]), QString()); // the assembly is made at North
    EXPECT_EQ(rows(lists[3]), s("1"));
}

// A move is blocked when the bar, at its new start with its old length,
// overlaps a blocked time of the new resource; touching ends do not, nor
// does the blocked time the moved bar itself stands for.
TEST(AssignmentCreation, TheBlockedTimeCheckMeasuresTheMovedBar)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    d.exec(s("insert into BLOCKEDTIMES (RESOURCETYPE, RESOURCENAME, BLOCKEDSTARTTIME, BLOCKEDENDTIME, SYSUNIQUEID) "
             "values ('Employee', 'Jo Bench', :S, :F, 8100)"),
           {{s("S"), at("13:00")}, {s("F"), at("15:00")}});
    // the blocked time's own bar, and a work bar of 10:00-11:00
    d.exec(s("insert into ASSIGNMENTRESOURCES (RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID, RESOURCESTARTTIME, "
             "RESOURCEFINISHTIME, BLOCKEDFLAG, BLOCKEDID, SYSUNIQUEID) values ('Employee', 'Jo Bench', 9002, :S, :F, "
             "1, 8100, 8200)"),
           {{s("S"), at("13:00")}, {s("F"), at("15:00")}});
    d.exec(s("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID, "
             "RESOURCESTARTTIME, RESOURCEFINISHTIME, SYSUNIQUEID) values (1, 'Employee', 'Alex Field', 9001, :S, :F, "
             "8201)"),
           {{s("S"), at("10:00")}, {s("F"), at("11:00")}});
    struct Case {
        qint64 bar;
        qint64 resource;
        const char *oldStart;
        const char *oldFinish;
        const char *newStart;
        int blocked;
    };
    const Case cases[] = {
        {8201, 9002, "10:00", "11:00", "12:30", 1}, // its last half hour is blocked
        {8201, 9002, "10:00", "11:00", "12:00", 0}, // ends as the block starts
        {8201, 9002, "10:00", "11:00", "15:00", 0}, // starts as it ends
        {8201, 9002, "10:00", "11:00", "14:59", 1},
        {8201, 9002, "10:00", "10:00", "14:00", 1}, // no length, inside
        {8201, 9001, "10:00", "11:00", "13:30", 0}, // Alex has no block
        {8200, 9002, "13:00", "15:00", "14:00", 0}, // the block moved along itself
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.newStart) + " on " + std::to_string(c.resource));
        EXPECT_EQ(d.value(s("select BLOCKED from CHECK_FORBLOCKEDTIME(:B, :R, :OS, :OF, :NS)"),
                          {{s("B"), c.bar},
                           {s("R"), c.resource},
                           {s("OS"), at(c.oldStart)},
                           {s("OF"), at(c.oldFinish)},
                           {s("NS"), at(c.newStart)}})
                      .toInt(),
                  c.blocked);
    }
}

// The copy: a second header with the same times and its bookings, bars
// and capabilities under the new number, as new work; the recorded
// actual time stays with the original.
TEST(AssignmentCreation, ACopyHasTheSameTimesUnderANewNumber)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    const qint64 id = create(d, "Job", "7801,7802", "10:00", 9002, 0);
    d.exec(s("update ASSIGNMENTHEADER set ASSIGNMENTSTATUS = 'InProgress', ASSIGNMENTINPROGRESS = 1"));
    d.exec(s("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID, "
             "RESOURCESTARTTIME, RESOURCEFINISHTIME, ACTUALFLAG) values (:A, 'Employee', 'Jo Bench', 9002, :S, :F, 1)"),
           {{s("A"), id}, {s("S"), at("10:00")}, {s("F"), at("10:20")}});
    d.exec(s("insert into ASSIGNMENTCAPREQ (ASSIGNMENTID, CAPABILITYNAME, CAPBILITYQUANTITY) values (:A, 'FORKLIFT', 1)"),
           {{s("A"), id}});
    d.exec(s("execute procedure COPY_ASSIGNMENT(:A)"), {{s("A"), id}});
    const qint64 copy = d.value(s("select max(ASSIGNMENTID) from ASSIGNMENTHEADER")).toLongLong();
    ASSERT_NE(copy, id);
    const QVariantMap c{{s("A"), copy}};
    EXPECT_EQ(d.value(s("select ASSIGNMENTSTATUS || ' ' || ASSIGNMENTINPROGRESS || ' ' || ASSIGNMENTICON || ' ' || "
                        "ASSIGNMENTSUBJECT from ASSIGNMENTHEADER where ASSIGNMENTID = :A"),
                      c)
                  .toString(),
              s("Active 0 Multiple J1 Strip down"));
    EXPECT_EQ(times(d, Rows::Header, copy),
              s("10:00-13:30"));
    EXPECT_EQ(times(d, Rows::Bookings, copy),
              s("10:00-11:30,11:30-13:30"));
    EXPECT_EQ(d.column(s("select RESOURCENAME || ' ' || coalesce(ACTUALFLAG, 0) from ASSIGNMENTRESOURCES where "
                         "ASSIGNMENTID = :A"),
                       c),
              QStringList{s("Jo Bench 0")});
    EXPECT_EQ(d.column(s("select CAPABILITYNAME from ASSIGNMENTCAPREQ where ASSIGNMENTID = :A"), c),
              QStringList{s("FORKLIFT")});
    // the original is as it was
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTRESOURCES where ASSIGNMENTID = :A"), {{s("A"), id}}).toInt(), 2);
    d.exec(s("execute procedure COPY_ASSIGNMENT(424242)"));
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTHEADER")).toInt(), 2);
}

// Re-slotting Jo's day after the 09:00-10:00 assignment: the later bars
// follow one another from 10:00 keeping their lengths, passing over the
// blocked half hour at 11:00 and the fixed bar; another resource's bar
// and the earlier one stay. Undo puts every time back once; a second
// undo has nothing to do.
TEST(AssignmentCreation, SlotsFollowTheAssignmentAndUndoPutsThemBack)
{
    TestDb d(testsupport::freshCompanyDatabase());
    jobs(d);
    struct Bar {
        qint64 assignment;
        const char *resource;
        qint64 resourceId;
        const char *start;
        const char *finish;
    };
    const Bar bars[] = {
        {1, "Jo Bench", 9002, "09:00", "10:00"}, {2, "Jo Bench", 9002, "12:00", "13:00"},
        {3, "Jo Bench", 9002, "14:00", "15:30"}, {4, "Jo Bench", 9002, "08:00", "08:30"},
        {5, "Alex Field", 9001, "16:00", "17:00"}, {6, "Jo Bench", 9002, "15:40", "16:00"},
        {7, "Jo Bench", 9002, "17:00", "17:10"},
    };
    for (const Bar &b : bars) {
        const QVariantMap p{{s("A"), b.assignment}, {s("N"), s(b.resource)}, {s("R"), b.resourceId},
                            {s("S"), at(b.start)},  {s("F"), at(b.finish)}};
        d.exec(s("insert into ASSIGNMENTHEADER (ASSIGNMENTID, ASSIGNMENTSTART, ASSIGNMENTSTOP) values (:A, :S, :F)"),
               {{s("A"), b.assignment}, {s("S"), at(b.start)}, {s("F"), at(b.finish)}});
        d.exec(s("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID, "
                 "RESOURCESTARTTIME, RESOURCEFINISHTIME) values (:A, 'Employee', :N, :R, :S, :F)"),
               p);
        d.exec(s("insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, RESOURCESTARTTIME, RESOURCEFINISHTIME) "
                 "values (:A, :S, :F)"),
               {{s("A"), b.assignment}, {s("S"), at(b.start)}, {s("F"), at(b.finish)}});
    }
    d.exec(s("update ASSIGNMENTHEADER set FIXEDTIMESLOT = 1 where ASSIGNMENTID = 6"));
    d.exec(s("insert into BLOCKEDTIMES (RESOURCETYPE, RESOURCENAME, BLOCKEDSTARTTIME, BLOCKEDENDTIME) "
             "values ('Employee', 'Jo Bench', :S, :F)"),
           {{s("S"), at("11:00")}, {s("F"), at("11:30")}});
    const QString bars_ = s("select RESOURCESTARTTIME, RESOURCEFINISHTIME from ASSIGNMENTRESOURCES order by ASSIGNMENTID");
    const QString bookings = s("select RESOURCESTARTTIME, RESOURCEFINISHTIME from ASSIGNMENTREFERENCES order by "
                               "ASSIGNMENTID");
    const QString headers = s("select ASSIGNMENTSTART, ASSIGNMENTSTOP from ASSIGNMENTHEADER order by ASSIGNMENTID");
    const QString before = span(d, bars_);

    d.exec(s("execute procedure LOAD_SLOTS(1, 'Employee', 'Jo Bench')"));
    // 2: 10:00-11:00 ends as the block starts; 3 would overlap it and
    // starts at 11:30; 6 is fixed and 7 follows it
    const QString after = s("09:00-10:00,10:00-11:00,11:30-13:00,08:00-08:30,16:00-17:00,15:40-16:00,16:00-16:10");
    EXPECT_EQ(span(d, bars_), after);
    EXPECT_EQ(span(d, bookings), after);
    EXPECT_EQ(span(d, headers), after);

    auto undo = [&] {
        return d.value(s("select UNDOMESSAGE from LOAD_SLOTSUNDO(1, 'Employee', 'Jo Bench')")).toString();
    };
    EXPECT_EQ(undo(), QString());
    EXPECT_EQ(span(d, bars_), before);
    EXPECT_EQ(span(d, bookings), before);
    EXPECT_EQ(span(d, headers), before);
    EXPECT_EQ(undo(), s("There is nothing to undo"));
    EXPECT_EQ(span(d, bars_), before);
    EXPECT_EQ(d.value(s("select UNDOMESSAGE from LOAD_SLOTSUNDO(5, 'Employee', 'Alex Field')")).toString(),
              s("There is nothing to undo"));
}

// The demonstration company offers the board work to drop: J1001's two
// unbooked tasks and two other jobs (the booked tasks stay out), the
// bolt kit's step, deliveries, the two kinds of blocked time; two of
// J1001's tasks dropped on Jo at 10:00 make one assignment, and Jo's leave
// blocks a move onto it.
TEST(AssignmentCreation, TheDemoCompanyHasWorkToDropAndLeaveToAvoid)
{
    const QString path = testsupport::demoCompanyDatabase();
    ASSERT_FALSE(path.isEmpty());
    TestDb d(path);
    auto listed = [&](const char *output, const char *sql) {
        const QString where = d.value(s("select ") + s(output) + s(" from RETURN_ASSIGNMENTCONDITIONS('SERVICE', 0)"))
                                  .toString();
        return d.column(s(sql) + (where.isEmpty() ? QString() : s(" where ") + where) + s(" order by 1"));
    };
    EXPECT_EQ(listed("JOBSCONDITION", "select ORDERNUMBER || ' ' || TASKNAME from ASSIGNMENT_JOBS"),
              (QStringList{s("J1001 CLEAN UP"), s("J1001 PAINT"), s("J1007 WORK"), s("J1008 WORK")}));
    EXPECT_EQ(listed("ASSEMBLIESCONDITION", "select STEPNAME from ASSIGNMENT_ASSEMBLIES"), QStringList{s("ASSEMBLE")});
    EXPECT_FALSE(listed("DELIVERIESCONDITION", "select DELIVERYSTATUS from ASSIGNMENT_DELIVERIES").isEmpty());
    EXPECT_EQ(d.column(s("select BLOCKEDDESCRIPTION || ' ' || cast(DEFAULTHOURS as integer) from "
                         "BLOCKEDTIMEDESCRIPTIONS order by BLOCKEDDESCRIPTION")),
              (QStringList{s("Leave 8"), s("Training 2")}));

    const QString keys = d.column(s("select SYSUNIQUEID from JOBTASKS where ORDERNUMBER = 'J1001' and TASKNAME in "
                                    "('PAINT', 'CLEAN UP') order by TASKSEQUENCE"))
                             .join(QLatin1Char(','));
    const QVariant jo = d.value(s("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = 'Jo Bench'"));
    const qint64 id = d.value(s("select ASSIGNMENTID from CREATE_ASSIGNMENTS('Job', :K, "
                                "dateadd(600 minute to cast(current_date + 3 as timestamp)), :R, 0)"),
                              {{s("K"), keys}, {s("R"), jo}})
                          .toLongLong();
    ASSERT_GT(id, 3); // past the demo's own assignments
    EXPECT_EQ(d.value(s("select count(*) from ASSIGNMENTREFERENCES where ASSIGNMENTID = :A"), {{s("A"), id}}).toInt(),
              2);
    const QVariant bar = d.value(s("select SYSUNIQUEID from ASSIGNMENTRESOURCES where ASSIGNMENTID = :A"),
                                 {{s("A"), id}});
    // 10:00-12:45 a day earlier falls in the leave (08:00-16:00); a day
    // later it is free
    for (int day : {2, 4})
        EXPECT_EQ(d.value(s("select BLOCKED from CHECK_FORBLOCKEDTIME(:B, :R, "
                            "dateadd(600 minute to cast(current_date + 3 as timestamp)), "
                            "dateadd(765 minute to cast(current_date + 3 as timestamp)), "
                            "dateadd(600 minute to cast(dateadd(:D day to current_date) as timestamp)))"),
                          {{s("B"), bar}, {s("R"), jo}, {s("D"), day}})
                      .toInt(),
                  day == 2 ? 1 : 0);
}

} // namespace assignmentcreation
