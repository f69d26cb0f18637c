// Stock availability on a large company: 200,000 items with five stock
// rows each (1,000,000 rows), and 400,000 open order lines over the eight
// classes of the projection for 10,000 items (five of each class an item;
// the measured item has five stock rows and 40 lines of each class).
//   availability_detail        the open screen moved to the item, until its
//                              Detail page shows the stock rows and figures
//   availability_projection    one CalculateProjectedAvailability
//   availability_orderdetails  the order-details page opened
//   availability_statements    the statements one projection runs

#include "benchsupport.h"

#include "core/maindm.h"
#include "inventory/availability/frminventoryavailability.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::msSince;

// Only the first 10,000 of these items get orders; the other 190,000 carry stock rows alone and
// give the tables their size.
constexpr int kItems = 200000;
constexpr int kOrderItems = 10000;
constexpr int kLinesPerClass = 5;
// Applies to item 1 alone, through the IIF in the order block, so each class gets 10,000 * 5 + 35
// = 50,035 lines.
constexpr int kMeasuredLines = 40;
constexpr int kRuns = 15;
// Must stay the code of item 1, because the order block gives the longer set of lines to I = 1 and
// pads its codes the same way: 1 becomes ITM0000001.
const char kMeasured[] = "ITM0000001";
// The screen rests on this item between measurements, so that showing kMeasured is a real change
// of item.
const char kOther[] = "ITM0000002";

// Runs one statement without parameters in a transaction of its own. Each step of makeOrders is
// therefore complete before the next one reads its rows, and a step that fails leaves nothing of
// itself behind.
void fill(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// The open lines of every class for the items 1 to kOrderItems, each item
// with an order of each kind, due over the next weeks (some overdue).
void makeOrders(db::Database &database)
{
    // The clock covers the stock and order rows only; the items are made before this function is
    // called.
    QElapsedTimer made;
    made.start();
    for (int s = 1; s <= 5; ++s)
        fill(database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('WH%1', 'SITE%1')").arg(s));
    // One row for each item and site, 200,000 * 5 = 1,000,000 in all. S picks the site and the
    // warehouse together, so stock at SITE3 is in WH3, one of the five warehouses made above.
    fill(database, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE S INTEGER; DECLARE C VARCHAR(50); BEGIN "
        "WHILE (I <= %1) DO BEGIN C = 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'); S = 1; "
        "WHILE (S <= 5) DO BEGIN INSERT INTO INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, "
        "INVENTORYUNIT, INVENTORYQTY) VALUES (:C, 'SITE' || :S, 'WH' || :S, 'L1', 'EA', 10); S = S + 1; END "
        "I = I + 1; END END").arg(kItems));
    // Set to agree with the stock rows: five rows of 10 make 50 for every item.
    fill(database, QStringLiteral("UPDATE ITEMMASTER SET ONHANDQTY = 50"));
    // Cases of 6 beside each ordered item's own unit (which has no row of
    // its own): the job lines are in cases, the others in the own unit.
    fill(database, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                  "INSERT INTO ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) VALUES "
                                  "('ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'CASE', 6); I = I + 1; END END")
                       .arg(kOrderItems));
    const QString block = QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE N INTEGER; DECLARE L INTEGER; DECLARE C VARCHAR(50); "
        "DECLARE O VARCHAR(15); DECLARE ID BIGINT; DECLARE D DATE; DECLARE U VARCHAR(15); BEGIN "
        "WHILE (I <= %1) DO BEGIN C = 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'); O = 'N' || :I; "
        "N = IIF(I = 1, %2, %3); SELECT ITEMUNIT FROM ITEMMASTER WHERE ITEMCODE = :C INTO :U; "
        "INSERT INTO SALESHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, CUSTOMER) VALUES (:O, 'Open', 'SITE1', 'CUST'); "
        "INSERT INTO POSHEADER (SALENUMBER, SALESTATUS, ORDERSTYLE, COMPANYSITE) VALUES (:O, 'OnHold', 'Order', 'SITE1'); "
        "INSERT INTO JOBHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME) VALUES (:O, 'Open', 'SITE1'); "
        "INSERT INTO JOBTASKS (ORDERNUMBER, TASKNAME) VALUES (:O, 'T1'); "
        "INSERT INTO ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, REQUIREDDATE) VALUES (:O, 'Open', 'SITE1', CURRENT_DATE + 3); "
        "INSERT INTO ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME) VALUES (:O, 'S1'); "
        "INSERT INTO PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SITENAME, SUPPLIER) VALUES (:O, 'Open', 'SITE1', 'SUPP'); "
        "L = 1; WHILE (L <= N) DO BEGIN D = CURRENT_DATE + MOD(L * 7 + I, 25) - 5; "
        "ID = GEN_ID(SYSUNIQUEID, 1); "
        "INSERT INTO SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, LINESTATUS, REQUIREDDATE) VALUES (:ID, :O, :L, 'Open', :D); "
        "INSERT INTO SALESLINEREQUIREMENTS (ORDERNUMBER, LINENUMBER, HEADERSYSUNIQUEID, COMPONENTTYPE, COMPONENTCODE, "
        "COMPONENTUNIT, TOTALREQUIREDQTY, TOTALISSUEDQTY) VALUES (:O, :L, :ID, 'Item Code', :C, :U, 3, 1); "
        "ID = GEN_ID(SYSUNIQUEID, 1); "
        "INSERT INTO POSLINES (SYSUNIQUEID, SALENUMBER, LINENUMBER, FIRSTDATE) VALUES (:ID, :O, :L, :D); "
        "INSERT INTO POSLINEREQUIREMENTS (SALENUMBER, LINENUMBER, HEADERSYSUNIQUEID, COMPONENTTYPE, COMPONENTCODE, "
        "COMPONENTUNIT, TOTALREQUIREDQTY, TOTALREMAININGQTY) VALUES (:O, :L, :ID, 'Item Code', :C, :U, 1, 1); "
        "ID = GEN_ID(SYSUNIQUEID, 1); "
        "INSERT INTO JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, LINESTATUS) VALUES (:ID, :O, :L, 'T1', 'Open'); "
        "INSERT INTO JOBLINEREQUIREMENTS (ORDERNUMBER, LINENUMBER, TASKNAME, HEADERSYSUNIQUEID, COMPONENTTYPE, "
        "COMPONENTCODE, COMPONENTUNIT, TOTALREQUIREDQTY, TOTALISSUEDQTY) VALUES (:O, :L, 'T1', :ID, 'Item Code', :C, "
        "'CASE', 2, 0); "
        "INSERT INTO ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, CODETYPE, LINECODE, LINEUNIT, LINESTATUS, "
        "ORDERQTY, TOTALISSUEDQTY) VALUES (:O, :L, 'S1', 'Item Code', :C, :U, 'Open', 4, 0); "
        "INSERT INTO ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTCODE, OUTPUTSTYLE, OUTPUTUNIT, OUTPUTQTY, OUTPUTREMAININGQTY) "
        "VALUES (:O, :C, 'Output', :U, 2, 2); "
        "INSERT INTO PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, LINESTATUS, ORDERQTY, "
        "TOTALRECEIPTQTY, REQUIREDDATE) VALUES (:O, :L, 'Item Code', :C, :U, 'Open', 6, 0, :D); "
        "INSERT INTO RENTALAVAILABILITY (ITEMCODE, ORDERNUMBER, RENTALQTY, RENTALDATEOUT, RENTALDATEIN) "
        "VALUES (:C, :O, 1, :D, :D + 4); "
        "L = L + 1; END "
        "I = I + 1; END END")
                              .arg(kOrderItems)
                              .arg(kMeasuredLines)
                              .arg(kLinesPerClass);
    // The whole block is one statement in one transaction, so a failure at any item leaves no
    // orders at all. It reads each item's unit from ITEMMASTER, which must be filled by then.
    fill(database, block);
    // Firebird plans its joins from stored index selectivity, which inserts do not refresh.
    // Without this step the projection could be measured on plans chosen for tables that were
    // still nearly empty.
    for (const char *index : {"INVENTORY_ITEMCODE", "SALESLINEREQUIREMENTS_COMP", "POSLINEREQUIREMENTS_COMP",
                              "JOBLINEREQUIREMENTS_COMP", "ASSEMBLYLINES_LINECODE", "ASSEMBLYOUTPUTS_OUTPUTCODE",
                              "PURCHASELINES_LINECODE", "RENTALAVAILABILITY_ITEMCODE", "ITEMUNITS_KEY"})
        fill(database, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
    std::printf("# stock rows and order lines made in %lld ms\n", made.elapsed());
}

} // namespace

// Makes or reopens the company, attaches a module to it, opens the screen once untimed and then
// times three actions in each run. Statements are counted after the runs, in one extra projection.
// Returns 1 if the screen did not open.
int benchMain(int argc, char **argv)
{
    // Comes before the QApplication, because Qt chooses its platform plugin while that object is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // A company kept from an earlier run may be named (availability_bench
    // PATH): made there when it is not yet, and read again otherwise.
    QTemporaryDir dir;
    // The folder object is declared before the module and so is destroyed after it: the database
    // file is not removed while the module still exists.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.path() + QStringLiteral("/availability.fdb");
    // Without one, the company is made once and kept (bench::cachedCompany).
    auto make = [](const QString &File) {
        // The items come first: makeOrders updates ITEMMASTER and reads the item units from it.
        bench::makeItemsCompany(File, kItems);
        bench::fillCompany(File, makeOrders);
    };
    if (argc <= 1)
        bench::cachedCompany(path, QStringLiteral("availability-%1").arg(kItems), make);
    else if (!QFile::exists(path))
        make(path);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    // This first opening is left out of the figures, so that building the screen does not count as
    // moving to an item.
    inventory::ShowInventoryAvailability(QLatin1String(kOther), QString());
    QCoreApplication::processEvents();
    // The pointer is fetched once and used in all runs, which relies on later calls of
    // ShowInventoryAvailability moving this same screen rather than opening another.
    inventory::TfrmInventoryAvailability *f = inventory::OpenInventoryAvailability();
    if (!f) {
        std::printf("# the screen did not open\n");
        return 1;
    }

    std::vector<double> detail, projection, orderDetails;
    int locations = 0, details = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Goes back to the other item and handles the pending events before the clock starts, so
        // that none of this work is charged to the measured move.
        inventory::ShowInventoryAvailability(QLatin1String(kOther), QString());
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        inventory::ShowInventoryAvailability(QLatin1String(kMeasured), QString());
        // Part of the measurement: work the screen leaves to the event loop, such as painting, is
        // done here and not in the call before it.
        QCoreApplication::processEvents();
        detail.push_back(msSince(t));
        // Overwritten in each run, so the line printed at the end shows the last run's count; five
        // rows are expected.
        locations = f->DBViewInventory->dataModel()->rowCount();

        // The page is changed before the clock restarts, so that the call to setCurrentWidget is
        // not counted as projection time.
        f->pcDetail->setCurrentWidget(f->tsProjected);
        t.restart();
        f->CalculateProjectedAvailability();
        QCoreApplication::processEvents();
        projection.push_back(msSince(t));

        // Leaves the projection page and lets the screen settle, so that the timed switch covers
        // the opening of the order details alone.
        f->pcDetail->setCurrentWidget(f->tsInventoryByLocation);
        QCoreApplication::processEvents();
        t.restart();
        f->pcDetail->setCurrentWidget(f->tsOrderDetails);
        QCoreApplication::processEvents();
        orderDetails.push_back(msSince(t));
        details = f->DBViewOrderDetails->dataModel()->rowCount();
        // The next run must start on this page. Otherwise every run after the first would measure
        // the move to the item with the order details in front.
        f->pcDetail->setCurrentWidget(f->tsInventoryByLocation);
    }
    // The counter keeps running for the whole database, so only the difference counts. No events
    // are handled in between, which would add statements that are not the projection's.
    const quint64 before = database.statementCounts().executed;
    f->CalculateProjectedAvailability();
    const double statements = double(database.statementCounts().executed - before);
    const inventory::ProjectionCells &cells = f->projectedCells();
    // Counts the item's demand and supply rows straight from the procedure, to be printed beside
    // the number of rows the order grid held after its first display.
    const int lines = db::selectValue(database,
                                      QStringLiteral("select count(*) from RETURN_DEMANDANDSUPPLYNOP(:ITEMCODE, null, 0, null)"),
                                      {{QStringLiteral("ITEMCODE"), QLatin1String(kMeasured)}}, dm.ReadTransaction)
                          .toInt();
    // The cells are counted from 0, so index 13 is column 14.
    std::printf("# %d stock rows, %d order lines (%d shown first); expected on hand in column 14: %g\n", locations,
                lines, details, cells[inventory::ExpectedOnHandRow][13]);

    bench::report("availability_detail", bench::median(detail), "ms");
    bench::report("availability_projection", bench::median(projection), "ms");
    bench::report("availability_orderdetails", bench::median(orderDetails), "ms");
    // The statement count comes from a single call, so it is noted as it is, without a median.
    bench::note("availability_statements", statements, "statements");
    f->close();
    return 0;
}
