// Order availability on a company with 2,000 stocked items and 1,000 open
// orders (400 delivery sales of 5 lines, 500 jobs of 4 lines, 100
// assemblies of 10 lines: 5,000 item lines). TARVANE_OA_SCALE multiplies
// the orders and lines (1 when unset).
//   orderavailability_procedure    ORDERAVAILABILITY_GENERATE executed in a
//                                  transaction of the module's attachment
//   orderavailability_generate     the same through the planning runner (a
//                                  worker attachment, its wait form, Escape)
//   orderavailability_plain        the plain statements reading the same
//                                  lines and stock and inserting the same
//                                  result rows
//   orderavailability_release      "Jobs - Open to InProgress" over the
//                                  500 available jobs
//   orderavailability_releaseplain the same updates, one committed
//                                  transaction per job
//   orderavailability_firstpage    the results screen opened until its
//                                  first page of orders is shown

#include "benchsupport.h"

#include "core/maindm.h"
#include "documents/planningrun.h"
#include "inventory/availability/frmorderavailabilityresults.h"
#include "inventory/availability/orderavailabilityrules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::msSince;

// Fills a company with stock and open orders, then times five runs of the availability
// calculation, the release of jobs and the opening of the results screen, with plain SQL for the
// first two as the yardstick. The steps of a run depend on each other through the database: the
// planning run writes the result rows, availableJobs and the release read them, and the screen
// shows them. reopenJobs puts the jobs back to Open after each release, so the next step finds the
// same work. The times gather in one vector for each measure and are reported as medians at the
// end.
constexpr int kItems = 2000;
constexpr int kRuns = 5;

// Unset, not a number, zero or negative all give 1, since qEnvironmentVariableIntValue returns 0
// when it cannot read a number.
int scale()
{
    const int s = qEnvironmentVariableIntValue("TARVANE_OA_SCALE");
    return s > 0 ? s : 1;
}

// Runs one statement in a transaction of its own. Besides filling the company it runs the timed
// plain block and the timed procedure, so both figures include the same transaction handling.
void fill(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// The scale multiplies the orders and the stock quantity, while the number of items stays at
// kItems: at scale 2 the same 2,000 items hold 80 each and serve 2,000 orders.
void makeOrders(db::Database &database)
{
    QElapsedTimer made;
    made.start();
    const int s = scale();
    fill(database, QStringLiteral("INSERT INTO WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) VALUES ('MAIN', 'Head Office')"));
    fill(database, QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER) VALUES ('CUST')"));
    // Enough stock for every job; the sales and assemblies run short of some.
    fill(database, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "INSERT INTO INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
        "VALUES ('ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), 'Head Office', 'MAIN', 'A1', 'EA', %2); "
        "I = I + 1; END END").arg(kItems).arg(40 * s));
    const QString item = QStringLiteral("'ITM' || LPAD(CAST(MOD(:I * 7 + :L, %1) + 1 AS VARCHAR(10)), 7, '0')").arg(kItems);
    // The count replaces %1 first and the item expression then replaces %2; its own marker was
    // filled above, so nothing in it is taken for a place marker. The required dates run from
    // today to 19 days ahead, order 20 falling on today again.
    fill(database, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE L INTEGER; DECLARE O VARCHAR(15); BEGIN "
        "WHILE (I <= %1) DO BEGIN O = 'S' || :I; "
        "INSERT INTO SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE, ORDERDATE, REQUIREDDATE, SITENAME) "
        "VALUES (:O, 'CUST', 'Open', 'Delivery', CURRENT_DATE, CURRENT_DATE + MOD(:I, 20), 'Head Office'); "
        "L = 1; WHILE (L <= 5) DO BEGIN INSERT INTO SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
        "LINESTATUS, ORDERQTY, TOTALPICKEDQTY) VALUES (:O, :L, 'Item Code', %2, 'EA', 'Open', 3, 0); L = L + 1; END "
        "I = I + 1; END END").arg(400 * s).arg(item));
    // Order numbers start with J here, S for sales and A for assemblies, so no number occurs in
    // two classes.
    fill(database, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE L INTEGER; DECLARE O VARCHAR(15); BEGIN "
        "WHILE (I <= %1) DO BEGIN O = 'J' || :I; "
        "INSERT INTO JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE, REQUIREDDATE, SITENAME) "
        "VALUES (:O, 'CUST', 'Open', CURRENT_DATE, CURRENT_DATE + MOD(:I, 20), 'Head Office'); "
        "L = 1; WHILE (L <= 4) DO BEGIN INSERT INTO JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
        "LINESTATUS, ORDERQTY, TOTALISSUEDQTY) VALUES (:O, :L, 'Item Code', %2, 'EA', 'Open', 1, 0); L = L + 1; END "
        "I = I + 1; END END").arg(500 * s).arg(item));
    // These are all required on day 25, after the last sales order and job, which fall on day 19
    // at the latest.
    fill(database, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE L INTEGER; DECLARE O VARCHAR(15); BEGIN "
        "WHILE (I <= %1) DO BEGIN O = 'A' || :I; "
        "INSERT INTO ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, REQUIREDDATE, SITENAME) "
        "VALUES (:O, 'Open', CURRENT_DATE, CURRENT_DATE + 25, 'Head Office'); "
        "L = 1; WHILE (L <= 10) DO BEGIN INSERT INTO ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
        "LINEUNIT, LINESTATUS, ORDERQTY, TOTALISSUEDQTY) VALUES (:O, :L, 'Item Code', %2, 'EA', 'Open', 8, 0); "
        "L = L + 1; END I = I + 1; END END").arg(100 * s).arg(item));
    // The settings row of the calculation. The orders above are required at most 25 days after the
    // company is made, inside the 30 days entered here.
    fill(database, QStringLiteral(
        "INSERT INTO ORDERAVAILABILITY (PRIORITYSEQUENCEONE, PRIORITYSEQUENCETWO, ORDERFULFILMENTPOLICY, INCLUDESALES, "
        "INCLUDEJOBS, INCLUDEASSEMBLIES, UPTOREQUIREDDATE, INCLUDESUPPLY, UPTOSUPPLYDATE) VALUES ('Required Date', "
        "'Priority', 'Full Order', 1, 1, 1, CURRENT_DATE + 30, 1, CURRENT_DATE + 60)"));
    // 400 + 500 + 100 orders, and 400 * 5 + 500 * 4 + 100 * 10 = 5,000 lines, each times the
    // scale. The literals have to follow the counts in the blocks above.
    std::printf("# %d orders and %d lines made in %lld ms\n", 1000 * s, 5000 * s, made.elapsed());
}

// What the run reads and writes, as plain set statements: the orders, their
// lines and the items' stock read, and their result rows inserted; no
// allocation.
const char kPlain[] =
    "EXECUTE BLOCK AS BEGIN "
    "DELETE FROM ORDERAVAILABILITYLINES; DELETE FROM ORDERAVAILABILITYSHORTAGES; DELETE FROM ORDERAVAILABILITYORDERS; "
    "INSERT INTO ORDERAVAILABILITYORDERS (ORDERCLASS, ORDERNUMBER, ORDERSTATUS, REQUIREDDATE, ORDERSYSUNIQUEID) "
    "SELECT 'Sales', ORDERNUMBER, ORDERSTATUS, REQUIREDDATE, SYSUNIQUEID FROM SALESHEADER WHERE ORDERSTATUS = 'Open'; "
    "INSERT INTO ORDERAVAILABILITYORDERS (ORDERCLASS, ORDERNUMBER, ORDERSTATUS, REQUIREDDATE, ORDERSYSUNIQUEID) "
    "SELECT 'Job', ORDERNUMBER, ORDERSTATUS, REQUIREDDATE, SYSUNIQUEID FROM JOBHEADER WHERE ORDERSTATUS = 'Open'; "
    "INSERT INTO ORDERAVAILABILITYORDERS (ORDERCLASS, ORDERNUMBER, ORDERSTATUS, REQUIREDDATE, ORDERSYSUNIQUEID) "
    "SELECT 'Assembly', ORDERNUMBER, ORDERSTATUS, REQUIREDDATE, SYSUNIQUEID FROM ASSEMBLYHEADER WHERE ORDERSTATUS = 'Open'; "
    "INSERT INTO ORDERAVAILABILITYLINES (HEADERSYSUNIQUEID, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, REMAININGQTY) "
    "SELECT O.SYSUNIQUEID, L.LINENUMBER, L.CODETYPE, L.LINECODE, L.LINEUNIT, L.ORDERQTY, L.REMAININGQTY "
    "FROM ORDERAVAILABILITYORDERS O JOIN SALESLINES L ON L.ORDERNUMBER = O.ORDERNUMBER WHERE O.ORDERCLASS = 'Sales'; "
    "INSERT INTO ORDERAVAILABILITYLINES (HEADERSYSUNIQUEID, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, REMAININGQTY) "
    "SELECT O.SYSUNIQUEID, L.LINENUMBER, L.CODETYPE, L.LINECODE, L.LINEUNIT, L.ORDERQTY, L.ORDERQTY - L.TOTALISSUEDQTY "
    "FROM ORDERAVAILABILITYORDERS O JOIN JOBLINES L ON L.ORDERNUMBER = O.ORDERNUMBER WHERE O.ORDERCLASS = 'Job'; "
    "INSERT INTO ORDERAVAILABILITYLINES (HEADERSYSUNIQUEID, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, REMAININGQTY) "
    "SELECT O.SYSUNIQUEID, L.LINENUMBER, L.CODETYPE, L.LINECODE, L.LINEUNIT, L.ORDERQTY, L.ORDERQTY - L.TOTALISSUEDQTY "
    "FROM ORDERAVAILABILITYORDERS O JOIN ASSEMBLYLINES L ON L.ORDERNUMBER = O.ORDERNUMBER WHERE O.ORDERCLASS = 'Assembly'; "
    "INSERT INTO ORDERAVAILABILITYSHORTAGES (ITEMCODE, SHORTAGEQTY) SELECT L.LINECODE, SUM(L.REMAININGQTY) - "
    "(SELECT COALESCE(SUM(I.FREEQTY), 0) FROM INVENTORY I WHERE I.ITEMCODE = L.LINECODE) "
    "FROM ORDERAVAILABILITYLINES L GROUP BY L.LINECODE; "
    "END";

// Lists the open jobs that the last planning run marked as available, in its sequence. It has to
// be called before they are released, as a released job no longer has the status Open.
QStringList availableJobs(db::Database &Database)
{
    QStringList jobs;
    // Begun anew at each call, so it sees the rows that the planning run has committed through its
    // own attachment.
    db::Transaction read(&Database, db::TransactionParams::read());
    db::Query q(&Database,
                QStringLiteral("select ORDERNUMBER from ORDERAVAILABILITYORDERS where ORDERCLASS = 'Job' and "
                               "ISAVAILABLE = 1 and ORDERSTATUS = 'Open' order by SEQUENCENUMBER"),
                &read);
    q.execute();
    while (q.next())
        jobs << q.value(0).toString();
    q.close();
    read.commit();
    return jobs;
}

// Resets the job and its result row together, because the updates timed in benchMain match only
// rows that are Open in both tables. Without this the second release of a run would change nothing
// and look fast. The company starts with no job InProgress, so the wide condition touches only
// released ones.
void reopenJobs(db::Database &Database)
{
    fill(Database, QStringLiteral("UPDATE JOBHEADER SET ORDERSTATUS = 'Open' WHERE ORDERSTATUS = 'InProgress'"));
    fill(Database, QStringLiteral("UPDATE ORDERAVAILABILITYORDERS SET ORDERSTATUS = 'Open' "
                                  "WHERE ORDERCLASS = 'Job' AND ORDERSTATUS = 'InProgress'"));
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so the preference has to
    // be set before that.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared before dm and so destroyed after it: the folder with the database file is removed
    // once the module is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/orderavailability.fdb");
    // The name carries the item count and the scale, so another scale gets a company of its own. A
    // change to the contents made by makeOrders alone does not change the name.
    bench::cachedCompany(path, QStringLiteral("orderavailability-%1x%2").arg(kItems).arg(scale()), [](const QString &File) {
        bench::makeItemsCompany(File, kItems, false);
        bench::fillCompany(File, makeOrders);
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;

    std::vector<double> procedure, generate, plain, release, releasePlain, firstPage;
    // Overwritten in each run, so the count printed at the end is that of the last one.
    int released = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        // The block deletes the earlier result rows itself, lines and shortages before orders, so
        // each run inserts the same number of rows again.
        fill(database, QLatin1String(kPlain));
        plain.push_back(msSince(t));

        // The procedure alone, as the plain statements run: in a
        // committed transaction of the module's attachment.
        t.restart();
        fill(database, QStringLiteral("EXECUTE PROCEDURE ORDERAVAILABILITY_GENERATE"));
        procedure.push_back(msSince(t));

        // This run comes after the plain block and the direct call, so the rows the steps below
        // read are the planning runner's own.
        documents::PlanningRun planning;
        planning.Procedure = QStringLiteral("ORDERAVAILABILITY_GENERATE");
        planning.Caption = QStringLiteral("Generating Results");
        QString error;
        t.restart();
        // A failure ends the program with 1 before any figure is reported, as the release and the
        // screen below would have no proper results to work on.
        if (!documents::RunPlanningProcedure(planning, &error)) {
            std::printf("# the run failed: %s\n", qPrintable(error));
            return 1;
        }
        generate.push_back(msSince(t));

        // The same 500 jobs released each time.
        const QStringList jobs = availableJobs(database);
        // Restarted after the list is read: the plain side is given its jobs, and neither figure
        // includes that query.
        t.restart();
        released = inventory::ReleaseAvailableOrders(inventory::AvailabilityRelease::Jobs);
        release.push_back(msSince(t));
        // Not timed: the release's time is already taken, and the timer restarts after this line.
        reopenJobs(database);
        t.restart();
        // One transaction for each job, so the figure includes as many commits as there are jobs,
        // 500 when all are available at scale 1.
        for (const QString &job : jobs)
            db::runInOwnTransaction(database, [&](db::Transaction &tr) {
                // The condition on Open makes the update pass over a job that has moved on since
                // the list was read.
                db::execSql(database,
                            QStringLiteral("update JOBHEADER set ORDERSTATUS = 'InProgress' "
                                           "where ORDERNUMBER = :N and ORDERSTATUS = 'Open'"),
                            {{QStringLiteral("N"), job}}, &tr);
                // The result table holds sales, jobs and assemblies together, so the class is part
                // of the condition here, unlike in JOBHEADER.
                db::execSql(database,
                            QStringLiteral("update ORDERAVAILABILITYORDERS set ORDERSTATUS = 'InProgress' "
                                           "where ORDERNUMBER = :N and ORDERCLASS = 'Job' and ORDERSTATUS = 'Open'"),
                            {{QStringLiteral("N"), job}}, &tr);
            });
        releasePlain.push_back(msSince(t));
        // Needed again, both for the screen below and for the next run, whose plain block selects
        // only Open orders.
        reopenJobs(database);

        // A screen made anew each time, shown with its first page of orders.
        t.restart();
        inventory::ShowOrderAvailabilityResults();
        // Handles the events that showing the screen has queued, so their work falls within the
        // measured time.
        QCoreApplication::processEvents();
        inventory::TfrmOrderAvailabilityResults *results = inventory::OrderAvailabilityResultsScreen();
        // The pointer is tested first, then whether the query is open, then its rows. An empty
        // screen would give a short time that means nothing, so the program stops with 1 instead.
        if (!results || !results->qryOrders_->isActive() || results->qryOrders_->recordCount() == 0) {
            std::printf("# the results screen shows no orders\n");
            return 1;
        }
        firstPage.push_back(msSince(t));
        // Closed, and freed now rather than when an event loop would.
        inventory::CloseOrderAvailabilityResults();
        // The screen is asked for again after the close instead of using the earlier pointer; if
        // there is none left, deleting null does nothing.
        delete inventory::OrderAvailabilityResultsScreen();
        // Clears what the closing left in the queue, so it does not fall into the next run's
        // times.
        QCoreApplication::processEvents();
    }
    std::printf("# %d jobs released a run\n", released);
    bench::report("orderavailability_procedure", bench::median(procedure), "ms");
    bench::report("orderavailability_generate", bench::median(generate), "ms");
    bench::report("orderavailability_plain", bench::median(plain), "ms");
    bench::report("orderavailability_release", bench::median(release), "ms");
    bench::report("orderavailability_releaseplain", bench::median(releasePlain), "ms");
    bench::report("orderavailability_firstpage", bench::median(firstPage), "ms");
    // The ratios divide one median by another, so the two may come from different runs: 300 ms
    // against 100 ms gives 3, and 1 means as fast as the plain statements.
    bench::note("orderavailability_procedure_ratio", bench::median(procedure) / bench::median(plain), "x plain");
    bench::note("orderavailability_generate_ratio", bench::median(generate) / bench::median(plain), "x plain");
    bench::note("orderavailability_release_ratio", bench::median(release) / bench::median(releasePlain), "x plain");
    return 0;
}
