// The global tax-code change on an embedded company: 100,000 open sales
// lines in 10,000 orders moved from 12.5 % to the 15 % the tax matrix now
// gives, against plain set-based updates making the same changes (codes,
// line amounts, header totals) in one transaction on a copy of the same
// company (the database's rules active in both).

#include "benchsupport.h"

#include "core/maindm.h"
#include "invoicing/frmglobaltaxcodechange.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The name of the first figure in benchOn spells out 100000 lines and 10000 orders as plain text,
// so these two counts and that name have to be changed together.
constexpr int kOrders = 10000;
constexpr int kLinesPerOrder = 10;

// %1 and %2 are the order and line counts, filled in by benchOn. Each line starts as 2 units at 50
// with a unit tax of 6.25, which is 12.5 % of 50, and the lines of an order are numbered 10, 20
// and so on up to 100. LOCAL customers buying STD goods already map to GST15 in the matrix, so
// every line written here carries an outdated code.
const QString kFill = QStringLiteral(
    "execute block as "
    "declare o integer; declare l integer; declare n varchar(15); "
    "begin "
    "  insert into TAXCODES (TAXCODE, TAXRATE) values ('GST12', 12.5); "
    "  insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15); "
    "  insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('LOCAL', 'STD', 'GST15'); "
    "  insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS, TAXGROUP, STDSELLPRICE) "
    "  values ('SERVICE', 'Active', 'STD', 100); "
    "  insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('C1', 'LOCAL'); "
    "  o = 1; "
    "  while (o <= %1) do begin "
    "    n = 'SO' || o; "
    "    insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, TAXGROUP) values (:n, 'Open', 'C1', 'LOCAL'); "
    "    l = 1; "
    "    while (l <= %2) do begin "
    "      insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, ORDERUNITPRICE, "
    "      ORDERUNITTAX, TAXCODE) values (:n, :l * 10, 'Descriptor Code', 'SERVICE', 2, 50, 6.25, 'GST12'); "
    "      l = l + 1; "
    "    end "
    "    o = o + 1; "
    "  end "
    "end");

// The same changes as plain set-based updates in one transaction.
double plainRun(db::Database &d)
{
    // Started before the transaction and read after the commit, so the cost of both belongs to the
    // figure.
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&d, db::TransactionParams::write());
    t.start();
    // The new unit tax is worked out from the price, 50 * 15 / 100 = 7.5, and only lines whose
    // order is still open are touched.
    db::execSql(d,
                QStringLiteral("update SALESLINES L set L.TAXCODE = 'GST15', L.ORDERUNITTAX = "
                               "cast(L.ORDERUNITPRICE * 15 / 100 as numeric(18,10)) where exists (select 1 from "
                               "SALESHEADER H where H.ORDERNUMBER = L.ORDERNUMBER and H.ORDERSTATUS = 'Open')"),
                {}, &t);
    t.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Counts the lines that came out right: 2 * (50 + 7.5) = 115. Both runs print this text, so equal
// output shows that they did the same work. Its own transaction means that it sees committed
// changes only.
QString check(db::Database &d)
{
    QString text;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        text = db::variantText(db::selectValue(
            d,
            QStringLiteral("select count(*) || ' lines on GST15, orders at ' || (select min(ORIGINALTOTALAMOUNTNOFREIGHT) "
                           "|| '-' || max(ORIGINALTOTALAMOUNTNOFREIGHT) from SALESHEADER) from SALESLINES where "
                           "TAXCODE = 'GST15' and EXTENDEDTOTALPRICE = 115"),
            {}, &t));
    });
    return text;
}

void benchOn(const QString &path, const QString &copy)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, kFill.arg(kOrders).arg(kLinesPerOrder), {}, &t);
        });
    });
    // QFile::copy refuses to overwrite, so a leftover copy has to go first. The copy is taken
    // before either run, which gives both the same starting data.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("could not copy the company");

    // Declared outside the block because the module is gone by the time the ratio is worked out.
    double changeS = 0;
    {
        core::TdmModule dm;
        bench::attachModule(dm, path);
        QElapsedTimer timer;
        timer.start();
        invoicing::ApplyTaxCodeChange({.Sales = true});
        // Read before check runs, so the counting query is not part of the time.
        changeS = double(timer.nsecsElapsed()) / 1e9;
        std::printf("# change: %s\n", qPrintable(check(*dm.IBDatabase)));
    }
    double plainS = 0;
    bench::fillCompany(copy, [&](db::Database &d) {
        plainS = plainRun(d);
        std::printf("# plain: %s\n", qPrintable(check(d)));
    });

    bench::report("taxchange_100000_lines_10000_orders", changeS, "s");
    bench::report("taxchange_plain", plainS, "s");
    // Above 1 the program's change is slower than the plain updates: 3 s against 2 s gives 1.5.
    bench::report("taxchange_ratio", changeS / plainS, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/taxchange.fdb"), Folder + QStringLiteral("/taxchange-plain.fdb")); });
}
