#include "service/serviceservices.h"

#include "core/screenregistry.h"
#include "service/board/frmassignmentboard.h"
#include "service/board/frmassignmentprofiles.h"

namespace service {

void RegisterServiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentProfiles"), [](const QVariantList &) {
        ShowAssignmentProfiles();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentBoard"), [](const QVariantList &) {
        ShowAssignmentBoard();
        return QVariant();
    });
}

} // namespace service
