// The constraint schedule over 1,000 assembly orders of 5 steps, one
// labour line each (5,000 open lines), on 50 finite labour codes of 8
// hours a day, filling about 90 days.
//   scheduling_run          INITIALISE_SCHEDULE + GENERATE_SCHEDULE, each
//                           committed as the screens run them
//   scheduling_run_ratio    that, against plain statements reading the same
//                           orders and lines and inserting the same orders,
//                           lines, bookings, steps and loading rows without
//                           placing anything on working time
//   scheduling_chart_ratio  the capacity chart's statement (every code by
//                           every day of RETURN_SCHEDULEDAYS with its
//                           loading), against a plain select of the same
//                           sums of hours by code and day
// Each figure is the median of its rounds.

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Fills a company with open labour lines, then schedules it in two ways on the same connection:
// plainRun's set statements, and the pair of stored procedures. In each round plainRun goes first
// and the procedures last, so after the loop the schedule tables hold what the procedures left,
// and the counts and both chart reads work on those rows. ms is the clock for the timed work, run
// gives a statement a transaction of its own, and readAll times the fetch of a whole select. The
// ratios divide medians of rounds that took turns, so a slow spell of the machine weighs on both
// sides.
constexpr int kOrders = 1000;
// The cycle of 1 to 9 hours averages 5, so 1,000 orders of 5 steps make about 25,000 hours. Spread
// over 50 codes of 8 hours that is 62.5 working days, or some 87 calendar days with the weekends.
constexpr int kSteps = 5;
// Stay below 100: the codes are padded with LPAD to two digits, and LPAD cuts a longer number, so
// 100 would become LC10 a second time. With 50 codes the five steps of an order fall on five
// different codes, because 11, 22, 33, 44 and 55 leave different remainders.
constexpr int kCodes = 50;
// An odd number, so that the median is a round that was really measured. The chart reads have a
// count of their own.
constexpr int kRounds = 3;
// A Monday.
const QDate kStart(2031, 3, 3);

// Counts in nanoseconds and gives milliseconds with their fraction. Whatever Work does is inside
// the figure, its transaction and commit included. If Work throws, no time is returned.
double ms(const std::function<void()> &Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One transaction per call, so a later call works on rows that are already committed. The
// statement must hold its values itself, as no parameters are passed.
void run(db::Database &d, const QString &Sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, {}, &t); });
}

// Builds the calendar and codes first, then the orders, then the definition of the schedule. The
// values come from the order number alone, so a rebuilt company is the same. Order 1 is required 7
// days after the start and has lines of 5, 8, 2, 5 and 8 hours on LC19, LC30, LC41, LC02 and LC13.
// Order 13 wraps round: 13 * 7 is 91, modulo 90 leaves 1, so it is required on the second day.
void fillSchedule(db::Database &d)
{
    // Off for the bulk load of the three order tables only, so the rows go in with just the values
    // given here. The same three are switched on again at the end, and the two lists must stay
    // alike.
    for (const char *table : {"ASSEMBLYHEADER", "ASSEMBLYSTEPS", "ASSEMBLYLINES"})
        bench::setTableTriggers(d, QString::fromLatin1(table), false);
    // Clears what the new company may already hold, so that the row inserted next is the only
    // calendar.
    run(d, QStringLiteral("delete from WORKTIMES"));
    // Monday to Friday from 08:00 to 12:00 and from 13:00 to 17:00, the weekend off. The 4 + 4
    // hours agree with the daily capacity of 8 given to the codes below, and five such days with
    // the 40 hours plainRun writes for a week. Change them together.
    run(d, QStringLiteral(
               "insert into WORKTIMES (WORKSUNDAY, WORKSATURDAY, WORKMONDAY, WORKTUESDAY, WORKWEDNESDAY, "
               "WORKTHURSDAY, WORKFRIDAY, MORNINGSTARTMONDAY, MORNINGFINISHMONDAY, AFTERNOONSTARTMONDAY, "
               "AFTERNOONFINISHMONDAY, MORNINGSTARTTUESDAY, MORNINGFINISHTUESDAY, AFTERNOONSTARTTUESDAY, "
               "AFTERNOONFINISHTUESDAY, MORNINGSTARTWEDNESDAY, MORNINGFINISHWEDNESDAY, AFTERNOONSTARTWEDNESDAY, "
               "AFTERNOONFINISHWEDNESDAY, MORNINGSTARTTHURSDAY, MORNINGFINISHTHURSDAY, AFTERNOONSTARTTHURSDAY, "
               "AFTERNOONFINISHTHURSDAY, MORNINGSTARTFRIDAY, MORNINGFINISHFRIDAY, AFTERNOONSTARTFRIDAY, "
               "AFTERNOONFINISHFRIDAY) values (0, 0, 1, 1, 1, 1, 1, '08:00', '12:00', '13:00', '17:00', '08:00', "
               "'12:00', '13:00', '17:00', '08:00', '12:00', '13:00', '17:00', '08:00', '12:00', '13:00', '17:00', "
               "'08:00', '12:00', '13:00', '17:00')"));
    run(d, QStringLiteral("insert into LOADINGINDICATORS (LOADINGNAME, LOADINGPERCENTAGE, INDICATORCOLOUR) "
                          "values ('Amber', 80, 42495)"));
    run(d, QStringLiteral("insert into LOADINGINDICATORS (LOADINGNAME, LOADINGPERCENTAGE, INDICATORCOLOUR) "
                          "values ('Red', 100, 255)"));
    run(d, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                          "WHILE (I <= 5) DO BEGIN INSERT INTO DEPARTMENTS (DEPARTMENTCODE, DEPARTMENTDESCRIPTION) "
                          "VALUES ('DEPT' || :I, 'Department ' || :I); I = I + 1; END "
                          "I = 1; WHILE (I <= %1) DO BEGIN "
                          "INSERT INTO LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, REQUIRESSCHEDULING, "
                          "DAILYCAPACITY, NOOFRESOURCES, CAPACITYTYPE) VALUES ('LC' || LPAD(:I, 2, '0'), "
                          "'Labour ' || :I, 'DEPT' || (MOD(:I, 5) + 1), 1, 8, 1, 'Finite'); I = I + 1; END END")
               .arg(kCodes));
    // Order n: required within the 90 days, steps 10..50, each one line of
    // 1 to 9 hours on a code of its own.
    run(d, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S INTEGER; DECLARE N VARCHAR(15); BEGIN "
               "WHILE (I <= %1) DO BEGIN N = 'AO' || LPAD(:I, 5, '0'); "
               "INSERT INTO ASSEMBLYHEADER (ORDERNUMBER, ITEMDESCRIPTION, ORDERSTATUS, SITENAME, ORDERDATE, "
               "REQUIREDDATE, ORDERSTARTDATE) VALUES (:N, 'Product ' || MOD(:I, 40), 'Open', 'Head Office', "
               "DATE '%3', DATEADD(MOD(:I * 7, 90) DAY TO DATE '%3'), DATE '%3'); "
               "S = 1; WHILE (S <= %2) DO BEGIN "
               "INSERT INTO ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION, STEPOVERLAP) "
               "VALUES (:N, 'STEP' || :S, :S * 10, 'Step ' || :S, 'End of Step'); "
               "INSERT INTO ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, LINECODE, "
               "LINESTATUS, ORDERQTY, TOTALISSUEDQTY) VALUES (:N, :S * 10, 'STEP' || :S, :S * 10, 'Labour Code', "
               "'LC' || LPAD(MOD(:I * 7 + :S * 11, %4) + 1, 2, '0'), 'Open', MOD(:I + :S * 3, 9) + 1, 0); "
               "S = S + 1; END I = I + 1; END END")
               .arg(kOrders)
               .arg(kSteps)
               .arg(kStart.toString(Qt::ISODate))
               .arg(kCodes));
    // The horizon lies 365 days after the start while the latest required date is 89 days after
    // it, so no order is required beyond the horizon. The one arg call fills both places of %1.
    run(d, QStringLiteral("insert into SCHEDULEDEFINITION (SCHEDULESTYLE, PRIORITYSEQUENCEONE, INCLUDEJOBS, "
                          "INCLUDEASSEMBLIES, HORIZONDATETYPE, UPTOHORIZONDATE, SCHEDULEDATEFROM) values "
                          "('New Schedule', 'Required Date', 1, 1, 'Required Date', DATE '%1' + 365, DATE '%1')")
               .arg(kStart.toString(Qt::ISODate)));
    // Back on before the company is used, so that the timed runs meet these tables with their
    // triggers working.
    for (const char *table : {"ASSEMBLYHEADER", "ASSEMBLYSTEPS", "ASSEMBLYLINES"})
        bench::setTableTriggers(d, QString::fromLatin1(table), true);
}

// The run's rows without placing them: the same orders and lines read and
// written, a booking per line laid end to end in calendar hours, the steps
// grouped from them, and one loading row per code and department and
// scale of the same sums.
void plainRun(db::Database &d)
{
    // The old schedule is deleted first, so a round does not add to the rows of the one before;
    // that delete is part of the plain time. EXISTS gives one row per order however many labour
    // lines it has, where a join would give five. The second insert reads the orders the first has
    // just written. Nothing has been issued yet, so the remaining quantity is the whole order
    // quantity.
    run(d, QStringLiteral(
               "EXECUTE BLOCK AS BEGIN "
               "DELETE FROM SCHEDULELOADING; DELETE FROM SCHEDULESTEPS; DELETE FROM SCHEDULERESOURCES; "
               "DELETE FROM SCHEDULELINES; DELETE FROM SCHEDULEORDERS; "
               "INSERT INTO SCHEDULEORDERS (ASSEMBLYORJOB, ORDERSTATUS, ORDERNUMBER, ORDERDESCRIPTION, REQUIREDDATE, "
               "ORDERDATE, SCHEDULESEQ, GENERATEDSEQ, ORDERSYSUNIQUEID) SELECT 'Assembly Order', H.ORDERSTATUS, "
               "H.ORDERNUMBER, H.ITEMDESCRIPTION, H.REQUIREDDATE, H.ORDERDATE, 0, 0, H.SYSUNIQUEID FROM ASSEMBLYHEADER H "
               "WHERE H.ORDERSTATUS IN ('Open', 'InProgress') AND EXISTS (SELECT 1 FROM ASSEMBLYLINES L JOIN "
               "LABOURMASTER M ON M.LABOURCODE = L.LINECODE WHERE L.ORDERNUMBER = H.ORDERNUMBER AND "
               "L.CODETYPE = 'Labour Code' AND M.REQUIRESSCHEDULING = 1); "
               "INSERT INTO SCHEDULELINES (ASSEMBLYORJOB, ORDERNUMBER, STEPSEQUENCE, STEPNAME, LINESTATUS, CODETYPE, "
               "LINECODE, ORDERQTY, TOTALISSUEDQTY, REMAININGQTY, SCHEDULEREMAININGQTY, SCHEDULEFACTOR, ORDERLINEID) "
               "SELECT O.ASSEMBLYORJOB, O.ORDERNUMBER, L.STEPSEQUENCE, L.STEPNAME, L.LINESTATUS, L.CODETYPE, "
               "L.LINECODE, L.ORDERQTY, L.TOTALISSUEDQTY, L.ORDERQTY - L.TOTALISSUEDQTY, "
               "L.ORDERQTY - L.TOTALISSUEDQTY, 100, L.SYSUNIQUEID FROM SCHEDULEORDERS O JOIN ASSEMBLYLINES L "
               "ON L.ORDERNUMBER = O.ORDERNUMBER JOIN LABOURMASTER M ON M.LABOURCODE = L.LINECODE "
               "WHERE L.CODETYPE = 'Labour Code' AND M.REQUIRESSCHEDULING = 1; END"));
    // T runs on from booking to booking, across orders and codes: order 1 takes 08:00 to 13:00,
    // then 13:00 to 21:00, then 21:00 to 23:00, with no regard to breaks or nights. The steps and
    // loadings are then grouped from these bookings. Loading comes to 110 rows: 50 codes in days,
    // 50 in weeks, and 5 departments in both. The cross join doubles the bookings, but grouping by
    // S.T as well keeps the sums single.
    run(d, QStringLiteral(
               "EXECUTE BLOCK AS DECLARE O VARCHAR(15); DECLARE S INTEGER; DECLARE SN VARCHAR(50); "
               "DECLARE C VARCHAR(50); DECLARE H DOUBLE PRECISION; DECLARE T TIMESTAMP = TIMESTAMP '%1 08:00'; "
               "DECLARE E TIMESTAMP; DECLARE DEPT VARCHAR(50); DECLARE ID BIGINT; BEGIN "
               "FOR SELECT L.ORDERNUMBER, L.STEPSEQUENCE, L.STEPNAME, L.LINECODE, L.SCHEDULEREMAININGQTY, "
               "M.DEPARTMENTCODE, M.SYSUNIQUEID FROM SCHEDULEORDERS O JOIN SCHEDULELINES L ON L.ASSEMBLYORJOB = "
               "O.ASSEMBLYORJOB AND L.ORDERNUMBER = O.ORDERNUMBER JOIN LABOURMASTER M ON M.LABOURCODE = L.LINECODE "
               "ORDER BY O.SCHEDULESEQ, O.ORDERNUMBER, L.STEPSEQUENCE INTO :O, :S, :SN, :C, :H, :DEPT, :ID DO BEGIN "
               "E = DATEADD(CAST(:H * 60 AS INTEGER) MINUTE TO :T); "
               "INSERT INTO SCHEDULERESOURCES (ASSEMBLYORJOB, ORDERNUMBER, STEPORTASK, STEPORTASKSEQ, LABOURCODE, "
               "SCHEDULEHOURS, REMAININGHOURS, SCHEDULETIME, SCHEDULEENDTIME, CAPACITYTYPE, NOOFRESOURCES, "
               "SCHEDULECAPTION, RESOURCEID, DEPARTMENTCODE) VALUES ('Assembly Order', :O, :SN, :S, :C, :H, :H, :T, "
               ":E, 'Finite', 1, :O || ' - ' || :SN, :ID, :DEPT); T = E; END "
               "INSERT INTO SCHEDULESTEPS (ORDERNUMBER, STEPSEQUENCE, STEPNAME, STARTSCHEDULETIME, LASTSCHEDULETIME, "
               "SCHEDULEHOURS, ASSEMBLYORJOB) SELECT ORDERNUMBER, STEPORTASKSEQ, STEPORTASK, MIN(SCHEDULETIME), "
               "MAX(SCHEDULEENDTIME), SUM(SCHEDULEHOURS), 'Assembly Order' FROM SCHEDULERESOURCES "
               "GROUP BY ORDERNUMBER, STEPORTASKSEQ, STEPORTASK; "
               "INSERT INTO SCHEDULELOADING (RESOURCELEVEL, RESOURCECODE, TIMESCALE, SCHEDULESTARTDATE, "
               "PERIOD1LOADING, PERIOD1CAPACITY, PERIOD1PERCENT) SELECT 'Resource', LABOURCODE, 'Days', DATE '%1', "
               "SUM(SCHEDULEHOURS), 8, 0 FROM SCHEDULERESOURCES GROUP BY LABOURCODE; "
               "INSERT INTO SCHEDULELOADING (RESOURCELEVEL, RESOURCECODE, TIMESCALE, SCHEDULESTARTDATE, "
               "PERIOD1LOADING, PERIOD1CAPACITY, PERIOD1PERCENT) SELECT 'Resource', LABOURCODE, 'Weeks', DATE '%1', "
               "SUM(SCHEDULEHOURS), 40, 0 FROM SCHEDULERESOURCES GROUP BY LABOURCODE; "
               "INSERT INTO SCHEDULELOADING (RESOURCELEVEL, RESOURCECODE, TIMESCALE, SCHEDULESTARTDATE, "
               "PERIOD1LOADING, PERIOD1CAPACITY, PERIOD1PERCENT) SELECT 'Department', DEPARTMENTCODE, S.T, DATE '%1', "
               "SUM(SCHEDULEHOURS), 8, 0 FROM SCHEDULERESOURCES CROSS JOIN (SELECT 'Days' T FROM RDB$DATABASE UNION "
               "ALL SELECT 'Weeks' FROM RDB$DATABASE) S GROUP BY DEPARTMENTCODE, S.T; END")
               .arg(kStart.toString(Qt::ISODate)));
}

// Times a select to its last row, with its preparation, the start of its read transaction and the
// commit. Without fetching to the end, a statement that delivers rows as it finds them would look
// faster than it is.
double readAll(db::Database &d, const QString &Sql)
{
    return ms([&] {
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, Sql, &read);
        q.execute();
        // The body is empty on purpose: next fetches the row, and no value is looked at on either
        // side of the chart comparison.
        while (q.next()) {
        }
        // The cursor is closed before the transaction it reads in is ended.
        q.close();
        read.commit();
    });
}

// The value is carried out through v, which the lambda holds by reference, so it outlives the
// transaction. Meant for statements that give one value, such as the counts below.
QVariant valueOf(db::Database &d, const QString &Sql)
{
    QVariant v;
    db::runInOwnTransaction(d, [&](db::Transaction &t) { v = db::selectValue(d, Sql, {}, &t); });
    return v;
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared before the database object, so it is destroyed after it and the folder is removed
    // once the file is no longer open.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scheduling.fdb");
    // The name carries the numbers of orders and steps, here scheduling-1000x5, so a company of
    // another size goes by another name. The lambda makes the file it is given: a small items
    // company first, whose tables fillSchedule then fills.
    bench::cachedCompany(path, QStringLiteral("scheduling-%1x%2").arg(kOrders).arg(kSteps), [&](const QString &file) {
        bench::makeItemsCompany(file, 10, false);
        bench::fillCompany(file, fillSchedule);
    });
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();

    // From the second round on, plainRun also deletes the rows the procedures left in the round
    // before. Swapping the two calls would leave plainRun's rows for the counts and the chart.
    std::vector<double> runs, plains;
    for (int round = 0; round < kRounds; ++round) {
        plains.push_back(ms([&] { plainRun(d); }));
        runs.push_back(ms([&] {
            // The two calls are timed as one but committed apart, so GENERATE_SCHEDULE starts from
            // the committed work of INITIALISE_SCHEDULE.
            run(d, QStringLiteral("execute procedure INITIALISE_SCHEDULE(0)"));
            run(d, QStringLiteral("execute procedure GENERATE_SCHEDULE(0)"));
        }));
    }
    // Read after the last round, as a check on the size of the work: 1,000 orders of 5 steps
    // should show 5,000 lines.
    bench::note("scheduling_lines", valueOf(d, QStringLiteral("select count(*) from SCHEDULELINES")).toDouble(),
                "lines");
    bench::note("scheduling_bookings",
                valueOf(d, QStringLiteral("select count(*) from SCHEDULERESOURCES")).toDouble(), "rows");
    // Calendar days from the first start to the last end, weekends included, so the figure is
    // larger than the number of working days.
    bench::note("scheduling_days",
                valueOf(d, QStringLiteral("select datediff(day from min(SCHEDULETIME) to max(SCHEDULEENDTIME)) "
                                          "from SCHEDULERESOURCES"))
                    .toDouble(),
                "days");
    bench::note("scheduling_plain_ms", bench::median(plains), "ms");
    bench::report("scheduling_run", bench::median(runs), "ms");
    // The median of one side over the median of the other, not the median of the ratios by round:
    // 3,000 ms against 1,000 ms gives 3.0.
    bench::report("scheduling_run_ratio", bench::median(runs) / bench::median(plains), "x");

    // A booking counts in full on the day it starts, from midnight up to but not including the
    // next midnight. coalesce turns the null sum of a day without bookings into 0, so such a day
    // still gives its row. The inner select depends on the code and the day of the outer row.
    const QString chart = QStringLiteral(
        "select M.DEPARTMENTCODE as \"Department\", D.THELABOURCODE as \"Code\", "
        "coalesce((select sum(R.SCHEDULEHOURS) from SCHEDULERESOURCES R where R.LABOURCODE = D.THELABOURCODE "
        "and R.SCHEDULETIME >= D.THERETURNEDDATE and R.SCHEDULETIME < dateadd(1 day to D.THERETURNEDDATE)), 0) "
        "as \"Loading\", D.THECAPACITY as \"Capacity\", D.THERETURNEDDATE as \"ScheduleDate\", "
        "D.THEYEARMONTH as \"YearMonth\", D.THEYEARWEEK as \"YearWeek\", D.THEID "
        "from RETURN_SCHEDULEDAYS D join LABOURMASTER M on M.LABOURCODE = D.THELABOURCODE");
    // The same hours by the same day of start, but in one pass. Days without a booking are missing
    // here, so it may give fewer rows than the chart.
    const QString sums = QStringLiteral("select LABOURCODE, cast(SCHEDULETIME as date), sum(SCHEDULEHOURS) "
                                        "from SCHEDULERESOURCES group by LABOURCODE, cast(SCHEDULETIME as date)");
    std::vector<double> charts, plainSums;
    // One read of each is thrown away first, so that neither side pays for pages not yet in the
    // cache.
    readAll(d, chart);
    readAll(d, sums);
    // The two reads take turns, as above, so a drift in the machine's speed touches both.
    for (int round = 0; round < 5; ++round) {
        charts.push_back(readAll(d, chart));
        plainSums.push_back(readAll(d, sums));
    }
    bench::note("scheduling_chart_ms", bench::median(charts), "ms");
    bench::note("scheduling_sums_ms", bench::median(plainSums), "ms");
    bench::report("scheduling_chart_ratio", bench::median(charts) / bench::median(plainSums), "x");
    // Closed while the temporary folder still exists.
    d.close();
    return 0;
}
