/*
 * Describes the customer record to the shared subform code and registers the screens that open for
 * one customer or owner. The registered routines unpack their untyped argument list and pass plain
 * values on to the screen functions.
 */
#include "crm/customers/customersubforms.h"

#include "core/screenregistry.h"
#include "crm/customers/frmcustomerhazards.h"
#include "crm/customers/frmcustomermarketcodes.h"
#include "crm/customers/frmcustomerreservations.h"
#include "crm/customers/frmquantities.h"

namespace crm {

common::SubformParent CustomerSubformParent()
{
    common::SubformParent p;
    p.table = QStringLiteral("CUSTOMERMASTER");
    p.codeField = QStringLiteral("CUSTOMER");
    p.listName = QStringLiteral("qryCustomerMaster_");
    // Each row starts with a column of the table named above, so a column renamed there has to be
    // renamed here too.
    p.header = {{QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 200},
                {QStringLiteral("CUSTOMERADDRESS1"), QStringLiteral("Address 1"), QStringLiteral("edtAddress1"), 160},
                {QStringLiteral("CUSTOMERADDRESS2"), QStringLiteral("Address 2"), QStringLiteral("edtAddress2"), 140},
                {QStringLiteral("CUSTOMERADDRESS3"), QStringLiteral("Address 3"), QStringLiteral("edtAddress3"), 120},
                {QStringLiteral("PRIMARYCONTACT"), QStringLiteral("Contact"), QStringLiteral("edtContact"), 130},
                {QStringLiteral("CUSTOMERPHONE"), QStringLiteral("Phone"), QStringLiteral("edtPhone"), 100},
                {QStringLiteral("CUSTOMERFAX"), QStringLiteral("Fax"), QStringLiteral("edtFax"), 100}};
    return p;
}

void RegisterCustomerListScreens()
{
    // Wraps a screen function that takes just a customer name as an open routine. The function
    // pointer is captured by value because the routine is called long after this method has
    // returned. A missing argument arrives as a blank name.
    const auto byCustomer = [](void (*show)(const QString &)) {
        return [show](const QVariantList &args) {
            show(args.value(0).toString());
            return QVariant();
        };
    };
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerHazards"), byCustomer(&ShowCustomerHazards));
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerReservations"), byCustomer(&ShowCustomerReservations));
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerMarketCodes"), byCustomer(&ShowCustomerMarketCodes));
    // (kind 1 to 5, owner key)
    core::RegisterOpenRoutine(QStringLiteral("ShowQuantities"), [](const QVariantList &args) {
        // A missing or non-numeric kind becomes 0, which is outside the range of kinds.
        ShowQuantities(args.value(0).toInt(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace crm
