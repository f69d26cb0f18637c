// Making and invoicing deliveries: one delivery of an order's 100 lines
// (time, transactions started), a range of 1,000 delivery-style orders of 5
// open lines each (one delivery, one commit, per order; the pages each
// writes, every one a synchronous write on a file with forced writes), and
// the invoice of the 100-line delivery by CREATE_DELIVERYINVOICE. Then the
// Sales Deliveries screen on 200,000 deliveries: opening to its first page,
// a quick search's first rows, a search that finds nothing against the same
// statement run directly, and locating a delivery number.

#include "benchsupport.h"

#include "common/searchindex.h"
#include "core/maindm.h"
#include "core/documenthost.h"
#include "core/screenregistry.h"
#include "documents/documentservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "sales/deliveries.h"
#include "sales/frmsalesdeliveries.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The invoiced delivery and the metric names both stand for this count, so a change here means
// renaming the "100_lines" figures too.
constexpr int kBigLines = 100;
constexpr int kRangeOrders = 1000;
constexpr int kRangeLines = 5;

// The processor time of the whole process (the embedded engine's threads
// too), in user and in system mode: what of a run's time is not spent
// waiting for the disk.
struct CpuMs {
    // Both in milliseconds, counted since the process began, so only the difference between two
    // readings says anything about a run.
    double user = 0, system = 0;
};
CpuMs cpuMs()
{
    rusage u{};
    // RUSAGE_SELF adds up all threads of the process, which is how the embedded engine's work gets
    // counted.
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are joined into milliseconds: 2 s and 500,000 us give 2,000 + 500 =
    // 2,500 ms.
    return {u.ru_utime.tv_sec * 1e3 + u.ru_utime.tv_usec / 1e3, u.ru_stime.tv_sec * 1e3 + u.ru_stime.tv_usec / 1e3};
}

void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"), {}, &t);
        // Both inserts are set up once and executed again with new parameters for each row, so the
        // 5,100 lines do not each need a statement of their own.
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
        // Writes one order's header and then its lines. Lines are numbered in tens and item codes
        // are padded to seven digits, so the third line is number 30 with code ITM0000003.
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
        // Order numbers run from R00001 to R01000. The padding makes text order agree with number
        // order, and the leading R puts them all after BIG, which the range's lower bound relies
        // on.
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

    // Read before the clock starts, so the single delivery's time covers making it and not finding
    // its order.
    const QList<QVariantMap> big = sales::OrderRowsForDelivery({.singleOrder = QStringLiteral("BIG")});
    const qint64 before = bench::nextTransactionNumber(database);
    QElapsedTimer t;
    t.start();
    const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(big.first(), {}, {}, true);
    const double oneMs = double(t.nsecsElapsed()) / 1e6;
    // Reading the counter starts a transaction of its own, which the 1 takes off again; what
    // remains was started by making the delivery.
    const qint64 transactions = bench::nextTransactionNumber(database) - before - 1;
    dm.ReadTransaction->commitRetaining();
    std::printf("# delivery %d of order BIG\n", made.deliveryNo);

    // The page count is read before the transaction counter and again before it at the end. The
    // correction of 2 further down depends on this order of readings.
    const qint64 writesBefore = bench::pageWrites(database);
    const qint64 rangeFirstTransaction = bench::nextTransactionNumber(database);
    const CpuMs cpuBefore = cpuMs();
    t.restart();
    // Inside the timed span, unlike the lookup for BIG: the range's figure includes finding its
    // open rows. A lower bound of "R" leaves out BIG, which has its delivery already.
    const QList<QVariantMap> range = sales::OrderRowsForDelivery({.orderFrom = QStringLiteral("R")});
    QString last;
    int made1000 = 0;
    for (const QVariantMap &row : range) {
        const QString order = row.value(QStringLiteral("ORDERNUMBER")).toString();
        // The rows can name an order more than once, and one delivery is made per order. Only
        // neighbouring repeats are caught, so the rows of one order have to come together.
        if (order == last)
            continue;
        last = order;
        // Only a positive delivery number counts as made. This count, not kRangeOrders, later
        // divides the page writes and transactions.
        if (sales::CreateDeliveryFromOrderRow(row, {}, {}, true).deliveryNo > 0)
            ++made1000;
    }
    // The clock and the processor time are read before the monitoring queries below, which would
    // otherwise add to the range's figures.
    const double rangeMs = double(t.nsecsElapsed()) / 1e6;
    const CpuMs cpuAfter = cpuMs();
    const qint64 rangeWrites = bench::pageWrites(database) - writesBefore;
    // Two transactions are the benchmark's own: the first reading of this counter and the page
    // count just above.
    const qint64 rangeTransactions = bench::nextTransactionNumber(database) - rangeFirstTransaction - 2;
    std::printf("# %d deliveries made for the range\n", made1000);

    // The 100 lines picked on the delivery, then invoiced in one call: an
    // invoice bills what was picked, so each line gets its pick.
    db::runInOwnTransaction(database, [&](db::Transaction &tr) {
        // Picks the whole remaining quantity of each line, leaving out lines with nothing left.
        // The pick's HEADERSYSUNIQUEID takes the key of the delivery line, not of the delivery
        // header, and SALESLINESYSID carries the link back to the order's line.
        db::execSql(database,
                    QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, "
                                   "PICKUNIT, PICKEDQTY, HEADERSYSUNIQUEID, SALESLINESYSID) select ORDERNUMBER, "
                                   "DELIVERYNO, CODETYPE, LINECODE, LINEUNIT, REMAININGQTY, SYSUNIQUEID, "
                                   "SALESLINESYSID from SALESDELLINES where DELIVERYNO=:D and REMAININGQTY > 0"),
                    {{QStringLiteral("D"), made.deliveryNo}}, &tr);
        // Set in the same transaction as the picks, so the invoice call finds the picks and the
        // new status together.
        db::execSql(database, QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=:D"),
                    {{QStringLiteral("D"), made.deliveryNo}}, &tr);
    });
    // Restarted after the picks are stored, so the figure covers the procedure and the transaction
    // around it and none of the preparation.
    t.restart();
    QString invoice;
    db::runInOwnTransaction(database, [&](db::Transaction &tr) {
        // The procedure is run by selecting from it, and the row it returns carries the new
        // invoice number. A null would become an empty string here, which the check below treats
        // as a failure.
        invoice = db::selectValue(database,
                                  QStringLiteral("select THEINVOICENUMBER from CREATE_DELIVERYINVOICE(:D, current_date)"),
                                  {{QStringLiteral("D"), made.deliveryNo}}, &tr)
                      .toString();
    });
    const double invoiceMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("# invoice %s\n", qPrintable(invoice));
    // Checked before the first report, so a run without an invoice ends in benchMain's handler and
    // none of this function's figures are reported.
    if (invoice.isEmpty())
        throw std::runtime_error("the delivery was not invoiced");

    bench::report("delivery_100_lines_ms", oneMs, "ms");
    // One writes (the delivery's unit of work); the others are reads.
    bench::note("delivery_100_lines_transactions_started", double(transactions), "transactions");
    // With 1,000 orders, the milliseconds here read directly as microseconds per delivery: 4,000
    // ms for the range would be 4,000 us, or 4 ms, for each.
    bench::report("range_1000_orders_5_lines_ms", rangeMs, "ms");
    bench::note("range_cpu_user_ms", cpuAfter.user - cpuBefore.user, "ms");
    bench::note("range_cpu_system_ms", cpuAfter.system - cpuBefore.system, "ms");
    // Divided by the deliveries really made: 12,000 pages over 1,000 deliveries would be 12 for
    // each.
    bench::note("range_page_writes_per_delivery", double(rangeWrites) / made1000, "pages");
    bench::note("range_transactions_per_delivery", double(rangeTransactions) / made1000, "transactions");
    bench::report("create_deliveryinvoice_100_lines_ms", invoiceMs, "ms");

    // The read transaction ends before its database is closed, and the global module pointer is
    // cleared before dm goes out of scope, so nothing is left pointing at it when listOn sets up a
    // module of its own.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

} // namespace

// The metric names and the sequence restart follow this number; the names have it written out and
// must be changed by hand.
constexpr int kListRows = 200000;
// An odd number of runs has a middle value, so one slow run does not move the median far.
constexpr int kRuns = 7;

// Showing the screen hands back no pointer, so the form is looked up among the visible top-level
// windows. Returns null when none is there. The pointer must not be used after closeDeliveries.
sales::TfrmSalesDeliveries *openDeliveries()
{
    sales::ShowSalesDeliveries(QString(), -1, QString());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<sales::TfrmSalesDeliveries *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

void closeDeliveries(sales::TfrmSalesDeliveries *f)
{
    f->close();
    // No event loop is running here, and processEvents alone does not carry out deferred deletes,
    // so they are sent by hand. Without this, closed forms could pile up from run to run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// 200,000 deliveries of 20,000 orders, one in twenty still open, made over
// the last 400 days, with their word index built.
void fillDeliveries(db::Database &d)
{
    // The values follow from the counter I. Delivery 41 belongs to order SO000041, is dated 41
    // days back and is Closed, since 41 mod 3 is 2; delivery 40 is Planned, since 40 mod 20 is 0.
    // Creation times rise by a second per delivery and end at the present, so a higher number is
    // also a later one.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO SALESDELIVERYHEADER (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, "
                                   "DELIVERYCLASS, DELIVERYSTATUS, DELIVERYPRINTSTATUS, DELIVERYDATE, "
                                   "DELIVERYCUSTOMER, SYSDATECREATED) VALUES (:I, :I, "
                                   "'SO' || LPAD(CAST(MOD(:I, 20000) AS VARCHAR(10)), 6, '0'), 'Sales Order', "
                                   "IIF(MOD(:I, 20) = 0, 'Planned', DECODE(MOD(:I, 3), 0, 'Shipped', 1, 'Invoiced', "
                                   "'Closed')), 'Not Printed', DATEADD(-MOD(:I, 400) DAY TO CURRENT_DATE), "
                                   "'Harbour Marine', DATEADD(:I - %1 SECOND TO CURRENT_TIMESTAMP)); "
                                   "I = I + 1; END END")
                        .arg(kListRows),
                    {}, &t);
    });
    // The rows above brought their own delivery numbers without drawing on the sequence, so it is
    // moved up to where they end.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("ALTER SEQUENCE SALESDELIVERYNO RESTART WITH %1").arg(kListRows), {}, &t);
    });
    // Runs after the rows are stored, so that the index covers all of them.
    common::RebuildSearchIndexes(d);
}

void listOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fillDeliveries);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // The document host and the sales screens are put in place before the first call that opens
    // the list.
    core::installDocumentHost(&documents::documentHost());
    sales::RegisterSalesScreens();

    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        sales::TfrmSalesDeliveries *f = openDeliveries();
        // Handling the waiting events belongs to the timed span: what the form put off until after
        // it was shown is part of opening it.
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        // A form that is missing or empty stops the run, so a list that failed to load cannot pass
        // for a fast one.
        if (!f || f->DBView->dataModel()->rowCount() == 0)
            throw std::runtime_error("the list did not show its rows");
        // Shows how much of the list was fetched for the first page, against all the rows there
        // are.
        if (i == 0)
            std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), kListRows);
        // Each run closes its form, so the next one pays the full cost of opening again.
        closeDeliveries(f);
    }

    sales::TfrmSalesDeliveries *f = openDeliveries();
    QCoreApplication::processEvents();
    std::vector<double> commonTimes, emptyTimes, directTimes, locateTimes;
    // Counts starting at -1 tell a search that never reported its rows from one that found none.
    int commonRows = 0, noRows = -1, directRows = -1;
    // Fits the orders SO004200 to SO004299: 100 orders of ten deliveries, or 1,000 of the 200,000
    // rows.
    for (int i = 0; i < kRuns; ++i)
        commonTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("SO0042"), &commonRows));
    // No seeded row holds these words. This search has to be the last one typed before the direct
    // runs, because they take over the statement it leaves in the query.
    for (int i = 0; i < kRuns; ++i)
        emptyTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("walnut veneer"), &noRows));
    std::printf("# statement: %s\n",
                qPrintable(f->qryMaster_->selectSql().replace(QLatin1Char('\n'), QLatin1Char(' '))));
    // Runs the statement the empty search left behind, without the screen, to give the ratio its
    // base.
    directTimes = bench::timeDirectRuns(dm, *f->qryMaster_, kRuns, &directRows);
    std::printf("# \"SO0042\": %d rows shown first; \"walnut veneer\": %d rows, directly %d\n", commonRows, noRows,
                directRows);
    // The statement without the word index: the rows it finds are the
    // search's, and its time is what the index saves.
    int plainRows = -1;
    // Tells whether the word index answered the search at all; if it did not, the two times
    // compare nothing.
    bool served = false;
    const double withoutIndex =
        bench::median(bench::timeWithoutIndexRuns(dm, *f->qryMaster_, kRuns, &plainRows, &served));
    std::printf("# \"walnut veneer\" %s by the word index: %d rows; without the index %d\n",
                served ? "served" : "not served", noRows, plainRows);
    f->GridSearch->clear();
    // Brings back the full list before the locate runs. The time is thrown away, and directRows,
    // already printed, only takes the unused count.
    bench::timeTypedSearch(f->GridSearch, f->DBView, QString(), &directRows);
    // Open deliveries far down the list, the list on each and its header
    // shown, with the invoiced and closed ones included.
    for (int i = 0; i < kRuns; ++i) {
        // Multiples of 20 are the Planned deliveries. The runs go from 20 * 1000 = 20,000 to 20 *
        // 4594 = 91,880, a different delivery each time and all within the seeded rows.
        const int deliveryNo = 20 * (1000 + i * 599);
        QElapsedTimer t;
        t.start();
        f->locateDelivery(deliveryNo);
        QCoreApplication::processEvents();
        locateTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        // The header's own query is checked, not the list, since a located delivery must also be
        // shown. A miss is printed and the run goes on.
        if (f->qryMasterEntry_->fieldByName(QStringLiteral("DELIVERYNO")).asInt() != deliveryNo)
            std::printf("# delivery %d was not shown\n", deliveryNo);
        if (i == 0)
            std::printf("# located with %d rows read\n", f->qryMaster_->recordCount());
        // Back to the list page outside the timed span, so each locate starts from the same place.
        f->pcMaster->setCurrentWidget(f->tsList);
        QCoreApplication::processEvents();
    }
    closeDeliveries(f);

    const double empty = bench::median(emptyTimes);
    const double direct = bench::median(directTimes);
    bench::report("deliveries_200000_open_first_page_ms", bench::median(openTimes), "ms");
    bench::report("deliveries_200000_quicksearch_first_rows_ms", bench::median(commonTimes), "ms");
    bench::report("deliveries_200000_quicksearch_no_match_ms", empty, "ms");
    bench::report("deliveries_200000_quicksearch_no_match_direct_ms", direct, "ms");
    // The screen's cost over the bare statement: 30 ms against 20 ms gives 1.5, and 1 would mean
    // the screen adds nothing.
    bench::report("deliveries_200000_quicksearch_no_match_ratio", empty / direct, "x");
    bench::report("deliveries_200000_quicksearch_no_match_without_index_ms", withoutIndex, "ms");
    bench::report("deliveries_200000_locate_delivery_ms", bench::median(locateTimes), "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
}

int benchMain(int argc, char **argv)
{
    // Comes before the QApplication, which picks its platform plugin when it is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    // Removes the folder and both company files when it goes out of scope; by then each function
    // has closed its database.
    QTemporaryDir dir;
    try {
        // The two parts use separate files, so the deliveries made here do not change the list
        // measured next.
        benchOn(dir.path() + QStringLiteral("/deliveries.fdb"));
        listOn(dir.path() + QStringLiteral("/deliverylist.fdb"));
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        // A failure in either part gives a non-zero exit code, and a failure in the first skips
        // the second.
        return 1;
    }
    return 0;
}
