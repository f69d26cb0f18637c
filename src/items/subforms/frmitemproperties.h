#pragma once
// "Item Properties": named properties of an item with a value edited as
// the property's type asks, and whether the property is copied onto the
// lines of sales, job, purchase and assembly orders. A property may be
// given twice to one item.

#include "items/subforms/frmitemsubform.h"

namespace items {

class PropertyValueEditor;

class TfrmItemProperties : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemProperties();

private:
    PropertyValueEditor *m_valueEditor = nullptr;
};

// Modal; an open one is only brought to the front.
void ShowItemProperties(const QString &ItemCode);

} // namespace items
