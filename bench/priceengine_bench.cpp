// The line price engine on a company of 10,000 items (EA and BOX units),
// 2,000 descriptors, 1,000 customers on 5 price levels and 2 rate levels,
// 20,000 sell-price rows with quantity breaks, 5,000 discount-matrix rows,
// 20,000 special prices over all nine tiers, 500 labour codes with a rate
// row on both rate levels and a catalogue of 5,000 lines priced on two
// price levels: 1,200 lines of items in their stock unit and in a larger
// unit, descriptors, labour and catalogue codes, at quantities on both sides
// of the breaks. After a warm-up: the time of one line, and the statements
// executed and prepared per line; then the same with best price on, and
// the statements of a line that finds a tier-1 agreement against one that
// finds only a tier-9 one.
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

// Fills a company database with pricing data, prices one fixed list of lines through
// items::PriceLineDetails and reports the time and the database statements each line costs.
// benchMain calls benchOn once for a local file and, when given an argument, again for that server
// path. benchOn creates and fills the company over a connection of its own, attaches a module to
// it and hands the module's database to measure. The items calls take no database, so they depend
// on that attached module, while the counts are read from the database handed over. The codes that
// lines() builds have to match, digit for digit, those that fillPricing inserts.
constexpr int kItems = 10000;
// runLines divides by this constant and not by the size of the list, so the list has to hold
// exactly this many lines.
constexpr int kLines = 1200;
// The warm-up indexes the list without a check, so this must not exceed kLines. The first 200
// lines hold every kind of line, since the kinds repeat every six.
constexpr int kWarmUp = 200;

// The special prices number their tiers 1 to 9: (T - 1) / 3 in whole numbers picks the customer
// side and MOD(T - 1, 3) the code side, so tier 6 gives 5 / 3 = 1, a price level, and 5 mod 3 = 2,
// all items. N = I * 7919 scatters the rows: I = 1 is tier 1 with N = 7919, hence 'Customer 920'
// on ITM0007920 from quantity 10 at a fixed price of 16.
void fillPricing(db::Database &d)
{
    // Each statement commits by itself, so a failing one leaves the earlier ones in the database.
    const auto run = [&d](const char *sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, QString::fromLatin1(sql), {}, &t); });
    };
    // Best price starts off; measure turns it on for its second run and then returns to this
    // state.
    run("UPDATE PRICINGRULES SET GETBESTPRICE = 0, ROUNDUPPRICES = 1, ROUNDSTYLE = 'Round Standard'");
    run("INSERT INTO TAXCODES (TAXCODE, TAXRATE) VALUES ('GST', 15)");
    // The cast needs digits from the fourth character of every item code, so this has to run
    // before ITMTIER9 is inserted below: 'TIER9' would fail to convert and stop the update.
    // ITM0000123 gets a sell price of 20 + 23 = 43 and the group PG3.
    run("UPDATE ITEMMASTER SET STDSELLPRICE = 20 + MOD(CAST(SUBSTRING(ITEMCODE FROM 4) AS INTEGER), 50), "
        "STANDARDCOST = 12, NEARESTAMOUNT = 0.05, PRICINGGROUP = 'PG' || MOD(CAST(SUBSTRING(ITEMCODE FROM 4) AS "
        "INTEGER), 20)");
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5) DO BEGIN "
        "INSERT INTO PRICELEVELS (PRICELEVEL) VALUES ('LEVEL' || :I); I = I + 1; END END");
    // Every item in its own unit and in boxes of 10.
    run("INSERT INTO ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR, DISCOUNTPERCENT) "
        "SELECT ITEMCODE, ITEMUNIT, 1, 0 FROM ITEMMASTER");
    // The larger unit is CTN, ten of the item's own unit with 2 as its discount percent. lines()
    // asks for it by this name.
    run("INSERT INTO ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR, DISCOUNTPERCENT) "
        "SELECT ITEMCODE, 'CTN', 10, 2 FROM ITEMMASTER");
    // The number is padded to six digits, as lines() pads it.
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
        "INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, STDSELLPRICE, "
        "STANDARDCOST, NEARESTAMOUNT) VALUES ('DSC' || LPAD(:I, 6, '0'), 'Service ' || :I, 'HR', 80, 50, 0.05); "
        "I = I + 1; END END");
    // Levels go round by number and each tenth customer also has an override: 'Customer 12' is on
    // LEVEL3 without one, 'Customer 10' is on LEVEL1 with LEVEL5 over it.
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
        "INSERT INTO CUSTOMERMASTER (CUSTOMER, PRICELEVEL, OVERRIDEPRICELEVEL) VALUES ('Customer ' || :I, "
        "'LEVEL' || (1 + MOD(:I, 5)), IIF(MOD(:I, 10) = 0, 'LEVEL5', NULL)); I = I + 1; END END");
    // 3,000 items and 1,000 descriptors on all five levels: 20,000 rows.
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE L INTEGER; BEGIN WHILE (I <= 3000) DO BEGIN L = 1; "
        "WHILE (L <= 5) DO BEGIN INSERT INTO ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
        "BREAK1QTY, BREAK1PERCENT, BREAK2QTY, BREAK2PERCENT) VALUES ('ITM' || LPAD(:I, 7, '0'), 'LEVEL' || :L, "
        "'Std Cost + (%Value)', 40 + :L * 5, 10, 5, 50, 10); L = L + 1; END I = I + 1; END END");
    // Only descriptors 1 to 1,000 get rows, so the other 1,000 have no price at any level and
    // lines() draws from both halves. The factor is twice the level number: 2 at LEVEL1, 10 at
    // LEVEL5.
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
    // Special prices over the nine tiers, most of them on single items (one
    // in ten expired): customers on items (8,780), pricing groups (2,000)
    // and all items (1,000); levels on items (4,000), groups (100) and all
    // items (10); everybody on items (4,000), groups (100) and all items (10).
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE T INTEGER; DECLARE N INTEGER; BEGIN "
        "WHILE (I <= 20000) DO BEGIN "
        "T = CASE WHEN I <= 8780 THEN 1 WHEN I <= 10780 THEN 2 WHEN I <= 11780 THEN 3 WHEN I <= 15780 THEN 4 "
        "WHEN I <= 15880 THEN 5 WHEN I <= 15890 THEN 6 WHEN I <= 19890 THEN 7 WHEN I <= 19990 THEN 8 ELSE 9 END; "
        "N = I * 7919; "
        "INSERT INTO SPECIALPRICING (SYSUNIQUEID, SPECIALPRICINGNO, SPECIALPRICINGSTATUS, SPECIALPRICINGSTARTDATE, "
        "SPECIALPRICINGFINISHDATE, CUSTOMERPRICINGFOR, CUSTOMERSELECTION, ITEMORDESCRIPTOR, CODEPRICINGFOR, "
        "CODESELECTION, CODEUNIT, SPECIALPRICEQTY, DISCOUNTORPRICE, SPECIALPRICINGVALUE) VALUES ("
        "GEN_ID(SYSUNIQUEID, 1), GEN_ID(SPECIALPRICINGNO, 1), 'Active', CURRENT_DATE - 100, "
        "IIF(MOD(:I, 10) = 0, CURRENT_DATE - 1, CURRENT_DATE + 100), "
        "DECODE((:T - 1) / 3, 0, 'Specific Customer', 1, 'Customers with Price Level', 'All Customers'), "
        "DECODE((:T - 1) / 3, 0, 'Customer ' || (1 + MOD(:N, 1000)), 1, 'LEVEL' || (1 + MOD(:N, 5)), NULL), "
        "'Items', DECODE(MOD(:T - 1, 3), 0, 'Specific Item', 1, 'Items with Pricing Group', 'All Items'), "
        "DECODE(MOD(:T - 1, 3), 0, 'ITM' || LPAD(1 + MOD(:N, 10000), 7, '0'), 1, 'PG' || MOD(:N, 20), NULL), "
        "IIF(MOD(:T - 1, 3) = 0, IIF(MOD(:N, 2) = 0, 'EA', 'BOX'), NULL), 10 * MOD(:I, 3), "
        "IIF(MOD(:I, 2) = 0, 'Discount', 'Fixed Price'), IIF(MOD(:I, 2) = 0, 5 + MOD(:I, 10), 15 + MOD(:I, 30))); "
        "I = I + 1; END END");
    // An item that no agreement names, by code or by group. Coming after the inserts into
    // ITEMUNITS and ITEMSELLPRICES, which work from the items or numbers known by then, it has no
    // row in either.
    run("INSERT INTO ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STANDARDCOST, "
        "PRICINGGROUP) VALUES (GEN_ID(SYSUNIQUEID, 1), 'ITMTIER9', 'No agreement of its own', 'EA', 40, 12, 'NOGROUP')");
    // Labour codes with a rule on both rate levels, the customers on them.
    run("INSERT INTO RATELEVELS (RATELEVEL) VALUES ('RATE1')");
    run("INSERT INTO RATELEVELS (RATELEVEL) VALUES ('RATE2')");
    // "Customer " is nine characters long, so the number starts at the tenth: 'Customer 12' is
    // even and gets RATE1, 'Customer 13' gets RATE2.
    run("UPDATE CUSTOMERMASTER SET RATELEVEL = 'RATE' || (1 + MOD(CAST(SUBSTRING(CUSTOMER FROM 10) AS INTEGER), 2))");
    // The two rules start from different bases: RATE1 from the cost, 35 for every code, and RATE2
    // from the standard rate, which runs from 60 to 99.
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
        "INSERT INTO LABOURMASTER (SYSUNIQUEID, LABOURCODE, LABOURDESCRIPTION, STDSELLRATE, STANDARDCOST) VALUES ("
        "GEN_ID(SYSUNIQUEID, 1), 'LAB' || LPAD(:I, 4, '0'), 'Work ' || :I, 60 + MOD(:I, 40), 35); "
        "INSERT INTO LABOURSELLRATES (SYSUNIQUEID, LABOURCODE, RATELEVEL, CALCULATIONMETHOD, PRICEFACTOR) VALUES ("
        "GEN_ID(SYSUNIQUEID, 1), 'LAB' || LPAD(:I, 4, '0'), 'RATE1', 'Std labour Cost + (%Value)', 50); "
        "INSERT INTO LABOURSELLRATES (SYSUNIQUEID, LABOURCODE, RATELEVEL, CALCULATIONMETHOD, PRICEFACTOR) VALUES ("
        "GEN_ID(SYSUNIQUEID, 1), 'LAB' || LPAD(:I, 4, '0'), 'RATE2', 'Std labour Rate - (%Value)', 10); "
        "I = I + 1; END END");
    // A catalogue of 5,000 lines with rules on LEVEL1 and LEVEL2.
    run("INSERT INTO CATALOGUEMASTER (SYSUNIQUEID, CATALOGUENAME, CATALOGUENO) "
        "VALUES (GEN_ID(SYSUNIQUEID, 1), 'FIXINGS 2026', 7)");
    // The catalogue number 7 ties these lines to their master row and to the two price rules
    // below. Standard sell prices run from 12 to 20: CAT00010 has 12 + 1 = 13.
    run("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5000) DO BEGIN "
        "INSERT INTO CATALOGUELINES (SYSUNIQUEID, CATALOGUENO, CATALOGUECODE, STDSELLPRICE, STDBUYPRICE, STANDARDCOST) "
        "VALUES (GEN_ID(SYSUNIQUEID, 1), 7, 'CAT' || LPAD(:I, 5, '0'), 12 + MOD(:I, 9), 8, 9); I = I + 1; END END");
    // Rules exist for LEVEL1 and LEVEL2 alone, so catalogue lines for customers on the other three
    // levels find no row for their level.
    run("INSERT INTO CATALOGUESELLPRICES (SYSUNIQUEID, CATALOGUENO, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
        "VALUES (GEN_ID(SYSUNIQUEID, 1), 7, 'LEVEL1', 'Std Buy Price + (%Value)', 30)");
    run("INSERT INTO CATALOGUESELLPRICES (SYSUNIQUEID, CATALOGUENO, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
        "VALUES (GEN_ID(SYSUNIQUEID, 1), 7, 'LEVEL2', 'Std Sell Price - (%Value)', 5)");
    // Firebird does not refresh an index's stored selectivity as rows are inserted. Without new
    // statistics the optimizer would choose its plans from figures that predate the filling, and
    // the timings would show those plans.
    for (const char *table : {"ITEMSELLPRICES", "DESCRIPTORSELLPRICES", "DISCOUNTMATRIX", "ITEMUNITS",
                              "CUSTOMERMASTER", "DESCRIPTORMASTER", "SPECIALPRICING", "LABOURSELLRATES",
                              "CATALOGUELINES"}) {
        db::Query q(&d, QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME = :T"));
        QStringList names;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            q.setTransaction(&t);
            q.setParam(QStringLiteral("T"), QString::fromLatin1(table));
            q.execute();
            // System tables hold names in blank-padded columns, hence the trimming before the name
            // goes into a statement.
            while (q.next())
                names << q.value(0).toString().trimmed();
            // The query outlives this transaction, so its cursor is closed before the transaction
            // ends.
            q.close();
        });
        // The names are collected first, so no cursor on RDB$INDICES is open while the indices are
        // altered. Each index then has its own transaction.
        for (const QString &n : std::as_const(names))
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                // An index name is an identifier and cannot be bound as a parameter, so it is
                // joined into the text.
                db::execSql(d, QStringLiteral("SET STATISTICS INDEX ") + n, {}, &t);
            });
    }
}

// The lines to price: items in their own unit and in cartons, descriptors,
// labour and catalogue codes, quantities below and above the breaks.
std::vector<items::PriceLine> lines()
{
    std::vector<items::PriceLine> out;
    // One moment serves all lines, so a run that crosses midnight does not price some of them for
    // another date.
    const QDateTime now = QDateTime::currentDateTime();
    // Every value comes from i, so each call builds the same customers, codes and quantities. For
    // i = 7 the kind is 1, the customer 1 + 91 = 92, the item 1 + 259 = 260 and the quantity 12:
    // ITM0000260 in CTN for 'Customer 92'.
    for (int i = 0; i < kLines; ++i) {
        items::PriceLine l;
        // Kinds 0 to 2 are items, so 600 of the 1,200 lines are items and descriptors, labour and
        // catalogue codes have 200 each.
        const int kind = i % 6;
        l.Customer = QStringLiteral("Customer %1").arg(1 + (i * 13) % 1000);
        l.PriceDate = now;
        l.TaxCode = QStringLiteral("GST");
        // Since 3 divides 6, the quantity is fixed by the kind: items in their own unit come at 5
        // (kind 0) and 60 (kind 2), those in cartons at 12, descriptors at 5, labour at 12 and
        // catalogue lines at 60. Changing either modulus changes this pairing.
        l.Quantity = (i % 3 == 0) ? 5 : (i % 3 == 1) ? 12 : 60;
        if (kind < 3) {
            // Item numbers spread over all 10,000, whereas ITEMSELLPRICES covers the first 3,000,
            // so the list mixes items that have a price level row with items that have none.
            const int item = 1 + (i * 37) % kItems;
            l.CodeType = QStringLiteral("Item Code");
            l.Code = QStringLiteral("ITM%1").arg(item, 7, 10, QLatin1Char('0'));
            l.Unit = kind == 1 ? QStringLiteral("CTN") : (item % 2 == 0 ? QStringLiteral("EA") : QStringLiteral("BOX"));
        } else if (kind == 3) {
            l.CodeType = QStringLiteral("Descriptor Code");
            l.Code = QStringLiteral("DSC%1").arg(1 + (i * 17) % 2000, 6, 10, QLatin1Char('0'));
        } else if (kind == 4) {
            l.CodeType = QStringLiteral("Labour Code");
            l.Code = QStringLiteral("LAB%1").arg(1 + (i * 11) % 500, 4, 10, QLatin1Char('0'));
        } else {
            l.CodeType = QStringLiteral("Catalogue Code");
            // This has to equal the CATALOGUENAME that fillPricing inserts.
            l.CatalogueName = QStringLiteral("FIXINGS 2026");
            l.Code = QStringLiteral("CAT%1").arg(1 + (i * 29) % 5000, 5, 10, QLatin1Char('0'));
        }
        out.push_back(l);
    }
    return out;
}

// What one call of runLines found, as figures per line.
struct LineRun {
    double microseconds = 0; // median over three runs
    // Averages of the last timed run, each run overwriting the one before.
    double statements = 0, prepares = 0;
    // The highest count for a single line, from a separate untimed pass; an average would hide one
    // costly line.
    quint64 mostStatements = 0;
};

// Prices the list in three steps: a warm-up whose cost is not counted, three timed passes, and a
// pass that counts statements line by line.
LineRun runLines(db::Database &d, const std::vector<items::PriceLine> &all)
{
    for (int i = 0; i < kWarmUp; ++i) {
        items::PriceLine l = all[size_t(i)];
        items::PriceLineDetails(l);
    }
    LineRun r;
    std::vector<double> perLine;
    for (int run = 0; run < 3; ++run) {
        const db::Database::StatementCounts before = d.statementCounts();
        QElapsedTimer t;
        t.start();
        for (const items::PriceLine &line : all) {
            // Each pass prices a fresh copy, so whatever the call writes into a line does not
            // reach the next pass. The copying falls inside the timed span.
            items::PriceLine l = line;
            items::PriceLineDetails(l);
        }
        // Nanoseconds to microseconds, then per line: a pass of 240 ms is 240,000 us, or 200 us a
        // line. The time is taken before the counters are read again.
        perLine.push_back(double(t.nsecsElapsed()) / 1e3 / kLines);
        const db::Database::StatementCounts after = d.statementCounts();
        r.statements = double(after.executed - before.executed) / kLines;
        r.prepares = double(after.prepared - before.prepared) / kLines;
    }
    r.microseconds = bench::median(perLine);
    // Reading the counter around every line would add to the time, so this pass is kept out of the
    // timed ones.
    for (const items::PriceLine &line : all) {
        items::PriceLine l = line;
        const quint64 before = d.statementCounts().executed;
        items::PriceLineDetails(l);
        r.mostStatements = std::max(r.mostStatements, d.statementCounts().executed - before);
    }
    return r;
}

// The statements of one line once warm.
quint64 statementsOf(db::Database &d, const items::PriceLine &line)
{
    // The first call does the work that only a first pricing needs; the second, on a line reset to
    // its starting values, is the one counted.
    items::PriceLine l = line;
    items::PriceLineDetails(l);
    l = line;
    const quint64 before = d.statementCounts().executed;
    items::PriceLineDetails(l);
    return d.statementCounts().executed - before;
}

// The change is committed before the function returns.
void setBestPrice(db::Database &d, bool on)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("UPDATE PRICINGRULES SET GETBESTPRICE = :B"), {{QStringLiteral("B"), on ? 1 : 0}},
                    &t);
    });
}

// Runs the list with best price off and on, then times single look-ups and reports. The name in
// where becomes part of the timing labels and also decides whether the counts are noted.
void measure(db::Database &d, const char *where)
{
    // Both modes price the same list, so their figures can be compared directly.
    const std::vector<items::PriceLine> all = lines();
    const LineRun normal = runLines(d, all);
    const double statements = normal.statements, prepares = normal.prepares;
    // It holds one value, itself a median of three runs, so the median taken of it below returns
    // it unchanged.
    std::vector<double> perLine{normal.microseconds};
    setBestPrice(d, true);
    const LineRun best = runLines(d, all);
    // Back to off, because the look-ups and the two tier lines below are meant to be measured in
    // the normal mode.
    setBestPrice(d, false);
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
    part("special price (item lines)", [](const items::PriceLine &l) {
        // The other half of the list returns at once, yet part divides by all 1,200 lines. The
        // printed figure is therefore about half the cost per item line: 100 us for each of 600
        // items prints as 50 us.
        if (l.CodeType != QLatin1String("Item Code"))
            return;
        db::Money price;
        qint64 id = -1;
        bool inclusive = false;
        items::FindSpecialPrice(l.Customer, l.Code, l.Unit, l.PriceDate, l.Quantity, price, id, true, inclusive,
                                QString(), QString(), QDateTime(), true);
    });
    part("price level row", [](const items::PriceLine &l) {
        // Every code is tried at LEVEL1, whatever its customer's own level.
        items::HasPriceLevelRow(l.Code, l.CodeType, QStringLiteral("LEVEL1"), QString());
    });
    // The converted name is a temporary that lives until the end of this statement, so its pointer
    // is valid during the call but must not be kept in a variable.
    bench::report(QStringLiteral("priceengine_line_%1").arg(QLatin1String(where)).toLatin1().constData(),
                  bench::median(perLine), "us");
    bench::report(QStringLiteral("priceengine_line_best_%1").arg(QLatin1String(where)).toLatin1().constData(),
                  best.microseconds, "us");
    // The labels below carry no run name, so a second run would repeat them.
    if (QLatin1String(where) == QLatin1String("embedded")) {
        bench::note("priceengine_statements_per_line", statements, "statements");
        bench::note("priceengine_prepares_per_line", prepares, "prepares");
        // The worst line of either mode.
        bench::note("priceengine_most_statements_line", double(std::max(normal.mostStatements, best.mostStatements)),
                    "statements");
        bench::note("priceengine_prepares_per_line_best", best.prepares, "prepares");
        // A line that finds a tier-1 agreement, and one that finds only the
        // tier-9 ones (an item of no agreed group, for a walk-in customer).
        items::PriceLine tier1;
        tier1.CodeType = QStringLiteral("Item Code");
        tier1.PriceDate = QDateTime::currentDateTime();
        tier1.TaxCode = QStringLiteral("GST");
        tier1.Quantity = 5;
        // Only a running agreement with no minimum quantity qualifies, so the quantity of 5 is
        // enough. By the fill's numbering the first one is I = 3: N = 23757 gives 'Customer 758'
        // on ITM0003758. The unit is read from the row too, so that the line fits the agreement.
        db::Query q(&d, QStringLiteral("SELECT FIRST 1 CUSTOMERSELECTION, CODESELECTION, CODEUNIT FROM SPECIALPRICING "
                                       "WHERE CUSTOMERPRICINGFOR = 'Specific Customer' AND CODEPRICINGFOR = "
                                       "'Specific Item' AND SPECIALPRICEQTY = 0 AND SPECIALPRICINGFINISHDATE >= "
                                       "CURRENT_DATE ORDER BY SYSUNIQUEID"));
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            q.setTransaction(&t);
            q.execute();
            // The result is not tested: the fill has to leave at least one such row.
            q.next();
            tier1.Customer = q.value(0).toString();
            tier1.Code = q.value(1).toString();
            tier1.Unit = q.value(2).toString();
            q.close();
        });
        // Date, tax code and quantity stay the same, so the two counts differ by customer, code
        // and unit alone. Of the ten tier-9 rows, I = 19991 to 20000, only the last has expired,
        // and 19992 is among those without a minimum quantity.
        items::PriceLine tier9 = tier1;
        tier9.Customer = QStringLiteral("Walk-in");
        tier9.Code = QStringLiteral("ITMTIER9");
        tier9.Unit = QStringLiteral("EA");
        bench::note("priceengine_statements_tier1_line", double(statementsOf(d, tier1)), "statements");
        bench::note("priceengine_statements_tier9_line", double(statementsOf(d, tier9)), "statements");
    }
}

// Does one complete run on a new company at the path, which may be a local file or one on a
// server.
void benchOn(const QString &path, const char *where)
{
    bench::makeItemsCompany(path, kItems);
    {
        db::Database fill;
        fill.setDatabaseName(path);
        fill.setParams({QStringLiteral("user_name=SYSDBA")});
        fill.open();
        fillPricing(fill);
        // The filling connection is closed before the module opens its own, so the counts start on
        // a fresh connection.
        fill.close();
    }
    core::TdmModule dm;
    bench::attachModule(dm, path);
    measure(*dm.IBDatabase, where);
    // The module's read transaction is ended before its database is closed.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    // The module is a local object, so the global pointer is cleared before it goes; a later run
    // attaches its own.
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    benchOn(dir.path() + QStringLiteral("/priceengine.fdb"), "embedded");
    if (argc > 1) {
        const QString server = QString::fromLocal8Bit(argv[1]);
        benchOn(server, "server");
        // The temporary directory removes the local database but cannot reach one on a server, so
        // that file is dropped here. benchOn has closed its connections by then, and dropping
        // needs an open one.
        db::Database drop;
        drop.setDatabaseName(server);
        drop.setParams({QStringLiteral("user_name=SYSDBA")});
        drop.open();
        drop.dropDatabase();
    }
    return 0;
}
