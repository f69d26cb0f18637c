#pragma once
// The resolution of a line's special price over the agreements of
// SPECIALPRICING, shared by FindSpecialPrice and the line engine, which
// hands over what it has already read of the customer and the code.

#include "platform/db/decimal.h"

#include <QDate>
#include <QString>
#include <functional>

namespace items::pricing {

struct SpecialPriceAsk {
    QString customer, code, unit;
    QString customerLevel; // the customer's price level (or the level given)
    QString pricingGroup;  // the code's pricing group (or the group given)
    QDate priceDate;
    QDate finishDate;      // the date the agreement must still run on
    db::Decimal quantity;
    bool isItem = true;
    bool best = false;
    // The code's standard sell price, asked only when a "Discount" applies.
    std::function<db::Money()> standardSellPrice;
};

struct SpecialPriceFound {
    bool found = false;
    db::Money price;          // in the base currency
    qint64 id = -1;           // SYSUNIQUEID of the agreement
    bool taxInclusive = false;
};

// One statement reads the candidate agreements of all nine tiers; the tier
// order (or, with best, the lowest price) picks one. A price kept in a
// currency without a rate today is refused (refusePrice).
SpecialPriceFound findSpecialPrice(const SpecialPriceAsk &Ask);

} // namespace items::pricing
