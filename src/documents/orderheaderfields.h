#pragma once
// The header fields of an order that its customer, billing customer and
// contact fill (ORDERADDRESS…, BILLINGADDRESS…, the terms and numbers), as
// every order screen and creation dialog fills them. Each writes into the
// header's current record, putting it into edit as needed.

#include <QString>

namespace db {
class DataSet;
}

namespace documents {

// From the customer's master row (matched ignoring case): TAXGROUP,
// CREDITTERM, SALESPERSON, the delivery address as ORDERADDRESS1..3,
// ORDERPOSTALCODE, ORDERSTATE, ORDERCITY, ORDERCOUNTRY, PRIMARYCONTACT as
// ORDERCONTACT, the phone and fax, and BILLINGCUSTOMER: the master's when it
// bills another customer, else the customer itself. A customer that is not
// there changes only BILLINGCUSTOMER (to Customer as given); false then.
bool ApplyCustomerToOrderHeader(db::DataSet &Header, const QString &Customer);
// A company site's delivery address as the order address; false, nothing
// changed, for a site that is not there.
bool ApplySiteToOrderHeader(db::DataSet &Header, const QString &Site);
// BILLINGADDRESS1..3, BILLINGPOSTALCODE, BILLINGSTATE, BILLINGCITY and
// BILLINGCOUNTRY from the postal address of BILLINGCUSTOMER (blank for one
// that is not there).
void ApplyBillingAddressToOrderHeader(db::DataSet &Header);
// ORDERPHONE, ORDERFAX, ORDERMOBILE and ORDEREMAIL of the contact named by
// ORDERCONTACT among the contacts of CUSTOMER: all blank for a name that is
// not one of them (no fall-back to the customer's own numbers).
void ApplyContactToOrderHeader(db::DataSet &Header);

} // namespace documents
