#pragma once
// "Item Customers": a customer's own code, unit and description of an item.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemCustomers : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemCustomers();
};

// Modal; an open one is only brought to the front.
void ShowItemCustomers(const QString &ItemCode);

} // namespace items
