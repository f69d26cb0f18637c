#pragma once
// The names the company gives its sales invoices and credits, read from
// the company's row (SYSTEMMASTER) each time it is loaded, by the reader
// that RegisterInvoicingSettings hands to the core.

#include <QString>

namespace invoicing {

struct InvoicingSettings {
    QString SalesInvoiceName;
    QString SalesCreditName;
};

InvoicingSettings &invoicingSettings();
// Lets the core read these options (once per run; again is harmless).
void RegisterInvoicingSettings();

} // namespace invoicing
