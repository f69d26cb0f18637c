/*
 * Writes an exportable table as CSV, HTML, XML, either of two workbook forms or PDF, and stores a
 * page layout as bytes. Each writer takes captions and rows from the table and fills a private
 * file that replaces the target only when complete, so a failed export leaves the earlier file as
 * it was. The text forms go through a chunked buffer, while both workbook forms share one cell
 * layout and differ in the sink that receives the cells. Row preparation has to come before rows
 * are fetched, since it gives their number. Errors come back as false with a message.
 */
#include "platform/ui/tablewriters.h"
#include "platform/ui/biffrecords.h"

#include "platform/db/decimal.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <xlsxwriter.h>
#include <QVector>

namespace ui {

namespace {

// Always false, so that a caller can report and leave in one statement; a null error pointer drops
// the message.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Writes Path through a private file beside it: Body fills the file (or
// writes to its path itself), and only a complete file replaces the
// target. rename() replaces a link at the target instead of following it.
bool writeThroughPrivateFile(const QString &path, QString *error,
                             const std::function<bool(QFile &file, const QString &privatePath, QString *error)> &body)
{
    const QFileInfo info(path);
    // The private file lies in the target's directory so that the rename stays within one file
    // system. For "report.csv" the name is ".report.csv." and six characters chosen by Qt in place
    // of the X's.
    QTemporaryFile file(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!file.open())
        return fail(error, QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    // Asking for the name also makes sure there is one: on Linux, Qt may open a temporary file
    // without a name until it is asked for, and the rename needs it.
    const QString privatePath = file.fileName();
    if (!body(file, privatePath, error))
        return false;
    // A body that writes by path closes the file first; there is then nothing left to flush here.
    if (file.isOpen()) {
        if (!file.flush())
            return fail(error, QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    }
    // Temporary files are created for their owner alone; the finished export gets the ordinary
    // read rights before it appears under its name.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses when the
    // target exists.
    if (std::rename(QFile::encodeName(privatePath).constData(), QFile::encodeName(info.absoluteFilePath()).constData())
        != 0)
        return fail(error, QStringLiteral("The file %1 cannot be written: %2")
                               .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // Until here every failing return lets the QTemporaryFile delete the private file. After the
    // rename, that name is no longer its to remove.
    file.setAutoRemove(false);
    return true;
}

// Text written in chunks, so that a large table does not sit in memory twice.
class ChunkedWriter {
public:
    // The buffer is written out once it reaches kChunk bytes (1 MiB), so it can pass that by the
    // length of the last text added; the extra 4096 leave room for this.
    explicit ChunkedWriter(QFile &file) : m_file(file) { m_buffer.reserve(kChunk + 4096); }
    void add(const QString &text)
    {
        m_buffer += text.toUtf8();
        if (m_buffer.size() >= kChunk)
            flush();
    }
    void add(QLatin1String text)
    {
        m_buffer.append(text.data(), text.size());
        if (m_buffer.size() >= kChunk)
            flush();
    }
    // Has to be called after the last add: it writes the remainder and is the one place where a
    // failed write is reported. Without it the end of the file would be missing.
    bool finish(const QString &path, QString *error)
    {
        flush();
        if (!m_ok)
            return fail(error, QStringLiteral("The file %1 cannot be written: %2").arg(path, m_file.errorString()));
        return true;
    }

private:
    static constexpr int kChunk = 1 << 20;
    void flush()
    {
        // A short write counts as a failure too. m_ok is not set back, so a later successful chunk
        // cannot hide an earlier loss.
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.clear();
    }
    QFile &m_file;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Numbers are 1-based, as the callers pass the row index plus one: the heading "Event %d" gives
// "Event 3" for row 2. Each "%d" in the heading is replaced, and a heading without one is the same
// for every row.
QString eventTitle(const TableWriteOptions &options, int number)
{
    QString title = options.eventHeading;
    return title.replace(QLatin1String("%d"), QString::number(number));
}

// XML 1.0 refuses most control characters even escaped.
QString xmlText(const QString &text)
{
    QString out = text.toHtmlEscaped();
    // Escaping has already dealt with the markup characters. Tab, line feed and carriage return
    // stay; any other character below 0x20 becomes a space, so the text keeps its length and the
    // document stays readable for a parser.
    for (QChar &c : out)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return out;
}

} // namespace

QString csvField(const QString &text, QChar separator)
{
    if (text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        // Quotes inside are doubled before the field is enclosed, so 5" pipe becomes "5"" pipe".
        // Text without a separator, quote or line break is returned as it is.
        QString quoted = text;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return text;
}

bool isNumericValue(const QVariant &value)
{
    // Tested apart from the switch because the type's id is assigned at run time and cannot be a
    // case label. Only the type is looked at, so a null value of a numeric type also answers true.
    if (value.userType() == qMetaTypeId<db::Decimal>())
        return true;
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Meant for values that isNumericValue accepts and that are not null; text that is no number would
// come out as 0.
double numericValue(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<db::Decimal>())
        return value.value<db::Decimal>().toDouble();
    return value.toDouble();
}

// ---- comma-separated text

bool writeTableCsv(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error)
{
    // Captions and row count are taken before the private file is created.
    const QStringList captions = table.exportCaptions();
    const int rows = table.prepareExportRows();
    const QChar sep = options.separator;
    auto field = [&](const QString &text) {
        if (!options.quoteAll)
            return csvField(text, sep);
        QString quoted = text;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    };
    return writeThroughPrivateFile(path, error, [&](QFile &file, const QString &, QString *err) {
        ChunkedWriter out(file);
        const bool events = options.shape == TableShape::EventList;
        QString line;
        // The event titles take up a first column of their own; this empty heading keeps the
        // captions above their values.
        if (events)
            line += field(QString()) + sep;
        for (int c = 0; c < captions.size(); ++c) {
            if (c)
                line += sep;
            line += field(captions[c]);
        }
        line += QLatin1String("\r\n");
        out.add(line);
        TExportRow row;
        for (int r = 0; r < rows; ++r) {
            table.exportRow(r, row);
            line.clear();
            if (events)
                line += field(eventTitle(options, r + 1)) + sep;
            for (int c = 0; c < row.texts.size(); ++c) {
                if (c)
                    line += sep;
                line += field(row.texts[c]);
            }
            line += QLatin1String("\r\n");
            out.add(line);
        }
        return out.finish(path, err);
    });
}

// ---- HTML

bool writeTableHtml(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error)
{
    const QStringList captions = table.exportCaptions();
    const int rows = table.prepareExportRows();
    return writeThroughPrivateFile(path, error, [&](QFile &file, const QString &, QString *err) {
        ChunkedWriter out(file);
        out.add(QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n<body>\n")
                    .arg(options.title.toHtmlEscaped()));
        TExportRow row;
        if (options.shape == TableShape::EventList) {
            for (int r = 0; r < rows; ++r) {
                table.exportRow(r, row);
                QString block = QStringLiteral("<h3>%1</h3>\n<table border=\"1\">\n").arg(eventTitle(options, r + 1).toHtmlEscaped());
                // Goes by the captions, and value(c) gives an empty text where the row has fewer,
                // so each event shows the same lines.
                for (int c = 0; c < captions.size(); ++c)
                    block += QStringLiteral("<tr><th>%1</th><td>%2</td></tr>\n")
                                 .arg(captions[c].toHtmlEscaped(), row.texts.value(c).toHtmlEscaped());
                block += QLatin1String("</table>\n");
                out.add(block);
            }
        } else {
            QString head = QStringLiteral("<table border=\"1\">\n<tr>");
            for (const QString &c : captions)
                head += QLatin1String("<th>") + c.toHtmlEscaped() + QLatin1String("</th>");
            head += QLatin1String("</tr>\n");
            out.add(head);
            QString line;
            for (int r = 0; r < rows; ++r) {
                table.exportRow(r, row);
                line = QStringLiteral("<tr>");
                for (const QString &t : row.texts)
                    line += QLatin1String("<td>") + t.toHtmlEscaped() + QLatin1String("</td>");
                line += QLatin1String("</tr>\n");
                out.add(line);
            }
            out.add(QLatin1String("</table>\n"));
        }
        out.add(QLatin1String("</body></html>\n"));
        return out.finish(path, err);
    });
}

// ---- XML

bool writeTableXml(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error)
{
    const QStringList captions = table.exportCaptions();
    const int rows = table.prepareExportRows();
    // Escaped once here, as the captions repeat in every row.
    QStringList names;
    for (const QString &c : captions)
        names << xmlText(c);
    return writeThroughPrivateFile(path, error, [&](QFile &file, const QString &, QString *err) {
        ChunkedWriter out(file);
        out.add(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n"));
        const bool events = options.shape == TableShape::EventList;
        TExportRow row;
        QString block;
        for (int r = 0; r < rows; ++r) {
            table.exportRow(r, row);
            block = events ? QStringLiteral("  <event title=\"%1\">\n").arg(xmlText(eventTitle(options, r + 1)))
                           : QStringLiteral("  <row>\n");
            // One field for each caption; a row with fewer texts gets empty fields.
            for (int c = 0; c < names.size(); ++c)
                block += QStringLiteral("    <field name=\"%1\">%2</field>\n").arg(names[c], xmlText(row.texts.value(c)));
            block += events ? QLatin1String("  </event>\n") : QLatin1String("  </row>\n");
            out.add(block);
        }
        out.add(QLatin1String("</table>\n"));
        return out.finish(path, err);
    });
}

// ---- the newer workbook

XlsxBook::XlsxBook(const QString &path) : m_path(path)
{
    // The library's types are kept behind untyped pointers and cast back where they are used. If
    // creation fails, both pointers stay null, the write methods do nothing and close reports the
    // failure.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    m_book = book;
    if (book)
        m_sheet = workbook_add_worksheet(book, nullptr);
}

// Closes a book that was given up, for instance when the list has too many rows, because closing
// is also what frees it. After close() the pointer is null and nothing happens here.
XlsxBook::~XlsxBook()
{
    if (m_book)
        workbook_close(static_cast<lxw_workbook *>(m_book));
}

void XlsxBook::writeText(int row, int column, const QString &text)
{
    // An empty text leaves the cell out instead of storing an empty string.
    if (m_sheet && !text.isEmpty())
        worksheet_write_string(static_cast<lxw_worksheet *>(m_sheet), lxw_row_t(row), lxw_col_t(column),
                               text.toUtf8().constData(), nullptr);
}

void XlsxBook::writeNumber(int row, int column, double value)
{
    if (m_sheet)
        worksheet_write_number(static_cast<lxw_worksheet *>(m_sheet), lxw_row_t(row), lxw_col_t(column), value, nullptr);
}

void XlsxBook::writeCell(int row, int column, const QString &text, const QVariant &value)
{
    // Numbers are stored as numbers, so the spreadsheet can calculate with them; the table's
    // formatted text is not used for them. A null number falls to the text branch.
    if (isNumericValue(value) && !value.isNull())
        writeNumber(row, column, numericValue(value));
    else
        writeText(row, column, text);
}

int XlsxBook::maxRows()
{
    return int(LXW_ROW_MAX);
}

bool XlsxBook::close(QString *error)
{
    if (!m_book)
        return fail(error, QStringLiteral("The spreadsheet %1 cannot be written").arg(m_path));
    const lxw_error rc = workbook_close(static_cast<lxw_workbook *>(m_book));
    // workbook_close frees the book even when it fails, so the pointers are cleared before the
    // result is looked at; otherwise the destructor would close it a second time.
    m_book = nullptr;
    m_sheet = nullptr;
    if (rc != LXW_NO_ERROR)
        return fail(error, QStringLiteral("The spreadsheet %1 cannot be written: %2")
                               .arg(m_path, QString::fromUtf8(lxw_strerror(rc))));
    return true;
}

// Rows of cells as both workbook forms lay them out: a header of captions
// and a line per row, or per event its heading and a caption and value line
// per field.
template <class CellSink>
bool layOutCells(TExportableTable &table, const TableWriteOptions &options, int maxRows, QString *error, CellSink &&cell)
{
    const QStringList captions = table.exportCaptions();
    const int rows = table.prepareExportRows();
    const bool events = options.shape == TableShape::EventList;
    // An event takes a heading and a line per caption, a plain list one line per row and the
    // header. With 9 captions, 6,553 events need 65,530 lines and fit into 65,536, while 6,554
    // need 65,540 and do not. The product is formed in 64 bits so that it cannot overflow before
    // the comparison.
    const qint64 needed = events ? qint64(rows) * (captions.size() + 1) : qint64(rows) + 1;
    // Checked before the first cell is passed on, so a list that is too long is refused whole and
    // never cut short.
    if (needed > maxRows)
        return fail(error, QStringLiteral("The list has more rows than the spreadsheet form holds (%1)").arg(maxRows));
    TExportRow row;
    int line = 0;
    if (!events) {
        for (int c = 0; c < captions.size(); ++c)
            cell(0, c, captions[c], QVariant());
        line = 1;
    }
    for (int r = 0; r < rows; ++r) {
        table.exportRow(r, row);
        // An event with captions A and B fills three lines: the heading in column 0, then A and B
        // in column 0 with their values in column 1.
        if (events) {
            cell(line++, 0, eventTitle(options, r + 1), QVariant());
            for (int c = 0; c < captions.size(); ++c) {
                cell(line, 0, captions[c], QVariant());
                cell(line, 1, row.texts.value(c), row.values.value(c));
                ++line;
            }
        } else {
            for (int c = 0; c < row.texts.size(); ++c)
                cell(line, c, row.texts[c], row.values.value(c));
            ++line;
        }
    }
    return true;
}

bool writeTableXlsx(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error)
{
    return writeThroughPrivateFile(path, error, [&](QFile &file, const QString &privatePath, QString *err) {
        // The library writes to the path itself, so the handle is closed first. The QTemporaryFile
        // still knows the name and removes the file if this body fails.
        file.close();
        XlsxBook book(privatePath);
        if (!book.isOpen())
            return fail(err, QStringLiteral("The spreadsheet %1 cannot be written").arg(path));
        if (!layOutCells(table, options, XlsxBook::maxRows(), err,
                         [&](int r, int c, const QString &text, const QVariant &value) { book.writeCell(r, c, text, value); }))
            return false;
        // The file is written on closing, so success is known only from this result.
        return book.close(err);
    });
}

// ---- the old binary workbook

using biff::BiffStream;
using biff::bofRecord;
using biff::compoundFile;
using biff::utf16le;
using biff::writeSst;

bool writeTableXls(TExportableTable &table, const QString &path, const TableWriteOptions &options, QString *error)
{
    constexpr int kMaxRows = 65536;
    constexpr int kMaxColumns = 256;
    constexpr int kMaxText = 32767;
    // Each distinct text is stored once and cells refer to it by index. Cells holding "Open",
    // "Open" and "Closed" give two strings, the indexes 0, 0 and 1, and a use count of 3.
    QStringList strings;
    QHash<QString, quint32> stringIndex;
    quint32 stringUses = 0;
    // Cell records are collected apart from the sheet because the string table before them and the
    // sheet's extent are known only when all cells have been seen.
    QByteArray cells;
    auto cellHeader = [&](QByteArray &b, int r, int c) {
        BiffStream::put16(b, quint16(r));
        BiffStream::put16(b, quint16(c));
        // The zero-based index of the cell format: below, fifteen style formats are written first
        // and the cell format follows as number 15. Changing how many are written means changing
        // this too.
        BiffStream::put16(b, 15);
    };
    int maxRow = -1, maxColumn = -1;
    QString layoutError;
    const bool laidOut = layOutCells(table, options, kMaxRows, &layoutError,
                                     [&](int r, int c, const QString &text, const QVariant &value) {
        // Columns from 256 on are left out without an error, unlike rows, whose excess refuses the
        // export.
        if (c >= kMaxColumns)
            return;
        maxRow = qMax(maxRow, r);
        maxColumn = qMax(maxColumn, c);
        QByteArray b;
        if (isNumericValue(value) && !value.isNull()) {
            cellHeader(b, r, c);
            BiffStream::putDouble(b, numericValue(value));
            // The record type goes straight to the cells, its size and body follow below. Both
            // early returns come before this point, so a skipped cell leaves no half record
            // behind.
            BiffStream::put16(cells, 0x0203);
        } else {
            if (text.isEmpty())
                return;
            // Cut before the lookup, so two long texts that differ only beyond the limit share one
            // entry.
            const QString s = text.left(kMaxText);
            auto it = stringIndex.constFind(s);
            quint32 index;
            if (it == stringIndex.constEnd()) {
                index = quint32(strings.size());
                stringIndex.insert(s, index);
                strings << s;
            } else {
                index = it.value();
            }
            ++stringUses;
            cellHeader(b, r, c);
            BiffStream::put32(b, index);
            BiffStream::put16(cells, 0x00FD);
        }
        BiffStream::put16(cells, quint16(b.size()));
        cells += b;
    });
    if (!laidOut)
        return fail(error, layoutError);

    // workbook globals
    BiffStream globals;
    globals.record(0x0809, bofRecord(0x0005));
    {
        QByteArray b;
        BiffStream::put16(b, 1200);
        globals.record(0x0042, b);
    }
    {
        QByteArray b;
        for (quint16 v : {0, 0, 0x25BC, 0x1572, 0x0038, 0, 0, 1, 0x0258})
            BiffStream::put16(b, v);
        globals.record(0x003D, b);
    }
    for (int i = 0; i < 5; ++i) {
        QByteArray b;
        for (quint16 v : {200, 0, 0x7FFF, 400, 0})
            BiffStream::put16(b, v);
        b.append(QByteArray(4, '\0'));
        b.append(char(5));
        b.append(char(0));
        b.append("Arial", 5);
        globals.record(0x0031, b);
    }
    // The formats are passed with their length of 20, since they contain zero bytes and a
    // QByteArray made from the bare pointer would end at the first one.
    static const char styleXf[] = "\x00\x00\x00\x00\xF5\xFF\x20\x00\x00\xF4\x00\x00\x00\x00\x00\x00\x00\x00\xC0\x20";
    static const char cellXf[] = "\x00\x00\x00\x00\x01\x00\x20\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xC0\x20";
    for (int i = 0; i < 15; ++i)
        globals.record(0x00E0, QByteArray(styleXf, 20));
    globals.record(0x00E0, QByteArray(cellXf, 20));
    globals.record(0x0293, QByteArray("\x00\x80\x00\xFF", 4));
    const QString sheetName = QStringLiteral("Sheet1");
    // Remembers where the next record starts, so that the sheet's position can be filled in once
    // it is known.
    const int boundSheetAt = int(globals.bytes().size());
    {
        QByteArray b;
        // A placeholder for that position; it has to stay the first field of the record's body.
        BiffStream::put32(b, 0);
        BiffStream::put16(b, 0);
        // The length counts characters, 6 for "Sheet1", although the UTF-16 text takes 12 bytes.
        b.append(char(sheetName.size()));
        b.append(char(1));
        b += utf16le(sheetName);
        globals.record(0x0085, b);
    }
    writeSst(globals, strings, stringUses);
    globals.record(0x000A, QByteArray());
    // the sheet's position in the stream goes into its BOUNDSHEET record
    QByteArray stream = globals.bytes();
    // At this moment the stream holds the globals alone, so its size is where the sheet will
    // begin. This must come before the sheet is appended. The 4 skips the record's type and size,
    // two bytes each.
    qToLittleEndian(quint32(stream.size()), stream.data() + boundSheetAt + 4);

    BiffStream sheet;
    sheet.record(0x0809, bofRecord(0x0010));
    {
        QByteArray b;
        BiffStream::put32(b, 0);
        // The extent is given as one past the last row and column. Both maxima start at -1, so a
        // table without cells gives 0 and 0.
        BiffStream::put32(b, quint32(maxRow + 1));
        BiffStream::put16(b, 0);
        BiffStream::put16(b, quint16(maxColumn + 1));
        BiffStream::put16(b, 0);
        sheet.record(0x0200, b);
    }
    {
        QByteArray b;
        for (quint16 v : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0})
            BiffStream::put16(b, v);
        sheet.record(0x023E, b);
    }
    sheet.bytes() += cells;
    sheet.record(0x000A, QByteArray());
    stream += sheet.bytes();

    // The whole workbook is built in memory first; the private file is created only when there is
    // something to write.
    const QByteArray file = compoundFile(stream);
    return writeThroughPrivateFile(path, error, [&](QFile &f, const QString &, QString *err) {
        if (f.write(file) != file.size())
            return fail(err, QStringLiteral("The file %1 cannot be written: %2").arg(path, f.errorString()));
        return true;
    });
}

// ---- pages

QPageLayout defaultGridPageLayout()
{
    // 12.7 mm is half an inch.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7),
                       QPageLayout::Millimeter);
}

void paintTablePages(TExportableTable &table, QPainter &painter, QPagedPaintDevice &device,
                     const TableWriteOptions &options)
{
    // A table that can paint its own pages does so, and nothing below applies to it. The cast
    // needs no relation between the two types, only that the object implements both.
    if (auto *paged = dynamic_cast<const TPagedPaintable *>(&table)) {
        paged->paintPages(painter, device, options.title);
        return;
    }
    const QStringList captions = table.exportCaptions();
    const int rows = table.prepareExportRows();
    // Measures follow the device, so the same code serves any resolution: at 300 dots per inch a
    // millimetre is about 11.8 pixels.
    const double pxPerMm = device.logicalDpiY() / 25.4;
    const double band = kGridHeaderFooterMm * pxPerMm;
    const double pageWidth = device.width();
    const double pageHeight = device.height();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(font);
    const QFontMetricsF fm(font, &device);
    const QFontMetricsF fmBold(bold, &device);
    const double pad = fm.averageCharWidth();
    const double rowHeight = fm.height() * 1.35;

    // widths from the captions and the first rows; a table without
    // captions (a memo's lines) prints no header
    const bool header = !captions.isEmpty();
    TExportRow row;
    int columns = int(captions.size());
    // Without captions the first row decides the number of columns.
    if (!header && rows > 0) {
        table.exportRow(0, row);
        columns = int(row.texts.size());
    }
    QVector<double> widths(columns);
    for (int c = 0; c < columns && header; ++c)
        widths[c] = fmBold.horizontalAdvance(captions[c]) + 2 * pad;
    // Only the first 200 rows are measured, to keep long lists quick; a wider text further down is
    // shortened with an ellipsis when drawn. Cell texts can widen a column to at most a third of
    // the page, captions are not limited by this.
    for (int r = 0; r < qMin(rows, 200); ++r) {
        table.exportRow(r, row);
        for (int c = 0; c < columns; ++c)
            widths[c] = qMax(widths[c], qMin(fm.horizontalAdvance(row.texts.value(c)) + 2 * pad, pageWidth / 3));
    }
    double total = 0;
    for (double w : widths)
        total += w;
    // Columns are only ever shrunk, all by the same factor: two of 1500 on a page 2000 wide become
    // 1000 each. A narrow table keeps its natural width.
    if (total > pageWidth && total > 0)
        for (double &w : widths)
            w = w * pageWidth / total;

    const double top = band;
    const double bottom = pageHeight - band;
    // With 700 pixels between the bands and rows of 30, 23 lines fit, which leaves 22 rows below
    // the header. At least one row is assumed, since the page count divides by this.
    const int perPage = qMax(1, int((bottom - top) / rowHeight) - (header ? 1 : 0));
    // Rounded up: 45 rows at 22 a page give (45 + 21) / 22 = 3 pages. An empty table still gets
    // one page, with its title and header.
    const int pages = qMax(1, (rows + perPage - 1) / perPage);
    const QColor shade(0xE0, 0xE0, 0xE0);
    const QColor lightShade(0xF2, 0xF2, 0xF2);
    for (int p = 0; p < pages; ++p) {
        // The painter starts out on the first page, so a new one is asked for only from the second
        // on.
        if (p > 0)
            device.newPage();
        painter.setFont(font);
        if (!options.title.isEmpty())
            painter.drawText(QRectF(0, 0, pageWidth, band), Qt::AlignLeft | Qt::AlignVCenter, options.title);
        painter.drawText(QRectF(0, bottom, pageWidth, band), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        double y = top;
        double x = 0;
        painter.setFont(bold);
        for (int c = 0; c < columns && header; ++c) {
            const QRectF cell(x, y, widths[c], rowHeight);
            painter.fillRect(cell, shade);
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             fmBold.elidedText(captions[c], Qt::ElideRight, cell.width() - 2 * pad));
            x += widths[c];
        }
        if (header)
            y += rowHeight;
        painter.setFont(font);
        const int last = qMin(rows, (p + 1) * perPage);
        for (int r = p * perPage; r < last; ++r) {
            table.exportRow(r, row);
            x = 0;
            // Counted from the top of the page, so each page begins with an unshaded row. The
            // total is still the sum before shrinking, hence the limit to the page width.
            if ((r - p * perPage) % 2 == 1)
                painter.fillRect(QRectF(0, y, total > pageWidth ? pageWidth : total, rowHeight), lightShade);
            for (int c = 0; c < columns; ++c) {
                const QRectF cell(x, y, widths[c], rowHeight);
                // Numbers are set to the right by the type of their value, though the text drawn
                // is the table's own.
                const Qt::Alignment align = isNumericValue(row.values.value(c)) ? Qt::AlignRight : Qt::AlignLeft;
                painter.drawText(cell.adjusted(pad, 0, -pad, 0), align | Qt::AlignVCenter,
                                 fm.elidedText(row.texts.value(c), Qt::ElideRight, cell.width() - 2 * pad));
                x += widths[c];
            }
            y += rowHeight;
        }
    }
}

bool writeTablePdf(TExportableTable &table, const QString &path, const QPageLayout &layout,
                   const TableWriteOptions &options, QString *error)
{
    return writeThroughPrivateFile(path, error, [&](QFile &file, const QString &, QString *err) {
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        // Set before painting begins, because the widths, bands and row heights are computed from
        // it.
        writer.setResolution(300);
        writer.setTitle(options.title);
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(err, QStringLiteral("The PDF file %1 cannot be written").arg(path));
        paintTablePages(table, painter, writer, options);
        // The document is completed when painting ends, so this has to happen before the private
        // file is flushed and renamed.
        if (!painter.end())
            return fail(err, QStringLiteral("The PDF file %1 cannot be written").arg(path));
        return true;
    });
}

// ---- page set-up as a stream

namespace {
constexpr quint32 kPageStreamMagic = 0x54565047; // "TVPG"
constexpr quint16 kPageStreamVersion = 1;
} // namespace

QByteArray pageLayoutToStream(const QPageLayout &layout)
{
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the encoding the same whichever Qt release writes or reads it.
    s.setVersion(QDataStream::Qt_6_0);
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // pageLayoutFromStream reads these fields in exactly this order and with these types; a change
    // to either needs a new version number. The paper size is stored as the paper is defined, not
    // turned by the orientation.
    s << kPageStreamMagic << kPageStreamVersion << qint32(layout.pageSize().id()) << size.width() << size.height()
      << qint32(layout.orientation()) << m.left() << m.top() << m.right() << m.bottom();
    return bytes;
}

bool pageLayoutFromStream(const QByteArray &stream, QPageLayout &layout)
{
    QDataStream s(stream);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    qint32 id = 0, orientation = 0;
    double w = 0, h = 0, l = 0, t = 0, r = 0, b = 0;
    s >> magic >> version >> id >> w >> h >> orientation >> l >> t >> r >> b;
    // Bytes that are short, foreign or out of range are refused and the caller's layout stays
    // untouched. Each pair of margins is held against the shorter side, whatever the orientation:
    // on A4, 210 by 297 mm, left and right margins of 110 and 100 are refused even in landscape.
    if (s.status() != QDataStream::Ok || magic != kPageStreamMagic || version != kPageStreamVersion || w <= 0
        || h <= 0 || (orientation != QPageLayout::Portrait && orientation != QPageLayout::Landscape) || l < 0 || t < 0
        || r < 0 || b < 0 || l + r >= qMin(w, h) || t + b >= qMin(w, h))
        return false;
    // A known paper is restored by its id and the stored width and height are then not used; they
    // count for a custom size or an id outside the known range.
    const QPageSize size = id != QPageSize::Custom && id >= 0 && id <= QPageSize::LastPageSize
                               ? QPageSize(QPageSize::PageSizeId(id))
                               : QPageSize(QSizeF(w, h), QPageSize::Millimeter);
    layout = QPageLayout(size, QPageLayout::Orientation(orientation), QMarginsF(l, t, r, b), QPageLayout::Millimeter);
    return true;
}

} // namespace ui
