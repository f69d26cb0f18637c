/*
 * Turns ISO-style text into dates, times and date-times, checking the shape and range of the parts
 * before Qt parses a clock. The OfText functions trim the text and return an invalid value when it
 * does not fit. The FromText functions call them and throw ValueError through refuse() instead, so
 * a caller chooses between testing the result and catching. Dates and date-times both go through
 * splitDateTime, which holds them to the same rules.
 */
#include "datetext.h"

#include "dberror.h"

#include <QRegularExpression>

namespace db {

namespace {

// A clock whose parts exist; the zone after it is left to Qt.
bool clockExists(const QString &clock)
{
    // Seconds, fraction and zone are optional, but a fraction needs seconds before it:
    // "10:15:30.5" and "10:15+02:00" match, "10:15.5" does not.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d{1,9})?)?(?:Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const QRegularExpressionMatch m = form.match(clock);
    return m.hasMatch() && m.captured(1).toInt() <= 23 && m.captured(2).toInt() <= 59
           && (!m.hasCaptured(3) || m.captured(3).toInt() <= 59);
}

QDate dayOf(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    // QDate itself knows which days each month has.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// The date and the clock of a text: a date alone leaves the clock blank.
bool splitDateTime(const QString &text, QDate &day, QString &clock)
{
    // A day that passes has exactly ten characters, so at(10) below is in range once the size is
    // known not to be 10.
    day = dayOf(text.left(10));
    if (!day.isValid())
        return false;
    if (text.size() == 10) {
        clock.clear();
        return true;
    }
    if (text.at(10) != QLatin1Char('T') && text.at(10) != QLatin1Char(' '))
        return false;
    // A separator with nothing after it leaves a blank clock, which clockExists refuses; only a
    // bare date may go without one.
    clock = text.mid(11).trimmed();
    return clockExists(clock);
}

QTime readClock(const QString &clock)
{
    QTime t = QTime::fromString(clock, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(clock, Qt::ISODate);
    return t;
}

[[noreturn]] void refuse(const QString &text, const char *kind, ValueError::Expected expected, const QString &where)
{
    QString message = QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(kind));
    if (!where.isEmpty())
        message += QLatin1Char(' ') + where;
    throw ValueError(message, expected, text);
}

} // namespace

// The clock is dropped but must still be valid: "2024-02-29 10:15" gives 29 February, "2024-02-29
// 25:00" an invalid date.
QDate dateOfText(const QString &text)
{
    QDate day;
    QString clock;
    if (!splitDateTime(text.trimmed(), day, clock))
        return {};
    return day;
}

QTime timeOfText(const QString &text)
{
    const QString t = text.trimmed();
    if (!clockExists(t))
        return {};
    return readClock(t);
}

QDateTime dateTimeOfText(const QString &text)
{
    const QString t = text.trimmed();
    QDate day;
    QString clock;
    if (!splitDateTime(t, day, clock))
        return {};
    // startOfDay gives the first moment that exists in local time, which is later than 00:00 where
    // a clock change skips midnight.
    if (clock.isEmpty())
        return day.startOfDay();
    // Qt reads a zone after the clock into the date-time; the parts were
    // checked above.
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid()) {
        const QTime time = readClock(clock);
        if (time.isValid())
            dt = QDateTime(day, time);
    }
    return dt;
}

QDate dateFromText(const QString &text, const QString &where)
{
    const QDate d = dateOfText(text);
    if (!d.isValid())
        refuse(text, "date", ValueError::Expected::Date, where);
    return d;
}

QTime timeFromText(const QString &text, const QString &where)
{
    const QTime t = timeOfText(text);
    if (!t.isValid())
        refuse(text, "time", ValueError::Expected::Time, where);
    return t;
}

// The error quotes the text as passed in, before trimming.
QDateTime dateTimeFromText(const QString &text, const QString &where)
{
    const QDateTime dt = dateTimeOfText(text);
    if (!dt.isValid())
        refuse(text, "date and time", ValueError::Expected::Date, where);
    return dt;
}

} // namespace db
