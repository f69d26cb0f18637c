// Batch entry on a company of 2,000 items: a stored list of 500 item lines
// added to a sales order by the lists screen (the list loaded with its
// stock figures, every line ticked, the run writing them in one unit of
// work), beside a plain loop over the same rows that prices each line,
// reads its tax code and executes one prepared insert; and the catalogue
// picker opened on a catalogue of 100,000 lines, until its first page of
// rows is on the screen. Medians of five runs.

#include "batchbench.h"
#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/batchlines.h"
#include "documents/batchlistrules.h"
#include "documents/frmbatchlists.h"
#include "documents/frmbatchpickers.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

using namespace batchbench;

constexpr int kListLines = 500;
constexpr int kCatalogueLines = 100000;
// An odd number of runs, so the median is the time of one actual run.
constexpr int kRuns = 5;

void exec(db::Database &d, const QString &sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
}

// Runs on top of the shared seed, because the list lines name items and the benchmark needs its
// customer and sales orders.
void fillLists(db::Database &d)
{
    fill(d);
    exec(d, QStringLiteral("INSERT INTO LISTMASTER (LISTCODE, LISTDESCRIPTION, LISTSTYLE, LINENUMBERING, LISTLINKEDTO) "
                           "VALUES ('BIG', 'Five hundred lines', 'Standard', 'Added', 'All')"));
    exec(d, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                           "LINEQTY) VALUES ('BIG', (:I + 1) * 10, 'Item Code', "
                           "'ITM' || LPAD(1 + MOD(:I * 7, %2), 7, '0'), 'Line', 'EA', 1 + MOD(:I, 20)); "
                           "I = I + 1; END END")
                .arg(kListLines)
                .arg(kItems));
    exec(d, QStringLiteral("INSERT INTO CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) VALUES ('BIGCAT', 9)"));
    // Codes run from C0000000 to C0099999 and sell prices cycle from 1 to 90. Catalogue number 9
    // ties the lines to the master row above and to the picker opened in benchOn.
    exec(d, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                           "STDSELLPRICE, STDBUYPRICE) VALUES (9, 'C' || LPAD(:I, 7, '0'), 'Catalogue line', 'EA', "
                           "1 + MOD(:I, 90), 1); I = I + 1; END END")
                .arg(kCatalogueLines));
}

// The run's rows written the plain way: price, tax code, one insert each.
void plainLoop(db::Database &database, const QList<documents::BatchSourceRow> &list)
{
    db::Transaction transaction(&database);
    // Spans the whole loop, so the rows share the single commit at the end.
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database,
                     QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                                    "ORDERQTY, TAXCODE, CUSTOMERUNITPRICE, ORDERUNITPRICE, ORDERUNITTAX, "
                                    "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, LINENOTES) values ('SO2', :N, "
                                    "'Item Code', :C, :U, :Q, :T, :CP, :P, :UT, :EN, :ET, :ETT, :NOTES)"),
                     &transaction);
    int number = 0;
    for (const documents::BatchSourceRow &r : list) {
        QString taxCode;
        items::GetTaxCodeFromMatrix(kCustomer, r.Code, 0, items::CustomerParty, QStringLiteral("0"), QString(), taxCode);
        // A fresh line for each row. The inputs, tax code included, must be set before
        // PriceLineDetails, which leaves the prices and taxes in the same object for the insert to
        // read.
        items::PriceLine line;
        line.CodeType = QStringLiteral("Item Code");
        line.Code = r.Code;
        line.Unit = r.Unit;
        line.Quantity = r.Quantity;
        line.Customer = kCustomer;
        line.TaxCode = taxCode;
        line.PriceDate = QDateTime::currentDateTime();
        items::PriceLineDetails(line);
        // Numbers restart at 10 on each call, which is why the lines are cleared between runs.
        insert.setParam(QStringLiteral("N"), number += 10);
        insert.setParam(QStringLiteral("C"), r.Code);
        insert.setParam(QStringLiteral("U"), r.Unit);
        insert.setParam(QStringLiteral("Q"), QVariant::fromValue(r.Quantity));
        insert.setParam(QStringLiteral("T"), taxCode);
        insert.setParam(QStringLiteral("CP"), QVariant::fromValue(line.CustomerPrice));
        insert.setParam(QStringLiteral("P"), QVariant::fromValue(line.NetUnitPrice));
        insert.setParam(QStringLiteral("UT"), QVariant::fromValue(line.UnitTax));
        insert.setParam(QStringLiteral("EN"), QVariant::fromValue(line.ExtendedPrice));
        insert.setParam(QStringLiteral("ET"), QVariant::fromValue(line.ExtendedTax));
        insert.setParam(QStringLiteral("ETT"), QVariant::fromValue(line.ExtendedTotal));
        insert.setParam(QStringLiteral("NOTES"), r.Notes);
        insert.execute();
    }
    unit.commit();
}

// Empties the table for both orders, so that a measured run never adds to lines left by an earlier
// one. It is called outside measure and costs the figures nothing.
void clearLines(db::Database &database)
{
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("delete from SALESLINES"), {}, &t);
    });
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kItems, false);
    bench::fillCompany(path, fillLists);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    // Prints the error, then hands it to the handler that was there before, which is captured by
    // value because the assignment overwrites it.
    database.errorHandler = [handler = database.errorHandler](db::ErrorEvent &event) {
        std::printf("# database error: %s\n", qPrintable(event.message));
        if (handler)
            handler(event);
    };

    // The list screen's whole run: load, tick every line, create.
    QList<documents::BatchSourceRow> taken;
    // Written by listRun through its reference capture and overwritten on each run, so after the
    // loop they describe the last one.
    double loadMs = 0, tickMs = 0, rowsMs = 0, writeMs = 0;
    const auto listRun = [&] {
        QElapsedTimer part;
        part.start();
        // The screen is built inside the lambda, so opening it counts towards the load time. It is
        // destroyed after the last part is read but still within measure, so the total is more
        // than the sum of the four parts.
        documents::TfrmBatchLists screen(target(documents::btSalesOrder, "SO1"), QString());
        screen.edtListCode->setEditText(QStringLiteral("BIG"));
        // Called directly after the code is set, so that the reaction to the new list code falls
        // inside the load time.
        screen.edtListCodePropertiesEditValueChanged();
        loadMs = double(part.nsecsElapsed()) / 1e6;
        part.restart();
        screen.btnCheckAllClick(1);
        tickMs = double(part.nsecsElapsed()) / 1e6;
        part.restart();
        // The run needs two facts about the list besides its rows, and finding them is counted
        // with the making of the rows.
        documents::BatchListRun list;
        list.NumberingAdded = documents::IsListNumberingAdded(QStringLiteral("BIG"));
        list.VariantMode = screen.listHoldsVariantItems();
        // Kept outside the lambda because plainLoop writes these same rows; a list run therefore
        // has to come before any plain one.
        taken = screen.takenRows();
        rowsMs = double(part.nsecsElapsed()) / 1e6;
        part.restart();
        if (documents::RunBatchLineCreation(documents::BatchFlavour::Lists, screen.Target, taken, list)
            != documents::BatchRunResult::Written)
            std::printf("# the list run did not write its lines\n");
        writeMs = double(part.nsecsElapsed()) / 1e6;
    };
    // Also fills taken for the first time. Its lines are removed below, so the first measured run
    // starts on an empty table like the others.
    listRun(); // warm the prepared statements

    clearLines(database);
    std::vector<double> lists, plains, writes;
    quint64 listStatements = 0, plainStatements = 0;
    // List and plain runs alternate, so a slow spell of the machine tends to fall on both rather
    // than on one side of the ratio.
    for (int i = 0; i < kRuns; ++i) {
        const Cost c = measure(database, listRun);
        lists.push_back(c.ms);
        writes.push_back(writeMs);
        // Only the last run's count is kept, unlike the times, which are collected for a median.
        listStatements = c.statements;
        clearLines(database);
        const Cost p = measure(database, [&] { plainLoop(database, taken); });
        plains.push_back(p.ms);
        plainStatements = p.statements;
        clearLines(database);
    }
    // The cast fits the argument to %lld whatever integer type size() returns.
    std::printf("# %lld list lines taken\n", qlonglong(taken.size()));
    // The last run's parts: the list read with its stock figures, every
    // line ticked, the rows made, and the run writing them.
    bench::note("batchentry_list_load_ms", loadMs, "ms");
    bench::note("batchentry_list_write_ms", writeMs, "ms");
    bench::note("batchentry_list_tick_ms", tickMs, "ms");
    bench::note("batchentry_list_rows_ms", rowsMs, "ms");
    bench::report("batchentry_list_500_lines_ms", bench::median(lists), "ms");
    // A ratio of two medians, not a median of ratios: 300 ms against 200 ms reports 1.5. It sets
    // the whole screen run against a loop that gets its rows ready made.
    bench::report("batchentry_list_vs_plain_run", bench::median(lists) / bench::median(plains), "x");
    // Compares only the writing part with the plain loop, leaving out the loading, ticking and row
    // making that the loop does not do.
    bench::report("batchentry_list_write_vs_plain_run", bench::median(writes) / bench::median(plains), "x");
    // The conversion to double keeps the fraction: 1,250 statements for 500 lines give 2.5, where
    // whole numbers would give 2.
    bench::note("batchentry_list_statements_per_line", double(listStatements) / kListLines, "statements");
    bench::note("batchentry_plain_statements_per_line", double(plainStatements) / kListLines, "statements");

    // The catalogue picker: from opening until its first page is shown.
    std::vector<double> pages;
    int shown = 0;
    for (int i = 0; i < kRuns; ++i) {
        // Started before the target and the screen are made, so the figure covers construction as
        // well as display.
        QElapsedTimer t;
        t.start();
        documents::BatchTarget catalogue = target(documents::btSalesOrder, "SO2");
        catalogue.CatalogueNo = 9;
        documents::TfrmBatchCatalogue screen(catalogue, 1);
        screen.show();
        // show() alone does not paint the window; its events have to be processed before the clock
        // is read, or the figure would leave out the drawing.
        QApplication::processEvents();
        shown = screen.DBView->model()->rowCount();
        pages.push_back(double(t.nsecsElapsed()) / 1e6);
        // Comes after the time is taken, so putting the screen away is not measured.
        screen.hide();
    }
    std::printf("# %d catalogue rows on the first page\n", shown);
    bench::report("batchentry_catalogue_first_page_ms", bench::median(pages), "ms");

    // Ends the read transaction, closes the database and clears the global pointer, in that order,
    // before dm goes out of scope.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

// The folder arrives without a closing slash, so the file name brings its own.
int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/batchentry.fdb")); });
}
