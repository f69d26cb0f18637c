#pragma once
// "Standard Cost Rollup" (the review screen): the items of the roll-up with
// their current, rolled-up and proposed new standard costs on "List",
// where the user ticks the items to change and may overwrite their new
// cost; the component lines that make up one item's cost on "Detail".
// "Update Standard Costs for Selected Items" has the database write the
// ticked items' new standard costs and closes the screen.

#include "platform/ui/screenform.h"

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace ui {
class TAction;
class TGrid;
class TGridDBTableView;
}

namespace items {

class TfrmStdCostRollup : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmStdCostRollup(QWidget *parent = nullptr);

    // Ticks (or clears) every item the list shows, each stored, and comes
    // back to the item that was current.
    void SelectAllItems(bool Selected);
    // Stores the pending edit, writes the ticked items' new standard costs
    // and closes the screen; false (the screen open) when nothing was
    // written.
    bool UpdateStandardCosts();
    QString currentItemCode() const;

    db::SqlDataSet *qryRollupInfo = nullptr;
    db::SqlDataSet *qryRollupDetailDetail_ = nullptr;
    db::SqlDataSet *qryItemMaster_ = nullptr;
    QLabel *lblRollupDate = nullptr;
    QLabel *lblRollupDateValue = nullptr;
    ui::TAction *acSelectAll = nullptr;
    ui::TAction *acDeSelectAll = nullptr;
    ui::TAction *acUpdateStdCosts = nullptr;
    QToolButton *btnRelated = nullptr;
    QPushButton *btnReports = nullptr;
    QMenu *pumnuStdCostRollupReports = nullptr;
    ui::TGrid *cxGridDetail = nullptr;
    ui::TGridDBTableView *DBDetailView = nullptr;

    void updateActions() override;

protected:
    void acAddExecute() override {}
    void acDeleteExecute() override {}
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildStrip();
    void buildRelated();
    void buildDetailPage();
    void openDetail();
    void showRollupInfo();
    bool m_shownOnce = false;
};

// Brings the open review screen to the front, or opens it.
void ShowStdCostRollup();
void RegisterCostingScreens();

} // namespace items
