/*
 * Keeps one process-wide CommonSettings object and fills it through callbacks handed to the core.
 * The user, company and rules readers each write only their own members, so one can run again
 * without disturbing the others' values.
 */
#include "commonsettings.h"

#include "core/maindm.h"
#include "core/schemaqueries.h"
#include "core/settingsreaders.h"
#include "platform/db/query.h"

#include <QVariantMap>

namespace common {

namespace {

void readCommonUserSettings(const core::UserRow &row)
{
    CommonSettings &s = commonSettings();
    s.SaveListFilter = core::UserFlag(row, "SAVELISTFILTER");
    s.AutoActivateFilter = core::UserFlag(row, "AUTOACTIVATEFILTER");
    s.AllowListConfig = core::UserFlag(row, "ALLOWLISTCONFIG");
    s.DisableGridOutputs = core::UserFlag(row, "DISABLEGRIDOUTPUTS");
}

void readCommonCompanySettings(db::MemTable &setup)
{
    CommonSettings &s = commonSettings();
    s.UseEditLookupItems = core::CompanyFlag(setup, "USEEDITLOOKUPITEMS");
    s.ViewGridWordWrap = core::CompanyFlag(setup, "VIEWGRIDWORDWRAP");
    s.CancelConfirmation = core::CompanyFlag(setup, "CANCELCONFIRMATION");
}

void readCommonRules()
{
    // Checked first because the select would fail on a database without the column;
    // ContainerTrackingStyle then stays as it was.
    if (!core::FieldExists(QStringLiteral("ITEMRULES"), QStringLiteral("CONTAINERTRACKING")))
        return;
    core::TdmModule &dm = *core::dmModule();
    commonSettings().ContainerTrackingStyle =
        db::selectValue(*dm.IBDatabase, QStringLiteral("select first 1 CONTAINERTRACKING from ITEMRULES"), {},
                        dm.ReadTransaction)
            .toString();
}

} // namespace

CommonSettings &commonSettings()
{
    // Built on the first call and alive until the program ends, so the reference may be kept.
    static CommonSettings settings;
    return settings;
}

void RegisterCommonSettings()
{
    core::RegisterSettingsReaders({.user = readCommonUserSettings,
                                   .company = readCommonCompanySettings,
                                   .opened = readCommonRules,
                                   .reset = core::ResetToDefaults<commonSettings>});
}

} // namespace common
