#pragma once
// The allowed values of a numbered list (the tick lists of grid filters and
// check combos: code tables, fixed vocabularies, database domains), and the
// small number, date and check-state helpers that screens share.

#include <QDate>
#include <QString>
#include <QStringList>
#include <Qt>

class QObject;
class QWidget;

namespace db {
class DataSet;
}
namespace ui {
class TGridView;
}

namespace common {

// The values of list ListNumber: a code table (3001 to 3032 but 3010) gives
// its key values in key order, each line ended by CR LF; a fixed or domain
// list (4001 to 4019) a comma text, values with blanks in double quotes.
// Any other number, and a code table the database does not have, give "".
QString GetListValuesByNumber(int ListNumber);
// List (a comma text) without its first item equal to Item (letter case
// ignored); List unchanged when Item is not in it.
QString RemoveCommaItem(const QString &List, const QString &Item);

// How many characters of Text are Char (0 when Char is not one character).
int CountCharOccurrences(const QString &Text, const QString &Char);
// A worksheet's condition rows as lines "DisplayName;FieldName Operator
// :parI;LookupTable", I counting rows from 0, added to List in row order.
void BuildConditionList(db::DataSet *ConditionTable, QStringList &List);

// The integer part of Value as the database computes it.
double TruncOnServer(double Value);
// "Sunday" to "Saturday" for 1 to 7, "" for any other number.
QString GetDayName(int DayNumber);
// "JAN" to "DEC" for 1 to 12, "" for any other number.
QString GetMonthAbbreviation(int MonthNumber);
bool IsMondayToFriday(const QDate &Date);
bool IsMondayToSaturday(const QDate &Date);

// Checked (2) for true, unchecked (0) for false; only checked is true.
Qt::CheckState BoolToCheckState(bool Value);
bool CheckStateToBool(int State);

// The grid view whose inner control (or the view itself) a drag started
// from; null for anything else.
ui::TGridView *GetSiteGridView(QObject *DragSource);
// The shared key handler of a few set-up screens: keys pass unchanged.
void HandleFormKeyDown(QWidget *Form, int &Key, Qt::KeyboardModifiers Shift);

// Every "&" doubled, so that Text shows as it reads in a caption or menu.
QString EscapeAmpersands(const QString &Text);
// The text after the first "=", or all of Text when it has none.
QString TextAfterEquals(const QString &Text);
// The text before the first "=", "" when it has none.
QString TextBeforeEquals(const QString &Text);
// Whether Value is an item of CommaText (comma-text rules, letter case ignored).
bool IsInCommaText(const QString &CommaText, const QString &Value);
// Item Index (from 0) of Text split at Delimiter, blanks inside items kept;
// "" out of range. A "~" comes back as a blank.
QString GetDelimitedItem(const QString &Text, QChar Delimiter, int Index);
// Text split at Delimiter, Quote (double quotes unless told) enclosing
// text that holds it (the quotes are not kept; a doubled one inside is
// one quote). One empty item for an empty text.
QStringList SplitQuotedItems(const QString &Text, QChar Delimiter, QChar Quote = QLatin1Char('"'));
// The text before the first "|" (blanks kept), or all of Text without one.
QString FirstPipeItem(const QString &Text);
// Text without its closing CR LF when its first line feed ends it.
QString RemoveTrailingLineBreak(const QString &Text);

} // namespace common
