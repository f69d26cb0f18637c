// The point-of-sale tests: the common, item, party, document and
// point-of-sale routines provide for themselves; the levels above stand in.
#include "common/commonsettings.h"
#include "common/itemhost.h"
#include "common/lookupeditors.h"
#include "core/commonhost.h"
#include "core/coretest.h"
#include "core/documenthost.h"
#include "core/poshost.h"
#include "core/standins.h"
#include "crm/crmsettings.h"
#include "documents/documentscreens.h"
#include "documents/documentservices.h"
#include "items/itemservices.h"
#include "items/itemsettings.h"
#include "pos/posservices.h"

namespace coretest {

void installLevelProviders()
{
    installStandIns();
    core::installCommonHost(&common::commonHost());
    common::installLookupEditors();
    common::installItemHost(&items::itemHost());
    core::installDocumentHost(&documents::documentHost());
    core::installPosHost(&pos::posHost());
    common::RegisterCommonSettings();
    items::RegisterItemSettings();
    crm::RegisterCrmSettings();
    documents::RegisterDocumentScreens();
}

void uninstallLevelProviders()
{
    // Passing null leaves no host installed, as for the item host below.
    core::installPosHost(nullptr);
    common::uninstallLookupEditors();
    common::installItemHost(nullptr);
    uninstallStandIns();
}

} // namespace coretest
