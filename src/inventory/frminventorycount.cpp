/*
 * Runs an inventory count from selection criteria through line generation and counting to posting.
 * The header is saved first, GenerateLines then fills the lines, and posting is offered once the
 * saved count has some. Moving to the Lines page can also start generation: pageLeaving asks and
 * sets m_generateOnLines, the base class handles the change, and pageChangedTo consumes the flag.
 * UpdateBatchControls and lineCellEditable both take their limits from the batch status, so a
 * posted count is locked in header and grid alike. Line edits pass through lineFieldChanged and
 * then lineBeforePost, which can refuse the line.
 */
#include "inventory/frminventorycount.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/recordscreen.h"
#include "core/dberrorhandler.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "inventory/availability/frminventoryavailability.h"
#include "inventory/countlinegeneration.h"
#include "inventory/countrules.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace inventory {

namespace {

using namespace ui;

QPointer<TfrmInventoryCount> frmInventoryCount;

const QString kCountStatus = QStringLiteral("COUNTSTATUS");

// Enabled while the count is not posted.
const QStringList kCountOpenControls = {"edtReference", "edtCountDate", "chbxPreventMobility"};
// Frozen once the count has lines.
const QStringList kCountCriteriaControls = {
    "edtSiteName",     "edtFromWarehouse",   "edtToWarehouse",  "edtFromLocation",   "edtToLocation",
    "edtLocationGroup", "edtFromSequence",   "edtToSequence",   "edtFromCategory",   "edtToCategory",
    "edtFromSubCategory", "edtToSubCategory", "edtFromItem",    "edtToItem",         "edtPrimarySupplier",
    "edtCycleCode",    "cbxABCClass",        "cbxCountStyle",   "edtMobilityTeam",   "btnGenerateLines"};
// The constructor and lineCellEditable both use this list, so a tracking column added to the grid
// has to be added here too, or it would be open on every new line whatever its item.
const char *const kCountTracking[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

// Describes the screen as data for the base class, which is given the result in the constructor;
// the behaviour that differs from other stock batches is in the overrides further down.
documents::StockBatchDecl countDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmInventoryCount");
    d.caption = QStringLiteral("Inventory Count");
    d.headerTable = QStringLiteral("INVENTORYCOUNTS");
    d.numberField = QStringLiteral("COUNTNO");
    d.generator = QStringLiteral("INVENTORYCOUNTNO");
    d.statusField = kCountStatus;
    d.dateField = QStringLiteral("COUNTDATE");
    d.referenceField = QStringLiteral("COUNTREFERENCE");
    d.notesField = QStringLiteral("COUNTNOTES");
    d.linesTable = QStringLiteral("INVENTORYCOUNTLINES");
    d.linesCaptionPrefix = QStringLiteral("Count No: ");
    d.storeName = QStringLiteral("InventoryCount");
    d.reportsAction = QStringLiteral("acBTNInventoryCountReports");
    d.reportsMenu = QStringLiteral("pumnuInventoryCountReports");
    d.statusExclude = QStringLiteral("COUNTSTATUS<>'Updated'");
    // A new count starts with this style; cbxCountStyle can change it until the count has lines,
    // because that control is among the frozen criteria.
    d.newBatchValues = {{QStringLiteral("INVENTORYCOUNTSTYLE"), kCountStyleCurrentOnly}};
    d.linesOrderBy = QStringLiteral("WAREHOUSECODE, LOCATIONCODE, ITEMCODE");
    d.listColumns = {{"COUNTNO", "Count No", 90},
                     {"COUNTREFERENCE", "Reference", 160},
                     {"COUNTSTATUS", "Status", 100},
                     {"COUNTDATE", "Count Date", 110}};
    d.editableGroups = {QStringLiteral("grpCountSelection"), QStringLiteral("grpCountDates"),
                        QStringLiteral("grpMobility"), QStringLiteral("grpNotes"), QStringLiteral("grpRecordedNotes")};
    // The control names are relied on elsewhere: the constructor fetches the two buttons by name,
    // and UpdateBatchControls finds the others through the lists above. A name missing there is
    // skipped silently, so a renamed control would simply stop being locked.
    d.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpCountSelection", .caption = "Count Selection", .columns = 2, .fields = {
                readOnlyField("edtCountNo", "COUNTNO", "Count No"),
                editField("edtReference", "COUNTREFERENCE", "Reference", 20),
                lookupField("edtSiteName", "SITENAME", "Site", 1018),
                comboField("cbxCountStyle", "INVENTORYCOUNTSTYLE", "Count Style", "INVENTORYCOUNT_STYLE"),
                lookupField("edtFromWarehouse", "FROMWAREHOUSE", "From Warehouse", 1059),
                lookupField("edtToWarehouse", "TOWAREHOUSE", "To Warehouse", 1059),
                lookupField("edtFromLocation", "FROMLOCATION", "From Location", 1003),
                lookupField("edtToLocation", "TOLOCATION", "To Location", 1003),
                {.name = "edtFromSequence", .field = "FROMLOCATIONSEQUENCE", .kind = FieldKind::Spin,
                 .caption = "Location Sequence Range"},
                {.name = "edtToSequence", .field = "TOLOCATIONSEQUENCE", .kind = FieldKind::Spin, .caption = "To"},
                lookupField("edtLocationGroup", "LOCATIONGROUP", "Location Group", 1023),
                lookupField("edtFromCategory", "FROMCATEGORY", "From Category", 1007),
                lookupField("edtToCategory", "TOCATEGORY", "To Category", 1007),
                lookupField("edtFromSubCategory", "FROMSUBCATEGORY", "From Sub Category", 1221),
                lookupField("edtToSubCategory", "TOSUBCATEGORY", "To Sub Category", 1221),
                lookupField("edtFromItem", "FROMITEM", "From Item", 1004),
                lookupField("edtToItem", "TOITEM", "To Item", 1004),
                lookupField("edtPrimarySupplier", "PRIMARYSUPPLIER", "Primary Supplier", 1001),
                editField("edtCycleCode", "CYCLECODE", "Cycle Count Code", 10),
                comboField("cbxABCClass", "ABCCLASS", "ABC Classification", "ABC_CLASS"),
                buttonField("btnGenerateLines", QStringLiteral("Generate Inventory Count Lines"))}},
            {.name = "grpCountDates", .caption = "Count Dates", .fields = {
                {.name = "edtCountDate", .field = "COUNTDATE", .kind = FieldKind::Date, .caption = "Count Date"},
                readOnlyField("edtPostedDate", "POSTEDDATE", "Updated Date"),
                readOnlyField("edtStatus", "COUNTSTATUS", "Status")}},
            {.name = "grpCountUpdate", .caption = "Count Update", .fields = {
                buttonField("btnPost", QStringLiteral("Update Counted Inventory Lines"))}},
            {.name = "grpMobility", .caption = "Mobility Restriction", .fields = {
                lookupField("edtMobilityTeam", "MOBILITYTEAM", "Mobility Team", 1201),
                checkField("chbxPreventMobility", "PREVENTMOBILITYPOSTING", "Prevent Mobility Editing")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {
            {.name = "grpNotes", .fields = {fieldOf(FieldKind::Memo, "memNotes", "COUNTNOTES")}}}},
        {.name = "tsRecordedNotes", .caption = "Recorded Notes", .tabs = "pcNotes", .groups = {
            {.name = "grpRecordedNotes", .fields = {fieldOf(FieldKind::Memo, "memRecordedNotes", "RECORDEDNOTES")}}}}}};
    ColumnDecl expiry{.field = "EXPIRYDATE", .caption = "Expiry Date", .width = 90,
                      .properties = {.kind = EditorKind::Date}};
    // QtyVariance gets its value from the function the constructor attaches to the column.
    // COUNTENTERED is read-only for the user because lineFieldChanged sets it from COUNTQTY.
    d.lineColumns = {documents::BatchLookupColumn("WAREHOUSECODE", "Warehouse", 90, 1059),
                     documents::BatchLookupColumn("LOCATIONCODE", "Location", 90, 1003),
                     documents::BatchLookupColumn("ITEMCODE", "Item Code", 120, 1004),
                     documents::BatchLookupColumn("COUNTUNIT", "Unit", 60, 3000,
                                                  QStringLiteral("DS1;qryDetailLines_;ITEMCODE;")),
                     {.field = "SYSTEMQTY", .caption = "OnHand Qty", .width = 90, .readOnly = true},
                     {.field = "COUNTQTY", .caption = "Count Qty", .width = 90},
                     {.field = "QtyVariance", .caption = "Variance", .width = 80, .readOnly = true},
                     {.field = "COUNTENTERED", .caption = "Counted", .width = 70,
                      .properties = {.kind = EditorKind::CheckBox}, .readOnly = true},
                     {.field = "ITEMDESCRIPTION", .caption = "Description", .width = 200, .readOnly = true},
                     {"SERIALNO", "Serial No", 100},
                     expiry,
                     documents::BatchLookupColumn("BATCHNO", "Batch No", 90, 1011),
                     documents::BatchLookupColumn("REVISIONNO", "Revision No", 80, 1112),
                     documents::BatchLookupColumn("ITEMGRADE", "Grade", 80, 1013),
                     documents::BatchLookupColumn("ITEMCOLOUR", "Colour", 80, 1012),
                     documents::BatchLookupColumn("ITEMSIZE", "Size", 80, 1014),
                     {.field = "ITEMCATEGORY", .caption = "Category", .width = 90, .readOnly = true},
                     {.field = "ITEMSUBCATEGORY", .caption = "Sub Category", .width = 90, .readOnly = true}};
    d.links = {{.action = "acItems"}, {.action = "acInventoryAvailability"}, {.action = "acWarehouses"},
               {.action = "acLocations"}};
    return d;
}

} // namespace

TfrmInventoryCount::TfrmInventoryCount(QWidget *parent) : documents::TStockBatchScreen(countDecl(), parent)
{
    resize(1100, 680);
    // Both buttons were declared in countDecl, so they are looked up here and not created.
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    btnGenerateLines = component<QPushButton>(QStringLiteral("btnGenerateLines"));
    acPostCount = MasterActions->add(QStringLiteral("acPostCount"), QStringLiteral("Inventory"),
                                     QStringLiteral("Update Counted Inventory Lines"));
    acPostCount->setHandler([this] { core::RunHandler([this] { acPostCountExecute(); }); });
    acInventoryAvailability = MasterActions->add(QStringLiteral("acInventoryAvailability"), QStringLiteral("Inventory"),
                                                 QStringLiteral("Inventory Availability"));
    acInventoryAvailability->setHandler([this] { core::RunHandler([this] { acInventoryAvailabilityExecute(); }); });
    // The button goes through the action, so a click and any other use of acPostCount end in the
    // same handler. Generation has no action and is called directly, with true so that it asks
    // first.
    connect(btnPost, &QPushButton::clicked, this,
            [this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acPostCount")); });
    connect(btnGenerateLines, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { GenerateLines(true); }); });

    // Worked out from the two quantities of the row being drawn, not of the current record, so
    // each line shows its own variance.
    if (TGridColumn *variance = DBViewLines->columnByFieldName(QStringLiteral("QtyVariance")))
        variance->calculatedValue = [this](int row) {
            return QVariant(CountLineVariance(qryDetailLines_->valueAt(row, QStringLiteral("COUNTQTY")),
                                              qryDetailLines_->valueAt(row, QStringLiteral("SYSTEMQTY"))));
        };
    if (TGridColumn *expiry = DBViewLines->columnByFieldName(QStringLiteral("EXPIRYDATE")))
        expiry->displayFormat = QStringLiteral("dd.MM.yyyy");
    // Which cells a line lets the user change: none of a posted count; of a
    // stored line only the count and the place; of a new line all, the
    // tracking columns only where its item tracks them.
    for (TGridColumn *c : DBViewLines->columns()) {
        const QString name = c->fieldName();
        // These columns are closed to the user in any state, so they need no per-cell rule.
        if (c->readOnly || c->calculatedValue)
            continue;
        // Settled once per column here, as the style function below may run for many cells. That
        // function outlives the loop, so it captures name and tracking by value.
        const bool tracking = std::any_of(std::begin(kCountTracking), std::end(kCountTracking),
                                          [&name](const char *f) { return name == QLatin1String(f); });
        // While the count is open, a tracking cell that is locked is also marked not applicable,
        // and this covers stored lines as well as untracked columns of a new one. On a posted
        // count the cells are just read-only.
        c->cellStyle = [this, name, tracking](int row, TGridColumn::CellStyle &s) {
            s.readOnly = !lineCellEditable(row, name);
            s.notApplicable = tracking && s.readOnly && !batchUpdated();
        };
    }
}

// The tests go from the widest lock to the narrowest. For a new line whose item tracks batches but
// not sizes, BATCHNO is open, ITEMSIZE closed and COUNTUNIT open; once that line is stored,
// BATCHNO and COUNTUNIT are closed and COUNTQTY stays open.
bool TfrmInventoryCount::lineCellEditable(int Row, const QString &Field) const
{
    if (batchUpdated())
        return false;
    // The dataset state belongs to the current record alone, so the row number must match too;
    // otherwise every stored line would open up while one is being inserted.
    const bool inserting = qryDetailLines_->state() == db::DataSetState::Insert && Row == qryDetailLines_->recNo();
    if (!inserting)
        return Field == QLatin1String("COUNTQTY") || Field == QLatin1String("WAREHOUSECODE")
               || Field == QLatin1String("LOCATIONCODE");
    for (const char *f : kCountTracking)
        if (Field == QLatin1String(f))
            return items::ItemTrackedForField(Field, qryDetailLines_->valueAt(Row, QStringLiteral("ITEMCODE")).toString());
    return true;
}

// Asks the database and not the grid, because the grid may be closed, filtered or still showing
// another count. A header without a row or a number counts as having no lines. Each call is a
// query, so avoid it in code that runs per cell.
bool TfrmInventoryCount::countHasLines() const
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return false;
    const QVariant number = qryMasterEntry_->fieldByName(QStringLiteral("COUNTNO")).value();
    if (number.isNull())
        return false;
    return common::CheckRowCountByKey(QStringLiteral("INVENTORYCOUNTLINES"), QStringLiteral("COUNTNO"), number,
                                      QStringLiteral("Exists"));
}

bool TfrmInventoryCount::linesShownOfThisCount() const
{
    // The grid may still hold the lines of the count shown before a new
    // one was saved: those are not this count's.
    if (!qryDetailLines_->isActive() || qryDetailLines_->recordCount() == 0 || !qryMasterEntry_->isActive()
        || qryMasterEntry_->recNo() < 0)
        return false;
    const QVariant number = qryMasterEntry_->fieldByName(QStringLiteral("COUNTNO")).value();
    // One line with this number is enough. A null number must not match, since toLongLong() would
    // turn it into 0.
    for (int row = 0; row < qryDetailLines_->recordCount(); ++row)
        if (!number.isNull() && qryDetailLines_->valueAt(row, QStringLiteral("COUNTNO")).toLongLong() == number.toLongLong())
            return true;
    return false;
}

// Moving to another batch can leave Delete enabled, so it is switched off again for a posted one.
// It is not switched on here.
void TfrmInventoryCount::batchScrolled()
{
    if (acDelete && batchUpdated())
        acDelete->setEnabled(false);
}

void TfrmInventoryCount::UpdateBatchControls()
{
    // The pointers are used below without further tests, so nothing is done until the constructor
    // has set them.
    if (!qryMasterEntry_ || !btnPost || !acPostCount)
        return;
    const bool open = !batchUpdated();
    // Read once and used for both the criteria and the posting button, so the two agree and one
    // query serves.
    const bool hasLines = countHasLines();
    for (const QString &name : kCountOpenControls)
        if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(open);
    // The criteria describe how the lines were chosen; changing them afterwards would leave a
    // header that no longer fits its lines.
    for (const QString &name : kCountCriteriaControls)
        if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(open && !hasLines);
    for (const char *memo : {"memNotes", "memRecordedNotes"})
        if (auto *w = findChild<QWidget *>(QLatin1String(memo)))
            w->setEnabled(open);
    // Posting needs a stored header and at least one line. With an open, saved count of 0 lines
    // the criteria stay enabled and Post is disabled; after generation it is the other way round.
    const bool canPost = open && !headerInserting() && hasLines;
    acPostCount->setEnabled(canPost);
    btnPost->setEnabled(canPost);
    // This block just takes commands away. Add is closed on the Lines page alone, so that on other
    // pages a posted count does not stand in the way of starting a new one.
    if (!open) {
        acSave->setEnabled(false);
        acDelete->setEnabled(false);
        if (pcMaster->currentWidget() == tsLines)
            acAdd->setEnabled(false);
    }
}

// Returning false keeps the user on the page. The question is put when moving to Lines with a new
// header, or with a stored one that has no lines; a count with lines goes straight to the base
// class.
bool TfrmInventoryCount::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // Asked before the header is saved on the way.
    m_generateOnLines = false;
    if (Shown != tsLines || Left == tsLines)
        return TStockBatchScreen::pageLeaving(Left, Shown);
    const bool inserting = headerInserting();
    const bool hasRow = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    if (!inserting && !(hasRow && !countHasLines()))
        return TStockBatchScreen::pageLeaving(Left, Shown);
    const QString question = inserting
                                 ? QStringLiteral("Are you ready to save this count and generate lines?")
                                 : QStringLiteral("Are you ready to generate lines for the current selection criteria?");
    if (core::ShowMessageDialog(question, MsgKind::Information, BtnYes | BtnNo) != mrYes)
        return false;
    // Generation has to wait: the header may still be unsaved and the Lines page is not shown yet.
    // The flag carries the answer to pageChangedTo.
    m_generateOnLines = true;
    return TStockBatchScreen::pageLeaving(Left, Shown);
}

void TfrmInventoryCount::pageChangedTo(QWidget *Page)
{
    // A column filter left on the grid would hide lines when the user comes back, so it is dropped
    // on leaving the page.
    if (Page != tsLines && DBViewLines && !DBViewLines->columnFilters().isEmpty())
        DBViewLines->clearFilter();
    TStockBatchScreen::pageChangedTo(Page);
    if (Page == tsLines && m_generateOnLines) {
        // Lowered before the call, so that a page change during generation cannot start it a
        // second time.
        m_generateOnLines = false;
        if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0)
            GenerateLines(false);
    }
}

// Works in a fixed order: check that there are no lines, ask, save the header, generate, reload,
// then report. FromButton is false when pageLeaving has already asked.
void TfrmInventoryCount::GenerateLines(bool FromButton)
{
    // The lines in memory are checked before countHasLines queries the database. Either one
    // finding lines stops the run, which keeps a second click from doubling them.
    if (batchUpdated() || linesShownOfThisCount() || countHasLines())
        return;
    if (FromButton
        && core::ShowMessageDialog(QStringLiteral("Are you ready to save this count and generate lines?"),
                                   MsgKind::Information, BtnYes | BtnNo)
               != mrYes)
        return;
    // The generator needs a stored count. A header still in edit after saveDocument reported
    // success is treated as unsaved, and nothing is generated.
    if (qryMasterEntry_->isEditing() && (!saveDocument() || qryMasterEntry_->isEditing()))
        return;
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    CountGenerationResult result;
    // The error text is kept and shown later, so the lines and controls are brought up to date
    // after a failure too. Exceptions of other types leave the method at once.
    QString failure;
    try {
        result = GenerateCountLines(CountCriteriaOf(*qryMasterEntry_));
    } catch (const core::RecordRefused &e) {
        failure = e.text();
    } catch (const db::DbError &e) {
        failure = db::composedMessage(e, db::errorEventKind(e)).trimmed();
    }
    reopenLines();
    // A first count is not in the list read before it was saved.
    if (qryMaster_->isActive() && qryMaster_->isEmpty()) {
        // The key is read before the refresh, which may move the current record, and is then used
        // to place the list on the new count.
        const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        common::RefreshDataSet(*qryMaster_, false, false, false);
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    }
    UpdateBatchControls();
    if (!failure.isEmpty()) {
        core::ShowMessageDialog(failure, MsgKind::Error, BtnOK);
        return;
    }
    if (result.inserted > 0) {
        // Needed when the button on the header page started the run. The count has lines by now,
        // so pageLeaving would not ask its question again.
        if (pcMaster->currentWidget() != tsLines)
            pcMaster->setCurrentWidget(tsLines);
    } else {
        core::ShowMessageDialog(QStringLiteral("No Records were returned for the given selection criteria"),
                                MsgKind::Information, BtnOK);
    }
    // Independent of the branch above: with 0 lines inserted and 3 items excluded, both messages
    // appear, one after the other.
    if (result.excluded > 0)
        core::ShowMessageDialog(ExcludedItemsMessage(result.excluded), MsgKind::Information, BtnOK);
}

void TfrmInventoryCount::acPostCountExecute()
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to post this Inventory Count now?"),
                                MsgKind::Information, BtnYes | BtnNo)
        != mrYes)
        return;
    // When postBatch returns false there is no success message and the controls stay as they are.
    // The date is passed along with the status change instead of being saved separately.
    if (!postBatch({{QStringLiteral("POSTEDDATE"), QDate::currentDate()}}))
        return;
    core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
    // The status has changed, so the screen is updated twice over: applyStatus for the base class,
    // then UpdateBatchControls to lock this screen's own controls.
    applyStatus();
    UpdateBatchControls();
}

void TfrmInventoryCount::acInventoryAvailabilityExecute()
{
    // The item stays empty on the other pages, where the current line is not in view, and also
    // when there is no current line.
    QString item;
    if (pcMaster->currentWidget() == tsLines && qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0)
        item = qryDetailLines_->fieldByName(QStringLiteral("ITEMCODE")).asString();
    ShowInventoryAvailability(item, QString());
}

void TfrmInventoryCount::lineNewRecord(db::DataSet &Line)
{
    // Stock found that the system does not hold.
    Line.fieldByName(QStringLiteral("SYSTEMQTY")).setValue(0);
    // The line starts as not counted; lineFieldChanged raises this to 1 when a quantity is
    // entered.
    Line.fieldByName(QStringLiteral("COUNTENTERED")).setValue(0);
}

void TfrmInventoryCount::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    const QString name = Field.name();
    // A field under guard is being set by this code, not by the user, so its change is not handled
    // again.
    if (guarded(name))
        return;
    if (name == QLatin1String("COUNTQTY")) {
        documents::GuardScope guard(guards(), {QStringLiteral("COUNTENTERED")});
        // Null and zero differ: typing 0 means the stock was counted and none was found, giving 1,
        // while clearing the cell gives 0 and the line is uncounted again.
        Line.fieldByName(QStringLiteral("COUNTENTERED")).setValue(Field.isNull() ? 0 : 1);
    } else if (name == QLatin1String("ITEMCODE")) {
        const QString item = Field.asString().trimmed();
        // The tracking columns of the grid follow the item just entered, trimmed so that stray
        // blanks do not spoil the lookup.
        items::SetupTrackingColumns(item, DBViewLines);
    }
}

// The count number is taken from the header and handed to the rules with the line's values. An
// empty text means the line may be stored; otherwise the exception stops the post and carries the
// reason.
void TfrmInventoryCount::lineBeforePost(db::DataSet &Line)
{
    const QString refused =
        ValidateCountLine(CountLineValuesOf(Line, qryMasterEntry_->fieldByName(QStringLiteral("COUNTNO")).value().toInt()));
    if (!refused.isEmpty())
        throw core::RecordRefused(refused);
}

void ShowInventoryCount()
{
    documents::TDocumentScreen::openScreen(frmInventoryCount);
}

} // namespace inventory
