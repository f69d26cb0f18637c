#pragma once
// The inbound shipments screen's allocations: the Allocations tab of its
// line entry pages, where each shipment line's rows say where its goods go
// when the shipment is received.

#include "purchasing/allocations.h"

namespace purchasing {

class TfrmPurchaseShipments;

// The tab (page "tsAllocations") over the screen's qryLineAllocations_, an
// AllocationDataSet of PURCHASESHIPMENTLALLOC: re-read for the current line
// on entry ("Line No: " and its number), posted when left, with the grid
// rules of the shipment variant.
TAllocationGridController *AttachShipmentAllocations(TfrmPurchaseShipments *Screen, QWidget *Page);

} // namespace purchasing
