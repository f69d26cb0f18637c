#pragma once
// How money shows: which fields are money (by their database domain), the
// display mask of a currency symbol built from the run's format settings,
// and the company's decimal settings.

#include <QString>

namespace common {

// One of the currency domains CURRENCY_2DEC, CURRENCY_4DEC,
// LOCALCURRENCY_2DEC, LOCALCURRENCY_4DEC (without regard to case).
bool IsCurrencyFormat(const QString &DomainName);
// One of the two local-currency domains.
bool IsLocalCurrencyFormat(const QString &DomainName);

// Re-reads DISPLAYDECIMALS and NOOFDECIMALPLACES (outside 0..6 taken as 2)
// of the company settings.
void LoadDisplayDecimals();
// The zeros after the decimal separator in display masks.
int DisplayDecimals();
// The decimal places of the money editors.
int NumberOfDecimalPlaces();

// Count zeros; -1 the number of decimal places; 0 or less nothing.
QString ZeroDecimals(int Count);
// A positive and a negative section separated by ";" for the symbol (blank:
// the company's currency symbol), with the run's separators.
QString BuildCurrencyFormatMask(const QString &Symbol, int Decimals);

// The value rounded half away from zero to that many decimals, exactly on
// the decimal the double was written as (2.675 gives 2.68).
double RoundToDecimals(int Decimals, double Value);

} // namespace common
