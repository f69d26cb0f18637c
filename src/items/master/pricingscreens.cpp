#include "items/itemscreens.h"

namespace items {

void RegisterPricingScreens()
{
}

} // namespace items
