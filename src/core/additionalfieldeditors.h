#pragma once
// The editors of the additional (user-defined) fields: the columns of grid
// and card views and the rows of vertical grids bound to the ADDITIONALFIELD_n
// and ADDITIONALDATEFIELD_n columns of the 37 business tables, captioned
// and ordered by the module's ADDITIONALFIELDS rows.
//
// Each column or row is edited with the button editor kAdditionalButtonEdit,
// whose button (F3) offers the field's values list; a field without a
// values list is edited with the standard editor of its type instead. The
// module table (caption, table) lives here too, as the one list the
// edit repository's ModuleCombo and the document routines read.

#include <QList>
#include <QString>

#include <memory>

class QObject;
class QWidget;

namespace db {
class DataSet;
}

namespace ui {
class TButtonEdit;
class TDBVerticalGrid;
class TGridView;
struct ButtonEditorItem;
struct EditorProperties;
}

namespace core {

// The button editor of the additional-field columns and rows.
inline const QString kAdditionalButtonEdit = QStringLiteral("AdditionalButtonEdit");

// One business module that carries additional fields: its caption (as the
// user picks it), its table, and the form whose name decides it where two
// modules share a table.
struct AdditionalFieldModule {
    QString caption, table, form;
};
// The 37 modules in their fixed order.
const QList<AdditionalFieldModule> &AdditionalFieldModules();
// The table of a module caption (any letter case); blank for none.
QString AdditionalFieldModuleTable(const QString &ModuleName);
// The module of a table (any letter case); blank for a table outside the
// list. RESOURCEMASTER gives "Employees", or "Company Assets" when the form
// that owns Component is the assets screen.
QString AdditionalFieldModuleOfTable(const QString &TableName, const QObject *Component);

// One definition of ADDITIONALFIELDS.
struct AdditionalFieldDefinition {
    QString field, caption, type, values;
};
// The module's definitions in their sort sequence.
QList<AdditionalFieldDefinition> AdditionalFieldDefinitions(const QString &ModuleName);
// ADDFIELDTYPE of the definition; blank when none.
QString AdditionalFieldType(const QString &FieldAssignedTo, const QString &ModuleName);
// The definition's values list is not blank.
bool AdditionalFieldHasValues(const QString &FieldAssignedTo, const QString &ModuleName);
// The trimmed value is one line of the definition's values list (any
// letter case).
bool AdditionalFieldValueInList(const QString &Value, const QString &ModuleName, const QString &FieldAssignedTo);

// Gives a dataset that names its columns the table's additional columns
// it lacks (and a step table's insert and update statements with them).
void AddAdditionalFieldsToDataSet(db::DataSet *DataSet);

// The editor of a definition's column (row): the button editor when it has
// a values list (or a type outside the standard ones), else the standard
// editor of its type ("TEXT", "INTEGER", "DECIMAL", "CURRENCY", "YES/NO",
// "DATE", "TIME").
ui::EditorProperties GridViewGetPropertiesForEdit(const AdditionalFieldDefinition &Definition);
ui::EditorProperties VGAddFieldsGetEditingProperties(const AdditionalFieldDefinition &Definition);

// The builders. The module is that of the view's dataset's first table,
// except for an in-memory dataset, which takes Module; a blank module
// adds nothing.
// Grid table view: the column "cxColumn" + UniqueKey + field (upper case)
// is updated when it exists and made otherwise; AllowFocus false leaves
// the columns read-only.
void CreateAddGridColumns(ui::TGridView *GridView, const QString &UniqueKey, bool AllowFocus,
                          const QString &Module = QString());
// Card view: one new row per definition.
void CreateAddCardColumns(ui::TGridView *CardView, const QString &Module = QString());
// Vertical grid: one new row per definition.
void CreateAddVGRows(ui::TDBVerticalGrid *VerticalGrid, const QString &Module = QString());

// The values list of the field whose editor Sender is (the focused column
// of a view or row of a vertical grid): FieldName := that field, Value :=
// the value chosen (blank when cancelled or the list is empty). False when
// Sender edits no additional field.
bool PickAdditionalFieldValue(ui::TButtonEdit *Sender, const QString &ModuleName, QString &FieldName,
                              QString &Value);
// A typed value of a listed field must be in the list: Error and ErrorText
// "The value you have entered is not one in the Values List for this field"
// otherwise. Blank values and typed editors pass. ModuleName blank: the
// module the builder gave the column or row.
void ValidateAdditionalFieldValue(ui::TButtonEdit *Edit, const QString &ModuleName, const QString &DisplayValue,
                                  bool &Error, QString &ErrorText);

// The button of a column or row (F3): the chosen value is stored in the
// field (its dataset put into edit) and shown in the editor.
void GridViewButtonClick(ui::TButtonEdit *Sender, int AButtonIndex);
void VGAddFieldsButtonClick(ui::TButtonEdit *Sender, int AButtonIndex);
// Leaving a column's or row's editor: ValidateAdditionalFieldValue with the
// module the builder gave it.
void GridViewValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText, bool &Error);
void VGAddFieldsValidate(ui::TButtonEdit *Sender, QString &DisplayValue, QString &ErrorText, bool &Error);

// The order screens' line grids, whose columns the screens declare
// themselves: the module is the active screen's ("frmSalesOrders" gives
// "Sales Lines"; the assembly and bill-of-material screens give their
// steps' module while their master page control shows its second page, the
// bill of material for the button only); blank for any other screen.
QString OrderScreenAdditionalFieldModule(const QWidget *Form, bool ButtonClick);
// The editor of such a column: the button editor when the field has a
// values list, else the standard editor of its type.
ui::EditorProperties GridGetPropertiesForEdit(const QWidget *Form, const QString &FieldName);
// The button of such a column (F3): the value chosen from the field's
// values list goes into the screen's dataset of the module ("qrySteps_" for
// assembly steps, "qryAssemblySteps_" for bill-of-material steps, the
// header "qryMasterEntry_" for a delivery's own fields, "qryDetailLines_"
// otherwise), put into edit; nothing on any other screen or without that
// dataset.
void AdditionalButtonEditPropertiesButtonClick(ui::TButtonEdit *Sender, int AButtonIndex);

// The repository item of kAdditionalButtonEdit with its handlers: the
// button stores the chosen value in the field, leaving the editor checks
// the typed one. The edit repository owns and registers it.
std::unique_ptr<ui::ButtonEditorItem> MakeAdditionalButtonEditItem();

} // namespace core
