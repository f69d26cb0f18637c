#pragma once
// Positioning a dataset on a key, and the focus after a validation message.

#include <QString>

class QWidget;

namespace db {
class DataSet;
}

namespace common {

// Moves the dataset to the row whose KeyField equals Value; false for a
// blank value or when no row has it.
bool LocateDataSourceByKey(db::DataSet *DataSet, const QString &KeyField, const QString &Value);
// After a validation message: the focus goes back to the control. A grid's
// in-place editor keeps its text, selected, and the cell of FieldName's
// column is focused; a stand-alone editor is focused and cleared.
void FocusFieldControl(QWidget *Control, const QString &FieldName = QString());

// As LocateDataSourceByKey over two key fields; only the first value is
// tested for blank.
bool LocateDataSourceByTwoKeys(db::DataSet *DataSet, const QString &KeyField1, const QString &KeyField2,
                               const QString &Value1, const QString &Value2);

} // namespace common
