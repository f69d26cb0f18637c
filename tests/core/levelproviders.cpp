// The core tests: every level above the core is stood in for.
#include "core/coretest.h"
#include "core/standins.h"

namespace coretest {

void installLevelProviders()
{
    installStandIns();
}

void uninstallLevelProviders()
{
    uninstallStandIns();
}

} // namespace coretest
