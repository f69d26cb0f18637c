// Price batches over a company of 200,000 items with a tax group at 15 %:
// the lines of a "Sell Price" batch over all items (+5 %, step 0.01)
// generated, all ticked at once, and posted in one unit of work beside a
// plain loop of the same prepared updates in one transaction; and the lines
// of a price file of 20,000 rows matched against the items.

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/pricing/pricefiles.h"
#include "items/pricing/pricingbatches.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

using bench::msSince;

constexpr int kItems = 200000;
constexpr int kFileRows = 20000;


// The processor time of the run so far (the embedded engine's included), in
// ms: on a shared machine it tells the work from the waiting.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/pricebatch.fdb");
    bench::makeItemsCompany(path, kItems);
    {
        db::Database d;
        d.setDatabaseName(path);
        d.setParams({QStringLiteral("user_name=SYSDBA")});
        d.open();
        for (const char *sql : {
                 // Each item holds its sell price and the price with the
                 // group's 15 % tax, as a company selling with tax does: a
                 // batch then rewrites prices, it does not fill them in.
                 "update ITEMMASTER set TAXGROUP = 'G15', STDSELLPRICE = 1 + mod(SYSUNIQUEID, 997) / 10.0, "
                 "STDSELLPRICEINCTAX = round((1 + mod(SYSUNIQUEID, 997) / 10.0) * 1.15, 4)",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
                 "update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'RETAIL'",
                 "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', 'G15', 'GST')",
                 "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, CALCULATIONMETHOD, PRICEFACTOR, "
                 "NEARESTAMOUNT) values (1, 'Sell Price', 'Std Sell Price', 5, 0.01)",
                 "insert into PRICINGFILEUPDATE (PRICINGUPDATENO, UPDATETYPE, MATCHEDTOCODE) "
                 "values (1, 'Buy Price', 'Item Code')",
             })
            db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, QLatin1String(sql), {}, &t); });
        // The set-up's own update leaves a back version of every item; a
        // full read collects them here, so that the first timed read of the
        // items does not.
        db::Transaction read(&d, db::TransactionParams::read());
        db::selectValue(d, QStringLiteral("select count(*) from ITEMMASTER"), {}, &read);
        read.commit();
        d.close();
    }
    core::TdmModule dm;
    bench::attachModule(dm, path);

    QElapsedTimer t;
    qint64 writes = bench::pageWrites(*dm.IBDatabase);
    double cpu = cpuMs();
    t.start();
    const int lines = items::GenerateBatchPriceLines(1);
    const double generated = msSince(t);
    std::printf("# %d lines generated\n", lines);
    bench::note("pricebatch_generate_cpu", cpuMs() - cpu, "ms");
    bench::note("pricebatch_generate_page_writes", double(bench::pageWrites(*dm.IBDatabase) - writes), "pages");
    bench::report("pricebatch_generate_200k", generated, "ms");

    writes = bench::pageWrites(*dm.IBDatabase);
    cpu = cpuMs();
    t.restart();
    items::SetPricingBatchLinesSelected(1, true);
    const double selected = msSince(t);
    bench::note("pricebatch_selectall_cpu", cpuMs() - cpu, "ms");
    bench::note("pricebatch_selectall_page_writes", double(bench::pageWrites(*dm.IBDatabase) - writes), "pages");
    bench::report("pricebatch_selectall_200k", selected, "ms");

    // A price file of every tenth item, half of its codes in lower case and
    // a tenth of them unknown, with new buy prices of 0.01 to 0.50.
    QList<items::PriceFileRow> fileRows;
    for (int r = 0; r < kFileRows; ++r) {
        QString code = QStringLiteral("ITM%1").arg(r * (kItems / kFileRows) + 1, 7, 10, QLatin1Char('0'));
        if (r % 10 == 9)
            code = QStringLiteral("NOPE%1").arg(r);
        fileRows << items::PriceFileRow{r % 2 ? code.toLower() : code, db::Money(1 + r % 50, 2)};
    }
    writes = bench::pageWrites(*dm.IBDatabase);
    cpu = cpuMs();
    t.restart();
    const int fileLines = items::GeneratePriceFileLines(1, fileRows);
    const double matched = msSince(t);
    std::printf("# %d price file lines made\n", fileLines);
    bench::note("pricefile_generate_cpu", cpuMs() - cpu, "ms");
    bench::note("pricefile_generate_page_writes", double(bench::pageWrites(*dm.IBDatabase) - writes), "pages");
    bench::report("pricefile_generate_20k", matched, "ms");

    // The same updates as a plain loop in one transaction, rolled back, on
    // a copy of the company as it stands now. A rewrite of every item costs
    // what the pages' free room lets it (versions that no longer fit go to
    // other pages, written in order), and a rolled-back rewrite leaves its
    // versions for the next one to clear: the loop on the copy and the
    // posting on the company start from the same rows.
    db::Database &database = *dm.IBDatabase;
    QList<std::tuple<QString, QVariant, QVariant>> prices;
    {
        db::Query q(&database,
                    QStringLiteral("select LINECODE, NEWPRICE, NEWPRICEWITHTAX from PRICINGBATCHUPDATELINES "
                                   "where PRICINGBATCHNO = 1 order by SYSUNIQUEID"),
                    dm.ReadTransaction);
        q.execute();
        while (q.next())
            prices << std::make_tuple(q.value(0).toString(), q.value(1), q.value(2));
        q.close();
    }
    const QString loopPath = dir.path() + QStringLiteral("/pricebatch-loop.fdb");
    dm.ReadTransaction->commit();
    database.close();
    QFile::copy(path, loopPath);
    database.open();
    dm.ReadTransaction->ensureStarted();
    db::Database loopDatabase;
    loopDatabase.setDatabaseName(loopPath);
    loopDatabase.setParams({QStringLiteral("user_name=SYSDBA")});
    loopDatabase.open();
    writes = bench::pageWrites(loopDatabase);
    t.restart();
    {
        db::Transaction plain(&loopDatabase, db::TransactionParams::write());
        db::Query q(&loopDatabase,
                    QStringLiteral("update ITEMMASTER set STDSELLPRICE=:PRICE, STDSELLPRICEINCTAX=:PRICEWITHTAX "
                                   "where ITEMCODE=:CODE"),
                    &plain);
        for (const auto &[code, price, withTax] : prices) {
            q.setParam(QStringLiteral("PRICE"), price);
            q.setParam(QStringLiteral("PRICEWITHTAX"), withTax);
            q.setParam(QStringLiteral("CODE"), code);
            q.execute();
        }
        q.close();
        plain.rollback();
    }
    const double loop = msSince(t);
    const qint64 loopWrites = bench::pageWrites(loopDatabase) - writes;
    loopDatabase.close();

    writes = bench::pageWrites(database);
    const quint64 statements = database.statementCounts().executed;
    t.restart();
    items::PostPricingBatch(1);
    const double posted = msSince(t);
    // Each page write is a synchronous one: they, not the statements, set
    // both figures.
    bench::note("pricebatch_post_statements_per_line",
                double(database.statementCounts().executed - statements) / double(prices.size()), "statements");
    bench::note("pricebatch_post_page_writes", double(bench::pageWrites(database) - writes), "pages");
    bench::note("pricebatch_post_loop_page_writes", double(loopWrites), "pages");
    bench::report("pricebatch_post_200k", posted, "ms");
    bench::report("pricebatch_post_loop_200k", loop, "ms");
    bench::report("pricebatch_post_ratio", posted / loop, "x");
    dm.ReadTransaction->commit();
    return 0;
}
