#pragma once
// "Order Inventory Availability Results": the last run's settings, its
// orders (in allocation sequence) with their lines, the items short with
// their supply orders, and what acts on the orders flagged available:
// release, print and delivery creation (orderavailabilityrules.h).

#include "platform/ui/screenform.h"

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TActionList;
class TGrid;
class TGridDBTableView;
}

namespace inventory {

class TOrderAvailabilitySettings;
struct AvailabilityPrintEntry;
enum class AvailabilityRelease;

class TfrmOrderAvailabilityResults : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmOrderAvailabilityResults(QWidget *parent = nullptr);
    ~TfrmOrderAvailabilityResults() override;

    void FormShow();
    // "Re-Generate Results" and "Re-Create Availability".
    void acRegenerateExecute();
    void acRecreateExecute();
    void ReleaseOrders(AvailabilityRelease Release);
    void CreateDeliveries();
    void PrintOrders(const AvailabilityPrintEntry &Entry);
    // Reopens the order list on the same row.
    void ReopenOrders();

    db::SqlDataSet *qrySettings_ = nullptr;
    db::SqlDataSet *qryOrders_ = nullptr;
    db::SqlDataSet *qryItemLines_ = nullptr;
    db::SqlDataSet *qryOtherLines_ = nullptr;
    db::SqlDataSet *qryShortages_ = nullptr;
    db::SqlDataSet *qrySupply_ = nullptr;
    QLabel *lblLastRun = nullptr;
    QLabel *lblReleaseNote = nullptr;
    TOrderAvailabilitySettings *settings = nullptr;
    QPushButton *btnRegenerate = nullptr;
    QPushButton *btnRecreate = nullptr;
    QToolButton *btnRelease = nullptr;
    QToolButton *btnPrint = nullptr;
    QMenu *pmnuRelease = nullptr;
    QMenu *pmnuPrint = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuOrderAvailabilityReports = nullptr;
    QPushButton *btnClose = nullptr;
    ui::TActionList *ScreenActions = nullptr;
    QTabWidget *pcResults = nullptr;
    QWidget *tsResults = nullptr;
    QWidget *tsShortages = nullptr;
    QTabWidget *pcOrderPages = nullptr;
    QWidget *tsOrders = nullptr;
    QWidget *tsLines = nullptr;
    ui::TGrid *gridOrders = nullptr;
    ui::TGridDBTableView *DBViewOrders = nullptr;
    ui::TGrid *gridItemLines = nullptr;
    ui::TGridDBTableView *DBViewItemLines = nullptr;
    ui::TGrid *gridOtherLines = nullptr;
    ui::TGridDBTableView *DBViewOtherLines = nullptr;
    ui::TGrid *gridShortages = nullptr;
    ui::TGridDBTableView *DBViewShortages = nullptr;
    ui::TGrid *gridSupply = nullptr;
    ui::TGridDBTableView *DBViewSupply = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void updateButtons();
    void closeResultLists();
    // Runs Work under the wait message shown, then reopens the order list
    // and hides the message, also when Work fails.
    void withOrdersReopened(const std::function<void()> &Work);
    bool m_linesOpened = false;
    bool m_shortagesOpened = false;
};

// Opens the results screen, or brings the open one to the front.
void ShowOrderAvailabilityResults();
// Closes the open results screen (nothing when none is open).
void CloseOrderAvailabilityResults();
// The open results screen, or null.
TfrmOrderAvailabilityResults *OrderAvailabilityResultsScreen();

} // namespace inventory
