// The analysis viewer over 100,000 sales orders of 3 lines each: the list
// with every row on the screen against the same statement fetched directly,
// and a pivot of customer by month summing the totals against a fetch of
// the same rows summed in a hash map.
#include "benchsupport.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/pivotgrid.h"
#include "reporting/viewers/frmanalysis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kOrders = 100000;
// The viewer and the direct fetch both run this same text, so their ratio shows what the viewer
// adds to the query.
const char *kListSql = "select SYSUNIQUEID as GRIDUNIQUEINDEX, ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS, "
                       "ORIGINALTOTALAMOUNT from SALESHEADER order by ORDERNUMBER";
// The month is padded to two digits so that the text sorts by date. Without it '2025-10' would
// come before '2025-2'.
const char *kPivotSql = "select CUSTOMER, EXTRACT(YEAR FROM ORDERDATE) || '-' || "
                        "LPAD(EXTRACT(MONTH FROM ORDERDATE), 2, '0') as ORDERMONTH, ORIGINALTOTALAMOUNT as TOTAL "
                        "from SALESHEADER";

// Order n = 1234 becomes B0001234 of CUST234, dated 2026-05-20, with a total of 234.25. The 730
// days cover 2025 and 2026 in full, which gives the pivot 24 months, and mod 500 gives it 500
// customers.
void makeCompany(const QString &path)
{
    bench::makeItemsCompany(path, 1);
    bench::fillCompany(path, [](db::Database &d) {
        // The triggers are off just for the bulk insert and come back on after its transaction has
        // ended.
        bench::setTableTriggers(d, QStringLiteral("SALESHEADER"), false);
        bench::setTableTriggers(d, QStringLiteral("SALESLINES"), false);
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d,
                        QStringLiteral(
                            "execute block as declare n integer = 0; declare o varchar(15); begin "
                            "while (n < %1) do begin o = 'B' || lpad(n, 7, '0'); "
                            "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS, "
                            "ORIGINALTOTALAMOUNT) values (:o, 'CUST' || mod(:n, 500), "
                            "dateadd(mod(:n, 730) day to date '2025-01-01'), 'Open', mod(:n, 1000) + 0.25); "
                            "insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) values (:o, 10, 'First'); "
                            "insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) values (:o, 20, 'Second'); "
                            "insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) values (:o, 30, 'Third'); "
                            "n = n + 1; end end")
                            .arg(kOrders),
                        {}, &t);
        });
        bench::setTableTriggers(d, QStringLiteral("SALESHEADER"), true);
        bench::setTableTriggers(d, QStringLiteral("SALESLINES"), true);
    });
}

// The caller owns the dataset and must delete it while dm still exists, since it works on dm's
// database and read transaction. The statement and the fetch size are set before opening so that
// they apply to this fetch.
db::SqlDataSet *openDataSet(core::TdmModule &dm, const char *sql, int fetchSize)
{
    auto *ds = new db::SqlDataSet(dm.IBDatabase);
    ds->setTransaction(dm.ReadTransaction);
    ds->setSelectSql(QString::fromLatin1(sql));
    ds->fetchSize = fetchSize;
    ds->open();
    return ds;
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to run before the QApplication is built, because Qt chooses its platform plugin in that
    // constructor.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    db::Decimal::registerMetaType();
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    bench::cachedCompany(company, QStringLiteral("analysis-100k-orders"), makeCompany);
    // Declared after dir, so it is destroyed first and the temporary folder is removed only once
    // the module is gone.
    core::TdmModule dm;
    bench::attachModule(dm, company);

    // --- the list with every row
    reporting::TReporterInfo list;
    list.OutputName = list.AnalysisTitle = QStringLiteral("Orders");
    list.OutputType = reporting::otAnalysis;
    std::vector<double> shown, direct;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Opening the query is inside the timed part, as the viewer's figure is compared with a
        // complete fetch.
        db::SqlDataSet *master = openDataSet(dm, kListSql, 50);
        reporting::TfrmAnalysis *form = reporting::CreateAnalysis(list, master, nullptr);
        form->show();
        // Lets the pending show and paint events run before the clock stops. Without it the form's
        // drawing would be left out of the time.
        QApplication::processEvents();
        const int rows = form->DBView->dataModel()->rowCount();
        shown.push_back(bench::msSince(timer));
        // Only a warning line: a list short of kOrders rows would look fast without having done
        // the work.
        if (rows != kOrders)
            std::printf("# list shows %d rows\n", rows);
        form->close();
        // The form goes before the dataset it displays.
        delete form;
        delete master;
    }
    {
        db::SqlDataSet *probe = openDataSet(dm, kListSql, 50);
        int rows = 0;
        direct = bench::timeDirectRuns(dm, *probe, 3, &rows);
        delete probe;
    }
    const double listMs = bench::median(shown), listDirect = bench::median(direct);
    bench::report("analysis_list_all_rows", listMs, "ms");
    bench::report("analysis_list_vs_fetch", listMs / listDirect, "x");

    // --- pivot: customer by month, totals summed
    std::vector<double> pivots, plain;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        db::SqlDataSet *rows = openDataSet(dm, kPivotSql, 0);
        ui::TPivotGrid pivot(QStringLiteral("PivotGrid"));
        for (const char *f : {"CUSTOMER", "ORDERMONTH", "TOTAL"})
            pivot.addField(QString::fromLatin1(f));
        // The areas are assigned before the dataset is attached, so the layout is already known
        // when the rows arrive.
        pivot.setFieldArea(QStringLiteral("CUSTOMER"), ui::PivotArea::Row);
        pivot.setFieldArea(QStringLiteral("ORDERMONTH"), ui::PivotArea::Column);
        pivot.setFieldArea(QStringLiteral("TOTAL"), ui::PivotArea::Data);
        pivot.setDataSet(rows);
        pivots.push_back(bench::msSince(timer));
        // The 500 customers and one further row of the pivot's own. Read after the time is taken,
        // so the check costs nothing in the result.
        if (pivot.rowCount() != 501)
            std::printf("# pivot has %d rows\n", pivot.rowCount());
        delete rows;

        timer.restart();
        db::Query q(dm.IBDatabase, QString::fromLatin1(kPivotSql), dm.ReadTransaction);
        q.execute();
        // One sum per customer and month, 500 * 24 = 12,000 in all, the same grouping the pivot
        // makes. A key seen for the first time starts from a default Decimal, and the bar keeps
        // the two parts of the key apart.
        QHash<QString, db::Decimal> sums;
        while (q.next())
            sums[q.value(0).toString() + QLatin1Char('|') + q.value(1).toString()] += q.value(2).value<db::Decimal>();
        q.close();
        plain.push_back(bench::msSince(timer));
    }
    const double pivotMs = bench::median(pivots), plainMs = bench::median(plain);
    bench::report("analysis_pivot_customer_month", pivotMs, "ms");
    // Both medians include running the query, so the ratio compares the whole path and not the
    // summing alone.
    bench::report("analysis_pivot_vs_fetch_and_sums", pivotMs / plainMs, "x");
    return 0;
}
