// The job calendar's database work, embedded, over 300 resources, 30,000
// planned allocations over 90 days and 20,000 labour actuals on 2,000
// booked jobs:
// - BookJobOnResources of a job of 20 tasks (laid out, allocated, the
//   header booked, one unit of work), the job unbooked again between runs;
// - UPDATE_JOBTASKRESOURCESACTUAL when every actual has its allocation
//   already (what every reload of the calendar runs) against one plain
//   select of the labour actuals, every row fetched.
// - the calendar screen: opened to its first paint against the plain
//   statements of its allocations, resources and jobs not booked in with
//   one paint of the scheduler; RefreshMaster(false) with its paint; a bar
//   dragged an hour, posted and painted.
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/calendar/calendarbooking.h"
#include "jobs/calendar/frmjobcalendar.h"
#include "platform/ui/scheduler.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

// Resource i gets the name 'Tech ' plus i in three digits and the key 700000 + i, so the fill
// makes Tech 000 to Tech 299. Above 1,000 resources lpad to three places would cut the number, and
// names would repeat.
constexpr int kResources = 300;
// Allocation i goes to job i mod 2,000, resource i mod 300 and day i mod 90 less 45, starting i
// mod 8 hours after 08:00 and lasting one hour. Allocation 1234 is job B1234 on Tech 034, 64 - 45
// = 19 days from today, 10:00 to 11:00.
constexpr int kAllocations = 30000;
constexpr int kJobs = 2000;
// Actual i takes its job, employee and day by the same mod rules as allocation i, with a quantity
// from 1 to 2.5 in steps of a half.
constexpr int kActuals = 20000;
// Each of these tasks is estimated at 30 minutes, so the dropped job holds 600 minutes of work.
constexpr int kBookedTasks = 20;
constexpr int kRuns = 7;

// Resources, booked jobs of one task each with their planned allocations
// (ten a day over 90 days), the labour actuals on them, and the job of 20
// tasks that is dropped on the calendar.
const char *const kFill = R"(
execute block as
  declare i integer = 0;
  declare s timestamp;
begin
  while (i < %1) do
  begin
    insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, CALENDARORDER, SYSUNIQUEID)
    values ('Tech ' || lpad(:i, 3, '0'), 'Employee', 'Active', :i, 700000 + :i);
    i = i + 1;
  end
  i = 0;
  while (i < %3) do
  begin
    insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BOOKINGSTATUS, SYSUNIQUEID)
    values ('B' || :i, 'Open', 'Customer ' || mod(:i, 50), 'Booked In', 800000 + :i);
    insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKSTATUS, TASKSTARTTIME)
    values ('B' || :i, 'Fit', 10, 'InProgress', '09:00');
    i = i + 1;
  end
  i = 0;
  while (i < %2) do
  begin
    s = dateadd((480 + mod(:i, 8) * 60) minute to cast(dateadd(mod(:i, 90) - 45 day to current_date) as timestamp));
    insert into JOBTASKRESOURCES (ORDERNUMBER, TASKNAME, RESOURCETYPE, RESOURCENAME, CALENDARRESOURCEID,
                                  RESOURCESTATUS, RESOURCESTART, RESOURCEFINISH, TASKSTATUS, BOOKINGSTATUS,
                                  HEADERSYSUNIQUEID)
    values ('B' || mod(:i, %3), 'Fit', 'Employee', 'Tech ' || lpad(mod(:i, %1), 3, '0'), 700000 + mod(:i, %1),
            'Assigned', :s, dateadd(60 minute to :s), 'InProgress', 'Booked In', 800000 + mod(:i, %3));
    i = i + 1;
  end
  i = 0;
  while (i < %4) do
  begin
    insert into JOBLINESACTUALS (ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, EMPLOYEENAME, ACTUALDATE, ACTUALQTY)
    values ('B' || mod(:i, %3), 'Fit', 'Labour Code', 'FITTING', 'Tech ' || lpad(mod(:i, %1), 3, '0'),
            dateadd(mod(:i, 90) - 45 day to current_date), 1 + mod(:i, 4) * 0.5);
    i = i + 1;
  end
  insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, SYSUNIQUEID) values ('DROP', 'Open', 'Customer 1', 900000);
  update JOBCALENDARRULES set CALENDARDAYSBACK = 45, CALENDARDAYSFORWARD = 45;
  i = 0;
  while (i < %5) do
  begin
    insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, DURATIONSCALE)
    values ('DROP', 'Task ' || :i, 10 * (:i + 1), 30, 'Minutes');
    i = i + 1;
  end
end)";

// repaint() draws before it returns, where update() would only queue the drawing and leave it out
// of the time. The scheduler must be visible, since a hidden widget is not painted.
double paintOnce(ui::TScheduler *s)
{
    QElapsedTimer t;
    t.start();
    s->repaint();
    return bench::msSince(t);
}

// The screen's statements run directly, every row fetched.
double plainStatements(db::Database &d, const QDate &From, const QDate &To)
{
    QElapsedTimer t;
    t.start();
    // The three selects share one transaction, and its start and end count in the time returned.
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        for (const char *sql :
             {"select ORDERNUMBER, TASKNAME, RESOURCESTART, RESOURCEFINISH, TASKSTATUS, RESOURCESTATUS, TASKSTATUSID, "
              "TRACKINGCOLOUR, CALENDARRESOURCEID, SYSUNIQUEID, TASKCUSTOMER, ORDERANDTASK, TASKINSTRUCTIONS, "
              "RESOURCEINSTRUCTIONS, ACTUALRECORD from JOBTASKRESOURCES where BOOKINGSTATUS = 'Booked In' and "
              "TASKSTATUS <> 'Closed' and RESOURCESTART >= :F and RESOURCEFINISH <= :T",
              "select RESOURCETYPE, RESOURCENAME, DEPARTMENTCODE, SYSUNIQUEID from RESOURCEMASTER where "
              "RESOURCESTATUS <> 'InActive' order by CALENDARORDER",
              "select SYSUNIQUEID, ORDERNUMBER, ORDERDESCRIPTION, JOBTYPE, REQUIREDDATE, CUSTOMER from JOBHEADER "
              "where BOOKINGSTATUS <> 'Booked In' order by SYSDATECREATED"}) {
            db::Query q(&d, QLatin1String(sql), &tr);
            // Only the allocations select carries :F and :T; the other two take no parameters and
            // run as they stand.
            if (q.paramNames().contains(QStringLiteral("F"))) {
                q.setParam(QStringLiteral("F"), From.startOfDay());
                // The upper bound is the midnight after To, so the last day counts in full. With
                // To on the 14th, an allocation finishing at 17:00 that day is read; a bound at
                // the start of the 14th would drop it.
                q.setParam(QStringLiteral("T"), To.addDays(1).startOfDay());
            }
            q.execute();
            // The loop is empty on purpose: fetching the rows is the work being timed, and nothing
            // is done with their values.
            while (q.next()) {
            }
        }
    });
    return bench::msSince(t);
}

// Opens the calendar three times and measures the plain statements after each opening. The
// refreshes and drags are measured on the first calendar only, so their medians come from one
// screen. Run it with the resources and allocations already in the database.
void benchScreen(db::Database &d)
{
    std::vector<double> opens, plains, refreshes, drags;
    // Set once, in the first run, from a single measurement; the refresh ratio at the end divides
    // by it, so that run must keep setting it.
    double refreshPlain = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        // Construction is inside the timed stretch, so whatever the screen does in its constructor
        // counts as part of opening it.
        auto *calendar = new jobs::TfrmJobCalendar();
        calendar->resize(1366, 768);
        calendar->show();
        QCoreApplication::processEvents();
        // Painting is forced here so that the opening time includes a full drawing of the
        // scheduler, whether or not the event loop has drawn it already.
        calendar->Scheduler->repaint();
        opens.push_back(bench::msSince(t));
        ui::TScheduler *s = calendar->Scheduler;
        // The page size changes after the opening has been timed, so it affects the paints of the
        // plain measure, the refreshes and the drags, but not the opening figure.
        s->setResourcesPerPage(30);
        if (run == 0)
            std::printf("# the calendar shows %lld bars and %lld resources\n", qint64(s->events().size()),
                        qint64(s->resources().size()));
        // The range comes from the calendar's own horizon, so the plain select covers the same
        // days as the screen.
        plains.push_back(plainStatements(d, calendar->HorizonFrom(), calendar->HorizonTo()) + paintOnce(s));
        if (run == 0) {
            // The refresh reads the horizon as the rules set it once shown.
            calendar->RefreshMaster(false);
            std::printf("# the refresh reads %d allocations\n", calendar->AllocationCount());
            const double plainRefresh = plainStatements(d, calendar->HorizonFrom(), calendar->HorizonTo()) +
                                        paintOnce(s);
            bench::note("jobcal_refresh_plain", plainRefresh, "ms for its plain statements and one paint");
            refreshPlain = plainRefresh;
            for (int r = 0; r < 7; ++r) {
                QElapsedTimer refresh;
                refresh.start();
                calendar->RefreshMaster(false);
                s->repaint();
                refreshes.push_back(bench::msSince(refresh));
            }
            // A bar an hour later and back, each posted and painted.
            int bar = -1;
            // Takes the first bar that is not an actual record; an ACTUALRECORD of null or 0
            // counts as planned. If there is none, bar stays -1 and the drag loop below does not
            // run.
            for (int e = 0; e < s->events().size() && bar < 0; ++e)
                if (s->events().at(e).custom.value(QStringLiteral("ACTUALRECORD")).toInt() != 1)
                    bar = e;
            for (int r = 0; r < 7 && bar >= 0; ++r) {
                ui::TSchedulerChange change;
                change.kind = ui::TSchedulerChange::Kind::Move;
                change.event = bar;
                // The bar is read afresh each round, because the new times are worked out from
                // where the last drag left it.
                change.before = s->events().at(bar);
                // Even rounds move the bar an hour later and odd rounds an hour back. A bar at
                // 09:00 goes to 10:00, then 09:00 and so on; the seventh round leaves it at 10:00,
                // and that is where the next opening finds it.
                const int hours = r % 2 == 0 ? 1 : -1;
                change.start = change.before.start.addSecs(3600 * hours);
                change.finish = change.before.finish.addSecs(3600 * hours);
                // The resource stays the same, so this is a move in time only.
                change.resourceKey = change.before.resourceKey;
                QElapsedTimer drag;
                drag.start();
                // A refused change ends the benchmark, as the median would otherwise include drags
                // that posted nothing.
                if (!s->applyChange(change))
                    throw std::runtime_error("the calendar refused the drag");
                s->repaint();
                drags.push_back(bench::msSince(drag));
            }
        }
        delete calendar;
    }
    bench::note("jobcal_open_plain", bench::median(plains), "ms for the plain statements and one paint");
    bench::report("jobcal_open", bench::median(opens), "ms");
    bench::report("jobcal_open_ratio", bench::median(opens) / bench::median(plains), "x");
    bench::report("jobcal_refresh", bench::median(refreshes), "ms");
    bench::report("jobcal_refresh_ratio", bench::median(refreshes) / refreshPlain, "x");
    bench::report("jobcal_drag_post", bench::median(drags), "ms");
}

// The order of the measures matters: the first update makes the actuals' allocations, which the
// later updates must find in place, and the screen comes last so that it shows them too.
void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            // arg() fills the lowest numbered marker left, wherever it stands in the text, so
            // these calls must keep the order of %1 to %5: resources, allocations, jobs, actuals,
            // tasks.
            db::execSql(d,
                        QString::fromLatin1(kFill)
                            .arg(kResources)
                            .arg(kAllocations)
                            .arg(kJobs)
                            .arg(kActuals)
                            .arg(kBookedTasks),
                        {}, &t);
        });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &d = *dm.IBDatabase;
    auto updateActuals = [&] {
        // Each call has its own transaction, so the time of an update includes starting and ending
        // it.
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("execute procedure UPDATE_JOBTASKRESOURCESACTUAL"), {}, &t);
        });
    };
    // The first run makes the actuals' allocations.
    QElapsedTimer first;
    first.start();
    updateActuals();
    bench::note("jobcal_update_actual_first", bench::msSince(first), "ms making every actual's allocation");
    std::printf("# %s allocations, %s of them actual records, %s labour actuals\n",
                qPrintable(db::selectValue(d, QStringLiteral("select count(*) from JOBTASKRESOURCES")).toString()),
                qPrintable(db::selectValue(d, QStringLiteral("select count(*) from JOBTASKRESOURCES where "
                                                             "ACTUALRECORD = 1"))
                               .toString()),
                qPrintable(db::selectValue(d, QStringLiteral("select count(*) from JOBLINESACTUALS")).toString()));

    // The drop of the 20-task job on one resource.
    std::vector<double> bookings;
    // Tech 007 has planned work only 38 and 8 days back and 22 days ahead (i mod 90 is 7, 37 or
    // 67), so a start 7 days ahead falls on a day the fill left free.
    const QDateTime start(QDate::currentDate().addDays(7), QTime(9, 0));
    for (int run = 0; run < kRuns; ++run) {
        // The booking of the run before is undone ahead of the timer, so each run books a job
        // without allocations and the clean-up is not counted.
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("delete from JOBTASKRESOURCES where ORDERNUMBER = 'DROP'"), {}, &t);
            db::execSql(d, QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Not Booked In' where ORDERNUMBER = "
                                          "'DROP'"),
                        {}, &t);
        });
        QElapsedTimer t;
        t.start();
        // The name and the key must belong to the same resource: the fill gives Tech 007 the key
        // 700000 + 7.
        const jobs::calendar::BookingResult result =
            jobs::calendar::BookJobOnResources(QStringLiteral("DROP"), QStringLiteral("Tech 007"), 700007, start);
        bookings.push_back(bench::msSince(t));
        // A failed booking stops the benchmark with its error text, so a quick failure cannot pass
        // for a quick booking.
        if (!result.Booked)
            throw std::runtime_error(result.Error.toStdString());
        if (run == 0)
            std::printf("# the job booked with %s allocations, %lld minutes\n",
                        qPrintable(db::selectValue(d, QStringLiteral("select count(*) from JOBTASKRESOURCES where "
                                                                     "ORDERNUMBER = 'DROP'"))
                                       .toString()),
                        result.TotalMinutes);
    }
    bench::report("jobcal_bookjob_20tasks", bench::median(bookings), "ms");

    // Nothing new for the actuals' allocations against one plain select.
    std::vector<double> updates, plain;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        updateActuals();
        updates.push_back(bench::msSince(t));
        // restart() sets the timer back to zero, which keeps the update's time out of the plain
        // select's.
        t.restart();
        int rows = 0;
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
            // The fill gives every actual the code type 'Labour Code', so the condition leaves
            // none of its 20,000 rows out.
            db::Query q(&d, QStringLiteral("select * from JOBLINESACTUALS where CODETYPE = 'Labour Code'"), &tr);
            q.execute();
            while (q.next())
                ++rows;
        });
        plain.push_back(bench::msSince(t));
        if (run == 0)
            std::printf("# %d labour actuals read by the plain select\n", rows);
    }
    bench::note("jobcal_update_actual", bench::median(updates), "ms with nothing new");
    bench::note("jobcal_update_actual_plain", bench::median(plain), "ms for the plain select of the actuals");
    bench::report("jobcal_update_actual_ratio", bench::median(updates) / bench::median(plain), "x");

    // By now the database also holds the allocations of DROP from the last booking run, which is
    // not undone.
    benchScreen(d);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(
        argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/jobcalendar.fdb")); });
}
