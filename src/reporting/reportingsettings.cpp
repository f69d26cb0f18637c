/*
 * Keeps one ReportingSettings object for the whole run and fills it through the readers handed to
 * the core, the user's options from the user row and the PDF option from the company's set-up.
 */
#include "reportingsettings.h"

#include "core/settingsreaders.h"

#include <QVariantMap>

namespace reporting {

namespace {

void readReportingSettings(const core::UserRow &row)
{
    ReportingSettings &s = reportingSettings();
    s.DisablePreviewExport = core::UserFlag(row, "DISABLEPREVIEWEXPORT");
    s.EmailPrefix = core::UserText(row, "EMAILPREFIX");
    s.EmailClientType = core::UserText(row, "EMAILCLIENTTYPE");
    s.IncludeOutlookSignature = core::UserFlag(row, "INCLUDEOLSIGNATURE");
}

// Touches only the company's field, so loading a company leaves the user's options as they were.
void readReportingCompanySettings(db::MemTable &setup)
{
    reportingSettings().PdfEmbeddedFonts = core::CompanyFlag(setup, "PDFEMBEDDEDFONTS");
}

} // namespace

ReportingSettings &reportingSettings()
{
    static ReportingSettings settings;
    return settings;
}

void RegisterReportingSettings()
{
    core::RegisterSettingsReaders({.user = readReportingSettings,
                                   .company = readReportingCompanySettings,
                                   .reset = core::ResetToDefaults<reportingSettings>});
}

} // namespace reporting
