// Customer statement runs on an embedded company of 5,000 customers,
// 200,000 invoices and 150,000 payments (every other payment applied in
// part to an invoice, the rest unapplied): CREATE_CUSTOMERSTATEMENTSBYSITE
// for everyone against CREATE_CUSTOMERAGINGBYSITE with details on the same
// rows as at the same date, in the same run; then every statement of the
// run flagged as printed (its lines and its customer's last statement
// date, in one unit) against the same updates sent one by one.

#include "benchsupport.h"

#include "crm/customers/statementruns.h"
#include "invoicing/frmcustomeraging.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

// Customers are numbered 0 to 4999 and named by lpad to four digits, CUST0000 to CUST4999. Above
// 10,000 lpad would cut the number short and names would repeat.
constexpr int kCustomers = 5000;
constexpr int kInvoices = 200000;
// Keep this at or below kInvoices: an applied payment i names invoice 'B' || i, which exists only
// for i below kInvoices.
constexpr int kPayments = 150000;
// The inserts in fill() spell the same day out as '2026-05-01'. Change both together, or the ages
// of the rows shift against the date of the runs.
const QDate kAsAt(2026, 5, 1);

// Loads the whole data set in one transaction, with the triggers of the three big tables off from
// before it starts until after it has committed.
void fill(db::Database &d)
{
    // The rows go in as they stand, totals and balances given.
    for (const char *table : {"SALESINVOICEHEADER", "CUSTOMERPAYMENTS", "CUSTOMERPAYMENTTRANS"})
        bench::setTableTriggers(d, QLatin1String(table), false);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Both tables get the same 30, 60 and 90 day limits, so the aging and the statements
        // divide the rows alike.
        for (const char *periods : {"AGINGPERIODS", "STATEMENTPERIODS"})
            db::execSql(d, QStringLiteral("insert into %1 (CALCULATEDFROM, PERIOD2, PERIOD3, PERIOD4) "
                                          "values ('Invoice Date', 30, 60, 90)")
                               .arg(QLatin1String(periods)),
                        {}, &t);
        // The loop runs inside the server, so the rows need no round trip each. %1 is filled in by
        // arg() before sending, while :i is the block's own variable. Every customer is its own
        // billing customer.
        db::execSql(d, QStringLiteral("execute block as declare i integer = 0; begin "
                                      "while (i < %1) do begin "
                                      "  insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, PRINTSTATEMENT, "
                                      "    OUTPUTFORSTATEMENT) values ('CUST' || lpad(:i, 4, '0'), "
                                      "    'CUST' || lpad(:i, 4, '0'), 1, 'Print Only'); "
                                      "  i = i + 1; end end")
                           .arg(kCustomers),
                    {}, &t);
        // Invoice 5203 is dated 3 days back (5203 mod 200), 28 April, falls due 30 days later on
        // 28 May and belongs to CUST0203 (5203 mod 5000). No invoice is dated after the as-at
        // date. As 5000 is a multiple of 200, the 40 invoices of one customer share one date.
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
        // Payment i belongs to the customer of invoice i; every other one
        // pays 50.00 of that invoice.
        db::execSql(d, QStringLiteral(
                           "execute block as declare i integer = 0; begin "
                           "while (i < %1) do begin "
                           "  insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                           "    PAYMENTSTYLE) values (:i + 1, dateadd(-mod(:i, 150) day to date '2026-05-01'), "
                           "    'CUST' || lpad(mod(:i, %2), 4, '0'), 60, 'Received Payment'); "
                           "  if (mod(:i, 2) = 0) then "
                           "    insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                           "      values (:i + 1, 'B' || :i, 50, dateadd(-mod(:i, 150) day to date '2026-05-01')); "
                           "  i = i + 1; end end")
                           .arg(kPayments)
                           .arg(kCustomers),
                    {}, &t);
    });
    // Back on before anything is measured, so the flag updates later run with the triggers active.
    for (const char *table : {"SALESINVOICEHEADER", "CUSTOMERPAYMENTS", "CUSTOMERPAYMENTTRANS"})
        bench::setTableTriggers(d, QLatin1String(table), true);
}

// Inserts the parent row of a run and returns its key. Insert must use both :ID and :D, the latter
// bound to kAsAt.
qint64 newRow(db::Database &d, const QString &Insert)
{
    qint64 id = 0;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Drawing the key first lets it be bound into the insert and handed back without reading
        // the row again.
        id = db::selectValue(d, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, &t).toLongLong();
        db::execSql(d, Insert, {{QStringLiteral("ID"), id}, {QStringLiteral("D"), kAsAt}}, &t);
    });
    return id;
}

// Sql must take the run's key as :R and give a single number.
int count(db::Database &d, const QString &Sql, qint64 Run)
{
    db::Transaction read(&d, db::TransactionParams::read());
    const int n = db::selectValue(d, Sql, {{QStringLiteral("R"), Run}}, &read).toInt();
    read.commit();
    return n;
}

// Takes back what plainFlags() wrote, so that the routine measured after it has the same changes
// to make. It clears all rows of the tables, not just those of one run.
void resetFlags(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("update SALESINVOICEHEADER set BEENPRINTEDONSTATEMENT = 0"), {}, &t);
        db::execSql(d, QStringLiteral("update CUSTOMERPAYMENTS set BEENPRINTEDONSTATEMENT = 0"), {}, &t);
        db::execSql(d, QStringLiteral("update CUSTOMERMASTER set LASTSTATEMENTTIME = null"), {}, &t);
    });
}

// The same flags sent from here one row at a time, in one unit.
double plainFlags(db::Database &d, qint64 Run)
{
    // The time covers reading the lines and names as well as the updates and the commit.
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&d);
    t.start();
    db::Query lines(&d,
                    QStringLiteral("select TRANSACTIONTYPE, AGINGLINESYSUNIQUEID from CUSTOMERSTATEMENTDETAIL "
                                   "where STATEMENTSYSUNIQUEID = :R"),
                    &t);
    lines.setParam(QStringLiteral("R"), Run);
    lines.execute();
    // The lines are read to the end and the cursor closed before the first update goes out.
    QList<std::pair<QString, qint64>> rows;
    while (lines.next())
        rows.append({lines.value(0).toString(), lines.value(1).toLongLong()});
    lines.close();
    // One statement per table, used again for each row with only the ID changed.
    db::Query invoice(&d, QStringLiteral("update SALESINVOICEHEADER set BEENPRINTEDONSTATEMENT = 1 where SYSUNIQUEID = :ID"),
                      &t);
    db::Query payment(&d, QStringLiteral("update CUSTOMERPAYMENTS set BEENPRINTEDONSTATEMENT = 1 where SYSUNIQUEID = :ID"),
                      &t);
    for (const auto &[kind, id] : rows) {
        // Any type other than "Payment" is taken as an invoice. The line's AGINGLINESYSUNIQUEID is
        // the SYSUNIQUEID of the row to flag.
        db::Query &q = kind == QLatin1String("Payment") ? payment : invoice;
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
    }
    db::Query customers(&d,
                        QStringLiteral("select CUSTOMER from CUSTOMERSTATEMENTHEADER where STATEMENTSYSUNIQUEID = :R"),
                        &t);
    customers.setParam(QStringLiteral("R"), Run);
    customers.execute();
    QStringList names;
    while (customers.next())
        names << customers.value(0).toString();
    customers.close();
    db::Query last(&d, QStringLiteral("update CUSTOMERMASTER set LASTSTATEMENTTIME = :D where CUSTOMER = :C"), &t);
    for (const QString &name : names) {
        // An invalid QTime beside a valid date gives midnight, so the stamp is 1 May 2026 00:00.
        last.setParam(QStringLiteral("D"), QDateTime(kAsAt, QTime()));
        last.setParam(QStringLiteral("C"), name);
        last.execute();
    }
    t.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The steps depend on their order: the statement run must exist before its headers can be read,
// and the plain flags must be reset before the routine sets them again.
void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [&](db::Database &d) {
        QElapsedTimer timer;
        timer.start();
        fill(d);
        std::printf("# filled in %.1f s\n", double(timer.nsecsElapsed()) / 1e9);

        // Details are included and unapplied payments are not excluded, so the aging has to deal
        // with the payments as well as the invoices.
        const qint64 aging = newRow(d, QStringLiteral("insert into CUSTOMERAGING (SYSUNIQUEID, AGINGASATDATE, "
                                                      "INCLUDEDETAILTRANS, EXCLUDEUNAPPLIEDPAYMENTS) values (:ID, :D, 1, 0)"));
        // Started only once the parent row is committed, so the insert is not part of the time.
        timer.start();
        invoicing::CreateCustomerAgingBySite(d, aging, 0, QString());
        const double agingS = double(timer.nsecsElapsed()) / 1e9;

        // :D appears twice: the run starts and ends on the as-at date, as the settings below
        // repeat.
        const qint64 run = newRow(d, QStringLiteral("insert into CUSTOMERSTATEMENTS (SYSUNIQUEID, AGINGASATDATE, "
                                                    "ASATSTARTDATE) values (:ID, :D, :D)"));
        crm::StatementRunSettings s;
        s.AsAtDate = kAsAt;
        s.FromDate = kAsAt;
        s.RunId = run;
        timer.start();
        crm::CreateCustomerStatementsBySite(d, s);
        const double statementS = double(timer.nsecsElapsed()) / 1e9;
        // The two line counts show how much work stands behind each time when the ratio is read.
        bench::note("statement_lines",
                    count(d, QStringLiteral("select count(*) from CUSTOMERSTATEMENTDETAIL where STATEMENTSYSUNIQUEID = :R"),
                          run),
                    "lines of the run");
        bench::note("aging_lines",
                    count(d, QStringLiteral("select count(*) from CUSTOMERAGINGDETAIL where AGINGSYSUNIQUEID = :R"), aging),
                    "detail rows of the aging");
        bench::report("statements_generate", statementS, "s");
        bench::report("statements_generate_aging", agingS, "s");
        // Above 1 the statements are slower than the aging: 6 s against 4 s gives 1.5.
        bench::report("statements_generate_ratio", statementS / agingS, "x");

        QList<qint64> headers;
        {
            // The block ends this read, and its transaction, before either way of flagging is
            // timed.
            db::Transaction read(&d, db::TransactionParams::read());
            db::Query q(&d, QStringLiteral("select SYSUNIQUEID from CUSTOMERSTATEMENTHEADER where STATEMENTSYSUNIQUEID = :R"),
                        &read);
            q.setParam(QStringLiteral("R"), run);
            q.execute();
            while (q.next())
                headers << q.value(0).toLongLong();
            q.close();
            read.commit();
        }
        bench::note("statements_flagged", int(headers.size()), "statements flagged");
        const double plainS = plainFlags(d, run);
        // Runs between the two timed spans and counts in neither.
        resetFlags(d);
        timer.start();
        crm::MarkStatementLinesPrinted(d, headers, kAsAt);
        const double flagS = double(timer.nsecsElapsed()) / 1e9;
        bench::report("statements_flag", flagS, "s");
        bench::report("statements_flag_plain", plainS, "s");
        bench::report("statements_flag_ratio", flagS / plainS, "x");
    });
}

} // namespace

int benchMain(int argc, char **argv)
{
    // benchOn() returns nothing, so the exit code is whatever runInTemporaryFolder() gives back.
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/statements.fdb")); });
}
