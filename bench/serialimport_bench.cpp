// Picking a delivery from serial numbers on the Sales Deliveries screen.
// A file of 5,000 serials of one serial-tracked item imported through the
// delivery lines page's own import (the file read and checked, each
// serial's place looked up, 5,000 picks posted in one unit of work) beside
// a plain loop in the same run: the 5,000 place look-ups and the 5,000
// pick inserts as prepared statements in one transaction; the two take
// turns, each round's picks removed again. Then one scan in single-scan
// entry on a delivery that already holds 1,000 picks: a serial typed into
// the scan line's code cell and Enter, until the pick is stored and a new
// scan line waits. The medians of three import rounds and seven scans.

#include "benchsupport.h"

#include "core/documenthost.h"
#include "core/maindm.h"
#include "documents/documentservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "sales/deliveries.h"
#include "sales/deliverylines.h"
#include "sales/deliveryscanning.h"
#include "sales/frmsalesdeliveries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Serials per import round, and also the quantity on the lines of SO1 and SO2, the length of the
// file and the count the import has to store. With kScanPicks it sizes the stock at 5,000 + 1,000
// = 6,000 serials. SO3's quantity is written out as 6000 in fill and does not follow these
// constants.
constexpr int kSerials = 5000;
constexpr int kScanPicks = 1000;
constexpr int kImportRounds = 3;
// The scans use serials 1 to kScans, which have to stay below 5,001, the lowest serial that SO3's
// delivery already holds.
constexpr int kScans = 7;
const QString kItem = QStringLiteral("ITM0000001");

// Pads to six digits, so 7 gives SN000007 and 6000 gives SN006000. The block in fill builds the
// same form with lpad on the server; the two agree up to 999,999, above which lpad would cut the
// number while this would grow longer.
QString serialOf(int i)
{
    return QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0'));
}

void run(db::Database &d, const QString &sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
}

// The item serial-tracked with 6,000 serials in stock at MAIN/A1; SO1 and
// SO2 each of one line of 5,000 with its planned delivery (the import's
// and the plain loop's), SO3 of 6,000 with its delivery holding 1,000
// picks of the last 1,000 serials (the scans').
void fill(db::Database &d)
{
    run(d, QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"));
    run(d, QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
    // An update changes only a row that is there already, so the item has to come from
    // makeItemsCompany, which benchOn calls before this fill.
    run(d, QStringLiteral("update ITEMMASTER set SERIALTRACKED = 1 where ITEMCODE = '%1'").arg(kItem));
    run(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"));
    // One prepared statement serves all 6,000 rows; only the item and the serial are set anew.
    // Each row adds a quantity of 1, as a serial number stands for a single piece.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query stock(&d,
                        QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                       "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, SERIALNO, "
                                       "INVENTORYQTY, LASTCOST, STANDARDCOST, AVERAGECOST) values ('ADJUSTMENT', 'ADD', "
                                       "'Opening Stock', current_date, :I, 'MAIN', 'A1', 'EA', :S, 1, 10, 10, 10)"),
                        &t);
        for (int i = 1; i <= kSerials + kScanPicks; ++i) {
            stock.setParam(QStringLiteral("I"), kItem);
            stock.setParam(QStringLiteral("S"), serialOf(i));
            stock.execute();
        }
    });
    // Each order gets its own transaction. The captures are spelled order = order and qty = qty
    // because structured bindings cannot be captured by plain reference before C++20.
    for (const auto &[order, qty] : {std::pair{"SO1", kSerials}, std::pair{"SO2", kSerials}, std::pair{"SO3", 6000}})
        db::runInOwnTransaction(d, [&, order = order, qty = qty](db::Transaction &t) {
            const QVariantMap p{{QStringLiteral("N"), QLatin1String(order)}};
            const QVariantMap line{{QStringLiteral("N"), QLatin1String(order)}, {QStringLiteral("Q"), qty},
                                   {QStringLiteral("I"), kItem}};
            db::execSql(d,
                        QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE, "
                                       "REQUIREDDATE, EXCHANGERATE) values (:N, 'Harbour Marine', 'Open', current_date, "
                                       "current_date, 1)"),
                        p, &t);
            db::execSql(d,
                        QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                       "LINEDESCRIPTION, LINEUNIT, LINESTATUS, ORDERQTY, ORDERUNITPRICE, REQUIREDDATE, "
                                       "TOTALPICKEDQTY, TOTALINVOICEDQTY) values (:N, 10, 'Item Code', :I, 'Pump', 'EA', "
                                       "'Open', :Q, 100, current_date, 0, 0)"),
                        line, &t);
            const QVariant made = db::selectValue(d,
                                                  QStringLiteral("select OUTCOME from CREATE_SALESDELIVERY(:N, "
                                                                 "current_date, 0, null, 0, 0, 0, null, null, 1)"),
                                                  p, &t);
            // The procedure tells its result as text instead of raising an error, so anything but
            // Made is turned into an exception here, before deliveryOf looks for a delivery that
            // does not exist.
            if (made.toString() != QLatin1String("Made"))
                throw std::runtime_error("no delivery was made");
        });
    // SO3's delivery holds 1,000 picks already.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The picks count down from the last serial: I = 0 gives 6000 - 0, SN006000, and I = 999
        // gives SN005001. So the low serials stay free for the scans. The delivery and its line
        // are read once, ahead of the loop. Each chained arg fills the lowest marker left: the
        // count, the item, then the highest serial.
        db::execSql(d,
                    QStringLiteral(
                        "execute block as declare I integer = 0; declare D integer; declare L bigint; declare S bigint; "
                        "begin select first 1 H.DELIVERYNO, L.SYSUNIQUEID, L.SALESLINESYSID from SALESDELIVERYHEADER H "
                        "join SALESDELLINES L on L.DELIVERYNO = H.DELIVERYNO where H.ORDERNUMBER = 'SO3' into :D, :L, :S; "
                        "while (I < %1) do begin insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, "
                        "HEADERSYSUNIQUEID, SALESLINESYSID, CODETYPE, LINECODE, PICKUNIT, PICKEDQTY, PICKEDDATE, "
                        "PICKWAREHOUSE, PICKLOCATION, SERIALNO) values ('SO3', :D, :L, :S, 'Item Code', '%2', 'EA', 1, "
                        "current_date, 'MAIN', 'A1', 'SN' || lpad(%3 - :I, 6, '0')); I = I + 1; end end")
                        .arg(kScanPicks)
                        .arg(kItem)
                        .arg(kSerials + kScanPicks),
                    {}, &t);
    });
}

// Both sides of the comparison go through this one clock. An exception from the work passes
// straight on, so a failed round yields no time.
double msOf(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return bench::msSince(t);
}

// Relies on fill having made one delivery for each order.
int deliveryOf(db::Database &d, const QString &order)
{
    return int(db::variantInt64(
        db::selectValue(d, QStringLiteral("select DELIVERYNO from SALESDELIVERYHEADER where ORDERNUMBER = :N"),
                        {{QStringLiteral("N"), order}})));
}

// Asks the database with each call and not the screen's data sets, so it proves what was stored.
// The import check and the end of a scan both rest on it.
int picksOf(db::Database &d, int deliveryNo)
{
    return int(db::variantInt64(db::selectValue(d, QStringLiteral("select count(*) from SALESDELLINESPICKED where "
                                                            "DELIVERYNO = :D"),
                                          {{QStringLiteral("D"), deliveryNo}})));
}

// What the import does, as plain statements: each serial's place read by
// the same procedure, each pick inserted, one transaction.
void plainImport(db::Database &d, int deliveryNo)
{
    // Two passes in one transaction: all the places are read before the first insert, so no
    // look-up runs against picks of its own round.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query line(&d,
                       QStringLiteral("select SYSUNIQUEID, SALESLINESYSID, ORDERNUMBER from SALESDELLINES where "
                                      "DELIVERYNO = :D"),
                       &t);
        line.setParam(QStringLiteral("D"), deliveryNo);
        line.execute();
        line.next();
        // The delivery has one line, so a single next() reaches the row. The three values are
        // copied out because the query is closed before the inserts use them.
        const QVariant lineId = line.value(0), salesLine = line.value(1), order = line.value(2);
        line.close();
        // An executable procedure (no SUSPEND): it cannot be selected from.
        db::Query place(&d, QStringLiteral("execute procedure RETURN_SERIALLOCATION(:I, :S)"), &t);
        QList<QPair<QVariant, QVariant>> places;
        for (int i = 1; i <= kSerials; ++i) {
            place.setParam(QStringLiteral("I"), kItem);
            place.setParam(QStringLiteral("S"), serialOf(i));
            place.execute();
            // Outputs are taken by position: 1 becomes the pick's warehouse and 2 its location
            // further down. Changing the order of the procedure's outputs would swap or spoil
            // them.
            places << qMakePair(place.value(1), place.value(2));
            place.close();
        }
        db::Query pick(&d,
                       QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, HEADERSYSUNIQUEID, "
                                      "SALESLINESYSID, CODETYPE, LINECODE, PICKUNIT, PICKEDQTY, PICKEDDATE, "
                                      "PICKWAREHOUSE, PICKLOCATION, SERIALNO) values (:O, :D, :L, :SL, 'Item Code', :I, "
                                      "'EA', 1, current_date, :W, :P, :S)"),
                       &t);
        for (int i = 1; i <= kSerials; ++i) {
            pick.setParam(QStringLiteral("O"), order);
            pick.setParam(QStringLiteral("D"), deliveryNo);
            pick.setParam(QStringLiteral("L"), lineId);
            pick.setParam(QStringLiteral("SL"), salesLine);
            pick.setParam(QStringLiteral("I"), kItem);
            // The list counts from 0 and the serials from 1: serial 1 finds its place at index 0,
            // serial 5,000 at 4,999.
            pick.setParam(QStringLiteral("W"), places.at(i - 1).first);
            pick.setParam(QStringLiteral("P"), places.at(i - 1).second);
            pick.setParam(QStringLiteral("S"), serialOf(i));
            pick.execute();
        }
    });
}

void clearPicks(db::Database &d, int deliveryNo)
{
    // Runs outside the timed parts. The import and the plain loop pick the same 5,000 serials on
    // two deliveries, so each must be emptied before the other's turn. SO3 is never cleared, so
    // its picks grow from 1,000 to 1,007 over the scans.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("delete from SALESDELLINESPICKED where DELIVERYNO = :D"),
                    {{QStringLiteral("D"), deliveryNo}}, &t);
    });
}

// The events of the screen run until it is idle, as a user waits for it.
void settle()
{
    // An event may post further events, so one pass is not enough. A turn ends early when nothing
    // is pending, and 20 ms is its limit, which makes this a bounded number of passes and not a
    // fixed wait.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

sales::TfrmSalesDeliveries *openOn(int deliveryNo)
{
    sales::ShowSalesDeliveries(QString(), -1, QString());
    sales::TfrmSalesDeliveries *f = nullptr;
    // Looks for the screen among the application's windows. The visibility test passes over one
    // that was closed but still exists; with several visible the last one found is taken.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<sales::TfrmSalesDeliveries *>(w); s && s->isVisible())
            f = s;
    if (!f)
        throw std::runtime_error("no Sales Deliveries");
    f->locateDelivery(deliveryNo);
    settle();
    f->pcMaster->setCurrentWidget(f->linesPage());
    QElapsedTimer waited;
    waited.start();
    // The line is given up to 10 seconds to load. The deliveries made here all carry the same
    // item, so its code shows that a line has arrived but not whose it is; the delivery number is
    // therefore compared separately afterwards.
    while (f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString() != kItem && waited.elapsed() < 10000)
        settle();
    if (f->qryMasterEntry_->fieldByName(QStringLiteral("DELIVERYNO")).asInt() != deliveryNo)
        throw std::runtime_error("the delivery was not shown");
    return f;
}

// The pointer must not be used after this call; benchOn assigns a new one before it goes on.
// Deferred deletions are sent by hand because processEvents called outside a running event loop
// does not carry them out.
void closeScreen(sales::TfrmSalesDeliveries *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The serial typed into the scan line's code cell and Enter; the time until
// the pick is stored and a new scan line waits.
double timeScan(sales::TfrmSalesDeliveries *f, db::Database &d, int deliveryNo, const QString &serial)
{
    db::SqlDataSet &scan = *f->linesPage_->scanning_->qryPickedLinesScan_;
    ui::TGridDBTableView *view = f->subView();
    // Counted before Enter, so the scan is complete at exactly one more: 1,000 to 1,001 for the
    // first scan, 1,006 to 1,007 for the seventh.
    const int before = picksOf(d, deliveryNo);
    // The row comes from the scan data set's record number and the column from its field name, so
    // moving columns in the grid does not break the bench.
    const QModelIndex at =
        view->model()->index(scan.recNo(), int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("LINECODE")))));
    view->setFocus();
    view->setCurrentIndex(at);
    view->edit(at);
    QCoreApplication::processEvents();
    // The cell editor normally holds the focus once the events have run; if the focus lies
    // elsewhere, the view's line edit child is taken instead.
    auto *editor = qobject_cast<QLineEdit *>(view->focusWidget());
    if (!editor)
        editor = view->findChild<QLineEdit *>();
    if (!editor)
        throw std::runtime_error("no editor in the scan line's code cell");
    // The text is set whole before the clock starts, so only the work behind Enter is timed and
    // not the typing.
    editor->setText(serial);
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    // sendEvent handles the event before it returns and does not take ownership, which is why both
    // events can live on the stack.
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    while (t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        // The count is tested last: while the new scan line is not yet waiting, the && stops early
        // and no query is run. The time measured still includes at least one such count. After 5
        // seconds without both signs the scan counts as failed.
        if (scan.state() == db::DataSetState::Insert && scan.fieldByName(QStringLiteral("LINECODE")).isNull()
            && picksOf(d, deliveryNo) == before + 1)
            return bench::msSince(t);
    }
    throw std::runtime_error("the scan stored no pick");
}

void benchOn(const QString &path)
{
    // The company file is built and filled before the module attaches to it, and the document host
    // and the screens are registered before the first screen is opened.
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    core::installDocumentHost(&documents::documentHost());
    sales::RegisterSalesScreens();
    db::Database &database = *dm.IBDatabase;

    const int imported = deliveryOf(database, QStringLiteral("SO1"));
    const int plain = deliveryOf(database, QStringLiteral("SO2"));
    const int scanned = deliveryOf(database, QStringLiteral("SO3"));
    // The file, out of order as a supplier's list comes.
    const QString file = QFileInfo(path).absolutePath() + QStringLiteral("/serials.txt");
    {
        // The inner block matters: leaving it destroys the QFile, which flushes and closes it, so
        // the import reads a complete file. Serials run from 5,000 down to 1.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("the serial file cannot be written");
        for (int i = kSerials; i >= 1; --i)
            out.write((serialOf(i) + QStringLiteral("\r\n")).toLatin1());
    }

    std::vector<double> imports, plains;
    // One screen serves all import rounds, and opening it is not part of any time.
    sales::TfrmSalesDeliveries *f = openOn(imported);
    for (int round = 0; round < kImportRounds; ++round) {
        imports.push_back(msOf([&] {
            if (!f->linesPage_->ImportSerialNumberFile(file))
                throw std::runtime_error("the import refused the file");
        }));
        // A true result from the import is not taken as enough; the stored picks are counted too,
        // after the clock has stopped.
        if (picksOf(database, imported) != kSerials)
            throw std::runtime_error("the import did not pick every serial");
        // A serial goes out on one delivery at a time.
        clearPicks(database, imported);
        plains.push_back(msOf([&] { plainImport(database, plain); }));
        clearPicks(database, plain);
        std::printf("# round %d: import %.0f ms, plain loop %.0f ms\n", round + 1, imports.back(), plains.back());
        std::fflush(stdout);
        // clearPicks deleted the rows directly in the database, so the screen's data set still
        // holds the old ones. Reopening it makes the next round start from the emptied delivery.
        f->qryPickedLines_->close();
        f->qryPickedLines_->open();
    }
    closeScreen(f);
    const double import = bench::median(imports), loop = bench::median(plains);
    bench::report("serial_import_5000_s", import / 1000, "s");
    // Both medians are in ms, so the units cancel: an import of 3,000 ms against a loop of 2,000
    // ms reports 1.5.
    bench::report("serial_import_vs_plain_loop", import / loop, "x");
    std::printf("# plain loop of 5,000 look-ups and inserts: %.0f ms\n", loop);

    // Changed while no delivery screen is open, so the one opened next starts with single-scan
    // entry in force.
    run(database, QStringLiteral("update SALESRULES set DELIVERYLINEENTRYMODE = 'SingleScan'"));
    f = openOn(scanned);
    std::printf("# %d picks on the scanned delivery\n", picksOf(database, scanned));
    std::vector<double> scans;
    // Serials 1 to 7, a new one each time. They are free because the last round cleared both other
    // deliveries.
    for (int i = 0; i < kScans; ++i)
        scans.push_back(timeScan(f, database, scanned, serialOf(1 + i)));
    bench::report("delivery_scan_1000_picks_ms", bench::median(scans), "ms");
    // The last scan leaves an empty new line in insert state; it is dropped here so that closing
    // does not meet an unfinished row.
    f->linesPage_->scanning_->qryPickedLinesScan_->cancel();
    closeScreen(f);

    // The read transaction ends before its database closes. The global module pointer is reset
    // because dm is a local and is destroyed when this function returns.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(
        argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/serialimport.fdb")); });
}
