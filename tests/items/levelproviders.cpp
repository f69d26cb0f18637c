// The item tests: the items subsystem and the common routines provide for
// themselves, the document routines give the catalogue choice; the levels
// above stand in.
#include "common/commonsettings.h"
#include "common/itemhost.h"
#include "common/lookupeditors.h"
#include "core/commonhost.h"
#include "core/coretest.h"
#include "core/standins.h"
#include "documents/documentservices.h"
#include "items/cataloguehost.h"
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
    // The catalogue choice, as the program installs it.
    items::installCatalogueHost(&documents::catalogueHost());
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
    items::installCatalogueHost(nullptr);
    uninstallStandIns();
}

} // namespace coretest
