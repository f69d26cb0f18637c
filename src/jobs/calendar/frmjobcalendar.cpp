/*
 * Shows job allocations as bars on a scheduler grouped by resource, beside a list of jobs not yet
 * booked in, and turns drops, moves and menu commands into bookings and edits. The constructor
 * prepares datasets, window and menus before binding the scheduler, and holds its updates until
 * the first show has loaded rules and resources. Menu commands work on the event and resource
 * captured when the menu was prepared, hand the work to shared routines and mostly reload the
 * allocations afterwards. Moves and resizes are judged by a change hook and written through the
 * allocation dataset. A file-level pointer tracks the open calendar for other screens.
 */
#include "jobs/calendar/frmjobcalendar.h"

#include "common/draglist.h"
#include "common/fieldtags.h"
#include "common/frmlistconfig.h"
#include "common/frmqrylookup.h"
#include "common/frmsimpleinquiry.h"
#include "common/gridlayouts.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "common/workweek.h"
#include "core/alerts.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/workstation.h"
#include "documents/jobtasks.h"
#include "documents/workingtime.h"
#include "common/resourceids.h"
#include "jobs/calendar/frmjobbooking.h"
#include "jobs/frmjobtasks.h"
#include "jobs/jobservices.h"
#include "common/datasetops.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/scheduler.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace jobs {

namespace {

// A QPointer goes null by itself when the calendar is destroyed. Closing clears it sooner, because
// the deletion is deferred and a new calendar can be asked for in between.
QPointer<TfrmJobCalendar> frmJobCalendar;

const QString kKey = QStringLiteral("SYSUNIQUEID");
const QString kCalendarOrderNumber = QStringLiteral("ORDERNUMBER");
const QString kCalendarTaskName = QStringLiteral("TASKNAME");
const QString kActualRecord = QStringLiteral("ACTUALRECORD");
const QString kResourceId = QStringLiteral("CALENDARRESOURCEID");
const QString kCalendarScreenName = QStringLiteral("Job Calendar");
const QString kAllocationFilter = QStringLiteral("CalendarFilter");

// Over a bar the hint stays long enough to read a job's notes.
constexpr int kEventHintMs = 10000;
constexpr int kOtherHintMs = 2500;

// The allocations as events. The message is the allocation's instructions
// before the task's, cut to what a bar's hint can show.
const QString kAllocationsSql = QStringLiteral(
    "select ORDERNUMBER, TASKNAME, RESOURCESTART, RESOURCEFINISH, TASKSTATUS, RESOURCESTATUS, TASKSTATUSID, "
    "TRACKINGCOLOUR, CALENDARRESOURCEID, SYSUNIQUEID, TASKCUSTOMER, ORDERANDTASK, TASKINSTRUCTIONS, "
    "RESOURCEINSTRUCTIONS, ACTUALRECORD, cast(substring(iif(trim(coalesce(RESOURCEINSTRUCTIONS, '')) <> '', "
    "RESOURCEINSTRUCTIONS || ascii_char(13) || coalesce(TASKINSTRUCTIONS, ''), coalesce(TASKINSTRUCTIONS, '')) "
    "from 1 for 2000) as varchar(2000)) as NOTESCOMBINED from JOBTASKRESOURCES where BOOKINGSTATUS = 'Booked In' "
    "and coalesce(TASKSTATUS, '') <> 'Closed' and RESOURCESTART >= :HORIZONFROM and RESOURCEFINISH <= "
    ":HORIZONTO and coalesce(NOSCHEDULING, 0) = 0");

// The coalesce calls let a job with a blank booking or order status count as unbooked and open; a
// bare comparison with null would drop such rows. Sorted by creation, the newest job is the last
// row, which is where reopenUnbooked puts the cursor.
const QString kUnbookedSql = QStringLiteral(
    "select SYSUNIQUEID, ORDERNUMBER, ORDERDESCRIPTION, JOBTYPE, REQUIREDDATE, CUSTOMER from JOBHEADER where "
    "coalesce(BOOKINGSTATUS, '') <> 'Booked In' and coalesce(ORDERSTATUS, '') not in ('Closed', 'Finished', "
    "'Quote', 'Lost') and coalesce(NOSCHEDULING, 0) = 0 order by SYSDATECREATED");

// A resource with a blank status counts as active. CALENDARORDER sets the order in which the
// resources come to the scheduler.
const QString kResourcesSql =
    QStringLiteral("select RESOURCETYPE, RESOURCENAME, DEPARTMENTCODE, SYSUNIQUEID from RESOURCEMASTER where "
                   "coalesce(RESOURCESTATUS, '') <> 'InActive' order by CALENDARORDER");

// The order matters: an event's picture is found by position in this list, and statusPictures
// draws its pictures by the same positions. A status added or moved here needs the colours and the
// count of pictures there changed with it. The texts also become the captions and values of the
// resource status menu.
const QStringList kResourceStatuses{QStringLiteral("Assigned"), QStringLiteral("Notified"),
                                    QStringLiteral("Accepted"), QStringLiteral("Declined"),
                                    QStringLiteral("Finished")};

// False for a main action that cannot be found as well as for a disabled one, so a command guarded
// by it does nothing in either case.
bool calendarActionEnabled(const char *Name)
{
    ui::TAction *a = common::MainAction(QLatin1String(Name));
    return a && a->isEnabled();
}

// The pictures of the resource statuses after "Assigned", in their order.
QList<QPixmap> statusPictures()
{
    // One colour for each picture, in the order Notified, Accepted, Declined, Finished.
    const QColor colours[] = {QColor(0x4A, 0x7E, 0xC0), QColor(0x40, 0x90, 0x40), QColor(0xC0, 0x30, 0x30),
                              QColor(0x70, 0x70, 0x70)};
    QList<QPixmap> pictures;
    for (int i = 0; i < 4; ++i) {
        QPixmap picture(16, 16);
        // A new QPixmap holds undefined pixels; without this fill the corners around the circle
        // would show whatever was in memory.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colours[i]);
        p.setPen(colours[i].darker(140));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(Qt::white);
        // The + 1 steps over "Assigned": i = 0 draws the N of "Notified" and i = 3 the F of
        // "Finished".
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, kResourceStatuses.at(i + 1).left(1));
        pictures << picture;
    }
    return pictures;
}

// The colour of a new event without its own, in the stored order (red in
// the low byte).
constexpr int kDefaultEventColour = 132 | (158 << 8) | (228 << 16);

// The captured menu target holds a resource's key and name but not its type, so the commands that
// need the type read it here. With no resource under the menu the answer is blank and nothing is
// read.
QString resourceTypeOf(const QVariant &ResourceId)
{
    if (!ResourceId.isValid() || ResourceId.isNull())
        return {};
    return common::ReadFirstRow(QStringLiteral("select RESOURCETYPE from RESOURCEMASTER where SYSUNIQUEID = :ID"),
                                {{QStringLiteral("ID"), ResourceId.toLongLong()}})
        .value(QStringLiteral("RESOURCETYPE"))
        .toString();
}

} // namespace

// ---- creation

TfrmJobCalendar::TfrmJobCalendar(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmJobCalendar"), QStringLiteral("Job Calendar"), parent)
{
    ui::ScreenDeclaration declaration;
    declaration.masterActions = false;
    declare(declaration, common::companyScreenContext());
    pcMaster->hide();
    resize(1280, 720);

    // Single shot: one start gives one firing, and starting a timer that is still waiting begins
    // its wait again, so a burst of triggers ends in one run.
    const auto timer = [this](const char *Name, int Interval) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(Name));
        t->setInterval(Interval);
        t->setSingleShot(true);
        return t;
    };
    tmrSettings = timer("tmrSettings", 300);
    tmrLoad = timer("tmrLoad", 500);
    tmrDrag = timer("tmrDrag", 20);
    tmrSizing = timer("tmrSizing", 100);
    tmrFilter = timer("tmrFilter", 300);
    connect(tmrDrag, &QTimer::timeout, this, [this] { core::RunHandler([this] { dragTimerFired(); }); });

    // The order is fixed: the unbooked grid made in buildWindow takes its dataset, buildMenus
    // fills menus that buildWindow created, and bindScheduler needs both the scheduler and the
    // allocation dataset.
    buildDataSets();
    buildWindow();
    buildMenus();
    bindScheduler();
    SetupViewControls();
    // The view items of the time-cell menu exist only once the view
    // controls are made.
    AddTimeCellViewItems(pumnuTimeCell);

    // The allocations come in once; the show ends these updates.
    core::ExecuteStoredProcedure(QStringLiteral("UPDATE_JOBTASKRESOURCESACTUAL"));
    // This hold lasts past the constructor. m_updatesBegun records that one endUpdate is still
    // owed; formShow pays it, or the guard in showEvent if formShow fails first.
    Scheduler->beginUpdate();
    m_updatesBegun = true;
    // The horizon has to stand before the allocations are opened, since beforeOpen takes the two
    // bounds of the query from HorizonFrom and HorizonTo.
    InitHorizon();
    openAllocations();
    reopenUnbooked();
    AnchorDate = QDate::currentDate();
}

// The pointer is cleared just when it still names this calendar. After a close a newer calendar
// may already be registered, and the late deletion of the old one must not wipe that out.
TfrmJobCalendar::~TfrmJobCalendar()
{
    if (frmJobCalendar == this)
        frmJobCalendar = nullptr;
}

db::Database &TfrmJobCalendar::Db() const
{
    return *dataContext().database;
}

// Of the four datasets only the allocations name an update table. The rules for writing a row sit
// in that dataset's hooks, so they hold whether the scheduler moves a bar or a command deletes
// one.
void TfrmJobCalendar::buildDataSets()
{
    ui::DataSetDecl allocations;
    allocations.selectSql = kAllocationsSql;
    allocations.updateTable = QStringLiteral("JOBTASKRESOURCES");
    // NOTESCOMBINED is put together by the select from the two instruction fields, so it has to
    // stay out of what is written back to the table.
    allocations.readOnlyFields = {QStringLiteral("NOTESCOMBINED")};
    allocations.fetchSize = 0;
    qryMaster_ = addDataSet(QStringLiteral("qryMaster_"), allocations);
    // The bounds are set at each open, so a changed horizon takes effect through closing and
    // opening the dataset, with no further step.
    qryMaster_->beforeOpen = [this](db::DataSet &d) {
        auto &s = static_cast<db::SqlDataSet &>(d);
        // With a horizon of 3 to 10 March the bounds are 3 March 00:00 and 11 March 00:00. As the
        // select compares the finish with <=, a whole-day bar of the 10th, which ends at midnight
        // of the 11th, is still included.
        s.setParam(QStringLiteral("HORIZONFROM"), HorizonFrom().startOfDay());
        // The last day counts whole: a bar finishing on it is in.
        s.setParam(QStringLiteral("HORIZONTO"), HorizonTo().addDays(1).startOfDay());
    };
    qryMaster_->beforePost = [](db::DataSet &d) {
        // A row of no job belongs to no booking: it is not written, and
        // there is nothing to tell the user.
        if (d.fieldByName(kCalendarOrderNumber).asString().trimmed().isEmpty())
            throw db::Abort();
        // These defaults are for new rows alone; an edited row keeps the status id and colour it
        // has.
        if (d.state() == db::DataSetState::Insert) {
            // An event the scheduler makes itself: a whole day is marked
            // so, and a bar without a colour takes the calendar's own.
            const QDateTime start = d.fieldByName(QStringLiteral("RESOURCESTART")).value().toDateTime();
            const QDateTime finish = d.fieldByName(QStringLiteral("RESOURCEFINISH")).value().toDateTime();
            // A bar from 3 March 00:00 to 4 March 00:00 counts as a whole day and gets 2. One
            // ending at 12:00 does not, and finish > start keeps out a bar of no length at
            // midnight.
            if (start.isValid() && finish.isValid() && start.time() == QTime(0, 0) && finish.time() == QTime(0, 0)
                && finish > start)
                d.fieldByName(QStringLiteral("TASKSTATUSID")).setValue(2);
            if (d.fieldByName(QStringLiteral("TRACKINGCOLOUR")).isNull())
                d.fieldByName(QStringLiteral("TRACKINGCOLOUR")).setValue(kDefaultEventColour);
        }
    };
    // A bar moved to another resource is that resource's now: its name and
    // type follow, in the same unit of work as the move.
    qryMaster_->writeDependants = [this](db::SqlDataSet &s, bool Deleting) {
        // The task's list of resource ids is read and rewritten through the transaction that
        // deletes the allocation, so the row and the list change together or not at all.
        if (Deleting) {
            // The task's calendar entry no longer names the resource.
            const common::FirstRow task = common::ReadFirstRow(
                QStringLiteral("select SYSUNIQUEID, CALENDARRESOURCEID from JOBTASKS where ORDERNUMBER = :O and "
                               "TASKNAME = :T"),
                {{QStringLiteral("O"), s.fieldByName(kCalendarOrderNumber).value()},
                 {QStringLiteral("T"), s.fieldByName(kCalendarTaskName).value()}},
                s.updateTransaction());
            // A null resource reads as 0 here, which the test below takes as nothing to remove
            // from the list.
            const qint64 resource = s.fieldByName(kResourceId).value().toLongLong();
            const QVariant stored = task.value(QStringLiteral("CALENDARRESOURCEID"));
            const QVariant remaining = common::RemoveSchedulerResourceID(resource, stored);
            // The update is skipped when the task row is not found, when the allocation had no
            // resource, or when removing the id left the list as it was.
            if (task.Found && resource != 0 && remaining != stored)
                db::execSql(*s.database(),
                            QStringLiteral("update JOBTASKS set CALENDARRESOURCEID = :IDS where SYSUNIQUEID = :ID"),
                            {{QStringLiteral("IDS"), remaining}, {QStringLiteral("ID"), task.value(kKey)}},
                            s.updateTransaction());
            return;
        }
        // allowChange raises this flag for a move to another resource and eventChanged lowers it.
        // A resize, or a move along the time axis of the same resource, leaves the stored name and
        // type alone.
        if (!m_resourceChanged)
            return;
        // The statement reads the resource id back from the allocation's own row, so it relies on
        // the move having been written before it runs. The coalesce calls keep the old name and
        // type when the resource is not found or its field is null.
        db::execSql(*s.database(),
                    QStringLiteral("update JOBTASKRESOURCES J set RESOURCENAME = coalesce((select M.RESOURCENAME from "
                                   "RESOURCEMASTER M where M.SYSUNIQUEID = J.CALENDARRESOURCEID), J.RESOURCENAME), "
                                   "RESOURCETYPE = coalesce((select M.RESOURCETYPE from RESOURCEMASTER M where "
                                   "M.SYSUNIQUEID = J.CALENDARRESOURCEID), J.RESOURCETYPE) where J.SYSUNIQUEID = :ID"),
                    {{QStringLiteral("ID"), s.fieldByName(kKey).value()}}, s.updateTransaction());
    };

    ui::DataSetDecl resources;
    resources.selectSql = kResourcesSql;
    resources.fetchSize = 0;
    qryResources_ = addDataSet(QStringLiteral("qryResources_"), resources);

    ui::DataSetDecl unbooked;
    unbooked.selectSql = kUnbookedSql;
    unbooked.fetchSize = 0;
    qryUnbooked_ = addDataSet(QStringLiteral("qryUnbooked_"), unbooked);

    // Holds the one job whose hint is being made. It selects every column because the tags in a
    // job type's hint are stored text, so the fields they need are not known here.
    ui::DataSetDecl header;
    header.selectSql = QStringLiteral("select * from JOBHEADER where ORDERNUMBER = :ORDERNUMBER");
    qryJobHeader_ = addDataSet(QStringLiteral("qryJobHeader_"), header);
}

void TfrmJobCalendar::buildWindow()
{
    // Requires the base form's layout to be a vertical box: the bars go in at its top and the
    // calendar area is added at its end.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    const auto bar = [this](const char *Name, const QString &Title) {
        auto *b = new QToolBar(Title, this);
        b->setObjectName(QLatin1String(Name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    const auto menu = [this](const char *Name, const QString &Title) {
        auto *m = new QMenu(Title, this);
        m->setObjectName(QLatin1String(Name));
        return m;
    };
    barView = bar("barView", QStringLiteral("View"));
    barStandard = bar("barStandard", QStringLiteral("Standard"));
    barRelated = bar("barRelated", QStringLiteral("Related"));
    barFiltering = bar("barFiltering", QStringLiteral("Filtering"));
    barHorizon = bar("barHorizon", QStringLiteral("Horizon"));
    barCustom = bar("barCustom", QStringLiteral("Custom"));
    mnuView = menu("mnuView", QStringLiteral("View"));
    mnuResources = menu("mnuResources", QStringLiteral("Resources"));
    mnuFilterBy = menu("mnuFilterBy", QStringLiteral("Filter By..."));
    pumnuTimeCell = menu("pumnuTimeCell", QString());
    pumnuEvent = menu("pumnuEvent", QString());
    pumnuUnbooked = menu("pumnuUnbooked", QString());

    // Two rows of bars: the six side by side are wider than a 1366-pixel
    // screen, and a squeezed bar hides its buttons behind its arrow.
    auto *bars = new QWidget(this);
    bars->setObjectName(QStringLiteral("pnlBars"));
    auto *barRows = new QVBoxLayout(bars);
    barRows->setContentsMargins(0, 0, 0, 0);
    barRows->setSpacing(0);
    for (const auto &row : {std::array{barView, barStandard, barRelated}, std::array{barFiltering, barHorizon, barCustom}}) {
        auto *barRow = new QHBoxLayout;
        barRow->setSpacing(0);
        for (QToolBar *b : row)
            barRow->addWidget(b);
        // The stretch takes up the spare width, so the bars of a row stay together at the left.
        barRow->addStretch(1);
        barRows->addLayout(barRow);
    }
    outer->insertWidget(0, bars);
    // Hidden until formShow finds that the scripts have put at least one action on it.
    barCustom->hide();

    // The scheduler in the middle, "Jobs Not Booked In" docked beside it.
    auto *area = new QMainWindow(this);
    area->setObjectName(QStringLiteral("pnlCalendar"));
    // A QMainWindow is a top-level window by default. The Widget flag lets it sit inside this form
    // while still offering dock areas for the unbooked list.
    area->setWindowFlags(Qt::Widget);
    auto *centre = new QWidget(area);
    centre->setObjectName(QStringLiteral("pnlScheduler"));
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    Scheduler = new ui::TScheduler(centre);
    Scheduler->setObjectName(QStringLiteral("Scheduler"));
    centreLayout->addWidget(Scheduler, 1);
    area->setCentralWidget(centre);

    dpUnbooked = new QDockWidget(QStringLiteral("Jobs Not Booked In"), area);
    dpUnbooked->setObjectName(QStringLiteral("dpUnbooked"));
    // The closable feature is left out, so the user can move or float the list but has no button
    // to dismiss it.
    dpUnbooked->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *panel = new QWidget(dpUnbooked);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *refreshBar = new QToolBar(panel);
    refreshBar->setObjectName(QStringLiteral("barUnbooked"));
    actUnbookedRefresh = refreshBar->addAction(QStringLiteral("Refresh"));
    actUnbookedRefresh->setObjectName(QStringLiteral("btnUnbookedRefresh"));
    actUnbookedRefresh->setToolTip(QStringLiteral("Refresh Jobs Not Booked In"));
    panelLayout->addWidget(refreshBar);
    grdUnbooked = new ui::TGrid(QStringLiteral("grdUnbooked"), panel);
    DBUnbookedView = grdUnbooked->addTableView(QStringLiteral("DBUnbookedView"));
    DBUnbookedView->setDataSet(qryUnbooked_);
    DBUnbookedView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBUnbookedView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, because dragging, booking in and opening a job all read the dataset's
    // current record.
    DBUnbookedView->setSelectionMode(QAbstractItemView::SingleSelection);
    const char *const columns[][2] = {{"ORDERNUMBER", "Order No"}, {"ORDERDESCRIPTION", "Description"},
                                      {"JOBTYPE", "Job Type"},     {"REQUIREDDATE", "Required Date"},
                                      {"CUSTOMER", "Customer"}};
    for (const auto &c : columns)
        DBUnbookedView->addColumn(QLatin1String(c[0]), QLatin1String(c[1]));
    panelLayout->addWidget(grdUnbooked, 1);
    dpUnbooked->setWidget(panel);
    area->addDockWidget(Qt::LeftDockWidgetArea, dpUnbooked);
    outer->addWidget(area, 1);
    // A job dragged from the list is booked where it is dropped.
    common::StartDragsFrom(DBUnbookedView, [this]() -> QMimeData * {
        if (!qryUnbooked_->isActive() || qryUnbooked_->isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        // The order number travels as UTF-8 bytes under the calendar's own format. The scheduler's
        // drop hook tests for that format and the drop handler decodes the bytes the same way, so
        // the three places have to agree.
        data->setData(kUnbookedJobMime, qryUnbooked_->fieldByName(kCalendarOrderNumber).asString().toUtf8());
        return data;
    });

    connect(actUnbookedRefresh, &QAction::triggered, this, [this] { core::RunHandler([this] { SyncUnBooked(); }); });
    DBUnbookedView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBUnbookedView, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        PrepareUnbookedMenu();
        pumnuUnbooked->popup(DBUnbookedView->viewport()->mapToGlobal(At));
    });
    connect(DBUnbookedView, &QAbstractItemView::doubleClicked, this,
            [this] { core::RunHandler([this] { bookInFromList(); }); });
}

void TfrmJobCalendar::buildMenus()
{
    // Adding a command takes a caption, an object name and a member function without parameters;
    // the trigger runs that member through core::RunHandler. The action is returned so that items
    // whose enabled state changes can be kept in a field.
    const auto item = [this](QMenu *Menu, const char *Name, const QString &Caption, auto Work) {
        QAction *a = Menu->addAction(Caption);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, [this, Work] { core::RunHandler([this, Work] { (this->*Work)(); }); });
        return a;
    };

    // The calendar's own "New Job Order": opened with empty values; the
    // time-cell menu enables it, no item runs it.
    acNewJobOrder = new QAction(QStringLiteral("New Job Order"), this);
    acNewJobOrder->setObjectName(QStringLiteral("acNewJobOrder"));
    connect(acNewJobOrder, &QAction::triggered, this, [] {
        core::RunHandler([] {
            QString order;
            CreateJobOrder(order, QString(), QString());
        });
    });

    // The time cells.
    actNewJobFromSelection = item(pumnuTimeCell, "mnuNewJobFromSelectedTime", QStringLiteral("New Job from Selected Time"),
                                  &TfrmJobCalendar::newJobFromSelectedTime);
    // Not kept in a field, as its enabled state is not set when the menu is prepared. It differs
    // from the item above by passing NoRules on to the job's creation.
    item(pumnuTimeCell, "mnuNewJobFromSelectedTimeNoRules", QStringLiteral("New Job from Selected Time (No Rules)"),
         &TfrmJobCalendar::newJobFromSelectedTimeNoRules);
    actNewJobFromStart = item(pumnuTimeCell, "mnuNewJobFromStartTime", QStringLiteral("New Job From Start Time"),
                              &TfrmJobCalendar::newJobFromStartTime);
    pumnuTimeCell->addSeparator();
    item(pumnuTimeCell, "mnuNewAllocationForExistingJob", QStringLiteral("New Allocation for an Existing Job"),
         &TfrmJobCalendar::newAllocationForExistingJob);
    // Kept because PrepareSchedulerMenu enables it according to the copy buffer.
    actNewAllocationFromCopy = item(pumnuTimeCell, "mnuNewAllocationFromCopy",
                                    QStringLiteral("New Allocation from Copy"), &TfrmJobCalendar::newAllocationFromCopy);
    pumnuTimeCell->addSeparator();
    item(pumnuTimeCell, "mnuToday", QStringLiteral("Today"), &TfrmJobCalendar::goToToday);
    QAction *goTo = item(pumnuTimeCell, "mnuGoToDate", QStringLiteral("Go to Date..."), &TfrmJobCalendar::goToDate);
    goTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // The action is added to the form as well, so that Ctrl+G works while the popup menu is
    // closed.
    addAction(goTo);
    pumnuTimeCell->addSeparator();

    // The events.
    item(pumnuEvent, "mnuOpenAllocation", QStringLiteral("Open Allocation"), &TfrmJobCalendar::openMenuAllocation);
    item(pumnuEvent, "mnuOpenTask", QStringLiteral("Open Task"), &TfrmJobCalendar::openTask);
    item(pumnuEvent, "mnuOpenJob", QStringLiteral("Open Job"), &TfrmJobCalendar::openJob);
    item(pumnuEvent, "mnuOpenResourceAssignments", QStringLiteral("Open Resource Assignments"),
         &TfrmJobCalendar::openResourceAssignments);
    QMenu *taskStatus = pumnuEvent->addMenu(QStringLiteral("Set Task Status"));
    taskStatus->setObjectName(QStringLiteral("mnuSetTaskStatus"));
    // The lambdas below keep the bare pointer to the caption. That holds because string literals
    // live as long as the program; captions built at run time would have to be captured as
    // QString.
    for (const char *caption : {"Closed", "Open", "In Progress", "On Hold"}) {
        QAction *a = taskStatus->addAction(QLatin1String(caption));
        // Blanks are removed from the object name, so "In Progress" gives mnuTaskStatusInProgress.
        // The caption itself is passed on unchanged as the new status, so rewording it here
        // changes the status that is set.
        a->setObjectName(QStringLiteral("mnuTaskStatus") + QString::fromLatin1(caption).remove(QLatin1Char(' ')));
        connect(a, &QAction::triggered, this, [this, caption] {
            core::RunHandler([this, caption] { setTaskStatus(QLatin1String(caption)); });
        });
    }
    item(pumnuEvent, "mnuSetTaskTrackingCode", QStringLiteral("Set Task Tracking Code"),
         &TfrmJobCalendar::setTrackingCode);
    QMenu *resourceStatus = pumnuEvent->addMenu(QStringLiteral("Set Resource Status"));
    resourceStatus->setObjectName(QStringLiteral("mnuSetResourceStatus"));
    // The status is captured by value, and the same text serves as caption, as end of the object
    // name and as the value to set.
    for (const QString &status : kResourceStatuses) {
        QAction *a = resourceStatus->addAction(status);
        a->setObjectName(QStringLiteral("mnuResourceStatus") + status);
        connect(a, &QAction::triggered, this,
                [this, status] { core::RunHandler([this, status] { setResourceStatus(status); }); });
    }
    item(pumnuEvent, "mnuLocationMap", QStringLiteral("Location Map"), &TfrmJobCalendar::locationMap);
    pumnuEvent->addSeparator();
    item(pumnuEvent, "mnuDeleteAllocation", QStringLiteral("Delete Allocation"), &TfrmJobCalendar::deleteAllocation);
    item(pumnuEvent, "mnuCopyAllocation", QStringLiteral("Copy Allocation"), &TfrmJobCalendar::copyAllocation);

    // "Jobs Not Booked In".
    item(pumnuUnbooked, "mnuBookIn", QStringLiteral("Book-In"), &TfrmJobCalendar::bookInFromList);
    item(pumnuUnbooked, "mnuOpenJobOrder", QStringLiteral("Open Job Order"), &TfrmJobCalendar::openListJob);
    actCustomizeFields = item(pumnuUnbooked, "mnuCustomizeFields", QStringLiteral("Customize Fields"),
                              &TfrmJobCalendar::customizeListFields);

    // "Standard" and "Related": the main data module's actions.
    if (core::TdmModule *dm = core::dmModule(); dm && dm->MainActions) {
        // This is the shared action that calendarActionEnabled asks about, so disabling it also
        // stops two of the new-job commands in the time-cell menu.
        if (ui::TAction *action = dm->MainActions->find(QStringLiteral("acJOBCALNewJobOrder")))
            barStandard->addAction(action);
        // A name the data module does not know leaves its button out; the others are still added,
        // in this order.
        for (const char *name : {"acJobOrders", "acCustomers", "acEmployeeMaster", "acProjects",
                                 "acJobTrackingStatuses", "acCallCentre"})
            if (ui::TAction *action = dm->MainActions->find(QLatin1String(name)))
                barRelated->addAction(action);
    }
}

void TfrmJobCalendar::bindScheduler()
{
    // Pictures, hooks and grouping are set first and setEvents comes last, so they are in place by
    // the time the scheduler is given its rows. The hooks decide or supply something while the
    // scheduler waits; the signals follow up on what has happened.
    Scheduler->setEventImages(statusPictures());
    Scheduler->eventImageIndex = [](const ui::TSchedulerEvent &e) {
        // "Notified" is at position 1 and gets picture 0, "Finished" at 4 gets picture 3.
        // "Assigned" gives -1 and an unknown status -2, and neither is the index of a picture.
        return int(kResourceStatuses.indexOf(e.custom.value(QStringLiteral("RESOURCESTATUS")).toString())) - 1;
    };
    Scheduler->inplaceEditing = false;
    Scheduler->setGrouping(ui::SchedulerGrouping::Resource);
    Scheduler->hintDisplayTime = kEventHintMs;
    setToolTipDuration(kOtherHintMs);
    Scheduler->hintTextHook = [this](const ui::TSchedulerEvent &e) {
        return EventHintText(e.custom.value(kCalendarOrderNumber));
    };
    Scheduler->changeHook = [this](const ui::TSchedulerChange &Change) { return allowChange(Change); };
    connect(Scheduler, &ui::TScheduler::eventChanged, this, [this](int Event) { eventChanged(Event); });
    connect(Scheduler, &ui::TScheduler::eventDoubleClicked, this, [this](int Event) {
        core::RunHandler([this, Event] {
            // An index is good for the present event list alone, so it is checked against that
            // list and turned into the row's key at once.
            if (Event >= 0 && Event < Scheduler->events().size())
                openAllocation(Scheduler->events().at(Event).key);
        });
    });
    connect(Scheduler, &ui::TScheduler::contextMenuRequested, this,
            [this](const ui::TSchedulerHit &, const QPoint &GlobalPos) {
                // The signal brings a screen position, while hit testing works in the scheduler's
                // own coordinates. No menu is shown when the preparation returns null.
                if (QMenu *menu = PrepareSchedulerMenu(Scheduler->mapFromGlobal(GlobalPos)))
                    menu->popup(GlobalPos);
            });
    Scheduler->acceptExternalDrops = true;
    // Only a job of the list is booked by a drop; the scheduler's own bars
    // move through the change hook.
    Scheduler->externalDropHook = [](const QMimeData *Data, const ui::TSchedulerHit &) {
        return Data && Data->hasFormat(kUnbookedJobMime);
    };
    connect(Scheduler, &ui::TScheduler::externalDropped, this,
            [this](const QMimeData *Data, const ui::TSchedulerHit &Hit) {
                // The job dragged becomes the list's current one.
                const QString order = QString::fromUtf8(Data->data(kUnbookedJobMime));
                // BookJobOnResources takes its order from the list's current record, so the
                // dragged job has to be made current before the drop is queued.
                if (!order.isEmpty() && qryUnbooked_->isActive())
                    qryUnbooked_->locate(kCalendarOrderNumber, order);
                queueDrop(Hit);
            });

    ui::TSchedulerEventFields fields;
    fields.caption = QStringLiteral("TASKCUSTOMER");
    fields.start = QStringLiteral("RESOURCESTART");
    fields.finish = QStringLiteral("RESOURCEFINISH");
    fields.key = kKey;
    fields.location = QStringLiteral("ORDERANDTASK");
    fields.message = QStringLiteral("NOTESCOMBINED");
    fields.resourceKey = kResourceId;
    fields.labelColour = QStringLiteral("TRACKINGCOLOUR");
    // Menus, hints, pictures and the change hook read a bar's job data from these custom values
    // and not from the dataset, whose current row may be another one. A field such code needs has
    // to be listed here and be part of the allocations select.
    fields.custom = {kCalendarOrderNumber, kCalendarTaskName, QStringLiteral("RESOURCESTATUS"), kKey, kActualRecord};
    Scheduler->setEvents(qryMaster_, fields);
}

// ---- data

void TfrmJobCalendar::openAllocations()
{
    // Marks the time in which the dataset is closed and filled again. The guard takes the mark
    // away even when the open throws.
    FReopening = true;
    const auto done = qScopeGuard([this] { FReopening = false; });
    // Closing first makes the open run the query afresh, and with it beforeOpen, which picks up
    // the present horizon.
    qryMaster_->close();
    qryMaster_->open();
}

void TfrmJobCalendar::reopenUnbooked()
{
    DBUnbookedView->setUpdatesEnabled(false);
    const auto done = qScopeGuard([this] { DBUnbookedView->setUpdatesEnabled(true); });
    qryUnbooked_->close();
    qryUnbooked_->open();
    // The list is sorted by creation date, so this makes the newest job the current one.
    qryUnbooked_->last();
}

// The light reload: it reads the rows again but runs no stored procedure, shows no wait cursor and
// does not call AfterAllocationsReloaded, as RefreshMaster does. It is the one other screens reach
// through the registered callback.
void TfrmJobCalendar::ReopenAllocations()
{
    Scheduler->beginUpdate();
    const auto done = qScopeGuard([this] { Scheduler->endUpdate(); });
    openAllocations();
}

void TfrmJobCalendar::RefreshMaster(bool IncludeInquiry)
{
    // The procedure runs before the rows are read, so that what it writes is already in the reload
    // below.
    core::ExecuteStoredProcedure(QStringLiteral("UPDATE_JOBTASKRESOURCESACTUAL"));
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Scheduler->beginUpdate();
        // The block ends before AfterAllocationsReloaded is called, so that step runs with the
        // scheduler updating again and the normal cursor back. The guard restores both on an
        // exception too.
        const auto done = qScopeGuard([this] {
            Scheduler->endUpdate();
            QApplication::restoreOverrideCursor();
        });
        openAllocations();
    }
    AfterAllocationsReloaded(IncludeInquiry);
}

void TfrmJobCalendar::SyncUnBooked()
{
    reopenUnbooked();
}

void TfrmJobCalendar::RequireRefresh()
{
    ShowRefreshRequired();
}

// Replaces the calendar's one named condition instead of adding a second; a blank condition just
// takes the old one away. Either way the allocations are reopened, with the scheduler's updates
// held so that the change shows in one step.
void TfrmJobCalendar::SetAllocationFilter(const QString &Condition, const QVariantList &Params)
{
    Scheduler->beginUpdate();
    const auto done = qScopeGuard([this] { Scheduler->endUpdate(); });
    if (qryMaster_->hasCondition(kAllocationFilter))
        qryMaster_->removeCondition(kAllocationFilter);
    if (!Condition.trimmed().isEmpty()) {
        qryMaster_->addCondition(kAllocationFilter, Condition, true);
        // ":FILTERn" takes the n-th value; other names the values left, in
        // the order they first appear.
        static const QRegularExpression names(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
        static const QRegularExpression numbered(QStringLiteral("^FILTER([0-9]+)$"));
        // Each name is kept once, in capitals, so a parameter used twice, or written as both :Code
        // and :CODE, takes one value and does not use up a second.
        QStringList seen;
        for (auto m = names.globalMatch(Condition); m.hasNext();) {
            const QString name = m.next().captured(1).toUpper();
            if (!seen.contains(name))
                seen << name;
        }
        // The numbers count from 0. For "A = :FILTER1 and B = :X" with two values, FILTER1 takes
        // the value at index 1 and X, the first unnumbered name, the one at index 0. A numbered
        // name does not advance this counter.
        int next = 0;
        for (const QString &name : seen) {
            const QRegularExpressionMatch n = numbered.match(name);
            const int index = n.hasMatch() ? n.captured(1).toInt() : next++;
            // A name whose index lies beyond the values given gets none assigned here.
            if (index < Params.size())
                qryMaster_->setParam(name, Params.at(index));
        }
    }
    openAllocations();
}

int TfrmJobCalendar::AllocationCount() const
{
    if (!qryMaster_->isActive())
        return 0;
    // Rows may still be waiting to be fetched, so they are all brought in before counting;
    // otherwise the count could stop at the part already read.
    qryMaster_->fetchAll();
    return qryMaster_->recordCount();
}

// Gives scripts three values of the bar last captured for the menu. The name has to match exactly,
// capitals included; any other name, or no captured bar, gives blank text.
QString TfrmJobCalendar::GetValueForScript(const QString &FieldName)
{
    if (FieldName == kCalendarOrderNumber)
        return menuEventText("ORDERNUMBER");
    if (FieldName == kCalendarTaskName)
        return menuEventText("TASKNAME");
    if (FieldName == kKey)
        return menuEventText("SYSUNIQUEID");
    return {};
}

// Finds the bar by its key each time and not by a remembered index, so it still works after a
// reload has reordered the events, and gives blank text once the bar is gone. Keys are compared as
// text, so a difference in their variant types does not matter.
QString TfrmJobCalendar::menuEventText(const char *Field) const
{
    if (!FMenuEvent.isValid() || FMenuEvent.isNull())
        return {};
    for (const ui::TSchedulerEvent &e : Scheduler->events())
        if (e.key.toString() == FMenuEvent.toString())
            return e.custom.value(QLatin1String(Field)).toString();
    return {};
}

// ---- hints

QString TfrmJobCalendar::EventHintText(const QVariant &OrderNumber)
{
    // This runs while the mouse rests on a bar, so it leaves before any read when the calendar is
    // not the active window or the bar has no job.
    if (!isActiveWindow() || OrderNumber.toString().trimmed().isEmpty())
        return {};
    qryJobHeader_->close();
    qryJobHeader_->setParam(kCalendarOrderNumber, OrderNumber.toString());
    qryJobHeader_->open();
    if (qryJobHeader_->isEmpty())
        return {};
    // The hint's text is a template stored with the job type; without one the bar gets no hint.
    // The header dataset is handed over below to fill in the template's tags.
    const QString hint =
        common::ReadFirstRow(QStringLiteral("select CALENDARINFOHINT from JOBTYPES where ORDERTYPE = :T"),
                             {{QStringLiteral("T"), qryJobHeader_->fieldByName(QStringLiteral("JOBTYPE")).value()}})
            .value(QStringLiteral("CALENDARINFOHINT"))
            .toString();
    if (hint.trimmed().isEmpty())
        return {};
    // A stored select that is refused or fails leaves no hint rather than
    // a message under the mouse.
    try {
        return common::ExpandFieldTags(qryJobHeader_, hint, false, qryJobHeader_);
    } catch (const std::exception &) {
        return {};
    }
}

// ---- moving and resizing

bool TfrmJobCalendar::allowChange(const ui::TSchedulerChange &Change)
{
    // A refusal returns before the notes at the end are taken, so a refused change leaves nothing
    // behind for the hooks that run after an accepted one.
    if (Change.kind == ui::TSchedulerChange::Kind::Caption)
        return false;
    // Actual records stand for recorded work.
    if (Change.before.custom.value(kActualRecord).toInt() == 1)
        return false;
    // Matches beforePost, which would abort the write of such a row anyway; refusing here stops
    // the change before it gets that far.
    if (Change.before.custom.value(kCalendarOrderNumber).toString().trimmed().isEmpty())
        return false;
    // Moving a bar from resource 5 to 7 sets the flag; moving it to another hour of resource 5
    // clears it, as does a move that names no target. writeDependants reads it to decide whether
    // name and type must follow.
    m_resourceChanged = Change.kind == ui::TSchedulerChange::Kind::Move && Change.resourceKey.isValid()
                        && Change.resourceKey.toString() != Change.before.resourceKey.toString();
    // Kept because eventChanged is told just the index of the event and not what kind of change it
    // was.
    m_lastChangeKind = int(Change.kind);
    return true;
}

void TfrmJobCalendar::eventChanged(int)
{
    // The flag is read and lowered in one step before the refresh, so a failure there cannot carry
    // it over into the next write.
    const bool moved = std::exchange(m_resourceChanged, false);
    if (moved)
        refreshJobTaskResources();
    if (m_lastChangeKind == int(ui::TSchedulerChange::Kind::Resize))
        AfterEventResized();
}

void TfrmJobCalendar::refreshJobTaskResources()
{
    // The job tasks screen lists the task's resources: one of them changed.
    TfrmJobTasks *tasks = OpenJobTasksScreen();
    // Does nothing unless that screen is open with its resource list loaded. A row being edited
    // there is left alone, so that the reload does not disturb the entry.
    if (tasks && tasks->qryTaskResources_ && tasks->qryTaskResources_->isActive()
        && !tasks->qryTaskResources_->isEditing())
        common::RefreshDataSet(*tasks->qryTaskResources_, false, true, false);
}

// ---- booking by drag and drop

void TfrmJobCalendar::queueDrop(const ui::TSchedulerHit &Hit)
{
    // The booking can show messages and reload the calendar, so it waits for the timer and the
    // drop event can finish first. A second drop within the 20 ms replaces the first hit and
    // restarts the wait.
    m_dropHit = Hit;
    tmrDrag->start();
}

// Takes the same path as a mouse drop but makes no job current, so the job booked is the one the
// list stands on.
void TfrmJobCalendar::DropJobAt(const QPoint &SchedulerPoint)
{
    queueDrop(Scheduler->hitTest(SchedulerPoint));
}

void TfrmJobCalendar::dragTimerFired()
{
    // Taking the hit and resetting it in one step makes sure that it serves a single booking.
    const ui::TSchedulerHit hit = std::exchange(m_dropHit, {});
    // A drop on a bar counts as one on the cell beneath it, provided the hit knows that cell's
    // start. Drops on any other part of the scheduler do nothing.
    const bool inCell = hit.part == ui::TSchedulerHit::Part::Cell || (hit.isEvent() && hit.cellStart.isValid());
    // The hit was recorded before the timer ran, so its resource index is tested against the list
    // as it is now.
    if (!inCell || hit.resource < 0
        || hit.resource >= Scheduler->resources().size())
        return;
    const ui::TSchedulerResource &resource = Scheduler->resources().at(hit.resource);
    BookJobOnResources(resource.name, resource.key.toLongLong(), hit.cellStart);
}

void TfrmJobCalendar::BookJobOnResources(const QString &ResourceName, qint64 ResourceId, const QDateTime &Start)
{
    if (!qryUnbooked_->isActive() || qryUnbooked_->isEmpty())
        return;
    const QString order = qryUnbooked_->fieldByName(kCalendarOrderNumber).asString();
    core::ShowWaitMessage(calendar::BookingWaitMessage(order));
    // Hides the wait message on every way out, exceptions included. As the guard runs at the end
    // of the method, the message also covers the two reloads below.
    const auto hide = qScopeGuard([] { core::HideProgress(); });
    // The booking routine opens no question dialog itself: its questions come back through this
    // callback, and an answer other than Yes counts as no.
    const calendar::BookingResult result =
        calendar::BookJobOnResources(order, ResourceName, ResourceId, Start, [](const QString &Question) {
            return core::ShowMessageDialog(Question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes;
        });
    // A booking that was not made and gives no error text ends without a message.
    if (!result.Booked && !result.Error.isEmpty())
        core::ShowMessageDialog(result.Error, core::MsgKind::Error, ui::BtnOK);
    // Both views are reloaded whether or not the booking went through, so that they show what is
    // stored.
    RefreshMaster(false);
    SyncUnBooked();
}

// ---- menus

void TfrmJobCalendar::CaptureMenuTarget(const QPoint &SchedulerPoint)
{
    const ui::TSchedulerHit hit = Scheduler->hitTest(SchedulerPoint);
    // Cleared before the hit is used, so a click on an empty part leaves no target over from the
    // previous menu. The target is kept as keys and a name instead of indexes, so a reload between
    // the click and the command does not redirect it.
    FMenuEvent.clear();
    FMenuResourceId.clear();
    FMenuResourceName.clear();
    m_menuHit = hit;
    if (hit.resource >= 0 && hit.resource < Scheduler->resources().size()) {
        FMenuResourceId = Scheduler->resources().at(hit.resource).key;
        FMenuResourceName = Scheduler->resources().at(hit.resource).name;
        Scheduler->setSelectedResource(hit.resource);
    }
    if (hit.isEvent() && hit.event < Scheduler->events().size()) {
        FMenuEvent = Scheduler->events().at(hit.event).key;
        Scheduler->setSelectedEvent(hit.event);
    }
}

QMenu *TfrmJobCalendar::PrepareSchedulerMenu(const QPoint &SchedulerPoint)
{
    CaptureMenuTarget(SchedulerPoint);
    if (FMenuEvent.isValid()) {
        // The capture has to come first, because GetValueForScript answers from the captured
        // event. The call is repeated here each time the event menu is prepared.
        core::scriptHost().CreateOrderScriptButtons(this, QString(), kCalendarScreenName, pumnuEvent);
        return pumnuEvent;
    }
    const bool overResource = FMenuResourceId.isValid();
    // A new job is created for the resource that was clicked, so these two items need one under
    // the mouse.
    actNewJobFromSelection->setEnabled(overResource);
    actNewJobFromStart->setEnabled(overResource);
    // Depends on a copied allocation alone and not on the resource under the mouse.
    actNewAllocationFromCopy->setEnabled(!FCopyBuffer.isEmpty());
    acNewJobOrder->setEnabled(overResource || FMenuEvent.isValid());
    return pumnuTimeCell;
}

void TfrmJobCalendar::PrepareUnbookedMenu()
{
    actCustomizeFields->setEnabled(!dpUnbooked->isFloating());
}

// Gives one form of "no event", an invalid variant, for a target that was never set and for a null
// key alike, so callers need to test isValid alone.
QVariant TfrmJobCalendar::menuEventKey() const
{
    return FMenuEvent.isValid() && !FMenuEvent.isNull() ? FMenuEvent : QVariant();
}

void TfrmJobCalendar::newJobFromSchedule(bool NoRules, bool FinishToo)
{
    const QString type = resourceTypeOf(FMenuResourceId);
    QString order;
    // With FinishToo false the finish goes over as an invalid date-time, which tells the call that
    // just the start was chosen.
    CreateJobOrderFromSchedule(order, FMenuResourceName, type, Scheduler->selectedStart(),
                               FinishToo ? Scheduler->selectedFinish() : QDateTime(), 0, NoRules);
}

void TfrmJobCalendar::newJobFromSelectedTime()
{
    // The menu item is enabled by the resource alone, so whether the shared new-job action is
    // enabled is tested when the command runs.
    if (!calendarActionEnabled("acJOBCALNewJobOrder"))
        return;
    newJobFromSchedule(false, true);
    // With a check-list filter in force this starts the filter timer, which fires after the
    // command has returned. The start-time command below applies the filter at once instead.
    if (HasCheckListFilterValue())
        tmrFilter->start();
}

void TfrmJobCalendar::newJobFromSelectedTimeNoRules()
{
    newJobFromSchedule(true, true);
}

void TfrmJobCalendar::newJobFromStartTime()
{
    if (!calendarActionEnabled("acJOBCALNewJobOrder"))
        return;
    newJobFromSchedule(false, false);
    // Applying the filter again takes the place of the plain reload, so the calendar does not run
    // both.
    if (HasCheckListFilterValue())
        ApplyCheckListFilterAgain();
    else
        RefreshMaster(false);
}

void TfrmJobCalendar::newAllocationForExistingJob()
{
    QString order;
    common::LookupRecord(QStringLiteral("JOBHEADER"),
                         QStringLiteral("ORDERNUMBER,ORDERDESCRIPTION,CUSTOMER,JOBTYPE,JOBSTYLE,ORDERSTATUS,"
                                        "INVOICESTYLE,ORDERDATE,BOOKINGSTATUS,ORDERSTARTDATE,ORDERFINISHDATE"),
                         QString(),
                         QStringLiteral("Order No,Description,Customer,Job Type,Job Style,Status,Invoice Style,"
                                        "Order Date,Booking Status,Start Date,End Date,"),
                         kCalendarOrderNumber, QString(), QStringLiteral("Select a Job Order"), QString(),
                         QStringLiteral("(BOOKINGSTATUS='Booked In')"), kCalendarOrderNumber, QString(), QString(), QString(),
                         -1, order);
    // The lookup can end the picked number with a semicolon, which is no part of the order number
    // and would spoil the searches that follow.
    if (order.endsWith(QLatin1Char(';')))
        order.chop(1);
    if (order.trimmed().isEmpty()) {
        RefreshMaster(false);
        return;
    }
    const QString type = resourceTypeOf(FMenuResourceId);
    QString task;
    // The count picks the path: none gives a message, one goes on with the task name the call has
    // put into task, and several let the user pick.
    const int tasks = documents::GetSchedulableJobTasks(order, task);
    if (tasks == 0) {
        core::ShowMessageDialog(QStringLiteral("There are no scheduled tasks for this job"), core::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    if (tasks > 1) {
        // A cancelled pick ends the command: no allocation for a task the
        // user did not choose.
        task = common::GetLookupValueWithParam(3022, order);
        if (task.trimmed().isEmpty())
            return;
    }
    // The resource comes from the captured menu target, while the start and finish come from the
    // scheduler's current selection.
    documents::AssignJobTaskResource(order, task, type, FMenuResourceName, 0, false, true, Scheduler->selectedStart(),
                                     Scheduler->selectedFinish());
    RefreshMaster(false);
}

void TfrmJobCalendar::newAllocationFromCopy()
{
    // The same condition that enables the menu item, tested again so that the command also holds
    // when it is run another way.
    if (FCopyBuffer.isEmpty())
        return;
    calendar::NewAllocationFromCopy(FCopyBuffer, resourceTypeOf(FMenuResourceId), FMenuResourceName,
                                    Scheduler->selectedStart(), Scheduler->selectedFinish());
    RefreshMaster(false);
}

void TfrmJobCalendar::goToToday()
{
    Scheduler->goToDate(QDate::currentDate());
}

void TfrmJobCalendar::goToDate()
{
    Scheduler->showGoToDateDialog();
}

void TfrmJobCalendar::openAllocation(const QVariant &SysUniqueId)
{
    if (!SysUniqueId.isValid() || SysUniqueId.isNull())
        return;
    // The allocation screen has to be told whether this is an actual record, which is known from
    // the loaded bars. A key that is not among them opens as an ordinary allocation.
    bool actual = false;
    for (const ui::TSchedulerEvent &e : Scheduler->events())
        if (e.key.toString() == SysUniqueId.toString())
            actual = e.custom.value(kActualRecord).toInt() == 1;
    ShowResourceAllocation(actual, SysUniqueId.toLongLong());
}

void TfrmJobCalendar::openMenuAllocation()
{
    openAllocation(menuEventKey());
}

void TfrmJobCalendar::openTask()
{
    if (menuEventKey().isValid())
        ShowJobTasks(menuEventText("ORDERNUMBER"), menuEventText("TASKNAME"));
}

void TfrmJobCalendar::openJob()
{
    if (menuEventKey().isValid())
        ShowJobOrders(menuEventText("ORDERNUMBER"));
}

void TfrmJobCalendar::openResourceAssignments()
{
    if (!menuEventKey().isValid())
        return;
    // The inquiry takes one text parameter; order and task go in as
    // parameters of a select of their own, never into its text.
    QString result;
    // Order and task are joined with character 1 on both sides of the comparison. Without a
    // separator, order "12" with task "3A" and order "123" with task "A" would both read "123A".
    // The text built for the parameter below has to use the same character.
    const QString sql = QStringLiteral(
        "select ORDERNUMBER as \"Order No\", TASKNAME as \"Task\", RESOURCENAME as \"Name\", RESOURCESTATUS as "
        "\"Status\", RESOURCESTART as \"Start\", RESOURCEFINISH as \"Finish\", SYSUNIQUEID from JOBTASKRESOURCES "
        "where ORDERNUMBER || ascii_char(1) || TASKNAME = :ORDERANDTASK and RESOURCETYPE = 'Employee'");
    common::SelectFromSqlInquiry(sql, QStringLiteral("Resource Assignments"), kKey, 320, 600, false,
                                 menuEventText("ORDERNUMBER") + QChar(1) + menuEventText("TASKNAME"), false, false,
                                 result);
}

// The status is not written through the allocation dataset, so the bars show it after the reload.
// The allocations select leaves out closed tasks, so a bar whose row has become "Closed" is gone
// from the calendar then.
void TfrmJobCalendar::setTaskStatus(const QString &Caption)
{
    if (!menuEventKey().isValid())
        return;
    calendar::SetTaskStatus(menuEventText("ORDERNUMBER"), menuEventText("TASKNAME"), Caption);
    RefreshMaster(false);
}

void TfrmJobCalendar::setTrackingCode()
{
    if (!menuEventKey().isValid())
        return;
    QString code;
    common::LookupRecord(QStringLiteral("JOBWORKFLOWSTATUSES"),
                         QStringLiteral("WORKFLOWSTATUS,STATUSDESCRIPTION,TRACKINGCOLOUR"), QString(),
                         QStringLiteral("Tracking Status,Description,Tracking Colour,"),
                         QStringLiteral("WORKFLOWSTATUS"), QString(), QStringLiteral("Select a Tracking Code"),
                         QString(), QString(), QString(), QString(), QString(), QString(), -1, code);
    // As with the job lookup, a closing semicolon is taken off before the code is used.
    if (code.endsWith(QLatin1Char(';')))
        code.chop(1);
    // A cancelled pick leaves the task as it was, and nothing needs to be reloaded.
    if (code.trimmed().isEmpty())
        return;
    documents::SetJobTaskWorkflowStatus(menuEventText("ORDERNUMBER"), menuEventText("TASKNAME"), code);
    RefreshMaster(false);
}

// Addressed by the allocation's own key, whereas task status and tracking code go by order number
// and task name.
void TfrmJobCalendar::setResourceStatus(const QString &Status)
{
    if (!menuEventKey().isValid())
        return;
    calendar::SetResourceStatus(menuEventKey().toLongLong(), Status);
    RefreshMaster(false);
}

void TfrmJobCalendar::locationMap()
{
    if (menuEventKey().isValid())
        core::ShowLocationMap(menuEventText("ORDERNUMBER"), QStringLiteral("Job"));
}

void TfrmJobCalendar::deleteAllocation()
{
    // locate makes the captured allocation the dataset's current row, which is the one the delete
    // below works on. When it is no longer among the loaded rows the command ends here.
    if (!menuEventKey().isValid() || !qryMaster_->locate(kKey, menuEventKey()))
        return;
    // Actual records stand for recorded work and stay.
    if (qryMaster_->fieldByName(kActualRecord).value().toInt() == 1)
        return;
    // Deleting through the dataset brings in writeDependants, which also takes the resource out of
    // the task's list.
    common::DeleteRecordWithConfirm(*qryMaster_);
}

void TfrmJobCalendar::copyAllocation()
{
    // What this leaves in FCopyBuffer is what enables "New Allocation from Copy" the next time the
    // time-cell menu is prepared.
    if (menuEventKey().isValid())
        calendar::CopyAllocation(menuEventKey().toLongLong(), FCopyBuffer);
}

void TfrmJobCalendar::bookInFromList()
{
    if (!qryUnbooked_->isActive() || qryUnbooked_->isEmpty())
        return;
    FBookingOrderNumber = qryUnbooked_->fieldByName(kCalendarOrderNumber).asString();
    // The booking is done on another screen, so nothing is reloaded here. The flag makes
    // changeEvent do it when the calendar becomes active again.
    FBookingScreenOpened = true;
    ShowJobBooking(FBookingOrderNumber);
}

void TfrmJobCalendar::openListJob()
{
    if (qryUnbooked_->isActive() && !qryUnbooked_->isEmpty())
        ShowJobOrders(qryUnbooked_->fieldByName(kCalendarOrderNumber).asString());
}

void TfrmJobCalendar::customizeListFields()
{
    // The same condition as in PrepareUnbookedMenu: the fields are customized just while the list
    // is docked.
    if (!dpUnbooked->isFloating())
        common::CustomizeListFields(DBUnbookedView);
}

// ---- show, activation, close

void TfrmJobCalendar::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    // The day captions a script set for the planning boards, taken at each
    // showing (an empty list puts the one-line headers back).
    SetResourceDateCaptions(core::run().ResourceDateCaptions.join(QLatin1Char('\n')));
    if (m_shown)
        return;
    // Set before the loading starts, so that a further show event does not run formShow a second
    // time, even after a failure.
    m_shown = true;
    FLoading = true;
    // If formShow throws before it has released the scheduler, this pays the endUpdate still owed
    // to the constructor's beginUpdate; otherwise the calendar would stay frozen. The exchange
    // keeps it from being paid twice.
    const auto done = qScopeGuard([this] {
        FLoading = false;
        if (std::exchange(m_updatesBegun, false))
            Scheduler->endUpdate();
    });
    formShow();
}

void TfrmJobCalendar::formShow()
{
    const common::FirstRow labour =
        common::ReadFirstRow(QStringLiteral("select first 1 NONALLOCATEDEMPLOYEE from LABOURRULES"), {});
    FRules.NonAllocatedEmployee = labour.value(QStringLiteral("NONALLOCATEDEMPLOYEE")).toString();
    const common::FirstRow rules = common::ReadFirstRow(
        QStringLiteral("select first 1 CALENDARDAYSBACK, CALENDARDAYSFORWARD, CALENDARINQUIRYACTIVE, "
                       "CALENDARINQUIRYSQL, ALLOCATIONINQUIRYSQL from JOBCALENDARRULES"),
        {});
    // A null day count reads as 0, and the inquiry counts as active just when its field holds 1.
    FRules.DaysBack = rules.value(QStringLiteral("CALENDARDAYSBACK")).toInt();
    FRules.DaysForward = rules.value(QStringLiteral("CALENDARDAYSFORWARD")).toInt();
    FRules.InquiryActive = rules.value(QStringLiteral("CALENDARINQUIRYACTIVE")).toInt() == 1;
    FRules.CalendarInquirySql = rules.value(QStringLiteral("CALENDARINQUIRYSQL")).toString();
    FRules.AllocationInquirySql = rules.value(QStringLiteral("ALLOCATIONINQUIRYSQL")).toString();

    common::FitFormToWorkArea(this);
    // The layout name has to be the one closeEvent saves under, or the list would not get its
    // saved columns back.
    common::RestoreGridLayout(this, grdUnbooked, DBUnbookedView, QStringLiteral("JobCalendarUnbooked"));
    common::ApplyWorkTimesToScheduler(Scheduler);
    BuildResourceQuery();
    ui::TSchedulerResourceFields resourceFields;
    resourceFields.key = kKey;
    resourceFields.name = QStringLiteral("RESOURCENAME");
    Scheduler->setResources(qryResources_, resourceFields);
    // Opened here just when none of the steps above has done so already.
    if (!qryResources_->isActive())
        qryResources_->open();

    core::scriptHost().CreateOrderScriptButtons(this, QString(), kCalendarScreenName, pumnuEvent);
    // This call names the custom bar by its window title and passes no menu, unlike the one for
    // the event menu. The bar is shown afterwards if it holds any action.
    core::scriptHost().CreateOrderScriptButtons(this, barCustom->windowTitle(),
                                                kCalendarScreenName + QStringLiteral(" Top"), nullptr);
    barCustom->setVisible(!barCustom->actions().isEmpty());
    // Releases the hold begun in the constructor now that work times and resources are set, and
    // before the saved view settings are loaded. The exchange leaves nothing for the guard in
    // showEvent to do.
    if (std::exchange(m_updatesBegun, false))
        Scheduler->endUpdate();
    LoadViewSettings();
    StartViewTimers();
}

void TfrmJobCalendar::changeEvent(QEvent *event)
{
    ui::TScreenForm::changeEvent(event);
    // Goes on just when the calendar becomes the active window, and not before its first show has
    // begun.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_shown)
        return;
    if (core::alertState().AlertsAvailable)
        return;
    const bool bookingOpen = OpenJobBookingScreen() != nullptr;
    // A booking screen counts whether it was opened from this calendar or is simply open now. With
    // neither, coming back to the calendar costs no reload.
    if (!FBookingScreenOpened && !bookingOpen)
        return;
    core::RunHandler([this] {
        RefreshMaster(false);
        SyncUnBooked();
    });
    // While the booking screen stays open, the flag stays up and each return to the calendar
    // reloads it. The first return after it has closed reloads once more and then ends the cycle.
    if (!bookingOpen)
        FBookingScreenOpened = false;
}

void TfrmJobCalendar::closeEvent(QCloseEvent *event)
{
    // Saving comes first, while the view and its columns still stand as the user left them.
    try {
        SaveViewSettings();
        common::SaveGridLayout(this, grdUnbooked, DBUnbookedView, QStringLiteral("JobCalendarUnbooked"));
    } catch (const std::exception &e) {
        // The calendar closes whether or not its layout could be kept.
        qWarning("Tarvane: job calendar layout: %s", e.what());
    }
    if (frmJobCalendar == this)
        frmJobCalendar = nullptr;
    ui::TScreenForm::closeEvent(event);
    // Deferred because this runs inside one of the calendar's own event handlers; deleting it at
    // once would pull the object away under the code still running.
    if (event->isAccepted())
        deleteLater();
}

// ---- opening

TfrmJobCalendar *OpenJobCalendar()
{
    // Null when no calendar is open, so callers have to test the answer.
    return frmJobCalendar.data();
}

void ShowJobCalendar()
{
    // At most one calendar is opened this way: one that is already there is brought forward and
    // nothing new is built.
    if (common::BringFormToFront(frmJobCalendar.data()))
        return;
    // Created without a parent, so nothing else frees it; closeEvent does, through deleteLater.
    auto *calendar = new TfrmJobCalendar();
    calendar->FBookingScreenOpened = false;
    frmJobCalendar = calendar;
    common::PrepareScreen(calendar, -1, QString());
    calendar->show();
}

void RegisterJobCalendarScreen()
{
    // Lets the calendar be opened by name. The arguments are ignored and the answer is an empty
    // variant.
    core::RegisterOpenRoutine(QStringLiteral("ShowJobCalendar"), [](const QVariantList &) {
        ShowJobCalendar();
        return QVariant();
    });
    // The job tasks and job order resources screens reopen the open
    // calendar's allocations after they changed allocation rows.
    SetJobCalendarRefresh([] {
        // The calendar is looked up at each call, so the callback can be registered before any
        // calendar exists and stays good after one is closed. A hidden calendar is not reloaded.
        if (TfrmJobCalendar *calendar = OpenJobCalendar(); calendar && calendar->isVisible())
            calendar->ReopenAllocations();
    });
}

} // namespace jobs
