/*
 * Makes the pricing screens available by name, so that a caller can open one through the screen
 * registry without including its header. Each routine ignores the arguments it is given, shows its
 * screen and returns an empty QVariant, so a caller learns nothing from the result. The names
 * exist only once RegisterPricingTableScreens has run, which must be before the first lookup.
 */
#include "items/itemscreens.h"
#include "items/pricing/frmbatchpriceupdate.h"
#include "items/pricing/frmcreditterms.h"
#include "items/pricing/frmdiscountmatrix.h"
#include "items/pricing/frmorderpricingmatrix.h"
#include "items/pricing/frmpricingupdatefromfile.h"
#include "items/pricing/frmspecialpricing.h"

#include "core/screenregistry.h"

namespace items {

void RegisterPricingTableScreens()
{
    // "ShowCreditTermsForm" is the name older menus and scripts call.
    for (const char *name : {"ShowCreditTerms", "ShowCreditTermsForm"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) {
            // The lambda does not capture name, so both names open the same screen in the same
            // way.
            ShowCreditTerms();
            return QVariant();
        });
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchPriceUpdate"), [](const QVariantList &) {
        ShowBatchPriceUpdate();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowPricingUpdateFromFile"), [](const QVariantList &) {
        ShowPricingUpdateFromFile();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowSpecialPricing"), [](const QVariantList &) {
        ShowSpecialPricing();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowOrderPricingMatrix"), [](const QVariantList &) {
        ShowOrderPricingMatrix();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowDiscountMatrix"), [](const QVariantList &) {
        ShowDiscountMatrix();
        return QVariant();
    });
}

} // namespace items
