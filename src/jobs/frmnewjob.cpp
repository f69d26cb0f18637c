/*
 * Runs the dialog that creates a job order or quote from scratch, from a template, as a copy of
 * another order, or as a quote revision. Its editors are bound to one appended header row, one
 * appended task row and an in-memory resource table; the first two are not posted here but read
 * out by jobValues and handed to CreateNewJobOrder. Field changes drive the rest: the job type
 * sets style, status, numbering and template, and the customer sets the addresses. Callers and
 * dialog share one JobCreationContext, which must be filled before the dialog is constructed.
 */
#include "jobs/frmnewjob.h"

#include "jobs/jobcopy.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "documents/creditstatus.h"
#include "documents/deliveryops.h"
#include "documents/document.h"
#include "documents/documentservices.h"
#include "documents/jobtasks.h"
#include "documents/orderheaderfields.h"
#include "common/rowreads.h"
#include "documents/workingtime.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace jobs {

namespace {

// These texts are compared with the JOBSTYLE value of the header, so they must match the stored
// styles letter for letter. The first two also serve as the caption of the asset editor.
const QString kStyleCompanyAsset = QStringLiteral("Company Asset");
const QString kStyleCustomerAsset = QStringLiteral("Customer Asset");
const QString kStyleRental = QStringLiteral("Rental");

bool isAssetStyle(const QString &Style)
{
    return IsAssetJobStyle(Style);
}

// Reads a column of the current row as text and gives an empty string for a null set, a closed
// set, a set without a current row or an unknown column. The change handlers rely on this, because
// they test for blank text instead of checking the set first.
QString newJobText(db::DataSet *Set, const char *Column)
{
    db::Field *f = Set && Set->isActive() && Set->recNo() >= 0 ? Set->findField(QLatin1String(Column)) : nullptr;
    return f ? f->asString() : QString();
}

// Puts the set into edit state if needed and then writes the value. The write also runs the set's
// onFieldChange, so storing CUSTOMER or JOBTYPE through here starts the same follow-up work as
// typing it.
void setNewJobValue(db::DataSet *Set, const char *Column, const QVariant &Value)
{
    if (!Set->isEditing())
        Set->edit();
    Set->fieldByName(QLatin1String(Column)).setValue(Value);
}


// The object name is set along with the binding, and the editor reads and writes the field of the
// current row. Two editors bound to the same column therefore show the same value.
ui::TDBEdit *boundEdit(QWidget *Parent, const char *Name, db::DataSet *Set, const char *Column)
{
    auto *e = new ui::TDBEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setDataBinding(Set, QLatin1String(Column));
    return e;
}

// The lookup number is kept in the widget's tag. It is not fixed: ApplyJobStyleLookups, the copy
// choices and the resource type replace it later, and btnOKClick reads the customer's tag to
// decide what to check.
ui::TButtonEdit *boundLookup(QWidget *Parent, const char *Name, db::DataSet *Set, const char *Column, int Lookup)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditTwoButtonLookup);
    e->setTag(Lookup);
    e->setDataBinding(Set, QLatin1String(Column));
    return e;
}

ui::TDBComboBox *boundCombo(QWidget *Parent, const char *Name, db::DataSet *Set, const char *Column,
                            const QStringList &Values)
{
    auto *c = new ui::TDBComboBox(Parent);
    c->setObjectName(QLatin1String(Name));
    c->setValues(Values);
    c->setDataBinding(Set, QLatin1String(Column));
    return c;
}

QPushButton *namedButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

} // namespace

// One context lives for the whole program, built on the first call. Its fields outlast a dialog,
// so values left from an earlier job stay until they are set again.
JobCreationContext &jobCreationContext()
{
    static JobCreationContext context;
    return context;
}

// The order of the steps matters: the sets come first because the editors bind to them, then the
// pages, then bindEvents, and last the rows are appended. Appending fires the new-record and
// field-change handlers, which need both the events and the widgets in place.
TfrmNewJob::TfrmNewJob(QWidget *parent) : QDialog(parent)
{
    JobCreationContext &ctx = jobCreationContext();
    ctx.Dialog = this;
    setObjectName(QStringLiteral("frmNewJob"));
    setWindowTitle(QStringLiteral("Job Order Creation"));
    core::TdmModule *dm = core::dmModule();
    qryMasterEntry_ = new db::SqlDataSet(dm->IBDatabase, this);
    qryMasterEntry_->setObjectName(QStringLiteral("qryMasterEntry_"));
    qryMasterEntry_->setTransaction(dm->ReadTransaction);
    // The query supplies the columns of JOBHEADER; the row being edited is the one appended below.
    // It stays in memory, and its values leave through jobValues or CopyExistingJobOrder.
    qryMasterEntry_->setSelectSql(QStringLiteral("select * from JOBHEADER where SYSUNIQUEID = 0"));
    qryJobTasks_ = new db::SqlDataSet(dm->IBDatabase, this);
    qryJobTasks_->setObjectName(QStringLiteral("qryJobTasks_"));
    qryJobTasks_->setTransaction(dm->ReadTransaction);
    qryJobTasks_->setSelectSql(QStringLiteral("select first 1 * from JOBTASKS where SYSUNIQUEID = 0"));
    tblResource_ = new db::MemTable(this);
    tblResource_->setObjectName(QStringLiteral("tblResource_"));
    tblResource_->addField(QStringLiteral("ResourceType"), db::FieldType::VarChar, 10);
    tblResource_->addField(QStringLiteral("ResourceName"), db::FieldType::VarChar, 30);
    tblTemplatetasks_ = NewTemplateTasksTable(this);
    // The department is added to the shared table layout here. LoadTemplateTaskRows looks the
    // column up and fills it where it exists, so a table without it loads as well.
    tblTemplatetasks_->addField(QStringLiteral("DepartmentCode"), db::FieldType::VarChar, 20);
    tblTemplatetasks_->onNewRecord = [this](db::DataSet &row) { tblTemplatetasks_NewRecord(row); };

    auto *column = new QVBoxLayout(this);
    pcNewJob = new QTabWidget(this);
    pcNewJob->setObjectName(QStringLiteral("pcNewJob"));
    column->addWidget(pcNewJob);
    buildRequiredPage();
    buildTaskPage();
    buildResourcesPage();
    buildTemplateTasksPage();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = namedButton(this, "btnOK", QStringLiteral("Create Order"));
    // Enter in an editor presses "Create Order". Such a press is no pointer click, so btnOKClick
    // asks for confirmation before it creates the job.
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    cxButton1 = namedButton(this, "cxButton1", QStringLiteral("Create Quote"));
    // The tag tells the two create buttons apart. "Create Order" has no such property, which reads
    // as 0, while 1 makes btnOKClick create a quote.
    cxButton1->setProperty("tag", 1);
    btnCancel = namedButton(this, "btnCancel", QStringLiteral("Cancel"));
    for (QPushButton *b : {btnOK, cxButton1, btnCancel})
        buttons->addWidget(b);
    column->addLayout(buttons);
    // The events must be bound before the rows are appended below, otherwise
    // qryMasterEntry_NewRecord would not run and the header would start without dates, zero
    // amounts and default job type.
    bindEvents();

    // FormCreate: the header row and the single task.
    qryMasterEntry_->open();
    qryMasterEntry_->append();
    // With a single job type there is nothing to choose, so it replaces the default type that the
    // new-record handler took from the job rules. Writing it runs qryMasterEntry_JOBTYPEChange
    // again.
    if (common::CheckTableRowCount(QStringLiteral("JOBTYPES"), QStringLiteral("OnlyOne"))) {
        QString only;
        documents::GetOnlyJobType(only);
        setHeaderValue("JOBTYPE", only);
    }
    qryJobTasks_->open();
    // The dialog edits exactly one task. It starts with the system's default task name, and
    // qryJobTasks_BeforePost puts that name back if the user blanks it.
    qryJobTasks_->append();
    const QString taskName = core::GetSystemMasterValue(QStringLiteral("DEFAULTTASKNAME"));
    QString taskDescription, department;
    documents::GetTaskNameDetails(taskName, taskDescription, department);
    db::DataSet *t = qryJobTasks_;
    t->fieldByName(QStringLiteral("TASKSEQUENCE")).setValue(10);
    t->fieldByName(QStringLiteral("BOOKINGSTATUS"))
        .setValue(ctx.FromSchedule ? QStringLiteral("Booked In") : QStringLiteral("Not Booked In"));
    t->fieldByName(QStringLiteral("TASKNAME")).setValue(taskName);
    t->fieldByName(QStringLiteral("TASKDESCRIPTION")).setValue(taskDescription);
    t->fieldByName(QStringLiteral("TASKTOJOBLINES")).setValue(kMultipleJobLines);
    t->fieldByName(QStringLiteral("TASKBILLQTY")).setValue(1);
    tblResource_->open();
    // A job made from the schedule brings its times and its resource with it. The resource row can
    // be posted at once because name and type are both written first, as tblResource_BeforePost
    // demands.
    if (ctx.FromSchedule) {
        t->fieldByName(QStringLiteral("TASKSTART")).setValue(ctx.Start);
        t->fieldByName(QStringLiteral("TASKFINISH")).setValue(ctx.Finish);
        t->fieldByName(QStringLiteral("NOSCHEDULING")).setValue(0);
        tblResource_->append();
        tblResource_->fieldByName(QStringLiteral("ResourceName")).setValue(ctx.ResourceName);
        tblResource_->fieldByName(QStringLiteral("ResourceType")).setValue(ctx.ResourceType);
        tblResource_->post();
    } else if (!chbxTemplate->isChecked()) {
        // The default duration is used only when no schedule gave one and no template is ticked.
        // The job type's default template may have ticked the box during the append above, and its
        // own total duration must then stay.
        SetDefaultDuration();
    }
    // The three calls bring the widgets in line with the rows just made: the task bill editors,
    // the editors of the chosen mode, and the resource buttons.
    qryJobTasks_TASKTOJOBLINESChange();
    ApplyCreationMode();
    dsResourceStateChange();
    // The tab is hidden until the dialog shows; FormShow then reveals it again if the chosen
    // template is configured by task.
    pcNewJob->setTabVisible(pcNewJob->indexOf(tsTemplateTasks), false);
}

// The pointer is cleared only if it is still this dialog's. A dialog constructed later has put its
// own address there, and that one must survive the end of this one.
TfrmNewJob::~TfrmNewJob()
{
    if (jobCreationContext().Dialog == this)
        jobCreationContext().Dialog = nullptr;
}

// Both duration columns are written with m_settingDuration up, so that the field-change handler
// does not take them for an edit by the user. createJob moves the finish of a scheduled job only
// after a real edit.
void TfrmNewJob::SetDefaultDuration()
{
    double duration = 0;
    QString scale;
    documents::GetDefaultTaskDuration(duration, scale);
    m_settingDuration = true;
    setHeaderValue("ESTIMATEDDURATION", duration);
    setHeaderValue("DURATIONSCALE", scale);
    m_settingDuration = false;
}

// Builds the first page: the creation mode, the order group and the copy group. The groups are
// kept as gbOrder and gbCopy because ApplyCreationMode enables and disables their children as a
// whole.
void TfrmNewJob::buildRequiredPage()
{
    db::DataSet *h = qryMasterEntry_;
    tsRequiredInfo = new QWidget(pcNewJob);
    tsRequiredInfo->setObjectName(QStringLiteral("tsRequiredInfo"));
    auto *page = new QVBoxLayout(tsRequiredInfo);
    auto *modes = new QFormLayout;
    rbNew = new QRadioButton(QStringLiteral("Create New Job Order"), tsRequiredInfo);
    rbNew->setObjectName(QStringLiteral("rbNew"));
    rbNew->setChecked(true);
    rbCopy = new QRadioButton(QStringLiteral("Copy Existing Order"), tsRequiredInfo);
    rbCopy->setObjectName(QStringLiteral("rbCopy"));
    rbRevision = new QRadioButton(QStringLiteral("Create a Quote Revision from the Selected Quote"), tsRequiredInfo);
    rbRevision->setObjectName(QStringLiteral("rbRevision"));
    // This editor has no data binding. btnOKClick passes its text as the number of the quote to
    // revise, and it is read-only so that the user cannot turn it into another number.
    edtSelectedQuote = new ui::TDBEdit(tsRequiredInfo);
    edtSelectedQuote->setObjectName(QStringLiteral("edtSelectedQuote"));
    edtSelectedQuote->setReadOnly(true);
    edtSelectedQuote->setMaxLength(15);
    modes->addRow(rbNew);
    modes->addRow(rbCopy);
    modes->addRow(rbRevision);
    modes->addRow(QStringLiteral("Selected Quote Number"), edtSelectedQuote);
    edtOrderDate = new ui::TDBDateEdit(tsRequiredInfo);
    edtOrderDate->setObjectName(QStringLiteral("edtOrderDate"));
    edtOrderDate->setDataBinding(h, QStringLiteral("ORDERDATE"));
    edtRequiredDate = new ui::TDBDateEdit(tsRequiredInfo);
    edtRequiredDate->setObjectName(QStringLiteral("edtRequiredDate"));
    edtRequiredDate->setDataBinding(h, QStringLiteral("REQUIREDDATE"));
    edtRequestedTiming = boundEdit(tsRequiredInfo, "edtRequestedTiming", h, "REQUESTEDTIMING");
    modes->addRow(QStringLiteral("Order Date"), edtOrderDate);
    modes->addRow(QStringLiteral("Required Date"), edtRequiredDate);
    modes->addRow(QStringLiteral("Requested Time of Day"), edtRequestedTiming);
    // The copy choices stand beside the modes, so that the page keeps
    // within a 768 pixel high screen.
    auto *top = new QHBoxLayout;
    top->addLayout(modes);
    page->addLayout(top);

    auto *order = new QGroupBox(tsRequiredInfo);
    gbOrder = order;
    order->setObjectName(QStringLiteral("gbOrder"));
    auto *form = new QFormLayout(order);
    // The last argument is the lookup number stored as the tag. The customer starts with 1015 and
    // the asset with 3009, and ApplyJobStyleLookups replaces both once the job style is known.
    edtJobType = boundLookup(order, "edtJobType", h, "JOBTYPE", 1049);
    edtJobStyle = boundEdit(order, "edtJobStyle", h, "JOBSTYLE");
    edtJobStyle->setReadOnly(true);
    // edtCopyOrderNumber in the copy group is bound to the same ORDERNUMBER column. Whichever of
    // the two is typed in, the number is read from the header, so one of them must not be given a
    // column of its own without changing btnOKClick.
    edtOrderNumber = boundEdit(order, "edtOrderNumber", h, "ORDERNUMBER");
    lblCustomerCompany = new QLabel(QStringLiteral("Customer"), order);
    lblCustomerCompany->setObjectName(QStringLiteral("lblCustomerCompany"));
    edtCustomer = boundLookup(order, "edtCustomer", h, "CUSTOMER", 1015);
    edtPurchaseOrder = boundEdit(order, "edtPurchaseOrder", h, "PURCHASEREFERENCE");
    edtDescription = boundEdit(order, "edtDescription", h, "ORDERDESCRIPTION");
    chbxTemplate = new QCheckBox(QStringLiteral("Use a Template for this Job"), order);
    chbxTemplate->setObjectName(QStringLiteral("chbxTemplate"));
    // The template code is not a header column. It lives in this editor's text and is read through
    // templateCode, so code that puts a text in must also run
    // edtTemplatePropertiesEditValueChanged for the tasks and the duration to follow.
    edtTemplate = new ui::TButtonEdit(order);
    edtTemplate->setObjectName(QStringLiteral("edtTemplate"));
    edtTemplate->setRepositoryItem(core::kEditTwoButtonLookup);
    edtTemplate->setTag(1058);
    lblCustomerAsset = new QLabel(QStringLiteral("Customer Asset"), order);
    lblCustomerAsset->setObjectName(QStringLiteral("lblCustomerAsset"));
    edtAsset = boundLookup(order, "edtAsset", h, "PROJECTORASSET", 3009);
    edtAssetDescription = boundEdit(order, "edtAssetDescription", h, "PROJECTORASSETDESC");
    edtAssetDescription->setReadOnly(true);
    edtProject = boundLookup(order, "edtProject", h, "PROJECTNAME", 1054);
    edtProjectDescription = boundEdit(order, "edtProjectDescription", h, "PROJECTDESCRIPTION");
    memNotes = new ui::TDBMemo(order);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setDataBinding(h, QStringLiteral("ORDERNOTES"));
    memNotes->setMaximumHeight(60);
    edtEstimatedDuration = boundEdit(order, "edtEstimatedDuration", h, "ESTIMATEDDURATION");
    cbxDurationScale = boundCombo(order, "cbxDurationScale", h, "DURATIONSCALE",
                                  {QStringLiteral("Minutes"), QStringLiteral("Hours")});
    form->addRow(QStringLiteral("Job Type"), edtJobType);
    form->addRow(QStringLiteral("Job Style"), edtJobStyle);
    form->addRow(QStringLiteral("Order Number"), edtOrderNumber);
    form->addRow(lblCustomerCompany, edtCustomer);
    form->addRow(QStringLiteral("Purchase Order"), edtPurchaseOrder);
    form->addRow(QStringLiteral("Description"), edtDescription);
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(chbxTemplate);
    templateRow->addWidget(edtTemplate);
    form->addRow(templateRow);
    auto *assetRow = new QHBoxLayout;
    assetRow->addWidget(edtAsset);
    assetRow->addWidget(edtAssetDescription);
    form->addRow(lblCustomerAsset, assetRow);
    auto *projectRow = new QHBoxLayout;
    projectRow->addWidget(edtProject);
    projectRow->addWidget(edtProjectDescription);
    form->addRow(QStringLiteral("Project"), projectRow);
    form->addRow(QStringLiteral("Notes"), memNotes);
    auto *durationRow = new QHBoxLayout;
    durationRow->addWidget(edtEstimatedDuration);
    durationRow->addWidget(cbxDurationScale);
    form->addRow(QStringLiteral("Job Scheduling: Estimated Duration"), durationRow);
    page->addWidget(order);

    auto *copy = new QGroupBox(tsRequiredInfo);
    gbCopy = copy;
    copy->setObjectName(QStringLiteral("gbCopy"));
    auto *copyForm = new QFormLayout(copy);
    // Radio buttons exclude one another among the children of one parent. With the group box as
    // parent, choosing order or quote leaves the New, Copy and Revision choice on the page
    // untouched.
    rbCopyOrder = new QRadioButton(QStringLiteral("Order"), copy);
    rbCopyOrder->setObjectName(QStringLiteral("rbCopyOrder"));
    rbCopyOrder->setChecked(true);
    rbCopyQuote = new QRadioButton(QStringLiteral("Quote"), copy);
    rbCopyQuote->setObjectName(QStringLiteral("rbCopyQuote"));
    edtCopyOrderNo = new ui::TButtonEdit(copy);
    edtCopyOrderNo->setObjectName(QStringLiteral("edtCopyOrderNo"));
    edtCopyOrderNo->setRepositoryItem(core::kEditTwoButtonLookup);
    // 1075 is the lookup for copying an order, and 1117 replaces it when "Quote" is chosen.
    edtCopyOrderNo->setTag(1075);
    edtCopyOrderNumber = boundEdit(copy, "edtCopyOrderNumber", h, "ORDERNUMBER");
    edtCopyPoRef = boundEdit(copy, "edtCopyPoRef", h, "PURCHASEREFERENCE");
    cbxPricingMethod = new QComboBox(copy);
    cbxPricingMethod->setObjectName(QStringLiteral("cbxPricingMethod"));
    cbxPricingMethod->addItems({QStringLiteral("Existing Prices"), QStringLiteral("ReCalculate Prices")});
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(rbCopyOrder);
    kinds->addWidget(rbCopyQuote);
    copyForm->addRow(kinds);
    copyForm->addRow(QStringLiteral("Select Existing Order Number for Copy"), edtCopyOrderNo);
    copyForm->addRow(QStringLiteral("Order Number"), edtCopyOrderNumber);
    copyForm->addRow(QStringLiteral("Purchase Order"), edtCopyPoRef);
    copyForm->addRow(QStringLiteral("Pricing Method"), cbxPricingMethod);
    top->addWidget(copy, 0, Qt::AlignTop);
    pcNewJob->addTab(tsRequiredInfo, QStringLiteral("Required Information"));
}

// The editors are bound to the single task row. Most of the bill editors can be used only while
// the link between task and job lines is the single-bill one; qryJobTasks_TASKTOJOBLINESChange
// switches them.
void TfrmNewJob::buildTaskPage()
{
    db::DataSet *t = qryJobTasks_;
    tsTaskInfo = new QWidget(pcNewJob);
    tsTaskInfo->setObjectName(QStringLiteral("tsTaskInfo"));
    auto *form = new QFormLayout(tsTaskInfo);
    edtTaskName = boundLookup(tsTaskInfo, "edtTaskName", t, "TASKNAME", 1118);
    edtTaskDescription = boundEdit(tsTaskInfo, "edtTaskDescription", t, "TASKDESCRIPTION");
    cbxTaskToJobLines = boundCombo(tsTaskInfo, "cbxTaskToJobLines", t, "TASKTOJOBLINES", {kMultipleJobLines, kSingleTaskBill});
    edtTaskBillCode = boundLookup(tsTaskInfo, "edtTaskBillCode", t, "TASKBILLCODE", 1057);
    edtTaskBillDescription = boundEdit(tsTaskInfo, "edtTaskBillDescription", t, "TASKBILLDESCRIPTION");
    edtTaskBillUnit = boundLookup(tsTaskInfo, "edtTaskBillUnit", t, "TASKBILLUNIT", 1002);
    edtTaskBillQty = boundEdit(tsTaskInfo, "edtTaskBillQty", t, "TASKBILLQTY");
    edtTaskBillUnitPrice = boundEdit(tsTaskInfo, "edtTaskBillUnitPrice", t, "TASKBILLUNITPRICE");
    edtTaskBillTaxCode = boundLookup(tsTaskInfo, "edtTaskBillTaxCode", t, "TASKBILLTAXCODE", 1022);
    edtTaskBillAnalysisGroup = boundLookup(tsTaskInfo, "edtTaskBillAnalysisGroup", t, "TASKBILLANALYSISGROUP", 1027);
    memInstructions = new ui::TDBMemo(tsTaskInfo);
    memInstructions->setObjectName(QStringLiteral("memInstructions"));
    memInstructions->setDataBinding(t, QStringLiteral("TASKINSTRUCTIONS"));
    form->addRow(QStringLiteral("Task Name"), edtTaskName);
    form->addRow(QStringLiteral("Task Description"), edtTaskDescription);
    form->addRow(QStringLiteral("How Job Lines are related to this Task"), cbxTaskToJobLines);
    form->addRow(QStringLiteral("Task Bill Code"), edtTaskBillCode);
    form->addRow(QStringLiteral("Description"), edtTaskBillDescription);
    form->addRow(QStringLiteral("Unit"), edtTaskBillUnit);
    form->addRow(QStringLiteral("Qty"), edtTaskBillQty);
    form->addRow(QStringLiteral("Unit Price"), edtTaskBillUnitPrice);
    form->addRow(QStringLiteral("Tax Code"), edtTaskBillTaxCode);
    form->addRow(QStringLiteral("Analysis Group"), edtTaskBillAnalysisGroup);
    form->addRow(QStringLiteral("Instructions"), memInstructions);
    pcNewJob->addTab(tsTaskInfo, QStringLiteral("Task Information"));
}

// The grid and the two editors below it work on the same in-memory table. The editors are enabled
// only while a row is being added or changed, and the rows reach the job when jobValues reads
// them.
void TfrmNewJob::buildResourcesPage()
{
    tsResources = new QWidget(pcNewJob);
    tsResources->setObjectName(QStringLiteral("tsResources"));
    auto *page = new QVBoxLayout(tsResources);
    grdResources = new ui::TGridDBTableView(QStringLiteral("grdResources"), tsResources);
    grdResources->setDataSet(tblResource_);
    grdResources->addColumn(QStringLiteral("ResourceType"), QStringLiteral("Resource Type"), 120);
    grdResources->addColumn(QStringLiteral("ResourceName"), QStringLiteral("Resource Name"), 220);
    page->addWidget(grdResources);
    auto *editors = new QFormLayout;
    cbxResourceType = boundCombo(tsResources, "cbxResourceType", tblResource_, "ResourceType",
                                 {QStringLiteral("Employee"), QStringLiteral("Asset")});
    edtResourceName = boundLookup(tsResources, "edtResourceName", tblResource_, "ResourceName", 1040);
    editors->addRow(QStringLiteral("Resource Type"), cbxResourceType);
    editors->addRow(QStringLiteral("Resource Name"), edtResourceName);
    page->addLayout(editors);
    auto *buttons = new QHBoxLayout;
    btnAdd = namedButton(tsResources, "btnAdd", QStringLiteral("Add"));
    btnSave = namedButton(tsResources, "btnSave", QStringLiteral("Save"));
    btnDelete = namedButton(tsResources, "btnDelete", QStringLiteral("Delete"));
    btnCancelResource = namedButton(tsResources, "btnCancelResource", QStringLiteral("Cancel"));
    for (QPushButton *b : {btnAdd, btnSave, btnDelete, btnCancelResource}) {
        // In a dialog a push button takes Enter by default. Without this, Enter could press one of
        // these buttons instead of "Create Order".
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    page->addLayout(buttons);
    pcNewJob->addTab(tsResources, QStringLiteral("Resources"));
    // Ties a key to an action of this page. The shortcut works only while the focus is inside the
    // page, so Escape there cancels the resource row, whereas on another page it closes the dialog
    // in the way of QDialog.
    const auto key = [this](const QKeySequence &Seq, void (TfrmNewJob::*Handler)()) {
        auto *s = new QShortcut(Seq, tsResources);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, Handler] { core::RunHandler([this, Handler] { (this->*Handler)(); }); });
    };
    key(QKeySequence(Qt::Key_Insert), &TfrmNewJob::acAddExecute);
    key(QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmNewJob::acSaveExecute);
    key(QKeySequence(Qt::Key_Escape), &TfrmNewJob::acCancelExecute);
    key(QKeySequence(Qt::Key_Delete), &TfrmNewJob::acDeleteExecute);
}

void TfrmNewJob::buildTemplateTasksPage()
{
    tsTemplateTasks = new QWidget(pcNewJob);
    tsTemplateTasks->setObjectName(QStringLiteral("tsTemplateTasks"));
    auto *page = new QVBoxLayout(tsTemplateTasks);
    DBEntryView = NewTemplateTasksView(tblTemplatetasks_, tsTemplateTasks);
    DBEntryView->addColumn(QStringLiteral("DepartmentCode"), QStringLiteral("Department"), 100);
    // Every column of the tasks shows without scrolling sideways: the
    // dialog grows to the grid's width.
    int columnsWidth = 0;
    // The declared widths are 80 + 90 + 70 + 120 + 200 + 200 from NewTemplateTasksView and 100 for
    // the department, 860 pixels in all. The frame, a visible row header and the scroll bar are
    // added on top, or the last column would be cut by their width.
    for (int i = 0; i < DBEntryView->columnCount(); ++i)
        columnsWidth += DBEntryView->columnWidth(i);
    DBEntryView->setMinimumWidth(columnsWidth + 2 * DBEntryView->frameWidth()
                                 + (DBEntryView->verticalHeader()->isVisible() ? DBEntryView->verticalHeader()->width() : 0)
                                 + DBEntryView->verticalScrollBar()->sizeHint().width());
    // Enter ends a multiplier typed into the grid: it presses no "Create
    // Order" that would take the value it had before.
    DBEntryView->installEventFilter(this);
    page->addWidget(DBEntryView);
    auto *buttons = new QHBoxLayout;
    btnCheckAll = namedButton(tsTemplateTasks, "btnCheckAll", QStringLiteral("Select All Tasks"));
    btnClearAll = namedButton(tsTemplateTasks, "btnClearAll", QStringLiteral("De-Select All Tasks"));
    for (QPushButton *b : {btnCheckAll, btnClearAll}) {
        // As on the resource page, Enter must not press these buttons, since that would change the
        // selection of the whole list.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    page->addLayout(buttons);
    pcNewJob->addTab(tsTemplateTasks, QStringLiteral("Template Tasks"));
}

// Connects the sets and the widgets to their handlers. Work started from the widgets goes, with
// few exceptions, through core::RunHandler, while the handlers of the sets run directly inside the
// write that caused them.
void TfrmNewJob::bindEvents()
{
    qryMasterEntry_->onNewRecord = [this](db::DataSet &ds) { qryMasterEntry_NewRecord(ds); };
    // The handler runs for writes by the program as well as for typing. One write can set off
    // others: JOBTYPE writes JOBSTYLE, which shows or hides the asset editors, and an asset can
    // write CUSTOMER, which fills the addresses.
    qryMasterEntry_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        const QString name = f.name();
        if (name == QLatin1String("JOBTYPE"))
            qryMasterEntry_JOBTYPEChange();
        else if (name == QLatin1String("CUSTOMER"))
            qryMasterEntry_CUSTOMERChange();
        else if (name == QLatin1String("PROJECTORASSET"))
            qryMasterEntry_PROJECTORASSETChange();
        else if (name == QLatin1String("JOBSTYLE"))
            edtJobStylePropertiesChange();
        else if ((name == QLatin1String("ESTIMATEDDURATION") || name == QLatin1String("DURATIONSCALE"))
                 && !m_settingDuration)
            m_durationEdited = true;
    };
    qryJobTasks_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        const QString name = f.name();
        if (name == QLatin1String("TASKNAME"))
            qryJobTasks_TASKNAMEChange();
        else if (name == QLatin1String("TASKTOJOBLINES"))
            qryJobTasks_TASKTOJOBLINESChange();
        else if (name == QLatin1String("TASKBILLCODE"))
            qryJobTasks_TASKBILLCODEChange();
        else if (name == QLatin1String("TASKBILLQTY"))
            qryJobTasks_TASKBILLQTYChange();
    };
    tblResource_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (f.name() == QLatin1String("ResourceType"))
            tblResource_ResourceTypeChange();
    };
    tblResource_->beforePost = [this](db::DataSet &) { tblResource_BeforePost(); };
    // The five events share one type, so a list of member pointers can give them the same handler.
    // After each of these changes of state the resource buttons are set anew, whoever caused the
    // change.
    for (const auto handler : {&db::DataSet::afterInsert, &db::DataSet::afterPost, &db::DataSet::afterCancel,
                               &db::DataSet::afterDelete, &db::DataSet::afterEdit})
        tblResource_->*handler = [this](db::DataSet &) { dsResourceStateChange(); };
    // Each lookup's handler runs on the value typed and, the same, on a
    // value chosen with its lookup button, F3 or its type-ahead list.
    const std::pair<ui::TButtonEdit *, void (TfrmNewJob::*)()> lookups[] = {
        {edtCustomer, &TfrmNewJob::edtCustomerPropertiesEditValueChanged},
        {edtAsset, &TfrmNewJob::edtAssetPropertiesEditValueChanged},
        {edtProject, &TfrmNewJob::edtProjectPropertiesEditValueChanged},
        {edtTemplate, &TfrmNewJob::edtTemplatePropertiesEditValueChanged},
        {edtCopyOrderNo, &TfrmNewJob::edtCopyOrderNoPropertiesChange}};
    // The structured binding is copied into a capture of its own name, because lambdas could not
    // capture such a binding directly before C++20.
    for (const auto &[edit, handler] : lookups)
        connect(edit, &ui::TButtonEdit::valueChosen, this,
                [this, handler = handler] { core::RunHandler([this, handler] { (this->*handler)(); }); });
    // Customer and asset react to each keystroke, as textEdited is sent only for typing and not
    // for texts set by the program. The project waits until its editor is left, which saves a read
    // of the project table for each letter.
    connect(edtCustomer, &QLineEdit::textEdited, this,
            [this] { core::RunHandler([this] { edtCustomerPropertiesEditValueChanged(); }); });
    connect(edtAsset, &QLineEdit::textEdited, this,
            [this] { core::RunHandler([this] { edtAssetPropertiesEditValueChanged(); }); });
    connect(edtProject, &QLineEdit::editingFinished, this,
            [this] { core::RunHandler([this] { edtProjectPropertiesEditValueChanged(); }); });
    connect(edtCopyOrderNo, &QLineEdit::editingFinished, this, [this] {
        // editingFinished can also come when nothing was typed. The modified flag lets only a
        // changed number through, because reading the source order again would wipe a new order
        // number already typed. The flag is lowered first so that a second signal does not repeat
        // the work.
        if (edtCopyOrderNo->isModified()) {
            edtCopyOrderNo->setModified(false);
            core::RunHandler([this] { edtCopyOrderNoPropertiesChange(); });
        }
    });
    // A typed template code is taken as the editor is left.
    connect(edtTemplate, &QLineEdit::editingFinished, this, [this] {
        // Loading the tasks again would lose the ticks and multipliers already set, so an
        // unchanged template code is left alone.
        if (edtTemplate->isModified()) {
            edtTemplate->setModified(false);
            core::RunHandler([this] { edtTemplatePropertiesEditValueChanged(); });
        }
    });
    connect(chbxTemplate, &QCheckBox::toggled, this,
            [this](bool) { core::RunHandler([this] { chbxTemplatePropertiesChange(); }); });
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCheckAllClick(true); }); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCheckAllClick(false); }); });
    const std::pair<QRadioButton *, void (TfrmNewJob::*)()> modes[] = {
        {rbNew, &TfrmNewJob::rbNewClick}, {rbCopy, &TfrmNewJob::rbCopyClick}, {rbRevision, &TfrmNewJob::rbRevisionClick},
        {rbCopyOrder, &TfrmNewJob::rbCopyOrderClick}, {rbCopyQuote, &TfrmNewJob::rbCopyQuoteClick}};
    // Switching modes toggles two buttons, one off and one on. Only the one going on runs its
    // handler, so a switch is handled once.
    for (const auto &[b, handler] : modes)
        connect(b, &QRadioButton::toggled, this, [this, handler = handler](bool on) {
            if (on)
                core::RunHandler([this, handler] { (this->*handler)(); });
        });
    // The common texts on the notes and the instructions.
    for (ui::TDBMemo *memo : {memNotes, memInstructions})
        common::OfferCommonTexts(memo);
    connect(pcNewJob, &QTabWidget::currentChanged, this, [this](int index) {
        // m_lastPage holds the page last accepted. The check applies only when the first page is
        // left; moving between the other pages is free.
        if (index == m_lastPage)
            return;
        if (m_lastPage == 0 && !pcNewJobPageChanging()) {
            // The signal is blocked while the tab is set back, otherwise the return to the first
            // page would run this handler again. m_lastPage stays 0, so the next attempt to leave
            // is checked too.
            const QSignalBlocker block(pcNewJob);
            pcNewJob->setCurrentIndex(0);
            return;
        }
        m_lastPage = index;
    });
    // Both create buttons share one handler and the same event filter, which notes whether the
    // press came from the pointer.
    for (QPushButton *b : {btnOK, cxButton1}) {
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this,
                [this, b] { core::RunHandler([this, b] { btnOKClick(b->property("tag").toInt()); }); });
    }
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acAddExecute(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acSaveExecute(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acDeleteExecute(); }); });
    connect(btnCancelResource, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acCancelExecute(); }); });
}

// Handles two things before the watched widgets do: Enter in the template grid, and the pointer on
// the create buttons. Other events pass on to QDialog unchanged.
bool TfrmNewJob::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBEntryView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The grid gets the key first, so the multiplier being typed is dealt with there.
            // Returning true then ends the event, and it does not climb to the dialog, where Enter
            // would press the default button.
            static_cast<QObject *>(DBEntryView)->event(event);
            event->accept();
            return true;
        }
    }
    // A press of the pointer on a create button: the click that follows
    // asks nothing. The flag is down again once the button is released.
    if (watched == btnOK || watched == cxButton1) {
        if (event->type() == QEvent::MouseButtonPress)
            btnOKMouseDown();
        else if (event->type() == QEvent::MouseButtonRelease)
            // The click comes with the release: the flag goes down after it.
            QTimer::singleShot(0, this, [this] { btnOKMouseUp(); });
    }
    return QDialog::eventFilter(watched, event);
}

// While this flag is up, btnOKClick creates the job without the question it asks after a key
// press.
void TfrmNewJob::btnOKMouseDown()
{
    jobCreationContext().PointerClick = true;
}

// A script keeps the flag as it is, so that a job made by a script is not interrupted by the
// confirmation.
void TfrmNewJob::btnOKMouseUp()
{
    if (!jobCreationContext().FromScript)
        jobCreationContext().PointerClick = false;
}


// Writes a header column through setNewJobValue, so the change handlers run. Around a duration set
// by the program, m_settingDuration has to be raised by the caller.
void TfrmNewJob::setHeaderValue(const char *Column, const QVariant &Value)
{
    setNewJobValue(qryMasterEntry_, Column, Value);
}

QVariant TfrmNewJob::headerValue(const char *Column) const
{
    return qryMasterEntry_->fieldByName(QLatin1String(Column)).value();
}

// Fills the header row as it is appended. It runs inside the constructor's append, after the pages
// are built.
void TfrmNewJob::qryMasterEntry_NewRecord(db::DataSet &Header)
{
    const JobCreationContext &ctx = jobCreationContext();
    // The amounts and flags start as 0 instead of null. A column that the table does not have is
    // skipped, because findField gives null for it.
    for (const char *c : {"ORIGINALORDERCOST", "ACTUALORDERCOST", "ORIGINALORDERAMOUNT", "ORIGINALTAXAMOUNT",
                          "ORIGINALTOTALAMOUNT", "TOBEINVOICEDNETTAMOUNT", "TOBEINVOICEDTAXAMOUNT",
                          "TOBEINVOICEDTOTALAMOUNT", "INVOICEDNETTAMOUNT", "INVOICEDTAXAMOUNT", "INVOICEDTOTALAMOUNT",
                          "RETENTIONACCUMULATEDVALUE", "RETENTIONACCUMULATEDTAX", "RETENTIONACTUALVALUE",
                          "CURRENTWIPVALUE", "COSTCALCULATEDTODATE", "COSTCALCULATEDTOTAL", "JOBPLANNEDCOSTS",
                          "JOBACTUALCOSTS", "JOBREMAININGCOSTS", "JOBPROJECTEDPRICE", "JOBPROJECTEDCOSTS",
                          "INVOICEDCOST", "RETENTIONAPPLIES", "RULESVALIDATED", "SKIPVALIDATION",
                          "COSTCALCULATEDOVERRIDE", "TIMECALCULATEDOVERRIDE", "HIGHERCOSTS", "HIGHERUSAGE",
                          "LOWERUSAGE", "HIGHERTIME", "LOWERTIME", "LOWERCOSTS"})
        if (db::Field *f = Header.findField(QLatin1String(c)))
            f->setValue(0);
    const QDate today = QDate::currentDate();
    Header.fieldByName(QStringLiteral("ORDERDATE")).setValue(today);
    // The required date is the order date plus the lead time in days from the job rules: with a
    // lead time of 7, an order of the 1st is required on the 8th, and with 0 on the same day.
    Header.fieldByName(QStringLiteral("REQUIREDDATE"))
        .setValue(today.addDays(core::GetSQLFieldAsInteger(QStringLiteral("JOBRULES"),
                                                           QStringLiteral("LEADTIMEFORREQUIREDDATE"))));
    Header.fieldByName(QStringLiteral("PRINTSTATUS")).setValue(QStringLiteral("Not Printed"));
    // The job belongs to the user's site (else the company's default site),
    // as a new purchase order does: its stock defaults and costs by site
    // follow from it.
    Header.fieldByName(QStringLiteral("SITENAME")).setValue(documents::GetUserPOSSiteName());
    if (ctx.FromSchedule) {
        Header.fieldByName(QStringLiteral("ORDERSTART")).setValue(ctx.Start);
        Header.fieldByName(QStringLiteral("ORDERFINISH")).setValue(ctx.Finish);
        // The requested start is stored as text in the short format of the user's locale, since
        // the column is a free text that the user may also type.
        Header.fieldByName(QStringLiteral("REQUESTEDTIMING")).setValue(QLocale().toString(ctx.RequestedStart, QLocale::ShortFormat));
        // The schedule's own duration is no edit by the user. If it counted as one, createJob
        // would work out the finish again and could move the job away from the slot chosen.
        m_settingDuration = true;
        Header.fieldByName(QStringLiteral("ESTIMATEDDURATION")).setValue(ctx.Duration);
        Header.fieldByName(QStringLiteral("DURATIONSCALE")).setValue(ctx.DurationScale);
        m_settingDuration = false;
    } else {
        Header.fieldByName(QStringLiteral("BOOKINGSTATUS")).setValue(QStringLiteral("Not Booked In"));
    }
    // When a copy is being made the job type comes from the source order, so no default is set.
    // Writing the default here runs qryMasterEntry_JOBTYPEChange, which also fills style, status,
    // invoice style and number.
    if (!rbCopy || !rbCopy->isChecked())
        Header.fieldByName(QStringLiteral("JOBTYPE"))
            .setValue(core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("DEFAULTJOBTYPE")));
}

// Clears what depended on the former job type and fills it from the new one. It can run several
// times for one job, so what it writes must not depend on what was there before, apart from the
// kept asset and a script's number.
void TfrmNewJob::qryMasterEntry_JOBTYPEChange()
{
    // During a copy the header values belong to the copy being made, and a change of type must not
    // clear them.
    JobCreationContext &ctx = jobCreationContext();
    if (ctx.CopyInProgress)
        return;
    db::DataSet *h = qryMasterEntry_;
    // A script has given its order number beforehand, so the number is not cleared for it, nor
    // replaced by the prefix further down.
    if (!ctx.FromScript)
        setHeaderValue("ORDERNUMBER", QVariant());
    if (!ctx.KeepAsset) {
        setHeaderValue("PROJECTORASSET", QVariant());
        setHeaderValue("PROJECTORASSETDESC", QVariant());
    }
    // These are emptied before the type is read, so an unknown job type leaves them blank instead
    // of keeping those of the former type.
    for (const char *c : {"JOBSTYLE", "ORDERSTATUS", "INVOICESTYLE"})
        setHeaderValue(c, QVariant());
    const common::FirstRow type = common::ReadFirstRow(
        QStringLiteral("select first 1 JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, INVOICESTYLE, DEFAULTTEMPLATE "
                       "from JOBTYPES where ORDERTYPE = :T"),
        {{QStringLiteral("T"), newJobText(h, "JOBTYPE")}});
    if (type.Found) {
        // Writing the style runs edtJobStylePropertiesChange, which shows the asset editors for an
        // asset style. It has to precede ApplyJobStyleLookups, which reads the style back from the
        // header.
        setHeaderValue("JOBSTYLE", type.value(QStringLiteral("JOBSTYLE")));
        setHeaderValue("ORDERSTATUS", type.value(QStringLiteral("ORDERSTATUS")));
        setHeaderValue("INVOICESTYLE", type.value(QStringLiteral("INVOICESTYLE")));
        ApplyJobStyleLookups();
        // The asset kept is described as the new style describes it.
        if (ctx.KeepAsset && !newJobText(h, "PROJECTORASSET").trimmed().isEmpty())
            qryMasterEntry_PROJECTORASSETChange();
        // With automatic numbering the editor is closed and btnOKClick asks for no number. With
        // manual numbering the type's prefix is put in and the cursor goes behind it: for a prefix
        // "AB" the text is "AB" and the cursor stands at 2.
        ctx.AutomaticNumbering = db::variantText(type.value(QStringLiteral("ORDERNUMBERING"))) == QLatin1String("Automatic");
        if (edtOrderNumber) {
            edtOrderNumber->setEnabled(!ctx.AutomaticNumbering);
            if (!ctx.AutomaticNumbering && !ctx.FromScript) {
                setHeaderValue("ORDERNUMBER", type.value(QStringLiteral("ORDERPREFIX")));
                edtOrderNumber->setCursorPosition(int(newJobText(h, "ORDERNUMBER").size()));
            }
            // The number is typed on from the prefix, however the editor is
            // entered.
            ui::setTypedPrefix(edtOrderNumber, ctx.AutomaticNumbering ? QString()
                                                                  : db::variantText(type.value(QStringLiteral("ORDERPREFIX"))));
        }
    }
    // In copy mode the template is left alone, since the lines come from the source order.
    if (rbCopy && !rbCopy->isChecked() && chbxTemplate) {
        const QString defaultTemplate = db::variantText(type.value(QStringLiteral("DEFAULTTEMPLATE")));
        if (!defaultTemplate.trimmed().isEmpty()) {
            // The text must be in place before the box is ticked, because
            // chbxTemplatePropertiesChange looks for a code there. If the box is ticked already,
            // ticking it again would send no signal, so the template handler is called directly.
            edtTemplate->setText(defaultTemplate);
            if (chbxTemplate->isChecked())
                edtTemplatePropertiesEditValueChanged();
            else
                chbxTemplate->setChecked(true);
        }
    }
}

// The style may name its customer differently; "Customer" stands in when it gives no caption. The
// same text ends the refusal "You must select a ..." in btnOKClick.
QString TfrmNewJob::customerCaption() const
{
    QString caption;
    documents::GetJobStyleCustomerCaption(newJobText(qryMasterEntry_, "JOBSTYLE"), caption);
    return caption.isEmpty() ? QStringLiteral("Customer") : caption;
}

// Points the customer and asset editors at the lists that suit the job style. The customer's tag
// set here also decides whether btnOKClick looks for the customer in CUSTOMERMASTER.
void TfrmNewJob::ApplyJobStyleLookups()
{
    if (!edtCustomer)
        return;
    const QString style = newJobText(qryMasterEntry_, "JOBSTYLE");
    lblCustomerCompany->setText(customerCaption());
    edtCustomer->setTag(documents::GetJobStyleCustomerLookup(style));
    const int assetLookup = documents::GetJobStyleAssetLookup(style);
    edtAsset->setTag(assetLookup);
    // Lookup 3009 gets the editor with two buttons, the other asset lookups the one with a single
    // button.
    edtAsset->setRepositoryItem(assetLookup == 3009 ? core::kEditTwoButtonLookup : core::kEditOneButtonLookup);
}

// The asset editors show only for asset styles. A rental job falls under the company caption,
// because only the customer asset style has the other one.
void TfrmNewJob::edtJobStylePropertiesChange()
{
    if (!lblCustomerAsset)
        return;
    const QString style = newJobText(qryMasterEntry_, "JOBSTYLE");
    lblCustomerAsset->setText(style == kStyleCustomerAsset ? kStyleCustomerAsset : kStyleCompanyAsset);
    const bool asset = isAssetStyle(style);
    // The casts bring label and editors to one pointer type, which the braced list needs.
    for (QWidget *w : {static_cast<QWidget *>(lblCustomerAsset), static_cast<QWidget *>(edtAsset),
                       static_cast<QWidget *>(edtAssetDescription)})
        w->setVisible(asset);
}

// Takes the addresses and terms of the customer into the header as soon as the CUSTOMER column
// changes, from whichever side. The outcome is kept in CustomerNotFound, which
// qryMasterEntry_BeforePost reads.
void TfrmNewJob::qryMasterEntry_CUSTOMERChange()
{
    // A customer typed that is not there is read again when the job is
    // written.
    const QString customer = newJobText(qryMasterEntry_, "CUSTOMER");
    if (newJobText(qryMasterEntry_, "JOBSTYLE") == kStyleCompanyAsset) {
        // A company site is no customer: its address is the order's, as on
        // the job order screen.
        jobCreationContext().CustomerNotFound = false;
        documents::ApplySiteToOrderHeader(*qryMasterEntry_, customer);
        // A company site is billed to itself. The billing customer has to be written before
        // SetBillingAddress below, which works on the header as it then stands.
        setHeaderValue("BILLINGCUSTOMER", customer);
    } else {
        jobCreationContext().CustomerNotFound = !documents::ApplyCustomerToOrderHeader(*qryMasterEntry_, customer);
    }
    SetBillingAddress();
}

void TfrmNewJob::SetBillingAddress()
{
    documents::ApplyBillingAddressToOrderHeader(*qryMasterEntry_);
}

// Editing the customer drops an asset chosen earlier, as it may belong to someone else. The
// exception is an asset that is itself filling in the customer: clearing it then would undo the
// user's choice.
void TfrmNewJob::edtCustomerPropertiesEditValueChanged()
{
    if (!jobCreationContext().AssetSetsCustomer && qryMasterEntry_->isEditing())
        setHeaderValue("PROJECTORASSET", QVariant());
    ApplyJobStyleLookups();
}

// Fills in the customer from the asset, but only while the customer is blank; a customer already
// entered is left as it is. For a customer asset it is the owner, for a company asset the site
// where it stands, and other styles fill in nothing.
void TfrmNewJob::edtAssetPropertiesEditValueChanged()
{
    JobCreationContext &ctx = jobCreationContext();
    ctx.AssetSetsCustomer = true;
    // The guard lowers the flag on each way out, including the early returns. If it stayed up,
    // later edits of the customer would no longer clear the asset.
    const auto done = qScopeGuard([&ctx] { ctx.AssetSetsCustomer = false; });
    if (!newJobText(qryMasterEntry_, "CUSTOMER").trimmed().isEmpty())
        return;
    const QString style = newJobText(qryMasterEntry_, "JOBSTYLE");
    // The asset is taken from the editor's text, not from the header, because this also runs while
    // the user is still typing.
    const QString asset = edtAsset->text().trimmed();
    QString customer;
    if (style == kStyleCustomerAsset)
        customer = core::GetFieldValueByKey(QStringLiteral("CUSTOMERASSETMASTER"), QStringLiteral("CUSTOMER"), asset,
                                            QStringLiteral("CUSTASSETNAME"));
    else if (style == kStyleCompanyAsset)
        customer = core::GetFieldValueByKey(QStringLiteral("RESOURCEMASTER"), QStringLiteral("ASSETSITENAME"), asset,
                                            QStringLiteral("RESOURCENAME"));
    else
        return;
    setHeaderValue("CUSTOMER", customer);
}

// Describes the asset from the table that fits the style: customer assets have their own table,
// while company and rental assets are resources. A kept asset passes through here again after a
// change of type.
void TfrmNewJob::qryMasterEntry_PROJECTORASSETChange()
{
    const QString asset = newJobText(qryMasterEntry_, "PROJECTORASSET").trimmed();
    if (asset.isEmpty())
        return;
    const QString style = newJobText(qryMasterEntry_, "JOBSTYLE");
    if (style == kStyleCustomerAsset)
        setHeaderValue("PROJECTORASSETDESC",
                       core::GetFieldValueByKey(QStringLiteral("CUSTOMERASSETMASTER"), QStringLiteral("CUSTASSETDESCRIPTION"),
                                                asset, QStringLiteral("CUSTASSETNAME")));
    else if (style == kStyleCompanyAsset || style == kStyleRental)
        setHeaderValue("PROJECTORASSETDESC",
                       db::variantText(common::ReadFirstRow(QStringLiteral("select first 1 ASSETDESCRIPTION from "
                                                                              "RESOURCEMASTER where RESOURCENAME = :A "
                                                                              "and RESOURCETYPE = 'Asset'"),
                                                               {{QStringLiteral("A"), asset}})
                                           .value(QStringLiteral("ASSETDESCRIPTION"))));
}

// The description is written only for a filled project and while the header is being edited.
// Without the second test, merely leaving the editor could put the header into edit state.
void TfrmNewJob::edtProjectPropertiesEditValueChanged()
{
    const QString project = newJobText(qryMasterEntry_, "PROJECTNAME").trimmed();
    if (project.isEmpty() || !qryMasterEntry_->isEditing())
        return;
    setHeaderValue("PROJECTDESCRIPTION", core::GetFieldValueByKey(QStringLiteral("PROJECTMASTER"),
                                                                  QStringLiteral("PROJECTDESCRIPTION"), project,
                                                                  QStringLiteral("PROJECTNAME")));
}

// Decides whether the first page may be left. The checks go from job type to customer to asset,
// and only the first gap is reported: with neither type nor customer the user is asked for the job
// type, as the wording for the customer depends on the style.
bool TfrmNewJob::pcNewJobPageChanging()
{
    const QString style = newJobText(qryMasterEntry_, "JOBSTYLE");
    QString message;
    if (newJobText(qryMasterEntry_, "JOBTYPE").trimmed().isEmpty())
        message = kSelectJobType;
    else if (newJobText(qryMasterEntry_, "CUSTOMER").trimmed().isEmpty())
        message = style == kStyleCompanyAsset ? kSelectCompanySite : kSelectJobCustomer;
    else if (isAssetStyle(style) && newJobText(qryMasterEntry_, "PROJECTORASSET").trimmed().isEmpty())
        message = kSelectAsset;
    if (message.isEmpty())
        return true;
    core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
    return false;
}

// Brings in the description that belongs to the task name, replacing one typed before.
void TfrmNewJob::qryJobTasks_TASKNAMEChange()
{
    QString description, department;
    documents::GetTaskNameDetails(newJobText(qryJobTasks_, "TASKNAME"), description, department);
    setNewJobValue(qryJobTasks_, "TASKDESCRIPTION", description);
}

// The bill editors are open only when the task is billed as a single line. With several job lines
// per task, the default, they stay closed.
void TfrmNewJob::qryJobTasks_TASKTOJOBLINESChange()
{
    if (!edtTaskBillCode)
        return;
    const bool single = documents::IsSingleTaskBillLink(newJobText(qryJobTasks_, "TASKTOJOBLINES"));
    for (QWidget *w : {static_cast<QWidget *>(edtTaskBillCode), static_cast<QWidget *>(edtTaskBillDescription),
                       static_cast<QWidget *>(edtTaskBillQty), static_cast<QWidget *>(edtTaskBillUnitPrice),
                       static_cast<QWidget *>(edtTaskBillTaxCode), static_cast<QWidget *>(edtTaskBillAnalysisGroup)})
        w->setEnabled(single);
    // The unit is not typed: it comes with the bill code in qryJobTasks_TASKBILLCODEChange and is
    // closed for either kind of link.
    edtTaskBillUnit->setEnabled(false);
    memInstructions->setEnabled(true);
}

// A new bill code fetches its price, description, unit, analysis group and tax code. These replace
// what was typed for the former code.
void TfrmNewJob::qryJobTasks_TASKBILLCODEChange()
{
    CalculateTaskBillPrice();
    const QString code = newJobText(qryJobTasks_, "TASKBILLCODE");
    const common::FirstRow d = common::ReadFirstRow(
        QStringLiteral("select first 1 DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, ANALYSISGROUP from DESCRIPTORMASTER "
                       "where DESCRIPTORCODE = :C"),
        {{QStringLiteral("C"), code}});
    setNewJobValue(qryJobTasks_, "TASKBILLDESCRIPTION", d.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
    setNewJobValue(qryJobTasks_, "TASKBILLUNIT", d.value(QStringLiteral("DESCRIPTORUNIT")));
    setNewJobValue(qryJobTasks_, "TASKBILLANALYSISGROUP", d.value(QStringLiteral("ANALYSISGROUP")));
    QString taxCode;
    // The tax code depends on the customer as well as on the bill code, so the customer on the
    // first page has to be known by now. pcNewJobPageChanging sees to that for a user who comes
    // here through the tabs.
    items::GetTaxCodeFromMatrix(newJobText(qryMasterEntry_, "CUSTOMER"), code, 1, items::CustomerParty, QString(),
                                QString(), taxCode);
    setNewJobValue(qryJobTasks_, "TASKBILLTAXCODE", taxCode);
}

// The price may depend on the quantity, so it is read again. A unit price typed by hand before the
// quantity is changed is replaced.
void TfrmNewJob::qryJobTasks_TASKBILLQTYChange()
{
    CalculateTaskBillPrice();
}

// Called by jobValues, since the task row is not posted here. A blank task name becomes the
// default name, so the job does not get a nameless task.
void TfrmNewJob::qryJobTasks_BeforePost()
{
    if (newJobText(qryJobTasks_, "TASKNAME").trimmed().isEmpty())
        setNewJobValue(qryJobTasks_, "TASKNAME", core::GetSystemMasterValue(QStringLiteral("DEFAULTTASKNAME")));
}

// Asks the price engine for the sell price of the bill code for this customer, quantity and
// moment. Without a bill code it leaves the unit price as it is, so a quantity alone changes
// nothing.
void TfrmNewJob::CalculateTaskBillPrice()
{
    const QString code = newJobText(qryJobTasks_, "TASKBILLCODE");
    if (code.trimmed().isEmpty())
        return;
    const QString customer = newJobText(qryMasterEntry_, "CUSTOMER");
    // The customer is compared in upper case, so a name typed in other letters still finds its
    // price level.
    const QString level = db::variantText(common::ReadFirstRow(QStringLiteral("select first 1 PRICELEVEL from "
                                                                                 "CUSTOMERMASTER where upper(CUSTOMER) "
                                                                                 "= upper(:C)"),
                                                                  {{QStringLiteral("C"), customer}})
                                              .value(QStringLiteral("PRICELEVEL")));
    db::Money standard, list;
    db::Decimal discount;
    const db::Money price = items::GetDescriptorSellPrice(
        standard, list, discount, customer, code, QDateTime::currentDateTime(),
        documents::decimalValue(qryJobTasks_->fieldByName(QStringLiteral("TASKBILLQTY")).value()), level, false, false,
        QString());
    // Only the resulting price goes into the task. The standard price, list price and discount are
    // outputs that the call requires, and they are dropped.
    setNewJobValue(qryJobTasks_, "TASKBILLUNITPRICE", QVariant::fromValue(price));
}

// Employees are looked up with 1040; "Asset" and a type not yet chosen use 1052. Only the lookup
// changes: a name already entered stays in the row.
void TfrmNewJob::tblResource_ResourceTypeChange()
{
    edtResourceName->setTag(tblResource_->fieldByName(QStringLiteral("ResourceType")).asString()
                                    == QLatin1String("Employee")
                                ? 1040
                                : 1052);
}

// Throwing here stops the post, so the row remains in editing and can be completed. The type is
// asked for first, because it decides which list the name is looked up in.
void TfrmNewJob::tblResource_BeforePost()
{
    if (tblResource_->fieldByName(QStringLiteral("ResourceType")).asString().trimmed().isEmpty())
        throw core::RecordRefused(kSelectResourceType);
    if (tblResource_->fieldByName(QStringLiteral("ResourceName")).asString().trimmed().isEmpty())
        throw core::RecordRefused(kSelectResourceName);
}

// While a row is being edited, Save, Cancel and the editors are open and Delete is closed.
// Otherwise it is the other way round, with Delete open only if there is a row: an empty table
// leaves just "Add" enabled.
void TfrmNewJob::dsResourceStateChange()
{
    const bool editing = tblResource_->isEditing();
    btnAdd->setEnabled(true);
    btnSave->setEnabled(editing);
    btnCancelResource->setEnabled(editing);
    btnDelete->setEnabled(!editing && !tblResource_->isEmpty());
    cbxResourceType->setEnabled(editing);
    edtResourceName->setEnabled(editing);
}

// The actions set the buttons themselves at the end as well as through the events of the table, so
// the buttons are right even if the helper made no change.
void TfrmNewJob::acAddExecute()
{
    common::AppendDataSetRecord(*tblResource_);
    dsResourceStateChange();
}

void TfrmNewJob::acSaveExecute()
{
    if (tblResource_->isEditing())
        common::PostDataSetWithRetry(*tblResource_);
    dsResourceStateChange();
}

// Also reached with Escape on this page. With no row in editing there is nothing to cancel, and
// the key does nothing but refresh the buttons.
void TfrmNewJob::acCancelExecute()
{
    if (tblResource_->isEditing())
        common::CancelDataSetWithConfirm(*tblResource_);
    dsResourceStateChange();
}

// A row still being edited cannot be deleted. The test is needed besides the closed button,
// because the Delete key calls this directly.
void TfrmNewJob::acDeleteExecute()
{
    if (!tblResource_->isEmpty() && !tblResource_->isEditing())
        common::DeleteRecordWithConfirm(*tblResource_);
    dsResourceStateChange();
}

// "Create Order" opens again after the revision mode, which had closed it.
void TfrmNewJob::rbNewClick()
{
    btnOK->setEnabled(!rbRevision->isChecked());
    ApplyCreationMode();
}

void TfrmNewJob::rbCopyClick()
{
    btnOK->setEnabled(!rbRevision->isChecked());
    ApplyCreationMode();
}

void TfrmNewJob::rbRevisionClick()
{
    // A revision is made as a quote only.
    btnOK->setEnabled(false);
    ApplyCreationMode();
}

// Opens the group that belongs to the chosen mode and closes the other; for a revision both are
// closed. Labels are skipped so that they stay readable.
void TfrmNewJob::ApplyCreationMode()
{
    const bool copy = rbCopy->isChecked();
    const bool revision = rbRevision->isChecked();
    for (QWidget *w : gbCopy->findChildren<QWidget *>())
        if (!qobject_cast<QLabel *>(w))
            w->setEnabled(copy);
    for (QWidget *w : gbOrder->findChildren<QWidget *>())
        if (!qobject_cast<QLabel *>(w))
            w->setEnabled(!copy && !revision);
    // The loop above opened the whole group, so what must stay closed is closed again: style and
    // project description, which are derived, and the number when the type assigns it.
    if (!copy && !revision) {
        edtJobStyle->setEnabled(false);
        edtProjectDescription->setEnabled(false);
        edtOrderNumber->setEnabled(!jobCreationContext().AutomaticNumbering);
    }
    // These two depend on more than the mode: the template on its tick, and the copy's number on a
    // chosen source order and manual numbering. They must come after the loops, which know only
    // the mode.
    edtTemplate->setEnabled(!copy && !revision && chbxTemplate->isChecked());
    edtCopyOrderNumber->setEnabled(copy && !edtCopyOrderNo->text().trimmed().isEmpty()
                                   && !jobCreationContext().AutomaticNumbering);
}

// The number chosen before belongs to the other kind of document, so it is cleared before the
// lookup changes.
void TfrmNewJob::rbCopyOrderClick()
{
    edtCopyOrderNo->clear();
    edtCopyOrderNo->setTag(1075);
}

void TfrmNewJob::rbCopyQuoteClick()
{
    edtCopyOrderNo->clear();
    edtCopyOrderNo->setTag(1117);
}

// Takes the job type from the source order and prepares the new number accordingly. The source's
// other contents are not brought into the dialog; the copy reads them by the source number.
void TfrmNewJob::edtCopyOrderNoPropertiesChange()
{
    JobCreationContext &ctx = jobCreationContext();
    const QString source = edtCopyOrderNo->text().trimmed();
    if (source.isEmpty())
        return;
    const QString jobType = core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), QStringLiteral("JOBTYPE"), source,
                                                     QStringLiteral("ORDERNUMBER"), true);
    setHeaderValue("JOBTYPE", jobType);
    qryMasterEntry_JOBTYPEChange();
    // The job type handler has just filled some of these in for a new job. They are cleared, and
    // style, status, invoice style and number are then set again for the copy.
    for (const char *c : {"ORDERNUMBER", "PROJECTORASSET", "PROJECTORASSETDESC", "PROJECTNAME", "PROJECTDESCRIPTION",
                          "JOBSTYLE", "ORDERSTATUS", "INVOICESTYLE"})
        setHeaderValue(c, QVariant());
    const common::FirstRow type = common::ReadFirstRow(
        QStringLiteral("select first 1 ORDERSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, INVOICESTYLE from JOBTYPES "
                       "where ORDERTYPE = :T"),
        {{QStringLiteral("T"), jobType}});
    if (!type.Found)
        return;
    setHeaderValue("JOBSTYLE", type.value(QStringLiteral("ORDERSTYLE")));
    setHeaderValue("ORDERSTATUS", type.value(QStringLiteral("ORDERSTATUS")));
    setHeaderValue("INVOICESTYLE", type.value(QStringLiteral("INVOICESTYLE")));
    ctx.AutomaticNumbering = db::variantText(type.value(QStringLiteral("ORDERNUMBERING"))) == QLatin1String("Automatic");
    // With automatic numbering there is nothing to type and the work ends here. Otherwise the
    // number starts with the type's prefix, and the cursor is placed behind it for typing on.
    edtCopyOrderNumber->setEnabled(!ctx.AutomaticNumbering);
    if (ctx.AutomaticNumbering)
        return;
    setHeaderValue("ORDERNUMBER", type.value(QStringLiteral("ORDERPREFIX")));
    edtCopyOrderNumber->setFocus();
    edtCopyOrderNumber->setCursorPosition(edtCopyOrderNumber->text().size());
}

// Gathers the header as edited and hands it over with the source number. It returns true only when
// the copy was made; btnOKClick leaves the dialog open otherwise.
bool TfrmNewJob::CopyExistingJobOrder(bool AsQuote)
{
    JobCreationContext &ctx = jobCreationContext();
    // While the flag is up, qryMasterEntry_JOBTYPEChange does nothing, so the new number written
    // below is not cleared again.
    ctx.CopyInProgress = true;
    JobCopy copy;
    copy.SourceOrderNumber = edtCopyOrderNo->text().trimmed();
    db::DataSet *h = qryMasterEntry_;
    for (int i = 0; i < h->fieldCount(); ++i)
        copy.Header.insert(h->field(i).name(), h->field(i).value());
    // The row's own key must not go with the values, as the copy is a record of its own.
    copy.Header.remove(QStringLiteral("SYSUNIQUEID"));
    copy.AutomaticNumbering = ctx.AutomaticNumbering;
    copy.AsQuote = AsQuote;
    bool made = false;
    try {
        // The namespace has to be written out: inside the class the plain name means this method,
        // which hides the free function.
        const CreatedJobOrder created = jobs::CopyExistingJobOrder(copy);
        ctx.NewOrderNumber = created.OrderNumber;
        setHeaderValue("ORDERNUMBER", created.OrderNumber);
        made = true;
    } catch (const core::RecordRefused &e) {
        // A refusal leads back to the number, but only if it can be typed. With automatic
        // numbering the editor is closed and only the message appears.
        refuse(e.text(), edtCopyOrderNumber->isEnabled() ? edtCopyOrderNumber : nullptr, true);
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
    }
    ctx.CopyInProgress = false;
    return made;
}

QString TfrmNewJob::templateCode() const
{
    return edtTemplate->text().trimmed();
}

// True only with the box ticked, a code entered and the template marked as configured by task. The
// mark is read from TEMPLATEMASTER on each call, and not at all when one of the first two is
// absent.
bool TfrmNewJob::templateByTask() const
{
    return chbxTemplate->isChecked() && !templateCode().isEmpty()
           && core::GetBooleanFieldByKey(QStringLiteral("TEMPLATEMASTER"), QStringLiteral("CONFIGUREDBYTASK"),
                                         templateCode(), QStringLiteral("TEMPLATECODE"));
}

// With a template the task and resource pages are closed. Taking the tick away opens them and
// brings back the duration that applied without the template.
void TfrmNewJob::chbxTemplatePropertiesChange()
{
    const bool ticked = chbxTemplate->isChecked();
    edtTemplate->setEnabled(ticked && rbNew->isChecked());
    pcNewJob->setTabEnabled(pcNewJob->indexOf(tsTaskInfo), !ticked);
    pcNewJob->setTabEnabled(pcNewJob->indexOf(tsResources), !ticked);
    pcNewJob->setTabVisible(pcNewJob->indexOf(tsTemplateTasks), templateByTask());
    const JobCreationContext &ctx = jobCreationContext();
    // The template may have replaced the duration. A job from the schedule returns to the
    // schedule's values, another to the default, and neither counts as an edit by the user.
    if (!ticked) {
        if (ctx.FromSchedule) {
            m_settingDuration = true;
            setHeaderValue("ESTIMATEDDURATION", ctx.Duration);
            setHeaderValue("DURATIONSCALE", ctx.DurationScale);
            m_settingDuration = false;
        } else {
            SetDefaultDuration();
        }
        return;
    }
    // A code already entered wins over the default of the job type. The default is read only when
    // the editor is blank.
    if (!templateCode().isEmpty())
        return edtTemplatePropertiesEditValueChanged();
    const QString defaultTemplate = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 DEFAULTTEMPLATE from JOBTYPES where ORDERTYPE = :T"),
                                {{QStringLiteral("T"), newJobText(qryMasterEntry_, "JOBTYPE")}})
            .value(QStringLiteral("DEFAULTTEMPLATE")));
    if (defaultTemplate.trimmed().isEmpty())
        return;
    // A job from the schedule fills one slot, so a default template is taken only if it has a
    // single task to schedule. Otherwise the box stays ticked with a blank code, and btnOKClick
    // asks for one.
    if (ctx.FromSchedule && !documents::IsSingleScheduleTaskTemplate(defaultTemplate))
        return;
    edtTemplate->setText(defaultTemplate);
    edtTemplatePropertiesEditValueChanged();
}

// Shows and loads the tasks of a template configured by task and takes over the template's total
// duration. Loading builds the list anew, so ticks and multipliers set before are lost.
void TfrmNewJob::edtTemplatePropertiesEditValueChanged()
{
    const JobCreationContext &ctx = jobCreationContext();
    const bool byTask = templateByTask();
    pcNewJob->setTabVisible(pcNewJob->indexOf(tsTemplateTasks), byTask);
    if (byTask) {
        LoadTemplateTasks();
        // The dialog moves on to the tasks only when a customer is entered. Without one,
        // pcNewJobPageChanging would refuse to leave the first page and show a message the user
        // did not cause.
        if (!ctx.FromCall && !newJobText(qryMasterEntry_, "CUSTOMER").trimmed().isEmpty())
            pcNewJob->setCurrentWidget(tsTemplateTasks);
    }
    // A job from the schedule keeps the duration of its slot. For others the value and the unit
    // are both derived from the same total in minutes, so they must be written together.
    if (!ctx.FromSchedule && !templateCode().isEmpty()) {
        const double total = documents::GetTemplateTotalDuration(templateCode());
        m_settingDuration = true;
        setHeaderValue("ESTIMATEDDURATION", documents::ConvertMinutesToScale(total));
        setHeaderValue("DURATIONSCALE", documents::GetDurationScaleName(total));
        m_settingDuration = false;
    }
}

// A task added to the list starts unselected with a multiplier of 1, which means once.
// LoadTemplateTaskRows writes both again after its append, so its own Selected value is the one
// that counts.
void TfrmNewJob::tblTemplatetasks_NewRecord(db::DataSet &Row)
{
    Row.fieldByName(QStringLiteral("SelectTask")).setValue(false);
    Row.fieldByName(QStringLiteral("TaskMultiplier")).setValue(1.0);
}

// The layout is shared, and a caller may add columns before opening the table. The owner passed in
// deletes it.
db::MemTable *NewTemplateTasksTable(QObject *Owner)
{
    auto *t = new db::MemTable(Owner);
    t->setObjectName(QStringLiteral("tblTemplatetasks_"));
    t->addField(QStringLiteral("SelectTask"), db::FieldType::Boolean);
    t->addField(QStringLiteral("TaskMultiplier"), db::FieldType::Double);
    t->addField(QStringLiteral("Sequence"), db::FieldType::Integer);
    t->addField(QStringLiteral("TaskName"), db::FieldType::VarChar, 50);
    // The template task's description, whole.
    t->addField(QStringLiteral("Description"), db::FieldType::VarChar, 255);
    t->addField(QStringLiteral("TaskToJobLines"), db::FieldType::VarChar, 50);
    // The key of the template task is held as a double; whole numbers up to 2 to the power of 53
    // keep their exact value in it. jobValues turns it back into a 64-bit integer.
    t->addField(QStringLiteral("Sysuniqueid"), db::FieldType::Double);
    return t;
}

// Of these columns only the tick and the multiplier can be edited. The others describe the
// template's task and are read-only, since changes to them would not reach the job.
ui::TGridDBTableView *NewTemplateTasksView(db::MemTable *Tasks, QWidget *Parent)
{
    auto *view = new ui::TGridDBTableView(QStringLiteral("DBEntryView"), Parent);
    view->setDataSet(Tasks);
    view->addColumn(QStringLiteral("SelectTask"), QStringLiteral("Select Task"), 80)->properties.kind =
        ui::EditorKind::CheckBox;
    view->addColumn(QStringLiteral("TaskMultiplier"), QStringLiteral("Task Multiplier"), 90);
    for (const auto &[field, caption, width] :
         {std::tuple{"Sequence", "Sequence", 70}, std::tuple{"TaskName", "Task Name", 120},
          std::tuple{"Description", "Description", 200}, std::tuple{"TaskToJobLines", "Job Lines To Task", 200}})
        view->addColumn(QLatin1String(field), QLatin1String(caption), width)->readOnly = true;
    return view;
}

// Fills the table with the tasks of one template in their sequence, with the name deciding between
// equal sequences. Each row starts with multiplier 1 and the given selection.
void LoadTemplateTaskRows(db::MemTable &Tasks, const QString &TemplateCode, bool Selected)
{
    db::MemTable *t = &Tasks;
    // The controls are switched off while the rows are added, so the grid does not redraw for each
    // one. enableControls at the end must match this call.
    t->disableControls();
    t->close();
    t->open();
    for (const QVariantMap &row : common::ReadRows(
             *core::companyReadTransaction(),
             QStringLiteral("Select TASKSEQUENCE, TASKNAME, TASKDESCRIPTION, TASKTOJOBLINES, DEPARTMENTCODE, SYSUNIQUEID from "
                            "TEMPLATETASKS where TEMPLATECODE=:TEMPLATECODE Order By TASKSEQUENCE, TASKNAME"),
             {{QStringLiteral("TEMPLATECODE"), TemplateCode}})) {
        t->append();
        t->fieldByName(QStringLiteral("SelectTask")).setValue(Selected);
        t->fieldByName(QStringLiteral("TaskMultiplier")).setValue(1.0);
        t->fieldByName(QStringLiteral("Sequence")).setValue(row.value(QStringLiteral("TASKSEQUENCE")));
        t->fieldByName(QStringLiteral("TaskName")).setValue(row.value(QStringLiteral("TASKNAME")));
        t->fieldByName(QStringLiteral("Description")).setValue(row.value(QStringLiteral("TASKDESCRIPTION")));
        t->fieldByName(QStringLiteral("TaskToJobLines")).setValue(row.value(QStringLiteral("TASKTOJOBLINES")));
        // Not every table of this layout has the department, so it is written only where the owner
        // added the column.
        if (db::Field *department = t->findField(QStringLiteral("DepartmentCode")))
            department->setValue(row.value(QStringLiteral("DEPARTMENTCODE")));
        t->fieldByName(QStringLiteral("Sysuniqueid")).setValue(row.value(QStringLiteral("SYSUNIQUEID")).toDouble());
        t->post();
    }
    t->first();
    t->enableControls();
}

// Ticks or clears all rows and returns to the row the user was on. A table that is not open has
// nothing to change.
void SetTemplateTasksSelected(db::MemTable &Tasks, bool Selected)
{
    db::MemTable *t = &Tasks;
    if (!t->isActive())
        return;
    // A row still being edited is posted first, so a multiplier just typed is kept when the loop
    // moves through the table.
    if (t->isEditing())
        t->post();
    const int kept = t->recNo();
    t->disableControls();
    for (t->first(); !t->eof(); t->next()) {
        t->edit();
        t->fieldByName(QStringLiteral("SelectTask")).setValue(Selected);
        t->post();
    }
    // The record number is below 0 when there was no current row, and then there is no place to
    // return to.
    if (kept >= 0)
        t->moveTo(kept);
    t->enableControls();
}

void TfrmNewJob::LoadTemplateTasks()
{
    // The tasks start unselected, so the user has to choose. btnOKClick refuses a template
    // configured by task without a single tick.
    LoadTemplateTaskRows(*tblTemplatetasks_, templateCode(), false);
}

void TfrmNewJob::btnCheckAllClick(bool All)
{
    SetTemplateTasksSelected(*tblTemplatetasks_, All);
}

// The rest waits for the event loop, because focus and visibility can be relied on only once the
// dialog is on the screen. It runs on each showing, not only the first.
void TfrmNewJob::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TfrmNewJob::FormShow()
{
    const JobCreationContext &ctx = jobCreationContext();
    if (edtJobType->isEnabled() && edtJobType->isVisible())
        edtJobType->setFocus();
    pcNewJob->setTabVisible(pcNewJob->indexOf(tsTemplateTasks), false);
    // Jobs from the schedule choose from a template list of their own, 1155, in place of the
    // general 1058.
    edtTemplate->setTag(ctx.FromSchedule ? 1155 : 1058);
    // Only a chosen job type that numbers by hand asks for a number first;
    // without a job type its numbering is not known yet.
    if (edtOrderNumber->isEnabled() && edtOrderNumber->isVisible()
        && !newJobText(qryMasterEntry_, "JOBTYPE").trimmed().isEmpty())
        edtOrderNumber->setFocus();
    pcNewJob->setTabVisible(pcNewJob->indexOf(tsTemplateTasks), templateByTask());
}

// Shows the message and then puts the cursor into the editor concerned with its text selected, so
// the next key replaces it. A script gets the message but no change of focus, and a null Field
// means the message alone.
void TfrmNewJob::refuse(const QString &Message, QWidget *Field, bool Error)
{
    core::ShowMessageDialog(Message, Error ? core::MsgKind::Error : core::MsgKind::Information, ui::BtnOK);
    if (Field && !jobCreationContext().FromScript) {
        ui::focusEditor(Field);
        if (auto *e = qobject_cast<QLineEdit *>(Field))
            e->selectAll();
    }
}

// Called by createJob, since the header row is not posted here. A customer not found while typing
// is looked up once more, as it may have been added in the meantime; CheckNewJobHeader then
// examines the whole job.
void TfrmNewJob::qryMasterEntry_BeforePost()
{
    if (jobCreationContext().CustomerNotFound)
        qryMasterEntry_CUSTOMERChange();
    CheckNewJobHeader(jobValues());
}

// Collects header, task, resources and chosen template tasks into one value. It is not a pure
// read: it completes the task row and posts an open resource row. createJob calls it twice, which
// does no harm because the second call finds this done.
NewJobOrder TfrmNewJob::jobValues()
{
    NewJobOrder job;
    db::DataSet *h = qryMasterEntry_;
    for (int i = 0; i < h->fieldCount(); ++i)
        job.Header.insert(h->field(i).name(), h->field(i).value());
    db::DataSet *t = qryJobTasks_;
    // The default name and the two duration columns must be in the task row before its fields are
    // copied below, or the job would get a task without them.
    qryJobTasks_BeforePost();
    t->fieldByName(QStringLiteral("TASKESTIMATEDDURATION")).setValue(headerValue("ESTIMATEDDURATION"));
    t->fieldByName(QStringLiteral("DURATIONSCALE")).setValue(headerValue("DURATIONSCALE"));
    for (int i = 0; i < t->fieldCount(); ++i)
        job.Task.insert(t->field(i).name(), t->field(i).value());
    if (tblResource_->isEditing())
        tblResource_->post();
    for (int row = 0; row < tblResource_->recordCount(); ++row)
        job.Resources.append({tblResource_->valueAt(row, QStringLiteral("ResourceType")).toString(),
                              tblResource_->valueAt(row, QStringLiteral("ResourceName")).toString()});
    job.AutomaticNumbering = jobCreationContext().AutomaticNumbering;
    job.UseTemplate = chbxTemplate->isChecked();
    job.TemplateCode = edtTemplate->text();
    // Whether the template goes by task is read from the visibility of its tab, so hiding or
    // showing that tab elsewhere changes which tasks the job gets.
    job.TemplateByTask = job.UseTemplate && pcNewJob->isTabVisible(pcNewJob->indexOf(tsTemplateTasks));
    if (job.TemplateByTask)
        for (int row = 0; row < tblTemplatetasks_->recordCount(); ++row)
            if (tblTemplatetasks_->valueAt(row, QStringLiteral("SelectTask")).toBool())
                job.TemplateTasks.append({qint64(tblTemplatetasks_->valueAt(row, QStringLiteral("Sysuniqueid")).toDouble()),
                                          tblTemplatetasks_->valueAt(row, QStringLiteral("TaskMultiplier")).toDouble()});
    job.BookIn = jobCreationContext().FromSchedule;
    return job;
}

// Carries out the chosen mode: revision, copy or new job. Each one sets Created and closes the
// dialog only after success; a refusal returns with the dialog open and the entries kept.
void TfrmNewJob::btnOKClick(int Tag)
{
    JobCreationContext &ctx = jobCreationContext();
    if (rbRevision->isChecked()) {
        try {
            QString revision;
            documents::CopyQuote(QStringLiteral("Job"), edtSelectedQuote->text().trimmed(), QStringLiteral("Copy"),
                                 revision);
            ctx.NewOrderNumber = revision;
        } catch (const db::DbError &e) {
            core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
            return;
        }
        // A revision is finished here. Customer, number and credit are not checked, because none
        // of the dialog's other entries are used for it.
        ctx.Created = true;
        accept();
        return;
    }
    // A customer being typed is taken over as leaving the editor would.
    if (edtCustomer->hasFocus())
        btnOK->setFocus();
    if (rbCopy->isChecked()) {
        const QString typed = newJobText(qryMasterEntry_, "ORDERNUMBER").trimmed();
        // The copy's number is checked only when it is typed by hand. The blank number is tested
        // first, so the search for a duplicate has something to look for.
        if (!edtCopyOrderNo->text().trimmed().isEmpty() && !ctx.AutomaticNumbering) {
            if (typed.isEmpty())
                return refuse(kEnterJobOrderNumber, edtCopyOrderNumber);
            if (common::RecordExists(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), typed))
                return refuse(kJobNumberExists, edtCopyOrderNumber);
        }
        // After a key press the user is asked, since Enter may have been meant for an editor. A
        // click of the pointer counts as decided.
        if (!ctx.PointerClick
            && core::ShowMessageDialog(kAskCreateJob, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
            return;
        if (!CopyExistingJobOrder(Tag == 1))
            return;
        ctx.Created = true;
        accept();
        return;
    }
    const QString style = newJobText(qryMasterEntry_, "JOBSTYLE");
    if (isAssetStyle(style) && newJobText(qryMasterEntry_, "PROJECTORASSET").trimmed().isEmpty())
        return refuse(kSelectAsset, edtAsset);
    if (chbxTemplate->isChecked() && edtTemplate->text().trimmed().isEmpty())
        return refuse(kSelectJobTemplate, edtTemplate);
    if (chbxTemplate->isChecked() && pcNewJob->isTabVisible(pcNewJob->indexOf(tsTemplateTasks))) {
        // The row being edited is posted before the ticks are counted; a tick just set would
        // otherwise be overlooked.
        if (tblTemplatetasks_->isEditing())
            tblTemplatetasks_->post();
        if (!common::DataSetHasSelectedRows(tblTemplatetasks_, QStringLiteral("SelectTask")))
            return refuse(kSelectTemplateTask, DBEntryView);
    }
    if (!ctx.PointerClick
        && core::ShowMessageDialog(kAskCreateJob, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    const QString number = newJobText(qryMasterEntry_, "ORDERNUMBER").trimmed();
    // The number is needed only when the type does not assign one. A duplicate found here is
    // reported before anything is written.
    if (!ctx.AutomaticNumbering && number.isEmpty())
        return refuse(kEnterJobOrderNumber, edtOrderNumber);
    if (!ctx.AutomaticNumbering && common::RecordExists(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), number))
        return refuse(kJobNumberExists, edtOrderNumber);
    const QString customer = newJobText(qryMasterEntry_, "CUSTOMER").trimmed();
    if (customer.isEmpty())
        return refuse(QStringLiteral("You must select a ") + customerCaption(), edtCustomer, true);
    // 1015 is the lookup on customers, so the name must be in CUSTOMERMASTER. Styles with another
    // lookup, such as company sites, keep their names elsewhere and would fail this test.
    if (edtCustomer->tag() == 1015 && !common::RecordExists(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CUSTOMER"), customer))
        return refuse(kCustomerUnknown, edtCustomer, true);
    ctx.CreateAsQuote = Tag == 1;
    if (!ctx.CreateAsQuote) {
        // A credit stop prevents an order and leads back to the customer. For a quote the check is
        // still made, but its result does not hold up the creation.
        if (documents::CheckCustomerCreditStop(customer, QStringLiteral("Job"), false, false)) {
            ui::focusEditor(edtCustomer);
            return;
        }
    } else {
        documents::CheckCustomerCreditStop(customer, QStringLiteral("Job"), true, false);
    }
    if (!createJob())
        return;
    // The warning follows the creation, so it informs the user without preventing the job.
    documents::ShowCustomerCreditWarning(customer);
    ctx.Created = true;
    accept();
}

// Makes the job from the values of the dialog and returns whether it was written. After a refusal
// or a database error the dialog can be used for another try.
bool TfrmNewJob::createJob()
{
    JobCreationContext &ctx = jobCreationContext();
    // The status the type gave comes back if this try does not go through.
    const QVariant status = headerValue("ORDERSTATUS");
    // The status must be changed before jobValues reads the header. Were it not put back after a
    // failure, a later "Create Order" would still carry the status "Quote".
    if (ctx.CreateAsQuote)
        setHeaderValue("ORDERSTATUS", QStringLiteral("Quote"));
    if (ctx.FromSchedule) {
        // Start and finish are copied from the context, so a try that fails leaves the schedule's
        // times as they were and the next one starts from them again.
        QDateTime start = ctx.Start;
        QDateTime finish = ctx.Finish;
        // Only a duration the user changed places the finish again: the one
        // the schedule worked out already spans its own working time.
        if (!ctx.NoRules && m_durationEdited)
            documents::AddWorkingTime(start, finish, true,
                                      documents::DurationToMinutes(db::variantText(headerValue("DURATIONSCALE")),
                                                                   headerValue("ESTIMATEDDURATION").toDouble()));
        // The times are written to the task row here because jobValues copies that row afterwards.
        setNewJobValue(qryJobTasks_, "TASKSTART", start);
        setNewJobValue(qryJobTasks_, "TASKFINISH", finish);
    }
    try {
        qryMasterEntry_BeforePost();
        // The values are gathered again after the check, since qryMasterEntry_BeforePost may have
        // changed the header by reading the customer once more.
        const CreatedJobOrder made = CreateNewJobOrder(jobValues());
        ctx.NewOrderNumber = made.OrderNumber;
        setHeaderValue("ORDERNUMBER", made.OrderNumber);
        return true;
    } catch (const core::RecordRefused &e) {
        setHeaderValue("ORDERSTATUS", status);
        // The order number can be taken by someone else between the check in btnOKClick and the
        // write. For that refusal and for a blank number the cursor returns to the number; other
        // refusals name no editor.
        refuse(e.text(), e.text() == kJobNumberExists || e.text() == kEnterJobOrderNumber ? edtOrderNumber : nullptr, true);
    } catch (const db::DbError &e) {
        setHeaderValue("ORDERSTATUS", status);
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
    }
    return false;
}

// Created is set to false explicitly, because the context outlives the dialog and could still say
// true from an earlier job.
void TfrmNewJob::btnCancelClick()
{
    jobCreationContext().Created = false;
    reject();
}

} // namespace jobs
