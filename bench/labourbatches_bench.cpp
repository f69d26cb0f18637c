// Job issue batches and time sheets posted on a company of 50 open jobs:
// a job issue batch of 1,000 descriptor lines over the 50 jobs posted line
// by line (each line's actual and its "Updated" in a transaction of its
// own, every job held while its lines arrive and recalculated once) beside
// the same inserts and status updates as plain prepared statements with a
// transaction per line; a time sheet of 2,000 labour lines over the same
// jobs beside the same done plainly.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/jobissuebatchlines.h"
#include "jobs/jobissuebatchposting.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "production/timesheetposting.h"

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

// With the lines dealt round the jobs, each job gets 1,000 / 50 = 20 issue lines and 2,000 / 50 =
// 40 time sheet lines per batch.
constexpr int kJobs = 50;
constexpr int kIssueLines = 1000;
constexpr int kTimesheetLines = 2000;
constexpr int kPrefillLines = 1000;
constexpr int kPrefillRuns = 5;
// Lies outside J001 to J050, so the prefill's planned lines stay apart from the jobs the postings
// work on.
const QString kPrefillJob = QStringLiteral("J900");

// Deals lines round the jobs: 0 gives J001, 49 gives J050 and 50 is J001 again. Neighbouring lines
// of a batch are therefore for different jobs.
QString jobOf(int i)
{
    return QStringLiteral("J%1").arg(1 + i % kJobs, 3, 10, QLatin1Char('0'));
}

// Fills the company with everything the three measurements need. Batches come in pairs with the
// same lines: batch 1 goes to the posting routine and batch 2 to the plain statements, while 3 and
// 4 are empty issue batches for the prefill and its plain counterpart.
void fill(db::Database &d)
{
    // Commits each statement by itself, so later ones, including the DDL at the end, see the
    // earlier ones as committed.
    const auto run = [&d](const QString &sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    };
    run(QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) VALUES ('Harbour Marine', "
                       "'Harbour Marine')"));
    // Works whether or not the new company already has an HOURS unit, where a plain insert could
    // meet an existing row.
    run(QStringLiteral("UPDATE OR INSERT INTO STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT, TIMEPERHOUR) VALUES ('HOURS', 1, "
                       "1) MATCHING (STANDARDUNIT)"));
    run(QStringLiteral("INSERT INTO LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STDSELLRATE) VALUES "
                       "('FITTING', 'Fitting labour', 'HOURS', 85)"));
    run(QStringLiteral("INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                       "STDSELLPRICE) VALUES ('INSTALL', 'Installation', 'HR', 85)"));
    run(QStringLiteral("INSERT INTO RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) VALUES ('Alex Field', 'Employee')"));
    run(QStringLiteral("INSERT INTO EMPLOYEELABOURCODES (EMPLOYEENAME, LABOURCODE, UNITTOTALCOST) VALUES ('Alex Field', "
                       "'FITTING', 40)"));
    // The batch headers go in before any lines that carry their numbers.
    for (int b : {1, 2})
        run(QStringLiteral("INSERT INTO JOBISSUES (ISSUEBATCHNO, ISSUEREFERENCE) VALUES (%1, 'Bench')").arg(b));
    for (int b : {3, 4})
        run(QStringLiteral("INSERT INTO JOBISSUES (ISSUEBATCHNO, ISSUEREFERENCE) VALUES (%1, 'Prefill')").arg(b));
    for (int b : {1, 2})
        run(QStringLiteral("INSERT INTO TIMESHEETS (TIMESHEETBATCHNO, TIMESHEETREFERENCE, ENTRYSTYLE) VALUES (%1, "
                           "'Bench', 'Any')")
                .arg(b));
    // All the bulk rows share one transaction, so a failure part way leaves none of them behind,
    // and there is no commit per row.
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
        const QVariantMap prefillJob{{QStringLiteral("O"), kPrefillJob}};
        db::execSql(d,
                    QStringLiteral("INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE, "
                                   "SITENAME) VALUES (:O, 'Open', 'Harbour Marine', 'Customer', CURRENT_DATE, 'HQ')"),
                    prefillJob, &t);
        db::execSql(d,
                    QStringLiteral("INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) VALUES "
                                   "(:O, 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
                    prefillJob, &t);
        // The job's planned lines, held from recalculation while they go in.
        db::execSql(d,
                    QStringLiteral("INSERT INTO BLOCKORDERRECALCULATE (ORDERCATEGORY, ORDERNUMBER) VALUES ('Job', :O)"),
                    prefillJob, &t);
        // Code, description and unit are copied from the item master, so the statement inserts
        // nothing for a code that is not there.
        db::Query planned(&d,
                          QStringLiteral("INSERT INTO JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                         "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TASKNAME, LINESTATUS) SELECT :O, :N, "
                                         "'Item Code', ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, 5, 'WORK', 'Open' FROM "
                                         "ITEMMASTER WHERE ITEMCODE = :C"),
                          &t);
        for (int i = 0; i < kPrefillLines; ++i) {
            planned.setParam(QStringLiteral("O"), kPrefillJob);
            // Line numbers run 10, 20 and so on up to 10,000, which keeps them unique within the
            // job.
            planned.setParam(QStringLiteral("N"), 10 * (i + 1));
            // Cycles through ITM0000001 to ITM0000010, 100 lines each. benchOn makes the company
            // with ten items to match.
            planned.setParam(QStringLiteral("C"), QStringLiteral("ITM%1").arg(1 + i % 10, 7, 10, QLatin1Char('0')));
            planned.execute();
        }
        // The hold is lifted inside the same transaction that set it, and before the counting
        // trigger below exists, so J900 neither shows up among the released jobs nor counts as
        // left held.
        db::execSql(d,
                    QStringLiteral("DELETE FROM BLOCKORDERRECALCULATE WHERE ORDERCATEGORY = 'Job' AND ORDERNUMBER = :O"),
                    prefillJob, &t);
        // Quantity 1, cost 12.5 and the other values are repeated as literals in
        // plainIssuePosting, so both ways write comparable actuals. A change here has to be made
        // there too.
        db::Query issue(&d,
                        QStringLiteral("INSERT INTO JOBISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, TASKNAME, "
                                       "CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION, ISSUEQTY, ISSUEUNITCOST, "
                                       "CHARGESTYLE) VALUES (:B, CURRENT_DATE, :O, 'WORK', 'Descriptor Code', "
                                       "'INSTALL', 'HR', 'Installation', 1, 12.5, 'Chargeable')"),
                        &t);
        // Both batches receive the same line in the same turn, so they end up with equal content
        // and similar placement in the table.
        for (int i = 0; i < kIssueLines; ++i)
            for (int b : {1, 2}) {
                issue.setParam(QStringLiteral("B"), b);
                issue.setParam(QStringLiteral("O"), jobOf(i));
                issue.execute();
            }
        // 1.5 hours of FITTING per line; the employee's cost for that labour code is 40.
        // plainTimesheetPosting writes the same 1.5 and 40 as literals.
        db::Query sheet(&d,
                        QStringLiteral("INSERT INTO TIMESHEETLINES (TIMESHEETBATCHNO, DATEWORKED, ORDERTYPE, "
                                       "REFERENCENUMBER, EMPLOYEENAME, TASKORSTEPNAME, LABOURCODE, HOURSWORKED, "
                                       "CHARGESTYLE) VALUES (:B, CURRENT_DATE, 'Job', :O, 'Alex Field', 'WORK', "
                                       "'FITTING', 1.5, 'Chargeable')"),
                        &t);
        // As with the issues, time sheets 1 and 2 get equal lines: 2,000 each, 4,000 inserts in
        // all.
        for (int i = 0; i < kTimesheetLines; ++i)
            for (int b : {1, 2}) {
                sheet.setParam(QStringLiteral("B"), b);
                sheet.setParam(QStringLiteral("O"), jobOf(i));
                sheet.execute();
            }
    });
    // Each release of a held job leaves a row here: how often each job was
    // recalculated after its lines were posted.
    run(QStringLiteral("CREATE TABLE BENCHJOBRELEASES (ORDERNUMBER VARCHAR(40))"));
    // The table is committed before this trigger refers to it. Deleting a job's hold row adds one
    // row, so counting rows per order tells how many times that job was released.
    run(QStringLiteral("CREATE TRIGGER BENCHJOBRELEASES_AD FOR BLOCKORDERRECALCULATE AFTER DELETE AS BEGIN "
                       "IF (OLD.ORDERCATEGORY = 'Job') THEN INSERT INTO BENCHJOBRELEASES (ORDERNUMBER) VALUES "
                       "(OLD.ORDERNUMBER); END"));
}

// Rows of Select (the batch line, its job, the job line) posted the plain
// way: each row's actual (Actual binds O, H and ID) and its mark (Mark
// binds ID), one transaction each.
void plainPosting(db::Database &database, const QString &Select, const QString &Actual, const QString &Mark)
{
    // The rows are copied into memory and the reading transaction ended before any posting starts.
    // The loop below commits after every row, which would end a cursor still open in the same
    // transaction.
    db::Transaction transaction(&database);
    db::Query lines(&database, Select, &transaction);
    QList<QVariantList> rows;
    lines.execute();
    while (lines.next())
        rows << QVariantList{lines.value(0), lines.value(1), lines.value(2)};
    transaction.commit();
    // Both statements are created once and used for every row, so the loop pays for binding,
    // executing and committing rather than for new query objects.
    db::Query actual(&database, Actual, &transaction);
    db::Query mark(&database, Mark, &transaction);
    for (const QVariantList &r : rows) {
        // The commit at the end of the previous turn ended the transaction, so each row starts a
        // new one.
        transaction.ensureStarted();
        actual.setParam(QStringLiteral("O"), r[1]);
        actual.setParam(QStringLiteral("H"), r[2]);
        // The time sheet insert stores the batch line's ID with the actual, the issue insert has
        // no such parameter. The test lets one loop serve both.
        if (actual.hasParam(QStringLiteral("ID")))
            actual.setParam(QStringLiteral("ID"), r[0]);
        actual.execute();
        mark.setParam(QStringLiteral("ID"), r[0]);
        mark.execute();
        // The actual and its mark commit together, so a line reads 'Updated' only when its actual
        // is stored as well.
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

// The columns a prefill writes, in the order of the plain insert.
const QStringList kPrefillColumns{QStringLiteral("ISSUEBATCHNO"),    QStringLiteral("DATEISSUED"),
                                  QStringLiteral("ORDERNUMBER"),     QStringLiteral("TASKNAME"),
                                  QStringLiteral("CODETYPE"),        QStringLiteral("LINECODE"),
                                  QStringLiteral("LINENUMBER"),      QStringLiteral("LINEDESCRIPTION"),
                                  QStringLiteral("LINEUNIT"),        QStringLiteral("ISSUEQTY"),
                                  QStringLiteral("WAREHOUSECODE"),   QStringLiteral("LOCATIONCODE"),
                                  QStringLiteral("KITSETLINEID"),    QStringLiteral("CHARGESTYLE"),
                                  QStringLiteral("LINESTATUS")};

// Commits its own delete, so the batch is empty for the next run whichever way fills it. The batch
// header stays.
void clearBatchLines(db::Database &Database, int BatchNo)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        db::execSql(Database, QStringLiteral("delete from JOBISSUELINES where ISSUEBATCHNO = :B"),
                    {{QStringLiteral("B"), BatchNo}}, &t);
    });
}

// The rows batch 3's prefill wrote, each as the values of kPrefillColumns.
QList<QVariantList> prefilledRows(db::Database &Database)
{
    QList<QVariantList> rows;
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        // The column list is built from kPrefillColumns, so the values come back in the order
        // plainPrefill binds them; sorting by ID keeps the order in which the rows were written.
        db::Query q(&Database,
                    QStringLiteral("select %1 from JOBISSUELINES where ISSUEBATCHNO = 3 order by SYSUNIQUEID")
                        .arg(kPrefillColumns.join(QLatin1String(", "))),
                    &t);
        q.execute();
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < kPrefillColumns.size(); ++c)
                row << q.value(c);
            rows << row;
        }
    });
    return rows;
}

// The prefilled rows inserted into batch 4 as plain prepared statements in
// one transaction.
void plainPrefill(db::Database &Database, const QList<QVariantList> &Rows)
{
    // One placeholder per column, :P0 to :P14 for the fifteen columns, so extending
    // kPrefillColumns needs no change here.
    QStringList params;
    for (int c = 0; c < kPrefillColumns.size(); ++c)
        params << QStringLiteral(":P%1").arg(c);
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        db::Query insert(&Database,
                         QStringLiteral("insert into JOBISSUELINES (%1) values (%2)")
                             .arg(kPrefillColumns.join(QLatin1String(", ")), params.join(QLatin1String(", "))),
                         &t);
        for (const QVariantList &row : Rows) {
            // Column 0 is the batch number and is replaced by 4; the other values are those the
            // prefill wrote. ISSUEBATCHNO therefore has to stay first in kPrefillColumns.
            for (int c = 0; c < row.size(); ++c)
                insert.setParam(QStringLiteral("P%1").arg(c), c == 0 ? QVariant(4) : row[c]);
            insert.execute();
        }
    });
}

// The prefill of batch 3 from the planned job and the plain inserts, each
// the median of kPrefillRuns runs on an empty batch.
void benchPrefill(db::Database &Database)
{
    jobs::JobIssuePrefillBatch batch;
    batch.BatchNo = 3;
    jobs::TJobIssuesPrefill options;
    options.Result = true;
    options.OrderNo = kPrefillJob;
    std::vector<double> prefillMs, plainMs;
    // Taken from the first run that wrote lines and reused in the later ones, so every plain run
    // inserts the same rows.
    QList<QVariantList> rows;
    int added = 0;
    quint64 statements = 0;
    for (int r = 0; r < kPrefillRuns; ++r) {
        // Clearing is done before the timer starts, so neither time includes the delete. The same
        // holds for batch 4 below.
        clearBatchLines(Database, 3);
        QElapsedTimer timer;
        // The counter only grows, so the difference taken after the call is the statements of the
        // prefill alone. It is read again before prefilledRows adds its own.
        const quint64 before = Database.statementCounts().executed;
        timer.start();
        added = jobs::PrefillJobIssueBatch(batch, options);
        prefillMs.push_back(bench::msSince(timer));
        statements = Database.statementCounts().executed - before;
        if (rows.isEmpty())
            rows = prefilledRows(Database);
        clearBatchLines(Database, 4);
        // The plain time covers creating the insert, 1,000 executions and one commit, but not
        // reading the rows to be inserted.
        timer.restart();
        plainPrefill(Database, rows);
        plainMs.push_back(bench::msSince(timer));
    }
    // Batch 4 still holds the last run's rows, so the two numbers should agree; added is likewise
    // from the last run.
    std::printf("# %d lines prefilled, %lld inserted plainly\n", added,
                db::selectValue(Database, QStringLiteral("select count(*) from JOBISSUELINES where ISSUEBATCHNO = 4"))
                    .toLongLong());
    bench::report("labourbatches_prefill_1000_lines_ms", bench::median(prefillMs), "ms");
    // A ratio of two medians, so a single slow run on either side hardly moves it. Above 1 means
    // the routine takes longer than the bare inserts.
    bench::report("labourbatches_prefill_vs_plain_statements", bench::median(prefillMs) / bench::median(plainMs),
                  "x");
    // Uses the last run's statement count over the planned lines: 3,000 statements would give 3
    // per line.
    bench::note("labourbatches_prefill_statements_per_line", double(statements) / kPrefillLines, "statements");
}

qint64 count(db::Database &Database, const QString &Sql)
{
    return db::selectValue(Database, Sql).toLongLong();
}

// The company is made and filled before the data module attaches. Each routine is timed first and
// its plain counterpart straight after, on the twin batch, because a posted batch cannot serve for
// a second measurement.
void benchOn(const QString &path)
{
    // Ten items are enough: the prefill job's planned lines cycle through ITM0000001 to
    // ITM0000010.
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
    // The difference is taken before the plain posting runs on the same connection, so its
    // statements are not counted in.
    const quint64 issueStatements = database.statementCounts().executed - before;
    timer.restart();
    plainIssuePosting(database);
    const double plainIssueMs = bench::msSince(timer);
    // Checks the outcome outside the timings. Receipt number '1' selects the routine's actuals:
    // 1,000 if every line was posted, and 0 jobs held if every hold was lifted.
    std::printf("# %lld issue actuals, %lld jobs left held\n",
                count(database, QStringLiteral("select count(*) from JOBLINESACTUALS where ISSUESOURCE = 'Issues' and "
                                               "RECEIPTNUMBER = '1'")),
                count(database, QStringLiteral("select count(*) from BLOCKORDERRECALCULATE")));
    // Read before the time sheet is posted, so the releases are those of the issue batch: 50 jobs,
    // at most once each, when every job was held for the whole batch. coalesce gives 0 if nothing
    // was released.
    std::printf("# %lld of %d jobs recalculated, at most %lld time(s) each\n",
                count(database, QStringLiteral("select count(distinct ORDERNUMBER) from BENCHJOBRELEASES")), kJobs,
                count(database, QStringLiteral("select coalesce(max(N), 0) from (select count(*) as N from "
                                               "BENCHJOBRELEASES group by ORDERNUMBER)")));

    before = database.statementCounts().executed;
    timer.restart();
    // Time sheet 1 goes through the routine; its twin, time sheet 2, is posted plainly below with
    // the same lines.
    production::PostTimesheetBatch(1, false, false);
    const double sheetMs = bench::msSince(timer);
    const quint64 sheetStatements = database.statementCounts().executed - before;
    timer.restart();
    plainTimesheetPosting(database);
    const double plainSheetMs = bench::msSince(timer);
    std::printf("# %lld labour actuals\n",
                count(database, QStringLiteral("select count(*) from JOBLINESACTUALS where ISSUESOURCE = 'Timesheet' "
                                               "and RECEIPTNUMBER = '1'")));

    // Times are measured in milliseconds and reported in seconds here, while the ratios divide
    // milliseconds by milliseconds.
    bench::report("labourbatches_jobissues_1000_lines_s", issueMs / 1000, "s");
    bench::report("labourbatches_jobissues_vs_plain_statements", issueMs / plainIssueMs, "x");
    bench::note("labourbatches_jobissues_statements_per_line", double(issueStatements) / kIssueLines, "statements");
    bench::report("labourbatches_timesheet_2000_lines_s", sheetMs / 1000, "s");
    bench::report("labourbatches_timesheet_vs_plain_statements", sheetMs / plainSheetMs, "x");
    bench::note("labourbatches_timesheet_statements_per_line", double(sheetStatements) / kTimesheetLines,
                "statements");

    // Works on job J900 and batches 3 and 4, none of which the postings above touch.
    benchPrefill(database);

    // The read transaction is ended before the connection closes, and the module pointer is
    // cleared before dm is destroyed at the end of this function.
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
