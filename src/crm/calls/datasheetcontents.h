#pragma once
// What a data sheet holds, subject by subject: a sheet's summary row names
// a subject type, and the type says which content table keeps its rows,
// which of those rows belong to the subject, in what order they show,
// with which columns, and how ("Contents" shows a picture, a note, a grid,
// cards or a grid with "Play"). Kept as data so the screen, the print and
// the tests read one table.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace crm {

enum class SheetContentView { Picture, Note, Grid, Card, Audio };

struct SheetContentColumn {
    QString field;
    QString caption;
    bool readOnly = false;
};

struct SheetSubject {
    QString type;             // "SIGNATURE"
    QString table;            // "SERVICESHEETSIGNATURES"
    // The content rows of the subject: those whose matchField holds the
    // summary row's subjectField; blank: every row of the sheet.
    QString matchField;
    QString subjectField;
    QString orderBy;
    QList<SheetContentColumn> columns;
    SheetContentView view = SheetContentView::Grid;
    // Pictures and notes: the header fields (type, date, name) and the
    // picture or memo column.
    QStringList headerFields;
    QString pictureField;
    QString memoField;
    // What the device recorded only to be read: never edited here.
    bool neverEdited = false;
};

// The subject of that type; null for a type without contents of its own.
const SheetSubject *SheetSubjectOf(const QString &SubjectType);
const QList<SheetSubject> &SheetSubjects();

// Subjects whose contents are the lines of another document (picking,
// receipting, counting, deliveries): "Contents" is not entered for them.
bool SheetContentsRefused(const QString &SubjectType);
// Summary rows the device writes for its own bookkeeping: not listed.
const QStringList &HiddenSummaryTypes();

// The statement of a subject's rows: the sheet's (:SERVICEID), and the
// subject's own (:SUBJECTVALUE) where the subject picks them. A register
// of hazards keeps the hazards' order.
QString SheetContentSql(const SheetSubject &Subject, const QString &SubjectOption);

// The register option whose rows keep the hazards' order.
inline const QString kHazardRegister = QStringLiteral("@HAZARD@");

// A register cell that points at a picture of a check-list row: lines
// "IMAGE=" + that row's RECORDID and "FIELDNAME=" + its picture column.
struct SheetPictureReference {
    qint64 recordId = 0;
    QString field;
};
std::optional<SheetPictureReference> ParseSheetPictureReference(const QString &Value);
inline const QString kPictureReferenceText = QStringLiteral("Click [...] to view");

// The value editors of a check-list row, by its CHECKITEMTYPE.
enum class CheckItemEditor { YesNo, Memo, List, Text, Number, Date, Time, Signature, PhotoNote };
CheckItemEditor CheckItemEditorOf(const QString &CheckItemType);

// A check-list date as it is stored: the day number (days since 30
// December 1899, the time of day as the fraction) written with a "."
// whatever the workstation's separator, so that every workstation reads the
// same date. Typed is read in the user's date and time formats (or as a
// day number already stored); unset when it is no date.
std::optional<QString> CheckListDateValue(const QString &Typed, const QLocale &Locale, const QString &ShortDateFormat,
                                          const QString &TimeFormat);
QString CheckListDateValue(const QDateTime &Value);
// The date and time a stored day number stands for (a "," read as the
// decimal point too); unset when the text is no such number.
std::optional<QDateTime> CheckListDateOf(const QString &Stored);

} // namespace crm
