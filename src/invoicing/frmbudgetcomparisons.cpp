#include "invoicing/frmbudgetcomparisons.h"

#include "common/recordscreen.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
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

const QString kBudgetToBudget = QStringLiteral("Budget to Budget");
const QString kBudgetToActual = QStringLiteral("Budget to Actual");

QPushButton *button(QWidget *Parent, QHBoxLayout *Row, const char *Name, const QString &Caption)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    Row->addWidget(b);
    return b;
}

ui::TButtonEdit *lookupEdit(QWidget *Parent, const char *Name, int Lookup)
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditOneButtonLookup);
    e->setTag(Lookup);
    return e;
}

// The four buttons of a comparison dialog: "Analysis", "Chart" and "Pivot"
// run the statements of the GENERALRULES columns Prefix + "ANALYSISSQL",
// "CHARTSQL" and "PIVOTSQL" as a list, a chart and a pivot; "Cancel" closes.
void addAnalysisButtons(QDialog *Dialog, QVBoxLayout *Column, const QString &Prefix,
                        const std::function<void(const QString &, AnalysisKind)> &Run, QPushButton *&Analysis,
                        QPushButton *&Chart, QPushButton *&Pivot, QPushButton *&Cancel)
{
    auto *buttons = new QHBoxLayout;
    Analysis = button(Dialog, buttons, "btnAnalysis", QStringLiteral("Analysis"));
    Chart = button(Dialog, buttons, "btnChart", QStringLiteral("Chart"));
    Pivot = button(Dialog, buttons, "btnPivot", QStringLiteral("Pivot"));
    Cancel = button(Dialog, buttons, "btnCancel", QStringLiteral("Cancel"));
    Column->addLayout(buttons);
    const std::pair<QPushButton *, std::pair<const char *, AnalysisKind>> runs[] = {
        {Analysis, {"ANALYSISSQL", AnalysisKind::List}},
        {Chart, {"CHARTSQL", AnalysisKind::Chart}},
        {Pivot, {"PIVOTSQL", AnalysisKind::Pivot}}};
    for (const auto &[b, what] : runs) {
        const QString column = Prefix + QLatin1String(what.first);
        const AnalysisKind kind = what.second;
        QObject::connect(b, &QPushButton::clicked, Dialog, [Run, column, kind] { Run(column, kind); });
    }
    QObject::connect(Cancel, &QPushButton::clicked, Dialog, &QDialog::reject);
}

} // namespace

void RunBudgetAnalysis(const QString &Column, const QVariantMap &Params, const QString &Title, AnalysisKind Kind,
                       QObject *Owner)
{
    db::SqlDataSet *rows = OpenComparison(Column, Params, Owner);
    core::CallOpenRoutine(QStringLiteral("ShowAnalysis"),
                          {Title, QVariant::fromValue<QObject *>(rows), QVariant::fromValue<QObject *>(nullptr),
                           int(Kind)});
}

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
    addAnalysisButtons(this, column, QStringLiteral("BUDGET"),
                       [this](const QString &Column, AnalysisKind Kind) { run(Column, Kind); }, btnAnalysis, btnChart,
                       btnPivot, btnCancel);
    connect(cbxComparisonType, &QComboBox::currentTextChanged, this, [this] { typeChanged(); });
    typeChanged();
}

void TfrmBudgetComparisons::typeChanged()
{
    const bool toBudget = cbxComparisonType->currentText() == kBudgetToBudget;
    spnActualYear->setEnabled(!toBudget);
    edtSecondaryBudget->setEnabled(toBudget);
}

QVariantMap TfrmBudgetComparisons::parameters() const
{
    return {{QStringLiteral("BUDGETNAME"), edtBudgetName->text().trimmed()},
            {QStringLiteral("COMPARATIVETYPE"), cbxComparisonType->currentText()},
            {QStringLiteral("BUDGETNAMESECONDARY"), edtSecondaryBudget->text().trimmed()},
            {QStringLiteral("HISTORYYEAR"), spnActualYear->value()}};
}

void TfrmBudgetComparisons::run(const QString &Column, AnalysisKind Kind)
{
    core::RunHandler([&] { RunBudgetAnalysis(Column, parameters(), QStringLiteral("Budget Comparisons"), Kind, this); });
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
    addAnalysisButtons(this, column, QStringLiteral("JOBBUDGET"),
                       [this](const QString &Column, AnalysisKind Kind) { run(Column, Kind); }, btnAnalysis, btnChart,
                       btnPivot, btnCancel);
    connect(edtOrderNumber, &QLineEdit::textChanged, this, [this] { core::RunHandler([this] { orderNumberChanged(); }); });
}

void TfrmJobBudgetComparisons::orderNumberChanged()
{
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
    while (q.next())
        cbxBudgetStyle->addItem(db::variantText(q.value(0)).trimmed());
    q.close();
}

QVariantMap TfrmJobBudgetComparisons::parameters() const
{
    return {{QStringLiteral("ORDERNUMBER"), edtOrderNumber->text().trimmed()},
            {QStringLiteral("BUDGETKEY"), cbxBudgetStyle->currentText()}};
}

void TfrmJobBudgetComparisons::run(const QString &Column, AnalysisKind Kind)
{
    core::RunHandler(
        [&] { RunBudgetAnalysis(Column, parameters(), QStringLiteral("Job Budget Comparisons"), Kind, this); });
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
