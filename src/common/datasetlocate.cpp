/*
 * Moves a dataset to the record with given key values, and takes the user back to the control of a
 * field whose value was rejected. The two locate functions report false without searching when
 * there is nothing to search in or for. The focus function tells apart an editor inside a grid, a
 * grid itself and a stand-alone editor, and only the last loses its text.
 */
#include "common/datasetlocate.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace common {

bool LocateDataSourceByKey(db::DataSet *DataSet, const QString &KeyField, const QString &Value)
{
    // Blank input never reaches the search. The trim serves this test only; the value is looked up
    // with its spaces as given.
    if (!DataSet || Value.trimmed().isEmpty() || !DataSet->isActive())
        return false;
    return DataSet->locate(KeyField, Value);
}

bool LocateDataSourceByTwoKeys(db::DataSet *DataSet, const QString &KeyField1, const QString &KeyField2,
                               const QString &Value1, const QString &Value2)
{
    // Only the first value must be filled; a blank second one is searched for as it is. Fields and
    // values pair up by position in the two lists.
    if (!DataSet || Value1.trimmed().isEmpty() || !DataSet->isActive())
        return false;
    return DataSet->locate(QStringList{KeyField1, KeyField2}, QVariantList{Value1, Value2});
}

void FocusFieldControl(QWidget *Control, const QString &FieldName)
{
    if (!Control)
        return;
    // A grid's in-place editor: its parent is the view's viewport. The
    // rejected text stays for the user to correct; the cell keeps the focus
    // with the text selected.
    if (auto *view = Control->parentWidget()
            ? qobject_cast<QAbstractItemView *>(Control->parentWidget()->parentWidget())
            : nullptr) {
        if (auto *grid = dynamic_cast<ui::TGridView *>(view))
            if (ui::TGridColumn *column = grid->columnByFieldName(FieldName)) {
                // The user stays on the current record and only the column changes; with no
                // current cell the first row is taken. The column's place in columns() is used as
                // the model's column number, so the two orders must agree.
                const QModelIndex current = view->currentIndex();
                const int c = int(grid->columns().indexOf(column));
                view->setCurrentIndex(view->model()->index(current.isValid() ? current.row() : 0, c));
            }
        // Focus is set after the move, so that it ends up in the editor.
        Control->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(Control))
            edit->selectAll();
        return;
    }
    if (auto *grid = qobject_cast<ui::TDBVerticalGrid *>(Control)) {
        if (ui::TVerticalGridRow *row = grid->rowByFieldName(FieldName)) {
            // Here each field is a row, so the field's position gives the row and the column is
            // fixed at 0.
            const int r = int(grid->rows().indexOf(row));
            grid->setCurrentIndex(grid->model()->index(r, 0));
        }
    } else if (auto *view = dynamic_cast<ui::TGridView *>(Control)) {
        if (ui::TGridColumn *column = view->columnByFieldName(FieldName))
            if (auto *table = qobject_cast<QAbstractItemView *>(Control)) {
                const QModelIndex current = table->currentIndex();
                const int c = int(view->columns().indexOf(column));
                table->setCurrentIndex(table->model()->index(current.isValid() ? current.row() : 0, c));
            }
    }
    Control->setFocus();
    // Grids stop here with their contents kept. Going on, a view class with a clear() slot, as
    // QTableWidget has, would be emptied by the call below.
    if (qobject_cast<QAbstractItemView *>(Control))
        return;
    // A stand-alone editor: the rejected value is cleared.
    if (auto *edit = qobject_cast<QLineEdit *>(Control))
        edit->clear();
    else if (Control->metaObject()->indexOfMethod("clear()") >= 0)
        QMetaObject::invokeMethod(Control, "clear");
}

} // namespace common
