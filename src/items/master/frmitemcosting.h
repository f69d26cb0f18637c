#pragma once
// The item costing screen "Item Costing": an item's standard prices,
// margin and activity dates, its three company costs (last, average and
// standard cost) corrected by hand, and the history of its cost changes.
// A correction saved here is recorded in the history as a "Manual Change";
// while costs are kept per site and the item has site rows, the company
// costs are not the screen's to change.

#include "items/master/itemscreenbase.h"

class QPushButton;

namespace ui {
class TDBEdit;
}

namespace items {

class TfrmItemCosting : public TItemScreenBase {
    Q_OBJECT
public:
    TfrmItemCosting();

    void updateActions() override;

    // --- components
    db::SqlDataSet *qryHistory_ = nullptr;
    ui::TGrid *GridHistory = nullptr;
    ui::TGridDBTableView *DBViewHistory = nullptr;
    ui::TDBEdit *edtLastCost = nullptr;
    ui::TDBEdit *edtAverageCost = nullptr;
    ui::TDBEdit *edtStandardCost = nullptr;
    QPushButton *btnInventoryAvailability = nullptr;

protected:
    void acAddExecute() override {}
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override {}
    void itemShown() override;

private:
    void applyCostLock();
};

// Opens the item costing screen on the item (or brings the open one to the
// front, positioned on it).
void ShowItemCosting(const QString &ItemCode);

} // namespace items
