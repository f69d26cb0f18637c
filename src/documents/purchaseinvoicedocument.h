#pragma once
// The supplier invoice batch as every writer stores it.

#include "documents/document.h"

#include <QString>
#include <QStringList>

namespace documents {

// The batch (PURCHASEINVOICES by SYSUNIQUEID) with its lines
// (qryDetailLines_, PURCHASEINVOICELINES by INVOICEBATCHNO, LINENUMBER and
// LINECODE). The database numbers a new batch, keeps the lines'
// extensions, the six batch totals, the difference parts and the LOCAL
// twins, and does the posting when the status becomes "Updated": those
// columns are never written from here, and the screen reads the header
// again after a save to show them. A deleted batch takes its lines and
// their allocations in the database's own rule, which refuses a posted one.
DocumentDecl PurchaseInvoiceDocument();
// The header's columns the database keeps.
QStringList PurchaseInvoiceDerivedFields();
// The line's columns the database keeps.
QStringList PurchaseInvoiceLineDerivedFields();

} // namespace documents
