/*
 * Lets the user enter a batch of stock adjustments, fill its lines and post it. The declaration
 * built first tells the base screen which tables, fields and columns to use; the constructor then
 * adds the post action, the stock selection button and the tracking cell rules. Changes to a line
 * arrive at lineFieldChanged, which fills in defaults and costs, and lineBeforePost refuses a line
 * that breaks the rules. Whether the batch is posted, as batchUpdated tells, decides what can be
 * edited, and UpdateBatchControls applies that to the header and the actions.
 */
#include "inventory/frminventoryadjustments.h"

#include "common/datasetops.h"
#include "common/draglist.h"
#include "common/listgrid.h"
#include "core/coresettings.h"
#include "platform/db/query.h"
#include "core/dberrorhandler.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "documents/document.h"
#include "documents/inventoryselection.h"
#include "inventory/adjustmentrules.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace inventory {

namespace {

using namespace ui;

// A QPointer turns null by itself when the screen is destroyed, so it never points at a deleted
// window.
QPointer<TfrmInventoryAdjustments> frmInventoryAdjustments;

const QString kStatus = QStringLiteral("ADJUSTMENTSTATUS");
const QString kCompanyStyle = QStringLiteral("ADJUSTMENTCOMPANYSTYLE");
// These names serve both to find the grid columns and to ask the item services whether an item is
// tracked by that detail.
const char *const kLineTracking[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

// The header controls an open batch lets the user change.
const QStringList kOpenControls = {"edtReference", "edtAdjustmentDate", "edtFinancialCategory", "cbxCompanyStyle",
                                   "edtCompanyName"};

// A free function, because its result goes to the base constructor, before the members of this
// screen exist.
documents::StockBatchDecl adjustmentDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmInventoryAdjustments");
    d.caption = QStringLiteral("Inventory Adjustments");
    d.headerTable = QStringLiteral("INVENTORYADJUSTMENTS");
    d.numberField = QStringLiteral("ADJUSTMENTNO");
    d.generator = QStringLiteral("INVENTORYADJUSTNO");
    d.statusField = kStatus;
    d.dateField = QStringLiteral("ADJUSTMENTDATE");
    d.referenceField = QStringLiteral("ADJUSTMENTREFERENCE");
    d.notesField = QStringLiteral("ADJUSTMENTNOTES");
    d.linesTable = QStringLiteral("INVENTORYADJUSTLINES");
    d.linesCaptionPrefix = QStringLiteral("Adjustment No: ");
    d.storeName = QStringLiteral("InventoryAdjustments");
    d.removesScriptMarker = true;
    d.reportsAction = QStringLiteral("acBTNInventoryAdjustmentsReports");
    d.reportsMenu = QStringLiteral("pumnuInventoryAdjustmentsReports");
    d.statusExclude = QStringLiteral("ADJUSTMENTSTATUS<>'Updated'");
    d.listColumns = {{"ADJUSTMENTNO", "Adjustment No", 100},
                     {"ADJUSTMENTREFERENCE", "Reference", 160},
                     {"ADJUSTMENTSTATUS", "Status", 100},
                     {"ADJUSTMENTDATE", "Adjustment Date", 110},
                     {"SITENAME", "Site Name", 140}};
    d.editableGroups = {QStringLiteral("grpHeader"), QStringLiteral("grpNotes")};
    d.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtAdjustmentNo", "ADJUSTMENTNO", "Adjustment No"),
                readOnlyField("edtStatus", "ADJUSTMENTSTATUS", "Status"),
                editField("edtReference", "ADJUSTMENTREFERENCE", "Reference", 20),
                lookupField("edtSiteName", "SITENAME", "Site Name", 1018),
                {.name = "edtAdjustmentDate", .field = "ADJUSTMENTDATE", .kind = FieldKind::Date,
                 .caption = "Adjustment Date"},
                lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203),
                comboField("cbxCompanyStyle", "ADJUSTMENTCOMPANYSTYLE", "Company Style", "ADJUSTMENT_COMPANY"),
                lookupField("edtCompanyName", "ADJUSTMENTCOMPANY", "Company Name", 1015)}},
            {.name = "grpAdjustmentUpdating", .caption = "Adjustment Updating", .fields = {
                buttonField("btnPost", QStringLiteral("Post All Adjustments"))}},
            {.name = "grpNotes", .caption = "Notes", .fields = {
                fieldOf(FieldKind::Memo, "memNotes", "ADJUSTMENTNOTES")}}}}}};
    // Declared without an editor kind: the constructor gives this column its button, as the editor
    // belongs to one screen instance.
    ColumnDecl qty{.field = "ADJUSTMENTQTY", .caption = "Adjustment Qty (+/-)", .width = 140};
    ColumnDecl cost{.field = "ADJUSTMENTCOST", .caption = "Adjustment Unit Cost", .width = 140,
                    .properties = {.kind = EditorKind::Currency}};
    ColumnDecl expiry{.field = "EXPIRYDATE", .caption = "Expiry Date", .width = 90,
                      .properties = {.kind = EditorKind::Date}};
    d.lineColumns = {documents::BatchLookupColumn("WAREHOUSECODE", "Warehouse", 90, 1059),
                     documents::BatchLookupColumn("LOCATION", "Location", 90, 1003),
                     documents::BatchLookupColumn("ITEMCODE", "Item Code", 120, 1004),
                     {"ITEMDESCRIPTION", "Description", 200},
                     documents::BatchLookupColumn("UNIT", "Unit", 60, 3000, QStringLiteral("DS1;qryDetailLines_;ITEMCODE;")),
                     documents::BatchLookupColumn("ADJUSTMENTTYPE", "Adjustment Type", 110, 1005),
                     qty,
                     cost,
                     {.field = "LINENOTES", .caption = "Notes", .width = 140, .properties = {.kind = EditorKind::Memo}},
                     {"SERIALNO", "Serial No", 100},
                     expiry,
                     documents::BatchLookupColumn("BATCHNO", "Batch No", 90, 1011),
                     documents::BatchLookupColumn("REVISIONNO", "Revision No", 80, 1112),
                     documents::BatchLookupColumn("ITEMGRADE", "Grade", 80, 1013),
                     documents::BatchLookupColumn("ITEMCOLOUR", "Colour", 80, 1012),
                     documents::BatchLookupColumn("ITEMSIZE", "Size", 80, 1014)};
    d.links = {{.action = "acItems"}, {.action = "acDragDropItems"}, {.action = "acWarehouses"},
               {.action = "acLocations"}, {.action = "acAdjustmentTypes"}};
    return d;
}

// Returns the text untrimmed; callers trim it themselves where a code of blanks has to count as
// empty.
QString text(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

// Leaves out a write that would change nothing, so that it does not set off the handling of a
// field change.
void setIfChanged(db::DataSet &Row, const char *Field, const QVariant &Value)
{
    db::Field &f = Row.fieldByName(QLatin1String(Field));
    if (f.value() != Value)
        f.setValue(Value);
}

} // namespace

TfrmInventoryAdjustments::TfrmInventoryAdjustments(QWidget *parent) : documents::TStockBatchScreen(adjustmentDecl(), parent)
{
    resize(1000, 640);
    // The base constructor has already built the controls from the declaration, so the button can
    // be fetched by its declared name.
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    acPostAllAdjustments = MasterActions->add(QStringLiteral("acPostAllAdjustments"), QStringLiteral("Inventory"),
                                              QStringLiteral("Post All Adjustments"));
    acPostAllAdjustments->setHandler([this] { core::RunHandler([this] { acPostAllAdjustmentsExecute(); }); });
    // The button obeys the user's rights: the main data module's action
    // runs, which hands over to this screen's own while it is in front.
    connect(btnPost, &QPushButton::clicked, this,
            [this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acPostAllAdjustments")); });

    // The handler already in place is captured before the assignment replaces it, and is called
    // first; without that, its own work on header changes would be lost. It may be empty, hence
    // the test.
    qryMasterEntry_->onFieldChange = [this, earlier = qryMasterEntry_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        if (f.name() == kCompanyStyle)
            core::RunHandler([this] { companyStyleChanged(); });
    };

    // The quantity cell's button opens the stock selection.
    m_qtyEditor = std::make_unique<ButtonEditorItem>();
    // The column finds its editor by name, so the address of the screen is made part of it: two
    // screens open at once then get different names, and each button acts on its own screen.
    m_qtyEditor->name = QStringLiteral("AdjustmentQty%1").arg(quintptr(this));
    m_qtyEditor->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { SelectStockForLine(); }); };
    registerButtonEditorItem(m_qtyEditor.get());
    if (TGridColumn *qtyColumn = DBViewLines->columnByFieldName(QStringLiteral("ADJUSTMENTQTY"))) {
        qtyColumn->properties.kind = EditorKind::ButtonLookup;
        qtyColumn->properties.repositoryName = m_qtyEditor->name;
    }
    // A tracking cell is edited only for an item tracked by it, and shows
    // so; a posted batch edits nothing.
    for (const char *field : kLineTracking)
        if (TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field))) {
            // The closure keeps its own copy of the name, as it runs whenever a cell is styled,
            // long after this loop has ended.
            const QString name = c->fieldName();
            c->cellStyle = [this, name](int row, TGridColumn::CellStyle &s) {
                // For an item without batch numbers, the BATCHNO cell of an open batch is
                // read-only and marked as not applicable. Once the batch is posted the cell is
                // still read-only but loses the mark, since then the lock says nothing about the
                // item.
                s.readOnly = !lineCellEditable(row, name);
                s.notApplicable = s.readOnly && !batchUpdated();
            };
        }
    common::AcceptDragListDrops(DBViewLines, [this](QObject *source) {
        core::RunHandler([this, source] { DropItems(source); });
    });
}

TfrmInventoryAdjustments::~TfrmInventoryAdjustments()
{
    // The registration was made with a bare pointer, so it has to end here, while m_qtyEditor
    // still owns the item; the members are destroyed only after this body.
    unregisterButtonEditorItem(m_qtyEditor.get());
}

bool TfrmInventoryAdjustments::lineCellEditable(int Row, const QString &Field) const
{
    if (batchUpdated())
        return false;
    // Reads the item of the row asked about, not of the current record, because the grid styles
    // rows other than the focused one.
    const QString item = qryDetailLines_->valueAt(Row, QStringLiteral("ITEMCODE")).toString();
    return items::ItemTrackedForField(Field, item);
}

void TfrmInventoryAdjustments::batchScrolled()
{
    // A posted batch cannot be deleted.
    if (acDelete && batchUpdated())
        acDelete->setEnabled(false);
}

// Brings the controls in line with the state of the batch. The header fields and the post action
// are switched both ways, while Save, Delete and Add are only switched off here, so enabling them
// is left to other code.
void TfrmInventoryAdjustments::UpdateBatchControls()
{
    if (!qryMasterEntry_ || !btnPost)
        return;
    const bool open = !batchUpdated();
    for (const QString &name : kOpenControls)
        if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(open);
    // The site needs an open batch and also the setting that allows a change of site, so it is
    // kept out of kOpenControls.
    if (auto *site = findChild<QWidget *>(QStringLiteral("edtSiteName")))
        site->setEnabled(open && core::coreSettings().AllowSiteChange);
    if (auto *notes = findChild<QWidget *>(QStringLiteral("memNotes")))
        notes->setEnabled(open);
    // Posting needs a stored header: a batch still being inserted, a closed query or one without a
    // current record leaves the action and its button disabled.
    const bool canPost = open && !headerInserting() && qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    acPostAllAdjustments->setEnabled(canPost);
    btnPost->setEnabled(canPost);
    if (!open) {
        acSave->setEnabled(false);
        acDelete->setEnabled(false);
        // On the lines page Add would put a line into a posted batch; on the other pages its state
        // is left alone.
        if (pcMaster->currentWidget() == tsLines)
            acAdd->setEnabled(false);
    }
    // Has to come last: the loop above enables the company name in any open batch, and this call
    // disables it again when the style is neither Customer nor Supplier.
    companyStyleChanged();
}

// Fits the company name to the chosen style. The tag selects the lookup behind the edit's button,
// so it changes together with the style; any other style, a blank one included, disables the edit
// and leaves the tag as it was.
void TfrmInventoryAdjustments::companyStyleChanged()
{
    auto *name = findChild<TButtonEdit *>(QStringLiteral("edtCompanyName"));
    if (!name)
        return;
    const QString style = common::EntryText(qryMasterEntry_, kCompanyStyle);
    // Tested before the style, so that a posted batch with a Customer or Supplier style does not
    // get its company name enabled again.
    if (batchUpdated()) {
        name->setEnabled(false);
        return;
    }
    if (style == QLatin1String("Customer")) {
        name->setTag(1015);
        name->setEnabled(true);
    } else if (style == QLatin1String("Supplier")) {
        name->setTag(1001);
        name->setEnabled(true);
    } else {
        name->setEnabled(false);
    }
}

void TfrmInventoryAdjustments::acPostAllAdjustmentsExecute()
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to post this adjustment batch now?"),
                                MsgKind::Information, BtnYes | BtnNo)
        != mrYes)
        return;
    // When postBatch returns false, neither the completion message nor the refresh follows.
    if (!postBatch())
        return;
    core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
    applyStatus();
    // Runs after the posting because it asks batchUpdated afresh, which is how the controls of a
    // batch that has just been posted become locked.
    UpdateBatchControls();
}

void TfrmInventoryAdjustments::SelectStockForLine()
{
    // Works on the current line of the dataset. The stock is looked up by item, so a line without
    // one gets a message and no selection opens.
    const QString item = text(*qryDetailLines_, "ITEMCODE").trimmed();
    if (item.isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Please enter a Code"), MsgKind::Information, BtnOK);
        return;
    }
    documents::SelectInventory(item, text(*qryDetailLines_, "UNIT"), qryDetailLines_, 8);
}

void TfrmInventoryAdjustments::DropItems(QObject *Source)
{
    // Drops from anything but a drag list meant for this grid are ignored without a message, as
    // are drops on a posted batch.
    if (!common::IsDragListSource(DBViewLines, Source) || batchUpdated())
        return;
    // A line begun without an item is cancelled before the rows are added, so that it does not
    // stand in their way; a line that already has an item is left as it is.
    if (qryDetailLines_->isEditing() && text(*qryDetailLines_, "ITEMCODE").trimmed().isEmpty())
        common::CancelDataSetWithConfirm(*qryDetailLines_);
    // Dropped items start with a quantity of 1. As itemCodeChanged clears ADJUSTMENTQTY, the
    // quantity lasts only when it is set after the item code.
    common::DropDragListRows(DBViewLines, Source, QStringLiteral("ITEMCODE"), QStringLiteral("ADJUSTMENTQTY=1"), false);
}

void TfrmInventoryAdjustments::lineNewRecord(db::DataSet &Line)
{
    Line.fieldByName(QStringLiteral("ADJUSTMENTTYPE"))
        .setValue(core::GetSystemMasterValue(QStringLiteral("DEFAULTADJUSTMENTTYPE")));
    if (auto *grid = findChild<TGrid *>(QStringLiteral("cxGridLines")))
        common::FocusFirstGridItem(grid);
}

void TfrmInventoryAdjustments::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    const QString name = Field.name();
    // Fields that code is changing under a GuardScope are passed over, so that such a write does
    // not start this handling again.
    if (guarded(name))
        return;
    if (name == QLatin1String("ITEMCODE")) {
        itemCodeChanged(Line);
    } else if (name == QLatin1String("WAREHOUSECODE")) {
        RecalculateAdjustmentCost(Line);
        if (Line.isEditing()) {
            // The location belonged to the former warehouse, so it is cleared, under a guard
            // because the user did not make this change. Outside an edit the line is not touched.
            documents::GuardScope guard(guards(), {QStringLiteral("LOCATION")});
            setIfChanged(Line, "LOCATION", QVariant());
        }
    } else if (name == QLatin1String("UNIT")) {
        RecalculateAdjustmentCost(Line);
    }
}

// Fills the line from the defaults of the new item. The order matters, because setting UNIT or
// WAREHOUSECODE here comes back through lineFieldChanged and has effects of its own on the cost
// and the location.
void TfrmInventoryAdjustments::itemCodeChanged(db::DataSet &Line)
{
    const QString item = text(Line, "ITEMCODE").trimmed();
    const AdjustmentItemDefaults d = ItemCodeDefaults(item, common::EntryText(qryMasterEntry_, QStringLiteral("SITENAME")));
    // A missing default is stored as null, not as an empty text.
    setIfChanged(Line, "UNIT", d.unit.isEmpty() ? QVariant() : QVariant(d.unit));
    Line.fieldByName(QStringLiteral("ITEMDESCRIPTION")).setValue(d.description.isEmpty() ? QVariant() : QVariant(d.description));
    // The quantity and tracking details were entered for the previous item, so none of them may
    // carry over to the new one.
    for (const char *f : {"ADJUSTMENTQTY", "SERIALNO", "EXPIRYDATE", "REVISIONNO", "BATCHNO", "ITEMGRADE", "ITEMCOLOUR",
                          "ITEMSIZE"})
        setIfChanged(Line, f, QVariant());
    // Follows the loop, which would otherwise wipe the default revision.
    if (!d.revision.isEmpty())
        Line.fieldByName(QStringLiteral("REVISIONNO")).setValue(d.revision);
    // Written after UNIT, whose change recalculates the cost and would replace this one. Four
    // decimals are kept: 2.34567 becomes 2.3457.
    Line.fieldByName(QStringLiteral("ADJUSTMENTCOST")).setValue(QVariant::fromValue(d.siteCost.rounded(4)));
    // A warehouse already entered is kept. Filling in a blank one recalculates the cost and clears
    // the location, so the default location can only be set after it.
    if (text(Line, "WAREHOUSECODE").trimmed().isEmpty() && !d.issueWarehouse.isEmpty())
        Line.fieldByName(QStringLiteral("WAREHOUSECODE")).setValue(d.issueWarehouse);
    if (text(Line, "LOCATION").trimmed().isEmpty() && !d.issueLocation.isEmpty())
        Line.fieldByName(QStringLiteral("LOCATION")).setValue(d.issueLocation);
    items::SetupTrackingColumns(item, DBViewLines);
}

void TfrmInventoryAdjustments::RecalculateAdjustmentCost(db::DataSet &Line)
{
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function of the same name.
    const db::Decimal cost =
        inventory::RecalculateAdjustmentCost(text(Line, "ITEMCODE"), text(Line, "WAREHOUSECODE"), text(Line, "UNIT"));
    Line.fieldByName(QStringLiteral("ADJUSTMENTCOST")).setValue(QVariant::fromValue(cost));
}

void TfrmInventoryAdjustments::lineBeforePost(db::DataSet &Line)
{
    // The facts about the item and serial number are gathered first, so that the rules get them
    // ready made along with the line.
    const AdjustmentLineFacts facts = ReadLineFacts(text(Line, "ITEMCODE"), text(Line, "SERIALNO"));
    const QString refused = ValidateAdjustmentLine(Line, facts);
    // The refusal leaves as an exception carrying the message for the user; a normal return means
    // that the line passed.
    if (!refused.isEmpty())
        throw core::RecordRefused(refused);
}

void ShowInventoryAdjustments()
{
    documents::TDocumentScreen::openScreen(frmInventoryAdjustments);
}

} // namespace inventory
