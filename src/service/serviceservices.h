#pragma once
// What other subsystems may call of the service planning: the open
// routines of its screens, reached by name through core::CallOpenRoutine
// once RegisterServiceScreens has run.

namespace service {

// Registers the open routines of the service screens and the daily run of
// the warranty status.
void RegisterServiceScreens();
// Writes again every warranty whose status its expiry date no longer gives
// (the database sets it), in one unit of work.
void UpdateWarrantyStatuses();

} // namespace service
