#pragma once
// The rules of a sales invoice header that do not belong to a screen.

#include <QString>

namespace db {
class DataSet;
class Transaction;
}

namespace invoicing {

// The number a header posted for the first time takes. A number already
// given (trimmed) is kept. Otherwise a "Direct Invoice" under the sales
// rule DIRECTINVOICENUMBERING "Manual" asks the user (the dialog refuses
// numbers that exist); a blank answer, or any other invoice, takes the
// next number of the sequence that no header holds.
QString NumberForNewInvoice(const QString &CurrentNumber, const QString &InvoiceType,
                            db::Transaction *Transaction = nullptr);

// Before a header is posted (in edit or insert): a blank billing customer
// refuses the post with "Please select a Billing Customer"
// (core::RecordRefused; nothing is numbered or written); a header posted
// for the first time without a number takes one (NumberForNewInvoice by
// its INVOICETYPE); the freight tax and total follow the freight net, its
// tax flag and code, all three 0 while a reversal credit is copied (its
// freight stands in its groups).
void PrepareInvoiceHeaderPost(db::DataSet &Header, bool CopyingCredit = false,
                              db::Transaction *Transaction = nullptr);

} // namespace invoicing
