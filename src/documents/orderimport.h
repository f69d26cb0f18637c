#pragma once
// Orders and sales invoices made from XML that a script or a trading
// partner hands over: every header element of the text becomes one new
// document with its lines, all in one transaction of the import's own,
// whole or not at all. The script functions ImportSalesOrderXML,
// ImportPurchaseOrderXML and ImportSalesInvoiceXML are its bodies.

#include "reporting/xmlimport.h"

#include <QString>

namespace documents {

// The new document numbers joined by commas, in the order of the header
// elements; empty when none was written. Kind is "Sales Order", "Job
// Order", "Purchase Order", "Assembly Order" or "Sales Invoice" (ignoring
// case). Every document of the text is read and checked before the first
// is written; any refusal or database error rolls everything back and is
// raised to the caller. With CalculatePrices the lines are priced for the
// header's party at its date (an assembly order never is); without, they
// keep the prices the XML gave. Events, when given, sees each header and
// line just before it is written (a user script's adjustments).
QString ImportOrdersFromXML(const QString &Kind, const QString &XML, const QString &HeaderFieldMapping,
                            const QString &HeaderFixedFieldValues, const QString &LineFieldMapping,
                            const QString &LineFixedFieldValues, bool CalculatePrices,
                            const reporting::ImportRowEvent &Events = {});

// Appends to the comma list each price column a priced line of that kind
// takes that it does not hold yet (names compared exactly), then
// PRICEOVERRIDE; the list is written back as comma text.
void AddLinePriceFields(bool Purchase, QString &FieldList);

} // namespace documents
