#include "items/itemscreens.h"

namespace items {

void RegisterItemScreens()
{
    RegisterMasterScreens();
    RegisterSubformScreens();
    RegisterDescriptorScreens();
}

} // namespace items
