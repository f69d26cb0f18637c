#pragma once
// Sales invoicing as the order and delivery screens ask it: invoicing one
// order or one delivery through the batch invoicing screen, and whether
// that screen is open. Each answers false when it could not do what was
// asked.

#include <QDate>
#include <QString>

namespace core {

class InvoicingHost {
public:
    virtual ~InvoicingHost() = default;
    // Invoices the delivery: with InvoiceAtOnce at once, else after the
    // user's choice of what to invoice. Ignored while the screen edits.
    virtual bool InvoiceSalesDelivery(int DeliveryNo, bool InvoiceAtOnce) = 0;
    // The same for a sales order (IsCounterOrder: a counter order); a null
    // Date is today.
    virtual bool InvoiceCounterOrder(const QString &OrderNumber, bool IsCounterOrder, bool DirectMode,
                                     const QDate &Date, bool InvoiceAtOnce) = 0;
    // Open: a batch invoicing screen exists.
    virtual bool IsBatchInvoicingOpen(bool &Open) = 0;
};

inline const QString kInvoicingUnavailable = QStringLiteral("Invoicing is not available yet");

InvoicingHost &invoicingHost();
// Null restores the null provider.
void installInvoicingHost(InvoicingHost *host);
bool invoicingHostInstalled();

} // namespace core
