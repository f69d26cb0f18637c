#include "service/serviceservices.h"

#include "core/screenregistry.h"
#include "service/board/frmassignmentprofiles.h"
#include "service/frmserviceconfirmations.h"
#include "service/frmserviceordersrequired.h"

namespace service {

void RegisterServiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentProfiles"), [](const QVariantList &) {
        ShowAssignmentProfiles();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowServiceOrdersRequired"), [](const QVariantList &) {
        ShowServiceOrdersRequired();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowServiceConfirmations"), [](const QVariantList &) {
        ShowServiceConfirmations();
        return QVariant();
    });
}

} // namespace service
