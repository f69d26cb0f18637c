/*
 * Opens the support dialog by its registered routine name, passing no arguments.
 */
#include "crm/crmservices.h"

#include "core/screenregistry.h"

namespace crm {

void ShowTarvaneSupport()
{
    core::CallOpenRoutine(QStringLiteral("ShowTarvaneSupport"), {}, QStringLiteral("Tarvane Support"));
}

} // namespace crm
