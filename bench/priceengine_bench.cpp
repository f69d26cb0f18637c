// The line price engine on a company of 10,000 items (EA and BOX units),
// 2,000 descriptors, 1,000 customers on 5 price levels, 20,000 sell-price
// rows with quantity breaks and 5,000 discount-matrix rows: 1,000 lines of
// items in their stock unit and in a larger unit, and of descriptors, at
// quantities on both sides of the breaks. After a warm-up: the time of one
// line, and the statements executed and prepared per line.
//
//     priceengine_bench                 embedded only
//     priceengine_bench HOST:/path.fdb  also over that server (the file is
//                                       made there and dropped after)

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kItems = 10000;
constexpr int kLines = 1000;
constexpr int kWarmUp = 200;

void fillPricing(db::Database &d)
{
    const auto run = [&d](const char *sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, QString::fromLatin1(sql), {}, &t); });
    };
    run("UPDATE PRICINGRULES SET GETBESTPRICE = 0, ROUNDUPPRICES = 1, ROUNDSTYLE = 'Round Standard'");
    run("INSERT INTO TAXCODES (TAXCODE, TAXRATE) VALUES ('GST', 15)");
    run("UPDATE ITEMMASTER SET STDSELLPRICE = 20 + MOD(CAST(SUBSTRING(ITEMCODE FROM 4) AS INTEGER), 50), "
        "STANDARDCOST = 12, NEARESTAMOUNT = 0.05, PRICINGGROUP = 'PG' || MOD(CAST(SUBSTRING(ITEMCODE FROM 4) AS "
        "INTEGER), 20)");
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5) DO BEGIN "
        "INSERT INTO PRICELEVELS (PRICELEVEL) VALUES ('LEVEL' || :I); I = I + 1; END END");
    // Every item in its own unit and in boxes of 10.
    run("INSERT INTO ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR, DISCOUNTPERCENT) "
        "SELECT ITEMCODE, ITEMUNIT, 1, 0 FROM ITEMMASTER");
    run("INSERT INTO ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR, DISCOUNTPERCENT) "
        "SELECT ITEMCODE, 'CTN', 10, 2 FROM ITEMMASTER");
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
        "INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, STDSELLPRICE, "
        "STANDARDCOST, NEARESTAMOUNT) VALUES ('DSC' || LPAD(:I, 6, '0'), 'Service ' || :I, 'HR', 80, 50, 0.05); "
        "I = I + 1; END END");
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
        "INSERT INTO CUSTOMERMASTER (CUSTOMER, PRICELEVEL, OVERRIDEPRICELEVEL) VALUES ('Customer ' || :I, "
        "'LEVEL' || (1 + MOD(:I, 5)), IIF(MOD(:I, 10) = 0, 'LEVEL5', NULL)); I = I + 1; END END");
    // 3,000 items and 1,000 descriptors on all five levels: 20,000 rows.
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE L INTEGER; BEGIN WHILE (I <= 3000) DO BEGIN L = 1; "
        "WHILE (L <= 5) DO BEGIN INSERT INTO ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
        "BREAK1QTY, BREAK1PERCENT, BREAK2QTY, BREAK2PERCENT) VALUES ('ITM' || LPAD(:I, 7, '0'), 'LEVEL' || :L, "
        "'Std Cost + (%Value)', 40 + :L * 5, 10, 5, 50, 10); L = L + 1; END I = I + 1; END END");
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE L INTEGER; BEGIN WHILE (I <= 1000) DO BEGIN L = 1; "
        "WHILE (L <= 5) DO BEGIN INSERT INTO DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, "
        "PRICEFACTOR, BREAK1QTY, BREAK1PERCENT) VALUES ('DSC' || LPAD(:I, 6, '0'), 'LEVEL' || :L, "
        "'Std Sell Price - (%Value)', :L * 2, 20, 5); L = L + 1; END I = I + 1; END END");
    // The matrix: item rows for customers and levels, pricing groups, a few
    // for everybody.
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
        "INSERT INTO DISCOUNTMATRIX (DISCOUNTLEVEL, DISCOUNTLEVELCODE, PRODUCTLEVEL, PRODUCTLEVELCODE, DISCOUNTQTY, "
        "DISCOUNTPERCENT1, DISCOUNTPERCENT2) VALUES ("
        "DECODE(MOD(:I, 3), 0, 'Customer', 1, 'Price Level', 'All'), "
        "DECODE(MOD(:I, 3), 0, 'Customer ' || (1 + MOD(:I, 1000)), 1, 'LEVEL' || (1 + MOD(:I, 5)), NULL), "
        "IIF(MOD(:I, 50) = 0, 'Pricing Group', 'Item'), "
        "IIF(MOD(:I, 50) = 0, 'PG' || MOD(:I, 20), 'ITM' || LPAD(1 + MOD(:I * 7, 10000), 7, '0')), "
        "5 * MOD(:I, 4), 2 + MOD(:I, 5), 1); I = I + 1; END END");
    for (const char *table : {"ITEMSELLPRICES", "DESCRIPTORSELLPRICES", "DISCOUNTMATRIX", "ITEMUNITS",
                              "CUSTOMERMASTER", "DESCRIPTORMASTER"}) {
        db::Query q(&d, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME = :T"));
        QStringList names;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            q.setTransaction(&t);
            q.setParam(QStringLiteral("T"), QString::fromLatin1(table));
            q.execute();
            while (q.next())
                names << q.value(0).toString().trimmed();
            q.close();
        });
        for (const QString &n : std::as_const(names))
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                db::execSql(d, QStringLiteral("SET STATISTICS INDEX ") + n, {}, &t);
            });
    }
}

// The lines to price: items in their own unit and in cartons, descriptors,
// quantities below and above the breaks.
std::vector<items::PriceLine> lines()
{
    std::vector<items::PriceLine> out;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kLines; ++i) {
        items::PriceLine l;
        const int kind = i % 4;
        l.Customer = QStringLiteral("Customer %1").arg(1 + (i * 13) % 1000);
        l.PriceDate = now;
        l.TaxCode = QStringLiteral("GST");
        l.Quantity = (i % 3 == 0) ? 5 : (i % 3 == 1) ? 12 : 60;
        if (kind < 3) {
            const int item = 1 + (i * 37) % kItems;
            l.CodeType = QStringLiteral("Item Code");
            l.Code = QStringLiteral("ITM%1").arg(item, 7, 10, QLatin1Char('0'));
            l.Unit = kind == 1 ? QStringLiteral("CTN") : (item % 2 == 0 ? QStringLiteral("EA") : QStringLiteral("BOX"));
        } else {
            l.CodeType = QStringLiteral("Descriptor Code");
            l.Code = QStringLiteral("DSC%1").arg(1 + (i * 17) % 2000, 6, 10, QLatin1Char('0'));
        }
        out.push_back(l);
    }
    return out;
}

void measure(db::Database &d, const char *where)
{
    const std::vector<items::PriceLine> all = lines();
    for (int i = 0; i < kWarmUp; ++i) {
        items::PriceLine l = all[size_t(i)];
        items::PriceLineDetails(l);
    }
    std::vector<double> perLine;
    double statements = 0, prepares = 0;
    for (int run = 0; run < 3; ++run) {
        const db::Database::StatementCounts before = d.statementCounts();
        QElapsedTimer t;
        t.start();
        for (const items::PriceLine &line : all) {
            items::PriceLine l = line;
            items::PriceLineDetails(l);
        }
        perLine.push_back(double(t.nsecsElapsed()) / 1e3 / kLines);
        const db::Database::StatementCounts after = d.statementCounts();
        statements = double(after.executed - before.executed) / kLines;
        prepares = double(after.prepared - before.prepared) / kLines;
    }
    // Where the time goes: each look-up of a line on its own, as "#" lines.
    const auto part = [&](const char *name, const std::function<void(const items::PriceLine &)> &fn) {
        QElapsedTimer t;
        t.start();
        for (const items::PriceLine &line : all)
            fn(line);
        std::printf("# %s %.1f us\n", name, double(t.nsecsElapsed()) / 1e3 / kLines);
    };
    part("quantity discount", [](const items::PriceLine &l) {
        items::GetQuantityDiscount(QStringLiteral("Customer"), l.Customer, QStringLiteral("Item"), l.Code, QString(),
                                   l.PriceDate, l.Unit, l.Quantity);
    });
    part("user rules", [](const items::PriceLine &l) {
        db::Money price;
        bool inclusive = false;
        items::GetUserRulesPrice(QStringLiteral("Item Code"), l.Customer, l.Code, l.PriceDate, l.Unit, l.Quantity,
                                 l.TaxCode, price, inclusive);
    });
    part("currency factor", [](const items::PriceLine &l) {
        items::GetFxPriceFactor(QString(), QString(), -1, 0, l.PriceDate, l.CodeType, l.Code, QString());
    });
    part("price level row", [](const items::PriceLine &l) {
        items::HasPriceLevelRow(l.Code, l.CodeType, QStringLiteral("LEVEL1"), QString());
    });
    bench::report(QStringLiteral("priceengine_line_%1").arg(QLatin1String(where)).toLatin1().constData(),
                  bench::median(perLine), "us");
    if (QLatin1String(where) == QLatin1String("embedded")) {
        bench::report("priceengine_statements_per_line", statements, "x");
        bench::report("priceengine_prepares_per_line", prepares, "x");
    }
}

void benchOn(const QString &path, const char *where)
{
    bench::makeItemsCompany(path, kItems);
    {
        db::Database fill;
        fill.setDatabaseName(path);
        fill.setParams({QStringLiteral("user_name=SYSDBA")});
        fill.open();
        fillPricing(fill);
        fill.close();
    }
    core::TdmModule dm;
    bench::attachModule(dm, path);
    measure(*dm.IBDatabase, where);
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    benchOn(dir.path() + QStringLiteral("/priceengine.fdb"), "embedded");
    if (argc > 1) {
        const QString server = QString::fromLocal8Bit(argv[1]);
        benchOn(server, "server");
        db::Database drop;
        drop.setDatabaseName(server);
        drop.setParams({QStringLiteral("user_name=SYSDBA")});
        drop.open();
        drop.dropDatabase();
    }
    return 0;
}
