#include "jobs/jobtaskrules.h"

namespace jobs {

void ApplyEstimatedCompletion(TaskCompletion &Completion)
{
    if (!Completion.Calculated.isZero())
        Completion.Variance = (Completion.Calculated - Completion.Estimated).rounded(2);
    // Multiplying before dividing keeps the four decimals the column holds
    // exact: 100 x 100.00 / 30 is 333.3333, not 3.3333 x 100.
    Completion.Projected = Completion.Estimated.isZero()
                               ? db::Decimal(0)
                               : (db::Decimal(100) * Completion.Actual).dividedBy(Completion.Estimated, 4);
    Completion.ProjectedOverPlanned =
        Completion.Planned.isZero()
            ? db::Decimal(0)
            : (Completion.Projected * db::Decimal(100)).dividedBy(Completion.Planned, 2) - db::Decimal(100);
}

void ClearCompletionOverride(TaskCompletion &Completion)
{
    Completion.Estimated = Completion.Calculated;
    Completion.Variance = db::Decimal(0);
}

} // namespace jobs
