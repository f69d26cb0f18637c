/*
 * Keeps a workbook in memory as sheets of cells and moves it to and from ".xlsx", ".xls" and
 * ".csv" files. Loading picks a reader by extension; the reader fills a fresh list of sheets,
 * which replaces the workbook's own once the whole file has been read. Saving runs the other way,
 * through a temporary file that is renamed into place. Both readers of binary and packaged
 * workbooks first collect what cells refer to by index (shared texts, formats, date system) and
 * then walk the cells, so that order matters. The cell setters reach their storage through cellAt,
 * which grows the grid and resets the cached row and column counts.
 */
#include "workbook.h"

#include "biff8writer.h"
#include "formula.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include <xlsxwriter.h>
#include <zip.h>

namespace report {

QString workbookNumberText(double Value)
{
    // Negative zero compares equal to 0.0 as well, so it shows as "0" and not as "-0".
    if (Value == 0.0)
        return QStringLiteral("0");
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is stored as
    // 0.30000000000000004 and shows as "0.3".
    return QString::number(Value, 'g', 15);
}

double dateTimeToSerial(const QDateTime &Value)
{
    // Days are counted from 30 December 1899 and the time of day is the fraction: 1 January 2000
    // at noon gives 36526.5. Cells of kind DateTime hold their number on this base, whatever base
    // their file used.
    static const QDate base(1899, 12, 30);
    return double(base.daysTo(Value.date())) + double(Value.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime serialToDateTime(double Serial)
{
    // The inverse of dateTimeToSerial, on the same base for every serial. Rounding down rather
    // than towards zero keeps the time of day positive for negative serials: -0.25 gives day -1
    // and a fraction of 0.75, which is 29 December 1899 at 18:00.
    static const QDate base(1899, 12, 30);
    qint64 days = qint64(std::floor(Serial));
    qint64 msecs = qint64(std::llround((Serial - double(days)) * 86400000.0));
    // Rounding to whole milliseconds can fill up the day: 1.9999999999 leaves 86399999.99 ms,
    // which rounds to 86400000. That is no time of day, so it is carried over and becomes midnight
    // of day 2.
    if (msecs >= 86400000) {
        ++days;
        msecs -= 86400000;
    }
    return QDateTime(base.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

namespace {

constexpr int kMaxRows = kWorkbookMaxRows;
constexpr int kMaxColumns = kWorkbookMaxColumns;

bool fail(QString *Error, const QString &Text)
{
    if (Error)
        *Error = Text;
    return false;
}

QString numberText(double Value) { return workbookNumberText(Value); }

// The formats that show a number as a date or a time: the built-in ones by
// their number, any other by its code holding a date or time letter outside
// quotes, escapes and brackets ("[Red]", "[$-409]"; "[h]" elapsed hours
// counts).
bool isBuiltinDateFormat(int Id)
{
    // These numbers are asked about when the file gives no format code of its own for the id; a
    // code in the file wins in both readers.
    return (Id >= 14 && Id <= 22) || (Id >= 27 && Id <= 36) || (Id >= 45 && Id <= 47) || (Id >= 50 && Id <= 58);
}

bool isDateFormatCode(const QString &Code)
{
    // Walks the first section of the code and stops at the first letter that decides. "dd/mm/yyyy"
    // is a date at its first "d"; "0.00" and "General" hold no such letter and are numbers; the
    // "d" of a quoted "days" does not count, because quoted characters are passed over.
    bool quoted = false;
    for (qsizetype i = 0; i < Code.size(); ++i) {
        const QChar c = Code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        switch (c.toLower().unicode()) {
        case '"':
            quoted = true;
            break;
        case '\\':
        case '_':
        case '*':
            ++i; // the next character is shown as it is
            break;
        case '[': {
            // A bracket holding just an hour, minute or second mark is elapsed time and makes the
            // format a time. Any other bracket, a colour or a locale, is jumped over whole, since
            // its letters (the "d" of "[Red]") would otherwise pass for a date. An unclosed
            // bracket ends the search with false.
            const qsizetype end = Code.indexOf(QLatin1Char(']'), i);
            const QString inside = Code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("m")
                || inside == QLatin1String("mm") || inside == QLatin1String("s") || inside == QLatin1String("ss"))
                return true;
            if (end < 0)
                return false;
            i = end;
            break;
        }
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 's':
            return true;
        case ';':
            return false; // the first section decides
        default:
            break;
        }
    }
    return false;
}

// A date serial (days since 30 December 1899, or since 1 January 1904 in
// workbooks kept that way) as text.
QString dateText(double Serial, bool Date1904, const QString &Format)
{
    // Serials outside the range, and infinities or NaN, have no date to show and appear as the
    // plain number: -1 gives "-1". This also keeps the conversion to a whole number of days below
    // within bounds.
    if (!std::isfinite(Serial) || Serial < 0 || Serial > 2958466)
        return numberText(Serial);
    qint64 days = qint64(std::floor(Serial));
    // The 1900 system counts a 29 February 1900 that never was: the days
    // before it are one later.
    const QDate base = Date1904 ? QDate(1904, 1, 1) : days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    // The same carry as in serialToDateTime. The base above was chosen from the day before the
    // carry: serial 1 gives 1 January 1900 from the earlier base, and serial 61 gives 1 March 1900
    // from the later one.
    qint64 msecs = qint64(std::llround((Serial - double(days)) * 86400000.0));
    if (msecs >= 86400000) {
        ++days;
        msecs -= 86400000;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs));
    const QString timeText = time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    // Day 0 of the 1900 system stands for a time without a date, so 0.5 shows as "12:00:00". In
    // the 1904 system day 0 is a real date, 1 January 1904, and keeps it.
    if (days == 0 && !Date1904)
        return timeText;
    const QString date = base.addDays(days).toString(Format);
    // Midnight is taken as "no time given": with the format "dd/MM/yyyy", 36526 shows as
    // "01/01/2000" and 36526.5 as "01/01/2000 12:00:00".
    return msecs ? date + QLatin1Char(' ') + timeText : date;
}

// "BC12" -> column 54, row 11; false when the reference is not of that form.
bool parseCellReference(QStringView Ref, int &Row, int &Column)
{
    // Letters are digits of base 26 that run from 1 to 26: "B" gives 2, then "C" gives 2 * 26 + 3
    // = 55, so column index 54. The limits are tested after every character, which stops a long
    // reference before the number can overflow. Row and Column are written on success only, so a
    // caller's defaults survive a refusal.
    qsizetype i = 0;
    qint64 column = 0;
    while (i < Ref.size() && Ref.at(i).isLetter()) {
        column = column * 26 + (Ref.at(i).toUpper().unicode() - 'A' + 1);
        if (column > kMaxColumns)
            return false;
        ++i;
    }
    qint64 row = 0;
    const qsizetype digits = i;
    while (i < Ref.size() && Ref.at(i).isDigit()) {
        row = row * 10 + Ref.at(i).digitValue();
        if (row > kMaxRows)
            return false;
        ++i;
    }
    // Both parts must be there and nothing may follow them: "A", "12", "A0" and "A1x" are refused,
    // and so is "$A$1", because "$" is neither letter nor digit.
    if (column == 0 || row == 0 || i != Ref.size() || i == digits)
        return false;
    Row = int(row - 1);
    Column = int(column - 1);
    return true;
}

// ---- the zip package of a ".xlsx"

class ZipPackage {
public:
    explicit ZipPackage(const QString &Path)
    {
        int code = 0;
        // Opened for reading only; a failure leaves the pointer null. Callers must ask isOpen()
        // before entry(), which hands the pointer to libzip untested.
        m_zip = zip_open(QFile::encodeName(Path).constData(), ZIP_RDONLY, &code);
    }
    ~ZipPackage()
    {
        // Discarding closes the package without writing anything back to the file.
        if (m_zip)
            zip_discard(m_zip);
    }
    // The handle has a single owner: a copy would discard it a second time.
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    std::optional<QByteArray> entry(const QString &Name) const
    {
        // Part names are matched without regard to letter case. An empty result covers both a part
        // that is not there and one that cannot be read in full, so callers treat the two alike.
        const zip_int64_t index = zip_name_locate(m_zip, Name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t st;
        zip_stat_init(&st);
        // The unpacked size must be known before the buffer is made, and a part above 1 GiB (1 <<
        // 30 bytes) is refused, which bounds the memory one entry can claim.
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > zip_uint64_t(1) << 30)
            return std::nullopt;
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return std::nullopt;
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        // A short read means a broken entry; the buffer was not initialised, so a partly filled
        // one must not get out.
        if (read != zip_int64_t(st.size))
            return std::nullopt;
        return data;
    }

private:
    zip_t *m_zip = nullptr;
};

// The parts a package part refers to: relationship id -> part name.
QHash<QString, QString> relationships(const ZipPackage &Zip, const QString &Part, QString *OfficeDocument = nullptr)
{
    // The relations of a part lie in a "_rels" folder beside it: "xl/workbook.xml" has
    // "xl/_rels/workbook.xml.rels", and the empty name, which stands for the package itself, has
    // "_rels/.rels". A part without such an entry gives an empty table.
    const qsizetype slash = Part.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : Part.left(slash + 1);
    const QString relsName = folder + QStringLiteral("_rels/") + Part.mid(slash + 1) + QStringLiteral(".rels");
    QHash<QString, QString> result;
    const std::optional<QByteArray> data = Zip.entry(relsName);
    if (!data)
        return result;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        QString target = a.value(QLatin1String("Target")).toString();
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        // Targets become names as the package stores them. A leading slash counts from the package
        // root and is dropped; anything else is relative to the part's folder, so
        // "worksheets/sheet1.xml" seen from "xl/" becomes "xl/worksheets/sheet1.xml" and ".."
        // steps are resolved.
        target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QDir::cleanPath(folder + target);
        result.insert(a.value(QLatin1String("Id")).toString(), target);
        // Only the end of the type is compared, since the address in front of it differs between
        // the variants of the standard.
        if (OfficeDocument && a.value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
            *OfficeDocument = target;
    }
    return result;
}

// The text of a string item (<si> or <is>): its <t> parts, phonetic runs
// left out. The reader stands on the item's start.
QString itemText(QXmlStreamReader &Xml)
{
    QString text;
    // The end is found by the name of the element the reader stood on, so the same loop serves
    // shared and inline texts. Formatted runs need no case of their own: the loop walks into them
    // and joins their parts, so runs "Ab" and "c" give "Abc".
    const QString endName = Xml.name().toString();
    while (!Xml.atEnd()) {
        Xml.readNext();
        if (Xml.isStartElement()) {
            if (Xml.name() == QLatin1String("t"))
                text += Xml.readElementText();
            else if (Xml.name() == QLatin1String("rPh"))
                Xml.skipCurrentElement();
        } else if (Xml.isEndElement() && Xml.name() == endName) {
            break;
        }
    }
    return text;
}

// Two parallel lists with one entry for each cell format of the file, in file order. The position
// is what a cell's "s" attribute names, so an entry must never be left out.
struct XlsxStyles {
    std::vector<bool> dateStyle; // by the cell's "s" index
    std::vector<CellStyle> cellStyle;
};

// Gathers the fonts first and then combines them with the cell formats that name them by position,
// relying on the fonts standing before the cell formats in the part. Number formats are noted by
// id and judged after the loop, when all codes are known.
XlsxStyles readStyles(const QByteArray &Data)
{
    XlsxStyles styles;
    QHash<int, QString> codes;
    std::vector<int> formats;
    std::vector<CellStyle> fonts;
    QXmlStreamReader xml(Data);
    // The flags tell apart elements that share a name: "xf" also occurs among the named styles and
    // "font" among the conditional ones, and counting those would shift the positions that cells
    // refer to.
    bool inCellXfs = false;
    bool inFonts = false;
    bool inXf = false;
    // A font mark without a value means on, and so does any value but "0", "false" and "none". An
    // underline of "double" therefore counts as plain underline.
    auto on = [](const QXmlStreamAttributes &A) {
        const QStringView v = A.value(QLatin1String("val"));
        return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("none"));
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            if (name == QLatin1String("numFmt")) {
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            } else if (name == QLatin1String("fonts")) {
                inFonts = true;
            } else if (inFonts && name == QLatin1String("font")) {
                fonts.emplace_back();
            } else if (inFonts && !fonts.empty()) {
                CellStyle &f = fonts.back();
                if (name == QLatin1String("b"))
                    f.bold = on(a);
                else if (name == QLatin1String("i"))
                    f.italic = on(a);
                else if (name == QLatin1String("u"))
                    f.underline = on(a);
                else if (name == QLatin1String("strike"))
                    f.strikeOut = on(a);
                else if (name == QLatin1String("sz"))
                    f.fontSize = qRound(a.value(QLatin1String("val")).toDouble());
                else if (name == QLatin1String("name"))
                    f.fontName = a.value(QLatin1String("val")).toString();
            } else if (name == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (name == QLatin1String("xf") && inCellXfs) {
                inXf = true;
                formats.push_back(a.value(QLatin1String("numFmtId")).toInt());
                const int font = a.value(QLatin1String("fontId")).toInt();
                // A font number outside the list gives the default style rather than an error.
                // With a first font of Calibri 11, a bold Calibri 11 keeps just the bold mark:
                // name and size are emptied, so the cell follows the sheet's own font.
                CellStyle style = font > 0 && size_t(font) < fonts.size() ? fonts[size_t(font)] : CellStyle();
                // The first font is the sheet's own: only what differs from it counts.
                if (!fonts.empty() && font > 0) {
                    if (style.fontName == fonts.front().fontName)
                        style.fontName.clear();
                    if (style.fontSize == fonts.front().fontSize)
                        style.fontSize = 0;
                }
                // Pushed for every format, also the plain ones, to keep this list in step with the
                // number formats pushed above.
                styles.cellStyle.push_back(font > 0 ? style : CellStyle());
            } else if (name == QLatin1String("alignment") && inXf && !styles.cellStyle.empty()) {
                // The alignment is a child of the format just pushed, so it goes to the last
                // style. Values other than left, center and right fall back to General.
                const QStringView h = a.value(QLatin1String("horizontal"));
                styles.cellStyle.back().align = h == QLatin1String("left")     ? CellAlign::Left
                                                : h == QLatin1String("center") ? CellAlign::Centre
                                                : h == QLatin1String("right")  ? CellAlign::Right
                                                                               : CellAlign::General;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            else if (xml.name() == QLatin1String("fonts"))
                inFonts = false;
            else if (xml.name() == QLatin1String("xf"))
                inXf = false;
        }
    }
    for (int id : formats) {
        // A code from the file wins over the built-in meaning of its id, so an id in the built-in
        // date range whose code is "0.00" counts as a number.
        const auto code = codes.constFind(id);
        styles.dateStyle.push_back(code != codes.constEnd() ? isDateFormatCode(*code) : isBuiltinDateFormat(id));
    }
    return styles;
}

// Reads "B2:D5" or a lone "C3", which gives a range of one cell. The corners may come in any
// order: "D5:B2" becomes left 1, top 1, right 3, bottom 4, with columns as x and rows as y. Range
// is left alone when either corner is refused.
bool parseRangeReference(QStringView Ref, QRect &Range)
{
    const qsizetype colon = Ref.indexOf(QLatin1Char(':'));
    int r1, c1, r2, c2;
    if (!parseCellReference(colon < 0 ? Ref : Ref.left(colon), r1, c1))
        return false;
    if (colon < 0) {
        r2 = r1;
        c2 = c1;
    } else if (!parseCellReference(Ref.mid(colon + 1), r2, c2)) {
        return false;
    }
    Range = QRect(QPoint(qMin(c1, c2), qMin(r1, r2)), QPoint(qMax(c1, c2), qMax(r1, r2)));
    return true;
}

bool readXlsxSheet(const QByteArray &Data, const QStringList &Shared, const XlsxStyles &Styles, bool Date1904,
                   const QString &DateFormat, WorkbookSheet &Sheet, QString *Why)
{
    QXmlStreamReader xml(Data);
    int row = -1;
    int column = -1;
    // The file's style numbers are translated once into the sheet's own. They can differ because
    // styleIndex gives equal styles a single number, so two file styles may end up as one.
    std::vector<quint16> styleIndex(Styles.cellStyle.size(), 0);
    for (size_t i = 0; i < Styles.cellStyle.size(); ++i)
        styleIndex[i] = Sheet.styleIndex(Styles.cellStyle[i]);
    QList<QRect> merges;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            // Row numbers may be left out; such a row follows the one before it, and the first
            // becomes row 0. The column goes back to -1 so that the first cell without a reference
            // lands in column 0.
            row = r > 0 ? r - 1 : row + 1;
            column = -1;
            continue;
        }
        if (xml.name() == QLatin1String("mergeCell")) {
            QRect range;
            // A merge of one cell joins nothing and is dropped, as is a range that cannot be read.
            if (parseRangeReference(xml.attributes().value(QLatin1String("ref")), range) && range.width() * range.height() > 1)
                merges << range;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView ref = a.value(QLatin1String("r"));
        // A cell without a reference stands to the right of the one before it: after "B2" it is
        // row 1, column 2. A reference that is there but cannot be read fails the whole file,
        // since guessing a place could overwrite another cell.
        int r = row < 0 ? 0 : row;
        int c = column + 1;
        if (!ref.isEmpty() && !parseCellReference(ref, r, c))
            return fail(Why, QStringLiteral("the cell reference %1 is not valid").arg(ref.toString()));
        row = r;
        column = c;
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        QString value;
        QString inlineText;
        QString formula;
        bool hasValue = false;
        // Consumes the cell up to its end tag. Reading a child's text also consumes that child's
        // end, so the one end tag "c" that ends the loop is the cell's own.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = itemText(xml);
                    hasValue = true;
                } else if (xml.name() == QLatin1String("f")) {
                    // A formula element may be empty, as for a cell that shares a neighbour's
                    // formula; the cell then keeps just its value.
                    formula = xml.readElementText().trimmed();
                } else {
                    xml.skipCurrentElement();
                }
            } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
        }
        const quint16 cellStyle = style >= 0 && size_t(style) < styleIndex.size() ? styleIndex[size_t(style)] : 0;
        if (!hasValue) {
            // A cell with a style and no value still matters, for its look. setCellStyle ignores
            // style 0 on an empty place, so plain empty cells add nothing to the grid.
            Sheet.setCellStyle(r, c, cellStyle);
            continue;
        }
        if (type == QLatin1String("s")) {
            bool ok = false;
            // The value is a position in the shared texts. A position outside the list fails the
            // load instead of leaving a hole in the data.
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= Shared.size())
                return fail(Why, QStringLiteral("the cell %1 names a shared text that is missing").arg(ref.toString()));
            Sheet.setCellText(r, c, Shared.at(index));
        } else if (type == QLatin1String("inlineStr")) {
            Sheet.setCellText(r, c, inlineText);
        } else if (type == QLatin1String("b")) {
            // The cell kinds include no boolean, so truth values are kept as the texts "TRUE" and
            // "FALSE"; readXls does the same.
            Sheet.setCellText(r, c,
                              value.trimmed() == QLatin1String("1") || value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("TRUE")
                                  : QStringLiteral("FALSE"));
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            Sheet.setCellText(r, c, value);
        } else {
            bool ok = false;
            // A number under a date format becomes a date. The 1904 system starts 1462 days later,
            // so the stored serial is moved to the 1900 base (0 becomes 1462), while dateText gets
            // the file's own number together with the flag. A value that is not a number is kept
            // as text.
            const double number = value.toDouble(&ok);
            if (!ok)
                Sheet.setCellText(r, c, value);
            else if (style >= 0 && size_t(style) < Styles.dateStyle.size() && Styles.dateStyle[size_t(style)])
                Sheet.setCellDateTime(r, c, Date1904 ? number + 1462 : number, dateText(number, Date1904, DateFormat));
            else
                Sheet.setCellNumber(r, c, number);
        }
        // A formula keeps the value the file shows beside it.
        if (!formula.isEmpty())
            Sheet.setCellFormula(r, c, QLatin1Char('=') + formula, Sheet.cellText(r, c));
        // The value setters leave the style as it was, so it is set on its own after them.
        Sheet.setCellStyle(r, c, cellStyle);
    }
    // The parser ends its loop on malformed XML just as on the end of the data, so the error must
    // be asked for before the sheet counts as read.
    if (xml.hasError())
        return fail(Why, xml.errorString());
    Sheet.setMerges(merges);
    return true;
}

bool readXlsx(const QString &Path, const QString &DateFormat, std::vector<WorkbookSheet> &Sheets, QString *Why)
{
    ZipPackage zip(Path);
    if (!zip.isOpen())
        return fail(Why, QStringLiteral("it is not a workbook package"));
    QString bookPart;
    // The package's own relations name the workbook part; the usual name is the fallback for
    // packages that give none.
    relationships(zip, QString(), &bookPart);
    if (bookPart.isEmpty())
        bookPart = QStringLiteral("xl/workbook.xml");
    const std::optional<QByteArray> book = zip.entry(bookPart);
    if (!book)
        return fail(Why, QStringLiteral("it holds no workbook"));
    const QHash<QString, QString> parts = relationships(zip, bookPart);
    QStringList shared;
    XlsxStyles styles;
    const qsizetype slash = bookPart.lastIndexOf(QLatin1Char('/'));
    const QString folder = bookPart.left(slash + 1);
    // The shared texts and styles by their usual names when the workbook's
    // relationships do not name them.
    QString sharedPart = folder + QStringLiteral("sharedStrings.xml");
    QString stylesPart = folder + QStringLiteral("styles.xml");
    for (auto it = parts.constBegin(); it != parts.constEnd(); ++it) {
        if (it->endsWith(QLatin1String("sharedStrings.xml"), Qt::CaseInsensitive))
            sharedPart = *it;
        else if (it->endsWith(QLatin1String("styles.xml"), Qt::CaseInsensitive))
            stylesPart = *it;
    }
    if (const std::optional<QByteArray> data = zip.entry(sharedPart)) {
        // Each text item adds one entry, an empty one too, because cells refer to texts by
        // position. A package without shared texts is fine as long as no cell names one.
        QXmlStreamReader xml(*data);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                shared << itemText(xml);
        }
        if (xml.hasError())
            return fail(Why, xml.errorString());
    }
    // Without a styles part the file still loads; its date cells then come out as plain numbers.
    if (const std::optional<QByteArray> data = zip.entry(stylesPart))
        styles = readStyles(*data);

    // The date system has to be known before the first sheet is read, so the workbook part is read
    // to its end first and the sheets are just listed here, with the part each one names.
    bool date1904 = false;
    std::vector<std::pair<QString, QString>> sheets; // name, part
    QXmlStreamReader xml(*book);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView v = a.value(QLatin1String("date1904"));
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            QString id;
            // The relation id is found by its local name, since the prefix in front of "id" is the
            // file's choice. "sheetId" is a different attribute and does not match.
            for (const QXmlStreamAttribute &attribute : a)
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            sheets.emplace_back(a.value(QLatin1String("name")).toString(), parts.value(id));
        }
    }
    if (xml.hasError())
        return fail(Why, xml.errorString());
    if (sheets.empty())
        return fail(Why, QStringLiteral("it holds no sheet"));
    // Sheets are collected here and handed over together, so a failure in the third sheet leaves
    // the caller's list as it was.
    std::vector<WorkbookSheet> read;
    for (const auto &[name, part] : sheets) {
        WorkbookSheet sheet(name);
        const std::optional<QByteArray> data = part.isEmpty() ? std::nullopt : zip.entry(part);
        if (!data)
            return fail(Why, QStringLiteral("the sheet %1 is missing").arg(name));
        if (!readXlsxSheet(*data, shared, styles, date1904, DateFormat, sheet, Why))
            return false;
        read.push_back(std::move(sheet));
    }
    Sheets = std::move(read);
    return true;
}

// Builds the file with libxlsxwriter. Cells are only collected by the write calls; workbook_close
// puts the file together and frees the workbook, so each way out after workbook_new passes through
// it once and nothing may use the book, its sheets or its formats afterwards.
bool writeXlsx(const Workbook &Book, const QString &Path, QString *Why)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(Path).constData());
    if (!book)
        return fail(Why, QStringLiteral("the file cannot be made"));
    FormulaEvaluator eval(Book);
    for (int s = 0; s < Book.sheetCount(); ++s) {
        const WorkbookSheet &ws = Book.sheet(s);
        const QByteArray name = ws.name().toUtf8();
        // A name the library refuses, such as one too long or already taken, is replaced by null,
        // which makes it choose a default name. The save goes on instead of failing over a name.
        const bool nameFits = !name.isEmpty() && workbook_validate_sheet_name(book, name.constData()) == LXW_NO_ERROR;
        lxw_worksheet *sheet = workbook_add_worksheet(book, nameFits ? name.constData() : nullptr);
        if (!sheet) {
            workbook_close(book);
            return fail(Why, QStringLiteral("the sheet %1 cannot be added").arg(ws.name()));
        }
        if (!ws.showGrid)
            worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
        // One format per style and kind of date met, made when first used.
        QHash<int, lxw_format *> formats;
        // Style numbers belong to one sheet, so the table of formats starts afresh for each.
        // DateKind is 0 for no date, 1 for a date and 2 for a date with time, which makes Style *
        // 3 + DateKind a unique key: style 2 as a date is 7. Null stands for the library's default
        // format. The formats belong to the workbook.
        auto formatOf = [&](quint16 Style, int DateKind) -> lxw_format * {
            if (Style == 0 && DateKind == 0)
                return nullptr;
            const int key = int(Style) * 3 + DateKind;
            if (lxw_format *f = formats.value(key))
                return f;
            lxw_format *f = workbook_add_format(book);
            const CellStyle &st = ws.style(Style);
            if (!st.fontName.isEmpty())
                format_set_font_name(f, st.fontName.toUtf8().constData());
            if (st.fontSize > 0)
                format_set_font_size(f, st.fontSize);
            if (st.bold)
                format_set_bold(f);
            if (st.italic)
                format_set_italic(f);
            if (st.underline)
                format_set_underline(f, LXW_UNDERLINE_SINGLE);
            if (st.strikeOut)
                format_set_font_strikeout(f);
            if (st.align != CellAlign::General)
                format_set_align(f, st.align == CellAlign::Left     ? LXW_ALIGN_LEFT
                                    : st.align == CellAlign::Centre ? LXW_ALIGN_CENTER
                                                                    : LXW_ALIGN_RIGHT);
            if (DateKind)
                format_set_num_format(f, DateKind == 1 ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss");
            formats.insert(key, f);
            return f;
        };
        // Merged ranges first: the merge writes its first cell, which the
        // cell's own value then replaces.
        for (const QRect &m : ws.merges()) {
            const WorkbookCell *first = ws.cell(m.top(), m.left());
            worksheet_merge_range(sheet, lxw_row_t(m.top()), lxw_col_t(m.left()), lxw_row_t(m.bottom()),
                                  lxw_col_t(m.right()), "", formatOf(first ? first->style : 0, 0));
        }
        const int rows = ws.rowCount();
        const int columns = ws.columnCount();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const WorkbookCell *cell = ws.cell(r, c);
                // Places that hold neither content nor a style are passed over, so gaps in the
                // grid take no room in the file.
                if (!cell || (!cell->holds() && cell->style == 0))
                    continue;
                const lxw_row_t row = lxw_row_t(r);
                const lxw_col_t col = lxw_col_t(c);
                lxw_error rc = LXW_NO_ERROR;
                switch (cell->kind) {
                case CellKind::Text:
                    // Always as a text: a text that looks like a formula or
                    // a number stays as it was typed.
                    rc = cell->text.isEmpty() ? worksheet_write_blank(sheet, row, col, formatOf(cell->style, 0))
                                              : worksheet_write_string(sheet, row, col, cell->text.toUtf8().constData(),
                                                                       formatOf(cell->style, 0));
                    break;
                case CellKind::Number:
                    rc = worksheet_write_number(sheet, row, col, cell->number, formatOf(cell->style, 0));
                    break;
                case CellKind::DateTime:
                    // A whole serial is written with the date format, any other with date and
                    // time: 36526 takes kind 1 and 36526.5 kind 2. The format is what lets a
                    // reader tell the cell from a plain number.
                    rc = worksheet_write_number(sheet, row, col, cell->number,
                                                formatOf(cell->style, cell->number == std::floor(cell->number) ? 1 : 2));
                    break;
                case CellKind::Formula: {
                    // Kept as the formula, in the A1 style the form knows,
                    // with its value for readers that do not work it out.
                    const QByteArray formula = formulaToA1(cell->formula, r, c).mid(1).toUtf8();
                    // The result is worked out now rather than taken from the text stored in the
                    // cell. Numbers and booleans go out as numbers, everything else, errors
                    // included, as the text it shows.
                    const CellValue v = eval.value(s, r, c);
                    if (v.type == CellValue::Number || v.type == CellValue::Boolean)
                        rc = worksheet_write_formula_num(sheet, row, col, formula.constData(), formatOf(cell->style, 0), v.number);
                    else
                        rc = worksheet_write_formula_str(sheet, row, col, formula.constData(), formatOf(cell->style, 0),
                                                         v.displayText().toUtf8().constData());
                    break;
                }
                }
                // One refused cell, a text over the library's length limit for example, ends the
                // save; the book is closed first to free it.
                if (rc != LXW_NO_ERROR) {
                    workbook_close(book);
                    return fail(Why, QString::fromUtf8(lxw_strerror(rc)));
                }
            }
        }
    }
    // The file is put together here, so a full disk shows up in this result and not in the write
    // calls above.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        return fail(Why, QString::fromUtf8(lxw_strerror(rc)));
    return true;
}

// ---- the compound file of a ".xls" and its workbook stream

class CompoundFile {
public:
    explicit CompoundFile(QByteArray Data) : m_data(std::move(Data)) {}

    // The named stream (any letter case) of the root storage.
    std::optional<QByteArray> stream(const QString &Name, QString *Why)
    {
        // Besides the signature this asks for a full header of 512 bytes. The header reads below
        // have no bounds test of their own and depend on it: the last table number they read ends
        // at 76 + 108 * 4 + 4 = 512.
        if (m_data.size() < 512 || std::memcmp(m_data.constData(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0) {
            fail(Why, QStringLiteral("it is not an Excel 97 workbook"));
            return std::nullopt;
        }
        const quint16 shift = u16(0x1E);
        const quint16 miniShift = u16(0x20);
        if (shift != 9 && shift != 12) {
            fail(Why, QStringLiteral("its sector size is not valid"));
            return std::nullopt;
        }
        // The header gives sizes as powers of two: 9 means sectors of 512 bytes, 12 of 4096. Both
        // sizes must be set before readFat and chain, which step through the file by them.
        m_sectorSize = 1u << shift;
        m_miniSectorSize = 1u << (miniShift < 16 ? miniShift : 6);
        if (!readFat()) {
            fail(Why, QStringLiteral("its allocation table is damaged"));
            return std::nullopt;
        }
        // The directory, the table of the small sectors and large streams are all chains through
        // the main table, which is why readFat comes first.
        const QByteArray directory = chain(u32(0x30), m_fat);
        const quint32 miniCutoff = u32(0x38);
        const QByteArray miniFatBytes = chain(u32(0x3C), m_fat);
        std::vector<quint32> miniFat;
        for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4)
            miniFat.push_back(qFromLittleEndian<quint32>(miniFatBytes.constData() + i));
        QByteArray miniStream;
        for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
            const char *e = directory.constData() + at;
            const quint16 nameBytes = qFromLittleEndian<quint16>(e + 64);
            const quint8 type = quint8(e[66]);
            const quint32 start = qFromLittleEndian<quint32>(e + 116);
            const quint32 size = qFromLittleEndian<quint32>(e + 120);
            QString name;
            // The length of a name counts bytes and includes the closing zero: "Workbook" has 18,
            // and the loop takes the first 16 as 8 characters. It is capped at the 64 bytes the
            // field has.
            for (int i = 0; i + 2 <= qMin<int>(nameBytes, 64) - 2; i += 2)
                name += QChar(qFromLittleEndian<quint16>(e + i));
            // The root entry's data is the container of the small streams. It stands first in the
            // directory, so it is loaded before any stream entry needs it. Entries are scanned in
            // order, and the first stream with a matching name is taken.
            if (type == 5) {
                miniStream = chain(start, m_fat).left(size);
                continue;
            }
            if (type != 2 || name.compare(Name, Qt::CaseInsensitive) != 0)
                continue;
            QByteArray data;
            if (size < miniCutoff) {
                // Small streams live in the mini stream, 64 bytes a sector.
                quint32 sector = start;
                size_t guard = 0;
                // Numbers from 0xFFFFFFFA up are marks such as the end of a chain, not sectors.
                // The guard ends a chain that loops back on itself after as many steps as the
                // table has entries, plus one.
                while (sector < 0xFFFFFFFA && guard++ < miniFat.size() + 1) {
                    const qsizetype offset = qsizetype(sector) * m_miniSectorSize;
                    if (offset + m_miniSectorSize > miniStream.size() || sector >= miniFat.size())
                        break;
                    data.append(miniStream.constData() + offset, m_miniSectorSize);
                    sector = miniFat[sector];
                }
            } else {
                data = chain(start, m_fat);
            }
            // Chains give whole sectors, so the data is normally longer than the stream and is cut
            // to its size below. Fewer bytes than promised means the chain broke off, and the
            // stream is refused.
            if (quint32(data.size()) < size) {
                fail(Why, QStringLiteral("the stream %1 is cut short").arg(Name));
                return std::nullopt;
            }
            return data.left(size);
        }
        fail(Why, QStringLiteral("it holds no %1 stream").arg(Name));
        return std::nullopt;
    }

private:
    quint16 u16(qsizetype At) const { return qFromLittleEndian<quint16>(m_data.constData() + At); }
    quint32 u32(qsizetype At) const { return qFromLittleEndian<quint32>(m_data.constData() + At); }

    const char *sector(quint32 Index) const
    {
        // The header takes the place of one sector, hence the + 1: with 512-byte sectors, sector 0
        // starts at byte 512. The sum is done in 64 bits because a sector number from the file may
        // be huge. The pointer leads into m_data; null means the sector is not wholly inside the
        // file.
        const qint64 offset = (qint64(Index) + 1) * m_sectorSize;
        if (offset + m_sectorSize > m_data.size())
            return nullptr;
        return m_data.constData() + offset;
    }

    bool readFat()
    {
        // Loads the main table, which gives for every sector the one that follows it. The table
        // itself is spread over sectors: the header lists the first 109 of them, and further lists
        // are chained from there.
        m_fat.clear();
        const quint32 fatSectors = u32(0x2C);
        std::vector<quint32> fatIndex;
        for (quint32 i = 0; i < 109 && i < fatSectors; ++i)
            fatIndex.push_back(u32(0x4C + qsizetype(i) * 4));
        quint32 difat = u32(0x44);
        // The last entry of a list sector links to the next list, so 512 bytes hold 127 table
        // sectors and one link.
        const quint32 perDifat = m_sectorSize / 4 - 1;
        size_t guard = 0;
        while (fatIndex.size() < fatSectors && difat < 0xFFFFFFFA && guard++ < fatSectors) {
            const char *s = sector(difat);
            if (!s)
                return false;
            for (quint32 i = 0; i < perDifat && fatIndex.size() < fatSectors; ++i)
                fatIndex.push_back(qFromLittleEndian<quint32>(s + i * 4));
            difat = qFromLittleEndian<quint32>(s + perDifat * 4);
        }
        // The table's sectors are joined in the order they are listed, 128 entries for each sector
        // of 512 bytes; the position in m_fat is the sector number, so a sector that cannot be
        // read fails the file rather than being left out.
        for (quint32 index : fatIndex) {
            const char *s = sector(index);
            if (!s)
                return false;
            for (quint32 i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(qFromLittleEndian<quint32>(s + i * 4));
        }
        return !m_fat.empty();
    }

    QByteArray chain(quint32 Start, const std::vector<quint32> &Fat) const
    {
        QByteArray out;
        quint32 index = Start;
        size_t guard = 0;
        // A broken link or a loop ends the chain quietly with what was gathered so far. stream()
        // compares that with the promised size, so it is there that a cut stream is noticed.
        while (index < 0xFFFFFFFA && guard++ <= Fat.size()) {
            const char *s = sector(index);
            if (!s || index >= Fat.size())
                break;
            out.append(s, m_sectorSize);
            index = Fat[index];
        }
        return out;
    }

    QByteArray m_data;
    quint32 m_sectorSize = 512;
    quint32 m_miniSectorSize = 64;
    std::vector<quint32> m_fat;
};

// Bytes read across a record and the CONTINUE records after it: a text cut
// at a record's end goes on after a byte that says how its characters are
// stored.
class SegmentReader {
public:
    explicit SegmentReader(std::vector<QByteArray> Segments) : m_segments(std::move(Segments)) {}

    bool ok() const { return m_ok; }

    quint8 byte()
    {
        // A loop and not a single step, so that empty segments are passed as well. Past the end it
        // answers 0 and clears m_ok for good; callers may read several values and ask ok() once
        // afterwards.
        while (m_segment < m_segments.size() && m_offset >= m_segments[m_segment].size()) {
            ++m_segment;
            m_offset = 0;
        }
        if (m_segment >= m_segments.size()) {
            m_ok = false;
            return 0;
        }
        return quint8(m_segments[m_segment].at(m_offset++));
    }
    quint16 u16() { return quint16(byte() | (byte() << 8)); }
    quint32 u32() { return quint32(u16()) | (quint32(u16()) << 16); }
    void skip(quint32 Count)
    {
        // Stops as soon as the data runs out, so a large count from the file costs no more than
        // the bytes left.
        for (quint32 i = 0; i < Count && m_ok; ++i)
            byte();
    }

    QString characters(int Count, bool HighBytes)
    {
        QString text;
        text.reserve(Count);
        while (Count > 0 && m_ok) {
            // Reaching a segment's end inside a text means the next one starts with an option
            // byte, which may change the width: of 10 characters, 6 may be stored in one byte each
            // and the last 4 in two. byte() crosses a segment's end without taking such a byte, so
            // texts must be read through this method.
            if (m_segment < m_segments.size() && m_offset >= m_segments[m_segment].size()) {
                ++m_segment;
                m_offset = 0;
                if (m_segment >= m_segments.size()) {
                    m_ok = false;
                    break;
                }
                HighBytes = (byte() & 1) != 0;
            }
            if (HighBytes)
                text += QChar(u16());
            else
                text += QChar(byte());
            --Count;
        }
        return text;
    }

private:
    std::vector<QByteArray> m_segments;
    size_t m_segment = 0;
    qsizetype m_offset = 0;
    bool m_ok = true;
};

// A string of a record: a 16-bit (Long) or 8-bit count, the option byte,
// then the characters.
QString recordString(const QByteArray &Data, qsizetype At, bool LongCount)
{
    // The option byte tells the width of the characters (bit 0) and whether two more counts stand
    // before the text: formatted runs (0x08) and extended data (0x04). These counts are read just
    // to step over them; the data they measure comes after the text and is not needed.
    SegmentReader r({Data.mid(At)});
    const int count = LongCount ? r.u16() : r.byte();
    const quint8 flags = r.byte();
    if (flags & 0x08)
        r.u16();
    if (flags & 0x04)
        r.u32();
    return r.characters(count, flags & 1);
}

double rkNumber(quint32 Rk)
{
    // Unpacks a number squeezed into 32 bits. Bit 1 says that the upper 30 bits are a signed whole
    // number; otherwise they are the top of a double whose lower bits are zero. Bit 0 asks for a
    // division by 100. So 4939 = 1234 * 4 + 3 is 1234 / 100 = 12.34, and 0x3FF00000 is 1.0.
    double value;
    if (Rk & 2) {
        value = double(qint32(Rk) >> 2);
    } else {
        const quint64 bits = quint64(Rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, 8);
    }
    return (Rk & 1) ? value / 100.0 : value;
}

QString errorText(quint8 Code)
{
    // The one-byte error codes of the format as the texts a sheet shows; any code not listed
    // becomes "#N/A".
    switch (Code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

// Reads the values of a binary workbook in two passes over its record stream: the globals at the
// start, then each sheet from the position the globals give for it. Formula cells come in as their
// last results; formulas, merges and cell looks are not taken over.
bool readXls(const QString &Path, const QString &DateFormat, std::vector<WorkbookSheet> &Sheets, QString *Why)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Why, file.errorString());
    CompoundFile compound(file.readAll());
    std::optional<QByteArray> stream = compound.stream(QStringLiteral("Workbook"), nullptr);
    if (!stream) {
        // Without the expected stream the older name is tried, to give a clearer message when the
        // file is merely too old. If that is missing too, the first search is repeated for the
        // sake of its error text.
        QString why;
        if (compound.stream(QStringLiteral("Book"), &why))
            return fail(Why, QStringLiteral("workbooks older than Excel 97 are not read"));
        stream = compound.stream(QStringLiteral("Workbook"), Why);
        return false;
    }
    const QByteArray &bytes = *stream;
    struct Record {
        quint16 type;
        QByteArray data;
    };
    // Each record is a type and a length of two bytes each, followed by its data. At moves past
    // the record on success and stays put at the end of the stream or at a record that is cut
    // short, which is how both passes end when no end record comes.
    auto recordAt = [&](qsizetype &At, Record &R) {
        if (At + 4 > bytes.size())
            return false;
        R.type = qFromLittleEndian<quint16>(bytes.constData() + At);
        const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + At + 2);
        if (At + 4 + length > bytes.size())
            return false;
        R.data = bytes.mid(At + 4, length);
        At += 4 + length;
        return true;
    };

    // The workbook's globals: its texts, formats, date system and sheets.
    QHash<int, QString> formatCodes;
    std::vector<int> xfFormats;
    bool date1904 = false;
    std::vector<std::pair<QString, quint32>> sheets;
    std::vector<QByteArray> sst;
    qsizetype at = 0;
    Record rec;
    bool first = true;
    bool inSst = false;
    while (recordAt(at, rec)) {
        if (first) {
            // The stream must open with the start record of version 0x0600, since the offsets used
            // below hold for that version.
            if (rec.type != 0x0809 || rec.data.size() < 4 || qFromLittleEndian<quint16>(rec.data.constData()) != 0x0600)
                return fail(Why, QStringLiteral("workbooks older than Excel 97 are not read"));
            first = false;
            continue;
        }
        if (rec.type == 0x000A)
            break;
        // The shared texts go on in the CONTINUE records right after them.
        if (rec.type == 0x003C) {
            // A continuation is kept just when it follows the shared texts directly. The
            // "continue" leaves inSst as it is, so several in a row are all collected, whereas any
            // other record type resets it below.
            if (inSst)
                sst.push_back(rec.data);
            continue;
        }
        inSst = rec.type == 0x00FC;
        switch (rec.type) {
        case 0x0022:
            if (rec.data.size() >= 2)
                date1904 = qFromLittleEndian<quint16>(rec.data.constData()) == 1;
            break;
        case 0x041E:
            if (rec.data.size() >= 5)
                formatCodes.insert(qFromLittleEndian<quint16>(rec.data.constData()), recordString(rec.data, 2, true));
            break;
        case 0x00E0:
            // Cells name these formats by position, so they are kept in file order; all that is
            // taken here is the id of the number format.
            if (rec.data.size() >= 4)
                xfFormats.push_back(qFromLittleEndian<quint16>(rec.data.constData() + 2));
            break;
        case 0x0085:
            // Byte 5 tells the kind of sheet; 0 is a sheet of cells, and charts and the like are
            // passed over. The first four bytes are where the sheet's records start in the stream.
            if (rec.data.size() >= 8 && quint8(rec.data.at(5)) == 0)
                sheets.emplace_back(recordString(rec.data, 6, false), qFromLittleEndian<quint32>(rec.data.constData()));
            break;
        case 0x00FC:
            // The pieces are kept apart rather than joined, because SegmentReader has to know
            // where a text was cut.
            sst = {rec.data};
            break;
        default:
            break;
        }
    }
    QStringList shared;
    if (!sst.empty()) {
        SegmentReader r(sst);
        // The first number counts the uses of the texts in all cells and is dropped; the second
        // counts the texts that follow.
        r.u32();
        const quint32 unique = r.u32();
        for (quint32 i = 0; i < unique && r.ok(); ++i) {
            const int count = r.u16();
            const quint8 flags = r.byte();
            // Both sizes stand before the text while their data stands after it: four bytes for
            // each run, then the extended bytes. Skipping exactly that much puts the reader on the
            // next text; an error here would garble all texts after it.
            const quint16 runs = (flags & 0x08) ? r.u16() : 0;
            const quint32 extended = (flags & 0x04) ? r.u32() : 0;
            const QString text = r.characters(count, flags & 1);
            r.skip(quint32(runs) * 4);
            r.skip(extended);
            if (r.ok())
                shared << text;
        }
    }
    std::vector<bool> dateXf;
    for (int id : xfFormats) {
        const auto code = formatCodes.constFind(id);
        dateXf.push_back(code != formatCodes.constEnd() ? isDateFormatCode(*code) : isBuiltinDateFormat(id));
    }
    // Used for each numeric record type, so that dates are recognised in one place. The serial is
    // moved to the 1900 base as in readXlsxSheet. A format number beyond the table counts as no
    // date.
    auto setNumber = [&](WorkbookSheet &Sheet, int Row, int Column, quint16 Xf, double Value) {
        if (Xf < dateXf.size() && dateXf[Xf])
            Sheet.setCellDateTime(Row, Column, date1904 ? Value + 1462 : Value, dateText(Value, date1904, DateFormat));
        else
            Sheet.setCellNumber(Row, Column, Value);
    };
    if (sheets.empty())
        return fail(Why, QStringLiteral("it holds no sheet"));

    std::vector<WorkbookSheet> read;
    for (const auto &[name, position] : sheets) {
        WorkbookSheet sheet(name);
        qsizetype pos = position;
        // The cell whose formula gave a text that is still to come; -1 when none is awaited.
        int formulaRow = -1, formulaColumn = -1;
        while (recordAt(pos, rec)) {
            const QByteArray &d = rec.data;
            const char *p = d.constData();
            auto u16At = [&](qsizetype i) { return qFromLittleEndian<quint16>(p + i); };
            if (rec.type == 0x000A)
                break;
            // The reads of row, column and format go without a bounds test and rely on these six
            // bytes. The text result of a formula (0x0207) has no such fields and may be shorter.
            // Each case below tests for whatever further bytes it needs.
            if (d.size() < 6 && rec.type != 0x0207)
                continue;
            switch (rec.type) {
            case 0x00FD: // a shared text
                if (d.size() >= 10) {
                    const quint32 index = qFromLittleEndian<quint32>(p + 6);
                    // Unlike in readXlsxSheet, a number outside the shared texts leaves the cell
                    // empty and the load goes on.
                    if (index < quint32(shared.size()))
                        sheet.setCellText(u16At(0), u16At(2), shared.at(qsizetype(index)));
                }
                break;
            case 0x0204: // a text of its own
            case 0x00D6:
                if (d.size() >= 9)
                    sheet.setCellText(u16At(0), u16At(2), recordString(d, 6, true));
                break;
            case 0x0203:
                if (d.size() >= 14) {
                    double v;
                    const quint64 bits = qFromLittleEndian<quint64>(p + 6);
                    std::memcpy(&v, &bits, 8);
                    setNumber(sheet, u16At(0), u16At(2), u16At(4), v);
                }
                break;
            case 0x027E:
                if (d.size() >= 10)
                    setNumber(sheet, u16At(0), u16At(2), u16At(4), rkNumber(qFromLittleEndian<quint32>(p + 6)));
                break;
            case 0x00BD: { // several numbers in one row
                const int row = u16At(0);
                const int firstColumn = u16At(2);
                // Four bytes of row and first column come before the entries and two bytes of last
                // column after them; an entry has a format of two bytes and a packed number of
                // four. Three numbers make 4 + 18 + 2 = 24 bytes, and (24 - 6) / 6 = 3.
                const int count = int((d.size() - 6) / 6);
                for (int i = 0; i < count; ++i) {
                    const qsizetype o = 4 + qsizetype(i) * 6;
                    setNumber(sheet, row, firstColumn + i, u16At(o), rkNumber(qFromLittleEndian<quint32>(p + o + 2)));
                }
                break;
            }
            case 0x0205:
                if (d.size() >= 8) {
                    // One record type serves both booleans and errors: byte 7 tells which, and
                    // byte 6 is the truth value or the error code.
                    const quint8 value = quint8(d.at(6));
                    sheet.setCellText(u16At(0), u16At(2),
                                      d.at(7) ? errorText(value) : (value ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
                }
                break;
            case 0x0006: // a formula: its last result
                if (d.size() >= 14) {
                    const int row = u16At(0);
                    const int column = u16At(2);
                    formulaRow = -1;
                    // The eight bytes of the result are a double unless the last two are 0xFFFF, a
                    // pattern that would be no ordinary number. Byte 6 then gives the kind: 0 a
                    // text, 1 a boolean, 2 an error, the latter two with their value in byte 8.
                    // Other kinds leave the cell empty.
                    if (u16At(12) != 0xFFFF) {
                        double v;
                        const quint64 bits = qFromLittleEndian<quint64>(p + 6);
                        std::memcpy(&v, &bits, 8);
                        setNumber(sheet, row, column, u16At(4), v);
                    } else if (d.at(6) == 0) {
                        formulaRow = row; // the text follows in a STRING record
                        formulaColumn = column;
                    } else if (d.at(6) == 1) {
                        sheet.setCellText(row, column, d.at(8) ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                    } else if (d.at(6) == 2) {
                        sheet.setCellText(row, column, errorText(quint8(d.at(8))));
                    }
                }
                break;
            case 0x0207:
                if (formulaRow >= 0 && d.size() >= 3)
                    sheet.setCellText(formulaRow, formulaColumn, recordString(d, 0, true));
                // Reset whether or not the text could be used, so that a stray second text record
                // cannot overwrite the cell.
                formulaRow = -1;
                break;
            default:
                break;
            }
        }
        read.push_back(std::move(sheet));
    }
    Sheets = std::move(read);
    return true;
}

// ---- CSV

bool readCsv(const QString &Path, std::vector<WorkbookSheet> &Sheets, QString *Why)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Why, file.errorString());
    // Every field is kept as text, also one that looks like a number or a formula. Records and
    // fields beyond the sheet limits are dropped without an error, and empty fields take no place
    // in the grid.
    WorkbookSheet sheet(QStringLiteral("Sheet1"));
    const std::vector<QStringList> records = parseCsv(QString::fromUtf8(file.readAll()));
    for (size_t r = 0; r < records.size() && r < size_t(kMaxRows); ++r)
        for (qsizetype c = 0; c < records[r].size() && c < kMaxColumns; ++c)
            sheet.setCellText(int(r), int(c), records[r].at(c));
    Sheets.clear();
    Sheets.push_back(std::move(sheet));
    return true;
}

bool writeCsv(const Workbook &Book, const QString &Path, QString *Why)
{
    // The form holds one table, so just the first sheet is written; a workbook keeps at least one
    // sheet, which makes index 0 valid.
    const WorkbookSheet &Sheet = Book.sheet(0);
    FormulaEvaluator eval(Book);
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(Why, file.errorString());
    const int rows = Sheet.rowCount();
    const int columns = Sheet.columnCount();
    QString text;
    QStringList fields;
    for (int r = 0; r < rows; ++r) {
        fields.clear();
        for (int c = 0; c < columns; ++c) {
            const WorkbookCell *cell = Sheet.cell(r, c);
            // Formulas are written as their current results, other cells as their text. Each
            // record gets as many fields as the sheet has columns, so a lone "a" in a sheet of
            // three columns gives "a,,".
            fields << (cell && cell->kind == CellKind::Formula ? eval.value(0, r, c).displayText() : Sheet.cellText(r, c));
        }
        text += csvRecord(fields) + QLatin1String("\r\n");
    }
    file.write(text.toUtf8());
    // The data goes to a temporary file that takes the target's place on commit; commit also
    // reports an earlier failure of write, which is why that call's result is not tested.
    if (!file.commit())
        return fail(Why, file.errorString());
    return true;
}

} // namespace

// ---- the sheet

QString WorkbookSheet::cellText(int Row, int Column) const
{
    // A number is turned into text on demand; the other kinds carry their shown text with them,
    // for a formula the last one stored and not a fresh result.
    const WorkbookCell *c = cell(Row, Column);
    if (!c)
        return QString();
    return c->kind == CellKind::Number ? workbookNumberText(c->number) : c->text;
}

const WorkbookCell *WorkbookSheet::cell(int Row, int Column) const
{
    // Null for places outside the grid and for places with neither content nor style, so callers
    // need a single test. The pointer leads into the sheet's storage and lasts until the grid next
    // grows.
    if (Row < 0 || Column < 0 || size_t(Row) >= m_rows.size())
        return nullptr;
    const std::vector<WorkbookCell> &row = m_rows[size_t(Row)];
    if (size_t(Column) >= row.size())
        return nullptr;
    // A place kept only because a later cell of its row is held.
    const WorkbookCell &c = row[size_t(Column)];
    return c.holds() || c.style != 0 ? &c : nullptr;
}

WorkbookCell &WorkbookSheet::cellAt(int Row, int Column)
{
    // The counts are forgotten here, before the caller writes through the reference. Asking for a
    // count between this call and the write would cache the old answer. Row and Column must not be
    // negative: as unsigned sizes they would ask for an enormous grid.
    m_counts.fill(-1);
    if (size_t(Row) >= m_rows.size())
        m_rows.resize(size_t(Row) + 1);
    std::vector<WorkbookCell> &row = m_rows[size_t(Row)];
    if (size_t(Column) >= row.size())
        row.resize(size_t(Column) + 1);
    return row[size_t(Column)];
}

void WorkbookSheet::setCellText(int Row, int Column, const QString &Text)
{
    if (Row < 0 || Column < 0)
        return;
    // Emptying a cell must not grow the grid, so places outside it are left alone. Inside it the
    // content goes and the style stays.
    if (Text.isEmpty()) {
        if (size_t(Row) < m_rows.size() && size_t(Column) < m_rows[size_t(Row)].size()) {
            WorkbookCell &c = cellAt(Row, Column);
            c.text.clear();
            c.formula.clear();
            c.kind = CellKind::Text;
        }
        return;
    }
    WorkbookCell &c = cellAt(Row, Column);
    c.text = Text;
    c.formula.clear();
    c.kind = CellKind::Text;
}

void WorkbookSheet::setCellNumber(int Row, int Column, double Value)
{
    if (Row < 0 || Column < 0)
        return;
    WorkbookCell &c = cellAt(Row, Column);
    // The text is cleared because cellText works a number's text out afresh; an old formula goes
    // too, so that the cell has one source for its value.
    c.text.clear();
    c.formula.clear();
    c.number = Value;
    c.kind = CellKind::Number;
}

void WorkbookSheet::setCellDateTime(int Row, int Column, double Serial, const QString &Text)
{
    if (Row < 0 || Column < 0)
        return;
    // Serial and Text describe the same moment and are stored as given; nothing here derives one
    // from the other, so the caller has to keep them in agreement. The serial is on the 1900 base.
    WorkbookCell &c = cellAt(Row, Column);
    c.text = Text;
    c.formula.clear();
    c.number = Serial;
    c.kind = CellKind::DateTime;
}

void WorkbookSheet::setCellFormula(int Row, int Column, const QString &Formula, const QString &Shown)
{
    if (Row < 0 || Column < 0)
        return;
    // Formula is stored with its leading "=", and Shown is the text to show until the formula is
    // worked out. The setter evaluates nothing.
    WorkbookCell &c = cellAt(Row, Column);
    c.formula = Formula;
    c.text = Shown;
    c.kind = CellKind::Formula;
}

void WorkbookSheet::setCell(int Row, int Column, const WorkbookCell &Cell)
{
    if (Row < 0 || Column < 0)
        return;
    // Replaces content and style alike. An empty cell without a style is removed instead of
    // written, so copying empty cells beyond the edge does not grow the grid.
    if (!Cell.holds() && Cell.style == 0) {
        removeCell(Row, Column);
        return;
    }
    cellAt(Row, Column) = Cell;
}

void WorkbookSheet::removeCell(int Row, int Column)
{
    // The place is reset but the row keeps its length; the counts look at what the cells hold, not
    // at the size of the storage.
    if (Row >= 0 && Column >= 0 && size_t(Row) < m_rows.size() && size_t(Column) < m_rows[size_t(Row)].size())
        cellAt(Row, Column) = WorkbookCell();
}

const CellStyle &WorkbookSheet::style(int Index) const
{
    // An unknown number falls back to the first style, so that entry must always exist.
    return Index >= 0 && size_t(Index) < m_styles.size() ? m_styles[size_t(Index)] : m_styles.front();
}

quint16 WorkbookSheet::styleIndex(const CellStyle &Style)
{
    // Equal styles share one number. New ones go to the end and none is removed here, so numbers
    // already stored in cells stay valid.
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i] == Style)
            return quint16(i);
    m_styles.push_back(Style);
    return quint16(m_styles.size() - 1);
}

void WorkbookSheet::setCellStyle(int Row, int Column, quint16 Style)
{
    // Style 0 on an empty place would change nothing and just grow the grid. On a cell that is
    // there it goes through, which takes the style off.
    if (Row < 0 || Column < 0 || (Style == 0 && !cell(Row, Column)))
        return;
    cellAt(Row, Column).style = Style;
}

namespace {

template <typename Holds>
int lastRow(const std::vector<std::vector<WorkbookCell>> &Rows, Holds holds)
{
    // Searches from the bottom and answers a count, not an index: a last hit in row index 4 gives
    // 5, and no hit gives 0.
    for (size_t r = Rows.size(); r > 0; --r)
        for (const WorkbookCell &cell : Rows[r - 1])
            if (holds(cell))
                return int(r);
    return 0;
}

template <typename Holds>
int lastColumn(const std::vector<std::vector<WorkbookCell>> &Rows, Holds holds)
{
    size_t last = 0;
    // Each row is searched from its end and no further in than the widest row so far: once a row
    // has given 3, later rows are looked at from index 3 on, so narrower rows cost nothing.
    for (const std::vector<WorkbookCell> &row : Rows)
        for (size_t c = row.size(); c > last; --c)
            if (holds(row[c - 1])) {
                last = c;
                break;
            }
    return int(last);
}

bool held(const WorkbookCell &Cell) { return Cell.holds(); }
bool notBlank(const WorkbookCell &Cell)
{
    // Text of nothing but spaces counts as blank here; numbers and formulas never do, a formula
    // with an empty result included. Dates are judged by their shown text.
    return Cell.kind == CellKind::Number || Cell.kind == CellKind::Formula || !Cell.text.trimmed().isEmpty();
}

} // namespace

// A script may ask for a count on every turn of a loop: each is worked out
// once per change of the sheet.
int WorkbookSheet::rowCount() const { return counted(0, [this] { return lastRow(m_rows, held); }); }
int WorkbookSheet::columnCount() const { return counted(1, [this] { return lastColumn(m_rows, held); }); }
// The content counts have cache slots of their own, apart from the plain ones: rows that hold just
// spaces at the end of a sheet add to rowCount but not here.
int WorkbookSheet::contentRowCount() const { return counted(2, [this] { return lastRow(m_rows, notBlank); }); }
int WorkbookSheet::contentColumnCount() const { return counted(3, [this] { return lastColumn(m_rows, notBlank); }); }

// ---- the workbook

Workbook::Workbook() { clear(); }

WorkbookSheet &Workbook::addSheet(const QString &Name)
{
    // The reference lasts until sheets are next added, removed or loaded. Names are not tested, so
    // equal ones can occur; sheetIndex then finds the first.
    m_sheets.emplace_back(Name);
    return m_sheets.back();
}

void Workbook::removeSheet(int Index)
{
    // The last sheet is never removed, which keeps sheet 0 valid. Index itself is not tested and
    // must be in range.
    if (m_sheets.size() > 1)
        m_sheets.erase(m_sheets.begin() + Index);
}

int Workbook::sheetIndex(const QString &Name) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].name().compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void Workbook::clear()
{
    // A cleared workbook is not an empty one: it gets one blank sheet at once.
    m_sheets.clear();
    m_sheets.emplace_back(QStringLiteral("Sheet1"));
}

QString Workbook::extensionOf(const QString &Path)
{
    // Lower case and with its dot, as the comparisons here expect: "Report.XLSX" gives ".xlsx" and
    // "a.tar.gz" gives ".gz".
    const QString suffix = QFileInfo(Path).suffix().toLower();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

namespace {

// The type a message names: the extension, or "(none)" for a name without.
QString typeText(const QString &Path)
{
    const QString ext = Workbook::extensionOf(Path);
    return ext.isEmpty() ? QStringLiteral("(none)") : ext;
}

} // namespace

bool Workbook::canRead(const QString &Path)
{
    const QString ext = extensionOf(Path);
    return ext == QLatin1String(".xlsx") || ext == QLatin1String(".xls") || ext == QLatin1String(".csv");
}

bool Workbook::canWrite(const QString &Path) { return canRead(Path); }

bool Workbook::load(const QString &Path, QString *Error)
{
    if (!canRead(Path))
        return fail(Error, QStringLiteral("Spreadsheet files of type %1 cannot be read").arg(typeText(Path)));
    return loadAs(Path, extensionOf(Path), Error);
}

bool Workbook::loadAs(const QString &Path, const QString &Extension, QString *Error)
{
    // The form is named apart from the path, so a file whose own name does not tell its type can
    // be read. Extension needs its dot: "xls" without one makes "xxls", which has no extension,
    // and is refused.
    const QString ext = Extension.toLower();
    if (!canRead(QStringLiteral("x") + ext))
        return fail(Error, QStringLiteral("Spreadsheet files of type %1 cannot be read").arg(ext));
    if (!QFileInfo(Path).isFile())
        return fail(Error, QStringLiteral("The spreadsheet %1 does not exist").arg(Path));
    // The reader works on this list and not on the workbook, so a file that fails half-way leaves
    // the old sheets in place.
    std::vector<WorkbookSheet> sheets;
    QString why;
    bool ok;
    if (ext == QLatin1String(".xlsx"))
        ok = readXlsx(Path, m_dateFormat, sheets, &why);
    else if (ext == QLatin1String(".xls"))
        ok = readXls(Path, m_dateFormat, sheets, &why);
    else
        ok = readCsv(Path, sheets, &why);
    if (!ok)
        return fail(Error, QStringLiteral("The spreadsheet %1 cannot be read: %2").arg(Path, why));
    m_sheets = std::move(sheets);
    return true;
}

bool Workbook::save(const QString &Path, QString *Error) const
{
    const QString ext = extensionOf(Path);
    if (!canWrite(Path))
        return fail(Error, QStringLiteral("Spreadsheet files of type %1 cannot be written").arg(typeText(Path)));
    QString why;
    if (ext == QLatin1String(".csv")) {
        if (!writeCsv(*this, Path, &why))
            return fail(Error, QStringLiteral("The spreadsheet %1 cannot be written: %2").arg(Path, why));
        return true;
    }
    // The workbook is written beside its place and put there once whole, so
    // a failure leaves the file that was there.
    const QFileInfo target(Path);
    QString part;
    {
        // Made in the target's folder so that the later rename stays within one file system. The
        // block closes the temporary file before it is written again under its name; with
        // automatic removal off, the file stays and from here on must be removed by hand on
        // failure.
        QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        if (!temp.open())
            return fail(Error, QStringLiteral("The spreadsheet %1 cannot be written: %2").arg(Path, temp.errorString()));
        temp.setAutoRemove(false);
        part = temp.fileName();
    }
    bool written;
    if (ext == QLatin1String(".xls")) {
        const QByteArray bytes = biff8WorkbookFile(*this, &why);
        QFile file(part);
        // No bytes means the writer failed and has put its reason in "why"; the file's own error
        // is taken just when there were bytes to write.
        written = !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        if (!bytes.isEmpty() && !written)
            why = file.errorString();
    } else {
        written = writeXlsx(*this, part, &why);
    }
    if (!written) {
        QFile::remove(part);
        return fail(Error, QStringLiteral("The spreadsheet %1 cannot be written: %2").arg(Path, why));
    }
    std::error_code ec;
    // A temporary file is readable by its owner alone, so the usual rights of a document are given
    // before it appears under its final name. Failing to set them does not fail the save: the
    // rename sets "ec" anew.
    std::filesystem::permissions(QFile::encodeName(part).toStdString(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                     | std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ec);
    // The rename replaces the old file in one step, so a reader finds either the old workbook or
    // the whole new one.
    std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(Path).toStdString(), ec);
    if (ec) {
        QFile::remove(part);
        return fail(Error, QStringLiteral("The spreadsheet %1 cannot be written: %2").arg(Path, QString::fromStdString(ec.message())));
    }
    return true;
}

// ---- CSV text

QString csvRecord(const QStringList &Fields)
{
    QString line;
    for (qsizetype i = 0; i < Fields.size(); ++i) {
        if (i)
            line += QLatin1Char(',');
        const QString &f = Fields.at(i);
        // Quotes are needed where a field holds a separator, a quote or a line end. Spaces at
        // either end are quoted as well, since some readers trim bare fields. Inner quotes are
        // doubled: say "hi" becomes "say ""hi""". The line end is left to the caller.
        const bool quote = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\n'))
                           || f.contains(QLatin1Char('\r')) || (!f.isEmpty() && (f.front().isSpace() || f.back().isSpace()));
        if (quote)
            line += QLatin1Char('"') + QString(f).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        else
            line += f;
    }
    return line;
}

std::vector<QStringList> parseCsv(const QString &Text)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool any = false; // the record has begun
    // A byte order mark at the start would otherwise become part of the first field.
    qsizetype i = Text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    for (; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes in a row within a quoted field stand for one; the second is stepped
                // over, or it would close the field. Commas and line ends within quotes are plain
                // characters of the field.
                if (i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A quote opens a quoted stretch anywhere in a field, not just at its start, so
            // ab"c,d" reads as abc,d. "any" is set so that a last field of just two quotes still
            // counts.
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A carriage return and line feed end one record together; either alone ends one too.
            // An empty line gives a record with a single empty field, which keeps the row numbers
            // after it right.
            if (c == QLatin1Char('\r') && i + 1 < Text.size() && Text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            fields << field;
            records.push_back(fields);
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Takes in a last record without a line end. "any" tells a text that ended with a line end,
    // which adds nothing, from one that ended in "a,", whose second field is empty but there. An
    // unclosed quote simply runs to the end of the text.
    if (any || !field.isEmpty()) {
        fields << field;
        records.push_back(fields);
    }
    return records;
}

} // namespace report
