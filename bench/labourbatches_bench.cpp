// Job issue batches and time sheets posted on a company of 50 open jobs:
// a job issue batch of 1,000 descriptor lines over the 50 jobs posted line
// by line (each line's actual and its "Updated" in a transaction of its
// own, every job held while its lines arrive and recalculated once) beside
// the same inserts and status updates as plain prepared statements with a
// transaction per line; a time sheet of 2,000 labour lines over the same
// jobs beside the same done plainly.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/jobissuebatchposting.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "production/timesheetposting.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kJobs = 50;
constexpr int kIssueLines = 1000;
constexpr int kTimesheetLines = 2000;

QString jobOf(int i)
{
    return QStringLiteral("J%1").arg(1 + i % kJobs, 3, 10, QLatin1Char('0'));
}

void fill(db::Database &d)
{
    const auto run = [&d](const QString &sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    };
    run(QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) VALUES ('Harbour Marine', "
                       "'Harbour Marine')"));
    run(QStringLiteral("UPDATE OR INSERT INTO STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) VALUES ('HOURS', 1, "
                       "1) MATCHING (STANDARDUNIT)"));
    run(QStringLiteral("INSERT INTO LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STDSELLRATE) VALUES "
                       "('FITTING', 'Fitting labour', 'HOURS', 85)"));
    run(QStringLiteral("INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                       "STDSELLPRICE) VALUES ('INSTALL', 'Installation', 'HR', 85)"));
    run(QStringLiteral("INSERT INTO RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) VALUES ('Alex Field', 'Employee')"));
    run(QStringLiteral("INSERT INTO EMPLOYEELABOURCODES (EMPLOYEENAME, LABOURCODE, UNITTOTALCOST) VALUES ('Alex Field', "
                       "'FITTING', 40)"));
    for (int b : {1, 2})
        run(QStringLiteral("INSERT INTO JOBISSUES (ISSUEBATCHNO, ISSUEREFERENCE) VALUES (%1, 'Bench')").arg(b));
    for (int b : {1, 2})
        run(QStringLiteral("INSERT INTO TIMESHEETS (TIMESHEETBATCHNO, TIMESHEETREFERENCE, ENTRYSTYLE) VALUES (%1, "
                           "'Bench', 'Any')")
                .arg(b));
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (int j = 0; j < kJobs; ++j) {
            const QVariantMap job{{QStringLiteral("O"), jobOf(j)}};
            db::execSql(d,
                        QStringLiteral("INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE, "
                                       "SITENAME) VALUES (:O, 'Open', 'Harbour Marine', 'Customer', CURRENT_DATE, "
                                       "'HQ')"),
                        job, &t);
            db::execSql(d,
                        QStringLiteral("INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                                       "VALUES (:O, 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
                        job, &t);
            db::execSql(d,
                        QStringLiteral("INSERT INTO JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                       "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) VALUES (:O, 10, "
                                       "'Descriptor Code', 'INSTALL', 'Installation', 'HR', 40, 'WORK', 'Open')"),
                        job, &t);
            db::execSql(d,
                        QStringLiteral("INSERT INTO JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                       "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) VALUES (:O, 20, "
                                       "'Labour Code', 'FITTING', 'Fitting labour', 'HOURS', 80, 'WORK', 'Open')"),
                        job, &t);
        }
        db::Query issue(&d,
                        QStringLiteral("INSERT INTO JOBISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, TASKNAME, "
                                       "CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION, ISSUEQTY, ISSUEUNITCOST, "
                                       "CHARGESTYLE) VALUES (:B, CURRENT_DATE, :O, 'WORK', 'Descriptor Code', "
                                       "'INSTALL', 'HR', 'Installation', 1, 12.5, 'Chargeable')"),
                        &t);
        for (int i = 0; i < kIssueLines; ++i)
            for (int b : {1, 2}) {
                issue.setParam(QStringLiteral("B"), b);
                issue.setParam(QStringLiteral("O"), jobOf(i));
                issue.execute();
            }
        db::Query sheet(&d,
                        QStringLiteral("INSERT INTO TIMESHEETLINES (TIMESHEETBATCHNO, DATEWORKED, ORDERTYPE, "
                                       "REFERENCENUMBER, EMPLOYEENAME, TASKORSTEPNAME, LABOURCODE, HOURSWORKED, "
                                       "CHARGESTYLE) VALUES (:B, CURRENT_DATE, 'Job', :O, 'Alex Field', 'WORK', "
                                       "'FITTING', 1.5, 'Chargeable')"),
                        &t);
        for (int i = 0; i < kTimesheetLines; ++i)
            for (int b : {1, 2}) {
                sheet.setParam(QStringLiteral("B"), b);
                sheet.setParam(QStringLiteral("O"), jobOf(i));
                sheet.execute();
            }
    });
}

// Rows of Select (the batch line, its job, the job line) posted the plain
// way: each row's actual (Actual binds O, H and ID) and its mark (Mark
// binds ID), one transaction each.
void plainPosting(db::Database &database, const QString &Select, const QString &Actual, const QString &Mark)
{
    db::Transaction transaction(&database);
    db::Query lines(&database, Select, &transaction);
    QList<QVariantList> rows;
    lines.execute();
    while (lines.next())
        rows << QVariantList{lines.value(0), lines.value(1), lines.value(2)};
    transaction.commit();
    db::Query actual(&database, Actual, &transaction);
    db::Query mark(&database, Mark, &transaction);
    for (const QVariantList &r : rows) {
        transaction.ensureStarted();
        actual.setParam(QStringLiteral("O"), r[1]);
        actual.setParam(QStringLiteral("H"), r[2]);
        if (actual.hasParam(QStringLiteral("ID")))
            actual.setParam(QStringLiteral("ID"), r[0]);
        actual.execute();
        mark.setParam(QStringLiteral("ID"), r[0]);
        mark.execute();
        transaction.commit();
    }
}

// Batch 2's issue lines the plain way.
void plainIssuePosting(db::Database &database)
{
    plainPosting(database,
                 QStringLiteral("select L.SYSUNIQUEID, L.ORDERNUMBER, J.SYSUNIQUEID from JOBISSUELINES L join JOBLINES "
                                "J on J.ORDERNUMBER = L.ORDERNUMBER and J.LINENUMBER = 10 where L.ISSUEBATCHNO = 2 "
                                "order by L.ORDERNUMBER, L.SYSUNIQUEID"),
                 QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, LINECODE, RECEIPTDESCRIPTION, "
                                "ACTUALUNIT, ACTUALQTY, ACTUALDATE, CHARGESTYLE, TASKNAME, HEADERSYSUNIQUEID, "
                                "ACTUALUNITCOST, RECEIPTNUMBER, ISSUESOURCE) values (:O, 'Descriptor Code', 'INSTALL', "
                                "'Installation', 'HR', 1, current_date, 'Chargeable', 'WORK', :H, 12.5, '2', "
                                "'Issues')"),
                 QStringLiteral("update JOBISSUELINES set LINESTATUS = 'Updated' where SYSUNIQUEID = :ID"));
}

// Time sheet 2's lines the plain way.
void plainTimesheetPosting(db::Database &database)
{
    plainPosting(database,
                 QStringLiteral("select L.SYSUNIQUEID, L.REFERENCENUMBER, J.SYSUNIQUEID from TIMESHEETLINES L join "
                                "JOBLINES J on J.ORDERNUMBER = L.REFERENCENUMBER and J.LINENUMBER = 20 where "
                                "L.TIMESHEETBATCHNO = 2 order by L.SYSUNIQUEID"),
                 QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, LINECODE, ACTUALUNIT, ACTUALQTY, "
                                "ACTUALUNITCOST, ACTUALDATE, HEADERSYSUNIQUEID, CHARGESTYLE, EMPLOYEENAME, TASKNAME, "
                                "ISSUESOURCE, RECEIPTNUMBER, RECEIPTDESCRIPTION, SOURCESYSUNIQUEID) values (:O, "
                                "'Labour Code', 'FITTING', 'HOURS', 1.5, 40, current_date, :H, 'Chargeable', "
                                "'Alex Field', 'WORK', 'Timesheet', '2', 'Bench', :ID)"),
                 QStringLiteral("update TIMESHEETLINES set LINESTATUS = 'Updated', SOURCESYSUNIQUEID = 0 where "
                                "SYSUNIQUEID = :ID"));
}

qint64 count(db::Database &Database, const QString &Sql)
{
    return db::selectValue(Database, Sql).toLongLong();
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    QElapsedTimer timer;
    quint64 before = database.statementCounts().executed;
    timer.start();
    jobs::PostJobIssueBatchLines(1, false);
    const double issueMs = bench::msSince(timer);
    const quint64 issueStatements = database.statementCounts().executed - before;
    timer.restart();
    plainIssuePosting(database);
    const double plainIssueMs = bench::msSince(timer);
    std::printf("# %lld issue actuals, %lld jobs left held\n",
                count(database, QStringLiteral("select count(*) from JOBLINESACTUALS where ISSUESOURCE = 'Issues' and "
                                               "RECEIPTNUMBER = '1'")),
                count(database, QStringLiteral("select count(*) from BLOCKORDERRECALCULATE")));

    before = database.statementCounts().executed;
    timer.restart();
    production::PostTimesheetBatch(1, false, false);
    const double sheetMs = bench::msSince(timer);
    const quint64 sheetStatements = database.statementCounts().executed - before;
    timer.restart();
    plainTimesheetPosting(database);
    const double plainSheetMs = bench::msSince(timer);
    std::printf("# %lld labour actuals\n",
                count(database, QStringLiteral("select count(*) from JOBLINESACTUALS where ISSUESOURCE = 'Timesheet' "
                                               "and RECEIPTNUMBER = '1'")));

    bench::report("labourbatches_jobissues_1000_lines_s", issueMs / 1000, "s");
    bench::report("labourbatches_jobissues_vs_plain_statements", issueMs / plainIssueMs, "x");
    bench::note("labourbatches_jobissues_statements_per_line", double(issueStatements) / kIssueLines, "statements");
    bench::report("labourbatches_timesheet_2000_lines_s", sheetMs / 1000, "s");
    bench::report("labourbatches_timesheet_vs_plain_statements", sheetMs / plainSheetMs, "x");
    bench::note("labourbatches_timesheet_statements_per_line", double(sheetStatements) / kTimesheetLines,
                "statements");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/labourbatches.fdb")); });
}
