#pragma once
// The costing screens of items ("Item Costing") and of descriptors
// ("Descriptor Costing"), one screen declared over either master
// (CostingScreenDecl): the code's standard prices, margin and activity
// dates, its costs corrected by hand, and the history of its cost changes
// (ITEMCOSTHISTORY, DESCRIPTORCOSTHISTORY), newest first.
// On the item screen a correction saved is recorded in the history as a
// "Manual Change"; while costs are kept per site and the item has site
// rows, the company costs are not the screen's to change.

#include "items/master/itemscreenbase.h"

class QHBoxLayout;
class QPushButton;

namespace ui {
class TDBEdit;
}

namespace items {

struct CostingScreenDecl {
    ScreenMaster master;
    QString formName;     // "frmItemCosting"
    QString caption;      // "Item Costing"
    QString historyTable; // "ITEMCOSTHISTORY", keyed by the master's code
    // Shown under the activity dates; the costs editable.
    QList<ui::FieldSpec> moreHeaderFields;
};

class TCostingScreen : public TItemScreenBase {
    Q_OBJECT
public:
    explicit TCostingScreen(const CostingScreenDecl &Decl);

    void updateActions() override;

    // --- components
    db::SqlDataSet *qryHistory_ = nullptr;
    ui::TGrid *GridHistory = nullptr;
    ui::TGridDBTableView *DBViewHistory = nullptr;
    ui::TDBEdit *edtLastCost = nullptr;
    ui::TDBEdit *edtStandardCost = nullptr;

protected:
    void acAddExecute() override {}
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override {}
    // A bar above the history for the screen's own buttons.
    QHBoxLayout *buttonBar() const { return m_bar; }

private:
    QHBoxLayout *m_bar = nullptr;
};

class TfrmItemCosting : public TCostingScreen {
    Q_OBJECT
public:
    TfrmItemCosting();

    // --- components
    ui::TDBEdit *edtAverageCost = nullptr;
    QPushButton *btnInventoryAvailability = nullptr;

protected:
    void itemShown() override;

private:
    void applyCostLock();
};

// Opens the item costing screen on the item (or brings the open one to the
// front, positioned on it).
void ShowItemCosting(const QString &ItemCode);

} // namespace items
