#pragma once
// The additional (user-defined) fields of a module: the ADDITIONALFIELDS
// rows that give a column of the module's table (ADDITIONALFIELD_n,
// ADDITIONALDATEFIELD_n) a caption. The record screens show them, the
// pick lists offer them as columns and the generic writers copy them; a
// company without the table has none.

#include <QString>

namespace ui {
class TDBVerticalGrid;
class TGridView;
}

namespace common {

// ADDITIONALFIELDS has a row for the module; false where the company has
// no such table.
bool AdditionalFieldsExist(const QString &ModuleName);
// Appends, per field of the module in its sort sequence, "," and the
// column (Alias + "." + column when Alias is given) to Fields, its caption
// and "," to Captions and "T," to Flags; Count := the number of fields.
bool BuildAdditionalFieldLists(const QString &ModuleName, QString &Fields, QString &Captions, const QString &Alias,
                               int &Count, QString &Flags);
// Appends "," and the column name for every column of Table (in column
// order) whose name contains "ADDITIONALFIELD_" or "ADDITIONALDATEFIELD_".
void GetAdditionalFieldNames(const QString &Table, QString &Names);
// A row (a vertical grid) or card row (a card view) per field of the
// module of the view's dataset, under the field's caption, edited as its
// type says (core::CreateAddVGRows, core::CreateAddCardColumns); ModuleName
// serves a view over an in-memory table.
void ApplyAdditionalFieldsToCardView(ui::TDBVerticalGrid *View, const QString &ModuleName);
void ApplyAdditionalFieldsToCardView(ui::TGridView *View, const QString &ModuleName);

} // namespace common
