#pragma once
// "Project Budget Comparisons": a project's budget lines of one key against
// what its jobs and direct invoices did. The comparison itself is a company
// setting (a select statement of GENERALRULES with the parameters
// PROJECTNAME and BUDGETKEY); the dialog fills them and hands the rows to
// the analysis viewer as a list, a chart or a pivot. Only "Cancel" closes it.

#include "common/budgetcomparisons.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace jobs {

class TfrmProjectBudgetComparisons : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProjectBudgetComparisons(QWidget *parent = nullptr);

    ui::TButtonEdit *edtProjectName = nullptr;
    QComboBox *cbxBudgetStyle = nullptr;
    QPushButton *btnAnalysis = nullptr;
    QPushButton *btnChart = nullptr;
    QPushButton *btnPivot = nullptr;
    QPushButton *btnCancel = nullptr;

    QVariantMap parameters() const;
    // The budget keys of the project's budget lines, read again (none for
    // a blank name).
    void projectNameChanged();

private:
    void run(const QString &Column, common::AnalysisKind Kind);
};

// Shows the dialog modally; true when it closed with OK (it has no OK).
bool ShowProjectBudgetComparisons();
// Registers "ShowProjectBudgetComparisons".
void RegisterProjectBudgetScreens();

} // namespace jobs
