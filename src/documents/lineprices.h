#pragma once
// The price rules every priced document line follows whatever its screen:
// when a customer price counts as typed, the tax rate of a tax code, and a
// net unit price from a price typed with tax. The sales order lines and the
// direct invoice lines both price through these.

#include "platform/db/decimal.h"

#include <QString>

namespace documents {

// The tolerance within which the calculated and the customer price count
// as the same: a difference of 0.0005 is none.
db::Decimal CustomerPriceTolerance();

// The customer price was typed by the user (and is to be kept): never
// after a code or unit change; otherwise when the calculated and the
// customer price differ by the tolerance or more.
bool KeepCustomerPrice(bool CodeChanged, const db::Money &CalculatedPrice, const db::Money &CustomerPrice);

// The rate of a tax code (TAXCODES.TAXRATE); 0 for a blank code or one
// without a row.
db::Decimal TaxRateOf(const QString &TaxCode);
// The net unit price of a price typed with tax: Inclusive / (1 + r / 100),
// unrounded (to the engine's ten decimals).
db::Money UnitPriceFromInclusive(const db::Money &Inclusive, const db::Decimal &TaxRate);

} // namespace documents
