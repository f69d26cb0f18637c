/*
 * Keeps one shared set of the user's assembly options and registers the reader that fills it from
 * three columns of the user's row.
 */
#include "productionsettings.h"

#include "core/settingsreaders.h"

#include <QVariantMap>

namespace production {

namespace {

void readProductionSettings(const core::UserRow &row)
{
    ProductionSettings &s = productionSettings();
    s.HideAssemblyCosts = core::UserFlag(row, "HIDEASSEMBLYCOSTS");
    s.DisablePlantViewEdit = core::UserFlag(row, "DISABLEPLANTVIEWEDIT");
    s.InventoryForSite = core::UserFlag(row, "INVENTORYFORSITE");
}

} // namespace

ProductionSettings &productionSettings()
{
    // Made at the first call and shared from then on; a kept reference sees the values of the next
    // log-in.
    static ProductionSettings settings;
    return settings;
}

void RegisterProductionSettings()
{
    core::RegisterUserSettingsReader(readProductionSettings, core::ResetToDefaults<productionSettings>);
}

} // namespace production
