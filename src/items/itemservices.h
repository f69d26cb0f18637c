#pragma once
// Services of items, inventory and pricing that other subsystems call.

#include <QString>

namespace items {

// Executes the parameterless stored procedure in a transaction started and
// committed for the call; errors propagate.
void ExecuteStoredProcedure(const QString &procedure);
// Loads CURRENCYCODES into the run's code-to-symbol list.
void LoadCurrencySymbols();
// The symbol of a currency code; the default symbol of the run when the
// code is blank or unknown.
QString GetCurrencySymbol(const QString &currencyCode);

// Whether Supplier is one of the SUPPLIER values of the buy prices of the
// item (IsItem: ITEMBUYPRICES by ITEMCODE) or descriptor (DESCRIPTORBUYPRICES
// by DESCRIPTORCODE) Code, compared without regard to case; false when there
// are none.
bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem);

} // namespace items
