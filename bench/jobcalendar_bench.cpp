// The job calendar's database work, embedded, over 300 resources, 30,000
// planned allocations over 90 days and 20,000 labour actuals on 2,000
// booked jobs:
// - BookJobOnResources of a job of 20 tasks (laid out, allocated, the
//   header booked, one unit of work), the job unbooked again between runs;
// - UPDATE_JOBTASKRESOURCESACTUAL when every actual has its allocation
//   already (what every reload of the calendar runs) against one plain
//   select of the labour actuals, every row fetched.
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/calendar/calendarbooking.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kResources = 300;
constexpr int kAllocations = 30000;
constexpr int kJobs = 2000;
constexpr int kActuals = 20000;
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
  i = 0;
  while (i < %5) do
  begin
    insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKESTIMATEDDURATION, DURATIONSCALE)
    values ('DROP', 'Task ' || :i, 10 * (:i + 1), 30, 'Minutes');
    i = i + 1;
  end
end)";

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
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
    const QDateTime start(QDate::currentDate().addDays(7), QTime(9, 0));
    for (int run = 0; run < kRuns; ++run) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("delete from JOBTASKRESOURCES where ORDERNUMBER = 'DROP'"), {}, &t);
            db::execSql(d, QStringLiteral("update JOBHEADER set BOOKINGSTATUS = 'Not Booked In' where ORDERNUMBER = "
                                          "'DROP'"),
                        {}, &t);
        });
        QElapsedTimer t;
        t.start();
        const jobs::calendar::BookingResult result =
            jobs::calendar::BookJobOnResources(QStringLiteral("DROP"), QStringLiteral("Tech 007"), 700007, start);
        bookings.push_back(bench::msSince(t));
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
        t.restart();
        int rows = 0;
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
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
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(
        argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/jobcalendar.fdb")); });
}
