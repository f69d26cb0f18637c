// Receipt lines and matching, embedded:
//   serial_import_10000   a serial-tracked receipt line of 10,000 allocation
//                         rows given a file of 10,000 serials, from the
//                         button's routine to the commit (reading and the
//                         checks included), against 10,000 prepared updates
//                         of SERIALNO by key in one transaction; x, target
//                         1.5, and s, ceiling 5
//   matching_list_500     the receipts dialog opened over 5,000 posted
//                         receipts of the supplier, 500 of them still to
//                         match, 4 lines each, until its rows show, against
//                         the direct statement for the same rows; x, target
//                         1.5, and ms, ceiling 300
//   matching_copy_100     'Select All Receipts' over 100 candidates, 'OK'
//                         and the copy of their 400 lines, against plain
//                         inserts of the same rows in one transaction; x,
//                         target 1.5, and s, ceiling 3; statements per line
//                         noted
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchasereceiptsmatching.h"
#include "purchasing/receiptmatching.h"
#include "purchasing/serialimport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// This one number sets the quantity of receipt 1, the length of the serial file and so the size of
// both sides of the import measurement, which keeps them at one serial per allocation row.
constexpr int kSerials = 10000;
constexpr int kReceipts = 5000;
constexpr int kCandidateEvery = 10; // 500 of 5,000
constexpr int kCopyReceipts = 100;
// With kCopyReceipts this fixes the copy at 100 * 4 = 400 lines, and the dialog's supplier at
// 5,000 * 4 = 20,000 lines.
constexpr int kLinesEach = 4;
constexpr int kRuns = 5;

// setTriggers walks this same list to switch off and to switch back on, so a trigger added here is
// also restored after the fill.
const char *const kQuietTriggers[] = {"PURCHASERECEIPTS_RULES", "PURCHASERECEIPTS_LINES", "PURCHASERECEIPTS_SEARCH",
                                      "PURCHASERECEIPTS_INVOICE", "PURCHASERECEIPTLINES_RULES",
                                      "PURCHASERECEIPTLINES_AFTER"};

// Wall-clock time of Work in seconds, from the nanosecond timer. Work runs once, on the calling
// thread; callers that report milliseconds multiply the result by 1000.
double secondsOf(const std::function<void()> &Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The change is committed in a transaction of its own, so it is in force before the next
// transaction of the fill starts writing rows. The trigger name and state go into the text because
// a statement parameter cannot stand for an identifier or a keyword.
void setTriggers(db::Database &d, bool Active)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *name : kQuietTriggers)
            db::execSql(d, QStringLiteral("alter trigger %1 %2").arg(QLatin1String(name), Active ? "active" : "inactive"),
                        {}, &t);
    });
}

// Posted receipts written as the posting leaves them (the receipts'
// own triggers quiet while they go in): Receipts of Supplier numbered from
// First, every CandidateEvery-th still "None Matched", the rest "Fully
// Matched"; and the serial-tracked receipt 1 of one line.
void fill(db::Database &d)
{
    // Receipt 1 is entered while the triggers still run, and the order of its statements matters:
    // the allocation takes its HEADERSYSUNIQUEID from the line just inserted, and only then is the
    // line's quantity raised from 1 to 10,000.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {"insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
                                "insert into SUPPLIERMASTER (SUPPLIER) values ('Copy Supplier')",
                                "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                                "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                                "update ITEMMASTER set SERIALTRACKED = 1 where ITEMCODE = 'ITM0000001'",
                                "insert into PURCHASERECEIPTS (RECEIPTNUMBER, RECEIPTSTYLE, SUPPLIER) values (1, "
                                "'Receipts No Order', 'Harbour Fasteners')",
                                "insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                "RECEIPTQTY, RECEIPTUNITPRICE) values (1, 10, 'Item Code', 'ITM0000001', 1, 10)",
                                "insert into PURCHASERECEIPTALLOCATIONS (RECEIPTNUMBER, CODETYPE, LINECODE, "
                                "ALLOCATIONTYPE, RECEIPTQTY, RECEIPTWAREHOUSE, RECEIPTLOCATION, HEADERSYSUNIQUEID) "
                                "select 1, 'Item Code', 'ITM0000001', 'Inventory', 1, 'MAIN', 'A1', SYSUNIQUEID from "
                                "PURCHASERECEIPTLINES where RECEIPTNUMBER = 1"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        // The database keeps a row per unit received.
        db::execSql(d, QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = %1 where RECEIPTNUMBER = 1").arg(kSerials),
                    {}, &t);
    });
    // From here the bulk rows carry their final statuses and matched quantities as written,
    // without the listed triggers acting on each of the thousands of rows.
    setTriggers(d, false);
    // Writes Count receipts and their lines in one transaction, with two statements whose
    // parameters are set anew for each row. The numbers run from First to First + Count - 1, so
    // the ranges of separate calls must not overlap.
    const auto receipts = [&d](const QString &Supplier, int First, int Count, int CandidateEvery) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::Query header(&d,
                             QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, RECEIPTSTYLE, SUPPLIER, "
                                            "RECEIPTSTATUS, RECEIPTDATE, RECEIPTREFERENCE, RECEIPTPACKINGSLIP) values "
                                            "(:N, 'Receipts No Order', :S, 'Updated', current_date, :R, :P)"),
                             &t);
            db::Query line(&d,
                           QStringLiteral("insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER, CODETYPE, "
                                          "LINECODE, LINEDESCRIPTION, LINEUNIT, TAXCODE, RECEIPTQTY, RECEIPTUNITPRICE, "
                                          "MATCHEDLINEQTY, MATCHEDLINESTATUS) values (:N, :L, 'Item Code', 'ITM0000002', "
                                          "'Steel bolt', 'EA', 'GST', 3, 10, :M, :ST)"),
                           &t);
            for (int i = 0; i < Count; ++i) {
                const int number = First + i;
                // Counted from 0, so the first receipt is a candidate: with 10, receipts 1000,
                // 1010 up to 5990 qualify, 500 in all. With 1 the remainder is 0 for each receipt
                // and all of them qualify.
                const bool candidate = i % CandidateEvery == 0;
                header.setParam(QStringLiteral("N"), number);
                header.setParam(QStringLiteral("S"), Supplier);
                header.setParam(QStringLiteral("R"), QStringLiteral("Delivery %1").arg(number));
                header.setParam(QStringLiteral("P"), QStringLiteral("PS%1").arg(number));
                header.execute();
                for (int l = 1; l <= kLinesEach; ++l) {
                    line.setParam(QStringLiteral("N"), number);
                    line.setParam(QStringLiteral("L"), l * 10);
                    // The 3 is the RECEIPTQTY written in the statement above, so a fully matched
                    // line has its whole quantity matched. Change one and the other has to follow,
                    // as does the status set next.
                    line.setParam(QStringLiteral("M"), candidate ? 0 : 3);
                    line.setParam(QStringLiteral("ST"), candidate ? QStringLiteral("None Matched")
                                                                  : QStringLiteral("Fully Matched"));
                    line.execute();
                }
            }
        });
    };
    // Takes the numbers 1000 to 5999. The next call starts at 10000, so kReceipts can grow to
    // 9,000 before the two ranges collide.
    receipts(QStringLiteral("Harbour Fasteners"), 1000, kReceipts, kCandidateEvery);
    // A supplier of its own keeps these 100 receipts out of the list measurement, and a step of 1
    // leaves all their 400 lines still to match.
    receipts(QStringLiteral("Copy Supplier"), 10000, kCopyReceipts, 1);
    // The triggers must be active again before anything is timed, since both the measured routines
    // and the plain statements they are compared with run against this database.
    setTriggers(d, true);
    // Batch 1 is the invoice batch that the copy and the plain inserts both fill; clearBatch
    // removes its lines between them but leaves this header in place.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, PURCHASEINVSTYLE, "
                                   "DEFAULTALLOCATIONTYPE) values (1, 'Copy Supplier', 'Invoice Matched to Receipts', "
                                   "'Default')"),
                    {}, &t);
    });
}

// Writes one serial per line and returns the path. The file is flushed and closed when f goes out
// of scope, before the caller can read it.
QString serialFile(const QString &Folder)
{
    QByteArray text;
    // Counts down, so the first line is SN110000 and the last SN100001. The serials are distinct
    // and of equal length, and the file is not in ascending order.
    for (int i = kSerials; i >= 1; --i)
        text += QByteArray("SN") + QByteArray::number(100000 + i) + '\n';
    const QString path = Folder + QStringLiteral("/serials.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// The dialog until its rows show; its rows.
int openDialog(const QString &Supplier, const std::function<void(purchasing::TfrmPurchaseReceiptsMatching &)> &Then)
{
    // The dialog lives on the stack, so anything wanted from it has to be taken inside Then,
    // before this function returns.
    purchasing::TfrmPurchaseReceiptsMatching dialog(Supplier);
    dialog.show();
    // Lets the events queued by show() be handled here, so that their cost falls inside the
    // caller's timing.
    QCoreApplication::processEvents();
    // Read before Then runs, so the returned count is that of the freshly opened list, whatever
    // Then clicks afterwards.
    const int rows = dialog.DBView->dataModel()->rowCount();
    if (Then)
        Then(dialog);
    dialog.close();
    return rows;
}

} // namespace

// Runs the three measurements one after another on a single temporary database. Within each, the
// measured routine and its plain counterpart alternate run by run, so a drift in the machine's
// speed touches both sides alike. The medians are reported together at the end.
int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/purchasematching.fdb");
    // The company has to be made first: fill refers to the items ITM0000001 and ITM0000002 without
    // inserting them.
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    // --- serial import
    const QString file = serialFile(dir.path());
    db::SqlDataSet rows(&database);
    // The inner select stands as a single value, so receipt 1 must keep exactly one line; a second
    // one would make the statement fail.
    rows.setSelectSql(QStringLiteral("select * from PURCHASERECEIPTALLOCATIONS where HEADERSYSUNIQUEID = (select "
                                     "SYSUNIQUEID from PURCHASERECEIPTLINES where RECEIPTNUMBER = 1) order by SYSUNIQUEID"));
    rows.setTransaction(dm.ReadTransaction);
    // Rows are read in one transaction and written in another, with SYSUNIQUEID as the key that
    // ties an edited row to its record.
    rows.setUpdateTransaction(dm.WriteTransaction);
    rows.setUpdateTable(QStringLiteral("PURCHASERECEIPTALLOCATIONS"));
    rows.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    // Opened once, outside the timing, and used again by each run of the import.
    rows.open();
    std::vector<double> imports, plainUpdates;
    for (int run = 0; run < kRuns; ++run) {
        imports.push_back(secondsOf([&] {
            if (!purchasing::ImportSerialNumbers(rows, file))
                std::printf("# the import did not run\n");
        }));
        // The keys are collected before the clock starts, so the plain side pays for its updates
        // only. The inner block ends the query before the updates begin.
        QList<QVariant> keys;
        {
            db::Query ids(&database,
                          QStringLiteral("select SYSUNIQUEID from PURCHASERECEIPTALLOCATIONS where RECEIPTNUMBER = 1 "
                                         "order by SYSUNIQUEID"),
                          dm.ReadTransaction);
            ids.execute();
            while (ids.next())
                keys << ids.value(0);
        }
        // Starting the transaction, preparing the statement and the commit are all inside the
        // timing, as the import is also measured up to its commit.
        plainUpdates.push_back(secondsOf([&] {
            db::Transaction t(&database);
            db::Query update(&database,
                             QStringLiteral("update PURCHASERECEIPTALLOCATIONS set SERIALNO = :S where SYSUNIQUEID = :K"),
                             &t);
            update.prepare();
            for (int i = 0; i < keys.size(); ++i) {
                // PL100000 to PL109999 never coincide with the SN serials of the file, so these
                // updates do not write back values the import has just stored.
                update.setParam(QStringLiteral("S"), QStringLiteral("PL%1").arg(100000 + i));
                update.setParam(QStringLiteral("K"), keys.at(i));
                update.execute();
            }
            t.commit();
        }));
    }
    std::printf("# %d allocation rows\n", rows.recordCount());

    // --- the receipts dialog
    const QString listSql = QStringLiteral(
        "select R.RECEIPTNUMBER, R.RECEIPTDATE, R.RECEIPTPACKINGSLIP, R.ORDERNUMBER, R.RECEIPTREFERENCE "
        "from RETURN_SUPPLIERSFORBILLING(:SUPPLIER) B join PURCHASERECEIPTS R on R.SUPPLIER = B.BILLSUPPLIER "
        "where R.RECEIPTSTATUS = 'Updated' and exists (select 1 from PURCHASERECEIPTLINES L where "
        "L.RECEIPTNUMBER = R.RECEIPTNUMBER and L.MATCHEDLINESTATUS in ('None Matched', 'Some Matched')) "
        "and not exists (select 1 from PURCHASEINVOICELINES IL join PURCHASEINVOICES H on H.INVOICEBATCHNO = "
        "IL.INVOICEBATCHNO where IL.RECEIPTNUMBER = R.RECEIPTNUMBER and H.PURCHASEINVSTATUS = 'InProgress') "
        "order by R.RECEIPTNUMBER");
    std::vector<double> dialogs, direct;
    int shown = 0;
    // Two runs more than the other measurements, 7 in all; shown keeps the row count of the last
    // one.
    for (int run = 0; run < kRuns + 2; ++run) {
        dialogs.push_back(secondsOf([&] { shown = openDialog(QStringLiteral("Harbour Fasteners"), nullptr); }) * 1000);
        direct.push_back(secondsOf([&] {
                             db::Query q(&database, listSql, dm.ReadTransaction);
                             q.setParam(QStringLiteral("SUPPLIER"), QStringLiteral("Harbour Fasteners"));
                             q.execute();
                             int n = 0;
                             // Fetches the whole result, since executing alone would leave out the
                             // cost of producing the rows.
                             while (q.next())
                                 ++n;
                             // 5,000 / 10 gives 500. Another count means the fill and this
                             // statement no longer agree, and the ratio would then compare
                             // different work.
                             if (n != kReceipts / kCandidateEvery)
                                 std::printf("# the statement gave %d rows\n", n);
                         })
                         * 1000);
    }
    std::printf("# the dialog showed %d rows\n", shown);

    // --- the copy
    std::vector<double> copies, inserts;
    double statementsPerLine = 0;
    // The copy and the plain inserts write the same 400 lines to batch 1, so it is emptied after
    // each of them and both start from an empty batch. It is called outside the timed blocks.
    const auto clearBatch = [&database] {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("delete from PURCHASEINVOICELINES where INVOICEBATCHNO = 1"), {}, &t);
        });
        // The retaining commit keeps the read transaction usable, which the data set opened on it
        // and the queries of later runs rely on.
        core::dmModule()->ReadTransaction->commitRetaining();
    };
    for (int run = 0; run < kRuns; ++run) {
        int copied = 0;
        // The counter is cumulative, so the statements of one run are the difference of two
        // readings.
        const quint64 before = database.statementCounts().executed;
        copies.push_back(secondsOf([&] {
            QStringList chosen;
            // The clicks act at once and in this order: select, accept, then read the choice while
            // the dialog still exists. The list is copied out to chosen because the copy needs it
            // after the dialog is gone.
            openDialog(QStringLiteral("Copy Supplier"), [&chosen](purchasing::TfrmPurchaseReceiptsMatching &d) {
                d.btnSelectAll->click();
                d.btnOK->click();
                chosen = d.chosenReceipts();
            });
            copied = purchasing::CopyReceiptLinesToBatch(dm.WriteTransaction, 1, chosen);
        }));
        if (run == 0) {
            // The count covers opening the dialog as well as copying, spread over the lines: 800
            // statements for 400 lines would give 2. qMax avoids a division by zero when nothing
            // was copied.
            statementsPerLine = double(database.statementCounts().executed - before) / double(qMax(copied, 1));
            std::printf("# %d lines copied\n", copied);
        }
        clearBatch();
        inserts.push_back(secondsOf([&] {
            db::Transaction t(&database);
            db::Query read(&database,
                           QStringLiteral("select L.RECEIPTNUMBER, R.RECEIPTDATE, L.ORDERNUMBER, L.LINENUMBER, L.CODETYPE, "
                                          "L.LINECODE, L.LINEDESCRIPTION, L.LINEUNIT, L.TAXCODE, L.RECEIPTQTY, "
                                          "L.RECEIPTUNITPRICE, L.SYSUNIQUEID from PURCHASERECEIPTLINES L join "
                                          "PURCHASERECEIPTS R on R.RECEIPTNUMBER = L.RECEIPTNUMBER where R.SUPPLIER = "
                                          "'Copy Supplier' order by L.RECEIPTNUMBER, L.LINENUMBER"),
                           &t);
            read.execute();
            // All rows are held in memory and the reading query is closed before the first insert,
            // so reading and writing do not interleave.
            QList<QVariantList> lines;
            while (read.next()) {
                QVariantList v;
                // The 12 is the number of columns selected above and of the parameters A0 to A11
                // below; the three must change together, and in the same order.
                for (int i = 0; i < 12; ++i)
                    v << read.value(i);
                lines << v;
            }
            read.close();
            // Column i of the read goes to parameter Ai. A10, the receipt's unit price, is used
            // twice, as it also becomes the invoice price, while INVOICEQTY starts at 0.
            db::Query insert(&database,
                             QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, RECEIPTNUMBER, RECEIPTDATE, "
                                            "ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                                            "TAXCODE, RECEIPTQTY, RECEIPTUNITPRICE, INVOICEQTY, INVOICEUNITPRICE, "
                                            "RECEIPTLINESYSUNIQUEID, LINESELECTED, CLOSERECEIPTLINEMATCHING, "
                                            "ALLOCATIONTYPE) values (1, :A0, :A1, :A2, :A3, :A4, :A5, :A6, :A7, :A8, "
                                            ":A9, :A10, 0, :A10, :A11, 0, 0, 'Inventory')"),
                             &t);
            insert.prepare();
            for (const QVariantList &v : lines) {
                for (int i = 0; i < 12; ++i)
                    insert.setParam(QStringLiteral("A%1").arg(i), v.at(i));
                insert.execute();
            }
            t.commit();
        }));
        clearBatch();
    }

    // A ratio of two medians, not the median of the ratios of single runs: 3 s against 2 s gives
    // 1.5.
    bench::report("serial_import_10000", bench::median(imports) / bench::median(plainUpdates), "x");
    bench::report("serial_import_10000_s", bench::median(imports), "s");
    bench::report("matching_list_500", bench::median(dialogs) / bench::median(direct), "x");
    // These times were already multiplied by 1000 when they were taken, unlike the import and copy
    // times, which stay in seconds.
    bench::report("matching_list_500_ms", bench::median(dialogs), "ms");
    bench::report("matching_copy_100", bench::median(copies) / bench::median(inserts), "x");
    bench::report("matching_copy_100_s", bench::median(copies), "s");
    bench::note("matching_copy_statements_per_line", statementsPerLine, "statements per line copied");
    // The read transaction is ended before the database closes. The global module pointer is then
    // cleared because dm is a local that is destroyed on return, and the pointer would otherwise
    // outlive it.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
