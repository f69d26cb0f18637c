/*
 * Passes two requests on to the core's open-routine registry by routine name, with the arguments
 * as an ordered list and a caption chosen by the mode.
 */
#include "invoicing/invoicingservices.h"

#include "core/screenregistry.h"

namespace invoicing {

void RunAccountingLink(int RunKind, const QString &Name)
{
    core::CallOpenRoutine(QStringLiteral("RunAccountingLink"), {RunKind, Name}, QStringLiteral("Accounting Link"));
}

void ShowBatchInvoicing(int Mode, const QString &InvoiceNumber)
{
    core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {Mode, InvoiceNumber},
                          Mode == 1 ? QStringLiteral("Direct Invoicing") : QStringLiteral("Batch Invoicing"));
}

} // namespace invoicing
