#pragma once
// The party reads behind every order, delivery, invoice and payment
// screen: the addresses and contacts of customers, suppliers, employees
// and company sites, the party's pop-up message of a document, and a few
// header fields of another order. None of them writes.
//
// A party, order or row that does not exist is never an error: each
// routine says what its outputs are then, and none hands back a record
// filled half way.

#include "common/contactdetails.h"
#include "common/outlookcontacts.h"

#include <QString>

namespace db {
class DataSet;
}

namespace crm {

// One address as the order screens fill it.
struct PartyAddress {
    QString Party, Address1, Address2, Address3, PostalCode, State, City, Country, Contact, Phone, Fax, Email;
};

// The customer matched without regard to case: Party is the customer as
// stored, the postal address, PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX
// and CUSTOMEREMAIL. False, with Address unchanged, when there is none.
bool GetCustomerAddress(const QString &Customer, PartyAddress &Address);
// The same with the delivery address columns; the contact, phone, fax and
// e-mail are still the customer's own.
bool GetCustomerDeliveryAddress(const QString &Customer, PartyAddress &Address);
// The billing customer and address of a sales order, with ORDERCONTACT and
// the billing phone, fax and e-mail. False, with Address unchanged, when
// the order does not exist.
bool GetSalesOrderBillingAddress(const QString &OrderNumber, PartyAddress &Address);

// Seven lines "ADDRESS1=" … "COUNTRY=" separated by CR LF for the kinds
// "Customer", "CustomerDelivery", "Supplier", "SupplierDelivery" and
// "Employee" (any case); empty for a key that does not exist. Any other
// kind runs nothing and throws db::UsageError.
QString GetPartyAddress(const QString &Kind, const QString &Key);

// A contact's details (common/contactdetails.h), read where they are
// needed below the customer level too.
using common::ContactDetails;
using common::GetContactDetails;

struct CustomerContactDetails {
    QString LeadSource, PrimaryContact, Phone, Mobile, Email, ServiceAgreement, SeverityLevel;
};
// The customer's; all empty (and false) when it does not exist.
bool GetCustomerContactDetails(const QString &Customer, CustomerContactDetails &Details);
// CONTACTEMAIL of the company's contact of that name ("Customer" contacts
// when IsCustomer, else "Supplier"); empty when none.
QString GetContactEmail(const QString &Company, const QString &ContactName, bool IsCustomer);
// A contact by its key, as the contact screen builds its address-book
// export from it; empty when there is none.
inline common::OutlookContact ReadContactRecord(qint64 ContactId)
{
    return common::ReadContactForOutlook(ContactId);
}

// The party's message for a document: the column Prefix + "MESSAGE" of the
// customer's or supplier's master row (Kind "Customer" or "Supplier", any
// case), its field tags filled from that row and DataSet. A select tag runs
// only as one SELECT in a read-only transaction of its own
// (common::RunTagSelect); any other statement, or one that fails, is left
// out of the message and changes nothing. True when the message is not
// blank. A prefix that names no column of the master, an unknown kind or
// party give false and an empty message.
bool GetCustomerSupplierMessage(const QString &Kind, const QString &Key, const QString &Prefix,
                                db::DataSet *DataSet, QString &Message);

// --- header fields of another order; true when the order exists, the
// outputs empty when it does not.
struct SalesOrderHeaderInfo {
    QString Status, Customer, OrderType, Email;
    double TotalDepositAmount = 0;
    bool AutoApplyDeposit = false;
};
bool ReadSalesOrderHeader(const QString &OrderNumber, SalesOrderHeaderInfo &Header);
struct JobOrderHeaderInfo {
    QString Status, Customer, JobType, Email, JobStyle;
};
bool ReadJobOrderHeader(const QString &OrderNumber, JobOrderHeaderInfo &Header);
struct PurchaseOrderHeaderInfo {
    QString Status, Supplier, OrderType, Email;
};
bool ReadPurchaseOrderHeader(const QString &OrderNumber, PurchaseOrderHeaderInfo &Header);

} // namespace crm
