// The customer tests: the customer screens and the common routines provide
// for themselves; the levels above stand in.
#include "common/lookupeditors.h"
#include "core/commonhost.h"
#include "core/coretest.h"
#include "core/standins.h"
#include "crm/crmscreens.h"

namespace coretest {

void installLevelProviders()
{
    installStandIns();
    core::installCommonHost(&common::commonHost());
    crm::RegisterCrmScreens();
}

void uninstallLevelProviders()
{
    uninstallStandIns();
}

} // namespace coretest
