/*
 * Works out how much to order for each time bucket of an item. Both public functions run the same
 * chain, in which a bucket's closing quantity becomes the next one's opening, and differ only in
 * where it starts and whether the first suggestion is kept.
 */
#include "inventory/replenishmentrules.h"

namespace inventory {

db::Decimal SuggestedReplenishment(const db::Decimal &Projected, const db::Decimal &Level,
                                   const db::Decimal &ReorderQty, const db::Decimal &Multiple)
{
    if (Projected >= Level)
        return db::Decimal(0);
    // With Level 20 and ReorderQty 15, a projection of 8 gives 15, since 23 reaches the level; a
    // projection of 2 gives the full shortfall of 18, since 17 does not.
    db::Decimal suggestion = Projected + ReorderQty >= Level ? ReorderQty : Level - Projected;
    if (Multiple > db::Decimal(0)) {
        // Rounded up to a whole count: 18 in multiples of 12 is 1.5, so 2 multiples and a
        // suggestion of 24.
        const db::Decimal multiples = suggestion.dividedBy(Multiple, 0, db::Rounding::Up);
        suggestion = multiples * Multiple;
    }
    return suggestion;
}

namespace {

void chainFrom(std::vector<ReplenishmentBucket> &Buckets, std::size_t From, bool KeepFirstSuggestion,
               const db::Decimal &Level, const db::Decimal &ReorderQty, const db::Decimal &Multiple)
{
    for (std::size_t i = From; i < Buckets.size(); ++i) {
        ReplenishmentBucket &bucket = Buckets[i];
        // The bucket at From keeps its own opening; there may be no bucket before it.
        if (i > From)
            bucket.opening = Buckets[i - 1].closing;
        bucket.projected = bucket.opening + bucket.purchase + bucket.assembly - bucket.demand;
        // A suggestion typed by hand survives only in the first bucket of the chain; the later
        // ones are worked out afresh, since their openings have moved.
        if (i > From || !KeepFirstSuggestion)
            bucket.suggested = SuggestedReplenishment(bucket.projected, Level, ReorderQty, Multiple);
        bucket.closing = bucket.projected + bucket.suggested;
    }
}

} // namespace

void NetReplenishmentBuckets(std::vector<ReplenishmentBucket> &Buckets, const db::Decimal &Level,
                             const db::Decimal &ReorderQty, const db::Decimal &Multiple)
{
    chainFrom(Buckets, 0, false, Level, ReorderQty, Multiple);
}

void RecalculateProjection(std::vector<ReplenishmentBucket> &Buckets, std::size_t From, const db::Decimal &Level,
                           const db::Decimal &ReorderQty, const db::Decimal &Multiple)
{
    chainFrom(Buckets, From, true, Level, ReorderQty, Multiple);
}

} // namespace inventory
