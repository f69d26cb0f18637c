// The stock and cost look-ups of order lines on a large company: 200,000
// items, 5 sites with a warehouse each, an item-site row per item and site,
// and 1,000,000 stock rows. Each routine is timed over many items against a
// keyed read of the same rows through the same data layer in the same run;
// the figures are medians of rounds in which the variants take turns.
//   stockcosts_stock_quantities_ratio   GetItemStockQuantities by site, against
//                                       the plain statement that reads its
//                                       rows (the site row joined to its
//                                       item's unit)
//   stockcosts_stock_quantities_prepared statements it prepared over the calls
//   stockcosts_reorder_settings_ratio   GetItemReorderSettings by site
//   stockcosts_job_line_cost_ratio      GetJobLineCost, explicit method
//   stockcosts_job_line_cost_statements its statements per call
//   stockcosts_mrp_onhand_site          GET_QTYONHANDFORMRPBYSITE, one item and site
//   stockcosts_kitset_available_20      KITSETS_AVAILABLE of 20 components

#include "benchsupport.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kItems = 200000;
constexpr int kSites = 5;
constexpr int kCalls = 2000;
constexpr int kRounds = 7;

QString codeOf(int i)
{
    return QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0'));
}

QString siteOf(int i)
{
    return QStringLiteral("SITE%1").arg(1 + i % kSites);
}

// The item of call n: spread over the whole table.
int itemOf(int n)
{
    return 1 + int((qint64(n) * 7919) % kItems);
}

// Microseconds per call of Work over kCalls items.
double perCall(const std::function<void(int)> &Work)
{
    QElapsedTimer t;
    t.start();
    for (int n = 0; n < kCalls; ++n)
        Work(n);
    return double(t.nsecsElapsed()) / 1e3 / kCalls;
}

void fill(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// Sites, warehouses, item-site rows, stock rows and a kitset of 20.
void makeStock(core::TdmModule &dm)
{
    db::Database &database = *dm.IBDatabase;
    QElapsedTimer made;
    made.start();
    fill(database, QStringLiteral("EXECUTE BLOCK AS DECLARE S INTEGER = 1; BEGIN WHILE (S <= %1) DO BEGIN "
                                  "INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) "
                                  "VALUES ('WH' || :S, 'SITE' || :S); "
                                  "INSERT INTO LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) VALUES ('WH' || :S, 'L1'); "
                                  "S = S + 1; END END")
                       .arg(kSites));
    fill(database, QStringLiteral("UPDATE ITEMMASTER SET ONHANDQTY = 50, AVAILABLEQTY = 40, FREEQTY = 30, "
                                  "AVERAGECOST = 2.5, STANDARDCOST = 3, LASTCOST = 2, REORDERLEVEL = 10"));
    fill(database, QStringLiteral("UPDATE JOBRULES SET PLANNEDITEMCOSTMETHOD = 'Average'"));
    // An item-site row per item and site, and a stock row per item and
    // warehouse.
    for (int s = 1; s <= kSites; ++s) {
        fill(database,
             QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO ITEMSITEMASTER (ITEMCODE, SITENAME, ONHANDQTY, AVAILABLEQTY, FREEQTY, "
                            "REORDERLEVEL, REORDERQTY, REORDERMULTIPLE, LEADTIME) VALUES ("
                            "'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'SITE%2', 10, 8, 6, 5, 20, 5, 3); "
                            "INSERT INTO INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                            "INVENTORYQTY) VALUES ('ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'SITE%2', 'WH%2', "
                            "'L1', 'EA', 10); I = I + 1; END END")
                 .arg(kItems)
                 .arg(s));
    }
    fill(database, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                                  "INSERT INTO KITSETCONTENTS (KITSETCODE, LINENUMBER, COMPONENTTYPE, COMPONENTCODE, "
                                  "COMPONENTUNIT, COMPONENTQUANTITY) VALUES ('KIT-20', :I * 10, 'Item Code', "
                                  "'ITM' || LPAD(CAST(:I * 997 + 1 AS VARCHAR(10)), 7, '0'), 'EA', 2); "
                                  "I = I + 1; END END"));
    for (const char *index : {"ITEMSITEMASTER_KEY", "INVENTORY_ITEMCODE", "KITSETCONTENTS_LINE"})
        fill(database, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
    const qint64 stockRows =
        db::selectValue(database, QStringLiteral("select count(*) from INVENTORY"), {}, dm.ReadTransaction)
            .toLongLong();
    std::printf("# %d sites, %lld stock rows and item-site rows made in %lld ms\n", kSites, stockRows,
                made.elapsed());

}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // A company kept from an earlier run may be named (stockcosts_bench
    // PATH): made there when it is not yet, and read again otherwise.
    QTemporaryDir dir;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path() + QStringLiteral("/stockcosts.fdb");
    const bool reuse = QFile::exists(path);
    if (!reuse)
        bench::makeItemsCompany(path, kItems);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    if (!reuse)
        makeStock(dm);

    // The keyed reads the routines are measured against.
    auto keyedSiteRead = [&](int n, const QString &Columns) {
        db::Query q(&database,
                    QStringLiteral("select %1 from ITEMSITEMASTER where ITEMCODE = :ITEMCODE and SITENAME = :SITENAME")
                        .arg(Columns),
                    dm.ReadTransaction);
        q.setParam(QStringLiteral("ITEMCODE"), codeOf(itemOf(n)));
        q.setParam(QStringLiteral("SITENAME"), siteOf(n));
        q.execute();
        if (!q.next())
            std::printf("# no site row of %s\n", qPrintable(codeOf(itemOf(n))));
        q.close();
    };
    // The rows the by-site quantities come from, read plainly.
    auto joinedSiteRead = [&](int n) {
        db::Query q(&database,
                    QStringLiteral("select S.ONHANDQTY, I.ITEMUNIT, S.AVAILABLEQTY, S.FREEQTY from ITEMSITEMASTER S "
                                   "left join ITEMMASTER I on I.ITEMCODE = S.ITEMCODE "
                                   "where S.ITEMCODE = :ITEMCODE and S.SITENAME = :SITENAME"),
                    dm.ReadTransaction);
        q.setParam(QStringLiteral("ITEMCODE"), codeOf(itemOf(n)));
        q.setParam(QStringLiteral("SITENAME"), siteOf(n));
        q.execute();
        if (!q.next() || q.value(1).isNull())
            std::printf("# no site row or unit of %s\n", qPrintable(codeOf(itemOf(n))));
        q.close();
    };
    auto keyedItemRead = [&](int n) {
        db::Query q(&database, QStringLiteral("select AVERAGECOST from ITEMMASTER where ITEMCODE = :ITEMCODE"),
                    dm.ReadTransaction);
        q.setParam(QStringLiteral("ITEMCODE"), codeOf(itemOf(n)));
        q.execute();
        q.next();
        q.close();
    };

    std::vector<double> quantities, quantitiesRead, reorder, reorderRead, cost, costRead;
    quint64 quantitiesPrepared = 0;
    for (int round = 0; round < kRounds; ++round) {
        quantitiesRead.push_back(perCall(joinedSiteRead));
        const quint64 preparedBefore = database.statementCounts().prepared;
        quantities.push_back(perCall([&](int n) {
            QString onHandText, unit, availableText;
            double onHand = 0, free = 0;
            if (!items::GetItemStockQuantities(codeOf(itemOf(n)), true, siteOf(n), onHandText, unit, onHand,
                                               availableText, free))
                std::printf("# no quantities of %s\n", qPrintable(codeOf(itemOf(n))));
        }));
        quantitiesPrepared += database.statementCounts().prepared - preparedBefore;
        reorderRead.push_back(
            perCall([&](int n) { keyedSiteRead(n, QStringLiteral("REORDERLEVEL, REORDERQTY, REORDERMULTIPLE")); }));
        reorder.push_back(perCall([&](int n) {
            double level = 0, qty = 0, multiple = 0;
            items::GetItemReorderSettings(true, codeOf(itemOf(n)), siteOf(n), level, qty, multiple);
        }));
        costRead.push_back(perCall(keyedItemRead));
        cost.push_back(perCall([&](int n) {
            items::GetJobLineCost(QStringLiteral("Item Code"), codeOf(itemOf(n)), QStringLiteral("EA"), QString(),
                                  QStringLiteral("Average"));
        }));
    }
    const quint64 before = database.statementCounts().executed;
    const double oneCost =
        items::GetJobLineCost(QStringLiteral("Item Code"), codeOf(5), QStringLiteral("EA"), QString(),
                              QStringLiteral("Average"))
            .toDouble();
    const double statements = double(database.statementCounts().executed - before);
    if (oneCost != 2.5)
        std::printf("# GetJobLineCost gave %g\n", oneCost);

    std::vector<double> mrp, kits;
    double onHand = 0;
    int available = 0;
    for (int run = 0; run < 50; ++run) {
        QElapsedTimer t;
        t.start();
        onHand = items::GetQtyOnHandForMRPBySite(codeOf(itemOf(run)), siteOf(run), true);
        mrp.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        available = items::GetKitsetAvailableQty(QStringLiteral("KIT-20"));
        kits.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("# on hand at a site %g, kitsets available %d\n", onHand, available);

    bench::report("stockcosts_stock_quantities_us", bench::median(quantities), "us");
    bench::report("stockcosts_stock_quantities_joined_read_us", bench::median(quantitiesRead), "us");
    bench::report("stockcosts_stock_quantities_ratio", bench::median(quantities) / bench::median(quantitiesRead),
                  "x");
    bench::note("stockcosts_stock_quantities_prepared", double(quantitiesPrepared), "statements");
    bench::report("stockcosts_reorder_settings_us", bench::median(reorder), "us");
    bench::report("stockcosts_reorder_settings_ratio", bench::median(reorder) / bench::median(reorderRead), "x");
    bench::report("stockcosts_job_line_cost_us", bench::median(cost), "us");
    bench::report("stockcosts_job_line_cost_ratio", bench::median(cost) / bench::median(costRead), "x");
    bench::note("stockcosts_job_line_cost_statements", statements, "statements");
    bench::report("stockcosts_mrp_onhand_site", bench::median(mrp), "ms");
    bench::report("stockcosts_kitset_available_20", bench::median(kits), "ms");
    return 0;
}
