#include "items/itemscreens.h"

namespace items {

void RegisterItemScreens()
{
    RegisterMasterScreens();
    RegisterPricingScreens();
    RegisterSubformScreens();
    RegisterDescriptorScreens();
}

} // namespace items
