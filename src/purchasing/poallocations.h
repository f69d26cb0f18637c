#pragma once
// The purchase order screen's allocations: the "Line Allocations" page of
// its line entry pages, and the link of a new line's default allocation
// (the line's ALLOCATIONTYPE and ALLOCATIONREFERENCE, which the database
// copies into the line's first allocation row) to its target line once the
// line is first stored.

#include "purchasing/allocations.h"

namespace purchasing {

class TfrmPurchaseOrders;

// The "Line Allocations" page over qryLineAllocations_ (which becomes an
// AllocationDataSet), with the grid rules of the purchase order variant.
void AttachPurchaseOrderAllocations(TfrmPurchaseOrders *Screen);

// How the link of a new line's default differs from the grid's: the task
// or step is always chosen first (a blank one stops), a missing job or
// assembly line is made without asking, assembly lines are counted by
// step, and a made job line is taxed with no tax group.
const AllocationVariant &PurchaseOrderDefaultLinkVariant();

// A purchase line just stored for the first time.
struct NewPurchaseLine {
    qint64 SysUniqueId = 0;
    QString OrderNumber;
    QString Kind;      // its ALLOCATIONTYPE
    QString Reference; // its ALLOCATIONREFERENCE
    AllocationOwner Owner;
};

// Links the line's default allocation when its kind is "Sales Order",
// "Job Order" or "Assembly Order": its allocation row (one started when it
// has none) is resolved, and the made line (if any), the row's
// SOURCESYSUNIQUEID and the line's CREATIONSOURCEID are written in one
// unit of work. A refusal ("You must select a Task Name", …) raises
// core::RecordRefused and writes nothing. The target's SYSUNIQUEID, 0 when
// nothing was linked.
double LinkNewLineDefaultAllocation(const NewPurchaseLine &Line);

} // namespace purchasing
