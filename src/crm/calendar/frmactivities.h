#pragma once
// "Activity Calendar": the shared diary of the business. The appointments
// and tasks of ACTIVITYMASTER (not complete) set out on a scheduler by
// resource (the employees and assets of RESOURCEMASTER that are not
// "InActive"), with the busy events already past in "Overdue Events"
// beside it. An event may belong to several resources (ACTIVITYRESOURCEIDS,
// "101,205"); after each save the reminder rows of its resources
// (ACTIVITYREMINDERS) are brought in step. The scheduler's layout, and
// which resources show in what order, are kept per user on closing.

#include "platform/ui/screenform.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

class QAction;
class QMenu;
class QSpinBox;
class QSplitter;
class QTimer;
class QToolBar;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
class TDBVerticalGrid;
class TScheduler;
enum class SchedulerView;
}

namespace crm {

// The stored colour of a new event whose label is the default one (red in
// the low byte): red 132, green 158, blue 228.
int DefaultActivityLabelColour();

// The lines kept after the layout's marker: "Resource_<name>=1|0" for
// every resource, then "ResourceIndex_<name>=<position>", from 0.
struct TResourceArrangement {
    QString name;
    bool visible = true;
    int position = 0;
};
QStringList BuildResourceLines(const QList<TResourceArrangement> &Resources);

class TfrmActivities : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmActivities(QWidget *parent = nullptr);
    ~TfrmActivities() override;

    ui::TScheduler *Scheduler = nullptr;
    // Events (not complete), resources (active, by type) and the overdue
    // events; objectNames as the members.
    db::SqlDataSet *qryMaster_ = nullptr;
    db::SqlDataSet *qryResources_ = nullptr;
    db::SqlDataSet *qryOverdue_ = nullptr;
    ui::TGrid *grdOverdue = nullptr;
    // The additional fields of the selected event (module "Activity
    // Events"), under the scheduler while the company defines any.
    db::SqlDataSet *qryAdditional_ = nullptr;
    ui::TDBVerticalGrid *cvAdditionalFields = nullptr;
    QSplitter *splAdditional = nullptr;
    ui::TGridDBTableView *DBOverdueView = nullptr;

    QMenu *mnuPrint = nullptr, *mnuEmail = nullptr, *mnuExport = nullptr, *mnuResources = nullptr,
          *mnuView = nullptr;
    QAction *mnuEmployee = nullptr, *mnuAsset = nullptr;
    QAction *mnuDay = nullptr, *mnuWorkingDays = nullptr, *mnuWeek = nullptr, *mnuMonth = nullptr,
            *mnuTimeLine = nullptr, *mnuGoToDate = nullptr;
    QSpinBox *sedtResourcesPerPage = nullptr;

    // Single-shot: the extra lines 50 ms after the show, the reminder
    // upkeep 300 ms after a save, the filter 100 ms after an overdue click.
    QTimer *tmrExtraLines = nullptr;
    QTimer *tmrReminders = nullptr;
    QTimer *tmrShowAll = nullptr;

    QDate AnchorDate;
    QStringList FExtraLines; // the layout's text from its marker on
    bool FShowing = false;
    qint64 FSavedEvent = 0; // the event the reminder upkeep is for

    // The event pop-up menu: "Open", "Edit Series" (no series are made
    // here) and "Delete".
    QMenu *pumnuEvent = nullptr;

    // --- the steps, public for the tests
    // Resources of the pressed types (both pressed when neither is), and
    // the overdue events as of now.
    void RunResourceFilter();
    void ReopenOverdue();
    // Visibility and then positions from FExtraLines.
    void ApplyExtraLines();
    QStringList CurrentResourceLines() const;
    // The saved event's reminders, then the events and overdue list again.
    void RunReminderUpkeep();
    void SwitchView(ui::SchedulerView View, bool WorkingDays = false);
    // The overdue list's current row found on the scheduler.
    void OverdueRowClicked();
    // Output kinds: 0 PDF, 1 XLS, 2 HTML, 3 XML, 4 CSV. The file written
    // (blank when cancelled).
    QString ExportCalendarAs(int Output, bool ToTemp);
    void EmailCalendarAs(int Output);
    // The panel follows the selection: one event opens its row, anything
    // else posts and closes it.
    void SyncAdditionalFields();
    void PostAdditionalFields();
    // A new event at the selected time and resource, or an event opened,
    // through the scheduler's event editor (the standard one unless another
    // is installed in its slot); saved on OK. False when nothing was saved.
    bool NewEvent();
    bool EditEvent(int Event);
    // The event deleted, after the question.
    void DeleteEvent(int Event);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildDataSets();
    void buildWindow();
    void buildMenus();
    void bindScheduler();
    void formShow();
    void saveLayout();
    QString FResourceSql, FOverdueSql;
    bool m_shown = false;
    bool m_updatesBegun = false;
};

// Opens the calendar, or brings the open one forward.
void ShowActivityCalendar();
TfrmActivities *OpenActivityCalendar();
void RegisterActivityCalendarScreen();

} // namespace crm
