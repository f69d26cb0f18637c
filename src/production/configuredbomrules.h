#pragma once
// The arithmetic of a configured bill's lines, without a window: which of
// cost, markup and margin drives a line's price, the line priced again
// after one of them is edited, a line priced from its cost and markup when
// its code is chosen, and the order line's price from the bill's.

#include "platform/db/decimal.h"

#include <optional>

class QString;
class QVariant;

namespace production {

enum class TPriceDriver { Cost, Markup, Margin };

// A line's money: a percentage left blank stays blank until the
// arithmetic can give it a value.
struct TConfiguredLinePrice {
    db::Decimal Cost;
    db::Decimal Price;
    std::optional<db::Decimal> Markup;
    std::optional<db::Decimal> Margin;
};

// The driver after the user edited Field (LINEUNITCOST, LINEUNITMARKUP,
// LINEUNITMARGIN); any other field, the price among them, keeps Current.
TPriceDriver DriverAfterEdit(const QString &Field, TPriceDriver Current);

// The line again after an edit under Driver: unless the price itself was
// edited, the price from cost and markup (cost and markup drivers) or from
// cost and margin (margin driver, while the margin is below 100); then the
// markup (unless it drives) when the cost is above 0, and the margin
// (unless it drives) when the price is above 0, each to 2 decimals.
void RecomputeLinePrice(TConfiguredLinePrice &Line, TPriceDriver Driver, bool PriceEdited);

// A line whose code was chosen: the price is the cost with the markup
// added (a blank markup adds nothing), and the margin follows when the
// price is above 0.
void PriceFromCostAndMarkup(TConfiguredLinePrice &Line);

// The driver of the update of every line for the header's new
// percentages: the markup when it changed (it wins over the margin),
// otherwise the margin.
TPriceDriver HeaderUpdateDriver(bool MarkupChanged, bool MarginChanged);

// The sales line's unit price (in the order's currency) from the bill's
// estimated unit price (in the company's) at the order's exchange rate, to
// 4 decimals.
db::Decimal SalesLineUnitPrice(const db::Decimal &PlannedUnitPrice, const db::Decimal &ExchangeRate);

// A stored number as an exact decimal: blank is 0.
db::Decimal DecimalOfValue(const QVariant &Value);
// A stored percentage, or nothing when it is blank.
std::optional<db::Decimal> OptionalDecimalOfValue(const QVariant &Value);

} // namespace production
