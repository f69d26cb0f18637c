/*
 * Keeps one set of stock options for the whole program and registers the reader that refills it
 * from the user's row.
 */
#include "inventorysettings.h"

#include "core/settingsreaders.h"

#include <QVariantMap>

namespace inventory {

namespace {

void readInventorySettings(const core::UserRow &row)
{
    InventorySettings &s = inventorySettings();
    s.AllowInventorySiteChange = core::UserFlag(row, "ALLOWINVENTORYSITECHANGE");
    s.InventoryForSite = core::UserFlag(row, "INVENTORYFORSITE");
    s.DisablePlantViewEdit = core::UserFlag(row, "DISABLEPLANTVIEWEDIT");
}

} // namespace

InventorySettings &inventorySettings()
{
    // Built on first use, so start-up order does not matter; callers share this one object by
    // reference.
    static InventorySettings settings;
    return settings;
}

void RegisterInventorySettings()
{
    core::RegisterUserSettingsReader(readInventorySettings, core::ResetToDefaults<inventorySettings>);
}

} // namespace inventory
