// The report engine: 1,000 rows from the embedded database with a group
// and page numbers of two passes, prepared and exported to PDF; and
// 50,000 rows of a MemTable (about 1,000 pages) to PDF beside the same
// texts drawn straight onto a QPdfWriter.
#include "benchsupport.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/report/engine.h"
#include "platform/report/exports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>

using namespace report;

namespace {

// Left and width are in millimetres: plainLoop puts the same numbers through its
// dots-per-millimetre factor. The top keeps its default, so the objects of a band share one line.
ReportObject textObject(const QString &name, double left, double width, const QString &text, FormatKind format = FormatKind::None,
                        const QString &pattern = QString())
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

// Six texts a row, a page header and footer with "Page [Page] of
// [TotalPages]", a group on the customer with a footer sum; two passes.
Layout benchLayout(bool grouped)
{
    Layout layout;
    layout.name = QStringLiteral("Bench");
    // The footer prints [TotalPages], which is known only once all rows are laid out, hence the
    // second pass.
    layout.twoPass = true;
    ReportPage page;
    page.pageHeader.height = 10;
    page.pageHeader.objects.append(textObject(QStringLiteral("Head"), 0, 190, QStringLiteral("Sales by Customer")));
    page.pageFooter.height = 10;
    page.pageFooter.objects.append(textObject(QStringLiteral("Foot"), 0, 190, QStringLiteral("Page [Page] of [TotalPages]")));
    DataBand d;
    // The name has to agree with the one run() binds and with the prefix in the expressions below,
    // or the band has no rows to read.
    d.dataSet = QStringLiteral("MD_");
    d.band.height = 5;
    // The six widths add up to 190 (25 + 25 + 25 + 40 + 25 + 50), the width of the header and
    // footer texts. plainLoop repeats the left edges in its own array, so a change here has to be
    // made there too, or the two no longer draw the same page.
    d.band.objects = {
        textObject(QStringLiteral("T1"), 0, 25, QStringLiteral("[MD_.CUSTOMER]")),
        textObject(QStringLiteral("T2"), 25, 25, QStringLiteral("[MD_.ORDERNUMBER]")),
        textObject(QStringLiteral("T3"), 50, 25, QStringLiteral("[MD_.ORDERDATE]"), FormatKind::Date, QStringLiteral("dd/mm/yyyy")),
        textObject(QStringLiteral("T4"), 75, 40, QStringLiteral("[MD_.DESCRIPTION]")),
        textObject(QStringLiteral("T5"), 115, 25, QStringLiteral("[MD_.QTY]")),
        textObject(QStringLiteral("T6"), 140, 50, QStringLiteral("[MD_.AMOUNT]"), FormatKind::Number, QStringLiteral("#,##0.00")),
    };
    // Only the database run is grouped. The MemTable run leaves the group out because plainLoop
    // draws no totals, and the ratio needs the same texts on both sides.
    if (grouped) {
        GroupBand g;
        g.condition = QStringLiteral("[MD_.CUSTOMER]");
        g.footer.height = 5;
        g.footer.objects.append(textObject(QStringLiteral("Total"), 0, 190, QStringLiteral("Total [Sum(MD_.AMOUNT)]"),
                                           FormatKind::Number, QStringLiteral("#,##0.00")));
        d.groups.append(g);
    }
    page.dataBands.append(d);
    layout.pages.append(page);
    return layout;
}

// The high-water mark of the whole process, not of one step: it can only rise, so it covers
// whatever ran before the call. Linux counts ru_maxrss in kilobytes, so 204800 gives 200 MB.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Prepare and PDF export of the layout over the dataset: the two times in ms.
std::pair<double, double> run(const Layout &layout, db::DataSet &rows, const QString &pdf, int *pages)
{
    // The clock starts before the engine is built, so construction and binding count as part of
    // the prepare time. The page count is stored only when both steps succeed.
    QElapsedTimer timer;
    timer.start();
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), rows);
    QString error;
    // Thrown, so that the run's files go on the way out (bench/benchmain.cpp).
    if (!engine.prepare(&error))
        throw std::runtime_error("prepare failed: " + error.toStdString());
    const double prepare = double(timer.nsecsElapsed()) / 1e6;
    // Restarted here so that the export time holds nothing of the prepare.
    timer.restart();
    if (!exportPdf(engine.prepared(), pdf, PdfOptions(), &error))
        throw std::runtime_error("export failed: " + error.toStdString());
    *pages = engine.prepared().pageCount();
    return {prepare, double(timer.nsecsElapsed()) / 1e6};
}

// The same texts drawn by hand: header, six texts a row, footer, 51 rows a
// page, values formatted as the layout formats them.
double plainLoop(db::MemTable &rows, const QString &pdf, int pages)
{
    // Creating the writer and closing the file are both inside the measured time, as the export's
    // own file handling is in run().
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(pdf);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins the coordinates count from the paper's edge; the 10 mm margin is added by
    // hand in each drawText.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    p.setFont(QFont(QStringLiteral("Arial"), 10));
    // Dots per millimetre at 1200 dpi, about 47.24, so the 10 mm margin becomes about 472 dots. It
    // has to follow the resolution set above.
    const double k = 1200 / 25.4;
    // Measured against the writer, not the screen, so that the ascent comes in the same 1200 dpi
    // dots as the positions.
    const QFontMetricsF fm(p.font(), &writer);
    // drawText with a point places the baseline there; adding the ascent turns the top edge of a
    // text into its baseline.
    const double ascent = fm.ascent();
    const double lefts[] = {0, 25, 50, 75, 115, 140};
    int page = 1, onPage = 0;
    auto head = [&] { p.drawText(QPointF(10 * k, 10 * k + ascent), QStringLiteral("Sales by Customer")); };
    // The current page is read by reference at the time of the call, so the number is right only
    // if the footer is drawn before the page is counted up. The total comes from the engine's run,
    // since this loop can't know it in advance.
    auto foot = [&] {
        p.drawText(QPointF(10 * k, 277 * k + ascent), QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    };
    head();
    for (rows.first(); !rows.eof(); rows.next()) {
        // Rows start at 20 mm and the footer at 277 mm, so 257 / 5 leaves room for 51. The break
        // is made before a row is drawn, not after the 51st, so a last page that is exactly full
        // brings no empty one behind it.
        if (onPage == 51) {
            foot();
            writer.newPage();
            ++page;
            onPage = 0;
            head();
        }
        const double y = (20 + onPage * 5) * k + ascent;
        // Fields go by position, in the order benchMain adds them. Qt wants MM for months, as mm
        // would mean minutes, while the layout's pattern writes them in small letters.
        const QString texts[] = {
            rows.field(0).asString(),
            rows.field(1).asString(),
            rows.field(2).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")),
            rows.field(3).asString(),
            rows.field(4).asString(),
            formatNumber(QStringLiteral("#,##0.00"), rows.field(5).value()),
        };
        for (int i = 0; i < 6; ++i)
            p.drawText(QPointF((10 + lefts[i]) * k, y), texts[i]);
        ++onPage;
    }
    // The loop draws a footer only on a page change, so the last page still needs its own. Ending
    // the painter finishes the PDF, which has to happen before the time is read.
    foot();
    p.end();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    db::Decimal::registerMetaType();
    QTemporaryDir dir;

    // ---- 1,000 rows from the embedded database
    {
        // The block's order matters: the transaction is declared after the database and so goes
        // first, and the temporary directory outlives both.
        db::Database database;
        database.setDatabaseName(dir.filePath(QStringLiteral("bench.fdb")));
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.createDatabase(8192);
        db::Transaction read(&database, db::TransactionParams::read());
        database.setDefaultTransaction(&read);
        std::vector<double> totals;
        for (int round = 0; round < 5; ++round) {
            db::SqlDataSet rows(&database);
            // The recursion counts n from 1 to 1000. Integer division makes ten customers of 100
            // rows each: n = 100 gives C01, n = 101 gives C02. The amount is 1.25 times n, so n =
            // 3 gives 3.75.
            rows.setSelectSql(QStringLiteral(
                "with recursive r (n) as (select 1 from rdb$database union all select n + 1 from r where n < 1000) "
                "select 'C' || lpad((n - 1) / 100 + 1, 2, '0') as customer, 'SO' || lpad(n, 6, '0') as ordernumber, "
                "dateadd(n day to date '2026-01-01') as orderdate, 'Line of order ' || n as description, "
                "mod(n, 17) + 1 as qty, cast(n * 1.25 as numeric(15,2)) as amount from r"));
            QElapsedTimer open;
            open.start();
            rows.open();
            // Fetches all rows now, so that reading them counts as opening and not as preparing.
            rows.fetchAll();
            const double opened = double(open.nsecsElapsed()) / 1e6;
            int pages = 0;
            const auto [prepare, exported] = run(benchLayout(true), rows, dir.filePath(QStringLiteral("thousand.pdf")), &pages);
            // The separate prepare and export figures are those of the last round alone; the total
            // reported after the loop is the median of all five.
            if (round == 4) {
                std::printf("# 1,000 rows, %d pages: open %.1f ms, prepare %.1f ms, PDF %.1f ms\n", pages, opened, prepare, exported);
                bench::report("report_1000rows_prepare", prepare, "ms");
                bench::report("report_1000rows_export", exported, "ms");
            }
            totals.push_back(opened + prepare + exported);
            rows.close();
        }
        bench::report("report_1000rows_pdf", bench::median(totals), "ms");
        // The dataset is closed in each round and the read transaction ends here, since a database
        // still in use can't be dropped.
        read.commit();
        database.dropDatabase();
    }

    // ---- 50,000 rows of a MemTable
    {
        db::MemTable rows;
        rows.addField(QStringLiteral("CUSTOMER"), db::FieldType::VarChar, 20);
        rows.addField(QStringLiteral("ORDERNUMBER"), db::FieldType::VarChar, 20);
        rows.addField(QStringLiteral("ORDERDATE"), db::FieldType::Date);
        rows.addField(QStringLiteral("DESCRIPTION"), db::FieldType::VarChar, 40);
        rows.addField(QStringLiteral("QTY"), db::FieldType::Integer);
        rows.addField(QStringLiteral("AMOUNT"), db::FieldType::Numeric, 15, 2);
        rows.open();
        for (int n = 1; n <= 50000; ++n) {
            rows.append();
            rows.field(0).setValue(QStringLiteral("Customer %1").arg(n / 250));
            rows.field(1).setValue(QStringLiteral("SO%1").arg(n, 6, 10, QLatin1Char('0')));
            rows.field(2).setValue(QDate(2026, 1, 1).addDays(n % 365));
            rows.field(3).setValue(QStringLiteral("Line of order %1").arg(n));
            rows.field(4).setValue(n % 17 + 1);
            // An unscaled value with two decimals: n = 3 gives 375, that is 3.75, the same amount
            // the SQL above computes.
            rows.field(5).setValue(QVariant::fromValue(db::Decimal(qint64(n) * 125, 2)));
            rows.post();
        }
        int pages = 0;
        const auto [prepare, exported] = run(benchLayout(false), rows, dir.filePath(QStringLiteral("big.pdf")), &pages);
        // Has to come after run(), which supplies the page total for the footers.
        const double plain = plainLoop(rows, dir.filePath(QStringLiteral("plain.pdf")), pages);
        std::printf("# 50,000 rows, %d pages: prepare %.1f ms, PDF %.1f ms, plain loop %.1f ms\n", pages, prepare, exported, plain);
        bench::report("report_1000pages_prepare", prepare, "ms");
        bench::report("report_1000pages_export", exported, "ms");
        bench::report("report_1000pages_plain", plain, "ms");
        bench::report("report_1000pages_ratio", (prepare + exported) / plain, "x");
        bench::note("report_peak_memory", peakMegabytes(), "MB");
    }
    return 0;
}
