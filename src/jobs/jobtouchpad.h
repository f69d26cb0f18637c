#pragma once
// The touch pad of the job order screen: the user's layout for "Jobs"
// (TOUCHPADS, else JOBRULES.TOUCHPADFILENAME) beside the lines grid, its
// controls adding or changing job lines (documents/touchpadactions.h).

namespace jobs {

class TfrmJobOrders;

// The pad placed beside the lines grid, hidden until loaded.
void CreateJobTouchpad(TfrmJobOrders &Screen);

// When the screen shows: the layout loaded, the panel sized and shown; no
// file leaves it hidden. True when shown.
bool LoadJobTouchpad(TfrmJobOrders &Screen);

} // namespace jobs
