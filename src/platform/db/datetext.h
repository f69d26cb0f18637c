#pragma once
// Text read as a date, a time or a date-time: the one reading every path of
// the layer uses (dataset fields, statement parameters, table streams) and
// that the script host and the imports hand their ISO text to, so that a
// value refused on one path is refused on all of them.
//
// The forms: "2026-01-31"; "13:45", "13:45:10", "13:45:10.250" (a zone, "Z"
// or "+02:00", may follow a time); a date and a time joined by "T" or a
// space. A day the month lacks ("2026-02-30"), an hour past 23 ("24:00:00",
// "25:00") and a minute or second past 59 are no value: Qt by itself reads
// "24:00:00" as midnight and a date followed by an impossible clock as the
// date alone.

#include <QDateTime>
#include <QString>

namespace db {

// Each is invalid when the text is none of the forms or names a day or a
// clock that does not exist. A date-time text read as a date gives its date
// (its clock must still exist); a date alone read as a date-time is the
// start of its day.
QDate dateOfText(const QString &text);
QTime timeOfText(const QString &text);
QDateTime dateTimeOfText(const QString &text);

// The same, raising ValueError naming the text (and Where, when given: "for
// field 'X'") instead of giving an invalid value.
QDate dateFromText(const QString &text, const QString &where = QString());
QTime timeFromText(const QString &text, const QString &where = QString());
QDateTime dateTimeFromText(const QString &text, const QString &where = QString());

} // namespace db
