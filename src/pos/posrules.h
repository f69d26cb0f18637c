#pragma once
// The point-of-sale rules (the one POSRULES row) as the sale screen reads
// them.

#include "platform/db/decimal.h"

#include <QString>

namespace pos {

struct PosRules {
    QString DefaultPosCustomer;
    bool ScanningMode = false, BackOrdersActive = false, AllowInvoiceConfirmPrint = false,
         DisplayLineDetail = false, UnitPricesIncludeTax = false, NewSaleSignIn = false,
         EnablePaymentApplication = false, AllowWarehouseOverride = false;
    int LaybyDays = 0;
    // "Default Customer", "Customer Lookup" or "Membership Number" (the
    // older stored words read as the last two); blank when not set.
    QString DefaultPaymentStyle, CustomerSelectionStyle;
    db::Money CustomerRequiredValue;
};

// The rules of the company database; false, 0 and blank when the row is
// missing.
PosRules ReadPosRules();

// A stored customer selection style in the words the sale screen uses.
QString PosCustomerSelectionStyle(const QString &Stored);

} // namespace pos
