// Running an output by name: an export-only report (destination 3,
// "EXPORTREPORT") with a master over 1,000 orders and three detail queries
// linked to it, to the closed PDF, with the statements it ran; and the data
// building alone (the master's rows walked with their details) beside the
// same four statements opened and walked directly.
#include "benchsupport.h"
#include "core/frmdberror.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "reporting/outputs/reportdata.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

// The stored output and the direct walk both run this text and the three below, so the two timings
// cover the same SQL. ORDERNUMBER must stay in the select list, because the detail statements take
// their :ORDERNUMBER from the master's current row.
const char *kMaster = "select ORDERNUMBER, CUSTOMER, ORDERDATE from SALESHEADER order by ORDERNUMBER";
const char *kLines = "select LINENUMBER, LINEDESCRIPTION from SALESLINES where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER";
// An aggregate without group by returns one row even for an order with no lines. An order inserted
// below therefore adds 1 master row, 2 lines, 1 count and 1 unit, 5 rows in all, to a walk.
const char *kCount = "select count(*) as LINES from SALESLINES where ORDERNUMBER = :ORDERNUMBER";
const char *kUnits = "select LINEUNIT from SALESLINES where ORDERNUMBER = :ORDERNUMBER and LINENUMBER = 1";

ReportObject textObject(const QString &name, double top, const QString &text)
{
    ReportObject o;
    o.name = name;
    o.top = top;
    o.width = 150;
    o.height = 5;
    o.text = text;
    return o;
}

// Names derive from the data set, so "DD_1" gives "DD_1Band" and "DD_1Text". They stay distinct as
// long as a data set has a single band in the layout.
DataBand band(const QString &dataSet, const QString &text)
{
    DataBand d;
    d.dataSet = dataSet;
    d.band.name = dataSet + QStringLiteral("Band");
    d.band.height = 5;
    d.band.objects.append(textObject(dataSet + QStringLiteral("Text"), 0, text));
    return d;
}

Layout benchLayout()
{
    Layout layout;
    layout.name = QStringLiteral("Orders");
    ReportPage page;
    page.name = QStringLiteral("Page1");
    DataBand master = band(QStringLiteral("MD_"), QStringLiteral("Order [MD_.ORDERNUMBER] [MD_.CUSTOMER]"));
    // The details go in before the master is appended to the page, since append stores a copy and
    // later changes to this local would be lost. Their order matches DETAILSQL1 to DETAILSQL3 in
    // the row inserted below.
    master.details.append(band(QStringLiteral("DD_1"), QStringLiteral("[DD_1.LINENUMBER] [DD_1.LINEDESCRIPTION]")));
    master.details.append(band(QStringLiteral("DD_2"), QStringLiteral("Lines [DD_2.LINES]")));
    master.details.append(band(QStringLiteral("DD_3"), QStringLiteral("Unit [DD_3.LINEUNIT]")));
    page.dataBands.append(master);
    layout.pages.append(page);
    return layout;
}

// Walks the master's rows; the details follow each row.
int walk(db::DataSet &master, const QList<db::DataSet *> &details)
{
    // Master and detail rows share one count, so a detail that did not follow its master would
    // change the total. The caller must have opened all the datasets.
    int rows = 0;
    for (master.first(); !master.eof(); master.next()) {
        ++rows;
        for (db::DataSet *d : details)
            for (d->first(); !d->eof(); d->next())
                ++rows;
    }
    return rows;
}

} // namespace

// Fills a temporary company with orders and one stored output, then times three things per round:
// the full run to PDF, the data building and the direct statements. Returns 1 if the setup throws,
// the PDF is missing or the two walks count different rows.
int benchMain(int argc, char **argv)
{
    // Must come before QApplication, which chooses its platform plugin while it is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    db::Decimal::registerMetaType();
    // Declared before dm and so destroyed after it: the directory holding the database file
    // outlives the module that has it open.
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    bench::makeItemsCompany(company, 1);
    core::TdmModule dm;
    bench::attachModule(dm, company);
    core::run().AppPath = dir.path() + QLatin1Char('/');
    // The trailing slash matters, because the file name is appended directly. The directory must
    // exist before the layout is saved, and "Orders.fr3" must match the OUTPUTFILENAME stored
    // below.
    core::run().ReportsPath = dir.path() + QStringLiteral("/Reports/");
    core::run().IsAdministrator = true;
    QDir().mkpath(core::run().ReportsPath);
    benchLayout().saveToFile(core::run().ReportsPath + QStringLiteral("Orders.fr3"));

    db::Database &database = *dm.IBDatabase;
    try {
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        for (int n = 1; n <= 1000; ++n) {
            // For n = 7 this gives order SO000007, customer C7 and date 2026-01-08. The zero
            // padding makes the text order of the master's order by agree with the numeric order.
            const QString order = QStringLiteral("SO%1").arg(n, 6, 10, QLatin1Char('0'));
            db::execSql(database,
                        QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE) values (:N, :C, :D)"),
                        {{QStringLiteral("N"), order},
                         {QStringLiteral("C"), QStringLiteral("C%1").arg(n % 50)},
                         {QStringLiteral("D"), QDate(2026, 1, 1).addDays(n % 300)}},
                        &t);
            for (int line = 1; line <= 2; ++line)
                db::execSql(database,
                            QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION, LINEUNIT)"
                                           " values (:N, :L, :D, :U)"),
                            {{QStringLiteral("N"), order},
                             {QStringLiteral("L"), line},
                             {QStringLiteral("D"), QStringLiteral("Line %1 of %2").arg(line).arg(n)},
                             {QStringLiteral("U"), line == 1 ? QStringLiteral("EA") : QStringLiteral("BOX")}},
                            &t);
        }
        db::execSql(database,
                    QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL, DETAILSQL1,"
                                   " DETAILSQL2, DETAILSQL3, OUTPUTFILENAME) values ('Orders', 0, 'System', :M, :D1, :D2,"
                                   " :D3, 'Orders.fr3')"),
                    {{QStringLiteral("M"), QString::fromLatin1(kMaster)},
                     {QStringLiteral("D1"), QString::fromLatin1(kLines)},
                     {QStringLiteral("D2"), QString::fromLatin1(kCount)},
                     {QStringLiteral("D3"), QString::fromLatin1(kUnits)}},
                    &t);
    });
    } catch (const std::exception &e) {
        std::printf("# setup failed: %s %s\n", e.what(), qPrintable(core::shownDBErrors().join(QLatin1Char('|'))));
        return 1;
    }

    std::vector<double> runs, builds, directs;
    quint64 executed = 0, prepared = 0;
    const QString pdf = dir.filePath(QStringLiteral("orders.pdf"));
    for (int round = 0; round < 5; ++round) {
        core::OutputRunArgs a = core::OutputByName(QStringLiteral("Orders"), 0);
        a.DeviceIndex = 3;
        a.EmailAddress = reporting::kExportOnly;
        // For this export-only request the field carries the path of the PDF, which the existence
        // check below looks for.
        a.CCAddress = pdf;
        // A PDF left by the previous round would satisfy the existence check even if this run
        // wrote nothing.
        QFile::remove(pdf);
        // The counts are read as differences around the run, which leaves out the setup's
        // statements. They are overwritten each round, so the printed figures are those of the
        // last one.
        const db::Database::StatementCounts before = database.statementCounts();
        QElapsedTimer timer;
        timer.start();
        reporting::RunOutputByName(a);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        executed = database.statementCounts().executed - before.executed;
        prepared = database.statementCounts().prepared - before.prepared;
        if (!QFile::exists(pdf)) {
            std::printf("# the run wrote no PDF\n");
            return 1;
        }

        // The data building alone: the runner's entry walks the rows.
        int built = 0;
        // Replaces the step that would produce the report, so this timing holds no layout or PDF
        // work. The lambda refers to the local built and must be unset before that goes out of
        // scope.
        reporting::setRunReportEntry([&](const reporting::TRepInfo &r) {
            QList<db::DataSet *> details;
            // The details are picked out by the DD_ prefix of their object names among the form's
            // children. The order in which they are found does not affect the row total.
            for (db::SqlDataSet *ds : r.frm->findChildren<db::SqlDataSet *>())
                if (ds->objectName().startsWith(QLatin1String("DD_")))
                    details << ds;
            // The master opens first so that the details have a current row to take their
            // parameter from.
            r.DS->open();
            for (db::DataSet *d : details)
                d->open();
            built = walk(*r.DS, details);
        });
        timer.restart();
        reporting::RunOutputByName(a);
        builds.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Without this the next round's full run would still end in the walk above and fail its
        // PDF check.
        reporting::setRunReportEntry({});

        // The same four statements opened and walked directly.
        timer.restart();
        // Creating and linking the datasets falls inside the timing, as it does when the output is
        // run by name.
        db::SqlDataSet master(&database);
        master.setTransaction(dm.ReadTransaction);
        master.setSelectSql(QString::fromLatin1(kMaster));
        QList<db::DataSet *> details;
        // Owns the datasets that details merely points to. It is declared after master, so the
        // details are destroyed before the master they are linked to.
        std::vector<std::unique_ptr<db::SqlDataSet>> owned;
        for (const char *sql : {kLines, kCount, kUnits}) {
            owned.push_back(std::make_unique<db::SqlDataSet>(&database));
            owned.back()->setTransaction(dm.ReadTransaction);
            owned.back()->setSelectSql(QString::fromLatin1(sql));
            owned.back()->setMasterSource(&master);
            details << owned.back().get();
        }
        master.open();
        for (db::DataSet *d : details)
            d->open();
        const int direct = walk(master, details);
        directs.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The ratio reported at the end means something only if both sides walked the same number
        // of rows.
        if (built != direct) {
            std::printf("# the built datasets walked %d rows, the direct ones %d\n", built, direct);
            return 1;
        }
    }
    const double run = bench::median(runs);
    const double build = bench::median(builds);
    const double direct = bench::median(directs);
    std::printf("# RunOutputByName %.1f ms (%llu statements executed, %llu prepared); data building %.1f ms, "
                "the statements directly %.1f ms\n",
                run, static_cast<unsigned long long>(executed), static_cast<unsigned long long>(prepared), build, direct);
    bench::report("runoutput_1000rows_3details_pdf", run, "ms");
    bench::note("runoutput_statements_executed", double(executed), "statements");
    // A ratio of medians: 30 ms for building against 20 ms directly would report 1.5.
    bench::report("buildreportdata_overhead", build / direct, "x");
    // Clears the global module pointer before the local dm it may refer to is destroyed.
    core::setDmModule(nullptr);
    return 0;
}
