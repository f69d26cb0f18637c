/*
 * Fills the registry of open routines with the stock and scheduling screens, so that other code
 * can open one by its name instead of calling its function. Each lambda unpacks a positional
 * argument list, calls the screen's function and wraps the outcome in a QVariant, which is invalid
 * where there is nothing to report. Arguments are read with QList::value, so a missing one turns
 * into an empty string, zero, false or an invalid date and not an access past the end. The names
 * are plain text, so the compiler will not notice when one is changed here and not at its callers.
 */
#include "inventory/inventoryscreens.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "inventory/availability/frminventoryavailability.h"
#include "inventory/availability/frmorderavailability.h"
#include "inventory/availability/frmorderavailabilityresults.h"
#include "inventory/frminventoryadjustments.h"
#include "inventory/frminventoryreplenishment.h"
#include "inventory/frminventorycount.h"
#include "inventory/frmchangeuom.h"
#include "inventory/frminventorytemplates.h"
#include "inventory/frmitemdailyforecast.h"
#include "inventory/frminventorytransfer.h"
#include "inventory/frmlocationrestock.h"
#include "inventory/frminventorychange.h"
#include "inventory/frmquicktransfer.h"
#include "inventory/frmlocationproperties.h"
#include "inventory/frmlocations.h"
#include "inventory/frmreplenishmentresults.h"
#include "inventory/frmrequiredorders.h"
#include "inventory/frmrequiredordersselection.h"
#include "inventory/frmworktimes.h"
#include "inventory/scheduling/frmgraphicalplantview.h"
#include "inventory/scheduling/frmloadingboard.h"
#include "inventory/scheduling/frmconstraintscheduling.h"
#include "inventory/scheduling/frmconstraintschedulingdefinition.h"

#include <QDate>

namespace inventory {

// The replenishment and constraint-definition screens have registration functions of their own,
// called from here so that one call at start-up covers them too. The other routines are bound in
// place.
void RegisterInventoryScreens()
{
    // (item code, site name): the open screen moves to the item.
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryAvailability"), [](const QVariantList &args) {
        // A caller that gives only the item code passes an empty site name on to the screen.
        ShowInventoryAvailability(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
    // (item code, from-unit, from-quantity): a map of "confirmed",
    // "to-unit", "to-qty" and "from-qty".
    core::RegisterOpenRoutine(QStringLiteral("ChangeUnitOfMeasure"), [](const QVariantList &args) {
        // These two are filled by the call; if it leaves them alone, the map carries an empty unit
        // and 0.
        QString toUnit;
        double toQty = 0;
        // Starts as the caller's third argument and goes back in the map as it stands after the
        // call, so a caller should take "from-qty" from the result and not reuse what it passed
        // in.
        double fromQty = args.value(2).toDouble();
        const bool confirmed = ChangeUnitOfMeasure(args.value(0).toString(), args.value(1).toString(), toUnit, toQty,
                                                   fromQty);
        // The map comes back whether or not the user confirmed; a caller must test "confirmed"
        // before it uses the unit and quantities.
        return QVariant(QVariantMap{{QStringLiteral("confirmed"), confirmed},
                                    {QStringLiteral("to-unit"), toUnit},
                                    {QStringLiteral("to-qty"), toQty},
                                    {QStringLiteral("from-qty"), fromQty}});
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryAdjustments"), [](const QVariantList &) {
        ShowInventoryAdjustments();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryCount"), [](const QVariantList &) {
        ShowInventoryCount();
        return QVariant();
    });
    // The action names the locations screen's routine "ShowLocationsForm".
    for (const char *routine : {"ShowLocations", "ShowLocationsForm"})
        core::RegisterOpenRoutine(QLatin1String(routine), [](const QVariantList &) {
            // The loop variable serves only as the key and is not captured, so the routine behaves
            // the same under either name.
            ShowLocations();
            return QVariant();
        });
    // (warehouse code, location code); none from the action.
    core::RegisterOpenRoutine(QStringLiteral("ShowLocationProperties"), [](const QVariantList &args) {
        // Without arguments both codes reach the screen as empty strings, not as an error.
        ShowLocationProperties(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowWorkTimes"), [](const QVariantList &) {
        ShowWorkTimes();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowReplenishmentResults"), [](const QVariantList &) {
        ShowReplenishmentResults();
        return QVariant();
    });
    // (item code); none from the action.
    core::RegisterOpenRoutine(QStringLiteral("ShowItemDailyForecast"), [](const QVariantList &args) {
        ShowItemDailyForecast(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryTransfer"), [](const QVariantList &) {
        ShowInventoryTransfer();
        return QVariant();
    });
    // (order number, order type, "Purchase Orders" or "Assembly Orders",
    // latest required date).
    core::RegisterOpenRoutine(QStringLiteral("ShowRequiredOrders"), [](const QVariantList &args) {
        // A missing fourth argument gives an invalid QDate, so the screen has to cope with having
        // no latest date.
        ShowRequiredOrders(args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                           args.value(3).toDate());
        return QVariant();
    });
    // The filter table is the caller's; it lives for the call.
    core::RegisterOpenRoutine(QStringLiteral("ShowRequiredOrdersSelection"), [](const QVariantList &args) {
        // The table travels as a QObject pointer inside the QVariant, the way
        // inventoryservices.cpp packs it. The cast gives null for a missing argument or an object
        // of another class.
        auto *table = qobject_cast<db::MemTable *>(args.value(0).value<QObject *>());
        // A null table short-circuits to false, which the caller reads as "not confirmed".
        return QVariant(table && ShowRequiredOrdersSelection(*table));
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowRequiredOrdersFromSelection"), [](const QVariantList &args) {
        // The same unpacking as above; without a table nothing opens, and the caller gets the same
        // invalid QVariant either way.
        if (auto *table = qobject_cast<db::MemTable *>(args.value(0).value<QObject *>()))
            ShowRequiredOrdersFromSelection(*table);
        return QVariant();
    });
    RegisterInventoryReplenishment();
    // The action names the templates screen's routine
    // "ShowInventoryTemplatesForm".
    for (const char *routine : {"ShowInventoryTemplates", "ShowInventoryTemplatesForm"})
        core::RegisterOpenRoutine(QLatin1String(routine), [](const QVariantList &) {
            ShowInventoryTemplates();
            return QVariant();
        });
    core::RegisterOpenRoutine(QStringLiteral("ShowLocationReStock"), [](const QVariantList &) {
        ShowLocationReStock();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowInventoryChange"), [](const QVariantList &) {
        ShowInventoryChange();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowQuickTransfer"), [](const QVariantList &) {
        ShowQuickTransfer();
        return QVariant();
    });
    // (new-run flag, receipt number): the main action passes neither, the
    // purchase receipt screen its receipt, the one-shot timer the flag.
    core::RegisterOpenRoutine(QStringLiteral("ShowOrderAvailability"), [](const QVariantList &args) {
        // The flag is read as a number: a missing argument is 0 and so false, and 1 is true, but
        // the text "true" converts to 0 and counts as false.
        ShowOrderAvailability(args.value(0).toInt() != 0, args.value(1).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowOrderAvailabilityResults"), [](const QVariantList &) {
        ShowOrderAvailabilityResults();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowVuvoVadevirBoard"), [](const QVariantList &) {
        ShowVuvoVadevirBoard();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowGraphicalPlantView"), [](const QVariantList &) {
        ShowGraphicalPlantView();
        return QVariant();
    });
    // (refresh): an open board reloads its grid with it.
    core::RegisterOpenRoutine(QStringLiteral("ShowConstraintScheduling"), [](const QVariantList &args) {
        // Read with toBool, so a missing argument means no refresh, while the text "true" is
        // accepted here, unlike in the number test of ShowOrderAvailability.
        ShowConstraintScheduling(args.value(0).toBool());
        return QVariant();
    });
    RegisterConstraintSchedulingDefinition();
}

} // namespace inventory
