#pragma once
// An actual issue booked to the wrong job moved to another job order: the
// actual deleted from its job line and a copy written under the target's
// job line of the same code (one made "From Actual" when the target's task
// has none), the move logged in JOBLINEACTUALMOVE. The made line, the
// delete, the copy and the log row are written in one transaction: a
// failure leaves the actual where it was and makes no line.

namespace jobs {

class TfrmJobOrders;

// Acts on the screen's current job line and its current actual; asks the
// target job (and its task when it has several) and, when the target has
// no job line for the code, whether to make one.
void SwapActualToAnotherJob(TfrmJobOrders &Screen);

} // namespace jobs
