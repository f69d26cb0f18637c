#pragma once
// The supplier invoicing screen's allocations: a direct line's own
// allocation (its kind and reference, resolved into the line's
// SOURCESYSUNIQUEID), the rows of the 'Allocations' page, and the move of
// a batch's lines to its default job order.

#include "purchasing/allocations.h"

namespace purchasing {

// Moves the batch's lines to the job order: the task is chosen (the user
// picks one of several; a pick left without a choice moves nothing), then
// every line but a "Kitset Code" one goes to the job's task through
// documents::AllocateLineToJobOrder, its allocation row (the first of the
// line) or, for a line without rows, the line's own allocation taking
// "Job Order", the job and the target. Everything, made lines included, is
// one unit of work: a failure leaves every line where it was. The number of
// lines moved.
int ReallocateBatchLinesToJob(qint64 BatchNo, const QString &JobOrder);

// The own allocation of a stored direct line (LineId): its reference
// resolved by its kind into the line's SOURCESYSUNIQUEID, the line standing
// in for the allocation row ("From Invoice", the line's SYSUNIQUEID as the
// made line's CREATIONSOURCEID); a made line and the line's target written
// together. Nothing for a blank reference or a kind without a target. A
// refusal raises core::RecordRefused and sets no target. Read and written
// in Transaction (the screen's document transaction, so that its lines see
// the target at once), else in the company's transactions.
void ApplyLineAllocation(qint64 LineId, const AllocationOwner &Line, db::Transaction *Transaction = nullptr);

class TfrmPurchaseInvoicing;

// The 'Allocations' page (page "tsAllocations" of the line entry pages) over
// the screen's qryLineAllocations_, which must be an AllocationDataSet of
// PURCHASEINVOICEALLOCATIONS: opened for the current line when the page is
// entered (a pending line stored first), posted when it is left, the line
// read again after a row is stored.
TAllocationGridController *AttachSupplierInvoiceAllocations(TfrmPurchaseInvoicing *Screen);

} // namespace purchasing
