// The viewers over 100,000 sales orders of 3 lines each. The inquiry: run
// by name until its window shows the first 100 rows, beside the plain
// select of those rows with its prepare; a search that finds nothing,
// beside the statement it leaves run directly (its word-index narrowing
// included) and beside the plain CONTAINING statement over every row.
#include "benchsupport.h"
#include "common/screenutils.h"
#include "common/searchindex.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/viewers/frminquiry.h"
#include "reporting/viewers/viewers.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The cache name in benchMain holds 100000x3 as text, so a change to either count needs a new name
// there as well.
constexpr int kOrders = 100000;
constexpr int kLinesPerOrder = 3;
// Used both as the inquiry's stored MASTERSQL and as the plain select, so the two timings cover
// the same columns, filter and order.
const char *kMaster = "select SYSUNIQUEID, ORDERNUMBER, CUSTOMER, ORDERDESCRIPTION, ORDERSTATUS, ORDERDATE "
                      "from SALESHEADER where ORDERSTATUS = 'Open' order by SYSUNIQUEID";
// The parameter has the name of a column of kMaster, the order number that links the lines to
// their order.
const char *kLines = "select ORDERNUMBER, LINENUMBER, LINEDESCRIPTION, ORDERQTY from SALESLINES "
                     "where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER";

// Runs when the company is built, not in the timed rounds. The triggers of both tables are
// switched off first so that the 400,000 inserts do not fire them.
void fillOrders(db::Database &d)
{
    bench::setTableTriggers(d, QStringLiteral("SALESHEADER"), false);
    bench::setTableTriggers(d, QStringLiteral("SALESLINES"), false);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Every value follows from the counter. Order 1234 becomes SO0001234 for Customer 234
        // (1234 mod 500), described as Order 1234 and dated 139 days after the start date (1234
        // mod 365). Its lines are numbered 10, 20 and 30 with quantities 1, 2 and 3.
        db::execSql(d,
                    QStringLiteral("execute block as declare n integer = 1; declare l integer; declare o varchar(15);\n"
                                   "begin while (n <= %1) do begin\n"
                                   "  o = 'SO' || lpad(n, 7, '0');\n"
                                   "  insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, ORDERDESCRIPTION, "
                                   "ORDERDATE) values (:o, 'Open', 'Customer ' || mod(:n, 500), 'Order ' || :n, "
                                   "dateadd(mod(:n, 365) day to date '2026-01-01'));\n"
                                   "  l = 1; while (l <= %2) do begin\n"
                                   "    insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION, ORDERQTY) "
                                   "values (:o, :l * 10, 'Line ' || :l, :l); l = l + 1; end\n"
                                   "  n = n + 1; end end")
                        .arg(kOrders)
                        .arg(kLinesPerOrder),
                    {}, &t);
        // Stores the inquiry under the name that benchMain runs and shownInquiry looks up, so all
        // three places must keep the same spelling.
        db::execSql(d,
                    QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, ANALYSISTITLE, "
                                   "MASTERSQL, DETAILSQL1, DETAILCAPTION1) values ('Bench Orders', 4, 'System', "
                                   "'Bench Orders', :M, :D, 'Lines')"),
                    {{QStringLiteral("M"), QString::fromLatin1(kMaster)},
                     {QStringLiteral("D"), QString::fromLatin1(kLines)}},
                    &t);
    });
    // The orders' word index, as the company's triggers keep it.
    common::RebuildSearchIndexes(d);
}

reporting::TfrmInquiry *shownInquiry()
{
    // Gives null both when no such window is open and when the form found is of another class, so
    // the caller has to test it.
    return qobject_cast<reporting::TfrmInquiry *>(common::FindInquiryForm(QStringLiteral("Bench Orders")));
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    db::Decimal::registerMetaType();
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    bench::cachedCompany(company, QStringLiteral("viewers-orders-100000x3-indexed"), [](const QString &path) {
        bench::makeItemsCompany(path, 1);
        bench::fillCompany(path, fillOrders);
    });
    core::TdmModule dm;
    bench::attachModule(dm, company);
    core::run().IsAdministrator = true;
    reporting::RegisterViewers();
    db::Database &database = *dm.IBDatabase;

    std::vector<double> shows, plains, searches, directs, unindexed;
    // The two hit counts start at -1, so a count that was never set cannot pass for the zero hits
    // tested after the rounds.
    int rowsShown = 0, searchRows = -1, directRows = -1;
    // Each round takes all four timings, so a slow spell on the machine is spread over them rather
    // than spoiling one figure, and the medians leave out a single odd round.
    for (int round = 0; round < 5; ++round) {
        // The plain select of the first 100 rows, prepared and fetched.
        QElapsedTimer timer;
        timer.start();
        {
            // The data set lives in its own block, so creating, preparing, fetching and destroying
            // it all fall within the time read below.
            db::SqlDataSet plain(&database);
            plain.setTransaction(dm.ReadTransaction);
            plain.fetchSize = 100;
            plain.setSelectSql(QString::fromLatin1(kMaster));
            plain.open();
            // Guards the comparison: with fewer than 100 rows the plain time would stand for less
            // work than the inquiry's first page.
            if (plain.recordCount() < 100)
                throw std::runtime_error("the plain select read fewer than 100 rows");
        }
        plains.push_back(bench::msSince(timer));

        // The inquiry run by name until its window shows.
        timer.restart();
        reporting::RunOutputByName(core::OutputByName(QStringLiteral("Bench Orders"), reporting::otInquiry));
        // Handles the window's pending events before the clock is read, so they count as part of
        // showing it.
        QApplication::processEvents();
        shows.push_back(bench::msSince(timer));
        reporting::TfrmInquiry *form = shownInquiry();
        if (!form)
            throw std::runtime_error("the inquiry window did not open");
        rowsShown = form->MasterClone->recordCount();

        // A search that finds nothing, beside its statement run directly.
        bench::typeIntoSearchBox(form->GridSearch, QStringLiteral("qqzzqq"));
        timer.restart();
        form->SearchList();
        QApplication::processEvents();
        searches.push_back(bench::msSince(timer));
        searchRows = form->MasterClone->recordCount();
        // Works from the form's own data set, so it has to run after SearchList and before the
        // form is deleted. One run is asked for, and front() takes its time.
        const std::vector<double> direct = bench::timeDirectRuns(dm, *form->MasterClone, 1, &directRows);
        directs.push_back(direct.front());
        int plainRows = -1;
        bool served = false;
        unindexed.push_back(bench::timeWithoutIndexRuns(dm, *form->MasterClone, 1, &plainRows, &served).front());

        // Closes the round's window so that the next round has to open a new one and pay the full
        // cost again.
        delete form;
        QApplication::processEvents();
    }
    // The counts are those of the last round. If the search or its statement found any row, the
    // timings are not for a search without hits, so the run ends with 1 before reporting anything.
    if (searchRows != 0 || directRows != 0) {
        std::printf("# the no-hit search found %d rows, its statement %d\n", searchRows, directRows);
        return 1;
    }
    bench::note("inquiry_rows_read", rowsShown, "rows of the list read when it shows");
    const double show = bench::median(shows);
    const double plain = bench::median(plains);
    const double search = bench::median(searches);
    const double statement = bench::median(directs);
    bench::report("inquiry_first_100_rows", show, "ms");
    bench::report("inquiry_first_100_rows_vs_plain_select", show / plain, "x");
    const double scan = bench::median(unindexed);
    // The time the inquiry adds around its statement: 12 ms against 10 ms gives 1.2.
    bench::report("inquiry_nohit_search_vs_statement", search / statement, "x");
    // Compares the same search with the scan that does not use the word index. Below 1 the index
    // pays off: 12 ms against 240 ms gives 0.05.
    bench::report("inquiry_nohit_search_vs_plain_containing", search / scan, "x");
    bench::note("inquiry_nohit_plain_containing", scan, "ms");
    bench::note("inquiry_plain_select", plain, "ms");
    bench::note("inquiry_nohit_search", search, "ms");
    bench::note("inquiry_nohit_statement", statement, "ms");
    return 0;
}
