// The size-and-colour matrix on a company of 300 items: a 20 x 15 style
// whose every cell is an item, filled on one sales order. One cell edit
// (the whole grid written again: 300 lines priced and updated in one unit
// of work) beside a plain loop in the same run that prices the same 300
// lines with the engine and runs 300 prepared updates in one transaction;
// and the opening of that style's grid (axes, undefined cells, the lines'
// quantities and the totals). The medians of five rounds.

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/matrixlines.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;
// Used both as the number of items the company is made with and as the number of cells, so that
// each cell gets an item of its own.
constexpr int kItems = kColumns * kRows;
constexpr int kRounds = 5;
// The filling writes this name, and the date below, as literals in its SQL; a change here has to
// be made there too.
const QString kCustomer = QStringLiteral("Harbour Marine");
const QDate kDue(2026, 3, 10);

// Turns a cell's index, counted from 0, into an item code counted from 1: 0 gives ITM0000001 and
// 299 gives ITM0000300. The zeros in front make the codes sort in the order of the index, which
// plainLoop relies on.
QString itemOf(int i)
{
    return QStringLiteral("ITM%1").arg(1 + i, 7, 10, QLatin1Char('0'));
}

// Sets up prices, tax, the customer, one order and the style with its two axes, in the order the
// rows refer to each other. It writes no sales lines; those come from the first writing of the
// grid in benchOn.
void fill(db::Database &d)
{
    // Each statement is committed before the next one starts.
    const auto run = [&d](const QString &sql) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, {}, &t); });
    };
    run(QStringLiteral("UPDATE PRICINGRULES SET GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'"));
    run(QStringLiteral("INSERT INTO TAXCODES (TAXCODE, TAXRATE) VALUES ('GST', 15)"));
    run(QStringLiteral("UPDATE SYSTEMMASTER SET DEFAULTTAXCODE = 'GST'"));
    // Gives the items differing prices from 20 to 69, taken from the digits after "ITM":
    // ITM0000007 costs 27, ITM0000050 costs 20 again.
    run(QStringLiteral("UPDATE ITEMMASTER SET STDSELLPRICE = 20 + MOD(CAST(SUBSTRING(ITEMCODE FROM 4) AS INTEGER), "
                       "50), ANALYSISGROUP = 'HARDWARE'"));
    run(QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER) VALUES ('Harbour Marine')"));
    run(QStringLiteral("INSERT INTO SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE, REQUIREDDATE) "
                       "VALUES ('SO1', 'Harbour Marine', 'Open', '2026-03-01', '2026-03-10')"));
    run(QStringLiteral("INSERT INTO MATRIXDIMMASTER (MATRIXDIMCODE) VALUES ('SIZE')"));
    run(QStringLiteral("INSERT INTO MATRIXDIMMASTER (MATRIXDIMCODE) VALUES ('COLOUR')"));
    run(QStringLiteral("INSERT INTO MATRIXMASTER (MATRIXSTYLE, MATRIXTYPE, MATRIXDIMXCODE, MATRIXDIMYCODE) "
                       "VALUES ('SHIRTS', 'XY', 'SIZE', 'COLOUR')"));
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Sizes S00 to S19, with sequences 10 to 200 in steps of ten.
        for (int x = 0; x < kColumns; ++x)
            db::execSql(d,
                        QStringLiteral("INSERT INTO MATRIXDIMVALUES (MATRIXDIMCODE, DIMENSIONVALUE, DIMENSIONSEQUENCE) "
                                       "VALUES ('SIZE', :V, :S)"),
                        {{QStringLiteral("V"), QStringLiteral("S%1").arg(x, 2, 10, QLatin1Char('0'))},
                         {QStringLiteral("S"), 10 * (x + 1)}},
                        &t);
        // Colours C00 to C14, with sequences 10 to 150.
        for (int y = 0; y < kRows; ++y)
            db::execSql(d,
                        QStringLiteral("INSERT INTO MATRIXDIMVALUES (MATRIXDIMCODE, DIMENSIONVALUE, DIMENSIONSEQUENCE) "
                                       "VALUES ('COLOUR', :V, :S)"),
                        {{QStringLiteral("V"), QStringLiteral("C%1").arg(y, 2, 10, QLatin1Char('0'))},
                         {QStringLiteral("S"), 10 * (y + 1)}},
                        &t);
        // Row by row, so every index from 0 to 299 is used once: size S03 in colour C02 is 2 * 20
        // + 3 = 43, item ITM0000044. With no pair left out, the style has no undefined cell.
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                db::execSql(d,
                            QStringLiteral("INSERT INTO MATRIXDIMENSIONS (MATRIXSTYLE, MATRIXDIMENSIONX, "
                                           "MATRIXDIMENSIONY, CODETYPE, LINECODE, LINEUNIT) VALUES ('SHIRTS', :X, :Y, "
                                           "'Item Code', :C, 'EA')"),
                            {{QStringLiteral("X"), QStringLiteral("S%1").arg(x, 2, 10, QLatin1Char('0'))},
                             {QStringLiteral("Y"), QStringLiteral("C%1").arg(y, 2, 10, QLatin1Char('0'))},
                             {QStringLiteral("C"), itemOf(y * kColumns + x)}},
                            &t);
        // The id 1 given here is the style row that benchOn and openGrid name by the last argument
        // of their calls, and the ORDERMATRIXID by which the lines are read back.
        db::execSql(d,
                    QStringLiteral("INSERT INTO SALESMATRIXSTYLES (SYSUNIQUEID, ORDERNUMBER, MATRIXSTYLE, MATRIXTYPE, "
                                   "REQUIREDDATE) VALUES (1, 'SO1', 'SHIRTS', 'XY', '2026-03-10')"),
                    {}, &t);
    });
}

// Describes the order written by the filling; number, customer and date must agree with that row.
// The exchange rate of 1 leaves amounts unconverted, as plainLoop also writes the engine's prices
// as they come.
documents::MatrixOrder order()
{
    documents::MatrixOrder o;
    o.OrderNumber = QStringLiteral("SO1");
    o.PartyCode = kCustomer;
    o.OrderKind = 1;
    o.RequiredDate = kDue;
    o.ExchangeRate = 1;
    return o;
}

// The grid is built first and the other steps work on it in place. The totals come last, since
// they depend on the quantities loaded just before.
documents::MatrixGrid openGrid()
{
    documents::MatrixGrid g = documents::BuildMatrixGrid(QStringLiteral("SHIRTS"), QStringLiteral("XY"));
    documents::MarkUndefinedMatrixCells(g);
    documents::LoadMatrixLineQuantities(g, order(), kDue, 1);
    documents::ComputeMatrixTotals(g);
    return g;
}

// Wall clock time of one call in milliseconds, with everything the work does on the way, its
// commits and clean-up included.
double msOf(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The same 300 lines the plain way: priced by the engine, one prepared
// update each, one transaction.
void plainLoop(db::Database &database, const QList<qint64> &lineIds, int qty)
{
    // The order of these three matters: the query works in the transaction, and as locals they go
    // in reverse, the query first and the transaction last.
    db::Transaction transaction(&database);
    db::UnitOfWork unit(&transaction);
    // Prepared for the whole loop; each line then only binds its id and nine values and executes.
    db::Query update(&database,
                     QStringLiteral("update SALESLINES set ORDERQTY=:Q, TAXCODE=:T, STANDARDUNITPRICE=:SP, "
                                    "CUSTOMERUNITPRICE=:CP, ORDERUNITPRICE=:P, ORDERUNITTAX=:UT, "
                                    "EXTENDEDNETTPRICE=:EN, EXTENDEDTAX=:ET, EXTENDEDTOTALPRICE=:ETT "
                                    "where SYSUNIQUEID=:ID"),
                     &transaction);
    // Pairs the line at position i with item i. This holds only while the ids come sorted by
    // LINECODE and there is one line per item; otherwise a line would get another item's price.
    for (int i = 0; i < lineIds.size(); ++i) {
        // A new object for each line, so no price of the line before carries over.
        items::PriceLine line;
        line.CodeType = QStringLiteral("Item Code");
        line.Code = itemOf(i);
        line.Unit = QStringLiteral("EA");
        line.Quantity = qty;
        line.Customer = kCustomer;
        line.TaxCode = QStringLiteral("GST");
        line.PriceDate = kDue.startOfDay();
        // Fills in the price and tax fields of the line from the inputs set above; the bindings
        // below read them, so it has to come first.
        items::PriceLineDetails(line);
        update.setParam(QStringLiteral("ID"), lineIds.at(i));
        update.setParam(QStringLiteral("Q"), qty);
        update.setParam(QStringLiteral("T"), QStringLiteral("GST"));
        // fromValue keeps the field's own type in the variant, with no conversion on this side.
        update.setParam(QStringLiteral("SP"), QVariant::fromValue(line.StandardPrice));
        update.setParam(QStringLiteral("CP"), QVariant::fromValue(line.CustomerPrice));
        update.setParam(QStringLiteral("P"), QVariant::fromValue(line.NetUnitPrice));
        update.setParam(QStringLiteral("UT"), QVariant::fromValue(line.UnitTax));
        update.setParam(QStringLiteral("EN"), QVariant::fromValue(line.ExtendedPrice));
        update.setParam(QStringLiteral("ET"), QVariant::fromValue(line.ExtendedTax));
        update.setParam(QStringLiteral("ETT"), QVariant::fromValue(line.ExtendedTotal));
        update.execute();
    }
    // The one commit for all lines, inside the time measured for the loop.
    unit.commit();
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, kItems, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    // Puts a print in front of the handler already there. The old handler is copied into the
    // capture before the assignment replaces it; calling database.errorHandler from inside would
    // call this function again.
    database.errorHandler = [handler = database.errorHandler](db::ErrorEvent &event) {
        std::printf("# database error: %s\n", qPrintable(event.message));
        if (handler)
            handler(event);
    };
    const documents::MatrixOrder o = order();

    // Every cell filled once: the lines exist from here on.
    documents::MatrixGrid grid = openGrid();
    // Starts at row 1 and the first size column and stops before the total row and column, so just
    // the 15 * 20 = 300 cells are set and the totals are not written over.
    for (int r = 1; r < grid.totalRow(); ++r)
        for (int c = grid.firstXColumn(); c < grid.totalColumn(); ++c)
            grid.setCell(r, c, QStringLiteral("1"));
    documents::UpdateOrderFromMatrix(grid, o, kDue, 1);
    QList<qint64> lineIds;
    {
        // Sorted by item code to match itemOf, as plainLoop needs. ReadTransaction is used, which
        // the module keeps open for reading.
        db::Query q(&database,
                    QStringLiteral("select SYSUNIQUEID from SALESLINES where ORDERMATRIXID = 1 "
                                   "order by LINECODE"),
                    dm.ReadTransaction);
        q.execute();
        while (q.next())
            lineIds << q.value(0).toLongLong();
    }
    // 300 is expected; the number is printed for the reader to check, not enforced.
    std::printf("# %lld lines on the style row\n", static_cast<long long>(lineIds.size()));

    std::vector<double> edits, plains, opens;
    // Both ways change all 300 lines in every round. In round 0 the grid writes 2 in one cell and
    // 1 in the others, then the plain loop sets every line to 3; in round 1 the grid, still held
    // in memory and not read again, writes 3 and puts the others back to 1.
    for (int round = 0; round < kRounds; ++round) {
        // One cell changed: the whole grid is written again.
        grid.setCell(1, 1, QString::number(2 + round));
        edits.push_back(msOf([&] { documents::UpdateOrderFromMatrix(grid, o, kDue, 1); }));
        plains.push_back(msOf([&] { plainLoop(database, lineIds, 3 + round); }));
        // Ends what the read transaction has done so far but keeps it usable, between the writes
        // and the opening that reads the lines again. It stands outside both timings.
        dm.ReadTransaction->commitRetaining();
        // The grid is thrown away; only the time to build it counts.
        opens.push_back(msOf([&] { (void)openGrid(); }));
    }
    const double edit = bench::median(edits), plain = bench::median(plains);
    bench::report("matrix_cell_edit_300_lines_ms", edit, "ms");
    // The two medians divided: 120 ms against 100 ms gives 1.2.
    bench::report("matrix_cell_edit_vs_plain_loop", edit / plain, "x");
    bench::report("matrix_open_grid_20x15_ms", bench::median(opens), "ms");

    // The read transaction is ended before its database closes, and the shared pointer is cleared
    // before dm goes out of scope.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    // The database lies in the temporary folder handed in, and the runner's result is the exit
    // code.
    return bench::runInTemporaryFolder(
        argc, argv, [](const QString &Folder) { benchOn(Folder + QStringLiteral("/matrices.fdb")); });
}
