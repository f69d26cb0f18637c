/*
 * Keeps one set of sales options for the whole process, filled by a reader and cleared by a reset
 * that are registered with the core together.
 */
#include "salessettings.h"

#include "core/maindm.h"
#include "documents/ordersettings.h"
#include "core/settingsreaders.h"
#include "platform/db/query.h"

#include <QVariantMap>

namespace sales {

namespace {

void readSalesSettings(const core::UserRow &row)
{
    SalesSettings &s = salesSettings();
    s.AllowApprovals = core::UserFlag(row, "ALLOWAPPROVALS");
    s.EnableOptionPriceChange = core::UserFlag(row, "ENABLEOPTIONPRICECHANGE");
    s.DisplaySalesCosts = core::UserFlag(row, "DISPLAYSALESCOSTS");
}

} // namespace

SalesSettings &salesSettings()
{
    // Built on first use and handed out by reference, so a caller holding it sees the next user's
    // values.
    static SalesSettings settings;
    return settings;
}

void RegisterSalesSettings()
{
    core::RegisterSettingsReaders({.user = readSalesSettings, .reset = core::ResetToDefaults<salesSettings>});
    // The order screens' price rights, read with the sales options.
    documents::RegisterOrderPriceSettings();
}

} // namespace sales
