#pragma once
// "Item Dimensions": the actual weight, volume, length, width, height and
// area of an item per unit, in the company's units, which the header shows
// beside the item. A row whose unit holds stock of the item keeps its unit
// and cannot be deleted.

#include "items/subforms/frmitemsubform.h"

class QLineEdit;

namespace items {

class TfrmItemDimensions : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemDimensions();

    // The company's units (read-only, in the header).
    QLineEdit *edtWeightUnit = nullptr;
    QLineEdit *edtVolumeUnit = nullptr;
    QLineEdit *edtDimensionalUnit = nullptr;
    QLineEdit *edtAreaUnit = nullptr;

protected:
    void entryRowFocused() override;
    bool deleteAllowed(db::DataSet &entry) override;

private:
    bool rowUnitHoldsStock(db::DataSet &entry) const;
};

// Modal; an open one is only brought to the front.
void ShowItemDimensions(const QString &ItemCode);

} // namespace items
