/*
 * Holds the table that says how each subject of a service sheet is read and shown, and converts
 * check list dates. A subject word is looked up in the table, and the entry found is handed to the
 * statement builder, which leaves the values as named parameters for the caller to bind. Dates go
 * from typed text to a day number counted from 30 December 1899, stored as text, and back to a
 * date and time. The conversions work on clock time, without a time zone shift.
 */
#include "crm/calls/datasheetcontents.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <utility>

namespace crm {

namespace {

using V = SheetContentView;

// Gives FIELD1 to FIELD20 with the captions "Field 1" to "Field 20".
QList<SheetContentColumn> registerColumns()
{
    QList<SheetContentColumn> columns;
    for (int i = 1; i <= 20; ++i)
        columns.append({QStringLiteral("FIELD%1").arg(i), QStringLiteral("Field %1").arg(i)});
    return columns;
}

// An entry with a matchField shows the records that match one value, and it names a subjectField
// as well; an entry without one shows all records of the service. Table, matchField and orderBy go
// into the SQL text as they stand, so they have to be valid SQL names or lists of names. The
// initialisers must follow the order in which the struct declares its members.
QList<SheetSubject> makeSubjects()
{
    const QString caption = QStringLiteral("SUBJECTCAPTION");
    const QString option = QStringLiteral("SUBJECTOPTION");
    return {
        {.type = "SIGNATURE", .table = "SERVICESHEETSIGNATURES", .matchField = "SIGNATURENAME", .subjectField = caption,
         .orderBy = "SIGNATURENAME", .view = V::Picture,
         .headerFields = {"SIGNATURENAME", "SIGNATUREDATE", "SIGNATUREPRINTEDNAME"}, .pictureField = "SIGNATURE"},
        {.type = "SKETCH", .table = "SERVICESHEETSKETCHES", .matchField = "SKETCHNAME", .subjectField = caption,
         .orderBy = "SKETCHNAME", .view = V::Picture, .headerFields = {"SKETCHNAME", "SKETCHDATE", "SKETCHPRINTEDNAME"},
         .pictureField = "SKETCH"},
        {.type = "NOTE", .table = "SERVICESHEETNOTES", .matchField = "NOTENAME", .subjectField = option,
         .orderBy = "NOTENAME", .view = V::Note, .headerFields = {"NOTENAME"}, .memoField = "NOTEBLOB"},
        {.type = "CHECKLIST", .table = "SERVICESHEETCHECKLISTS", .matchField = "CHECKNAME", .subjectField = option,
         .orderBy = "CHECKNAME",
         .columns = {{"CHECKNAME", "Check List"}, {"CHECKDESCRIPTION", "Description"}, {"GROUPSEQ", "Group Sequence"},
                     {"GROUPNAME", "Group"}, {"CHECKITEMSEQ", "Item Sequence"}, {"CHECKITEM", "Description"},
                     {"CHECKITEMTYPE", "Type"}, {"CHECKITEMDISPLAY", "Value"}}},
        {.type = "IMAGES", .table = "SERVICESHEETIMAGES", .orderBy = "IMAGEDESCRIPTION",
         .columns = {{"IMAGEDESCRIPTION", "Image Description"}, {"IMAGEDATE", "Date"}, {"IMAGEBLOB", "Image"}},
         .view = V::Card},
        {.type = "MATERIALS", .table = "SERVICESHEETMATERIALS", .orderBy = "CODETYPE, LINECODE",
         .columns = {{"CODETYPE", "Code Type"}, {"LINECODE", "Line Code"}, {"LINEDESCRIPTION", "Description"},
                     {"LINEUNIT", "Unit"}, {"LINEQTY", "Quantity"}, {"WORKDATE", "Entry Date"},
                     {"LINENOTES", "Line Notes"}, {"SERIALTRACKED", "Serial Tracked"},
                     {"SERIALNUMBER", "Serial Number"}, {"BATCHTRACKED", "Batch Tracked"},
                     {"BATCHNUMBER", "Batch Number"}}},
        {.type = "TIMES", .table = "SERVICESHEETLABOUR", .orderBy = "WORKDATE",
         .columns = {{"LINECODE", "Line Code"}, {"LINEDESCRIPTION", "Description"}, {"LINEUNIT", "Unit"},
                     {"LINEQTY", "Quantity"}, {"WORKDATE", "Entry Date"}, {"WORKSTARTTIME", "Start Time"},
                     {"WORKENDTIME", "End Time"}, {"EMPLOYEENAME", "Employee"}, {"LINENOTES", "Line Notes"}}},
        {.type = "INFO", .table = "SERVICESHEETINFO", .orderBy = "RECORDID",
         .columns = {{"SUBJECTSUBCAPTION", "Name"}, {"SUBJECTRIGHT", "Value"}}},
        {.type = "AUDIO", .table = "SERVICESHEETAUDIO", .orderBy = "AUDIODATE",
         .columns = {{"AUDIODATE", "Date"}, {"AUDIODESCRIPTION", "Description"}}, .view = V::Audio,
         .neverEdited = true},
        {.type = "TRACKING", .table = "SERVICESHEETPOSLOGGING", .orderBy = "RECORDTIMESTAMP",
         .columns = {{"ONOROFFSITE", "On or Off Site"}, {"LATITUDE", "Latitude"}, {"LONGITUDE", "Longitude"},
                     {"RECORDTIMESTAMP", "Date & Time"}}},
        {.type = "ASSET", .table = "SERVICESHEETEQUIPMENT", .matchField = "CUSTASSETNAME",
         .subjectField = "SUBJECTSUBCAPTION", .orderBy = "RECORDTIMESTAMP",
         .columns = {{"EQUIPMENTNAME", "Equipment Name"}}},
        {.type = "REGISTER", .table = "SERVICESHEETREGISTER", .matchField = "CHECKNAME", .subjectField = option,
         .orderBy = "RECORDID", .columns = registerColumns()},
        {.type = "QUANTITIES", .table = "SERVICESHEETQTYSUMMARY", .orderBy = "SYSDATECREATED",
         .columns = {{"SUBJECTSUBCAPTION", "Quantity Name"}, {"SUBJECTRIGHT", "Results"},
                     {"QTYAGGREGATE", "Quantity Aggregate"}, {"LINECODE", "Code"}, {"LINEDESCRIPTION", "Description"},
                     {"RECORDTYPE", "Capture Style"}},
         .neverEdited = true},
        {.type = "NOTIFY", .table = "SERVICESHEETNOTIFY", .orderBy = "RECORDTIMESTAMP",
         .columns = {{"SUBJECTOPTION", "Notify Method"}, {"NOTIFYMESSAGE", "Message", true}}},
    };
}

} // namespace

const QList<SheetSubject> &SheetSubjects()
{
    // Built on the first call and not changed afterwards, so pointers and references into the list
    // stay valid while the program runs.
    static const QList<SheetSubject> subjects = makeSubjects();
    return subjects;
}

const SheetSubject *SheetSubjectOf(const QString &SubjectType)
{
    // Blanks around the word and its letter case don't matter: " checklist " finds CHECKLIST. The
    // pointer belongs to the shared table and must not be deleted; an unknown word gives null.
    const QString type = SubjectType.trimmed();
    for (const SheetSubject &s : SheetSubjects())
        if (s.type.compare(type, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool SheetContentsRefused(const QString &SubjectType)
{
    static const QStringList refused{QStringLiteral("ASSYPICKING"),   QStringLiteral("ASSYRECEIPTING"),
                                     QStringLiteral("PURCHASERECEIPTING"), QStringLiteral("COUNTLINES"),
                                     QStringLiteral("DELIVERYLINES"), QStringLiteral("JOBPICKING")};
    // True for the listed words only, so an unknown or empty type is not refused here.
    return refused.contains(SubjectType.trimmed(), Qt::CaseInsensitive);
}

const QStringList &HiddenSummaryTypes()
{
    static const QStringList hidden{QStringLiteral("RETURN"), QStringLiteral("COMPLETE"), QStringLiteral("MAP"),
                                    QStringLiteral("PLANNEDLINEINFO"), QStringLiteral("INQUIRY")};
    return hidden;
}

QString SheetContentSql(const SheetSubject &Subject, const QString &SubjectOption)
{
    // For NOTE this builds "select * from SERVICESHEETNOTES where SERVICEID = :SERVICEID and
    // NOTENAME = :SUBJECTVALUE order by NOTENAME". SUBJECTVALUE exists only when the entry has a
    // matchField, so the caller has to bind by the same test.
    QString sql = QStringLiteral("select * from ") + Subject.table + QStringLiteral(" where SERVICEID = :SERVICEID");
    if (!Subject.matchField.isEmpty())
        sql += QStringLiteral(" and ") + Subject.matchField + QStringLiteral(" = :SUBJECTVALUE");
    // The option changes the order for REGISTER alone, and it is compared with letter case after
    // trimming.
    const bool hazards = Subject.type == QLatin1String("REGISTER") && SubjectOption.trimmed() == kHazardRegister;
    return sql + QStringLiteral(" order by ") + (hazards ? QStringLiteral("HAZARDORDER") : Subject.orderBy);
}

std::optional<SheetPictureReference> ParseSheetPictureReference(const QString &Value)
{
    // Ordinary text is turned away early. Finding both marks somewhere is not enough yet: below,
    // each must begin a line.
    if (!Value.contains(QLatin1String("IMAGE=")) || !Value.contains(QLatin1String("FIELDNAME=")))
        return std::nullopt;
    SheetPictureReference ref;
    bool haveId = false;
    // The lines may come in either order and other lines are skipped; if a mark is repeated, the
    // last one counts. "IMAGE=42" and "FIELDNAME=photo" on two lines give record 42 and field
    // PHOTO.
    for (QString line : Value.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("IMAGE=")))
            ref.recordId = line.mid(6).trimmed().toLongLong(&haveId);
        else if (line.startsWith(QLatin1String("FIELDNAME=")))
            ref.field = line.mid(10).trimmed().toUpper();
    }
    // The column name goes into a statement: only a plain column name.
    static const QRegularExpression column(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    // haveId is false when no line began with IMAGE= or its number could not be read. An empty
    // field name fails the pattern as well.
    if (!haveId || !column.match(ref.field).hasMatch())
        return std::nullopt;
    return ref;
}

CheckItemEditor CheckItemEditorOf(const QString &CheckItemType)
{
    // Number and Integer share one editor.
    static const std::pair<const char *, CheckItemEditor> editors[] = {
        {"CheckBox", CheckItemEditor::YesNo},   {"Memo", CheckItemEditor::Memo},
        {"List", CheckItemEditor::List},        {"Text", CheckItemEditor::Text},
        {"Number", CheckItemEditor::Number},    {"Integer", CheckItemEditor::Number},
        {"Date", CheckItemEditor::Date},        {"Time", CheckItemEditor::Time},
        {"Signature", CheckItemEditor::Signature}, {"PhotoNote", CheckItemEditor::PhotoNote}};
    const QString type = CheckItemType.trimmed();
    for (const auto &[word, editor] : editors)
        if (type.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return editor;
    // An unknown or empty type is edited as plain text.
    return CheckItemEditor::Text;
}

QString CheckListDateValue(const QDateTime &Value)
{
    // Whole days before the point, the part of the day after it: 1 January 1900, 06:00 is 2.25.
    // Before day 0 the fraction is subtracted, so that the digits after the point still tell the
    // time: 29 December 1899, 06:00 is day -1 and is written -1.25. Fifteen digits keep a
    // present-day date exact to the millisecond.
    const double days = double(QDate(1899, 12, 30).daysTo(Value.date()));
    const double fraction = double(Value.time().msecsSinceStartOfDay()) / 86400000.0;
    // QString::number always writes a "." whatever the locale.
    return QString::number(days < 0 ? days - fraction : days + fraction, 'g', 15);
}

namespace {

// A day number as the check list stores it.
const QRegularExpression &dayNumber()
{
    // One decimal part at most, with point or comma: "-1,25" and "12.5" match, "12.05.2024" and
    // "1e5" don't.
    static const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    return number;
}

} // namespace

std::optional<QDateTime> CheckListDateOf(const QString &Stored)
{
    const QString text = Stored.trimmed();
    if (!dayNumber().match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Days far outside the calendar are no date anyone typed.
    if (!ok || std::fabs(number) > 3000000.0)
        return std::nullopt;
    // Before the first day the fraction still counts forward from the
    // day's start (-1.25 is 29 December 1899, 06:00), as it is written.
    const double whole = std::trunc(number);
    // The sign is dropped because the day itself comes from the whole part; the fraction is only a
    // time within that day.
    qint64 msecs = std::llround(std::fabs(number - whole) * 86400000.0);
    QDate day = QDate(1899, 12, 30).addDays(qint64(whole));
    // A fraction that rounds to a whole day is the next day's start. The
    // time is the clock's, not counted from midnight across a change of
    // summer time.
    if (msecs >= 86400000) {
        // 2.999999999 leaves 86399999.9 milliseconds, which round to 86400000. QTime has no such
        // time, so the result becomes day 3, 2 January 1900, 00:00.
        day = day.addDays(1);
        msecs = 0;
    }
    if (!day.isValid())
        return std::nullopt;
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

// Turns typed text into the stored day number. A plain number is recognised before any date format
// is tried, so "12.05" is kept as day 12.05 and not read as a day and month.
std::optional<QString> CheckListDateValue(const QString &Typed, const QLocale &Locale, const QString &ShortDateFormat,
                                          const QString &TimeFormat)
{
    const QString text = Typed.trimmed();
    // Blank text and unreadable text both give nullopt; a caller that treats them differently has
    // to test for blank itself.
    if (text.isEmpty())
        return std::nullopt;
    // A day number stored already (by this or another workstation).
    if (dayNumber().match(text).hasMatch())
        return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    QStringList dateFormats;
    // The order decides how an ambiguous date is read: with ShortDateFormat "dd/MM/yyyy",
    // "05/06/2024" is 5 June even if the locale puts the month first. Empty and repeated formats
    // are left out.
    for (const QString &f : {ShortDateFormat, Locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")})
        if (!f.isEmpty() && !dateFormats.contains(f))
            dateFormats << f;
    QStringList timeFormats;
    for (const QString &f : {TimeFormat, Locale.timeFormat(QLocale::LongFormat), Locale.timeFormat(QLocale::ShortFormat),
                             QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")})
        if (!f.isEmpty() && !timeFormats.contains(f))
            timeFormats << f;
    // The first format that fits the whole text wins. Each date format is tried with every time
    // format and then alone.
    for (const QString &d : dateFormats) {
        for (const QString &t : timeFormats) {
            // The given locale is tried first, as it knows its own month names and morning and
            // afternoon marks; the second try does without it.
            QDateTime at = Locale.toDateTime(text, d + QLatin1Char(' ') + t);
            if (!at.isValid())
                at = QDateTime::fromString(text, d + QLatin1Char(' ') + t);
            // Rebuilt in UTC, which has no summer time, so that date and clock time are converted
            // as they stand. "2024-03-05 06:00", read as year, month and day, becomes "45356.25".
            if (at.isValid())
                return CheckListDateValue(QDateTime(at.date(), at.time(), Qt::UTC));
        }
        QDate day = Locale.toDate(text, d);
        if (!day.isValid())
            day = QDate::fromString(text, d);
        // A date without a time is stored as the start of its day, a whole number.
        if (day.isValid())
            return CheckListDateValue(QDateTime(day, QTime(0, 0), Qt::UTC));
    }
    return std::nullopt;
}

} // namespace crm
