// Making and invoicing deliveries: one delivery of an order's 100 lines
// (time, transactions started), a range of 1,000 delivery-style orders of 5
// open lines each (one delivery, one commit, per order), and the invoice
// of the 100-line delivery by CREATE_DELIVERYINVOICE.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "sales/deliveries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kBigLines = 100;
constexpr int kRangeOrders = 1000;
constexpr int kRangeLines = 5;

void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"), {}, &t);
        db::Query order(&d,
                        QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE, "
                                       "ORDERADDRESS1, SHIPPINGMETHOD, FREIGHTNETTAMOUNT) values (:O, "
                                       "'Harbour Marine', 'Open', 'Delivery', '1 Quay St', 'Courier', 20)"),
                        &t);
        db::Query line(&d,
                       QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                      "LINEDESCRIPTION, LINEUNIT, LINESTATUS, REQUIREDDATE, ORDERQTY, ORDERUNITPRICE, "
                                      "ORDERUNITTAX) values (:O, :N, 'Item Code', :C, 'Bolt', 'EA', 'Open', "
                                      "current_date, 20, 2.5, 0.375)"),
                       &t);
        const auto add = [&](const QString &number, int lines) {
            order.setParam(QStringLiteral("O"), number);
            order.execute();
            for (int i = 1; i <= lines; ++i) {
                line.setParam(QStringLiteral("O"), number);
                line.setParam(QStringLiteral("N"), i * 10);
                line.setParam(QStringLiteral("C"), QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0')));
                line.execute();
            }
        };
        add(QStringLiteral("BIG"), kBigLines);
        for (int o = 1; o <= kRangeOrders; ++o)
            add(QStringLiteral("R%1").arg(o, 5, 10, QLatin1Char('0')), kRangeLines);
    });
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    const QList<QVariantMap> big = sales::OrderRowsForDelivery({.singleOrder = QStringLiteral("BIG")});
    const qint64 before = bench::nextTransactionNumber(database);
    QElapsedTimer t;
    t.start();
    const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(big.first(), {}, {}, true);
    const double oneMs = double(t.nsecsElapsed()) / 1e6;
    const qint64 transactions = bench::nextTransactionNumber(database) - before - 1;
    dm.ReadTransaction->commitRetaining();
    std::printf("# delivery %d of order BIG\n", made.deliveryNo);

    t.restart();
    const QList<QVariantMap> range = sales::OrderRowsForDelivery({.orderFrom = QStringLiteral("R")});
    QString last;
    int made1000 = 0;
    for (const QVariantMap &row : range) {
        const QString order = row.value(QStringLiteral("ORDERNUMBER")).toString();
        if (order == last)
            continue;
        last = order;
        if (sales::CreateDeliveryFromOrderRow(row, {}, {}, true).deliveryNo > 0)
            ++made1000;
    }
    const double rangeMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("# %d deliveries made for the range\n", made1000);

    // The 100 lines delivered, then invoiced in one call.
    db::runInOwnTransaction(database, [&](db::Transaction &tr) {
        db::execSql(database, QStringLiteral("update SALESDELLINES set DELIVERYQTY=REQUIREDQTY where DELIVERYNO=:D"),
                    {{QStringLiteral("D"), made.deliveryNo}}, &tr);
        db::execSql(database, QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=:D"),
                    {{QStringLiteral("D"), made.deliveryNo}}, &tr);
    });
    t.restart();
    QString invoice;
    db::runInOwnTransaction(database, [&](db::Transaction &tr) {
        invoice = db::selectValue(database,
                                  QStringLiteral("select THEINVOICENUMBER from CREATE_DELIVERYINVOICE(:D, current_date)"),
                                  {{QStringLiteral("D"), made.deliveryNo}}, &tr)
                      .toString();
    });
    const double invoiceMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("# invoice %s\n", qPrintable(invoice));

    bench::report("delivery_100_lines_ms", oneMs, "ms");
    // One writes (the delivery's unit of work); the others are reads.
    bench::note("delivery_100_lines_transactions_started", double(transactions), "transactions");
    bench::report("range_1000_orders_5_lines_ms", rangeMs, "ms");
    bench::report("create_deliveryinvoice_100_lines_ms", invoiceMs, "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QTemporaryDir dir;
    try {
        benchOn(dir.path() + QStringLiteral("/deliveries.fdb"));
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
