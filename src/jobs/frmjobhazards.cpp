/*
 * Declares the hazard screen of a job and supplies the base declaration that the budget and
 * capability screens start from too. The hazard columns, their new-row values and the locking of
 * copied texts come from a shared helper object, which works on this form's entry dataset. A
 * change to the base declaration therefore reaches several screens, while a change to the hazard
 * declaration stays here.
 */
#include "jobs/frmjobhazards.h"

#include "common/hazardrows.h"
#include "core/editrepository.h"

namespace jobs {

namespace {

// The column and the HazardRows object must be given the same editor name, hence one constant for
// both.
const QString kHazardCodeEditor = QStringLiteral("JobHazardCodeOrGroup");

common::SubformDeclaration jobHazards()
{
    using common::HazardRows;
    using common::SubformColumn;
    common::SubformDeclaration d = JobRecordsSubform();
    d.formName = QStringLiteral("frmJobHazards");
    d.caption = QStringLiteral("Job Hazards");
    d.storeName = QStringLiteral("JobHazards");
    d.table = QStringLiteral("JOBHAZARDS");
    // The job's own tasks.
    ui::ColumnDecl task = SubformColumn(QStringLiteral("TASKNAME"), QStringLiteral("Task Name"), 120);
    task.tag = 3022;
    task.properties =
        core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS;qryMasterEntry_;ORDERNUMBER"));
    d.columns = {task,
                 HazardRows::styleColumn(),
                 HazardRows::codeOrGroupColumn(kHazardCodeEditor),
                 HazardRows::overrideColumn(),
                 SubformColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), 200),
                 SubformColumn(QStringLiteral("HAZARDLOCATION"), QStringLiteral("Location"), 160),
                 SubformColumn(QStringLiteral("HAZARDNOTES"), QStringLiteral("Notes"), 200)};
    HazardRows::setNewRowValues(d.newRowValues);
    d.windowSize = QSize(1160, 520);
    return d;
}

QPointer<TfrmJobHazards> frmJobHazards;

} // namespace

// Returned by value, so each screen changes its own copy.
common::SubformDeclaration JobRecordsSubform()
{
    common::SubformDeclaration d;
    d.parent = {.table = QStringLiteral("JOBHEADER"),
                .codeField = QStringLiteral("ORDERNUMBER"),
                .listName = QStringLiteral("qryJobMaster_"),
                .header = {{QStringLiteral("ORDERNUMBER"), QStringLiteral("Order No"), QStringLiteral("edtOrderNumber"), 90},
                           {QStringLiteral("ORDERDESCRIPTION"), QStringLiteral("Description"),
                            QStringLiteral("edtDescription"), 220},
                           {QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 160},
                           {QStringLiteral("JOBTYPE"), QStringLiteral("Job Type"), QStringLiteral("edtJobType"), 100},
                           {QStringLiteral("ORDERSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80}}};
    d.listOrder = QStringLiteral("SYSDATECREATED, SYSUNIQUEID");
    d.statusCaption = QStringLiteral("Include Closed Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // A job with a null status stays listed: coalesce makes it '', which differs from 'Closed'. A
    // bare comparison with null would be unknown in SQL and drop the job.
    d.statusCondition = QStringLiteral("coalesce(ORDERSTATUS, '')<>'Closed'");
    return d;
}

// The base is constructed before the members, so the entry dataset passed to HazardRows by
// reference already exists.
TfrmJobHazards::TfrmJobHazards()
    : TfrmSubform(jobHazards()),
      m_hazards(std::make_unique<common::HazardRows>(*qryMasterEntry_, kHazardCodeEditor, true))
{
    m_hazards->lockCopiedTexts([this](const QString &field) { return entryColumn(field); });
}

// Defined here because the header only forward-declares HazardRows, and unique_ptr needs the
// complete type to delete it.
TfrmJobHazards::~TfrmJobHazards() = default;

void ShowJobHazards(const QString &OrderNumber)
{
    common::ShowSubformWith(frmJobHazards, OrderNumber, [] { return new TfrmJobHazards; });
}

} // namespace jobs
