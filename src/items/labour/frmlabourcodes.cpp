/*
 * Builds the labour code screen mostly from data: form specifications describe the fields, and
 * labourSpec joins them with the list query, the rules, the links and the new-record defaults for
 * TRecordScreen to run. The constructor then adds what the data cannot express: common texts on
 * memos, quote replacement in the code editor, two pop-up panels and the data set handlers. The
 * panels edit the same entry row as the detail page, so saving, checking and cancelling all go
 * through qryMasterEntry_.
 */
#include "items/labour/frmlabourcodes.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/generators.h"
#include "common/lookupeditors.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "items/labour/labourrules.h"
#include "items/notespages.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"

#include <QLineEdit>
#include <QPushButton>

namespace items {

namespace {

using namespace ui;
using K = ui::FieldKind;

const QString kCaption = QStringLiteral("Labour Codes");

QPointer<TfrmLabourCodes> frmLabourCodes;

// The component names are more than labels: the constructor and buildPopupPanels find the code
// editor and three of the buttons by these strings. Nothing at compile time ties the two together,
// so a renamed button has to be renamed there as well. Pages that share the tabs name "pcSettings"
// belong to one tab control.
const FormSpec kLabourDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
        {.name = "edtLabourCode", .field = "LABOURCODE", .caption = "Labour Code", .maxLength = 50,
         .labelName = "lblLabourCode", .boldLabel = true},
        {.name = "edtLabourUnit", .field = "LABOURUNIT", .kind = K::Lookup, .caption = "Unit", .lookup = 1103,
         .maxLength = 15},
        wholeRow(editField("edtDescription", "LABOURDESCRIPTION", "Description", 255)),
        editField("edtBarcode", "LABOURBARCODE", "Barcode", 50),
        // The words of ActiveInactiveCombo, from their domain.
        comboField("cbxStatus", "LABOURSTATUS", "Status", "ACTIVE_INACTIVE")}}}},
    {.name = "tsSettings", .caption = "Settings", .tabs = "pcSettings", .groups = {
        {.name = "grpClassification", .fields = {
            lookupField("edtCategory", "LABOURCATEGORY", "Category", 1026),
            lookupField("edtDepartment", "DEPARTMENTCODE", "Department", 1039),
            lookupField("edtAnalysisGroup", "ANALYSISGROUP", "Analysis Group", 1027),
            lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
            wholeRow(lookupField("edtBudgetRepresentative", "BUDGETREPRESENTATIVECODE",
                                 "Representative Code for Budgets", 1063))}},
        {.name = "grpRates", .fields = {
            editField("edtStdSellRate", "STDSELLRATE", "Standard Rate"),
            editField("edtStandardCost", "STANDARDCOST", "Standard Cost"),
            buttonField("btnSpecialRateDetails", "Special Rate Details"),
            buttonField("btnStandardCostBreakdown", "Standard Cost Breakdown"),
            editField("edtDailyCapacity", "DAILYCAPACITY", "Daily Capacity in Hours"),
            checkField("chkWarrantyApplies", "WARRANTYAPPLIES", "Sales Warranty Applies"),
            lookupField("edtWarrantyCode", "WARRANTYCODE", "Warranty", 1032),
            wholeRow(checkField("chkAddLineCodeStyle", "ADDLINECODESTYLE",
                                "All Timesheet Entries create new Job or Assembly Lines")),
            checkField("chkRequiresScheduling", "REQUIRESSCHEDULING", "This Code is Scheduled"),
            buttonField("btnSchedulingInformation", "Scheduling Information")}}}},
    {.name = "tsAdditional", .caption = "Additional", .tabs = "pcSettings", .groups = {{.name = "grpAdditional", .fields = {
        fieldOf(K::AdditionalFields, "AdditionalFieldsView", QString())}}}},
} + NotesPages({.generalPage = "tsGeneralNotes", .generalMemo = "memGeneralNotes", .generalField = "LABOURNOTES",
                  .messageLength = 255, .messages = {"Sales", "Job", "Purchase", "Assembly"}})};

// STANDARDCOST is bound here a second time, read-only, beside the editable one on the detail page.
// Here it shows the outcome of the three cost fields below it, which is why the panel's button
// saves pending edits before opening.
const GroupSpec kStandardCostBreakdown{.name = "pnlStandardCostBreakdown", .columns = 1, .fields = {
    {.name = "edtBreakdownStandardCost", .field = "STANDARDCOST", .caption = "Standard Cost", .readOnly = true},
    wholeRow(fieldOf(K::Label, "lblCalculatedFrom", QString(), "Calculated from the following:")),
    editField("edtDirectCost", "LABOURDIRECTCOST", "Direct Labour Cost"),
    editField("edtVarOHPercent", "LABOURVAROHPERCENT", "Variable O/H %"),
    editField("edtFixedOHCost", "LABOURFIXEDOHCOST", "Fixed O/H Cost")}};

// Made by a function because the weekly hours are added in a loop: six fixed fields and three for
// each of seven days give 27.
GroupSpec schedulingInformation()
{
    GroupSpec g{.name = "pnlSchedulingInformation", .columns = 1, .fields = {
        comboField("cbxCapacityType", "CAPACITYTYPE", "Capacity Type", "CAPACITY_TYPE"),
        checkField("chkScheduleContinuously", "SCHEDULECONTINUOUSLY", "Continuous Operation"),
        lookupField("edtScheduleCode", "SCHEDULECODE", "Always swap with Code", 1063),
        editField("edtEfficiency", "SCHEDULEEFFICIENCYPERCENT", "Efficiency %"),
        editField("edtNoOfResources", "NOOFRESOURCES", "Number of Resources"),
        editField("edtMinimumGap", "MINIMUMGAPINMINUTES", "Minimum Gap in Minutes")}};
    // The day names serve as captions and also as parts of component and column names, so they
    // must stay in English and match the table. "Monday" gives lblMonday, edtMondayStartTime on
    // MONDAYSTARTTIME and edtMondayEndTime on MONDAYENDTIME.
    for (const char *day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}) {
        const QString d = QLatin1String(day);
        g.fields << wholeRow(fieldOf(K::Label, QStringLiteral("lbl%1").arg(d), QString(), d))
                 << editField(QStringLiteral("edt%1StartTime").arg(d), d.toUpper() + QStringLiteral("STARTTIME"), "Start Time")
                 << editField(QStringLiteral("edt%1EndTime").arg(d), d.toUpper() + QStringLiteral("ENDTIME"), "End time");
    }
    return g;
}

// The warranty code can be edited only while WARRANTYAPPLIES is set, the field behind the check
// box next to it on the detail page.
QList<EnablingRule> labourRules()
{
    // A saved code keeps its code and unit.
    return {enabledWhileNew({"edtLabourCode", "edtLabourUnit"}),
            enabledWhileSet({"edtWarrantyCode"}, "WARRANTYAPPLIES")};
}

using common::OpenLink;
// The arguments of links to records that are kept by owner kind and code: for a code WELD the list
// is "Labour", "WELD". The images link appends a false as a third argument.
QVariantList ownedByLabour(const QString &code) { return {QStringLiteral("Labour"), code}; }

} // namespace

common::RecordScreenSpec TfrmLabourCodes::labourSpec()
{
    common::RecordScreenSpec s{.formName = "frmLabourCodes", .caption = kCaption};
    // SYSUNIQUEID is selected but given no visible column.
    s.list = common::MasterList(
        QStringLiteral("LABOURMASTER"),
        QStringLiteral("select LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, LABOURSTATUS, STDSELLRATE, STANDARDCOST, "
                       "ANALYSISGROUP, SYSUNIQUEID from LABOURMASTER order by LABOURCODE"),
        {{"LABOURCODE", "Labour Code", 120}, {"LABOURDESCRIPTION", "Description", 260}, {"LABOURUNIT", "Unit", 70},
         {"LABOURSTATUS", "Status", 80}, {"STDSELLRATE", "Std Rate", 90}, {"STANDARDCOST", "Std Cost", 90},
         {"ANALYSISGROUP", "Analysis Group", 110}});
    // The condition is combined with the list's own query, so that statement stays free of a
    // status test and the option alone decides whether inactive codes appear.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("LABOURSTATUS<>'InActive'"));
    s.detail = kLabourDetail;
    s.codeField = QStringLiteral("LABOURCODE");
    // The caption doubles as the module name for the additional fields, so rewording kCaption
    // would change which module they are asked for under.
    s.additionalModule = kCaption;
    s.rules = labourRules();
    s.storeName = QStringLiteral("LabourCodes");
    s.reportsAction = QStringLiteral("acBTNLabourCodeReports");
    s.reportsMenu = QStringLiteral("pumnuLabourCodeReports");
    // The first string names the action. "acLabourRates" is also run by the Special Rate Details
    // button, so the two have to change together. Links without an argument function leave the
    // arguments to OpenLink's default.
    s.links = {
        OpenLink("acLabourProperties", "Labour Properties", "ShowLabourProperties"),
        OpenLink("acLabourDocs", "Labour Documents", "ViewDocuments", ownedByLabour),
        OpenLink("acLabourImages", "Labour Images", "ViewImages", [](auto &c) { return ownedByLabour(c) << false; }),
        OpenLink("acLabourHistoryNotes", "Labour History Notes", "ShowHistoryNotes", ownedByLabour),
        OpenLink("acLabourRates", "Labour Rates", "ShowLabourRates"),
        OpenLink("acLabourOverrideTimes", "Labour Override Times", "ShowLabourOverrideTimes"),
        OpenLink("acLabourAlternates", "Labour Alternates", "ShowLabourAlternates"),
    };
    // The lambda is only stored here. It looks up a widget, which does not exist yet while the
    // specification is being made, so this work cannot move out of the lambda into labourSpec
    // itself.
    s.defaults = [this](db::DataSet &entry, const QString &) {
        SetNewLabourDefaults(entry);
        component<QWidget>("edtLabourCode")->setFocus();
    };
    return s;
}

TfrmLabourCodes::TfrmLabourCodes(QWidget *parent) : TRecordScreen(labourSpec(), parent)
{
    // From here on the base class has built the screen, so the entry data set and the named
    // components can be used.
    resize(900, 640);
    // After a save the entry is read again under the key the row was
    // given, new or not.
    qryMasterEntry_->refreshSql = common::UseNewSysUniqueIdParam(spec().list.entry.selectSql);
    // The search covers the memos that exist at this point; the pop-up panels are built further
    // down, so a memo added to one of them would not be reached.
    for (ui::TDBMemo *memo : findChildren<ui::TDBMemo *>())
        common::OfferCommonTexts(memo);
    // The code's editor turns apostrophes into back-quotes (DeQuoteText).
    auto *code = component<QLineEdit>("edtLabourCode");
    // textEdited is sent for the user's typing and not for setText, so showing another record does
    // not run the replacement, nor does a text set by the handler start it again.
    connect(code, &QLineEdit::textEdited, this, [code] { common::DeQuoteTextPropertiesChange(code); });
    buildPopupPanels();
    bindEvents();
}

TfrmLabourCodes::~TfrmLabourCodes() = default;

void TfrmLabourCodes::buildPopupPanels()
{
    // The screen is given as parent and so deletes the panels with itself; the destructor has
    // nothing to free.
    pnlStandardCostBreakdown = new ui::TPopupPanel(kStandardCostBreakdown.name, this);
    builder().fillGroup(kStandardCostBreakdown, pnlStandardCostBreakdown);
    pnlSchedulingInformation = new ui::TPopupPanel(QStringLiteral("pnlSchedulingInformation"), this);
    builder().fillGroup(schedulingInformation(), pnlSchedulingInformation);
    for (ui::TPopupPanel *p : {pnlStandardCostBreakdown, pnlSchedulingInformation})
        p->setFixedWidth(264);

    auto *breakdown = component<QPushButton>("btnStandardCostBreakdown");
    connect(breakdown, &QPushButton::clicked, this, [this, breakdown] {
        // A click on an open panel only closes it. A click on a closed one first posts an entry in
        // edit, and that runs CheckLabourBeforePost through the beforePost handler set in
        // bindEvents.
        core::RunHandler([this, breakdown] {
            // A changed breakdown gives its standard cost before it shows.
            if (pnlStandardCostBreakdown->isHidden() && qryMasterEntry_->isEditing()) {
                common::PostDataSetWithRetry(*qryMasterEntry_);
                // An entry still in edit after the post was not saved. The panel then stays closed
                // rather than show a standard cost that does not match the breakdown.
                if (qryMasterEntry_->isEditing())
                    return;
            }
            pnlStandardCostBreakdown->toggle(breakdown);
        });
    });
    auto *scheduling = component<QPushButton>("btnSchedulingInformation");
    // No post comes first here: this panel has no read-only result that depends on a save.
    connect(scheduling, &QPushButton::clicked, this, [this, scheduling] { pnlSchedulingInformation->toggle(scheduling); });
    connect(component<QPushButton>("btnSpecialRateDetails"), &QPushButton::clicked, this,
            [this] { runLink(QStringLiteral("acLabourRates")); });
}

void TfrmLabourCodes::bindEvents()
{
    db::SqlDataSet *e = qryMasterEntry_;
    // Set on the data set rather than on a button, so a post from the breakdown panel is checked
    // in the same way as one from the screen.
    e->beforePost = [](db::DataSet &d) { CheckLabourBeforePost(d); };
    // The first code of an empty list: the list shows it at once.
    e->afterPost = [this](db::DataSet &) {
        // Once the list has rows this does nothing, so an ordinary save does not cost a reading of
        // the whole list.
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            common::RefreshDataSet(*qryMaster_, false, false, false);
    };
    // Cancelling a new code can leave the entry without a row, and only then is it read again;
    // after a cancelled edit the row is still there.
    e->afterCancel = [](db::DataSet &d) {
        if (d.isEmpty())
            common::RefreshDataSet(d, false, false, false);
    };
}

void ShowLabourCodes(const QString &Code)
{
    // Both lambdas hold Code by reference, so they may only be used during this call. An open
    // screen moves to the code at once; a new one is given it as a start request to carry out when
    // it shows.
    common::OpenScreen(
        frmLabourCodes, [&](TfrmLabourCodes &f) { f.positionOnCode(Code); },
        [&](TfrmLabourCodes &f) { f.setStartRequest(Code, false); });
}

} // namespace items
