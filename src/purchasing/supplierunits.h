#pragma once
// A purchasing line counted in two units: its own (RECEIPTQTY,
// RECEIPTUNITPRICE) and the supplier's (SUPPLIERQTY, SUPPLIERUNITPRICE),
// Conversion line units making one supplier unit (taken as 1 when it is
// 0). The four conversions, unrounded: the column that stores the result
// keeps its own decimals.

#include "platform/db/decimal.h"

namespace purchasing {

// The factor the conversions use: Conversion, or 1 when it is 0.
db::Decimal SupplierFactor(const db::Decimal &Conversion);
// Line quantity from supplier quantity (× factor).
db::Decimal LineQtyFromSupplier(const db::Decimal &SupplierQty, const db::Decimal &Conversion);
// Supplier quantity from line quantity (÷ factor).
db::Decimal SupplierQtyFromLine(const db::Decimal &LineQty, const db::Decimal &Conversion);
// Line unit price from supplier unit price (÷ factor).
db::Decimal LinePriceFromSupplier(const db::Decimal &SupplierPrice, const db::Decimal &Conversion);
// Supplier unit price from line unit price (× factor).
db::Decimal SupplierPriceFromLine(const db::Decimal &LinePrice, const db::Decimal &Conversion);

} // namespace purchasing
