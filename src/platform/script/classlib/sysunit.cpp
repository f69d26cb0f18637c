// The standard routines beyond the few the engine itself registers: texts,
// numbers, dates and variants, by the rules of docs/script-language.md.

#include "classlib.h"

#include "platform/db/decimal.h"
#include "platform/script/interpreter.h"
#include "platform/ui/grideditors.h"

#include <QDateTime>
#include <cmath>

namespace script::classlib {

namespace {

using Args = std::vector<Value>;

// Dates travel through the script as a count of days in a double. The value is converted under the
// current format settings first, then turned into a date and time.
QDateTime toDateTime(const Value &v) { return daysToDateTime(v.toDouble(currentFormatSettings())); }

// A date as days, refusing parts that make no date.
Value encodeDate(qint64 y, qint64 m, qint64 d)
{
    // QDate knows the length of each month, so 29 February 2024 passes and 29 February 2023 is
    // refused.
    const QDate date{int(y), int(m), int(d)};
    // Qt accepts negative years, so the year has its own bounds: 1 to 9999.
    if (y < 1 || y > 9999 || !date.isValid())
        throw ValueError(QStringLiteral("Invalid argument to date encode"));
    // Midnight is used so that the date carries no time of day.
    return Value::dateTime(dateTimeToDays(QDateTime(date, QTime(0, 0))));
}

// A time of day as the fraction of a day it is.
Value encodeTime(qint64 h, qint64 n, qint64 s, qint64 ms)
{
    // Each part must lie in its own range; nothing is carried over, so 60 seconds is an error and
    // not another minute. With 23:59:59.999 as the largest input the result stays below 1.
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        throw ValueError(QStringLiteral("Invalid argument to time encode"));
    // The parts are added up as whole milliseconds and divided once by the 86400000 of a day, so
    // rounding happens only at the end. 06:00 gives 21600000 / 86400000 = 0.25.
    return Value::dateTime(double(((h * 60 + n) * 60 + s) * 1000 + ms) / 86400000.0);
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// The format letters of FormatDateTime; m after an hour is the minute.
QString formatDateTime(const QString &format, const QDateTime &dt)
{
    // The names are fixed English texts and do not follow the locale. Both day lists start at
    // Sunday, because the index below makes Sunday 0.
    static const QStringList shortDays = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                          QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                          QStringLiteral("Sat")};
    static const QStringList longDays = {QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                                         QStringLiteral("Wednesday"), QStringLiteral("Thursday"),
                                         QStringLiteral("Friday"),   QStringLiteral("Saturday")};
    static const QStringList shortMonths = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                            QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                            QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                            QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    static const QStringList longMonths = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                           QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                           QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                           QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    const QDate date = dt.date();
    const QTime time = dt.time();
    // The whole format is searched beforehand, because the hour usually stands before the am/pm
    // mark that changes how it is shown.
    const bool twelve = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
    int hour = time.hour();
    if (twelve) {
        // On the twelve-hour clock 13 becomes 1, while 0 and 12 both come to 0 here and are shown
        // as 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    bool afterHour = false;
    const int n = int(format.size());
    int i = 0;
    // Counts how often the letter c, given in lower case, repeats from position i, in either case.
    // It does not move i; each branch below decides how much of the run it uses up.
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && format.at(k).toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text is copied as it stands up to the same kind of quote, so the other kind
            // may appear inside it. Without a closing quote the rest of the format is taken as
            // text, and i ends past n, which stops the loop.
            const int end = int(format.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // This must come before the letter runs, or the "m" in "am/pm" would be read as a month or
        // a minute. The mark is chosen by time.hour(), since the hour variable has already been
        // reduced to 1 to 12.
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            // The case of the first letter decides for both: "AM/PM" gives "PM" where "am/pm"
            // gives "pm". Only the two characters just added are changed.
            if (c.isUpper())
                out = out.left(out.size() - 2) + out.right(2).toUpper();
            i += 5;
            continue;
        }
        const int len = run(lc);
        if (lc == QLatin1Char('d')) {
            // Qt counts Monday as 1 and Sunday as 7, so the remainder moves Sunday to the front of
            // the lists.
            const int dow = date.dayOfWeek() % 7;  // 0 = Sunday
            out += len == 1 ? QString::number(date.day())
                 : len == 2 ? twoDigits(date.day())
                 : len == 3 ? shortDays.at(dow)
                            : longDays.at(dow);
            // At most four letters are used at a time. A run of five gives the long name, and the
            // fifth letter is then read as a run of its own.
            i += std::min(len, 4);
        } else if (lc == QLatin1Char('m')) {
            // In "hh:mm dd.mm" the first "mm" is the minute and clears the flag, so the second is
            // the month. Three or more letters mean a month name even after an hour.
            if (afterHour && len <= 2) {
                out += len == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
                afterHour = false;
            } else {
                out += len == 1 ? QString::number(date.month())
                     : len == 2 ? twoDigits(date.month())
                     : len == 3 ? shortMonths.at(date.month() - 1)
                                : longMonths.at(date.month() - 1);
            }
            i += std::min(len, 4);
        } else if (lc == QLatin1Char('y')) {
            // One or two letters give the last two digits and longer runs the full year: 2024 is
            // "24" for "yy" and "2024" for "yyy" or "yyyy".
            out += len <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            i += len <= 2 ? len : std::min(len, 4);
        } else if (lc == QLatin1Char('h')) {
            out += len == 1 ? QString::number(hour) : twoDigits(hour);
            afterHour = true;
            i += std::min(len, 2);
        } else if (lc == QLatin1Char('n')) {
            out += len == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            i += std::min(len, 2);
        } else if (lc == QLatin1Char('s')) {
            out += len == 1 ? QString::number(time.second()) : twoDigits(time.second());
            i += std::min(len, 2);
        } else {
            // A character that is no format letter goes to the output unchanged, which is how
            // separators such as ":" and "." get there.
            out += c;
            ++i;
        }
    }
    return out;
}

// The platform's number format on the Double's shortest decimal text, so
// that 2.675 (stored a hair below) still rounds up as it reads.
QString formatFloat(const QString &mask, double d)
{
    const FormatSettings &fs = currentFormatSettings();
    db::Decimal dec;
    QString text;
    // Three ways to the text: no mask gives the general form, a text that Decimal can read is
    // rounded as a decimal, and the rest falls back to formatting the double itself.
    if (mask.isEmpty())
        text = doubleToText(d); // no mask: the number in its general form
    else if (db::Decimal::fromString(doubleToText(d), &dec))
        text = ui::formatWithMask(dec, mask);
    else
        text = ui::formatWithMask(d, mask);
    if (fs.decimalSeparator != QLatin1Char('.')) {
        // The mask's "." and "," stand for the engine's separators.
        const QChar group = fs.decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        // One pass with an either-or exchanges the two separators without touching a character
        // twice. With a decimal comma "1,234.50" becomes "1.234,50"; two replacements in a row
        // would leave only one kind of separator.
        for (QChar &c : text) {
            if (c == QLatin1Char('.'))
                c = fs.decimalSeparator;
            else if (c == QLatin1Char(','))
                c = group;
        }
    }
    return text;
}

// Inner quotes are doubled before the outer ones are added, so it's becomes 'it''s' and an empty
// text becomes ''.
QString quotedStr(const QString &s)
{
    QString out = s;
    out.replace(QLatin1String("'"), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

// Each signature text fixes the order in which its handler finds the arguments in a. Handlers read
// stringPart(), integerPart() or doublePart() directly where the signature names such a type, so
// the declared type and the part read must be changed together.
void registerSysUnit(Registry &r)
{
    r.registerFunction(QStringLiteral("function TrimLeft(S: String): String"), [](const QString &, Args &a) {
        const QString &s = a[0].stringPart();
        qsizetype i = 0;
        // Everything up to and including the space counts as blank, so tabs, line ends and other
        // control characters go too.
        while (i < s.size() && s.at(i).unicode() <= ' ')
            ++i;
        return Value(s.mid(i));
    });
    r.registerFunction(QStringLiteral("function TrimRight(S: String): String"), [](const QString &, Args &a) {
        const QString &s = a[0].stringPart();
        qsizetype i = s.size();
        while (i > 0 && s.at(i - 1).unicode() <= ' ')
            --i;
        return Value(s.left(i));
    });
    r.registerFunction(QStringLiteral("function QuotedStr(S: String): String"),
                       [](const QString &, Args &a) { return Value(quotedStr(a[0].stringPart())); });
    r.registerFunction(QStringLiteral("function Chr(X: Integer): String"), [](const QString &, Args &a) {
        const qint64 code = a[0].integerPart();
        // 0x10FFFF is the last Unicode code point. A code above 0xFFFF gives a text of two UTF-16
        // units.
        if (code < 0 || code > 0x10FFFF)
            throw ValueError(QStringLiteral("Range check error"));
        const char32_t c = char32_t(code);
        return Value(QString::fromUcs4(&c, 1));
    });
    r.registerFunction(QStringLiteral("function Ord(X: Variant): Integer"), [](const QString &, Args &a) {
        const Value &v = a[0];
        switch (v.type()) {
        case Value::Type::String:
            // An empty text has no first character to read, so it is refused before at(0). For
            // longer texts only the first UTF-16 unit counts.
            if (v.stringPart().isEmpty())
                throw ValueError(QStringLiteral("Could not convert '' to a character"));
            return Value(qint64(v.stringPart().at(0).unicode()));
        case Value::Type::Enum:
        case Value::Type::Boolean:
            return Value(v.integerPart());
        default:
            return Value(v.toInteger(currentFormatSettings()));
        }
    });
    // Cuts toward zero, as Frac does, so the two parts add up to the number again: -2.75 gives -2
    // and -0.75.
    r.registerFunction(QStringLiteral("function Int(X: Double): Double"),
                       [](const QString &, Args &a) { return Value(std::trunc(a[0].doublePart())); });
    r.registerFunction(QStringLiteral("function Frac(X: Double): Double"), [](const QString &, Args &a) {
        const double d = a[0].doublePart();
        return Value(d - std::trunc(d));
    });
    r.registerFunction(QStringLiteral("function FormatFloat(Format: String; Value: Double): String"),
                       [](const QString &, Args &a) { return Value(formatFloat(a[0].stringPart(), a[1].doublePart())); });

    r.registerFunction(QStringLiteral("function Time: TDateTime"), [](const QString &, Args &) {
        const double now = dateTimeToDays(QDateTime::currentDateTime());
        // Taking off the whole days leaves only the time of day, from 0 up to but not including 1.
        return Value::dateTime(now - std::floor(now));
    });
    r.registerFunction(QStringLiteral("function EncodeDate(Year: Word; Month: Word; Day: Word): TDateTime"),
                       [](const QString &, Args &a) {
                           return encodeDate(a[0].integerPart(), a[1].integerPart(), a[2].integerPart());
                       });
    r.registerFunction(QStringLiteral("function EncodeTime(Hour: Word; Min: Word; Sec: Word; MSec: Word): TDateTime"),
                       [](const QString &, Args &a) {
                           return encodeTime(a[0].integerPart(), a[1].integerPart(), a[2].integerPart(),
                                             a[3].integerPart());
                       });
    r.registerFunction(
        QStringLiteral("procedure DecodeDate(Date: TDateTime; var Year: Word; var Month: Word; var Day: Word)"),
        [](const QString &, Args &a) {
            const QDate d = toDateTime(a[0]).date();
            // The results go into the slots of the three var parameters; the procedure itself has
            // no value to return.
            a[1] = Value(qint64(d.year()));
            a[2] = Value(qint64(d.month()));
            a[3] = Value(qint64(d.day()));
            return Value();
        });
    r.registerFunction(QStringLiteral("function DayOfWeek(Date: TDateTime): Integer"), [](const QString &, Args &a) {
        // Sunday is 1 and Saturday 7: Qt's 7 for Sunday becomes 0 and then 1, its 6 for Saturday
        // becomes 7.
        return Value(qint64(toDateTime(a[0]).date().dayOfWeek() % 7 + 1));
    });
    r.registerFunction(QStringLiteral("function DateToStr(Date: TDateTime): String"), [](const QString &, Args &a) {
        return Value(toDateTime(a[0]).date().toString(currentFormatSettings().dateFormat));
    });
    r.registerFunction(QStringLiteral("function TimeToStr(Time: TDateTime): String"), [](const QString &, Args &a) {
        return Value(toDateTime(a[0]).time().toString(currentFormatSettings().timeFormat));
    });
    r.registerFunction(QStringLiteral("function DateTimeToStr(DateTime: TDateTime): String"),
                       [](const QString &, Args &a) { return Value(a[0].toText(currentFormatSettings())); });
    r.registerFunction(QStringLiteral("function StrToDate(S: String): TDateTime"), [](const QString &, Args &a) {
        // Blanks around the text are ignored, but what remains must match the date format as a
        // whole. The message shows the text as it was given.
        const QDate d = QDate::fromString(a[0].stringPart().trimmed(), currentFormatSettings().dateFormat);
        if (!d.isValid())
            throw ValueError(QStringLiteral("'%1' is not a valid date").arg(a[0].stringPart()));
        return Value::dateTime(dateTimeToDays(QDateTime(d, QTime(0, 0))));
    });
    r.registerFunction(QStringLiteral("function StrToDateTime(S: String): TDateTime"), [](const QString &, Args &a) {
        const FormatSettings &fs = currentFormatSettings();
        const QString t = a[0].stringPart().trimmed();
        QDateTime dt = QDateTime::fromString(t, fs.dateFormat + QLatin1Char(' ') + fs.timeFormat);
        // A date without a time is accepted as midnight of that day, but only after the full form
        // with one space between date and time has failed.
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(t, fs.dateFormat);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid())
            throw ValueError(QStringLiteral("'%1' is not a valid date and time").arg(a[0].stringPart()));
        return Value::dateTime(dateTimeToDays(dt));
    });
    r.registerFunction(QStringLiteral("function FormatDateTime(Format: String; DateTime: TDateTime): String"),
                       [](const QString &, Args &a) {
                           return Value(formatDateTime(a[0].stringPart(), toDateTime(a[1])));
                       });

    r.registerFunction(QStringLiteral("function VarIsEmpty(V: Variant): Boolean"),
                       [](const QString &, Args &a) { return Value(a[0].isUnassigned()); });
    r.registerFunction(QStringLiteral("function VarToStr(V: Variant): String"), [](const QString &, Args &a) {
        // Values without content give an empty text here and never reach toText.
        return a[0].isEmptyOrNull() ? Value(QString()) : Value(a[0].toText(currentFormatSettings()));
    });
}

} // namespace script::classlib
