#pragma once
// The stock screens' options of the signed-in user.
// Read from the user's row at every log-in by the reader that
// RegisterInventorySettings hands to the log-in.

namespace inventory {

struct InventorySettings {
    bool AllowInventorySiteChange = false;
    bool InventoryForSite = false;
    // The plant view's drawing may not be re-bound ("Edit Mode" hidden).
    bool DisablePlantViewEdit = false;
};

InventorySettings &inventorySettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterInventorySettings();

} // namespace inventory
