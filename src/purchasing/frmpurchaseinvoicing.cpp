/*
 * Runs the purchase invoicing screen: batch headers, their lines, the lines' allocations, and
 * posting. A declaration built here drives the base document screen, and the class adds two styles
 * of line entry: matched, with lines copied from receipts, and direct, with lines typed or added
 * by batch pickers. Field changes recalculate charges, totals and match flags under guards that
 * stop a write from starting the same work again. Steps that need the stored batch save pending
 * entry first and read header and lines back afterwards. One shared pointer holds the open screen.
 */
#include "purchasing/frmpurchaseinvoicing.h"

#include "common/additionalfields.h"
#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "documents/document.h"
#include "documents/documentservices.h"
#include "documents/batchlines.h"
#include "documents/orderlines.h"
#include "documents/pickers.h"
#include "documents/purchaseinvoicedocument.h"
#include "common/rowreads.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/purchaseinvoicerules.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/frmextlineprice.h"
#include "purchasing/invoiceallocations.h"
#include "purchasing/invoicelinespage.h"
#include "purchasing/frmpurchasereceiptsmatching.h"
#include "purchasing/receiptmatching.h"
#include "platform/ui/formspec.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace purchasing {

namespace {

// The tool bar's batch line-entry actions of the direct style.
const char *const kBatchEntryActions[] = {"acBatchLists", "acBatchItems", "acBatchDescriptors", "acBatchCatalogue"};

using namespace ui;

// The open screen, or null. The pointer clears itself when the widget is destroyed, so the code
// that reads it tests it and nobody has to reset it. The header hook in the screen's declaration
// and the opening functions at the end of the file reach the screen through it.
QPointer<TfrmPurchaseInvoicing> frmPurchaseInvoicing;

// Names of the guards held while charges and supplier totals are written. The recalculations test
// their own guard and return at once if it is held, which ends the chain of change events that
// their writes set off.
const QString kChargeGuard = QStringLiteral("charges");
const QString kSupplierValuesGuard = QStringLiteral("supplier values");

QString fieldText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

db::Decimal fieldDecimal(db::DataSet &Row, const QString &Field)
{
    return documents::decimalValue(Row.fieldByName(Field).value());
}

void setField(db::DataSet &Row, const QString &Field, const QVariant &Value)
{
    Row.fieldByName(Field).setValue(Value);
}

// The header's layout. The widget names given here are looked up again as text by component,
// enableNamed and showNamed, and a name that is not found is passed over without a message, so a
// rename must be made in those places too. The default allocation type has no value list here
// because the constructor fills it, and its reference has lookup 0 because
// applyAllocationReference sets the number from the type.
const FormSpec kBatchHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        readOnlyField("edtInvoiceBatchNo", "INVOICEBATCHNO", "Invoice Batch No"),
        lookupField("edtSupplier", "SUPPLIER", "Supplier", 1001),
        readOnlyField("edtStatus", "PURCHASEINVSTATUS", "Status"),
        editField("edtReference", "PURCHASEINVREFERENCE", "Reference", 50),
        fieldOf(FieldKind::Date, "dteInvoiceDate", "PURCHASEINVDATE", "Invoice Date"),
        lookupField("edtCreditTerm", "CREDITTERM", "Credit Terms", 1006),
        comboField("cbxInvoiceStyle", "PURCHASEINVSTYLE", "Invoice Style", "PURCHASEINVOICE_STYLE"),
        editField("edtSupplierInvoiceNo", "SUPPLIERINVOICENO", "Supplier Invoice Number", 20),
        fieldOf(FieldKind::Date, "dteSupplierInvoiceDate", "SUPPLIERINVOICEDATE", "Supplier Invoice Date"),
        labelled(readOnlyField("edtCurrencyCode", "CURRENCYCODE", "Currency Code"), "lblCurrencyCode"),
        labelled(editField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate"), "lblExchangeRate"),
        labelled(comboField("cbxDefaultAllocationType", "DEFAULTALLOCATIONTYPE", "Default Allocation Type", ""),
                 "lblDefaultAllocationType"),
        labelled(lookupField("edtDefaultAllocationRef", "DEFAULTALLOCATIONREF", "Allocation Reference", 0),
                 "lblDefaultAllocationRef")}},
        {.name = "grpAdditionalCharges", .caption = "Additional Charges", .columns = 4, .fields = {
        lookupField("edtFreightTaxCode", "ADDITIONALFREIGHTTAXCODE", "Freight Tax Code", 1022),
        editField("edtFreightNett", "ADDITIONALFREIGHTNETT", "Nett"),
        editField("edtFreightTax", "ADDITIONALFREIGHTTAX", "Tax"),
        readOnlyField("edtFreightTotal", "ADDITIONALFREIGHTTOTAL", "Total"),
        lookupField("edtOtherTaxCode", "ADDITIONALOTHERTAXCODE", "Other Tax Code", 1022),
        editField("edtOtherNett", "ADDITIONALOTHERNETT", "Nett"),
        editField("edtOtherTax", "ADDITIONALOTHERTAX", "Tax"),
        readOnlyField("edtOtherTotal", "ADDITIONALOTHERTOTAL", "Total")}},
        {.name = "grpSupplierValues", .caption = "Supplier Invoice Values", .fields = {
        editField("edtSupplierNett", "SUPPLIERINVNETT", "Nett Amount"),
        editField("edtSupplierTax", "SUPPLIERINVTAX", "Tax Amount"),
        readOnlyField("edtSupplierTotal", "SUPPLIERINVTOTAL", "Total Amount")}},
        {.name = "grpBatchTotals", .caption = "Batch Totals", .fields = {
        readOnlyField("edtBatchAdditional", "BATCHADDITIONAL", "Nett Additional Charges"),
        readOnlyField("edtBatchNett", "BATCHNETT", "Batch Nett"),
        readOnlyField("edtBatchTax", "BATCHTAX", "Batch Tax"),
        readOnlyField("edtBatchTotal", "BATCHTOTAL", "Batch Total"),
        readOnlyField("edtBatchDifference", "BATCHDIFFERENCE", "Difference")}, .besidePrevious = true},
        // Shown only while the rules use approvals; the status is the
        // approver's, the date and name the database's.
        {.name = "grpApproval", .caption = "Approval Process", .fields = {
        comboField("cbxApprovalStatus", "APPROVALSTATUS", "Approval Status", "APPROVAL_STATUS"),
        readOnlyField("dteApprovalDate", "APPROVALDATE", "Date Approved")}},
        {.name = "grpBatchUpdating", .caption = "Batch Updating", .fields = {
        buttonField("btnPostBatch", "Post Purchase Invoice")}, .besidePrevious = true}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcHeader", .groups = {{.name = "grpNotes", .fields = {
        fieldOf(FieldKind::Memo, "memInvoiceNotes", "PURCHASEINVNOTES")}}}},
    {.name = "tsOverrides", .caption = "Overrides", .tabs = "pcHeader", .groups = {{.name = "grpOverrides", .fields = {
        checkField("chkOverrideLocations", "OVERRIDELOCATIONS", "Override Locations"),
        lookupField("edtReceiptWarehouse", "DEFAULTRECEIPTWAREHOUSE", "Warehouse", 1059),
        lookupField("edtReceiptLocation", "DEFAULTRECEIPTLOCATION", "Location", 1003)}}}},
    {.name = "tsFinancial", .caption = "Financial", .tabs = "pcHeader", .groups = {{.fields = {
        lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203)}}}},
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcHeader", .groups = {{.fields = {
        fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", QString())}}}}}};

// The columns of the lines grid, each of them read-only: a line is changed through the editors on
// the pages for line entry, which work on the same data set. The order of the list is the order on
// the screen.
QList<ColumnDecl> lineColumns()
{
    const auto ro = [](const char *field, const char *caption, int width) {
        ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        return c;
    };
    ColumnDecl match = ro("LINESELECTED", "Match", 50);
    match.properties.kind = ui::EditorKind::CheckBox;
    QList<ColumnDecl> columns{match,
                              ro("LINENUMBER", "Line No", 55),
                              ro("CODETYPE", "Type", 90),
                              ro("LINECODE", "Code", 100),
                              ro("LINEUNIT", "Unit", 50),
                              ro("INVOICEQTY", "Invoice Qty", 75),
                              ro("INVOICEUNITPRICE", "Invoice Unit Price", 95),
                              ro("EXTENDEDNETTLINEPRICE", "Ext Line Price", 85),
                              ro("EXTENDEDLINETAX", "Ext Line Tax", 80),
                              ro("EXTENDEDLINEPRICE", "Ext Line Total", 85),
                              ro("RECEIPTQTY", "Receipt Qty", 75),
                              ro("RECEIPTUNITPRICE", "Receipt Unit Price", 95),
                              ro("LINEDESCRIPTION", "Description", 150),
                              ro("ALLOCATIONSUMMARY", "Line Allocations", 130)};
    // Gives ADDITIONALFIELD_1 to ADDITIONALFIELD_4, hidden at first. formShow hides them again
    // when no additional fields are set up for invoice lines.
    for (int i = 1; i <= 4; ++i) {
        ColumnDecl c{QStringLiteral("ADDITIONALFIELD_%1").arg(i), QStringLiteral("Additional Field %1").arg(i), 100};
        c.readOnly = true;
        c.visible = false;
        columns << c;
    }
    return columns;
}

// Looks the widget up by its object name and does nothing when there is none, so callers can pass
// names of parts that this screen may not have built.
void enableNamed(const QWidget *Screen, const char *Name, bool Enabled)
{
    if (auto *w = Screen->findChild<QWidget *>(QLatin1String(Name)))
        w->setEnabled(Enabled);
}

// The counterpart for visibility, with the same silence about a missing widget. Labels that must
// vanish with their editor need a name of their own in the calls, such as "lblExchangeRate" beside
// "edtExchangeRate".
void showNamed(const QWidget *Screen, const char *Name, bool Visible)
{
    if (auto *w = Screen->findChild<QWidget *>(QLatin1String(Name)))
        w->setVisible(Visible);
}

} // namespace

// ------------------------------------------------------------ declaration

documents::DocumentScreenSpec TfrmPurchaseInvoicing::invoicingSpec()
{
    // Built as an argument for the base class, so it runs before the constructor's body and before
    // any member of the screen exists. What needs the screen later must therefore find it when it
    // is called, not capture it here.
    documents::DocumentScreenSpec d;
    d.document = documents::PurchaseInvoiceDocument();
    d.statusField = QStringLiteral("PURCHASEINVSTATUS");
    d.currencyField = QStringLiteral("CURRENCYCODE");
    documents::DocumentLinesDecl lines{.dataSet = "qryDetailLines_", .table = "PURCHASEINVOICELINES",
                                       .linkField = "INVOICEBATCHNO", .orderBy = "LINENUMBER, LINECODE",
                                       .columns = lineColumns(), .firstEntryPage = "tsReceiptMatchingLines",
                                       .firstEntryCaption = "Receipt Matching Lines"};
    lines.deletedWithHeader = true;
    lines.frameCaption = [](db::DataSet &h) {
        return PurchaseInvoiceLinesCaption(fieldText(h, "INVOICEBATCHNO"), fieldText(h, "PURCHASEINVSTATUS"));
    };
    d.lines = lines;
    // A posted batch is read-only here: what the firm owes stays as posted.
    d.editableGroups = {"grpHeader", "grpAdditionalCharges", "grpSupplierValues", "grpNotes"};
    // The second entry closes an updated batch twice over: its line data set is read-only and the
    // batch itself is not editable. The screen's own methods test the same status again before
    // they write.
    d.statuses = {{.status = kInvoiceInProgress},
                  {.status = kInvoiceUpdated, .readOnly = {"qryDetailLines_"}, .editable = false}};
    d.partyMessage = documents::DocumentMessageDecl{
        .label = "lblMessage", .partyField = "SUPPLIER", .kind = "Supplier", .prefix = "Invoice"};
    // The list holds "(PURCHASEINVSTATUS='InProgress')" batches; with
    // "Include Updated Status" the posted ones of the archive period too.
    d.listStatus = documents::DocumentListStatusDecl{.field = "PURCHASEINVSTATUS", .open = {kInvoiceInProgress},
                                                     .archived = kInvoiceUpdated};
    // The hook gets to the screen through the shared pointer because there is no screen to capture
    // while the declaration is being built. The test covers a header posted with no screen open.
    d.totals = [](db::DataSet &header) {
        if (frmPurchaseInvoicing)
            frmPurchaseInvoicing->beforeHeaderPost(header);
    };
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmPurchaseInvoicing");
    s.caption = QStringLiteral("Purchase Invoicing");
    QList<ColumnDecl> columns = {{"INVOICEBATCHNO", "Invoice Batch No", 110}, {"PURCHASEINVREFERENCE", "Reference", 220},
                                 {"PURCHASEINVSTATUS", "Status", 100}, {"PURCHASEINVDATE", "Batch Date", 100}};
    // The first column carries the footer that counts the batches listed, so another column put in
    // front of it would take the count over.
    columns[0].footer = SummaryKind::Count;
    s.list = common::MasterList(QStringLiteral("PURCHASEINVOICES"),
                                QStringLiteral("select INVOICEBATCHNO, PURCHASEINVREFERENCE, PURCHASEINVSTATUS, "
                                               "PURCHASEINVDATE, SUPPLIER, SYSUNIQUEID, CURRENCYCODE from "
                                               "PURCHASEINVOICES order by INVOICEBATCHNO"),
                                columns);
    documents::ListOpenDocumentsPaged(d, QStringLiteral("Include Updated Status"));
    s.detail = kBatchHeader;
    s.codeField = QStringLiteral("INVOICEBATCHNO");
    s.additionalModule = QStringLiteral("Purchase Invoices");
    s.recordNavigator = true;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("PurchaseInvoicing");
    s.reportsAction = QStringLiteral("acBTNPurchaseInvoicingReports");
    s.reportsMenu = QStringLiteral("pumnuPurchaseInvoicingReports");
    s.wideWidth = 840;
    s.mainColumnWidth = 700;
    s.links = {{.action = "acPurchaseOrders"},
               {.action = "acPurchaseReceipts"},
               {.action = "acSetSpeedEntryOrder", .caption = "Set Speed Entry Order"}};
    return d;
}

TfrmPurchaseInvoicing::TfrmPurchaseInvoicing(QWidget *parent) : TDocumentScreen(invoicingSpec(), parent)
{
    // Set before anything else in the body, so that hooks and handlers that start to run during
    // the building find the screen.
    frmPurchaseInvoicing = this;
    resize(1100, 740);
    qryDetailLines_ = documentLines();
    // The allocations have a data set of their own beside the document's lines. TASKORSTEP is
    // named as an extra field for it, and the screen is its owner.
    qryLineAllocations_ = NewAllocationDataSet(QStringLiteral("PURCHASEINVOICEALLOCATIONS"),
                                               {QStringLiteral("TASKORSTEP")}, this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Position 1 puts the supplier's message below the first item of the screen's layout. If the
    // layout is not a box layout, the label still exists but is not placed.
    if (auto *column = qobject_cast<QBoxLayout *>(layout()))
        column->insertWidget(1, lblMessage);
    if (auto *allocation = component<ui::TDBComboBox>(QStringLiteral("cbxDefaultAllocationType")))
        allocation->setValues({QStringLiteral("Default"), QStringLiteral("Job Order"), QStringLiteral("Assembly Order"),
                               QStringLiteral("Cost Centre")});
    btnPostBatch = component<QPushButton>(QStringLiteral("btnPostBatch"));
    addScreenCommands(QStringLiteral("Purchasing"),
                      {{"acPurchaseInvoicePost", "Post Purchase Invoice", "", [this] { acPurchaseInvoicePostExecute(); }},
                       {"acSetSpeedEntryOrder", "Set Speed Entry Order", "", [this] {
                            // The command can be reached from the links menu and from the action
                            // itself, so the style is tested here as well as where the menu entry
                            // is shown or hidden.
                            if (m_invoiceLines && !m_matchedStyle)
                                m_invoiceLines->SetSpeedEntryOrder();
                        }},
                       {"acBatchLists", "Lists", "", [this] { BatchEntry(0); }},
                       {"acBatchItems", "Items", "", [this] { BatchEntry(1); }},
                       {"acBatchDescriptors", "Descriptors", "", [this] { BatchEntry(2); }},
                       {"acBatchCatalogue", "Catalogue Items", "", [this] { BatchEntry(3); }}});
    // The button's name comes from the action's by swapping the prefix: mid(2) drops "ac" from
    // "acBatchLists", which gives "btnBatchLists". Actions that the strip's list does not hold are
    // skipped.
    if (ui::TActionStrip *strip = actionStrip())
        for (const char *name : kBatchEntryActions)
            if (ui::TAction *a = MasterActions->find(QLatin1String(name)))
                strip->addActionButton(a, QStringLiteral("btn") + QLatin1String(name).mid(2));
    // The button runs the main data module's action, so that the user's
    // right to post applies; it hands over to the screen's own.
    if (btnPostBatch)
        connect(btnPostBatch, &QPushButton::clicked, this, [this] {
            core::RunHandler([this] {
                common::RunScreenCommand(this, MasterActions, QStringLiteral("acPurchaseInvoicePost"));
            });
        });
    connect(chbxListStatus, &QCheckBox::toggled, this,
            [this](bool on) { core::RunHandler([this, on] { applyListStatus(on); updateActions(); }); });
    buildLinesInfo();
    buildLineEntry();
    // Fourteen columns across the screen: the long captions over narrow
    // figures take two lines instead of being cut.
    if (ui::TGridDBTableView *grid = documentLinesView())
        grid->wrapHeaderCaptions();
    AttachSupplierInvoiceAllocations(this);
    // Add, Save, Delete and Cancel serve the allocation rows while their page is in front, so a
    // change of page must work out the commands anew.
    if (QTabWidget *pages = lineEntryPages())
        connect(pages, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    // Delete on the allocations page depends on whether a row is being edited, so a change of the
    // data set's state has to reach the commands as well.
    connect(qryLineAllocations_, &db::DataSet::stateChanged, this, [this] { updateActions(); });
    bindEvents();
}

TfrmPurchaseInvoicing::~TfrmPurchaseInvoicing() = default;

// Builds the strip above the lines with the supplier, the two nett amounts and the button for
// choosing receipts. Without a lines page it returns and the labels stay unset, which is why
// showLinesInfo tests them one by one.
void TfrmPurchaseInvoicing::buildLinesInfo()
{
    if (!tsLines || !tsLines->layout())
        return;
    auto *info = new QGroupBox(tsLines);
    info->setObjectName(QStringLiteral("grpLinesInfo"));
    auto *row = new QHBoxLayout(info);
    // Makes one caption with its value and returns the value's label, which showLinesInfo fills
    // later. The name is set so that the label can be found by it.
    const auto pair = [info, row](const char *name, const QString &caption) {
        auto *form = new QFormLayout;
        auto *value = new QLabel(info);
        value->setObjectName(QLatin1String(name));
        value->setMinimumWidth(120);
        form->addRow(caption, value);
        row->addLayout(form);
        return value;
    };
    lblInfoSupplier = pair("lblInfoSupplier", QStringLiteral("Supplier"));
    lblBatchNettTotal = pair("lblBatchNettTotal", QStringLiteral("Batch Nett Total"));
    lblInvoiceNett = pair("lblInvoiceNett", QStringLiteral("Invoice Nett Amount"));
    row->addStretch(1);
    btnSelectReceipts = new QPushButton(QStringLiteral("Select Receipt Batch for Matching"), info);
    btnSelectReceipts->setObjectName(QStringLiteral("btnSelectReceipts"));
    row->addWidget(btnSelectReceipts);
    connect(btnSelectReceipts, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnSelectBatchClick(); }); });
    // Position 0 puts the strip above the grid and the pages for line entry.
    if (auto *column = qobject_cast<QBoxLayout *>(tsLines->layout()))
        column->insertWidget(0, info);
}

// Adds three pages behind the receipt matching page, which the declaration has already made the
// first one. pageChanging counts on this order: index 0 is the matched style's page and index 1 is
// the page for direct lines.
void TfrmPurchaseInvoicing::buildLineEntry()
{
    QTabWidget *pages = lineEntryPages();
    if (!pages)
        return;
    pages->setObjectName(QStringLiteral("pcLineEntry"));
    pages->setMinimumHeight(173);
    // The pages' editors come with the matched and direct line entry and
    // the line allocations.
    for (const auto &[name, caption] : {std::pair{"tsInvoiceLines", "Invoice Lines"},
                                        std::pair{"tsAllocations", "Allocations"},
                                        std::pair{"tsLineAdditional", "Additional Fields"}}) {
        auto *p = new QWidget(pages);
        p->setObjectName(QLatin1String(name));
        new QVBoxLayout(p);
        pages->addTab(p, QLatin1String(caption));
        // Only the direct line page gets its editors here. The matching page is filled below, and
        // the allocations page after this method has returned.
        if (QLatin1String(name) == QLatin1String("tsInvoiceLines"))
            m_invoiceLines = new TInvoiceLinesPage(this, p);
    }
    buildMatchingPage();
}

// Fills the matching page and the panel for selecting lines, then hooks the events of the line
// data set. Those hooks serve direct lines too, so this has to run whatever style the batch has.
void TfrmPurchaseInvoicing::buildMatchingPage()
{
    QTabWidget *pages = lineEntryPages();
    QWidget *page = pages ? pages->findChild<QWidget *>(QStringLiteral("tsReceiptMatchingLines")) : nullptr;
    if (!page)
        return;
    if (!page->layout())
        new QVBoxLayout(page);
    using namespace ui;
    // What came from the receipt is read-only; tax code, invoice quantity, invoice price and the
    // two check boxes can be changed. Quantity and "Match" drive each other through
    // lineFieldChanged.
    GroupSpec matched{.name = QStringLiteral("grpReceiptMatchingLine"), .columns = 4, .fields = {
        readOnlyField("edtMatchLineNo", "LINENUMBER", "Line No"),
        readOnlyField("edtMatchLineType", "CODETYPE", "Line Type"),
        readOnlyField("edtMatchCode", "LINECODE", "Code"),
        readOnlyField("edtMatchUnit", "LINEUNIT", "Unit"),
        readOnlyField("edtMatchDescription", "LINEDESCRIPTION", "Description"),
        readOnlyField("edtMatchReceiptPrice", "RECEIPTUNITPRICE", "Receipt Unit Price"),
        readOnlyField("edtMatchReceiptQty", "RECEIPTQTY", "Receipt Qty"),
        readOnlyField("edtMatchReceiptNumber", "RECEIPTNUMBER", "Receipt Number"),
        {.name = "dteMatchReceiptDate", .field = "RECEIPTDATE", .kind = FieldKind::Date, .caption = "Receipt Date",
         .readOnly = true},
        readOnlyField("edtMatchOrderNumber", "ORDERNUMBER", "Purchase Order No"),
        lookupField("edtMatchTaxCode", "TAXCODE", "Tax Code", 1022),
        editField("edtMatchInvoiceQty", "INVOICEQTY", "Invoice Qty"),
        editField("edtMatchInvoicePrice", "INVOICEUNITPRICE", "Invoice Unit Price"),
        checkField("chkMatch", "LINESELECTED", "Match"),
        checkField("chkCloseMatching", "CLOSERECEIPTLINEMATCHING", "Close for future matching"),
        buttonField("btnMatchExtendedPrice", "Enter Extended Line Unit Price")}};
    auto *body = new QWidget(page);
    body->setObjectName(QStringLiteral("pnlReceiptMatchingLine"));
    // The builder is given the line data set, so the editors show and change the current line of
    // the grid.
    TFormBuilder builder(qryDetailLines_);
    builder.fillGroup(matched, body);
    page->layout()->addWidget(body);
    if (auto *b = page->findChild<QPushButton *>(QStringLiteral("btnMatchExtendedPrice")))
        connect(b, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnExtendedLinePriceClick(); }); });

    // Under the lines grid: every line matched, or none.
    if (tsLines && tsLines->layout()) {
        // One panel, shown in the matched style only (applyStyle).
        auto *panel = new QWidget(tsLines);
        panel->setObjectName(QStringLiteral("pnlSelectAllLines"));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        btnSelectAllLines = new QPushButton(QStringLiteral("Select All Lines"), panel);
        btnSelectAllLines->setObjectName(QStringLiteral("btnSelectAllLines"));
        btnDeselectAllLines = new QPushButton(QStringLiteral("De-Select All Lines"), panel);
        btnDeselectAllLines->setObjectName(QStringLiteral("btnDeselectAllLines"));
        row->addWidget(btnSelectAllLines);
        row->addWidget(btnDeselectAllLines);
        row->addStretch(1);
        panel->setVisible(m_matchedStyle);
        // Inserting at the count less one puts the panel before the layout's last item: with three
        // items it takes index 2 and the former last one moves to 3.
        if (auto *column = qobject_cast<QBoxLayout *>(tsLines->layout()))
            column->insertWidget(column->count() - 1, panel);
        connect(btnSelectAllLines, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { SelectAllLines(true); }); });
        connect(btnDeselectAllLines, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { SelectAllLines(false); }); });
    }

    // The handler already there is copied into the lambda before the new one replaces it, and it
    // runs first. Assigning without this copy would cut off what was hooked before, and the same
    // holds for the two hooks below.
    qryDetailLines_->onFieldChange = [this, earlier = qryDetailLines_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        core::RunHandler([this, &ds, &f] { lineFieldChanged(ds, f); });
    };
    qryDetailLines_->onNewRecord = [this, earlier = qryDetailLines_->onNewRecord](db::DataSet &ds) {
        if (earlier)
            earlier(ds);
        // Defaults for a new line belong to the direct style. They are held back while
        // m_writingLines is set, as lines are then written by the program and not typed.
        if (!m_matchedStyle && !m_writingLines && m_invoiceLines)
            m_invoiceLines->lineNewRecord(ds);
    };
    qryDetailLines_->beforePost = [this, earlier = qryDetailLines_->beforePost](db::DataSet &ds) {
        if (earlier)
            earlier(ds);
        // Called without RunHandler, unlike the work in the other handlers here: lineBeforePost
        // refuses a line by throwing, and the exception has to reach the code that posts for the
        // post to stop.
        lineBeforePost(ds);
    };
    // The "Close for future matching" box depends on the quantities of the current line, so it is
    // worked out again for each line moved to.
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this,
            [this] { core::RunHandler([this] { UpdateCloseForFutureMatching(); }); });
}

// Sets the header's events. The handler for a new record replaces what was there, while the one
// after a delete keeps the earlier handler and runs it first.
void TfrmPurchaseInvoicing::bindEvents()
{
    db::SqlDataSet *h = qryMasterEntry_;
    h->onNewRecord = [this](db::DataSet &ds) { newBatchDefaults(ds); };
    const auto deleted = h->afterDelete;
    h->afterDelete = [this, deleted](db::DataSet &ds) {
        if (deleted)
            deleted(ds);
        core::RunHandler([this] {
            // The list is a data set of its own, so a batch deleted from the header would stay in
            // it until it is read again.
            common::RefreshDataSet(*qryMaster_, false, true, false);
            updateActions();
        });
    };
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] {
        // The commands follow the list's row only while the list is in front. On the other pages a
        // move in the list, such as one caused by reading it again, is passed over here.
        if (pcMaster->currentWidget() == tsList)
            core::RunHandler([this] { updateActions(); });
    });
}

// The key is read through its text, and a text that is not a whole number, such as a blank one,
// gives 0. Callers can pass that 0 on as a batch without an id.
qint64 TfrmPurchaseInvoicing::batchId() const
{
    return db::variantText(qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()).toLongLong();
}

// ------------------------------------------------------------ opening

void TfrmPurchaseInvoicing::setRequest(const QString &BatchNo, const QString &Supplier)
{
    // Only stores the request. The batch number is used up by gotoRequestedBatch, whereas the
    // supplier stays and is given to new batches until another request replaces it.
    m_requestedBatch = BatchNo.trimmed();
    m_requestedSupplier = Supplier.trimmed();
}

// Opens the batch asked for, if there is one. While edits are pending it returns and keeps the
// request, so a later call can still carry it out.
void TfrmPurchaseInvoicing::gotoRequestedBatch()
{
    if (m_requestedBatch.isEmpty() || hasPendingEdits())
        return;
    // The request is cleared before the batch is opened. If the opening leads back here, it finds
    // nothing to do instead of starting the same jump again.
    const QString batch = m_requestedBatch;
    m_requestedBatch.clear();
    openByKey(QStringLiteral("INVOICEBATCHNO"), batch);
}

// Reads the rules at each show, so a change to them takes effect without making the screen anew.
// The approval settings must be read before the call at the end, which uses them to set the
// controls.
void TfrmPurchaseInvoicing::formShow()
{
    m_speedEntry = db::variantBool(PurchaseRule(QStringLiteral("SPEEDENTRY")));
    // The order is blank when speed entry is off, whatever the rule holds.
    m_speedEntryOrder = m_speedEntry ? db::variantText(PurchaseRule(QStringLiteral("SPEEDENTRYORDERINV"))) : QString();
    const bool lineAdditional = common::AdditionalFieldsExist(QStringLiteral("Purchase Inv Lines"));
    if (QTabWidget *pages = lineEntryPages())
        if (QWidget *p = pages->findChild<QWidget *>(QStringLiteral("tsLineAdditional")))
            pages->setTabVisible(pages->indexOf(p), lineAdditional);
    if (!lineAdditional)
        if (ui::TGridDBTableView *view = documentLinesView())
            for (int i = 1; i <= 4; ++i)
                if (ui::TGridColumn *c = view->columnByFieldName(QStringLiteral("ADDITIONALFIELD_%1").arg(i)))
                    c->setVisible(false);
    m_approvals = db::variantBool(PurchaseRule(QStringLiteral("PURCHASEINVOICEAPPROVALS")));
    m_mayApprove = UserMayApproveInvoices();
    showNamed(this, "grpApproval", m_approvals);
    if (QTabWidget *pages = lineEntryPages())
        core::LimitPageControlHeight(pages, height(), 173);
    // Comes after the rules and page settings, so the batch it opens is shown with them in force.
    gotoRequestedBatch();
    UpdateBatchControls();
}

// Reads list and header again after something else may have changed the data. With edits pending
// it does nothing, because the reading would replace what is being typed.
void TfrmPurchaseInvoicing::RefreshAfterScript()
{
    if (hasPendingEdits())
        return;
    // Taken before the list is read again. A new batch may not be in the list yet, and its key is
    // then the only way to put the list on it.
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    qryMaster_->disableControls();
    common::RefreshDataSet(*qryMaster_, false, true, false);
    if (m_newBatch) {
        m_newBatch = false;
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    }
    qryMaster_->enableControls();
    rereadHeader();
    UpdateBatchControls();
}

// ------------------------------------------------------------ the header

void TfrmPurchaseInvoicing::newBatchDefaults(db::DataSet &Header)
{
    // Marks the batch as new until the list has been read again and set on it. The flag is cleared
    // in the methods that do this reading, not when the batch is saved.
    m_newBatch = true;
    // Held for the rest of the method. The zeros and tax codes set below change the same fields
    // that start a recalculation, and without the guards charges and totals would be worked out
    // from a half-filled header.
    const documents::GuardScope guard(guards(), {kChargeGuard, kSupplierValuesGuard});
    setField(Header, QStringLiteral("SUPPLIER"), m_requestedSupplier);
    setField(Header, QStringLiteral("PURCHASEINVDATE"), QDateTime(QDate::currentDate(), QTime()));
    // The money the batch shows starts at the table's own 0, not blank
    // until the batch is saved and read again.
    for (const char *money : {"ADDITIONALFREIGHTNETT", "ADDITIONALFREIGHTTAX", "ADDITIONALFREIGHTTOTAL",
                              "ADDITIONALOTHERNETT", "ADDITIONALOTHERTAX", "ADDITIONALOTHERTOTAL", "SUPPLIERINVNETT",
                              "SUPPLIERINVTAX", "SUPPLIERINVTOTAL", "BATCHADDITIONAL", "BATCHNETT", "BATCHTAX",
                              "BATCHTOTAL", "BATCHDIFFERENCE"})
        setField(Header, QLatin1String(money), QVariant::fromValue(db::Decimal(0)));
    QString taxCode = db::variantText(PurchaseRule(QStringLiteral("DEFAULTCHARGETAXCODE"))).trimmed();
    // The system's default tax code serves only when the purchase rules name none. One code is
    // used for both freight and other charges.
    if (taxCode.isEmpty())
        taxCode = core::GetSQLFieldAsString(QStringLiteral("SYSTEMMASTER"), QStringLiteral("DEFAULTTAXCODE")).trimmed();
    setField(Header, QStringLiteral("ADDITIONALFREIGHTTAXCODE"), taxCode);
    setField(Header, QStringLiteral("ADDITIONALOTHERTAXCODE"), taxCode);
    const QString style = db::variantText(PurchaseRule(QStringLiteral("DEFAULTINVOICESTYLE"))).trimmed();
    // A rule left blank gives the matched style, which is also the one where lines come from
    // receipts.
    setField(Header, QStringLiteral("PURCHASEINVSTYLE"), style.isEmpty() ? kInvoiceMatched : style);
    setField(Header, QStringLiteral("DEFAULTALLOCATIONTYPE"), QStringLiteral("Default"));
    setField(Header, QStringLiteral("PURCHASEINVSTATUS"), kInvoiceInProgress);
    setField(Header, QStringLiteral("APPROVALSTATUS"), QStringLiteral("Waiting Approval"));
    if (!m_requestedSupplier.isEmpty()) {
        const common::FirstRow s = common::ReadFirstRow(
            QStringLiteral("select first 1 CREDITTERM from SUPPLIERMASTER where upper(SUPPLIER) = upper(:S)"),
            {{QStringLiteral("S"), m_requestedSupplier}});
        // The terms are copied only if the supplier is found; otherwise the field is left as it
        // was. The comparison ignores case, so "acme" finds "ACME".
        if (s.Found)
            setField(Header, QStringLiteral("CREDITTERM"), s.value(QStringLiteral("CREDITTERM")));
    }
}

// Called through the declaration's hook before a header is stored. It notes that the list is out
// of date, then offers to move the batch's lines to a new default job when an existing batch is
// changed. A batch being inserted leaves after the first step.
void TfrmPurchaseInvoicing::beforeHeaderPost(db::DataSet &Header)
{
    m_listNeedsReading = true;
    if (Header.state() != db::DataSetState::Edit)
        return;
    db::Field &reference = Header.fieldByName(QStringLiteral("DEFAULTALLOCATIONREF"));
    const QString now = reference.asString().trimmed();
    // The question is asked only if the reference is filled, differs from the stored one apart
    // from spaces at the ends, belongs to a job order, and there are lines to move. From "J100" to
    // "J200" it asks; from "J100" to blank it does not. The database is asked for lines last, when
    // the other tests have passed.
    if (now.isEmpty() || now == db::variantText(reference.oldValue()).trimmed()
        || fieldText(Header, "DEFAULTALLOCATIONTYPE") != QLatin1String("Job Order") || !PurchaseInvoiceHasLines(batchId()))
        return;
    if (core::ShowMessageDialog(kReallocateQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    if (ReallocateBatchLinesToJob(db::variantInt64(Header.fieldByName(QStringLiteral("INVOICEBATCHNO")).value()), now) > 0)
        // The lines are read again once the batch is stored.
        QTimer::singleShot(0, this, [this] {
            core::RunHandler([this] {
                // A line that is being edited when the timer fires keeps its entry, and the
                // reading is left out.
                if (qryDetailLines_->isActive() && !qryDetailLines_->isEditing())
                    common::RefreshDataSet(*qryDetailLines_, false, true, true);
            });
        });
}

// Saves what the page in front shows: an allocation row, a line, or the header. For a line it also
// stores the document and reads the header and lines again, then returns to the same line. What is
// needed to find that line is noted before the save, since the save changes the data set's state.
void TfrmPurchaseInvoicing::acSaveExecute()
{
    if (allocationRowCommand('s'))
        return;
    const bool header = pcMaster->currentWidget() != tsLines;
    db::SqlDataSet &lines = *qryDetailLines_;
    const bool onLine = !header && lines.isActive() && (lines.recNo() >= 0 || lines.isEditing());
    // A stored line is found again by its key. A new line may have no key yet, so its line number
    // is kept as a second way to find it.
    const QVariant key = onLine ? lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value() : QVariant();
    const QVariant number = onLine ? lines.fieldByName(QStringLiteral("LINENUMBER")).value() : QVariant();
    // A new direct line takes the batch's default to its target once stored.
    const bool firstSave = onLine && lines.state() == db::DataSetState::Insert && !m_matchedStyle
                           && common::EntryText(qryMasterEntry_, QStringLiteral("DEFAULTALLOCATIONTYPE")).trimmed()
                                  != QLatin1String("Default");
    TDocumentScreen::acSaveExecute();
    if (!header) {
        // A line saved on the Lines page is stored at once, as matching
        // and posting read it from the database.
        if (lines.isEditing())
            return;
        // Nothing pending means nothing to store, and the reading goes on. If the save fails, the
        // method stops here and leaves the entry on the screen.
        if (document().hasPendingChanges() && !saveDocument())
            return;
        // The header read again would read its lines later, on the first
        // line: they are read now, and the line just saved made current
        // again (a new one has its key only now).
        rereadHeader();
        readLines();
        // The key is tried first. Only a line that had none before the save is looked up by its
        // number.
        if (key.isValid() && !key.isNull())
            lines.locate(QStringLiteral("SYSUNIQUEID"), key);
        else if (number.isValid() && !number.isNull())
            lines.locate(QStringLiteral("LINENUMBER"), number);
        showLinesInfo();
        UpdateBatchControls();
        // Comes last, as the allocation needs the line stored, with its key, and current in the
        // data set.
        if (firstSave)
            core::RunHandler([this] { applyLineAllocation(); });
        return;
    }
    // A header still in edit was not stored, so reading it again now would lose the entry.
    if (qryMasterEntry_->isEditing())
        return;
    // The number of a new batch and the totals are the database's.
    rereadHeader();
    // Has to follow the reading of the header, which brings in the new batch's number.
    listSavedRecordIfListEmpty();
    UpdateBatchControls();
}

// Sends a changed header field to the rule that depends on it. Writes made by those rules come
// back here as changes of their own; they end at a guard or at a name that has no branch, such as
// APPROVALDATE.
void TfrmPurchaseInvoicing::fieldChanged(db::Field &field)
{
    db::DataSet &h = *qryMasterEntry_;
    const QString name = field.name();
    if (name == QLatin1String("SUPPLIER")) {
        const common::FirstRow s = common::ReadFirstRow(
            QStringLiteral("select first 1 CREDITTERM from SUPPLIERMASTER where upper(SUPPLIER) = upper(:S)"),
            {{QStringLiteral("S"), field.asString()}});
        if (s.Found)
            setField(h, QStringLiteral("CREDITTERM"), s.value(QStringLiteral("CREDITTERM")));
        // On the list page the amounts shown belong to the list, so the supplier's currency is
        // applied only on the other pages.
        if (pcMaster->currentWidget() != tsList)
            applyCurrencyFormats(SupplierCurrency(field.asString()));
    } else if (name == QLatin1String("ADDITIONALFREIGHTNETT") || name == QLatin1String("ADDITIONALFREIGHTTAXCODE")) {
        // The flag tells the recalculation which way to go: a changed nett or tax code gives a new
        // tax, while a typed tax is kept and only the total follows.
        RecalcFreightCharge(false);
    } else if (name == QLatin1String("ADDITIONALFREIGHTTAX")) {
        RecalcFreightCharge(true);
    } else if (name == QLatin1String("ADDITIONALOTHERNETT") || name == QLatin1String("ADDITIONALOTHERTAXCODE")) {
        RecalcOtherCharge(false);
    } else if (name == QLatin1String("ADDITIONALOTHERTAX")) {
        RecalcOtherCharge(true);
    } else if (name == QLatin1String("SUPPLIERINVNETT") || name == QLatin1String("SUPPLIERINVTAX")) {
        RecalcSupplierInvoiceTotals();
    } else if (name == QLatin1String("PURCHASEINVSTYLE")) {
        applyStyle();
    } else if (name == QLatin1String("DEFAULTALLOCATIONTYPE")) {
        applyAllocationReference();
    } else if (name == QLatin1String("OVERRIDELOCATIONS")) {
        UpdateBatchControls();
    } else if (name == QLatin1String("APPROVALSTATUS")) {
        // The date shows at once; the database stamps it, and the name, as
        // the batch is stored.
        if (m_approvals && field.asString() == QLatin1String("Approved"))
            setField(h, QStringLiteral("APPROVALDATE"), QDateTime(QDate::currentDate(), QTime()));
        UpdateBatchControls();
    }
}

// Works out one additional charge. The prefix selects its fields: "FREIGHT" gives
// ADDITIONALFREIGHTNETT, ADDITIONALFREIGHTTAX, ADDITIONALFREIGHTTAXCODE and
// ADDITIONALFREIGHTTOTAL, and "OTHER" gives the same four for other charges.
void TfrmPurchaseInvoicing::recalcCharge(const char *Prefix, bool TaxTyped)
{
    // Writing the tax further down fires fieldChanged for the tax field, which calls back as if
    // the tax had been typed. The guard ends that call here. Both charges share it, so neither is
    // worked out while the other is being written.
    if (guarded(kChargeGuard))
        return;
    const documents::GuardScope guard(guards(), {kChargeGuard});
    db::DataSet &h = *qryMasterEntry_;
    const QString p = QStringLiteral("ADDITIONAL") + QLatin1String(Prefix);
    const db::Decimal nett = fieldDecimal(h, p + QStringLiteral("NETT"));
    // A typed tax is left alone, since an invoice's own tax may differ from the one the code's
    // rate gives. Only the total is set from it.
    if (TaxTyped) {
        setField(h, p + QStringLiteral("TOTAL"),
                 QVariant::fromValue(ChargeTotal(nett, fieldDecimal(h, p + QStringLiteral("TAX")))));
        return;
    }
    const ChargeAmounts c = ChargeFromNett(nett, documents::taxRateOf(h.fieldByName(p + QStringLiteral("TAXCODE")).asString()));
    setField(h, p + QStringLiteral("TAX"), QVariant::fromValue(c.Tax));
    setField(h, p + QStringLiteral("TOTAL"), QVariant::fromValue(c.Total));
}

void TfrmPurchaseInvoicing::RecalcFreightCharge(bool TaxTyped)
{
    recalcCharge("FREIGHT", TaxTyped);
}

void TfrmPurchaseInvoicing::RecalcOtherCharge(bool TaxTyped)
{
    recalcCharge("OTHER", TaxTyped);
}

// Sets the supplier's total and the difference from the batch from the nett, the tax and the
// header's copy of the batch total. The difference is rounded to two decimals before it is stored
// in the header.
void TfrmPurchaseInvoicing::RecalcSupplierInvoiceTotals()
{
    if (guarded(kSupplierValuesGuard))
        return;
    const documents::GuardScope guard(guards(), {kSupplierValuesGuard});
    db::DataSet &h = *qryMasterEntry_;
    const SupplierInvoiceTotals t =
        SupplierInvoiceValues(fieldDecimal(h, QStringLiteral("SUPPLIERINVNETT")),
                              fieldDecimal(h, QStringLiteral("SUPPLIERINVTAX")), fieldDecimal(h, QStringLiteral("BATCHTOTAL")));
    setField(h, QStringLiteral("SUPPLIERINVTOTAL"), QVariant::fromValue(t.Total));
    setField(h, QStringLiteral("BATCHDIFFERENCE"), QVariant::fromValue(db::roundToCurrency(t.Difference, 2)));
}

// ------------------------------------------------------------ rules

void TfrmPurchaseInvoicing::applyStyle()
{
    // Any style other than the matched one counts as direct. The flag set here steers the line
    // handlers, the commands and the batch pickers, so this must run whenever another batch is
    // shown or its style changes.
    m_matchedStyle = common::EntryText(qryMasterEntry_, QStringLiteral("PURCHASEINVSTYLE")) == kInvoiceMatched;
    if (ui::TGridDBTableView *view = documentLinesView())
        if (ui::TGridColumn *c = view->columnByFieldName(QStringLiteral("LINESELECTED")))
            c->setVisible(m_matchedStyle);
    if (QTabWidget *pages = lineEntryPages()) {
        // Matching on one side, and direct lines and allocations on the other, exclude each other.
        // Tabs are hidden and not removed, so their indexes stay as pageChanging expects them.
        for (const auto &[name, shown] : {std::pair{"tsReceiptMatchingLines", m_matchedStyle},
                                          std::pair{"tsInvoiceLines", !m_matchedStyle},
                                          std::pair{"tsAllocations", !m_matchedStyle}})
            if (QWidget *p = pages->findChild<QWidget *>(QLatin1String(name)))
                pages->setTabVisible(pages->indexOf(p), shown);
    }
    showNamed(this, "btnSelectReceipts", m_matchedStyle);
    showNamed(this, "pnlSelectAllLines", m_matchedStyle);
    for (const char *name : {"cbxDefaultAllocationType", "lblDefaultAllocationType", "edtDefaultAllocationRef",
                             "lblDefaultAllocationRef"})
        showNamed(this, name, !m_matchedStyle);
    // The menu entry needs all three: speed entry in the rules, the lines page in front, and the
    // direct style.
    if (QAction *speed = linksMenu()->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder")))
        speed->setVisible(m_speedEntry && pcMaster->currentWidget() == tsLines && !m_matchedStyle);
}

// The type decides which lookup the reference uses. A type with lookup 0 has nothing to refer to,
// so the field is closed, as it is in a posted batch.
void TfrmPurchaseInvoicing::applyAllocationReference()
{
    const QString type = common::EntryText(qryMasterEntry_, QStringLiteral("DEFAULTALLOCATIONTYPE"));
    const int lookup = DefaultAllocationLookup(type);
    if (auto *reference = component<QWidget>(QStringLiteral("edtDefaultAllocationRef"))) {
        reference->setEnabled(lookup != 0 && status() != kInvoiceUpdated);
        // The header declares the field with lookup 0, so the number that goes with the type has
        // to be put on the widget here, again after each change of type.
        reference->setProperty("tag", lookup);
    }
}

// A batch with no currency code shows neither code nor rate, and the labels go with the editors so
// that no caption is left standing alone.
void TfrmPurchaseInvoicing::applyCurrencyFields()
{
    const bool shown = !common::EntryText(qryMasterEntry_, QStringLiteral("CURRENCYCODE")).trimmed().isEmpty();
    for (const char *name : {"edtCurrencyCode", "lblCurrencyCode", "edtExchangeRate", "lblExchangeRate"})
        showNamed(this, name, shown);
}

QString TfrmPurchaseInvoicing::displayCurrencyCode() const
{
    // A batch being added follows its supplier's currency.
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        return SupplierCurrency(common::EntryText(qryMasterEntry_, QStringLiteral("SUPPLIER")));
    return TDocumentScreen::displayCurrencyCode();
}

// Sets what can be used for the batch shown, from its status, style, approval and right to
// approve. It ends in updateActions, so a caller need not call both, and it is called after each
// step that may have changed one of these.
void TfrmPurchaseInvoicing::UpdateBatchControls()
{
    db::SqlDataSet *h = qryMasterEntry_;
    // A batch counts as shown when the header stands on a record or a new one is being added; an
    // open but empty header does not.
    const bool shown = h->isActive() && (h->recNo() >= 0 || h->state() == db::DataSetState::Insert);
    const bool updated = shown && status() == kInvoiceUpdated;
    enableNamed(this, "cbxApprovalStatus", shown && !updated && m_mayApprove);
    const bool overrides = common::EntryFlag(h, QStringLiteral("OVERRIDELOCATIONS"));
    enableNamed(this, "chkOverrideLocations", shown && !updated);
    // Warehouse and location count only when the batch overrides the usual ones, so they open with
    // the check box, whose change calls this method again.
    for (const char *name : {"edtReceiptWarehouse", "edtReceiptLocation"})
        enableNamed(this, name, shown && !updated && overrides);
    for (const char *name : {"edtInvoiceBatchNo", "edtStatus", "edtCurrencyCode", "edtFreightTotal", "edtOtherTotal",
                             "edtSupplierTotal"})
        enableNamed(this, name, false);
    if (btnSelectReceipts)
        btnSelectReceipts->setEnabled(shown && !updated);
    for (const char *name : kBatchEntryActions)
        if (ui::TAction *a = MasterActions->find(QLatin1String(name))) {
            a->setVisible(!m_matchedStyle);
            a->setEnabled(shown && !updated && !m_matchedStyle && pcMaster->currentWidget() == tsLines);
        }
    applyAllocationReference();
    // The tests on the left come first and spare the query for lines when no batch is shown or the
    // batch is not stored yet. The approval setting and status are passed along, so the posting
    // rule can take them into account.
    const bool postable =
        shown && h->state() != db::DataSetState::Insert
        && PurchaseInvoicePostable(status(), PurchaseInvoiceHasLines(batchId()), m_approvals,
                                   common::EntryText(h, QStringLiteral("APPROVALSTATUS")));
    // The action and the button get the same state. The button runs the action, and one left
    // enabled alone would promise a posting that the other does not offer.
    if (ui::TAction *post = MasterActions->find(QStringLiteral("acPurchaseInvoicePost")))
        post->setEnabled(postable);
    if (btnPostBatch)
        btnPostBatch->setEnabled(postable);
    updateActions();
}

// Lets the base class set the commands first and then narrows them by page and status. The order
// matters: the rules for the allocation rows come last, because on their page they replace what
// was decided for the lines.
void TfrmPurchaseInvoicing::updateActions()
{
    TDocumentScreen::updateActions();
    // The method is called from many signals, some of them while the screen is still being built,
    // so it returns until the commands and the pages exist.
    if (!acDelete || !acAdd || !acSave || !pcMaster)
        return;
    QWidget *page = pcMaster->currentWidget();
    const bool updated = status() == kInvoiceUpdated;
    if (page == tsDetail) {
        // A batch is deleted from the list only; acDeleteExecute holds to the same rule.
        acDelete->setEnabled(false);
        if (updated)
            acSave->setEnabled(false);
    } else if (page == tsLines) {
        const bool browsing = qryDetailLines_ && !qryDetailLines_->isEditing();
        // Matched lines come from the receipts chosen, not from Add.
        if (browsing && (updated || m_matchedStyle)) {
            // Set only while browsing. With a line in edit, Add and Delete stay as the base class
            // left them, and only Save is still closed for a posted batch.
            acAdd->setEnabled(false);
            acDelete->setEnabled(false);
        }
        if (updated)
            acSave->setEnabled(false);
    } else if (page == tsList) {
        acDelete->setEnabled(qryMaster_->isActive() && !qryMaster_->isEmpty());
    }
    // On the 'Allocations' page the commands serve the line's rows.
    if (allocationRowsShown()) {
        const bool rows = qryLineAllocations_->isActive();
        acAdd->setEnabled(!updated && rows);
        acSave->setEnabled(!updated && rows);
        // An empty set still allows Delete while a row is in edit, as that row is not yet counted
        // among the stored ones.
        acDelete->setEnabled(!updated && rows && (!qryLineAllocations_->isEmpty() || qryLineAllocations_->isEditing()));
    }
}

// The style comes first, because UpdateBatchControls reads the flag that applyStyle sets.
// recordShown keeps the same order.
void TfrmPurchaseInvoicing::statusApplied(const QString &)
{
    applyStyle();
    applyCurrencyFields();
    UpdateBatchControls();
}

// The base class shows the record first, so the steps after it read the new batch's fields and not
// those of the one before.
void TfrmPurchaseInvoicing::recordShown()
{
    TDocumentScreen::recordShown();
    applyStyle();
    applyCurrencyFields();
    showLinesInfo();
    UpdateBatchControls();
}

db::Decimal TfrmPurchaseInvoicing::BatchNettTotal() const
{
    return GetPurchaseInvoiceBatchNett(batchId());
}

// Fills the strip above the lines. The supplier and the invoice nett come from the header on the
// screen, the batch nett from a query, so after a save the header has to be read again before this
// is called.
void TfrmPurchaseInvoicing::showLinesInfo()
{
    if (lblInfoSupplier)
        lblInfoSupplier->setText(common::EntryText(qryMasterEntry_, QStringLiteral("SUPPLIER")));
    // The batch's nett as the database holds it now, not the screen's copy.
    if (lblBatchNettTotal)
        lblBatchNettTotal->setText(BatchNettTotal().toString());
    if (lblInvoiceNett)
        lblInvoiceNett->setText(
            documents::decimalValue(qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIERINVNETT")).value()).toString());
}

// ------------------------------------------------------------ adding and deleting

void TfrmPurchaseInvoicing::applyLineAllocation()
{
    // Gives the current direct line the batch's default allocation. The line must be stored first,
    // because the allocation is tied to its key; a matched batch has no such step and leaves at
    // once.
    db::SqlDataSet &l = *qryDetailLines_;
    if (!l.isActive() || m_matchedStyle)
        return;
    if (l.isEditing()) {
        // Goes through the save command, so the line passes the same checks as when the user saves
        // it. If it is still in edit afterwards it was not stored, and there is no key to work
        // with.
        acSave->trigger();
        if (l.isEditing())
            return;
    }
    if (l.recNo() < 0)
        return;
    const qint64 id = db::variantInt64(l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    if (id == 0)
        return;
    // Runs in the document's own transaction, so it works on the line as this screen has stored
    // it.
    ApplyLineAllocation(id, AllocationOwnerOf(l), documentTransaction());
    // The line's target as stored, on the same line.
    common::RefreshDataSet(l, false, true, true);
    l.locate(QStringLiteral("SYSUNIQUEID"), id);
}

// Switches the base class's commands to the allocation rows while these are in front, and back to
// its own data set on the other pages.
db::SqlDataSet *TfrmPurchaseInvoicing::actionDataSet() const
{
    if (allocationRowsShown())
        return qryLineAllocations_;
    return TDocumentScreen::actionDataSet();
}

// Both levels must fit: the lines page of the screen and, within it, the allocations page. The
// inner tab keeps its place while another outer page is in front, so testing it alone would give
// true there as well.
bool TfrmPurchaseInvoicing::allocationRowsShown() const
{
    QTabWidget *pages = lineEntryPages();
    return pcMaster->currentWidget() == tsLines && pages && pages->currentWidget()
           && pages->currentWidget()->objectName() == QLatin1String("tsAllocations");
}

// Offers a command to the allocation rows: 'a' adds, 's' saves, 'd' deletes and 'c' cancels. True
// means that the command has been dealt with, and the caller must then leave the line and the
// header alone.
bool TfrmPurchaseInvoicing::allocationRowCommand(char Command)
{
    auto *rows = qobject_cast<AllocationDataSet *>(qryLineAllocations_);
    if (!allocationRowsShown() || !rows)
        return false;
    if (status() != kInvoiceUpdated)
        core::RunHandler([rows, Command] { RunAllocationRowCommand(*rows, Command); });
    // True for a posted batch as well, although nothing was done. With false the caller would go
    // on and apply the command to the line itself.
    return true;
}

void TfrmPurchaseInvoicing::acCancelExecute()
{
    if (!allocationRowCommand('c'))
        TDocumentScreen::acCancelExecute();
}

// Add means an allocation row, a line or a new batch, depending on the page. The first two leave
// early, and what follows starts a batch from the list or the header page.
void TfrmPurchaseInvoicing::acAddExecute()
{
    if (allocationRowCommand('a'))
        return;
    if (linesPageShown() >= 0 || pcMaster->currentWidget() == tsLines) {
        TDocumentScreen::acAddExecute();
        return;
    }
    core::RunHandler([this] {
        // Entry in progress is saved before the new record takes its place; if that fails, no
        // batch is added.
        if (!saveEntry())
            return;
        db::SqlDataSet &h = *qryMasterEntry_;
        if (!h.isActive())
            h.open();
        // The header's present record is dropped before the append, so the data set holds only the
        // batch being added. If the append does not leave it in edit, the page is not changed.
        h.dropCurrentRecord();
        common::AppendDataSetRecord(h);
        if (!h.isEditing())
            return;
        pcMaster->setCurrentWidget(tsDetail);
        UpdateBatchControls();
    });
}

// The allocation rows are served first. On the header page nothing is deleted; on the list a
// posted batch is refused with a message, and on its lines the command simply ends. What passes
// goes to the base class.
void TfrmPurchaseInvoicing::acDeleteExecute()
{
    if (allocationRowCommand('d'))
        return;
    QWidget *page = pcMaster->currentWidget();
    if (page == tsDetail)
        return;
    if (page == tsList) {
        if (!qryMaster_->isActive() || qryMaster_->recNo() < 0)
            return;
        // A posted batch is what the firm owes: it stays.
        if (fieldText(*qryMaster_, "PURCHASEINVSTATUS") == kInvoiceUpdated) {
            core::ShowMessageDialog(kUpdatedInvoiceDelete, core::MsgKind::Information, ui::BtnOK);
            return;
        }
    } else if (page == tsLines && status() == kInvoiceUpdated) {
        return;
    }
    TDocumentScreen::acDeleteExecute();
}

// ------------------------------------------------------------ matching receipts

void TfrmPurchaseInvoicing::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    // Direct lines have their rules in the line page object and are handed over. What remains is
    // the matched style, where a change counts only if the user made it: not while the program
    // writes lines, not from within this handler, and not on a line that is not in edit.
    if (!m_matchedStyle && !m_writingLines && m_invoiceLines) {
        m_invoiceLines->lineFieldChanged(Line, Field);
        return;
    }
    if (!m_matchedStyle || m_writingLines || m_matchGuard || !Line.isEditing())
        return;
    const QString name = Field.name();
    if (name == QLatin1String("LINESELECTED")) {
        // "Match" sets the invoice quantity and the invoice quantity sets "Match", so the write
        // below would come back as a change and start the other branch. The flag stops that, and
        // the scope guard clears it on the way out, also when a write throws.
        m_matchGuard = true;
        const auto done = qScopeGuard([this] { m_matchGuard = false; });
        setField(Line, QStringLiteral("INVOICEQTY"),
                 QVariant::fromValue(InvoiceQtyForMatch(common::EntryFlag(&Line, QStringLiteral("LINESELECTED")),
                                                        fieldDecimal(Line, QStringLiteral("RECEIPTQTY")))));
        UpdateCloseForFutureMatching();
    } else if (name == QLatin1String("INVOICEQTY")) {
        m_matchGuard = true;
        const auto done = qScopeGuard([this] { m_matchGuard = false; });
        const bool match = common::EntryFlag(&Line, QStringLiteral("LINESELECTED"));
        const bool now = MatchForInvoiceQty(fieldDecimal(Line, QStringLiteral("INVOICEQTY")), match);
        // Written only if the quantity leads to another answer, so a correction of the quantity
        // that keeps the match does not touch the check box.
        if (now != match)
            setField(Line, QStringLiteral("LINESELECTED"), now ? 1 : 0);
        UpdateCloseForFutureMatching();
    }
}

// Works out whether the receipt line may be closed for later matching. It runs on a move to
// another line as well as on a change of quantity or match, and it leaves when there is no current
// line to judge.
void TfrmPurchaseInvoicing::UpdateCloseForFutureMatching()
{
    auto *box = component<QWidget>(QStringLiteral("chkCloseMatching"));
    db::SqlDataSet &line = *qryDetailLines_;
    if (!box || !line.isActive() || (line.recNo() < 0 && !line.isEditing()))
        return;
    const CloseForFutureMatching state = CloseForFutureMatchingState(
        fieldDecimal(line, QStringLiteral("INVOICEQTY")), fieldDecimal(line, QStringLiteral("RECEIPTQTY")),
        common::EntryFlag(&line, QStringLiteral("LINESELECTED")), line.isEditing());
    box->setEnabled(state.Enabled && status() != kInvoiceUpdated);
    // The rule may give no value, and then the user's own setting stands. A value is written only
    // where it differs, so merely moving through the lines does not write the field again.
    if (state.Value && common::EntryFlag(&line, QStringLiteral("CLOSERECEIPTLINEMATCHING")) != *state.Value)
        setField(line, QStringLiteral("CLOSERECEIPTLINEMATCHING"), *state.Value ? 1 : 0);
}

void TfrmPurchaseInvoicing::lineBeforePost(db::DataSet &Line)
{
    // The last check before a line is posted. A code is required in both styles; what follows
    // concerns matched lines, whose invoice quantity is checked against the quantity received. A
    // refusal is thrown, which keeps the line from being posted.
    if (fieldText(Line, "LINECODE").trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select a code"));
    if (!m_matchedStyle)
        return;
    const QString refusal =
        MatchedLineRefusal(fieldDecimal(Line, QStringLiteral("INVOICEQTY")), fieldDecimal(Line, QStringLiteral("RECEIPTQTY")));
    if (!refusal.isEmpty())
        throw core::RecordRefused(refusal);
    // A line that is not matched must not close its receipt line, whatever the box held before, so
    // the flag is cleared just before the post.
    if (!common::EntryFlag(&Line, QStringLiteral("LINESELECTED")))
        setField(Line, QStringLiteral("CLOSERECEIPTLINEMATCHING"), 0);
}

// Stores the line in edit and then the whole document, and reads the header back. The line has to
// be posted first, or its entry would not be part of the save. False means that something was
// refused, and callers stop on it.
bool TfrmPurchaseInvoicing::storeLines()
{
    if (qryDetailLines_->isEditing()) {
        qryDetailLines_->post();
        if (qryDetailLines_->isEditing())
            return false;
    }
    if (!saveDocument())
        return false;
    rereadHeader();
    return true;
}

void TfrmPurchaseInvoicing::btnSelectBatchClick()
{
    // Copies the lines of chosen receipts into the batch. The copy writes to the database
    // directly, so pending entry is stored before it and the lines and the header are read again
    // after it.
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || status() == kInvoiceUpdated)
        return;
    // What is being typed is stored first: the copy needs the batch.
    if ((h.isEditing() || qryDetailLines_->isEditing() || document().hasPendingChanges()) && !storeLines())
        return;
    const qint64 batchNo = db::variantInt64(h.fieldByName(QStringLiteral("INVOICEBATCHNO")).value());
    // A batch has to have its number before lines can be tied to it.
    if (batchNo <= 0)
        return;
    QStringList receipts;
    // Cancelling and choosing nothing both end here, with the batch unchanged.
    if (!SelectReceiptsForMatching(fieldText(h, "SUPPLIER"), receipts) || receipts.isEmpty())
        return;
    // Keeps the line handlers from treating the copied lines as typed ones. The scope guard clears
    // the flag at each way out, including the return after a database error.
    m_writingLines = true;
    const auto done = qScopeGuard([this] { m_writingLines = false; });
    try {
        CopyReceiptLinesToBatch(documentTransaction(), batchNo, receipts);
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)).trimmed(), core::MsgKind::Error,
                                ui::BtnOK);
        return;
    }
    readLines();
    qryDetailLines_->last();
    rereadHeader();
    showLinesInfo();
    UpdateBatchControls();
}

void TfrmPurchaseInvoicing::SelectAllLines(bool Match)
{
    // Sets or clears "Match" on all lines of a matched batch, posting them one by one and saving
    // the document once at the end. A line that is being typed is stored first, and the method
    // stops if that is refused.
    db::SqlDataSet &lines = *qryDetailLines_;
    if (!lines.isActive() || status() == kInvoiceUpdated || !m_matchedStyle)
        return;
    if (lines.isEditing() && !storeLines())
        return;
    // The row number is kept, not the key, and the grid goes back to this row at the end.
    const int at = lines.recNo();
    lines.disableControls();
    const auto done = qScopeGuard([&lines] { lines.enableControls(); });
    // Moves as far down as the data set goes before the count is taken, so the loop runs over the
    // number of rows known after that move.
    lines.moveTo(std::numeric_limits<int>::max());
    const int count = lines.recordCount();
    for (int row = 0; row < count; ++row) {
        lines.moveTo(row);
        lines.edit();
        // 'Match' moves the invoice quantity by its own rule.
        setField(lines, QStringLiteral("LINESELECTED"), Match ? 1 : 0);
        // Clearing the match alone would leave the close flag to the later check, so both are
        // cleared together here.
        if (!Match)
            setField(lines, QStringLiteral("CLOSERECEIPTLINEMATCHING"), 0);
        lines.post();
        // A line still in edit was refused. The loop ends on it, before the save, and the user is
        // left on the line concerned.
        if (lines.isEditing())
            return;
    }
    // All lines in the one save.
    if (!saveDocument())
        return;
    rereadHeader();
    readLines();
    if (at >= 0)
        lines.moveTo(at);
    // The batch's nett the page shows is the database's, moved by the save.
    showLinesInfo();
    UpdateCloseForFutureMatching();
}

void TfrmPurchaseInvoicing::BatchEntry(int Which)
{
    // Opens one of the four pickers for a direct batch. The numbers are those passed by the
    // commands in the constructor: 0 lists, 1 items, 2 descriptors, 3 catalogue items. The pickers
    // report whether they added lines, and only then is the screen read again.
    db::SqlDataSet &h = *qryMasterEntry_;
    if (m_matchedStyle || !h.isActive() || status() == kInvoiceUpdated)
        return;
    // The pickers add to the stored batch.
    if ((h.isEditing() || qryDetailLines_->isEditing() || document().hasPendingChanges()) && !storeLines())
        return;
    if (h.recNo() < 0)
        return;
    const QString batch = fieldText(h, "INVOICEBATCHNO");
    const QString supplier = fieldText(h, "SUPPLIER");
    const QString currency = fieldText(h, "CURRENCYCODE");
    const QDateTime today(QDate::currentDate(), QTime());
    const db::Field *rateField = h.findField(QStringLiteral("EXCHANGERATE"));
    // The rate's field is looked up in a way that allows it to be missing, and a default decimal
    // then takes its place.
    const db::Decimal rate = rateField ? documents::decimalValue(rateField->value()) : db::Decimal();
    bool added = false;
    switch (Which) {
    case 0:
        added = documents::ShowBatchLists(batch, supplier, documents::btSupplierInvoiceBatch, today, QString(), currency,
                                          rate, 0, QString());
        break;
    case 1:
        added = documents::ShowBatchItems(batch, supplier, documents::btSupplierInvoiceBatch, today, currency, rate, 0,
                                          QString());
        break;
    case 2:
        added = documents::ShowBatchDescriptors(batch, supplier, documents::btSupplierInvoiceBatch, today, currency,
                                                rate, 0, false);
        break;
    case 3: {
        const int catalogue = documents::PickCatalogue(supplier, QString());
        // Catalogue 0 means that none was picked, so no lines are asked for.
        if (catalogue == 0)
            return;
        // The catalogue screen numbers supplier invoice lines 4.
        added = documents::ShowBatchCatalogue(batch, supplier, 4, today, catalogue, currency, rate);
        break;
    }
    default:
        return;
    }
    if (!added)
        return;
    // A batch not yet in the list needs the list read again and set on its key, which is taken
    // before the reading. A batch already listed needs only its header.
    if (m_newBatch) {
        m_newBatch = false;
        const QVariant key = h.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        common::RefreshDataSet(*qryMaster_, false, true, false);
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    } else {
        rereadHeader();
    }
    readLines();
    if (!qryDetailLines_->isEmpty())
        qryDetailLines_->last();
    showLinesInfo();
    UpdateBatchControls();
}

void TfrmPurchaseInvoicing::btnExtendedLinePriceClick()
{
    // Takes a line's extended price typed in the dialog. The line may be stored or still in entry,
    // but there must be one, and the batch must not be posted. On Cancel the line has not been
    // touched, since it is put in edit only after the answer.
    db::SqlDataSet &lines = *qryDetailLines_;
    if (!lines.isActive() || (lines.recNo() < 0 && !lines.isEditing()) || status() == kInvoiceUpdated)
        return;
    db::Decimal amount;
    if (!AskExtendedLinePrice(amount))
        return;
    // Noted before the save and the reading that follows, so the grid can return to this line. A
    // new line has no key yet, and the position is then left as the reading sets it.
    const QVariant key = lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (!lines.isEditing())
        lines.edit();
    setField(lines, QStringLiteral("EXTENDEDNETTLINEPRICE"), QVariant::fromValue(amount));
    if (!storeLines())
        return;
    readLines();
    if (!key.isNull())
        lines.locate(QStringLiteral("SYSUNIQUEID"), key);
}

// ------------------------------------------------------------ posting

void TfrmPurchaseInvoicing::acPurchaseInvoicePostExecute()
{
    // Posts the batch by changing its status and saving it like any other edit. The batch must be
    // stored, current and not posted yet; the command's state says the same, but it is tested
    // again here since the batch may have changed since that was set.
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0 || h.state() == db::DataSetState::Insert || status() == kInvoiceUpdated)
        return;
    if (core::ShowMessageDialog(kPostInvoiceQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    // Kept for the case that the posting fails, when the list is read again and has to find its
    // way back to this batch.
    const QVariant key = h.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    bool posted = false;
    try {
        if (!h.isEditing())
            h.edit();
        setField(h, QStringLiteral("PURCHASEINVSTATUS"), kInvoiceUpdated);
        // Without approvals nobody sets this status, so posting sets it. With approvals it stays
        // as the approver left it.
        if (!m_approvals)
            setField(h, QStringLiteral("APPROVALSTATUS"), QStringLiteral("Approved"));
        // Both must hold: the save reports success and the header has left the edit state. A
        // database error skips this line, so posted stays false and the batch is restored below.
        posted = saveDocument() && !h.isEditing();
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)).trimmed(), core::MsgKind::Error,
                                ui::BtnOK);
    }
    if (posted) {
        rereadHeader();
        core::ShowMessageDialog(kPostInvoiceDone, core::MsgKind::Information, ui::BtnOK);
    } else {
        // The batch as the database holds it: still in progress.
        if (h.isEditing())
            h.cancel();
        qryMaster_->disableControls();
        common::RefreshDataSet(*qryMaster_, false, true, false);
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
        qryMaster_->enableControls();
        rereadHeader();
    }
    // The list shows the status too, so it is read again the next time its page comes to the
    // front, whether the posting succeeded or not.
    m_listNeedsReading = true;
    UpdateBatchControls();
}

// ------------------------------------------------------------ pages

bool TfrmPurchaseInvoicing::pageChanging(QWidget *From, QWidget *To)
{
    // Each change of page brings the line entry back to the style's first page: index 0 for
    // matching, index 1 for direct lines. The index follows the order in which buildLineEntry adds
    // the tabs.
    if (QTabWidget *entry = lineEntryPages(); entry && entry->count() > 0)
        entry->setCurrentIndex(m_matchedStyle ? 0 : 1);
    // With an empty list there is no batch to show on the other pages. A batch being inserted is
    // the exception, as it has a header before it has a place in the list.
    if (To != tsList && qryMasterEntry_->state() != db::DataSetState::Insert && qryMaster_->isActive()
        && qryMaster_->isEmpty())
        return false;
    if (From == tsDetail && To != tsDetail && qryMasterEntry_->isEditing()) {
        // False keeps the user on the page with the entry still there. The header is read again
        // only after a save that went through.
        if (!saveDocument() || qryMasterEntry_->isEditing())
            return false;
        rereadHeader();
    }
    if (From == tsLines && To != tsLines && qryDetailLines_->isEditing()) {
        // The line must be posted before the document is saved, or the save would not include it.
        // Leaving the lines page thus stores the line as its own save command would.
        qryDetailLines_->post();
        if (!saveDocument())
            return false;
        rereadHeader();
    }
    return true;
}

// Brings the page just opened up to date. The style and the controls come last, since they depend
// on the page in front as well as on the batch.
void TfrmPurchaseInvoicing::pageChangedTo(QWidget *Page)
{
    if (Page == tsList) {
        // Done before the list is read again, so the reading is not held to the one batch that was
        // opened by its key.
        dropKeyCondition();
        // The list is read only if something was stored since it was last shown. A new batch is
        // then looked up by its key, which is taken before the reading; for others the list keeps
        // its own place.
        if (m_listNeedsReading) {
            m_listNeedsReading = false;
            const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
            qryMaster_->disableControls();
            common::RefreshDataSet(*qryMaster_, false, true, false);
            if (m_newBatch) {
                m_newBatch = false;
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
            }
            qryMaster_->enableControls();
        }
        DBView->setFocus();
    } else if (Page == tsDetail) {
        applyCurrencyFields();
    } else if (Page == tsLines) {
        showLinesInfo();
    }
    applyStyle();
    UpdateBatchControls();
}

// ------------------------------------------------------------ opening

void ShowPurchaseInvoicing(const QString &BatchNo, const QString &Supplier)
{
    // Tells an open screen from one to be made, because the request can be set before the opening
    // only if the screen exists. Blank arguments are allowed: without a batch number the screen is
    // just opened.
    const bool wasOpen = frmPurchaseInvoicing;
    if (wasOpen) {
        frmPurchaseInvoicing->setRequest(BatchNo, Supplier);
        if (!documents::TDocumentScreen::openScreen(frmPurchaseInvoicing))
            return;
        // If showing the screen has already carried out the request, the batch number is blank by
        // now and this call does nothing.
        frmPurchaseInvoicing->gotoRequestedBatch();
        return;
    }
    bool created = false;
    // The request is taken by the screen as it is made and shown.
    documents::TDocumentScreen::openScreen(frmPurchaseInvoicing, &created);
    // A screen made just now gets its request here, after it was created. If no screen was made,
    // the pointer is null and nothing is requested.
    if (frmPurchaseInvoicing && created) {
        frmPurchaseInvoicing->setRequest(BatchNo, Supplier);
        frmPurchaseInvoicing->gotoRequestedBatch();
    }
}

// Null while no screen is open, so a caller has to test the result.
TfrmPurchaseInvoicing *PurchaseInvoicingScreen()
{
    return frmPurchaseInvoicing.data();
}

void RegisterPurchaseInvoicingScreens()
{
    // Makes the screen available by name to code that does not link to it. A missing argument is
    // read as an empty value, so calling with none opens the screen without a batch or supplier.
    core::RegisterOpenRoutine(QStringLiteral("ShowPurchaseInvoicing"), [](const QVariantList &args) {
        ShowPurchaseInvoicing(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace purchasing
