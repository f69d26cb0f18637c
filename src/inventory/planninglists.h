#pragma once
// The lists of a planning run's results (the order-availability results,
// the scheduling orders): rows the run wrote, adjusted in place but never
// added or taken away, in grids whose editable columns are declared.

#include "platform/ui/grideditors.h"

#include <QString>
#include <cstddef>

class QObject;
class QTabWidget;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace inventory {

struct PlanningColumn {
    const char *field, *caption;
    int width;
    bool editable = false;
    ui::EditorKind kind = ui::EditorKind::Text;
};

// A list of the run's rows keyed by SYSUNIQUEID, written to Table (none:
// read only); inserting and deleting are refused.
db::SqlDataSet *planningResultSet(QObject *Owner, const char *Name, const QString &Sql, const QString &Table);

// A grid over Rows with one column a declaration, only the editable ones
// taking typing.
ui::TGridDBTableView *planningResultGrid(QWidget *Parent, const char *GridName, const char *ViewName,
                                         db::DataSet *Rows, const PlanningColumn *Columns, std::size_t Count,
                                         ui::TGrid *&Grid);
template <std::size_t N>
ui::TGridDBTableView *planningResultGrid(QWidget *Parent, const char *GridName, const char *ViewName,
                                         db::DataSet *Rows, const PlanningColumn (&Columns)[N], ui::TGrid *&Grid)
{
    return planningResultGrid(Parent, GridName, ViewName, Rows, Columns, N, Grid);
}

// A page of Tabs with a margin-less vertical layout.
QWidget *planningPage(QTabWidget *Tabs, const char *Name, const char *Caption);

} // namespace inventory
