#pragma once
// A grid of rows placed in a group or tab of a production screen.

#include "platform/ui/screenform.h"

#include <initializer_list>
#include <utility>

class QTabWidget;
class QWidget;

namespace db {
class SqlDataSet;
}
namespace ui {
class TGridDBTableView;
}

namespace production {

// The grid "cxGrid" + Suffix with its view "DBView" + Suffix over Rows,
// appended to Host's layout (one made when it has none).
ui::TGridDBTableView *AddRowsGrid(QWidget *Host, const QString &Suffix, db::SqlDataSet *Rows,
                                  const QList<ui::ColumnDecl> &Columns);

// A column that picks among the words of the edit repository's item
// Repository (a drop-down list only).
ui::ColumnDecl ComboColumn(const char *Field, const char *Caption, int Width, const char *Repository);

// The dataset of the tab Tabs shows, by the tab's name; null for a tab not
// named in Rows.
db::SqlDataSet *TabDataSet(const QTabWidget *Tabs, std::initializer_list<std::pair<const char *, db::SqlDataSet *>> Rows);

} // namespace production
