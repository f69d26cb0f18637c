/*
 * Holds one set of options for the whole run, filled from the user's row by the reader and
 * returned to defaults by the reset registered with it.
 */
#include "crmsettings.h"

#include "core/settingsreaders.h"

#include <QVariantMap>

namespace crm {

namespace {

void readCrmSettings(const core::UserRow &row)
{
    CrmSettings &s = crmSettings();
    s.CustomerOnlyProspect = core::UserFlag(row, "CUSTOMERONLYPROSPECT");
    s.DefaultOCCompanyType = core::UserText(row, "DEFAULTOCCOMPANYTYPE");
}

} // namespace

CrmSettings &crmSettings()
{
    // Made on the first call and shared by every caller.
    static CrmSettings settings;
    return settings;
}

void RegisterCrmSettings()
{
    core::RegisterUserSettingsReader(readCrmSettings, core::ResetToDefaults<crmSettings>);
}

} // namespace crm
