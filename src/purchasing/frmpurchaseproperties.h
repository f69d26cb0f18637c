#pragma once
// "Purchase Properties" and "Purchase Shipment Properties": the user
// properties of a purchase order or of an inbound shipment, twin members of
// the sub-form family made by one declaration. The list shows the orders
// (or shipments) by creation, closed ones only once "Include Closed Status"
// is ticked; the Detail page shows the document read-only above its
// property rows, whose value is edited as the property's type or its
// allowed values ask. A row needs its property and its value. Modal.

#include "common/frmsubform.h"

namespace items {
class PropertyValueEditor;
}

namespace purchasing {

class TfrmPurchasePropertiesBase : public common::TfrmSubform {
    Q_OBJECT
public:
    explicit TfrmPurchasePropertiesBase(const common::SubformDeclaration &declaration);

private:
    items::PropertyValueEditor *m_valueEditor = nullptr;
};

class TfrmPurchaseProperties : public TfrmPurchasePropertiesBase {
    Q_OBJECT
public:
    TfrmPurchaseProperties();
};

class TfrmPurchaseShipProperties : public TfrmPurchasePropertiesBase {
    Q_OBJECT
public:
    TfrmPurchaseShipProperties();
};

// An order number (blank: none) / a shipment number (-1: none): an open
// screen is only brought to the front.
void ShowPurchaseProperties(const QString &OrderNumber);
void ShowPurchaseShipProperties(qint64 ShipmentNumber);
// The two open routines of the registry.
void RegisterPurchasePropertyScreens();

} // namespace purchasing
