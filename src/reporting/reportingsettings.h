#pragma once
// The outputs' options of the signed-in user: previews and e-mail.
// Read from the user's row at every log-in by the reader that
// RegisterReportingSettings hands to the log-in.

#include <QString>

namespace reporting {

struct ReportingSettings {
    bool DisablePreviewExport = false;
    QString EmailPrefix;
    QString EmailClientType;
    bool IncludeOutlookSignature = false;
};

ReportingSettings &reportingSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterReportingSettings();

} // namespace reporting
