/*
 * Asks for a project and one of its budget keys, then runs a comparison for the pair as a list, a
 * chart or a pivot. A change of the project name reloads the key list from PROJECTBUDGETS, and the
 * analysis buttons come back through run, which passes both values on by way of parameters. The
 * dialog keeps no state beyond its two editors, so a run takes what they show at that moment.
 */
#include "jobs/frmprojectbudgetcomparisons.h"

#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace jobs {

TfrmProjectBudgetComparisons::TfrmProjectBudgetComparisons(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProjectBudgetComparisons"));
    setWindowTitle(QStringLiteral("Project Budget Comparisons"));
    common::InstallFormServices();
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtProjectName = new ui::TButtonEdit(this);
    edtProjectName->setObjectName(QStringLiteral("edtProjectName"));
    edtProjectName->setRepositoryItem(core::kEditOneButtonLookup);
    edtProjectName->setTag(1054);
    cbxBudgetStyle = new QComboBox(this);
    cbxBudgetStyle->setObjectName(QStringLiteral("cbxBudgetStyle"));
    form->addRow(QStringLiteral("Project Name"), edtProjectName);
    form->addRow(QStringLiteral("Budget Style"), cbxBudgetStyle);
    column->addLayout(form);
    common::AddComparisonButtons(
        this, column, QStringLiteral("PROJECTBUDGET"),
        [this](const QString &Column, common::AnalysisKind Kind) { run(Column, Kind); }, btnAnalysis, btnChart,
        btnPivot, btnCancel);
    // Fires on each change of the text, so typing "AB1" by hand reads the keys three times, the
    // first two for the partial names "A" and "AB".
    connect(edtProjectName, &QLineEdit::textChanged, this,
            [this] { core::RunHandler([this] { projectNameChanged(); }); });
}

void TfrmProjectBudgetComparisons::projectNameChanged()
{
    // Emptied before the blank check, so the previous project's keys do not stay on offer for a
    // blank or unmatched name.
    cbxBudgetStyle->clear();
    const QString project = edtProjectName->text().trimmed();
    if (project.isEmpty())
        return;
    // Several budget lines can share a key, hence the distinct; lines without a key would
    // otherwise add a blank choice.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select distinct BUDGETKEY from PROJECTBUDGETS where PROJECTNAME = :PROJECTNAME "
                               "and BUDGETKEY is not null order by 1"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("PROJECTNAME"), project);
    q.execute();
    while (q.next())
        cbxBudgetStyle->addItem(db::variantText(q.value(0)).trimmed());
    q.close();
}

QVariantMap TfrmProjectBudgetComparisons::parameters() const
{
    // The map's keys are the parameter names of the comparison's statement. With no budget style
    // to choose from, currentText is empty and goes out as empty text.
    return {{QStringLiteral("PROJECTNAME"), edtProjectName->text().trimmed()},
            {QStringLiteral("BUDGETKEY"), cbxBudgetStyle->currentText()}};
}

void TfrmProjectBudgetComparisons::run(const QString &Column, common::AnalysisKind Kind)
{
    core::RunHandler([&] {
        common::RunBudgetAnalysis(Column, parameters(), QStringLiteral("Project Budget Comparisons"), Kind, this);
    });
}

bool ShowProjectBudgetComparisons()
{
    TfrmProjectBudgetComparisons dialog(QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void RegisterProjectBudgetScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowProjectBudgetComparisons"),
                              [](const QVariantList &) { return QVariant(ShowProjectBudgetComparisons()); });
}

} // namespace jobs
