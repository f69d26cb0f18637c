#include "items/itemscreens.h"

namespace items {

void RegisterSubformScreens()
{
}

} // namespace items
