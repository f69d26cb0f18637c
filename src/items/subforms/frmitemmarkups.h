#pragma once
// "Item Markups": the markup percentage of an item per price level.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemMarkups : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemMarkups();
};

// Modal; an open one is only brought to the front.
void ShowItemMarkups(const QString &ItemCode);

} // namespace items
