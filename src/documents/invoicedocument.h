#pragma once
// The sales invoice as every writer stores it, and its numbers.

#include <QString>

namespace db {
class Transaction;
}

namespace documents {

// The next invoice number of the database's sequence (RETURN_INVOICENUMBER),
// read in Transaction or the company's read transaction when it is null.
// The procedure itself passes over numbers a header already holds.
QString GetNextInvoiceNumber(db::Transaction *Transaction = nullptr);

} // namespace documents
