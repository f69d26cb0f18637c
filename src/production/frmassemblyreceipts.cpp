/*
 * Builds the receipts screen from a declaration of tables, columns and actions, and adds the
 * receipt behaviour through overrides of the shared batch screen. Typing an order number on a line
 * fills its item and open quantity; the item in turn fills description, unit, place and tracking
 * columns, and the unit cost follows from order, item and quantities. Cell editing is decided in
 * one method that both the grid styles and the tracking paint ask. Posting, prefilling and the
 * copying of lines per serial number are handed to shared routines that work on the stored batch.
 */
#include "production/frmassemblyreceipts.h"

#include "common/listgrid.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "documents/document.h"
#include "documents/serialfile.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "production/assemblyoutputs.h"
#include "production/frmassyreceiptsprefill.h"

#include <QDate>
#include <QScopeGuard>
#include <QTabWidget>

namespace production {

namespace {

using namespace ui;

// Becomes null by itself when the screen is destroyed, so it can't be left pointing at a deleted
// window.
QPointer<TfrmAssemblyReceipts> frmAssemblyReceipts;

// Set the first time an order number or item is entered on a line, for
// the rest of the run.
bool g_batchNumbersEditable = false;

documents::StockBatchDecl receiptBatchDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmAssemblyReceipts");
    d.caption = QStringLiteral("Assembly Receipts");
    d.headerTable = QStringLiteral("ASSEMBLYBATCHRECEIPTS");
    d.numberField = QStringLiteral("RECEIPTBATCHNO");
    d.generator = QStringLiteral("ASSYRECEIPTNO");
    d.statusField = QStringLiteral("RECEIPTSTATUS");
    d.dateField = QStringLiteral("RECEIPTDATE");
    d.referenceField = QStringLiteral("RECEIPTREFERENCE");
    d.notesField = QStringLiteral("RECEIPTNOTES");
    d.linesTable = QStringLiteral("ASSEMBLYBATCHRLINES");
    d.linesCaptionPrefix = QStringLiteral("Receipt Batch No: ");
    d.storeName = QStringLiteral("AssemblyReceipts");
    d.removesScriptMarker = true;
    d.reportsAction = QStringLiteral("acBTNAssemblyReceiptsReports");
    d.reportsMenu = QStringLiteral("pumnuAssemblyReceiptsReports");
    d.statusExclude = QStringLiteral("RECEIPTSTATUS<>'Updated'");
    d.newBatchValues = {{QStringLiteral("APPROVALSTATUS"), QStringLiteral("Waiting Approval")},
                        {QStringLiteral("OVERRIDEDEFAULTLOCATION"), 0}};
    d.listColumns = {{"RECEIPTBATCHNO", "Receipt Batch No", 120},
                     {"RECEIPTREFERENCE", "Reference", 220},
                     {"RECEIPTSTATUS", "Status", 100},
                     {"RECEIPTDATE", "Receipt Date", 110}};
    d.editableGroups = {QStringLiteral("grpHeader"), QStringLiteral("grpNotes"), QStringLiteral("grpOverrides"),
                        QStringLiteral("grpApproval")};
    // The declaration is handed over as filled so far, so whatever this call is to read from it
    // must be set above.
    d.detail = AssemblyBatchDetail(d, QStringLiteral("Receipt Batch No"), QStringLiteral("Batch Creation Date"),
                                   QStringLiteral("Post all Receipt Entries"));
    const auto ro = [](const char *field, const char *caption, int width) {
        ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        return c;
    };
    ColumnDecl date{.field = "RECEIPTDATE", .caption = "Date", .width = 90, .properties = {.kind = EditorKind::Date}};
    ColumnDecl cost{.field = "RECEIPTUNITCOST", .caption = "Unit Cost", .width = 90,
                    .properties = {.kind = EditorKind::Currency}};
    ColumnDecl expiry{.field = "EXPIRYDATE", .caption = "Expiry Date", .width = 90,
                      .properties = {.kind = EditorKind::Date}};
    ColumnDecl unit = documents::BatchLookupColumn("RECEIPTUNIT", "Unit", 55, 3000,
                                                   QStringLiteral("DS1;qryDetailLines_;ITEMCODE;"));
    unit.readOnly = true;
    // Hidden to begin with; UpdateReceiptBatchControls shows the column when container tracking is
    // enabled.
    ColumnDecl container = documents::BatchLookupColumn("TOCONTAINERID", "To Container ID", 110, 1261);
    container.visible = false;
    d.lineColumns = {date,
                     documents::BatchLookupColumn("ORDERNUMBER", "Order No", 90, 1082),
                     documents::BatchLookupColumn("ITEMCODE", "Item Code", 110, 3017,
                                                  QStringLiteral("DS1;qryDetailLines_;ORDERNUMBER;")),
                     ro("ITEMDESCRIPTION", "Description", 170),
                     unit,
                     ro("TOTALPLANNEDQTY", "Ordered Qty", 80),
                     ro("TOTALRECEIPTEDTODATE", "Receipted Todate", 100),
                     ro("TOTALSCRAPTODATE", "Scrapped Todate", 100),
                     {"RECEIPTQTY", "Qty", 70},
                     {"SCRAPQTY", "Scrap Qty", 70},
                     documents::BatchLookupColumn("SCRAPCODE", "Scrap Code", 80, 1132),
                     cost,
                     documents::BatchLookupColumn("RECEIPTWAREHOUSE", "Warehouse", 85, 1059),
                     documents::BatchLookupColumn("RECEIPTLOCATION", "Location", 80, 1003),
                     {"SERIALNO", "Serial No", 90},
                     expiry,
                     {"BATCHNO", "Batch No", 80},
                     {"REVISIONNO", "Rev No", 60},
                     documents::BatchLookupColumn("ITEMGRADE", "Grade", 70, 1013),
                     documents::BatchLookupColumn("ITEMCOLOUR", "Colour", 70, 1012),
                     {"ITEMSIZE", "Size", 70},
                     {.field = "RECORDEDNOTES", .caption = "Notes", .width = 140,
                      .properties = {.kind = EditorKind::Memo}},
                     ro("LINESTATUS", "Status", 70),
                     container};
    d.links = {{.action = "acAssemblyOrders"},
               {.action = "acInventoryLabels", .caption = "Inventory Labels", .routine = "ShowInventoryLabels",
                .arguments = [](const QString &code) { return QVariantList{2, code}; }}};
    return d;
}

AssemblyBatchDecl receiptDecl()
{
    return AssemblyBatchDecl{.batch = receiptBatchDecl(),
                             .approvalsRule = QStringLiteral("RECEIPTAPPROVALS"),
                             .postAction = QStringLiteral("acPostAllReceiptEntries"),
                             .postCaption = QStringLiteral("Post all Receipt Entries"),
                             .prefillAction = QStringLiteral("acPrefillReceipts"),
                             .prefillCaption = QStringLiteral("Select Assembly for Prefilling Receipts")};
}

// The field's text without surrounding blanks, so that an entry of nothing but spaces counts as
// empty in the checks below.
QString receiptText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString().trimmed();
}


} // namespace

TfrmAssemblyReceipts::TfrmAssemblyReceipts(QWidget *parent) : TAssemblyBatchScreen(receiptDecl(), parent)
{
    resize(1320, 700);
    m_qtyEditor = std::make_unique<ButtonEditorItem>();
    // The screen's address makes the name unique among open screens. The Qty column finds its
    // editor by this name, and the button must reach the screen it belongs to, since the click
    // handler captures this.
    m_qtyEditor->name = QStringLiteral("AssemblyReceiptsQty%1").arg(quintptr(this));
    m_qtyEditor->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { ImportSerialNumbers(); }); };
    registerButtonEditorItem(m_qtyEditor.get());
    if (TGridColumn *qty = DBViewLines->columnByFieldName(QStringLiteral("RECEIPTQTY"))) {
        qty->properties.kind = EditorKind::ButtonLookup;
        qty->properties.repositoryName = m_qtyEditor->name;
    }
    // The style is worked out per cell whenever the grid asks, so a change of batch status or item
    // takes effect without touching the columns. The field name is captured by value because it
    // has to outlive the loop.
    for (TGridColumn *c : DBViewLines->columns()) {
        const QString name = c->fieldName();
        c->cellStyle = [this, name](int row, TGridColumn::CellStyle &s) { s.readOnly = !lineCellEditable(row, name); };
    }
    paintTrackingCells([this](int row, const QString &field) { return lineCellEditable(row, field); });
    // Replaces the handler of the declared link, so that on the List page the labels are those of
    // the selected row and not of the batch in the header.
    if (TAction *labels = MasterActions->find(QStringLiteral("acInventoryLabels")))
        labels->setHandler([this] { core::RunHandler([this] { acInventoryLabelsExecute(); }); });
}

TfrmAssemblyReceipts::~TfrmAssemblyReceipts()
{
    // The editor was registered as a plain pointer, so it is withdrawn here, before m_qtyEditor
    // frees it after the destructor's body.
    unregisterButtonEditorItem(m_qtyEditor.get());
}

bool TfrmAssemblyReceipts::batchNumbersEditable()
{
    return g_batchNumbersEditable;
}

// The tests run from general to particular. An updated batch locks all cells, then the columns
// filled from the order or item are refused, and what remains depends on the row's item. The item
// is read at Row and not from the current record, because the grid also asks about rows that are
// not current. Example: with the flag set, BATCHNO is open on a row with a batch-tracked item and
// closed on the next row if its item is not tracked.
bool TfrmAssemblyReceipts::lineCellEditable(int Row, const QString &Field) const
{
    if (batchUpdated())
        return false;
    if (Field == QLatin1String("ITEMDESCRIPTION") || Field == QLatin1String("RECEIPTUNIT")
        || Field == QLatin1String("TOTALPLANNEDQTY") || Field == QLatin1String("TOTALRECEIPTEDTODATE")
        || Field == QLatin1String("TOTALSCRAPTODATE") || Field == QLatin1String("LINESTATUS"))
        return false;
    if (Field == QLatin1String("BATCHNO"))
        return g_batchNumbersEditable
               && items::IsItemBatchTracked(qryDetailLines_->valueAt(Row, QStringLiteral("ITEMCODE")).toString());
    if (Field == QLatin1String("SERIALNO") || Field == QLatin1String("EXPIRYDATE")
        || Field == QLatin1String("REVISIONNO") || Field == QLatin1String("ITEMGRADE")
        || Field == QLatin1String("ITEMCOLOUR") || Field == QLatin1String("ITEMSIZE"))
        return trackingCellEditable(Row, Field, QString(), QStringLiteral("ITEMCODE"));
    return true;
}

void TfrmAssemblyReceipts::lineNewRecord(db::DataSet &Line)
{
    Line.fieldByName(QStringLiteral("RECEIPTDATE")).setValue(QDate::currentDate());
    if (auto *grid = findChild<TGrid *>(QStringLiteral("cxGridLines")))
        common::FocusFirstGridItem(grid);
}

void TfrmAssemblyReceipts::lineBeforePost(db::DataSet &Line)
{
    if (receiptText(Line, "ORDERNUMBER").isEmpty())
        throw core::RecordRefused(QStringLiteral("Please enter an Assembly Order No"));
}

// Clearing the order number or item starts no fill, so the values filled earlier stay on the line.
// Fields not named here change nothing else. A quantity set by orderNumberEntered arrives here
// too, and m_suppressCost keeps it from starting a calculation of its own.
void TfrmAssemblyReceipts::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    const QString name = Field.name();
    if (guarded(name))
        return;
    if (name == QLatin1String("ORDERNUMBER")) {
        if (!receiptText(Line, "ORDERNUMBER").isEmpty())
            orderNumberEntered(Line);
    } else if (name == QLatin1String("ITEMCODE")) {
        if (!receiptText(Line, "ITEMCODE").isEmpty())
            itemCodeEntered(Line);
    } else if (name == QLatin1String("RECEIPTQTY") && !m_suppressCost) {
        CalculateReceiptUnitCost();
    }
}

// Brings in the order's main item and what is still to be received. With ORDERQTY 10 and
// COMPLETEQTY 4 the line gets 6; with COMPLETEQTY null it gets 10, as coalesce counts a null as 0.
// The user may overwrite both, for instance with a co-product.
void TfrmAssemblyReceipts::orderNumberEntered(db::DataSet &Line)
{
    const QString order = receiptText(Line, "ORDERNUMBER");
    const common::FirstRow header = common::ReadFirstRow(
        QStringLiteral("select ITEMCODE, coalesce(ORDERQTY, 0) - coalesce(COMPLETEQTY, 0) as TORECEIVE, "
                       "CUSTOMPRODUCT, CUSTOMRECEIPTBATCHNO from ASSEMBLYHEADER where ORDERNUMBER = :O"),
        {{QStringLiteral("O"), order}});
    if (db::variantBool(header.value(QStringLiteral("CUSTOMPRODUCT"))))
        SetFieldIfChanged(Line, "BATCHNO", header.value(QStringLiteral("CUSTOMRECEIPTBATCHNO")));
    g_batchNumbersEditable = true;
    {
        // Setting the item and then the quantity would each calculate the cost, the first time
        // with the new item and the old quantity. Held back here, the two changes lead to the
        // single calculation after the block. The guard clears the flag even if a field change
        // throws; left set, it would stop later recalculations on this screen.
        m_suppressCost = true;
        const auto done = qScopeGuard([this] { m_suppressCost = false; });
        SetFieldIfChanged(Line, "ITEMCODE", header.value(QStringLiteral("ITEMCODE")));
        SetFieldIfChanged(Line, "RECEIPTQTY", header.value(QStringLiteral("TORECEIVE")));
    }
    CalculateReceiptUnitCost();
}

// Runs for an item typed by hand and for one set by orderNumberEntered; in the second case the
// cost is left to that method, which calculates once the quantity is in place too. The place
// values depend on the batch's own places, passed in by batchPlaces, and blank results are written
// as null, replacing what the previous item left.
void TfrmAssemblyReceipts::itemCodeEntered(db::DataSet &Line)
{
    if (!m_suppressCost)
        CalculateReceiptUnitCost();
    const QString item = receiptText(Line, "ITEMCODE");
    const AssemblyReceiptItemFill fill = AssemblyReceiptItemValues(receiptText(Line, "ORDERNUMBER"), item, batchPlaces());
    SetFieldIfChanged(Line, "ITEMDESCRIPTION", BlankAsNull(fill.Description));
    SetFieldIfChanged(Line, "RECEIPTUNIT", BlankAsNull(fill.Unit));
    SetFieldIfChanged(Line, "RECEIPTWAREHOUSE", BlankAsNull(fill.Warehouse));
    SetFieldIfChanged(Line, "RECEIPTLOCATION", BlankAsNull(fill.Location));
    // For other products the batch number already on the line is left alone.
    if (fill.CustomProduct)
        SetFieldIfChanged(Line, "BATCHNO", BlankAsNull(fill.CustomBatchNo));
    g_batchNumbersEditable = true;
    items::SetupTrackingColumns(item, DBViewLines);
}

// Works on the current line and does nothing unless it is being edited, so looking at a stored
// line can't alter its cost. When no cost is found the field keeps its value; when one is found it
// replaces what is there, including a cost typed by hand before the quantity was changed.
void TfrmAssemblyReceipts::CalculateReceiptUnitCost()
{
    db::DataSet &line = *qryDetailLines_;
    if (!line.isEditing())
        return;
    const std::optional<db::Decimal> cost =
        CalculateAssemblyReceiptCost(receiptText(line, "ORDERNUMBER"), receiptText(line, "ITEMCODE"),
                                     db::variantDouble(line.fieldByName(QStringLiteral("RECEIPTQTY")).value()),
                                     db::variantDouble(line.fieldByName(QStringLiteral("SCRAPQTY")).value()));
    if (cost)
        line.fieldByName(QStringLiteral("RECEIPTUNITCOST")).setValue(QVariant::fromValue(*cost));
}

void TfrmAssemblyReceipts::ImportSerialNumbers()
{
    if (batchUpdated() || !qryDetailLines_->isActive())
        return;
    const QString file = documents::ChooseSerialNumberFile(this);
    if (!file.isEmpty())
        ImportSerialNumbersFrom(file);
}

// Ends silently when the file can't be read or holds no serial numbers, and with a message when
// its content is refused. Past these checks the current line becomes the pattern for the copies,
// so it must be complete and stored.
void TfrmAssemblyReceipts::ImportSerialNumbersFrom(const QString &FileName)
{
    const documents::SerialNumberFile serials = documents::ReadSerialNumberFile(FileName);
    if (!serials.Read)
        return;
    if (!serials.Refusal.isEmpty()) {
        core::ShowMessageDialog(serials.message(), MsgKind::Information, BtnOK);
        return;
    }
    if (serials.Serials.isEmpty())
        return;
    // The line is stored first: its copies are made from the stored row.
    ui::commitOpenCell(DBViewLines);
    // An open cell is committed before this, or its text would be missing from the stored row. The
    // post can be refused, for instance by lineBeforePost when the order number is blank; the
    // state is therefore tested again below, and the import ends if the line is still in edit, the
    // document can't be saved or there is no current row.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    if (qryDetailLines_->isEditing() || (document().hasPendingChanges() && !saveDocument())
        || qryDetailLines_->recNo() < 0)
        return;
    // The id is taken before the lines are reopened, because reopening reads the rows anew;
    // showLine then uses it to return to the line the user started from.
    const QVariant id = qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    core::ShowProgress(documents::kImportingSerialNumbers, int(serials.Serials.size()), false);
    // Hides the progress window on the way out, also when the import throws.
    const auto done = qScopeGuard([] { core::HideProgress(); });
    ImportAssemblyReceiptSerials(id, serials.Serials);
    reopenLines();
    showLine(id);
}

void TfrmAssemblyReceipts::acInventoryLabelsExecute()
{
    const QString number = pcMaster->currentWidget() == tsList
                               ? db::variantText(qryMaster_->isActive() && qryMaster_->recNo() >= 0
                                                     ? qryMaster_->fieldByName(QStringLiteral("RECEIPTBATCHNO")).value()
                                                     : QVariant())
                               : QString::number(batchNumber());
    core::CallOpenRoutine(QStringLiteral("ShowInventoryLabels"), {2, number}, QStringLiteral("Inventory Labels"));
}

// Can be called before the screen is fully built, hence the test for the dataset and the post
// action. The creation date is open while the batch is not updated and is either still being
// inserted or has no lines: a saved batch with one line has it locked, and the same batch without
// lines has it open again.
void TfrmAssemblyReceipts::UpdateReceiptBatchControls()
{
    if (!qryMasterEntry_ || !acPostBatch)
        return;
    applySharedControls(true);
    if (auto *w = findChild<QWidget *>(QStringLiteral("dteCreationDate")))
        w->setEnabled(!batchUpdated() && (headerInserting() || !batchHasLines()));
    if (TGridColumn *c = DBViewLines->columnByFieldName(QStringLiteral("TOCONTAINERID")))
        c->setVisible(items::IsContainerTrackingEnabled());
}

// LineId is handed through so that the check can report the line concerned along with its text.
QString TfrmAssemblyReceipts::postingRefusal(QVariant &LineId)
{
    return ReceiptBatchRefusal(batchNumber(), &LineId);
}

int TfrmAssemblyReceipts::postLines()
{
    return PostAssemblyReceiptLines(batchNumber());
}

// Uses the same options record as the issues prefill. False means the user cancelled and nothing
// was written to the batch. After a prefill the flag is set here as well, so that batch numbers
// can be typed on the new lines without an order number having been entered by hand.
bool TfrmAssemblyReceipts::prefill()
{
    TAssyIssuesPrefill options;
    ShowAssyReceiptsPrefill(options);
    if (!options.Result)
        return false;
    PrefillAssemblyReceiptBatch(batchNumber(), options, batchPlaces());
    g_batchNumbersEditable = true;
    return true;
}

void ShowAssemblyReceipts()
{
    documents::TDocumentScreen::openScreen(frmAssemblyReceipts);
}

} // namespace production
