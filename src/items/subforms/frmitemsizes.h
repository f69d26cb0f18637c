#pragma once
// "Item Sizes": the sizes of an item tracked by size, and whether its stock
// is restricted to them. A size that stock carries keeps its code and
// cannot be deleted. The header also keeps whether the sizes are a
// variable unit of measure of the item, with their default conversion
// factor and the unit they measure; each of the item's columns is saved as
// it is changed (the factor once its field is left).

#include "items/subforms/frmitemsubform.h"

namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TDBEdit;
}

namespace items {

class TfrmItemSizes : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemSizes();

    ui::TDBCheckBox *chbxSizeIsConvFactor = nullptr;
    ui::TDBEdit *edtSizeDefaultConvFactor = nullptr;
    ui::TButtonEdit *edtSizeUnitName = nullptr;

protected:
    void detailShown() override;
    void acSaveExecute() override;

private:
    void enableFactorFields();
};

// Modal; an open one is only brought to the front.
void ShowItemSizes(const QString &ItemCode);

} // namespace items
