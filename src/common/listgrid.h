#pragma once
// The list page's grid: its set-up when the page shows (SetListGrid) and its
// quick search (SearchListGrid).
//
// A list page is a grid ("ListGrid", view "DBView") over an SQL dataset
// ("qryMaster_") with a search box ("GridSearch") and the "Filtering &&
// Sorting" box ("cbxFilter") above it. Rows always arrive in slices as the
// grid needs them; a list that starts on its last row reads only its last
// slice (db::DataSet::last).
//
// The quick search rewrites the dataset's statement so that every text
// (and integer) column of the view is searched for every typed word with
// CONTAINING, the words joined by the company's multi-value search operator
// (AND unless set) inside one column and the columns by OR. The typed words
// and the cross-reference values ALWAYS reach the statement as bound
// parameters (":TVSW0", ":TVSW1" … and ":TVSX0" …): a search for O'Brien
// finds O'Brien, and no text typed can change what the statement does.
//
// Typical calls:
//     SetListGrid(DBView, false);                         // page shown
//     SearchListGrid(ListGrid, qryMaster_, text, nullptr, QString(), true);
//     // a page whose statement has a fixed WHERE part:
//     SearchListGrid(ListGrid, qryMaster_, text, nullptr, "and", false);
//
// Other dialogs with a searchable grid (the pick list) build the same
// condition with BuildSearchCondition and bind its parameters themselves.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridView;
}

namespace common {

// Opens the view's dataset with the user's screen filter, fixes the column
// formats (minimum widths, best fit when the user has no layout, money
// columns), restores the user's layouts of the active form (unless
// SkipLayoutRestore), positions the list (first row with "GoFirst", else
// last) and deals with a filter the user left (kept with the user's
// SAVELISTFILTER or AUTOACTIVATEFILTER, else cleared). A view without a
// dataset gets "SetListGrid failed, DataSet not assigned".
void SetListGrid(ui::TGridView *View, bool SkipLayoutRestore);

// The condition (or the whole statement) a search adds, with the values of
// its parameters.
struct SearchCondition {
    QString text;
    QVariantMap params; // parameter name -> value to bind
};

// The search's condition over the columns of View (else the grid's active
// view). With FullStatement: "SELECT " + Fields + " from " + Table + " " +
// Connector + " (" … ")" + " group by " GroupBy + " order by " OrderBy;
// otherwise " " + Connector + " (" … ")". Connector defaults to "where".
// A column takes part when its field is text or integer; its expression is
// its alternate caption when that holds ".", else the field's table.column.
// CrossReferenceList holds KEY=value items of cross-reference hits, each
// added as " or upper(KEY) = :param" (up to 50,000 characters of text).
SearchCondition BuildSearchCondition(ui::TGrid *Grid, const QString &Table, const QString &Fields, ui::TGridView *View,
                                     const QStringList &CrossReferenceList, const QString &Connector,
                                     bool FullStatement, const QString &SearchText, const QString &OrderBy,
                                     const QString &GroupBy);

// The most words one search takes: every word adds a term per column.
constexpr int kMaxSearchWords = 10;

// Searches the list for the typed text (see above); with a Connector the
// search line is appended to the statement's own WHERE part (replacing the
// previous search's line) instead of replacing the statement. Cross-reference
// hits (company option ADVANCEDSEARCH) show as expandable detail rows.
// An empty result selects the text of "GridSearch"; any failure shows
// "Search has encountered an unexpected error" (never the database's own
// error box) and leaves the list on its previous statement and rows.
// More than kMaxSearchWords words, or a text longer than the widest
// searched column holds, is refused with a plain message before any
// statement runs.
void SearchListGrid(ui::TGrid *Grid, db::SqlDataSet *DataSet, const QString &SearchText, ui::TGridView *View,
                    const QString &Connector, bool FullStatement);

// The quick search's refusal of a text it would not search in that view
// (too many words, longer than any searched column holds), blank when the
// text may be searched; the pick lists refuse the same texts.
QString quickSearchRefusal(ui::TGridView *View, const QString &SearchText);

// Expands the rows of the view whose KeyField value is among the hits.
void ExpandCrossReferenceMatches(ui::TGridView *View, const QString &KeyField, const QStringList &CrossReferenceList);

// Focuses the grid and selects its first visible column (table view).
void FocusFirstGridItem(ui::TGrid *Grid);

// True for the Firebird date types 510 (timestamp) and 570 (date).
bool IsDateParameterType(int SqlType);

} // namespace common
