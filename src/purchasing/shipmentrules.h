#pragma once
// The rules of inbound shipments that need no window: the header's and a
// charge's refusals, a charge's defaults, the ten charge slots and how
// they are captioned, and the words the shipments screen shows. The
// database keeps the numbers, the lines and the landed cost; these only
// decide what the screen asks and shows.

#include "platform/db/decimal.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace purchasing {

inline const QString kShipmentClosed = QStringLiteral("Closed");
inline const QString kShipmentPlanned = QStringLiteral("Planned");
inline const QString kSupplierRequired = QStringLiteral("Please enter a Supplier");
inline const QString kChargeCodeRequired = QStringLiteral("Please select a Charge Code");
inline const QString kChargeValueRequired = QStringLiteral("Please enter a Charge Value");
inline const QString kChargeFirst = QStringLiteral("Sorry you need to add a shipment charge first");
inline const QString kChargesBalanceNote =
    QStringLiteral("(Note: The Shipment can not be closed if there are any Charges out of balance. These are corrected in the Lines Tab)");
inline const QString kShipmentOrderRequired = QStringLiteral("Please select a Purchase Order");
inline constexpr int kShipmentChargeSlots = 10;
// The decimals of the lines' unit prices and costs, as stored.
inline constexpr int kShipmentUnitDecimals = 4;

// The statuses the user may choose; "Closed" is set only by receiving.
QStringList ShipmentUserStatuses();
// Why a header cannot be stored (blank: it can): a single-supplier
// shipment needs its supplier.
QString ShipmentHeaderRefusal(bool SingleSupplier, const QString &Supplier);
// Why an order row of the shipment cannot be stored (blank: it can): it
// needs its order, and an order is on a shipment once (another row of the
// shipment, by its stored key, holding it in any letter case).
QString ShipmentOrderRefusal(qint64 ShipmentNumber, const QString &OrderNumber, const QVariant &RowKey);
// Why a charge cannot be stored (blank: it can).
QString ShipmentChargeRefusal(const QString &ChargeCode, const db::Decimal &Amount);
// A charge's caption from its code: the first 10 characters.
QString ShipmentChargeCaptionFor(const QString &ChargeCode);
// The allocation method a new charge starts with: the purchase rules'
// DEFAULTCHARGESMETHOD, blank unless the rules hold exactly one row.
QString DefaultShipmentChargesMethod();

// One of the ten slots of a shipment: whether a charge of its number is on
// the shipment, and its caption then.
struct ShipmentChargeSlot {
    int number = 0;
    bool exists = false;
    QString caption;
};
// The ten slots of the shipment, in number order.
QList<ShipmentChargeSlot> ShipmentChargeSlots(qint64 ShipmentNumber);
// What a slot's label and column show: the charge's caption, or "Charge n"
// when it is blank.
QString ShipmentSlotCaption(const ShipmentChargeSlot &Slot);
// Whether any slot holds a charge (the charge group is shown only then).
bool AnyShipmentCharge(const QList<ShipmentChargeSlot> &Slots);

// The lines frame's caption: "Purchase Shipment No: 12 [Planned]".
QString ShipmentLinesCaption(const QString &ShipmentNumber, const QString &Status);
// The allocations group's caption: "Line No: 10".
QString ShipmentAllocationsCaption(const QString &LineNumber);
// The screen parameter of the shipment's output: "SCREENPARAM;12" in double
// quotes.
QString ShipmentScreenParam(const QString &ShipmentNumber);

} // namespace purchasing
