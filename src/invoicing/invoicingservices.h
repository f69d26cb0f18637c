#pragma once
// Services of invoicing, receivables and the accounting link that other
// subsystems call, through the core's open-routine registry under the same
// routine names the actions use: the sales invoicing screen is registered
// by RegisterInvoicingScreens (frmbatchinvoicing.h); a screen not built yet
// opens its placeholder.

#include <QString>

namespace invoicing {

// Run kind 0: the interactive, modal "Accounting Link" screen.
void RunAccountingLink(int RunKind, const QString &Name);
// The sales invoicing screen in mode 0 (batch) or 1 (direct), showing the
// invoice given; an open screen is brought to the front in its own mode.
void ShowBatchInvoicing(int Mode, const QString &InvoiceNumber);

} // namespace invoicing
