#include "commonsettings.h"

#include "core/settingsreaders.h"

#include <QVariantMap>

namespace common {

namespace {

void readCommonSettings(const core::UserRow &row)
{
    CommonSettings &s = commonSettings();
    s.SaveListFilter = core::UserFlag(row, "SAVELISTFILTER");
    s.AutoActivateFilter = core::UserFlag(row, "AUTOACTIVATEFILTER");
    s.AllowListConfig = core::UserFlag(row, "ALLOWLISTCONFIG");
    s.DisableGridOutputs = core::UserFlag(row, "DISABLEGRIDOUTPUTS");
}

} // namespace

CommonSettings &commonSettings()
{
    static CommonSettings settings;
    return settings;
}

void RegisterCommonSettings()
{
    core::RegisterUserSettingsReader(readCommonSettings, core::ResetToDefaults<commonSettings>);
}

} // namespace common
