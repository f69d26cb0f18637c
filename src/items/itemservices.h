#pragma once
// Services of items, inventory and pricing that other subsystems call.

#include "items/pricing/buyprices.h"
#include "items/pricing/currencyformats.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"

#include <QString>

namespace ui {
class TGridView;
class TGridColumn;
class TDBVerticalGrid;
class TVerticalGridRow;
}

namespace common {
class ItemHost;
}

namespace items {

// The routines below as the common routines ask them; the program installs
// it (common::installItemHost).
common::ItemHost &itemHost();

// Whether Supplier is one of the SUPPLIER values of the buy prices of the
// item (IsItem: ITEMBUYPRICES by ITEMCODE) or descriptor (DESCRIPTORBUYPRICES
// by DESCRIPTORCODE) Code, compared without regard to case; false when there
// are none.
bool IsBuyPriceSupplier(const QString &Code, const QString &Supplier, bool IsItem);

// --- item tracking by attribute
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

// --- grids and vertical grids of amounts in the currency of their row
// Only a view (or vertical grid) with a column (row) bound to CURRENCYCODE,
// else CURRENCY, is set up; any other is left as it is. Its amount fields
// (by their currency domain, and with ByFieldType every fixed-point field)
// get the currency editor and show the symbol of their row's currency;
// fields on a local-currency domain keep the system symbol. Refresh re-reads
// the view's rows and focuses its first item.
void SetGridCurrencyFormats(ui::TGridView *View, bool ByFieldType, bool Refresh);
void SetVerticalGridCurrencyFormats(ui::TDBVerticalGrid *Grid, bool ByFieldType, bool Unused);
// The text an amount cell of such a view shows for its row.
QString CurrencyColumnGetDisplayText(ui::TGridColumn *Column, int Row, const QString &CurrencyField);
QString VGCurrencyRowGetDisplayText(ui::TDBVerticalGrid *Grid, ui::TVerticalGridRow *Row,
                                    const QString &CurrencyField);
// The first row bound to the field (names compared without regard to
// case); null when there is none.
ui::TVerticalGridRow *FindVerticalGridRow(ui::TDBVerticalGrid *Grid, const QString &FieldName);
// Focuses the first visible row that may be edited.
void FocusFirstEditableRow(ui::TDBVerticalGrid *Grid);

} // namespace items
