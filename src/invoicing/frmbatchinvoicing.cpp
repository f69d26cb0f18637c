/*
 * Runs the sales invoicing screen in its batch and direct modes, from making invoices through
 * editing and printing to crediting and payment. invoicingSpec declares the record and its
 * statuses, and the constructor hangs panels, tabs, line entry and event hooks on the datasets the
 * base class made. A new run fills the one-row tblNewInvoice_ and goes to runInvoices, whose
 * adapter lets the run refresh the list and show its result. Flags set while an invoice is edited
 * tell refreshListOnReturn what the list must do next. The free functions at the end keep one
 * screen and set its mode before it is made, which the one-argument constructor relies on.
 */
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmbatchinvprinting.h"
#include "invoicing/invoicerun.h"
#include "invoicing/invoicelinespage.h"

#include "common/additionalfields.h"
#include "common/datasetlocate.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/reportprocessing.h"
#include "common/rowreads.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/coresettings.h"
#include "core/documenthost.h"
#include "core/fieldlookups.h"
#include "core/invoicinghost.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "documents/creditstatus.h"
#include "documents/documentservices.h"
#include "documents/invoicedocument.h"
#include "invoicing/frminvoicepaynow.h"
#include "invoicing/invoicerules.h"
#include "invoicing/invoiceruns.h"
#include "invoicing/invoicingsettings.h"
#include "invoicing/paynow.h"
#include "invoicing/salescredits.h"
#include "items/itemservices.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/popuppanel.h"
#include "reporting/printoptions.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

namespace invoicing {

namespace {

using namespace ui;

QPointer<TfrmBatchInvoicing> frmBatchInvoicing;

// The mode of the screen the open routine makes next.
bool &nextDirectMode()
{
    // openInvoicing sets this just before the screen is opened and the one-argument constructor
    // reads it, because openScreen is handed no mode that it could pass on.
    static bool direct = false;
    return direct;
}

const QString kPlanned = QStringLiteral("Planned");
const QString kPrinted = QStringLiteral("Printed");
const QString kDirectInvoice = QStringLiteral("Direct Invoice");

QString text(db::DataSet &Header, const char *Field)
{
    return Header.fieldByName(QLatin1String(Field)).asString();
}

void set(db::DataSet &Header, const char *Field, const QVariant &Value)
{
    Header.fieldByName(QLatin1String(Field)).setValue(Value);
}

// Searches everything below the screen by object name, popup panels included, so a name should be
// used once. A name that is not found is passed over silently, which lets applyHeaderRules list
// controls that a form may lack.
void enableNamed(const TfrmBatchInvoicing *Screen, const QString &Name, bool Enabled)
{
    if (auto *w = Screen->findChild<QWidget *>(Name))
        w->setEnabled(Enabled);
}

// Works on one widget at a time, so a field's label has to be hidden by its own name beside the
// field.
void showNamed(const TfrmBatchInvoicing *Screen, const QString &Name, bool Visible)
{
    if (auto *w = Screen->findChild<QWidget *>(Name))
        w->setVisible(Visible);
}

// The control names are looked up as text by the constructor, applyHeaderRules and pageChangedTo,
// so renaming one here breaks its rule without any error. Fields wrapped in labelled() give their
// label a name too, so that the label can be hidden together with the field.
const FormSpec kInvoiceHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        readOnlyField("edtInvoiceNumber", "INVOICENUMBER", "Invoice No"),
        readOnlyField("edtInvoiceStatus", "INVOICESTATUS", "Status"),
        fieldOf(FieldKind::Date, "dteInvoiceDate", "INVOICEDATE", "Invoice Date"),
        readOnlyField("edtInvoiceType", "INVOICETYPE", "Invoice Type"),
        readOnlyField("edtInvoiceOrCredit", "INVOICEORCREDIT", "Invoice Style"),
        readOnlyField("edtPrintStatus", "PRINTSTATUS", "Print Status"),
        {.name = "edtCustomer", .field = "CUSTOMER", .kind = FieldKind::Lookup, .caption = "Billing Customer",
         .lookup = 1015, .width = 180},
        besidePrevious(buttonField("btnBillingDetails", "Billing Details")),
        checkField("chkNotOnStatement", "NOTONSTATEMENT", "Don't Print on Statement"),
        lookupField("edtCreditTerm", "CREDITTERM", "Credit Terms", 1006),
        fieldOf(FieldKind::Date, "dteDueDate", "INVOICEDUEDATE", "Due Date"),
        lookupField("edtSalesPerson", "SALESPERSON", "Sales Person", 1044),
        lookupField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 1045),
        checkField("chkChargeFreight", "CHARGEFREIGHT", "Charge Freight"),
        besidePrevious(buttonField("btnFreightDetails", "Freight Details")),
        buttonField("btnDeliveryDetails", "Delivery Details"),
        lookupField("edtSiteName", "SITENAME", "Site", 1018),
        labelled(editField("edtPurchaseReference", "DIRECTPURCHASEREF", "Purchase Reference", 30),
                 "lblPurchaseReference"),
        labelled(lookupField("edtProject", "PROJECTNAME", "Project", 1054), "lblProject"),
        labelled(editField("edtCreditReason", "CREDITREASON", "Credit Source", 50), "lblCreditReason"),
        lookupField("edtCurrencyCode", "CURRENCYCODE", "Currency Code", 1137),
        editField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate"),
        checkField("chkExcludeFromPricingMatrix", "EXCLUDEFROMPRICINGMATRIX", "No Pricing Matrix Rules"),
        readOnlyField("edtInvoiceNett", "INVOICENETTAMOUNT", "Nett Amount"),
        readOnlyField("edtInvoiceFreight", "INVOICEFREIGHTAMOUNT", "Freight Amount"),
        readOnlyField("edtInvoiceTax", "INVOICETAXAMOUNT", "Tax Amount"),
        readOnlyField("edtInvoiceTotal", "INVOICETOTALAMOUNT", "Total Amount"),
        readOnlyField("edtAmountPaid", "AMOUNTPAID", "Amount Paid"),
        readOnlyField("edtBalanceDue", "BALANCEDUE", "Balance Due"),
        buttonField("btnPayNow", "Pay Now"),
        labelled(readOnlyField("edtRetentionTotal", "RETENTIONTOTALAMOUNT",
                               "This Invoice has an accumulated Retention of"),
                 "lblRetentionTotal")}}}},
    {.name = "tsInvoiceNotes", .caption = "Notes", .tabs = "pcInvoiceTabs", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memInvoiceNotes", "INVOICENOTES")}}}},
    {.name = "tsHeaderAdditional", .caption = "Additional Fields", .tabs = "pcInvoiceTabs", .groups = {{.fields = {
        fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", QString())}}}},
    {.name = "tsFinancial", .caption = "Financial", .tabs = "pcInvoiceTabs", .groups = {{.fields = {
        editField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 200)}}}}}};

// These are header columns shown in a popup panel. customerChanged fills address, phone and fax
// from the customer, but not BILLINGEMAIL, which keeps what it had.
const GroupSpec kBillingDetails{.name = "pnlBillingDetailsFields", .fields = {
    editField("edtBillingAddress1", "BILLINGADDRESS1", "Address", 50),
    editField("edtBillingAddress2", "BILLINGADDRESS2", "", 50),
    editField("edtBillingAddress3", "BILLINGADDRESS3", "", 50),
    editField("edtBillingCity", "BILLINGCITY", "City", 30),
    editField("edtBillingState", "BILLINGSTATE", "State", 20),
    editField("edtBillingPostalCode", "BILLINGPOSTALCODE", "Post Code", 20),
    editField("edtBillingCountry", "BILLINGCOUNTRY", "Country", 30),
    editField("edtBillingPhone", "BILLINGPHONE", "Phone", 20),
    editField("edtBillingFax", "BILLINGFAX", "Fax", 20),
    editField("edtBillingEmail", "BILLINGEMAIL", "E-mail", 100)}};

// The tax and total are shown but cannot be typed. applyHeaderRules opens the other fields for a
// Planned invoice with freight charged, and the tax code just when the freight is taxed as well.
const GroupSpec kFreightDetails{.name = "pnlFreightDetailsFields", .fields = {
    editField("edtFreightNett", "FREIGHTNETTAMOUNT", "Freight Amount"),
    checkField("chkFreightTaxable", "FREIGHTTAXABLE", "Freight is Taxed"),
    lookupField("edtFreightTaxCode", "FREIGHTTAXCODE", "Tax Code", 1022),
    checkField("chkFreightIncludesTax", "FREIGHTINCLUDESTAX", "Amount Includes tax"),
    readOnlyField("edtFreightTax", "FREIGHTTAXAMOUNT", "Freight Tax"),
    readOnlyField("edtFreightTotal", "FREIGHTTOTALAMOUNT", "Freight Total")}};

// The group (source) shown: its delivery customer and address.
const GroupSpec kDeliveryDetails{.name = "pnlDeliveryDetailsFields", .fields = {
    lookupField("edtGroupCustomer", "GROUPCUSTOMER", "Deliver To", 1015),
    besidePrevious(buttonField("btnGroupAddress", "...")),
    editField("edtGroupAddress1", "GROUPADDRESS1", "Address", 50),
    editField("edtGroupAddress2", "GROUPADDRESS2", "", 50),
    editField("edtGroupAddress3", "GROUPADDRESS3", "", 50),
    editField("edtGroupCity", "GROUPCITY", "City", 30),
    editField("edtGroupState", "GROUPSTATE", "State", 20),
    editField("edtGroupPostalCode", "GROUPPOSTALCODE", "Post Code", 20),
    editField("edtGroupCountry", "GROUPCOUNTRY", "Country", 30),
    editField("edtGroupContact", "GROUPCONTACT", "Contact", 30),
    editField("edtGroupPhone", "GROUPPHONE", "Phone", 20),
    editField("edtGroupFax", "GROUPFAX", "Fax", 20),
    editField("edtGroupEmail", "GROUPEMAIL", "E-mail", 100)}};

// Columns of the lines grid, passed to the base class through invoicingSpec. pageChangedTo later
// sets quantity, prices and line number read-only unless the invoice is a direct one.
QList<ColumnDecl> lineColumns()
{
    QList<ColumnDecl> c = {{"GROUPNO", "Source No", 70},
                           {"LINENUMBER", "Line No", 60},
                           {"CODETYPE", "Line Type", 120},
                           // Narrow enough that the columns of a direct invoice
                           // fit a maximised 1366-wide screen without scrolling.
                           {"LINECODE", "Code", 100},
                           {"LINEDESCRIPTION", "Description", 160},
                           {"LINEUNIT", "Unit", 60},
                           {"INVOICEQTY", "Invoice Qty", 80},
                           // Held to ten places; shown as the unit price beside
                           // it is, to four, whole in its cell.
                           {.field = "INVOICEUNITINCLPRICE", .caption = "Unit Incl Price", .width = 90,
                            .properties = {.decimals = 4}},
                           {"INVOICEUNITPRICE", "Unit Price", 90},
                           {"DISCOUNTPERCENT", "Discount %", 70},
                           {"TAXCODE", "Tax Code", 70},
                           {.field = "EXTENDEDNETTPRICE", .caption = "Nett Amount", .width = 90, .readOnly = true},
                           {.field = "EXTENDEDTAX", .caption = "Tax Amount", .width = 90, .readOnly = true},
                           {.field = "EXTENDEDTOTALPRICE", .caption = "Total Amount", .width = 90, .readOnly = true},
                           {"ORDERNUMBER", "Order No", 90}};
    // The additional columns start hidden. formShow hides the four text columns once more when no
    // additional fields are declared for invoice lines.
    for (int i = 1; i <= 4; ++i)
        c << ColumnDecl{.field = QStringLiteral("ADDITIONALFIELD_%1").arg(i), .caption = QStringLiteral("Additional Field %1").arg(i),
                        .width = 100, .visible = false};
    for (int i = 1; i <= 2; ++i)
        c << ColumnDecl{.field = QStringLiteral("ADDITIONALDATEFIELD_%1").arg(i),
                        .caption = QStringLiteral("Additional Date %1").arg(i), .width = 90, .visible = false};
    return c;
}

// Makes a grid with one table view over Rows. It is placed just when Parent already has a layout,
// so callers give their page one first. Field, caption, width, tag and readOnly are taken from
// each declaration; its other settings are not carried over.
ui::TGridDBTableView *childGrid(QWidget *Parent, const QString &GridName, const QString &ViewName,
                                const QList<ColumnDecl> &Columns, db::DataSet *Rows)
{
    auto *grid = new ui::TGrid(GridName, Parent);
    ui::TGridDBTableView *view = grid->addTableView(ViewName);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const ColumnDecl &c : Columns) {
        ui::TGridColumn *col = view->addColumn(c.field, c.caption, c.width, c.tag);
        col->readOnly = c.readOnly;
    }
    view->setDataSet(Rows);
    if (Parent->layout())
        Parent->layout()->addWidget(grid);
    return view;
}

} // namespace

// ------------------------------------------------------------ declaration

documents::DocumentScreenSpec TfrmBatchInvoicing::invoicingSpec(bool DirectMode)
{
    // Called for the base constructor's argument, before any member of the screen exists.
    // DirectMode changes nothing but the caption here; the other differences between the modes
    // follow m_directMode and the invoice's own type.
    documents::DocumentScreenSpec d;
    d.document = documents::SalesInvoiceDocument();
    // The lines are the screen's declared lines (the document's first set).
    QList<common::LineSetDecl> &sets = d.document.record.lineSets;
    // Runs from the end because removeAt moves the later entries down. With a match at index 1 of
    // 4, entry 0 is still to come and has not moved, so none is skipped.
    for (int i = sets.size() - 1; i >= 0; --i)
        if (sets.at(i).name == QLatin1String("qryDetailLines_"))
            sets.removeAt(i);
    // The stock rows and properties shown are the current line's.
    for (common::LineSetDecl &set : sets)
        if (set.name == QLatin1String("qryVariants_") || set.name == QLatin1String("qryLineProperties_"))
            set.selectSql = QStringLiteral("select * from %1 where INVOICENUMBER = :INVOICENUMBER and "
                                           "HEADERSYSUNIQUEID = :LINESYSID order by SYSUNIQUEID")
                                .arg(set.table);
    d.statusField = QStringLiteral("INVOICESTATUS");
    d.currencyField = QStringLiteral("CURRENCYCODE");
    // Sorting by GROUPNO and then LINENUMBER keeps the lines of one source together. The first
    // entry page is named here, and buildLineEntry finds it by that name to put its fields on it.
    documents::DocumentLinesDecl lines{
        .dataSet = "qryDetailLines_", .table = "SALESINVOICELINES", .linkField = "INVOICENUMBER",
        .orderBy = "GROUPNO, LINENUMBER", .columns = lineColumns(), .grid = "cxGrid1", .view = "DBViewLines",
        .firstEntryPage = "tsInvoiceLine", .firstEntryCaption = "Invoice Line"};
    lines.deletedWithHeader = true;
    // Gives a title such as "Invoice No: 1042 [Planned]". recordShown and pageChangedTo build the
    // same text for the frame, so the three have to change together.
    lines.frameCaption = [](db::DataSet &h) {
        return QStringLiteral("Invoice No: ") + text(h, "INVOICENUMBER") + QStringLiteral(" [")
               + text(h, "INVOICESTATUS") + QStringLiteral("]");
    };
    d.lines = lines;
    // A printed or paid invoice is no longer edited here; what each status
    // still allows is applyHeaderRules'.
    d.editableGroups = {"grpHeader", "pnlBillingDetailsFields", "pnlFreightDetailsFields", "pnlDeliveryDetailsFields"};
    // Once an invoice has left Planned, its lines, variants and properties are read-only; the
    // three later statuses differ in nothing else here.
    const QStringList lineSets = {"qryDetailLines_", "qryVariants_", "qryLineProperties_"};
    d.statuses = {{.status = kPlanned},
                  {.status = kPrinted, .readOnly = lineSets, .editable = false},
                  {.status = "Partially Paid", .readOnly = lineSets, .editable = false},
                  {.status = "Fully Paid", .readOnly = lineSets, .editable = false}};
    d.partyMessage = documents::DocumentMessageDecl{.label = "lblMessage", .partyField = "CUSTOMER", .prefix = "Invoice"};
    // Fully Paid is the archived status, left out of the list until the check box asks for it.
    // gotoInvoice uses the same declaration to build its filter with the paid ones included.
    d.listStatus = documents::DocumentListStatusDecl{
        .field = "INVOICESTATUS", .open = {"Planned", "Printed", "Partially Paid"}, .archived = "Fully Paid"};
    // The hook goes through the global pointer because this declaration is built before there is a
    // screen to capture. With no screen the pointer is null and the hook does nothing.
    d.totals = [](db::DataSet &header) {
        if (frmBatchInvoicing)
            frmBatchInvoicing->beforeHeaderPost(header);
    };
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmBatchInvoicing");
    s.caption = DirectMode ? QStringLiteral("Direct Invoicing") : QStringLiteral("Batch Invoicing");
    QList<ColumnDecl> columns = {{"INVOICENUMBER", "Invoice No", 110}, {"INVOICESTATUS", "Status", 110},
                                 {"INVOICEDATE", "Invoice Date", 100}, {"INVOICETYPE", "Invoice Type", 120},
                                 {"CUSTOMER", "Billing Customer", 220}};
    // The first column's footer counts the rows of the list.
    columns[0].footer = SummaryKind::Count;
    s.list = common::MasterList(QStringLiteral("SALESINVOICEHEADER"),
                                QStringLiteral("select INVOICENUMBER, INVOICESTATUS, INVOICEDATE, INVOICETYPE, "
                                               "CUSTOMER, SYSUNIQUEID from SALESINVOICEHEADER order by SYSUNIQUEID"),
                                columns);
    documents::ListOpenDocumentsPaged(d, QStringLiteral("Include Fully Paid Status"));
    s.detail = kInvoiceHeader;
    s.codeField = QStringLiteral("INVOICENUMBER");
    s.additionalModule = QStringLiteral("Sales Invoices");
    s.recordNavigator = true;
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.storeName = QStringLiteral("BatchInvoicing");
    s.reportsAction = QStringLiteral("acBTNBatchInvoicingReports");
    s.reportsMenu = QStringLiteral("pumnuBatchInvoicingReports");
    // Both links open a routine that serves many kinds of record, so they pass the kind, "Sales
    // Invoice", together with the invoice number.
    const auto ofInvoice = [](const QString &code) { return QVariantList{QStringLiteral("Sales Invoice"), code}; };
    s.links = {{.action = "acCustomers"},
               {.action = "acSetSpeedEntryOrder", .caption = "Set Speed Entry Order"},
               common::OpenLink("acSalesInvoiceHistoryNotes", "Sales Invoice History Notes", "ShowHistoryNotes", ofInvoice),
               common::OpenLink("acSalesInvoiceDocuments", "Sales Invoice Documents", "ViewDocuments",
                                ofInvoice)};
    return d;
}

// Takes the mode left by openInvoicing and hands it to the constructor that does the work, so the
// mode is fixed before the base class receives its declaration.
TfrmBatchInvoicing::TfrmBatchInvoicing(QWidget *parent) : TfrmBatchInvoicing(nextDirectMode(), parent) {}

// Fetches the datasets first, because the panels, tabs and line entry are bound to them as they
// are built. Lines is made after all of these, which is why the handlers set up earlier test it
// for null.
TfrmBatchInvoicing::TfrmBatchInvoicing(bool DirectMode, QWidget *parent)
    : TDocumentScreen(invoicingSpec(DirectMode), parent), m_directMode(DirectMode)
{
    resize(1100, 760);
    // A row of the list is read again by its key alone, whatever the
    // list's conditions, so that it shows what an action just did to it.
    qryMaster_->refreshSql = QStringLiteral("select INVOICENUMBER, INVOICESTATUS, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                                            "SYSUNIQUEID from SALESINVOICEHEADER where SYSUNIQUEID = :SYSUNIQUEID");
    // The four datasets belong to the document and are just looked up here. Those found by name
    // can be null, so later code tests the grouping, variants and properties before using them.
    qryDetailLines_ = documentLines();
    qryInvoiceGrouping_ = findChild<db::SqlDataSet *>(QStringLiteral("qryInvoiceGrouping_"));
    qryVariants_ = findChild<db::SqlDataSet *>(QStringLiteral("qryVariants_"));
    qryLineProperties_ = findChild<db::SqlDataSet *>(QStringLiteral("qryLineProperties_"));
    tblNewInvoice_ = MakeNewInvoiceTable(this);
    tblPayNow_ = new db::MemTable(this);
    tblPayNow_->setObjectName(QStringLiteral("tblPayNow_"));
    DefinePayNowTable(*tblPayNow_);
    tblPayNow_->open();
    // Uses the entry's database and transaction, so the project is read in the same transaction as
    // the invoice that names it.
    qryLinkedProjects_ = new db::SqlDataSet(qryMasterEntry_->database(), this);
    qryLinkedProjects_->setObjectName(QStringLiteral("qryLinkedProjects_"));
    qryLinkedProjects_->setTransaction(qryMasterEntry_->transaction());
    // The second condition on the parameter makes a blank project name return no rows, instead of
    // matching a project whose name is empty.
    qryLinkedProjects_->setSelectSql(QStringLiteral(
        "select PROJECTNAME, PROJECTDESCRIPTION, CUSTOMERORCOMPANY, PROJECTPLANNEDINCOME from PROJECTMASTER "
        "where PROJECTNAME = :PROJECTNAME and trim(coalesce(:PROJECTNAME, '')) <> ''"));

    // Its object name is the one given in the partyMessage declaration, which is how the message
    // about the customer finds this label. It is inserted at index 1 of the screen's column.
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    if (auto *column = qobject_cast<QBoxLayout *>(layout()))
        column->insertWidget(1, lblMessage);
    btnBillingDetails = component<QPushButton>(QStringLiteral("btnBillingDetails"));
    btnFreightDetails = component<QPushButton>(QStringLiteral("btnFreightDetails"));
    btnDeliveryDetails = component<QPushButton>(QStringLiteral("btnDeliveryDetails"));
    btnPayNow = component<QPushButton>(QStringLiteral("btnPayNow"));
    pcInvoiceTabs = component<QTabWidget>(QStringLiteral("pcInvoiceTabs"));
    tsHeaderAdditional = component<QWidget>(QStringLiteral("tsHeaderAdditional"));
    tsFinancial = component<QWidget>(QStringLiteral("tsFinancial"));
    // The commands come before the panels and tabs, and bindEvents after them all, so that a hook
    // meets finished controls when it fires.
    addCommands();
    buildPanels();
    buildHeaderTabs();
    buildLineEntry();
    bindEvents();
    Lines = new TInvoiceLines(this);
    connect(chbxListStatus, &QCheckBox::toggled, this,
            [this](bool on) { core::RunHandler([this, on] { applyListStatus(on); }); });
}

TfrmBatchInvoicing::~TfrmBatchInvoicing() = default;

void TfrmBatchInvoicing::buildPanels()
{
    // Each row names the screen member to fill, the fields to show and the dataset behind them.
    // The member pointer lets one loop make the three panels; a new panel needs a row here and a
    // button connected below.
    const struct {
        ui::TPopupPanel *TfrmBatchInvoicing::*panel;
        const char *name;
        const GroupSpec *group;
        db::DataSet *rows;
    } panels[] = {{&TfrmBatchInvoicing::pnlBillingDetails, "pnlBillingDetails", &kBillingDetails, qryMasterEntry_},
                  {&TfrmBatchInvoicing::pnlFreightDetails, "pnlFreightDetails", &kFreightDetails, qryMasterEntry_},
                  {&TfrmBatchInvoicing::pnlDeliveryDetails, "pnlDeliveryDetails", &kDeliveryDetails,
                   qryInvoiceGrouping_}};
    for (const auto &p : panels) {
        auto *panel = new ui::TPopupPanel(QLatin1String(p.name), this);
        // The header panels use the screen's own builder. Delivery details need a builder of their
        // own over the grouping dataset, or their fields would be bound to the invoice header.
        if (p.rows == qryMasterEntry_) {
            builder().fillGroup(*p.group, panel);
        } else {
            ui::TFormBuilder groups(p.rows);
            groups.fillGroup(*p.group, panel);
        }
        panel->setFixedWidth(320);
        this->*p.panel = panel;
    }
    connect(btnBillingDetails, &QPushButton::clicked, this, [this] { pnlBillingDetails->toggle(btnBillingDetails); });
    connect(btnFreightDetails, &QPushButton::clicked, this, [this] { pnlFreightDetails->toggle(btnFreightDetails); });
    connect(btnDeliveryDetails, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { toggleDeliveryDetails(); }); });
    // The "..." button is made by the builder inside the panel, so it is searched for there and
    // connected just when it is found.
    btnGroupAddress = pnlDeliveryDetails->findChild<QPushButton *>(QStringLiteral("btnGroupAddress"));
    if (btnGroupAddress)
        connect(btnGroupAddress, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { chooseGroupAddress(); }); });
    // The group is stored when its panel closes.
    pnlDeliveryDetails->installEventFilter(this);
    connect(btnPayNow, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPayNowClick(); }); });
}

// The same button opens and closes the panel. Closing it hides the panel, and eventFilter then
// posts and saves a group that was being edited.
void TfrmBatchInvoicing::toggleDeliveryDetails()
{
    if (pnlDeliveryDetails->isVisible()) {
        pnlDeliveryDetails->hide();
        return;
    }
    // The header first, so that its groups belong to a stored invoice.
    if (qryMasterEntry_->isEditing() && !saveDocument())
        return;
    // Without a group row there is no delivery address to edit, so the panel stays shut.
    if (!qryInvoiceGrouping_ || !qryInvoiceGrouping_->isActive() || qryInvoiceGrouping_->isEmpty())
        return;
    pnlDeliveryDetails->toggle(btnDeliveryDetails);
}

// Adds two tabs to those that the header declaration made. Their grids are read-only throughout;
// applyHeaderRules decides which of the tabs is visible for the invoice shown.
void TfrmBatchInvoicing::buildHeaderTabs()
{
    if (!pcInvoiceTabs)
        return;
    // The sources of the invoice (its groups) and the linked projects.
    tsInvoiceSources = new QWidget(pcInvoiceTabs);
    tsInvoiceSources->setObjectName(QStringLiteral("tsInvoiceSources"));
    new QVBoxLayout(tsInvoiceSources);
    childGrid(tsInvoiceSources, QStringLiteral("cxGridSources"), QStringLiteral("DBViewSources"),
              {{.field = "GROUPNO", .caption = "Source No", .width = 70, .readOnly = true},
               {.field = "GROUPORDERTYPE", .caption = "Source Type", .width = 100, .readOnly = true},
               {.field = "ORDERNUMBER", .caption = "Order No", .width = 90, .readOnly = true},
               {.field = "GROUPREFERENCE", .caption = "Reference", .width = 220, .readOnly = true},
               {.field = "GROUPDATE", .caption = "Date", .width = 90, .readOnly = true},
               {.field = "GROUPCUSTOMER", .caption = "Delivery Customer", .width = 160, .readOnly = true},
               {.field = "FREIGHTNETTAMOUNT", .caption = "Freight", .width = 80, .readOnly = true}},
              qryInvoiceGrouping_);
    // Sources go in front of the declared tabs and linked projects go to the end. Later code finds
    // both by widget and not by index, so their places may change.
    pcInvoiceTabs->insertTab(0, tsInvoiceSources, QStringLiteral("Invoice Sources"));
    tsLinkedProjects = new QWidget(pcInvoiceTabs);
    tsLinkedProjects->setObjectName(QStringLiteral("tsLinkedProjects"));
    new QVBoxLayout(tsLinkedProjects);
    childGrid(tsLinkedProjects, QStringLiteral("cxGridProjects"), QStringLiteral("DBViewProjects"),
              {{.field = "PROJECTNAME", .caption = "Project", .width = 120, .readOnly = true},
               {.field = "PROJECTDESCRIPTION", .caption = "Description", .width = 220, .readOnly = true},
               {.field = "CUSTOMERORCOMPANY", .caption = "Customer or Company", .width = 160, .readOnly = true},
               {.field = "PROJECTPLANNEDINCOME", .caption = "Planned Income", .width = 100, .readOnly = true}},
              qryLinkedProjects_);
    pcInvoiceTabs->addTab(tsLinkedProjects, QStringLiteral("Linked Projects"));
    connect(pcInvoiceTabs, &QTabWidget::currentChanged, this, [this] {
        // The project is read when its tab is first brought up for a record, not for each record
        // passed on the way. recordShown clears the flag so that the next invoice reads its own.
        if (pcInvoiceTabs->currentWidget() != tsLinkedProjects || m_projectsOpened)
            return;
        // Set before the query, so a failed read is not repeated each time the tab is chosen for
        // the same record.
        m_projectsOpened = true;
        core::RunHandler([this] {
            // Closed before the parameter changes, so that the following open runs the query for
            // this invoice's project.
            qryLinkedProjects_->close();
            qryLinkedProjects_->setParam(QStringLiteral("PROJECTNAME"),
                                         common::EntryText(qryMasterEntry_, QStringLiteral("PROJECTNAME")));
            qryLinkedProjects_->open();
        });
    });
}

// Fills the entry page that the lines declaration named and adds the properties, variants and
// additional-field pages beside it. If that first page is missing, nothing is built, and no other
// page is added either.
void TfrmBatchInvoicing::buildLineEntry()
{
    QTabWidget *pages = lineEntryPages();
    QWidget *first = pages ? pages->findChild<QWidget *>(QStringLiteral("tsInvoiceLine")) : nullptr;
    if (!first)
        return;
    pages->setObjectName(QStringLiteral("pcLineEntry"));
    // The name prefixes carry meaning: applyHeaderRules enables or disables the controls in this
    // panel whose names start with edt, cbx, chbx or mem. A control named otherwise would follow
    // the panel's state alone.
    GroupSpec line{.name = QStringLiteral("grpInvoiceLine"), .caption = QStringLiteral("Invoice Line"), .columns = 4,
                   .fields = {
                       editField("edtLineNo", "LINENUMBER", "Line No"),
                       fieldOf(FieldKind::Combo, "cbxLineType", "CODETYPE", "Line Type"),
                       lookupField("edtCode", "LINECODE", "Code", 0),
                       lookupField("edtLineUnit", "LINEUNIT", "Unit", 3000, "DS;qryDetailLines_;LINECODE"),
                       editField("edtInvoiceQty", "INVOICEQTY", "Invoice Qty"),
                       editField("edtStdPrice", "CUSTOMERUNITPRICE", "Std Price"),
                       editField("edtUnitPrice", "INVOICEUNITPRICE", "Order Price"),
                       editField("edtDiscount", "DISCOUNTPERCENT", "Discount %"),
                       editField("edtUnitInclPrice", "INVOICEUNITINCLPRICE", "Unit Incl Price"),
                       readOnlyField("edtLineNett", "EXTENDEDNETTPRICE", "Nett Amount"),
                       readOnlyField("edtLineTax", "EXTENDEDTAX", "Tax Amount"),
                       readOnlyField("edtLineTotal", "EXTENDEDTOTALPRICE", "Total Amount"),
                       wholeRow(editField("edtLineDescription", "LINEDESCRIPTION", "Description", 255)),
                       lookupField("edtLineTaxCode", "TAXCODE", "Tax Code", 1022),
                       lookupField("edtAnalysisGroup", "ANALYSISCODE", "Analysis Group", 1027),
                       labelled(readOnlyField("edtSourceNo", "GROUPNO", "Source No"), "lblSourceNo"),
                       labelled(readOnlyField("edtWriteOffStatus", "WRITEOFFSTATUS", "Stock Return Status"),
                                "lblWriteOffStatus"),
                       checkField("chbxOverride", "PRICEOVERRIDE", "Price Override"),
                       wholeRow(editField("edtSpecialInstructions", "SPECIALINSTRUCTIONS", "Special Instructions", 250)),
                       wholeRow(fieldOf(FieldKind::Memo, "memLineNotes", "LINENOTES", "Line Notes"))}};
    // The body gets the name pnlInvoiceLine because applyHeaderRules looks it up to apply the
    // rules of the line entry.
    auto *body = new QWidget(first);
    body->setObjectName(QStringLiteral("pnlInvoiceLine"));
    ui::TFormBuilder lineForm(qryDetailLines_);
    lineForm.fillGroup(line, body);
    first->layout()->addWidget(body);
    // Direct mode offers three line types and batch mode four: "Kitset Code" can be chosen in
    // batch mode alone.
    if (auto *types = first->findChild<TDBComboBox *>(QStringLiteral("cbxLineType")))
        types->setValues(m_directMode ? QStringList{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                                    QStringLiteral("Catalogue Code")}
                                      : QStringList{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                                    QStringLiteral("Kitset Code"), QStringLiteral("Catalogue Code")});

    // Gives each new page a layout, since childGrid adds its grid to the parent's layout and would
    // otherwise leave it unplaced.
    const auto page = [pages](const char *name, const QString &caption) {
        auto *p = new QWidget(pages);
        p->setObjectName(QLatin1String(name));
        new QVBoxLayout(p);
        pages->addTab(p, caption);
        return p;
    };
    QWidget *properties = page("tsLineProperties", QStringLiteral("Line Properties"));
    childGrid(properties, QStringLiteral("cxGridProperties"), QStringLiteral("DBViewProperties"),
              {{"LINECODE", "Code", 110}, {"PROPERTYNAME", "Property", 160}, {"PROPERTYVALUE", "Value", 220}},
              qryLineProperties_);
    QWidget *variants = page("tsLineVariants", QStringLiteral("Line Variants"));
    childGrid(variants, QStringLiteral("cxGridVariants"), QStringLiteral("DBViewVariants"),
              {{"LINECODE", "Code", 110}, {"SERIALNO", "Serial No", 100}, {"VARIANTQTY", "Qty", 70},
               {"VARIANTWAREHOUSE", "Warehouse", 90}, {"VARIANTLOCATION", "Location", 90},
               {"EXPIRYDATE", "Expiry Date", 90}, {"BATCHNO", "Batch No", 90}, {"REVISIONNO", "Rev No", 70},
               {"ITEMGRADE", "Grade", 70}, {"ITEMCOLOUR", "Colour", 70}, {"ITEMSIZE", "Size", 70},
               {"WRITEOFFQTY", "Write Off Qty", 90}},
              qryVariants_);
    QWidget *additional = page("tsLineAdditional", QStringLiteral("Additional Fields"));
    GroupSpec lineAdditional{.name = QStringLiteral("grpLineAdditional"), .fields = {
        editField("edtLineAdditional1", "ADDITIONALFIELD_1", "Additional Field 1", 100),
        editField("edtLineAdditional2", "ADDITIONALFIELD_2", "Additional Field 2", 100),
        editField("edtLineAdditional3", "ADDITIONALFIELD_3", "Additional Field 3", 100),
        editField("edtLineAdditional4", "ADDITIONALFIELD_4", "Additional Field 4", 100),
        fieldOf(FieldKind::Date, "dteLineAdditionalDate1", "ADDITIONALDATEFIELD_1", "Additional Date 1"),
        fieldOf(FieldKind::Date, "dteLineAdditionalDate2", "ADDITIONALDATEFIELD_2", "Additional Date 2")}};
    // These fields are on the line itself, so the page is bound to the lines dataset like the
    // first one. formShow hides the page when no additional line fields are declared.
    auto *additionalBody = new QWidget(additional);
    ui::TFormBuilder additionalForm(qryDetailLines_);
    additionalForm.fillGroup(lineAdditional, additionalBody);
    additional->layout()->addWidget(additionalBody);
    // Leaving a sub-page stores its row.
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        // The handler may run while the pages are still being built, before the constructor has
        // made Lines, hence the test.
        core::RunHandler([this] {
            if (Lines)
                Lines->pcLineEntryPageChanging();
        });
    });
}

// Registers the print commands and the speed-entry command with their keys. The number given to
// printInvoice is the output device and matches the action's tag.
void TfrmBatchInvoicing::addCommands()
{
    struct Command {
        const char *name;
        const char *caption;
        const char *shortcut;
        int tag;
        std::function<void()> work;
    };
    const Command commands[] = {
        {"acPrint", "Print", "Ctrl+Alt+P", 0, [this] { printInvoice(0); }},
        {"acDirectPrint", "Print", "Ctrl+P", 2, [this] { printInvoice(2); }},
        {"acDirectEmail", "Email", "Ctrl+E", 4, [this] { printInvoice(4); }},
        {"acDirectScreen", "Screen", "Ctrl+S", 5, [this] { printInvoice(5); }},
        {"acSetSpeedEntryOrder", "Set Speed Entry Order", "", 0, [this] {
             if (Lines)
                 Lines->acSetSpeedEntryOrderExecute();
         }}};
    for (const Command &c : commands) {
        // An action that already exists under the name is reused and given this caption, tag and
        // handler, so the screen does not end up with two of the same name.
        ui::TAction *a = MasterActions->find(QLatin1String(c.name));
        if (!a)
            a = MasterActions->add(QLatin1String(c.name), QStringLiteral("Invoicing"), QLatin1String(c.caption));
        a->setText(QLatin1String(c.caption));
        a->setTag(c.tag);
        if (*c.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(c.shortcut)));
        // The work is copied into the handler because the commands array is gone when this method
        // returns.
        a->setHandler([work = c.work] { core::RunHandler(work); });
        // The screen's own Ctrl+S belongs to Save: the screen output keeps the
        // key in its caption only.
        if (*c.shortcut && QLatin1String(c.name) != QLatin1String("acDirectScreen")) {
            // Adding the action to the window is what makes its key work: a shortcut with window
            // context needs a widget that the action belongs to, and the action may have no
            // button.
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
    }
    if (ui::TActionStrip *strip = actionStrip()) {
        // The strip shows the direct print and e-mail commands, not the plain acPrint with device
        // 0.
        strip->addActionButton(MasterActions->find(QStringLiteral("acDirectPrint")), QStringLiteral("btnPrint"));
        strip->addActionButton(MasterActions->find(QStringLiteral("acDirectEmail")), QStringLiteral("btnEmail"));
    }
}

void TfrmBatchInvoicing::bindEvents()
{
    db::SqlDataSet *h = qryMasterEntry_;
    // Starting values for a header begun on this screen. The type comes from the screen's mode and
    // later drives most of applyHeaderRules. The rate of 1 stands until customerChanged looks up
    // the customer's currency. m_headerAppended tells the list to look for the new row on return.
    h->onNewRecord = [this](db::DataSet &ds) {
        set(ds, "INVOICESTATUS", kPlanned);
        set(ds, "PRINTSTATUS", QStringLiteral("Not Printed"));
        set(ds, "INVOICETYPE", m_directMode ? kDirectInvoice : QStringLiteral("Generated Invoice"));
        set(ds, "INVOICEDATE", QDateTime(QDate::currentDate(), QTime()));
        set(ds, "CHARGEFREIGHT", 0);
        set(ds, "EXCHANGERATE", 1);
        m_headerAppended = true;
    };
    // The hook already in place is kept and called from the new one. Assigning without it would
    // drop what the base class does on cancel.
    const auto cancelling = h->beforeCancel;
    h->beforeCancel = [this, cancelling](db::DataSet &ds) {
        // Tells a cancelled new invoice from a cancelled change. Only the first added nothing to
        // the list, so refreshListOnReturn may skip reading it; the state has to be read here,
        // while it is still Insert.
        m_insertCancelled = ds.state() == db::DataSetState::Insert;
        if (m_insertCancelled)
            m_headerAppended = false;
        if (cancelling)
            cancelling(ds);
    };
    // The earlier hook runs first and the list is read afterwards, so that the deleted invoice is
    // gone from it.
    const auto deleted = h->afterDelete;
    h->afterDelete = [this, deleted](db::DataSet &ds) {
        if (deleted)
            deleted(ds);
        core::RunHandler([this] {
            common::RefreshDataSet(*qryMaster_, false, true, false);
            updateActions();
        });
    };
    // The database moved totals, balance and status on as the lines were
    // written: the header is read again once the save has committed.
    if (db::Transaction *t = documentTransaction())
        connect(t, &db::Transaction::committed, this, [this] {
            // Waits until control is back in the event loop, so the header is not read again while
            // the save that raised the signal is still running.
            QTimer::singleShot(0, this, [this] {
                core::RunHandler([this] {
                    // A header being edited again, or one without a row, is left alone. The
                    // caption is refreshed in either case, because printing or new lines can turn
                    // "Delete" into "Credit".
                    if (!qryMasterEntry_->isEditing() && qryMasterEntry_->recNo() >= 0)
                        rereadHeader();
                    updateDeleteCaption();
                });
            });
        });
    // The group's delivery customer brings its address and method.
    if (qryInvoiceGrouping_) {
        // Chains to the hook in place, then reacts to the delivery customer alone.
        // groupCustomerChanged writes other fields of the group but not GROUPCUSTOMER, so it
        // cannot set itself off again.
        const auto changed = qryInvoiceGrouping_->onFieldChange;
        qryInvoiceGrouping_->onFieldChange = [this, changed](db::DataSet &ds, db::Field &f) {
            if (changed)
                changed(ds, f);
            if (f.name() == QLatin1String("GROUPCUSTOMER"))
                core::RunHandler([this] { groupCustomerChanged(); });
        };
    }
}

// ------------------------------------------------------------ posting

void TfrmBatchInvoicing::beforeHeaderPost(db::DataSet &Header)
{
    // Checks the header before it is stored and refuses by throwing, which ends the post. A new
    // header has just the customer test to pass; the credit stop and warning are for changes to a
    // stored one. PrepareInvoiceHeaderPost then completes the row in the document's transaction.
    const bool inserting = Header.state() == db::DataSetState::Insert;
    if (text(Header, "CUSTOMER").trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select a Billing Customer"));
    if (!inserting) {
        // In direct mode the invoice's customer is the account itself.
        if (documents::CheckCustomerCreditStop(text(Header, "CUSTOMER"), QStringLiteral("Sales"), false, m_directMode)) {
            if (auto *customer = component<QWidget>(QStringLiteral("edtCustomer")))
                customer->setFocus();
            // The focus is moved to the customer before the throw, as nothing after it runs. The
            // abort leaves the header unposted.
            throw db::Abort();
        }
        documents::ShowCustomerCreditWarning(text(Header, "CUSTOMER"));
    }
    PrepareInvoiceHeaderPost(Header, m_copyingCredit, documentTransaction());
    // Reached when no check has refused the header, so the list is read again on the next return
    // just for a header on its way to being stored.
    m_listNeedsRefresh = true;
    // An empty list would make pageChanging refuse to leave it, so the saved record is listed at
    // once and not on the next return.
    if (qryMaster_->isActive() && qryMaster_->isEmpty())
        listSavedRecordIfListEmpty();
}

// ------------------------------------------------------------ field changes

void TfrmBatchInvoicing::fieldChanged(db::Field &field)
{
    // Sorts the header's changes by column name: the customer and the shipping method bring other
    // values with them, while the two freight flags just change which controls are open.
    db::DataSet &h = *qryMasterEntry_;
    const QString name = field.name();
    if (name == QLatin1String("CUSTOMER")) {
        customerChanged(h);
    } else if (name == QLatin1String("SHIPPINGMETHOD")) {
        shippingMethodChanged(h);
    } else if (name == QLatin1String("CHARGEFREIGHT") || name == QLatin1String("FREIGHTTAXABLE")) {
        applyHeaderRules();
    }
}

void TfrmBatchInvoicing::customerChanged(db::DataSet &Header)
{
    // Copies terms, sales person, billing address and currency from the customer onto the header.
    // Both sides are compared in upper case, so "smith" finds "SMITH".
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 TAXGROUP, CREDITTERM, SALESPERSON, SHIPPINGMETHOD, CUSTOMERADDRESS1, "
                       "CUSTOMERADDRESS2, CUSTOMERADDRESS3, CUSTOMERPOSTALCODE, CUSTOMERSTATE, CUSTOMERCITY, "
                       "CUSTOMERCOUNTRY, CUSTOMERPHONE, CUSTOMERFAX, CURRENCYCODE from CUSTOMERMASTER "
                       "where upper(CUSTOMER)=upper(:C)"),
        {{QStringLiteral("C"), text(Header, "CUSTOMER")}});
    // An unknown name leaves the header as it was, so values from an earlier customer are not
    // wiped while a name is still being corrected.
    if (!c.Found)
        return;
    // The first argument is the invoice's column and the second the customer's. Most pairs have
    // different names, so a swap would ask each record for a column of the other.
    const auto from = [&](const char *to, const char *column) { set(Header, to, c.value(QLatin1String(column))); };
    from("TAXGROUP", "TAXGROUP");
    from("CREDITTERM", "CREDITTERM");
    from("SALESPERSON", "SALESPERSON");
    // A run's invoice keeps the method of its sources.
    if (m_directMode)
        from("SHIPPINGMETHOD", "SHIPPINGMETHOD");
    // The billing address is the customer's main address. The delivery address is taken by
    // groupCustomerChanged from the DELIVERY columns instead.
    from("BILLINGADDRESS1", "CUSTOMERADDRESS1");
    from("BILLINGADDRESS2", "CUSTOMERADDRESS2");
    from("BILLINGADDRESS3", "CUSTOMERADDRESS3");
    from("BILLINGPOSTALCODE", "CUSTOMERPOSTALCODE");
    from("BILLINGSTATE", "CUSTOMERSTATE");
    from("BILLINGCITY", "CUSTOMERCITY");
    from("BILLINGCOUNTRY", "CUSTOMERCOUNTRY");
    from("BILLINGPHONE", "CUSTOMERPHONE");
    from("BILLINGFAX", "CUSTOMERFAX");
    // The exchange rate is looked up for today's date at midnight and follows the currency just
    // copied. A rate other than 1 also closes the Pay Now button.
    const QString currency = db::variantText(c.value(QStringLiteral("CURRENCYCODE")));
    set(Header, "CURRENCYCODE", currency);
    set(Header, "EXCHANGERATE",
        QVariant::fromValue(items::GetExchangeRate(currency, QDateTime(QDate::currentDate(), QTime()))));
}

// Prices the freight from the chosen method. The header's present values go in as starting values
// and come back changed by reference; the includes-tax answer is received but not stored on the
// header.
void TfrmBatchInvoicing::shippingMethodChanged(db::DataSet &Header)
{
    bool taxable = Header.fieldByName(QStringLiteral("FREIGHTTAXABLE")).asBool();
    QString code = text(Header, "FREIGHTTAXCODE");
    db::Money amount = documents::decimalValue(Header.fieldByName(QStringLiteral("FREIGHTNETTAMOUNT")).value());
    bool includesTax = false;
    items::GetShippingMethodFreight(text(Header, "SHIPPINGMETHOD"), taxable, code, amount, includesTax);
    set(Header, "FREIGHTTAXABLE", taxable ? 1 : 0);
    set(Header, "FREIGHTTAXCODE", code);
    set(Header, "FREIGHTNETTAMOUNT", QVariant::fromValue(db::roundToCurrency(amount, 2)));
    // A method with an amount switches the freight charge on. For example, 15.00 sets the flag to
    // 1, while 0 leaves it as it was, so a charge already ticked is not cleared here.
    if (amount > db::Money(0))
        set(Header, "CHARGEFREIGHT", 1);
    applyHeaderRules();
}

void TfrmBatchInvoicing::groupCustomerChanged()
{
    // Brings the delivery address and shipping method of the group's customer into the group.
    // Phone and fax come from the customer's main numbers, and the contact and e-mail of the group
    // are left untouched.
    db::DataSet &g = *qryInvoiceGrouping_;
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select first 1 SHIPPINGMETHOD, DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, "
                       "DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, CUSTOMERPHONE, CUSTOMERFAX "
                       "from CUSTOMERMASTER where upper(CUSTOMER)=upper(:C)"),
        {{QStringLiteral("C"), text(g, "GROUPCUSTOMER")}});
    if (!c.Found)
        return;
    const auto from = [&](const char *to, const char *column) { set(g, to, c.value(QLatin1String(column))); };
    from("SHIPPINGMETHOD", "SHIPPINGMETHOD");
    from("GROUPADDRESS1", "DELIVERYADDRESS1");
    from("GROUPADDRESS2", "DELIVERYADDRESS2");
    from("GROUPADDRESS3", "DELIVERYADDRESS3");
    from("GROUPPOSTALCODE", "DELIVERYPOSTALCODE");
    from("GROUPSTATE", "DELIVERYSTATE");
    from("GROUPCITY", "DELIVERYCITY");
    from("GROUPCOUNTRY", "DELIVERYCOUNTRY");
    from("GROUPPHONE", "CUSTOMERPHONE");
    from("GROUPFAX", "CUSTOMERFAX");
}

// Lets the user pick one of the delivery addresses kept for the group's customer and copies it
// over the group. It does nothing without a group row to write to.
void TfrmBatchInvoicing::chooseGroupAddress()
{
    db::DataSet &g = *qryInvoiceGrouping_;
    if (!g.isActive() || g.recNo() < 0)
        return;
    QString chosen;
    // The field names, the T and F marks and the captions are parallel lists of 13 entries each. A
    // column added to one must be added at the same place in the other two. The CUSTOMER condition
    // limits the choice to addresses of the group's own customer.
    common::LookupRecord(QStringLiteral("CUSTOMERDADDRESSES"),
                         QStringLiteral("DELIVERYNAME,CUSTOMER,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,"
                                        "DELIVERYCONTACT,DELIVERYPHONE,DELIVERYFAX,DELIVERYCITY,DELIVERYSTATE,"
                                        "DELIVERYPOSTALCODE,DELIVERYCOUNTRY,SYSUNIQUEID"),
                         QStringLiteral("T,T,T,T,T,T,T,T,T,T,T,T,F,"),
                         QStringLiteral("Delivery Name,Customer Name,Address 1,Address 2,Address 3,Contact,Phone,Fax,"
                                        "City,State,Post Code,Country,ID,"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"),
                         QStringLiteral("Select a Delivery Address"), QString(), QStringLiteral("CUSTOMER=:CUSTOMER"),
                         QStringLiteral("DELIVERYNAME"), QString(), QString(), QString(), -1, chosen,
                         {{QStringLiteral("CUSTOMER"), text(g, "GROUPCUSTOMER")}});
    bool isKey = false;
    // The answer may hold several parts divided by semicolons, and the first is the key: "8123;x"
    // gives 8123. An empty answer is no number, so isKey stays false and the group is left alone.
    const qint64 id = chosen.section(QLatin1Char(';'), 0, 0).trimmed().toLongLong(&isKey);
    core::DeliveryAddress a;
    if (!isKey || !documents::GetDeliveryAddressByID(id, true, a))
        return;
    // The row is put into edit after an address has been found, so a cancelled choice leaves no
    // pending change behind.
    common::EnsureDataSetEditing(g);
    set(g, "GROUPADDRESS1", a.Address1);
    set(g, "GROUPADDRESS2", a.Address2);
    set(g, "GROUPADDRESS3", a.Address3);
    set(g, "GROUPPOSTALCODE", a.PostalCode);
    set(g, "GROUPSTATE", a.State);
    set(g, "GROUPCITY", a.City);
    set(g, "GROUPCOUNTRY", a.Country);
    set(g, "GROUPPHONE", a.Phone);
    set(g, "GROUPFAX", a.Fax);
}

// ------------------------------------------------------------ rules

void TfrmBatchInvoicing::statusApplied(const QString &)
{
    // The status feeds most of the rules, so they are worked out again whenever the base class
    // applies one.
    applyHeaderRules();
}

// Works out the state of each header and line control from the record alone, without remembering
// the previous state, so it can be called at any time and as often as needed. Later statements
// override earlier ones for the same control, so their order is part of the rules.
void TfrmBatchInvoicing::applyHeaderRules()
{
    db::SqlDataSet *h = qryMasterEntry_;
    // A new invoice has no row number yet, so the Insert state counts as shown too. When nothing
    // is shown, the flags derived from this are false and the controls that depend on them close.
    const bool shown = h->isActive() && (h->recNo() >= 0 || h->state() == db::DataSetState::Insert);
    const bool planned = shown && common::EntryText(h, QStringLiteral("INVOICESTATUS")) == kPlanned;
    const bool direct = shown && common::EntryText(h, QStringLiteral("INVOICETYPE")) == kDirectInvoice;
    const bool notPrinted = shown && common::EntryText(h, QStringLiteral("PRINTSTATUS")) != kPrinted;
    const bool charged = common::EntryFlag(h, QStringLiteral("CHARGEFREIGHT"));
    // Becomes 0 when no record is shown, which fails the test for a rate of 1 further down.
    const db::Decimal rate = shown ? documents::decimalValue(h->fieldByName(QStringLiteral("EXCHANGERATE")).value())
                                   : db::Decimal(0);
    // These follow the Planned status alone. edtGroupCustomer sits in the delivery panel and not
    // on the header page, and is reached because the lookup goes through the whole screen.
    for (const char *name :
         {"dteInvoiceDate", "edtCreditTerm", "chkChargeFreight", "edtGroupCustomer", "edtCreditReason",
          "memInvoiceNotes", "btnBillingDetails", "btnDeliveryDetails", "edtShippingMethod", "edtSalesPerson",
          "dteDueDate", "edtPurchaseReference", "edtProject", "edtCustomer", "chkNotOnStatement"})
        enableNamed(this, QLatin1String(name), planned);
    // Freight details open when the invoice is Planned and freight is charged; ticking the charge
    // on the header comes back here through fieldChanged.
    enableNamed(this, QStringLiteral("btnFreightDetails"), planned && charged);
    for (const char *name : {"edtFreightNett", "chkFreightTaxable", "chkFreightIncludesTax"})
        enableNamed(this, QLatin1String(name), planned && charged);
    enableNamed(this, QStringLiteral("edtFreightTaxCode"),
               planned && charged && common::EntryFlag(h, QStringLiteral("FREIGHTTAXABLE")));
    // A credit is settled by applying it, not paid out here.
    ui::TAction *payments = common::MainAction(QStringLiteral("acCustomerPayments"));
    const db::Decimal balance =
        shown ? documents::decimalValue(h->fieldByName(QStringLiteral("BALANCEDUE")).value()) : db::Decimal(0);
    // Payment needs an amount owing, an enabled customer payments action and a rate of exactly 1.
    // A balance of 120 at rate 1 opens the button; a balance of -50, as on a credit, or a rate of
    // 1.1 keeps it closed.
    if (btnPayNow)
        btnPayNow->setEnabled(shown && balance > db::Decimal(0) && payments && payments->isEnabled()
                              && rate == db::Decimal(1));
    // Whether the box is seen depends on the setting and the invoice type, and whether it can be
    // changed depends on the status as well, so the two are set separately.
    showNamed(this, QStringLiteral("chkExcludeFromPricingMatrix"),
               direct && invoicingSettings().AllowPricingMatrixExclusion);
    enableNamed(this, QStringLiteral("chkExcludeFromPricingMatrix"), planned && direct);
    enableNamed(this, QStringLiteral("edtExchangeRate"), planned);
    enableNamed(this, QStringLiteral("edtCurrencyCode"), planned && direct);
    // Changing the site needs a Planned invoice and the company's permission together.
    enableNamed(this, QStringLiteral("edtSiteName"), planned && core::coreSettings().AllowSiteChange);
    for (const char *name : {"edtPurchaseReference", "lblPurchaseReference", "edtProject", "lblProject"})
        showNamed(this, QLatin1String(name), direct);
    const bool credit = common::EntryText(h, QStringLiteral("INVOICEORCREDIT")) == QLatin1String("Credit");
    for (const char *name : {"edtCreditReason", "lblCreditReason"})
        showNamed(this, QLatin1String(name), credit);
    // Tested against zero and not for being above it, so a negative retention is shown too.
    const bool retention =
        shown && documents::decimalValue(h->fieldByName(QStringLiteral("RETENTIONTOTALAMOUNT")).value()) != db::Decimal(0);
    for (const char *name : {"edtRetentionTotal", "lblRetentionTotal"})
        showNamed(this, QLatin1String(name), retention);
    if (pcInvoiceTabs) {
        const int sources = pcInvoiceTabs->indexOf(tsInvoiceSources);
        // Read before the visibility is changed, because the difference between before and after
        // decides whether the tab in front is switched below.
        const bool wasVisible = pcInvoiceTabs->isTabVisible(sources);
        pcInvoiceTabs->setTabVisible(sources, !direct);
        pcInvoiceTabs->setTabVisible(pcInvoiceTabs->indexOf(tsFinancial), m_directMode && direct);
        pcInvoiceTabs->setTabVisible(pcInvoiceTabs->indexOf(tsLinkedProjects), direct);
        pcInvoiceTabs->setTabVisible(pcInvoiceTabs->indexOf(tsHeaderAdditional), m_headerAdditional);
        // Moving from a direct invoice to a generated one brings the sources forward, while moving
        // between two generated ones keeps the tab the user chose. The other way round, the
        // sources tab is being hidden and the additional fields take its place, if there are any.
        if (!direct && !wasVisible)
            pcInvoiceTabs->setCurrentWidget(tsInvoiceSources);
        else if (direct && pcInvoiceTabs->currentWidget() == tsInvoiceSources && m_headerAdditional)
            pcInvoiceTabs->setCurrentWidget(tsHeaderAdditional);
    }
    for (const char *name : {"edtSourceNo", "lblSourceNo"})
        showNamed(this, QLatin1String(name), !direct);
    // A direct invoice has no sources, so the source number column is hidden together with the
    // field and label above.
    if (ui::TGridColumn *c = documentLinesView() ? documentLinesView()->columnByFieldName(QStringLiteral("GROUPNO"))
                                                 : nullptr)
        c->setVisible(!direct);
    // The line entry: the whole page on a Planned direct invoice; the texts
    // while not printed; the other pages while Planned.
    if (QWidget *line = component<QWidget>(QStringLiteral("pnlInvoiceLine"))) {
        // The panel is set first, as a disabled parent also disables what is inside it. The steps
        // below then go from the general rule to the exceptions. On a Planned, unprinted invoice
        // from a run the description and notes end up open and the other fields closed.
        line->setEnabled(notPrinted);
        for (QWidget *w : line->findChildren<QWidget *>())
            if (w->objectName().startsWith(QLatin1String("edt")) || w->objectName().startsWith(QLatin1String("cbx"))
                || w->objectName().startsWith(QLatin1String("chbx")) || w->objectName().startsWith(QLatin1String("mem")))
                w->setEnabled(planned && direct);
        // Reopens the two texts that the loop above has just closed on an invoice that is not both
        // Planned and direct.
        for (const char *name : {"edtLineDescription", "memLineNotes"})
            enableNamed(this, QLatin1String(name), notPrinted);
        // These show worked-out or linked values. The loop above opened them by their edt prefix,
        // so they are closed again whatever the status.
        for (const char *name : {"edtLineNett", "edtLineTax", "edtLineTotal", "edtWriteOffStatus", "edtSourceNo"})
            enableNamed(this, QLatin1String(name), false);
        // The settings come last because they may just take away: they close price fields that the
        // rules above have opened, and open none.
        if (invoicingSettings().CannotChangeOrderPrices)
            for (const char *name : {"edtDiscount", "edtUnitPrice"})
                enableNamed(this, QLatin1String(name), false);
        if (!invoicingSettings().AllowChangingCustomerPrice)
            enableNamed(this, QStringLiteral("edtStdPrice"), false);
    }
    // The properties and variants pages follow the Planned status as whole pages. The
    // additional-fields page is not among them and is not closed here.
    if (QTabWidget *pages = lineEntryPages())
        for (const char *name : {"tsLineProperties", "tsLineVariants"})
            if (QWidget *p = pages->findChild<QWidget *>(QLatin1String(name)))
                p->setEnabled(planned);
    updateDeleteCaption();
}

void TfrmBatchInvoicing::updateDeleteCaption()
{
    // The caption is more than a label: acDeleteExecute reads it to choose between deleting and
    // crediting. It must therefore be refreshed whenever the invoice, its print status or the page
    // changes.
    if (!acDelete)
        return;
    // On the lines page the action removes a line, so the invoice's print status plays no part.
    if (pcMaster->currentWidget() == tsLines) {
        acDelete->setText(QStringLiteral("Delete"));
        return;
    }
    const QString number = currentInvoiceNumber();
    db::DataSet *source = pcMaster->currentWidget() == tsList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_;
    bool printed = false;
    // A printed invoice with at least one line reads "Credit"; a printed one without lines, an
    // unprinted one and a blank number read "Delete". The print status comes from the database and
    // not from the list, which can be older.
    if (!number.trimmed().isEmpty()) {
        // One query answers both questions. HASLINES is 1 when a line exists and null when there
        // is none, which is what the null test below relies on.
        const common::FirstRow r = common::ReadFirstRow(
            QStringLiteral("select H.PRINTSTATUS, (select first 1 1 from SALESINVOICELINES L "
                           "where L.INVOICENUMBER = H.INVOICENUMBER) as HASLINES from SALESINVOICEHEADER H "
                           "where H.INVOICENUMBER = :N"),
            {{QStringLiteral("N"), number}});
        printed = db::variantText(r.value(QStringLiteral("PRINTSTATUS"))) == kPrinted
                  && !db::isNullValue(r.value(QStringLiteral("HASLINES")));
    }
    Q_UNUSED(source);
    acDelete->setText(printed ? QStringLiteral("Credit") : QStringLiteral("Delete"));
}

// Runs for each record brought up. The projects flag is cleared here, so the project tab reads
// again for the new invoice.
void TfrmBatchInvoicing::recordShown()
{
    TDocumentScreen::recordShown();
    m_projectsOpened = false;
    // With the projects tab already in front no tab change is signalled, so the rows of the
    // previous invoice are closed instead of staying under the new one.
    if (pcInvoiceTabs && pcInvoiceTabs->currentWidget() == tsLinkedProjects)
        qryLinkedProjects_->close();
    applyHeaderRules();
    if (pcMaster->currentWidget() == tsLines)
        if (auto *frame = tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines")))
            frame->setTitle(QStringLiteral("Invoice No: ") + common::EntryText(qryMasterEntry_, QStringLiteral("INVOICENUMBER"))
                            + QStringLiteral(" [") + common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTATUS"))
                            + QStringLiteral("]"));
}

// ------------------------------------------------------------ showing

void TfrmBatchInvoicing::formShow()
{
    // Prepares what depends on settings before the first page is shown: optional tabs and columns,
    // the speed-entry rules, the list's filter and the invoice asked for.
    if (pcInvoiceTabs && tsFinancial)
        pcInvoiceTabs->setTabVisible(pcInvoiceTabs->indexOf(tsFinancial), m_directMode);
    // Kept in a member because applyHeaderRules uses it each time to show the additional tab and
    // to choose the tab to fall back on.
    m_headerAdditional = common::AdditionalFieldsExist(QStringLiteral("Sales Invoices"));
    m_lineAdditional = common::AdditionalFieldsExist(QStringLiteral("Sales Inv Lines"));
    if (QTabWidget *pages = lineEntryPages())
        if (QWidget *p = pages->findChild<QWidget *>(QStringLiteral("tsLineAdditional")))
            pages->setTabVisible(pages->indexOf(p), m_lineAdditional);
    if (!m_lineAdditional)
        if (ui::TGridDBTableView *view = documentLinesView())
            for (int i = 1; i <= 4; ++i)
                if (ui::TGridColumn *c = view->columnByFieldName(QStringLiteral("ADDITIONALFIELD_%1").arg(i)))
                    c->setVisible(false);
    // The rules read here and just below are kept in members when the form is shown. A setting
    // changed while the screen stays open is not seen by it until the form is shown again.
    m_pendingInvoiceApprovals =
        db::variantBool(core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("PENDINGINVOICEAPPROVALS")));
    m_speedEntry = core::GetSQLFieldAsString(QStringLiteral("SALESRULES"), QStringLiteral("SPEEDENTRY")).toInt() != 0;
    m_speedEntryOrder =
        core::GetSQLFieldAsString(QStringLiteral("SALESRULES"), QStringLiteral("SPEEDENTRYORDERDI"));
    // The filter is set before gotoInvoice, which may replace it with a narrower one. gotoInvoice
    // may also change the page, so the current page is asked for last.
    applyListStatus(chbxListStatus->isChecked());
    gotoInvoice();
    pageChangedTo(pcMaster->currentWidget());
}

// Just remembers the number. gotoInvoice takes it up, either straight after opening or from
// formShow.
void TfrmBatchInvoicing::setInvoiceToShow(const QString &InvoiceNumber)
{
    m_invoiceToShow = InvoiceNumber;
}

void TfrmBatchInvoicing::gotoInvoice()
{
    // With edits pending the method returns before the number is cleared, so the request is kept
    // for a later call.
    const QString number = m_invoiceToShow.trimmed();
    if (number.isEmpty() || hasPendingEdits())
        return;
    // Cleared before the search, so that the invoice is looked for once and a later showing of the
    // form does not jump back to it.
    m_invoiceToShow.clear();
    // Fully paid ones included, and the list read once, narrowed to the
    // invoice: walking a long list to it would read every row before it.
    // Back on "List" the whole list shows again (refreshListOnReturn).
    {
        // Without the blocker the tick would fire toggled, and applyListStatus would handle the
        // change before the list has been narrowed. The blocker ends with these braces, so the
        // user's own clicks work as before.
        const QSignalBlocker quiet(chbxListStatus);
        chbxListStatus->setChecked(true);
    }
    const QString status = QStringLiteral("StatusExclude");
    const QString filter = documents::DocumentStatusFilter(*documentSpec().listStatus, true);
    // The condition may be there from an earlier filter, so its text is replaced; otherwise it is
    // added. Either way it is enabled afterwards with the paid invoices let in.
    if (qryMaster_->hasCondition(status))
        qryMaster_->setConditionText(status, filter);
    else
        qryMaster_->addCondition(status, filter);
    qryMaster_->setConditionEnabled(status, true);
    const QString locate = QStringLiteral("KEYLOCATE");
    // The locating condition is kept on the list after its first use and just switched on and off:
    // here for the jump, and off again in refreshListOnReturn.
    if (qryMaster_->hasCondition(locate))
        qryMaster_->setConditionEnabled(locate, true);
    else
        qryMaster_->addCondition(locate, QStringLiteral("INVOICENUMBER = :KEYLOCATEVALUE"), true);
    // The value is set before searchList, because the condition's SQL refers to this parameter.
    qryMaster_->setParam(QStringLiteral("KEYLOCATEVALUE"), number);
    // Text left in the search box could hide the invoice, so it is cleared before the list is
    // read.
    GridSearch->clear();
    searchList();
    // If the number is not found, the screen stays on the list, which the condition then leaves
    // without the invoice.
    if (common::LocateDataSourceByKey(qryMaster_, QStringLiteral("INVOICENUMBER"), number))
        showEntryPage();
}

// On the list page the answer is the list's row and on the other pages the entry's, because the
// two can stand on different invoices.
QString TfrmBatchInvoicing::currentInvoiceNumber() const
{
    db::DataSet *ds = pcMaster->currentWidget() == tsList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_;
    return common::EntryText(ds, QStringLiteral("INVOICENUMBER"));
}

// Returning false keeps the user on the page. Pending header changes, an open line and unsaved
// line changes are each stored first, and whichever cannot be stored stops the move.
bool TfrmBatchInvoicing::pageChanging(QWidget *From, QWidget *To)
{
    if (To != tsDetail && qryMasterEntry_->isEditing()) {
        saveDocument();
        // The state is asked instead of the result of the save: a header still in edit was not
        // stored, whatever the reason.
        if (qryMasterEntry_->isEditing())
            return false;
    }
    // The focus goes to the line number first, so that the control being typed in loses it and can
    // hand over its value before the line is posted.
    if (To != tsLines && qryDetailLines_->isEditing()) {
        if (auto *lineNo = component<QWidget>(QStringLiteral("edtLineNo")); lineNo && lineNo->isEnabled())
            lineNo->setFocus();
        qryDetailLines_->post();
        if (qryDetailLines_->isEditing())
            return false;
    }
    // A posted line is still just pending in the document. It is saved before the page is left, so
    // that the other pages see the totals that go with it.
    if (From == tsLines && To != tsLines && !qryMasterEntry_->isEditing() && document().hasPendingChanges()
        && !saveDocument())
        return false;
    // With an empty list there is no invoice for the other pages to show, unless a new one is
    // being entered.
    if (To != tsList && qryMasterEntry_->state() != db::DataSetState::Insert && qryMaster_->isActive()
        && qryMaster_->isEmpty())
        return false;
    return true;
}

// Decides how much of the list to read when it comes back into view: the whole list after a jump
// to one invoice, nothing after a cancelled new one, and otherwise a refresh if a header was
// stored.
void TfrmBatchInvoicing::refreshListOnReturn()
{
    const QString locate = QStringLiteral("KEYLOCATE");
    if (qryMaster_->hasCondition(locate) && qryMaster_->conditionEnabled(locate)) {
        // The key is taken while the narrowed list still stands on the invoice, so the cursor can
        // return to it in the full list.
        const QVariant key = common::EntryText(qryMaster_, QStringLiteral("SYSUNIQUEID"));
        qryMaster_->setConditionEnabled(locate, false);
        // searchList reads the whole list, so the reasons for a refresh noted so far are met and
        // the flags are cleared with it.
        m_listNeedsRefresh = false;
        m_headerAppended = false;
        m_insertCancelled = false;
        searchList();
        if (!key.toString().isEmpty())
            qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
        return;
    }
    // A cancelled new invoice changed nothing that the list shows. The flag is used up here, so
    // that the next return is judged afresh.
    if (m_insertCancelled) {
        m_insertCancelled = false;
        return;
    }
    if (!m_listNeedsRefresh)
        return;
    m_listNeedsRefresh = false;
    // Taken before the refresh, so a new invoice can be looked up by its key afterwards.
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    qryMaster_->disableControls();
    common::RefreshDataSet(*qryMaster_, false, true, false);
    // Just an invoice added since the last visit is looked up by key; for a changed one no search
    // is made.
    if (m_headerAppended) {
        m_headerAppended = false;
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    }
    // Must pair with disableControls above, since the list does not update its controls in
    // between.
    qryMaster_->enableControls();
}

void TfrmBatchInvoicing::pageChangedTo(QWidget *Page)
{
    // Away from the lines the entry goes back to its first sub-page. The change of sub-page runs
    // the handler from buildLineEntry, which stores the row being left.
    if (QTabWidget *pages = lineEntryPages(); pages && Page != tsLines && pages->count() > 0)
        pages->setCurrentIndex(0);
    if (Page == tsList) {
        refreshListOnReturn();
        DBView->setFocus();
    } else if (Page == tsDetail) {
        applyHeaderRules();
        // A direct invoice opens on its linked projects. Bringing that tab forward is also what
        // makes its query run.
        if (pcInvoiceTabs && tsLinkedProjects
            && common::EntryText(qryMasterEntry_, QStringLiteral("INVOICETYPE")) == kDirectInvoice)
            pcInvoiceTabs->setCurrentWidget(tsLinkedProjects);
        if (auto *date = component<QWidget>(QStringLiteral("dteInvoiceDate")); date && date->isEnabled())
            date->setFocus();
    } else if (Page == tsLines) {
        const bool direct = common::EntryText(qryMasterEntry_, QStringLiteral("INVOICETYPE")) == kDirectInvoice;
        const bool planned = status() == kPlanned;
        const bool notPrinted = common::EntryText(qryMasterEntry_, QStringLiteral("PRINTSTATUS")) != kPrinted;
        // Quantity, prices and line number can be typed in the grid on a direct invoice alone,
        // since the lines of other invoices come from their sources.
        if (ui::TGridDBTableView *view = documentLinesView())
            for (const char *field : {"INVOICEQTY", "INVOICEUNITINCLPRICE", "INVOICEUNITPRICE", "LINENUMBER"})
                if (ui::TGridColumn *c = view->columnByFieldName(QLatin1String(field)))
                    c->readOnly = !direct;
        if (auto *frame = tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines")))
            frame->setTitle(QStringLiteral("Invoice No: ") + common::EntryText(qryMasterEntry_, QStringLiteral("INVOICENUMBER"))
                            + QStringLiteral(" [") + status() + QStringLiteral("]"));
        // A printed invoice has nothing left to save on its lines. Lines can be added by hand just
        // to a Planned direct invoice.
        acSave->setVisible(notPrinted);
        acCancel->setVisible(notPrinted);
        acAdd->setVisible(planned && direct);
        applyHeaderRules();
        // With speed entry on, the focus is left alone here, so that LinesPageShown can decide
        // where the typing begins.
        if (auto *code = component<QWidget>(QStringLiteral("edtCode")); code && code->isEnabled() && !m_speedEntry)
            code->setFocus();
        if (Lines)
            Lines->LinesPageShown();
    }
    // Undoes the hiding done for the lines page; without it the three buttons would stay hidden on
    // the list and the header of the next invoice.
    if (Page != tsLines) {
        acSave->setVisible(true);
        acCancel->setVisible(true);
        acAdd->setVisible(true);
    }
    // The menu entry for the speed-entry order makes sense just on the lines page with speed entry
    // on, so it follows both.
    if (QAction *speed = linksMenu()->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder")))
        common::ShowRelatedEntry(this, speed, m_speedEntry && Page == tsLines);
    updateDeleteCaption();
}

// ------------------------------------------------------------ commands

void TfrmBatchInvoicing::acSaveExecute()
{
    // A price or discount being typed is taken before the line is saved.
    if (QWidget *focused = QApplication::focusWidget())
        for (QWidget *w = focused; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("edtUnitPrice") || w->objectName() == QLatin1String("edtDiscount")) {
                // Taking the focus away makes the edit give up its text before the save below. The
                // walk goes up through the parents because the widget with the focus may be an
                // inner part of the named control.
                pcMaster->setFocus();
                break;
            }
    TDocumentScreen::acSaveExecute();
    // The base class posts the line and this stores it with its invoice, so a line does not wait
    // for the page to be left.
    storePendingLines();
}

void TfrmBatchInvoicing::storePendingLines()
{
    // A line, variant or property posted on "Lines" is stored at once with
    // the invoice; what the database refuses stays on the screen to mend.
    if (linesPageShown() < 0 && pcMaster->currentWidget() != tsLines)
        return;
    // A row still in edit was not accepted by the save before, so storing is left until it is
    // corrected and posted.
    for (db::SqlDataSet *ds : {qryDetailLines_, qryVariants_, qryLineProperties_})
        if (ds && ds->isEditing())
            return;
    if (!qryMasterEntry_->isEditing() && document().hasPendingChanges())
        saveDocument();
}

// On a line page a line is added. Elsewhere new invoices are made by a run, so the requirements
// are asked for first, and a cancelled dialog runs nothing.
void TfrmBatchInvoicing::acAddExecute()
{
    if (linesPageShown() >= 0) {
        TDocumentScreen::acAddExecute();
        return;
    }
    core::RunHandler([this] {
        if (qryMasterEntry_->isEditing() && !saveDocument())
            return;
        // The activity centre's customer is proposed once.
        const QString customer = m_pendingCustomer;
        // Cleared before the dialog opens, so the proposal is used up even if the user cancels.
        m_pendingCustomer.clear();
        AppendNewInvoiceRow(*tblNewInvoice_);
        if (SelectInvoiceRequirements(*tblNewInvoice_, m_directMode, QString(), QDate(), false, customer))
            runInvoices(false, QString());
    });
}

// Starts the run with the requirements in tblNewInvoice_, which the callers have filled and
// posted. The adapter lives on this method's stack, so it serves the run just until the call
// returns.
void TfrmBatchInvoicing::runInvoices(bool SingleOrder, const QString &OrderNumber)
{
    // The one-step state holds for this run only; an Add run afterwards
    // that makes nothing leaves the screen open.
    const auto once = qScopeGuard([this] { m_invoiceAtOnce = false; });
    // The run reaches back into this screen only through these steps.
    class RunScreen final : public invoicing::InvoiceRunScreen {
    public:
        explicit RunScreen(TfrmBatchInvoicing *Form) : m_form(Form) {}
        // The pages are disabled while the run works, as it moves the same datasets that the user
        // could otherwise edit.
        void SetRunControlsEnabled(bool Enabled) override { m_form->pcMaster->setEnabled(Enabled); }
        // Clears the search and reads the list again, so that the new invoices are in it, then
        // opens the first of them. With several made, the others are reached from the list.
        void ShowGeneratedInvoices(const QStringList &InvoiceNumbers) override
        {
            m_form->GridSearch->clear();
            m_form->searchList();
            if (!InvoiceNumbers.isEmpty())
                common::LocateDataSourceByKey(m_form->qryMaster_, QStringLiteral("INVOICENUMBER"),
                                                 InvoiceNumbers.first());
            m_form->showEntryPage();
        }
        // Lets the run know that it was started for one order or delivery without the requirements
        // dialog.
        bool InvoiceAtOnce() const override { return m_form->m_invoiceAtOnce; }
        void StartInvoiceWithoutOrder(const invoicing::InvoiceRequirements &Requirements) override
        {
            m_form->startInvoiceWithoutOrder(Requirements.CREDITBILLINGCUSTOMER, Requirements.SPECIFICSITE,
                                             Requirements.SITENAME);
        }
        bool LocateInvoice(const QString &InvoiceNumber) override
        {
            return common::LocateDataSourceByKey(m_form->qryMaster_, QStringLiteral("INVOICENUMBER"),
                                                    InvoiceNumber);
        }
        invoicing::CreditScreen *CreditTarget() override { return &m_form->m_creditScreen; }
        void CloseScreen() override
        {
            // Closed once the run has returned into the event loop: the
            // run still stands on this screen's datasets.
            QMetaObject::invokeMethod(m_form, &QWidget::close, Qt::QueuedConnection);
        }

    private:
        TfrmBatchInvoicing *m_form;
    } screen(this);
    // With nothing made the run has told the user why (and, for a one-step
    // run, closes the screen).
    invoicing::CreateBatchInvoices(RequirementsFromRecord(*tblNewInvoice_), SingleOrder, OrderNumber, &screen);
}

// Has three meanings by page: on the lines it deletes a line or sub-row, on the header page it
// does nothing, and on the list it deletes the invoice or credits it, as the caption says.
void TfrmBatchInvoicing::acDeleteExecute()
{
    if (linesPageShown() >= 0) {
        // A Planned invoice keeps the lines of an order it invoices whole.
        QTabWidget *pages = lineEntryPages();
        // The check applies to the first sub-page, where the row is an invoice line. On the other
        // sub-pages the action concerns a property, a variant or the like.
        if (status() == kPlanned && (!pages || pages->currentIndex() == 0) && qryDetailLines_->recNo() >= 0
            && documents::IsNonDeliveryOrderOnInvoice(text(*qryDetailLines_, "INVOICENUMBER"),
                                                      qryDetailLines_->fieldByName(QStringLiteral("GROUPNO")).asInt(),
                                                      text(*qryDetailLines_, "ORDERNUMBER"))) {
            core::ShowMessageDialog(QStringLiteral("Sorry - lines of a non delivery sales order cannot be deleted "
                                                   "from its invoice"),
                                    core::MsgKind::Information, ui::BtnOK);
            return;
        }
        TDocumentScreen::acDeleteExecute();
        // A line deleted is stored at once; one the database refuses (the
        // invoice is no longer Planned) comes back as stored.
        if (document().hasPendingChanges() && !qryMasterEntry_->isEditing()) {
            bool saved = false;
            core::RunHandler([this, &saved] { saved = saveDocument(); });
            if (!saved && document().hasPendingChanges()) {
                // The refused deletion is dropped from the pending changes and the lines are read
                // again, so the screen shows what is still stored.
                document().cancel();
                readLines();
            }
        }
        return;
    }
    if (pcMaster->currentWidget() == tsDetail)
        return;
    // The branch below reads the caption, so it is brought up to date first. An invoice printed
    // since the last refresh is then credited and not deleted.
    updateDeleteCaption();
    if (acDelete->text() == QLatin1String("Credit")) {
        int option = 0;
        CreditInvoice(currentInvoiceNumber(), common::EntryFlag(tblNewInvoice_, QStringLiteral("APPLYASPAYMENT")),
                      false, option, &m_creditScreen);
        return;
    }
    TDocumentScreen::acDeleteExecute();
}

// Prints or sends the invoice shown, or the list's row on the list page, and marks it printed when
// the outcome counts as delivered. Destination goes on unchanged as the device.
void TfrmBatchInvoicing::printInvoice(int Destination)
{
    QString number;
    if (pcMaster->currentWidget() == tsList) {
        number = common::EntryText(qryMaster_, QStringLiteral("INVOICENUMBER"));
    } else {
        // The output is made from stored data, so open header edits are saved first and a refused
        // save prints nothing.
        if (qryMasterEntry_->isEditing() && !saveDocument())
            return;
        number = common::EntryText(qryMasterEntry_, QStringLiteral("INVOICENUMBER"));
    }
    if (number.trimmed().isEmpty())
        return;
    // A left join, so an invoice whose customer has no master record still gives its row, with the
    // type and output preference null.
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select H.CUSTOMER, C.CUSTOMERTYPE, C.OUTPUTFORINVOICE from SALESINVOICEHEADER H "
                       "left join CUSTOMERMASTER C on C.CUSTOMER = H.CUSTOMER where H.INVOICENUMBER = :N"),
        {{QStringLiteral("N"), number}});
    const QString customer = db::variantText(c.value(QStringLiteral("CUSTOMER")));
    QString to, cc, bcc;
    reporting::GetInvoiceEmailAddresses(number, to, cc, bcc);
    core::OutputRunArgs args = InvoiceOutputArgs(kInvoiceOutput, number,
                                                 db::variantText(c.value(QStringLiteral("CUSTOMERTYPE"))), customer);
    args.PrintOptionsMsg = QStringLiteral("Customer Preference: ") + db::variantText(c.value(QStringLiteral("OUTPUTFORINVOICE")));
    args.EmailAddress = to;
    args.CCAddress = cc;
    args.BCCAddress = bcc;
    args.DeviceIndex = Destination;
    const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
    // An invoice a printer took or the mail server accepted is the
    // customer's copy from now on: it is marked printed, and its rules lock
    // it. Anything else (a preview, no printer, a cancelled or refused
    // mail) leaves it to be sent again.
    if (documents::MarksPrinted(result.Outcome))
        reporting::SetInvoicePrintStatus(number, QStringLiteral("Printed"));
    // The mark is written outside this dataset, so the header is read again to show it. A header
    // in edit is not touched, which keeps what is being typed.
    if (!qryMasterEntry_->isEditing())
        rereadHeader();
    // A printed invoice closes its line entry, so the rules are applied at once and not on the
    // next change of record.
    applyHeaderRules();
}

bool TfrmBatchInvoicing::eventFilter(QObject *watched, QEvent *event)
{
    // Catches each way the delivery panel can disappear, whether by its button or otherwise. The
    // test for editing keeps a panel that was just looked at from starting a save.
    if (watched == pnlDeliveryDetails && event->type() == QEvent::Hide && qryInvoiceGrouping_
        && qryInvoiceGrouping_->isEditing())
        core::RunHandler([this] {
            qryInvoiceGrouping_->post();
            saveDocument();
        });
    return TDocumentScreen::eventFilter(watched, event);
}

void TfrmBatchInvoicing::closeEvent(QCloseEvent *event)
{
    // The group being edited in its panel is a pending change too.
    if (common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    // Settles open edits before the window goes. With Yes the rows are posted and saved; with No
    // they are cancelled, along with changes that were posted but not yet stored.
    bool editing = false;
    for (db::SqlDataSet *ds : {qryMasterEntry_, qryDetailLines_, qryInvoiceGrouping_, qryLineProperties_})
        editing = editing || (ds && ds->isEditing());
    if (editing) {
        const bool save = core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                                  core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                          == ui::mrYes;
        // Becomes true when a save was tried and refused. The window then stays open, so the user
        // can mend the data.
        bool kept = false;
        core::RunHandler([&] {
            // The detail rows are posted before the header is saved, so that saveDocument finds
            // them among the pending changes and stores them with it.
            for (db::SqlDataSet *ds : {qryDetailLines_, qryInvoiceGrouping_, qryLineProperties_})
                if (ds && ds->isEditing())
                    save ? ds->post() : ds->cancel();
            if (save) {
                if (qryMasterEntry_->isEditing() || document().hasPendingChanges())
                    kept = !saveDocument();
            } else {
                if (qryMasterEntry_->isEditing())
                    qryMasterEntry_->cancel();
                document().cancel();
            }
        });
        if (kept) {
            event->ignore();
            return;
        }
    }
    // By now the group is no longer in edit, so hiding the panel does not set off the save in
    // eventFilter.
    if (pnlDeliveryDetails)
        pnlDeliveryDetails->hide();
    TDocumentScreen::closeEvent(event);
}

// ------------------------------------------------------------ one-step runs

void TfrmBatchInvoicing::invoiceOrder(const QString &OrderNumber, bool IsCounterOrder, const QDate &Date,
                                      bool InvoiceAtOnce)
{
    // Without a valid date the order is invoiced as required up to today.
    const QDate date = Date.isValid() ? Date : QDate::currentDate();
    AppendNewInvoiceRow(*tblNewInvoice_);
    // The asking form of the call: the dialog opens with the order already given, and nothing runs
    // if it is cancelled.
    if (!InvoiceAtOnce) {
        if (SelectInvoiceRequirements(*tblNewInvoice_, m_directMode, OrderNumber, date, IsCounterOrder))
            runInvoices(false, QString());
        return;
    }
    db::DataSet &o = *tblNewInvoice_;
    set(o, "CREATIONINDEX", 0);
    // The same number at both ends of the range limits the run to one order: 5012 gives from 5012
    // to 5012. Counter orders and sales orders have their own switch and their own pair of fields.
    // The invoice itself is dated today, while the date passed in just limits what is due.
    if (IsCounterOrder) {
        set(o, "INCSOCOUNTER", true);
        set(o, "FROMCOUNTNO", OrderNumber);
        set(o, "TOCOUNTNO", OrderNumber);
    } else {
        set(o, "INCSALESDELIVERYS", true);
        set(o, "FROMSONO", OrderNumber);
        set(o, "TOSONO", OrderNumber);
    }
    set(o, "INVOICEDATE", QDateTime(QDate::currentDate(), QTime()));
    set(o, "INVREQTO", QDateTime(date, QTime()));
    // Posted before the run starts, because runInvoices reads its requirements from this record.
    o.post();
    // Set right before the run. The guard in runInvoices clears it again however the run ends, so
    // a later Add is treated as an ordinary run.
    m_invoiceAtOnce = true;
    runInvoices(true, OrderNumber);
}

// The counterpart of invoiceOrder for a delivery: either the dialog opens for it, or a range from
// and to the same delivery number is filled in and run at once, with today as both dates.
void TfrmBatchInvoicing::invoiceDelivery(int DeliveryNo, bool InvoiceAtOnce)
{
    AppendNewInvoiceRow(*tblNewInvoice_);
    if (!InvoiceAtOnce) {
        if (SelectDeliveryInvoiceRequirements(*tblNewInvoice_, DeliveryNo))
            runInvoices(false, QString());
        return;
    }
    db::DataSet &o = *tblNewInvoice_;
    set(o, "CREATIONINDEX", 0);
    set(o, "INCSALESDELIVERYS", true);
    set(o, "FROMDELNO", DeliveryNo);
    set(o, "TODELNO", DeliveryNo);
    set(o, "INVOICEDATE", QDateTime(QDate::currentDate(), QTime()));
    set(o, "INVREQTO", QDateTime(QDate::currentDate(), QTime()));
    o.post();
    m_invoiceAtOnce = true;
    runInvoices(false, QString());
}

// ------------------------------------------------------------ opening

TfrmBatchInvoicing *BatchInvoicingScreen()
{
    return frmBatchInvoicing.data();
}

// The pointer is null before the first opening and again once the screen is destroyed, so it
// answers the question by itself.
bool IsBatchInvoicingOpen()
{
    return frmBatchInvoicing;
}

namespace {

// The screen made (or brought forward in its own mode); false while it
// edits.
bool openInvoicing(bool DirectMode, bool *Created = nullptr)
{
    // The mode is the screen's own from the start: its caption and its
    // declaration follow it.
    nextDirectMode() = DirectMode;
    return documents::TDocumentScreen::openScreen(frmBatchInvoicing, Created);
}

} // namespace

// Mode 1 is direct invoicing and any other value is batch. The number is stored even when the
// screen is busy editing, but the jump is made just when it is free.
void OpenBatchInvoicing(int Mode, const QString &InvoiceNumber)
{
    const bool free = openInvoicing(Mode == 1);
    // The screen may not have been made, so the pointer is tested before it is used.
    if (!frmBatchInvoicing)
        return;
    frmBatchInvoicing->setInvoiceToShow(InvoiceNumber);
    if (free)
        frmBatchInvoicing->gotoInvoice();
}

// Returns without a message when an open screen has unsaved edits, since the run would use the
// same datasets. The test comes before openInvoicing, so that a busy screen's mode flag is not
// changed either.
void InvoiceCounterOrder(const QString &OrderNumber, bool IsCounterOrder, bool DirectMode, const QDate &Date,
                         bool InvoiceAtOnce)
{
    if (frmBatchInvoicing && frmBatchInvoicing->hasPendingEdits())
        return;
    if (!openInvoicing(DirectMode) || !frmBatchInvoicing)
        return;
    frmBatchInvoicing->invoiceOrder(OrderNumber, IsCounterOrder, Date, InvoiceAtOnce);
}

// Deliveries are invoiced in batch mode, so an open screen with unsaved edits is left alone here
// in the same way as for orders.
void InvoiceSalesDelivery(int DeliveryNo, bool InvoiceAtOnce)
{
    if (frmBatchInvoicing && frmBatchInvoicing->hasPendingEdits())
        return;
    if (!openInvoicing(false) || !frmBatchInvoicing)
        return;
    frmBatchInvoicing->invoiceDelivery(DeliveryNo, InvoiceAtOnce);
}

namespace {

// Passes calls from the core host interface on to the functions above. The invoicing:: prefix is
// needed: the methods have the same names, and without it each would call itself.
class InvoicingHostImpl final : public core::InvoicingHost {
public:
    bool InvoiceSalesDelivery(int DeliveryNo, bool InvoiceAtOnce) override
    {
        invoicing::InvoiceSalesDelivery(DeliveryNo, InvoiceAtOnce);
        return true;
    }
    bool InvoiceCounterOrder(const QString &OrderNumber, bool IsCounterOrder, bool DirectMode, const QDate &Date,
                             bool InvoiceAtOnce) override
    {
        invoicing::InvoiceCounterOrder(OrderNumber, IsCounterOrder, DirectMode, Date, InvoiceAtOnce);
        return true;
    }
    bool IsBatchInvoicingOpen(bool &Open) override
    {
        Open = invoicing::IsBatchInvoicingOpen();
        return true;
    }
};

} // namespace

void RegisterInvoicingScreens()
{
    // Static because the core is given just its address, which has to stay valid after this
    // function returns.
    static InvoicingHostImpl host;
    core::installInvoicingHost(&host);
    // The arguments go by position: mode, invoice number, customer. A missing one reads as an
    // empty value, so a call without arguments opens batch mode with no invoice to find.
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchInvoicing"), [](const QVariantList &args) {
        OpenBatchInvoicing(args.value(0).toInt(), args.value(1).toString());
        // A customer handed over is proposed to the next Add.
        if (frmBatchInvoicing && !args.value(2).toString().trimmed().isEmpty())
            frmBatchInvoicing->setPendingCustomer(args.value(2).toString());
        return QVariant();
    });
}

// Pays the invoice shown. Open edits are saved before the payment row is filled, so that its
// balance is the stored one, and nothing is recorded unless the dialog is confirmed.
void TfrmBatchInvoicing::btnPayNowClick()
{
    const QString invoice = common::EntryText(qryMasterEntry_, QStringLiteral("INVOICENUMBER"));
    if (invoice.trimmed().isEmpty())
        return;
    const QString deposits = GetDepositsForInvoice(invoice);
    // When deposits are reported for the invoice, the user is told and the payment does not go
    // ahead.
    if (!deposits.isEmpty()) {
        core::ShowMessageDialog(deposits, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    if (qryMasterEntry_->isEditing() && !saveDocument())
        return;
    // Emptied first, so the table holds exactly one row, that of this invoice, whatever an earlier
    // payment left in it.
    tblPayNow_->emptyTable();
    tblPayNow_->append();
    tblPayNow_->fieldByName(QStringLiteral("INVOICENUMBER")).setValue(invoice);
    tblPayNow_->fieldByName(QStringLiteral("BILLINGCUSTOMER"))
        .setValue(qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).value());
    tblPayNow_->fieldByName(QStringLiteral("BALANCEDUE"))
        .setValue(qryMasterEntry_->fieldByName(QStringLiteral("BALANCEDUE")).value());
    tblPayNow_->post();
    // The header is read again whatever happened, as the database left it,
    // and so is its row of the list: a paid invoice reads "Fully Paid" or
    // "Partially Paid" there at once, and stays listed until the next
    // search.
    const auto reread = qScopeGuard([this] {
        qryMasterEntry_->refreshRecord();
        applyHeaderRules();
        refreshListRowOfHeader();
    });
    if (AskInvoicePayment(*tblPayNow_))
        RecordInvoicePayment(*tblPayNow_);
}

void TfrmBatchInvoicing::refreshListRowOfHeader()
{
    // Needs a row on both sides and a list that is not being edited; otherwise the list is left as
    // it is.
    if (!qryMaster_->isActive() || qryMaster_->isEditing() || qryMaster_->recNo() < 0 || !qryMasterEntry_->isActive()
        || qryMasterEntry_->recNo() < 0)
        return;
    const qint64 key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong();
    // The list may stand on another invoice than the header, and a refresh would then read the
    // wrong row. The keys must match, and a key of 0, as from a header without one, never does.
    if (key != 0 && qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong() == key)
        qryMaster_->refreshRecord();
}

// Called when a credit has been made, to bring the screen to it. The credit's number finds it in
// the list; its id is not needed.
void TfrmBatchInvoicing::CreditTarget::ShowCredit(const QString &CreditNumber, qint64 CreditId)
{
    (void)CreditId;
    // The list read again (the credit is new, the credited invoice's marks
    // changed) and on the credit; from a run the credit is shown.
    const bool onList = form->pcMaster->currentWidget() == form->tsList;
    // The search text is cleared first, since it could keep the new credit out of the list.
    form->GridSearch->clear();
    form->searchList();
    if (!CreditNumber.isEmpty())
        common::LocateDataSourceByKey(form->qryMaster_, QStringLiteral("INVOICENUMBER"), CreditNumber);
    if (!onList)
        form->showEntryPage();
    // The header is read again because the credit changes what the database holds for the invoice.
    // The caption after it follows the new state.
    if (form->qryMasterEntry_->isActive() && form->qryMasterEntry_->recNo() >= 0)
        form->qryMasterEntry_->refreshRecord();
    form->updateDeleteCaption();
}

} // namespace invoicing
