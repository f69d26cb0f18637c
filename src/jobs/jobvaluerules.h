#pragma once
// The rules of the "Job Values" screen that need no widget: the
// percentages it derives from a job's stored figures, and the projection
// of cost or hours from a completion the user estimates at job level.

#include "jobs/jobtaskrules.h"
#include "platform/db/decimal.h"

#include <QString>

namespace jobs {

// JOBRULES.COMPLETIONESTIMATING: the job-level estimates are typed by hand.
inline const QString kJobLevelEstimating = QStringLiteral("Job Level");

// The stored figures the derived values are worked out from.
struct JobValueFigures {
    db::Money OriginalOrderCost;   // ORIGINALORDERCOST, planned cost
    db::Money OriginalOrderAmount; // ORIGINALORDERAMOUNT, planned nett price
    db::Money InvoicedCost;        // INVOICEDCOST
    db::Money InvoicedNettAmount;  // INVOICEDNETTAMOUNT
    db::Money JobPlannedCosts;     // JOBPLANNEDCOSTS
    db::Money JobProjectedCosts;   // JOBPROJECTEDCOSTS
    db::Money JobProjectedPrice;   // JOBPROJECTEDPRICE
};

// Each rounded half away from zero to 2 decimals; 0 where its divisor is 0.
struct JobDerivedValues {
    db::Decimal CostVariancePercent;           // invoiced cost / planned cost x 100
    db::Decimal PriceVariancePercent;          // invoiced nett / planned price x 100
    db::Decimal PlannedMarginPercent;          // (1 - planned cost / planned price) x 100
    db::Decimal PlannedMarginPercentInv;       // (1 - invoiced cost / invoiced nett) x 100
    db::Decimal PlannedMarginPercentProjected; // (1 - JOBPLANNEDCOSTS / planned price) x 100
    db::Decimal PlannedMarginPercentProjInv;   // (1 - projected cost / projected price) x 100
    // (1 - projected price / planned price) x 100: positive when the
    // projection is below the plan.
    db::Decimal PriceVariancePercentProjected;
};
JobDerivedValues DeriveJobValues(const JobValueFigures &Figures);

// One side (cost or hours) of the job's completion, as its columns hold
// it: the same figures a task keeps (COSTCALCULATEDPERCENT …,
// JOBACTUALCOSTS / JOBACTUALTIME, JOBPLANNEDCOSTS / JOBPLANNEDTIME,
// JOBPROJECTEDCOSTS / JOBPROJECTEDTIME, JOBPROPLANCOSTPERCENT /
// JOBPROPLANTIMEPERCENT), worked by the job's own rules below.
using JobCompletion = TaskCompletion;

// After the estimate changed: the variance (calculated less estimated, 2
// decimals, also while nothing is calculated), the projection (the actual
// scaled up to 100 % by the estimate, to 10 decimals; 0 at an estimate of 0)
// and how far it lies over the plan (its percentage of the plan to 2
// decimals, less 100; 0 without a plan).
void ApplyJobEstimatedCompletion(JobCompletion &Completion);

// The override switched off: the estimate follows the calculation again,
// with no variance, and the projection is the database's own again, the
// greater of plan and actual.
void ClearJobCompletionOverride(JobCompletion &Completion);

} // namespace jobs
