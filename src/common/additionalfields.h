#pragma once
// The additional (user-defined) fields of a module: the ADDITIONALFIELDS
// rows that give a column of the module's table (ADDITIONALFIELD_n,
// ADDITIONALDATEFIELD_n) a caption. The record screens show them, the
// pick lists offer them as columns and the generic writers copy them; a
// company without the table has none.

#include <QString>

namespace ui {
class TDBVerticalGrid;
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
// The captions and visibility of the module's additional fields on the
// rows of an entry grid: a row of a field that the module uses shows under
// the field's caption, the rows of unused fields are hidden.
void ApplyAdditionalFieldsToCardView(ui::TDBVerticalGrid *View, const QString &ModuleName);

} // namespace common
