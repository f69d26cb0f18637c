/*
 * Builds the shared parts of the screens that list a planning run's rows: a data set that can be
 * edited but not extended, a grid described by a table of columns, and a tab page to hold it.
 */
#include "inventory/planninglists.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace inventory {

db::SqlDataSet *planningResultSet(QObject *Owner, const char *Name, const QString &Sql, const QString &Table)
{
    // Only set up here, not opened; that is left to the caller.
    auto *ds = new db::SqlDataSet(&core::companyDatabase(), Owner);
    ds->setObjectName(QLatin1String(Name));
    ds->setSelectSql(Sql);
    ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    if (!Table.isEmpty())
        ds->setUpdateTable(Table);
    // The lists are the run's: rows are neither added nor taken away here.
    ds->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    // Throwing from the hook stops the deletion before the row is touched.
    ds->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    return ds;
}

ui::TGridDBTableView *planningResultGrid(QWidget *Parent, const char *GridName, const char *ViewName,
                                         db::DataSet *Rows, const PlanningColumn *Columns, std::size_t Count,
                                         ui::TGrid *&Grid)
{
    // Grid is an output: it receives the new widget, while the function returns the view that the
    // columns belong to.
    Grid = new ui::TGrid(QLatin1String(GridName), Parent);
    ui::TGridDBTableView *view = Grid->addTableView(QLatin1String(ViewName));
    view->setDataSet(Rows);
    for (std::size_t i = 0; i < Count; ++i) {
        const PlanningColumn &c = Columns[i];
        ui::TGridColumn *column = view->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        // Set for each column, so a declaration that says nothing about editing gives a read-only
        // one.
        column->readOnly = !c.editable;
        column->properties.kind = c.kind;
    }
    return view;
}

QWidget *planningPage(QTabWidget *Tabs, const char *Name, const char *Caption)
{
    auto *w = new QWidget(Tabs);
    w->setObjectName(QLatin1String(Name));
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    Tabs->addTab(w, QLatin1String(Caption));
    return w;
}

} // namespace inventory
