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

} // namespace invoicing
