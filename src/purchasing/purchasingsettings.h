#pragma once
// The purchasing documents' options of the signed-in user.
// Read from the user's row at every log-in by the reader that
// RegisterPurchasingSettings hands to the log-in.

namespace purchasing {

struct PurchasingSettings {
    bool AllowPurchaseApprovals = false;
    bool HideReceiptCost = false;
    // USERMASTER.ALLOWAPPROVALS: may change a receipt's approval status.
    bool AllowApprovals = false;
    // USERMASTER.INVENTORYFORSITE: stock is shown for the order's site.
    bool InventoryForSite = false;
};

PurchasingSettings &purchasingSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterPurchasingSettings();

} // namespace purchasing
