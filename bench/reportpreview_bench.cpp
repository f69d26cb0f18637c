// The report preview over a prepared report of 1,000 pages: showing page
// 500 drawn, opening the preview until page 1 is drawn, and printing 100
// pages to a PDF printer.
#include "benchsupport.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/report/engine.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>

using namespace report;

namespace {

ReportObject textObject(const QString &name, double left, double width, const QString &text)
{
    ReportObject o;
    o.name = name;
    o.left = left;
    o.width = width;
    o.height = 5;
    o.text = text;
    return o;
}

// Five texts a row, 51 rows a page, a page footer with the page number.
PreparedReport thousandPages()
{
    // The table, the layout and the engine all end with this function; only the report taken from
    // the engine lives on.
    db::MemTable rows;
    rows.addField(QStringLiteral("CUSTOMER"), db::FieldType::VarChar, 40);
    rows.addField(QStringLiteral("ORDERNUMBER"), db::FieldType::VarChar, 20);
    rows.addField(QStringLiteral("AMOUNT"), db::FieldType::Numeric, 15, 2);
    rows.open();
    // At 51 rows a page, 51,000 rows fill exactly 1,000 pages. That rests on the heights set
    // below, 10 for header and footer and 5 for a row; changing one of them moves the page count
    // and makes the names of the reported figures wrong.
    for (int n = 1; n <= 1000 * 51; ++n) {
        rows.append();
        rows.fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("Customer %1").arg(n / 97));
        rows.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QStringLiteral("SO%1").arg(n, 6, 10, QLatin1Char('0')));
        rows.fieldByName(QStringLiteral("AMOUNT")).setValue(QVariant::fromValue(db::Decimal(qint64(n) * 125, 2)));
        rows.post();
    }
    // No second pass is asked for, as the footer prints the page number without a total.
    Layout layout;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.pageHeader.name = QStringLiteral("Header");
    page.pageHeader.height = 10;
    page.pageHeader.objects.append(textObject(QStringLiteral("Title"), 0, 190, QStringLiteral("Orders")));
    DataBand data;
    data.dataSet = QStringLiteral("MD_");
    data.band.name = QStringLiteral("Rows");
    data.band.height = 5;
    data.band.objects.append(textObject(QStringLiteral("C"), 0, 60, QStringLiteral("[MD_.CUSTOMER]")));
    data.band.objects.append(textObject(QStringLiteral("O"), 60, 40, QStringLiteral("[MD_.ORDERNUMBER]")));
    data.band.objects.append(textObject(QStringLiteral("A"), 100, 40, QStringLiteral("[MD_.AMOUNT]")));
    // This text and the next take their values from the report itself, not from a field of the
    // table.
    data.band.objects.append(textObject(QStringLiteral("L"), 140, 20, QStringLiteral("[Line]")));
    data.band.objects.append(textObject(QStringLiteral("D"), 160, 30, QStringLiteral("[Date]")));
    page.dataBands.append(data);
    page.pageFooter.name = QStringLiteral("Footer");
    page.pageFooter.height = 10;
    page.pageFooter.objects.append(textObject(QStringLiteral("P"), 0, 190, QStringLiteral("Page [Page]")));
    layout.pages.append(page);
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), rows);
    engine.prepare();
    return engine.takePrepared();
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    // Prepared once, outside every measurement. The sessions below keep only a pointer to it, so
    // it has to outlive them all.
    const PreparedReport pages = thousandPages();
    std::printf("# %d pages prepared\n", pages.pageCount());

    {
        ReportPreviewDialog dialog;
        PreviewSession session;
        session.pages = &pages;
        dialog.preview()->setSession(&session);
        dialog.show();
        // Lets the dialog's first show and paint go through before the clock starts, so that the
        // rounds measure a change of page only.
        QCoreApplication::processEvents();
        std::vector<double> times;
        for (int i = 0; i < 21; ++i) {
            // Alternates between two neighbouring pages, so each call has a page to change to;
            // asking for the same one again could measure a request with nothing to do.
            const int page = (i % 2) ? 499 : 500;
            QElapsedTimer t;
            t.start();
            dialog.preview()->showPage(page);
            // repaint() draws at once, where update() would only queue the paint and leave it out
            // of the time.
            dialog.preview()->pageWidget()->repaint();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        bench::report("preview_show_page_500_of_1000", bench::median(times), "ms");
        dialog.close();
    }

    {
        std::vector<double> times;
        for (int i = 0; i < 7; ++i) {
            // Started before the dialog is built, so construction, session and first paint all
            // count. Closing and destroying it come after the time is taken.
            QElapsedTimer t;
            t.start();
            ReportPreviewDialog dialog;
            PreviewSession session;
            session.pages = &pages;
            dialog.preview()->setSession(&session);
            dialog.show();
            dialog.preview()->pageWidget()->repaint();
            times.push_back(t.nsecsElapsed() / 1e6);
            dialog.close();
        }
        bench::report("preview_open_until_page_1_of_1000", bench::median(times), "ms");
    }

    {
        // Declared before the printer, so the directory and its file are removed only after the
        // printer is gone.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
        PrintRange range;
        // Both ends are included: 1 to 100 makes the 100 pages named in the figure.
        range.fromPage = 1;
        range.toPage = 100;
        QString error;
        QElapsedTimer t;
        t.start();
        // A failed print ends the benchmark with exit code 1, so no time is reported for a file
        // that was not written in full.
        if (!ReportPrinter::print(pages, printer, range, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // In seconds, unlike the two preview figures, hence the division by 1e9 instead of 1e6.
        bench::report("print_100_pages_to_pdf", t.nsecsElapsed() / 1e9, "s");
    }
    return 0;
}
