#pragma once
// The item screens' options of the signed-in user.
// Read from the user's row at every log-in by the reader that
// RegisterItemSettings hands to the log-in.

namespace items {

struct ItemSettings {
    bool HideItemBuyPrices = false;
    bool HideDescriptorBuyPrices = false;
};

ItemSettings &itemSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterItemSettings();

} // namespace items
