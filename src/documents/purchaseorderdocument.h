#pragma once
// The purchase order as every writer stores it.

#include "documents/document.h"

#include <QString>
#include <QStringList>

namespace documents {

// The order header (PURCHASEHEADER by SYSUNIQUEID) with its lines
// (qryDetailLines_, PURCHASELINES by ORDERNUMBER and LINENUMBER). The
// database numbers a new order of an automatic type, keeps the lines'
// remaining quantities and nett prices, the order's six amounts and their
// local twins, and moves the statuses as goods arrive: those columns are
// never written from here, and SavePurchaseOrder reads the header again
// after the save to show them. A deleted order takes its lines, their
// properties and allocations in the database's own rule, which first
// refuses an order with receipts.
DocumentDecl PurchaseOrderDocument();
// The header's columns the database keeps.
QStringList PurchaseOrderDerivedFields();
// The line's columns the database keeps (or the receiving work writes).
QStringList PurchaseLineDerivedFields();
// Saves the order and reads its header again as the database left it.
void SavePurchaseOrder(TDocument &Order);

} // namespace documents
