// The report runner: an export-only request (destination 3, "EXPORTREPORT")
// over 1,000 rows of the company database with a page header, a group with
// a footer sum and a page footer, to PDF; beside the engine's own prepare
// and export of the same layout over the same rows.
#include "benchsupport.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/report/engine.h"
#include "platform/report/exports.h"
#include "reporting/runner/reportrunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

// With the default format and pattern the text is printed as it stands; dates and amounts pass
// both.
ReportObject textObject(const QString &name, double left, double width, const QString &text,
                        FormatKind format = FormatKind::None, const QString &pattern = QString())
{
    ReportObject o;
    o.name = name;
    o.left = left;
    o.width = width;
    o.height = 5;
    o.text = text;
    o.format = format;
    o.pattern = pattern;
    return o;
}

Layout benchLayout()
{
    Layout layout;
    layout.name = QStringLiteral("Bench");
    // The page footer prints [TotalPages], a number not known until the whole report has been laid
    // out once.
    layout.twoPass = true;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.pageHeader.height = 10;
    page.pageHeader.objects.append(textObject(QStringLiteral("Head"), 0, 190, QStringLiteral("Sales by Customer")));
    page.pageFooter.height = 10;
    page.pageFooter.objects.append(
        textObject(QStringLiteral("Foot"), 0, 190, QStringLiteral("Page [Page] of [TotalPages]")));
    DataBand d;
    d.dataSet = QStringLiteral("MD_");
    d.band.height = 5;
    // The columns adjoin one another: 25 + 25 + 25 + 65 + 50 fills the 190 width of the header and
    // footer.
    d.band.objects = {
        textObject(QStringLiteral("T1"), 0, 25, QStringLiteral("[MD_.CUSTOMER]")),
        textObject(QStringLiteral("T2"), 25, 25, QStringLiteral("[MD_.ORDERNUMBER]")),
        textObject(QStringLiteral("T3"), 50, 25, QStringLiteral("[MD_.ORDERDATE]"), FormatKind::Date,
                   QStringLiteral("dd/mm/yyyy")),
        textObject(QStringLiteral("T4"), 75, 65, QStringLiteral("[MD_.DESCRIPTION]")),
        textObject(QStringLiteral("T6"), 140, 50, QStringLiteral("[MD_.AMOUNT]"), FormatKind::Number,
                   QStringLiteral("#,##0.00")),
    };
    GroupBand g;
    // A group ends when this value changes, so the rows must arrive customer by customer. The
    // query yields 100 consecutive rows per customer, which makes 10 groups.
    g.condition = QStringLiteral("[MD_.CUSTOMER]");
    g.footer.height = 5;
    // For C01, rows 1 to 100, the sum is 5050 * 1.25 = 6312.50.
    g.footer.objects.append(textObject(QStringLiteral("Total"), 0, 190, QStringLiteral("Total [Sum(MD_.AMOUNT)]"),
                                       FormatKind::Number, QStringLiteral("#,##0.00")));
    d.groups.append(g);
    page.dataBands.append(d);
    layout.pages.append(page);
    return layout;
}

// Generates the rows without reading any company table. Row 250 gets customer C03 (249 / 100 + 1
// in integer division), order SO000250, date 2026-09-08 and amount 312.50. Firebird caps recursion
// at 1024 levels, so raising the limit of 1000 much further would make the statement fail.
const char *kRows =
    "with recursive r (n) as (select 1 from rdb$database union all select n + 1 from r where n < 1000) "
    "select 'C' || lpad((n - 1) / 100 + 1, 2, '0') as customer, 'SO' || lpad(n, 6, '0') as ordernumber, "
    "dateadd(n day to date '2026-01-01') as orderdate, 'Line of order ' || n as description, "
    "cast(n * 1.25 as numeric(15,2)) as amount from r";

} // namespace

// Each round times the runner first and then the bare engine over the same dataset object. Returns
// 1 as soon as either fails to deliver its PDF.
int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    db::Decimal::registerMetaType();
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    bench::makeItemsCompany(company, 1);
    core::TdmModule dm;
    bench::attachModule(dm, company);
    core::run().AppPath = dir.path() + QLatin1Char('/');
    const QString layoutFile = dir.filePath(QStringLiteral("Bench.fr3"));
    benchLayout().saveToFile(layoutFile);

    std::vector<double> runs, engines;
    for (int round = 0; round < 5; ++round) {
        // Handed to the runner unopened, so executing the query counts in its time, just as the
        // explicit open counts in the engine's. The request holds a plain pointer to this local,
        // which must outlive the RunReport call.
        db::SqlDataSet rows(dm.IBDatabase);
        rows.setTransaction(dm.ReadTransaction);
        rows.setSelectSql(QString::fromLatin1(kRows));

        reporting::TRepInfo r;
        r.FileName = layoutFile;
        r.DS = &rows;
        r.DeviceIndex = reporting::dcEmailDirect;
        r.Email = true;
        r.EmailTo = reporting::kExportOnly;
        r.ExportType = QStringLiteral("PDF");
        r.ExportFileName = dir.filePath(QStringLiteral("run.pdf"));
        r.PrinterName = QStringLiteral("Default");
        // Keeps the file of an earlier round from passing the existence check.
        QFile::remove(r.ExportFileName);
        QElapsedTimer timer;
        timer.start();
        reporting::RunReport(r);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!QFile::exists(r.ExportFileName)) {
            std::printf("# the run wrote no PDF\n");
            return 1;
        }

        // The engine alone: the same layout read from its file over the
        // same rows, opened afresh, prepared and exported.
        rows.close();
        // Restarted after the close, so that closing the runner's dataset is not charged to the
        // engine.
        timer.restart();
        rows.open();
        ReportEngine engine(Layout::fromFile(layoutFile));
        // The name must equal the band's dataSet, since the layout's expressions refer to fields
        // as MD_.
        engine.bindDataSet(QStringLiteral("MD_"), rows);
        QString error;
        // The export is attempted only if prepare succeeded, and error then holds the message of
        // whichever step failed. Writing to engine.pdf leaves the runner's run.pdf untouched.
        if (!engine.prepare(&error) || !exportPdf(engine.prepared(), dir.filePath(QStringLiteral("engine.pdf")),
                                                  PdfOptions(), &error)) {
            std::printf("# engine failed: %s\n", qPrintable(error));
            return 1;
        }
        engines.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows.close();
    }
    const double run = bench::median(runs);
    const double engine = bench::median(engines);
    std::printf("# RunReport %.1f ms, engine alone %.1f ms\n", run, engine);
    bench::report("runreport_1000rows_pdf", run, "ms");
    // A value of 1.2 means that the runner takes 20 percent longer than the engine alone.
    bench::report("runreport_overhead", run / engine, "x");
    // The global pointer is cleared while dm still exists, so nothing that runs later can reach a
    // destroyed module through it.
    core::setDmModule(nullptr);
    return 0;
}
