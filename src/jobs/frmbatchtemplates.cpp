/*
 * Lets the user pick a job template, choose and scale its tasks, and copy them into an existing
 * job order. A change of the template code runs ListCodeChange, which loads the task rows and
 * decides whether they can be picked one by one. btnCreateClick then collects the selected rows,
 * settles each name clash with the job or with earlier picks, and hands the whole list to
 * CopyTemplateTasksIntoJob in one call. ShowBatchTemplates opens the dialog modally and returns
 * its Result, also under a registered name.
 */
#include "jobs/frmbatchtemplates.h"

#include "jobs/frmnewjob.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/listgrid.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/jobtasks.h"
#include "jobs/jobcreation.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace jobs {

namespace {

// A QPointer turns null by itself when the dialog is destroyed, so it never keeps pointing at a
// deleted form.
QPointer<TfrmBatchTemplates> frmBatchTemplates;

// Push buttons in a QDialog are auto-default unless told otherwise. With that off, pressing Enter
// in the template code field does not click one of them.
QPushButton *batchButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmBatchTemplates::TfrmBatchTemplates(const QString &OrderNumber, const QString &Customer,
                                       const QDateTime &OrderDate, QWidget *parent)
    : QDialog(parent), m_orderNumber(OrderNumber), m_customer(Customer), m_orderDate(OrderDate)
{
    setObjectName(QStringLiteral("frmBatchTemplates"));
    setWindowTitle(QStringLiteral("Batch Entry - Templates"));
    tblTemplateData_ = new db::MemTable(this);
    tblTemplateData_->setObjectName(QStringLiteral("tblTemplateData_"));
    tblTemplateData_->addField(QStringLiteral("ListCode"), db::FieldType::VarChar, 50);
    tblTemplateData_->addField(QStringLiteral("ListDescription"), db::FieldType::VarChar, 100);
    tblTemplateData_->addField(QStringLiteral("MultiplyBy"), db::FieldType::Double);
    tblTemplatetasks_ = NewTemplateTasksTable(this);
    tblTemplatetasks_->open();
    tblTemplateData_->open();
    // The two edits are bound to this table, so it gets its single record here. The change handler
    // is attached further down, which keeps this setup from starting a template load.
    tblTemplateData_->append();
    tblTemplateData_->post();

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtTemplateCode = new ui::TButtonEdit(this);
    edtTemplateCode->setObjectName(QStringLiteral("edtTemplateCode"));
    edtTemplateCode->setRepositoryItem(core::kEditTwoButtonLookup);
    edtTemplateCode->setTag(1058);
    edtTemplateCode->setDataBinding(tblTemplateData_, QStringLiteral("ListCode"));
    edtTemplateDescription = new ui::TDBEdit(this);
    edtTemplateDescription->setObjectName(QStringLiteral("edtTemplateDescription"));
    edtTemplateDescription->setDataBinding(tblTemplateData_, QStringLiteral("ListDescription"));
    edtTemplateDescription->setReadOnly(true);
    form->addRow(QStringLiteral("Template Code"), edtTemplateCode);
    form->addRow(QStringLiteral("Description"), edtTemplateDescription);
    layout->addLayout(form);

    DBEntryView = NewTemplateTasksView(tblTemplatetasks_, this);
    layout->addWidget(DBEntryView);

    auto *buttons = new QHBoxLayout;
    btnCheckAll = batchButton(this, "btnCheckAll", QStringLiteral("Select All Tasks"));
    btnClearAll = batchButton(this, "btnClearAll", QStringLiteral("De-Select All Tasks"));
    btnCreate = batchButton(this, "btnCreate", QStringLiteral("Create Lines from Selected Contents"));
    btnCancel = batchButton(this, "btnCancel", QStringLiteral("Cancel"));
    buttons->addWidget(btnCheckAll);
    buttons->addWidget(btnClearAll);
    buttons->addStretch();
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(760, 480);

    // ListCodeChange writes ListDescription to the same table and so comes back through this
    // handler; the name test stops it from calling itself again.
    tblTemplateData_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (f.name() == QLatin1String("ListCode"))
            core::RunHandler([this] { ListCodeChange(); });
    };
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCheckAllClick(true); }); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCheckAllClick(false); }); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// QDialog sends both accept and reject through done, so the grid layout is saved however the
// dialog is closed. The parameter is the dialog code and hides the member of the same name, which
// is left as it is.
void TfrmBatchTemplates::done(int Result)
{
    common::SaveGridLayout(this, nullptr, DBEntryView, QString());
    QDialog::done(Result);
}

void TfrmBatchTemplates::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs once control is back in the event loop, after the show event has been handled. With the
    // dialog as context object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] {
        common::SetListGrid(DBEntryView, false);
        edtTemplateCode->setFocus();
    });
}

// Loads the tasks of the template code just entered, sets what may be edited in the grid, and
// fills in the description. A blank code loads nothing.
void TfrmBatchTemplates::ListCodeChange()
{
    const QString code = tblTemplateData_->fieldByName(QStringLiteral("ListCode")).asString().trimmed();
    if (code.isEmpty())
        return;
    // Decides how the template is used. When it is configured by task, the user ticks tasks and
    // sets multipliers; otherwise both columns are read-only and the two select buttons are
    // hidden.
    m_configuredByTask = core::GetBooleanFieldByKey(QStringLiteral("TEMPLATEMASTER"), QStringLiteral("CONFIGUREDBYTASK"),
                                                    code, QStringLiteral("TEMPLATECODE"));
    LoadTemplateTaskRows(*tblTemplatetasks_, code, !m_configuredByTask);
    for (const char *field : {"SelectTask", "TaskMultiplier"})
        if (ui::TGridColumn *c = DBEntryView->columnByFieldName(QLatin1String(field)))
            c->readOnly = !m_configuredByTask;
    btnCheckAll->setVisible(m_configuredByTask);
    btnClearAll->setVisible(m_configuredByTask);
    const QString description = core::GetFieldValueByKey(QStringLiteral("TEMPLATEMASTER"),
                                                         QStringLiteral("TEMPLATEDESCRIPTION"), code,
                                                         QStringLiteral("TEMPLATECODE"));
    // The code can change while the record is being edited through the bound field. The
    // description then joins that open edit, which is left for its owner to post; otherwise an
    // edit is opened and posted here.
    const bool editing = tblTemplateData_->isEditing();
    if (!editing)
        tblTemplateData_->edit();
    tblTemplateData_->fieldByName(QStringLiteral("ListDescription")).setValue(description);
    if (!editing)
        tblTemplateData_->post();
}

void TfrmBatchTemplates::btnCheckAllClick(bool All)
{
    SetTemplateTasksSelected(*tblTemplatetasks_, All);
}

// Works in three steps: collect the ticked rows, settle a name for each, then copy. Questions to
// the user all come before the copy, so none interrupts the writing.
void TfrmBatchTemplates::btnCreateClick()
{
    Result = true;
    db::MemTable *t = tblTemplatetasks_;
    // A tick or multiplier still being edited is posted before the rows are read below.
    if (t->isEditing())
        t->post();
    if (tblTemplateData_->isEditing())
        tblTemplateData_->post();
    QList<int> picked;
    for (int row = 0; row < t->recordCount(); ++row)
        if (t->valueAt(row, QStringLiteral("SelectTask")).toBool())
            picked.append(row);
    // With nothing ticked the dialog stays open after the message, and the user can select tasks
    // and try again.
    if (picked.isEmpty()) {
        Result = false;
        core::ShowMessageDialog(kSelectAtLeastOneLine, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    const QString templateCode = tblTemplateData_->fieldByName(QStringLiteral("ListCode")).asString().trimmed();
    // The names each task takes are settled first; the copy then writes
    // them all or nothing. Names already given to earlier tasks of this copy
    // count as the job's.
    QList<JobTemplateTaskPick> tasks;
    QSet<QString> namesTaken;
    for (const int row : picked) {
        const qint64 id = qint64(t->valueAt(row, QStringLiteral("Sysuniqueid")).toDouble());
        // The name is read from TEMPLATETASKS by id, not taken from the grid. A task deleted since
        // the rows were loaded is not found and is passed over.
        const common::FirstRow templateTask = common::ReadFirstRow(
            QStringLiteral("select first 1 TASKNAME from TEMPLATETASKS where SYSUNIQUEID = :ID"),
            {{QStringLiteral("ID"), id}});
        if (!templateTask.Found)
            continue;
        JobTemplateTaskPick pick;
        pick.Id = id;
        // An empty multiplier counts as 1; a typed 0 is kept as 0.
        pick.Multiplier = t->valueAt(row, QStringLiteral("TaskMultiplier")).isNull()
                              ? 1.0
                              : t->valueAt(row, QStringLiteral("TaskMultiplier")).toDouble();
        pick.TaskName = db::variantText(templateTask.value(QStringLiteral("TASKNAME")));
        bool proceed = true;
        // Names are compared trimmed and in upper case within this copy. Example: if "Fit" and
        // "FIT " are both picked and the job has neither, the first goes through without a
        // question and the second is treated as a clash because FIT is already in the set.
        if (documents::JobTaskNameExists(m_orderNumber, pick.TaskName)
            || namesTaken.contains(pick.TaskName.trimmed().toUpper())) {
            // A task-bill task on either side takes no other lines: it can
            // only come under a new name.
            const bool billTask =
                documents::GetTaskJobLineLink(m_orderNumber, pick.TaskName)
                || documents::IsTemplateTaskSingleTaskBill(templateCode, pick.TaskName);
            // The question is asked only when neither side is a task bill. Yes joins the existing
            // task; No goes on to ChangeTaskName, as a task bill does directly without being
            // asked.
            if (!billTask
                && core::ShowMessageDialog(QStringLiteral("Do you wish to add to exisiting task: ") + pick.TaskName
                                               + QStringLiteral(" (Yes) or create new task (No)"),
                                           core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                       == ui::mrYes)
                pick.JoinExisting = true;
            else
                proceed = ChangeTaskName(m_orderNumber, pick.TaskName);
        }
        // A rename that was not completed leaves out this task alone; the loop goes on with the
        // next one.
        if (!proceed)
            continue;
        // Added after any rename, so later tasks are checked against the name this one will really
        // carry.
        namesTaken.insert(pick.TaskName.trimmed().toUpper());
        tasks.append(pick);
    }
    // If the copy throws, accept is not reached and the dialog is not closed as accepted.
    CopyTemplateTasksIntoJob(m_orderNumber, m_customer, m_orderDate, templateCode, tasks);
    accept();
}

// Result is taken over in the second callback, while the form is at hand, and not read from the
// form afterwards. If the modal run itself reports false, so does this function.
bool ShowBatchTemplates(const QString &OrderNumber, const QString &Customer, const QDateTime &OrderDate)
{
    bool result = false;
    if (!common::RunModalScreen<TfrmBatchTemplates>(
            frmBatchTemplates,
            [&] { return new TfrmBatchTemplates(OrderNumber, Customer, OrderDate, QApplication::activeWindow()); },
            [&](TfrmBatchTemplates &Form) { result = Form.Result; }))
        return false;
    return result;
}

// Arguments are taken by position: order number, customer, order date. QList::value gives an empty
// QVariant for a missing position, so a short list leads to empty texts or an invalid date and not
// to an index out of range.
void RegisterBatchTemplatesScreen()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchTemplates"), [](const QVariantList &args) {
        return QVariant(ShowBatchTemplates(args.value(0).toString(), args.value(1).toString(),
                                           args.value(2).toDateTime()));
    });
}

} // namespace jobs
