// The assignment board's filters, highlights and schedule checks: the
// "Filter By..." buttons with their editors, the highlight buttons that
// choose the bars' colour column, the commands that run the database's
// schedule checks, and the "Changes" menu of the mobile employees.
#include "service/board/frmassignmentboard.h"

#include "common/frmsimpleinquiry.h"
#include "core/fieldlookups.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/scheduler.h"
#include "service/assignmentroutines.h"
#include "service/board/boarddialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace service {

namespace {

// The caption while no filter is down. Each path that ends a filter puts it back, so a caller that
// clears a filter by hand must do the same or the bar keeps naming the old one.
const QString kFilterBy = QStringLiteral("Filter By...");
const QString kSingleFilter = QStringLiteral("SingleFilter");

// A lookup filter: its button, the caption while it is down, its lookup
// and the condition type the database knows it by (none for "Project",
// whose filter has no settled effect on the bars).
struct LookupFilter {
    // A pointer to member, so the table can be constant and built without a board; a reader
    // applies it to a board with ->* to get the actual button.
    QAction *TfrmAssignmentBoard::*Button;
    const char *Caption;
    // Also stored as the tag of the lookup editor, which is how lookupFilterValueChanged finds its
    // way back to this row. Two rows with the same number could not be told apart there.
    int Lookup;
    // An empty type makes lookupFilterValueChanged set an empty filter instead of asking
    // GetFilterCondition.
    const char *ConditionType;
};

const LookupFilter kLookupFilters[] = {
    {&TfrmAssignmentBoard::mnuByCustomer, "Filter: Customer =", 1015, "Customer"},
    {&TfrmAssignmentBoard::mnuByJob, "Filter: Job Order =", 1075, "Job Order"},
    {&TfrmAssignmentBoard::mnuBySalesOrder, "Filter: Sales Order =", 1092, "Sales Order"},
    {&TfrmAssignmentBoard::mnuByAssemblyOrder, "Filter: Assembly Order =", 1082, "Assembly Order"},
    {&TfrmAssignmentBoard::mnuByProject, "Filter: Project =", 1054, ""},
};

// The highlights in the order in which a later one down wins, with the
// colour column each chooses.
struct Highlight {
    QAction *TfrmAssignmentBoard::*Button;
    // The name is handed out by HighlightColourField as the column the bars take their colour
    // from.
    const char *ColourField;
};

const Highlight kHighlights[] = {
    {&TfrmAssignmentBoard::mnuHLTrackingCode, "TRACKINGCOLOUR"},
    {&TfrmAssignmentBoard::mnuHLAssignmentStatus, "STATUSCOLOUR"},
    {&TfrmAssignmentBoard::mnuHLOverdue, "OVERDUECOLOUR"},
    {&TfrmAssignmentBoard::mnuHLOutofSequence, "OUTOFSEQCOLOUR"},
    {&TfrmAssignmentBoard::mnuHLDoubleBooked, "DOUBLEBOOKEDCOLOUR"},
    {&TfrmAssignmentBoard::mnuHLShortages, "SHORTAGECOLOUR"},
};

} // namespace

void TfrmAssignmentBoard::SetupFilterControls()
{
    // The board owns each action as its parent, and the object name lets code elsewhere find it
    // among the board's children.
    auto command = [this](const QString &Name, const QString &Caption) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(Name);
        return action;
    };

    mnuResourcesWithoutAssignments = command(QStringLiteral("mnuResourcesWithoutAssignments"),
                                             QStringLiteral("Resources without Assignments"));
    mnuResourcesWithAssignments = command(QStringLiteral("mnuResourcesWithAssignments"),
                                          QStringLiteral("Resources with Assignments"));
    // Both join grpFilters before the loop further down connects the group's actions. An action
    // added after that loop would show on the menu but never reach RunFilterCommand.
    for (QAction *button : {mnuResourcesWithoutAssignments, mnuResourcesWithAssignments}) {
        button->setCheckable(true);
        grpFilters->addAction(button);
    }
    mnuFilterBy->addActions({mnuResourcesWithoutAssignments, mnuResourcesWithAssignments});

    edtFilterLookup = new ui::TButtonEdit(this);
    edtFilterLookup->setObjectName(QStringLiteral("edtFilterLookup"));
    edtFilterLookup->setRepositoryItem(core::kEditOneButtonLookup);
    edtFilterLookup->setMinimumWidth(180);
    cmbFilterCheckList = new ui::TCheckComboBox(this);
    cmbFilterCheckList->setObjectName(QStringLiteral("cmbFilterCheckList"));
    cmbFilterCheckList->setMinimumWidth(160);
    // Read-only because the text is only a record of the dates chosen in the prompt of
    // allocFilterClicked; typing here would change nothing.
    edtFilterDates = new QLineEdit(this);
    edtFilterDates->setObjectName(QStringLiteral("edtFilterDates"));
    edtFilterDates->setReadOnly(true);
    edtFilterDates->setMinimumWidth(200);
    lblNoRecords = new QLabel(QStringLiteral("No records were returned for this filter"), this);
    lblNoRecords->setObjectName(QStringLiteral("lblNoRecords"));
    lblNoRecords->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));

    // Beside "Filter By..."; a widget of a tool bar is shown and hidden
    // through its action.
    actFilterLookup = barFilters->insertWidget(mnuShowActuals, edtFilterLookup);
    // Each editor goes in before mnuShowActuals, so they stand in the order of these calls.
    // Normally no more than the one belonging to the filter in force is shown.
    actFilterCheckList = barFilters->insertWidget(mnuShowActuals, cmbFilterCheckList);
    actFilterDates = barFilters->insertWidget(mnuShowActuals, edtFilterDates);
    actNoRecords = barFilters->insertWidget(mnuShowActuals, lblNoRecords);
    for (QAction *shown : {actFilterLookup, actFilterCheckList, actFilterDates, actNoRecords})
        shown->setVisible(false);

    btnCheckWarnings = command(QStringLiteral("btnCheckWarnings"), QStringLiteral("Check for Warnings"));
    barFilters->addAction(btnCheckWarnings);
    btnUpdateOrders = command(QStringLiteral("btnUpdateOrders"), QStringLiteral("Update Orders"));
    barGenerate->addAction(btnUpdateOrders);
    // Without a bar entry: the board's actions, found by name.
    btnCheckShortages = command(QStringLiteral("btnCheckShortages"), QStringLiteral("Check Shortages "));
    btnApplyTransitionTime = command(QStringLiteral("btnApplyTransitionTime"), QStringLiteral("Apply Transition Time"));
    addActions({btnCheckShortages, btnApplyTransitionTime});

    // triggered follows a user's click but not setChecked, so code may release a button, as
    // ReleaseAllocFilters does, without running the filter command again.
    for (QAction *button : grpFilters->actions())
        connect(button, &QAction::triggered, this, [this, button] { core::RunHandler([&] { RunFilterCommand(button); }); });
    for (const Highlight &highlight : kHighlights) {
        QAction *button = this->*highlight.Button;
        connect(button, &QAction::triggered, this,
                [this, button] { core::RunHandler([&] { RunHighlightCommand(button); }); });
    }
    // Choosing a value and leaving the editor both lead to the same handler, which ignores the
    // second call when the value has not changed.
    connect(edtFilterLookup, &ui::TButtonEdit::valueChosen, this, [this] { core::RunHandler([&] { lookupFilterValueChanged(); }); });
    connect(edtFilterLookup, &QLineEdit::editingFinished, this, [this] { core::RunHandler([&] { lookupFilterValueChanged(); }); });
    // The enabled state depends on the display mode too, which can change without a filter click,
    // so it is worked out again when the menu closes.
    connect(mnuFilterBy, &QMenu::aboutToHide, this, [this] { setDepartmentEnabling(); });

    // Each reload gives back the command that waited for it, also after a
    // failing check.
    const std::pair<QAction *, QTimer *> checks[] = {{btnCheckWarnings, DelayRefreshWarnings},
                                                     {btnCheckShortages, DelayRefreshShortages},
                                                     {btnUpdateOrders, DelayRefreshOrders},
                                                     {btnApplyTransitionTime, DelayRefreshTransitions}};
    for (const auto &[check, reload] : checks) {
        // The structured bindings are copied into the lambda by name, since they end with this
        // function while the connection lives on with the action.
        connect(check, &QAction::triggered, this, [this, check = check, reload = reload] { runScheduleCheck(check, reload); });
        connect(reload, &QTimer::timeout, check, [check = check] { check->setEnabled(true); });
    }

    setFilterCaption(kFilterBy);
    setChangesShown(false);
}

// The menu's own action is its entry on the bar.
void TfrmAssignmentBoard::setChangesShown(bool Shown)
{
    mnuChanges->menuAction()->setVisible(Shown);
}

// Runs one check with its button disabled, so it can't be started twice while the check or its
// reload is pending. The button comes back either when the reload's timer fires or, if the user
// cancelled, at once.
void TfrmAssignmentBoard::runScheduleCheck(QAction *Check, QTimer *Reload)
{
    Check->setEnabled(false);
    // Starts as true so that a check that fails before returning a value still gets its reload,
    // and with it its button. Only a cancelled prompt turns it to false.
    bool reload = true;
    core::RunHandler([&] { reload = scheduleCheck(Check); });
    if (reload)
        StartDelayedRefresh(Reload);
    else
        Check->setEnabled(true);
}

// Returns false only when the user cancels the date prompt, which means nothing was run and no
// reload is needed. The profile and the days forward are read once, before the branch, so each
// check works on what the board shows now.
bool TfrmAssignmentBoard::scheduleCheck(QAction *Check)
{
    const QString profile = GetProfileName();
    const int daysForward = mnuDaysForward->value();
    if (Check == btnCheckWarnings) {
        GenerateAssignmentWarnings(profile, daysForward);
    } else if (Check == btnCheckShortages) {
        // The prompt opens on today at midnight, so accepting it unchanged covers the whole of
        // today. The highlight button's prompt opens on the current time instead.
        QDateTime from(QDate::currentDate(), QTime(0, 0));
        if (!SelectDateTime(QStringLiteral("Start Shortages Check from:"), from))
            return false;
        GenerateAssignmentShortages(profile, daysForward, from);
    } else if (Check == btnUpdateOrders) {
        UpdateAssignmentOrders(profile, daysForward);
    } else if (Check == btnApplyTransitionTime) {
        UpdateTransitionTimes(profile, daysForward);
    }
    return true;
}

// The menu title and the tool button are separate texts and must change together. The button is
// tested because the caption may be set before it exists.
void TfrmAssignmentBoard::setFilterCaption(const QString &Caption)
{
    mnuFilterBy->setTitle(Caption);
    if (btnFilterBy)
        btnFilterBy->setText(Caption);
}

// Returns the table row whose button this is, or null for a button that is not a lookup filter, so
// it also serves as the test for that kind. The pointer goes into the constant table and stays
// valid.
static const LookupFilter *lookupFilterOf(const TfrmAssignmentBoard *Board, const QAction *Button)
{
    for (const LookupFilter &filter : kLookupFilters)
        if (Board->*filter.Button == Button)
            return &filter;
    return nullptr;
}

// Handles a click on any filter button, whether it went down or came up. The former filter is
// released first, while m_filterInForce still names it; then the handler for the button's kind
// runs; only then is the new state recorded. Example: with Customer down, a click on Job Type
// clears the customer condition, fills the check list and leaves Job Type in force.
void TfrmAssignmentBoard::RunFilterCommand(QAction *Button)
{
    releaseFormerFilter(Button);
    if (lookupFilterOf(this, Button))
        lookupFilterClicked(Button);
    else if (Button == mnuByJobType || Button == mnuByDepartment)
        checkListFilterClicked(Button);
    else if (Button == mnuResourcesWithAssignments || Button == mnuResourcesWithoutAssignments)
        allocFilterClicked(Button);
    m_filterInForce = Button->isChecked() ? Button : nullptr;
    setDepartmentEnabling();
}

// The group released the filter in force when another one went down: what
// it left on the bars or resources goes with it, so nothing filters that
// the caption does not tell.
void TfrmAssignmentBoard::releaseFormerFilter(QAction *Button)
{
    // Nothing to release if no filter was in force, if the same button was clicked again (its own
    // handler deals with coming up), or if the former one is still down.
    QAction *former = m_filterInForce;
    if (!former || former == Button || former->isChecked())
        return;
    m_filterInForce = nullptr;
    // Lookup and job type filters act on the bars through the single filter, while a department
    // acts on which resources are visible, so each is undone in its own way. The two resource date
    // filters are not undone here.
    if (lookupFilterOf(this, former) || former == mnuByJobType) {
        m_appliedFilterValue.clear();
        actNoRecords->setVisible(false);
        SetSingleFilter(QString());
    } else if (former == mnuByDepartment) {
        showAllResources();
    }
}

void TfrmAssignmentBoard::lookupFilterClicked(QAction *Button)
{
    // In the resource modes the date filter lives in FAllocFilter, so it is set to None before the
    // resource command runs again. In order mode this is skipped.
    if (!IsOrderMode()) {
        // The group released a resource filter: the plain resources again.
        actFilterDates->setVisible(false);
        FAllocFilter = TAllocFilter::None;
        RunResourceCommand();
    }
    Scheduler->beginUpdate();
    // The guard pairs endUpdate with beginUpdate on each way out, including an exception, so the
    // scheduler is not left frozen.
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    actFilterCheckList->setVisible(false);
    edtFilterLookup->clear();
    // Kept equal to the emptied editor. Leaving the editor without typing then counts as no change
    // and does not set the filter again.
    m_appliedFilterValue.clear();
    actNoRecords->setVisible(false);
    const LookupFilter *filter = lookupFilterOf(this, Button);
    if (Button->isChecked()) {
        setFilterCaption(QString::fromLatin1(filter->Caption));
        // The tag must be set before the user can choose a value, because the handler reads the
        // condition type from it. For Job Order the tag is 1075.
        edtFilterLookup->setTag(filter->Lookup);
        actFilterLookup->setVisible(true);
        edtFilterLookup->setFocus();
    } else {
        setFilterCaption(kFilterBy);
        // An empty condition takes the filter off the bars; the same call is used wherever a bar
        // filter ends.
        SetSingleFilter(QString());
        actFilterLookup->setVisible(false);
    }
}

// Turns the editor's value into a condition and applies it to the bars. The tag picks the table
// row, its type and the value go to GetFilterCondition together with the days back, and the result
// becomes the single filter.
void TfrmAssignmentBoard::lookupFilterValueChanged()
{
    const QString value = edtFilterLookup->text();
    // Choosing J100 applies it and stores it; when the editor then loses focus, the value still
    // equals J100 and the call ends here. A hidden editor is ignored, since no lookup filter is
    // using it.
    if (!actFilterLookup->isVisible() || value == m_appliedFilterValue)
        return;
    m_appliedFilterValue = value;
    QString conditionType;
    for (const LookupFilter &filter : kLookupFilters)
        if (filter.Lookup == edtFilterLookup->tag())
            conditionType = QString::fromLatin1(filter.ConditionType);
    const QString condition =
        conditionType.isEmpty() ? QString() : GetFilterCondition(conditionType, value, mnuDaysBack->value());
    SetSingleFilter(condition);
    db::SqlDataSet *bars = CurrentMaster();
    // The label needs a real condition and an open, empty dataset. An empty board without a
    // condition is not the filter's doing and shows no message.
    actNoRecords->setVisible(!condition.isEmpty() && bars && bars->isActive() && bars->isEmpty());
}

// Serves job type and department, which share one check list. Going down only fills and shows the
// list; coming up removes the effect, which for a department means showing the resources again and
// for a job type means clearing the bar filter.
void TfrmAssignmentBoard::checkListFilterClicked(QAction *Button)
{
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    actFilterLookup->setVisible(false);
    const bool department = Button == mnuByDepartment;
    if (Button->isChecked()) {
        const QString list = department
            ? core::GetFieldValueList(QStringLiteral("DEPARTMENTS"), QStringLiteral("DEPARTMENTCODE"),
                                      QStringLiteral("DEPARTMENTCODE"), QString(), QString(), 0)
            : core::GetFieldValueList(QStringLiteral("JOBTYPES"), QStringLiteral("ORDERTYPE"),
                                      QStringLiteral("ORDERTYPE"), QString(), QString(), 0);
        // The values are read from the database each time the button goes down, so entries added
        // since the last use are offered.
        cmbFilterCheckList->setCheckItems(core::FieldValueLines(list));
        setFilterCaption(department ? QStringLiteral("Filter: Resource in Department:")
                                    : QStringLiteral("Filter: Job Type ="));
        actFilterCheckList->setVisible(true);
        cmbFilterCheckList->setFocus();
    } else {
        setFilterCaption(kFilterBy);
        actFilterCheckList->setVisible(false);
        if (department)
            showAllResources();
        else
            SetSingleFilter(QString());
    }
}

// Shows only resources with, or without, assignments between two dates. These filters work on the
// resource rows, so the board is first switched to Resource mode if it is in another.
void TfrmAssignmentBoard::allocFilterClicked(QAction *Button)
{
    if (cmbDisplayMode->currentText() != QLatin1String("Resource"))
        cmbDisplayMode->setCurrentText(QStringLiteral("Resource"));
    const TAllocFilter kind = Button == mnuResourcesWithAssignments ? TAllocFilter::With : TAllocFilter::Without;
    QDate from = QDate::currentDate();
    // Both ends start as today, which makes a single day the range the prompt proposes.
    QDate to = from;
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    if (!Button->isChecked()) {
        actFilterDates->setVisible(false);
        setFilterCaption(kFilterBy);
        FAllocFilter = TAllocFilter::None;
        RunResourceCommand();
        actFilterLookup->setVisible(false);
        return;
    }
    // A cancelled prompt leaves the resources and the caption as they were.
    if (!SelectAssignmentResourceDate(QString(), from, to))
        return;
    actFilterDates->setVisible(false);
    setFilterCaption(kind == TAllocFilter::With ? QStringLiteral("Filter: Resources with Assignments =")
                                                : QStringLiteral("Filter: Resources without Assignments ="));
    edtFilterDates->setText(QStringLiteral("From: ") + QLocale().toString(from, QLocale::ShortFormat)
                            + QStringLiteral(" To: ") + QLocale().toString(to, QLocale::ShortFormat));
    actFilterDates->setVisible(true);
    // The kind and both dates are in place before RunResourceCommand is called, the same order as
    // in the branch above that resets the kind to None.
    FAllocFilter = kind;
    FAllocFrom = from;
    FAllocTo = to;
    RunResourceCommand();
    actFilterLookup->setVisible(false);
}

// Lifts both date filters in code without running the filter or resource commands, leaving any
// reload to the caller.
void TfrmAssignmentBoard::ReleaseAllocFilters()
{
    // Read before the buttons are released, because afterwards it could no longer be known.
    // Without it the caption and m_filterInForce of, say, a Customer filter would be wiped as
    // well.
    const bool inForce = mnuResourcesWithAssignments->isChecked() || mnuResourcesWithoutAssignments->isChecked();
    mnuResourcesWithAssignments->setChecked(false);
    mnuResourcesWithoutAssignments->setChecked(false);
    FAllocFilter = TAllocFilter::None;
    if (inForce) {
        setFilterCaption(kFilterBy);
        m_filterInForce = nullptr;
    }
    actFilterDates->setVisible(false);
}

void TfrmAssignmentBoard::showAllResources()
{
    // Makes each resource visible by its index; grouping the changes in one update saves a redraw
    // for every row.
    Scheduler->beginUpdate();
    for (int resource = 0; resource < int(Scheduler->resources().size()); ++resource)
        Scheduler->setResourceVisible(resource, true);
    Scheduler->endUpdate();
}

// The resource commands would undo a department's choice of resources.
void TfrmAssignmentBoard::setDepartmentEnabling()
{
    const bool free = !mnuByDepartment->isChecked();
    // Both conditions are needed: employee and asset choices are off while a department filter is
    // down and also throughout order mode.
    mnuEmployee->setEnabled(free && !IsOrderMode());
    mnuAsset->setEnabled(free && !IsOrderMode());
    // The layout editor action is found by its exact text, so a changed caption would drop it out
    // of this rule.
    for (QAction *action : findChildren<QAction *>())
        if (action->text() == QLatin1String("Resources Layout editor..."))
            action->setEnabled(free);
}

// Gives the value of the filter that is down as text: the ticked entries for job type and
// department, otherwise the lookup editor's text, which is empty when nothing was entered.
QString TfrmAssignmentBoard::FilterValueText() const
{
    if (mnuByJobType->isChecked() || mnuByDepartment->isChecked())
        return cmbFilterCheckList->checkedText();
    return edtFilterLookup->text();
}

void TfrmAssignmentBoard::SetFilterValueText(const QString &Value)
{
    if (mnuByJobType->isChecked() || mnuByDepartment->isChecked()) {
        cmbFilterCheckList->setCheckedText(Value);
    } else if (mnuByCustomer->isChecked() || mnuByProject->isChecked() || mnuByJob->isChecked()) {
        edtFilterLookup->setText(Value);
        // setText raises neither of the signals connected to the editor, so the handler is called
        // directly to apply the value.
        lookupFilterValueChanged();
    }
}

QString TfrmAssignmentBoard::HighlightColourField() const
{
    // The column used when no highlight is down. The loop does not stop at the first match, so
    // with Overdue and Shortages both down the result is SHORTAGECOLOUR.
    QString field = QStringLiteral("HIGHLIGHTCOLOUR");
    for (const Highlight &highlight : kHighlights)
        if (QAction *button = this->*highlight.Button; button && button->isChecked())
            field = QString::fromLatin1(highlight.ColourField);
    return field;
}

// Prepares the data behind a highlight and then reloads the bars. Tracking code and status need no
// preparation, nor does releasing Shortages, so those go straight to the delayed refresh.
void TfrmAssignmentBoard::RunHighlightCommand(QAction *Button)
{
    if (Button == mnuHLOverdue || Button == mnuHLOutofSequence || Button == mnuHLDoubleBooked) {
        // Released too: the warnings left behind follow the bars as they are.
        GenerateAssignmentWarnings(GetProfileName(), mnuDaysForward->value());
    } else if (Button == mnuHLShortages && Button->isChecked()) {
        // Passed by reference: the prompt starts at the current time and hands back the user's
        // choice in the same variable.
        QDateTime from = QDateTime::currentDateTime();
        if (!SelectDateTime(QStringLiteral("Start Shortages Check from:"), from))
            return;
        GenerateAssignmentShortages(GetProfileName(), mnuDaysForward->value(), from);
    }
    StartDelayedRefresh(DelayRefresh);
}

// Fills the menu anew with one item per employee that RETURN_CHANGEEMPLOYEES gives for the
// profile, each opening that employee's changes. The menu disappears from the bar when there are
// none.
void TfrmAssignmentBoard::RebuildChangesMenu()
{
    // clear also deletes the items the menu owns, and their connections with them, so rebuilding
    // does not pile up handlers.
    mnuChanges->clear();
    db::Database &database = Db();
    db::Transaction read(&database, db::TransactionParams::read());
    db::Query rows(&database,
                   QStringLiteral("select C.EMPLOYEENAME, (select first 1 S.LASTSYNCTIME from ASSIGNMENTSYNCTIMES S "
                                  "where upper(S.EMPLOYEENAME) = upper(C.EMPLOYEENAME)) as LASTSYNCTIME "
                                  "from RETURN_CHANGEEMPLOYEES(:PROFILENAME) C"),
                   &read);
    rows.setParam(QStringLiteral("PROFILENAME"), GetProfileName());
    rows.execute();
    while (rows.next()) {
        const QString employee = rows.value(0).toString();
        const QVariant synced = rows.value(1);
        // An employee without a stored sync time stays on the menu, with nothing after "Last
        // Sync:".
        const QString syncText =
            synced.isNull() ? QString() : QLocale().toString(synced.toDateTime(), QLocale::ShortFormat);
        QAction *item = mnuChanges->addAction(employee + QStringLiteral(" (Last Sync: ") + syncText
                                              + QStringLiteral(")"));
        // The name is captured by value, because the loop's variable is gone by the time the item
        // is clicked.
        connect(item, &QAction::triggered, this, [employee] { core::RunHandler([&] { ShowAssignmentChanges(employee); }); });
    }
    read.commit();
    setChangesShown(!mnuChanges->isEmpty());
}

void TfrmAssignmentBoard::ShowAssignmentChanges(const QString &Employee)
{
    // The inquiry call requires a variable for its result; this list is only for reading, so the
    // value is not used.
    QString result;
    common::SelectFromSqlInquiry(
        QStringLiteral("select CHANGETYPE as \"Change Type\", LOGTIME as \"Change Time\", ASSIGNMENTID as "
                       "\"Assignment ID\", ASSIGNMENTTYPE as \"Assignment Type\", ASSIGNMENTSUBJECT as "
                       "\"Assignment Subject\", LOGMESSAGE as \"Message\" "
                       "from RETURN_ASSIGNMENTCHANGES(:EMPLOYEE)"),
        QStringLiteral("Assignment Changes for ") + Employee, QString(), 400, 860, false, Employee, false, false,
        result);
}

} // namespace service
