// "Projects" over 2,000 projects and 200,000 jobs, embedded: how soon the
// list shows its first rows when the screen opens from its open routine,
// and what the roll-up adds to saving a job's amount: the save of a job
// of a project of 50 jobs (its project recalculated by the database)
// against the same save of a job without a project plus the plain sums of
// that project's 50 jobs.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/frmprojects.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kProjects = 2000;
constexpr int kJobs = 200000;
// Jobs J000001 … J000050 are the measured project's; every 10th job after
// them has no project; the rest are spread over the other projects.
constexpr int kProjectJobs = 50;
constexpr int kRuns = 15;
constexpr int kSaveRuns = 41;

void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {"alter trigger JOBHEADER_SEARCH inactive", "alter trigger JOBHEADER_PROJECTROLLUP inactive"})
            db::execSql(d, QLatin1String(sql), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', "
                                      "'Trade')"),
                    {}, &t);
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO PROJECTMASTER (PROJECTNAME, PROJECTDESCRIPTION, PROJECTSTATUS, "
                                   "PROJECTFOR, CUSTOMERORCOMPANY, SYSUNIQUEID) VALUES ('P' || LPAD(CAST(:I AS "
                                   "VARCHAR(10)), 5, '0'), 'Harbour works', IIF(MOD(:I, 10) = 0, 'Closed', 'Open'), "
                                   "'Customer', 'Harbour Marine', GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END END")
                        .arg(kProjects),
                    {}, &t);
        db::execSql(d,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, CUSTOMER, ORDERDESCRIPTION, "
                        "PROJECTNAME, ORIGINALORDERAMOUNT, ORIGINALORDERCOST, ORDERSTARTDATE, ORDERFINISHDATE, "
                        "SYSUNIQUEID) VALUES ('J' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), "
                        "IIF(MOD(:I, 17) = 0, 'Lost', 'Open'), CURRENT_DATE, 'Harbour Marine', 'Service visit', "
                        "IIF(:I <= %2, 'P00001', IIF(MOD(:I, 10) = 0, NULL, "
                        "'P' || LPAD(CAST(2 + MOD(:I, %3 - 1) AS VARCHAR(10)), 5, '0'))), 100 + MOD(:I, 50), "
                        "60 + MOD(:I, 30), DATEADD(-MOD(:I, 300) DAY TO CURRENT_DATE), "
                        "DATEADD(MOD(:I, 200) DAY TO CURRENT_DATE), GEN_ID(SYSUNIQUEID, 1)); I = I + 1; END END")
                        .arg(kJobs)
                        .arg(kProjectJobs)
                        .arg(kProjects),
                    {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {"alter trigger JOBHEADER_SEARCH active", "alter trigger JOBHEADER_PROJECTROLLUP active"})
            db::execSql(d, QLatin1String(sql), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(30); BEGIN FOR SELECT PROJECTNAME FROM "
                                      "PROJECTMASTER INTO :N DO EXECUTE PROCEDURE PROJECT_RECALCULATE(:N); END"),
                    {}, &t);
    });
}

jobs::TfrmProjects *openProjects()
{
    jobs::ShowProjects(QString());
    return jobs::OpenProjectsScreen();
}

void closeProjects(jobs::TfrmProjects *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// One job's amount saved and committed, as the job screen's post does.
double saveAmount(db::Database &d, const QString &Number, int Amount)
{
    QElapsedTimer t;
    t.start();
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        db::execSql(d, QStringLiteral("update JOBHEADER set ORIGINALORDERAMOUNT = :A where ORDERNUMBER = :N"),
                    {{QStringLiteral("A"), Amount}, {QStringLiteral("N"), Number}}, &tr);
    });
    return bench::msSince(t);
}

// The plain sums of the project's jobs, read in a transaction of their own.
double plainSums(db::Database &d)
{
    QElapsedTimer t;
    t.start();
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        db::Query q(&d, QStringLiteral("select sum(ORIGINALORDERAMOUNT), sum(ORIGINALORDERCOST), "
                                       "sum(INVOICEDNETTAMOUNT), sum(JOBACTUALCOSTS), min(ORDERSTARTDATE), "
                                       "max(ORDERFINISHDATE) from JOBHEADER where PROJECTNAME = 'P00001' "
                                       "and ORDERSTATUS not in ('Lost', 'Quote')"),
                    &tr);
        q.execute();
        q.next();
        q.close();
    });
    return bench::msSince(t);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/projects.fdb");
    bench::makeItemsCompany(path, 0);
    QElapsedTimer made;
    made.start();
    bench::fillCompany(path, fill);
    std::printf("# %d projects and %d jobs added in %lld ms\n", kProjects, kJobs, made.elapsed());
    core::TdmModule dm;
    bench::attachModule(dm, path);
    jobs::RegisterProjectScreens();

    // --- the screen opening: its list's first rows on the screen
    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        jobs::TfrmProjects *f = openProjects();
        QCoreApplication::processEvents();
        openTimes.push_back(bench::msSince(t));
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0)
            std::printf("# opened with %d rows read of %d projects\n", f->qryMaster_->recordCount(), kProjects);
        closeProjects(f);
    }

    // --- a job's amount saved: with its project recalculated, and the
    // same save of a job without a project plus the plain sums, in turns
    db::Database &d = *dm.IBDatabase;
    std::vector<double> withProject, without, sums, baseline;
    for (int i = 0; i < kSaveRuns; ++i) {
        const int amount = 200 + i;
        withProject.push_back(saveAmount(d, QStringLiteral("J000025"), amount));
        const double plain = saveAmount(d, QStringLiteral("J000060"), amount);
        const double summed = plainSums(d);
        without.push_back(plain);
        sums.push_back(summed);
        baseline.push_back(plain + summed);
    }
    const QString planned =
        db::selectValue(d, QStringLiteral("select PROJECTPLANNEDINCOME from PROJECTMASTER where PROJECTNAME = 'P00001'"))
            .toString();
    std::printf("# P00001 planned income after the saves: %s\n", qPrintable(planned));
    std::printf("# save without a project %.3f ms, plain sums %.3f ms\n", bench::median(without), bench::median(sums));

    const double recalc = bench::median(withProject);
    const double base = bench::median(baseline);
    bench::report("projects_list_first_page", bench::median(openTimes), "ms");
    bench::report("projects_job_save_recalc", recalc, "ms");
    bench::report("projects_job_save_ratio", recalc / base, "x");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
