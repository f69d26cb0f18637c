#include "documents/documentscreens.h"

#include "core/screenregistry.h"
#include "documents/kitsets/frmkitsets.h"

namespace documents {

void RegisterDocumentScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowKitsets"), [](const QVariantList &) {
        ShowKitsets();
        return QVariant();
    });
}

} // namespace documents
