// The tests of the common routines: their own provider, the items subsystem
// stood in for, and the core's stand-ins for the rest.
#include "common/commonsettings.h"
#include "common/itemstandin.h"
#include "common/lookupeditors.h"
#include "core/commonhost.h"
#include "core/coretest.h"
#include "core/standins.h"

namespace coretest {


void installLevelProviders()
{
    static ItemStandIn items;
    installStandIns();
    core::installCommonHost(&common::commonHost());
    common::installLookupEditors();
    common::installItemHost(&items);
    // The common options are read, and reset between runs, as the program
    // has them.
    common::RegisterCommonSettings();
}

void uninstallLevelProviders()
{
    common::uninstallLookupEditors();
    common::installItemHost(nullptr);
    uninstallStandIns();
}

} // namespace coretest
