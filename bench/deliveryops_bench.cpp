// Deliveries and the quantities the database keeps: a planned delivery
// made of an order's 100 due lines (time, transactions), then 1,000 picks
// inserted in one transaction on that 100-line delivery, each moving its
// delivery line, its sales line and the delivery's status, beside the same
// inserts into a table of the same columns and indexes without triggers;
// and the cost of the last 100 picks against the first 100; each figure
// the median of five rounds, the two tables taking turns. The pages
// the attachment wrote while the picks' transaction was open are counted
// too: unlike the times they do not depend on the machine's load.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/deliveryops.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 100;
constexpr int kPicks = 1000;
constexpr int kRounds = 5;

double sum(const std::vector<double> &values)
{
    double total = 0;
    for (double v : values)
        total += v;
    return total;
}

void run(db::Database &d, const QString &sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
}

void fill(db::Database &d)
{
    run(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"));
    // The place the picks hold their stock at.
    run(d, QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"));
    run(d, QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
    run(d, QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, REQUIREDDATE, ORDERADDRESS1, "
                          "SHIPPINGMETHOD, FREIGHTNETTAMOUNT) values ('SO1', 'Harbour Marine', 'Open', '2026-03-01', "
                          "'1 Quay St', 'Courier', 20)"));
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query line(&d,
                       QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                      "LINEDESCRIPTION, LINEUNIT, LINESTATUS, REQUIREDDATE, ORDERQTY, ORDERUNITPRICE, "
                                      "ORDERUNITTAX) values ('SO1', :N, 'Item Code', :C, 'Bolt', 'EA', 'Open', "
                                      "'2026-03-01', 20, 2.5, 0.375)"),
                       &t);
        for (int i = 1; i <= kLines; ++i) {
            line.setParam(QStringLiteral("N"), i * 10);
            line.setParam(QStringLiteral("C"), QStringLiteral("ITM%1").arg(i, 7, 10, QLatin1Char('0')));
            line.execute();
        }
    });
    // The same columns and indexes as the picks, without a trigger.
    run(d, QStringLiteral(
               "create table PLAINPICKS (ORDERNUMBER VARCHAR(15), DELIVERYNO INTEGER, CODETYPE VARCHAR(20), "
               "LINECODE VARCHAR(50), PICKUNIT VARCHAR(15), PICKEDQTY NUMERIC(18,4) DEFAULT 0, INVOICEDQTY "
               "NUMERIC(18,4) DEFAULT 0, PICKEDDATE DATE, PICKWAREHOUSE VARCHAR(50), PICKLOCATION VARCHAR(50), "
               "PICKEDUNITCOST CURRENCY_4DEC, SERIALNO VARCHAR(30), EXPIRYDATE DATE, BATCHNO VARCHAR(50), REVISIONNO "
               "VARCHAR(50), ITEMGRADE VARCHAR(50), ITEMCOLOUR VARCHAR(50), ITEMSIZE VARCHAR(50), DOCKETNO "
               "VARCHAR(50), LINESTATUS VARCHAR(30), OVERRIDELOCATIONS BOOLEAN_INT DEFAULT 0, SALESLINESYSID BIGINT, "
               "HEADERSYSUNIQUEID BIGINT, PICKEDNOTE VARCHAR(255), TOCONTAINERID VARCHAR(50), SYSUNIQUEID BIGINT NOT "
               "NULL, SYSDATECREATED TIMESTAMP, SYSUSERCREATED VARCHAR(50), SYSDATEMODIFIED TIMESTAMP, "
               "SYSUSERMODIFIED VARCHAR(50), CONSTRAINT PK_PLAINPICKS PRIMARY KEY (SYSUNIQUEID))"));
    run(d, QStringLiteral("create index PLAINPICKS_HEADER on PLAINPICKS (HEADERSYSUNIQUEID)"));
    run(d, QStringLiteral("create index PLAINPICKS_SALESLINE on PLAINPICKS (SALESLINESYSID)"));
    run(d, QStringLiteral("create index PLAINPICKS_ORDER on PLAINPICKS (ORDERNUMBER)"));
}

struct DeliveryLine {
    qint64 id, salesLine;
    QString code;
};

struct PickRun {
    std::vector<double> blocks; // the time of each block of 100 picks, in ms
    qint64 pageWrites = 0;      // while the transaction was open, its commit left out
};

// 1,000 picks, ten for each delivery line, in one transaction.
PickRun insertPicks(db::Database &database, const QString &table, int deliveryNo,
                    const std::vector<DeliveryLine> &lines, qint64 firstKey)
{
    const qint64 writesBefore = bench::pageWrites(database);
    db::Transaction transaction(&database);
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database,
                     QStringLiteral("insert into %1 (SYSUNIQUEID, ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, "
                                    "PICKUNIT, PICKEDQTY, PICKEDDATE, PICKWAREHOUSE, PICKLOCATION, SALESLINESYSID, "
                                    "HEADERSYSUNIQUEID) values (:K, 'SO1', :D, 'Item Code', :C, 'EA', 1, "
                                    "'2026-03-01', 'MAIN', 'A1', :S, :H)")
                         .arg(table),
                     &transaction);
    PickRun run;
    QElapsedTimer block;
    block.start();
    for (int i = 0; i < kPicks; ++i) {
        const DeliveryLine &l = lines[size_t(i % int(lines.size()))];
        insert.setParam(QStringLiteral("K"), firstKey + i);
        insert.setParam(QStringLiteral("D"), deliveryNo);
        insert.setParam(QStringLiteral("C"), l.code);
        insert.setParam(QStringLiteral("S"), l.salesLine);
        insert.setParam(QStringLiteral("H"), l.id);
        insert.execute();
        if ((i + 1) % 100 == 0) {
            run.blocks.push_back(double(block.nsecsElapsed()) / 1e6);
            block.restart();
        }
    }
    run.pageWrites = bench::pageWrites(database) - writesBefore;
    unit.commit();
    return run;
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    // The monitoring read starts one transaction of its own each time.
    const qint64 before = bench::nextTransactionNumber(database);
    QElapsedTimer t;
    t.start();
    const int deliveryNo = documents::CreatePlannedDelivery(QStringLiteral("SO1"), QDate(2026, 3, 31));
    const double plannedMs = double(t.nsecsElapsed()) / 1e6;
    const qint64 transactions = bench::nextTransactionNumber(database) - before - 1;
    dm.ReadTransaction->commitRetaining();

    std::vector<DeliveryLine> lines;
    {
        db::Query q(&database,
                    QStringLiteral("select SYSUNIQUEID, SALESLINESYSID, LINECODE from SALESDELLINES "
                                   "where DELIVERYNO=:D order by LINENUMBER"),
                    dm.ReadTransaction);
        q.setParam(QStringLiteral("D"), deliveryNo);
        q.execute();
        while (q.next())
            lines.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString()});
    }
    std::printf("# delivery %d with %d lines\n", deliveryNo, int(lines.size()));
    if (lines.size() != size_t(kLines))
        throw std::runtime_error("the planned delivery does not hold the order's lines");

    // Rounds of 1,000 picks into each table, taking turns which goes first,
    // each round in a transaction of its own on keys of its own; the figures
    // are the medians over the rounds. One round alone on a shared machine
    // moves by a factor of two either way, and its first statements load the
    // tables' metadata and triggers, which an attachment does once.
    std::vector<double> plainTimes, pickTimes, lastVsFirst;
    PickRun picksRun, plainRun;
    for (int round = 0; round < kRounds; ++round) {
        const auto runPlain = [&] {
            plainRun = insertPicks(database, QStringLiteral("PLAINPICKS"), deliveryNo, lines,
                                   10000000 + qint64(round) * kPicks);
        };
        const auto runPicks = [&] {
            picksRun = insertPicks(database, QStringLiteral("SALESDELLINESPICKED"), deliveryNo, lines,
                                   20000000 + qint64(round) * kPicks);
        };
        if (round % 2 == 0) {
            runPlain();
            runPicks();
        } else {
            runPicks();
            runPlain();
        }
        const double plainMs = sum(plainRun.blocks), picksMs = sum(picksRun.blocks);
        plainTimes.push_back(plainMs);
        pickTimes.push_back(picksMs);
        lastVsFirst.push_back(picksRun.blocks.back() / picksRun.blocks.front());
        std::printf("# round %d: picks %.1f ms, plain %.1f ms (%.2f x); blocks of 100 picks (ms):", round + 1, picksMs,
                    plainMs, picksMs / plainMs);
        for (double v : picksRun.blocks)
            std::printf(" %.1f", v);
        std::printf("\n");
    }
    dm.ReadTransaction->commitRetaining();
    const QString kept = db::selectValue(database,
                                         QStringLiteral("select sum(DELIVERYQTY) || '/' || (select sum(TOTALPICKEDQTY) "
                                                        "from SALESLINES) from SALESDELLINES where DELIVERYNO=:D"),
                                         {{QStringLiteral("D"), deliveryNo}}, dm.ReadTransaction)
                             .toString();
    std::printf("# picked on the delivery / on the order: %s\n", qPrintable(kept));

    const double picksMs = bench::median(pickTimes), plainMs = bench::median(plainTimes);
    bench::report("planned_delivery_100_lines_ms", plannedMs, "ms");
    // One of them writes (the unit of work); the others are the read-only
    // reads of the generator and the catalogue.
    bench::note("planned_delivery_transactions_started", double(transactions), "transactions");
    bench::report("picks_1000_one_transaction_ms", picksMs, "ms");
    bench::report("picks_1000_plain_table_ms", plainMs, "ms");
    bench::report("picks_vs_plain_table", picksMs / plainMs, "x");
    bench::report("picks_last_100_vs_first_100", bench::median(lastVsFirst), "x");
    bench::note("picks_1000_page_writes", double(picksRun.pageWrites), "pages written before the commit (last round)");
    bench::note("picks_1000_plain_table_page_writes", double(plainRun.pageWrites),
                "pages written before the commit (last round)");

    // The same picks on the file writing without waiting for the disk: the
    // difference is the synchronous page writes that updating rows changed
    // earlier in the same transaction costs on a file with forced writes.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    dm.IBDatabase->setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=0")});
    dm.IBDatabase->open();
    dm.ReadTransaction->ensureStarted();
    const PickRun asyncRun = insertPicks(database, QStringLiteral("SALESDELLINESPICKED"), deliveryNo, lines, 30000000);
    bench::report("picks_1000_without_forced_writes_ms", sum(asyncRun.blocks), "ms");
    bench::note("picks_1000_without_forced_writes_page_writes", double(asyncRun.pageWrites),
                "pages written before the commit");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/deliveryops.fdb")); });
}
