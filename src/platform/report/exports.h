#pragma once
// Exports of prepared pages: no dialogs, to the path given, replacing what
// is there. Each returns false with Error set when the file cannot be made.

#include "prepared.h"

#include <QString>

namespace report {

struct PdfOptions {
    // Pictures at their full resolution ("PDF Print Optimized"); otherwise
    // pictures larger than 150 dpi at their printed size are scaled down.
    bool printOptimized = false;
    // The company's PDFEMBEDDEDFONTS. Qt 6.4 embeds a subset of every font
    // used whichever way its embedding switch stands (text stays text), and
    // with the switch off it writes the same fonts some forty times slower;
    // so subsets are always embedded and the option changes nothing.
    bool embedFonts = false;
    QString title;
};

bool exportPdf(const PreparedReport &report, const QString &path, const PdfOptions &options, QString *error);
// The texts of each page in rows and columns by position, comma-separated
// with quotes as RFC 4180 has them. TXT writes the same into its file.
bool exportCsv(const PreparedReport &report, const QString &path, QString *error);
bool exportTxt(const PreparedReport &report, const QString &path, QString *error);
// One file, pages in order, texts escaped, pictures inline, a transparent
// background and, when the report has an outline, a "Table Of Contents".
bool exportHtml(const PreparedReport &report, const QString &path, QString *error);
// Cells as for CSV; numbers stay numbers.
bool exportXlsx(const PreparedReport &report, const QString &path, QString *error);
bool exportOds(const PreparedReport &report, const QString &path, QString *error);
bool exportOdt(const PreparedReport &report, const QString &path, QString *error);
// Texts and pictures of each page, pages separated by page breaks.
bool exportRtf(const PreparedReport &report, const QString &path, QString *error);
// Page 1 to Path, page n (from 2) with "_n" before the extension.
bool exportJpeg(const PreparedReport &report, const QString &path, QString *error, double dpi = 96);
// The file page Index (0-based) of a JPEG export goes to.
QString jpegPagePath(const QString &path, int index);

} // namespace report
