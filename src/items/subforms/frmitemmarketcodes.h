#pragma once
// "Item Market Codes": the market codes an item is sold under.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemMarketCodes : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemMarketCodes();
};

// Modal; an open one is only brought to the front. The code is found in
// the list in any letter case.
void ShowItemMarketCodes(const QString &ItemCode);

} // namespace items
