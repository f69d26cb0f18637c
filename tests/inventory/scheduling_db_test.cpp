// The constraint schedule as the database makes it, on a known week
// (Monday 3 March 2025) whose every booking is worked out by hand: FITTING
// works 08:00-12:00 and 13:00-17:00 Monday to Friday, 8 hours a day, one
// resource. Then the orders a run takes, the firm copy and back, the days
// of the capacity chart, and the runs as the screens start them: refused
// while a colleague's run holds the schedule, and cancelled leaving the
// previous schedule.
#include "../items/itemstest.h"

#include "core/frmworking.h"
#include "documents/planningrun.h"
#include "inventory/scheduling/schedulingruns.h"

#include <QTimer>

namespace {

// The path is the same in most tests: SetUp lays down the calendar, the codes and the definition,
// assemblyOrder adds work to be scheduled, initialiseAndGenerate runs the two steps, and bookings
// and loading turn the result tables into short texts to compare. The tests change the definition
// with updates that have no where clause, so they rely on the row inserted in SetUp being the one
// the runs read.
class SchedulingDbTest : public itemstest::ItemsTest {
protected:
    // The calendar, holiday and indicator tables are emptied before they are filled, so the
    // expected hours and colours rest only on the rows given here. DESIGN is the counterpart of
    // FITTING: it has REQUIRESSCHEDULING 0, so orders that use only this code should never reach
    // the schedule.
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The statements run in the order written. WORKSHOP is inserted before FITTING, which
        // names it as its department, and the two loading indicators give the limits that the
        // percentages are checked against: 80 for Amber and 100 for Red.
        for (const char *sql : {
                 "delete from WORKTIMES", "delete from WORKHOLIDAYS", "delete from LOADINGINDICATORS",
                 "insert into WORKTIMES (WORKSUNDAY, WORKSATURDAY, WORKMONDAY, WORKTUESDAY, WORKWEDNESDAY, "
                 "WORKTHURSDAY, WORKFRIDAY, "
                 "MORNINGSTARTMONDAY, MORNINGFINISHMONDAY, AFTERNOONSTARTMONDAY, AFTERNOONFINISHMONDAY, "
                 "MORNINGSTARTTUESDAY, MORNINGFINISHTUESDAY, AFTERNOONSTARTTUESDAY, AFTERNOONFINISHTUESDAY, "
                 "MORNINGSTARTWEDNESDAY, MORNINGFINISHWEDNESDAY, AFTERNOONSTARTWEDNESDAY, AFTERNOONFINISHWEDNESDAY, "
                 "MORNINGSTARTTHURSDAY, MORNINGFINISHTHURSDAY, AFTERNOONSTARTTHURSDAY, AFTERNOONFINISHTHURSDAY, "
                 "MORNINGSTARTFRIDAY, MORNINGFINISHFRIDAY, AFTERNOONSTARTFRIDAY, AFTERNOONFINISHFRIDAY) values "
                 "(0, 0, 1, 1, 1, 1, 1, '08:00', '12:00', '13:00', '17:00', '08:00', '12:00', '13:00', '17:00', "
                 "'08:00', '12:00', '13:00', '17:00', '08:00', '12:00', '13:00', '17:00', '08:00', '12:00', "
                 "'13:00', '17:00')",
                 "insert into LOADINGINDICATORS (LOADINGNAME, LOADINGPERCENTAGE, INDICATORCOLOUR) "
                 "values ('Amber', 80, 42495)",
                 "insert into LOADINGINDICATORS (LOADINGNAME, LOADINGPERCENTAGE, INDICATORCOLOUR) "
                 "values ('Red', 100, 255)",
                 "insert into DEPARTMENTS (DEPARTMENTCODE, DEPARTMENTDESCRIPTION) values ('WORKSHOP', 'Workshop')",
                 "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, REQUIRESSCHEDULING, "
                 "DAILYCAPACITY, NOOFRESOURCES, CAPACITYTYPE) values ('FITTING', 'Fitting', 'WORKSHOP', 1, 8, 1, "
                 "'Finite')",
                 "insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, REQUIRESSCHEDULING) "
                 "values ('DESIGN', 'Design', 0)",
                 "insert into SCHEDULEDEFINITION (SCHEDULESTYLE, PRIORITYSEQUENCEONE, INCLUDEJOBS, "
                 "INCLUDEASSEMBLIES, HORIZONDATETYPE, UPTOHORIZONDATE, SCHEDULEDATEFROM) values "
                 "('New Schedule', 'Required Date', 1, 1, 'Required Date', '2025-12-31', '2025-03-03')",
             })
            exec(QLatin1String(sql));
        testsupport::setUpDone("SchedulingDbTest");
    }

    // An open assembly order with one step and a labour line of Planned
    // hours, Issued of them done.
    void assemblyOrder(const QString &Number, double Planned, const QString &Required = QStringLiteral("2025-03-20"),
                       const QString &Code = QStringLiteral("FITTING"), double Issued = 0,
                       const QString &Status = QStringLiteral("Open"))
    {
        // Order date and start date are the same for each order made here, so two orders differ
        // only in number, required date and status unless a test updates the header afterwards. A
        // priority on the order date therefore always ends in a tie.
        exec(QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ITEMDESCRIPTION, ORDERSTATUS, SITENAME, "
                            "ORDERDATE, REQUIREDDATE, ORDERSTARTDATE) values (:N, 'Pump ' || :N, :S, 'Head Office', "
                            "'2025-03-01', :R, '2025-03-03')"),
             {{QStringLiteral("N"), Number}, {QStringLiteral("R"), Required}, {QStringLiteral("S"), Status}});
        // One step per order, named FIT with sequence 10. The labour line below repeats both
        // values, and the step name comes back in the captions of the bookings, as in "AO1 - FIT".
        exec(QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION) "
                            "values (:N, 'FIT', 10, 'Fit the pump')"),
             {{QStringLiteral("N"), Number}});
        // The line stays 'Open' whatever Status the header has, so when an order is left out
        // because of its status, it is the header's status that decided. Issued may be larger than
        // Planned; the A-OVER order uses this to check the lower limit of the remaining hours.
        exec(QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, "
                            "LINECODE, LINESTATUS, ORDERQTY, TOTALISSUEDQTY) values (:N, 10, 'FIT', 10, "
                            "'Labour Code', :C, 'Open', :Q, :I)"),
             {{QStringLiteral("N"), Number}, {QStringLiteral("C"), Code}, {QStringLiteral("Q"), Planned},
              {QStringLiteral("I"), Issued}});
    }

    // Both runs, committed, answering whether they finished.
    static bool initialiseAndGenerate(bool Reschedule = false)
    {
        // One error text serves both calls. Because && stops at the first failure, Generate never
        // runs on a schedule that was not initialised, and the text shown is that of the step that
        // failed.
        QString error;
        const bool done = inventory::InitialiseConstraintSchedule(false, &error) &&
                          inventory::GenerateConstraintSchedule(Reschedule, &error);
        // EXPECT is used because googletest's ASSERT macros return without a value and cannot
        // stand in a function that returns bool. The answer goes back to the caller, which wraps
        // it in ASSERT_TRUE to stop the test.
        EXPECT_TRUE(done) << error.toStdString();
        return done;
    }

    // The bookings, "order start-end" by start.
    QString bookings() const
    {
        // A timestamp cast to text reads "2025-03-03 08:00:00.0000"; 11 characters from position 6
        // leave "03-03 08:00", without year or seconds. The sort sits in the inner select because
        // list() joins the rows as they reach it, and the order number settles equal starts, as
        // with an infinite code. An empty table gives null and so an empty string.
        return committed(QStringLiteral(
                             "select list(ORDERNUMBER || ' ' || substring(cast(SCHEDULETIME as varchar(24)) from 6 "
                             "for 11) || '-' || substring(cast(SCHEDULEENDTIME as varchar(24)) from 6 for 11), "
                             "'|') from (select * from SCHEDULERESOURCES order by SCHEDULETIME, ORDERNUMBER)"))
            .toString();
    }

    // A loading row's first periods: "loading/capacity percent colour".
    QString loading(const char *Level, const char *Code, const char *Scale, int Periods = 2) const
    {
        // Each pass puts its number into the three or four places marked %1, so Periods = 2 reads
        // the PERIOD1 and PERIOD2 columns. The percentage is not cast, so it appears with the
        // decimals the column stores, as in "100.00". One null column would make the whole joined
        // text null.
        QStringList parts;
        for (int n = 1; n <= Periods; ++n)
            parts << QStringLiteral("cast(PERIOD%1LOADING as numeric(18,2)) || '/' || "
                                    "cast(PERIOD%1CAPACITY as numeric(18,2)) || ' ' || PERIOD%1PERCENT || ' ' || "
                                    "PERIOD%1COLOUR")
                         .arg(n);
        // Column names cannot be bound as parameters, so they are placed in the text, while level,
        // code and scale are bound. Without a matching loading row the result is an empty string,
        // which fails the comparison instead of passing unnoticed.
        return committed(QStringLiteral("select %1 from SCHEDULELOADING where RESOURCELEVEL = :L and "
                                        "RESOURCECODE = :C and TIMESCALE = :S")
                             .arg(parts.join(QStringLiteral(" || '|' || "))),
                         {{QStringLiteral("L"), QLatin1String(Level)},
                          {QStringLiteral("C"), QLatin1String(Code)},
                          {QStringLiteral("S"), QLatin1String(Scale)}})
            .toString();
    }
};

TEST_F(SchedulingDbTest, AFiniteCodeTakesTheOrdersOneAfterTheOtherOnItsWorkingTime)
{
    // AO1 (required first) 6 hours from Monday 08:00: 4 in the morning, 2
    // after lunch, to 15:00. AO2 then has FITTING from 15:00: 2 hours to
    // 17:00 and 4 on Tuesday morning, to 12:00, after its required Monday.
    assemblyOrder(QStringLiteral("AO1"), 6, QStringLiteral("2025-03-10"));
    // AO2 is required on the very Monday the schedule starts. It can only end on Tuesday at 12:00,
    // which is what gives its booking the late colour checked below.
    assemblyOrder(QStringLiteral("AO2"), 6, QStringLiteral("2025-03-03"));
    // Under Required Date, AO2 (3 March) would go before AO1 (10 March). Both orders have the
    // order date 1 March, so with this priority the tie falls to the order number and AO1 goes
    // first.
    exec(QStringLiteral("update SCHEDULEDEFINITION set PRIORITYSEQUENCEONE = 'Order Date'"));
    ASSERT_TRUE(initialiseAndGenerate());
    EXPECT_EQ(bookings(), QStringLiteral("AO1 03-03 08:00-03-03 15:00|AO2 03-03 15:00-03-04 12:00"));
    // PLANNEDDUECOLOUR compares the planned end with the required date: AO1 ends on 3 March,
    // before the 10th, and gets 0; AO2 ends on 4 March, after the 3rd, and gets 255. The
    // department comes from the labour code, since the orders name none.
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || ' ' || SCHEDULECAPTION || ' ' || "
                                       "cast(SCHEDULEHOURS as numeric(18,1)) || ' ' || CAPACITYTYPE || ' ' || PLANNEDDUECOLOUR || ' ' || DEPARTMENTCODE, '|') "
                                       "from (select * from SCHEDULERESOURCES order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("AO1 AO1 - FIT 6.0 Finite 0 WORKSHOP|AO2 AO2 - FIT 6.0 Finite 255 WORKSHOP"));
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || ' ' || SCHEDULESEQ || ' ' || cast(SCHEDULEHOURS as numeric(18,1)), '|') "
                                       "from (select * from SCHEDULEORDERS order by SCHEDULESEQ)"))
                  .toString(),
              QStringLiteral("AO1 1 6.0|AO2 2 6.0"))
        << "the same order dates: by order number";
    // Monday 6 + 2 of 8 hours: 100 %, red; Tuesday 4 of 8: 50 %, below
    // amber. The week: 12 of 5 x 8 = 40 hours.
    EXPECT_EQ(loading("Resource", "FITTING", "Days"), QStringLiteral("8.00/8.00 100.00 255|4.00/8.00 50.00 0"));
    EXPECT_EQ(loading("Resource", "FITTING", "Weeks", 1), QStringLiteral("12.00/40.00 30.00 0"));
    // FITTING is the only code of WORKSHOP, so the department's figures must equal the code's own.
    EXPECT_EQ(loading("Department", "WORKSHOP", "Days"), QStringLiteral("8.00/8.00 100.00 255|4.00/8.00 50.00 0"));
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || ' ' || STEPNAME || ' ' || STEPINDEX || ' ' || "
                                       "STEPDESCRIPTION, '|') from (select * from SCHEDULESTEPS order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("AO1 FIT 0 Fit the pump|AO2 FIT 0 Fit the pump"));
}

TEST_F(SchedulingDbTest, AnInfiniteCodeBooksEveryOrderAtOnce)
{
    // Changed before the runs, because the bookings take their capacity type from the labour code.
    // With an infinite code one order's booking does not push the next one back, but working time
    // still applies: 6 hours from 08:00 still end at 15:00 because of the lunch hour.
    exec(QStringLiteral("update LABOURMASTER set CAPACITYTYPE = 'Infinite' where LABOURCODE = 'FITTING'"));
    assemblyOrder(QStringLiteral("AO1"), 6);
    assemblyOrder(QStringLiteral("AO2"), 6);
    ASSERT_TRUE(initialiseAndGenerate());
    EXPECT_EQ(bookings(), QStringLiteral("AO1 03-03 08:00-03-03 15:00|AO2 03-03 08:00-03-03 15:00"));
    // The bookings hold the type spelled 'InFinite', while LABOURMASTER is given 'Infinite'. The
    // comparison is case sensitive, so code that reads this column must expect the spelling found
    // here.
    EXPECT_EQ(committed(QStringLiteral("select min(CAPACITYTYPE) from SCHEDULERESOURCES")).toString(),
              QStringLiteral("InFinite"));
    // Both orders load the same day: 6 + 6 = 12 hours against a capacity of 8 is 150 %, over the
    // Red limit. Infinite capacity allows the overload but does not hide it.
    EXPECT_EQ(loading("Resource", "FITTING", "Days", 1), QStringLiteral("12.00/8.00 150.00 255"));
}

TEST_F(SchedulingDbTest, AFixedBookingKeepsItsTimeAndTheOtherOrderGoesAroundIt)
{
    // With AO1 required a day earlier, the first generation books AO1 from 08:00 and AO2 from
    // 15:00. The update by hand then gives AO2 the very hours AO1 holds, so the next generation
    // has to move AO1 away.
    assemblyOrder(QStringLiteral("AO1"), 6, QStringLiteral("2025-03-10"));
    assemblyOrder(QStringLiteral("AO2"), 6, QStringLiteral("2025-03-11"));
    ASSERT_TRUE(initialiseAndGenerate());
    // AO2 moved to Monday morning by hand and fixed there.
    exec(QStringLiteral("update SCHEDULERESOURCES set SCHEDULETIME = '2025-03-03 08:00', "
                        "SCHEDULEENDTIME = '2025-03-03 15:00', SCHEDULEFIXED = 1 where ORDERNUMBER = 'AO2'"));
    QString error;
    // Passing true reschedules the existing orders and respects the fixed flags. AO1 still comes
    // first by required date, yet it starts at 15:00 because AO2's fixed booking covers the hours
    // before.
    ASSERT_TRUE(inventory::GenerateConstraintSchedule(true, &error)) << error.toStdString();
    EXPECT_EQ(bookings(), QStringLiteral("AO2 03-03 08:00-03-03 15:00|AO1 03-03 15:00-03-04 12:00"));
    // A minimum gap of an hour keeps AO1 an hour after the fixed booking.
    exec(QStringLiteral("update LABOURMASTER set MINIMUMGAPINMINUTES = 60 where LABOURCODE = 'FITTING'"));
    // The gap counts from the fixed end at 15:00, so AO1 starts at 16:00: 1 hour on Monday to
    // 17:00, 4 on Tuesday morning, and the sixth after lunch, from 13:00 to 14:00.
    ASSERT_TRUE(inventory::GenerateConstraintSchedule(true, &error)) << error.toStdString();
    EXPECT_EQ(bookings(), QStringLiteral("AO2 03-03 08:00-03-03 15:00|AO1 03-03 16:00-03-04 14:00"));
    // A fixed order keeps its bookings when rescheduled, the others move.
    exec(QStringLiteral("update SCHEDULERESOURCES set SCHEDULEFIXED = 0 where ORDERNUMBER = 'AO2'"));
    // This flag is on the order, not on the booking as before. AO2's booking has just been
    // released, so AO1 is now the one that must stay.
    exec(QStringLiteral("update SCHEDULEORDERS set SCHEDULEFIXED = 1 where ORDERNUMBER = 'AO1'"));
    // With the gap back at 0, an AO1 that was free to move would start at 08:00, being first by
    // required date. The 16:00 start expected below can therefore only come from its bookings
    // being kept.
    exec(QStringLiteral("update LABOURMASTER set MINIMUMGAPINMINUTES = 0 where LABOURCODE = 'FITTING'"));
    ASSERT_TRUE(inventory::GenerateConstraintSchedule(true, &error)) << error.toStdString();
    EXPECT_EQ(bookings(), QStringLiteral("AO2 03-03 08:00-03-03 15:00|AO1 03-03 16:00-03-04 14:00"))
        << "AO2 fits before AO1's kept booking";
}

TEST_F(SchedulingDbTest, HolidaysAndTheCodesOwnWindowLayTheDuration)
{
    // Tuesday a holiday: AO2's last 4 hours go to Wednesday morning.
    exec(QStringLiteral("insert into WORKHOLIDAYS (HOLIDAYDATE, HOLIDAYDESCRIPTION) values ('2025-03-04', 'Fair')"));
    assemblyOrder(QStringLiteral("AO1"), 6, QStringLiteral("2025-03-10"));
    assemblyOrder(QStringLiteral("AO2"), 6, QStringLiteral("2025-03-11"));
    ASSERT_TRUE(initialiseAndGenerate());
    EXPECT_EQ(bookings(), QStringLiteral("AO1 03-03 08:00-03-03 15:00|AO2 03-03 15:00-03-05 12:00"));
    // Periods are calendar days, so the holiday keeps its place as the second period instead of
    // being skipped. Its capacity is 0, and the percentage is then given as 0.00 with no colour
    // rather than failing on a division by zero.
    EXPECT_EQ(loading("Resource", "FITTING", "Days", 3), QStringLiteral("8.00/8.00 100.00 255|0.00/0.00 0.00 0|4.00/8.00 50.00 0"));
    // The chart's days: capacity on working days only, the ISO week.
    EXPECT_EQ(committed(QStringLiteral("select list(THELABOURCODE || ' ' || THERETURNEDDATE || ' ' || "
                                       "cast(THECAPACITY as numeric(18,1)) || ' ' || THEYEARMONTH || ' ' || THEYEARWEEK, '|') from (select * from "
                                       "RETURN_SCHEDULEDAYS order by THEID)"))
                  .toString(),
              QStringLiteral("FITTING 2025-03-03 8.0 2025-03 2025-W10|FITTING 2025-03-04 0.0 2025-03 2025-W10|"
                             "FITTING 2025-03-05 8.0 2025-03 2025-W10"));

    // FITTING's own Monday window 06:00-18:00 (no lunch) and 2 resources:
    // 6 hours take 3, AO2 follows at 09:00.
    exec(QStringLiteral("update LABOURMASTER set MONDAYSTARTTIME = '06:00', MONDAYENDTIME = '18:00', "
                        "NOOFRESOURCES = 2 where LABOURCODE = 'FITTING'"));
    QString error;
    // Only the generation is run again: it reads the labour code's new window and resource count
    // itself, and the orders taken by the earlier initialisation are still there. False lays the
    // schedule anew instead of rescheduling it.
    ASSERT_TRUE(inventory::GenerateConstraintSchedule(false, &error)) << error.toStdString();
    EXPECT_EQ(bookings(), QStringLiteral("AO1 03-03 06:00-03-03 09:00|AO2 03-03 09:00-03-03 12:00"));
    // Capacity is the daily 8 hours times 2 resources, 16, and not the 12-hour window. The loading
    // counts hours of work, 6 + 6 = 12, although the two bookings cover only 6 hours on the clock.
    // 12 of 16 is 75 %, below the Amber limit of 80.
    EXPECT_EQ(loading("Resource", "FITTING", "Days", 1), QStringLiteral("12.00/16.00 75.00 0"));
}

TEST_F(SchedulingDbTest, TheRunTakesTheOrdersTheDefinitionNames)
{
    // Each order stands for one reason to be taken or left out: status, site, sequence, horizon or
    // labour code. A-DONE is closed and A-DESIGN uses a code that is not scheduled, so neither
    // appears in any expected list. A-LATE appears only when the horizon lets it in.
    assemblyOrder(QStringLiteral("A-OPEN"), 5, QStringLiteral("2025-03-20"), QStringLiteral("FITTING"), 2);
    assemblyOrder(QStringLiteral("A-OVER"), 5, QStringLiteral("2025-03-21"), QStringLiteral("FITTING"), 7);
    assemblyOrder(QStringLiteral("A-PROG"), 4, QStringLiteral("2025-03-10"), QStringLiteral("FITTING"), 0,
                  QStringLiteral("InProgress"));
    assemblyOrder(QStringLiteral("A-PLAN"), 4, QStringLiteral("2025-03-11"), QStringLiteral("FITTING"), 0,
                  QStringLiteral("Planned"));
    assemblyOrder(QStringLiteral("A-HOLD"), 4, QStringLiteral("2025-03-12"), QStringLiteral("FITTING"), 0,
                  QStringLiteral("OnHold"));
    assemblyOrder(QStringLiteral("A-DONE"), 4, QStringLiteral("2025-03-12"), QStringLiteral("FITTING"), 0,
                  QStringLiteral("Closed"));
    assemblyOrder(QStringLiteral("A-LATE"), 4, QStringLiteral("2026-06-01"));
    assemblyOrder(QStringLiteral("A-DESIGN"), 4, QStringLiteral("2025-03-10"), QStringLiteral("DESIGN"));
    // These updates give the values that the site, sequence and priority cases select on:
    // sequences 7, 3 and 1 for A-OPEN, A-PROG and A-OVER, and priorities 1 and 2 for the last two.
    // A-OPEN keeps the priority its row was created with.
    exec(QStringLiteral("update ASSEMBLYHEADER set SITENAME = 'Branch', ORDERSEQUENCE = 7 where ORDERNUMBER = 'A-OPEN'"));
    exec(QStringLiteral("update ASSEMBLYHEADER set ORDERSEQUENCE = 3, ORDERPRIORITY = 1 where ORDERNUMBER = 'A-PROG'"));
    exec(QStringLiteral("update ASSEMBLYHEADER set ORDERPRIORITY = 2, ORDERSEQUENCE = 1 where ORDERNUMBER = 'A-OVER'"));

    // The first text is the set list of an update on the definition, the second the expected order
    // numbers separated by blanks, in the sequence the run gives them.
    struct Case {
        const char *definition, *orders;
    };
    // The horizon includes its own day: up to 20 March, A-OPEN (the 20th) is in and A-OVER (the
    // 21st) is out. Measured by order date, all were ordered on 1 March, so even A-LATE is in. An
    // open upper end takes everything from sequence 5 on, here only 7. A site name counts only
    // while SPECIFICSITE is 1.
    const Case cases[] = {
        {"", "A-PROG A-OPEN A-OVER"},  // Open and InProgress by required date
        {"INCLUDEPLANNED = 1, INCLUDEONHOLD = 1", "A-PROG A-PLAN A-HOLD A-OPEN A-OVER"},
        {"INCLUDEASSEMBLIES = 0", ""},
        {"SPECIFICSITE = 1, SPECIFICSITENAME = 'Branch'", "A-OPEN"},
        {"SPECIFICSITE = 0, SPECIFICSITENAME = 'Branch'", "A-PROG A-OPEN A-OVER"},
        {"SPECIFICORDERSEQUENCERANGE = 1, ORDERSEQUENCEFROM = 5", "A-OPEN"},
        {"SPECIFICORDERSEQUENCERANGE = 1, ORDERSEQUENCEFROM = 1, ORDERSEQUENCETO = 5", "A-PROG A-OVER"},
        {"UPTOHORIZONDATE = '2025-03-20'", "A-PROG A-OPEN"},
        {"UPTOHORIZONDATE = '2025-03-20', HORIZONDATETYPE = 'Order Date'", "A-PROG A-OPEN A-OVER A-LATE"},
        {"UPTOHORIZONDATE = '2026-12-31'", "A-PROG A-OPEN A-OVER A-LATE"},
        {"PRIORITYSEQUENCEONE = 'Priority'", "A-PROG A-OVER A-OPEN"},  // 1, 2, 5
        {"PRIORITYSEQUENCEONE = 'Order Sequence'", "A-OVER A-PROG A-OPEN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.definition);
        // Each case starts from the same definition. This resets the columns the cases change, so
        // a site or horizon set by one case cannot narrow the next, and a new case that sets
        // another column needs that column added here.
        exec(QStringLiteral("update SCHEDULEDEFINITION set INCLUDEJOBS = 1, INCLUDEASSEMBLIES = 1, INCLUDEPLANNED = 0, "
                            "INCLUDEONHOLD = 0, INCLUDEQUOTE = 0, SPECIFICSITE = 0, SPECIFICSITENAME = null, "
                            "SPECIFICORDERSEQUENCERANGE = 0, ORDERSEQUENCEFROM = null, ORDERSEQUENCETO = null, "
                            "HORIZONDATETYPE = 'Required Date', UPTOHORIZONDATE = '2025-12-31', "
                            "PRIORITYSEQUENCEONE = 'Required Date'"));
        // The first case tests the defaults and has an empty text, which would leave an update
        // with nothing after "set".
        if (*c.definition)
            exec(QStringLiteral("update SCHEDULEDEFINITION set %1").arg(QLatin1String(c.definition)));
        QString error;
        // Initialising alone is enough here, because it already chooses the orders and numbers
        // them in GENERATEDSEQ. No booking is made in this test.
        ASSERT_TRUE(inventory::InitialiseConstraintSchedule(false, &error)) << error.toStdString();
        // list() over no rows gives null; coalesce turns it into the empty text expected when
        // assemblies are left out.
        EXPECT_EQ(committed(QStringLiteral("select coalesce(list(ORDERNUMBER, ' '), '') from (select * from "
                                           "SCHEDULEORDERS order by GENERATEDSEQ)"))
                      .toString(),
                  QLatin1String(c.orders));
    }
    // Remaining never below 0: 5 - 2 = 3, 5 - 7 = 0.
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || ' ' || cast(ORDERQTY as numeric(18,1)) || ' ' || "
                                       "cast(TOTALISSUEDQTY as numeric(18,1)) || ' ' || cast(REMAININGQTY as "
                                       "numeric(18,1)) || ' ' || cast(SCHEDULEREMAININGQTY as numeric(18,1)) || ' ' "
                                       "|| cast(SCHEDULEFACTOR as integer), '|') "
                                       "from (select * from SCHEDULELINES where ORDERNUMBER in ('A-OPEN', 'A-OVER') "
                                       "order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("A-OPEN 5.0 2.0 3.0 3.0 100|A-OVER 5.0 7.0 0.0 0.0 100"));
}

TEST_F(SchedulingDbTest, TheFirmScheduleIsACopyThatComesBackAndBringsItsWindowAsFixed)
{
    assemblyOrder(QStringLiteral("AO1"), 6, QStringLiteral("2025-03-10"));
    assemblyOrder(QStringLiteral("AO2"), 6, QStringLiteral("2025-03-11"));
    ASSERT_TRUE(initialiseAndGenerate());
    // One text counts five tables for either set: %1 is the prefix shared by the orders, lines and
    // steps tables, %2 the bookings and %3 the loading rows. RDB$DATABASE is Firebird's one-row
    // system table, so the result is a single line of five counts.
    const QString sets = QStringLiteral(
        "select (select count(*) from %1ORDERS) || ' ' || (select count(*) from %1LINES) || ' ' || "
        "(select count(*) from %2) || ' ' || (select count(*) from %1STEPS) || ' ' || (select count(*) from %3) "
        "from RDB$DATABASE");
    const QString working = committed(sets.arg(QStringLiteral("SCHEDULE"), QStringLiteral("SCHEDULERESOURCES"),
                                               QStringLiteral("SCHEDULELOADING")))
                                .toString();
    EXPECT_EQ(working, QStringLiteral("2 2 2 2 4")) << "FITTING and WORKSHOP in days and weeks";
    QString error;
    ASSERT_TRUE(inventory::CreateFirmSchedule(&error)) << error.toStdString();
    // The loading table of the firm set, VUVOVADEVIR, does not follow the prefix, which is why the
    // template takes it as an argument of its own.
    EXPECT_EQ(committed(sets.arg(QStringLiteral("FIRMSCHEDULE"), QStringLiteral("FIRMRESOURCES"),
                                 QStringLiteral("VUVOVADEVIR")))
                  .toString(),
              working);
    // Equal counts could hide changed rows. The join also asks for the same key, times and labour
    // code, so it finds 2 only if the copy kept the keys of the working bookings.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FIRMRESOURCES F join SCHEDULERESOURCES R on "
                                       "R.SYSUNIQUEID = F.SYSUNIQUEID and R.SCHEDULETIME = F.SCHEDULETIME and "
                                       "R.SCHEDULEENDTIME = F.SCHEDULEENDTIME and R.LABOURCODE = F.LABOURCODE"))
                  .toInt(),
              2);
    EXPECT_EQ(loading("Resource", "FITTING", "Days"), QStringLiteral("8.00/8.00 100.00 255|4.00/8.00 50.00 0"));

    // "Add" copies a booking under a key of its own.
    const qint64 first = committed(QStringLiteral("select min(SYSUNIQUEID) from SCHEDULERESOURCES")).toLongLong();
    // From here the working set holds three bookings, one more than the firm set. That matters for
    // the reopening below: the count returns to two only if the working rows are replaced and not
    // added to.
    ASSERT_TRUE(inventory::CopyScheduleResourceLine(first, &error)) << error.toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SCHEDULERESOURCES C join SCHEDULERESOURCES O on "
                                       "O.SYSUNIQUEID = :ID and C.SYSUNIQUEID <> O.SYSUNIQUEID and "
                                       "C.ORDERNUMBER = O.ORDERNUMBER and C.SCHEDULETIME = O.SCHEDULETIME"),
                        {{QStringLiteral("ID"), first}})
                  .toInt(),
              1);

    // The working set changed and emptied; the firm one comes back whole.
    exec(QStringLiteral("delete from SCHEDULESTEPS"));
    exec(QStringLiteral("delete from SCHEDULELOADING"));
    // Steps and loading rows are now missing and one booking is extra. The same five counts as
    // before show that the firm set took the place of what was left in each table.
    ASSERT_TRUE(inventory::OpenFirmSchedule(&error)) << error.toStdString();
    EXPECT_EQ(committed(sets.arg(QStringLiteral("SCHEDULE"), QStringLiteral("SCHEDULERESOURCES"),
                                 QStringLiteral("SCHEDULELOADING")))
                  .toString(),
              working);
    EXPECT_EQ(bookings(), QStringLiteral("AO1 03-03 08:00-03-03 15:00|AO2 03-03 15:00-03-04 12:00"));

    // A new run with the firm window from Monday: the firm bookings come
    // back fixed, and a generation keeps them where the firm schedule had
    // them even when the order of the orders changes.
    exec(QStringLiteral("update SCHEDULEDEFINITION set INCLUDEFIRMSCHEDULE = 1, FIRMSCHEDULEFROM = '2025-03-03', "
                        "FIRMSCHEDULETO = '2025-03-03'"));
    // AO2 is now required on the 5th, before AO1 on the 10th, so a run without the firm window
    // would give AO2 the 08:00 start. The unchanged bookings below show that the fixed firm times
    // outrank the priority.
    exec(QStringLiteral("update ASSEMBLYHEADER set REQUIREDDATE = '2025-03-05' where ORDERNUMBER = 'AO2'"));
    // Both steps are needed, since the initialisation is what reads the firm window and the
    // changed header. The window is Monday alone, yet AO2's booking is kept whole: it starts
    // inside the window and ends on Tuesday.
    ASSERT_TRUE(initialiseAndGenerate());
    EXPECT_EQ(bookings(), QStringLiteral("AO1 03-03 08:00-03-03 15:00|AO2 03-03 15:00-03-04 12:00"));
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || ' ' || FIRMORDER, ' ') from (select * from "
                                       "SCHEDULEORDERS order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("AO1 1 AO2 1"));
}

TEST_F(SchedulingDbTest, ASecondWorkstationIsRefusedWhileARunHoldsTheSchedule)
{
    assemblyOrder(QStringLiteral("AO1"), 6);
    ASSERT_TRUE(initialiseAndGenerate());
    const QString before = bookings();
    // A separate connection to the same database plays the colleague. Its transaction is declared
    // after it and so is destroyed before it, also when a failed check ends the test early.
    db::Database colleague;
    colleague.setDatabaseName(company);
    colleague.open();
    db::Transaction running(&colleague, db::TransactionParams::write());
    running.start();
    // Prepared but not committed: the schedule stays held for as long as this transaction is open,
    // and the calls below run into it from their own connection.
    inventory::PrepareScheduleRun(colleague, running);
    QString error;
    EXPECT_FALSE(inventory::InitialiseConstraintSchedule(false, &error));
    EXPECT_EQ(error, inventory::kScheduleBusy);
    // Emptied so that the next comparison proves the generation set the text itself and does not
    // pass on the one left by the initialisation.
    error.clear();
    EXPECT_FALSE(inventory::GenerateConstraintSchedule(true, &error));
    EXPECT_EQ(error, inventory::kScheduleBusy);
    EXPECT_FALSE(inventory::CreateFirmSchedule(&error));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SCHEDULEORDERS")).toInt(), 1);
    EXPECT_EQ(bookings(), before);
    // Ending the transaction releases the schedule. The last generation then succeeds, which shows
    // that the refusals left no lasting mark behind.
    running.rollback();
    colleague.close();
    EXPECT_TRUE(inventory::GenerateConstraintSchedule(true, &error)) << error.toStdString();
}

// The procedure is replaced by one that deletes the bookings in the run's own transaction, so only
// a rollback can bring them back. Its progress is written in an autonomous transaction, which
// commits on its own and can be read while the run is still open. 20000 turns count as one order,
// and the loop ends after 60 seconds if nothing cancels it.
TEST_F(SchedulingDbTest, EscapeDuringTheRunLeavesThePreviousSchedule)
{
    assemblyOrder(QStringLiteral("AO1"), 6);
    ASSERT_TRUE(initialiseAndGenerate());
    const QString before = bookings();
    // A run that empties the schedule first and then takes long, telling
    // how many orders it has done.
    exec(QStringLiteral(
        "create or alter procedure GENERATE_SCHEDULE (RESCHEDULE smallint) as\n"
        "declare i integer = 0;\n"
        "declare run bigint;\n"
        "declare started timestamp;\n"
        "begin\n"
        "  select first 1 SYSUNIQUEID from SCHEDULEDEFINITION order by SYSDATECREATED, SYSUNIQUEID into :run;\n"
        "  delete from SCHEDULERESOURCES;\n"
        "  started = cast('NOW' as timestamp);\n"
        "  while (datediff(second from started to cast('NOW' as timestamp)) < 60) do begin\n"
        "    i = i + 1;\n"
        "    if (mod(i, 20000) = 0) then\n"
        "      in autonomous transaction do\n"
        "        update or insert into PLANNINGPROGRESS (PROCEDURENAME, RUNID, DONECOUNT, TOTALCOUNT)\n"
        "          values ('GENERATE_SCHEDULE', :run, :i / 20000, 1000) matching (PROCEDURENAME);\n"
        "  end\n"
        "end"));
    QTimer escape;
    escape.setInterval(20);
    QString caption;
    // Escape is sent only once the caption shows a count out of 1000. That count comes from the
    // replaced procedure, so by then it is running and has already deleted the bookings; an
    // earlier key would not prove that they come back.
    QObject::connect(&escape, &QTimer::timeout, [&] {
        core::TfrmWorking *form = core::WorkingForm();
        if (!form || !form->pnlCaption->text().contains(QLatin1String(" of 1000")))
            return;
        // The caption is copied and the timer stopped before the key is sent, because the form may
        // be gone afterwards and a second Escape must not follow.
        caption = form->pnlCaption->text();
        escape.stop();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    // Started before the call, which does not return until the run ends. The timer can fire only
    // because the run keeps handling events while it waits.
    escape.start();
    QString error;
    EXPECT_FALSE(inventory::GenerateConstraintSchedule(true, &error));
    EXPECT_TRUE(caption.contains(inventory::kInitialisingSchedule)) << caption.toStdString();
    EXPECT_EQ(error, documents::kPlanningRunCancelled);
    EXPECT_EQ(bookings(), before);
}

} // namespace
