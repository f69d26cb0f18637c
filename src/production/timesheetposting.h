#pragma once
// Posting a time sheet batch into the job and assembly orders' labour.

#include <QString>

namespace production {

// The refusal of the totals check (blank when the batch may post).
QString TimesheetTotalsRefusal(int BatchNo, bool Interpretation);
// The warning that lists the orders that take no actuals (blank: none).
QString TimesheetClosedOrdersWarning(int BatchNo);
// Posts the batch's due lines and marks the batch "Updated"; throws on
// failure.
void PostTimesheetBatch(int BatchNo, bool Interpretation, bool Approvals);

} // namespace production
