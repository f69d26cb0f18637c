/*
 * Fills an order header's fields from the customer master, a company site, the billing customer's
 * address or a contact, writing one column at a time into the data set's current record. The steps
 * pass values to each other through that record: applying the customer writes BILLINGCUSTOMER and
 * ORDERCONTACT, which the billing address and contact steps read back. A caller that wants all of
 * them therefore applies the customer first. Nothing here posts the record; that is left to the
 * caller.
 */
#include "documents/orderheaderfields.h"

#include "common/rowreads.h"
#include "crm/partyreads.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

namespace documents {

namespace {

void setHeaderField(db::DataSet &Header, const char *Column, const QVariant &Value)
{
    // The first write of a run opens the edit, and the later ones add to the same pending change.
    if (!Header.isEditing())
        Header.edit();
    Header.fieldByName(QLatin1String(Column)).setValue(Value);
}

QString headerFieldText(db::DataSet &Header, const char *Column)
{
    return Header.fieldByName(QLatin1String(Column)).asString();
}

} // namespace

bool ApplyCustomerToOrderHeader(db::DataSet &Header, const QString &Customer)
{
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 TAXGROUP, CREDITTERM, SALESPERSON, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                       "DELIVERYADDRESS3, DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, "
                       "PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX, USEBILLCUSTOMER, BILLINGCUSTOMER "
                       "from CUSTOMERMASTER where upper(CUSTOMER) = upper(:C)"),
        {{QStringLiteral("C"), Customer}});
    if (!c.Found) {
        // The billing customer is still replaced, so that a later billing address lookup does not
        // use the name left by an earlier customer.
        setHeaderField(Header, "BILLINGCUSTOMER", Customer);
        return false;
    }
    // Each pair is the header column, then the master column. Values are copied with no test for
    // blanks, so an empty master field replaces what the header held.
    const std::pair<const char *, const char *> copies[] = {
        {"TAXGROUP", "TAXGROUP"},           {"CREDITTERM", "CREDITTERM"},
        {"SALESPERSON", "SALESPERSON"},     {"ORDERADDRESS1", "DELIVERYADDRESS1"},
        {"ORDERADDRESS2", "DELIVERYADDRESS2"}, {"ORDERADDRESS3", "DELIVERYADDRESS3"},
        {"ORDERPOSTALCODE", "DELIVERYPOSTALCODE"}, {"ORDERSTATE", "DELIVERYSTATE"},
        {"ORDERCITY", "DELIVERYCITY"},      {"ORDERCOUNTRY", "DELIVERYCOUNTRY"},
        {"ORDERCONTACT", "PRIMARYCONTACT"}, {"ORDERPHONE", "CUSTOMERPHONE"},
        {"ORDERFAX", "CUSTOMERFAX"}};
    for (const auto &[to, from] : copies)
        setHeaderField(Header, to, c.value(QLatin1String(from)));
    // Any value other than 0 switches to the master's BILLINGCUSTOMER, with no check that one is
    // filled in.
    const bool billsAnother = db::variantInt64(c.value(QStringLiteral("USEBILLCUSTOMER"))) != 0;
    setHeaderField(Header, "BILLINGCUSTOMER",
                   billsAnother ? c.value(QStringLiteral("BILLINGCUSTOMER")) : QVariant(Customer));
    return true;
}

bool ApplySiteToOrderHeader(db::DataSet &Header, const QString &Site)
{
    const common::FirstRow s = common::ReadFirstRow(
        QStringLiteral("select first 1 DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, DELIVERYPOSTALCODE, "
                       "DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY from COMPANYADDRESSES where SITENAME = :S"),
        {{QStringLiteral("S"), Site}});
    // The query compares the site name without the upper() that the customer lookup uses.
    if (!s.Found)
        return false;
    const std::pair<const char *, const char *> copies[] = {
        {"ORDERADDRESS1", "DELIVERYADDRESS1"}, {"ORDERADDRESS2", "DELIVERYADDRESS2"},
        {"ORDERADDRESS3", "DELIVERYADDRESS3"}, {"ORDERPOSTALCODE", "DELIVERYPOSTALCODE"},
        {"ORDERSTATE", "DELIVERYSTATE"},       {"ORDERCITY", "DELIVERYCITY"},
        {"ORDERCOUNTRY", "DELIVERYCOUNTRY"}};
    for (const auto &[to, from] : copies)
        setHeaderField(Header, to, s.value(QLatin1String(from)));
    return true;
}

void ApplyBillingAddressToOrderHeader(db::DataSet &Header)
{
    crm::PartyAddress a;
    // BILLINGCUSTOMER is read from the record, pending change included, so it has to be set before
    // this call.
    crm::GetCustomerAddress(headerFieldText(Header, "BILLINGCUSTOMER"), a);
    const std::pair<const char *, QString> lines[] = {
        {"BILLINGADDRESS1", a.Address1}, {"BILLINGADDRESS2", a.Address2}, {"BILLINGADDRESS3", a.Address3},
        {"BILLINGPOSTALCODE", a.PostalCode}, {"BILLINGSTATE", a.State}, {"BILLINGCITY", a.City},
        {"BILLINGCOUNTRY", a.Country}};
    for (const auto &[column, value] : lines)
        setHeaderField(Header, column, value);
}

void ApplyContactToOrderHeader(db::DataSet &Header)
{
    crm::ContactDetails c;
    c.Name = headerFieldText(Header, "ORDERCONTACT");
    c.Type = QStringLiteral("Customer");
    c.Company = headerFieldText(Header, "CUSTOMER");
    // Name, type and company must be filled before this call, because the same structure carries
    // the keys in and the numbers out.
    crm::GetContactDetails(c, false, 0);
    setHeaderField(Header, "ORDERPHONE", c.Phone);
    setHeaderField(Header, "ORDERFAX", c.Fax);
    setHeaderField(Header, "ORDERMOBILE", c.Mobile);
    setHeaderField(Header, "ORDEREMAIL", c.Email);
}

} // namespace documents
