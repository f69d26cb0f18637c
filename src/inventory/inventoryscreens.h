#pragma once
// The open routines of the stock screens, registered when the program
// starts.

namespace inventory {

void RegisterInventoryScreens();

} // namespace inventory
