#pragma once
// The editor a grid column or vertical-grid row gets for its field when
// nothing else is said: by the field's data type, a few field names, and
// the field's database domain where the schema's convention gives the type
// (yes/no columns are SMALLINT on BOOLEAN_INT, money columns use the four
// currency domains).

#include "platform/db/query.h"
#include "platform/ui/grideditors.h"

#include <QString>

namespace common {

// The default editor of a field (the name compared upper-cased; Domain
// blank when unknown).
ui::EditorProperties GetColumnPropertiesClass(db::FieldType FieldType, const QString &FieldName,
                                              const QString &Domain = QString());
// A colour combo: the X11 colour names, the colour kept as an integer.
void SetupColorComboProperties(ui::EditorProperties &Properties);
// The editor of a read-only row of a record card (a vertical grid built
// from a query's fields): the default editor, colour combos set up,
// pictures stretched, check boxes posting at once, and money (by the
// editor or by a currency domain) in the company's currency mask.
ui::EditorProperties ReadOnlyCardRowProperties(db::FieldType FieldType, const QString &FieldName,
                                               const QString &Domain);
} // namespace common
