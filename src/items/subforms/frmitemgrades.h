#pragma once
// "Item Grades": the grades of an item tracked by grade, and whether its stock
// is restricted to them. A grade that stock carries keeps its number and
// cannot be deleted.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemGrades : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemGrades();
};

// Modal; an open one is only brought to the front.
void ShowItemGrades(const QString &ItemCode);

} // namespace items
