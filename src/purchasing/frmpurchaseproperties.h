#pragma once
// "Purchase Properties" and "Purchase Shipment Properties": the user
// properties of a purchase order or of an inbound shipment, on the order
// documents' properties screen (documents/orderproperties.h). Both keep
// their window under "PurchaseProperties".

#include "documents/orderproperties.h"

namespace purchasing {

class TfrmPurchaseProperties : public documents::TfrmOrderPropertiesBase {
    Q_OBJECT
public:
    TfrmPurchaseProperties();
};

class TfrmPurchaseShipProperties : public documents::TfrmOrderPropertiesBase {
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
