/*
 * Decides what the shipments screen refuses, offers and shows, without touching any window. The
 * refusals are returned as text, with an empty string meaning accepted, so the caller chooses how
 * to show them. Most functions work on their arguments alone; the duplicate order check, the
 * default charges method and the charge slots read the database.
 */
#include "purchasing/shipmentrules.h"

#include "documents/documentservices.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace purchasing {

QStringList ShipmentUserStatuses()
{
    return {kShipmentPlanned, QStringLiteral("Departed"), QStringLiteral("Landed")};
}

QString ShipmentHeaderRefusal(bool SingleSupplier, const QString &Supplier)
{
    // A blank supplier is refused only for a single-supplier shipment; spaces alone count as
    // blank.
    return SingleSupplier && Supplier.trimmed().isEmpty() ? kSupplierRequired : QString();
}

QString ShipmentOrderRefusal(qint64 ShipmentNumber, const QString &OrderNumber, const QVariant &RowKey)
{
    const QString order = OrderNumber.trimmed();
    if (order.isEmpty())
        return kShipmentOrderRequired;
    // The row's own key is left out, so saving a row again does not collide with itself. A new row
    // has no key yet and passes 0 instead. The message quotes the stored spelling: typing "po12"
    // where "PO12" is held names PO12.
    const QString held = core::GetSQLFieldAsString(
        QStringLiteral("PURCHASESHIPMENTORDERS where SHIPMENTNUMBER = :S and upper(ORDERNUMBER) = upper(:O) "
                       "and SYSUNIQUEID is distinct from :K"),
        QStringLiteral("ORDERNUMBER"),
        {{QStringLiteral("S"), ShipmentNumber}, {QStringLiteral("O"), order},
         {QStringLiteral("K"), RowKey.isNull() ? QVariant(qint64(0)) : RowKey}});
    if (!held.trimmed().isEmpty())
        return QStringLiteral("Purchase Order %1 is already on this shipment").arg(held.trimmed());
    return QString();
}

QString ShipmentChargeRefusal(const QString &ChargeCode, const db::Decimal &Amount)
{
    if (ChargeCode.trimmed().isEmpty())
        return kChargeCodeRequired;
    // Only zero is refused; a negative amount passes.
    if (Amount == db::Decimal(0))
        return kChargeValueRequired;
    return QString();
}

QString ShipmentChargeCaptionFor(const QString &ChargeCode)
{
    // Trimmed before it is cut, so leading spaces do not use up the ten characters: "
    // FREIGHT-INSURANCE" gives "FREIGHT-IN".
    return ChargeCode.trimmed().left(10);
}

QString DefaultShipmentChargesMethod()
{
    return core::GetSQLFieldAsString(QStringLiteral("PURCHASERULES"), QStringLiteral("DEFAULTCHARGESMETHOD")).trimmed();
}

QList<ShipmentChargeSlot> ShipmentChargeSlots(qint64 ShipmentNumber)
{
    // All slots are laid down first, so a shipment without charges still returns the full list,
    // and charge number n sits at index n - 1.
    QList<ShipmentChargeSlot> chargeSlots;
    for (int n = 1; n <= kShipmentChargeSlots; ++n)
        chargeSlots << ShipmentChargeSlot{.number = n};
    core::TdmModule *dm = core::dmModule();
    // One read for the ten slots rather than a caption read per slot.
    db::Query q(dm->IBDatabase,
                QStringLiteral("select CHARGENUMBER, CHARGECAPTION from PURCHASESHIPMENTCHARGES "
                               "where SHIPMENTNUMBER = :S and CHARGENUMBER between 1 and 10"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("S"), ShipmentNumber);
    q.execute();
    while (q.next()) {
        const int n = q.value(0).toInt();
        // The index stays inside the list because the query limits CHARGENUMBER to 1 to 10. That
        // range is written out in the SQL and has to change together with kShipmentChargeSlots.
        chargeSlots[n - 1].exists = true;
        chargeSlots[n - 1].caption = q.value(1).toString().trimmed();
    }
    q.close();
    return chargeSlots;
}

QString ShipmentSlotCaption(const ShipmentChargeSlot &Slot)
{
    return Slot.caption.isEmpty() ? QStringLiteral("Charge %1").arg(Slot.number) : Slot.caption;
}

bool AnyShipmentCharge(const QList<ShipmentChargeSlot> &Slots)
{
    for (const ShipmentChargeSlot &s : Slots)
        if (s.exists)
            return true;
    return false;
}

QString ShipmentLinesCaption(const QString &ShipmentNumber, const QString &Status)
{
    return QStringLiteral("Purchase Shipment No: ") + ShipmentNumber + QStringLiteral(" [") + Status +
           QStringLiteral("]");
}

QString ShipmentAllocationsCaption(const QString &LineNumber)
{
    return QStringLiteral("Line No: ") + LineNumber;
}

QString ShipmentScreenParam(const QString &ShipmentNumber)
{
    // The double quotes are part of the returned text.
    return QStringLiteral("\"SCREENPARAM;") + ShipmentNumber + QStringLiteral("\"");
}

} // namespace purchasing
