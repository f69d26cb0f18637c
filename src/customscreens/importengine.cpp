/*
 * Reads rows from a CSV text or a workbook's first sheet, converts each value to the type of its
 * target field and writes the rows to a table or an open dataset as one unit. RunImport drives it:
 * it checks the mappings and keys, opens an ImportSource, begins the ImportTarget, then for each
 * row converts, finds by key where the mode asks for it, and writes. A bad value, a database error
 * or a cancel ends in a rollback of the whole run, so the order begin, find, update or remove,
 * commit matters to the targets. The last part stores the same settings as sectioned text and
 * reads them back with bounds and defaults.
 */
#include "customscreens/importengine.h"

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/report/workbook.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <zip.h>

#include <cmath>
#include <limits>
#include <unordered_map>

namespace customscreens {

namespace {

const QString kSysUniqueId = QStringLiteral("SYSUNIQUEID");

// Separators are kept as text in the settings though one character counts. An empty setting gives
// a null QChar, which callers test with isNull() to mean "no separator".
QChar firstChar(const QString &Text)
{
    return Text.isEmpty() ? QChar() : Text.at(0);
}

QString quotedValue(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// ---- numbers

// The text as a plain number ("-1234.5"), or empty when it is none: the
// currency text and the thousands separator dropped, the decimal
// separator made ".".
QString plainNumberText(QString Text, const ImportDataFormats &Formats)
{
    // The steps depend on their order: currency out first, then the grouping check, then the
    // decimal separator turned into ".". With "," for thousands and "." for decimals "$1,234.50"
    // becomes "1,234.50" and then "1234.50"; with the two swapped "1.234,50" gives the same
    // result.
    Text = Text.trimmed();
    if (!Formats.currencyText.isEmpty())
        Text.remove(Formats.currencyText);
    const QChar thousands = firstChar(Formats.thousandsSeparator);
    const QChar decimal = Formats.decimalSeparator.isEmpty() ? QLatin1Char('.') : Formats.decimalSeparator.at(0);
    // When both separators are set to the same character it counts as the decimal separator and no
    // grouping is read.
    if (!thousands.isNull() && thousands != decimal && Text.contains(thousands)) {
        // Only groups of three digits before the decimal separator: "12.5"
        // with "." for thousands is no number rather than 125.
        const qsizetype point = Text.indexOf(decimal);
        const QString whole = point < 0 ? Text : Text.left(point);
        // A thousands separator after the decimal separator makes the text no number: "1.234,5" is
        // refused when "," groups thousands.
        if (Text.lastIndexOf(thousands) > (point < 0 ? Text.size() : point))
            return QString();
        const QStringList groups = whole.split(thousands);
        // The first group may have any length, the later ones need exactly three digits:
        // "1,234,567" passes, "12,34" does not.
        for (qsizetype g = 1; g < groups.size(); ++g)
            if (groups.at(g).size() != 3)
                return QString();
        Text.remove(thousands);
    }
    // The test for a stray "." comes after the thousands separator has been dropped, so "1.234,5"
    // with "." for thousands gets through while "12.5" with "," for decimals does not.
    if (decimal != QLatin1Char('.')) {
        // A "." that is not the decimal separator is no part of a number.
        if (Text.contains(QLatin1Char('.')))
            return QString();
        Text.replace(decimal, QLatin1Char('.'));
    }
    Text = Text.trimmed();
    if (Text.startsWith(QLatin1Char('+')))
        Text.remove(0, 1);
    if (Text.isEmpty())
        return QString();
    // What is left may hold one leading minus, ASCII digits and one point. Exponents such as "1e5"
    // are refused, and so are digits of other scripts, which isDigit() alone would accept. A lone
    // "-" or "." fails for want of a digit.
    qsizetype i = Text.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return QString();
    }
    return digits ? Text : QString();
}

// ---- dates

struct DatePart {
    QChar kind; // 'd', 'm', 'y'
    int width;  // digits a part without separators takes; 0: as many as there are
};

// Turns the date order setting into the day, month and year parts in the order they are read.
// readDate needs exactly three of them, so a custom pattern that gives more or fewer makes every
// date invalid.
QList<DatePart> orderParts(const ImportDataFormats &Formats)
{
    static const char *const orders[] = {"mdy", "dmy", "ymd", "ydm", "dym", "myd"};
    QList<DatePart> parts;
    if (Formats.dateOrder == doCustom) {
        const QString pattern = Formats.customDateFormat.trimmed().toLower();
        // Each run of one letter is a part and its length is the width: "dd/mm/yyyy" gives d2, m2,
        // y4. Other characters are passed over, because the separator comes from its own setting
        // and not from the pattern.
        for (qsizetype i = 0; i < pattern.size();) {
            const QChar c = pattern.at(i);
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j) == c)
                ++j;
            if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y'))
                parts << DatePart{c, int(j - i)};
            i = j;
        }
        return parts;
    }
    // The bound keeps an out-of-range order from reading past the six entries of the array.
    const char *order = orders[qBound(0, Formats.dateOrder, 5)];
    for (const char *p = order; *p; ++p) {
        const QChar c = QLatin1Char(*p);
        parts << DatePart{c, c == QLatin1Char('y') ? (Formats.fourDigitYear ? 4 : 2) : 2};
    }
    return parts;
}

// Digits is the number of characters the year was written with, not the size of its value: "49"
// gives 2049, "50" gives 1950, while "0049" stays the year 49.
int fullYear(int Year, int Digits)
{
    if (Digits > 2)
        return Year;
    // Two-digit years: this century up to 49, the last from 50.
    return Year < 50 ? 2000 + Year : 1900 + Year;
}

// Returns an invalid QDate for whatever cannot be read; callers test isValid(). The separator
// decides how the text is cut, and the parts from orderParts say which piece is day, month or
// year.
QDate readDate(const QString &Text, const ImportDataFormats &Formats)
{
    const QString text = Text.trimmed();
    const QList<DatePart> parts = orderParts(Formats);
    if (parts.size() != 3)
        return QDate();
    QStringList pieces;
    const QChar separator = firstChar(Formats.dateSeparator);
    if (!separator.isNull() && text.contains(separator)) {
        pieces = text.split(separator);
    } else {
        // Written without separators: each part as wide as the format says.
        qsizetype at = 0;
        // "310124" in the order day, month, year with a two-digit year is cut into "31", "01" and
        // "24", giving 31 January 2024. A custom part written with a single letter still takes two
        // digits here, as nothing else marks where it ends.
        for (const DatePart &p : parts) {
            const int width = p.width > 0 ? (p.kind == QLatin1Char('y') && p.width == 1 ? 2 : qMax(p.width, 2)) : 2;
            pieces << text.mid(at, width);
            at += width;
        }
        // Text longer or shorter than the widths together is refused, so left-over digits are not
        // dropped without notice.
        if (at != text.size())
            return QDate();
    }
    if (pieces.size() != 3)
        return QDate();
    int day = 0, month = 0, year = 0;
    for (qsizetype i = 0; i < 3; ++i) {
        const QString piece = pieces.at(i).trimmed();
        bool ok = false;
        const int value = piece.toInt(&ok);
        // toInt() accepts a sign, which no part of a date may have, so signed pieces are refused
        // separately.
        if (!ok || piece.isEmpty() || piece.startsWith(QLatin1Char('-')) || piece.startsWith(QLatin1Char('+')))
            return QDate();
        const QChar kind = parts.at(i).kind;
        if (kind == QLatin1Char('d'))
            day = value;
        else if (kind == QLatin1Char('m'))
            month = value;
        else
            year = fullYear(value, int(piece.size()));
    }
    // QDate checks the calendar itself: 31 February comes out invalid, and the caller reports it
    // like any other text that is no date.
    return QDate(year, month, day);
}

// Reads hours and minutes, with optional seconds, fraction and AM or PM, and returns an invalid
// QTime for anything else. Without a separator in the settings ":" is used.
QTime readTime(const QString &Text, const ImportDataFormats &Formats)
{
    const QChar separator = Formats.timeSeparator.isEmpty() ? QLatin1Char(':') : Formats.timeSeparator.at(0);
    QString text = Text.trimmed();
    bool pm = false;
    bool am = false;
    if (text.endsWith(QLatin1String("PM"), Qt::CaseInsensitive))
        pm = true;
    else if (text.endsWith(QLatin1String("AM"), Qt::CaseInsensitive))
        am = true;
    // The suffix goes before the split, otherwise the last piece would be "30 PM" and fail as a
    // number.
    if (pm || am)
        text = text.chopped(2).trimmed();
    const QStringList pieces = text.split(separator);
    if (pieces.size() < 2 || pieces.size() > 3)
        return QTime();
    int values[3] = {0, 0, 0};
    int ms = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString piece = pieces.at(i).trimmed();
        if (i == 2 && piece.contains(QLatin1Char('.'))) {
            const qsizetype dot = piece.indexOf(QLatin1Char('.'));
            bool ok = false;
            // The fraction is padded or cut to three digits to become milliseconds: ".5" gives
            // 500, ".0425" gives 42.
            ms = piece.mid(dot + 1).left(3).leftJustified(3, QLatin1Char('0')).toInt(&ok);
            if (!ok)
                return QTime();
            piece = piece.left(dot);
        }
        bool ok = false;
        values[i] = piece.toInt(&ok);
        if (!ok || piece.isEmpty() || piece.startsWith(QLatin1Char('-')) || piece.startsWith(QLatin1Char('+')))
            return QTime();
    }
    if (pm || am) {
        if (values[0] < 1 || values[0] > 12)
            return QTime();
        // The remainder turns 12 into 0 before the afternoon is added: 12:30 AM is 00:30, 12:30 PM
        // is 12:30 and 1:05 PM is 13:05.
        values[0] = values[0] % 12 + (pm ? 12 : 0);
    }
    return QTime(values[0], values[1], values[2], ms);
}

// The first blank parts date from time, so "31/01/2024 1:05 PM" keeps its PM with the time. A date
// alone means midnight; a time that cannot be read makes the whole value invalid rather than
// falling back to midnight.
QDateTime readDateTime(const QString &Text, const ImportDataFormats &Formats)
{
    const QString text = Text.trimmed();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QDate date = readDate(blank < 0 ? text : text.left(blank), Formats);
    if (!date.isValid())
        return QDateTime();
    if (blank < 0)
        return QDateTime(date, QTime(0, 0));
    const QTime time = readTime(text.mid(blank + 1), Formats);
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

bool isWholeType(db::FieldType Type)
{
    return Type == db::FieldType::SmallInt || Type == db::FieldType::Integer || Type == db::FieldType::BigInt;
}

// A workbook's number as the text a text field takes.
QString cellText(const QVariant &Value)
{
    if (Value.typeId() == QMetaType::Double)
        return report::workbookNumberText(Value.toDouble());
    if (Value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = Value.toDateTime();
        // A date cell without a time is written as a plain date, so a text field does not receive
        // a trailing "00:00:00".
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate) : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (Value.typeId() == QMetaType::Bool)
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return Value.toString();
}

} // namespace

// Modes that look up an existing row before acting. RunImport refuses them without a mapped key
// field; for the other modes it leaves the key fields unread.
bool ImportModeNeedsKeys(int Mode)
{
    return Mode == imUpdate || Mode == imAppendUpdate || Mode == imDelete || Mode == imAppendNew;
}

QString ImportModeName(int Mode)
{
    switch (Mode) {
    case imAppend: return QStringLiteral("Append");
    case imUpdate: return QStringLiteral("Update");
    case imAppendUpdate: return QStringLiteral("Append / Update");
    case imDelete: return QStringLiteral("Delete");
    case imCopy: return QStringLiteral("Copy");
    case imAppendNew: return QStringLiteral("Append New");
    }
    return QString();
}

// Converts one source value for one field. False means the value is refused, with the reason in
// Why worded to follow the quoted value in RunImport's message. True with a null Out means the
// source was empty; RunImport leaves such a field out of a new row but writes the null on an
// update.
bool ConvertImportValue(const QVariant &Value, const db::FieldDef &Field, const ImportDataFormats &Formats,
                        QVariant &Out, QString &Why)
{
    Out = QVariant();
    const db::FieldType type = Field.type;
    // Values a workbook holds with their kind go in as they are.
    if (Value.typeId() == QMetaType::Double && db::isNumericType(type)) {
        const double number = Value.toDouble();
        if (isWholeType(type)) {
            // The comparison with floor() also catches NaN, and the bound catches infinities and
            // numbers beyond 64 bits. The bound lies a little under the largest qint64, so the
            // cast below is defined.
            if (number != std::floor(number) || std::fabs(number) > 9.2e18) {
                Why = QStringLiteral("is not a whole number");
                return false;
            }
            Out = qint64(number);
        } else if (type == db::FieldType::Numeric) {
            Out = QVariant::fromValue(db::Decimal::fromDouble(number));
        } else {
            Out = number;
        }
        return true;
    }
    if (Value.typeId() == QMetaType::QDateTime
        && (type == db::FieldType::Date || type == db::FieldType::Timestamp || type == db::FieldType::Time)) {
        const QDateTime dt = Value.toDateTime();
        // A date field drops the time of the cell and a time field drops its date. The date and
        // time settings play no part, since the workbook already says what the value is.
        Out = type == db::FieldType::Date ? QVariant(dt.date()) : type == db::FieldType::Time ? QVariant(dt.time()) : QVariant(dt);
        return true;
    }
    // From here on workbook values and CSV fields share one path as text, for instance a number
    // bound for a text field or a true-or-false cell.
    const QString text = cellText(Value);
    if (text.trimmed().isEmpty())
        return true;
    // Flags kept as whole numbers take the true and false words too.
    if (isWholeType(type) && Field.domain.startsWith(QLatin1String("BOOLEAN"), Qt::CaseInsensitive)) {
        // A field whose domain name starts with BOOLEAN stores 1 or 0. Text that is neither word
        // falls through to the number reading below, so "1" and "0" in the file work too.
        if (text.trimmed().compare(Formats.trueWord.trimmed(), Qt::CaseInsensitive) == 0) {
            Out = 1;
            return true;
        }
        if (text.trimmed().compare(Formats.falseWord.trimmed(), Qt::CaseInsensitive) == 0) {
            Out = 0;
            return true;
        }
    }
    switch (type) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Numeric:
    case db::FieldType::Float:
    case db::FieldType::Double: {
        const QString plain = plainNumberText(text, Formats);
        db::Decimal number;
        // The text is parsed as a decimal even for whole and floating types, so one check decides
        // for all of them whether it is a number.
        if (plain.isEmpty() || !db::Decimal::fromString(plain, &number)) {
            Why = QStringLiteral("is not a number");
            return false;
        }
        if (isWholeType(type)) {
            bool ok = false;
            // Whole fields refuse any decimal point in text, so "12.0" from a CSV file fails here,
            // whereas a workbook number 12.0 was accepted further up.
            const qint64 whole = plain.toLongLong(&ok);
            const qint64 limit = type == db::FieldType::SmallInt ? 32767
                                 : type == db::FieldType::Integer ? std::numeric_limits<qint32>::max()
                                                                  : std::numeric_limits<qint64>::max();
            // The lower end is one further from zero than the upper: a SmallInt takes -32768 to
            // 32767. For BigInt the expression gives exactly the smallest qint64 without
            // overflowing.
            if (!ok || whole > limit || whole < -limit - 1) {
                Why = QStringLiteral("is not a whole number the field can hold");
                return false;
            }
            Out = whole;
        } else if (type == db::FieldType::Numeric) {
            Out = QVariant::fromValue(number);
        } else {
            Out = plain.toDouble();
        }
        return true;
    }
    case db::FieldType::Date: {
        const QDate date = readDate(text, Formats);
        if (!date.isValid()) {
            Why = QStringLiteral("is not a date");
            return false;
        }
        Out = date;
        return true;
    }
    case db::FieldType::Time: {
        const QTime time = readTime(text, Formats);
        if (!time.isValid()) {
            Why = QStringLiteral("is not a time");
            return false;
        }
        Out = time;
        return true;
    }
    case db::FieldType::Timestamp: {
        const QDateTime dt = readDateTime(text, Formats);
        if (!dt.isValid()) {
            Why = QStringLiteral("is not a date");
            return false;
        }
        Out = dt;
        return true;
    }
    case db::FieldType::Boolean: {
        const QString word = text.trimmed();
        if (word.compare(Formats.trueWord.trimmed(), Qt::CaseInsensitive) == 0)
            Out = true;
        else if (word.compare(Formats.falseWord.trimmed(), Qt::CaseInsensitive) == 0)
            Out = false;
        else {
            Why = QStringLiteral("is neither %1 nor %2").arg(quotedValue(Formats.trueWord), quotedValue(Formats.falseWord));
            return false;
        }
        return true;
    }
    case db::FieldType::Char:
    case db::FieldType::VarChar:
        // Text that is too long stops the import instead of being cut. A size of 0 means the
        // length is unknown or does not apply and is not checked.
        if (Field.size > 0 && text.size() > Field.size) {
            Why = QStringLiteral("is longer than the %1 characters the field holds").arg(Field.size);
            return false;
        }
        // Text goes in untrimmed: blanks around it are kept, although text of blanks alone was
        // already taken as empty.
        Out = text;
        return true;
    case db::FieldType::BlobText:
        Out = text;
        return true;
    case db::FieldType::BlobBinary:
        Out = text.toUtf8();
        return true;
    case db::FieldType::Unknown:
        break;
    }
    // A field whose type is not known gets the text as it stands and leaves the judgement to the
    // database.
    Out = text;
    return true;
}

// Column is counted from 0. There is no zero digit in this numbering, hence the "- 1" in each
// step: 25 gives "Z", and 26 starts with n = 27, which yields "A", then n = 1 and a second "A", so
// "AA".
QString ColumnLetters(int Column)
{
    QString letters;
    for (int n = Column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Turns the source side of a mapping line into a column counted from 0, or -1 when it names none.
// Workbooks use letters, the reverse of ColumnLetters ("AA" is 27, so 26); text files use "Field"
// with a number from 1 ("Field3" is 2).
int SourceColumn(const QString &Source, bool Workbook)
{
    const QString source = Source.trimmed();
    if (Workbook) {
        // Three letters at most, which covers columns up to "ZZZ" and keeps the sum below far from
        // overflowing an int.
        if (source.isEmpty() || source.size() > 3)
            return -1;
        int n = 0;
        for (const QChar c : source) {
            const QChar u = c.toUpper();
            if (u < QLatin1Char('A') || u > QLatin1Char('Z'))
                return -1;
            n = n * 26 + (u.unicode() - 'A' + 1);
        }
        return n - 1;
    }
    if (!source.startsWith(QLatin1String("Field"), Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = source.mid(5).trimmed().toInt(&ok);
    return ok && n > 0 ? n - 1 : -1;
}

// Goes by the file's suffix alone. ReadWorkbookRows uses the answer to choose between the package
// reader, with its check first, and the binary one.
bool IsOoxmlWorkbookName(const QString &Path)
{
    static const QStringList ooxml{QStringLiteral(".XLSX"), QStringLiteral(".XLSM"), QStringLiteral(".XLTX"),
                                   QStringLiteral(".XLTM"), QStringLiteral(".XLAX"), QStringLiteral(".XLAM"),
                                   QStringLiteral(".XLSB"), QStringLiteral(".XLTB"), QStringLiteral(".XLAB")};
    return ooxml.contains(QLatin1Char('.') + QFileInfo(Path).suffix().toUpper());
}

// ---- workbooks

namespace {

const QString kTooLarge = QStringLiteral("The workbook is too large or damaged");
const QString kCouldNotRead = QStringLiteral("The workbook could not be read: ");

// Limits for checkPackage: at most 1 GiB unpacked in total, and at most 100 times the packed size
// once the total passes 1 MiB. A package of 400 KiB that declares 50 MiB stands at 128 to 1 and is
// refused.
constexpr quint64 kMaxUnpacked = quint64(1) << 30;
constexpr quint64 kMaxRatio = 100;
// Below this a package cannot hurt, whatever it unpacks to.
constexpr quint64 kRatioFloor = quint64(1) << 20;

// The package's parts looked at before anything is unpacked whole.
void checkPackage(const QString &Path)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(Path).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw ImportError(kCouldNotRead + why);
    }
    // Several checks below throw. This guard releases the archive on each way out, and discards
    // rather than closes because nothing is to be written back.
    struct Closer {
        zip_t *z;
        ~Closer() { zip_discard(z); }
    } closer{zip};
    quint64 unpacked = 0;
    quint64 packed = 0;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // A part that does not declare its size cannot be counted towards the limits, so the
        // package is refused.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw ImportError(kTooLarge);
        unpacked += st.size;
        // Without a known packed size a part counts as if it were not compressed, which leaves it
        // no weight in favour of a high ratio.
        packed += (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : st.size;
        if (unpacked > kMaxUnpacked)
            throw ImportError(kTooLarge);
    }
    // Small packages are exempt because short, repetitive XML can compress very well. The lower
    // bound of 1 on the packed size keeps the limit above zero.
    if (unpacked > kRatioFloor && unpacked > kMaxRatio * qMax<quint64>(packed, 1))
        throw ImportError(kTooLarge);
    // The XML parts may not declare a document type (entities that expand).
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(zip, zip_uint64_t(i), 0);
        const QString part = name ? QString::fromUtf8(name) : QString();
        if (!part.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
            && !part.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive))
            continue;
        zip_file_t *file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!file)
            throw ImportError(kTooLarge);
        QByteArray tail;
        char buffer[65536];
        bool doctype = false;
        zip_int64_t got;
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
            // The end of the previous block is put in front of the new one so that a declaration
            // split across two reads is still found. The marker has 9 characters, so the 16 bytes
            // kept are enough.
            QByteArray chunk = tail + QByteArray(buffer, qsizetype(got));
            if (chunk.toUpper().contains("<!DOCTYPE")) {
                doctype = true;
                break;
            }
            tail = chunk.right(16);
        }
        zip_fclose(file);
        // The file is closed before this test so that throwing does not leave it open. A negative
        // count is a read error and ends the import as well.
        if (doctype || got < 0)
            throw ImportError(kTooLarge);
    }
}

// The first sheet through our own readers: Extension ".xlsx" for an Office
// Open XML package (checked first), ".xls" for a binary workbook.
WorkbookRows readSheet(const QString &Path, const QString &Extension, int MaxRows)
{
    report::Workbook book;
    QString why;
    if (!book.loadAs(Path, Extension, &why))
        throw ImportError(kCouldNotRead + why);
    const report::WorkbookSheet &sheet = book.sheet(0);
    WorkbookRows result;
    // MaxRows of 0 or less means the whole sheet; a preview can ask for the first rows alone.
    const int rows = MaxRows > 0 ? qMin(MaxRows, sheet.rowCount()) : sheet.rowCount();
    result.columnCount = sheet.columnCount();
    result.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVector<QVariant> values(result.columnCount);
        for (int c = 0; c < result.columnCount; ++c) {
            // An absent cell leaves an invalid QVariant in its place, which cellText turns into
            // empty text and ConvertImportValue into null. The columns keep their positions.
            const report::WorkbookCell *cell = sheet.cell(r, c);
            if (!cell)
                continue;
            switch (cell->kind) {
            case report::CellKind::Number:
                // Number cells stay doubles and date cells become QDateTime, so ConvertImportValue
                // can take them directly without the separator and date order settings.
                values[c] = cell->number;
                break;
            case report::CellKind::DateTime:
                values[c] = report::serialToDateTime(cell->number);
                break;
            case report::CellKind::Formula:
                values[c] = cell->text;
                break;
            // Cells of plain text that read exactly "TRUE" or "FALSE" become booleans too, so in a
            // text field they arrive as "True" and "False".
            case report::CellKind::Text:
                // Both readers give a true-or-false cell as "TRUE" or "FALSE".
                if (cell->text == QLatin1String("TRUE") || cell->text == QLatin1String("FALSE"))
                    values[c] = cell->text == QLatin1String("TRUE");
                else
                    values[c] = cell->text;
                break;
            }
        }
        result.rows << values;
    }
    return result;
}

// Cells that hold nothing but blanks count as empty, so a row that is merely formatted is not
// imported.
bool blankValues(const QVector<QVariant> &Values)
{
    for (const QVariant &v : Values)
        if (!cellText(v).trimmed().isEmpty())
            return false;
    return true;
}

// ---- sources

class TextSource final : public ImportSource {
public:
    // Delivers the records of a CSV text as strings, one per call. The delimiter is fixed as a
    // comma; the qualifier and record separator come from the settings.
    TextSource(const QString &Text, const ImportSettings &Settings)
        : m_reader(Text, report::DelimitedOptions{.delimiter = QLatin1Char(','),
                                                  .qualifier = Settings.textQualifier,
                                                  .separator = Settings.recordSeparator}),
          m_firstRow(Settings.firstRow)
    {
    }
    bool next(int &Row, QVector<QVariant> &Values) override
    {
        QStringList fields;
        try {
            while (m_reader.next(fields, Row)) {
                // Row is set by the reader for skipped records as well, so row numbers in error
                // messages refer to the file and not to the count of imported records.
                if (Row < m_firstRow || report::isBlankRecord(fields))
                    continue;
                Values.clear();
                Values.reserve(fields.size());
                for (const QString &f : std::as_const(fields))
                    Values << f;
                return true;
            }
        } catch (const report::DelimitedTextError &e) {
            // The reader's own exception type is turned into ImportError here, so RunImport has
            // one kind of error text to deal with.
            throw ImportError(e.text());
        }
        return false;
    }

private:
    report::DelimitedTextReader m_reader;
    int m_firstRow;
};

// Delivers the rows of a sheet that is already in memory. FirstRow counts from 1 and m_at from 0,
// so a first row of 2 starts at index 1 and passes over a heading row; values under 1 start at the
// top.
class WorkbookSource final : public ImportSource {
public:
    WorkbookSource(WorkbookRows Rows, int FirstRow) : m_rows(std::move(Rows)), m_at(qMax(FirstRow, 1) - 1) {}
    bool next(int &Row, QVector<QVariant> &Values) override
    {
        while (m_at < m_rows.rows.size()) {
            const int at = m_at++;
            if (blankValues(m_rows.rows.at(at)))
                continue;
            // The row number is the sheet's own, counted from 1, with blank rows included, so a
            // message points to the row the user sees.
            Row = at + 1;
            Values = m_rows.rows.at(at);
            return true;
        }
        return false;
    }

private:
    WorkbookRows m_rows;
    int m_at;
};

} // namespace

WorkbookRows ReadWorkbookRows(const QString &Path, int MaxRows)
{
    if (!QFileInfo(Path).isFile())
        throw ImportError(QStringLiteral("The file you have selected could not be found"));
    if (!IsOoxmlWorkbookName(Path))
        return readSheet(Path, QStringLiteral(".xls"), MaxRows);
    // The check has to come before readSheet, because loading the workbook is what unpacks the
    // parts.
    checkPackage(Path);
    return readSheet(Path, QStringLiteral(".xlsx"), MaxRows);
}

// Both kinds are read into memory here, before RunImport begins its target, so a missing or
// unreadable file is reported without the target having been touched.
std::unique_ptr<ImportSource> OpenImportSource(const ImportSettings &Settings)
{
    if (Settings.workbook)
        return std::make_unique<WorkbookSource>(ReadWorkbookRows(Settings.sourceFileName), Settings.firstRow);
    if (!QFileInfo(Settings.sourceFileName).isFile())
        throw ImportError(QStringLiteral("The file you have selected could not be found"));
    try {
        return std::make_unique<TextSource>(report::readTextFile(Settings.sourceFileName), Settings);
    } catch (const report::DelimitedTextError &e) {
        throw ImportError(e.text());
    }
}

// ---- targets

bool IsImportableField(const QString &Name)
{
    // The row's identity and its created and modified stamps may not be written by an import.
    // RunImport refuses a mapping onto one of them, apart from SYSUNIQUEID, which it accepts for
    // finding rows.
    static const QStringList never{QStringLiteral("RECID"), kSysUniqueId, QStringLiteral("SYSDATECREATED"),
                                   QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSDATEMODIFIED"),
                                   QStringLiteral("SYSUSERMODIFIED")};
    return !never.contains(Name.trimmed().toUpper());
}

bool IsImportKeyField(const QString &Name)
{
    return IsImportableField(Name) || Name.trimmed().compare(kSysUniqueId, Qt::CaseInsensitive) == 0;
}

namespace {

// Writes to a database table through its own statements. begin() must run before the other writing
// calls, which take their transaction from m_unit; update() and remove() act on the row the last
// find() left in m_found.
class TableTarget final : public ImportTarget {
public:
    TableTarget(db::Database &Database, db::Transaction *Transaction, const QString &Table)
        : m_database(Database), m_transaction(Transaction), m_table(Table.trimmed().toUpper())
    {
        // The columns as the catalogue names them: only these are ever
        // spliced into a statement.
        db::Query columns(&m_database,
                          QStringLiteral("select trim(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                                         "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, F.RDB$COMPUTED_BLR, "
                                         "trim(RF.RDB$FIELD_SOURCE) "
                                         "from RDB$RELATION_FIELDS RF "
                                         "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                         "join RDB$RELATIONS R on R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                         "where RF.RDB$RELATION_NAME = :T and R.RDB$VIEW_BLR is null "
                                         "and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 "
                                         "order by RF.RDB$FIELD_POSITION"),
                          m_transaction);
        columns.setParam(QStringLiteral("T"), m_table);
        columns.execute();
        while (columns.next()) {
            // Computed columns stay out of m_fields, so a mapping onto one is refused as an
            // unknown field.
            if (!columns.value(5).isNull())
                continue; // computed: nothing to write
            db::FieldDef def;
            def.name = columns.value(0).toString();
            def.type = typeOf(columns.value(1).toInt(), columns.value(2).toInt(), columns.value(3).toInt());
            def.size = columns.value(4).toInt();
            // The database stores the scale as a negative power of ten: -2 in the catalogue
            // becomes 2 decimals here.
            def.scale = -columns.value(3).toInt();
            def.relation = m_table;
            def.origin = def.name;
            def.domain = columns.value(6).toString();
            m_fields << def;
        }
        columns.close();
        // The query returns nothing for an unknown name, a view or a system table, so all of them
        // end here. Only a name that passes this test is spliced into the statements below.
        if (m_fields.isEmpty() || m_table == QLatin1String("USERMASTER"))
            throw ImportError(QStringLiteral("Table \"%1\" cannot be imported into").arg(Table));
    }

    QString name() const override { return m_table; }
    QVector<db::FieldDef> fields() const override { return m_fields; }

    void begin() override { m_unit = std::make_unique<db::UnitOfWork>(m_transaction); }
    void deleteAll() override
    {
        db::Query q(&m_database, QStringLiteral("delete from ") + m_table, m_unit->transaction());
        q.execute();
    }
    bool find(const QStringList &Keys, const QVariantList &Values) override
    {
        // The statement is built from the keys of the first call and reused, so the same key list
        // must be given for the whole run, as RunImport does.
        if (!m_find) {
            QStringList where;
            for (const QString &k : Keys)
                where << checked(k) + QStringLiteral(" is not distinct from :") + paramOf(k);
            // When several records share the key one of them is taken, and the update or delete
            // that follows touches that record alone.
            m_find = std::make_unique<db::Query>(&m_database,
                                                 QStringLiteral("select first 1 SYSUNIQUEID from ") + m_table
                                                     + QStringLiteral(" where ") + where.join(QStringLiteral(" and ")),
                                                 m_unit->transaction());
        }
        for (qsizetype i = 0; i < Keys.size(); ++i)
            m_find->setParam(paramOf(Keys.at(i)), Values.value(i));
        m_find->execute();
        const bool found = m_find->next();
        // A miss clears m_found, so the identity of an earlier row cannot be used by a later
        // update or delete.
        m_found = found ? m_find->value(0) : QVariant();
        m_find->close();
        return found;
    }
    void add(const QVector<QPair<QString, QVariant>> &Values) override
    {
        QStringList names;
        for (const auto &[n, v] : Values)
            names << checked(n);
        const QString key = names.join(QLatin1Char(','));
        // One statement is kept per set of columns. RunImport leaves empty values out of a new
        // row, so rows filled differently need different statements: "A,B" for one and "A" for the
        // next.
        std::unique_ptr<db::Query> &insert = m_inserts[key];
        if (!insert) {
            QStringList params;
            for (const QString &n : std::as_const(names))
                params << QLatin1Char(':') + paramOf(n);
            // A row without any value left still counts as a row and is added with the table's
            // defaults.
            const QString sql = names.isEmpty()
                                    ? QStringLiteral("insert into ") + m_table + QStringLiteral(" default values")
                                    : QStringLiteral("insert into ") + m_table + QStringLiteral(" (") + key
                                          + QStringLiteral(") values (") + params.join(QLatin1Char(',')) + QLatin1Char(')');
            insert = std::make_unique<db::Query>(&m_database, sql, m_unit->transaction());
        }
        for (const auto &[n, v] : Values)
            insert->setParam(paramOf(n), v);
        insert->execute();
    }
    void update(const QVector<QPair<QString, QVariant>> &Values) override
    {
        // Reached when SYSUNIQUEID is the one mapped column: it finds the row, but there is
        // nothing to set, and a statement with an empty "set" would be invalid.
        if (Values.isEmpty())
            return;
        QStringList sets;
        for (const auto &[n, v] : Values)
            sets << checked(n) + QStringLiteral(" = :") + paramOf(n);
        const QString key = sets.join(QLatin1Char(','));
        std::unique_ptr<db::Query> &update = m_updates[key];
        if (!update)
            update = std::make_unique<db::Query>(&m_database,
                                                 QStringLiteral("update ") + m_table + QStringLiteral(" set ") + key
                                                     + QStringLiteral(" where SYSUNIQUEID = :OLD_SYSUNIQUEID"),
                                                 m_unit->transaction());
        for (const auto &[n, v] : Values)
            update->setParam(paramOf(n), v);
        update->setParam(QStringLiteral("OLD_SYSUNIQUEID"), m_found);
        update->execute();
    }
    void remove() override
    {
        if (!m_delete)
            m_delete = std::make_unique<db::Query>(&m_database,
                                                   QStringLiteral("delete from ") + m_table
                                                       + QStringLiteral(" where SYSUNIQUEID = :OLD_SYSUNIQUEID"),
                                                   m_unit->transaction());
        m_delete->setParam(QStringLiteral("OLD_SYSUNIQUEID"), m_found);
        m_delete->execute();
    }
    void commit() override
    {
        // The statements belong to the unit's transaction, so they are let go before it ends.
        release();
        // If the commit throws, m_unit is still there and the rollback() that RunImport then calls
        // can undo the work.
        m_unit->commit();
        m_unit.reset();
    }
    void rollback() override
    {
        release();
        if (m_unit)
            m_unit->rollback();
        m_unit.reset();
    }

private:
    static db::FieldType typeOf(int Type, int SubType, int Scale)
    {
        switch (Type) {
        // Numeric columns are stored as whole numbers with a negative scale, so the scale and not
        // the type code tells a Numeric from a plain integer.
        case 7: return Scale < 0 ? db::FieldType::Numeric : db::FieldType::SmallInt;
        case 8: return Scale < 0 ? db::FieldType::Numeric : db::FieldType::Integer;
        case 16: return Scale < 0 ? db::FieldType::Numeric : db::FieldType::BigInt;
        case 10: return db::FieldType::Float;
        case 27: return db::FieldType::Double;
        case 12: return db::FieldType::Date;
        case 13: return db::FieldType::Time;
        case 35: return db::FieldType::Timestamp;
        case 23: return db::FieldType::Boolean;
        case 14: return db::FieldType::Char;
        case 37: return db::FieldType::VarChar;
        case 261: return SubType == 1 ? db::FieldType::BlobText : db::FieldType::BlobBinary;
        }
        // Types without a counterpart here become Unknown; ConvertImportValue passes text through
        // for those.
        return db::FieldType::Unknown;
    }
    // A name is spliced only when it is one of the table's columns.
    QString checked(const QString &Name) const
    {
        const QString upper = Name.trimmed().toUpper();
        for (const db::FieldDef &f : m_fields)
            if (f.name == upper)
                return upper;
        // Field names come from mapping lines, which can be loaded from a settings file, so a name
        // that is no column stops the import instead of reaching the SQL text.
        throw ImportError(QStringLiteral("The table %1 has no column \"%2\"").arg(m_table, Name));
    }
    // The prefix keeps column parameters apart from OLD_SYSUNIQUEID: a column with that very name
    // would become P_OLD_SYSUNIQUEID.
    static QString paramOf(const QString &Name) { return QStringLiteral("P_") + Name.trimmed().toUpper(); }
    void release()
    {
        m_find.reset();
        m_delete.reset();
        m_inserts.clear();
        m_updates.clear();
    }

    db::Database &m_database;
    db::Transaction *m_transaction;
    QString m_table;
    QVector<db::FieldDef> m_fields;
    std::unique_ptr<db::UnitOfWork> m_unit;
    std::unique_ptr<db::Query> m_find, m_delete;
    std::unordered_map<QString, std::unique_ptr<db::Query>> m_inserts, m_updates;
    QVariant m_found;
};

// Writes through an open dataset that the caller owns and must keep alive for the run. The
// dataset's current record carries the state between calls: find() moves to it, and update() and
// remove() act on it, so nothing may move the cursor in between.
class DataSetTarget final : public ImportTarget {
public:
    explicit DataSetTarget(db::DataSet *DataSet) : m_dataSet(DataSet)
    {
        if (!m_dataSet || !m_dataSet->isActive())
            throw ImportError(QStringLiteral("The import has no open dataset to write to"));
    }
    QString name() const override
    {
        if (auto *sql = qobject_cast<db::SqlDataSet *>(m_dataSet); sql && !sql->updateTable().isEmpty())
            return sql->updateTable();
        return m_dataSet->objectName();
    }
    QVector<db::FieldDef> fields() const override { return m_dataSet->fieldDefs(); }
    void begin() override
    {
        // What undoes the run depends on the dataset: a unit on the update transaction for an SQL
        // one, a copy of the full contents for a memory table.
        if (auto *sql = qobject_cast<db::SqlDataSet *>(m_dataSet))
            m_unit = std::make_unique<db::UnitOfWork>(sql->updateTransaction());
        else if (auto *mem = qobject_cast<db::MemTable *>(m_dataSet))
            m_snapshot = mem->saveToBytes();
    }
    void deleteAll() override
    {
        m_dataSet->first();
        // Deletes record by record through the dataset, so the loop relies on each deletion making
        // it shorter.
        while (!m_dataSet->isEmpty())
            m_dataSet->deleteRecord();
    }
    bool find(const QStringList &Keys, const QVariantList &Values) override
    {
        return m_dataSet->locate(Keys, Values);
    }
    void add(const QVector<QPair<QString, QVariant>> &Values) override
    {
        m_dataSet->append();
        write(Values);
    }
    void update(const QVector<QPair<QString, QVariant>> &Values) override
    {
        m_dataSet->edit();
        write(Values);
    }
    void remove() override { m_dataSet->deleteRecord(); }
    void commit() override
    {
        if (m_unit)
            m_unit->commit();
        m_unit.reset();
    }
    void rollback() override
    {
        // An edit still open is dropped first, since the data under it is about to be replaced.
        if (m_dataSet->isEditing())
            m_dataSet->cancel();
        if (m_unit) {
            m_unit->rollback();
            m_unit.reset();
            // The rows it holds as the database holds them again.
            m_dataSet->reopen();
        } else if (auto *mem = qobject_cast<db::MemTable *>(m_dataSet); mem && !m_snapshot.isEmpty()) {
            // Loading brings back the fields with their rows; the labels
            // and flags the owner gave them stay.
            QHash<QString, QString> labels;
            for (const QString &n : mem->fieldNames())
                labels.insert(n, mem->fieldByName(n).displayLabel);
            mem->loadFromBytes(m_snapshot);
            for (auto it = labels.constBegin(); it != labels.constEnd(); ++it)
                if (db::Field *f = mem->findField(it.key()))
                    f->displayLabel = it.value();
        }
    }

private:
    void write(const QVector<QPair<QString, QVariant>> &Values)
    {
        try {
            for (const auto &[n, v] : Values)
                m_dataSet->fieldByName(n).setValue(v);
            m_dataSet->post();
        } catch (...) {
            // A failed post leaves the dataset in edit mode. Cancelling returns it to browsing,
            // and the error goes on to RunImport, which adds the row number.
            if (m_dataSet->isEditing())
                m_dataSet->cancel();
            throw;
        }
    }

    db::DataSet *m_dataSet;
    std::unique_ptr<db::UnitOfWork> m_unit;
    QByteArray m_snapshot;
};

} // namespace

std::unique_ptr<ImportTarget> MakeTableTarget(db::Database &Database, db::Transaction *Transaction,
                                              const QString &Table)
{
    return std::make_unique<TableTarget>(Database, Transaction, Table);
}

std::unique_ptr<ImportTarget> MakeDataSetTarget(db::DataSet *DataSet)
{
    return std::make_unique<DataSetTarget>(DataSet);
}

// ---- the run

void ImportErrorLines::add(const QString &Message)
{
    // The heading and a blank line are added with the first message, so an empty list means no
    // errors. Messages are numbered from 1: "#1: ...".
    if (m_lines.isEmpty())
        m_lines << QStringLiteral("**** IMPORTING ERRORS ****") << QString();
    ++m_count;
    m_lines << QLatin1Char('#') + QString::number(m_count) + QStringLiteral(": ") + Message;
}

namespace {

// One checked mapping: a copy of the target field and the source column, counted from 0.
struct MappedColumn {
    db::FieldDef field;
    int column = -1;
};

QString errorText(const std::exception &E)
{
    if (const auto *i = dynamic_cast<const ImportError *>(&E))
        return i->text();
    return QString::fromUtf8(E.what());
}

} // namespace

// Checks the settings, opens the source and only then begins the target, so mistakes in the
// settings cost nothing. Errors of the run come back in the result and through the observer. After
// a failure or cancel the statistics still show how far the run came, although the rows were taken
// back.
ImportResult RunImport(const ImportSettings &Settings, ImportTarget &Target, const ImportObserver &Observer)
{
    ImportResult result;
    ImportStatistics &stats = result.statistics;
    // The single way out for failures: counts it, reports the message, and shows the final
    // figures. The observer's answer is ignored here because there is nothing left to cancel.
    const auto fail = [&](const QString &Message) {
        ++stats.failed;
        if (Observer.error)
            Observer.error(Message);
        result.outcome = ImportOutcome::Failed;
        result.resultText = QStringLiteral("The import failed; nothing was imported");
        if (Observer.progress)
            Observer.progress(stats);
        return result;
    };

    // What goes where, checked before anything is read or written.
    const QVector<db::FieldDef> fields = Target.fields();
    // The pointer returned points into the local list of fields, which does not change for the
    // rest of the run.
    const auto fieldOf = [&](const QString &Name) -> const db::FieldDef * {
        for (const db::FieldDef &f : fields)
            if (f.name.compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    };
    QVector<MappedColumn> mapped;
    bool keyOnly = false;
    for (const QString &line : Settings.mappings) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without "=" or without a destination before it is not a mapping and is passed
        // over; a line with a wrong name or source stops the run.
        if (eq <= 0)
            continue;
        const QString dest = line.left(eq).trimmed();
        // SYSUNIQUEID is never written: its column only finds rows.
        if (dest.compare(kSysUniqueId, Qt::CaseInsensitive) == 0 && fieldOf(dest)) {
            keyOnly = true;
            continue;
        }
        const db::FieldDef *field = fieldOf(dest);
        if (!field || !IsImportableField(dest))
            return fail(QStringLiteral("The column \"%1\" cannot be imported into %2").arg(dest, Target.name()));
        const int column = SourceColumn(line.mid(eq + 1), Settings.workbook);
        if (column < 0)
            return fail(QStringLiteral("The mapping \"%1\" names no column of the file").arg(line));
        mapped << MappedColumn{*field, column};
    }
    // SYSUNIQUEID alone is enough for a mode with keys, for instance a delete by a list of
    // identities. For a plain append it would leave nothing to write.
    if (mapped.isEmpty() && !(keyOnly && ImportModeNeedsKeys(Settings.mode)))
        return fail(QStringLiteral("Please map at least one field for importing"));
    QStringList keys;
    QVector<int> keyColumns;
    if (ImportModeNeedsKeys(Settings.mode)) {
        for (const QString &k : Settings.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = k.trimmed();
            if (key.isEmpty())
                continue;
            if (!fieldOf(key) || !IsImportKeyField(key))
                return fail(QStringLiteral("The key field \"%1\" is not a field of %2").arg(key, Target.name()));
            // "at" carries three cases: 0 and up is an index into mapped, -1 means not mapped, and
            // -2 and below holds a source column for SYSUNIQUEID, which is absent from mapped.
            int at = -1;
            for (int i = 0; i < mapped.size(); ++i)
                if (mapped.at(i).field.name.compare(key, Qt::CaseInsensitive) == 0)
                    at = i;
            // SYSUNIQUEID is never written, so its mapping comes from the
            // mapping lines as a key only.
            if (at < 0 && key.compare(kSysUniqueId, Qt::CaseInsensitive) == 0) {
                for (const QString &line : Settings.mappings)
                    if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                        at = -2 - SourceColumn(line.section(QLatin1Char('='), 1), Settings.workbook);
            }
            if (at == -1)
                return fail(QStringLiteral("The key field \"%1\" is not mapped").arg(key));
            // The name is taken as the target spells it, not as the settings do.
            keys << fieldOf(key)->name;
            keyColumns << at;
        }
        if (keys.isEmpty())
            return fail(QStringLiteral("You must supply at least one key field for this import mode"));
    }

    std::unique_ptr<ImportSource> source;
    try {
        source = OpenImportSource(Settings);
    } catch (const std::exception &e) {
        return fail(errorText(e));
    }

    QElapsedTimer sinceShown;
    sinceShown.start();
    // Asked once before the target is begun, so a cancel at this point needs no rollback.
    if (Observer.progress && !Observer.progress(stats)) {
        result.outcome = ImportOutcome::Cancelled;
        result.resultText = QStringLiteral("The import was cancelled; nothing was imported");
        return result;
    }
    bool begun = false;
    int row = 0;
    try {
        Target.begin();
        begun = true;
        // The deletion is part of the same unit as the new rows: if row 500 fails, the old
        // contents come back with the rollback.
        if (Settings.mode == imCopy)
            Target.deleteAll();
        QVector<QVariant> values;
        QVector<QPair<QString, QVariant>> written;
        QVariantList keyValues;
        while (source->next(row, values)) {
            ++stats.read;
            written.clear();
            written.reserve(mapped.size());
            for (const MappedColumn &m : std::as_const(mapped)) {
                // value() gives an invalid QVariant when the record has fewer columns than the
                // mapping expects, which then counts as an empty cell.
                const QVariant raw = values.value(m.column);
                QVariant value;
                QString why;
                // One value that does not convert ends the whole run; rows are not skipped for
                // errors.
                if (!ConvertImportValue(raw, m.field, Settings.formats, value, why))
                    throw ImportError(QStringLiteral("Row %1, column %2: %3 %4")
                                          .arg(row)
                                          .arg(m.field.name, quotedValue(cellText(raw)), why));
                written << qMakePair(m.field.name, value);
            }
            keyValues.clear();
            for (qsizetype i = 0; i < keys.size(); ++i) {
                const int at = keyColumns.at(i);
                if (at >= 0) {
                    // written holds one entry per mapped column in the same order, so the index
                    // found for the key fits both lists. The key compared is the converted value,
                    // not the text of the file.
                    keyValues << written.at(at).second;
                } else {
                    const db::FieldDef *field = fieldOf(keys.at(i));
                    QVariant value;
                    QString why;
                    const QVariant raw = values.value(-2 - at);
                    if (!ConvertImportValue(raw, *field, Settings.formats, value, why))
                        throw ImportError(QStringLiteral("Row %1, column %2: %3 %4")
                                              .arg(row)
                                              .arg(field->name, quotedValue(cellText(raw)), why));
                    keyValues << value;
                }
            }
            // A new row leaves unset what the file leaves empty.
            const auto added = [&] {
                QVector<QPair<QString, QVariant>> set;
                // Leaving nulls out lets the column defaults of the table apply. update() gets the
                // full list instead, so an empty cell there clears the field.
                for (const auto &p : std::as_const(written))
                    if (!p.second.isNull())
                        set << p;
                Target.add(set);
                ++stats.added;
            };
            try {
                switch (Settings.mode) {
                case imAppend:
                case imCopy:
                    added();
                    break;
                case imUpdate:
                    if (Target.find(keys, keyValues)) {
                        Target.update(written);
                        ++stats.updated;
                    } else {
                        ++stats.skipped;
                    }
                    break;
                case imAppendUpdate:
                    if (Target.find(keys, keyValues)) {
                        Target.update(written);
                        ++stats.updated;
                    } else {
                        added();
                    }
                    break;
                case imDelete:
                    if (Target.find(keys, keyValues)) {
                        Target.remove();
                        ++stats.deleted;
                    } else {
                        ++stats.skipped;
                    }
                    break;
                case imAppendNew:
                    // On a table the lookup runs in the same transaction as the inserts, so when a
                    // key occurs twice in the file the first row is added and the second is
                    // skipped.
                    if (Target.find(keys, keyValues))
                        ++stats.skipped;
                    else
                        added();
                    break;
                }
            } catch (const db::DbError &e) {
                // Database errors know nothing of the file, so the row number is added here.
                // Conversion errors already carry theirs and are thrown outside this block.
                throw ImportError(QStringLiteral("Row %1: %2").arg(row).arg(QString::fromUtf8(e.what())));
            } catch (const db::UsageError &e) {
                throw ImportError(QStringLiteral("Row %1: %2").arg(row).arg(e.message()));
            }
            // The observer is called after the first row and then at most every 50 ms, so
            // reporting does not slow a long file. A cancel takes effect at one of these calls.
            if (Observer.progress && (stats.read == 1 || sinceShown.elapsed() >= 50)) {
                sinceShown.restart();
                if (!Observer.progress(stats)) {
                    Target.rollback();
                    result.outcome = ImportOutcome::Cancelled;
                    result.resultText = QStringLiteral("The import was cancelled; nothing was imported");
                    return result;
                }
            }
        }
        // Every row is read and written: shown before the one long call
        // left, the commit, which cannot report while it runs.
        if (Observer.progress)
            Observer.progress(stats);
        Target.commit();
    } catch (const std::exception &e) {
        // If begin() itself failed there is nothing to roll back. An error during the rollback is
        // swallowed so that the message shown is the one that caused it.
        if (begun) {
            try {
                Target.rollback();
            } catch (const std::exception &) {
                // The unit's own rollback on its way out still undoes it.
            }
        }
        return fail(errorText(e));
    }
    result.outcome = ImportOutcome::Imported;
    // Skipped rows are left out of the total: 10 read, 7 updated and 3 without a match gives "7
    // rows imported".
    result.resultText = QStringLiteral("%1 rows imported").arg(stats.added + stats.updated + stats.deleted);
    if (Observer.progress)
        Observer.progress(stats);
    return result;
}

// ---- saved settings

namespace {

// Sections with their keys in file order. Lists are used instead of maps so that the order
// survives a load and save, and names are compared without regard to case.
class IniText {
public:
    void set(const QString &Section, const QString &Key, const QString &Value)
    {
        for (auto &s : m_sections)
            if (s.first.compare(Section, Qt::CaseInsensitive) == 0) {
                for (auto &kv : s.second)
                    if (kv.first.compare(Key, Qt::CaseInsensitive) == 0) {
                        // An existing key is overwritten in place and keeps its position; its
                        // first spelling stays.
                        kv.second = Value;
                        return;
                    }
                s.second << qMakePair(Key, Value);
                return;
            }
        m_sections << qMakePair(Section, QList<QPair<QString, QString>>{qMakePair(Key, Value)});
    }
    // The default stands in for a missing key alone. A key present with nothing after "=" returns
    // empty text, which the loading of the text qualifier relies on.
    QString value(const QString &Section, const QString &Key, const QString &Default = QString()) const
    {
        for (const auto &s : m_sections)
            if (s.first.compare(Section, Qt::CaseInsensitive) == 0)
                for (const auto &kv : s.second)
                    if (kv.first.compare(Key, Qt::CaseInsensitive) == 0)
                        return kv.second;
        return Default;
    }
    QList<QPair<QString, QString>> section(const QString &Section) const
    {
        for (const auto &s : m_sections)
            if (s.first.compare(Section, Qt::CaseInsensitive) == 0)
                return s.second;
        return {};
    }
    void ensureSection(const QString &Section)
    {
        for (const auto &s : m_sections)
            if (s.first.compare(Section, Qt::CaseInsensitive) == 0)
                return;
        m_sections << qMakePair(Section, QList<QPair<QString, QString>>{});
    }
    QString text() const
    {
        QString out;
        for (const auto &s : m_sections) {
            out += QLatin1Char('[') + s.first + QStringLiteral("]\r\n");
            for (const auto &kv : s.second)
                out += kv.first + QLatin1Char('=') + kv.second + QStringLiteral("\r\n");
            out += QStringLiteral("\r\n");
        }
        return out;
    }
    static IniText parse(const QString &Text)
    {
        IniText ini;
        QString section;
        for (QString line : Text.split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2).trimmed();
                ini.ensureSection(section);
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Lines before the first section heading belong nowhere and are dropped. The split is
            // at the first "=", so a value may contain more of them.
            if (eq <= 0 || section.isEmpty())
                continue;
            // Mapping lines may repeat a destination: kept in order as written.
            if (section.compare(QLatin1String("Mappings"), Qt::CaseInsensitive) == 0)
                ini.appendRaw(section, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
            else
                ini.set(section, line.left(eq).trimmed(), line.mid(eq + 1));
        }
        return ini;
    }

private:
    void appendRaw(const QString &Section, const QString &Key, const QString &Value)
    {
        // The section has to exist already; parse() creates it when it meets the heading.
        for (auto &s : m_sections)
            if (s.first.compare(Section, Qt::CaseInsensitive) == 0) {
                s.second << qMakePair(Key, Value);
                return;
            }
    }
    QList<QPair<QString, QList<QPair<QString, QString>>>> m_sections;
};

QString separatorName(report::RecordSeparator Separator)
{
    switch (Separator) {
    case report::RecordSeparator::CR: return QStringLiteral("CR");
    case report::RecordSeparator::LF: return QStringLiteral("LF");
    case report::RecordSeparator::CRLF: break;
    }
    return QStringLiteral("CRLF");
}

QString flag(bool Value)
{
    return Value ? QStringLiteral("1") : QStringLiteral("0");
}

// Failures to open and to decode come out as the same ImportError naming the file, so callers need
// not know the text reader's exceptions.
IniText readIni(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("The import settings file %1 cannot be read: %2").arg(Path, file.errorString()));
    try {
        return IniText::parse(report::decodeTextBytes(file.readAll()));
    } catch (const report::DelimitedTextError &e) {
        throw ImportError(QStringLiteral("The import settings file %1 cannot be read: %2").arg(Path, e.text()));
    }
}

// In UTF-16 with its byte-order mark, replacing the file only once it is
// written whole.
void writeIni(const QString &Path, const IniText &Ini)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder(Ini.text());
    QSaveFile file(Path);
    // The three steps are tested in order and a failure in one stops the rest. Until commit()
    // succeeds a settings file already there stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ImportError(QStringLiteral("The import settings file %1 cannot be written: %2").arg(Path, file.errorString()));
}

} // namespace

void SaveImportSpecification(const QString &Path, const ImportSpecification &Spec)
{
    const ImportSettings &s = Spec.settings;
    const ImportDataFormats &f = s.formats;
    IniText ini;
    ini.set(QStringLiteral("Common"), QStringLiteral("SpecName"), Spec.specName);
    ini.set(QStringLiteral("Common"), QStringLiteral("Mode"), QString::number(s.mode));
    ini.set(QStringLiteral("Common"), QStringLiteral("TableType"), s.workbook ? QStringLiteral("XLS") : QStringLiteral("Text"));
    ini.set(QStringLiteral("Common"), QStringLiteral("SourceFileName"), s.sourceFileName);
    ini.set(QStringLiteral("Common"), QStringLiteral("FirstRow"), QString::number(s.firstRow));
    ini.set(QStringLiteral("Common"), QStringLiteral("FieldNamesRow"), QString::number(s.fieldNamesRow));
    ini.set(QStringLiteral("Common"), QStringLiteral("KeyFields"), s.keyFields);
    // Creates the section even when no line follows, so the file keeps the same layout without
    // mappings.
    ini.ensureSection(QStringLiteral("Mappings"));
    for (const QString &line : s.mappings) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            ini.set(QStringLiteral("Mappings"), line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    ini.set(QStringLiteral("Text"), QStringLiteral("RecordSeparator"), separatorName(s.recordSeparator));
    // No qualifier is written as an empty value, which loading tells apart from a missing key.
    ini.set(QStringLiteral("Text"), QStringLiteral("TextQualifier"),
            s.textQualifier.isNull() ? QString() : QString(s.textQualifier));
    ini.set(QStringLiteral("Text"), QStringLiteral("FieldDelimiter"), QStringLiteral(","));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("DateOrder"), QString::number(f.dateOrder));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("CustomDateFormat"), f.customDateFormat);
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("FourDigitYear"), flag(f.fourDigitYear));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("LeadingZerosInDate"), flag(f.leadingZeros));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("DateSeparator"), f.dateSeparator.left(1));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("TimeSeparator"), f.timeSeparator.left(1));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("BooleanTrue"), f.trueWord);
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("BooleanFalse"), f.falseWord);
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("DecimalSeparator"), f.decimalSeparator.left(1));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("ThousandSeparator"), f.thousandsSeparator.left(1));
    ini.set(QStringLiteral("DataFormat"), QStringLiteral("CurrencyString"), f.currencyText);
    ini.set(QStringLiteral("Extended"), QStringLiteral("TableName"), Spec.tableName);

    writeIni(Path, ini);
}

// Reads the file, changes one key and writes it all again. Other sections and keys are kept, while
// comment lines and blank lines are lost, as parse() does not keep them.
void WriteImportSpecificationTableName(const QString &Path, const QString &TableName)
{
    IniText ini = readIni(Path);
    ini.set(QStringLiteral("Extended"), QStringLiteral("TableName"), TableName);
    writeIni(Path, ini);
}

// Loads leniently: a missing key or a number that cannot be read falls back to a default, and
// numbers out of range are brought into it. A file that cannot be read at all throws.
ImportSpecification LoadImportSpecification(const QString &Path)
{
    const IniText ini = readIni(Path);
    ImportSpecification spec;
    ImportSettings &s = spec.settings;
    ImportDataFormats &f = s.formats;
    const auto number = [&](const QString &Section, const QString &Key, int Default) {
        bool ok = false;
        // A missing key gives empty text, for which toInt() fails, so absent and malformed numbers
        // take the same default.
        const int n = ini.value(Section, Key).trimmed().toInt(&ok);
        return ok ? n : Default;
    };
    const auto yes = [&](const QString &Section, const QString &Key, bool Default) {
        const QString v = ini.value(Section, Key).trimmed();
        if (v.isEmpty())
            return Default;
        return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    spec.specName = ini.value(QStringLiteral("Common"), QStringLiteral("SpecName"), spec.specName);
    // Clamped to the range of the modes, so a damaged file with "Mode=99" gives 5 and not a value
    // the switch in RunImport has no case for.
    s.mode = qBound(0, number(QStringLiteral("Common"), QStringLiteral("Mode"), 0), 5);
    s.workbook = ImportSpecificationFileType(Path) != 0;
    s.sourceFileName = ini.value(QStringLiteral("Common"), QStringLiteral("SourceFileName"));
    s.firstRow = qMax(1, number(QStringLiteral("Common"), QStringLiteral("FirstRow"), 1));
    s.fieldNamesRow = qMax(0, number(QStringLiteral("Common"), QStringLiteral("FieldNamesRow"), 0));
    s.keyFields = ini.value(QStringLiteral("Common"), QStringLiteral("KeyFields")).trimmed();
    // The lines are put together again in the "destination=source" form that RunImport takes
    // apart.
    for (const auto &[dest, source] : ini.section(QStringLiteral("Mappings")))
        s.mappings << dest + QLatin1Char('=') + source;
    const QString separator = ini.value(QStringLiteral("Text"), QStringLiteral("RecordSeparator")).trimmed().toUpper();
    s.recordSeparator = separator == QLatin1String("CR")   ? report::RecordSeparator::CR
                        : separator == QLatin1String("LF") ? report::RecordSeparator::LF
                                                           : report::RecordSeparator::CRLF;
    // A missing key means the double quote; a key with an empty value means that fields are not
    // quoted.
    const QString qualifier = ini.value(QStringLiteral("Text"), QStringLiteral("TextQualifier"), QStringLiteral("\""));
    s.textQualifier = qualifier.isEmpty() ? QChar() : qualifier.at(0);
    // One more value than the six fixed orders is allowed, as the custom order is a choice too.
    f.dateOrder = qBound(0, number(QStringLiteral("DataFormat"), QStringLiteral("DateOrder"), f.dateOrder), 6);
    f.customDateFormat = ini.value(QStringLiteral("DataFormat"), QStringLiteral("CustomDateFormat"));
    f.fourDigitYear = yes(QStringLiteral("DataFormat"), QStringLiteral("FourDigitYear"), f.fourDigitYear);
    f.leadingZeros = yes(QStringLiteral("DataFormat"), QStringLiteral("LeadingZerosInDate"), f.leadingZeros);
    f.dateSeparator = ini.value(QStringLiteral("DataFormat"), QStringLiteral("DateSeparator"), f.dateSeparator);
    f.timeSeparator = ini.value(QStringLiteral("DataFormat"), QStringLiteral("TimeSeparator"), f.timeSeparator);
    f.trueWord = ini.value(QStringLiteral("DataFormat"), QStringLiteral("BooleanTrue"), f.trueWord);
    f.falseWord = ini.value(QStringLiteral("DataFormat"), QStringLiteral("BooleanFalse"), f.falseWord);
    f.decimalSeparator = ini.value(QStringLiteral("DataFormat"), QStringLiteral("DecimalSeparator"), f.decimalSeparator);
    f.thousandsSeparator = ini.value(QStringLiteral("DataFormat"), QStringLiteral("ThousandSeparator"), f.thousandsSeparator);
    f.currencyText = ini.value(QStringLiteral("DataFormat"), QStringLiteral("CurrencyString"), f.currencyText);
    spec.tableName = ini.value(QStringLiteral("Extended"), QStringLiteral("TableName")).trimmed();
    return spec;
}

// Returns 0 for a text file and 1 for a workbook. A missing TableType counts as text, and whatever
// is not "Text", in any case, counts as a workbook.
int ImportSpecificationFileType(const QString &Path)
{
    const QString type = readIni(Path).value(QStringLiteral("Common"), QStringLiteral("TableType"), QStringLiteral("TEXT"));
    return type.trimmed().compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0 ? 0 : 1;
}

} // namespace customscreens
