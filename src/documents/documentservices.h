#pragma once
// Services of the shared order and document routines that other
// subsystems call.

// The point-of-sale station routines are declared with the sessions.
#include "documents/possessions.h"
#include "platform/db/decimal.h"

#include <QString>

namespace core {
class DocumentHost;
struct DeliveryAddress;
}

namespace items {
class CatalogueHost;
}

namespace documents {

// The routines below as the core and the common routines ask them; the
// program installs it (core::installDocumentHost).
core::DocumentHost &documentHost();
// The catalogue choice (PickCatalogue) as the item routines ask it; the
// program installs it (items::installCatalogueHost).
items::CatalogueHost &catalogueHost();


// The allowed values of a standard property (STANDARDPROPERTIES.
// PROPERTYVALUES): whether it has any, and whether a value, trimmed and in
// any case, is one of them (false when it has none).
bool HasAllowedPropertyValues(const QString &PropertyName);
bool IsAllowedPropertyValue(const QString &Value, const QString &PropertyName);

// Whether the job template has exactly one task that takes part in
// scheduling (TEMPLATETASKS.NOSCHEDULING = 0).
bool IsSingleScheduleTaskTemplate(const QString &TemplateCode);

// The address of a customer's extra delivery address (CustomerAddress:
// CUSTOMERDADDRESSES, Name its DELIVERYNAME) or of a company site
// (COMPANYADDRESSES, Name and Site its SITENAME) by its SYSUNIQUEID: lines,
// postal code, state, city, country, contact, phone and fax. False, with
// every member empty, when there is none.
bool GetDeliveryAddressByID(qint64 UniqueId, bool CustomerAddress, core::DeliveryAddress &Address);

// Applies the customer's unapplied deposits to what the invoice still owes
// (APPLY_DEPOSITTOINVOICE, one transaction, committed); the total applied
// as text.
QString ApplyDepositToInvoice(const QString &InvoiceNumber);

// --- touch pads
// The touch-pad layout file of the signed-in user for an order screen
// ("Sales", "Purchasing", "Jobs" or "Assembly", in any letter case): the
// user's TOUCHPADS row for the screen (stored under the screen's own name,
// "Sales Orders" …), returned exactly as stored; when that is blank,
// TOUCHPADFILENAME of the screen's rules (SALESRULES, PURCHASERULES,
// JOBRULES, ASSEMBLYRULES) with "{AppPath}" and environment references
// expanded. Another screen name, or neither set, gives a blank name.
QString GetTouchpadFileName(const QString &OrderScreen);

// --- purchasing and default order types
// The purchase type a new order is offered: the only PURCHASETYPES row's
// type when there is exactly one, else PURCHASERULES.DEFAULTPURCHASETYPE;
// OrderType is left as it was when neither answers (the rules table has no
// single row).
void GetDefaultPurchaseType(QString &OrderType);
// The same over SALESTYPES and SALESRULES.DEFAULTSALESTYPE.
void GetDefaultSalesType(QString &OrderType);
// Both from a blank type.
inline QString GetDefaultPurchaseType()
{
    QString type;
    GetDefaultPurchaseType(type);
    return type;
}
inline QString GetDefaultSalesType()
{
    QString type;
    GetDefaultSalesType(type);
    return type;
}
// STDBUYPRICE of the code in the supplier catalogue of that number, the
// code matched without regard to case (0 when the catalogue has no such
// code).
db::Money GetCatalogueStdBuyPrice(const QString &CatalogueCode, qint64 CatalogueNo);
// The supplier has a purchase order of status "Open" (only that status).
bool SupplierHasOpenPurchaseOrder(const QString &Supplier);

// --- inbound shipments
// CHARGECAPTION of the shipment's charge numbered ChargeNumber, as stored;
// blank when the shipment has no charge of that number.
QString GetShipmentChargeCaption(qint64 ShipmentNumber, int ChargeNumber);
// Runs REGENRATE_SHIPMENTCHARGES for the shipment in a statement of its own,
// committed; the database's refusal is thrown to the caller as it came.
void RegenerateShipmentCharges(qint64 ShipmentNumber);

} // namespace documents
