/*
 * Runs the screen for job transaction batches, which either issue goods to jobs or deliver them.
 * Declarations describe the header page, the line grid and the approval rules; the constructor
 * then attaches the buttons, editors and cell rules that data cannot express. Field changes drive
 * the rest: the batch style decides which groups show, and a line's type and code decide its
 * lookups, texts, places and cost. Writes made by the code itself are marked with a guard or a
 * flag so they are not taken for typing. Printing and posting both store the batch first and
 * afterwards read its header again, because the work is done on the stored batch.
 */
#include "jobs/frmjobissues.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/listgrid.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/documenthost.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/questiondialogs.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "crm/partyreads.h"
#include "documents/deliveryops.h"
#include "documents/document.h"
#include "documents/documentservices.h"
#include "documents/inventoryselection.h"
#include "documents/issuegrid.h"
#include "documents/jobtasks.h"
#include "items/itemservices.h"
#include "jobs/jobissuebatchlines.h"
#include "jobs/jobissuebatchposting.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "reporting/emailroutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace jobs {

namespace {

using namespace ui;
using documents::SetFieldIfChanged;

QPointer<TfrmJobIssues> frmJobIssues;

const QString kDelivery = QStringLiteral("Delivery");
const QString kApproved = QStringLiteral("Approved");
// Serves both as the name of the line's code field and as the key under which changes to that
// field are guarded.
const QString kCodeGuard = QStringLiteral("LINECODE");

// Takes the field names of number, status, date, reference and notes from the batch declaration,
// so these must be set in it before the call.
ui::FormSpec jobIssueDetail(const documents::StockBatchDecl &Batch)
{
    // The names of controls and groups are the keys by which the rest of the screen finds them at
    // run time. Those searches skip a name that is not found, so renaming one here without its
    // uses turns off a button or a show-and-hide rule without any message.
    return FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtBatchNo", Batch.numberField, "Issue Batch No"),
                readOnlyField("edtStatus", Batch.statusField, "Status"),
                editField("edtReference", Batch.referenceField, "Reference", 50),
                fieldOf(FieldKind::Date, "dteCreationDate", Batch.dateField, "Batch Date"),
                comboField("cbxIssueStyle", "ISSUESTYLE", "Issue Style", "JOBISSUE_STYLE"),
                labelled(lookupField("edtOrderNumber", "ORDERNUMBER", "Order No", 1223), "lblOrderNumber"),
                comboField("cbxIssueLevel", "ISSUELEVEL", "Task Bill Issue Level", "JOB_ISSUELEVEL"),
                comboField("cbxKitsetIssueLevel", "KITSETISSUELEVEL", "Kitset Issue Level", "JOB_ISSUELEVEL"),
                wholeRow(checkField("chkNoPostingOfIssues", "NOPOSTINGOFISSUES", "Delivery Only with No Job Issues"))}},
            {.name = "grpBatchUpdating", .caption = "Batch Updating", .fields = {
                buttonField("btnPost", "Post Job Transaction")}, .besidePrevious = true},
            {.name = "grpApproval", .caption = "Approval Process", .fields = {
                comboField("cbxApprovalStatus", "APPROVALSTATUS", "Approval Status", "APPROVAL_STATUS"),
                readOnlyField("dteApprovalDate", "APPROVALDATE", "Date Approved")}, .besidePrevious = true},
            {.name = "grpOverrides", .columns = 1, .fields = {
                checkField("chkOverrideLocation", "OVERRIDEDEFAULTLOCATION", "Override Default Warehouse / Location"),
                lookupField("edtDefaultWarehouse", "DEFAULTWAREHOUSE", "Default Warehouse", 1059),
                lookupField("edtDefaultLocation", "DEFAULTLOCATION", "Default Location", 1003)}},
            {.name = "grpPrinting", .caption = "Printing", .columns = 3, .fields = {
                buttonField("btnPickList", "Pick List"), buttonField("btnLabels", "Labels"),
                buttonField("btnDelivery", "Delivery")}, .besidePrevious = true},
            {.name = "grpDeliveryAddress", .caption = "Delivery Address", .columns = 2, .fields = {
                lookupField("edtDeliveryCustomer", "DELIVERYCUSTOMER", "Customer", 1015),
                editField("edtCustomerOrSupplier", "CUSTOMERORSUPPLIER", "Customer / Supplier", 10),
                lookupField("edtDeliveryAddress1", "DELIVERYADDRESS1", "Address 1", 0),
                editField("edtDeliveryAddress2", "DELIVERYADDRESS2", "Address 2", 50),
                editField("edtDeliveryAddress3", "DELIVERYADDRESS3", "Address 3", 50),
                editField("edtDeliveryCity", "DELIVERYCITY", "City", 30),
                editField("edtDeliveryState", "DELIVERYSTATE", "State", 50),
                editField("edtDeliveryPostalCode", "DELIVERYPOSTALCODE", "Postal Code", 30),
                editField("edtDeliveryCountry", "DELIVERYCOUNTRY", "Country", 30),
                editField("edtDeliveryEmail", "DELIVERYEMAIL", "Email", 100),
                wholeRow(buttonField("btnAdditionalDelivery", "Additional Delivery Address Details"))}},
            {.name = "grpAdditionalDelivery", .columns = 3, .fields = {
                editField("edtDeliveryPhone", "DELIVERYPHONE", "Phone", 30),
                editField("edtDeliveryFax", "DELIVERYFAX", "Fax", 30),
                editField("edtDeliveryContact", "DELIVERYCONTACT", "Contact", 30)}},
            {.name = "grpShipping", .caption = "Shipping", .columns = 2, .fields = {
                lookupField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 1045),
                editField("edtShippingReference", "SHIPPINGREFERENCE", "Shipping Reference", 30),
                fieldOf(FieldKind::Spin, "edtNoOfShippingPieces", "NOOFSHIPPINGPIECES", "No of Pieces"),
                lookupField("edtWorkflowStatus", "WORKFLOWSTATUS", "Tracking Code", 1060)}},
            {.name = "grpDeliveryTracking", .caption = "Delivery Activity Tracking", .columns = 3, .fields = {
                readOnlyField("edtPickPrintStatus", "PICKPRINTSTATUS", "Pick List"),
                lookupField("edtPickListPrintedBy", "PICKLISTPRINTEDBY", "Printed By", 1040),
                fieldOf(FieldKind::Date, "dtePickPrintDate", "PICKPRINTDATE", "Date"),
                editField("edtPickedStatus", "PICKEDSTATUS", "Picked", 30),
                lookupField("edtPickedBy", "PICKEDBY", "Picked By", 1040),
                fieldOf(FieldKind::Date, "dtePickedDate", "PICKEDDATE", "Date"),
                editField("edtPackedStatus", "PACKEDSTATUS", "Packed", 30),
                lookupField("edtPackedBy", "PACKEDBY", "Packed By", 1040),
                fieldOf(FieldKind::Date, "dtePackedDate", "PACKEDDATE", "Date"),
                readOnlyField("edtLabelPrintStatus", "LABELPRINTSTATUS", "Labels"),
                lookupField("edtLabelPrintedBy", "LABELPRINTEDBY", "Printed By", 1040),
                fieldOf(FieldKind::Date, "dteLabelPrintDate", "LABELPRINTDATE", "Date"),
                readOnlyField("edtDeliveryPrintStatus", "DELIVERYPRINTSTATUS", "Delivery"),
                lookupField("edtDeliveryPrintedBy", "DELIVERYPRINTEDBY", "Printed By", 1040),
                fieldOf(FieldKind::Date, "dteDeliveryPrintDate", "DELIVERYPRINTDATE", "Date"),
                editField("edtShippingStatus", "SHIPPINGSTATUS", "Shipped", 30),
                lookupField("edtShippingBy", "SHIPPINGBY", "Shipped By", 1040),
                fieldOf(FieldKind::Date, "dteShippingDate", "SHIPPINGDATE", "Date")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcHeader", .groups = {{.name = "grpNotes", .fields = {
            fieldOf(FieldKind::Memo, "memNotes", Batch.notesField)}}}}}};
}

documents::StockBatchDecl jobIssueBatchDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmJobIssues");
    d.caption = QStringLiteral("Job Transactions");
    d.headerTable = QStringLiteral("JOBISSUES");
    d.numberField = QStringLiteral("ISSUEBATCHNO");
    d.generator = QStringLiteral("JOBISSUENO");
    d.statusField = QStringLiteral("ISSUESTATUS");
    d.dateField = QStringLiteral("ISSUEDATE");
    d.referenceField = QStringLiteral("ISSUEREFERENCE");
    d.notesField = QStringLiteral("ISSUENOTES");
    d.linesTable = QStringLiteral("JOBISSUELINES");
    d.linesOrderBy = QStringLiteral("ORDERNUMBER, TASKNAME, LINECODE, SYSUNIQUEID");
    d.linesCaptionPrefix = QStringLiteral("Issue Batch No: ");
    d.storeName = QStringLiteral("JobIssues");
    d.removesScriptMarker = true;
    d.reportsAction = QStringLiteral("acBTNJobIssuesReports");
    d.reportsMenu = QStringLiteral("pumnuJobIssuesReports");
    // The list leaves out posted batches, which is why the header of a batch just posted is read
    // again by its own key and not through the list.
    d.statusExclude = QStringLiteral("ISSUESTATUS<>'Updated'");
    // The style is "Issue" and the delivery-only mark 0, which agree with each other;
    // setDeliveryOnlyDefault sets the mark anew whenever the style is changed.
    d.newBatchValues = {{QStringLiteral("APPROVALSTATUS"), QStringLiteral("Waiting Approval")},
                        {QStringLiteral("OVERRIDEDEFAULTLOCATION"), 0},
                        {QStringLiteral("ISSUESTYLE"), QStringLiteral("Issue")},
                        {QStringLiteral("ISSUELEVEL"), QStringLiteral("Components")},
                        {QStringLiteral("KITSETISSUELEVEL"), QStringLiteral("Kitset Codes")},
                        {QStringLiteral("CUSTOMERORSUPPLIER"), QStringLiteral("Customer")},
                        {QStringLiteral("NOPOSTINGOFISSUES"), 0}};
    d.listColumns = {{"ISSUEBATCHNO", "Issue Batch No", 110},
                     {"ISSUEREFERENCE", "Reference", 220},
                     {"ISSUESTATUS", "Status", 100},
                     {"ISSUEDATE", "Batch Date", 110}};
    // The groups for printing and batch updating are not named here; they hold only buttons.
    d.editableGroups = {QStringLiteral("grpHeader"),           QStringLiteral("grpNotes"),
                        QStringLiteral("grpOverrides"),        QStringLiteral("grpApproval"),
                        QStringLiteral("grpDeliveryAddress"),  QStringLiteral("grpAdditionalDelivery"),
                        QStringLiteral("grpShipping"),         QStringLiteral("grpDeliveryTracking")};
    // Must follow the field names above, since the page is built from this same declaration.
    d.detail = jobIssueDetail(d);
    // Makes a column that is shown but cannot be typed in.
    const auto ro = [](const char *field, const char *caption, int width) {
        ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        return c;
    };
    ColumnDecl date{.field = "DATEISSUED", .caption = "Date", .width = 90, .properties = {.kind = EditorKind::Date}};
    ColumnDecl type{.field = "CODETYPE", .caption = "Line Type", .width = 110,
                    .properties = {.kind = EditorKind::Combo, .items = JobIssueLineTypes(), .dropDownListOnly = true}};
    ColumnDecl charge{.field = "CHARGESTYLE", .caption = "Charge Style", .width = 95,
                      .properties = {.kind = EditorKind::Combo,
                                     .items = {QStringLiteral("Chargeable"), QStringLiteral("Warranty"),
                                               QStringLiteral("Contract"), QStringLiteral("Non-Charge")},
                                     .dropDownListOnly = true}};
    ColumnDecl expiry{.field = "EXPIRYDATE", .caption = "Expiry Date", .width = 90,
                      .properties = {.kind = EditorKind::Date}};
    // Hidden at first; UpdateJobIssueControls shows it when container tracking is enabled.
    ColumnDecl container = documents::BatchLookupColumn("TOCONTAINERID", "To Container ID", 110, 1260);
    container.visible = false;
    // The columns for task, code and quantity are plain here because the constructor gives them
    // button editors of their own. Unit, batch and revision lookups name LINECODE of the line
    // dataset in their parameter, since their choices depend on the line's code.
    d.lineColumns = {date,
                     documents::BatchLookupColumn("ORDERNUMBER", "Order No", 90, 1193),
                     {"TASKNAME", "Task Name", 100},
                     {"LINENUMBER", "Line No", 55},
                     type,
                     {"LINECODE", "Code", 110},
                     documents::BatchLookupColumn("LINEUNIT", "Unit", 55, 3000,
                                                  QStringLiteral("DS1;qryDetailLines_;LINECODE;")),
                     {"ISSUEQTY", "Qty", 70},
                     {"ISSUEUNITCOST", "Unit Cost", 80},
                     {"LINEDESCRIPTION", "Description", 180},
                     charge,
                     documents::BatchLookupColumn("NONCHARGECODE", "No Charge Code", 100, 1129),
                     documents::BatchLookupColumn("WAREHOUSECODE", "Warehouse", 85, 1059),
                     documents::BatchLookupColumn("LOCATIONCODE", "Location", 80, 1003),
                     {"SERIALNO", "Serial No", 90},
                     expiry,
                     documents::BatchLookupColumn("BATCHNO", "Batch No", 80, 1011,
                                                  QStringLiteral("DS1;qryDetailLines_;LINECODE;")),
                     documents::BatchLookupColumn("REVISIONNO", "Rev No", 60, 1112,
                                                  QStringLiteral("DS1;qryDetailLines_;LINECODE;")),
                     documents::BatchLookupColumn("ITEMSIZE", "Size", 70, 1014),
                     documents::BatchLookupColumn("ITEMCOLOUR", "Colour", 70, 1012),
                     documents::BatchLookupColumn("ITEMGRADE", "Grade", 70, 1013),
                     {.field = "RECORDEDNOTES", .caption = "Recorded Notes", .width = 140,
                      .properties = {.kind = EditorKind::Memo}},
                     ro("LINESTATUS", "Status", 70),
                     container};
    d.links = {{.action = "acJobOrders"}};
    return d;
}

documents::ApprovalBatchDecl jobIssueDecl()
{
    return {.batch = jobIssueBatchDecl(),
            .rulesTable = QStringLiteral("JOBRULES"),
            .approvalsRule = QStringLiteral("ISSUEAPPROVALS"),
            .actionCategory = QStringLiteral("Jobs"),
            .postAction = QStringLiteral("acPostJobTransaction"),
            .postCaption = QStringLiteral("Post Job Transaction"),
            .prefillAction = QStringLiteral("acPrefillJobIssues"),
            .prefillCaption = QStringLiteral("Select Job for Prefilling Issues")};
}

// The constructor and lineCellEditable share this list: the first leaves these columns to the
// tracking painter, the second sends them to the tracking rule. A new tracking field has to be
// added here for both to treat it alike.
bool isTrackingField(const QString &Field)
{
    static const QStringList fields{QStringLiteral("SERIALNO"),  QStringLiteral("EXPIRYDATE"),
                                    QStringLiteral("BATCHNO"),   QStringLiteral("REVISIONNO"),
                                    QStringLiteral("ITEMGRADE"), QStringLiteral("ITEMCOLOUR"),
                                    QStringLiteral("ITEMSIZE")};
    return fields.contains(Field);
}

} // namespace

// The base builds the controls, actions and grid from the declaration first; everything below
// looks them up and changes them.
TfrmJobIssues::TfrmJobIssues(QWidget *parent) : TApprovalBatchScreen(jobIssueDecl(), parent)
{
    resize(1320, 720);
    // The delivery-only default follows the style of a new batch.
    if (auto *style = component<TDBComboBox>(QStringLiteral("cbxIssueStyle")))
        style->setValues({QStringLiteral("Issue"), kDelivery});
    // Both level boxes are declared with the same list, JOB_ISSUELEVEL, so each is given its own
    // two words here: "Task Bill Codes" belongs to one and "Kitset Codes" to the other.
    if (auto *level = component<TDBComboBox>(QStringLiteral("cbxIssueLevel")))
        level->setValues({QStringLiteral("Components"), QStringLiteral("Task Bill Codes")});
    if (auto *level = component<TDBComboBox>(QStringLiteral("cbxKitsetIssueLevel")))
        level->setValues({QStringLiteral("Components"), QStringLiteral("Kitset Codes")});
    // Posting begins with the delivery that posts no issues.
    acPostBatch->setHandler([this] { core::RunHandler([this] { acPostJobTransactionExecute(); }); });

    // Creates an action and ties it to the button of that name, so a click and the action run the
    // same handler.
    const auto printAction = [this](const char *name, const char *caption, const char *button,
                                    const QString &output) {
        TAction *a = MasterActions->add(QLatin1String(name), QStringLiteral("Jobs"), QLatin1String(caption));
        // The output name is captured by value because the handler outlives this call, and the
        // argument is a temporary.
        a->setHandler([this, output] { core::RunHandler([this, output] { PrintOutput(output); }); });
        if (auto *b = component<QPushButton>(QLatin1String(button)))
            connect(b, &QPushButton::clicked, this, [a] { a->execute(); });
        return a;
    };
    acJobDelPrintPickList = printAction("acJobDelPrintPickList", "Pick List", "btnPickList", QStringLiteral("Job Pick List"));
    acJobDelPrintLabels = printAction("acJobDelPrintLabels", "Labels", "btnLabels", QStringLiteral("Job Shipping Labels"));
    acJobDelPrintDelivery = printAction("acJobDelPrintDelivery", "Delivery", "btnDelivery", QStringLiteral("Job Delivery"));

    m_addressEditor = std::make_unique<ButtonEditorItem>();
    // The object's address makes the name differ between two screens alive at once, so neither
    // takes the other's editor.
    m_addressEditor->name = QStringLiteral("JobIssuesDeliveryAddress%1").arg(quintptr(this));
    m_addressEditor->buttons = 1;
    m_addressEditor->buttonCaptions = {QString()};
    m_addressEditor->buttonClick = [this](TButtonEdit &, int) {
        core::RunHandler([this] { ChooseDeliveryAddress(); });
    };
    // Registered before the address field below is pointed at it by name; the destructor takes it
    // out again.
    registerButtonEditorItem(m_addressEditor.get());
    if (auto *address = component<TButtonEdit>(QStringLiteral("edtDeliveryAddress1"))) {
        // The field was declared as a lookup with number 0. Its captions and tag are reset so that
        // the registered editor alone decides what the button does.
        address->buttonCaptions.clear();
        address->setTag(0);
        address->setRepositoryItem(m_addressEditor->name);
    }
    if (auto *more = component<QPushButton>(QStringLiteral("btnAdditionalDelivery")))
        connect(more, &QPushButton::clicked, this, [this] {
            // Turns the extra details on and off with each click; they start hidden.
            if (auto *w = findChild<QWidget *>(QStringLiteral("grpAdditionalDelivery")))
                w->setVisible(!w->isVisible());
        });
    if (auto *w = findChild<QWidget *>(QStringLiteral("grpAdditionalDelivery")))
        w->setVisible(false);

    // The hint beside the prefill button, as the users know it.
    auto *hint = new QLabel(
        QStringLiteral("Use the button on the right to select  a Job for prefilling issue lines based on planned qty's"),
        this);
    hint->setObjectName(QStringLiteral("lblPrefillHint"));
    if (auto *box = findChild<QWidget *>(QStringLiteral("gbLines")); box && box->layout()) {
        // A layout appends what it is given, so the button is taken out and added again after the
        // hint to end up on its right.
        box->layout()->removeWidget(btnPrefill);
        box->layout()->addWidget(hint);
        box->layout()->addWidget(btnPrefill);
    }

    // The editor's name carries the address of the screen for the same reason as the address
    // editor's does. The type is read when the button is clicked or the text checked, not now, so
    // one editor serves lines of all types.
    m_codeEditor = documents::BatchColumnButtonEditor(QStringLiteral("JobIssuesCode%1").arg(quintptr(this)),
                                DBViewLines->columnByFieldName(QStringLiteral("LINECODE")));
    m_codeEditor->buttonClick = [this](TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesLINECODEPropertiesButtonClick(); });
    };
    // The checking routine and the editor's callback have opposite senses, hence the negation. The
    // text and the error go through by reference, so the check can change both.
    m_codeEditor->validate = [this](TButtonEdit &, QString &display, QString &error) {
        return !ValidateJobIssueCode(lineText("CODETYPE"), display, error);
    };
    m_taskEditor = documents::BatchColumnButtonEditor(QStringLiteral("JobIssuesTask%1").arg(quintptr(this)),
                                DBViewLines->columnByFieldName(QStringLiteral("TASKNAME")));
    m_taskEditor->buttonClick = [this](TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesTASKNAMEPropertiesButtonClick(); });
    };
    // Checked against the order number of the current line, so the same task name may pass on one
    // line and fail on another.
    m_taskEditor->validate = [this](TButtonEdit &, QString &display, QString &error) {
        return !ValidateJobIssueTask(lineText("ORDERNUMBER"), display, error);
    };
    m_qtyEditor = documents::BatchColumnButtonEditor(QStringLiteral("JobIssuesQty%1").arg(quintptr(this)),
                               DBViewLines->columnByFieldName(QStringLiteral("ISSUEQTY")));
    m_qtyEditor->buttonClick = [this](TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesISSUEQTYPropertiesButtonClick(); });
    };
    stockButtonOnItemLines();
    for (TGridColumn *c : DBViewLines->columns()) {
        const QString name = c->fieldName();
        // These columns are styled by paintTrackingCells below, and a style set here would compete
        // with it. Both ways ask lineCellEditable, so the answer is the same.
        if (isTrackingField(name))
            continue;
        // The field name is copied into each callback; a reference to the loop's variable would
        // dangle after the loop.
        c->cellStyle = [this, name](int row, TGridColumn::CellStyle &s) { s.readOnly = !lineCellEditable(row, name); };
    }
    paintTrackingCells([this](int row, const QString &field) { return lineCellEditable(row, field); });
    connect(DBViewLines->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { core::RunHandler([this, current] { DBViewLinesFocusedItemChanged(current); }); });
}

TfrmJobIssues::~TfrmJobIssues()
{
    // Runs before the members are destroyed, so the registry lets go of each editor while it still
    // exists. Without this it would keep pointers to deleted items.
    for (const auto *item : {m_codeEditor.get(), m_taskEditor.get(), m_qtyEditor.get(), m_addressEditor.get()})
        if (item)
            unregisterButtonEditorItem(const_cast<ButtonEditorItem *>(item));
}

QString TfrmJobIssues::lineText(const char *Field) const
{
    // A line being inserted may have no row number yet, so a negative number counts as "no line"
    // only when nothing is being edited. Callers get an empty text then and need no check of their
    // own.
    if (!qryDetailLines_->isActive() || (qryDetailLines_->recNo() < 0 && !qryDetailLines_->isEditing()))
        return QString();
    return qryDetailLines_->fieldByName(QLatin1String(Field)).asString().trimmed();
}

QString TfrmJobIssues::headerText(const char *Field) const
{
    return common::EntryText(qryMasterEntry_, QLatin1String(Field)).trimmed();
}

bool TfrmJobIssues::deliveryBatch() const
{
    return headerText("ISSUESTYLE") == kDelivery;
}

// Takes both the style and the mark: a delivery batch with the mark off still posts its issues,
// and a mark on a batch of style "Issue" has no effect.
bool TfrmJobIssues::deliveryOnly() const
{
    return deliveryBatch() && qryMasterEntry_->isActive()
           && qryMasterEntry_->fieldByName(QStringLiteral("NOPOSTINGOFISSUES")).asBool();
}

void TfrmJobIssues::formShow()
{
    TApprovalBatchScreen::formShow();
    // Costs show to those who may see the job's values.
    TAction *values = common::MainAction(QStringLiteral("acJobValues"));
    // Without the action, or with it disabled, the cost column is hidden.
    if (TGridColumn *c = DBViewLines->columnByFieldName(QStringLiteral("ISSUEUNITCOST")))
        c->setVisible(values && values->isEnabled());
    showStyleGroups();
}

void TfrmJobIssues::setDeliveryOnlyDefault(db::DataSet &Header)
{
    bool only = false;
    // For a delivery, the rule word "Issue" gives 0 and any other word, a blank included, gives 1.
    // For any other style the rule is not read and the mark becomes 0.
    if (Header.fieldByName(QStringLiteral("ISSUESTYLE")).asString() == kDelivery)
        only = core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("JOBDELIVERYISSUEDEFAULT"))
               != QLatin1String("Issue");
    SetFieldIfChanged(Header, "NOPOSTINGOFISSUES", only ? 1 : 0);
}

// Called when the form shows, when the batch scrolls and when the style changes, so the groups
// match the header in each case.
void TfrmJobIssues::showStyleGroups()
{
    const bool delivery = deliveryBatch();
    for (const char *name : {"grpDeliveryAddress", "grpShipping", "grpDeliveryTracking", "grpPrinting"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(delivery);
    // The extra details are only ever hidden here, never shown. After a change from "Delivery" to
    // "Issue" and back they stay closed until their button is clicked.
    if (!delivery)
        if (auto *w = findChild<QWidget *>(QStringLiteral("grpAdditionalDelivery")))
            w->setVisible(false);
    for (const char *name : {"edtOrderNumber", "lblOrderNumber", "chkNoPostingOfIssues"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(delivery);
}

void TfrmJobIssues::batchFieldChanged(db::Field &Field)
{
    const QString name = Field.name();
    if (name == QLatin1String("ISSUESTYLE")) {
        // The mark is written only while the header is being edited. Showing the groups and
        // setting the controls below is done in any case.
        if (qryMasterEntry_->isEditing())
            setDeliveryOnlyDefault(*qryMasterEntry_);
        showStyleGroups();
        UpdateBatchControls();
    } else if (name == QLatin1String("ORDERNUMBER")) {
        const QString order = Field.asString().trimmed();
        // A blank number copies nothing, so clearing the order keeps the address already there. A
        // header that is not being edited is left alone.
        if (order.isEmpty() || !qryMasterEntry_->isEditing())
            return;
        // The job's customer and its delivery address go to the delivery.
        const QString customer = core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), QStringLiteral("CUSTOMER"),
                                                          order, QStringLiteral("ORDERNUMBER"));
        // The address is copied first and the customer set after it, so the job's own customer has
        // the last word. When the job has none, whatever the copy left stays.
        documents::CopyOrderAddressToDelivery(QStringLiteral("JOBHEADER"), order, qryMasterEntry_, nullptr);
        if (!customer.trimmed().isEmpty())
            SetFieldIfChanged(*qryMasterEntry_, "DELIVERYCUSTOMER", customer);
    }
}

bool TfrmJobIssues::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // The base may refuse the change for its own reasons, and then no second message is shown.
    if (!TApprovalBatchScreen::pageLeaving(Left, Shown))
        return false;
    // New lines of a delivery take their order number from the header, so the number must be there
    // before the lines can be reached. The test covers leaving Detail for any other page, the list
    // included.
    if (Left == tsDetail && Shown != tsDetail && qryMasterEntry_->isActive() && deliveryBatch()
        && headerText("ORDERNUMBER").isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("You must select an Order Number before adding lines"),
                                MsgKind::Information, BtnOK);
        return false;
    }
    return true;
}

void TfrmJobIssues::ChooseDeliveryAddress()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    // Nothing can be chosen for a posted batch or without a header. A header being inserted has no
    // row number but is allowed.
    if (!h.isActive() || batchUpdated() || (h.recNo() < 0 && !headerInserting()))
        return;
    // Pairs fields and values by position and stops at the shorter list, so fields without a value
    // keep what they had. The header goes into editing only here, after a choice was made; a
    // cancelled choice leaves it untouched.
    const auto put = [&h](const QStringList &fields, const QStringList &values) {
        common::EnsureDataSetEditing(h);
        for (int i = 0; i < fields.size() && i < values.size(); ++i)
            h.fieldByName(fields.at(i)).setValue(values.at(i));
    };
    // The order matters: the cases below take the first seven names, from DELIVERYADDRESS1 to
    // DELIVERYCOUNTRY, and give values in this same order.
    const QStringList address{QStringLiteral("DELIVERYADDRESS1"),  QStringLiteral("DELIVERYADDRESS2"),
                              QStringLiteral("DELIVERYADDRESS3"),  QStringLiteral("DELIVERYPOSTALCODE"),
                              QStringLiteral("DELIVERYSTATE"),     QStringLiteral("DELIVERYCITY"),
                              QStringLiteral("DELIVERYCOUNTRY"),   QStringLiteral("DELIVERYCONTACT"),
                              QStringLiteral("DELIVERYPHONE"),     QStringLiteral("DELIVERYFAX")};
    switch (core::AskButtonQuestion(QStringLiteral("Choose Delivery Address From..."), 8, QString())) {
    case 1: {
        QString chosen;
        common::LookupRecord(
            QStringLiteral("CUSTOMERDADDRESSES"),
            QStringLiteral("DELIVERYNAME,CUSTOMER,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,DELIVERYCONTACT,"
                           "DELIVERYPHONE,DELIVERYFAX,DELIVERYCITY,DELIVERYSTATE,DELIVERYPOSTALCODE,DELIVERYCOUNTRY,"
                           "SYSUNIQUEID"),
            QStringLiteral("T,T,T,T,T,T,T,T,T,T,T,T,F,"),
            QStringLiteral("Delivery Name,Customer Name,Address 1,Address 2,Address 3,Contact,Phone,Fax,City,State,"
                           "Post Code,Country,ID,"),
            QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Delivery Address"),
            QString(), QStringLiteral("CUSTOMER=:CUSTOMER"), QStringLiteral("DELIVERYNAME"), QString(), QString(),
            QString(), -1, chosen, {{QStringLiteral("CUSTOMER"), headerText("DELIVERYCUSTOMER")}});
        // The key is the part before the first semicolon: "57;North" gives 57. An empty choice is
        // no number, so a cancelled lookup ends below without touching the address.
        bool isKey = false;
        const qint64 id = chosen.section(QLatin1Char(';'), 0, 0).trimmed().toLongLong(&isKey);
        core::DeliveryAddress a;
        if (!isKey || !documents::GetDeliveryAddressByID(id, true, a))
            return;
        put(address, {a.Address1, a.Address2, a.Address3, a.PostalCode, a.State, a.City, a.Country, a.Contact,
                      a.Phone, a.Fax});
        break;
    }
    case 2: {
        const QString customer = common::GetLookupValue(1015);
        crm::PartyAddress a;
        if (customer.trimmed().isEmpty() || !crm::GetCustomerDeliveryAddress(customer, a))
            return;
        // Seven names and the phone make eight, matching the eight values. Contact and fax are not
        // among them and keep what they had.
        put(address.mid(0, 7) + QStringList{QStringLiteral("DELIVERYPHONE")},
            {a.Address1, a.Address2, a.Address3, a.PostalCode, a.State, a.City, a.Country, a.Phone});
        break;
    }
    case 3: {
        const QString supplier = common::GetLookupValue(1001);
        if (supplier.trimmed().isEmpty())
            return;
        // Each line of the text becomes one value. Five lines would fill the three address fields,
        // the postal code and the state, leaving city and country as they were; lines beyond the
        // seventh are ignored.
        const QStringList lines = crm::GetPartyAddress(QStringLiteral("SupplierDelivery"), supplier)
                                      .split(QLatin1Char('\n'));
        put(address.mid(0, 7), lines);
        break;
    }
    default: break;
    }
}

// Decides for the row asked about, not the current one, because the grid asks while it paints each
// row. The order of the tests counts: a posted batch locks everything before any field rule is
// tried.
bool TfrmJobIssues::lineCellEditable(int Row, const QString &Field) const
{
    if (batchUpdated())
        return false;
    const auto value = [&](const char *f) { return qryDetailLines_->valueAt(Row, QLatin1String(f)).toString().trimmed(); };
    const QString type = value("CODETYPE");
    if (Field == QLatin1String("LINESTATUS"))
        return false;
    // A reason is needed only where the job is not charged: "Warranty" opens the cell, while
    // "Chargeable" or a blank keeps it locked.
    if (Field == QLatin1String("NONCHARGECODE")) {
        const QString style = value("CHARGESTYLE");
        return !style.isEmpty() && style != QLatin1String("Chargeable");
    }
    if (isTrackingField(Field))
        return trackingCellEditable(Row, Field, QStringLiteral("CODETYPE"), QStringLiteral("LINECODE"));
    // Only item lines have a unit, a warehouse and a location to choose.
    if (Field == QLatin1String("WAREHOUSECODE") || Field == QLatin1String("LOCATIONCODE")
        || Field == QLatin1String("LINEUNIT"))
        return type == kJobIssueItemCode;
    // The cost can be typed on descriptor lines only; for the other types applyLineCode may fill
    // it from the code.
    if (Field == QLatin1String("ISSUEUNITCOST"))
        return type == kJobIssueDescriptorCode;
    return true;
}

// The lookup number and the choices belong to the whole column, not to a cell. They must therefore
// be set again whenever the current line or its type changes, or the button would offer the codes
// of another type.
void TfrmJobIssues::codeColumnFor(const QString &CodeType)
{
    if (TGridColumn *code = DBViewLines->columnByFieldName(QStringLiteral("LINECODE"))) {
        code->setTag(JobIssueCodeLookup(CodeType));
        items::FillLineCodeColumnLookupItems(code, CodeType);
    }
}

void TfrmJobIssues::nonChargeColumnFor(const QString &ChargeStyle)
{
    if (TGridColumn *c = DBViewLines->columnByFieldName(QStringLiteral("NONCHARGECODE")))
        if (const int lookup = JobIssueNonChargeLookup(ChargeStyle))
            c->setTag(lookup);
}

// Fills a new line from the header and the job rules. The code and no-charge columns are set for
// the new line too, since they may still be set for the line that was current before.
void TfrmJobIssues::lineNewRecord(db::DataSet &Line)
{
    // Only a delivery is tied to one order in its header; lines of an issue batch each name their
    // own.
    if (deliveryBatch())
        Line.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).value());
    Line.fieldByName(QStringLiteral("DATEISSUED")).setValue(qryMasterEntry_->fieldByName(QStringLiteral("ISSUEDATE")).value());
    Line.fieldByName(QStringLiteral("CHARGESTYLE")).setValue(QStringLiteral("Chargeable"));
    Line.fieldByName(QStringLiteral("LINESTATUS")).setValue(documents::kInProgress);
    Line.fieldByName(QStringLiteral("KITSETLINEID")).setValue(0);
    Line.fieldByName(QStringLiteral("ISSUEUNITCOST")).setValue(0);
    const QString type = core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("DEFAULTLINETYPE"));
    // A blank rule gives an item line.
    Line.fieldByName(QStringLiteral("CODETYPE")).setValue(type.isEmpty() ? kJobIssueItemCode : type);
    codeColumnFor(Line.fieldByName(QStringLiteral("CODETYPE")).asString());
    nonChargeColumnFor(QStringLiteral("Chargeable"));
    if (auto *grid = findChild<TGrid *>(QStringLiteral("cxGridLines")))
        common::FocusFirstGridItem(grid);
}

void TfrmJobIssues::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    const QString name = Field.name();
    // A guarded field is being written by code that already takes care of what follows from it.
    if (guarded(name))
        return;
    if (name == QLatin1String("ORDERNUMBER")) {
        qryDetailLines_ORDERNUMBERChange(Line, Field);
    } else if (name == QLatin1String("CODETYPE")) {
        // Code, description, unit and quantity belong to the old type, so they go with it. The
        // guard keeps the emptied code from being handled as if it had been typed.
        if (Line.isEditing()) {
            documents::GuardScope guard(guards(), {kCodeGuard});
            SetFieldIfChanged(Line, "LINECODE", QVariant());
            SetFieldIfChanged(Line, "LINEDESCRIPTION", QVariant());
            SetFieldIfChanged(Line, "LINEUNIT", QVariant());
            SetFieldIfChanged(Line, "ISSUEQTY", 0);
        }
        // Outside the editing test, so the column follows the type even when the line's values are
        // left alone.
        codeColumnFor(Field.asString());
    } else if (name == kCodeGuard && !m_fillingCode) {
        // Reached only for a code that was typed or set from outside: the fills made by this
        // screen hold m_fillingCode and are passed over.
        applyLineCode(false);
    } else if (name == QLatin1String("CHARGESTYLE")) {
        qryDetailLines_CHARGESTYLEChange(Line, Field);
    }
}

void TfrmJobIssues::qryDetailLines_ORDERNUMBERChange(db::DataSet &Line, db::Field &Field)
{
    const QString order = Field.asString().trimmed();
    if (order.isEmpty())
        return;
    // A refused order is reported and ends the handling, before its tasks are offered.
    const QString refused = JobIssueOrderRefusal(order);
    if (!refused.isEmpty()) {
        core::ShowMessageDialog(refused, MsgKind::Error, BtnOK);
        return;
    }
    if (TGridColumn *task = DBViewLines->columnByFieldName(QStringLiteral("TASKNAME"))) {
        // The column gets choices of its own, the tasks of this order, replacing those of the
        // order handled before. The order goes in as a parameter, so quotes in it cannot break the
        // condition.
        task->properties.ownLookupItems = true;
        task->properties.lookupItems = core::FieldValueLines(core::GetFieldValueList(
            QStringLiteral("JOBTASKS"), QStringLiteral("TASKNAME"), QStringLiteral("TASKNAME"),
            QStringLiteral("ORDERNUMBER = :O"), QString(), 0, {{QStringLiteral("O"), order}}));
    }
    // With a single task there is nothing to choose and it is filled in; with several, the user
    // picks one.
    if (documents::HasOnlyOneJobTask(order)) {
        const QString task = db::variantText(core::GetFieldVariantByKey(
            QStringLiteral("JOBTASKS"), QStringLiteral("TASKNAME"), order, QStringLiteral("ORDERNUMBER")));
        SetFieldIfChanged(Line, "TASKNAME", task);
    }
}

void TfrmJobIssues::qryDetailLines_CHARGESTYLEChange(db::DataSet &Line, db::Field &Field)
{
    // The reason was picked from the lookup of the old charge style, so it is emptied before the
    // column turns to the new one.
    if (Line.isEditing())
        SetFieldIfChanged(Line, "NONCHARGECODE", QVariant());
    nonChargeColumnFor(Field.asString());
}

void TfrmJobIssues::DBViewLinesFocusedItemChanged(const QModelIndex &Current)
{
    TGridColumn *column = DBViewLines->column(Current.column());
    if (!column || Current.row() < 0)
        return;
    // The choices are those of the whole column, so they are set for this row's type as its code
    // cell gets the focus.
    if (column->fieldName() == QLatin1String("LINECODE")) {
        codeColumnFor(qryDetailLines_->valueAt(Current.row(), QStringLiteral("CODETYPE")).toString());
        return;
    }
    // A catalogue line is chosen by its code before its quantity.
    if (column->fieldName() == QLatin1String("ISSUEQTY")
        && qryDetailLines_->valueAt(Current.row(), QStringLiteral("CODETYPE")).toString() == kJobIssueCatalogueCode
        && qryDetailLines_->valueAt(Current.row(), QStringLiteral("LINECODE")).toString().trimmed().isEmpty()) {
        // The model's column is found by field name, so the jump still works when the order of the
        // columns changes.
        const int code = int(DBViewLines->columns().indexOf(DBViewLines->columnByFieldName(QStringLiteral("LINECODE"))));
        // Put off until control is back in the event loop, because moving the current cell from
        // inside its own change signal would nest one change in another. The row and column are
        // captured by value, and the timer does not fire once the screen is gone.
        QTimer::singleShot(0, this, [this, row = Current.row(), code] {
            DBViewLines->setCurrentIndex(DBViewLines->model()->index(row, code));
        });
    }
}

// Fills the rest of a line from its code. The argument tells a code picked by the button from a
// typed one, and the lookup of the values is told which it was.
void TfrmJobIssues::applyLineCode(bool FromButton)
{
    db::DataSet &line = *qryDetailLines_;
    const QString code = line.fieldByName(kCodeGuard).asString().trimmed();
    if (code.isEmpty())
        return;
    // The code is written back below, which would lead through lineFieldChanged into this method
    // again; the flag stops that. The scope guard lowers it on each return and on an exception.
    m_fillingCode = true;
    const auto done = qScopeGuard([this] { m_fillingCode = false; });
    const QString type = line.fieldByName(QStringLiteral("CODETYPE")).asString();
    if (type == kJobIssueCatalogueCode) {
        // The button takes a catalogue line's values from its own pick, so there is nothing left
        // to do here.
        if (FromButton)
            return;
        QString catalogueCode = code, name, tax, unit, description, analysis, notes;
        // The typed code goes in and the chosen one comes out in the same variable. With a result
        // of 0 and no catalogue name nothing was picked, and the line stays as it is. Tax,
        // analysis and notes are also returned but not used on an issue line.
        if (items::PickCatalogueItem(QString(), catalogueCode, name, tax, unit, description, analysis, notes) == 0
            && name.isEmpty())
            return;
        SetFieldIfChanged(line, "LINECODE", catalogueCode);
        SetFieldIfChanged(line, "LINKEDCATALOGUENAME", name);
        SetFieldIfChanged(line, "LINEUNIT", unit);
        SetFieldIfChanged(line, "LINEDESCRIPTION", description);
        return;
    }
    const JobIssueCodeFill f = JobIssueCodeValues(type, code, line.fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
                                                  batchPlaces(), !FromButton);
    SetFieldIfChanged(line, "LINECODE", f.Code);
    // An empty text is stored as null, so a unit or description left by the previous code is
    // cleared and not kept.
    SetFieldIfChanged(line, "LINEUNIT", f.Unit.isEmpty() ? QVariant() : QVariant(f.Unit));
    SetFieldIfChanged(line, "LINEDESCRIPTION", f.Description.isEmpty() ? QVariant() : QVariant(f.Description));
    // Other types have no place in stock, so their warehouse and location are not touched. The
    // tracking columns are set up for the code as returned, which may differ from the one typed.
    if (type == kJobIssueItemCode) {
        SetFieldIfChanged(line, "WAREHOUSECODE", f.Warehouse.isEmpty() ? QVariant() : QVariant(f.Warehouse));
        SetFieldIfChanged(line, "LOCATIONCODE", f.Location.isEmpty() ? QVariant() : QVariant(f.Location));
        items::SetupTrackingColumns(f.Code, DBViewLines);
    }
    // Without a cost for the code the line keeps the one it has, so a cost of 0 is written only
    // when it was really found.
    if (f.HasCost)
        SetFieldIfChanged(line, "ISSUEUNITCOST", f.UnitCost);
}

void TfrmJobIssues::DBViewLinesLINECODEPropertiesButtonClick()
{
    if (batchUpdated() || !qryDetailLines_->isActive())
        return;
    const QString type = lineText("CODETYPE");
    if (type == kJobIssueCatalogueCode) {
        const documents::CatalogueCodePick pick = documents::PickCatalogueCodeLine();
        // The line is put into editing only after a pick, so closing the dialog changes nothing.
        if (!pick.Chosen)
            return;
        common::EnsureDataSetEditing(*qryDetailLines_);
        // Raised before the code is written, otherwise the change would open the catalogue choice
        // for typed codes on top of the pick just made.
        m_fillingCode = true;
        const auto done = qScopeGuard([this] { m_fillingCode = false; });
        SetFieldIfChanged(*qryDetailLines_, "LINECODE", pick.Code);
        SetFieldIfChanged(*qryDetailLines_, "LINEDESCRIPTION", pick.Description);
        SetFieldIfChanged(*qryDetailLines_, "LINEUNIT", pick.Unit);
        SetFieldIfChanged(*qryDetailLines_, "LINKEDCATALOGUENAME", pick.CatalogueName);
        return;
    }
    const QString chosen = common::GetLookupValue(JobIssueCodeLookup(type), lineText("LINECODE"));
    if (chosen.trimmed().isEmpty())
        return;
    common::EnsureDataSetEditing(*qryDetailLines_);
    {
        // The flag covers this one write, so the change handler does not treat the chosen code as
        // typed. applyLineCode then runs once, below, with the button's argument. The inner block
        // lowers the flag before that call, which raises it again for its own writes.
        m_fillingCode = true;
        const auto done = qScopeGuard([this] { m_fillingCode = false; });
        qryDetailLines_->fieldByName(kCodeGuard).setValue(chosen);
    }
    applyLineCode(true);
}

void TfrmJobIssues::DBViewLinesTASKNAMEPropertiesButtonClick()
{
    if (batchUpdated() || !qryDetailLines_->isActive())
        return;
    QString chosen;
    // The order number is passed as a parameter from the current line, so the list holds only that
    // order's tasks, by sequence and then name.
    common::LookupRecord(QStringLiteral("JOBTASKS"), QStringLiteral("TASKDESCRIPTION,TASKNAME,TASKSEQUENCE,ASSETNAME"),
                         QString(), QStringLiteral("Description,Task Name,Task Seq,Asset,"), QStringLiteral("TASKNAME"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Task"), QString(),
                         QStringLiteral("ORDERNUMBER=:ORDERNUMBER"), QStringLiteral("TASKSEQUENCE, TASKNAME"), QString(),
                         QString(), QString(), -1, chosen, {{QStringLiteral("ORDERNUMBER"), lineText("ORDERNUMBER")}});
    if (chosen.trimmed().isEmpty())
        return;
    common::EnsureDataSetEditing(*qryDetailLines_);
    qryDetailLines_->fieldByName(QStringLiteral("TASKNAME")).setValue(chosen.trimmed());
}

void TfrmJobIssues::DBViewLinesISSUEQTYPropertiesButtonClick()
{
    // Stock can be selected only once the line says enough: job, task, type, code and charge are
    // all handed to the check, and its text tells the user what stands in the way.
    const QString refused =
        JobIssueStockSelectionRefusal(lineText("ORDERNUMBER"), lineText("TASKNAME"), lineText("CODETYPE"),
                                      lineText("LINECODE"), lineText("CHARGESTYLE"), lineText("NONCHARGECODE"));
    if (!refused.isEmpty()) {
        core::ShowMessageDialog(refused, MsgKind::Information, BtnOK);
        return;
    }
    // Receives the line dataset itself, along with the current line's code and unit.
    documents::SelectInventory(lineText("LINECODE"), lineText("LINEUNIT"), qryDetailLines_, documents::JobIssueLines);
}

void TfrmJobIssues::batchScrolled()
{
    // On an empty batch there is no line to follow, and the columns keep their last setting. The
    // groups are brought up to date either way.
    if (qryDetailLines_ && qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0) {
        codeColumnFor(lineText("CODETYPE"));
        nonChargeColumnFor(lineText("CHARGESTYLE"));
    }
    showStyleGroups();
}

void TfrmJobIssues::UpdateJobIssueControls()
{
    // Nothing is done until both the header dataset and the posting action exist.
    if (!qryMasterEntry_ || !acPostBatch)
        return;
    const bool open = !batchUpdated();
    // The shared rules go first, so the settings below have the last word on the controls they
    // name.
    applySharedControls(true);
    for (const char *name : {"dteCreationDate", "cbxIssueStyle", "edtOrderNumber", "chkNoPostingOfIssues"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(open);
    if (TGridColumn *c = DBViewLines->columnByFieldName(QStringLiteral("TOCONTAINERID")))
        c->setVisible(items::IsContainerTrackingEnabled());
    // Printing needs a batch on the screen: a stored row, or a new one still being inserted, which
    // PrintOutput saves before it prints. A posted batch can be printed too.
    const bool shown = qryMasterEntry_->isActive() && (qryMasterEntry_->recNo() >= 0 || headerInserting());
    for (TAction *a : {acJobDelPrintPickList, acJobDelPrintLabels, acJobDelPrintDelivery})
        if (a)
            a->setEnabled(shown);
}

void TfrmJobIssues::PrintOutput(const QString &OutputName)
{
    // The output is given only the batch number, so pending changes must be stored before it runs.
    if (acSave->isEnabled())
        acSave->execute();
    // Still editing means the save did not go through, and the print would not match the screen.
    if (qryMasterEntry_->isEditing())
        return;
    const qint64 batch = batchNumber();
    if (batch == 0)
        return;
    core::OutputRunArgs args = core::OutputByName(OutputName, 0);
    args.PrinterName = QStringLiteral("Default");
    args.DeviceIndex = 0;
    // Quotes are part of the text: batch 412 gives "SCREENPARAM;412" with them.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(batch);
    if (OutputName == QLatin1String("Job Delivery")) {
        // The left joins keep the batch's row when its customer or job is not found; the fields
        // from those tables are then null.
        const common::FirstRow d = common::ReadFirstRow(
            QStringLiteral("select I.DELIVERYCUSTOMER, I.DELIVERYEMAIL, C.CUSTOMERTYPE, J.JOBTYPE, J.JOBSTYLE "
                           "from JOBISSUES I left join CUSTOMERMASTER C on C.CUSTOMER = I.DELIVERYCUSTOMER "
                           "left join JOBHEADER J on J.ORDERNUMBER = I.ORDERNUMBER where I.ISSUEBATCHNO = :B"),
            {{QStringLiteral("B"), batch}});
        // The three texts go into the conditions in a single arg call, so a percent sign in a
        // customer's name is not taken for a placeholder.
        const auto value = [&d](const char *f) { return db::variantText(d.value(QLatin1String(f))); };
        // They choose the company's own layout of the delivery.
        args.SpecificFormConditions = QStringLiteral("\"Customer Type;%1\",\"Customer;%2\",\"Job Type;%3\"")
                                          .arg(value("CUSTOMERTYPE"), value("DELIVERYCUSTOMER"), value("JOBTYPE"));
        QString email;
        reporting::GetOrderCustomerEmail(value("DELIVERYCUSTOMER"), value("DELIVERYEMAIL"), value("JOBSTYLE"), email);
        args.EmailAddress = email;
    }
    core::outputHost().RunOutputByName(args);
    // The print statuses the output set, read by the batch's own key.
    qryMasterEntry_->refreshRecord();
    // The header was just read again, so the status and the controls are derived from it anew, in
    // that order.
    applyStatus();
    UpdateBatchControls();
}

void TfrmJobIssues::acPostJobTransactionExecute()
{
    // Storing comes first, because a new batch must be in the database, with its number, before it
    // can be posted. A batch already posted stops here, so a second click does not post it twice.
    if (!storeBatch() || batchNumber() == 0 || batchUpdated())
        return;
    if (deliveryOnly()) {
        // Goods out for a job with nothing posted to it.
        QVariantMap values{{QStringLiteral("ISSUEDATE"), QDate::currentDate()}};
        // Where approvals are not in use, nobody will approve the batch, so posting marks it
        // approved. With approvals the status is left as it is.
        if (!approvals())
            values.insert(QStringLiteral("APPROVALSTATUS"), kApproved);
        // The message appears only if the batch was posted, but the status and controls below are
        // refreshed either way.
        if (postBatch(values))
            core::ShowMessageDialog(QStringLiteral("Job Delivery Updated"), MsgKind::Information, BtnOK);
        applyStatus();
        UpdateBatchControls();
        return;
    }
    // Every other batch, a delivery that posts issues included, takes the ordinary posting path.
    acPostBatchExecute();
}

// Gives the text that refuses the posting, and through the argument the line it concerns.
QString TfrmJobIssues::postingRefusal(QVariant &LineId)
{
    return JobIssueBatchTrackingRefusal(batchNumber(), LineId);
}

int TfrmJobIssues::postLines()
{
    // The number of the batch is all that is passed, so the lines must be stored by then; no edits
    // still on the screen take part.
    PostJobIssueBatchLines(batchNumber(), approvals());
    return 0;
}

bool TfrmJobIssues::finishPostedBatch()
{
    // The posting marked the batch itself; it is read again as written, by
    // its own key: a batch added on this screen is not the list's row yet,
    // and the list, which leaves out posted batches, would take another
    // batch (or none) into the header.
    qryMasterEntry_->refreshRecord();
    applyStatus();
    // Success is judged by the status just read, not by the fact that the posting returned.
    return batchUpdated();
}

bool TfrmJobIssues::prefill()
{
    TJobIssuesPrefill options;
    // A delivery hands over the order of its header, since its lines belong to that job; for an
    // issue batch the order is left blank.
    ShowJobIssuesPrefill(deliveryBatch() ? headerText("ORDERNUMBER") : QString(), false, options);
    // Returning false tells the caller that nothing was added.
    if (!options.Result)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back on an exception as well, which would otherwise leave the whole
    // application with a wait cursor.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    JobIssuePrefillBatch batch;
    batch.BatchNo = batchNumber();
    batch.IssueLevel = headerText("ISSUELEVEL");
    batch.KitsetIssueLevel = headerText("KITSETISSUELEVEL");
    // Uses the combined test, so a delivery that does post its issues is prefilled like an
    // ordinary issue.
    batch.DeliveryOnly = deliveryOnly();
    batch.Places = batchPlaces();
    PrefillJobIssueBatch(batch, options);
    return true;
}

// The recalculation runs inside RunHandler and before the base handles the event, so it is done
// even if the base then keeps the window open.
void TfrmJobIssues::closeEvent(QCloseEvent *event)
{
    // What a posting left held is recalculated before anything else.
    core::RunHandler([] { RecalculateBlockedJobs(); });
    TApprovalBatchScreen::closeEvent(event);
}

void ShowJobIssues()
{
    documents::TDocumentScreen::openScreen(frmJobIssues);
}

void RegisterJobTransactionScreens()
{
    // Makes the screen open by its name from elsewhere in the program. Arguments are ignored and
    // an empty value is returned, as the routine has no result.
    core::RegisterOpenRoutine(QStringLiteral("ShowJobIssues"), [](const QVariantList &) {
        ShowJobIssues();
        return QVariant();
    });
}

} // namespace jobs
