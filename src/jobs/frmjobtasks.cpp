/*
 * Runs the Job Tasks screen: a list of jobs, the chosen job's read-only details, its tasks, and
 * tabs that edit the current task and its resources. The static specification feeds the base
 * screen's constructor; the build methods then add the tabs and editors, and the bind methods hang
 * the task rules on events of the two row sets. Field changes pass through taskFieldChanged, which
 * fills dependent fields, and posts pass through checks, dependent writes in the same transaction
 * and follow-up work. Flags shared between these handlers carry what a later step needs, such as
 * whether the posted task was new or whether the job list must be read again. Commands act on
 * resources while the Resources tab shows and on tasks otherwise. The functions at the end open
 * the screen and connect it with the job calendar.
 */
#include "jobs/frmjobtasks.h"

#include "common/additionalfields.h"
#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/jobtasks.h"
#include "documents/workingtime.h"
#include "items/itemservices.h"
#include "jobs/jobservices.h"
#include "jobs/jobtaskrules.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;

// The one open screen. QPointer turns null by itself when the form is destroyed, so it can be
// tested at any time without a separate closing step.
QPointer<TfrmJobTasks> frmJobTasks;
// Holds the calendar's refresh routine in a function-local static, which is constructed on first
// use and so does not depend on the order in which other statics are initialised. It is empty
// until SetJobCalendarRefresh fills it.
std::function<void()> &calendarRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

const QString kOrderNumber = QStringLiteral("ORDERNUMBER");
const QString kTaskName = QStringLiteral("TASKNAME");
const QString kTaskLink = QStringLiteral("TASKTOJOBLINES");
const QString kBillCode = QStringLiteral("TASKBILLCODE");
const QString kBillQty = QStringLiteral("TASKBILLQTY");
const QString kBillUnitPrice = QStringLiteral("TASKBILLUNITPRICE");
const QString kPriceOverride = QStringLiteral("PRICEOVERRIDE");
const QString kResourceType = QStringLiteral("RESOURCETYPE");
const QString kResourceName = QStringLiteral("RESOURCENAME");
const QString kBookedIn = QStringLiteral("Booked In");
const QString kTaskNamePrefix = QStringLiteral("Task Name: ");

// The values are tab positions in pcTaskDetail and must match its real order. The form builder
// makes Detail, Progress and Additional at 0, 1 and 2; buildTaskArea then inserts Instructions at
// 1 and Resources at 2, which moves Progress to 3 and Additional to 4.
enum TaskTab { DetailTab, InstructionsTab, ResourcesTab, ProgressTab, AdditionalTab };
// Positions in the detailRows list of jobTasksSpec: tasks are entry 0 and resources entry 1.
// Reordering that list without changing this enum would swap the two row sets throughout the
// screen.
enum RowSet { TaskRows, ResourceRows };

// Reads a numeric field as an exact decimal. Null counts as 0, a value already held as a Decimal
// is returned unchanged, and any other type goes through its text, so "12.50" is parsed rather
// than rounded through a double.
db::Decimal taskDecimal(db::DataSet &Row, const QString &Field)
{
    const QVariant v = Row.fieldByName(Field).value();
    if (db::isNullValue(v))
        return db::Decimal(0);
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>();
    return db::Decimal::parse(v.toString());
}

// Takes the specification by value, so it can wrap any field helper's result inside the
// declarations and leave the argument's source unchanged.
FieldSpec readOnly(FieldSpec f)
{
    f.readOnly = true;
    return f;
}

FieldSpec dateField(const QString &Name, const QString &Field, const QString &Caption)
{
    return {.name = Name, .field = Field, .kind = FieldKind::Date, .caption = Caption};
}

// One side of the Task Progress tab: cost or time.
GroupSpec progressGroup(const QString &Side, const QString &Caption, const QString &Kind, const QString &Projected,
                        bool Beside)
{
    // Side and Kind are separate because the column names use both forms. For "Cost" with "Costs"
    // the group reads TASKPLANNEDCOSTS and TASKPROJECTEDCOSTS, but TASKACTPLANCOSTPERCENT and
    // COSTESTIMATEDPERCENT. For time both parts are TIME. taskFieldChanged builds the same names,
    // so the two places must stay in step.
    const QString s = Side == QLatin1String("Cost") ? QStringLiteral("COST") : QStringLiteral("TIME");
    const QString k = Kind.toUpper();
    return {.name = QStringLiteral("grp%1Progress").arg(Side), .caption = Caption, .fields = {
        readOnly(editField("edtTaskPlanned" + Kind, "TASKPLANNED" + k, "Planned")),
        readOnly(editField("edtTaskActual" + Kind, "TASKACTUAL" + k, "Actual")),
        readOnly(editField("edtTaskActPlan" + Side + "Percent", "TASKACTPLAN" + s + "PERCENT", "% of Plan")),
        readOnly(editField("edtTaskRemaining" + Kind, "TASKREMAINING" + k, "Remaining Planned")),
        readOnly(editField("edt" + Side + "CalculatedPercent", s + "CALCULATEDPERCENT", "Calculated %")),
        readOnly(editField("edt" + Side + "CompletionComment", s + "COMPLETIONCOMMENT", "Comment")),
        wholeRow(checkField("chbx" + Side + "CalculatedOverride", s + "CALCULATEDOVERRIDE",
                            "Override the System Calculated Completion %")),
        editField("edt" + Side + "EstimatedPercent", s + "ESTIMATEDPERCENT", "Estimated Completion %"),
        readOnly(editField("edt" + Side + "VarianceToCalc", s + "VARIANCETOCALC", "Calc-Est Diff")),
        readOnly(editField("edtTaskProjected" + Kind, "TASKPROJECTED" + k, Projected)),
        readOnly(editField("edtTaskProPlan" + Side + "Percent", "TASKPROPLAN" + s + "PERCENT", "% of Planned"))},
        .besidePrevious = Beside};
}

// Declares three of the five task tabs; the other two are inserted by buildTaskArea because they
// hold a memo frame and the resource grid. The duration scale and invoice-line combos are given no
// value domain here and receive their fixed lists there as well.
FormSpec taskForm()
{
    return FormSpec{QList<PageSpec>{
        {.name = "tsTaskDetail", .caption = "Task Detail", .tabs = "pcTaskDetail", .groups = {
            {.name = "grpTask", .columns = 4, .fields = {
                editField("edtSequence", "TASKSEQUENCE", "Sequence"),
                {.name = "edtTaskName", .field = "TASKNAME", .kind = FieldKind::Lookup, .caption = "Task Name",
                 .lookup = 1118, .maxLength = 50},
                editField("edtTaskDescription", "TASKDESCRIPTION", "Description", 50),
                lookupField("edtDepartment", "DEPARTMENTCODE", "Department", 1039),
                lookupField("edtCustomerAsset", "ASSETNAME", "Customer Asset", 3009, "DS;qryMasterEntry_;CUSTOMER"),
                lookupField("edtStyleName", "STYLENAME", "Style Name", 1196),
                comboField("cbxTaskStatus", "TASKSTATUS", "Task Status", "TASK_STATUS"),
                lookupField("edtTrackingCode", "WORKFLOWSTATUS", "Tracking Code", 1060),
                editField("edtEstimatedDuration", "TASKESTIMATEDDURATION", "Estimated Duration"),
                comboField("cbxDurationScale", "DURATIONSCALE", "Scale", QString()),
                readOnlyField("edtTaskBookingStatus", "BOOKINGSTATUS", "Booking Status"),
                readOnly(checkField("chbxTaskAssigned", "TASKASSIGNED", "Task Assigned")),
                dateField("edtTaskStartDate", "TASKSTARTDATE", "Task Start"),
                editField("edtTaskStartTime", "TASKSTARTTIME", "Start Time"),
                dateField("edtTaskFinishDate", "TASKFINISHDATE", "Task End"),
                editField("edtTaskFinishTime", "TASKFINISHTIME", "End Time"),
                comboField("cbxStepOverlap", "STEPOVERLAP", "Step Overlap", "STEP_OVERLAP"),
                editField("edtOverlapMinutes", "OVERLAPMINUTES", "Overlap Minutes"),
                editField("edtBufferMinutes", "BUFFERMINUTES", "Buffer Minutes"),
                checkField("chbxNoScheduling", "NOSCHEDULING", "No Scheduling"),
                checkField("chbxAssetServiced", "ASSETSERVICED", "Asset was Serviced"),
                wholeRow(editField("edtReasonForNonService", "REASONFORNONSERVICE", "Reason for Non-Service", 100))}},
            {.name = "grpTaskBill", .caption = "Task Billing", .columns = 4, .fields = {
                wholeRow(comboField("cbxTaskToJobLines", "TASKTOJOBLINES", "How are Invoice Lines Created", QString())),
                lookupField("edtTaskBill", "TASKBILLCODE", "Task Bill", 1057),
                readOnlyField("edtTaskBillUnit", "TASKBILLUNIT", "Unit"),
                editField("edtTaskBillDescription", "TASKBILLDESCRIPTION", "Bill Description", 255),
                editField("edtTaskBillQty", "TASKBILLQTY", "Qty"),
                editField("edtTaskBillUnitPrice", "TASKBILLUNITPRICE", "Unit Price"),
                lookupField("edtTaskBillTaxCode", "TASKBILLTAXCODE", "Tax Code", 1022),
                checkField("chbxPriceOverride", "PRICEOVERRIDE", "Price Override"),
                lookupField("edtTaskBillAnalysisGroup", "TASKBILLANALYSISGROUP", "Analysis Group", 1027)}}}},
        {.name = "tsTaskProgress", .caption = "Task Progress", .tabs = "pcTaskDetail", .groups = {
            progressGroup("Cost", "Costs && Progress", "Costs", "Projected Cost", false),
            progressGroup("Time", "Time && Progress", "Time", "Projected Hours", true)}},
        {.name = "tsTaskAdditionalFields", .caption = "Additional Fields", .tabs = "pcTaskDetail", .groups = {{.fields = {
            fieldOf(FieldKind::AdditionalFields, "cvTaskAdditionalFields", {})}}}}}};
}

} // namespace

// OrderBy is appended to the statement as it stands, so it must be a valid column list of
// JOBHEADER. jobTasksSpec passes SYSUNIQUEID, which lists jobs by their record id.
ui::ScreenDeclaration JobOrdersList(const QString &OrderBy)
{
    ui::ScreenDeclaration list = common::MasterList(
        QStringLiteral("JOBHEADER"),
        QStringLiteral("select SYSUNIQUEID, ORDERNUMBER, JOBTYPE, ORDERSTATUS, ORDERDATE, CUSTOMER from JOBHEADER "
                       "order by ")
            + OrderBy,
        {{"ORDERNUMBER", "Order Number", 110}, {"JOBTYPE", "Type", 100}, {"ORDERSTATUS", "Status", 100},
         {"ORDERDATE", "Order Date", 100}, {"CUSTOMER", "Customer", 220}});
    common::ExcludeStatusUnlessAsked(list, QStringLiteral("Include Closed Status"),
                                     QStringLiteral("ORDERSTATUS<>'Closed'"));
    return list;
}

// Static, because the result is an argument to the base constructor and is needed before this
// object's own members exist. The job's fields are all read-only here: this screen changes tasks
// and resources, not the job.
common::RecordScreenSpec TfrmJobTasks::jobTasksSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmJobTasks");
    s.caption = QStringLiteral("Job Tasks");
    s.list = JobOrdersList(QStringLiteral("SYSUNIQUEID"));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlJobInformation", .groups = {{.name = "grpJobInformation", .caption = "Job Information",
                                                  .columns = 4, .fields = {
            readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order Number"),
            readOnlyField("edtOrderDescription", "ORDERDESCRIPTION", "Description"),
            readOnlyField("edtOrderStatus", "ORDERSTATUS", "Status"),
            readOnlyField("edtOrderDate", "ORDERDATE", "Ordered"),
            readOnlyField("edtRequiredDate", "REQUIREDDATE", "Required"),
            readOnlyField("edtRequestedTiming", "REQUESTEDTIMING", "Required Time"),
            readOnlyField("edtJobDuration", "ESTIMATEDDURATION", "Estimated Duration"),
            besidePrevious(readOnlyField("edtJobDurationScale", "DURATIONSCALE", QString())),
            readOnlyField("edtBookingStatus", "BOOKINGSTATUS", "Booking Status"),
            readOnlyField("edtOrderStartDate", "ORDERSTARTDATE", "Job Start"),
            readOnlyField("edtOrderStartTime", "ORDERSTARTTIME", "Start Time"),
            readOnlyField("edtOrderFinishDate", "ORDERFINISHDATE", "Job End"),
            readOnlyField("edtOrderFinishTime", "ORDERFINISHTIME", "End Time")}}}}}};
    s.codeField = kOrderNumber;
    s.storeName = QStringLiteral("JobTasks");
    s.reportsAction = QStringLiteral("acBTNJobTasksReports");
    s.reportsMenu = QStringLiteral("pumnuJobTasksReports");
    s.standardKeys = true;
    // Tasks link to the job by order number; resources link by order number and task name and
    // follow the task rows, so they change with the current task. The task grid is read-only, as
    // tasks are edited in the tabs, while resources are edited in their grid. That grid's frame is
    // marked as placed by the screen, and buildTaskArea puts it into its tab.
    s.detailRows = {
        {.dataSet = "qryJobTasks_", .table = "JOBTASKS", .linkFields = {"ORDERNUMBER"},
         .orderBy = "TASKSEQUENCE, TASKNAME",
         .columns = {{"TASKSEQUENCE", "Sequence", 70}, {"TASKNAME", "Task Name", 140},
                     {"TASKDESCRIPTION", "Description", 300}, {"DEPARTMENTCODE", "Department", 110},
                     {"ASSETNAME", "Asset Name", 200}, {"TASKASSIGNED", "Task Assigned", 90}},
         .frame = "gbTasks", .caption = "Tasks", .grid = "cxGridTasks", .view = "DBTasksView", .readOnly = true},
        {.dataSet = "qryTaskResources_", .table = "JOBTASKRESOURCES", .linkFields = {"ORDERNUMBER", "TASKNAME"},
         .columns = {{"RESOURCETYPE", "Resource Type", 110}, {"RESOURCENAME", "Resource Name", 200, 1040},
                     {"RESOURCESTATUS", "Resource Status", 110}, {"RESOURCESTART", "Resource Start", 140},
                     {"RESOURCEFINISH", "Resource Finish", 140}, {"PLANNEDLABOURCODE", "Planned Labour Code", 160}},
         .frame = "grpTaskResources", .caption = "Task Name: ", .grid = "cxGridResources",
         .view = "DBResourcesView", .follows = TaskRows, .placedByScreen = true}};
    // Job Issues is given an empty argument list, so that screen is opened without the current
    // order number.
    s.links = {common::OpenLink("acJobOrders", "Job Orders", "ShowJobOrders"),
               common::OpenLink("acJobIssues", "Job Issues", "ShowJobIssues",
                                [](const QString &) { return QVariantList{}; })};
    return s;
}

// The order matters: buildTaskArea sets the row-set and view pointers that every later step uses.
// The page-change signal is connected last, after the current page has been noted, so nothing
// during construction runs pageTurned and the first real turn knows which page was left.
TfrmJobTasks::TfrmJobTasks(QWidget *parent) : TRecordScreen(jobTasksSpec(), parent)
{
    setMinimumSize(900, 600);
    resize(1300, 720);
    buildTaskArea();
    bindTasks();
    bindResources();
    buildResourceEditors();
    buildTaskNameEditor();
    m_pageShownBefore = pcMaster->currentWidget();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pageTurned(); }); });
}

// The registry was given raw pointers to these two items, and the members are destroyed only after
// this body has run. They are therefore taken out while they still exist. Either may be null, as
// the task name editor is not made when its field is missing.
TfrmJobTasks::~TfrmJobTasks()
{
    for (const auto *item : {m_labourCode.get(), m_taskNameEditor.get()})
        if (item)
            ui::unregisterButtonEditorItem(const_cast<ui::ButtonEditorItem *>(item));
}

// The number comes from the job's entry row, not from the list row, so tasks are written for the
// job whose details are shown.
QString TfrmJobTasks::orderNumber() const
{
    return common::EntryText(qryMasterEntry_, kOrderNumber);
}

// ------------------------------------------------------------ building

void TfrmJobTasks::buildTaskArea()
{
    // The job's fields take what they need; the tasks and their tabs the rest.
    auto *page = static_cast<QVBoxLayout *>(tsEntry->layout());
    page->setStretchFactor(grpDetail, 0);
    sbDetail->setFrameShape(QFrame::NoFrame);
    // The job's duration scale sits beside its duration, without a caption.
    if (QWidget *scale = component<QWidget>(QStringLiteral("edtJobDurationScale")))
        scale->setAccessibleName(QStringLiteral("Scale"));

    // The base screen has already created both row sets and their views from the specification;
    // they are only fetched here, by their position in it.
    qryJobTasks_ = detailRows(TaskRows);
    qryTaskResources_ = detailRows(ResourceRows);
    DBTasksView = detailRowsView(TaskRows);
    DBTasksView->columnByFieldName(QStringLiteral("TASKASSIGNED"))->properties.kind = ui::EditorKind::CheckBox;
    detailRowsFrame(TaskRows)->setMinimumHeight(110);
    DBResourcesView = detailRowsView(ResourceRows);

    auto *taskColumn = new QWidget(tsEntry);
    taskColumn->setObjectName(QStringLiteral("pnlTaskDetail"));
    auto *column = new QVBoxLayout(taskColumn);
    column->setContentsMargins(0, 0, 0, 0);
    // The builder is bound to the task rows, so each field it makes edits the current task. It is
    // kept for the instructions memo further down, which must bind to the same row set.
    ui::TFormBuilder builder(qryJobTasks_);
    builder.build(taskForm(), column);
    page->addWidget(taskColumn, 0);
    pcTaskDetail = component<QTabWidget>(QStringLiteral("pcTaskDetail"));

    // Instructions and resources: a frame captioned with the task's name.
    const auto framedTab = [this](const char *Name, const char *Caption, int Index, QGroupBox *Frame) {
        // Wraps a frame in a new tab page at the given position. Adding the frame to the layout
        // also gives it that page as its parent, which moves the resource frame out of the place
        // where the base screen made it.
        auto *tab = new QWidget(pcTaskDetail);
        tab->setObjectName(QLatin1String(Name));
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addWidget(Frame);
        pcTaskDetail->insertTab(Index, tab, QLatin1String(Caption));
    };
    grpTaskInstructions = new QGroupBox(kTaskNamePrefix, tsEntry);
    grpTaskInstructions->setObjectName(QStringLiteral("grpTaskInstructions"));
    // Instructions must be inserted before resources. Position 1 is free between Detail and
    // Progress, and the resources then go to 2; the other way round, the TaskTab values would name
    // the wrong tabs.
    framedTab("tsTaskInstructions", "Task Instructions", InstructionsTab, grpTaskInstructions);
    auto *memoLayout = new QVBoxLayout(grpTaskInstructions);
    QWidget *memo = builder.makeField(fieldOf(FieldKind::Memo, QStringLiteral("memTaskInstructions"),
                                              QStringLiteral("TASKINSTRUCTIONS")),
                                      grpTaskInstructions);
    memoLayout->addWidget(memo);
    if (auto *text = qobject_cast<QPlainTextEdit *>(memo))
        common::OfferCommonTexts(text);
    grpTaskResources = qobject_cast<QGroupBox *>(detailRowsFrame(ResourceRows));
    framedTab("tsTaskResources", "Task Resources", ResourcesTab, grpTaskResources);
    for (const char *f : {"RESOURCESTART", "RESOURCEFINISH"})
        if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(QLatin1String(f)))
            c->properties.kind = ui::EditorKind::DateTime;
    // The resource types come from the RESOURCE_TYPE domain when that service is installed, else
    // from a fixed pair. The value "Employee" matters beyond display: resourceNameLookup compares
    // with exactly that text and treats any other type as an asset.
    if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(kResourceType)) {
        c->properties.kind = ui::EditorKind::Combo;
        c->properties.items = ui::formServices().domainValues
                                  ? ui::formServices().domainValues(QStringLiteral("RESOURCE_TYPE"))
                                  : QStringList{QStringLiteral("Employee"), QStringLiteral("Asset")};
        c->properties.dropDownListOnly = true;
    }

    if (auto *scale = component<ui::TDBComboBox>(QStringLiteral("cbxDurationScale")))
        scale->setValues({QStringLiteral("Minutes"), QStringLiteral("Hours")});
    // Both choices are the constants of the documents module. The stored text is what
    // IsSingleTaskBillLink is asked about later, so a value typed here by hand could stop the
    // billing rules from recognising it.
    if (auto *link = component<ui::TDBComboBox>(QStringLiteral("cbxTaskToJobLines")))
        link->setValues({documents::kMultipleJobLinesLink, documents::kSingleTaskBillLink});
    // The rows are added only while the grid has none, so fields already set up are not added
    // twice.
    if (auto *grid = builder.additionalFields(); grid && grid->rows().isEmpty())
        common::ApplyAdditionalFieldsToCardView(grid, QStringLiteral("Job Tasks"));
    // A hidden tab keeps its position in a QTabWidget, so the TaskTab values hold whether or not
    // there are additional fields.
    pcTaskDetail->setTabVisible(AdditionalTab, common::AdditionalFieldsExist(QStringLiteral("Job Tasks")));
    connect(pcTaskDetail, &QTabWidget::currentChanged, this, [this](int Index) {
        core::RunHandler([&] { taskTabTurned(Index); });
    });

    // The fields a task may change, by its rules and the job's booking.
    m_taskRules = new ui::TEnablingRules(this, qryJobTasks_);
    const auto single = [](db::DataSet &t) {
        return documents::IsSingleTaskBillLink(t.fieldByName(kTaskLink).asString());
    };
    // Asks the job's booking status, not the task's, so the start and finish fields of all its
    // tasks open or close together.
    const auto booked = [this](db::DataSet &) {
        return common::EntryText(qryMasterEntry_, QStringLiteral("BOOKINGSTATUS")) == kBookedIn;
    };
    m_taskRules->add(QList<EnablingRule>{
        {.targets = {"edtTaskBillDescription", "edtTaskBillUnitPrice", "edtTaskBillTaxCode", "edtTaskBillAnalysisGroup"},
         .fields = {kTaskLink}, .predicate = single},
        // The bill and its quantity stay as the task-bill line has them
        // until the invoice-line choice is made again.
        {.targets = {"edtTaskBill", "edtTaskBillQty"}, .fields = {kTaskLink},
         .predicate = [this, single](db::DataSet &t) { return single(t) && m_billFieldsOpen; }},
        {.targets = {"edtTaskStartDate", "edtTaskStartTime", "edtTaskFinishDate", "edtTaskFinishTime"},
         .predicate = booked},
        {.targets = {"chbxCostCalculatedOverride", "chbxTimeCalculatedOverride"},
         .predicate = [this](db::DataSet &) { return m_taskLevel; }},
        {.targets = {"edtCostEstimatedPercent"}, .fields = {"COSTCALCULATEDOVERRIDE"},
         .predicate = [this](db::DataSet &t) { return m_taskLevel && t.fieldByName("COSTCALCULATEDOVERRIDE").asBool(); }},
        {.targets = {"edtTimeEstimatedPercent"}, .fields = {"TIMECALCULATEDOVERRIDE"},
         .predicate = [this](db::DataSet &t) { return m_taskLevel && t.fieldByName("TIMECALCULATEDOVERRIDE").asBool(); }},
        // A typed price sets the override; only unticking is the user's.
        {.targets = {"chbxPriceOverride"}, .fields = {kPriceOverride},
         .predicate = [](db::DataSet &t) { return t.fieldByName(kPriceOverride).asBool(); }}});
}

// The planned labour code cell: its button and F3 choose by the company's
// labour-code rule.
void TfrmJobTasks::buildResourceEditors()
{
    // The item's name contains this form's address, so two forms alive at once cannot register the
    // same name. The grid column finds the editor through that name, which is why the item is
    // registered before the column refers to it.
    m_labourCode = std::make_unique<ui::ButtonEditorItem>();
    m_labourCode->name = QStringLiteral("JobTaskLabourCode%1").arg(quintptr(this));
    m_labourCode->buttonCaptions = QStringList{QString()};
    m_labourCode->buttonClick = [this](ui::TButtonEdit &, int) { core::RunHandler([this] { chooseLabourCode(); }); };
    ui::registerButtonEditorItem(m_labourCode.get());
    if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(QStringLiteral("PLANNEDLABOURCODE"))) {
        c->properties.kind = ui::EditorKind::ButtonLookup;
        c->properties.repositoryName = m_labourCode->name;
    }
}

// A task is named freely: the task names are offered (button and F3), and a
// name they do not hold is a name all the same.
void TfrmJobTasks::buildTaskNameEditor()
{
    auto *edit = component<ui::TButtonEdit>(QStringLiteral("edtTaskName"));
    if (!edit)
        return;
    m_taskNameEditor = std::make_unique<ui::ButtonEditorItem>();
    m_taskNameEditor->name = QStringLiteral("JobTaskName%1").arg(quintptr(this));
    m_taskNameEditor->buttonCaptions = QStringList{QString()};
    m_taskNameEditor->buttonClick = [this](ui::TButtonEdit &Edit, int) {
        core::RunHandler([&] {
            // The lookup starts from the text now in the box. Setting the field raises
            // taskFieldChanged, which brings the description and department of the chosen name. A
            // blank choice, or tasks that are not open, leaves everything as it was.
            const QString chosen = common::GetLookupValue(1118, Edit.text());
            if (chosen.trimmed().isEmpty() || !qryJobTasks_->isActive())
                return;
            common::EnsureDataSetEditing(*qryJobTasks_);
            qryJobTasks_->fieldByName(kTaskName).setValue(chosen);
            Edit.setText(chosen);
        });
    };
    m_taskNameEditor->validate = [](ui::TButtonEdit &, QString &, QString &) { return false; };
    ui::registerButtonEditorItem(m_taskNameEditor.get());
    edit->setRepositoryItem(m_taskNameEditor->name);
    edit->pressF3 = true;
}

void TfrmJobTasks::chooseLabourCode()
{
    // An empty row set is refused unless it is being edited: the first resource of a task, while
    // still being added, is such a row and must be able to take a code.
    if (!qryTaskResources_->isActive() || (qryTaskResources_->isEmpty() && !qryTaskResources_->isEditing()))
        return;
    // The first argument is the labour-code rule read in formShow. An empty result leaves the
    // present code in place, so this button cannot clear it.
    const QString chosen = PickPlannedLabourCode(m_labourCodeUsed, orderNumber());
    if (chosen.isEmpty())
        return;
    common::EnsureDataSetEditing(*qryTaskResources_);
    qryTaskResources_->fieldByName(QStringLiteral("PLANNEDLABOURCODE")).setValue(chosen);
}

// The resource name picks employees for an employee row, assets otherwise.
void TfrmJobTasks::resourceNameLookup()
{
    // Without an open row set or a current row the lookup falls back to employees, which agrees
    // with the type bindResources gives a new row. The column's tag is the lookup number, 1040 as
    // declared in the specification or 1052 for the rest, and has to be set again whenever the row
    // or its type changes.
    const bool employee = !qryTaskResources_->isActive() || qryTaskResources_->recNo() < 0
                          || common::EntryText(qryTaskResources_, kResourceType) == QLatin1String("Employee");
    if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(kResourceName))
        c->setTag(employee ? 1040 : 1052);
}

// Connects the task rows to their rules. For a new task the sequence is onNewRecord, onFieldChange
// for each change, beforePost, writeDependants inside the transaction, then afterPost. Only
// beforePost can see that the row is an insert, so it leaves that in m_newTaskPosted for the two
// later steps.
void TfrmJobTasks::bindTasks()
{
    // The handler already installed is captured and called first, so what the base screen prepares
    // in a new row is kept and the defaults are laid over it.
    qryJobTasks_->onNewRecord = [this, next = qryJobTasks_->onNewRecord](db::DataSet &Task) {
        next(Task);
        double duration = 0;
        QString scale;
        documents::GetDefaultTaskDuration(duration, scale);
        const QVariantMap defaults = NewJobTaskDefaults(orderNumber(), duration, scale);
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            Task.fieldByName(it.key()).setValue(it.value());
        m_billFieldsOpen = false;
    };
    // Each edit starts with the bill and quantity closed; only choosing the invoice-line option
    // again during that edit opens them.
    qryJobTasks_->beforeEdit = [this](db::DataSet &) { m_billFieldsOpen = false; };
    qryJobTasks_->onFieldChange = [this](db::DataSet &Task, db::Field &F) {
        // Values that taskFieldChanged sets raise this event again. The flag drops those nested
        // calls, so one change cannot set off a chain, and every follow-up must be called there
        // explicitly. It is reset on the error path too, as otherwise one failed lookup would
        // silence all later field changes.
        if (m_handlingField)
            return;
        m_handlingField = true;
        try {
            taskFieldChanged(Task, F);
        } catch (...) {
            m_handlingField = false;
            throw;
        }
        m_handlingField = false;
    };
    qryJobTasks_->beforePost = [this](db::DataSet &Task) {
        // Read now because the state is no longer Insert once the row has been posted. The task
        // name's old value is passed beside the new one, so the check receives both sides of a
        // rename.
        const bool inserting = Task.state() == db::DataSetState::Insert;
        const QString refusal = JobTaskPostRefusal(
            orderNumber(), Task.fieldByName(kTaskName).asString(), Task.fieldByName(kTaskLink).asString(),
            Task.fieldByName(kBillCode).asString(), inserting, Task.fieldByName(kTaskName).oldValue().toString());
        // Throwing from this event is what stops the post. The flag below is set only for a row
        // that passed the check.
        if (!refusal.isEmpty())
            throw core::RecordRefused(refusal);
        m_newTaskPosted = inserting;
    };
    // A new fixed-price task and its task-bill line are one unit of work:
    // a line that cannot be written undoes the task too.
    qryJobTasks_->writeDependants = [this](db::SqlDataSet &Task, bool Deleting) {
        // Edited and deleted tasks, and tasks not billed by a single task bill, write no line
        // here.
        if (Deleting || !m_newTaskPosted || !documents::IsSingleTaskBillLink(Task.fieldByName(kTaskLink).asString()))
            return;
        TaskBillLine line;
        line.OrderNumber = orderNumber();
        line.TaskName = Task.fieldByName(kTaskName).asString();
        line.BillCode = Task.fieldByName(kBillCode).asString();
        line.BillDescription = Task.fieldByName(QStringLiteral("TASKBILLDESCRIPTION")).asString();
        line.BillUnit = Task.fieldByName(QStringLiteral("TASKBILLUNIT")).asString();
        // Empty quantity and price fields reach the line as 0.
        line.Quantity = taskDecimal(Task, kBillQty);
        line.UnitPrice = taskDecimal(Task, kBillUnitPrice);
        line.PriceOverride = Task.fieldByName(kPriceOverride).asBool();
        line.OrderDate = db::variantDateTime(qryMasterEntry_->fieldByName(QStringLiteral("ORDERDATE")).value());
        line.Customer = common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER"));
        // The line's tax code is looked up from the customer and the bill code, not copied from
        // the task's own tax code field.
        items::GetTaxCodeFromMatrix(line.Customer, line.BillCode,
                                    items::GetCodeTypeKind(QStringLiteral("Task Bill Code")), items::CustomerParty,
                                    QString(), QString(), line.TaxCode);
        // Writing through the task's update transaction joins the line to the task's post; a
        // transaction of its own could leave one stored without the other.
        WriteTaskBillLine(line, Task.updateTransaction());
    };
    qryJobTasks_->afterPost = [this](db::DataSet &Task) {
        // Any stored change, new or edited, makes pageTurned read the job list again when the user
        // goes back to it.
        m_listRefresh = true;
        // The flag is taken and cleared at once, so it describes only this post. Edited tasks stop
        // here: they are neither rescheduled nor passed on to the calendar.
        const bool added = m_newTaskPosted;
        m_newTaskPosted = false;
        if (!added)
            return;
        m_billFieldsOpen = false;
        m_taskRules->apply();
        // Copied out now, because the current row may have changed by the time the timer's
        // callback runs. The form is the timer's context object, so the callback is dropped if the
        // form is destroyed first.
        const int sequence = Task.fieldByName(QStringLiteral("TASKSEQUENCE")).asInt();
        const QString name = Task.fieldByName(kTaskName).asString();
        const QString order = orderNumber();
        // Laid out once the post's own work has been committed, then shown.
        QTimer::singleShot(0, this, [this, order, sequence, name] {
            core::RunHandler([&] {
                // Tasks are read again only when the rescheduling reports a change, and the task
                // is then found by its name. The calendar is refreshed in both cases, since the
                // new task itself may have to appear there.
                if (documents::RescheduleJobTasksFrom(order, sequence)) {
                    common::RefreshDataSet(*qryJobTasks_, false, true, false);
                    qryJobTasks_->locate(kTaskName, name);
                }
            });
            RefreshJobCalendar();
        });
    };
    qryJobTasks_->afterDelete = [this](db::DataSet &) {
        m_listRefresh = true;
        updateActions();
        RefreshJobCalendar();
    };
    connect(qryJobTasks_, &db::DataSet::currentRowChanged, this, [this] { taskShown(); });
    connect(qryJobTasks_, &db::DataSet::opened, this, [this] { taskShown(); });
    connect(qryJobTasks_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
}

void TfrmJobTasks::taskFieldChanged(db::DataSet &Task, db::Field &F)
{
    // Upper case, so that the comparisons with the constants do not depend on how the row set
    // spells its field names.
    const QString name = F.name().toUpper();
    if (name == kTaskName) {
        // A name the task names do not hold empties both.
        QString description, department;
        documents::GetTaskNameDetails(F.asString(), description, department);
        Task.fieldByName(QStringLiteral("TASKDESCRIPTION")).setValue(db::trimmedOrNull(description));
        Task.fieldByName(QStringLiteral("DEPARTMENTCODE")).setValue(db::trimmedOrNull(department));
        // Renews the frame captions with the name just entered. The row is still being edited, so
        // taskShown leaves m_billFieldsOpen as it is.
        taskShown();
    } else if (name == kTaskLink) {
        // The bill belongs to the earlier choice and is emptied, then the bill and quantity fields
        // are opened for a new one. For example, with an existing single-bill task, editing leaves
        // them closed, and picking that option again opens them until the task is saved.
        if (Task.isEditing())
            Task.fieldByName(kBillCode).clear();
        m_billFieldsOpen = true;
        m_taskRules->apply();
    } else if (name == kBillCode) {
        // An emptied code keeps the unit, description and analysis group it had; they are replaced
        // only when another bill is entered.
        if (F.asString().trimmed().isEmpty())
            return;
        const TaskBillDetails bill = GetTaskBillDetails(F.asString());
        Task.fieldByName(QStringLiteral("TASKBILLUNIT")).setValue(bill.Unit);
        Task.fieldByName(QStringLiteral("TASKBILLDESCRIPTION")).setValue(bill.Description);
        Task.fieldByName(QStringLiteral("TASKBILLANALYSISGROUP")).setValue(bill.AnalysisGroup);
        recalculatePrice(Task);
    } else if (name == kBillQty) {
        recalculatePrice(Task);
    } else if (name == kBillUnitPrice) {
        // Only a price entered while an existing task is edited ticks the override. New rows are
        // in the Insert state and keep their tick as it is, and so does a price that has been
        // emptied.
        if (Task.state() == db::DataSetState::Edit && !m_recalculating && !F.isNull())
            Task.fieldByName(kPriceOverride).setValue(true);
        // Called by hand, because the change made to the override one line earlier is a nested one
        // and does not reach this method.
        m_taskRules->applyForField(kPriceOverride);
    } else if (name == kPriceOverride) {
        m_taskRules->applyForField(kPriceOverride);
        // Unticking gives up the typed price, so the bill's own price is fetched at once. Ticking
        // keeps the price as it stands.
        if (!F.asBool() && Task.isEditing())
            recalculatePrice(Task);
    } else if (name == QLatin1String("COSTCALCULATEDOVERRIDE") || name == QLatin1String("TIMECALCULATEDOVERRIDE")) {
        // Only unticking goes on, and only with task-level estimating while the Progress tab
        // shows. The same field changing elsewhere leaves the estimate alone.
        if (!m_taskLevel || pcTaskDetail->currentIndex() != ProgressTab || F.asBool())
            return;
        // COST and TIME are both four letters long, so the first four characters give the prefix
        // of the sibling fields: COSTCALCULATEDOVERRIDE leads to COSTESTIMATEDPERCENT.
        const QString side = name.left(4);
        m_togglingOverride = true;
        TaskCompletion c;
        c.Calculated = taskDecimal(Task, side + QStringLiteral("CALCULATEDPERCENT"));
        // Works out the estimate and its variance from the calculated percentage alone. The flag
        // around these writes marks them as not typed, so that the estimate's own branch leaves
        // them alone.
        ClearCompletionOverride(c);
        Task.fieldByName(side + QStringLiteral("ESTIMATEDPERCENT")).setValue(QVariant::fromValue(c.Estimated));
        Task.fieldByName(side + QStringLiteral("VARIANCETOCALC")).setValue(QVariant::fromValue(c.Variance));
        m_togglingOverride = false;
    } else if (name == QLatin1String("COSTESTIMATEDPERCENT") || name == QLatin1String("TIMEESTIMATEDPERCENT")) {
        if (m_togglingOverride)
            return;
        // Percent columns use COST, but amount columns use COSTS. An estimate of cost therefore
        // updates COSTVARIANCETOCALC, TASKPROJECTEDCOSTS and TASKPROPLANCOSTPERCENT, while for
        // time both parts are TIME.
        const bool cost = name.startsWith(QLatin1String("COST"));
        const QString side = cost ? QStringLiteral("COST") : QStringLiteral("TIME");
        const QString kind = cost ? QStringLiteral("COSTS") : QStringLiteral("TIME");
        // The rule works on a plain structure filled from the row, and only its three results are
        // written back: the variance, the projected amount and that amount as a percentage of
        // plan. Empty fields enter as 0.
        TaskCompletion c;
        c.Calculated = taskDecimal(Task, side + QStringLiteral("CALCULATEDPERCENT"));
        c.Estimated = taskDecimal(Task, side + QStringLiteral("ESTIMATEDPERCENT"));
        c.Variance = taskDecimal(Task, side + QStringLiteral("VARIANCETOCALC"));
        c.Actual = taskDecimal(Task, QStringLiteral("TASKACTUAL") + kind);
        c.Planned = taskDecimal(Task, QStringLiteral("TASKPLANNED") + kind);
        ApplyEstimatedCompletion(c);
        Task.fieldByName(side + QStringLiteral("VARIANCETOCALC")).setValue(QVariant::fromValue(c.Variance));
        Task.fieldByName(QStringLiteral("TASKPROJECTED") + kind).setValue(QVariant::fromValue(c.Projected));
        Task.fieldByName(QStringLiteral("TASKPROPLAN") + side + QStringLiteral("PERCENT"))
            .setValue(QVariant::fromValue(c.ProjectedOverPlanned));
    }
}

// The bill's price for the job's customer, unless the price was typed.
void TfrmJobTasks::recalculatePrice(db::DataSet &Task)
{
    // A ticked override protects a typed price from changes of bill or quantity; without a bill
    // code there is nothing to price. In both cases the tax code stays untouched too.
    if (Task.fieldByName(kPriceOverride).asBool() || Task.fieldByName(kBillCode).asString().trimmed().isEmpty())
        return;
    m_recalculating = true;
    try {
        // The quantity is part of the request, which is why a change of quantity asks for the
        // price again instead of only multiplying.
        const TaskBillPrice price = GetTaskBillPrice(common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER")),
                                                     Task.fieldByName(kBillCode).asString(),
                                                     taskDecimal(Task, kBillQty));
        // A blank tax code is stored as null, not as an empty text.
        Task.fieldByName(QStringLiteral("TASKBILLTAXCODE")).setValue(db::trimmedOrNull(price.TaxCode));
        Task.fieldByName(kBillUnitPrice).setValue(QVariant::fromValue(price.UnitPrice));
    } catch (...) {
        m_recalculating = false;
        throw;
    }
    m_recalculating = false;
}

// Connects the resource rows to their rules. A deletion passes an id from beforeDelete through
// writeDependants to afterDelete, in m_deletingResourceId.
void TfrmJobTasks::bindResources()
{
    qryTaskResources_->onNewRecord = [next = qryTaskResources_->onNewRecord](db::DataSet &Row) {
        next(Row);
        Row.fieldByName(kResourceType).setValue(QStringLiteral("Employee"));
    };
    qryTaskResources_->onFieldChange = [this](db::DataSet &Row, db::Field &F) {
        // Only the resource type matters here. A name chosen for one type does not belong to the
        // other type's lookup, so it is emptied before the lookup is switched.
        if (F.name().compare(kResourceType, Qt::CaseInsensitive) != 0)
            return;
        Row.fieldByName(kResourceName).clear();
        resourceNameLookup();
    };
    connect(qryTaskResources_, &db::DataSet::currentRowChanged, this, [this] { resourceNameLookup(); });
    // Deleting a resource takes its id from the task's calendar resources,
    // in the same unit of work.
    qryTaskResources_->beforeDelete = [this](db::DataSet &Row) {
        // The id is found from the row's name and type, so it is fetched before the row goes. A
        // result of 0 means there is no id to remove, and the delete then writes nothing further.
        m_deletingResourceId = documents::GetResourceSysUniqueID(Row.fieldByName(kResourceName).asString(),
                                                                 Row.fieldByName(kResourceType).asString());
    };
    qryTaskResources_->writeDependants = [this](db::SqlDataSet &Row, bool Deleting) {
        if (!Deleting || m_deletingResourceId == 0)
            return;
        RemoveTaskResourceId(Row.fieldByName(kOrderNumber).asString(), Row.fieldByName(kTaskName).asString(),
                             m_deletingResourceId, Row.updateTransaction());
    };
    qryTaskResources_->afterDelete = [this](db::DataSet &) {
        // Cleared after use, so the id cannot be applied to another row. The task's name is
        // remembered next, because reading the tasks again may move the current row.
        m_deletingResourceId = 0;
        // The task shows its calendar resources as they are now.
        const QString task = common::EntryText(qryJobTasks_, kTaskName);
        common::RefreshDataSet(*qryJobTasks_, false, true, false);
        qryJobTasks_->locate(kTaskName, task);
        updateActions();
        RefreshJobCalendar();
    };
    connect(qryTaskResources_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
}

// ------------------------------------------------------------ moving

void TfrmJobTasks::taskShown()
{
    const QString caption = kTaskNamePrefix + common::EntryText(qryJobTasks_, kTaskName);
    grpTaskInstructions->setTitle(caption);
    grpTaskResources->setTitle(caption);
    // Only in Browse, because this method also runs in the middle of an edit, when the name
    // changes, and must not close bill fields the user has just opened.
    if (qryJobTasks_->state() == db::DataSetState::Browse)
        m_billFieldsOpen = false;
    m_taskRules->apply();
    resourceNameLookup();
    updateActions();
}

void TfrmJobTasks::pageTurned()
{
    // The tab widget has already turned when its signal arrives, so the page being left is known
    // only from this member. It is updated before any return, or the next turn would compare with
    // an old page.
    QWidget *left = m_pageShownBefore;
    m_pageShownBefore = pcMaster->currentWidget();
    if (pcMaster->currentWidget() == tsEntry) {
        m_billFieldsOpen = false;
        // The tasks are opened when the entry page is first needed, before taskShown reads the
        // current one.
        if (!qryJobTasks_->isActive())
            qryJobTasks_->open();
        taskShown();
        if (QWidget *sequence = component<QWidget>(QStringLiteral("edtSequence")); sequence && sequence->isEnabled())
            sequence->setFocus();
        return;
    }
    if (left != tsEntry || pcMaster->currentWidget() != tsList)
        return;
    // The next job starts on the Detail tab. This is an ordinary tab change, so it passes through
    // taskTabTurned.
    pcTaskDetail->setCurrentIndex(DetailTab);
    if (!m_listRefresh)
        return;
    m_listRefresh = false;
    // The list's current job is noted before its rows are read again and found afterwards by order
    // number. After a task was added the list is closed and opened afresh; for other changes a
    // refresh is enough.
    const QString job = common::EntryText(qryMaster_, kOrderNumber);
    if (m_taskAdded) {
        m_taskAdded = false;
        qryMaster_->close();
        qryMaster_->open();
    } else {
        common::RefreshDataSet(*qryMaster_, false, true, false);
    }
    qryMaster_->locate(kOrderNumber, job);
}

// Switching tabs saves the task first (a refused task keeps its tab);
// leaving the resources saves the resource row.
bool TfrmJobTasks::taskTabTurned(int Index)
{
    // m_taskTab is the last tab that was accepted. The widget itself already shows the new one, so
    // it cannot tell which tab is being left.
    const int left = m_taskTab;
    if (left == Index)
        return true;
    // Shows the former tab again with signals blocked, as the change back would otherwise call
    // this method anew. The false it returns tells the caller that the turn was refused.
    const auto turnBack = [&] {
        QSignalBlocker block(pcTaskDetail);
        pcTaskDetail->setCurrentIndex(left);
        updateActions();
        return false;
    };
    // The resource row is saved before the task. A post can end without an error and still leave
    // the row in editing, so the state is asked again rather than taking the return as success.
    if (left == ResourcesTab && qryTaskResources_->isEditing()) {
        common::PostDataSetWithRetry(*qryTaskResources_);
        if (qryTaskResources_->isEditing())
            return turnBack();
    }
    if (qryJobTasks_->isEditing()) {
        try {
            common::PostDataSetWithRetry(*qryJobTasks_);
        } catch (...) {
            // The tab is turned back first and the error then passed on, so the user sees the
            // refusal beside the task it concerns.
            turnBack();
            throw;
        }
        if (qryJobTasks_->isEditing())
            return turnBack();
    }
    // Reached only when nothing is left unsaved; from here on the new tab counts as the accepted
    // one.
    m_taskTab = Index;
    if (Index == ResourcesTab)
        resourceNameLookup();
    if (Index == AdditionalTab)
        if (auto *grid = component<ui::TDBVerticalGrid>(QStringLiteral("cvTaskAdditionalFields")))
            grid->setFocus();
    updateActions();
    return true;
}

// ------------------------------------------------------------ commands

bool TfrmJobTasks::onResourcesTab() const
{
    return pcMaster->currentWidget() == tsEntry && pcTaskDetail && pcTaskDetail->currentIndex() == ResourcesTab;
}

// Decides what Add, Save, Cancel and Delete work on. Before buildTaskArea has set the task rows,
// the base screen's choice stands.
db::SqlDataSet *TfrmJobTasks::actionDataSet() const
{
    if (!qryJobTasks_)
        return TRecordScreen::actionDataSet();
    return onResourcesTab() ? qryTaskResources_ : qryJobTasks_;
}

void TfrmJobTasks::updateActions()
{
    // The base sets its own states first and the four buttons below are then overruled, so this
    // call has to stay in front. Without the actions or the task rows there is nothing to overrule
    // yet.
    TRecordScreen::updateActions();
    if (!MasterActions || !qryJobTasks_)
        return;
    db::SqlDataSet *ds = actionDataSet();
    const bool editing = ds->isEditing();
    const bool onDetail = pcMaster->currentWidget() == tsEntry;
    const bool hasJob = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    // Adding needs a current job and, on the Resources tab, a task with a name, since resources
    // are linked by it. In Qt a null string equals an empty one, so this comparison covers both.
    acAdd->setEnabled(hasJob && (!onResourcesTab() || common::EntryText(qryJobTasks_, kTaskName) != QString()));
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    // Delete is offered only on the entry page and not during an edit; acDeleteExecute tests the
    // same conditions again.
    acDelete->setEnabled(onDetail && !editing && ds->isActive() && !ds->isEmpty());
}

void TfrmJobTasks::acAddExecute()
{
    core::RunHandler([this] {
        // Tasks and their resources only for a user who may add them.
        ui::TAction *allowed = common::MainAction(QStringLiteral("acJOBCALNewJobTask"));
        // Only an action that exists and is disabled stops the user; where the main window has no
        // such action, adding goes on.
        if (allowed && !allowed->isEnabled())
            return;
        if (onResourcesTab()) {
            // A resource carries its task's name as part of its link, so the task must be stored
            // first. If it is still in editing after the post, no resource is added.
            if (qryJobTasks_->isEditing()) {
                common::PostDataSetWithRetry(*qryJobTasks_);
                if (qryJobTasks_->isEditing())
                    return;
            }
            if (!qryTaskResources_->isActive())
                qryTaskResources_->open();
            common::AppendDataSetRecord(*qryTaskResources_);
            return;
        }
        if (qryMasterEntry_->recNo() < 0)
            return;
        if (pcMaster->currentWidget() != tsEntry) {
            // Turning the page can be refused, for instance while something there cannot be saved,
            // so the page is checked again before a task is added.
            pcMaster->setCurrentWidget(tsEntry);
            if (pcMaster->currentWidget() != tsEntry)
                return;
        }
        showTaskDetailFor(false);
        // The change of tab may have been turned back because the current task could not be saved.
        // Adding a row then would come on top of an unfinished one, so the command ends.
        if (pcTaskDetail->currentIndex() != DetailTab && pcTaskDetail->currentIndex() != ProgressTab)
            return;
        // Tells pageTurned to open the job list afresh on return. It takes effect only together
        // with m_listRefresh, which a stored task sets.
        m_taskAdded = true;
        if (!qryJobTasks_->isActive())
            qryJobTasks_->open();
        common::AppendDataSetRecord(*qryJobTasks_);
        m_billFieldsOpen = false;
        m_taskRules->apply();
        if (QWidget *name = component<QWidget>(QStringLiteral("edtTaskName")))
            name->setFocus();
    });
}

// Before a command acts on a task: its detail tab shows, unless its
// progress (or, for Save and Cancel, its additional fields) do.
void TfrmJobTasks::showTaskDetailFor(bool KeepAdditional)
{
    // With KeepAdditional false, as for Add and Delete, the Additional Fields tab gives way to
    // Detail; with true it stays. The Progress tab stays in both cases, Instructions in neither,
    // and Resources is never left, as its commands act on the resource rows.
    if (onResourcesTab())
        return;
    const int tab = pcTaskDetail->currentIndex();
    if (tab != ProgressTab && !(KeepAdditional && tab == AdditionalTab))
        pcTaskDetail->setCurrentIndex(DetailTab);
}

void TfrmJobTasks::acSaveExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *ds = actionDataSet();
        if (!ds->isEditing())
            return;
        showTaskDetailFor(true);
        // The edited field's value is taken before the save.
        if (QWidget *strip = component<QWidget>(QStringLiteral("btnSave")))
            strip->setFocus();
        // A refusal by the editors leaves the row in editing, with nothing posted.
        if (!editorsAllowSave(ds))
            return;
        common::PostDataSetWithRetry(*ds);
    });
}

void TfrmJobTasks::acCancelExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *ds = actionDataSet();
        if (!ds->isEditing())
            return;
        showTaskDetailFor(true);
        common::CancelDataSetWithConfirm(*ds);
        m_billFieldsOpen = false;
        m_taskRules->apply();
    });
}

void TfrmJobTasks::acDeleteExecute()
{
    core::RunHandler([this] {
        if (pcMaster->currentWidget() != tsEntry)
            return;
        db::SqlDataSet *ds = actionDataSet();
        // A row in editing has to be saved or cancelled before it can be deleted. It also means
        // that the tab change below finds no unsaved task to post.
        if (!ds->isActive() || ds->isEmpty() || ds->isEditing())
            return;
        showTaskDetailFor(false);
        common::DeleteRecordWithConfirm(*ds);
    });
}

// ------------------------------------------------------------ opening

void TfrmJobTasks::formShow()
{
    // The job's fields whole, without a scroll bar of their own.
    sbDetail->setFixedHeight(pnlDetailContent->sizeHint().height());
    // Both settings are read each time the form is shown, not at construction. The rules are
    // applied after them because the progress predicates read m_taskLevel; before that they would
    // use the old value.
    m_labourCodeUsed = GetLabourCodeUsed();
    m_taskLevel = IsTaskLevelEstimating();
    m_taskRules->apply();
}

// Called before the job's tasks are read, so the task name is kept in a member until they are.
// Without an order number no start is requested, and the screen opens on its list.
void TfrmJobTasks::openOn(const QString &OrderNumber, const QString &TaskName)
{
    m_gotoTask = TaskName;
    if (OrderNumber.trimmed().isEmpty())
        return;
    setStartRequest(OrderNumber, false);
    // The task once the job's tasks are read.
    QTimer::singleShot(0, this, [this] {
        // Waits for the event queue so that the start request can be carried out first. A blank
        // name, or tasks not opened by then, leaves the screen on the row it has.
        if (m_gotoTask.trimmed().isEmpty() || !qryJobTasks_->isActive())
            return;
        core::RunHandler([this] { qryJobTasks_->locate(kTaskName, m_gotoTask); });
        m_gotoTask.clear();
    });
}

// Back on the screen while the job calendar is open: bookings made there
// show in the job and its tasks.
void TfrmJobTasks::changeEvent(QEvent *Event)
{
    TRecordScreen::changeEvent(Event);
    // Qt sends this event when the window loses activation as well as when it gains it; only
    // gaining it goes further.
    if (Event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    bool calendarOpen = false;
    // The calendar is recognised by its object name among the top-level windows, and must be
    // visible: one that exists but is hidden does not count.
    for (QWidget *w : QApplication::topLevelWidgets())
        calendarOpen = calendarOpen || (w->objectName() == QLatin1String("frmJobCalendar") && w->isVisible());
    // While any row set of this form is in editing nothing is read again, so the user's unsaved
    // input is not disturbed.
    if (!calendarOpen || common::FormHasEditingDataSet(this))
        return;
    core::RunHandler([this] {
        // The job is read again before its tasks, because the date fields' rule depends on the
        // job's booking status, which taskShown applies at the end. The task is found again by
        // name.
        const QString task = common::EntryText(qryJobTasks_, kTaskName);
        common::RefreshDataSet(*qryMasterEntry_, false, true, false);
        common::RefreshDataSet(*qryJobTasks_, false, true, false);
        qryJobTasks_->locate(kTaskName, task);
        taskShown();
    });
}

// Gives null while the screen is not open, so callers must test the result.
TfrmJobTasks *OpenJobTasksScreen()
{
    return frmJobTasks.data();
}

void ShowJobTasks(const QString &OrderNumber, const QString &TaskName)
{
    // A screen already open is only brought to the front: the order and task passed are then not
    // used, and the user stays on the job being worked on.
    if (frmJobTasks && common::BringFormToFront(frmJobTasks.data()))
        return;
    common::OpenScreen(frmJobTasks, {}, [&](TfrmJobTasks &f) { f.openOn(OrderNumber, TaskName); });
}

void RegisterJobTaskScreens()
{
    // Arguments arrive by position, order number first. QVariantList::value gives an invalid value
    // for a missing position, so a call with no arguments opens the screen on no particular job.
    core::RegisterOpenRoutine(QStringLiteral("ShowJobTasks"), [](const QVariantList &args) {
        // The job order screen passes no task (0).
        const QVariant task = args.value(1);
        // Only a text counts as a task name. With the arguments "1001" and 0, the number is not
        // turned into the name "0"; it becomes an empty string, and the job opens without looking
        // for a task.
        ShowJobTasks(args.value(0).toString(), task.typeId() == QMetaType::QString ? task.toString() : QString());
        return QVariant();
    });
}

// Replaces any routine set before. Passing an empty function takes the connection away again,
// which a calendar must do before anything its routine uses is destroyed.
void SetJobCalendarRefresh(std::function<void()> Refresh)
{
    calendarRefresh() = std::move(Refresh);
}

void RefreshJobCalendar()
{
    // Without a routine this does nothing, so the screen can call it after any change without
    // knowing whether a calendar is there.
    if (calendarRefresh())
        calendarRefresh()();
}

} // namespace jobs
