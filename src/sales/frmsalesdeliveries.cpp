/*
 * Runs the sales deliveries screen: a list, a header page and a lines page with the picks below,
 * on top of the generic document screen. deliverySpec declares the fields, status rules and
 * refusals; the constructor then adds the commands, the address controls and the handlers that
 * reread data after picks. Posting a pick changes stored figures, so lines and header are read
 * again rather than computed here. Creating deliveries, invoicing a sales order delivery and
 * running an output first save pending edits and stop when that fails. ShowSalesDeliveries opens
 * the one screen held in frmSalesDeliveries and can start a new delivery for an order.
 */
#include "sales/frmsalesdeliveries.h"
#include "sales/frmfeaturesandoptions.h"
#include "sales/frmpriceinquiry.h"
#include "sales/frmmassrentalavailability.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/invoicinghost.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "documents/deliveryops.h"
#include "core/dbroutines.h"
#include "core/documenthost.h"
#include "common/datasetlocate.h"
#include "crm/partyreads.h"
#include "common/rowreads.h"
#include "documents/document.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "core/editrepository.h"
#include "platform/ui/popuppanel.h"
#include "sales/deliveries.h"
#include "sales/deliverylines.h"
#include "sales/deliveryscanning.h"
#include "sales/frmcontainers.h"
#include "sales/frmnewdelivery.h"
#include "sales/frmsalesorders.h"
#include "sales/salesparts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace sales {

namespace {

using namespace ui;

// Becomes null by itself when the screen is destroyed. The refusals in deliverySpec reach the
// screen through it, because the specification is built before the screen object exists.
QPointer<TfrmSalesDeliveries> frmSalesDeliveries;

const QString kStatus = QStringLiteral("DELIVERYSTATUS");
// The status names are stored values and are compared with case. This one is also searched for in
// the status button's caption.
const QString kShipped = QStringLiteral("Shipped");
const QString kInvoiced = QStringLiteral("Invoiced");
const QString kInvoicedNotShipped = QStringLiteral("Invoiced Not Shipped");
const QString kClosed = QStringLiteral("Closed");
// A value of the delivery class and the order class, not a status. It decides whether the invoice
// button closes the delivery or invoices it.
const QString kJobOrder = QStringLiteral("Job Order");

// The text is more than a label: acDeliveryStatusExecute looks for "Shipped" in the button's
// caption to decide which way the status moves. A new wording must still contain the target
// status.
QString statusCaption(const QString &Target)
{
    return QStringLiteral("Update Delivery Status to \"%1\"").arg(Target);
}

// The control and group names are keys for other code: the status table and editable groups in
// deliverySpec, statusApplied, kAlwaysEnabled and the constructor look them up. Where such a
// lookup tests for null, a name changed only here goes unnoticed and the rule for that control
// stops working.
const FormSpec kDeliveryHeader{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .columns = 4, .fields = {
        readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order Number"),
        readOnlyField("edtDeliveryNo", "DELIVERYNO", "Delivery No"),
        {.name = "edtRequiredDate", .field = "REQUIREDDATE", .kind = FieldKind::Date, .caption = "Required Date",
         .readOnly = true},
        {.name = "edtDeliveryDate", .field = "DELIVERYDATE", .kind = FieldKind::Date, .caption = "Delivery Date"},
        readOnlyField("edtDeliveryStatus", "DELIVERYSTATUS", "Status"),
        readOnlyField("edtDeliveryClass", "DELIVERYCLASS", "Delivery Class"),
        labelled(readOnlyField("edtTaskName", "TASKNAME", "Task Name"), "lblTaskName"),
        labelled(readOnlyField("edtInvoiceNumber", "INVOICENUMBER", "Invoice Number"), "lblInvoiceNumber"),
        {.name = "edtCustomer", .field = "DELIVERYCUSTOMER", .kind = FieldKind::Lookup, .caption = "Customer",
         .lookup = 1015, .readOnly = true},
        readOnlyField("edtSiteName", "SITENAME", "Site"),
        lookupField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 1045),
        editField("edtShippingReference", "SHIPPINGREFERENCE", "Shipping Reference", 30),
        lookupField("edtServiceZone", "SERVICEZONE", "Service Zone", 1156),
        checkField("chkChargeFreight", "CHARGEFREIGHT", "Charge Freight"),
        checkField("chkFreightTaxable", "FREIGHTTAXABLE", "Freight is Taxed"),
        lookupField("edtFreightTaxCode", "FREIGHTTAXCODE", "Freight Tax Code", 1022),
        editField("edtFreightNett", "FREIGHTNETTAMOUNT", "Freight Amount"),
        readOnlyField("edtFreightTax", "FREIGHTTAXAMOUNT", "Freight Tax"),
        readOnlyField("edtFreightTotal", "FREIGHTTOTALAMOUNT", "Freight Total"),
        readOnlyField("edtCalculatedWeight", "CALCULATEDWEIGHT", "Calculated Weight"),
        readOnlyField("edtCalculatedVolume", "CALCULATEDVOLUME", "Calculated Volume"),
        readOnlyField("edtPickedWeight", "PICKEDWEIGHT", "Picked Weight"),
        readOnlyField("edtPickedVolume", "PICKEDVOLUME", "Picked Volume"),
        editField("edtActualWeight", "ACTUALWEIGHT", "Actual Weight"),
        editField("edtActualVolume", "ACTUALVOLUME", "Actual Volume"),
        editField("edtShippingPieces", "NOOFSHIPPINGPIECES", "Shipping Pieces"),
        buttonField("btnUpdateToShipped", statusCaption(QStringLiteral("Shipped"))),
        buttonField("btnInvoices", QStringLiteral("Sales Invoices"))}},
        {.name = "grpDeliveryAddress", .caption = "Delivery Address", .fields = {
        // The button of the first address line (F3) chooses the address.
        {.name = "edtDeliveryAddress1", .field = "DELIVERYADDRESS1", .kind = FieldKind::Lookup, .caption = "Address",
         .maxLength = 50},
        buttonField("btnAdditionalDeliveryAddress", QStringLiteral("Additional Delivery Address Details"))},
        .besidePrevious = true}}},
    {.name = "tsDeliveryNotes", .caption = "Delivery Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memDeliveryNotes", "DELIVERYNOTES")}}}},
    {.name = "tsDropOffNotes", .caption = "Drop Off Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memDropOffNotes", "DROPOFFNOTES")}}}},
    // Shown only when the company has additional fields for deliveries;
    // beside the header when the screen is wide.
    {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", QString())}}}}}};

// The rest of the delivery address, dropped down under its button.
const GroupSpec kAdditionalDeliveryAddress{.name = "pnlAdditionalDeliveryAddress", .fields = {
    editField("edtDeliveryPhone", "DELIVERYPHONE", "Phone"),
    editField("edtDeliveryFax", "DELIVERYFAX", "Fax"),
    lookupField("edtDeliveryContact", "DELIVERYCONTACT", "Contact", 3001, "DS1;qryMasterEntry_;DELIVERYCUSTOMER;"),
    editField("edtDeliveryAddress2", "DELIVERYADDRESS2", "Address", 50),
    editField("edtDeliveryAddress3", "DELIVERYADDRESS3", "", 50),
    editField("edtDeliveryCity", "DELIVERYCITY", "City", 30),
    editField("edtDeliveryState", "DELIVERYSTATE", "State"),
    editField("edtDeliveryPostalCode", "DELIVERYPOSTALCODE", "Post Code"),
    editField("edtDeliveryCountry", "DELIVERYCOUNTRY", "Country", 30),
    editField("edtDeliveryMobile", "DELIVERYMOBILE", "Mobile"),
    editField("edtDeliveryEmail", "DELIVERYEMAIL", "E-mail", 100)}};

// The pick list and delivery document buttons and the shipping fields a
// shipped delivery still takes.
const QStringList kAlwaysEnabled = {"btnPickList", "btnLabels", "btnDeliveryDocument", "edtShippingReference",
                                    "edtServiceZone", "pcNotes", "btnAdditionalDeliveryAddress"};

} // namespace

// The constructor passes the result to the base class before any part of the screen exists, so
// nothing here may use a member of the screen. Callbacks that need the live screen go through
// frmSalesDeliveries.
documents::DocumentScreenSpec TfrmSalesDeliveries::deliverySpec()
{
    documents::DocumentScreenSpec d;
    d.document = DeliveryDocument();
    d.statusField = kStatus;
    d.totals = [](db::DataSet &header) { DeliveryTotals(header); };
    // The status button's target, the picks and lines that can no longer
    // change, and the invoice button once a delivery is invoiced.
    // A shipped, invoiced or closed delivery's header and picking box are
    // no longer edited; the invoice number shows once it is invoiced.
    const std::pair<QString, QString> toShipped{QStringLiteral("btnUpdateToShipped"), statusCaption(kShipped)};
    // Used by the Shipped status alone. The caption then lacks the word "Shipped", which sends
    // acDeliveryStatusExecute into its InPicking branch.
    const std::pair<QString, QString> toPicking{QStringLiteral("btnUpdateToShipped"),
                                                statusCaption(QStringLiteral("InPicking"))};
    const QStringList invoice = {QStringLiteral("edtInvoiceNumber"), QStringLiteral("lblInvoiceNumber")};
    // The drop-down address panel is built later, in buildAddressControls; it is listed here so
    // that its fields lock together with the rest of the address.
    d.editableGroups = {"grpHeader", "grpDeliveryAddress", "pnlAdditionalDeliveryAddress", "gbPicking"};
    // Shipped, Invoiced and Closed are the statuses with editable set to false. The locked test
    // below and the editable flag in statusApplied name the same three, so a change to one place
    // needs the others. Invoiced Not Shipped makes the lines and picks read-only but keeps the
    // status button, since its shipping is still to come.
    d.statuses = {{.status = "Planned", .enabled = {"btnUpdateToShipped"}, .captions = {toShipped}},
                  {.status = "InPicking", .enabled = {"btnUpdateToShipped"}, .captions = {toShipped}},
                  {.status = "Shipped", .enabled = {"btnUpdateToShipped"}, .readOnly = {"qryPickedLines_"},
                   .editable = false, .captions = {toPicking}},
                  {.status = "Invoiced", .disabled = {"btnUpdateToShipped", "btnInvoices"},
                   .readOnly = {"qryPickedLines_"}, .editable = false, .captions = {toShipped}, .shown = invoice},
                  {.status = "Invoiced Not Shipped", .enabled = {"btnUpdateToShipped"}, .disabled = {"btnInvoices"},
                   .readOnly = {"qryPickedLines_", kDeliveryLines}, .captions = {toShipped}, .shown = invoice},
                  {.status = "Closed", .editable = false}};
    d.deliveryAddress = documents::DocumentAddressDecl{
        .customerField = "DELIVERYCUSTOMER",
        .fields = {"DELIVERYADDRESS1", "DELIVERYADDRESS2", "DELIVERYADDRESS3", "DELIVERYPOSTALCODE", "DELIVERYSTATE",
                   "DELIVERYCITY", "DELIVERYCOUNTRY", "DELIVERYCONTACT", "DELIVERYPHONE", "DELIVERYFAX"},
        .editor = "edtDeliveryAddress1"};
    d.partyMessage = documents::DocumentMessageDecl{.label = "lblMessage", .partyField = "DELIVERYCUSTOMER"};
    // The six statuses of the table above are divided among these three sets; a new status needs a
    // place here as well as there.
    d.listStatus = documents::DocumentListStatusDecl{
        .field = kStatus, .open = {"Planned", "InPicking", "Shipped", "Invoiced Not Shipped"}, .archived = kInvoiced,
        .closed = {kClosed}};
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmSalesDeliveries");
    s.caption = QStringLiteral("Sales Deliveries");
    // The select must keep ORDERNUMBER, DELIVERYNO and SYSUNIQUEID: the first two are read from
    // the selected row by currentOrderNumber and currentDeliveryNo, and the list is searched by
    // DELIVERYNO in locateDelivery and by SYSUNIQUEID in showCreated.
    s.list = common::MasterList(QStringLiteral("SALESDELIVERYHEADER"),
                                QStringLiteral("select ORDERNUMBER, DELIVERYNO, DELIVERYDATE, DELIVERYSTATUS, "
                                               "DELIVERYPRINTSTATUS, SYSUNIQUEID from SALESDELIVERYHEADER "
                                               "order by SYSDATECREATED"),
                                {{"ORDERNUMBER", "Order No", 110}, {"DELIVERYNO", "Delivery No", 90},
                                 {"DELIVERYDATE", "Delivery Date", 100}, {"DELIVERYSTATUS", "Status", 130},
                                 {"DELIVERYPRINTSTATUS", "Print Status", 110}});
    // The doubled ampersand shows as a single one in the check box; one alone would be taken as
    // the mark of a shortcut key.
    documents::ListOpenDocumentsPaged(d, QStringLiteral("Include Invoiced && Closed"));
    s.detail = kDeliveryHeader;
    s.codeField = QStringLiteral("DELIVERYNO");
    s.additionalModule = QStringLiteral("Sales Deliveries");
    s.recordNavigator = true;
    s.storeName = QStringLiteral("SalesDeliveries");
    s.reportsAction = QStringLiteral("acBTNSalesDeliveriesReports");
    s.reportsMenu = QStringLiteral("pumnuSalesDeliveriesReports");
    s.links = {{.action = "acSalesOrders"}, {.action = "acSalesDelLocationMap", .caption = "Location Map"},
               {.action = "acRefreshDelivery", .caption = "Refresh Delivery"}, {.action = "acContainers"}};
    const auto readOnly = [](ColumnDecl c) {
        c.readOnly = true;
        return c;
    };
    // Each line column is read-only. Quantities change through the picks in the grid below and
    // come back from the database when the lines are read again.
    common::LinesPageDecl lines{
        .page = "tsLines", .caption = "Lines", .frame = "gbLines", .dataSet = kDeliveryLines,
        .table = "SALESDELLINES", .linkField = "DELIVERYNO", .orderBy = "LINENUMBER",
        .columns = {readOnly({"LINENUMBER", "Line No", 60}), readOnly({"REQUIREDDATE", "Required Date", 90}),
                    readOnly({"CODETYPE", "Line Type", 100}), readOnly({"LINECODE", "Code", 120}),
                    readOnly({"LINEUNIT", "Unit", 60}), readOnly({"REQUIREDQTY", "Req Qty", 80}),
                    readOnly({"FREETOPICKQTY", "To Pick Qty", 90}), readOnly({"DELIVERYQTY", "Picked Qty", 80}),
                    readOnly({"REMAININGQTY", "Remaining Qty", 90}), readOnly({"LINEDESCRIPTION", "Description", 220}),
                    readOnly({"LINESTATUS", "Status", 90}),
                    {.field = "SHIPPERINSTRUCTIONS", .caption = "Special Instructions", .width = 180,
                     .properties = {.kind = ui::EditorKind::Memo, .readOnly = true}},
                    readOnly({"TOBEINVOICEDQTY", "To Invoice Qty", 90}),
                    readOnly({"INVOICEDQTY", "Invoiced Qty", 90})},
        .existingDataSet = true};
    // For order SO100 that is being picked, the frame reads "Order No: SO100 [InPicking]".
    lines.frameCaption = [](db::DataSet &entry) {
        return QStringLiteral("Order No: ") + entry.fieldByName(QStringLiteral("ORDERNUMBER")).asString()
               + QStringLiteral(" [") + entry.fieldByName(QStringLiteral("DELIVERYSTATUS")).asString()
               + QStringLiteral("]");
    };
    // A pick belongs to its line through HEADERSYSUNIQUEID, which holds the line's SYSUNIQUEID;
    // readPicksAndLines counts on this when it reopens the picks. Whether the container column is
    // visible is worked out once, when the specification is built, so a change of that setting
    // appears in a newly opened screen.
    lines.subGrid = common::SubGridDecl{
        .dataSet = "qryPickedLines_", .table = "SALESDELLINESPICKED", .linkField = "HEADERSYSUNIQUEID",
        .parentField = "SYSUNIQUEID", .orderBy = "PICKWAREHOUSE, PICKLOCATION",
        .columns = {{.field = "LINECODE", .caption = "Code", .width = 110, .visible = false},
                    {"PICKEDDATE", "Picked Date", 90}, {"PICKEDQTY", "Picked Qty", 80},
                    {.field = "PICKUNIT", .caption = "Unit", .width = 60, .readOnly = true},
                    {.field = "PICKWAREHOUSE", .caption = "Warehouse", .width = 100, .tag = 1059,
                     .properties = core::RepositoryEditor(core::kGridOneButtonLookup)},
                    {.field = "PICKLOCATION", .caption = "Location", .width = 100, .tag = 1003,
                     .properties = core::RepositoryEditor(core::kGridOneButtonLookup)},
                    {"SERIALNO", "Serial Number", 110}, {"EXPIRYDATE", "Expiry Date", 90},
                    {"BATCHNO", "Batch No", 100}, {"REVISIONNO", "Rev No", 80}, {"ITEMGRADE", "Grade", 80},
                    {"ITEMCOLOUR", "Colour", 80}, {"ITEMSIZE", "Size", 80},
                    {.field = "TOCONTAINERID", .caption = "To Container ID", .width = 110, .tag = 1262,
                     .visible = items::IsContainerTrackingEnabled(),
                     .properties = core::RepositoryEditor(core::kGridOneButtonLookup)},
                    {"PICKEDNOTE", "Pick Notes", 160}},
        .frame = "gbPickedLines", .caption = "Picked Lines"};
    // Directs the page's commands at the picks, so the two refusals below guard adding and
    // deleting picks rather than lines.
    lines.commandsOnSubGrid = true;
    // Works out the status at each call, because it can change while the screen is open. Without a
    // screen the status is empty, which counts as not locked.
    const auto locked = [] {
        const QString status = frmSalesDeliveries ? frmSalesDeliveries->status() : QString();
        return status == kShipped || status == kInvoiced || status == kClosed;
    };
    // An empty string means that there is no objection; other text is the reason for the refusal.
    // The delete test below works the same way.
    lines.addRefusal = [locked] {
        return locked() ? QStringLiteral("You cannot add to a Delivery that has been Shipped Invoiced or Closed")
                        : QString();
    };
    lines.deleteRefusal = [locked] {
        return locked()
                   ? QStringLiteral("You cannot delete Picked Lines for a Delivery that has been Shipped Invoiced or Closed")
                   : QString();
    };
    s.linesPages = {lines};
    return d;
}

// The base class builds the pages from the specification first, and the body then picks its
// members out of what was made. linesPage_ comes last; pageShown, actionDataSet and
// readPicksAndLines test it for null, so a call that arrives earlier does no harm.
TfrmSalesDeliveries::TfrmSalesDeliveries(QWidget *parent) : TDocumentScreen(deliverySpec(), parent)
{
    resize(1000, 680);
    qryDetailLines_ = linesDataSet();
    qryPickedLines_ = subDataSet();
    // Both buttons have to be fetched before addCommands, which connects them to their commands.
    btnUpdateToShipped = component<QPushButton>(QStringLiteral("btnUpdateToShipped"));
    btnInvoices = component<QPushButton>(QStringLiteral("btnInvoices"));
    // Created before addCommands, which puts it in the output row. Its object name is the one that
    // partyMessage gives in deliverySpec.
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    addCommands();
    buildAddressControls();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pageShown(); }); });
    // The ticked box lists the closed deliveries and the invoiced ones of
    // the archive period too.
    connect(chbxListStatus, &QCheckBox::toggled, this, [this](bool on) { setListFilter(on); });
    // A pick changes the line's quantities (the database keeps them). Picks
    // written together in one unit of work (the stock selection's "OK")
    // are read with the lines once the unit has committed: before, the
    // lines would be read without them and the picks shown dropped.
    qryPickedLines_->afterPost = [this](db::DataSet &) {
        db::Transaction *t = qryPickedLines_->updateTransaction();
        if (t && t->inUnitOfWork()) {
            // The flag makes one unit of work arm its handlers once: of ten picks posted together,
            // the first connects them and the other nine return at once, so the lines are read one
            // time after the commit and not ten.
            if (!m_picksAwaitCommit) {
                m_picksAwaitCommit = true;
                const auto done = [this] {
                    m_picksAwaitCommit = false;
                    core::RunHandler([this] { readPicksAndLines(); });
                };
                connect(t, &db::Transaction::committed, this, done, Qt::SingleShotConnection);
                // A rollback leaves nothing new to read, but the flag must still be cleared; if it
                // stayed set, the picks of the next unit would arm no handler and the lines would
                // keep their old quantities.
                connect(t, &db::Transaction::rolledBack, this, [this] { m_picksAwaitCommit = false; },
                        Qt::SingleShotConnection);
            }
            return;
        }
        // Outside a unit of work there is no later commit to wait for, so the lines are read at
        // once.
        core::RunHandler([this] { common::RefreshDataSet(*qryDetailLines_, false, true, false); });
    };
    // The picking defaults, the new picks' places and the picks' checks.
    linesPage_ = new TDeliveryLinesPage(this);
}

// The registry was given a raw pointer while the screen owns the item, so the item is withdrawn
// here, before the member is freed.
TfrmSalesDeliveries::~TfrmSalesDeliveries()
{
    if (m_addressEditor)
        ui::unregisterButtonEditorItem(m_addressEditor.get());
}

// Gives the first address line a button that runs chooseDeliveryAddress and builds the drop-down
// with the rest of the address.
void TfrmSalesDeliveries::buildAddressControls()
{
    m_addressEditor = std::make_unique<ui::ButtonEditorItem>();
    m_addressEditor->name = QStringLiteral("SalesDeliveryAddress");
    m_addressEditor->buttons = 1;
    m_addressEditor->buttonCaptions = {QString()};
    m_addressEditor->buttonClick = [this](ui::TButtonEdit &, int) { core::RunHandler([this] { chooseDeliveryAddress(); }); };
    // Registered before the editor below asks for it, because setRepositoryItem refers to the item
    // by name only.
    ui::registerButtonEditorItem(m_addressEditor.get());
    // The header specification made this a lookup field. Its captions and tag are reset and the
    // registered item takes over, so that a click goes to chooseDeliveryAddress.
    auto *address = component<ui::TButtonEdit>(QStringLiteral("edtDeliveryAddress1"));
    address->buttonCaptions.clear();
    address->setTag(0);
    address->setRepositoryItem(m_addressEditor->name);
    address->pressF3 = true;

    pnlAdditionalDeliveryAddress = new ui::TPopupPanel(kAdditionalDeliveryAddress.name, this);
    builder().fillGroup(kAdditionalDeliveryAddress, pnlAdditionalDeliveryAddress);
    btnAdditionalDeliveryAddress = component<QPushButton>(QStringLiteral("btnAdditionalDeliveryAddress"));
    connect(btnAdditionalDeliveryAddress, &QPushButton::clicked, this,
            [this] { pnlAdditionalDeliveryAddress->toggle(btnAdditionalDeliveryAddress); });
}

// Reads the lines again and then the picks of the line the user was on. The order counts: the line
// has to be found again before the picks are reopened, because the picks follow the current line.
void TfrmSalesDeliveries::readPicksAndLines()
{
    // Gives way to an entry in progress: refreshing the lines or reopening the picks would disturb
    // a line or pick that is being edited.
    if (!qryDetailLines_->isActive() || qryDetailLines_->isEditing() || qryPickedLines_->isEditing())
        return;
    // A record number below zero means that there is no current line; the invalid value then skips
    // the locate below.
    const QVariant line = qryDetailLines_->recNo() >= 0
                              ? qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                              : QVariant();
    common::RefreshDataSet(*qryDetailLines_, false, true, false);
    if (line.isValid() && !line.isNull())
        qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), line);
    // The line's picks as stored, all of them.
    qryPickedLines_->close();
    qryPickedLines_->open();
    if (linesPage_)
        linesPage_->qryPickedLines_AfterPost();
}

// While scanning is active and a lines page is showing, commands work on the scanned picks;
// otherwise the base class chooses. Each link is tested because the page object or its scanning
// part may not exist yet.
db::SqlDataSet *TfrmSalesDeliveries::actionDataSet() const
{
    if (linesPage_ && linesPage_->scanning_ && linesPage_->scanning_->active() && linesPageShown() >= 0)
        return linesPage_->scanning_->qryPickedLinesScan_;
    return TDocumentScreen::actionDataSet();
}

// Showing another record does the same check as changing the tab, so a header that went stale is
// caught on either path.
void TfrmSalesDeliveries::recordShown()
{
    TDocumentScreen::recordShown();
    pageShown();
}

void TfrmSalesDeliveries::pageShown()
{
    // Picks posted or deleted since moved the header on (status, picked
    // weights): it is shown as stored.
    if (pcMaster->currentWidget() == tsEntry && linesPage_ && linesPage_->headerStale()) {
        // Comes before the reread: should rereadHeader show the record again, pageShown would be
        // entered a second time with the stale mark still set.
        linesPage_->headerRead();
        rereadHeader();
    }
}

// The currency is looked up by the customer on the open header, so it follows the customer's
// master record and not a field of the delivery.
QString TfrmSalesDeliveries::displayCurrencyCode() const
{
    return core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("CURRENCYCODE"),
                                    common::EntryText(qryMasterEntry_, QStringLiteral("DELIVERYCUSTOMER")),
                                    QStringLiteral("CUSTOMER"));
}

// Settles a pick that is still being entered, then leaves the header to the base class. An
// exception keeps the window open and reports the stage reached: " - 3" points to posting the
// pick, " - 4" to the base class's own closing.
void TfrmSalesDeliveries::closeEvent(QCloseEvent *event)
{
    // Each step of closing is named, so that an error says where it arose.
    QString stage = QStringLiteral(" - 1");
    try {
        // Picks being entered are part of the pending changes.
        if (qryPickedLines_ && qryPickedLines_->isEditing() && !qryMasterEntry_->isEditing()) {
            stage = QStringLiteral(" - 2");
            if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                        core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                == ui::mrYes) {
                stage = QStringLiteral(" - 3");
                qryPickedLines_->post();
            } else {
                // Answering no drops the pick, and closing goes on.
                qryPickedLines_->cancel();
            }
        }
        stage = QStringLiteral(" - 4");
        TDocumentScreen::closeEvent(event);
        stage = QStringLiteral(" - 5");
        // Reached also when the base class refused the close, hence the test: the panel is hidden
        // only if the window really goes.
        if (event->isAccepted() && pnlAdditionalDeliveryAddress)
            pnlAdditionalDeliveryAddress->hide();
    } catch (const std::exception &e) {
        event->ignore();
        core::ShowMessageDialog(QStringLiteral("Error at stage ") + stage + QLatin1Char('\n') + QString::fromUtf8(e.what()),
                                core::MsgKind::Error, ui::BtnOK);
    }
}

// Registers the screen's commands and builds the row of output buttons. The links in deliverySpec,
// the output buttons and the two header buttons refer to the commands by name, so names must
// agree. The commands must be added before the buttons, which look them up in MasterActions.
void TfrmSalesDeliveries::addCommands()
{
    const auto add = [this](const char *name, const QString &caption, std::function<void()> handler) {
        ui::TAction *a = MasterActions->add(QLatin1String(name), QStringLiteral("Deliveries"), caption);
        // The handler is moved into the closure, since the local copy is gone by the time the
        // command runs.
        a->setHandler([handler = std::move(handler)] { core::RunHandler(handler); });
        // Its keys work anywhere on the window.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    add("acDeliveryStatus", QStringLiteral("Update Delivery Status"), [this] { acDeliveryStatusExecute(); });
    add("acSalesInvoices", QStringLiteral("Sales Invoices"), [this] { acSalesInvoicesExecute(); });
    add("acRefreshDelivery", QStringLiteral("Refresh Delivery"), [this] { RefreshDeliveries1Click(); });
    // The second argument ends up as the device index of the run. The three named outputs pass 1;
    // the commands that first ask for a form pass 2 to print, 4 to email and 5 to view.
    add("acDelPrintPickList", QStringLiteral("PickList"), [this] { runDeliveryOutput(QStringLiteral("Pick List"), 1); });
    add("acDelPrintLabels", QStringLiteral("Labels"), [this] { runDeliveryOutput(QStringLiteral("Shipping Labels"), 1); });
    add("acDelPrintDelivery", QStringLiteral("Delivery"),
        [this] { runDeliveryOutput(QStringLiteral("Delivery Document"), 1); });
    ui::TAction *print =
        add("acDirectPrint", QStringLiteral("Print"), [this] { chooseOutput(2, QStringLiteral("Please select form to print")); });
    print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    ui::TAction *email =
        add("acDirectEmail", QStringLiteral("Email"), [this] { chooseOutput(4, QStringLiteral("Please select form to email")); });
    email->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    ui::TAction *screen =
        add("acDirectScreen", QStringLiteral("Screen"), [this] { chooseOutput(5, QStringLiteral("Please select form to view")); });
    screen->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    // The outputs in a row of their own under the strip, with the
    // customer's message: neither makes the window wider than the screen.
    auto *outputs = new QWidget(this);
    outputs->setObjectName(QStringLiteral("pnlOutputs"));
    auto *row = new QHBoxLayout(outputs);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](ui::TAction *action, const char *name, bool gap) {
        if (gap)
            row->addSpacing(8);
        QPushButton *b = ui::actionButton(outputs, QLatin1String(name), action);
        // The minimum width is that of the caption plus 16 pixels, so a caption 60 pixels wide
        // gives a button of at least 76 and the text is not cut off.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        row->addWidget(b);
    };
    button(MasterActions->find(QStringLiteral("acDelPrintPickList")), "btnPickList", false);
    button(MasterActions->find(QStringLiteral("acDelPrintLabels")), "btnLabels", false);
    button(MasterActions->find(QStringLiteral("acDelPrintDelivery")), "btnDeliveryDocument", false);
    button(print, "btnDirectPrint", true);
    button(email, "btnDirectEmail", false);
    button(screen, "btnDirectScreen", false);
    row->addSpacing(16);
    row->addWidget(lblMessage, 1);
    // Index 1 places the row directly below the first item of the screen's layout.
    if (auto *column = qobject_cast<QBoxLayout *>(layout()))
        column->insertWidget(1, outputs);
    add("acSalesOrders", QStringLiteral("Sales Order"), [this] {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {currentOrderNumber()});
    });
    add("acSalesDelLocationMap", QStringLiteral("Location Map"), [this] {
        core::ShowLocationMap(QString::number(currentDeliveryNo()), QStringLiteral("Delivery"));
    });
    add("acContainers", QStringLiteral("Containers"), [this] {
        // The list does not select the customer, so the values are read from the database by
        // delivery number, which works from the list and from an open record alike. Delivery 12 of
        // order SO5 for customer C1 gives "Sales Delivery: 12 Order No: SO5 Customer: C1".
        const common::FirstRow d = common::ReadFirstRow(
            QStringLiteral("select DELIVERYNO, ORDERNUMBER, DELIVERYCUSTOMER from SALESDELIVERYHEADER "
                               "where DELIVERYNO=:DELIVERYNO"),
            {{QStringLiteral("DELIVERYNO"), currentDeliveryNo()}});
        const QString reference = QStringLiteral("Sales Delivery: ") + db::variantText(d.value("DELIVERYNO"))
                                  + QStringLiteral(" Order No: ") + db::variantText(d.value("ORDERNUMBER"))
                                  + QStringLiteral(" Customer: ") + db::variantText(d.value("DELIVERYCUSTOMER"));
        // A second container screen, adding containers for this delivery.
        core::CallOpenRoutine(QStringLiteral("ShowContainers"), {1, reference});
    });
    // The header buttons run the named commands instead of calling the methods directly, so a
    // button and its command share one path.
    for (auto [button, action] : {std::pair{btnUpdateToShipped, "acDeliveryStatus"}, {btnInvoices, "acSalesInvoices"}})
        connect(button, &QPushButton::clicked, this,
                [this, name = QString::fromLatin1(action)] { common::RunScreenCommand(this, MasterActions, name); });
}

// Reads the rule on which delivery quantities are based and shows the "To Pick Qty" column only if
// it mentions free stock. The text is upper-cased first, so "FreeStock" counts as well as
// "FREESTOCK".
void TfrmSalesDeliveries::formShow()
{
    m_freeStock = db::variantText(SalesRule("DELIVERYQTYBASEDON")).toUpper().contains(QLatin1String("FREESTOCK"));
    if (ui::TGridColumn *c = linesView()->columnByFieldName(QStringLiteral("FREETOPICKQTY")))
        c->setVisible(m_freeStock);
    // The box signals only when it changes, so the filter for its present state has to be applied
    // here once.
    setListFilter(chbxListStatus->isChecked());
}

void TfrmSalesDeliveries::setListFilter(bool IncludeInvoiced)
{
    applyListStatus(IncludeInvoiced);
}

// Only stores the pair; CreateDeliveries uses it as the starting order of its questions. It must
// therefore be set before the Add command runs, and a blank order takes away an earlier one.
void TfrmSalesDeliveries::setOrder(const QString &OrderNumber, const QString &OrderClass)
{
    m_orderNumber = OrderNumber;
    m_orderClass = OrderClass;
}

// Ticks the box first, because the default list leaves out closed and invoiced deliveries and the
// search would miss them. Ticking applies the filter at once, before the search runs. The box
// stays ticked afterwards, and a number that is not found leaves the page as it was.
void TfrmSalesDeliveries::locateDelivery(int DeliveryNo)
{
    if (!chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    if (common::LocateDataSourceByKey(qryMaster_, QStringLiteral("DELIVERYNO"), QString::number(DeliveryNo)))
        showEntryPage();
}

// On the list page the selected row counts, on the other pages the open record. Empty or
// non-numeric text gives 0, which RefreshDeliveries1Click takes as no delivery.
int TfrmSalesDeliveries::currentDeliveryNo() const
{
    db::DataSet *ds = pcMaster->currentWidget() == tsList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_;
    return common::EntryText(ds, QStringLiteral("DELIVERYNO")).toInt();
}

QString TfrmSalesDeliveries::currentOrderNumber() const
{
    db::DataSet *ds = pcMaster->currentWidget() == tsList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_;
    return common::EntryText(ds, QStringLiteral("ORDERNUMBER"));
}

// ------------------------------------------------------------ creation

void TfrmSalesDeliveries::acAddExecute()
{
    // On a lines page Add is left to the base class and its pick handling; linesPageShown is
    // negative when no such page is showing, and Add then starts the creation of deliveries.
    if (linesPageShown() >= 0) {
        TDocumentScreen::acAddExecute();
        return;
    }
    core::RunHandler([this] { CreateDeliveries(false, QDate()); });
}

// The search text is cleared and the list read again before the search, since a leftover filter
// could hide the new delivery and the locate would then find nothing.
void TfrmSalesDeliveries::showCreated(qint64 SysUniqueId)
{
    GridSearch->clear();
    searchList();
    if (common::LocateDataSourceByKey(qryMaster_, QStringLiteral("SYSUNIQUEID"), QString::number(SysUniqueId)))
        showEntryPage();
}

// Covers three cases: the next delivery of the open order without further questions, a run over a
// range of orders, and one single order that may be a job order. UpTo is used by the first case
// alone; acAddExecute passes an empty date.
void TfrmSalesDeliveries::CreateDeliveries(bool NextDelivery, const QDate &UpTo)
{
    if (qryMasterEntry_->isEditing() && !saveDocument())
        return;
    DeliveryCriteria c;
    if (NextDelivery) {
        // The order number comes from the open header, so the caller must still stand on the
        // delivery it has just shipped.
        OrderCriteria order{.singleOrder = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER")),
                            .toDate = UpTo};
        const QList<QVariantMap> rows = OrderRowsForDelivery(order);
        if (rows.isEmpty()) {
            core::ShowMessageDialog(kNoDeliveriesMessage, core::MsgKind::Information, ui::BtnOK);
            return;
        }
        // The new delivery is not shown from here: acDeliveryStatusExecute searches the list again
        // and returns to the delivery that was shipped.
        const DeliveryMade made = CreateDeliveryFromOrderRow(rows.first(), QDate(), UpTo, false);
        if (!made.refusal.isEmpty())
            core::ShowMessageDialog(made.refusal, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    const bool preset = !m_orderNumber.trimmed().isEmpty();
    c.fromOrder = m_orderNumber.trimmed();
    // Without a class from setOrder the criteria keep their own default.
    if (!m_orderClass.isEmpty())
        c.orderClass = m_orderClass;
    if (!AskNewDeliveryCriteria(c, preset))
        return;
    activateWindow();
    if (!c.single) {
        const QList<QVariantMap> rows = OrderRowsForDelivery(
            {.orderFrom = c.fromOrder, .orderTo = c.toOrder, .customer = c.customer, .fromDate = c.fromDate,
             .toDate = c.toDate});
        if (rows.isEmpty()) {
            core::ShowMessageDialog(kNoDeliveriesMessage, core::MsgKind::Information, ui::BtnOK);
            return;
        }
        // One delivery per order, each written whole; the run stops at the
        // first order that could not be delivered.
        QStringList done;
        qint64 last = 0;
        for (const QVariantMap &row : rows) {
            const QString order = db::variantText(row.value(QStringLiteral("ORDERNUMBER")));
            // The query can return more than one row for an order. Rows for orders A, A and B lead
            // to two deliveries, one for A and one for B.
            if (done.contains(order))
                continue;
            done << order;
            DeliveryMade made;
            try {
                made = CreateDeliveryFromOrderRow(row, c.fromDate, c.toDate, true);
            } catch (const std::exception &e) {
                core::ShowMessageDialog(QStringLiteral("No delivery was created for order %1:\n%2")
                                            .arg(order, QString::fromUtf8(e.what())),
                                        core::MsgKind::Error, ui::BtnOK);
                break;
            }
            // An order that already has an open delivery is passed over silently and the run goes
            // on; other refusals and errors end it.
            if (made.openDelivery)
                continue;
            if (!made.refusal.isEmpty()) {
                core::ShowMessageDialog(QStringLiteral("No delivery was created for order %1:\n%2").arg(order, made.refusal),
                                        core::MsgKind::Information, ui::BtnOK);
                break;
            }
            last = made.sysUniqueId;
        }
        // Shows the last delivery made, also when the run ended early: with A and B delivered and
        // C refused, B is shown. Zero means that none was made.
        if (last)
            showCreated(last);
        return;
    }
    // Tested before the paths part, so neither the job order nor the sales order path is entered
    // while the same order, class and task has an open delivery.
    if (documents::HasOpenDelivery(c.fromOrder, c.orderClass, c.taskName)) {
        core::ShowMessageDialog(kOpenDeliveryMessage, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    if (c.orderClass == kJobOrder) {
        QString message;
        // The result has three meanings: 0 shows the message, -1 ends without a word, and any
        // other value is the key of the new delivery to show.
        const qint64 key = documents::CreateJobDelivery(c.fromOrder, c.taskName, message);
        if (key == 0)
            core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
        else if (key != -1)
            showCreated(key);
        return;
    }
    const QList<QVariantMap> rows =
        OrderRowsForDelivery({.singleOrder = c.fromOrder, .fromDate = c.fromDate, .toDate = c.toDate});
    if (rows.isEmpty()) {
        core::ShowMessageDialog(kNoDeliveriesMessage, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    const DeliveryMade made = CreateDeliveryFromOrderRow(rows.first(), c.fromDate, c.toDate, true);
    if (!made.refusal.isEmpty()) {
        core::ShowMessageDialog(made.refusal, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    showCreated(made.sysUniqueId);
}

// ------------------------------------------------------------ status

void TfrmSalesDeliveries::statusApplying(const QString &)
{
    // The class, not the status, decides these.
    const bool job = common::EntryText(qryMasterEntry_, QStringLiteral("DELIVERYCLASS")) == kJobOrder;
    for (const char *name : {"edtTaskName", "lblTaskName"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setVisible(job);
    // One button serves both kinds of delivery. acSalesInvoicesExecute makes the same test on the
    // class, so caption and effect stay in step.
    btnInvoices->setText(job ? QStringLiteral("Change to Closed") : QStringLiteral("Sales Invoices"));
}

// Adds what the status table cannot express: rules that depend on the class, the invoice number,
// the freight flags and the sales rules. Later statements override earlier ones, so the invoice
// number test has to follow the class rules, and the names in kAlwaysEnabled are switched on last.
void TfrmSalesDeliveries::statusApplied(const QString &Status)
{
    const QString deliveryClass = common::EntryText(qryMasterEntry_, QStringLiteral("DELIVERYCLASS"));
    const bool editable = Status != kShipped && Status != kInvoiced && Status != kClosed;
    if (deliveryClass == QLatin1String("Sales Order")) {
        // With the rule at 1 a delivery can be invoiced while InPicking as well as when Shipped;
        // with any other value it has to be Shipped.
        const bool beforeShipping = db::variantInt64(SalesRule("DELIVERYINVOICEBEFORESHIPPING")) == 1;
        btnInvoices->setEnabled(Status == kShipped || (beforeShipping && Status == QLatin1String("InPicking")));
    } else if (deliveryClass == kJobOrder) {
        btnInvoices->setEnabled(Status == kShipped);
    }
    // An invoiced delivery is never invoiced again, whatever its status
    // says now.
    if (!common::EntryText(qryMasterEntry_, QStringLiteral("INVOICENUMBER")).trimmed().isEmpty())
        btnInvoices->setEnabled(false);
    // The delivery date stays open longer than the rest of the header: a Shipped delivery still
    // takes it, an Invoiced or Closed one does not.
    if (auto *w = component<QWidget>(QStringLiteral("edtDeliveryDate")))
        w->setEnabled(Status != kInvoiced && Status != kClosed);
    // The freight fields depend on each other. With CHARGEFREIGHT off, the amount, the tax box and
    // the tax code are all disabled; with it on and FREIGHTTAXABLE off, only the tax code stays
    // disabled. A delivery that can no longer be edited disables them whatever the flags say.
    const bool charge = common::EntryFlag(qryMasterEntry_, QStringLiteral("CHARGEFREIGHT"));
    const bool taxed = common::EntryFlag(qryMasterEntry_, QStringLiteral("FREIGHTTAXABLE"));
    if (auto *w = component<QWidget>(QStringLiteral("chkChargeFreight")))
        w->setEnabled(editable && deliveryClass != kJobOrder);
    for (const char *name : {"edtFreightNett", "chkFreightTaxable"})
        if (auto *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(charge && editable);
    if (auto *w = component<QWidget>(QStringLiteral("edtFreightTaxCode")))
        w->setEnabled(charge && taxed && editable);
    for (const QString &name : kAlwaysEnabled)
        if (auto *w = component<QWidget>(name))
            w->setEnabled(true);
}

// A change of either freight flag applies the status again, so that the dependent freight fields
// open or close at once. A change of shipping method brings in that method's notes and freight;
// other fields need nothing.
void TfrmSalesDeliveries::fieldChanged(db::Field &field)
{
    const QString name = field.name();
    if (name == QLatin1String("CHARGEFREIGHT") || name == QLatin1String("FREIGHTTAXABLE"))
        applyStatus();
    if (name != QLatin1String("SHIPPINGMETHOD"))
        return;
    // The method's shipping instructions become the notes: at once on a new
    // delivery, on the user's word on a saved one.
    const QString instructions = db::variantText(
        common::ReadFirstRow(QStringLiteral("select SHIPPINGINSTRUCTIONS from CUSTOMERSHIPPINGMETHODS "
                                               "where upper(SHIPPINGMETHOD)=upper(:M)"),
                                {{QStringLiteral("M"), field.asString()}})
            .value(QStringLiteral("SHIPPINGINSTRUCTIONS")));
    db::Field &notes = qryMasterEntry_->fieldByName(QStringLiteral("DELIVERYNOTES"));
    // A new delivery ends here: its notes become the method's instructions, even blank ones, and
    // the freight below is not looked at.
    if (qryMasterEntry_->state() == db::DataSetState::Insert) {
        notes.setValue(instructions);
        return;
    }
    // Asked only of a change the user made in the method's editor.
    auto *editor = component<ui::TButtonEdit>(QStringLiteral("edtShippingMethod"));
    // Blank instructions are not offered, so a saved delivery's notes are not emptied by choosing
    // a method that has none.
    if (editor && (editor->hasFocus() || editor->writingField()) && !instructions.trimmed().isEmpty()
        && core::ShowMessageDialog(QStringLiteral("Do you wish to populate notes with the customer shipping instructions?"),
                                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               == ui::mrYes)
        notes.setValue(instructions);
    // Then the method's freight: a method without freight leaves the
    // delivery's as it is.
    db::Field &taxable = qryMasterEntry_->fieldByName(QStringLiteral("FREIGHTTAXABLE"));
    db::Field &taxCode = qryMasterEntry_->fieldByName(QStringLiteral("FREIGHTTAXCODE"));
    db::Field &amount = qryMasterEntry_->fieldByName(QStringLiteral("FREIGHTNETTAMOUNT"));
    // The working copies start with the delivery's values, and the call below may change them. A
    // value goes back only if it differs, so a method that changes nothing leaves the fields
    // unwritten.
    bool freightTaxable = taxable.asBool();
    QString freightTaxCode = taxCode.asString();
    db::Money freight = documents::decimalValue(amount.value());
    bool includesTax = false;
    items::GetShippingMethodFreight(field.asString(), freightTaxable, freightTaxCode, freight, includesTax);
    if (freightTaxable != taxable.asBool())
        taxable.setValue(freightTaxable ? 1 : 0);
    if (freightTaxCode != taxCode.asString())
        taxCode.setValue(freightTaxCode);
    if (freight != documents::decimalValue(amount.value()))
        amount.setValue(QVariant::fromValue(db::roundToCurrency(freight, 2))); // a two-decimal column
}

// Moves the delivery to Shipped, or from Shipped back to InPicking, and saves it. After shipping,
// depending on a sales rule and the user's answer, it also creates the next delivery for what
// remains on the order.
void TfrmSalesDeliveries::acDeliveryStatusExecute()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0)
        return;
    // Picks (here, on the picking screen, by Auto Pick) move the stored
    // header on in their own transactions: the status is written over what
    // is stored now.
    if (!h.isEditing()) {
        rereadHeader();
        // Tested again because the reread can find that the delivery is gone.
        if (h.recNo() < 0)
            return;
        h.edit();
    }
    const QString current = status();
    bool nextDelivery = false;
    QDate upTo;
    // The caption names the target: the status table gives "Shipped" to Planned, InPicking and
    // Invoiced Not Shipped, and "InPicking" to Shipped.
    if (btnUpdateToShipped->text().contains(kShipped)) {
        // A delivery invoiced before it was shipped is now both.
        h.fieldByName(kStatus).setValue(current == kInvoicedNotShipped ? kInvoiced : kShipped);
        const QString order = h.fieldByName(QStringLiteral("ORDERNUMBER")).asString();
        // The question is put before saving, but the delivery is created only after the save has
        // succeeded; otherwise a failed save could leave a next delivery beside one that never
        // shipped.
        if (db::variantText(SalesRule("DELIVERYSHIPPEDACTION")) == QLatin1String("Create Next Delivery")
            && documents::GetRemainingDeliveryLines(order) > 0) {
            // The proposed date is today plus the lead time in days: with a lead time of 7, the
            // 1st of a month gives the 8th.
            upTo = QDate::currentDate().addDays(db::variantInt64(SalesRule("LEADTIMEFORREQUIREDDATE")));
            nextDelivery = AskNextDeliveryDate(upTo);
        }
    } else {
        h.fieldByName(kStatus).setValue(QStringLiteral("InPicking"));
    }
    if (!saveDocument())
        return;
    if (nextDelivery) {
        // The record's key, which hides the outer status text of the same name. It is kept because
        // creating a delivery and searching again move the list, and the user is to end up on the
        // delivery just shipped.
        const qint64 current = db::variantInt64(h.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        CreateDeliveries(true, upTo);
        searchList();
        common::LocateDataSourceByKey(qryMaster_, QStringLiteral("SYSUNIQUEID"), QString::number(current));
    }
    applyStatus();
}

// Closes a job order delivery, or invoices a delivery of another class. Invoicing takes one of two
// routes: creating the invoice directly and showing it in batch invoicing, or handing the delivery
// number to the invoicing host.
void TfrmSalesDeliveries::acSalesInvoicesExecute()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.recNo() < 0)
        return;
    const bool job = h.fieldByName(QStringLiteral("DELIVERYCLASS")).asString() == kJobOrder;
    if (!job) {
        // Follows the main window's invoicing command: if that is disabled, nothing happens here
        // either. If no such command is found, invoicing goes ahead.
        ui::TAction *invoicing = common::MainAction(QStringLiteral("acInvoicing"));
        if (invoicing && !invoicing->isEnabled())
            return;
    }
    if (job) {
        if (!h.isEditing())
            h.edit();
        h.fieldByName(kStatus).setValue(kClosed);
        saveDocument();
        applyStatus();
        return;
    }
    // On again afterwards, also after an error, as far as the delivery's
    // status and invoice number allow.
    struct Reenable {
        TfrmSalesDeliveries *screen;
        ~Reenable()
        {
            // Switched on first, and then applyStatus takes it back where the rules forbid it.
            // statusApplied sets the button only for the two classes it knows, so without this
            // line another class could be left with a dead button.
            screen->btnInvoices->setEnabled(true);
            // Wrapped in RunHandler because an exception must not leave a destructor, least of all
            // while another one is being handled.
            core::RunHandler([this] { screen->applyStatus(); });
        }
    } reenable{this};
    // Off while the invoice is being made, so that a second click cannot start another for the
    // same delivery.
    btnInvoices->setEnabled(false);
    if (h.isEditing() && !saveDocument())
        return;
    const int deliveryNo = h.fieldByName(QStringLiteral("DELIVERYNO")).asInt();
    // The table is looked for first, so the option is not read where the table does not exist; the
    // invoicing host at the end is then used.
    if (core::TableExists(QStringLiteral("SYSTEMOPTIONS"))
        && !documents::GetSystemOptionFlag(QStringLiteral("USEOLDINVOICECREATION"))) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Puts the cursor back on each way out, exceptions included. It is declared after reenable
        // and so is destroyed before it, which means the normal cursor is back when the status is
        // applied.
        struct Cursor {
            ~Cursor() { QApplication::restoreOverrideCursor(); }
        } cursor;
        QString invoiceNumber;
        documents::CreateDeliveryInvoice(deliveryNo, invoiceNumber);
        // A blank number means that there is no invoice to show, so batch invoicing is not opened
        // and the header is not read again.
        if (!invoiceNumber.trimmed().isEmpty()) {
            core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {0, invoiceNumber});
            // Invoicing moves the stored header on, and applyStatus judges by the status and
            // invoice number in the data set, so the header is read first.
            common::RefreshDataSet(h, false, true, false);
        }
        applyStatus();
        return;
    }
    // Requested before the host is called, so that activationRefresh reads the header again when
    // the user comes back to this window.
    refreshOnActivation();
    core::invoicingHost().InvoiceSalesDelivery(deliveryNo, true);
}

// Works from the list as well as from an open record, because currentDeliveryNo picks its source
// by the page showing.
void TfrmSalesDeliveries::RefreshDeliveries1Click()
{
    const int deliveryNo = currentDeliveryNo();
    if (deliveryNo == 0)
        return;
    documents::RefreshDelivery(deliveryNo);
    // On the list page no lines are in view, so the lines are read again only on the other pages.
    if (pcMaster->currentWidget() != tsList)
        common::RefreshDataSet(*qryDetailLines_, false, true, false);
}

void TfrmSalesDeliveries::acDeleteExecute()
{
    // These tests protect the delivery as a whole. On a lines page Delete concerns a pick, which
    // the delete refusal in deliverySpec guards.
    if (linesPageShown() < 0) {
        const QString s = status();
        if (s == kClosed) {
            core::ShowMessageDialog(QStringLiteral("You cannot delete a Closed Delivery"), core::MsgKind::Information,
                                    ui::BtnOK);
            return;
        }
        // An invoiced delivery stays: its invoice holds its lines.
        if (s == kInvoiced || s == kInvoicedNotShipped) {
            core::ShowMessageDialog(QStringLiteral("You cannot delete an Invoiced Delivery"),
                                    core::MsgKind::Information, ui::BtnOK);
            return;
        }
    }
    TDocumentScreen::acDeleteExecute();
}

// Follows up a refreshOnActivation request: the header is read again because invoicing may have
// changed it while another window was in front.
void TfrmSalesDeliveries::activationRefresh()
{
    common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    // A delivery that is gone, or is now Invoiced while the box is unticked, no longer belongs to
    // the list shown, so the screen goes back to a freshly searched list instead of keeping the
    // record open.
    if (qryMasterEntry_->recNo() < 0 || (status() == kInvoiced && !chbxListStatus->isChecked())) {
        pcMaster->setCurrentWidget(tsList);
        searchList();
    }
    // Back again while batch invoicing is still open.
    bool open = false;
    core::invoicingHost().IsBatchInvoicingOpen(open);
    // Asks for another round, so that an invoice completed later in that window is noticed the
    // next time this screen is activated.
    if (open)
        refreshOnActivation();
}

// ------------------------------------------------------------ outputs

void TfrmSalesDeliveries::runDeliveryOutput(const QString &OutputName, int Destination)
{
    // The run is given only the delivery number, so edits have to be stored first to appear in the
    // output; if saving fails, nothing is run.
    if (qryMasterEntry_->isEditing() && !saveDocument())
        return;
    const int deliveryNo = currentDeliveryNo();
    core::OutputRunArgs args = core::OutputByName(OutputName, 0);
    // The level names the layout; the destination the device; the screen
    // parameter the delivery; the report parameters the customer and order
    // types that choose the delivery document's layout.
    args.PrinterName = QStringLiteral("Default");
    args.DeviceIndex = Destination;
    // For delivery 12 this gives "SCREENPARAM;12", quotes included: name and value parted by a
    // semicolon.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(deliveryNo);
    if (OutputName == QLatin1String("Delivery Document")) {
        // The left joins keep the delivery's row even if its customer or order is not found; the
        // layout conditions then get blank values.
        const common::FirstRow d = common::ReadFirstRow(
            QStringLiteral("select D.DELIVERYCUSTOMER, D.DELIVERYEMAIL, C.CUSTOMERTYPE, C.CUSTOMEREMAIL, S.ORDERTYPE "
                           "from SALESDELIVERYHEADER D left join CUSTOMERMASTER C on C.CUSTOMER=D.DELIVERYCUSTOMER "
                           "left join SALESHEADER S on S.ORDERNUMBER=D.ORDERNUMBER where D.DELIVERYNO=:DELIVERYNO"),
            {{QStringLiteral("DELIVERYNO"), deliveryNo}});
        // They choose the company's own layout of the document (FORMLAYOUTS).
        args.SpecificFormConditions =
            QStringLiteral("\"Sales Type;%1\",\"Customer Type;%2\",\"Customer;%3\"")
                .arg(db::variantText(d.value("ORDERTYPE")), db::variantText(d.value("CUSTOMERTYPE")),
                     db::variantText(d.value("DELIVERYCUSTOMER")));
        const QString email = db::variantText(d.value("DELIVERYEMAIL"));
        // The delivery's own address is preferred, and a blank one falls back to the customer's.
        args.EmailAddress = email.trimmed().isEmpty() ? db::variantText(d.value("CUSTOMEREMAIL")) : email;
    }
    core::outputHost().RunOutputByName(args);
    // Read again so that anything the run stored on the header shows on the screen.
    common::RefreshDataSet(*qryMasterEntry_, false, true, false);
}

// Answers 1 to 3 stand for the pick list, the labels and the delivery document, in that order, and
// the destination is passed on unchanged. Any other answer runs nothing.
void TfrmSalesDeliveries::chooseOutput(int Destination, const QString &Question)
{
    switch (core::AskButtonQuestion(Question, 4, QStringLiteral("Sales Delivery Output"))) {
    case 1: runDeliveryOutput(QStringLiteral("Pick List"), Destination); break;
    case 2: runDeliveryOutput(QStringLiteral("Shipping Labels"), Destination); break;
    case 3: runDeliveryOutput(QStringLiteral("Delivery Document"), Destination); break;
    default: break;
    }
}

// ------------------------------------------------------------ opening

void ShowSalesDeliveries(const QString &OrderNumber, int DeliveryNo, const QString &OrderClass)
{
    // Pending edits keep the screen as it is.
    if (!documents::TDocumentScreen::openScreen(frmSalesDeliveries))
        return;
    TfrmSalesDeliveries &f = *frmSalesDeliveries;
    // The value -1 means that no particular delivery was asked for; the open routine below uses it
    // when the argument is left out.
    if (DeliveryNo != -1)
        f.locateDelivery(DeliveryNo);
    // Set at each opening, also with a blank order, so that the order of an earlier call does not
    // reappear in the next creation.
    f.setOrder(OrderNumber, OrderClass);
    // A given order starts a new delivery for it. The entry page is shown first because
    // acAddExecute treats Add on a lines page as adding a pick.
    if (!OrderNumber.trimmed().isEmpty()) {
        f.showEntryPage();
        f.acAdd->execute();
    }
}

// Makes the sales screens available to callers that open them by name through
// core::CallOpenRoutine, and so has to run before the first such call.
void RegisterSalesScreens()
{
    RegisterSalesOrderScreens();
    core::RegisterOpenRoutine(QStringLiteral("ShowSalesDeliveries"), [](const QVariantList &args) {
        // Arguments may be left out from the end: a list holding only "SO5" gives delivery -1 and
        // a blank class, and so starts a new delivery for order SO5.
        ShowSalesDeliveries(args.value(0).toString(), args.value(1, -1).toInt(), args.value(2).toString());
        return QVariant();
    });
    RegisterContainerScreens();
    RegisterFeaturesAndOptions();
    RegisterPriceInquiry();
    RegisterRentalScreens();
}

} // namespace sales
