#pragma once
// The stock test of a direct invoice line: whether the quantity a line
// takes may leave the shelf at the invoice's site.

#include <QString>

namespace db {
class Decimal;
class Transaction;
}

namespace documents {

// True when the database blocks the line (CHECK_DINVOICESTOCKAVAILABLE):
// an item whose quantity, in its own unit, is above its free quantity at
// the site (the site's row, else the item's). Run in the transaction that
// stores the line, so the test and the post read the same stock; null
// reads through the main data module's read transaction.
bool CheckDirectInvoiceStockAvailable(const QString &Code, const db::Decimal &Quantity, const QString &Unit,
                                      const QString &Site, db::Transaction *Transaction = nullptr);

} // namespace documents
