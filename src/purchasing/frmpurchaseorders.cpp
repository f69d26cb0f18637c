/*
 * Runs the purchase order screen: a list of orders, a header page and a lines page, with printing
 * and a routine that opens the screen from elsewhere. The base document screen does the saving;
 * this class declares the layout and hooks into field changes, posts and page changes. A typed
 * field reaches fieldChanged, which fills dependent columns under a named guard, so that the
 * program's own writes do not set off the same rule again. Posting the header raises flags that
 * are used up later, when the list is shown or the lines' dates are offered. Slow or
 * question-asking follow-ups run from timers, outside the change that caused them.
 */
#include "purchasing/frmpurchaseorders.h"

#include "common/commontext.h"
#include "common/linedrecord.h"
#include "common/datasetops.h"
#include "common/dbradiogroup.h"
#include "common/documentfolders.h"
#include "common/frmqrylookup.h"
#include "core/coresettings.h"
#include "core/documenthost.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/workstation.h"
#include "documents/document.h"
#include "documents/documentservices.h"
#include "documents/numbering.h"
#include "crm/partyreads.h"
#include "documents/purchaseorderdocument.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/popuppanel.h"
#include "purchasing/poallocations.h"
#include "purchasing/polinepricing.h"
#include "purchasing/polinespage.h"
#include "purchasing/polinetabs.h"
#include "purchasing/polinetools.h"
#include "reporting/emailroutines.h"
#include "reporting/printoptions.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace purchasing {

namespace {

using namespace ui;

// The one screen of this kind. A QPointer turns null by itself when the widget is destroyed, so it
// can be handed to openScreen after the user has closed the screen.
QPointer<TfrmPurchaseOrders> frmPurchaseOrders;

// What the open routine asked the screen it opens for.
struct OpenRequest {
    // Blank means that no particular order was asked for, and formShow then opens none.
    QString OrderNumber;
    bool LatestGenerated = false;
};
// Holds one request at a time. ShowPurchaseOrder writes it before the screen opens, and formShow
// copies it and clears it, so showing the screen again later does not repeat an old request.
OpenRequest &openRequest()
{
    static OpenRequest request;
    return request;
}

// The result is text whatever the column's type, so the helpers here compare and pass on strings.
// The field name must be plain Latin-1, as the column names are.
QString text(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

void set(db::DataSet &Row, const QString &Field, const QVariant &Value)
{
    Row.fieldByName(Field).setValue(Value);
}

// Writes the values in list order. Order matters on the header, because setting a column can run
// fieldChanged, which may fill further columns before the next value of the list is written over
// them.
void setAll(db::DataSet &Row, const ColumnValues &Values)
{
    for (const auto &[field, value] : Values)
        set(Row, field, value);
}

// Null becomes an invalid QDate, which beforeHeaderPost uses to tell "no earlier date" from a real
// one. The time of day is dropped, so two values on the same day count as equal.
QDate dateValue(const QVariant &V)
{
    return db::isNullValue(V) ? QDate() : db::variantDateTime(V).date();
}

// The header's amounts are shown but not typed: they are worked out from the lines by the
// database, which is why rereadHeader follows a save.
FieldSpec money(const char *name, const char *field, const char *caption)
{
    return readOnlyField(QLatin1String(name), QLatin1String(field), QLatin1String(caption));
}

// The header's status combo names no value list in its declaration, so the constructor gives it
// these values, in this order.
const QStringList kPurchaseStatuses = {QStringLiteral("Planned"), QStringLiteral("Open"), QStringLiteral("Receipts"),
                                       QStringLiteral("OnHold"), QStringLiteral("Closed")};

// The names given here are the keys by which the rest of the class finds the controls with
// component(). Many of those lookups skip a control that is not found, so renaming one here
// without changing its uses turns a rule off with no message. The Allocation Reference is declared
// with lookup 0 because applyAllocationRule sets the real one from the allocation type.
const FormSpec kOrderHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        // The number is typed only for a new order of a type numbered by
        // hand; the type and the supplier of a new order are chosen here.
        editField("edtOrderNumber", "ORDERNUMBER", "Order No", 15),
        lookupField("edtOrderType", "ORDERTYPE", "Purchase Type", 1019),
        {.name = "cbxOrderStatus", .field = "ORDERSTATUS", .kind = FieldKind::Combo, .caption = "Status"},
        comboField("cbxPrintStatus", "PRINTSTATUS", "Print Status", "ORDER_PRINTSTATUS"),
        fieldOf(FieldKind::Date, "dteOrderDate", "ORDERDATE", "Order Date"),
        fieldOf(FieldKind::Date, "dteRequiredDate", "REQUIREDDATE", "Required Date"),
        wholeRow(editField("edtDescription", "ORDERDESCRIPTION", "Description", 100)),
        lookupField("edtSupplier", "SUPPLIER", "Supplier", 1001),
        besidePrevious(buttonField("btnAdditionalSupplier", "Additional Supplier Details")),
        lookupField("edtTaxGroup", "TAXGROUP", "Tax Group", 1017),
        lookupField("edtBuyer", "BUYER", "Buyer", 1016),
        lookupField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 1020),
        lookupField("edtCreditTerm", "CREDITTERM", "Credit Terms", 1006),
        lookupField("edtWorkflowStatus", "WORKFLOWSTATUS", "Tracking Code", 1021),
        lookupField("edtSiteName", "SITENAME", "Site Name", 1018),
        labelled(lookupField("edtCurrencyCode", "CURRENCYCODE", "Currency Code", 1137), "lblCurrencyCode"),
        labelled(editField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate"), "lblExchangeRate"),
        lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203),
        checkField("chkNoExpediting", "NOEXPEDITING", "No Expediting of this Order"),
        comboField("cbxDefaultAllocationType", "DEFAULTALLOCATIONTYPE", "Default Allocation", ""),
        lookupField("edtDefaultAllocationRef", "DEFAULTALLOCATIONREF", "Allocation Reference", 0),
        checkField("chkOverrideLocations", "OVERRIDELOCATIONS", "Override Locations"),
        lookupField("edtReceiptWarehouse", "DEFAULTRECEIPTWAREHOUSE", "Warehouse", 1059),
        lookupField("edtReceiptLocation", "DEFAULTRECEIPTLOCATION", "Location", 1003),
        money("edtNettAmount", "ORIGINALORDERAMOUNT", "Nett Amount"),
        money("edtTaxAmount", "ORIGINALTAXAMOUNT", "Tax Amount"),
        money("edtTotalAmount", "ORIGINALTOTALAMOUNT", "Total Amount"),
        money("edtRemainingAmount", "REMAININGTOTALAMOUNT", "Remaining Total")}},
        {.name = "grpDeliveryAddress", .caption = "Delivery Address", .fields = {
        lookupField("edtDeliveryName", "DELIVERYNAME", "Deliver To Name", 1018),
        // The button of the first line ("...") picks a customer's address.
        editField("edtDeliveryAddress1", "DELIVERYADDRESS1", "Delivery Address", 100),
        besidePrevious(buttonField("btnDeliveryAddress", "...")),
        editField("edtDeliveryAddress2", "DELIVERYADDRESS2", "Address", 100),
        buttonField("btnAdditionalDelivery", "Additional Delivery Address Details")}, .besidePrevious = true},
        // Shown only while the rules use approvals; the status is the
        // approver's, the date the database's.
        {.name = "grpApproval", .caption = "Approval", .fields = {
        comboField("cbxApprovalStatus", "APPROVALSTATUS", "Approval Status", "APPROVAL_STATUS"),
        readOnlyField("dteApprovalDate", "APPROVALDATE", "Date Approved")}}}},
    {.name = "tsOrderNotes", .caption = "Order Notes", .tabs = "pcHeader", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memOrderNotes", "ORDERNOTES")}}}},
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcHeader", .groups = {{.fields = {
        fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", QString())}}}}}};

// Built into a popup panel by buildPopupPanels rather than onto the page. The contact's lookup
// string names the header data set and its SUPPLIER column, so that data set's name is part of
// this declaration.
const GroupSpec kAdditionalSupplier{.name = "grpAdditionalSupplier", .fields = {
    lookupField("edtOrderContact", "ORDERCONTACT", "Contact", 3002, "DS;qryMasterEntry_;SUPPLIER"),
    editField("edtOrderPhone", "ORDERPHONE", "Phone", 30), editField("edtOrderFax", "ORDERFAX", "Fax", 30),
    editField("edtOrderEmail", "ORDEREMAIL", "E-mail", 255)}};

// The rest of the delivery address, kept off the page to save room. These columns are still
// written with the visible ones when a delivery name or a customer's address is chosen, whether or
// not the panel is open.
const GroupSpec kAdditionalDelivery{.name = "grpAdditionalDelivery", .fields = {
    editField("edtDeliveryAddress3", "DELIVERYADDRESS3", "Address", 100),
    editField("edtDeliveryCity", "DELIVERYCITY", "City", 50),
    editField("edtDeliveryState", "DELIVERYSTATE", "State", 50),
    editField("edtDeliveryCountry", "DELIVERYCOUNTRY", "Country", 50),
    editField("edtDeliveryPostalCode", "DELIVERYPOSTALCODE", "Post Code", 30),
    editField("edtDeliveryPhone", "DELIVERYPHONE", "Phone", 30),
    editField("edtDeliveryFax", "DELIVERYFAX", "Fax", 30)}};

QList<ColumnDecl> lineColumns()
{
    // Makes a grid column that cannot be typed in, since lines are edited on the entry pages. The
    // name's prefix decides the footer: EXTENDEDNETTPRICE, EXTENDEDORDERTAX and EXTENDEDORDERPRICE
    // get a sum, while ORDERUNITPRICE and ORDERUNITTAX, whose totals would mean nothing, get none.
    // A new column whose name starts with EXTENDED is summed as well.
    const auto ro = [](const char *field, const char *caption, int width) {
        ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        // The line values add up in the footer.
        if (QByteArray(field).startsWith("EXTENDED"))
            c.footer = SummaryKind::Sum;
        return c;
    };
    QList<ColumnDecl> columns{ro("LINENUMBER", "Line No", 60),         ro("CODETYPE", "Type", 100),
            ro("LINECODE", "Code", 120),             ro("ORDERQTY", "Order Qty", 80),
            ro("LINEUNIT", "Unit", 60),              ro("ORDERUNITPRICE", "Unit Price", 90),
            ro("LINEDESCRIPTION", "Description", 220), ro("TAXCODE", "Tax Code", 70),
            ro("ORDERUNITTAX", "Unit Tax", 80),      ro("EXTENDEDNETTPRICE", "Line Nett Total", 100),
            ro("EXTENDEDORDERTAX", "Line Tax", 80),  ro("EXTENDEDORDERPRICE", "Line Total", 100),
            ro("REQUIREDDATE", "Req Date", 90),      ro("ANALYSISCODE", "Analysis Code", 100),
            ro("TOTALRECEIPTQTY", "Total Rec Qty", 90), ro("REMAININGQTY", "Rem Qty", 80),
            ro("LINESTATUS", "Status", 80),          ro("ALLOCATIONSUMMARY", "Line Allocations", 200)};
    // The unit tax is held unrounded to ten places; it shows as the unit
    // price beside it does, to four, whole in its cell.
    for (ColumnDecl &c : columns)
        if (c.field == QLatin1String("ORDERUNITTAX"))
            c.properties.decimals = 4;
    return columns;
}

// The wait form's count moves in hundredths, and at most every 50 ms: each
// move lets the interface run and repaints the bar, which costs more than a
// line; a few moves a second look as smooth.
class ProgressSteps {
public:
    // The step is at least 1, because step() divides by it: 250 lines give a step of 2, while 40
    // lines or none give 1 where the plain division would give 0.
    explicit ProgressSteps(int Count) : m_every(qMax(1, Count / 100)) { m_since.start(); }
    void step(int Done)
    {
        if (Done % m_every == 0 && m_since.elapsed() >= 50) {
            core::UpdateProgress(Done);
            m_since.restart();
        }
    }

private:
    // Number of lines between two possible moves of the bar, never below 1.
    int m_every;
    QElapsedTimer m_since;
};

// The line detail datasets of the line pages, read by those pages.
db::SqlDataSet *lineDataSet(QObject *Owner, const char *Name, const QString &Sql)
{
    // The data set is set up but not opened here; its parameters are named after the columns whose
    // values select the rows.
    auto *ds = new db::SqlDataSet(core::dmModule()->IBDatabase, Owner);
    ds->setObjectName(QLatin1String(Name));
    ds->setSelectSql(Sql);
    return ds;
}

} // namespace

// Called while the base class is still being constructed, so it must not touch any member of the
// screen; everything it needs comes from constants and free functions.
documents::DocumentScreenSpec TfrmPurchaseOrders::orderSpec()
{
    documents::DocumentScreenSpec d;
    d.document = documents::PurchaseOrderDocument();
    d.statusField = QStringLiteral("ORDERSTATUS");
    d.currencyField = QStringLiteral("CURRENCYCODE");
    // No numbering here: the database numbers a new order of an automatic
    // type as it is written, whoever writes it.
    documents::DocumentLinesDecl lines{
        .dataSet = "qryDetailLines_", .table = "PURCHASELINES", .linkField = "ORDERNUMBER", .orderBy = "LINENUMBER",
        .columns = lineColumns(), .firstEntryPage = "tsPurchaseLine", .firstEntryCaption = "Purchase Line"};
    lines.numberField = QStringLiteral("LINENUMBER");
    // Builds the lines frame's title through the same PurchaseLinesCaption that updateLinesCaption
    // uses, so the two can't word it differently.
    lines.frameCaption = [](db::DataSet &h) {
        return PurchaseLinesCaption(text(h, "ORDERNUMBER"), text(h, "ORDERSTATUS"), text(h, "SUPPLIER"));
    };
    // The declaration is copied here, so any change to the lines has to be made before this
    // assignment.
    d.lines = lines;
    d.partyMessage = documents::DocumentMessageDecl{
        .label = "lblMessage", .partyField = "SUPPLIER", .kind = "Supplier", .prefix = "Order"};
    // Splits the statuses for the list: the open ones are shown by default, and Closed orders come
    // in when the check box declared below is ticked.
    d.listStatus = documents::DocumentListStatusDecl{
        .field = "ORDERSTATUS", .open = OpenPurchaseStatuses(), .archived = "Closed"};
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmPurchaseOrders");
    s.caption = QStringLiteral("Purchase Orders");
    QList<ColumnDecl> columns = {{"ORDERNUMBER", "Order No", 110}, {"ORDERTYPE", "Type", 100},
                                 {"ORDERSTATUS", "Status", 100}, {"ORDERDATE", "Order Date", 100},
                                 {"SUPPLIER", "Supplier", 200}};
    // The footer under the order number counts the orders listed.
    columns[0].footer = SummaryKind::Count;
    // SYSUNIQUEID and CURRENCYCODE are read without having a column in the grid. SYSUNIQUEID must
    // stay in the query: pageChangedTo finds a newly added order in the list by it.
    s.list = common::MasterList(QStringLiteral("PURCHASEHEADER"),
                                QStringLiteral("select ORDERNUMBER, ORDERTYPE, ORDERSTATUS, ORDERDATE, SUPPLIER, "
                                               "SYSUNIQUEID, CURRENCYCODE from PURCHASEHEADER order by SYSDATECREATED"),
                                columns);
    // Works on the whole declaration, so the list query and the status split are filled in before
    // this call.
    documents::ListOpenDocumentsPaged(d, QStringLiteral("Include Closed Status"));
    s.detail = kOrderHeader;
    s.codeField = QStringLiteral("ORDERNUMBER");
    s.additionalModule = QStringLiteral("Purchase Orders");
    s.recordNavigator = true;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("PurchaseOrders");
    s.reportsAction = QStringLiteral("acBTNPurchaseOrdersReports");
    s.reportsMenu = QStringLiteral("pumnuPurchaseOrdersReports");
    s.userDefinedTabsScreen = QStringLiteral("Purchase Orders");
    s.wideWidth = 840;
    s.mainColumnWidth = 700;
    // Two of these entries depend on the page: pageChangedTo shows Line Images on the Lines page
    // alone, and Set Speed Entry Order there too but just while the speed entry rule is on.
    s.links = {{.action = "acDragDropItems"},
               {.action = "acPurchaseOrderProperties"},
               {.action = "acPurchaseOrderDocuments"},
               {.action = "acPurchaseOrderImages"},
               {.action = "acPurchaseLineImages", .caption = "Line Images"},
               {.action = "acPurchaseOrderNotes"},
               {.action = "acSetSpeedEntryOrder", .caption = "Set Speed Entry Order"},
               {.action = "acSuppliers"},
               {.action = "acPurchaseReceipts"},
               {.action = "acPurchaseInvoice"},
               {.action = "acPurchaseLocationMap", .caption = "Location Map"}};
    return d;
}

// Builds the screen in dependency order: data sets, then extra controls and commands, then the
// event handlers, and last the helper objects that are given the whole screen and may use what was
// built before them.
TfrmPurchaseOrders::TfrmPurchaseOrders(QWidget *parent) : TDocumentScreen(orderSpec(), parent)
{
    resize(1100, 760);
    // Another name for the base class's own line set, not a second one: posting here leaves the
    // row for saveDocument to write.
    qryDetailLines_ = documentLines();
    qryLineAllocations_ = lineDataSet(this, "qryLineAllocations_",
                                      QStringLiteral("select * from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = "
                                                     ":SYSUNIQUEID order by SYSUNIQUEID"));
    qryLineProperties_ = lineDataSet(this, "qryLineProperties_",
                                     QStringLiteral("select * from PURCHASELINEPROPERTIES where HEADERSYSUNIQUEID = "
                                                    ":SYSUNIQUEID order by PROPERTYNAME"));
    // Lists receipts in status Updated; receipts in another status are left out of the line's
    // receipt page.
    qryLineReceipts_ = lineDataSet(this, "qryLineReceipts_",
                                   QStringLiteral("select R.RECEIPTNUMBER, R.RECEIPTDATE, R.RECEIPTSTATUS from "
                                                  "PURCHASERECEIPTS R where R.ORDERNUMBER = :ORDERNUMBER and "
                                                  "R.RECEIPTSTATUS = 'Updated' order by R.RECEIPTDATE"));
    qryHistory_ = lineDataSet(this, "qryHistory_", QLatin1String(kOrderHistorySql));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Relies on the screen's top layout being a QVBoxLayout, since the cast is not checked at run
    // time. Position 1 puts the message under the first item of the screen.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, lblMessage);
    if (auto *status = component<ui::TDBComboBox>(QStringLiteral("cbxOrderStatus")))
        status->setValues(kPurchaseStatuses);
    if (auto *allocation = component<ui::TDBComboBox>(QStringLiteral("cbxDefaultAllocationType")))
        allocation->setValues({QStringLiteral("Default"), QStringLiteral("Job Order"), QStringLiteral("Assembly Order"),
                               QStringLiteral("Cost Centre")});
    connect(chbxListStatus, &QCheckBox::toggled, this,
            [this](bool on) { core::RunHandler([this, on] { applyListStatus(on); }); });
    // Starting a running QTimer starts it afresh, so quick supplier changes lead to one follow-up.
    // A supplier set at 0 ms and another at 200 ms give a single call at 500 ms, with the second
    // supplier in the header.
    SupplierChangeTimer.setSingleShot(true);
    SupplierChangeTimer.setInterval(300);
    connect(&SupplierChangeTimer, &QTimer::timeout, this, [this] {
        SupplierChangeTimer.stop();
        core::RunHandler([this] { supplierTimerFired(); });
    });
    // Started on arrival at the Lines page. The short wait lets the page settle first, and
    // AddFirstLine tests all its conditions again when the timer fires, because the user may have
    // moved on by then.
    LineAddTimer.setSingleShot(true);
    LineAddTimer.setInterval(150);
    connect(&LineAddTimer, &QTimer::timeout, this, [this] {
        LineAddTimer.stop();
        core::RunHandler([this] { AddFirstLine(); });
    });
    addCommands();
    buildPopupPanels();
    buildDeliverTo();
    bindEvents();
    // Routes the notes' focus events through eventFilter, which offers the common text there.
    if (auto *memo = component<QPlainTextEdit>(QStringLiteral("memOrderNotes")))
        memo->installEventFilter(this);
    PurchaseLines = new TPurchaseOrderLines(this);
    if (auto *approval = component<ui::TDBComboBox>(QStringLiteral("cbxApprovalStatus")))
        approval->setValues({QStringLiteral("Waiting Approval"), QStringLiteral("Approved"), QStringLiteral("Declined")});
    // Print enabling follows the row selected in the list. On the other pages the approval is read
    // from the header, so moving the list's row there would have nothing to say.
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] {
        if (pcMaster->currentWidget() == tsList)
            core::RunHandler([this] { applyPrintEnabling(); });
    });
    // The button is taken for granted here, so btnDeliveryAddress must stay in kOrderHeader.
    connect(component<QPushButton>(QStringLiteral("btnDeliveryAddress")), &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { chooseCustomerDeliveryAddress(); }); });
    // The helpers from here on receive the screen itself and so are created after the data sets,
    // the pages and the header's events.
    AttachPurchaseOrderAllocations(this);
    LineTabs = new TPurchaseLineTabs(this);
    LineTools = new TPurchaseLineTools(this);
    // Save, Cancel and Delete may act on allocations or properties (see actionDataSet), so a
    // change of either set's edit state has to refresh the commands as the lines' own does.
    for (db::SqlDataSet *rows : {qryLineAllocations_, qryLineProperties_})
        connect(rows, &db::DataSet::stateChanged, this, [this] { updateActions(); });
}

TfrmPurchaseOrders::~TfrmPurchaseOrders() = default;

// ------------------------------------------------------------ commands

void TfrmPurchaseOrders::addCommands()
{
    // One row for each command. An empty caption means that the text is taken from the main
    // module's action of the same name, and an empty shortcut means none.
    struct Command {
        const char *name;
        const char *caption;
        const char *shortcut;
        std::function<void()> work;
    };
    // The attachments and properties of the order from the List and Detail
    // pages only.
    const auto ofOrder = [this](const QString &Routine, const QVariantList &Before, const QVariantList &After) {
        // The returned function outlives this method, so the routine's name and arguments are
        // captured by value.
        return [this, Routine, Before, After] {
            if (pcMaster->currentWidget() == tsLines)
                return;
            // The list's row on the List page, the header's order on the Detail page. A blank
            // number, as for an empty list or an order not numbered yet, ends the command quietly.
            const QString number = currentOrderNumber();
            if (number.trimmed().isEmpty())
                return;
            // The order number goes between the two argument lists: for the images the call gets
            // "Purchasing", the number, 0 and 0.
            core::CallOpenRoutine(Routine, QVariantList(Before) << number << After);
        };
    };
    const Command commands[] = {
        {"acPrint", "Print", "Ctrl+Alt+P", [this] { PrintOrder(0); }},
        {"acDirectPrint", "Print", "Ctrl+P", [this] { PrintOrder(2); }},
        {"acDirectScreen", "Screen", "Ctrl+S", [this] { PrintOrder(5); }},
        {"acDirectEmail", "Email", "Ctrl+E", [this] { PrintOrder(4); }},
        {"acPurchaseOrderProperties", "", "",
         ofOrder(QStringLiteral("ShowPurchaseProperties"), {}, {})},
        {"acPurchaseOrderDocuments", "", "",
         ofOrder(QStringLiteral("ViewDocuments"), {QStringLiteral("Purchasing")}, {})},
        {"acPurchaseOrderImages", "", "",
         ofOrder(QStringLiteral("ViewImages"), {QStringLiteral("Purchasing")}, {0, 0})},
        {"acPurchaseOrderNotes", "", "",
         ofOrder(QStringLiteral("ShowHistoryNotes"), {QStringLiteral("Purchase")}, {})},
        {"acPurchaseLineImages", "Line Images", "",
         [this] {
             // Works on the Lines page with a current line; a negative record number means that
             // there is none.
             if (pcMaster->currentWidget() != tsLines || qryDetailLines_->recNo() < 0)
                 return;
             core::CallOpenRoutine(QStringLiteral("ViewImages"),
                                   {QStringLiteral("PurchaseLine"), currentOrderNumber(),
                                    qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value(), 0});
         }},
        {"acPurchaseLocationMap", "Location Map", "",
         [this] {
             // Unlike the commands made by ofOrder, the map can be opened from the Lines page too.
             const QString number = currentOrderNumber();
             if (!number.trimmed().isEmpty())
                 core::ShowLocationMap(number, QStringLiteral("Purchase"));
         }}};
    for (const Command &c : commands) {
        // An action that is there already keeps its caption, shortcut and handler, so a table row
        // for it has no effect.
        if (MasterActions->find(QLatin1String(c.name)))
            continue;
        // The main data module's caption where it has the command.
        ui::TAction *main = common::MainAction(QLatin1String(c.name));
        // The first of three that exists: the table's caption, the main action's text, or the bare
        // action name, which then shows as it stands.
        const QString caption = *c.caption ? QLatin1String(c.caption) : main ? main->text() : QLatin1String(c.name);
        ui::TAction *a = MasterActions->add(QLatin1String(c.name), QStringLiteral("Purchase Orders"), caption);
        if (*c.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(c.shortcut)));
        // The table is local to this method, so the work is copied into the handler rather than
        // referred to.
        a->setHandler([work = c.work] { core::RunHandler(work); });
    }
    // The device index is the action's tag.
    const std::pair<const char *, int> devices[] = {
        {"acPrint", 0}, {"acDirectPrint", 2}, {"acDirectEmail", 4}, {"acDirectScreen", 5}};
    // Looks the actions up again instead of tagging them in the loop above, so an action that
    // existed beforehand gets its device number too.
    for (const auto &[name, index] : devices)
        if (ui::TAction *a = MasterActions->find(QLatin1String(name)))
            a->setTag(index);
    if (ui::TAction *print = MasterActions->find(QStringLiteral("acDirectPrint")))
        if (ui::TActionStrip *strip = actionStrip())
            strip->addActionButton(print, QStringLiteral("btnPrint"));
    // Ctrl+F5: the Detail page, then Add.
    ui::TAction *detail = MasterActions->add(QStringLiteral("acDetailTab"), QStringLiteral("Purchase Orders"), QString());
    detail->setShortcut(QKeySequence(QStringLiteral("Ctrl+F5")));
    // The page change has to come first: with the Lines page still shown, Add would start a new
    // line instead of a new order.
    detail->setHandler([this] {
        core::RunHandler([this] {
            pcMaster->setCurrentWidget(tsDetail);
            acAdd->execute();
        });
    });
    // Qt acts on a shortcut when its action belongs to a widget, so each action with a key is
    // added to the screen itself.
    for (ui::TAction *a : MasterActions->actions())
        if (!a->shortcut().isEmpty())
            addAction(a);
}

void TfrmPurchaseOrders::buildPopupPanels()
{
    // Ties each panel member to its fields and to the button that opens it. The member pointer
    // lets one loop fill both members; a third panel needs a row here and a line in closeEvent to
    // hide it.
    const struct {
        ui::TPopupPanel *TfrmPurchaseOrders::*panel;
        const char *name;
        const GroupSpec *group;
        const char *button;
    } panels[] = {{&TfrmPurchaseOrders::pnlAdditionalSupplier, "pnlAdditionalSupplier", &kAdditionalSupplier,
                   "btnAdditionalSupplier"},
                  {&TfrmPurchaseOrders::pnlAdditionalDelivery, "pnlAdditionalDelivery", &kAdditionalDelivery,
                   "btnAdditionalDelivery"}};
    for (const auto &p : panels) {
        ui::TPopupPanel *panel = new ui::TPopupPanel(QLatin1String(p.name), this);
        builder().fillGroup(*p.group, panel);
        panel->setFixedWidth(320);
        this->*p.panel = panel;
        auto *button = component<QPushButton>(QLatin1String(p.button));
        // Panel and button are captured by value because both are locals of the loop. The button
        // is also handed to toggle as the panel's anchor, and must exist among the header's
        // fields.
        connect(button, &QPushButton::clicked, this, [panel, button] { panel->toggle(button); });
    }
}

void TfrmPurchaseOrders::buildDeliverTo()
{
    // The captions shown and the values stored are two separate lists that run in parallel. The
    // stored words are compared elsewhere, "Customer" for the address pick for instance, so a
    // caption may be reworded but a value may not.
    rgDeliverTo = new common::TDBRadioGroup(
        QStringLiteral("rgDeliverTo"), QStringLiteral("Deliver To"),
        {QStringLiteral("Company"), QStringLiteral("Customer"), QStringLiteral("Supplier")},
        {QStringLiteral("Company"), QStringLiteral("Customer"), QStringLiteral("Supplier")}, this);
    rgDeliverTo->setDataBinding(qryMasterEntry_, QStringLiteral("DELIVERTO"));
    if (auto *box = component<QGroupBox>(QStringLiteral("grpDeliveryAddress")); box && box->layout())
        box->layout()->addWidget(rgDeliverTo);
}

// On the List page the status is read from the database for the selected row, since the list's
// query does not carry it. On the other pages it is the header's value, including one just chosen
// and not saved yet.
QString TfrmPurchaseOrders::currentApprovalStatus() const
{
    if (pcMaster->currentWidget() == tsList)
        return db::variantText(common::ReadFirstRow(QStringLiteral("select APPROVALSTATUS from PURCHASEHEADER "
                                                                      "where ORDERNUMBER = :N"),
                                                       {{QStringLiteral("N"), currentOrderNumber()}})
                                   .value(QStringLiteral("APPROVALSTATUS")));
    return common::EntryText(qryMasterEntry_, QStringLiteral("APPROVALSTATUS"));
}

// Without the approvals rule printing is allowed for every order. With it, an order in "Waiting
// Approval" has Print and Direct Print disabled, while Screen and Email stay enabled; PrintOrder
// itself holds back the e-mail.
void TfrmPurchaseOrders::applyPrintEnabling()
{
    const bool allowed = !m_approvals || currentApprovalStatus() == QLatin1String("Approved");
    for (const char *name : {"acPrint", "acDirectPrint"})
        if (ui::TAction *a = MasterActions->find(QLatin1String(name)))
            a->setEnabled(allowed);
}

// The group follows the company's rule and the combo the user's right, so a user without the right
// still sees the status but can't change it.
void TfrmPurchaseOrders::applyApprovalGroup()
{
    if (auto *group = component<QWidget>(QStringLiteral("grpApproval")))
        group->setVisible(m_approvals);
    if (auto *status = component<QWidget>(QStringLiteral("cbxApprovalStatus")))
        status->setEnabled(core::coreSettings().AllowPurchaseApprovals);
}

// Reached from the event queue after the field has changed. A new order is left alone, as its
// status is stored with its first save.
void TfrmPurchaseOrders::approvalStatusChanged()
{
    // The status is stored at once; the database says whether this user
    // may set it, and records who did.
    if (qryMasterEntry_->state() != db::DataSetState::Edit)
        return;
    // Reading the header again brings in the approval date, which the database sets. After a
    // refused save the header isn't read again, and print enabling follows what the header still
    // holds.
    if (saveDocument())
        rereadHeader();
    applyPrintEnabling();
}

// Prints, mails or shows one order by device: 0 the output's own, 2 the printer, 4 e-mail, 5 the
// screen. The order is saved, read back from the database and checked for approval, planned status
// and mandatory scripts before anything is output; a failed check ends the method with nothing
// printed.
void TfrmPurchaseOrders::PrintOrder(int DeviceIndex)
{
    QString number, status, email, type, supplier;
    bool scriptsRun = false;
    if (pcMaster->currentWidget() == tsList) {
        // From the list nothing is saved: the order as it is stored.
        number = common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"));
    } else {
        // A line still being typed is posted first, so that the save after it includes that line
        // and the printout matches the screen.
        if (qryDetailLines_->isEditing())
            qryDetailLines_->post();
        if (!saveDocument())
            return;
        // A new order may get its number from the database during the save, so the number is taken
        // after the header is read again.
        rereadHeader();
        number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    }
    if (number.trimmed().isEmpty())
        return;
    // The order as stored now: what the screen saved, or the list's row.
    const common::FirstRow r = common::ReadFirstRow(
        QStringLiteral("select H.ORDERSTATUS, H.ORDEREMAIL, H.ORDERSCRIPTRUN, H.ORDERTYPE, H.SUPPLIER, H.APPROVALSTATUS, "
                       "S.SUPPLIERTYPE from PURCHASEHEADER H left join SUPPLIERMASTER S on S.SUPPLIER = H.SUPPLIER "
                       "where H.ORDERNUMBER = :N"),
        {{QStringLiteral("N"), number}});
    if (!r.Found)
        return;
    status = db::variantText(r.value(QStringLiteral("ORDERSTATUS")));
    email = db::variantText(r.value(QStringLiteral("ORDEREMAIL")));
    // Null reads as not run, the same as 0.
    scriptsRun = db::variantInt64(r.value(QStringLiteral("ORDERSCRIPTRUN"))) != 0;
    type = db::variantText(r.value(QStringLiteral("ORDERTYPE")));
    supplier = db::variantText(r.value(QStringLiteral("SUPPLIER")));
    const bool approved = db::variantText(r.value(QStringLiteral("APPROVALSTATUS"))) == QLatin1String("Approved");
    // An order that is not approved goes to no supplier: not by e-mail,
    // nor by the e-mail the user may choose under the output's own device
    // (0), nor to the printer; it may be looked at on the screen.
    if (m_approvals && !approved && DeviceIndex != 5) {
        // Direct printing (2) stops without a message; its action is normally disabled already by
        // applyPrintEnabling. Devices 0 and 4 explain themselves.
        if (DeviceIndex != 2)
            core::ShowMessageDialog(kEmailNeedsApproval, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    if (!reporting::CheckPlannedOrderPrinting(QStringLiteral("Purchase"), status))
        return;
    QString scripts;
    // The host fills in the text of the scripts that must run first. The order is held back while
    // its own ORDERSCRIPTRUN is still 0; once that is set, the same scripts no longer stop it.
    if (core::scriptHost().CheckMandatoryOrderScripts(windowTitle(), scripts) && !scriptsRun) {
        core::ShowMessageDialog(scripts, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // Starts from the stored settings of the named output; the fields set below replace those that
    // depend on this order and device.
    core::OutputRunArgs args = core::OutputByName(QStringLiteral("Purchase Order"), 0);
    args.DeviceIndex = DeviceIndex;
    args.PrinterName = QStringLiteral("Default");
    // The double quotes are part of the value: order PO100 gives "SCREENPARAM;PO100" with its
    // quotes. In the conditions below, the three-argument arg() fills all places in one pass, so a
    // percent sign in a supplier's code is not taken for a place marker.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(number);
    args.SpecificFormConditions = QStringLiteral("\"Purchase Type;%1\",\"Supplier Type;%2\",\"Supplier;%3\"")
                                      .arg(type, db::variantText(r.value(QStringLiteral("SUPPLIERTYPE"))), supplier);
    // The order's own e-mail address is passed along with the supplier, and the routine leaves the
    // address to use in args.
    reporting::GetSupplierEmail(supplier, email, args.EmailAddress);
    const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
    // The status changes just for outcomes that count as printed, and in a transaction of its own,
    // so it is stored without waiting for a later save of the order.
    if (documents::MarksPrinted(result.Outcome)) {
        db::Database &database = core::companyDatabase();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("update PURCHASEHEADER set PRINTSTATUS = 'Printed' where ORDERNUMBER = :N"),
                        {{QStringLiteral("N"), number}}, &t);
        });
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }
    // Done whatever the outcome, so that the header shows the print status as the database has it.
    rereadHeader();
}

// ------------------------------------------------------------ header events

void TfrmPurchaseOrders::bindEvents()
{
    // The handlers hang on the header set and therefore run for every post of it, whether it comes
    // from Save, a page change, printing or a line loop.
    db::SqlDataSet *h = qryMasterEntry_;
    h->onNewRecord = [this](db::DataSet &ds) { newHeaderDefaults(ds); };
    h->beforePost = [this](db::DataSet &ds) { beforeHeaderPost(ds); };
    h->afterPost = [this](db::DataSet &) { core::RunHandler([this] { afterHeaderPost(); }); };
    // Reads the list again so that the deleted order leaves it; the controls are off meanwhile,
    // which keeps the grid from following each step.
    h->afterDelete = [this](db::DataSet &) {
        qryMaster_->disableControls();
        common::RefreshDataSet(*qryMaster_, false, true, false);
        qryMaster_->enableControls();
        updateActions();
    };
}

void TfrmPurchaseOrders::newHeaderDefaults(db::DataSet &Header)
{
    // A date change noted for the previous order must not lead to a question about this one.
    m_requiredDateChanged = false;
    // Kept until the list is next shown, where pageChangedTo uses it to select the new order.
    m_headerWasNew = true;
    // The supplier's columns follow from setting the supplier, the site's
    // address from setting the delivery name.
    setAll(Header, NewOrderValues(m_choices, documents::GetUserPOSSiteName()));
}

// Notes whether the required date is about to change, as the old value is at hand just before the
// post. From 1 March to 8 March counts, and so does clearing the date; a date given where there
// was none does not, nor does any date on a new order.
void TfrmPurchaseOrders::beforeHeaderPost(db::DataSet &Header)
{
    db::Field &required = Header.fieldByName(QStringLiteral("REQUIREDDATE"));
    const QDate before = Header.state() == db::DataSetState::Insert ? QDate() : dateValue(required.oldValue());
    m_requiredDateChanged = before.isValid() && before != dateValue(required.value());
}

// Runs after every successful post of the header. m_headerPosted is kept until the list is shown,
// so several saves on the Detail page cost one reading of the list.
void TfrmPurchaseOrders::afterHeaderPost()
{
    m_headerPosted = true;
    if (m_requiredDateChanged) {
        // Cleared before the question is queued, so that a second post in the meantime does not
        // ask twice.
        m_requiredDateChanged = false;
        // Asked once the header's save has ended: the lines are written in
        // a unit of their own.
        QTimer::singleShot(0, this, [this] { core::RunHandler([this] { updateRequiredDates(); }); });
    }
    listSavedRecordIfListEmpty();
}

// Offers to copy the header's new required date to the lines. An order without lines is never
// asked about.
void TfrmPurchaseOrders::updateRequiredDates()
{
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    if (!OrderHasLines(number)
        || core::ShowMessageDialog(kRequiredDateQuestion, core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return;
    // Taken once before the lines are read and written, so that every line gets the same date.
    const QVariant required = qryMasterEntry_->fieldByName(QStringLiteral("REQUIREDDATE")).value();
    readLines();
    // Brings in the remaining rows, because recordCount gives both the loop's end and the bar's
    // length.
    qryDetailLines_->fetchAll();
    beginLinesLoop();
    qryDetailLines_->disableControls();
    // Runs on each way out, an exception included. Without it a refused line would leave the wait
    // form up and the grid cut off from its data.
    const auto end = qScopeGuard([this] {
        core::HideProgress();
        ReopenLinesIfNeeded();
        qryDetailLines_->enableControls();
    });
    core::ShowProgress(QStringLiteral("Updating lines..."), qryDetailLines_->recordCount(), false);
    ProgressSteps progress(qryDetailLines_->recordCount());
    for (int i = 0; i < qryDetailLines_->recordCount(); ++i) {
        qryDetailLines_->moveTo(i);
        // Overwrites each line's date, including one that had been set differently by hand. A post
        // here holds the line for the save after the loop.
        qryDetailLines_->edit();
        qryDetailLines_->fieldByName(QStringLiteral("REQUIREDDATE")).setValue(required);
        qryDetailLines_->post();
        progress.step(i + 1);
    }
    // The lines are the document's: they are written together, in its one
    // unit of work.
    saveDocument();
}

void TfrmPurchaseOrders::acSaveExecute()
{
    // The save of a line is no first save of an order, so the folder step is considered on the
    // other pages alone.
    const bool header = pcMaster->currentWidget() != tsLines;
    // Has to be read before the base class saves, since the insert state is gone afterwards.
    const bool wasNew = header && qryMasterEntry_->state() == db::DataSetState::Insert;
    TDocumentScreen::acSaveExecute();
    // Still editing means that the save was refused; the typed values must stay, so the header
    // isn't read again.
    if (qryMasterEntry_->isEditing())
        return;
    // The folder is named by the order number, which an automatically numbered order gets during
    // the save. pageChanging does the same for an order first stored by leaving the page.
    if (wasNew) {
        const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
        if (!number.trimmed().isEmpty())
            common::ForceDocumentFolder(QStringLiteral("Purchasing"), number);
    }
    // The amounts the lines moved are the database's.
    rereadHeader();
}

// ------------------------------------------------------------ adding

void TfrmPurchaseOrders::acAddExecute()
{
    // On the Lines page Add means a new line, which the base class handles; on the other pages it
    // starts a new order.
    if (linesPageShown() >= 0) {
        TDocumentScreen::acAddExecute();
        return;
    }
    core::RunHandler([this] {
        m_requiredDateChanged = false;
        // Whatever is still being edited is saved first; if that is refused, no new order is begun
        // and the edit stays.
        if (!saveEntry())
            return;
        // The dialog opens with the user's default type and the supplier waiting in
        // m_pendingSupplier. Cancelling it leaves the screen as it was.
        NewPurchaseOrderAnswers answers;
        answers.PurchaseType = documents::GetDefaultPurchaseType();
        answers.Supplier = m_pendingSupplier;
        if (!ShowNewPurchaseOrder(answers))
            return;
        // A copied order goes its own way: CopyOrder takes all the answers, and none of the steps
        // below apply.
        if (!answers.CopyOrder.isEmpty()) {
            CopyOrder(answers);
            return;
        }
        // The choices must be complete before the record is appended, because newHeaderDefaults
        // reads them during the append.
        m_choices.OrderType = answers.PurchaseType;
        // Left blank for an automatic type even if the dialog holds a number, as the database
        // assigns it on writing.
        m_choices.OrderNumber = answers.AutoNumbered ? QString() : answers.OrderNumber;
        m_choices.Supplier = answers.Supplier;
        m_choices.OrderDate = answers.OrderDate;
        m_choices.RequiredDate = answers.RequiredDate;
        db::SqlDataSet &h = *qryMasterEntry_;
        if (!h.isActive())
            h.open();
        // The header set lets go of the order shown before the new record is added.
        h.dropCurrentRecord();
        common::AppendDataSetRecord(h);
        // The append did not lead to a record in edit, so the pages stay as they are.
        if (!h.isEditing())
            return;
        // The Detail page comes first even when the rule says Lines. Moving on to Lines then goes
        // through pageChanging, which saves the new header; if that save is refused, the user is
        // left on the Detail page to complete it.
        pcMaster->setCurrentWidget(tsDetail);
        if (db::variantText(PurchaseRule(QStringLiteral("STARTTABFORNEWORDER"))) == QLatin1String("Lines"))
            pcMaster->setCurrentWidget(tsLines);
        if (ui::TAction *a = common::MainAction(QStringLiteral("acScriptNewPO")))
            a->execute();
    });
}

// Starts the first line of an order that has none. The header must be stored and not in edit, the
// lines open and empty, and no line begun; if any of these fails, nothing happens and the user
// adds lines by hand.
void TfrmPurchaseOrders::AddFirstLine()
{
    if (pcMaster->currentWidget() != tsLines || qryMasterEntry_->isEditing() || !qryDetailLines_->isActive())
        return;
    if (qryMasterEntry_->recNo() < 0 || !qryDetailLines_->isEmpty() || qryDetailLines_->isEditing())
        return;
    db::SqlDataSet &h = *qryMasterEntry_;
    const QString number = text(h, "ORDERNUMBER");
    if (number.trimmed().isEmpty())
        return;
    common::AppendDataSetRecord(*qryDetailLines_);
}

void TfrmPurchaseOrders::newLineDefaults(int Index, db::DataSet &Row)
{
    // The base class's defaults go in first, so that the values below win where both set a column.
    TDocumentScreen::newLineDefaults(Index, Row);
    // The base class calls this for its line sets in general; the purchase defaults belong to this
    // one.
    if (&Row != qryDetailLines_)
        return;
    db::SqlDataSet &h = *qryMasterEntry_;
    // A copied line takes its number and code type from its source.
    const bool copying = guarded(kCopyGuard);
    const QString codeType =
        copying ? QString()
                : DefaultLineCodeType(db::variantText(PurchaseRule(QStringLiteral("DEFAULTPURCHASELINETYPE"))));
    // While copying, number 0 is a mere placeholder: it is removed below together with the code
    // type, and so never reaches the row. Otherwise the next free number is read for the order.
    ColumnValues values = NewLineValues(copying ? 0 : documents::GetNextPurchaseLineNumber(text(h, "ORDERNUMBER")),
                                        codeType, h.fieldByName(QStringLiteral("REQUIREDDATE")).value(),
                                        text(h, "DEFAULTALLOCATIONTYPE"), text(h, "DEFAULTALLOCATIONREF"));
    // A new line starts with a received quantity of zero rather than null, which is what the
    // receipt check in acDeleteExecute compares with.
    values << std::pair{QStringLiteral("TOTALRECEIPTQTY"), QVariant::fromValue(db::Decimal(0))};
    if (copying)
        values.removeIf([](const auto &v) { return v.first == QLatin1String("LINENUMBER") || v.first == QLatin1String("CODETYPE"); });
    setAll(Row, values);
}

// Names the rows that Save, Cancel and Delete act on. On the Lines page the open entry tab
// decides: allocations or properties on their own tabs, else the base class's choice.
db::SqlDataSet *TfrmPurchaseOrders::actionDataSet() const
{
    if (pcMaster && pcMaster->currentWidget() == tsLines)
        if (QTabWidget *entry = lineEntryPages(); entry && entry->currentWidget()) {
            const QString tab = entry->currentWidget()->objectName();
            if (tab == QLatin1String("tsLineAllocations"))
                return qryLineAllocations_;
            if (tab == QLatin1String("tsLineProperties"))
                return qryLineProperties_;
        }
    return TDocumentScreen::actionDataSet();
}

void TfrmPurchaseOrders::acDeleteExecute()
{
    // Orders are deleted from the list and lines from the Lines page; an
    // allocation or property from its own tab.
    if (pcMaster->currentWidget() == tsDetail)
        return;
    // An allocation or property row is deleted without the receipt check, which concerns whole
    // lines and orders.
    if (actionDataSet() != qryDetailLines_ && pcMaster->currentWidget() == tsLines) {
        TDocumentScreen::acDeleteExecute();
        return;
    }
    if (pcMaster->currentWidget() == tsList) {
        // Asked of the database for the selected row, as the list has no receipt quantities.
        if (OrderHasReceipts(currentOrderNumber())) {
            core::ShowMessageDialog(kHasReceipts, core::MsgKind::Information, ui::BtnOK);
            return;
        }
    } else if (pcMaster->currentWidget() == tsLines && qryDetailLines_->recNo() >= 0
               && documents::decimalValue(qryDetailLines_->fieldByName(QStringLiteral("TOTALRECEIPTQTY")).value())
                      != db::Decimal(0)) {
        // Any quantity other than zero keeps the line: with 10 ordered and 4 received it can't be
        // deleted, while a line whose total is 0 can.
        core::ShowMessageDialog(kLineHasReceipts, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    TDocumentScreen::acDeleteExecute();
}

// ------------------------------------------------------------ field changes

void TfrmPurchaseOrders::fieldChanged(db::Field &field)
{
    // Spreads a changed header field to the columns and controls that depend on it. The guard
    // tests tell a value typed by the user from one written by the program while it fills the
    // supplier, the delivery address or a copied order.
    db::DataSet &h = *qryMasterEntry_;
    const QString name = field.name();
    if (name == QLatin1String("SUPPLIER")) {
        // A cleared supplier changes nothing else, so the columns filled from the previous one
        // stay until another is chosen.
        if (!field.asString().trimmed().isEmpty() && !guarded(kSupplierGuard))
            supplierChanged(h);
    } else if (name == QLatin1String("ORDERCONTACT")) {
        // While the supplier's columns are being written, a contact among them must not start a
        // contact lookup of its own.
        if (!guarded(kSupplierGuard))
            contactChanged(h);
    } else if (name == QLatin1String("DELIVERTO")) {
        // A copied order brings its own delivery address, which deliverToChanged would clear.
        if (!guarded(kCopyGuard))
            deliverToChanged(h);
    } else if (name == QLatin1String("DELIVERYNAME")) {
        if (!field.asString().trimmed().isEmpty() && !guarded(kDeliveryGuard))
            deliveryNameChanged(h);
    } else if (name == QLatin1String("ORDERTYPE")) {
        // A new order typed on the Detail page starts in its type's status,
        // numbered by the database or by hand as the type says.
        if (h.state() == db::DataSetState::Insert) {
            set(h, QStringLiteral("ORDERSTATUS"),
                common::ReadFirstRow(QStringLiteral("select first 1 ORDERSTATUS from PURCHASETYPES where ORDERTYPE = :T"),
                                        {{QStringLiteral("T"), field.asString()}})
                    .value(QStringLiteral("ORDERSTATUS")));
            // The type decides whether the number is typed, so the number's box is enabled or
            // disabled again at once.
            applyHeaderLocks();
        }
    } else if (name == QLatin1String("APPROVALSTATUS")) {
        // Queued, because the handler saves the document, and a save must not start inside the
        // change of one of its own fields. A copied order's status is no decision by the user.
        if (!guarded(kCopyGuard))
            QTimer::singleShot(0, this, [this] { core::RunHandler([this] { approvalStatusChanged(); }); });
    } else if (name == QLatin1String("DEFAULTALLOCATIONTYPE")) {
        applyAllocationRule();
    } else if (name == QLatin1String("OVERRIDELOCATIONS")) {
        applyHeaderLocks();
    } else if (name == QLatin1String("CURRENCYCODE")) {
        applyCurrencyFields();
    }
}

// Fills the columns that follow from the supplier. The question about line prices is left to the
// timer, so it does not come up in the middle of the field's change.
void TfrmPurchaseOrders::supplierChanged(db::DataSet &Header)
{
    const ColumnValues columns = SupplierColumns(text(Header, "SUPPLIER"));
    {
        // The inner block ends the guard once the columns are written; a contact chosen by the
        // user afterwards is looked up as usual.
        documents::GuardScope own(guards(), {kSupplierGuard});
        setAll(Header, columns);
    }
    SupplierChangeTimer.start();
}

void TfrmPurchaseOrders::supplierTimerFired()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive())
        return;
    // Asked for a stored order in edit that has lines. A new order has nothing to price again, and
    // after the header has been saved the question is no longer asked.
    if (h.state() == db::DataSetState::Edit && OrderHasLines(text(h, "ORDERNUMBER"))
        && core::ShowMessageDialog(kRecalculateQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               == ui::mrYes)
        RecalculateLinePrices();
    // The amounts take the supplier's currency format whatever the answer was.
    if (pcMaster->currentWidget() == tsDetail)
        applyCurrencyFormats(SupplierCurrency(text(h, "SUPPLIER")));
}

// Prices every line of the order again for the header's present supplier, tax group and currency,
// then saves header and lines together. Returns false when a database error or a refused save
// stops it.
bool TfrmPurchaseOrders::RecalculateLinePrices()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    const QString supplier = text(h, "SUPPLIER");
    const QString taxGroup = text(h, "TAXGROUP");
    const QString currency = text(h, "CURRENCYCODE");
    // The header is being edited, so the document reads no lines now: the
    // lines of this order are read here when they have not been yet (the
    // supplier changed before the delayed read), none of them pending.
    if (auto *lines = qobject_cast<common::TLineSet *>(qryDetailLines_); lines && !lines->hasPendingChanges()) {
        // The lines are read again if they were never opened or if a parameter differs from the
        // header, for example when they still belong to the order shown before. With all
        // parameters equal, the rows at hand are used.
        bool stale = !lines->isActive();
        for (const QString &name : lines->paramNames()) {
            const QVariant value = h.fieldByName(name).value();
            if (lines->param(name) != value) {
                lines->setParam(name, value);
                stale = true;
            }
        }
        if (stale) {
            // New parameter values take effect when the query is opened again, hence the close and
            // open.
            lines->close();
            lines->open();
        }
    }
    qryDetailLines_->fetchAll();
    const int count = qryDetailLines_->recordCount();
    beginLinesLoop();
    qryDetailLines_->disableControls();
    // Locals end in reverse order, so the price guard below is lifted first and this runs after
    // it, with the save and the rereading already done. It also runs on the early returns.
    const auto end = qScopeGuard([this] {
        core::HideProgress();
        ReopenLinesIfNeeded();
        qryDetailLines_->enableControls();
    });
    core::ShowProgress(QStringLiteral("Recalculating line prices..."), count, false);
    ProgressSteps progress(count);
    // Tax rates by tax code, kept for this run alone. An order of 200 lines using two codes reads
    // two rates, not 200.
    QHash<QString, db::Decimal> rates;
    // The loop prices each line itself: the line page's handlers of a typed
    // tax code or price stay out of it, so a line is priced once and its
    // new price is not taken for one typed over by hand.
    documents::GuardScope pricing(guards(), {kLinePriceGuard});
    try {
        for (int i = 0; i < count; ++i) {
            qryDetailLines_->moveTo(i);
            qryDetailLines_->edit();
            db::DataSet &line = *qryDetailLines_;
            // The code depends on the line as well as the supplier, so it is found for each line.
            // It is written to the line before the price is worked out, so that the line passed on
            // already carries it.
            const QString taxCode = PurchaseLineTaxCode(supplier, taxGroup, text(line, "CODETYPE"),
                                                        text(line, "LINECODE"), text(line, "LINKEDCATALOGUENAME"));
            set(line, QStringLiteral("TAXCODE"), taxCode);
            // A tax code's rate is read once for the loop.
            auto rate = rates.find(taxCode);
            if (rate == rates.end())
                rate = rates.insert(taxCode, documents::taxRateOf(taxCode));
            StoreLinePrice(line, CalculatePurchaseLinePrice(LinePriceInput(line, supplier, currency), &rate.value()));
            // Holds the line for the save after the loop; nothing has reached the stored order at
            // this point.
            qryDetailLines_->post();
            progress.step(i + 1);
        }
        // The header with its new supplier and every line are written in
        // the document's one unit of work: a line refused leaves the
        // stored order as it was.
        if (!saveDocument())
            return false;
    } catch (const db::DbError &e) {
        // Shows the database's text with the icon its kind of error calls for. The scope guard
        // still closes the wait form and turns the grid on.
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)), core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    // The order's totals have moved with the new prices, so they are fetched from the database.
    rereadHeader();
    return true;
}

// Fills phone, fax and e-mail from the contact, looked up by name within the order's supplier.
void TfrmPurchaseOrders::contactChanged(db::DataSet &Header)
{
    crm::ContactDetails c;
    c.Name = text(Header, "ORDERCONTACT");
    c.Type = QStringLiteral("Supplier");
    c.Company = text(Header, "SUPPLIER");
    if (c.Name.trimmed().isEmpty())
        return;
    crm::GetContactDetails(c, false, 0);
    // A contact with no details at all leaves the order's values alone. If one is found, all three
    // are written: a contact with just a phone number clears the fax and e-mail of the one before.
    if (c.Phone.isEmpty() && c.Fax.isEmpty() && c.Email.isEmpty())
        return;
    set(Header, QStringLiteral("ORDERPHONE"), c.Phone);
    set(Header, QStringLiteral("ORDERFAX"), c.Fax);
    set(Header, QStringLiteral("ORDEREMAIL"), c.Email);
}

void TfrmPurchaseOrders::deliverToChanged(db::DataSet &Header)
{
    // Without an edit in progress nothing may be written, but the lookup and the button below
    // still follow the new choice. The guard keeps the cleared name from being treated as a new
    // one.
    if (Header.isEditing()) {
        documents::GuardScope own(guards(), {kDeliveryGuard});
        for (const QString &column : ClearedDeliveryColumns())
            set(Header, column, QVariant());
    }
    applyDeliverToLookup();
}

// Where the name is looked up depends on DELIVERTO, so that column must hold its value first. The
// guard matters if the name is among the columns written back, as this method would otherwise call
// itself.
void TfrmPurchaseOrders::deliveryNameChanged(db::DataSet &Header)
{
    const ColumnValues columns = DeliveryColumns(text(Header, "DELIVERTO"), text(Header, "DELIVERYNAME"));
    documents::GuardScope own(guards(), {kDeliveryGuard});
    setAll(Header, columns);
}

void TfrmPurchaseOrders::chooseCustomerDeliveryAddress()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    // Other addresses have no pick list; the button is hidden for them by the same DELIVERTO value
    // in applyDeliverToLookup.
    if (!h.isActive() || text(h, "DELIVERTO") != QLatin1String("Customer"))
        return;
    QString chosen;
    // The column names, the T/F flags and the captions are three parallel lists of twelve entries,
    // so a column added or removed must be changed in all three at the same place. The filter's
    // CUSTOMER is the order's delivery name, which for this choice holds the customer.
    common::LookupRecord(
        QStringLiteral("CUSTOMERDADDRESSES"),
        QStringLiteral("DELIVERYNAME,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,DELIVERYCONTACT,DELIVERYPHONE,"
                       "DELIVERYFAX,DELIVERYCITY,DELIVERYSTATE,DELIVERYPOSTALCODE,DELIVERYCOUNTRY,CUSTOMER"),
        QStringLiteral("T,T,T,T,T,T,T,T,T,T,T,F,"),
        QStringLiteral("Delivery Name,Address 1,Address 2,Address 3,Contact,Phone,Fax,City,State,Post Code,Country,"
                       "Customer,"),
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Delivery Address"),
        QString(), QStringLiteral("CUSTOMER=:CUSTOMER"), QString(), QString(), QString(), QString(), -1, chosen,
        {{QStringLiteral("CUSTOMER"), text(h, "DELIVERYNAME")}});
    // Blank when the user picked nothing; the header has not been touched yet.
    if (chosen.trimmed().isEmpty())
        return;
    core::DeliveryAddress a;
    if (!documents::GetDeliveryAddressByID(chosen.trimmed().toLongLong(), true, a))
        return;
    // Put into edit after the address has been found, so a cancelled or failed pick does not leave
    // the header looking changed.
    common::EnsureDataSetEditing(h);
    documents::GuardScope own(guards(), {kDeliveryGuard});
    set(h, QStringLiteral("DELIVERYADDRESS1"), a.Address1);
    set(h, QStringLiteral("DELIVERYADDRESS2"), a.Address2);
    set(h, QStringLiteral("DELIVERYADDRESS3"), a.Address3);
    set(h, QStringLiteral("DELIVERYPOSTALCODE"), a.PostalCode);
    set(h, QStringLiteral("DELIVERYSTATE"), a.State);
    set(h, QStringLiteral("DELIVERYCITY"), a.City);
    set(h, QStringLiteral("DELIVERYCOUNTRY"), a.Country);
    set(h, QStringLiteral("DELIVERYPHONE"), a.Phone);
    set(h, QStringLiteral("DELIVERYFAX"), a.Fax);
}

void TfrmPurchaseOrders::applyDeliverToLookup()
{
    // The lookup number is stored in the control's "tag" property, so one box looks up different
    // tables depending on DELIVERTO.
    const QString to = common::EntryText(qryMasterEntry_, QStringLiteral("DELIVERTO"));
    if (auto *name = component<QWidget>(QStringLiteral("edtDeliveryName")))
        name->setProperty("tag", DeliveryNameLookup(to));
    if (auto *pick = component<QWidget>(QStringLiteral("btnDeliveryAddress")))
        pick->setVisible(DeliveryAddressPickShown(to));
}

// Lets the default allocation type decide the reference's lookup and whether lines may be entered
// in batches. Lookup 0 means that the type takes no reference, and the box is disabled.
void TfrmPurchaseOrders::applyAllocationRule()
{
    const QString type = common::EntryText(qryMasterEntry_, QStringLiteral("DEFAULTALLOCATIONTYPE"));
    const int lookup = DefaultAllocationLookup(type);
    if (auto *reference = component<QWidget>(QStringLiteral("edtDefaultAllocationRef"))) {
        reference->setEnabled(lookup != 0);
        reference->setProperty("tag", lookup);
    }
    const bool batch = BatchEntryAllowed(type);
    // Actions and buttons are set separately, so that both the menu and the Lines page follow the
    // rule.
    for (const char *action : {"acLists", "acItems", "acDescriptors", "acCatalogueItems", "acMatrices"})
        if (ui::TAction *a = MasterActions->find(QLatin1String(action)))
            a->setEnabled(batch);
    // The batch line-entry buttons of the Lines page, by their captions.
    static const QStringList batchButtons = {QStringLiteral("Lists"), QStringLiteral("Items"),
                                             QStringLiteral("Descriptors"), QStringLiteral("Catalogue Items"),
                                             QStringLiteral("Matrices")};
    // The captions are compared without the ampersand that marks the access key, so "&Items"
    // matches "Items". text() returns a copy, so the button keeps its mark. Rewording a button
    // means changing the list above too.
    if (tsLines)
        for (QAbstractButton *b : tsLines->findChildren<QAbstractButton *>())
            if (batchButtons.contains(b->text().remove(QLatin1Char('&'))))
                b->setEnabled(batch);
}

// An order with a blank currency code hides the code, the rate and both labels; the labels have
// names of their own in kOrderHeader for this purpose.
void TfrmPurchaseOrders::applyCurrencyFields()
{
    const bool shown = !common::EntryText(qryMasterEntry_, QStringLiteral("CURRENCYCODE")).trimmed().isEmpty();
    for (const char *name : {"edtCurrencyCode", "lblCurrencyCode", "edtExchangeRate", "lblExchangeRate"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(shown);
}

// Sets what may be typed by the state of the order. Since the answers change with the record, the
// order type and the override box, it is called again from each of those places instead of once.
void TfrmPurchaseOrders::applyHeaderLocks()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    const bool inserting = h.state() == db::DataSetState::Insert;
    // A new order's type and (for a type numbered by hand) its number are
    // typed here; an order stored keeps both.
    if (auto *number = component<QWidget>(QStringLiteral("edtOrderNumber")))
        number->setEnabled(inserting && !PurchaseTypeNumbersAutomatically(common::EntryText(&h, QStringLiteral("ORDERTYPE"))));
    if (auto *type = component<QWidget>(QStringLiteral("edtOrderType")))
        type->setEnabled(inserting);
    // Goods received from the supplier keep the supplier.
    if (auto *supplier = component<QWidget>(QStringLiteral("edtSupplier")))
        supplier->setEnabled(inserting || !OrderHasReceipts(common::EntryText(&h, QStringLiteral("ORDERNUMBER"))));
    // A user's setting, not a state of the order: it applies to new and stored orders alike.
    if (auto *site = component<QWidget>(QStringLiteral("edtSiteName")))
        site->setEnabled(core::coreSettings().AllowSiteChange);
    // Warehouse and location can be typed just while the order overrides the locations of its
    // lines.
    const bool overrideLocations = common::EntryFlag(&h, QStringLiteral("OVERRIDELOCATIONS"));
    for (const char *name : {"edtReceiptWarehouse", "edtReceiptLocation"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(overrideLocations);
    applyAllocationRule();
    applyCurrencyFields();
    applyDeliverToLookup();
}

// Takes number, status and supplier from the header as it stands, so a change there shows in the
// title once this is called.
void TfrmPurchaseOrders::updateLinesCaption()
{
    if (auto *frame = tsLines->findChild<QGroupBox *>(QStringLiteral("gbLines")))
        frame->setTitle(PurchaseLinesCaption(common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")),
                                             common::EntryText(qryMasterEntry_, QStringLiteral("ORDERSTATUS")),
                                             common::EntryText(qryMasterEntry_, QStringLiteral("SUPPLIER"))));
}

// ------------------------------------------------------------ list and opening

QString TfrmPurchaseOrders::currentOrderNumber() const
{
    // On the List page the header set may still hold the order opened last, so commands there must
    // go by the selected row.
    return pcMaster->currentWidget() == tsList ? common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"))
                                               : common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
}

void TfrmPurchaseOrders::openOrder(const QString &OrderNumber)
{
    openByKey(QStringLiteral("ORDERNUMBER"), OrderNumber);
}

// Finds the filter by its caption, as the bar's buttons are not known here by name. For a user
// named demo it looks for "LATEST GENERATED POS (DEMO)"; both sides are in capitals, so case does
// not matter. With no bar or no such button the list stays unfiltered.
void TfrmPurchaseOrders::applyLatestGeneratedFilter()
{
    QWidget *bar = findChild<QWidget *>(QStringLiteral("ScreenFilterBar"));
    if (!bar)
        return;
    const QString caption =
        QStringLiteral("LATEST GENERATED POS (") + core::run().CurrentUserName.toUpper() + QStringLiteral(")");
    for (QAbstractButton *b : bar->findChildren<QAbstractButton *>())
        if (b->text().remove(QLatin1Char('&')).toUpper() == caption) {
            // A click does what the user's own would, so the button and the list stay in step.
            b->click();
            return;
        }
}

void TfrmPurchaseOrders::formShow()
{
    // The purchase rules are read on each showing of the screen, so a changed rule takes effect
    // when it is opened again. They come before the page is set up below, which already depends on
    // them.
    m_speedEntry = db::variantInt64(PurchaseRule(QStringLiteral("SPEEDENTRY"))) != 0;
    m_speedEntryOrder = m_speedEntry ? db::variantText(PurchaseRule(QStringLiteral("SPEEDENTRYORDERPR"))) : QString();
    m_approvals = db::variantInt64(PurchaseRule(QStringLiteral("PURCHASEORDERAPPROVALS"))) != 0;
    applyApprovalGroup();
    core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Batch"), windowTitle(), nullptr);
    const OpenRequest request = openRequest();
    // Cleared before the order is opened, so that the request is spent even if opening it fails.
    openRequest() = {};
    if (!request.OrderNumber.trimmed().isEmpty())
        openOrder(request.OrderNumber);
    if (request.LatestGenerated)
        applyLatestGeneratedFilter();
    // The sum footers show four decimals with thousands separated: 1234.5 appears as 1,234.5000,
    // and a negative sum with a minus sign.
    if (ui::TGridDBTableView *view = documentLinesView())
        for (ui::TGridColumn *c : view->columns())
            if (c->footerKind() == SummaryKind::Sum)
                c->footerFormat = QStringLiteral("#,##0.0000;-#,##0.0000");
    LineTools->LoadTouchPad();
    // Entry pages that would take more than three quarters of the screen are capped, to leave room
    // for the grid: at a height of 760 the limit is 570.
    if (QTabWidget *entry = lineEntryPages())
        if (entry->height() > height() * 3 / 4)
            entry->setMaximumHeight(276);
    // Showing the screen is no page change, so the work due on entering the first page is started
    // by hand.
    pageChangedTo(pcMaster->currentWidget());
}

// Redoes what depends on the record each time another one is shown, limited to the page in view;
// pageChangedTo does the same for a page entered later.
void TfrmPurchaseOrders::recordShown()
{
    TDocumentScreen::recordShown();
    if (!qryMasterEntry_->isActive())
        return;
    if (pcMaster->currentWidget() == tsDetail)
        applyHeaderLocks();
    if (pcMaster->currentWidget() == tsLines)
        updateLinesCaption();
    applyPrintEnabling();
    // Created late in the constructor, so it is tested in case a record is shown earlier.
    if (PurchaseLines)
        PurchaseLines->RefreshLineControls();
}

QString TfrmPurchaseOrders::displayCurrencyCode() const
{
    // A header being added follows its supplier's currency.
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        return SupplierCurrency(common::EntryText(qryMasterEntry_, QStringLiteral("SUPPLIER")));
    return TDocumentScreen::displayCurrencyCode();
}

// ------------------------------------------------------------ pages

bool TfrmPurchaseOrders::pageChanging(QWidget *From, QWidget *To)
{
    // Going back to the first entry page also sets actionDataSet back to the lines, so Delete on
    // the next visit does not act on an allocation or property row.
    if (QTabWidget *entry = lineEntryPages(); entry && entry->count() > 0)
        entry->setCurrentIndex(0);
    // Going to any page but the header's own posts the header.
    if (To != tsDetail && qryMasterEntry_->isEditing()) {
        const bool wasNew = qryMasterEntry_->state() == db::DataSetState::Insert;
        // Refusing the page change keeps the user with the header that could not be stored.
        if (!saveDocument() || qryMasterEntry_->isEditing())
            return false;
        if (wasNew) {
            const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
            if (!number.trimmed().isEmpty())
                common::ForceDocumentFolder(QStringLiteral("Purchasing"), number);
        }
    }
    // Leaving the lines: a line started without a code is given up (the
    // page's own rule has posted it, held for the save, never stored), any
    // other is posted.
    if (To != tsLines && qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
        && qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString().trimmed().isEmpty()) {
        // A line still being inserted can simply be cancelled, as nothing of it has been posted.
        if (qryDetailLines_->state() == db::DataSetState::Insert) {
            qryDetailLines_->cancel();
        } else if (!qryDetailLines_->isEditing()) {
            // A posted line without a code may be one held in memory or an old one from the
            // database, and the row alone does not tell which. The database is asked by the row's
            // ID.
            const QVariant id = qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
            const QVariant stored = db::selectValue(
                core::companyDatabase(), QStringLiteral("select first 1 1 from PURCHASELINES where SYSUNIQUEID = :ID"),
                {{QStringLiteral("ID"), id}}, core::companyReadTransaction());
            // No stored row means that the line exists in memory alone, and it is removed before a
            // save can write it. A line that is in the database stays, even without a code.
            if (!stored.isValid() || stored.isNull())
                qryDetailLines_->deleteRecord();
        }
    }
    // A line in edit is saved when its page is left, and the header is read again because its
    // totals have moved. If the save is refused, the user stays with the line.
    if (From == tsLines && To != tsLines && qryDetailLines_->isEditing()) {
        qryDetailLines_->post();
        if (!saveDocument())
            return false;
        rereadHeader();
    }
    // With an empty list there is no order for the other pages to show, so the change is refused
    // unless a new order is being added.
    if (From == tsList && To != tsList && qryMasterEntry_->state() != db::DataSetState::Insert
        && qryMaster_->isActive() && qryMaster_->isEmpty())
        return false;
    return true;
}

// Prepares the page just entered: its menu entries, its locks and titles, and the control that
// takes the focus.
void TfrmPurchaseOrders::pageChangedTo(QWidget *Page)
{
    if (QAction *images = linksMenu()->findChild<QAction *>(QStringLiteral("mnuPurchaseLineImages")))
        images->setVisible(Page == tsLines);
    if (QAction *speed = linksMenu()->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder")))
        speed->setVisible(m_speedEntry && Page == tsLines);
    if (Page == tsList) {
        dropKeyCondition();
        // The list is read again if a header was posted since it was last shown; otherwise the
        // rows and the position stay as they are.
        if (m_headerPosted) {
            m_headerPosted = false;
            // Taken before the list is read again, to find a new order in it afterwards.
            const QVariant key = common::EntryText(qryMasterEntry_, QStringLiteral("SYSUNIQUEID"));
            qryMaster_->disableControls();
            common::RefreshDataSet(*qryMaster_, false, true, false);
            if (m_headerWasNew) {
                m_headerWasNew = false;
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
            }
            qryMaster_->enableControls();
        }
        DBView->setFocus();
    } else if (Page == tsDetail) {
        applyHeaderLocks();
        if (auto *date = component<QWidget>(QStringLiteral("dteOrderDate")))
            date->setFocus();
    } else if (Page == tsLines) {
        updateLinesCaption();
        // The batch entry buttons live on this page, so the rule is applied again on entering it.
        applyAllocationRule();
        core::scriptHost().CreateOrderScriptButtons(this, QStringLiteral("Info"),
                                                    QStringLiteral("Purchase Orders Lines"), nullptr);
        LineTools->RefreshLineInformation();
        // Where a script is set up for the creation action, no first line is started
        // automatically.
        if (!core::scriptHost().HasSystemActionScript(kCreationAction))
            LineAddTimer.start();
    }
}

bool TfrmPurchaseOrders::eventFilter(QObject *watched, QEvent *event)
{
    // "Common Text" over the order notes while they take the focus.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(watched)) {
        // A read-only memo is not offered the text, but losing the focus takes the offer away in
        // either case, so it can't stay behind if the memo became read-only meanwhile.
        if (event->type() == QEvent::FocusIn && !memo->isReadOnly())
            common::CommonTextMouseEnter(memo);
        else if (event->type() == QEvent::FocusOut)
            common::CommonTextMouseLeave(memo);
    }
    // The event is passed on, so the memo still handles its focus itself.
    return TDocumentScreen::eventFilter(watched, event);
}

void TfrmPurchaseOrders::closeEvent(QCloseEvent *event)
{
    // Stopped before the base class runs, which may take time or ask something: a question about
    // prices or a new line must not appear on a closing screen. If the close is refused, the
    // timers stay stopped until the next supplier change or visit to the lines.
    SupplierChangeTimer.stop();
    LineAddTimer.stop();
    TDocumentScreen::closeEvent(event);
    // The panels are hidden once the close is certain; a refused close leaves an open panel where
    // it was.
    if (event->isAccepted())
        for (ui::TPopupPanel *panel : {pnlAdditionalSupplier, pnlAdditionalDelivery})
            if (panel)
                panel->hide();
}

// Opens the order that the current allocation row points to, by its type and reference. Does
// nothing while the allocations are closed or empty.
void TfrmPurchaseOrders::GotoOrder()
{
    db::SqlDataSet *rows = qryLineAllocations_;
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    core::RunHandler([rows] {
        GotoAllocationOrder(text(*rows, "ALLOCATIONTYPE"), text(*rows, "ALLOCATIONREFERENCE"));
    });
}

// ------------------------------------------------------------ opening

void ShowPurchaseOrder(const QString &OrderNumber, bool LatestGenerated)
{
    // Must be set before the screen is opened, because formShow reads it during the opening.
    openRequest() = {OrderNumber, LatestGenerated};
    // Pending edits keep the screen as it is; a new screen opens the order
    // as it is shown.
    bool created = false;
    // A newly created screen has already opened the order through formShow, so opening it again
    // here would read it twice.
    if (!documents::TDocumentScreen::openScreen(frmPurchaseOrders, &created) || created)
        return;
    // The screen was open already and was free to move, so the order is opened directly; a blank
    // number just brings the screen up.
    if (!OrderNumber.trimmed().isEmpty())
        frmPurchaseOrders->openOrder(OrderNumber);
}

void RegisterPurchaseOrderScreens()
{
    // Makes the screen reachable by name, with the order number and the latest-generated flag as
    // arguments. value() gives an empty variant for a missing one, so a call without arguments
    // opens the screen with no order and no filter.
    core::RegisterOpenRoutine(QStringLiteral("ShowPurchaseOrder"), [](const QVariantList &args) {
        ShowPurchaseOrder(args.value(0).toString(), args.value(1).toInt() != 0);
        return QVariant();
    });
}

} // namespace purchasing
