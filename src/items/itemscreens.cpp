#include "items/itemscreens.h"

#include "common/draglist.h"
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
    // Items dropped onto lines arrive as the items that supersede them.
    common::SetDragListItemMapper([](const QString &code) {
        QString superseding = code;
        GetSupersedingItem(code, false, superseding, db::Decimal(1));
        return superseding;
    });
}

} // namespace items
