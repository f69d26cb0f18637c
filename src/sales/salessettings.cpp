#include "salessettings.h"

#include "core/maindm.h"
#include "core/settingsreaders.h"
#include "platform/db/query.h"

#include <QVariantMap>

namespace sales {

namespace {

void readSalesSettings(const core::UserRow &row)
{
    SalesSettings &s = salesSettings();
    s.AllowApprovals = core::UserFlag(row, "ALLOWAPPROVALS");
    s.CanChangeOrderPrices = !core::UserFlag(row, "CANNOTCHANGEORDERPRICES");
    s.EnableOptionPriceChange = core::UserFlag(row, "ENABLEOPTIONPRICECHANGE");
    s.AllowChangingCustomerPrice = core::UserFlag(row, "ALLOWCHANGINGCUSTOMERPRICE");
    s.DisplaySalesCosts = core::UserFlag(row, "DISPLAYSALESCOSTS");
    s.AllowPricingMatrixExclusion = core::UserFlag(row, "ALLOWPRICINGMATRIXEXCLUSION");
}

void readSalesRules()
{
    core::TdmModule &dm = *core::dmModule();
    salesSettings().DeactivateOrderPricingMatrix =
        db::selectValue(*dm.IBDatabase, QStringLiteral("select first 1 DEACTIVATEORDERPRICINGMATRIX from SALESRULES"),
                        {}, dm.ReadTransaction)
            .toBool();
}

} // namespace

SalesSettings &salesSettings()
{
    static SalesSettings settings;
    return settings;
}

void RegisterSalesSettings()
{
    core::RegisterSettingsReaders({.user = readSalesSettings,
                                   .opened = readSalesRules,
                                   .reset = core::ResetToDefaults<salesSettings>});
}

} // namespace sales
