/*
 * Builds the Items screen from declarations and then adds the behaviour they cannot express. Field
 * specs describe the Detail page and its pop-up panels, itemRules says when controls are enabled,
 * shown or recaptioned, and itemSpec hands both to the base screen with the list, the links and
 * the steps for a new code. The constructor then adds images, the revision editor, the panels and
 * the event handlers. A save passes through entryBeforePost, which may refuse it, and
 * entryAfterPost, which redraws the pictures and may start container creation. Controls are tied
 * together by name, so a name in a spec has to match its uses in the rules and handlers.
 */
#include "items/notespages.h"
#include "items/master/frmitemmaster.h"

#include "common/commonsettings.h"
#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "items/master/frmnewitemcode.h"
#include "items/master/itemmasterrules.h"
#include "items/master/itemrecord.h"
#include "items/itemsettings.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;
using K = ui::FieldKind;

const QString kModuleName = QStringLiteral("Items");
// Holds the one open form for ShowItemMaster and falls back to null when that form is destroyed.
QPointer<TfrmItemMaster> frmItemMaster;

// A top-level window of that form name, or the placeholder of its routine,
// is on the screen.
bool screenIsOpen(const QString &formName, const QString &routine)
{
    // Hidden windows do not count. A form that is still in memory but no longer visible is treated
    // as closed, which lets changeEvent drop its flag.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == formName)
            return true;
    // A placeholder is matched by the routine it stands for, since it need not carry the form name
    // tested above.
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        if (p->isVisible() && p->routine() == routine)
            return true;
    return false;
}

// --- the Detail page

const FormSpec kDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
        {.name = "edtItemCode", .field = "ITEMCODE", .caption = "Item Code", .maxLength = 50,
         .labelName = "lblItemCode", .boldLabel = true},
        lookupField("edtItemUnit", "ITEMUNIT", "Unit", 1002),
        wholeRow(editField("edtDescription", "ITEMDESCRIPTION", "Description", 100)),
        editField("edtBarcode", "ITEMBARCODE", "Barcode", 50),
        comboField("cbxItemStatus", "ITEMSTATUS", "Status", "ITEM_STATUS")}}}},
    {.name = "tsSettings", .caption = "Settings", .tabs = "pcSettings", .groups = {{.name = "grpSettings", .fields = {
        lookupField("edtCategory", "ITEMCATEGORY", "Category", 1026),
        lookupField("edtSubCategory", "ITEMSUBCATEGORY", "Sub Category", 3011, "DS1;qryMasterEntry_;ITEMCATEGORY;"),
        lookupField("edtPricingGroup", "PRICINGGROUP", "Pricing Group", 1025),
        lookupField("edtAnalysisGroup", "ANALYSISGROUP", "Analysis Group", 1027),
        lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
        comboField("cbxSupplyMethod", "SUPPLYMETHOD", "Default Supply Method", "SUPPLY_METHOD")}}}},
    {.name = "tsManufInfo", .caption = "Manuf Info", .tabs = "pcSettings", .groups = {{.name = "grpManufInfo", .fields = {
        lookupField("edtManufacturer", "MANUFACTURER", "Manufacturer", 1124),
        lookupField("edtBrand", "BRANDNAME", "Brand", 3012, "DS1;qryMasterEntry_;MANUFACTURER;"),
        editField("edtModel", "MODELNAME", "Model", 50),
        wholeRow(editField("edtWebLink", "ITEMSPECIFICATIONLINK", "Web Link", 255)),
        wholeRow(editField("edtRTFPath", "RTFFILEPATH", "RTF Path", 255))}}}},
    {.name = "tsAdditional", .caption = "Additional", .tabs = "pcSettings", .groups = {{.name = "grpAdditional", .fields = {
        fieldOf(K::AdditionalFields, "cvAdditionalFields", QString())}}}},
    {.name = "tsOrderDims", .caption = "Order Dims", .tabs = "pcSettings", .groups = {{.name = "grpOrderDims", .fields = {
        checkField("chbxUseLength", "QTYDIMLENGTH", "Use Length"),
        checkField("chbxLengthFixed", "QTYDIMLENGTHFIXED", "Fixed"),
        besidePrevious(editField("edtLengthValue", "QTYDIMLENGTHVALUE", QString())),
        checkField("chbxUseWidth", "QTYDIMWIDTH", "Use Width"),
        checkField("chbxWidthFixed", "QTYDIMWIDTHFIXED", "Fixed"),
        besidePrevious(editField("edtWidthValue", "QTYDIMWIDTHVALUE", QString())),
        checkField("chbxUseDepth", "QTYDIMDEPTH", "Use Depth"),
        checkField("chbxDepthFixed", "QTYDIMDEPTHFIXED", "Fixed"),
        besidePrevious(editField("edtDepthValue", "QTYDIMDEPTHVALUE", QString())),
        checkField("chbxUsePackSize", "QTYDIMPACKSIZE", "Use Pack Size"),
        buttonField("btnPackSizes", "Enter Pack Sizes"),
        editField("edtConversionFactor", "QTYDIMCONVFACTOR", "Conversion Factor")}}}},
    {.name = "tsBudget", .caption = "Budget", .tabs = "pcSettings", .groups = {{.name = "grpBudget", .fields = {
        wholeRow(lookupField("edtBudgetCode", "BUDGETREPRESENTATIVECODE", "Representative Code for Budgets", 1004))}}}},
    {.name = "tsTimes", .caption = "Times", .tabs = "pcSettings", .groups = {{.name = "grpTimes", .fields = {
        checkField("chbxOverridePickTime", "OVERRIDEPICKTIME", "Override Pick Time"),
        checkField("chbxMultipleByQty", "MULTIPLEBYQTY", "Multiple Pick Time by Qty"),
        editField("edtPickMinutes", "PICKTIMEINMINUTES", "Pick Minutes"),
        lookupField("edtSetupGroup", "SETUPGROUP", "Setup Group", 1220)}}}},
    {.name = "pnlGroups", .groups = {
        {.name = "grpSalesSettings", .caption = "Item Sales Settings", .fields = {
            checkField("chbxWarrantyApplies", "WARRANTYAPPLIES", "Sales Warranty Applies"),
            labelled(lookupField("edtWarrantyCode", "WARRANTYCODE", "Warranty", 1032), "lblWarrantyCode"),
            checkField("chbxCreateCustAsset", "CREATECUSTASSET", "Create Customer Asset"),
            buttonField("btnCustomerAssetOptions", "Customer Asset Options"),
            checkField("chbxAddOnSalesApply", "ADDONSALESAPPLY", "Add-On Sales Apply"),
            buttonField("btnAddOnSales", "Add-On Sales"),
            labelled(comboField("cbxConfiguredBy", "CUSTOMSTYLE", "Configured By", "CONFIGURED_BY"), "lblConfiguredBy"),
            buttonField("btnConfiguredItemCode", "Configured Item Code")}},
        {.name = "grpInventoryInformation", .caption = "Inventory Information", .fields = {
            readOnlyField("edtOnhandQty", "ONHANDQTY", "Onhand Qty"),
            besidePrevious(buttonField("btnAvailability", "Availability")),
            readOnlyField("edtSupplyQty", "SUPPLYQTY", "Supply Qty"),
            labelled(editField("edtReorderLevel", "REORDERLEVEL", "Level (Qty)"), "lblReorderLevel"),
            readOnlyField("edtDemandQty", "DEMANDQTY", "Demand Qty"),
            labelled(editField("edtReorderQty", "REORDERQTY", "ReOrder Qty"), "lblReorderQty"),
            editField("edtReorderMultiple", "REORDERMULTIPLE", "Qty Multiple"),
            editField("edtLeadTime", "LEADTIME", "Lead Time"),
            comboField("cbxReorderBasis", "REORDERBASIS", "ReOrder Basis", "REORDER_BASIS"),
            lookupField("edtPrimarySupplier", "PRIMARYSUPPLIER", "Primary Supplier", 1001),
            comboField("cbxSourcedBy", "SOURCEDBY", "Sourced By", "SOURCED_BY"),
            wholeRow(buttonField("btnAdditionalInventorySettings", "Additional Inventory Settings")),
            editField("edtSellPrice", "STDSELLPRICE", "Sell Price"),
            editField("edtSellPriceIncTax", "STDSELLPRICEINCTAX", "SP (inc Tax)"),
            labelled(editField("edtBuyPrice", "STDBUYPRICE", "Buy Price"), "lblBuyPrice"),
            buttonField("btnPricing", "Pricing"),
            besidePrevious(buttonField("btnCosting", "Costing")),
            wholeRow(checkField("chbxActualCosting", "ACTUALCOSTING", "Actual Costing is used")),
            checkField("chbxPriceFromReceiptCost", "PRICEFROMRECEIPTCOST", "Calculate Sell Price from Receipt Cost for Jobs"),
            labelled(editField("edtReceiptCostMarkup", "RECEIPTCOSTMARKUP", "Markup"), "lblReceiptCostMarkup"),
            fieldOf(K::Label, "imgMobilityImage", QString(), "Mobility Image")}},
        {.name = "grpInventoryTracking", .caption = "Inventory Tracking", .fields = {
            checkField("chbxSerialTracked", "SERIALTRACKED", "Serial No"),
            checkField("chbxSerialKit", "SERIALKIT", "Serial Kit"),
            labelled(lookupField("edtKitList", "SERIALKITLISTCODE", "Kit List", 1071), "lblKitList"),
            onNewRow(checkField("chbxExpiryTracked", "EXPIRYTRACKED", "Expiry Date")),
            onNewRow(checkField("chbxRevisionTracked", "REVISIONTRACKED", "Revision No")),
            labelled(lookupField("edtCurrentRevision", "CURRENTREVISION", "Current", 0), "lblCurrentRevision"),
            checkField("chbxBatchTracked", "BATCHTRACKED", "Batch No"),
            besidePrevious(buttonField("btnBatches", "Batches")),
            checkField("chbxBatchRequiresQC", "BATCHREQUIRESQC", "Batch Requires QC"),
            checkField("chbxColourTracked", "COLOURTRACKED", "Colour"),
            besidePrevious(buttonField("btnColours", "Colours")),
            checkField("chbxGradeTracked", "GRADETRACKED", "Grade"),
            besidePrevious(buttonField("btnGrades", "Grades")),
            checkField("chbxSizeTracked", "SIZETRACKED", "Size"),
            besidePrevious(buttonField("btnSizes", "Sizes")),
            onNewRow(checkField("chbxContainerBatchNonMix", "CONTAINERBATCHNONMIX", "Prevent Container Batch Mixing")),
            checkField("chbxUseVirtualContainer", "USEVIRTUALCONTAINER", "Use Virtual Container"),
            lookupField("edtContainerContentGroup", "CONTAINERCONTENTGROUP", "Container Content Group", 1259)}}}},
} + NotesPages({.generalPage = "tsItemNotes", .generalMemo = "memItemNotes", .generalField = "ITEMNOTES",
                  .messageLength = 255, .messages = {"Sales", "Purchase", "Job", "Assembly"}})};

// --- the pop-up panels
const GroupSpec kAdditionalInventorySettings{.name = "pnlAdditionalInventorySettings", .fields = {
    comboField("cbxABCClass", "ABCCLASS", "ABC Classification", "ABC_CLASS"),
    editField("edtCycleCode", "CYCLECODE", "Cycle Count Code", 10),
    checkField("chbxAlternateAvailable", "ALTERNATEAVAILABLE", "Alternate Item Available"),
    lookupField("edtAlternateItemCode", "ALTERNATEITEMCODE", QString(), 1004),
    wholeRow(fieldOf(K::Label, "lblIssue", QString())),
    // A location's lookup takes its warehouse from the edit named like it
    // with "Warehouse" in place of "Location".
    lookupField("edtIssueWarehouse", "DEFAULTISSUEWHOUSE", "Default Warehouse", 1059),
    lookupField("edtIssueLocation", "DEFAULTISSUELOCATION", "Default Location", 1003),
    wholeRow(fieldOf(K::Label, "lblReceipt", QString())),
    lookupField("edtReceiptWarehouse", "DEFAULTRECEIPTWHOUSE", "Default Warehouse", 1059),
    lookupField("edtReceiptLocation", "DEFAULTRECEIPTLOCATION", "Default Location", 1003),
    fieldOf(K::Date, "dteIntroDate", "INTRODATE", "Introduction Date"),
    editField("edtDutyPercent", "DUTYPERCENT", "Duty %"),
    wholeRow(checkField("chbxNoNegativeStock", "NONEGATIVESTOCK", "Prevent Negative Stock for this Item")),
    wholeRow(checkField("chbxBackflush", "BACKFLUSHAORECEIPTS", "Backflush Issues on Assembly Receipt")),
    checkField("chbxExcludeFromWeb", "EXCLUDEFROMWEB", "Exclude from Web"),
    checkField("chbxExcludeFromPOS", "EXCLUDEFROMPOS", "Exclude from POS"),
    checkField("chbxPurchaseWarranty", "PURCHASEWARRANTYAPPLIES", "Purchase Warranty Applies"),
    lookupField("edtPurchaseWarrantyCode", "PURCHASEWARRANTYCODE", QString(), 1032),
    wholeRow(checkField("chbxItemSuperseded", "ITEMSUPERSEDED", "Item has been Superceded")),
    lookupField("edtSupersessionCode", "SUPERSESSIONCODE", "Supersession Code", 1004),
    onNewRow(checkField("chbxSegmentedBarcode", "POSSEGMENTEDBARCODE", "Segmented POS Barcodes")),
    checkField("chbxMultiScan", "MULTISCAN", "Single Scan Picking"),
    lookupField("edtPickingClass", "PICKINGCLASS", "Picking Class", 1242),
    fieldOf(K::Spin, "spnPickingSequence", "PICKINGSEQUENCE", "Picking Seq"),
    wholeRow(checkField("chbxIncludeInBtoB", "INCLUDEINBTOB", "Include in Mobility B2B"))}};

// The service plan edit follows CREATEASSETSCHEDULE, and the controls from the recurring period
// down to the reading value follow CREATEASSETRECURRING. itemRules refers to them by the names
// given here, so a renamed control also has to be renamed there.
const GroupSpec kCustomerAssetOptions{.name = "pnlCustomerAssetOptions", .fields = {
    lookupField("edtAssetType", "ASSETTYPE", "Asset Type", 1106),
    onNewRow(checkField("chbxCreateAssetSchedule", "CREATEASSETSCHEDULE", "Create Service Schedule from Plan")),
    lookupField("edtServicePlan", "SERVICEPLANCODE", QString(), 1080),
    wholeRow(checkField("chbxCreateAssetRecurring", "CREATEASSETRECURRING", "Create Recurring Schedule Rule")),
    comboField("cbxRecurringPeriod", "RECURRINGPERIOD", "Frequency Period", "FREQUENCY_PERIOD"),
    fieldOf(K::Spin, "spnRecurringFrequency", "RECURRINGFEQUENCY", "Frequency"),
    lookupField("edtTemplateCode", "TEMPLATECODE", "Template Code", 1058),
    lookupField("edtJobType", "JOBTYPE", "Job Type", 1049),
    checkField("chbxNearestWorkDay", "NEARESTWORKDAY", "Nearest Working Day"),
    comboField("cbxPredictiveStyle", "PREDICTIVESTYLE", "Predictive Style", "PREDICTIVE_STYLE"),
    lookupField("edtReadingType", "READINGTYPE", "Reading Type", 1167),
    editField("edtReadingValue", "READINGVALUE", "Reading Value")}};

// Reached through btnConfiguredItemCode, which is shown under the same isConfigured test that
// hides this panel when the item stops being a configured one.
const GroupSpec kConfiguredItemCode{.name = "pnlConfiguredItemCode", .fields = {
    wholeRow(checkField("chbxConfiguredTemplate", "CONFIGUREDITEMTEMPLATE",
                        "New codes are automatically generated using this code as a template")),
    comboField("cbxCodeStructure", "CONFIGUREDITEMCODESTRUCTURE", "Generated Code Structure", "CODE_STRUCTURE")}};

using common::OpenLink;
// Takes the link by value and returns the changed copy, so it can wrap an OpenLink call inside the
// list in itemSpec. Links given the same subMenuName belong to one submenu; revisions, batches,
// grades, sizes and colours share this one.
common::LinkAction traceability(common::LinkAction l)
{
    l.subMenu = QStringLiteral("Item Traceability");
    l.subMenuName = QStringLiteral("mnuItemTraceability");
    return l;
}
// Builds the arguments for routines that serve several kinds of owner. For item A1,
// ownedBy("Item", code) gives {"Item", "A1"}, and the images link appends its mode to make
// {"Item", "A1", 0}.
QVariantList ownedBy(const char *kind, const QString &code) { return {QLatin1String(kind), code}; }

// --- the rules of the Detail page
QString textOf(db::DataSet &d, const char *field) { return d.fieldByName(QLatin1String(field)).asString(); }
bool isCustom(db::DataSet &d) { return textOf(d, "SOURCEDBY") == QLatin1String("Custom"); }
// Anything but "Manual" counts as configured, a blank style included: SOURCEDBY "Custom" with an
// empty CUSTOMSTYLE gives true, while "Custom" with "Manual" gives false. For an item that is not
// custom-sourced the style does not matter.
bool isConfigured(db::DataSet &d) { return isCustom(d) && textOf(d, "CUSTOMSTYLE") != QLatin1String("Manual"); }
// A blank basis is stored as the column's default, "Fixed Qty".
bool isFixedBasis(db::DataSet &d) { return QStringList{"", "Fixed Qty"}.contains(textOf(d, "REORDERBASIS")); }

// Runs once for each form, from itemSpec. What is read here outside a predicate, such as the
// container flag, the locked list and the withoutRecord values, stays fixed for that form, while
// the predicates look at the settings or the record when they are called.
QList<EnablingRule> itemRules()
{
    QList<EnablingRule> rules;
    // The code and the unit are given once, when the item is made.
    rules << enabledWhileNew({"edtItemCode", "edtItemUnit"});
    // Each field that means something only while a box is ticked.
    const std::pair<QStringList, const char *> follows[] = {
        {{"edtWarrantyCode", "lblWarrantyCode"}, "WARRANTYAPPLIES"},
        {{"edtAlternateItemCode"}, "ALTERNATEAVAILABLE"},
        {{"edtServicePlan"}, "CREATEASSETSCHEDULE"},
        {{"btnCustomerAssetOptions"}, "CREATECUSTASSET"},
        {{"btnAddOnSales"}, "ADDONSALESAPPLY"},
        {{"edtReceiptCostMarkup", "lblReceiptCostMarkup"}, "PRICEFROMRECEIPTCOST"},
        {{"edtLengthValue"}, "QTYDIMLENGTHFIXED"},
        {{"edtWidthValue"}, "QTYDIMWIDTHFIXED"},
        {{"edtDepthValue"}, "QTYDIMDEPTHFIXED"},
        {{"cbxRecurringPeriod", "edtTemplateCode", "edtJobType", "spnRecurringFrequency", "chbxNearestWorkDay",
          "cbxPredictiveStyle", "edtReadingType", "edtReadingValue"},
         "CREATEASSETRECURRING"},
        {{"edtCurrentRevision", "lblCurrentRevision"}, "REVISIONTRACKED"},
        {{"chbxSerialKit"}, "SERIALTRACKED"},
        {{"edtKitList", "lblKitList"}, "SERIALKIT"},
        {{"btnBatches"}, "BATCHTRACKED"},
        {{"btnSizes"}, "SIZETRACKED"},
        {{"btnColours"}, "COLOURTRACKED"},
        {{"btnGrades"}, "GRADETRACKED"}};
    // Each pair depends on its own field alone. SERIALTRACKED governs the Serial Kit box and
    // SERIALKIT governs the kit list, so the kit list does not look at SERIALTRACKED itself.
    for (const auto &[targets, field] : follows)
        rules << enabledWhileSet(targets, QLatin1String(field));
    // A tracking kind that carries containers has no screen of its own values.
    rules << EnablingRule{.targets = {"btnGrades"}, .effect = RuleEffect::Show,
                          .predicate = [](db::DataSet &) { return !IsGradeUsedForContainers(); },
                          .withoutRecord = !IsGradeUsedForContainers()};
    rules << EnablingRule{.targets = {"btnColours"}, .effect = RuleEffect::Show,
                          .predicate = [](db::DataSet &) { return !IsColourUsedForContainers(); },
                          .withoutRecord = !IsColourUsedForContainers()};
    // Stock locks the tracking flags, except the one that serves container
    // tracking.
    const QString container = ContainerTrackingFlag();
    // The check box names are built from the kinds. If the container flag is GRADETRACKED, "Grade"
    // becomes GRADETRACKED and is skipped, and the other six, such as chbxSerialTracked, are
    // locked. A flag that matches no kind leaves all seven in the list.
    QStringList locked;
    for (const char *kind : {"Serial", "Revision", "Batch", "Grade", "Expiry", "Colour", "Size"})
        if (QString::fromLatin1(kind).toUpper() + QStringLiteral("TRACKED") != container)
            locked << QStringLiteral("chbx%1Tracked").arg(QLatin1String(kind));
    rules << EnablingRule{.targets = locked,
                          .predicate = [](db::DataSet &d) {
                              // True means the boxes may be changed. The tests run from cheap to
                              // costly: a new record or a blank code answers at once, and
                              // ItemHasInventory is asked only for an existing item with a code.
                              const QString code = textOf(d, "ITEMCODE");
                              return d.state() == db::DataSetState::Insert || code.trimmed().isEmpty()
                                  || !ItemHasInventory(code);
                          },
                          .withoutRecord = true};
    // Configured items: the style only for custom-sourced ones, the code's
    // panel only for those not configured by hand.
    rules << EnablingRule{.targets = {"lblConfiguredBy", "cbxConfiguredBy"}, .effect = RuleEffect::Show,
                          .fields = {"SOURCEDBY"}, .predicate = isCustom};
    rules << EnablingRule{.targets = {"btnConfiguredItemCode"}, .effect = RuleEffect::Show,
                          .fields = {"SOURCEDBY", "CUSTOMSTYLE"}, .predicate = isConfigured};
    rules << EnablingRule{.targets = {"pnlConfiguredItemCode"}, .effect = RuleEffect::Apply,
                          .fields = {"SOURCEDBY", "CUSTOMSTYLE"}, .predicate = isConfigured,
                          .apply = [](QObject *panel, bool on) {
                              // The rule closes the panel but does not open it; opening belongs to
                              // the button wired in buildPopupPanels. A panel left open is hidden
                              // when the source or style changes so that its fields no longer
                              // apply.
                              if (!on)
                                  static_cast<QWidget *>(panel)->hide();
                          }};
    // A blank basis or "Fixed Qty" gives "Level (Qty)" and "ReOrder (Qty)"; any other basis gives
    // the "(Days)" captions. The two labels exist under these names because kDetail wraps their
    // edits in labelled().
    rules << captionFollows("lblReorderLevel", {"REORDERBASIS"}, isFixedBasis, "Level (Qty)", "Level (Days)")
          << captionFollows("lblReorderQty", {"REORDERBASIS"}, isFixedBasis, "ReOrder (Qty)", "ReOrder (Days)");
    // Purchasing restricted to the item's buy-price suppliers: only those
    // are offered.
    rules << EnablingRule{.targets = {"edtPrimarySupplier"}, .effect = RuleEffect::Apply,
                          .fields = {"RESTRICTPURCHASING"},
                          .predicate = [](db::DataSet &d) { return d.fieldByName("RESTRICTPURCHASING").asBool(); },
                          .apply = [](QObject *target, bool restricted) {
                              auto *supplier = static_cast<ui::TButtonEdit *>(target);
                              // Tag and captions are both set on each run, in either direction.
                              // When the restriction is lifted the edit goes back to 1001, its
                              // value in kDetail, and loses the ITEMCODE link; setting them only
                              // for the restricted case would leave the narrowed lookup behind.
                              supplier->setTag(restricted ? 3005 : 1001);
                              supplier->buttonCaptions = {
                                  restricted ? QStringLiteral("DS1;qryMasterEntry_;ITEMCODE;") : QString(), QString()};
                          }};
    return rules;
}

} // namespace

// ------------------------------------------------------------------- form

common::RecordScreenSpec TfrmItemMaster::itemSpec()
{
    // Evaluated as the argument of the base constructor, before this form's own members are
    // constructed. The body therefore reads no member; the lambdas keep the this pointer and use
    // the members when they are called later.
    common::RecordScreenSpec s{.formName = "frmItemMaster", .caption = "Items"};
    s.list = common::MasterList(
        QStringLiteral("ITEMMASTER"),
        QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE from ITEMMASTER order by ITEMCODE"),
        {{"ITEMCODE", "Item Code", 120}, {"ITEMDESCRIPTION", "Description", 300}, {"ITEMUNIT", "Unit", 70},
         {"ITEMSTATUS", "Status", 90}, {"ITEMBARCODE", "Barcode", 130}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Obsolete Status"),
                                     QStringLiteral("ITEMSTATUS<>'Obsolete'"));
    s.detail = kDetail;
    s.codeField = QStringLiteral("ITEMCODE");
    s.additionalModule = kModuleName;
    s.rules = itemRules();
    s.listAfterCancelledInsert = true;
    s.reportsAction = QStringLiteral("acBTNItemsReports");
    s.reportsMenu = QStringLiteral("pumnuItemsReports");
    // The action names are also the keys that the buttons in bindEvents look up, so a renamed
    // action has to be renamed there too. Pack sizes stay out of the menu and are reached from
    // btnPackSizes. A link with its own lambda replaces the argument list, for routines that need
    // more than the code or a different order.
    s.links = {
        OpenLink("acItemProperties", "Item Properties", "ShowItemProperties"),
        OpenLink("acItemDocuments", "Item Documents", "ViewDocuments", [](auto &c) { return ownedBy("Item", c); }),
        OpenLink("acItemImages", "Item Images", "ViewImages",
             [](auto &c) { return ownedBy("Item", c) << 0; }), // the images of the record, mode 0
        OpenLink("acItemNotes", "Item History Notes", "ShowHistoryNotes", [](auto &c) { return ownedBy("Item", c); }),
        OpenLink("acItemMobilityandWeb", "Item Mobility and Web", "ShowItemMobilityAndWeb"),
        OpenLink("acItemHazards", "Item Hazards", "ShowItemHazards"),
        traceability(OpenLink("acItemRevisions", "Item Revisions", "ShowItemRevisions")),
        traceability(OpenLink("acItemBatches", "Item Batches", "ShowItemBatches")),
        traceability(OpenLink("acItemGrades", "Item Grades", "ShowItemGrades")),
        traceability(OpenLink("acItemSizes", "Item Sizes", "ShowItemSizes")),
        traceability(OpenLink("acItemColours", "Item Colours", "ShowItemColours")),
        // The quantities of an item are of kind 5.
        OpenLink("acItemQuantities", "Item Quantities", "ShowQuantities", [](auto &c) { return QVariantList{5, c}; }),
        OpenLink("acItemMarketCodes", "Item Market Codes", "ShowItemMarketCodes"),
        OpenLink("acItemNutrition", "Item Nutrition", "ShowItemNutrition"),
        OpenLink("acItemShipperLabels", "Item Shipper Labels", "ShowItemShipperLabels"),
        OpenLink("acItemUnitConversions", "Item Units", "ShowItemUnits"),
        OpenLink("acItemSiteMaster", "Item Site Master", "ShowItemSiteMaster"),
        OpenLink("acItemSiteSettings", "Item Site Settings", "ShowItemSiteSettings"),
        OpenLink("acItemCustomers", "Item Customers", "ShowItemCustomers"),
        OpenLink("acItemDimensions", "Item Dimensions", "ShowItemDimensions"),
        OpenLink("acItemBarcodes", "Item Barcodes", "ShowItemBarcodes"),
        OpenLink("acItemAddOnSales", "Item Add-On Sales", "ShowItemAddOnSales"),
        OpenLink("acItemForecast", "Item Forecast", "ShowItemForecast"),
        OpenLink("acItemPricing", "Item Pricing", "ShowItemPricing", [this](auto &c) {
            // Noted while the arguments are being built, which is when the link is run. From then
            // on changeEvent reads the record again as this window becomes active, because the
            // pricing screen may have changed it.
            m_pricingOpened = true;
            return QVariantList{c};
        }),
        OpenLink("acItemCosting", "Item Costing", "ShowItemCosting", [this](auto &c) {
            m_costingOpened = true;
            return QVariantList{c};
        }),
        OpenLink("acItemMarkups", "Item Markups", "ShowItemMarkups"),
        OpenLink("acInventoryAvailability", "Inventory Availability", "ShowInventoryAvailability",
             [](auto &c) { return QVariantList{c, QString()}; }),
        OpenLink("acBillsofMaterial", "Bills of Material", "ShowBillsOfMaterial"),
        OpenLink("acWhereUsedInquiry", "Where Used Inquiry", "ShowWhereUsed", [](auto &c) { return ownedBy("Item Code", c); }),
        {.action = "acItemCategories"},
        {.action = "acAnalysisGroups"},
        {.action = "acItemPackSizes", .caption = "Enter Pack Sizes", .routine = "ShowItemPackSizes", .inMenu = false},
    };
    s.askNewCode = [this] {
        // The base screen's answer has room for acceptance, the new code and the code to copy
        // from. The whole answer is kept in m_lastAnswer so that the copy step can still read the
        // four choices about pricing, add-on sales and forecast; each new question replaces it.
        m_lastAnswer = std::make_unique<NewItemCodeAnswer>(AskNewItemCode());
        return common::NewCodeAnswer{m_lastAnswer->Accepted, m_lastAnswer->NewItemCode, m_lastAnswer->CopiedFromItemCode};
    };
    s.copy = [this](const common::NewCodeAnswer &a) {
        // Relies on askNewCode having run before, since m_lastAnswer is empty until then. The
        // codes come from the argument and the four choices from the stored answer, so both have
        // to belong to the same question.
        const NewItemCodeAnswer &o = *m_lastAnswer;
        CopyItem(a.code.trimmed(), a.copyFrom.trimmed(), o.IncCustPricing, o.IncSuppPricing, o.IncAddOnSales,
                 o.IncForecast);
    };
    s.defaults = [this](db::DataSet &entry, const QString &code) {
        ApplyNewItemDefaults(entry, code);
        // The code is already known at this point, and the unit can be entered only while the
        // record is new, so typing starts there.
        w("edtItemUnit")->setFocus();
    };
    return s;
}

TfrmItemMaster::TfrmItemMaster(QWidget *parent) : TRecordScreen(itemSpec(), parent)
{
    // The :ITEMCODE parameter is supplied by the master source set below, so the pictures follow
    // the item in the entry dataset. The query is not opened here; updateImage opens it when
    // pictures are first needed.
    qryItemImages_ = addDataSet(
        QStringLiteral("qryItemImages_"),
        {.selectSql = QStringLiteral("select SYSUNIQUEID, IMAGENAME, IMAGEFILE from IMAGEMASTER where IMAGETYPE='Item' "
                                     "and LINKEDTO=:ITEMCODE order by IMAGENAME")});
    qryItemImages_->setMasterSource(qryMasterEntry_);
    resize(1180, 780);
    // The order matters. The base constructor has already made the controls of kDetail, which
    // buildExtras and bindEvents look up by name, while the controls of the pop-up panels exist
    // only after buildPopupPanels.
    buildExtras();
    buildPopupPanels();
    bindEvents();
    // The pop-up panels' fields are there now.
    rules()->apply();
    recordShown();
}

TfrmItemMaster::~TfrmItemMaster()
{
    // The editor item was registered by its raw address and its functions hold this form. The
    // destructor body runs before the unique_ptr member frees the item, so it is taken out of the
    // registry while it still exists.
    if (m_revisionEditor)
        ui::unregisterButtonEditorItem(m_revisionEditor.get());
}

// ----------------------------------------------------------------- building

void TfrmItemMaster::buildExtras()
{
    auto *web = w<QLineEdit>("edtWebLink");
    // The icon sits inside the edit at its trailing edge, and it opens the link stored in the
    // entry record, not the text of the edit.
    QAction *open = web->addAction(style()->standardIcon(QStyle::SP_DirLinkIcon), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("actOpenWebLink"));
    open->setToolTip(QStringLiteral("Open"));
    connect(open, &QAction::triggered, this, [this] { openWebLink(); });
    QAction *browse = w<QLineEdit>("edtRTFPath")->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                                            QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("actBrowseRTFPath"));
    connect(browse, &QAction::triggered, this, [this] { chooseRtfFile(); });

    auto *mobility = w<QLabel>("imgMobilityImage");
    // The fixed size is also the frame that updateMobilityImage scales to. Without it the label
    // could grow or shrink with the picture set in it, and the next picture would be scaled to a
    // different box.
    mobility->setFixedSize(96, 96);
    mobility->setFrameShape(QFrame::StyledPanel);
    mobility->setAlignment(Qt::AlignCenter);

    // The last four memos belong to the messages listed for NotesPages in kDetail. A message added
    // there gets the common texts only if its memo is named here as well.
    for (const char *memo : {"memItemNotes", "memSalesNotes", "memJobNotes", "memPurchaseNotes", "memAssemblyNotes"})
        common::OfferCommonTexts(w<ui::TDBMemo>(memo));

    // The current revision: a revision of this item only, picked from its
    // list or typed.
    m_revisionEditor = std::make_unique<ui::ButtonEditorItem>();
    m_revisionEditor->name = QStringLiteral("ItemMasterCurrentRevision");
    // Button 1 opens the revisions screen for the item, and the other one picks a revision from a
    // list; revisionButtonClick tells them apart by the index.
    m_revisionEditor->buttons = 2;
    m_revisionEditor->buttonCaptions = {QString(), QString()};
    m_revisionEditor->buttonClick = [this](ui::TButtonEdit &e, int button) { revisionButtonClick(e, button); };
    // Returning true refuses the typed text and supplies the message. An accepted value may come
    // back changed, because revisionRefused replaces it with the spelling stored in the table.
    m_revisionEditor->validate = [this](ui::TButtonEdit &e, QString &value, QString &error) {
        return revisionRefused(e, value, error);
    };
    m_revisionEditor->enter = [this](ui::TButtonEdit &e) {
        if (!common::commonSettings().UseEditLookupItems)
            return;
        // The list is read again each time the edit is entered, so it belongs to the item now
        // shown and includes revisions added meanwhile. The values arrive as one text with line
        // breaks: "A\r\nB\r\n" gives A and B. SkipEmptyParts makes an item without revisions yield
        // an empty list instead of one blank entry.
        core::RunHandler([&] {
            e.setLookupItems(core::GetFieldValueList(QStringLiteral("ITEMREVISIONS"), QStringLiteral("REVISIONNO"),
                                                       QStringLiteral("REVISIONNO"), QStringLiteral("ITEMCODE=:ITEMCODE"),
                                                       QString(), 0,
                                                       {{QStringLiteral("ITEMCODE"), common::EntryText(qryMasterEntry_, "ITEMCODE")}})
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
        });
    };
    // Registration comes first because the edit then asks for the item by its name.
    ui::registerButtonEditorItem(m_revisionEditor.get());
    auto *revision = w<ui::TButtonEdit>("edtCurrentRevision");
    revision->buttonCaptions.clear();
    revision->setRepositoryItem(m_revisionEditor->name);
    revision->setMaxLength(10);
    // Routes the edit's events through eventFilter, which acts on a double click.
    revision->installEventFilter(this);

    // The images of the item on the right-hand panel of the wide layout.
    auto *images = new QWidget(pcRightPanel);
    images->setObjectName(QStringLiteral("tsItemImages"));
    auto *column = new QVBoxLayout(images);
    auto *picture = new QLabel(images);
    picture->setObjectName(QStringLiteral("imgItem"));
    picture->setAlignment(Qt::AlignCenter);
    // showImageOfRow scales to the label's current size, so the minimum keeps a usable area even
    // before a picture has been set.
    picture->setMinimumSize(120, 120);
    column->addWidget(picture, 1);
    auto *nav = new QWidget(images);
    nav->setObjectName(QStringLiteral("pnlImageNavigator"));
    auto *row = new QHBoxLayout(nav);
    row->addStretch(1);
    // bindEvents finds these buttons by name and also takes the direction from the name, so the
    // names have to agree in both places.
    for (const auto &[name, arrow] : {std::pair{"btnPriorImage", Qt::LeftArrow}, std::pair{"btnNextImage", Qt::RightArrow}}) {
        auto *b = new QToolButton(nav);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(arrow);
        row->addWidget(b);
    }
    row->addStretch(1);
    column->addWidget(nav);
    pcRightPanel->insertTab(0, images, QStringLiteral("Item Images"));
    pcRightPanel->setCurrentIndex(0);
}

void TfrmItemMaster::buildPopupPanels()
{
    // The group's name becomes the panel's name, which is how the button table below and the rule
    // for pnlConfiguredItemCode find it. The form is the parent, so Qt deletes the panels with it.
    for (const GroupSpec *g : {&kAdditionalInventorySettings, &kCustomerAssetOptions, &kConfiguredItemCode})
        builder().fillGroup(*g, new ui::TPopupPanel(g->name, this));
    // Both labels are declared without a caption or a field. Their headings can be set only now,
    // after fillGroup has made them.
    w<QLabel>("lblIssue")->setText(QStringLiteral("Issue"));
    w<QLabel>("lblReceipt")->setText(QStringLiteral("Receipt"));
    // A panel drops down under its button.
    const std::pair<const char *, const char *> panels[] = {
        {"btnAdditionalInventorySettings", "pnlAdditionalInventorySettings"},
        {"btnCustomerAssetOptions", "pnlCustomerAssetOptions"},
        {"btnConfiguredItemCode", "pnlConfiguredItemCode"}};
    for (const auto &[button, panel] : panels) {
        auto *b = w<QPushButton>(button);
        auto *p = static_cast<ui::TPopupPanel *>(w(panel));
        // The company rule is read at each click, not once at start-up, so a changed setting takes
        // effect the next time the panel is opened. The box is shown or hidden before the toggle,
        // so the panel opens with the right fields.
        connect(b, &QPushButton::clicked, this, [this, b, p] {
            // The company may not allow items to prevent negative stock.
            if (p->objectName() == QLatin1String("pnlAdditionalInventorySettings"))
                w("chbxNoNegativeStock")->setVisible(
                    !core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("DISABLENEGATIVESTOCK")));
            p->toggle(b);
        });
    }
}

void TfrmItemMaster::bindEvents()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    entry->beforePost = [this](db::DataSet &ds) { entryBeforePost(ds); };
    entry->afterPost = [this](db::DataSet &ds) { entryAfterPost(ds); };
    // The code is put aside before the delete, so that writeDependants can name the item's units
    // without reading it from a row that is being removed.
    entry->beforeDelete = [this](db::DataSet &ds) { m_deletedCode = ds.fieldByName(QStringLiteral("ITEMCODE")).asString(); };
    // The item's units go with it, in the same unit of work: when they
    // cannot be deleted, neither is the item.
    entry->writeDependants = [this](db::SqlDataSet &, bool deleting) {
        // The same hook is called for ordinary saves, with deleting false, and then there is
        // nothing to do.
        if (deleting)
            DeleteItemUnits(m_deletedCode);
    };
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] {
        // A change of row while the Detail page edits an item (a script
        // moving the list): the item is saved, then the page shows the new
        // row.
        if (pcMaster->currentWidget() != tsEntry || !qryMasterEntry_->isEditing() || addingWithGivenCode())
            return;
        core::RunHandler([this] {
            common::PostDataSetWithRetry(*qryMasterEntry_);
            // The state is tested again because the save may not have gone through. If the entry
            // is still being edited it stays open with what was typed; otherwise closing and
            // opening it reads the item of the new list row.
            if (!qryMasterEntry_->isEditing()) {
                qryMasterEntry_->close();
                qryMasterEntry_->open();
            }
        });
    });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // The framework has saved what the Detail page left pending, and
        // read the list again after a save.
        w<QTabWidget>("pcSettings")->setCurrentIndex(0);
        // Pictures are loaded when the Detail page comes up, so moving through the list does not
        // read image files from here.
        if (pcMaster->currentWidget() == tsEntry)
            updateImage();
        else if (pcMaster->currentWidget() == tsList)
            ListGrid->setFocus();
    });

    // The buttons of the Detail page run their commands.
    const std::pair<const char *, const char *> buttons[] = {
        {"btnPricing", "acItemPricing"},        {"btnCosting", "acItemCosting"},
        {"btnAvailability", "acInventoryAvailability"}, {"btnAddOnSales", "acItemAddOnSales"},
        {"btnBatches", "!acItemBatches"},       {"btnColours", "!acItemColours"},
        {"btnGrades", "!acItemGrades"},         {"btnSizes", "!acItemSizes"},
        {"btnPackSizes", "!acItemPackSizes"}};
    for (const auto &[button, action] : buttons) {
        const QString name = QLatin1String(action);
        // The name is copied into the lambda because it has to outlive the loop.
        // "!acItemPackSizes" loses its first character and is looked up as acItemPackSizes in
        // MasterActions; the result is used without a null test, so a name marked "!" must match
        // an action of this screen.
        connect(w<QPushButton>(button), &QPushButton::clicked, this, [this, name] {
            // "!" runs this screen's own command, not the main module's.
            if (name.startsWith(QLatin1Char('!')))
                MasterActions->find(name.mid(1))->execute();
            else
                runLink(name);
        });
    }
    for (const char *name : {"btnPriorImage", "btnNextImage"}) {
        const bool next = QLatin1String(name) == QLatin1String("btnNextImage");
        connect(w<QToolButton>(name), &QToolButton::clicked, this, [this, next] {
            // With the query closed, or already at the end in the chosen direction, the click does
            // nothing and the present picture stays.
            if (!qryItemImages_->isActive() || (next ? qryItemImages_->eof() : qryItemImages_->bof()))
                return;
            next ? qryItemImages_->next() : qryItemImages_->prior();
            showImageOfRow();
        });
    }
}

void TfrmItemMaster::formShow()
{
    // The edit and its label are switched together, so that no caption is left beside an empty
    // space. The label can be found because kDetail names it lblBuyPrice.
    w("edtBuyPrice")->setVisible(!itemSettings().HideItemBuyPrices);
    w("lblBuyPrice")->setVisible(!itemSettings().HideItemBuyPrices);
    // A tracking kind that carries containers is shown as "Container".
    const std::pair<bool, const char *> containers[] = {{IsGradeUsedForContainers(), "Grade"},
                                                        {IsColourUsedForContainers(), "Colour"}};
    // The box is found by a name built from the kind: "Grade" gives chbxGradeTracked. Only the
    // text changes; the box stays bound to the same field.
    for (const auto &[used, kind] : containers)
        if (used)
            w<QCheckBox>(QStringLiteral("chbx%1Tracked").arg(QLatin1String(kind)))->setText(QStringLiteral("Container"));
}

// ---------------------------------------------------------- entry events

void TfrmItemMaster::entryBeforePost(db::DataSet &entry)
{
    // Whether the record is new is settled before the post, because the state moves on once the
    // record is stored. Both the refusal test and the container test depend on it.
    const bool inserting = entry.state() == db::DataSetState::Insert;
    const QString refusal = ItemRecordRefusal(entry, inserting);
    // Throwing is what stops the post: the record is not written, and the refusal text travels as
    // the error message.
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    // Remembered for entryAfterPost, because containers can be created only for an item that has
    // been stored.
    m_containerTrackingOn = ContainerTrackingTurnedOn(entry, inserting);
}

void TfrmItemMaster::entryAfterPost(db::DataSet &entry)
{
    // An open but empty list is read again so that the first item saved appears in it. A list that
    // already has rows is left alone here.
    if (qryMaster_->isActive() && qryMaster_->isEmpty())
        common::RefreshDataSet(*qryMaster_, false, false, true);
    recordShown();
    updateImage();
    if (m_containerTrackingOn) {
        // Cleared before the call, not after it. afterContainerTrackingTurnedOn may post the entry
        // again, which leads back into this method, and a flag still set would start the container
        // step a second time.
        m_containerTrackingOn = false;
        afterContainerTrackingTurnedOn(entry.fieldByName(QStringLiteral("ITEMCODE")).asString());
    }
}

void TfrmItemMaster::afterContainerTrackingTurnedOn(const QString &ItemCode)
{
    // A result that is empty or cannot be read as true counts as not created, so leaving the popup
    // without an answer leads to the stock check below.
    const bool created = core::CallOpenRoutine(QStringLiteral("ShowInvContainerPopup"), {ItemCode},
                                               QStringLiteral("Container Creation"))
                             .toBool();
    if (created) {
        core::TdmModule *dm = core::dmModule();
        // The containers screen is opened through the main menu's command, so a command that is
        // disabled there stays out of reach here too. If the module or its action list is missing,
        // the step is skipped.
        ui::TAction *containers = dm && dm->MainActions ? dm->MainActions->find(QStringLiteral("acContainers")) : nullptr;
        if (containers && containers->isEnabled())
            containers->execute();
        return;
    }
    // Stock that was not put into containers: the item is not tracked by
    // container after all, and its container set-up goes.
    if (common::CountRowsByKey(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"), ItemCode) == 0)
        return;
    // Reached only when the item has stock and no containers were made; without stock the flag may
    // stay on. The flag is switched off and saved before the set-up is deleted, so if saving
    // throws, the set-up is still there to match the stored flag.
    const QString flag = ContainerTrackingFlag();
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(flag).setValue(0);
    common::PostDataSetWithRetry(*qryMasterEntry_);
    DeleteItemContainerSetup(ItemCode);
}

// ------------------------------------------------------------ activation

void TfrmItemMaster::changeEvent(QEvent *event)
{
    TRecordScreen::changeEvent(event);
    // Goes on only when this window has just become the active one and a pricing or costing screen
    // was opened from it. Other activations cost no database read.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || (!m_pricingOpened && !m_costingOpened))
        return;
    // Prices and costs may have changed on the screens opened from here.
    core::RunHandler([this] {
        // An entry being edited is left alone, since reading the record again would overwrite what
        // the user has typed.
        if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEditing() && !qryMasterEntry_->isEmpty())
            qryMasterEntry_->refreshRecord();
    });
    // The flag outlives the first return to this window. While the pricing screen stays open each
    // switch back reads the record again, and after it has been closed one last return does so and
    // then clears the flag.
    if (m_pricingOpened && !screenIsOpen(QStringLiteral("frmItemPricing"), QStringLiteral("ShowItemPricing")))
        m_pricingOpened = false;
    if (m_costingOpened && !screenIsOpen(QStringLiteral("frmItemCosting"), QStringLiteral("ShowItemCosting")))
        m_costingOpened = false;
}

// ------------------------------------------------------- the shown item

void TfrmItemMaster::recordShown()
{
    // Nothing is drawn while the label does not exist; updateMobilityImage uses it without a test
    // of its own.
    if (w("imgMobilityImage"))
        core::RunHandler([this] { updateMobilityImage(); });
}

void TfrmItemMaster::updateMobilityImage()
{
    auto *image = w<QLabel>("imgMobilityImage");
    // Cleared first, so that an item without a picture, or with data that cannot be decoded, shows
    // an empty frame and not the previous item's picture.
    image->clear();
    db::SqlDataSet *entry = qryMasterEntry_;
    db::Field *f = entry->isActive() && entry->recNo() >= 0 ? entry->findField(QStringLiteral("MOBILITYIMAGE")) : nullptr;
    QPixmap picture;
    // The picture keeps its proportions inside the 96 by 96 label: one of 400 by 200 becomes 96 by
    // 48. A null field is ruled out before any decoding is tried.
    if (f && !f->isNull() && picture.loadFromData(f->value().toByteArray()))
        image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmItemMaster::updateImage()
{
    core::RunHandler([this] {
        if (!qryItemImages_->isActive())
            qryItemImages_->open();
        // All rows are fetched before they are counted, because the count decides whether the
        // navigator is shown. One picture, or none, needs no arrows.
        qryItemImages_->fetchAll();
        w("pnlImageNavigator")->setVisible(qryItemImages_->recordCount() > 1);
        // The panel is made visible before the picture is drawn, since showImageOfRow may hide it
        // for an unreadable file. The other way round, this line would undo that. It also brings
        // the panel back for the next item.
        pnlRight->setVisible(isWideLayout());
        showImageOfRow();
    });
}

void TfrmItemMaster::showImageOfRow()
{
    auto *image = w<QLabel>("imgItem");
    image->clear();
    if (!qryItemImages_->isActive() || qryItemImages_->isEmpty())
        return;
    // Two failures end differently. A blank name or a file that is not there leaves the panel open
    // with an empty label, while a file that exists but cannot be loaded hides the whole panel.
    const QString file = qryItemImages_->fieldByName(QStringLiteral("IMAGEFILE")).asString().trimmed();
    const QString path = core::ExpandPath(file);
    if (file.isEmpty() || !QFile::exists(path))
        return;
    QPixmap picture;
    if (!picture.load(path)) {
        // A picture that cannot be read hides the panel, without a word.
        pnlRight->hide();
        return;
    }
    image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TfrmItemMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w("edtCurrentRevision") && event->type() == QEvent::MouseButtonDblClick) {
        // The revisions of all items (the main data module's command).
        runLink(QStringLiteral("acItemRevisions"));
        // Reported as handled, so the edit does not also carry out its own double-click action of
        // selecting text.
        return true;
    }
    return TRecordScreen::eventFilter(watched, event);
}

// ------------------------------------------------------------ the links

void TfrmItemMaster::revisionButtonClick(ui::TButtonEdit &edit, int button)
{
    // The lookup below waits for the user, and the edit could be destroyed in that time. The guard
    // then turns null and the method stops before touching it.
    QPointer<ui::TButtonEdit> guard(&edit);
    core::RunHandler([&] {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        // Revisions are looked up by the stored item code, so the entry is saved first. If a new
        // item is still unsaved after that, neither the list nor the revisions screen opens.
        if (qryMasterEntry_->isEditing() && qryMasterEntry_->state() == db::DataSetState::Insert)
            return;
        const QString code = common::EntryText(qryMasterEntry_, QStringLiteral("ITEMCODE"));
        if (button == 1) {
            core::CallOpenRoutine(QStringLiteral("ShowItemRevisions"), {code}, QStringLiteral("Item Revisions"));
            return;
        }
        QString chosen;
        // The list offers the revisions of this item that are not "InActive". A typed revision is
        // checked by revisionRefused, which asks whether it exists for the item and does not look
        // at the status.
        common::LookupRecord(QStringLiteral("ITEMREVISIONS"), QStringLiteral("REVISIONNO,REVISIONDESCRIPTION"),
                             QStringLiteral("T,T,"), QStringLiteral("Revision,Description,"), QStringLiteral("REVISIONNO"),
                             QStringLiteral("REVISIONNO"), QStringLiteral("Select a Revision"), QString(),
                             QStringLiteral("ITEMCODE=:ITEMCODE and REVISIONSTATUS<>'InActive'"),
                             QStringLiteral("REVISIONNO"), QString(), QString(), QString(), -1, chosen,
                             {{QStringLiteral("ITEMCODE"), code}});
        // An empty result means nothing was chosen, so the entry is not put into editing and the
        // current revision stays.
        if (chosen.isEmpty() || !guard)
            return;
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("CURRENTREVISION")).setValue(chosen);
        guard->setText(chosen);
        // The text was set to match the field just written, so it is marked as not modified and
        // does not count as typing.
        guard->setModified(false);
    });
}

bool TfrmItemMaster::revisionRefused(ui::TButtonEdit &edit, QString &value, QString &error)
{
    // A blank is accepted without a query, so the current revision can be removed.
    if (value.trimmed().isEmpty())
        return false;
    bool refused = false;
    core::RunHandler([&] {
        core::TdmModule *dm = core::dmModule();
        // Both sides are compared in capitals and the typed text is trimmed, so " rev-a " finds a
        // stored "Rev-A". The stored spelling is then handed back through value, which keeps the
        // field identical to the table's entry. No matching row gives an invalid QVariant and the
        // refusal.
        const QVariant stored = db::selectValue(
            *dm->IBDatabase,
            QStringLiteral("select first 1 REVISIONNO from ITEMREVISIONS where ITEMCODE=:ITEMCODE and "
                           "upper(REVISIONNO)=:REVISIONNO"),
            {{QStringLiteral("ITEMCODE"), common::EntryText(qryMasterEntry_, QStringLiteral("ITEMCODE"))},
             {QStringLiteral("REVISIONNO"), value.trimmed().toUpper()}},
            dm->ReadTransaction);
        if (stored.isValid()) {
            value = stored.toString();
            return;
        }
        refused = true;
        error = QStringLiteral("Sorry - This Revision does not exist");
    });
    // Done after the query handler has finished, so the cursor returns to the edit with the
    // refused text still to be corrected.
    if (refused)
        edit.setFocus();
    return refused;
}

void TfrmItemMaster::chooseRtfFile()
{
    core::RunHandler([this] {
        const QString file = core::PromptOpenFile(QStringLiteral("RTF Path"),
                                                  QStringLiteral("Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*"),
                                                  QStringLiteral("rtf"));
        // Cancelling the dialog gives an empty name. The entry goes into editing only after this
        // test, so a cancelled choice leaves no pending change.
        if (file.isEmpty())
            return;
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("RTFFILEPATH")).setValue(file);
    });
}

void TfrmItemMaster::openWebLink()
{
    // Read from the entry record and trimmed, so a field holding only spaces is treated as blank
    // and nothing is launched.
    const QString link = common::EntryText(qryMasterEntry_, QStringLiteral("ITEMSPECIFICATIONLINK")).trimmed();
    if (link.isEmpty())
        return;
    // Only web and mail addresses open; the shell refuses anything else.
    core::RunHandler([&] { core::OpenFileWithShell(link); });
}

// ------------------------------------------------------------ open routine

void ShowItemMaster(const QString &ItemCode, bool Create)
{
    // The first function moves a form to the item; the second hands over the code together with
    // Create, so a request for a new item travels only that way. Both capture the arguments by
    // reference and therefore have to be called before this routine returns.
    common::OpenScreen<TfrmItemMaster>(
        frmItemMaster, [&](TfrmItemMaster &f) { f.locateItem(ItemCode); },
        [&](TfrmItemMaster &f) { f.setStartRequest(ItemCode, Create); });
}

} // namespace items
