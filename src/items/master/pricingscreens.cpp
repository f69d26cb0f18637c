#include "items/itemscreens.h"

#include "core/screenregistry.h"
#include "items/master/frmitemcosting.h"
#include "items/master/frmitempricing.h"

namespace items {

void RegisterPricingScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowItemPricing"), [](const QVariantList &args) {
        ShowItemPricing(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowItemCosting"), [](const QVariantList &args) {
        ShowItemCosting(args.value(0).toString());
        return QVariant();
    });
}

} // namespace items
