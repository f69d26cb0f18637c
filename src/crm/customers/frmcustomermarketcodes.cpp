/*
 * Declares a customer's market codes screen as data for the shared subform: its parent, names,
 * table and one lookup column. The subform base does the rest, and the show routine hands over a
 * factory for it.
 */
#include "crm/customers/frmcustomermarketcodes.h"

#include "crm/customers/customersubforms.h"

namespace crm {

namespace {

common::SubformDeclaration customerMarketCodes()
{
    common::SubformDeclaration d;
    d.parent = CustomerSubformParent();
    d.formName = QStringLiteral("frmCustomerMarketCodes");
    d.caption = QStringLiteral("Customer Market Codes");
    d.storeName = QStringLiteral("CustomerMarketCodes");
    d.table = QStringLiteral("CUSTOMERMARKETCS");
    d.columns = {common::SubformLookupColumn(QStringLiteral("MARKETCODE"), QStringLiteral("Market Code"), 1252, 160)};
    return d;
}

// Turns null by itself once the screen is destroyed, so no stale pointer is kept.
QPointer<TfrmCustomerMarketCodes> frmCustomerMarketCodes;

} // namespace

TfrmCustomerMarketCodes::TfrmCustomerMarketCodes() : TfrmSubform(customerMarketCodes()) {}

void ShowCustomerMarketCodes(const QString &Customer)
{
    common::ShowSubformWith(frmCustomerMarketCodes, Customer, [] { return new TfrmCustomerMarketCodes; });
}

} // namespace crm
