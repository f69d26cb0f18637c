/*
 * Sets up the properties screens of jobs and projects and registers the open routines of the job
 * record screens. Each screen class is only a constructor: it hands the shared base a declaration
 * built here, naming the owner table, its key field and the table of its property rows, and then
 * retitles one box. The Show functions pass the shared opener a pointer kept at file level, one
 * for each screen. Registration wraps the Show functions as routines called by name with a list of
 * values.
 */
#include "jobs/frmjobproperties.h"

#include "core/screenregistry.h"
#include "jobs/frmcompanyassettracking.h"
#include "jobs/frmjobbudgets.h"
#include "jobs/frmjobcapabilities.h"
#include "jobs/frmjobhazards.h"
#include "jobs/frmprojectbudgets.h"
#include "jobs/frmtaskbills.h"

#include <QGroupBox>

namespace jobs {

namespace {

// QPointer turns null when its screen is destroyed, so a deleted screen is not taken for an open
// one.
QPointer<TfrmJobProperties> frmJobProperties;
QPointer<TfrmProjectProperties> frmProjectProperties;

common::OwnerPropertiesDeclaration jobProperties()
{
    common::OwnerPropertiesDeclaration d = common::OwnerPropertiesOf(
        QStringLiteral("Job"), QStringLiteral("Job Properties"), QStringLiteral("JobProperties"),
        QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), QStringLiteral("JOBHEADERPROPERTIES"));
    // The jobs as the job's other record screens list them.
    const common::SubformDeclaration jobs = JobRecordsSubform();
    // Only the header, the order and the status filter come from the job records declaration; the
    // tables and the key stay as given above.
    d.owner.header = jobs.parent.header;
    d.listOrder = jobs.listOrder;
    d.statusCaption = jobs.statusCaption;
    d.statusConditionName = jobs.statusConditionName;
    d.statusCondition = jobs.statusCondition;
    d.newRowValues.insert(QStringLiteral("SOURCENAME"), QStringLiteral("Job"));
    return d;
}

common::OwnerPropertiesDeclaration projectProperties()
{
    common::OwnerPropertiesDeclaration d = common::OwnerPropertiesOf(
        QStringLiteral("Project"), QStringLiteral("Project Properties"), QStringLiteral("ProjectProperties"),
        QStringLiteral("PROJECTMASTER"), QStringLiteral("PROJECTNAME"), QStringLiteral("PROJECTPROPERTIES"));
    d.owner.header = {
        {QStringLiteral("PROJECTNAME"), QStringLiteral("Project Name"), QStringLiteral("edtProjectName"), 140},
        {QStringLiteral("PROJECTDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtDescription"), 220},
        {QStringLiteral("CUSTOMERORCOMPANY"), QStringLiteral("Customer / Company"), QStringLiteral("edtCustomer"), 160},
        {QStringLiteral("PROJECTTYPE"), QStringLiteral("Project Type"), QStringLiteral("edtProjectType"), 100},
        {QStringLiteral("PROJECTSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80}};
    d.listOrder = QStringLiteral("SYSDATECREATED, SYSUNIQUEID");
    d.copyFlags = {{QStringLiteral("COPYPROPERTYTOSALES"), QString()},
                   {QStringLiteral("COPYPROPERTYTOJOBS"), QString()},
                   {QStringLiteral("COPYPROPERTYTOPURCHASEORDERS"), QString()}};
    return d;
}

} // namespace

TfrmJobProperties::TfrmJobProperties() : TOwnerPropertiesScreen(jobProperties())
{
    gbNotes->setTitle(QStringLiteral("Properties"));
}

TfrmProjectProperties::TfrmProjectProperties() : TOwnerPropertiesScreen(projectProperties())
{
    gbNotes->setTitle(QStringLiteral("Properties"));
}

void ShowJobProperties(const QString &OrderNumber)
{
    common::ShowOwnerProperties(frmJobProperties, OrderNumber);
}

void ShowProjectProperties(const QString &ProjectName)
{
    common::ShowOwnerProperties(frmProjectProperties, ProjectName);
}

void RegisterJobRecordScreens()
{
    struct Member {
        const char *routine;
        void (*show)(const QString &Code);
    };
    // The table holds plain function pointers. ShowTaskBills takes no code, so a lambda without
    // captures stands in for it and drops the argument.
    static constexpr Member members[] = {
        {"ShowJobProperties", &ShowJobProperties},
        {"ShowProjectProperties", &ShowProjectProperties},
        {"ShowJobHazards", &ShowJobHazards},
        {"ShowJobBudgets", &ShowJobBudgets},
        {"ShowJobCapabilities", &ShowJobCapabilities},
        {"ShowCompanyAssetTracking", &ShowCompanyAssetTracking},
        {"ShowProjectBudgets", &ShowProjectBudgets},
        {"ShowTaskBills", [](const QString &) { ShowTaskBills(); }},
    };
    for (const Member &m : members) {
        const auto show = m.show;
        core::RegisterOpenRoutine(QString::fromLatin1(m.routine), [show](const QVariantList &args) {
            // Without arguments value(0) is an invalid QVariant and its text is empty, so the
            // screen is opened with a blank code.
            show(args.value(0).toString());
            return QVariant();
        });
    }
}

} // namespace jobs
