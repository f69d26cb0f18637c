// The till's end of day on an embedded company: station 01 (with station 02,
// which joins its end of day) has a day of 10,000 finished sales, 12,000
// posted payment lines over three methods and 200 cash rows, beside 20,000
// sales and 24,000 payment lines that earlier days took in and station
// 03's own open day of 5,000 sales. CREATE_POSENDOFDAY for station 01,
// committed, against the plain statements it stands for in one committed
// transaction: the header, the marking updates of the day's payment lines,
// sales and cash rows, the aggregate selects of tenders, change, sales and
// cash by type, and the inserts of the lines and their counts. Each run
// works on a fresh copy of the company; the medians of several runs and
// their ratio.
//
//     posday_bench             embedded

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <stdexcept>

namespace {

// Sets the size of the day that gets closed. The 10,000 include the voids, which are sales rows
// without an invoice number or payment line, and the sales that go to station 02.
constexpr int kDaySales = 10000;
// Follows from kDaySales and the rules in sales(): of 10,000 sales 200 are voids, so 9,800 get a
// first line, 2,000 a second and 200 a third, 12,000 together. It creates no rows; the check at
// the end of benchOn() compares against it, so it has to change with kDaySales or with those
// rules.
constexpr int kDayPayments = 12000;
constexpr int kCashRows = 200;
constexpr int kHistorySales = 20000;
// These sales stay without an end of day number on both sides. They are there so that finding the
// day's rows has to go by station too, not by the missing number alone.
constexpr int kOtherStationSales = 5000;
// A run needs two companies, one for the procedure and one for the plain statements, so five runs
// work through ten copies.
constexpr int kRuns = 5;

// Every call is a transaction of its own, so a later statement of the fill finds the rows of the
// earlier ones committed. No parameters are bound: a text with varying parts must be completed
// before it gets here.
void exec(db::Database &d, const QString &Sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, {}, &t); });
}

// Sales of a station as the payment screen leaves them: "Invoiced" with an
// invoice number (every 50th a void), a payment line each but the voids
// (posted), every fifth a second one and every fiftieth a third (12,000
// lines for 10,000 sales); From, Count, the station and the end of day that
// took them in (null: none yet).
void sales(db::Database &d, int From, int Count, const char *Station, const char *Eod)
{
    // The numbers run from From to From + Count - 1, and the remainders of each number decide its
    // rows. D100000 is a void: no invoice number and no payment line. D100001 goes to station 02
    // and gets three lines: CARD 21, CASH 5 and EFTPOS 2. D100002 stays with station 01, has 0.40
    // change and one line, CASH 22. Station is put between quotes but Eod goes in bare, so that
    // the text null becomes an SQL null and 1 a number.
    exec(d, QStringLiteral("execute block as declare i integer = %1; declare s varchar(15); begin "
                           "while (i < %1 + %2) do begin "
                           "  s = 'D' || :i; "
                           "  insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, COMPANYSITE, STATIONID, "
                           "    SALESMODE, ORDERSTYLE, BILLINGCUSTOMER, INVOICENUMBER, SALETOTALAMOUNT, "
                           "    SALECHANGEAMOUNT, APPLYCHANGETOACCOUNT, POSEODNUMBER) values (:s, current_date, "
                           "    iif(mod(:i, 50) = 0, 'NoSale', 'Invoiced'), 'Head Office', "
                           "    iif('%3' = '01' and mod(:i, 5) = 1, '02', '%3'), 'Retail', 'Invoice', 'CASH', "
                           "    iif(mod(:i, 50) = 0, null, 'I' || :i), 20 + mod(:i, 40), iif(mod(:i, 3) = 0, 0.40, 0), 0, "
                           "    %4); "
                           "  if (mod(:i, 50) <> 0) then begin "
                           "    insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTAMOUNT, "
                           "      RECEIPTPRINTED, POSEODNUMBER) values (:s, current_date, "
                           "      iif(mod(:i, 3) = 0, 'CASH', iif(mod(:i, 3) = 1, 'EFTPOS', 'CARD')), 20 + mod(:i, 40), 1, %4); "
                           "    if (mod(:i, 5) = 1) then "
                           "      insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTAMOUNT, "
                           "        RECEIPTPRINTED, POSEODNUMBER) values (:s, current_date, 'CASH', 5, 1, %4); "
                           "    if (mod(:i, 50) = 1) then "
                           "      insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTAMOUNT, "
                           "        RECEIPTPRINTED, POSEODNUMBER) values (:s, current_date, 'EFTPOS', 2, 1, %4); "
                           "  end "
                           "  i = i + 1; end end")
                .arg(From)
                .arg(Count)
                .arg(QLatin1String(Station))
                .arg(QLatin1String(Eod)));
}

// Builds the company that both sides are measured on. The stations, payment methods and the
// earlier day's header go in first, then the sales, then the cash rows, and the index statistics
// come last, when the rows they describe are in place.
void fill(db::Database &d)
{
    // The statements run one by one in the order listed. The last one draws the first end of day
    // number from the generator, and the code after the loop counts on that being 1: the earlier
    // sales are marked with a literal 1 and the header is closed by it.
    for (const char *sql :
         {"insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('CASH', 'CASH')",
          "update POSRULES set CASHPAYMENTMETHOD = 'CASH'",
          "insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, POSSEQUENCE) values ('CASH', 1, 1)",
          "insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, POSSEQUENCE) values ('EFTPOS', 1, 2)",
          "insert into PAYMENTMETHOD (METHODCODE, AVAILABLEINPOS, POSSEQUENCE) values ('CARD', 1, 3)",
          "insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('01', 'Head Office')",
          "insert into POSSTATIONIDS (STATIONID, EODSTATIONID, POSSITENAME) values ('02', '01', 'Head Office')",
          "insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('03', 'Head Office')",
          "execute block as declare v numeric(18,2); begin "
          "  for select v from (select 100.00 as v from rdb$database union all select 50.00 from rdb$database "
          "    union all select 20.00 from rdb$database union all select 10.00 from rdb$database "
          "    union all select 5.00 from rdb$database union all select 2.00 from rdb$database "
          "    union all select 1.00 from rdb$database union all select 0.50 from rdb$database "
          "    union all select 0.20 from rdb$database union all select 0.10 from rdb$database) into :v do "
          "  insert into PAYMENTMETHODDENOMS (METHODCODE, DENOMINATIONNAME, DENOMINATIONVALUE) "
          "  values ('CASH', :v, :v); end",
          // an earlier, closed day
          "insert into POSEODHEADER (POSEODNUMBER, POSEODSTATUS, COMPANYSITE, STATIONID) values "
          "(gen_id(POSEODNO, 1), 'Open', 'Head Office', '01')"})
        exec(d, QLatin1String(sql));
    sales(d, 1, kHistorySales, "01", "1");
    exec(d, QStringLiteral("update POSEODHEADER set POSEODSTATUS = 'Closed' where POSEODNUMBER = 1"));
    // The starting numbers keep the three sets of sales apart, since the sale number is just D and
    // the counter: 1 to 20000, 100000 to 109999 and 200000 to 204999. Larger counts must not let
    // one range run into the next.
    sales(d, 100000, kDaySales, "01", "null");
    sales(d, 200000, kOtherStationSales, "03", "null");
    // The remainder by 4 sets both station and type, so the 200 rows give 50 of each type, and
    // every Cash Drop (Out) belongs to station 02. An end of day that left station 02 out would
    // miss 50 cash rows. The end of day number is not set here; the marking update looks for rows
    // where it is null.
    exec(d, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                           "  insert into POSCASHINANDOUT (COMPANYSITE, OPERATORNAME, STATIONID, CASHTRANSACTIONDATE, "
                           "    CASHTRANSACTIONTIME, CASHTRANSACTIONTYPE, CASHAMOUNT, CASHTRANSACTIONREASON) values "
                           "    ('Head Office', 'Sam', iif(mod(:i, 4) = 0, '02', '01'), current_date, current_time, "
                           "    decode(mod(:i, 4), 0, 'Cash Drop (Out)', 1, 'Cash Drop (In)', 2, 'Pay (In)', 'Pay (Out)'), "
                           "    10 + mod(:i, 7), 'Bench'); "
                           "  i = i + 1; end end")
                .arg(kCashRows));
    // Firebird does not refresh an index's selectivity as rows are inserted. Without these two
    // statements the optimizer would plan the marking updates and the selects by number on figures
    // from before the fill.
    exec(d, QStringLiteral("set statistics index POSPAYMENTS_EOD"));
    exec(d, QStringLiteral("set statistics index POSHEADER_EOD"));
}

// The plain statements of one end of day, in one transaction: its number.
int plainEndOfDay(db::Database &d)
{
    // Declared outside the lambda because the number is needed after the commit, when takenIn()
    // counts by it.
    int eod = 0;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        eod = db::selectValue(d, QStringLiteral("select gen_id(POSEODNO, 1) from rdb$database"), {}, &t).toInt();
        // One map serves all the statements whose only parameter is :N.
        const QVariantMap n{{QStringLiteral("N"), eod}};
        db::execSql(d, QStringLiteral("insert into POSEODHEADER (POSEODNUMBER, POSEODSTATUS, COMPANYSITE, STATIONID, "
                                      "POSEODTIMESTARTED) values (:N, 'Open', 'Head Office', '01', current_timestamp)"),
                    n, &t);
        // A USER_TRANSACTION variable lives until the transaction ends, so it has to be set in
        // this same transaction, and here it is in place before the first marking update. The
        // number is written into the text, not bound.
        db::execSql(d, QStringLiteral("execute block as begin rdb$set_context('USER_TRANSACTION', 'TVN_POSEOD', '%1'); "
                                      "end")
                           .arg(eod),
                    {}, &t);
        // The payment line is matched to a station through its sale, hence the exists. The null
        // test passes over the 24,000 lines of the earlier day, and the station list passes over
        // those of station 03, which leaves 12,000.
        db::execSql(d, QStringLiteral("update POSPAYMENTS P set POSEODNUMBER = :N where POSEODNUMBER is null and "
                                      "RECEIPTPRINTED = 1 and exists (select 1 from POSHEADER H where H.SALENUMBER = "
                                      "P.SALENUMBER and H.STATIONID in ('01', '02'))"),
                    n, &t);
        // NoSale is in the list so that the 200 voids are taken in as well; with Invoiced alone
        // the day would come to 9,800 sales and the final check would fail.
        db::execSql(d, QStringLiteral("update POSHEADER set POSEODNUMBER = :N where POSEODNUMBER is null and SALESTATUS "
                                      "in ('Invoiced', 'NoSale', 'SignOut') and STATIONID in ('01', '02')"),
                    n, &t);
        db::execSql(d, QStringLiteral("update POSCASHINANDOUT set POSEODNUMBER = :N where POSEODNUMBER is null and "
                                      "STATIONID in ('01', '02')"),
                    n, &t);
        // From here on the selects find the day by its number alone. They must run in the same
        // transaction as the updates, as the marks are not committed yet.
        db::Query tenders(&d, QStringLiteral("select PAYMENTMETHOD, sum(PAYMENTAMOUNT) from POSPAYMENTS where "
                                             "POSEODNUMBER = :N group by PAYMENTMETHOD"),
                          &t);
        tenders.setParam(QStringLiteral("N"), eod);
        tenders.execute();
        // The totals are read to the end before the first line is inserted. With the methods of
        // the fill that makes three entries, CASH, EFTPOS and CARD, and so three inserts below.
        QVariantMap byMethod;
        while (tenders.next())
            byMethod.insert(tenders.value(0).toString(), tenders.value(1));
        // Run for the time it takes; the result is not kept. The same holds for the cash select
        // that follows.
        db::selectValue(d, QStringLiteral("select sum(iif(APPLYCHANGETOACCOUNT = 0 and SALECHANGEAMOUNT > 0, "
                                          "SALECHANGEAMOUNT, 0)), count(iif(SALESTATUS = 'Invoiced', 1, null)), "
                                          "sum(iif(SALESTATUS = 'Invoiced', SALETOTALAMOUNT, 0)), count(iif(SALESTATUS "
                                          "= 'NoSale', 1, null)) from POSHEADER where POSEODNUMBER = :N"),
                        n, &t);
        db::selectValue(d, QStringLiteral("select sum(iif(CASHTRANSACTIONTYPE = 'Cash Drop (In)', CASHAMOUNT, 0)), "
                                          "sum(iif(CASHTRANSACTIONTYPE = 'Cash Drop (Out)', CASHAMOUNT, 0)), "
                                          "sum(iif(CASHTRANSACTIONTYPE = 'Pay (In)', CASHAMOUNT, 0)), "
                                          "sum(iif(CASHTRANSACTIONTYPE = 'Pay (Out)', CASHAMOUNT, 0)) from "
                                          "POSCASHINANDOUT where POSEODNUMBER = :N"),
                        n, &t);
        for (auto it = byMethod.cbegin(); it != byMethod.cend(); ++it)
            db::execSql(d, QStringLiteral("insert into POSEODLINES (POSEODNUMBER, POSPAYMENTMETHOD, POSTENDERED) "
                                          "values (:N, :M, :A)"),
                        {{QStringLiteral("N"), eod}, {QStringLiteral("M"), it.key()}, {QStringLiteral("A"), it.value()}},
                        &t);
        // The cross join gives each denomination an Opening and a Closing row: the ten that the
        // fill enters for CASH become 20.
        db::execSql(d, QStringLiteral("insert into POSEODPAYMENTCALC (POSEODNUMBER, PAYMENTMETHOD, OPENINGORCLOSING, "
                                      "DENOMINATIONNAME, DENOMINATIONVALUE) select :N, METHODCODE, S, "
                                      "DENOMINATIONNAME, DENOMINATIONVALUE from PAYMENTMETHODDENOMS cross join (select "
                                      "'Opening' as S from rdb$database union all select 'Closing' from rdb$database)"),
                    n, &t);
    });
    return eod;
}

// Adds up the payment lines, sales and cash rows that carry the given number, 22,200 for a full
// day. It reads in a transaction of its own after the end of day's has finished, and is called
// once the time has been taken, so it does not count towards the result.
int takenIn(db::Database &d, int Eod)
{
    int n = 0;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        n = db::selectValue(d, QStringLiteral("select (select count(*) from POSPAYMENTS where POSEODNUMBER = :N) + "
                                              "(select count(*) from POSHEADER where POSEODNUMBER = :N) + (select "
                                              "count(*) from POSCASHINANDOUT where POSEODNUMBER = :N) from rdb$database"),
                            {{QStringLiteral("N"), Eod}}, &t)
                .toInt();
    });
    return n;
}

// The pages the day's rows live on read once, untimed, on a fresh attachment.
void warm(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Firebird keeps no row count, so count(*) has to visit the table's records, and that
        // brings their pages into the cache. Both sides get the same warm-up before their timer
        // starts.
        for (const char *table : {"POSPAYMENTS", "POSHEADER", "POSCASHINANDOUT"})
            db::selectValue(d, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)), {}, &t);
    });
}

void benchOn(const QString &Folder)
{
    // Each run on a fresh copy of the company, so that no run cleans up
    // the record versions an earlier one left.
    const auto company = [&Folder](int Run) {
        // The run number goes into the file name. The loop passes 2 * run and 2 * run + 1, so the
        // two sides of a run never share a file: run 0 uses posday0 and posday1, run 4 uses
        // posday8 and posday9.
        const QString path = Folder + QStringLiteral("/posday%1.fdb").arg(Run);
        bench::cachedCompany(path, QStringLiteral("posday-10000"), [](const QString &File) {
            bench::makeItemsCompany(File, 10, false);
            bench::fillCompany(File, fill);
        });
        return path;
    };
    std::vector<double> proc, plain;
    int procRows = 0, plainRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Both copies are made before either timer starts, so making them is in neither figure.
        const QString procCompany = company(2 * run), plainCompany = company(2 * run + 1);
        bench::fillCompany(procCompany, [&](db::Database &d) {
            warm(d);
            QElapsedTimer t;
            t.start();
            int eod = 0;
            // The timer is read after this call returns, so the end of the transaction is part of
            // the time, as it is in plainEndOfDay(). The transaction is called tr because t is the
            // timer here.
            db::runInOwnTransaction(d, [&](db::Transaction &tr) {
                // Only station 01 is named; station 02 is tied to it by the EODSTATIONID the fill
                // gave it. The returned number is what takenIn() needs to find the rows.
                eod = db::executeProcedure(d, QStringLiteral("CREATE_POSENDOFDAY"),
                                           {QStringLiteral("Head Office"), QStringLiteral("01")}, &tr)
                          .value(QStringLiteral("POSEODNUMBER"))
                          .toInt();
            });
            proc.push_back(bench::msSince(t));
            procRows = takenIn(d, eod);
        });
        bench::fillCompany(plainCompany, [&](db::Database &d) {
            warm(d);
            QElapsedTimer t;
            t.start();
            const int eod = plainEndOfDay(d);
            plain.push_back(bench::msSince(t));
            plainRows = takenIn(d, eod);
        });
        // A run's two files are removed before the next run makes its own, so the folder does not
        // gather all ten.
        QFile::remove(procCompany);
        QFile::remove(plainCompany);
    }
    // A time counts only if both sides did the same work, so a difference ends the bench before
    // any figure is reported. The expected sum is 12,000 + 10,000 + 200 = 22,200; taking in
    // station 03's sales or missing station 02's would change it. The two counts are those of the
    // last run, as each run overwrites them.
    if (procRows != plainRows || procRows != kDayPayments + kDaySales + kCashRows)
        throw std::runtime_error("the end of day took in " + std::to_string(procRows) + " rows, the plain run " +
                                 std::to_string(plainRows));
    bench::note("pos_eod_rows_taken_in", procRows, "payment lines, sales and cash rows");
    const double m = bench::median(proc), p = bench::median(plain);
    bench::report("pos_eod_create", m, "ms");
    bench::report("pos_eod_create_plain", p, "ms");
    // The procedure's median over the plain one: 2 would mean that the procedure takes twice as
    // long. A plain median of 0 gives 0 in place of a division by zero.
    bench::report("pos_eod_create_ratio", p > 0 ? m / p : 0, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder); });
}
