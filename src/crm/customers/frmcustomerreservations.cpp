/*
 * Describes a non-modal sub-screen over the CUSTOMERRESERVATIONS table, with a warehouse and a
 * location lookup column, and opens it for the customer given.
 */
#include "crm/customers/frmcustomerreservations.h"

#include "crm/customers/customersubforms.h"

namespace crm {

namespace {

common::SubformDeclaration customerReservations()
{
    common::SubformDeclaration d;
    d.parent = CustomerSubformParent();
    d.formName = QStringLiteral("frmCustomerReservations");
    d.caption = QStringLiteral("Customer Reservations");
    d.storeName = QStringLiteral("CustomerReservations");
    d.modal = false;
    d.table = QStringLiteral("CUSTOMERRESERVATIONS");
    d.columns = {
        common::SubformLookupColumn(QStringLiteral("WAREHOUSECODE"), QStringLiteral("Reserved Warehouse"), 1059, 160),
        common::SubformLookupColumn(QStringLiteral("LOCATIONCODE"), QStringLiteral("Reserved Location"), 1003, 160)};
    return d;
}

// A QPointer turns null by itself once the form is destroyed, so a later opening never meets a
// pointer to a deleted form.
QPointer<TfrmCustomerReservations> frmCustomerReservations;

} // namespace

TfrmCustomerReservations::TfrmCustomerReservations() : TfrmSubform(customerReservations()) {}

void ShowCustomerReservations(const QString &Customer)
{
    // The factory passed here names the form class to make.
    common::ShowSubformWith(frmCustomerReservations, Customer, [] { return new TfrmCustomerReservations; });
}

} // namespace crm
