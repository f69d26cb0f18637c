#pragma once
// "Job Calendar": the allocations of job tasks on a scheduler, one row per
// resource (the employees and assets of RESOURCEMASTER), and a docked list
// of the jobs not booked in yet. A job dragged from the list onto a
// resource and a time is booked there; allocations are moved, resized,
// added, copied and deleted, their task and resource statuses set, and the
// job, task and allocation screens opened from the menus. Bookings made on
// other workstations reach the open calendar through database events.
//
// The screen is built in two parts: the data, events, booking and commands
// in frmjobcalendar.cpp; the views, filters, inquiry panel and saved view
// settings in frmjobcalendarview.cpp, which owns its section of this class.
//
// Settings: LABOURRULES.NONALLOCATEDEMPLOYEE; JOBCALENDARRULES
// CALENDARDAYSBACK, CALENDARDAYSFORWARD, CALENDARINQUIRYACTIVE,
// CALENDARINQUIRYSQL, ALLOCATIONINQUIRYSQL.

#include "jobs/calendar/calendarbooking.h"
#include "platform/ui/scheduler.h"
#include "platform/ui/screenform.h"

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QAction;
class QComboBox;
class QDateEdit;
class QDockWidget;
class QLabel;
class QSpinBox;
class QSplitter;
class QMenu;
class QMimeData;
class QTimer;
class QToolBar;

namespace db {
class Database;
class SqlDataSet;
}

namespace common {
class TInquiryPanel;
}

namespace ui {
class TButtonEdit;
class TCheckComboBox;
class TGrid;
class TGridDBTableView;
class TScheduler;
struct TSchedulerChange;
struct TSchedulerEvent;
struct TSchedulerHit;
enum class SchedulerView;
}

namespace jobs {

// What a job dragged from "Jobs Not Booked In" carries: its order number.
inline const QString kUnbookedJobMime = QStringLiteral("application/x-tarvane-unbooked-job");

// The rule settings read when the calendar shows.
struct TCalendarRules {
    QString NonAllocatedEmployee;
    int DaysBack = 0;
    int DaysForward = 0;
    bool InquiryActive = false;
    QString CalendarInquirySql;
    QString AllocationInquirySql;
};

class TfrmJobCalendar : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmJobCalendar(QWidget *parent = nullptr);
    ~TfrmJobCalendar() override;

    // --- what both parts of the screen use

    // Runs the actual-records procedure, then reopens the allocations with
    // the scheduler's updates suspended; the sizing timer follows when
    // IncludeInquiry is false or the inquiry panel is active.
    Q_INVOKABLE void RefreshMaster(bool IncludeInquiry);
    // Reopens "Jobs Not Booked In" and goes to its last row.
    Q_INVOKABLE void SyncUnBooked();
    // "Refresh Required" highlighted; nothing reloaded until it is pressed.
    Q_INVOKABLE void RequireRefresh();
    // "ORDERNUMBER", "TASKNAME" or "SYSUNIQUEID" of the event the last menu
    // was opened on (names compared exactly); empty otherwise.
    Q_INVOKABLE QString GetValueForScript(const QString &FieldName);

    db::Database &Db() const;

    ui::TScheduler *Scheduler = nullptr;
    QToolBar *barView = nullptr;
    QToolBar *barStandard = nullptr;
    QToolBar *barRelated = nullptr;
    QToolBar *barFiltering = nullptr;
    QToolBar *barHorizon = nullptr;
    QToolBar *barCustom = nullptr;
    // Empty here; the views part fills them.
    QMenu *mnuView = nullptr;
    QMenu *mnuResources = nullptr;
    QMenu *mnuFilterBy = nullptr;
    // The time-cell, event and "Jobs Not Booked In" menus.
    QMenu *pumnuTimeCell = nullptr;
    QMenu *pumnuEvent = nullptr;
    QMenu *pumnuUnbooked = nullptr;
    // "Jobs Not Booked In" and its grid (objectName "grdUnbooked").
    QDockWidget *dpUnbooked = nullptr;
    ui::TGrid *grdUnbooked = nullptr;
    ui::TGridDBTableView *DBUnbookedView = nullptr;

    // The allocations (objectName "qryMaster_": the order scripts post it),
    // the resources, the jobs not booked in and the job under the mouse.
    db::SqlDataSet *qryMaster_ = nullptr;
    db::SqlDataSet *qryResources_ = nullptr;
    db::SqlDataSet *qryUnbooked_ = nullptr;
    db::SqlDataSet *qryJobHeader_ = nullptr;

    // Single-shot: settings 300, load 500, drag 20, sizing 100, filter 300 ms.
    QTimer *tmrSettings = nullptr;
    QTimer *tmrLoad = nullptr;
    QTimer *tmrDrag = nullptr;
    QTimer *tmrSizing = nullptr;
    QTimer *tmrFilter = nullptr;

    TCalendarRules FRules;
    bool FLoading = false;   // while the screen shows
    bool FReopening = false; // while the allocations are reopened
    QDate AnchorDate;        // the date the views return to

    // The target of the last context menu: the event's SYSUNIQUEID and the
    // resource's identifier and name; each null/blank when none.
    QVariant FMenuEvent;
    QVariant FMenuResourceId;
    QString FMenuResourceName;

    // One extra condition on the allocations (blank: none), the rows
    // requeried with the scheduler's updates suspended. ":FILTERn" in the
    // condition takes Params[n]; any other ":NAME" the values after, in the
    // order the names first appear. They stay bound across reloads.
    void SetAllocationFilter(const QString &Condition, const QVariantList &Params);
    int AllocationCount() const;

    // --- the core's commands, public for the tests and the scripts

    // The job current in "Jobs Not Booked In" booked on a resource from
    // Start; the question about existing allocations put to the user.
    void BookJobOnResources(const QString &ResourceName, qint64 ResourceId, const QDateTime &Start);
    // A drop from the list at a point of the scheduler (widget coordinates):
    // booked 20 ms later when the point is over a time cell.
    void DropJobAt(const QPoint &SchedulerPoint);
    // The copy buffer of "Copy Allocation".
    calendar::AllocationCopy FCopyBuffer;
    // The hint of an event: the job type's CALENDARINFOHINT with its tags
    // filled from the job; empty while the calendar is not the active form.
    QString EventHintText(const QVariant &OrderNumber);
    // Captures the target of a menu at a point of the scheduler and opens
    // (Exec false: only prepares) the time-cell or event menu.
    void CaptureMenuTarget(const QPoint &SchedulerPoint);
    QMenu *PrepareSchedulerMenu(const QPoint &SchedulerPoint);
    // The allocations closed and opened again (no actual records run): what
    // the job tasks and job order resources screens ask after their writes.
    Q_INVOKABLE void ReopenAllocations();
    // Enables "Customize Fields" before the list's menu opens.
    void PrepareUnbookedMenu();
    // The booking screen was opened from the list, on this order.
    bool FBookingScreenOpened = false;
    QString FBookingOrderNumber;

    // ---- views, filters, inquiry and saved settings
    void SetupViewControls();
    void InitHorizon();
    QDate HorizonFrom() const;
    QDate HorizonTo() const;
    void BuildResourceQuery();
    void LoadViewSettings();
    void StartViewTimers();
    void SaveViewSettings();
    void ShowRefreshRequired();
    void AfterAllocationsReloaded(bool IncludeInquiry);
    void AfterEventResized();
    void ApplyCheckListFilterAgain();
    bool HasCheckListFilterValue() const;
    void AddTimeCellViewItems(QMenu *Menu);
    // Name=value lines, the key a day's date-time text and a resource's
    // name: with lines, the headers are 40 pixels high and, with one day
    // selected, show the name and the value under the key.
    Q_INVOKABLE void SetResourceDateCaptions(const QString &CaptionInfo);

    // "View": the views, scale, step, widths, work times and position.
    QAction *mnuDay = nullptr, *mnuWorkingDays = nullptr, *mnuWeek = nullptr, *mnuMonth = nullptr,
            *mnuTimeLine = nullptr, *mnuGantt = nullptr;
    QComboBox *cmbMajorUnit = nullptr, *cmbMinorUnit = nullptr, *mnuStepMinutes = nullptr;
    QSpinBox *mnusedtHourWidth = nullptr, *mnusedtDayWidth = nullptr, *mnusedtMonthWidth = nullptr,
             *mnusedtQuarterWidth = nullptr;
    QAction *mnuWorkTimeOnly = nullptr, *mnuWorkDaysOnly = nullptr, *mnuGoToDate = nullptr;
    QAction *mnuViewAtLeft = nullptr, *mnuViewAtRight = nullptr;
    // "Resources": grouping, layout, paging, the resource types.
    QAction *mnuGroupByNone = nullptr, *mnuGroupByResource = nullptr, *mnuGroupByDate = nullptr;
    QAction *mnuResourcesLayout = nullptr;
    QSpinBox *mnusedtResourcesPerPage = nullptr;
    QAction *mnuEmployee = nullptr, *mnuAsset = nullptr, *mnuAll = nullptr;
    // "Filter By...": at most one down.
    QAction *mnuByCustomer = nullptr, *mnuByProject = nullptr, *mnuByJobType = nullptr, *mnuByJob = nullptr,
            *mnuByDepartment = nullptr;
    ui::TButtonEdit *edtFilterLookup = nullptr;
    ui::TCheckComboBox *cmbFilterCheckList = nullptr;
    QLabel *lblNoRecords = nullptr;
    QAction *actFilterLookup = nullptr, *actFilterCheckList = nullptr, *actNoRecords = nullptr;
    // "Horizon".
    QDateEdit *edtHorizonFrom = nullptr, *edtHorizonTo = nullptr;
    QAction *btnRefreshRequired = nullptr;
    bool RefreshRequiredShown() const { return m_refreshRequired; }
    // Outputs.
    QAction *mnuPreview = nullptr, *mnuPrinter = nullptr;
    QMenu *mnuExport = nullptr, *mnuEmail = nullptr;
    // The inquiry panel under the scheduler (with the inquiry active).
    common::TInquiryPanel *InquiryPanel = nullptr;
    QSplitter *splInquiry = nullptr;
    // The settings list while the screen is open.
    QString FViewSettings;

    // The commands behind the menus, for the bars and the tests.
    void SwitchView(ui::SchedulerView View);
    void RunResourceCommand();
    void RunFilterCommand(QAction *Button);
    void ApplyLookupFilter();
    void ApplyCheckListFilter();
    void RunRefreshRequired();
    void CheckHorizon();
    void ApplyViewSettings();
    void ApplyResourceWorkTimes();
    void PrintResource(const QVariant &ResourceId, bool Preview);
    // Output: 0 PDF, 1 XLS, 2 HTML, 3 XML, 4 CSV; the file written.
    QString ExportCalendarAs(int Output, bool ToTemp);
    void EmailCalendarAs(int Output);
    QString BuildViewSettings() const;
    bool ViewSettingsApplied() const { return m_settingsApplied; }
    // The views part's own state and steps.
    QAction *m_filterInForce = nullptr;
    QString m_appliedFilterValue;
    QString m_resourceFields, m_resourceFrom;
    QStringList m_resourceDateCaptions;
    bool m_refreshRequired = false;
    bool m_settingsApplied = false;
    void applyWorkSettings();
    void syncUnitCombos();
    void setFilterCaption(const QString &Caption);
    void setDepartmentEnabling();
    void showAllResources();
    void showNoRecords(bool Shown);
    void inquirySelectionChanged();
    void applyResourceCaptions();
    // ---- end of views, filters, inquiry and saved settings

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildDataSets();
    void buildWindow();
    void buildMenus();
    void bindScheduler();
    void openAllocations();
    void reopenUnbooked();
    void formShow();
    bool allowChange(const ui::TSchedulerChange &Change);
    void eventChanged(int Event);
    void refreshJobTaskResources();
    void queueDrop(const ui::TSchedulerHit &Hit);
    void dragTimerFired();
    void openAllocation(const QVariant &SysUniqueId);
    QVariant menuEventKey() const;
    QString menuEventText(const char *Field) const;
    void newJobFromSchedule(bool NoRules, bool FinishToo);
    void newJobFromSelectedTime();
    void newJobFromSelectedTimeNoRules();
    void newJobFromStartTime();
    void newAllocationForExistingJob();
    void newAllocationFromCopy();
    void goToToday();
    void goToDate();
    void openMenuAllocation();
    void openTask();
    void openJob();
    void openResourceAssignments();
    void setTaskStatus(const QString &Caption);
    void setTrackingCode();
    void setResourceStatus(const QString &Status);
    void locationMap();
    void deleteAllocation();
    void copyAllocation();
    void bookInFromList();
    void openListJob();
    void customizeListFields();

    QAction *acNewJobOrder = nullptr; // the calendar's own "New Job Order"
    QAction *actNewJobFromSelection = nullptr;
    QAction *actNewJobFromStart = nullptr;
    QAction *actNewAllocationFromCopy = nullptr;
    QAction *actCustomizeFields = nullptr;
    QAction *actUnbookedRefresh = nullptr;
    ui::TSchedulerHit m_dropHit;
    ui::TSchedulerHit m_menuHit;
    bool m_resourceChanged = false;
    int m_lastChangeKind = -1;
    bool m_shown = false;
    bool m_updatesBegun = false;
};

// The open calendar, or none.
TfrmJobCalendar *OpenJobCalendar();

} // namespace jobs
