/*
 * Builds the items editor for a grid column and its dataset, with the shared constructor's fourth
 * argument fixed at true.
 */
#include "items/subforms/propertyvalueeditor.h"

#include "items/itemservices.h"

namespace items {

PropertyValueEditor *MakePropertyValueEditor(ui::TGridColumn *Column, db::DataSet *Entry, const QString &Name,
                                             QObject *parent)
{
    return new PropertyValueEditor(Column, Entry, Name, true, parent);
}

} // namespace items
