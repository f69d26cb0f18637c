#pragma once
// The sales invoice as every writer stores it, and its numbers.

#include "documents/document.h"
#include "platform/db/decimal.h"

#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace documents {

// The invoice header (SALESINVOICEHEADER by SYSUNIQUEID) with its groups
// (qryInvoiceGrouping_, by GROUPNO), lines (qryDetailLines_, by GROUPNO and
// LINENUMBER), stock detail (qryVariants_) and line properties
// (qryLineProperties_), every set by INVOICENUMBER and deleted with the
// header. The program works out no header totals: the database derives
// totals, balances, status and style words, so those columns are never
// written from here; SaveSalesInvoice reads the header again after the
// save to show them.
DocumentDecl SalesInvoiceDocument();
// The header's columns the database derives.
QStringList SalesInvoiceDerivedFields();
// Saves the invoice and reads its header again as the database left it.
void SaveSalesInvoice(TDocument &Invoice);

// The freight tax is the net amount at the rate of the freight tax code (0
// when the freight is not taxed or the code is unknown), the total net plus
// tax, worked out exactly.
struct FreightAmounts {
    db::Money tax{0};
    db::Money total{0};
};
FreightAmounts FreightTotals(const QVariant &Net, bool Taxable, const QString &TaxCode);

// The next invoice number of the database's sequence (RETURN_INVOICENUMBER),
// read in Transaction or the company's read transaction when it is null.
// The procedure itself passes over numbers a header already holds.
QString GetNextInvoiceNumber(db::Transaction *Transaction = nullptr);

// The invoice's group GroupNo holds OrderNumber as a sales order
// (GROUPORDERTYPE "Sales Orders") whose ORDERSTYLE is not "Delivery": such
// an order's lines are invoiced whole and stay on the invoice.
bool IsNonDeliveryOrderOnInvoice(const QString &InvoiceNumber, int GroupNo, const QString &OrderNumber);

// The stored (not computed) columns of a table in their order, read once
// per table and run.
QStringList StoredColumns(const QString &Table, db::Transaction &Transaction);

// Copies the lines of an invoice, each with its stock detail, to a credit,
// all in Transaction (the caller's unit of work): every column but the
// identity, the dates of the row, the invoice number and the line link;
// the quantities and every amount, in the invoice's and the local
// currency, sign-reversed; on a direct invoice the price marked
// overridden. The lines keep their GROUPNO and are taken in the order the
// invoice shows them. Written as stored rows, so no line rule of the
// screen (stock check, detail sync, price recalculation) runs on them.
// The number of lines copied.
// LineValues, when given, are set on every copied line (a job credit names
// its own group and order).
int CopyInvoiceLinesReversed(db::Transaction &Transaction, const QString &InvoiceNumber,
                             const QString &CreditNumber, bool DirectInvoice, const QVariantMap &LineValues = {});

// The columns of a stored row (Row, by name) that a copy of it into Table
// takes: every stored column of Table but Excluded.
QVariantMap CopiedColumns(db::Transaction &Transaction, const QString &Table, const QVariantMap &Row,
                          const QStringList &Excluded);

// The row inserted in Transaction under a new SYSUNIQUEID, which it gives.
qint64 InsertStoredRow(db::Transaction &Transaction, const QString &Table, QVariantMap Values);

// Every group of the invoice reads "Has a Credit", in Transaction.
void MarkInvoiceCredited(db::Transaction &Transaction, const QString &InvoiceNumber);

// The reversal row of a credited job schedule row (Row, its columns by
// name), inserted in Transaction for the credit CreditNumber: the row's
// sequence, dates, percentage, line defaults, styles and retention stages
// as they are; quantity, planned, actual and retention values negated, so
// that the job's invoiced value returns to what it was; "Not Printed",
// REVERSAL. Its key.
qint64 InsertScheduleReversalRow(db::Transaction &Transaction, const QVariantMap &Row, const QString &CreditNumber);

} // namespace documents
