#include "jobs/frmjoborders.h"
#include "jobs/jobactualmove.h"
#include "jobs/frminvoiceschedule.h"
#include "jobs/frmjobretentions.h"
#include "jobs/frmjobvalues.h"
#include "jobs/frmjobpendinginvoices.h"
#include "jobs/frmorderclosing.h"
#include "jobs/frmprojectbudgetcomparisons.h"

#include "documents/frmlinefrieght.h"
#include "documents/frmlineqtydimensions.h"
#include "documents/frmsourcequantities.h"
#include "documents/supplyplanning.h"
#include "jobs/frmaltermarkups.h"
#include "jobs/jobactualissues.h"
#include "jobs/jobcontents.h"
#include "jobs/jobtaskbillissues.h"
#include "jobs/joblineattributes.h"
#include "jobs/joborderlinespage.h"
#include "jobs/jobtouchpad.h"
#include "jobs/joborderrules.h"
#include "jobs/jobservices.h"

#include "common/additionalfields.h"
#include "common/commontext.h"
#include "common/itemhost.h"
#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "core/coresettings.h"
#include "documents/jobtasks.h"
#include "documents/orderscripts.h"
#include "documents/ordersettings.h"
#include "crm/partyreads.h"
#include "common/rowreads.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"
#include "documents/orderheaderfields.h"
#include "items/pricing/currencyformats.h"
#include "items/pricing/pricereads.h"
#include "reporting/emailroutines.h"
#include "reporting/printoptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTime>

namespace jobs {

namespace {

using namespace ui;

QPointer<TfrmJobOrders> frmJobOrders;

QString text(db::DataSet &Header, const char *Field)
{
    return Header.fieldByName(QLatin1String(Field)).asString();
}

void set(db::DataSet &Header, const char *Field, const QVariant &Value)
{
    Header.fieldByName(QLatin1String(Field)).setValue(Value);
}

bool exists(const QString &Sql, const QString &Number)
{
    return !Number.trimmed().isEmpty() && common::ReadFirstRow(Sql, {{QStringLiteral("N"), Number}}).Found;
}

QVariant jobRule(const char *Column)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 %1 as F from JOBRULES").arg(QLatin1String(Column)), {})
        .value(QStringLiteral("F"));
}

bool mainActionEnabled(const char *Name)
{
    ui::TAction *a = common::MainAction(QLatin1String(Name));
    return a && a->isEnabled();
}

FieldSpec money(const char *name, const char *field, const char *caption)
{
    return readOnlyField(QLatin1String(name), QLatin1String(field), QLatin1String(caption));
}

FieldSpec widened(FieldSpec f, int width)
{
    f.width = width;
    return f;
}

const FormSpec kJobHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
        lookupField("edtJobType", "JOBTYPE", "Job Type", 1049),
        {.name = "cbxOrderStatus", .field = "ORDERSTATUS", .kind = FieldKind::Combo, .caption = "Status"},
        readOnlyField("edtJobStyle", "JOBSTYLE", "Job Style"),
        fieldOf(FieldKind::Date, "dteOrderDate", "ORDERDATE", "Order Date"),
        fieldOf(FieldKind::Date, "dteRequiredDate", "REQUIREDDATE", "Required Date"),
        labelled(comboField("cbxPrintStatus", "PRINTSTATUS", "Job Sheet", "ORDER_PRINTSTATUS"), "lblPrintStatus"),
        labelled(comboField("cbxInvoiceStyle", "INVOICESTYLE", "Invoice Style", "INVOICE_STYLE"), "lblInvoiceStyle"),
        wholeRow(editField("edtDescription", "ORDERDESCRIPTION", "Description", 100)),
        labelled(widened(lookupField("edtCustomer", "CUSTOMER", "Customer", 1015), 180), "lblCustomer"),
        widened(lookupField("edtBillingCustomer", "BILLINGCUSTOMER", "Billing Customer", 1015), 180),
        besidePrevious(buttonField("btnAdditionalBilling", "Additional Billing Address Details")),
        lookupField("edtContact", "ORDERCONTACT", "Contact", 3001, "DS;qryMasterEntry_;CUSTOMER"),
        editField("edtPurchaseReference", "PURCHASEREFERENCE", "Purchase Order", 30),
        lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
        lookupField("edtSalesPerson", "SALESPERSON", "Sales Person", 1044),
        lookupField("edtCreditTerm", "CREDITTERM", "Credit Terms", 1006),
        lookupField("edtWorkflowStatus", "WORKFLOWSTATUS", "Tracking Code", 1060),
        lookupField("edtProjectName", "PROJECTNAME", "Project", 1054, "DS;qryMasterEntry_;CUSTOMER"),
        lookupField("edtJobCategory", "JOBCATEGORY", "Job Category", 1061),
        lookupField("edtSiteName", "SITENAME", "Site Name", 1018),
        lookupField("edtCurrentTask", "CURRENTTASKNAME", "Current Task", 3022, "DS;qryMasterEntry_;ORDERNUMBER"),
        labelled(lookupField("edtProjectOrAsset", "PROJECTORASSET", "Asset", 3009, "DS;qryMasterEntry_;CUSTOMER"),
                 "lblAsset"),
        readOnlyField("edtProjectOrAssetDesc", "PROJECTORASSETDESC", ""),
        labelled(readOnlyField("edtAssetCurrentLocation", "ASSETCURRENTLOCATION", "Asset currently at"),
                 "lblAssetCurrentLocation"),
        labelled(lookupField("edtInvoiceCurrency", "INVOICECURRENCYCODE", "Invoice Currency", 1137),
                 "lblInvoiceCurrency"),
        labelled(editField("edtInvoiceExchangeRate", "INVOICEEXCHANGERATE", "Exchange Rate"), "lblInvoiceExchangeRate"),
        labelled(lookupField("edtCostCentre", "COSTCENTRECODE", "Cost Centre", 1077), "lblCostCentre"),
        labelled(lookupField("edtLabourCostCentre", "LABOURCOSTCENTRE", "Labour Cost Centre", 1077),
                 "lblLabourCostCentre"),
        checkField("chkOutputItem", "OUTPUTITEM", "Create an Item"),
        besidePrevious(buttonField("btnItemInfo", "Item Info")),
        buttonField("btnJobTasks", "Job Tasks"),
        buttonField("btnJobBooking", "Job Booking"),
        buttonField("btnAssetTracking", "Asset Tracking"),
        buttonField("btnInvoices", "Invoices"),
        buttonField("btnDeliveries", "Deliveries"),
        buttonField("btnIssues", "Issues")}},
        {.name = "grpQuote", .caption = "Quote", .fields = {
        labelled(fieldOf(FieldKind::Date, "dteQuoteExpiry", "QUOTEEXPIRY", "Quote Expiry"), "lblQuoteExpiry"),
        buttonField("btnQuoteOptions", "Quote Opt && Quote Convert")}, .besidePrevious = true},
        {.name = "grpDeliveryAddress", .caption = "Order Address", .fields = {
        editField("edtOrderAddress1", "ORDERADDRESS1", "Address", 50),
        besidePrevious(buttonField("btnDeliveryAddress", "...")),
        editField("edtOrderAddress2", "ORDERADDRESS2", "", 50),
        editField("edtOrderAddress3", "ORDERADDRESS3", "", 50),
        editField("edtOrderCity", "ORDERCITY", "City", 30),
        editField("edtOrderState", "ORDERSTATE", "State", 20),
        buttonField("btnAdditionalOrder", "Additional Order Address Details")}, .besidePrevious = true}}},
    {.name = "tsSettings", .caption = "Settings", .tabs = "pcSettings", .groups = {{.name = "grpSettings", .fields = {
        checkField("chkSupplyDirect", "SUPPLYPURCHASESDIRECT", "Deliver Purchases Direct to Customer"),
        checkField("chkFullDelivery", "FULLDELIVERYONLY", "Full Pick Only"),
        lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203),
        lookupField("edtServiceZone", "SERVICEZONE", "Service Zone", 1156),
        checkField("chkFixedPrice", "FIXEDPRICEINVOICE", "This is a Fixed Price Job"),
        editField("edtFixedPriceAmount", "FIXEDPRICEAMOUNT", "Nett Value")}}}},
    {.name = "tsDims", .caption = "Dims", .tabs = "pcSettings", .groups = {{.name = "grpDims", .fields = {
        labelled(readOnlyField("edtPlannedWeight", "PLANNEDTOTALWEIGHT", "Planned Weight"), "lblPlannedWeight"),
        labelled(readOnlyField("edtPlannedVolume", "PLANNEDTOTALVOLUME", "Planned Volume"), "lblPlannedVolume"),
        labelled(readOnlyField("edtPlannedArea", "PLANNEDTOTALAREA", "Planned Area"), "lblPlannedArea"),
        labelled(readOnlyField("edtActualWeight", "ACTUALTOTALWEIGHT", "Actual Weight"), "lblActualWeight"),
        labelled(readOnlyField("edtActualVolume", "ACTUALTOTALVOLUME", "Actual Volume"), "lblActualVolume"),
        labelled(readOnlyField("edtActualArea", "ACTUALTOTALAREA", "Actual Area"), "lblActualArea")}}}},
    {.name = "tsScheduling", .caption = "Scheduling", .tabs = "pcSettings", .groups = {{.name = "grpScheduling",
        .fields = {
        labelled(editField("edtEstimatedDuration", "ESTIMATEDDURATION", "Estimated Duration"), "lblEstimatedDuration"),
        {.name = "cbxDurationScale", .field = "DURATIONSCALE", .kind = FieldKind::Combo, .caption = "Unit",
         .labelName = "lblDurationScale"},
        labelled(readOnlyField("edtBookingStatus", "BOOKINGSTATUS", "Booking Status"), "lblBookingStatus"),
        editField("edtRequestedTiming", "REQUESTEDTIMING", "Requested Timing", 30),
        fieldOf(FieldKind::Spin, "spnPriority", "ORDERPRIORITY", "Priority"),
        labelled(fieldOf(FieldKind::Date, "dteOrderStartDate", "ORDERSTARTDATE", "Planned Start"), "lblOrderStartDate"),
        labelled(editField("edtOrderStartTime", "ORDERSTARTTIME", "Start Time"), "lblOrderStartTime"),
        labelled(fieldOf(FieldKind::Date, "dteOrderFinishDate", "ORDERFINISHDATE", "Planned End"), "lblOrderFinishDate"),
        labelled(editField("edtOrderFinishTime", "ORDERFINISHTIME", "End Time"), "lblOrderFinishTime"),
        fieldOf(FieldKind::Date, "dteMinStartDate", "MINSTARTDATE", "Earliest Start"),
        checkField("chkScheduleFixed", "SCHEDULEFIXED", "The Scheduled Time has been Fixed"),
        checkField("chkRequestedTimeFixed", "REQUESTEDTIMEFIXED", "Fixed Req Time"),
        checkField("chkUrgentOrder", "URGENTORDER", "Urgent Order"),
        fieldOf(FieldKind::Spin, "spnElapsedDays", "ELAPSEDDAYSREQUIRED", "Elapsed Days Before Req Date"),
        comboField("cbxTeamOrEmployee", "MOBILITYTEAMOREMPLOYEE", "Team or Employee", "TEAM_EMPLOYEE"),
        lookupField("edtMobilityName", "MOBILITYNAME", "Mobility Name", 1201),
        lookupField("edtStyleName", "STYLENAME", "Style Name", 1196),
        {.name = "chkJobAssigned", .field = "JOBASSIGNED", .kind = FieldKind::Check, .caption = "Job Assigned",
         .readOnly = true}}}}},
    {.name = "tsOverrides", .caption = "Overrides", .tabs = "pcSettings", .groups = {{.name = "grpOverrides", .fields = {
        checkField("chkOverridePriceLevels", "OVERRIDEPRICELEVELS", "Override Pricing Levels"),
        lookupField("edtPriceLevel", "PRICELEVEL", "Price Level", 1000),
        lookupField("edtRateLevel", "RATELEVEL", "Rate Level", 1069),
        checkField("chkExcludeFromPricingMatrix", "EXCLUDEFROMPRICINGMATRIX", "No Pricing Matrix Rules"),
        checkField("chkOverrideLocations", "OVERRIDELOCATIONS", "Override Locations"),
        lookupField("edtIssueWarehouse", "DEFAULTISSUEWAREHOUSE", "Warehouse", 1059),
        lookupField("edtIssueLocation", "DEFAULTISSUELOCATION", "Location", 1003)}}}},
    {.name = "tsFinancial", .caption = "Financial", .tabs = "pcSettings", .groups = {{.name = "grpFinancial",
        .columns = 6, .fields = {
        money("edtOrderNett", "ORIGINALORDERAMOUNT", "Ordered Nett"),
        money("edtOrderTax", "ORIGINALTAXAMOUNT", "Tax"),
        money("edtOrderTotal", "ORIGINALTOTALAMOUNT", "Total"),
        money("edtToBeInvoicedNett", "TOBEINVOICEDNETTAMOUNT", "To Invoice Nett"),
        money("edtToBeInvoicedTax", "TOBEINVOICEDTAXAMOUNT", "Tax"),
        money("edtToBeInvoicedTotal", "TOBEINVOICEDTOTALAMOUNT", "Total"),
        money("edtInvoicedNett", "INVOICEDNETTAMOUNT", "Invoiced Nett"),
        money("edtInvoicedTax", "INVOICEDTAXAMOUNT", "Tax"),
        money("edtInvoicedTotal", "INVOICEDTOTALAMOUNT", "Total")}}}},
    {.name = "tsOrderDiscount", .caption = "Order Discount", .tabs = "pcDiscount", .groups = {{.name = "grpDiscount",
        .fields = {money("edtLineDiscountPercent", "LINEDISCOUNTPERCENT", "Order Discount %"),
                   money("edtLineDiscountAmount", "LINEDISCOUNTAMOUNT", "Total Discount")}}}},
    {.name = "tsOrderDeposit", .caption = "Order Deposit", .tabs = "pcDiscount", .groups = {{.name = "grpDeposit",
        .fields = {money("edtDeposit", "TOTALDEPOSITAMOUNT", "Deposit"),
                   money("edtUnapplied", "UNAPPLIEDDEPOSITAMOUNT", "Unapplied"),
                   checkField("chkAutoApplyDeposit", "AUTOAPPLYDEPOSIT", "Auto Apply Deposit"),
                   buttonField("btnCreateDeposit", "Create Deposit"),
                   buttonField("btnEditDeposit", "Edit Deposit")}}}},
    {.name = "tsService", .caption = "Service", .tabs = "pcService", .groups = {{.name = "grpService", .fields = {
        checkField("chkCouldNotService", "COULDNOTSERVICE", "Asset was Not Serviced"),
        editField("edtReasonForNonService", "REASONFORNONSERVICE", "Reason for Non-Service", 100),
        fieldOf(FieldKind::Date, "dteFinishedDate", "FINISHEDDATE", "Finished Date")}}}},
    {.name = "tsAsset", .caption = "Asset", .tabs = "pcService", .groups = {{.name = "grpAsset", .fields = {
        readOnlyField("edtAssetName", "PROJECTORASSET", "Asset"),
        readOnlyField("edtAssetDescription", "PROJECTORASSETDESC", "Description")}}}},
    {.name = "tsTracking", .caption = "Tracking", .tabs = "pcService", .groups = {{.name = "grpTracking", .fields = {
        readOnlyField("edtTrackingLocation", "ASSETCURRENTLOCATION", "Asset currently at")}}}},
    {.name = "tsReadings", .caption = "Readings", .tabs = "pcService", .groups = {{.name = "grpReadings", .fields = {
        readOnlyField("edtReadingName", "READINGNAME", "Reading"),
        readOnlyField("edtLastReadingValue", "LASTREADINGVALUE", "Last Reading"),
        readOnlyField("edtLastReadingDate", "LASTREADINGDATE", "Last Reading Date"),
        editField("edtCurrentReadingValue", "CURRENTREADINGVALUE", "Current Reading"),
        fieldOf(FieldKind::Date, "dteCurrentReadingDate", "CURRENTREADINGDATE", "Current Reading Date")}}}},
    {.name = "tsJobInstructions", .caption = "Job Instructions", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memOrderNotes", "ORDERNOTES")}}}},
    {.name = "tsInvoiceInstructions", .caption = "Invoice Instructions", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memInvoiceNotes", "INVOICENOTES")}}}},
    {.name = "tsWorkInstructions", .caption = "Work Instructions", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memWorkNotes", "WORKNOTES")}}}},
    {.name = "tsHistoryNotes", .caption = "History Notes", .tabs = "pcNotes", .groups = {{.name = "grpHistoryNotes"}}}}};

const GroupSpec kAdditionalOrder{.name = "grpAdditionalOrder", .fields = {
    editField("edtOrderPostalCode", "ORDERPOSTALCODE", "Code", 20),
    editField("edtOrderCountry", "ORDERCOUNTRY", "Country", 30),
    editField("edtOrderPhone", "ORDERPHONE", "Phone", 20), editField("edtOrderFax", "ORDERFAX", "Fax", 20),
    editField("edtOrderMobile", "ORDERMOBILE", "Mobile", 20),
    editField("edtOrderEmail", "ORDEREMAIL", "Email", 100)}};

const GroupSpec kAdditionalBilling{.name = "grpAdditionalBilling", .fields = {
    editField("edtBillingAddress1", "BILLINGADDRESS1", "Billing Address", 50),
    editField("edtBillingAddress2", "BILLINGADDRESS2", "", 50),
    editField("edtBillingAddress3", "BILLINGADDRESS3", "", 50),
    editField("edtBillingCity", "BILLINGCITY", "City", 30), editField("edtBillingState", "BILLINGSTATE", "State", 20),
    editField("edtBillingPostalCode", "BILLINGPOSTALCODE", "Code", 20),
    editField("edtBillingCountry", "BILLINGCOUNTRY", "Country", 30)}};

QList<ColumnDecl> jobLineColumns()
{
    return {{"LINENUMBER", "Line", 50},          {"TASKNAME", "Task", 90},
            {"CODETYPE", "Line Type", 120},      {"LINECODE", "Code", 110},
            {"LINEDESCRIPTION", "Description", 220}, {"LINEUNIT", "Unit", 50},
            {"ORDERQTY", "Qty", 70},             {"ORDERUNITPRICE", "Unit Price", 80},
            {"DISCOUNTPERCENT", "Disc %", 60},   {"EXTENDEDNETTPRICE", "Nett", 80},
            {"ACTUALUNITCOST", "Unit Cost", 80}, {"EXTENDEDTOTALCOST", "Ext Cost", 80},
            {"TOTALACTUALQTY", "Actual Qty", 70}, {"LINESTATUS", "Status", 70}};
}

// The columns that show what a line costs, hidden unless costs are shown.
const QStringList kCostColumns{QStringLiteral("ACTUALUNITCOST"), QStringLiteral("EXTENDEDTOTALCOST"),
                               QStringLiteral("ISSUEUNITCOST"), QStringLiteral("PERLINECOST"),
                               QStringLiteral("ACTUALCOST"), QStringLiteral("UNITMARKUP"),
                               QStringLiteral("UNITMARGIN")};

const char kActualsOrIssues[] = "select first 1 1 as HIT from RDB$DATABASE where exists (select 1 from "
                                "JOBLINESACTUALS where ORDERNUMBER=:N) or exists (select 1 from JOBLINEISSUES "
                                "where ORDERNUMBER=:N)";

} // namespace

JobOrderScreenState &jobOrderState()
{
    static JobOrderScreenState state;
    return state;
}

documents::DocumentScreenSpec TfrmJobOrders::orderSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("JOBHEADER");
    d.statusField = QStringLiteral("ORDERSTATUS");
    d.currencyField = QStringLiteral("INVOICECURRENCYCODE");
    documents::DocumentLinesDecl lines{
        .dataSet = "qryDetailLines_", .table = "JOBLINES", .linkField = "ORDERNUMBER",
        .orderBy = "TASKSEQUENCE, TASKNAME, LINENUMBER, CODETYPE, LINECODE",
        .columns = jobLineColumns(), .firstEntryPage = "tsJobLine", .firstEntryCaption = "Job Line"};
    lines.numberField = QStringLiteral("LINENUMBER");
    lines.frameCaption = [](db::DataSet &h) {
        return JobLinesCaption(text(h, "ORDERNUMBER"), text(h, "ORDERSTATUS"), text(h, "CUSTOMER"));
    };
    d.lines = lines;
    d.deliveryAddress = documents::DocumentAddressDecl{
        .customerField = "CUSTOMER",
        .fields = {"ORDERADDRESS1", "ORDERADDRESS2", "ORDERADDRESS3", "ORDERPOSTALCODE", "ORDERSTATE", "ORDERCITY",
                   "ORDERCOUNTRY", "ORDERCONTACT", "ORDERPHONE", "ORDERFAX"}};
    d.partyMessage = documents::DocumentMessageDecl{.label = "lblCustomerMessage", .partyField = "CUSTOMER"};
    // "Common Text" over the three instructions while they take the focus.
    d.commonTextMemos = {QStringLiteral("memOrderNotes"), QStringLiteral("memInvoiceNotes"),
                         QStringLiteral("memWorkNotes")};
    // The order read again 200 ms after the screen comes back from these.
    d.subScreenWatches = {
        {.flag = kJobTasksFlag, .routines = {"ShowJobTasks"}, .formNames = {"frmJobTasks"}, .readsLines = true},
        {.flag = kAssetTrackingFlag, .routines = {"ShowCompanyAssetTracking", "ShowCustomerAssetTracking"},
         .formNames = {"frmCompanyAssetTracking", "frmCustomerAssetTracking"}, .readsLines = true},
        {.flag = kJobBookingFlag, .routines = {"ShowJobBooking"}, .formNames = {"frmJobBooking"}},
        {.flag = kJobIssuesFlag, .routines = {"ShowJobOrderIssues"}, .formNames = {"frmJobOrderIssues"},
         .readsLines = true},
        {.flag = kJobInvoicesFlag, .routines = {"ShowJobInvoices", "ShowJobRetentions"},
         .formNames = {"frmInvoiceSchedule", "frmJobRetentions"}}};
    d.activationDelayMs = 200;
    d.listStatus = documents::DocumentListStatusDecl{
        .field = "ORDERSTATUS", .open = {"Planned", "Open", "InProgress", "Finished", "OnHold"}, .archived = "Closed"};
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmJobOrders");
    s.caption = QStringLiteral("Job Orders");
    QList<ColumnDecl> columns = {{"ORDERNUMBER", "Order Number", 110}, {"JOBTYPE", "Type", 100},
                                 {"ORDERSTATUS", "Status", 100}, {"ORDERDATE", "Order Date", 100},
                                 {"CUSTOMER", "Customer", 200}};
    columns[0].footer = SummaryKind::Count;
    s.list = common::MasterList(QStringLiteral("JOBHEADER"),
                                QStringLiteral("select PRINTSTATUS, ORDERNUMBER, JOBTYPE, ORDERSTATUS, ORDERDATE, "
                                               "CUSTOMER, SYSUNIQUEID, SYSDATECREATED from JOBHEADER "
                                               "order by SYSDATECREATED"),
                                columns);
    // Rows arrive a hundred at a time as they are scrolled into view.
    s.list.master.fetchSize = 100;
    s.list.statusCaption = QStringLiteral("Include Closed");
    s.detail = kJobHeader;
    s.codeField = QStringLiteral("ORDERNUMBER");
    s.additionalModule = QStringLiteral("Job Orders");
    s.recordNavigator = true;
    s.listAfterCancelledInsert = true;
    // A header wider than 864 pixels (scaled) takes the additional fields
    // in the panel beside it; a narrower one on their tab.
    s.wideWidth = 864;
    s.storeName = QStringLiteral("JobOrders");
    s.reportsAction = QStringLiteral("acBTNJobsReports");
    s.reportsMenu = QStringLiteral("pumnuJobOrdersReports");
    s.userDefinedTabsScreen = QStringLiteral("Job Orders");
    s.links = {{.action = "acDragDropItems"},         {.action = "acJobOrderProperties"},
               {.action = "acJobOrderDocuments"},     {.action = "acJobOrderImages"},
               {.action = "acJobLineImages"},         {.action = "acJobNotes"},
               {.action = "acJobQuoteOptions"},
               {.action = "acSetSpeedEntryOrder", .caption = "Set Speed Entry Order"},
               {.action = "acJobHazards"},            {.action = "acJobTasks"},
               {.action = "acJobOrderResources"},     {.action = "acJobCapabilities"},
               {.action = "acJobValues"},             {.action = "acInvoiceSchedule"},
               {.action = "acJobRetentions"},         {.action = "acJobCalendar"},
               {.action = "acCallCentre"},            {.action = "acJobLocationMap", .caption = "Location Map"},
               {.action = "acJobBudgets"},            {.action = "acMobilityServiceSheets"},
               {.action = "acSalesDeliveries"},       {.action = "acJobPOReq"},
               {.action = "acJobAssyReq"}};
    return d;
}

TfrmJobOrders::TfrmJobOrders(QWidget *parent) : TDocumentScreen(orderSpec(), parent)
{
    setMinimumSize(860, 800);
    // As wide as a laptop's screen allows: the Detail page's two columns
    // and the lines grid shown whole.
    resize(1350, 720);
    qryDetailLines_ = documentLines();
    chbxLost = new QCheckBox(QStringLiteral("Include Lost Quotes"), chbxListStatus->parentWidget());
    chbxLost->setObjectName(QStringLiteral("chbxLost"));
    cbxExQuotes = new QCheckBox(QStringLiteral("Exclude Quotes"), chbxListStatus->parentWidget());
    cbxExQuotes->setObjectName(QStringLiteral("cbxExQuotes"));
    addListStatusBox(chbxLost);
    addListStatusBox(cbxExQuotes);
    // A quote revision is made current from its list row.
    btnSetCurrent = new QPushButton(QStringLiteral("Set Current"), chbxListStatus->parentWidget());
    btnSetCurrent->setObjectName(QStringLiteral("btnSetCurrent"));
    btnSetCurrent->setVisible(false);
    addListStatusBox(btnSetCurrent);
    connect(btnSetCurrent, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSetCurrentClick(); }); });
    connect(qryMaster_, &db::DataSet::currentRowChanged, this,
            [this] { core::RunHandler([this] { UpdateSetCurrentButton(); }); });
    // Quotes and every job that is not closed, until a box says otherwise.
    qryMaster_->addCondition(QStringLiteral("StatusExclude"),
                             documents::DocumentStatusFilter(*documentSpec().listStatus, false,
                                                             LeadingListStatuses(false, false)));
    qryMaster_->addCondition(QStringLiteral("OrderStatusLost"), QStringLiteral("ORDERSTATUS<>'Lost'"), false);
    for (QCheckBox *b : {chbxListStatus, chbxLost, cbxExQuotes})
        connect(b, &QCheckBox::toggled, this, [this] { core::RunHandler([this] { chbxListStatusClick(); }); });

    lblCustomerMessage = new QLabel(this);
    lblCustomerMessage->setObjectName(QStringLiteral("lblCustomerMessage"));
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, lblCustomerMessage);
    {
        // The values bar: the order's or the actuals' nett, cost, margin and
        // markup, as the combo chooses.
        pnlValuesBar = new QWidget(this);
        pnlValuesBar->setObjectName(QStringLiteral("pnlValuesBar"));
        auto *bar = new QHBoxLayout(pnlValuesBar);
        bar->setContentsMargins(0, 0, 0, 0);
        mnuJobValues = new QComboBox(pnlValuesBar);
        mnuJobValues->setObjectName(QStringLiteral("mnuJobValues"));
        mnuJobValues->addItems({QStringLiteral("Order Values"), QStringLiteral("Actual Values")});
        bar->addWidget(mnuJobValues);
        for (const auto &[name, caption] : {std::pair{"edtValuesNett", "Nett"}, std::pair{"edtValuesCost", "Cost"},
                                            std::pair{"edtValuesMargin", "Margin %"},
                                            std::pair{"edtValuesMarkup", "Markup %"}}) {
            auto *label = new QLabel(QLatin1String(caption), pnlValuesBar);
            bar->addWidget(label);
            auto *value = new ui::TDBEdit(pnlValuesBar);
            value->setObjectName(QLatin1String(name));
            value->setReadOnly(true);
            ui::nameFieldByCaption(label, value);
            bar->addWidget(value);
        }
        bar->addStretch();
        static_cast<QVBoxLayout *>(layout())->insertWidget(2, pnlValuesBar);
        pnlValuesBar->setVisible(false);
        connect(mnuJobValues, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!m_settingValuesCombo)
                core::RunHandler([this, index] { ShowValuesBar(index == 1); });
        });
        ShowValuesBar(false);
    }
    lblPrintStatus = component<QLabel>(QStringLiteral("lblPrintStatus"));
    lblCustomer = component<QLabel>(QStringLiteral("lblCustomer"));
    cbxOrderStatus = component<QComboBox>(QStringLiteral("cbxOrderStatus"));
    if (auto *status = qobject_cast<ui::TDBComboBox *>(cbxOrderStatus))
        status->setValues(JobStatusWords());
    if (auto *scale = component<ui::TDBComboBox>(QStringLiteral("cbxDurationScale")))
        scale->setValues({QStringLiteral("Minutes"), QStringLiteral("Hours")});
    cbxPrintStatus = component<QComboBox>(QStringLiteral("cbxPrintStatus"));
    // The issue locations are chosen only while they override the items'.
    for (const char *name : {"edtIssueWarehouse", "edtIssueLocation"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(false);
    HNTimer.setInterval(200);
    for (QTimer *t : {&SupplierChangeTimer, &CopyRecalcTimer})
        t->setInterval(300);
    for (QTimer *t : {&HNTimer, &SupplierChangeTimer, &CopyRecalcTimer})
        t->setSingleShot(true);
    connect(&HNTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { historyNotesTimerFired(); }); });
    connect(&SupplierChangeTimer, &QTimer::timeout, this, [this] {
        core::RunHandler([this] {
            SupplierChangeTimer.stop();
            if (LineRepricing && !m_inserting)
                LineRepricing(QStringLiteral("customer"));
        });
    });
    connect(&CopyRecalcTimer, &QTimer::timeout, this, [this] {
        core::RunHandler([this] {
            CopyRecalcTimer.stop();
            if (LineRepricing)
                LineRepricing(QStringLiteral("copy"));
        });
    });

    buildLineEntryPages();
    if (qryDetailLines_)
        Lines = new TJobOrderLines(this);
    if (qryKitsetComponents_)
        Contents = new TJobContents(this);
    if (qryDetailLines_)
        LineAttributes = new TJobLineAttributes(this);
    if (qryActualIssues_)
        ActualIssues = new TJobActualIssues(this);
    if (qryTBActualIssues_)
        TaskBillIssues = new TJobTaskBillIssues(this);
    CreateJobTouchpad(*this);
    buildHistoryNotes();
    addCommands();
    bindEvents();
    // The additional order and billing address details drop down from
    // their buttons.
    const std::pair<const GroupSpec *, const char *> dropDowns[] = {
        {&kAdditionalOrder, "Order"}, {&kAdditionalBilling, "Billing"}};
    for (const auto &[group, kind] : dropDowns) {
        auto *panel = new ui::TPopupPanel(QStringLiteral("pnlAdditional") + QLatin1String(kind), this);
        builder().fillGroup(*group, panel);
        panel->setFixedWidth(300);
        auto *button = component<QPushButton>(QStringLiteral("btnAdditional") + QLatin1String(kind));
        connect(button, &QPushButton::clicked, this, [panel, button] { panel->toggle(button); });
    }
    {
        // "Item Info": the item a job that is not invoiced makes, in a
        // one-row grid over the header.
        pnlItemInfo = new ui::TPopupPanel(QStringLiteral("pnlItemInfo"), this);
        auto *grid = new ui::TGrid(QStringLiteral("cxGridItemInfo"), pnlItemInfo);
        DBViewItemInfo = grid->addTableView(QStringLiteral("DBViewItemInfo"));
        DBViewItemInfo->setDataSet(qryMasterEntry_);
        const struct {
            const char *field, *caption;
            int lookup;
        } columns[] = {{"OUTPUTSTOCKVALUE", "How Item is Valued", 0}, {"OUTPUTITEMCODE", "Item Code", 1004},
                       {"OUTPUTWAREHOUSECODE", "Receipt Warehouse", 1059},
                       {"OUTPUTLOCATIONCODE", "Receipt Location", 1003}, {"SERIALNO", "Serial No", 0},
                       {"EXPIRYDATE", "Expiry Date", 0}, {"BATCHNO", "Batch No", 1011},
                       {"REVISIONNO", "Revision No", 1112}, {"ITEMGRADE", "Grade", 1013},
                       {"ITEMCOLOUR", "Colour", 1012}, {"ITEMSIZE", "Size", 1014}};
        for (const auto &c : columns)
            DBViewItemInfo->addColumn(QLatin1String(c.field), QLatin1String(c.caption), 100, c.lookup);
        (new QVBoxLayout(pnlItemInfo))->addWidget(grid);
        pnlItemInfo->setFixedSize(700, 90);
        if (auto *button = component<QPushButton>(QStringLiteral("btnItemInfo")))
            connect(button, &QPushButton::clicked, this, [this, button] {
                core::RunHandler([this] { SetCreateItemTrackingColumns(); });
                pnlItemInfo->toggle(button);
            });
    }
    connect(component<QPushButton>(QStringLiteral("btnDeliveryAddress")), &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { chooseDeliveryAddress(); }); });
    const auto clickRuns = [this](const char *button, const char *action) {
        if (auto *b = component<QPushButton>(QLatin1String(button)))
            connect(b, &QPushButton::clicked, this, [this, action] { runLink(QLatin1String(action)); });
    };
    clickRuns("btnJobTasks", "acJobTasks");
    clickRuns("btnDeliveries", "acSalesDeliveries");
    buildQuoteCommands();
    if (auto *b = component<QPushButton>(QStringLiteral("btnInvoices")))
        connect(b, &QPushButton::clicked, this, [this, b] {
            // Disabled while the screen opens, enabled again however it ends.
            b->setEnabled(false);
            const auto enable = qScopeGuard([b] { b->setEnabled(true); });
            core::RunHandler([this] { btnInvoiceScheduleClick(); });
        });
    if (auto *style = component<QComboBox>(QStringLiteral("cbxInvoiceStyle")))
        connect(style, &QComboBox::currentTextChanged, this,
                [this](const QString &Text) { core::RunHandler([this, Text] { cbxInvoiceStylePropertiesChange(Text); }); });
    if (auto *b = component<QPushButton>(QStringLiteral("btnCreateDeposit")))
        connect(b, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateDepositClick(); }); });
    if (auto *b = component<QPushButton>(QStringLiteral("btnEditDeposit")))
        connect(b, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnEditDepositClick(); }); });
    if (auto *b = component<QPushButton>(QStringLiteral("btnJobBooking")))
        connect(b, &QPushButton::clicked, this, [this] {
            core::RunHandler([this] {
                runSubScreen(kJobBookingFlag, QStringLiteral("ShowJobBooking"),
                             {common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"))}, true,
                             QStringLiteral("Job Booking"));
            });
        });
    if (auto *b = component<QPushButton>(QStringLiteral("btnIssues")))
        connect(b, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuBatchIssuesClick(); }); });
    if (auto *choice = component<QComboBox>(QStringLiteral("cbxTeamOrEmployee")))
        connect(choice, &QComboBox::currentTextChanged, this,
                [this] { core::RunHandler([this] { chbxEmployeeorTeamPropertiesChange(); }); });
    if (auto *b = component<QPushButton>(QStringLiteral("btnAssetTracking")))
        connect(b, &QPushButton::clicked, this, [this] {
            core::RunHandler([this] {
                const QString style = common::EntryText(qryMasterEntry_, QStringLiteral("JOBSTYLE"));
                const QString asset = common::EntryText(qryMasterEntry_, QStringLiteral("PROJECTORASSET"));
                QString routine;
                if (style == QLatin1String("Company Asset") || style == QLatin1String("Rental"))
                    routine = QStringLiteral("ShowCompanyAssetTracking");
                else if (style == QLatin1String("Customer Asset"))
                    routine = QStringLiteral("ShowCustomerAssetTracking");
                // The screen is read again on the next activation, whatever
                // the style opened.
                if (routine.isEmpty()) {
                    if (!postHeader())
                        return;
                    markSubScreenOpened(kAssetTrackingFlag);
                    return;
                }
                runSubScreen(kAssetTrackingFlag, routine, {asset}, true);
            });
        });
}

TfrmJobOrders::~TfrmJobOrders() = default;

// ------------------------------------------------------------ building

db::SqlDataSet *TfrmJobOrders::childRows(const QString &Name, const QString &Table, const QString &Key,
                                         db::SqlDataSet *Master, const QString &OrderBy)
{
    ui::DataSetDecl d;
    d.selectSql = QStringLiteral("select * from %1 where %2=:SYSUNIQUEID order by %3").arg(Table, Key, OrderBy);
    d.updateTable = Table;
    db::SqlDataSet *rows = addDataSet(Name, d);
    rows->setMasterSource(Master);
    // A new row belongs to the master's current row and to the order.
    rows->onNewRecord = [this, Master, Key](db::DataSet &Row) {
        if (Master->recNo() >= 0)
            Row.fieldByName(Key).setValue(Master->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        if (Row.findField(QStringLiteral("ORDERNUMBER")))
            Row.fieldByName(QStringLiteral("ORDERNUMBER"))
                .setValue(common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")));
    };
    connect(Master, &db::DataSet::opened, rows, [rows] {
        if (!rows->isActive())
            core::RunHandler([rows] { rows->open(); });
    });
    watchPendingChanges(rows);
    return rows;
}

QWidget *TfrmJobOrders::gridPage(const QString &Name, const QString &Caption, db::SqlDataSet *Rows,
                                 const QStringList &Columns, QTabWidget *Tabs)
{
    auto *page = new QWidget(Tabs);
    page->setObjectName(Name);
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    if (Rows) {
        auto *grid = new ui::TGrid(QStringLiteral("cxGrid") + Name.mid(2), page);
        ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBView") + Name.mid(2));
        view->setDataSet(Rows);
        for (const QString &c : Columns) {
            const QStringList parts = c.split(QLatin1Char('|'));
            view->addColumn(parts.value(0), parts.value(1, parts.value(0)), 100);
        }
        l->addWidget(grid);
    }
    Tabs->addTab(page, Caption);
    return page;
}

QPushButton *TfrmJobOrders::addSourceQuantitiesPanel(QWidget *Page, db::SqlDataSet *Rows, const char *Name)
{
    auto *panel = new QWidget(Page);
    panel->setObjectName(QStringLiteral("pnl") + QLatin1String(Name + 3));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(QStringLiteral("Edit Source Quantities"), panel);
    button->setObjectName(QLatin1String(Name));
    row->addWidget(button);
    row->addStretch();
    Page->layout()->addWidget(panel);
    panel->hide();
    const auto follow = [panel, Rows] {
        const int count = Rows->isActive() ? Rows->recordCount() : 0;
        panel->setVisible(count > 1 || (count == 1 && Rows->state() == db::DataSetState::Insert));
    };
    connect(Rows, &db::DataSet::opened, panel, follow);
    connect(Rows, &db::DataSet::closed, panel, follow);
    connect(Rows, &db::DataSet::rowInserted, panel, follow);
    connect(Rows, &db::DataSet::rowRemoved, panel, follow);
    connect(Rows, &db::DataSet::rowsFetched, panel, follow);
    connect(Rows, &db::DataSet::currentRowChanged, panel, follow);
    connect(Rows, &db::DataSet::stateChanged, panel, follow);
    return button;
}

void TfrmJobOrders::buildLineEntryPages()
{
    QTabWidget *entry = lineEntryPages();
    if (!entry || !qryDetailLines_)
        return;
    db::SqlDataSet *lines = qryDetailLines_;
    qryLineSource_ = childRows(QStringLiteral("qryLineSource_"), QStringLiteral("JOBLINESOURCE"),
                               QStringLiteral("HEADERSYSUNIQUEID"), lines, QStringLiteral("SYSUNIQUEID"));
    qryLineProperties_ = childRows(QStringLiteral("qryLineProperties_"), QStringLiteral("JOBLINEPROPERTIES"),
                                   QStringLiteral("HEADERSYSUNIQUEID"), lines, QStringLiteral("PROPERTYNAME"));
    qryPlannedVariants_ = childRows(QStringLiteral("qryPlannedVariants_"), QStringLiteral("JOBLINEVARIANTS"),
                                    QStringLiteral("HEADERSYSUNIQUEID"), lines, QStringLiteral("LINENUMBER"));
    qryActualIssues_ = childRows(QStringLiteral("qryActualIssues_"), QStringLiteral("JOBLINESACTUALS"),
                                 QStringLiteral("HEADERSYSUNIQUEID"), lines, QStringLiteral("ACTUALDATE"));
    qryTBActualIssues_ = childRows(QStringLiteral("qryTBActualIssues_"), QStringLiteral("JOBLINEISSUES"),
                                   QStringLiteral("JOBLINESYSUNIQUEID"), lines, QStringLiteral("ISSUEDATE"));
    qryKitsetComponents_ = childRows(QStringLiteral("qryKitsetComponents_"), QStringLiteral("JOBLINEREQUIREMENTS"),
                                     QStringLiteral("HEADERSYSUNIQUEID"), lines, QStringLiteral("LINENUMBER"));
    qryWarrantyContents_ = childRows(QStringLiteral("qryWarrantyContents_"), QStringLiteral("JOBLINEWARRANTIES"),
                                     QStringLiteral("HEADERSYSUNIQUEID"), lines, QStringLiteral("SYSUNIQUEID"));
    qryContentSource_ = childRows(QStringLiteral("qryContentSource_"), QStringLiteral("JOBLINECONTENTSSOURCE"),
                                  QStringLiteral("HEADERSYSUNIQUEID"), qryKitsetComponents_,
                                  QStringLiteral("SYSUNIQUEID"));
    qryContentProperties_ = childRows(QStringLiteral("qryContentProperties_"), QStringLiteral("JOBLINECPROPERTIES"),
                                      QStringLiteral("HEADERSYSUNIQUEID"), qryKitsetComponents_,
                                      QStringLiteral("PROPERTYNAME"));
    qryContentWarranty_ = childRows(QStringLiteral("qryContentWarranty_"), QStringLiteral("JOBLINECONTENTSWARRANTIES"),
                                    QStringLiteral("HEADERSYSUNIQUEID"), qryKitsetComponents_,
                                    QStringLiteral("SYSUNIQUEID"));
    {
        // The same code on the customer's other jobs, newest first.
        ui::DataSetDecl h;
        h.selectSql = QStringLiteral(
            "select H.ORDERDATE as Order_Date, H.ORDERSTATUS as Status, H.ORDERNUMBER as Order_Number, "
            "L.ORDERQTY as Qty, L.LINEUNIT as Unit, cast(L.ORDERUNITPRICE as decimal(13,6)) as Unit_Price, "
            "L.SYSUNIQUEID as GRIDUNIQUEINDEX from JOBLINES L join JOBHEADER H on H.ORDERNUMBER=L.ORDERNUMBER "
            "where L.LINECODE=:LINECODE and H.ORDERNUMBER<>:ORDERNUMBER and H.CUSTOMER=(select first 1 CUSTOMER "
            "from JOBHEADER where ORDERNUMBER=:ORDERNUMBER) order by H.ORDERDATE desc");
        h.keyFields = {QStringLiteral("GRIDUNIQUEINDEX")};
        qryHistory_ = addDataSet(QStringLiteral("qryHistory_"), h);
        qryHistory_->setMasterSource(lines);
    }
    btnSourceQuantities = addSourceQuantitiesPanel(
        gridPage(QStringLiteral("tsLineSource"), QStringLiteral("Line Source"), qryLineSource_,
                 {"SOURCEDBY|Sourced By", "SOURCEQTY|Qty", "SUPPLIER|Supplier", "PURCHASEORDERNUMBER|Order No"}, entry),
        qryLineSource_, "btnSourceQuantities");
    connect(btnSourceQuantities, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnSourceQuantitiesClick(); }); });
    gridPage(QStringLiteral("tsLineProperties"), QStringLiteral("Line Properties"), qryLineProperties_,
             {"PROPERTYNAME|Property", "PROPERTYVALUE|Value", "COPYPROPERTYTOINVOICE|Copy to Invoice"}, entry);
    gridPage(QStringLiteral("tsPlannedVariants"), QStringLiteral("Planned Variants"), qryPlannedVariants_,
             {"ITEMGRADE|Grade", "ITEMCOLOUR|Colour", "ITEMSIZE|Size", "VARIANTQTY|Qty"}, entry);
    // The actual-issue pages' columns are their controllers' (jobactualissues.h).
    gridPage(QStringLiteral("tsActualIssues"), QStringLiteral("Actual Issues"), qryActualIssues_, {}, entry);
    gridPage(QStringLiteral("tsTaskBillActuals"), QStringLiteral("Actual Issues"), qryTBActualIssues_, {}, entry);
    {
        auto *page = new QWidget(entry);
        page->setObjectName(QStringLiteral("tsKitsetContents"));
        auto *l = new QVBoxLayout(page);
        pcKitsetContents = new QTabWidget(page);
        pcKitsetContents->setObjectName(QStringLiteral("pcKitsetContents"));
        l->addWidget(pcKitsetContents);
        gridPage(QStringLiteral("tsKitsetLines"), QStringLiteral("Lines"), qryKitsetComponents_,
                 {"COMPONENTTYPE|Type", "COMPONENTCODE|Code", "COMPONENTDESCRIPTION|Description", "PERLINEQTY|Per Line",
                  "TOTALREQUIREDQTY|Required", "TOTALISSUEDQTY|Issued"},
                 pcKitsetContents);
        btnContentSourceQtys = addSourceQuantitiesPanel(
            gridPage(QStringLiteral("tsContentSource"), QStringLiteral("Line Source"), qryContentSource_,
                     {"SOURCEDBY|Sourced By", "SOURCEQTY|Qty", "SUPPLIER|Supplier"}, pcKitsetContents),
            qryContentSource_, "btnContentSourceQtys");
        connect(btnContentSourceQtys, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { btnContentSourceQtysClick(); }); });
        gridPage(QStringLiteral("tsContentProperties"), QStringLiteral("Properties"), qryContentProperties_,
                 {"PROPERTYNAME|Property", "PROPERTYVALUE|Value"}, pcKitsetContents);
        gridPage(QStringLiteral("tsContentWarranty"), QStringLiteral("Warranty"), qryContentWarranty_,
                 {"WARRANTYCODE|Warranty Code", "WARRANTYDESCRIPTION|Description", "WARRANTYTERM|Term"},
                 pcKitsetContents);
        entry->addTab(page, QStringLiteral("Kitset Contents"));
        connect(pcKitsetContents, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    }
    gridPage(QStringLiteral("tsWarranty"), QStringLiteral("Warranty"), qryWarrantyContents_,
             {"WARRANTYCODE|Warranty Code", "WARRANTYDESCRIPTION|Description", "WARRANTYTIMEUNIT|Time Unit",
              "WARRANTYTERM|Term"},
             entry);
    gridPage(QStringLiteral("tsDimensions"), QStringLiteral("Dimensions"), nullptr, {}, entry);
    gridPage(QStringLiteral("tsOrderHistory"), QStringLiteral("Order History"), qryHistory_,
             {"ORDER_DATE|Order Date", "STATUS|Status", "ORDER_NUMBER|Order Number", "QTY|Qty", "UNIT|Unit",
              "UNIT_PRICE|Unit Price"},
             entry);
    gridPage(QStringLiteral("tsScheduleInfo"), QStringLiteral("Schedule Info"), nullptr, {}, entry);
    gridPage(QStringLiteral("tsLineAdditionalFields"), QStringLiteral("Additional Fields"), nullptr, {}, entry);
    connect(entry, &QTabWidget::currentChanged, this, [this] {
        if (db::SqlDataSet *rows = lineEntryDataSet())
            followActionDataSet(rows);
        else if (pcMaster->currentWidget() == tsLines && qryDetailLines_)
            followActionDataSet(qryDetailLines_);
        updateActions();
    });
}

void TfrmJobOrders::buildHistoryNotes()
{
    ui::DataSetDecl d;
    d.selectSql = QStringLiteral("select * from NOTESHISTORYMASTER where HISTORYNOTETYPE='Job' and LINKEDTO=:ORDERNUMBER "
                                 "order by HISTORYNOTEDATE desc, HISTORYNOTETIME desc");
    d.updateTable = QStringLiteral("NOTESHISTORYMASTER");
    qryHistoryNotes_ = addDataSet(QStringLiteral("qryHistoryNotes_"), d);
    qryHistoryNotes_->setMasterSource(qryMasterEntry_);
    qryHistoryNotes_->onNewRecord = [this](db::DataSet &Note) {
        set(Note, "HISTORYNOTEDATE", QDate::currentDate());
        set(Note, "HISTORYNOTETIME", QTime::currentTime());
        set(Note, "HISTORYNOTETYPE", QStringLiteral("Job"));
        set(Note, "LINKEDTO", common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")));
    };
    connect(qryMasterEntry_, &db::DataSet::opened, qryHistoryNotes_, [this] {
        if (!qryHistoryNotes_->isActive())
            core::RunHandler([this] { qryHistoryNotes_->open(); });
    });
    watchPendingChanges(qryHistoryNotes_);
    QWidget *host = component<QWidget>(QStringLiteral("grpHistoryNotes"));
    if (!host)
        return;
    auto *grid = new ui::TGrid(QStringLiteral("cxGridHistoryNotes"), host);
    DBViewHistoryNotes = grid->addTableView(QStringLiteral("DBViewHistoryNotes"));
    DBViewHistoryNotes->setDataSet(qryHistoryNotes_);
    DBViewHistoryNotes->addColumn(QStringLiteral("HISTORYNOTEDATE"), QStringLiteral("Date"), 90);
    DBViewHistoryNotes->addColumn(QStringLiteral("HISTORYNOTETIME"), QStringLiteral("Time"), 70);
    DBViewHistoryNotes->addColumn(QStringLiteral("RECORDEDHISTORYNOTES"), QStringLiteral("Notes"), 260);
    DBViewHistoryNotes->addColumn(QStringLiteral("HISTORYNOTEREFERENCE"), QStringLiteral("Reference"), 120);
    DBViewHistoryNotes->addColumn(QStringLiteral("CALLCLASSIFICATION"), QStringLiteral("Call Classification"), 120, 1098);
    DBViewHistoryNotes->addColumn(QStringLiteral("CALLSUBCLASS"), QStringLiteral("Sub Classification"), 120, 3007);
    DBViewHistoryNotes->addColumn(QStringLiteral("FOLLOWUPREQUIRED"), QStringLiteral("Follow-up Required"), 90);
    DBViewHistoryNotes->addColumn(QStringLiteral("FOLLOWUPDATE"), QStringLiteral("Follow-up Date"), 90);
    // The group lays its fields out in a grid; the notes grid takes its
    // whole width.
    if (auto *cells = qobject_cast<QGridLayout *>(host->layout()))
        cells->addWidget(grid, 0, 0, 1, qMax(1, cells->columnCount()));
    else if (auto *column = qobject_cast<QBoxLayout *>(host->layout()))
        column->addWidget(grid);
    else
        (new QVBoxLayout(host))->addWidget(grid);
    DBViewHistoryNotes->installEventFilter(this);
}

void TfrmJobOrders::addCommands()
{
    const auto number = [this] { return currentOrderNumber(); };
    const auto header = [this] { return common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")); };
    const auto opens = [number](const char *routine, QVariantList before = {}, QVariantList after = {},
                                const char *caption = "") {
        return [number, routine, before, after, caption] {
            const QString n = number();
            if (n.trimmed().isEmpty())
                return;
            core::CallOpenRoutine(QLatin1String(routine), QVariantList(before) << n << after, QLatin1String(caption));
        };
    };
    addScreenCommands(QStringLiteral("Job Orders"), {
        {"acPrint", "Print", "Ctrl+Alt+P", [this] { PrintOrder(0); }},
        {"acDirectPrint", "Print", "Ctrl+P", [this] { PrintOrder(2); }},
        {"acDirectScreen", "Screen", "Ctrl+S", [this] { PrintOrder(5); }},
        {"acDirectEmail", "Email", "Ctrl+E", [this] { PrintOrder(4); }},
        {"acBarcode", "", "F9",
         [this] {
             // F9 scans into the line code only where its bar code button shows.
             auto *code = findChild<ui::TButtonEdit *>(QStringLiteral("edtCode"));
             if (code && code->isEnabled() && code->hasFocus() && code->isButtonVisible(1))
                 code->clickButton(1);
         }},
        {"acQtyDims", "", "Ctrl+Q",
         [this] {
             const auto done = documents::EnterCurrentLineQtyDimensions(1, *qryDetailLines_);
             if (done == documents::LineDimensionsResult::Taken)
                 raise();
             if (done != documents::LineDimensionsResult::NotItemLine)
                 return;
             // Any other line is priced from its consignments.
             if (const auto price = documents::EnterCurrentLineFreight(
                     false, *qryDetailLines_, common::EntryText(qryMasterEntry_, QStringLiteral("CURRENCYCODE")),
                     items::pricing::decimalOf(qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE")).value())))
                 Lines->TakeFreightPrice(*price);
         }},
        {"acJobOrderProperties", "", "", opens("ShowJobProperties")},
        {"acJobTasks", "", "",
         [this, header] {
             runSubScreen(kJobTasksFlag, QStringLiteral("ShowJobTasks"), {header(), 0}, true);
             UpdateDurationEditing();
         }},
        {"acJobOrderResources", "", "",
         [header] { core::CallOpenRoutine(QStringLiteral("ShowJobOrderResources"), {header()}); }},
        {"acJobOrderDocuments", "", "", opens("ViewDocuments", {QStringLiteral("Job")})},
        {"acJobOrderImages", "", "", opens("ViewImages", {QStringLiteral("Job")}, {0, 0})},
        {"acJobLineImages", "", "",
         [this, header] {
             const QVariant line = qryDetailLines_ && qryDetailLines_->recNo() >= 0
                                       ? qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                       : QVariant(0);
             core::CallOpenRoutine(QStringLiteral("ViewImages"), {QStringLiteral("JobLine"), header(), line, 0});
         }},
        {"acJobNotes", "", "", opens("ShowHistoryNotes", {QStringLiteral("Job")})},
        {"acJobValues", "", "", [header] { core::CallOpenRoutine(QStringLiteral("ShowJobValues"), {header()}); }},
        {"acMobilityServiceSheets", "", "", opens("ShowDataSheets", {QStringLiteral("Job")}, {QString()}, "Data Sheets")},
        {"acInvoiceSchedule", "", "",
         [this, header] {
             runSubScreen(kJobInvoicesFlag, QStringLiteral("ShowJobInvoices"), {header()}, true);
         }},
        {"acJobRetentions", "", "",
         [this, header] {
             runSubScreen(kJobInvoicesFlag, QStringLiteral("ShowJobRetentions"), {header()},
                          true);
         }},
        {"acJobPOReq", "", "",
         [header] {
             core::CallOpenRoutine(QStringLiteral("ShowRequiredOrders"),
                                   {header(), QStringLiteral("Job"), QStringLiteral("Purchase Orders"),
                                    documents::GetLatestRequirementDate(header(), QStringLiteral("Job"))});
         }},
        {"acJobAssyReq", "", "",
         [header] {
             core::CallOpenRoutine(QStringLiteral("ShowRequiredOrders"),
                                   {header(), QStringLiteral("Job"), QStringLiteral("Assembly Orders"),
                                    documents::GetLatestRequirementDate(header(), QStringLiteral("Job"))});
         }},
        {"acJobBudgets", "", "", opens("ShowJobBudgets", {}, {}, "Job Budgets")},
        {"acJobCapabilities", "", "", opens("ShowJobCapabilities", {}, {}, "Job Capabilities")},
        {"acJobHazards", "", "", opens("ShowJobHazards", {}, {}, "Job Hazards")},
        {"acJobQuoteOptions", "", "",
         [this, number] {
             if (pcMaster->currentWidget() != tsList && !postHeader())
                 return;
             const QString n = number();
             if (!n.trimmed().isEmpty())
                 core::CallOpenRoutine(QStringLiteral("ShowQuoteOptions"), {1, n}, QStringLiteral("Quote Options"));
         }},
        {"acCallCentre", "", "",
         [this] {
             const bool onList = pcMaster->currentWidget() == tsList;
             const QVariant ticket = onList ? QVariant(0)
                                            : qryMasterEntry_->fieldByName(QStringLiteral("CALLTICKETID")).value();
             core::CallOpenRoutine(QStringLiteral("ShowCallCentre"), {ticket});
         }},
        {"acJobLocationMap", "Location Map", "",
         [number] {
             const QString n = number();
             if (!n.trimmed().isEmpty())
                 core::ShowLocationMap(n, QStringLiteral("Job"));
         }},
        {"acProjects", "", "",
         [this] {
             core::CallOpenRoutine(QStringLiteral("ShowProjects"),
                                   {common::EntryText(qryMasterEntry_, QStringLiteral("PROJECTNAME"))});
         }},
        {"acSalesDeliveries", "", "",
         [number] { core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {number(), -1, QStringLiteral("Job Order")}); }},
        {"acAlterMarkups", "", "",
         [this] {
             if (Lines)
                 Lines->acAlterMarkupsExecute();
         }}});
    if (ui::TAction *a = MasterActions->find(QStringLiteral("acQtyDims")))
        a->setToolTip(QStringLiteral("Qty Dimensions"));
    buildPrintCommands();
}

void TfrmJobOrders::buildPrintCommands()
{
    if (ui::TAction *print = MasterActions->find(QStringLiteral("acPrint")))
        if (ui::TActionStrip *strip = actionStrip())
            btnPrint = strip->addActionButton(print, QStringLiteral("btnPrint"));
    pmnuQuotePrint = new QMenu(this);
    pmnuQuotePrint->setObjectName(QStringLiteral("pmnuQuotePrint"));
    QAction *printQuote = pmnuQuotePrint->addAction(QStringLiteral("Print Quote"));
    printQuote->setObjectName(QStringLiteral("mnuPrintQuote"));
    connect(printQuote, &QAction::triggered, this, [this] { core::RunHandler([this] { PrintOrder(0, true); }); });
    QAction *options = pmnuQuotePrint->addAction(QStringLiteral("Quote Options"));
    options->setObjectName(QStringLiteral("mnuQuoteOptions"));
    connect(options, &QAction::triggered, this, [this] { runLink(QStringLiteral("acJobQuoteOptions")); });
}

void TfrmJobOrders::bindEvents()
{
    db::SqlDataSet *h = qryMasterEntry_;
    h->onNewRecord = [this](db::DataSet &ds) {
        // The defaults of a header row the creation dialog has not set.
        const std::pair<const char *, const char *> words[] = {
            {"ORDERSTATUS", "Open"}, {"JOBSTYLE", "Customer"}, {"INVOICESTYLE", "From Actual Entries"},
            {"PRINTSTATUS", "Not Printed"}, {"QUOTEPRINTSTATUS", "Not Printed"}, {"DURATIONSCALE", "Hours"},
            {"JOBPRIORITY", "3-Normal"}, {"BOOKINGSTATUS", "Not Booked In"}, {"QUOTEPRINTSTYLE", "Formal"},
            {"QUOTEPRINTLINES", "Print Detail Lines"}, {"RETENTIONSTATUS", "Planned"},
            {"RETENTIONSTYLE", "Deferred Invoice"}, {"COSTCOMPLETIONCOMMENT", "On Track"},
            {"TIMECOMPLETIONCOMMENT", "On Track"}, {"ORIGINATIONSOURCE", "Order"}};
        for (const auto &[field, word] : words)
            set(ds, field, QLatin1String(word));
        if (auto *deliveries = component<QWidget>(QStringLiteral("btnDeliveries")))
            deliveries->setEnabled(DeliveriesAllowed(mainActionEnabled("acSalesDeliveries"), text(ds, "ORDERSTATUS")));
    };
    const auto posting = h->beforePost;
    h->beforePost = [this, posting](db::DataSet &ds) {
        if (posting)
            posting(ds);
        m_inserting = ds.state() == db::DataSetState::Insert;
        db::Field &customer = ds.fieldByName(QStringLiteral("CUSTOMER"));
        m_customerChanged = m_inserting ? !customer.asString().isEmpty()
                                        : db::variantText(customer.oldValue()) != customer.asString();
    };
    const auto posted = h->afterPost;
    h->afterPost = [this, posted](db::DataSet &ds) {
        if (posted)
            posted(ds);
        if (m_customerChanged) {
            m_customerChanged = false;
            SupplierChangeTimer.start();
        }
        jobOrderState().ListNeedsRefresh = true;
        core::RunHandler([this] { listSavedRecordIfListEmpty(); });
    };
    const auto cancelling = h->beforeCancel;
    h->beforeCancel = [cancelling](db::DataSet &ds) {
        jobOrderState().CancelledInsert = ds.state() == db::DataSetState::Insert;
        if (cancelling)
            cancelling(ds);
    };
    const auto cancelled = h->afterCancel;
    h->afterCancel = [cancelled](db::DataSet &ds) {
        jobOrderState().CancelledInsert = false;
        if (cancelled)
            cancelled(ds);
    };
    const auto deleted = h->afterDelete;
    h->afterDelete = [this, deleted](db::DataSet &ds) {
        if (deleted)
            deleted(ds);
        if (GridSearch)
            GridSearch->clear();
        searchList();
        updateActions();
    };
}

// ------------------------------------------------------------ showing

void TfrmJobOrders::formShow()
{
    JobOrderScreenState &st = jobOrderState();
    if (auto *deposit = component<QWidget>(QStringLiteral("btnCreateDeposit")))
        deposit->setEnabled(mainActionEnabled("acCustomerDeposits"));
    st.AllowQuoteCosts = db::variantInt64(jobRule("ALLOWQUOTECOSTS")) != 0;
    st.SpeedEntry = db::variantInt64(jobRule("SPEEDENTRY")) != 0;
    st.SpeedEntryOrder = st.SpeedEntry ? db::variantText(jobRule("SPEEDENTRYORDER")) : QString();
    st.DisplayDimensions = db::variantInt64(jobRule("DISPLAYDIMENSIONS")) != 0;
    st.FreeStockDateBased = items::IsFreeStockDateBased();
    if (auto *settings = component<QTabWidget>(QStringLiteral("pcSettings")))
        if (QWidget *dims = component<QWidget>(QStringLiteral("tsDims")))
            settings->setTabVisible(settings->indexOf(dims), st.DisplayDimensions);
    if (QTabWidget *entry = lineEntryPages())
        if (QWidget *dims = component<QWidget>(QStringLiteral("tsDimensions")))
            entry->setTabVisible(entry->indexOf(dims), st.DisplayDimensions);
    if (st.DisplayDimensions)
        SetJobDimensionCaptions();
    st.OrderAdditionalFields = common::AdditionalFieldsExist(QStringLiteral("Job Orders"));
    st.LineAdditionalFields = common::AdditionalFieldsExist(QStringLiteral("Job Lines"));
    if (QTabWidget *entry = lineEntryPages())
        if (QWidget *fields = component<QWidget>(QStringLiteral("tsLineAdditionalFields")))
            entry->setTabVisible(entry->indexOf(fields), st.LineAdditionalFields);
    if (auto *deliveries = component<QWidget>(QStringLiteral("btnDeliveries")))
        deliveries->setEnabled(mainActionEnabled("acSalesDeliveries"));
    if (auto *site = component<QWidget>(QStringLiteral("edtSiteName")))
        site->setEnabled(core::coreSettings().AllowSiteChange);
    core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Batch"), windowTitle(), nullptr);
    // Prices on lines only for users who may change them.
    const documents::OrderPriceSettings &rights = documents::orderPriceSettings();
    const bool prices = rights.CanChangeOrderPrices;
    if (documentLinesView())
        for (const char *column : {"ORDERUNITPRICE", "DISCOUNTPERCENT"})
            if (ui::TGridColumn *c = documentLinesView()->columnByFieldName(QLatin1String(column)))
                c->readOnly = !prices;
    if (auto *matrix = component<QWidget>(QStringLiteral("chkExcludeFromPricingMatrix")))
        matrix->setVisible(rights.AllowPricingMatrixExclusion);
    if (!st.GotoOrderNumber.trimmed().isEmpty())
        openOrder(st.GotoOrderNumber);
    if (QTabWidget *entry = lineEntryPages())
        core::LimitPageControlHeight(entry, height(), 300);
    LoadJobTouchpad(*this);
    pageChangedTo(pcMaster->currentWidget());
}

void TfrmJobOrders::SetJobDimensionCaptions()
{
    SetDimensionCaptions();
}

void TfrmJobOrders::ShowCustomerOrderMessage()
{
    showPartyMessage();
}

void TfrmJobOrders::ShowValuesBar(bool Actual)
{
    if (Lines)
        Lines->MirrorValuesBar(Actual);
}

bool TfrmJobOrders::IsCurrentOrderQuote() const
{
    if (pcMaster->currentWidget() == tsList) {
        crm::JobOrderHeaderInfo info;
        crm::ReadJobOrderHeader(common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER")), info);
        return info.Status == QLatin1String("Quote");
    }
    return common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS")) == QLatin1String("Quote");
}

void TfrmJobOrders::recordShown()
{
    TDocumentScreen::recordShown();
    if (!qryMasterEntry_->isActive())
        return;
    if (qryMasterEntry_->state() == db::DataSetState::Browse)
        applyCurrencyFormats(displayCurrencyCode());
    UpdateCustomerLock();
    SetPlannedDatesEnabled();
    applyStyleRules();
    // A shown order's issue places are open exactly while it overrides.
    if (Lines)
        Lines->chbxOverridelocationsPropertiesChange();
    chbxEmployeeorTeamPropertiesChange();
    const QString type = common::EntryText(qryMasterEntry_, QStringLiteral("JOBTYPE"));
    const common::FirstRow t = common::ReadFirstRow(
        QStringLiteral("select first 1 DISPLAYCOSTINGLINE, DISPLAYVALUESBAR from JOBTYPES where ORDERTYPE=:T"),
        {{QStringLiteral("T"), type}});
    JobOrderScreenState &st = jobOrderState();
    const bool values = mainActionEnabled("acJobValues");
    st.CostsShown = db::variantInt64(t.value(QStringLiteral("DISPLAYCOSTINGLINE"))) != 0 && values;
    st.ValuesBarShown = db::variantInt64(t.value(QStringLiteral("DISPLAYVALUESBAR"))) != 0 && values;
    SetCostColumnsVisible(st.CostsShown);
    if (pnlValuesBar)
        pnlValuesBar->setVisible(st.ValuesBarShown && pcMaster->currentWidget() != tsList);
    if (auto *deliveries = component<QWidget>(QStringLiteral("btnDeliveries")))
        deliveries->setEnabled(DeliveriesAllowed(mainActionEnabled("acSalesDeliveries"),
                                                 common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS"))));
    if (pcMaster->currentWidget() == tsLines)
        SetLinesCaption();
    if (pcMaster->currentWidget() == tsDetail) {
        UpdateInvoiceStyleLocks();
        UpdateDurationEditing();
    }
    UpdateSchedulingVisibility();
    UpdateCreateItemVisibility();
    ApplyOrderModeLayout();
    cbxInvoiceStylePropertiesChange(common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTYLE")));
}

void TfrmJobOrders::statusApplied(const QString &Status)
{
    Q_UNUSED(Status);
    ApplyOrderModeLayout();
}

bool TfrmJobOrders::orderHasIssues(const QString &Number) const
{
    return exists(QLatin1String(kActualsOrIssues), Number);
}

void TfrmJobOrders::UpdateCustomerLock()
{
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    if (auto *customer = component<QWidget>(QStringLiteral("edtCustomer")))
        customer->setEnabled(inserting || !orderHasIssues(number));
}

void TfrmJobOrders::SetPlannedDatesEnabled()
{
    const bool booked = common::EntryText(qryMasterEntry_, QStringLiteral("BOOKINGSTATUS")) == QLatin1String("Booked In");
    for (const char *name : {"dteOrderStartDate", "edtOrderStartTime", "dteOrderFinishDate", "edtOrderFinishTime"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(!booked);
}

void TfrmJobOrders::applyStyleRules()
{
    const QString style = common::EntryText(qryMasterEntry_, QStringLiteral("JOBSTYLE"));
    const bool companyAsset = style == QLatin1String("Company Asset");
    for (const char *name : {"edtBillingCustomer", "btnAdditionalBilling", "edtCreditTerm", "edtTaxGroup"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(!companyAsset);
    if (auto *pick = component<QWidget>(QStringLiteral("btnDeliveryAddress")))
        pick->setVisible(!companyAsset);
    const bool asset = HasAsset(style);
    for (const char *name : {"lblAsset", "edtProjectOrAsset", "lblAssetCurrentLocation", "edtAssetCurrentLocation",
                             "edtProjectOrAssetDesc", "btnAssetTracking"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(asset);
    if (auto *service = component<QTabWidget>(QStringLiteral("pcService")))
        for (const char *tab : {"tsAsset", "tsTracking", "tsReadings"})
            if (QWidget *t = component<QWidget>(QLatin1String(tab)))
                service->setTabVisible(service->indexOf(t), asset);
    if (lblCustomer)
        lblCustomer->setText(CustomerCaptionFor(style));
    if (auto *l = component<QLabel>(QStringLiteral("lblAsset")))
        l->setText(style);
    if (auto *customer = component<ui::TButtonEdit>(QStringLiteral("edtCustomer")))
        customer->setTag(documents::GetJobStyleCustomerLookup(style));
    if (auto *assetEdit = component<ui::TButtonEdit>(QStringLiteral("edtProjectOrAsset")))
        assetEdit->setTag(documents::GetJobStyleAssetLookup(style));
}

void TfrmJobOrders::SetCostColumnsVisible(bool Visible)
{
    for (ui::TGridDBTableView *view : findChildren<ui::TGridDBTableView *>())
        for (const QString &field : kCostColumns)
            if (ui::TGridColumn *c = view->columnByFieldName(field))
                c->setVisible(Visible);
    QStringList names;
    for (int i = 1; i <= 5; ++i) {
        names << QStringLiteral("edtCost%1").arg(i);
        if (i <= 3)
            names << QStringLiteral("lblCost%1").arg(i);
    }
    // The job line's planned cost, markup and margin say what the line
    // costs as plainly as the columns do.
    names << QStringLiteral("edtCost") << QStringLiteral("lblCost") << QStringLiteral("edtMarkup")
          << QStringLiteral("lblMarkup") << QStringLiteral("edtMargin") << QStringLiteral("lblMargin");
    for (const QString &name : std::as_const(names))
        if (auto *w = component<QWidget>(name))
            w->setVisible(Visible);
}

void TfrmJobOrders::UpdateInvoiceStyleLocks()
{
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    const bool scheduled =
        !inserting && exists(QStringLiteral("select first 1 1 as HIT from JOBINVOICESCHEDULE where ORDERNUMBER=:N"), number);
    const bool styleEnabled = !scheduled;
    if (auto *style = component<QWidget>(QStringLiteral("cbxInvoiceStyle")))
        style->setEnabled(styleEnabled);
    if (auto *type = component<QWidget>(QStringLiteral("edtJobType")))
        type->setEnabled(styleEnabled && (inserting || !orderHasIssues(number)));
}

void TfrmJobOrders::UpdateDurationEditing()
{
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    const bool one = !number.isEmpty() && documents::HasOnlyOneJobTask(number);
    for (const char *name : {"edtEstimatedDuration", "cbxDurationScale"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(one);
}

void TfrmJobOrders::UpdateSchedulingVisibility()
{
    const QString type = common::EntryText(qryMasterEntry_, QStringLiteral("JOBTYPE"));
    const bool simple = db::variantInt64(common::ReadFirstRow(
                                             QStringLiteral("select first 1 SIMPLESCHEDULING as F from JOBTYPES "
                                                            "where ORDERTYPE=:T"),
                                             {{QStringLiteral("T"), type}})
                                             .value(QStringLiteral("F")))
                        != 0;
    for (const char *name :
         {"edtEstimatedDuration", "lblEstimatedDuration", "cbxDurationScale", "lblDurationScale", "edtBookingStatus",
          "lblBookingStatus", "btnJobBooking", "dteOrderStartDate", "lblOrderStartDate", "edtOrderStartTime",
          "lblOrderStartTime", "dteOrderFinishDate", "lblOrderFinishDate", "edtOrderFinishTime", "lblOrderFinishTime"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(!simple);
}

// While the invoice style is being chosen: a job invoiced from its
// schedule takes no fixed price.
void TfrmJobOrders::cbxInvoiceStylePropertiesChange(const QString &Text)
{
    const bool fixedPriceAllowed = Text != QLatin1String("From Schedule");
    for (const char *name : {"chkFixedPrice", "edtFixedPriceAmount"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(fixedPriceAllowed);
}

void TfrmJobOrders::cbxInvoiceStylePropertiesEditValueChanged()
{
    ApplyOrderModeLayout();
    UpdateCreateItemVisibility();
}

// Ticked on a job without a fixed amount, the fixed price starts as the
// ordered nett value; an amount already typed stays.
void TfrmJobOrders::chbxFixedPriceJobPropertiesEditValueChanged()
{
    db::SqlDataSet *h = qryMasterEntry_;
    if (!h->isActive() || !h->isEditing() || !common::EntryFlag(h, QStringLiteral("FIXEDPRICEINVOICE")))
        return;
    db::Field &amount = h->fieldByName(QStringLiteral("FIXEDPRICEAMOUNT"));
    if (db::variantDouble(amount.value()) != 0.0)
        return;
    amount.setValue(h->fieldByName(QStringLiteral("ORIGINALORDERAMOUNT")).value());
}

void TfrmJobOrders::btnInvoiceScheduleClick()
{
    runSubScreen(kJobInvoicesFlag, QStringLiteral("ShowJobInvoices"),
                 {common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"))}, true);
}

void TfrmJobOrders::UpdateCreateItemVisibility()
{
    const bool visible = CreateItemVisible(common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTYLE")),
                                           common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS")));
    if (auto *box = component<QWidget>(QStringLiteral("chkOutputItem")))
        box->setVisible(visible);
    if (auto *info = component<QWidget>(QStringLiteral("btnItemInfo")))
        info->setVisible(visible && common::EntryFlag(qryMasterEntry_, QStringLiteral("OUTPUTITEM")));
}

void TfrmJobOrders::ShowLineIssuePages(const QString &LineType)
{
    QTabWidget *entry = lineEntryPages();
    if (!entry || !qryMasterEntry_->isActive())
        return;
    const JobOrderLayout l = OrderModeLayout(common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS")),
                                             common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTYLE")),
                                             jobOrderState().AllowQuoteCosts, LineType);
    if (QWidget *t = component<QWidget>(QStringLiteral("tsActualIssues")))
        entry->setTabVisible(entry->indexOf(t), l.actualIssuesTab);
    if (QWidget *t = component<QWidget>(QStringLiteral("tsTaskBillActuals")))
        entry->setTabVisible(entry->indexOf(t), l.taskBillIssuesTab);
}

void TfrmJobOrders::ApplyOrderModeLayout()
{
    if (!qryMasterEntry_->isActive())
        return;
    const QString status = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS"));
    const QString lineType = qryDetailLines_ && qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
                                 ? qryDetailLines_->fieldByName(QStringLiteral("CODETYPE")).asString()
                                 : QString();
    const JobOrderLayout l = OrderModeLayout(status, common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTYLE")),
                                             jobOrderState().AllowQuoteCosts, lineType);
    if (cbxOrderStatus)
        cbxOrderStatus->setEnabled(l.statusEnabled);
    if (auto *combo = qobject_cast<ui::TDBComboBox *>(cbxOrderStatus)) {
        const QStringList words = StatusListFor(status);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        if (shown != words)
            combo->setValues(words);
    }
    const auto show = [this](const char *name, bool visible) {
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(visible);
    };
    show("btnIssues", l.issuesVisible);
    show("grpQuote", l.quoteGroupVisible);
    ShowLineIssuePages(lineType);
    if (auto *combo = qobject_cast<ui::TDBComboBox *>(cbxPrintStatus))
        if (combo->dataLink().dataField() != l.printStatusField)
            combo->setDataBinding(qryMasterEntry_, l.printStatusField);
    if (lblPrintStatus)
        lblPrintStatus->setText(l.printStatusCaption);
    if (auto *booking = component<QWidget>(QStringLiteral("btnJobBooking")))
        booking->setEnabled(l.jobBookingEnabled);
    if (!l.createItemAllowed) {
        show("chkOutputItem", false);
        show("btnItemInfo", false);
    }
    if (auto *b = component<QWidget>(QStringLiteral("btnInvoices"))) {
        b->setVisible(l.invoicesVisible);
        b->setEnabled(l.invoicesVisible);
    }
    // The layout's width, but never narrower than the longest style in this
    // font: "From Actual Entries" was cut off at the layout's width.
    if (auto *style = component<QWidget>(QStringLiteral("cbxInvoiceStyle")))
        style->setFixedWidth(std::max(core::ScaleToScreenDPI(l.invoiceStyleWidth), style->sizeHint().width()));
    for (const char *name : {"edtCostCentre", "lblCostCentre", "edtLabourCostCentre", "lblLabourCostCentre"})
        show(name, l.costCentresVisible);
    for (const char *name : {"edtInvoiceCurrency", "lblInvoiceCurrency", "edtInvoiceExchangeRate",
                             "lblInvoiceExchangeRate"})
        show(name, l.invoiceCurrencyVisible);
}

void TfrmJobOrders::SetCreateItemTrackingColumns()
{
    if (!DBViewItemInfo)
        return;
    const QString item = common::EntryText(qryMasterEntry_, QStringLiteral("OUTPUTITEMCODE"));
    for (ui::TGridColumn *c : DBViewItemInfo->columns())
        if (common::IsTrackingFieldName(c->fieldName()))
            c->setVisible(!item.trimmed().isEmpty() && items::ItemTrackedForField(c->fieldName(), item));
    items::SetupTrackingColumns(item, DBViewItemInfo);
}

void TfrmJobOrders::UpdateSetCurrentButton()
{
    QPushButton *b = btnSetCurrent;
    if (!b)
        return;
    bool visible = false;
    if (pcMaster->currentWidget() == tsList) {
        const common::FirstRow r = common::ReadFirstRow(
            QStringLiteral("select ORDERSTATUS, QUOTEREVISIONSTATUS from JOBHEADER where ORDERNUMBER=:N"),
            {{QStringLiteral("N"), common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"))}});
        visible = db::variantText(r.value(QStringLiteral("ORDERSTATUS"))) == QLatin1String("Quote")
                  && db::variantText(r.value(QStringLiteral("QUOTEREVISIONSTATUS"))) == QLatin1String("Non Current");
    }
    b->setVisible(visible);
}

void TfrmJobOrders::SetLinesCaption()
{
    if (auto *frame = tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines")))
        frame->setTitle(JobLinesCaption(common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")),
                                        common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS")),
                                        common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER"))));
}

// ------------------------------------------------------------ the list

void TfrmJobOrders::chbxListStatusClick()
{
    applyListStatus(chbxListStatus->isChecked(), LeadingListStatuses(chbxLost->isChecked(), cbxExQuotes->isChecked()));
}

QString TfrmJobOrders::currentOrderNumber() const
{
    return pcMaster->currentWidget() == tsList ? common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"))
                                               : common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
}

void TfrmJobOrders::openOrder(const QString &OrderNumber)
{
    openByKey(QStringLiteral("ORDERNUMBER"), OrderNumber);
}

// ------------------------------------------------------------ deposits

// A deposit against the job, in the company's currency; the list is read
// again for the deposit totals the database keeps.
void TfrmJobOrders::btnCreateDepositClick()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
        return;
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (!items::CreateOrderDeposit(
            {.depositFor = QStringLiteral("Specific Job Order"),
             .orderNumber = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")),
             .billingCustomer = common::EntryText(qryMasterEntry_, QStringLiteral("BILLINGCUSTOMER")),
             .orderAmount = qryMasterEntry_->fieldByName(QStringLiteral("ORIGINALTOTALAMOUNT")).value()}))
        return;
    qryMaster_->disableControls();
    const auto enable = qScopeGuard([this] { qryMaster_->enableControls(); });
    common::RefreshDataSet(*qryMaster_, false, true, false);
    qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
}

// The job's deposit on "Customer Deposits" (the list when it has none).
void TfrmJobOrders::btnEditDepositClick()
{
    core::CallOpenRoutine(QStringLiteral("ShowCustomerDeposits"),
                          {0, QStringLiteral("Specific Job Order"),
                           common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")).trimmed()});
}

// ------------------------------------------------------------ pages

bool TfrmJobOrders::pageChanging(QWidget *From, QWidget *To)
{
    Q_UNUSED(From);
    if (QTabWidget *entry = lineEntryPages(); entry && entry->count() > 0)
        entry->setCurrentIndex(0);
    if (To != tsDetail && qryMasterEntry_->isEditing() && !postHeader())
        return false;
    if (To != tsLines && qryDetailLines_ && qryDetailLines_->isEditing()) {
        if (QWidget *focused = QApplication::focusWidget())
            if (focused->objectName() == QLatin1String("edtUnitPrice")
                || focused->objectName() == QLatin1String("edtDiscount"))
                acSave->execute();
        common::PostDataSetWithRetry(*qryDetailLines_);
        if (qryDetailLines_->isEditing())
            return false;
    }
    if (To != tsList && qryMasterEntry_->state() != db::DataSetState::Insert && qryMaster_->isActive()
        && qryMaster_->isEmpty() && !jobOrderState().AddingOrder)
        return false;
    return true;
}

void TfrmJobOrders::pageChangedTo(QWidget *Page)
{
    JobOrderScreenState &st = jobOrderState();
    ShowCustomerOrderMessage();
    UpdateSetCurrentButton();
    if (pnlValuesBar)
        pnlValuesBar->setVisible(st.ValuesBarShown && Page != tsList);
    if (QAction *images = linksMenu()->findChild<QAction *>(QStringLiteral("mnuJobLineImages")))
        images->setVisible(Page == tsLines);
    if (auto *navigator = pnlRecordNavigator)
        navigator->setVisible(Page == tsDetail);
    if (Page != tsLines && documentLinesView() && documentLinesView()->dataModel())
        documentLinesView()->clearFilter();
    if (Page == tsList) {
        dropKeyCondition();
        if (st.ListNeedsRefresh) {
            st.ListNeedsRefresh = false;
            const QVariant key = qryMasterEntry_->isActive()
                                     ? qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                     : QVariant();
            qryMaster_->disableControls();
            common::RefreshDataSet(*qryMaster_, false, true, false);
            if (st.AddingOrder) {
                st.AddingOrder = false;
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
            }
            qryMaster_->enableControls();
        }
        DBView->setFocus();
        followActionDataSet(qryMasterEntry_);
    } else if (Page == tsDetail) {
        if (auto *d = component<QWidget>(QStringLiteral("edtDescription")))
            d->setFocus();
        UpdateCustomerLock();
        UpdateInvoiceStyleLocks();
        UpdateDurationEditing();
        UpdateSchedulingVisibility();
        UpdateCreateItemVisibility();
        followActionDataSet(qryMasterEntry_);
    } else if (Page == tsLines) {
        SetLinesCaption();
        // The lines' own order scripts ("Job Orders Lines").
        core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Info"), windowTitle() + QStringLiteral(" Lines"),
                                                    nullptr);
        if (qryDetailLines_)
            followActionDataSet(qryDetailLines_);
        // The line-entry pages and controls of the line the page opens on.
        if (Lines)
            Lines->RefreshLineControls();
    }
    if (QAction *speed = linksMenu()->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder")))
        speed->setVisible(st.SpeedEntry && Page == tsLines);
    ApplyOrderModeLayout();
    updateActions();
}

// ------------------------------------------------------------ commands by page

db::SqlDataSet *TfrmJobOrders::lineEntryDataSet() const
{
    QTabWidget *entry = lineEntryPages();
    if (!entry || pcMaster->currentWidget() != tsLines)
        return nullptr;
    switch (entry->currentIndex()) {
    case 1: return qryLineSource_;
    case 2: return qryLineProperties_;
    case 3: return qryPlannedVariants_;
    case 4: return qryActualIssues_;
    case 5: return qryTBActualIssues_;
    case 6:
        switch (pcKitsetContents ? pcKitsetContents->currentIndex() : 0) {
        case 1: return qryContentSource_;
        case 2: return qryContentProperties_;
        case 3: return qryContentWarranty_;
        default: return qryKitsetComponents_;
        }
    case 7: return qryWarrantyContents_;
    default: return nullptr;
    }
}

db::SqlDataSet *TfrmJobOrders::actionDataSet() const
{
    if (m_notesActive && pcMaster->currentWidget() != tsLines)
        return qryHistoryNotes_;
    if (db::SqlDataSet *rows = lineEntryDataSet())
        return rows;
    return TDocumentScreen::actionDataSet();
}

void TfrmJobOrders::acAddExecute()
{
    core::RunHandler([this] {
        if (pcMaster->currentWidget() != tsLines) {
            if (m_notesActive) {
                if (qryMasterEntry_->recNo() < 0 || !postHeader())
                    return;
                if (!qryHistoryNotes_->isActive())
                    qryHistoryNotes_->open();
                common::AppendDataSetRecord(*qryHistoryNotes_);
                return;
            }
            addHeader();
            return;
        }
        QTabWidget *entry = lineEntryPages();
        const int tab = entry ? entry->currentIndex() : 0;
        if (tab >= 12)
            return;
        if (db::SqlDataSet *rows = lineEntryDataSet()) {
            if (qryDetailLines_->recNo() < 0)
                return;
            if (!rows->isActive())
                rows->open();
            common::AppendDataSetRecord(*rows);
            return;
        }
        // The lines: a job takes more lines only on a task that takes many.
        const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
        if (!documents::HasMultiLineTask(number)) {
            core::ShowMessageDialog(QStringLiteral("To add more lines you will need at least one Multiple Line Task"),
                                    core::MsgKind::Information, ui::BtnOK);
            return;
        }
        if (documentLinesView())
            documentLinesView()->clearFilter();
        TDocumentScreen::acAddExecute();
    });
}

bool TfrmJobOrders::addHeader()
{
    JobOrderScreenState &st = jobOrderState();
    // An order for a customer handed over is a new order, not the
    // conversion of the quote the list happens to be on.
    const QString quote = IsCurrentOrderQuote() && m_pendingCustomer.isEmpty() ? currentOrderNumber() : QString();
    if (!mainActionEnabled("acJOBCALNewJobOrder") || !postHeader())
        return false;
    // The creation dialog makes the order and answers its number.
    const QVariant made = core::CallOpenRoutine(QStringLiteral("CreateJobOrder"), {quote, m_pendingCustomer},
                                                QStringLiteral("Job Order Creation"));
    const QString number = made.typeId() == QMetaType::QString ? made.toString() : QString();
    if (number.trimmed().isEmpty())
        return false;
    st.AddingOrder = true;
    common::ForceDocumentFolder(QStringLiteral("Job"), number);
    searchList();
    qryMaster_->locate(QStringLiteral("ORDERNUMBER"), number);
    if (db::variantText(jobRule("STARTTABFORNEWORDER")) == QLatin1String("Lines")) {
        pcMaster->setCurrentWidget(tsDetail);
        pcMaster->setCurrentWidget(tsLines);
    } else {
        pcMaster->setCurrentWidget(tsDetail);
    }
    st.AddingOrder = false;
    if (pcMaster->currentWidget() == tsDetail)
        if (auto *d = component<QWidget>(QStringLiteral("edtDescription")))
            d->setFocus();
    if (ui::TAction *a = common::MainAction(QStringLiteral("acScriptNewJobOrder")))
        a->execute();
    return true;
}

void TfrmJobOrders::CreateOrderFromCall()
{
    JobOrderScreenState &st = jobOrderState();
    st.CallOrderNumber.clear();
    if (st.CallCustomer.trimmed().isEmpty() || !mainActionEnabled("acJOBCALNewJobOrder"))
        return;
    const QVariant made = core::CallOpenRoutine(
        QStringLiteral("CreateJobOrderFromCall"),
        {st.CallCustomer, st.CallDescription, st.CallProjectOrAsset, st.CallTicketId, st.CallNotes},
        QStringLiteral("Job Order Creation"));
    const QString number = made.typeId() == QMetaType::QString ? made.toString() : QString();
    if (number.trimmed().isEmpty())
        return;
    st.AddingOrder = true;
    common::ForceDocumentFolder(QStringLiteral("Job"), number);
    searchList();
    qryMaster_->locate(QStringLiteral("ORDERNUMBER"), number);
    pcMaster->setCurrentWidget(tsDetail);
    st.AddingOrder = false;
    st.CallOrderNumber = number;
}

void TfrmJobOrders::acSaveExecute()
{
    if (QWidget *focused = QApplication::focusWidget())
        if (focused->objectName() == QLatin1String("edtUnitPrice") || focused->objectName() == QLatin1String("edtDiscount"))
            (btnPrint ? static_cast<QWidget *>(btnPrint) : static_cast<QWidget *>(pcMaster))->setFocus();
    TDocumentScreen::acSaveExecute();
}

void TfrmJobOrders::acCancelExecute()
{
    const bool inserting = actionDataSet() == qryMasterEntry_ && qryMasterEntry_->state() == db::DataSetState::Insert;
    TDocumentScreen::acCancelExecute();
    if (inserting && !qryMasterEntry_->isEditing())
        pcMaster->setCurrentWidget(tsList);
}

void TfrmJobOrders::acDeleteExecute()
{
    // On the Detail page only a history note is deleted.
    if (pcMaster->currentWidget() == tsDetail && !m_notesActive)
        return;
    if (QTabWidget *entry = lineEntryPages(); entry && pcMaster->currentWidget() == tsLines && entry->currentIndex() >= 12)
        return;
    if (pcMaster->currentWidget() == tsList && !m_notesActive) {
        // Said before the database refuses it.
        const QString number = common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"));
        if (exists(QStringLiteral(
                       "select first 1 1 as HIT from RDB$DATABASE where exists (select 1 from JOBLINESACTUALS where "
                       "ORDERNUMBER=:N) or exists (select 1 from JOBLINEISSUES where ORDERNUMBER=:N) or exists "
                       "(select 1 from SALESDELIVERYHEADER where ORDERNUMBER=:N and DELIVERYCLASS='Job Order') or "
                       "exists (select 1 from JOBINVOICESCHEDULE where ORDERNUMBER=:N and coalesce(trim(INVOICENUMBER), "
                       "'')<>'') or exists (select 1 from SALESINVOICEGROUPING where ORDERNUMBER=:N and "
                       "GROUPORDERTYPE='Job Orders')"),
                   number)) {
            core::ShowMessageDialog(QStringLiteral("This Job Order has actual issues or invoices and cannot be deleted"),
                                    core::MsgKind::Information, ui::BtnOK);
            return;
        }
    }
    TDocumentScreen::acDeleteExecute();
}

// ------------------------------------------------------------ field changes

void TfrmJobOrders::fieldChanged(db::Field &field)
{
    const QString name = field.name();
    db::DataSet &h = *qryMasterEntry_;
    if (name == QLatin1String("CUSTOMER")) {
        // A company asset's job is at one of the company's sites.
        if (text(h, "JOBSTYLE") == QLatin1String("Company Asset"))
            documents::ApplySiteToOrderHeader(h, field.asString());
        else
            documents::ApplyCustomerToOrderHeader(h, field.asString());
    } else if (name == QLatin1String("BILLINGCUSTOMER")) {
        documents::ApplyBillingAddressToOrderHeader(h);
    } else if (name == QLatin1String("ORDERCONTACT")) {
        documents::ApplyContactToOrderHeader(h);
    } else if (name == QLatin1String("PROJECTORASSET")) {
        UpdateProjectOrAssetDescription();
    } else if (name == QLatin1String("MOBILITYNAME")) {
        showAssetDescriptionHint();
    } else if (name == QLatin1String("INVOICECURRENCYCODE")) {
        h.fieldByName(QStringLiteral("INVOICEEXCHANGERATE"))
            .setValue(QVariant::fromValue(items::GetExchangeRate(field.asString(), QDateTime(QDate::currentDate(), QTime()))));
    } else if (name == QLatin1String("INVOICESTYLE")) {
        cbxInvoiceStylePropertiesEditValueChanged();
    } else if (name == QLatin1String("OUTPUTITEM")) {
        UpdateCreateItemVisibility();
        chbxFixedPriceJobPropertiesEditValueChanged();
    } else if (name == QLatin1String("FIXEDPRICEINVOICE")) {
        chbxFixedPriceJobPropertiesEditValueChanged();
    } else if (name == QLatin1String("OUTPUTITEMCODE")) {
        SetCreateItemTrackingColumns();
    } else if (name == QLatin1String("OVERRIDELOCATIONS")) {
        if (Lines)
            Lines->chbxOverridelocationsPropertiesChange();
    } else if (name == QLatin1String("BOOKINGSTATUS")) {
        SetPlannedDatesEnabled();
    } else if (name == QLatin1String("JOBTYPE")) {
        UpdateSchedulingVisibility();
    } else if (name == QLatin1String("PRICELEVEL") || name == QLatin1String("RATELEVEL")) {
        if (LineRepricing)
            LineRepricing(QStringLiteral("price level"));
    } else if (name == QLatin1String("OVERRIDEPRICELEVELS")) {
        // Ticked with a level set, the lines may take it; unticked, they go
        // back to the customer's levels.
        if (LineRepricing && !field.asBool())
            LineRepricing(QStringLiteral("override off"));
        else if (LineRepricing && !common::EntryText(qryMasterEntry_, QStringLiteral("PRICELEVEL")).isEmpty())
            LineRepricing(QStringLiteral("price level"));
    }
}

void TfrmJobOrders::UpdateProjectOrAssetDescription()
{
    db::DataSet &h = *qryMasterEntry_;
    const QString asset = text(h, "PROJECTORASSET");
    const QString style = text(h, "JOBSTYLE");
    if (!asset.trimmed().isEmpty()) {
        QString description;
        bool known = true;
        if (style == QLatin1String("Company Asset") || style == QLatin1String("Rental"))
            description = core::GetFieldValueByKey(QStringLiteral("RESOURCEMASTER"), QStringLiteral("ASSETDESCRIPTION"),
                                                   asset, QStringLiteral("RESOURCENAME"), true);
        else if (style == QLatin1String("Customer Asset"))
            description = core::GetFieldValueByKey(QStringLiteral("CUSTOMERASSETMASTER"),
                                                   QStringLiteral("CUSTASSETDESCRIPTION"), asset,
                                                   QStringLiteral("CUSTASSETNAME"), true);
        else if (style == QLatin1String("Customer"))
            description = core::GetFieldValueByKey(QStringLiteral("PROJECTMASTER"), QStringLiteral("PROJECTDESCRIPTION"),
                                                   asset, QStringLiteral("PROJECTNAME"), true);
        else
            known = false;
        if (known)
            h.fieldByName(QStringLiteral("PROJECTORASSETDESC")).setValue(description);
    }
    showAssetDescriptionHint();
}

void TfrmJobOrders::showAssetDescriptionHint()
{
    if (auto *label = component<QWidget>(QStringLiteral("edtProjectOrAssetDesc")))
        label->setToolTip(text(*qryMasterEntry_, "PROJECTORASSETDESC"));
}

// ------------------------------------------------------------ refresh after sub-screens

void TfrmJobOrders::mnuBatchIssuesClick()
{
    // The batch reads the lines as stored.
    if (qryDetailLines_ && qryDetailLines_->isEditing()) {
        common::PostDataSetWithRetry(*qryDetailLines_);
        if (qryDetailLines_->isEditing())
            return;
    }
    runSubScreen(kJobIssuesFlag, QStringLiteral("ShowJobOrderIssues"),
                 {common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")),
                  qryMasterEntry_->fieldByName(QStringLiteral("ORDERDATE")).value().toDate()},
                 false);
}

void TfrmJobOrders::chbxEmployeeorTeamPropertiesChange()
{
    auto *name = component<ui::TButtonEdit>(QStringLiteral("edtMobilityName"));
    if (!name || !qryMasterEntry_->isActive())
        return;
    // The switch's text as shown: it changes before the header's field does.
    auto *choice = component<QComboBox>(QStringLiteral("cbxTeamOrEmployee"));
    name->setTag(MobilityNameLookup(choice ? choice->currentText()
                                           : common::EntryText(qryMasterEntry_, QStringLiteral("MOBILITYTEAMOREMPLOYEE"))));
    // Neither list takes a parameter.
    name->buttonCaptions.clear();
}

void TfrmJobOrders::runSubScreen(const QString &Flag, const QString &Routine, const QVariantList &Args,
                                 bool PostHeaderFirst, const QString &Caption)
{
    if (PostHeaderFirst && !postHeader())
        return;
    core::CallOpenRoutine(Routine, Args, Caption);
    markSubScreenOpened(Flag);
}

void TfrmJobOrders::subScreenRefreshed(const QString &Flag)
{
    if (Flag == kJobInvoicesFlag)
        UpdateInvoiceStyleLocks();
    else if (Flag == kJobTasksFlag)
        UpdateDurationEditing();
}

// ------------------------------------------------------------ history notes

void TfrmJobOrders::historyNotesTimerFired()
{
    HNTimer.stop();
    if (qryHistoryNotes_->isEditing())
        common::PostDataSetWithRetry(*qryHistoryNotes_);
    m_notesActive = false;
    followActionDataSet(qryMasterEntry_);
    updateActions();
}

bool TfrmJobOrders::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBViewHistoryNotes) {
        if (event->type() == QEvent::FocusIn) {
            HNTimer.stop();
            m_notesActive = true;
            followActionDataSet(qryHistoryNotes_);
            updateActions();
        } else if (event->type() == QEvent::FocusOut) {
            HNTimer.start();
        }
    }
    return TDocumentScreen::eventFilter(watched, event);
}

// ------------------------------------------------------------ printing

void TfrmJobOrders::PrintOrder(int Destination, bool FromQuoteMenu)
{
    QString number;
    crm::JobOrderHeaderInfo info;
    bool scriptsRun = false;
    if (pcMaster->currentWidget() == tsList) {
        // From the list the order as it is stored, the header untouched.
        number = common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"));
        if (number.trimmed().isEmpty() || !crm::ReadJobOrderHeader(number, info))
            return;
        scriptsRun = db::variantInt64(common::ReadFirstRow(
                                          QStringLiteral("select ORDERSCRIPTRUN from JOBHEADER where ORDERNUMBER=:N"),
                                          {{QStringLiteral("N"), number}})
                                          .value(QStringLiteral("ORDERSCRIPTRUN")))
                     != 0;
    } else {
        acSave->execute();
        if (qryMasterEntry_->isEditing())
            return;
        db::SqlDataSet *h = qryMasterEntry_;
        number = common::EntryText(h, QStringLiteral("ORDERNUMBER"));
        info.Status = common::EntryText(h, QStringLiteral("ORDERSTATUS"));
        info.Customer = common::EntryText(h, QStringLiteral("CUSTOMER"));
        info.JobType = common::EntryText(h, QStringLiteral("JOBTYPE"));
        info.Email = common::EntryText(h, QStringLiteral("ORDEREMAIL"));
        info.JobStyle = common::EntryText(h, QStringLiteral("JOBSTYLE"));
        scriptsRun = common::EntryFlag(h, QStringLiteral("ORDERSCRIPTRUN"));
    }
    if (number.trimmed().isEmpty())
        return;
    const QString customerType = db::variantText(
        common::ReadFirstRow(QStringLiteral("select CUSTOMERTYPE from CUSTOMERMASTER where CUSTOMER=:C"),
                                {{QStringLiteral("C"), info.Customer}})
            .value(QStringLiteral("CUSTOMERTYPE")));
    if (!reporting::CheckPlannedOrderPrinting(QStringLiteral("Jobs"), info.Status))
        return;
    QString scripts;
    if (documents::CheckMandatoryOrderScripts(windowTitle(), scripts) && !scriptsRun) {
        core::ShowMessageDialog(scripts, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    const bool quote = info.Status == QLatin1String("Quote");
    if (quote && !FromQuoteMenu) {
        if (QAction *options = pmnuQuotePrint->actions().value(1))
            options->setText(QStringLiteral("Quote Options"));
        common::PopupMenuBelowButton(btnPrint && btnPrint->isVisible() ? static_cast<QWidget *>(btnPrint)
                                                                       : static_cast<QWidget *>(pcMaster),
                                     pmnuQuotePrint);
        rereadHeader();
        return;
    }
    QString email;
    reporting::GetOrderCustomerEmail(info.Customer, info.Email, info.JobStyle, email);
    core::OutputRunArgs args = core::OutputByName(quote ? QStringLiteral("Job Quote") : QStringLiteral("Job Order"), 0);
    args.DeviceIndex = Destination;
    args.PrinterName = QStringLiteral("Default");
    args.EmailAddress = email;
    args.SpecificFormConditions = JobSelectionText(info.JobType, customerType, info.Customer);
    args.ConditionValues = JobScreenParameter(number);
    const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
    if (documents::MarksPrinted(result.Outcome)) {
        // What a printer took or the mail server accepted is printed; a
        // preview, or a run that never left, changes nothing.
        db::Database &database = core::companyDatabase();
        db::Transaction write(&database, db::TransactionParams::write());
        db::Query q(&database,
                    quote ? QStringLiteral("update JOBHEADER set QUOTEPRINTSTATUS='Printed' where ORDERNUMBER=:N")
                          : QStringLiteral("update JOBHEADER set PRINTSTATUS='Printed' where ORDERNUMBER=:N"),
                    &write);
        q.setParam(QStringLiteral("N"), number);
        q.execute();
        write.commit();
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }
    rereadHeader();
}

// ------------------------------------------------------------ going to a supply order

void TfrmJobOrders::editSourceQuantities(db::SqlDataSet &Sources, db::SqlDataSet &Owner, int Kind,
                                         const char *Code, const char *Description, const char *Qty)
{
    common::PostDataSetWithRetry(Sources);
    if (Sources.isEditing() || Owner.recNo() < 0)
        return;
    documents::ShowSourceQuantities(Owner.fieldByName(QLatin1String(Code)).asString(),
                                    Owner.fieldByName(QLatin1String(Description)).asString(), Kind,
                                    db::variantInt64(Owner.fieldByName(QStringLiteral("SYSUNIQUEID")).value()),
                                    db::variantDouble(Owner.fieldByName(QLatin1String(Qty)).value()));
    Sources.reopen();
}

void TfrmJobOrders::btnSourceQuantitiesClick()
{
    editSourceQuantities(*qryLineSource_, *qryDetailLines_, 0, "LINECODE", "LINEDESCRIPTION", "ORDERQTY");
}

void TfrmJobOrders::btnContentSourceQtysClick()
{
    editSourceQuantities(*qryContentSource_, *qryKitsetComponents_, 3, "COMPONENTCODE", "COMPONENTDESCRIPTION",
                         "TOTALREQUIREDQTY");
}

void TfrmJobOrders::GotoOrder()
{
    // The source grid shown names the order: a content's or the line's.
    documents::GotoSourceOrder(lineEntryDataSet() == qryContentSource_ ? qryContentSource_ : qryLineSource_);
}

void TfrmJobOrders::SwapActualToAnotherJob()
{
    core::RunHandler([this] { jobs::SwapActualToAnotherJob(*this); });
}

// ------------------------------------------------------------ opening

void ShowJobOrders(const QString &OrderNumber)
{
    JobOrderScreenState &st = jobOrderState();
    st.GotoOrderNumber = OrderNumber;
    if (frmJobOrders && common::BringFormToFront(frmJobOrders.data())) {
        if (!OrderNumber.trimmed().isEmpty())
            frmJobOrders->openOrder(OrderNumber);
        return;
    }
    st.AddingOrder = st.CancelledInsert = st.ListNeedsRefresh = false;
    documents::TDocumentScreen::openScreen(frmJobOrders);
}

void ShowJobOrdersForCall(const QString &Customer, const QString &Description, const QString &Notes,
                          QString &NewOrderNumber, const QString &ProjectOrAsset, int CallTicketId)
{
    JobOrderScreenState &st = jobOrderState();
    if (frmJobOrders && common::BringFormToFront(frmJobOrders.data()) && common::FormHasEditingDataSet(frmJobOrders.data()))
        return;
    st.CallCustomer = Customer;
    st.CallDescription = Description;
    st.CallNotes = Notes;
    st.CallProjectOrAsset = ProjectOrAsset;
    st.CallTicketId = CallTicketId;
    st.AddingOrder = st.CancelledInsert = st.ListNeedsRefresh = false;
    if (!frmJobOrders) {
        st.GotoOrderNumber.clear();
        documents::TDocumentScreen::openScreen(frmJobOrders);
    }
    if (frmJobOrders)
        frmJobOrders->CreateOrderFromCall();
    NewOrderNumber = st.CallOrderNumber;
}

void RegisterJobScreens()
{
    RegisterJobCreation();
    RegisterJobRetentionScreens();
    RegisterJobValuesScreen();
    RegisterJobPendingInvoiceScreens();
    RegisterOrderClosingScreen();
    RegisterInvoiceScheduleScreens();
    RegisterProjectBudgetScreens();
    core::RegisterOpenRoutine(QStringLiteral("ShowJobOrders"), [](const QVariantList &args) {
        ShowJobOrders(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowJobOrdersForCall"), [](const QVariantList &args) {
        QString number;
        ShowJobOrdersForCall(args.value(0).toString(), args.value(1).toString(), args.value(2).toString(), number,
                             args.value(3).toString(), args.value(4).toInt());
        return QVariant(number);
    });
    // "Alter Markups" for an order: whether "Update" closed it, the level,
    // the basis and the rows (name and new markup).
    core::RegisterOpenRoutine(QStringLiteral("ShowAlterMarkups"), [](const QVariantList &args) {
        db::MemTable rows;
        int level = MarkupJob;
        bool actual = false;
        const bool confirmed = ShowAlterMarkups(rows, args.value(0).toString(), level, actual);
        QVariantList list;
        for (rows.first(); !rows.eof(); rows.next())
            list << QVariant(QVariantList{rows.fieldByName(QStringLiteral("Name")).value(),
                                          rows.fieldByName(QStringLiteral("NewMarkup")).value()});
        return QVariant(QVariantMap{{QStringLiteral("Confirmed"), confirmed},
                                    {QStringLiteral("Level"), level},
                                    {QStringLiteral("ActualBasis"), actual},
                                    {QStringLiteral("Rows"), list}});
    });
}

} // namespace jobs
