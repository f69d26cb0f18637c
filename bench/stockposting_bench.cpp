// The one posting path of stock on a large company: 50,000 items with
// 200,000 stock rows (four places each) at two sites. Each figure is the
// median of rounds; every round's work is rolled back instead of committed
// (the commit is left out of every side alike), so each starts from the
// same stock.
//   stockposting_adjustment_5000_s       posting a 5,000-line adjustment
//                                        (half onto existing rows, half onto
//                                        new places, a tenth negative) by
//                                        writing "Updated" in one transaction
//   stockposting_adjustment_ratio        that, against the plain inserts of
//                                        the same 5,000 movement rows by one
//                                        prepared statement in one transaction
//   stockposting_inserts_ratio           those inserts against prepared
//                                        statements doing each row's work by
//                                        hand (a twin table's insert, the read
//                                        and write of its stock row, the
//                                        item's and the site's figures)
//   stockposting_ship_500_ratio          shipping a delivery of 500 picks
//                                        against the plain inserts of its 500
//                                        movement rows
//   stockposting_transfer_5000_s         posting a 5,000-line location
//                                        transfer (each line from a stock row
//                                        to another place that holds one) by
//                                        writing "Updated"
//   stockposting_transfer_ratio          that, against the plain inserts of
//                                        its 10,000 movement rows
//   stockposting_prefill_1000_s          INSERT_TRANSFERLINES for 1,000 item
//                                        rows of a site transfer (three lines
//                                        each)
//   stockposting_prefill_ratio           that, against one plain read of the
//                                        same stock rows and the plain inserts
//                                        of the lines it makes

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kItems = 50000;
// With the 50,000 items this gives 200,000 stock rows. Places L1 to L4 hold stock from the start.
constexpr int kPlaces = 4;
// Also the number of N places makeStock creates, so the highest new place a line can name, N4999,
// exists.
constexpr int kLines = 5000;
constexpr int kPicks = 500;
// All rounds count here, the first included; with an odd number the median is the time of one
// actual round.
constexpr int kRounds = 5;

// Must build the same codes as the LPAD expression in makeStock: codeOf(42) gives ITM0000042.
// Items count from 1.
QString codeOf(int i)
{
    return QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Runs one statement in a transaction of its own, so its rows or its new table are there for the
// statements and transactions that follow.
void fill(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// The movement of line n: items spread over the table; even lines onto a
// place that holds a row, odd ones onto a new place; every tenth negative.
struct Move {
    QString item;
    QString warehouse;
    QString location;
    // Signed: a positive quantity adds stock at the place and a negative one takes it away.
    double qty;
};
// The result depends on n and Offset alone, so the stored lines and the statements timed against
// them can call this separately and still move the same items by the same quantities.
Move moveOf(int n, int Offset)
{
    const int item = 1 + int((qint64(n + Offset) * 7919) % kItems);
    const bool existing = n % 2 == 0;
    return {codeOf(item), item % 2 ? QStringLiteral("WH1") : QStringLiteral("WH2"),
            existing ? QStringLiteral("L%1").arg(1 + n % kPlaces) : QStringLiteral("N%1").arg(n), n % 10 == 9 ? -1.0 : 3.0};
}

void makeStock(db::Database &Database)
{
    QElapsedTimer made;
    made.start();
    // Each site has one warehouse, so the warehouse alone tells the site; the statements done by
    // hand below rely on that pairing.
    fill(Database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('WH1', 'SITE1')"));
    fill(Database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('WH2', 'SITE2')"));
    // Stock moves only at places that exist: the rows' places and the new
    // ones the odd lines move onto.
    fill(Database,
         QStringLiteral("EXECUTE BLOCK AS DECLARE P INTEGER = 1; BEGIN WHILE (P <= %1) DO BEGIN "
                        "IF (P <= %2) THEN INSERT INTO LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) "
                        "SELECT W.WAREHOUSECODE, 'L' || :P FROM WAREHOUSEMASTER W; "
                        "INSERT INTO LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) "
                        "SELECT W.WAREHOUSECODE, 'N' || :P FROM WAREHOUSEMASTER W; P = P + 1; END END")
             .arg(kLines)
             .arg(kPlaces));
    // The type that the adjustment's lines and the plain movement rows both name.
    fill(Database, QStringLiteral("INSERT INTO AJUSTMENTTYPES (ADJUSTMENTTYPE) VALUES ('Stock Take')"));
    // Odd items go to WH1 and SITE1, even ones to WH2 and SITE2. An item has stock in one
    // warehouse only: four rows of 10, which make up the 40 in its site row.
    fill(Database,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C VARCHAR(50); DECLARE W VARCHAR(50); "
                        "DECLARE P INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
                        "C = 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'); W = IIF(MOD(:I, 2) = 1, 'WH1', 'WH2'); "
                        "INSERT INTO ITEMSITEMASTER (ITEMCODE, SITENAME, ONHANDQTY, FREEQTY, AVAILABLEQTY) "
                        "VALUES (:C, IIF(:W = 'WH1', 'SITE1', 'SITE2'), 40, 40, 40); "
                        "P = 1; WHILE (P <= %2) DO BEGIN "
                        "INSERT INTO INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                        "INVENTORYQTY, ALLOCATEDQTY, ITEMAVERAGECOST) VALUES (:C, IIF(:W = 'WH1', 'SITE1', 'SITE2'), "
                        ":W, 'L' || :P, 'EA', 10, 0, 2); P = P + 1; END "
                        "I = I + 1; END END")
             .arg(kItems)
             .arg(kPlaces));
    // Runs after the stock rows are in, so the item figures end at 4 * 10 = 40, in step with the
    // site rows.
    fill(Database, QStringLiteral("UPDATE ITEMMASTER SET ONHANDQTY = 40, FREEQTY = 40, AVAILABLEQTY = 40, AVERAGECOST = 2"));
    // The twin of the movement table, without the path: what doing each
    // row's work by hand writes.
    fill(Database, QStringLiteral("CREATE TABLE TWINTRANSACTIONS (ITEMCODE VARCHAR(50), WAREHOUSECODE VARCHAR(50), "
                                  "LOCATIONCODE VARCHAR(50), INVENTORYUNIT VARCHAR(50), INVENTORYQTY DOUBLE PRECISION, "
                                  "ADJUSTSOURCE VARCHAR(50), ADJUSTTYPE VARCHAR(50), ADJUSTREFERENCE VARCHAR(50), "
                                  "ADJUSTMENTDATE TIMESTAMP, LASTCOST NUMERIC(18,4))"));
    // Firebird does not refresh an index's selectivity as rows arrive. These indexes were there
    // before the bulk load, so without this the optimizer would plan with figures from the tables
    // as they were before it.
    for (const char *index : {"INVENTORY_PLACE_CI", "INVENTORY_ITEMCODE", "ITEMSITEMASTER_KEY"})
        fill(Database, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
    std::printf("# %d items, %d stock rows made in %lld ms\n", kItems, kItems * kPlaces, made.elapsed());
}

// Times Work and nothing else. The callers create their queries before it and roll back after it,
// so neither is part of the figure.
double secondsOf(const std::function<void()> &Work)
{
    QElapsedTimer t;
    t.start();
    Work();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to come before the QApplication, which chooses its platform plugin as it is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared before the module, so it is destroyed after it: the folder with the database file
    // is removed once the module is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/stockposting.fdb");
    bench::makeItemsCompany(path, kItems, false);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    makeStock(database);

    // Source, type, reference, cost and number are fixed to those of adjustment 1, whose lines
    // also carry a cost of 2.5. Item, place and quantity change with each line.
    const QString insertMove = QStringLiteral(
        "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
        "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST, ORDERNUMBER) values ('ADJUSTMENT', "
        "'Stock Take', 'Inventory Adjustment 1', current_date, :ITEM, :WH, :LOC, 'EA', :QTY, 2.5, '1')");
    // The adjustment's lines, written once and committed; each round posts
    // them and rolls back.
    fill(database, QStringLiteral("INSERT INTO INVENTORYADJUSTMENTS (ADJUSTMENTNO, ADJUSTMENTDATE) VALUES (1, CURRENT_DATE)"));
    // Committed before the rounds begin, so each round's own transaction finds the lines and a
    // rollback does not remove them.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database,
                    QStringLiteral("insert into INVENTORYADJUSTLINES (ADJUSTMENTNO, WAREHOUSECODE, LOCATION, ITEMCODE, "
                                   "UNIT, ADJUSTMENTTYPE, ADJUSTMENTQTY, ADJUSTMENTCOST) values (1, :WH, :LOC, :ITEM, "
                                   "'EA', 'Stock Take', :QTY, 2.5)"),
                    &t);
        for (int n = 0; n < kLines; ++n) {
            const Move m = moveOf(n, 0);
            q.setParam(QStringLiteral("WH"), m.warehouse);
            q.setParam(QStringLiteral("LOC"), m.location);
            q.setParam(QStringLiteral("ITEM"), m.item);
            q.setParam(QStringLiteral("QTY"), m.qty);
            q.execute();
        }
    });

    std::vector<double> posting, inserts, byHand;
    for (int round = 0; round < kRounds; ++round) {
        {
            db::Transaction t(&database);
            // One statement is timed here; the work for all 5,000 lines happens in the database
            // while it runs.
            posting.push_back(secondsOf([&] {
                db::execSql(database,
                            QStringLiteral("update INVENTORYADJUSTMENTS set ADJUSTMENTSTATUS = 'Updated' "
                                           "where ADJUSTMENTNO = 1"),
                            {}, &t);
            }));
            // Takes the status back along with the stock. Without it the next round would find the
            // adjustment already at "Updated" and the stock already moved.
            t.rollback();
        }
        {
            db::Transaction t(&database);
            db::Query q(&database, insertMove, &t);
            inserts.push_back(secondsOf([&] {
                for (int n = 0; n < kLines; ++n) {
                    // Working out the line is inside the timing, here as in the loop done by hand,
                    // so it weighs on both sides of that ratio alike.
                    const Move m = moveOf(n, 0);
                    q.setParam(QStringLiteral("ITEM"), m.item);
                    q.setParam(QStringLiteral("WH"), m.warehouse);
                    q.setParam(QStringLiteral("LOC"), m.location);
                    q.setParam(QStringLiteral("QTY"), m.qty);
                    q.execute();
                }
            }));
            t.rollback();
        }
        {
            db::Transaction t(&database);
            db::Query twin(&database,
                           QStringLiteral("insert into TWINTRANSACTIONS (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, "
                                          "INVENTORYUNIT, INVENTORYQTY, ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                          "ADJUSTMENTDATE, LASTCOST) values (:ITEM, :WH, :LOC, 'EA', :QTY, 'ADJUSTMENT', "
                                          "'Stock Take', 'Inventory Adjustment 1', current_date, 2.5)"),
                           &t);
            // Looks for the stock row by item, place and unit. Its result decides between the two
            // statements below: update adds to the row found, and add writes a first row for the
            // place.
            db::Query read(&database,
                           QStringLiteral("select SYSUNIQUEID, INVENTORYQTY from INVENTORY where ITEMCODE = :ITEM and "
                                          "WAREHOUSECODE = :WH and LOCATIONCODE = :LOC and INVENTORYUNIT = 'EA'"),
                           &t);
            db::Query update(&database,
                             QStringLiteral("update INVENTORY set INVENTORYQTY = INVENTORYQTY + :QTY where SYSUNIQUEID = :ID"),
                             &t);
            db::Query add(&database,
                          QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                                         "INVENTORYQTY) values (:ITEM, :WH, :LOC, 'EA', :QTY)"),
                          &t);
            db::Query item(&database,
                           QStringLiteral("update ITEMMASTER set ONHANDQTY = ONHANDQTY + :QTY, FREEQTY = FREEQTY + :QTY, "
                                          "AVAILABLEQTY = AVAILABLEQTY + :QTY where ITEMCODE = :ITEM"),
                           &t);
            db::Query site(&database,
                           QStringLiteral("update ITEMSITEMASTER set ONHANDQTY = ONHANDQTY + :QTY, FREEQTY = FREEQTY + :QTY, "
                                          "AVAILABLEQTY = AVAILABLEQTY + :QTY where ITEMCODE = :ITEM and SITENAME = :SITE"),
                           &t);
            byHand.push_back(secondsOf([&] {
                for (int n = 0; n < kLines; ++n) {
                    const Move m = moveOf(n, 0);
                    // Sets the three values these queries have in common. The quantity is set
                    // separately, since read has no such parameter and add needs it only when no
                    // row was found.
                    for (db::Query *q : {&twin, &read, &add})
                        for (const auto &[name, value] : {std::pair{"ITEM", QVariant(m.item)},
                                                          {"WH", QVariant(m.warehouse)}, {"LOC", QVariant(m.location)}})
                            if (q->hasParam(QLatin1String(name)))
                                q->setParam(QLatin1String(name), value);
                    twin.setParam(QStringLiteral("QTY"), m.qty);
                    twin.execute();
                    read.execute();
                    // Even lines find their row and odd ones do not, so a round makes 2,500
                    // updates and 2,500 inserts. No item repeats within the 5,000 lines, so no
                    // line meets a row that an earlier one wrote.
                    if (read.next()) {
                        // The id is taken while the cursor still stands on the row. Both branches
                        // then close it before the next line runs the query again.
                        update.setParam(QStringLiteral("ID"), read.value(0));
                        update.setParam(QStringLiteral("QTY"), m.qty);
                        read.close();
                        update.execute();
                    } else {
                        read.close();
                        add.setParam(QStringLiteral("QTY"), m.qty);
                        add.execute();
                    }
                    item.setParam(QStringLiteral("ITEM"), m.item);
                    item.setParam(QStringLiteral("QTY"), m.qty);
                    item.execute();
                    site.setParam(QStringLiteral("ITEM"), m.item);
                    // The same pairing of warehouse and site as in makeStock. A wrong site would
                    // match no ITEMSITEMASTER row, and the update would then change nothing
                    // without failing.
                    site.setParam(QStringLiteral("SITE"),
                                  m.warehouse == QLatin1String("WH1") ? QStringLiteral("SITE1") : QStringLiteral("SITE2"));
                    site.setParam(QStringLiteral("QTY"), m.qty);
                    site.execute();
                }
            }));
            t.rollback();
        }
    }
    const double postingS = bench::median(posting);
    const double insertsS = bench::median(inserts);
    bench::report("stockposting_adjustment_5000_s", postingS, "s");
    bench::report("stockposting_adjustment_ratio", postingS / insertsS, "x");
    // The plain inserts are the divisor of the ratio above and the dividend here, so one slow set
    // of inserts lowers the first ratio and raises this one.
    bench::report("stockposting_inserts_ratio", insertsS / bench::median(byHand), "x");

    // A delivery of 500 picks, each holding stock; shipping it against the
    // inserts of the movement rows it writes.
    fill(database, QStringLiteral("INSERT INTO SALESHEADER (ORDERNUMBER, CUSTOMER) VALUES ('SO1', 'C1')"));
    // Starts in 'InPicking', so that writing 'Shipped' in each round is a real change of status.
    fill(database, QStringLiteral("INSERT INTO SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS, "
                                  "DELIVERYCUSTOMER) VALUES (1, 'SO1', 'InPicking', 'C1')"));
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database,
                    QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, PICKUNIT, "
                                   "PICKEDQTY, PICKWAREHOUSE, PICKLOCATION) values ('SO1', 1, 'Item Code', :ITEM, 'EA', 2, "
                                   ":WH, 'L1')"),
                    &t);
        for (int n = 0; n < kPicks; ++n) {
            // 2 * n + 17 is odd, so each pick gets an even item and falls on WH2; the first is
            // item 34624. The 500 items all differ, and each has 10 at L1, enough for the 2
            // picked. The location and quantity of the move are not used.
            const Move m = moveOf(2 * n, 17);
            q.setParam(QStringLiteral("ITEM"), m.item);
            q.setParam(QStringLiteral("WH"), m.warehouse);
            q.execute();
        }
    });
    std::vector<double> ship, shipInserts;
    // Takes the 2 picked off both the stock and the allocated quantity, at the L1 where the picks
    // were made.
    const QString insertShip = QStringLiteral(
        "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
        "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, ALLOCATEDQTY, ORDERNUMBER, CUSTOMERORSUPPLIER) "
        "values ('SALES', 'DELIVERY', 'Sales Delivery 1', current_date, :ITEM, :WH, 'L1', 'EA', -2, -2, 'SO1', 'C1')");
    for (int round = 0; round < kRounds; ++round) {
        {
            db::Transaction t(&database);
            ship.push_back(secondsOf([&] {
                db::execSql(database,
                            QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS = 'Shipped' where DELIVERYNO = 1"),
                            {}, &t);
            }));
            // Puts the delivery back to 'InPicking', so the next round ships the same picks again.
            t.rollback();
        }
        {
            db::Transaction t(&database);
            db::Query q(&database, insertShip, &t);
            shipInserts.push_back(secondsOf([&] {
                for (int n = 0; n < kPicks; ++n) {
                    // Must be called with the same arguments as for the picks above, or the
                    // inserts would move other items than the delivery does.
                    const Move m = moveOf(2 * n, 17);
                    q.setParam(QStringLiteral("ITEM"), m.item);
                    q.setParam(QStringLiteral("WH"), m.warehouse);
                    q.execute();
                }
            }));
            t.rollback();
        }
    }
    bench::report("stockposting_ship_500_ratio", bench::median(ship) / bench::median(shipInserts), "x");

    // A location transfer of 5,000 stock rows at L1, one each to L2.
    fill(database, QStringLiteral("INSERT INTO INVENTORYTRANSFERS (TRANSFERNO, TRANSFERSTYLE, TRANSFERDATE) "
                                  "VALUES (1, 'Location Transfer', CURRENT_DATE)"));
    // In the select, FIRST takes the row limit and the 1 after it is the transfer number. The
    // earlier rounds were all rolled back, so the L1 rows still hold their 10, of which each line
    // moves 1 within its own warehouse.
    fill(database, QStringLiteral("INSERT INTO INVENTORYTRANSLINES (TRANSFERNO, ITEMCODE, UNIT, FROMWAREHOUSE, "
                                  "FROMLOCATION, INVENTORYONHANDQTY, TRANSFERQTY, INTRANSITQTY, TOWAREHOUSE, TOLOCATION, "
                                  "INVENTORYSYSUNIQUEID) SELECT FIRST %1 1, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, "
                                  "LOCATIONCODE, INVENTORYQTY, 1, 1, WAREHOUSECODE, 'L2', SYSUNIQUEID FROM INVENTORY "
                                  "WHERE LOCATIONCODE = 'L1' ORDER BY SYSUNIQUEID")
                       .arg(kLines));
    struct TransferLine {
        QString item, warehouse;
    };
    // Read back from the stored lines, so the plain inserts move exactly the transfer's items.
    // Holding them in memory keeps this read out of the timed part.
    std::vector<TransferLine> transferLines;
    {
        db::Transaction t(&database, db::TransactionParams::read());
        db::Query q(&database, QStringLiteral("select ITEMCODE, FROMWAREHOUSE from INVENTORYTRANSLINES where "
                                              "TRANSFERNO = 1 order by SYSUNIQUEID"),
                    &t);
        q.execute();
        while (q.next())
            transferLines.push_back({q.value(0).toString(), q.value(1).toString()});
        q.close();
        t.commit();
    }
    const QString insertTransferMove = QStringLiteral(
        "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
        "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST, ORDERNUMBER) values ('TRANSFERS', :TYPE, "
        "'Inventory Transfer 1', current_date, :ITEM, :WH, :LOC, 'EA', :QTY, :COST, '1')");
    std::vector<double> transfer, transferInserts;
    for (int round = 0; round < kRounds; ++round) {
        {
            db::Transaction t(&database);
            transfer.push_back(secondsOf([&] {
                db::execSql(database,
                            QStringLiteral("update INVENTORYTRANSFERS set TRANSFERSTATUS = 'Updated' where TRANSFERNO = 1"),
                            {}, &t);
            }));
            t.rollback();
        }
        {
            db::Transaction t(&database);
            db::Query q(&database, insertTransferMove, &t);
            transferInserts.push_back(secondsOf([&] {
                // Two movements per line, 10,000 in all: one out of L1 and one into L2 of the same
                // warehouse. Together they leave the item's total as it was.
                for (const TransferLine &l : transferLines)
                    for (const bool out : {true, false}) {
                        q.setParam(QStringLiteral("TYPE"), out ? QStringLiteral("TRANSFER OUT") : QStringLiteral("TRANSFER IN"));
                        q.setParam(QStringLiteral("ITEM"), l.item);
                        q.setParam(QStringLiteral("WH"), l.warehouse);
                        q.setParam(QStringLiteral("LOC"), out ? QStringLiteral("L1") : QStringLiteral("L2"));
                        q.setParam(QStringLiteral("QTY"), out ? -1.0 : 1.0);
                        // The row going out has a null cost; the one coming in carries 2, the
                        // average cost makeStock gave the stock rows.
                        q.setParam(QStringLiteral("COST"), out ? QVariant() : QVariant(2.0));
                        q.execute();
                    }
            }));
            t.rollback();
        }
    }
    const double transferS = bench::median(transfer);
    bench::report("stockposting_transfer_5000_s", transferS, "s");
    bench::report("stockposting_transfer_ratio", transferS / bench::median(transferInserts), "x");

    // A site transfer's 1,000 item rows of items at WH1, 25 each: three
    // stock rows of 10 apiece give each row its lines.
    constexpr int kItemRows = 1000;
    fill(database, QStringLiteral("INSERT INTO INVENTORYTRANSFERS (TRANSFERNO, TRANSFERSTYLE, FROMSITE, TOSITE, "
                                  "CREATEFROM, TRANSFERDATE) VALUES (2, 'Site Transfer', 'SITE1', 'SITE2', "
                                  "'Replenishment', CURRENT_DATE)"));
    // SITE1 holds the odd items, and the zero-padded codes sort as numbers do, so these are items
    // 1, 3, 5 and so on up to 1999. The 2 after the row limit is the transfer number.
    fill(database, QStringLiteral("INSERT INTO INVENTORYTRANSITEMS (TRANSFERNO, ITEMCODE, UNIT, PLANNEDQTY) "
                                  "SELECT FIRST %1 2, ITEMCODE, 'EA', 25 FROM ITEMSITEMASTER WHERE SITENAME = 'SITE1' "
                                  "ORDER BY ITEMCODE")
                       .arg(kItemRows));
    // QTY fills both the transfer and the in-transit quantity, and ROW ties the line to the item
    // row it was made for.
    const QString insertLine = QStringLiteral(
        "insert into INVENTORYTRANSLINES (TRANSFERNO, ITEMCODE, UNIT, FROMWAREHOUSE, FROMLOCATION, INVENTORYONHANDQTY, "
        "TRANSFERQTY, INTRANSITQTY, INVENTORYSYSUNIQUEID, HEADERSYSUNIQUEID) values (2, :ITEM, 'EA', :WH, :LOC, :ONHAND, "
        ":QTY, :QTY, :ID, :ROW)");
    std::vector<double> prefill, prefillPlain;
    int prefilled = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            db::Transaction t(&database);
            prefill.push_back(secondsOf([&] {
                db::execSql(database, QStringLiteral("execute procedure INSERT_TRANSFERLINES(2)"), {}, &t);
            }));
            // Counted inside the same transaction and before the rollback, which takes the lines
            // away again. It stands outside the timed call.
            prefilled = db::selectValue(database, QStringLiteral("select count(*) from INVENTORYTRANSLINES where TRANSFERNO = 2"),
                                        {}, &t)
                            .toInt();
            t.rollback();
        }
        {
            db::Transaction t(&database);
            // Ordering by the item row first keeps its stock rows together, which the running
            // remainder below depends on. No test of the site is needed, as an item has stock in
            // one warehouse only. The read gives 4,000 rows, four for each item row.
            db::Query read(&database,
                           QStringLiteral("select T.SYSUNIQUEID, I.SYSUNIQUEID, I.ITEMCODE, I.WAREHOUSECODE, I.LOCATIONCODE, "
                                          "I.INVENTORYQTY from INVENTORYTRANSITEMS T join INVENTORY I on I.ITEMCODE = "
                                          "T.ITEMCODE where T.TRANSFERNO = 2 order by T.SYSUNIQUEID, I.SYSUNIQUEID"),
                           &t);
            db::Query add(&database, insertLine, &t);
            prefillPlain.push_back(secondsOf([&] {
                struct Row {
                    QVariant itemRow, id, item, warehouse, location;
                    double onHand;
                };
                // All rows are read and the cursor closed before the first insert. Unlike in the
                // transfer above, this read belongs to the timed work.
                std::vector<Row> rows;
                read.execute();
                while (read.next())
                    rows.push_back({read.value(0), read.value(1), read.value(2), read.value(3), read.value(4),
                                    read.value(5).toDouble()});
                read.close();
                QVariant row;
                double remain = 0;
                for (const Row &r : rows) {
                    // A change of item row starts a new remainder. row begins as an empty
                    // QVariant, so the first stock row counts as a change too. The 25 is the
                    // PLANNEDQTY written above and has to change with it.
                    if (r.itemRow != row) {
                        row = r.itemRow;
                        remain = 25;
                    }
                    if (remain <= 0)
                        continue;
                    // Takes what the stock row holds, up to what is still wanted: 10, 10 and then
                    // 5 of the third row's 10. The remainder is then 0, and the fourth row is
                    // skipped above.
                    const double take = std::min(r.onHand, remain);
                    remain -= take;
                    add.setParam(QStringLiteral("ITEM"), r.item);
                    add.setParam(QStringLiteral("WH"), r.warehouse);
                    add.setParam(QStringLiteral("LOC"), r.location);
                    add.setParam(QStringLiteral("ONHAND"), r.onHand);
                    add.setParam(QStringLiteral("QTY"), take);
                    add.setParam(QStringLiteral("ID"), r.id);
                    add.setParam(QStringLiteral("ROW"), r.itemRow);
                    add.execute();
                }
            }));
            t.rollback();
        }
    }
    // With 1,000 item rows of three lines each, 3,000 is the number that matches the plain
    // inserts. It is printed, not checked, and comes from the last round.
    std::printf("# the prefill made %d lines\n", prefilled);
    const double prefillS = bench::median(prefill);
    bench::report("stockposting_prefill_1000_s", prefillS, "s");
    bench::report("stockposting_prefill_ratio", prefillS / bench::median(prefillPlain), "x");
    return 0;
}
