/*
 * Two modal dialogs collect the criteria of a budget comparison and leave the work to
 * common::RunBudgetAnalysis. The buttons made by common::AddComparisonButtons call run() with a
 * column and an analysis kind, and run() takes the criteria from parameters() at that moment. The
 * input widgets are therefore the only state: nothing is kept between two runs, and a dialog can
 * produce several analyses before it is closed. The job dialog also reads the database itself, to
 * offer the budget styles of the order typed in.
 */
#include "invoicing/frmbudgetcomparisons.h"

#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "common/budgetcomparisons.h"
#include "invoicing/budgetrules.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>

namespace invoicing {

namespace {

// These texts are more than captions: typeChanged() compares against them and parameters() sends
// the chosen one as COMPARATIVETYPE. Rewording one changes the value the comparison statement
// receives.
const QString kBudgetToBudget = QStringLiteral("Budget to Budget");
const QString kBudgetToActual = QStringLiteral("Budget to Actual");

// The lookup's number travels in the widget's tag, beside the repository item that makes the edit
// a lookup. Both budget edits pass 1178 and so share one lookup; the order number passes 1075.
ui::TButtonEdit *lookupEdit(QWidget *Parent, const char *Name, int Lookup)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditOneButtonLookup);
    e->setTag(Lookup);
    return e;
}

} // namespace

TfrmBudgetComparisons::TfrmBudgetComparisons(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBudgetComparisons"));
    setWindowTitle(QStringLiteral("Budget Comparisons"));
    common::InstallFormServices();
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbxComparisonType = new QComboBox(this);
    cbxComparisonType->setObjectName(QStringLiteral("cbxComparisonType"));
    cbxComparisonType->addItems({kBudgetToBudget, kBudgetToActual});
    cbxComparisonType->setCurrentText(kBudgetToActual);
    edtBudgetName = lookupEdit(this, "edtBudgetName", 1178);
    spnActualYear = new QSpinBox(this);
    spnActualYear->setObjectName(QStringLiteral("spnActualYear"));
    spnActualYear->setRange(1900, 9999);
    spnActualYear->setValue(QDate::currentDate().year());
    edtSecondaryBudget = lookupEdit(this, "edtSecondaryBudget", 1178);
    form->addRow(QStringLiteral("Comparison Type"), cbxComparisonType);
    form->addRow(QStringLiteral("Budget Name"), edtBudgetName);
    form->addRow(QStringLiteral("Actual Year"), spnActualYear);
    form->addRow(QStringLiteral("Secondary Budget"), edtSecondaryBudget);
    column->addLayout(form);
    common::AddComparisonButtons(this, column, QStringLiteral("BUDGET"),
                       [this](const QString &Column, AnalysisKind Kind) { run(Column, Kind); }, btnAnalysis, btnChart,
                       btnPivot, btnCancel);
    connect(cbxComparisonType, &QComboBox::currentTextChanged, this, [this] { typeChanged(); });
    // The default type was set before the signal was connected, so the first enabling has to be
    // done by hand. Without this call both the year and the secondary budget would start enabled.
    typeChanged();
}

// Keeps exactly one of the two comparison partners enabled. Disabling does not clear: a secondary
// budget typed earlier stays in its edit when the type goes back to "Budget to Actual".
void TfrmBudgetComparisons::typeChanged()
{
    const bool toBudget = cbxComparisonType->currentText() == kBudgetToBudget;
    spnActualYear->setEnabled(!toBudget);
    edtSecondaryBudget->setEnabled(toBudget);
}

// All four values are sent whatever the type, including that of the disabled input, so
// COMPARATIVETYPE is what tells which partner counts. With "Budget to Actual", 2024 and a leftover
// secondary name "B2", the map holds both 2024 and "B2". Blank names go as empty strings.
QVariantMap TfrmBudgetComparisons::parameters() const
{
    return {{QStringLiteral("BUDGETNAME"), edtBudgetName->text().trimmed()},
            {QStringLiteral("COMPARATIVETYPE"), cbxComparisonType->currentText()},
            {QStringLiteral("BUDGETNAMESECONDARY"), edtSecondaryBudget->text().trimmed()},
            {QStringLiteral("HISTORYYEAR"), spnActualYear->value()}};
}

void TfrmBudgetComparisons::run(const QString &Column, AnalysisKind Kind)
{
    // The lambda captures Column and Kind by reference, so it is valid only while this call is on
    // the stack.
    core::RunHandler([&] { common::RunBudgetAnalysis(Column, parameters(), QStringLiteral("Budget Comparisons"), Kind, this); });
}

TfrmJobBudgetComparisons::TfrmJobBudgetComparisons(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmJobBudgetComparisons"));
    setWindowTitle(QStringLiteral("Job Budget Comparisons"));
    common::InstallFormServices();
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtOrderNumber = lookupEdit(this, "edtOrderNumber", 1075);
    cbxBudgetStyle = new QComboBox(this);
    cbxBudgetStyle->setObjectName(QStringLiteral("cbxBudgetStyle"));
    form->addRow(QStringLiteral("Order Number"), edtOrderNumber);
    form->addRow(QStringLiteral("Budget Style"), cbxBudgetStyle);
    column->addLayout(form);
    common::AddComparisonButtons(this, column, QStringLiteral("JOBBUDGET"),
                       [this](const QString &Column, AnalysisKind Kind) { run(Column, Kind); }, btnAnalysis, btnChart,
                       btnPivot, btnCancel);
    // textChanged fires for typed characters and for text set by code, so the styles follow a
    // lookup's choice as well. Typing 1045 runs the query for 1, 10, 104 and 1045.
    connect(edtOrderNumber, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { orderNumberChanged(); }); });
}

void TfrmJobBudgetComparisons::orderNumberChanged()
{
    // Cleared before the test for an empty order, so that styles of the previous order cannot
    // remain selectable for a blank or unknown one.
    cbxBudgetStyle->clear();
    const QString order = edtOrderNumber->text().trimmed();
    if (order.isEmpty())
        return;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select distinct BUDGETSTYLE from JOBBUDGETS where ORDERNUMBER = :ORDERNUMBER "
                               "and BUDGETSTYLE is not null order by 1"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), order);
    q.execute();
    // Qt makes the first item added to an empty combo box current, so the first style in sort
    // order is preselected. When no row comes back the box stays empty.
    while (q.next())
        cbxBudgetStyle->addItem(db::variantText(q.value(0)).trimmed());
    q.close();
}

// BUDGETKEY is an empty string when the order has no styles; the analysis is still run with it.
QVariantMap TfrmJobBudgetComparisons::parameters() const
{
    return {{QStringLiteral("ORDERNUMBER"), edtOrderNumber->text().trimmed()},
            {QStringLiteral("BUDGETKEY"), cbxBudgetStyle->currentText()}};
}

void TfrmJobBudgetComparisons::run(const QString &Column, AnalysisKind Kind)
{
    core::RunHandler(
        [&] { common::RunBudgetAnalysis(Column, parameters(), QStringLiteral("Job Budget Comparisons"), Kind, this); });
}

void ShowBudgetComparisons()
{
    TfrmBudgetComparisons dialog(QApplication::activeWindow());
    dialog.exec();
}

void ShowJobBudgetComparisons()
{
    TfrmJobBudgetComparisons dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace invoicing
