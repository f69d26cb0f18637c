#include "jobs/jobvaluerules.h"

namespace jobs {

namespace {

const db::Decimal kHundred(100);

// Part over Whole as a percentage to 2 decimals; 0 for a Whole of 0.
db::Decimal percentOf(const db::Decimal &Part, const db::Decimal &Whole)
{
    return Whole.isZero() ? db::Decimal(0) : (Part * kHundred).dividedBy(Whole, 2);
}

// (1 - Part / Whole) x 100, to 2 decimals; 0 for a Whole of 0. Worked as
// (Whole - Part) x 100 / Whole so that it is rounded once.
db::Decimal marginOf(const db::Decimal &Part, const db::Decimal &Whole)
{
    return percentOf(Whole - Part, Whole);
}

void projectOverPlan(JobCompletion &Completion)
{
    Completion.ProjectedOverPlanned = Completion.Planned.isZero()
                                          ? db::Decimal(0)
                                          : percentOf(Completion.Projected, Completion.Planned) - kHundred;
}

} // namespace

JobDerivedValues DeriveJobValues(const JobValueFigures &Figures)
{
    JobDerivedValues v;
    v.CostVariancePercent = percentOf(Figures.InvoicedCost, Figures.OriginalOrderCost);
    v.PriceVariancePercent = percentOf(Figures.InvoicedNettAmount, Figures.OriginalOrderAmount);
    v.PlannedMarginPercent = marginOf(Figures.OriginalOrderCost, Figures.OriginalOrderAmount);
    v.PlannedMarginPercentInv = marginOf(Figures.InvoicedCost, Figures.InvoicedNettAmount);
    v.PlannedMarginPercentProjected = marginOf(Figures.JobPlannedCosts, Figures.OriginalOrderAmount);
    v.PlannedMarginPercentProjInv = marginOf(Figures.JobProjectedCosts, Figures.JobProjectedPrice);
    v.PriceVariancePercentProjected = marginOf(Figures.JobProjectedPrice, Figures.OriginalOrderAmount);
    return v;
}

void ApplyJobEstimatedCompletion(JobCompletion &Completion)
{
    Completion.Variance = (Completion.Calculated - Completion.Estimated).rounded(2);
    // Multiplied before it is divided, and kept to 10 decimals: the column
    // rounds it, the percentage over the plan is worked from it whole.
    Completion.Projected = Completion.Estimated.isZero()
                               ? db::Decimal(0)
                               : (kHundred * Completion.Actual).dividedBy(Completion.Estimated, 10);
    projectOverPlan(Completion);
}

void ClearJobCompletionOverride(JobCompletion &Completion)
{
    Completion.Estimated = Completion.Calculated;
    Completion.Variance = db::Decimal(0);
    Completion.Projected = Completion.Planned > Completion.Actual ? Completion.Planned : Completion.Actual;
    projectOverPlan(Completion);
}

} // namespace jobs
