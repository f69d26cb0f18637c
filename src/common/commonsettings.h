#pragma once
// The list screens' options of the signed-in user.
// Read from the user's row at every log-in by the reader that
// RegisterCommonSettings hands to the log-in.

namespace common {

struct CommonSettings {
    bool SaveListFilter = false;
    bool AutoActivateFilter = false;
    bool AllowListConfig = false;
    bool DisableGridOutputs = false;
};

CommonSettings &commonSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterCommonSettings();

} // namespace common
