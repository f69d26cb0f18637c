#pragma once
// The order screens' price options: the signed-in user's rights over the
// prices of order lines (sales and job orders alike), and the company's
// order pricing switch. Read from the user's row at every log-in and from
// SALESRULES once the company is open, by the readers that
// RegisterOrderPriceSettings hands to the core.

namespace documents {

struct OrderPriceSettings {
    // Stored the other way round (CANNOTCHANGEORDERPRICES).
    bool CanChangeOrderPrices = false;
    bool AllowChangingCustomerPrice = false;
    bool AllowPricingMatrixExclusion = false;
    // The company's (SALESRULES.DEACTIVATEORDERPRICINGMATRIX).
    bool DeactivateOrderPricingMatrix = false;
};

OrderPriceSettings &orderPriceSettings();
// Lets the log-in read these options (once per run; again is harmless).
void RegisterOrderPriceSettings();

} // namespace documents
