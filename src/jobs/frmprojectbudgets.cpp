#include "jobs/frmprojectbudgets.h"

#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QDate>
#include <QGroupBox>
#include <QHash>
#include <QLocale>

namespace jobs {

namespace {

const QString kStyle = QStringLiteral("BUDGETSTYLE");
const QString kStyle2 = QStringLiteral("BUDGETSTYLE2");
constexpr int kPeriods = 36;

// Each style with the column of the value it names.
QString valueFieldOf(const QString &StyleField)
{
    return StyleField == kStyle ? QStringLiteral("BUDGETSTYLEVALUE") : QStringLiteral("BUDGETSTYLEVALUE2");
}

ui::ColumnDecl valueColumn(const QString &Field, const QString &Caption)
{
    ui::ColumnDecl c = common::SubformColumn(Field, Caption, 110);
    c.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return c;
}

common::SubformDeclaration projectBudgets()
{
    using common::SubformColumn;
    using common::SubformComboColumn;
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
    d.statusCondition = QStringLiteral("coalesce(PROJECTSTATUS, '')<>'Closed'");
    d.table = QStringLiteral("PROJECTBUDGETS");
    d.entrySelect = QStringLiteral("select * from PROJECTBUDGETS where PROJECTNAME=:PROJECTNAME "
                                   "order by SYSDATECREATED, SYSUNIQUEID");
    ui::ColumnDecl total = SubformColumn(QStringLiteral("BUDGETTOTALVALUE"), QStringLiteral("Total Value"), 90);
    total.readOnly = true;
    d.columns = {SubformComboColumn(kStyle, QStringLiteral("Budget Style"), QStringLiteral("PROJECTBUDGET_STYLE"), 110),
                 valueColumn(valueFieldOf(kStyle), QStringLiteral("Style Value")),
                 SubformComboColumn(kStyle2, QStringLiteral("Budget Style 2"), QStringLiteral("PROJECTBUDGET_STYLE2"), 110),
                 valueColumn(valueFieldOf(kStyle2), QStringLiteral("Style Value 2")),
                 SubformComboColumn(QStringLiteral("BUDGETVALUETYPE"), QStringLiteral("Budget Type"),
                                    QStringLiteral("BUDGET_VALUETYPE"), 80),
                 total};
    // Captioned by month when the Detail page shows.
    for (int n = 1; n <= kPeriods; ++n)
        d.columns << SubformColumn(QStringLiteral("PERIOD%1VALUE").arg(n), QStringLiteral("Period %1").arg(n), 72);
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
    if (s.isEmpty() || s == QLatin1String(StyleField == kStyle ? "Project" : "None"))
        return 0;
    return lookups.value(s, -1);
}

TfrmProjectBudgets::TfrmProjectBudgets() : TfrmSubform(projectBudgets())
{
    gbNotes->setTitle(QStringLiteral("Budget Lines"));
    qryMasterEntry_->onFieldChange = [this](db::DataSet &Entry, db::Field &f) {
        if (f.name() == kStyle || f.name() == kStyle2)
            styleChanged(Entry, f.name());
    };
    // Each row's value cells are read-only while its style names nothing;
    // the row being edited by the style as typed.
    for (const QString &style : {kStyle, kStyle2}) {
        ui::TGridColumn *value = entryColumn(valueFieldOf(style));
        value->cellStyle = [this, style](int row, ui::TGridColumn::CellStyle &cell) {
            const QVariant v = row == qryMasterEntry_->recNo() && qryMasterEntry_->isEditing()
                                   ? qryMasterEntry_->fieldByName(style).value()
                                   : qryMasterEntry_->valueAt(row, style);
            cell.readOnly = ProjectBudgetStyleLookup(style, db::variantText(v)) == 0;
            cell.notApplicable = cell.readOnly;
        };
    }
}

void TfrmProjectBudgets::SetBudgetPeriodCaptions()
{
    QDate month = budgetStart(currentCode());
    // Without a start date the months have no names: the columns keep theirs.
    if (month.isNull())
        return;
    for (ui::TGridColumn *c : DBEntryView->columns()) {
        if (!c->fieldName().contains(QLatin1String("PERIOD")))
            continue;
        c->setCaption(QLocale::c().toString(month, QStringLiteral("MMM-yyyy")));
        month = month.addMonths(1);
    }
}

void TfrmProjectBudgets::detailShown()
{
    SetBudgetPeriodCaptions();
    followStyles();
}

void TfrmProjectBudgets::entryRowFocused()
{
    followStyles();
}

void TfrmProjectBudgets::acAddExecute()
{
    const QString project = currentCode();
    if (project.isEmpty())
        return;
    if (budgetStart(project).isNull()) {
        core::ShowMessageDialog(kBudgetStartDateRequired, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    TfrmSubform::acAddExecute();
    followStyles();
}

void TfrmProjectBudgets::followStyles()
{
    if (!qryMasterEntry_->isActive())
        return;
    for (const QString &style : {kStyle, kStyle2}) {
        const int lookup =
            ProjectBudgetStyleLookup(style, qryMasterEntry_->isEmpty() ? QString() : qryMasterEntry_->fieldByName(style).asString());
        // A word the screen does not know keeps the previous lookup.
        if (lookup > 0)
            entryColumn(valueFieldOf(style))->setTag(lookup);
    }
}

void TfrmProjectBudgets::styleChanged(db::DataSet &Entry, const QString &Field)
{
    // A value of the old style means nothing under the new one.
    if (Entry.isEditing())
        Entry.fieldByName(valueFieldOf(Field)).clear();
    followStyles();
}

void ShowProjectBudgets(const QString &ProjectName)
{
    common::ShowSubformWith(frmProjectBudgets, ProjectName, [] { return new TfrmProjectBudgets; });
}

} // namespace jobs
