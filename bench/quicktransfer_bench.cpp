// The quick transfer's prefill on a large company: 50,000 items with
// 200,000 stock rows (four places each) in two warehouses. Each figure is
// the median of rounds; every round's list is deleted again.
//   quicktransfer_prefill_s        CREATE_QUICKTRANSFER for a code typed
//                                  at the from-warehouse (100,000 of the
//                                  rows there, a few hundred matching)
//   quicktransfer_prefill_ratio    that, against the plain select of the
//                                  same rows with the same conditions
//   quicktransfer_nut_ratio        (note) the same for "nut", a word of a
//                                  quarter of the descriptions

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Together these make 50,000 × 4 = 200,000 stock rows.
constexpr int kItems = 50000;
constexpr int kPlaces = 4;
constexpr int kRounds = 5;

// Runs one statement without parameters and commits it, so whatever comes next sees its effect.
// Values must already be part of the text.
void fill(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

void makeStock(db::Database &Database)
{
    QElapsedTimer made;
    made.start();
    // The warehouses are stored before the stock rows that name them.
    fill(Database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('WH1', 'SITE1')"));
    fill(Database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('WH2', 'SITE2')"));
    // Odd items go to WH1 and even ones to WH2, so each warehouse holds half the rows. Item 3
    // becomes ITM0000003 with four rows in WH1, places L1 to L4 and batches B3-1 to B3-4. The
    // quantity of 10 lets every row pass the select's test for stock above zero.
    fill(Database,
         QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE C VARCHAR(50); DECLARE W VARCHAR(50); "
                        "DECLARE P INTEGER; BEGIN WHILE (I <= %1) DO BEGIN "
                        "C = 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'); W = IIF(MOD(:I, 2) = 1, 'WH1', 'WH2'); "
                        "P = 1; WHILE (P <= %2) DO BEGIN "
                        "INSERT INTO INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                        "INVENTORYQTY, ALLOCATEDQTY, ITEMAVERAGECOST, BATCHNO) VALUES (:C, IIF(:W = 'WH1', 'SITE1', "
                        "'SITE2'), :W, 'L' || :P, 'EA', 10, 0, 2, 'B' || :I || '-' || :P); P = P + 1; END "
                        "I = I + 1; END END")
             .arg(kItems)
             .arg(kPlaces));
    // Firebird does not refresh an index's selectivity as rows are inserted, and its optimizer
    // plans by it. Recomputing it after the bulk load lets both timed statements be planned for
    // the real data. An index name cannot be a parameter, so it is put into the text.
    for (const char *index : {"INVENTORY_WAREHOUSE", "INVENTORY_ITEMCODE", "ITEMBARCODES_ITEMCODE"})
        fill(Database, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
    std::printf("# %d stock rows made in %lld ms\n", kItems * kPlaces, made.elapsed());
}

// Work must finish all it has to do before it returns, since the clock stops right then.
double secondsOf(const std::function<void()> &Work)
{
    QElapsedTimer t;
    t.start();
    Work();
    return double(t.nsecsElapsed()) / 1e9;
}

// The rows the prefill takes, read plainly.
const QString kPlainSelect = QStringLiteral(
    "select I.SYSUNIQUEID, I.ITEMCODE, M.ITEMDESCRIPTION, I.INVENTORYUNIT, I.WAREHOUSECODE, I.LOCATIONCODE, "
    "I.INVENTORYQTY, I.SERIALNO, I.EXPIRYDATE, I.BATCHNO, I.REVISIONNO, I.ITEMGRADE, I.ITEMCOLOUR, I.ITEMSIZE "
    "from INVENTORY I left join ITEMMASTER M on M.ITEMCODE = I.ITEMCODE "
    "where I.WAREHOUSECODE = :W and coalesce(I.INVENTORYQTY, 0) > 0 "
    "and (I.ITEMCODE containing :C or M.ITEMDESCRIPTION containing :C or M.ITEMBARCODE containing :C "
    "or I.SERIALNO containing :C or I.BATCHNO containing :C "
    "or exists (select 1 from ITEMBARCODES B where B.ITEMCODE = I.ITEMCODE and B.ITEMBARCODE containing :C)) "
    "order by I.ITEMCODE, I.LOCATIONCODE, I.SYSUNIQUEID");

// The two times are medians in seconds. rows is the length of the prefilled list as counted in the
// last round.
struct Timing {
    double prefill, plain;
    int rows;
};

// Times the procedure and the plain select in turn, round by round, for the same code and
// warehouse, so both meet similar conditions.
Timing timeCode(db::Database &Database, const QString &Code)
{
    std::vector<double> prefill, plain;
    int rows = 0;
    for (int round = 0; round < kRounds; ++round) {
        qint64 id = 0;
        // The transaction's start and commit are inside the timed span. The list's number is
        // carried out through id, as the count and the deletion below need it.
        prefill.push_back(secondsOf([&] {
            db::runInOwnTransaction(Database, [&](db::Transaction &t) {
                id = db::selectValue(Database,
                                     QStringLiteral("select THEID from CREATE_QUICKTRANSFER('WH1', null, 'WH1', 'L1', "
                                                    ":C, 0)"),
                                     {{QStringLiteral("C"), Code}}, &t)
                         .toLongLong();
            });
        }));
        // Counting and deleting happen between the two timed spans. Without the deletion the table
        // would grow by one list per round and the later rounds would work on a larger one.
        rows = db::selectValue(Database, QStringLiteral("select count(*) from QUICKTRANSFER where QUICKTRANSFERID = :ID"),
                               {{QStringLiteral("ID"), id}})
                   .toInt();
        fill(Database, QStringLiteral("DELETE FROM QUICKTRANSFER WHERE QUICKTRANSFERID = %1").arg(id));
        plain.push_back(secondsOf([&] {
            // Has its own transaction and commit inside the clock, just as the prefill does, so
            // that this overhead weighs on both sides of the ratio.
            db::Transaction t(&Database);
            db::Query q(&Database, kPlainSelect, &t);
            q.setParam(QStringLiteral("W"), QStringLiteral("WH1"));
            // The select uses :C in six places, and setting it once by name serves them all.
            q.setParam(QStringLiteral("C"), Code);
            q.execute();
            // Every row is fetched, because stopping after execute would leave out most of the
            // reading that the prefill has to do.
            int read = 0;
            while (q.next())
                ++read;
            t.commit();
        }));
    }
    return {bench::median(prefill), bench::median(plain), rows};
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/quicktransfer.fdb");
    // The name carries the item count, so a run with another count asks for a different company.
    // The lambda does the slow building: the items first, then the stock rows that refer to them.
    bench::cachedCompany(path, QStringLiteral("quicktransfer-%1").arg(kItems), [](const QString &File) {
        bench::makeItemsCompany(File, kItems, false);
        bench::fillCompany(File, makeStock);
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    // By item code alone this matches ITM0001200 to ITM0001299. The 50 odd ones are in WH1 with
    // four rows each, which makes 200 rows.
    const Timing code = timeCode(database, QStringLiteral("ITM00012"));
    std::printf("# %d rows listed for the code\n", code.rows);
    bench::report("quicktransfer_prefill_s", code.prefill, "s");
    // Both times come from the same rounds, so the ratio depends less on the machine than the
    // seconds do. At 1 the prefill would cost no more than reading its rows.
    bench::report("quicktransfer_prefill_ratio", code.prefill / code.plain, "x");
    // A far wider match than the code above, so here the cost of storing many rows in the list
    // weighs more.
    const Timing nut = timeCode(database, QStringLiteral("nut"));
    std::printf("# %d rows listed for \"nut\" in %.3f s\n", nut.rows, nut.prefill);
    bench::note("quicktransfer_nut_ratio", nut.prefill / nut.plain, "x against the plain select");
    return 0;
}
