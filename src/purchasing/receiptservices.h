#pragma once
// What the receipt screens ask the database about a receipt: whether
// anything on it is received (posting needs that), and bringing its lines
// up to date with its purchase order.

#include <QtGlobal>

namespace db {
class Transaction;
}

namespace purchasing {

// True when some line of the receipt has a received quantity other than 0.
bool ReceiptHasReceivedLines(qint64 ReceiptNumber, db::Transaction *Transaction = nullptr);

// Runs REFRESH_RECEIPTLINES for the receipt in a transaction of its own
// (inside Transaction when one is given); the database's refusal (an
// "Updated" receipt) is thrown as it came.
void RefreshReceiptLines(qint64 ReceiptNumber, db::Transaction *Transaction = nullptr);

} // namespace purchasing
