/*
 * Moves stock between locations in batches: a header names the source and target places and
 * perhaps a template, and each line names an item, its source record and a quantity. The
 * declaration describes the header, list and lines to the shared batch screen, and the class adds
 * how a line finds its stock record, how a tracked item gets its quantity from picks and what may
 * be edited. A line gets its defaults in lineNewRecord, is filled by itemCodeChanged or
 * SelectStockRecord, and is checked in lineBeforePost. PostReStock stores pending edits before it
 * posts the batch, after which editing is locked.
 */
#include "inventory/frmlocationrestock.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/listgrid.h"
#include "common/lookupeditors.h"
#include "common/recordscreen.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "inventory/frmrestockselection.h"
#include "inventory/restockrules.h"
#include "inventory/transferrules.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace inventory {

namespace {

using namespace ui;

QPointer<TfrmLocationReStock> frmLocationReStock;

const QString kBatchNo = QStringLiteral("INVENTORYBATCHNO");
const QString kBatchStatus = QStringLiteral("INVENTORYBATCHSTATUS");

// The places and the template, frozen once the saved batch has lines.
const char *const kPlaceControls[] = {"edtFromWarehouse", "edtFromLocation", "edtToWarehouse", "edtToLocation",
                                      "chbxUseTemplate"};

ColumnDecl reStockColumn(const char *field, const char *caption, int width)
{
    return ColumnDecl{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width,
                      .readOnly = true};
}

QVariantList reStockLineArguments(bool ItemMaster)
{
    // The link callbacks are part of the declaration, which is built before the form exists, so
    // they reach the form through the global pointer when a link is used. With no form, or no
    // current line, the item is blank.
    const QString item = frmLocationReStock ? frmLocationReStock->currentLineItem() : QString();
    return ItemMaster ? QVariantList{item, false} : QVariantList{item, QString()};
}

documents::StockBatchDecl reStockDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmLocationReStock");
    d.caption = QStringLiteral("Location Re-Stock");
    d.headerTable = QStringLiteral("INVENTORYBATCHTRANS");
    d.numberField = kBatchNo;
    d.generator = QStringLiteral("INVENTORYBATCHNO");
    d.statusField = kBatchStatus;
    d.dateField = QStringLiteral("INVENTORYBATCHDATE");
    d.referenceField = QStringLiteral("INVENTORYBATCHREF");
    d.notesField = QStringLiteral("BATCHNOTES");
    d.linesTable = QStringLiteral("INVENTORYBATCHLINES");
    d.linesCaptionPrefix = QStringLiteral("Batch No: ");
    d.storeName = QStringLiteral("LocReStock");
    d.reportsAction = QStringLiteral("acBTNLocationReStockReports");
    d.reportsMenu = QStringLiteral("pumnuInventoryLocationReStockReports");
    d.statusExclude = QStringLiteral("INVENTORYBATCHSTATUS<>'Updated'");
    // A new batch starts without a template, so validateEntry does not ask for one and edtTemplate
    // stays disabled until the box is ticked.
    d.newBatchValues = {{QStringLiteral("USETEMPLATE"), 0}};
    d.listColumns = {{"INVENTORYBATCHNO", "Transfer Batch No", 110},
                     {"INVENTORYBATCHREF", "Reference", 180},
                     {"INVENTORYBATCHSTATUS", "Status", 100},
                     {"INVENTORYBATCHDATE", "Creation Date", 110},
                     {"TRANSFEREDDATE", "Transferred Date", 110}};
    // grpTransferUpdating is left out: it holds btnPost, whose state UpdateBatchControls decides
    // by its own conditions.
    d.editableGroups = {QStringLiteral("grpHeader"), QStringLiteral("grpLocations"), QStringLiteral("grpTemplate"),
                        QStringLiteral("grpNotes")};
    d.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtBatchNo", "INVENTORYBATCHNO", "Transfer Batch No"),
                readOnlyField("edtStatus", "INVENTORYBATCHSTATUS", "Status"),
                editField("edtReference", "INVENTORYBATCHREF", "Reference", 50),
                {.name = "edtCreationDate", .field = "INVENTORYBATCHDATE", .kind = FieldKind::Date,
                 .caption = "Creation Date"},
                readOnlyField("edtTransferredDate", "TRANSFEREDDATE", "Transferred Date")}},
            {.name = "grpLocations", .caption = "Location Details", .columns = 2, .fields = {
                lookupField("edtFromWarehouse", "FROMWAREHOUSE", "From Warehouse", 1059),
                lookupField("edtFromLocation", "FROMLOCATION", "From Location", 1003),
                lookupField("edtToWarehouse", "TOWAREHOUSE", "To Warehouse", 1059),
                lookupField("edtToLocation", "TOLOCATION", "To Location", 1003)}},
            {.name = "grpTemplate", .columns = 2, .fields = {
                checkField("chbxUseTemplate", "USETEMPLATE", "Use Inventory Template"),
                lookupField("edtTemplate", "TEMPLATECODE", "Template", 1008)}},
            {.name = "grpTransferUpdating", .caption = "Transfer Updating", .fields = {
                buttonField("btnPost", QStringLiteral("Transfer all items where Actual Transfer Qty <> 0"))}},
            {.name = "grpNotes", .caption = "Notes", .fields = {
                fieldOf(FieldKind::Memo, "memNotes", "BATCHNOTES")}}}}}};
    // ItemDescription gets its text from the calculatedValue set in the constructor, by way of the
    // line's ITEMCODE. The columns made by reStockColumn are read-only, and the constructor's loop
    // over the columns passes them by.
    d.lineColumns = {{.field = "ITEMCODE", .caption = "Item Code", .width = 120},
                     reStockColumn("ItemDescription", "Description", 200),
                     reStockColumn("INVENTORYUNIT", "Unit", 60),
                     reStockColumn("ONHANDQTY", "From Loc OnHand Qty", 120),
                     reStockColumn("PLANNEDQTY", "Planned Re-Stock Qty", 130),
                     {.field = "TRANSFERQTY", .caption = "Actual Transfer Qty", .width = 120},
                     documents::BatchLookupColumn("OVERRIDEWAREHOUSE", "To Warehouse", 110, 1059),
                     documents::BatchLookupColumn("OVERRIDELOCATION", "To Location", 100, 1003),
                     reStockColumn("OVERRIDEFROMWAREHOUSE", "From Warehouse", 110),
                     reStockColumn("OVERRIDEFROMLOCATION", "From Location", 100)};
    d.links = {common::OpenLink("acItems", "Items", "ShowItemMaster",
                                [](const QString &) { return reStockLineArguments(true); }),
               common::OpenLink("acInventoryAvailability", "Inventory Availability", "ShowInventoryAvailability",
                                [](const QString &) { return reStockLineArguments(false); }),
               {.action = "acWarehouses"},
               {.action = "acLocations"}};
    return d;
}

QString reStockText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

void setReStockText(db::DataSet &Row, const char *Field, const QString &Value)
{
    db::Field &f = Row.fieldByName(QLatin1String(Field));
    // Blank text is stored as null, so a blank place and a missing one look the same in the row.
    // Text that is not blank is stored as given, with its spaces.
    const QVariant v = Value.trimmed().isEmpty() ? QVariant() : QVariant(Value);
    // Writing an equal value is avoided, so it neither marks the row as changed nor sets off
    // field-change handling.
    if (f.value() != v)
        f.setValue(v);
}

// "Select an Inventory Record" over the statement; the chosen row's key
// (its parts joined by ";"), blank when none was chosen.
QString pickReStockRecord(const QString &Sql, const core::SqlParams &Params)
{
    QString chosen;
    common::LookupRecord(QString(), QString(), QStringLiteral("F,,,,,,"),
                         QStringLiteral("Key,Item Code,Unit,Qty,Warehouse,Location,"), QStringLiteral("PICKKEY"),
                         QStringLiteral("PICKKEY"), QStringLiteral("Select an Inventory Record"), QString(), QString(),
                         QString(), Sql, QString(), QString(), -1, chosen, Params);
    // Drops one closing separator, so "X;EA;MAIN;A1;" splits into four parts and not five. Just
    // one is removed, so an empty last part survives: "X;EA;MAIN;;" still gives four. A blank
    // result splits into a single empty part, which the callers' size tests turn away.
    if (chosen.endsWith(QLatin1Char(';')))
        chosen.chop(1);
    return chosen;
}

} // namespace

TfrmLocationReStock::TfrmLocationReStock(QWidget *parent) : documents::TStockBatchScreen(reStockDecl(), parent)
{
    resize(1260, 680);
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    connect(btnPost, &QPushButton::clicked, this, [this] { core::RunHandler([this] { PostReStock(); }); });
    // The handler already installed is captured and called first; plain assignment would lose what
    // it does for the other header fields.
    qryMasterEntry_->onFieldChange = [this, earlier = qryMasterEntry_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        if (f.name() == QLatin1String("USETEMPLATE"))
            core::RunHandler([this] { templateUseChanged(); });
    };
    if (auto *notes = findChild<QWidget *>(QStringLiteral("memNotes")))
        notes->setAccessibleName(QStringLiteral("Notes"));
    // Creates m_select, whose name the rowProperties callback below reads, so it has to come
    // before the grid asks for a row's properties.
    buildLineCells();
    if (TGridColumn *description = DBViewLines->columnByFieldName(QStringLiteral("ItemDescription")))
        description->calculatedValue = [this](int row) -> QVariant {
            return itemDescription(qryDetailLines_->valueAt(row, QStringLiteral("ITEMCODE")).toString());
        };
    // Nothing of a posted batch is edited; a tracked item's quantity comes
    // from its picks, through "Select".
    for (TGridColumn *c : DBViewLines->columns()) {
        if (c->readOnly || c->calculatedValue)
            continue;
        // The callback asks for the batch's status each time it is called, so the cells lock after
        // posting without the columns being set up again.
        c->cellStyle = [this](int, TGridColumn::CellStyle &s) { s.readOnly = batchUpdated(); };
        if (c->fieldName() == QLatin1String("TRANSFERQTY"))
            c->rowProperties = [this](int row, EditorProperties &p) {
                // Decided per row, because tracked and untracked items can share a batch: a
                // tracked line gets the "Select" button, any other keeps the column's normal
                // editor.
                if (lineTracked(row)) {
                    p.kind = EditorKind::ButtonLookup;
                    p.repositoryName = m_select->name;
                    p.buttonCaptions = QStringList{QStringLiteral("Select")};
                }
            };
    }
}

TfrmLocationReStock::~TfrmLocationReStock()
{
    // The items were registered by raw pointer, and the unique_ptr members free them after this
    // body has run. Unregistering here keeps the registry from holding dangling pointers.
    unregisterButtonEditorItem(m_itemCode.get());
    unregisterButtonEditorItem(m_select.get());
}

void TfrmLocationReStock::buildLineCells()
{
    m_itemCode = std::make_unique<ButtonEditorItem>();
    // The form's address makes the name distinct among living forms, so one form's columns do not
    // pick up the button handlers of another.
    m_itemCode->name = QStringLiteral("ReStockItemCode%1").arg(quintptr(this));
    m_itemCode->buttonCaptions = QStringList{QString()};
    m_itemCode->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { SelectStockRecord(); }); };
    // The check may change the value and fill in the error through the references; the result says
    // whether the typed code is turned down.
    m_itemCode->validate = [](TButtonEdit &, QString &value, QString &error) {
        bool refused = false;
        core::RunHandler([&] { refused = common::RefuseUnknownItemCode(value, error); });
        return refused;
    };
    registerButtonEditorItem(m_itemCode.get());
    if (TGridColumn *item = DBViewLines->columnByFieldName(QStringLiteral("ITEMCODE"))) {
        // The column finds the registered item by its name, so kind and repositoryName must be set
        // together.
        item->properties.kind = EditorKind::ButtonLookup;
        item->properties.repositoryName = m_itemCode->name;
    }
    // The quantity of a tracked line is read-only text beside "Select".
    m_select = std::make_unique<ButtonEditorItem>();
    m_select->name = QStringLiteral("ReStockSelect%1").arg(quintptr(this));
    m_select->buttonCaptions = QStringList{QStringLiteral("Select")};
    m_select->readOnly = true;
    m_select->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { SelectPicks(); }); };
    registerButtonEditorItem(m_select.get());
}

QString TfrmLocationReStock::headerText(const char *Field) const
{
    return common::EntryText(qryMasterEntry_, QLatin1String(Field));
}

int TfrmLocationReStock::batchNumber() const
{
    // Returns 0 when there is no current header row; callers read 0 as "no batch yet".
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return 0;
    return qryMasterEntry_->fieldByName(kBatchNo).asInt();
}

QString TfrmLocationReStock::currentLineItem() const
{
    // The Lines page must be the one showing, so that a link used from another page does not carry
    // the item of a line the user no longer sees.
    if (pcMaster->currentWidget() != tsLines || !qryDetailLines_->isActive() || qryDetailLines_->recNo() < 0)
        return QString();
    return qryDetailLines_->fieldByName(QStringLiteral("ITEMCODE")).asString();
}

QString TfrmLocationReStock::itemDescription(const QString &ItemCode)
{
    if (ItemCode.trimmed().isEmpty())
        return QString();
    // The grid asks for this row by row, so each code is looked up once and then answered from the
    // map. An empty description is kept too, which spares repeated lookups of a code that has
    // none.
    auto it = m_descriptions.constFind(ItemCode);
    if (it != m_descriptions.constEnd())
        return *it;
    const QString d = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), ItemCode,
                                               QStringLiteral("ITEMCODE"));
    m_descriptions.insert(ItemCode, d);
    return d;
}

bool TfrmLocationReStock::lineTracked(int Row) const
{
    const QString item = qryDetailLines_->valueAt(Row, QStringLiteral("ITEMCODE")).toString().trimmed();
    if (item.isEmpty())
        return false;
    // Cached by trimmed code, because the grid asks for every row's properties while tracking is a
    // property of the item.
    auto it = m_tracked.constFind(item);
    if (it == m_tracked.constEnd())
        it = m_tracked.insert(item, items::IsItemTracked(item));
    return *it;
}

bool TfrmLocationReStock::batchHasLines() const
{
    // A batch being started has none of its own, whatever the grid still
    // shows of the batch before.
    const int number = batchNumber();
    if (headerInserting() || number == 0)
        return false;
    // Each row's batch number is compared, because the grid may still hold another batch. With 42
    // as the current batch and lines of 41 loaded, no row matches and the table is asked below.
    for (int row = 0; qryDetailLines_->isActive() && row < qryDetailLines_->recordCount(); ++row)
        if (qryDetailLines_->valueAt(row, kBatchNo).toInt() == number)
            return true;
    // The loaded rows can prove that lines exist but not that there are none, so the last word is
    // the database's.
    return common::CheckRowCountByKey(QStringLiteral("INVENTORYBATCHLINES"), kBatchNo, number, QStringLiteral("Exists"));
}

void TfrmLocationReStock::templateUseChanged()
{
    UpdateBatchControls();
}

void TfrmLocationReStock::UpdateBatchControls()
{
    // A call that comes before the constructor has found btnPost changes nothing.
    if (!qryMasterEntry_ || !btnPost)
        return;
    const bool open = !batchUpdated();
    // Lines already saved were made for the places in the header, so those places and the template
    // stay fixed while the batch has any.
    const bool frozen = batchHasLines();
    for (const char *name : kPlaceControls)
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(!frozen && open);
    const bool useTemplate = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0
                             && qryMasterEntry_->fieldByName(QStringLiteral("USETEMPLATE")).asInt() == 1;
    // Needs the box ticked as well as an open, unfrozen batch; this is why a change of USETEMPLATE
    // runs the whole method again.
    if (auto *w = findChild<QWidget *>(QStringLiteral("edtTemplate")))
        w->setEnabled(!frozen && open && useTemplate);
    for (const char *name : {"edtReference", "edtCreationDate", "memNotes"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(open);
    // The quantity test stands last, so it is made just for an open, saved batch with a number.
    btnPost->setEnabled(open && !headerInserting() && batchNumber() != 0 && BatchHasTransferQty(batchNumber()));
    // The actions are switched off here and not on, leaving an open batch with whatever they had
    // before. Add is turned off on the Lines page alone, so a posted batch does not stop the user
    // from starting a new one elsewhere.
    if (!open) {
        acSave->setEnabled(false);
        acDelete->setEnabled(false);
        if (pcMaster->currentWidget() == tsLines)
            acAdd->setEnabled(false);
    }
}

bool TfrmLocationReStock::validateEntry(db::DataSet &Entry)
{
    // Called for more than the header, hence the test of which dataset Entry is; a line has no
    // USETEMPLATE rule to meet.
    if (&Entry == qryMasterEntry_ && Entry.fieldByName(QStringLiteral("USETEMPLATE")).asInt() == 1
        && Entry.fieldByName(QStringLiteral("TEMPLATECODE")).asString().trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("If you choose to use a Template, you must select one"),
                                MsgKind::Error, BtnOK);
        return false;
    }
    if (!documents::TStockBatchScreen::validateEntry(Entry))
        return false;
    // Asked when a new header is being saved because the user went to the Lines page, and asked
    // last, so the question appears once the other checks have passed. Any answer but Yes refuses
    // the save.
    return !(&Entry == qryMasterEntry_ && Entry.state() == db::DataSetState::Insert && pcMaster->currentWidget() == tsLines
             && core::ShowMessageDialog(
                    QStringLiteral("Are you ready to save this batch and continue with adding lines?"),
                    MsgKind::Confirmation, BtnYes | BtnNo)
                    != mrYes);
}

void TfrmLocationReStock::pageChangedTo(QWidget *Page)
{
    if (Page == tsLines) {
        // The lines the database made from the template are read with the
        // batch's own.
        if (!headerInserting() && batchNumber() != 0)
            reopenLines();
        // The item list is filled at the first visit to the Lines page and reused afterwards, for
        // as long as it has entries.
        if (TGridColumn *item = DBViewLines->columnByFieldName(QStringLiteral("ITEMCODE"));
            item && item->properties.lookupItems.isEmpty())
            items::FillInventoryItemLookup(item);
    }
    // The base runs last, so it finds the lines already read again.
    documents::TStockBatchScreen::pageChangedTo(Page);
}

void TfrmLocationReStock::PostReStock()
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to transfer this batch now?"),
                                MsgKind::Confirmation, BtnYes | BtnNo)
        != mrYes)
        return;
    // The order matters: the line in the grid goes into its dataset first, then the document is
    // saved, then the batch is posted. Posting earlier would work from stored quantities that lack
    // the user's last edit.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    // A save that fails ends the run here, before anything is posted.
    if ((qryMasterEntry_->isEditing() || document().hasPendingChanges()) && !saveDocument())
        return;
    // The transfer date is today's, passed along with the posting so that both are handled in one
    // call.
    if (!postBatch({{QStringLiteral("TRANSFEREDDATE"), QDate::currentDate()}}))
        return;
    applyStatus();
    // Shows the lines as the posting left them, before the user is told that it is complete.
    if (!headerInserting())
        reopenLines();
    core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
    UpdateBatchControls();
}

void TfrmLocationReStock::SelectStockRecord()
{
    const QString warehouse = headerText("FROMWAREHOUSE").trimmed();
    const QString location = headerText("FROMLOCATION").trimmed();
    core::SqlParams params{{QStringLiteral("WH"), warehouse}};
    // LOC is supplied under the same condition that is passed to ReStockPickerSql, so the
    // parameters match the statement. With a blank location the choice covers the whole warehouse.
    if (!location.isEmpty())
        params.insert(QStringLiteral("LOC"), location);
    // The parts are item, unit, warehouse and location, in that order. Closing the picker without
    // a choice gives fewer than four, and no line is added.
    const QStringList parts = pickReStockRecord(ReStockPickerSql(!location.isEmpty(), false), params).split(QLatin1Char(';'));
    if (parts.size() < 4)
        return;
    // The line in progress is stored before append starts the next one.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    qryDetailLines_->append();
    db::DataSet &line = *qryDetailLines_;
    {
        // Without the guard, writing ITEMCODE would start itemCodeChanged, which would search for,
        // and perhaps ask again for, the record the user has just picked.
        documents::GuardScope guard(guards(), {QStringLiteral("ITEMCODE")});
        setReStockText(line, "ITEMCODE", parts.at(0));
        setReStockText(line, "INVENTORYUNIT", parts.at(1));
        setReStockText(line, "OVERRIDEFROMWAREHOUSE", parts.at(2));
        setReStockText(line, "OVERRIDEFROMLOCATION", parts.at(3));
        line.fieldByName(QStringLiteral("ONHANDQTY"))
            .setValue(items::GetLocationInventoryQty(parts.at(0), parts.at(1), parts.at(2), parts.at(3)));
        line.fieldByName(QStringLiteral("PLANNEDQTY")).setValue(0);
        line.fieldByName(QStringLiteral("TRANSFERQTY")).setValue(0);
    }
}

void TfrmLocationReStock::SelectPicks()
{
    if (!qryDetailLines_->isActive() || qryDetailLines_->recNo() < 0 || batchUpdated())
        return;
    db::DataSet &line = *qryDetailLines_;
    // The picks belong to a stored line.
    if (line.isEditing()) {
        line.post();
        // A line still in edit after post() was not accepted, and picks are not opened for it.
        if (line.isEditing() || !saveDocument())
            return;
    }
    // Read after the save, so that a line stored just now is looked up by the key it was stored
    // under.
    const QVariant key = line.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    const double total = ShowReStockSelection(reStockText(line, "ITEMCODE"), reStockText(line, "INVENTORYUNIT"),
                                              reStockText(line, "OVERRIDEFROMWAREHOUSE"), key,
                                              reStockText(line, "OVERRIDEFROMLOCATION"));
    // The post above may have ended the edit, so the line is put back into it. The total replaces
    // the old quantity: a line at 3 whose picks now add up to 5 becomes 5, not 8.
    common::EnsureDataSetEditing(line);
    line.fieldByName(QStringLiteral("TRANSFERQTY")).setValue(total);
}

void TfrmLocationReStock::lineNewRecord(db::DataSet &Line)
{
    // The header's target is just the starting value; both columns can be edited, so one line may
    // go elsewhere.
    setReStockText(Line, "OVERRIDEWAREHOUSE", headerText("TOWAREHOUSE"));
    setReStockText(Line, "OVERRIDELOCATION", headerText("TOLOCATION"));
    Line.fieldByName(QStringLiteral("PLANNEDQTY")).setValue(0);
    Line.fieldByName(QStringLiteral("TRANSFERQTY")).setValue(0);
}

void TfrmLocationReStock::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    // While ITEMCODE is guarded the caller is filling the line itself, and the lookup is left out.
    if (Field.name() == QLatin1String("ITEMCODE") && !guarded(Field.name()))
        itemCodeChanged(Line);
}

// A typed item takes its one stock record at the source place, or the one
// the user picks of several; the place it comes from is kept on the line,
// so that its picks are found there.
void TfrmLocationReStock::itemCodeChanged(db::DataSet &Line)
{
    const QString item = reStockText(Line, "ITEMCODE").trimmed();
    if (item.isEmpty())
        return;
    const QString warehouse = headerText("FROMWAREHOUSE").trimmed();
    const QString location = headerText("FROMLOCATION").trimmed();
    // The count picks the path: none gives a message and leaves the stock fields alone, one fills
    // the line without asking, and more let the user choose.
    const int records = items::CountInventoryRecords(item, warehouse, location);
    if (records == 0) {
        core::ShowMessageDialog(QStringLiteral("No Inventory record was found for that Item Code"),
                                MsgKind::Information, BtnOK);
        if (auto *grid = findChild<TGrid *>(QStringLiteral("cxGridLines")))
            common::FocusFirstGridItem(grid);
        return;
    }
    // Held until the method returns, the picker included, so a change of ITEMCODE in that time
    // does not start the lookup again.
    documents::GuardScope guard(guards(), {QStringLiteral("ITEMCODE")});
    if (records == 1) {
        QString unit;
        const qint64 id = items::GetInventoryUnit(item, warehouse, location, unit);
        // When the record cannot be read, the line's source fields stay as they are and the
        // quantity below falls back on the header's places.
        const std::optional<TransferStockRecord> record = ReadStockRecord(id);
        Line.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(id);
        setReStockText(Line, "INVENTORYUNIT", unit);
        if (record) {
            setReStockText(Line, "OVERRIDEFROMWAREHOUSE", record->warehouse);
            setReStockText(Line, "OVERRIDEFROMLOCATION", record->location);
        }
        // The record's own place is preferred because the header's location may be blank: with
        // MAIN and no location, and the record at A1, the quantity is that of A1.
        Line.fieldByName(QStringLiteral("ONHANDQTY"))
            .setValue(items::GetLocationInventoryQty(item, unit, record ? record->warehouse : warehouse,
                                                     record ? record->location : location));
        Line.fieldByName(QStringLiteral("PLANNEDQTY")).setValue(0);
        Line.fieldByName(QStringLiteral("TRANSFERQTY")).setValue(0);
        return;
    }
    core::SqlParams params{{QStringLiteral("ITEM"), item}, {QStringLiteral("WH"), warehouse}};
    if (!location.isEmpty())
        params.insert(QStringLiteral("LOC"), location);
    // The item is already known here, so the key has three parts, unit, warehouse and location,
    // and the positions are one lower than in SelectStockRecord.
    const QStringList parts = pickReStockRecord(ReStockPickerSql(!location.isEmpty(), true), params).split(QLatin1Char(';'));
    // With no record chosen the typed code stays on the line, and unit, source and quantities are
    // not touched.
    if (parts.size() < 3)
        return;
    setReStockText(Line, "INVENTORYUNIT", parts.at(0));
    setReStockText(Line, "OVERRIDEFROMWAREHOUSE", parts.at(1));
    setReStockText(Line, "OVERRIDEFROMLOCATION", parts.at(2));
    Line.fieldByName(QStringLiteral("ONHANDQTY"))
        .setValue(items::GetLocationInventoryQty(item, parts.at(0), parts.at(1), parts.at(2)));
    Line.fieldByName(QStringLiteral("PLANNEDQTY")).setValue(0);
    Line.fieldByName(QStringLiteral("TRANSFERQTY")).setValue(0);
}

void TfrmLocationReStock::lineBeforePost(db::DataSet &Line)
{
    // The rules get the batch number and whether the line is new, besides the line's own values;
    // blank text means that it passes.
    const QString refused = ValidateReStockLine(
        ReStockLineValuesOf(Line, batchNumber(), Line.state() == db::DataSetState::Insert));
    // Throwing is what stops the post, and the text goes along as the reason.
    if (!refused.isEmpty())
        throw core::RecordRefused(refused);
}

void ShowLocationReStock()
{
    documents::TDocumentScreen::openScreen(frmLocationReStock);
}

} // namespace inventory
