/*
 * Runs the sales order screen, from the declared layout of its list, header and lines to the
 * handlers behind its commands and field changes. orderSpec hands the declaration to the base
 * class, and the constructor then fetches the built controls by name and connects them. A new
 * order passes from acAddExecute or newOrderFromCall through createOrder, whose dialog answers
 * newHeaderDefaults writes into the appended header before saveDocument stores it. Header edits
 * arrive in fieldChanged, and those that affect prices end in repriceLines. One shared
 * SalesOrderScreenState carries flags between the opening functions, the header events and the
 * page changes, so it must be set before the step that reads it.
 */
#include "sales/frmsalesorders.h"

#include "documents/frmlinefrieght.h"
#include "documents/frmlineqtydimensions.h"
#include "documents/supplyplanning.h"
#include "documents/ordersettings.h"
#include "sales/salesorderlinespage.h"
#include "sales/salesorderlinepages.h"
#include "documents/quoteconversion.h"

#include "common/additionalfields.h"
#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/coresettings.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "documents/document.h"
#include "documents/orderheaderfields.h"
#include "crm/partyreads.h"
#include "common/rowreads.h"
#include "items/itemservices.h"
#include "items/pricing/currencyformats.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/priceengine.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"
#include "sales/salesorderrules.h"
#include "sales/salessettings.h"
#include "sales/salesparts.h"
#include "sales/onestepinvoicing.h"

#include <QApplication>
#include <QTimer>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QScopeGuard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace sales {

namespace {

using namespace ui;

// The one open screen, or null. A QPointer clears itself when the widget is destroyed, so the
// opening functions at the end can test it to tell a first opening from a return to a screen that
// still exists.
QPointer<TfrmSalesOrders> frmSalesOrders;

// Reads the row of a sales type whose name may differ in case. Both the exact and the case-blind
// match qualify, and the sort puts the exact one first: with types "Web" and "WEB" stored, asking
// for "WEB" gives sort value 0 to "WEB" and 1 to "Web", so "WEB" is the row returned.
common::FirstRow salesTypeRow(const QString &Type)
{
    return common::ReadFirstRow(
        QStringLiteral("select first 1 ORDERSTATUS, ORDERSTYLE, RENTALORDER, INVOICINGSTYLE from SALESTYPES "
                       "where ORDERTYPE=:T or upper(ORDERTYPE)=upper(:T) order by iif(ORDERTYPE=:T, 0, 1)"),
        {{QStringLiteral("T"), Type}});
}

QString text(db::DataSet &Header, const char *Field)
{
    return Header.fieldByName(QLatin1String(Field)).asString();
}

// A value written here can come back through fieldChanged just as a typed one does. Callers that
// write several linked fields, such as customerChanged, therefore raise a guard first where the
// follow-up work must not run for each write.
void set(db::DataSet &Header, const char *Field, const QVariant &Value)
{
    Header.fieldByName(QLatin1String(Field)).setValue(Value);
}

// Turns a null into an invalid QDate, so a missing date can be compared with a real one.
// beforeHeaderPost relies on that to notice a required date being entered for the first time or
// cleared.
QDate dateValue(const QVariant &V)
{
    return db::isNullValue(V) ? QDate() : db::variantDateTime(V).date();
}

// The statuses a user may choose, in the order the box lists them. "Quote" and "Lost" are left out
// on purpose: statusApplied adds them when the order's status calls for them. orderSpec also makes
// one status rule per word, so a word added here becomes choosable and gets its rule together.
const QStringList kOrderStatuses = {QStringLiteral("Planned"), QStringLiteral("Open"), QStringLiteral("InProgress"),
                                    QStringLiteral("Finished"), QStringLiteral("OnHold"), QStringLiteral("Closed")};

// Amounts are shown read-only because they are results. ORIGINALTAXAMOUNT, for instance, is worked
// out in shippingMethodChanged, and a typed figure would be overwritten by the next calculation.
FieldSpec money(const char *name, const char *field, const char *caption)
{
    return readOnlyField(QLatin1String(name), QLatin1String(field), QLatin1String(caption));
}

// A party's code stays readable beside its details button.
FieldSpec widened(FieldSpec f, int width)
{
    f.width = width;
    return f;
}

// The control names are a contract with the rest of the screen, which finds its widgets by them.
// Many lookups tolerate a missing control, but the constructor connects btnInvoices, btnDeliveries
// and btnDeliveryAddress without a test, so those buttons must stay declared here under these
// names.
const FormSpec kOrderHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
        readOnlyField("edtOrderType", "ORDERTYPE", "Sales Type"),
        {.name = "cbxOrderStatus", .field = "ORDERSTATUS", .kind = FieldKind::Combo, .caption = "Status"},
        comboField("cbxOrderStyle", "ORDERSTYLE", "Sales Style", "SALES_STYLE"),
        fieldOf(FieldKind::Date, "dteOrderDate", "ORDERDATE", "Order Date"),
        fieldOf(FieldKind::Date, "dteRequiredDate", "REQUIREDDATE", "Required Date"),
        labelled(comboField("cbxPrintStatus", "PRINTSTATUS", "Ack Status", "ORDER_PRINTSTATUS"), "lblPrintStatus"),
        labelled(fieldOf(FieldKind::Date, "dteQuoteExpiry", "QUOTEEXPIRY", "Quote Expiry"), "lblQuoteExpiry"),
        // The quote's and the order's next steps near the top, in sight on
        // a laptop's screen.
        buttonField("btnQuoteOptions", "Quote Opt && Quote Convert"),
        buttonField("btnSetCurrent", "Set Current"),
        buttonField("btnInvoices", "Invoices"),
        buttonField("btnDeliveries", "Deliveries"),
        wholeRow(editField("edtDescription", "ORDERDESCRIPTION", "Description", 100)),
        widened(lookupField("edtCustomer", "CUSTOMER", "Customer", 1015), 180),
        besidePrevious(buttonField("btnAdditionalCustomer", "Additional Customer Details")),
        widened(lookupField("edtBillingCustomer", "BILLINGCUSTOMER", "Billing Customer", 1015), 180),
        besidePrevious(buttonField("btnAdditionalBilling", "Additional Billing Details")),
        lookupField("edtContact", "ORDERCONTACT", "Contact", 3001, "DS;qryMasterEntry_;CUSTOMER"),
        editField("edtPurchaseReference", "PURCHASEREFERENCE", "Purchase Order", 30),
        lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
        lookupField("edtSalesPerson", "SALESPERSON", "Sales Person", 1044),
        lookupField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 1045),
        lookupField("edtCreditTerm", "CREDITTERM", "Credit Terms", 1006),
        checkField("chkChargeFreight", "CHARGEFREIGHT", "Charge Freight"),
        besidePrevious(buttonField("btnFreightDetails", "Freight Details")),
        lookupField("edtCurrencyCode", "CURRENCYCODE", "Currency Code", 1137),
        editField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate"),
        checkField("chkOverridePriceLevels", "OVERRIDEPRICELEVELS", "Override Pricing Levels"),
        lookupField("edtPriceLevel", "PRICELEVEL", "Price Level", 1000),
        checkField("chkExcludeFromPricingMatrix", "EXCLUDEFROMPRICINGMATRIX", "No Pricing Matrix Rules"),
        lookupField("edtSiteName", "SITENAME", "Site Name", 1018),
        lookupField("edtWorkflowStatus", "WORKFLOWSTATUS", "Tracking Code", 1108),
        fieldOf(FieldKind::Spin, "spnPriority", "ORDERPRIORITY", "Priority"),
        checkField("chkFullDelivery", "FULLDELIVERYONLY", "Full Delivery"),
        checkField("chkSupplyDirect", "SUPPLYPURCHASESDIRECT", "Deliver Purchases Direct to Customer"),
        lookupField("edtLeadSource", "LEADSOURCE", "Lead Source", 1031),
        lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203),
        lookupField("edtServiceZone", "SERVICEZONE", "Service Zone", 1156),
        checkField("chkOverrideLocations", "OVERRIDELOCATIONS", "Override Locations"),
        lookupField("edtIssueWarehouse", "DEFAULTISSUEWAREHOUSE", "Warehouse", 1059),
        lookupField("edtIssueLocation", "DEFAULTISSUELOCATION", "Location", 1003),
        labelled(comboField("cbxOneStepPickStyle", "ONESTEPPICKSTYLE", "One Step Invoicing Mode", ""),
                 "lblOneStepPickStyle"),
        labelled(comboField("cbxOneStepInvoiceDate", "ONESTEPINVOICEDATE", "One Step Invoice Date",
                            "ONESTEP_INVOICEDATE"),
                 "lblOneStepInvoiceDate"),
        money("edtNettAmount", "ORIGINALORDERAMOUNT", "Nett Amount"),
        money("edtTaxAmount", "ORIGINALTAXAMOUNT", "Tax Amount"),
        money("edtTotalAmount", "ORIGINALTOTALAMOUNT", "Total Amount"),
        money("edtTotalDiscount", "LINEDISCOUNTAMOUNT", "Total Disc"),
        money("edtDeposit", "TOTALDEPOSITAMOUNT", "Deposit"),
        money("edtUnapplied", "UNAPPLIEDDEPOSITAMOUNT", "Unapplied"),
        checkField("chkAutoApplyDeposit", "AUTOAPPLYDEPOSIT", "Auto Apply Deposit"),
        buttonField("btnCreateDeposit", "Create Deposit"),
        buttonField("btnEditDeposit", "Edit Deposit")}},
        {.name = "grpDeliveryAddress", .caption = "Delivery Address", .fields = {
        editField("edtOrderAddress1", "ORDERADDRESS1", "Delivery Address", 50),
        besidePrevious(buttonField("btnDeliveryAddress", "...")),
        editField("edtOrderAddress2", "ORDERADDRESS2", "", 50),
        editField("edtOrderAddress3", "ORDERADDRESS3", "", 50),
        editField("edtOrderCity", "ORDERCITY", "City", 30),
        editField("edtOrderState", "ORDERSTATE", "State", 20)}, .besidePrevious = true}}},
    {.name = "pnlInvoiced", .groups = {{.name = "grpInvoicedValues", .caption = "Invoiced Values", .columns = 4,
        .fields = {money("edtInvoicedNett", "INVOICEDNETTAMOUNT", "Nett"),
                   money("edtInvoicedFreight", "INVOICEDFREIGHTAMOUNT", "Freight"),
                   money("edtInvoicedTax", "INVOICEDTAXAMOUNT", "Tax"),
                   money("edtInvoicedTotal", "INVOICEDTOTALAMOUNT", "Total")}}}},
    {.name = "tsSalesInstructions", .caption = "Sales Instructions", .tabs = "pcHeader", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memOrderNotes", "ORDERNOTES")}}}},
    {.name = "tsInvoiceInstructions", .caption = "Invoice Instructions", .tabs = "pcHeader", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memInvoiceNotes", "INVOICENOTES")}}}},
    {.name = "tsRentalInfo", .caption = "Rental Info", .tabs = "pcHeader", .groups = {{.name = "grpRental", .fields = {
        fieldOf(FieldKind::Date, "dteRentalStart", "RENTALSTARTDATE", "Rental Start Date"),
        fieldOf(FieldKind::Date, "dteRentalReturn", "RENTALRETURNDATE", "Rental End Date"),
        checkField("chkRentalIssued", "RENTALITEMSISSUED", "Rental Items Issued"),
        checkField("chkRentalReturned", "RENTALITEMSRETURNED", "Rental Items Returned")}}}},
    {.name = "tsPickedLines", .caption = "Picked Lines", .tabs = "pcHeader", .groups = {{.name = "grpPickedLines"}}}}};

// ORDERCONTACT is bound twice, here as free text and in the header as a lookup. The second control
// needs its own name, edtOrderContact2, because controls are found by name; a change in either one
// writes the same field and so runs contactChanged.
const GroupSpec kAdditionalCustomer{.name = "grpAdditionalCustomer", .fields = {
    editField("edtOrderPhone", "ORDERPHONE", "Phone", 20), editField("edtOrderFax", "ORDERFAX", "Fax", 20),
    editField("edtOrderContact2", "ORDERCONTACT", "Contact", 100),
    editField("edtOrderEmail", "ORDEREMAIL", "Email", 100),
    editField("edtOrderPostalCode", "ORDERPOSTALCODE", "Code", 20),
    editField("edtOrderCountry", "ORDERCOUNTRY", "Country", 30),
    editField("edtOrderMobile", "ORDERMOBILE", "Mobile", 20)}};

const GroupSpec kAdditionalBilling{.name = "grpAdditionalBilling", .fields = {
    editField("edtBillingAddress1", "BILLINGADDRESS1", "Billing Address", 50),
    editField("edtBillingAddress2", "BILLINGADDRESS2", "", 50),
    editField("edtBillingAddress3", "BILLINGADDRESS3", "", 50),
    editField("edtBillingCity", "BILLINGCITY", "City", 30), editField("edtBillingState", "BILLINGSTATE", "State", 20),
    editField("edtBillingPostalCode", "BILLINGPOSTALCODE", "Code", 20),
    editField("edtBillingCountry", "BILLINGCOUNTRY", "Country", 30)}};

// These fields feed the freight tax that beforeHeaderPost stores. Whether the tax code can be
// edited follows FREIGHTTAXABLE through fieldChanged, and the constructor hides
// chkFreightIncludesTax once the panel has been filled.
const GroupSpec kFreightDetails{.name = "grpFreightDetails", .fields = {
    editField("edtFreightNett", "FREIGHTNETTAMOUNT", "Freight Amount"),
    checkField("chkFreightTaxable", "FREIGHTTAXABLE", "Freight is Taxed"),
    lookupField("edtFreightTaxCode", "FREIGHTTAXCODE", "Tax Code", 1022),
    checkField("chkFreightIncludesTax", "FREIGHTINCLUDESTAX", "Amount Includes tax")}};

} // namespace

// The state is created on the first call and lives until the program ends, so it outlasts the
// screen. That lets ShowSalesOrder leave an order number before the screen exists, and it is also
// why the flags left by a closed screen have to be reset before a new one is opened.
SalesOrderScreenState &salesOrderState()
{
    static SalesOrderScreenState state;
    return state;
}

// Builds the whole declaration of the screen. It runs while the arguments of the base constructor
// are being worked out, before any member of this class exists, so it has to stay static and may
// use nothing but constants and free functions.
documents::DocumentScreenSpec TfrmSalesOrders::orderSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("SALESHEADER");
    d.statusField = QStringLiteral("ORDERSTATUS");
    d.currencyField = QStringLiteral("CURRENCYCODE");
    // The prefix and the switch for automatic numbers come from the SALESTYPES row that matches
    // ORDERTYPE, while the generator is named once for all types. ORDERTYPE must therefore be in
    // the header before it is numbered, which newHeaderDefaults sees to.
    d.numbering = documents::DocumentNumberingDecl{
        .keyField = "ORDERNUMBER", .typeField = "ORDERTYPE", .sourceTable = "SALESTYPES", .sourceKey = "ORDERTYPE",
        .prefixField = "ORDERPREFIX", .automaticField = "ORDERNUMBERING", .generator = "SALESORDERNO"};
    documents::DocumentLinesDecl lines{
        .dataSet = "qryDetailLines_", .table = "SALESLINES", .linkField = "ORDERNUMBER", .orderBy = "LINENUMBER",
        .columns = SalesLineColumns(),
        .firstEntryPage = "tsSalesLine", .firstEntryCaption = "Sales Line"};
    lines.numberField = QStringLiteral("LINENUMBER");
    // Builds the same text as updateLinesCaption, from the same three header fields. The two have
    // to stay alike, or the frame's title would depend on which of them ran last.
    lines.frameCaption = [](db::DataSet &h) {
        return LinesCaption(text(h, "ORDERNUMBER"), text(h, "ORDERSTATUS"), text(h, "CUSTOMER"));
    };
    d.lines = lines;
    d.deliveryAddress = documents::DocumentAddressDecl{
        .customerField = "CUSTOMER",
        .fields = {"ORDERADDRESS1", "ORDERADDRESS2", "ORDERADDRESS3", "ORDERPOSTALCODE", "ORDERSTATE", "ORDERCITY",
                   "ORDERCOUNTRY", "ORDERCONTACT", "ORDERPHONE", "ORDERFAX"}};
    d.partyMessage = documents::DocumentMessageDecl{.label = "lblCustomerMessage", .partyField = "CUSTOMER"};
    // "Common Text" over the instructions while they take the focus.
    d.commonTextMemos = {QStringLiteral("memOrderNotes"), QStringLiteral("memInvoiceNotes")};
    // A quote's status is not chosen here, it shows its options and expiry
    // and prints under "Print Status"; an order acknowledges.
    for (const QString &status : kOrderStatuses)
        d.statuses << documents::DocumentStatusRule{
            .status = status, .enabled = {"cbxOrderStatus"}, .captions = {{"lblPrintStatus", "Ack Status"}}};
    for (const char *quote : {"Quote", "Lost"})
        d.statuses << documents::DocumentStatusRule{
            .status = QLatin1String(quote), .disabled = {"cbxOrderStatus"},
            .captions = {{"lblPrintStatus", "Print Status"}},
            .shown = {"btnQuoteOptions", "dteQuoteExpiry", "lblQuoteExpiry"}};
    // Quotes and lost quotes are in neither list here, because two boxes of their own govern them.
    // ListStatusClick adds those words to the filter separately.
    d.listStatus = documents::DocumentListStatusDecl{
        .field = "ORDERSTATUS", .open = {"Planned", "Open", "InProgress", "Finished", "OnHold"}, .archived = "Closed"};
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmSalesOrders");
    s.caption = QStringLiteral("Sales Orders");
    QList<ColumnDecl> columns = {{"ORDERNUMBER", "Order Number", 110}, {"ORDERTYPE", "Type", 100},
                                 {"ORDERSTATUS", "Status", 100}, {"ORDERDATE", "Order Date", 100},
                                 {"CUSTOMER", "Customer", 200}};
    columns[0].footer = SummaryKind::Count;
    // SYSUNIQUEID is selected although no column shows it. After the list is read again, the
    // deposit handler, afterHeaderPost and pageChangedTo use it to find their row, so dropping it
    // from the statement would lose the place in the list.
    s.list = common::MasterList(QStringLiteral("SALESHEADER"),
                                QStringLiteral("select ORDERNUMBER, ORDERTYPE, ORDERSTATUS, ORDERDATE, CUSTOMER, "
                                               "SYSUNIQUEID from SALESHEADER order by SYSDATECREATED"),
                                columns);
    // Rows arrive as they are scrolled into view, a hundred at a time.
    s.list.master.fetchSize = 100;
    // The box reads the filter the screen builds itself.
    s.list.statusCaption = QStringLiteral("Include Closed");
    s.detail = kOrderHeader;
    s.codeField = QStringLiteral("ORDERNUMBER");
    s.additionalModule = QStringLiteral("Sales Orders");
    s.recordNavigator = true;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("SalesOrders");
    s.reportsAction = QStringLiteral("acBTNSalesOrdersReports");
    s.reportsMenu = QStringLiteral("pumnuSalesOrdersReports");
    s.userDefinedTabsScreen = QStringLiteral("Sales Orders");
    s.links = {{.action = "acDragDropItems"},        {.action = "acSalesOrderProperties"},
               {.action = "acSalesOrderDocuments"},  {.action = "acSalesOrderImages"},
               {.action = "acSalesLineImages"},      {.action = "acSalesOrderNotes"},
               {.action = "acSalesQuoteOptions"},    {.action = "acSetSpeedEntryOrder", .caption = "Set Speed Entry Order"},
               {.action = "acCustomers"},            {.action = "acCustomerStatistics"},
               {.action = "acSalesDeliveries"},      {.action = "acInvoicing"},
               {.action = "acSalesLocationMap", .caption = "Location Map"},
               {.action = "acSalesPOReq"},           {.action = "acSalesAssyReq"}};
    return d;
}

// The base class has built the declared controls by the time this body runs, so lookups by name
// work from here on. The line helpers are created early because the commands and handlers set up
// further down call into them.
TfrmSalesOrders::TfrmSalesOrders(QWidget *parent) : TDocumentScreen(orderSpec(), parent)
{
    resize(1100, 760);
    qryDetailLines_ = documentLines();
    Lines = new TSalesOrderLines(this);
    LinePages = new TSalesOrderLinePages(this);
    // The two further boxes of the status filter beside "Include Closed".
    chbxLost = new QCheckBox(QStringLiteral("Include Lost Quotes"), chbxListStatus->parentWidget());
    chbxLost->setObjectName(QStringLiteral("chbxLost"));
    cbxExQuotes = new QCheckBox(QStringLiteral("Exclude Quotes"), chbxListStatus->parentWidget());
    cbxExQuotes->setObjectName(QStringLiteral("cbxExQuotes"));
    addListStatusBox(chbxLost);
    addListStatusBox(cbxExQuotes);
    qryMaster_->addCondition(QStringLiteral("StatusExclude"), kInitialStatusExclude);
    qryMaster_->addCondition(QStringLiteral("OrderStatusLost"), QStringLiteral("ORDERSTATUS='Lost'"), false);
    // The three boxes share one handler because the filter depends on their combination: "Include
    // Lost Quotes" counts for nothing while "Exclude Quotes" is checked. The toggled signal is
    // also sent when code sets a box, which openOrder makes use of.
    for (QCheckBox *b : {chbxListStatus, chbxLost, cbxExQuotes})
        connect(b, &QCheckBox::toggled, this, [this] { core::RunHandler([this] { ListStatusClick(); }); });

    // The object name must match the label named in orderSpec's party message, since that
    // declaration knows the label by name alone. Position 1 puts it second in the screen's outer
    // layout, and the cast requires that layout to be a QVBoxLayout.
    lblCustomerMessage = new QLabel(this);
    lblCustomerMessage->setObjectName(QStringLiteral("lblCustomerMessage"));
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, lblCustomerMessage);
    lblPrintStatus = component<QLabel>(QStringLiteral("lblPrintStatus"));
    cbxOrderStatus = component<QComboBox>(QStringLiteral("cbxOrderStatus"));
    if (auto *status = qobject_cast<ui::TDBComboBox *>(cbxOrderStatus))
        status->setValues(kOrderStatuses);
    cbxPrintStatus = component<QComboBox>(QStringLiteral("cbxPrintStatus"));
    // The declaration gives this box an empty list name, unlike cbxOneStepInvoiceDate, so its two
    // choices have to be supplied here.
    if (auto *pick = component<ui::TDBComboBox>(QStringLiteral("cbxOneStepPickStyle")))
        pick->setValues({QStringLiteral("Create New Invoice"), QStringLiteral("Adjust Previous Invoice")});
    btnQuoteOptions = component<QPushButton>(QStringLiteral("btnQuoteOptions"));
    btnSetCurrent = component<QPushButton>(QStringLiteral("btnSetCurrent"));
    btnInvoices = component<QPushButton>(QStringLiteral("btnInvoices"));
    btnDeliveries = component<QPushButton>(QStringLiteral("btnDeliveries"));
    btnFreightDetails = component<QPushButton>(QStringLiteral("btnFreightDetails"));
    pcHeader = component<QTabWidget>(QStringLiteral("pcHeader"));
    tsPickedLines = component<QWidget>(QStringLiteral("tsPickedLines"));
    tsRentalInfo = component<QWidget>(QStringLiteral("tsRentalInfo"));
    for (const char *name : {"dteQuoteExpiry", "lblQuoteExpiry"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            m_quoteExpiryWidgets << w;
    // Holds back the repricing after a customer change. Starting a running timer again restarts
    // its 300 ms, so changes at 0 and 200 ms lead to a single repricing at 500 ms, when the fields
    // that follow from the customer have been written.
    SupplierChangeTimer.setSingleShot(true);
    SupplierChangeTimer.setInterval(300);
    connect(&SupplierChangeTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { repriceLines(QStringLiteral("customer")); }); });
    LineAddTimer.setSingleShot(true);
    LineAddTimer.setInterval(150);
    addCommands();
    buildPopupPanels();
    // The box sits in the freight panel, so it can be found only after buildPopupPanels has filled
    // that panel. Moved above that call, the lookup would return null and the box would stay in
    // sight.
    if (auto *includes = component<QWidget>(QStringLiteral("chkFreightIncludesTax")))
        includes->setVisible(false);
    bindEvents();
    connect(component<QPushButton>(QStringLiteral("btnDeliveryAddress")), &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { chooseDeliveryAddress(); }); });
    connect(btnInvoices, &QPushButton::clicked, this, [this] { runLink(QStringLiteral("acInvoicing")); });
    connect(btnDeliveries, &QPushButton::clicked, this, [this] { runLink(QStringLiteral("acSalesDeliveries")); });
    // A deposit against the order in its currency; the list is read again
    // for the deposit totals the database keeps.
    if (auto *create = component<QPushButton>(QStringLiteral("btnCreateDeposit")))
        connect(create, &QPushButton::clicked, this, [this] {
            core::RunHandler([this] {
                if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
                    return;
                // Taken before the list is read again, as the refresh gives up the current row;
                // the key then leads back to the order the deposit was made for.
                const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
                // An order without a rate counts as 1.0. Converting the null directly would give
                // 0, and a deposit would be created at a rate of nothing.
                const QVariant rate = qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE")).value();
                if (!items::CreateOrderDeposit(
                        {.depositFor = QStringLiteral("Specific Sales Order"),
                         .orderNumber = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")),
                         .billingCustomer = common::EntryText(qryMasterEntry_, QStringLiteral("BILLINGCUSTOMER")),
                         .orderAmount = qryMasterEntry_->fieldByName(QStringLiteral("ORIGINALTOTALAMOUNT")).value(),
                         .currencyCode = common::EntryText(qryMasterEntry_, QStringLiteral("CURRENCYCODE")),
                         .exchangeRate = rate.isNull() ? 1.0 : rate.toDouble()}))
                    return;
                qryMaster_->disableControls();
                // The guard turns the controls back on however the handler ends, so an exception
                // from the refresh or the search cannot leave the list frozen.
                const auto enable = qScopeGuard([this] { qryMaster_->enableControls(); });
                common::RefreshDataSet(*qryMaster_, false, true, false);
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
            });
        });
    // The deposit held for this order on "Customer Deposits" (the list when
    // there is none).
    if (auto *edit = component<QPushButton>(QStringLiteral("btnEditDeposit")))
        connect(edit, &QPushButton::clicked, this, [this] {
            core::RunHandler([this] {
                core::CallOpenRoutine(QStringLiteral("ShowCustomerDeposits"),
                                      {0, QStringLiteral("Specific Sales Order"),
                                       common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")).trimmed()});
            });
        });
    // The quote's commands drop down from its button.
    buildQuoteCommands();
    for (const char *combo : {"cbxOneStepPickStyle", "cbxOneStepInvoiceDate"})
        if (auto *c = component<ui::TDBComboBox>(QLatin1String(combo)))
            connect(c, &ui::TDBComboBox::valueChanged, this, [this] {
                // The one-step choices are stored at once.
                core::RunHandler([this] {
                    // Only a stored header that is being changed is saved at once. A header still
                    // being inserted is left to the normal save, since posting it from a box would
                    // store an order whose entry has not been finished.
                    if (qryMasterEntry_->state() == db::DataSetState::Edit)
                        saveDocument();
                });
            });
}

TfrmSalesOrders::~TfrmSalesOrders() = default;

// ------------------------------------------------------------ commands

void TfrmSalesOrders::addCommands()
{
    // One row of the command table. An empty shortcut sets none, and an empty caption is filled
    // from the main data module when the actions are made further down.
    struct Command {
        const char *name;
        const char *caption;
        const char *shortcut;
        std::function<void()> work;
    };
    // A command the main data module does itself (mass rental
    // availability) is left to it.
    // The attachments and properties of the order from the List and Detail
    // pages only.
    const auto ofOrder = [this](const QString &Routine, const QVariantList &Before, const QVariantList &After) {
        // Makes a handler that opens a routine for the current order, with the number placed
        // between the two argument lists: images are called with "Sales", the number, 0 and 0.
        // Everything but the screen pointer is captured by value, because the arguments are gone
        // by the time the command is used.
        return [this, Routine, Before, After] {
            if (pcMaster->currentWidget() == tsLines)
                return;
            const QString number = currentOrderNumber();
            if (number.trimmed().isEmpty())
                return;
            core::CallOpenRoutine(Routine, QVariantList(Before) << number << After);
        };
    };
    // The order's requirements in "Create Required Orders", up to a year
    // past its latest required date.
    const auto requirements = [this](const char *ReqFor) {
        // ReqFor is kept as a bare pointer, which is good only for text that outlives the handler.
        // The two uses below pass string literals, which do; a pointer into a temporary string
        // would dangle by the time the command runs.
        return [this, ReqFor] {
            const QString number = currentOrderNumber();
            if (!number.trimmed().isEmpty())
                core::CallOpenRoutine(QStringLiteral("ShowRequiredOrders"),
                                      {number, QStringLiteral("Sales"), QLatin1String(ReqFor),
                                       documents::GetLatestRequirementDate(number, QStringLiteral("Sales"))});
        };
    };
    const Command commands[] = {
        {"acPrint", "Print", "Ctrl+Alt+P", [this] { PrintOrder(0); }},
        {"acDirectPrint", "Print", "Ctrl+P", [this] { PrintOrder(2); }},
        {"acDirectScreen", "Screen", "Ctrl+S", [this] { PrintOrder(5); }},
        {"acDirectEmail", "Email", "Ctrl+E", [this] { PrintOrder(4); }},
        {"acInvoicing", "", "", [this] { acInvoicingExecute(0); }},
        {"acCreatePrintInvoice", "Print Invoice", "Ctrl+I", [this] { acInvoicingExecute(2); }},
        {"acQtyDims", "", "Ctrl+Q",
         [this] {
             // The quantity dimensions are tried first, and their answer also tells what kind of
             // line it is. Any result but NotItemLine ends the command, and freight entry returns
             // a price only if one was settled, so a line is left as it was when the freight step
             // yields none.
             if (documents::EnterCurrentLineQtyDimensions(0, *qryDetailLines_)
                 != documents::LineDimensionsResult::NotItemLine)
                 return;
             // Any other line is priced from its consignments.
             if (const auto price = documents::EnterCurrentLineFreight(
                     true, *qryDetailLines_, common::EntryText(qryMasterEntry_, QStringLiteral("CURRENCYCODE")),
                     items::pricing::decimalOf(qryMasterEntry_->fieldByName(QStringLiteral("EXCHANGERATE")).value())))
                 Lines->TakeFreightPrice(*price);
         }},
        {"acBarcode", "Bar Code", "F9", [this] { Lines->acBarcode(); }},
        {"acSOAutoPick", "", "", [this] { acSOAutoPickExecute(); }},
        {"acSOPicking", "", "", [this] { acSOPickingExecute(); }},
        {"acSalesDeliveries", "", "", [this] { acSalesDeliveriesExecute(); }},
        {"acCustomerStatistics", "", "",
         [this] {
             // On the list page the customer comes from the highlighted row, elsewhere from the
             // header shown. The cast is there because the two data sets are declared with
             // different types and the conditional needs one type for both branches.
             const bool onList = pcMaster->currentWidget() == tsList;
             core::CallOpenRoutine(QStringLiteral("ShowCustomerStatistics"),
                                   {common::EntryText(onList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_,
                                                      QStringLiteral("CUSTOMER"))});
         }},
        {"acSalesOrderProperties", "", "", ofOrder(QStringLiteral("ShowSalesProperties"), {}, {})},
        {"acSalesOrderDocuments", "", "", ofOrder(QStringLiteral("ViewDocuments"), {QStringLiteral("Sales")}, {})},
        {"acSalesOrderImages", "", "",
         ofOrder(QStringLiteral("ViewImages"), {QStringLiteral("Sales")}, {0, 0})},
        {"acSalesOrderNotes", "", "", ofOrder(QStringLiteral("ShowHistoryNotes"), {QStringLiteral("Sales")}, {})},
        {"acSalesLocationMap", "Location Map", "",
         [this] {
             const QString number = currentOrderNumber();
             if (!number.trimmed().isEmpty())
                 core::ShowLocationMap(number, QStringLiteral("Sales"));
         }},
        {"acSalesLineImages", "", "",
         [this] {
             // A negative record number means that no line is current, so there would be no
             // SYSUNIQUEID to ask images for.
             if (pcMaster->currentWidget() != tsLines || qryDetailLines_->recNo() < 0)
                 return;
             core::CallOpenRoutine(QStringLiteral("ViewImages"),
                                   {QStringLiteral("SalesLine"), currentOrderNumber(),
                                    qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value(), 0});
         }},
        {"acSalesPOReq", "", "", requirements("Purchase Orders")},
        {"acSalesAssyReq", "", "", requirements("Assembly Orders")}};
    for (const Command &c : commands) {
        // An action that already exists under the name keeps its own handler and caption, and the
        // table row is passed over. To change such a command, change it where it was first added.
        if (MasterActions->find(QLatin1String(c.name)))
            continue;
        ui::TAction *main = common::MainAction(QLatin1String(c.name));
        // The caption is chosen in three steps. "acBarcode" carries its own, "Bar Code";
        // "acInvoicing" has none and takes the text of the main action of that name; if there is
        // no such action, the bare name is shown.
        const QString caption = *c.caption ? QLatin1String(c.caption) : main ? main->text() : QLatin1String(c.name);
        ui::TAction *a = MasterActions->add(QLatin1String(c.name), QStringLiteral("Sales Orders"), caption);
        if (*c.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(c.shortcut)));
        // The work is copied into the handler because the command table is a local array. A
        // reference into it would point at nothing once this method has returned.
        a->setHandler([work = c.work] { core::RunHandler(work); });
    }
    // The device index is the action's tag.
    const std::pair<const char *, int> devices[] = {
        {"acPrint", 0}, {"acDirectPrint", 2}, {"acDirectEmail", 4}, {"acDirectScreen", 5}, {"acInvoicing", 0},
        {"acCreatePrintInvoice", 2}};
    // The tags repeat the device numbers the table above passes to its handlers, such as 4 for
    // acDirectEmail and for its PrintOrder call. The two places have to be changed together.
    for (const auto &[name, index] : devices)
        if (ui::TAction *a = MasterActions->find(QLatin1String(name)))
            a->setTag(index);
    if (ui::TAction *a = MasterActions->find(QStringLiteral("acQtyDims")))
        a->setToolTip(QStringLiteral("Qty Dimensions"));
    // Ctrl+F5: the Detail page, then Add.
    ui::TAction *detail = MasterActions->add(QStringLiteral("acDetailTab"), QStringLiteral("Sales Orders"), QString());
    detail->setShortcut(QKeySequence(QStringLiteral("Ctrl+F5")));
    // Add works on the page in front, so the page is turned first. Run from the Lines page without
    // that, the same shortcut would add an order line instead of starting an order.
    detail->setHandler([this] {
        core::RunHandler([this] {
            pcMaster->setCurrentWidget(tsDetail);
            acAdd->execute();
        });
    });
    // A Qt shortcut fires only while its action belongs to a widget, so each action that has one
    // is added to the screen itself. The loop comes after every shortcut above has been set; an
    // action given one later would not be picked up.
    for (ui::TAction *a : MasterActions->actions())
        if (!a->shortcut().isEmpty())
            addAction(a);
    buildPrintCommands();
}

// btnPrint is set only if both the print action and the action strip are there, so it can stay
// null. acSaveExecute allows for that when it needs somewhere to move the focus.
void TfrmSalesOrders::buildPrintCommands()
{
    if (ui::TAction *print = MasterActions->find(QStringLiteral("acDirectPrint")))
        if (ui::TActionStrip *strip = actionStrip())
            btnPrint = strip->addActionButton(print, QStringLiteral("btnPrint"));
    // A quote's print button offers its own output and its options.
    pmnuQuotePrint = new QMenu(this);
    pmnuQuotePrint->setObjectName(QStringLiteral("pmnuQuotePrint"));
    QAction *printQuote = pmnuQuotePrint->addAction(QStringLiteral("Print Quote"));
    printQuote->setObjectName(QStringLiteral("mnuPrintQuote"));
    connect(printQuote, &QAction::triggered, this, [this] { core::RunHandler([this] { PrintOrder(0, true); }); });
    QAction *options = pmnuQuotePrint->addAction(QStringLiteral("Quote Options"));
    options->setObjectName(QStringLiteral("mnuPrintQuoteOptions"));
    connect(options, &QAction::triggered, this, [this] { runLink(QStringLiteral("acSalesQuoteOptions")); });
}

// Stores the line being edited and tells whether the way is clear. A blank line is cancelled first
// so that it is not posted as a real one. True also covers the case where nothing was being
// edited; false means the post left the line in edit, and the caller should stop.
bool TfrmSalesOrders::postCurrentLine()
{
    Lines->CancelBlankLine();
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    return !qryDetailLines_->isEditing();
}

// Shows the picking buttons for a "Counter" order whose type uses "Standard Invoicing", and
// auto-pick only if the sales rule allows it too. The invoicing style is the one salesTypeChanged
// stored, so that method must have run for this order. The one-step mode can be chosen only once
// the order has a row in SALESINVOICEGROUPING.
void TfrmSalesOrders::updatePickingControls()
{
    const QString style = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTYLE"));
    const bool picking = style == QLatin1String("Counter") && m_invoicingStyle == QLatin1String("Standard Invoicing");
    if (Lines->btnPicking)
        Lines->btnPicking->setVisible(picking);
    if (Lines->btnAutoPick)
        Lines->btnAutoPick->setVisible(picking && db::variantInt64(SalesRule("ALLOWAUTOPICKFROMCOUNTER")) != 0);
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    if (auto *pickStyle = component<QWidget>(QStringLiteral("cbxOneStepPickStyle")))
        pickStyle->setEnabled(
            !number.isEmpty()
            && common::ReadFirstRow(QStringLiteral("select first 1 1 as HIT from SALESINVOICEGROUPING "
                                                      "where ORDERNUMBER=:N and GROUPORDERTYPE='Sales Orders'"),
                                       {{QStringLiteral("N"), number}})
                   .Found);
}

// An editor gives up its typed value when it loses the focus, so the focus is moved to the print
// button or, without one, to the pages. The parent is checked as well because the focus may sit on
// an inner part of the named editor. The line controls are refreshed afterwards, as the save may
// have changed what they show.
void TfrmSalesOrders::acSaveExecute()
{
    // A price or discount being typed is taken before the line is saved.
    if (QWidget *focused = QApplication::focusWidget())
        if (focused->objectName() == QLatin1String("edtUnitPrice") || focused->objectName() == QLatin1String("edtDiscount")
            || (focused->parentWidget() && (focused->parentWidget()->objectName() == QLatin1String("edtUnitPrice")
                                            || focused->parentWidget()->objectName() == QLatin1String("edtDiscount"))))
            (btnPrint ? static_cast<QWidget *>(btnPrint) : static_cast<QWidget *>(pcMaster))->setFocus();
    TDocumentScreen::acSaveExecute();
    if (pcMaster->currentWidget() == tsLines)
        core::RunHandler([this] { Lines->RefreshLineControls(); });
}

// Builds the three drop-down panels from one table, with a pointer to member saying which field
// receives the panel. Their controls come from the same builder as the header's, so later lookups
// by name find them. The click handlers keep plain pointers to the panel and its button, which
// must therefore live as long as the connection does.
void TfrmSalesOrders::buildPopupPanels()
{
    const struct {
        ui::TPopupPanel *TfrmSalesOrders::*panel;
        const char *name;
        const GroupSpec *group;
        const char *button;
    } panels[] = {{&TfrmSalesOrders::pnlAdditionalCustomer, "pnlAdditionalCustomer", &kAdditionalCustomer,
                   "btnAdditionalCustomer"},
                  {&TfrmSalesOrders::pnlAdditionalBilling, "pnlAdditionalBilling", &kAdditionalBilling,
                   "btnAdditionalBilling"},
                  {&TfrmSalesOrders::pnlFreightDetails, "pnlFreightDetails", &kFreightDetails, "btnFreightDetails"}};
    for (const auto &p : panels) {
        ui::TPopupPanel *panel = new ui::TPopupPanel(QLatin1String(p.name), this);
        builder().fillGroup(*p.group, panel);
        panel->setFixedWidth(300);
        this->*p.panel = panel;
        auto *button = component<QPushButton>(QLatin1String(p.button));
        connect(button, &QPushButton::clicked, this, [panel, button] { panel->toggle(button); });
    }
}

// ------------------------------------------------------------ header events

void TfrmSalesOrders::bindEvents()
{
    db::SqlDataSet *h = qryMasterEntry_;
    h->onNewRecord = [this](db::DataSet &ds) { newHeaderDefaults(ds); };
    h->beforeInsert = [this](db::DataSet &) {
        if (tsDetail)
            tsDetail->setEnabled(true);
    };
    h->beforePost = [this](db::DataSet &ds) { beforeHeaderPost(ds); };
    h->afterPost = [this](db::DataSet &) { core::RunHandler([this] { afterHeaderPost(); }); };
    // The list is a separate data set and would go on showing the deleted order, so it is read
    // again. The actions are updated afterwards because the row they refer to has changed.
    h->afterDelete = [this](db::DataSet &) {
        qryMaster_->disableControls();
        common::RefreshDataSet(*qryMaster_, false, true, false);
        qryMaster_->enableControls();
        updateActions();
    };
    // The hook already in place is kept and called after this one's own work. Assigning without
    // keeping it would silently drop what was set up before this method ran.
    const auto cancelled = h->afterCancel;
    h->afterCancel = [cancelled](db::DataSet &ds) {
        salesOrderState().InsertCancelled = false;
        if (cancelled)
            cancelled(ds);
    };
    const auto cancelling = h->beforeCancel;
    h->beforeCancel = [cancelling](db::DataSet &ds) {
        // Whether an insert is being given up can be told only before the cancel, because the data
        // set has left the insert state afterwards. The flag is thus true from here until
        // afterCancel lowers it, and cancelling an ordinary edit leaves it false.
        salesOrderState().InsertCancelled = ds.state() == db::DataSetState::Insert;
        if (cancelling)
            cancelling(ds);
    };
}

// Fills a new header from the answers of the new order dialog. createOrder must have filled
// m_answers before it appends the record, since this runs during the append and asks nothing
// itself.
void TfrmSalesOrders::newHeaderDefaults(db::DataSet &Header)
{
    SalesOrderScreenState &st = salesOrderState();
    const NewOrderAnswers &a = m_answers;
    m_requiredDateChanged = false;
    st.OrderAdded = true;
    set(Header, "REQUIREDDATE", a.RequiredDate.isValid() ? QVariant(a.RequiredDate) : QVariant());
    set(Header, "PRINTSTATUS", QStringLiteral("Not Printed"));
    // An automatically numbered order is left without a number here and gets one when it is saved,
    // so a number is not used up by an entry that is given up. A number typed in the dialog is
    // written at once.
    if (!a.AutoNumbered)
        set(Header, "ORDERNUMBER", a.OrderNumber);
    set(Header, "ORDERTYPE", a.SalesType);
    const common::FirstRow type = salesTypeRow(a.SalesType);
    // An order starts in the status set on its sales type. A quote starts as "Quote" whatever the
    // type says, and gets an expiry date worked out from its order date and the QUOTEEXPIRYDAYS
    // rule.
    if (a.IsOrder) {
        set(Header, "ORDERSTATUS", type.value(QStringLiteral("ORDERSTATUS")));
    } else {
        set(Header, "ORDERSTATUS", QStringLiteral("Quote"));
        set(Header, "QUOTEEXPIRY",
            QuoteExpiry(a.OrderDate, int(db::variantInt64(SalesRule("QUOTEEXPIRYDAYS")))));
    }
    set(Header, "ORDERSTYLE", type.value(QStringLiteral("ORDERSTYLE")));
    set(Header, "CUSTOMER", a.Customer);
    set(Header, "ORDERDATE", a.OrderDate.isValid() ? QVariant(a.OrderDate) : QVariant());
    set(Header, "PURCHASEREFERENCE", a.PurchaseOrder);
    // A new order starts with zero amounts instead of nulls. In copy mode the fields are left
    // alone, so that amounts brought along are not wiped.
    if (!copyMode())
        for (const char *amount : {"LINEDISCOUNTPERCENT", "LINEDISCOUNTAMOUNT", "ORIGINALORDERAMOUNT",
                                   "ORIGINALTAXAMOUNTNOFREIGHT", "ORIGINALTOTALAMOUNTNOFREIGHT", "ORIGINALTAXAMOUNT",
                                   "ORIGINALTOTALAMOUNT", "INVOICEDNETTAMOUNT", "INVOICEDFREIGHTAMOUNT",
                                   "INVOICEDTAXAMOUNT", "INVOICEDTOTALAMOUNT"})
            set(Header, amount, QVariant::fromValue(db::Money(0)));
    // Description, notes and ticket are taken over only while a call is being served. acAddExecute
    // lowers the flag before an ordinary add, or the new order would receive the texts of an
    // earlier call.
    if (st.CallRequest) {
        set(Header, "ORDERDESCRIPTION", st.CallDescription);
        set(Header, "ORDERNOTES", st.CallNotes);
        set(Header, "CALLTICKETID", st.CallTicket);
    }
    // The dates are settled on local copies, so the dialog's answers stay as they were given. A
    // type that is not for rental leaves all three rental fields untouched.
    if (db::variantInt64(type.value(QStringLiteral("RENTALORDER"))) != 0) {
        QDate start = a.RentalStart, end = a.RentalEnd;
        SettleRentalDates(start, end, QDate::currentDate());
        set(Header, "RENTALORDER", 1);
        set(Header, "RENTALSTARTDATE", start);
        set(Header, "RENTALRETURNDATE", end);
    }
}

// Completes the header just before it is stored. The freight tax is worked out again from the net
// amount, the taxable flag and the code's rate, so an edit of any of them is covered: net 100 with
// a tax of 15 stores a total of 115. Untaxed freight uses a rate of 0 and skips the lookup.
void TfrmSalesOrders::beforeHeaderPost(db::DataSet &Header)
{
    // A header posted some other way than the document's save still gets
    // its number.
    if (Header.state() == db::DataSetState::Insert && text(Header, "ORDERNUMBER").trimmed().isEmpty()
        && headerNumbersAutomatically())
        numberHeader();
    const db::Money net = documents::decimalValue(Header.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).value());
    const bool taxable = Header.fieldByName(QStringLiteral("FREIGHTTAXABLE")).asBool();
    const db::Money rate = taxable ? documents::decimalValue(db::selectValue(
                                         core::companyDatabase(),
                                         QStringLiteral("select TAXRATE from TAXCODES where TAXCODE=:T"),
                                         {{QStringLiteral("T"), text(Header, "FREIGHTTAXCODE")}},
                                         core::companyReadTransaction()))
                                   : db::Money(0);
    const db::Money tax = PostedFreightTax(net, taxable, rate);
    set(Header, "FREIGHTTAXAMOUNT", QVariant::fromValue(tax));
    set(Header, "FREIGHTTOTALAMOUNT", QVariant::fromValue(net + tax));
    // The comparison must be made here, as the old value is replaced once the post succeeds. A
    // header being inserted has no stored date, so an invalid one stands in for it.
    // afterHeaderPost picks up the result.
    db::Field &required = Header.fieldByName(QStringLiteral("REQUIREDDATE"));
    const QDate before = Header.state() == db::DataSetState::Insert ? QDate() : dateValue(required.oldValue());
    m_requiredDateChanged = RequiredDateChanged(before, dateValue(required.value()));
}

void TfrmSalesOrders::afterHeaderPost()
{
    SalesOrderScreenState &st = salesOrderState();
    if (m_requiredDateChanged) {
        // Lowered before the question is asked. saveDocument further down may post the header
        // again and come back through this method, and with the flag still up the user would be
        // asked a second time.
        m_requiredDateChanged = false;
        // Asked of the table and not of the lines data set, which may not have been read yet for
        // this order and would then look empty.
        const bool hasLines = common::ReadFirstRow(
                                  QStringLiteral("select first 1 1 as HIT from SALESLINES where ORDERNUMBER=:N"),
                                  {{QStringLiteral("N"), text(*qryMasterEntry_, "ORDERNUMBER")}})
                                  .Found;
        if (hasLines
            && core::ShowMessageDialog(QStringLiteral("Would you like to update Lines with new Required Date?"),
                                       core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
                   == ui::mrYes) {
            const QVariant required = qryMasterEntry_->fieldByName(QStringLiteral("REQUIREDDATE")).value();
            // The lines of this order, whatever the delayed read has done,
            // every one of them.
            readLines();
            qryDetailLines_->fetchAll();
            beginLinesLoop();
            qryDetailLines_->disableControls();
            // Hides the progress bar, lets the lines reopen and turns the controls back on, also
            // when posting one of the lines throws. Without it a failure halfway would leave a
            // frozen grid behind a progress window.
            const auto end = qScopeGuard([this] {
                core::HideProgress();
                ReopenLinesIfNeeded();
                qryDetailLines_->enableControls();
            });
            core::ShowProgress(QStringLiteral("Updating lines..."), qryDetailLines_->recordCount(), false);
            for (int i = 0; i < qryDetailLines_->recordCount(); ++i) {
                qryDetailLines_->moveTo(i);
                qryDetailLines_->edit();
                qryDetailLines_->fieldByName(QStringLiteral("REQUIREDDATE")).setValue(required);
                qryDetailLines_->post();
                core::UpdateProgress(i + 1);
            }
            // The lines are the document's: they are stored with it.
            saveDocument();
            // Put off until the event loop runs again, because this method is still inside the
            // header's post. Reading the header now would replace the record being stored. The
            // timer is tied to the screen and does nothing if the screen has gone by then.
            QTimer::singleShot(0, this, [this] { core::RunHandler([this] { rereadHeader(); }); });
        }
    }
    if (qryMaster_->isActive() && qryMaster_->isEmpty()) {
        // The first order of an empty list: the list is read again once the
        // save has ended (read within it, the list's move reopened the
        // header being saved and left the page blank).
        const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        QTimer::singleShot(0, this, [this, key] {
            core::RunHandler([this, key] {
                // Everything is tested again because time has passed since the call was queued:
                // the list may have been closed or filled, or the header may be in edit again, and
                // moving the list would take that record away.
                if (!qryMaster_->isActive() || !qryMaster_->isEmpty() || qryMasterEntry_->isEditing())
                    return;
                common::RefreshDataSet(*qryMaster_, false, false, false);
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
            });
        });
    }
    // Tells pageChangedTo that the list is out of date. It is read again when the user next turns
    // to it, which saves a refresh after each post.
    st.HeaderPosted = true;
}

// ------------------------------------------------------------ adding

db::SqlDataSet *TfrmSalesOrders::actionDataSet() const
{
    // Some of the line pages work on rows of their own. While one of them is in front, the shared
    // commands must act on those rows; when pageDataSet returns null, the choice is left to the
    // base class.
    if (db::SqlDataSet *rows = LinePages ? LinePages->pageDataSet() : nullptr)
        return rows;
    return TDocumentScreen::actionDataSet();
}

void TfrmSalesOrders::acAddExecute()
{
    // Add has two meanings. On a lines page it adds a row, provided the page shown allows it; from
    // the list or the detail page it starts a new order.
    if (linesPageShown() >= 0) {
        if (LinePages && !LinePages->addAllowed())
            return;
        // The list the order was made with is offered until a line is added.
        m_answers.ListCode.clear();
        TDocumentScreen::acAddExecute();
        return;
    }
    // Without the database buttons nothing is added.
    if (!acAdd->isVisible() && pnlToolBar && !pnlToolBar->isVisible())
        return;
    core::RunHandler([this] {
        salesOrderState().CallRequest = false;
        const bool onList = pcMaster->currentWidget() == tsList;
        // The list row counts on the list page and the open header elsewhere. With a quote in
        // front, its number goes to the dialog for conversion; with an order in front, or with a
        // customer handed over, the quote number stays empty.
        const QString status = onList ? common::EntryText(qryMaster_, QStringLiteral("ORDERSTATUS")) : this->status();
        // An order for a customer handed over is a new order, not the
        // conversion of the quote the list happens to be on.
        const QString quote =
            status == QLatin1String("Quote") && m_pendingCustomer.isEmpty() ? currentOrderNumber() : QString();
        createOrder(m_pendingCustomer, quote, false);
    });
}

// Takes a new order from the dialog to the stored document. An entry still open is saved first,
// since the new header takes its place. Each early return before CallResult is set leaves it as it
// was, and newOrderFromCall empties it beforehand, so a call that yields no order gets an empty
// number.
void TfrmSalesOrders::createOrder(const QString &Customer, const QString &SelectedQuote, bool FromCall)
{
    SalesOrderScreenState &st = salesOrderState();
    m_requiredDateChanged = false;
    if (!saveEntry())
        return;
    if (!AskNewSalesOrder(Customer, SelectedQuote, m_answers))
        return;
    activateWindow();
    if (m_answers.CopySource == kRevisionCopy) {
        // The dialog had the database make the revision.
        common::RefreshDataSet(*qryMaster_, false, true, false);
        qryMaster_->locate(QStringLiteral("ORDERNUMBER"), m_answers.OrderNumber);
        st.CallResult = m_answers.OrderNumber;
        return;
    }
    if (!m_answers.CopySource.isEmpty()) {
        documents::GuardScope copying(guards(), {kCopyModeGuard});
        core::ShowMessageDialog(QStringLiteral("Copying an order is not available yet"), core::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive())
        h.open();
    h.dropCurrentRecord();
    common::AppendDataSetRecord(h);
    if (!h.isEditing())
        return;
    pcMaster->setCurrentWidget(tsDetail);
    saveDocument();
    // A header still in edit means that the save did not go through. The user is left on the
    // detail page with the entries intact, and no folder is made and no number reported for an
    // order that was not stored.
    if (h.isEditing())
        return;
    // Read after the save and not from the dialog's answers, because an automatic number is not
    // known until then. The document folder and the caller both need the final one.
    const QString number = text(h, "ORDERNUMBER");
    common::ForceDocumentFolder(QStringLiteral("Sales"), number);
    st.CallResult = number;
    showStartPage();
    if (!FromCall)
        if (ui::TAction *a = common::MainAction(QStringLiteral("acScriptNewSalesOrder")))
            a->execute();
}

// Picks the page a new order opens on: Lines if the STARTTABFORNEWORDER rule says "Lines" or the
// order was made with a list, otherwise Detail.
void TfrmSalesOrders::showStartPage()
{
    const bool lines = db::variantText(SalesRule("STARTTABFORNEWORDER")) == QLatin1String("Lines");
    const bool listCode = !m_answers.ListCode.trimmed().isEmpty();
    if (lines) {
        // Going by way of Detail makes the step to Lines a real change of page. If Lines were
        // already in front, choosing it again would be no change, and the work done on turning to
        // it would not run for the new order.
        pcMaster->setCurrentWidget(tsDetail);
        pcMaster->setCurrentWidget(tsLines);
    } else {
        pcMaster->setCurrentWidget(listCode ? tsLines : tsDetail);
    }
    // An order made with a list opens the lists picker on that list.
    if (listCode && pcMaster->currentWidget() == tsLines && Lines)
        Lines->mnuListsClick();
}

// The result is emptied first, so a missing customer or a cancelled dialog comes back as an empty
// number and not as that of an earlier call. The list code is dropped at the end so that the
// answers of this order do not offer the list later.
void TfrmSalesOrders::newOrderFromCall()
{
    SalesOrderScreenState &st = salesOrderState();
    st.CallResult.clear();
    if (st.CallCustomer.trimmed().isEmpty())
        return;
    createOrder(st.CallCustomer, QString(), true);
    m_answers.ListCode.clear();
}

void TfrmSalesOrders::acDeleteExecute()
{
    // Orders are deleted from the list and lines from the Lines page.
    if (pcMaster->currentWidget() == tsDetail)
        return;
    // A line page with rows of its own deletes from those rows, after a confirmation. Passing the
    // command on to the base class here would aim it at the order's line instead. An empty page
    // has no current row and nothing happens.
    if (db::SqlDataSet *rows = LinePages ? LinePages->pageDataSet() : nullptr) {
        core::RunHandler([rows] {
            if (rows->isActive() && rows->recNo() >= 0)
                common::DeleteRecordWithConfirm(*rows);
        });
        return;
    }
    TDocumentScreen::acDeleteExecute();
}

// ------------------------------------------------------------ field changes

void TfrmSalesOrders::fieldChanged(db::Field &field)
{
    // Changes made by code arrive here too, not only typed ones, so one edit can set off a chain.
    // The guards for currency and rate tell the two apart and keep such a chain from pricing the
    // lines more than once.
    db::DataSet &h = *qryMasterEntry_;
    const QString name = field.name();
    if (name == QLatin1String("CUSTOMER")) {
        // An emptied customer changes nothing else: the address, currency and shipping method
        // already in the header stay until another customer is chosen.
        if (!field.asString().trimmed().isEmpty())
            customerChanged(h);
    } else if (name == QLatin1String("BILLINGCUSTOMER")) {
        billingCustomerChanged(h);
    } else if (name == QLatin1String("ORDERCONTACT")) {
        contactChanged(h);
    } else if (name == QLatin1String("SHIPPINGMETHOD")) {
        shippingMethodChanged(h);
    } else if (name == QLatin1String("CHARGEFREIGHT")) {
        if (btnFreightDetails)
            btnFreightDetails->setEnabled(field.asBool());
        // Freight that is not charged cannot be taxed. This write comes back here as a change of
        // FREIGHTTAXABLE and so disables the tax code as well.
        if (!field.asBool())
            set(h, "FREIGHTTAXABLE", 0);
    } else if (name == QLatin1String("FREIGHTTAXABLE")) {
        if (auto *code = component<QWidget>(QStringLiteral("edtFreightTaxCode")))
            code->setEnabled(field.asBool());
    } else if (name == QLatin1String("CURRENCYCODE")) {
        if (!guarded(kCurrencyGuard))
            currencyChanged(h);
    } else if (name == QLatin1String("EXCHANGERATE")) {
        if (!guarded(kRateGuard))
            exchangeRateChanged();
    } else if (name == QLatin1String("OVERRIDEPRICELEVELS")) {
        // Ticking the box without a price level changes no price, so nothing is done until a level
        // is chosen, which the PRICELEVEL branch then handles. Unticking it always reprices,
        // because the customer's own level may apply again.
        if (!field.asBool() || !text(h, "PRICELEVEL").trimmed().isEmpty())
            repriceLines(QStringLiteral("price level"));
    } else if (name == QLatin1String("PRICELEVEL")) {
        if (h.fieldByName(QStringLiteral("OVERRIDEPRICELEVELS")).asBool())
            repriceLines(QStringLiteral("price level"));
    } else if (name == QLatin1String("ORDERTYPE")) {
        // Remembered before the rules are applied, so that recordShown sees the type as already
        // handled and does not read it from the database a second time.
        m_typeShown = field.asString();
        salesTypeChanged();
    }
}

// Brings over what depends on the customer. The shipping method is written without a guard, so its
// freight is worked out on the way. Currency and rate are written under guards and the lines are
// priced once, by the timer started at the end.
void TfrmSalesOrders::customerChanged(db::DataSet &Header)
{
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 SHIPPINGMETHOD, CURRENCYCODE from CUSTOMERMASTER where upper(CUSTOMER)=upper(:C)"),
        {{QStringLiteral("C"), text(Header, "CUSTOMER")}});
    if (c.Found) {
        set(Header, "SHIPPINGMETHOD", c.value(QStringLiteral("SHIPPINGMETHOD")));
        const QString currency = db::variantText(c.value(QStringLiteral("CURRENCYCODE")));
        {
            // The braces end each guard right after its write. Without the guards, the currency
            // and then the rate would each reprice the lines, before the customer's other details
            // have reached the header.
            documents::GuardScope noCurrencyChange(guards(), {kCurrencyGuard});
            set(Header, "CURRENCYCODE", currency);
        }
        {
            documents::GuardScope noRateChange(guards(), {kRateGuard});
            set(Header, "EXCHANGERATE",
                QVariant::fromValue(items::GetExchangeRate(currency, QDateTime(QDate::currentDate(), QTime()))));
        }
    }
    documents::ApplyCustomerToOrderHeader(Header, text(Header, "CUSTOMER"));
    SupplierChangeTimer.start();
}

void TfrmSalesOrders::billingCustomerChanged(db::DataSet &Header)
{
    documents::ApplyBillingAddressToOrderHeader(Header);
}

void TfrmSalesOrders::contactChanged(db::DataSet &Header)
{
    documents::ApplyContactToOrderHeader(Header);
}

// Works out the freight of the chosen shipping method. The flag, code and amount go into the
// lookup with the header's present values, may be changed by it, and are then written back.
void TfrmSalesOrders::shippingMethodChanged(db::DataSet &Header)
{
    bool taxable = Header.fieldByName(QStringLiteral("FREIGHTTAXABLE")).asBool();
    QString code = text(Header, "FREIGHTTAXCODE");
    db::Money amount = documents::decimalValue(Header.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).value());
    bool includesTax = false;
    items::GetShippingMethodFreight(text(Header, "SHIPPINGMETHOD"), taxable, code, amount, includesTax);
    set(Header, "FREIGHTTAXABLE", taxable ? 1 : 0);
    set(Header, "FREIGHTTAXCODE", code);
    const db::Money rate = documents::decimalValue(db::selectValue(
        core::companyDatabase(), QStringLiteral("select TAXRATE from TAXCODES where TAXCODE=:T"),
        {{QStringLiteral("T"), code}}, core::companyReadTransaction()));
    const FreightFigures f = ShippingFreight(amount, taxable, rate);
    set(Header, "FREIGHTNETTAMOUNT", QVariant::fromValue(f.Net));
    // An amount above zero switches the freight charge on. A zero amount leaves the box as it is,
    // so a charge ticked by hand is not taken off by choosing another method.
    if (amount > db::Money(0))
        set(Header, "CHARGEFREIGHT", 1);
    // The totals start from the amounts kept without freight, so choosing a method twice does not
    // add freight twice. With a tax of 15 and a total of 115 before freight, a freight tax of 1.50
    // and total of 11.50 give 16.50 and 126.50. A second method with 3 and 23 gives 18 and 138,
    // not 19.50 and 149.50.
    const auto amountOf = [&](const char *field) {
        return documents::decimalValue(Header.fieldByName(QLatin1String(field)).value());
    };
    set(Header, "ORIGINALTAXAMOUNT", QVariant::fromValue(amountOf("ORIGINALTAXAMOUNTNOFREIGHT") + f.Tax));
    set(Header, "ORIGINALTOTALAMOUNT", QVariant::fromValue(amountOf("ORIGINALTOTALAMOUNTNOFREIGHT") + f.Total));
}

void TfrmSalesOrders::currencyChanged(db::DataSet &Header)
{
    // Fetches today's rate for the new currency and prices the lines once. The repricing guard is
    // up before the rate is written, so the change that write causes ends in exchangeRateChanged
    // without pricing the lines under the reason "rate".
    const QString currency = text(Header, "CURRENCYCODE");
    // Every guard goes down again, however the repricing ends.
    documents::GuardScope repricing(guards(), {kRepricingGuard});
    set(Header, "EXCHANGERATE",
        QVariant::fromValue(items::GetExchangeRate(currency, QDateTime(QDate::currentDate(), QTime()))));
    // Keeps the repricing from starting itself again if it writes the currency or the rate on its
    // way.
    documents::GuardScope currencyAndRate(guards(), {kCurrencyGuard, kRateGuard});
    repriceLines(QStringLiteral("currency"));
}

void TfrmSalesOrders::exchangeRateChanged()
{
    // A rate typed by the user reprices the lines. One written by currencyChanged finds the guard
    // up and is left to the repricing that follows there.
    if (!guarded(kRepricingGuard))
        repriceLines(QStringLiteral("rate"));
}

// The reason goes on as one of four words used in this screen: "customer", "price level",
// "currency" or "rate". A receiver can tell the cases apart only by that text, so keep the words
// the same on both sides. Nothing happens as long as no repricing has been attached.
void TfrmSalesOrders::repriceLines(const QString &Why)
{
    // The line repricing is the lines' own.
    if (LineRepricing)
        LineRepricing(Why);
}

// Applies what the order's type decides. "One Step With Backorders" shows both the invoicing mode
// and the invoice date; another one-step style shows the date alone; "Standard Invoicing" or an
// empty style shows neither. The style is kept for updatePickingControls, which does not read it
// again.
void TfrmSalesOrders::salesTypeChanged()
{
    const common::FirstRow type = salesTypeRow(text(*qryMasterEntry_, "ORDERTYPE"));
    const bool rental = db::variantInt64(type.value(QStringLiteral("RENTALORDER"))) != 0;
    if (pcHeader && tsRentalInfo)
        pcHeader->setTabVisible(pcHeader->indexOf(tsRentalInfo), rental);
    m_invoicingStyle = db::variantText(type.value(QStringLiteral("INVOICINGSTYLE")));
    const bool backorders = m_invoicingStyle == QLatin1String("One Step With Backorders");
    for (const char *name : {"cbxOneStepPickStyle", "lblOneStepPickStyle"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(backorders);
    m_oneStepDate = !m_invoicingStyle.isEmpty() && m_invoicingStyle != QLatin1String("Standard Invoicing");
    for (const char *name : {"cbxOneStepInvoiceDate", "lblOneStepInvoiceDate"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(m_oneStepDate);
}

// ------------------------------------------------------------ pricing

void TfrmSalesOrders::ApplyOrderPricingMatrix()
{
    if (documents::orderPriceSettings().DeactivateOrderPricingMatrix)
        return;
    db::DataSet &h = *qryMasterEntry_;
    // Inside a loop whose posts share one unit of work, in that unit's
    // transaction; otherwise in its own (a write left pending in the lines'
    // transaction would stop the document's save from starting its unit).
    db::Transaction *shared = qryDetailLines_->updateTransaction();
    // The lines' transaction is used only if all three hold: a loop is running, there is a
    // transaction, and it is inside a unit of work. In any other case the null pointer asks the
    // pricing to use its own.
    if (!linesLooping() || !shared || !shared->inUnitOfWork())
        shared = nullptr;
    // The lines are read again only if the pricing run answers true, which spares the user a
    // reread and a moved cursor when it has nothing to report.
    if (items::RunOrderPricing(text(h, "ORDERNUMBER"), QStringLiteral("Sales"), text(h, "CUSTOMER"),
                               h.fieldByName(QStringLiteral("ORDERDATE")).asDateTime(), shared))
        reopenLines();
}

// Gathers the order's override flag and level along with the customer's, and leaves the choice to
// EffectivePriceLevel. pageChangedTo stores the result each time the Lines page is shown, so a
// level changed on the detail page counts from the next visit to the lines.
QString TfrmSalesOrders::GetEffectivePriceLevel() const
{
    db::DataSet &h = *qryMasterEntry_;
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 OVERRIDEPRICELEVEL, PRICELEVEL from CUSTOMERMASTER where CUSTOMER=:C"),
        {{QStringLiteral("C"), common::EntryText(&h, QStringLiteral("CUSTOMER"))}});
    return EffectivePriceLevel(common::EntryFlag(&h, QStringLiteral("OVERRIDEPRICELEVELS")),
                               common::EntryText(&h, QStringLiteral("PRICELEVEL")),
                               db::variantText(c.value(QStringLiteral("OVERRIDEPRICELEVEL"))),
                               db::variantText(c.value(QStringLiteral("PRICELEVEL"))));
}

// ------------------------------------------------------------ list

void TfrmSalesOrders::ListStatusClick()
{
    // Excluding quotes hides the lost ones too.
    QStringList quotes;
    // With quotes allowed and lost ones included, the filter receives "Lost" and "Quote". With
    // "Exclude Quotes" checked the list stays empty, whatever the lost box says.
    if (!cbxExQuotes->isChecked()) {
        if (chbxLost->isChecked())
            quotes << QStringLiteral("Lost");
        quotes << QStringLiteral("Quote");
    }
    applyListStatus(chbxListStatus->isChecked(), quotes);
}

// The list row and the open header need not be the same order, so the page in front decides which
// of them a command means.
QString TfrmSalesOrders::currentOrderNumber() const
{
    return pcMaster->currentWidget() == tsList ? common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"))
                                               : common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
}

void TfrmSalesOrders::openOrder(const QString &OrderNumber)
{
    const QString number = OrderNumber.trimmed();
    if (number.isEmpty())
        return;
    // A closed order is not in the list while the box is unchecked, so it is checked first.
    // Setting it runs ListStatusClick straight away, and the search below therefore already works
    // on the wider list. A number that is still not found leaves the screen where it is.
    if (!chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    if (qryMaster_->isActive() && qryMaster_->locate(QStringLiteral("ORDERNUMBER"), number))
        showEntryPage();
}

// ------------------------------------------------------------ showing

void TfrmSalesOrders::formShow()
{
    SalesOrderScreenState &st = salesOrderState();
    // The settings are read into the shared state each time the screen is shown. A rule changed
    // meanwhile takes effect at the next showing, not while the user is working.
    st.OneStepNewOrder = OneStepStartsNewOrder(db::variantText(SalesRule("ONESTEPINVOICEACTION")));
    st.FreeStockByDate = items::IsFreeStockDateBased();
    st.SpeedEntry = db::variantInt64(SalesRule("SPEEDENTRY")) != 0;
    st.SpeedEntryOrder = st.SpeedEntry ? db::variantText(SalesRule("SPEEDENTRYORDERSO")) : QString();
    st.PickingOpened = false;
    st.OrderAdditionalFields = common::AdditionalFieldsExist(QStringLiteral("Sales Orders"));
    st.LineAdditionalFields = common::AdditionalFieldsExist(QStringLiteral("Sales Lines"));
    // The deposit buttons follow the main action for customer deposits. If that action is missing
    // or disabled, they cannot be used here either.
    const bool deposits = common::MainAction(QStringLiteral("acCustomerDeposits"))
                          && common::MainAction(QStringLiteral("acCustomerDeposits"))->isEnabled();
    for (const char *b : {"btnCreateDeposit", "btnEditDeposit"})
        if (auto *w = component<QWidget>(QLatin1String(b)))
            w->setEnabled(deposits);
    if (auto *site = component<QWidget>(QStringLiteral("edtSiteName")))
        site->setEnabled(core::coreSettings().AllowSiteChange);
    if (auto *matrix = component<QWidget>(QStringLiteral("chkExcludeFromPricingMatrix")))
        matrix->setVisible(documents::orderPriceSettings().AllowPricingMatrixExclusion);
    // The order scripts of the screen on the "Batch" bar.
    core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Batch"), windowTitle(), nullptr);
    // ShowSalesOrder does not open the order itself when it has just created the screen. It leaves
    // the number in the state, and this is where it is picked up.
    if (!st.OrderToOpen.trimmed().isEmpty())
        openOrder(st.OrderToOpen);
    if (QTabWidget *entry = lineEntryPages())
        core::LimitPageControlHeight(entry, height(), 241);
    // The page shown gets its rules as a page turned to does.
    pageChangedTo(pcMaster->currentWidget());
}

// Brings the controls in line with the record now shown. The sales type is looked up only if it
// differs from the last one handled, and the locks only on the detail page, since both ask the
// database and this can run for each record passed.
void TfrmSalesOrders::recordShown()
{
    TDocumentScreen::recordShown();
    if (!qryMasterEntry_->isActive())
        return;
    showCustomerMessage();
    if (qryMasterEntry_->state() == db::DataSetState::Browse)
        applyCurrencyFormats(displayCurrencyCode());
    if (btnFreightDetails)
        btnFreightDetails->setEnabled(common::EntryFlag(qryMasterEntry_, QStringLiteral("CHARGEFREIGHT")));
    const QString type = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERTYPE"));
    if (type != m_typeShown) {
        m_typeShown = type;
        salesTypeChanged();
    }
    if (pcMaster->currentWidget() == tsDetail)
        updateLocks();
    if (pcMaster->currentWidget() == tsLines)
        updateLinesCaption();
}

void TfrmSalesOrders::statusApplied(const QString &Status)
{
    // The status can be applied before the constructor has fetched the buttons. There is nothing
    // to show or hide yet, and the next call does the work.
    if (!btnInvoices)
        return;
    // What the status rows leave: the style's buttons, the quote revision's
    // "Set Current", the status words offered and the print status field.
    const QString style = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTYLE"));
    const QString revision = common::EntryText(qryMasterEntry_, QStringLiteral("QUOTEREVISIONSTATUS"));
    const StatusControls c = StatusControlsFor(Status, style, revision);
    // A quote's status has to be among the box's words to be displayed, although orderSpec
    // disables the box for quotes. The six choosable words then become eight; a copy is extended
    // so that the shared list stays as it is.
    QStringList words = kOrderStatuses;
    if (c.offersQuoteWords)
        words << QStringLiteral("Lost") << QStringLiteral("Quote");
    if (auto *combo = qobject_cast<ui::TDBComboBox *>(cbxOrderStatus))
        combo->setValues(words);
    // The tab is laid out again by every call, shown or not: only a change
    // asks for it.
    if (pcHeader && tsPickedLines)
        if (const int tab = pcHeader->indexOf(tsPickedLines); pcHeader->isTabVisible(tab) != c.pickedLinesTab)
            pcHeader->setTabVisible(tab, c.pickedLinesTab);
    // The print status may be kept in a different field depending on the status. The box is bound
    // again only if the field really changes, because this method runs often.
    if (auto *combo = qobject_cast<ui::TDBComboBox *>(cbxPrintStatus))
        if (combo->dataLink().dataField() != c.printField)
            combo->setDataBinding(qryMasterEntry_, c.printField);
    btnSetCurrent->setVisible(c.setCurrentVisible);
    btnInvoices->setVisible(c.invoicesVisible);
    btnDeliveries->setVisible(c.deliveriesVisible);
}

void TfrmSalesOrders::UpdateStatusControls()
{
    applyStatus();
}

void TfrmSalesOrders::showCustomerMessage()
{
    showPartyMessage();
}

// Locks what can no longer be changed. The sales style is fixed once anything has been picked. For
// a "Delivery" order the customer is fixed by the first delivery, even one without picks; for
// other styles by the first pick. A header being inserted leaves the customer free.
void TfrmSalesOrders::updateLocks()
{
    const QString number = common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"));
    // A table name cannot be bound as a parameter, so it is put into the statement's text, and the
    // calls below pass fixed names. An empty order number answers no without asking the database.
    const auto exists = [&number](const char *table) {
        return !number.isEmpty()
               && common::ReadFirstRow(
                      QStringLiteral("select first 1 1 as HIT from %1 where ORDERNUMBER=:N").arg(QLatin1String(table)),
                      {{QStringLiteral("N"), number}})
                      .Found;
    };
    const bool picked = exists("SALESDELLINESPICKED");
    if (auto *style = component<QWidget>(QStringLiteral("cbxOrderStyle")))
        style->setEnabled(!picked);
    const bool delivery = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTYLE")) == QLatin1String("Delivery");
    if (auto *customer = component<QWidget>(QStringLiteral("edtCustomer")))
        customer->setEnabled(qryMasterEntry_->state() == db::DataSetState::Insert
                             || !(delivery ? exists("SALESDELIVERYHEADER") : picked));
}

void TfrmSalesOrders::updateLinesCaption()
{
    if (auto *frame = tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines")))
        frame->setTitle(LinesCaption(common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")),
                                     common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS")),
                                     common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER"))));
}

QString TfrmSalesOrders::displayCurrencyCode() const
{
    // A header being added follows its customer's currency.
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        return core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CURRENCYCODE"),
                                        common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER")),
                                        QStringLiteral("CUSTOMER"));
    return TDocumentScreen::displayCurrencyCode();
}

// ------------------------------------------------------------ pages

bool TfrmSalesOrders::pageChanging(QWidget *From, QWidget *To)
{
    // The line entry tabs go back to the first one at each change of page, so the lines open on
    // their main entry page the next time.
    if (QTabWidget *entry = lineEntryPages(); entry && entry->count() > 0)
        entry->setCurrentIndex(0);
    // The header is posted before any page but its own shows.
    if (To != tsDetail && qryMasterEntry_->isEditing()) {
        // Saving may fail or be refused, and the header is then still in edit. Returning false
        // keeps the user on the page, where the entry can be completed or cancelled.
        saveDocument();
        if (qryMasterEntry_->isEditing())
            return false;
    }
    // Leaving the lines: a line started without a code is given up.
    if (To != tsLines && qryDetailLines_->state() == db::DataSetState::Insert
        && qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString().trimmed().isEmpty())
        qryDetailLines_->cancel();
    // An empty list has no order to show on the other pages, so the move is refused. A header
    // being inserted is the exception: it is the first order in the making and needs its detail
    // page.
    if (To != tsList && qryMasterEntry_->state() != db::DataSetState::Insert && qryMaster_->isActive()
        && qryMaster_->isEmpty())
        return false;
    Q_UNUSED(From);
    return true;
}

void TfrmSalesOrders::pageChangedTo(QWidget *Page)
{
    SalesOrderScreenState &st = salesOrderState();
    showCustomerMessage();
    if (QAction *images = linksMenu()->findChild<QAction *>(QStringLiteral("mnuSalesLineImages")))
        images->setVisible(Page == tsLines);
    if (Page == tsList) {
        dropKeyCondition();
        // The list is read again only if a header has been posted since the last visit. The key is
        // taken first. For an added order the list is then moved to it; after an edit the refresh
        // alone decides the position.
        if (st.HeaderPosted) {
            st.HeaderPosted = false;
            const QVariant key = common::EntryText(qryMasterEntry_, QStringLiteral("SYSUNIQUEID"));
            qryMaster_->disableControls();
            common::RefreshDataSet(*qryMaster_, false, true, false);
            if (st.OrderAdded) {
                st.OrderAdded = false;
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
            }
            qryMaster_->enableControls();
        }
        DBView->setFocus();
    } else if (Page == tsDetail) {
        updateLocks();
        if (auto *d = component<QWidget>(QStringLiteral("edtDescription")))
            d->setFocus();
    } else if (Page == tsLines) {
        updateLinesCaption();
        st.EffectivePriceLevel = GetEffectivePriceLevel();
        core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Info"), windowTitle() + QStringLiteral(" Lines"),
                                                    nullptr);
        updatePickingControls();
        Lines->RefreshLineControls();
        // In speed entry the focus is not placed in the line code, and a disabled code box is
        // passed over as well.
        if (!st.SpeedEntry && Lines->edtCode && Lines->edtCode->isEnabled())
            Lines->edtCode->setFocus();
        LineAddTimer.start();
    }
    if (QAction *speed = linksMenu()->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder")))
        speed->setVisible(st.SpeedEntry && Page == tsLines);
    // Comes last because the status has the final word over what the steps above have shown or
    // enabled.
    UpdateStatusControls();
}

bool TfrmSalesOrders::activationRefreshWanted() const
{
    const SalesOrderScreenState &st = salesOrderState();
    // A plain return to the window changes nothing. The lines are worth reading again only if
    // picking, deliveries or batch invoicing was opened, as those can change them behind this
    // screen.
    return st.PickingOpened || st.DeliveriesOpened || st.BatchInvoicingOpened;
}

void TfrmSalesOrders::activationRefresh()
{
    // Back from picking, deliveries or invoicing: the lines as they are now.
    SalesOrderScreenState &st = salesOrderState();
    // All three are lowered before the read, so another activation that arrives while the lines
    // are being reopened does not start a second one.
    st.PickingOpened = st.DeliveriesOpened = st.BatchInvoicingOpened = false;
    reopenLines();
}

bool TfrmSalesOrders::eventFilter(QObject *watched, QEvent *event)
{
    return TDocumentScreen::eventFilter(watched, event);
}

void TfrmSalesOrders::GotoOrder()
{
    documents::GotoSourceOrder(findChild<db::SqlDataSet *>(QStringLiteral("qryLineSource_")));
}

// ------------------------------------------------------------ opening

void ShowSalesOrder(const QString &OrderNumber)
{
    SalesOrderScreenState &st = salesOrderState();
    st.OrderToOpen = OrderNumber;
    // The state outlives the screen, so without a screen its flags belong to one that has been
    // closed. Left standing, they would make the new screen refresh its list and search for an
    // order added long ago.
    if (!frmSalesOrders) {
        st.CallRequest = false;
        st.HeaderPosted = st.OrderAdded = st.InsertCancelled = false;
    }
    // Pending edits keep the screen as it is; a new screen opens the order
    // as it is shown.
    bool created = false;
    // Nothing more is to be done in two cases: the screen could not be brought up because of open
    // edits, or it was just created and formShow has already opened the order. Only a screen that
    // was there before goes on to the lines below.
    if (!documents::TDocumentScreen::openScreen(frmSalesOrders, &created) || created)
        return;
    if (!OrderNumber.trimmed().isEmpty())
        frmSalesOrders->openOrder(OrderNumber);
}

// Creates an order for a customer on behalf of another screen and returns its number. The state
// must be filled before the header is appended, since newHeaderDefaults reads the description,
// notes and ticket from it. If the user breaks off, the number comes back empty.
void CreateSalesOrderFromCall(const QString &Customer, const QString &Description, const QString &Notes,
                              QString &OrderNumber, int CallTicket)
{
    if (frmSalesOrders && frmSalesOrders->isVisible()) {
        TfrmSalesOrders &f = *frmSalesOrders;
        // Data sets are searched through the whole screen, lines and further pages included. One
        // in edit ends the call before the state is touched, and OrderNumber keeps the value the
        // caller gave it.
        for (db::SqlDataSet *ds : f.findChildren<db::SqlDataSet *>())
            if (ds->isEditing())
                return;
    }
    SalesOrderScreenState &st = salesOrderState();
    st.CallRequest = true;
    st.CallCustomer = Customer;
    st.CallDescription = Description;
    st.CallNotes = Notes;
    st.CallTicket = CallTicket;
    st.HeaderPosted = st.OrderAdded = st.InsertCancelled = false;
    if (!frmSalesOrders) {
        // An order number left from an earlier opening would make formShow open that order before
        // the new one is started.
        st.OrderToOpen.clear();
        ShowSalesOrder(QString());
    } else {
        common::BringFormToFront(frmSalesOrders.data());
    }
    // Tested again, because ShowSalesOrder reports nothing back and the pointer tells whether
    // there is a screen to work with.
    if (frmSalesOrders)
        frmSalesOrders->newOrderFromCall();
    OrderNumber = st.CallResult;
    // Lowered as soon as the call has been served, so later orders added by hand are not taken for
    // part of it.
    st.CallRequest = false;
}

void ShowPurchaseOrder(const QString &OrderNumber)
{
    // Opened by name through the registry, so this code does not depend on the purchase order
    // screen itself.
    core::CallOpenRoutine(QStringLiteral("ShowPurchaseOrder"), {OrderNumber, 0});
}

void ShowAssemblyOrder(const QString &OrderNumber)
{
    core::CallOpenRoutine(QStringLiteral("ShowAssemblyOrder"), {OrderNumber, 0});
}

void RegisterSalesOrderScreens()
{
    // The quote screens receive a function and not a number, because the current order has to be
    // looked up when they ask. The first visible sales order window answers; without one the
    // number is empty.
    documents::RegisterQuoteScreens([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *orders = qobject_cast<TfrmSalesOrders *>(w); orders && orders->isVisible())
                return orders->currentOrderNumber();
        return QString();
    });
    // The routines take their arguments as a plain list. QList::value gives an empty QVariant for
    // a position that is not there, so a caller may leave out trailing arguments: a missing text
    // arrives empty and a missing ticket as 0.
    core::RegisterOpenRoutine(QStringLiteral("ShowSalesOrder"), [](const QVariantList &args) {
        ShowSalesOrder(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("CreateSalesOrderFromCall"), [](const QVariantList &args) {
        QString number;
        CreateSalesOrderFromCall(args.value(0).toString(), args.value(1).toString(), args.value(2).toString(), number,
                                 args.value(3).toInt());
        return QVariant(number);
    });
}

} // namespace sales

namespace sales {

void TfrmSalesOrders::OverrideLinePrice(const db::Decimal &NewPrice)
{
    if (Lines)
        Lines->OverrideLinePrice(NewPrice);
}

} // namespace sales
