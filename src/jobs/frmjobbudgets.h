#pragma once
// "Job Budgets": the jobs on "List" (never the "Lost" ones, the "Closed"
// ones only with "Include Closed Status") and, on "Detail", the job's
// budget lines over 36 months from the month of its order date, for the
// whole job or one of its tasks, line types, analysis groups or codes.

#include "jobs/budgetlines.h"

class QMenu;
class QPushButton;

namespace jobs {

class TfrmJobBudgets : public TBudgetLinesForm {
    Q_OBJECT
public:
    TfrmJobBudgets();

    QPushButton *btnReports = nullptr;
    QMenu *pumnuJobBudgetsReports = nullptr;

protected:
    void acAddExecute() override;
};

// The lookup of a job budget line's style value for its style
// ("BUDGETSTYLE" or "BUDGETSTYLE2"): 0 where the style takes no value
// ("Job", "None", a blank), -1 for a word it does not know.
int JobBudgetStyleLookup(const QString &StyleField, const QString &Style);

// Not modal, on the job of that number (blank or not listed: on the list);
// an open one is only brought to the front.
void ShowJobBudgets(const QString &OrderNumber);

} // namespace jobs
