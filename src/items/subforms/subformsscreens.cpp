/*
 * Makes the item sub-screens known to the screen registry, so that other code can open them by
 * name without including their headers. A table pairs each name with its show function, and one
 * loop wraps every entry in a lambda that unpacks the argument list. The container dialog is
 * registered apart because it returns an answer. Registration has to run before a name is first
 * used.
 */
#include "items/itemscreens.h"

#include "core/screenregistry.h"
#include "items/subforms/frminvcontainerpopup.h"
#include "items/subforms/frmitemaddonsales.h"
#include "items/subforms/frmitembarcodes.h"
#include "items/subforms/frmitembatches.h"
#include "items/subforms/frmitemcolours.h"
#include "items/subforms/frmitemcustomers.h"
#include "items/subforms/frmitemdimensions.h"
#include "items/subforms/frmitemforecast.h"
#include "items/subforms/frmitemgrades.h"
#include "items/subforms/frmitemhazards.h"
#include "items/subforms/frmitemmarketcodes.h"
#include "items/subforms/frmitemmarkups.h"
#include "items/subforms/frmitemnutrition.h"
#include "items/subforms/frmmobilityandweb.h"
#include "items/subforms/frmstockownerproperties.h"
#include "items/subforms/frmitempacksizes.h"
#include "items/subforms/frmitemproperties.h"
#include "items/subforms/frmitemrevisions.h"
#include "items/subforms/frmitemshipperlabels.h"
#include "items/subforms/frmitemsitemaster.h"
#include "items/subforms/frmitemsitesettings.h"
#include "items/subforms/frmitemsizes.h"
#include "items/subforms/frmitemunits.h"

namespace items {

void RegisterSubformScreens()
{
    // Every member takes one argument, its record's code (may be empty).
    struct Member {
        // Converted with fromLatin1 when registered, so the names must stay within Latin-1.
        const char *routine;
        // A plain function pointer: a routine with other parameters or a result does not fit the
        // table and needs a registration of its own, as the container dialog has.
        void (*show)(const QString &ItemCode);
    };
    // To add a screen, include its header and add a line here. Two entries may share one function:
    // the two spellings of the item web screen differ only in the case of one letter, and callers
    // of either depend on it.
    static constexpr Member members[] = {
        {"ShowItemUnits", &ShowItemUnits},
        {"ShowItemDimensions", &ShowItemDimensions},
        {"ShowItemPackSizes", &ShowItemPackSizes},
        {"ShowItemCustomers", &ShowItemCustomers},
        {"ShowItemBarcodes", &ShowItemBarcodes},
        {"ShowItemMarkups", &ShowItemMarkups},
        {"ShowDescriptorMarkups", &ShowDescriptorMarkups},
        {"ShowDescriptorProperties", &ShowDescriptorProperties},
        {"ShowItemMarketCodes", &ShowItemMarketCodes},
        {"ShowItemShipperLabels", &ShowItemShipperLabels},
        {"ShowItemColours", &ShowItemColours},
        {"ShowItemSizes", &ShowItemSizes},
        {"ShowItemGrades", &ShowItemGrades},
        {"ShowItemRevisions", &ShowItemRevisions},
        {"ShowItemProperties", &ShowItemProperties},
        {"ShowItemHazards", &ShowItemHazards},
        {"ShowItemBatches", &ShowItemBatches},
        {"ShowItemSiteMaster", &ShowItemSiteMaster},
        {"ShowItemForecast", &ShowItemForecast},
        {"ShowItemAddOnSales", &ShowItemAddOnSales},
        {"ShowItemSiteSettings", &ShowItemSiteSettings},
        {"ShowItemNutrition", &ShowItemNutrition},
        {"ShowItemMobilityAndWeb", &ShowItemMobilityAndWeb},
        // The name the main data module's action calls.
        {"ShowItemMobilityandWeb", &ShowItemMobilityAndWeb},
        {"ShowDescMobilityandWeb", &ShowDescMobilityandWeb},
        // The properties of a warehouse and of a matrix, by code.
        {"ShowWarehouseProperties", &ShowWarehouseProperties},
        {"ShowMatrixProperties", &ShowMatrixProperties},
    };
    // The container dialog answers whether containers were made.
    core::RegisterOpenRoutine(QStringLiteral("ShowInvContainerPopup"), [](const QVariantList &args) {
        // value(0) yields an invalid variant for an empty list, so a call without arguments passes
        // an empty code instead of reading past the end.
        return QVariant(ShowInvContainerPopup(args.value(0).toString()));
    });
    for (const Member &m : members) {
        // Copied so that the lambda, which outlives this loop, holds the function pointer itself
        // and not a reference to the loop variable.
        const auto show = m.show;
        core::RegisterOpenRoutine(QString::fromLatin1(m.routine), [show](const QVariantList &args) {
            // Arguments after the first are ignored, and the invalid variant returned tells the
            // caller there is no result.
            show(args.value(0).toString());
            return QVariant();
        });
    }
}

} // namespace items
