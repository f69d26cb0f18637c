#pragma once
// The customer and contact screens' options of the signed-in user.
// Read from the user's row at every log-in by the reader that
// RegisterCrmSettings hands to the log-in.

#include <QString>

namespace crm {

struct CrmSettings {
    bool CustomerOnlyProspect = false;
    QString DefaultOCCompanyType;
};

CrmSettings &crmSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterCrmSettings();

} // namespace crm
