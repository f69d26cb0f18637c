#include "setup/setupscreens.h"

#include "core/screenregistry.h"
#include "setup/companies/frmcopydatabase.h"
#include "setup/companies/frmmulticomp.h"
#include "setup/frmcustomize.h"
#include "setup/settings/frmsystemsettings.h"
#include "setup/setupservices.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "setup/users/frmeditusers.h"

namespace setup {

void RegisterSetupScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowTypesEditor"), [](const QVariantList &args) {
        ShowTypesEditor(args.value(0).toInt(), args.value(1).toBool(), args.value(2).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomize"), [](const QVariantList &args) {
        return QVariant(ShowCustomize(args.value(0).toString(), args.value(1).toString(), args.value(2).toString()));
    });
    for (const char *name : {"ShowMultiCompanies", "ShowMultiComp"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) {
            ShowMultiCompanies();
            return QVariant();
        });
    core::RegisterOpenRoutine(QStringLiteral("ShowCopyDatabase"), [](const QVariantList &) {
        ShowCopyDatabase();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowSystemSettings"), [](const QVariantList &) {
        ShowSystemSettings();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowEditUsers"), [](const QVariantList &) {
        ShowEditUsers();
        return QVariant();
    });
}

} // namespace setup
