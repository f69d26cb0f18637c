/*
 * Finds a row of a vertical grid by its field name and puts the focus on the first visible row
 * that can be edited; both functions accept a null grid.
 */
#include "items/itemservices.h"

#include "platform/ui/verticalgrid.h"

namespace items {

ui::TVerticalGridRow *FindVerticalGridRow(ui::TDBVerticalGrid *Grid, const QString &FieldName)
{
    if (!Grid)
        return nullptr;
    for (ui::TVerticalGridRow *r : Grid->rows())
        if (r->fieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return r;
    return nullptr;
}

void FocusFirstEditableRow(ui::TDBVerticalGrid *Grid)
{
    if (!Grid)
        return;
    const QList<ui::TVerticalGridRow *> &rows = Grid->rows();
    for (int i = 0; i < rows.size(); ++i) {
        ui::TVerticalGridRow *r = rows.at(i);
        // Either read-only flag, the row's own or its properties', rules the row out.
        if (r->isVisible() && !r->readOnly && !r->properties.readOnly) {
            Grid->setFocus();
            Grid->setCurrentIndex(Grid->model()->index(i, 0));
            return;
        }
    }
}

} // namespace items
