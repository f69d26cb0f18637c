// The program installs, for every interface a lower level declares, the
// implementation of the subsystem that provides it.
#include "app/wiring.h"
#include "common/desktop/desktoptiles.h"
#include "common/itemhost.h"
#include "common/lookupeditors.h"
#include "core/commonhost.h"
#include "core/companylist.h"
#include "core/datascreenhost.h"
#include "core/desktophost.h"
#include "core/documenthost.h"
#include "core/editrepository.h"
#include "core/outputhost.h"
#include "core/poshost.h"
#include "core/scripthost.h"
#include "core/standins.h"
#include "customscreens/customscreenservices.h"
#include "documents/documentservices.h"
#include "items/itemservices.h"
#include "pos/posservices.h"
#include "reporting/reportingservices.h"
#include "scripting/scriptingservices.h"
#include "setup/setupservices.h"

#include <gtest/gtest.h>

namespace {

TEST(WiringTest, EveryInterfaceGetsItsSubsystemsProvider)
{
    coretest::uninstallStandIns();
    // The item host is cleared by a call of its own, here and at the end. With a slot still filled
    // from before, its installed flag could be true without installProviders having done anything.
    common::installItemHost(nullptr);
    app::installProviders();
    struct Case {
        const char *interfaceName;
        bool installed;
        const void *provider, *expected;
    };
    // The flags and addresses are read while this array is initialised, so it has to stand after
    // installProviders.
    const Case cases[] = {
        {"core::CommonHost", core::commonHostInstalled(), &core::commonHost(), &common::commonHost()},
        {"common::ItemHost", common::itemHostInstalled(), &common::itemHost(), &items::itemHost()},
        {"core::CompanyList", core::companyListInstalled(), &core::companyList(), &setup::companyList()},
        {"core::OutputHost", core::outputHostInstalled(), &core::outputHost(), &reporting::outputHost()},
        {"core::DocumentHost", core::documentHostInstalled(), &core::documentHost(), &documents::documentHost()},
        {"core::PosHost", core::posHostInstalled(), &core::posHost(), &pos::posHost()},
        {"core::ScriptHost", core::scriptHostInstalled(), &core::scriptHost(), &scripting::scriptHost()},
        {"core::DataScreenHost", core::dataScreenHostInstalled(), &core::dataScreenHost(),
         &customscreens::dataScreenHost()},
        {"core::DesktopHost", core::desktopHostInstalled(), &core::desktopHost(), &common::desktop()},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(c.installed) << c.interfaceName;
        // Both sides are plain addresses, so a second object of the same class would not pass.
        EXPECT_EQ(c.provider, c.expected) << c.interfaceName;
    }
    // The lookup fields' button editors, with the common routines' handlers.
    for (const QString &name : {core::kGridOneButtonLookup, core::kGridOneButtonLookupReadOnly,
                                core::kParamGridOneButtonLookup, core::kEditTwoButtonLookup,
                                core::kEditOneButtonLookup, core::kEditLookupAndScan}) {
        const ui::ButtonEditorItem *item = ui::buttonEditorItem(name);
        // The null test comes first, so an unregistered name fails with its text instead of being
        // dereferenced.
        EXPECT_TRUE(item && item->buttonClick) << name.toStdString();
    }
    coretest::uninstallStandIns();
    common::uninstallLookupEditors();
    common::installItemHost(nullptr);
}

} // namespace
