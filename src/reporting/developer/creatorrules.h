#pragma once
// The rules of the reports and views developer that need no window: the
// type words, the checks a definition passes before it is stored, which
// master-settings rows each type shows, what a copy takes over, and the
// saved viewer layouts that belong to a definition.

#include <QString>
#include <QStringList>

namespace reporting {

// "Report", "Analysis", "Chart", "Pivot", "Inquiry", "Edit View" for the
// output types 0 to 5; blank for any other.
QString OutputTypeWord(int OutputType);

// What the checks before a post look at.
struct DefinitionDraft {
    int OutputType = 0;
    QString MasterSql;
    QString OutputGroup;
    QString OutputFileName;
};

// The first check the definition fails, in the checks' order; blank when
// it passes. An edit view's category is set to "Custom" on the way.
QString DefinitionProblem(DefinitionDraft &Draft);

// The master-settings rows (by object name, "CardViewMasterMENUORDER" …)
// shown for the type.
bool MasterRowShown(const QString &RowName, int OutputType);
// The three forms of the file-name row.
struct FileNameRow {
    QString Caption;
    bool Button = false;
    bool ReadOnly = false;
};
FileNameRow FileNameRowFor(int OutputType, bool LayoutsInDatabase);
// The detail queries offered: query 1 for an analysis or an edit view, 1 to
// 12 for an inquiry, all 20 otherwise.
int DetailQueriesShown(int OutputType);
// "Query #" + n + "   Tab Caption " for an inquiry, "   Description "
// otherwise.
QString DetailQueryCaption(int Query, int OutputType);
// Whether "Edit" is shown on the master settings of a definition.
bool EditShown(int OutputType, const QString &OutputLevel, bool MakerMode);
// The fixed form names of a "Form" output, in their order.
const QStringList &ReportFormNames();

// Whether a source column is taken over by a copy (names compared in upper
// case).
bool CopiedByCopy(const QString &Column);
// Whether a file's field is copied into the new row of an import.
bool CopiedByImport(const QString &Column, bool LayoutsInDatabase);

// The viewer layouts of a definition titled Title: blanks become "_".
QString LayoutTitle(const QString &Title);
// The keys "Clear Layout" deletes for the list row's type.
QStringList ClearLayoutKeys(int OutputType, const QString &Title);
// The keys deleted after a post whose master or first detail query
// changed (inquiries and edit views only).
QStringList ChangedQueryLayoutKeys(int OutputType, const QString &Title, bool MasterChanged, bool DetailChanged);

} // namespace reporting
