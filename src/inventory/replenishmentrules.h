#pragma once
// The arithmetic of a replenishment item's buckets, apart from the screens
// and the database: the suggestion a bucket below its reorder level gets,
// and the chain that carries each bucket's closing into the next one's
// opening. INSERT_INVREPLENITEMS nets by the same rules in the database; the
// results screen runs these after a suggestion is changed by hand.

#include "platform/db/decimal.h"

#include <cstddef>
#include <vector>

namespace inventory {

// One bucket of an item, as INVREPLENISHMENTDETAIL holds it.
struct ReplenishmentBucket {
    db::Decimal opening;   // SUPPLYOPENINGQTY
    db::Decimal purchase;  // SUPPLYPURCHASEQTY
    db::Decimal assembly;  // SUPPLYASSEMBLYQTY
    db::Decimal demand;    // CALCDEMANDQTY (as netted, never rebuilt from its parts)
    db::Decimal projected; // CALCPROJECTEDQTY
    db::Decimal suggested; // CALCSUGGESTEDQTY
    db::Decimal closing;   // CALCCLOSINGQTY
    bool operator==(const ReplenishmentBucket &) const = default;
};

// The new supply a bucket projected at Projected gets: nothing at or above
// Level; else ReorderQty when that reaches Level, else what brings it back
// to Level; either rounded up to whole multiples when Multiple is above 0.
db::Decimal SuggestedReplenishment(const db::Decimal &Projected, const db::Decimal &Level,
                                   const db::Decimal &ReorderQty, const db::Decimal &Multiple);

// The whole chain from the first bucket's opening, every bucket's
// suggestion by the rule (what the netting does).
void NetReplenishmentBuckets(std::vector<ReplenishmentBucket> &Buckets, const db::Decimal &Level,
                             const db::Decimal &ReorderQty, const db::Decimal &Multiple);

// After the suggestion of bucket From was changed: From keeps its opening
// and the typed suggestion and gets a new projection and closing; every
// later bucket opens at the closing before it and is suggested by the rule
// again; the buckets before From are not touched. From past the end does
// nothing.
void RecalculateProjection(std::vector<ReplenishmentBucket> &Buckets, std::size_t From, const db::Decimal &Level,
                           const db::Decimal &ReorderQty, const db::Decimal &Multiple);

} // namespace inventory
