#pragma once
// "Sales Properties": the user properties of a sales order, on the order
// documents' properties screen (documents/orderproperties.h). The list is
// the sales orders by creation, without the closed ones until "Include
// Closed Status" is ticked; rows made here are of the source "Sales". An
// order's property rows go with it when it is deleted (by the database).

#include "documents/orderproperties.h"

namespace sales {

class TfrmSalesProperties : public documents::TfrmOrderPropertiesBase {
    Q_OBJECT
public:
    TfrmSalesProperties();
};

// An order number (blank: none); an open screen is only brought to the
// front.
void ShowSalesProperties(const QString &OrderNumber);
// "ShowSalesProperties" in the registry.
void RegisterSalesPropertiesScreen();

} // namespace sales
