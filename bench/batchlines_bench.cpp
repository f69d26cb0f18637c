// Batch line entry on a company of 2,000 items on one price level: 1,000
// item lines written into one sales order by the creation run (items
// screen, each line priced by the engine and taxed by the matrix, one unit
// of work committed once), beside a plain loop in the same run that prices
// each line with CalculatePriceDetails, reads its tax code and executes one
// prepared insert; the statements of a line split into the run's own, the
// tax matrix's and the price engine's; and 1,000 lines into a job, with the
// number of times the job's values were recalculated.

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

constexpr int kLines = 1000;

items::PriceLine priced(const documents::BatchSourceRow &r, const QString &taxCode)
{
    items::PriceLine line;
    line.CodeType = QStringLiteral("Item Code");
    line.Code = r.Code;
    line.Unit = r.Unit;
    line.Quantity = r.Quantity;
    line.Customer = kCustomer;
    line.TaxCode = taxCode;
    line.PriceDate = QDateTime::currentDateTime();
    return line;
}

// The same lines, written the plain way: price, tax code, one insert.
void plainLoop(db::Database &database, const QList<documents::BatchSourceRow> &list)
{
    db::Transaction transaction(&database);
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database,
                     QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                                    "ORDERQTY, TAXCODE, CUSTOMERUNITPRICE, ORDERUNITPRICE, ORDERUNITTAX, "
                                    "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values ('SO2', :N, "
                                    "'Item Code', :C, :U, :Q, :T, :CP, :P, :UT, :EN, :ET, :ETT)"),
                     &transaction);
    int number = 0;
    for (const documents::BatchSourceRow &r : list) {
        QString taxCode;
        items::GetTaxCodeFromMatrix(kCustomer, r.Code, 0, items::CustomerParty, QStringLiteral("0"), QString(), taxCode);
        db::Money standard, customer, net, extended, discount, unitTax, tax, total, inclusivePrice;
        db::Decimal percent;
        bool inclusive = false;
        items::CalculatePriceDetails(QStringLiteral("Item Code"), false, 0, QDateTime::currentDateTime(), kCustomer,
                                     r.Code, r.Unit, r.Quantity, taxCode, standard, customer, percent, net, extended,
                                     discount, unitTax, tax, total, inclusive, inclusivePrice, QString(), false, false,
                                     false, QString(), QString(), QString(), 0);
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
    unit.commit();
}

int jobValueRuns(db::Database &database)
{
    return db::selectValue(database, QStringLiteral("select rdb$get_context('USER_SESSION', 'TVN_JOBVALUES_RUNS') "
                                                    "from rdb$database"))
        .toInt();
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kItems, false);
    {
        db::Database d;
        d.setDatabaseName(path);
        d.setParams({QStringLiteral("user_name=SYSDBA")});
        d.open();
        fill(d);
        d.close();
    }
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    // What the error handler makes of an error is shown here too.
    database.errorHandler = [handler = database.errorHandler](db::ErrorEvent &event) {
        std::printf("# database error: %s\n", qPrintable(event.message));
        if (handler)
            handler(event);
    };
    const QList<documents::BatchSourceRow> list = rows(kLines);

    // Warm the caches of prepared statements on a few lines first.
    plainLoop(database, list.mid(0, 20));
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from SALESLINES"), {}, &t);
    });

    const Cost run = measure(database, [&] {
        if (documents::RunBatchLineCreation(documents::BatchFlavour::Items, target(documents::btSalesOrder, "SO1"),
                                            list)
            != documents::BatchRunResult::Written)
            std::printf("# the sales run did not write its lines\n");
    });
    const Cost plain = measure(database, [&] { plainLoop(database, list); });
    // The statements of the tax matrix and of the engine alone, for the
    // same lines.
    const Cost tax = measure(database, [&] {
        for (const documents::BatchSourceRow &r : list) {
            QString code;
            items::GetTaxCodeFromMatrix(kCustomer, r.Code, 0, items::CustomerParty, QStringLiteral("0"), QString(), code);
        }
    });
    const Cost engine = measure(database, [&] {
        for (const documents::BatchSourceRow &r : list) {
            items::PriceLine line = priced(r, QStringLiteral("GST"));
            items::PriceLineDetails(line);
        }
    });
    const int written = db::selectValue(database, QStringLiteral("select count(*) from SALESLINES where ORDERNUMBER='SO1'"))
                            .toInt();
    std::printf("# %d lines written by the sales run\n", written);
    bench::report("batch_sales_1000_lines_ms", run.ms, "ms");
    bench::report("batch_sales_vs_plain_loop", run.ms / plain.ms, "x");
    bench::note("batch_statements_per_line", double(run.statements) / kLines, "statements");
    bench::note("batch_own_statements_per_line", double(run.statements - tax.statements - engine.statements) / kLines,
                "statements");
    bench::note("batch_tax_statements_per_line", double(tax.statements) / kLines, "statements");
    bench::note("batch_engine_statements_per_line", double(engine.statements) / kLines, "statements");

    const int runsBefore = jobValueRuns(database);
    const Cost job = measure(database, [&] {
        if (documents::RunBatchLineCreation(documents::BatchFlavour::Items, target(documents::btJobOrder, "J1"), list)
            != documents::BatchRunResult::Written)
            std::printf("# the job run did not write its lines\n");
    });
    bench::report("batch_job_1000_lines_ms", job.ms, "ms");
    bench::note("batch_job_value_recalculations", jobValueRuns(database) - runsBefore, "runs");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/batchlines.fdb")); });
}
