#pragma once
// Services of invoicing, receivables and the accounting link that other
// subsystems call. Until the screens behind them are built each opens its
// placeholder through the core's open-routine registry, under the same
// routine name the actions use.

#include <QString>

namespace invoicing {

// Run kind 0: the interactive, modal "Accounting Link" screen.
void RunAccountingLink(int RunKind, const QString &Name);
// The sales invoicing screen in mode 0 (batch) or 1 (direct), showing the
// invoice given; an open screen is brought to the front in its own mode.
void ShowBatchInvoicing(int Mode, const QString &InvoiceNumber);

} // namespace invoicing
