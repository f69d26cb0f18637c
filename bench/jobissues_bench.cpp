// Job order issues on a company of 200 stocked items: a job of 2,000 lines
// on 4 tasks, and a batch of 2,000 rows (1,600 item rows, 400 descriptor
// rows, every one to an existing line) checked, resolved and posted in one
// unit of work, beside plain prepared inserts of the same 2,000 actuals in
// one transaction (triggers and stock movements included); the statements
// per row; and the prefill of that job.

#include "benchsupport.h"

#include "core/maindm.h"
#include "jobs/jobissues.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kItems = 200;
constexpr int kLines = 2000;
// The descriptor lines are the last 400, at index 1600 to 1999. fill() and batch() both split at
// this point and must agree on it.
constexpr int kDescriptorLines = 400;

// Wraps after kItems: index 0 and index 200 both give ITM0000001. The 1,600 item lines therefore
// use each of the 200 items eight times.
QString itemOf(int i)
{
    return QStringLiteral("ITM%1").arg(1 + i % kItems, 7, 10, QLatin1Char('0'));
}
// Deals the lines out to T1, T2, T3 and T4 in turn, 500 lines to a task. fill() creates those same
// four tasks by calling this with 0 to 3.
QString taskOf(int i)
{
    return QStringLiteral("T%1").arg(1 + i % 4);
}
// Does not wrap, unlike itemOf(): the codes run from D1600 to D1999, one to a line, because fill()
// inserts a descriptor for each such line.
QString descriptorOf(int i)
{
    return QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
}

void fill(db::Database &d)
{
    const auto run = [&d](const QString &sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    };
    run(QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER) VALUES ('Harbour Marine')"));
    run(QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('MAIN', 'HQ')"));
    // Every item gets 100,000 at MAIN, A1, the place batch() issues from. Posting and the plain
    // inserts together issue 16 of an item, so stock does not run out.
    run(QStringLiteral("INSERT INTO INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
                       "SELECT ITEMCODE, 'MAIN', 'A1', 'EA', 100000 FROM ITEMMASTER"));
    run(QStringLiteral("INSERT INTO JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
                       "VALUES ('J1', 'Harbour Marine', 'Open', CURRENT_DATE)"));
    for (int t = 0; t < 4; ++t)
        run(QStringLiteral("INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) VALUES ('J1', "
                           "'%1', %2, 'Multiple Job Lines can be linked to this Task')")
                .arg(taskOf(t))
                .arg(10 * (t + 1)));
    // All 2,000 lines share one transaction and one prepared insert, where the set-up rows above
    // take a transaction each.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query line(&d,
                       QStringLiteral("INSERT INTO JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                      "LINEUNIT, ORDERQTY, TOTALISSUEDQTY, TASKNAME, LINESTATUS) VALUES (:ID, 'J1', "
                                      ":N, :CT, :C, 'EA', 5, 0, :T, 'Open')"),
                       &t);
        db::Query descriptor(&d,
                             QStringLiteral("INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUNIT) VALUES "
                                            "(:C, 'EA')"),
                             &t);
        for (int i = 0; i < kLines; ++i) {
            const bool isDescriptor = i >= kLines - kDescriptorLines;
            const QString code = isDescriptor ? descriptorOf(i) : itemOf(i);
            // The descriptor is inserted ahead of the line that uses its code.
            if (isDescriptor) {
                descriptor.setParam(QStringLiteral("C"), code);
                descriptor.execute();
            }
            // The key is set by hand so that plainInserts() can work out a line's key from its
            // row's index, 900000 + i, without looking it up.
            line.setParam(QStringLiteral("ID"), 900000 + i);
            line.setParam(QStringLiteral("N"), 10 * (i + 1));
            line.setParam(QStringLiteral("CT"), isDescriptor ? QStringLiteral("Descriptor Code")
                                                             : QStringLiteral("Item Code"));
            line.setParam(QStringLiteral("C"), code);
            line.setParam(QStringLiteral("T"), taskOf(i));
            line.execute();
        }
    });
}

QList<jobs::JobIssueRow> batch()
{
    QList<jobs::JobIssueRow> rows;
    for (int i = 0; i < kLines; ++i) {
        const bool isDescriptor = i >= kLines - kDescriptorLines;
        jobs::JobIssueRow r;
        r.OrderNumber = QStringLiteral("J1");
        r.DateIssued = QDateTime::currentDateTime();
        r.TaskName = taskOf(i);
        r.LineNumber = 10 * (i + 1);
        r.CodeType = isDescriptor ? QStringLiteral("Descriptor Code") : QStringLiteral("Item Code");
        r.LineCode = isDescriptor ? descriptorOf(i) : itemOf(i);
        r.LineUnit = QStringLiteral("EA");
        // One of the five ordered. The plain inserts later add another one to the same line.
        r.IssueQty = 1;
        r.IssueUnitCost = 3;
        r.ChargeStyle = QStringLiteral("Chargeable");
        // Descriptor rows keep the default warehouse and location, and plainInserts() passes those
        // on as they are.
        if (!isDescriptor) {
            r.WarehouseCode = QStringLiteral("MAIN");
            r.LocationCode = QStringLiteral("A1");
        }
        rows << r;
    }
    return rows;
}

// The same actuals the plain way: one prepared insert each, one commit.
void plainInserts(db::Database &database, const QList<jobs::JobIssueRow> &rows)
{
    db::Transaction transaction(&database);
    // The insert runs on the transaction this unit holds, so the 2,000 rows are kept by the single
    // commit at the end.
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database,
                     QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, LINECODE, ACTUALUNIT, "
                                    "ACTUALQTY, ACTUALDATE, HEADERSYSUNIQUEID, CHARGESTYLE, TASKNAME, ACTUALWAREHOUSE, "
                                    "ACTUALLOCATION) values ('J1', :CT, :C, 'EA', 1, current_date, :H, 'Chargeable', "
                                    ":T, :W, :L)"),
                     &transaction);
    for (int i = 0; i < rows.size(); ++i) {
        insert.setParam(QStringLiteral("CT"), rows[i].CodeType);
        insert.setParam(QStringLiteral("C"), rows[i].LineCode);
        // The index stands for the line's key, so the rows must come in the order batch() made
        // them. Sorted or filtered rows would be tied to the wrong lines.
        insert.setParam(QStringLiteral("H"), 900000 + i);
        insert.setParam(QStringLiteral("T"), rows[i].TaskName);
        insert.setParam(QStringLiteral("W"), rows[i].WarehouseCode);
        insert.setParam(QStringLiteral("L"), rows[i].LocationCode);
        insert.execute();
    }
    unit.commit();
}

// Times three things in turn on one company: the batch through the job issue calls, the plain
// inserts, then the prefill. The order matters to the figures, as the later steps run on a job
// that already holds the earlier actuals.
void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kItems, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    const QList<jobs::JobIssueRow> rows = batch();

    QElapsedTimer timer;
    // Read after the module is attached and the rows are built, so their statements are not
    // counted.
    const quint64 before = database.statementCounts().executed;
    timer.start();
    // A negative row counts as a passed check. The outcome is printed below and does not decide
    // whether the batch is posted.
    const bool checked = jobs::CheckJobIssueRows(rows).row < 0;
    // Posting takes these targets beside the rows, so they have to be resolved first. The
    // checking, resolving and posting all fall within the one time.
    const QList<jobs::JobIssueTarget> targets = jobs::ResolveJobIssueTargets(rows, false);
    const jobs::JobIssuePostingResult result =
        jobs::PostJobIssueBatch(QStringLiteral("J1"), QDate::currentDate(), false, rows, targets, false);
    const double postMs = double(timer.nsecsElapsed()) / 1e6;
    // Taken before plainInserts() runs, since its statements go through the same database's
    // counter.
    const quint64 statements = database.statementCounts().executed - before;
    std::printf("# checked %d, %d actuals, %d new lines\n", checked ? 1 : 0, result.actuals, result.newLines);

    timer.restart();
    plainInserts(database, rows);
    const double plainMs = double(timer.nsecsElapsed()) / 1e6;

    jobs::TJobIssuesPrefill options;
    options.OrderNo = QStringLiteral("J1");
    options.LineDate = QDateTime::currentDateTime();
    options.PrefillWithZero = true;
    options.PrefillAllLines = false;
    timer.restart();
    const int prefilled = int(jobs::PrefillJobIssueRows(options).size());
    const double prefillMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("# %d rows prefilled\n", prefilled);

    bench::report("jobissues_post_2000_rows_s", postMs / 1000, "s");
    bench::report("jobissues_post_vs_plain_inserts", postMs / plainMs, "x");
    // kLines is also the number of rows in the batch, so 10,000 statements would be noted as 5 a
    // row.
    bench::note("jobissues_statements_per_row", double(statements) / kLines, "statements");
    bench::report("jobissues_prefill_2000_lines_s", prefillMs / 1000, "s");

    // The read transaction ends before its database closes. The shared module pointer is then
    // cleared, because dm is a local and would leave it dangling on return.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/jobissues.fdb")); });
}
