/*
 * Declares the screen for the capabilities a job or its tasks need, then ties the task cell to the
 * level cell of the same row. The declaration starts from the shared job list and replaces its
 * header and list columns. After construction, a cell style callback locks the task on rows not at
 * task level, and a field change callback empties it when the level moves away. Both use one test
 * of the level, so what is locked and what is cleared stay in step.
 */
#include "jobs/frmjobcapabilities.h"

#include "core/editrepository.h"
#include "jobs/frmjobhazards.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QGroupBox>
#include <QTabWidget>

namespace jobs {

namespace {

const QString kLevel = QStringLiteral("JOBLEVEL");
const QString kTask = QStringLiteral("TASKNAME");

common::SubformDeclaration jobCapabilities()
{
    using common::SubformColumn;
    common::SubformDeclaration d = JobRecordsSubform();
    d.parent.header = {{QStringLiteral("ORDERNUMBER"), QStringLiteral("Order Number"), QStringLiteral("edtOrderNumber"), 90},
                       {QStringLiteral("ORDERDESCRIPTION"), QStringLiteral("Description"),
                        QStringLiteral("edtDescription"), 220}};
    d.listFields = {QStringLiteral("JOBTYPE"), QStringLiteral("ORDERSTATUS"), QStringLiteral("ORDERDATE"),
                    QStringLiteral("CUSTOMER")};
    d.listColumns = {{QStringLiteral("ORDERNUMBER"), QStringLiteral("Order Number"), 90},
                     {QStringLiteral("JOBTYPE"), QStringLiteral("Type"), 100},
                     {QStringLiteral("ORDERSTATUS"), QStringLiteral("Status"), 80},
                     {QStringLiteral("ORDERDATE"), QStringLiteral("Order Date"), 90},
                     {QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), 160}};
    d.formName = QStringLiteral("frmJobCapabilities");
    d.caption = QStringLiteral("Job Capabilities");
    d.storeName = QStringLiteral("JobCapabilities");
    d.modal = false;
    d.table = QStringLiteral("JOBTASKCAPABILITIES");
    // The job's own tasks.
    ui::ColumnDecl task = SubformColumn(kTask, QStringLiteral("Task Name"), 160);
    // The same lookup number that JobBudgetStyleLookup gives for the first style's "Task".
    task.tag = 3022;
    task.properties =
        core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS;qryMasterEntry_;ORDERNUMBER"));
    ui::ColumnDecl quantity = SubformColumn(QStringLiteral("CAPBILITYQUANTITY"), QStringLiteral("Capability Qty"), 100);
    quantity.properties.kind = ui::EditorKind::Calc;
    d.columns = {common::SubformComboColumn(kLevel, QStringLiteral("Level"), QStringLiteral("JOB_LEVEL"), 80),
                 task,
                 common::SubformLookupColumn(QStringLiteral("CAPABILITYNAME"), QStringLiteral("Capability Name"), 1209,
                                             180),
                 quantity};
    // A new row starts at the job's level, so its task cell is locked until the level is changed
    // to "Task".
    d.newRowValues.insert(kLevel, QStringLiteral("Job"));
    return d;
}

QPointer<TfrmJobCapabilities> frmJobCapabilities;

// Only the exact word, apart from spaces around it, counts: " Task " is at task level, while
// "task", "Job" and a blank are not.
bool atTaskLevel(const QVariant &Level)
{
    return db::variantText(Level).trimmed() == QLatin1String("Task");
}

} // namespace

TfrmJobCapabilities::TfrmJobCapabilities() : TfrmSubform(jobCapabilities())
{
    gbNotes->setTitle(QStringLiteral("Capabilities"));
    // A task is named only for a task's requirement; the row being edited
    // by the level as typed.
    entryColumn(kTask)->cellStyle = [this](int row, ui::TGridColumn::CellStyle &cell) {
        // Both conditions are needed: the field holds the values of the current row only, so each
        // other row, and the current one when it is not being edited, is read by its row number.
        const QVariant v = row == qryMasterEntry_->recNo() && qryMasterEntry_->isEditing()
                               ? qryMasterEntry_->fieldByName(kLevel).value()
                               : qryMasterEntry_->valueAt(row, kLevel);
        cell.readOnly = !atTaskLevel(v);
        cell.notApplicable = cell.readOnly;
    };
    // A row moved to the job's level is no task's any more.
    qryMasterEntry_->onFieldChange = [](db::DataSet &Entry, db::Field &f) {
        // The handler acts on the level alone, so a change reported for the cleared task ends at
        // this test. The check on editing keeps a level that is merely reported from writing to a
        // row nobody is changing.
        if (f.name() == kLevel && Entry.isEditing() && !atTaskLevel(f.value()))
            Entry.fieldByName(kTask).clear();
    };
}

void TfrmJobCapabilities::detailShown()
{
    cxGrid1->setFocus();
}

void TfrmJobCapabilities::acAddExecute()
{
    // The row is the current job's: its Detail page comes first.
    if (!onDetailPage() && !currentCode().isEmpty())
        pcMaster->setCurrentWidget(tsDetail);
    // Without a current job, or when the page did not change, nothing is added, so no row is made
    // without its job.
    if (onDetailPage())
        TfrmSubform::acAddExecute();
}

void ShowJobCapabilities(const QString &OrderNumber)
{
    common::ShowSubformWith(frmJobCapabilities, OrderNumber, [] { return new TfrmJobCapabilities; });
}

} // namespace jobs
