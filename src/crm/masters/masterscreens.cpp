#include "crm/masters/masterscreens.h"

#include "core/screenregistry.h"
#include "crm/masters/frmcontentgroupmatrix.h"
#include "crm/masters/frmcrosscontamination.h"
#include "crm/masters/frmhierarchicalstructures.h"
#include "crm/masters/frmoffsitecontainers.h"
#include "crm/masters/frmsuppliercontracts.h"
#include "crm/masters/frmsuppliersubcontractors.h"
#include "crm/masters/frmtarvanesupport.h"

#include <QVariant>

namespace crm {

namespace {

template <void (*Show)()> void registerPlain(const char *Name)
{
    core::RegisterOpenRoutine(QLatin1String(Name), [](const QVariantList &) {
        Show();
        return QVariant();
    });
}

} // namespace

void RegisterMasterScreens()
{
    registerPlain<ShowCrossContamination>("ShowCrossContamination");
    // The menu's action passes arguments the screen does not use.
    registerPlain<ShowContentGroupMatrix>("ShowContentGroupMatrix");
    registerPlain<ShowOffSiteContainers>("ShowOffSiteContainers");
    registerPlain<ShowHierarchicalStructures>("ShowHierarchicalStructures");
    registerPlain<ShowSupplierContracts>("ShowSupplierContracts");
    registerPlain<ShowSupplierSubContractors>("ShowSupplierSubContractors");
    // The help menu's action knows the dialog by its older name.
    for (const char *name : {"ShowPartnerSupport", "ShowTarvaneSupport"})
        core::RegisterOpenRoutine(QLatin1String(name), [](const QVariantList &) { return QVariant(ShowPartnerSupport()); });
}

} // namespace crm
