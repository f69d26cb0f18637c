// The assignment board's unassigned lists and drops over a busy firm:
// 20,000 unassigned job tasks, 300 resources, 5,000 bars. Measures the
// "Jobs" list's first page with the profile's conditions against the same
// page without them, a drop (the creation, the list's first page again and
// the resource's bars of the day read again) against the same statements
// run plainly, and a bar move with its checks and its write.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "service/assignmentroutines.h"
#include "service/board/barchecks.h"
#include "service/board/unassignedlists.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

// These sizes are pasted into the fill's SQL and into the cached company's name; 2,000 jobs of 10
// tasks make the 20,000 tasks. A task's key is 1000000 + job * 100 + task, so kTasksPerJob must
// not pass 100: task 101 of job 1 would get 1000201, the key of task 1 of job 2.
constexpr int kJobs = 2000;
constexpr int kTasksPerJob = 10;
constexpr int kResources = 300;
constexpr int kBars = 5000;
// The drops take a new job and a new employee in each run, numbered from 1, so this must stay
// within kJobs and kResources.
constexpr int kRuns = 11;

// Fills the empty company in one transaction. The keys are computed rather than drawn from
// sequences, because benchOn works out the same keys again to name tasks and employees without
// looking them up.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')"), {}, &t);
        // The doubled apostrophe is SQL quoting; the stored value holds a single one, so the
        // condition built from it has to cope with a quote inside a value. It matches every tenth
        // job below, which is 200 jobs with 2,000 tasks.
        db::execSql(d, QStringLiteral("insert into ASSIGNMENTCONDITIONS (PROFILENAME, CONDITIONTYPE, INCLUDEOREXCLUDE, "
                                      "CONDITIONALVALUE) values ('SERVICE', 'Job Type', 'Exclude', 'O''Neil Works')"),
                    {}, &t);
        // Employee n gets the key 100000 + n, so 'Employee 1' is 100001, the key that the bars,
        // the drops and the moves count from.
        db::execSql(d,
                    QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                   "insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, "
                                   "CALENDARORDER) values (100000 + :i, 'Employee ' || :i, 'Employee', 'Active', :i); "
                                   "i = i + 1; end end")
                        .arg(kResources),
                    {}, &t);
        // Job 3 becomes 'B3', and its fifth task gets sequence 50 and key 1000305. Jobs 10, 20, 30
        // and so on carry the excluded type.
        db::execSql(d,
                    QStringLiteral("execute block as declare j integer = 1; declare k integer; begin "
                                   "while (j <= %1) do begin "
                                   "insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, JOBTYPE, REQUIREDDATE) values "
                                   "('B' || :j, 'Open', iif(mod(:j, 10) = 0, 'O''Neil Works', 'Service'), "
                                   "current_date + mod(:j, 30)); k = 1; while (k <= %2) do begin "
                                   "insert into JOBTASKS (ORDERNUMBER, TASKSEQUENCE, TASKNAME, SYSUNIQUEID) values "
                                   "('B' || :j, :k * 10, 'TASK' || :k, 1000000 + :j * 100 + :k); k = k + 1; end "
                                   "j = j + 1; end end")
                        .arg(kJobs)
                        .arg(kTasksPerJob),
                    {}, &t);
        // Bar 45 starts 5 hours (45 mod 40) after midnight of the third day from today (45 mod
        // 14), lasts an hour, belongs to 'Employee 46' with key 100046, and refers to task 1004601
        // of 'B46'. As hours run to 39, a bar can start on the day after its base day; the last
        // ones end at 16:00 on day 14. The references name just the first task of a job, and 5,000
        // bars go round all 2,000 jobs, so tasks 2 to 10 stay unassigned.
        db::execSql(d,
                    QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                   "insert into ASSIGNMENTHEADER (ASSIGNMENTID, ASSIGNMENTTYPE, ASSIGNMENTSTART, "
                                   "ASSIGNMENTSTOP) values (:i, 'Job', dateadd(mod(:i, 40) * 60 minute to "
                                   "cast(current_date + mod(:i, 14) as timestamp)), dateadd(mod(:i, 40) * 60 + 60 "
                                   "minute to cast(current_date + mod(:i, 14) as timestamp))); "
                                   "insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, RESOURCENAME, "
                                   "CALENDARRESOURCEID, RESOURCESTARTTIME, RESOURCEFINISHTIME) values (:i, 'Employee', "
                                   "'Employee ' || (mod(:i, %2) + 1), 100001 + mod(:i, %2), "
                                   "dateadd(mod(:i, 40) * 60 minute to cast(current_date + mod(:i, 14) as timestamp)), "
                                   "dateadd(mod(:i, 40) * 60 + 60 minute to cast(current_date + mod(:i, 14) as "
                                   "timestamp))); "
                                   "insert into ASSIGNMENTREFERENCES (ASSIGNMENTID, ASSIGNMENTTYPE, SOURCEID, "
                                   "SOURCEORDERNUMBER) values (:i, 'Job', 1000000 + (mod(:i, %3) + 1) * 100 + 1, "
                                   "'B' || (mod(:i, %3) + 1)); i = i + 1; end end")
                        .arg(kBars)
                        .arg(kResources)
                        .arg(kJobs),
                    {}, &t);
        // The loop above numbered its assignments 1 to 5,000 itself, without this sequence. Moving
        // the sequence to 100000 keeps numbers drawn from it later clear of those rows.
        db::execSql(d, QStringLiteral("alter sequence ASSIGNMENTID restart with 100000"), {}, &t);
    });
}

// The first page of the "Jobs" list as the board opens it.
double firstPage(db::Database &d, db::Transaction *read, const QString &Condition, int *Rows)
{
    // A new dataset for each call, so no rows or prepared state of an earlier page shorten the
    // measured opening.
    db::SqlDataSet list(&d);
    list.setTransaction(read);
    // The list is picked by position: if the order of the tabs changes, another list is measured
    // under the same figure names.
    service::PrepareUnassignedList(list, service::UnassignedTabs().at(0));
    // The condition has to be in place before open(), which runs the statement. The plain runs
    // pass an empty string here, so both variants take the same path.
    service::ApplyViewCondition(list, Condition);
    // The clock starts after the statement is put together, so the figure covers the opening
    // alone.
    QElapsedTimer t;
    t.start();
    list.open();
    const double ms = bench::msSince(t);
    *Rows = list.recordCount();
    return ms;
}

// Reads the bars that overlap one day of a resource: those starting before the next midnight and
// finishing after this one. A bar from 23:00 to 01:00 counts on both days, while one ending
// exactly at 00:00 does not count on the day that begins then.
double barsOfDay(db::Database &d, db::Transaction *read, qint64 Resource, const QDate &Day)
{
    QElapsedTimer t;
    t.start();
    db::Query q(&d,
                QStringLiteral("select SYSUNIQUEID, ASSIGNMENTSUBJECT, RESOURCESTARTTIME, RESOURCEFINISHTIME from "
                               "ASSIGNMENTRESOURCES where CALENDARRESOURCEID = :R and RESOURCESTARTTIME < :L and "
                               "RESOURCEFINISHTIME > :F"),
                read);
    q.setParam(QStringLiteral("R"), Resource);
    q.setParam(QStringLiteral("F"), QDateTime(Day, QTime(0, 0)));
    q.setParam(QStringLiteral("L"), QDateTime(Day.addDays(1), QTime(0, 0)));
    q.execute();
    // The rows are fetched and dropped; the loop is there so that the time includes fetching the
    // whole result and not just executing the statement.
    while (q.next()) {
    }
    return bench::msSince(t);
}

void benchOn(const QString &Path)
{
    // The name becomes "boardpanel-20000-300-5000". It tells companies apart by size alone, so a
    // change to the fill's SQL that leaves the sizes as they are also leaves the name as it is.
    bench::cachedCompany(Path, QStringLiteral("boardpanel-%1-%2-%3").arg(kJobs * kTasksPerJob).arg(kResources).arg(kBars),
                         [](const QString &File) {
                             bench::makeItemsCompany(File, 10);
                             bench::fillCompany(File, fill);
                         });
    core::TdmModule dm;
    bench::attachModule(dm, Path);
    db::Database &d = *dm.IBDatabase;
    db::Transaction *read = dm.ReadTransaction;

    // The call fills five conditions at once; the first is the one applied to the "Jobs" list, and
    // the other four are taken because the call returns them together.
    QString conditions[5];
    service::GetAssignmentConditions(QStringLiteral("SERVICE"), false, conditions[0], conditions[1], conditions[2],
                                     conditions[3], conditions[4]);
    std::vector<double> plain, conditioned;
    int rows = 0, plainRows = 0;
    // The two variants take turns within a run, so a slow spell of the machine falls on both and
    // largely cancels out of the ratio.
    for (int i = 0; i < kRuns; ++i) {
        plain.push_back(firstPage(d, read, QString(), &plainRows));
        conditioned.push_back(firstPage(d, read, conditions[0], &rows));
    }
    bench::note("jobs_first_page_rows", rows, "rows");
    bench::report("board_jobs_list_first_page", bench::median(conditioned), "ms");
    // A ratio of medians: 12 ms with the conditions against 10 ms without them reports 1.2.
    bench::report("board_jobs_list_conditions_vs_plain", bench::median(conditioned) / bench::median(plain), "x");

    // A drop: the creation, then the list and the resource's day again.
    std::vector<double> drops, plainDrops;
    // The filled bars end by day 14, so day 20 holds none of them, and the day read back shows
    // just what the drops put there.
    const QDate day = QDate::currentDate().addDays(20);
    for (int i = 0; i < kRuns; ++i) {
        // Run 0 drops task 1000105 on employee 100001, run 10 drops task 1001105 on 100011. A new
        // task and employee each time keep one run's assignment from getting in the way of the
        // next.
        const qint64 resource = 100001 + i;
        const QString key = QString::number(1000000 + (i + 1) * 100 + 5);
        QElapsedTimer t;
        t.start();
        service::CreateAssignment(QStringLiteral("Job"), key, QDateTime(day, QTime(10, 0)), resource, false,
                                  QStringLiteral("SERVICE"));
        // Commits the read transaction but keeps it open for the reads that follow. The plain half
        // does the same at the same point, so this step weighs equally on both sides of the ratio.
        read->commitRetaining();
        // Reading the conditions again is part of the timed drop. The plain half reuses the
        // strings read here, so this cost shows up in the ratio.
        service::GetAssignmentConditions(QStringLiteral("SERVICE"), false, conditions[0], conditions[1],
                                         conditions[2], conditions[3], conditions[4]);
        firstPage(d, read, conditions[0], &rows);
        barsOfDay(d, read, resource, day);
        drops.push_back(bench::msSince(t));

        // Task 6 of the same job, placed at 12:00 instead of 10:00, so the plain half repeats
        // neither the task nor the start time of the drop just made.
        const QString other = QString::number(1000000 + (i + 1) * 100 + 6);
        t.restart();
        // The creation happens as a result of selecting from the procedure, so this select needs a
        // writing transaction of its own and not the shared read transaction.
        db::runInOwnTransaction(d, [&](db::Transaction &w) {
            db::selectValue(d,
                            QStringLiteral("select ASSIGNMENTID from CREATE_ASSIGNMENTS('Job', :K, :S, :R, 0, "
                                           "'SERVICE')"),
                            {{QStringLiteral("K"), other},
                             {QStringLiteral("S"), QDateTime(day, QTime(12, 0))},
                             {QStringLiteral("R"), resource}},
                            &w);
        });
        read->commitRetaining();
        firstPage(d, read, conditions[0], &rows);
        barsOfDay(d, read, resource, day);
        plainDrops.push_back(bench::msSince(t));
    }
    bench::report("board_drop_to_bar_shown", bench::median(drops), "ms");
    bench::report("board_drop_vs_plain", bench::median(drops) / bench::median(plainDrops), "x");

    // A bar moved an hour later with every check, then written.
    std::vector<double> moves;
    for (int i = 0; i < kRuns; ++i) {
        // Takes rows 0, 7, 14 up to 70 in key order, so each run moves a different bar. The lookup
        // comes before the clock starts.
        const qint64 bar = db::selectValue(d, QStringLiteral("select first 1 skip %1 SYSUNIQUEID from "
                                                             "ASSIGNMENTRESOURCES order by SYSUNIQUEID")
                                                  .arg(i * 7),
                                           {}, read)
                               .toLongLong();
        service::TBarMove m;
        m.BarKey = bar;
        m.AssignmentType = QStringLiteral("Job");
        m.DisplayMode = QStringLiteral("Resource");
        // Old and new resource are the same, so the move is one in time alone: from 9:00-10:00 to
        // 10:00-11:00, two days from today and well inside the window of 7 days back and 30
        // forward.
        m.OldResourceKey = m.NewResourceKey = 100001;
        m.NewResourceName = QStringLiteral("Employee 1");
        m.OldStart = QDateTime(QDate::currentDate().addDays(2), QTime(9, 0));
        m.OldFinish = m.OldStart.addSecs(3600);
        m.NewStart = m.OldStart.addSecs(3600);
        m.NewFinish = m.OldFinish.addSecs(3600);
        m.Today = QDate::currentDate();
        m.DaysBack = 7;
        m.DaysForward = 30;
        QElapsedTimer t;
        t.start();
        // The write follows just when the checks accept the move; the sample below is taken in
        // either case.
        if (service::CheckBarMove(m).Accepted)
            db::runInOwnTransaction(d, [&](db::Transaction &w) {
                db::execSql(d,
                            QStringLiteral("update ASSIGNMENTRESOURCES set RESOURCESTARTTIME = :S, "
                                           "RESOURCEFINISHTIME = :F where SYSUNIQUEID = :K"),
                            {{QStringLiteral("S"), m.NewStart}, {QStringLiteral("F"), m.NewFinish},
                             {QStringLiteral("K"), bar}},
                            &w);
            });
        moves.push_back(bench::msSince(t));
    }
    bench::report("board_bar_move_with_checks", bench::median(moves), "ms");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/board.fdb")); });
}
