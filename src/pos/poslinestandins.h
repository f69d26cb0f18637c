#pragma once
// Stand-ins for the pricing routines and the sale's requirement rows until
// they are built: the state the line rules carry, a line pricing that
// leaves the line as it is, and requirement rows that are not written.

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

namespace documents {
inline void CreatePosOrderIssues(const QString &) {}
} // namespace documents
