// Bank deposits on an embedded company whose bank account BNZ has 10,000
// payments not yet banked:
// - building "Payments Selection" against the plain selects of the same
//   rows into a MemTable;
// - updating all 10,000 ticked rows (the database stamping each payment and
//   keeping the batch's amount) against the same inserts, with the batch
//   rows' trigger off, plus the stamping updates and the amount as plain
//   statements, in one transaction each, rolled back so that the runs take
//   turns on the same rows. Each figure is the median of the runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/document.h"
#include "invoicing/frmbankdeposits.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Also the number of rows the selection must hold in each run. The names of the reported figures
// spell out 10000 and have to follow a change here.
constexpr int kPayments = 10000;
constexpr int kRuns = 3;

// BANKINGNUMBER is left out of the payments and stays null, which is what marks them as not yet
// banked. The dates repeat every 300 payments and the amounts run from 10 to 99: payment 95 is 10
// + 5 = 15. All 10,000 add up to 544,610. Batch 1 is made here because both ways of updating write
// to it.
const QString kFill = QStringLiteral(
    "execute block as declare i integer; "
    "begin "
    "  insert into PAYMENTACCOUNTS (ACCOUNTCODE, ACCOUNTDESCRIPTION) values ('BNZ', 'BNZ cheque'); "
    "  insert into BANKDEPOSITS (BANKINGNUMBER, PAYMENTACCOUNT) values (1, 'BNZ'); "
    "  i = 1; "
    "  while (i <= %1) do begin "
    "    insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, PAYMENTSTYLE, "
    "    BANKINGMETHOD, PAYMENTACCOUNT, PAYMENTMETHOD, PAYMENTREFERENCE) values (:i, dateadd(mod(:i, 300) day to "
    "    date '2026-01-01'), 'C' || mod(:i, 500), 10 + mod(:i, 90), 'Received Payment', 'Using Bank Deposit', "
    "    'BNZ', 'Cheque', 'Chq ' || :i); "
    "    i = i + 1; "
    "  end "
    "end");

// Read in nanoseconds to keep the fraction: 2,500,000 ns gives 2.5 ms, where whole milliseconds
// would lose the half.
double elapsedMs(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

// The plain selects of the same rows into the same table.
void plainSelection(db::Database &d, db::Transaction *t, db::MemTable &table)
{
    // Payments come first, then deposits, each in order of date and number. kFill adds no
    // deposits, so the second select costs its execution but is not expected to bring rows.
    const QString sqls[] = {
        QStringLiteral("select 'Payment', PAYMENTNUMBER, PAYMENTDATE, PAYMENTAMOUNT, PAYMENTMETHOD, PAYMENTREFERENCE, "
                       "CUSTOMER from CUSTOMERPAYMENTS where BANKINGNUMBER is null and PAYMENTACCOUNT = 'BNZ' and "
                       "PAYMENTSTYLE = 'Received Payment' and BANKINGMETHOD = 'Using Bank Deposit' "
                       "order by PAYMENTDATE, PAYMENTNUMBER"),
        QStringLiteral("select 'Deposit', DEPOSITNUMBER, DEPOSITDATE, DEPOSITAMOUNT, PAYMENTMETHOD, PAYMENTREFERENCE, "
                       "CUSTOMER from CUSTOMERDEPOSITS where BANKINGNUMBER is null and PAYMENTACCOUNT = 'BNZ' and "
                       "BANKINGMETHOD = 'Using Bank Deposit' order by DEPOSITDATE, DEPOSITNUMBER")};
    // Matched to the select columns by position, so the order here and in both selects must stay
    // the same. A deposit's number and date go into the same fields as a payment's.
    const char *fields[] = {"PAYMENTORDEPOSIT", "PAYORDEPNUMBER", "PAYMENTDATE", "PAYMENTAMOUNT", "PAYMENTMETHOD",
                            "PAYMENTREFERENCE", "CUSTOMER"};
    for (const QString &sql : sqls) {
        db::Query q(&d, sql, t);
        q.execute();
        while (q.next()) {
            table.append();
            // Rows start unticked; tickAll sets them later, outside the timing.
            table.fieldByName(QStringLiteral("SelectLine")).setValue(false);
            for (int i = 0; i < 7; ++i)
                table.fieldByName(QLatin1String(fields[i])).setValue(q.value(i));
            table.post();
        }
        q.close();
    }
}

// Ticks every row. plainUpdate does not look at SelectLine and writes all rows, so the two updates
// do the same work only when nothing is left unticked.
void tickAll(db::MemTable &table)
{
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        table.fieldByName(QStringLiteral("SelectLine")).setValue(true);
        table.post();
    }
}

// The same inserts without the rows' trigger, the stamps and the amount.
void plainUpdate(db::Database &d, db::Transaction &t, db::MemTable &table)
{
    // Both statements are set up once, before the loop, and only their parameters change from row
    // to row. The batch number is fixed at 1, the same batch that WriteBankDepositRows is given.
    db::Query insert(&d,
                     QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, "
                                    "PAYMENTDATE, PAYMENTAMOUNT, PAYMENTMETHOD, PAYMENTREFERENCE, CUSTOMER) values "
                                    "(1, :K, :N, :D, :A, :M, :R, :C)"),
                     &t);
    // Stamps CUSTOMERPAYMENTS only, so the table must hold payments alone: a deposit's number
    // would be looked up among the payment numbers.
    db::Query stamp(&d, QStringLiteral("update CUSTOMERPAYMENTS set BANKINGNUMBER = 1 where PAYMENTNUMBER = :N"), &t);
    // Added up as a decimal, so that no binary rounding creeps into the amount over 10,000
    // additions.
    db::Decimal total(0);
    // Reads the rows by index and so needs no cursor movement in the table.
    for (int r = 0; r < table.recordCount(); ++r) {
        insert.setParam(QStringLiteral("K"), table.valueAt(r, QStringLiteral("PAYMENTORDEPOSIT")));
        insert.setParam(QStringLiteral("N"), table.valueAt(r, QStringLiteral("PAYORDEPNUMBER")));
        insert.setParam(QStringLiteral("D"), table.valueAt(r, QStringLiteral("PAYMENTDATE")));
        insert.setParam(QStringLiteral("A"), table.valueAt(r, QStringLiteral("PAYMENTAMOUNT")));
        insert.setParam(QStringLiteral("M"), table.valueAt(r, QStringLiteral("PAYMENTMETHOD")));
        insert.setParam(QStringLiteral("R"), table.valueAt(r, QStringLiteral("PAYMENTREFERENCE")));
        insert.setParam(QStringLiteral("C"), table.valueAt(r, QStringLiteral("CUSTOMER")));
        insert.execute();
        stamp.setParam(QStringLiteral("N"), table.valueAt(r, QStringLiteral("PAYORDEPNUMBER")));
        stamp.execute();
        total = total + documents::decimalValue(table.valueAt(r, QStringLiteral("PAYMENTAMOUNT")));
    }
    // Written once with the finished total, not after each row.
    db::execSql(d, QStringLiteral("update BANKDEPOSITS set BANKINGAMOUNT = :A where BANKINGNUMBER = 1"),
                {{QStringLiteral("A"), QVariant::fromValue(total)}}, &t);
}

// Switches the trigger in a transaction of its own, because the change has to be committed before
// the next measured transaction begins. It is called between those transactions and never inside
// one.
void setBatchRowTrigger(db::Database &d, bool Active)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger BANKDEPOSITTRANS_RULES ") + (Active ? "active" : "inactive"), {}, &t);
    });
}

// Measures the selection first and the updates after it, because the updates need the rows that
// the selection leaves in the table. Both parts use one module and one table.
void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, kFill.arg(kPayments), {}, &t); });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &d = *dm.IBDatabase;

    std::vector<double> screenMs, plainMs, updateS, plainUpdateS;
    db::MemTable table;
    // The fields have to be defined before the table is opened.
    invoicing::DefineBankDepositSelection(table);
    table.open();
    for (int run = 0; run < kRuns; ++run) {
        // Emptied before the clock starts, so that clearing the previous run's rows is not
        // counted.
        table.emptyTable();
        QElapsedTimer timer;
        timer.start();
        invoicing::FillBankDepositSelection(table, QStringLiteral("BNZ"), dm.ReadTransaction);
        screenMs.push_back(elapsedMs(timer));
        // Checked after the time is taken. A selection with rows missing would be compared with a
        // plain select that did more work, so the benchmark stops here instead.
        if (table.recordCount() != kPayments)
            throw std::runtime_error("the selection does not hold every payment");
        // plainSelection only appends; without this the table would end up with 20,000 rows.
        table.emptyTable();
        timer.restart();
        plainSelection(d, dm.ReadTransaction, table);
        plainMs.push_back(elapsedMs(timer));
    }
    // The rows ticked here are those plainSelection loaded in the last run. The same table then
    // serves both updates in every run.
    tickAll(table);
    // The block around each transaction ends it, and destroys its object, before the trigger is
    // switched.
    for (int run = 0; run < kRuns; ++run) {
        {
            db::Transaction t(&d, db::TransactionParams::write());
            t.start();
            QElapsedTimer timer;
            timer.start();
            invoicing::WriteBankDepositRows(t, 1, table);
            // The time is taken before the amount is read and before the rollback, so it covers
            // the writing of the rows alone.
            updateS.push_back(double(timer.nsecsElapsed()) / 1e9);
            // Read through the same transaction, since the batch's new amount is not committed and
            // disappears with the rollback.
            const QString amount = db::variantText(db::selectValue(
                d, QStringLiteral("select BANKINGAMOUNT from BANKDEPOSITS where BANKINGNUMBER = 1"), {}, &t));
            if (run == 0)
                std::printf("# batch amount %s\n", qPrintable(amount));
            // Takes back the batch rows, the stamps and the amount, so that the payments are
            // unbanked again for the plain update and for the next run.
            t.rollback();
        }
        // With the trigger on, the plain inserts would also set off the work that plainUpdate does
        // with its own statements, and it would be counted twice.
        setBatchRowTrigger(d, false);
        {
            db::Transaction t(&d, db::TransactionParams::write());
            t.start();
            QElapsedTimer timer;
            timer.start();
            plainUpdate(d, t, table);
            plainUpdateS.push_back(double(timer.nsecsElapsed()) / 1e9);
            t.rollback();
        }
        // Back on before the next run, because the stamps and the amount of WriteBankDepositRows
        // depend on it.
        setBatchRowTrigger(d, true);
    }
    const double screen = bench::median(screenMs), plain = bench::median(plainMs);
    // From here on the name plainUpdate means this median and hides the function of the same name.
    const double update = bench::median(updateS), plainUpdate = bench::median(plainUpdateS);
    bench::report("bankdeposits_selection_10000", screen, "ms");
    bench::report("bankdeposits_selection_plain", plain, "ms");
    // Above 1 the program's own routine is the slower: 30 ms against 20 ms gives 1.5.
    bench::report("bankdeposits_selection_ratio", screen / plain, "x");
    bench::report("bankdeposits_update_10000", update, "s");
    bench::report("bankdeposits_update_plain", plainUpdate, "s");
    bench::report("bankdeposits_update_ratio", update / plainUpdate, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/bankdeposits.fdb")); });
}
