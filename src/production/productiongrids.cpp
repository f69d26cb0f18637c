#include "production/productiongrids.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QGridLayout>

namespace production {

ui::TGridDBTableView *AddRowsGrid(QWidget *Host, const QString &Suffix, db::SqlDataSet *Rows,
                                  const QList<ui::ColumnDecl> &Columns)
{
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid") + Suffix, Host);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView") + Suffix);
    view->setDataSet(Rows);
    for (const ui::ColumnDecl &c : Columns)
        view->addColumn(c.field, c.caption, c.width, c.tag);
    if (auto *cells = qobject_cast<QGridLayout *>(Host->layout()))
        cells->addWidget(grid, cells->rowCount(), 0, 1, qMax(1, cells->columnCount()));
    else if (auto *column = qobject_cast<QBoxLayout *>(Host->layout()))
        column->addWidget(grid);
    else
        (new QVBoxLayout(Host))->addWidget(grid);
    return view;
}

} // namespace production
