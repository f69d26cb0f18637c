/*
 * Lets other subsystems reach the required-orders dialogs through the registry of open routines:
 * the caller's table is passed as a bare QObject pointer, still owned by the caller.
 */
#include "inventory/inventoryservices.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"

namespace inventory {

bool ShowRequiredOrdersSelection(db::MemTable &Table)
{
    // An invalid answer converts to false, the same as a selection the user did not confirm.
    return core::CallOpenRoutine(QStringLiteral("ShowRequiredOrdersSelection"),
                                 {QVariant::fromValue<QObject *>(&Table)}, QStringLiteral("Create Required Orders"))
        .toBool();
}

void ShowRequiredOrdersFromSelection(db::MemTable &Table)
{
    core::CallOpenRoutine(QStringLiteral("ShowRequiredOrdersFromSelection"), {QVariant::fromValue<QObject *>(&Table)},
                          QStringLiteral("Create Required Orders"));
}

} // namespace inventory
