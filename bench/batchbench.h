/*
 * Seeds a company with prices, tax and open orders, and builds input rows that fit it, so that
 * different ways of writing lines can be timed on the same data. fill runs first, on an open
 * database whose ITEMMASTER already holds the items; rows and target then name those items, the
 * customer and an order. measure wraps the work and returns its cost. The customer's name and the
 * shape of the item codes are repeated inside fill's SQL, so they have to change together.
 */
#pragma once
// The company and rows the batch-entry benchmarks share: 2,000 items on one
// price level and tax group, a customer, two sales orders and a job with one
// multi-line task; the batch rows of the first items; the run's figures.

#include "documents/batchlines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <functional>

namespace batchbench {

constexpr int kItems = 2000;
inline const QString kCustomer = QStringLiteral("Harbour Marine");

// Steps through the items by sevens: 0 gives ITM0000001, 1 gives ITM0000008, and 286 wraps round
// to ITM0000003. As 7 and 2000 share no factor, the first 2,000 indexes give 2,000 different
// codes.
inline QString itemOf(int i)
{
    return QStringLiteral("ITM%1").arg(1 + (i * 7) % kItems, 7, 10, QLatin1Char('0'));
}

inline void fill(db::Database &d)
{
    const auto run = [&d](const char *sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, QString::fromLatin1(sql), {}, &t); });
    };
    run("UPDATE PRICINGRULES SET GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'");
    run("INSERT INTO TAXCODES (TAXCODE, TAXRATE) VALUES ('GST', 15)");
    run("INSERT INTO TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
        "VALUES ('LOCAL', 'GOODS', 'GST', '2000-01-01')");
    // The price comes from the digits after ITM: item 8 sells at 28 and item 57 at 27, so prices
    // run from 20 to 69.
    run("UPDATE ITEMMASTER SET STDSELLPRICE = 20 + MOD(CAST(SUBSTRING(ITEMCODE FROM 4) AS INTEGER), 50), "
        "STANDARDCOST = 12, TAXGROUP = 'GOODS', ANALYSISGROUP = 'HARDWARE'");
    run("INSERT INTO PRICELEVELS (PRICELEVEL) VALUES ('RETAIL')");
    run("INSERT INTO ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, BREAK1QTY, BREAK1PERCENT) "
        "SELECT ITEMCODE, 'RETAIL', 'Std Cost + (%Value)', 40, 10, 5 FROM ITEMMASTER");
    run("INSERT INTO CUSTOMERMASTER (CUSTOMER, PRICELEVEL, TAXGROUP) VALUES ('Harbour Marine', 'RETAIL', 'LOCAL')");
    for (const char *order : {"SO1", "SO2"})
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d,
                        QStringLiteral("INSERT INTO SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
                                       "VALUES (:O, 'Harbour Marine', 'Open', CURRENT_DATE)"),
                        {{QStringLiteral("O"), QString::fromLatin1(order)}}, &t);
        });
    run("INSERT INTO JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
        "VALUES ('J1', 'Harbour Marine', 'Open', CURRENT_DATE)");
    run("INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
        "VALUES ('J1', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')");
}

// Quantities cycle from 1 to 20, which puts rows on both sides of the price break at 10 that fill
// sets.
inline QList<documents::BatchSourceRow> rows(int count)
{
    QList<documents::BatchSourceRow> list;
    for (int i = 0; i < count; ++i) {
        documents::BatchSourceRow r;
        r.Code = itemOf(i);
        r.Description = r.Code;
        r.Unit = QStringLiteral("EA");
        r.Quantity = 1 + i % 20;
        list << r;
    }
    return list;
}

inline documents::BatchTarget target(int kind, const char *order)
{
    documents::BatchTarget t;
    t.Kind = kind;
    t.OrderNumber = QString::fromLatin1(order);
    t.Party = kCustomer;
    t.Date = QDateTime::currentDateTime();
    return t;
}

// The run's figures: milliseconds and statements executed.
struct Cost {
    double ms = 0;
    quint64 statements = 0;
};
// Braced initialisers are evaluated left to right, so the clock is read before the second
// statement count is fetched.
inline Cost measure(db::Database &database, const std::function<void()> &work)
{
    const quint64 before = database.statementCounts().executed;
    QElapsedTimer t;
    t.start();
    work();
    return {double(t.nsecsElapsed()) / 1e6, database.statementCounts().executed - before};
}

} // namespace batchbench
