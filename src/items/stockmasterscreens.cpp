/*
 * Registers the stock master screens by name, so that a caller holding just the name can open them
 * through the screen registry.
 */
#include "items/frmmatrices.h"
#include "items/frmmatrixdimensions.h"
#include "items/frmroutingtemplates.h"
#include "items/frmserialkits.h"
#include "items/frmwarehouses.h"
#include "items/itemscreens.h"

#include "core/screenregistry.h"

namespace items {

void RegisterStockMasterScreens()
{
    // Adapts a function without parameters to the registry's signature: arguments are ignored and
    // an invalid QVariant is returned. The pointer is captured by value, so the routine outlives
    // this call.
    const auto plain = [](void (*Open)()) {
        return [Open](const QVariantList &) {
            Open();
            return QVariant();
        };
    };
    core::RegisterOpenRoutine(QStringLiteral("ShowWarehouses"), plain(&ShowWarehouses));
    // The name the main data module's action calls.
    core::RegisterOpenRoutine(QStringLiteral("ShowWarehousesForm"), plain(&ShowWarehouses));
    core::RegisterOpenRoutine(QStringLiteral("ShowRoutingTemplates"), plain(&ShowRoutingTemplates));
    core::RegisterOpenRoutine(QStringLiteral("ShowMatrixDimensions"), plain(&ShowMatrixDimensions));
    core::RegisterOpenRoutine(QStringLiteral("ShowMatrices"), plain(&ShowMatrices));
    core::RegisterOpenRoutine(QStringLiteral("ShowSerialKits"), plain(&ShowSerialKits));
}

} // namespace items
