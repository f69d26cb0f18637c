#include "crm/partyscreens.h"

#include "core/screenregistry.h"
#include "crm/employees/frmemployeemaster.h"

namespace crm {

void RegisterPartyScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowEmployeeMaster"), [](const QVariantList &) {
        ShowEmployeeMaster();
        return QVariant();
    });
}

} // namespace crm
