// The purchase order screen over 200,000 orders, embedded: how soon its
// list shows its first rows when the screen opens (from its open routine,
// as the menu opens it), how soon a quick search for one order number shows
// its rows, and how soon the open screen is on one order asked for by
// number (as another screen asks for it) without reading the whole list;
// and, over an order of 1,000 item lines, the repricing a change of
// supplier offers against a plain loop making the same reads per line (tax
// code, buy price, tax rate) as direct statements and one UPDATE per line
// in one transaction.
//
// Each figure is the median of several runs. With the argument --lines
// only the repricing runs (over a company without the 200,000 orders).

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "documents/orderlines.h"
#include "items/pricing/buyprices.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseorders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// kRows is the full size. gRows is what fill really inserts, and --lines sets it to 0 so that the
// order loop there ends before its first insert and BIG is the one order left.
constexpr int kRows = 200000;
int gRows = kRows;
constexpr int kRuns = 9;
constexpr int kLines = 1000;

// Opens the screen through its public routine, which hands back no pointer here, so the window is
// looked up among the top-level widgets. The visibility test passes over a screen that is closed
// but not yet destroyed. Gives nullptr when no such window is showing. With an empty Order the
// screen opens on its list.
purchasing::TfrmPurchaseOrders *openOrders(const QString &Order = QString())
{
    purchasing::ShowPurchaseOrder(Order, false);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<purchasing::TfrmPurchaseOrders *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Closes the screen and clears it away before the next round, so that f must not be used
// afterwards. Qt's processEvents does not carry out deferred deletions, which is why they are sent
// explicitly first.
void closeOrders(purchasing::TfrmPurchaseOrders *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Orders "PO000001" … of four suppliers (every 20th closed, every 7th
// planned), and the order BIG of 1,000 item lines at 10.00 taxed at 15 %
// whose supplier is to change to one selling every item at 12.50 with the
// items taxed at 10 % for its tax group.
void fill(db::Database &d)
{
    // The trigger is switched off in a transaction of its own, since Firebird applies such a
    // change at commit and the inserts below must already run without it. Otherwise it would fire
    // for each of the 200,000 orders.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger PURCHASEHEADER_SEARCH inactive"), {}, &t);
    });
    // All the rows go in with one commit. Every item gets the tax group GOODS, so the supplier's
    // group alone decides the code: DOM gives G15 (15 %) and EXP gives G10 (10 %).
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql :
             {"insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)",
              "insert into TAXCODES (TAXCODE, TAXRATE) values ('G10', 10)",
              "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('DOM', 'GOODS', 'G15')",
              "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('EXP', 'GOODS', 'G10')",
              "update ITEMMASTER set TAXGROUP = 'GOODS'",
              "insert into PURCHASETYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) values "
              "('STD', 'Automatic', 'PN', 'Open')",
              "insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP) values ('Harbour Fasteners', 'DOM')",
              "insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP) values ('Coastal Supplies', 'EXP')"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        // The block runs inside the server, which saves a round trip per order. The Closed test
        // comes first, so order 140, a multiple of both 20 and 7, is Closed and not Planned.
        // Number 123457 becomes PO123457, status Open, supplier Quay Supplies (remainder 1 of 4).
        // The dates spread over the 700 days up to today.
        db::execSql(d,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, ORDERDATE, SUPPLIER) "
                        "VALUES ('PO' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), 'STD', "
                        "IIF(MOD(:I, 20) = 0, 'Closed', IIF(MOD(:I, 7) = 0, 'Planned', 'Open')), "
                        "DATEADD(-MOD(:I, 700) DAY TO CURRENT_DATE), "
                        "DECODE(MOD(:I, 4), 0, 'Harbour Fasteners', 1, 'Quay Supplies', 2, 'Wharf Traders', 'Dock Co')); "
                        "I = I + 1; END END")
                        .arg(gRows),
                    {}, &t);
        // BIG starts with the supplier and tax group that restoreBig later puts back, so the two
        // places must keep the same values.
        db::execSql(d,
                    QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER, TAXGROUP) "
                                   "values ('BIG', 'STD', 'Open', 'Harbour Fasteners', 'DOM')"),
                    {}, &t);
        // Each line holds 4 units at 10 with a unit tax of 1.5, so its tax is 4 × 1.5 = 6 and its
        // total 40 + 6 = 46. The same pass stores the new supplier's price of 12.5 for that item
        // and unit, so that every line of BIG finds a price when it is repriced.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                                   "LINEUNIT, ORDERQTY, ORDERUNITPRICE, TAXCODE, ORDERUNITTAX, EXTENDEDORDERTAX, "
                                   "EXTENDEDORDERPRICE) VALUES ('BIG', :I * 10, 'Open', 'Item Code', 'ITM' || "
                                   "LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'EA', 4, 10, 'G15', 1.5, 6, 46); "
                                   "INSERT INTO ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) VALUES "
                                   "('ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'Coastal Supplies', 'EA', 12.5); "
                                   "I = I + 1; END END")
                        .arg(kLines),
                    {}, &t);
    });
    // The trigger comes back in its own commit after the bulk insert, so that orders changed later
    // through the screen are indexed as usual.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger PURCHASEHEADER_SEARCH active"), {}, &t);
    });
    // Makes up for the orders that went in while the trigger was off. Without it the quick search
    // would have no index entries for them.
    common::RebuildSearchIndexes(d);
}

// The order BIG back as fill stored it, outside the timing.
void restoreBig(db::Database &d)
{
    // Both repricings change the same stored rows, so this runs before each of them. Without it
    // the second one would start from lines that already carry the new prices.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("update PURCHASEHEADER set SUPPLIER = 'Harbour Fasteners', TAXGROUP = 'DOM' "
                                   "where ORDERNUMBER = 'BIG'"),
                    {}, &t);
        // These amounts must equal those fill inserted: 10 a unit, 1.5 tax a unit, 6 tax and 46 in
        // all for a quantity of 4.
        db::execSql(d,
                    QStringLiteral("update PURCHASELINES set ORDERUNITPRICE = 10, TAXCODE = 'G15', ORDERUNITTAX = 1.5, "
                                   "EXTENDEDORDERTAX = 6, EXTENDEDORDERPRICE = 46 where ORDERNUMBER = 'BIG'"),
                    {}, &t);
    });
}

// The plain loop: the same reads per line as direct statements and one
// UPDATE per line, in one transaction.
double plainRepricing(core::TdmModule &dm)
{
    // The result is in milliseconds and covers everything from opening the transaction to its
    // commit. The order must be in its restored state on entry.
    db::Database &database = *dm.IBDatabase;
    QElapsedTimer t;
    t.start();
    db::UnitOfWork unit(dm.WriteTransaction);
    // The lines are read through the write transaction, so the reads and the updates that follow
    // belong to the same unit of work.
    db::Query lines(&database,
                    QStringLiteral("select SYSUNIQUEID, LINECODE, LINEUNIT, ORDERQTY from PURCHASELINES "
                                   "where ORDERNUMBER = 'BIG' order by LINENUMBER"),
                    dm.WriteTransaction);
    struct Row {
        QVariant key;
        QString code, unit;
        db::Decimal qty;
    };
    // All lines are copied into memory and the cursor is closed before the first UPDATE, so the
    // loop does not change a table that it is still reading.
    QList<Row> rows;
    lines.execute();
    while (lines.next())
        rows << Row{lines.value(0), lines.value(1).toString(), lines.value(2).toString(),
                    db::Decimal::parse(lines.value(3).toString())};
    lines.close();
    // One query object serves all 1,000 updates and only its parameters change. The row is found
    // by the SYSUNIQUEID read above.
    db::Query write(&database,
                    QStringLiteral("update PURCHASELINES set TAXCODE = :C, ORDERUNITPRICE = :P, ORDERUNITTAX = :T, "
                                   "EXTENDEDORDERTAX = :ET, EXTENDEDORDERPRICE = :EP where SYSUNIQUEID = :K"),
                    dm.WriteTransaction);
    // The header takes the new supplier and tax group in the same transaction. The lookups below
    // do not depend on it, as they are given both values as arguments.
    db::execSql(database,
                QStringLiteral("update PURCHASEHEADER set SUPPLIER = 'Coastal Supplies', TAXGROUP = 'EXP' "
                               "where ORDERNUMBER = 'BIG'"),
                {}, dm.WriteTransaction);
    for (const Row &r : rows) {
        // Declared inside the loop, so that a line starts with an empty code and cannot inherit
        // the one found for the line before.
        QString taxCode;
        items::GetTaxCodeFromMatrix(QStringLiteral("Coastal Supplies"), r.code, 0, items::SupplierParty, QString(),
                                    QStringLiteral("EXP"), taxCode);
        const db::Money price = items::GetSupplierBuyPrice(QStringLiteral("Coastal Supplies"), r.code, r.unit, r.qty,
                                                           true, db::Money(0), false, QString());
        // At 12.5 a unit and 10 % tax, the arithmetic of the stored lines gives 1.25 tax a unit, 5
        // tax for the quantity of 4, and 50 + 5 = 55 for the line.
        const documents::PurchaseLineAmounts a =
            documents::purchaseLineAmounts(price, documents::taxRateOf(taxCode), r.qty);
        write.setParam(QStringLiteral("C"), taxCode);
        write.setParam(QStringLiteral("P"), QVariant::fromValue(price));
        write.setParam(QStringLiteral("T"), QVariant::fromValue(a.UnitTax));
        write.setParam(QStringLiteral("ET"), QVariant::fromValue(a.ExtendedTax));
        write.setParam(QStringLiteral("EP"), QVariant::fromValue(a.ExtendedPrice));
        write.setParam(QStringLiteral("K"), r.key);
        write.execute();
    }
    // The commit lies inside the timed span, because making the changes permanent is part of the
    // cost compared.
    unit.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to come before QApplication is constructed, as Qt picks its platform plugin there.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Recognised only as the first argument. gRows must be changed before fillCompany calls fill,
    // which reads it.
    const bool linesOnly = argc > 1 && QByteArray(argv[1]) == "--lines";
    if (linesOnly)
        gRows = 0;
    // Declared before dm, so it is destroyed after it, and the directory is removed once the
    // module is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/purchaseorders.fdb");
    // One item per line of BIG: fill makes its line codes by counting from 1 to the same kLines.
    bench::makeItemsCompany(path, kLines);
    QElapsedTimer made;
    made.start();
    bench::fillCompany(path, fill);
    std::printf("# %d orders added in %lld ms\n", gRows, made.elapsed());
    core::TdmModule dm;
    bench::attachModule(dm, path);
    purchasing::RegisterPurchaseOrderScreens();

    // These three stay empty with --lines, which is why their medians are taken only under the
    // same condition at the end.
    std::vector<double> openTimes, searchTimes, locateTimes;
    if (!linesOnly) {
    // --- the screen opening: its list's first rows on the screen
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        purchasing::TfrmPurchaseOrders *f = openOrders();
        // Handling the pending events inside the timed span counts the work that the opening has
        // posted, such as painting, and not just the call itself.
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        // A quick opening with an empty grid would be a meaningless figure, so the whole run ends
        // with code 1 instead.
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        // Printed from the first round to show how much of the list the opening had fetched,
        // beside the full number.
        if (i == 0)
            std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), kRows);
        // Every round needs a newly built screen. If it stayed open, the later rounds would time
        // showing an existing window.
        closeOrders(f);
    }

    // --- the quick search for one order number
    purchasing::TfrmPurchaseOrders *f = openOrders();
    QCoreApplication::processEvents();
    int rows = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Puts the focus back on the grid, so that each search starts from the same place and not
        // from the box typed into last.
        f->DBView->setFocus();
        searchTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("PO123457"), &rows));
    }
    std::printf("# \"PO123457\": %d rows shown\n", rows);
    // Empties the box and waits for the unfiltered list, throwing the time away. The locating
    // below would otherwise start from a list narrowed to PO123457.
    bench::typeIntoSearchBox(f->GridSearch, QString());
    bench::timeTypedSearch(f->GridSearch, f->DBView, QString(), &rows);

    // --- an order asked for by number on the open screen
    int readRows = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Going back to the list page is not timed, and it makes every round start from the same
        // page.
        f->pcMaster->setCurrentWidget(f->tsList);
        QCoreApplication::processEvents();
        // Each round asks for another order, from PO150001 up to PO150089 in steps of 11, so that
        // none is already on the screen. All of them lie within the 200,000.
        const QString number = QStringLiteral("PO%1").arg(150001 + i * 11, 6, 10, QLatin1Char('0'));
        QElapsedTimer t;
        t.start();
        purchasing::ShowPurchaseOrder(number, false);
        QCoreApplication::processEvents();
        locateTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        // Compares the order on the entry page with the one asked for, because the time alone
        // would not reveal that the wrong order came up.
        if (f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString() != number)
            std::printf("# %s was not shown\n", qPrintable(number));
        // A count far below the full number shows that the order was located without fetching the
        // whole list.
        readRows = f->qryMaster_->recordCount();
    }
    std::printf("# the list held %d rows after locating\n", readRows);
    closeOrders(f);
    }

    // --- repricing 1,000 lines on a change of supplier
    std::vector<double> screenMs, plainMs;
    // The two ways take turns within each run, so a drift in the machine's speed touches both.
    for (int run = 0; run < 5; ++run) {
        restoreBig(*dm.IBDatabase);
        dm.ReadTransaction->commitRetaining();
        purchasing::TfrmPurchaseOrders *o = openOrders(QStringLiteral("BIG"));
        QCoreApplication::processEvents();
        // A reference into the screen's own dataset, valid only until closeOrders below.
        db::SqlDataSet &h = *o->qryMasterEntry_;
        if (run == 0)
            std::printf("# the screen shows %s\n", qPrintable(h.fieldByName(QStringLiteral("ORDERNUMBER")).asString()));
        h.edit();
        h.fieldByName(QStringLiteral("SUPPLIER")).setValue(QStringLiteral("Coastal Supplies"));
        // The repricing is called directly, so the timer must not start it a second time or
        // outside the clock.
        o->SupplierChangeTimer.stop();
        QElapsedTimer t;
        t.start();
        // Only this call is timed. Opening the order and entering the supplier stay outside, and
        // the result tells whether the new prices were stored.
        const bool stored = o->RecalculateLinePrices();
        screenMs.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!stored)
            std::printf("# the repricing was not stored\n");
        if (run == 0)
            std::printf("# %d lines repriced\n", o->qryDetailLines_->recordCount());
        closeOrders(o);
        dm.ReadTransaction->commitRetaining();
        // Read from the database after the screen has closed, so it shows what was really stored
        // and not what the screen held.
        const QVariant total = db::selectValue(*dm.IBDatabase,
                                               QStringLiteral("select ORIGINALTOTALAMOUNT from PURCHASEHEADER "
                                                              "where ORDERNUMBER = 'BIG'"),
                                               {}, dm.ReadTransaction);
        if (run == 0)
            std::printf("# repriced total %s\n", qPrintable(total.toString()));

        restoreBig(*dm.IBDatabase);
        dm.ReadTransaction->commitRetaining();
        plainMs.push_back(plainRepricing(dm));
        dm.ReadTransaction->commitRetaining();
    }

    if (!linesOnly) {
        bench::report("purchaseorders_open_first_rows", bench::median(openTimes), "ms");
        bench::report("purchaseorders_quicksearch_order_number", bench::median(searchTimes), "ms");
        bench::report("purchaseorders_locate_order_number", bench::median(locateTimes), "ms");
    }
    const double screen = bench::median(screenMs);
    const double plain = bench::median(plainMs);
    bench::report("purchaseorders_reprice_1000_lines_ms", screen, "ms");
    bench::note("purchaseorders_plain_loop_1000_lines_ms", plain, "ms");
    // Values above 1 mean that the screen is slower: 300 ms against 200 ms would give 1.5.
    bench::report("purchaseorders_reprice_1000_lines_vs_plain_loop", screen / plain, "x");

    // The read transaction ends before its database closes, and the global module pointer is
    // cleared while dm still exists, so nothing is left pointing at a destroyed object.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
