/*
 * Runs a modal dialog that collects the choices for seeding a batch of issue rows and returns them
 * in a plain struct. A single row in an in-memory table holds the job, its description and the
 * task, and a change of job refills the other two. The OK handler checks the input, posts the row
 * and copies the choices into Result before accepting. ShowJobIssuesPrefill wraps the whole run
 * and clears the success flag unless the dialog was accepted.
 */
#include "jobs/frmjobissuesprefill.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/jobtasks.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace jobs {

// Builds the widgets by hand and then calls FormShow itself, so the table row is in place before
// the dialog is first shown.
TfrmJobIssuesPrefill::TfrmJobIssuesPrefill(const QString &OrderNumber, bool ShowAllOptions, QWidget *parent)
    : QDialog(parent), m_orderNumber(OrderNumber)
{
    setObjectName(QStringLiteral("frmJobIssuesPrefill"));
    setWindowTitle(QStringLiteral("Prefill Job Issues"));
    tblPrefill_ = new db::MemTable(this);
    tblPrefill_->setObjectName(QStringLiteral("tblPrefill_"));
    using FT = db::FieldType;
    tblPrefill_->addField(QStringLiteral("OrderNumber"), FT::VarChar, 50);
    tblPrefill_->addField(QStringLiteral("Description"), FT::VarChar, 100);
    tblPrefill_->addField(QStringLiteral("PrefillAllLines"), FT::Boolean);
    tblPrefill_->addField(QStringLiteral("TaskName"), FT::VarChar, 20);
    tblPrefill_->addField(QStringLiteral("LineDate"), FT::Timestamp);
    tblPrefill_->addField(QStringLiteral("PrefillWithZero"), FT::Boolean);
    tblPrefill_->addField(QStringLiteral("PrefillAll"), FT::Boolean);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtOrderNumber = new ui::TButtonEdit(this);
    edtOrderNumber->setObjectName(QStringLiteral("edtOrderNumber"));
    edtOrderNumber->setRepositoryItem(core::kEditOneButtonLookup);
    edtOrderNumber->setTag(1193);
    edtOrderNumber->setDataBinding(tblPrefill_, QStringLiteral("OrderNumber"));
    form->addRow(QStringLiteral("Job Order No"), edtOrderNumber);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    form->addRow(QStringLiteral("Description"), lblDescription);
    layout->addLayout(form);

    rbAllLines = new QRadioButton(QStringLiteral("Prefill with planned usage for all lines"), this);
    rbAllLines->setObjectName(QStringLiteral("rbAllLines"));
    rbSingleTask = new QRadioButton(QStringLiteral("Prefill with planned usage for all lines linked to a single task"), this);
    rbSingleTask->setObjectName(QStringLiteral("rbSingleTask"));
    rbWithZero = new QRadioButton(QStringLiteral("Prefill all lines with zero"), this);
    rbWithZero->setObjectName(QStringLiteral("rbWithZero"));
    rbAll = new QRadioButton(QStringLiteral("Prefill planned usage for all lines including purchased lines"), this);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    // Checked before the toggled signals are connected, because optionsChange reads edtTaskName,
    // which is created further down. The call at the end of the constructor sets the starting
    // state instead.
    rbAllLines->setChecked(true);
    // A hidden option stays unchecked, so its flag in Result comes back false.
    rbWithZero->setVisible(ShowAllOptions);
    rbAll->setVisible(ShowAllOptions);
    // Qt makes radio buttons with the same parent exclusive, so one click toggles two of them and
    // optionsChange runs twice. It just reads the current state, so the repeat has no effect.
    for (QRadioButton *b : {rbAllLines, rbSingleTask, rbWithZero, rbAll}) {
        layout->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this] { optionsChange(); });
    }

    auto *more = new QFormLayout;
    edtTaskName = new ui::TButtonEdit(this);
    edtTaskName->setObjectName(QStringLiteral("edtTaskName"));
    edtTaskName->setDataBinding(tblPrefill_, QStringLiteral("TaskName"));
    connect(edtTaskName, &ui::TButtonEdit::buttonClicked, this,
            [this](int) { core::RunHandler([this] { TaskNameButtonClick(); }); });
    more->addRow(QStringLiteral("Task Name"), edtTaskName);
    // Not bound to the table: btnOKClick reads the editor and copies its date across.
    dteLineDate = new QDateEdit(QDate::currentDate(), this);
    dteLineDate->setObjectName(QStringLiteral("dteLineDate"));
    dteLineDate->setCalendarPopup(true);
    more->addRow(QStringLiteral("Date to be used for lines"), dteLineDate);
    layout->addLayout(more);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("Create"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Installed before FormShow, so the order number set there already brings in the description
    // and task. The fields OrderNumberChange writes are not watched here, so it does not call
    // itself again.
    tblPrefill_->onFieldChange = [this](db::DataSet &, db::Field &field) {
        if (field.name() == QLatin1String("OrderNumber"))
            OrderNumberChange();
    };
    FormShow();
    optionsChange();
}

void TfrmJobIssuesPrefill::FormShow()
{
    tblPrefill_->open();
    // The one row of the table stays in its appended state while the dialog is used; btnOKClick
    // posts it.
    tblPrefill_->append();
    tblPrefill_->fieldByName(QStringLiteral("LineDate")).setValue(QDate::currentDate().startOfDay());
    // A blank or all-space order leaves the editor open for a choice; a given one is fixed for
    // this run.
    if (!m_orderNumber.trimmed().isEmpty()) {
        tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).setValue(m_orderNumber);
        edtOrderNumber->setEnabled(false);
    }
}

void TfrmJobIssuesPrefill::OrderNumberChange()
{
    const QString order = tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).asString();
    const QString description = core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERDESCRIPTION"),
                                                         order, QStringLiteral("ORDERNUMBER"));
    tblPrefill_->fieldByName(QStringLiteral("Description")).setValue(description);
    lblDescription->setText(description);
    // Starts empty, so a task left over from the previous order is overwritten even when the call
    // below fills in nothing.
    QString task;
    documents::GetTaskForNewJobLines(order, false, task);
    tblPrefill_->fieldByName(QStringLiteral("TaskName")).setValue(task);
}

void TfrmJobIssuesPrefill::optionsChange()
{
    // Disabling the editor does not clear it, so Result.TaskName may hold a name under the other
    // options too.
    edtTaskName->setEnabled(rbSingleTask->isChecked());
}

bool TfrmJobIssuesPrefill::TaskNameValidate(QString &Task, QString &Error)
{
    const QString order = tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).asString();
    // Upper-casing both sides ignores case: with PAINT stored, typing paint finds the row and Task
    // becomes PAINT. No match gives empty text, which is the refusal.
    const QString stored = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 TASKNAME from JOBTASKS where ORDERNUMBER=:O and "
                                               "upper(TASKNAME)=upper(:T)"),
                                {{QStringLiteral("O"), order}, {QStringLiteral("T"), Task}})
            .value(QStringLiteral("TASKNAME")));
    if (stored.isEmpty()) {
        Error = QStringLiteral("Sorry - This Task Name does not exist");
        return false;
    }
    Task = stored;
    return true;
}

void TfrmJobIssuesPrefill::TaskNameButtonClick()
{
    QString chosen;
    common::LookupRecord(QStringLiteral("JOBTASKS"), QStringLiteral("TASKDESCRIPTION,TASKNAME,TASKSEQUENCE,ASSETNAME"),
                         QString(), QStringLiteral("Description,Task Name,Task Seq,Asset,"), QStringLiteral("TASKNAME"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Job Task"), QString(),
                         QStringLiteral("ORDERNUMBER=:ORDERNUMBER"), QString(), QString(), QString(), QString(), -1,
                         chosen,
                         {{QStringLiteral("ORDERNUMBER"), tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).asString()}});
    // An empty choice from the lookup keeps the task already entered.
    if (!chosen.trimmed().isEmpty())
        tblPrefill_->fieldByName(QStringLiteral("TaskName")).setValue(chosen);
}

// The checks throw before accept is reached, so a refused entry leaves the dialog open with its
// values.
void TfrmJobIssuesPrefill::btnOKClick()
{
    db::DataSet &ds = *tblPrefill_;
    const QString order = ds.fieldByName(QStringLiteral("OrderNumber")).asString();
    if (order.trimmed().isEmpty())
        throw db::UsageError("Please select a Job Order No");
    QString task = ds.fieldByName(QStringLiteral("TaskName")).asString();
    if (rbSingleTask->isChecked()) {
        if (task.trimmed().isEmpty())
            throw db::UsageError("Please select a Task Name");
        QString error;
        // Puts the stored spelling into the local task, and that is what Result receives.
        if (!TaskNameValidate(task, error))
            throw db::UsageError(error);
    }
    // The single-task option has no flag of its own: it shows as all three flags false.
    ds.fieldByName(QStringLiteral("PrefillAllLines")).setValue(rbAllLines->isChecked());
    ds.fieldByName(QStringLiteral("PrefillWithZero")).setValue(rbWithZero->isChecked());
    ds.fieldByName(QStringLiteral("PrefillAll")).setValue(rbAll->isChecked());
    ds.fieldByName(QStringLiteral("LineDate")).setValue(dteLineDate->date().startOfDay());
    common::PostDataSetWithRetry(ds);
    Result.Result = true;
    Result.OrderNo = order;
    Result.Description = ds.fieldByName(QStringLiteral("Description")).asString();
    Result.PrefillAllLines = rbAllLines->isChecked();
    Result.PrefillWithZero = rbWithZero->isChecked();
    Result.PrefillAll = rbAll->isChecked();
    Result.TaskName = task;
    Result.LineDate = dteLineDate->date().startOfDay();
    accept();
}

void ShowJobIssuesPrefill(const QString &OrderNumber, bool ShowAllOptions, TJobIssuesPrefill &Result)
{
    TfrmJobIssuesPrefill dialog(OrderNumber, ShowAllOptions);
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
    // Copied whatever the outcome, so a caller has to test Result.Result before using the other
    // members.
    Result = dialog.Result;
    if (dialog.result() != QDialog::Accepted)
        Result.Result = false;
}

} // namespace jobs
