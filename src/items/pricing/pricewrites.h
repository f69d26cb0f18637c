#pragma once
// The writes that price and cost postings make: one bound statement each,
// run in the posting's unit of work (the caller's transaction, never
// committed here), so that a batch is written whole or not at all. Values
// are stored as given, without rounding.

#include "platform/db/decimal.h"

#include <QString>

namespace db {
class Transaction;
}

namespace items {

// UNITBUYPRICE of the supplier's buy-price row of the item (IsItem:
// ITEMBUYPRICES) or descriptor (DESCRIPTORBUYPRICES).
void UpdateSupplierBuyPrice(const QString &Code, const QString &Supplier, db::Transaction &Transaction,
                            const db::Money &NewPrice, bool IsItem);
// The standard sell price (IsSell; with STDSELLPRICEINCTAX too when
// NewPriceWithTax is not 0) or buy price of the item or descriptor.
void UpdateStandardPrice(const QString &Code, db::Transaction &Transaction, bool IsSell, const db::Money &NewPrice,
                         const db::Money &NewPriceWithTax, bool IsItem);
// STANDARDCOST (IsStandardCost) or AVERAGECOST: of the item's row of the
// site when a site is given (trimmed), else of the item, or of the
// descriptor. The costing batches post through this.
void UpdateItemCost(const QString &Code, db::Transaction &Transaction, bool IsStandardCost, const db::Money &NewCost,
                    bool IsItem, const QString &Site);
// The rule of the code's sell-price row of the level (ITEMSELLPRICES or
// DESCRIPTORSELLPRICES): changed, or a new row.
void UpdateSellPriceLevelRow(const QString &Code, const QString &PriceLevel, const QString &CalculationMethod,
                             bool IsItem, const db::Decimal &PriceFactor, db::Transaction &Transaction);
void InsertSellPriceLevelRow(const QString &Code, const QString &PriceLevel, const QString &CalculationMethod,
                             bool IsItem, const db::Decimal &PriceFactor, db::Transaction &Transaction);
// The code has a sell-price row of the level, as the posting's own
// transaction sees it (a row it inserted counts).
bool SellPriceLevelRowExists(const QString &Code, const QString &PriceLevel, bool IsItem,
                             db::Transaction &Transaction);
// The level row changed when it exists, else inserted when CreateWhenMissing,
// else nothing.
void SaveSellPriceLevelRow(const QString &Code, const QString &PriceLevel, const QString &CalculationMethod,
                           const db::Decimal &PriceFactor, db::Transaction &Transaction, bool CreateWhenMissing,
                           bool IsItem);

} // namespace items
