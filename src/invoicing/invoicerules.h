#pragma once
// The rules of a sales invoice header that do not belong to a screen.

#include <QString>

namespace db {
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

} // namespace invoicing
