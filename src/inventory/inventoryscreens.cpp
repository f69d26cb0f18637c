#include "inventory/inventoryscreens.h"

#include "core/screenregistry.h"
#include "inventory/availability/frminventoryavailability.h"
#include "inventory/frminventoryadjustments.h"
#include "inventory/frminventorytransfer.h"

namespace inventory {

void RegisterInventoryScreens()
{
    // (item code, site name): the open screen moves to the item.
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryAvailability"), [](const QVariantList &args) {
        ShowInventoryAvailability(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryAdjustments"), [](const QVariantList &) {
        ShowInventoryAdjustments();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryTransfer"), [](const QVariantList &) {
        ShowInventoryTransfer();
        return QVariant();
    });
}

} // namespace inventory
