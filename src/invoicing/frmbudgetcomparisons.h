#pragma once
// "Budget Comparisons": a general budget against a secondary budget or the
// actual figures of a year. The comparison itself is a company setting (a
// select statement of GENERALRULES); the dialog fills its parameters and
// hands the rows to the analysis viewer as a list, a chart or a pivot.

#include "common/budgetcomparisons.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace ui {
class TButtonEdit;
}

namespace invoicing {

using common::AnalysisKind;

class TfrmBudgetComparisons : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBudgetComparisons(QWidget *parent = nullptr);

    QComboBox *cbxComparisonType = nullptr;
    ui::TButtonEdit *edtBudgetName = nullptr;
    QSpinBox *spnActualYear = nullptr;
    ui::TButtonEdit *edtSecondaryBudget = nullptr;
    QPushButton *btnAnalysis = nullptr;
    QPushButton *btnChart = nullptr;
    QPushButton *btnPivot = nullptr;
    QPushButton *btnCancel = nullptr;

    QVariantMap parameters() const;

private:
    void typeChanged();
    void run(const QString &Column, AnalysisKind Kind);
};

class TfrmJobBudgetComparisons : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJobBudgetComparisons(QWidget *parent = nullptr);

    ui::TButtonEdit *edtOrderNumber = nullptr;
    QComboBox *cbxBudgetStyle = nullptr;
    QPushButton *btnAnalysis = nullptr;
    QPushButton *btnChart = nullptr;
    QPushButton *btnPivot = nullptr;
    QPushButton *btnCancel = nullptr;

    QVariantMap parameters() const;
    // The budget styles of the job's budget rows, read again.
    void orderNumberChanged();

private:
    void run(const QString &Column, AnalysisKind Kind);
};

void ShowBudgetComparisons();
void ShowJobBudgetComparisons();

} // namespace invoicing
