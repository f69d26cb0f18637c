#pragma once
// Services of inventory movements and supply planning that other
// subsystems call. Until the screens behind them are built each opens its
// placeholder through the core's open-routine registry, under the same
// routine name the actions use.

namespace db {
class MemTable;
}

namespace inventory {

// The modal selection of the requirements to create orders for; it fills
// the table. True when the user confirms.
bool ShowRequiredOrdersSelection(db::MemTable &Table);
// "Create Required Orders" loaded from the table; nothing while the
// selection or that screen is open.
void ShowRequiredOrdersFromSelection(db::MemTable &Table);

} // namespace inventory
