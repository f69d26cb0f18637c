/*
 * Declares which table and columns the customer list uses and leaves the behaviour to the shared
 * item subform. The constructor passes the declaration up once, so a later change to it would not
 * reach an open form.
 */
#include "items/subforms/frmitemcustomers.h"

namespace items {

namespace {

SubformDeclaration itemCustomers()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemCustomers");
    d.caption = QStringLiteral("Item Customers");
    d.storeName = QStringLiteral("ItemCustomers");
    d.table = QStringLiteral("ITEMCUSTOMERS");
    // Customer and unit are lookup columns, the other three plain ones. The order here is the
    // order in the declaration.
    d.columns = {SubformLookupColumn(QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), 1015, 160),
                 SubformColumn(QStringLiteral("CUSTOMERITEMCODE"), QStringLiteral("Customer Code"), 120),
                 SubformLookupColumn(QStringLiteral("CUSTOMERUNIT"), QStringLiteral("Unit"), 1002, 70),
                 SubformColumn(QStringLiteral("CUSTOMERCONVERSION"), QStringLiteral("Conversion"), 80),
                 SubformColumn(QStringLiteral("CUSTOMERITEMDESC"), QStringLiteral("Customer Description"), 220)};
    return d;
}

QPointer<TfrmItemCustomers> frmItemCustomers;

} // namespace

TfrmItemCustomers::TfrmItemCustomers() : TfrmItemSubform(itemCustomers()) {}

void ShowItemCustomers(const QString &ItemCode)
{
    ShowItemSubform(frmItemCustomers, ItemCode);
}

} // namespace items
