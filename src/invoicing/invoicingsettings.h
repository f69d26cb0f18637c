#pragma once
// The names the company gives its sales invoices and credits, read from
// the company's row (SYSTEMMASTER) each time it is loaded, and the
// signed-in user's invoicing options (USERMASTER) at every log-in, by the
// readers that RegisterInvoicingSettings hands to the core.

#include <QString>

namespace invoicing {

struct InvoicingSettings {
    QString SalesInvoiceName;
    QString SalesCreditName;
    // The signed-in user's options for invoice lines and headers.
    bool CannotChangeOrderPrices = false;
    bool AllowChangingCustomerPrice = false;
    bool AllowPricingMatrixExclusion = false;
};

InvoicingSettings &invoicingSettings();
// Lets the core read these options (once per run; again is harmless).
void RegisterInvoicingSettings();

} // namespace invoicing
