#pragma once
// Services of items, inventory and pricing that other subsystems call.

#include <QString>

namespace ui {
class TGridView;
}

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

// The general question dialog with the buttons of the style (2: "Customer"
// and "Supplier") and Caption when not blank: the number of the button
// pressed (1 for the first), -1 when it is closed otherwise.
int AskButtonChoice(const QString &Question, int Style, const QString &Caption);

// --- item tracking by attribute
// The seven tracking field names (SERIALNO, EXPIRYDATE, REVISIONNO,
// BATCHNO, ITEMCOLOUR, ITEMGRADE, ITEMSIZE), in any letter case.
bool IsTrackingFieldName(const QString &FieldName);
// For a tracking field name: some item is tracked by that kind; false for
// any other name (without asking the database).
bool TrackingFieldInUse(const QString &FieldName);
// For a tracking field name: that item is tracked by that kind; false for
// any other name and for an unknown item.
bool ItemTrackedForField(const QString &FieldName, const QString &ItemCode);
// Each column of the view bound to BATCHNO, ITEMCOLOUR, ITEMGRADE, ITEMSIZE
// or REVISIONNO by whose kind the item is tracked becomes a pick-list
// column of the item's batches (1011), colours (1012), grades (1013),
// sizes (1014) or revisions (1112); the pick list takes the item from the
// row's ITEMCODE.
void SetupTrackingColumns(const QString &ItemCode, ui::TGridView *View);

// --- grids of prices
// Money columns of the view (their fields on a currency domain) show
// amounts by the currency of their row's CURRENCYCODE (the company's when
// the dataset has none); the last two arguments are not used.
void SetGridCurrencyFormats(ui::TGridView *View, int, int);

// --- containers
// True for 1013 while the item rules use the grade for containers ("Use
// Grade for Tracking") and for 1012 while they use the colour ("Use Colour
// for Tracking"): such a column picks and checks containers (1260).
bool IsContainerTrackingColumn(int Tag);

} // namespace items
