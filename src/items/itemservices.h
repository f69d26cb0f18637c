#pragma once
// Services of items, inventory and pricing that other subsystems call.

#include <QString>

namespace ui {
class TGridView;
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

// --- grids of prices
// Money columns of the view (their fields on a currency domain) show
// amounts by the currency of their row's CURRENCYCODE (the company's when
// the dataset has none); the last two arguments are not used.
void SetGridCurrencyFormats(ui::TGridView *View, int, int);


} // namespace items
