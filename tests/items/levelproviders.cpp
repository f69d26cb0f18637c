// The item tests: the items subsystem and the common routines provide for
// themselves; the levels above stand in.
#include "common/commonsettings.h"
#include "common/itemhost.h"
#include "common/lookupeditors.h"
#include "core/commonhost.h"
#include "core/coretest.h"
#include "core/standins.h"
#include "items/itemscreens.h"
#include "items/itemservices.h"
#include "items/itemsettings.h"

namespace coretest {

void installLevelProviders()
{
    installStandIns();
    core::installCommonHost(&common::commonHost());
    common::installLookupEditors();
    common::installItemHost(&items::itemHost());
    items::RegisterItemScreens();
    // Each subsystem's options are read, and reset between runs, as the
    // program has them.
    common::RegisterCommonSettings();
    items::RegisterItemSettings();
}

void uninstallLevelProviders()
{
    common::uninstallLookupEditors();
    common::installItemHost(nullptr);
    uninstallStandIns();
}

} // namespace coretest
