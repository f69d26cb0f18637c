// Scanned codes and catalogue codes over a company of 200,000 items with
// 400,000 further barcodes, 1,000,000 stock records and 500,000 catalogue
// lines: the match list of a barcode against a keyed read of the same
// item, and the catalogues that hold a code. Each time is the best of a
// few rounds of many calls; the variants take turns.

#include "benchsupport.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kItems = 200000;
constexpr int kRounds = 5;
constexpr int kCalls = 500;

// The best per-call time of each variant, in ms (reported in us).
std::vector<double> bestOf(const std::vector<std::function<void()>> &variants)
{
    std::vector<double> best(variants.size(), 1e300);
    for (int round = 0; round < kRounds; ++round)
        for (size_t v = 0; v < variants.size(); ++v) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < kCalls; ++i)
                variants[v]();
            best[v] = qMin(best[v], double(t.nsecsElapsed()) / 1e6 / kCalls);
        }
    return best;
}

void fill(const QString &Path)
{
    QElapsedTimer made;
    made.start();
    db::Database d;
    d.setDatabaseName(Path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    const auto run = [&](const QString &sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    };
    // Two more barcodes per item, in its own unit.
    run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO ITEMBARCODES (ITEMCODE, ITEMBARCODE, ITEMUNIT) VALUES ("
                       "'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'BCA' || LPAD(CAST(:I AS VARCHAR(10)), 9, '0'), "
                       "DECODE(MOD(:I, 2), 0, 'EA', 'BOX')); "
                       "INSERT INTO ITEMBARCODES (ITEMCODE, ITEMBARCODE, ITEMUNIT) VALUES ("
                       "'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'BCB' || LPAD(CAST(:I AS VARCHAR(10)), 9, '0'), "
                       "DECODE(MOD(:I, 2), 0, 'EA', 'BOX')); I = I + 1; END END")
            .arg(kItems));
    // Five stock records per item, each with a serial number, ten to a batch.
    run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO INVENTORY (ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, INVENTORYQTY, "
                       "SERIALNO, BATCHNO) VALUES ('ITM' || LPAD(CAST(MOD(:I - 1, %2) + 1 AS VARCHAR(10)), 7, '0'), "
                       "'EA', 'MAIN', 'L' || MOD(:I, 50), MOD(:I, 3), 'SN' || LPAD(CAST(:I AS VARCHAR(10)), 9, '0'), "
                       "'BT' || LPAD(CAST(:I / 10 AS VARCHAR(10)), 8, '0')); I = I + 1; END END")
            .arg(kItems * 5)
            .arg(kItems));
    // 500,000 catalogue lines in 50 catalogues.
    run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN "
                       "INSERT INTO CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER) VALUES (:I, "
                       "'CAT' || :I, 'SUP' || MOD(:I, 10)); I = I + 1; END END"));
    run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500000) DO BEGIN "
                       "INSERT INTO CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT) VALUES ("
                       "MOD(:I, 50) + 1, 'Cc-' || LPAD(CAST(:I / 2 AS VARCHAR(10)), 7, '0'), 'Catalogue code', 'EA'); "
                       "I = I + 1; END END"));
    for (const char *index : {"ITEMBARCODES_KEY", "INVENTORY_SERIALNO", "INVENTORY_BATCHNO", "CATALOGUELINES_CODE_CI",
                              "ITEMMASTER_BARCODE", "DESCRIPTORMASTER_KEY", "DESCRIPTORMASTER_BARCODE"})
        run(QStringLiteral("SET STATISTICS INDEX ") + QLatin1String(index));
    d.close();
    std::printf("# barcodes, stock records and catalogue lines made in %lld ms\n", made.elapsed());
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scancodes.fdb");
    bench::makeItemsCompany(path, kItems);
    fill(path);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    // A further barcode of an item in the middle, its code read by its key.
    const QString barcode = QStringLiteral("BCA000100001");
    const QString code = QStringLiteral("ITM0100001");
    QString matches;
    auto scanned = [&] { items::GetScannedCodeMatches(barcode, false, matches); };
    auto keyed = [&] {
        core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), code,
                                 QStringLiteral("ITEMCODE"));
    };
    const std::vector<double> scans = bestOf({scanned, keyed});
    std::printf("# match list of %s: %s\n", barcode.toLatin1().constData(),
                matches.trimmed().toLatin1().constData());
    bench::report("scancodes_barcode_matches_us", scans[0] * 1000, "us");
    bench::report("scancodes_keyedread_us", scans[1] * 1000, "us");
    bench::report("scancodes_barcode_ratio", scans[0] / scans[1], "x");

    // A serial number, which is also searched among the stock records.
    auto serial = [&] { items::GetScannedCodeMatches(QStringLiteral("SN000500000"), false, matches); };
    bench::report("scancodes_serial_matches_us", bestOf({serial})[0] * 1000, "us");

    qint64 number = 0;
    QString list;
    auto catalogues = [&] { items::FindCataloguesForCode(QStringLiteral("cc-0123456"), number, list); };
    const double found = bestOf({catalogues})[0];
    std::printf("# catalogues of cc-0123456: %s\n", list.simplified().toLatin1().constData());
    bench::report("scancodes_findcatalogues_us", found * 1000, "us");
    dm.ReadTransaction->commit();
    return 0;
}
