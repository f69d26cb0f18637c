#pragma once
// Supplier invoices matched to posted goods receipts, without a window:
// which receipts a batch may still match, the copy of their open lines
// into the batch, and the rules of a matched line ('Match', the invoice
// quantity, 'Close for future matching', the check before it is stored).
// The database keeps each receipt on one open batch (the copy waits on a
// receipt another workstation is copying, then is refused by name).

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Transaction;
}

namespace purchasing {

inline const QString kInvoiceQtyAboveReceiptQty =
    QStringLiteral("Sorry - Invoice Qty cannot be greater than Receipt Qty");

struct MatchingCandidate {
    qint64 ReceiptNumber = 0;
    QDateTime ReceiptDate;
    QString PackingSlipNumber;
    QString OrderNumber;
    QString ReceiptReference;
};

// The posted receipts a batch of Supplier may match, by receipt number:
// receipts of the suppliers RETURN_SUPPLIERSFORBILLING gives for it, with
// a line still "None Matched" or "Some Matched", and on no "InProgress"
// batch (this one included). One statement.
QList<MatchingCandidate> ListReceiptsForMatching(const QString &Supplier);

// Whether a line of an "InProgress" supplier invoice batch carries the
// receipt.
bool IsReceiptOnOpenInvoiceBatch(qint64 ReceiptNumber);

// The open lines (not "Fully Matched") of the receipts, by receipt and
// line number, stored as lines of the batch: what is left of each to
// match as 'Receipt Qty', nothing invoiced, the receipt's price as the
// invoice price; all in one unit of work on Transaction, so a refusal
// (another batch holds a receipt) leaves the batch as it was. Returns the
// number of lines stored; throws the database's refusal.
int CopyReceiptLinesToBatch(db::Transaction *Transaction, qint64 BatchNo, const QStringList &ReceiptNumbers);

// 'Match' ticked: the invoice quantity is the receipt quantity;
// unticked: 0.
db::Decimal InvoiceQtyForMatch(bool Match, const db::Decimal &ReceiptQty);
// A typed invoice quantity other than 0 ticks 'Match'; 0 leaves it.
bool MatchForInvoiceQty(const db::Decimal &InvoiceQty, bool Match);

// 'Close for future matching' for a line's quantities: disabled and (while
// edited) ticked when all of the receipt quantity is invoiced; otherwise
// enabled and, while edited and not matched, cleared.
struct CloseForFutureMatching {
    bool Enabled = true;
    std::optional<bool> Value; // what the line's box becomes; none: as it is
};
CloseForFutureMatching CloseForFutureMatchingState(const db::Decimal &InvoiceQty, const db::Decimal &ReceiptQty,
                                                   bool Match, bool Editing);

// The refusal of a matched line on save (empty: stored): an invoice
// quantity above the receipt quantity, both taken as absolute values.
QString MatchedLineRefusal(const db::Decimal &InvoiceQty, const db::Decimal &ReceiptQty);

} // namespace purchasing
