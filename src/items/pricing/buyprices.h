#pragma once
// The buy prices of purchase lines and the codes behind a supplier's own
// product codes.

#include "platform/db/decimal.h"

#include <QString>

namespace items {

// The unit buy price in the line's unit: the supplier's row of the item
// (IsItem) or descriptor with its quantity breaks and purchase unit, or the
// code's standard buy price in CurrencyCode when the supplier has no row.
// UseGivenPrice puts GivenPrice in place of the row's unit price (a break
// that applies still wins). A currency without a rate today is refused
// (the silent abort, after saying why).
db::Money GetSupplierBuyPrice(const QString &Supplier, const QString &Code, const QString &Unit,
                              const db::Decimal &Quantity, bool IsItem, const db::Money &GivenPrice,
                              bool UseGivenPrice, const QString &CurrencyCode);
// STDBUYPRICE of the item or descriptor, times today's rate of CurrencyCode
// when one is given; refused as above when that currency has no rate.
db::Money GetStdBuyPriceInCurrency(const QString &Code, bool IsItem, const QString &CurrencyCode);
// The item (or descriptor) that Supplier sells under SupplierCode, compared
// without regard to case; the first row wins; empty when there is none.
void GetItemCodeBySupplierCode(const QString &SupplierCode, const QString &Supplier, QString &ItemCode);
void GetDescriptorCodeBySupplierCode(const QString &SupplierCode, const QString &Supplier,
                                     QString &DescriptorCode);

} // namespace items
