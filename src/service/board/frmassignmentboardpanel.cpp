// The "Un-Assigned Bookings" panel of the assignment board: the lists of
// work the profile offers, their conditions and search, the drop of their
// rows onto a resource, the blocked-time kinds, and the schedule-logic
// buttons that place work without choosing a resource.
#include "service/board/frmassignmentboard.h"

#include "common/draglist.h"
#include "common/frmlistconfig.h"
#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/listgrid.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/scheduler.h"
#include "service/assignmentroutines.h"
#include "service/board/boarddialogs.h"
#include "service/board/unassignedlists.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDockWidget>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace service {

namespace {

// What a drag out of the lists carries: the selected keys, joined.
const QString kUnassignedMime = QStringLiteral("application/x-tarvane-unassigned-keys");

// The stored layouts of the five work lists.
QString listLayoutKey(const TUnassignedTab &Tab)
{
    // The blocked-time tab gets an empty key, which RestoreListLayouts and SaveListLayouts take as
    // "no layout to store" and skip.
    return Tab.Blocked() ? QString() : QStringLiteral("AssignmentBoard") + QLatin1String(Tab.ListName);
}

// Reads the key of one row. An inactive data set gives an empty string, and the callers treat an
// empty key as no row at all, so a selection signal that arrives while the list is closed adds
// nothing.
QString listKeyAt(const TfrmAssignmentBoard::TUnassignedList &List, int Row)
{
    return List.DataSet->isActive() ? List.DataSet->valueAt(Row, QStringLiteral("SYSUNIQUEID")).toString()
                                    : QString();
}

// The list's selected rows, top to bottom.
QList<QModelIndex> selectedRowsInOrder(const TfrmAssignmentBoard::TUnassignedList &List)
{
    // Qt does not promise any order for selectedRows(), so the rows are sorted here before a
    // caller relies on their order.
    QList<QModelIndex> rows = List.View->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    return rows;
}

// The keys of the rows selected now: those the user clicked in the order
// of the clicks, then any the list selected itself (its current row), in
// row order.
QString selectedKeysOf(const TfrmAssignmentBoard::TUnassignedList &List)
{
    // The keys of the live selection come first, because they decide what may be returned: a
    // remembered key that is no longer selected is dropped in the next loop.
    QStringList selected;
    for (const QModelIndex &index : selectedRowsInOrder(List))
        if (const QString key = listKeyAt(List, index.row()); !key.isEmpty())
            selected << key;
    // With rows A, B and C selected from top to bottom and SelectedKeys holding C then A, this
    // loop yields C, A and the one after it appends B, giving C, A, B.
    QStringList keys;
    for (const QString &key : List.SelectedKeys)
        if (selected.contains(key))
            keys << key;
    for (const QString &key : selected)
        if (!keys.contains(key))
            keys << key;
    return JoinSelectionKeys(keys);
}

// Decides whether several keys become several assignments or one. Just Yes counts as several; any
// other way of leaving the dialog gives one.
bool askMultipleAssignments(const QString &Keys)
{
    // The comma is the sign of more than one key, so a single key is never asked about. This ties
    // the test to the separator JoinSelectionKeys writes and to keys that hold no comma
    // themselves.
    if (!Keys.contains(QLatin1Char(',')))
        return false;
    return core::ShowMessageDialog(
               QStringLiteral("Would you like to create multiple assignments (Yes) or just one (No)?"),
               core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
        == ui::mrYes;
}

// Ctrl+C in the search box empties it and lists every row again.
class TSearchBoxKeys : public QObject {
public:
    // The box becomes the parent of the filter and deletes it with itself, so the caller can
    // create one with new and keep no pointer.
    TSearchBoxKeys(QLineEdit *Box, std::function<void()> Clear) : QObject(Box), m_clear(std::move(Clear))
    {
        Box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        // Control is tested as one bit among the modifiers, so Ctrl+Shift+C clears the search as
        // well.
        if (e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier)) {
            m_clear();
            // Returning true swallows the key press; otherwise the line edit would go on to handle
            // it as its own copy command.
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_clear;
};

QToolButton *toolButton(QWidget *Parent, const char *Name, const char *Text)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(QLatin1String(Name));
    b->setText(QLatin1String(Text));
    return b;
}

} // namespace

// ------------------------------------------------------------ the panel

void TfrmAssignmentBoard::SetupUnassignedPanel()
{
    // Builds the widgets, one FLists entry with a tab page per UnassignedTabs() entry, and then
    // the signal wiring. It needs pnlUnassigned to have a layout already. The signals of the check
    // boxes, calendar and tabs are connected last, so filling the panel does not set off a refresh
    // or a search.
    dpUnassigned = new QDockWidget(QStringLiteral("Un-Assigned Bookings"), pnlUnassigned);
    dpUnassigned->setObjectName(QStringLiteral("dpUnassigned"));
    // The panel may float, never close: the board's drops come from it.
    dpUnassigned->setFeatures(QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable);
    pnlUnassigned->layout()->addWidget(dpUnassigned);

    auto *body = new QWidget(dpUnassigned);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *top = new QHBoxLayout;
    btnRefreshLists = toolButton(body, "btnRefreshLists", "Refresh");
    btnRefreshLists->setToolTip(QStringLiteral("Refresh Jobs Not Booked In"));
    top->addWidget(btnRefreshLists);
    edtListSearch = new QLineEdit(body);
    edtListSearch->setObjectName(QStringLiteral("edtListSearch"));
    top->addWidget(edtListSearch, 1);
    btnSearchClear = toolButton(body, "btnSearchClear", "X");
    btnSearchGo = toolButton(body, "btnSearchGo", "Search");
    top->addWidget(btnSearchClear);
    top->addWidget(btnSearchGo);
    layout->addLayout(top);
    auto *checks = new QHBoxLayout;
    chkIncludeAssigned = new QCheckBox(QStringLiteral("Include Assigned"), body);
    chkIncludeAssigned->setObjectName(QStringLiteral("chkIncludeAssigned"));
    chkReqDateLink = new QCheckBox(QStringLiteral("Req Date Calendar Link"), body);
    chkReqDateLink->setObjectName(QStringLiteral("chkReqDateLink"));
    checks->addWidget(chkIncludeAssigned);
    checks->addWidget(chkReqDateLink);
    layout->addLayout(checks);
    pgcUnassigned = new QTabWidget(body);
    pgcUnassigned->setObjectName(QStringLiteral("pgcUnassigned"));
    layout->addWidget(pgcUnassigned, 1);
    DateNavigator = new QCalendarWidget(body);
    DateNavigator->setObjectName(QStringLiteral("DateNavigator"));
    DateNavigator->setGridVisible(false);
    layout->addWidget(DateNavigator);
    dpUnassigned->setWidget(body);

    // One popup menu serves all the lists. Its action works on CurrentList(), the list of the open
    // tab, and is disabled while the panel floats.
    pumnuLists = new QMenu(this);
    pumnuLists->setObjectName(QStringLiteral("pumnuLists"));
    mnuCustomizeFields = pumnuLists->addAction(QStringLiteral("Customize Fields"));
    mnuCustomizeFields->setObjectName(QStringLiteral("mnuCustomizeFields"));
    connect(pumnuLists, &QMenu::aboutToShow, this,
            [this] { mnuCustomizeFields->setEnabled(!dpUnassigned->isFloating()); });
    connect(mnuCustomizeFields, &QAction::triggered, this, [this] {
        core::RunHandler([&] {
            if (TUnassignedList *list = CurrentList())
                common::CustomizeListFields(list->View);
        });
    });

    // The page and the FLists entry are appended together, so a tab index is also the index of its
    // list. CurrentList() and the visibility and refresh loops depend on that match.
    for (const TUnassignedTab &tab : UnassignedTabs()) {
        TUnassignedList list;
        // Keeps the address of the tab description, not a copy, so what UnassignedTabs() returns
        // has to live as long as the lists do.
        list.Tab = &tab;
        list.Page = new QWidget(pgcUnassigned);
        list.Page->setObjectName(QLatin1String(tab.Name));
        auto *pageLayout = new QVBoxLayout(list.Page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        const QString stem = QLatin1String(tab.ListName);
        const QString workType = QLatin1String(tab.WorkType);
        // Pages with these two work types get a schedule-logic button. SetupScheduleLogicButtons
        // tests LogicButton for null to leave the other pages alone.
        if (workType == QLatin1String("Job") || workType == QLatin1String("Assembly")) {
            list.LogicButton = new QPushButton(QStringLiteral("--"), list.Page);
            list.LogicButton->setObjectName(QStringLiteral("btn") + stem + QStringLiteral("Logic"));
            // The button stays hidden, with a placeholder caption, until SetupScheduleLogicButtons
            // has read the rule that names it.
            list.LogicButton->hide();
            pageLayout->addWidget(list.LogicButton);
            // workType is captured by value because the local string is gone once this pass of the
            // loop ends, long before a click.
            connect(list.LogicButton, &QPushButton::clicked, this,
                    [this, workType] { core::RunHandler([&] { RunScheduleLogic(workType); }); });
        }
        // The form is the parent of the data set, while the grid belongs to the page.
        list.DataSet = new db::SqlDataSet(&Db(), this);
        list.DataSet->setObjectName(QStringLiteral("qry") + stem + QLatin1Char('_'));
        list.DataSet->setTransaction(dataContext().readTransaction);
        list.DataSet->description = QStringLiteral("GoFirst");
        PrepareUnassignedList(*list.DataSet, tab);
        list.Grid = new ui::TGrid(QStringLiteral("grd") + stem, list.Page);
        list.View = list.Grid->addTableView(QStringLiteral("DB") + stem + QStringLiteral("View"));
        list.View->setTag(common::kBoardViewTag);
        list.View->setDataSet(list.DataSet);
        list.View->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list.View->setSelectionBehavior(QAbstractItemView::SelectRows);
        // A blocked-time drop uses just the focused row, so that list allows one selected row. The
        // work lists allow several, which are booked together.
        list.View->setSelectionMode(tab.Blocked() ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
        for (const TUnassignedColumn &c : tab.Columns) {
            ui::TGridColumn *column = list.View->addColumn(QLatin1String(c.Field), QLatin1String(c.Caption));
            if (QLatin1String(c.Field) == QLatin1String("DEFAULTHOURS"))
                column->displayFormat = QStringLiteral("0");
        }
        list.View->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list.View, &QWidget::customContextMenuRequested, this,
                [this, view = list.View](const QPoint &at) { pumnuLists->popup(view->viewport()->mapToGlobal(at)); });
        pageLayout->addWidget(list.Grid, 1);
        pgcUnassigned->addTab(list.Page, QLatin1String(tab.Caption));
        FLists.append(list);
    }
    // The handlers are wired in a second loop, when FLists is complete, and capture the index
    // instead of a pointer to the entry: appending to the list may move its entries.
    for (int i = 0; i < FLists.size(); ++i) {
        const TUnassignedList &list = FLists.at(i);
        // The keys in the order the rows were selected: the database books
        // them in that order.
        connect(list.View->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, i](const QItemSelection &selected, const QItemSelection &deselected) {
                    TUnassignedList &l = FLists[i];
                    // Whole rows are selected, so the selection holds one index per column of a
                    // row; taking column 0 handles a row once.
                    for (const QModelIndex &index : deselected.indexes())
                        if (index.column() == 0)
                            l.SelectedKeys.removeAll(listKeyAt(l, index.row()));
                    // A row the list selected itself on opening was
                    // selected before these: a click on it then announces
                    // nothing, yet it comes first.
                    for (const QModelIndex &index : selectedRowsInOrder(l))
                        if (!selected.contains(index)) {
                            const QString key = listKeyAt(l, index.row());
                            if (!key.isEmpty() && !l.SelectedKeys.contains(key))
                                l.SelectedKeys.append(key);
                        }
                    for (const QModelIndex &index : selected.indexes())
                        if (index.column() == 0) {
                            const QString key = listKeyAt(l, index.row());
                            if (!key.isEmpty() && !l.SelectedKeys.contains(key))
                                l.SelectedKeys.append(key);
                        }
                });
        // A model reset empties the selection model without a selectionChanged signal, so the
        // remembered keys have to be cleared here or they would outlive the rows they came from.
        connect(list.View->model(), &QAbstractItemModel::modelReset, this,
                [this, i] { FLists[i].SelectedKeys.clear(); });
        // A drag of a list's selection; the drop does the work on the board.
        common::StartDragsFrom(list.View, [this, i]() -> QMimeData * {
            // Without a key there is no payload. This holds for the blocked-time list too, so its
            // rows need a SYSUNIQUEID value to be dragged, even though the drop reads other
            // fields.
            const QString keys = selectedKeysOf(FLists.at(i));
            if (keys.isEmpty())
                return nullptr;
            auto *data = new QMimeData;
            data->setData(kUnassignedMime, keys.toUtf8());
            return data;
        });
    }

    // Puts off the work of a drop for 20 ms. ListDropped can return and let the drag finish first;
    // the questions and database work then run from the event loop and not inside the drop event.
    DragTimer = new QTimer(this);
    DragTimer->setObjectName(QStringLiteral("DragTimer"));
    DragTimer->setInterval(20);
    DragTimer->setSingleShot(true);
    connect(DragTimer, &QTimer::timeout, this, [this] { core::RunHandler([&] { DragTimerTimer(); }); });

    auto refreshing = [this] { core::RunHandler([&] { RefreshUnassignedLists(true); }); };
    connect(btnRefreshLists, &QToolButton::clicked, this, refreshing);
    connect(chkIncludeAssigned, &QCheckBox::toggled, this, refreshing);
    connect(chkReqDateLink, &QCheckBox::toggled, this, refreshing);
    // The chosen day matters to the lists only while the calendar link is checked, so other day
    // changes cost no refresh.
    connect(DateNavigator, &QCalendarWidget::selectionChanged, this, [this, refreshing] {
        if (chkReqDateLink->isChecked())
            refreshing();
    });
    new TSearchBoxKeys(edtListSearch, [this] { core::RunHandler([&] { ClearListSearch(); }); });
    connect(edtListSearch, &QLineEdit::returnPressed, this, [this] { core::RunHandler([&] { SearchCurrentList(); }); });
    connect(btnSearchGo, &QToolButton::clicked, this, [this] { core::RunHandler([&] { SearchCurrentList(); }); });
    connect(btnSearchClear, &QToolButton::clicked, this, [this] { core::RunHandler([&] { ClearListSearch(); }); });
    connect(pgcUnassigned, &QTabWidget::currentChanged, this, [this](int index) {
        core::RunHandler([&] {
            // No search stays on the tab left behind.
            edtListSearch->clear();
            // An empty search text lists all rows again. The Searched flag limits this to lists
            // that were really searched, so changing tabs does not touch the rest.
            for (int i = 0; i < FLists.size(); ++i)
                if (i != index && FLists.at(i).Searched) {
                    common::SearchListGrid(FLists[i].Grid, FLists[i].DataSet, QString(), FLists[i].View, QString(),
                                           true);
                    FLists[i].Searched = false;
                }
            // The button's rule is read again on each change of tab, for the list now in front.
            SetupScheduleLogicButtons();
        });
    });

    // Accepts a drag by its format alone. The key bytes in it are not read at the drop:
    // DragTimerTimer takes the selection from the current list again, so that selection must still
    // stand when the timer fires.
    Scheduler->externalDropHook = [](const QMimeData *data, const ui::TSchedulerHit &) {
        return data && data->hasFormat(kUnassignedMime);
    };
    connect(Scheduler, &ui::TScheduler::externalDropped, this, [this](const QMimeData *, const ui::TSchedulerHit &hit) {
        core::RunHandler([&] {
            ListDropped(hit.part == ui::TSchedulerHit::Part::Cell, hit.cellStart, hit.resourceKey);
        });
    });
}

TfrmAssignmentBoard::TUnassignedList *TfrmAssignmentBoard::CurrentList()
{
    // Gives null before the panel is built and when no tab is current, so callers test the result.
    // The pointer leads into FLists and should not be kept across a change to that list.
    const int index = pgcUnassigned ? pgcUnassigned->currentIndex() : -1;
    return index >= 0 && index < FLists.size() ? &FLists[index] : nullptr;
}

TfrmAssignmentBoard::TUnassignedList *TfrmAssignmentBoard::UnassignedList(const QString &Name)
{
    // Either of a tab's two names will do. RunScheduleLogic looks its lists up this way, with
    // "Jobs" and "Assemblies".
    for (TUnassignedList &list : FLists)
        if (Name == QLatin1String(list.Tab->ListName) || Name == QLatin1String(list.Tab->Name))
            return &list;
    return nullptr;
}

// ------------------------------------------------------------ refreshing

void TfrmAssignmentBoard::RefreshUnassignedLists(bool Reopen)
{
    // A call before SetupUnassignedPanel ends here, ahead of the check boxes and calendar that do
    // not exist yet.
    if (FLists.isEmpty())
        return;
    // The date link is set on all the lists, also when it is unchecked, so that an earlier date
    // restriction can be taken off again.
    for (TUnassignedList &list : FLists)
        ApplyReqDateLink(*list.DataSet, *list.Tab, chkReqDateLink->isChecked(), DateNavigator->selectedDate());

    // The conditions come back by position: texts[i] belongs to FLists[i]. The five work lists
    // therefore have to be the first five tabs, in the order GetAssignmentConditions fills them.
    // The blocked-time list after them gets no condition.
    QString texts[5];
    GetAssignmentConditions(GetProfileName(), chkIncludeAssigned->isChecked(), texts[0], texts[1], texts[2],
                            texts[3], texts[4]);
    for (int i = 0; i < 5; ++i)
        ApplyViewCondition(*FLists[i].DataSet, texts[i]);

    // The conditions are already in place at this point, so a list opened later uses them even if
    // nothing is reopened now.
    if (!Reopen || FProfile.HideBookingsPanel)
        return;
    for (int i = 0; i < FLists.size(); ++i) {
        // A hidden list is not queried and keeps whatever rows it had. It must be made visible
        // before a refresh can reach it.
        if (!pgcUnassigned->isTabVisible(i))
            continue;
        TUnassignedList &list = FLists[i];
        if (list.Tab->Blocked()) {
            list.DataSet->close();
            list.DataSet->open();
            continue;
        }
        // A user's own fields come back with the list; the captions stay.
        QStringList captions;
        // The captions are noted before the list configuration is applied, since that may change
        // the columns and their titles.
        for (ui::TGridColumn *c : list.View->columns())
            captions << c->caption();
        if (common::UserListConfigExists(common::ListConfigurationKey(this, list.View))) {
            common::ApplyListConfigurationToView(this, list.View, true);
        } else {
            list.DataSet->close();
            list.DataSet->open();
        }
        const QList<ui::TGridColumn *> columns = list.View->columns();
        // Captions go back by column position, up to the shorter count. With five columns before
        // and seven after, the first five get their old captions and the last two keep those they
        // came with.
        for (int c = 0; c < columns.size() && c < captions.size(); ++c)
            columns.at(c)->setCaption(captions.at(c));
    }
}

void TfrmAssignmentBoard::SetUnassignedConditions()
{
    // Passing false sets the conditions and the date link but leaves the open lists showing the
    // rows they have.
    RefreshUnassignedLists(false);
}

void TfrmAssignmentBoard::ReopenUnassignedLists()
{
    // One flag per list, in tab order; a tab added to UnassignedTabs() needs its flag at the same
    // place here. The last, for blocked time, does not depend on the profile.
    const bool shown[] = {FProfile.JobsIncluded,  FProfile.AssembliesIncluded, FProfile.DeliveriesIncluded,
                          FProfile.SalesIncluded, FProfile.TicketsIncluded,    true};
    // Hiding the current tab makes the tab widget pick another, which runs the currentChanged
    // handler in the middle of this loop and clears the search box.
    for (int i = 0; i < FLists.size(); ++i)
        pgcUnassigned->setTabVisible(i, shown[i]);
    // Comes after the visibility loop because the refresh skips hidden tabs; the other way round,
    // a newly shown list would keep old rows.
    RefreshUnassignedLists(true);
}

void TfrmAssignmentBoard::RefreshTabGrids()
{
    // Runs the refresh inside RunHandler, as the panel's own signal handlers do.
    core::RunHandler([&] { RefreshUnassignedLists(true); });
}

void TfrmAssignmentBoard::RestoreListLayouts()
{
    for (TUnassignedList &list : FLists)
        if (const QString key = listLayoutKey(*list.Tab); !key.isEmpty())
            common::RestoreGridLayout(nullptr, list.Grid, list.View, key);
}

void TfrmAssignmentBoard::SaveListLayouts()
{
    for (TUnassignedList &list : FLists)
        if (const QString key = listLayoutKey(*list.Tab); !key.isEmpty())
            common::SaveGridLayout(nullptr, list.Grid, list.View, key);
}

// ------------------------------------------------------------ search

void TfrmAssignmentBoard::SearchCurrentList()
{
    if (TUnassignedList *list = CurrentList()) {
        common::SearchListGrid(list->Grid, list->DataSet, edtListSearch->text(), list->View, QString(), true);
        // Searching for an empty text counts as no search, so the tab handler will not reset this
        // list later.
        list->Searched = !edtListSearch->text().isEmpty();
    }
}

void TfrmAssignmentBoard::ClearListSearch()
{
    // The box is emptied first because SearchCurrentList reads its text; the empty search then
    // brings back all rows of the current list.
    edtListSearch->clear();
    SearchCurrentList();
}

// ------------------------------------------------------------ drops

void TfrmAssignmentBoard::ListDropped(bool OnTimeCell, const QDateTime &Start, const QVariant &ResourceKey)
{
    // A drop on a read-only board ends here: nothing is stored and the timer is not started.
    if (IsReadOnlyBoard())
        return;
    // These three fields carry the drop over to DragTimerTimer. A further drop before the timer
    // fires overwrites them and restarts the interval, so just the last one is carried out.
    FDropOnCell = OnTimeCell;
    FDropStart = Start;
    FDropResource = ResourceKey;
    DragTimer->start();
}

void TfrmAssignmentBoard::DragTimerTimer()
{
    DragTimer->stop();
    const TBoardDisplayMode mode = DisplayMode();
    // Order and Project modes take no drops from the lists. This return stands before the guard,
    // so it refreshes nothing.
    if (mode == TBoardDisplayMode::Order || mode == TBoardDisplayMode::Project)
        return;
    // From here on the refresh runs on any way out, including the early returns below where
    // nothing was booked and an exception on its way to RunHandler.
    const auto refresh = qScopeGuard([this] {
        RefreshMaster(false);
        RefreshUnassignedLists(true);
        BringToFrontTimer->start();
    });
    TUnassignedList *list = CurrentList();
    // A drop needs a time cell for its start and a valid resource key; without either it books
    // nothing.
    if (!list || !FDropOnCell || !FDropResource.isValid())
        return;
    const qint64 resource = FDropResource.toLongLong();
    if (list->Tab->Blocked()) {
        // The blocked kind is taken from the focused row, not from SelectedKeys, so the row is
        // checked against a closed or empty list first.
        const int row = list->View->focusedRow();
            if (row < 0 || !list->DataSet->isActive() || list->DataSet->isEmpty())
            return;
        const int hours = list->DataSet->valueAt(row, QStringLiteral("DEFAULTHOURS")).toInt();
        // The end follows from the kind's default length: a drop at 08:00 with DEFAULTHOURS 2 adds
        // 2 * 60 * 60 = 7200 seconds and ends at 10:00. The cast makes the product 64-bit, as
        // addSecs expects.
        InsertBlockedTime(list->DataSet->valueAt(row, QStringLiteral("BLOCKEDDESCRIPTION")).toString(), resource,
                          FDropStart, FDropStart.addSecs(qint64(hours) * 60 * 60));
        return;
    }
    const QString keys = selectedKeysOf(*list);
    if (keys.isEmpty())
        return;
    // The question about multiple assignments is asked while the arguments are put together, so
    // the user answers it before CreateAssignment starts.
    CreateAssignment(QLatin1String(list->Tab->WorkType), keys, FDropStart, resource, askMultipleAssignments(keys),
                     GetProfileName());
}

// ------------------------------------------------------------ schedule logic

void TfrmAssignmentBoard::SetupScheduleLogicButtons()
{
    TUnassignedList *list = CurrentList();
    // Lists without a button, such as the blocked-time one, leave here, and so does a board with
    // no current tab.
    if (!list || !list->LogicButton)
        return;
    // Only Job and Assembly lists own a button, so whatever is not Job can be read as Assembly.
    const QString column = QLatin1String(list->Tab->WorkType) == QLatin1String("Job")
                               ? QStringLiteral("JOBSCHEDULELOGIC")
                               : QStringLiteral("ASSEMBLYSCHEDULELOGIC");
    const QString rule = core::GetSQLFieldAsString(QStringLiteral("ASSIGNMENTRULES"), column);
    // The rule text is both switch and caption: "No Button" hides the button, and other values are
    // shown on it as they stand.
    list->LogicButton->setVisible(rule != QLatin1String("No Button"));
    list->LogicButton->setText(rule);
}

void TfrmAssignmentBoard::RunScheduleLogic(const QString &WorkType)
{
    // The list is found by work type and not through CurrentList(), so the result does not depend
    // on which tab is in front.
    TUnassignedList *list =
        UnassignedList(WorkType == QLatin1String("Job") ? QStringLiteral("Jobs") : QStringLiteral("Assemblies"));
    if (!list)
        return;
    const QString keys = selectedKeysOf(*list);
    if (keys.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("You must select at least one record"), core::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    QDateTime when = QDateTime::currentDateTime();
    // The dialog starts from the present moment. Leaving it without a choice ends the run before
    // anything is asked or written.
    if (!SelectDateTime(QStringLiteral("Date and Time"), when))
        return;
    const bool multiple = askMultipleAssignments(keys);
    // The -1 stands where DragTimerTimer passes the resource of the drop, as no resource is chosen
    // here. A result of 0 is reported and skips the refresh, unlike a drop on the board, which
    // refreshes even when nothing was booked.
    if (CreateAssignment(WorkType, keys, when, -1, multiple, GetProfileName()) == 0) {
        core::ShowMessageDialog(QStringLiteral("No Assignments created"), core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // The bookings are in place by now, so the board and the lists are both read again to show
    // them.
    RefreshMaster(false);
    RefreshUnassignedLists(true);
    BringToFrontTimer->start();
}

} // namespace service
