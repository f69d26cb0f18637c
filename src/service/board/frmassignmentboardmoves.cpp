// Changes to the bars already on the assignment board: the rules a move
// passes, the selection, the double-click, the bar menu and the menu of
// the empty board.
#include "service/board/frmassignmentboard.h"

#include "common/datasetlocate.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/jobtasks.h"
#include "documents/workingtime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "common/recordscreen.h"
#include "platform/ui/actions.h"
#include "reporting/emailroutines.h"
#include "service/assignmentroutines.h"
#include "service/board/barchecks.h"
#include "service/board/boarddialogs.h"
#include "service/board/frmassignment.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidgetAction>

namespace service {

namespace {

// Reads one column of the resource with this key. The first argument carries the table and its
// condition together, and the key is bound as K. Field becomes part of the statement as a column
// name, so it must be one that RESOURCEMASTER has.
QString resourceField(qint64 Key, const char *Field)
{
    return core::GetSQLFieldAsString(QStringLiteral("RESOURCEMASTER where SYSUNIQUEID = :K"), QLatin1String(Field),
                                     {{QStringLiteral("K"), Key}});
}

// An action that can't be found counts as disabled, so a command guarded by this does not run when
// its main action is absent.
bool mainActionEnabled(const char *Name)
{
    ui::TAction *a = common::MainAction(QLatin1String(Name));
    return a && a->isEnabled();
}

// Creates an item owned by the menu and puts it ahead of Before. When Before is null, as for an
// empty menu, Qt appends the item instead.
QAction *addNamed(QMenu *Menu, QAction *Before, const char *Name, const char *Caption)
{
    auto *a = new QAction(QLatin1String(Caption), Menu);
    a->setObjectName(QLatin1String(Name));
    Menu->insertAction(Before, a);
    return a;
}

QAction *addSeparator(QMenu *Menu, QAction *Before)
{
    return Menu->insertSeparator(Before);
}

// Opens the screen of the order an assignment came from. The type must match exactly, and other
// types do nothing. Deliveries are opened by an integer, so their number is converted, while the
// rest pass it on as text.
void gotoSource(const QString &Type, const QString &Number)
{
    if (Type == QLatin1String("Job"))
        core::CallOpenRoutine(QStringLiteral("ShowJobOrders"), {Number});
    else if (Type == QLatin1String("Assembly"))
        core::CallOpenRoutine(QStringLiteral("ShowAssemblyOrder"), {Number});
    else if (Type == QLatin1String("Delivery"))
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {Number.toInt()});
    else if (Type == QLatin1String("Sales"))
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {Number});
    else if (Type == QLatin1String("Ticket Action"))
        core::CallOpenRoutine(QStringLiteral("ShowCallCentre"), {Number});
}

} // namespace

// Looks up a column of the dataset row behind a bar. With a bad index, no dataset or a closed one
// it returns an invalid value, which reads as false, 0 or empty text. Callers count on that and
// pass FMenuEvent without testing it first.
QVariant TfrmAssignmentBoard::BarValue(int Event, const char *Field) const
{
    const QList<ui::TSchedulerEvent> &events = Scheduler->events();
    if (Event < 0 || Event >= events.size())
        return QVariant();
    db::SqlDataSet *ds = CurrentMaster();
    return ds && ds->isActive() ? ds->valueAt(events.at(Event).row, QLatin1String(Field)) : QVariant();
}

// ------------------------------------------------------------ moves

bool TfrmAssignmentBoard::BarChangeRequested(const ui::TSchedulerChange &Change)
{
    // Decides whether a change made on the schedule may stand: true accepts it, false refuses it.
    // The cheap refusals come first; only a real move or resize goes on to CheckBarMove.
    if (IsReadOnlyBoard())
        return false;
    const int event = Change.event;
    // A row without its assignment is never written.
    if (BarValue(event, "ASSIGNMENTID").toString().trimmed().isEmpty())
        return false;
    // Only blocked times may have their caption edited, the same rule by which BarSelectionChanged
    // switches the in-place editor on. A caption change needs none of the move checks.
    if (Change.kind == ui::TSchedulerChange::Kind::Caption)
        return BarValue(event, "BLOCKEDFLAG").toBool();

    // The rules receive plain values gathered here rather than the board itself, so a new rule
    // that needs another fact needs another field filled in this block.
    TBarMove move;
    move.MultipleRecords = BarValue(event, "MULTIPLERECORDS").toBool();
    move.ActualFlag = BarValue(event, "ACTUALFLAG").toBool();
    move.AssignmentType = BarValue(event, "ASSIGNMENTTYPE").toString();
    // Any mode other than Order or Project is passed as Resource.
    move.DisplayMode = DisplayMode() == TBoardDisplayMode::Order     ? QStringLiteral("Order")
                       : DisplayMode() == TBoardDisplayMode::Project ? QStringLiteral("Project")
                                                                     : QStringLiteral("Resource");
    move.BarKey = Change.before.key.toLongLong();
    const QVariant oldResource = Change.before.resourceKey;
    // Kept as a separate flag because a missing key also converts to 0, so OldResourceKey alone
    // can't tell that the bar had no resource.
    move.HasResource = oldResource.isValid() && !oldResource.isNull() && !oldResource.toString().isEmpty();
    move.OldResourceKey = oldResource.toLongLong();
    move.NewResourceKey = Change.resourceKey.toLongLong();
    // The name stays empty if the target resource is not among those on the schedule.
    if (const int r = Scheduler->resourceIndexOf(Change.resourceKey); r >= 0)
        move.NewResourceName = Scheduler->resources().at(r).name;
    move.OldStart = Change.before.start;
    move.OldFinish = Change.before.finish;
    move.NewStart = Change.start;
    move.NewFinish = Change.finish;
    move.Today = QDate::currentDate();
    move.DaysBack = mnuDaysBack->value();
    move.DaysForward = mnuDaysForward->value();

    const TBarCheckResult result = CheckBarMove(move);
    // The refresh and the messages are carried out whatever the verdict, so an accepted move can
    // still inform the user and a refused one can still reload the bars.
    if (result.DelayedRefresh)
        StartDelayedRefresh(DelayRefresh);
    for (const TBarCheckMessage &m : result.Messages)
        core::ShowMessageDialog(m.Text, m.Error ? core::MsgKind::Error : core::MsgKind::Information, ui::BtnOK);
    return result.Accepted;
}

// ------------------------------------------------------------ menus

void TfrmAssignmentBoard::SetupBarMenus()
{
    // The bar menu, ahead of what others add to it.
    QAction *before = pumnuEvent->actions().value(0);
    // Each item goes in ahead of the same first action, so the items appear in the order of these
    // calls. Moving a call moves its item on the menu.
    mnuOpenAssignment = addNamed(pumnuEvent, before, "mnuOpenAssignment", "Open Assignment");
    auto *statusBox = new QWidget(pumnuEvent);
    auto *statusLayout = new QHBoxLayout(statusBox);
    statusLayout->setContentsMargins(6, 2, 6, 2);
    statusLayout->addWidget(new QLabel(QStringLiteral("Set Assignment Status"), statusBox));
    cmbAssignmentStatus = new QComboBox(statusBox);
    cmbAssignmentStatus->setObjectName(QStringLiteral("cmbAssignmentStatus"));
    cmbAssignmentStatus->addItems({QStringLiteral("Active"), QStringLiteral("InProgress"), QStringLiteral("Finished")});
    statusLayout->addWidget(cmbAssignmentStatus);
    mnuSetAssignmentStatus = new QWidgetAction(pumnuEvent);
    mnuSetAssignmentStatus->setObjectName(QStringLiteral("mnuSetAssignmentStatus"));
    mnuSetAssignmentStatus->setText(QStringLiteral("Set Assignment Status"));
    // The widget action takes over the box with its label and combo box, which lets the status be
    // chosen inside the menu itself.
    mnuSetAssignmentStatus->setDefaultWidget(statusBox);
    pumnuEvent->insertAction(before, mnuSetAssignmentStatus);
    mnuGoto = new QMenu(QStringLiteral("Goto"), pumnuEvent);
    mnuGoto->setObjectName(QStringLiteral("mnuGoto"));
    // The submenu and the entry that opens it are separate objects, so each gets its own name.
    mnuGoto->menuAction()->setObjectName(QStringLiteral("mnuGotoItem"));
    pumnuEvent->insertMenu(before, mnuGoto);
    mnuDuplicateAssignment = addNamed(pumnuEvent, before, "mnuDuplicateAssignment", "Duplicate Assignment");
    mnuMultiAssign = addNamed(pumnuEvent, before, "mnuMultiAssign", "Multi-Assign Employees");
    addSeparator(pumnuEvent, before);
    mnuDeleteAssignment = addNamed(pumnuEvent, before, "mnuDeleteAssignment", "Delete Assignment");
    addSeparator(pumnuEvent, before);
    mnuEventEmail = addNamed(pumnuEvent, before, "mnuEventEmail", "Email");
    mnuSMS = addNamed(pumnuEvent, before, "mnuSMS", "SMS");
    // Nothing sends these yet from the board.
    mnuEventEmail->setEnabled(false);
    mnuSMS->setEnabled(false);

    // Connects an item to a parameterless method of the board through RunHandler, like the other
    // commands.
    auto handle = [this](QAction *a, void (TfrmAssignmentBoard::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] { core::RunHandler([&] { (this->*fn)(); }); });
    };
    handle(mnuOpenAssignment, &TfrmAssignmentBoard::OpenMenuAssignment);
    handle(mnuDuplicateAssignment, &TfrmAssignmentBoard::DuplicateMenuAssignment);
    handle(mnuMultiAssign, &TfrmAssignmentBoard::MultiAssignEmployees);
    handle(mnuDeleteAssignment, &TfrmAssignmentBoard::DeleteMenuAssignment);
    handle(mnuEventEmail, &TfrmAssignmentBoard::EmailMenuResource);
    // activated is raised only by the user's choice. PrepareBarMenu sets the current index each
    // time the menu opens, and with currentIndexChanged that alone would write to the database.
    connect(cmbAssignmentStatus, &QComboBox::activated, this, [this](int index) {
        core::RunHandler([&] { SetMenuAssignmentStatus(cmbAssignmentStatus->itemText(index)); });
        // A choice in an embedded widget does not close the menu as a normal item does, so it is
        // closed here.
        pumnuEvent->close();
    });
    // The menu depends on the bar that was clicked, so it is prepared again at every opening.
    connect(pumnuEvent, &QMenu::aboutToShow, this, [this] { core::RunHandler([&] { PrepareBarMenu(); }); });
    // The items come back for the next bar (a menu of hidden items only
    // would not open again).
    connect(pumnuEvent, &QMenu::aboutToHide, this, [this] {
        for (QAction *a : pumnuEvent->actions())
            a->setVisible(true);
    });

    // The menu of the empty board, ahead of the view's own items.
    QAction *first = pumnuContext->actions().value(0);
    mnuNewJobSelected = addNamed(pumnuContext, first, "mnuNewJobSelected", "New Job from Selected Time");
    mnuNewJobNoRules = addNamed(pumnuContext, first, "mnuNewJobNoRules", "New Job from Selected Time (No Rules)");
    mnuNewJobStart = addNamed(pumnuContext, first, "mnuNewJobStart", "New Job From Start Time");
    addSeparator(pumnuContext, first);
    mnuNewAllocation = addNamed(pumnuContext, first, "mnuNewAllocation", "New Allocation for an Existing Job");
    mnuNewAllocationCopy = addNamed(pumnuContext, first, "mnuNewAllocationCopy", "New Allocation from Copy");
    // The board has no command that copies an allocation.
    mnuNewAllocationCopy->setEnabled(false);
    addSeparator(pumnuContext, first);
    mnuToday = addNamed(pumnuContext, first, "mnuToday", "Today");
    mnuContextGoToDate = addNamed(pumnuContext, first, "mnuContextGoToDate", "Go to Date...");
    addSeparator(pumnuContext, first);
    // The view's resource commands, also offered where the user clicked.
    if (mnuResourcesLayout)
        pumnuContext->insertAction(first, mnuResourcesLayout);
    // These three are local variables rather than members, because only the connections below use
    // them.
    QAction *perPage = addNamed(pumnuContext, first, "mnuContextResourcesPerPage", "Resources Per Page");
    QAction *previewResource = addNamed(pumnuContext, first, "mnuPreviewThisResource", "Preview this Resource");
    QAction *printResource = addNamed(pumnuContext, first, "mnuPrintThisResource", "Print this Resource");
    if (first)
        addSeparator(pumnuContext, first);
    connect(perPage, &QAction::triggered, this, [this] {
        bool ok = false;
        const int count = QInputDialog::getInt(this, QStringLiteral("Resources Per Page"),
                                               QStringLiteral("Resources Per Page"), mnusedtResourcesPerPage->value(),
                                               0, mnusedtResourcesPerPage->maximum(), 1, &ok);
        // Without ok a cancelled dialog would still return a number and could change the setting.
        // The accepted count goes through the spin box, so both ways of setting it stay in step.
        if (ok)
            mnusedtResourcesPerPage->setValue(count);
    });
    connect(previewResource, &QAction::triggered, this, [this] { core::RunHandler([&] { PrintThisResource(true); }); });
    connect(printResource, &QAction::triggered, this, [this] { core::RunHandler([&] { PrintThisResource(false); }); });
    // Previewing and printing need a resource; a click outside the resource rows leaves
    // FMenuResource negative and both are disabled.
    connect(pumnuContext, &QMenu::aboutToShow, this, [this, previewResource, printResource] {
        previewResource->setEnabled(FMenuResource >= 0);
        printResource->setEnabled(FMenuResource >= 0);
    });
    // The two flags are FromStartOnly and NoRules. The three items share one routine and differ
    // only in these values.
    connect(mnuNewJobSelected, &QAction::triggered, this, [this] { core::RunHandler([&] { NewJobFromSchedule(false, false); }); });
    connect(mnuNewJobNoRules, &QAction::triggered, this, [this] { core::RunHandler([&] { NewJobFromSchedule(false, true); }); });
    connect(mnuNewJobStart, &QAction::triggered, this, [this] { core::RunHandler([&] { NewJobFromSchedule(true, false); }); });
    handle(mnuNewAllocation, &TfrmAssignmentBoard::NewAllocationForJob);
    connect(mnuToday, &QAction::triggered, this, [this] { Scheduler->goToDate(QDate::currentDate()); });
    connect(mnuContextGoToDate, &QAction::triggered, this, [this] { core::RunHandler([&] { Scheduler->showGoToDateDialog(); }); });
    connect(pumnuContext, &QMenu::aboutToShow, this, [this] {
        const bool onResource = FMenuResource >= 0;
        mnuNewJobSelected->setEnabled(onResource);
        mnuNewJobStart->setEnabled(onResource);
        // Offered even without a resource under the click; NewJobFromSchedule then passes an empty
        // resource name and type.
        mnuNewJobNoRules->setEnabled(true);
        mnuNewAllocationCopy->setEnabled(false);
    });

    connect(Scheduler, &ui::TScheduler::selectionChanged, this, [this] { BarSelectionChanged(); });
    // A double-click opens the assignment with the bar's own resource, while the menu command uses
    // the resource row that was clicked.
    connect(Scheduler, &ui::TScheduler::eventDoubleClicked, this,
            [this](int event) { core::RunHandler([&] { OpenAssignmentOfBar(event, BarResourceKey(event)); }); });
}

// Returns 0 when the index names no bar. The menu counterpart below follows the same convention,
// so 0 means no resource throughout.
qint64 TfrmAssignmentBoard::BarResourceKey(int Event) const
{
    const QList<ui::TSchedulerEvent> &events = Scheduler->events();
    return Event >= 0 && Event < events.size() ? events.at(Event).resourceKey.toLongLong() : 0;
}

qint64 TfrmAssignmentBoard::MenuResourceKey() const
{
    const QList<ui::TSchedulerResource> &resources = Scheduler->resources();
    return FMenuResource >= 0 && FMenuResource < resources.size() ? resources.at(FMenuResource).key.toLongLong() : 0;
}

// The name comes from the scheduler's own list, so no database read is needed; it is empty when
// the click was on no resource.
QString TfrmAssignmentBoard::MenuResourceName() const
{
    const QList<ui::TSchedulerResource> &resources = Scheduler->resources();
    return FMenuResource >= 0 && FMenuResource < resources.size() ? resources.at(FMenuResource).name : QString();
}

// Gives 0 when no bar was clicked or the row holds no number, because BarValue then returns
// something that converts to 0.
qint64 TfrmAssignmentBoard::MenuAssignmentId() const
{
    return BarValue(FMenuEvent, "ASSIGNMENTID").toLongLong();
}

void TfrmAssignmentBoard::BarSelectionChanged()
{
    // Switched off first, so that clearing the selection, or moving from a blocked time to an
    // assignment, does not leave the editor usable.
    Scheduler->inplaceEditing = false;
    const int event = Scheduler->selectedEvent();
    if (event >= 0 && BarValue(event, "BLOCKEDFLAG").toBool())
        Scheduler->inplaceEditing = true;
}

// Fits the bar menu to the clicked bar just before it opens. It settles which items are visible,
// then the current status, then the source orders under Goto, and returns early for bars where the
// later steps have no meaning.
void TfrmAssignmentBoard::PrepareBarMenu()
{
    // Actual times, and a click on no bar, get no menu at all.
    const bool allowed = FMenuEvent >= 0 && !BarValue(FMenuEvent, "ACTUALFLAG").toBool();
    const bool blocked = BarValue(FMenuEvent, "BLOCKEDFLAG").toBool();
    for (QAction *a : pumnuEvent->actions())
        a->setVisible(allowed);
    if (!allowed) {
        // An actual time has no bar menu: it closes before it is seen.
        QMetaObject::invokeMethod(pumnuEvent, &QMenu::close, Qt::QueuedConnection);
        return;
    }
    // A blocked time has no assignment to open, give a status or copy, so these items are hidden.
    // Multi-assign and delete stay, as both also work on blocked times. The casts give the list
    // one common element type.
    for (QAction *a : {static_cast<QAction *>(mnuOpenAssignment), static_cast<QAction *>(mnuSetAssignmentStatus),
                       mnuGoto->menuAction(), mnuDuplicateAssignment, mnuEventEmail, mnuSMS})
        a->setVisible(!blocked);

    const qint64 id = MenuAssignmentId();
    const QString status =
        core::GetSQLFieldAsString(QStringLiteral("ASSIGNMENTHEADER where ASSIGNMENTID = :A"),
                                  QStringLiteral("ASSIGNMENTSTATUS"), {{QStringLiteral("A"), id}});
    // findText gives -1 for a status that is not in the list, and the box then shows no entry
    // rather than the one left from the last bar.
    cmbAssignmentStatus->setCurrentIndex(cmbAssignmentStatus->findText(status));
    // Emptied before the return for blocked times, so the orders of the bar clicked earlier can't
    // remain under Goto.
    mnuGoto->clear();
    if (blocked)
        return;
    const QString type = core::GetSQLFieldAsString(QStringLiteral("ASSIGNMENTHEADER where ASSIGNMENTID = :A"),
                                                   QStringLiteral("ASSIGNMENTTYPE"), {{QStringLiteral("A"), id}});
    static const QHash<QString, QString> captions{{QStringLiteral("Job"), QStringLiteral("Goto Job Order")},
                                                  {QStringLiteral("Assembly"), QStringLiteral("Goto Assembly Order")},
                                                  {QStringLiteral("Delivery"), QStringLiteral("Goto Delivery Order")},
                                                  {QStringLiteral("Sales"), QStringLiteral("Goto Sales Order")},
                                                  {QStringLiteral("Ticket Action"), QStringLiteral("Goto Call Ticket")}};
    // An activity has no order behind it, so the Goto entry is hidden and the query is skipped.
    if (type == QLatin1String("Activity")) {
        mnuGoto->menuAction()->setVisible(false);
        return;
    }
    if (captions.contains(type))
        mnuGoto->setTitle(captions.value(type));
    db::Database &database = Db();
    db::Transaction read(&database, db::TransactionParams::read());
    // An assignment can have several references to the same order, so distinct yields one item per
    // number, sorted by the only column selected.
    db::Query q(&database,
                QStringLiteral("select distinct SOURCEORDERNUMBER from ASSIGNMENTREFERENCES where ASSIGNMENTID = :A "
                               "and SOURCEORDERNUMBER is not null order by 1"),
                &read);
    q.setParam(QStringLiteral("A"), id);
    q.execute();
    while (q.next()) {
        const QString number = q.value(0).toString();
        QAction *item = mnuGoto->addAction(number);
        // Type and number are copied into the handler, since it runs after the query and its
        // transaction are over.
        connect(item, &QAction::triggered, this, [type, number] { core::RunHandler([&] { gotoSource(type, number); }); });
    }
    read.commit();
    // The entry was made visible above, so it is hidden again when no order number was found;
    // otherwise it would open an empty submenu.
    mnuGoto->menuAction()->setVisible(!mnuGoto->actions().isEmpty());
}

void TfrmAssignmentBoard::OpenAssignmentOfBar(int Event, qint64 ResourceKey)
{
    const qint64 id = BarValue(Event, "ASSIGNMENTID").toLongLong();
    // An id of 0 means no bar or no assignment behind it, so there is nothing to open.
    if (id == 0)
        return;
    ShowAssignment(GetProfileName(), chkIncludeAssigned->isChecked(), resourceField(ResourceKey, "RESOURCETYPE"),
                   resourceField(ResourceKey, "RESOURCENAME"), id);
}

void TfrmAssignmentBoard::OpenMenuAssignment()
{
    OpenAssignmentOfBar(FMenuEvent, MenuResourceKey());
}

// Writes the chosen status as two flags, since there is no single status column to set here:
// InProgress gives 1 and 0, Finished gives 0 and 1, and Active gives 0 and 0.
void TfrmAssignmentBoard::SetMenuAssignmentStatus(const QString &Status)
{
    if (Status.isEmpty())
        return;
    const qint64 id = MenuAssignmentId();
    db::Database &database = Db();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("update ASSIGNMENTHEADER set ASSIGNMENTINPROGRESS = :P, ASSIGNMENTFINISHED = :F "
                                   "where ASSIGNMENTID = :PASSEDID and coalesce(ASSIGNMENTACTUAL, 0) = 0"),
                    {{QStringLiteral("P"), Status == QLatin1String("InProgress") ? 1 : 0},
                     {QStringLiteral("F"), Status == QLatin1String("Finished") ? 1 : 0},
                     {QStringLiteral("PASSEDID"), id}},
                    &t);
    });
    StartDelayedRefresh(DelayRefresh);
}

void TfrmAssignmentBoard::DuplicateMenuAssignment()
{
    CopyAssignment(MenuAssignmentId());
    // Uses the transition reload rather than the plain one. Its timer also enables
    // btnApplyTransitionTime again when it fires.
    StartDelayedRefresh(DelayRefreshTransitions);
}

// Gives the clicked bar's time to further resources. For a blocked time each chosen resource gets
// a blocked time of its own with the same caption; for an assignment each is added as another
// resource of that assignment.
void TfrmAssignmentBoard::MultiAssignEmployees()
{
    const AssignedResources chosen = ShowAssignmentResourceLookup(GetProfileName(), true);
    const QStringList lines = chosen.Resources.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!chosen.Returned || lines.isEmpty())
        return;
    const bool blocked = BarValue(FMenuEvent, "BLOCKEDFLAG").toBool();
    const QList<ui::TSchedulerEvent> &events = Scheduler->events();
    if (FMenuEvent < 0 || FMenuEvent >= events.size())
        return;
    // A copy, so the times and the caption stay the same for all the inserts, whatever happens to
    // the scheduler's list meanwhile.
    const ui::TSchedulerEvent bar = events.at(FMenuEvent);
    const qint64 id = BarValue(FMenuEvent, "ASSIGNMENTID").toLongLong();
    QDateTime start = bar.start, finish = bar.finish;
    // For an assignment the times are asked for by its id and replace the bar's, which serve as
    // starting values. A blocked time simply uses the bar's own.
    if (!blocked)
        GetAssignmentTimes(id, start, finish);
    db::Database &database = Db();
    for (const QString &line : lines) {
        // Each line has the form name=type: "Crane 2=Asset" gives the name Crane 2 and the type
        // Asset. The type runs from the first equals sign to the end, so a name must not contain
        // one.
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString type = line.section(QLatin1Char('='), 1).trimmed();
        QVariantMap params{{QStringLiteral("T"), type},
                           {QStringLiteral("N"), name},
                           {QStringLiteral("S"), start},
                           {QStringLiteral("F"), finish}};
        // Only the parameter the chosen statement has is added: D, the description, for a blocked
        // time, or A, the assignment id, for an assignment.
        params.insert(blocked ? QStringLiteral("D") : QStringLiteral("A"),
                      blocked ? QVariant(bar.caption) : QVariant(id));
        // Each chosen resource is inserted in a transaction of its own, and the bars are reloaded
        // once after the last one.
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        blocked ? QStringLiteral("insert into BLOCKEDTIMES (RESOURCETYPE, RESOURCENAME, "
                                                 "BLOCKEDSTARTTIME, BLOCKEDENDTIME, BLOCKEDDESCRIPTION) "
                                                 "values (:T, :N, :S, :F, :D)")
                                : QStringLiteral("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, RESOURCETYPE, "
                                                 "RESOURCENAME, RESOURCESTARTTIME, RESOURCEFINISHTIME, "
                                                 "CALENDARRESOURCEID) values (:A, :T, :N, :S, :F, (select first 1 "
                                                 "SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = :N and "
                                                 "RESOURCETYPE = :T))"),
                        params, &t);
        });
    }
    RefreshMaster(false);
}

void TfrmAssignmentBoard::DeleteMenuAssignment()
{
    const QList<ui::TSchedulerEvent> &events = Scheduler->events();
    if (FMenuEvent < 0 || FMenuEvent >= events.size())
        return;
    // The key is taken before the dataset is moved or the question is asked, and serves both to
    // find the row and to check later whether it is gone.
    const QString key = events.at(FMenuEvent).key.toString();
    db::SqlDataSet *ds = CurrentMaster();
    // deleteRecord removes the dataset's current row, so the dataset must first stand on the
    // clicked bar. If the row can't be found, for instance because it has gone since the last
    // load, nothing is deleted.
    if (!ds || !common::LocateDataSourceByKey(ds, QStringLiteral("SYSUNIQUEID"), key) || !ds->isActive()
        || ds->isEmpty())
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete this Assignment?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // Only one kind of failure is handled here; any other is thrown on to the caller with its
    // original type and message.
    try {
        ds->deleteRecord();
    } catch (const std::exception &e) {
        // A delete that reports a lost transaction may still have been
        // done: only the row being gone counts as deleted.
        if (!QString::fromUtf8(e.what()).toUpper().contains(QLatin1String("TRANSACTION IS NOT ACTIVE")))
            throw;
        // Counted straight from the table the dataset updates. With 1 left, the delete failed: the
        // message is shown and the bars are reloaded. With 0 left it went through, and the code
        // continues as after a normal delete.
        const QVariant left =
            db::selectValue(Db(), QStringLiteral("select count(*) from ") + ds->updateTable() + QStringLiteral(" where SYSUNIQUEID = :K"),
                            {{QStringLiteral("K"), key}});
        if (left.toInt() != 0) {
            core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
            RefreshMaster(false);
            return;
        }
        RefreshMaster(false);
    }
    // Deleting an assignment can put its work back among the unassigned, so those lists are
    // refreshed on both successful paths.
    RefreshUnassignedLists(true);
}

void TfrmAssignmentBoard::EmailMenuResource()
{
    const QString address = resourceField(MenuResourceKey(), "EMPLOYEEEMAIL");
    // A resource without an address, or no resource at all, ends quietly without opening a
    // message.
    if (!address.trimmed().isEmpty())
        reporting::ComposeEmailTo(address, false);
}

// Hands the clicked resource and the selected time to the routine that creates a job order, then
// reloads the bars. It is bound to the same main action as the normal command, so a user for whom
// that is disabled can't create a job from here either.
void TfrmAssignmentBoard::NewJobFromSchedule(bool FromStartOnly, bool NoRules)
{
    if (!mainActionEnabled("acJOBCALNewJobOrder"))
        return;
    const QString type = resourceField(MenuResourceKey(), "RESOURCETYPE");
    // The values are matched by position: resource name, type, start, finish, 0 and the rules
    // flag. When only the start counts, an invalid date and time stands in place of the finish.
    core::CallOpenRoutine(QStringLiteral("CreateJobOrderFromSchedule"),
                          {MenuResourceName(), type, Scheduler->selectedStart(),
                           FromStartOnly ? QDateTime() : Scheduler->selectedFinish(), 0, NoRules});
    RefreshMaster(false);
}

// Assigns a task of an existing job to the clicked resource for the selected time. The user picks
// the job, the task is settled from how many can be scheduled, and the bars are reloaded at the
// end.
void TfrmAssignmentBoard::NewAllocationForJob()
{
    QString order;
    // The columns and captions are parallel lists of eleven, matched by position, so adding or
    // moving one means changing both. Only jobs with the status Booked In are offered, and the
    // chosen number comes back in order.
    common::LookupRecord(QStringLiteral("JOBHEADER"),
                         QStringLiteral("ORDERNUMBER,ORDERDESCRIPTION,CUSTOMER,JOBTYPE,JOBSTYLE,ORDERSTATUS,"
                                        "INVOICESTYLE,ORDERDATE,BOOKINGSTATUS,ORDERSTARTDATE,ORDERFINISHDATE"),
                         QString(),
                         QStringLiteral("Order No,Description,Customer,Job Type,Job Style,Status,Invoice Style,"
                                        "Order Date,Booking Status,Start Date,End Date,"),
                         QStringLiteral("ORDERNUMBER"), QString(), QStringLiteral("Select a Job Order"), QString(),
                         QStringLiteral("(BOOKINGSTATUS='Booked In')"), QStringLiteral("ORDERNUMBER"), QString(),
                         QString(), QString(), -1, order);
    // order stays empty when the lookup is closed without a choice, and nothing is assigned.
    if (order.trimmed().isEmpty())
        return;
    const qint64 resource = MenuResourceKey();
    const QString type = resourceField(resource, "RESOURCETYPE");
    QString task;
    // Returns the number of schedulable tasks and fills in task. One task needs no question, none
    // ends with a message, and several lead to a choice.
    const int tasks = documents::GetSchedulableJobTasks(order, task);
    if (tasks == 0) {
        core::ShowMessageDialog(QStringLiteral("There are no scheduled tasks for this job"), core::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    if (tasks > 1) {
        // If this second lookup is closed without a choice, task keeps the value
        // GetSchedulableJobTasks gave it and the assignment still goes ahead.
        const QString picked = common::GetLookupValueWithParam(3022, order);
        if (!picked.isEmpty())
            task = picked;
    }
    documents::AssignJobTaskResource(order, task, type, MenuResourceName(), 0, false, true,
                                     Scheduler->selectedStart(), Scheduler->selectedFinish());
    RefreshMaster(false);
}

} // namespace service
