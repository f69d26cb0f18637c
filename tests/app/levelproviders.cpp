// The program's tests: every provider as the program installs it.
#include "app/wiring.h"
#include "common/itemhost.h"
#include "common/lookupeditors.h"
#include "core/commonhost.h"
#include "core/coretest.h"
#include "core/standins.h"

namespace coretest {

void installLevelProviders()
{
    app::installProviders();
}

void uninstallLevelProviders()
{
    uninstallStandIns();
    common::uninstallLookupEditors();
    common::installItemHost(nullptr);
}

} // namespace coretest
