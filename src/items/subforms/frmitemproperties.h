#pragma once
// "Item Properties" and "Descriptor Properties": named properties of an item or a descriptor with a value edited as
// the property's type asks, and whether the property is copied onto the
// lines of sales, job, purchase and assembly orders. A property may be
// given twice to one item.

#include "items/subforms/frmitemsubform.h"

namespace items {

class PropertyValueEditor;

// The properties member over a parent's table of properties.
SubformDeclaration PropertiesSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                     const QString &Table);

class TfrmItemProperties : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemProperties();

private:
    PropertyValueEditor *m_valueEditor = nullptr;
};

// "Descriptor Properties": the same for a descriptor.
class TfrmDescriptorProperties : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmDescriptorProperties();

private:
    PropertyValueEditor *m_valueEditor = nullptr;
};

// Modal; an open one is only brought to the front.
void ShowItemProperties(const QString &ItemCode);
void ShowDescriptorProperties(const QString &DescriptorCode);

} // namespace items
