#pragma once
// "Item Pack Sizes": the pack sizes of the items whose order quantities are
// counted in packs (QTYDIMPACKSIZE), and whether an item's packs are
// restricted to its list ("Restrict Pack Sizes to the List Below", a column
// of the item, saved at once). The restriction cannot change once the item
// has stock.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemPackSizes : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemPackSizes();
};

// Modal; an open one is only brought to the front.
void ShowItemPackSizes(const QString &ItemCode);

} // namespace items
