#pragma once
// The rules of general budgets that need no window: the period captions of
// a budget year, the pick list of a style value, the checks of a new budget,
// and the stored comparison statements run safely on their parameters.

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QObject;

namespace db {
class SqlDataSet;
}

namespace invoicing {

inline const QString kEnterBudgetName = QStringLiteral("Please enter a Budget Name");
inline const QString kNoDuplicates = QStringLiteral("Sorry - Duplicates are not allowed");
inline const QString kChooseHistoryBasis =
    QStringLiteral("Please choose \"From Previous Year\" or \"Monthly Average\"");
inline const QString kNoComparisonStatement = QStringLiteral("There is no statement for this comparison");
inline const QString kUnknownParameter = QStringLiteral("The statement uses an unknown parameter: ");

// The twelve period captions of a budget year, "MMM-YYYY", from the
// financial start month (1-12; anything else counts as January).
QStringList BudgetPeriodCaptions(int BudgetYear, int StartMonth);
// SYSTEMMASTER.FINANCIALSTARTMONTH, 1 when unset.
int FinancialStartMonth();

// The pick list of a line's style value for the budget's class; 0 when the
// value is locked ("All", a blank or unknown style).
int BudgetStyleLookup(const QString &Style, const QString &BudgetClass);

// A budget of that name exists already (in any case).
bool BudgetNameExists(const QString &Name);

// The text of a stored comparison statement checked before it runs: empty
// when it may run with the given parameter names, else the refusal. Only a
// single SELECT (or WITH … SELECT) passes; every ":NAME" it uses must be
// one of Known.
QString CheckComparisonStatement(const QString &Sql, const QStringList &Known);

// The GENERALRULES columns holding comparison statements, and the
// parameters each is given.
QStringList ComparisonColumns();
QStringList ComparisonParameters(const QString &Column);

// Opens the statement of a GENERALRULES column on a read-only transaction
// of its own (owned by the dataset), binding only the parameters it names.
// Throws core::RecordRefused with the refusal when the statement may not
// run.
db::SqlDataSet *OpenComparison(const QString &Column, const QVariantMap &Params, QObject *Parent);

} // namespace invoicing
