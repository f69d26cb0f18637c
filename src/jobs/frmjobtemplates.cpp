/*
 * Runs the screen that maintains job templates: a list, a header page, and pages for a template's
 * tasks and for the lines of the current task, with a tab of resources under the task grid. The
 * constructor takes two data sets from the spec, builds the extra tabs and editors, then hangs the
 * business rules on the data set hooks. The current task drives the rest: its name selects lines
 * and resources, and its line mode decides whether lines may be edited by hand or follow the
 * task's own bill. The task bill line is written in the same transaction as the task. Flags guard
 * the field hooks against their own writes, and the enabled state of the editors is worked out
 * again whenever the current row or line type changes.
 */
#include "jobs/frmjobtemplates.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/cataloguelinepick.h"
#include "documents/jobtasks.h"
#include "documents/numbering.h"
#include "documents/orderlinetools.h"
#include "jobs/jobservices.h"
#include "jobs/jobtaskrules.h"
#include "jobs/templaterules.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QGroupBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;
using K = ui::FieldKind;

// A QPointer turns null by itself when the screen is destroyed, so OpenJobTemplatesScreen does not
// hand out a dangling pointer.
QPointer<TfrmJobTemplates> frmJobTemplates;

// These names must stay in upper case: the field change hooks compare them with
// F.name().toUpper(), so a name in mixed case here would not match and its rule would silently
// stop running.
const QString kTemplateCode = QStringLiteral("TEMPLATECODE");
const QString kTaskName = QStringLiteral("TASKNAME");
const QString kLineMode = QStringLiteral("TASKTOJOBLINES");
const QString kBillCode = QStringLiteral("TASKBILLCODE");
const QString kBillUnit = QStringLiteral("TASKBILLUNIT");
const QString kBillDescription = QStringLiteral("TASKBILLDESCRIPTION");
const QString kBillQty = QStringLiteral("TASKBILLQTY");
const QString kCodeType = QStringLiteral("CODETYPE");
const QString kLineCode = QStringLiteral("LINECODE");
const QString kResourceType = QStringLiteral("RESOURCETYPE");
const QString kResourceName = QStringLiteral("RESOURCENAME");
const QString kTaskNamePrefix = QStringLiteral("Task Name: ");
const QString kCodeEditorName = QStringLiteral("TemplateLineCode");

const char kSequencingAdded[] =
    "ADDED: When copied to a Job the sequence numbers are added to the existing Job Task sequence";
const char kSequencingFixed[] = "FIXED: The specific Task Sequence numbers will be used when copied to a Job";
const char kDynamicAssetTask[] =
    "Dynamically Create Tasks for Customer Assets when Template is Linked to a Group Service Asset";

// The task's detail under the task grid.
const GroupSpec kTaskDetail{.name = "pnlTaskDetail", .columns = 4, .fields = {
    editField("edtTaskSequence", "TASKSEQUENCE", "Sequence"),
    lookupField("edtTaskName", "TASKNAME", "Task Name", 1118),
    wholeRow(editField("edtTaskDescription", "TASKDESCRIPTION", "Description", 50)),
    lookupField("edtDepartmentCode", "DEPARTMENTCODE", "Department", 1039),
    wholeRow(comboField("cbxTaskToJobLines", "TASKTOJOBLINES", "How are Invoice Lines Created", "TASK_JOBLINKS")),
    lookupField("edtTaskBillCode", "TASKBILLCODE", "Task Bill Code", 1057),
    editField("edtTaskBillQty", "TASKBILLQTY", "Task Bill Qty"),
    wholeRow(editField("edtTaskBillDescription", "TASKBILLDESCRIPTION", "Task Bill Description", 255)),
    readOnlyField("edtTaskBillUnit", "TASKBILLUNIT", "Task Bill Unit"),
    editField("edtEstimatedDuration", "TASKESTIMATEDDURATION", "Estimated Duration"),
    comboField("cbxDurationScale", "DURATIONSCALE", "Duration Scale", QString()),
    checkField("chkNoScheduling", "NOSCHEDULING", "No Scheduling"),
    editField("edtStepOverlap", "STEPOVERLAP", "Step Overlap", 20),
    editField("edtOverlapMinutes", "OVERLAPMINUTES", "Overlap Minutes"),
    editField("edtBufferMinutes", "BUFFERMINUTES", "Buffer Minutes"),
    lookupField("edtCustAssetServiceType", "CUSTASSETSERVICETYPE", "Service Type to Condition Assets", 1249),
    // The long caption starts its row, where it widens the first column only.
    wholeRow(checkField("chkDynamicAssetTask", "DYNAMICASSETTASK", kDynamicAssetTask)),
    lookupField("edtStyleName", "STYLENAME", "Service Sheet Style", 1196)}};

// Kept apart from the task detail because it fills another tab. It is still bound to the task data
// set, so the instructions are saved as part of the task row.
const GroupSpec kTaskInstructions{.name = "pnlTaskInstructionsMemo", .columns = 1, .fields = {
    wholeRow(fieldOf(K::Memo, "memTaskInstructions", "TASKINSTRUCTIONS"))}};

const GroupSpec kResourceEntry{.name = "pnlResourceEntry", .columns = 4, .fields = {
    comboField("cbxResourceType", "RESOURCETYPE", "Resource Type", "RESOURCE_TYPE"),
    lookupField("edtResourceName", "RESOURCENAME", "Resource Name", 1040)}};

// The code has lookup 0 here because the right lookup depends on the line type; buildLineEditors
// gives its button to chooseLineCode instead. The line type has no value list either, since
// applyLineEditors sets the values to suit the current task.
const GroupSpec kLineEntry{.name = "pnlLineEntry", .columns = 4, .fields = {
    comboField("cbxLineType", "CODETYPE", "Line Type", QString()),
    lookupField("edtLineCode", "LINECODE", "Code", 0),
    wholeRow(editField("edtLineDescription", "LINEDESCRIPTION", "Description", 100)),
    lookupField("edtLineUnit", "LINEUNIT", "Unit", 3000, "DS;qryTemplateLines_;LINECODE"),
    editField("edtTemplateQty", "TEMPLATEQTY", "Template Qty"),
    readOnlyField("edtLinkedCatalogue", "LINKEDCATALOGUENAME", "Catalogue"),
    buttonField("btnLineTask", QStringLiteral("Move to Task")),
    wholeRow(fieldOf(K::Memo, "memLineNotes", "LINENOTES", "Line Notes"))}};

// The lookup of a line's code button by its type; 0: none.
int lineCodeLookup(const QString &Type)
{
    if (Type == QStringLiteral("Item Code"))
        return 1004;
    if (Type == QStringLiteral("Descriptor Code"))
        return 1047;
    if (Type == QStringLiteral("Labour Code"))
        return 1063;
    if (Type == QStringLiteral("Kitset Code"))
        return 1042;
    // The catalogue type does not get this far, as chooseLineCode handles it first. Any other type
    // without a lookup, an empty one included, ends here and the button does nothing.
    return 0;
}

// Gives an empty text for a null or closed data set and for one without a current row, so the
// titles and editor states can be worked out while a template has no tasks or the data is not open
// yet.
QString text(db::DataSet *Rows, const QString &Field)
{
    return Rows && Rows->isActive() && Rows->recNo() >= 0 ? Rows->fieldByName(Field).asString() : QString();
}

// A hook of the dataset run before the one already there.
template <class Hook, class Own>
void chain(Hook &hook, Own own)
{
    // The capture copies the old hook before the assignment replaces it; calling hook itself
    // inside the lambda would recurse without end. The earlier hook runs first and own after it,
    // so own sees what the earlier one wrote. Arguments are taken by reference, which fits hooks
    // with parameters such as DataSet & and Field &.
    hook = [next = hook, own](auto &...args) {
        if (next)
            next(args...);
        own(args...);
    };
}

} // namespace

common::RecordScreenSpec TfrmJobTemplates::templatesSpec()
{
    common::RecordScreenSpec s{.formName = "frmJobTemplates", .caption = "Templates"};
    // SYSUNIQUEID breaks ties, so templates with the same creation time keep a fixed order in the
    // list.
    s.list = common::MasterList(QStringLiteral("TEMPLATEMASTER"),
                                QStringLiteral("select SYSUNIQUEID, TEMPLATECODE, TEMPLATEDESCRIPTION, TEMPLATESTATUS "
                                               "from TEMPLATEMASTER order by SYSDATECREATED, SYSUNIQUEID"),
                                {{"TEMPLATECODE", "Template Code", 160},
                                 {"TEMPLATEDESCRIPTION", "Description", 320},
                                 {"TEMPLATESTATUS", "Status", 90}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                {.name = "edtTemplateCode", .field = "TEMPLATECODE", .caption = "Template Code", .maxLength = 50,
                 .required = true, .requiredMessage = kEnterTemplateCode},
                comboField("cbxTemplateStatus", "TEMPLATESTATUS", "Status", "ACTIVE_INACTIVE"),
                wholeRow(editField("edtTemplateDescription", "TEMPLATEDESCRIPTION", "Description", 255)),
                wholeRow(checkField("chkConfiguredByTask", "CONFIGUREDBYTASK",
                                    "When used this Template is configurable by Task")),
                wholeRow(comboField("cbxTaskSequencing", "TASKSEQUENCING", "Task Sequencing",
                                    "TEMPLATE_SEQUENCING"))}},
            {.name = "grpSequencing", .columns = 1, .fields = {
                fieldOf(K::Label, "lblSequencingAdded", QString(), kSequencingAdded),
                fieldOf(K::Label, "lblSequencingFixed", QString(), kSequencingFixed)}},
            {.name = "grpNotes", .caption = "Template Notes", .columns = 1, .fields = {
                wholeRow(fieldOf(K::Memo, "memTemplateNotes", "TEMPLATENOTES"))}}}}}};
    s.codeField = kTemplateCode;
    s.storeName = QStringLiteral("Templates");
    s.reportsAction = QStringLiteral("acBTNJobTemplatesReports");
    s.reportsMenu = QStringLiteral("pumnuJobTemplatesReports");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.links = {{.action = "acItems"},        {.action = "acDescriptors"},    {.action = "acLabourCodes"},
               {.action = "acKitsets"},      {.action = "acEmployeeMaster"}, {.action = "acAsset"}};
    s.defaults = [](db::DataSet &e, const QString &) {
        e.fieldByName(QStringLiteral("TEMPLATESTATUS")).setValue(QStringLiteral("Active"));
        e.fieldByName(QStringLiteral("TASKSEQUENCING")).setValue(QStringLiteral("Added"));
        e.fieldByName(QStringLiteral("CONFIGUREDBYTASK")).setValue(0);
    };
    // Tasks, lines and resources are all tied to their template by this code, which is why its box
    // goes with a new record.
    s.rules = {enabledWhileNew({"edtTemplateCode"})};
    // The order of these pages is a contract: linesDataSet, linesView, linesPage, linesShown,
    // newLineDefaults and updateActions use 0 for tasks and 1 for lines. The lines page follows
    // page 0. Its link by TASKNAME alone would mix templates: if two of them have a task INSPECT,
    // the lines of both would show, so the constructor gives it a select on template code and task
    // name.
    s.linesPages = {
        {.page = "tsTasks", .caption = "Tasks", .frame = "gbTasks", .framePrefix = "Template Code: ",
         .dataSet = "qryTemplateTasks_", .table = "TEMPLATETASKS", .linkField = "TEMPLATECODE",
         .orderBy = "TASKSEQUENCE, TASKNAME",
         .columns = {{"TASKSEQUENCE", "Sequence", 70},
                     {"TASKNAME", "Task Name", 140},
                     {"TASKDESCRIPTION", "Description", 260},
                     {"TASKTOJOBLINES", "Job Lines to Task", 300}},
         .entry = kTaskDetail},
        {.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = kTaskNamePrefix,
         .dataSet = "qryTemplateLines_", .table = "TEMPLATELINES", .linkField = "TASKNAME",
         .orderBy = "TASKNAME, LINENUMBER",
         .columns = {{"LINENUMBER", "Line No", 60},
                     {"CODETYPE", "Line Type", 120},
                     {"LINECODE", "Code", 140},
                     {"LINEDESCRIPTION", "Description", 260},
                     {"LINEUNIT", "Unit", 70},
                     {"TEMPLATEQTY", "Template Qty", 90}},
         .followsLinesPage = 0,
         .entry = kLineEntry}};
    return s;
}

// The order of the calls matters. The data sets are fetched before anything is built on them,
// buildTaskTabs creates the resources data set that bindResources hooks into, and buildLineEditors
// finds the line controls that applyLineEditors sets once the hooks from bindLines fire.
TfrmJobTemplates::TfrmJobTemplates(QWidget *parent) : TRecordScreen(templatesSpec(), parent)
{
    // Wide enough for the task detail's four columns, so that the Tasks page
    // never pushes the window past the work area.
    resize(1340, 720);
    qryTemplateTasks_ = linesDataSet(0);
    qryTemplateLines_ = linesDataSet(1);
    // A task's lines are those of its template and name.
    qryTemplateLines_->setSelectSql(QStringLiteral("select * from TEMPLATELINES where TEMPLATECODE=:TEMPLATECODE and "
                                                   "TASKNAME=:TASKNAME order by LINENUMBER"));
    // Tasks and lines are written in the panels under their grids.
    for (int i = 0; i < 2; ++i)
        for (TGridColumn *c : linesView(i)->columns())
            c->readOnly = true;
    // The spec names no value list for this combo, so its values are set here. Hours has to remain
    // one of them, since newLineDefaults writes it into each new task.
    if (auto *scale = component<TDBComboBox>(QStringLiteral("cbxDurationScale")))
        scale->setValues({QStringLiteral("Minutes"), QStringLiteral("Hours")});
    buildTaskTabs();
    buildLineEditors();
    bindTasks();
    bindLines();
    bindResources();
    actionStrip()->addCloseButton();
}

// The editor item was registered by raw pointer, so it is taken out of the registry here. The
// destructor body runs before the members are destroyed, which means the item is still alive at
// this point.
TfrmJobTemplates::~TfrmJobTemplates()
{
    if (m_codeEditor)
        ui::unregisterButtonEditorItem(m_codeEditor.get());
}

// Read from the header entry and not from a task row, so the first task of a template, when there
// is no task row to read from, gets its code as well.
QString TfrmJobTemplates::templateCode() const
{
    return common::EntryText(qryMasterEntry_, kTemplateCode);
}

// Looks at the current row of the tasks, whichever page is showing, so the lines page depends on
// the task last made current. Without a current task the test is given an empty text.
bool TfrmJobTemplates::taskIsSingleTaskBill() const
{
    return documents::IsSingleTaskBillLink(text(qryTemplateTasks_, kLineMode));
}

// Moves the task detail panel built from the spec into the first of three tabs, and adds
// instructions and resources beside it. The tasks page must have a QVBoxLayout, because the tab
// widget is appended to it below what is already there.
void TfrmJobTemplates::buildTaskTabs()
{
    QWidget *tasksPage = linesPage(0);
    QWidget *detail = component<QWidget>(QStringLiteral("pnlTaskDetail"));
    auto *pageLayout = qobject_cast<QVBoxLayout *>(tasksPage->layout());
    pcTaskDetails = new QTabWidget(tasksPage);
    pcTaskDetails->setObjectName(QStringLiteral("pcTaskDetails"));
    tsTaskDetail = new QWidget;
    tsTaskDetail->setObjectName(QStringLiteral("tsTaskDetail"));
    (new QVBoxLayout(tsTaskDetail))->addWidget(detail);
    pcTaskDetails->addTab(tsTaskDetail, QStringLiteral("Task Detail"));

    tsTaskInstructions = new QWidget;
    tsTaskInstructions->setObjectName(QStringLiteral("tsTaskInstructions"));
    gbTaskInstructions = new QGroupBox(tsTaskInstructions);
    gbTaskInstructions->setObjectName(QStringLiteral("gbTaskInstructions"));
    auto *instructions = new QWidget(gbTaskInstructions);
    TFormBuilder(qryTemplateTasks_).fillGroup(kTaskInstructions, instructions);
    (new QVBoxLayout(gbTaskInstructions))->addWidget(instructions);
    (new QVBoxLayout(tsTaskInstructions))->addWidget(gbTaskInstructions);
    pcTaskDetails->addTab(tsTaskInstructions, QStringLiteral("Task Instructions"));

    tsTaskResources = new QWidget;
    tsTaskResources->setObjectName(QStringLiteral("tsTaskResources"));
    gbTaskResources = new QGroupBox(tsTaskResources);
    gbTaskResources->setObjectName(QStringLiteral("gbTaskResources"));
    auto *resourcesLayout = new QVBoxLayout(gbTaskResources);
    qryTemplateResources_ = addDataSet(
        QStringLiteral("qryTemplateResources_"),
        {.selectSql = QStringLiteral("select * from TEMPLATERESOURCES where TEMPLATECODE=:TEMPLATECODE and "
                                     "TASKNAME=:TASKNAME order by SYSUNIQUEID"),
         .updateTable = QStringLiteral("TEMPLATERESOURCES")});
    // The tasks are the master: the parameters TEMPLATECODE and TASKNAME of the select have the
    // names of fields in the task row, so the resources shown belong to the current task.
    qryTemplateResources_->setMasterSource(qryTemplateTasks_);
    auto *grid = new TGrid(QStringLiteral("cxGridResources"), gbTaskResources);
    DBResourcesView = grid->addTableView(QStringLiteral("DBResourcesView"));
    // Cells cannot be opened for editing; resources are changed in the entry panel under the grid.
    DBResourcesView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBResourcesView->addColumn(kResourceType, QStringLiteral("Resource Type"), 120);
    DBResourcesView->addColumn(kResourceName, QStringLiteral("Resource Name"), 240);
    DBResourcesView->setDataSet(qryTemplateResources_);
    resourcesLayout->addWidget(grid, 1);
    auto *resourceEntry = new QWidget(gbTaskResources);
    TFormBuilder(qryTemplateResources_).fillGroup(kResourceEntry, resourceEntry);
    resourcesLayout->addWidget(resourceEntry);
    (new QVBoxLayout(tsTaskResources))->addWidget(gbTaskResources);
    pcTaskDetails->addTab(tsTaskResources, QStringLiteral("Task Resources"));
    edtResourceName = component<TButtonEdit>(QStringLiteral("edtResourceName"));
    followActionDataSet(qryTemplateResources_);
    watchPendingChanges(qryTemplateResources_);

    // The signal is connected after the three tabs are in, because QTabWidget already emits
    // currentChanged when the first tab is added, and the handler would then run on a half-built
    // page.
    pageLayout->addWidget(pcTaskDetails);
    // A change of tab saves the task being edited.
    connect(pcTaskDetails, &QTabWidget::currentChanged, this, [this] {
        core::RunHandler([this] {
            if (qryTemplateTasks_->isEditing())
                common::PostDataSetWithRetry(*qryTemplateTasks_);
            // The task is posted first, as a resource belongs to it by name. A resource in edit is
            // posted only when the user has left its tab; on arrival at that tab it may stay in
            // edit.
            if (qryTemplateResources_->isEditing() && pcTaskDetails->currentWidget() != tsTaskResources)
                common::PostDataSetWithRetry(*qryTemplateResources_);
        });
        titleTaskGroups();
        // The data set that the buttons act on depends on the current tab, so they are refreshed
        // after each turn.
        updateActions();
    });
}

void TfrmJobTemplates::buildLineEditors()
{
    cbxLineType = component<TDBComboBox>(QStringLiteral("cbxLineType"));
    edtLineUnit = component<TButtonEdit>(QStringLiteral("edtLineUnit"));
    m_codeEditor = std::make_unique<ButtonEditorItem>();
    // The address of this screen is part of the name, so two screens alive at the same time do not
    // share one registered item, whose click handler captures a single screen.
    m_codeEditor->name = kCodeEditorName + QString::number(quintptr(this));
    m_codeEditor->buttonCaptions = QStringList{QString()};
    m_codeEditor->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { chooseLineCode(); }); };
    registerButtonEditorItem(m_codeEditor.get());
    edtLineCode = component<TButtonEdit>(QStringLiteral("edtLineCode"));
    if (edtLineCode) {
        // The button now comes from the registered item, so the captions and the lookup number
        // that the spec gave this editor are cleared before the item is set.
        edtLineCode->buttonCaptions.clear();
        edtLineCode->setTag(0);
        edtLineCode->setRepositoryItem(m_codeEditor->name);
        edtLineCode->pressF3 = true;
    }
    if (auto *move = component<QPushButton>(QStringLiteral("btnLineTask")))
        connect(move, &QPushButton::clicked, this, [this] { core::RunHandler([this] { chooseLineTask(); }); });
}

// Sets up the three stages of a task edit: the change hook fills dependent fields while typing,
// beforePost refuses or tidies the row, and writeDependants brings the template lines into step in
// the task's transaction.
void TfrmJobTemplates::bindTasks()
{
    chain(qryTemplateTasks_->onFieldChange, [this](db::DataSet &Task, db::Field &F) {
        if (m_taskFieldChanging || !Task.isEditing())
            return;
        // Setting fields below calls this same hook again. The flag makes those inner calls return
        // at once, and the scope guard resets it even when a lookup throws.
        m_taskFieldChanging = true;
        const auto done = qScopeGuard([this] { m_taskFieldChanging = false; });
        const QString name = F.name().toUpper();
        if (name == kTaskName) {
            QString description = Task.fieldByName(QStringLiteral("TASKDESCRIPTION")).asString();
            QString department = Task.fieldByName(QStringLiteral("DEPARTMENTCODE")).asString();
            // The present description and department go in, and whatever the call leaves in the
            // two variables is written back. If it changes neither, the task keeps its own values.
            documents::GetTaskNameDetails(F.asString(), description, department);
            Task.fieldByName(QStringLiteral("TASKDESCRIPTION")).setValue(description);
            Task.fieldByName(QStringLiteral("DEPARTMENTCODE")).setValue(department);
        } else if (name == kBillCode && !F.asString().trimmed().isEmpty()) {
            const TaskBillDetails bill = GetTaskBillDetails(F.asString());
            Task.fieldByName(kBillUnit).setValue(bill.Unit);
            Task.fieldByName(kBillDescription).setValue(bill.Description);
        }
    });
    // The insert flag and the old name go along with the new one, so that the check can tell a new
    // task, a renamed one and an unchanged one apart. The refusal is thrown before the bill fields
    // are cleared, so a refused task keeps what was typed.
    qryTemplateTasks_->beforePost = [this](db::DataSet &Task) {
        const bool inserting = Task.state() == db::DataSetState::Insert;
        const QString refusal = TemplateTaskSaveRefusal(
            templateCode(), Task.fieldByName(kTaskName).asString(), Task.fieldByName(kLineMode).asString(),
            Task.fieldByName(kBillCode).asString(), inserting, Task.fieldByName(kTaskName).oldValue().toString());
        if (!refusal.isEmpty())
            throw core::RecordRefused(refusal);
        // A task that takes many lines has no task bill of its own.
        if (!documents::IsSingleTaskBillLink(Task.fieldByName(kLineMode).asString()))
            for (const QString &f : {kBillCode, kBillUnit, kBillDescription})
                Task.fieldByName(f).clear();
    };
    // The task bill line (or the lines of a task whose mode changed) goes
    // with the task's own write: a refused line leaves the task in edit and
    // its lines as they were.
    qryTemplateTasks_->writeDependants = [this](db::SqlDataSet &Task, bool Deleting) {
        if (Deleting)
            return;
        const bool inserting = Task.state() == db::DataSetState::Insert;
        // On an insert each field counts as changed, because there is no stored row to compare
        // with. On an edit the current value is compared with the stored one.
        const auto changed = [&](const QString &f) {
            return inserting || Task.fieldByName(f).value() != Task.fieldByName(f).oldValue();
        };
        const QString code = templateCode();
        const QString name = Task.fieldByName(kTaskName).asString();
        const bool single = documents::IsSingleTaskBillLink(Task.fieldByName(kLineMode).asString());
        if (single && !Task.fieldByName(kBillCode).asString().trimmed().isEmpty()) {
            // The line is rewritten only when something it is built from has changed. Raising the
            // bill quantity from 1 to 3 writes it again; editing just the task's instructions
            // leaves it alone.
            if (changed(kBillCode) || changed(kBillQty) || changed(kBillUnit) || changed(kBillDescription)
                || changed(kLineMode))
                WriteTemplateTaskBillLine(code, name, Task.fieldByName(kBillCode).asString(),
                                          Task.fieldByName(kBillUnit).asString(),
                                          Task.fieldByName(kBillDescription).asString(),
                                          Task.fieldByName(kBillQty).asDouble(), Task.updateTransaction());
        } else if (changed(kLineMode)) {
            // Reached when the task has no bill to write and its mode has changed. Turning a
            // single-bill task into one with many lines, for instance, has its bill code cleared
            // by beforePost, so the test above fails and the old bill line is deleted in the same
            // transaction.
            DeleteTemplateLines(code, name, Task.updateTransaction());
        }
    };
    // Coming back to the Tasks page reads the tasks again: the task shown
    // before stays the current one.
    chain(qryTemplateTasks_->beforeClose, [this](db::DataSet &Task) {
        // Remembers the name and not the row number, since the tasks may come back in another
        // order or number. A close without a current row keeps the name remembered before.
        if (Task.isActive() && Task.recNo() >= 0)
            m_lastTask = Task.fieldByName(kTaskName).asString();
    });
    connect(qryTemplateTasks_, &db::DataSet::currentRowChanged, this, [this] { titleTaskGroups(); });
    connect(qryTemplateTasks_, &db::DataSet::opened, this, [this] { titleTaskGroups(); });
    // Only a single-task-bill task takes a task bill.
    m_taskRules = new TEnablingRules(this, qryTemplateTasks_);
    // The bill unit is not a target because the panel shows it read only; it is filled from the
    // bill code.
    m_taskRules->add({.targets = {QStringLiteral("edtTaskBillCode"), QStringLiteral("edtTaskBillQty"),
                              QStringLiteral("edtTaskBillDescription")},
                  .effect = RuleEffect::Enable,
                  .fields = {kLineMode},
                  .predicate = [](db::DataSet &d) {
                      return documents::IsSingleTaskBillLink(d.fieldByName(kLineMode).asString());
                  }});
}

// Index is the number of the lines page: 0 is a new task, anything else is treated as a new line
// of the current task.
void TfrmJobTemplates::newLineDefaults(int Index, db::DataSet &Row)
{
    const QString code = templateCode();
    if (Index == 0) {
        Row.fieldByName(QStringLiteral("TASKSEQUENCE")).setValue(documents::GetNextTemplateTaskSequence(code));
        Row.fieldByName(QStringLiteral("DURATIONSCALE")).setValue(QStringLiteral("Hours"));
        Row.fieldByName(kLineMode).setValue(documents::kSingleTaskBillLink);
        Row.fieldByName(kBillQty).setValue(1);
        return;
    }
    Row.fieldByName(kTemplateCode).setValue(code);
    Row.fieldByName(QStringLiteral("LINENUMBER")).setValue(documents::GetNextTemplateLineNumber(code));
    // The change hook would answer the new line type by clearing the line's code fields. The flag
    // holds it off, and because the hook then does not refresh the editors either,
    // applyLineEditors is called directly below.
    m_lineFieldChanging = true;
    const auto done = qScopeGuard([this] { m_lineFieldChanging = false; });
    const QString type = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 DEFAULTLINETYPE as F from JOBRULES"), {})
            .value(QStringLiteral("F")));
    // The default type is used only if the current task's mode offers it; otherwise the line type
    // is left for the user to choose.
    if (TemplateLineTypes(taskIsSingleTaskBill()).contains(type))
        Row.fieldByName(kCodeType).setValue(type);
    applyLineEditors();
    // This test relies on applyLineEditors having just run, since that call decides whether the
    // code box is enabled for the new line.
    if (edtLineCode && edtLineCode->isEnabled())
        edtLineCode->setFocus();
}

void TfrmJobTemplates::bindLines()
{
    chain(qryTemplateLines_->onFieldChange, [this](db::DataSet &Line, db::Field &F) {
        if (m_lineFieldChanging || !Line.isEditing())
            return;
        m_lineFieldChanging = true;
        const auto done = qScopeGuard([this] { m_lineFieldChanging = false; });
        const QString name = F.name().toUpper();
        if (name == kCodeType) {
            // A code belongs to its type, so a new type empties it along with the catalogue name.
            // The editors follow, as the type decides which of them can be used. The flag keeps
            // these writes from being taken for a code typed by the user.
            ClearTemplateLineCode(Line);
            Line.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).clear();
            applyLineEditors();
        } else if (name == kLineCode) {
            FillTemplateLineFromCode(Line);
        }
    });
    connect(qryTemplateLines_, &db::DataSet::currentRowChanged, this, [this] { applyLineEditors(); });
    connect(qryTemplateLines_, &db::DataSet::opened, this, [this] { applyLineEditors(); });
}

// A new resource copies template code and task name from the rows shown at that moment, so a task
// must be current when it is added.
void TfrmJobTemplates::bindResources()
{
    chain(qryTemplateResources_->onNewRecord, [this](db::DataSet &Row) {
        Row.fieldByName(kTemplateCode).setValue(templateCode());
        Row.fieldByName(kTaskName).setValue(text(qryTemplateTasks_, kTaskName));
        Row.fieldByName(kResourceType).setValue(QStringLiteral("Employee"));
    });
    // No flag is needed here: clearing the name calls the hook again, but for a field that the
    // first test turns away. The name is cleared because it was picked from the list of the former
    // type.
    chain(qryTemplateResources_->onFieldChange, [this](db::DataSet &Row, db::Field &F) {
        if (F.name().toUpper() != kResourceType || !Row.isEditing())
            return;
        Row.fieldByName(kResourceName).clear();
        applyResourceLookup();
    });
    connect(qryTemplateResources_, &db::DataSet::currentRowChanged, this, [this] { applyResourceLookup(); });
}

// The editor's tag holds the number of its lookup. An empty type, as when there is no current
// resource, gets the same lookup as Employee, which is also the type a new resource starts with.
void TfrmJobTemplates::applyResourceLookup()
{
    if (edtResourceName)
        edtResourceName->setTag(text(qryTemplateResources_, kResourceType) == QStringLiteral("Employee")
                                        || text(qryTemplateResources_, kResourceType).isEmpty()
                                    ? 1040
                                    : 1052);
}

// Works out the state of the line panel from two values, the task's mode and the line's type. It
// has to run after a change to either, which is why row changes, openings, type changes and
// titleTaskGroups all end in it.
void TfrmJobTemplates::applyLineEditors()
{
    const bool single = taskIsSingleTaskBill();
    if (cbxLineType)
        cbxLineType->setValues(TemplateLineTypes(single));
    const QString type = text(qryTemplateLines_, kCodeType);
    // A single-task-bill task's one line follows its task: only its notes
    // may be written here.
    if (QWidget *entry = component<QWidget>(QStringLiteral("pnlLineEntry")))
        for (QWidget *w : entry->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->objectName() != QStringLiteral("memLineNotes"))
                w->setEnabled(!single);
    // These settings must come after the loop, which enables or disables the whole panel by mode
    // alone. In a many-line task an Item Code line has code and unit open, while a Labour Code
    // line keeps the code open but has the unit disabled and its button hidden. A catalogue line's
    // code is read only, as it comes from the catalogue pick.
    if (edtLineCode) {
        edtLineCode->setEnabled(!single && type != kTaskBillCodeType);
        edtLineCode->setReadOnly(type == kCatalogueCodeType);
    }
    if (edtLineUnit) {
        edtLineUnit->setEnabled(!single && type == QStringLiteral("Item Code"));
        edtLineUnit->setButtonVisible(0, type == QStringLiteral("Item Code"));
    }
}

// Puts the current task into the frame titles. Task INSPECT with sequence 10 gives "Task Name:
// INSPECT" on the two tabs and "Task Name: INSPECT [10]" over the lines.
void TfrmJobTemplates::titleTaskGroups()
{
    const QString name = text(qryTemplateTasks_, kTaskName);
    if (gbTaskInstructions)
        gbTaskInstructions->setTitle(kTaskNamePrefix + name);
    if (gbTaskResources)
        gbTaskResources->setTitle(kTaskNamePrefix + name);
    if (auto *lines = component<QGroupBox>(QStringLiteral("gbLines")))
        lines->setTitle(kTaskNamePrefix + name + QStringLiteral(" [")
                        + text(qryTemplateTasks_, QStringLiteral("TASKSEQUENCE")) + QStringLiteral("]"));
    // A different task can mean a different line mode, so the line editors are worked out again
    // with the titles.
    applyLineEditors();
}

// Called with the number of the lines page that has come up. On the tasks page the earlier task is
// found again before the resources are opened, so that their first read is already for that task.
void TfrmJobTemplates::linesShown(int Index)
{
    if (Index == 0)
        core::RunHandler([this] {
            if (!m_lastTask.isEmpty())
                qryTemplateTasks_->locate(kTaskName, m_lastTask);
            if (!qryTemplateResources_->isActive())
                qryTemplateResources_->open();
        });
    titleTaskGroups();
    updateActions();
}

// Checks the header entry only and passes other data sets on to the base class. A refusal is shown
// here and reported as false, whereas a refused task throws from beforePost. The base checks still
// run once the template's own check has passed.
bool TfrmJobTemplates::validateEntry(db::DataSet &entry)
{
    if (&entry != qryMasterEntry_)
        return TRecordScreen::validateEntry(entry);
    const QString refusal = TemplateSaveRefusal(entry.fieldByName(kTemplateCode).asString(),
                                                entry.state() == db::DataSetState::Insert);
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, ui::MsgKind::Error, ui::BtnOK);
        return false;
    }
    return TRecordScreen::validateEntry(entry);
}

// Add, Save, Cancel and Delete work on the resources while their tab is current on the tasks page,
// and otherwise on the base class's choice. The pointer test lets this be asked before the tabs
// exist.
db::SqlDataSet *TfrmJobTemplates::actionDataSet() const
{
    if (linesPageShown() == 0 && pcTaskDetails && pcTaskDetails->currentWidget() == tsTaskResources)
        return qryTemplateResources_;
    return TRecordScreen::actionDataSet();
}

// The base class runs first and sets the usual states; the rule for single-bill tasks then
// overrides them.
void TfrmJobTemplates::updateActions()
{
    TRecordScreen::updateActions();
    // The one line of a single-task-bill task is the task's: no line is
    // added, saved, given up or deleted here.
    const bool fixedLines = linesPageShown() == 1 && taskIsSingleTaskBill();
    for (TAction *a : {acAdd, acSave, acCancel, acDelete})
        if (a) {
            // Visibility is set both ways, so the buttons return when the user moves to a
            // many-line task or another page. Enabling is only ever taken away here, which leaves
            // the base class's decision standing in the other cases.
            a->setVisible(!fixedLines);
            if (fixedLines)
                a->setEnabled(false);
        }
}

// Fills the code of the current line from the pick that suits its type. There are two ways
// through: a catalogue pick writes several fields at once, while the other types set just the code
// and let the change hook fill in the rest.
void TfrmJobTemplates::chooseLineCode()
{
    db::SqlDataSet &l = *qryTemplateLines_;
    if (!l.isActive() || taskIsSingleTaskBill())
        return;
    const QString type = text(&l, kCodeType);
    QString chosen;
    if (type == kCatalogueCodeType) {
        const documents::TCatalogueLineChoice c = documents::PickCatalogueLine(QString());
        if (!c.Chosen)
            return;
        // The row goes into edit only after something was chosen, so a cancelled pick leaves no
        // pending change.
        common::EnsureDataSetEditing(l);
        // The catalogue choice brings its own description and unit. Without the flag, setting type
        // or code would start the change hook, which could clear or refill the fields being
        // written.
        m_lineFieldChanging = true;
        const auto done = qScopeGuard([this] { m_lineFieldChanging = false; });
        ApplyTemplateCatalogueLine(l, {.UseLinkedItem = c.UseLinkedItem,
                                       .LinkedItem = c.LinkedItem,
                                       .CatalogueName = c.CatalogueName,
                                       .Code = c.Code,
                                       .Description = c.Description,
                                       .Unit = c.Unit});
        applyLineEditors();
    } else {
        const int lookup = lineCodeLookup(type);
        if (!lookup)
            return;
        chosen = documents::LookupLineCode(lookup, edtLineCode);
        if (chosen.isEmpty())
            return;
        common::EnsureDataSetEditing(l);
        // The flag is left unset here, so this assignment runs the change hook and
        // FillTemplateLineFromCode completes the line from the code.
        l.fieldByName(kLineCode).setValue(chosen);
    }
    if (auto *qty = component<QWidget>(QStringLiteral("edtTemplateQty")))
        qty->setFocus();
}

// Moves the current line to another task of the same template. Only tasks in the many-line mode
// are offered, since the line of a single-bill task is written from the task itself, and for the
// same reason a line cannot be moved away from such a task.
void TfrmJobTemplates::chooseLineTask()
{
    db::SqlDataSet &l = *qryTemplateLines_;
    if (!l.isActive() || l.recNo() < 0 || taskIsSingleTaskBill())
        return;
    QString chosen;
    common::LookupRecord(QStringLiteral("TEMPLATETASKS"), QStringLiteral("TASKDESCRIPTION,TASKNAME,TASKSEQUENCE"),
                         QStringLiteral("T,T,T,"), QStringLiteral("Description,Task Name,Sequence,"), kTaskName,
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Task"), QString(),
                         QStringLiteral("TEMPLATECODE = :TEMPLATECODE and TASKTOJOBLINES = :MODE"),
                         QStringLiteral("TASKSEQUENCE"), QString(), kTaskName, QString(), -1, chosen,
                         {{kTemplateCode, templateCode()}, {QStringLiteral("MODE"), documents::kMultipleJobLinesLink}});
    // Keeps the part before the first semicolon, so a result such as "INSPECT;10" becomes
    // "INSPECT". An empty result means nothing was chosen and the line stays untouched.
    chosen = chosen.section(QLatin1Char(';'), 0, 0);
    if (chosen.trimmed().isEmpty())
        return;
    // Only the task name changes and the line remains in edit. Because the lines are selected by
    // task name, it appears under its new task once it has been posted and the lines are read
    // again.
    common::EnsureDataSetEditing(l);
    l.fieldByName(kTaskName).setValue(chosen);
}

// Null until the screen has been opened and again after it is destroyed, so callers have to test
// the result.
TfrmJobTemplates *OpenJobTemplatesScreen()
{
    return frmJobTemplates.data();
}

void ShowJobTemplates()
{
    common::OpenScreen(frmJobTemplates);
}

// Makes the screen available by name, so that it can be opened without including its header. The
// routine ignores its arguments and returns an empty QVariant.
void RegisterJobTemplateScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowJobTemplates"), [](const QVariantList &) {
        ShowJobTemplates();
        return QVariant();
    });
}

} // namespace jobs
