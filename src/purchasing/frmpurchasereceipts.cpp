/*
 * Runs the purchase receipt batch screen, from choosing an order or supplier to posting the batch
 * and taking it back. The screen is declared as data, and the constructor adds what a declaration
 * can't hold: chained data set handlers, the order picker and the line entry pages. Header edits
 * pass through headerFieldChanged, which fills dependent fields, and UpdateBatchControls then
 * derives from the header what may be edited or posted. The database works out totals, allocations
 * and the effect of posting, so rows are read again after they are stored. A request string
 * carries the receipt number from the open routine to a newly created screen.
 */
#include "purchasing/frmpurchasereceipts.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/recordscreen.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/document.h"
#include "documents/numbering.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "purchasing/purchaseorderrules.h"
#include "purchasing/purchasingsettings.h"
#include "purchasing/allocations.h"
#include "purchasing/receiptlinespage.h"
#include "purchasing/receiptservices.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace purchasing {

namespace {

using namespace ui;

// Null until a screen exists and again after it is destroyed. The defaults of a new batch also
// reach the screen through it, so they test it first.
QPointer<TfrmPurchaseReceipts> frmPurchaseReceipts;

// The receipt the open routine asked a new screen for.
QString &openRequest()
{
    // The string outlives the call and is handed out by reference: ShowPurchaseReceipts fills it
    // before the screen exists, and formShow copies and clears it.
    static QString request;
    return request;
}

const QString kReceiptStatus = QStringLiteral("RECEIPTSTATUS");
const QString kReceiptStyle = QStringLiteral("RECEIPTSTYLE");
const QString kApproved = QStringLiteral("Approved");
const QString kStyleGuard = QStringLiteral("receipt style");
// While this guard is held, a change of ORDERNUMBER does not run orderChanged.
const QString kOrderGuard = QStringLiteral("receipt order");

// The header controls of a receipt that is not posted; the approval status,
// style, order and supplier follow rules of their own.
const QStringList kOpenControls = {
    "edtReference",     "dteReceiptDate",      "edtPackingSlip", "edtExchangeRate", "chkCreateInvoice",
    "chkOverrideLocations", "memNotes",        "edtFinancialCategory"};
// Every price the user's HIDERECEIPTCOST hides.
const char *const kPriceColumns[] = {"ORDERUNITPRICE", "RECEIPTUNITPRICE", "EXTENDEDRECEIPTPRICE"};

db::Database &companyDb()
{
    return *core::dmModule()->IBDatabase;
}

// Reads one value in the shared read transaction. Posting and prefilling don't use it for their
// status checks: they read in the document's transaction, the one their writes go through.
QVariant readValue(const QString &Sql, const QVariantMap &Params)
{
    return db::selectValue(companyDb(), Sql, Params, core::dmModule()->ReadTransaction);
}

// Finds the order behind a receipt for the Purchase Orders link. The text is converted first, so "
// 17 " asks for receipt 17, while blank or non-numeric text returns an empty order number without
// a query.
QString receiptOrderNumber(const QString &Receipt)
{
    bool ok = false;
    const qint64 number = Receipt.trimmed().toLongLong(&ok);
    if (!ok)
        return QString();
    return db::variantText(readValue(QStringLiteral("select ORDERNUMBER from PURCHASERECEIPTS where RECEIPTNUMBER = :N"),
                                     {{QStringLiteral("N"), number}}));
}

// Builds the whole declaration the base screen is made from: tables and key fields, defaults,
// form, line columns and links. It runs before the screen object exists, so nothing in it may use
// the screen directly.
documents::StockBatchDecl receiptDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmPurchaseReceipts");
    d.caption = QStringLiteral("Purchase Receipts");
    d.headerTable = QStringLiteral("PURCHASERECEIPTS");
    d.numberField = QStringLiteral("RECEIPTNUMBER");
    d.generator = QStringLiteral("PURCHASERECEIPTNO");
    d.statusField = kReceiptStatus;
    d.dateField = QStringLiteral("RECEIPTDATE");
    d.referenceField = QStringLiteral("RECEIPTREFERENCE");
    d.notesField = QStringLiteral("RECEIPTNOTES");
    d.linesTable = QStringLiteral("PURCHASERECEIPTLINES");
    d.linesOrderBy = QStringLiteral("LINENUMBER");
    d.linesCaptionPrefix = QStringLiteral("Receipt Batch No: ");
    d.storeName = QStringLiteral("PurchaseReceipts");
    d.additionalModule = QStringLiteral("Purchase Receipts");
    d.reportsAction = QStringLiteral("acBTNPurchaseReceiptsReports");
    d.reportsMenu = QStringLiteral("pumnuPurchaseReceiptsReports");
    // Keeps posted receipts out of the list by a literal status text, while the rest of the code
    // tests documents::kUpdated; changing one needs the same change in the other.
    d.statusExclude = QStringLiteral("RECEIPTSTATUS<>'Updated'");
    d.partyMessage = documents::DocumentMessageDecl{
        .label = "lblMessage", .partyField = "SUPPLIER", .kind = "Supplier", .prefix = "Order"};
    d.listColumns = {{"RECEIPTNUMBER", "Receipt Batch No", 120},
                     {"RECEIPTREFERENCE", "Reference", 220},
                     {"RECEIPTSTATUS", "Status", 100},
                     {"RECEIPTDATE", "Batch Date", 110}};
    d.editableGroups = {QStringLiteral("grpHeader"), QStringLiteral("grpInvoice"), QStringLiteral("grpNotes"),
                        QStringLiteral("grpOverrides"), QStringLiteral("grpFinancial")};
    // Fills a new header from the purchase rules. A blank or space-only style rule falls back to
    // kReceiptsForOrder, so a new receipt starts with a style in either case.
    d.newBatchDefaults = [](db::DataSet &Header) {
        Header.fieldByName(kReceiptStyle).setValue(db::variantText(PurchaseRule(QStringLiteral("DEFAULTRECEIPTSTYLE")))
                                                       .trimmed()
                                                       .isEmpty()
                                                       ? kReceiptsForOrder
                                                       : PurchaseRule(QStringLiteral("DEFAULTRECEIPTSTYLE")));
        // The rule may hold any number; the field gets exactly 1 or 0, so a rule value of -1 is
        // stored as 1.
        Header.fieldByName(QStringLiteral("CREATEPURCHASEINVOICE"))
            .setValue(db::variantInt64(PurchaseRule(QStringLiteral("CREATEINVOICEWHENRECEIPTING"))) != 0 ? 1 : 0);
        Header.fieldByName(QStringLiteral("APPROVALSTATUS")).setValue(QStringLiteral("Waiting Approval"));
        Header.fieldByName(QStringLiteral("MATCHEDSTATUS")).setValue(QStringLiteral("None Matched"));
        // The supplier given to the open routine is kept in the screen, so it is fetched when the
        // batch is started, not when this declaration is built.
        if (frmPurchaseReceipts && !frmPurchaseReceipts->startSupplier().isEmpty())
            Header.fieldByName(QStringLiteral("SUPPLIER")).setValue(frmPurchaseReceipts->startSupplier());
    };
    // The control and group names here are the keys by which the code below finds widgets. Those
    // lookups skip a name they don't find, so a control renamed only here would silently lose its
    // enabling, hiding or button handling.
    d.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtReceiptNumber", "RECEIPTNUMBER", "Receipt Batch No"),
                readOnlyField("edtStatus", "RECEIPTSTATUS", "Status"),
                comboField("cbxReceiptStyle", "RECEIPTSTYLE", "Receipt Style", "RECEIPT_STYLE"),
                labelled(lookupField("edtOrderNumber", "ORDERNUMBER", "Purchase Order Number", 1128), "lblOrderNumber"),
                lookupField("edtSupplier", "SUPPLIER", "Supplier", 1001),
                editField("edtReference", "RECEIPTREFERENCE", "Reference", 50),
                fieldOf(FieldKind::Date, "dteReceiptDate", "RECEIPTDATE", "Receipt Date"),
                editField("edtPackingSlip", "RECEIPTPACKINGSLIP", "Packing Slip No", 20),
                labelled(readOnlyField("edtCurrencyCode", "CURRENCYCODE", "Currency Code"), "lblCurrencyCode"),
                labelled(editField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate"), "lblExchangeRate"),
                labelled(readOnlyField("edtReceiptTotal", "RECEIPTEXTVALUE", "Receipt Total"), "lblReceiptTotal")}},
            {.name = "grpBatchUpdating", .caption = "Batch Updating", .fields = {
                buttonField("btnPost", kPostReceiptCaption)}, .besidePrevious = true},
            {.name = "grpInvoice", .columns = 1, .fields = {
                checkField("chkCreateInvoice", "CREATEPURCHASEINVOICE",
                           "Create Purchase Invoice for this Receipt on Posting"),
                checkField("chkAutoPostInvoice", "POSTPURCHASEINVOICE", "Automatically Post the Purchase Invoice"),
                editField("edtSupplierInvoiceNo", "PURCHASEINVOICESUPPLIERINVNO", "Supplier Invoice No", 20)}},
            // Shown only while the rules ask for approval; the status is the
            // approver's, the date and name the database's.
            {.name = "grpApproval", .caption = "Approval Process", .fields = {
                comboField("cbxApprovalStatus", "APPROVALSTATUS", "Approval Status", "APPROVAL_STATUS"),
                readOnlyField("dteApprovalDate", "APPROVALDATE", "Date Approved")}, .besidePrevious = true}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcHeader", .groups = {{.name = "grpNotes", .fields = {
            fieldOf(FieldKind::Memo, "memNotes", "RECEIPTNOTES")}}}},
        {.name = "tsOverrides", .caption = "Overrides", .tabs = "pcHeader", .groups = {{.name = "grpOverrides",
            .fields = {checkField("chkOverrideLocations", "OVERRIDELOCATIONS", "Override Locations"),
                       lookupField("edtReceiptWarehouse", "DEFAULTRECEIPTWAREHOUSE", "Warehouse", 1059),
                       lookupField("edtReceiptLocation", "DEFAULTRECEIPTLOCATION", "Location", 1003)}}}},
        {.name = "tsFinancial", .caption = "Financial", .tabs = "pcHeader", .groups = {{.name = "grpFinancial",
            .fields = {lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203)}}}},
        {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcHeader", .groups = {{.fields = {
            fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", QString())}}}}}};
    // Marks a column as read-only for good. The quantity and price columns below are declared
    // without it, and lineCellEditable decides on them for the current receipt.
    const auto ro = [](const char *field, const char *caption, int width) {
        ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        return c;
    };
    ColumnDecl qty{.field = "RECEIPTQTY", .caption = "Receipted Qty", .width = 100};
    ColumnDecl price{.field = "RECEIPTUNITPRICE", .caption = "Receipt Unit Price", .width = 120,
                     .properties = {.kind = EditorKind::Currency}};
    const auto money = [&ro](const char *field, const char *caption, int width) {
        ColumnDecl c = ro(field, caption, width);
        c.properties.kind = EditorKind::Currency;
        return c;
    };
    ColumnDecl extended = money("EXTENDEDRECEIPTPRICE", "Ext Receipt Price", 110);
    // The footer adds up the line column, whereas the header's Receipt Total shows the stored
    // RECEIPTEXTVALUE. The two can differ until the lines are saved and the header is read again.
    extended.footer = SummaryKind::Sum;
    // Every column fits a 1366 pixel wide screen.
    d.lineColumns = {ro("LINENUMBER", "Line No", 60),          ro("CODETYPE", "Type", 90),
                     ro("LINECODE", "Code", 110),              ro("LINEUNIT", "Unit", 50),
                     ro("REMAINORDERQTY", "Order Qty", 80),    money("ORDERUNITPRICE", "Unit Price", 90),
                     qty,                                      price,
                     ro("LINEDESCRIPTION", "Description", 180), ro("TAXCODE", "Tax Code", 70),
                     extended,                                 ro("ALLOCATIONSUMMARY", "Line Allocations", 170)};
    // The receipt number comes from the list row on the List page,
    // otherwise from the header (the record screen's current code).
    d.links = {
        {.action = "acPurchaseOrders", .caption = "Purchase Orders", .routine = "ShowPurchaseOrder",
         .arguments = [](const QString &code) { return QVariantList{receiptOrderNumber(code), false}; }},
        {.action = "acPurchaseInvoice", .caption = "Purchase Invoices", .routine = "ShowPurchaseInvoicing",
         .arguments = [](const QString &) { return QVariantList{QString(), QString()}; }},
        {.action = "acInventoryLabels", .caption = "Inventory Labels", .routine = "ShowInventoryLabels",
         .arguments = [](const QString &code) { return QVariantList{1, code}; }},
        {.action = "acOrderAvailability", .caption = "Order Availability", .routine = "ShowOrderAvailability",
         .arguments = [](const QString &code) { return QVariantList{0, code}; }},
        {.action = "acRefreshReceipt", .caption = "Refresh Receipt"}};
    return d;
}

} // namespace

// The base class builds the controls and data sets from the declaration first, so the lookups
// below find them and the handlers it installed can be chained.
TfrmPurchaseReceipts::TfrmPurchaseReceipts(QWidget *parent) : TStockBatchScreen(receiptDecl(), parent)
{
    // The lines grid shows every column without scrolling on a 1366 pixel
    // wide screen.
    resize(1320, 700);
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // The cast is unchecked and holds only while the base screen's layout is a vertical box. Index
    // 1 places the message below the layout's first item.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, lblMessage);
    // The "Approved" entry is the constant that UpdateBatchControls compares with, so the choice
    // in the box and the test for posting can't drift apart.
    if (auto *approval = component<TDBComboBox>(QStringLiteral("cbxApprovalStatus")))
        approval->setValues({QStringLiteral("Waiting Approval"), kApproved, QStringLiteral("Declined")});
    if (auto *style = component<TDBComboBox>(QStringLiteral("cbxReceiptStyle")))
        style->setValues({kReceiptsForOrder, kReceiptsNoOrder});
    addCommands();
    // The order's allocations, for what edits them (scripts, the allocation
    // pages); the screen posts them when they are pending.
    qryReceiptEntries_ = new db::SqlDataSet(core::dmModule()->IBDatabase, this);
    qryReceiptEntries_->setObjectName(QStringLiteral("qryReceiptEntries_"));
    qryReceiptEntries_->setSelectSql(
        QStringLiteral("select * from PURCHASEALLOCATIONS where ORDERNUMBER = :ORDERNUMBER order by SYSUNIQUEID"));
    // Rows are read in the shared read transaction and written in the write transaction;
    // SYSUNIQUEID identifies the row an update goes to.
    qryReceiptEntries_->setTransaction(core::dmModule()->ReadTransaction);
    qryReceiptEntries_->setUpdateTransaction(core::dmModule()->WriteTransaction);
    qryReceiptEntries_->setUpdateTable(QStringLiteral("PURCHASEALLOCATIONS"));
    qryReceiptEntries_->setKeyFields({QStringLiteral("SYSUNIQUEID")});

    // The line-entry pages: the receipts sheets, allocations, additional
    // fields.
    m_linesPage = new TReceiptLinesPage(this);
    // The page owns the button and may not have one, so each use of this copy of the pointer is
    // tested.
    btnPrefill = m_linesPage->btnPrefill;
    if (btnPrefill)
        connect(btnPrefill, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { PrefillReceiptQuantities(); }); });

    // A line's cells: the received quantity and price only, and only while
    // the receipt is not posted.
    for (TGridColumn *c : DBViewLines->columns()) {
        // The column name is copied into the callback, which asks lineCellEditable each time a
        // cell's style is wanted. Posting or un-posting therefore changes the cells without any
        // change to the columns.
        const QString name = c->fieldName();
        c->cellStyle = [this, name](int, TGridColumn::CellStyle &s) { s.readOnly = !lineCellEditable(name); };
    }

    // For an order receipt the supplier's button picks the order.
    m_orderPicker = std::make_unique<ButtonEditorItem>();
    // Editor items are registered and looked up by name. The object's address in the name keeps
    // two screens alive at the same time from sharing one picker, whose click would reach the
    // wrong screen.
    m_orderPicker->name = QStringLiteral("ReceiptOrderPicker%1").arg(quintptr(this));
    m_orderPicker->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { pickSupplierOrder(); }); };
    registerButtonEditorItem(m_orderPicker.get());

    // A stored line is read again: the database wrote its allocations'
    // summary after the line itself (in the same statement).
    qryDetailLines_->afterPost = [this, earlier = qryDetailLines_->afterPost](db::DataSet &ds) {
        // The handler that was installed before is kept and runs first; replacing it outright
        // would drop the base screen's own work after a post.
        if (earlier)
            earlier(ds);
        // The line is read again only when the database has it: with changes still pending, or the
        // row in edit, a fresh read would bring back the older stored values. A loop over the
        // lines skips it too.
        if (!linesLooping() && !qryDetailLines_->isEditing() && !document().hasPendingChanges())
            qryDetailLines_->refreshRecord();
        UpdateBatchControls();
    };

    // Chained in the same way, so the base screen has seen a changed field before the receipt's
    // rules react to it.
    qryMasterEntry_->onFieldChange = [this, earlier = qryMasterEntry_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        core::RunHandler([this, &ds, &f] { headerFieldChanged(ds, f); });
    };
}

// The registry holds a plain pointer to the picker, which is freed with the members after this
// body. It must be unregistered here, or the registry would keep a pointer to a destroyed item.
TfrmPurchaseReceipts::~TfrmPurchaseReceipts()
{
    unregisterButtonEditorItem(m_orderPicker.get());
}

// Sets up the posting command and the refresh command. Both end in this screen's methods, but the
// post button goes by way of the named action instead of calling the method itself.
void TfrmPurchaseReceipts::addCommands()
{
    acPurchaseReceiptPosting =
        MasterActions->add(QStringLiteral("acPurchaseReceiptPosting"), QStringLiteral("Purchasing"), kPostReceiptCaption);
    acPurchaseReceiptPosting->setHandler([this] { core::RunHandler([this] { acPurchaseReceiptPostingExecute(); }); });
    // The button obeys the user's rights: the main data module's action
    // runs, which hands over to this screen's own while it is in front.
    connect(btnPost, &QPushButton::clicked, this,
            [this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acPurchaseReceiptPosting")); });
    // The declaration lists this link without a routine to open, so it gets its handler here.
    if (TAction *refresh = MasterActions->find(QStringLiteral("acRefreshReceipt")))
        refresh->setHandler([this] { core::RunHandler([this] { RefreshReceipt(); }); });
}

QString TfrmPurchaseReceipts::headerText(const char *Field) const
{
    return common::EntryText(qryMasterEntry_, QLatin1String(Field)).trimmed();
}

// Only the exact no-order style counts as a receipt without an order. An empty style, as on a
// screen with no record, is treated as an order receipt.
bool TfrmPurchaseReceipts::orderStyle() const
{
    return headerText("RECEIPTSTYLE") != kReceiptsNoOrder;
}

// An empty or non-numeric code gives 0, which callers can take as no stored receipt.
qint64 TfrmPurchaseReceipts::currentReceiptNumber() const
{
    return currentCode().trimmed().toLongLong();
}

// The posted state is tested first, so both editable columns are locked once the batch is updated.
bool TfrmPurchaseReceipts::lineCellEditable(const QString &Field) const
{
    if (batchUpdated())
        return false;
    return Field == QLatin1String("RECEIPTQTY") || Field == QLatin1String("RECEIPTUNITPRICE");
}

// A blank number leaves the screen where it is, which lets formShow pass on an empty request
// without a test of its own.
void TfrmPurchaseReceipts::openReceipt(const QString &ReceiptNumber)
{
    if (ReceiptNumber.trimmed().isEmpty())
        return;
    openByKey(QStringLiteral("RECEIPTNUMBER"), ReceiptNumber.trimmed());
}

// The approval rule is read before the controls are updated, because the post button and the
// approval group depend on it.
void TfrmPurchaseReceipts::formShow()
{
    TStockBatchScreen::formShow();
    m_approvals = db::variantInt64(PurchaseRule(QStringLiteral("PURCHASERECEIPTAPPROVALS"))) != 0;
    applyCostVisibility();
    // Takes a copy and then clears the shared string before opening, so that showing the screen
    // again later does not jump back to the same receipt.
    const QString request = openRequest();
    openRequest().clear();
    openReceipt(request);
    UpdateBatchControls();
}

// Hides the price columns, and the receipt total with its label, when the user's setting asks for
// it. The total has to go along with the columns, since a cost can be worked out from it and the
// quantity.
void TfrmPurchaseReceipts::applyCostVisibility()
{
    const bool hide = purchasingSettings().HideReceiptCost;
    for (const char *field : kPriceColumns)
        if (TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field)))
            c->setVisible(!hide);
    for (const char *name : {"edtReceiptTotal", "lblReceiptTotal"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(!hide);
}

// Two receipts in turn can have different styles, so the order field, the supplier's button and
// the receipts sheet are set again for each record shown.
void TfrmPurchaseReceipts::recordShown()
{
    TStockBatchScreen::recordShown();
    applyStyle();
}

// ------------------------------------------------------------ the header

void TfrmPurchaseReceipts::headerFieldChanged(db::DataSet &Header, db::Field &Field)
{
    // Setting a field in these rules raises this handler again for that field. When orderChanged
    // writes SUPPLIER, for instance, the nested call lands in supplierChanged, which returns at
    // once for an order receipt.
    const QString name = Field.name();
    if (name == kReceiptStyle && !guarded(kStyleGuard))
        styleChanged(Header);
    else if (name == QLatin1String("ORDERNUMBER") && !guarded(kOrderGuard))
        orderChanged(Header);
    else if (name == QLatin1String("SUPPLIER"))
        supplierChanged(Header);
    else if (name == QLatin1String("APPROVALSTATUS")) {
        // The database stamps the date and the approver as it stores the
        // header; the screen shows today's date meanwhile.
        if (Field.asString() == kApproved)
            Header.fieldByName(QStringLiteral("APPROVALDATE")).setValue(QDate::currentDate());
    }
    // These fields decide which controls are enabled, so the controls follow at once and not only
    // after a save. The test stands apart from the chain above because style and approval need
    // both steps.
    if (name == kReceiptStyle || name == QLatin1String("APPROVALSTATUS") || name == QLatin1String("OVERRIDELOCATIONS")
        || name == QLatin1String("CREATEPURCHASEINVOICE") || name == QLatin1String("POSTPURCHASEINVOICE"))
        UpdateBatchControls();
}

void TfrmPurchaseReceipts::styleChanged(db::DataSet &Header)
{
    if (!Header.isEditing())
        return;
    // Clearing the order under the guard does not reach orderChanged. Clearing the supplier is not
    // guarded, but supplierChanged returns on an empty supplier.
    documents::GuardScope guard(guards(), {kOrderGuard});
    Header.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QVariant());
    Header.fieldByName(QStringLiteral("SUPPLIER")).setValue(QVariant());
    applyStyle();
}

// Copies supplier, currency and exchange rate from the chosen order into the header. An emptied
// order number changes nothing, and neither does a number without a purchase order, because the
// query then returns no row.
void TfrmPurchaseReceipts::orderChanged(db::DataSet &Header)
{
    const QString order = Header.fieldByName(QStringLiteral("ORDERNUMBER")).asString().trimmed();
    if (order.isEmpty() || !Header.isEditing())
        return;
    db::Query q(&companyDb(),
                QStringLiteral("select SUPPLIER, CURRENCYCODE, EXCHANGERATE from PURCHASEHEADER where ORDERNUMBER = :O"),
                core::dmModule()->ReadTransaction);
    q.setParam(QStringLiteral("O"), order);
    q.execute();
    if (q.next()) {
        Header.fieldByName(QStringLiteral("SUPPLIER")).setValue(q.value(0));
        Header.fieldByName(QStringLiteral("CURRENCYCODE")).setValue(q.value(1));
        Header.fieldByName(QStringLiteral("EXCHANGERATE")).setValue(q.value(2));
    }
    q.close();
}

// Applies only to a receipt without an order that is being edited; an order receipt has its
// currency from orderChanged, and the supplier's own currency must not replace it.
void TfrmPurchaseReceipts::supplierChanged(db::DataSet &Header)
{
    const QString supplier = Header.fieldByName(QStringLiteral("SUPPLIER")).asString().trimmed();
    if (!Header.isEditing() || orderStyle() || supplier.isEmpty())
        return;
    // A receipt without an order is in its supplier's currency.
    const QVariant currency = readValue(
        QStringLiteral("select CURRENCYCODE from SUPPLIERMASTER where SUPPLIER = :S"), {{QStringLiteral("S"), supplier}});
    // A supplier that is not on file gives a null value here, so the header does not keep the
    // previous supplier's currency.
    Header.fieldByName(QStringLiteral("CURRENCYCODE")).setValue(currency);
    applyCurrencyFormats(db::variantText(currency));
}

// Sets the screen for one of the two styles and can be run again at any time. It changes only the
// screen and leaves the header's data alone, so it is fit for merely showing a record.
void TfrmPurchaseReceipts::applyStyle()
{
    const bool forOrder = orderStyle();
    if (m_linesPage)
        m_linesPage->applyStyle(forOrder);
    for (const char *name : {"edtOrderNumber", "lblOrderNumber"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(forOrder);
    // The name of the box's first editor is remembered once, before the picker replaces it, so
    // that a receipt without an order can get it back. The comparison with m_orderPicker keeps the
    // picker from being remembered as the original.
    if (auto *supplier = component<TButtonEdit>(QStringLiteral("edtSupplier"))) {
        // For an order receipt the supplier is the order's: its button picks
        // the order (and so the supplier); otherwise it is typed or picked.
        if (m_supplierEditor.isNull() && supplier->repositoryItem() != m_orderPicker.get())
            m_supplierEditor = supplier->repositoryItem() ? supplier->repositoryItem()->name : QStringLiteral("");
        supplier->setRepositoryItem(forOrder ? m_orderPicker->name : m_supplierEditor);
        // 1001 is the same number the declaration gives the supplier lookup, so the two must be
        // changed together; the tag is 0 while the picker does the work.
        supplier->setTag(forOrder ? 0 : 1001);
        supplier->setReadOnly(forOrder);
    }
}

// Lets the user choose supplier and order in one lookup. The choice comes back as one text with
// the two key columns joined by a semicolon, in the order in which they are asked for.
void TfrmPurchaseReceipts::pickSupplierOrder()
{
    if (!qryMasterEntry_->isActive() || batchUpdated())
        return;
    QString chosen;
    common::LookupRecord(
        QStringLiteral("PURCHASEHEADER"),
        QStringLiteral("SUPPLIER,ORDERNUMBER,ORDERDESCRIPTION,ORDERDATE,ORIGINALORDERAMOUNT,ORDERSTATUS"),
        QStringLiteral("T,T,T,T,T,T,"), QStringLiteral("Supplier,Order No,Description,Order Date,Orig Order Amt,Status,"),
        QStringLiteral("SUPPLIER;ORDERNUMBER"), QStringLiteral("SYSUNIQUEID"),
        QStringLiteral("Select a Supplier / Purchase Order"), QString(),
        QStringLiteral("ORDERSTATUS in ('Receipts', 'Planned', 'Open', 'OnHold')"),
        QStringLiteral("SUPPLIER, ORDERNUMBER"), QString(), QString(), QString(), -1, chosen);
    // "SUP1;1001" becomes supplier "SUP1" and order "1001". If chosen is still empty, the split
    // gives a single empty part, and the size test below leaves the header untouched.
    const QStringList parts = chosen.split(QLatin1Char(';'));
    if (parts.size() < 2 || parts.value(1).trimmed().isEmpty())
        return;
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    // The order goes in first: its change handler looks up the supplier, currency and exchange
    // rate. The supplier is then set from the same chosen row.
    qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).setValue(parts.value(1));
    qryMasterEntry_->fieldByName(QStringLiteral("SUPPLIER")).setValue(parts.value(0));
}

// ------------------------------------------------------------ enabling

void TfrmPurchaseReceipts::UpdateBatchControls()
{
    // Field changes and line posts also lead here, so the method returns until the header data
    // set, the button and the action exist.
    if (!qryMasterEntry_ || !btnPost || !acPurchaseReceiptPosting)
        return;
    const bool hasRecord = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    const bool updated = hasRecord && batchUpdated();
    const bool inserting = headerInserting();
    const bool open = !updated;
    // Without a record the number is 0, which also keeps the next line from asking the database
    // about received lines. A header still being inserted is not asked about either, as it has no
    // stored lines yet.
    const qint64 number = hasRecord ? db::variantInt64(qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTNUMBER")).value()) : 0;
    const bool received = hasRecord && !inserting && number > 0 && ReceiptHasReceivedLines(number);

    // The post button: un-posting a posted receipt, or posting one with
    // something received (and approved when approvals are in use).
    bool canPost = false;
    // A posted receipt can always be taken back, whatever its approval. An open one with a
    // received line but still "Waiting Approval" can't be posted while approvals are in use; with
    // approvals off the same receipt can.
    if (updated)
        canPost = true;
    else if (hasRecord && !inserting)
        canPost = received && (!m_approvals || headerText("APPROVALSTATUS") == kApproved);
    // The caption is more than a label: acPurchaseReceiptPostingExecute compares it with
    // kUnpostReceiptCaption to choose the direction. Any other text on a posted receipt would make
    // a click start a posting.
    btnPost->setText(updated ? kUnpostReceiptCaption : kPostReceiptCaption);
    btnPost->setEnabled(canPost);
    acPurchaseReceiptPosting->setEnabled(canPost);

    for (const QString &name : kOpenControls)
        if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(open);
    // Style, order and supplier: free on a new receipt; on an order
    // receipt only until something is received on it.
    const bool keyFields = inserting || (open && !(orderStyle() && received));
    for (const char *name : {"cbxReceiptStyle", "edtOrderNumber", "edtSupplier"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(keyFields);
    if (auto *w = findChild<QWidget *>(QStringLiteral("grpApproval")))
        w->setVisible(m_approvals);
    // Two conditions apply: the receipt is not posted, and the user is allowed to approve.
    if (auto *w = findChild<QWidget *>(QStringLiteral("cbxApprovalStatus")))
        w->setEnabled(open && purchasingSettings().AllowApprovals);
    if (btnPrefill)
        btnPrefill->setEnabled(hasRecord && !inserting && open && orderStyle());
    // Reads a check field of the current header. Each call below stands behind hasRecord, so no
    // field is read when there is no row.
    const auto ticked = [this](const char *Field) {
        return db::variantInt64(qryMasterEntry_->fieldByName(QLatin1String(Field)).value()) != 0;
    };
    const bool createInvoice = hasRecord && ticked("CREATEPURCHASEINVOICE");
    const bool autoPost = hasRecord && ticked("POSTPURCHASEINVOICE");
    if (auto *w = findChild<QWidget *>(QStringLiteral("chkAutoPostInvoice")))
        w->setEnabled(open && createInvoice);
    if (auto *w = findChild<QWidget *>(QStringLiteral("edtSupplierInvoiceNo")))
        w->setEnabled(open && autoPost);
    const bool overrides = hasRecord && ticked("OVERRIDELOCATIONS");
    for (const char *name : {"edtReceiptWarehouse", "edtReceiptLocation"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(open && overrides);
    // The currency and rate controls appear only when the header has a currency code; an empty
    // code leaves all four hidden.
    const bool currency = hasRecord && !headerText("CURRENCYCODE").isEmpty();
    for (const char *name : {"edtCurrencyCode", "lblCurrencyCode", "edtExchangeRate", "lblExchangeRate"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(currency);

    // Delete: never on the Detail page, and never a posted receipt.
    if (acDelete && (pcMaster->currentWidget() == tsDetail || updated))
        acDelete->setEnabled(false);
    // Save and Add are only switched off here, never on, so whatever the base screen decided still
    // holds for a receipt that is not posted.
    if (updated) {
        acSave->setEnabled(false);
        if (pcMaster->currentWidget() == tsLines)
            acAdd->setEnabled(false);
    }
}

// ------------------------------------------------------------ pages

bool TfrmPurchaseReceipts::pageChanging(QWidget *From, QWidget *To)
{
    // Before the page changes, the line entry tabs return to the receipts sheet of the current
    // style. With the allocations tab no longer in front, actionDataSet stops picking the
    // allocation rows. This happens even if the base screen then refuses the change.
    if (QTabWidget *entry = lineEntryPages(); entry && m_linesPage)
        if (QWidget *receipts = orderStyle() ? m_linesPage->tsReceiptsOrder : m_linesPage->tsReceiptsNoOrder)
            entry->setCurrentWidget(receipts);
    return TStockBatchScreen::pageChanging(From, To);
}

void TfrmPurchaseReceipts::pageChangedTo(QWidget *Page)
{
    // The base screen finishes its own switch first, and the page's data is then brought up to
    // date. The header is read again only when it is not in edit, so unsaved typing is left alone.
    TStockBatchScreen::pageChangedTo(Page);
    if (Page == tsLines) {
        // An order receipt's lines are the database's, made as its header
        // was stored: read them as they are now.
        readLines();
        applyCurrencyFormats(headerText("CURRENCYCODE"));
    } else if (Page == tsDetail && qryMasterEntry_->isActive() && !qryMasterEntry_->isEditing()
               && qryMasterEntry_->recNo() >= 0) {
        // The receipt's total is the database's sum of the lines saved on
        // the Lines page: the header is read again to show it.
        qryMasterEntry_->refreshRecord();
    }
    // Run for every page, because the style may have changed while another page was in front.
    recordShown();
}

// ------------------------------------------------------------ lines

void TfrmPurchaseReceipts::lineNewRecord(db::DataSet &Line)
{
    // Gives a new line its order number, next line number and default code type. The entry page is
    // told last, when those values are already in the row.
    const qint64 number = db::variantInt64(qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTNUMBER")).value());
    Line.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).value());
    Line.fieldByName(QStringLiteral("LINENUMBER")).setValue(documents::GetNextReceiptLineNumber(number));
    Line.fieldByName(QStringLiteral("CODETYPE")).setValue(PurchaseRule(QStringLiteral("DEFAULTRECEIPTLINETYPE")));
    if (m_linesPage)
        m_linesPage->lineAdded();
}

// Refuses a line without a code by throwing, so the post does not go through and the line is not
// stored. A code of only spaces counts as empty.
void TfrmPurchaseReceipts::lineBeforePost(db::DataSet &Line)
{
    if (Line.fieldByName(QStringLiteral("LINECODE")).asString().trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select a code"));
}

void TfrmPurchaseReceipts::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    if (m_linesPage)
        m_linesPage->lineFieldChanged(Line, Field);
}

// Tells the caller whether the lines are in the database. A line still in edit is not posted here
// but answered with false; changes already posted to the document are saved, and a failed save is
// false too.
bool TfrmPurchaseReceipts::storeLines()
{
    if (qryDetailLines_->isEditing())
        return false;
    if (document().hasPendingChanges() && !saveDocument())
        return false;
    UpdateBatchControls();
    return true;
}

// Sets every line's received quantity to what remains on the order. It works directly on the
// table, so each pending edit has to be stored first, or the lines would later be written or read
// with outdated values.
void TfrmPurchaseReceipts::PrefillReceiptQuantities()
{
    if (!orderStyle() || batchUpdated() || !qryMasterEntry_->isActive())
        return;
    // What is being typed is stored first.
    if (qryMasterEntry_->isEditing() && !saveDocument())
        return;
    if (qryDetailLines_->isEditing()) {
        // A refused post leaves the line in edit, so the state is tested again afterwards and the
        // prefill is given up if it has not changed.
        qryDetailLines_->post();
        if (qryDetailLines_->isEditing())
            return;
    }
    // A second save is needed: posting the line above may just have added to the document's
    // pending changes.
    if (document().hasPendingChanges() && !saveDocument())
        return;
    if (qryReceiptEntries_->isEditing()) {
        qryReceiptEntries_->post();
        if (qryReceiptEntries_->isEditing())
            return;
    }
    const qint64 number = db::variantInt64(qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTNUMBER")).value());
    if (number <= 0)
        return;
    {
        // One unit of work: the header held against another workstation's
        // post, then every line at once; the database spreads each line
        // over its allocations.
        db::UnitOfWork unit(documentTransaction());
        // The lock keeps the header row from being changed by others until this unit of work ends,
        // so the status tested here still holds when the lines are updated.
        const QVariant status = db::selectValue(
            companyDb(),
            QStringLiteral("select RECEIPTSTATUS from PURCHASERECEIPTS where RECEIPTNUMBER = :N with lock"),
            {{QStringLiteral("N"), number}}, unit.transaction());
        if (db::variantText(status) == documents::kUpdated) {
            // Rolled back before the message box opens, so the locked row is not held while the
            // user takes time to answer.
            unit.rollback();
            qryMasterEntry_->refreshRecord();
            applyStatus();
            core::ShowMessageDialog(QStringLiteral("This batch has been posted and cannot be changed"),
                                    MsgKind::Information, BtnOK);
            return;
        }
        if (m_linesPage)
            m_linesPage->setPrefilling(true);
        // The flag is cleared on leaving the block in whatever way, also when the update throws;
        // otherwise the lines page would stay in its prefilling state.
        const auto prefilled = qScopeGuard([this] {
            if (m_linesPage)
                m_linesPage->setPrefilling(false);
        });
        // A line with 4 remaining gets 4, one with no remaining value gets 0, and a quantity typed
        // earlier is overwritten in both cases.
        db::execSql(companyDb(),
                    QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = coalesce(REMAINORDERQTY, 0) "
                                   "where RECEIPTNUMBER = :N"),
                    {{QStringLiteral("N"), number}}, unit.transaction());
        unit.commit();
    }
    // The update went past the line data set, which still holds the old quantities, so the lines
    // are opened again.
    reopenLines();
    UpdateBatchControls();
}

// Refreshes the receipt selected in the list as well as the one in the header. On the List page
// these can be two different receipts, for instance 15 selected while the header still holds 12.
void TfrmPurchaseReceipts::RefreshReceipt()
{
    if (pcMaster->currentWidget() == tsList && qryMaster_->isActive() && qryMaster_->recNo() >= 0) {
        const qint64 listed = db::variantInt64(qryMaster_->fieldByName(QStringLiteral("RECEIPTNUMBER")).value());
        if (listed > 0)
            RefreshReceiptLines(listed);
    }
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    // The header's edits are saved before its lines are refreshed and reopened; if that save
    // fails, the header's receipt is not refreshed.
    if (qryMasterEntry_->isEditing() && !saveDocument())
        return;
    const qint64 number = db::variantInt64(qryMasterEntry_->fieldByName(QStringLiteral("RECEIPTNUMBER")).value());
    if (number <= 0)
        return;
    RefreshReceiptLines(number);
    reopenLines();
    UpdateBatchControls();
}

// ------------------------------------------------------------ posting

void TfrmPurchaseReceipts::acPurchaseReceiptPostingExecute()
{
    // Posts the receipt or takes it back, according to the button's caption. A header that is
    // still being inserted is refused, since the check below needs its stored row.
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0 || headerInserting())
        return;
    // Read once at the start, because UpdateBatchControls may change the caption while the method
    // runs. Only posting asks for confirmation.
    const bool unposting = btnPost->text() == kUnpostReceiptCaption;
    if (!unposting
        && core::ShowMessageDialog(kPostReceiptQuestion, MsgKind::Information, BtnYes | BtnNo) != mrYes)
        return;
    // A receipt posted (or taken back) meanwhile at another workstation is
    // shown as stored, and not posted again over it nor taken back by a
    // screen that had not seen it.
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    const QString stored = db::variantText(db::selectValue(
        companyDb(), QStringLiteral("select RECEIPTSTATUS from PURCHASERECEIPTS where SYSUNIQUEID = :ID"),
        {{QStringLiteral("ID"), key}}, documentTransaction()));
    // Posting expects a receipt that is not updated, un-posting one that is. With unposting false
    // and "Updated" stored, true != false stops here; with unposting true and another status
    // stored, false != true stops as well.
    if ((stored == documents::kUpdated) != unposting) {
        // The stored receipt wins: the header's edit and the document's pending changes are
        // dropped before it is read, so they can't be saved over it later.
        if (qryMasterEntry_->isEditing())
            qryMasterEntry_->cancel();
        document().cancel();
        qryMasterEntry_->refreshRecord();
        applyStatus();
        UpdateBatchControls();
        if (!unposting)
            core::ShowMessageDialog(QStringLiteral("This batch has been posted and cannot be changed"),
                                    MsgKind::Information, BtnOK);
        return;
    }
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    // Posting is started by saving a changed status and nothing more; the database does the rest
    // or refuses it.
    qryMasterEntry_->fieldByName(kReceiptStatus).setValue(unposting ? documents::kInProgress : documents::kUpdated);
    // Without approvals in use, posting marks the receipt as approved by itself. This passes
    // through headerFieldChanged, which fills in the approval date. Un-posting leaves the approval
    // as it is.
    if (!unposting && !m_approvals)
        qryMasterEntry_->fieldByName(QStringLiteral("APPROVALSTATUS")).setValue(kApproved);
    bool saved = false;
    try {
        saved = saveDocument();
    } catch (const db::DbError &) {
        // Refused by the database: the header stays in its edit with the
        // new status, and the refusal goes on to the error handler, which
        // shows the database's message.
        UpdateBatchControls();
        throw;
    }
    // A save that failed without an exception also ends here, so "Posting is complete" appears
    // only after the status was stored.
    if (!saved || qryMasterEntry_->isEditing()) {
        UpdateBatchControls();
        return;
    }
    // Only the header is read again (the totals and approval the database
    // wrote): the list, which leaves posted receipts out, would take it
    // away.
    qryMasterEntry_->refreshRecord();
    if (!unposting)
        core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
    applyStatus();
    UpdateBatchControls();
}

// The button is disabled on the Detail page already; the test here also covers the command
// arriving in another way.
void TfrmPurchaseReceipts::acDeleteExecute()
{
    if (pcMaster->currentWidget() == tsDetail)
        return;
    TStockBatchScreen::acDeleteExecute();
}

// Decides which rows the common add, save, cancel and delete commands work on. With the
// allocations tab in front on the Lines page these are the line's allocations, otherwise whatever
// the base screen chooses.
db::SqlDataSet *TfrmPurchaseReceipts::actionDataSet() const
{
    if (pcMaster && pcMaster->currentWidget() == tsLines && m_linesPage && m_linesPage->tsAllocations)
        if (QTabWidget *entry = lineEntryPages(); entry && entry->currentWidget() == m_linesPage->tsAllocations)
            return m_linesPage->qryLineAllocations_;
    return TStockBatchScreen::actionDataSet();
}

// Shows what a script may have changed. The key is taken before the list is read again, since that
// can move the current row, and is used afterwards to find the same receipt.
void TfrmPurchaseReceipts::RefreshAfterScript()
{
    const QVariant key = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0
                             ? qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                             : QVariant();
    // A header in edit is left alone, so a script run in the middle of typing does not discard the
    // input.
    if (qryMasterEntry_->isEditing())
        return;
    common::RefreshDataSet(*qryMaster_, false, false, false);
    // The list has to stand on the receipt again before the header is reread. Without a key, as on
    // an empty screen, the list stays where the refresh left it.
    if (key.isValid() && !key.isNull())
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    rereadHeader();
    if (pcMaster->currentWidget() == tsLines)
        reopenLines();
    UpdateBatchControls();
}

// ------------------------------------------------------------ open routine

void ShowPurchaseReceipts(const QString &ReceiptNumber, const QString &Supplier)
{
    // A new screen takes the receipt as it shows.
    openRequest() = ReceiptNumber;
    // Tells a new screen, which has already taken the request in its formShow, from one that was
    // open before and has to be sent to the receipt below.
    bool created = false;
    const bool ready = documents::TDocumentScreen::openScreen(frmPurchaseReceipts, &created);
    // Set at every call, so a blank supplier also removes the one an earlier call left for new
    // batches.
    if (frmPurchaseReceipts)
        frmPurchaseReceipts->setStartSupplier(Supplier);
    if (!ready || created)
        return;
    // An open screen gets the number directly. The request is cleared so that it is not picked up
    // again the next time the screen is shown.
    openRequest().clear();
    frmPurchaseReceipts->openReceipt(ReceiptNumber);
}

// Missing arguments become empty texts: without a receipt number the screen only comes up, and
// without a supplier new batches start with none.
void RegisterPurchaseReceiptScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPurchaseReceipts"), [](const QVariantList &args) {
        ShowPurchaseReceipts(args.value(0).toString(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace purchasing
