#pragma once
// The options of the common screen routines: the list screens' options of
// the signed-in user (read from the user's row at every log-in) and the
// company's options of lists, lookups, cancelling and container tracking
// (read when the company is loaded), each by the readers that
// RegisterCommonSettings hands to the core.

#include <QString>

namespace common {

struct CommonSettings {
    // --- the user's (USERMASTER)
    bool SaveListFilter = false;
    bool AutoActivateFilter = false;
    bool AllowListConfig = false;
    bool DisableGridOutputs = false;

    // --- the company's (SYSTEMMASTER)
    bool UseEditLookupItems = false;
    bool ViewGridWordWrap = false;
    bool CancelConfirmation = false;
    // --- the company's (ITEMRULES), kept when the column is missing
    QString ContainerTrackingStyle;
};

CommonSettings &commonSettings();
// Lets the core read these options (once per run; again is harmless).
void RegisterCommonSettings();

} // namespace common
