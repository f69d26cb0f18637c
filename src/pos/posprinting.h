#pragma once
// The document a finished sale leaves the till with: the station's receipt
// output for a sale paid without an invoice, its invoice output when an
// invoice was made. Each print opens the cash drawer first. The sale is
// posted before it is printed, so a failed print is mended by printing
// again; printing never posts anything.

#include "core/outputhost.h"
#include "documents/documentservices.h"

#include <QString>

namespace pos {

// The e-mail addresses of the customer's invoices: INVOICEEMAIL (else
// CUSTOMEREMAIL), INVOICEEMAILCC, INVOICEEMAILBCC; blank for no customer.
void GetCustomerInvoiceEmails(const QString &Customer, QString &To, QString &CC, QString &BCC);

// The run of a sale's output for its key (the invoice number of an invoice,
// else the sale number) on the station's printer and destination, with the
// customer's type, customer and invoice addresses as its conditions.
core::OutputRunArgs POSOutputArgs(const QString &OutputName, const QString &Key, const QString &Customer,
                                  const documents::PosStationSettings &Station);

// Opens the drawer on DrawerPort, then runs the station's invoice output
// (IsInvoice, keyed by the invoice number) or receipt output (keyed by the
// sale number) with the customer's preference as the print note.
core::OutputRunResult PrintPOSDocument(const QString &Key, bool IsInvoice, const QString &Customer,
                                       const documents::PosStationSettings &Station, const QString &DrawerPort);

// Prints the document; unless POSRULES.NOREPRINTPROMPT is set, asks "Did
// the Invoice print correctly?" (or Receipt) after each print and prints
// again, drawer and all, until the answer is Yes. The number of prints.
int PrintPOSDocumentConfirmed(const QString &Key, bool IsInvoice, const QString &Customer,
                              const documents::PosStationSettings &Station, const QString &DrawerPort);

// "Did the " + kind + " print correctly?"
QString PrintConfirmationQuestion(bool IsInvoice);

} // namespace pos
