#include "service/serviceservices.h"

#include "core/screenregistry.h"
#include "service/board/frmassignmentprofiles.h"
#include "service/frmassignmentloading.h"
#include "service/frmcapabilities.h"
#include "service/frmemployeecostmatrix.h"
#include "service/frmshippingmethods.h"

namespace service {

void RegisterServiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentProfiles"), [](const QVariantList &) {
        ShowAssignmentProfiles();
        return QVariant();
    });
    for (const auto &[name, open] : {std::pair{"ShowCapabilities", &ShowCapabilities},
                                     std::pair{"ShowShippingMethods", &ShowShippingMethods},
                                     std::pair{"ShowEmployeeCostMatrix", &ShowEmployeeCostMatrix},
                                     std::pair{"ShowAssignmentLoading", &ShowAssignmentLoading}})
        core::RegisterOpenRoutine(QLatin1String(name), [open](const QVariantList &) {
            open();
            return QVariant();
        });
}

} // namespace service
