#pragma once
// The assembly and plant screens' options of the signed-in user.
// Read from the user's row at every log-in by the reader that
// RegisterProductionSettings hands to the log-in.

namespace production {

struct ProductionSettings {
    bool HideAssemblyCosts = false;
    bool DisablePlantViewEdit = false;
    // Stock figures of a line are the header site's.
    bool InventoryForSite = false;
};

ProductionSettings &productionSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterProductionSettings();

} // namespace production
