/*
 * Writes a prepared report to PDF, CSV, plain text, HTML, XLSX, ODS, ODT, RTF and JPEG files. The
 * report is only read, and two paths lead out of it. PDF, HTML and JPEG work page by page from the
 * placed items and keep their positions. The others first pass through buildGrid, which turns the
 * positions of the texts into rows and columns; ODT and RTF then go back to the page's items for
 * its pictures. The exports share no state, so they can be called in any order, and a failure
 * comes back as false with a message through fail.
 */
#include "exports.h"

#include "chart.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <cmath>
#include <map>
#include <xlsxwriter.h>
#include <zip.h>

#include "platform/db/decimal.h"
#include "platform/ui/tablewriters.h"

namespace report {

namespace {

// Returns false so that a caller can set the message and leave in one statement; a null error
// pointer just drops the message.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// ---- texts in rows and columns by position

struct Cell {
    // The text as shown on the page. An empty text marks an unused cell, and the writers test this
    // rather than the value.
    QString text;
    // The value behind the text, which lets the spreadsheets store a number or date instead of a
    // string. Invalid once several texts share the cell.
    QVariant value;
    QString format; // the spreadsheet's number or date format of the value
};
// The texts of a report as a table. The columns are common to all pages, so a column keeps its
// index from page to page, and pages runs parallel to the report's pages: a page without texts
// still has its entry, with no rows.
struct Grid {
    int columns = 0;
    // per page, its rows of cells (as many as columns)
    QVector<QVector<QVector<Cell>>> pages;
};

// A wrapped text becomes one line again, its lines joined by single spaces.
QString itemText(const PreparedItem &item)
{
    return item.lines.join(QLatin1Char(' '));
}

bool isCellItem(const PreparedItem &item)
{
    return item.kind == ItemKind::Text || item.kind == ItemKind::RichText;
}

// Works in two passes: the first finds the columns from all pages together, the second sorts each
// page's texts into rows and drops them into those columns. The columns must be complete before
// the first row is made, since each row is allocated at full width.
Grid buildGrid(const PreparedReport &report)
{
    // Columns: the left edges of every text of the report, those within a
    // millimetre of each other taken as one.
    constexpr double kTolerance = 1.0;
    std::vector<double> lefts;
    for (const PreparedPage &page : report.pages)
        for (const PreparedItem &item : page.items)
            if (isCellItem(item))
                lefts.push_back(item.rect.left());
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> columns;
    // A column is measured from its first, leftmost edge and not from the previous text, so a run
    // of slightly shifted edges cannot stretch it. Edges 10, 10.4, 10.9 and 25 give the columns 10
    // and 25. The edges must be sorted for this to work.
    for (double x : lefts)
        if (columns.empty() || x - columns.back() > kTolerance)
            columns.push_back(x);
    // Finds the last column starting no further right than x plus the tolerance. With columns 10
    // and 25, x = 10.4 looks for the first column beyond 11.4, which is index 1, and so returns 0.
    auto columnOf = [&](double x) {
        auto it = std::upper_bound(columns.begin(), columns.end(), x + kTolerance);
        return int(it - columns.begin()) - 1;
    };
    Grid grid;
    grid.columns = int(columns.size());
    for (const PreparedPage &page : report.pages) {
        std::vector<const PreparedItem *> texts;
        for (const PreparedItem &item : page.items)
            if (isCellItem(item))
                texts.push_back(&item);
        // Reading order: downwards, then left to right. The row pass below relies on the tops
        // never decreasing; the stable sort keeps texts at the very same position in the page's
        // order.
        std::stable_sort(texts.begin(), texts.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return a->rect.top() < b->rect.top() || (a->rect.top() == b->rect.top() && a->rect.left() < b->rect.left());
        });
        QVector<QVector<Cell>> rows;
        double rowTop = -1e9;
        for (const PreparedItem *item : texts) {
            // A row is measured from the top of its first text, and rowTop stays put while the row
            // fills. Tops of 10.0, 10.4 and 10.7 mm give two rows: 10.4 joins the first, 10.7 is
            // more than 0.5 below 10.0 and starts the next.
            if (rows.isEmpty() || item->rect.top() - rowTop > 0.5) {
                rows.append(QVector<Cell>(grid.columns));
                rowTop = item->rect.top();
            }
            Cell &cell = rows.last()[qMax(0, columnOf(item->rect.left()))];
            const QString text = itemText(*item);
            // The first text that is not empty gives the cell its value and format. When another
            // text lands in the same cell the two are joined, and since no single value stands for
            // the joined text, value and format are cleared and the spreadsheets write it as a
            // string.
            if (cell.text.isEmpty()) {
                cell.text = text;
                cell.value = item->value;
                cell.format = item->format;
            } else {
                cell.text += QLatin1Char(' ') + text;
                cell.value = QVariant();
                cell.format.clear();
            }
        }
        grid.pages.append(rows);
    }
    return grid;
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed or short
// write leaves an existing file at the path as it was.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(error, QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    return true;
}

// Encodes in memory, for the formats that embed their pictures in the text of the file.
QByteArray pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A Decimal is a custom type to QVariant, so it is converted by its own method; the other numbers
// go through QVariant. The result is a double and may round a long decimal; exactText is the
// counterpart that keeps the digits.
double numberOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>().toDouble();
    return v.toDouble();
}

// The number as text with a point for decimals whatever the locale. Seventeen significant digits
// are enough to read a double back unchanged, at the price of forms such as 0.10000000000000001
// for 0.1. A Decimal gives its own digits without passing through a double.
QString exactText(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>().toString();
    if (v.userType() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return QString::number(v.toLongLong());
}

} // namespace

// Paints the pages one after another on a PDF printer. The page layout of the first page has to be
// set before the painter begins, and this is why a report without pages is turned away first.
bool exportPdf(const PreparedReport &report, const QString &path, const PdfOptions &options, QString *error)
{
    if (report.pages.isEmpty())
        return fail(error, QStringLiteral("The report has no pages to export"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    printer.setFontEmbeddingEnabled(true);
    printer.setFullPage(true);
    printer.setDocName(options.title.isEmpty() ? report.name : options.title);
    printer.setCreator(QStringLiteral("Tarvane"));
    // Page sizes are in millimetres. The exact match keeps Qt from replacing a size by a standard
    // paper size close to it.
    auto pageSize = [](const PreparedPage &p) {
        return QPageSize(QSizeF(p.width, p.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    printer.setPageLayout(QPageLayout(pageSize(report.pages[0]), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    // Pictures larger than they print at 150 dpi are scaled down, unless
    // the output is to be printed.
    QVector<QImage> pictures = report.images;
    if (!options.printOptimized) {
        // The longest side, in millimetres, at which each picture is shown anywhere in the report.
        // A picture used both small and large is thus scaled for its largest use, and one that is
        // never shown stays at 0 and is left alone below.
        QVector<double> largest(report.images.size(), 0);
        for (const PreparedPage &page : report.pages)
            for (const PreparedItem &item : page.items)
                if (item.kind == ItemKind::Image && item.image >= 0)
                    largest[item.image] = qMax(largest[item.image], qMax(item.rect.width(), item.rect.height()));
        for (int i = 0; i < pictures.size(); ++i) {
            // Millimetres to pixels: a picture shown 50.8 mm wide is 2 inches, so 300 pixels. An
            // image of 1200 by 600 then becomes 300 by 150. Only the longer side is given, the
            // other follows in proportion, and smaller pictures are never enlarged.
            const int target = int(std::ceil(largest[i] / 25.4 * 150));
            const QImage &image = pictures[i];
            if (target > 0 && qMax(image.width(), image.height()) > target)
                pictures[i] = image.width() >= image.height() ? image.scaledToWidth(target, Qt::SmoothTransformation)
                                                              : image.scaledToHeight(target, Qt::SmoothTransformation);
        }
    }
    // Declared after the printer, so on an early return it is destroyed before the device it
    // paints on.
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(error, QStringLiteral("The PDF file %1 cannot be written").arg(path));
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            const PreparedPage &p = report.pages[i];
            // The new size must be set before newPage, as it applies to pages begun afterwards. It
            // is set only when it differs from the page before.
            if (p.width != report.pages[i - 1].width || p.height != report.pages[i - 1].height)
                printer.setPageSize(pageSize(p));
            printer.newPage();
        }
        // Takes the scaled list instead of the report's own images; both have the same order and
        // length, so the image index of an item fits either.
        report.drawPage(painter, i, printer.resolution(), pictures);
    }
    if (!painter.end())
        return fail(error, QStringLiteral("The PDF file %1 cannot be written").arg(path));
    // Also reports failure when the painter ended without complaint but no file is there.
    if (!QFileInfo::exists(path))
        return fail(error, QStringLiteral("The PDF file %1 cannot be written").arg(path));
    return true;
}

// One line per grid row, with the pages following each other without a separator; a page without
// texts adds nothing.
bool exportCsv(const PreparedReport &report, const QString &path, QString *error)
{
    const Grid grid = buildGrid(report);
    QString out;
    for (const auto &rows : grid.pages) {
        for (const auto &row : rows) {
            QStringList fields;
            int last = int(row.size()) - 1;
            // Empty cells at the end of a row are dropped, those in between are kept so that later
            // fields stay in their column: a, empty, b, empty becomes "a,,b". The first field is
            // kept even when empty.
            while (last > 0 && row[last].text.isEmpty())
                --last;
            for (int c = 0; c <= last; ++c)
                fields.append(ui::csvField(row[c].text));
            out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
        }
    }
    return writeFile(path, out.toUtf8(), error);
}

bool exportTxt(const PreparedReport &report, const QString &path, QString *error)
{
    return exportCsv(report, path, error);
}

// Each page becomes a block of its real size in millimetres, holding an SVG for shapes and
// pictures and positioned div elements for the texts. The pictures are embedded as data URIs, so
// the result is a single file.
bool exportHtml(const PreparedReport &report, const QString &path, QString *error)
{
    QString h;
    h += QLatin1String("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + report.name.toHtmlEscaped()
         + QLatin1String("</title>\n<style>body{background:transparent;margin:0}"
                         ".page{position:relative;overflow:hidden;margin:0 auto 8mm auto}"
                         ".page div{position:absolute;white-space:pre;line-height:1.15}"
                         ".page svg{position:absolute;left:0;top:0}</style></head>\n<body>\n");
    if (!report.outline.isEmpty()) {
        h += QLatin1String("<h1>Table Of Contents</h1>\n<ul class=\"toc\">\n");
        // Outline pages count from 0 and the page ids from 1, so an entry with page 0 links to
        // "#page1", the id given to the first page block below.
        for (const OutlineEntry &e : report.outline)
            h += QStringLiteral("<li style=\"margin-left:%1em\"><a href=\"#page%2\">%3</a></li>\n")
                     .arg(e.level * 1.5).arg(e.page + 1).arg(e.text.toHtmlEscaped());
        h += QLatin1String("</ul>\n");
    }
    // Two decimals with a point in every locale, as CSS and SVG require. The SVG's viewBox has the
    // page's millimetre size, so the same numbers serve both as CSS lengths and as SVG
    // coordinates.
    auto mm = [](double v) { return QString::number(v, 'f', 2); };
    // Each picture is encoded once here, however many items show it.
    QVector<QString> dataUris(report.images.size());
    for (int i = 0; i < report.images.size(); ++i)
        dataUris[i] = QLatin1String("data:image/png;base64,") + QString::fromLatin1(pngBytes(report.images[i]).toBase64());
    for (int p = 0; p < report.pages.size(); ++p) {
        const PreparedPage &page = report.pages[p];
        h += QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2mm;height:%3mm\">\n").arg(p + 1).arg(mm(page.width), mm(page.height));
        h += QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n").arg(mm(page.width), mm(page.height));
        // The texts are collected apart and added after the closing svg tag, because they are HTML
        // elements. They therefore lie above all shapes and pictures of the page, whatever the
        // order of the items.
        QString texts;
        for (const PreparedItem &item : page.items) {
            const QRectF &r = item.rect;
            switch (item.kind) {
            case ItemKind::Bar:
            case ItemKind::Rectangle:
            case ItemKind::Gradient:
            case ItemKind::CheckBox: {
                // A bar is filled with its main colour, the other kinds with their fill. Without a
                // valid fill a gradient falls back to its main colour and the rest stay hollow. A
                // check box gets an outline at least 0.2 mm wide even when its pen width is 0.
                const QColor fill = item.kind == ItemKind::Bar ? item.color : item.fill;
                h += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"%6/>\n")
                         .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()),
                              fill.isValid() ? fill.name() : (item.kind == ItemKind::Gradient ? item.color.name() : QStringLiteral("none")),
                              item.penWidth > 0 || item.kind == ItemKind::CheckBox
                                  ? QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(item.color.name(), mm(qMax(item.penWidth, 0.2)))
                                  : QString());
                break;
            }
            case ItemKind::Ellipse:
                h += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" fill=\"%5\" stroke=\"%6\" stroke-width=\"%7\"/>\n")
                         .arg(mm(r.center().x()), mm(r.center().y()), mm(r.width() / 2), mm(r.height() / 2),
                              item.fill.isValid() ? item.fill.name() : QStringLiteral("none"), item.color.name(), mm(item.penWidth));
                break;
            case ItemKind::Line:
                // A line thinner than 0.1 mm is drawn at 0.1 mm, so a pen width of 0 still shows.
                h += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
                         .arg(mm(r.left()), mm(r.top()), mm(r.right()), mm(r.bottom()), item.color.name(), mm(qMax(item.penWidth, 0.1)));
                break;
            case ItemKind::Chart: {
                // A chart as a picture at 150 dpi.
                QImage picture(qMax(1, int(std::ceil(r.width() / 25.4 * 150))), qMax(1, int(std::ceil(r.height() / 25.4 * 150))),
                               QImage::Format_ARGB32);
                // A new QImage holds undefined pixels, so it has to be cleared before drawing;
                // transparent lets what lies under the chart show through.
                picture.fill(Qt::transparent);
                QPainter painter(&picture);
                drawChart(painter, QRectF(QPointF(0, 0), QSizeF(picture.size())), item.chart, item.text,
                          item.font >= 0 ? report.fonts[item.font] : FontSpec(), item.lines, item.lineWidths, r.size());
                // The painting must be finished before the image is read for saving.
                painter.end();
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                picture.save(&buffer, "PNG");
                h += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" preserveAspectRatio=\"none\" href=\"%5\"/>\n")
                         .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()),
                              QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
                break;
            }
            case ItemKind::Image:
                // An image index outside the list yields an empty href here instead of an access
                // out of range.
                h += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" preserveAspectRatio=\"none\" href=\"%5\"/>\n")
                         .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), dataUris.value(item.image));
                break;
            case ItemKind::Text:
            case ItemKind::RichText: {
                const FontSpec f = item.font >= 0 ? report.fonts[item.font] : FontSpec();
                QString align = QStringLiteral("left");
                if (item.alignment & Qt::AlignHCenter) align = QStringLiteral("center");
                else if (item.alignment & Qt::AlignRight) align = QStringLiteral("right");
                QString body = item.kind == ItemKind::RichText ? item.text : item.lines.join(QLatin1Char('\n')).toHtmlEscaped();
                if (!item.url.isEmpty() && !item.url.trimmed().startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
                    body = QStringLiteral("<a href=\"%1\">%2</a>").arg(item.url.toHtmlEscaped(), body);
                texts += QStringLiteral("<div style=\"left:%1mm;top:%2mm;width:%3mm;height:%4mm;font-family:'%5';font-size:%6pt;"
                                        "color:%7;text-align:%8%9%10%11%12\">%13</div>\n")
                             .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), f.family.toHtmlEscaped(), QString::number(f.size))
                             .arg(item.color.name(), align, f.bold ? QStringLiteral(";font-weight:bold") : QString(),
                                  f.italic ? QStringLiteral(";font-style:italic") : QString(),
                                  f.underline ? QStringLiteral(";text-decoration:underline") : QString(),
                                  item.fill.isValid() ? QStringLiteral(";background:%1").arg(item.fill.name()) : QString(), body);
                break;
            }
            }
        }
        h += QLatin1String("</svg>\n") + texts + QLatin1String("</div>\n");
    }
    h += QLatin1String("</body></html>\n");
    return writeFile(path, h.toUtf8(), error);
}

// Puts all pages on one sheet, their rows running on without a gap. The library builds the
// workbook in memory structures of its own, and workbook_close both writes the file and frees
// them, so every way out after a successful workbook_new has to close it once.
bool exportXlsx(const PreparedReport &report, const QString &path, QString *error)
{
    const Grid grid = buildGrid(report);
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = book ? workbook_add_worksheet(book, nullptr) : nullptr;
    if (!sheet) {
        if (book)
            workbook_close(book);
        return fail(error, QStringLiteral("The spreadsheet %1 cannot be written").arg(path));
    }
    // Numbers and dates keep the format their text was shown with; one
    // format object per format text.
    QHash<QString, lxw_format *> formats;
    // Returns null, meaning the default format, for an empty code. The formats belong to the
    // workbook and are freed with it, so the hash holds plain pointers and must not be used after
    // the close.
    auto formatFor = [&](const QString &code) -> lxw_format * {
        if (code.isEmpty())
            return nullptr;
        auto it = formats.find(code);
        if (it == formats.end()) {
            lxw_format *f = workbook_add_format(book);
            format_set_num_format(f, code.toUtf8().constData());
            it = formats.insert(code, f);
        }
        return it.value();
    };
    // Counts over all pages, so a page's first row comes right after the last row of the page
    // before.
    int row = 0;
    for (const auto &rows : grid.pages) {
        for (const auto &cells : rows) {
            for (int c = 0; c < cells.size(); ++c) {
                const Cell &cell = cells[c];
                if (cell.text.isEmpty())
                    continue;
                const lxw_row_t r = lxw_row_t(row);
                const lxw_col_t col = lxw_col_t(c);
                const int type = cell.value.userType();
                if (isNumber(cell.value)) {
                    worksheet_write_number(sheet, r, col, numberOf(cell.value), formatFor(cell.format));
                } else if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
                    // A date gets midnight as its time, and a time gets a placeholder date only to
                    // make a valid QDateTime.
                    const QDateTime dt = type == QMetaType::QDate   ? QDateTime(cell.value.toDate(), QTime(0, 0))
                                         : type == QMetaType::QTime ? QDateTime(QDate(1899, 12, 31), cell.value.toTime())
                                                                    : cell.value.toDateTime();
                    lxw_datetime when{};
                    // For a plain time the year, month and day stay 0, so the placeholder date
                    // never reaches the sheet: 13:30 is written with hour 13 and minute 30 alone.
                    if (type != QMetaType::QTime) {
                        when.year = dt.date().year();
                        when.month = dt.date().month();
                        when.day = dt.date().day();
                    }
                    when.hour = dt.time().hour();
                    when.min = dt.time().minute();
                    // Milliseconds go in as a fraction of the second: 12 s and 250 ms give 12.25.
                    when.sec = dt.time().second() + dt.time().msec() / 1000.0;
                    lxw_format *f = formatFor(cell.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : cell.format);
                    worksheet_write_datetime(sheet, r, col, &when, f);
                } else {
                    worksheet_write_string(sheet, r, col, cell.text.toUtf8().constData(), nullptr);
                }
            }
            if (++row >= int(LXW_ROW_MAX)) {
                // The close writes the file, so the removal has to come after it or the incomplete
                // spreadsheet would be left behind.
                workbook_close(book);
                QFile::remove(path);
                return fail(error, QStringLiteral("The report has more rows than a spreadsheet holds"));
            }
        }
    }
    // Write errors show up only here. The workbook is freed whatever the result, so nothing may
    // touch book, sheet or the formats afterwards.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        return fail(error, QStringLiteral("The spreadsheet %1 cannot be written: %2").arg(path, QString::fromUtf8(lxw_strerror(rc))));
    return true;
}

namespace {

// Writes a zip of the named entries (the first stored uncompressed, as
// OpenDocument needs its "mimetype").
bool writeZip(const QString &path, const std::vector<std::pair<QString, QByteArray>> &entries, QString *error)
{
    // The old file goes first, so unlike with writeFile a failure further on leaves no earlier
    // version at the path.
    QFile::remove(path);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return fail(error, QStringLiteral("The file %1 cannot be written").arg(path));
    for (size_t i = 0; i < entries.size(); ++i) {
        const QByteArray &data = entries[i].second;
        // The last argument 0 means that libzip neither copies nor frees the bytes. It reads them
        // during zip_close, so the entries have to stay alive and unchanged until then.
        zip_source_t *source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, entries[i].first.toUtf8().constData(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // Once added, a source belongs to the archive; only when adding failed is it still
            // ours to free.
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            return fail(error, QStringLiteral("The file %1 cannot be written").arg(path));
        }
        if (i == 0)
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open. The message is read first because
        // zip_discard frees the archive it comes from.
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return fail(error, QStringLiteral("The file %1 cannot be written: %2").arg(path, why));
    }
    return true;
}

QString xmlEscaped(const QString &s)
{
    QString out = s.toHtmlEscaped();
    return out;
}

} // namespace

// Builds the content as XML text and packs it with a manifest. Numbers are stored as such; dates,
// like all other values, are written as strings with the text shown in the report.
bool exportOds(const PreparedReport &report, const QString &path, QString *error)
{
    const Grid grid = buildGrid(report);
    QString c;
    c += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
                       "<office:body><office:spreadsheet><table:table table:name=\"");
    c += xmlEscaped(report.name.isEmpty() ? QStringLiteral("Report") : report.name);
    c += QLatin1String("\">");
    for (const auto &rows : grid.pages) {
        for (const auto &cells : rows) {
            c += QLatin1String("<table:table-row>");
            for (const Cell &cell : cells) {
                // Empty cells are written out too, as a cell's column follows from its place in
                // the row. A number carries its exact value in the attribute and the report's text
                // in the paragraph, for example 1234.5 beside "1,234.50".
                if (cell.text.isEmpty())
                    c += QLatin1String("<table:table-cell/>");
                else if (isNumber(cell.value))
                    c += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"><text:p>%2</text:p></table:table-cell>")
                             .arg(exactText(cell.value), xmlEscaped(cell.text));
                else
                    c += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                             .arg(xmlEscaped(cell.text));
            }
            if (cells.isEmpty())
                c += QLatin1String("<table:table-cell/>");
            c += QLatin1String("</table:table-row>");
        }
    }
    // Without any text in the report no row was written above, so one empty cell is added to give
    // the table a row.
    if (grid.pages.isEmpty() || grid.columns == 0)
        c += QLatin1String("<table:table-row><table:table-cell/></table:table-row>");
    c += QLatin1String("</table:table></office:spreadsheet></office:body></office:document-content>\n");
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    // The entry list is a temporary that lives until writeZip returns, which covers the time
    // libzip reads from it.
    return writeZip(path,
                    {{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
                     {QStringLiteral("META-INF/manifest.xml"), manifest},
                     {QStringLiteral("content.xml"), c.toUtf8()}},
                    error);
}

// Builds a text document with one table per page, followed by that page's pictures in item order
// rather than at their place on the page.
bool exportOdt(const PreparedReport &report, const QString &path, QString *error)
{
    const Grid grid = buildGrid(report);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    for (int p = 0; p < grid.pages.size(); ++p) {
        if (p > 0) {
            QTextBlockFormat format;
            // The break belongs to the block that starts the new page, so it is inserted only from
            // the second page on.
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        const auto &rows = grid.pages[p];
        // A table needs at least one row and one column, so a page without texts gets none.
        if (!rows.isEmpty() && grid.columns > 0) {
            QTextTable *table = cursor.insertTable(int(rows.size()), grid.columns);
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    table->cellAt(r, c).firstCursorPosition().insertText(rows[r][c].text);
            // Moves the cursor out of the table, so that the pictures and the next page follow it.
            cursor.movePosition(QTextCursor::End);
        }
        for (const PreparedItem &item : report.pages[p].items) {
            if (item.kind != ItemKind::Image)
                continue;
            // The name comes from the image index, so a picture shown several times refers to the
            // same resource.
            const QString name = QStringLiteral("picture%1.png").arg(item.image);
            doc.addResource(QTextDocument::ImageResource, QUrl(name), report.images[item.image]);
            QTextImageFormat image;
            image.setName(name);
            // Millimetres to 72 units per inch: a width of 25.4 gives 72.
            image.setWidth(item.rect.width() * 72 / 25.4);
            image.setHeight(item.rect.height() * 72 / 25.4);
            cursor.insertBlock();
            cursor.insertImage(image);
        }
    }
    QFile::remove(path);
    // The format is named outright, so the path's suffix does not decide it.
    QTextDocumentWriter writer(path, "odf");
    if (!writer.write(&doc))
        return fail(error, QStringLiteral("The document %1 cannot be written").arg(path));
    return true;
}

namespace {

// Makes a text fit for RTF using ASCII characters alone: backslash and braces are escaped, a line
// feed becomes a line break, and other control characters, tabs among them, are dropped.
QString rtfText(const QString &s)
{
    QString out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\line ");
        else if (u >= 0x20 && u < 0x80)
            out += c;
        else if (u >= 0x80)
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

} // namespace

// Writes each grid row as a paragraph with tabs between the cells, and the pictures of a page
// after its rows.
bool exportRtf(const PreparedReport &report, const QString &path, QString *error)
{
    const Grid grid = buildGrid(report);
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n");
    for (int p = 0; p < grid.pages.size(); ++p) {
        if (p > 0)
            r += QLatin1String("\\page\n");
        for (const auto &cells : grid.pages[p]) {
            QStringList fields;
            for (const Cell &cell : cells)
                fields.append(rtfText(cell.text));
            // Trailing empty cells would only leave tabs at the end of the line. A row with
            // nothing in it still becomes an empty paragraph.
            while (!fields.isEmpty() && fields.last().isEmpty())
                fields.removeLast();
            r += fields.join(QLatin1String("\\tab ")) + QLatin1String("\\par\n");
        }
        for (const PreparedItem &item : report.pages[p].items) {
            if (item.kind != ItemKind::Image)
                continue;
            const QImage &image = report.images[item.image];
            // RTF wants the display size in twips, 1440 to the inch: 50.8 mm gives 2880. The pixel
            // size of the image is stated separately.
            const int twipsW = int(item.rect.width() / 25.4 * 1440), twipsH = int(item.rect.height() / 25.4 * 1440);
            r += QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
                     .arg(image.width()).arg(image.height()).arg(twipsW).arg(twipsH);
            r += QString::fromLatin1(pngBytes(image).toHex()) + QLatin1String("}\\par\n");
        }
    }
    r += QLatin1String("}\n");
    // Nothing is lost in Latin-1, as rtfText has already turned every character beyond ASCII into
    // an escape and the pictures are hexadecimal digits.
    return writeFile(path, r.toLatin1(), error);
}

// The first page uses the path itself, later ones get their number counted from 1: "out/r.jpg"
// with index 1 gives "out/r_2.jpg". Only the last suffix is split off, so "a.b.jpg" becomes
// "a.b_2.jpg".
QString jpegPagePath(const QString &path, int index)
{
    if (index == 0)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // QFileInfo gives "." for a bare file name, and leaving it out keeps "r.jpg" as "r_2.jpg"; a
    // "./" the caller wrote is preserved.
    const QString dir = info.path() == QLatin1String(".") && !path.startsWith(QLatin1String("./")) ? QString() : info.path() + QLatin1Char('/');
    return dir + info.completeBaseName() + QStringLiteral("_%1").arg(index + 1) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// Writes one file per page, named by jpegPagePath. When a page fails the export stops there, and
// the files of the pages before it stay on disk.
bool exportJpeg(const PreparedReport &report, const QString &path, QString *error, double dpi)
{
    if (report.pages.isEmpty())
        return fail(error, QStringLiteral("The report has no pages to export"));
    for (int i = 0; i < report.pages.size(); ++i) {
        const QString file = jpegPagePath(path, i);
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || !report.pageImage(i, dpi).save(&out, "JPG", 90) || !out.commit())
            return fail(error, QStringLiteral("The picture %1 cannot be written").arg(file));
    }
    return true;
}

} // namespace report
