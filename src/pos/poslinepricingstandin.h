#pragma once
// Stand-in for the pricing routines until they are built: the state the
// line rules carry and a line pricing that leaves the line as it is.

#include "platform/db/dataset.h"

namespace pos {

struct PosPricingState {
    bool PricesIncludeTax = false;
    int OverrideKind = 0;
    bool SuppressPricing = false;
    bool PricingInProgress = false;
};

inline void PriceLine(db::DataSet &, const db::DataSet &, PosPricingState &) {}
inline void UnitPriceEdited(db::DataSet &, const db::DataSet &, PosPricingState &) {}
inline void DiscountPercentEdited(db::DataSet &, const db::DataSet &, PosPricingState &) {}
inline void DiscountAmountEdited(db::DataSet &, const db::DataSet &, PosPricingState &) {}

} // namespace pos
