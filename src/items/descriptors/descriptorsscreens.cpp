#include "items/itemscreens.h"

namespace items {

void RegisterDescriptorScreens()
{
}

} // namespace items
