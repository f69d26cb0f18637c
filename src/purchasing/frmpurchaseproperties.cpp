#include "purchasing/frmpurchaseproperties.h"

#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"

namespace purchasing {

namespace {

// Where the two screens differ.
struct PropertyScreenKind {
    QString formName;
    QString caption;
    QString table;
    QString parentTable;
    QString keyField;
    QString statusField;
    QString sourceName;
    QString valueEditorName;
    QList<common::SubformHeaderField> header;
};

common::SubformDeclaration purchasePropertiesDeclaration(const PropertyScreenKind &k)
{
    common::SubformDeclaration d;
    d.parent.table = k.parentTable;
    d.parent.codeField = k.keyField;
    d.parent.listName = QStringLiteral("qryList_");
    d.parent.header = k.header;
    d.formName = k.formName;
    d.caption = k.caption;
    d.storeName = QStringLiteral("PurchaseProperties");
    d.listOrder = QStringLiteral("SYSDATECREATED");
    d.listFields = {k.statusField, QStringLiteral("SYSDATECREATED")};
    d.statusCaption = QStringLiteral("Include Closed Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    d.statusCondition = k.statusField + QStringLiteral(" is distinct from 'Closed'");
    d.table = k.table;
    d.columns = {common::SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 200),
                 common::SubformColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 240)};
    d.requiredFields = {{QStringLiteral("PROPERTYNAME"), QStringLiteral("Please enter a Property")},
                        {QStringLiteral("PROPERTYVALUE"), QStringLiteral("Please enter a Value")}};
    d.newRowValues = {{QStringLiteral("SOURCENAME"), k.sourceName}};
    return d;
}

PropertyScreenKind orderProperties()
{
    return {.formName = QStringLiteral("frmPurchaseProperties"),
            .caption = QStringLiteral("Purchase Properties"),
            .table = QStringLiteral("PURCHASEHEADERPROPERTIES"),
            .parentTable = QStringLiteral("PURCHASEHEADER"),
            .keyField = QStringLiteral("ORDERNUMBER"),
            .statusField = QStringLiteral("ORDERSTATUS"),
            .sourceName = QStringLiteral("Purchasing"),
            .valueEditorName = QStringLiteral("PurchasePropertyValue"),
            .header = {{QStringLiteral("ORDERNUMBER"), QStringLiteral("Order No"), QStringLiteral("edtOrderNumber"), 100},
                       {QStringLiteral("ORDERDESCRIPTION"), QStringLiteral("Description"),
                        QStringLiteral("edtDescription"), 240},
                       {QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), QStringLiteral("edtSupplier"), 160},
                       {QStringLiteral("ORDERTYPE"), QStringLiteral("Order Type"), QStringLiteral("edtOrderType"), 110},
                       {QStringLiteral("ORDERSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 100}}};
}

PropertyScreenKind shipmentProperties()
{
    return {.formName = QStringLiteral("frmPurchaseShipProperties"),
            .caption = QStringLiteral("Purchase Shipment Properties"),
            .table = QStringLiteral("PURCHASESHIPPROPERTIES"),
            .parentTable = QStringLiteral("PURCHASESHIPMENTS"),
            .keyField = QStringLiteral("SHIPMENTNUMBER"),
            .statusField = QStringLiteral("SHIPMENTSTATUS"),
            .sourceName = QStringLiteral("PurchaseShip"),
            .valueEditorName = QStringLiteral("PurchaseShipPropertyValue"),
            .header = {{QStringLiteral("SHIPMENTNUMBER"), QStringLiteral("Shipment No"),
                        QStringLiteral("edtShipmentNumber"), 100},
                       {QStringLiteral("SHIPMENTREFERENCE"), QStringLiteral("Shipment Reference"),
                        QStringLiteral("edtReference"), 240},
                       {QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), QStringLiteral("edtSupplier"), 160},
                       {QStringLiteral("SHIPMENTSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 100}}};
}

QPointer<TfrmPurchaseProperties> frmPurchaseProperties;
QPointer<TfrmPurchaseShipProperties> frmPurchaseShipProperties;

} // namespace

TfrmPurchasePropertiesBase::TfrmPurchasePropertiesBase(const common::SubformDeclaration &declaration)
    : TfrmSubform(declaration)
{
    m_valueEditor = items::MakePropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                                   declaration.formName + QStringLiteral("Value"), this);
}

TfrmPurchaseProperties::TfrmPurchaseProperties() : TfrmPurchasePropertiesBase(purchasePropertiesDeclaration(orderProperties()))
{
}

TfrmPurchaseShipProperties::TfrmPurchaseShipProperties()
    : TfrmPurchasePropertiesBase(purchasePropertiesDeclaration(shipmentProperties()))
{
}

void ShowPurchaseProperties(const QString &OrderNumber)
{
    common::ShowSubformWith(frmPurchaseProperties, OrderNumber.trimmed(), [] { return new TfrmPurchaseProperties(); });
}

void ShowPurchaseShipProperties(qint64 ShipmentNumber)
{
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
        const qint64 number = args.value(0).toLongLong(&ok);
        ShowPurchaseShipProperties(ok ? number : -1);
        return QVariant();
    });
}

} // namespace purchasing
