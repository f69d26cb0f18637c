#pragma once
// "Assignment Board": resources down the side, time across, one bar per
// assignment of a resource, all under an assignment profile. The board is
// a client of the database's scheduling procedures: it passes the profile,
// the horizon and keys to them and shows the rows they leave in the
// assignment tables. Every change reaches the screen through RefreshMaster.
//
// The screen is built in parts: the core (datasets, display modes,
// refresh, profile, saved view settings, window) in frmassignmentboard.cpp;
// filters, highlights and schedule checks in frmassignmentboardfilters.cpp;
// time scale, views and outputs in frmassignmentboardview.cpp; the
// unassigned bookings, drops and bar changes in frmassignmentboardpanel.cpp.
// Each part owns its section of this class.

#include "platform/ui/screenform.h"
#include "service/board/assignmenticons.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTimer;
class QToolBar;
class QToolButton;

namespace db {
class Database;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TCheckComboBox;
class TScheduler;
struct TSchedulerChange;
}

namespace service {

// One of the profile's three time-scale presets.
struct TBoardScalePreset {
    QString Scale;   // "Day-Hour", "Week-Day", ...
    int Step = 0;    // minutes
    int Width = 0;   // pixels of the minor unit
    QString Caption; // of the scale button
};

// The profile row as the board reads it. A profile that matches no row
// leaves every value empty (Found false).
struct TBoardProfile {
    bool Found = false;
    QString ProfileName; // as chosen
    bool JobsIncluded = false, AssembliesIncluded = false, DeliveriesIncluded = false, SalesIncluded = false,
         TicketsIncluded = false;
    int DaysBack = 0, DaysForward = 0;
    TBoardScalePreset Presets[3]; // buttons "1", "2", "3"
    QString DefaultScale;         // "1", "2" or "3"
    int AutoRefreshMinutes = -1;  // -1: not set
    bool HideBookingsPanel = false, RunWarningsOnStart = false, BoardReadOnly = false,
         CurrentDayWhenRefreshed = false;
    bool OutOfSequenceWarning = false, DoubleBookedWarning = false, OverdueWarning = false, ShortageWarning = false;
};

// Reads the profile row by its name in any letter case.
TBoardProfile ReadBoardProfile(const QString &ProfileName);


// The display modes of the "Display Mode" combo.
enum class TBoardDisplayMode { Resource, Order, Project, Zone };

class TfrmAssignmentBoard : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmAssignmentBoard(const QString &ProfileName, QWidget *parent = nullptr);
    ~TfrmAssignmentBoard() override;

    // --- what every part of the board may use

    // The profile's values as applied.
    TBoardProfile FProfile;
    QString GetProfileName() const { return FProfile.ProfileName; }
    bool IsReadOnlyBoard() const { return FProfile.BoardReadOnly; }
    // "Order", "Project" or "Zone": the bars are bookings.
    bool IsOrderMode() const;
    TBoardDisplayMode DisplayMode() const;
    db::Database &Db() const;

    // Reloads the bars, and the resources too when IncludeResources.
    Q_INVOKABLE void RefreshMaster() { RefreshMaster(false); }
    Q_INVOKABLE void RefreshMaster(bool IncludeResources);
    // A column of the bar the last menu was opened on; blank without one.
    Q_INVOKABLE QString GetHeaderValueForScript(const QString &FieldName);
    // Starts a delayed-refresh timer anew.
    void StartDelayedRefresh(QTimer *Timer);
    // Each fires once, 300 ms after it started, and reloads the bars; the
    // owner of the button it re-enables connects to its timeout too.
    QTimer *DelayRefresh = nullptr;
    QTimer *DelayRefreshWarnings = nullptr;
    QTimer *DelayRefreshShortages = nullptr;
    QTimer *DelayRefreshOrders = nullptr;
    QTimer *DelayRefreshTransitions = nullptr;
    QTimer *BringToFrontTimer = nullptr;
    QTimer *AddInfoTimer = nullptr;
    QTimer *AutoRefresh = nullptr;

    // The bars: assignment resources (mode "Resource") and bookings (the
    // other modes); the resources of the current mode.
    db::SqlDataSet *qryMasterResourceMode_ = nullptr;
    db::SqlDataSet *qryMasterOrderMode_ = nullptr;
    db::SqlDataSet *qryEmployeeMaster_ = nullptr;
    // The bar dataset the scheduler shows (dsMaster).
    db::SqlDataSet *CurrentMaster() const;
    // Sets the condition "SingleFilter" on both bar datasets (blank: off)
    // and reloads the bars.
    void SetSingleFilter(const QString &Condition);

    // The resources with or without bars between two dates, read by the
    // resource statement.
    enum class TAllocFilter { None, With, Without };
    TAllocFilter FAllocFilter = TAllocFilter::None;
    QDate FAllocFrom, FAllocTo;
    // The resource statement of "Employee" and "Asset", reopening the
    // resources.
    void RunResourceCommand();

    // The bar and resource under the mouse when a menu opened (indexes
    // into the scheduler's events and resources); -1 none.
    int FMenuEvent = -1, FMenuResource = -1;
    // The labour rules' non-allocated employee, read when the board shows.
    QString FNonAllocatedEmployee;
    // Set while the board is shown, a bar dataset closes, a profile loads.
    bool FShowing = false, FClosingDataSet = false, FLoadingProfile = false;
    QString FLastRefresh;

    // The view-settings text kept from the profile's layout.
    QString FViewSettings;
    // The view settings as they are now, in their order.
    QString CurrentViewSettings() const;
    // The saved settings put back (the settings timer runs it).
    void RestoreViewSettings();
    // Once the saved settings are back (50 ms after the show).
    bool SettingsRestored() const { return m_settingsRestored; }
    // Applies the profile to the board.
    void ApplyProfile();
    // The board's show: layouts, settings timer, work times, resources.
    void ShowBoard();

    ui::TScheduler *Scheduler = nullptr;
    QWidget *pnlUnassigned = nullptr;

    // Bars and menus.
    QToolBar *barView = nullptr;
    QToolBar *barStandard = nullptr;
    QToolBar *barRelated = nullptr;
    QToolBar *barFilters = nullptr; // "Filtering"
    QToolBar *barHorizon = nullptr;
    QToolBar *barGenerate = nullptr;
    QToolBar *barScaleButtons = nullptr;
    QToolBar *barHighlights = nullptr; // "Highlight By", beside the filters
    QMenu *mnuResources = nullptr;     // "Resources"
    QMenu *mnuView = nullptr;          // "View"
    QMenu *mnuFilterBy = nullptr;      // "Filter By..."
    QMenu *mnuHighlightBy = nullptr;   // "Highlight By"
    QMenu *mnuPublish = nullptr;       // "Publish"
    QMenu *mnuReports = nullptr;       // "Reports"
    QMenu *mnuInquiries = nullptr;     // "Inquiries"
    QMenu *mnuChanges = nullptr;       // "Changes"
    // The bar buttons of the menus above; each stands for its menu's
    // menuAction(), which hides, shows or disables it.
    QToolButton *btnFilterBy = nullptr;
    QToolButton *btnHighlightBy = nullptr;
    QToolButton *btnResources = nullptr;
    QToolButton *btnView = nullptr;
    QToolButton *btnPublish = nullptr;
    QToolButton *btnChanges = nullptr;

    // The controls of the saved settings (checkable actions).
    QAction *mnuHLTrackingCode = nullptr;
    QAction *mnuHLAssignmentStatus = nullptr;
    QAction *mnuHLOverdue = nullptr;
    QAction *mnuHLOutofSequence = nullptr;
    QAction *mnuHLDoubleBooked = nullptr;
    QAction *mnuHLShortages = nullptr;
    QAction *mnuAssignmentBarDetail = nullptr;
    QAction *mnuWorkTimeOnly = nullptr;
    QAction *mnuWorkDaysOnly = nullptr;
    QAction *mnuEmployee = nullptr;
    QAction *mnuAsset = nullptr;
    QAction *mnuByCustomer = nullptr;
    QAction *mnuByProject = nullptr;
    QAction *mnuByJobType = nullptr;
    QAction *mnuByJob = nullptr;
    QAction *mnuByDepartment = nullptr;
    QAction *mnuBySalesOrder = nullptr;
    QAction *mnuByAssemblyOrder = nullptr;
    QAction *mnuShowActuals = nullptr;
    // The highlights (mnuHL*) and the filter buttons (mnuBy*) each one
    // group: at most one down, all may be up.
    QActionGroup *grpHighlights = nullptr;
    QActionGroup *grpFilters = nullptr;
    QComboBox *mnuStepMinutes = nullptr;
    QComboBox *cmbMajorUnit = nullptr;
    QComboBox *cmbMinorUnit = nullptr;
    QComboBox *cmbDisplayMode = nullptr;
    QSpinBox *mnusedtHourWidth = nullptr;
    QSpinBox *mnusedtDayWidth = nullptr;
    QSpinBox *mnusedtMonthWidth = nullptr;
    QSpinBox *mnusedtQuarterWidth = nullptr;
    QSpinBox *mnuDaysBack = nullptr;
    QSpinBox *mnuDaysForward = nullptr;
    // The core's own commands.
    QAction *btnRefresh = nullptr;     // "Refresh"
    QAction *btnAutoRefresh = nullptr; // "Auto Refresh"
    QAction *btnSwitchProfile = nullptr; // "Switch Profile"

    // ---- filters, highlights and schedule checks
    // Adds the further filter controls to the bars and wires the filters'
    // and highlights' named controls.
    void SetupFilterControls();
    // A filter button's command as if clicked (its state already set).
    void RunFilterCommand(QAction *Button);
    // A highlight button's command as if clicked.
    void RunHighlightCommand(QAction *Button);
    // The "Changes" menu from the profile's changed employees.
    void RebuildChangesMenu();
    // The colour column of the highlight that is down ("HIGHLIGHTCOLOUR"
    // when none is).
    QString HighlightColourField() const;
    // The text of the filter editor in force, for the saved settings.
    QString FilterValueText() const;
    void SetFilterValueText(const QString &Value);
    // Releases "Resources with/without Assignments" ("Filter By...").
    void ReleaseAllocFilters();
    // An employee's changes since the last fetch, read-only.
    static void ShowAssignmentChanges(const QString &Employee);
    // The resource filters of the filters' group (in "Filter By...").
    QAction *mnuResourcesWithAssignments = nullptr;
    QAction *mnuResourcesWithoutAssignments = nullptr;
    // The value of a lookup filter, its lookup number in the tag; the ticks
    // of "Job Type" or "Department"; the resource filters' dates; the red
    // "No records were returned for this filter". Each hidden until its
    // filter is on (shown through its action on the filtering bar).
    ui::TButtonEdit *edtFilterLookup = nullptr;
    ui::TCheckComboBox *cmbFilterCheckList = nullptr;
    QLineEdit *edtFilterDates = nullptr;
    QLabel *lblNoRecords = nullptr;
    QAction *actFilterLookup = nullptr;
    QAction *actFilterCheckList = nullptr;
    QAction *actFilterDates = nullptr;
    QAction *actNoRecords = nullptr;
    // The schedule checks, each disabled until its own reload.
    QAction *btnCheckWarnings = nullptr;       // "Check for Warnings"
    QAction *btnCheckShortages = nullptr;      // "Check Shortages "
    QAction *btnUpdateOrders = nullptr;        // "Update Orders"
    QAction *btnApplyTransitionTime = nullptr; // "Apply Transition Time"

private:
    void setFilterCaption(const QString &Caption);
    void releaseFormerFilter(QAction *Button);
    void lookupFilterClicked(QAction *Button);
    void lookupFilterValueChanged();
    void checkListFilterClicked(QAction *Button);
    void allocFilterClicked(QAction *Button);
    void showAllResources();
    void setDepartmentEnabling();
    void setChangesShown(bool Shown);
    // Disables the check's command, runs it and starts the reload that
    // gives the command back; a check that ends without work (a cancelled
    // prompt) gives it back at once.
    void runScheduleCheck(QAction *Check, QTimer *Reload);
    bool scheduleCheck(QAction *Check);
    // The filter button down after the last filter command.
    QAction *m_filterInForce = nullptr;
    // The lookup filter's value the bars were filtered by last.
    QString m_appliedFilterValue;

public:

    // ---- time scale, views and outputs
    // Adds the further view controls and wires the view's named controls.
    void SetupViewControls();
    // Presses scale button 1..3 and applies its preset.
    void ApplyScalePreset(int Preset);
    // The commands of "Assignment Bar Detail", "Work Times", "Work Days".
    void RunBarDetailCommand();
    void RunWorkTimeOnlyCommand();
    void RunWorkDaysOnlyCommand();
    // "Major Unit" and "Minor Unit" set from the time grid.
    void SyncUnitCombos();
    // The profile's reports under "Reports".
    void BuildReportsMenu();
    // The scale buttons "1", "2", "3" (one group), captioned by the profile.
    QActionGroup *grpScale = nullptr;
    QAction *btnScale[3] = {nullptr, nullptr, nullptr};
    // "Group By" ("None", "Resource", "Date") and "View Position".
    QActionGroup *grpGroupBy = nullptr;
    QActionGroup *grpViewPosition = nullptr;
    QAction *mnuViewAtLeft = nullptr;
    QAction *mnuViewAtRight = nullptr;
    QAction *mnuResourcesLayout = nullptr; // "Resources Layout editor..."
    QSpinBox *mnusedtResourcesPerPage = nullptr;
    QAction *mnuGoToDate = nullptr; // Ctrl+G
    QAction *mnuLegend = nullptr;
    // "Publish": "Print" ("Preview", "Printer"), "Email" and "Export" (each
    // "as PDF", "as XLS", "as HTML", "as XML", "as CSV").
    QMenu *mnuPrint = nullptr;
    QMenu *mnuEmail = nullptr;
    QMenu *mnuExport = nullptr;
    QAction *mnuPreview = nullptr;
    QAction *mnuPrinter = nullptr;
    // What the main data module's Reports action fills; "Reports" copies it.
    QMenu *pumnuAssignmentBoardReports = nullptr;
    // Prints (or previews) one resource of the scheduler alone, the whole
    // day shown; everything else is put back afterwards, also on failure.
    void PrintOneResource(int Resource, bool Preview);
    // "Print this Resource" / "Preview this Resource": the resource the
    // menu was opened on.
    void PrintThisResource(bool Preview);
    // The n-th item of "Export" and "Email" (0 PDF … 4 CSV).
    void ExportBoardAs(int Output);
    void EmailBoardAs(int Output);
    // "Inquiries" rebuilt from the board's inquiries.
    void RebuildInquiriesMenu();

private:
    void majorUnitChosen(int Item);
    void minorUnitChosen(int Item);
    void applyScaleCaptions();

public:

    // ---- unassigned bookings, drops and bar changes
    // The panel's widgets in pnlUnassigned.
    void SetupUnassignedPanel();
    // The lists' conditions from the profile, without reopening them.
    void SetUnassignedConditions();
    void ReopenUnassignedLists();
    void RestoreListLayouts();
    void SaveListLayouts();
    void SetupScheduleLogicButtons();
    // Refreshes the unassigned lists (the assignment dialog calls it).
    Q_INVOKABLE void RefreshTabGrids();
    // Whether a bar change the user asks for is taken.
    bool BarChangeRequested(const ui::TSchedulerChange &Change);
    // Fills the bar menu and the menu of the empty board.
    void SetupBarMenus();
    QMenu *pumnuEvent = nullptr;
    QMenu *pumnuContext = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildWindow();
    void buildDataSets();
    void bindScheduler();
    void setBarFields(db::SqlDataSet *DataSet);
    void displayModeChanged();
    void autoRefreshToggled(bool Down);
    void switchProfile();
    void saveOnClose();
    void contextMenu(const QPoint &GlobalPos);
    void applyResourceCaptions();
    QString barWindowStart() const;
    bool m_closed = false;
    bool m_settingsRestored = false;
    TBoardDisplayMode m_mode = TBoardDisplayMode::Resource;
};

// Opens the board under a profile the user picks (an open board is only
// brought to the front).
void ShowAssignmentBoard();
// The open board, or null.
TfrmAssignmentBoard *OpenAssignmentBoard();

} // namespace service
