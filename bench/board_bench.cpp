// The assignment board over 300 resources and 5,000 bars in its 37-day
// window (7 days back, 30 forward), embedded, the window 1366 by 768:
// - RefreshMaster(true) with its one repaint against the plain statements
//   of the same work (the in-progress update, and the bars' and the
//   resources' statements as the datasets hold them, run directly) plus the
//   paint alone;
// - a "Customer" filter applied (its condition read and both bar datasets
//   reopened under it, one repaint);
// - the double-booking, overdue and sequence checks of the database against
//   the plain statements that find the same overlaps.
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/scheduler.h"
#include "service/assignmentroutines.h"
#include "service/board/frmassignmentboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <cstdio>

namespace {

constexpr int kResources = 300;
constexpr int kBars = 5000;
constexpr int kRuns = 7;
constexpr const char *kProfile = "BENCH";

// The profile over every employee, and the bars: each resource gets bars
// of two to five hours spread over the window,
// two a day, so that some overlap, each booked for one of 50 customers.
const char *const kFill = R"(
execute block as
  declare i integer = 0;
  declare r integer;
  declare d integer;
  declare s timestamp;
begin
  insert into ASSIGNMENTPROFILE (PROFILENAME, EMPLOYEESINCLUDED, ASSETSINCLUDED, DAYSBACK, DAYSFORWARD,
                                 DOUBLEBOOKEDWARNING, OVERDUEWARNING, OUTOFSEQUENCEWARNING)
  values ('BENCH', 1, 1, 7, 30, 1, 1, 1);
  while (i < %1) do
  begin
    insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, CALENDARORDER, SYSUNIQUEID)
    values ('Tech ' || lpad(:i, 3, '0'), 'Employee', 'Active', :i, 700000 + :i);
    i = i + 1;
  end
  i = 0;
  while (i < %2) do
  begin
    r = mod(i, %1);
    d = mod(i / (2 * %1), 37) - 7;
    s = dateadd((420 + mod(i * 7, 9) * 60) minute to cast(dateadd(d day to current_date) as timestamp));
    insert into ASSIGNMENTHEADER (ASSIGNMENTID, ASSIGNMENTICON, ASSIGNMENTTYPE, ASSIGNMENTSTART, ASSIGNMENTSTOP,
                                  ASSIGNMENTSUBJECT, HIGHLIGHTCOLOUR, SYSUNIQUEID)
    values (:i + 1, 'Single', 'Job', :s, dateadd((120 + mod(:i, 4) * 60) minute to :s), 'Job ' || :i, 14982788,
            800000 + :i);
    insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, ASSIGNMENTSUBJECT, RESOURCETYPE, RESOURCENAME, RESOURCESTARTTIME,
                                     RESOURCEFINISHTIME, CALENDARRESOURCEID, ASSIGNMENTICON, NOOFRESOURCES,
                                     ASSIGNMENTTYPE, HIGHLIGHTCOLOUR, SYSUNIQUEID)
    values (:i + 1, 'Job ' || :i, 'Employee', 'Tech ' || lpad(:r, 3, '0'), :s,
            dateadd((120 + mod(:i, 4) * 60) minute to :s), 700000 + :r, 'Single', 1, 'Job', 14982788, 900000 + :i);
    insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTSUBJECT, ASSIGNMENTTYPE, ASSIGNMENTREFERENCE,
                                      RESOURCESTARTTIME, RESOURCEFINISHTIME, CALENDARRESOURCEID, CUSTOMER,
                                      REQUIREDDATE, SYSUNIQUEID)
    values (:i + 1, 'Job ' || :i, 'Job', 'J' || :i, :s, dateadd(120 minute to :s), -(:i + 1),
            'Customer ' || mod(:i, 50), dateadd(10 day to current_date), 1000000 + :i);
    i = i + 1;
  end
end)";

// The overlaps of each resource's bars in the window, found with one plain
// statement: what the double-booking check looks for.
const char *const kPlainOverlaps = R"(
select A.ASSIGNMENTID, A.RESOURCENAME, O.ASSIGNMENTSUBJECT, O.RESOURCESTARTTIME, O.RESOURCEFINISHTIME
  from ASSIGNMENTRESOURCES A
  join ASSIGNMENTRESOURCES O on O.CALENDARRESOURCEID = A.CALENDARRESOURCEID and O.SYSUNIQUEID <> A.SYSUNIQUEID
   and O.RESOURCESTARTTIME < A.RESOURCEFINISHTIME and O.RESOURCEFINISHTIME > A.RESOURCESTARTTIME
 where cast(A.RESOURCEFINISHTIME as date) >= current_date - 7 and cast(A.RESOURCESTARTTIME as date) <= current_date + 30
   and A.ACTUALFLAG is distinct from 1)";

double paintOnce(ui::TScheduler *s)
{
    QElapsedTimer t;
    t.start();
    s->repaint();
    return bench::msSince(t);
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QString::fromLatin1(kFill).arg(kResources).arg(kBars), {}, &t);
        });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &d = *dm.IBDatabase;

    std::printf("# %s resources, %s bars in the company\n",
                qPrintable(db::selectValue(d, QStringLiteral("select count(*) from RESOURCEMASTER")).toString()),
                qPrintable(db::selectValue(d, QStringLiteral("select count(*) from ASSIGNMENTRESOURCES")).toString()));
    auto *board = new service::TfrmAssignmentBoard(QLatin1String(kProfile));
    board->ShowBoard();
    board->resize(1366, 768);
    board->show();
    QCoreApplication::processEvents();
    ui::TScheduler *s = board->Scheduler;
    s->setResourcesPerPage(30);
    board->RefreshMaster(true);
    QCoreApplication::processEvents();
    std::printf("# %lld bars and %lld resources shown\n", qint64(s->events().size()), qint64(s->resources().size()));
    if (s->resources().size() < kResources || s->events().size() < kBars)
        throw std::runtime_error("the board does not show every bar and resource");

    // The refresh with its one repaint.
    std::vector<double> refresh, plain, paints;
    for (int run = 0; run < kRuns; ++run) {
        const int before = s->paintCount();
        QElapsedTimer t;
        t.start();
        board->RefreshMaster(true);
        s->repaint();
        refresh.push_back(bench::msSince(t));
        if (run == 0)
            std::printf("# %d paint(s) for one refresh\n", s->paintCount() - before);

        // The statements the refresh runs, run directly: the in-progress
        // update, the bars and the resources.
        QElapsedTimer direct;
        direct.start();
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
            db::execSql(d, QStringLiteral("execute procedure ASSIGNMENTACTUALS_INPROGRESS"), {}, &tr);
        });
        const double inProgressMs = bench::msSince(direct);
        int bars = 0, resources = 0;
        const double barsMs = bench::timeDirectRuns(dm, *board->CurrentMaster(), 1, &bars).front();
        const double resourcesMs = bench::timeDirectRuns(dm, *board->qryEmployeeMaster_, 1, &resources).front();
        const double paintMs = paintOnce(s);
        plain.push_back(inProgressMs + barsMs + resourcesMs + paintMs);
        paints.push_back(paintMs);
    }
    const double refreshMs = bench::median(refresh), plainMs = bench::median(plain);
    bench::note("board_paint", bench::median(paints), "ms for one paint of the board");
    bench::note("board_refresh_plain", plainMs, "ms for the plain statements and the paint");
    bench::report("board_refresh_ratio", refreshMs / plainMs, "x");
    bench::report("board_refresh", refreshMs, "ms");

    // A "Customer" filter applied, and released outside the timing.
    std::vector<double> filter, filterPlain;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        board->SetSingleFilter(service::GetFilterCondition(QStringLiteral("Customer"),
                                                           QStringLiteral("Customer %1").arg(run + 1), 7));
        s->repaint();
        filter.push_back(bench::msSince(t));
        if (run == 0)
            std::printf("# %lld bars under the filter\n", qint64(s->events().size()));
        int rows = 0;
        filterPlain.push_back(bench::timeDirectRuns(dm, *board->CurrentMaster(), 1, &rows).front());
        board->SetSingleFilter(QString());
    }
    bench::note("board_filter_plain", bench::median(filterPlain), "ms for the filtered statement run directly");
    bench::report("board_filter", bench::median(filter), "ms");

    // The warnings of the database against the plain overlaps.
    std::vector<double> warnings, overlaps;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
            db::execSql(d, QStringLiteral("execute procedure GENERATE_ASSIGNMENTWARNINGS(:P, :F)"),
                        {{QStringLiteral("P"), QLatin1String(kProfile)}, {QStringLiteral("F"), 30}}, &tr);
        });
        warnings.push_back(bench::msSince(t));
        t.restart();
        int found = 0;
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
            db::Query q(&d, QLatin1String(kPlainOverlaps), &tr);
            q.execute();
            while (q.next())
                ++found;
        });
        overlaps.push_back(bench::msSince(t));
        if (run == 0)
            std::printf("# %d overlapping pairs, %s warning rows\n", found,
                        qPrintable(db::selectValue(d, QStringLiteral("select count(*) from ASSIGNMENTWARNINGS"))
                                       .toString()));
    }
    bench::note("board_warnings", bench::median(warnings), "ms for the database's checks");
    bench::note("board_warnings_plain", bench::median(overlaps), "ms for the plain overlaps");
    bench::report("board_warnings_ratio", bench::median(warnings) / bench::median(overlaps), "x");

    board->close();
    delete board;
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/board.fdb")); });
}
