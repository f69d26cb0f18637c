/*
 * Finds a print device by name and paints prepared pages onto it, one sheet per page, each with
 * its own paper size. A device comes from a replaceable source when one is set, otherwise from the
 * system's printers. Printing with the dialog only gathers copies and page range from the user,
 * then goes through the same print path as printing without it. Failures return null or false,
 * with a message when the caller passed an error string.
 */
#include "printer.h"

#include "platform/os/printers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

// The function-local static is built on first use, so setting a source does not depend on
// initialization order between source files.
PrintDeviceSource &deviceSource()
{
    static PrintDeviceSource source;
    return source;
}

std::unique_ptr<QPrinter> systemPrinter(const QString &name, QString *error)
{
    const QStringList names = os::printerNames();
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return std::unique_ptr<QPrinter>();
    };
    if (names.isEmpty())
        return fail(QStringLiteral("No printer is installed"));
    QString chosen;
    // A blank name or "Default" in any case takes the system default, or the first listed printer
    // when that default is empty or not in the list. A specific name never falls back: without a
    // match it fails.
    if (name.trimmed().isEmpty() || name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
        chosen = QPrinterInfo::defaultPrinterName();
        if (chosen.isEmpty() || !names.contains(chosen))
            chosen = names.constFirst();
    } else {
        for (const QString &n : names)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                chosen = n;
        if (chosen.isEmpty())
            return fail(QStringLiteral("The printer \"%1\" is not installed").arg(name));
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(chosen);
    if (!printer->isValid())
        return fail(QStringLiteral("The printer \"%1\" cannot be used").arg(chosen));
    return printer;
}

// The size is given upright and the orientation separately, since the layout swaps the sides
// itself for landscape. A page 297 wide and 210 high becomes 210 x 297 plus Landscape; a square
// page counts as portrait.
QPageLayout pageLayoutOf(const PreparedPage &page)
{
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void setPrintDeviceSource(PrintDeviceSource source)
{
    deviceSource() = std::move(source);
}

std::unique_ptr<QPrinter> ReportPrinter::printerNamed(const QString &name, QString *error)
{
    if (deviceSource())
        return deviceSource()(name, error);
    return systemPrinter(name, error);
}

bool ReportPrinter::print(const PreparedReport &report, QPrinter &printer, const PrintRange &range, QString *error)
{
    const int count = report.pageCount();
    // Pages are 1-based here, and zero or less means an open end. With 4 pages, 3 to 9 prints 3
    // and 4, while a start at 5 leaves from above to and is refused.
    int from = range.fromPage > 0 ? range.fromPage : 1;
    int to = range.toPage > 0 ? qMin(range.toPage, count) : count;
    if (count == 0 || from > to) {
        if (error)
            *error = QStringLiteral("The report has no pages to print");
        return false;
    }
    const int copies = qMax(1, range.copies);
    int repeats = copies;
    // Either the device multiplies the copies or the loop below repeats the whole range, never
    // both; otherwise 3 copies would come out as 9.
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        repeats = 1;
    } else {
        printer.setCopyCount(1);
    }
    printer.setFullPage(true);
    if (printer.docName().isEmpty())
        printer.setDocName(report.name);
    printer.setPageLayout(pageLayoutOf(report.pages[from - 1]));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer \"%1\" cannot be opened").arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName());
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double dpi = printer.resolution();
    bool first = true;
    for (int copy = 0; copy < repeats; ++copy)
        for (int i = from - 1; i < to; ++i) {
            // A new page takes the layout set before it, so the layout goes first. The first sheet
            // already exists once the painter has begun.
            if (!first) {
                printer.setPageLayout(pageLayoutOf(report.pages[i]));
                if (!printer.newPage()) {
                    painter.end();
                    if (error)
                        *error = QStringLiteral("The printer stopped at page %1").arg(i + 1);
                    return false;
                }
            }
            first = false;
            report.drawPage(painter, i, dpi);
        }
    return painter.end();
}

bool ReportPrinter::printWithDialog(const PreparedReport &report, QPrinter &printer, const PrintRange &range,
                                    QWidget *parent, QString *error)
{
    printer.setCopyCount(qMax(1, range.copies));
    printer.setFromTo(range.fromPage, range.toPage);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, qMax(1, report.pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Cancelling returns false and leaves the error string untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Without a page range chosen, both ends keep their defaults.
    PrintRange chosen;
    chosen.copies = printer.copyCount();
    if (printer.printRange() == QPrinter::PageRange) {
        chosen.fromPage = printer.fromPage();
        chosen.toPage = printer.toPage();
    }
    return print(report, printer, chosen, error);
}

} // namespace report
