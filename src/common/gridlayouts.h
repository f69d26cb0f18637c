#pragma once
// Per-user grid layouts in the company database (table GRIDLAYOUTS): the
// layout stream of each grid view under a key made of form name + grid
// name + view name (+ the caller's suffix), and free text layouts under keys
// of the caller's choosing. Screens restore their layouts when the list
// page is set up and save them when they close. A stored layout that the
// grid cannot read is reported, deleted and the designed layout stays.
//
// Saving and restoring grid-view layouts needs the user's
// USERMASTER.SAVEGRIDLAYOUT, except for a grid named "AnalysisGrid".

#include <QByteArray>
#include <QString>

class QWidget;

namespace ui {
class TGrid;
class TGridView;
class TLayoutStreamable;
}

namespace common {

// --- rows of the current user (Column is "GRIDLAYOUT")
bool GridLayoutExists(const QString &Key);
// The stored stream; empty when there is no row.
QByteArray LoadGridLayoutStream(const QString &Key, const QString &Column = QStringLiteral("GRIDLAYOUT"));
void InsertGridLayout(const QString &Key, const QByteArray &Stream, const QString &Column = QStringLiteral("GRIDLAYOUT"));
void UpdateGridLayout(const QString &Key, const QByteArray &Stream, const QString &Column = QStringLiteral("GRIDLAYOUT"));
void DeleteGridLayout(const QString &Key);

// --- grid views. Form, Grid and View: that view. No Form, Grid and View:
// the view keyed by the (non-blank) suffix. Form without View: every grid
// of the form.
void SaveGridLayout(QWidget *Form, ui::TGrid *Grid, ui::TGridView *View, const QString &Suffix);
void RestoreGridLayout(QWidget *Form, ui::TGrid *Grid, ui::TGridView *View, const QString &Suffix);
// The key of a view of a form (form name + grid name + view name + suffix).
QString GridLayoutKey(const QWidget *Form, const ui::TGrid *Grid, const ui::TGridView *View, const QString &Suffix);

// --- pivot grids: key + pivot-grid name, or key + pivot-grid name + "=" +
// suffix (a layout name of the user's, "_" for blanks). Nothing for a null
// grid or a blank key. A stored layout the grid cannot read is reported
// ("Failed to load Pivot Layout, the layout will be reset") and deleted.
void SavePivotLayout(ui::TLayoutStreamable *PivotGrid, const QString &Key, const QString &Suffix);
void RestorePivotLayout(ui::TLayoutStreamable *PivotGrid, const QString &Key, const QString &Suffix);

// --- schedulers, by kind: 0 the job calendar (USERMASTER.JOBSCHEDULELAYOUT),
// 1 activities (SCHEDULELAYOUT), 2 constraint scheduling
// (CONSTRAINTLAYOUT), 3 the assignment board
// (ASSIGNMENTPROFILE.ASSIGNMENTLAYOUT of ProfileName). The stored value is
// the layout as text, CR, "[ADDINFO]", CR and the caller's AddInfo. Saving
// ignores every error (nothing is saved); loading answers the stored text
// from the marker on (the whole text without one) and gives the whole
// value to the scheduler.
void SaveSchedulerLayout(ui::TLayoutStreamable *Scheduler, int Kind, const QString &AddInfo,
                         const QString &ProfileName = QString());
QString LoadSchedulerLayout(ui::TLayoutStreamable *Scheduler, int Kind, const QString &ProfileName = QString());

// --- names and resets
// The layout names (text after "="; "_" shown as blanks), one per line, of
// the current user's keys that contain "=" and KeyPart.
QString ListSavedPivotLayoutNames(const QString &KeyPart);
// Deletes the user's grid layouts except pivot and analysis layouts; asks
// first when Confirm.
void ResetUserGridLayouts(const QString &UserName, bool Confirm);

// --- text layouts
void SaveTextLayout(const QString &Key, const QString &Text);
// Blank when there is no row or it cannot be read.
QString LoadTextLayout(const QString &Key);

// --- window size and state (normal or maximised) in the current user's
// settings, under "\SOFTWARE\Tarvane\" + StoreName, or under StoreName
// itself when it is a whole key (starting with a backslash)
void SaveFormSizeToRegistry(QWidget *Form, const QString &StoreName);
void RestoreFormSizeFromRegistry(QWidget *Form, const QString &StoreName);

} // namespace common
