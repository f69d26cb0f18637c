// The supplier invoicing screen over 200,000 batches, embedded: how soon
// its list shows its first rows when the screen opens (from its open
// routine, as the menu opens it) and how soon a quick search for one
// batch's reference shows its rows; and posting a matched batch of 2,000
// lines against the plain statements over the same rows (each receipt
// line's matched quantity, status and price, each order line's matched
// quantity and price, the receipt's matched status and the batch's own
// update), each round rolled back so that every one starts alike.
//
// Each figure is the median of several runs. With the argument --post only
// the posting runs (over a company without the 200,000 batches).
//   supplierinvoices_open_first_rows     ms, target 150
//   supplierinvoices_quicksearch         ms, target 150
//   supplierinvoices_post_ratio          x against the plain statements, target 1.5
//   supplierinvoices_post_s              s, target 5

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseinvoicing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kBatches = 200000;
// Set to 0 by --post before the company is filled. The fill callback receives nothing but the
// database, so the count reaches its insert loop and sequence restart through this variable.
int gBatches = kBatches;
constexpr int kRuns = 9;
// Used both for the items company and for the order, so that each order line's ITM code has an
// item of the same number.
constexpr int kLines = 2000;
constexpr int kRounds = 5;

// Runs Work once and returns seconds, whereas the screen timings in benchMain are taken in
// milliseconds.
double secondsOf(const std::function<void()> &Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// May return null when no screen came up; the timing loop tests for that before it uses the
// pointer.
purchasing::TfrmPurchaseInvoicing *openInvoicing()
{
    purchasing::ShowPurchaseInvoicing(QString(), QString());
    return purchasing::PurchaseInvoicingScreen();
}

void closeInvoicing(purchasing::TfrmPurchaseInvoicing *f)
{
    f->close();
    // No event loop is running here, and processEvents alone does not carry out deletions asked
    // for by deleteLater. Sending them explicitly lets a form that deletes itself on close go
    // before the next open is timed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The batches (every third posted), and the order PO1 of 2,000 item lines
// of 3 at 10.00 received whole by receipt 1.
void fill(db::Database &d)
{
    // Firebird applies a trigger change at commit, so it has a transaction of its own ahead of the
    // inserts. The search entries skipped meanwhile are made up by RebuildSearchIndexes at the
    // end.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger PURCHASEINVOICES_SEARCH inactive"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The warehouse and location are inserted before the items are pointed at them. The
        // ITEMMASTER update has no where clause, so it gives every item the same default receipt
        // place.
        for (const char *sql :
             {"insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
              "insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
              "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
              "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
              "update ITEMMASTER set DEFAULTRECEIPTWHOUSE = 'MAIN', DEFAULTRECEIPTLOCATION = 'A1'",
              "insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) values ('PO1', 'Open', "
              "'Harbour Fasteners', current_date)"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        // Batches are numbered from 1 and their dates spread over 700 days: batch 123457 gets the
        // reference "Delivery 123457" and a date 257 days back (123457 mod 700). With a count of 0
        // the loop body never runs.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, PURCHASEINVREFERENCE, "
                                   "PURCHASEINVDATE) VALUES (:I, 'Harbour Fasteners', 'Delivery ' || :I, "
                                   "DATEADD(-MOD(:I, 700) DAY TO CURRENT_DATE)); I = I + 1; END END")
                        .arg(gBatches),
                    {}, &t);
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                                   "LINEUNIT, ORDERQTY, ORDERUNITPRICE, TAXCODE) VALUES ('PO1', :I * 10, 'Open', "
                                   "'Item Code', 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'EA', 3, 10, 'GST'); "
                                   "I = I + 1; END END")
                        .arg(kLines),
                    {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Posted batches are the archive: the status set outside the rules
        // that would want lines to post.
        db::execSql(d, QStringLiteral("alter trigger PURCHASEINVOICES_RULES inactive"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Of 200,000 batches this marks 66,666. Batch 123457, the one searched for later, is not
        // divisible by 3 and stays unposted.
        db::execSql(d, QStringLiteral("update PURCHASEINVOICES set PURCHASEINVSTATUS = 'Updated' where "
                                      "mod(INVOICEBATCHNO, 3) = 0"),
                    {}, &t);
        // The rows above were inserted with explicit numbers, so the sequence is moved past them:
        // to 200,010 for the full fill, to 10 for an empty one. The posting rounds find their new
        // batch by the highest number and depend on this.
        db::execSql(d, QStringLiteral("alter sequence PURCHASEINVOICENO restart with %1").arg(gBatches + 10), {}, &t);
    });
    // Both triggers must be back and committed before the posting rounds, which are meant to run
    // under the normal rules.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger PURCHASEINVOICES_RULES active"), {}, &t);
        db::execSql(d, QStringLiteral("alter trigger PURCHASEINVOICES_SEARCH active"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Only the header is inserted here. The next update relies on the receipt's lines being
        // there once this insert has run.
        db::execSql(d, QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) "
                                      "values (1, 'PO1', 'Receipts for Order', 'Harbour Fasteners')"),
                    {}, &t);
        // The full ordered quantity of 3 goes onto each line first, and the receipt is set to
        // 'Updated' only afterwards.
        db::execSql(d, QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = 3 where RECEIPTNUMBER = 1"), {}, &t);
        db::execSql(d, QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = 1"),
                    {}, &t);
    });
    common::RebuildSearchIndexes(d);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Only the first argument is looked at; --post in a later position has no effect.
    const bool postOnly = argc > 1 && QByteArray(argv[1]) == "--post";
    if (postOnly)
        gBatches = 0;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/supplierinvoices.fdb");
    bench::makeItemsCompany(path, kLines);
    // Started after the items company is made, so the printed time covers fillCompany alone.
    QElapsedTimer made;
    made.start();
    bench::fillCompany(path, fill);
    std::printf("# %d batches added in %lld ms\n", gBatches, made.elapsed());
    core::TdmModule dm;
    bench::attachModule(dm, path);
    purchasing::RegisterPurchaseInvoicingScreens();
    db::Database &database = *dm.IBDatabase;

    std::vector<double> openTimes, searchTimes;
    if (!postOnly) {
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            purchasing::TfrmPurchaseInvoicing *f = openInvoicing();
            // Pending events, painting among them, are handled before the clock is read, so the
            // figure covers more than the return of the open call.
            QCoreApplication::processEvents();
            openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
            // An empty list would give a fast but meaningless time, so the run ends with an error
            // before any figure is reported.
            if (!f || f->DBView->dataModel()->rowCount() == 0) {
                std::printf("# the list did not show its rows\n");
                return 1;
            }
            if (i == 0)
                std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), gBatches);
            closeInvoicing(f);
        }
        // One screen stays open for all the searches, so opening it is not part of their times.
        purchasing::TfrmPurchaseInvoicing *f = openInvoicing();
        QCoreApplication::processEvents();
        int rows = 0;
        for (int i = 0; i < kRuns; ++i) {
            f->DBView->setFocus();
            searchTimes.push_back(
                bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("Delivery 123457"), &rows));
        }
        // Printed after the loop, so the count is the one left by the last search.
        std::printf("# \"Delivery 123457\": %d rows shown\n", rows);
        closeInvoicing(f);
    }

    std::vector<double> post, plain;
    // Each round measures the post and then the plain statements, so a slow spell of the machine
    // tends to touch both sides of the ratio.
    for (int round = 0; round < kRounds; ++round) {
        {
            db::Transaction t(&database);
            db::execSql(database,
                        QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER) values ('Harbour Fasteners')"), {}, &t);
            // Read in the inserting transaction, which sees its own uncommitted row; as the newest
            // batch it has the highest number.
            const QVariant batch = db::selectValue(
                database, QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES"), {}, &t);
            // Every receipt line becomes a selected invoice line with 3 received, 3 invoiced and
            // the order's price of 10, so all 2,000 match in full. This preparation stays outside
            // the clock.
            db::execSql(database,
                        QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINESELECTED, RECEIPTNUMBER, "
                                       "LINENUMBER, CODETYPE, LINECODE, TAXCODE, RECEIPTQTY, INVOICEQTY, "
                                       "INVOICEUNITPRICE, RECEIPTLINESYSUNIQUEID) select :B, 1, RECEIPTNUMBER, "
                                       "LINENUMBER, CODETYPE, LINECODE, 'GST', 3, 3, 10, SYSUNIQUEID from "
                                       "PURCHASERECEIPTLINES where RECEIPTNUMBER = 1"),
                        {{QStringLiteral("B"), batch}}, &t);
            // The timed post is this single status update, together with whatever the database's
            // triggers do in answer to it. No commit is included, as the round is rolled back.
            post.push_back(secondsOf([&] {
                db::execSql(database,
                            QStringLiteral("update PURCHASEINVOICES set PURCHASEINVSTATUS = 'Updated' where "
                                           "INVOICEBATCHNO = :B"),
                            {{QStringLiteral("B"), batch}}, &t);
            }));
            // Must be read before the rollback, which undoes the matching. The value is printed
            // for the reader and not tested.
            if (round == 0)
                std::printf("# matched after the post: %s\n",
                            qPrintable(db::selectValue(database,
                                                       QStringLiteral("select MATCHEDSTATUS from PURCHASERECEIPTS "
                                                                      "where RECEIPTNUMBER = 1"),
                                                       {}, &t)
                                           .toString()));
            t.rollback();
        }
        {
            db::Transaction t(&database);
            db::execSql(database,
                        QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER) values ('Harbour Fasteners')"), {}, &t);
            const QVariant batch = db::selectValue(
                database, QStringLiteral("select max(INVOICEBATCHNO) from PURCHASEINVOICES"), {}, &t);
            // The id pairs are collected before the clock starts, so the plain figure holds
            // updates only.
            QList<std::pair<qint64, qint64>> rows; // receipt line, order line
            {
                db::Query ids(&database,
                              QStringLiteral("select SYSUNIQUEID, PURCHASELINESYSUNIQUEID from PURCHASERECEIPTLINES "
                                             "where RECEIPTNUMBER = 1 order by LINENUMBER"),
                              &t);
                ids.execute();
                while (ids.next())
                    rows << std::pair{ids.value(0).toLongLong(), ids.value(1).toLongLong()};
                ids.close();
            }
            // Both queries are built once, outside the clock, and rerun with a new ID: 2,000 lines
            // make 4,000 executions, plus the two single updates after the loop.
            db::Query receiptLine(&database,
                                  QStringLiteral("update PURCHASERECEIPTLINES set MATCHEDLINEQTY = MATCHEDLINEQTY + 3, "
                                                 "INVOICEUNITPRICE = 10, MATCHEDLINESTATUS = 'Fully Matched' where "
                                                 "SYSUNIQUEID = :ID"),
                                  &t);
            // TOTALMATCHEDQTY may be null on a line not matched before, and null + 3 would stay
            // null without the coalesce.
            db::Query orderLine(&database,
                                QStringLiteral("update PURCHASELINES set TOTALMATCHEDQTY = coalesce(TOTALMATCHEDQTY, 0) "
                                               "+ 3, INVOICEUNITPRICE = 10, LOCALINVOICEUNITPRICE = 10 where "
                                               "SYSUNIQUEID = :ID"),
                                &t);
            plain.push_back(secondsOf([&] {
                for (const auto &[receipt, order] : rows) {
                    receiptLine.setParam(QStringLiteral("ID"), receipt);
                    receiptLine.execute();
                    orderLine.setParam(QStringLiteral("ID"), order);
                    orderLine.execute();
                }
                db::execSql(database,
                            QStringLiteral("update PURCHASERECEIPTS set MATCHEDSTATUS = 'Fully Matched' where "
                                           "RECEIPTNUMBER = 1"),
                            {}, &t);
                // Writes the batch row through its reference and leaves the status alone, so the
                // plain side does not set off a post itself.
                db::execSql(database,
                            QStringLiteral("update PURCHASEINVOICES set PURCHASEINVREFERENCE = 'posted' where "
                                           "INVOICEBATCHNO = :B"),
                            {{QStringLiteral("B"), batch}}, &t);
            }));
            t.rollback();
        }
    }

    if (!postOnly) {
        bench::report("supplierinvoices_open_first_rows", bench::median(openTimes), "ms");
        bench::report("supplierinvoices_quicksearch", bench::median(searchTimes), "ms");
    }
    // A ratio of the two medians, not a median of per-round ratios: medians of 1.2 s and 1.0 s
    // would report 1.2. Both posting figures are reported with or without --post.
    bench::report("supplierinvoices_post_ratio", bench::median(post) / bench::median(plain), "x");
    bench::report("supplierinvoices_post_s", bench::median(post), "s");
    // The read transaction is ended before its database closes. The module pointer is cleared
    // last, because dm is a local that is destroyed when benchMain returns.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
