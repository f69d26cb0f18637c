/*
 * Describes the project budgets form as data, a list of projects with the budget lines of the
 * chosen one, and adds the project rules to the shared TBudgetLinesForm. The constructor passes in
 * two functions, one that maps a line's style to a lookup number and one that gives the first
 * budget month. The date read by budgetStart serves twice: as that first month and as the
 * condition for adding a line.
 */
#include "jobs/frmprojectbudgets.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QHash>

namespace jobs {

namespace {

common::SubformDeclaration projectBudgets()
{
    common::SubformDeclaration d;
    d.parent = {.table = QStringLiteral("PROJECTMASTER"),
                .codeField = QStringLiteral("PROJECTNAME"),
                .listName = QStringLiteral("qryProjectMaster_"),
                .header = {{QStringLiteral("PROJECTNAME"), QStringLiteral("Project Name"), QStringLiteral("edtProjectName"), 140},
                           {QStringLiteral("PROJECTSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80},
                           {QStringLiteral("PROJECTDESCRIPTION"), QStringLiteral("Description"),
                            QStringLiteral("edtDescription"), 220},
                           {QStringLiteral("PROJECTTYPE"), QStringLiteral("Project Type"), QStringLiteral("edtProjectType"), 100},
                           {QStringLiteral("PROJECTFOR"), QStringLiteral("Project For"), QStringLiteral("edtProjectFor"), 80},
                           {QStringLiteral("CUSTOMERORCOMPANY"), QStringLiteral("Customer or Company"),
                            QStringLiteral("edtCustomerOrCompany"), 180}}};
    d.formName = QStringLiteral("frmProjectBudgets");
    d.caption = QStringLiteral("Project Budgets");
    d.storeName = QStringLiteral("ProjectBudgets");
    d.modal = false;
    d.listOrder = QStringLiteral("PROJECTNAME");
    d.statusCaption = QStringLiteral("Include Closed Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    // coalesce turns a missing status into blank text; compared as null, the test would not be
    // true and the project would drop off the list.
    d.statusCondition = QStringLiteral("coalesce(PROJECTSTATUS, '')<>'Closed'");
    d.table = QStringLiteral("PROJECTBUDGETS");
    // SYSUNIQUEID settles the order of lines with the same creation time, so they do not change
    // places between reads.
    d.entrySelect = QStringLiteral("select * from PROJECTBUDGETS where PROJECTNAME=:PROJECTNAME "
                                   "order by SYSDATECREATED, SYSUNIQUEID");
    d.columns = BudgetLineColumns(QStringLiteral("PROJECTBUDGET_STYLE"), QStringLiteral("PROJECTBUDGET_STYLE2"));
    d.entryReadOnlyFields = {QStringLiteral("BUDGETTOTALVALUE"), QStringLiteral("BUDGETKEY")};
    d.windowSize = QSize(1200, 560);
    return d;
}

QPointer<TfrmProjectBudgets> frmProjectBudgets;

// The project's budget start; a null date where it has none (the reader
// answers the zero date then).
QDate budgetStart(const QString &Project)
{
    const QDateTime start = core::GetDateFieldByKey(QStringLiteral("PROJECTMASTER"), QStringLiteral("BUDGETSTARTDATE"),
                                                    Project, QStringLiteral("PROJECTNAME"));
    // A start no later than the zero date counts as none, so callers need only test isNull.
    return start.isValid() && start.date() > core::ZeroDateTime().date() ? start.date() : QDate();
}

} // namespace

int ProjectBudgetStyleLookup(const QString &StyleField, const QString &Style)
{
    static const QHash<QString, int> lookups{{QStringLiteral("Job Type"), 1049},      {QStringLiteral("Job Category"), 1061},
                                             {QStringLiteral("Line Type"), 1176},     {QStringLiteral("Analysis Group"), 1027},
                                             {QStringLiteral("Item Code"), 1004},     {QStringLiteral("Descriptor Code"), 1047},
                                             {QStringLiteral("Labour Code"), 1063}};
    const QString s = Style.trimmed();
    // Each style field has its own word for "no value": "Project" gives 0 for BUDGETSTYLE but -1
    // for BUDGETSTYLE2, and "None" does the reverse. Words are matched exactly after trimming, so
    // " Job Type " gives 1049 and "job type" gives -1.
    if (s.isEmpty() || s == QLatin1String(StyleField == QLatin1String("BUDGETSTYLE") ? "Project" : "None"))
        return 0;
    return lookups.value(s, -1);
}

TfrmProjectBudgets::TfrmProjectBudgets()
    : TBudgetLinesForm(projectBudgets(), {.styleLookup = &ProjectBudgetStyleLookup, .firstMonth = &budgetStart})
{
}

void TfrmProjectBudgets::acAddExecute()
{
    const QString project = currentCode();
    if (project.isEmpty())
        return;
    // Checked before the base class adds anything, so a project without a start date gets the
    // message and no half-begun line.
    if (budgetStart(project).isNull()) {
        core::ShowMessageDialog(kBudgetStartDateRequired, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    TBudgetLinesForm::acAddExecute();
    followStyles();
}

void ShowProjectBudgets(const QString &ProjectName)
{
    common::ShowSubformWith(frmProjectBudgets, ProjectName, [] { return new TfrmProjectBudgets; });
}

} // namespace jobs
