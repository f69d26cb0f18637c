/*
 * Runs the inventory transfer batch: a header with style, sites and charge, and lines that move
 * stock from one place to another. transferDecl describes the screen to the base class, and the
 * constructor adds the editors, cell styles and field handlers. The style decides much of the
 * rest: a location transfer is posted in one step, a site transfer first goes in transit and is
 * then receipted. Line fields fill one another through lineFieldChanged, with a guard where a
 * picked stock record writes several together. A grouped transfer also shows item rows, and the
 * lines follow the selected one.
 */
#include "inventory/frminventorytransfer.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/listgrid.h"
#include "common/lookupeditors.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "inventory/transferrules.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace inventory {

namespace {

using namespace ui;

QPointer<TfrmInventoryTransfer> frmInventoryTransfer;

const QString kTransferStatus = QStringLiteral("TRANSFERSTATUS");
const QString kTransferStyle = QStringLiteral("TRANSFERSTYLE");
// Name of the lines condition that buildTransferItems adds and SetTransferLinesSource switches;
// followItemRow changes its text.
const QString kItemRowCondition = QStringLiteral("TransferItemRow");
const QString kToSiteParam = QStringLiteral("DS1;qryMasterEntry_;TOSITE;");
// The line columns that the constructor makes read-only and shades by the item's tracking. An
// entry must match a field in lineColumns, or it is passed over.
const char *const kTransferTracking[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                         "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

ColumnDecl readOnlyColumn(const char *field, const char *caption, int width)
{
    return ColumnDecl{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width,
                      .readOnly = true};
}

// The item of the open screen's current line, for "Items" and "Inventory
// Availability".
QVariantList lineItemArguments(bool ItemMaster)
{
    // The declaration is built before the screen object exists, so the item cannot be captured and
    // is looked up when the link is used. Without an open screen or a current line it is an empty
    // string; for "Items" a false is added.
    const QString item = frmInventoryTransfer ? frmInventoryTransfer->currentLineItem() : QString();
    return ItemMaster ? QVariantList{item, false} : QVariantList{item};
}

// Passed to the base constructor, so nothing here may touch the screen's own members.
documents::StockBatchDecl transferDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmInventoryTransfer");
    d.caption = QStringLiteral("Inventory Transfer");
    d.headerTable = QStringLiteral("INVENTORYTRANSFERS");
    d.numberField = QStringLiteral("TRANSFERNO");
    d.generator = QStringLiteral("INVENTORYTRANSFERNO");
    d.statusField = kTransferStatus;
    d.dateField = QStringLiteral("TRANSFERDATE");
    d.referenceField = QStringLiteral("TRANSFERREFERENCE");
    d.notesField = QStringLiteral("TRANSFERNOTES");
    d.linesTable = QStringLiteral("INVENTORYTRANSLINES");
    d.linesCaptionPrefix = QStringLiteral("Transfer No: ");
    d.storeName = QStringLiteral("InventoryTransfer");
    d.reportsAction = QStringLiteral("acBTNInventoryTransferReports");
    d.reportsMenu = QStringLiteral("pumnuInventoryTransferReports");
    d.statusExclude = QStringLiteral("TRANSFERSTATUS<>'Updated'");
    // A new batch starts as a location transfer, so the site fields begin disabled and one posting
    // step is offered.
    d.newBatchValues = {{kTransferStyle, kLocationTransfer}};
    d.listColumns = {{"TRANSFERNO", "Transfer No", 100},
                     {"TRANSFERREFERENCE", "Reference", 180},
                     {"TRANSFERSTATUS", "Status", 100},
                     {"TRANSFERDATE", "Transfer Date", 110}};
    d.editableGroups = {QStringLiteral("grpHeader"), QStringLiteral("gbTransferCharge"), QStringLiteral("grpNotes")};
    d.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtTransferNo", "TRANSFERNO", "Transfer No"),
                readOnlyField("edtStatus", "TRANSFERSTATUS", "Status"),
                editField("edtReference", "TRANSFERREFERENCE", "Reference", 50),
                {.name = "edtTransferDate", .field = "TRANSFERDATE", .kind = FieldKind::Date,
                 .caption = "Transfer Date"},
                comboField("cbxTransferStyle", "TRANSFERSTYLE", "Transfer Style", "TRANSFER_STYLE"),
                readOnlyField("edtCreatedFrom", "CREATEFROM", "Created From"),
                lookupField("edtFromSite", "FROMSITE", "From Site", 1018),
                lookupField("edtToSite", "TOSITE", "To Site", 1018),
                checkField("chbxTransferCharge", "TRANSFERCHARGE", "Transfer Charge Applies")}},
            {.name = "gbTransferCharge", .caption = "Transfer Charge", .columns = 2, .fields = {
                lookupField("edtChargeCode", "CHARGECODE", "Charge Code", 1047),
                comboField("cbxAllocationMethod", "ALLOCATIONMETHOD", "Allocation Method", "TRANSFER_ALLOCATION"),
                editField("edtChargeCaption", "CHARGECAPTION", "Charge Caption", 255),
                lookupField("edtCostCentre", "CHARGECOSTCENTRE", "Cost Centre", 1077),
                editField("edtChargeAmount", "CHARGEAMOUNT", "Charge Amount")}},
            {.name = "grpTransferUpdating", .caption = "Transfer Updating", .fields = {
                buttonField("btnPost", QStringLiteral("Post All Transfers")),
                besidePrevious(buttonField("btnPostReceipt", QStringLiteral("Receipted from InTransit")))}},
            {.name = "grpNotes", .caption = "Notes", .fields = {
                fieldOf(FieldKind::Memo, "memNotes", "TRANSFERNOTES")}}}}}};
    ColumnDecl expiry = readOnlyColumn("EXPIRYDATE", "Expiry Date", 90);
    expiry.properties.kind = EditorKind::Date;
    d.lineColumns = {{.field = "ITEMCODE", .caption = "Item Code", .width = 120},
                     readOnlyColumn("ITEMDESCRIPTION", "Description", 200),
                     readOnlyColumn("UNIT", "Unit", 60),
                     {"FROMWAREHOUSE", "From Warehouse", 110},
                     {"FROMLOCATION", "From location", 100},
                     readOnlyColumn("INVENTORYONHANDQTY", "OnHand Qty", 90),
                     {"TRANSFERQTY", "Transfer Qty", 90},
                     {"INTRANSITQTY", "InTransit Qty", 100},
                     documents::BatchLookupColumn("TOWAREHOUSE", "To Warehouse", 110, 1059),
                     documents::BatchLookupColumn("TOLOCATION", "To Location", 100, 1003),
                     readOnlyColumn("SERIALNO", "Serial No", 100),
                     expiry,
                     readOnlyColumn("BATCHNO", "Batch No", 90),
                     readOnlyColumn("REVISIONNO", "Revision No", 90),
                     readOnlyColumn("ITEMGRADE", "Grade", 80),
                     readOnlyColumn("ITEMCOLOUR", "Colour", 80),
                     readOnlyColumn("ITEMSIZE", "Size", 80),
                     documents::BatchLookupColumn("TOCONTAINERID", "To Container ID", 120, 1260)};
    d.links = {common::OpenLink("acItems", "Items", "ShowItemMaster",
                                [](const QString &) { return lineItemArguments(true); }),
               common::OpenLink("acInventoryAvailability", "Inventory Availability", "ShowInventoryAvailability",
                                [](const QString &) { return lineItemArguments(false); }),
               {.action = "acWarehouses"},
               {.action = "acLocations"}};
    return d;
}

QString lineText(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

// Stores a blank text as null and leaves the field alone when nothing would change, so no needless
// change event follows. Three spaces become null; " A1" keeps its leading space, since just the
// test is trimmed.
void setLineText(db::DataSet &Row, const char *Field, const QString &Value)
{
    db::Field &f = Row.fieldByName(QLatin1String(Field));
    const QVariant v = Value.trimmed().isEmpty() ? QVariant() : QVariant(Value);
    if (f.value() != v)
        f.setValue(v);
}

// "Select an Inventory Record" over the statement (its columns those of
// StockPickerSql, the description only WithDescription): the chosen stock
// record's key, 0 when none was chosen.
qint64 pickStockRecord(const QString &Sql, bool WithDescription, const core::SqlParams &Params)
{
    // The lookup returns the key as text. An empty text turns into 0 in toLongLong, which the
    // callers take as nothing chosen.
    QString chosen;
    // The flag list and the heading list both have one entry more with the description, in step
    // with the statement's columns. A column added to the statement needs an entry in each.
    common::LookupRecord(QString(), QString(),
                         WithDescription ? QStringLiteral("F,,,,,,,,,,,,,,") : QStringLiteral("F,,,,,,,,,,,,,"),
                         QStringLiteral("ID,Item Code,%1Unit,Warehouse,Location,OnHand Qty,Serial No,Expiry Date,"
                                        "Batch No,Revision No,Grade,Colour,Size,")
                             .arg(WithDescription ? QStringLiteral("Description,") : QString()),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"),
                         QStringLiteral("Select an Inventory Record"), QString(), QString(), QString(), Sql, QString(),
                         QString(), -1, chosen, Params);
    return chosen.trimmed().toLongLong();
}

} // namespace

TfrmInventoryTransfer::TfrmInventoryTransfer(QWidget *parent) : documents::TStockBatchScreen(transferDecl(), parent)
{
    resize(1100, 680);
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    btnPostReceipt = component<QPushButton>(QStringLiteral("btnPostReceipt"));
    connect(btnPost, &QPushButton::clicked, this, [this] { core::RunHandler([this] { PostTransfer(false); }); });
    connect(btnPostReceipt, &QPushButton::clicked, this, [this] { core::RunHandler([this] { PostTransfer(true); }); });

    // The base may have installed a handler, so it is kept and runs first. Style, site, status and
    // charge changes are then passed on by field name; other fields need nothing more.
    qryMasterEntry_->onFieldChange = [this, earlier = qryMasterEntry_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        const QString name = f.name();
        // A new receiving site also goes through styleChanged, which sets up the To Warehouse
        // lookup that is bound to that site.
        if (name == kTransferStyle || name == QLatin1String("TOSITE"))
            core::RunHandler([this] { styleChanged(); });
        else if (name == kTransferStatus)
            core::RunHandler([this] { statusChanged(); });
        else if (name == QLatin1String("TRANSFERCHARGE"))
            core::RunHandler([this] { chargeApplies(); });
        else if (name == QLatin1String("CHARGECODE"))
            core::RunHandler([this] { chargeCodeChanged(); });
    };

    // The notes memo is named by its group's caption.
    if (auto *notes = findChild<QWidget *>(QStringLiteral("memNotes")))
        notes->setAccessibleName(QStringLiteral("Notes"));
    buildItemCodeCell();
    buildTransferItems();
    // The description shown is worked out from the line's item code, not read from the line;
    // itemDescription caches it, as a grid asks for cells often.
    if (TGridColumn *description = DBViewLines->columnByFieldName(QStringLiteral("ITEMDESCRIPTION")))
        description->calculatedValue = [this](int row) -> QVariant {
            return itemDescription(qryDetailLines_->valueAt(row, QStringLiteral("ITEMCODE")).toString());
        };
    if (TGridColumn *expiry = DBViewLines->columnByFieldName(QStringLiteral("EXPIRYDATE")))
        expiry->displayFormat = QStringLiteral("dd.MM.yyyy");
    // Tracking values come with the stock record; those an item is not
    // tracked by are shaded.
    for (const char *field : kTransferTracking)
        if (TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field))) {
            const QString name = c->fieldName();
            c->cellStyle = [this, name](int row, TGridColumn::CellStyle &s) {
                s.readOnly = true;
                const QString item = qryDetailLines_->valueAt(row, QStringLiteral("ITEMCODE")).toString();
                // On an open batch, SERIALNO is shaded for an item without serial tracking and
                // plain for one with it. A posted batch shades nothing.
                s.notApplicable = !batchUpdated() && !items::ItemTrackedForField(name, item);
            };
        }
    // What was sent cannot change once it is in transit.
    if (TGridColumn *sent = DBViewLines->columnByFieldName(QStringLiteral("INTRANSITQTY")))
        sent->cellStyle = [this](int, TGridColumn::CellStyle &s) { s.readOnly = status() == documents::kInTransit; };
    if (TGridColumn *container = DBViewLines->columnByFieldName(QStringLiteral("TOCONTAINERID")))
        container->setVisible(items::IsContainerTrackingEnabled());
    styleChanged();
}

TfrmInventoryTransfer::~TfrmInventoryTransfer()
{
    // The editor registry was given a bare pointer, so the entry has to leave it before m_itemCode
    // frees the item, which happens after this body.
    unregisterButtonEditorItem(m_itemCode.get());
}

// The item code: typed (an item's code, stored as the item master spells
// it) or chosen from the stock records with the button.
void TfrmInventoryTransfer::buildItemCodeCell()
{
    m_itemCode = std::make_unique<ButtonEditorItem>();
    // The object's address makes the name unique, so two screens alive at once would not share one
    // editor and its callbacks.
    m_itemCode->name = QStringLiteral("TransferItemCode%1").arg(quintptr(this));
    m_itemCode->buttonCaptions = QStringList{QString()};
    m_itemCode->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { SelectStockRecord(); }); };
    // Returning true refuses the value. A blank passes, an unknown code sets the error, and a
    // known one is replaced by the item master's spelling before it reaches the line.
    m_itemCode->validate = [](TButtonEdit &, QString &value, QString &error) {
        bool refused = false;
        core::RunHandler([&] {
            if (value.trimmed().isEmpty())
                return;
            const QString stored = StoredItemCode(value);
            if (stored.isEmpty()) {
                error = QStringLiteral("Sorry - This Item Code does not exist");
                refused = true;
                return;
            }
            value = stored;
        });
        return refused;
    };
    registerButtonEditorItem(m_itemCode.get());
    if (TGridColumn *item = DBViewLines->columnByFieldName(QStringLiteral("ITEMCODE"))) {
        item->properties.kind = EditorKind::ButtonLookup;
        item->properties.repositoryName = m_itemCode->name;
    }
}

// The item rows of a grouped transfer, read-only above the lines, with
// "Prefill Lines".
void TfrmInventoryTransfer::buildTransferItems()
{
    // The parameter is filled in SetTransferLinesSource, which also opens the query, so the
    // dataset stays closed until a grouped transfer shows its lines.
    qryTransferItems_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryTransferItems_->setObjectName(QStringLiteral("qryTransferItems_"));
    qryTransferItems_->setSelectSql(
        QStringLiteral("select * from INVENTORYTRANSITEMS where TRANSFERNO = :TRANSFERNO order by SYSUNIQUEID"));
    qryTransferItems_->fetchSize = 0;
    gbTransferItems = new QGroupBox(QStringLiteral("Transfer Items"), tsLines);
    gbTransferItems->setObjectName(QStringLiteral("gbTransferItems"));
    auto *grid = new TGrid(QStringLiteral("cxGridTransferItems"), gbTransferItems);
    DBViewTransferItems = grid->addTableView(QStringLiteral("DBViewTransferItems"));
    DBViewTransferItems->setDataSet(qryTransferItems_);
    const struct {
        const char *field, *caption;
        int width;
    } columns[] = {{"ITEMCODE", "Item Code", 120},         {"UNIT", "Unit", 60},
                   {"PLANNEDQTY", "Planned Qty", 90},       {"INTRANSITQTY", "InTransit Qty", 100},
                   {"TRANSFERQTY", "Transfer Qty", 90},     {"TOSITEONHANDQTY", "To Site OnHand Qty", 130}};
    for (const auto &c : columns)
        DBViewTransferItems->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width)->readOnly = true;
    btnPrefill = new QPushButton(QStringLiteral("Prefill Lines"), gbTransferItems);
    btnPrefill->setObjectName(QStringLiteral("btnPrefill"));
    auto *layout = new QHBoxLayout(gbTransferItems);
    layout->addWidget(grid, 1);
    layout->addWidget(btnPrefill, 0, Qt::AlignTop);
    gbTransferItems->setMaximumHeight(170);
    gbTransferItems->hide();
    if (auto *pageLayout = qobject_cast<QVBoxLayout *>(tsLines->layout()))
        pageLayout->insertWidget(0, gbTransferItems);
    connect(btnPrefill, &QPushButton::clicked, this, [this] { core::RunHandler([this] { PrefillLines(); }); });
    connect(qryTransferItems_, &db::DataSet::currentRowChanged, this, [this] {
        // The flag is off while SetTransferLinesSource closes and reopens the rows; without it, a
        // row change raised there would post and save in the middle of the switch.
        if (m_itemRowsFollowed)
            core::RunHandler([this] { transferItemRowChanged(); });
    });
    // A grouped transfer's lines follow its item row: the condition is on
    // only while such a transfer's lines are shown.
    qryDetailLines_->addCondition(kItemRowCondition, QStringLiteral("HEADERSYSUNIQUEID = -1"), false);
}

QString TfrmInventoryTransfer::headerText(const char *Field) const
{
    return common::EntryText(qryMasterEntry_, QLatin1String(Field));
}

bool TfrmInventoryTransfer::siteTransfer() const
{
    return headerText("TRANSFERSTYLE") == kSiteTransfer;
}

QString TfrmInventoryTransfer::currentLineItem() const
{
    // The links act on a line just while the lines page is in front; on the other pages the
    // current line is not visible, so no item is given.
    if (pcMaster->currentWidget() != tsLines || !qryDetailLines_->isActive() || qryDetailLines_->recNo() < 0)
        return QString();
    return qryDetailLines_->fieldByName(QStringLiteral("ITEMCODE")).asString();
}

QString TfrmInventoryTransfer::itemDescription(const QString &ItemCode)
{
    if (ItemCode.trimmed().isEmpty())
        return QString();
    // Each code is looked up once for the life of the screen. A code without a description is
    // cached as well, so it is not asked for again at each repaint.
    auto it = m_descriptions.constFind(ItemCode);
    if (it != m_descriptions.constEnd())
        return *it;
    const QString d = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), ItemCode,
                                               QStringLiteral("ITEMCODE"));
    m_descriptions.insert(ItemCode, d);
    return d;
}

bool TfrmInventoryTransfer::validateEntry(db::DataSet &Entry)
{
    if (!documents::TStockBatchScreen::validateEntry(Entry))
        return false;
    // A new batch is saved on the way to its lines only when the user
    // says so; No keeps the Detail page.
    return !(&Entry == qryMasterEntry_ && Entry.state() == db::DataSetState::Insert && pcMaster->currentWidget() == tsLines
             && core::ShowMessageDialog(
                    QStringLiteral("Are you ready to save this batch and continue with adding lines?"),
                    MsgKind::Confirmation, BtnYes | BtnNo)
                    != mrYes);
}

void TfrmInventoryTransfer::pageChangedTo(QWidget *Page)
{
    if (Page == tsLines) {
        SetTransferLinesSource();
        if (TGridColumn *item = DBViewLines->columnByFieldName(QStringLiteral("ITEMCODE"));
            item && item->properties.lookupItems.isEmpty())
            items::FillInventoryItemLookup(item);
    }
    documents::TStockBatchScreen::pageChangedTo(Page);
    if (Page == tsLines)
        showQuantityColumns();
}

// Switches the lines between two sources. Ungrouped, the item row condition is off and does not
// narrow the lines. Grouped, the item rows are opened first, the condition is set to the current
// row's key, and then the lines are read, so the read already uses the right key.
void TfrmInventoryTransfer::SetTransferLinesSource()
{
    const bool grouped = IsGroupedTransfer(headerText("CREATEFROM"));
    gbTransferItems->setVisible(grouped);
    m_itemRowsFollowed = false;
    if (grouped) {
        qryTransferItems_->close();
        qryTransferItems_->setParam(QStringLiteral("TRANSFERNO"),
                                    qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERNO")).value());
        qryTransferItems_->open();
        followItemRow();
    } else if (qryTransferItems_->isActive()) {
        qryTransferItems_->close();
    }
    qryDetailLines_->setConditionEnabled(kItemRowCondition, grouped);
    readLines();
    m_itemRowsFollowed = grouped;
}

// Runs when another item row becomes current. If saving is refused it returns before the condition
// changes, so the lines of the row left stay on show.
void TfrmInventoryTransfer::transferItemRowChanged()
{
    // What was typed for the row left is stored before the lines of the
    // next one are read.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    if (document().hasPendingChanges() && !saveDocument())
        return;
    followItemRow();
    readLines();
}

void TfrmInventoryTransfer::followItemRow()
{
    // The row's key is the database's own number: the lines of every
    // parameter are filled from the header when they are read.
    const qint64 row = qryTransferItems_->isActive() && qryTransferItems_->recNo() >= 0
                           ? qryTransferItems_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64()
                           : -1;
    // With key 57 the lines are read where HEADERSYSUNIQUEID = 57. With no item row the number is
    // -1, the same value the condition starts with.
    qryDetailLines_->setConditionText(kItemRowCondition, QStringLiteral("HEADERSYSUNIQUEID = %1").arg(row));
}

void TfrmInventoryTransfer::showQuantityColumns()
{
    TGridColumn *moved = DBViewLines->columnByFieldName(QStringLiteral("TRANSFERQTY"));
    TGridColumn *sent = DBViewLines->columnByFieldName(QStringLiteral("INTRANSITQTY"));
    if (!moved || !sent)
        return;
    const bool site = siteTransfer();
    // A location transfer shows just TRANSFERQTY. A site transfer in progress shows just
    // INTRANSITQTY; once it is in transit or posted, both are shown.
    moved->setVisible(!site || status() != documents::kInProgress);
    sent->setVisible(site);
}

void TfrmInventoryTransfer::closeEvent(QCloseEvent *event)
{
    // The layouts are saved with both quantity columns shown.
    for (const char *field : {"TRANSFERQTY", "INTRANSITQTY"})
        if (TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field)))
            c->setVisible(true);
    documents::TStockBatchScreen::closeEvent(event);
}

void TfrmInventoryTransfer::styleChanged()
{
    const bool site = siteTransfer();
    const bool open = !batchUpdated();
    for (const char *name : {"edtFromSite", "edtToSite"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(site && open);
    statusChanged();
    if (TGridColumn *to = DBViewLines->columnByFieldName(QStringLiteral("TOWAREHOUSE"))) {
        // The tag selects the lookup and the parameter string ties it to the receiving site, so
        // the two must change together; a location transfer uses the other tag and no parameter.
        to->setTag(site ? 3024 : 1059);
        to->properties = core::RepositoryEditor(core::kGridOneButtonLookup, site ? kToSiteParam : QString());
    }
}

// The two site steps have separate buttons, while a location transfer needs one; btnPost is shared
// and so changes its text.
void TfrmInventoryTransfer::statusChanged()
{
    const bool site = siteTransfer();
    btnPostReceipt->setVisible(site);
    btnPost->setText(site ? QStringLiteral("Transferred to InTransit") : QStringLiteral("Post All Transfers"));
}

void TfrmInventoryTransfer::chargeApplies()
{
    auto *group = findChild<QWidget *>(QStringLiteral("gbTransferCharge"));
    if (!group)
        return;
    const bool applies = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0
                         && qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERCHARGE")).asBool();
    common::EnableNonLabelControls(group, applies && !batchUpdated());
}

void TfrmInventoryTransfer::chargeCodeChanged()
{
    // Leaves when the header is not in edit, so that a mere reload of the record does not write
    // over its caption and cost centre.
    if (!qryMasterEntry_->isEditing())
        return;
    const QString code = headerText("CHARGECODE");
    const auto descriptor = [&code](const char *field) {
        return core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QLatin1String(field), code,
                                        QStringLiteral("DESCRIPTORCODE"));
    };
    setLineText(*qryMasterEntry_, "CHARGECAPTION", descriptor("DESCRIPTORDESCRIPTION"));
    setLineText(*qryMasterEntry_, "CHARGECOSTCENTRE", descriptor("COSTCENTRECODE"));
}

// Sets the controls that depend on the status, in an order that matters: general rules first, then
// styleChanged and chargeApplies, then the site steps, which narrow canPost by status.
void TfrmInventoryTransfer::UpdateBatchControls()
{
    if (!qryMasterEntry_ || !btnPost || !btnPostReceipt)
        return;
    const bool open = !batchUpdated();
    for (const char *name : {"edtReference", "edtTransferDate", "memNotes", "chbxTransferCharge", "cbxTransferStyle"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(open);
    const bool shown = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    // A header still being inserted is not in the database yet, so it cannot be posted.
    const bool canPost = open && !headerInserting() && shown;
    btnPost->setEnabled(canPost);
    btnPostReceipt->setEnabled(canPost);
    if (!open) {
        acSave->setEnabled(false);
        if (pcMaster->currentWidget() == tsLines)
            acAdd->setEnabled(false);
    }
    // Only takes the action away; if it was disabled for another reason it stays so.
    acDelete->setEnabled(open && acDelete->isEnabled());
    styleChanged();
    chargeApplies();
    if (siteTransfer() && open) {
        // A site transfer has at most one button live at a time: kInProgress allows the sending
        // step, kInTransit the receipt.
        btnPost->setEnabled(canPost && status() == documents::kInProgress);
        btnPostReceipt->setEnabled(canPost && status() == documents::kInTransit);
    }
    if (pcMaster->currentWidget() == tsLines)
        showQuantityColumns();
}

// Moves the batch one status on by saving the header with the new value. A location transfer goes
// from kInProgress to kUpdated; a site transfer goes from kInProgress to kInTransit, and with
// Receipt from kInTransit to kUpdated. When the save is refused, the status edit is cancelled and
// the controls are set again.
void TfrmInventoryTransfer::PostTransfer(bool Receipt)
{
    const QVariant number = qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERNO")).value();
    // Counted in the database by transfer number, so lines that the item row condition keeps off
    // the grid count as well.
    if (!common::CheckRowCountByKey(QStringLiteral("INVENTORYTRANSLINES"), QStringLiteral("TRANSFERNO"), number,
                                    QStringLiteral("Exists"))) {
        core::ShowMessageDialog(QStringLiteral("There are no lines for this transfer - no action taken"),
                                MsgKind::Information, BtnOK);
        return;
    }
    const bool site = siteTransfer();
    if (!site
        && core::ShowMessageDialog(QStringLiteral("Are you sure you wish to post this transfer batch now?"),
                                   MsgKind::Confirmation, BtnYes | BtnNo)
               != mrYes)
        return;
    // What was typed on the header is stored first, so that a refused
    // step takes back only the status.
    if (qryMasterEntry_->isEditing() && !saveDocument())
        return;
    const QString from = Receipt ? documents::kInTransit : documents::kInProgress;
    const QString to = site && !Receipt ? documents::kInTransit : documents::kUpdated;
    // Brings the screen back to what is stored and only then shows the message. The edit is
    // cancelled before the document's pending changes, and the record is refreshed so that a
    // status set by another workstation appears.
    const auto showStored = [this](const QString &Message) {
        if (qryMasterEntry_->isEditing())
            qryMasterEntry_->cancel();
        document().cancel();
        if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0)
            qryMasterEntry_->refreshRecord();
        applyStatus();
        UpdateBatchControls();
        core::ShowMessageDialog(Message, MsgKind::Information, BtnOK);
    };
    // Another workstation may have moved the transfer on since it was
    // read: it is not moved again.
    const QString stored = db::variantText(db::selectValue(
        core::companyDatabase(), QStringLiteral("select TRANSFERSTATUS from INVENTORYTRANSFERS where SYSUNIQUEID = :ID"),
        {{QStringLiteral("ID"), qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()}},
        documentTransaction()));
    if (stored != from) {
        showStored(stored == documents::kUpdated ? QStringLiteral("This batch has been posted and cannot be changed")
                   : stored == documents::kInTransit ? QStringLiteral("This transfer is already in transit")
                                          : QStringLiteral("This transfer is not in transit"));
        return;
    }
    // Two kinds of failure are handled apart: saveDocument returning false takes back the status
    // edit here, while a DbError goes through showStored, which also refreshes the record and
    // shows the composed message.
    try {
        qryMasterEntry_->edit();
        qryMasterEntry_->fieldByName(kTransferStatus).setValue(to);
        if (!saveDocument()) {
            if (qryMasterEntry_->isEditing())
                qryMasterEntry_->cancel();
            applyStatus();
            UpdateBatchControls();
            return;
        }
    } catch (const db::DbError &e) {
        showStored(db::composedMessage(e, db::errorEventKind(e)).trimmed());
        return;
    }
    applyStatus();
    if (!site)
        core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
    UpdateBatchControls();
}

void TfrmInventoryTransfer::PrefillLines()
{
    // The lines are read anew after the prefill, so what was typed is posted and saved first; a
    // refused save ends the action before anything is inserted.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    if (document().hasPendingChanges() && !saveDocument())
        return;
    InsertTransferLines(qryMasterEntry_->fieldByName(QStringLiteral("TRANSFERNO")).asInt());
    SetTransferLinesSource();
}

void TfrmInventoryTransfer::SelectStockRecord()
{
    const bool site = siteTransfer();
    const bool replenishment = headerText("CREATEFROM") == QLatin1String("Replenishment");
    const QString rowItem = replenishment && qryTransferItems_->isActive() && qryTransferItems_->recNo() >= 0
                                ? qryTransferItems_->fieldByName(QStringLiteral("ITEMCODE")).asString()
                                : QString();
    // The same two flags shape the statement and its parameters: SITE goes in for a site transfer,
    // ITEM for a replenishment, so the set fits what StockPickerSql is asked for below.
    core::SqlParams params;
    if (site)
        params.insert(QStringLiteral("SITE"), headerText("FROMSITE"));
    if (replenishment)
        params.insert(QStringLiteral("ITEM"), rowItem);
    const qint64 chosen = pickStockRecord(StockPickerSql(site, replenishment), true, params);
    // Nothing chosen, or a record that cannot be read, leaves the line untouched; it is put in
    // edit only after both tests.
    if (chosen == 0)
        return;
    const std::optional<TransferStockRecord> record = ReadStockRecord(chosen);
    if (!record)
        return;
    common::EnsureDataSetEditing(*qryDetailLines_);
    db::DataSet &line = *qryDetailLines_;
    {
        // While the guard lives, lineFieldChanged ignores these two fields. Without it, writing
        // ITEMCODE would count the stock records and might open a second picker, and writing
        // TOWAREHOUSE would look up a receiving location although the code below sets one itself.
        documents::GuardScope guard(guards(), {QStringLiteral("ITEMCODE"), QStringLiteral("TOWAREHOUSE")});
        setLineText(line, "ITEMCODE", record->item);
        TakeStockRecord(line, *record);
        if (site) {
            QString warehouse, location;
            // A site transfer goes to the item's default receipt warehouse. If the strings stay
            // empty both fields are cleared, since setLineText stores blanks as null.
            items::GetItemDefaultReceiptWarehouse(record->item, warehouse, location);
            setLineText(line, "TOWAREHOUSE", warehouse);
            setLineText(line, "TOLOCATION", location);
        }
    }
    items::SetupTrackingColumns(record->item, DBViewLines);
}

void TfrmInventoryTransfer::focusItemCode()
{
    if (auto *grid = findChild<TGrid *>(QStringLiteral("cxGridLines")))
        common::FocusFirstGridItem(grid);
}

void TfrmInventoryTransfer::lineNewRecord(db::DataSet &Line)
{
    // On a grouped transfer the new line takes its number and parent key from the item row, so it
    // meets the row condition and is found again at the next read.
    if (IsGroupedTransfer(headerText("CREATEFROM")) && qryTransferItems_->isActive()
        && qryTransferItems_->recNo() >= 0) {
        Line.fieldByName(QStringLiteral("TRANSFERNO"))
            .setValue(qryTransferItems_->fieldByName(QStringLiteral("TRANSFERNO")).value());
        Line.fieldByName(QStringLiteral("HEADERSYSUNIQUEID"))
            .setValue(qryTransferItems_->fieldByName(QStringLiteral("SYSUNIQUEID")).asDouble());
    }
    focusItemCode();
}

// Central place for line fields that fill others. Fields held by a GuardScope are skipped, because
// the code that holds them writes the dependent values itself.
void TfrmInventoryTransfer::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    const QString name = Field.name();
    if (guarded(name))
        return;
    if (name == QLatin1String("ITEMCODE")) {
        itemCodeChanged(Line);
    } else if (name == QLatin1String("INTRANSITQTY")) {
        // The sent quantity is copied to the moved one: typing 5 in INTRANSITQTY gives TRANSFERQTY
        // 5. The copy goes one way, so TRANSFERQTY can still be changed afterwards without
        // touching what was sent.
        db::Field &moved = Line.fieldByName(QStringLiteral("TRANSFERQTY"));
        if (moved.value() != Field.value())
            moved.setValue(Field.value());
    } else if (name == QLatin1String("TOWAREHOUSE")) {
        receivingWarehouseChanged(Line);
    }
}

// A typed item code takes its one stock record at the line's place, or
// the one the user picks of several.
void TfrmInventoryTransfer::itemCodeChanged(db::DataSet &Line)
{
    const QString item = lineText(Line, "ITEMCODE").trimmed();
    if (item.isEmpty())
        return;
    const QString warehouse = lineText(Line, "FROMWAREHOUSE").trimmed();
    const QString location = lineText(Line, "FROMLOCATION").trimmed();
    // Counted within the line's warehouse and location where these are filled. With 0 records the
    // user is told and the code stays as typed; with 1 the record is taken unasked; with 2 or more
    // the picker opens.
    const int records = items::CountInventoryRecords(item, warehouse, location);
    if (records == 0) {
        core::ShowMessageDialog(QStringLiteral("No Inventory record was found for that Item Code"),
                                MsgKind::Information, BtnOK);
        focusItemCode();
        return;
    }
    if (records == 1) {
        QString unit;
        takeRecord(Line, items::GetInventoryUnit(item, warehouse, location, unit));
        return;
    }
    core::SqlParams params{{QStringLiteral("ITEM"), item}};
    // Each filter is added under the same test that ItemStockRecordsSql gets below, so a parameter
    // is present exactly when the statement is asked to use it.
    if (!warehouse.isEmpty())
        params.insert(QStringLiteral("WH"), warehouse);
    if (!location.isEmpty())
        params.insert(QStringLiteral("LOC"), location);
    // Closing the picker without a choice gives 0, and the line keeps the typed code without a
    // stock record.
    if (const qint64 chosen = pickStockRecord(ItemStockRecordsSql(!warehouse.isEmpty(), !location.isEmpty()), false, params))
        takeRecord(Line, chosen);
}

void TfrmInventoryTransfer::takeRecord(db::DataSet &Line, qint64 Id)
{
    if (const std::optional<TransferStockRecord> record = ReadStockRecord(Id)) {
        TakeStockRecord(Line, *record);
        items::SetupTrackingColumns(record->item, DBViewLines);
    }
}

void TfrmInventoryTransfer::receivingWarehouseChanged(db::DataSet &Line)
{
    if (!Line.isEditing())
        return;
    // An empty answer keeps the location already on the line, unlike SelectStockRecord, which
    // clears it.
    const QString location = ReceivingLocationFor(lineText(Line, "ITEMCODE"), lineText(Line, "TOWAREHOUSE"));
    if (!location.isEmpty())
        setLineText(Line, "TOLOCATION", location);
}

// The quantity checked depends on the style: INTRANSITQTY for a site transfer, TRANSFERQTY for a
// location transfer. A refusal is thrown with its reason as the text, so the row is not posted.
void TfrmInventoryTransfer::lineBeforePost(db::DataSet &Line)
{
    const bool site = siteTransfer();
    const QString refused = ValidateTransferLine(
        site, items::IsItemSerialTracked(lineText(Line, "ITEMCODE")),
        Line.fieldByName(site ? QStringLiteral("INTRANSITQTY") : QStringLiteral("TRANSFERQTY")).asDouble());
    if (!refused.isEmpty())
        throw core::RecordRefused(refused);
}

void ShowInventoryTransfer()
{
    // The pointer handed over is the one lineItemArguments reads, so the links work on the screen
    // opened here.
    documents::TDocumentScreen::openScreen(frmInventoryTransfer);
}

} // namespace inventory
