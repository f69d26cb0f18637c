/*
 * Builds the whole file in memory, in an order opposite to the one it is read in. The sheets are
 * written first, each to a stream of its own, and while their cells are walked they collect the
 * fonts, cell formats and shared texts in use. The globals, which list all of these, are written
 * next. The sheets are then appended and their start offsets filled into the globals. The numbers
 * given to cells in the first pass must therefore match the order in which the globals write their
 * records.
 */
#include "biff8writer.h"

#include "formula.h"
#include "workbook.h"

#include "platform/ui/biffrecords.h"

#include <QHash>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace report {

namespace biff = ui::biff;

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

// A record's data, built field by field.
class Bytes {
public:
    void u8(quint8 V) { m_data.append(char(V)); }
    void u16(quint16 V) { biff::BiffStream::put16(m_data, V); }
    void u32(quint32 V) { biff::BiffStream::put32(m_data, V); }
    void f64(double V) { biff::BiffStream::putDouble(m_data, V); }
    void utf16(const QString &Text) { m_data += biff::utf16le(Text); }
    // A text with an 8-bit count (names) or a 16-bit one, in UTF-16.
    void shortString(const QString &Text)
    {
        // The count is one byte, so the text is cut at 255 UTF-16 units. The 1 after the count
        // marks two bytes per character.
        const QString t = Text.left(255);
        u8(quint8(t.size()));
        u8(1);
        utf16(t);
    }
    void longString(const QString &Text)
    {
        // The count has 16 bits and nothing is cut here, so a caller must keep the text within
        // 65,535 units.
        u16(quint16(Text.size()));
        u8(1);
        utf16(Text);
    }
    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

void record(biff::BiffStream &Stream, quint16 Type, const Bytes &Body) { Stream.record(Type, Body.data()); }

// The one-byte codes BIFF uses for error values. Any text not listed is written as #N/A.
quint8 errorCode(const QString &Error)
{
    if (Error == QLatin1String("#DIV/0!"))
        return 0x07;
    if (Error == QLatin1String("#VALUE!"))
        return 0x0F;
    if (Error == QLatin1String("#REF!"))
        return 0x17;
    if (Error == QLatin1String("#NAME?"))
        return 0x1D;
    if (Error == QLatin1String("#NUM!"))
        return 0x24;
    return 0x2A; // #N/A
}

} // namespace

QByteArray biff8WorkbookFile(const Workbook &Book, QString *Why)
{
    // All sheets are checked before anything is written. Row and column numbers then fit the
    // 16-bit fields below without loss, the last row being 65,535.
    for (int s = 0; s < Book.sheetCount(); ++s) {
        const WorkbookSheet &sheet = Book.sheet(s);
        if (sheet.rowCount() > kMaxRows || sheet.columnCount() > kMaxColumns) {
            if (Why)
                *Why = QStringLiteral("the sheet %1 holds more than the 65,536 rows and 256 columns of the form").arg(sheet.name());
            return QByteArray();
        }
    }
    FormulaEvaluator eval(Book);

    // Fonts and cell formats: one per style and kind of number met.
    struct Xf {
        int font;  // index into fonts; -1 the plain font
        int format; // 0 general, 164 date, 165 date and time
        CellAlign align;
    };
    std::vector<CellStyle> fonts;
    std::vector<Xf> xfs;
    QHash<QString, int> xfIndex;
    // Answers the number of the cell format for a cell, making one when the combination of font,
    // number format and alignment is new. New ones count from 16: a first bold cell gets 16, a
    // bold date after it shares the font but gets 17, and another bold number gets 16 again.
    auto xfOf = [&](const WorkbookSheet &Sheet, const WorkbookCell &Cell, int Format) -> quint16 {
        const CellStyle &style = Sheet.style(Cell.style);
        // 15 is the plain cell format that the globals always write.
        if (style == CellStyle() && Format == 0)
            return 15;
        CellStyle font = style;
        // Alignment belongs to the cell format, not the font. Clearing it lets cells that differ
        // only in alignment share one font record.
        font.align = CellAlign::General;
        int fontIndex = -1;
        if (!(font == CellStyle())) {
            for (size_t i = 0; i < fonts.size() && fontIndex < 0; ++i)
                if (fonts[i] == font)
                    fontIndex = int(i);
            if (fontIndex < 0) {
                fonts.push_back(font);
                fontIndex = int(fonts.size() - 1);
            }
        }
        const QString key = QStringLiteral("%1/%2/%3").arg(fontIndex).arg(Format).arg(int(style.align));
        if (const auto it = xfIndex.constFind(key); it != xfIndex.constEnd())
            return quint16(*it);
        xfs.push_back({fontIndex, Format, style.align});
        const int index = 16 + int(xfs.size()) - 1;
        xfIndex.insert(key, index);
        return quint16(index);
    };

    QStringList shared;
    QHash<QString, quint32> sharedIndex;
    quint32 uses = 0;
    // Answers a text's index in the shared table, adding it at first sight. The table's header
    // needs both counts: "Yes", "No", "Yes" give the indexes 0, 1, 0, with three uses of two
    // texts.
    auto sst = [&](const QString &Text) {
        ++uses;
        const auto it = sharedIndex.constFind(Text);
        if (it != sharedIndex.constEnd())
            return *it;
        shared << Text;
        sharedIndex.insert(Text, quint32(shared.size() - 1));
        return quint32(shared.size() - 1);
    };

    // The sheets first, so that the fonts, formats and texts they use are known.
    std::vector<biff::BiffStream> sheetStreams;
    for (int s = 0; s < Book.sheetCount(); ++s) {
        const WorkbookSheet &sheet = Book.sheet(s);
        biff::BiffStream out;
        out.record(0x0809, biff::bofRecord(0x0010));
        const int rows = sheet.rowCount();
        const int columns = sheet.columnCount();
        Bytes dims;
        // The used range runs from the first row to one past the last, then the same for columns.
        // The row bounds take 32 bits because 65,536 itself does not fit in 16.
        dims.u32(0);
        dims.u32(quint32(rows));
        dims.u16(0);
        dims.u16(quint16(columns));
        dims.u16(0);
        record(out, 0x0200, dims);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const WorkbookCell *cell = sheet.cell(r, c);
                // A cell without content is still written when it has a style, so that its look
                // survives.
                if (!cell || (!cell->holds() && cell->style == 0))
                    continue;
                Bytes b;
                b.u16(quint16(r));
                b.u16(quint16(c));
                // Every kind of cell is first reduced to a value, and the record is then chosen by
                // that value. A formula's result thus takes the same path as a typed number or
                // text.
                CellValue v;
                int format = 0;
                switch (cell->kind) {
                case CellKind::Number:
                    v = CellValue::ofNumber(cell->number);
                    break;
                case CellKind::DateTime:
                    v = CellValue::ofNumber(cell->number);
                    // A whole number is a date without a time: 45000 gets 164, while 45000.5, at
                    // noon, gets 165.
                    format = cell->number == std::floor(cell->number) ? 164 : 165;
                    break;
                case CellKind::Text:
                    // An empty text becomes a blank cell and takes no place in the shared table.
                    v = cell->text.isEmpty() ? CellValue() : CellValue::ofText(cell->text);
                    break;
                case CellKind::Formula:
                    v = eval.value(s, r, c);
                    break;
                }
                // Row, column and format open every cell record, so they are in place before the
                // value's own fields follow.
                b.u16(xfOf(sheet, *cell, format));
                switch (v.type) {
                case CellValue::Empty:
                    record(out, 0x0201, b); // BLANK: a styled empty cell
                    break;
                case CellValue::Number:
                    b.f64(v.number);
                    record(out, 0x0203, b);
                    break;
                case CellValue::Text:
                    b.u32(sst(v.text));
                    record(out, 0x00FD, b);
                    break;
                case CellValue::Boolean:
                    // This record serves booleans and errors alike; the second byte tells them
                    // apart, 0 for a boolean and 1 for an error.
                    b.u8(v.number != 0 ? 1 : 0);
                    b.u8(0);
                    record(out, 0x0205, b);
                    break;
                case CellValue::Error:
                    b.u8(errorCode(v.text));
                    b.u8(1);
                    record(out, 0x0205, b);
                    break;
                }
            }
        }
        const QList<QRect> &merges = sheet.merges();
        // One record takes at most 1026 ranges: 2 + 1026 × 8 = 8210 bytes, within BIFF8's limit of
        // 8224. 2000 merges make two records, of 1026 and 974.
        for (qsizetype at = 0; at < merges.size(); at += 1026) {
            Bytes b;
            const qsizetype count = qMin<qsizetype>(1026, merges.size() - at);
            b.u16(quint16(count));
            for (qsizetype i = at; i < at + count; ++i) {
                const QRect &m = merges.at(i);
                b.u16(quint16(m.top()));
                // Both QRect and the record count the last row and column as inside the range, so
                // nothing is added. An end beyond the form's edge is pulled back to it.
                b.u16(quint16(qMin(m.bottom(), kMaxRows - 1)));
                b.u16(quint16(m.left()));
                b.u16(quint16(qMin(m.right(), kMaxColumns - 1)));
            }
            record(out, 0x00E5, b);
        }
        Bytes window;
        quint16 flags = 0x0010 | 0x0020 | 0x0080 | 0x0400;
        if (sheet.showFormulas)
            flags |= 0x0001;
        if (sheet.showGrid)
            flags |= 0x0002;
        if (sheet.showHeaders)
            flags |= 0x0004;
        // Only the first sheet is marked as selected. Several selected sheets would open as a
        // group, where an edit goes to all of them.
        if (s == 0)
            flags |= 0x0200;
        window.u16(flags);
        window.u16(0);
        window.u16(0);
        window.u16(0x40);
        window.u16(0);
        window.u16(0);
        window.u16(0);
        window.u32(0);
        record(out, 0x023E, window);
        out.record(0x000A, QByteArray());
        sheetStreams.push_back(out);
    }

    biff::BiffStream globals;
    globals.record(0x0809, biff::bofRecord(0x0005));
    {
        Bytes b;
        b.u16(1200); // UTF-16
        record(globals, 0x0042, b);
    }
    {
        Bytes b;
        b.u16(0);
        b.u16(0);
        b.u16(0x4000);
        b.u16(0x2000);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        record(globals, 0x003D, b);
    }
    auto font = [&](const CellStyle &F) {
        Bytes b;
        // Heights are in twentieths of a point: 12 points give 240, and a style without a size
        // gets 10 points, 200.
        b.u16(quint16((F.fontSize > 0 ? F.fontSize : 10) * 20));
        // Bold in the flags too, where older readers look for it.
        b.u16(quint16((F.bold ? 0x0001 : 0) | (F.italic ? 0x0002 : 0) | (F.strikeOut ? 0x0008 : 0)));
        b.u16(0x7FFF);
        b.u16(F.bold ? 700 : 400);
        b.u16(0);
        b.u8(F.underline ? 1 : 0);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        b.shortString(F.fontName.isEmpty() ? QStringLiteral("Arial") : F.fontName);
        record(globals, 0x0031, b);
    };
    // Four plain fonts come first; the number 4 is never used, so the
    // fonts of the styles are numbered from 5.
    for (int i = 0; i < 4; ++i)
        font(CellStyle());
    // Written in the order xfOf collected them, so fonts[0] becomes number 5.
    for (const CellStyle &f : fonts)
        font(f);
    // Custom formats start at 164, as lower numbers are kept for built-in ones. The two numbers
    // are those chosen for date cells above.
    const std::pair<quint16, QString> formats[] = {{164, QStringLiteral("dd/mm/yyyy")},
                                                   {165, QStringLiteral("dd/mm/yyyy hh:mm:ss")}};
    for (const auto &[id, code] : formats) {
        Bytes b;
        b.u16(id);
        b.longString(code);
        record(globals, 0x041E, b);
    }
    auto xf = [&](int Font, int Format, CellAlign Align, bool Style) {
        Bytes b;
        b.u16(quint16(Font));
        b.u16(quint16(Format));
        b.u16(Style ? 0xFFF5 : 0x0001);
        quint8 align = 0x20; // at the bottom
        switch (Align) {
        case CellAlign::Left:
            align |= 1;
            break;
        case CellAlign::Centre:
            align |= 2;
            break;
        case CellAlign::Right:
            align |= 3;
            break;
        case CellAlign::General:
            break;
        }
        b.u8(align);
        b.u8(0);
        b.u8(0);
        b.u8(Style ? 0 : 0xF8);
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0);
        record(globals, 0x00E0, b);
    };
    // The order fixes the numbers that the cells already carry: 15 style formats take 0 to 14, the
    // plain cell format is 15, and the collected ones follow from 16. One more or one less here
    // would shift the look of every styled cell.
    for (int i = 0; i < 15; ++i)
        xf(0, 0, CellAlign::General, true);
    xf(0, 0, CellAlign::General, false);
    // Maps a collected font to its record number: -1 is plain font 0, index 2 is 7.
    for (const Xf &x : xfs)
        xf(x.font < 0 ? 0 : 5 + x.font, x.format, x.align, false);
    {
        Bytes b;
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        record(globals, 0x0293, b);
    }
    std::vector<qsizetype> positions;
    for (int s = 0; s < Book.sheetCount(); ++s) {
        // Taken before the record is added: its 4-byte header comes first, so the position is that
        // of the offset field, still zero.
        positions.push_back(globals.bytes().size() + 4);
        Bytes b;
        b.u32(0); // where the sheet begins, once known
        b.u8(0);
        b.u8(0);
        b.shortString(Book.sheet(s).name().isEmpty() ? QStringLiteral("Sheet%1").arg(s + 1) : Book.sheet(s).name());
        record(globals, 0x0085, b);
    }
    biff::writeSst(globals, shared, uses);
    globals.record(0x000A, QByteArray());

    QByteArray stream = globals.bytes();
    for (size_t s = 0; s < sheetStreams.size(); ++s) {
        // The stream's length before appending is where this sheet begins. With globals of 2000
        // bytes and a first sheet of 500, the offsets are 2000 and 2500. They count from the start
        // of the workbook stream, so they are filled in before the compound file is wrapped around
        // it.
        qToLittleEndian(quint32(stream.size()), stream.data() + positions[s]);
        stream.append(sheetStreams[s].bytes());
    }
    return biff::compoundFile(stream);
}

} // namespace report
