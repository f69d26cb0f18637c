// The scheduling board over 50,000 scheduled rows on 50 labour codes over
// 90 days, embedded, the window 1366 by 768:
// - the board made and shown until its grid holds its first page (the
//   check lists and the utilization of the first row included);
// - "Graphical Schedule" entered (the scheduler bound to every row and the
//   labour codes) and painted once.
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "inventory/scheduling/frmconstraintscheduling.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/scheduler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kCodes = 50;
constexpr int kRows = 50000;
constexpr int kRuns = 5;

// The codes, the definition and the rows: each code's rows one after the
// other through its working days, two to five hours each.
const char *const kFill = R"(
execute block as
  declare i integer = 0;
  declare s timestamp;
  declare h integer;
begin
  while (i < %1) do
  begin
    insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, REQUIRESSCHEDULING, DAILYCAPACITY,
                              NOOFRESOURCES, SYSUNIQUEID)
    values ('CODE' || lpad(:i, 2, '0'), 'Code ' || :i, 'DEPT' || mod(:i, 5), 1, 8, 1, 600000 + :i);
    i = i + 1;
  end
  insert into SCHEDULEDEFINITION (SYSUNIQUEID, SCHEDULESTYLE, SCHEDULEDATEFROM, SYSDATECREATED)
  values (599999, 'Planned Schedule', current_date, current_timestamp);
  i = 0;
  while (i < %2) do
  begin
    h = 2 + mod(:i, 4);
    s = dateadd((480 + mod(:i / %1, 2) * 240) minute to cast(dateadd(mod(:i / (%1 * 2), 90) day to current_date)
        as timestamp));
    insert into SCHEDULERESOURCES (SYSUNIQUEID, ASSEMBLYORJOB, ORDERNUMBER, ORDERDESCRIPTION, STEPORTASK,
                                   STEPORTASKSEQ, LABOURCODE, LABOURDESCRIPTION, DEPARTMENTCODE, SCHEDULETIME,
                                   SCHEDULEENDTIME, SCHEDULEHOURS, REMAININGHOURS, NOOFRESOURCES, RESOURCEID,
                                   SCHEDULECAPTION, SCHEDULEFIXED)
    values (1000000 + :i, 'Assembly Order', 'AO' || (:i / 5), 'Product ' || mod(:i, 200), 'Step ' || mod(:i, 5),
            mod(:i, 5) + 1, 'CODE' || lpad(mod(:i, %1), 2, '0'), 'Code ' || mod(:i, %1), 'DEPT' || mod(:i, 5), :s,
            dateadd(:h hour to :s), :h, :h, 1, 600000 + mod(:i, %1), 'AO' || (:i / 5), 0);
    i = i + 1;
  end
end)";

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QString::fromLatin1(kFill).arg(kCodes).arg(kRows), {}, &t);
        });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &d = *dm.IBDatabase;
    std::printf("# %s scheduled rows on %s codes\n",
                qPrintable(db::selectValue(d, QStringLiteral("select count(*) from SCHEDULERESOURCES")).toString()),
                qPrintable(db::selectValue(d, QStringLiteral("select count(*) from LABOURMASTER")).toString()));

    // The board made and shown until its first page is on the screen.
    std::vector<double> firstPage, gantt;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        auto *board = new inventory::TfrmConstraintScheduling;
        board->resize(1366, 768);
        board->show();
        settle();
        board->repaint();
        firstPage.push_back(bench::msSince(t));
        if (run == 0)
            std::printf("# %d rows on the first page\n", board->qryScheduledResources_->recordCount());
        if (board->qryScheduledResources_->isEmpty())
            throw std::runtime_error("the board shows no rows");

        // "Graphical Schedule" bound to every row and painted.
        t.restart();
        board->pcSchedule->setCurrentWidget(board->tsGraphical);
        settle();
        board->Scheduler->repaint();
        gantt.push_back(bench::msSince(t));
        if (run == 0)
            std::printf("# %lld bars on %lld resources bound\n", qint64(board->Scheduler->events().size()),
                        qint64(board->Scheduler->resources().size()));
        delete board;
        settle();
    }
    bench::report("scheduling_board_first_page", bench::median(firstPage), "ms");
    bench::report("scheduling_gantt_paint", bench::median(gantt), "ms");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(
        argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/schedulingboard.fdb")); });
}
