/*
 * Keeps the signed-in user's purchasing options in one shared object, which the registered reader
 * fills from the user's row.
 */
#include "purchasingsettings.h"

#include "core/settingsreaders.h"

#include <QVariantMap>

namespace purchasing {

namespace {

void readPurchasingSettings(const core::UserRow &row)
{
    PurchasingSettings &s = purchasingSettings();
    s.AllowPurchaseApprovals = core::UserFlag(row, "ALLOWPURCHASEAPPROVALS");
    s.HideReceiptCost = core::UserFlag(row, "HIDERECEIPTCOST");
    s.AllowApprovals = core::UserFlag(row, "ALLOWAPPROVALS");
    s.InventoryForSite = core::UserFlag(row, "INVENTORYFORSITE");
}

} // namespace

PurchasingSettings &purchasingSettings()
{
    // Made at the first call and kept for the whole run, so a reference to it stays valid across
    // log-ins.
    static PurchasingSettings settings;
    return settings;
}

void RegisterPurchasingSettings()
{
    core::RegisterUserSettingsReader(readPurchasingSettings, core::ResetToDefaults<purchasingSettings>);
}

} // namespace purchasing
