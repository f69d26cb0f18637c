// A receipt of a 2,000-line purchase order, one allocation a line, each
// item received into MAIN/A1. Each figure is the median of rounds; every
// round's work is rolled back (the commit left out of every side alike), so
// each starts from the same order and stock.
//   receipts_store_ratio     storing the receipt's header, the database
//                            making its 2,000 lines and allocations, against
//                            the plain inserts of 2,000 lines and 2,000
//                            allocations into twin tables without rules
//   receipts_prefill_ratio   every line's received quantity set to what the
//                            order still expects, one update a line, against
//                            the same updates of the twin lines
//   receipts_post_ratio      posting by writing "Updated", against the plain
//                            2,000 movement inserts with the order's
//                            allocation and line updates
//   receipts_post_s          the post itself
// Then, over 200,000 receipts (one in ten still open), the receipts screen
// as the menu opens it:
//   receipts_list_first_page_ms    the open receipts' first rows shown
//   receipts_quicksearch_ms        a quick search for one reference's rows

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchasereceipts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The company is made with this many items as well, because each order line takes an item of its
// own.
constexpr int kLines = 2000;
// An odd number of rounds, so the median is a time that was measured and not the mean of two.
constexpr int kRounds = 5;
constexpr int kReceipts = 200000;
constexpr int kRuns = 9;


// Pads the number to seven digits, so codeOf(12) gives ITM0000012. The order's lines and the plain
// movements both take their codes from here, which keeps the two on the same items.
QString codeOf(int i)
{
    return QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Wall-clock time of what the function passed in does, and nothing else: queries built and rows
// read outside it do not count. The rounds below rely on this to keep their preparation out of the
// figures.
double secondsOf(const std::function<void()> &Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// One statement in a transaction of its own. The set-up needs this, because Firebird lets later
// statements use a new table or a switched trigger once the change is committed.
void run(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// The call that shows the screen hands nothing back here, so the form is looked up among the
// top-level windows. The visibility test passes over a form that was closed but not yet deleted.
// Null means that no such form is showing, and the timing loop tests for it.
purchasing::TfrmPurchaseReceipts *openReceipts()
{
    purchasing::ShowPurchaseReceipts();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<purchasing::TfrmPurchaseReceipts *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Receipts without an order numbered from 10,000, every tenth still
// "InProgress", each with the reference "Slip " and its number; the word
// index built after, as a bulk load has it built.
void fillReceipts(db::Database &Database)
{
    // With this trigger on, each of the 200,000 inserts would also do the trigger's work. It is
    // switched on again below, before the screen is opened.
    run(Database, QStringLiteral("alter trigger PURCHASERECEIPTS_SEARCH inactive"));
    // One block on the server in place of 200,000 calls from here. I = 123450 gives receipt 133450
    // with "Slip 123450"; its date lies 123450 mod 700 = 250 days back. The numbers run from 10001
    // to 210000, clear of the 1000 to 1004 the rounds use.
    run(Database, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO PURCHASERECEIPTS (RECEIPTNUMBER, RECEIPTSTYLE, SUPPLIER, RECEIPTREFERENCE, "
                                 "RECEIPTDATE) VALUES (10000 + :I, 'Receipts No Order', 'Harbour Fasteners', "
                                 "'Slip ' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), DATEADD(-MOD(:I, 700) DAY TO "
                                 "CURRENT_DATE)); I = I + 1; END END")
                      .arg(kReceipts));
    // Posted as a bulk load leaves them: nothing was received on them, so
    // the status is written past the posting rules.
    run(Database, QStringLiteral("alter trigger PURCHASERECEIPTS_RULES inactive"));
    // Numbers ending in 0 are left out: 10010, 10020 and so on up to 210000, which leaves 20,000
    // receipts open. Receipt 133450, the one with "Slip 123450", is among them, so the quick
    // search timed later has an open row to find.
    run(Database, QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER > 10000 "
                                 "and mod(RECEIPTNUMBER, 10) <> 0"));
    run(Database, QStringLiteral("alter trigger PURCHASERECEIPTS_RULES active"));
    run(Database, QStringLiteral("alter trigger PURCHASERECEIPTS_SEARCH active"));
    // Must follow the inserts: with the search trigger off, the new receipts did not enter the
    // word index as they were stored, and a quick search relies on that index.
    common::RebuildSearchIndexes(Database);
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Comes before the QApplication, since Qt picks its platform plugin when that object is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared ahead of the data module, so it is destroyed after it: the directory and the
    // database file in it are removed once the module is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/receipts.fdb");
    bench::makeItemsCompany(path, kLines, false);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    // The order of the statements matters: the supplier, warehouse and location exist before the
    // items and the order name them. The item update has no condition, so every item gets MAIN/A1
    // as its default. The twins have the columns the benchmark writes and a primary key, with no
    // trigger or foreign key.
    for (const char *sql :
         {"insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
          "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
          "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
          "update ITEMMASTER set DEFAULTRECEIPTWHOUSE = 'MAIN', DEFAULTRECEIPTLOCATION = 'A1'",
          "insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) values ('PO1', 'Open', "
          "'Harbour Fasteners', current_date)",
          "create table TWINRECEIPTLINES (RECEIPTNUMBER integer, LINENUMBER integer, CODETYPE varchar(30), "
          "LINECODE varchar(50), LINEUNIT varchar(15), REMAINORDERQTY numeric(18,4), ORDERUNITPRICE numeric(18,4), "
          "RECEIPTQTY numeric(18,4), RECEIPTUNITPRICE numeric(18,4), PURCHASELINESYSUNIQUEID bigint, "
          "SYSUNIQUEID bigint not null primary key)",
          "create table TWINRECEIPTALLOCS (RECEIPTNUMBER integer, ALLOCATIONTYPE varchar(30), ALLOCATIONQTY "
          "numeric(18,4), RECEIPTQTYTODATE numeric(18,4), RECEIPTQTY numeric(18,4), RECEIPTWAREHOUSE varchar(20), "
          "RECEIPTLOCATION varchar(20), PURCHASEALLOCSYSUNIQUEID bigint, HEADERSYSUNIQUEID bigint, "
          "SYSUNIQUEID bigint not null primary key)"})
        run(database, QLatin1String(sql));
    // All lines go in through one prepared query and one transaction. Each orders 3 at a price of
    // 10, the same figures the twin rows carry as constants. No allocation is inserted here, yet
    // the rounds join PURCHASEALLOCATIONS to these lines, so the database has to make them.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database,
                    QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                                   "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ('PO1', :N, 'Open', 'Item Code', :ITEM, "
                                   "'EA', 3, 10)"),
                    &t);
        for (int n = 1; n <= kLines; ++n) {
            q.setParam(QStringLiteral("N"), n * 10);
            q.setParam(QStringLiteral("ITEM"), codeOf(n));
            q.execute();
        }
    });

    std::vector<double> store, storePlain, prefill, prefillPlain, post, postPlain;
    for (int round = 0; round < kRounds; ++round) {
        {
            // The three timed steps share this transaction because each needs the uncommitted work
            // of the one before: the prefill updates the lines the header brought in, and the post
            // books the quantities the prefill wrote.
            db::Transaction t(&database);
            const int number = 1000 + round;
            store.push_back(secondsOf([&] {
                db::execSql(database,
                            QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER, RECEIPTSTYLE, "
                                           "SUPPLIER) values (:N, 'PO1', 'Receipts for Order', 'Harbour Fasteners')"),
                            {{QStringLiteral("N"), number}}, &t);
            }));
            // The line ids are collected between the timed parts, so the prefill time holds the
            // updates alone. The cursor is read to its end and closed before the same rows are
            // updated.
            QList<qint64> lines;
            {
                db::Query ids(&database,
                              QStringLiteral("select SYSUNIQUEID from PURCHASERECEIPTLINES where RECEIPTNUMBER = :N"), &t);
                ids.setParam(QStringLiteral("N"), number);
                ids.execute();
                while (ids.next())
                    lines << ids.value(0).toLongLong();
                ids.close();
            }
            // Built once and run again with a new id for each line, as the twin's update is, so
            // both sides carry the same cost for a call.
            db::Query fill(&database,
                           QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = REMAINORDERQTY where "
                                          "SYSUNIQUEID = :ID"),
                           &t);
            prefill.push_back(secondsOf([&] {
                for (qint64 id : lines) {
                    fill.setParam(QStringLiteral("ID"), id);
                    fill.execute();
                }
            }));
            // A single update from the client; what follows from the new status happens in the
            // database within this statement, so its whole cost falls in this time.
            post.push_back(secondsOf([&] {
                db::execSql(database,
                            QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where "
                                           "RECEIPTNUMBER = :N"),
                            {{QStringLiteral("N"), number}}, &t);
            }));
            t.rollback();
        }
        {
            db::Transaction t(&database);
            // Sorted by line number, so position n holds the line of item n + 1. That is why
            // codeOf(n + 1) below names the right item without reading the code back.
            QList<std::pair<qint64, qint64>> order; // line, allocation
            {
                db::Query ids(&database,
                              QStringLiteral("select L.SYSUNIQUEID, A.SYSUNIQUEID from PURCHASELINES L join "
                                             "PURCHASEALLOCATIONS A on A.HEADERSYSUNIQUEID = L.SYSUNIQUEID "
                                             "order by L.LINENUMBER"),
                              &t);
                ids.execute();
                while (ids.next())
                    order << std::pair{ids.value(0).toLongLong(), ids.value(1).toLongLong()};
                ids.close();
            }
            // RECEIPTQTY starts at 0 and REMAINORDERQTY at 3, so the twin prefill has a real
            // change to write on every row.
            db::Query line(&database,
                           QStringLiteral("insert into TWINRECEIPTLINES (RECEIPTNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                          "LINEUNIT, REMAINORDERQTY, ORDERUNITPRICE, RECEIPTQTY, RECEIPTUNITPRICE, "
                                          "PURCHASELINESYSUNIQUEID, SYSUNIQUEID) values (1, :N, 'Item Code', :ITEM, 'EA', "
                                          "3, 10, 0, 10, :PL, :ID)"),
                           &t);
            db::Query alloc(&database,
                            QStringLiteral("insert into TWINRECEIPTALLOCS (RECEIPTNUMBER, ALLOCATIONTYPE, ALLOCATIONQTY, "
                                           "RECEIPTQTYTODATE, RECEIPTQTY, RECEIPTWAREHOUSE, RECEIPTLOCATION, "
                                           "PURCHASEALLOCSYSUNIQUEID, HEADERSYSUNIQUEID, SYSUNIQUEID) values (1, "
                                           "'Inventory', 3, 0, 0, 'MAIN', 'A1', :PA, :ID, :ID)"),
                            &t);
            // Line and allocation are inserted in turn. The ids count from 1 again in each round,
            // which the primary keys allow because the round's rollback empties both twins.
            storePlain.push_back(secondsOf([&] {
                for (int n = 0; n < order.size(); ++n) {
                    line.setParam(QStringLiteral("N"), (n + 1) * 10);
                    line.setParam(QStringLiteral("ITEM"), codeOf(n + 1));
                    line.setParam(QStringLiteral("PL"), order[n].first);
                    line.setParam(QStringLiteral("ID"), n + 1);
                    line.execute();
                    alloc.setParam(QStringLiteral("PA"), order[n].second);
                    alloc.setParam(QStringLiteral("ID"), n + 1);
                    alloc.execute();
                }
            }));
            db::Query fill(&database,
                           QStringLiteral("update TWINRECEIPTLINES set RECEIPTQTY = REMAINORDERQTY where SYSUNIQUEID = :ID"),
                           &t);
            // The ids 1 to the number of lines are those just given to the twin rows, so each
            // update finds exactly one row.
            prefillPlain.push_back(secondsOf([&] {
                for (int n = 1; n <= order.size(); ++n) {
                    fill.setParam(QStringLiteral("ID"), n);
                    fill.execute();
                }
            }));
            // This insert and the two updates after it write to the company's real tables, not to
            // twins, so any active triggers on those tables count in the plain time too.
            db::Query move(&database,
                           QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                          "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                                          "INVENTORYQTY, LASTCOST, ORDERNUMBER, CUSTOMERORSUPPLIER) values ('PURCHASES', "
                                          "'RECEIPT', 'Purchase Receipt 1', current_date, :ITEM, 'MAIN', 'A1', 'EA', 3, "
                                          "10, '1', 'Harbour Fasteners')"),
                           &t);
            db::Query received(&database,
                               QStringLiteral("update PURCHASEALLOCATIONS set RECEIPTQTYTODATE = RECEIPTQTYTODATE + 3 "
                                              "where SYSUNIQUEID = :ID"),
                               &t);
            db::Query ordered(&database,
                              QStringLiteral("update PURCHASELINES set TOTALRECEIPTQTY = TOTALRECEIPTQTY + 3, "
                                             "RECEIPTUNITPRICE = 10, LOCALRECEIPTUNITPRICE = 10 where SYSUNIQUEID = :ID"),
                              &t);
            // Three statements for each line: the movement, the allocation's received quantity and
            // the order line's total, each by 3, the whole quantity ordered.
            postPlain.push_back(secondsOf([&] {
                for (int n = 0; n < order.size(); ++n) {
                    move.setParam(QStringLiteral("ITEM"), codeOf(n + 1));
                    move.execute();
                    received.setParam(QStringLiteral("ID"), order[n].second);
                    received.execute();
                    ordered.setParam(QStringLiteral("ID"), order[n].first);
                    ordered.execute();
                }
            }));
            t.rollback();
        }
    }
    // Each side's median is taken first and then divided, so one slow round on either side does
    // not shift the ratio. A figure of 1 would mean that the database's rules cost nothing over
    // the plain statements.
    bench::report("receipts_store_ratio", bench::median(store) / bench::median(storePlain), "x");
    bench::report("receipts_prefill_ratio", bench::median(prefill) / bench::median(prefillPlain), "x");
    bench::report("receipts_post_ratio", bench::median(post) / bench::median(postPlain), "x");
    bench::report("receipts_post_s", bench::median(post), "s");

    // --- the screen over 200,000 receipts
    fillReceipts(database);
    // The receipts were committed by other transactions. Renewing the module's read transaction
    // lets the screen read from a state that has them.
    dm.ReadTransaction->commitRetaining();
    std::vector<double> openTimes, searchTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        purchasing::TfrmPurchaseReceipts *f = openReceipts();
        // Inside the timed part, so that the events the opening has queued, such as layout and
        // painting, are counted with it.
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        // Stops with an error code before any list figure is reported, as the time of a missing or
        // empty list would look like a very fast one.
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0)
            std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), kReceipts);
        f->close();
        // processEvents does not by itself deliver deferred deletions here, so they are sent by
        // hand. A form that closes with deleteLater is then gone before the next opening is timed,
        // and f must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    purchasing::TfrmPurchaseReceipts *f = openReceipts();
    QCoreApplication::processEvents();
    int rows = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Puts the focus back in the grid, so each search begins from the same place. All nine run
        // on one open form, and rows keeps the count from the last of them.
        f->DBView->setFocus();
        searchTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("123450"), &rows));
    }
    std::printf("# \"123450\": %d rows shown\n", rows);
    f->close();
    bench::report("receipts_list_first_page_ms", bench::median(openTimes), "ms");
    bench::report("receipts_quicksearch_ms", bench::median(searchTimes), "ms");
    return 0;
}
