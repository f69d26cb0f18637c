#pragma once
// Amounts in the currency of their row, the smallest amount of the system
// currency, and the exchange rates the database keeps (CURRENCYRATES, read
// through GET_EXCHANGERATE and GET_TRIANGULATEDRATE, each in a committed
// transaction of its own).

#include "platform/db/decimal.h"

#include <QDateTime>
#include <QString>

namespace items {

// The rate of the currency on the day of Date (its time does not count):
// foreign units per unit of the base currency; 1 for a blank code, 0 when
// the currency has no rate that day.
db::Decimal GetExchangeRate(const QString &CurrencyCode, const QDateTime &Date);
// The rate that turns an invoice amount into the payment's currency on the
// day of the payment: 1 for the same currency.
db::Decimal GetTriangulatedRate(const QString &PaymentCurrency, const QString &InvoiceCurrency,
                                const db::Decimal &PaymentExchangeRate, const QDateTime &PaymentDate);

// The display mask of amounts in the currency: its CURRENCYSYMBOL (the
// system symbol when blank or unknown) with the company's display decimals.
QString GetCurrencyDisplayFormat(const QString &CurrencyCode);
// The smallest amount of the system currency: 0.001 to 0.000001 for 3 to 6
// decimals, else 0.01.
db::Money GetSmallestCurrencyAmount();
db::Money GetSmallestCurrencyAmount(int CurrencyDecimals);

} // namespace items
