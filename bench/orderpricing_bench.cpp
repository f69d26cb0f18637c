// An order of 500 lines priced as a whole against 200 order-pricing rules
// (199 on single items, one for everything), every line discounted, each
// run from the same undiscounted lines: the time of the procedure, and the
// time of the plain statements that read the same lines and rules and
// write the same changed lines (one prepared update per line), in one
// committed transaction each, with the ratio of the two.
//
//     orderpricing_bench                embedded

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Also the number of items made for the company, because line n of the order sells item n.
constexpr int kLines = 500;
// Counts the rule for everything too, so the loop that writes the item rules stops at 199.
constexpr int kRules = 200;
constexpr int kRuns = 7;

// Builds the order BIG and the rules it is priced by. The header goes in before the lines, and the
// tax code and the customer before the rows that name them.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql : {
                 "update SALESRULES set DEACTIVATEORDERPRICINGMATRIX = 0",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
                 "insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')",
                 "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) values "
                 "('BIG', 'Harbour Marine', 'Open', current_date)",
             })
            db::execSql(d, QString::fromLatin1(sql), {}, &t);
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                                   "ORDERQTY, TAXCODE, ORDERUNITPRICE, CUSTOMERUNITPRICE, ORDERUNITTAX) VALUES ('BIG', "
                                   ":I, 'Item Code', 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'EA', 2, 'GST', "
                                   "30, 30, 4.5); I = I + 1; END END")
                        .arg(kLines),
                    {}, &t);
        // The loop variable is doubled, so the rules fall on every second item: 1 gives ITM0000002
        // and 199 gives ITM0000398. That leaves 199 lines with a rule of their own, while the odd
        // ones and those above 398 have only the rule for everything to go by.
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO ORDERPRICEMATRIX (ORDERPRICELEVEL, PRODUCTLEVEL, PRODUCTLEVELCODE, "
                                   "ORDERPRICEFOR, ORDERPRICEVALUE, ORDERPRICESTYLE, FIXEDDISCOUNT) VALUES ('All', "
                                   "'Item', 'ITM' || LPAD(CAST(:I * 2 AS VARCHAR(10)), 7, '0'), 'Order Value', 10, "
                                   "'Fixed Discount', 5); I = I + 1; END END")
                        .arg(kRules),
                    {}, &t);
        // This rule names no product code. It is the one that reaches the lines without an item
        // rule, so that no line of the order is left without a discount.
        db::execSql(d, QStringLiteral("INSERT INTO ORDERPRICEMATRIX (ORDERPRICELEVEL, PRODUCTLEVEL, ORDERPRICEFOR, "
                                      "ORDERPRICEVALUE, ORDERPRICESTYLE, FIXEDDISCOUNT) VALUES ('All', 'All', "
                                      "'Order Value', 100, 'Fixed Discount', 10)"),
                    {}, &t);
    });
}

// The lines as fill stored them, outside the timing, so that every run
// changes every line.
void restore(db::Database &d)
{
    // Puts back the four columns that plainRun writes, with the values fill gave them. Prices and
    // taxes in fill and here have to agree, or the first run would start from other lines than the
    // later ones. The rule id goes back to null, so a line counts as discounted only if the run
    // after this one marked it.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("update SALESLINES set ORDERUNITPRICE = 30, DISCOUNTPERCENT = 0, ORDERUNITTAX = 4.5, "
                                   "ORDERPRICINGID = null where ORDERNUMBER = 'BIG'"),
                    {}, &t);
    });
}

// What the procedure does, as plain statements: the lines and the rules
// read, each changed line written by one prepared update.
void plainRun(db::Database &d)
{
    // Reading and writing share one transaction, so the clock around this call covers a single
    // commit, as the opening comment promises for both sides.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        struct Line {
            QVariant id;
            double price;
        };
        std::vector<Line> lines;
        db::Query read(&d,
                       QStringLiteral("select SYSUNIQUEID, CODETYPE, LINECODE, LINEUNIT, ANALYSISCODE, ORDERQTY, "
                                      "CUSTOMERUNITPRICE, PRICEOVERRIDE, ORDERPRICINGID, LINESTATUS, TAXCODE "
                                      "from SALESLINES where ORDERNUMBER = 'BIG'"),
                       &t);
        // The lines are read to the end and kept in memory before the first update, so no select
        // is still open on SALESLINES while its rows change.
        read.execute();
        while (read.next())
            lines.push_back({read.value(0), read.value(6).toDouble()});
        // Every rule is fetched, since running the select alone would leave out the cost of
        // bringing the rows over. The count only gives the loop something to do.
        db::Query rules(&d, QStringLiteral("select * from ORDERPRICEMATRIX"), &t);
        rules.execute();
        int ruleCount = 0;
        while (rules.next())
            ++ruleCount;
        (void)ruleCount;
        db::Query write(&d,
                        QStringLiteral("update SALESLINES set ORDERUNITPRICE = :P, DISCOUNTPERCENT = 10, "
                                       "ORDERUNITTAX = :T, ORDERPRICINGID = 1 where SYSUNIQUEID = :ID"),
                        &t);
        // Prepared once ahead of the loop, so the 500 updates differ only in their bound values.
        write.prepare();
        for (const Line &l : lines) {
            // 30 less 10% is 27, and 15% tax on that is 4.05. All lines get the same two amounts,
            // whichever rule covers them, because this side measures the writing and not the
            // choice of a rule. They are bound as text, which keeps them exact decimals.
            write.setParam(QStringLiteral("P"), QStringLiteral("27.0000"));
            write.setParam(QStringLiteral("T"), QStringLiteral("4.05"));
            write.setParam(QStringLiteral("ID"), l.id);
            write.execute();
        }
    });
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kLines, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // A reference into dm, valid only while dm lives; all uses stay within this function.
    db::Database &database = *dm.IBDatabase;

    std::vector<double> procedureMs;
    std::vector<double> plainMs;
    for (int i = 0; i < kRuns; ++i) {
        // Restoring before each of the two measurements, and outside the clock, gives both the
        // same undiscounted lines. Without the second restore, plainRun would start from lines the
        // procedure had already changed.
        restore(database);
        QElapsedTimer timer;
        timer.start();
        // A false result throws and ends the benchmark, because the time of a run that repriced
        // nothing would say nothing about the work. The clock is read before that test.
        const bool refreshed = items::RunOrderPricing(QStringLiteral("BIG"), QStringLiteral("Sales"),
                                                      QStringLiteral("Harbour Marine"), QDateTime::currentDateTime());
        procedureMs.push_back(timer.nsecsElapsed() / 1e6);
        if (!refreshed)
            throw std::runtime_error("the order was not repriced");
        restore(database);
        timer.restart();
        plainRun(database);
        plainMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    {
        db::Transaction read(&database, db::TransactionParams::read());
        bench::note("orderpricing_discounted_lines",
                    db::selectValue(database,
                                    QStringLiteral("select count(*) from SALESLINES where ORDERPRICINGID is not null"),
                                    {}, &read)
                        .toDouble(),
                    "lines");
        read.commit();
    }
    const double procedure = bench::median(procedureMs);
    const double plain = bench::median(plainMs);
    bench::report("orderpricing_500_lines_200_rules", procedure, "ms");
    bench::report("orderpricing_plain_statements", plain, "ms");
    // A plain median of zero reports 0 in place of a division by zero.
    bench::report("orderpricing_vs_plain", plain > 0 ? procedure / plain : 0, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QTemporaryDir dir;
    // The module lives inside benchOn, so it is gone by the time dir removes the folder at the end
    // of this function.
    benchOn(dir.path() + QStringLiteral("/orderpricing.fdb"));
    return 0;
}
