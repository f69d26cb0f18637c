#pragma once
// What other subsystems may call of the service planning: the open
// routines of its screens, reached by name through core::CallOpenRoutine
// once RegisterServiceScreens has run.

namespace service {

// Registers the open routines of the service screens.
void RegisterServiceScreens();

} // namespace service
