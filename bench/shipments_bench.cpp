// A shipment of 2,000 lines from 20 purchase orders with 10 charges of
// mixed methods, spread by the database:
//   shipment_regenerate_2000x10  REGENRATE_SHIPMENTCHARGES once, ms
//   shipment_regenerate_ratio    that run against the plain statements of
//                                the same result: the 2,000 line updates
//                                and the one header update, their values
//                                worked out here in db::Decimal and sent
//                                as prepared updates in one transaction
//                                (the lines' own upkeep switched off for
//                                them, as the procedure switches it off)
//   shipment_receive_2000        CREATE_PURCHASERECEIPTS once on that
//                                shipment: 20 receipts, 2,000 lines and
//                                their allocation rows, posted, ms
//   shipment_receive_ratio       that run against plain prepared inserts
//                                of the same receipts, lines and rows and
//                                the same posting updates in one
//                                transaction (the same posting triggers)
// Each figure is the median of rounds (a receipt round is rolled back);
// beside them the procedure's line and header writes, counted by triggers
// of the benchmark's own.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// 20 orders of 100 lines make the 2,000 lines named in the figures. Both versions of each job run
// for the same number of rounds.
constexpr int kOrders = 20;
constexpr int kLinesPerOrder = 100;
constexpr int kRounds = 5;

// Runs one setup statement in a transaction of its own, so the steps that build the shipment do
// not share one.
void run(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// Times one call in milliseconds with the fraction kept: 1,500,000 ns gives 1.5. Whatever the
// caller does around the call, such as starting or ending a transaction, stays out of the figure.
double msOf(const std::function<void()> &Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// One shipment line as the plain version holds it. The first two rows of fields are read from the
// database, while value, foreign, localPrice and the shares are worked out by spread. Charge
// number n has its share at index n - 1.
struct Line {
    qint64 id = 0;
    db::Decimal qty, price, weight, volume, duty, rate;
    db::Decimal value, foreign, localPrice;
    db::Decimal shares[10];
};

// A charge with its amount already in local currency. The number counts from 1 and must stay
// within 10, because it indexes the fixed arrays of shares and totals without a check.
struct Charge {
    int number = 0;
    QString method;
    db::Decimal local;
};

// Takes the column value through its text form, so the sums below are done in Decimal and not in
// floating point.
db::Decimal dec(const QVariant &v)
{
    db::Decimal d;
    db::Decimal::fromString(db::variantText(v), &d);
    return d;
}

// The spread as the procedure makes it, worked out here.
void spread(std::vector<Line> &Lines, const std::vector<Charge> &Charges)
{
    // The rate is foreign currency per local unit, hence the division. A quantity of 2 at 1.62
    // with a rate of 0.6123 gives a foreign value of 3.24, a local value of 5.29 and a local price
    // of 2.6458. The values must be ready before the charges, since the Price and Duty methods use
    // them as their basis.
    for (Line &l : Lines) {
        l.value = (l.qty * l.price).dividedBy(l.rate, 2);
        l.foreign = (l.qty * l.price).rounded(2);
        l.localPrice = l.price.dividedBy(l.rate, 4);
    }
    for (const Charge &c : Charges) {
        // The first pass finds each line's basis under the charge's method, together with the sum
        // of them and the line with the largest. The second pass can only divide once that sum is
        // known.
        std::vector<db::Decimal> bases;
        db::Decimal sum(0);
        size_t largest = 0;
        for (size_t i = 0; i < Lines.size(); ++i) {
            const Line &l = Lines[i];
            db::Decimal b(0);
            // A line without a positive quantity keeps a basis of zero and so draws no share.
            if (l.qty > db::Decimal(0)) {
                if (c.method == QLatin1String("Quantity"))
                    b = l.qty;
                else if (c.method == QLatin1String("Weight"))
                    b = l.qty * l.weight;
                else if (c.method == QLatin1String("Volume"))
                    b = l.qty * l.volume;
                else if (c.method == QLatin1String("Duty"))
                    b = l.value * l.duty;
                else
                    b = l.value;
            }
            // The comparison is strict, so among equal bases the first line stays the largest. The
            // order in which the lines were read therefore decides which one takes the rounding
            // remainder.
            if (bases.empty() || b > bases[largest])
                largest = i;
            bases.push_back(b);
            sum += b;
        }
        // With nothing to spread over, dividing would fail. The charge is left unspread, its
        // shares keep the zeros set by the caller, and the whole amount later appears as a
        // difference on the header.
        if (sum == db::Decimal(0))
            continue;
        // Shares are rounded to 2 decimals and may not add up to the charge, so the remainder goes
        // to the largest line. A charge of 10.00 over three equal bases gives 3.33 each, 9.99 in
        // all, and the first line ends with 3.34.
        db::Decimal given(0);
        for (size_t i = 0; i < Lines.size(); ++i) {
            Lines[i].shares[c.number - 1] = (c.local * bases[i]).dividedBy(sum, 2);
            given += Lines[i].shares[c.number - 1];
        }
        Lines[largest].shares[c.number - 1] += c.local - given;
    }
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/shipments.fdb");
    bench::makeItemsCompany(path, 10, false);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    run(database, QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"));
    // Every fourth order, five of the 20, is in USD. The others have no currency, and further down
    // they are read with a rate of 1.
    for (int o = 1; o <= kOrders; ++o) {
        const QString po = QStringLiteral("PO%1").arg(o);
        run(database, QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, CURRENCYCODE) "
                                     "values ('%1', 'Open', 'Harbour Fasteners', %2)")
                          .arg(po, o % 4 == 0 ? QStringLiteral("'USD'") : QStringLiteral("null")));
        // The moduli differ so that quantity, price, weight and volume vary independently of each
        // other. Line I = 8 gets line number 80, quantity 2, price 10.37, weight 0.3 and volume
        // 0.024. Some weights and volumes come out as zero, so those lines have no basis for the
        // matching charges.
        run(database, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                     "INSERT INTO PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                                     "ORDERUNITPRICE, LINEUNITWEIGHT, LINEUNITVOLUME) VALUES ('%2', :I * 10, "
                                     "'Descriptor', 'D' || :I, MOD(:I, 7) + 1, 1.25 * MOD(:I, 13) + 0.37, "
                                     "0.1 * MOD(:I, 5), 0.003 * MOD(:I, 11)); I = I + 1; END END")
                          .arg(kLinesPerOrder)
                          .arg(po));
    }
    run(database, QStringLiteral("insert into PURCHASESHIPMENTS (SHIPMENTNUMBER, SHIPMENTREFERENCE) values (1, 'Bench')"));
    // The rate is set under the same condition as the currency above, so exactly the USD orders
    // carry 0.6123.
    for (int o = 1; o <= kOrders; ++o)
        run(database, QStringLiteral("insert into PURCHASESHIPMENTORDERS (SHIPMENTNUMBER, ORDERNUMBER, EXCHANGERATE) "
                                     "values (1, 'PO%1', %2)")
                          .arg(o)
                          .arg(o % 4 == 0 ? QStringLiteral("0.6123") : QStringLiteral("null")));
    // No statement here inserts shipment lines; this update counts on the order rows just added
    // having brought them in. The duty is 0, 2.5 or 5 percent: line number 10 leaves 1 when
    // divided by 3 and gets 2.5.
    run(database, QStringLiteral("update PURCHASESHIPMENTLINES set LINEDUTYPERCENT = mod(LINENUMBER, 3) * 2.5"));
    const char *methods[] = {"Price", "Quantity", "Weight", "Volume", "Duty"};
    // Ten charges go twice through the five methods. Charge 3 is by Weight for 317.21 EUR at 0.55;
    // charges 6 and 9 are in EUR too. The cents are padded to two digits, so charge 1 becomes
    // 117.07 and not 117.7.
    for (int n = 1; n <= 10; ++n)
        run(database, QStringLiteral("insert into PURCHASESHIPMENTCHARGES (SHIPMENTNUMBER, CHARGECODE, ALLOCATIONMETHOD, "
                                     "CHARGEAMOUNT, CURRENCYCODE, EXCHANGERATE) values (1, 'C%1', '%2', %3, %4, %5)")
                          .arg(n)
                          .arg(QLatin1String(methods[(n - 1) % 5]))
                          .arg(QStringLiteral("%1.%2").arg(100 * n + 17).arg(n * 7 % 100, 2, 10, QLatin1Char('0')))
                          .arg(n % 3 == 0 ? QStringLiteral("'EUR'") : QStringLiteral("null"))
                          .arg(n % 3 == 0 ? QStringLiteral("0.55") : QStringLiteral("null")));
    // The benchmark's own counters of the writes the procedure makes.
    run(database, QStringLiteral("create trigger BENCH_HEADERWRITES for PURCHASESHIPMENTS after update as begin "
                                 "rdb$set_context('USER_TRANSACTION', 'BENCH_HW', coalesce(cast(rdb$get_context("
                                 "'USER_TRANSACTION', 'BENCH_HW') as integer), 0) + 1); end"));
    // The count lives in the transaction's context, so it starts anew with each transaction; an
    // unset variable is null, which coalesce turns into 0. The triggers stay in place for the rest
    // of the run, so the plain updates bear their cost just as the procedure does.
    run(database, QStringLiteral("create trigger BENCH_LINEWRITES for PURCHASESHIPMENTLINES after update as begin "
                                 "rdb$set_context('USER_TRANSACTION', 'BENCH_LW', coalesce(cast(rdb$get_context("
                                 "'USER_TRANSACTION', 'BENCH_LW') as integer), 0) + 1); end"));

    // The procedure.
    std::vector<double> procedure;
    int headerWrites = 0;
    int lineWrites = 0;
    for (int r = 0; r < kRounds; ++r)
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            // Only the procedure call is timed, not the end of the transaction. The counters are
            // read after the timing but inside the same transaction, because their context ends
            // with it.
            procedure.push_back(msOf([&] {
                db::execSql(database, QStringLiteral("execute procedure REGENRATE_SHIPMENTCHARGES(1)"), {}, &t);
            }));
            // Overwritten in each round, so the figure noted at the end is that of the last round.
            // A counter that was never set comes back null and reads as 0.
            headerWrites = db::selectValue(database, QStringLiteral("select rdb$get_context('USER_TRANSACTION', "
                                                                    "'BENCH_HW') from rdb$database"), {}, &t).toInt();
            lineWrites = db::selectValue(database, QStringLiteral("select rdb$get_context('USER_TRANSACTION', "
                                                                  "'BENCH_LW') from rdb$database"), {}, &t).toInt();
        });

    // The plain statements: what the procedure reads, spread here, written
    // by prepared updates in one transaction.
    std::vector<double> plain;
    for (int r = 0; r < kRounds; ++r)
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            // The timed part covers reading the lines and charges, the spread and all the writes,
            // since the procedure has to do its reading and arithmetic too.
            plain.push_back(msOf([&] {
                // Must come before the line updates, and again in every round, as the setting
                // lasts only as long as the transaction.
                db::execSql(database, QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'TVN_SHIPMENTREGEN', "
                                                     "'1') from rdb$database"), {}, &t);
                std::vector<Line> lines;
                lines.reserve(kOrders * kLinesPerOrder);
                // An order without a currency gets the rate 1, so that spread can divide by the
                // rate on every line. The fixed sort order keeps the choice between equally large
                // lines the same from round to round.
                db::Query read(&database, QStringLiteral(
                    "select L.SYSUNIQUEID, L.RECEIPTQTY, L.RECEIPTUNITPRICE, L.LINEUNITWEIGHT, L.LINEUNITVOLUME, "
                    "L.LINEDUTYPERCENT, iif(trim(coalesce(O.CURRENCYCODE, '')) = '', 1, O.EXCHANGERATE) "
                    "from PURCHASESHIPMENTLINES L join PURCHASESHIPMENTORDERS O on O.SHIPMENTNUMBER = L.SHIPMENTNUMBER "
                    "and O.ORDERNUMBER = L.ORDERNUMBER where L.SHIPMENTNUMBER = 1 "
                    "order by L.ORDERNUMBER, L.LINENUMBER, L.SYSUNIQUEID"), &t);
                read.execute();
                while (read.next()) {
                    Line l;
                    l.id = read.value(0).toLongLong();
                    l.qty = dec(read.value(1));
                    l.price = dec(read.value(2));
                    l.weight = dec(read.value(3));
                    l.volume = dec(read.value(4));
                    l.duty = dec(read.value(5));
                    l.rate = dec(read.value(6));
                    // A charge that cannot be spread never writes its shares, and these are still
                    // summed and sent with the others, so they need a definite zero.
                    for (db::Decimal &s : l.shares)
                        s = db::Decimal(0);
                    lines.push_back(l);
                }
                read.close();
                std::vector<Charge> charges;
                db::Query chargeRead(&database, QStringLiteral("select CHARGENUMBER, ALLOCATIONMETHOD, LOCALCHARGEAMOUNT "
                                                               "from PURCHASESHIPMENTCHARGES where SHIPMENTNUMBER = 1"),
                                     &t);
                chargeRead.execute();
                while (chargeRead.next())
                    charges.push_back({chargeRead.value(0).toInt(), chargeRead.value(1).toString(),
                                       dec(chargeRead.value(2))});
                chargeRead.close();
                spread(lines, charges);
                // arg replaces every occurrence of %1 in a piece, so column number and parameter
                // number stay in step: for 3 it adds CHARGEVALUE3 = :S3. The loop that sets the
                // parameters has to cover the same 1 to 10.
                QString set = QStringLiteral("LOCALRECEIPTUNITPRICE = :LP, CHARGESUNITCOST = :CU, LANDEDUNITCOST = :LC");
                for (int n = 1; n <= 10; ++n)
                    set += QStringLiteral(", CHARGEVALUE%1 = :S%1").arg(n);
                db::Query update(&database, QStringLiteral("update PURCHASESHIPMENTLINES set ") + set +
                                                QStringLiteral(" where SYSUNIQUEID = :ID"), &t);
                // Prepared once and then executed for each line with new parameters; this is what
                // makes it a fair lower mark for the procedure.
                update.prepare();
                // The applied sums gather, per charge, what the lines really received. The header
                // sets them against the charge amounts.
                db::Decimal totalValue(0), totalForeign(0), applied[10];
                for (db::Decimal &a : applied)
                    a = db::Decimal(0);
                for (const Line &l : lines) {
                    db::Decimal sum(0);
                    for (int n = 0; n < 10; ++n) {
                        sum += l.shares[n];
                        applied[n] += l.shares[n];
                        update.setParam(QStringLiteral("S%1").arg(n + 1), QVariant::fromValue(l.shares[n]));
                    }
                    // The line's charges per unit, to 4 decimals: 5.00 over a quantity of 3 gives
                    // 1.6667. A line without a positive quantity gets 0, which also avoids
                    // dividing by zero. Landed cost is the local price plus this figure.
                    const db::Decimal unit = l.qty > db::Decimal(0) ? sum.dividedBy(l.qty, 4) : db::Decimal(0);
                    update.setParam(QStringLiteral("LP"), QVariant::fromValue(l.localPrice));
                    update.setParam(QStringLiteral("CU"), QVariant::fromValue(unit));
                    update.setParam(QStringLiteral("LC"), QVariant::fromValue(l.localPrice + unit));
                    update.setParam(QStringLiteral("ID"), l.id);
                    update.execute();
                    totalValue += l.value;
                    totalForeign += l.foreign;
                }
                QString head = QStringLiteral("ORDERNETTVALUE = :F, LOCALORDERNETTVALUE = :V, LOCALCHARGESNETTVALUE = :C, "
                                              "LOCALSHIPMENTNETTVALUE = :T, CHARGESOUTOFBALANCE = :O");
                for (int n = 1; n <= 10; ++n)
                    head += QStringLiteral(", CHARGEVALUE%1 = :T%1, CHARGELINEVALUE%1 = :A%1, CHARGEDIFFVALUE%1 = :D%1")
                                .arg(n);
                db::Query header(&database, QStringLiteral("update PURCHASESHIPMENTS set ") + head +
                                                QStringLiteral(" where SHIPMENTNUMBER = 1"), &t);
                db::Decimal charged(0);
                int out = 0;
                // Numbers without a charge stay at zero on both sides and so count as balanced.
                db::Decimal total[10];
                for (db::Decimal &x : total)
                    x = db::Decimal(0);
                for (const Charge &c : charges) {
                    total[c.number - 1] = c.local;
                    charged += c.local;
                }
                // The difference is the charge less what the lines took. Since spread gives the
                // remainder to one line, a charge with any basis balances exactly. One without a
                // basis, say 317.21 by Weight over lines that weigh nothing, shows applied 0,
                // difference 317.21, and adds one to the out-of-balance count.
                for (int n = 0; n < 10; ++n) {
                    header.setParam(QStringLiteral("T%1").arg(n + 1), QVariant::fromValue(total[n]));
                    header.setParam(QStringLiteral("A%1").arg(n + 1), QVariant::fromValue(applied[n]));
                    header.setParam(QStringLiteral("D%1").arg(n + 1), QVariant::fromValue(total[n] - applied[n]));
                    if (!(total[n] == applied[n]))
                        ++out;
                }
                header.setParam(QStringLiteral("F"), QVariant::fromValue(totalForeign));
                header.setParam(QStringLiteral("V"), QVariant::fromValue(totalValue));
                header.setParam(QStringLiteral("C"), QVariant::fromValue(charged));
                header.setParam(QStringLiteral("T"), QVariant::fromValue(totalValue + charged));
                header.setParam(QStringLiteral("O"), out);
                header.execute();
            }));
        });

    // Receipt and close: the procedure, then the plain statements of the
    // same result; each round rolled back so that the next finds the
    // shipment open again.
    const auto rolledBack = [&](const std::function<void(db::Transaction &)> &Work) {
        db::Transaction t(&database, db::TransactionParams::write());
        t.start();
        const double ms = msOf([&] { Work(t); });
        t.rollback();
        return ms;
    };
    std::vector<double> receive;
    for (int r = 0; r < kRounds; ++r)
        receive.push_back(rolledBack([&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("execute procedure CREATE_PURCHASERECEIPTS(1)"), {}, &t);
        }));
    // A shipment line kept as plain column values, with its allocation rows. The values are
    // addressed by position, so their order must follow the select lists below and the parameter
    // name lists used for the inserts.
    struct ShipLine {
        QVariantList values;
        QList<QVariantList> rows;
    };
    QList<ShipLine> shipLines;
    // Read once before the timed rounds, so the plain receipt figure holds only the writing and
    // none of the reading.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Sorting by order number keeps the lines of an order together, which the receipt loop
        // depends on: it starts a new receipt whenever the number changes. Text order puts PO10
        // before PO2, which does no harm, as only the grouping matters.
        db::Query read(&database, QStringLiteral(
            "select L.ORDERNUMBER, L.LINENUMBER, L.CODETYPE, L.LINECODE, L.LINEDESCRIPTION, L.LINEUNIT, "
            "L.RECEIPTQTY, L.RECEIPTUNITPRICE, L.ORDERUNITPRICE, L.LANDEDUNITCOST, L.PURCHASELINESYSUNIQUEID, "
            "L.SYSUNIQUEID from PURCHASESHIPMENTLINES L where L.SHIPMENTNUMBER = 1 and L.RECEIPTQTY <> 0 "
            "order by L.ORDERNUMBER, L.LINENUMBER"), &t);
        read.execute();
        while (read.next()) {
            ShipLine l;
            // The first 11 columns are kept. The twelfth, the line's own id, serves only to look
            // up its allocation rows.
            for (int c = 0; c < 11; ++c)
                l.values << read.value(c);
            db::Query rows(&database, QStringLiteral(
                "select ALLOCATIONTYPE, ALLOCATIONREFERENCE, ALLOCATIONQTY, RECEIPTQTYTODATE, RECEIPTQTY, "
                "RECEIPTWAREHOUSE, RECEIPTLOCATION, SOURCESYSUNIQUEID, PURCHASEALLOCSYSUNIQUEID from "
                "PURCHASESHIPMENTLALLOC where HEADERSYSUNIQUEID = :H and RECEIPTQTY <> 0 order by SYSUNIQUEID"), &t);
            rows.setParam(QStringLiteral("H"), read.value(11));
            rows.execute();
            while (rows.next()) {
                QVariantList row;
                for (int c = 0; c < 9; ++c)
                    row << rows.value(c);
                l.rows << row;
            }
            shipLines << l;
        }
    });
    std::vector<double> plainReceive;
    for (int r = 0; r < kRounds; ++r)
        plainReceive.push_back(rolledBack([&](db::Transaction &t) {
            // The insert returns the new receipt number, which the lines, the allocation rows and
            // the posting update of that receipt all need.
            db::Query header(&database, QStringLiteral(
                "insert into PURCHASERECEIPTS (RECEIPTSTYLE, CREATEDFROM, SUPPLIER, ORDERNUMBER, RECEIPTDATE, "
                "RECEIPTREFERENCE, CURRENCYCODE, EXCHANGERATE, CREATEPURCHASEINVOICE, POSTPURCHASEINVOICE) values "
                "('Receipts for Order', 'Shipment', 'Harbour Fasteners', :PO, current_date, 'Shipment 1', null, 1, 0, 0) "
                "returning RECEIPTNUMBER"), &t);
            db::Query line(&database, QStringLiteral(
                "insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                "LINEDESCRIPTION, LINEUNIT, RECEIPTQTY, RECEIPTUNITPRICE, ORDERUNITPRICE, LANDEDUNITCOST, "
                "PURCHASELINESYSUNIQUEID) values (:R, :PO, :LN, :CT, :CODE, :D, :U, :Q, :P, :OP, :LC, :PL) "
                "returning SYSUNIQUEID"), &t);
            db::Query row(&database, QStringLiteral(
                "insert into PURCHASERECEIPTALLOCATIONS (RECEIPTNUMBER, ORDERNUMBER, CODETYPE, LINECODE, "
                "ALLOCATIONTYPE, ALLOCATIONREFERENCE, ALLOCATIONQTY, RECEIPTQTYTODATE, RECEIPTQTY, RECEIPTWAREHOUSE, "
                "RECEIPTLOCATION, SOURCESYSUNIQUEID, PURCHASEALLOCSYSUNIQUEID, HEADERSYSUNIQUEID) values (:R, :PO, "
                ":CT, :CODE, :K, :REF, :AQ, :TD, :Q, :WH, :LOC, :SRC, :PA, :H)"), &t);
            // The status change is what sets off the posting triggers, so it runs only after all
            // lines and allocation rows of the receipt are in.
            db::Query post(&database, QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where "
                                                     "RECEIPTNUMBER = :R"), &t);
            QString order;
            QVariant receipt;
            for (const ShipLine &l : shipLines) {
                // A change of order number closes the receipt in hand and opens the next. On the
                // first line receipt is still an invalid QVariant, so there is nothing to post
                // yet. With 20 orders, 19 receipts are posted here and the last one after the
                // loop.
                if (l.values.at(0).toString() != order) {
                    if (receipt.isValid()) {
                        post.setParam(QStringLiteral("R"), receipt);
                        post.execute();
                    }
                    order = l.values.at(0).toString();
                    header.setParam(QStringLiteral("PO"), order);
                    header.execute();
                    receipt = header.value(0);
                }
                // These names stand in the order of the 11 stored columns: position 0 is the order
                // number for PO, position 7 the receipt price for P, position 9 the landed cost
                // for LC.
                const char *names[] = {"PO", "LN", "CT", "CODE", "D", "U", "Q", "P", "OP", "LC", "PL"};
                line.setParam(QStringLiteral("R"), receipt);
                for (int c = 0; c < 11; ++c)
                    line.setParam(QLatin1String(names[c]), l.values.at(c));
                line.execute();
                // The id of the line just inserted, taken before its allocation rows because each
                // of them refers to it through H.
                const QVariant lineId = line.value(0);
                // In the order of the nine columns stored for each row. The code type and line
                // code are not among them and come from the line, at positions 2 and 3.
                const char *rowNames[] = {"K", "REF", "AQ", "TD", "Q", "WH", "LOC", "SRC", "PA"};
                for (const QVariantList &values : l.rows) {
                    row.setParam(QStringLiteral("R"), receipt);
                    row.setParam(QStringLiteral("PO"), order);
                    row.setParam(QStringLiteral("CT"), l.values.at(2));
                    row.setParam(QStringLiteral("CODE"), l.values.at(3));
                    row.setParam(QStringLiteral("H"), lineId);
                    for (int c = 0; c < 9; ++c)
                        row.setParam(QLatin1String(rowNames[c]), values.at(c));
                    row.execute();
                }
            }
            // No further change of order follows the last line, so its receipt is posted here.
            // With no lines at all there is no receipt, and the step is left out.
            if (receipt.isValid()) {
                post.setParam(QStringLiteral("R"), receipt);
                post.execute();
            }
            // The setting and the status update share one block and so one transaction, with the
            // setting made first so that it is in force when the update's triggers run.
            db::execSql(database, QStringLiteral("execute block as declare d integer; begin d = rdb$set_context("
                                                 "'USER_TRANSACTION', 'TVN_SHIPMENTCLOSING', '1'); update "
                                                 "PURCHASESHIPMENTS set SHIPMENTSTATUS = 'Closed' where "
                                                 "SHIPMENTNUMBER = 1; end"), {}, &t);
        }));

    // A ratio above 1 means that the procedure took longer than the plain statements: 300 ms
    // against 150 ms gives 2. Ratios are taken from the two medians, not round by round.
    const double procedureMs = bench::median(procedure);
    const double plainMs = bench::median(plain);
    bench::report("shipment_regenerate_2000x10", procedureMs, "ms");
    bench::report("shipment_regenerate_ratio", procedureMs / plainMs, "x");
    bench::note("shipment_regenerate_line_writes", lineWrites, "line updates by the procedure");
    bench::note("shipment_regenerate_header_writes", headerWrites, "header updates by the procedure");
    bench::note("shipment_plain_ms", plainMs, "ms of the plain statements");
    const double receiveMs = bench::median(receive);
    const double plainReceiveMs = bench::median(plainReceive);
    bench::report("shipment_receive_2000", receiveMs, "ms");
    bench::report("shipment_receive_ratio", receiveMs / plainReceiveMs, "x");
    bench::note("shipment_receive_plain_ms", plainReceiveMs, "ms of the plain inserts and posting updates");
    return 0;
}
