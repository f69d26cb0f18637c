/*
 * Describes two property screens as data and opens them. Each builder function names the property
 * table, its parent table, the key and status fields and the header fields to show, and a
 * constructor hands that description to the shared base class, so the screens have no behaviour of
 * their own here. One guarded pointer per screen holds the open window, and the show functions
 * pass it to ShowSubformWith together with a code and a factory. The registered open routines turn
 * loosely typed arguments into those calls, with an empty code standing for no record.
 */
#include "purchasing/frmpurchaseproperties.h"

#include "core/screenregistry.h"

namespace purchasing {

namespace {

documents::OrderPropertiesKind orderProperties()
{
    return {.formName = QStringLiteral("frmPurchaseProperties"),
            .caption = QStringLiteral("Purchase Properties"),
            .storeName = QStringLiteral("PurchaseProperties"),
            .table = QStringLiteral("PURCHASEHEADERPROPERTIES"),
            .parentTable = QStringLiteral("PURCHASEHEADER"),
            .keyField = QStringLiteral("ORDERNUMBER"),
            .statusField = QStringLiteral("ORDERSTATUS"),
            .sourceName = QStringLiteral("Purchasing"),
            .header = {{QStringLiteral("ORDERNUMBER"), QStringLiteral("Order No"), QStringLiteral("edtOrderNumber"), 100},
                       {QStringLiteral("ORDERDESCRIPTION"), QStringLiteral("Description"),
                        QStringLiteral("edtDescription"), 240},
                       {QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), QStringLiteral("edtSupplier"), 160},
                       {QStringLiteral("ORDERTYPE"), QStringLiteral("Order Type"), QStringLiteral("edtOrderType"), 110},
                       {QStringLiteral("ORDERSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 100}}};
}

// The key is a number here, but it travels as text like an order number:
// ShowPurchaseShipProperties converts it. The store name equals the order screen's, so changing it
// in one builder alone would split the two.
documents::OrderPropertiesKind shipmentProperties()
{
    return {.formName = QStringLiteral("frmPurchaseShipProperties"),
            .caption = QStringLiteral("Purchase Shipment Properties"),
            .storeName = QStringLiteral("PurchaseProperties"),
            .table = QStringLiteral("PURCHASESHIPPROPERTIES"),
            .parentTable = QStringLiteral("PURCHASESHIPMENTS"),
            .keyField = QStringLiteral("SHIPMENTNUMBER"),
            .statusField = QStringLiteral("SHIPMENTSTATUS"),
            .sourceName = QStringLiteral("PurchaseShip"),
            .header = {{QStringLiteral("SHIPMENTNUMBER"), QStringLiteral("Shipment No"),
                        QStringLiteral("edtShipmentNumber"), 100},
                       {QStringLiteral("SHIPMENTREFERENCE"), QStringLiteral("Shipment Reference"),
                        QStringLiteral("edtReference"), 240},
                       {QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), QStringLiteral("edtSupplier"), 160},
                       {QStringLiteral("SHIPMENTSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 100}}};
}

// A QPointer turns null when its window is destroyed, so a later show call never works on a closed
// screen.
QPointer<TfrmPurchaseProperties> frmPurchaseProperties;
QPointer<TfrmPurchaseShipProperties> frmPurchaseShipProperties;

} // namespace

TfrmPurchaseProperties::TfrmPurchaseProperties()
    : TfrmOrderPropertiesBase(documents::OrderPropertiesDeclaration(orderProperties()))
{
}

TfrmPurchaseShipProperties::TfrmPurchaseShipProperties()
    : TfrmOrderPropertiesBase(documents::OrderPropertiesDeclaration(shipmentProperties()))
{
}

// A number of only spaces is trimmed to an empty code and so counts as no order.
void ShowPurchaseProperties(const QString &OrderNumber)
{
    common::ShowSubformWith(frmPurchaseProperties, OrderNumber.trimmed(), [] { return new TfrmPurchaseProperties(); });
}

void ShowPurchaseShipProperties(qint64 ShipmentNumber)
{
    // Only -1 becomes the empty code: 42 gives "42", and 0 still gives "0".
    const QString code = ShipmentNumber == -1 ? QString() : QString::number(ShipmentNumber);
    common::ShowSubformWith(frmPurchaseShipProperties, code, [] { return new TfrmPurchaseShipProperties(); });
}

void RegisterPurchasePropertyScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPurchaseProperties"), [](const QVariantList &args) {
        ShowPurchaseProperties(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowPurchaseShipProperties"), [](const QVariantList &args) {
        bool ok = false;
        // Text that is not a number, or an absent argument, leaves ok false and is passed on as
        // -1; without the flag it would arrive as shipment 0.
        const qint64 number = args.value(0).toLongLong(&ok);
        ShowPurchaseShipProperties(ok ? number : -1);
        return QVariant();
    });
}

} // namespace purchasing
