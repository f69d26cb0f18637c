/*
 * Shows the activity calendar: a scheduler over the open events, a panel for the selected event's
 * additional fields and a list of overdue events. The constructor builds datasets, window and
 * menus in that order and holds scheduler updates back until the first show has applied the saved
 * layout and the resource filter. Edits go through the event dataset, whose post hook notes the
 * saved key and starts a timer; the timer's handler then brings reminders, that row and the
 * overdue list up to date. Export and mail share one table of output kinds.
 */
#include "crm/calendar/frmactivities.h"

#include "common/gridexports.h"
#include "common/gridlayouts.h"
#include "common/rowreads.h"
#include "common/resourceids.h"
#include "common/screenprep.h"
#include "common/additionalfields.h"
#include "common/datasetops.h"
#include "common/frmeventeditor.h"
#include "core/additionalfieldeditors.h"
#include "platform/settings/settings.h"
#include "platform/ui/verticalgrid.h"
#include "common/workweek.h"
#include "core/gridprinting.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "crm/calendar/activityreminders.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/scheduler.h"
#include "platform/ui/schedulereditor.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace crm {

namespace {

// Points at the open calendar, or is null. QPointer clears itself when the object is destroyed, so
// a later open does not meet a dangling pointer.
QPointer<TfrmActivities> frmActivities;

const QString kKey = QStringLiteral("SYSUNIQUEID");
const QString kResourceIds = QStringLiteral("ACTIVITYRESOURCEIDS");
const QString kMarker = QStringLiteral("[ADDINFO]");
const QString kAdditionalModule = QStringLiteral("Activity Events");
// The panel's height, per workstation, under the calendar's store name.
const QString kPanelHeightKey = QStringLiteral("\\SOFTWARE\\Tarvane\\ActivityCalendar\\AdditionalFieldsHeight");

// The coalesce makes an event with a null ACTIVITYCOMPLETE count as open; a plain <> 1 would drop
// it, since a comparison with null is not true in SQL.
const QString kEventsSql = QStringLiteral(
    "select SYSUNIQUEID, ACTIVITYPARENTID, ACTIVITYTYPE, ACTIVITYSTART, ACTIVITYSTARTDATE, ACTIVITYSTARTTIME, "
    "ACTIVITYFINISH, ACTIVITYFINISHDATE, ACTIVITYFINISHTIME, ACTIVITYOPTIONS, ACTIVITYCAPTION, "
    "ACTIVITYRESOURCETYPE, ACTIVITYLOCATION, ACTIVITYMESSAGE, ACTIVITYREMINDER, ACTIVITYSTATE, ACTIVITYSTATUS, "
    "ACTIVITYLABELCOLOR, ACTIVITYLABELCAPTION, ACTIVITYCONTACTNAME, ACTIVITYCONTACTTYPE, ACTIVITYCOMPANYLINKEDTO, "
    "ACTIVITYCONTACTPHONE, ACTIVITYCONTACTMOBILE, ACTIVITYCONTACTEMAIL, ACTIVITYRESOURCEIDS, ACTIVITYRESOURCEID, "
    "ACTIVITYCOMPLETE, ADDITIONALFIELD_1, ADDITIONALFIELD_2, ADDITIONALFIELD_3, ADDITIONALFIELD_4, "
    "ADDITIONALFIELD_5, ADDITIONALFIELD_6, ADDITIONALFIELD_7, ADDITIONALFIELD_8, ADDITIONALDATEFIELD_1, "
    "ADDITIONALDATEFIELD_2, ADDITIONALDATEFIELD_3, ADDITIONALDATEFIELD_4, ADDITIONALDATEFIELD_5, "
    "ADDITIONALDATEFIELD_6, ADDITIONALDATEFIELD_7, ADDITIONALDATEFIELD_8, SYSDATECREATED, SYSDATEMODIFIED, "
    "SYSUSERCREATED, SYSUSERMODIFIED from ACTIVITYMASTER where coalesce(ACTIVITYCOMPLETE, 0) <> 1");

// A null RESOURCESTATUS is kept in the same way. RunResourceFilter adds its type condition with a
// leading "and", so this text must keep a where clause for it to join.
const QString kResourcesSql = QStringLiteral(
    "select SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, RESOURCENUMBER, DEPARTMENTCODE, "
    "RESOURCESTARTDATE, RESOURCENOTES, EMPLOYEETITLE, EMPLOYEEFIRSTNAME, EMPLOYEELASTNAME, EMPLOYEEPOSITION, "
    "EMPLOYEEPHONE, EMPLOYEEFAX, EMPLOYEEEMAIL, EMPLOYEEMOBILE, ISSALESPERSON, ISBUYER, EMERGENCYCONTACT, "
    "EMERGENCYPHONE1, EMERGENCYPHONE2, ANNUALLEAVEDAYS, ANNUALSICKDAYS from RESOURCEMASTER "
    "where coalesce(RESOURCESTATUS, '') <> 'InActive' order by SYSUNIQUEID");

// An event without a finish fails the comparison and so is not overdue, and one whose
// ACTIVITYSTATE is 0 or null is left out too. CURDATE carries date and time, so an event that
// ended an hour ago already counts.
const QString kOverdueSql = QStringLiteral(
    "select ACTIVITYSTART, ACTIVITYFINISH, ACTIVITYCAPTION, ACTIVITYRESOURCEID, SYSUNIQUEID, ACTIVITYSTATE, "
    "ACTIVITYRESOURCEIDS from ACTIVITYMASTER where ACTIVITYFINISH < :CURDATE and coalesce(ACTIVITYSTATE, 0) <> 0 "
    "and coalesce(ACTIVITYCOMPLETE, 0) <> 1");

// What an export writes and a mail says; the companion is a second file of
// the same name sent with it.
struct OutputKind {
    const char *caption;
    const char *subject;
    const char *companion;
};
// The position in this table is the Output number: the menus pass it to ExportCalendarAs, which
// hands it on to the grid export. Reordering the entries therefore changes which number goes with
// which caption. The captions also end up in the action names, such as mnuEmailPDF.
constexpr OutputKind kOutputs[] = {
    {"PDF", "PDF Document Attached", ""}, {"XLS", "XLS Document Attached", ""},
    {"HTML", "HTML Document Attached", ""}, {"XML", "XML Document Attached", ".xsl"},
    {"CSV", "CSV Document Attached", ""},
};

// The style sheet a mailed XML export travels with: its rows (or events)
// as a table, their fields as the columns.
const char kXmlStyleSheet[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "  <xsl:template match=\"/table\">\n"
    "    <html><body><table border=\"1\">\n"
    "      <tr><xsl:for-each select=\"*[1]/field\"><th><xsl:value-of select=\"@name\"/></th></xsl:for-each></tr>\n"
    "      <xsl:for-each select=\"*\"><tr><xsl:for-each select=\"field\"><td><xsl:value-of select=\".\"/></td>"
    "</xsl:for-each></tr></xsl:for-each>\n"
    "    </table></body></html>\n"
    "  </xsl:template>\n"
    "</xsl:stylesheet>\n";

// The menus connect to triggered, which QAction emits for a user's choice but not for setChecked,
// so code can tick such an item without running its handler.
QAction *toggle(QObject *Owner, const char *Name, const QString &Text, bool Down = false)
{
    auto *a = new QAction(Text, Owner);
    a->setObjectName(QLatin1String(Name));
    a->setCheckable(true);
    a->setChecked(Down);
    return a;
}

QAction *command(QObject *Owner, const char *Name, const QString &Text)
{
    auto *a = new QAction(Text, Owner);
    a->setObjectName(QLatin1String(Name));
    return a;
}

// The button takes its text from the menu's title once, here, so the title has to be set before
// this call. InstantPopup opens the menu on a plain click, as the button has no action of its own.
void menuButton(QToolBar *Bar, QMenu *Menu, const char *Name)
{
    auto *button = new QToolButton(Bar);
    button->setObjectName(QLatin1String(Name));
    button->setMenu(Menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setText(Menu->title());
    Bar->addWidget(button);
}

} // namespace

int DefaultActivityLabelColour()
{
    // Red sits in the low byte: 132 + 158 * 256 + 228 * 65536 = 14982788. QRgb has blue lowest
    // instead, so the two forms can't be compared without conversion.
    return 132 | (158 << 8) | (228 << 16);
}

QStringList BuildResourceLines(const QList<TResourceArrangement> &Resources)
{
    QStringList lines;
    // Visibility lines for all resources come first, then the positions: Anna, shown and in first
    // place, gives Resource_Anna=1 and ResourceIndex_Anna=0. ApplyExtraLines parses these
    // prefixes, so both sides must change together.
    for (const TResourceArrangement &r : Resources)
        lines << QStringLiteral("Resource_%1=%2").arg(r.name, r.visible ? QStringLiteral("1") : QStringLiteral("0"));
    for (const TResourceArrangement &r : Resources)
        lines << QStringLiteral("ResourceIndex_%1=%2").arg(r.name).arg(r.position);
    return lines;
}

// The build order matters: the window binds its grids to the datasets, the menus fill the QMenu
// objects the window made, and bindScheduler needs both the scheduler and the datasets. The
// datasets are opened last, when their hooks and bindings are in place.
TfrmActivities::TfrmActivities(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmActivities"), QStringLiteral("Activity Calendar"), parent)
{
    ui::ScreenDeclaration declaration;
    declaration.masterActions = false;
    declare(declaration, common::companyScreenContext());
    pcMaster->hide();
    resize(1280, 700);

    const auto timer = [this](const char *Name, int Interval) {
        auto *t = new QTimer(this);
        t->setObjectName(QLatin1String(Name));
        t->setInterval(Interval);
        // A start while a single-shot timer is running begins its interval again, so several saves
        // in quick succession end in one run of the upkeep.
        t->setSingleShot(true);
        return t;
    };
    tmrExtraLines = timer("tmrExtraLines", 50);
    tmrReminders = timer("tmrReminders", 300);
    tmrShowAll = timer("tmrShowAll", 100);
    connect(tmrExtraLines, &QTimer::timeout, this, [this] {
        // The lines are for the scheduler as the show left it.
        if (FShowing) {
            // formShow starts this timer itself; if it fires while the show is still running, it
            // waits another 50 ms and looks again.
            tmrExtraLines->start();
            return;
        }
        core::RunHandler([this] { ApplyExtraLines(); });
    });
    connect(tmrReminders, &QTimer::timeout, this, [this] { core::RunHandler([this] { RunReminderUpkeep(); }); });
    connect(tmrShowAll, &QTimer::timeout, this, [this] {
        core::RunHandler([this] {
            // Ticks the types that are off and runs the filter again. The filter is called
            // directly because setChecked does not emit triggered.
            for (QAction *type : {mnuEmployee, mnuAsset})
                if (!type->isChecked()) {
                    type->setChecked(true);
                    RunResourceFilter();
                }
        });
    });

    buildDataSets();
    buildWindow();
    buildMenus();
    bindScheduler();

    // Creating: the events and resources, their texts kept for the filter,
    // the anchor today and the overdue list as of now. The scheduler reads
    // them once, when the show is over.
    Scheduler->beginUpdate();
    // Remembers that one endUpdate is owed. The first show pays it, or the destructor when the
    // calendar is never shown; the exchange there clears the flag so that it is not paid twice.
    m_updatesBegun = true;
    qryMaster_->open();
    // Taken before the first filter run, so it stays the unfiltered text that RunResourceFilter
    // starts from.
    FResourceSql = qryResources_->selectSql();
    qryResources_->open();
    AnchorDate = QDate::currentDate();
    FOverdueSql = kOverdueSql;
    ReopenOverdue();
}

TfrmActivities::~TfrmActivities()
{
    if (std::exchange(m_updatesBegun, false))
        Scheduler->endUpdate();
    // The check keeps a calendar that is going away from clearing the pointer to a newer one.
    if (frmActivities == this)
        frmActivities = nullptr;
}

void TfrmActivities::buildDataSets()
{
    ui::DataSetDecl events;
    events.selectSql = kEventsSql;
    events.updateTable = QStringLiteral("ACTIVITYMASTER");
    events.fetchSize = 0;
    qryMaster_ = addDataSet(QStringLiteral("qryMaster_"), events);
    qryMaster_->onNewRecord = [](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ACTIVITYCOMPLETE")).setValue(false);
    };
    qryMaster_->beforePost = [](db::DataSet &d) {
        // The adjustments below are for new rows. A later edit posts as it stands, so a state or
        // colour chosen afterwards is not overruled.
        if (d.state() != db::DataSetState::Insert)
            return;
        // A whole-day event keeps the day busy; a bar with the default
        // label takes the calendar's own colour.
        const QDateTime start = d.fieldByName(QStringLiteral("ACTIVITYSTART")).value().toDateTime();
        const QDateTime finish = d.fieldByName(QStringLiteral("ACTIVITYFINISH")).value().toDateTime();
        // Whole-day means midnight to a later midnight: 3 May 00:00 to 4 May 00:00 qualifies, 3
        // May 00:00 to 3 May 23:59 does not, nor does an empty span.
        const bool allDay = start.isValid() && finish.isValid() && finish > start && start.time() == QTime(0, 0)
                            && finish.time() == QTime(0, 0);
        if (allDay)
            d.fieldByName(QStringLiteral("ACTIVITYSTATE")).setValue(2);
        db::Field &label = d.fieldByName(QStringLiteral("ACTIVITYLABELCOLOR"));
        const int stored = label.value().toInt();
        const QRgb schedulerDefault = ui::TScheduler::kDefaultLabelColour;
        // The scheduler's default is a QRgb, so its channels are put into the stored order, red
        // lowest, before the two are compared.
        const int defaultStored =
            qRed(schedulerDefault) | (qGreen(schedulerDefault) << 8) | (qBlue(schedulerDefault) << 16);
        if (label.isNull() || stored == 0 || stored == defaultStored)
            label.setValue(DefaultActivityLabelColour());
    };
    // The reminders are not written inside the post: the key is noted, and the timer runs the work
    // once control is back in the event loop. Bars moved or resized take the same path through
    // eventChanged.
    qryMaster_->afterPost = [this](db::DataSet &d) {
        FSavedEvent = d.fieldByName(kKey).value().toLongLong();
        tmrReminders->start();
    };
    qryMaster_->afterDelete = [this](db::DataSet &) { ReopenOverdue(); };

    ui::DataSetDecl additional;
    // A second dataset on the same table, holding just the selected event, so the panel can edit
    // and post its fields without moving the current row of qryMaster_.
    additional.selectSql = QStringLiteral("select * from ACTIVITYMASTER where SYSUNIQUEID = :SCREENPARAM");
    additional.updateTable = QStringLiteral("ACTIVITYMASTER");
    additional.fetchSize = 0;
    qryAdditional_ = addDataSet(QStringLiteral("qryAdditional_"), additional);
    // The panel edits the one row it shows: it adds and deletes none.
    qryAdditional_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    qryAdditional_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };

    ui::DataSetDecl resources;
    resources.selectSql = kResourcesSql;
    resources.fetchSize = 0;
    qryResources_ = addDataSet(QStringLiteral("qryResources_"), resources);

    ui::DataSetDecl overdue;
    overdue.selectSql = kOverdueSql;
    overdue.fetchSize = 0;
    qryOverdue_ = addDataSet(QStringLiteral("qryOverdue_"), overdue);
}

void TfrmActivities::buildWindow()
{
    // The cast is unchecked: the base form's layout must be a QVBoxLayout by the time this runs.
    // Index 0 places the toolbar above whatever that layout already holds.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    auto *bar = new QToolBar(QStringLiteral("Standard"), this);
    bar->setObjectName(QStringLiteral("barStandard"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    outer->insertWidget(0, bar);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splCalendar"));
    outer->addWidget(split, 1);
    splAdditional = new QSplitter(Qt::Vertical, split);
    splAdditional->setObjectName(QStringLiteral("splAdditional"));
    Scheduler = new ui::TScheduler(splAdditional);
    Scheduler->setObjectName(QStringLiteral("Scheduler"));
    splAdditional->addWidget(Scheduler);
    cvAdditionalFields = new ui::TDBVerticalGrid(QStringLiteral("cvAdditionalFields"), splAdditional);
    cvAdditionalFields->setDataSet(qryAdditional_);
    // Stays disabled until SyncAdditionalFields has opened a row for a selected event.
    cvAdditionalFields->setEnabled(false);
    cvAdditionalFields->hide();
    splAdditional->addWidget(cvAdditionalFields);
    splAdditional->setStretchFactor(0, 1);
    split->addWidget(splAdditional);
    // Leaving the panel posts what was typed there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *Old, QWidget *Now) {
        // Moving between cells of the panel posts nothing, because the new widget is still inside
        // it. Now is null when focus leaves the application, which counts as leaving the panel as
        // well.
        if (Old && cvAdditionalFields->isAncestorOf(Old) && !(Now && cvAdditionalFields->isAncestorOf(Now)))
            core::RunHandler([this] { PostAdditionalFields(); });
    });

    auto *side = new QWidget(split);
    side->setObjectName(QStringLiteral("pnlOverdue"));
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel(QStringLiteral("Overdue Events"), side));
    grdOverdue = new ui::TGrid(QStringLiteral("grdOverdue"), side);
    DBOverdueView = grdOverdue->addTableView(QStringLiteral("DBOverdueView"));
    DBOverdueView->setDataSet(qryOverdue_);
    DBOverdueView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBOverdueView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBOverdueView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Read-only and in its own order; typing finds a row.
    DBOverdueView->columnSorting = false;
    DBOverdueView->columnFiltering = false;
    DBOverdueView->optionsChanged();
    DBOverdueView->addColumn(QStringLiteral("ACTIVITYCAPTION"), QStringLiteral("Description"), 160);
    for (const auto &[field, caption] : {std::pair{"ACTIVITYSTART", "Start"}, std::pair{"ACTIVITYFINISH", "Finish"}}) {
        ui::TGridColumn *column = DBOverdueView->addColumn(QLatin1String(field), QLatin1String(caption), 130);
        column->displayFormat = QStringLiteral("dd/MM/yyyy hh:mm AP");
    }
    sideLayout->addWidget(grdOverdue, 1);
    split->addWidget(side);
    split->setStretchFactor(0, 1);
    split->setSizes({1000, 280});
    connect(DBOverdueView, &QAbstractItemView::clicked, this,
            [this] { core::RunHandler([this] { OverdueRowClicked(); }); });

    mnuPrint = new QMenu(QStringLiteral("Print"), this);
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuEmail = new QMenu(QStringLiteral("Email"), this);
    mnuEmail->setObjectName(QStringLiteral("mnuEmail"));
    mnuExport = new QMenu(QStringLiteral("Export"), this);
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuResources = new QMenu(QStringLiteral("Resources"), this);
    mnuResources->setObjectName(QStringLiteral("mnuResources"));
    mnuView = new QMenu(QStringLiteral("View"), this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    for (const auto &[menu, name] : {std::pair{mnuPrint, "btnPrint"}, std::pair{mnuEmail, "btnEmail"},
                                     std::pair{mnuExport, "btnExport"}, std::pair{mnuResources, "btnResources"},
                                     std::pair{mnuView, "btnView"}})
        menuButton(bar, menu, name);
}

void TfrmActivities::buildMenus()
{
    // ---- "Print"
    QAction *preview = command(this, "mnuPreview", QStringLiteral("Preview"));
    QAction *printer = command(this, "mnuPrinter", QStringLiteral("Printer"));
    mnuPrint->addActions({preview, printer});
    connect(preview, &QAction::triggered, this, [this] { core::RunHandler([this] { core::PrintSchedule(Scheduler, true); }); });
    connect(printer, &QAction::triggered, this, [this] { core::RunHandler([this] { core::PrintSchedule(Scheduler, false); }); });

    // ---- "Email" and "Export"
    for (int i = 0; i < int(std::size(kOutputs)); ++i) {
        const QString kind = QLatin1String(kOutputs[i].caption);
        QAction *mail = mnuEmail->addAction(QStringLiteral("as ") + kind);
        mail->setObjectName(QStringLiteral("mnuEmail") + kind);
        connect(mail, &QAction::triggered, this, [this, i] { core::RunHandler([this, i] { EmailCalendarAs(i); }); });
        QAction *file = mnuExport->addAction(QStringLiteral("as ") + kind);
        file->setObjectName(QStringLiteral("mnuExport") + kind);
        connect(file, &QAction::triggered, this, [this, i] { core::RunHandler([this, i] { ExportCalendarAs(i, false); }); });
    }

    // ---- "Resources"
    QMenu *groupBy = mnuResources->addMenu(QStringLiteral("Group By"));
    groupBy->setObjectName(QStringLiteral("mnuGroupBy"));
    // A QActionGroup is exclusive by default, so choosing one grouping unticks the others.
    auto *groupings = new QActionGroup(this);
    const std::tuple<const char *, const char *, ui::SchedulerGrouping> groupItems[] = {
        {"mnuGroupByNone", "None", ui::SchedulerGrouping::None},
        {"mnuGroupByResource", "Resource", ui::SchedulerGrouping::Resource},
        {"mnuGroupByDate", "Date", ui::SchedulerGrouping::Date}};
    for (const auto &[name, text, grouping] : groupItems) {
        QAction *item = toggle(this, name, QLatin1String(text), grouping == ui::SchedulerGrouping::Resource);
        groupings->addAction(item);
        groupBy->addAction(item);
        connect(item, &QAction::triggered, this, [this, g = grouping] { Scheduler->setGrouping(g); });
    }
    QAction *layoutEditor = command(this, "mnuResourcesLayout", QStringLiteral("Resources Layout editor..."));
    mnuResources->addAction(layoutEditor);
    connect(layoutEditor, &QAction::triggered, this, [this] { Scheduler->showResourcesLayoutEditor(); });
    sedtResourcesPerPage = new QSpinBox(this);
    sedtResourcesPerPage->setObjectName(QStringLiteral("sedtResourcesPerPage"));
    sedtResourcesPerPage->setRange(0, 1000);
    auto *perPageRow = new QWidget(mnuResources);
    auto *perPageLayout = new QHBoxLayout(perPageRow);
    perPageLayout->setContentsMargins(6, 2, 6, 2);
    perPageLayout->addWidget(new QLabel(QStringLiteral("Resources Per Page"), perPageRow));
    perPageLayout->addWidget(sedtResourcesPerPage);
    auto *perPage = new QWidgetAction(mnuResources);
    perPage->setDefaultWidget(perPageRow);
    mnuResources->addAction(perPage);
    connect(sedtResourcesPerPage, &QSpinBox::valueChanged, this, [this](int Count) {
        // The box accepts 0, but it is ignored here, so the scheduler keeps its present count.
        if (Count != 0)
            Scheduler->setResourcesPerPage(Count);
    });
    connect(mnuResources, &QMenu::aboutToShow, this, [this] {
        // The box is filled from the scheduler whenever the menu opens; without the blocker,
        // setValue would emit valueChanged and write the count straight back.
        const QSignalBlocker quiet(sedtResourcesPerPage);
        sedtResourcesPerPage->setValue(Scheduler->resourcesPerPage());
    });
    mnuResources->addSeparator();
    // Employees are what the calendar lists first.
    mnuEmployee = toggle(this, "mnuEmployee", QStringLiteral("Employee"), true);
    // These two stand outside an action group, so both can be ticked at once; RunResourceFilter
    // deals with neither being ticked.
    mnuAsset = toggle(this, "mnuAsset", QStringLiteral("Asset"));
    mnuResources->addActions({mnuEmployee, mnuAsset});
    for (QAction *type : {mnuEmployee, mnuAsset})
        connect(type, &QAction::triggered, this, [this] { core::RunHandler([this] { RunResourceFilter(); }); });

    // ---- "View"
    auto *views = new QActionGroup(this);
    mnuDay = toggle(this, "mnuDay", QStringLiteral("Day"), true);
    mnuWorkingDays = toggle(this, "mnuWorkingDays", QStringLiteral("Working Days"));
    mnuWeek = toggle(this, "mnuWeek", QStringLiteral("Week"));
    mnuMonth = toggle(this, "mnuMonth", QStringLiteral("Month"));
    mnuTimeLine = toggle(this, "mnuTimeLine", QStringLiteral("Time Line"));
    // Day and Working Days use the same scheduler view; the flag makes SwitchView select the work
    // days of the week instead of a single day.
    const std::tuple<QAction *, ui::SchedulerView, bool> viewItems[] = {
        {mnuDay, ui::SchedulerView::Day, false},
        {mnuWorkingDays, ui::SchedulerView::Day, true},
        {mnuWeek, ui::SchedulerView::Week, false},
        {mnuMonth, ui::SchedulerView::Month, false},
        {mnuTimeLine, ui::SchedulerView::TimeLine, false}};
    for (const auto &[item, view, working] : viewItems) {
        views->addAction(item);
        mnuView->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, v = view, w = working] { core::RunHandler([&] { SwitchView(v, w); }); });
    }
    mnuGoToDate = command(this, "mnuGoToDate", QStringLiteral("Goto Date"));
    mnuGoToDate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuGoToDate->setShortcutContext(Qt::WindowShortcut);
    // Added to the form as well as to the menu, so that Ctrl+G works while the menu is closed.
    addAction(mnuGoToDate);
    mnuView->addAction(mnuGoToDate);
    connect(mnuGoToDate, &QAction::triggered, this, [this] {
        const QList<QDate> days = Scheduler->selectedDays();
        Scheduler->showGoToDateDialog(days.isEmpty() ? QDate() : days.first());
    });
    QMenu *position = mnuView->addMenu(QStringLiteral("View Position"));
    position->setObjectName(QStringLiteral("mnuViewPosition"));
    auto *positions = new QActionGroup(this);
    QAction *atLeft = toggle(this, "mnuViewAtLeft", QStringLiteral("at Left"), true);
    QAction *atRight = toggle(this, "mnuViewAtRight", QStringLiteral("at Right"));
    for (QAction *a : {atLeft, atRight}) {
        positions->addAction(a);
        position->addAction(a);
    }
    connect(atLeft, &QAction::triggered, this, [this] { Scheduler->setViewPosition(ui::SchedulerViewPosition::Left); });
    connect(atRight, &QAction::triggered, this, [this] { Scheduler->setViewPosition(ui::SchedulerViewPosition::Right); });
}

void TfrmActivities::bindScheduler()
{
    ui::TSchedulerEventFields fields;
    fields.key = kKey;
    fields.caption = QStringLiteral("ACTIVITYCAPTION");
    fields.start = QStringLiteral("ACTIVITYSTART");
    fields.finish = QStringLiteral("ACTIVITYFINISH");
    fields.labelColour = QStringLiteral("ACTIVITYLABELCOLOR");
    fields.location = QStringLiteral("ACTIVITYLOCATION");
    fields.message = QStringLiteral("ACTIVITYMESSAGE");
    fields.options = QStringLiteral("ACTIVITYOPTIONS");
    fields.type = QStringLiteral("ACTIVITYTYPE");
    fields.resourceKey = kResourceIds;
    fields.state = QStringLiteral("ACTIVITYSTATE");
    // The contact and completion are the event's custom fields, which the
    // event editor shows and edits: it takes them from the event's row
    // (valuesOf), as the bars need none of them.
    Scheduler->setEvents(qryMaster_, fields);
    ui::TSchedulerResourceFields resourceFields;
    resourceFields.key = kKey;
    resourceFields.name = QStringLiteral("RESOURCENAME");
    Scheduler->setResources(qryResources_, resourceFields);
    Scheduler->showEventsWithoutResource = true;
    // Several resources to an event: ACTIVITYRESOURCEIDS holds "101,205".
    Scheduler->resourceKeySeparator = QLatin1Char(',');
    Scheduler->setGrouping(ui::SchedulerGrouping::Resource);
    Scheduler->setDateNavigatorVisible(true);
    Scheduler->setView(ui::SchedulerView::Day);
    // An event of no resource shows the first picture of the event list:
    // a figure with nobody in it.
    QPixmap nobody(16, 16);
    nobody.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is used. drawArc counts in sixteenths
        // of a degree, so 180 * 16 draws a half circle for the shoulders.
        QPainter p(&nobody);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(96, 96, 96), 1.5, Qt::DashLine));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.drawArc(QRectF(2, 9, 12, 12), 0, 180 * 16);
    }
    Scheduler->setEventImages({nobody});
    Scheduler->eventImageIndex = [this](const ui::TSchedulerEvent &e) {
        const QVariant keys = e.resourceKey;
        bool any = false;
        // The resource key may be a list or a single value; a single one is wrapped so that one
        // loop serves both.
        const QVariantList list = keys.metaType().id() == QMetaType::QVariantList ? keys.toList() : QVariantList{keys};
        for (const QVariant &k : list)
            any = any || Scheduler->resourceIndexOf(k) >= 0;
        // One known resource is enough for no picture: keys 101 and 205 with just 205 loaded give
        // -1. Otherwise index 0 picks the empty figure, whether the event has no ids or has ids
        // that are not among the loaded resources.
        return any ? -1 : 0;
    };
    connect(Scheduler, &ui::TScheduler::selectionChanged, this,
            [this] { core::RunHandler([this] { SyncAdditionalFields(); }); });
    connect(Scheduler, &ui::TScheduler::eventDoubleClicked, this,
            [this](int Event) { core::RunHandler([this, Event] { EditEvent(Event); }); });
    pumnuEvent = new QMenu(this);
    pumnuEvent->setObjectName(QStringLiteral("pumnuEvent"));
    QAction *open = command(this, "mnuOpenEvent", QStringLiteral("Open"));
    QAction *series = command(this, "mnuEditSeries", QStringLiteral("Edit Series"));
    QAction *remove = command(this, "mnuDeleteEvent", QStringLiteral("Delete"));
    // Recurring events are not offered: an event is its own series.
    pumnuEvent->addActions({open, series, remove});
    QMenu *pumnuTimeCell = new QMenu(this);
    pumnuTimeCell->setObjectName(QStringLiteral("pumnuTimeCell"));
    QAction *newEvent = command(this, "mnuNewEvent", QStringLiteral("New Event"));
    pumnuTimeCell->addAction(newEvent);
    connect(newEvent, &QAction::triggered, this, [this] { core::RunHandler([this] { NewEvent(); }); });
    // Open and Edit Series share one handler, which asks for the selected event at the moment of
    // the click.
    for (QAction *a : {open, series})
        connect(a, &QAction::triggered, this,
                [this] { core::RunHandler([this] { EditEvent(Scheduler->selectedEvent()); }); });
    connect(remove, &QAction::triggered, this,
            [this] { core::RunHandler([this] { DeleteEvent(Scheduler->selectedEvent()); }); });
    connect(Scheduler, &ui::TScheduler::contextMenuRequested, this,
            [this, pumnuTimeCell](const ui::TSchedulerHit &Hit, const QPoint &Global) {
                (Hit.isEvent() ? pumnuEvent : pumnuTimeCell)->popup(Global);
            });
    // A bar moved or resized is written at once; its reminders follow.
    connect(Scheduler, &ui::TScheduler::eventChanged, this, [this](int Event) {
        if (Event >= 0 && Event < int(Scheduler->events().size())) {
            FSavedEvent = Scheduler->events().at(Event).key.toLongLong();
            tmrReminders->start();
        }
    });
}

// ---- showing and closing

void TfrmActivities::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    // Qt sends a show event again when a minimised or hidden window comes back, so the set-up is
    // tied to the first one.
    if (m_shown)
        return;
    m_shown = true;
    FShowing = true;
    // Runs however the function is left, an exception included, so the scheduler is not left
    // frozen and the extra lines are not held back for good.
    const auto done = qScopeGuard([this] {
        FShowing = false;
        if (std::exchange(m_updatesBegun, false))
            Scheduler->endUpdate();
    });
    formShow();
}

// The saved layout is loaded before the filter reopens the resources. The resource lines wait for
// the timer, since they look up resources by name in the list the scheduler has once the show is
// over.
void TfrmActivities::formShow()
{
    common::FitFormToWorkArea(this);
    const QString addInfo = common::LoadSchedulerLayout(Scheduler, 1);
    // As an example, [ADDINFO]Resource_Anna=1 followed by a carriage return and
    // ResourceIndex_Anna=0 yields two lines; the split takes carriage returns, line feeds or runs
    // of both and drops empty parts.
    FExtraLines.clear();
    // Without the marker the text is the scheduler's own: no extra lines.
    if (addInfo.startsWith(kMarker))
        FExtraLines = addInfo.mid(kMarker.size()).split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                        Qt::SkipEmptyParts);
    tmrExtraLines->start();
    common::ApplyWorkTimesToScheduler(Scheduler);
    RunResourceFilter();
    if (common::AdditionalFieldsExist(kAdditionalModule)) {
        core::CreateAddVGRows(cvAdditionalFields, kAdditionalModule);
        cvAdditionalFields->show();
        const int height = settings::readValue(settings::Hive::CurrentUser, kPanelHeightKey, 0).toInt();
        // With a splitter 600 high and a saved height of 550, the panel is capped at 500 and the
        // scheduler keeps 100; with nothing saved the panel gets a quarter, 150. The floor of 400
        // keeps both sizes positive when the splitter has no proper height yet.
        const int total = qMax(splAdditional->height(), 400);
        const int panel = height > 0 ? qMin(height, total - 100) : total / 4;
        splAdditional->setSizes({total - panel, panel});
    } else {
        cvAdditionalFields->hide();
    }
}

void TfrmActivities::SyncAdditionalFields()
{
    // isHidden reports an explicit hide, so the panel of a form that is not on screen yet still
    // counts as in use.
    if (cvAdditionalFields->isHidden())
        return;
    // The previous event's row is posted first, because the dataset is closed below to make way
    // for the newly selected event.
    PostAdditionalFields();
    if (qryAdditional_->isEditing())
        return; // the row could not be posted: it stays for the user
    qryAdditional_->close();
    const int event = Scheduler->selectedEvent();
    if (event >= 0 && event < int(Scheduler->events().size())) {
        qryAdditional_->setParam(QStringLiteral("SCREENPARAM"), Scheduler->events().at(event).key);
        qryAdditional_->open();
        cvAdditionalFields->setEnabled(true);
    } else {
        cvAdditionalFields->setEnabled(false);
    }
}

void TfrmActivities::PostAdditionalFields()
{
    // Focus changes, selection changes and closing all call this, so it must do nothing when no
    // edit is pending.
    if (qryAdditional_->isEditing())
        common::PostDataSetWithRetry(*qryAdditional_);
}

void TfrmActivities::closeEvent(QCloseEvent *event)
{
    // An error in one step skips the steps after it, so pending data is posted before the panel
    // height and the layout are written.
    try {
        if (qryMaster_->isEditing())
            qryMaster_->post();
        PostAdditionalFields();
        if (!cvAdditionalFields->isHidden())
            settings::writeValue(settings::Hive::CurrentUser, kPanelHeightKey, cvAdditionalFields->height());
        saveLayout();
    } catch (const std::exception &e) {
        // The calendar closes whether or not its layout could be kept.
        qWarning("Tarvane: activity calendar layout: %s", e.what());
    }
    // Cleared now, as deleteLater destroys the form only when the event loop runs again; a
    // calendar opened in between must be a new one.
    if (frmActivities == this)
        frmActivities = nullptr;
    ui::TScreenForm::closeEvent(event);
    // The base class may refuse the close, and a form that stays open must not be deleted.
    if (event->isAccepted())
        deleteLater();
}

void TfrmActivities::resizeEvent(QResizeEvent *event)
{
    ui::TScreenForm::resizeEvent(event);
    // Moved to another monitor: the bars follow its pixel density.
    common::ScaleBarManagerToMonitor(this);
}

void TfrmActivities::saveLayout()
{
    common::SaveSchedulerLayout(Scheduler, 1, CurrentResourceLines().join(QLatin1Char('\r')));
}

QStringList TfrmActivities::CurrentResourceLines() const
{
    // The list holds resource indices in display order, so indexOf(r) turns it round into the
    // place of resource r: with 2, 0, 1, resource 0 has position 1. A resource missing from it
    // gets -1, which ApplyExtraLines raises to 0.
    const QList<int> order = Scheduler->orderedResources();
    QList<TResourceArrangement> arranged;
    for (int r = 0; r < int(Scheduler->resources().size()); ++r) {
        const ui::TSchedulerResource &resource = Scheduler->resources().at(r);
        arranged.append({resource.name, resource.visible, int(order.indexOf(r))});
    }
    return BuildResourceLines(arranged);
}

void TfrmActivities::ApplyExtraLines()
{
    // The lines are first sorted into two tables by resource name and then applied, so their order
    // in the text does not matter; a repeated name keeps its last value.
    QHash<QString, QString> shown, positions;
    for (const QString &line : FExtraLines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq), value = line.mid(eq + 1).trimmed();
        // The 14 and 9 are the lengths of the two prefixes: ResourceIndex_Anna=2 puts 2 under Anna
        // in positions, and Resource_Anna=1 puts 1 under Anna in shown.
        if (name.startsWith(QStringLiteral("ResourceIndex_")))
            positions.insert(name.mid(14), value);
        else if (name.startsWith(QStringLiteral("Resource_")))
            shown.insert(name.mid(9), value);
    }
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    const int count = int(Scheduler->resources().size());
    for (int r = 0; r < count; ++r) {
        // A resource without a line, such as one created after the layout was saved, keeps its
        // visibility; a value other than 1 hides it.
        const auto it = shown.constFind(Scheduler->resources().at(r).name);
        if (it != shown.constEnd())
            Scheduler->setResourceVisible(r, *it == QStringLiteral("1"));
    }
    for (int r = 0; r < count; ++r) {
        const auto it = positions.constFind(Scheduler->resources().at(r).name);
        if (it == positions.constEnd())
            continue;
        // A position saved when there were more resources may lie past the end: 9 with 4 resources
        // becomes 3. Text that is not a number is passed over.
        bool ok = false;
        const int position = it->toInt(&ok);
        if (ok)
            Scheduler->moveResource(r, qBound(0, position, count - 1));
    }
}

// ---- the resource filter and the overdue list

void TfrmActivities::ReopenOverdue()
{
    // CURDATE is taken afresh on each call, so an event that finished since the last one joins the
    // list.
    qryOverdue_->close();
    qryOverdue_->setSelectSql(FOverdueSql);
    qryOverdue_->setParam(QStringLiteral("CURDATE"), QDateTime::currentDateTime());
    qryOverdue_->open();
}

void TfrmActivities::RunResourceFilter()
{
    qryResources_->close();
    // Going back to the unfiltered text drops the condition of the previous run; otherwise the
    // conditions would pile up with each click.
    qryResources_->setSelectSql(FResourceSql);
    ReopenOverdue();
    if (!mnuEmployee->isChecked() && !mnuAsset->isChecked()) {
        // Neither type leaves nothing to show: every active resource is.
        mnuEmployee->setChecked(true);
        // No condition is added in this case, so resources of some other RESOURCETYPE show as
        // well, which ticking both items by hand does not give.
        mnuAsset->setChecked(true);
    } else {
        QStringList types;
        if (mnuEmployee->isChecked()) {
            types << QStringLiteral("RESOURCETYPE = :EN1");
            qryResources_->setParam(QStringLiteral("EN1"), QStringLiteral("Employee"));
        }
        if (mnuAsset->isChecked()) {
            types << QStringLiteral("RESOURCETYPE = :EN2");
            qryResources_->setParam(QStringLiteral("EN2"), QStringLiteral("Asset"));
        }
        // The brackets are needed: "and" binds tighter than "or", so without them the second type
        // would escape the status condition. With both ticked the clause gains: and (RESOURCETYPE
        // = :EN1 or RESOURCETYPE = :EN2).
        qryResources_->whereClause += QStringLiteral(" and (") + types.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    qryResources_->open();
}

// ---- views

void TfrmActivities::SwitchView(ui::SchedulerView View, bool WorkingDays)
{
    // The first selected day becomes the anchor, except on leaving the week view, which keeps the
    // earlier one. Going from a Wednesday in Day to Week and back to Day therefore shows that
    // Wednesday again.
    if (Scheduler->view() != ui::SchedulerView::Week && !Scheduler->selectedDays().isEmpty())
        AnchorDate = Scheduler->selectedDays().first();
    if (!AnchorDate.isValid())
        AnchorDate = QDate::currentDate();
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    Scheduler->setSelectedDays({AnchorDate});
    if (WorkingDays) {
        const QDate today = QDate::currentDate();
        // Qt counts Monday as 1 and Sunday as 7: on a Wednesday, 1 - 3 steps back two days to
        // Monday. The week is the one holding today, whatever the anchor is.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        QList<QDate> days;
        // The work days are matched with Sunday as 0, hence the % 7, which turns Qt's 7 into 0 and
        // leaves 1 to 6 alone. If no day qualifies, the anchor day selected above stays.
        for (int i = 0; i < 7; ++i)
            if (Scheduler->workDays().contains(monday.addDays(i).dayOfWeek() % 7))
                days << monday.addDays(i);
        if (!days.isEmpty())
            Scheduler->setSelectedDays(days);
    }
    Scheduler->setView(View);
}

void TfrmActivities::OverdueRowClicked()
{
    if (!qryOverdue_->isActive() || qryOverdue_->isEmpty())
        return;
    const QVariant key = qryOverdue_->fieldByName(kKey).value();
    // The overdue list and the scheduler's events are read separately, so a listed event need not
    // be on the calendar.
    if (Scheduler->eventIndexOf(key) < 0)
        return;
    // A copy: changing the days may read the events again.
    const ui::TSchedulerEvent e = Scheduler->events().at(Scheduler->eventIndexOf(key));
    const QList<QDate> days = Scheduler->selectedDays();
    if (e.start.isValid() && !days.isEmpty()) {
        const QDate day = e.start.date();
        // The view keeps its number of days and starts at the event: three days from 1 June and an
        // event on 10 June give 10, 11 and 12 June.
        if (day < days.first() || day > days.last()) {
            QList<QDate> moved;
            for (int i = 0; i < int(days.size()); ++i)
                moved << day.addDays(i);
            Scheduler->setSelectedDays(moved);
        }
    }
    // Cleared first, so that no other event stays selected when this one's resources are not on
    // view.
    Scheduler->setSelectedEvent(-1);
    const QList<int> visible = Scheduler->visibleResources();
    const QVariantList keys =
        e.resourceKey.metaType().id() == QMetaType::QVariantList ? e.resourceKey.toList() : QVariantList{e.resourceKey};
    const bool onView = std::any_of(keys.begin(), keys.end(),
                                    [&](const QVariant &k) { return visible.contains(Scheduler->resourceIndexOf(k)); });
    // When none of its resources is on view, the timer ticks the resource types that are off and
    // filters again.
    if (onView)
        Scheduler->setSelectedEvent(Scheduler->eventIndexOf(key));
    else
        tmrShowAll->start();
}

// ---- reminders

void TfrmActivities::RunReminderUpkeep()
{
    // 0 stands for no saved event; the reminder part is then skipped, and the overdue list is
    // still read again.
    if (FSavedEvent != 0) {
        // Read from the table by key, not from qryMaster_, whose current row may be another event
        // by the time the timer fires.
        const common::FirstRow row = common::ReadFirstRow(
            QStringLiteral("select ACTIVITYRESOURCEIDS from ACTIVITYMASTER where SYSUNIQUEID = :ID"),
            {{QStringLiteral("ID"), FSavedEvent}});
        // The ids read once; every resource's reminder in one unit of work.
        const QVariant ids = row.value(kResourceIds);
        UpdateActivityReminders(FSavedEvent, [&ids](const QVariant &id) { return common::ResourceIDsContain(id, ids); });
    }
    // The saved event read again as stored (not the whole diary: reading
    // ten thousand events after every save is what a user waits for).
    const qint64 saved = std::exchange(FSavedEvent, 0);
    // locate would move off a row that is being edited, so the refresh is skipped then. The key
    // has already been reset, which keeps a later run from repeating the work for this event.
    if (saved != 0 && qryMaster_->isActive() && !qryMaster_->isEditing()
        && qryMaster_->locate(kKey, saved))
        qryMaster_->refreshRecord();
    ReopenOverdue();
}

// ---- events

namespace {

// The stored colour (red in the low byte) and back.
int storedColour(const QColor &Colour)
{
    return Colour.red() | (Colour.green() << 8) | (Colour.blue() << 16);
}

QColor colourOf(const QVariant &Stored)
{
    // A null gives an invalid QColor, which callers can tell from black, stored as 0.
    if (db::isNullValue(Stored))
        return QColor();
    // The low byte is red, so 14982788 comes apart as 132, 158 and 228.
    const int n = Stored.toInt();
    return QColor(n & 0xff, (n >> 8) & 0xff, (n >> 16) & 0xff);
}

// Blanks around an id are trimmed and empty parts dropped, so "101, 205," gives 101 and 205. The
// keys stay text and are not turned into numbers.
QList<QVariant> idsOf(const QVariant &Stored)
{
    QList<QVariant> keys;
    if (!db::isNullValue(Stored))
        for (const QString &id : Stored.toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!id.trimmed().isEmpty())
                keys << id.trimmed();
    return keys;
}

// The editor's values from the current row, and back into it. Only the
// columns the editor shows (the contact and completion among them, as the
// event's custom fields) are written; the rest travel as they were read.
ui::TSchedulerEventValues valuesOf(db::DataSet &d)
{
    ui::TSchedulerEventValues v;
    v.caption = d.fieldByName(QStringLiteral("ACTIVITYCAPTION")).asString();
    v.location = d.fieldByName(QStringLiteral("ACTIVITYLOCATION")).asString();
    v.message = d.fieldByName(QStringLiteral("ACTIVITYMESSAGE")).asString();
    v.start = d.fieldByName(QStringLiteral("ACTIVITYSTART")).value().toDateTime();
    v.finish = d.fieldByName(QStringLiteral("ACTIVITYFINISH")).value().toDateTime();
    v.allDay = v.start.isValid() && v.finish.isValid() && v.finish > v.start && v.start.time() == QTime(0, 0)
               && v.finish.time() == QTime(0, 0);
    const QColor colour = colourOf(d.fieldByName(QStringLiteral("ACTIVITYLABELCOLOR")).value());
    // The calendar's own colour is passed as no colour, so the editor sees such an event as
    // unlabelled. writeValues turns no colour into null, which the before-post hook of a new event
    // fills with the default again.
    v.labelColour = colour.isValid() && storedColour(colour) != DefaultActivityLabelColour() ? colour : QColor();
    v.resourceKeys = idsOf(d.fieldByName(kResourceIds).value());
    const QVariant reminder = d.fieldByName(QStringLiteral("ACTIVITYREMINDER")).value();
    // Null means no reminder, while 0 is a reminder of zero minutes, so the flag comes from the
    // null test and not from the number.
    v.reminder = !db::isNullValue(reminder);
    if (v.reminder)
        v.reminderMinutes = reminder.toInt();
    v.state = d.fieldByName(QStringLiteral("ACTIVITYSTATE")).value().toInt();
    for (const QString &name : common::EventEditorCustomFields())
        v.custom.insert(name, d.fieldByName(name).value());
    return v;
}

void writeValues(db::DataSet &d, const ui::TSchedulerEventValues &v)
{
    // A field is set just when its value differs, so columns the user left alone are not touched.
    const auto put = [&d](const char *name, const QVariant &value) {
        db::Field &f = d.fieldByName(QLatin1String(name));
        if (f.value() != value)
            f.setValue(value);
    };
    put("ACTIVITYCAPTION", v.caption);
    put("ACTIVITYLOCATION", v.location);
    put("ACTIVITYMESSAGE", v.message);
    put("ACTIVITYSTART", v.start);
    put("ACTIVITYFINISH", v.finish);
    put("ACTIVITYLABELCOLOR", v.labelColour.isValid() ? QVariant(storedColour(v.labelColour)) : QVariant());
    // The reverse of idsOf: keys 101 and 205 become "101,205", and an empty list becomes null
    // rather than an empty text.
    QStringList ids;
    for (const QVariant &k : v.resourceKeys)
        ids << k.toString();
    put("ACTIVITYRESOURCEIDS", ids.isEmpty() ? QVariant() : QVariant(ids.join(QLatin1Char(','))));
    put("ACTIVITYREMINDER", v.reminder ? QVariant(v.reminderMinutes) : QVariant());
    put("ACTIVITYSTATE", v.state);
    for (auto it = v.custom.constBegin(); it != v.custom.constEnd(); ++it) {
        db::Field &f = d.fieldByName(it.key());
        // A blank or unticked value over a null keeps the null.
        const bool blank = db::isNullValue(*it) || (it->metaType().id() == QMetaType::QString && it->toString().isEmpty())
                           || (it->metaType().id() == QMetaType::Bool && !it->toBool());
        // Otherwise a field that was never filled in would turn from null to an empty text or
        // false on the first save. A blank over a stored value is still written, so a field can be
        // cleared.
        if (f.isNull() && blank)
            continue;
        if (f.value() != *it)
            f.setValue(*it);
    }
}

} // namespace

bool TfrmActivities::NewEvent()
{
    QDateTime start = Scheduler->selectedStart(), finish = Scheduler->selectedFinish();
    // Without a usable selected span, the new event gets half an hour from 9:00 on the first
    // selected day, or today when no day is selected.
    if (!start.isValid() || !finish.isValid() || finish <= start) {
        start = QDateTime(Scheduler->selectedDays().value(0, QDate::currentDate()), QTime(9, 0));
        finish = start.addSecs(30 * 60);
    }
    // The row is appended before the dialog opens, so the editor starts from the dataset's own
    // defaults; a cancelled dialog has to take it back.
    qryMaster_->append();
    qryMaster_->fieldByName(QStringLiteral("ACTIVITYSTART")).setValue(start);
    qryMaster_->fieldByName(QStringLiteral("ACTIVITYFINISH")).setValue(finish);
    if (Scheduler->selectedResource() >= 0)
        qryMaster_->fieldByName(kResourceIds).setValue(Scheduler->resources().at(Scheduler->selectedResource()).key.toString());
    ui::TSchedulerEventValues values = valuesOf(*qryMaster_);
    if (!Scheduler->editEventValues(values)) {
        qryMaster_->cancel();
        return false;
    }
    writeValues(*qryMaster_, values);
    common::PostDataSetWithRetry(*qryMaster_);
    // A row still in edit after the post was not stored. It is cancelled so that the dataset is
    // free for the next event. When the post succeeds, the after-post hook starts the reminder
    // upkeep.
    if (qryMaster_->isEditing()) {
        qryMaster_->cancel();
        return false;
    }
    return true;
}

bool TfrmActivities::EditEvent(int Event)
{
    if (Event < 0 || Event >= int(Scheduler->events().size()))
        return false;
    // The scheduler's index says nothing about the dataset's position, so the row is found by its
    // key. The values read and written below are those of the row made current here.
    if (!qryMaster_->locate(kKey, Scheduler->events().at(Event).key))
        return false;
    ui::TSchedulerEventValues values = valuesOf(*qryMaster_);
    if (!Scheduler->editEventValues(values))
        return false;
    // Edit mode begins after the dialog is accepted, so a cancelled dialog leaves nothing to undo.
    qryMaster_->edit();
    writeValues(*qryMaster_, values);
    common::PostDataSetWithRetry(*qryMaster_);
    if (qryMaster_->isEditing()) {
        qryMaster_->cancel();
        return false;
    }
    return true;
}

void TfrmActivities::DeleteEvent(int Event)
{
    if (Event < 0 || Event >= int(Scheduler->events().size()))
        return;
    // Makes the event the current row, which is the one deleteRecord removes below. The overdue
    // list follows through the after-delete hook.
    if (!qryMaster_->locate(kKey, Scheduler->events().at(Event).key))
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete this Record?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    qryMaster_->deleteRecord();
}

// ---- print, export and mail

QString TfrmActivities::ExportCalendarAs(int Output, bool ToTemp)
{
    // ToTemp is true for mail and false for the Export menu. The mail routine relies on the result
    // being empty when there is no file to send.
    return common::ExportGridAs(Scheduler, Output, ToTemp, common::GridKindScheduler);
}

void TfrmActivities::EmailCalendarAs(int Output)
{
    if (Output < 0 || Output >= int(std::size(kOutputs)))
        return;
    const OutputKind &kind = kOutputs[Output];
    const QString file = ExportCalendarAs(Output, true);
    // A cancelled or failed export sends nothing.
    if (file.isEmpty())
        return;
    QStringList files{file};
    // Filled in for XML alone. The + 1 skips the dot, so WithExtension is given "xsl" and not
    // ".xsl".
    if (*kind.companion) {
        const QString companion = common::WithExtension(file, QLatin1String(kind.companion + 1));
        if (!QFileInfo::exists(companion)) {
            // The QFile closes at the end of its block, which flushes the text to disk before the
            // mail client is handed the file.
            QFile sheet(companion);
            if (sheet.open(QIODevice::WriteOnly | QIODevice::Truncate))
                sheet.write(kXmlStyleSheet);
        }
        // A style sheet that could not be written is not sent.
        if (QFileInfo::exists(companion))
            files << companion;
    }
    core::outputHost().SendEmailThroughClient(QLatin1String(kind.subject), QString(), QString(), true, false, files,
                                              QStringList(), QString());
}

// ---- opening

TfrmActivities *OpenActivityCalendar()
{
    return frmActivities.data();
}

void ShowActivityCalendar()
{
    if (common::BringFormToFront(frmActivities.data()))
        return;
    // Created without a parent and not owned here: closeEvent disposes of it through deleteLater.
    auto *calendar = new TfrmActivities();
    // Set before the screen is prepared and shown, so a further open request during that time
    // finds this calendar instead of making a second one.
    frmActivities = calendar;
    common::PrepareScreen(calendar, -1, QString());
    calendar->show();
}

void RegisterActivityCalendarScreen()
{
    // Two names open the same calendar. The arguments are ignored, and an empty QVariant is
    // returned because the screen has no result to give.
    for (const char *name : {"ShowActivityCalendar", "ShowActivities"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) {
            ShowActivityCalendar();
            return QVariant();
        });
}

} // namespace crm
