#include "crm/crmscreens.h"

#include "core/screenregistry.h"
#include "crm/assets/frmcustomerassets.h"
#include "crm/assets/frmbatchserviceplans.h"
#include "crm/assets/frmchildassets.h"
#include "crm/assets/frmcustassetreadingnames.h"
#include "crm/assets/frmcustomerassettracking.h"
#include "crm/assets/frmnewcustomerasset.h"
#include "crm/calendar/frmactivities.h"
#include "crm/calls/frmcallcentre.h"
#include "crm/calls/frmservicesheets.h"
#include "crm/centre/frmactivitycentre.h"
#include "crm/crmservices.h"
#include "crm/customers/frmadditionaladdress.h"
#include "crm/customers/frmbatchstatementprinting.h"
#include "crm/customers/frmcreditsettings.h"
#include "crm/customers/frmcustomermaster.h"
#include "crm/customers/customersubforms.h"
#include "crm/hazards/frmhazardgroups.h"
#include "crm/frmhtmlviewer.h"
#include "crm/hazards/frmhazardmaster.h"
#include "crm/masters/masterscreens.h"
#include "platform/db/dataset.h"

namespace crm {

void RegisterCrmScreens()
{
    // (name, add mode, calling form): on the customer, or in add mode on a
    // new customer under the name; the lookup fields pass the mode as a flag.
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerMaster"), [](const QVariantList &args) {
        const QVariant mode = args.value(1);
        ShowCustomerMaster(args.value(0).toString(), mode.toBool() ? 1 : 0, args.value(2).value<QObject *>());
        return QVariant();
    });
    // (the customer master's entry dataset): true when closed with OK.
    core::RegisterOpenRoutine(QStringLiteral("ShowCreditSettings"), [](const QVariantList &args) {
        return QVariant(ShowCreditSettings(qobject_cast<db::DataSet *>(args.value(0).value<QObject *>())));
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerStatistics"), [](const QVariantList &args) {
        ShowCustomerStatistics(args.value(0).toString());
        return QVariant();
    });
    // (run id, or -1 for a new run made in the selection dialog first).
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchStatementPrinting"), [](const QVariantList &args) {
        const QVariant run = args.value(0);
        ShowBatchStatementPrinting(run.isValid() ? run.toLongLong() : -1);
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAdditionalAddresses"), [](const QVariantList &args) {
        ShowAdditionalAddresses(args.value(0).toString());
        return QVariant();
    });
    // (owner kind word, owner key): every screen's history notes command.
    core::RegisterOpenRoutine(QStringLiteral("ShowHistoryNotes"), [](const QVariantList &args) {
        ShowHistoryNotes(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
    // (kind word, key, line id): the images of a record or an order line;
    // a fourth value some callers pass is not used.
    core::RegisterOpenRoutine(QStringLiteral("ShowImageManagement"), [](const QVariantList &args) {
        ShowImageManagement(args.value(0).toString(), args.value(1).toString(), args.value(2).toLongLong());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ViewImages"), [](const QVariantList &args) {
        ViewImages(args.value(0).toString(), args.value(1).toString(), args.value(2).toLongLong());
        return QVariant();
    });
    // (type word, owner key): the documents screens of the main menu, of
    // the record screens and of the item batches.
    core::RegisterOpenRoutine(QStringLiteral("ShowDocumentManagement"), [](const QVariantList &args) {
        ShowDocumentManagement(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ViewDocuments"), [](const QVariantList &args) {
        ViewDocuments(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
    RegisterCustomerListScreens();
    core::RegisterOpenRoutine(QStringLiteral("ShowHazardMaster"), [](const QVariantList &) {
        ShowHazardMaster();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowHazardGroups"), [](const QVariantList &) {
        ShowHazardGroups();
        return QVariant();
    });
    RegisterMasterScreens();
    RegisterCustomerAssetScreens();
    RegisterCallCentreScreens();
    RegisterActivityCalendarScreen();
    RegisterDataSheetScreens();
    RegisterCustAssetReadingScreens();
    RegisterCustomerAssetTracking();
    RegisterNewCustomerAssetScreen();
    RegisterChildAssetsScreen();
    RegisterBatchServicePlansScreen();
    RegisterActivityCentreScreen();
    RegisterHTMLViewer();
}

} // namespace crm
