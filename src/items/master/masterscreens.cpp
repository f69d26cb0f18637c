#include "items/itemscreens.h"

#include "core/screenregistry.h"
#include "items/master/frmitemmaster.h"

namespace items {

void RegisterMasterScreens()
{
    // (item code, create flag): positioned on the item, or a new item
    // started under the code.
    core::RegisterOpenRoutine(QStringLiteral("ShowItemMaster"), [](const QVariantList &args) {
        ShowItemMaster(args.value(0).toString(), args.value(1).toBool());
        return QVariant();
    });
}

} // namespace items
