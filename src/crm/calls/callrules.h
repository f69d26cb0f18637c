#pragma once
// The rules of a call ticket that need no window: the nine items of an
// open request, which lookup the "Linked To" field offers for what the
// call relates to, when an order can be made from the ticket, and which
// editors the caller's company type offers.

#include <QString>

namespace crm {

// The value list of an open request, item by item (";"-separated, taken by
// position; an item past the end of the list is empty).
struct CallRequestValues {
    QString companyType, companyName, contact, phone, email, relatesTo, linkedTo, asset, mobile;
};
CallRequestValues ParseCallRequestValues(const QString &Values);
// The 1-based item of a ";"-list, empty where the list is shorter.
QString CallRequestItem(const QString &Values, int Position);

// The "Linked To" field for a relates-to word: enabled or not, its lookup
// number, and whether the lookup takes the ticket's company as parameter.
struct LinkedToLookup {
    bool enabled = false;
    int lookup = 0;
    bool byCompany = false;
};
LinkedToLookup LinkedToLookupFor(const QString &RelatesTo);
// Where the company-bound lookups take their parameter from.
inline const QString kLinkedToCompanyParam = QStringLiteral("DS1;qryMasterEntry_;COMPANYNAME;");

// "Create Order" is offered for a customer's call about a job or sales
// order that is not linked to one yet.
bool CreateOrderAllowed(const QString &CompanyType, const QString &RelatesTo, const QString &LinkedTo);

// The caller's editors by company type.
enum class ContactButtons { None, Contacts, Employees };
struct CompanyTypeEditors {
    bool companyEnabled = true;
    int companyLookup = 0; // 0: plain free text
    ContactButtons contactButtons = ContactButtons::None;
    bool assetShown = false;
};
CompanyTypeEditors EditorsForCompanyType(const QString &CompanyType);
// A type whose company comes from a master (or is the firm itself): a
// change to it empties the company and contact being edited.
bool CompanyTypeFromMaster(const QString &CompanyType);

} // namespace crm
