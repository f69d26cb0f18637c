// Picking: the stock selection opening over 10,000 stock records of one
// item in one unit (to the first focused row, its 300 ms focus delay left
// out); a posting of 300 pick rows for existing sales lines (time, the
// statements it runs per row, against a plain loop of the same 300 pick
// inserts, the database's pick triggers included, in one transaction); and a posting of 50 rows of codes the order
// lacks, each line priced by the engine.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/inventoryselection.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "sales/pickposting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {

// All of these records are for ITM0000002, while the sales lines are for ITM0000001, so the
// selection and the posting work on different items.
constexpr int kStock = 10000;
// Used three ways: the sales lines fill creates, the pick rows posted against them, and the
// divisor for statements per row. Pick row i names sales line i, so there must never be more pick
// rows than lines.
constexpr int kRows = 300;
constexpr int kNewRows = 50;

// Everything goes in through one transaction passed to each statement, and the two bulk inserts
// are each prepared once and rerun with new parameters.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"), {}, &t);
        db::execSql(d, QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) values "
                                      "('SO1', 'Harbour Marine', 'Open', '2026-03-01')"),
                    {}, &t);
        db::Query line(&d,
                       QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, "
                                      "LINECODE, LINEUNIT, LINESTATUS, ORDERQTY, TOTALPICKEDQTY) values (:ID, 'SO1', "
                                      ":N, 'Item Code', 'ITM0000001', 'EA', 'Open', 1000, 0)"),
                       &t);
        // The ids are set here, 5000001 to 5000300, instead of being left to the database, so that
        // pickRows can work out the same ids without a query. Line numbers run 10, 20 up to 3000.
        for (int i = 1; i <= kRows; ++i) {
            line.setParam(QStringLiteral("ID"), 5000000 + i);
            line.setParam(QStringLiteral("N"), i * 10);
            line.execute();
        }
        db::Query stock(&d,
                        QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                                       "INVENTORYQTY, BATCHNO) values ('ITM0000002', :W, :L, 'EA', 5, :B)"),
                        &t);
        // Record 137 becomes W7, L37, B137. As 10 divides 100, a location always falls in the same
        // warehouse, which gives 100 places holding 100 records each; only the batch number tells
        // those apart.
        for (int i = 0; i < kStock; ++i) {
            stock.setParam(QStringLiteral("W"), QStringLiteral("W%1").arg(i % 10));
            stock.setParam(QStringLiteral("L"), QStringLiteral("L%1").arg(i % 100));
            stock.setParam(QStringLiteral("B"), QStringLiteral("B%1").arg(i));
            stock.execute();
        }
    });
}

// With existing true, each row carries the id of a line made by fill. Otherwise each has a code of
// its own, NEWCODE1 onwards, and a line id of 0, meaning no sales line yet.
QList<sales::PickRow> pickRows(int count, bool existing)
{
    QList<sales::PickRow> rows;
    for (int i = 1; i <= count; ++i) {
        sales::PickRow r;
        r.OrderNumber = QStringLiteral("SO1");
        r.PickDate = QDate(2026, 3, 2);
        r.CodeType = existing ? sales::kItemCode : sales::kDescriptorCode;
        r.LineCode = existing ? QStringLiteral("ITM0000001") : QStringLiteral("NEWCODE%1").arg(i);
        r.PickUnit = QStringLiteral("EA");
        r.PickedQty = 1;
        r.PickWarehouse = QStringLiteral("MAIN");
        r.PickLocation = QStringLiteral("A1");
        // The id is held as a double, which is exact for whole numbers of this size, so plainLoop
        // can cast it back to qint64 without loss.
        r.LineID = existing ? double(5000000 + i) : 0;
        rows << r;
    }
    return rows;
}

// The stock selection to its first focused row, its focus delay left out.
double openSelection(db::MemTable &caller)
{
    QElapsedTimer t;
    t.start();
    documents::SelectInventory(QStringLiteral("ITM0000002"), QStringLiteral("EA"), &caller, documents::SalesPicking);
    documents::TfrmInventorySelection *s = documents::inventorySelectionScreen();
    // The focus timer starting marks the end of the first measured part. After 60 seconds the wait
    // gives up and the time so far still counts, so a figure near 60000 means a timeout.
    while (!s->FocusTimer->isActive() && t.elapsed() < 60000)
        QCoreApplication::processEvents();
    const double filled = double(t.nsecsElapsed()) / 1e6;
    QElapsedTimer delay;
    delay.start();
    // The second part ends when the current cell has an editor widget. The wait includes the
    // timer's own delay, which is taken off below.
    while (!s->DBEntryView->indexWidget(s->DBEntryView->currentIndex()) && delay.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // With a 300 ms interval, a wait of 312 ms counts as 12. A timer that fires slightly early
    // would give a negative figure, which the return line raises to 0.
    const double focused = double(delay.nsecsElapsed()) / 1e6 - s->FocusTimer->interval();
    std::printf("# selection rows %d\n", s->tblSelection_->recordCount());
    s->close();
    // Deferred deletes are not delivered by plain processEvents calls outside an event loop, so
    // they are sent here, before the next opening starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return filled + std::max(0.0, focused);
}

// Empties the whole table, so that every timed pass of the 300 rows starts without picks from the
// one before.
void clearPicks(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("delete from SALESDELLINESPICKED"), {}, &t);
    });
}

// Preparing the insert and committing are both inside the measured time, as the clock is read only
// after the commit.
double plainLoop(db::Database &d, const QList<sales::PickRow> &rows)
{
    QElapsedTimer t;
    t.start();
    db::Transaction transaction(&d);
    db::UnitOfWork unit(&transaction);
    db::Query insert(&d,
                     QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, CODETYPE, LINECODE, PICKUNIT, "
                                    "PICKEDQTY, PICKEDDATE, HEADERSYSUNIQUEID, PICKWAREHOUSE, PICKLOCATION, "
                                    "SALESLINESYSID) values (:O, :T, :C, :U, :Q, :D, :H, :W, :L, :S)"),
                     &transaction);
    for (const sales::PickRow &r : rows) {
        insert.setParam(QStringLiteral("O"), r.OrderNumber);
        insert.setParam(QStringLiteral("T"), r.CodeType);
        insert.setParam(QStringLiteral("C"), r.LineCode);
        insert.setParam(QStringLiteral("U"), r.PickUnit);
        insert.setParam(QStringLiteral("Q"), QVariant::fromValue(r.PickedQty));
        insert.setParam(QStringLiteral("D"), r.PickDate);
        insert.setParam(QStringLiteral("H"), qint64(r.LineID));
        insert.setParam(QStringLiteral("W"), r.PickWarehouse);
        insert.setParam(QStringLiteral("L"), r.PickLocation);
        insert.setParam(QStringLiteral("S"), qint64(r.LineID));
        insert.execute();
    }
    unit.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    db::MemTable caller;
    for (const char *f : {"PICKUNIT", "PICKWAREHOUSE", "PICKLOCATION", "LINECODE", "ORDERNUMBER", "SERIALNO",
                          "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        caller.addField(QLatin1String(f), db::FieldType::VarChar, 50);
    caller.addField(QStringLiteral("EXPIRYDATE"), db::FieldType::Date);
    caller.addField(QStringLiteral("PICKEDQTY"), db::FieldType::Numeric, 18, 4);
    caller.open();
    // The selection is handed a table with one posted record whose fields are all empty.
    caller.append();
    caller.post();
    std::vector<double> opens;
    for (int i = 0; i < 3; ++i)
        opens.push_back(openSelection(caller));

    const QList<sales::PickRow> rows = pickRows(kRows, true);
    const QList<double> lines(rows.size(), 0);
    std::vector<double> posts, plains, perRow;
    for (int i = 0; i < 3; ++i) {
        clearPicks(database);
        dm.ReadTransaction->commitRetaining();
        // Built in the same order as rows, so ids[i] belongs to rows[i], and before the clock and
        // the statement count start.
        QList<double> ids;
        for (const sales::PickRow &r : rows)
            ids << r.LineID;
        const quint64 before = database.statementCounts().executed;
        QElapsedTimer t;
        t.start();
        sales::PostPickRows(QStringLiteral("SO1"), QDate(2026, 3, 1), false, rows, ids);
        posts.push_back(double(t.nsecsElapsed()) / 1e6);
        // The count is a difference over the whole posting, so statements run once per posting are
        // spread over the rows: 900 statements would give 3 per row.
        perRow.push_back(double(database.statementCounts().executed - before) / kRows);
        // The plain loop must also start from an empty table, or the ratio would compare unequal
        // work.
        clearPicks(database);
        plains.push_back(plainLoop(database, rows));
    }
    // Posted once, so this figure is a single sample and not a median. The picks of the last plain
    // loop are still in the table.
    const QList<sales::PickRow> fresh = pickRows(kNewRows, false);
    QElapsedTimer t;
    t.start();
    const sales::PickPostingResult made =
        sales::PostPickRows(QStringLiteral("SO1"), QDate(2026, 3, 1), false, fresh, QList<double>(fresh.size(), 0));
    const double newMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("# new lines %d\n", made.newLines);

    bench::report("select_inventory_10000_open_ms", bench::median(opens), "ms");
    bench::report("post_300_picks_ms", bench::median(posts), "ms");
    bench::note("post_300_picks_statements_per_row", bench::median(perRow), "statements");
    // A ratio of the two medians: 1.5 means the posting takes half as long again as the plain
    // inserts.
    bench::report("post_300_picks_vs_plain_loop", bench::median(posts) / bench::median(plains), "x");
    bench::report("post_50_new_lines_priced_ms", newMs, "ms");
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when it is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    // Declared outside the try block, so the folder outlives benchOn and is removed after the
    // database in it has been closed.
    QTemporaryDir dir;
    try {
        benchOn(dir.filePath(QStringLiteral("picking.fdb")));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
