#pragma once
// "Item Barcodes": the further bar codes of an item, each for a unit and,
// for a tracked item, a batch, revision, grade, colour, size or expiry date.
// The columns of the tracking kinds show only for an item tracked by that
// kind, and then pick among the item's own batches, colours and so on.

#include "items/subforms/frmitemsubform.h"

namespace items {

class TfrmItemBarcodes : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemBarcodes();

    // The tracking columns for the list's item (done when the Detail page
    // shows).
    void ShowTrackingColumns();

protected:
    void detailShown() override { ShowTrackingColumns(); }
};

// Modal; an open one is only brought to the front.
void ShowItemBarcodes(const QString &ItemCode);

} // namespace items
