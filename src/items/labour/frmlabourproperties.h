#pragma once
// "Labour Properties": named properties of a labour code with a value
// edited as the property's type asks, and whether the property is copied
// onto job, assembly and sales order lines. Both the property and its value
// are required. Modal.

#include "items/labour/frmlaboursubform.h"

namespace items {

class PropertyValueEditor;

class TfrmLabourProperties : public TfrmLabourSubform {
    Q_OBJECT
public:
    TfrmLabourProperties();

private:
    PropertyValueEditor *m_valueEditor = nullptr;
};

void ShowLabourProperties(const QString &Code);

} // namespace items
