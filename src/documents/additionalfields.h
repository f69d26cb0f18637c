#pragma once
// The additional fields of the business tables: which table a module
// stands for, the next free column of a new definition, adding that column
// to the shared company database, clearing its values when the definition
// goes, and the routines the screens use to show, hide, pick and check
// the fields. AdditionalFieldsExist, BuildAdditionalFieldLists and
// GetAdditionalFieldNames are the common routines' (common/additionalfields.h);
// the editors are the core's (core/additionalfieldeditors.h).

#include <QString>

class QObject;

namespace db {
class DataSet;
}

namespace ui {
class TButtonEdit;
class TDBVerticalGrid;
class TGridView;
}

namespace documents {

// The most fields of each series a module may have.
constexpr int kMaxAdditionalFields = 200;

// TableName := the table of the module caption (any letter case);
// unchanged for an unknown caption.
void GetTableOfModuleName(const QString &ModuleName, QString &TableName);
// ModuleName := the module of the table (any letter case), blank for a
// table outside the list; RESOURCEMASTER gives "Employees", or "Company
// Assets" for a component of the assets screen ("frmAssets").
void GetModuleNameOfTable(const QString &TableName, const QObject *Component, QString &ModuleName);

// The lowest free number of the module's general ("ADDITIONALFIELD_n") or
// date ("ADDITIONALDATEFIELD_n") series: FieldNo and FieldName; FieldName
// blank (FieldNo unchanged) when all 200 are taken.
void GetNextAdditionalFieldName(const QString &ModuleName, int &FieldNo, QString &FieldName);
void GetNextAdditionalDateFieldName(const QString &ModuleName, int &FieldNo, QString &FieldName);

// Adds the column FieldName of SqlType ("VARCHAR(100)" or "DATE") to the
// module's table and creates its triggers, then asks for a restart; true
// also when the column is there already (nothing done then). False for an
// unknown module. Refused (core::RecordRefused, nothing changed) while
// other users are attached; a name or type outside the series refused
// before any statement.
bool AddAdditionalFieldColumn(const QString &ModuleName, const QString &FieldName, const QString &SqlType,
                              int FieldNo);
// CREATE_ADDITIONALFIELDTRIGGERS for the table, "TEXT" or "DATE" and the
// number, committed on its own.
void CreateAdditionalFieldTriggers(const QString &TableName, const QString &FieldType, int FieldNo);
// Empties the column of a deleted definition on the module's rows (only
// the employees' or the assets' rows of RESOURCEMASTER), in one unit of
// work with the table's rule triggers skipped for it; a failure leaves
// every value in place.
void ClearAdditionalFieldValues(const QString &ModuleName, const QString &FieldName);

// Lookups of one definition.
void GetAdditionalFieldType(const QString &FieldAssignedTo, const QString &ModuleName, QString &FieldType);
bool AdditionalFieldHasValues(const QString &FieldAssignedTo, const QString &ModuleName);
bool IsAdditionalFieldValueInList(const QString &Value, const QString &ModuleName, const QString &FieldAssignedTo);

// Datasets and views.
void AddAdditionalFieldsToDataSet(db::DataSet *DataSet);
void ApplyAdditionalFieldsToTableView(ui::TGridView *TableView, const QString &ModuleName, const QString &ColumnKey,
                                      bool AllowFocus);
void ApplyAdditionalFieldsToVerticalGrid(ui::TDBVerticalGrid *VerticalGrid, const QString &ModuleName);
// Hides, or destroys (last to first), every column whose name holds
// "ADDITIONALFIELD_" or "ADDITIONALDATEFIELD_" (any letter case).
void HideAdditionalFieldColumns(ui::TGridView *TableView);
void RemoveAdditionalFieldColumns(ui::TGridView *TableView);

// The values list of the field Sender edits, and the check of a typed
// value (core::PickAdditionalFieldValue, core::ValidateAdditionalFieldValue).
void PickAdditionalFieldValue(ui::TButtonEdit *Sender, const QString &ModuleName, QString &FieldName, QString &Value);
void ValidateAdditionalFieldValue(ui::TButtonEdit *Edit, const QString &ModuleName, const QString &DisplayValue,
                                  bool &Error, QString &ErrorText);

} // namespace documents
