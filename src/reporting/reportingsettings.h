#pragma once
// The outputs' options of the signed-in user: previews and e-mail.
// Read from the user's row at every log-in, and the company's PDF option
// when the company is loaded, by the readers that
// RegisterReportingSettings hands to the core.

#include <QString>

namespace reporting {

struct ReportingSettings {
    bool DisablePreviewExport = false;
    QString EmailPrefix;
    QString EmailClientType;
    bool IncludeOutlookSignature = false;
    // The company's (SYSTEMMASTER), read when the company is loaded.
    bool PdfEmbeddedFonts = false;
};

ReportingSettings &reportingSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterReportingSettings();

} // namespace reporting
