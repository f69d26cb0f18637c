#pragma once
// Fills the core's registry of neighbouring services with the routines of
// the higher subsystems. The program calls it before the start-up; tests
// call it too.

namespace app {

void installNeighbourServices();

} // namespace app
