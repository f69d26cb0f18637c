/*
 * Keeps one settings object for the whole run and registers a reader that refills it from the
 * user's row, together with a reset to the defaults, so a reference from itemSettings shows the
 * current user's values.
 */
#include "itemsettings.h"

#include "core/settingsreaders.h"

#include <QVariantMap>

namespace items {

namespace {

void readItemSettings(const core::UserRow &row)
{
    ItemSettings &s = itemSettings();
    s.HideItemBuyPrices = core::UserFlag(row, "HIDEITEMBUYPRICES");
    s.HideDescriptorBuyPrices = core::UserFlag(row, "HIDEDESCRIPTORBUYPRICES");
}

} // namespace

ItemSettings &itemSettings()
{
    static ItemSettings settings;
    return settings;
}

void RegisterItemSettings()
{
    core::RegisterUserSettingsReader(readItemSettings, core::ResetToDefaults<itemSettings>);
}

} // namespace items
