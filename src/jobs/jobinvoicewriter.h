#pragma once
// The job invoice writer: one job order becomes one new sales invoice, from
// one row of its invoice schedule or from its actual entries not yet
// invoiced, written whole (header, its one "Job Orders" group, the lines
// and their stock detail, and all the database does with them) in one unit
// of work, or not at all.
//
// What marks the job as invoiced is the database's: the group names its
// schedule row, which takes the invoice number, date and values, and the
// retention held back; each stock-detail row names its actual entry, whose
// INVOICEDQTY moves by the row's VARIANTQTY. Deleting the invoice takes all
// of it back.
//
// Actual entries, settled:
// - an entry is to be invoiced while ACTUALQTY differs from INVOICEDQTY
//   (and, under JOBRULES.PENDINGINVOICEAPPROVALS, only while LINEAPPROVED);
// - its job line is invoiced CHARGEABLEQTY - INVOICEDQTY summed over those
//   entries, and the entry's stock-detail row carries ACTUALQTY - INVOICEDQTY;
// - so once invoiced an entry reads INVOICEDQTY = ACTUALQTY, is never
//   selected again, and its "To Be Invoiced" figures fall to 0 with it,
//   also when it was chargeable below its actual quantity.

#include "documents/jobinvoicefigures.h"
#include "platform/db/decimal.h"

#include <QString>
#include <functional>
#include <QVariant>

namespace db {
class Transaction;
}
namespace documents {
class TDocument;
}

namespace jobs {

enum class JobInvoiceKind {
    Schedule, // one row of the invoice schedule (any style but "From Actual Entries")
    Actuals,  // every job line with entries still to invoice ("From Actual Entries")
};

// One invoice line's figures, the same for both kinds. The rate is the
// job's INVOICEEXCHANGERATE, null or 0 counting as 1. Schedule kind: unit
// price = planned value x rate, made positive when quantity and price are
// both below 0; unit tax = unit price x TaxRatePercent / 100. Actuals kind:
// unit price = the job line's unit price x rate, unit tax = its unit tax x
// rate. Rounded by documents::RoundJobInvoiceLine.
using documents::JobInvoiceLineFigures;
JobInvoiceLineFigures ScheduleLineFigures(const db::Decimal &Quantity, const db::Decimal &PlannedValue,
                                          const QVariant &Rate, const db::Decimal &TaxRatePercent);
JobInvoiceLineFigures ActualsLineFigures(const db::Decimal &Quantity, const db::Decimal &UnitPrice,
                                         const db::Decimal &UnitTax, const QVariant &Rate);

// The number of a new job invoice: the next generated one, or under the
// job rules' manual numbering the one typed in "Invoice Number" (proposing
// the order number + "-" + the first free counter; Typed then true). False
// when the dialog was cancelled.
bool ChooseJobInvoiceNumber(const QString &OrderNumber, QString &Number, bool &Typed);
// Whether a header holds Number already, read in Transaction when given.
bool JobInvoiceNumberTaken(const QString &Number, db::Transaction *Transaction);

// Writes the job's invoice and returns its number; blank when none was
// written. Refusals (a closed job or one on hold, receipts still due where
// the job type stops invoicing for them) show their message and write
// nothing. Under manual numbering the number is asked first ("Invoice
// Number", proposing the order number + "-" + the first free counter;
// Cancel ends without an invoice). Then, in a transaction of its own: the
// schedule row (or the job's header for actuals) locked for 5 s, the tests
// again under the lock, the invoice written and committed. Any error
// there rolls everything back and shows its text in an error box.
QString WriteJobInvoice(const QString &OrderNumber, JobInvoiceKind Kind, qint64 ScheduleRowId = 0);

// Runs Save, which writes invoice lines of the job OrderNumber in
// Transaction, with the job's invoiced values left alone line by line (each
// line would add up every line of the job's invoices again), and then works
// them out once, as the last line would have.
void SaveJobInvoiceLinesThenFigures(db::Transaction &Transaction, const QString &OrderNumber,
                                    const std::function<void()> &Save);

// The lines (and for actuals their stock detail) of the invoice Invoice,
// read in Transaction: the schedule row ScheduleRow (its columns by name)
// or the job's entries still to invoice. The number of lines added.
int WriteJobInvoiceLines(documents::TDocument &Invoice, db::Transaction &Transaction, const QVariantMap &Job,
                         JobInvoiceKind Kind, const QVariantMap &ScheduleRow, bool ApprovalsOnly);

} // namespace jobs
