#pragma once
// The sales documents' options of the signed-in user: approvals, prices
// on order lines, costs shown.
// Read from the user's row at every log-in by the reader that
// RegisterSalesSettings hands to the log-in.

namespace sales {

struct SalesSettings {
    bool AllowApprovals = false;
    // Stored the other way round (CANNOTCHANGEORDERPRICES).
    bool CanChangeOrderPrices = false;
    bool EnableOptionPriceChange = false;
    bool AllowChangingCustomerPrice = false;
    bool DisplaySalesCosts = false;
    bool AllowPricingMatrixExclusion = false;
};

SalesSettings &salesSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterSalesSettings();

} // namespace sales
