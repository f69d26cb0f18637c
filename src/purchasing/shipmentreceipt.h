#pragma once
// Receiving a landed shipment: "Receive Purchases and Close Purchase
// Shipment" on the shipments screen. The database receives the whole
// shipment and closes it in one transaction (CREATE_PURCHASERECEIPTS), so a
// shipment is received once or not at all; the screen offers the action,
// asks, runs it and shows the shipment as the database left it.

#include "platform/db/decimal.h"

#include <QString>
#include <QVariant>

namespace purchasing {

class TfrmPurchaseShipments;

inline const QString kReceiveShipmentQuestion = QStringLiteral("Are you sure you wish to Receipt and Close this Shipment?");

// Whether the shipment shown may be received: never when "Closed",
// otherwise exactly while the total landed cost is above 0 and no charge
// is out of balance (a blank count is 0).
bool ShipmentCanBeReceived(const QString &Status, const db::Decimal &LandedCost, const QVariant &ChargesOutOfBalance);

// Receipt and close of the shipment shown: a pending header is saved, the
// question must be answered Yes, then the database receives and closes it;
// the header is read again either way, a refusal shown with its message.
// Closed, the screen stays on it (the list then shows closed shipments).
void ReceiveAndCloseShipment(TfrmPurchaseShipments &Screen);

} // namespace purchasing
