// Price batches over a company of 200,000 items with a tax group at 15 %:
// the lines of a "Sell Price" batch over all items (+5 %, step 0.01)
// generated, all ticked at once, and posted in one unit of work beside a
// plain loop of the same prepared updates in one transaction.

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/pricing/pricingbatches.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kItems = 200000;

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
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
                 "update ITEMMASTER set TAXGROUP = 'G15', STDSELLPRICE = 1 + mod(SYSUNIQUEID, 997) / 10.0",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
                 "update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'RETAIL'",
                 "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', 'G15', 'GST')",
                 "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, CALCULATIONMETHOD, PRICEFACTOR, "
                 "NEARESTAMOUNT) values (1, 'Sell Price', 'Std Sell Price', 5, 0.01)",
             })
            db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, QLatin1String(sql), {}, &t); });
        d.close();
    }
    core::TdmModule dm;
    bench::attachModule(dm, path);

    QElapsedTimer t;
    t.start();
    const int lines = items::GenerateBatchPriceLines(1);
    const double generated = msSince(t);
    std::printf("# %d lines generated\n", lines);
    bench::report("pricebatch_generate_200k", generated, "ms");

    t.restart();
    items::SetPricingBatchLinesSelected(1, true);
    bench::report("pricebatch_selectall_200k", msSince(t), "ms");

    // The same updates as a plain loop in one transaction, rolled back.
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
    t.restart();
    {
        db::Transaction plain(&database, db::TransactionParams::write());
        db::Query q(&database,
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

    t.restart();
    items::PostPricingBatch(1);
    const double posted = msSince(t);
    bench::report("pricebatch_post_200k", posted, "ms");
    bench::report("pricebatch_post_loop_200k", loop, "ms");
    bench::report("pricebatch_post_ratio", posted / loop, "x");
    dm.ReadTransaction->commit();
    return 0;
}
