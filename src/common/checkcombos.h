#pragma once
// The check combos of the edit repository: a grid column's combo offers the
// values of the list its tag names (the tick lists of filters); the ticked
// captions make a comma text, the grid combo's every caption in double
// quotes, the standard combo's only those with blanks.

#include <QString>
#include <QVariant>

namespace ui {
class TCheckComboBox;
}

namespace common {

// Opening: the items of the grid column's list (its tag; 1260 for a
// container-tracking column), in list order. The grid combo outside a grid
// says "This repositry is only for grid columns".
void CheckComboPropertiesInitPopup(bool Grid, ui::TCheckComboBox &Combo);
QString CheckComboPropertiesStatesToEditValue(bool Grid, const ui::TCheckComboBox &Combo);
// A null value ticks nothing; otherwise each item its comma text names.
void CheckComboPropertiesEditValueToStates(ui::TCheckComboBox &Combo, const QVariant &Value);

// The handlers of the two repository items.
void GridCheckComboPropertiesInitPopup(ui::TCheckComboBox &Combo);
void StdCheckComboPropertiesInitPopup(ui::TCheckComboBox &Combo);
QString GridCheckComboPropertiesStatesToEditValue(const ui::TCheckComboBox &Combo);
QString StdCheckComboPropertiesStatesToEditValue(const ui::TCheckComboBox &Combo);
void GridCheckComboPropertiesEditValueToStates(ui::TCheckComboBox &Combo, const QVariant &Value);
void StdCheckComboPropertiesEditValueToStates(ui::TCheckComboBox &Combo, const QVariant &Value);

} // namespace common
