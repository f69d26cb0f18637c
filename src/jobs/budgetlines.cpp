#include "jobs/budgetlines.h"

#include "core/editrepository.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QGroupBox>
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

} // namespace

QList<ui::ColumnDecl> BudgetLineColumns(const QString &StyleDomain, const QString &Style2Domain,
                                        const QString &ValueParameters)
{
    using common::SubformColumn;
    using common::SubformComboColumn;
    const auto valueColumn = [&ValueParameters](const QString &Field, const QString &Caption) {
        ui::ColumnDecl c = SubformColumn(Field, Caption, 110);
        c.properties = core::RepositoryEditor(core::kGridOneButtonLookup, ValueParameters);
        return c;
    };
    ui::ColumnDecl total = SubformColumn(QStringLiteral("BUDGETTOTALVALUE"), QStringLiteral("Total Value"), 90);
    total.readOnly = true;
    QList<ui::ColumnDecl> columns{SubformComboColumn(kStyle, QStringLiteral("Budget Style"), StyleDomain, 110),
                                  valueColumn(valueFieldOf(kStyle), QStringLiteral("Style Value")),
                                  SubformComboColumn(kStyle2, QStringLiteral("Budget Style 2"), Style2Domain, 110),
                                  valueColumn(valueFieldOf(kStyle2), QStringLiteral("Style Value 2")),
                                  SubformComboColumn(QStringLiteral("BUDGETVALUETYPE"), QStringLiteral("Budget Type"),
                                                     QStringLiteral("BUDGET_VALUETYPE"), 80),
                                  total};
    // Captioned by month when the Detail page shows.
    for (int n = 1; n <= kPeriods; ++n)
        columns << SubformColumn(QStringLiteral("PERIOD%1VALUE").arg(n), QStringLiteral("Period %1").arg(n), 72);
    return columns;
}

TBudgetLinesForm::TBudgetLinesForm(const common::SubformDeclaration &declaration, BudgetLinesRules rules)
    : TfrmSubform(declaration), m_rules(std::move(rules))
{
    gbNotes->setTitle(QStringLiteral("Budget Lines"));
    // A line holds 36 months beside its style columns: more than any screen
    // is wide, so this grid scrolls sideways by design.
    DBEntryView->setProperty("wideByDesign", true);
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
            cell.readOnly = m_rules.styleLookup(style, db::variantText(v)) == 0;
            cell.notApplicable = cell.readOnly;
        };
    }
}

void TBudgetLinesForm::SetBudgetPeriodCaptions()
{
    QDate month = m_rules.firstMonth(currentCode());
    // Without a first month the months have no names: the columns keep theirs.
    if (month.isNull())
        return;
    for (ui::TGridColumn *c : DBEntryView->columns()) {
        if (!c->fieldName().contains(QLatin1String("PERIOD")))
            continue;
        c->setCaption(QLocale::c().toString(month, QStringLiteral("MMM-yyyy")));
        month = month.addMonths(1);
    }
}

void TBudgetLinesForm::detailShown()
{
    SetBudgetPeriodCaptions();
    followStyles();
}

void TBudgetLinesForm::entryRowFocused()
{
    followStyles();
}

void TBudgetLinesForm::followStyles()
{
    if (!qryMasterEntry_->isActive())
        return;
    for (const QString &style : {kStyle, kStyle2}) {
        const int lookup = m_rules.styleLookup(
            style, qryMasterEntry_->isEmpty() ? QString() : qryMasterEntry_->fieldByName(style).asString());
        // A word the screen does not know keeps the previous lookup.
        if (lookup > 0)
            entryColumn(valueFieldOf(style))->setTag(lookup);
    }
}

void TBudgetLinesForm::styleChanged(db::DataSet &Entry, const QString &Field)
{
    // A value of the old style means nothing under the new one.
    if (Entry.isEditing())
        Entry.fieldByName(valueFieldOf(Field)).clear();
    followStyles();
}

} // namespace jobs
