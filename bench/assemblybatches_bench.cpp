// Assembly issue and receipt batches on a company of 200 stocked items: an
// order of 1,000 component lines; an issue batch of 1,000 lines posted
// line by line (each line's issue and its "Updated" in a transaction of
// its own) beside the same inserts and status updates as plain prepared
// statements with a transaction per line; the prefill of a batch from that
// order beside plain inserts of the same lines; and 10,000 serial numbers
// made into receipt lines beside plain inserts in one transaction.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "production/assemblybatches.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Used both for the number of items the company is made with and for the wrap in itemOf(), so the
// codes of the lines stay within the items that exist.
constexpr int kItems = 200;
constexpr int kLines = 1000;
constexpr int kSerials = 10000;

// i = 0 gives ITM0000001, i = 199 gives ITM0000200 and i = 200 starts again at ITM0000001. With
// 1,000 lines each item is used by five of them.
QString itemOf(int i)
{
    return QStringLiteral("ITM%1").arg(1 + i % kItems, 7, 10, QLatin1Char('0'));
}

// Issue batches 1 and 2 get identical lines, one for the production code to post and one for
// plainPosting(). Batch 3 stays empty for the prefill, and receipt batch 1 gets the one line the
// serial numbers start from.
void fill(db::Database &d)
{
    const auto run = [&d](const QString &sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    };
    run(QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('MAIN', 'HQ')"));
    // 100,000 of each item is far more than the batches issue, which is five per item and batch,
    // so stock can't run out during the run.
    run(QStringLiteral("INSERT INTO INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
                       "SELECT ITEMCODE, 'MAIN', 'A1', 'EA', 100000 FROM ITEMMASTER"));
    run(QStringLiteral("INSERT INTO ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ITEMCODE, ORDERQTY, ORDERDATE, SITENAME) "
                       "VALUES ('AO1', 'Open', 'ITM0000001', 1000, CURRENT_DATE, 'HQ')"));
    run(QStringLiteral("INSERT INTO ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) VALUES ('AO1', 'ASSEMBLE', 10)"));
    run(QStringLiteral("INSERT INTO ASSEMBLYISSUES (ISSUEBATCHNO) VALUES (1)"));
    run(QStringLiteral("INSERT INTO ASSEMBLYISSUES (ISSUEBATCHNO) VALUES (2)"));
    run(QStringLiteral("INSERT INTO ASSEMBLYISSUES (ISSUEBATCHNO) VALUES (3)"));
    run(QStringLiteral("INSERT INTO ASSEMBLYBATCHRECEIPTS (RECEIPTBATCHNO) VALUES (1)"));
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query line(&d,
                       QStringLiteral("INSERT INTO ASSEMBLYLINES (SYSUNIQUEID, ORDERNUMBER, STEPNAME, STEPSEQUENCE, "
                                      "LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, LINESTATUS, RUNORSETUP) "
                                      "VALUES (:ID, 'AO1', 'ASSEMBLE', 10, :N, 'Item Code', :C, 'EA', 10, 'Open', "
                                      "'Run')"),
                       &t);
        db::Query batchLine(&d,
                            QStringLiteral("INSERT INTO ASSEMBLYISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, "
                                           "STEPNAME, CODETYPE, LINECODE, LINEUNIT, ISSUEQTY, WAREHOUSECODE, "
                                           "LOCATIONCODE, SOURCESYSUNIQUEID) VALUES (:B, CURRENT_DATE, 'AO1', "
                                           "'ASSEMBLE', 'Item Code', :C, 'EA', 1, 'MAIN', 'A1', :ID)"),
                            &t);
        for (int i = 0; i < kLines; ++i) {
            // The ids are fixed at 900000 + i so that the batch lines can name their order line in
            // SOURCESYSUNIQUEID, and plainPosting() can work out the same ids without reading them
            // back.
            line.setParam(QStringLiteral("ID"), 900000 + i);
            line.setParam(QStringLiteral("N"), 10 * (i + 1));
            line.setParam(QStringLiteral("C"), itemOf(i));
            line.execute();
            for (int b : {1, 2}) {
                batchLine.setParam(QStringLiteral("B"), b);
                batchLine.setParam(QStringLiteral("C"), itemOf(i));
                batchLine.setParam(QStringLiteral("ID"), 900000 + i);
                batchLine.execute();
            }
        }
        // benchOn() picks this line as the one to be copied for the serial numbers.
        db::execSql(d,
                    QStringLiteral("INSERT INTO ASSEMBLYBATCHRLINES (RECEIPTBATCHNO, RECEIPTDATE, ORDERNUMBER, ITEMCODE, "
                                   "RECEIPTUNIT, RECEIPTQTY, RECEIPTWAREHOUSE, RECEIPTLOCATION) VALUES (1, CURRENT_DATE, "
                                   "'AO1', 'ITM0000001', 'EA', 5, 'MAIN', 'A1')"),
                    {}, &t);
    });
}

// Batch 2's lines the plain way: each line's issue and its mark, one
// transaction each.
void plainPosting(db::Database &database)
{
    // One transaction object and two statements serve all lines. Only the start and the commit
    // repeat, so the cost per line is two statements and one commit.
    db::Transaction transaction(&database);
    db::Query issue(&database,
                    QStringLiteral("insert into ASSEMBLYLINEISSUES (ORDERNUMBER, COMPONENTTYPE, COMPONENTCODE, "
                                   "COMPONENTUNIT, ISSUEQTY, ISSUEDATE, ISSUEWAREHOUSE, ISSUELOCATION, ISSUEUNITCOST, "
                                   "RECEIPTNUMBER, ISSUESOURCE, HEADERSYSUNIQUEID) values ('AO1', 'Item Code', :C, "
                                   "'EA', 1, current_date, 'MAIN', 'A1', 1, '2', 'Issues', :H)"),
                    &transaction);
    // The batch number is needed in the condition: batch 1 holds lines with the same
    // SOURCESYSUNIQUEID, and they would be marked as well.
    db::Query mark(&database,
                   QStringLiteral("update ASSEMBLYISSUELINES set LINESTATUS = 'Updated' where ISSUEBATCHNO = 2 and "
                                  "SOURCESYSUNIQUEID = :H"),
                   &transaction);
    for (int i = 0; i < kLines; ++i) {
        // The commit at the end of the previous pass ended the transaction, so each line has to
        // start it again.
        transaction.ensureStarted();
        issue.setParam(QStringLiteral("C"), itemOf(i));
        issue.setParam(QStringLiteral("H"), 900000 + i);
        issue.execute();
        mark.setParam(QStringLiteral("H"), 900000 + i);
        mark.execute();
        transaction.commit();
    }
}

// Batch 3 filled the plain way with the lines a prefill makes.
void plainPrefill(db::Database &database)
{
    db::Transaction transaction(&database);
    db::UnitOfWork unit(&transaction);
    // The quantities are the ones benchOn() sets up for the prefill: 10 planned, 2 issued, and so
    // 10 - 2 = 8 left to issue.
    db::Query insert(&database,
                     QStringLiteral("insert into ASSEMBLYISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, STEPNAME, "
                                    "LINENUMBER, CODETYPE, LINECODE, LINEUNIT, TOTALISSUEQTYPLANNED, "
                                    "TOTALISSUEQTYTODATE, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE, SOURCESYSUNIQUEID) "
                                    "values (3, current_date, 'AO1', 'ASSEMBLE', :N, 'Item Code', :C, 'EA', 10, 2, 8, "
                                    "'MAIN', 'A1', :H)"),
                     &transaction);
    for (int i = 0; i < kLines; ++i) {
        insert.setParam(QStringLiteral("N"), 10 * (i + 1));
        insert.setParam(QStringLiteral("C"), itemOf(i));
        insert.setParam(QStringLiteral("H"), 900000 + i);
        insert.execute();
    }
    // All 1,000 lines are committed once, unlike the posting with its commit per line.
    unit.commit();
}

// Writes one line of quantity 1 for each serial number, with the other values fixed, all in a
// single transaction.
void plainSerials(db::Database &database, const QStringList &Serials)
{
    db::Transaction transaction(&database);
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database,
                     QStringLiteral("insert into ASSEMBLYBATCHRLINES (RECEIPTBATCHNO, RECEIPTDATE, ORDERNUMBER, "
                                    "ITEMCODE, RECEIPTUNIT, RECEIPTQTY, RECEIPTWAREHOUSE, RECEIPTLOCATION, SERIALNO) "
                                    "values (1, current_date, 'AO1', 'ITM0000001', 'EA', 1, 'MAIN', 'A1', :S)"),
                     &transaction);
    for (const QString &s : Serials) {
        insert.setParam(QStringLiteral("S"), s);
        insert.execute();
    }
    unit.commit();
}

double msSince(const QElapsedTimer &Timer)
{
    // Nanoseconds divided down keep the fractions of a millisecond that elapsed() would cut off.
    return double(Timer.nsecsElapsed()) / 1e6;
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kItems, false);
    bench::fillCompany(path, fill);
    // The production functions called below are given no database, so the module has to be
    // attached before the first of them runs.
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    QElapsedTimer timer;
    // The count is taken as a difference around the posting, so statements run earlier, such as
    // those of the fill, don't enter the figure per line.
    const quint64 before = database.statementCounts().executed;
    timer.start();
    const int posted = production::PostAssemblyIssueLines(1);
    const double postMs = msSince(timer);
    const quint64 statements = database.statementCounts().executed - before;
    timer.restart();
    plainPosting(database);
    const double plainPostMs = msSince(timer);
    std::printf("# %d lines posted\n", posted);

    // The order's lines are outstanding by 8 each once two are issued.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Set outright, so the prefill finds the same 10 - 2 = 8 outstanding on each line whatever
        // the two postings left in this column.
        db::execSql(database, QStringLiteral("update ASSEMBLYLINES set TOTALISSUEDQTY = 2"), {}, &t);
    });
    dm.ReadTransaction->commitRetaining();
    production::TAssyIssuesPrefill options;
    options.OrderNo = QStringLiteral("AO1");
    options.LineDate = QDateTime::currentDateTime();
    timer.restart();
    const int prefilled = production::PrefillAssemblyIssueBatch(3, options, {});
    const double prefillMs = msSince(timer);
    timer.restart();
    // Adds its lines to batch 3 as well, on top of those the prefill has just made there.
    plainPrefill(database);
    const double plainPrefillMs = msSince(timer);
    std::printf("# %d lines prefilled in %.0f ms, plain %.0f ms\n", prefilled, prefillMs, plainPrefillMs);

    QStringList serials;
    for (int i = 0; i < kSerials; ++i)
        serials << QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0'));
    // Read before the import and the plain inserts, while the line from fill() is the only one the
    // bench has put in the table.
    const QVariant line = db::selectValue(database, QStringLiteral("select first 1 SYSUNIQUEID from ASSEMBLYBATCHRLINES"));
    timer.restart();
    const int copies = production::ImportAssemblyReceiptSerials(line, serials);
    const double serialMs = msSince(timer);
    timer.restart();
    // The existing line takes one serial number itself, so the import makes 9,999 copies for
    // 10,000 numbers. Leaving out the first number gives the plain run the same 9,999 inserts, and
    // it is also why one is added to copies in the line printed below.
    plainSerials(database, serials.mid(1));
    const double plainSerialMs = msSince(timer);
    std::printf("# %d receipt lines made from serials\n", copies + 1);

    bench::report("assemblybatches_post_1000_lines_s", postMs / 1000, "s");
    bench::report("assemblybatches_post_vs_plain_statements", postMs / plainPostMs, "x");
    // An average over the whole posting: statements run once for the batch are spread over the
    // 1,000 lines.
    bench::note("assemblybatches_statements_per_line", double(statements) / kLines, "statements");
    bench::report("assemblybatches_prefill_vs_plain_inserts", prefillMs / plainPrefillMs, "x");
    bench::report("assemblybatches_serials_10000_s", serialMs / 1000, "s");
    bench::report("assemblybatches_serials_vs_plain_inserts", serialMs / plainSerialMs, "x");

    // The read transaction is ended before its database is closed.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    // dm is a local object, so the shared module pointer is cleared before dm is destroyed and
    // can't be left pointing at it.
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/assemblybatches.fdb")); });
}
