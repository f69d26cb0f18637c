#pragma once
// Hyperlink cells of inquiry, analysis, edit-view, activity and order-tab
// grids: a click opens a SCRIPTLINK value through the shell, or runs the
// stored script that the value names.

#include <QString>
#include <QVariant>

namespace ui {
class TGridColumn;
class TGridView;
}

namespace common {

// A click on a hyperlink cell of Column with Value. SCRIPTLINK values open
// through the shell (which refuses programs and scripts); other values run
// the CUSTOMSCRIPTS row of that description for "ALL_USERS" or the current
// user, when there is one. Nothing without a column.
void HyperPropertiesStartClick(ui::TGridColumn *Column, const QVariant &Value);
// The same for a value of a field shown outside a grid (a data-bound
// hyperlink editor).
void StartHyperlink(const QString &FieldName, const QVariant &Value);
// A single click on a hyperlink cell of View starts it: an EmailHyperLink
// cell opens a new message to its address, any other HyperPropertiesStartClick.
void InstallHyperlinkClicks(ui::TGridView *View);
// Only the EmailHyperLink cells of View start on a click (screen
// preparation, for every grid).
void InstallEmailHyperlinkClicks(ui::TGridView *View);

} // namespace common
