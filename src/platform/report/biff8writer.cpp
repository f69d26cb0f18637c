#include "biff8writer.h"

#include "formula.h"
#include "workbook.h"

#include <QHash>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace report {

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
// The longest record body; what goes on follows in CONTINUE records.
constexpr int kMaxRecord = 8224;

class Bytes {
public:
    void u8(quint8 V) { m_data.append(char(V)); }
    void u16(quint16 V)
    {
        char b[2];
        qToLittleEndian(V, b);
        m_data.append(b, 2);
    }
    void u32(quint32 V)
    {
        char b[4];
        qToLittleEndian(V, b);
        m_data.append(b, 4);
    }
    void f64(double V)
    {
        quint64 bits;
        std::memcpy(&bits, &V, 8);
        char b[8];
        qToLittleEndian(bits, b);
        m_data.append(b, 8);
    }
    void utf16(const QString &Text)
    {
        for (QChar c : Text)
            u16(c.unicode());
    }
    // A text with an 8-bit count (names) or a 16-bit one, in UTF-16.
    void shortString(const QString &Text)
    {
        const QString t = Text.left(255);
        u8(quint8(t.size()));
        u8(1);
        utf16(t);
    }
    void longString(const QString &Text)
    {
        u16(quint16(Text.size()));
        u8(1);
        utf16(Text);
    }
    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

void record(QByteArray &Stream, quint16 Type, const Bytes &Body)
{
    char head[4];
    qToLittleEndian(Type, head);
    qToLittleEndian(quint16(Body.size()), head + 2);
    Stream.append(head, 4);
    Stream.append(Body.data());
}

void bof(QByteArray &Stream, quint16 Kind)
{
    Bytes b;
    b.u16(0x0600);
    b.u16(Kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(6);
    record(Stream, 0x0809, b);
}

void eof(QByteArray &Stream) { record(Stream, 0x000A, Bytes()); }

// The shared texts: each cut over CONTINUE records where a record fills,
// a text's characters going on after a byte repeating how they are kept.
void writeSst(QByteArray &Stream, const QStringList &Texts, quint32 Uses)
{
    std::vector<Bytes> parts(1);
    parts.back().u32(Uses);
    parts.back().u32(quint32(Texts.size()));
    for (const QString &text : Texts) {
        if (parts.back().size() + 3 + 2 > kMaxRecord)
            parts.emplace_back();
        parts.back().u16(quint16(text.size()));
        parts.back().u8(1);
        qsizetype at = 0;
        while (at < text.size()) {
            qsizetype room = (kMaxRecord - parts.back().size()) / 2;
            if (room <= 0) {
                parts.emplace_back();
                parts.back().u8(1);
                room = (kMaxRecord - 1) / 2;
            }
            const qsizetype take = qMin(room, text.size() - at);
            parts.back().utf16(text.mid(at, take));
            at += take;
        }
    }
    for (size_t i = 0; i < parts.size(); ++i)
        record(Stream, i == 0 ? 0x00FC : 0x003C, parts[i]);
}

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

// The compound file around one stream named "Workbook": 512-byte sectors,
// the stream first, then the allocation table, its extension past 109
// sectors of it, and the directory.
QByteArray compoundFile(QByteArray Stream)
{
    // Streams under 4096 bytes would belong in the mini stream: padding
    // keeps every stream in the normal sectors.
    if (Stream.size() < 4096)
        Stream.append(QByteArray(4096 - Stream.size(), '\0'));
    const quint32 size = quint32(Stream.size());
    const quint32 dataSectors = (size + 511) / 512;
    Stream.append(QByteArray(qsizetype(dataSectors) * 512 - Stream.size(), '\0'));
    quint32 fat = 1, difat = 0;
    for (;;) {
        const quint32 total = dataSectors + fat + difat + 1;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 fatStart = dataSectors;
    const quint32 difatStart = fatStart + fat;
    const quint32 dirSector = difatStart + difat;
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD, kDifatSector = 0xFFFFFFFC;

    std::vector<quint32> table(size_t(fat) * 128, kFree);
    for (quint32 i = 0; i < dataSectors; ++i)
        table[i] = i + 1 < dataSectors ? i + 1 : kEnd;
    for (quint32 i = 0; i < fat; ++i)
        table[fatStart + i] = kFatSector;
    for (quint32 i = 0; i < difat; ++i)
        table[difatStart + i] = kDifatSector;
    table[dirSector] = kEnd;

    Bytes header;
    header.u32(0xE011CFD0);
    header.u32(0xE11AB1A1);
    for (int i = 0; i < 4; ++i)
        header.u32(0);
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9);
    header.u16(6);
    for (int i = 0; i < 3; ++i)
        header.u16(0);
    header.u32(0);
    header.u32(fat);
    header.u32(dirSector);
    header.u32(0);
    header.u32(4096);
    header.u32(kEnd);
    header.u32(0);
    header.u32(difat ? difatStart : kEnd);
    header.u32(difat);
    for (quint32 i = 0; i < 109; ++i)
        header.u32(i < fat ? fatStart + i : kFree);

    QByteArray file = header.data();
    file.append(Stream);
    Bytes tableBytes;
    for (quint32 v : table)
        tableBytes.u32(v);
    file.append(tableBytes.data());
    for (quint32 d = 0; d < difat; ++d) {
        Bytes sector;
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 index = 109 + d * 127 + i;
            sector.u32(index < fat ? fatStart + index : kFree);
        }
        sector.u32(d + 1 < difat ? difatStart + d + 1 : kEnd);
        file.append(sector.data());
    }
    auto entry = [](Bytes &Out, const QString &Name, quint8 Type, quint32 Child, quint32 Start, quint32 Size) {
        const qsizetype before = Out.size();
        Out.utf16(Name);
        if (!Name.isEmpty())
            Out.u16(0);
        while (Out.size() - before < 64)
            Out.u8(0);
        Out.u16(quint16(Name.isEmpty() ? 0 : (Name.size() + 1) * 2));
        Out.u8(Type);
        Out.u8(1); // black
        Out.u32(0xFFFFFFFF);
        Out.u32(0xFFFFFFFF);
        Out.u32(Child);
        for (int i = 0; i < 4; ++i)
            Out.u32(0); // class id
        Out.u32(0);     // state
        for (int i = 0; i < 4; ++i)
            Out.u32(0); // times
        Out.u32(Start);
        Out.u32(Size);
        Out.u32(0);
    };
    Bytes dir;
    entry(dir, QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(dir, QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, size);
    entry(dir, QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(dir, QString(), 0, 0xFFFFFFFF, 0, 0);
    file.append(dir.data());
    return file;
}

} // namespace

QByteArray biff8WorkbookFile(const Workbook &Book, QString *Why)
{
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
    auto xfOf = [&](const WorkbookSheet &Sheet, const WorkbookCell &Cell, int Format) -> quint16 {
        const CellStyle &style = Sheet.style(Cell.style);
        if (style == CellStyle() && Format == 0)
            return 15;
        CellStyle font = style;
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
    std::vector<QByteArray> sheetStreams;
    for (int s = 0; s < Book.sheetCount(); ++s) {
        const WorkbookSheet &sheet = Book.sheet(s);
        QByteArray out;
        bof(out, 0x0010);
        const int rows = sheet.rowCount();
        const int columns = sheet.columnCount();
        Bytes dims;
        dims.u32(0);
        dims.u32(quint32(rows));
        dims.u16(0);
        dims.u16(quint16(columns));
        dims.u16(0);
        record(out, 0x0200, dims);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const WorkbookCell *cell = sheet.cell(r, c);
                if (!cell || (!cell->holds() && cell->style == 0))
                    continue;
                Bytes b;
                b.u16(quint16(r));
                b.u16(quint16(c));
                CellValue v;
                int format = 0;
                switch (cell->kind) {
                case CellKind::Number:
                    v = CellValue::ofNumber(cell->number);
                    break;
                case CellKind::DateTime:
                    v = CellValue::ofNumber(cell->number);
                    format = cell->number == std::floor(cell->number) ? 164 : 165;
                    break;
                case CellKind::Text:
                    v = cell->text.isEmpty() ? CellValue() : CellValue::ofText(cell->text);
                    break;
                case CellKind::Formula:
                    v = eval.value(s, r, c);
                    break;
                }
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
        for (qsizetype at = 0; at < merges.size(); at += 1026) {
            Bytes b;
            const qsizetype count = qMin<qsizetype>(1026, merges.size() - at);
            b.u16(quint16(count));
            for (qsizetype i = at; i < at + count; ++i) {
                const QRect &m = merges.at(i);
                b.u16(quint16(m.top()));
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
        eof(out);
        sheetStreams.push_back(out);
    }

    QByteArray globals;
    bof(globals, 0x0005);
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
        b.u16(quint16((F.fontSize > 0 ? F.fontSize : 10) * 20));
        b.u16(quint16((F.italic ? 0x0002 : 0) | (F.strikeOut ? 0x0008 : 0)));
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
    for (const CellStyle &f : fonts)
        font(f);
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
    for (int i = 0; i < 15; ++i)
        xf(0, 0, CellAlign::General, true);
    xf(0, 0, CellAlign::General, false);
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
        positions.push_back(globals.size() + 4);
        Bytes b;
        b.u32(0); // where the sheet begins, once known
        b.u8(0);
        b.u8(0);
        b.shortString(Book.sheet(s).name().isEmpty() ? QStringLiteral("Sheet%1").arg(s + 1) : Book.sheet(s).name());
        record(globals, 0x0085, b);
    }
    writeSst(globals, shared, uses);
    eof(globals);

    QByteArray stream = globals;
    for (size_t s = 0; s < sheetStreams.size(); ++s) {
        qToLittleEndian(quint32(stream.size()), stream.data() + positions[s]);
        stream.append(sheetStreams[s]);
    }
    return compoundFile(stream);
}

} // namespace report
