#include "jobs/calendar/frmresourceallocations.h"
#include "jobs/jobservices.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "jobs/jobservices.h"
#include "jobs/jobtaskrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;

QPointer<TfrmResourceAllocations> frmResourceAllocations;
const QString kAllocationStore = QStringLiteral("\\Software\\Tarvane\\ResourceAllocation");

FormSpec allocationForm()
{
    return FormSpec{QList<PageSpec>{{.name = "pnlAllocation", .groups = {
        {.name = "grpAllocation", .columns = 4, .fields = {
            wholeRow(readOnlyField("edtCustomer", "TASKCUSTOMER", "Customer")),
            readOnlyField("edtOrderNumber", "ORDERNUMBER", "Job Number"),
            readOnlyField("edtTaskName", "TASKNAME", "Task Name"),
            readOnlyField("edtTaskStatus", "TASKSTATUS", "Task Status"),
            readOnlyField("edtResourceType", "RESOURCETYPE", "Resource Type"),
            readOnlyField("edtResourceName", "RESOURCENAME", "Resource Name"),
            readOnlyField("edtResourceStatus", "RESOURCESTATUS", "Resource Status"),
            readOnlyField("edtResourceStart", "RESOURCESTART", "Start Date && Time"),
            readOnlyField("edtResourceFinish", "RESOURCEFINISH", "End Date && Time"),
            wholeRow(lookupField("edtPlannedLabourCode", "PLANNEDLABOURCODE", "Planned Labour Code", 1063)),
            wholeRow(fieldOf(FieldKind::Memo, "memResourceInstructions", "RESOURCEINSTRUCTIONS",
                             "Allocation Instructions"))}}}}}};
}

} // namespace

void ReloadOpenJobCalendar(bool WithInquiry)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmJobCalendar") && w->isVisible())
            QMetaObject::invokeMethod(w, "RefreshMaster", Q_ARG(bool, WithInquiry));
}

TfrmResourceAllocations::TfrmResourceAllocations(bool ActualRecord, qint64 SysUniqueId, QWidget *parent)
    : TScreenForm(QStringLiteral("frmResourceAllocations"), QStringLiteral("Resource Allocation"), parent),
      m_sysUniqueId(SysUniqueId), m_viewOnly(ActualRecord)
{
    resize(620, 420);
    m_labourCodeUsed = GetLabourCodeUsed();
    const ui::ScreenDataContext context = common::companyScreenContext();
    qryAllocation_ = new db::SqlDataSet(context.database, this);
    qryAllocation_->setObjectName(QStringLiteral("qryAllocation_"));
    qryAllocation_->setSelectSql(QStringLiteral("select * from JOBTASKRESOURCES where SYSUNIQUEID=:SYSUNIQUEID"));
    qryAllocation_->setUpdateTable(QStringLiteral("JOBTASKRESOURCES"));
    qryAllocation_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryAllocation_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryAllocation_->setTransaction(context.readTransaction);
    qryAllocation_->setUpdateTransaction(context.writeTransaction);
    qryAllocation_->setParam(QStringLiteral("SYSUNIQUEID"), SysUniqueId);
    createMasterActions();
    useStandardKeys();
    buildFields();
    buildButtons();
    qryAllocation_->afterPost = [](db::DataSet &) { ReloadOpenJobCalendar(true); };
    connect(qryAllocation_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
    connect(qryAllocation_, &db::DataSet::opened, this, [this] { updateActions(); });
    qryAllocation_->open();
    common::RestoreFormSizeFromRegistry(this, kAllocationStore);
    updateActions();
}

TfrmResourceAllocations::~TfrmResourceAllocations()
{
    if (m_labourCode)
        ui::unregisterButtonEditorItem(m_labourCode.get());
}

void TfrmResourceAllocations::buildFields()
{
    auto *layout = new QVBoxLayout(this);
    ui::TFormBuilder builder(qryAllocation_);
    builder.build(allocationForm(), layout);
    grpAllocation = findChild<QWidget *>(QStringLiteral("grpAllocation"));
    if (auto *memo = findChild<QPlainTextEdit *>(QStringLiteral("memResourceInstructions")))
        common::OfferCommonTexts(memo);
    m_labourCode = std::make_unique<ui::ButtonEditorItem>();
    m_labourCode->name = QStringLiteral("AllocationLabourCode%1").arg(quintptr(this));
    m_labourCode->buttonCaptions = QStringList{QString()};
    m_labourCode->buttonClick = [this](ui::TButtonEdit &, int) { core::RunHandler([this] { chooseLabourCode(); }); };
    ui::registerButtonEditorItem(m_labourCode.get());
    if (auto *edit = findChild<ui::TButtonEdit *>(QStringLiteral("edtPlannedLabourCode"))) {
        edit->setRepositoryItem(m_labourCode->name);
        edit->pressF3 = true;
    }
    // Hours already booked are shown, never changed here.
    if (m_viewOnly)
        for (const char *name : {"edtPlannedLabourCode", "memResourceInstructions"})
            if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
                w->setEnabled(false);
}

void TfrmResourceAllocations::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    const auto button = [&](const char *Name, ui::TAction *Action) {
        auto *b = new QPushButton(Action ? Action->text() : QStringLiteral("Close"), this);
        b->setObjectName(QLatin1String(Name));
        buttons->addWidget(b);
        if (Action) {
            connect(b, &QPushButton::clicked, Action, [Action] {
                if (Action->isEnabled())
                    Action->trigger();
            });
            connect(Action, &QAction::changed, b, [b, Action] { b->setEnabled(Action->isEnabled()); });
        }
        return b;
    };
    btnAdd = button("btnAdd", acAdd);
    btnDelete = button("btnDelete", acDelete);
    buttons->addStretch(1);
    btnSave = button("btnSave", acSave);
    btnCancel = button("btnCancel", acCancel);
    btnClose = button("btnClose", nullptr);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    btnAdd->setVisible(false);
    btnDelete->setVisible(false);
    if (m_viewOnly) {
        btnSave->setVisible(false);
        btnCancel->setVisible(false);
    }
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
}

void TfrmResourceAllocations::updateActions()
{
    if (!acAdd || !qryAllocation_)
        return;
    const bool editing = qryAllocation_->isEditing();
    const bool hasRow = qryAllocation_->isActive() && !qryAllocation_->isEmpty();
    acAdd->setEnabled(!m_viewOnly);
    acSave->setEnabled(editing && !m_viewOnly);
    acCancel->setEnabled(editing && !m_viewOnly);
    acDelete->setEnabled(!editing && hasRow && !m_viewOnly);
    if (grpAllocation)
        grpAllocation->setEnabled(editing || hasRow);
}

void TfrmResourceAllocations::acAddExecute()
{
    if (!m_viewOnly)
        common::AppendDataSetRecord(*qryAllocation_);
}

void TfrmResourceAllocations::acSaveExecute()
{
    if (!m_viewOnly && qryAllocation_->isEditing())
        common::PostDataSetWithRetry(*qryAllocation_);
}

void TfrmResourceAllocations::acCancelExecute()
{
    if (qryAllocation_->isEditing())
        common::CancelDataSetWithConfirm(*qryAllocation_);
}

void TfrmResourceAllocations::acDeleteExecute()
{
    if (m_viewOnly || !qryAllocation_->isActive() || qryAllocation_->isEmpty() || qryAllocation_->isEditing())
        return;
    common::DeleteRecordWithConfirm(*qryAllocation_);
    updateActions();
}

void TfrmResourceAllocations::chooseLabourCode()
{
    if (m_viewOnly || !qryAllocation_->isActive() || (qryAllocation_->isEmpty() && !qryAllocation_->isEditing()))
        return;
    const QString chosen =
        PickPlannedLabourCode(m_labourCodeUsed, qryAllocation_->fieldByName(QStringLiteral("ORDERNUMBER")).asString());
    if (chosen.isEmpty())
        return;
    common::EnsureDataSetEditing(*qryAllocation_);
    qryAllocation_->fieldByName(QStringLiteral("PLANNEDLABOURCODE")).setValue(chosen);
}

void TfrmResourceAllocations::closeEvent(QCloseEvent *event)
{
    if (qryAllocation_->isEditing()) {
        core::RunHandler([this] {
            if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                        core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                == ui::mrYes)
                common::PostDataSetWithRetry(*qryAllocation_);
            else
                qryAllocation_->cancel();
        });
        if (qryAllocation_->isEditing()) {
            event->ignore();
            return;
        }
    }
    common::SaveFormSizeToRegistry(this, kAllocationStore);
    TScreenForm::closeEvent(event);
}

TfrmResourceAllocations *OpenResourceAllocationScreen()
{
    return frmResourceAllocations.data();
}

void ShowResourceAllocation(bool ActualRecord, qint64 SysUniqueId)
{
    common::OpenScreen(frmResourceAllocations, {}, {}, ActualRecord, SysUniqueId);
}

} // namespace jobs
