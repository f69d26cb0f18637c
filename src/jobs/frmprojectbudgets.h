#pragma once
// "Project Budgets": the projects on "List" (the "Closed" ones only with
// "Include Closed Status") and, on "Detail", the chosen project's budget
// lines: what a line is for (its style and style value, optionally
// narrowed by a second style) and a value for each of 36 months from the
// project's budget start date. The database keeps a line's key and total.

#include "jobs/budgetlines.h"

namespace jobs {

inline const QString kBudgetStartDateRequired = QStringLiteral("The Project Budget Start Date is Required?");

class TfrmProjectBudgets : public TBudgetLinesForm {
    Q_OBJECT
public:
    TfrmProjectBudgets();

protected:
    void acAddExecute() override;
};

// The lookup of a line's style value for its style ("BUDGETSTYLE" or
// "BUDGETSTYLE2"); 0 where the style takes no value ("Project", "None", a
// blank), -1 for a word it does not know.
int ProjectBudgetStyleLookup(const QString &StyleField, const QString &Style);

// Not modal, on the project of that name (blank or not listed: on the
// list); an open one is only brought to the front.
void ShowProjectBudgets(const QString &ProjectName);

} // namespace jobs
