#include "items/descriptors/frmdescriptormaster.h"
#include "items/itemscreens.h"

#include "core/screenregistry.h"

namespace items {

void RegisterDescriptorScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowDescriptorMaster"), [](const QVariantList &args) {
        ShowDescriptorMaster(args.value(0).toString(), args.value(1).toBool());
        return QVariant();
    });
}

} // namespace items
