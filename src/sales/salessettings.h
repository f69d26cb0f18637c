#pragma once
// The sales documents' options of the signed-in user: approvals, prices
// on order lines, costs shown.
// Read from the user's row at every log-in, and the company's order
// pricing switch once the company is open, by the readers that
// RegisterSalesSettings hands to the core.

namespace sales {

struct SalesSettings {
    bool AllowApprovals = false;
    // Stored the other way round (CANNOTCHANGEORDERPRICES).
    bool CanChangeOrderPrices = false;
    bool EnableOptionPriceChange = false;
    bool AllowChangingCustomerPrice = false;
    bool DisplaySalesCosts = false;
    bool AllowPricingMatrixExclusion = false;
    // The company's (SALESRULES), read when the company is open.
    bool DeactivateOrderPricingMatrix = false;
};

SalesSettings &salesSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterSalesSettings();

} // namespace sales
