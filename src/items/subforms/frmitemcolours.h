#pragma once
// "Item Colours": the colours an item tracked by colour comes in, and whether its
// stock is restricted to them. A colour that stock carries keeps its code
// and cannot be deleted.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemColours : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemColours();
};

// Modal; an open one is only brought to the front.
void ShowItemColours(const QString &ItemCode);

} // namespace items
