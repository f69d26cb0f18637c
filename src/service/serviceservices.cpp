#include "service/serviceservices.h"

#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "service/board/frmassignmentprofiles.h"
#include "service/frmknowledgebase.h"
#include "service/frmserviceplans.h"
#include "service/frmsites.h"
#include "service/frmwarrantydefinitions.h"
#include "service/frmwarrantylist.h"

namespace service {

namespace {

template <void (*Show)()> void registerPlain(const char *Routine)
{
    core::RegisterOpenRoutine(QLatin1String(Routine), [](const QVariantList &) {
        Show();
        return QVariant();
    });
}

} // namespace

void UpdateWarrantyStatuses()
{
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Query q(&core::companyDatabase(), QStringLiteral("execute procedure UPDATE_WARRANTYSTATUSES"),
                unit.transaction());
    q.execute();
    unit.commit();
}

void RegisterServiceScreens()
{
    registerPlain<ShowAssignmentProfiles>("ShowAssignmentProfiles");
    registerPlain<ShowKnowledgeBase>("ShowKnowledgeBase");
    registerPlain<ShowSites>("ShowSites");
    registerPlain<ShowServicePlans>("ShowServicePlans");
    registerPlain<ShowWarrantyDefinitions>("ShowWarrantyDefinitions");
    registerPlain<ShowWarrantyList>("ShowWarrantyList");
    // A warranty whose expiry date passed since it was last written turns
    // "InValid" on the first log-in of the day.
    core::RegisterDailyLoginRun(QStringLiteral("UpdateWarrantyStatuses"), [] { UpdateWarrantyStatuses(); });
}

} // namespace service
