#include "service/serviceservices.h"

#include "core/screenregistry.h"
#include "service/board/frmassignmentprofiles.h"
#include "service/frmactivitylist.h"
#include "service/frmassets.h"
#include "service/frmcompanyassetproperties.h"

namespace service {

void RegisterServiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignmentProfiles"), [](const QVariantList &) {
        ShowAssignmentProfiles();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAssets"), [](const QVariantList &) {
        ShowAssets();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowCompanyAssetProperties"), [](const QVariantList &args) {
        ShowCompanyAssetProperties(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowActivityList"), [](const QVariantList &) {
        ShowActivityList();
        return QVariant();
    });
}

} // namespace service
