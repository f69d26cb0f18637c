// Invoice lines into one invoice on an embedded company: 5,000 lines whose
// totals the database carries to the header by difference (one header
// update per line, from the line's trigger), against the same line inserts
// plus one header update each as plain statements, the line triggers
// switched off. The two take turns; each figure is the median of the runs.

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLines = 5000;
constexpr int kRuns = 3;

void setLineTriggers(db::Database &d, bool Active)
{
    for (const char *trigger : {"SALESINVOICELINES_GUARD", "SALESINVOICELINES_TOTALS"})
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("alter trigger %1 %2").arg(QLatin1String(trigger),
                                                                    QLatin1String(Active ? "active" : "inactive")),
                        {}, &t);
        });
}

// One invoice of kLines lines in one transaction; with Plain the header
// update is a statement of its own after each line.
double writeInvoice(db::Database &d, const QString &Number, bool Plain)
{
    QElapsedTimer timer;
    timer.start();
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values (:N, 'C1')"),
                    {{QStringLiteral("N"), Number}}, &t);
        const QString line = QStringLiteral(
            "insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, INVOICEQTY, "
            "INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
            "values (:N, 1, :L, 'ITM0000001', 2, 12.5, 1.875, 25, 3.75, 28.75)");
        const QString header = QStringLiteral(
            "update SALESINVOICEHEADER set INVOICENETTAMOUNT = coalesce(INVOICENETTAMOUNT, 0) + 25, "
            "INVOICETAXAMOUNT = coalesce(INVOICETAXAMOUNT, 0) + 3.75 where INVOICENUMBER = :N");
        for (int i = 1; i <= kLines; ++i) {
            db::execSql(d, line, {{QStringLiteral("N"), Number}, {QStringLiteral("L"), i * 10}}, &t);
            if (Plain)
                db::execSql(d, header, {{QStringLiteral("N"), Number}}, &t);
        }
    });
    return double(timer.nsecsElapsed()) / 1e6;
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    std::vector<double> derived, plain;
    bench::fillCompany(path, [&](db::Database &d) {
        for (int run = 0; run < kRuns; ++run) {
            setLineTriggers(d, false);
            plain.push_back(writeInvoice(d, QStringLiteral("P%1").arg(run), true));
            setLineTriggers(d, true);
            derived.push_back(writeInvoice(d, QStringLiteral("D%1").arg(run), false));
        }
        QString total;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            total = db::selectValue(d, QStringLiteral("select INVOICETOTALAMOUNT from SALESINVOICEHEADER "
                                                      "where INVOICENUMBER = 'D0'"),
                                    {}, &t)
                        .toString();
        });
        std::printf("# invoice D0 total %s (expected %d.00)\n", qPrintable(total), kLines * 2875 / 100);
    });
    const double d = bench::median(derived), p = bench::median(plain);
    bench::report("invoice_5000_lines_derived", d, "ms");
    bench::report("invoice_5000_lines_plain", p, "ms");
    bench::report("invoice_5000_lines_ratio", d / p, "x");
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QTemporaryDir dir;
    try {
        benchOn(dir.path() + QStringLiteral("/invoicing.fdb"));
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
