#pragma once
// The viewers the report data builder hands inquiries and views to.

namespace reporting {

// Registers the viewers' open routines.
void RegisterViewers();

} // namespace reporting
