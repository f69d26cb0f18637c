/*
 * Puts the service screens within reach of the rest of the program by name, and keeps the warranty
 * statuses up to date. RegisterServiceScreens hands core one small function per screen name; a
 * later call by that name unpacks its argument list and runs the matching Show function. Screens
 * without arguments go through registerPlain, while the three that take some have their own
 * lambda. UpdateWarrantyStatuses is registered separately as a daily log-in run and leaves its
 * work to a stored procedure. Until RegisterServiceScreens has run, none of these names is
 * registered from here.
 */
#include "service/serviceservices.h"

#include "core/dbversion.h"
#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "service/board/frmassignment.h"
#include "service/board/frmassignmentboard.h"
#include "service/board/frmassignmentprofiles.h"
#include "service/frmactivitylist.h"
#include "service/frmassets.h"
#include "service/frmassignmentloading.h"
#include "service/frmcapabilities.h"
#include "service/frmcompanyassetproperties.h"
#include "service/frmemployeecostmatrix.h"
#include "service/frmknowledgebase.h"
#include "service/frmserviceconfirmations.h"
#include "service/frmserviceordersrequired.h"
#include "service/frmserviceplans.h"
#include "service/frmshippingmethods.h"
#include "service/frmsites.h"
#include "service/frmwarrantydefinitions.h"
#include "service/frmwarrantylist.h"
#include "service/mobility/contentpacks.h"
#include "service/mobility/frmchecklists.h"
#include "service/mobility/frmservicesheetmatrix.h"
#include "service/mobility/frmstyletemplates.h"
#include "service/mobility/frminquirypacks.h"
#include "service/mobility/frmemailformerrors.h"
#include "service/mobility/frmstandalonesolutions.h"
#include "service/mobility/frmapisettings.h"
#include "service/mobility/frmemployeelocations.h"
#include "service/mobility/frmmobilityemployeesettings.h"

namespace service {

namespace {

// The Show function is a template argument, not a parameter, so the lambda needs no capture and
// each instantiation has its own function built in. Arguments passed by a caller are ignored, and
// the invalid QVariant stands for "no result". The name is passed separately as text:
// registerPlain<ShowSites>("ShowSites") ties the two together only by what is written there, so
// renaming a function leaves callers of the old name working.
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
    // The query runs in the transaction of this unit of work, so the unit has to exist first and
    // commit has to come last. An exception from execute leaves the function before commit is
    // reached.
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Query q(&core::companyDatabase(), QStringLiteral("execute procedure UPDATE_WARRANTYSTATUSES"),
                unit.transaction());
    q.execute();
    unit.commit();
}

void RegisterServiceScreens()
{
    registerPlain<ShowAssignmentProfiles>("ShowAssignmentProfiles");
    registerPlain<ShowAssignmentBoard>("ShowAssignmentBoard");
    registerPlain<ShowServiceOrdersRequired>("ShowServiceOrdersRequired");
    registerPlain<ShowServiceConfirmations>("ShowServiceConfirmations");
    registerPlain<ShowKnowledgeBase>("ShowKnowledgeBase");
    registerPlain<ShowSites>("ShowSites");
    registerPlain<ShowServicePlans>("ShowServicePlans");
    registerPlain<ShowWarrantyDefinitions>("ShowWarrantyDefinitions");
    registerPlain<ShowWarrantyList>("ShowWarrantyList");
    registerPlain<ShowCapabilities>("ShowCapabilities");
    registerPlain<ShowShippingMethods>("ShowShippingMethods");
    registerPlain<ShowEmployeeCostMatrix>("ShowEmployeeCostMatrix");
    registerPlain<ShowAssignmentLoading>("ShowAssignmentLoading");
    registerPlain<ShowAssets>("ShowAssets");
    registerPlain<ShowActivityList>("ShowActivityList");
    registerPlain<ShowCheckLists>("ShowCheckLists");
    registerPlain<ShowGuideDefinitions>("ShowGuideDefinitions");
    registerPlain<ShowFindDefinitions>("ShowFindDefinitions");
    registerPlain<ShowGuidePacks>("ShowGuidePacks");
    registerPlain<ShowFindPacks>("ShowFindPacks");
    registerPlain<ShowFeaturePacks>("ShowFeaturePacks");
    registerPlain<ShowStyleTemplates>("ShowStyleTemplates");
    registerPlain<ShowServiceSheetMatrix>("ShowServiceSheetMatrix");
    registerPlain<ShowInquiryPacks>("ShowInquiryPacks");
    // QList::value gives an invalid QVariant for a missing position, so a call without arguments
    // passes an empty string instead of reading past the end.
    core::RegisterOpenRoutine(QStringLiteral("ShowCompanyAssetProperties"), [](const QVariantList &args) {
        ShowCompanyAssetProperties(args.value(0).toString());
        return QVariant();
    });
    // The profile, "Include Assigned", the bar's resource type and name, and
    // the assignment; one argument alone is the assignment.
    core::RegisterOpenRoutine(QStringLiteral("ShowAssignment"), [](const QVariantList &args) {
        // The count alone picks the overload: one argument such as 42 goes to ShowAssignment(42).
        // Any other count takes the five-part form, where missing places become an empty string,
        // false or 0, so a call with no arguments passes "", false, "", "" and 0.
        if (args.size() == 1)
            ShowAssignment(args.value(0).toLongLong());
        else
            ShowAssignment(args.value(0).toString(), args.value(1).toBool(), args.value(2).toString(),
                           args.value(3).toString(), args.value(4).toLongLong());
        return QVariant();
    });
    // A warranty whose expiry date passed since it was last written turns
    // "InValid" on the first log-in of the day.
    core::RegisterDailyLoginRun(QStringLiteral("UpdateWarrantyStatuses"), [] { UpdateWarrantyStatuses(); });
    core::RegisterOpenRoutine(QStringLiteral("ShowEmailFormErrors"), [](const QVariantList &args) {
        ShowEmailFormErrors(args.value(0).toString());
        return QVariant();
    });
    registerPlain<ShowStandaloneSolutions>("ShowStandaloneSolutions");
    registerPlain<ShowAPISettings>("ShowAPISettings");
    registerPlain<ShowEmployeeLocations>("ShowEmployeeLocations");
    registerPlain<ShowMobilityEmployeeSettings>("ShowMobilityEmployeeSettings");
}

} // namespace service
