#include "items/itemscreens.h"

namespace items {

void RegisterItemScreens()
{
    RegisterMasterScreens();
    RegisterPricingScreens();
    RegisterSubformScreens();
    RegisterDescriptorScreens();
    RegisterLabourScreens();
    RegisterPricingTableScreens();
}

} // namespace items
