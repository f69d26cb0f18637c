// One-step invoicing of a 500-line counter order: AUTOPICK_ONESTEPLINES
// picking every line through the stock path and writing its invoice, in one
// transaction, beside the same picks, invoice header, group, invoice lines
// and stock-detail rows inserted from the client in one transaction (each
// row one prepared statement, the tables' own triggers running alike).
// Each figure is the median of three rounds on orders of their own, the
// two taking turns which goes first.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/deliveryops.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDate>
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Builds a company with six counter orders of 500 lines and invoices them in pairs, one through
// the stored one-step routine and one through client inserts. fill must run first, because both
// sides read the sales lines it makes. oneStep and plainInserts return milliseconds, which benchOn
// collects round by round and reduces to medians. An order is used by one side in one round, so
// neither side meets lines that are already picked. This constant also sets the number of items
// made and the line count that oneStep checks.
constexpr int kLines = 500;
// fill makes 2 * kRounds orders, two for a round, so raising this needs no other change: 3 rounds
// use SO1 to SO6.
constexpr int kRounds = 3;

void run(db::Database &d, const QString &sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
}

// The number is not padded: 1 gives SO1. fill and benchOn both go through here, so the orders made
// and the orders timed carry the same names.
QString orderNo(int i)
{
    return QStringLiteral("SO%1").arg(i);
}

void fill(db::Database &d)
{
    // The order lines below carry the tax this rate gives: 15 % of the unit price 2.5 is 0.375.
    run(d, QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
    // Both sides pick from the same place: the items' issue default.
    run(d, QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
    run(d, QStringLiteral("update ITEMMASTER set DEFAULTISSUEWHOUSE = 'MAIN', DEFAULTISSUELOCATION = 'A1'"));
    run(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Quay Cafe')"));
    // The headers below are inserted with this ORDERTYPE and with the customer above, so both rows
    // are in place before the first order.
    run(d, QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE, INVOICINGSTYLE) "
                          "values ('ONESTEP', 'Manual', 'Open', 'Counter', 'One Step')"));
    for (int o = 1; o <= 2 * kRounds; ++o) {
        // One transaction holds an order's header and its 500 lines, the header going in first.
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d,
                        QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTYLE, CUSTOMER, "
                                       "ORDERSTATUS, ORDERDATE) values (:N, 'ONESTEP', 'Counter', 'Quay Cafe', 'Open', "
                                       "current_date)"),
                        {{QStringLiteral("N"), orderNo(o)}}, &t);
            // Prepared once for an order and executed for its lines; only the order number, line
            // number and item code vary. ONESTEPPICKQTY equals ORDERQTY, both 2, so a line is
            // asked for in full, the quantity plainInserts writes too.
            db::Query line(&d,
                           QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                          "LINEDESCRIPTION, LINEUNIT, LINESTATUS, ORDERQTY, TAXCODE, ORDERUNITPRICE, "
                                          "ORDERUNITTAX, TOTALPICKEDQTY, TOTALINVOICEDQTY, ONESTEPPICKQTY) values (:O, "
                                          ":N, 'Item Code', :C, 'Bolt', 'EA', 'Open', 2, 'GST', 2.5, 0.375, 0, 0, 2)"),
                           &t);
            for (int i = 1; i <= kLines; ++i) {
                line.setParam(QStringLiteral("O"), orderNo(o));
                // Line numbers go in steps of ten, from 10 to 5000.
                line.setParam(QStringLiteral("N"), i * 10);
                line.setParam(QStringLiteral("C"), QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0')));
                line.execute();
            }
        });
    }
}

double oneStep(db::Database &database, const QString &order)
{
    QElapsedTimer t;
    t.start();
    // Filled in by the call with the number of the invoice it wrote, which the count below needs.
    QString number;
    documents::AutoPickOneStepInvoice(order, QDate::currentDate(), number);
    // Read before the check, so the counting query is not part of the figure. Nanoseconds divided
    // by 1e6 keep the fraction of a millisecond.
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const int lines = db::selectValue(database,
                                      QStringLiteral("select count(*) from SALESINVOICELINES where INVOICENUMBER=:N"),
                                      {{QStringLiteral("N"), number}})
                          .toInt();
    // An invoice short of lines would give a time for less work than the plain side does. The
    // exception leaves benchOn before it reports a figure.
    if (lines != kLines)
        throw std::runtime_error("the one-step invoice does not hold every line");
    return ms;
}

// The same rows written from the client, one statement each.
double plainInserts(db::Database &database, const QString &order, int round)
{
    // What the inserts need from a sales line: its key, which the pick and the invoice line point
    // back to, its item code and its line number.
    struct Line {
        qint64 id;
        QString code;
        int lineNo;
    };
    std::vector<Line> lines;
    {
        // The block ends this transaction before the timer starts, so reading the lines does not
        // count towards the inserts.
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database,
                    QStringLiteral("select SYSUNIQUEID, LINECODE, LINENUMBER from SALESLINES where ORDERNUMBER=:O "
                                   "order by LINENUMBER"),
                    &read);
        q.setParam(QStringLiteral("O"), order);
        q.execute();
        while (q.next())
            lines.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt()});
        read.commit();
    }
    // Rounds count from 0, so the invoices are P0, P1 and P2, one for a round.
    const QString invoice = QStringLiteral("P%1").arg(round);
    QElapsedTimer t;
    // From here the figure takes in preparing the statements, the inserts and the end of the
    // transaction, as it is read after runInOwnTransaction returns.
    t.start();
    db::runInOwnTransaction(database, [&](db::Transaction &tr) {
        db::execSql(database,
                    QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                                   "PRINTSTATUS, CREATIONSOURCE, ONESTEPORDERNUMBER) values (:I, current_date, "
                                   "'Generated Invoice', 'Quay Cafe', 'Not Printed', 'One Step', :O)"),
                    {{QStringLiteral("I"), invoice}, {QStringLiteral("O"), order}}, &tr);
        // The invoice lines below name this group by its number, 1.
        db::execSql(database,
                    QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, "
                                   "ORDERNUMBER, GROUPCUSTOMER) values (:I, 1, 'Sales Orders', :O, 'Quay Cafe')"),
                    {{QStringLiteral("I"), invoice}, {QStringLiteral("O"), order}}, &tr);
        // The sales line's key, :S, is bound once and fills both SALESLINESYSID and
        // HEADERSYSUNIQUEID.
        db::Query pick(&database,
                       QStringLiteral("insert into SALESDELLINESPICKED (SYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, "
                                      "PICKUNIT, PICKEDQTY, PICKEDDATE, PICKWAREHOUSE, PICKLOCATION, SALESLINESYSID, "
                                      "HEADERSYSUNIQUEID) values (:K, :O, 'Item Code', :C, 'EA', 2, current_date, "
                                      "'MAIN', 'A1', :S, :S)"),
                       &tr);
        // The amounts are written out and must agree with the lines made in fill: 2 at 2.5 is 5,
        // tax 2 at 0.375 is 0.75, together 5.75. A change of price, quantity or rate there has to
        // be made here as well.
        db::Query line(&database,
                       QStringLiteral("insert into SALESINVOICELINES (SYSUNIQUEID, INVOICENUMBER, GROUPNO, ORDERNUMBER, "
                                      "LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, INVOICEQTY, "
                                      "SOURCESYSUNIQUEID, INVOICEUNITPRICE, INVOICEUNITTAX, TAXCODE, EXTENDEDNETTPRICE, "
                                      "EXTENDEDTAX, EXTENDEDTOTALPRICE) values (:K, :I, 1, :O, :N, 'Item Code', :C, "
                                      "'Bolt', 'EA', 2, :S, 2.5, 0.375, 'GST', 5, 0.75, 5.75)"),
                       &tr);
        // Ties an invoice line, :L, to the pick it came from, :P, so it can be inserted only once
        // both keys are known.
        db::Query detail(&database,
                         QStringLiteral("insert into SALESINVLINEVARIANTS (HEADERSYSUNIQUEID, INVOICENUMBER, "
                                        "CHARGESTYLE, CODETYPE, LINECODE, VARIANTQTY, VARIANTWAREHOUSE, "
                                        "VARIANTLOCATION, DELLINEPICKEDSYSUNIQUEID) values (:L, :I, 'Chargeable', "
                                        "'Item Code', :C, 2, 'MAIN', 'A1', :P)"),
                         &tr);
        // Keys are chosen here, so the detail row can name its pick and invoice line without
        // reading them back. A round uses two keys a line, 1,000 in all, and the rounds start
        // 5,000 apart: round 0 takes 90000000 to 90000999 and round 1 starts at 90005000, so they
        // cannot overlap.
        qint64 key = 90000000 + qint64(round) * 10 * kLines;
        for (const Line &l : lines) {
            // The declarators are evaluated left to right: the first line gets 90000000 for its
            // pick and 90000001 for its invoice line.
            const qint64 pickKey = key++, lineKey = key++;
            pick.setParam(QStringLiteral("K"), pickKey);
            pick.setParam(QStringLiteral("O"), order);
            pick.setParam(QStringLiteral("C"), l.code);
            pick.setParam(QStringLiteral("S"), l.id);
            pick.execute();
            line.setParam(QStringLiteral("K"), lineKey);
            line.setParam(QStringLiteral("I"), invoice);
            line.setParam(QStringLiteral("O"), order);
            line.setParam(QStringLiteral("N"), l.lineNo);
            line.setParam(QStringLiteral("C"), l.code);
            line.setParam(QStringLiteral("S"), l.id);
            line.execute();
            detail.setParam(QStringLiteral("L"), lineKey);
            detail.setParam(QStringLiteral("I"), invoice);
            detail.setParam(QStringLiteral("C"), l.code);
            detail.setParam(QStringLiteral("P"), pickKey);
            detail.execute();
        }
    });
    return double(t.nsecsElapsed()) / 1e6;
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kLines, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    std::vector<double> oneStepTimes, plainTimes, ratios;
    for (int round = 0; round < kRounds; ++round) {
        // Odd orders go to the routine and even ones to the plain inserts: SO1 and SO2 in round 0,
        // SO5 and SO6 in round 2.
        const QString mine = orderNo(2 * round + 1), plain = orderNo(2 * round + 2);
        double a = 0, b = 0;
        // The routine goes first in rounds 0 and 2, the inserts in round 1, so that a cache warmed
        // by the first does not help the same side each time.
        if (round % 2 == 0) {
            a = oneStep(database, mine);
            b = plainInserts(database, plain, round);
        } else {
            b = plainInserts(database, plain, round);
            a = oneStep(database, mine);
        }
        oneStepTimes.push_back(a);
        plainTimes.push_back(b);
        // Kept round by round: the reported ratio is the median of these, which need not equal the
        // ratio of the two medians.
        ratios.push_back(a / b);
        std::printf("# round %d: one step %.1f ms, plain inserts %.1f ms (%.2f x)\n", round + 1, a, b, a / b);
    }
    bench::report("onestep_invoice_500_lines_ms", bench::median(oneStepTimes), "ms");
    bench::report("onestep_plain_inserts_500_lines_ms", bench::median(plainTimes), "ms");
    bench::report("onestep_vs_plain_inserts", bench::median(ratios), "x");

    // The read transaction ends before its database is closed. The module pointer is cleared last,
    // as dm is a local and is destroyed when this function returns.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/onestep.fdb")); });
}
