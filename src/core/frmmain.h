#pragma once
// The program's frame window, one for the run (frmMain). It carries the
// four bars of the bar manager (main menu, quick launch, information bar,
// workflow), the desktop pages, the status bar with the open-window buttons,
// and the window's timers. Every menu and quick-launch entry is bound by
// name to an action of the main data module's action list and mirrors its
// caption, enabled and visible state; choosing it executes the action.
//
// Other parts reach the window's pieces by object name (bars, mnuCustom and
// its sub-menus, StatusBar, pbInit, btnFailedBatches, btnAnnouncement, the
// alert badges).

#include "platform/ui/actions.h"

#include <QAction>
#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

class QDockWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;

namespace core {

// First letter of each word upper case, the rest lower case; every space
// is kept where it is ("aBC  dEF" gives "Abc  Def").
QString MakeProperCase(const QString &Text);

// The class name of a form without its namespace ("TfrmSalesOrders").
QString FormClassName(const QObject *form);

// Whether a top-level window counts as an open window of the program: the
// open-window buttons and the windows list show only these (the main window,
// previews, pop-ups, the working form, the designer's tool windows, forms
// captioned "Confirm" or "Customization", blank captions and hidden forms
// never count).
bool IsOpenWindowCandidate(const QWidget *form, bool includeDesignerTools = false);

// The design tag of the user-defined entries of the area menus.
constexpr int UserMenuTag = 600000;

// The program's top-level forms in the application's order: the order their
// windows came up in, then any without a window yet.
QList<QWidget *> FormsInScreenOrder();

// The sub-menu of ParentItem captioned Caption that carries UserMenuTag,
// added (captioned, tagged) when there is none; null without a parent.
QMenu *FindOrAddBarSubItem(const QString &Caption, QMenu *ParentItem);

// A menu or bar entry bound to an action: it mirrors the action's caption,
// hint, enabled and visible state, and executes the action when chosen. The
// entry has a visibility of its own besides (a quick-launch button the user
// hid, a menu entry a rule hides): it shows only when both allow.
class TBarItem : public QAction {
    Q_OBJECT
public:
    TBarItem(ui::TAction *action, QObject *parent);

    ui::TAction *action() const { return m_action; }
    bool itemVisible() const { return m_itemVisible; }
    void setItemVisible(bool visible);

private:
    void sync();

    QPointer<ui::TAction> m_action;
    bool m_itemVisible = true;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Whether the user's rights grant an action (administrators every one).
    bool ActionGranted(const QString &name) const;

    // --- bar manager: its bars in list order (index 0 to 3)
    QMenuBar *MainMenuBar = nullptr;  // "Main Menu"
    QToolBar *QuickLaunchBar = nullptr; // "Quick Launch"
    QToolBar *InfoBar = nullptr;      // "Info Bar"
    QToolBar *WFBar = nullptr;        // "Workflow", docked in WFDock on the workflow page
    QWidget *WFDock = nullptr;
    QList<QWidget *> Bars() const;

    // --- main menu
    QMenu *FileMenu = nullptr;
    QMenu *GeneralMenu = nullptr;
    QMenu *CRMMenu = nullptr;
    QMenu *MobilityMenu = nullptr;
    QMenu *LabourMenu = nullptr;
    QMenu *InventoryMenu = nullptr;
    QMenu *PricingMenu = nullptr;
    QMenu *RequirementsMenu = nullptr;
    QMenu *PurchasingMenu = nullptr;
    QMenu *AssemblyMenu = nullptr;
    QMenu *SalesMenu = nullptr;
    QMenu *POSMenu = nullptr;
    QMenu *ServiceMenu = nullptr;
    QMenu *JobsMenu = nullptr;
    QMenu *mnuCustom = nullptr;
    QMenu *HelpMenu = nullptr;
    // The user's scripts, links, data screens and edit views (filled when
    // the menus are built).
    QMenu *mnuSMCustomScripts = nullptr;
    QMenu *mnuSMCustomLinks = nullptr;
    QMenu *mnuCustomDataScreens = nullptr;
    QMenu *mnuSMEditViews = nullptr;
    QAction *mnuProductInfo = nullptr;    // "Release Notes"
    QAction *mnuMobilitySite = nullptr;   // "Mobility"
    TBarItem *mnuCompanyUserReportLayouts = nullptr;
    // The area menus in menu order (GeneralMenu to JobsMenu).
    QList<QMenu *> AreaMenus() const;
    // A menu or sub-menu of the main menu by its object name.
    QMenu *findMenu(const QString &name) const;

    // --- quick launch: the buttons in design order, then the windows list
    QList<TBarItem *> QuickLaunchButtons;
    QToolButton *mnuWindows = nullptr;  // "Windows"
    QAction *mnuWindowsItem = nullptr;  // its place on the bar
    QMenu *mnuWindowsList = nullptr;
    // The buttons' names in their current order (hidden ones with "-").
    QStringList QuickLaunchButtonState() const;

    // --- information bar
    QLabel *mnuInfoUserName = nullptr;
    QLabel *mnuInfoCompanyID = nullptr;
    QLabel *mnuInfoCompanyName = nullptr;
    QLabel *mnuInfoMessage = nullptr;
    QAction *mnuInfoMessageItem = nullptr;
    QAction *mnuShortcuts = nullptr;   // "Your Shortcuts"
    QAction *mnuSystemStyle = nullptr; // "Style"
    QAction *mnuProgress = nullptr;    // holds pbInit
    QProgressBar *pbInit = nullptr;
    QAction *btnFailedBatches = nullptr;
    QAction *btnAnnouncement = nullptr;
    // The colour the bar shows (a colour value; -1: the default colour).
    int InfoBarShownColour() const { return m_infoBarShownColour; }

    // --- pages
    QTabWidget *pcDesktop = nullptr;
    QWidget *tsDesktop = nullptr;
    QWidget *tsWorkflow = nullptr;
    QWidget *tsTiles = nullptr;

    // --- status bar: panels 0 to 4
    QStatusBar *StatusBar = nullptr;
    QList<QWidget *> StatusPanels;
    QLabel *lblAccLinkStatus = nullptr;  // panel 1
    QLabel *imgPostingInOrder = nullptr; // panel 2, green
    QLabel *imgPostingFailed = nullptr;  // panel 2, red
    QList<QLabel *> OpenWindowButtons;   // ql1 .. ql12 on panel 3
    QMenu *pumnuScreens = nullptr;
    QLabel *ALLow = nullptr;
    QLabel *ALMed = nullptr;
    QLabel *ALHigh = nullptr;

    // --- timers
    QTimer *StartUpTimer = nullptr;
    QTimer *AlertTimer = nullptr;
    QTimer *DesktopViews = nullptr;
    QTimer *RefreshView1 = nullptr;
    QTimer *RefreshView2 = nullptr;
    QTimer *RefreshView3 = nullptr;
    QTimer *RefreshView4 = nullptr;
    QTimer *WFAssignTimer = nullptr;
    QTimer *TileAssignTimer = nullptr;
    QTimer *QLTimer = nullptr;
    QTimer *LoginScriptTimer = nullptr;

    // --- notification area (web-service and queue modes)
    QSystemTrayIcon *TrayIcon = nullptr;
    QMenu *pumnuWebService = nullptr;
    QAction *mnuWSClose = nullptr;

    // --- state
    // The assign modes: a click on an entry records it instead of running it.
    bool WorkflowAssignMode = false;
    bool TileAssignMode = false;
    struct OpenWindow {
        QString caption;
        QPointer<QWidget> form;
    };
    QList<OpenWindow> OpenWindows;
    int LastOpenWindowCount = 0;
    // The layout that a report preview saved before borrowing the bars.
    QByteArray PreviewLayout;

    // --- routines
    void UpdateMainInfoBar(bool TakeCompanyColour);
    // The information bar and title as they are now (after log-in and
    // company changes).
    void UpdateCaption() { UpdateMainInfoBar(false); }
    bool NoOtherWindowsOpen() const;
    // From the user's row; or from a value the caller read.
    void LoadQuickLaunchLayout();
    void LoadQuickLaunchLayout(const QByteArray &Stored);
    void SaveQuickLaunchLayout();
    // The stream of all bars: their state and the quick-launch buttons.
    QByteArray QuickLaunchLayout() const;
    void ResetQuickLaunchBar();
    void CreateCustomMenus();
    // The user's menus of edit views, links, scripts and data screens under
    // "Custom"; with EditViewsOnly and Kind 3 the edit views alone.
    void BuildCustomMenus(bool EditViewsOnly, int Kind);
    void CustomLinkClick(QAction *item);
    void RefreshStatusBarText();
    void UpdateGLPostingIndicator(bool InOrder, const QString &Hint);
    int GetMenuBarsHeight() const;
    // The open-window buttons and list after the active form changed.
    void ActiveFormChanged(QWidget *activeForm);
    void RebuildWindowsList();
    // Brings forward every form of the class (an open-window button's hint).
    void BringFormsForward(const QString &formClass);
    void CloseFormsOfClass(const QString &formClass);
    void FileMenuPopup();
    void HelpMenuPopup();
    void ShortcutsClick();
    // Runs the user's chosen shortcut (a script name, or "category;caption").
    void RunShortcut(const QString &shortcut);
    void LoginScriptTimerTimer();
    void QLTimerTimer();
    // Runs once, 2 seconds after the window was first shown: the start-up
    // tasks, then the start-up bar is hidden.
    void StartUpTimerTimer();
    void RunStartUpTasks();
    // Saves the layout before a report preview borrows the bars.
    void SavePreviewLayout();
    // The close query; true when the window may close.
    bool FormCloseQuery();
    // After the exit was agreed: closes every other open window (each asks
    // about its pending changes as its close does); false, with that window
    // brought forward, when one stays open.
    bool CloseOpenScreens();
    void FormClose();
    void FailedBatchesClick();
    void WebServiceCloseClick();

    // --- operations of the alerts, desktop views, workflow and tiles
    // Shows an alert pop-up and its badge.
    void ShowHighAlert(const QString &AlertText);
    void ShowMedAlert(const QString &AlertText);
    void ShowLowAlert(const QString &AlertText);
    // Assigns a reference to the remembered workflow object; loads a
    // workflow (File, when not blank, becoming the current one). The
    // workflow, the desktop pages and views are the desktop's
    // (core/desktophost.h); nothing happens without one.
    void EditFlexObject(const QString &Reference);
    void LoadWorkflow(const QString &File);
    // Loads the user's tiles (the stored arrangement unless reset).
    void LoadTiles(bool ResetCollection);
    // Records a clicked entry as a tile's or workflow object's action
    // reference (the desktop's work; nothing without one).
    void RecordAssignedEntry(QAction *Entry);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildQuickLaunch();
    void buildInfoBar();
    void buildPages();
    void buildStatusBar();
    void buildTimers();
    void buildTray();
    QMenu *addSubMenu(QMenu *parent, const QString &actionName);
    void fillMenu(QMenu *menu, const QString &key);
    ui::TAction *findAction(const QString &name) const;
    void bindMenuToAction(QMenu *menu, ui::TAction *action);
    void applyQuickLaunchButtons(const QStringList &state);
    void resetInfoBar();
    void afterLayoutLoad();
    bool restoreLayout(const QByteArray &stored);
    void placeCustomMenuEntry(QMenu *target, const QString &subMenuName, const QString &option, int kind,
                              const QString &hint, QMenu *standardMenu);
    QStringList userOutputRights() const;
    void addCustomMenuButton(QMenu *menu, const QString &caption, const QString &hint, int kind);

    // The accounting link's status text (later parts fill it in).
    QString AccLinkStatusText() const { return QString(); }
    // The accounting link's background posting run is busy.
    bool AccLinkScriptRunning() const;
    // The simple inquiry over the user's shortcuts: the SHORTCUT chosen.
    QString ShowShortcutsInquiry();
    // Saves the tile arrangement.
    void SaveTileLayout();
    // Rebuilds the menus of scripts, links, data screens and edit views.
    void RebuildOutputMenus() { BuildCustomMenus(false, -1); }

    int m_infoBarShownColour = -1;
    int m_designQuickLaunchCount = 0;
    bool m_resizing = false;
    bool m_watchingActiveForm = false;
    QLabel *m_screensMenuButton = nullptr;
};

// The main window of the run (null while there is none).
TfrmMain *frmMain();

// The main window's user menus rebuilt (nothing while there is none).
void BuildCustomMenus(bool EditViewsOnly, int Kind);

// Fills what the log-in, the dispatch and the action handlers ask of the
// main window (its quick-launch layout, timers, assign modes, information
// bar) with the main window's own routines, each doing nothing while there
// is no main window.
void InstallMainWindowServices();
// A log-in that ran before the main window existed (the automatic log-in of
// a lone user) left its log-in script waiting: the script's timer starts
// now, on the main window.
void StartPendingLoginScript();

} // namespace core
