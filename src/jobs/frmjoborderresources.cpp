#include "jobs/frmjoborderresources.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/jobtasks.h"
#include "jobs/frmjobtasks.h"
#include "jobs/jobservices.h"
#include "jobs/jobtaskrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QTabWidget>

namespace jobs {

namespace {

using namespace ui;

QPointer<TfrmJobOrderResources> frmJobOrderResources;

const QString kResourceOrder = QStringLiteral("ORDERNUMBER");
const QString kResourceTask = QStringLiteral("TASKNAME");
const QString kResourceTypeField = QStringLiteral("RESOURCETYPE");
const QString kResourceNameField = QStringLiteral("RESOURCENAME");

// The job's tasks to pick from (the order number as :ORDERNUMBER).
const QString kJobTasksSql = QStringLiteral("select TASKDESCRIPTION, TASKNAME, TASKSEQUENCE, ASSETNAME from JOBTASKS "
                                            "where ORDERNUMBER=:ORDERNUMBER order by TASKSEQUENCE");

} // namespace

QString StoredJobTaskName(const QString &OrderNumber, const QString &TaskName)
{
    if (TaskName.trimmed().isEmpty())
        return QString();
    return common::ReadFirstRow(QStringLiteral("select first 1 TASKNAME from JOBTASKS where ORDERNUMBER=:O and "
                                               "upper(TASKNAME)=upper(:T) order by TASKSEQUENCE"),
                                {{QStringLiteral("O"), OrderNumber}, {QStringLiteral("T"), TaskName.trimmed()}})
        .value(kResourceTask)
        .toString();
}

common::RecordScreenSpec TfrmJobOrderResources::jobOrderResourcesSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmJobOrderResources");
    s.caption = QStringLiteral("Job Order Resources");
    s.list = JobOrdersList(QStringLiteral("SYSDATECREATED"));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlJobInformation", .groups = {{.name = "grpJobInformation", .caption = "Job Information",
                                                  .columns = 4, .fields = {
            readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order Number"),
            readOnlyField("edtOrderStatus", "ORDERSTATUS", "Status"),
            wholeRow(readOnlyField("edtOrderDescription", "ORDERDESCRIPTION", "Description")),
            readOnlyField("edtOrderDate", "ORDERDATE", "Ordered Date"),
            readOnlyField("edtRequiredDate", "REQUIREDDATE", "Required Date"),
            readOnlyField("edtRequestedTiming", "REQUESTEDTIMING", "Required Time of the Day"),
            readOnlyField("edtEstimatedDuration", "ESTIMATEDDURATION", "Estimated Duration"),
            besidePrevious(readOnlyField("edtDurationScale", "DURATIONSCALE", QString())),
            readOnlyField("edtOrderStartDate", "ORDERSTARTDATE", "Planned Job Start Date"),
            besidePrevious(readOnlyField("edtOrderStartTime", "ORDERSTARTTIME", QString())),
            readOnlyField("edtOrderFinishDate", "ORDERFINISHDATE", "Planned Job End Date"),
            besidePrevious(readOnlyField("edtOrderFinishTime", "ORDERFINISHTIME", QString())),
            readOnlyField("edtBookingStatus", "BOOKINGSTATUS", "Job Booking Status")}}}}}};
    s.codeField = kResourceOrder;
    s.storeName = QStringLiteral("JobOrderResources");
    s.reportsAction = QStringLiteral("acBTNJobOrderResourcesReports");
    s.reportsMenu = QStringLiteral("pumnuJobOrderResourcesReports");
    s.standardKeys = true;
    s.detailRows = {
        {.dataSet = "qryResources_", .table = "JOBTASKRESOURCES", .linkFields = {"ORDERNUMBER"},
         .orderBy = "TASKNAME, RESOURCESTART, SYSUNIQUEID",
         .columns = {{"TASKNAME", "Task Name", 160}, {"RESOURCETYPE", "Resource Type", 110},
                     {"RESOURCENAME", "Resource Name", 200, 1040}, {"RESOURCESTATUS", "Resource Status", 110},
                     {"RESOURCESTART", "Planned Start", 140}, {"RESOURCEFINISH", "Planned End", 140},
                     {"PLANNEDLABOURCODE", "Planned Labour Code", 160, 1063}},
         .frame = "gbResources", .caption = "Resources", .grid = "cxGridResources", .view = "DBResourcesView"}};
    return s;
}

TfrmJobOrderResources::TfrmJobOrderResources(QWidget *parent) : TRecordScreen(jobOrderResourcesSpec(), parent)
{
    resize(1100, 680);
    qryResources_ = detailRows(0);
    DBResourcesView = detailRowsView(0);
    // The fields beside another, without a caption of their own.
    const std::pair<const char *, const char *> uncaptioned[] = {{"edtDurationScale", "Scale"},
                                                                 {"edtOrderStartTime", "Planned Job Start Time"},
                                                                 {"edtOrderFinishTime", "Planned Job End Time"}};
    for (const auto &[name, caption] : uncaptioned)
        if (QWidget *w = component<QWidget>(QLatin1String(name)))
            w->setAccessibleName(QLatin1String(caption));
    buildEditors();
    bindResources();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { updateActions(); });
}

TfrmJobOrderResources::~TfrmJobOrderResources()
{
    for (const auto *item : {m_taskEditor.get(), m_labourCode.get()})
        if (item)
            ui::unregisterButtonEditorItem(const_cast<ui::ButtonEditorItem *>(item));
}

QString TfrmJobOrderResources::orderNumber() const
{
    return common::EntryText(qryMasterEntry_, kResourceOrder);
}

bool TfrmJobOrderResources::onDetail() const
{
    return pcMaster->currentWidget() == tsEntry;
}

void TfrmJobOrderResources::buildEditors()
{
    for (const char *f : {"RESOURCESTART", "RESOURCEFINISH"})
        if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(QLatin1String(f)))
            c->properties.kind = ui::EditorKind::DateTime;
    if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(kResourceTypeField)) {
        c->properties.kind = ui::EditorKind::Combo;
        c->properties.items = ui::formServices().domainValues
                                  ? ui::formServices().domainValues(QStringLiteral("RESOURCE_TYPE"))
                                  : QStringList{QStringLiteral("Employee"), QStringLiteral("Asset")};
        c->properties.dropDownListOnly = true;
    }
    if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(kResourceNameField))
        c->properties.kind = ui::EditorKind::ButtonLookup;

    const auto buttonItem = [this](std::unique_ptr<ui::ButtonEditorItem> &Item, const char *Name,
                                   const QString &Field, std::function<void()> Click) {
        Item = std::make_unique<ui::ButtonEditorItem>();
        Item->name = QLatin1String(Name) + QString::number(quintptr(this));
        Item->buttonCaptions = QStringList{QString()};
        Item->buttonClick = [Click](ui::TButtonEdit &, int) { core::RunHandler(Click); };
        ui::registerButtonEditorItem(Item.get());
        if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(Field)) {
            c->properties.kind = ui::EditorKind::ButtonLookup;
            c->properties.repositoryName = Item->name;
        }
    };
    buttonItem(m_taskEditor, "JobOrderResourceTask", kResourceTask, [this] { chooseTask(); });
    // A typed name is the job's task as stored, or refused.
    m_taskEditor->validate = [this](ui::TButtonEdit &, QString &Display, QString &Error) {
        if (Display.trimmed().isEmpty())
            return false;
        const QString stored = StoredJobTaskName(orderNumber(), Display);
        if (stored.isEmpty()) {
            Error = kNoSuchTaskName;
            return true;
        }
        Display = stored;
        return false;
    };
    buttonItem(m_labourCode, "JobOrderResourceLabourCode", QStringLiteral("PLANNEDLABOURCODE"),
               [this] { chooseLabourCode(); });
}

void TfrmJobOrderResources::bindResources()
{
    qryResources_->onNewRecord = [next = qryResources_->onNewRecord](db::DataSet &Row) {
        next(Row);
        Row.fieldByName(kResourceTypeField).setValue(QStringLiteral("Employee"));
    };
    qryResources_->onFieldChange = [this](db::DataSet &Row, db::Field &F) {
        if (F.name().compare(kResourceTypeField, Qt::CaseInsensitive) != 0)
            return;
        Row.fieldByName(kResourceNameField).clear();
        resourceNameLookup();
    };
    connect(qryResources_, &db::DataSet::currentRowChanged, this, [this] { resourceNameLookup(); });
    qryResources_->beforePost = [this](db::DataSet &Row) {
        db::Field &task = Row.fieldByName(kResourceTask);
        const QString stored = StoredJobTaskName(orderNumber(), task.asString());
        if (stored.isEmpty())
            throw core::RecordRefused(kNoSuchTaskName);
        if (stored != task.asString())
            task.setValue(stored);
        const bool inserting = Row.state() == db::DataSetState::Insert;
        m_oldName = inserting ? QString() : Row.fieldByName(kResourceNameField).oldValue().toString();
        m_oldType = inserting ? QString() : Row.fieldByName(kResourceTypeField).oldValue().toString();
    };
    // The task's calendar resources change with the row, in its own unit
    // of work: a row that cannot be written leaves them as they were.
    qryResources_->writeDependants = [this](db::SqlDataSet &Row, bool Deleting) {
        const QString order = Row.fieldByName(kResourceOrder).asString();
        if (Deleting) {
            if (m_deletingResourceId != 0)
                RemoveTaskResourceId(order, m_deletingTask, m_deletingResourceId, Row.updateTransaction());
            return;
        }
        KeepTaskResourceIds(order, Row.fieldByName(kResourceTask).asString(), m_oldType, m_oldName,
                            Row.fieldByName(kResourceTypeField).asString(), Row.fieldByName(kResourceNameField).asString(),
                            Row.updateTransaction());
    };
    qryResources_->afterPost = [](db::DataSet &) { RefreshJobCalendar(); };
    qryResources_->beforeDelete = [this](db::DataSet &Row) {
        m_deletingTask = Row.fieldByName(kResourceTask).asString();
        m_deletingResourceId = documents::GetResourceSysUniqueID(Row.fieldByName(kResourceNameField).asString(),
                                                                 Row.fieldByName(kResourceTypeField).asString());
    };
    qryResources_->afterDelete = [this](db::DataSet &) {
        m_deletingResourceId = 0;
        updateActions();
        RefreshJobCalendar();
    };
    connect(qryResources_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
}

// Employees for an employee row, assets for any other; every active
// resource while no row is current.
void TfrmJobOrderResources::resourceNameLookup()
{
    int lookup = 1038;
    if (qryResources_->isActive() && (qryResources_->recNo() >= 0 || qryResources_->isEditing()))
        lookup = common::EntryText(qryResources_, kResourceTypeField) == QLatin1String("Employee") ? 1040 : 1052;
    if (ui::TGridColumn *c = DBResourcesView->columnByFieldName(kResourceNameField))
        c->setTag(lookup);
}

void TfrmJobOrderResources::chooseTask()
{
    if (!qryResources_->isActive() || (qryResources_->isEmpty() && !qryResources_->isEditing()))
        return;
    QString chosen;
    common::LookupRecord(QStringLiteral("JOBTASKS"), QStringLiteral("TASKDESCRIPTION,TASKNAME,TASKSEQUENCE,ASSETNAME"),
                         QString(), QStringLiteral("Description,Task Name,Task Seq,Asset,"), kResourceTask, kResourceTask,
                         QStringLiteral("Select a Job Task"), QString(), QString(), QString(), kJobTasksSql, QString(),
                         QString(), -1, chosen, {{kResourceOrder, orderNumber()}});
    if (chosen.endsWith(QLatin1Char(';')))
        chosen.chop(1);
    if (chosen.trimmed().isEmpty())
        return;
    common::EnsureDataSetEditing(*qryResources_);
    qryResources_->fieldByName(kResourceTask).setValue(chosen);
}

void TfrmJobOrderResources::chooseLabourCode()
{
    if (!qryResources_->isActive() || (qryResources_->isEmpty() && !qryResources_->isEditing()))
        return;
    const QString chosen = PickPlannedLabourCode(m_labourCodeUsed, orderNumber());
    if (chosen.isEmpty())
        return;
    common::EnsureDataSetEditing(*qryResources_);
    qryResources_->fieldByName(QStringLiteral("PLANNEDLABOURCODE")).setValue(chosen);
}

db::SqlDataSet *TfrmJobOrderResources::actionDataSet() const
{
    return qryResources_ ? qryResources_ : TRecordScreen::actionDataSet();
}

void TfrmJobOrderResources::updateActions()
{
    TRecordScreen::updateActions();
    if (!MasterActions || !qryResources_)
        return;
    const bool editing = qryResources_->isEditing();
    const bool hasJob = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    acAdd->setEnabled(hasJob && !editing);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(onDetail() && !editing && qryResources_->isActive() && !qryResources_->isEmpty());
}

void TfrmJobOrderResources::acAddExecute()
{
    core::RunHandler([this] {
        if (qryMasterEntry_->recNo() < 0)
            return;
        if (!onDetail()) {
            pcMaster->setCurrentWidget(tsEntry);
            if (!onDetail())
                return;
        }
        if (!qryResources_->isActive())
            qryResources_->open();
        common::AppendDataSetRecord(*qryResources_);
    });
}

void TfrmJobOrderResources::acSaveExecute()
{
    core::RunHandler([this] {
        if (qryResources_->isEditing() && editorsAllowSave(qryResources_))
            common::PostDataSetWithRetry(*qryResources_);
    });
}

void TfrmJobOrderResources::acCancelExecute()
{
    core::RunHandler([this] {
        if (qryResources_->isEditing())
            common::CancelDataSetWithConfirm(*qryResources_);
    });
}

void TfrmJobOrderResources::acDeleteExecute()
{
    core::RunHandler([this] {
        if (!onDetail() || !qryResources_->isActive() || qryResources_->isEmpty() || qryResources_->isEditing())
            return;
        common::DeleteRecordWithConfirm(*qryResources_);
    });
}

void TfrmJobOrderResources::formShow()
{
    m_labourCodeUsed = GetLabourCodeUsed();
    resourceNameLookup();
}

// Leaving the job saves the resource row being edited; a refused row keeps
// the Detail page.
bool TfrmJobOrderResources::pageLeaving(QWidget *Left, QWidget *Shown)
{
    if (Left != tsEntry || !qryResources_ || !qryResources_->isEditing())
        return TRecordScreen::pageLeaving(Left, Shown);
    core::RunHandler([this] { common::PostDataSetWithRetry(*qryResources_); });
    return !qryResources_->isEditing() && TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmJobOrderResources::openOn(const QString &OrderNumber)
{
    if (!OrderNumber.trimmed().isEmpty())
        setStartRequest(OrderNumber, false);
}

TfrmJobOrderResources *OpenJobOrderResourcesScreen()
{
    return frmJobOrderResources.data();
}

void ShowJobOrderResources(const QString &OrderNumber)
{
    common::OpenScreen(frmJobOrderResources, {}, [&](TfrmJobOrderResources &f) { f.openOn(OrderNumber); });
}

void RegisterJobOrderResourceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowJobOrderResources"), [](const QVariantList &args) {
        ShowJobOrderResources(args.value(0).toString());
        return QVariant();
    });
}

} // namespace jobs
