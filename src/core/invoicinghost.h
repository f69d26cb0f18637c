#pragma once
// Sales invoicing as the delivery screens ask it: invoicing one delivery
// through the batch invoicing screen, and whether that screen is open.
// Each answers false when it could not do what was asked.

#include <QString>

namespace core {

class InvoicingHost {
public:
    virtual ~InvoicingHost() = default;
    // Invoices the delivery; Confirm asks the user before the invoice is
    // made.
    virtual bool InvoiceSalesDelivery(int DeliveryNo, bool Confirm) = 0;
    // Open: a batch invoicing screen exists.
    virtual bool IsBatchInvoicingOpen(bool &Open) = 0;
};

inline const QString kInvoicingUnavailable = QStringLiteral("Invoicing is not available yet");

InvoicingHost &invoicingHost();
// Null restores the null provider.
void installInvoicingHost(InvoicingHost *host);
bool invoicingHostInstalled();

} // namespace core
