#pragma once
// What every writer of job invoice lines shares: the rounding of a line's
// figures and the selection of a job's actual entries still to invoice.
// The job invoice writer (one job, one invoice) and the invoice run (job
// groups among other sources) both bill through these, so an entry is
// selected and rounded the same way whichever road invoices it.
//
// Actual entries, settled:
// - an entry is to be invoiced while ACTUALQTY differs from INVOICEDQTY;
// - its job line is invoiced CHARGEABLEQTY - INVOICEDQTY summed over those
//   entries, and the entry's stock-detail row carries ACTUALQTY - INVOICEDQTY;
// - so once invoiced an entry reads INVOICEDQTY = ACTUALQTY and is never
//   selected again, also when it was chargeable below its actual quantity.

#include "platform/db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Transaction;
}

namespace documents {

struct JobInvoiceLineFigures {
    db::Decimal unitPrice;
    db::Decimal unitTax;
    db::Money nett;
    db::Money tax;
    db::Money total;
};

// The rounding every job invoice line takes: unit price to 4 decimals and
// unit tax to 10 (their columns), nett and tax = unit figure x quantity
// to 2 half away from zero, total their sum.
JobInvoiceLineFigures RoundJobInvoiceLine(const db::Decimal &Quantity, const db::Decimal &UnitPrice,
                                          const db::Decimal &UnitTax);

// The job's actual entries still to invoice (under ApprovalsOnly only
// approved ones; ACTUALDATE inside From .. To, an invalid bound applying
// no condition), grouped by job line in line order, each row with the
// entry's columns (its key as ENTRYID) and its job line's.
QList<QList<QVariantMap>> JobEntriesToInvoice(db::Transaction &Transaction, const QString &OrderNumber,
                                              bool ApprovalsOnly, const QDate &From = QDate(),
                                              const QDate &To = QDate());
// What an entry still owes its invoice line: CHARGEABLEQTY - INVOICEDQTY
// (chargeable in full when no chargeable quantity was recorded).
db::Decimal JobEntryChargeableLeft(const QVariantMap &Entry);
// What its stock-detail row carries: ACTUALQTY - INVOICEDQTY.
db::Decimal JobEntryUninvoicedQty(const QVariantMap &Entry);

// The stock-detail row of an entry on the invoice line LineKey: its
// quantity JobEntryUninvoicedQty, date, place and tracking, the code of
// its job line (JobLine), no unit cost, and the entry it names
// (DELLINEPICKEDSYSUNIQUEID), whose INVOICEDQTY the database moves by it.
QVariantMap JobEntryStockRow(const QVariantMap &Entry, const QString &InvoiceNumber, const QVariantMap &JobLine,
                             const QVariant &LineKey);

} // namespace documents
