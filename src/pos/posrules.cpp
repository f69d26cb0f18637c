/*
 * Loads the till's settings from a single POSRULES row into a plain struct, so that callers work
 * on values and need no open query. The struct's own defaults stand when the table is empty, and
 * the stored customer selection style is translated to the sale screen's words on the way.
 */
#include "pos/posrules.h"

#include "core/maindm.h"
#include "documents/document.h"
#include "platform/db/query.h"

namespace pos {

// The match is exact after trimming: " Search Customer " becomes "Membership Number", while
// "search customer" in lower case passes through as it is.
QString PosCustomerSelectionStyle(const QString &Stored)
{
    const QString style = Stored.trimmed();
    if (style == QLatin1String("Select Customer"))
        return QStringLiteral("Customer Lookup");
    if (style == QLatin1String("Search Customer"))
        return QStringLiteral("Membership Number");
    return style;
}

PosRules ReadPosRules()
{
    PosRules rules;
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select first 1 DEFAULTPOSCUSTOMER, SCANNINGMODE, BACKORDERSACTIVE, "
                               "ALLOWINVOICECONFIRMPRINT, DISPLAYLINEDETAIL, UNITPRICESINCLUDETAX, NEWSALESIGNIN, "
                               "ENABLEPAYMENTAPPLICATION, ALLOWWAREHOUSEOVERRIDE, LAYBYDAYS, DEFAULTPAYMENTSTYLE, "
                               "CUSTOMERSELECTIONSTYLE, CUSTOMERREQUIREDVALUE from POSRULES order by SYSUNIQUEID"),
                dm->ReadTransaction);
    q.execute();
    if (!q.next())
        return rules;
    // Only a stored 1 counts as true; a null, 0 or 2 reads as false. The lambda reads the row q
    // stands on, so it must run after next().
    const auto flag = [&q](const char *column) { return q.value(QString::fromLatin1(column)).toInt() == 1; };
    rules.DefaultPosCustomer = q.value(QStringLiteral("DEFAULTPOSCUSTOMER")).toString();
    rules.ScanningMode = flag("SCANNINGMODE");
    rules.BackOrdersActive = flag("BACKORDERSACTIVE");
    rules.AllowInvoiceConfirmPrint = flag("ALLOWINVOICECONFIRMPRINT");
    rules.DisplayLineDetail = flag("DISPLAYLINEDETAIL");
    rules.UnitPricesIncludeTax = flag("UNITPRICESINCLUDETAX");
    rules.NewSaleSignIn = flag("NEWSALESIGNIN");
    rules.EnablePaymentApplication = flag("ENABLEPAYMENTAPPLICATION");
    rules.AllowWarehouseOverride = flag("ALLOWWAREHOUSEOVERRIDE");
    rules.LaybyDays = q.value(QStringLiteral("LAYBYDAYS")).toInt();
    rules.DefaultPaymentStyle = q.value(QStringLiteral("DEFAULTPAYMENTSTYLE")).toString();
    rules.CustomerSelectionStyle = PosCustomerSelectionStyle(q.value(QStringLiteral("CUSTOMERSELECTIONSTYLE")).toString());
    rules.CustomerRequiredValue = documents::decimalValue(q.value(QStringLiteral("CUSTOMERREQUIREDVALUE")));
    return rules;
}

} // namespace pos
