#include "items/itemscreens.h"
#include "items/pricing/frmbatchpriceupdate.h"
#include "items/pricing/frmcreditterms.h"

#include "core/screenregistry.h"

namespace items {

void RegisterPricingTableScreens()
{
    // "ShowCreditTermsForm" is the name older menus and scripts call.
    for (const char *name : {"ShowCreditTerms", "ShowCreditTermsForm"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) {
            ShowCreditTerms();
            return QVariant();
        });
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchPriceUpdate"), [](const QVariantList &) {
        ShowBatchPriceUpdate();
        return QVariant();
    });
}

} // namespace items
