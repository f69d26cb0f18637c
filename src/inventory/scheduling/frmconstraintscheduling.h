#pragma once
// "Scheduling Board": the working schedule of the last constraint
// scheduling run. The "Schedule" page lists every scheduled piece of work
// (a step of an assembly order or a task of a job on a labour code); the
// user corrects start times, hours and codes, fixes rows, copies and
// deletes them, drags a row onto another row's start time, re-runs the
// schedule with the changes and firms it. Beside the grid, the utilization
// of the current row's code or department per period. "Graphical
// Schedule" shows the same work on the scheduler, by labour code or by
// order (the order's steps linked finish-to-start), and "Loading &&
// Capacity" the loading against capacity as a chart.

#include "platform/ui/screenform.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace common {
class TInquiryPanel;
}

namespace ui {
class TActionList;
class TButtonEdit;
class TCheckComboBox;
class TScheduler;
}

namespace inventory {

class TSchedulingChart;

class TfrmConstraintScheduling : public ui::TScreenForm {
    Q_OBJECT
public:
    enum class TMode { Resource, Order };

    explicit TfrmConstraintScheduling(QWidget *parent = nullptr);
    ~TfrmConstraintScheduling() override;

    // The grid read again, on the same row when it is still there.
    void ReloadSchedule();
    // Applies the filters as they stand (both modes).
    void ApplyFilters();
    void ClearFilters();
    void SetMode(TMode Mode);
    TMode Mode() const { return FMode; }
    // A row of the grid dropped on another: the rules decide whether it is
    // taken and where the row lands. OnScheduleGrid false: the drop came
    // onto the utilization grid.
    bool DropRow(const QVariant &DraggedKey, int TargetRow, bool OnScheduleGrid, bool OverDataCell);
    // The utilization grid for the current row.
    void ShowUtilization();
    // The order mode's steps and orders, and their links made once.
    void LoadGraphical();
    void ReloadChart();
    // The graphical page's settings lines as they stand, and applying them.
    QString CurrentViewSettings() const;
    void ApplyViewSettings(const QString &Settings);

    Q_INVOKABLE void acReScheduleExecute();
    Q_INVOKABLE void acFirmScheduleExecute();

    db::SqlDataSet *actionDataSet() const override { return qryScheduledResources_; }
    void updateActions() override;

    // --- datasets
    db::SqlDataSet *qryScheduledResources_ = nullptr;
    // The rows as the resource mode's scheduler reads them: what a bar
    // needs, filtered as the grid is.
    db::SqlDataSet *qryGraphicalResources_ = nullptr;
    db::SqlDataSet *qryLabourResources_ = nullptr;
    db::SqlDataSet *qryScheduleSteps_ = nullptr;
    db::SqlDataSet *qryScheduleOrders_ = nullptr;
    db::SqlDataSet *qryUtilization_ = nullptr;
    db::SqlDataSet *qryCapacity_ = nullptr;

    // --- components
    QTabWidget *pcSchedule = nullptr;
    QWidget *tsSchedule = nullptr;
    QWidget *tsGraphical = nullptr;
    QWidget *tsLoading = nullptr;
    QSplitter *splInquiry = nullptr;
    ui::TGrid *gridSchedule = nullptr;
    ui::TGridDBTableView *DBScheduleView = nullptr;
    QGroupBox *gbResourceFiltering = nullptr;
    QComboBox *cbxMode = nullptr;
    ui::TCheckComboBox *cbxDepartment = nullptr;
    ui::TCheckComboBox *cbxCode = nullptr;
    ui::TCheckComboBox *cbxStep = nullptr;
    ui::TButtonEdit *edtOrder = nullptr;
    ui::TButtonEdit *edtProduct = nullptr;
    ui::TButtonEdit *edtParentOrder = nullptr;
    QPushButton *btnClearFilters = nullptr;
    QLabel *lblNoRecords = nullptr;
    QLabel *lblNoFilter = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnReSched = nullptr;
    QPushButton *btnFirm = nullptr;
    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QPushButton *btnClose = nullptr;
    QMenu *pumnuConstraintSchedulingReports = nullptr;
    QGroupBox *gbUtilization = nullptr;
    QComboBox *cbxLevel = nullptr;
    QComboBox *cbxTimeScale = nullptr;
    QLabel *lblUtilizationCode = nullptr;
    QLabel *lblUtilizationDescription = nullptr;
    QTableWidget *gridUtilization = nullptr;
    ui::TScheduler *Scheduler = nullptr;
    QToolBar *barView = nullptr;
    QMenu *mnuView = nullptr;
    QActionGroup *ViewButtons = nullptr;
    QAction *mnuScale = nullptr;
    TSchedulingChart *Chart = nullptr;
    // Under the pages while the rules switch the schedule inquiry on.
    common::TInquiryPanel *InquiryPanel = nullptr;

protected:
    // Add copies the current row through the database; Save reloads the
    // grid when the row's "Schedule Fixed" changed.
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDataSets();
    void buildSchedulePage();
    void buildFilterBar(QWidget *Page);
    void buildButtons(QWidget *Page);
    void buildUtilization(QWidget *Page);
    void buildGraphicalPage();
    void buildViewMenu();
    void buildLoadingPage();
    void pageChanged(int Index);
    void fillCheckLists();
    void applyCheckList(ui::TCheckComboBox *List, const QString &Condition, const QString &Field,
                        const QString &Prefix);
    void lookupChanged();
    bool anyOrderFilter() const;
    void showFilterResult(const QString &EmptyText);
    void bindScheduler();
    void unbindScheduler();
    void generateLinks();
    void storeViewSettings();
    void restoreViewSettings();
    void setView(int View);
    void buildInquiryPanel();
    // The panel shows Sql for the record of key Key (blank Sql: nothing).
    void openInquiry(const QString &Sql, const QVariant &Key);
    void schedulerSelectionChanged();
    QVariant currentKey() const;
    void reloadAt(const QVariant &Key);

    TMode FMode = TMode::Resource;
    bool FLinksGenerated = false;
    bool FClearingFilters = false;
    QVariant FDraggedId;
    QPoint FPressPoint;
    bool FDragging = false;
    QStringList FLookupValues; // order, product, parent order as last applied
    QWidget *FPage = nullptr;
    bool FSchedulerBound = false;
    bool FGraphicalChanged = false; // a bar was moved: the grid reads again
    bool FClosing = false;
    bool FShownOnce = false;
    QString FResourceInquirySql, FOrderInquirySql;
    bool FFixedBefore = false; // SCHEDULEFIXED of the row being edited, as read
};

// Brings the open board to the front (with Refresh, reloading its grid on
// the same row); otherwise creates, prepares and shows it.
void ShowConstraintScheduling(bool Refresh);
// The open board, or null.
TfrmConstraintScheduling *ConstraintSchedulingScreen();

} // namespace inventory
