#pragma once
// The comparisons the budget dialogs run: a select statement kept as a
// company setting (a GENERALRULES column), its parameters filled by the
// dialog, the rows handed to the analysis viewer as a list, a chart or a
// pivot. A statement that is not one select over the dialog's parameters
// never runs.

#include <QString>
#include <QVariantMap>

#include <functional>

class QDialog;
class QObject;
class QPushButton;
class QVBoxLayout;

namespace db {
class SqlDataSet;
}

namespace common {

// The kinds of analysis ShowAnalysis is asked for.
enum class AnalysisKind { List = 1, Chart = 2, Pivot = 3 };

// Opens the statement of a GENERALRULES comparison column on a read-only
// transaction of its own (owned by the dataset), binding only the
// parameters it names (core::CheckSelectStatement decides what may run).
// Throws core::RecordRefused with the refusal when the statement may not
// run.
db::SqlDataSet *OpenComparison(const QString &Column, const QVariantMap &Params, QObject *Parent);

// Runs the comparison statement of the GENERALRULES column with the
// parameters and hands the open rows, the title and the kind to
// ShowAnalysis. A refused statement shows its message and runs nothing.
void RunBudgetAnalysis(const QString &Column, const QVariantMap &Params, const QString &Title, AnalysisKind Kind,
                       QObject *Owner);

// The four buttons of a comparison dialog: "Analysis", "Chart" and "Pivot"
// run the statements of the GENERALRULES columns Prefix + "ANALYSISSQL",
// "CHARTSQL" and "PIVOTSQL" as a list, a chart and a pivot; "Cancel" closes.
void AddComparisonButtons(QDialog *Dialog, QVBoxLayout *Column, const QString &Prefix,
                          const std::function<void(const QString &, AnalysisKind)> &Run, QPushButton *&Analysis,
                          QPushButton *&Chart, QPushButton *&Pivot, QPushButton *&Cancel);

} // namespace common
