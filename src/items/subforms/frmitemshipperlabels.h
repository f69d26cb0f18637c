#pragma once
// "Item Shipper Labels": the shipper quantities of an item, and the
// "Labels" button that prints the shipper labels of the current row.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemShipperLabels : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemShipperLabels();

    // Runs the output "Shipper Labels" for the current row's item and
    // shipper quantity; nothing without a current row.
    void btnLabelsClick();

    QPushButton *btnLabels = nullptr;
};

// Modal; an open one is only brought to the front.
void ShowItemShipperLabels(const QString &ItemCode);

} // namespace items
