#pragma once
// Writers of a table of rows to files: spreadsheets (the workbook form and
// the old binary form), HTML, XML, comma-separated text, PDF and printed
// pages. Every grid-like widget (the data grid, the scheduler, the pivot
// grid) offers its rows through TExportableTable; a writer never knows
// which widget it writes.
//
// A file is written beside its target under a private name and moved over
// the target only once complete, so a write that fails (a folder that
// cannot be written, a full disk) leaves no half-written file; an existing
// link at the target is replaced, never followed.
//
// The XML form:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <table>
//     <row>
//       <field name="Caption">display text</field>   (one per column)
//     </row>                                          (one per row)
//   </table>
// An event list (TableShape::EventList) writes <event title="Event 1">
// in place of <row>.

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace ui {

// One row as a writer reads it: the texts the grid shows and the values
// behind them (a number stays a number in a spreadsheet).
struct TExportRow {
    QStringList texts;
    QVariantList values;
};

class TExportableTable {
public:
    virtual ~TExportableTable() = default;
    // The captions of the columns written, in the order shown.
    virtual QStringList exportCaptions() const = 0;
    // Reads every row (groups expanded, all rows, not only the selected
    // ones) and answers how many there are.
    virtual int prepareExportRows() = 0;
    virtual void exportRow(int row, TExportRow &out) const = 0;
};

// A table that lays out its own pages (a scheduler's time line): the PDF
// writer and the printed pages paint it so rather than as rows.
class TPagedPaintable {
public:
    virtual ~TPagedPaintable() = default;
    // Painter is begun on Device; a page after the first is begun with
    // Device.newPage().
    virtual void paintPages(QPainter &painter, QPagedPaintDevice &device, const QString &title) const = 0;
};

// How rows are laid out: a table (a header of captions, a line per row)
// or a list of events, each headed by its number ("Event %d").
enum class TableShape { Table, EventList };

struct TableWriteOptions {
    TableShape shape = TableShape::Table;
    // The heading of each event ("%d" takes its 1-based number); for the
    // comma-separated form of an event list, the first value of each row.
    QString eventHeading = QStringLiteral("Event %d");
    // Comma-separated text: the separator, and every value in quotes
    // rather than only those that need them.
    QChar separator = QLatin1Char(',');
    bool quoteAll = false;
    // The title of an HTML page, a PDF and a printed job.
    QString title;
};

// A field of comma-separated text as RFC 4180 quotes it: in double quotes
// (doubled inside) when it holds the separator, a quote or a line break.
QString csvField(const QString &text, QChar separator = QLatin1Char(','));
// True for a value a spreadsheet keeps as a number.
bool isNumericValue(const QVariant &value);
double numericValue(const QVariant &value);

// A workbook of one sheet in the newer spreadsheet form, cell by cell;
// close() writes it. The report exports share it.
class XlsxBook {
public:
    explicit XlsxBook(const QString &path);
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;
    bool isOpen() const { return m_book != nullptr; }
    void writeText(int row, int column, const QString &text);
    void writeNumber(int row, int column, double value);
    // A number for a numeric value, else the text.
    void writeCell(int row, int column, const QString &text, const QVariant &value);
    static int maxRows();
    bool close(QString *error);

private:
    QString m_path;
    void *m_book = nullptr;
    void *m_sheet = nullptr;
};

// Each answers false with Error set (the platform's message) when the file
// cannot be written; nothing stays at Path then.
bool writeTableCsv(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error);
bool writeTableHtml(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error);
bool writeTableXml(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error);
bool writeTableXlsx(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error);
// The old binary workbook (a compound file holding one sheet); at most
// 65,536 rows, as that form holds.
bool writeTableXls(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error);
bool writeTablePdf(TExportableTable &table, const QString &path, const QPageLayout &layout,
                   const TableWriteOptions &options, QString *error);

// Paints the table onto pages of Device with Painter (begun on it): the
// captions on top of every page, rows shaded grey alternately; a table that
// is TPagedPaintable paints its own pages.
void paintTablePages(TExportableTable &table, QPainter &painter, QPagedPaintDevice &device,
                     const TableWriteOptions &options);

// The page set-up of printed and PDF grids: A4 portrait, margins 12.7 mm.
QPageLayout defaultGridPageLayout();
// The header and footer bands of a printed grid, in millimetres.
constexpr double kGridHeaderFooterMm = 6.35;

// The page layout as a stable stream of our own: a version number, then
// the page size, orientation, margins and units. A stream that is not of
// this form (or of a later version) answers false and leaves Layout alone.
QByteArray pageLayoutToStream(const QPageLayout &layout);
bool pageLayoutFromStream(const QByteArray &stream, QPageLayout &layout);

} // namespace ui
