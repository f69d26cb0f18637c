/*
 * Two readers copy company and user values into one shared settings object, and the registration
 * hands both to the core with a reset to defaults. Whoever asks for the settings sees the values
 * of the latest load or reset.
 */
#include "invoicingsettings.h"

#include "core/settingsreaders.h"

#include <QVariant>

namespace invoicing {

namespace {

void readInvoicingCompanySettings(db::MemTable &setup)
{
    InvoicingSettings &s = invoicingSettings();
    s.SalesInvoiceName = core::CompanyValue(setup, "SALESINVOICENAME").toString();
    s.SalesCreditName = core::CompanyValue(setup, "SALESCREDITNAME").toString();
}

void readInvoicingUserSettings(const core::UserRow &row)
{
    InvoicingSettings &s = invoicingSettings();
    s.CannotChangeOrderPrices = core::UserFlag(row, "CANNOTCHANGEORDERPRICES");
    s.AllowChangingCustomerPrice = core::UserFlag(row, "ALLOWCHANGINGCUSTOMERPRICE");
    s.AllowPricingMatrixExclusion = core::UserFlag(row, "ALLOWPRICINGMATRIXEXCLUSION");
}

} // namespace

InvoicingSettings &invoicingSettings()
{
    // Built on the first call and shared afterwards, so a reference kept by a caller also sees
    // later loads.
    static InvoicingSettings settings;
    return settings;
}

void RegisterInvoicingSettings()
{
    core::RegisterSettingsReaders(
        {.user = readInvoicingUserSettings,
         .company = readInvoicingCompanySettings, .reset = core::ResetToDefaults<invoicingSettings>});
}

} // namespace invoicing
