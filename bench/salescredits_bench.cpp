// Sales credits on an embedded company:
// - the reversal credit of a 5,000-line invoice with one stock-detail row
//   per line (header, lines, detail, marks in one unit of work) against
//   plain prepared inserts of the same credit rows in one transaction;
// - "Pay Now"'s Accept: the print mark, the payment and its application
//   row in one unit of work.
// Each figure is the median of the runs; the credit made by a run is
// removed again outside the timing.

#include "benchsupport.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "documents/document.h"
#include "invoicing/paynow.h"
#include "invoicing/salescredits.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds one company database holding two invoices, then times work on them through the live
// module. Invoice BIG is the source for both credit measurements: the reversal commits its rows
// and undoCredit takes them out, while plainCredit works inside a transaction it rolls back, so
// each pass starts from the same invoice. Invoice PAY then receives one payment per run, and those
// payments stay in the database, so its balance falls from run to run. Only the medians are
// reported, after both loops have finished.
constexpr int kLines = 5000;
// Shared by both loops. With an odd count the median is one of the measured runs, not a mean of
// two.
constexpr int kRuns = 3;

// Reads nanoseconds because elapsed() gives whole milliseconds only: 1,500,000 ns becomes 1.5. The
// timer keeps running after the call.
double elapsedMs(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void fillInvoice(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('BIG', 'Trade')"), {},
                    &t);
        db::execSql(d, QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, "
                                      "CUSTOMER, EXCHANGERATE) values ('BIG', current_date, 'Generated Invoice', "
                                      "'BIG', 1)"),
                    {}, &t);
        db::execSql(d, QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, "
                                      "ORDERNUMBER) values ('BIG', 1, 'Sales Orders', 'SO1')"),
                    {}, &t);
        // The block runs on the server, so the 5,000 lines need no round trip each. The id is
        // drawn first because the stock-detail row must name its line in HEADERSYSUNIQUEID. Line
        // numbers run from 0 to 4999 and ids rise with them, which plainCredit relies on when it
        // pairs the two tables. The amounts agree: 3 at 10 is 30 nett, 3 at 1.5 is 4.5 tax, 34.5
        // in total.
        db::execSql(d, QStringLiteral(
                           "execute block as declare i integer = 0; declare id bigint; begin "
                           "while (i < %1) do begin "
                           "  id = gen_id(SYSUNIQUEID, 1); "
                           "  insert into SALESINVOICELINES (SYSUNIQUEID, INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, "
                           "    LINECODE, LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                           "    EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values (:id, 'BIG', 1, :i, "
                           "    'Item Code', 'ITM' || :i, 'Item ' || :i, 3, 10, 1.5, 30, 4.5, 34.5); "
                           "  insert into SALESINVLINEVARIANTS (HEADERSYSUNIQUEID, INVOICENUMBER, CODETYPE, LINECODE, "
                           "    VARIANTQTY, VARIANTWAREHOUSE) values (:id, 'BIG', 'Item Code', 'ITM' || :i, 3, 'Main'); "
                           "  i = i + 1; end end")
                           .arg(kLines),
                    {}, &t);
        db::execSql(d, QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = 'BIG'"),
                    {}, &t);
        db::execSql(d, QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, "
                                      "CUSTOMER, EXCHANGERATE) values ('PAY', current_date, 'Direct Invoice', 'BIG', 1)"),
                    {}, &t);
        // One line of 1000 at 1 with no tax, so the invoice total is the 1000 that the first
        // payment run gives as its balance due.
        db::execSql(d, QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                      "INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                                      "EXTENDEDTOTALPRICE) values ('PAY', 1, 'Item Code', 'ITM1', 1000, 1, 1000, 0, 1000)"),
                    {}, &t);
    });
}

// The credit taken back, and the invoice's marks with it.
void undoCredit(db::Database &d, const QString &Credit)
{
    // The credit is named by parameter, but the marks are cleared on BIG by name, so this fits
    // only credits made from that invoice. Without the two updates the next run would meet an
    // invoice already marked as reversed.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                    {{QStringLiteral("N"), Credit}}, &t);
        db::execSql(d, QStringLiteral("update SALESINVOICEGROUPING set GROUPINVOICEORIGIN = null "
                                      "where INVOICENUMBER = 'BIG'"),
                    {}, &t);
        db::execSql(d, QStringLiteral("update SALESINVOICEHEADER set INVOICEREVERSED = 0 where INVOICENUMBER = 'BIG'"),
                    {}, &t);
    });
}

// The same rows written by plain prepared inserts of the copied columns in
// one transaction, rolled back.
double plainCredit(db::Database &d)
{
    db::Transaction t(&d, db::TransactionParams::write());
    t.start();
    // Started after the transaction and read before the rollback, so the figure holds the reads,
    // the prepares and the inserts, but no commit.
    QElapsedTimer timer;
    timer.start();
    const QVector<QVariantMap> lines =
        common::ReadRows(t, QStringLiteral("select * from SALESINVOICELINES where INVOICENUMBER = 'BIG' order by LINENUMBER"));
    const QVector<QVariantMap> variants =
        common::ReadRows(t, QStringLiteral("select * from SALESINVLINEVARIANTS where INVOICENUMBER = 'BIG' "
                                     "order by HEADERSYSUNIQUEID"));
    db::execSql(d, QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, EXCHANGERATE) "
                                  "values ('PLAIN', current_date, 'BIG', 1)"),
                {}, &t);
    // Names each parameter after its column, so columns A and B give "(A,B) values (:A,:B)". The
    // copying loops below can then bind every value by its column name.
    const auto insertOf = [](const QString &Table, const QStringList &Columns) {
        QStringList params;
        for (const QString &c : Columns)
            params << QLatin1Char(':') + c;
        return QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(Table, Columns.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    };
    // The column list comes from the first row, so BIG must have at least one line and one
    // stock-detail row here. The two date stamps are left out so that the new rows do not carry
    // the invoice's own.
    QStringList lineColumns = lines.first().keys();
    lineColumns.removeAll(QStringLiteral("SYSDATECREATED"));
    lineColumns.removeAll(QStringLiteral("SYSDATEMODIFIED"));
    QStringList variantColumns = variants.first().keys();
    variantColumns.removeAll(QStringLiteral("SYSDATECREATED"));
    variantColumns.removeAll(QStringLiteral("SYSDATEMODIFIED"));
    db::Query line(&d, insertOf(QStringLiteral("SALESINVOICELINES"), lineColumns), &t);
    line.prepare();
    db::Query variant(&d, insertOf(QStringLiteral("SALESINVLINEVARIANTS"), variantColumns), &t);
    variant.prepare();
    // Reserves all ids in one call: two for each line, 10,000 in all. gen_id returns the top of
    // the block and next-- walks down it. If the generator stood at 20000, this returns 30000; the
    // first line takes 30000, its detail 29999, and the last detail 20001. A change in ids used
    // per line must change the factor 2.
    qint64 next = db::variantInt64(db::selectValue(
        d, QStringLiteral("select gen_id(SYSUNIQUEID, %1) from RDB$DATABASE").arg(2 * kLines), {}, &t));
    // Row i of one list belongs to row i of the other only because there is exactly one detail per
    // line and both orders follow the fill.
    for (int i = 0; i < lines.size(); ++i) {
        const qint64 lineId = next--;
        for (const QString &c : lineColumns)
            line.setParam(c, lines[i].value(c));
        // These must follow the copying loop, which has just bound the invoice's own id, number
        // and amounts to the same parameters. The amounts are those of fillInvoice negated by
        // hand, so a change there has to be repeated here.
        line.setParam(QStringLiteral("SYSUNIQUEID"), lineId);
        line.setParam(QStringLiteral("INVOICENUMBER"), QStringLiteral("PLAIN"));
        line.setParam(QStringLiteral("INVOICEQTY"), -3);
        line.setParam(QStringLiteral("EXTENDEDNETTPRICE"), -30);
        line.setParam(QStringLiteral("EXTENDEDTAX"), -4.5);
        line.setParam(QStringLiteral("EXTENDEDTOTALPRICE"), -34.5);
        line.execute();
        for (const QString &c : variantColumns)
            variant.setParam(c, variants[i].value(c));
        variant.setParam(QStringLiteral("SYSUNIQUEID"), next--);
        variant.setParam(QStringLiteral("INVOICENUMBER"), QStringLiteral("PLAIN"));
        // Ties the detail to the line just inserted instead of the invoice line it was copied
        // from.
        variant.setParam(QStringLiteral("HEADERSYSUNIQUEID"), lineId);
        variant.setParam(QStringLiteral("VARIANTQTY"), -3);
        variant.execute();
    }
    const double ms = elapsedMs(timer);
    // Drops the PLAIN rows, so the next run can insert the same invoice number again. Generator
    // values are not given back by a rollback, so later runs draw fresh ids.
    t.rollback();
    return ms;
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fillInvoice);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &d = core::companyDatabase();
    std::vector<double> reversal, plain, payNow;
    // The two kinds of credit alternate, so a slow spell of the machine is likelier to touch both
    // than to skew their ratio.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const invoicing::ReversalCredit credit = invoicing::CreateReversalCredit(QStringLiteral("BIG"), false);
        reversal.push_back(elapsedMs(timer));
        const int copied = db::selectValue(d, QStringLiteral("select count(*) from SALESINVOICELINES where "
                                                             "INVOICENUMBER = :N"),
                                           {{QStringLiteral("N"), credit.CreditNumber}}, core::companyReadTransaction())
                               .toInt();
        // A wrong count is only printed; the run's time still enters the median, so look for this
        // line before trusting the figures.
        if (copied != kLines)
            std::printf("# the credit has %d lines\n", copied);
        undoCredit(d, credit.CreditNumber);
        plain.push_back(plainCredit(d));
    }
    for (int run = 0; run < kRuns; ++run) {
        db::MemTable pay;
        invoicing::DefinePayNowTable(pay);
        pay.open();
        pay.append();
        const QVariantMap values{{QStringLiteral("INVOICENUMBER"), QStringLiteral("PAY")},
                                 {QStringLiteral("BILLINGCUSTOMER"), QStringLiteral("BIG")},
                                 {QStringLiteral("PAYMENTDATE"), QDateTime::currentDateTime()},
                                 {QStringLiteral("PAYMENTMETHOD"), QStringLiteral("Cash")},
                                 {QStringLiteral("BANKINGMETHOD"), QStringLiteral("Cash")},
                                 {QStringLiteral("ACCOUNTFORPAYMENT"), QStringLiteral("1000")},
                                 {QStringLiteral("BALANCEDUE"), 1000 - 10 * run},
                                 {QStringLiteral("PAYMENTAMOUNT"), 10},
                                 {QStringLiteral("DISCOUNTSGIVEN"), 0},
                                 {QStringLiteral("PAYMENTROUNDING"), 0}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            pay.fieldByName(it.key()).setValue(it.value());
        pay.post();
        // The table is filled and posted before the clock starts, leaving only the recording of
        // the payment in the figure.
        QElapsedTimer timer;
        timer.start();
        invoicing::RecordInvoicePayment(pay);
        payNow.push_back(elapsedMs(timer));
    }
    const double r = bench::median(reversal);
    const double p = bench::median(plain);
    bench::report("salescredits_reversal_5000_lines", r / 1000.0, "s");
    bench::report("salescredits_reversal_plain_inserts", p / 1000.0, "s");
    // Above 1 the reversal is the slower: 1200 ms against 800 ms gives 1.5.
    bench::report("salescredits_reversal_vs_plain", r / p, "x");
    bench::report("salescredits_paynow_accept", bench::median(payNow), "ms");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/salescredits.fdb")); });
}
