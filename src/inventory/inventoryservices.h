#pragma once
// Services of inventory movements and supply planning that other
// subsystems call; the required-orders dialogs define them
// (frmrequiredordersselection.cpp, frmrequiredorders.cpp).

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
