#pragma once
// How money shows: which fields are money (by their database domain), the
// display mask of a currency symbol built from the run's format settings,
// and the company's decimal settings.

#include <QString>

class QObject;
class QVariant;
namespace db {
class Decimal;
}
class QWidget;
namespace ui {
class TDBEdit;
class TDBVerticalGrid;
class TGridColumn;
class TGridView;
class TVerticalGridRow;
}

namespace common {

// One of the currency domains CURRENCY_2DEC, CURRENCY_4DEC, CURRENCY_10DEC,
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

// An edit over a unit amount (a unit price, cost or tax kept to more places
// than money): it shows the display decimals and, beyond them, up to
// Decimals where the value has them ("0.027", not "0.03"); with the focus
// it shows the value to Decimals. The screen-wide money formats below keep
// to that, and so does the edit each time its dataset opens.
void ShowUnitAmountAsStored(ui::TDBEdit *Edit, int Decimals);

// The mask of Symbol (display decimals) on the money editors of Target, a
// screen, one of its pages or a grid view: every money edit or column,
// except one bound to a local-currency field of the company database,
// which keeps the company's own symbol. With a Sheet, only editors whose
// parent is of the Sheet's kind.
void SetCurrencyDisplayFormats(QWidget *Target, const QString &Symbol, QWidget *Sheet = nullptr);
// Decimals (-1: the number of decimal places) and the mask of the currency
// code's symbol (blank code: the company's) on the money columns and edits
// owned by Component, except the components and views named in the comma
// list ExceptNames and edits tagged -1.
void SetCurrencyDecimalPlaces(QObject *Component, const QString &CurrencyCode, const QString &ExceptNames,
                              int Decimals);
// Every sum in the view's footer shows four decimals, with the user's
// decimal point and group separator.
void SetFooterSumFormat(ui::TGridView *View);

// The value rounded half away from zero to that many decimals after one
// ten-millionth is added to its magnitude, exactly on the decimal the double
// was written as (2.675 gives 2.68, 2.66499991 gives 2.67).
double RoundToDecimals(int Decimals, double Value);

// --- grids and vertical grids of amounts in the currency of their row
// Only a view (or vertical grid) with a column (row) bound to CURRENCYCODE,
// else CURRENCY, is set up; any other is left as it is. Its amount fields
// (by their currency domain, and with ByFieldType every fixed-point field)
// get the currency editor and show the symbol of their row's currency;
// fields on a local-currency domain keep the system symbol. Refresh re-reads
// the view's rows and focuses its first item.
void SetGridCurrencyFormats(ui::TGridView *View, bool ByFieldType, bool Refresh);
void SetVerticalGridCurrencyFormats(ui::TDBVerticalGrid *Grid, bool ByFieldType, bool Unused);
// A field's value as an exact amount: 0 for none, whole numbers exactly,
// others through Decimal::fromDouble (0 for a value that is no number).
db::Decimal AmountOf(const QVariant &Value);
// The text an amount cell of such a view shows for its row.
QString CurrencyColumnGetDisplayText(ui::TGridColumn *Column, int Row, const QString &CurrencyField);
QString VGCurrencyRowGetDisplayText(ui::TDBVerticalGrid *Grid, ui::TVerticalGridRow *Row,
                                    const QString &CurrencyField);

} // namespace common
