#include "salessettings.h"

#include "core/settingsreaders.h"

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

} // namespace

SalesSettings &salesSettings()
{
    static SalesSettings settings;
    return settings;
}

void RegisterSalesSettings()
{
    core::RegisterUserSettingsReader(readSalesSettings, core::ResetToDefaults<salesSettings>);
}

} // namespace sales
