/*
 * Builds the main window from text tables and keeps it in step with the signed-in user. The
 * constructor creates the menus, bars, pages, status bar and timers and binds their entries to the
 * data module's actions. Showing the window loads the user's bar layout, applies the rights and
 * starts the timer of the start-up tasks; loading a layout also rebuilds the user-defined menus. A
 * change of the active window refreshes the buttons for open windows. Closing asks first, closes
 * the other screens and then saves the layout, and other units reach the window through hooks that
 * look it up at each call.
 */
#include "frmmain.h"

#include "core/coresettings.h"
#include "core/alerts.h"
#include "core/announcements.h"
#include "core/dbroutines.h"
#include "core/dbversion.h"
#include "core/frmabout.h"
#include "core/frmupdates.h"
#include "core/screenregistry.h"
#include "core/desktophost.h"
#include "platform/db/dberror.h"
#include "core/commonhost.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/companychoice.h"
#include "core/sessions.h"
#include "core/skins.h"
#include "core/login.h"
#include "core/actionhandlers.h"
#include "core/actiondispatch.h"
#include "core/maindm.h"
#include "core/moduleservices.h"
#include "core/outputmenus.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/userrights.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "core/scripthost.h"
#include "core/poshost.h"
#include "core/outputhost.h"
#include "core/datascreenhost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDesktopServices>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QWidgetAction>
#include <QMainWindow>

namespace core {

namespace {

// Set by the constructor and cleared by the destructor. Free routines get it through frmMain() and
// must expect null before and after the window's life.
TfrmMain *g_frmMain = nullptr;

// The main menu tree: each entry names a menu (by its component or by the
// action of its sub-menu) and lists its entries by action name. "/" before a
// name draws a separator above it; every "acSM" entry is a sub-menu whose
// own entries have a line of their own (the output sub-menus fill when they
// open).
struct MenuDef {
    const char *key;
    const char *items;
};
// The order of the names is the order in the menu. An "acSM" name without a line of its own, such
// as acSMSalesReports, becomes an empty sub-menu to be filled later. No menu may contain itself,
// even through its sub-menus, because fillMenu descends without a limit.
const MenuDef kMenuTree[] = {
    {"FileMenu", "acSMSystemConfig acSMFinancialConfig acSMReportingConfig acSMScriptingConfig acSMCustomisationConfiguration acSMDashboardConfig acSMQueueService acSMEmailServices acSMAPIService acSMDesktopTileConfiguration acCustomMenuLinks /acSwitchUser acChangeCompany acChangePassword acUserInformation /acDataImporting acDataExporting /acAccountingLink /acArchiveView acFileExit"},
    {"acSMSystemConfig", "acSystemConfig acSystemAlerts acUserSecurity acSupportDetail /acMultiCompany acCopyDB acSetDBPass /acLookupFields acGlobalNameChange acGlobalDataMerge acGlobalTaxCodeChange acItemBaseUnitSwap acDescriptorBaseUnitSwap acAuditLogging acNotificationLogging acTarvaneHotFix acOptimiseDatabase"},
    {"acSMFinancialConfig", "acTaxCodes acTaxGroups acTaxMatrix acPaymentMethods acPaymentMethodDen acPaymentAccounts acCreditTerms acCutoffDates acAgingPeriods acStatementPeriods acCurrencyCodes acCostCentreMapping acCostCentreMappingbySite acSalesMappingMatrix acLabourMappingMatrix acExternalGLCodes acGeneralLedgerSettings"},
    {"acSMReportingConfig", "acReportCreator acReportEditing acCompanyUserLayouts acReportingPeriods acWebReports acWebInquiries acMobileQuerie /acSpecificFormLayouts acSpecificFormMessages acSpecificEmailText acEmailFtp acInquiryDrillDown"},
    {"acSMScriptingConfig", "acCustomScripts acScreenDataScripts acOrderScripts /acScriptingPreferences"},
    {"acSMCustomisationConfiguration", "acAddFields acScreenFilterConditions acOrderTab acRequiredFields acScreenConditions acSystemShortcuts acTouchPads acUserConstants acUserDefinedTables acUserDefinedMenus"},
    {"acSMDashboardConfig", "acWebDashboards acAssignDashboards"},
    {"acSMQueueService", "acQueueMaster acOutputSchedule acQueueLog"},
    {"acSMEmailServices", "acAutoEmails acQueueEmailRules acEmailQueries acEmailForms acEmailFormErrors acBlacklist"},
    {"acSMAPIService", "acAPIConfig acAPISecurity /acAPIDoc"},
    {"acSMDesktopTileConfiguration", "acDesktopTileCollections acDesktopTiles"},
    {"acMMGeneral", "acSites acAsset acCostCentres acCostCentreTrans acBudgets acBudgetComparisons /acSpreadsheet acReportListing acAnalysisListing acRunEmailQuery /acKnowledgeBase acDocuments acImages acFrequentlyUsedText /acHazards acHazardGroups /acHierarchicalStructures /acSMGeneralSettings acSMGeneralReports acSMGeneralAnalysis acSMGeneralInquiries"},
    {"acSMGeneralSettings", "acDepartments acWorkTimes acHolidayTimes acAssetTypes acCostGroups acAnalysisGroups acQuoteLostReasons acSpreadFactors acServiceZones acServiceZoneTimes /acItemStdUnits acStandardProperties /acKnowledgeTypes acKnowledgeCategories /acGeneralRules"},
    {"acMMCRM", "acContacts acActivitys /acCallCentre acActivityList /acOC /acSMCRMSettings acSMCRMReports acSMCRMAnalysis acSMCRMInquiries"},
    {"acSMCRMSettings", "acCallClassifications acCallSubClassifications acCallResolutionCodes acPipelines acPipelineStages acPipelineActions acCallStyles acCallTracking /acServiceAgreements acServiceAgreementLevels acServiceAgreementSteps acServiceAgreementMeasures /acSMOCSettings /acOCRules acCRMRules"},
    {"acSMOCSettings", "acOCActivities acOCDescriptions acOCPreview acOCRelations acOCSearch acOCKPIS acOCStatistics acKPIIndicators"},
    {"acMMMobility", "acMobilityEmployeeSettings /acMobilityCheckLists acMobilityStyleTemplates acMobilityServiceSheetMatrix acNotifyMessages /acGuideDefinitions acFindDefinitions acGuidePacks acFindPacks acFeaturePacks acInquiryPacks /acEmployeeLocations acSolutionPackage /acMobilityServiceSheets /acSMMobilitySettings acSMMobilityReports acSMMobilityViews acSMMobilityInquiries"},
    {"acSMMobilitySettings", "acMobilityNoteNames acMobilitySignatureNames acMobilitySketchNames acMobilityTeams acMobilityTeamPooling acFixedTimeTemplate acGuideGroups acFindGroups acTemplateGroups acStatisticGroups acCorrectiveActionStyles acNotifyGroups /acMobilityPrintNames acMobilityOutputs acMobilityPaths /acJobHeaderInfo acPlannedJobLineInfo acCustomerInfo acCustAssetinfo acSupplierInfoFields acAssemblyInfoFields acDeliveryInfoFields acLinkedTableInfoFields /acMobilityCaptions /acMobilityBarcodeRules acMobilityRules"},
    {"acMMLabour", "acEmployeeMaster acEmployeeCostMatrix acLabourCodes acLabourRates acSpecialEmployeeRates /acCapabilities acCapabilityMatrix /acTimesheets /acSMLabourSettings acSMLabourReports acSMLabourViews acSMLabourInquiries"},
    {"acSMLabourSettings", "acRateLevels acRateScales acRateScaleMatrix acCapabilityTypes acBlockedTimes acBlockedTimeDescriptions /acLabourRules"},
    {"acMMInventory", "acItems acDescriptors acLists acMatrices acSerialKits acWarehouses acLocations acItemBatches acItemNutrition /acInventoryAvailability acMassRentalAvailability /acInventoryAdjustments acInventoryChange acInventoryUnitChange acInventoryTransfer acQuickTransfer acLocationReStock acItemCount acInventoryLabels acInventoryAsAtValue /acContainers acCrossContamination acOffSiteContainers acContentGroupMatrix /acItemForecast acItemDailyForecast acItemAddOnSales /acSMInventorySettings acSMInventoryReports acSMInventoryAnalysis acSMInventoryInquiries"},
    {"acSMInventorySettings", "acSMItemTraceability /acItemCategories acSubCategories acFeatureGroups acLocationGroups acLocationAisles acLocationRacks acLocationRows acInTransitDefaults acAdjustmentTypes acAdjustmentTypesByWH acManufacturers acBrands acMatrixDimensions acMarketCodes acGS1Definitions acContainerTypes acContainerContentGroups /acInventoryTemplates acPickingClasses /acMassReplacement /acItemRules"},
    {"acSMItemTraceability", "acItemGrades acItemSizes acItemColours acItemBatches acItemRevisions"},
    {"acMMPricing", "acItemPricing acDescriptorPricing acSpecialPricing acDiscountMatrix acOrderPricingMatrix acItemCosting acDescriptorCosting /acPriceInquiry /acBatchPriceUpdate acPriceUpdateFromFile acBatchCostUpdate /acSMPricingSettings acSMPricingReports acSMPricingAnalysis acSMPricingInquiries"},
    {"acSMPricingSettings", "acPriceLevels acItemPricingGroups /acPricingRules"},
    {"acMMRequirements", "acInventoryReplenishments acRequiredOrders acOrderAvailability acConstraintSchedulingDefinition acVuvoVadevirBoard acGraphicalPlantView /acAssignmentProfiles acAssignmentBoard acAssignmentLoading /acSMRequirementsSettings acSMRequirementsReports acSMRequirementsAnalysis acSMRequirementsInquiries"},
    {"acSMRequirementsSettings", "acLoadingIndicators acAssignmentCaptions /acReplenishmentRules acAssignmentRules"},
    {"acMMPurchasing", "acSuppliers acSupplierCatalogues acSupplierSubContractors acSupplierContracts /acPurchaseOrders acPurchaseShipments acPurchaseReceipts acPurchaseInvoice /acSMPurchasingSettings acSMPurchasingReports acSMPurchasingAnalysis acSMPurchasingInquiries"},
    {"acSMPurchasingSettings", "acSupplierTypes acSupplierCategories acSupplierRegion acSupplierCode acShippingMethods acShippingTypes /acPurchaseTypes acPurchaseWorkflowStatus acPurchaseShipmentTracking acPurchaseApprovalLimits /acPurchaseRules"},
    {"acMMAssembly", "acBillsofMaterial acCustomProducts acStdCostRollup acRoutingTemplates /acWhereUsedInquiry /acAssemblyOrders acAssemblyIssues acAssemblyReceipts acAssemblyClosing /acSMAssemblySettings acSMAssemblyReports acSMAssemblyAnalysis acSMAssemblyInquiries"},
    {"acSMAssemblySettings", "acAssemblyTrackingStatuses acStepNames acScrapCodes acBOMMarkups acItemChangeoverTimes acItemSetupGroups /acAssemblyRules"},
    {"acMMSales", "acCustomers acKitsets /acSalesOrders acSalesDeliveries acRecurringInvoices /acDirectInvoicing acInvoicing acBatchInvoicePrinting /acCustomerDeposits acCustomerPayments acBankDeposits /acCustomerAging acCustomerStatements /acSMSalesSettings acSMSalesReports acSMSalesAnalysis acSMSalesInquiries"},
    {"acSMSalesSettings", "acCustomerTypes acSalesRegion acSalesCode acLeadSource acSalesShippingMethods /acRecurringCategories acInvoicingGroups acStatementCycles /acSalesTypes acSalesTracking /acSalesRules acSalesQuoteChangeRules"},
    {"acMMPOS", "acPOS /acPOSDeliveries acPOSPickups acPOSWorkshop /acPOSSessions acPOSEndofDay acPOSHistory /acSMPOSSettings acSMPOSReports acSMPOSAnalysis acSMPOSInquiries"},
    {"acSMPOSSettings", "acPOSStationIDs acPOSSegmentedBarcodes /acPOSRules"},
    {"acMMService", "acCustomerAssets acWarrantyDefinitions acServicePlans /acWarrantyList acServiceConfirmations acServiceOrdersRequired /acSMServiceSettings acSMServiceReports acSMServiceAnalysis acSMServiceInquiries"},
    {"acSMServiceSettings", "acCustomerAssetTypes acCustomerAssetServiceTypes acCustAssetReadTypes acConfirmationText /acServiceRules"},
    {"acMMJobs", "acProjects acProjectBudgets acProjectBudgetComparisons acTaskBills acJobTemplates /acJobCalendar /acJobOrders acJobHazards acJobIssues acJobPendingInvoices acJobRetentions acInvoiceSchedule acJobBudgets acJobBudgetComparison acJobClosing /acSMJobsSettings acSMJobsReports acSMJobsAnalysis acSMJobsInquiries"},
    {"acSMJobsSettings", "acProjectTypes /acJobTypes acJobTypePostingTemplate acJobCategories acJobTrackingStatuses acTaskNames /acJobRules acJobCalendarRules acJobQuoteChangeRules"},
    {"acMMCustom", "acSMScripts acSMLinks acSMCustomDataScreens acSMEditViews"},
    {"HelpMenu", "acHelpContents acReportingHelp acFunctionalityHelp acScriptingHelp acAccounting acFAQ acTraining acTutorials acGlossary /mnuProductInfo acSupport mnuMobilitySite /acAbout"},
};

// The quick-launch buttons in design order; "-" marks a button hidden by
// default.
const char kQuickLaunch[] = "acActivitys acCustomers acSuppliers acItems acDescriptors acInventoryAvailability acJobOrders acSalesOrders acPurchaseOrders acAssemblyOrders -acEmployeeMaster -acLabourCodes -acKnowledgeBase -acContacts -acCallCentre -acPriceInquiry -acRequiredOrders -acSupplierCatalogues -acPurchaseReceipts -acPurchaseInvoice -acBillsofMaterial -acCustomProducts -acWhereUsedInquiry -acAssemblyIssues acAssemblyReceipts -acSalesDeliveries -acInvoicing -acCustomerPayments -acCustomerAssets -acProjects -acJobCalendar -acTimesheets -acJobIssues -acInvoiceSchedule -acJobValues acCustomerStatistics acJobPendingInvoices acDirectInvoicing acPurchaseShipments acOC";

// The area menus after the File menu: component and action.
struct TopMenuDef {
    const char *name;
    const char *action;
};
// buildMenus walks this table and its own array of menu pointers with one index, so both must have
// the same 13 entries in the same order. The action name also serves as the key into kMenuTree.
const TopMenuDef kAreaMenus[] = {
    {"GeneralMenu", "acMMGeneral"},     {"CRMMenu", "acMMCRM"},
    {"MobilityMenu", "acMMMobility"},   {"LabourMenu", "acMMLabour"},
    {"InventoryMenu", "acMMInventory"}, {"PricingMenu", "acMMPricing"},
    {"RequirementsMenu", "acMMRequirements"}, {"PurchasingMenu", "acMMPurchasing"},
    {"AssemblyMenu", "acMMAssembly"},   {"SalesMenu", "acMMSales"},
    {"POSMenu", "acMMPOS"},             {"ServiceMenu", "acMMService"},
    {"JobsMenu", "acMMJobs"},
};

// The help entries shown only when their help file is installed.
const std::pair<const char *, const char *> kHelpFiles[] = {
    {"acReportingHelp", "Tarvane_Reporting_Help.chm"},
    {"acFunctionalityHelp", "Tarvane_Functionality_Help.chm"},
    {"acScriptingHelp", "Tarvane_Scripting_Help.chm"},
    {"acAccounting", "Tarvane_Accounting_Help.chm"},
    {"acFAQ", "Tarvane_FAQ_Help.chm"},
    {"acTraining", "Tarvane_Training_Help.chm"},
    {"acTutorials", "Tarvane_Tutorials_Help.chm"},
    {"acGlossary", "Tarvane_Glossary_Help.chm"},
};

// Stream of the bar layout: magic, version, the window's bar state, the
// quick-launch buttons in order ("-" before a hidden one).
constexpr quint32 kLayoutMagic = 0x54564C51; // "TVLQ"
// Raising this makes restoreLayout refuse the layouts already stored, and their users get the
// design bar.
constexpr quint32 kLayoutVersion = 1;
// Handed to saveState and restoreState. Qt refuses a window state stored under another number,
// apart from the check on kLayoutVersion.
constexpr int kStateVersion = 1;

// Names of the dynamic properties in which menu entries and window buttons carry their data. The
// kind picks the branch in CustomLinkClick: 0 link, 1 script, 2 data screen, 3 edit view.
const char *const kPropKind = "kind";
// Holds what the entry runs: the path of a link or the text of a script. Edit views leave it empty
// and are found by their caption.
const char *const kPropHint = "hint";
// UserMenuTag in this property marks the separators and sub-menus added for the user, so that
// CreateCustomMenus can take out exactly those.
const char *const kPropTag = "tag";
const char *const kPropDescription = "description";
// Holds a form's class name. Buttons refer to a class and not to a window, so a closed window
// leaves no dangling pointer behind.
const char *const kPropFormClass = "formClass";

// Gives an empty string for an unknown key, so fillMenu then adds nothing.
QString itemsOf(const QString &key)
{
    for (const MenuDef &d : kMenuTree)
        if (key == QLatin1String(d.key))
            return QString::fromLatin1(d.items);
    return QString();
}

// Tells whether the table has a line for the key, which decides if fillMenu descends into a
// sub-menu.
bool hasItems(const QString &key)
{
    for (const MenuDef &d : kMenuTree)
        if (key == QLatin1String(d.key))
            return true;
    return false;
}

// The component name of the sub-menu of an "acSM" action: the output menus
// are found by area and kind ("mnuSalesReports", "mnuSalesAnalysis",
// "mnuSalesInquiries"), the four user menus by their own names.
QString subMenuName(const QString &actionName)
{
    // These four do not follow the naming pattern below. buildMenus looks them up by the names
    // given here.
    static const QHash<QString, QString> fixed{
        {QStringLiteral("acSMScripts"), QStringLiteral("mnuSMCustomScripts")},
        {QStringLiteral("acSMLinks"), QStringLiteral("mnuSMCustomLinks")},
        {QStringLiteral("acSMCustomDataScreens"), QStringLiteral("mnuCustomDataScreens")},
        {QStringLiteral("acSMEditViews"), QStringLiteral("mnuSMEditViews")},
    };
    if (fixed.contains(actionName))
        return fixed.value(actionName);
    // Drops "acSM": "acSMSalesReports" leaves "SalesReports", which splits into the area "Sales"
    // and the kind "Reports" and gives "mnuSalesReports".
    const QString rest = actionName.mid(4);
    for (const char *kind : {"Reports", "Analysis", "Views", "Inquiries"}) {
        const QString suffix = QString::fromLatin1(kind);
        // The size check asks for an area in front of the kind; a bare "acSMReports" falls through
        // to the last line.
        if (rest.endsWith(suffix) && rest.size() > suffix.size()) {
            const QString area = rest.left(rest.size() - suffix.size());
            // "Views" is another word for the analysis menu: "acSMLabourViews" gives
            // "mnuLabourAnalysis".
            const QString menuKind = suffix == QLatin1String("Views") ? QStringLiteral("Analysis") : suffix;
            return QStringLiteral("mnu") + area + menuKind;
        }
    }
    // Names that end in no output kind lose just "ac": "acSMSalesSettings" gives
    // "mnuSMSalesSettings".
    return QStringLiteral("mnu") + actionName.mid(2);
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Asks the database's own catalogue. Firebird keeps unquoted names in upper case there, so the
// table name must be passed in upper case.
bool tableExists(db::Database &database, db::Transaction *read, const QString &table)
{
    return db::selectValue(database,
                           QStringLiteral("select first 1 RDB$RELATION_NAME from RDB$RELATIONS "
                                          "where RDB$RELATION_NAME=:TN"),
                           {{QStringLiteral("TN"), table}}, read)
        .isValid();
}

// Null unless there is a data module with an open connection. Callers use it as their one test
// before touching the database.
TdmModule *connectedModule()
{
    TdmModule *dm = dmModule();
    return dm && dm->IBDatabase && dm->IBDatabase->isConnected() ? dm : nullptr;
}

// A colour value as stored for companies (red in the low byte, then green,
// then blue) as a colour name.
QString colourName(int value)
{
    // For 0xFF8000 the low byte gives red 0, the next green 128 and the third blue 255, so the
    // name is "#0080ff"; 255 gives "#ff0000".
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF).name();
}


// A minimised form is restored first, since raising and activating alone would not bring it back
// to its normal size.
void bringForward(QWidget *form)
{
    if (form->isMinimized())
        form->showNormal();
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace

// --- free routines

QString MakeProperCase(const QString &Text)
{
    // Raises the first letter after each space and lowers the rest: "HEAD OFFICE" becomes "Head
    // Office". Other characters do not start a word, so "NORTH-WEST" becomes "North-west". Spaces
    // are kept, even several in a row.
    QString result;
    result.reserve(Text.size());
    bool upper = true;
    for (const QChar c : Text) {
        if (c == QLatin1Char(' ')) {
            upper = true;
            result += c;
            continue;
        }
        result += upper ? c.toUpper() : c.toLower();
        upper = false;
    }
    return result;
}

// Gives the class name without its namespace, so "core::TfrmMain" becomes "TfrmMain"; null gives
// an empty string. The name comes from Qt's meta-object, so a class without Q_OBJECT reports its
// nearest base class that has one.
QString FormClassName(const QObject *form)
{
    if (!form)
        return QString();
    QString name = QString::fromLatin1(form->metaObject()->className());
    const int colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

// Decides which top-level widgets count as open screens for the window buttons, the Windows list
// and the test for other open windows. A form must be visible, have a caption and be none of the
// excluded classes.
bool IsOpenWindowCandidate(const QWidget *form, bool includeDesignerTools)
{
    if (!form || !form->isWindow() || !form->isVisible())
        return false;
    // Pop-up menus, tips and the like are windows of the toolkit, not forms.
    const Qt::WindowType type = form->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return false;
    // Compared with the bare class names from FormClassName, so the entries carry no namespace.
    static const QStringList classes{QStringLiteral("TfrmMain"),       QStringLiteral("TfrxPreviewForm"),
                                     QStringLiteral("TfrmAlertPopup"), QStringLiteral("TfrmAnalysis"),
                                     QStringLiteral("TfrmWorking"),    QStringLiteral("TfrmShortcuts")};
    if (classes.contains(FormClassName(form)))
        return false;
    const QString caption = form->windowTitle();
    if (caption.trimmed().isEmpty() || caption == QLatin1String("Confirm") ||
        caption == QLatin1String("Customization"))
        return false;
    // The designer's tool windows are recognised by object name. RebuildWindowsList asks for them,
    // while the status bar buttons leave them out.
    if (!includeDesignerTools) {
        static const QStringList tools{QStringLiteral("frxObjectInspector"), QStringLiteral("frxDataTreeForm"),
                                       QStringLiteral("frxReportTreeForm"), QStringLiteral("frxWatchForm"),
                                       QStringLiteral("frxBreakPointsForm")};
        if (tools.contains(form->objectName()))
            return false;
    }
    return true;
}

bool TfrmMain::ActionGranted(const QString &name) const
{
    return ActionGrantedToUser(name, run().UserGrantedActions);
}

TfrmMain *frmMain()
{
    return g_frmMain;
}

// --- TBarItem

TBarItem::TBarItem(ui::TAction *action, QObject *parent) : QAction(parent), m_action(action)
{
    if (action) {
        // Swaps the prefix "ac" for "mnu": the action "acSalesOrders" gives the item
        // "mnuSalesOrders". buildQuickLaunch replaces this name with one of its own.
        setObjectName(QStringLiteral("mnu") + action->name().mid(2));
        connect(action, &QAction::changed, this, &TBarItem::sync);
        // The item can outlive its action, and without this it would stay visible with nothing to
        // run.
        connect(action, &QObject::destroyed, this, [this] { QAction::setVisible(false); });
    }
    // A click runs the shared action, so a menu entry and a quick-launch button for the same
    // action behave alike.
    connect(this, &QAction::triggered, this, [this] {
        if (m_action)
            m_action->execute();
    });
    sync();
}

// Records the wish of the bar layout or the program. Whether the item really shows also depends on
// its action, which sync settles.
void TBarItem::setItemVisible(bool visible)
{
    m_itemVisible = visible;
    sync();
}

// Copies the action's looks and state onto the item. It runs again on each change of the action,
// so texts or rights need to be changed in one place.
void TBarItem::sync()
{
    if (!m_action) {
        QAction::setVisible(false);
        return;
    }
    setText(m_action->text());
    setIcon(m_action->icon());
    setToolTip(m_action->toolTip());
    setStatusTip(m_action->statusTip());
    setEnabled(m_action->isEnabled());
    // Both must agree. Because the item's own wish is kept apart, a button hidden by a missing
    // right returns to its former state when the action is shown again.
    QAction::setVisible(m_itemVisible && m_action->isVisible());
}

// --- creation

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    // Set before the parts are built, so code called while building can already find the window
    // through frmMain().
    g_frmMain = this;
    setWindowTitle(run().ApplicationTitle.isEmpty() ? QStringLiteral("Tarvane") : run().ApplicationTitle);
    // Bars are not customised by the user (no bar list on a right click).
    setContextMenuPolicy(Qt::PreventContextMenu);

    // The menus come first, because the loop below connects each top menu that buildMenus has put
    // on the bar.
    buildMenus();
    // In an assign mode every clicked entry of the menus (bound to an
    // action, of the output sub-menus, of the user's own menus) is captured.
    // Each top menu hears of the entries of its sub-menus too.
    for (QAction *top : MainMenuBar->actions())
        if (QMenu *menu = top->menu())
            connect(menu, &QMenu::triggered, this, [this](QAction *entry) { RecordAssignedEntry(entry); });
    buildQuickLaunch();
    // Must follow the quick-launch bar: it starts a new toolbar row, which places the information
    // bar below that one.
    buildInfoBar();
    buildPages();
    buildStatusBar();
    buildTimers();
    // Comes after buildStatusBar and buildTimers, which create the badge labels and the alert
    // timer.
    InstallAlertBadges(this);
    resize(1024, 700);

    const RunState &r = run();
    // A program that is stopping or was started for automation gets neither a tray icon nor a
    // filled information bar.
    if (TerminationRequested() || IsAutomationServerStart())
        return;
    // The service modes are run from a tray icon; the ordinary program fills its information bar
    // instead.
    if (r.WebServiceMode || r.QueueServiceMode) {
        buildTray();
    } else {
        // The help file is the local copy chosen at start; the shortcut keys
        // of the user reach the main data module through its own hook.
        // A connection lost meanwhile has been put to the user (Retry or
        // Abort) by the time its error gets here: the bar stays as it is.
        try {
            UpdateMainInfoBar(false);
        } catch (const db::Abort &) {
        } catch (const std::exception &e) {
            qWarning("Tarvane: information bar: %s", e.what());
        }
    }
    ShowStyleMenuChoice();
}

TfrmMain::~TfrmMain()
{
    // Hidden before it is destroyed, as some systems leave a dead icon in the tray otherwise.
    if (TrayIcon)
        TrayIcon->hide();
    // Clears the pointer only if it still means this window, so a newer window is not lost.
    if (g_frmMain == this)
        g_frmMain = nullptr;
}

// Null without a data module, without its action list or for an unknown name; callers skip the
// entry or hide the menu then.
ui::TAction *TfrmMain::findAction(const QString &name) const
{
    TdmModule *dm = dmModule();
    return dm && dm->MainActions ? dm->MainActions->find(name) : nullptr;
}

QList<QWidget *> TfrmMain::Bars() const
{
    return {MainMenuBar, QuickLaunchBar, InfoBar, WFBar};
}

// The 13 area menus, without File, Custom and Help. CreateCustomMenus clears the user's entries
// from these.
QList<QMenu *> TfrmMain::AreaMenus() const
{
    return {GeneralMenu, CRMMenu,    MobilityMenu, LabourMenu, InventoryMenu, PricingMenu, RequirementsMenu,
            PurchasingMenu, AssemblyMenu, SalesMenu, POSMenu,    ServiceMenu,  JobsMenu};
}

// Searches through all levels below the menu bar, so sub-menus are found by name as well as top
// menus.
QMenu *TfrmMain::findMenu(const QString &name) const
{
    if (!MainMenuBar)
        return nullptr;
    return MainMenuBar->findChild<QMenu *>(name);
}

// Makes a menu's header follow an action in text, icon and state, which is how a user's rights
// reach whole menus. Without an action the header is hidden.
void TfrmMain::bindMenuToAction(QMenu *menu, ui::TAction *action)
{
    QAction *header = menu->menuAction();
    // The capture of the assign modes knows a header by its action's name.
    if (action)
        header->setProperty("actionName", action->objectName());
    if (!action) {
        header->setVisible(false);
        return;
    }
    // Works on the header, the action through which a menu appears in its parent. Both connections
    // below use the header as context, so they end when the menu goes.
    auto sync = [header, action] {
        header->setText(action->text());
        header->setIcon(action->icon());
        header->setEnabled(action->isEnabled());
        header->setVisible(action->isVisible());
    };
    sync();
    connect(action, &QAction::changed, header, sync);
    connect(action, &QObject::destroyed, header, [header] { header->setVisible(false); });
    // Opening the menu runs its action: the output menus fill themselves
    // that way.
    QPointer<ui::TAction> guarded(action);
    // The guarded pointer turns null if the action is destroyed first, and opening the menu then
    // runs nothing.
    connect(menu, &QMenu::aboutToShow, menu, [guarded] {
        if (guarded)
            guarded->execute();
    });
}

// The object name is what findMenu and buildMenus search for later, so it must come from
// subMenuName. A missing action leaves the sub-menu in place but hidden.
QMenu *TfrmMain::addSubMenu(QMenu *parent, const QString &actionName)
{
    auto *sub = new QMenu(parent);
    sub->setObjectName(subMenuName(actionName));
    parent->addMenu(sub);
    bindMenuToAction(sub, findAction(actionName));
    return sub;
}

void TfrmMain::fillMenu(QMenu *menu, const QString &key)
{
    const QStringList names = itemsOf(key).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString name : names) {
        // For "/acAbout" a separator is added and the slash removed before the name is looked up.
        // The separator is added even when the entry itself is then skipped; QMenu draws
        // neighbouring separators as one.
        if (name.startsWith(QLatin1Char('/'))) {
            menu->addSeparator();
            name = name.mid(1);
        }
        if (name.startsWith(QLatin1String("acSM"))) {
            QMenu *sub = addSubMenu(menu, name);
            // Output sub-menus have no line in the table and stay empty here; opening them runs
            // their action.
            if (hasItems(name))
                fillMenu(sub, name);
            continue;
        }
        // This entry and the next are plain entries without an action in the data module, so user
        // rights and action states do not reach them.
        if (name == QLatin1String("mnuProductInfo")) {
            mnuProductInfo = menu->addAction(QStringLiteral("Release Notes"));
            mnuProductInfo->setObjectName(name);
            connect(mnuProductInfo, &QAction::triggered, this, [] { OpenReleaseNotes(); });
            continue;
        }
        if (name == QLatin1String("mnuMobilitySite")) {
            mnuMobilitySite = menu->addAction(QStringLiteral("Mobility"));
            mnuMobilitySite->setObjectName(name);
            // Starts hidden; HelpMenuPopup decides each time the menu opens whether it shows.
            mnuMobilitySite->setVisible(false);
            connect(mnuMobilitySite, &QAction::triggered, this,
                    [] { QDesktopServices::openUrl(QUrl(MakerWebAddress() + QStringLiteral("halvern"))); });
            continue;
        }
        ui::TAction *action = findAction(name);
        if (!action)
            continue; // an action the list does not (yet) have
        auto *item = new TBarItem(action, menu);
        // This item gets a name outside the usual pattern and is remembered, because showEvent
        // shows or hides it depending on where report layouts are kept.
        if (name == QLatin1String("acCompanyUserLayouts")) {
            item->setObjectName(QStringLiteral("mnuCompanyUserReportLayouts"));
            mnuCompanyUserReportLayouts = item;
        }
        menu->addAction(item);
    }
}

void TfrmMain::buildMenus()
{
    MainMenuBar = new QMenuBar(this);
    MainMenuBar->setObjectName(QStringLiteral("MainMenuBar"));
    MainMenuBar->setWindowTitle(QStringLiteral("Main Menu"));
    // Keeps the bar inside the window. On macOS it would otherwise move to the top of the screen,
    // and GetMenuBarsHeight counts it as part of the window.
    MainMenuBar->setNativeMenuBar(false);
    setMenuBar(MainMenuBar);

    FileMenu = new QMenu(QStringLiteral("&File"), MainMenuBar);
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    MainMenuBar->addMenu(FileMenu);
    fillMenu(FileMenu, QStringLiteral("FileMenu"));
    // The state of some entries depends on open windows and the database, so it is worked out each
    // time the menu opens.
    connect(FileMenu, &QMenu::aboutToShow, this, &TfrmMain::FileMenuPopup);

    // Same order as kAreaMenus; the loop below fills these members by position.
    QMenu **areaMenus[] = {&GeneralMenu,    &CRMMenu,      &MobilityMenu, &LabourMenu, &InventoryMenu,
                           &PricingMenu,    &RequirementsMenu, &PurchasingMenu, &AssemblyMenu, &SalesMenu,
                           &POSMenu,        &ServiceMenu,  &JobsMenu};
    int i = 0;
    for (const TopMenuDef &def : kAreaMenus) {
        auto *menu = new QMenu(MainMenuBar);
        menu->setObjectName(QString::fromLatin1(def.name));
        MainMenuBar->addMenu(menu);
        bindMenuToAction(menu, findAction(QString::fromLatin1(def.action)));
        fillMenu(menu, QString::fromLatin1(def.action));
        *areaMenus[i++] = menu;
    }

    mnuCustom = new QMenu(MainMenuBar);
    mnuCustom->setObjectName(QStringLiteral("mnuCustom"));
    MainMenuBar->addMenu(mnuCustom);
    bindMenuToAction(mnuCustom, findAction(QStringLiteral("acMMCustom")));
    fillMenu(mnuCustom, QStringLiteral("acMMCustom"));
    // Can be looked up only after fillMenu has created the sub-menus. The routines that fill them
    // test each pointer for null.
    mnuSMCustomScripts = mnuCustom->findChild<QMenu *>(QStringLiteral("mnuSMCustomScripts"));
    mnuSMCustomLinks = mnuCustom->findChild<QMenu *>(QStringLiteral("mnuSMCustomLinks"));
    mnuCustomDataScreens = mnuCustom->findChild<QMenu *>(QStringLiteral("mnuCustomDataScreens"));
    mnuSMEditViews = mnuCustom->findChild<QMenu *>(QStringLiteral("mnuSMEditViews"));

    HelpMenu = new QMenu(QStringLiteral("Help"), MainMenuBar);
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    MainMenuBar->addMenu(HelpMenu);
    fillMenu(HelpMenu, QStringLiteral("HelpMenu"));
    // Help files can come and go while the program runs, so the entries are checked at each
    // opening.
    connect(HelpMenu, &QMenu::aboutToShow, this, &TfrmMain::HelpMenuPopup);
}

void TfrmMain::buildQuickLaunch()
{
    QuickLaunchBar = new QToolBar(QStringLiteral("Quick Launch"), this);
    QuickLaunchBar->setObjectName(QStringLiteral("QuickLaunchBar"));
    // A disabled toggle action gives the user no way to switch the bar off from a menu.
    QuickLaunchBar->toggleViewAction()->setEnabled(false);
    QuickLaunchBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, QuickLaunchBar);

    const QStringList names = QString::fromLatin1(kQuickLaunch).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString name : names) {
        // "-acEmployeeMaster" still creates its button, but hidden, so a stored layout can show it
        // without building it anew.
        const bool hidden = name.startsWith(QLatin1Char('-'));
        if (hidden)
            name = name.mid(1);
        ui::TAction *action = findAction(name);
        if (!action)
            continue;
        auto *item = new TBarItem(action, QuickLaunchBar);
        // Stored layouts refer to buttons by this name, for example "qlacItems". After a change of
        // the name a stored entry finds no button, and the button goes to the end of the bar.
        item->setObjectName(QStringLiteral("ql") + name);
        // Remembered apart from the current visibility, so that ResetQuickLaunchBar can return to
        // the design at a later time.
        item->setProperty("designVisible", !hidden);
        item->setItemVisible(!hidden);
        QuickLaunchBar->addAction(item);
        QuickLaunchButtons << item;
    }
    // Counts the buttons really created, hidden ones included; names without an action do not
    // count. restoreLayout compares a stored layout with this number.
    m_designQuickLaunchCount = int(QuickLaunchButtons.size());

    mnuWindows = new QToolButton(QuickLaunchBar);
    mnuWindows->setObjectName(QStringLiteral("mnuWindows"));
    mnuWindows->setText(QStringLiteral("Windows"));
    mnuWindows->setPopupMode(QToolButton::InstantPopup);
    mnuWindowsList = new QMenu(mnuWindows);
    mnuWindowsList->setObjectName(QStringLiteral("mnuWindowsList"));
    mnuWindows->setMenu(mnuWindowsList);
    connect(mnuWindowsList, &QMenu::aboutToShow, this, &TfrmMain::RebuildWindowsList);
    // This item stays last on the bar: applyQuickLaunchButtons inserts each button in front of it.
    // It is not a TBarItem and so is not part of the stored layout.
    mnuWindowsItem = QuickLaunchBar->addWidget(mnuWindows);
    mnuWindowsItem->setVisible(false);
}

void TfrmMain::buildInfoBar()
{
    // Starts a new row, so the information bar stands below the quick-launch bar and not beside
    // it.
    addToolBarBreak(Qt::TopToolBarArea);
    InfoBar = new QToolBar(QStringLiteral("Info Bar"), this);
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    InfoBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    InfoBar->setFloatable(false);
    InfoBar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, InfoBar);

    // The dashes are placeholders until UpdateMainInfoBar writes the real values.
    auto label = [this](const char *name, const QString &hint) {
        auto *l = new QLabel(QStringLiteral("----"), InfoBar);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(hint);
        l->setContentsMargins(6, 0, 6, 0);
        InfoBar->addWidget(l);
        return l;
    };
    mnuInfoUserName = label("mnuInfoUserName", QStringLiteral("User Name"));
    mnuInfoCompanyID = label("mnuInfoCompanyID", QStringLiteral("Company ID"));
    mnuInfoCompanyName = label("mnuInfoCompanyName", QStringLiteral("Company Name"));
    mnuInfoMessage = new QLabel(QStringLiteral("----"), InfoBar);
    mnuInfoMessage->setObjectName(QStringLiteral("mnuInfoMessage"));
    mnuInfoMessage->setStyleSheet(QStringLiteral("color: red;"));
    // addWidget returns the action that stands for the label on the bar. Showing and hiding must
    // go through this action, because the toolbar controls the visibility of the widget itself.
    mnuInfoMessageItem = InfoBar->addWidget(mnuInfoMessage);
    mnuInfoMessageItem->setVisible(false);

    mnuShortcuts = InfoBar->addAction(QStringLiteral("Your Shortcuts"));
    mnuShortcuts->setObjectName(QStringLiteral("mnuShortcuts"));
    connect(mnuShortcuts, &QAction::triggered, this, &TfrmMain::ShortcutsClick);
    // The style and skin choice fills this entry's menu.
    mnuSystemStyle = InfoBar->addAction(QStringLiteral("Style"));
    mnuSystemStyle->setObjectName(QStringLiteral("mnuSystemStyle"));

    pbInit = new QProgressBar(InfoBar);
    pbInit->setObjectName(QStringLiteral("pbInit"));
    // A range from 0 to 0 makes Qt draw a busy indicator in place of a percentage.
    pbInit->setRange(0, 0);
    pbInit->setTextVisible(true);
    pbInit->setMaximumWidth(250);
    mnuProgress = InfoBar->addWidget(pbInit);
    mnuProgress->setObjectName(QStringLiteral("mnuProgress"));
    mnuProgress->setText(QStringLiteral("Progress"));
    mnuProgress->setVisible(false);

    btnFailedBatches = InfoBar->addAction(QStringLiteral("Failed GL Batches"));
    btnFailedBatches->setObjectName(QStringLiteral("btnFailedBatches"));
    btnFailedBatches->setVisible(false);
    connect(btnFailedBatches, &QAction::triggered, this, &TfrmMain::FailedBatchesClick);
    btnAnnouncement = InfoBar->addAction(QStringLiteral("Tarvane Announcements"));
    btnAnnouncement->setObjectName(QStringLiteral("btnAnnouncement"));
    // Runs through RunHandler and finds the routine by name, so this unit needs no direct link to
    // the screen.
    connect(btnAnnouncement, &QAction::triggered, this,
            [] { RunHandler([] { CallOpenRoutine(QStringLiteral("ShowAnnouncements")); }); });
}

void TfrmMain::buildPages()
{
    pcDesktop = new QTabWidget(this);
    pcDesktop->setObjectName(QStringLiteral("pcDesktop"));
    tsDesktop = new QWidget(pcDesktop);
    tsDesktop->setObjectName(QStringLiteral("tsDesktop"));
    tsWorkflow = new QWidget(pcDesktop);
    tsWorkflow->setObjectName(QStringLiteral("tsWorkflow"));
    tsTiles = new QWidget(pcDesktop);
    tsTiles->setObjectName(QStringLiteral("tsTiles"));
    pcDesktop->addTab(tsDesktop, QStringLiteral("Desktop"));
    pcDesktop->addTab(tsWorkflow, QStringLiteral("Workflow"));
    pcDesktop->addTab(tsTiles, QStringLiteral("Tiles"));

    // The workflow bar stands docked at the right edge of the workflow page.
    auto *workflowLayout = new QHBoxLayout(tsWorkflow);
    workflowLayout->setContentsMargins(0, 0, 0, 0);
    workflowLayout->addStretch(1);
    // The vertical bar sits in a holder of its own, and the stretch before it pushes that holder
    // to the right edge.
    WFDock = new QWidget(tsWorkflow);
    WFDock->setObjectName(QStringLiteral("WFDock"));
    auto *dockLayout = new QVBoxLayout(WFDock);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    WFBar = new QToolBar(QStringLiteral("Workflow"), WFDock);
    WFBar->setObjectName(QStringLiteral("WFBar"));
    WFBar->setOrientation(Qt::Vertical);
    WFBar->setMovable(false);
    WFBar->setFloatable(false);
    dockLayout->addWidget(WFBar);
    workflowLayout->addWidget(WFDock);
    setCentralWidget(pcDesktop);
}

void TfrmMain::buildStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    setStatusBar(StatusBar);

    // Panel 0: the keyboard state.
    auto *keys = new QWidget(StatusBar);
    keys->setObjectName(QStringLiteral("StatusBarKeys"));
    auto *keysLayout = new QHBoxLayout(keys);
    keysLayout->setContentsMargins(2, 0, 2, 0);
    for (const char *caption : {"CAPS", "NUM", "SCRL", "INS"}) {
        auto *l = new QLabel(QString::fromLatin1(caption), keys);
        l->setObjectName(QStringLiteral("lblKey") + QString::fromLatin1(caption));
        keysLayout->addWidget(l);
    }
    // Panel 1: the accounting link's status text.
    lblAccLinkStatus = new QLabel(QStringLiteral("Accounting Link"), StatusBar);
    lblAccLinkStatus->setObjectName(QStringLiteral("lblAccLinkStatus"));
    lblAccLinkStatus->setAlignment(Qt::AlignCenter);
    lblAccLinkStatus->setMinimumWidth(140);
    lblAccLinkStatus->resize(180, lblAccLinkStatus->height());
    // Panel 2: the posting indicator, green then red.
    auto *posting = new QWidget(StatusBar);
    posting->setObjectName(QStringLiteral("StatusBarPosting"));
    posting->setToolTip(QStringLiteral("Acc Status"));
    auto *postingLayout = new QHBoxLayout(posting);
    postingLayout->setContentsMargins(2, 0, 2, 0);
    imgPostingInOrder = new QLabel(posting);
    imgPostingInOrder->setObjectName(QStringLiteral("imgPostingInOrder"));
    imgPostingInOrder->setFixedSize(12, 12);
    imgPostingInOrder->setStyleSheet(QStringLiteral("background-color: #00a000; border-radius: 6px;"));
    imgPostingFailed = new QLabel(posting);
    imgPostingFailed->setObjectName(QStringLiteral("imgPostingFailed"));
    imgPostingFailed->setFixedSize(12, 12);
    imgPostingFailed->setStyleSheet(QStringLiteral("background-color: #d00000; border-radius: 6px;"));
    postingLayout->addWidget(imgPostingInOrder);
    postingLayout->addWidget(imgPostingFailed);
    // The panel is hidden until UpdateGLPostingIndicator finds that there is a posting state to
    // report.
    posting->setVisible(false);
    // Panel 3: the open-window buttons.
    auto *windows = new QWidget(StatusBar);
    windows->setObjectName(QStringLiteral("StatusBarWindows"));
    auto *windowsLayout = new QHBoxLayout(windows);
    windowsLayout->setContentsMargins(0, 0, 0, 0);
    windowsLayout->setSpacing(2);
    pumnuScreens = new QMenu(this);
    pumnuScreens->setObjectName(QStringLiteral("pumnuScreens"));
    QAction *close = pumnuScreens->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("WindowClose"));
    // The menu is shared by all window buttons; m_screensMenuButton remembers which of them opened
    // it.
    connect(close, &QAction::triggered, this, [this] {
        if (m_screensMenuButton)
            CloseFormsOfClass(m_screensMenuButton->property(kPropFormClass).toString());
    });
    QAction *restore = pumnuScreens->addAction(QStringLiteral("Restore"));
    restore->setObjectName(QStringLiteral("RestoreWindow"));
    connect(restore, &QAction::triggered, this, [this] {
        if (m_screensMenuButton)
            BringFormsForward(m_screensMenuButton->property(kPropFormClass).toString());
    });
    // Twelve buttons are made once and reused. ActiveFormChanged gives them a caption and class,
    // and further windows can still be reached through the Windows list.
    for (int i = 1; i <= 12; ++i) {
        auto *b = new QLabel(windows);
        b->setObjectName(QStringLiteral("ql%1").arg(i));
        b->setMaximumWidth(250);
        b->setFrameShape(QFrame::Box);
        b->setStyleSheet(QStringLiteral("QLabel { border: 1px solid black; background-color: #a0a0a0; }"));
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        b->setVisible(false);
        // A QLabel sends no click signal, so eventFilter watches for the release of the left
        // button.
        b->installEventFilter(this);
        connect(b, &QWidget::customContextMenuRequested, this, [this, b](const QPoint &at) {
            // Noted before the menu opens, because its Close and Restore entries read the form
            // class from this button.
            m_screensMenuButton = b;
            pumnuScreens->popup(b->mapToGlobal(at));
        });
        windowsLayout->addWidget(b);
        OpenWindowButtons << b;
    }
    windowsLayout->addStretch(1);
    // Panel 4: the alert badges.
    auto *alerts = new QWidget(StatusBar);
    alerts->setObjectName(QStringLiteral("StatusBarAlerts"));
    alerts->setFixedWidth(56);
    auto *alertsLayout = new QHBoxLayout(alerts);
    alertsLayout->setContentsMargins(0, 0, 0, 0);
    auto badge = [alerts, alertsLayout](const char *name) {
        auto *l = new QLabel(alerts);
        l->setObjectName(QString::fromLatin1(name));
        alertsLayout->addWidget(l);
        return l;
    };
    ALLow = badge("ALLow");
    ALMed = badge("ALMed");
    ALHigh = badge("ALHigh");

    // The order matters: UpdateGLPostingIndicator reaches the posting panel as number 2.
    StatusPanels = {keys, lblAccLinkStatus, posting, windows, alerts};
    StatusBar->addWidget(keys);
    StatusBar->addWidget(lblAccLinkStatus);
    StatusBar->addWidget(posting);
    // The stretch factor gives the window buttons the width that the other panels leave over.
    StatusBar->addWidget(windows, 1);
    StatusBar->addPermanentWidget(alerts);
}

void TfrmMain::buildTimers()
{
    // Creates the timers stopped; each is started where its work becomes due, for example
    // StartUpTimer at the end of showEvent.
    auto timer = [this](const char *name, int interval) {
        auto *t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        return t;
    };
    // The start-up tasks, the alert viewer, the desktop views, the assign
    // modes and the tiles run from these with their own parts.
    StartUpTimer = timer("StartUpTimer", 2000);
    AlertTimer = timer("AlertTimer", 1000);
    DesktopViews = timer("DesktopViews", 1500);
    RefreshView1 = timer("RefreshView1", 60000);
    RefreshView2 = timer("RefreshView2", 60000);
    RefreshView3 = timer("RefreshView3", 60000);
    RefreshView4 = timer("RefreshView4", 60000);
    WFAssignTimer = timer("WFAssignTimer", 300);
    TileAssignTimer = timer("TileAssignTimer", 300);
    QLTimer = timer("QLTimer", 100);
    LoginScriptTimer = timer("LoginScriptTimer", 2000);
    // Fires once per start. QLTimer and LoginScriptTimer repeat by nature, so their handlers stop
    // them first.
    StartUpTimer->setSingleShot(true);
    connect(StartUpTimer, &QTimer::timeout, this, &TfrmMain::StartUpTimerTimer);
    connect(QLTimer, &QTimer::timeout, this, &TfrmMain::QLTimerTimer);
    connect(LoginScriptTimer, &QTimer::timeout, this, &TfrmMain::LoginScriptTimerTimer);
}

// Gives the service modes an icon whose menu shuts the service down, with texts that depend on
// which service runs.
void TfrmMain::buildTray()
{
    const RunState &r = run();
    pumnuWebService = new QMenu(this);
    pumnuWebService->setObjectName(QStringLiteral("pumnuWebService"));
    mnuWSClose = pumnuWebService->addAction(r.QueueServiceMode ? QStringLiteral("Shutdown Queue Service")
                                                               : QStringLiteral("Shutdown Web Service"));
    mnuWSClose->setObjectName(QStringLiteral("mnuWSClose"));
    connect(mnuWSClose, &QAction::triggered, this, &TfrmMain::WebServiceCloseClick);

    TrayIcon = new QSystemTrayIcon(this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setIcon(QApplication::style()->standardIcon(r.QueueServiceMode ? QStyle::SP_FileDialogListView
                                                                             : QStyle::SP_DriveNetIcon));
    const QString title = r.ApplicationTitle.isEmpty() ? QStringLiteral("Tarvane") : r.ApplicationTitle;
    // A blank port is shown as 80, the standard port for HTTP.
    if (r.WebServiceMode)
        TrayIcon->setToolTip(title + QStringLiteral(" Web Service Port:") +
                             (r.WebServicePort.trimmed().isEmpty() ? QStringLiteral("80") : r.WebServicePort));
    else
        TrayIcon->setToolTip(title + QStringLiteral(" Queue Service"));
    // Either mouse button pops up the menu.
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            pumnuWebService->popup(QCursor::pos());
    });
    // Without a system tray the icon is created but not shown.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        TrayIcon->show();
}

void TfrmMain::WebServiceCloseClick()
{
    TdmModule *dm = dmModule();
    if (run().QueueServiceMode && dm && dm->ReportTimer)
        dm->ReportTimer->start();
    close();
}

// --- showing

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A spontaneous event means the window system showed the window again, for example after
    // minimising. Loading everything then would undo what the user has arranged since.
    if (event->spontaneous() || TerminationRequested() || IsAutomationServerStart())
        return;
    const RunState &r = run();
    // The available geometry leaves out task bars and docks, so the window fills the screen
    // without covering them.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    // The window can be shown more than once; the flag keeps the connection single, as a second
    // one would run ActiveFormChanged twice for each change.
    if (!m_watchingActiveForm) {
        m_watchingActiveForm = true;
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                [this] { ActiveFormChanged(QApplication::activeWindow()); });
    }
    // The signed-in user's rights, not an empty list: the window is shown
    // after the log-in, and an empty list would take every right away.
    LoadQuickLaunchLayout();
    ApplyUserActionRights(r.UserGrantedActions);
    // The layout just read hid the quick-launch bar: the page shown decides
    // it, with the pages the signed-in user's settings give (a service
    // session has no desktop of a user).
    DesktopHost *desktop = IsServiceSession() ? nullptr : installedDesktopHost();
    if (desktop)
        desktop->MainWindowShown();
    else
        QuickLaunchBar->show();
    // Alerts that arrived before the window was shown have only been noted, so the timer that
    // displays them is started now.
    if (alertState().AlertsPending)
        AlertTimer->start();
    LoadTiles(false);
    core::ShowStartupProgress(QStringLiteral("Applying User Settings..."));
    RefreshStatusBarText();
    // The style choice marks the user's skin entry when the style is "Skin".
    CheckSkinMenuItem();
    // The start-up tasks wait 2 seconds in this timer, which lets the window paint itself before
    // they begin.
    StartUpTimer->start();
    outputHost().StoreReportLayoutsInDatabase();
    // The entry for company and user layouts makes sense just when report layouts are kept in the
    // database.
    if (mnuCompanyUserReportLayouts)
        mnuCompanyUserReportLayouts->setItemVisible(r.ReportsInDatabase);
}

// --- information bar

void TfrmMain::UpdateMainInfoBar(bool TakeCompanyColour)
{
    RunState &r = run();
    // Before a log-in there is nothing to show, and the title and placeholders stay as they are.
    if (r.CurrentUserName.isEmpty())
        return;
    // With false the colour set earlier stays; with true the bar takes the colour of the current
    // company.
    if (TakeCompanyColour)
        r.InfoBarColour = r.CompanyColour;
    // Our labels show their text as it is, so "&" needs no doubling here.
    QString site = UserPOSSiteName();
    mnuInfoCompanyName->setText(r.CompanyName + QStringLiteral(" (") + site + QStringLiteral(")"));
    mnuInfoUserName->setText(MakeProperCase(r.CurrentUserName));
    mnuInfoCompanyID->setText(MakeProperCase(r.CompanyID));

    // The value -1 stands for no colour, and the company "Default" is shown without one even if a
    // colour is set.
    if (r.InfoBarColour != -1 && r.CompanyID != QLatin1String("Default")) {
        m_infoBarShownColour = r.InfoBarColour;
        InfoBar->setStyleSheet(QStringLiteral("QToolBar#InfoBar { background-color: %1; border: none; }")
                                   .arg(colourName(r.InfoBarColour)));
    } else {
        m_infoBarShownColour = -1;
        InfoBar->setStyleSheet(QStringLiteral("QToolBar#InfoBar { border: none; }"));
    }
    // 255 is pure red in the stored order of the colour bytes, so red message text would vanish on
    // it and white is used.
    mnuInfoMessage->setStyleSheet(r.InfoBarColour == 255 ? QStringLiteral("color: white;")
                                                         : QStringLiteral("color: red;"));
    // Writes the title back to the run state as well, where the log-in dialog reads it for its own
    // messages.
    r.ApplicationTitle = QStringLiteral("Tarvane - ") + r.CompanyID;
    setWindowTitle(r.ApplicationTitle);
}

// --- status bar

void TfrmMain::RefreshStatusBarText()
{
    // An empty status leaves the last text in place.
    const QString status = AccLinkStatusText();
    if (!status.isEmpty())
        lblAccLinkStatus->setText(status);
}

bool TfrmMain::AccLinkScriptRunning() const
{
    return run().AccLinkPostingBusy;
}

void TfrmMain::UpdateGLPostingIndicator(bool InOrder, const QString &Hint)
{
    const RunState &r = run();
    if (r.DataScreensMode || !coreSettings().GLPostingAllowed) {
        imgPostingInOrder->setVisible(false);
        return;
    }
    StatusBar->setToolTip(QString());
    // The two styles report trouble in different ways: a batch link always shows the panel, an
    // online link while its posting timer runs.
    const bool batchFileLink = !IsOnlineAccLinkStyle(coreSettings().AccLinkOutputStyle);
    // An online link shows the indicator while its background posting
    // runs: that run is what reports whether the package could be reached.
    TdmModule *module = dmModule();
    const bool backgroundPosting = module && module->AccLinkTimer && module->AccLinkTimer->isActive();
    StatusPanels.at(2)->setVisible(batchFileLink || backgroundPosting);
    imgPostingInOrder->setVisible(InOrder);
    imgPostingFailed->setVisible(!InOrder);
    // An online link shows a hint when it was given one. A batch link, below, sets the tool tip
    // after each failure and tries to find a reason itself if none was given.
    if (!batchFileLink && !InOrder && !Hint.isEmpty()) {
        StatusBar->setToolTip(Hint);
        RefreshStatusBarText();
    } else if (batchFileLink && !InOrder) {
        QString hint = Hint;
        if (hint.isEmpty()) {
            TdmModule *dm = connectedModule();
            QString ledger;
            scriptHost().GetLedgerDatabasePath(coreSettings().AccLinkOutputStyle, ledger);
            // When no hint was given, a ledger path that differs from the connected database is
            // reported as the likely reason.
            if (dm && ledger != ConnectedSiteAndFile(*dm->IBDatabase))
                hint = QStringLiteral(" GL Posting Database Missmatch");
        }
        StatusBar->setToolTip(hint);
        RefreshStatusBarText();
    }
}

void TfrmMain::FailedBatchesClick()
{
    ui::TAction *action = findAction(QStringLiteral("acAccountingLink"));
    // The button is not bound to the action, so the action's enabled state, and with it the user's
    // right, is tested here.
    if (action && action->isEnabled())
        action->execute();
}

// --- minimum height

int TfrmMain::GetMenuBarsHeight() const
{
    // A bar that has not been laid out yet has no reliable height, so the larger of its height and
    // its size hint counts.
    auto heightOf = [](const QWidget *w) { return std::max(w->height(), w->sizeHint().height()); };
    int height = 0;
    // isHidden tells whether the bar itself was hidden. isVisible would also be false for each bar
    // while the window is not shown yet, and the sum would be 0. With bars of 22, 30 and 28 the
    // result is 80.
    if (!MainMenuBar->isHidden())
        height += heightOf(MainMenuBar);
    if (!QuickLaunchBar->isHidden())
        height += heightOf(QuickLaunchBar);
    if (!InfoBar->isHidden() && !InfoBar->actions().isEmpty())
        height += heightOf(InfoBar);
    return height;
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_resizing)
        return;
    // The window's height here is its inside height: caption and frame lie
    // outside it, so the visible bars alone set the least height.
    const int least = GetMenuBarsHeight();
    if (height() < least) {
        // resize sends another resize event before it returns when the window is visible; the flag
        // ends that inner call at once.
        m_resizing = true;
        resize(width(), least);
        m_resizing = false;
    }
    // A resize rearranges the tiles: the arrangement is kept as it is now.
    if (isVisible())
        SaveTileLayout();
}

// --- bar layout

QStringList TfrmMain::QuickLaunchButtonState() const
{
    QStringList state;
    // Walks the bar and not the button list, because the bar holds the order in which the user has
    // arranged the buttons.
    for (QAction *a : QuickLaunchBar->actions()) {
        auto *item = qobject_cast<TBarItem *>(a);
        if (!item || !QuickLaunchButtons.contains(item))
            continue;
        // Gives "qlacItems" for a shown button and "-qlacItems" for a hidden one. It asks for the
        // item's own setting, so a button missing because of a right is not stored as hidden by
        // the user.
        state << (item->itemVisible() ? QString() : QStringLiteral("-")) + item->objectName();
    }
    return state;
}

QByteArray TfrmMain::QuickLaunchLayout() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // A fixed stream version keeps stored layouts readable when the program is built with a later
    // Qt 6. restoreLayout must set the same one.
    s.setVersion(QDataStream::Qt_6_0);
    s << kLayoutMagic << kLayoutVersion << saveState(kStateVersion) << QuickLaunchButtonState();
    return out;
}

// Arranges the buttons as the list says. With "qlacOC" and "-qlacItems" at its head, acOC comes
// first and acItems second but hidden. Names that match no button are passed over, and a name
// listed twice counts once.
void TfrmMain::applyQuickLaunchButtons(const QStringList &state)
{
    QList<TBarItem *> order;
    QHash<TBarItem *, bool> visible;
    for (const QString &entry : state) {
        const bool hidden = entry.startsWith(QLatin1Char('-'));
        const QString name = hidden ? entry.mid(1) : entry;
        for (TBarItem *item : QuickLaunchButtons)
            if (item->objectName() == name && !order.contains(item)) {
                order << item;
                visible.insert(item, !hidden);
                break;
            }
    }
    // Buttons the list does not name follow at the end with their design visibility, so none gets
    // lost.
    for (TBarItem *item : QuickLaunchButtons)
        if (!order.contains(item)) {
            order << item;
            visible.insert(item, item->property("designVisible").toBool());
        }
    // Removing each button and inserting it before the Windows item, in order, leaves the bar in
    // exactly that order with the Windows item last.
    for (TBarItem *item : order) {
        QuickLaunchBar->removeAction(item);
        QuickLaunchBar->insertAction(mnuWindowsItem, item);
        item->setItemVisible(visible.value(item));
    }
}

// Restores order and visibility from the design. QuickLaunchButtons is never rearranged, so its
// order is the design order.
void TfrmMain::ResetQuickLaunchBar()
{
    QStringList design;
    for (TBarItem *item : QuickLaunchButtons)
        design << (item->property("designVisible").toBool() ? QString() : QStringLiteral("-")) + item->objectName();
    applyQuickLaunchButtons(design);
    // Back to its place above the information bar.
    if (toolBarBreak(InfoBar))
        removeToolBarBreak(InfoBar);
    // Both bars are taken off and added again, because a toolbar can be placed reliably just by
    // the order of adding. removeToolBar also hides a bar, hence the two show calls at the end.
    removeToolBar(InfoBar);
    removeToolBar(QuickLaunchBar);
    addToolBar(Qt::TopToolBarArea, QuickLaunchBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, InfoBar);
    QuickLaunchBar->show();
    InfoBar->show();
}

// Puts the information bar back on a row of its own at the top, wherever a stored window state has
// moved it, and makes sure that it and the menu bar show.
void TfrmMain::resetInfoBar()
{
    if (toolBarBreak(InfoBar))
        removeToolBarBreak(InfoBar);
    removeToolBar(InfoBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, InfoBar);
    InfoBar->show();
    MainMenuBar->show();
}

// Reads what QuickLaunchLayout wrote, in the same order. False means that the data is of another
// kind, cut short or refused by Qt, and the caller falls back to the design.
bool TfrmMain::restoreLayout(const QByteArray &stored)
{
    QDataStream s(stored);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    QByteArray state;
    QStringList buttons;
    s >> magic >> version;
    // The header is checked before the rest is read, so foreign data is not taken for a window
    // state.
    if (s.status() != QDataStream::Ok || magic != kLayoutMagic || version != kLayoutVersion)
        return false;
    s >> state >> buttons;
    if (s.status() != QDataStream::Ok || !restoreState(state, kStateVersion))
        return false;
    // A program with more or fewer buttons than when the layout was stored
    // shows its design bar, so that new buttons appear.
    if (buttons.size() != m_designQuickLaunchCount)
        ResetQuickLaunchBar();
    else
        applyQuickLaunchButtons(buttons);
    // Runs in both cases, since restoreState may have moved or hidden the information bar.
    resetInfoBar();
    return true;
}

// Without a connection or a user the stored layout stays empty, and the overload below then shows
// the design bar.
void TfrmMain::LoadQuickLaunchLayout()
{
    QByteArray stored;
    const QString user = run().CurrentUserName;
    if (TdmModule *dm = connectedModule(); dm && !user.isEmpty())
        stored = db::selectValue(*dm->IBDatabase,
                                 QStringLiteral("select QUICKLAUNCH from USERMASTER where USERNAME=:UN"),
                                 {{QStringLiteral("UN"), user}}, dm->ReadTransaction)
                     .toByteArray();
    LoadQuickLaunchLayout(stored);
}

void TfrmMain::LoadQuickLaunchLayout(const QByteArray &Stored)
{
    // Painting is held back while the bars are taken apart and put together, so the steps in
    // between are not seen.
    setUpdatesEnabled(false);
    if (Stored.isEmpty() || !restoreLayout(Stored)) {
        // Nothing stored, or a layout that cannot be read: the design.
        ResetQuickLaunchBar();
        resetInfoBar();
    }
    afterLayoutLoad();
    setUpdatesEnabled(true);
}

// Common end of loading a layout. The quick-launch bar is hidden because the page in front decides
// whether it shows; showEvent settles that afterwards. The output and user-defined menus are
// filled anew for the current user.
void TfrmMain::afterLayoutLoad()
{
    QuickLaunchBar->hide();
    WFBar->show();
    RebuildOutputMenus();
    CreateCustomMenus();
}

void TfrmMain::SaveQuickLaunchLayout()
{
    TdmModule *dm = connectedModule();
    const QString user = run().CurrentUserName;
    // Without a connection or a user there is no row to write to, and the layout is quietly not
    // saved.
    if (!dm || user.isEmpty())
        return;
    const QByteArray layout = QuickLaunchLayout();
    // The user's own layout, which only this user's screens write: the one
    // saved last is the one meant, so nothing is checked before it.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase,
                    QStringLiteral("update USERMASTER set QUICKLAUNCH=:QL where USERNAME=:UN"),
                    {{QStringLiteral("QL"), layout}, {QStringLiteral("UN"), user}}, &t);
    });
}

// Keeps the present layout in memory; QLTimerTimer puts it back from there without asking the
// database.
void TfrmMain::SavePreviewLayout()
{
    PreviewLayout = QuickLaunchLayout();
}

void TfrmMain::QLTimerTimer()
{
    // The timer repeats every 100 milliseconds, so it is stopped before the layout is restored
    // once. An empty PreviewLayout leaves the bars as they are, and the menus are rebuilt in
    // either case.
    QLTimer->stop();
    setUpdatesEnabled(false);
    if (!PreviewLayout.isEmpty())
        restoreLayout(PreviewLayout);
    setUpdatesEnabled(true);
    RebuildOutputMenus();
    CreateCustomMenus();
}

// Orders the top-level widgets as Qt lists their windows. Widgets without a native window yet are
// added at the end, so the result holds each top-level widget once.
QList<QWidget *> FormsInScreenOrder()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    QHash<QWindow *, QWidget *> byWindow;
    for (QWidget *w : widgets)
        if (QWindow *handle = w->windowHandle())
            byWindow.insert(handle, w);
    QList<QWidget *> forms;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (QWidget *w = byWindow.value(window))
            forms << w;
    for (QWidget *w : widgets)
        if (!forms.contains(w))
            forms << w;
    return forms;
}

QMenu *FindOrAddBarSubItem(const QString &Caption, QMenu *ParentItem)
{
    if (!ParentItem)
        return nullptr;
    // The tag must match as well as the caption, so a standard sub-menu that happens to have the
    // same name is not used for the user's entries.
    for (QAction *a : ParentItem->actions())
        if (a->menu() && a->property(kPropTag).toInt() == UserMenuTag && a->text() == Caption)
            return a->menu();
    auto *sub = new QMenu(Caption, ParentItem);
    sub->menuAction()->setProperty(kPropTag, UserMenuTag);
    ParentItem->addMenu(sub);
    return sub;
}

// --- user-defined menu entries

QStringList TfrmMain::userOutputRights() const
{
    TdmModule *dm = connectedModule();
    if (!dm)
        return {};
    // The rights stand as one text in the user's row; a null gives an empty text to parse.
    return ParseRightsList(text(db::selectValue(*dm->IBDatabase,
                                                QStringLiteral("select SECREP from USERMASTER where USERNAME=:UN"),
                                                {{QStringLiteral("UN"), run().CurrentUserName}}, dm->ReadTransaction)));
}

// Adds an entry below a user-made sub-menu of the target menu and hides the entry of the same name
// in its standard menu, so it does not appear twice.
void TfrmMain::placeCustomMenuEntry(QMenu *target, const QString &subMenuName, const QString &option, int kind,
                                    const QString &hint, QMenu *standardMenu)
{
    // The user's part of a menu is set off by one separator, which is added with the first entry
    // and found by its tag for the next ones.
    bool hasSeparator = false;
    for (QAction *a : target->actions())
        if (a->isSeparator() && a->property(kPropTag).toInt() == UserMenuTag)
            hasSeparator = true;
    if (!hasSeparator) {
        QAction *sep = target->addSeparator();
        sep->setProperty(kPropTag, UserMenuTag);
    }
    QMenu *sub = FindOrAddBarSubItem(subMenuName, target);
    // An option already in the sub-menu is not added again, even if it is of another kind.
    for (QAction *a : sub->actions())
        if (a->text() == option)
            return;
    QAction *item = sub->addAction(option);
    item->setProperty(kPropDescription, QStringLiteral("USERDEFINEDMENUITEM"));
    item->setProperty(kPropKind, kind);
    item->setProperty(kPropHint, hint);
    // The tag of an entry is its kind. The sub-menu above it carries UserMenuTag and is what
    // CreateCustomMenus removes, entries included.
    item->setProperty(kPropTag, kind);
    connect(item, &QAction::triggered, this, [this, item] { CustomLinkClick(item); });
    // Just hidden, not removed: CreateCustomMenus shows all entries of the standard menus again
    // before it places new ones.
    if (standardMenu)
        for (QAction *a : standardMenu->actions())
            if (a->text() == option)
                a->setVisible(false);
}

void TfrmMain::CreateCustomMenus()
{
    // The standard sub-menus show every entry again, and the entries placed
    // last time leave the area menus.
    for (QMenu *standard : {mnuSMEditViews, mnuSMCustomLinks, mnuSMCustomScripts, mnuCustomDataScreens})
        if (standard)
            for (QAction *a : standard->actions())
                a->setVisible(true);
    // actions() returns a copy of the list, so entries can be removed from the menu while the loop
    // runs.
    for (QMenu *area : AreaMenus()) {
        for (QAction *a : area->actions()) {
            if (a->property(kPropTag).toInt() != UserMenuTag)
                continue;
            area->removeAction(a);
            // Deleted later and not at once, because this may run while a click from one of these
            // menus is still being handled.
            if (QMenu *sub = a->menu())
                sub->deleteLater();
            else
                a->deleteLater();
        }
    }

    TdmModule *dm = connectedModule();
    const RunState &r = run();
    // Without a connection or user the old entries are gone and no new ones are placed.
    if (!dm || r.CurrentUserName.isEmpty())
        return;
    db::Database &database = *dm->IBDatabase;
    db::Transaction *read = dm->ReadTransaction;
    // A database without this table simply has no user-defined entries.
    if (!tableExists(database, read, QStringLiteral("CUSTOMMENUS")))
        return;
    const QStringList rights = userOutputRights();
    const QString user = r.CurrentUserName;

    struct Row {
        QString option, type, subMenu, module;
    };
    // The rows are copied out first, and the inner block ends their query before further queries
    // run for each row.
    QList<Row> rows;
    {
        db::Query q(&database,
                    QStringLiteral("select CUSTOMMENUOPTION,CUSTOMMENUTYPE,SUBMENUNAME,MENUMODULE from CUSTOMMENUS "
                                   "Order By CUSTOMMENUOPTION,CUSTOMMENUTYPE"),
                    read);
        q.execute();
        while (q.next())
            rows << Row{text(q.value(0)), text(q.value(1)), text(q.value(2)), text(q.value(3))};
    }

    // Finds a script of the given style that belongs to the user or to all users. False means none
    // was found, and the entry is then left out.
    auto scriptOf = [&](const QString &option, const QString &style, QString &script) {
        db::Query q(&database,
                    QStringLiteral("select CUSTOMSCRIPT from CUSTOMSCRIPTS where SCRIPTDESCRIPTION=:SD "
                                   "and (USERNAME=:UN or USERNAME='ALL_USERS') and SCRIPTSTYLE=:SS"),
                    read);
        q.setParam(QStringLiteral("SD"), option);
        q.setParam(QStringLiteral("UN"), user);
        q.setParam(QStringLiteral("SS"), style);
        q.execute();
        if (!q.next())
            return false;
        script = text(q.value(0));
        q.close();
        return true;
    };

    for (const Row &row : rows) {
        QMenu *target = nullptr;
        // The module names the menu: "Sales" gives "SalesMenu". A blank or unknown module falls
        // back to the General menu.
        if (!row.module.trimmed().isEmpty())
            target = findMenu(row.module + QStringLiteral("Menu"));
        if (!target)
            target = GeneralMenu;
        const QString type = row.type.toLower();
        if (type == QLatin1String("edit view")) {
            // A right to an edit view is written as its name and "[5]", for example "Open
            // Orders[5]". The 5 is the output type that BuildCustomMenus selects and
            // CustomLinkClick runs. Administrators need no such right.
            if (r.IsAdministrator || rights.contains(row.option + QStringLiteral("[5]")))
                placeCustomMenuEntry(target, row.subMenu, row.option, 3, QString(), mnuSMEditViews);
        } else if (type == QLatin1String("link")) {
            const QVariant path = db::selectValue(
                database,
                QStringLiteral("select first 1 CUSTOMLINKPATH from CUSTOMLINKS where USERNAME=:UN and "
                               "LINKDESCRIPTION=:LD"),
                {{QStringLiteral("UN"), user}, {QStringLiteral("LD"), row.option}}, read);
            // Tests for a row, not for a text: a link of this user with an empty path is still
            // placed, and a link the user does not have is skipped.
            if (path.isValid())
                placeCustomMenuEntry(target, row.subMenu, row.option, 0, text(path), mnuSMCustomLinks);
        } else if (type == QLatin1String("script")) {
            QString script;
            if (scriptOf(row.option, QStringLiteral("Standard"), script))
                placeCustomMenuEntry(target, row.subMenu, row.option, 1, script, mnuSMCustomScripts);
        } else if (type == QLatin1String("data screen")) {
            QString script;
            if (scriptOf(row.option, QStringLiteral("Custom Data Screen"), script))
                placeCustomMenuEntry(target, row.subMenu, row.option, 2, script, mnuCustomDataScreens);
        }
    }
}

// Sets the same kind and hint as placeCustomMenuEntry, so CustomLinkClick treats entries from both
// places alike.
void TfrmMain::addCustomMenuButton(QMenu *menu, const QString &caption, const QString &hint, int kind)
{
    QAction *item = menu->addAction(caption);
    item->setProperty(kPropHint, hint);
    item->setProperty(kPropKind, kind);
    item->setProperty(kPropTag, kind);
    connect(item, &QAction::triggered, this, [this, item] { CustomLinkClick(item); });
}

// Fills the standard sub-menus of the Custom menu from the database. The entries come back
// visible, so CreateCustomMenus has to run afterwards if those placed in other menus are to be
// hidden here again.
void TfrmMain::BuildCustomMenus(bool EditViewsOnly, int Kind)
{
    TdmModule *dm = connectedModule();
    if (!dm)
        return;
    const RunState &r = run();
    // Left empty for an administrator, for whom the list is not consulted below.
    const QString rights = r.IsAdministrator ? QString() : CurrentUserOutputRights();
    ui::TAction *custom = dm->MainActions ? dm->MainActions->find(QStringLiteral("acMMCustom")) : nullptr;
    // Makes the Custom menu visible through its action, which its header follows.
    auto showCustom = [custom] {
        if (custom) {
            custom->setEnabled(true);
            custom->setVisible(true);
        }
    };
    db::Database &database = *dm->IBDatabase;
    db::Transaction *read = dm->ReadTransaction;

    if (mnuSMEditViews) {
        mnuSMEditViews->clear();
        showCustom();
        // Only outputs of the group "Custom" and type 5 are listed, and each is then tested
        // against the user's rights.
        db::Query q(&database,
                    QStringLiteral("select OUTPUTLEVEL,OUTPUTNAME,INCLUDEMAIN from OUTPUTMASTER where OUTPUTGROUP=:OUTPUTGROUP and OUTPUTTYPE=5")
                        + QLatin1String(kOutputMenuOrder),
                    read);
        q.setParam(QStringLiteral("OUTPUTGROUP"), QStringLiteral("Custom"));
        q.execute();
        while (q.next()) {
            const QString name = text(q.value(1));
            if (r.IsAdministrator || RightsListHolds(rights, name + QStringLiteral("[5]")))
                addCustomMenuButton(mnuSMEditViews, name, QString(), 3);
        }
    }
    // Both conditions are needed: a call for edit views with another kind still fills the
    // remaining menus.
    if (EditViewsOnly && Kind == 3)
        return;

    if (mnuSMCustomLinks) {
        mnuSMCustomLinks->clear();
        showCustom();
        db::Query q(&database,
                    QStringLiteral("select * from CUSTOMLINKS where USERNAME=:Users order by LINKDESCRIPTION"), read);
        q.setParam(QStringLiteral("Users"), r.CurrentUserName);
        q.execute();
        while (q.next())
            addCustomMenuButton(mnuSMCustomLinks, text(q.value(QStringLiteral("LINKDESCRIPTION"))),
                                text(q.value(QStringLiteral("CUSTOMLINKPATH"))), 0);
    }
    // The two script menus differ in style and kind alone, so one loop fills both from this table.
    const struct {
        QMenu *menu;
        const char *sql;
        int kind;
    } scripts[] = {
        {mnuSMCustomScripts,
         "select * from CUSTOMSCRIPTS where (USERNAME=:Users or USERNAME='ALL_USERS') and SCRIPTSTYLE='Standard' order by SCRIPTDESCRIPTION",
         1},
        {mnuCustomDataScreens,
         "select * from CUSTOMSCRIPTS where (USERNAME=:Users or USERNAME='ALL_USERS') and SCRIPTSTYLE='Custom Data Screen' order by SCRIPTDESCRIPTION",
         2},
    };
    for (const auto &s : scripts) {
        if (!s.menu)
            continue;
        s.menu->clear();
        db::Query q(&database, QLatin1String(s.sql), read);
        q.setParam(QStringLiteral("Users"), r.CurrentUserName);
        q.execute();
        while (q.next())
            addCustomMenuButton(s.menu, text(q.value(QStringLiteral("SCRIPTDESCRIPTION"))),
                                text(q.value(QStringLiteral("CUSTOMSCRIPT"))), s.kind);
    }
}

// Does nothing while there is no main window, so callers need not test for it.
void BuildCustomMenus(bool EditViewsOnly, int Kind)
{
    if (TfrmMain *main = frmMain())
        main->BuildCustomMenus(EditViewsOnly, Kind);
}

void TfrmMain::CustomLinkClick(QAction *item)
{
    if (!item)
        return;
    // In an assign mode the click chooses an entry for the workflow or a tile, so it is recorded
    // and not run.
    if (WorkflowAssignMode || TileAssignMode) {
        RecordAssignedEntry(item);
        return;
    }
    const QString caption = item->text();
    const QString hint = item->property(kPropHint).toString();
    const int kind = item->property(kPropKind).toInt();
    // Both lists are indexed by the kind, so their order must match the cases below; the range
    // test keeps an unknown kind away from them.
    static const char *const names[] = {"Link", "Script", "Data", "EditView"};
    static const char *const categories[] = {"Link", "Script", "Data Screen", "Edit View"};
    if (kind >= 0 && kind <= 3
        && !LogUsageWhenLogging(QLatin1String(names[kind]), caption, QLatin1String(categories[kind])))
        return;
    switch (kind) {
    case 0:
        // A link whose path names a data screen ("CustomDataScreen=" and the
        // script) opens that screen: the shell knows no such file.
        if (hint.startsWith(QLatin1String("CustomDataScreen="), Qt::CaseInsensitive)) {
            // The prefix is 17 characters long and may be in any letter case:
            // "CustomDataScreen=Stock Check" opens the data screen "Stock Check". If no such
            // screen is found, nothing opens.
            const QString name = hint.mid(int(qstrlen("CustomDataScreen="))).trimmed();
            QString script;
            if (dataScreenHost().GetCustomDataScreenScript(name, script))
                dataScreenHost().ShowDataScreen(script, name);
        } else {
            OpenFileWithShell(hint, QStringLiteral("OPEN"));
        }
        break;
    case 1: scriptHost().RunGeneralScript(hint, caption); break;
    case 2: dataScreenHost().ShowDataScreen(hint, caption); break;
    case 3: outputHost().RunOutputByName(OutputByName(caption, 5)); break;
    default: break;
    }
}

// --- open windows

void TfrmMain::ActiveFormChanged(QWidget *activeForm)
{
    // The report developer, the analysis viewer (not as a desktop view) and
    // the output listing stay in front of the main window while they show.
    if (activeForm == this) {
        // Runs when the main window itself has become active. If one of the tools that stay in
        // front is showing, it is brought forward and the routine ends, leaving the window buttons
        // as they were.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            const QString cls = FormClassName(w);
            const bool keepsFront = cls == QLatin1String("TfrmCreator") || cls == QLatin1String("TfrmOutputListing")
                || (cls == QLatin1String("TfrmAnalysis") && !w->property("desktopView").toBool());
            if (keepsFront && w->isVisible()) {
                bringForward(w);
                setEnabled(false);
                return;
            }
        }
    }
    try {
        // All buttons are hidden first and then handed out again from the left, so no button is
        // left over from a closed window.
        for (QLabel *b : OpenWindowButtons)
            b->setVisible(false);
        // Grids need nothing here: the main data module's grid pop-up is
        // attached to every grid through the grid's context-menu hook.
        OpenWindows.clear();
        // Records each open screen, modal ones and those beyond the twelfth included.
        // LastOpenWindowCount is compared with this full number, not with the buttons in use.
        for (QWidget *w : FormsInScreenOrder())
            if (w != this && IsOpenWindowCandidate(w))
                OpenWindows << OpenWindow{w->windowTitle(), w};
        int next = 0;
        for (const OpenWindow &ow : OpenWindows) {
            if (next >= OpenWindowButtons.size())
                break;
            // Modal forms get no button, since other windows cannot be chosen while they are open.
            if (!ow.form || ow.form->isModal())
                continue;
            QLabel *b = OpenWindowButtons.at(next++);
            b->setText(QLatin1Char(' ') + ow.caption + QLatin1Char(' '));
            b->setProperty(kPropFormClass, FormClassName(ow.form));
            b->setVisible(true);
        }
        const int count = int(OpenWindows.size());
        // Fewer windows than last time means that one was closed. When 3 have become 2 and the
        // main window got the focus, the last screen is brought forward so the user stays with the
        // work in hand.
        if (activeForm == this && count < LastOpenWindowCount)
            BringLastScreenToFront();
        LastOpenWindowCount = count;
        mnuWindowsItem->setVisible(count > 0);
    } catch (...) {
        // The buttons stay as far as they got.
    }
}

// Built afresh each time the menu opens, designer tools included. Each entry keeps the class name
// and not the widget, so choosing it after the window has gone does nothing.
void TfrmMain::RebuildWindowsList()
{
    try {
        mnuWindowsList->clear();
        for (QWidget *w : FormsInScreenOrder()) {
            if (w == this || !IsOpenWindowCandidate(w, true) || w->isModal())
                continue;
            QAction *a = mnuWindowsList->addAction(w->windowTitle());
            const QString formClass = FormClassName(w);
            a->setProperty(kPropFormClass, formClass);
            connect(a, &QAction::triggered, this, [this, formClass] { BringFormsForward(formClass); });
        }
    } catch (...) {
    }
}

// Works by class, so all visible forms of that class come forward, not just the one that gave the
// button its caption.
void TfrmMain::BringFormsForward(const QString &formClass)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && FormClassName(w) == formClass)
            bringForward(w);
}

void TfrmMain::CloseFormsOfClass(const QString &formClass)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && FormClassName(w) == formClass)
            w->close();
    // The buttons are refreshed at once, without waiting for the next change of the focus window.
    ActiveFormChanged(QApplication::activeWindow());
}

// Handles the left click on a window button and reports it as dealt with. The right button is left
// to the context menu, and other events go on to the base class.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *label = qobject_cast<QLabel *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (label && OpenWindowButtons.contains(label) && mouse->button() == Qt::LeftButton) {
            BringFormsForward(label->property(kPropFormClass).toString());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::NoOtherWindowsOpen() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && !w->isModal() && IsOpenWindowCandidate(w))
            return false;
    return true;
}

// --- File and Help menus

void TfrmMain::FileMenuPopup()
{
    // Switching user or company is possible just while no other screen is open, because an open
    // screen belongs to the present session.
    const bool alone = NoOtherWindowsOpen();
    if (ui::TAction *switchUser = findAction(QStringLiteral("acSwitchUser"))) {
        if (TdmModule *dm = connectedModule()) {
            const int users = db::selectValue(*dm->IBDatabase, QStringLiteral("select count(*) from USERMASTER"), {},
                                              dm->ReadTransaction)
                                  .toInt();
            // With a single user in the table there is nobody to switch to, so the entry is
            // hidden.
            switchUser->setVisible(users != 1);
        }
        switchUser->setEnabled(alone);
    }
    if (ui::TAction *changeCompany = findAction(QStringLiteral("acChangeCompany"))) {
        // This routine sets the visibility itself and would override what the rights have set, so
        // the right is tested again.
        const bool granted = ActionGranted(changeCompany->name());
        changeCompany->setEnabled(alone && granted);
        // There must be at least two companies to choose from.
        changeCompany->setVisible(GetCompanyNameList().size() > 1 && granted);
    }
}

void TfrmMain::HelpMenuPopup()
{
    // Each help entry shows just when its file is there, tested at each opening of the menu.
    for (const auto &[name, file] : kHelpFiles)
        if (ui::TAction *action = findAction(QString::fromLatin1(name)))
            action->setVisible(QFile::exists(GetLocalHelpFilePath(QString::fromLatin1(file), false)));
    if (mnuMobilitySite)
        mnuMobilitySite->setVisible(HasHalvernSiteAnnouncement());
}

// --- shortcuts

void TfrmMain::ShowHighAlert(const QString &AlertText)
{
    // The severities run from 0 for low through 1 to 2 for high.
    ShowSeverityAlert(this, 2, AlertText);
}

void TfrmMain::ShowMedAlert(const QString &AlertText)
{
    ShowSeverityAlert(this, 1, AlertText);
}

void TfrmMain::ShowLowAlert(const QString &AlertText)
{
    ShowSeverityAlert(this, 0, AlertText);
}

void TfrmMain::StartUpTimerTimer()
{
    alertState().InsideEvent = false;
    StartUpTimer->stop();
    // Alerts held back since the start may now be shown.
    run().StartingUp = false;
    // A connection lost in the tasks and got back through Retry runs them
    // again; whatever they did, the start-up is over then and the bar goes.
    try {
        // Without a data module there is no connection to win back, so the tasks run directly.
        if (TdmModule *dm = dmModule())
            dm->RetryingAfterReconnect([this] { RunStartUpTasks(); });
        else
            RunStartUpTasks();
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        core::ShowMessageDialog(ExceptionText(e), core::MsgKind::Error, ui::BtnOK);
    }
    // The handlers above swallow the reported failures, so this is reached and the start-up bar
    // goes even if a task failed.
    EndStartupSequence();
    core::HideStartupProgress();
}

namespace {

// One task of the start-up: its caption on the start-up bar, then the task.
// A failure has been reported and the next task runs; a lost connection goes
// on to the caller, which runs the tasks again once it is back.
template <class Task> void runStartUpTask(const QString &caption, Task task)
{
    // The caption is set before the task runs, so a slow task can be recognised on the bar.
    core::SetStartupProgressText(caption);
    try {
        task();
    } catch (const db::Abort &) {
    } catch (const db::DbError &e) {
        // Handlers are tried in order, so this one stands before the general one. A lost
        // connection is passed on, because the remaining tasks would fail too and the caller can
        // repeat them all.
        if (e.kind() == db::ErrorKind::LostConnection)
            throw;
        core::ShowMessageDialog(ExceptionText(e), core::MsgKind::Error, ui::BtnOK);
    } catch (const std::exception &e) {
        core::ShowMessageDialog(ExceptionText(e), core::MsgKind::Error, ui::BtnOK);
    }
}

} // namespace

// The tasks run in this order and may start again from the first after a reconnection, so each of
// them must bear being repeated.
void TfrmMain::RunStartUpTasks()
{
    // Just administrators are told about a new release.
    if (run().IsAdministrator)
        runStartUpTask(QStringLiteral("Checking for updates..."), [] {
            QString release;
            if (CheckForNewRelease(release, false))
                ShowUpdateReminder(release);
        });
    runStartUpTask(QStringLiteral("Unread Announcements..."), [] {
        int unread = 0;
        // The button is updated when the count succeeded; otherwise it keeps its present look.
        if (CountUnreadAnnouncements(unread))
            UpdateAnnouncementButton(unread);
    });
    // The database raises the alerts that are due; they arrive as events.
    runStartUpTask(QStringLiteral("Alerts Check..."), [] { ExecuteStoredProcedure(QStringLiteral("CHECK_ALERTS")); });
    runStartUpTask(QStringLiteral("Failed Accounting Batches..."), [] {
        if (scriptHostInstalled())
            scriptHost().UpdateFailedBatchesButton();
    });
    runStartUpTask(QStringLiteral("Refreshing Local Help Files..."), [] { RefreshLocalHelpFiles(); });
}

QString TfrmMain::ShowShortcutsInquiry()
{
    // Starts empty, and ShortcutsClick ignores a blank answer, so nothing runs unless a shortcut
    // was chosen.
    QString chosen;
    commonHost().SelectFromSqlInquiry(
        QStringLiteral("select SYSUNIQUEID, SHORTCUT as \"Shortcut\", SYSTEMACTION as \"System Action\", "
                       "SCRIPTNAME as \"Script name\" from SYSTEMSHORTCUTS where USERNAME=:UN"),
        QStringLiteral("Your Shortcuts"), QStringLiteral("Shortcut"), 320, 440, run().CurrentUserName, chosen);
    return chosen;
}

void TfrmMain::ShortcutsClick()
{
    const QString chosen = ShowShortcutsInquiry();
    if (!chosen.trimmed().isEmpty())
        RunShortcut(chosen);
}

void TfrmMain::RunShortcut(const QString &shortcut)
{
    RunUserShortcut(shortcut);
}

// --- log-in script

void TfrmMain::LoginScriptTimerTimer()
{
    // Stopped first because the timer repeats and the script would otherwise be started every 2
    // seconds.
    LoginScriptTimer->stop();
    const QString name = coreSettings().LoginScriptName;
    if (name.trimmed().isEmpty())
        return;
    // A name that is no data screen is a script's.
    QString dataScreen;
    // The name is tried as a data screen first. If a script and a data screen share a name, the
    // data screen opens.
    if (dataScreenHost().GetCustomDataScreenScript(name, dataScreen))
        dataScreenHost().ShowDataScreen(dataScreen, name);
    else
        scriptHost().RunCustomScript(name, false, false, false);
}

// --- closing

bool TfrmMain::FormCloseQuery()
{
    // The refusals that need no answer come first, then the user is asked, and only after that are
    // screens closed. A user who says no therefore still has all screens open.
    if (IsPOSScreenOpen()) {
        core::ShowMessageDialog(QStringLiteral("Please close Point of Sale before attempting to exit"),
                                core::MsgKind::Information, ui::BtnOK);
        ShowFormByName(QStringLiteral("frmPOS"));
        return false;
    }
    if (AccLinkScriptRunning()) {
        core::ShowMessageDialog(
            QStringLiteral("Accounting Link Script is still running in background please wait for it to complete"),
            core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    // No separate help viewer runs here that would need telling to quit.
    QApplication::processEvents();
    // Everything before this leaves the session untouched, so stopping here has no effect on the
    // open screens.
    if (!ConfirmShutdown())
        return false;
    if (!CloseOpenScreens())
        return false;
    if (TdmModule *dm = dmModule()) {
        // The warning timers are stopped last, once nothing can refuse the closing any more;
        // otherwise a cancelled exit would leave them off.
        if (dm->ChangeCompanyWarn)
            dm->ChangeCompanyWarn->stop();
        if (dm->ChangeUserWarn)
            dm->ChangeUserWarn->stop();
    }
    // Our web requests open their connection per call: nothing stays open.
    QApplication::processEvents();
    return true;
}

bool TfrmMain::CloseOpenScreens()
{
    // Each screen closes as its own close does, asking about its pending
    // changes; one that stays open (its save failed, or the user kept it)
    // keeps the program running. A screen left open would keep the program
    // running after the main window too.
    QList<QPointer<QWidget>> open;
    // The windows are collected before the first is closed, because closing changes the list of
    // top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == this || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        // Inquiry forms are closed even when hidden.
        if (w->isVisible() || FormClassName(w) == QLatin1String("TfrmInquiry"))
            open << w;
    }
    for (const QPointer<QWidget> &w : std::as_const(open)) {
        // Closing one screen can delete another on the list; its guarded pointer is then null.
        if (!w)
            continue;
        const bool shown = w->isVisible();
        // A screen stops the exit if it was visible, refused to close and is still there. The
        // pointer is tested again because close may have deleted the form, and a hidden inquiry
        // cannot stop the exit.
        if (!w->close() && shown && w && w->isVisible()) {
            bringForward(w);
            return false;
        }
    }
    return true;
}

// The tiles belong to the desktop host. Without one this does nothing, and the same holds for the
// other routines that hand over to it.
void TfrmMain::LoadTiles(bool ResetCollection)
{
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->LoadTiles(ResetCollection);
}

void TfrmMain::EditFlexObject(const QString &Reference)
{
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->EditFlexObject(Reference);
}

void TfrmMain::LoadWorkflow(const QString &File)
{
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->LoadWorkflow(File);
}

void TfrmMain::SaveTileLayout()
{
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->SaveDesktopTiles();
}

// Called for clicks in the menus at all times, so it must ignore them outside the two assign
// modes.
void TfrmMain::RecordAssignedEntry(QAction *Entry)
{
    if (!Entry || !(WorkflowAssignMode || TileAssignMode))
        return;
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->RecordAssignedEntry(Entry);
}

// The desktop views are closed first, then the bar layout and the tiles are saved. It runs once
// nothing refuses the closing any more.
void TfrmMain::FormClose()
{
    if (DesktopHost *desktop = installedDesktopHost())
        desktop->CloseDesktopViews();
    SaveQuickLaunchLayout();
    SaveTileLayout();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // An orderly stop closes without asking.
    if (!TerminationRequested() && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Also covers an orderly stop, in which the layouts are still saved but no question is asked.
    try {
        FormClose();
    } catch (...) {
        // A layout that cannot be saved does not keep the program open.
    }
    event->accept();
}

// Counterpart of the hook set in InstallMainWindowServices: a log-in that finished before the
// window existed left a flag, and the timer is started here once there is a window. The flag is
// cleared first, so a second call does not start the script again.
void StartPendingLoginScript()
{
    TfrmMain *main = frmMain();
    if (!main || !run().LoginScriptPending)
        return;
    run().LoginScriptPending = false;
    main->LoginScriptTimer->start();
}

// Fills in the hooks through which other units use the main window without depending on its class.
// Most look up the window when they are called, so they can be installed before it exists and do
// no harm after it has gone.
void InstallMainWindowServices()
{
    RegisterAboutBox();
    // What the log-in asks of the main window, while there is one.
    LoginServices &login = loginServices();
    login.LoadQuickLaunchLayout = [](const QByteArray &layout) {
        if (TfrmMain *main = frmMain())
            main->LoadQuickLaunchLayout(layout);
    };
    login.ApplyUserActionRights = ApplyUserActionRights;
    login.LoadUserShortcuts = LoadUserShortcuts;
    // With no window yet the wish is kept in LoginScriptPending for StartPendingLoginScript.
    login.StartLoginScriptTimer = [] {
        if (TfrmMain *main = frmMain())
            main->LoginScriptTimer->start();
        else
            run().LoginScriptPending = true;
    };

    // What the dispatch and the action handlers ask of it.
    ActionDispatchServices &dispatch = actionDispatchServices();
    // Without a main window the answer is false, and actions run as usual.
    dispatch.WorkflowAssignMode = [] { return frmMain() && frmMain()->WorkflowAssignMode; };
    dispatch.TileAssignMode = [] { return frmMain() && frmMain()->TileAssignMode; };
    ActionHandlerServices &handlers = actionHandlerServices();
    handlers.CheckExclusiveDatabaseUse = CheckExclusiveDatabaseUse;
    handlers.SaveQuickLaunchLayout = [] {
        if (TfrmMain *main = frmMain())
            main->SaveQuickLaunchLayout();
    };
    // The flag is passed on as TakeCompanyColour, so true also gives the bar the colour of the
    // current company.
    handlers.UpdateMainInfoBar = [](bool reconnected) {
        if (TfrmMain *main = frmMain())
            main->UpdateMainInfoBar(reconnected);
    };
    handlers.StartDesktopTimers = [] {
        EnableAlertTimer();
        // The same 1500 milliseconds as the interval given to the DesktopViews timer in
        // buildTimers.
        StartDesktopViewsTimer(1500);
    };
}

} // namespace core
