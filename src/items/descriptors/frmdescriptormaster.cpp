/*
 * Declares the descriptor screen as data and adds the behaviour that data cannot express. The page
 * layout, the enabling rules, the list query and the links are gathered into one RecordScreenSpec,
 * from which the base screen is built; the constructor then looks widgets up by name to finish
 * them, makes the strip's buttons and hooks the data set events. Rules, links and code share
 * component, field and action names as plain strings, so a name changed in one place must be
 * changed in the others. The list (qryMaster_) and the record being edited (qryMasterEntry_) are
 * separate data sets, and the event hooks keep them in step.
 */
#include "items/notespages.h"
#include "items/descriptors/frmdescriptormaster.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "items/descriptors/descriptorrules.h"
#include "items/itemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace items {

namespace {

using namespace ui;
using K = ui::FieldKind;

// Besides the window caption, this text is the module of the additional fields and the store name
// in descriptorSpec, so rewording it also changes those two keys.
const QString kCaption = QStringLiteral("Descriptors");
const QString kCode = QStringLiteral("DESCRIPTORCODE");

// The pointer becomes null by itself when the screen is destroyed, so a closed and deleted screen
// is never taken for an open one.
QPointer<TfrmDescriptorMaster> frmDescriptorMaster;

// --- the Detail page

const FormSpec kDescriptorDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
        {.name = "edtDescriptorCode", .field = "DESCRIPTORCODE", .caption = "Descriptor Code", .maxLength = 50,
         .labelName = "lblDescriptorCode", .boldLabel = true},
        {.name = "edtDescriptorUnit", .field = "DESCRIPTORUNIT", .kind = K::Lookup, .caption = "Unit", .lookup = 1002,
         .maxLength = 15},
        wholeRow(editField("edtDescription", "DESCRIPTORDESCRIPTION", "Description", 255)),
        editField("edtBarcode", "DESCRIPTORBARCODE", "Barcode", 50),
        comboField("cbxStatus", "DESCRIPTORSTATUS", "Status", "ACTIVE_INACTIVE"),
        comboField("cbxDescriptorUse", "DESCRIPTORUSE", "Descriptor Classification", "DESCRIPTOR_USE"),
        wholeRow({.name = "chkFreeForm", .field = "FREEFORMCODESTYLE", .kind = K::Check, .caption = "FreeForm:",
         .text = "Receipts create new Job or Assembly lines", .labelName = "lblFreeForm"})}}}},
    {.name = "tsSettings", .caption = "Settings", .tabs = "pcSettings", .groups = {
        {.name = "grpClassification", .fields = {
            lookupField("edtCategory", "DESCRIPTORCATEGORY", "Category", 1026),
            lookupField("edtSubCategory", "DESCRIPTORSUBCATEGORY", "Sub Category", 3011,
                        "DS1;qryMasterEntry_;DESCRIPTORCATEGORY;"),
            lookupField("edtPricingGroup", "PRICINGGROUP", "Pricing Group", 1025),
            lookupField("edtAnalysisGroup", "ANALYSISGROUP", "Analysis Group", 1027),
            lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
            comboField("cbxSourcedBy", "SOURCEDBY", "Sourced By", "DESCRIPTOR_SOURCEDBY"),
            lookupField("edtCostCentre", "COSTCENTRECODE", "Expense Cost Centre", 1077),
            lookupField("edtIncomeCostCentre", "INCOMECOSTCENTRECODE", "Income Cost Centre", 1077),
            fieldOf(K::Date, "edtIntroDate", "INTRODATE", "Introduction Date"),
            fieldOf(K::Spin, "edtLeadTime", "LEADTIME", "Lead Time"),
            lookupField("edtPrimarySupplier", "PRIMARYSUPPLIER", "Primary Supplier", 1001)}},
        {.name = "grpPrices", .fields = {
            editField("edtSellPrice", "STDSELLPRICE", "Sell Price"),
            editField("edtSellPriceIncTax", "STDSELLPRICEINCTAX", "SP (inc Tax)"),
            labelled(editField("edtBuyPrice", "STDBUYPRICE", "Buy Price"), "lblBuyPrice"),
            editField("edtDutyPercent", "DUTYPERCENT", "Duty %"),
            checkField("chkWarrantyApplies", "WARRANTYAPPLIES", "Sales Warranty Applies"),
            lookupField("edtWarrantyCode", "WARRANTYCODE", "Warranty", 1032),
            wholeRow(checkField("chkPriceFromReceiptCost", "PRICEFROMRECEIPTCOST",
                                "Calculate Sell Price from Receipt Cost for Jobs")),
            labelled(editField("edtReceiptCostMarkup", "RECEIPTCOSTMARKUP", "Markup"), "lblMarkup"),
            onNewRow(editField("edtUnitWeight", "UNITWEIGHT", "Unit Weight")),
            editField("edtUnitVolume", "UNITVOLUME", "Unit Volume"),
            editField("edtUnitArea", "UNITAREA", "Unit Area")}},
        {.name = "grpWeb", .fields = {
            checkField("chkExcludeFromWeb", "EXCLUDEFROMWEB", "Exclude from Web Sales"),
            checkField("chkExcludeFromContainers", "EXCLUDEFROMCONTAINERS", "Exclude from Containers"),
            checkField("chkSegmentedBarcode", "POSSEGMENTEDBARCODE", "Segmented POS Barcodes"),
            checkField("chkIncludeInBtoB", "INCLUDEINBTOB", "Include in Mobility B2B")}},
        // The mobility settings' long captions take a row each.
        {.name = "grpMobility", .columns = 1, .fields = {
            comboField("cbxMobilityQtyStyle", "MOBILITYQTYSTYLE", "Mobility Quantity Capture", "SUBCONTRACTOR_QTYSTYLE"),
            comboField("cbxMobilityQtyAggregate", "MOBILITYQTYAGGREGATE", "Mobility Quantity Aggregate", "QTY_AGGREGATE"),
            comboField("cbxMobilityQtyLinkedTo", "MOBILITYQTYLINKEDTO", "Log Quantities against", "QTY_LINKEDTO"),
            lookupField("edtLinkedAsset", "MOBILITYQTYLINKEDASSET", "Linked Company Asset", 1053),
            lookupField("edtReadingName", "MOBILITYQTYASSETREADINGNAME", "Update Reading Name", 3033,
                        "DS1;qryMasterEntry_;MOBILITYQTYLINKEDASSET;"),
            fieldOf(K::Image, "imgMobilityImage", "MOBILITYIMAGE", "Mobility Image")}}}},
    {.name = "tsAdditional", .caption = "Additional", .tabs = "pcSettings", .groups = {{.name = "grpAdditional", .fields = {
        fieldOf(K::AdditionalFields, "AdditionalFieldsView", QString())}}}},
    {.name = "tsRental", .caption = "Rental", .tabs = "pcSettings", .groups = {{.name = "grpRental", .fields = {
        wholeRow(checkField("chkRentalFlag", "RENTALFLAG", "Rental Descriptor")),
        lookupField("edtRentalItemCode", "RENTALITEMCODE", "Rental Item Code", 1004),
        editField("edtRentalDefaultQty", "RENTALDEFAULTQTY", "Default Rental Qty"),
        wholeRow(checkField("chkRentalQtyLinked", "RENTALQTYLINKEDTODESCRIPTOR", "Rental Qty Same as the Order Qty"))}}}},
    {.name = "tsFreight", .caption = "Freight", .tabs = "pcSettings", .groups = {{.name = "grpFreight", .fields = {
        checkField("chkFreightFlag", "FREIGHTFLAG", "Freight Descriptor"),
        buttonField("btnFreightRates", "Freight Rates")}}}},
    {.name = "tsOnCharge", .caption = "On Charge", .tabs = "pcSettings", .groups = {{.name = "grpOnCharge", .fields = {
        wholeRow(checkField("chkOnChargeFlag", "ONCHARGEFLAG", "On-Charge")),
        lookupField("edtOnChargeCustomer", "ONCHARGECUSTOMER", "On-Charge Customer", 1015),
        comboField("cbxOnChargeAction", "ONCHARGEACTION", "Action", "ONCHARGE_ACTION")}}}},
    {.name = "tsBudget", .caption = "Budget", .tabs = "pcSettings", .groups = {{.name = "grpBudget", .fields = {
        wholeRow(lookupField("edtBudgetRepresentative", "BUDGETREPRESENTATIVECODE", "Representative Code for Budgets", 1010)),
        wholeRow(lookupField("edtAccumulateCode", "ACCUMULATECODE", "Accumulation Code", 1004))}}}},
    {.name = "tsTimes", .caption = "Times", .tabs = "pcSettings", .groups = {{.name = "grpTimes", .fields = {
        checkField("chkOverridePickTime", "OVERRIDEPICKTIME", "Override Pick Time"),
        checkField("chkMultipleByQty", "MULTIPLEBYQTY", "Multiple Pick Time by Qty"),
        editField("edtPickMinutes", "PICKTIMEINMINUTES", "Pick Minutes")}}}},
} + NotesPages({.generalPage = "tsGeneralNotes", .generalMemo = "memGeneralNotes", .generalField = "DESCRIPTORNOTES",
                  .messageLength = 200, .messages = {"Sales", "Job", "Purchase", "Assembly"}})};

// --- the rules of the Detail page

QList<EnablingRule> descriptorRules()
{
    // Targets are component names from kDescriptorDetail, including the labels named through
    // labelled() and labelName. A label is listed beside its editor where both are to be greyed
    // together, as with lblMarkup and edtReceiptCostMarkup.
    QList<EnablingRule> rules;
    // A saved descriptor keeps its code and unit.
    rules << enabledWhileNew({"edtDescriptorCode", "edtDescriptorUnit"})
          << enabledWhileSet({"edtWarrantyCode"}, "WARRANTYAPPLIES")
          << enabledWhileSet({"edtReceiptCostMarkup", "lblMarkup"}, "PRICEFROMRECEIPTCOST")
          << enabledWhileSet({"btnFreightRates"}, "FREIGHTFLAG")
          << enabledWhileEquals({"lblFreeForm", "chkFreeForm"}, "DESCRIPTORUSE", kGeneralPurpose)
          << enabledWhileEquals({"edtLinkedAsset", "edtReadingName"}, "MOBILITYQTYLINKEDTO", kCompanyAsset);
    // A restricted descriptor is bought only from the suppliers of its buy
    // prices.
    rules << EnablingRule{.targets = {"edtPrimarySupplier"}, .effect = RuleEffect::Apply,
                          .fields = {"RESTRICTPURCHASING"},
                          .predicate = [](db::DataSet &d) { return d.fieldByName("RESTRICTPURCHASING").asBool(); },
                          .apply = [](QObject *target, bool restricted) {
                              // The cast makes no check of its own: it relies on the rule's single
                              // target, edtPrimarySupplier, being a button edit. A target of
                              // another kind must not be added to this rule.
                              auto *supplier = static_cast<TButtonEdit *>(target);
                              // The tag holds the lookup number. 1001 is the one the field is
                              // declared with in kDescriptorDetail, and 3006 is the one the
                              // pricing screen uses for its primary supplier. With
                              // RESTRICTPURCHASING set the tag becomes 3006, and on a descriptor
                              // without it the tag returns to 1001.
                              supplier->setTag(restricted ? 3006 : 1001);
                              // The entry names the data set and field that narrow the lookup, in
                              // the same form as the sub category's lookup on DESCRIPTORCATEGORY.
                              // The list has to be emptied again for an unrestricted descriptor,
                              // or the condition of the one shown before would stay with lookup
                              // 1001.
                              supplier->buttonCaptions = restricted
                                  ? QStringList{QStringLiteral("DS1;qryMasterEntry_;DESCRIPTORCODE;")}
                                  : QStringList();
                          }};
    // The rules only switch widgets. Clearing asset fields that no longer apply is done in
    // fieldChanged, so the condition on MOBILITYQTYLINKEDTO stands in both places and must stay
    // the same.
    return rules;
}

using common::OpenLink;
// Gives the owner kind and the code as the leading arguments of the document, image and note
// routines. The list is returned by value, so the images link can append to it: code "ABC" becomes
// {"Descriptor", "ABC", false}.
QVariantList ownedByDescriptor(const QString &code) { return {QStringLiteral("Descriptor"), code}; }

} // namespace

// ------------------------------------------------------------------- form

common::RecordScreenSpec TfrmDescriptorMaster::descriptorSpec()
{
    // Builds everything the base screen is told about descriptors. The lambdas set below keep this
    // and run later, when the user adds or copies a descriptor.
    common::RecordScreenSpec s{.formName = "frmDescriptorMaster", .caption = kCaption};
    // The list reads only SYSUNIQUEID and the columns the grid shows. A field added to the Detail
    // page needs no change here, while a new grid column needs both a field in the select and an
    // entry in the column list.
    s.list = common::MasterList(
        QStringLiteral("DESCRIPTORMASTER"),
        QStringLiteral("select SYSUNIQUEID, DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORSTATUS, DESCRIPTORBARCODE from DESCRIPTORMASTER order by DESCRIPTORCODE"),
        {{"DESCRIPTORCODE", "Descriptor Code", 120}, {"DESCRIPTORDESCRIPTION", "Description", 280},
         {"DESCRIPTORUNIT", "Unit", 70}, {"DESCRIPTORSTATUS", "Status", 80}, {"DESCRIPTORBARCODE", "Barcode", 120}});
    // The condition is left out when the user ticks the box, which brings the inactive descriptors
    // into the list.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("DESCRIPTORSTATUS<>'InActive'"));
    s.detail = kDescriptorDetail;
    s.codeField = kCode;
    // The additional fields of descriptors belong to this module.
    s.additionalModule = kCaption;
    // The targets of these rules are found by the names given in the detail specification just
    // above.
    s.rules = descriptorRules();
    // The navigator moves the list while the Detail page shows.
    s.recordNavigator = true;
    s.storeName = kCaption;
    s.reportsAction = QStringLiteral("acBTNDescriptorsReports");
    s.reportsMenu = QStringLiteral("pumnuDescriptorsReports");
    // Each link ties an action name to an open routine and, where given, to a function making its
    // arguments from the code. buildStrip runs three of these links by action name. Freight Rates
    // is kept out of the menu because it has a button of its own on the Freight page.
    s.links = {
        OpenLink("acDescriptorProperties", "Descriptor Properties", "ShowDescriptorProperties"),
        OpenLink("acDescriptorDocuments", "Descriptor Documents", "ViewDocuments", ownedByDescriptor),
        OpenLink("acDescriptorImages", "Descriptor Images", "ViewImages", [](auto &c) { return ownedByDescriptor(c) << false; }),
        OpenLink("acDescriptorNotes", "Descriptor History Notes", "ShowHistoryNotes", ownedByDescriptor),
        OpenLink("acDescMobilityandWeb", "Descriptor Mobility and Web", "ShowDescMobilityandWeb"),
        OpenLink("acDescriptorPricing", "Descriptor Pricing", "ShowDescriptorPricing"),
        OpenLink("acDescriptorCosting", "Descriptor Costing", "ShowDescriptorCosting"),
        OpenLink("acDescriptorMarkups", "Descriptor Markups", "ShowDescriptorMarkups"),
        {.action = "acItemCategories"},
        {.action = "acAnalysisGroups"},
        // Type 99 of the Types editor: the freight rates of one descriptor.
        {.action = "acFreightRates", .caption = "Freight Rates", .routine = "ShowTypesEditor",
         .arguments = [](const QString &c) { return QVariantList{99, false, c}; }, .inMenu = false},
    };
    // The dialog returns more than NewCodeAnswer can carry, so the whole answer is kept in
    // m_lastAnswer. The two pricing choices wait there until the copy step below reads them.
    s.askNewCode = [this] {
        m_lastAnswer = AskNewDescriptorCode(this);
        return common::NewCodeAnswer{m_lastAnswer.Accepted, m_lastAnswer.NewCode, m_lastAnswer.CopyFromCode};
    };
    // Runs after askNewCode for the same descriptor: the codes come from the answer handed in, the
    // pricing choices from m_lastAnswer. Both codes are trimmed, so " ABC " is created as "ABC".
    s.copy = [this](const common::NewCodeAnswer &a) {
        CopyDescriptorCode(a.code.trimmed(), a.copyFrom.trimmed(), m_lastAnswer.IncludeCustomerPricing,
                           m_lastAnswer.IncludeSupplierPricing);
    };
    // The code is already known at this point, so typing starts at the unit, which can be changed
    // only while the descriptor is new.
    s.defaults = [this](db::DataSet &entry, const QString &code) {
        SetNewDescriptorDefaults(entry, code);
        component<QWidget>("edtDescriptorUnit")->setFocus();
    };
    return s;
}

// The base constructor has to create the widgets from the specification first, because the body
// dereferences them by name without a check. A component renamed in kDescriptorDetail must
// therefore be renamed here too.
TfrmDescriptorMaster::TfrmDescriptorMaster(QWidget *parent) : TRecordScreen(descriptorSpec(), parent)
{
    resize(980, 680);
    component<ui::TDBSpinEdit>("edtLeadTime")->setRange(0, 9999);
    auto *image = component<ui::TDBImage>("imgMobilityImage");
    image->setMinimumSize(96, 96);
    image->setToolTip(QStringLiteral("Double click to load a picture"));
    connect(image, &ui::TDBImage::doubleClicked, this, [this] { chooseMobilityImage(); });
    // findChildren searches all levels, so the memos of the notes pages are included. It sees only
    // what exists now; a memo created later would not be offered the common texts.
    for (ui::TDBMemo *memo : findChildren<ui::TDBMemo *>())
        common::OfferCommonTexts(memo);
    buildStrip();
    bindEvents();
}

TfrmDescriptorMaster::~TfrmDescriptorMaster() = default;

// Creates the Pricing and Costing buttons on the strip and connects them, together with the
// Freight Rates button that the Freight page already holds, to the links of descriptorSpec.
void TfrmDescriptorMaster::buildStrip()
{
    ui::TActionStrip *strip = actionStrip();
    strip->addGap(12);
    // The buttons run the main data module's commands (the rights apply
    // there), which this screen's own actions answer.
    for (const auto &[name, caption] : {std::pair{"btnPricing", "Pricing"}, std::pair{"btnCosting", "Costing"}}) {
        auto *b = new QPushButton(QLatin1String(caption), strip);
        // The object name is what component() finds the button by in the second loop, so the
        // buttons must be made and named before they are connected.
        b->setObjectName(QLatin1String(name));
        strip->addWidget(b);
    }
    const std::pair<const char *, const char *> buttons[] = {{"btnPricing", "acDescriptorPricing"},
                                                             {"btnCosting", "acDescriptorCosting"},
                                                             {"btnFreightRates", "acFreightRates"}};
    for (const auto &[button, action] : buttons) {
        // The action name is copied into a QString that the click handler holds by value, since
        // the loop's variables are gone when a button is clicked. It must equal the action of a
        // link in descriptorSpec.
        const QString name = QLatin1String(action);
        connect(component<QPushButton>(QLatin1String(button)), &QPushButton::clicked, this, [this, name] { runLink(name); });
    }
}

// Hooks the data set events of the entry and the page change. The checks sit on the data set and
// not on a button, so they run whichever way the post was started.
void TfrmDescriptorMaster::bindEvents()
{
    db::SqlDataSet *e = qryMasterEntry_;
    e->beforePost = [](db::DataSet &d) { CheckDescriptorBeforePost(d); };
    // The first descriptor of an empty list: the list shows it at once.
    e->afterPost = [this](db::DataSet &) {
        // Only an empty list is read again here. Saving the first descriptor finds no rows and
        // refreshes; with one row or more this step does nothing.
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            common::RefreshDataSet(*qryMaster_, false, false, false);
    };
    // A new descriptor given up leaves the entry without a record (Add took
    // the one shown out of it): the list's row is read again.
    e->afterCancel = [](db::DataSet &d) {
        // Cancelling the edit of an existing descriptor leaves its record in the entry, so nothing
        // is read again. Only a cancelled new one leaves the entry empty.
        if (d.isEmpty())
            common::RefreshDataSet(d, false, false, false);
    };
    // On leaving the Detail page the grid takes the focus, so the arrow keys move through the list
    // at once. The isVisible test keeps page changes made before the screen shows from moving the
    // focus.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() != tsEntry && DBView && isVisible())
            DBView->setFocus();
    });
}

// --------------------------------------------------------------- opening

void ShowDescriptorMaster(const QString &Code, bool AddWithCode)
{
    // The first function serves a screen already open, the second a new one. An open screen is
    // given only the code, so AddWithCode has no effect on it. Both capture the parameters by
    // reference and must not be kept beyond this call.
    common::OpenScreen(
        frmDescriptorMaster, [&](TfrmDescriptorMaster &f) { f.positionOnCode(Code); },
        [&](TfrmDescriptorMaster &f) { f.setStartCode(Code, AddWithCode); });
}

void TfrmDescriptorMaster::setStartCode(const QString &Code, bool AddWithCode)
{
    // A new descriptor cannot start under a blank code, so the add flag is dropped when the code
    // is empty or only spaces: ("  ", true) is passed on as ("  ", false).
    setStartRequest(Code, AddWithCode && !Code.trimmed().isEmpty());
}

void TfrmDescriptorMaster::formShow()
{
    // The setting is read each time this runs, not once at construction. The editor and its label
    // are hidden together, and STDBUYPRICE itself keeps its value in the record.
    const bool hideBuyPrice = itemSettings().HideDescriptorBuyPrices;
    for (const char *name : {"edtBuyPrice", "lblBuyPrice"})
        component<QWidget>(QLatin1String(name))->setVisible(!hideBuyPrice);
}

// ------------------------------------------------------- field behaviour

void TfrmDescriptorMaster::fieldChanged(db::Field &Field)
{
    // Quantities logged against anything but an asset name no asset, and
    // another asset has other readings.
    const QString name = Field.name();
    // A field that is already null is left alone, which avoids a needless change to the record and
    // ends the chain if clearing one field brings fieldChanged back for it.
    const auto clear = [this](const char *field) {
        db::Field &f = qryMasterEntry_->fieldByName(QLatin1String(field));
        if (!f.isNull())
            f.clear();
    };
    // Turning from a company asset to another target clears both the asset and the reading name.
    // Changing only the asset, in the branch below, keeps the new asset and clears the reading
    // chosen for the old one.
    if (name == QLatin1String("MOBILITYQTYLINKEDTO") && Field.asString() != kCompanyAsset) {
        clear("MOBILITYQTYLINKEDASSET");
        clear("MOBILITYQTYASSETREADINGNAME");
    } else if (name == QLatin1String("MOBILITYQTYLINKEDASSET")) {
        clear("MOBILITYQTYASSETREADINGNAME");
    }
}

// Runs on a double click on the picture. A cancelled file dialog returns an empty name, and the
// picture then stays as it is.
void TfrmDescriptorMaster::chooseMobilityImage()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Mobility Image"), QString(),
                                                      QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (!file.isEmpty())
        core::RunHandler([&] { component<ui::TDBImage>("imgMobilityImage")->loadFromFile(file); });
}

// The answer depends on the start request made through setStartCode. Once the screen is no longer
// adding under a given code, pending edits are saved on moving again.
bool TfrmDescriptorMaster::savesBeforeMoving() const
{
    // A new descriptor under a given code is not saved by moving away.
    return !addingWithGivenCode();
}

} // namespace items
