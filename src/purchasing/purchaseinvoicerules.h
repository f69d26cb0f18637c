#pragma once
// The supplier invoicing screen's rules that need no window: the charges'
// tax and total, the supplier invoice's total and its difference from the
// batch, when a batch may be posted, the Lines page's caption, and the
// reads the screen makes of the database's own figures.

#include "platform/db/decimal.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace purchasing {

inline const QString kInvoiceMatched = QStringLiteral("Invoice Matched to Receipts");
inline const QString kInvoiceUpdated = QStringLiteral("Updated");
inline const QString kInvoiceInProgress = QStringLiteral("InProgress");
inline const QString kPostInvoiceQuestion = QStringLiteral("Are you sure you wish to post this batch now?");
inline const QString kPostInvoiceDone = QStringLiteral("Posting is complete");
inline const QString kUpdatedInvoiceDelete = QStringLiteral("You cannot delete an Updated Purchase Invoice");
inline const QString kReallocateQuestion = QStringLiteral("Do you wish to Re-Allocate existing lines?");

// A charge of nett at the tax code's rate (percent): tax = nett x rate /
// 100, kept to the four places of the stored charge and not rounded to the
// currency; total = nett + tax.
struct ChargeAmounts {
    db::Decimal Tax;
    db::Decimal Total;
};
ChargeAmounts ChargeFromNett(const db::Decimal &Nett, const db::Decimal &Rate);
// A typed tax stays: total = nett + tax.
db::Decimal ChargeTotal(const db::Decimal &Nett, const db::Decimal &Tax);

// The paper invoice's total (nett + tax) and the batch's difference from
// it (batch total - that total). Shown, never enforced.
struct SupplierInvoiceTotals {
    db::Decimal Total;
    db::Decimal Difference;
};
SupplierInvoiceTotals SupplierInvoiceValues(const db::Decimal &Nett, const db::Decimal &Tax,
                                            const db::Decimal &BatchTotal);

// The post button: a batch not "Updated" with a line, and "Approved" while
// approvals are in use.
bool PurchaseInvoicePostable(const QString &Status, bool HasLines, bool ApprovalsInUse,
                             const QString &ApprovalStatus);

// "Invoice Batch No: " + number + " [" + status + "]".
QString PurchaseInvoiceLinesCaption(const QString &BatchNo, const QString &Status);

// The batch's BATCHNETT as the database holds it now (0 without the row).
db::Decimal GetPurchaseInvoiceBatchNett(qint64 BatchId);
// Whether the batch has a line in the database.
bool PurchaseInvoiceHasLines(qint64 BatchId);
// USERMASTER.ALLOWAPPROVALS of the signed-in user.
bool UserMayApproveInvoices();

// The allocation kinds a supplier invoice line (and its rows) of the code
// type offers, in their order.
QStringList SupplierInvoiceAllocationKinds(const QString &CodeType);

} // namespace purchasing
