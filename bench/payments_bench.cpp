// Customer payments on an embedded company of 200,000 invoices over 500
// customers, one of them with 5,000 open invoices in two currencies:
// - building the apply list against the plain select of those rows into a
//   MemTable plus one rate call per currency, and against the same loop
//   over every column the list shows;
// - "Auto Apply" over the list against a plain Decimal loop writing the
//   same amounts into it;
// - the update of 5,000 ticked rows (the application triggers keeping every
//   balance) against the same inserts with those triggers switched off plus
//   the 5,000 invoice updates and one payment update as plain statements,
//   all in one transaction each, rolled back so that the runs take turns on
//   the same rows. Each figure is the median of the runs.

#include "benchsupport.h"

#include "documents/document.h"
#include "invoicing/paymentapplication.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using db::Decimal;
namespace f = invoicing::applyfields;

constexpr int kInvoices = 200000;
// Counts BIG as one of the customers, which leaves 499 for the other 195,000 invoices, about 390
// each.
constexpr int kCustomers = 500;
// The first 5,000 invoice numbers go to BIG. Every fifth of them is in AUD, so the list holds
// 1,000 foreign and 4,000 local invoices.
constexpr int kOpen = 5000;
constexpr int kRuns = 3;

// Reads the clock without stopping or restarting it; each measurement below begins with its own
// start().
double elapsedMs(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// Switches each trigger in a transaction of its own, because Firebird puts a changed trigger into
// force at the commit. The setting stays in the database, for all connections, until it is changed
// again, so each call with false below is followed by one with true. The names go into the text of
// the statement, since an identifier cannot be a parameter.
void setTriggers(db::Database &d, const QStringList &Triggers, bool Active)
{
    for (const QString &trigger : Triggers)
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("alter trigger %1 %2").arg(trigger, QLatin1String(Active ? "active" : "inactive")),
                        {}, &t);
        });
}

// The invoices, written with their balances directly (the header's rules
// off while they are written): BIG's 5,000 open ones, every fifth in AUD,
// and the others' spread over 499 customers.
void fillInvoices(db::Database &d)
{
    // With the rules off, the insert stores the amounts just as written: 100 in total, nothing
    // paid, 100 due. They have to go back on before anything is measured.
    setTriggers(d, {QStringLiteral("SALESINVOICEHEADER_RULES")}, false);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // In force from 2020, well before the payment date of 10 March 2026 for which the rates
        // are asked.
        db::execSql(d, QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                                      "values ('AUD', 0.92, '2020-01-01')"),
                    {}, &t);
        // i below 5,000 goes to BIG, any other to CUST000 up to CUST498 by i mod 499; number 5,000
        // lands on CUST010. The dates run over 700 days from 1 January 2024 to 30 November 2025,
        // so none is later than the payment. An invoice in local currency has null as its currency
        // code, which is what the currency test in plainWalk relies on.
        db::execSql(d, QStringLiteral(
                           "execute block as declare i integer = 0; declare c varchar(50); begin "
                           "while (i < %1) do begin "
                           "  c = iif(i < %2, 'BIG', 'CUST' || lpad(mod(i, %3 - 1), 3, '0')); "
                           "  insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, CURRENCYCODE, "
                           "    INVOICENETTAMOUNT, INVOICETOTALAMOUNT, AMOUNTPAID, BALANCEDUE, INVOICESTATUS, PRINTSTATUS, "
                           "    INVOICEORCREDIT) values ('B' || :i, dateadd(mod(:i, 700) day to date '2024-01-01'), :c, "
                           "    iif(mod(:i, 5) = 0, 'AUD', null), 100, 100, 0, 100, 'Printed', 'Printed', 'Invoice'); "
                           "  i = i + 1; end end")
                           .arg(kInvoices)
                           .arg(kOpen)
                           .arg(kCustomers),
                    {}, &t);
        // 1,000,000 is twice the 500,000 that BIG's invoices show on their face, so the payment
        // doesn't run out before the last one is paid.
        db::execSql(d, QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT) "
                                      "values (1, '2026-03-10', 'BIG', 1000000)"),
                    {}, &t);
    });
    setTriggers(d, {QStringLiteral("SALESINVOICEHEADER_RULES")}, true);
}

// The payment as the apply functions take it, filled by hand and not read from the database.
// Number, customer, date and amount have to match the row that fillInvoices inserts into
// CUSTOMERPAYMENTS.
invoicing::ApplyPayment bigPayment()
{
    invoicing::ApplyPayment p;
    p.paymentNumber = 1;
    p.customer = QStringLiteral("BIG");
    p.style = invoicing::kReceivedPayment;
    p.status = invoicing::kPaymentReceived;
    p.paymentDate = QDate(2026, 3, 10);
    p.unapplied = Decimal(1000000);
    return p;
}

// Asks the database for the rate of one currency on the payment date, inside the caller's
// transaction. An empty Currency stands for the local one. The date in the statement is a literal
// and has to follow the date in bigPayment if that changes.
Decimal rateOf(db::Database &d, db::Transaction *t, const QString &Currency)
{
    db::Query q(&d, QStringLiteral("execute procedure GET_TRIANGULATEDRATE (null, 1, '2026-03-10', :C)"), t);
    q.setParam(QStringLiteral("C"), Currency);
    q.execute();
    const Decimal rate = documents::decimalValue(q.value(QStringLiteral("THERATE")));
    q.close();
    return rate;
}

// The plain select of BIG's open invoices into the list, one rate per
// currency: each row appended, filled by Fill and posted.
void plainWalk(db::Database &d, db::Transaction *t, db::MemTable &List, const QString &Columns, int CurrencyColumn,
               const std::function<void(const db::Query &, const Decimal &)> &Fill)
{
    // Clears what an earlier build left, so that the same list can be filled again and again. This
    // and the two rate calls lie inside the caller's timing.
    List.emptyTable();
    const Decimal local = rateOf(d, t, QString()), aud = rateOf(d, t, QStringLiteral("AUD"));
    // Columns goes into the statement as text, and CurrencyColumn is the position of CURRENCYCODE
    // in it, counted from 0. Both come from the same call, and moving a column means changing the
    // number with it, together with the positions that Fill reads.
    db::Query q(&d,
                QStringLiteral("select %1 from SALESINVOICEHEADER where CUSTOMER = :C and INVOICESTATUS <> 'Planned' "
                               "and INVOICESTATUS <> 'Fully Paid' order by INVOICEDATE, SYSDATECREATED")
                    .arg(Columns),
                t);
    q.setParam(QStringLiteral("C"), QStringLiteral("BIG"));
    q.execute();
    // Holds back the notices to attached controls while the rows go in. It has to be matched by
    // enableControls after the loop.
    List.disableControls();
    while (q.next()) {
        List.append();
        // Called between append and post, so Fill only sets values and must neither move the list
        // nor post it. A null currency reads as an empty string and takes the local rate; anything
        // else takes the AUD rate, which fits because the fill knows no third currency.
        Fill(q, q.value(CurrencyColumn).toString().isEmpty() ? local : aud);
        List.post();
    }
    List.enableControls();
    q.close();
}

// The plain select of the same rows into the list, and one rate per currency.
void plainBuild(db::Database &d, db::Transaction *t, db::MemTable &List)
{
    // Writes six fields and looks each up by name for every row. The outstanding amount is worked
    // out in the select, then converted and rounded to two places: 100 at a rate of 0.92 becomes
    // 92.00. Rounding follows the multiplication, so it happens once per amount.
    plainWalk(d, t, List,
              QStringLiteral("INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, INVOICETOTALAMOUNT - AMOUNTPAID, CURRENCYCODE"), 4,
              [&](const db::Query &q, const Decimal &rate) {
                  List.fieldByName(f::SelectLine).setValue(false);
                  List.fieldByName(f::InvoiceNumber).setValue(q.value(0));
                  List.fieldByName(f::InvoiceDate).setValue(q.value(1));
                  List.fieldByName(f::InvoiceDueDate).setValue(q.value(2));
                  List.fieldByName(f::InvoiceOutstanding)
                      .setValue(QVariant::fromValue((documents::decimalValue(q.value(3)) * rate).rounded(2)));
                  List.fieldByName(f::CurrencyCode).setValue(q.value(4));
              });
}

// The same plain loop over every column the list shows: the 15 columns of
// the rows into its 14 fields (found once), the amounts in the list's
// currency, no discount (the payment gives none).
void plainBuildAll(db::Database &d, db::Transaction *t, db::MemTable &List)
{
    // Points into the list's own fields and is used only while this function runs. The order of
    // the names below decides which index the lambda writes.
    db::Field *fields[14];
    const QString names[14] = {f::SelectLine,     f::InvoiceNumber,  f::InvoiceDate,   f::InvoiceDueDate,
                               f::InvoiceOutstanding, f::RetentionHeld, f::DiscountAmount, f::AppliedAmount,
                               f::InvoiceBalance, f::CurrencyCode,   f::SiteName,      f::DeliveryCustomer,
                               f::GroupOrderNumbers, f::DirectPurchaseRef};
    for (int i = 0; i < 14; ++i)
        fields[i] = &List.fieldByName(names[i]);
    const QVariant zero = QVariant::fromValue(Decimal(0, 2));
    // The select brings more than the list gets: the paid and total amounts and the three discount
    // columns are fetched but not written. Position 10 is the currency code, as 4 was in
    // plainBuild.
    plainWalk(d, t, List,
              QStringLiteral("INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, AMOUNTPAID, INVOICETOTALAMOUNT, "
                             "coalesce(RETENTIONTOTALAMOUNT, 0), BALANCEDUE, PAYMENTDISCOUNTAPPLIES, "
                             "PAYMENTDISCOUNTDATE, PAYMENTDISCOUNTPERCENT, CURRENCYCODE, SITENAME, DELIVERYCUSTOMER, "
                             "GROUPORDERNUMBERS, DIRECTPURCHASEREF"),
              10, [&](const db::Query &q, const Decimal &rate) {
                  // Serves as outstanding amount and as balance alike, since nothing is applied
                  // yet and the two are still equal.
                  const Decimal listed = (documents::decimalValue(q.value(6)) * rate).rounded(2);
                  fields[0]->setValue(false);
                  fields[1]->setValue(q.value(0));
                  fields[2]->setValue(q.value(1));
                  fields[3]->setValue(q.value(2));
                  fields[4]->setValue(QVariant::fromValue(listed));
                  fields[5]->setValue(QVariant::fromValue((documents::decimalValue(q.value(5)) * rate).rounded(2)));
                  fields[6]->setValue(zero);
                  fields[7]->setValue(zero);
                  fields[8]->setValue(QVariant::fromValue(listed));
                  // The last five fields are text carried over unchanged. They sit one place
                  // further on in the select than in the list: field 9, the currency, comes from
                  // column 10, and field 13 from column 14.
                  for (int i = 9; i < 14; ++i)
                      fields[i]->setValue(q.value(i + 1));
              });
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    // Filled inside the lambda below and read after fillCompany has returned, which is why they
    // are declared out here.
    std::vector<double> build, buildPlain, buildPlainAll, autoApply, autoPlain, update, updatePlain;
    int listed = 0;
    bench::fillCompany(path, [&](db::Database &d) {
        fillInvoices(d);
        // Stays open over all the runs and serves only the selects and rate calls. The updates
        // further down have transactions of their own, so they can be rolled back without ending
        // this one.
        db::Transaction read(&d, db::TransactionParams::read());
        db::MemTable list;
        invoicing::DefineApplyList(list);
        const invoicing::ApplyPayment payment = bigPayment();
        QElapsedTimer timer;
        for (int run = 0; run < kRuns; ++run) {
            timer.start();
            plainBuild(d, &read, list);
            buildPlain.push_back(elapsedMs(timer));

            timer.start();
            plainBuildAll(d, &read, list);
            buildPlainAll.push_back(elapsedMs(timer));

            // Counts how often BuildApplyList asks for a rate. Two is right for this data, one for
            // the local currency and one for AUD; a rate asked per invoice would show up here as a
            // printed line.
            int asked = 0;
            timer.start();
            listed = invoicing::BuildApplyList(list, payment, d, &read, [&](const QString &c) {
                ++asked;
                return rateOf(d, &read, c);
            });
            build.push_back(elapsedMs(timer));
            if (asked != 2)
                std::printf("# rate asked %d times\n", asked);

            // The same amounts written by a plain loop.
            timer.start();
            list.disableControls();
            // Runs down the list with the smaller of what is left and what is outstanding. The
            // first invoice of 100 leaves 999,900 of the 1,000,000. If the money ran out, one row
            // would be paid in part and the ones after it would get 0.
            Decimal remaining = payment.unapplied;
            for (list.first(); !list.eof(); list.next()) {
                const Decimal outstanding = documents::decimalValue(list.fieldByName(f::InvoiceOutstanding).value());
                const Decimal amount = remaining < outstanding ? remaining : outstanding;
                list.edit();
                list.fieldByName(f::SelectLine).setValue(true);
                list.fieldByName(f::AppliedAmount).setValue(QVariant::fromValue(amount));
                list.fieldByName(f::InvoiceBalance).setValue(QVariant::fromValue(outstanding - amount));
                list.post();
                remaining -= amount;
            }
            list.enableControls();
            autoPlain.push_back(elapsedMs(timer));

            // The plain loop has ticked every row and written its amounts, so the list is built
            // afresh, outside the clock, before AutoApply gets it.
            invoicing::BuildApplyList(list, payment, d, &read, [&](const QString &c) { return rateOf(d, &read, c); });
            // What the rows have taken so far. AutoApply learns through its first callback what is
            // left to give: once a row of 100 is counted, that is 999,900. The second callback
            // posts the row and then adds its amount, so pending has to be at zero when the list
            // is new.
            Decimal pending;
            timer.start();
            list.disableControls();
            invoicing::AutoApply(
                list, payment.unapplied, [&] { return payment.unapplied - pending; },
                [&] {
                    // The page's total by difference: the row counted nothing before.
                    list.post();
                    pending += invoicing::CountedAmount(list);
                });
            list.enableControls();
            autoApply.push_back(elapsedMs(timer));

            // Taken from the list as AutoApply left it and handed to both updates below, so the
            // two write exactly the same applications.
            const QList<invoicing::ApplicationRow> rows = invoicing::SelectedApplications(list);
            if (run == 0) {
                Decimal total;
                for (const invoicing::ApplicationRow &a : rows)
                    total += a.applied;
                std::printf("# %lld rows selected for %s\n", qlonglong(rows.size()), qPrintable(total.toString()));
            }

            // Plain: the inserts without the application triggers, the invoice
            // and payment updates as statements of their own.
            setTriggers(d, {QStringLiteral("CUSTOMERPAYMENTTRANS_RULES"), QStringLiteral("CUSTOMERPAYMENTTRANS_PAID")},
                        false);
            {
                // Begun only after the triggers have been switched off and that change committed.
                // The clock starts after t.start(), so opening the transaction is not counted.
                db::Transaction t(&d);
                t.start();
                timer.start();
                // The same call as in the second block; what differs is whether the triggers
                // answer it. With them off it only inserts, and the balances are left to the
                // statements that follow.
                invoicing::WriteApplications(d, &t, 1, rows);
                db::Query inv(&d,
                              QStringLiteral("update SALESINVOICEHEADER set AMOUNTPAID = AMOUNTPAID + :A "
                                             "where INVOICENUMBER = :N"),
                              &t);
                Decimal sum;
                // One update per invoice through a single query object. The amounts are added up
                // on the way, so the payment needs only one update at the end.
                for (const invoicing::ApplicationRow &a : rows) {
                    inv.setParam(QStringLiteral("A"), QVariant::fromValue(a.applied));
                    inv.setParam(QStringLiteral("N"), a.invoiceNumber);
                    inv.execute();
                    sum += a.applied;
                }
                inv.close();
                db::execSql(d, QStringLiteral("update CUSTOMERPAYMENTS set APPLIEDAMOUNT = :S where PAYMENTNUMBER = 1"),
                            {{QStringLiteral("S"), QVariant::fromValue(sum)}}, &t);
                // Read before the rollback, so the figure covers the writing alone.
                updatePlain.push_back(elapsedMs(timer));
                // Takes the inserts and both kinds of update back. Otherwise the invoices would
                // already be paid when the second block applies the same rows, and the next run
                // would start from other balances.
                t.rollback();
            }
            setTriggers(d, {QStringLiteral("CUSTOMERPAYMENTTRANS_RULES"), QStringLiteral("CUSTOMERPAYMENTTRANS_PAID")},
                        true);
            {
                db::Transaction t(&d);
                t.start();
                timer.start();
                // With the triggers on, this one call also brings the invoices and the payment up
                // to date, so no further statement is timed here.
                invoicing::WriteApplications(d, &t, 1, rows);
                update.push_back(elapsedMs(timer));
                // Read inside the same transaction, which can see its own rows before they are
                // rolled back, and after the clock has been read. The select needs no condition,
                // as the fill wrote a single payment.
                if (run == 0)
                    std::printf("# payment after update: %s\n",
                                qPrintable(db::selectValue(d,
                                                           QStringLiteral("select PAYMENTSTATUS || ' ' || APPLIEDAMOUNT "
                                                                          "|| ' ' || UNAPPLIEDAMOUNT from CUSTOMERPAYMENTS"),
                                                           {}, &t)
                                               .toString()));
                t.rollback();
            }
        }
        read.commit();
    });
    std::printf("# %d invoices listed\n", listed);
    // Reports the two medians and their ratio, first the application's code and then the plain
    // version. A ratio above 1 means the application's code takes longer: 30 ms against 20 ms
    // gives 1.5.
    const auto figure = [](const char *name, const char *plainName, const char *ratioName, std::vector<double> &derived,
                           std::vector<double> &plain) {
        const double a = bench::median(derived), p = bench::median(plain);
        bench::report(name, a, "ms");
        bench::report(plainName, p, "ms");
        bench::report(ratioName, a / p, "x");
    };
    figure("payments_apply_list_build", "payments_apply_list_build_plain", "payments_apply_list_build_ratio", build,
           buildPlain);
    // Beside it: the plain loop over every column the list shows.
    bench::report("payments_apply_list_build_plain_all_columns", bench::median(buildPlainAll), "ms");
    // Uses the same build times as the ratio above, but against the loop that fills all 14 fields.
    bench::report("payments_apply_list_build_all_columns_ratio", bench::median(build) / bench::median(buildPlainAll), "x");
    figure("payments_auto_apply", "payments_auto_apply_plain", "payments_auto_apply_ratio", autoApply, autoPlain);
    figure("payments_update_5000", "payments_update_5000_plain", "payments_update_5000_ratio", update, updatePlain);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/payments.fdb")); });
}
