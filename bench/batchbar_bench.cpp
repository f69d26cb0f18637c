// The job lines' batch bar: 500 items added through "Items" (the creation
// run into a job, then the order pricing) beside the same inserts, priced
// line by line, and the order pricing as plain statements.

#include "batchbench.h"
#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/batchlines.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using namespace batchbench;

constexpr int kLines = 500;


// The same lines, written the plain way: price, tax code, one insert.
void plainLoop(db::Database &database, const QList<documents::BatchSourceRow> &list)
{
    // Declared before the unit of work and the query that use it, so it is also destroyed after
    // them.
    db::Transaction transaction(&database);
    db::UnitOfWork unit(&transaction);
    // Prepared once for the whole loop. Order, task name and task sequence are literals that match
    // the J2 job and its WORK task seeded in benchOn; only what differs from row to row is a
    // parameter.
    db::Query insert(&database,
                     QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, LINESTATUS, TASKNAME, TASKSEQUENCE, CODETYPE, "
                                    "LINECODE, LINEUNIT, ORDERQTY, TAXCODE, CUSTOMERUNITPRICE, ORDERUNITPRICE, "
                                    "ORDERUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values ('J2', :N, "
                                    "'Open', 'WORK', 10, 'Item Code', :C, :U, :Q, :T, :CP, :P, :UT, :EN, :ET, :ETT)"),
                     &transaction);
    int number = 0;
    for (const documents::BatchSourceRow &r : list) {
        QString taxCode;
        // The tax code has to be known before pricing, because CalculatePriceDetails takes it as
        // an input for the tax amounts bound below.
        items::GetTaxCodeFromMatrix(kCustomer, r.Code, 0, items::CustomerParty, QStringLiteral("0"), QString(), taxCode);
        // Declared inside the loop so that a row never starts with the amounts of the row before
        // it.
        db::Money standard, customer, net, extended, discount, unitTax, tax, total, inclusivePrice;
        db::Decimal percent;
        bool inclusive = false;
        items::CalculatePriceDetails(QStringLiteral("Item Code"), false, 0, QDateTime::currentDateTime(), kCustomer,
                                     r.Code, r.Unit, r.Quantity, taxCode, standard, customer, percent, net, extended,
                                     discount, unitTax, tax, total, inclusive, inclusivePrice, QString(), false, false,
                                     false, QString(), QString(), QString(), 0);
        // The increment happens inside the call, so N must be bound exactly once per row: the
        // first line gets 10, the second 20 and the 500th 5000.
        insert.setParam(QStringLiteral("N"), number += 10);
        insert.setParam(QStringLiteral("C"), r.Code);
        insert.setParam(QStringLiteral("U"), r.Unit);
        insert.setParam(QStringLiteral("Q"), QVariant::fromValue(r.Quantity));
        insert.setParam(QStringLiteral("T"), taxCode);
        insert.setParam(QStringLiteral("CP"), QVariant::fromValue(customer));
        insert.setParam(QStringLiteral("P"), QVariant::fromValue(net));
        insert.setParam(QStringLiteral("UT"), QVariant::fromValue(unitTax));
        insert.setParam(QStringLiteral("EN"), QVariant::fromValue(extended));
        insert.setParam(QStringLiteral("ET"), QVariant::fromValue(tax));
        insert.setParam(QStringLiteral("ETT"), QVariant::fromValue(total));
        insert.execute();
    }
    // One commit for the whole list, and it falls inside the measured time. The order pricing that
    // benchOn calls next starts after the lines are committed.
    unit.commit();
}


// Seeds the file, opens it through the module, warms up, then times the batch run on J1 and the
// plain loop on J2. Separate orders let both sets of lines number from 10 without meeting.
void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kItems, false);
    {
        // A connection of its own does the seeding, and it is closed before the module is attached
        // to the same file.
        db::Database d;
        d.setDatabaseName(path);
        d.setParams({QStringLiteral("user_name=SYSDBA")});
        d.open();
        fill(d);
        // The shared seed only has job J1. This adds its twin for the plain loop, with the same
        // customer and the same kind of task, so that both sides price a like order.
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("INSERT INTO JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
                                          "VALUES ('J2', 'Harbour Marine', 'Open', CURRENT_DATE)"), {}, &t);
            db::execSql(d, QStringLiteral("INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                                          "VALUES ('J2', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
                        {}, &t);
        });
        d.close();
    }
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    // The init capture copies the old handler before the assignment replaces it. Capturing the
    // database and calling its errorHandler instead would make the new handler call itself without
    // end.
    database.errorHandler = [handler = database.errorHandler](db::ErrorEvent &event) {
        std::printf("# database error: %s\n", qPrintable(event.message));
        if (handler)
            handler(event);
    };
    const QList<documents::BatchSourceRow> list = rows(kLines);
    const auto orderPricing = [](const char *order) {
        items::RunOrderPricing(QString::fromLatin1(order), QStringLiteral("Jobs"), kCustomer,
                               QDateTime::currentDateTime());
    };

    // Warm the caches of prepared statements on a few lines first.
    plainLoop(database, list.mid(0, 20));
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from JOBLINES"), {}, &t);
    });

    // What "Items" does once its screen hands over the rows: the creation
    // run into the job, then the order pricing.
    const Cost items = measure(database, [&] {
        // A refused run is only printed and the timing goes on, so the figures mean something only
        // when this message is absent.
        if (documents::RunBatchLineCreation(documents::BatchFlavour::Items, target(documents::btJobOrder, "J1"), list)
            != documents::BatchRunResult::Written)
            std::printf("# the job run did not write its lines\n");
        orderPricing("J1");
    });
    // The order pricing is part of both measurements, so the ratio compares whole jobs: lines
    // written and order priced.
    const Cost plain = measure(database, [&] {
        plainLoop(database, list);
        orderPricing("J2");
    });
    // Counted after both measurements, so the query adds to neither.
    const int written =
        db::selectValue(database, QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER='J1'")).toInt();
    std::printf("# %d lines written into the job\n", written);
    bench::report("batchbar_items_500_lines_ms", items.ms, "ms");
    // Above 1 the batch run is the slower one: 900 ms against 600 ms reports 1.5.
    bench::report("batchbar_items_vs_plain", items.ms / plain.ms, "x");

    // The read transaction ends before its database closes, and the global module pointer is
    // cleared while dm still exists, since dm is destroyed when this function returns.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/batchbar.fdb")); });
}
