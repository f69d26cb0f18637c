// The job calendar's views, filters, inquiry panel and saved view settings:
// the "View" and "Resources" menus, the resource statement by type, the five
// job filters, the horizon and "Refresh Required", the inquiry panel under
// the scheduler, the resource captions a script sets, printing and the
// exports, and the settings lines stored with the scheduler's layout.

#include "jobs/calendar/frmjobcalendar.h"

#include "common/gridexports.h"
#include "common/gridlayouts.h"
#include "common/inquirypanel.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/gridprinting.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "documents/workingtime.h"
#include "jobs/calendar/calendarsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/scheduler.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <array>

namespace jobs {

namespace calendarview {
namespace {

using ui::SchedulerUnit;
using ui::SchedulerView;

// The filter menu and its button carry this caption while no filter is on; RunFilterCommand puts
// it back when a filter is switched off.
const QString kFilterBy = QStringLiteral("Filter By...");
const QString kInquiryStore = QStringLiteral("\\Software\\Tarvane\\JobCalendar");
// Jobs in these statuses are left out by the customer, project and job type filters. A filter on a
// single order number does not use them.
const QString kJobFilterStatuses[] = {QStringLiteral("Closed"), QStringLiteral("Lost")};

// The position in this array is the item number in cmbMajorUnit and also the number stored in the
// view settings. A change of order here has to be matched in the combo's item list, and it changes
// what settings already stored mean.
constexpr std::array<SchedulerUnit, 5> kMajorUnits{SchedulerUnit::Day, SchedulerUnit::Week, SchedulerUnit::Month,
                                                   SchedulerUnit::Quarter, SchedulerUnit::Year};
// Same rule as the major units, with one more dependent: the four width editors are listed in this
// order too, so item 1 is both the Day unit and the Day Width editor.
constexpr std::array<SchedulerUnit, 4> kMinorUnits{SchedulerUnit::Hour, SchedulerUnit::Day, SchedulerUnit::Month,
                                                   SchedulerUnit::Quarter};

// The item of a unit in its combo; -1 when the combo does not list it.
int itemOf(SchedulerUnit Unit, bool Major)
{
    if (Major) {
        for (int i = 0; i < int(kMajorUnits.size()); ++i)
            if (kMajorUnits[i] == Unit)
                return i;
    } else {
        for (int i = 0; i < int(kMinorUnits.size()); ++i)
            if (kMinorUnits[i] == Unit)
                return i;
    }
    // Setting a combo to index -1 shows it blank, so syncUnitCombos can pass this on as it is.
    // ApplyViewSettings skips a stored -1 for the same reason.
    return -1;
}

// What an export writes and a mail says.
struct OutputKind {
    const char *caption;
    const char *subject;
    const char *companion; // a second attachment's extension, blank none
};
// The index of an entry is the Output number handed to ExportGridAs and captured by the menu
// items. EmailCalendarAs also tests for 0, the PDF entry, so the order is part of the contract.
constexpr OutputKind kOutputs[] = {
    {"PDF", "PDF Document Attached", "pdf"}, {"XLS", "XLS Document Attached", ""},
    {"HTML", "HTML Document Attached", ""},  {"XML", "XML Document Attached", "xsl"},
    {"CSV", "CSV Document Attached", ""},
};

// The checked state is set before the caller connects any signal or puts the action in a group, so
// building a menu runs no command. The object name lets the action be found by name.
QAction *toggle(QObject *Owner, const char *Name, const QString &Text, bool Down = false)
{
    auto *a = new QAction(Text, Owner);
    a->setObjectName(QLatin1String(Name));
    a->setCheckable(true);
    a->setChecked(Down);
    return a;
}

// A plain action without a checked state, for commands that act once per click.
QAction *command(QObject *Owner, const char *Name, const QString &Text)
{
    auto *a = new QAction(Text, Owner);
    a->setObjectName(QLatin1String(Name));
    return a;
}

// Wraps an editor and its caption in one row that can stand as a menu item. The layout takes the
// editor over as a child of the row, and the widget action takes over the row, so an editor can be
// shown in one menu only; a second menu needs an editor of its own.
QWidgetAction *labelledEditor(QMenu *Menu, const QString &Caption, QWidget *Editor)
{
    auto *row = new QWidget(Menu);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel(Caption, row));
    layout->addWidget(Editor);
    auto *entry = new QWidgetAction(Menu);
    entry->setDefaultWidget(row);
    return entry;
}

// Zero is allowed by the range. The start value of 50 is the same number ApplyViewSettings falls
// back to when a stored width is blank or zero.
QSpinBox *widthEdit(QWidget *Owner, const char *Name)
{
    auto *edit = new QSpinBox(Owner);
    edit->setObjectName(QLatin1String(Name));
    edit->setRange(0, 2000);
    edit->setValue(50);
    return edit;
}

// The button copies the menu's title at this moment. The title therefore has to be set before the
// call, and a later change of title must be written to the button as well, as setFilterCaption
// does.
void menuButton(QToolBar *Bar, QMenu *Menu, const char *Name)
{
    auto *button = new QToolButton(Bar);
    button->setObjectName(QLatin1String(Name));
    button->setMenu(Menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setText(Menu->title());
    Bar->addWidget(button);
}

// The check list's ticked values; none when it reads "None Selected".
QStringList checkedValues(const ui::TCheckComboBox *List)
{
    // The values are read back from the text the list displays, so that placeholder wording has to
    // be recognised in any letter case. Otherwise it would be taken for a value and put into a
    // filter.
    const QString text = List->checkedText().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("None Selected"), Qt::CaseInsensitive) == 0)
        return {};
    QStringList values;
    // Empty parts are dropped and blanks around a value are cut. With ';' as the delimiter, the
    // text "Install; Repair;" gives "Install" and "Repair".
    for (const QString &part : text.split(List->delimiter, Qt::SkipEmptyParts))
        values << part.trimmed();
    return values;
}

} // namespace
} // namespace calendarview

using namespace calendarview;

// The check list applies its filter when it closes.
class TFilterCheckList : public ui::TCheckComboBox {
public:
    using ui::TCheckComboBox::TCheckComboBox;
    // Called after each closing of the popup, whether or not a tick was changed. It may be left
    // unset.
    std::function<void()> closed;
    void hidePopup() override
    {
        // The base class closes the popup first, so the callback finds the list closed and can run
        // a query or show a message without the popup still open.
        ui::TCheckComboBox::hidePopup();
        if (closed)
            closed();
    }
};

// Builds the controls in menu and toolbar order and connects them last within each part. It needs
// the scheduler, the toolbars, the three menus and the timers to exist already. Nearly all
// commands go through core::RunHandler, and slots react to triggered or activated where code must
// be able to set a control without running its command.
void TfrmJobCalendar::SetupViewControls()
{
    // ---- "View"
    auto *views = new QActionGroup(this);
    mnuDay = toggle(this, "mnuDay", QStringLiteral("Day"), true);
    mnuWorkingDays = toggle(this, "mnuWorkingDays", QStringLiteral("Working Days"));
    mnuWeek = toggle(this, "mnuWeek", QStringLiteral("Week"));
    mnuMonth = toggle(this, "mnuMonth", QStringLiteral("Month"));
    mnuTimeLine = toggle(this, "mnuTimeLine", QStringLiteral("Time Line"));
    // The Gantt view comes back only through the saved settings.
    mnuGantt = toggle(this, "mnuGantt", QStringLiteral("Gantt"));
    // A disabled action cannot be clicked but can still be checked by code, which is how
    // ApplyViewSettings and LoadViewSettings mark the Gantt view as the current one.
    mnuGantt->setEnabled(false);
    const std::pair<QAction *, SchedulerView> viewItems[] = {
        {mnuDay, SchedulerView::Day},     {mnuWorkingDays, SchedulerView::WorkWeek},
        {mnuWeek, SchedulerView::Week},   {mnuMonth, SchedulerView::Month},
        {mnuTimeLine, SchedulerView::TimeLine}, {mnuGantt, SchedulerView::Gantt}};
    // All six actions share one exclusive group, Gantt included, so checking one clears the
    // others. The view number kept as the action's data is what LoadViewSettings compares with the
    // scheduler's view to find the item to check.
    for (const auto &[item, view] : viewItems) {
        views->addAction(item);
        item->setData(int(view));
        connect(item, &QAction::triggered, this, [this, v = view] { core::RunHandler([&] { SwitchView(v); }); });
    }
    // Gantt is in the group but is not added to the menu.
    mnuView->addActions({mnuDay, mnuWorkingDays, mnuWeek, mnuMonth, mnuTimeLine});
    // The scheduler starts in the view the menu shows checked; a stored
    // layout brings back the user's own.
    Scheduler->setView(SchedulerView::Day);

    cmbMajorUnit = new QComboBox(this);
    cmbMajorUnit->setObjectName(QStringLiteral("cmbMajorUnit"));
    cmbMajorUnit->addItems({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"),
                            QStringLiteral("Quarter"), QStringLiteral("Year")});
    cmbMinorUnit = new QComboBox(this);
    cmbMinorUnit->setObjectName(QStringLiteral("cmbMinorUnit"));
    cmbMinorUnit->addItems({QStringLiteral("Hour"), QStringLiteral("Day"), QStringLiteral("Month"),
                            QStringLiteral("Quarter")});
    QMenu *scale = mnuView->addMenu(QStringLiteral("Time Line Scale"));
    scale->setObjectName(QStringLiteral("mnuTimeLineScale"));
    scale->addAction(labelledEditor(scale, QStringLiteral("Major Unit"), cmbMajorUnit));
    scale->addAction(labelledEditor(scale, QStringLiteral("Minor Unit"), cmbMinorUnit));
    mnuStepMinutes = new QComboBox(this);
    mnuStepMinutes->setObjectName(QStringLiteral("mnuStepMinutes"));
    mnuStepMinutes->addItems(CalendarTimeSteps());
    QMenu *step = mnuView->addMenu(QStringLiteral("Time Step"));
    step->setObjectName(QStringLiteral("mnuTimeStep"));
    step->addAction(labelledEditor(step, QStringLiteral("Minutes"), mnuStepMinutes));
    mnusedtHourWidth = widthEdit(this, "mnusedtHourWidth");
    mnusedtDayWidth = widthEdit(this, "mnusedtDayWidth");
    mnusedtMonthWidth = widthEdit(this, "mnusedtMonthWidth");
    mnusedtQuarterWidth = widthEdit(this, "mnusedtQuarterWidth");
    // Same order as kMinorUnits: the handlers below use one index for the unit, its combo item and
    // its width editor.
    const std::array<QSpinBox *, 4> widths{mnusedtHourWidth, mnusedtDayWidth, mnusedtMonthWidth, mnusedtQuarterWidth};
    const char *widthCaptions[] = {"Hour Width", "Day Width", "Month Width", "Quarter Width"};
    for (int i = 0; i < 4; ++i)
        mnuView->addAction(labelledEditor(mnuView, QLatin1String(widthCaptions[i]), widths[i]));
    // Checked from the start, but applyWorkSettings decides whether the current view can honour
    // it.
    mnuWorkTimeOnly = toggle(this, "mnuWorkTimeOnly", QStringLiteral("Work Times Only"), true);
    mnuWorkDaysOnly = toggle(this, "mnuWorkDaysOnly", QStringLiteral("Work Days Only"));
    mnuView->addActions({mnuWorkTimeOnly, mnuWorkDaysOnly});
    mnuGoToDate = command(this, "mnuGoToDate", QStringLiteral("Go to Date..."));
    mnuGoToDate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuGoToDate->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the form itself keeps Ctrl+G working while the View menu is closed.
    addAction(mnuGoToDate);
    mnuView->addAction(mnuGoToDate);
    QMenu *position = mnuView->addMenu(QStringLiteral("View Position"));
    position->setObjectName(QStringLiteral("mnuViewPosition"));
    auto *positions = new QActionGroup(this);
    mnuViewAtLeft = toggle(this, "mnuViewAtLeft", QStringLiteral("at Left"), true);
    mnuViewAtRight = toggle(this, "mnuViewAtRight", QStringLiteral("at Right"));
    for (QAction *a : {mnuViewAtLeft, mnuViewAtRight}) {
        positions->addAction(a);
        position->addAction(a);
    }
    mnuView->setTitle(QStringLiteral("View"));
    menuButton(barView, mnuView, "btnView");

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
    // combo can be synchronised without a loop. Afterwards both combos are read back from the
    // scheduler, so they show the units it really has, even if it did not take the one chosen.
    connect(cmbMajorUnit, &QComboBox::activated, this, [this](int Item) {
        if (Item >= 0 && Item < int(kMajorUnits.size()))
            Scheduler->setMajorUnit(kMajorUnits[Item]);
        syncUnitCombos();
    });
    // A new minor unit brings its own column width along. Choosing "Month", item 2, sets the unit
    // and then applies the value of the Month Width editor. An editor whose text has been emptied
    // leaves the width alone.
    connect(cmbMinorUnit, &QComboBox::activated, this, [this, widths](int Item) {
        if (Item < 0 || Item >= int(kMinorUnits.size()))
            return;
        Scheduler->setMinorUnit(kMinorUnits[Item]);
        syncUnitCombos();
        if (!widths[Item]->text().trimmed().isEmpty())
            Scheduler->setMinorWidth(widths[Item]->value());
    });
    // Text that is not a positive whole number is ignored, so the scheduler keeps its present
    // step.
    connect(mnuStepMinutes, &QComboBox::textActivated, this, [this](const QString &Text) {
        bool ok = false;
        const int minutes = Text.toInt(&ok);
        if (ok && minutes > 0)
            Scheduler->setTimeStep(minutes);
    });
    // Each editor stands for one unit, and its value reaches the scheduler at once only while that
    // unit is the minor one. Changing Day Width while hours are shown just keeps the number until
    // Day is chosen as the minor unit.
    for (int item = 0; item < 4; ++item)
        connect(widths[item], &QSpinBox::valueChanged, this, [this, item, widths](int) {
            if (!widths[item]->text().trimmed().isEmpty() && itemOf(Scheduler->minorUnit(), false) == item)
                Scheduler->setMinorWidth(widths[item]->value());
        });
    connect(mnuWorkTimeOnly, &QAction::triggered, this, [this] { applyWorkSettings(); });
    connect(mnuWorkDaysOnly, &QAction::triggered, this, [this] { applyWorkSettings(); });
    connect(mnuGoToDate, &QAction::triggered, this, [this] { Scheduler->showGoToDateDialog(); });
    connect(mnuViewAtLeft, &QAction::triggered, this,
            [this] { Scheduler->setViewPosition(ui::SchedulerViewPosition::Left); });
    connect(mnuViewAtRight, &QAction::triggered, this,
            [this] { Scheduler->setViewPosition(ui::SchedulerViewPosition::Right); });

    // ---- "Resources"
    mnuResources->setTitle(QStringLiteral("Resources"));
    QMenu *groupBy = mnuResources->addMenu(QStringLiteral("Group By"));
    groupBy->setObjectName(QStringLiteral("mnuGroupBy"));
    auto *groupings = new QActionGroup(this);
    mnuGroupByNone = toggle(this, "mnuGroupByNone", QStringLiteral("None"));
    mnuGroupByResource = toggle(this, "mnuGroupByResource", QStringLiteral("Resource"), true);
    mnuGroupByDate = toggle(this, "mnuGroupByDate", QStringLiteral("Date"));
    const std::pair<QAction *, ui::SchedulerGrouping> groupItems[] = {
        {mnuGroupByNone, ui::SchedulerGrouping::None},
        {mnuGroupByResource, ui::SchedulerGrouping::Resource},
        {mnuGroupByDate, ui::SchedulerGrouping::Date}};
    // The actions are put in an exclusive group, so one grouping is always checked. The lambda
    // takes its own copy of the grouping, since the loop variable is gone when the click comes.
    for (const auto &[item, grouping] : groupItems) {
        groupings->addAction(item);
        groupBy->addAction(item);
        connect(item, &QAction::triggered, this, [this, g = grouping] { Scheduler->setGrouping(g); });
    }
    mnuResourcesLayout = command(this, "mnuResourcesLayout", QStringLiteral("Resources Layout editor..."));
    mnuResources->addAction(mnuResourcesLayout);
    connect(mnuResourcesLayout, &QAction::triggered, this, [this] { Scheduler->showResourcesLayoutEditor(); });
    mnusedtResourcesPerPage = new QSpinBox(this);
    mnusedtResourcesPerPage->setObjectName(QStringLiteral("mnusedtResourcesPerPage"));
    mnusedtResourcesPerPage->setRange(0, 1000);
    mnuResources->addAction(labelledEditor(mnuResources, QStringLiteral("Resources Per Page"), mnusedtResourcesPerPage));
    // The box can hold 0, but 0 is not passed on: the scheduler then keeps the count it has, and
    // the editor shows that count again the next time the menu opens.
    connect(mnusedtResourcesPerPage, &QSpinBox::valueChanged, this, [this](int Count) {
        if (Count != 0)
            Scheduler->setResourcesPerPage(Count);
    });
    // The count is read from the scheduler on each opening, because it can change without this
    // editor. Signals are blocked so that showing the number does not set it again.
    connect(mnuResources, &QMenu::aboutToShow, this, [this] {
        const QSignalBlocker quiet(mnusedtResourcesPerPage);
        mnusedtResourcesPerPage->setValue(Scheduler->resourcesPerPage());
    });
    mnuResources->addSeparator();
    // Employees are what the calendar shows first.
    mnuEmployee = toggle(this, "mnuEmployee", QStringLiteral("Employee"), true);
    mnuAsset = toggle(this, "mnuAsset", QStringLiteral("Asset"));
    mnuAll = command(this, "mnuAll", QStringLiteral("All"));
    mnuAll->setVisible(false);
    mnuResources->addActions({mnuEmployee, mnuAsset, mnuAll});
    // The two types are independent toggles and not a group: both, one or neither may be on, and
    // BuildResourceQuery handles the four cases. Because triggered is used, setChecked from code
    // does not rebuild the query.
    for (QAction *type : {mnuEmployee, mnuAsset})
        connect(type, &QAction::triggered, this, [this] { core::RunHandler([this] { RunResourceCommand(); }); });
    menuButton(barView, mnuResources, "btnResources");

    // ---- "Filter By..."
    auto *filters = new QActionGroup(this);
    // At most one filter is on, and a click on the checked one switches it off. With a plain
    // exclusive group the user could change filters but never get back to none.
    filters->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    mnuByCustomer = toggle(this, "mnuByCustomer", QStringLiteral("Customer"));
    mnuByProject = toggle(this, "mnuByProject", QStringLiteral("Project"));
    mnuByJobType = toggle(this, "mnuByJobType", QStringLiteral("Job Type"));
    mnuByJob = toggle(this, "mnuByJob", QStringLiteral("Job Order"));
    mnuByDepartment = toggle(this, "mnuByDepartment", QStringLiteral("Department"));
    for (QAction *button : {mnuByCustomer, mnuByProject, mnuByJobType, mnuByJob, mnuByDepartment}) {
        filters->addAction(button);
        mnuFilterBy->addAction(button);
        connect(button, &QAction::triggered, this,
                [this, button] { core::RunHandler([&] { RunFilterCommand(button); }); });
    }
    menuButton(barFiltering, mnuFilterBy, "btnFilterBy");
    edtFilterLookup = new ui::TButtonEdit(this);
    edtFilterLookup->setObjectName(QStringLiteral("edtFilterLookup"));
    edtFilterLookup->setRepositoryItem(core::kEditOneButtonLookup);
    edtFilterLookup->setMinimumWidth(180);
    auto *checkList = new TFilterCheckList(this);
    // The callback is set on the derived type; the member that holds the list afterwards is used
    // through the base class.
    checkList->closed = [this] { core::RunHandler([this] { ApplyCheckListFilter(); }); };
    cmbFilterCheckList = checkList;
    cmbFilterCheckList->setObjectName(QStringLiteral("cmbFilterCheckList"));
    cmbFilterCheckList->setMinimumWidth(160);
    lblNoRecords = new QLabel(QStringLiteral("No records were returned for this filter"), this);
    lblNoRecords->setObjectName(QStringLiteral("lblNoRecords"));
    lblNoRecords->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    // A widget in a toolbar is shown and hidden through the action that addWidget returns, so
    // these three actions are kept. Their visible flag also serves as the test of which filter
    // editor is in use, and it does not depend on the form being on screen.
    actFilterLookup = barFiltering->addWidget(edtFilterLookup);
    actFilterCheckList = barFiltering->addWidget(cmbFilterCheckList);
    actNoRecords = barFiltering->addWidget(lblNoRecords);
    for (QAction *shown : {actFilterLookup, actFilterCheckList, actNoRecords})
        shown->setVisible(false);
    // Choosing a value and leaving the field can both report the same text. ApplyLookupFilter
    // remembers the last value applied, so the second call does nothing.
    connect(edtFilterLookup, &ui::TButtonEdit::valueChosen, this,
            [this] { core::RunHandler([this] { ApplyLookupFilter(); }); });
    connect(edtFilterLookup, &QLineEdit::editingFinished, this,
            [this] { core::RunHandler([this] { ApplyLookupFilter(); }); });
    setFilterCaption(kFilterBy);

    // ---- "Horizon"
    edtHorizonFrom = new QDateEdit(this);
    edtHorizonFrom->setObjectName(QStringLiteral("edtHorizonFrom"));
    edtHorizonTo = new QDateEdit(this);
    edtHorizonTo->setObjectName(QStringLiteral("edtHorizonTo"));
    for (QDateEdit *edit : {edtHorizonFrom, edtHorizonTo})
        edit->setCalendarPopup(true);
    // Each date is named by its caption, for the keyboard and the reader.
    for (const auto &[caption, edit] : {std::pair{"From ", edtHorizonFrom}, std::pair{" To ", edtHorizonTo}}) {
        auto *label = new QLabel(QLatin1String(caption), barHorizon);
        label->setBuddy(edit);
        barHorizon->addWidget(label);
        barHorizon->addWidget(edit);
    }
    btnRefreshRequired = command(this, "btnRefreshRequired", QStringLiteral("Refresh"));
    barHorizon->addAction(btnRefreshRequired);
    connect(btnRefreshRequired, &QAction::triggered, this,
            [this] { core::RunHandler([this] { RunRefreshRequired(); }); });

    // ---- outputs, on "Standard"
    mnuPreview = command(this, "mnuPreview", QStringLiteral("Preview"));
    mnuPrinter = command(this, "mnuPrinter", QStringLiteral("Printer"));
    barStandard->addActions({mnuPreview, mnuPrinter});
    connect(mnuPreview, &QAction::triggered, this,
            [this] { core::RunHandler([this] { core::PrintSchedule(Scheduler, true); }); });
    connect(mnuPrinter, &QAction::triggered, this,
            [this] { core::RunHandler([this] { core::PrintSchedule(Scheduler, false); }); });
    mnuExport = new QMenu(QStringLiteral("Export"), this);
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuEmail = new QMenu(QStringLiteral("Email"), this);
    mnuEmail->setObjectName(QStringLiteral("mnuEmail"));
    // The index is captured by value and picks the output kind when the item is clicked. Object
    // names are built from the caption, such as mnuExportPDF and mnuEmailPDF.
    for (int i = 0; i < int(std::size(kOutputs)); ++i) {
        const QString kind = QLatin1String(kOutputs[i].caption);
        QAction *file = mnuExport->addAction(QStringLiteral("as ") + kind);
        file->setObjectName(QStringLiteral("mnuExport") + kind);
        connect(file, &QAction::triggered, this,
                [this, i] { core::RunHandler([this, i] { ExportCalendarAs(i, false); }); });
        QAction *mail = mnuEmail->addAction(QStringLiteral("as ") + kind);
        mail->setObjectName(QStringLiteral("mnuEmail") + kind);
        connect(mail, &QAction::triggered, this, [this, i] { core::RunHandler([this, i] { EmailCalendarAs(i); }); });
    }
    menuButton(barStandard, mnuExport, "btnExport");
    menuButton(barStandard, mnuEmail, "btnEmail");

    // ---- the inquiry panel, under the scheduler
    splInquiry = new QSplitter(Qt::Vertical, this);
    splInquiry->setObjectName(QStringLiteral("splInquiry"));
    // The new splitter has to take the scheduler's own place before the scheduler is moved into
    // it. A splitter host swaps the widget by index; a layout host returns the old layout item,
    // which the caller owns and must delete. Deleting that item does not delete the scheduler.
    if (QWidget *host = Scheduler->parentWidget()) {
        if (auto *split = qobject_cast<QSplitter *>(host))
            split->replaceWidget(split->indexOf(Scheduler), splInquiry);
        else if (host->layout())
            delete host->layout()->replaceWidget(Scheduler, splInquiry);
    }
    // The scheduler goes in first and the panel second, which puts the panel below it.
    // LoadViewSettings relies on this order when it sets the two heights.
    splInquiry->addWidget(Scheduler);
    InquiryPanel = new common::TInquiryPanel(Db(), kInquiryStore, [](const QString &Text) {
        core::ShowMessageDialog(Text, core::MsgKind::Warning, ui::BtnOK);
    });
    splInquiry->addWidget(InquiryPanel);
    // Extra height goes to the scheduler when the form grows; the panel has no stretch of its own.
    splInquiry->setStretchFactor(0, 1);
    InquiryPanel->hide();
    // The selection drives both the inquiry shown in the panel and the captions, which depend on
    // the selected day.
    connect(Scheduler, &ui::TScheduler::selectionChanged, this, [this] {
        inquirySelectionChanged();
        applyResourceCaptions();
    });
    connect(Scheduler, &ui::TScheduler::selectedDaysChanged, this, [this] { applyResourceCaptions(); });
    connect(Scheduler, &ui::TScheduler::visibleRangeChanged, this, [this] { core::RunHandler([this] { CheckHorizon(); }); });

    // ---- the timers
    connect(tmrSettings, &QTimer::timeout, this, [this] {
        // The show has to be over: the settings change what it set up.
        if (FLoading) {
            // Started again instead of waited for, so the event loop keeps running and the code
            // that holds FLoading can finish.
            tmrSettings->start();
            return;
        }
        core::RunHandler([this] { ApplyViewSettings(); });
    });
    connect(tmrLoad, &QTimer::timeout, this, [this] { ApplyResourceWorkTimes(); });
    connect(tmrSizing, &QTimer::timeout, this, [this] { core::RunHandler([this] { InquiryPanel->Reopen(); }); });
    // The resource rows and their visibility can be renewed after a department filter was applied,
    // so the check list's filter can be put on a second time from here.
    connect(tmrFilter, &QTimer::timeout, this, [this] { ApplyCheckListFilterAgain(); });
}

// ---- views

void TfrmJobCalendar::SwitchView(ui::SchedulerView View)
{
    // The anchor is the day the user was on. The first selected day is taken as the anchor except
    // when leaving the week view, where the earlier anchor stays, so going from a day to its week
    // and back returns to the same day.
    if (Scheduler->view() != SchedulerView::Week && !Scheduler->selectedDays().isEmpty())
        AnchorDate = Scheduler->selectedDays().first();
    if (!AnchorDate.isValid())
        AnchorDate = QDate::currentDate();
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    Scheduler->setSelectedDays({AnchorDate});
    // The working days shown are those of the current week, whatever the anchor is. Qt counts
    // Monday as 1 and Sunday as 7, so on a Wednesday (3) today is moved by 1 - 3 = -2 days to
    // reach Monday.
    if (View == SchedulerView::WorkWeek) {
        const QDate today = QDate::currentDate();
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        QList<QDate> days;
        for (int i = 0; i < 7; ++i) {
            const QDate day = monday.addDays(i);
            // The scheduler's work days count Sunday as 0, hence the modulo: Saturday stays 6 and
            // Sunday's 7 becomes 0.
            if (Scheduler->workDays().contains(day.dayOfWeek() % 7))
                days << day;
        }
        // With no work day set, the anchor selected above remains, so the view is never given an
        // empty selection.
        if (!days.isEmpty())
            Scheduler->setSelectedDays(days);
    }
    Scheduler->setView(View);
    // Which work settings apply depends on the view, so they are worked out again once the new
    // view is in place.
    applyWorkSettings();
}

// Combines the two toggles with the current view. Work times count in the day, working days, time
// line and Gantt views; work days only in the time line and Gantt. The toggles keep their own
// state elsewhere, so a setting comes back into effect when the user returns to a view that
// supports it.
void TfrmJobCalendar::applyWorkSettings()
{
    const SchedulerView view = Scheduler->view();
    const bool line = view == SchedulerView::TimeLine || view == SchedulerView::Gantt;
    const bool day = view == SchedulerView::Day || view == SchedulerView::WorkWeek;
    Scheduler->setWorkTimeOnly(mnuWorkTimeOnly->isChecked() && (line || day));
    Scheduler->setWorkDaysOnly(mnuWorkDaysOnly->isChecked() && line);
}

// Shows the scheduler's units in the combos without setting anything. It is needed after each
// change of units that did not come from the combos, such as a loaded layout.
void TfrmJobCalendar::syncUnitCombos()
{
    const QSignalBlocker quietMajor(cmbMajorUnit);
    const QSignalBlocker quietMinor(cmbMinorUnit);
    cmbMajorUnit->setCurrentIndex(itemOf(Scheduler->majorUnit(), true));
    cmbMinorUnit->setCurrentIndex(itemOf(Scheduler->minorUnit(), false));
}

// Gives each loaded resource the scheduler's general working hours. It runs from a timer that
// StartViewTimers starts, and covers the rows loaded at that time.
void TfrmJobCalendar::ApplyResourceWorkTimes()
{
    Scheduler->beginUpdate();
    for (int r = 0; r < int(Scheduler->resources().size()); ++r)
        Scheduler->setResourceWorkTime(r, Scheduler->workStart(), Scheduler->workFinish());
    Scheduler->endUpdate();
}

// ---- resources

void TfrmJobCalendar::BuildResourceQuery()
{
    // The select as the screen made it, without its order, is kept once.
    if (m_resourceFrom.isEmpty()) {
        // The clauses have to be taken before the first setSelectSql below, which replaces the
        // statement they come from. Later calls build on these copies, so conditions do not pile
        // up.
        m_resourceFields = qryResources_->fieldsClause;
        m_resourceFrom = qryResources_->fromClause;
    }
    const bool employee = mnuEmployee->isChecked();
    const bool asset = mnuAsset->isChecked();
    // Each variant ends in "and", because it is put in front of the NOSCHEDULING condition. With
    // neither type checked it stays empty and the statement returns resources of any type.
    QString types;
    if (employee && asset)
        types = QStringLiteral("(RESOURCETYPE = :EMPLOYEETYPE or RESOURCETYPE = :ASSETTYPE) and ");
    else if (employee)
        types = QStringLiteral("RESOURCETYPE = :EMPLOYEETYPE and ");
    else if (asset)
        // Tasks nobody was allocated to sit on that employee: they stay in
        // sight with the assets.
        types = QStringLiteral("(RESOURCETYPE = :ASSETTYPE or (RESOURCETYPE = :EMPLOYEETYPE and "
                               "RESOURCENAME = :NONALLOCATED)) and ");
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    if (qryResources_->isActive())
        qryResources_->close();
    // In SQL a comparison with null is not true, so a null status or a null NOSCHEDULING would
    // drop the resource. The coalesce and the extra "is null" test keep such rows in.
    qryResources_->setSelectSql(QStringLiteral("select ") + m_resourceFields + QStringLiteral(" from ") + m_resourceFrom
                                + QStringLiteral(" where coalesce(RESOURCESTATUS, '') <> :INACTIVE and ") + types
                                + QStringLiteral("(NOSCHEDULING = 0 or NOSCHEDULING is null) order by CALENDARORDER"));
    qryResources_->setParam(QStringLiteral("INACTIVE"), QStringLiteral("InActive"));
    if (!types.isEmpty()) {
        // The asset-only statement names the employee type as well, for the one employee that
        // holds unallocated tasks, so this parameter is needed in both cases.
        if (employee || asset)
            qryResources_->setParam(QStringLiteral("EMPLOYEETYPE"), QStringLiteral("Employee"));
        if (asset) {
            qryResources_->setParam(QStringLiteral("ASSETTYPE"), QStringLiteral("Asset"));
            if (!employee)
                qryResources_->setParam(QStringLiteral("NONALLOCATED"), FRules.NonAllocatedEmployee);
        }
    }
    qryResources_->fetchSize = 0;
    qryResources_->open();
    // Neither type checked has just loaded resources of any type, so both toggles are put on to
    // agree with what is shown. setChecked does not send triggered, so this does not start a
    // second query.
    if (!employee && !asset) {
        mnuEmployee->setChecked(true);
        mnuAsset->setChecked(true);
    }
}

void TfrmJobCalendar::RunResourceCommand()
{
    BuildResourceQuery();
}

// Releases a department filter, which works by hiding rows. Whatever else had hidden a row is
// undone too.
void TfrmJobCalendar::showAllResources()
{
    Scheduler->beginUpdate();
    for (int r = 0; r < int(Scheduler->resources().size()); ++r)
        Scheduler->setResourceVisible(r, true);
    Scheduler->endUpdate();
}

// A department filter lives in the visibility of the rows now loaded, and rebuilding the resource
// query would replace those rows. The type toggles and the layout editor are therefore held while
// that filter is on.
void TfrmJobCalendar::setDepartmentEnabling()
{
    const bool free = !mnuByDepartment->isChecked();
    mnuEmployee->setEnabled(free);
    mnuAsset->setEnabled(free);
    mnuResourcesLayout->setEnabled(free);
}

// ---- filters

void TfrmJobCalendar::setFilterCaption(const QString &Caption)
{
    mnuFilterBy->setTitle(Caption);
    // The button keeps its own copy of the text. During setup it is made before the first caption
    // is set, so it is found there as well.
    if (auto *button = findChild<QToolButton *>(QStringLiteral("btnFilterBy")))
        button->setText(Caption);
}

void TfrmJobCalendar::showNoRecords(bool Shown)
{
    actNoRecords->setVisible(Shown);
}

// Runs after the group has already changed the checked states, with Button as the one clicked. It
// releases the former filter, then shows the right editor for the new one. Nothing is filtered
// yet: that waits for a value, through ApplyLookupFilter or ApplyCheckListFilter.
void TfrmJobCalendar::RunFilterCommand(QAction *Button)
{
    struct Caption {
        QAction *button;
        const char *caption;
        int lookup; // 0: a check list
    };
    // A lookup number other than 0 is set as the lookup field's tag and shows that field; 0 shows
    // the check list instead.
    const Caption captions[] = {{mnuByCustomer, "Filter: Customer =", 1015},
                                {mnuByProject, "Filter: Project =", 1054},
                                {mnuByJob, "Filter: Job Order =", 1075},
                                {mnuByJobType, "Filter: Job Type =", 0},
                                {mnuByDepartment, "Filter: Resource in Department:", 0}};
    Scheduler->beginUpdate();
    // Runs on each way out, the early return included, so the update is closed and the resource
    // commands always match the department button.
    const auto end = qScopeGuard([this] {
        Scheduler->endUpdate();
        setDepartmentEnabling();
    });
    // Going from Customer to Department, Qt unchecks Customer without sending triggered for it.
    // This member is how the code still knows that the allocation filter has to be cleared.
    QAction *former = m_filterInForce;
    m_filterInForce = Button->isChecked() ? Button : nullptr;
    // What the filter released (by this one going down or off) leaves
    // nothing behind that the caption does not tell.
    if (former && former != m_filterInForce) {
        // The two kinds of filter leave different traces: a department hides resources, the other
        // four restrict the allocations.
        if (former == mnuByDepartment)
            showAllResources();
        else
            SetAllocationFilter(QString(), {});
    }
    // Forgets the last value, so that the same text entered under another filter, such as a
    // project named like a customer, is applied and not taken for a repeat.
    m_appliedFilterValue.clear();
    showNoRecords(false);
    if (!Button->isChecked()) {
        setFilterCaption(kFilterBy);
        actFilterLookup->setVisible(false);
        actFilterCheckList->setVisible(false);
        // Released above, unless the button was not the one in force.
        if (former != Button) {
            if (Button == mnuByDepartment)
                showAllResources();
            else
                SetAllocationFilter(QString(), {});
        }
        return;
    }
    for (const Caption &c : captions) {
        if (c.button != Button)
            continue;
        setFilterCaption(QLatin1String(c.caption));
        actFilterLookup->setVisible(c.lookup != 0);
        actFilterCheckList->setVisible(c.lookup == 0);
        if (c.lookup != 0) {
            edtFilterLookup->setTag(c.lookup);
            // While settings are being restored, the field is not emptied and the focus does not
            // jump into the toolbar; ApplyViewSettings fills in the stored value afterwards.
            if (!FLoading) {
                edtFilterLookup->clear();
                edtFilterLookup->setFocus();
            }
        } else {
            const bool department = Button == mnuByDepartment;
            const QString list = department
                ? core::GetFieldValueList(QStringLiteral("DEPARTMENTS"), QStringLiteral("DEPARTMENTCODE"),
                                          QStringLiteral("DEPARTMENTCODE"), QString(), QString(), 0)
                : core::GetFieldValueList(QStringLiteral("JOBTYPES"), QStringLiteral("ORDERTYPE"),
                                          QStringLiteral("ORDERTYPE"), QString(), QString(), 0);
            // The choices are read again each time the filter is switched on, so new departments
            // or job types appear without reopening the form.
            cmbFilterCheckList->setCheckItems(core::FieldValueLines(list));
            if (!FLoading)
                cmbFilterCheckList->setFocus();
        }
    }
}

// Filters the allocations by the customer, project or order number in the lookup field. The text
// must match exactly, apart from blanks at its ends.
void TfrmJobCalendar::ApplyLookupFilter()
{
    const QString value = edtFilterLookup->text().trimmed();
    // Leaving the field without a change stops here. So does a call while another kind of filter
    // is on, since the field's action is then hidden.
    if (!actFilterLookup->isVisible() || value == m_appliedFilterValue)
        return;
    m_appliedFilterValue = value;
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    // Emptying the field removes the restriction but leaves the filter button down, ready for the
    // next value.
    if (value.isEmpty()) {
        SetAllocationFilter(QString(), {});
        showNoRecords(false);
        return;
    }
    QString condition;
    // The list is positional: item 0 fills :FILTER0, item 1 fills :FILTER1 and so on, so the
    // values must be appended in the order the condition numbers them.
    QVariantList params{value};
    if (mnuByJob->isChecked()) {
        // A job asked for by number shows whatever its status.
        condition = QStringLiteral("ORDERNUMBER = :FILTER0");
    } else {
        // The column name comes from these two constants and not from user input; the value itself
        // travels as a parameter.
        const QString column = mnuByCustomer->isChecked() ? QStringLiteral("CUSTOMER") : QStringLiteral("PROJECTNAME");
        condition = QStringLiteral("ORDERNUMBER in (select H.ORDERNUMBER from JOBHEADER H where H.") + column
                    + QStringLiteral(" = :FILTER0 and H.ORDERSTATUS <> :FILTER1 and H.ORDERSTATUS <> :FILTER2)");
        params << kJobFilterStatuses[0] << kJobFilterStatuses[1];
    }
    SetAllocationFilter(condition, params);
    showNoRecords(AllocationCount() == 0);
}

// Applies the ticked departments or job types. Departments show or hide resource rows, while job
// types restrict the allocations, so the two halves share little more than the list and the
// message.
void TfrmJobCalendar::ApplyCheckListFilter()
{
    if (!actFilterCheckList->isVisible())
        return;
    const QStringList values = checkedValues(cmbFilterCheckList);
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    if (mnuByDepartment->isChecked()) {
        if (values.isEmpty()) {
            showAllResources();
            showNoRecords(false);
            return;
        }
        QStringList marks;
        QVariantMap params;
        // Each value gets its own parameter: two departments give "in (:D0,:D1)" with D0 and D1
        // set from the list. The early return above matters, as an empty list would give "in ()",
        // which is not valid SQL.
        for (int i = 0; i < values.size(); ++i) {
            marks << QStringLiteral(":D%1").arg(i);
            params.insert(QStringLiteral("D%1").arg(i), values[i]);
        }
        QSet<QString> keys;
        db::Query q(&Db(),
                    QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where DEPARTMENTCODE in (")
                        + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                    qryResources_->transaction());
        // The map sorts its keys as text, so D10 comes before D2; this does no harm because each
        // value is set by name.
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        while (q.next())
            keys.insert(q.value(0).toString());
        int shown = 0;
        for (int r = 0; r < int(Scheduler->resources().size()); ++r) {
            // Keys are compared as text on both sides, so a difference in the variants' types does
            // not matter. Rows outside the departments are hidden and not unloaded, which lets
            // showAllResources bring them back without a query.
            const bool in = keys.contains(Scheduler->resources().at(r).key.toString());
            Scheduler->setResourceVisible(r, in);
            shown += in ? 1 : 0;
        }
        // One label serves both messages, so each half sets its own text before the label can be
        // shown.
        lblNoRecords->setText(QStringLiteral("There are no Resources in this Department"));
        showNoRecords(shown == 0);
        return;
    }
    lblNoRecords->setText(QStringLiteral("No records were returned for this filter"));
    if (values.isEmpty()) {
        SetAllocationFilter(QString(), {});
        showNoRecords(false);
        return;
    }
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < values.size(); ++i) {
        marks << QStringLiteral(":FILTER%1").arg(i);
        params << values[i];
    }
    // The statuses follow the job types in the parameter list. With two types ticked, these take
    // FILTER0 and FILTER1, closed is 2, and the statuses become FILTER2 and FILTER3.
    const int closed = int(params.size());
    params << kJobFilterStatuses[0] << kJobFilterStatuses[1];
    // The arg calls belong to the last literal only, so the markers joined before it are not
    // searched for placeholders.
    SetAllocationFilter(QStringLiteral("ORDERNUMBER in (select H.ORDERNUMBER from JOBHEADER H where H.JOBTYPE in (")
                            + marks.join(QLatin1Char(',')) + QStringLiteral(") and H.ORDERSTATUS <> :FILTER%1 and "
                                                                             "H.ORDERSTATUS <> :FILTER%2)")
                                                                  .arg(closed)
                                                                  .arg(closed + 1),
                        params);
    showNoRecords(AllocationCount() == 0);
}

// The action is tested for null first, so the question can be asked before SetupViewControls has
// run.
bool TfrmJobCalendar::HasCheckListFilterValue() const
{
    return actFilterCheckList && actFilterCheckList->isVisible() && !checkedValues(cmbFilterCheckList).isEmpty();
}

void TfrmJobCalendar::ApplyCheckListFilterAgain()
{
    if (HasCheckListFilterValue())
        core::RunHandler([this] { ApplyCheckListFilter(); });
}

// ---- horizon

void TfrmJobCalendar::InitHorizon()
{
    // These stand when the rules table has no row. Otherwise the row replaces both; a null column
    // reads as 0, which puts that end of the horizon on today.
    int back = FRules.DaysBack, forward = FRules.DaysForward;
    // The rules are read again on show; the first open needs them now.
    db::Query q(&Db(), QStringLiteral("select first 1 CALENDARDAYSBACK, CALENDARDAYSFORWARD from JOBCALENDARRULES"),
                qryMaster_ ? qryMaster_->transaction() : nullptr);
    q.execute();
    if (q.next()) {
        back = q.value(0).toInt();
        forward = q.value(1).toInt();
    }
    // With 7 days back and 30 forward, opening on 10 June gives a horizon from 3 June to 10 July.
    const QDate today = QDate::currentDate();
    edtHorizonFrom->setDate(today.addDays(-back));
    edtHorizonTo->setDate(today.addDays(forward));
}

// Both ends fall back to today while the date editors do not exist yet, so a caller gets a valid
// date at any time.
QDate TfrmJobCalendar::HorizonFrom() const
{
    return edtHorizonFrom ? edtHorizonFrom->date() : QDate::currentDate();
}

QDate TfrmJobCalendar::HorizonTo() const
{
    return edtHorizonTo ? edtHorizonTo->date() : QDate::currentDate();
}

// Widens the horizon when the user moves to days outside it, then reloads. It never narrows it:
// with 1 to 31 March loaded and 25 March to 7 April in view, the start stays and the end becomes 7
// April.
void TfrmJobCalendar::CheckHorizon()
{
    // Widening ends in a reload, and a reload can itself move the visible range. Range changes
    // that arrive while the form is hidden, loading or reopening are therefore left alone.
    if (!isVisible() || FReopening || FLoading)
        return;
    const QDate first = Scheduler->firstVisibleDate();
    const QDate last = Scheduler->lastVisibleDate();
    if (!first.isValid() || !last.isValid())
        return;
    if (first >= HorizonFrom() && last <= HorizonTo())
        return;
    if (first < HorizonFrom())
        edtHorizonFrom->setDate(first);
    if (last > HorizonTo())
        edtHorizonTo->setDate(last);
    RunRefreshRequired();
}

// Marks the data on screen as out of date without reloading it. The colours go on the toolbar's
// button for the action, as an action itself has no style sheet; RunRefreshRequired takes the same
// steps back.
void TfrmJobCalendar::ShowRefreshRequired()
{
    m_refreshRequired = true;
    btnRefreshRequired->setText(QStringLiteral("Refresh Required"));
    btnRefreshRequired->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    if (auto *button = qobject_cast<QToolButton *>(barHorizon->widgetForAction(btnRefreshRequired)))
        button->setStyleSheet(QStringLiteral("QToolButton { background-color: #ffcc00; color: #c00000; "
                                             "font-weight: bold; }"));
}

void TfrmJobCalendar::RunRefreshRequired()
{
    // The reload comes before the mark is cleared, so an exception from it leaves "Refresh
    // Required" standing.
    RefreshMaster(false);
    m_refreshRequired = false;
    btnRefreshRequired->setText(QStringLiteral("Refresh"));
    btnRefreshRequired->setIcon(QIcon());
    if (auto *button = qobject_cast<QToolButton *>(barHorizon->widgetForAction(btnRefreshRequired)))
        button->setStyleSheet(QString());
}

// ---- inquiry panel

void TfrmJobCalendar::AfterAllocationsReloaded(bool IncludeInquiry)
{
    if (!IncludeInquiry || FRules.InquiryActive)
        tmrSizing->start();
}

// Starting a timer that is already running begins its interval again, so resizes in quick
// succession lead to one reopening after the last of them.
void TfrmJobCalendar::AfterEventResized()
{
    if (FRules.InquiryActive)
        tmrSizing->start();
}

// Chooses the panel's inquiry by the selection: one statement for a selected allocation, another
// for none. If the statement for the present case is blank, the panel keeps what it shows.
void TfrmJobCalendar::inquirySelectionChanged()
{
    if (!FRules.InquiryActive || !InquiryPanel->isVisible())
        return;
    const int event = Scheduler->selectedEvent();
    if (event >= 0 && !FRules.AllocationInquirySql.trimmed().isEmpty()) {
        InquiryPanel->SetQueryText(FRules.AllocationInquirySql);
        // The text has to be set first, as the parameter is looked for in the new statement. A
        // statement without it opens the same for any allocation.
        if (InquiryPanel->HasScreenParam())
            InquiryPanel->SetScreenParam(Scheduler->events().at(event).key);
        core::RunHandler([this] { InquiryPanel->Open(); });
    } else if (event < 0 && !FRules.CalendarInquirySql.trimmed().isEmpty()) {
        InquiryPanel->SetQueryText(FRules.CalendarInquirySql);
        core::RunHandler([this] { InquiryPanel->Open(); });
    }
}

// ---- resource captions

void TfrmJobCalendar::SetResourceDateCaptions(const QString &CaptionInfo)
{
    // Each call replaces the whole set. The pattern tries the two-character line end first, and
    // blank lines are dropped.
    m_resourceDateCaptions.clear();
    for (const QString &line : CaptionInfo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts))
        m_resourceDateCaptions << line;
    // The headers need room for a second line only while there are captions to show.
    Scheduler->setMultiLineResourceHeaders(!m_resourceDateCaptions.isEmpty());
    applyResourceCaptions();
}

void TfrmJobCalendar::applyResourceCaptions()
{
    if (m_resourceDateCaptions.isEmpty())
        return;
    QHash<QString, QString> values;
    for (const QString &line : std::as_const(m_resourceDateCaptions)) {
        // Splits at the first '=' only, so "key=a=b" gives the value "a=b". A line without '=' or
        // with nothing in front of it is skipped; a repeated key keeps its last value.
        const qsizetype at = line.indexOf(QLatin1Char('='));
        if (at > 0)
            values.insert(line.left(at), line.mid(at + 1));
    }
    const QList<QDate> days = Scheduler->selectedDays();
    const bool oneDay = days.size() == 1;
    // The key is the day at midnight in the system's short date and time format, followed directly
    // by the resource name. A script's lines must use exactly that form, so they depend on the
    // locale of the machine.
    const QString day =
        oneDay ? QLocale::system().toString(QDateTime(days.first(), QTime(0, 0)), QLocale::ShortFormat) : QString();
    Scheduler->beginUpdate();
    for (int r = 0; r < int(Scheduler->resources().size()); ++r) {
        const QString name = Scheduler->resources().at(r).name;
        // For one selected day the header reads the name and, below it, the text for that day, or
        // a blank second line if there is none. With several days or none, no single text would
        // fit, so an empty caption is set.
        Scheduler->setResourceCaption(r, oneDay ? name + QLatin1Char('\n') + values.value(day + name) : QString());
    }
    Scheduler->endUpdate();
}

// ---- printing and export

void TfrmJobCalendar::AddTimeCellViewItems(QMenu *Menu)
{
    Menu->addAction(mnuResourcesLayout);
    // An editor lives in one menu only: the time cell has its own, set
    // the same way.
    auto *perPage = new QSpinBox(this);
    perPage->setObjectName(QStringLiteral("mnusedtCellResourcesPerPage"));
    perPage->setRange(0, 1000);
    Menu->addAction(labelledEditor(Menu, QStringLiteral("Resources Per Page"), perPage));
    // The value goes through the editor in the Resources menu, so the rule that 0 is not passed on
    // holds here as well.
    connect(perPage, &QSpinBox::valueChanged, mnusedtResourcesPerPage, &QSpinBox::setValue);
    QAction *preview = Menu->addAction(QStringLiteral("Preview this Resource"));
    preview->setObjectName(QStringLiteral("mnuPreviewThisResource"));
    QAction *print = Menu->addAction(QStringLiteral("Print this Resource"));
    print->setObjectName(QStringLiteral("mnuPrintThisResource"));
    connect(preview, &QAction::triggered, this,
            [this] { core::RunHandler([this] { PrintResource(FMenuResourceId, true); }); });
    connect(print, &QAction::triggered, this,
            [this] { core::RunHandler([this] { PrintResource(FMenuResourceId, false); }); });
    // The resource under the mouse differs from one opening to the next, so both print items are
    // enabled anew: they need an id that is valid and not null.
    connect(Menu, &QMenu::aboutToShow, this, [this, preview, print, perPage] {
        {
            const QSignalBlocker quiet(perPage);
            perPage->setValue(Scheduler->resourcesPerPage());
        }
        preview->setEnabled(FMenuResourceId.isValid() && !FMenuResourceId.isNull());
        print->setEnabled(preview->isEnabled());
    });
}

// Prints one resource by hiding the others for the time of the print and opening its hours to the
// whole day. The user sees the scheduler as before once it returns.
void TfrmJobCalendar::PrintResource(const QVariant &ResourceId, bool Preview)
{
    const int resource = Scheduler->resourceIndexOf(ResourceId);
    if (resource < 0)
        return;
    // A copy, not a reference: it has to keep each row's visibility and hours while the
    // scheduler's own are changed below.
    const QList<ui::TSchedulerResource> all = Scheduler->resources();
    const QTime workStart = Scheduler->workStart(), workFinish = Scheduler->workFinish();
    // Set up before the first change, so the old state comes back even when the print throws. The
    // second bound covers a resource list that has become shorter in the meantime.
    const auto restore = qScopeGuard([&] {
        Scheduler->beginUpdate();
        Scheduler->setWorkTime(workStart, workFinish);
        for (int r = 0; r < int(all.size()) && r < int(Scheduler->resources().size()); ++r) {
            Scheduler->setResourceVisible(r, all[r].visible);
            Scheduler->setResourceWorkTime(r, all[r].workStart, all[r].workFinish);
        }
        Scheduler->endUpdate();
    });
    // The one resource is laid out before the print reads the rows.
    Scheduler->beginUpdate();
    Scheduler->setWorkTime(QTime(0, 0, 1), QTime(23, 59, 59));
    for (int r = 0; r < int(all.size()); ++r) {
        Scheduler->setResourceVisible(r, r == resource);
        Scheduler->setResourceWorkTime(r, QTime(0, 0, 1), QTime(23, 59, 59));
    }
    // The update must be closed before printing, because the print reads the rows as they are laid
    // out.
    Scheduler->endUpdate();
    core::PrintSchedule(Scheduler, Preview);
}

// Output is an index into kOutputs. The result is the file's name, which EmailCalendarAs checks
// before it sends anything.
QString TfrmJobCalendar::ExportCalendarAs(int Output, bool ToTemp)
{
    return common::ExportGridAs(Scheduler, Output, ToTemp, common::GridKindScheduler);
}

void TfrmJobCalendar::EmailCalendarAs(int Output)
{
    if (Output < 0 || Output >= int(std::size(kOutputs)))
        return;
    const OutputKind &kind = kOutputs[Output];
    const QString file = ExportCalendarAs(Output, true);
    // A cancelled or failed export sends nothing.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QStringList files{file};
    if (*kind.companion) {
        // For XML this turns "plan.xml" into "plan.xsl". For PDF it gives the exported name itself
        // when that already ends in .pdf, and contains then keeps it from being attached twice.
        const QString companion = common::WithExtension(file, QLatin1String(kind.companion));
        // A file already so named goes once; a style sheet only when written.
        if (!files.contains(companion) && (Output == 0 || QFileInfo::exists(companion)))
            files << companion;
    }
    core::outputHost().SendEmailThroughClient(QLatin1String(kind.subject), QString(), QString(), true, false, files,
                                              QStringList(), QString());
}

// ---- saved settings

QString TfrmJobCalendar::BuildViewSettings() const
{
    TCalendarViewSettings s;
    s.Employee = mnuEmployee->isChecked();
    s.WorkTimeOnly = mnuWorkTimeOnly->isChecked();
    s.WorkDaysOnly = mnuWorkDaysOnly->isChecked();
    s.Asset = mnuAsset->isChecked();
    s.ByCustomer = mnuByCustomer->isChecked();
    s.ByProject = mnuByProject->isChecked();
    s.ByJobType = mnuByJobType->isChecked();
    s.ByJob = mnuByJob->isChecked();
    s.ByDepartment = mnuByDepartment->isChecked();
    // The two check list filters and the three lookup filters keep their value in different
    // controls, so the button that is down decides which text is stored.
    s.FilterValue = mnuByJobType->isChecked() || mnuByDepartment->isChecked() ? cmbFilterCheckList->checkedText()
                                                                              : edtFilterLookup->text();
    const QList<int> order = Scheduler->orderedResources();
    for (int r = 0; r < int(Scheduler->resources().size()); ++r) {
        const ui::TSchedulerResource &resource = Scheduler->resources().at(r);
        // The resource is stored by name with its place in the display order; the place is -1 when
        // the order does not list it.
        s.Resources.append({resource.name, resource.visible, int(order.indexOf(r))});
    }
    // Units are stored as combo positions, with -1 for a unit the combo does not offer.
    s.MajorUnit = itemOf(Scheduler->majorUnit(), true);
    s.MinorUnit = itemOf(Scheduler->minorUnit(), false);
    s.StepMinutes = mnuStepMinutes->currentText();
    s.HourWidth = mnusedtHourWidth->text();
    s.DayWidth = mnusedtDayWidth->text();
    s.MonthWidth = mnusedtMonthWidth->text();
    s.QuarterWidth = mnusedtQuarterWidth->text();
    s.GanttViewActive = Scheduler->view() == SchedulerView::Gantt;
    return WriteCalendarSettings(s);
}

void TfrmJobCalendar::SaveViewSettings()
{
    // The height is saved only when the panel is in use, so a hidden panel does not overwrite the
    // height stored before.
    if (InquiryPanel && FRules.InquiryActive)
        InquiryPanel->SaveHeight();
    common::SaveSchedulerLayout(Scheduler, 0, BuildViewSettings());
    // The lines loaded earlier are out of date now; ApplyViewSettings treats empty lines as
    // nothing to apply.
    FViewSettings.clear();
}

// Loads the scheduler's layout at once and keeps the form's own lines in FViewSettings. Those are
// applied later by ApplyViewSettings, when the timer that StartViewTimers starts has fired.
void TfrmJobCalendar::LoadViewSettings()
{
    FViewSettings = common::LoadSchedulerLayout(Scheduler, 0);
    // Loading the layout can change the units without the combos' part in it.
    syncUnitCombos();
    // The stored layout brings its view back: the menu shows that one.
    for (QAction *item : mnuDay->actionGroup()->actions())
        if (item->data().toInt() == int(Scheduler->view()))
            item->setChecked(true);
    if (FRules.InquiryActive) {
        InquiryPanel->show();
        InquiryPanel->RestoreHeight();
        // The scheduler gets what the panel leaves, but at least 100 pixels: a form 700 high with
        // a panel of 200 gives 500 and 200, while a form 250 high gives 100 and 200.
        splInquiry->setSizes({qMax(100, height() - InquiryPanel->height()), InquiryPanel->height()});
        // The general inquiry is opened only if the panel has no statement yet, so one already
        // chosen by the selection is not replaced.
        if (InquiryPanel->QueryText().trimmed().isEmpty() && !FRules.CalendarInquirySql.trimmed().isEmpty()) {
            InquiryPanel->SetQueryText(FRules.CalendarInquirySql);
            core::RunHandler([this] { InquiryPanel->Open(); });
        }
    } else {
        InquiryPanel->hide();
    }
}

void TfrmJobCalendar::StartViewTimers()
{
    tmrSettings->start();
    tmrLoad->start();
}

// Puts the stored settings back in a fixed order: resources are loaded before the filter that
// hides some of them, and visibility and order follow when the rows are there. Both ways out that
// are reached normally set m_settingsApplied.
void TfrmJobCalendar::ApplyViewSettings()
{
    // A user who never closed the calendar has no lines: the screen's own
    // defaults stand, rather than every toggle read as "0".
    if (FViewSettings.trimmed().isEmpty()) {
        m_settingsApplied = true;
        return;
    }
    const TCalendarViewSettings s = ReadCalendarSettings(FViewSettings);
    // One update around the whole sequence. The methods called below open and close their own
    // inside it, so each of those pairs has to stay balanced.
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    // 1. the time step; the combo shows the step in use
    if (!s.StepMinutes.isEmpty())
        Scheduler->setTimeStep(s.StepMinutes.toInt());
    {
        const QSignalBlocker quiet(mnuStepMinutes);
        // A step the list does not offer leaves the combo on its present item, while the scheduler
        // still uses that step.
        const int item = mnuStepMinutes->findText(QString::number(Scheduler->timeStep()));
        if (item >= 0)
            mnuStepMinutes->setCurrentIndex(item);
    }
    // 2. the toggles; one that ends on is executed
    mnuWorkTimeOnly->setChecked(s.WorkTimeOnly);
    mnuWorkDaysOnly->setChecked(s.WorkDaysOnly);
    // setChecked does not send triggered, so the two work toggles take effect only through this
    // call.
    applyWorkSettings();
    mnuEmployee->setChecked(s.Employee);
    mnuAsset->setChecked(s.Asset);
    if (s.Employee || s.Asset)
        BuildResourceQuery();
    // 3. the filter buttons, switched on as by a click
    FLoading = true;
    {
        // Lowers the flag even if a filter command throws; otherwise CheckHorizon would go on
        // ignoring changes of the visible range.
        const auto loaded = qScopeGuard([this] { FLoading = false; });
        const std::pair<QAction *, bool> buttons[] = {{mnuByCustomer, s.ByCustomer},
                                                      {mnuByProject, s.ByProject},
                                                      {mnuByJobType, s.ByJobType},
                                                      {mnuByJob, s.ByJob},
                                                      {mnuByDepartment, s.ByDepartment}};
        // The buttons exclude each other, so the first one stored as on is taken and the rest are
        // passed over.
        for (const auto &[button, down] : buttons) {
            if (!down)
                continue;
            button->setChecked(true);
            RunFilterCommand(button);
            break;
        }
    }
    // 4. the filter's value, which applies it
    if (mnuByJobType->isChecked() || mnuByDepartment->isChecked()) {
        // The stored text "Install;Repair" ticks those two items and clears the others. A value no
        // longer in the list matches nothing and is dropped.
        const QStringList parts = s.FilterValue.split(QLatin1Char(';'));
        for (int i = 0; i < cmbFilterCheckList->count(); ++i)
            cmbFilterCheckList->setItemChecked(i, parts.contains(cmbFilterCheckList->itemText(i)));
        // Ticks set by code do not close a popup, so the filter has to be applied directly.
        ApplyCheckListFilter();
    } else if (mnuByCustomer->isChecked() || mnuByProject->isChecked() || mnuByJob->isChecked()) {
        // Setting the text does not send editingFinished either. RunFilterCommand has cleared the
        // remembered value, so a text that is not blank is applied here.
        edtFilterLookup->setText(s.FilterValue);
        ApplyLookupFilter();
    }
    // 5. visibility, 6. order: by the resource's name
    for (const TCalendarResourceSetting &stored : s.Resources) {
        for (int r = 0; r < int(Scheduler->resources().size()); ++r) {
            if (Scheduler->resources().at(r).name != stored.Name)
                continue;
            if (stored.Visible)
                Scheduler->setResourceVisible(r, *stored.Visible);
        }
    }
    for (const TCalendarResourceSetting &stored : s.Resources) {
        if (!stored.Index)
            continue;
        for (int r = 0; r < int(Scheduler->resources().size()); ++r)
            if (Scheduler->resources().at(r).name == stored.Name)
                Scheduler->moveResource(r, CalendarResourcePosition(*stored.Index, int(Scheduler->resources().size())));
    }
    // 7. the widths ("50" for blank and "0")
    const std::pair<QSpinBox *, QString> widths[] = {{mnusedtHourWidth, s.HourWidth},
                                                     {mnusedtDayWidth, s.DayWidth},
                                                     {mnusedtMonthWidth, s.MonthWidth},
                                                     {mnusedtQuarterWidth, s.QuarterWidth}};
    for (const auto &[edit, value] : widths) {
        // Signals are held so that filling an editor does not send its width to the scheduler.
        const QSignalBlocker quiet(edit);
        // Text that is not a number reads as 0 and gives 50 as well, as does a negative number.
        edit->setValue(value.toInt() > 0 ? value.toInt() : 50);
    }
    // 8. the time line's units
    if (s.MajorUnit >= 0)
        Scheduler->setMajorUnit(kMajorUnits[s.MajorUnit]);
    if (s.MinorUnit >= 0)
        Scheduler->setMinorUnit(kMinorUnits[s.MinorUnit]);
    syncUnitCombos();
    // 9. the Gantt view
    if (s.GanttViewActive) {
        mnuGantt->setChecked(true);
        // Set directly and not through SwitchView, which would replace the selected days. The work
        // settings are then worked out again for the new view.
        Scheduler->setView(SchedulerView::Gantt);
        applyWorkSettings();
    }
    m_settingsApplied = true;
}

} // namespace jobs
