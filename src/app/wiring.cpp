#include "wiring.h"

#include "common/frmalertviewer.h"
#include "common/frmannouncements.h"
#include "common/frmsimpleinquiry.h"
#include "common/frmeventeditor.h"
#include "common/frmlistconfig.h"
#include "common/frmdraglist.h"
#include "common/frmqrylookup.h"
#include "common/itemhost.h"
#include "common/commonsettings.h"
#include "common/desktop/desktoptiles.h"
#include "common/lookupeditors.h"
#include "customscreens/customscreenservices.h"
#include "customscreens/editviewhost.h"
#include "core/commonhost.h"
#include "core/frmmain.h"
#include "core/incomingcalls.h"
#include "core/companylist.h"
#include "core/datascreenhost.h"
#include "core/documenthost.h"
#include "core/outputhost.h"
#include "core/poshost.h"
#include "core/scripthost.h"
#include "platform/script/classlib/classlib.h"
#include "crm/crmsettings.h"
#include "crm/partyscreens.h"
#include "documents/documentscreens.h"
#include "documents/documentservices.h"
#include "crm/crmscreens.h"
#include "inventory/inventoryscreens.h"
#include "inventory/inventorysettings.h"
#include "invoicing/frmbankdeposits.h"
#include "invoicing/frmcustomerdeposits.h"
#include "invoicing/frmcustomerpayments.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmbatchinvprinting.h"
#include "invoicing/frmgeneralbudgets.h"
#include "invoicing/frmrecurringinvoicing.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "invoicing/frmcutoffdates.h"
#include "invoicing/invoicingsettings.h"
#include "items/itemscreens.h"
#include "items/itemsettings.h"
#include "items/itemservices.h"
#include "items/cataloguehost.h"
#include "pos/frmpos.h"
#include "pos/frmposfollowups.h"
#include "pos/frmpospayment.h"
#include "pos/posservices.h"
#include "production/frmassemblyproperties.h"
#include "production/frmsalesbom.h"
#include "production/productionservices.h"
#include "production/productionsettings.h"
#include "purchasing/frmpurchaseinvoicing.h"
#include "purchasing/frmpurchaseorders.h"
#include "purchasing/frmpurchasereceipts.h"
#include "purchasing/frmpurchaseproperties.h"
#include "purchasing/frmpurchaseshipments.h"
#include "purchasing/purchasingsettings.h"
#include "reporting/reportingservices.h"
#include "reporting/reportingsettings.h"
#include "reporting/outputs/frmspecificforms.h"
#include "reporting/runner/reportrunner.h"
#include "documents/ordersettings.h"
#include "jobs/frmjobissues.h"
#include "jobs/frmjobproperties.h"
#include "jobs/jobservices.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesproperties.h"
#include "sales/frmsopicking.h"
#include "sales/salessettings.h"
#include "scripting/scriptingservices.h"
#include "service/serviceservices.h"
#include "scripting/webserviceserver.h"
#include "setup/setupservices.h"

namespace app {

void installProviders()
{
    // The interfaces the lower levels declare, each with its subsystem's
    // implementation.
    core::installCommonHost(&common::commonHost());
    // The lookup fields' button editors, with the common routines' handlers.
    common::installLookupEditors();
    // Every scheduler edits its events with the contact panel and "Complete".
    common::InstallEventEditor();
    common::installItemHost(&items::itemHost());
    core::installCompanyList(&setup::companyList());
    core::installOutputHost(&reporting::outputHost());
    core::installDocumentHost(&documents::documentHost());
    items::installCatalogueHost(&documents::catalogueHost());
    core::installPosHost(&pos::posHost());
    core::installScriptHost(&scripting::scriptHost());
    // The objects scripts meet, before the first engine freezes the library.
    script::registerStandardLibrary();
    script::GlobalLibrary::standard().freeze();
    core::installDataScreenHost(&customscreens::dataScreenHost());
    core::setWebServicesFactory(scripting::createWebServiceServer);
    // The user's desktop: the tiles (views, workflow, patches and failed
    // batches answer without doing anything until they are built).
    core::installDesktopHost(&common::desktop());

    // Each subsystem reads its own options of the signed-in user.
    common::RegisterCommonSettings();
    items::RegisterItemSettings();
    crm::RegisterCrmSettings();
    documents::RegisterOrderPriceSettings();
    sales::RegisterSalesSettings();
    purchasing::RegisterPurchasingSettings();
    invoicing::RegisterInvoicingSettings();
    inventory::RegisterInventorySettings();
    production::RegisterProductionSettings();
    reporting::RegisterReportingSettings();

    setup::RegisterSetupScreens();
    items::RegisterItemScreens();
    documents::RegisterDocumentScreens();
    inventory::RegisterInventoryScreens();
    sales::RegisterSalesScreens();
    sales::RegisterPickingScreens();
    sales::RegisterSalesPropertiesScreen();
    jobs::RegisterJobScreens();
    jobs::RegisterJobTaskScreens();
    jobs::RegisterJobBookingScreens();
    jobs::RegisterJobCalendarScreen();
    jobs::RegisterJobOrderResourceScreens();
    jobs::RegisterProjectScreens();
    jobs::RegisterJobTemplateScreens();
    jobs::RegisterJobIssueScreens();
    jobs::RegisterJobTransactionScreens();
    jobs::RegisterBatchTemplatesScreen();
    jobs::RegisterJobRecordScreens();
    production::RegisterProductionScreens();
    production::RegisterAssemblyRecordScreens();
    production::RegisterConfiguredBOMScreen();
    purchasing::RegisterPurchaseOrderScreens();
    purchasing::RegisterPurchaseReceiptScreens();
    purchasing::RegisterPurchaseInvoicingScreens();
    purchasing::RegisterPurchaseShipmentScreens();
    purchasing::RegisterPurchasePropertyScreens();
    invoicing::RegisterPaymentScreens();
    invoicing::RegisterRecurringInvoiceScreens();
    invoicing::RegisterDepositScreens();
    invoicing::RegisterBankDepositScreens();
    invoicing::RegisterBudgetScreens();
    invoicing::RegisterInvoicingScreens();
    invoicing::RegisterAccountingLinkScreens();
    invoicing::RegisterAgingScreens();
    invoicing::RegisterBatchInvoicePrinting();
    service::RegisterServiceScreens();
    pos::RegisterPosScreens();
    pos::RegisterPosPaymentScreen();
    pos::RegisterPosFollowUpScreens();
    crm::RegisterPartyScreens();
    crm::RegisterCrmScreens();
    reporting::RegisterReportRunner();
    reporting::RegisterOutputScreens();
    common::RegisterAlertViewer();
    common::RegisterAnnouncements();
    common::RegisterSimpleInquiry();
    common::RegisterDragList();
    common::RegisterCustomizeListFields();
    scripting::RegisterScriptingScreens();
    customscreens::RegisterExportWizard();
    customscreens::InstallEditViewClassListing();
    // The callers that match several contacts are chosen from the pick list.
    core::setCallerPickList([](const QString &sql, const QVariantMap &params, const QString &title,
                               const QString &captions, const QString &returnFields) {
        QString chosen;
        common::LookupRecord(QString(), QString(), QString(), captions, returnFields, QString(), title, QString(),
                             QString(), QString(), sql, QString(), QString(), -1, chosen, params);
        return chosen;
    });

    // What the log-in, the dispatch and the action handlers ask of the main
    // window.
    core::InstallMainWindowServices();
}

} // namespace app
