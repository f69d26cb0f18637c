// The customer aging on an embedded company of 200,000 invoices and 50,000
// payments over 2,000 customers (every fourth invoice half paid by one of
// the payments, the other payments unapplied): CREATE_CUSTOMERAGINGBYSITE
// for everyone with detail rows, against one direct statement selecting the
// same balances as at the date plus plain inserts of the same header and
// detail rows, in the same run. Then 10,000 of the invoices are made
// unprinted and the batch printing list of them is built as its screen
// builds it (the query with the selection's conditions, the rows copied
// into the list's memory table).

#include "benchsupport.h"

#include "invoicing/frmagingperiods.h"
#include "invoicing/frmbatchinvprinting.h"
#include "invoicing/frmcustomeraging.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The counts depend on each other. fill() applies payment i to invoice i * 4, so kPayments must
// stay at or below a quarter of kInvoices: the last payment, i = 49999, belongs to invoice
// B199996.
constexpr int kInvoices = 200000;
constexpr int kPayments = 50000;
// Customer codes are padded to four digits, CUST0000 to CUST1999. lpad also cuts text that is too
// long, so beyond 10,000 customers '10000' would become '1000' and repeat an earlier code.
constexpr int kCustomers = 2000;
// benchBatchPrinting() derives its step from this, 200000 / 10000 = 20. It has to divide kInvoices
// evenly to give exactly this many rows, and a value above kInvoices would make the step 0.
constexpr int kUnprinted = 10000;

// The rows are made by loops running inside the server, so they don't cross to the client one by
// one. With the triggers off the stored amounts stay as inserted: AMOUNTPAID is 0 and BALANCEDUE
// 100 even on invoices with a payment applied. direct() reads neither column and works the balance
// out from the payment rows.
void fill(db::Database &d)
{
    for (const char *table : {"SALESINVOICEHEADER", "CUSTOMERPAYMENTS", "CUSTOMERPAYMENTTRANS"})
        bench::setTableTriggers(d, QLatin1String(table), false);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // direct() doesn't read this row but passes a default AgingPeriodLimits, so the limits
        // here and those defaults have to agree for both runs to sort rows into the same periods.
        db::execSql(d, QStringLiteral("insert into AGINGPERIODS (CALCULATEDFROM, PERIOD2, PERIOD3, PERIOD4) "
                                      "values ('Invoice Date', 30, 60, 90)"),
                    {}, &t);
        db::execSql(d, QStringLiteral("execute block as declare i integer = 0; begin "
                                      "while (i < %1) do begin "
                                      "  insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values "
                                      "    ('CUST' || lpad(:i, 4, '0'), 'CUST' || lpad(:i, 4, '0')); "
                                      "  i = i + 1; end end")
                           .arg(kCustomers),
                    {}, &t);
        // Invoice dates go back i mod 200 days from the as-at date, so none is later than it and
        // the ages 0 to 199 fall on both sides of the 30, 60 and 90 day limits. For i = 45 the
        // invoice is B45 of CUST0045, dated 2026-03-17.
        db::execSql(d, QStringLiteral(
                           "execute block as declare i integer = 0; begin "
                           "while (i < %1) do begin "
                           "  insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER, "
                           "    INVOICENETTAMOUNT, INVOICETOTALAMOUNT, AMOUNTPAID, BALANCEDUE, INVOICESTATUS, PRINTSTATUS, "
                           "    INVOICEORCREDIT) values ('B' || :i, dateadd(-mod(:i, 200) day to date '2026-05-01'), "
                           "    dateadd(-mod(:i, 200) + 30 day to date '2026-05-01'), 'CUST' || lpad(mod(:i, %2), 4, '0'), "
                           "    100, 100, 0, 100, 'Printed', 'Printed', 'Invoice'); "
                           "  i = i + 1; end end")
                           .arg(kInvoices)
                           .arg(kCustomers),
                    {}, &t);
        // mod(i * 4, customers) is the same formula that gave invoice i * 4 its customer, so a
        // payment and its invoice always match. For i = 2, payment 3 of CUST0008 is 60, of which
        // 50 goes to B8 and 10 stays open. For odd i nothing is applied and the whole 60 stays
        // open.
        db::execSql(d, QStringLiteral(
                           "execute block as declare i integer = 0; begin "
                           "while (i < %1) do begin "
                           "  insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                           "    PAYMENTSTYLE) values (:i + 1, dateadd(-mod(:i, 150) day to date '2026-05-01'), "
                           "    'CUST' || lpad(mod(:i * 4, %2), 4, '0'), 60, 'Received Payment'); "
                           "  if (mod(:i, 2) = 0) then "
                           "    insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                           "      values (:i + 1, 'B' || (:i * 4), 50, dateadd(-mod(:i, 150) day to date '2026-05-01')); "
                           "  i = i + 1; end end")
                           .arg(kPayments)
                           .arg(kCustomers),
                    {}, &t);
    });
    // Switched back on only after the rows are committed, so both aging runs work with the
    // triggers of these tables in force.
    for (const char *table : {"SALESINVOICEHEADER", "CUSTOMERPAYMENTS", "CUSTOMERPAYMENTTRANS"})
        bench::setTableTriggers(d, QLatin1String(table), true);
}

// Both runs write to the same header and detail tables, and the id made here is what keeps their
// rows apart. The callers start the clock after this returns, so making the run isn't measured.
qint64 newRun(db::Database &d)
{
    qint64 id = 0;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // RDB$DATABASE holds exactly one row, so the generator is stepped once.
        id = db::selectValue(d, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, &t).toLongLong();
        db::execSql(d,
                    QStringLiteral("insert into CUSTOMERAGING (SYSUNIQUEID, AGINGASATDATE, INCLUDEDETAILTRANS, "
                                   "EXCLUDEUNAPPLIEDPAYMENTS) values (:ID, '2026-05-01', 1, 0)"),
                    {{QStringLiteral("ID"), id}}, &t);
    });
    return id;
}

// One statement for the balances as at the date, the periods worked out
// here, and the same header and detail rows inserted plainly.
int direct(db::Database &d, qint64 Run)
{
    db::Transaction t(&d);
    // Reading, inserting and the commit at the end share this transaction and all fall within the
    // time benchOn() measures.
    t.start();
    // Columns 0 to 6 are customer, kind, number, date, amount, open balance and row id. Payments
    // come out negative, so adding rows nets them against invoices: B8 gives 100 - 50 = 50 and
    // payment 3 gives -(60 - 50) = -10. A sum over no rows is null, hence the coalesce around each
    // one. The order by customer is what lets the loop below total one customer at a time.
    db::Query rows(&d,
                   QStringLiteral(
                       "select H.CUSTOMER, H.INVOICEORCREDIT, H.INVOICENUMBER, H.INVOICEDATE, H.INVOICETOTALAMOUNT, "
                       "H.INVOICETOTALAMOUNT - coalesce(H.RETENTIONTOTALAMOUNT, 0) - coalesce((select sum(T.APPLIEDAMOUNT) "
                       "from CUSTOMERPAYMENTTRANS T where T.INVOICENUMBER = H.INVOICENUMBER and T.APPLIEDDATE <= :D), 0), "
                       "H.SYSUNIQUEID from SALESINVOICEHEADER H where H.INVOICEDATE <= :D "
                       "union all select P.CUSTOMER, 'Payment', P.PAYMENTNUMBER, P.PAYMENTDATE, -P.PAYMENTAMOUNT, "
                       "-(P.PAYMENTAMOUNT - coalesce((select sum(T.APPLIEDAMOUNT) from CUSTOMERPAYMENTTRANS T "
                       "where T.PAYMENTNUMBER = P.PAYMENTNUMBER and T.APPLIEDDATE <= :D), 0)), P.SYSUNIQUEID "
                       "from CUSTOMERPAYMENTS P where P.PAYMENTDATE <= :D order by 1, 4"),
                   &t);
    // The name occurs several times in the statement and is bound once. The date has to equal
    // AGINGASATDATE in newRun() and asAt below, or the two runs would age different balances.
    rows.setParam(QStringLiteral("D"), QDate(2026, 5, 1));
    rows.execute();
    db::Query detail(&d,
                     QStringLiteral("insert into CUSTOMERAGINGDETAIL (CUSTOMER, PERIODNUMBER, TRANSACTIONTYPE, "
                                    "TRANSACTIONNUMBER, TRANSACTIONDATE, TRANSACTIONAMOUNT, TRANSACTIONBALANCE, "
                                    "AGINGSYSUNIQUEID, AGINGLINESYSUNIQUEID) values (:C, :P, :K, :N, :TD, :A, :B, :R, :S)"),
                     &t);
    db::Query header(&d,
                     QStringLiteral("insert into CUSTOMERAGINGHEADER (CUSTOMER, AGINGSYSUNIQUEID, PERIOD0AMOUNT, "
                                    "PERIOD1AMOUNT, PERIOD2AMOUNT, PERIOD3AMOUNT, PERIOD4AMOUNT, BALANCE) "
                                    "values (:C, :R, :P0, :P1, :P2, :P3, :P4, :B)"),
                     &t);
    QString customer;
    db::Decimal sums[5];
    int written = 0;
    // Writes the header of the customer just finished, its balance being the sum of the five
    // periods, and zeroes the sums for the next one.
    const auto flush = [&] {
        // An empty name means no customer has been started, so the first change of customer writes
        // nothing, nor does the last call when there were no rows.
        if (customer.isEmpty())
            return;
        header.setParam(QStringLiteral("C"), customer);
        header.setParam(QStringLiteral("R"), Run);
        db::Decimal balance;
        for (int p = 0; p < 5; ++p) {
            header.setParam(QStringLiteral("P%1").arg(p), QVariant::fromValue(sums[p]));
            balance += sums[p];
            sums[p] = db::Decimal();
        }
        header.setParam(QStringLiteral("B"), QVariant::fromValue(balance));
        header.execute();
    };
    const QDate asAt(2026, 5, 1);
    while (rows.next()) {
        db::Decimal left;
        // Settled rows are dropped before the customer is compared, so a customer with nothing
        // open gets neither detail rows nor a header.
        if (!db::Decimal::fromString(db::variantText(rows.value(5)), &left) || left.isZero())
            continue;
        const QString c = rows.value(0).toString();
        if (c != customer) {
            // The flush must come before the new name is stored, because it writes the sums under
            // the name still held in customer.
            flush();
            customer = c;
        }
        // The age counts up into the past: a row dated 2026-04-01 is 30 days old. The result is
        // used as an index into sums, so it has to stay within 0 to 4.
        const int period = invoicing::AgingPeriod(static_cast<int>(rows.value(3).toDate().daysTo(asAt)),
                                                  invoicing::AgingPeriodLimits{});
        sums[period] += left;
        detail.setParam(QStringLiteral("C"), c);
        detail.setParam(QStringLiteral("P"), period);
        detail.setParam(QStringLiteral("K"), rows.value(1));
        detail.setParam(QStringLiteral("N"), rows.value(2).toString());
        detail.setParam(QStringLiteral("TD"), rows.value(3));
        detail.setParam(QStringLiteral("A"), rows.value(4));
        detail.setParam(QStringLiteral("B"), QVariant::fromValue(left));
        detail.setParam(QStringLiteral("R"), Run);
        detail.setParam(QStringLiteral("S"), rows.value(6));
        detail.execute();
        ++written;
    }
    // No further change of customer follows the last row, so the last header has to be written
    // here.
    flush();
    t.commit();
    return written;
}

// The batch printing list of the unprinted invoices, the selection as the
// dialog starts it.
void benchBatchPrinting(db::Database &d)
{
    bench::setTableTriggers(d, QStringLiteral("SALESINVOICEHEADER"), false);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // substring from 2 drops the leading B so that the rest can be read as a number. With the
        // step of 20 this takes B0, B20, B40 and so on up to B199980, 10,000 invoices.
        db::execSql(d,
                    QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Not Printed' "
                                   "where INVOICENUMBER starting with 'B' and mod(cast(substring(INVOICENUMBER from 2) "
                                   "as integer), %1) = 0")
                        .arg(kInvoices / kUnprinted),
                    {}, &t);
    });
    bench::setTableTriggers(d, QStringLiteral("SALESINVOICEHEADER"), true);
    db::MemTable selection;
    invoicing::DefineBatchPrintSelection(selection);
    selection.open();
    invoicing::NewBatchPrintSelection(selection);
    selection.post();
    db::MemTable list;
    std::vector<double> times;
    int rows = 0;
    for (int run = 0; run < 3; ++run) {
        // Each run reads in a new transaction with a new dataset, both made before the clock
        // starts.
        db::Transaction read(&d, db::TransactionParams::read());
        db::SqlDataSet query(&d);
        query.setTransaction(&read);
        QElapsedTimer timer;
        timer.start();
        invoicing::PrepareBatchPrintQuery(query);
        // The conditions become part of the query, so they are applied after it is prepared and
        // before it is opened.
        invoicing::ApplyBatchPrintSelection(query, selection);
        query.open();
        query.fetchAll();
        // An intermediate reading only. The clock runs on, so the time kept for the median covers
        // reading and copying together.
        const double opened = double(timer.nsecsElapsed()) / 1e9;
        invoicing::CopyBatchPrintRows(query, list);
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
        std::printf("# batch printing list: read %.3f s, copied %.3f s\n", opened, times.back() - opened);
        rows = list.recordCount();
        query.close();
        read.commit();
    }
    bench::note("batchprinting_list_rows", rows, "unprinted invoices listed");
    bench::report("batchprinting_list_unprinted", bench::median(times), "s");
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [&](db::Database &d) {
        fill(d);
        QElapsedTimer timer;
        const qint64 plainRun = newRun(d);
        timer.start();
        const int plainRows = direct(d, plainRun);
        const double plainMs = double(timer.nsecsElapsed()) / 1e6;
        // A second run id, so that the count below finds the procedure's detail rows and not those
        // direct() has just written.
        const qint64 run = newRun(d);
        timer.start();
        invoicing::CreateCustomerAgingBySite(d, run, 0, QString());
        const double procMs = double(timer.nsecsElapsed()) / 1e6;
        // Started after the procedure has finished and outside its timing. The row count is there
        // to be compared with plainRows: the times are only comparable if both runs wrote the same
        // number of rows.
        db::Transaction read(&d, db::TransactionParams::read());
        const int procRows = db::selectValue(d, QStringLiteral("select count(*) from CUSTOMERAGINGDETAIL where "
                                                               "AGINGSYSUNIQUEID = :R"),
                                             {{QStringLiteral("R"), run}}, &read)
                                 .toInt();
        read.commit();
        bench::note("aging_detail_rows", procRows, "detail rows of the procedure");
        bench::note("aging_detail_rows_plain", plainRows, "detail rows of the direct statement");
        bench::report("aging_everyone_details", procMs / 1000.0, "s");
        bench::report("aging_everyone_details_plain", plainMs / 1000.0, "s");
        // Above 1 the procedure is slower than the direct statement with its inserts.
        bench::report("aging_everyone_details_ratio", procMs / plainMs, "x");
        // Comes last because it changes the PRINTSTATUS of invoices, and so leaves the aging runs
        // with the data as filled.
        benchBatchPrinting(d);
    });
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/aging.fdb")); });
}
