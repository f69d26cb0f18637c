/*
 * Holds the price options in one process-wide object that two readers fill, each writing its own
 * fields and leaving the other's alone. The core is given both readers and a reset for that same
 * object.
 */
#include "documents/ordersettings.h"

#include "core/maindm.h"
#include "core/settingsreaders.h"
#include "platform/db/query.h"

#include <QVariantMap>

namespace documents {

namespace {

void readUser(const core::UserRow &row)
{
    OrderPriceSettings &s = orderPriceSettings();
    // The column states a prohibition, so it is negated: a set flag gives false here.
    s.CanChangeOrderPrices = !core::UserFlag(row, "CANNOTCHANGEORDERPRICES");
    s.AllowChangingCustomerPrice = core::UserFlag(row, "ALLOWCHANGINGCUSTOMERPRICE");
    s.AllowPricingMatrixExclusion = core::UserFlag(row, "ALLOWPRICINGMATRIXEXCLUSION");
}

void readRules()
{
    core::TdmModule &dm = *core::dmModule();
    // Without a SALESRULES row, or with a null in it, the conversion to bool gives false.
    orderPriceSettings().DeactivateOrderPricingMatrix =
        db::selectValue(*dm.IBDatabase, QStringLiteral("select first 1 DEACTIVATEORDERPRICINGMATRIX from SALESRULES"),
                        {}, dm.ReadTransaction)
            .toBool();
}

} // namespace

OrderPriceSettings &orderPriceSettings()
{
    // Built on the first call; callers share this one object by reference.
    static OrderPriceSettings settings;
    return settings;
}

void RegisterOrderPriceSettings()
{
    core::RegisterSettingsReaders({.user = readUser,
                                   .opened = readRules,
                                   .reset = core::ResetToDefaults<orderPriceSettings>});
}

} // namespace documents
