#include "items/itemscreens.h"

namespace items {

void RegisterMasterScreens()
{
}

} // namespace items
