#pragma once
// Grids and field lists laid out from whatever dataset is bound to them:
// the inquiry pages and drill-downs show results whose columns are only
// known once the statement has run.

#include <QString>

namespace ui {
class TGridDBTableView;
class TDBVerticalGrid;
}

namespace common {

// Removes the view's columns and makes one per field of its dataset
// ("cxDetColumn" + the view's tag + the field name), captioned from the
// field name, read-only; the audit and key columns hidden.
void BuildGridColumnsFromDataset(ui::TGridDBTableView *View);
// The field list's rows, one per field of its dataset but the audit and
// key columns, not editable.
void BuildVerticalGridRowsFromDataset(ui::TDBVerticalGrid *Grid);

// The caption a field shows under: its name without the "DISPLAYCOLOR_"
// and "IMAGEPATH_" marks, "_" read as a space.
QString DatasetFieldCaption(const QString &FieldName);
// The key and audit fields a field list leaves out (SYSUNIQUEID,
// GRIDUNIQUEINDEX, SYSDATECREATED, SYSDATEMODIFIED).
bool IsLayoutSkippedField(const QString &FieldName);

} // namespace common
