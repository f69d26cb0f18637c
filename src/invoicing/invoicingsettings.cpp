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

} // namespace

InvoicingSettings &invoicingSettings()
{
    static InvoicingSettings settings;
    return settings;
}

void RegisterInvoicingSettings()
{
    core::RegisterSettingsReaders(
        {.company = readInvoicingCompanySettings, .reset = core::ResetToDefaults<invoicingSettings>});
}

} // namespace invoicing
