#pragma once
// "Failed Accounting Batches": the batches the package refused, the refused
// rows of each financial table with the package's message, their dates
// and cost centres corrected, and the batch re-posted: its invalid rows go
// back to "Ready to Send" for the next export and the batch is closed as
// succeeded, in one unit of work.

#include <QDialog>
#include <QList>

class QAction;
class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class SqlDataSet;
class DataSet;
}

namespace ui {
class TGridDBTableView;
}

namespace invoicing {

class TfrmFailedBatches : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFailedBatches(QWidget *parent = nullptr);

    QTabWidget *pcMaster = nullptr;
    QWidget *tsList = nullptr;
    QWidget *tsDetail = nullptr;
    QTabWidget *pcRecords = nullptr;
    db::SqlDataSet *qryMaster_ = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    // One per financial table, in the fixed order, named like the table.
    QList<db::SqlDataSet *> TableSets;
    QList<QWidget *> TableTabs;
    QList<ui::TGridDBTableView *> TableViews;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancelEdit = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnClose = nullptr;
    QAction *acSave = nullptr;
    QAction *acCancel = nullptr;

    void FormShow();
    // The batch of the current list row (0 none).
    int currentBatch() const;
    db::SqlDataSet *currentDataSet() const;
    void showDetail();
    void pcMasterChange();
    void acSaveExecute();
    void acCancelExecute();
    void btnResetClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTables();
    void updateButtons();
    bool m_shown = false;
    int m_currentTab = -1;
};

// BatchList: the failed batches as comma text; blank shows nothing.
void ShowFailedBatches(const QString &BatchList);

} // namespace invoicing
