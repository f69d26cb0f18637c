/*
 * Writes the header row of a new sales or purchase order and returns the order's number; no order
 * lines are written. CreateSalesOrder and CreatePurchaseOrder follow the same path: refuse a null
 * transaction, prepare an insert over a fixed column list, bind the caller's values, the order
 * type's rules and the party's defaults, and settle the number last. The insert is bound by column
 * name, so the column lists and the setParam calls must be changed together. The small helpers
 * keep the two routines alike in how they treat unset dates, unknown parties and numbering.
 */
#include "documents/ordercreation.h"

#include "documents/documentscreen.h"
#include "documents/documentservices.h"
#include "crm/partyreads.h"
#include "common/rowreads.h"

#include "common/sqlbuilders.h"
#include "core/documenthost.h"
#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace documents {

namespace {

// A column of the order type's row: the type as given, else in any case;
// empty for a type that does not exist.
QString orderTypeRule(const QString &TypesTable, const QString &Field, const QString &OrderType)
{
    return core::GetFieldValueByKey(TypesTable, Field, OrderType, QStringLiteral("ORDERTYPE"), true);
}

// The header's number: drawn when the type numbers "Automatic" (the word
// compared exactly, so "automatic" means the caller's number), else the
// caller's as it stands.
QString newOrderNumber(const QString &TypesTable, const QString &HeaderTable, const QString &Generator,
                    const QString &OrderType, const QString &OrderNo)
{
    // An unknown order type reads as an empty rule, which is not "Automatic", so it keeps the
    // caller's number too.
    if (orderTypeRule(TypesTable, QStringLiteral("ORDERNUMBERING"), OrderType) != QLatin1String("Automatic"))
        return OrderNo;
    // From here OrderNo is ignored, even when the caller filled it. The generator is fixed by the
    // calling routine, while the prefix comes from the order type.
    DocumentNumberingDecl numbering;
    numbering.keyField = QStringLiteral("ORDERNUMBER");
    numbering.generator = Generator;
    return NextFreeNumber(numbering, HeaderTable, orderTypeRule(TypesTable, QStringLiteral("ORDERPREFIX"), OrderType));
}

// Each named column of the first row of Sql copied onto the statement (a
// null where the party has no row).
void copyPartyColumns(db::Query &Insert, const common::FirstRow &Row, const QList<std::pair<const char *, const char *>> &Columns)
{
    // The first name of a pair is the insert's column, the second the column of the party's row:
    // {"ORDERADDRESS1", "DELIVERYADDRESS1"} puts the customer's delivery address into the header's
    // order address. Without a row a null is still bound for each pair, so no parameter is left
    // unset.
    for (const auto &[to, from] : Columns)
        Insert.setParam(QString::fromLatin1(to), Row.Found ? Row.value(QString::fromLatin1(from)) : QVariant());
}

// Every name here is bound in CreateSalesOrder, by setParam or by a pair given to
// copyPartyColumns. A column added or removed here needs the same change there.
const QString kSalesHeaderColumns =
    QStringLiteral("ORDERNUMBER,ORDERDESCRIPTION,ORDERTYPE,ORDERSTATUS,ORDERSTYLE,CUSTOMER,ORDERDATE,REQUIREDDATE,"
                   "PRINTSTATUS,PURCHASEREFERENCE,TAXGROUP,CREDITTERM,SALESPERSON,SHIPPINGMETHOD,ORDERADDRESS1,"
                   "ORDERADDRESS2,ORDERADDRESS3,ORDERPOSTALCODE,ORDERSTATE,ORDERCITY,ORDERCOUNTRY,ORDERCONTACT,"
                   "ORDERPHONE,ORDERFAX,BILLINGCUSTOMER,BILLINGADDRESS1,BILLINGADDRESS2,BILLINGADDRESS3,"
                   "BILLINGPOSTALCODE,BILLINGSTATE,BILLINGCITY,BILLINGCOUNTRY,ORDERNOTES");

// The counterpart for CreatePurchaseOrder, with the same rule. The ORDER… address columns hold the
// supplier's address and the DELIVERY… ones the receiving site's, whereas a sales header keeps the
// customer's delivery address in its ORDER… columns.
const QString kPurchaseHeaderColumns =
    QStringLiteral("ORDERNUMBER,ORDERDESCRIPTION,ORDERTYPE,ORDERSTATUS,SUPPLIER,ORDEREMAIL,ORDERDATE,REQUIREDDATE,"
                   "PRINTSTATUS,CREATIONSTYLE,DELIVERTO,DELIVERYNAME,TAXGROUP,CREDITTERM,BUYER,SHIPPINGMETHOD,"
                   "ORDERADDRESS1,ORDERADDRESS2,ORDERADDRESS3,ORDERPOSTALCODE,ORDERSTATE,ORDERCITY,ORDERCOUNTRY,"
                   "ORDERCONTACT,ORDERPHONE,ORDERFAX,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,"
                   "DELIVERYPOSTALCODE,DELIVERYSTATE,DELIVERYCITY,DELIVERYCOUNTRY,DELIVERYPHONE,DELIVERYFAX,"
                   "ORDERNOTES");

} // namespace

// Gives null for an invalid value and for any time on or before the day of core::ZeroDateTime(),
// so an unset date is not stored as a real one. Only dates are compared, so a zero date carrying a
// time of day counts as unset as well. Otherwise the time is dropped: 14:30 on a day is stored as
// that day.
QVariant dateColumnValue(const QDateTime &Value)
{
    if (!Value.isValid() || Value.date() <= core::ZeroDateTime().date())
        return QVariant();
    return Value.date();
}

// Turns the pointer into a reference, so the code after it needs no null test. Both create
// routines call it first, which refuses a null before any lookup or insert. Routine only names the
// caller in the message, as in "CreateSalesOrder needs a transaction".
db::Transaction &requiredTransaction(db::Transaction *Transaction, const char *Routine)
{
    if (!Transaction)
        throw db::UsageError(QStringLiteral("%1 needs a transaction").arg(QLatin1String(Routine)));
    return *Transaction;
}

// Returns the number actually stored, which differs from OrderNo when the type numbers
// automatically; callers must go on with the returned one.
QString CreateSalesOrder(const QString &OrderNo, const QString &OrderType, const QString &Customer,
                         const QDateTime &OrderDate, const QDateTime &RequiredDate, const QString &Description,
                         const QString &PurchaseOrder, const QString &OrderNotes, db::Transaction *Transaction,
                         bool Quote)
{
    db::Transaction &transaction = requiredTransaction(Transaction, "CreateSalesOrder");
    const QString types = QStringLiteral("SALESTYPES");
    db::Query q(transaction.database(), common::BuildInsertSQL(QStringLiteral("SALESHEADER"), false, kSalesHeaderColumns),
                &transaction);
    q.setParam(QStringLiteral("ORDERDESCRIPTION"), Description);
    q.setParam(QStringLiteral("ORDERTYPE"), OrderType);
    q.setParam(QStringLiteral("ORDERNOTES"), OrderNotes);
    // Quote replaces only the status. The style and the numbering still follow the order type.
    q.setParam(QStringLiteral("ORDERSTATUS"),
               Quote ? QStringLiteral("Quote") : orderTypeRule(types, QStringLiteral("ORDERSTATUS"), OrderType));
    q.setParam(QStringLiteral("ORDERSTYLE"), orderTypeRule(types, QStringLiteral("ORDERSTYLE"), OrderType));
    q.setParam(QStringLiteral("CUSTOMER"), Customer);
    q.setParam(QStringLiteral("ORDERDATE"), dateColumnValue(OrderDate));
    q.setParam(QStringLiteral("REQUIREDDATE"), dateColumnValue(RequiredDate));
    q.setParam(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    q.setParam(QStringLiteral("PURCHASEREFERENCE"), PurchaseOrder);

    // Both sides are compared in upper case, so "Smith Ltd" finds "SMITH LTD", and "first 1"
    // settles names that differ only in case. The header's CUSTOMER keeps the caller's spelling.
    const common::FirstRow customer =
        common::ReadFirstRow(QStringLiteral("select first 1 TAXGROUP, CREDITTERM, SALESPERSON, SHIPPINGMETHOD, "
                                    "DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, DELIVERYPOSTALCODE, "
                                    "DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, PRIMARYCONTACT, CUSTOMERPHONE, "
                                    "CUSTOMERFAX, USEBILLCUSTOMER, BILLINGCUSTOMER from CUSTOMERMASTER "
                                    "where upper(CUSTOMER) = :CUSTOMER"),
                     {{QStringLiteral("CUSTOMER"), Customer.toUpper()}});
    // For a customer without a row these 14 columns become null and the routine carries on to the
    // insert.
    copyPartyColumns(q, customer,
                {{"TAXGROUP", "TAXGROUP"},
                 {"CREDITTERM", "CREDITTERM"},
                 {"SALESPERSON", "SALESPERSON"},
                 {"SHIPPINGMETHOD", "SHIPPINGMETHOD"},
                 {"ORDERADDRESS1", "DELIVERYADDRESS1"},
                 {"ORDERADDRESS2", "DELIVERYADDRESS2"},
                 {"ORDERADDRESS3", "DELIVERYADDRESS3"},
                 {"ORDERPOSTALCODE", "DELIVERYPOSTALCODE"},
                 {"ORDERSTATE", "DELIVERYSTATE"},
                 {"ORDERCITY", "DELIVERYCITY"},
                 {"ORDERCOUNTRY", "DELIVERYCOUNTRY"},
                 {"ORDERCONTACT", "PRIMARYCONTACT"},
                 {"ORDERPHONE", "CUSTOMERPHONE"},
                 {"ORDERFAX", "CUSTOMERFAX"}});

    // A null flag converts to 0 and so means no other payer. With the flag at 1 and
    // BILLINGCUSTOMER "B", an order for "A" is billed to "B"; with 0, or without a customer row,
    // it is billed to "A".
    const bool billElsewhere = customer.Found && customer.value(QStringLiteral("USEBILLCUSTOMER")).toInt() != 0;
    const QString billing = billElsewhere ? customer.value(QStringLiteral("BILLINGCUSTOMER")).toString() : Customer;
    q.setParam(QStringLiteral("BILLINGCUSTOMER"), billing);
    // Looked up under the payer's name, so it must come after billing is settled. This lookup is
    // made even when the customer pays for itself, since the row read above supplied only the
    // delivery address.
    crm::PartyAddress address;
    crm::GetCustomerAddress(billing, address);
    q.setParam(QStringLiteral("BILLINGADDRESS1"), address.Address1);
    q.setParam(QStringLiteral("BILLINGADDRESS2"), address.Address2);
    q.setParam(QStringLiteral("BILLINGADDRESS3"), address.Address3);
    q.setParam(QStringLiteral("BILLINGPOSTALCODE"), address.PostalCode);
    q.setParam(QStringLiteral("BILLINGSTATE"), address.State);
    q.setParam(QStringLiteral("BILLINGCITY"), address.City);
    q.setParam(QStringLiteral("BILLINGCOUNTRY"), address.Country);

    // Settled after all the lookups, so an error in one of them comes before a number is drawn.
    const QString number =
        newOrderNumber(types, QStringLiteral("SALESHEADER"), QStringLiteral("SALESORDERNO"), OrderType, OrderNo);
    q.setParam(QStringLiteral("ORDERNUMBER"), number);
    // If the insert throws, the caller receives no number.
    common::ExecuteAutoCommitted(transaction, q);
    return number;
}

// Takes the same steps as CreateSalesOrder with the purchase tables, but has no quote variant: the
// status always comes from the order type. The delivery address is that of a company site, not of
// the supplier.
QString CreatePurchaseOrder(const QString &OrderNo, const QString &OrderType, const QString &Supplier,
                            const QDateTime &OrderDate, const QDateTime &RequiredDate, const QString &Description,
                            const QString &OrderNotes, db::Transaction *Transaction)
{
    db::Transaction &transaction = requiredTransaction(Transaction, "CreatePurchaseOrder");
    const QString types = QStringLiteral("PURCHASETYPES");
    db::Query q(transaction.database(),
                common::BuildInsertSQL(QStringLiteral("PURCHASEHEADER"), false, kPurchaseHeaderColumns), &transaction);
    q.setParam(QStringLiteral("ORDERDESCRIPTION"), Description);
    q.setParam(QStringLiteral("ORDERTYPE"), OrderType);
    q.setParam(QStringLiteral("ORDERNOTES"), OrderNotes);
    q.setParam(QStringLiteral("ORDERSTATUS"), orderTypeRule(types, QStringLiteral("ORDERSTATUS"), OrderType));
    q.setParam(QStringLiteral("SUPPLIER"), Supplier);
    q.setParam(QStringLiteral("ORDERDATE"), dateColumnValue(OrderDate));
    q.setParam(QStringLiteral("REQUIREDDATE"), dateColumnValue(RequiredDate));
    q.setParam(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    // The routine has no parameters for the creation style and the delivery target, so both are
    // fixed words.
    q.setParam(QStringLiteral("CREATIONSTYLE"), QStringLiteral("Manual"));
    q.setParam(QStringLiteral("DELIVERTO"), QStringLiteral("Company"));

    // Delivered to the signed-in user's own site; a site without an address
    // row leaves the delivery columns empty.
    const QString site = GetUserPOSSiteName();
    q.setParam(QStringLiteral("DELIVERYNAME"), site);
    // The address is read by id, so the site name is first turned into its SYSUNIQUEID. The id
    // arrives as a double, which holds whole numbers exactly up to 2^53, so the cast to qint64
    // changes no id within that range.
    const double siteId = core::GetFloatFieldByKey(QStringLiteral("COMPANYADDRESSES"), QStringLiteral("SYSUNIQUEID"),
                                                   site, QStringLiteral("SITENAME"));
    core::DeliveryAddress delivery;
    GetDeliveryAddressByID(qint64(siteId), false, delivery);
    q.setParam(QStringLiteral("DELIVERYADDRESS1"), delivery.Address1);
    q.setParam(QStringLiteral("DELIVERYADDRESS2"), delivery.Address2);
    q.setParam(QStringLiteral("DELIVERYADDRESS3"), delivery.Address3);
    q.setParam(QStringLiteral("DELIVERYPOSTALCODE"), delivery.PostalCode);
    q.setParam(QStringLiteral("DELIVERYSTATE"), delivery.State);
    q.setParam(QStringLiteral("DELIVERYCITY"), delivery.City);
    q.setParam(QStringLiteral("DELIVERYCOUNTRY"), delivery.Country);
    q.setParam(QStringLiteral("DELIVERYPHONE"), delivery.Phone);
    q.setParam(QStringLiteral("DELIVERYFAX"), delivery.Fax);

    // Matched like the customer of a sales order, in upper case on both sides, while the header's
    // SUPPLIER keeps the caller's spelling.
    const common::FirstRow supplier = common::ReadFirstRow(
        QStringLiteral("select first 1 TAXGROUP, CREDITTERM, BUYER, SHIPPINGMETHOD, SUPPLIERADDRESS1, "
                       "SUPPLIERADDRESS2, SUPPLIERADDRESS3, SUPPLIERPOSTALCODE, SUPPLIERSTATE, SUPPLIERCITY, "
                       "SUPPLIERCOUNTRY, PRIMARYCONTACT, SUPPLIERPHONE, SUPPLIERFAX, SUPPLIEREMAIL from SUPPLIERMASTER "
                       "where upper(SUPPLIER) = :SUPPLIER"),
        {{QStringLiteral("SUPPLIER"), Supplier.toUpper()}});
    // Fifteen columns, one more than for a customer: the supplier's email goes into ORDEREMAIL.
    // All of them become null when the supplier has no row.
    copyPartyColumns(q, supplier,
                {{"TAXGROUP", "TAXGROUP"},
                 {"CREDITTERM", "CREDITTERM"},
                 {"BUYER", "BUYER"},
                 {"SHIPPINGMETHOD", "SHIPPINGMETHOD"},
                 {"ORDERADDRESS1", "SUPPLIERADDRESS1"},
                 {"ORDERADDRESS2", "SUPPLIERADDRESS2"},
                 {"ORDERADDRESS3", "SUPPLIERADDRESS3"},
                 {"ORDERPOSTALCODE", "SUPPLIERPOSTALCODE"},
                 {"ORDERSTATE", "SUPPLIERSTATE"},
                 {"ORDERCITY", "SUPPLIERCITY"},
                 {"ORDERCOUNTRY", "SUPPLIERCOUNTRY"},
                 {"ORDERCONTACT", "PRIMARYCONTACT"},
                 {"ORDERPHONE", "SUPPLIERPHONE"},
                 {"ORDERFAX", "SUPPLIERFAX"},
                 {"ORDEREMAIL", "SUPPLIEREMAIL"}});

    // Purchase orders use their own generator and header table, apart from those of sales orders.
    // As there, the number is settled only after the lookups.
    const QString number =
        newOrderNumber(types, QStringLiteral("PURCHASEHEADER"), QStringLiteral("PURCHASEORDERNO"), OrderType, OrderNo);
    q.setParam(QStringLiteral("ORDERNUMBER"), number);
    common::ExecuteAutoCommitted(transaction, q);
    return number;
}

} // namespace documents
