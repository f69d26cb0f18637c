#include "service/serviceservices.h"

#include "core/screenregistry.h"
#include "service/board/frmassignmentprofiles.h"

namespace service {

void RegisterServiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentProfiles"), [](const QVariantList &) {
        ShowAssignmentProfiles();
        return QVariant();
    });
}

} // namespace service
