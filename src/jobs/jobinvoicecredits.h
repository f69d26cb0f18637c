#pragma once
// Undoing a job invoice from the "Job Invoices" screen: a printed invoice
// is credited by a full reversal credit, an unprinted one deleted.
//
// The credit is one unit of work: the credited invoice's header locked
// (5 s) and tested again inside, then the credit's header, its one group
// ("Reversal Credit", linking the invoice), for a "From Schedule" job the
// reversal row of the schedule, the "Has a Credit" mark and INVOICEREVERSED
// on both invoices, the credited invoice's open retention rows removed,
// and the lines with their stock detail copied reversed; committed together
// or not at all.

#include <QString>

namespace db {
class Transaction;
}

namespace jobs {

inline const QString kJobInvoiceAlreadyCredited = QStringLiteral("Sorry - This invoice has already been credited");
inline const QString kCreditInBatch = QStringLiteral("Please credit this invoice using the batch invoicing screen");

// The invoice's groups carry neither "Has a Credit" nor "Reversal Credit"
// and its header is not marked reversed. Read in Transaction when given.
bool CanCreditJobInvoice(const QString &InvoiceNumber, db::Transaction *Transaction = nullptr);
// The invoice's groups read "Has a Credit" and its header INVOICEREVERSED.
void MarkJobInvoiceCredited(db::Transaction &Transaction, const QString &InvoiceNumber);
// The credited invoice's lines and stock detail copied reversed onto the
// credit, each line of the job OrderNumber under the credit's group.
int CopyJobInvoiceLinesReversed(db::Transaction &Transaction, const QString &OrderNumber, const QString &CreditNumber,
                                qint64 CreditGroupingId, const QString &CreditedNumber);

// Credits InvoiceNumber, the invoice of the job's schedule row ScheduleRowId
// (see above). The credit's number; blank when refused (the message shown)
// or when the numbering dialog was cancelled. Errors are thrown, nothing of
// the credit then stored.
QString WriteJobInvoiceCredit(const QString &OrderNumber, qint64 ScheduleRowId, const QString &InvoiceNumber);

// The invoices page's one button, by its caption: a credit for a printed
// invoice (an invoice grouping several orders is left to the batch
// invoicing screen), else the delete. True when something was written.
bool CreditOrDeleteJobInvoice(const QString &Caption, const QString &OrderNumber, qint64 ScheduleRowId,
                              const QString &InvoiceNumber);

} // namespace jobs
