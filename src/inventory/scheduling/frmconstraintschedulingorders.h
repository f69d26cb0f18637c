#pragma once
// "Scheduling Orders": the orders a scheduling run took in (SCHEDULEORDERS,
// in schedule sequence) and their labour lines (SCHEDULELINES), where the
// planner adjusts sequence, exclusions, start dates, hours, codes and
// speed before the schedule is generated, or re-generated from the board.

#include "platform/ui/screenform.h"

class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace inventory {

class TfrmConstraintSchedulingOrders : public ui::TScreenForm {
    Q_OBJECT
public:
    // Mode 0 follows a new definition ("Continue"); mode 3 comes from the
    // board ("Close with No Changes", "Re-Schedule with Changes").
    explicit TfrmConstraintSchedulingOrders(int Mode, QWidget *parent = nullptr);
    ~TfrmConstraintSchedulingOrders() override;

    int mode() const { return m_mode; }
    void FormShow();
    // "Continue" and "Re-Schedule with Changes": the schedule generated,
    // the board shown, this screen closed.
    void acGenerateExecute();
    void acSaveExecute() override;
    void acCancelExecute() override;
    // To "Order lines" when there are orders.
    void ShowOrderLines();

    db::SqlDataSet *qryMasterEntry_ = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    QTabWidget *pcMaster = nullptr;
    QWidget *tsOrders = nullptr;
    QWidget *tsLines = nullptr;
    ui::TGrid *gridOrders = nullptr;
    ui::TGridDBTableView *DBViewOrders = nullptr;
    ui::TGrid *gridLines = nullptr;
    ui::TGridDBTableView *DBViewLines = nullptr;
    QPushButton *btnContinue = nullptr;
    QPushButton *btnCloseNoChanges = nullptr;
    QPushButton *btnReschedule = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuConstraintSchedulingOrdersReports = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    db::SqlDataSet *pageRows() const;
    void updateButtons();
    void pageChanged();
    int m_mode = 0;
    QWidget *m_lastPage = nullptr;
    bool m_closeScriptRun = false;
};

// Brings the open screen to the front, or opens it in Mode.
void ShowConstraintSchedulingOrders(int Mode);
// The open screen, or null.
TfrmConstraintSchedulingOrders *ConstraintSchedulingOrdersScreen();

} // namespace inventory
