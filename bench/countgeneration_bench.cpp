// Inventory counts on a large company: 50,000 items with 200,000 stock
// rows (four places each) in two warehouses, 10,000 of the rows standing on
// another count still in progress. Each figure is the median of rounds;
// every round's work is rolled back (or its lines deleted) so each starts
// from the same data.
//   countgeneration_190000_s       generating a count with no criteria (the
//                                  190,000 lines not excluded), progress
//                                  window shown and moving
//   countgeneration_ratio          that, against one plain read of the
//                                  stock query and the plain inserts of the
//                                  same 190,000 lines by one prepared
//                                  statement in one transaction
//   countposting_5000_s            posting a count of 5,000 counted lines
//                                  by writing "Updated"
//   countposting_ratio             that, against the plain inserts of their
//                                  5,000 movement rows

#include "benchsupport.h"

#include "core/maindm.h"
#include "inventory/countlinegeneration.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// The metric names at the end spell out 190000 and 5000. The first is 50,000 items times 4 places,
// less the 10,000 rows held by the open count, and the second is kPosted, so a change to these
// constants calls for new names too.
constexpr int kItems = 50000;
constexpr int kPlaces = 4;
constexpr int kOpen = 10000;
// kOpen and kPosted each pick from one place per item, so neither can yield more than kItems
// lines; a larger value would quietly give fewer.
constexpr int kPosted = 5000;
constexpr int kRounds = 3;

// Each statement gets a transaction of its own, so the steps of makeStock build on finished work
// rather than sharing one long transaction.
void fill(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// The order of the steps matters: warehouses, their locations and the stock come before the
// counts, because the count lines are selected out of INVENTORY.
void makeStock(db::Database &Database)
{
    QElapsedTimer made;
    made.start();
    fill(Database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('WH1', 'SITE1')"));
    fill(Database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('WH2', 'SITE2')"));
    for (const char *wh : {"WH1", "WH2"})
        for (int p = 1; p <= kPlaces; ++p)
            fill(Database, QStringLiteral("INSERT INTO LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) VALUES ('%1', 'L%2')")
                               .arg(QLatin1String(wh))
                               .arg(p));
    // The loops run inside the database, so 200,000 rows cost one statement instead of one call
    // per row. Item 7 becomes ITM0000007 in WH1 with places L1 to L4, and item 8 goes to WH2; the
    // zero padding makes sorting by ITEMCODE follow the item number.
    fill(Database,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C VARCHAR(50); DECLARE W VARCHAR(50); "
                        "DECLARE P INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
                        "C = 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'); W = IIF(MOD(:I, 2) = 1, 'WH1', 'WH2'); "
                        "P = 1; WHILE (P <= %2) DO BEGIN "
                        "INSERT INTO INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                        "INVENTORYQTY, ALLOCATEDQTY, ITEMAVERAGECOST) VALUES (:C, IIF(:W = 'WH1', 'SITE1', 'SITE2'), "
                        ":W, 'L' || :P, 'EA', 10, 0, 2); P = P + 1; END "
                        "I = I + 1; END END")
             .arg(kItems)
             .arg(kPlaces));
    // Another count in progress holds the first place of 10,000 items.
    fill(Database, QStringLiteral("INSERT INTO INVENTORYCOUNTS (COUNTNO, COUNTDATE) VALUES (1, CURRENT_DATE)"));
    // After FIRST, the first number is the row limit and the 1 behind it is the literal COUNTNO.
    // With one L1 row per item, the lines cover items 1 to 10,000, half of them in each warehouse.
    fill(Database, QStringLiteral("INSERT INTO INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, "
                                  "COUNTUNIT, SYSTEMQTY) SELECT FIRST %1 1, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, "
                                  "INVENTORYUNIT, INVENTORYQTY FROM INVENTORY WHERE LOCATIONCODE = 'L1' ORDER BY ITEMCODE")
                       .arg(kOpen));
    // Count 2 gets a header but no lines: it is the empty target that both the generation and its
    // plain counterpart fill.
    fill(Database, QStringLiteral("INSERT INTO INVENTORYCOUNTS (COUNTNO, COUNTDATE) VALUES (2, CURRENT_DATE)"));
    // Count 3 is the one posted. Its lines get a counted quantity one above the stock, 11 against
    // 10, so every line has a difference of 1 to post.
    fill(Database, QStringLiteral("INSERT INTO INVENTORYCOUNTS (COUNTNO, COUNTDATE) VALUES (3, CURRENT_DATE)"));
    // The count posted: 5,000 counted lines of places no open count holds.
    fill(Database, QStringLiteral("INSERT INTO INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, "
                                  "COUNTUNIT, SYSTEMQTY, COUNTQTY) SELECT FIRST %1 3, ITEMCODE, WAREHOUSECODE, "
                                  "LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, INVENTORYQTY + 1 FROM INVENTORY "
                                  "WHERE LOCATIONCODE = 'L2' ORDER BY ITEMCODE")
                       .arg(kPosted));
    fill(Database, QStringLiteral("UPDATE ITEMRULES SET ADJUSTMENTCOSTDEFAULT = 'Average'"));
    // Firebird keeps the selectivity it stored for an index until it is recomputed, so this comes
    // after the bulk inserts; otherwise the optimizer could plan with figures from before the rows
    // existed.
    for (const char *index : {"INVENTORY_PLACE_CI", "INVENTORY_ITEMCODE", "INVENTORYCOUNTLINES_NO",
                              "INVENTORYCOUNTLINES_ITEMPLACE"})
        fill(Database, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
    std::printf("# %d stock rows, %d on an open count, made in %lld ms\n", kItems * kPlaces, kOpen, made.elapsed());
}

// Only the call to Work is timed, so callers prepare queries and transactions outside it and roll
// back after it.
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
    bench::preferOffscreen();
    // The platform plugin is chosen when QApplication is constructed, so the offscreen preference
    // has to be set before this line.
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared before the data module, so it is destroyed after it: the directory is removed only
    // once the module is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/countgeneration.fdb");
    bench::cachedCompany(path, QStringLiteral("countgeneration-%1").arg(kItems), [](const QString &File) {
        bench::makeItemsCompany(File, kItems, false);
        bench::fillCompany(File, makeStock);
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    // Only the count number and the style are set; the other criteria keep their defaults. The
    // same object drives the generation and the stock query of the plain pass, so both select from
    // the same rows.
    inventory::CountCriteria criteria;
    criteria.countNo = 2;
    criteria.style = inventory::kCountStyleCurrentOnly;
    const inventory::CountQuery stock = inventory::CountStockQuery(criteria);

    std::vector<double> generation, plain, posting, inserts;
    int made = 0;
    // The posting first: the generation's rounds leave their deleted lines
    // behind as garbage that a later reader would collect.
    for (int round = 0; round < kRounds; ++round) {
        {
            db::Transaction t(&database);
            // The statement changes a single header row; the time measured is the work the
            // database does in response to the new status.
            posting.push_back(secondsOf([&] {
                db::execSql(database,
                            QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated', POSTEDDATE = "
                                           "current_date where COUNTNO = 3"),
                            {}, &t);
            }));
            // Undoing the update gives count 3 its old status back, so the next round posts it
            // afresh.
            t.rollback();
        }
        {
            db::Transaction t(&database);
            db::Query lines(&database,
                            QStringLiteral("select ITEMCODE, WAREHOUSECODE, LOCATIONCODE from INVENTORYCOUNTLINES "
                                           "where COUNTNO = 3"),
                            &t);
            // The lines are read into memory before the clock starts, which keeps the inserts
            // figure free of reading time.
            QList<QVariantList> moves;
            lines.execute();
            while (lines.next())
                moves << QVariantList{lines.value(0), lines.value(1), lines.value(2)};
            // The fixed values mirror the data: quantity 1 is the counted 11 less the 10 in stock,
            // and cost 2 is the average cost given to each stock row.
            db::Query insert(&database,
                             QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, "
                                            "ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, "
                                            "INVENTORYUNIT, INVENTORYQTY, LASTCOST, ORDERNUMBER) values ('COUNTS', "
                                            "'COUNT', 'Inventory Count 3', current_date, :I, :W, :L, 'EA', 1, 2, '3')"),
                             &t);
            inserts.push_back(secondsOf([&] {
                for (const QVariantList &m : moves) {
                    insert.setParam(QStringLiteral("I"), m.at(0));
                    insert.setParam(QStringLiteral("W"), m.at(1));
                    insert.setParam(QStringLiteral("L"), m.at(2));
                    insert.execute();
                }
            }));
            t.rollback();
        }
    }
    for (int round = 0; round < kRounds; ++round) {
        // The call takes no transaction from here, so there is nothing to roll back and the lines
        // must be deleted afterwards.
        generation.push_back(secondsOf([&] { made = inventory::GenerateCountLines(criteria).inserted; }));
        // This has to come before the plain pass, which inserts into the same count 2, and it
        // leaves that count empty for the next round.
        fill(database, QStringLiteral("DELETE FROM INVENTORYCOUNTLINES WHERE COUNTNO = 2"));

        // The same work plainly: the stock query read, and the lines of
        // the places not on the open count inserted.
        {
            db::Transaction t(&database);
            db::Query open(&database,
                           QStringLiteral("select ITEMCODE, WAREHOUSECODE, LOCATIONCODE from INVENTORYCOUNTLINES "
                                          "where COUNTNO = 1"),
                           &t);
            db::Query rows(&database, stock.sql, &t);
            // Prepared once outside the timing and executed once per line with new parameters.
            db::Query insert(&database,
                             QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, "
                                            "LOCATIONCODE, COUNTUNIT, SYSTEMQTY, SERIALNO, EXPIRYDATE, BATCHNO, "
                                            "REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, COUNTENTERED) values (2, :I, "
                                            ":W, :L, :U, :Q, :S, :E, :B, :R, :G, :C, :Z, 0)"),
                             &t);
            plain.push_back(secondsOf([&] {
                // Each key joins item, warehouse and location with a control character, so that
                // differently split texts such as AB, C and A, BC cannot give the same key.
                // Filling the set is timed, since excluding held places is part of the work
                // compared.
                QSet<QString> held;
                open.execute();
                while (open.next())
                    held.insert(open.value(0).toString() + QChar(31) + open.value(1).toString() + QChar(31)
                                + open.value(2).toString());
                rows.execute();
                while (rows.next()) {
                    // Of the 200,000 rows read, the 10,000 found in the set are skipped, which
                    // leaves 190,000 inserts.
                    if (held.contains(rows.value(0).toString() + QChar(31) + rows.value(1).toString() + QChar(31)
                                      + rows.value(2).toString()))
                        continue;
                    insert.setParam(QStringLiteral("I"), rows.value(0));
                    insert.setParam(QStringLiteral("W"), rows.value(1));
                    insert.setParam(QStringLiteral("L"), rows.value(2));
                    insert.setParam(QStringLiteral("U"), rows.value(3));
                    insert.setParam(QStringLiteral("Q"), rows.value(4));
                    // Values are taken by position, so this depends on the column order of the
                    // stock query: 5 goes to S, 6 to E, and so on up to 11 for Z.
                    int at = 5;
                    for (const char *p : {"S", "E", "B", "R", "G", "C", "Z"})
                        insert.setParam(QLatin1String(p), rows.value(at++));
                    insert.execute();
                }
            }));
            t.rollback();
        }

    }
    // The count comes from the last round; it should read 190000 for the metric name to hold.
    std::printf("# %d lines generated per round\n", made);
    // With three rounds the median is the middle time: 4, 5 and 9 seconds give 5, so one slow
    // round does not shift the figure.
    const double g = bench::median(generation);
    const double p = bench::median(posting);
    bench::report("countgeneration_190000_s", g, "s");
    // A ratio of two medians, not a median of per-round ratios; 2 would mean the generation takes
    // twice as long as the plain pass.
    bench::report("countgeneration_ratio", g / bench::median(plain), "x");
    bench::report("countposting_5000_s", p, "s");
    bench::report("countposting_ratio", p / bench::median(inserts), "x");
    return 0;
}
