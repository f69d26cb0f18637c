/*
 * Runs a scheduling board with three pages over the same scheduled work: an editable grid, a
 * graphical scheduler and a loading chart. The filters live as named conditions on the grid's
 * dataset and are copied to the scheduler's dataset when it is bound, so both show the same rows.
 * The mode decides whether the scheduler draws resource rows or the steps of orders, and the order
 * side reads nothing until an order filter is set. Changing page drives most of the work: leaving
 * the scheduler stores its view settings, and entering a page binds, unbinds or reloads what it
 * needs. Changes to the grid post a pending edit first, then reload at a remembered key and
 * refresh the utilization strip.
 */
#include "inventory/scheduling/frmconstraintscheduling.h"

#include "common/datasetops.h"
#include "common/inquirypanel.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "inventory/scheduling/schedulingchart.h"
#include "inventory/scheduling/schedulingrules.h"
#include "inventory/scheduling/schedulingruns.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/scheduler.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// A QPointer becomes null by itself when the form is destroyed, so neither OpenScreen nor
// ConstraintSchedulingScreen can be left with a dangling board.
QPointer<TfrmConstraintScheduling> frmConstraintScheduling;

const QString kFormName = QStringLiteral("frmConstraintScheduling");
const QString kCaption = QStringLiteral("Scheduling Board");
const QString kNoneSelected = QStringLiteral("None Selected");
const QString kNoRecords = QStringLiteral("No records were returned for this filter");
const QString kNoDepartmentRows = QStringLiteral("There are no Resources in this Department");
const QString kNoOrderFilter = QStringLiteral("Please select a filter for Order Mode");

// The grid's named conditions, all off until a filter sets them.
const QString kDepartment = QStringLiteral("Department");
const QString kOrderNo = QStringLiteral("OrderNo");
const QString kProduct = QStringLiteral("Product");
const QString kLabourCode = QStringLiteral("LabourCode");
const QString kStepOrTask = QStringLiteral("StepOrTask");
const QString kParentOrder = QStringLiteral("ParentOrder");

// A filter's editor that applies when its list closes. Its values are
// read from the table when it first opens after being (re)filled: a large
// schedule's distinct codes are not read for a board that is only looked at.
class TFilterCheckCombo final : public ui::TCheckComboBox {
public:
    using ui::TCheckComboBox::TCheckComboBox;
    // Both callbacks may be unset: without values the list opens as it is, and without closed
    // nothing follows its closing.
    std::function<void()> closed;
    std::function<QStringList()> values;
    // False means the next opening reads the values again; refill only empties the list and sets
    // this back, so no query runs until then.
    bool filled = false;
    void refill()
    {
        filled = false;
        setCheckItems({});
    }
    void showPopup() override
    {
        // Filling happens before the base class shows the list, so the popup already has its
        // items. The checks are cleared after the fill, which makes a refilled list start with
        // nothing chosen.
        if (!filled && values) {
            setCheckItems(values());
            setCheckedText(QString());
            filled = true;
        }
        ui::TCheckComboBox::showPopup();
    }
    void hidePopup() override
    {
        ui::TCheckComboBox::hidePopup();
        // Deferred to the event loop, so the filter is applied after the popup has finished
        // closing and not from inside hidePopup. With this as the context object, Qt drops the
        // call if the list is destroyed first, and closed is tested again because it may have
        // changed meanwhile.
        if (closed)
            QTimer::singleShot(0, this, [this] {
                if (closed)
                    closed();
            });
    }
};

// Shorthand for a dataset declaration. The datasets here that only read pass an empty table name;
// those that name a table give it as the one to update.
ui::DataSetDecl dataSetOf(const QString &Select, const QString &Table = QString(), int FetchSize = 100)
{
    ui::DataSetDecl d;
    d.selectSql = Select;
    d.updateTable = Table;
    d.fetchSize = FetchSize;
    return d;
}

// The field is put into the statement as text, because a column name cannot be a parameter. It
// must therefore come from the code, as it does for the three check lists, and not from anything
// typed. Nulls are left out, so the lists offer real values only.
QStringList distinctValues(const QString &Field)
{
    QStringList values;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select distinct %1 from SCHEDULERESOURCES where %1 is not null order by 1").arg(Field),
                core::companyReadTransaction());
    q.execute();
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// The checked items of a list, none when it reads "None Selected".
QStringList checkedItems(const ui::TCheckComboBox *List)
{
    QStringList items;
    for (int i = 0; i < List->count(); ++i)
        if (List->isItemChecked(i))
            items << List->itemText(i);
    // The placeholder counts as no choice only when it is the sole checked item; beside other
    // checked items it stays in the result as a value.
    if (items.size() == 1 && items.first().compare(kNoneSelected, Qt::CaseInsensitive) == 0)
        items.clear();
    return items;
}

// Takes the items of the named repository combo. The data module, its repository or the combo may
// be absent, or the combo may be empty; in each case the caller's own list is used, so the combo
// box always gets the fallback choices.
QStringList repositoryValues(const QString &Domain, const QStringList &Otherwise)
{
    core::TdmModule *dm = core::dmModule();
    core::RepositoryComboEditor *combo = dm && dm->Repository ? dm->Repository->findCombo(Domain) : nullptr;
    return combo && !combo->items.isEmpty() ? combo->items : Otherwise;
}

} // namespace

TfrmConstraintScheduling::TfrmConstraintScheduling(QWidget *parent) : ui::TScreenForm(kFormName, kCaption, parent)
{
    ui::ScreenDeclaration declaration;
    declaration.masterActions = true;
    declare(declaration, common::companyScreenContext());
    pcMaster->hide();
    resize(1300, 740);
    // Starts with three empty entries, matching the three empty lookup edits. lookupChanged
    // compares against this list, so leaving an untouched edit does not start a filter run.
    FLookupValues = {QString(), QString(), QString()};

    // The datasets come first because the pages built below attach grids to them and read them
    // through the members.
    buildDataSets();
    pcSchedule = new QTabWidget(this);
    pcSchedule->setObjectName(QStringLiteral("pcSchedule"));
    splInquiry = new QSplitter(Qt::Vertical, this);
    splInquiry->setObjectName(QStringLiteral("splInquiry"));
    splInquiry->addWidget(pcSchedule);
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->addWidget(splInquiry, 1);
    buildSchedulePage();
    buildGraphicalPage();
    buildLoadingPage();
    // Set before the page signal is connected. Adding the tabs thus does not run pageChanged, and
    // the first real change knows which page it leaves.
    FPage = tsSchedule;
    connect(pcSchedule, &QTabWidget::currentChanged, this,
            [this](int Index) { core::RunHandler([this, Index] { pageChanged(Index); }); });

    // The screen's actions and its check for unsaved work both follow the grid's dataset, the one
    // the board edits directly.
    followActionDataSet(qryScheduledResources_);
    watchPendingChanges(qryScheduledResources_);
    // Remembers the flag as it was when the edit began. acSaveExecute compares against it to
    // decide whether the whole schedule has to be read again.
    qryScheduledResources_->afterEdit = [this](db::DataSet &Rows) {
        FFixedBefore = Rows.fieldByName(QStringLiteral("SCHEDULEFIXED")).asBool();
    };
    // The utilization strip describes the current row, so it is refreshed on a row change and also
    // on opening, which covers a reopened schedule whose row position did not change.
    connect(qryScheduledResources_, &db::DataSet::currentRowChanged, this,
            [this] { core::RunHandler([this] { ShowUtilization(); }); });
    connect(qryScheduledResources_, &db::DataSet::opened, this,
            [this] { core::RunHandler([this] { ShowUtilization(); }); });
    connect(qryScheduledResources_, &db::DataSet::stateChanged, this, [this] { updateActions(); });

    // Built before the schedule is opened, so the panel's connection to the current row is in
    // place when the first row arrives.
    core::RunHandler([this] { buildInquiryPanel(); });
    connect(Scheduler, &ui::TScheduler::selectionChanged, this,
            [this] { core::RunHandler([this] { schedulerSelectionChanged(); }); });
    // Opened last, once every page and connection exists, since opening the dataset sets off the
    // handlers connected above.
    core::RunHandler([this] {
        qryScheduledResources_->open();
        fillCheckLists();
    });
    // Sets the buttons for the state after opening; without rows, Add and Delete start disabled.
    updateActions();
}

void TfrmConstraintScheduling::buildInquiryPanel()
{
    db::Query rules(&core::companyDatabase(),
                    QStringLiteral("select first 1 SCHEDULEINQUIRYACTIVE, RESOURCEINQUIRYSQL, ORDERINQUIRYSQL "
                                   "from INVREPLENISHMENTRULES order by SYSUNIQUEID"),
                    core::companyReadTransaction());
    rules.execute();
    // Without a rules row, or with the inquiry switched off, no panel is made and InquiryPanel
    // stays null. The rest of the board tests that pointer before using the panel. The text "0" is
    // tested as well as the boolean value.
    if (!rules.next() || !rules.value(0).toBool() || rules.value(0).toString() == QLatin1String("0"))
        return;
    FResourceInquirySql = rules.value(1).toString();
    FOrderInquirySql = rules.value(2).toString();
    // Made as a child of the splitter, under the pages, so the user can change its height;
    // closeEvent saves that height and RestoreHeight brings it back.
    InquiryPanel = new common::TInquiryPanel(
        core::companyDatabase(), QStringLiteral("\\Software\\ConstraintScheduling"),
        [](const QString &Text) { core::ShowMessageDialog(Text, core::MsgKind::Warning, ui::BtnOK); }, splInquiry);
    InquiryPanel->setObjectName(QStringLiteral("InquiryPanel"));
    splInquiry->addWidget(InquiryPanel);
    InquiryPanel->RestoreHeight();
    // A panel that already has query text keeps it here; the configured resource statement only
    // fills an empty one.
    if (InquiryPanel->QueryText().isEmpty() && !FResourceInquirySql.trimmed().isEmpty())
        InquiryPanel->SetQueryText(FResourceInquirySql);
    // Follows the grid only while the schedule page is in front. On the graphical page the
    // selected bar chooses the record instead, and a form that is closing opens nothing more.
    connect(qryScheduledResources_, &db::DataSet::currentRowChanged, this, [this] {
        core::RunHandler([this] {
            if (pcSchedule->currentWidget() == tsSchedule && !FClosing)
                openInquiry(FResourceInquirySql, currentKey());
        });
    });
}

// Shows the record with the given key through the given statement. Does nothing without a panel or
// with a blank statement, so callers need not test for either.
void TfrmConstraintScheduling::openInquiry(const QString &Sql, const QVariant &Key)
{
    if (!InquiryPanel || Sql.trimmed().isEmpty())
        return;
    // The text is replaced only when it differs, since moving from row to row normally keeps the
    // statement and changes just the key.
    if (InquiryPanel->QueryText() != Sql)
        InquiryPanel->SetQueryText(Sql);
    InquiryPanel->SetScreenParam(Key);
    InquiryPanel->Open();
}

void TfrmConstraintScheduling::schedulerSelectionChanged()
{
    if (!InquiryPanel || pcSchedule->currentWidget() != tsGraphical)
        return;
    const int event = Scheduler->selectedEvent();
    // Without a selection, or with an index beyond the current events, there is no key to show,
    // and reading the list at that index would go out of bounds.
    if (event < 0 || event >= Scheduler->events().size())
        return;
    // The key belongs to a different table in each mode: a SCHEDULESTEPS row in order mode and a
    // SCHEDULERESOURCES row in resource mode. The statement has to be chosen to match.
    openInquiry(FMode == TMode::Order ? FOrderInquirySql : FResourceInquirySql, Scheduler->events().at(event).key);
}

TfrmConstraintScheduling::~TfrmConstraintScheduling() = default;

// Creates the datasets without opening them. The grid and the bars read the same table through two
// datasets, so an edit in one is not seen in the other until it is read again.
void TfrmConstraintScheduling::buildDataSets()
{
    qryScheduledResources_ = addDataSet(
        QStringLiteral("qryScheduledResources_"),
        dataSetOf(QStringLiteral("select * from SCHEDULERESOURCES "
                                 "order by ASSEMBLYORJOB, SCHEDULETIME, ORDERNUMBER, STEPORTASKSEQ"),
                  QStringLiteral("SCHEDULERESOURCES")));
    // The grid's index gives the rows in its order; the key added to the
    // order for reading from the end would have every wide row sorted
    // before the first page shows.
    qryScheduledResources_->readLastSliceOnLast = false;
    // Start and end are times of day on working time: shown with the time,
    // not the date alone.
    qryScheduledResources_->tag = 1000;
    qryGraphicalResources_ = addDataSet(
        QStringLiteral("qryGraphicalResources_"),
        dataSetOf(QStringLiteral("select SYSUNIQUEID, SCHEDULECAPTION, SCHEDULETIME, SCHEDULEENDTIME, TRACKINGCOLOUR, "
                                 "ORDERDESCRIPTION, RESOURCEID, RESOURCESTATE from SCHEDULERESOURCES"),
                  QStringLiteral("SCHEDULERESOURCES"), 0));
    // Both datasets get the same condition names, because bindScheduler copies text and state from
    // grid to bars by name. The text "1=1" is a neutral start that the filters replace before they
    // enable a condition.
    for (const QString &name : {kDepartment, kOrderNo, kProduct, kLabourCode, kStepOrTask, kParentOrder}) {
        qryScheduledResources_->addCondition(name, QStringLiteral("1=1"), false);
        qryGraphicalResources_->addCondition(name, QStringLiteral("1=1"), false);
    }
    // A bar moved or resized is saved through this dataset and not through the grid's. The flag
    // tells pageChanged to reload the grid when the user goes back to it.
    connect(qryGraphicalResources_, &db::DataSet::recordPosted, this, [this] { FGraphicalChanged = true; });
    qryLabourResources_ = addDataSet(
        QStringLiteral("qryLabourResources_"),
        dataSetOf(QStringLiteral("select SYSUNIQUEID, LABOURCODE from LABOURMASTER where REQUIRESSCHEDULING = 1 "
                                 "order by LABOURCODE"),
                  QString(), 0));
    // generateLinks relies on this order: the steps of one order must lie next to each other and
    // in sequence, because each step is linked to the row after it.
    qryScheduleSteps_ = addDataSet(
        QStringLiteral("qryScheduleSteps_"),
        dataSetOf(QStringLiteral("select * from SCHEDULESTEPS order by ORDERNUMBER, STEPSEQUENCE, STEPSTARTDATE, "
                                 "STEPNAME, SYSUNIQUEID"),
                  QStringLiteral("SCHEDULESTEPS"), 0));
    qryScheduleOrders_ = addDataSet(
        QStringLiteral("qryScheduleOrders_"),
        dataSetOf(QStringLiteral("select * from SCHEDULEORDERS order by SCHEDULESEQ, ORDERNUMBER, SYSUNIQUEID"),
                  QString(), 0));
    // The orders' conditions; the steps follow the orders they belong to.
    const struct {
        const QString &name;
        const char *orders, *steps;
    } orderConditions[] = {
        {kOrderNo, "ORDERNUMBER = :FILTERORDER",
         "SCHEDULEORDERID in (select o.SYSUNIQUEID from SCHEDULEORDERS o where o.ORDERNUMBER = :FILTERORDER)"},
        {kProduct, "ORDERDESCRIPTION = :FILTERPRODUCT",
         "SCHEDULEORDERID in (select o.SYSUNIQUEID from SCHEDULEORDERS o where o.ORDERDESCRIPTION = :FILTERPRODUCT)"},
        {kParentOrder, "PARENTORDER = :FILTERPARENT",
         "SCHEDULEORDERID in (select o.SYSUNIQUEID from SCHEDULEORDERS o where o.PARENTORDER = :FILTERPARENT)"},
    };
    // The order texts are complete from the start, unlike the grid's. ApplyFilters only sets the
    // parameters and switches the conditions on or off, so the parameter names here must match
    // those it uses.
    for (const auto &c : orderConditions) {
        qryScheduleOrders_->addCondition(c.name, QLatin1String(c.orders), false);
        qryScheduleSteps_->addCondition(c.name, QLatin1String(c.steps), false);
    }
    qryUtilization_ = addDataSet(QStringLiteral("qryUtilization_"),
                                 dataSetOf(QStringLiteral("select * from SCHEDULELOADING where RESOURCELEVEL = :LEVEL "
                                                          "and TIMESCALE = :SCALE and RESOURCECODE = :CODE"),
                                           QString(), 0));
    // Per scheduled code and day: the hours of the rows starting that day
    // beside the day's capacity.
    qryCapacity_ = addDataSet(
        QStringLiteral("qryCapacity_"),
        dataSetOf(QStringLiteral(
                      "select d.THEID, l.DEPARTMENTCODE as \"Department\", d.THELABOURCODE as \"Code\", "
                      "coalesce((select sum(r.SCHEDULEHOURS) from SCHEDULERESOURCES r "
                      "where r.LABOURCODE = d.THELABOURCODE and r.SCHEDULETIME >= d.THERETURNEDDATE "
                      "and r.SCHEDULETIME < dateadd(1 day to cast(d.THERETURNEDDATE as timestamp))), 0) "
                      "as \"Loading\", d.THECAPACITY as \"Capacity\", d.THERETURNEDDATE as \"ScheduleDate\", "
                      "d.THEYEARMONTH as \"YearMonth\", d.THEYEARWEEK as \"YearWeek\" "
                      "from RETURN_SCHEDULEDAYS d join LABOURMASTER l on l.LABOURCODE = d.THELABOURCODE "
                      "order by d.THERETURNEDDATE, d.THELABOURCODE"),
                  QString(), 0));
}

void TfrmConstraintScheduling::buildSchedulePage()
{
    tsSchedule = new QWidget(pcSchedule);
    tsSchedule->setObjectName(QStringLiteral("tsSchedule"));
    auto *page = new QVBoxLayout(tsSchedule);
    buildFilterBar(tsSchedule);
    page->addWidget(gbResourceFiltering);

    gridSchedule = new ui::TGrid(QStringLiteral("gridSchedule"), tsSchedule);
    DBScheduleView = gridSchedule->addTableView(QStringLiteral("DBScheduleView"));
    DBScheduleView->setTag(11000);
    // Adds a display-only column and returns it, so a caller can still change its editor kind. The
    // columns added without this helper, such as code, hours, start, end and the fixed flag, are
    // the ones the user can edit.
    const auto shown = [this](const char *Field, const char *Caption, int Width) {
        ui::TGridColumn *c = DBScheduleView->addColumn(QLatin1String(Field), QLatin1String(Caption), Width);
        c->readOnly = true;
        return c;
    };
    shown("ASSEMBLYORJOB", "Order Style", 115);
    shown("ORDERNUMBER", "Order No", 90);
    shown("ORDERDESCRIPTION", "Product", 160);
    shown("PARENTORDER", "Parent Order", 90);
    shown("STEPORTASK", "Step", 110);
    shown("STEPORTASKSEQ", "Step Seq", 60);
    ui::TGridColumn *code = DBScheduleView->addColumn(QStringLiteral("LABOURCODE"), QStringLiteral("Code"), 100, 3026);
    // The lookup text names the dataset and the field of this column, so renaming either here
    // means changing it there too.
    code->properties =
        core::RepositoryEditor(core::kParamGridOneButtonLookup, QStringLiteral("DS;qryScheduledResources_;LABOURCODE"));
    ui::TGridColumn *hours =
        DBScheduleView->addColumn(QStringLiteral("SCHEDULEHOURS"), QStringLiteral("Schedule Hours"), 80);
    hours->properties.kind = ui::EditorKind::Calc;
    for (const auto &[field, caption] :
         {std::pair{"SCHEDULETIME", "Start Time"}, std::pair{"SCHEDULEENDTIME", "End Time"}}) {
        ui::TGridColumn *c = DBScheduleView->addColumn(QLatin1String(field), QLatin1String(caption), 130);
        c->properties.kind = ui::EditorKind::DateTime;
    }
    ui::TGridColumn *fixed =
        DBScheduleView->addColumn(QStringLiteral("SCHEDULEFIXED"), QStringLiteral("Schedule Fixed"), 70);
    fixed->properties.kind = ui::EditorKind::CheckBox;
    shown("REMAININGHOURS", "Remaining Hours", 80);
    shown("NOOFRESOURCES", "Resources", 60);
    shown("CAPACITYTYPE", "Capacity Type", 80);
    shown("DEPARTMENTCODE", "Department", 90);
    shown("SOURCENAME", "Source", 90);
    shown("SOURCEREFERENCE", "Reference", 90);
    shown("WORKFLOWSTATUS", "Tracking Code", 90);
    // The colour columns stay read-only; the editor kind is set on them through the returned
    // column.
    shown("TRACKINGCOLOUR", "Tracking Colour", 70)->properties.kind = ui::EditorKind::ColorCombo;
    shown("ORDERREQUIREDDATE", "Order Req Date", 90);
    shown("PLANNEDDUECOLOUR", "Req Date Indicator", 70)->properties.kind = ui::EditorKind::ColorCombo;
    DBScheduleView->setDataSet(qryScheduledResources_);
    DBScheduleView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The viewport is filtered and not the view, because Qt delivers an item view's mouse events
    // to its viewport. eventFilter turns them into row dragging.
    DBScheduleView->viewport()->installEventFilter(this);
    page->addWidget(gridSchedule, 1);
    buildUtilization(tsSchedule);
    page->addWidget(gbUtilization);
    buildButtons(tsSchedule);
    pcSchedule->addTab(tsSchedule, QStringLiteral("Schedule"));
}

// Builds the mode choice, the three check lists, the three order lookups and two hidden notices.
// The check lists act in resource mode only, while the lookups act in both modes.
void TfrmConstraintScheduling::buildFilterBar(QWidget *Page)
{
    gbResourceFiltering = new QGroupBox(QStringLiteral("Resource Filtering"), Page);
    gbResourceFiltering->setObjectName(QStringLiteral("gbResourceFiltering"));
    auto *row = new QHBoxLayout(gbResourceFiltering);
    row->addWidget(new QLabel(QStringLiteral("Mode"), gbResourceFiltering));
    cbxMode = new QComboBox(gbResourceFiltering);
    cbxMode->setObjectName(QStringLiteral("cbxMode"));
    cbxMode->addItems({QStringLiteral("Resource"), QStringLiteral("Order")});
    row->addWidget(cbxMode);
    const auto checkList = [&](const char *Caption, const char *Name, const QString &Condition, const char *Field,
                               const char *Prefix) {
        row->addWidget(new QLabel(QLatin1String(Caption), gbResourceFiltering));
        auto *list = new TFilterCheckCombo(gbResourceFiltering);
        list->setObjectName(QLatin1String(Name));
        list->setMinimumWidth(110);
        row->addWidget(list);
        // Copies that the callbacks below capture by value; they run long after this function has
        // returned.
        const QString field = QLatin1String(Field), prefix = QLatin1String(Prefix);
        list->values = [field] { return distinctValues(field); };
        list->closed = [this, list, Condition, field, prefix] {
            core::RunHandler([this, list, Condition, field, prefix] {
                // Closing a list in order mode changes nothing, since orders have no department,
                // code or step condition.
                if (FMode == TMode::Resource)
                    applyCheckList(list, Condition, field, prefix);
            });
        };
        return list;
    };
    cbxDepartment = checkList("Department", "cbxDepartment", kDepartment, "DEPARTMENTCODE", "FILTERDEPT");
    cbxCode = checkList("Code", "cbxCode", kLabourCode, "LABOURCODE", "FILTERCODE");
    cbxStep = checkList("Step", "cbxStep", kStepOrTask, "STEPORTASK", "FILTERSTEP");
    const auto lookup = [&](const char *Caption, const char *Name, int Tag) {
        row->addWidget(new QLabel(QLatin1String(Caption), gbResourceFiltering));
        auto *e = new ui::TButtonEdit(gbResourceFiltering);
        e->setObjectName(QLatin1String(Name));
        e->setRepositoryItem(core::kEditTwoButtonLookup);
        e->setTag(Tag);
        row->addWidget(e);
        // Choosing from the lookup and leaving the edit may both report the same new value.
        // lookupChanged compares with the values last applied, so the second report does no work.
        connect(e, &ui::TButtonEdit::valueChosen, this, [this] { core::RunHandler([this] { lookupChanged(); }); });
        connect(e, &QLineEdit::editingFinished, this, [this] { core::RunHandler([this] { lookupChanged(); }); });
        return e;
    };
    edtOrder = lookup("Order", "edtOrder", 1172);
    edtProduct = lookup("Product", "edtProduct", 1173);
    edtParentOrder = lookup("Parent Order", "edtParentOrder", 1179);
    btnClearFilters = new QPushButton(QStringLiteral("Clear Filters"), gbResourceFiltering);
    btnClearFilters->setObjectName(QStringLiteral("btnClearFilters"));
    row->addWidget(btnClearFilters);
    // A red label that starts hidden. The filter code decides when each one shows: one for a
    // filter without results, the other for order mode without a filter.
    const auto notice = [&](const char *Name, const QString &Text) {
        auto *l = new QLabel(Text, gbResourceFiltering);
        l->setObjectName(QLatin1String(Name));
        l->setStyleSheet(QStringLiteral("color: red"));
        l->hide();
        row->addWidget(l);
        return l;
    };
    lblNoRecords = notice("lblNoRecords", kNoRecords);
    lblNoFilter = notice("lblNoFilter", kNoOrderFilter);
    row->addStretch(1);
    connect(btnClearFilters, &QPushButton::clicked, this, [this] { core::RunHandler([this] { ClearFilters(); }); });
    // Connected after the items are added, so filling the box does not switch the mode. Index 1 is
    // Order, and any other index, including -1 for no selection, means Resource.
    connect(cbxMode, &QComboBox::currentIndexChanged, this, [this](int Index) {
        core::RunHandler([this, Index] { SetMode(Index == 1 ? TMode::Order : TMode::Resource); });
    });
}

// Builds the command strip below the grid. The buttons hold no logic of their own: they trigger
// actions or run registered commands by name, so a button, a shortcut and a menu entry take the
// same path.
void TfrmConstraintScheduling::buildButtons(QWidget *Page)
{
    auto *strip = new QWidget(Page);
    strip->setObjectName(QStringLiteral("pnlButtons"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 2, 0, 2);
    const auto button = [&](const char *Caption, const char *Name) {
        auto *b = new QPushButton(QLatin1String(Caption), strip);
        b->setObjectName(QLatin1String(Name));
        row->addWidget(b);
        return b;
    };
    btnSave = button("Save", "btnSave");
    btnCancel = button("Cancel", "btnCancel");
    btnDelete = button("Delete", "btnDelete");
    btnAdd = button("Add", "btnAdd");
    btnReSched = button("Re-Sched", "btnReSched");
    btnFirm = button("Firm", "btnFirm");
    connect(btnSave, &QPushButton::clicked, acSave, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, acCancel, &QAction::trigger);
    connect(btnDelete, &QPushButton::clicked, acDelete, &QAction::trigger);
    connect(btnAdd, &QPushButton::clicked, acAdd, &QAction::trigger);
    acSave->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F6)});
    acCancel->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F7)});

    // The board's own commands sit beside Add, Save, Cancel and Delete, where
    // its links menu finds them.
    const auto own = [this](const char *Name, const char *Caption, const std::function<void()> &Run) {
        ui::TAction *a = MasterActions->add(QLatin1String(Name), QStringLiteral("Scheduling"), QLatin1String(Caption));
        a->setHandler([Run] { core::RunHandler(Run); });
        return a;
    };
    own("acReSchedule", "Re-Sched", [this] { acReScheduleExecute(); });
    own("acFirmSchedule", "Firm", [this] { acFirmScheduleExecute(); });
    connect(btnReSched, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acReSchedule")); });
    });
    connect(btnFirm, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acFirmSchedule")); });
    });

    btnRelated = new QToolButton(strip);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setText(QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    QMenu *links = linksMenu();
    // The main data module's commands, and the scheduling screens by their
    // registered names with the arguments the board gives them.
    const struct {
        const char *action, *caption;
    } mainCommands[] = {
        {"acLabourCodes", "Labour Codes"},     {"acLabourAlternates", "Labour Alternates"},
        {"acLabourOverrideTimes", "Labour Override Times"}, {"acHolidayTimes", "Holiday Dates"},
        {"acAssemblyOrders", "Assembly Orders"}, {"acJobOrders", "Job Orders"},
    };
    const struct {
        const char *action, *caption, *routine;
        QVariantList args;
    } screens[] = {
        {"acConstraintSchedulingDefinition", "Constraint Scheduling", "ShowConstraintSchedulingDefinition", {true}},
        {"acConstraintSchedulingOrders", "Constraint Scheduling Orders", "ShowConstraintSchedulingOrders", {3}},
    };
    for (const auto &r : screens) {
        // Local copies for the callback: the screens array lives only until this function ends,
        // while the command can be run as long as the board exists.
        const QString routine = QLatin1String(r.routine);
        const QVariantList args = r.args;
        own(r.action, r.caption, [routine, args] { core::CallOpenRoutine(routine, args); });
    }
    // Adds a menu entry that runs the command by its name. The entry's object name replaces the
    // leading "ac" with "mnu", so acJobOrders becomes mnuJobOrders; an action name must therefore
    // start with a two-letter prefix.
    const auto link = [this, links](const char *Action, const char *Caption) {
        const QString name = QLatin1String(Action);
        QAction *entry = links->addAction(QLatin1String(Caption));
        entry->setObjectName(QStringLiteral("mnu") + name.mid(2));
        connect(entry, &QAction::triggered, this, [this, name] {
            core::RunHandler([this, name] { common::RunScreenCommand(this, MasterActions, name); });
        });
    };
    for (const auto &c : mainCommands)
        link(c.action, c.caption);
    for (const auto &r : screens)
        link(r.action, r.caption);
    btnRelated->setMenu(links);
    row->addWidget(btnRelated);
    pumnuConstraintSchedulingReports = new QMenu(this);
    pumnuConstraintSchedulingReports->setObjectName(QStringLiteral("pumnuConstraintSchedulingReports"));
    btnReports = new QToolButton(strip);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    row->addWidget(btnReports);
    // The report list is requested at each click and shown from the button, so the menu made here
    // starts empty.
    connect(btnReports, &QToolButton::clicked, this, [this] {
        common::DropDownReports(QStringLiteral("acBTNConstraintSchedulingReports"), btnReports,
                                pumnuConstraintSchedulingReports);
    });
    row->addStretch(1);
    btnClose = button("Close", "btnClose");
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // The strip adds itself to the page's layout, which is why buildSchedulePage does not add it;
    // it lands below whatever was added before.
    if (auto *page = qobject_cast<QVBoxLayout *>(Page->layout()))
        page->addWidget(strip);
}

// Builds the strip that ShowUtilization fills: the level and time scale choices, the code with its
// description, and a single row of period cells.
void TfrmConstraintScheduling::buildUtilization(QWidget *Page)
{
    gbUtilization = new QGroupBox(QStringLiteral("Utilization"), Page);
    gbUtilization->setObjectName(QStringLiteral("gbUtilization"));
    auto *column = new QVBoxLayout(gbUtilization);
    auto *row = new QHBoxLayout;
    cbxLevel = new QComboBox(gbUtilization);
    cbxLevel->setObjectName(QStringLiteral("cbxLevel"));
    cbxLevel->addItems(
        repositoryValues(QStringLiteral("RESOURCE_LEVEL"), {QStringLiteral("Resource"), QStringLiteral("Department")}));
    cbxTimeScale = new QComboBox(gbUtilization);
    cbxTimeScale->setObjectName(QStringLiteral("cbxTimeScale"));
    cbxTimeScale->addItems(
        repositoryValues(QStringLiteral("DAYS_WEEKS"), {QStringLiteral("Days"), QStringLiteral("Weeks")}));
    lblUtilizationCode = new QLabel(gbUtilization);
    lblUtilizationCode->setObjectName(QStringLiteral("lblUtilizationCode"));
    lblUtilizationDescription = new QLabel(gbUtilization);
    lblUtilizationDescription->setObjectName(QStringLiteral("lblUtilizationDescription"));
    row->addWidget(new QLabel(QStringLiteral("Level"), gbUtilization));
    row->addWidget(cbxLevel);
    row->addWidget(new QLabel(QStringLiteral("Time Scale"), gbUtilization));
    row->addWidget(cbxTimeScale);
    row->addWidget(lblUtilizationCode);
    row->addWidget(lblUtilizationDescription, 1);
    column->addLayout(row);
    // One row with a column for each period; ShowUtilization writes exactly kUtilizationPeriods
    // cells into it, so both must use the same constant.
    gridUtilization = new QTableWidget(1, kUtilizationPeriods, gbUtilization);
    gridUtilization->setObjectName(QStringLiteral("gridUtilization"));
    gridUtilization->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridUtilization->verticalHeader()->hide();
    gridUtilization->setFixedHeight(64);
    // Wired to the drag as the schedule grid is; a drop here does nothing.
    gridUtilization->viewport()->installEventFilter(this);
    column->addWidget(gridUtilization);
    // Connected only after both boxes have their items and the grid exists, so that filling the
    // boxes does not call ShowUtilization halfway through the build.
    for (QComboBox *c : {cbxLevel, cbxTimeScale})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { core::RunHandler([this] { ShowUtilization(); }); });
}

// Starts with a Gantt view in hours. The scheduler gets no data here: bindScheduler attaches it
// when the page is first entered, so a user who stays on the grid does not pay for reading the
// bars.
void TfrmConstraintScheduling::buildGraphicalPage()
{
    tsGraphical = new QWidget(pcSchedule);
    tsGraphical->setObjectName(QStringLiteral("tsGraphical"));
    auto *page = new QVBoxLayout(tsGraphical);
    barView = new QToolBar(QStringLiteral("View"), tsGraphical);
    barView->setObjectName(QStringLiteral("barView"));
    page->addWidget(barView);
    Scheduler = new ui::TScheduler(tsGraphical);
    Scheduler->setObjectName(QStringLiteral("Scheduler"));
    Scheduler->setView(ui::SchedulerView::Gantt);
    Scheduler->setMinorUnit(ui::SchedulerUnit::Hour);
    page->addWidget(Scheduler, 1);
    // The answer decides whether the scheduler may carry out a change. A move or a new length
    // passes in resource mode, a changed caption is refused in both modes, and order mode refuses
    // everything.
    Scheduler->changeHook = [this](const ui::TSchedulerChange &Change) {
        // The order mode shows the steps as placed; only the rows of the
        // resource mode take a move or a new length.
        return FMode == TMode::Resource && Change.kind != ui::TSchedulerChange::Kind::Caption;
    };
    buildViewMenu();
    // The bar shows only with the graphical page; pageChanged switches it.
    barView->hide();
    pcSchedule->addTab(tsGraphical, QStringLiteral("Graphical Schedule"));
}

// Builds the View menu and the matching tool bar from the same actions, so a check mark set in one
// shows in the other.
void TfrmConstraintScheduling::buildViewMenu()
{
    mnuView = new QMenu(QStringLiteral("View"), this);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    ViewButtons = new QActionGroup(this);
    // Exclusive, so checking one view unchecks the previous one. CurrentViewSettings reads the
    // checked action of this group to store the view.
    ViewButtons->setExclusive(true);
    const struct {
        const char *caption;
        ui::SchedulerView view;
    } views[] = {{"Day", ui::SchedulerView::Day},         {"Working Days", ui::SchedulerView::WorkWeek},
                 {"Week", ui::SchedulerView::Week},       {"Month", ui::SchedulerView::Month},
                 {"Time Line", ui::SchedulerView::TimeLine}, {"Gantt", ui::SchedulerView::Gantt}};
    auto *viewButton = new QToolButton(barView);
    viewButton->setObjectName(QStringLiteral("btnViewMenu"));
    viewButton->setText(QStringLiteral("View"));
    viewButton->setMenu(mnuView);
    viewButton->setPopupMode(QToolButton::InstantPopup);
    barView->addWidget(viewButton);
    for (const auto &v : views) {
        QAction *a = mnuView->addAction(QLatin1String(v.caption));
        // The object name is more than a label: setView finds the action by it, and the stored
        // settings keep the view under this name.
        a->setObjectName(MenuNameOfView(v.view));
        a->setCheckable(true);
        // Gantt starts checked because buildGraphicalPage has just set that view on the scheduler.
        a->setChecked(v.view == ui::SchedulerView::Gantt);
        ViewButtons->addAction(a);
        barView->addAction(a);
        const int view = int(v.view);
        connect(a, &QAction::triggered, this, [this, view] { setView(view); });
    }
    mnuView->addSeparator();
    QMenu *scale = mnuView->addMenu(QStringLiteral("Time Line / Gantt Scale"));
    scale->setObjectName(QStringLiteral("mnuTimeLineGanttScale"));
    mnuScale = scale->menuAction();
    QMenu *major = scale->addMenu(QStringLiteral("Major Unit"));
    major->setObjectName(QStringLiteral("mnuMajorUnit"));
    // The position in this list is the index passed to MajorUnitOfIndex, the same numbering that
    // the stored settings use. Reordering the captions would make an entry set another unit.
    const char *majors[] = {"Day", "Week", "Month", "Quarter", "Year"};
    for (int i = 0; i < 5; ++i) {
        QAction *a = major->addAction(QLatin1String(majors[i]));
        a->setObjectName(QStringLiteral("mnuMajor") + QLatin1String(majors[i]));
        connect(a, &QAction::triggered, this, [this, i] {
            if (const auto unit = MajorUnitOfIndex(i))
                Scheduler->setMajorUnit(*unit);
        });
    }
    QMenu *minor = scale->addMenu(QStringLiteral("Minor Unit"));
    minor->setObjectName(QStringLiteral("mnuMinorUnit"));
    // As with the major units, the position is the index: 0 stands for Hour and 3 for Quarter, to
    // be kept in step with MinorUnitOfIndex.
    const char *minors[] = {"Hour", "Day", "Month", "Quarter"};
    for (int i = 0; i < 4; ++i) {
        QAction *a = minor->addAction(QLatin1String(minors[i]));
        a->setObjectName(QStringLiteral("mnuMinor") + QLatin1String(minors[i]));
        connect(a, &QAction::triggered, this, [this, i] {
            if (const auto unit = MinorUnitOfIndex(i))
                Scheduler->setMinorUnit(*unit);
        });
    }
    QMenu *resources = mnuView->addMenu(QStringLiteral("Resources"));
    resources->setObjectName(QStringLiteral("mnuResources"));
    QAction *editor = resources->addAction(QStringLiteral("Resources Layout editor..."));
    editor->setObjectName(QStringLiteral("mnuResourcesLayoutEditor"));
    connect(editor, &QAction::triggered, this, [this] { Scheduler->showResourcesLayoutEditor(); });
    QAction *perPage = resources->addAction(QStringLiteral("Resources Per Page"));
    perPage->setObjectName(QStringLiteral("mnuResourcesPerPage"));
    connect(perPage, &QAction::triggered, this, [this] {
        bool ok = false;
        const int n = QInputDialog::getInt(this, QStringLiteral("Resources Per Page"), QStringLiteral("Resources Per Page"),
                                           Scheduler->resourcesPerPage(), 0, 500, 1, &ok);
        // The dialog accepts 0 to 500, but 0 is ignored, as is a cancelled dialog; the current
        // number then stays.
        if (ok && n != 0)
            Scheduler->setResourcesPerPage(n);
    });
}

void TfrmConstraintScheduling::buildLoadingPage()
{
    tsLoading = new QWidget(pcSchedule);
    tsLoading->setObjectName(QStringLiteral("tsLoading"));
    auto *page = new QVBoxLayout(tsLoading);
    Chart = new TSchedulingChart(tsLoading);
    page->addWidget(Chart, 1);
    // The doubled ampersand shows as one; a single one would be taken as a shortcut marker in the
    // tab text.
    pcSchedule->addTab(tsLoading, QStringLiteral("Loading && Capacity"));
}

// ---- showing and the pages

void TfrmConstraintScheduling::showEvent(QShowEvent *event)
{
    // Fitting and restoring the layout belong to the first showing only. Repeating them each time
    // the form is shown again would undo the size and columns the user has set since.
    TScreenForm::showEvent(event);
    if (FShownOnce)
        return;
    FShownOnce = true;
    core::RunHandler([this] {
        common::FitFormToWorkArea(this);
        common::RestoreGridLayout(this, gridSchedule, DBScheduleView, QString());
    });
}

// Moves the board from one page to another. What the page being left needs is done first, then the
// new page is prepared, and last the buttons are set for it.
void TfrmConstraintScheduling::pageChanged(int Index)
{
    QWidget *shown = pcSchedule->widget(Index);
    QWidget *left = FPage;
    FPage = shown;
    // Stored while the scheduler is still bound, because storeViewSettings does nothing once the
    // data is detached.
    if (left == tsGraphical)
        storeViewSettings();
    barView->setVisible(shown == tsGraphical);
    if (shown == tsGraphical) {
        // An open edit is posted before the bars are read, since they come from the table and
        // would otherwise show the old times.
        if (qryScheduledResources_->isEditing())
            common::PostDataSetWithRetry(*qryScheduledResources_);
        // Binding comes before restoring: the stored visibility applies to resources, and there
        // are none until the data is attached.
        bindScheduler();
        restoreViewSettings();
    } else if (shown == tsSchedule) {
        unbindScheduler();
        // Only a bar that was really changed costs a reload. The flag is cleared first, and the
        // current row is found again by its key.
        if (FGraphicalChanged) {
            FGraphicalChanged = false;
            reloadAt(currentKey());
        }
        // Back to the grid with an order filter set: the grid shows the
        // resources again, filtered as the filters stand.
        if (left == tsGraphical && FMode == TMode::Order && anyOrderFilter()) {
            {
                // The mode is set by hand below, so the box must not report its change; otherwise
                // SetMode would run on top of it.
                const QSignalBlocker block(cbxMode);
                cbxMode->setCurrentIndex(0);
            }
            // The mode must be Resource before ApplyFilters runs, because that decides whether the
            // lookups filter the grid or the orders.
            FMode = TMode::Resource;
            lblNoFilter->hide();
            ApplyFilters();
        }
    } else if (shown == tsLoading) {
        unbindScheduler();
        ReloadChart();
    }
    updateActions();
}

// Save and Cancel are on only during an edit. Delete and Add need the schedule page, at least one
// row and no edit. While a row is being edited on the schedule page, Save and Cancel are therefore
// on and the other two off.
void TfrmConstraintScheduling::updateActions()
{
    db::SqlDataSet *rows = qryScheduledResources_;
    const bool editing = rows && rows->isEditing();
    const bool onSchedule = pcSchedule && pcSchedule->currentWidget() == tsSchedule;
    const bool hasRows = rows && rows->isActive() && !editing && !rows->isEmpty();
    for (const auto &[action, button, on] :
         {std::tuple{acSave, btnSave, editing}, std::tuple{acCancel, btnCancel, editing},
          std::tuple{acDelete, btnDelete, onSchedule && hasRows}, std::tuple{acAdd, btnAdd, onSchedule && hasRows}}) {
        // Action and button are tested separately, so the function can also run while one of them
        // does not exist yet.
        if (action)
            action->setEnabled(on);
        if (button)
            button->setEnabled(on);
    }
}

// ---- the grid and its commands

QVariant TfrmConstraintScheduling::currentKey() const
{
    db::SqlDataSet *rows = qryScheduledResources_;
    // Callers get an invalid value when there is no current row and have to test for it; reloadAt
    // accepts it and then does not search.
    if (!rows->isActive() || rows->isEmpty())
        return QVariant();
    return rows->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
}

// Reads the schedule again and returns to the row with the given key. If that row is gone or no
// key is given, the position is the one the reopened dataset has. Values still being edited are
// not posted here, so callers deal with an open edit first.
void TfrmConstraintScheduling::reloadAt(const QVariant &Key)
{
    db::SqlDataSet *rows = qryScheduledResources_;
    // The grid is held still while the rows are closed and reopened. The guard switches it on
    // again even when reopening throws, which would otherwise leave the grid frozen.
    rows->disableControls();
    const auto enable = qScopeGuard([rows] { rows->enableControls(); });
    rows->reopen();
    if (Key.isValid() && !Key.isNull())
        rows->locate(QStringLiteral("SYSUNIQUEID"), Key);
}

// The entry point for callers outside the board, used when the screen is opened with a refresh. An
// open edit is posted first, since reopening would lose it.
void TfrmConstraintScheduling::ReloadSchedule()
{
    if (qryScheduledResources_->isEditing())
        common::PostDataSetWithRetry(*qryScheduledResources_);
    reloadAt(currentKey());
    ShowUtilization();
}

void TfrmConstraintScheduling::acSaveExecute()
{
    db::SqlDataSet *rows = qryScheduledResources_;
    if (!rows->isEditing() || !editorsAllowSave(rows))
        return;
    // Compared before the post, while the row still holds the edited value, with the flag
    // remembered when the edit began.
    const bool fixedChanged = rows->fieldByName(QStringLiteral("SCHEDULEFIXED")).asBool() != FFixedBefore;
    const QVariant key = rows->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    common::PostDataSetWithRetry(*rows);
    // A row still in edit after the post was not saved, so nothing is reloaded and the user's
    // values stay. A saved change of the fixed flag reads the whole schedule again; other saved
    // changes leave the grid as it is.
    if (fixedChanged && !rows->isEditing()) {
        reloadAt(key);
        ShowUtilization();
    }
}

void TfrmConstraintScheduling::acCancelExecute()
{
    if (qryScheduledResources_->isEditing())
        common::CancelDataSetWithConfirm(*qryScheduledResources_);
}

void TfrmConstraintScheduling::acDeleteExecute()
{
    // Checked here as well as in updateActions, because a command can also be started by name and
    // not only through its button.
    if (pcSchedule->currentWidget() == tsSchedule && !qryScheduledResources_->isEditing()
        && common::DataSetHasRows(*qryScheduledResources_))
        common::DeleteRecordWithConfirm(*qryScheduledResources_);
}

void TfrmConstraintScheduling::acAddExecute()
{
    db::SqlDataSet *rows = qryScheduledResources_;
    // The new line is copied by key and not from the values on screen, so an open edit is saved
    // before the copy is made.
    if (rows->isEditing())
        common::PostDataSetWithRetry(*rows);
    const QVariant key = currentKey();
    if (!key.isValid() || key.isNull())
        return;
    QString reason;
    // A failure with a reason is shown, one without a reason ends quietly; either way the grid is
    // not reloaded.
    if (!CopyScheduleResourceLine(key.toLongLong(), &reason)) {
        if (!reason.isEmpty())
            core::ShowMessageDialog(reason, core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    // The key is that of the copied row, so the selection stays on the original and does not jump
    // to the new line.
    reloadAt(key);
    ShowUtilization();
}

// Moves a dragged row to the start time of the row it is dropped on and works out a new end from
// its own hours and resources. Returns true only when the new times were saved.
bool TfrmConstraintScheduling::DropRow(const QVariant &DraggedKey, int TargetRow, bool OnScheduleGrid,
                                       bool OverDataCell)
{
    db::SqlDataSet *rows = qryScheduledResources_;
    if (!rows->isActive())
        return false;
    const int count = rows->recordCount();
    // The target has to be a data cell of the schedule grid and a row within the loaded count.
    // Otherwise the target key stays invalid, and ScheduleDropAccepted decides on that.
    const bool onRow = OnScheduleGrid && OverDataCell && TargetRow >= 0 && TargetRow < count;
    const QVariant target = onRow ? rows->valueAt(TargetRow, QStringLiteral("SYSUNIQUEID")) : QVariant();
    if (!ScheduleDropAccepted(OnScheduleGrid, onRow, count, DraggedKey, target))
        return false;
    if (rows->isEditing())
        common::PostDataSetWithRetry(*rows);
    // The target's start is read by row number before locate makes the dragged row current; from
    // then on the fields belong to the dragged row.
    const QDateTime start = rows->valueAt(TargetRow, QStringLiteral("SCHEDULETIME")).toDateTime();
    if (!rows->locate(QStringLiteral("SYSUNIQUEID"), DraggedKey))
        return false;
    const std::optional<TDroppedTimes> times =
        DroppedRowTimes(start, rows->fieldByName(QStringLiteral("SCHEDULEHOURS")).value(),
                        rows->fieldByName(QStringLiteral("NOOFRESOURCES")).value());
    // Without usable times nothing has been written yet, so the row stays as it was.
    if (!times)
        return false;
    rows->edit();
    rows->fieldByName(QStringLiteral("SCHEDULETIME")).setValue(times->Start);
    rows->fieldByName(QStringLiteral("SCHEDULEENDTIME")).setValue(times->End);
    common::PostDataSetWithRetry(*rows);
    // Still in edit means the post did not go through, so the drop counts as failed and the grid
    // is not reloaded.
    if (rows->isEditing())
        return false;
    // The new start time can move the row elsewhere in the order, so it is looked up by key and
    // not by its former position.
    reloadAt(DraggedKey);
    ShowUtilization();
    return true;
}

bool TfrmConstraintScheduling::eventFilter(QObject *watched, QEvent *event)
{
    const bool scheduleGrid = DBScheduleView && watched == DBScheduleView->viewport();
    const bool utilizationGrid = gridUtilization && watched == gridUtilization->viewport();
    if (!scheduleGrid && !utilizationGrid)
        return TScreenForm::eventFilter(watched, event);
    // Converted before the type is known, but used only inside the mouse cases below, where the
    // event really is a mouse event.
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (scheduleGrid && mouse->button() == Qt::LeftButton) {
            const QModelIndex at = DBScheduleView->indexAt(mouse->position().toPoint());
            // The key is remembered and not the row number, which a reload could change. A press
            // on empty space gives an invalid key, and then no drag can start.
            FDraggedId =
                at.isValid() ? qryScheduledResources_->valueAt(at.row(), QStringLiteral("SYSUNIQUEID")) : QVariant();
            FPressPoint = mouse->globalPosition().toPoint();
            FDragging = false;
        }
        break;
    case QEvent::MouseMove:
        // A drag begins only past the platform's drag distance, so a click with a slightly moving
        // hand stays a click and can still open an editor.
        if (FDraggedId.isValid() && (mouse->buttons() & Qt::LeftButton)
            && (mouse->globalPosition().toPoint() - FPressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            FDragging = true;
            return true; // no selection follows a dragged row
        }
        break;
    case QEvent::MouseButtonRelease:
        if (FDragging && mouse->button() == Qt::LeftButton) {
            const QVariant dragged = FDraggedId;
            // The drag state is cleared before the drop runs, since the drop may post, reload or
            // show a message, and mouse events arriving meanwhile must not find a drag still under
            // way.
            FDragging = false;
            FDraggedId = QVariant();
            // The grid that took the press gets the release: where it ends
            // is found from the pointer.
            const QPoint global = mouse->globalPosition().toPoint();
            QWidget *grid = DBScheduleView->viewport();
            const QPoint inGrid = grid->mapFromGlobal(global);
            const bool onSchedule = grid->rect().contains(inGrid);
            const QModelIndex at = onSchedule ? DBScheduleView->indexAt(inGrid) : QModelIndex();
            // A release outside the grid or below the last row gives -1, and DropRow is then told
            // that no data cell was hit.
            const int row = at.isValid() ? at.row() : -1;
            core::RunHandler([this, dragged, row, onSchedule] { DropRow(dragged, row, onSchedule, row >= 0); });
            return true;
        }
        // A release without a drag ends the press, so a later move cannot pick up the old key.
        FDraggedId = QVariant();
        FDragging = false;
        break;
    default:
        break;
    }
    return TScreenForm::eventFilter(watched, event);
}

// ---- filters

void TfrmConstraintScheduling::fillCheckLists()
{
    // Unchecked, and read from the table again when next opened.
    for (ui::TCheckComboBox *list : {cbxDepartment, cbxCode, cbxStep})
        static_cast<TFilterCheckCombo *>(list)->refill();
}

// Turns the checked items of one list into a condition on the grid. With A and B checked for the
// department it becomes "DEPARTMENTCODE in (:FILTERDEPT0, :FILTERDEPT1)", with the two values set
// as parameters. The prefix must differ from list to list, because all parameters share one
// dataset.
void TfrmConstraintScheduling::applyCheckList(ui::TCheckComboBox *List, const QString &Condition, const QString &Field,
                                              const QString &Prefix)
{
    db::SqlDataSet *rows = qryScheduledResources_;
    if (rows->isEditing())
        common::PostDataSetWithRetry(*rows);
    const QStringList items = checkedItems(List);
    // Nothing checked means no restriction; an empty "in ()" would not be valid SQL.
    if (items.isEmpty()) {
        rows->setConditionEnabled(Condition, false);
    } else {
        // The codes travel as parameters, one a value.
        QStringList names;
        for (int i = 0; i < items.size(); ++i) {
            const QString name = Prefix + QString::number(i);
            names << QLatin1Char(':') + name;
            rows->setParam(name, items.at(i));
        }
        rows->setConditionText(Condition,
                               Field + QStringLiteral(" in (") + names.join(QStringLiteral(", ")) + QLatin1Char(')'));
        rows->setConditionEnabled(Condition, true);
    }
    // Setting texts and parameters only prepares the filter; the result is tested after the
    // conditions have been applied.
    rows->applyConditions();
    showFilterResult(Condition == kDepartment ? kNoDepartmentRows : kNoRecords);
    ShowUtilization();
}

// Decides whether order mode may read anything. It looks at what the edits hold now and not at the
// values last applied.
bool TfrmConstraintScheduling::anyOrderFilter() const
{
    return !edtOrder->text().trimmed().isEmpty() || !edtProduct->text().trimmed().isEmpty()
        || !edtParentOrder->text().trimmed().isEmpty();
}

void TfrmConstraintScheduling::showFilterResult(const QString &EmptyText)
{
    db::DataSet *shown = FMode == TMode::Order ? static_cast<db::DataSet *>(qryScheduleOrders_) : qryScheduledResources_;
    lblNoRecords->setText(EmptyText);
    // A dataset that is not open counts as empty, so the notice also shows when nothing has been
    // read.
    lblNoRecords->setVisible(!shown->isActive() || shown->isEmpty());
}

void TfrmConstraintScheduling::lookupChanged()
{
    // ClearFilters empties the three edits one by one; without this test, signals from them could
    // start a filter run halfway through.
    if (FClearingFilters)
        return;
    const QStringList now = {edtOrder->text().trimmed(), edtProduct->text().trimmed(), edtParentOrder->text().trimmed()};
    // Leaving an edit without changing it ends here. The values are trimmed, so added spaces do
    // not count as a change either.
    if (now == FLookupValues)
        return;
    ApplyFilters();
}

// Applies the three order lookups to whichever data the mode shows. Resource mode filters the
// grid. Order mode filters orders and steps together and rebuilds the scheduler if it is on
// screen. The check lists are not touched here, so their conditions stay in force beside these.
void TfrmConstraintScheduling::ApplyFilters()
{
    db::SqlDataSet *rows = qryScheduledResources_;
    if (rows->isEditing())
        common::PostDataSetWithRetry(*rows);
    // Remembered before any reading, so that a second signal for the same values finds them
    // already applied.
    FLookupValues = {edtOrder->text().trimmed(), edtProduct->text().trimmed(), edtParentOrder->text().trimmed()};
    const struct {
        const QString &condition;
        const char *field, *param;
        QString value;
    } lookups[] = {{kOrderNo, "ORDERNUMBER", "FILTERORDER", FLookupValues.at(0)},
                   {kProduct, "ORDERDESCRIPTION", "FILTERPRODUCT", FLookupValues.at(1)},
                   {kParentOrder, "PARENTORDER", "FILTERPARENT", FLookupValues.at(2)}};
    if (FMode == TMode::Resource) {
        for (const auto &l : lookups) {
            const bool on = !l.value.isEmpty();
            // The grid's conditions still hold the neutral "1=1" until they are first used, so the
            // real text is set here. For the order number it is "ORDERNUMBER = :FILTERORDER".
            rows->setConditionText(l.condition, QLatin1String(l.field) + QStringLiteral(" = :") + QLatin1String(l.param));
            if (on)
                rows->setParam(QLatin1String(l.param), l.value);
            rows->setConditionEnabled(l.condition, on);
        }
        rows->applyConditions();
        showFilterResult(kNoRecords);
        ShowUtilization();
        return;
    }
    // Orders and steps get the same values and switches; filtering only one of them would leave
    // steps without their order or orders without their steps.
    for (db::SqlDataSet *ds : {qryScheduleOrders_, qryScheduleSteps_})
        for (const auto &l : lookups) {
            const bool on = !l.value.isEmpty();
            if (on)
                ds->setParam(QLatin1String(l.param), l.value);
            ds->setConditionEnabled(l.condition, on);
        }
    // The scheduler is built again on the orders now chosen.
    if (pcSchedule->currentWidget() == tsGraphical) {
        // The settings are stored before detaching and restored after binding, so choosing another
        // order does not lose the view and its units.
        storeViewSettings();
        unbindScheduler();
        bindScheduler();
        restoreViewSettings();
    }
    if (anyOrderFilter()) {
        lblNoFilter->hide();
        // On the graphical page binding has already opened the orders. On the other pages they are
        // opened here, because the notice depends on whether any were found.
        if (!qryScheduleOrders_->isActive())
            qryScheduleOrders_->open();
        showFilterResult(kNoRecords);
    } else {
        lblNoRecords->hide();
        lblNoFilter->show();
    }
}

void TfrmConstraintScheduling::ClearFilters()
{
    FClearingFilters = true;
    // The guard resets the flag on every way out, including an exception and the early return of
    // resource mode; left set, it would make lookupChanged ignore all later input.
    const auto done = qScopeGuard([this] { FClearingFilters = false; });
    if (FMode == TMode::Resource)
        fillCheckLists();
    for (ui::TButtonEdit *e : {edtOrder, edtProduct, edtParentOrder})
        e->clear();
    // Set to match the emptied edits, so that entering the former value again counts as a change
    // and filters once more.
    FLookupValues = {QString(), QString(), QString()};
    lblNoRecords->hide();
    db::SqlDataSet *rows = qryScheduledResources_;
    if (rows->isEditing())
        common::PostDataSetWithRetry(*rows);
    for (const QString &name : rows->conditionNames())
        rows->setConditionEnabled(name, false);
    if (FMode == TMode::Resource) {
        rows->applyConditions();
        lblNoFilter->hide();
        ShowUtilization();
        return;
    }
    for (db::SqlDataSet *ds : {qryScheduleOrders_, qryScheduleSteps_})
        for (const QString &name : ds->conditionNames())
            ds->setConditionEnabled(name, false);
    // The scheduler lets go of the two datasets before they are closed. Without a filter order
    // mode shows nothing, and the notice asks for one.
    unbindScheduler();
    qryScheduleSteps_->close();
    qryScheduleOrders_->close();
    lblNoFilter->show();
}

// Switches between resources and orders. On the other pages only the mode is remembered, and the
// scheduler picks it up when its page is entered. On the graphical page the scheduler is rebuilt
// at once.
void TfrmConstraintScheduling::SetMode(TMode Mode)
{
    if (Mode == FMode)
        return;
    const bool graphical = pcSchedule->currentWidget() == tsGraphical;
    // Stored under the old mode, while the resources it describes are still attached.
    if (graphical)
        storeViewSettings();
    FMode = Mode;
    {
        // The call may come from code and not from the box. Setting the index while the box is
        // blocked keeps it in step without calling this function again.
        const QSignalBlocker block(cbxMode);
        cbxMode->setCurrentIndex(Mode == TMode::Order ? 1 : 0);
    }
    if (!graphical)
        return;
    lblNoFilter->hide();
    // The open inquiry belongs to a record of the old mode, whose key means nothing to the other
    // mode's statement.
    if (InquiryPanel)
        InquiryPanel->Close();
    unbindScheduler();
    if (anyOrderFilter() || checkedItems(cbxDepartment).size() + checkedItems(cbxCode).size()
                                    + checkedItems(cbxStep).size()
                                > 0)
        ApplyFilters();
    else if (FMode == TMode::Order)
        lblNoFilter->show();
    // In order mode ApplyFilters has already bound the scheduler, and this call then returns at
    // once. In resource mode ApplyFilters only filters the grid, so the bars are attached here,
    // with its conditions copied.
    bindScheduler();
    restoreViewSettings();
}

// ---- utilization

void TfrmConstraintScheduling::ShowUtilization()
{
    if (!gridUtilization || FClosing)
        return;
    const QString level = UtilizationLevel(cbxLevel->currentText());
    const QString scale = UtilizationTimeScale(cbxTimeScale->currentText());
    // The periods are counted from the start date of the first schedule definition; definitions
    // without a creation date sort last.
    const QDate from = db::selectValue(core::companyDatabase(),
                                       QStringLiteral("select first 1 SCHEDULEDATEFROM from SCHEDULEDEFINITION "
                                                      "order by SYSDATECREATED nulls last, SYSUNIQUEID"),
                                       {}, core::companyReadTransaction())
                           .toDate();
    gridUtilization->setHorizontalHeaderLabels(
        UtilizationPeriodCaptions(from, scale, core::run().RunFormatSettings.shortDateFormat));
    // Emptied before the early returns below, so a row without a code or without loading data does
    // not keep the figures of the row before it.
    gridUtilization->clearContents();
    db::SqlDataSet *rows = qryScheduledResources_;
    // An open dataset may still have no current row; the texts then become empty and the code test
    // below ends the work.
    const bool hasRow = rows->isActive() && !rows->isEmpty() && rows->recNo() >= 0;
    const bool byResource = level == QLatin1String("Resource");
    const auto text = [&](const char *Field) {
        return hasRow ? rows->fieldByName(QLatin1String(Field)).asString() : QString();
    };
    // The level decides both the code looked up and the description shown: labour code for
    // Resource, department code for any other level.
    const QString code = text(byResource ? "LABOURCODE" : "DEPARTMENTCODE");
    lblUtilizationCode->setText(code);
    lblUtilizationDescription->setText(text(byResource ? "LABOURDESCRIPTION" : "DEPARTMENTDESCRIPTION"));
    // Closed before the parameters change, so that opening it reads the new code and not the rows
    // of the old one.
    qryUtilization_->close();
    if (code.isEmpty())
        return;
    qryUtilization_->setParam(QStringLiteral("LEVEL"), level);
    qryUtilization_->setParam(QStringLiteral("SCALE"), scale);
    qryUtilization_->setParam(QStringLiteral("CODE"), code);
    qryUtilization_->open();
    if (qryUtilization_->isEmpty())
        return;
    for (int n = 0; n < kUtilizationPeriods; ++n) {
        // Field names count from 1 and columns from 0: the first column takes PERIOD1PERCENT and
        // PERIOD1COLOUR.
        const QString period = QStringLiteral("PERIOD%1").arg(n + 1);
        auto *cell =
            new QTableWidgetItem(UtilizationCellText(qryUtilization_->fieldByName(period + QStringLiteral("PERCENT")).value()));
        // A colour of 0 keeps the grid's own.
        const int colour = qryUtilization_->fieldByName(period + QStringLiteral("COLOUR")).asInt();
        if (colour != 0)
            cell->setBackground(ui::storedValueToColour(colour));
        gridUtilization->setItem(0, n, cell);
    }
}

// ---- the graphical page

void TfrmConstraintScheduling::bindScheduler()
{
    // Binding twice would read everything again. Whoever wants fresh data calls unbindScheduler
    // first.
    if (FSchedulerBound)
        return;
    Scheduler->beginUpdate();
    // Ends the update on every way out, including the early return below when order mode has no
    // filter.
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    db::DataSet *events = nullptr;
    QString startField, endField;
    if (FMode == TMode::Resource) {
        lblNoFilter->hide();
        qryLabourResources_->reopen();
        Scheduler->setResources(qryLabourResources_,
                                {.key = QStringLiteral("SYSUNIQUEID"), .name = QStringLiteral("LABOURCODE")});
        // The grid's filters hold for the bars too.
        db::SqlDataSet *grid = qryScheduledResources_, *bars = qryGraphicalResources_;
        // Texts and switches are copied first, then the parameter values they refer to. All of it
        // has to be in place before the bars are opened.
        for (const QString &name : grid->conditionNames()) {
            bars->setConditionText(name, grid->conditionText(name));
            bars->setConditionEnabled(name, grid->conditionEnabled(name));
        }
        for (const QString &name : grid->paramNames())
            bars->setParam(name, grid->param(name));
        bars->reopen();
        Scheduler->setEvents(bars, {.caption = QStringLiteral("SCHEDULECAPTION"),
                                                      .start = QStringLiteral("SCHEDULETIME"),
                                                      .finish = QStringLiteral("SCHEDULEENDTIME"),
                                                      .key = QStringLiteral("SYSUNIQUEID"),
                                                      .location = QStringLiteral("ORDERDESCRIPTION"),
                                                      .resourceKey = QStringLiteral("RESOURCEID"),
                                                      .type = QStringLiteral("RESOURCESTATE"),
                                                      .labelColour = QStringLiteral("TRACKINGCOLOUR")});
        events = bars;
        startField = QStringLiteral("SCHEDULETIME");
        endField = QStringLiteral("SCHEDULEENDTIME");
    } else {
        // Nothing is read without an order filter.
        if (!anyOrderFilter()) {
            qryScheduleSteps_->close();
            qryScheduleOrders_->close();
            lblNoFilter->show();
            return;
        }
        lblNoFilter->hide();
        // Orders and steps are opened, and linked on the first load, before the scheduler is
        // attached, so it reads steps that already carry their links.
        LoadGraphical();
        Scheduler->setResources(qryScheduleOrders_,
                                {.key = QStringLiteral("SYSUNIQUEID"), .name = QStringLiteral("ORDERNUMBER")});
        Scheduler->setEvents(qryScheduleSteps_, {.caption = QStringLiteral("STEPNAME"),
                                                 .start = QStringLiteral("STARTSCHEDULETIME"),
                                                 .finish = QStringLiteral("LASTSCHEDULETIME"),
                                                 .key = QStringLiteral("SYSUNIQUEID"),
                                                 .location = QStringLiteral("STEPDESCRIPTION"),
                                                 .resourceKey = QStringLiteral("SCHEDULEORDERID"),
                                                 .type = QStringLiteral("STEPSTATUS"),
                                                 .progress = QStringLiteral("STEPCOMPLETE"),
                                                 .links = QStringLiteral("STEPLINKS")});
        events = qryScheduleSteps_;
        startField = QStringLiteral("STARTSCHEDULETIME");
        endField = QStringLiteral("LASTSCHEDULETIME");
    }
    // The line covers the work shown.
    QDate first, last;
    if (events->isActive()) {
        // The range needs the earliest start and the latest end, so every row is fetched; rows not
        // yet loaded could lie outside it.
        events->fetchAll();
        const QStringList names = events->fieldNames();
        // Looked up once and not for each row. If a field is not found its index is -1 and the
        // loop does not run, which leaves the range at today.
        const int cStart = int(names.indexOf(startField)), cEnd = int(names.indexOf(endField));
        for (int r = 0; r < events->recordCount() && cStart >= 0 && cEnd >= 0; ++r) {
            const QDate s = events->valueAt(r, cStart).toDate(), e = events->valueAt(r, cEnd).toDate();
            if (s.isValid() && (!first.isValid() || s < first))
                first = s;
            if (e.isValid() && (!last.isValid() || e > last))
                last = e;
        }
    }
    // Without a valid start the range falls back to today alone, even if some row has an end.
    if (!first.isValid())
        first = last = QDate::currentDate();
    // One day is added so that the last day of work is covered. Work from 3 to 5 March gives a
    // range up to 6 March. Taking the later of the two dates keeps the range forward when no end
    // is valid or the ends lie before the starts.
    Scheduler->setTimeRange(first, std::max(last, first).addDays(1));
    FSchedulerBound = true;
}

// Detaches the data, and can be called when nothing is bound. The typed null pointers stand for no
// dataset. Clearing the flag lets bindScheduler work again and keeps storeViewSettings from saving
// an empty board.
void TfrmConstraintScheduling::unbindScheduler()
{
    Scheduler->beginUpdate();
    Scheduler->setEvents(static_cast<db::DataSet *>(nullptr), {});
    Scheduler->setResources(static_cast<db::DataSet *>(nullptr), {});
    Scheduler->endUpdate();
    FSchedulerBound = false;
}

void TfrmConstraintScheduling::LoadGraphical()
{
    qryScheduleOrders_->reopen();
    qryScheduleSteps_->reopen();
    // The links are made from the loaded steps, so this follows the reopening. generateLinks
    // reopens the steps itself afterwards.
    if (!FLinksGenerated)
        generateLinks();
}

void TfrmConstraintScheduling::generateLinks()
{
    // Each step leads finish-to-start to the one after it in its order's
    // step order, written into the steps the first time the order mode
    // loads on this board.
    core::ShowWaitMessage(QStringLiteral("Generating Links"));
    const auto hide = qScopeGuard([] { core::HideProgress(); });
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    db::SqlDataSet *steps = qryScheduleSteps_;
    steps->fetchAll();
    const int n = steps->recordCount();
    // Keys and order ids are copied out first, so the updates work from a fixed list and can look
    // one row ahead without moving the dataset.
    QVariantList keys, orders;
    for (int r = 0; r < n; ++r) {
        keys << steps->valueAt(r, QStringLiteral("SYSUNIQUEID"));
        orders << steps->valueAt(r, QStringLiteral("SCHEDULEORDERID"));
    }
    // All the links or none.
    db::UnitOfWork unit(core::companyWriteTransaction());
    for (int r = 0; r < n; ++r) {
        // The last step of an order leads nowhere: the next order's steps
        // do not wait for it.
        const bool next = r + 1 < n && orders.at(r + 1).toString() == orders.at(r).toString();
        const QVariant links = next ? QVariant(ui::TScheduler::linksToText({keys.at(r + 1)})) : QVariant();
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update SCHEDULESTEPS set STEPLINKS = :LINKS where SYSUNIQUEID = :ID"),
                    {{QStringLiteral("LINKS"), links}, {QStringLiteral("ID"), keys.at(r)}}, unit.transaction());
    }
    unit.commit();
    // The updates went straight to the table, so the steps are read again to bring the links into
    // the dataset.
    steps->reopen();
    FLinksGenerated = true;
}

// Changes the view and keeps the menu in step with it, both for a menu click and for restored
// settings. The unit scale is offered for the Gantt and time line views only.
void TfrmConstraintScheduling::setView(int View)
{
    const auto view = ui::SchedulerView(View);
    Scheduler->setView(view);
    mnuScale->setVisible(view == ui::SchedulerView::Gantt || view == ui::SchedulerView::TimeLine);
    const QString name = MenuNameOfView(view);
    for (QAction *a : ViewButtons->actions())
        if (a->objectName() == name)
            a->setChecked(true);
}

QString TfrmConstraintScheduling::CurrentViewSettings() const
{
    TSchedulingViewSettings s;
    // Goes through the resources in their displayed order and stores each by name with its
    // visibility; a position would mean another resource after a different filter.
    for (int r : Scheduler->orderedResources()) {
        const ui::TSchedulerResource &res = Scheduler->resources().at(r);
        s.Resources.append({res.name, res.visible});
    }
    // Units are stored as menu positions, the counterpart of MajorUnitOfIndex and MinorUnitOfIndex
    // used when they are read back.
    s.GanttMajorUnit = IndexOfMajorUnit(Scheduler->majorUnit());
    s.GanttMinorUnit = IndexOfMinorUnit(Scheduler->minorUnit());
    for (QAction *a : ViewButtons->actions())
        if (a->isChecked())
            s.SelectedViews << a->objectName();
    return WriteSchedulingViewSettings(s);
}

void TfrmConstraintScheduling::ApplyViewSettings(const QString &Settings)
{
    const TSchedulingViewSettings s = ParseSchedulingViewSettings(Settings);
    Scheduler->beginUpdate();
    const auto end = qScopeGuard([this] { Scheduler->endUpdate(); });
    // Matched by name: a stored resource that is not loaded now is passed over, and a loaded one
    // that was not stored keeps its visibility.
    for (const auto &[code, visible] : s.Resources)
        for (int r = 0; r < Scheduler->resources().size(); ++r)
            if (Scheduler->resources().at(r).name == code)
                Scheduler->setResourceVisible(r, visible);
    // Without a stored view, or with a name that is not recognised, the current view stays.
    const std::optional<ui::SchedulerView> view =
        s.SelectedViews.isEmpty() ? std::nullopt : ViewOfMenuName(s.SelectedViews.first());
    if (view)
        setView(int(*view));
    // The time line takes its own units where they were kept, the Gantt
    // view (and a time line without them) the Gantt units.
    const bool timeLine = Scheduler->view() == ui::SchedulerView::TimeLine;
    // A negative index means no unit was kept for the time line. With a time line value of -1 and
    // a Gantt value of 1, a time line gets index 1; with a time line value of 2 it gets 2.
    const int major = timeLine && s.TimeLineMajorUnit >= 0 ? s.TimeLineMajorUnit : s.GanttMajorUnit;
    const int minor = timeLine && s.TimeLineMinorUnit >= 0 ? s.TimeLineMinorUnit : s.GanttMinorUnit;
    if (const auto unit = MajorUnitOfIndex(major))
        Scheduler->setMajorUnit(*unit);
    if (const auto unit = MinorUnitOfIndex(minor))
        Scheduler->setMinorUnit(*unit);
}

void TfrmConstraintScheduling::storeViewSettings()
{
    // An unbound scheduler has no resources, and storing it then would replace the kept list with
    // an empty one.
    if (FSchedulerBound)
        common::SaveSchedulerLayout(Scheduler, 2, CurrentViewSettings());
}

void TfrmConstraintScheduling::restoreViewSettings()
{
    if (!FSchedulerBound)
        return;
    QString text = common::LoadSchedulerLayout(Scheduler, 2);
    // Drops the marker line up to the first carriage return, so only the settings after it reach
    // the parser. Text without the marker goes through unchanged.
    if (text.startsWith(QLatin1String("[ADDINFO]")))
        text = text.section(QLatin1Char('\r'), 1, -1);
    ApplyViewSettings(text);
}

void TfrmConstraintScheduling::ReloadChart()
{
    // Read again at each visit to the page, so the chart includes edits made on the other pages.
    qryCapacity_->reopen();
    Chart->setRows(*qryCapacity_);
}

// ---- commands

void TfrmConstraintScheduling::acReScheduleExecute()
{
    if (qryScheduledResources_->isEditing())
        common::PostDataSetWithRetry(*qryScheduledResources_);
    // Taken before the run, so the same row can be looked for afterwards; if the run has replaced
    // it, the search simply finds nothing.
    const QVariant key = currentKey();
    // The run shows "Initializing Schedule" with its progress; a cancelled
    // or refused run leaves the schedule as it was, and the grid shows that.
    QString reason;
    if (!GenerateConstraintSchedule(true, &reason) && !reason.isEmpty())
        core::ShowMessageDialog(reason, core::MsgKind::Information, ui::BtnOK);
    // From another page this runs pageChanged first, which detaches the scheduler before the grid
    // is read again.
    pcSchedule->setCurrentWidget(tsSchedule);
    reloadAt(key);
    // The run can bring other departments, codes and steps, so the lists are emptied and read
    // again at their next opening.
    fillCheckLists();
    ShowUtilization();
}

void TfrmConstraintScheduling::acFirmScheduleExecute()
{
    // Posted before the question is asked, so the firm copy includes the last edit; answering No
    // leaves that edit saved.
    if (qryScheduledResources_->isEditing())
        common::PostDataSetWithRetry(*qryScheduledResources_);
    if (core::ShowMessageDialog(
            QStringLiteral("Do you wish to Firm up on this Schedule – overriding the previous Firm Schedule"),
            core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // The copy shows "Saving Firm Schedule" while it works.
    QString reason;
    // A refused copy keeps the board open, with the reason if there is one. Only a successful copy
    // goes on to close it.
    if (!CreateFirmSchedule(&reason)) {
        if (!reason.isEmpty())
            core::ShowMessageDialog(reason, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    close();
}

// ---- closing

void TfrmConstraintScheduling::closeEvent(QCloseEvent *event)
{
    // Done before the base class handles the event, while the scheduler is still bound; afterwards
    // the flag keeps the inquiry and utilization handlers quiet.
    if (!FClosing && pcSchedule->currentWidget() == tsGraphical)
        core::RunHandler([this] { storeViewSettings(); });
    FClosing = true;
    TScreenForm::closeEvent(event);
    // The base class can refuse the close. The flag is then taken back, or the board would stay
    // open without refreshing its utilization and inquiry.
    if (!event->isAccepted()) {
        FClosing = false;
        return;
    }
    // Panel height and grid layout are saved only for a close that was accepted.
    core::RunHandler([this] {
        if (InquiryPanel)
            InquiryPanel->SaveHeight();
        common::SaveGridLayout(this, gridSchedule, DBScheduleView, QString());
    });
}

void ShowConstraintScheduling(bool Refresh)
{
    // OpenScreen receives the shared pointer along with the step to run on the board, and a
    // refresh reloads the schedule at its current row.
    common::OpenScreen(frmConstraintScheduling, [Refresh](TfrmConstraintScheduling &f) {
        if (Refresh)
            core::RunHandler([&f] { f.ReloadSchedule(); });
    });
}

// The open board, or null when there is none; callers must test the result.
TfrmConstraintScheduling *ConstraintSchedulingScreen()
{
    return frmConstraintScheduling.data();
}

} // namespace inventory
