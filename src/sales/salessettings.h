#pragma once
// The sales documents' options of the signed-in user: approvals, option
// prices, costs shown. The rights over order line prices and the company's
// order pricing switch are the order screens' (documents/ordersettings.h).
// Read from the user's row at every log-in by the readers that
// RegisterSalesSettings hands to the core.

namespace sales {

struct SalesSettings {
    bool AllowApprovals = false;
    bool EnableOptionPriceChange = false;
    bool DisplaySalesCosts = false;
};

SalesSettings &salesSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterSalesSettings();

} // namespace sales
