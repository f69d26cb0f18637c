/*
 * Runs the purchase shipment screen: a list of shipments, a header with its orders, charges and
 * sub-charges, and the shipment lines with their allocations. shipmentSpec declares the tables,
 * columns and status rules to the document base class, and the constructor then adds the controls,
 * commands and dataset handlers that the declaration does not cover. Derived values such as the
 * landed cost are kept by the database, so after a stored change the screen reads the header and
 * lines again instead of calculating them. The toolbar commands first look at the page and tab in
 * front to decide which dataset they serve, and hand over to the base class when none of the
 * special cases applies. Most enabling of controls follows from the shipment's status, with a
 * closed shipment locked against changes.
 */
#include "purchasing/frmpurchaseshipments.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "documents/document.h"
#include "documents/documentservices.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"
#include "platform/ui/windowfit.h"
#include "purchasing/shipmentallocations.h"
#include "purchasing/shipmentreceipt.h"
#include "purchasing/shipmentrules.h"
#include "purchasing/supplierunits.h"
#include "reporting/emailroutines.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace purchasing {

namespace {

using namespace ui;

// The one open screen, set by its constructor. A QPointer turns null by itself when the widget is
// destroyed, so the functions at the end of the file can test it to learn whether a screen exists.
QPointer<TfrmPurchaseShipments> frmPurchaseShipments;

const QString kShipmentNumber = QStringLiteral("SHIPMENTNUMBER");
const QString kShipmentStatus = QStringLiteral("SHIPMENTSTATUS");
// The four guards of the line conversions: while one field of a pair sets
// the other, the other's change does not set the first back.
const QString kSupplierQtyGuard = QStringLiteral("supplier qty");
const QString kReceiptQtyGuard = QStringLiteral("receipt qty");
const QString kSupplierPriceGuard = QStringLiteral("supplier price");
const QString kReceiptPriceGuard = QStringLiteral("receipt price");

// The detail tabs whose datasets Add, Save, Cancel and Delete serve.
const QString kTabOrders = QStringLiteral("tsPurchaseOrders");
// These names must equal the page names in kShipmentHeader, because detailTab returns the current
// page's object name and the commands compare it with them. A page renamed in one place only would
// lose its Add, Save, Cancel and Delete handling.
const QString kTabCharges = QStringLiteral("tsShipmentCharges");
const QString kTabSubCharges = QStringLiteral("tsSubCharges");

// The header columns the database keeps: never written by the screen.
QStringList shipmentDerivedFields()
{
    QStringList f{kShipmentNumber, QStringLiteral("ORDERNETTVALUE"), QStringLiteral("LOCALORDERNETTVALUE"),
                  QStringLiteral("LOCALCHARGESNETTVALUE"), QStringLiteral("LOCALSHIPMENTNETTVALUE"),
                  QStringLiteral("CHARGESOUTOFBALANCE")};
    // Each charge slot has three derived columns. Slot 2, for example, adds CHARGEVALUE2,
    // CHARGELINEVALUE2 and CHARGEDIFFVALUE2 to the fields the screen leaves alone.
    for (int n = 1; n <= kShipmentChargeSlots; ++n)
        f << QStringLiteral("CHARGEVALUE%1").arg(n) << QStringLiteral("CHARGELINEVALUE%1").arg(n)
          << QStringLiteral("CHARGEDIFFVALUE%1").arg(n);
    return f;
}

db::Decimal shipmentDecimal(db::DataSet &Row, const QString &Field)
{
    return documents::decimalValue(Row.fieldByName(Field).value());
}

// Builds the columns of the lines grid. Only RECEIPTQTY and RECEIPTUNITPRICE can be typed in; the
// other columns go through the ro helper, which marks them read-only.
QList<ColumnDecl> shipmentLineColumns()
{
    const auto ro = [](const QString &field, const QString &caption, int width) {
        ColumnDecl c{field, caption, width};
        c.readOnly = true;
        return c;
    };
    QList<ColumnDecl> c{ro("ORDERNUMBER", "Order No", 80),
                        ro("LINENUMBER", "Line No", 55),
                        ro("CODETYPE", "Type", 80),
                        ro("LINECODE", "Code", 100),
                        ro("LINEUNIT", "Unit", 45),
                        ro("ORDERQTY", "Order Qty", 70),
                        {"RECEIPTQTY", "Rec Qty", 70},
                        {"RECEIPTUNITPRICE", "Rec Unit Price", 95},
                        ro("LOCALRECEIPTUNITPRICE", "Local Rec Price", 100)};
    for (int n = 1; n <= kShipmentChargeSlots; ++n) {
        ColumnDecl slot = ro(QStringLiteral("CHARGEVALUE%1").arg(n), QStringLiteral("Charge %1").arg(n), 70);
        // Charge columns start hidden because the slots in use differ from one shipment to the
        // next. SetChargeColumns shows and names the used ones when the lines page opens.
        slot.visible = false;
        c << slot;
    }
    c << ro("CHARGESUNITCOST", "Charges Unit Cost", 115) << ro("LANDEDUNITCOST", "Landed Unit Cost", 115)
      << ro("LINEDESCRIPTION", "Description", 160);
    return c;
}

// The control names here are also lookup keys: code further down finds edtSupplier, memNotes,
// grpValues, pcDetail and others by object name. Those lookups skip a missing control silently, so
// a rename here must be carried through the file. The pages for orders, charges and sub-charges
// have no groups because placeDetailRows puts their grids in later.
const FormSpec kShipmentHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpHeader", .columns = 3, .fields = {
            readOnlyField("edtShipmentNumber", "SHIPMENTNUMBER", "Shipment No"),
            editField("edtReference", "SHIPMENTREFERENCE", "Reference", 100),
            fieldOf(FieldKind::Date, "dteShipmentDate", "SHIPMENTDATE", "Shipment Date"),
            comboField("cbxShipmentStatus", "SHIPMENTSTATUS", "Status", ""),
            comboField("cbxPrintStatus", "PRINTSTATUS", "Print Status", "PRINT_STATUS"),
            lookupField("edtTrackingCode", "WORKFLOWSTATUS", "Tracking Code", 1135),
            lookupField("edtShipmentType", "SHIPMENTTYPE", "Shipment Type", 1136),
            lookupField("edtShippingMethod", "SHIPMENTMETHOD", "Shipping Method", 1020),
            checkField("chkSingleSupplier", "SINGLESUPPLIERSHIPMENT", "This Shipment is for a single Supplier"),
            lookupField("edtSupplier", "SUPPLIER", "Supplier", 1001)}},
        {.name = "grpValues", .caption = "Values", .columns = 2, .fields = {
            readOnlyField("edtForeignValue", "ORDERNETTVALUE", "Foreign Value"),
            readOnlyField("edtOrderValue", "LOCALORDERNETTVALUE", "Local Value"),
            readOnlyField("edtChargesValue", "LOCALCHARGESNETTVALUE", "Charges Local Value"),
            readOnlyField("edtTotalLandedCost", "LOCALSHIPMENTNETTVALUE", "Total Landed Cost"),
            readOnlyField("edtOutOfBalance", "CHARGESOUTOFBALANCE", "Number of Charges Out of Balance")}},
        {.name = "grpNote", .fields = {fieldOf(FieldKind::Label, "lblBalanceNote", QString(), kChargesBalanceNote)}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcDetail", .groups = {{.name = "grpNotes", .fields = {
        fieldOf(FieldKind::Memo, "memNotes", "SHIPMENTNOTES")}}}},
    {.name = "tsPurchaseOrders", .caption = "Purchase Orders", .tabs = "pcDetail", .groups = {}},
    {.name = "tsShipmentCharges", .caption = "Shipment Charges", .tabs = "pcDetail", .groups = {}},
    {.name = "tsSubCharges", .caption = "Sub Charges", .tabs = "pcDetail", .groups = {}},
    {.name = "tsShipmentInfo", .caption = "Shipment Info", .tabs = "pcDetail", .groups = {{.name = "grpShipmentInfo",
        .columns = 2, .fields = {
            fieldOf(FieldKind::Date, "dteDepartureDate", "SHIPMENTDEPARTUREDATE", "Depature Date"),
            fieldOf(FieldKind::Date, "dteETADate", "SHIPMENTETADATE", "ETA Date"),
            fieldOf(FieldKind::Date, "dteArrivalDate", "SHIPMENTARRIVALDATE", "Actual Arrival Date"),
            editField("edtDocumentReference", "DOCUMENTREFERENCE", "Shipping Document Reference", 100),
            editField("edtDeparturePort", "DEPARTUREPORT", "Departure Port", 100),
            editField("edtArrivalPort", "ARRIVALPORT", "Arrival Port", 100),
            checkField("chkCreatePurchaseInvoice", "CREATEPURCHASEINVOICE",
                       "Create Purchase Invoices for all Receipts on Posting"),
            checkField("chkInsertChargeLines", "INSERTSHIPMENTCHARGELINES",
                       "Insert Shipment Charges as Purchase receipt Lines")}}}},
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcDetail", .groups = {{.fields = {
        fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", QString())}}}}}};

} // namespace

// ------------------------------------------------------------ declaration

documents::DocumentScreenSpec TfrmPurchaseShipments::shipmentSpec()
{
    // The base class constructor receives this declaration before the screen's own constructor
    // body runs, so nothing in it may depend on the screen's members. That is why the hooks below
    // work only from the dataset or code passed to them.
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("PURCHASESHIPMENTS");
    d.document.record.headerReadOnlyFields = shipmentDerivedFields();
    d.statusField = kShipmentStatus;
    documents::DocumentLinesDecl lines{.dataSet = "qryDetailLines_", .table = "PURCHASESHIPMENTLINES",
                                       .linkField = "SHIPMENTNUMBER", .orderBy = "ORDERNUMBER, LINENUMBER",
                                       .columns = shipmentLineColumns(), .firstEntryPage = "tsReceipts",
                                       .firstEntryCaption = "Receipts"};
    lines.frameCaption = [](db::DataSet &h) {
        return ShipmentLinesCaption(h.fieldByName(kShipmentNumber).asString(), h.fieldByName(kShipmentStatus).asString());
    };
    d.lines = lines;
    d.editableGroups = {"grpHeader", "grpNotes", "grpShipmentInfo", "grpLineEntry", "grpSuppliers"};
    // On a closed shipment the listed datasets become read-only as a group: lines, orders,
    // charges, sub-charges and line allocations. A new dataset that the user can edit needs its
    // name here as well.
    d.statuses = {{.status = kShipmentClosed,
                   .readOnly = {"qryDetailLines_", "qryPurchaseOrders_", "qryShippingCharges", "qrySubCharges_",
                                "qryLineAllocations_"},
                   .editable = false}};
    d.listStatus = documents::DocumentListStatusDecl{.field = kShipmentStatus, .open = ShipmentUserStatuses(),
                                                     .closed = {kShipmentClosed}};
    d.commonTextMemos = {QStringLiteral("memNotes")};
    // Although it fills the totals hook, this function calculates nothing. It checks the
    // single-supplier flag against the supplier, shows the refusal text if there is one, and
    // throws db::Abort so that the operation that called it goes no further.
    d.totals = [](db::DataSet &header) {
        const QString refusal = ShipmentHeaderRefusal(db::variantBool(header.fieldByName("SINGLESUPPLIERSHIPMENT").value()),
                                                      header.fieldByName(QStringLiteral("SUPPLIER")).asString());
        if (!refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
            throw db::Abort();
        }
    };
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmPurchaseShipments");
    s.caption = QStringLiteral("Purchase Shipments");
    QList<ColumnDecl> columns = {{"SHIPMENTNUMBER", "Shipment No", 100}, {"SHIPMENTREFERENCE", "Reference", 260},
                                 {"SHIPMENTSTATUS", "Status", 100}, {"SHIPMENTDATE", "Shipment Date", 110},
                                 {"PRINTSTATUS", "Print Status", 100}};
    columns[0].footer = SummaryKind::Count;
    s.list = common::MasterList(QStringLiteral("PURCHASESHIPMENTS"),
                                QStringLiteral("select SHIPMENTNUMBER, SHIPMENTREFERENCE, SHIPMENTSTATUS, SHIPMENTDATE, "
                                               "PRINTSTATUS, SUPPLIER, SYSUNIQUEID from PURCHASESHIPMENTS "
                                               "order by SHIPMENTNUMBER"),
                                columns);
    // "is distinct from" treats null as an ordinary value, so a shipment without a status stays in
    // the list. A plain <> comparison would give null for it and drop the row.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Closed Status"),
                                     QStringLiteral("SHIPMENTSTATUS is distinct from 'Closed'"));
    s.detail = kShipmentHeader;
    s.codeField = kShipmentNumber;
    s.additionalModule = QStringLiteral("Purchase Shipments");
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("PurchaseOrders");
    s.reportsAction = QStringLiteral("acBTNPurchaseShipmentsReports");
    s.reportsMenu = QStringLiteral("pumnuPurchaseShipmentsReports");
    const auto asText = [](const QString &code) { return QVariantList{QStringLiteral("PurchaseShip"), code}; };
    // Each link turns the shipment number into the arguments of the routine it opens. Properties
    // passes it as an integer, where text that is not a number becomes 0; the others pass it as
    // text after the kind "PurchaseShip".
    s.links = {{.action = "acPurchaseShipmentProperties", .caption = "Properties",
                .routine = "ShowPurchaseShipProperties",
                .arguments = [](const QString &code) { return QVariantList{code.toLongLong()}; }},
               {.action = "acPurchaseShipmentDocuments", .caption = "Documents", .routine = "ViewDocuments",
                .arguments = asText},
               {.action = "acPurchaseShipmentImages", .caption = "Images", .routine = "ViewImages",
                .arguments = [](const QString &code) { return QVariantList{QStringLiteral("PurchaseShip"), code, 0, 0}; }},
               {.action = "acPurchaseShipmentHistoryNotes", .caption = "History Notes", .routine = "ShowHistoryNotes",
                .arguments = asText},
               {.action = "acSuppliers"},
               {.action = "acPurchaseReceipts"},
               {.action = "acPurchaseInvoice"}};
    // The purchase orders, charges and sub-charges of the shipment, each row
    // stored as it is posted.
    s.detailRows = {
        {.dataSet = "qryPurchaseOrders_", .table = "PURCHASESHIPMENTORDERS", .linkFields = {"SHIPMENTNUMBER"},
         .orderBy = "SYSUNIQUEID",
         .columns = {{"ORDERNUMBER", "Order No", 110, 1085},
                     {.field = "SUPPLIER", .caption = "Supplier", .width = 120, .readOnly = true},
                     {.field = "CURRENCYCODE", .caption = "Currency Code", .width = 90, .readOnly = true},
                     {"EXCHANGERATE", "Exchange Rate", 100},
                     {"ORDERDESCRIPTION", "Description", 300}},
         .frame = "gbPurchaseOrders", .caption = "Purchase Orders", .grid = "cxGridOrders", .view = "DBOrdersView",
         .placedByScreen = true},
        {.dataSet = "qryShippingCharges", .table = "PURCHASESHIPMENTCHARGES", .linkFields = {"SHIPMENTNUMBER"},
         .orderBy = "CHARGENUMBER",
         .columns = {{"CHARGECODE", "Charge Code", 110, 1047},
                     {"CHARGECAPTION", "Charge Caption", 100},
                     {"ALLOCATIONMETHOD", "Allocation Method", 110},
                     {"CHARGECOSTCENTRE", "Charge Cost Centre", 120, 1077},
                     {"CURRENCYCODE", "Currency Code", 90, 1137},
                     {"EXCHANGERATE", "Exchange Rate", 90},
                     {"CHARGEAMOUNT", "Charge Value", 100}},
         .frame = "gbShipmentCharges", .caption = "Shipment Charges", .grid = "cxGridCharges",
         .view = "DBChargesView", .placedByScreen = true},
        {.dataSet = "qrySubCharges_", .table = "PURCHASESHIPSUBCHARGES", .linkFields = {"SHIPMENTNUMBER", "CHARGENUMBER"},
         .orderBy = "SYSUNIQUEID",
         .columns = {{.field = "SHIPMENTCHARGECODE", .caption = "Charge Code", .width = 110, .readOnly = true},
                     {"CHARGECODE", "Sub Code", 110, 1047},
                     {"CHARGECAPTION", "Description", 260},
                     {"CHARGEAMOUNT", "Amount", 100}},
         .frame = "gbSubCharges", .caption = "Sub Charges", .grid = "cxGridSubCharges", .view = "DBSubChargesView",
         .follows = 1, .placedByScreen = true}};
    return d;
}

TfrmPurchaseShipments::TfrmPurchaseShipments(QWidget *parent) : TDocumentScreen(shipmentSpec(), parent)
{
    // Set before anything else so that the screen can be found through the pointer as soon as it
    // is being built. ShowPurchaseShipments relies on this, since openScreen does not hand the new
    // screen back to it.
    frmPurchaseShipments = this;
    // Room for a laptop's screen with its panel and the window's title bar.
    resize(1280, 680);
    qryDetailLines_ = documentLines();
    // The indexes are positions in the detailRows list of shipmentSpec: 0 orders, 1 charges, 2
    // sub-charges. placeDetailRows, the detailRowsView calls and the sub-charges' own "follows =
    // 1" use the same numbering, so reordering the list means changing all of them.
    qryPurchaseOrders_ = detailRows(0);
    qryShippingCharges = detailRows(1);
    qrySubCharges_ = detailRows(2);
    if (auto *status = component<ui::TDBComboBox>(QStringLiteral("cbxShipmentStatus")))
        status->setValues(ShipmentUserStatuses());
    // The allocation method is picked from a closed list, not typed freely. Its items come from a
    // service that may not be installed, hence the test before the call; without it the combo
    // simply gets no items here.
    if (auto *method = detailRowsView(1) ? detailRowsView(1)->columnByFieldName(QStringLiteral("ALLOCATIONMETHOD"))
                                         : nullptr) {
        method->properties.kind = ui::EditorKind::Combo;
        method->properties.dropDownListOnly = true;
        if (ui::formServices().domainValues)
            method->properties.items = ui::formServices().domainValues(QStringLiteral("SHIPMENT_ALLOCATION"));
    }
    placeDetailRows();
    buildLineEntry();
    buildChargeGroup();
    // The commands have to be registered before the code below looks up acDirectPrint and
    // acPurchaseShipmentsPosting in MasterActions. The print commands share one method and differ
    // only in the device index they pass.
    addScreenCommands(QStringLiteral("Purchasing"),
                      {{"acPrint", "Print", "Ctrl+Alt+P", [this] { PrintShipment(0); }},
                       {"acDirectPrint", "Print", "Ctrl+P", [this] { PrintShipment(2); }},
                       {"acDirectEmail", "Email", "Ctrl+E", [this] { PrintShipment(4); }},
                       {"acDirectScreen", "Screen", "Ctrl+S", [this] { PrintShipment(5); }},
                       {"acReApplyChanges", "ReApply Changes", "", [this] { ReApplyChanges(); }},
                       {"acPurchaseShipmentsPosting", "", "", [this] { ReceiveAndCloseShipment(*this); }}});
    if (ui::TAction *print = MasterActions->find(QStringLiteral("acDirectPrint")))
        if (ui::TActionStrip *strip = actionStrip())
            strip->addActionButton(print, QStringLiteral("btnPrint"));
    // The button beside the values it depends on.
    if (auto *values = findChild<QWidget *>(QStringLiteral("grpValues")); values && values->layout()) {
        // The button is tied to the action, so enabling or disabling acPurchaseShipmentsPosting in
        // UpdateShipmentControls or updateActions is what governs it.
        btnReceiveAndClose = ui::actionButton(values, QStringLiteral("btnReceiveAndClose"),
                                              MasterActions->find(QStringLiteral("acPurchaseShipmentsPosting")));
        values->layout()->addWidget(btnReceiveAndClose);
    }
    connect(chbxListStatus, &QCheckBox::toggled, this, [this](bool) { core::RunHandler([this] { updateActions(); }); });
    // Handlers are bound last, when the datasets, including the allocations created by
    // buildLineEntry, and the controls they touch have been set up.
    bindEvents();
    bindLineConversions();
}

TfrmPurchaseShipments::~TfrmPurchaseShipments() = default;

// Moves the grids of the detail rows onto their tabs. The declaration marks them placedByScreen,
// so this is where they get their position; a tab or frame that cannot be found is passed over.
void TfrmPurchaseShipments::placeDetailRows()
{
    const std::pair<const char *, int> places[] = {{"tsPurchaseOrders", 0}, {"tsShipmentCharges", 1},
                                                   {"tsSubCharges", 2}};
    for (const auto &[tab, index] : places) {
        auto *page = findChild<QWidget *>(QLatin1String(tab));
        QWidget *frame = detailRowsFrame(index);
        if (!page || !frame)
            continue;
        // A page declared without groups may have no layout yet. Constructing the layout with the
        // page as parent also installs it, so page->layout() is valid on the next statement.
        if (!page->layout())
            new QVBoxLayout(page);
        page->layout()->addWidget(frame);
    }
}

// Builds the entry area under the lines grid: the fields of the current line on the Receipts tab
// and its allocations on a second tab. The editors are bound to qryDetailLines_, so they follow
// the grid's current row.
void TfrmPurchaseShipments::buildLineEntry()
{
    QTabWidget *pages = lineEntryPages();
    if (!pages)
        return;
    pages->setMinimumHeight(197);
    QWidget *receipts = pages->findChild<QWidget *>(QStringLiteral("tsReceipts"));
    ui::TFormBuilder lineForm(qryDetailLines_);
    QList<FieldSpec> charges;
    // The editors and labels carry the slot number in their names, such as edtChargeValue3 and
    // lblCharge3. SetChargeColumns composes the same names to show, hide and caption them.
    for (int n = 1; n <= kShipmentChargeSlots; ++n)
        charges << labelled(editField(QStringLiteral("edtChargeValue%1").arg(n), QStringLiteral("CHARGEVALUE%1").arg(n),
                                      QStringLiteral("Charge %1").arg(n)),
                            QStringLiteral("lblCharge%1").arg(n));
    const FormSpec entry{QList<PageSpec>{{.name = "pnlLineEntry", .groups = {
        {.name = "grpLineEntry", .columns = 4, .fields = {
            readOnlyField("edtLineOrderNumber", "ORDERNUMBER", "Order No"),
            readOnlyField("edtLineCode", "LINECODE", "Code"),
            editField("edtLineDescription", "LINEDESCRIPTION", "Description", 255),
            readOnlyField("edtLineUnit", "LINEUNIT", "Unit"),
            readOnlyField("edtLineOrderQty", "ORDERQTY", "Order Qty"),
            readOnlyField("edtLineOrderPrice", "ORDERUNITPRICE", "Order Unit Price"),
            editField("edtReceiptQty", "RECEIPTQTY", "Rec Qty"),
            editField("edtReceiptPrice", "RECEIPTUNITPRICE", "Rec Unit Price"),
            readOnlyField("edtLocalReceiptPrice", "LOCALRECEIPTUNITPRICE", "Local Rec Price"),
            editField("edtUnitWeight", "LINEUNITWEIGHT", "Unit Weight"),
            editField("edtUnitVolume", "LINEUNITVOLUME", "Unit Volume"),
            editField("edtDutyPercent", "LINEDUTYPERCENT", "Duty %"),
            readOnlyField("edtChargesUnitCost", "CHARGESUNITCOST", "Charges Unit Cost"),
            readOnlyField("edtLandedUnitCost", "LANDEDUNITCOST", "Landed Unit Cost"),
            {.name = "edtRequiredDate", .field = "REQUIREDDATE", .kind = FieldKind::Date, .caption = "Required Date",
             .readOnly = true}}},
        {.name = "grpLineCharges", .caption = "Charges", .columns = 5, .fields = charges},
        {.name = "grpSuppliers", .caption = "Suppliers", .columns = 5, .fields = {
            readOnlyField("edtSupplierCode", "SUPPLIERCODE", "Supplier Code"),
            readOnlyField("edtSupplierUnit", "SUPPLIERUNIT", "Supplier Unit"),
            editField("edtSupplierQty", "SUPPLIERQTY", "Supplier Qty"),
            editField("edtSupplierPrice", "SUPPLIERUNITPRICE", "Supplier Unit Price"),
            readOnlyField("edtSupplierConversion", "SUPPLIERCONVERSION", "Conversion")}}}}}};
    // The cast is not checked at run time, so the Receipts page must keep a box layout.
    if (receipts)
        lineForm.build(entry, static_cast<QBoxLayout *>(receipts->layout()));
    // The allocations of the line: where its goods go when received.
    auto *allocations = new QWidget(pages);
    allocations->setObjectName(QStringLiteral("tsAllocations"));
    new QVBoxLayout(allocations);
    // Creates the member that actionDataSet and allocationRowCommand later use. The latter casts
    // it back to AllocationDataSet, so a dataset of another type here would leave the allocation
    // commands without effect.
    qryLineAllocations_ = NewAllocationDataSet(QStringLiteral("PURCHASESHIPMENTLALLOC"), {}, this);
    AttachShipmentAllocations(this, allocations);
    pages->addTab(allocations, QStringLiteral("Allocations"));
    // Entering or leaving edit on an allocation changes which commands make sense, so the toolbar
    // is worked out again at each change of state.
    connect(qryLineAllocations_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
    // Unit prices and costs as the lines store them (to four decimals, not
    // the company's money places: a landed cost of 1.4652 is not 1.47), and
    // quantities without the stored zeros after the point.
    for (const char *name : {"edtLineOrderPrice", "edtReceiptPrice", "edtLocalReceiptPrice", "edtChargesUnitCost",
                             "edtLandedUnitCost", "edtSupplierPrice"})
        common::ShowUnitAmountAsStored(findChild<ui::TDBEdit *>(QLatin1String(name)), kShipmentUnitDecimals);
    // Quantities show up to six decimals and only as many as they need: a stored 12.500000 appears
    // as 12.5.
    for (const char *name : {"edtLineOrderQty", "edtReceiptQty", "edtSupplierQty", "edtSupplierConversion"})
        if (auto *edit = findChild<ui::TDBEdit *>(QLatin1String(name)))
            edit->displayMask = QStringLiteral("#,0.######");
    // The supplier's units mean something only for a line that has a supplier code. The group is
    // shown or hidden each time another line becomes current, and a code made only of blanks
    // counts as none.
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] {
        if (auto *suppliers = findChild<QWidget *>(QStringLiteral("grpSuppliers")))
            suppliers->setVisible(!common::EntryText(qryDetailLines_, QStringLiteral("SUPPLIERCODE")).trimmed().isEmpty());
    });
}

// Builds the table of charge totals under the lines. Row 0 holds the headings and row n belongs to
// charge slot n, with the caption in column 0 and the total, applied and difference values in
// columns 1 to 3.
void TfrmPurchaseShipments::buildChargeGroup()
{
    if (!tsLines || !tsLines->layout())
        return;
    grpCharges = new QGroupBox(QStringLiteral("Charges"), tsLines);
    grpCharges->setObjectName(QStringLiteral("grpCharges"));
    auto *grid = new QGridLayout(grpCharges);
    const char *heads[] = {"Total Cost", "Applied Cost", "Cost Diff"};
    for (int i = 0; i < 3; ++i)
        grid->addWidget(new QLabel(QLatin1String(heads[i]), grpCharges), 0, i + 1);
    for (int n = 1; n <= kShipmentChargeSlots; ++n) {
        auto *label = new QLabel(QStringLiteral("Charge %1").arg(n), grpCharges);
        label->setObjectName(QStringLiteral("lblSlot%1").arg(n));
        grid->addWidget(label, n, 0);
        const QString names[] = {QStringLiteral("CHARGEVALUE%1"), QStringLiteral("CHARGELINEVALUE%1"),
                                 QStringLiteral("CHARGEDIFFVALUE%1")};
        for (int i = 0; i < 3; ++i) {
            auto *value = new QLabel(grpCharges);
            // The label is named after the header field it shows, for example lblCHARGEDIFFVALUE2.
            // It is a plain label without a data binding, so its text changes only when
            // SetChargeColumns fills it.
            value->setObjectName(QStringLiteral("lbl") + names[i].arg(n));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(90);
            grid->addWidget(value, n, i + 1);
        }
    }
    btnReApply = new QPushButton(QStringLiteral("ReApply Changes"), grpCharges);
    btnReApply->setObjectName(QStringLiteral("btnReApply"));
    grid->addWidget(btnReApply, 0, 4);
    // The click goes through the registered command instead of calling ReApplyChanges directly, so
    // the button and the menu entry take the same path.
    connect(btnReApply, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acReApplyChanges")); }); });
    // Stays hidden until SetChargeColumns finds that the shipment has a charge.
    grpCharges->setVisible(false);
    static_cast<QBoxLayout *>(tsLines->layout())->addWidget(grpCharges);
}

void TfrmPurchaseShipments::bindEvents()
{
    // Adds a handler to an event without losing the one already there. The earlier handler is
    // copied into the new one and runs first; if it throws, the added part does not run. A plain
    // assignment, as used for onFieldChange below, replaces the earlier handler instead.
    const auto chained = [](std::function<void(db::DataSet &)> &slot, std::function<void(db::DataSet &)> more) {
        slot = [before = slot, more](db::DataSet &ds) {
            if (before)
                before(ds);
            more(ds);
        };
    };
    chained(qryMasterEntry_->onNewRecord, [this](db::DataSet &h) {
        // Remembered until ReApplyChanges runs, which then refreshes the list once for the new
        // shipment.
        m_newShipment = true;
        h.fieldByName(QStringLiteral("PRINTSTATUS")).setValue(QStringLiteral("Not Printed"));
        // An empty QTime beside a valid date makes Qt use midnight, so the default is the start of
        // today and not the present moment.
        h.fieldByName(QStringLiteral("SHIPMENTDATE")).setValue(QDateTime(QDate::currentDate(), QTime()));
        h.fieldByName(kShipmentStatus).setValue(kShipmentPlanned);
    });
    // A new shipment joins the list at once, so that the header follows
    // its own row (and re-reads the number the database gave it).
    chained(qryMasterEntry_->afterPost, [this](db::DataSet &h) {
        const QVariant key = h.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        // When the list already stands on the posted shipment there is nothing to bring in, and an
        // ordinary save ends here.
        if (common::EntryText(qryMaster_, QStringLiteral("SYSUNIQUEID")) == db::variantText(key))
            return;
        // The refresh waits for the event loop because it moves the list, and with it the header,
        // while the header's post is still on the stack. The key is captured by value, so the
        // right row is found even if the header has moved on by then.
        QTimer::singleShot(0, this, [this, key] {
            core::RunHandler([this, key] {
                common::RefreshDataSet(*qryMaster_, false, false, false);
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
                UpdateShipmentControls();
            });
        });
    });
    // The screen's own checks come first so that a refusal keeps the row
    // in edit with nothing written.
    chained(qryShippingCharges->beforePost, [](db::DataSet &c) {
        // A refused charge shows its reason and throws db::Abort, which ends the post and leaves
        // the row for the user to correct.
        const QString refusal = ShipmentChargeRefusal(c.fieldByName(QStringLiteral("CHARGECODE")).asString(),
                                                      shipmentDecimal(c, QStringLiteral("CHARGEAMOUNT")));
        if (!refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
            throw db::Abort();
        }
    });
    chained(qryShippingCharges->onNewRecord, [](db::DataSet &c) {
        const QString method = DefaultShipmentChargesMethod();
        if (!method.isEmpty())
            c.fieldByName(QStringLiteral("ALLOCATIONMETHOD")).setValue(method);
    });
    // A new sub-charge takes its parent's key and code from the charge that is current at that
    // moment. This needs a charge row to exist, which acAddExecute checks before it appends.
    chained(qrySubCharges_->onNewRecord, [this](db::DataSet &s) {
        s.fieldByName(QStringLiteral("HEADERSYSUNIQUEID"))
            .setValue(qryShippingCharges->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        s.fieldByName(QStringLiteral("SHIPMENTCHARGECODE"))
            .setValue(qryShippingCharges->fieldByName(QStringLiteral("CHARGECODE")).value());
    });
    chained(qryPurchaseOrders_->beforePost, [this](db::DataSet &r) {
        // The check receives the shipment, the order number and the row's own key, so it has what
        // it needs to tell this row from others that hold the same order.
        const QString refusal = ShipmentOrderRefusal(shipmentNumber(), r.fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
                                                     r.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        if (!refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
            throw db::Abort();
        }
    });
    qryPurchaseOrders_->onFieldChange = [this](db::DataSet &r, db::Field &f) { orderFieldChanged(r, f); };
    qryShippingCharges->onFieldChange = [this](db::DataSet &r, db::Field &f) { chargeFieldChanged(r, f); };
    qrySubCharges_->onFieldChange = [](db::DataSet &r, db::Field &f) {
        // Only a change of the sub-charge code has an effect: its description is looked up and
        // replaces the caption, including one the user typed earlier. Changes to other fields pass
        // through.
        if (f.name() == QLatin1String("CHARGECODE"))
            r.fieldByName(QStringLiteral("CHARGECAPTION"))
                .setValue(core::GetSQLFieldAsString(QStringLiteral("DESCRIPTORMASTER where DESCRIPTORCODE = :C"),
                                                    QStringLiteral("DESCRIPTORDESCRIPTION"),
                                                    {{QStringLiteral("C"), f.asString()}}));
    };
    // What the database did with a stored order or charge shows at once.
    for (db::SqlDataSet *set : {qryPurchaseOrders_, qryShippingCharges, qrySubCharges_}) {
        // Storing or deleting any of these rows can alter derived values on the header and the
        // lines. One shared handler reads both again, whichever of the datasets changed.
        chained(set->afterPost, [this](db::DataSet &) { core::RunHandler([this] { readAfterRowChange(); }); });
        chained(set->afterDelete, [this](db::DataSet &) { core::RunHandler([this] { readAfterRowChange(); }); });
    }
}

// Fills in what an order row can take from elsewhere. A new order number copies the supplier,
// currency and description from the purchase order, and a new currency code sets the exchange
// rate.
void TfrmPurchaseShipments::orderFieldChanged(db::DataSet &Row, db::Field &Field)
{
    if (Field.name() == QLatin1String("ORDERNUMBER")) {
        core::AssignFieldsFromLookup(Row, QStringLiteral("PURCHASEHEADER"),
                                     QStringLiteral("SUPPLIER=SUPPLIER,CURRENCYCODE=CURRENCYCODE,"
                                                    "ORDERDESCRIPTION=ORDERDESCRIPTION"),
                                     QStringLiteral("ORDERNUMBER"), Field.asString());
    } else if (Field.name() == QLatin1String("CURRENCYCODE")) {
        // The rate is the one for the shipment date in the header at this moment. A later change
        // of that date does not come through this handler, so the stored rate stays as it was
        // until the currency changes again.
        const QDateTime date = qryMasterEntry_->fieldByName(QStringLiteral("SHIPMENTDATE")).value().toDateTime();
        Row.fieldByName(QStringLiteral("EXCHANGERATE"))
            .setValue(QVariant::fromValue(items::GetExchangeRate(Field.asString(), date)));
    }
}

// The counterpart of orderFieldChanged for charges. A new charge code replaces both caption and
// cost centre, so values typed by hand last only until the code is changed; a new currency code
// sets the rate for the shipment date.
void TfrmPurchaseShipments::chargeFieldChanged(db::DataSet &Row, db::Field &Field)
{
    if (Field.name() == QLatin1String("CHARGECODE")) {
        Row.fieldByName(QStringLiteral("CHARGECAPTION")).setValue(ShipmentChargeCaptionFor(Field.asString()));
        Row.fieldByName(QStringLiteral("CHARGECOSTCENTRE"))
            .setValue(core::GetSQLFieldAsString(QStringLiteral("DESCRIPTORMASTER where DESCRIPTORCODE = :C"),
                                                QStringLiteral("COSTCENTRECODE"), {{QStringLiteral("C"), Field.asString()}}));
    } else if (Field.name() == QLatin1String("CURRENCYCODE")) {
        const QDateTime date = qryMasterEntry_->fieldByName(QStringLiteral("SHIPMENTDATE")).value().toDateTime();
        Row.fieldByName(QStringLiteral("EXCHANGERATE"))
            .setValue(QVariant::fromValue(items::GetExchangeRate(Field.asString(), date)));
    }
}

// Keeps our quantity and price in step with the supplier's on the current line. Say 10 is typed in
// SUPPLIERQTY: its guard is raised and RECEIPTQTY is written, which fires this handler again. The
// RECEIPTQTY branch then sees the guard and does nothing, so the typed 10 stays. Without the guard
// the value would be converted back, and rounding could alter it.
void TfrmPurchaseShipments::bindLineConversions()
{
    qryDetailLines_->onFieldChange = [this](db::DataSet &l, db::Field &f) {
        const QString name = f.name();
        const db::Decimal c = shipmentDecimal(l, QStringLiteral("SUPPLIERCONVERSION"));
        // The shipment line keeps our side in RECEIPTQTY / RECEIPTUNITPRICE.
        const auto apply = [&](SupplierUnitChange changed, const char *target) {
            // The values are listed by position, so their order must match the members of
            // SupplierUnitValues: our quantity, supplier quantity, our price, supplier price.
            SupplierUnitValues v{shipmentDecimal(l, QStringLiteral("RECEIPTQTY")),
                                 shipmentDecimal(l, QStringLiteral("SUPPLIERQTY")),
                                 shipmentDecimal(l, QStringLiteral("RECEIPTUNITPRICE")),
                                 shipmentDecimal(l, QStringLiteral("SUPPLIERUNITPRICE"))};
            v = ApplySupplierUnitChange(v, c, changed);
            const QLatin1String t(target);
            // Picks the one converted value that belongs to the target field; only that field is
            // written. The last branch takes every name not tested before it, so a new target
            // needs its own test.
            const db::Decimal &result = t == QLatin1String("RECEIPTQTY")         ? v.OurQty
                                        : t == QLatin1String("SUPPLIERQTY")      ? v.SupplierQty
                                        : t == QLatin1String("RECEIPTUNITPRICE") ? v.OurPrice
                                                                                 : v.SupplierPrice;
            l.fieldByName(t).setValue(QVariant::fromValue(result));
        };
        if (name == QLatin1String("SUPPLIERQTY") && !guarded(kReceiptQtyGuard)) {
            // The guard lasts as long as this scope object, so it is also released when the
            // conversion or the write throws. Each branch raises the guard of the field that was
            // typed and tests the guard of its partner.
            const documents::GuardScope g(guards(), {kSupplierQtyGuard});
            apply(SupplierUnitChange::SupplierQty, "RECEIPTQTY");
        } else if (name == QLatin1String("RECEIPTQTY") && !guarded(kSupplierQtyGuard)) {
            const documents::GuardScope g(guards(), {kReceiptQtyGuard});
            apply(SupplierUnitChange::OurQty, "SUPPLIERQTY");
        } else if (name == QLatin1String("SUPPLIERUNITPRICE") && !guarded(kReceiptPriceGuard)) {
            const documents::GuardScope g(guards(), {kSupplierPriceGuard});
            apply(SupplierUnitChange::SupplierPrice, "RECEIPTUNITPRICE");
        } else if (name == QLatin1String("RECEIPTUNITPRICE") && !guarded(kSupplierPriceGuard)) {
            const documents::GuardScope g(guards(), {kReceiptPriceGuard});
            apply(SupplierUnitChange::OurPrice, "SUPPLIERUNITPRICE");
        }
    };
}

// ------------------------------------------------------------ state

qint64 TfrmPurchaseShipments::shipmentNumber() const
{
    // Empty or non-numeric text converts to 0, which is how a shipment without a number shows.
    // Callers treat 0 and below as "no stored shipment".
    return common::EntryText(qryMasterEntry_, kShipmentNumber).toLongLong();
}

bool TfrmPurchaseShipments::closed() const
{
    return status() == kShipmentClosed;
}

// Tells whether the shipment can be received and closed. A new shipment that has not been stored
// is ruled out first; the remaining decision rests on the status, the total landed cost and the
// number of charges out of balance.
bool TfrmPurchaseShipments::canReceive() const
{
    if (shipmentNumber() <= 0 || qryMasterEntry_->state() == db::DataSetState::Insert)
        return false;
    return ShipmentCanBeReceived(status(), shipmentDecimal(*qryMasterEntry_, QStringLiteral("LOCALSHIPMENTNETTVALUE")),
                                 qryMasterEntry_->fieldByName(QStringLiteral("CHARGESOUTOFBALANCE")).value());
}

// Gives the object name of the detail tab in front, or an empty string when there is none. An
// empty name matches none of the tab constants, so callers then fall back to their general case.
QString TfrmPurchaseShipments::detailTab() const
{
    auto *tabs = findChild<QTabWidget *>(QStringLiteral("pcDetail"));
    return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
}

// Sets the controls that depend on the header's values, not on the page in front. Everything is
// worked out afresh from the current row, so it may be called at any time and as often as needed.
void TfrmPurchaseShipments::UpdateShipmentControls()
{
    const bool isClosed = closed();
    // The supplier can be entered only while the shipment is open and flagged as being for a
    // single supplier.
    if (auto *supplier = findChild<QWidget *>(QStringLiteral("edtSupplier")))
        supplier->setEnabled(!isClosed && common::EntryFlag(qryMasterEntry_, QStringLiteral("SINGLESUPPLIERSHIPMENT")));
    for (const char *name : {"memNotes", "btnReApply"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(!isClosed);
    // A closed shipment, or a header with no current row, has nothing to apply again.
    if (ui::TAction *reapply = MasterActions->find(QStringLiteral("acReApplyChanges")))
        reapply->setEnabled(!isClosed && qryMasterEntry_->recNo() >= 0);
    if (ui::TAction *receive = MasterActions->find(QStringLiteral("acPurchaseShipmentsPosting")))
        receive->setEnabled(canReceive());
}

void TfrmPurchaseShipments::statusApplied(const QString &Status)
{
    // The status is read from the screen itself by UpdateShipmentControls, so the argument is not
    // needed.
    Q_UNUSED(Status);
    UpdateShipmentControls();
}

void TfrmPurchaseShipments::recordShown()
{
    // The base class goes first, so that the controls are set after its own work on the newly
    // shown record and not overruled by it.
    TDocumentScreen::recordShown();
    UpdateShipmentControls();
}

void TfrmPurchaseShipments::fieldChanged(db::Field &field)
{
    // The fields tested after this call are those UpdateShipmentControls depends on, directly or
    // through canReceive. A new condition there needs its field added to the test.
    TDocumentScreen::fieldChanged(field);
    // The supplier may be typed exactly while the shipment is for one.
    if (field.name() == QLatin1String("SINGLESUPPLIERSHIPMENT") || field.name() == QLatin1String("SHIPMENTSTATUS") ||
        field.name() == QLatin1String("LOCALSHIPMENTNETTVALUE") || field.name() == QLatin1String("CHARGESOUTOFBALANCE"))
        UpdateShipmentControls();
}

void TfrmPurchaseShipments::updateActions()
{
    // The base class sets the general state of the actions, and the rest of the method adjusts it.
    // Called the other way round, the base could undo the settings made here.
    TDocumentScreen::updateActions();
    const bool isClosed = closed();
    QWidget *page = pcMaster->currentWidget();
    const QString tab = detailTab();
    ui::TAction *del = MasterActions->find(QStringLiteral("acDelete"));
    ui::TAction *save = MasterActions->find(QStringLiteral("acSave"));
    ui::TAction *add = MasterActions->find(QStringLiteral("acAdd"));
    // On the detail page Delete is offered only on the tabs that hold rows, so it cannot be
    // started from Notes or Shipment Info. It may be enabled on a tab with no rows;
    // acDeleteExecute tests for that itself.
    if (page == tsDetail && del)
        del->setEnabled(!isClosed && (tab == kTabOrders || tab == kTabCharges || tab == kTabSubCharges));
    if (page == tsLines && del)
        del->setEnabled(!isClosed && qryDetailLines_->recordCount() > 0);
    // For a closed shipment Save is switched off everywhere but on the list, and Add on the lines
    // page. The list is left out because its commands are not about changing this shipment.
    if (isClosed && page != tsList) {
        if (save)
            save->setEnabled(false);
        if (add && page == tsLines)
            add->setEnabled(false);
    }
    if (ui::TAction *receive = MasterActions->find(QStringLiteral("acPurchaseShipmentsPosting")))
        receive->setEnabled(canReceive());
    // On the lines page Add serves the Allocations tab only. With the Receipts tab in front it is
    // disabled, whatever the base class decided.
    if (page == tsLines && add && lineEntryPages() &&
        lineEntryPages()->currentWidget() != findChild<QWidget *>(QStringLiteral("tsAllocations")))
        add->setEnabled(false);
}

void TfrmPurchaseShipments::RefreshAfterScript()
{
    UpdateShipmentControls();
    updateActions();
}

// ------------------------------------------------------------ pages

bool TfrmPurchaseShipments::pageChanging(QWidget *From, QWidget *To)
{
    Q_UNUSED(From);
    // Without a shipment in the list there is nothing to show on the detail or lines page, so the
    // change is refused. A header being inserted is let through, as it is not in the list yet.
    if ((To == tsDetail || To == tsLines) && qryMasterEntry_->state() != db::DataSetState::Insert && !common::DataSetHasRows(*qryMaster_))
        return false;
    // Every permitted change of page puts both sets of tabs back to their first one. The commands
    // depend on the tab in front, so after a page change they start from a known place.
    if (lineEntryPages())
        lineEntryPages()->setCurrentIndex(0);
    if (auto *tabs = findChild<QTabWidget *>(QStringLiteral("pcDetail")))
        tabs->setCurrentIndex(0);
    return true;
}

void TfrmPurchaseShipments::pageChangedTo(QWidget *Page)
{
    // The charge captions and totals are refreshed on entry to the lines page, since the charges
    // may have been changed on the detail page meanwhile.
    if (Page == tsLines)
        SetChargeColumns();
    else if (Page == tsDetail)
        UpdateShipmentControls();
    updateActions();
}

// Fits the lines page to the charges this shipment has. For each slot it sets the caption and
// visibility of the grid column, the entry field with its label, and the row in the charges group.
void TfrmPurchaseShipments::SetChargeColumns()
{
    const QList<ShipmentChargeSlot> chargeSlots = ShipmentChargeSlots(shipmentNumber());
    ui::TGridDBTableView *view = documentLinesView();
    for (const ShipmentChargeSlot &slot : chargeSlots) {
        const QString caption = ShipmentSlotCaption(slot);
        const int n = slot.number;
        if (view)
            if (ui::TGridColumn *c = view->columnByFieldName(QStringLiteral("CHARGEVALUE%1").arg(n))) {
                c->setVisible(slot.exists);
                c->setCaption(caption);
            }
        for (const QString &name : {QStringLiteral("lblCharge%1").arg(n), QStringLiteral("edtChargeValue%1").arg(n)})
            if (auto *w = findChild<QWidget *>(name))
                w->setVisible(slot.exists);
        if (auto *label = findChild<QLabel *>(QStringLiteral("lblCharge%1").arg(n)))
            label->setText(caption);
        if (auto *label = findChild<QLabel *>(QStringLiteral("lblSlot%1").arg(n))) {
            label->setText(caption);
            label->setVisible(slot.exists);
        }
        for (const QString &field : {QStringLiteral("CHARGEVALUE%1"), QStringLiteral("CHARGELINEVALUE%1"),
                                     QStringLiteral("CHARGEDIFFVALUE%1")})
            if (auto *value = findChild<QLabel *>(QStringLiteral("lbl") + field.arg(n))) {
                // The totals come from the header, although the first one has the same field name
                // as the line's grid column: CHARGEVALUE2 here is the header's value for slot 2.
                // Callers that changed stored data must read the header again before this runs.
                value->setText(common::EntryText(qryMasterEntry_, field.arg(n)));
                value->setVisible(slot.exists);
            }
    }
    // With no charge at all the whole group and its entry fields disappear, instead of leaving
    // empty frames behind.
    const bool any = AnyShipmentCharge(chargeSlots);
    if (grpCharges)
        grpCharges->setVisible(any);
    if (auto *group = findChild<QWidget *>(QStringLiteral("grpLineCharges")))
        group->setVisible(any);
}

// ------------------------------------------------------------ commands

db::SqlDataSet *TfrmPurchaseShipments::detailTabRows() const
{
    // A null result means that no row dataset is in front, either because another page is shown or
    // because the tab holds header fields. The commands then pass to the base class.
    if (pcMaster->currentWidget() != tsDetail)
        return nullptr;
    const QString tab = detailTab();
    if (tab == kTabOrders)
        return qryPurchaseOrders_;
    if (tab == kTabCharges)
        return qryShippingCharges;
    if (tab == kTabSubCharges)
        return qrySubCharges_;
    return nullptr;
}

bool TfrmPurchaseShipments::allocationRowsShown() const
{
    // The tab is tested together with the page, because the allocation tab can remain the current
    // one of its tab control while another page of the screen is in front.
    QTabWidget *pages = lineEntryPages();
    return pcMaster->currentWidget() == tsLines && pages && pages->currentWidget()
           && pages->currentWidget()->objectName() == QLatin1String("tsAllocations");
}

// Runs a command on the allocations when their tab is in front; 'a', 's', 'c' and 'd' stand for
// the add, save, cancel and delete methods that call it. The result tells the caller whether the
// command was dealt with here.
bool TfrmPurchaseShipments::allocationRowCommand(char Command)
{
    auto *rows = qobject_cast<AllocationDataSet *>(qryLineAllocations_);
    if (!allocationRowsShown() || !rows)
        return false;
    // On a closed shipment nothing is run, yet the method still returns true. Returning false
    // would let the caller carry on and apply the command to the line or the shipment.
    if (!closed())
        core::RunHandler([rows, Command] { RunAllocationRowCommand(*rows, Command); });
    updateActions();
    return true;
}

// Names the dataset the toolbar acts on, in the same order of preference as the commands:
// allocations, then the rows of the detail tab, then the base class's choice.
db::SqlDataSet *TfrmPurchaseShipments::actionDataSet() const
{
    if (allocationRowsShown())
        return qryLineAllocations_;
    if (db::SqlDataSet *rows = detailTabRows())
        return rows;
    return TDocumentScreen::actionDataSet();
}

void TfrmPurchaseShipments::acAddExecute()
{
    if (allocationRowCommand('a'))
        return;
    db::SqlDataSet *rows = detailTabRows();
    if (!rows) {
        TDocumentScreen::acAddExecute();
        updateActions();
        return;
    }
    core::RunHandler([this, rows] {
        if (closed())
            return;
        // A sub-charge belongs to a charge and copies its key on creation, so a charge has to be
        // there first. The user gets a message and no row is added.
        if (rows == qrySubCharges_ && !common::DataSetHasRows(*qryShippingCharges)) {
            core::ShowMessageDialog(kChargeFirst, core::MsgKind::Information, ui::BtnOK);
            return;
        }
        // The rows belong to a stored shipment: a pending header is saved
        // first.
        if (qryMasterEntry_->isEditing() && !postHeader())
            return;
        // Still no current header row, so there is no shipment for the new row to belong to.
        if (qryMasterEntry_->recNo() < 0)
            return;
        if (!rows->isActive())
            rows->open();
        // A row left in edit is posted before another is appended. If it is still in edit
        // afterwards, the post did not succeed, and the method stops so that the user's entry is
        // kept.
        if (rows->isEditing()) {
            common::PostDataSetWithRetry(*rows);
            if (rows->isEditing())
                return;
        }
        common::AppendDataSetRecord(*rows);
        // A new order row is its order number, typed at once.
        // (Once the grid has the row.)
        if (rows == qryPurchaseOrders_ && rows->state() == db::DataSetState::Insert)
            QTimer::singleShot(0, this, [this] {
                ui::TGridDBTableView *view = detailRowsView(0);
                ui::TGridColumn *order = view ? view->columnByFieldName(QStringLiteral("ORDERNUMBER")) : nullptr;
                // The timer fires after this method has returned, and the row may have been
                // cancelled or posted by then. The state is therefore tested again before the
                // editor is opened.
                if (!order || qryPurchaseOrders_->state() != db::DataSetState::Insert)
                    return;
                // The cell is found from the dataset's record position and the column's place
                // among the view's columns. A negative position is raised to 0 so that the index
                // stays valid.
                const QModelIndex at = view->model()->index(qMax(0, qryPurchaseOrders_->recNo()),
                                                            int(view->columns().indexOf(order)));
                view->setFocus();
                view->setCurrentIndex(at);
                view->edit(at);
            });
    });
    updateActions();
}

// Saves whatever is in front: an allocation, a row of a detail tab, or the document. On a detail
// tab the header is posted before the row, and a header that cannot be posted stops the row too.
void TfrmPurchaseShipments::acSaveExecute()
{
    if (allocationRowCommand('s'))
        return;
    if (db::SqlDataSet *rows = detailTabRows()) {
        core::RunHandler([this, rows] {
            if (qryMasterEntry_->isEditing() && !postHeader())
                return;
            if (rows->isEditing())
                common::PostDataSetWithRetry(*rows);
        });
        updateActions();
        return;
    }
    if (pcMaster->currentWidget() != tsLines) {
        TDocumentScreen::acSaveExecute();
        return;
    }
    // The field being typed in is committed before the save; the line
    // posted is then written with the header as the document's one save,
    // and both are read again as the database left them.
    if (auto *save = findChild<QWidget *>(QStringLiteral("btnSave")))
        save->setFocus();
    TDocumentScreen::acSaveExecute();
    // The line is still in edit, so its post did not go through. Saving the document now would
    // write the header without the correction the user has yet to make.
    if (qryDetailLines_->isEditing())
        return;
    core::RunHandler([this] {
        if (saveDocument()) {
            // The order matters: SetChargeColumns copies its totals from the header, so it has to
            // come after the header has been read again.
            rereadHeader();
            reopenLines();
            SetChargeColumns();
        }
    });
}

void TfrmPurchaseShipments::acCancelExecute()
{
    if (allocationRowCommand('c'))
        return;
    // Cancel applies to the tab's rows only while one of them is being edited. Otherwise the
    // command goes on to the base class, so pending changes to the header can still be cancelled
    // from these tabs.
    if (db::SqlDataSet *rows = detailTabRows(); rows && rows->isEditing()) {
        core::RunHandler([rows] { common::CancelDataSetWithConfirm(*rows); });
        updateActions();
        return;
    }
    TDocumentScreen::acCancelExecute();
}

void TfrmPurchaseShipments::acDeleteExecute()
{
    if (allocationRowCommand('d'))
        return;
    // Unlike Cancel, Delete stops here on a row tab even if there is nothing to delete. Passing it
    // on could make a command meant for an order or charge act on the shipment.
    if (db::SqlDataSet *rows = detailTabRows()) {
        if (!closed() && common::DataSetHasRows(*rows))
            core::RunHandler([rows] { common::DeleteRecordWithConfirm(*rows); });
        updateActions();
        return;
    }
    TDocumentScreen::acDeleteExecute();
}

// Runs after an order, charge or sub-charge has been stored or deleted. The charge columns are
// refreshed only with the lines page in front, as pageChangedTo does so on the next visit anyway.
void TfrmPurchaseShipments::readAfterRowChange()
{
    rereadHeader();
    readLines();
    if (pcMaster->currentWidget() == tsLines)
        SetChargeColumns();
}

// Has the shipment's charges generated again and shows the result. It needs a stored, open
// shipment and does nothing otherwise.
void TfrmPurchaseShipments::ReApplyChanges()
{
    const qint64 number = shipmentNumber();
    if (number <= 0 || closed())
        return;
    // Pending edits are saved first, because the regeneration is given only the shipment number
    // and cannot see what is still on the screen. If the save fails, nothing is regenerated.
    if (hasPendingEdits() && !saveDocument())
        return;
    try {
        documents::RegenerateShipmentCharges(number);
    } catch (const db::DbError &e) {
        // A database error is shown and the method ends there, so the screen keeps the values it
        // had and the new-shipment flag stays set for the next attempt.
        core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    rereadHeader();
    reopenLines();
    // The list is refreshed once for a shipment created in this session. The key is taken
    // beforehand and located afterwards, so that the list returns to the same shipment.
    if (m_newShipment) {
        m_newShipment = false;
        const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        common::RefreshDataSet(*qryMaster_, false, true, false);
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    }
    if (pcMaster->currentWidget() == tsLines)
        SetChargeColumns();
}

// Prints, emails or shows the shipment, depending on the device index passed by the command. On
// the list page it takes the row selected there, on the other pages the shipment that is open.
void TfrmPurchaseShipments::PrintShipment(int DeviceIndex)
{
    QString number;
    QString supplier;
    if (pcMaster->currentWidget() == tsList) {
        number = common::EntryText(qryMaster_, kShipmentNumber);
        supplier = core::GetSQLFieldAsString(QStringLiteral("PURCHASESHIPMENTS where SHIPMENTNUMBER = :N"),
                                             QStringLiteral("SUPPLIER"), {{QStringLiteral("N"), number.toLongLong()}});
    } else {
        number = common::EntryText(qryMasterEntry_, kShipmentNumber);
        supplier = common::EntryText(qryMasterEntry_, QStringLiteral("SUPPLIER"));
    }
    // No shipment is selected, so there is nothing to output.
    if (number.trimmed().isEmpty())
        return;
    core::OutputRunArgs args = core::OutputByName(QStringLiteral("Purchase Shipment"), 0);
    args.DeviceIndex = DeviceIndex;
    args.PrinterName = QStringLiteral("Default");
    args.ConditionValues = ShipmentScreenParam(number);
    // The supplier's address is put into the arguments for every device, so the email command
    // needs no preparation of its own.
    reporting::GetSupplierEmail(supplier, QString(), args.EmailAddress);
    core::outputHost().RunOutputByName(args);
    // The header is read again after the run, so that a change the run made to the stored shipment
    // becomes visible. On the list page no header is in front and this is left out.
    if (pcMaster->currentWidget() != tsList)
        rereadHeader();
}

// ------------------------------------------------------------ opening

void TfrmPurchaseShipments::formShow()
{
    // Uses the same 197 that buildLineEntry sets as the minimum height of these pages, so the two
    // must be changed together.
    if (QTabWidget *pages = lineEntryPages())
        core::LimitPageControlHeight(pages, height(), 197);
    gotoRequestedShipment();
    UpdateShipmentControls();
    // Placed before it was shown, the window's frame was a guess; once the
    // window system has framed it, the frame and title bar are brought
    // inside the work area.
    QTimer::singleShot(0, this, [this] { ui::keepOnScreen(this); });
}

void TfrmPurchaseShipments::gotoRequestedShipment()
{
    // A request waits while there are unsaved edits, because opening another shipment would move
    // the header away from them. It is kept, not dropped, and a later call can still carry it out.
    if (m_requested.isEmpty() || hasPendingEdits())
        return;
    const QString number = m_requested;
    // The request is copied and cleared before the shipment is opened, so it is carried out once.
    // A further call, such as the one after openScreen, then finds nothing to do.
    m_requested.clear();
    openByKey(kShipmentNumber, number);
}

// Opens the screen, or brings up the one that exists, and goes to the given shipment. With an
// empty number the screen is opened and left where it is.
void ShowPurchaseShipments(const QString &ShipmentNumber)
{
    if (frmPurchaseShipments) {
        // The request is set before the screen is opened so that formShow can already act on it.
        // If the screen cannot be opened, the method returns without going to the shipment.
        frmPurchaseShipments->setRequest(ShipmentNumber);
        if (!documents::TDocumentScreen::openScreen(frmPurchaseShipments))
            return;
        frmPurchaseShipments->gotoRequestedShipment();
        return;
    }
    bool created = false;
    documents::TDocumentScreen::openScreen(frmPurchaseShipments, &created);
    // The constructor has filled in the pointer during openScreen. Both tests are needed: the
    // screen must have been created by this call and must still exist.
    if (frmPurchaseShipments && created) {
        frmPurchaseShipments->setRequest(ShipmentNumber);
        frmPurchaseShipments->gotoRequestedShipment();
    }
}

// Returns null while no such screen is open, so callers have to test the result.
TfrmPurchaseShipments *PurchaseShipmentsScreen()
{
    return frmPurchaseShipments.data();
}

void RegisterPurchaseShipmentScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPurchaseShipments"), [](const QVariantList &args) {
        // QVariantList::value gives an invalid variant for a missing entry, which becomes an empty
        // string. The routine can therefore be called without arguments just to open the screen.
        ShowPurchaseShipments(args.value(0).toString());
        return QVariant();
    });
}

} // namespace purchasing
