#pragma once
// Printing of prepared pages: each page drawn as vectors at the printer's
// resolution from the same broken lines the preview shows, the page size
// following each prepared page.

#include "prepared.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace report {

struct PrintRange {
    int copies = 1;
    int fromPage = 0, toPage = 0; // 1-based; 0: every page
};

class ReportPrinter {
public:
    // Prints onto a printer already chosen. Where the device makes no
    // copies itself the pages are repeated, each copy whole (collated).
    // False with Error set when the printer cannot be opened.
    static bool print(const PreparedReport &report, QPrinter &printer, const PrintRange &range, QString *error);
    // The print dialog (printer, copies, page range) over Printer, opened
    // with Range; on OK prints what was chosen. False without Error when
    // the dialog was cancelled.
    static bool printWithDialog(const PreparedReport &report, QPrinter &printer, const PrintRange &range,
                                QWidget *parent, QString *error);
    // The printer of that name from the printer list (os::printerNames),
    // the system default for "Default" or a blank name; nullptr with Error
    // set when there is no such printer.
    static std::unique_ptr<QPrinter> printerNamed(const QString &name, QString *error);
};

// Where a printer name leads. The print system's printers unless replaced
// (a computer without a print system, the tests: a PDF file); an empty
// function restores them.
using PrintDeviceSource = std::function<std::unique_ptr<QPrinter>(const QString &name, QString *error)>;
void setPrintDeviceSource(PrintDeviceSource source);

} // namespace report
