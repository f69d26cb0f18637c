#pragma once
// "Inventory Change": the place and tracking values of the stock rows of a
// tracked item put right in place. Only those columns are written back, so
// a quantity another workstation moved meanwhile stays; each correction of
// an item that is not serial-tracked is recorded by a zero-quantity "MOVE"
// movement written in the same commit as the row.

#include "items/frminventoryunitchange.h"

#include <QString>

class QTimer;

namespace db {
class DataSet;
}

namespace inventory {

inline constexpr char kSerialNumberExists[] = "This serial number already exists";
inline constexpr char kStockRecordExists[] =
    "A stock record with these details already exists, use a transfer to move stock onto it";

// Why the stock row being edited in Row cannot be saved as it stands (one
// of the two texts above), or empty when it can.
QString InventoryChangeRefusal(db::DataSet &Row);

class TfrmInventoryChange : public items::TStockRowsScreen {
    Q_OBJECT
public:
    explicit TfrmInventoryChange(QWidget *parent = nullptr);

    // Re-reads the item's stock rows a moment after a saved correction.
    QTimer *tmrRefresh = nullptr;

private:
    void writeMovement(db::SqlDataSet &Rows);
};

// The open routine: the one window, brought to the front when open.
void ShowInventoryChange();

} // namespace inventory
