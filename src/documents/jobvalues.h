#pragma once
// A job's values and its invoicing support: the bracket that holds the
// database's recalculation of a job while it is changed in bulk, the
// recalculation calls and their order, the recovery of jobs left held, the
// amounts still to be invoiced, the invoice schedule figures, the deletion
// of a job's invoice and the small tests of status, invoice style and job
// rules.
//
// Each recalculation call and each write runs in a transaction of its own,
// committed at once, so other workstations see it on their next refresh.

#include "platform/db/decimal.h"

#include <QString>

namespace db {
class Transaction;
}

namespace documents {

// --- the bracket
// A job with a BLOCKORDERRECALCULATE row keeps its totals as they are
// while its lines change; the change recalculates it once at its end.
void BlockJobRecalculation(const QString &OrderNumber);
// Every block row of the job.
void UnblockJobRecalculation(const QString &OrderNumber);
void RecalculateJobValues(const QString &OrderNumber);
void RefreshJobTaskStatistics(const QString &OrderNumber, int Flag = 1, const QString &Text = QString());
// The same bracket inside a caller's unit of work (a job written whole): the
// block row, then its end before the unit commits (values, task
// statistics, the block lifted), so that a rollback leaves no block behind.
void BlockJobRecalculation(const QString &OrderNumber, db::Transaction &Within);
void RecalculateAndUnblockJob(const QString &OrderNumber, db::Transaction &Within);
void RecalculateJobActuals(const QString &OrderNumber);
void RecalculateJobActualsValue(const QString &OrderNumber);
// After line changes: values, then task statistics.
void RecalculateJobAfterLineChanges(const QString &OrderNumber);
// After postings of actuals: actuals, their value, values, task statistics.
void RecalculateJobAfterActuals(const QString &OrderNumber);
// Every job left held (a bulk change that never finished, on any
// workstation): recalculated in full, then released.
void ProcessBlockedJobRecalculations();

// --- other procedures
bool CopyTaskBillContents(const QString &FromOrderNumber, const QString &ToOrderNumber);
void CreateJobPOReceipts(qint64 Id);
db::Money GetPurchaseLinePrice(const QString &PurchaseOrderNumber, qint64 SourceId);
void CreateJobInvoiceSchedulePrintLines(const QString &OrderNumber, qint64 ScheduleId);

// --- amounts to be invoiced: the sum over the job's actuals of
// (ACTUALQTY - INVOICEDQTY) x the job line's ORDERUNITPRICE, exact, then
// rounded to the cent; 0 without rows.
db::Money GetJobToBeInvoicedValue(const QString &OrderNumber);          // not "Non-Charge"
db::Money GetJobToBeInvoicedNonChargeValue(const QString &OrderNumber); // not "Chargeable"
db::Money GetJobApprovedValue(const QString &OrderNumber);              // not "Non-Charge", approved
db::Money GetJobApprovedNonChargeValue(const QString &OrderNumber);     // "Non-Charge", approved
// The same, as the Job Invoices screen names them.
inline db::Money GetJobChargeableToInvoice(const QString &OrderNumber)
{
    return GetJobToBeInvoicedValue(OrderNumber);
}
inline db::Money GetJobNonChargeToInvoice(const QString &OrderNumber)
{
    return GetJobToBeInvoicedNonChargeValue(OrderNumber);
}
inline db::Money GetJobApprovedChargeable(const QString &OrderNumber)
{
    return GetJobApprovedValue(OrderNumber);
}
inline db::Money GetJobApprovedNonCharge(const QString &OrderNumber)
{
    return GetJobApprovedNonChargeValue(OrderNumber);
}

// --- invoice schedule. A schedule row is invoiced when its INVOICENUMBER
// is neither null nor empty; every other row is uninvoiced, never both.
// JobValue - the invoiced rows' ACTUALNETTVALUE + RETENTIONNETTVALUE -
// JobValue x the uninvoiced rows' PLANNEDPERCENTAGE / 100; reversal rows
// and the rows their credits took back are left out, so a row planned at
// what is left passes the 100 % rule.
db::Money GetJobScheduleRemainingValue(const QString &OrderNumber, const db::Money &JobValue);
// The value of the job not scheduled yet: the same, as the schedule names it.
inline db::Money GetUnscheduledJobValue(const QString &OrderNumber, const db::Money &JobValue)
{
    return GetJobScheduleRemainingValue(OrderNumber, JobValue);
}
// The same as a percentage of JobValue rounded to 6 decimals half away
// from zero; 0 for a job value of 0.
db::Decimal GetJobScheduleRemainingPercent(const QString &OrderNumber, const db::Money &JobValue);
int GetNextInvoiceScheduleSequence(const QString &OrderNumber);
inline int GetNextScheduleSequence(const QString &OrderNumber)
{
    return GetNextInvoiceScheduleSequence(OrderNumber);
}
// The planned percentages of the rows that appear on an invoice, leaving
// out reversal and credited groupings.
db::Decimal GetInvoicedSchedulePercentage(const QString &OrderNumber);
// The job's scheduled share with the row RowId (0: a new row) at
// PlannedPercentage: every row that is neither a reversal row nor invoiced
// by a group marked "Has a Credit", planned rows included. Refused
// (core::RecordRefused) above 100; the database holds the same rule.
db::Decimal GetScheduledPercentage(const QString &OrderNumber, qint64 RowId = 0);
void CheckSchedulePlannedPercentage(const QString &OrderNumber, const db::Decimal &PlannedPercentage,
                                    qint64 RowId = 0);
bool IsScheduleLineInvoiced(qint64 ScheduleId);
bool IsJobInvoiceStyleDifferent(const QString &OrderNumber, const QString &Style);
bool JobHasUninvoicedActuals(const QString &OrderNumber);
bool SalesOrderHasInvoices(const QString &OrderNumber);

// --- deleting a job's invoice: asks first, refuses a printed invoice, and
// for an invoice shared with other orders asks whether to delete it whole
// or only this job's part. True when something was deleted.
bool DeleteJobOrderInvoice(const QString &OrderNumber, const QString &InvoiceNumber);

// --- status and rule tests
bool IsJobClosedOnHoldOrFinished(const QString &OrderNumber);
// OrderKind 0 job, 1 sales, 2 assembly: the order exists with status
// "Open", "InProgress" or "Finished", or "Quote" under JOBRULES'
// ALLOWQUOTECOSTS.
bool IsOrderOpenForCosts(const QString &OrderNumber, int OrderKind);
bool GetStopInvoiceIfReceiptsDue(const QString &JobType);
bool IsTaskBillCostCalculated();
bool IsKitsetCostCalculated();
// The same, as the job lines name them: whether a new task-bill or kitset
// line's planned cost is rolled up from its contents.
inline bool IsPlannedTaskBillCostCalculated()
{
    return IsTaskBillCostCalculated();
}
inline bool IsPlannedKitsetCostCalculated()
{
    return IsKitsetCostCalculated();
}
void LogJobLineActualMove(const QString &OldOrderNumber, const QString &NewOrderNumber, qint64 OldJobLineId,
                          qint64 NewJobLineId, qint64 NewActualId);
// The same row written in Within, with the move it logs.
void LogJobLineActualMove(const QString &OldOrderNumber, const QString &NewOrderNumber, qint64 OldJobLineId,
                          qint64 NewJobLineId, qint64 NewActualId, db::Transaction &Within);

} // namespace documents
