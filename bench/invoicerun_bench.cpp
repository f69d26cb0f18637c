// The invoice run on an embedded company: 5,000 shipped deliveries of 10
// lines (one pick each) for 500 customers, half of them consolidated,
// against the same reads and inserts (header, group, lines, stock detail)
// as plain prepared statements with one commit per delivery group, on a
// copy of the same company; and one delivery of 100 lines invoiced at once.

#include "benchsupport.h"

#include "core/maindm.h"
#include "invoicing/invoicerun.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Customer codes run BC0001 to BC0500, and the fill block makes the even ones consolidate by
// customer. The codes are padded to four digits and the order numbers to five, so kCustomers must
// stay within 9999 and kDeliveries within 99999, which is also the top of the order range both
// runs use.
constexpr int kCustomers = 500;
// The fill loop counts from 0, so it makes one order more than this: number 0 is BIG, and 1 to
// 5000 are BO00001 to BO05000. Each customer gets ten of the BO orders, BO00001 going to BC0002
// and BO00500 to BC0001.
constexpr int kDeliveries = 5000;
constexpr int kLines = 10;
// The names of the reported figures carry 5000 and 100 as plain text, so a change to kDeliveries
// or to this constant has to be carried into those names as well.
constexpr int kBigLines = 100;

// Orders BO00001 … each with one shipped delivery of kLines lines, each
// line backed by one pick; order BIG with one delivery of kBigLines lines.
const QString kFill = QStringLiteral(
    "execute block as "
    "declare c integer; declare o integer; declare l integer; declare n integer; declare sl bigint; "
    "declare dl bigint; declare dno integer; declare cust varchar(50); declare ono varchar(15); "
    "begin "
    "  c = 1; "
    "  while (c <= %1) do begin "
    "    insert into CUSTOMERMASTER (CUSTOMER, INVOICECONSOLIDATION, CREDITTERM, CURRENCYCODE, CUSTOMERADDRESS1) "
    "    values ('BC' || lpad(:c, 4, '0'), iif(mod(:c, 2) = 0, 'Consolidate by Customer', 'Consolidate by Order'), "
    "    '30 Days', 'NZD', 'Road ' || :c); "
    "    c = c + 1; "
    "  end "
    "  o = 0; "
    "  while (o <= %2) do begin "
    "    ono = iif(o = 0, 'BIG', 'BO' || lpad(:o, 5, '0')); "
    "    cust = 'BC' || lpad(mod(:o, %1) + 1, 4, '0'); "
    "    n = iif(o = 0, %4, %3); "
    "    insert into SALESHEADER (ORDERNUMBER, ORDERSTYLE, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, BILLINGADDRESS1, "
    "    CREDITTERM, CURRENCYCODE, TAXGROUP, ORDERDATE) values (:ono, 'Delivery', 'Open', :cust, :cust, 'Road 1', "
    "    '30 Days', 'NZD', 'GST', '2026-03-01'); "
    "    dno = gen_id(SALESDELIVERYNO, 1); "
    "    insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS, DELIVERYDATE, DELIVERYCUSTOMER, "
    "    DELIVERYADDRESS1, CHARGEFREIGHT, FREIGHTTAXABLE) values (:dno, :ono, 'Planned', '2026-03-05', :cust, "
    "    'Dock', 0, 0); "
    "    l = 1; "
    "    while (l <= n) do begin "
    "      sl = gen_id(SYSUNIQUEID, 1); "
    "      insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
    "      LINEUNIT, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, TAXCODE) values (:sl, :ono, :l * 10, 'Item Code', "
    "      'ITM0000001', 'Item', 'EA', 2, 12.5, 1.875, 'GST'); "
    "      dl = gen_id(SYSUNIQUEID, 1); "
    "      insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
    "      LINEDESCRIPTION, LINEUNIT, REQUIREDQTY, DELIVERYQTY, SALESLINESYSID) values (:dl, :dno, :ono, :l * 10, "
    "      'Item Code', 'ITM0000001', 'Item', 'EA', 2, 0, :sl); "
    "      insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, PICKUNIT, PICKEDQTY, "
    "      PICKEDDATE, PICKWAREHOUSE, SALESLINESYSID, HEADERSYSUNIQUEID) values (:ono, :dno, 'Item Code', "
    "      'ITM0000001', 'EA', 2, '2026-03-04', 'MAIN', :sl, :dl); "
    "      l = l + 1; "
    "    end "
    "    update SALESDELIVERYHEADER set DELIVERYSTATUS = 'Shipped' where DELIVERYNO = :dno; "
    "    o = o + 1; "
    "  end "
    "end");

// The same invoices as plain prepared statements: per delivery its lines
// and picks read, then header (per order, or once per consolidated
// customer), group, lines and stock detail, committed per delivery.
double plainRun(db::Database &d, int *Invoices)
{
    // The time covers reading the list of deliveries as well as every insert and commit, but not
    // opening the database, which the caller has already done.
    QElapsedTimer timer;
    timer.start();
    QVector<QVariantList> deliveries;
    // The whole list is read into memory and its transaction ended before the first write, so no
    // cursor stays open across the commits made in the loop below.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // The range takes in BO00001 to BO05000 and leaves BIG out, since "BI" sorts before "BO".
        // The columns are used by position further down: 0 delivery number, 1 delivery id, 2
        // order, 3 billing customer, 4 consolidation rule.
        db::Query q(&d,
                    QStringLiteral("select D.DELIVERYNO, D.SYSUNIQUEID, D.ORDERNUMBER, S.BILLINGCUSTOMER, "
                                   "C.INVOICECONSOLIDATION from SALESDELIVERYHEADER D join SALESHEADER S on "
                                   "S.ORDERNUMBER = D.ORDERNUMBER left join CUSTOMERMASTER C on C.CUSTOMER = "
                                   "S.BILLINGCUSTOMER where D.DELIVERYSTATUS = 'Shipped' and S.ORDERSTYLE = 'Delivery' "
                                   "and D.ORDERNUMBER >= 'BO' and D.ORDERNUMBER <= 'BO99999' "
                                   "order by S.BILLINGCUSTOMER, S.CURRENCYCODE"),
                    &t);
        q.execute();
        while (q.next())
            deliveries.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
        q.close();
    });
    db::TransactionParams params = db::TransactionParams::write();
    // With wait on, a lock held by another transaction makes a statement wait for it instead of
    // failing at once.
    params.wait = true;
    db::Transaction t(&d, params);
    // Maps a customer to the one invoice that collects all of its deliveries. Only customers
    // consolidating by customer are entered. The key leaves out the currency, which is enough here
    // because every order filled in is in NZD.
    QHash<QString, QString> consolidated;
    int invoices = 0;
    for (const QVariantList &dv : deliveries) {
        // One transaction object serves the whole loop, started and committed once for each
        // delivery, so the cost of 5,000 commits is part of the measured time.
        t.start();
        const QString customer = db::variantText(dv.at(3));
        QString invoice = consolidated.value(customer);
        // An empty text means no invoice is open for this customer. With the data as filled, 250
        // customers consolidate and get one invoice each, while the 2,500 deliveries of the other
        // 250 get one each, so the loop makes 2,750 invoices.
        if (invoice.isEmpty()) {
            invoice = db::variantText(db::selectValue(d, QStringLiteral("select INVOICENUMBER from RETURN_INVOICENUMBER"), {}, &t));
            db::execSql(d,
                        QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICETYPE, INVOICEDATE, CUSTOMER, "
                                       "BILLINGADDRESS1, CREDITTERM, CURRENCYCODE, TAXGROUP, PRINTSTATUS) "
                                       "values (:N, 'Generated Invoice', current_date, :C, 'Road 1', '30 Days', 'NZD', "
                                       "'GST', 'Not Printed')"),
                        {{QStringLiteral("N"), invoice}, {QStringLiteral("C"), customer}}, &t);
            ++invoices;
            if (db::variantText(dv.at(4)) == QLatin1String("Consolidate by Customer"))
                consolidated.insert(customer, invoice);
        }
        // Groups are numbered from 1 within each invoice. A new invoice has none, so coalesce
        // gives 0 + 1 = 1; the tenth delivery of a consolidating customer becomes group 10 of the
        // same invoice.
        const int group = db::selectValue(d,
                                          QStringLiteral("select coalesce(max(GROUPNO), 0) + 1 from SALESINVOICEGROUPING "
                                                         "where INVOICENUMBER = :N"),
                                          {{QStringLiteral("N"), invoice}}, &t)
                              .toInt();
        db::execSql(d,
                    QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, ORDERNUMBER, "
                                   "GROUPREFERENCE, SCHEDULESYSUNIQUEID) values (:N, :G, 'Sales Orders', :O, 'Sales Delivery', :S)"),
                    {{QStringLiteral("N"), invoice}, {QStringLiteral("G"), group}, {QStringLiteral("O"), dv.at(2)},
                     {QStringLiteral("S"), dv.at(1)}},
                    &t);
        QVector<QVariantList> lines;
        {
            // The fill block never writes TOBEINVOICEDQTY, so this read depends on the database
            // setting it. A delivery whose lines all stayed at 0 would still get its header and
            // group, but no invoice lines.
            db::Query q(&d,
                        QStringLiteral("select D.SYSUNIQUEID, D.LINENUMBER, D.LINECODE, D.TOBEINVOICEDQTY, L.SYSUNIQUEID, "
                                       "L.ORDERUNITPRICE, L.ORDERUNITTAX from SALESDELLINES D join SALESLINES L on "
                                       "L.SYSUNIQUEID = D.SALESLINESYSID where D.DELIVERYNO = :D and D.TOBEINVOICEDQTY <> 0"),
                        &t);
            q.setParam(QStringLiteral("D"), dv.at(0));
            q.execute();
            while (q.next())
                lines.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
            q.close();
        }
        // Picks are read once per delivery and sorted here by the id of their delivery line, which
        // saves a query for each line. The id serves as the key and is left out of the stored row,
        // so that row holds 0 pick id, 1 quantity, 2 warehouse.
        QHash<qint64, QVector<QVariantList>> picks;
        {
            // The "+ 0" turns the column into an expression, so Firebird can't use an index on
            // D.SYSUNIQUEID for this join. That steers it to start from the lines of the delivery
            // and look up their picks.
            db::Query q(&d,
                        QStringLiteral("select P.SYSUNIQUEID, P.HEADERSYSUNIQUEID, P.PICKEDQTY, P.PICKWAREHOUSE from "
                                       "SALESDELLINES D join SALESDELLINESPICKED P on P.HEADERSYSUNIQUEID = D.SYSUNIQUEID + 0 "
                                       "where D.DELIVERYNO = :D and P.DELIVERYNO = :D and P.INVOICEDQTY = 0"),
                        &t);
            q.setParam(QStringLiteral("D"), dv.at(0));
            q.execute();
            while (q.next())
                picks[db::variantInt64(q.value(1))].append({q.value(0), q.value(2), q.value(3)});
            q.close();
        }
        for (const QVariantList &l : lines) {
            // The id is drawn before the insert because the stock detail rows below must carry it
            // as their HEADERSYSUNIQUEID.
            const qint64 id = db::variantInt64(db::selectValue(d, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database"), {}, &t));
            // The amounts can be constants because every filled line is alike: 2 x 12.5 = 25 net,
            // 2 x 1.875 = 3.75 tax, 28.75 together. A change to quantity or price in the fill
            // block must be repeated here. The source id is that of the sales order line, not of
            // the delivery line.
            db::execSql(d,
                        QStringLiteral("insert into SALESINVOICELINES (SYSUNIQUEID, INVOICENUMBER, GROUPNO, ORDERNUMBER, "
                                       "DELIVERYORSCHEDULENO, LINENUMBER, CODETYPE, LINECODE, INVOICEQTY, SOURCESYSUNIQUEID, "
                                       "INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
                                       "values (:ID, :N, :G, :O, :D, :L, 'Item Code', :C, :Q, :S, 12.5, 1.875, 25, 3.75, 28.75)"),
                        {{QStringLiteral("ID"), id}, {QStringLiteral("N"), invoice}, {QStringLiteral("G"), group},
                         {QStringLiteral("O"), dv.at(2)}, {QStringLiteral("D"), dv.at(0)}, {QStringLiteral("L"), l.at(1)},
                         {QStringLiteral("C"), l.at(2)}, {QStringLiteral("Q"), l.at(3)}, {QStringLiteral("S"), l.at(4)}},
                        &t);
            // Looked up by the delivery line's id. A line without picks yields an empty list and
            // so gets no stock detail.
            for (const QVariantList &p : picks.value(db::variantInt64(l.at(0))))
                db::execSql(d,
                            QStringLiteral("insert into SALESINVLINEVARIANTS (HEADERSYSUNIQUEID, INVOICENUMBER, CODETYPE, "
                                           "LINECODE, VARIANTQTY, VARIANTWAREHOUSE, CHARGESTYLE, DELLINEPICKEDSYSUNIQUEID) "
                                           "values (:H, :N, 'Item Code', :C, :Q, :W, 'Chargeable', :P)"),
                            {{QStringLiteral("H"), id}, {QStringLiteral("N"), invoice}, {QStringLiteral("C"), l.at(2)},
                             {QStringLiteral("Q"), p.at(1)}, {QStringLiteral("W"), p.at(2)}, {QStringLiteral("P"), p.at(0)}},
                            &t);
        }
        t.commit();
    }
    *Invoices = invoices;
    return double(timer.nsecsElapsed()) / 1e9;
}

// Fills one company, copies it, runs the program's invoice run on the first file and the plain
// loop on the copy, then reports both times and their ratio.
void benchOn(const QString &path, const QString &copy)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            // The arguments fill %1 to %4 in this order: customers, deliveries, lines, lines of
            // BIG. The block sets a delivery to Shipped only after its lines and picks are in, so
            // anything the database works out at that change finds them there.
            db::execSql(d, kFill.arg(kCustomers).arg(kDeliveries).arg(kLines).arg(kBigLines), {}, &t);
        });
    });
    // QFile::copy refuses to overwrite, so an earlier copy has to go first. Copying comes after
    // the fill and before any invoicing, so both sides start from the same uninvoiced deliveries.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("could not copy the company");

    // The results live outside the block because the data module is destroyed at its end, before
    // the plain loop starts on the copy.
    double runS = 0;
    double oneMs = 0;
    int made = 0;
    quint64 statements = 0;
    {
        core::TdmModule dm;
        bench::attachModule(dm, path);
        invoicing::InvoiceRequirements r;
        r.INCSALESDELIVERYS = true;
        // The same order range as in the plain loop, which leaves BIG uninvoiced for the single
        // call below.
        r.FROMSONO = QStringLiteral("BO");
        r.TOSONO = QStringLiteral("BO99999");
        // Taking the difference of two readings keeps statements executed while attaching out of
        // the count.
        const quint64 before = dm.IBDatabase->statementCounts().executed;
        QElapsedTimer timer;
        timer.start();
        const invoicing::InvoiceRunResult result = invoicing::RunInvoiceSources(r);
        runS = double(timer.nsecsElapsed()) / 1e9;
        statements = dm.IBDatabase->statementCounts().executed - before;
        made = int(result.InvoiceNumbers.size());
        // An error doesn't stop the benchmark: the figures are still reported, and this line shows
        // that they may cover only part of the deliveries.
        if (!result.Error.isEmpty())
            std::printf("# run ended by: %s\n", qPrintable(result.Error));
        dm.ReadTransaction->commitRetaining();

        // Delivery numbers come from a generator, so that of BIG has to be looked up. This happens
        // before the timer restarts and isn't measured.
        const int big = db::selectValue(*dm.IBDatabase,
                                        QStringLiteral("select DELIVERYNO from SALESDELIVERYHEADER where ORDERNUMBER = 'BIG'"),
                                        {}, dm.ReadTransaction)
                            .toInt();
        timer.restart();
        const QStringList one = invoicing::InvoiceSalesDelivery(big);
        oneMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("# one delivery: %lld invoice(s)\n", static_cast<long long>(one.size()));
    }
    int plainInvoices = 0;
    double plainS = 0;
    bench::fillCompany(copy, [&](db::Database &d) { plainS = plainRun(d, &plainInvoices); });

    // The two counts show whether both sides did the same work; if they differ, the ratio compares
    // unequal jobs.
    std::printf("# %d invoices made by the run, %d by the plain loop\n", made, plainInvoices);
    bench::note("invoicerun_statements_per_delivery", double(statements) / kDeliveries, "statements");
    bench::report("invoicerun_5000_deliveries", runS, "s");
    bench::report("invoicerun_5000_deliveries_plain", plainS, "s");
    // Above 1 the program's run is the slower one: 30 s against 20 s gives 1.5.
    bench::report("invoicerun_5000_deliveries_ratio", runS / plainS, "x");
    bench::report("invoicerun_one_delivery_100_lines", oneMs, "ms");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/invoicerun.fdb"), Folder + QStringLiteral("/invoicerun-plain.fdb")); });
}
