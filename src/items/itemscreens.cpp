/*
 * Gathers the registration of the item screens into one call that runs each area's function in
 * turn; an area added later needs its own line here.
 */
#include "items/itemscreens.h"

#include "common/draglist.h"
#include "items/frmunitswap.h"
#include "items/itemservices.h"
#include "platform/db/decimal.h"

namespace items {

void RegisterItemScreens()
{
    RegisterMasterScreens();
    RegisterPricingScreens();
    RegisterSubformScreens();
    RegisterDescriptorScreens();
    RegisterLabourScreens();
    RegisterPricingTableScreens();
    RegisterStockMasterScreens();
    RegisterCostingScreens();
    RegisterSupplierCatalogues();
    RegisterStockCorrectionScreens();
}

} // namespace items
