/*
 * Builds a screen's grid from column declarations, such as those ComboColumn makes, and finds the
 * dataset that belongs to the tab page in front.
 */
#include "production/productiongrids.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QTabWidget>

namespace production {

ui::TGridDBTableView *AddRowsGrid(QWidget *Host, const QString &Suffix, db::SqlDataSet *Rows,
                                  const QList<ui::ColumnDecl> &Columns)
{
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid") + Suffix, Host);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView") + Suffix);
    view->setDataSet(Rows);
    for (const ui::ColumnDecl &c : Columns) {
        ui::TGridColumn *col = view->addColumn(c.field, c.caption, c.width, c.tag);
        col->properties = c.properties;
        col->readOnly = c.readOnly;
        col->setVisible(c.visible);
    }
    // In a grid layout the new grid takes the row after the last and spans the columns: with 3
    // rows and 2 columns it goes to row 3, counted from 0, across both. A box layout gets it at
    // its end.
    if (auto *cells = qobject_cast<QGridLayout *>(Host->layout()))
        cells->addWidget(grid, cells->rowCount(), 0, 1, qMax(1, cells->columnCount()));
    else if (auto *column = qobject_cast<QBoxLayout *>(Host->layout()))
        column->addWidget(grid);
    else
        (new QVBoxLayout(Host))->addWidget(grid);
    return view;
}

db::SqlDataSet *TabDataSet(const QTabWidget *Tabs, std::initializer_list<std::pair<const char *, db::SqlDataSet *>> Rows)
{
    // The page is known by its objectName, not its caption, so renaming the object breaks the
    // match. The checks cover null Tabs and a tab widget without pages.
    const QString tab = Tabs && Tabs->currentWidget() ? Tabs->currentWidget()->objectName() : QString();
    for (const auto &[name, rows] : Rows)
        if (tab == QLatin1String(name))
            return rows;
    return nullptr;
}

ui::ColumnDecl ComboColumn(const char *Field, const char *Caption, int Width, const char *Repository)
{
    ui::ColumnDecl c{QLatin1String(Field), QLatin1String(Caption), Width};
    c.properties.kind = ui::EditorKind::Combo;
    c.properties.dropDownListOnly = true;
    c.properties.repositoryName = QLatin1String(Repository);
    return c;
}

} // namespace production
