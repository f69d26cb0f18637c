/*
 * Corrects stock rows and changes their unit, recording both as inventory movements. StockRowsSpec
 * describes an item list with the item's INVENTORY rows below it, TStockRowsScreen turns that into
 * a screen where rows can be edited but not added or deleted, and TfrmInventoryUnitChange adds its
 * hooks and button. An edited row is posted together with a zero-quantity movement in the same
 * transaction. A unit change goes another way: the pending edit is posted first,
 * WriteInventoryUnitChange reads the stored row and writes an out and an in movement, and the rows
 * are read again shortly after.
 */
#include "items/frminventoryunitchange.h"

#include "common/itemhost.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "items/massreplacement.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;

// The single open screen. QPointer turns null when the screen is destroyed, so
// ShowInventoryUnitChange never meets a dangling pointer.
QPointer<TfrmInventoryUnitChange> frmInventoryUnitChange;

// The columns that setupTrackingColumns shows or hides according to what the current item tracks.
const char *const kTrackingFields[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                       "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

// Source and type are fixed in the statement; every placeholder has to have a key of the same name
// in the map built by movementOf. A column added here needs its value added there.
const QString kInsertMovement = QStringLiteral(
    "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
    "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST, STANDARDCOST, AVERAGECOST, SERIALNO, "
    "BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, EXPIRYDATE) values ('TRANSFERRED', 'MOVE', :REFERENCE, "
    ":ADJUSTMENTDATE, :ITEMCODE, :WAREHOUSECODE, :LOCATIONCODE, :INVENTORYUNIT, :INVENTORYQTY, :LASTCOST, "
    ":STANDARDCOST, :AVERAGECOST, :SERIALNO, :BATCHNO, :REVISIONNO, :ITEMGRADE, :ITEMCOLOUR, :ITEMSIZE, :EXPIRYDATE)");

// A movement's values from a stock row's (ITEMAVERAGECOST as AVERAGECOST).
QVariantMap movementOf(const std::function<QVariant(const char *)> &Row, const QString &Reference)
{
    // Row is asked for each field by name, so the same code serves a map and a live dataset;
    // whichever it is has to know all the fields listed here and ITEMAVERAGECOST.
    QVariantMap p;
    p.insert(QStringLiteral("REFERENCE"), Reference);
    // The movement is dated today at midnight, without the time of day.
    p.insert(QStringLiteral("ADJUSTMENTDATE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    for (const char *f : {"ITEMCODE", "WAREHOUSECODE", "LOCATIONCODE", "INVENTORYUNIT", "LASTCOST", "STANDARDCOST",
                          "SERIALNO", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE", "EXPIRYDATE"})
        p.insert(QLatin1String(f), Row(f));
    p.insert(QStringLiteral("AVERAGECOST"), Row("ITEMAVERAGECOST"));
    // Zero is the default because an attribute correction moves no stock; a unit change replaces
    // it with its own quantities.
    p.insert(QStringLiteral("INVENTORYQTY"), 0.0);
    return p;
}

void showNotWritten(const QString &Reason)
{
    core::ShowMessageDialog(Reason + QLatin1Char('\n') + QLatin1String(kMovementNotWritten), core::MsgKind::Error,
                            ui::BtnOK);
}

// Serial-tracked items are left out of the list, and so are items whose SERIALTRACKED is null,
// since null = 0 is not true in SQL. Warehouse and location are read-only on this screen.
common::RecordScreenSpec unitChangeSpec()
{
    return StockRowsSpec(QStringLiteral("frmInventoryUnitChange"), QStringLiteral("Inventory Unit Change"),
                         QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS from "
                                        "ITEMMASTER where SERIALTRACKED = 0 order by ITEMCODE"),
                         false);
}

} // namespace

// Takes FromQty out of the stock row's unit and brings ToQty in under ToUnit, for example -1 of
// one unit and +12 of another. ToQty is used as given; the conversion factors serve only the
// costs. The function inserts movements and does not itself update the INVENTORY row. It reports a
// vanished row or a missing factor by an exception, before anything is written.
void WriteInventoryUnitChange(qint64 StockRowId, double FromQty, const QString &ToUnit, double ToQty)
{
    db::Database &database = core::companyDatabase();
    db::Query q(&database,
                QStringLiteral("select ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, LASTCOST, STANDARDCOST, "
                               "ITEMAVERAGECOST, SERIALNO, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, "
                               "EXPIRYDATE from INVENTORY where SYSUNIQUEID = :ID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ID"), StockRowId);
    q.execute();
    if (!q.next())
        throw std::runtime_error("This stock record no longer exists");
    // The values are copied out so that the query can be closed before the factor lookups and the
    // write transaction begin.
    QVariantMap row;
    for (const char *f : {"ITEMCODE", "WAREHOUSECODE", "LOCATIONCODE", "INVENTORYUNIT", "LASTCOST", "STANDARDCOST",
                          "ITEMAVERAGECOST", "SERIALNO", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR",
                          "ITEMSIZE", "EXPIRYDATE"})
        row.insert(QLatin1String(f), q.value(QLatin1String(f)));
    q.close();
    const QString item = row.value(QStringLiteral("ITEMCODE")).toString();
    const QString fromUnit = row.value(QStringLiteral("INVENTORYUNIT")).toString();
    const db::Decimal fromFactor = GetItemUnitConversionFactor(item, fromUnit);
    const db::Decimal toFactor = GetItemUnitConversionFactor(item, ToUnit);
    // Both factors are checked before use: the first is a divisor below, and a zero in the second
    // would bring the stock in at no cost.
    for (const auto &[unit, factor] : {std::pair{fromUnit, fromFactor}, std::pair{ToUnit, toFactor}})
        if (factor.signum() == 0)
            throw std::runtime_error(("No conversion factor for unit " + unit).toStdString());

    const auto value = [&row](const char *f) { return row.value(QLatin1String(f)); };
    // The outgoing movement keeps the row's unit and costs unchanged; only its quantity is set,
    // with a negative sign.
    QVariantMap out = movementOf(value, QStringLiteral("Inventory Unit Change"));
    out.insert(QStringLiteral("INVENTORYQTY"), -FromQty);
    QVariantMap in = movementOf(value, QStringLiteral("Inventory Unit Change"));
    in.insert(QStringLiteral("INVENTORYUNIT"), ToUnit);
    in.insert(QStringLiteral("INVENTORYQTY"), ToQty);
    // Costs are per unit, so the incoming ones are converted: divided by the old factor and
    // multiplied by the new. With factors 12 and 1, a cost of 24 becomes 24 / 12 * 1 = 2. The
    // quotient is kept to 8 places and only the product rounded to 4: cost 10 with factors 3 and
    // 12 gives 3.33333333 * 12 = 39.99999996, stored as 40, whereas rounding the quotient to 4
    // places would give 39.9996.
    for (const auto &[movementField, rowField] : {std::pair{"LASTCOST", "LASTCOST"}, {"STANDARDCOST", "STANDARDCOST"},
                                                  {"AVERAGECOST", "ITEMAVERAGECOST"}})
        in.insert(QLatin1String(movementField),
                  QVariant::fromValue((pricing::decimalOf(value(rowField)).dividedBy(fromFactor, 8) * toFactor).rounded(4)));
    // Both movements share one transaction, so stock cannot leave the old unit without arriving in
    // the new one.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, kInsertMovement, out, &t);
        db::execSql(database, kInsertMovement, in, &t);
    });
}

// Describes the item list and the stock rows beneath it. The caller chooses the names, the list
// query and, by PlaceEditable, whether warehouse and location can be changed; onhand quantity and
// unit are read-only either way.
common::RecordScreenSpec StockRowsSpec(const QString &FormName, const QString &Caption, const QString &ListSql,
                                       bool PlaceEditable)
{
    common::RecordScreenSpec s;
    s.formName = FormName;
    s.caption = Caption;
    s.list = common::MasterList(QStringLiteral("ITEMMASTER"), ListSql,
                                {{"ITEMCODE", "Item Code", 120, 0, true, SummaryKind::Count},
                                 {"ITEMDESCRIPTION", "Description", 260},
                                 {"ITEMUNIT", "Unit", 70},
                                 {"ITEMSTATUS", "Status", 80}});
    // The coalesce keeps items without a status: a bare comparison of null with 'Obsolete' is not
    // true in SQL and would hide them.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Obsolete Status"),
                                     QStringLiteral("coalesce(ITEMSTATUS, '')<>'Obsolete'"));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlItem", .groups = {
            {.name = "grpItem", .columns = 3, .fields = {
                readOnlyField("edtItemCode", "ITEMCODE", "Item Code"),
                readOnlyField("edtUnit", "ITEMUNIT", "Unit"),
                readOnlyField("edtDescription", "ITEMDESCRIPTION", "Description"),
                readOnlyField("edtStatus", "ITEMSTATUS", "Status"),
                readOnlyField("edtOnhandQty", "ONHANDQTY", "Onhand Qty"),
                readOnlyField("edtBarCode", "ITEMBARCODE", "Bar Code")}}}}}};
    s.codeField = QStringLiteral("ITEMCODE");
    s.storeName = QStringLiteral("InventoryChange");
    // The last value of a column is its read-only flag, hence the inversion.
    const bool placeFixed = !PlaceEditable;
    // The position in this list matters: TStockRowsScreen fetches the stock rows and their view by
    // index 0. Rows are linked to the item by ITEMCODE, whose own column is hidden because it
    // repeats the item above.
    s.detailRows = {
        {.dataSet = "qryInventory_", .table = "INVENTORY", .linkFields = {"ITEMCODE"},
         .orderBy = "WAREHOUSECODE, LOCATIONCODE, SYSUNIQUEID",
         .columns = {{"WAREHOUSECODE", "Warehouse", 90, 1059, true, SummaryKind::None, {}, placeFixed},
                     {"LOCATIONCODE", "Location", 90, 1003, true, SummaryKind::None, {}, placeFixed},
                     {"INVENTORYQTY", "Onhand Qty", 80, 0, true, SummaryKind::None, {}, true},
                     {"INVENTORYUNIT", "Unit", 60, 0, true, SummaryKind::None, {}, true},
                     {"SERIALNO", "Serial No", 100},
                     {"EXPIRYDATE", "Expiry Date", 90},
                     {"BATCHNO", "Batch No", 90, 1011},
                     {"REVISIONNO", "Revision No", 80, 1112},
                     {"ITEMGRADE", "Grade", 80, 1013},
                     {"ITEMCOLOUR", "Colour", 80, 1012},
                     {"ITEMSIZE", "Size", 80, 1014},
                     {"ITEMCODE", "Item Code", 80, 0, false}},
         .frame = "grpInventory", .caption = "Inventory", .grid = "cxGridInventory", .view = "DBInventoryView"}};
    return s;
}

// Expects a spec whose first detail rows are the stock rows, as StockRowsSpec makes it. The base
// constructor has to have built the rows, view and frame before they are picked up here.
TStockRowsScreen::TStockRowsScreen(const common::RecordScreenSpec &spec, QWidget *parent)
    : TRecordScreen(spec, parent)
{
    qryInventory_ = detailRows(0);
    DBInventoryView = detailRowsView(0);
    // The stock rows are corrected, never made or removed here.
    qryInventory_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    // Throwing Abort from the hook stops the deletion, whichever way it was started; the insert
    // hook above works alike.
    qryInventory_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    for (TGridColumn *c : DBInventoryView->columns()) {
        const QString field = c->fieldName();
        if (c->readOnly || !common::IsTrackingFieldName(field))
            continue;
        // A tracking value is typed only where the item tracks it.
        c->cellStyle = [this, field](int, TGridColumn::CellStyle &style) {
            // The item is read each time the style is asked for, not when the screen is built, so
            // the same column follows the user from item to item. Columns already read-only were
            // skipped above and cannot become editable through this.
            style.readOnly = !ItemTrackedForField(field, qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString());
        };
    }

    auto *buttons = new QWidget(detailRowsFrame(0));
    m_buttons = new QHBoxLayout(buttons);
    m_buttons->setContentsMargins(0, 0, 0, 0);
    btnInventoryDetails = new QPushButton(QStringLiteral("Inventory Details Inquiry"), buttons);
    btnInventoryDetails->setObjectName(QStringLiteral("btnInventoryDetails"));
    btnInventoryDetails->setCheckable(true);
    m_buttons->addWidget(btnInventoryDetails);
    m_buttons->addStretch();
    detailRowsFrame(0)->layout()->addWidget(buttons);

    // The item's stock settings, read only, dropped down by its button.
    pnlInventoryDetails = new QGroupBox(QStringLiteral("Inventory Details Inquiry"), detailRowsFrame(0));
    pnlInventoryDetails->setObjectName(QStringLiteral("pnlInventoryDetails"));
    auto *details = new QFormLayout(pnlInventoryDetails);
    // Each entry pairs a field of the item with its caption. The field name is kept as a property
    // of the value label, which is how the button's handler knows what to put in it.
    const struct {
        const char *field, *caption;
    } settings[] = {{"ALTERNATEAVAILABLE", "Alternate Item Available"}, {"ALTERNATEITEMCODE", "Alternate Item"},
                    {"DEFAULTISSUEWHOUSE", "Issue Warehouse"},          {"DEFAULTISSUELOCATION", "Issue Location"},
                    {"DEFAULTRECEIPTWHOUSE", "Receipt Warehouse"},      {"DEFAULTRECEIPTLOCATION", "Receipt Location"},
                    {"REORDERLEVEL", "Reorder Level"},                  {"REORDERQTY", "Min Reorder Qty"},
                    {"LEADTIME", "Lead Time (Days)"},                   {"SUPPLYMETHOD", "Default Supply Method"},
                    {"SOURCEDBY", "Sourced By"},                        {"PRIMARYSUPPLIER", "Default Supplier"}};
    for (const auto &s : settings) {
        auto *label = new QLabel(pnlInventoryDetails);
        label->setObjectName(QStringLiteral("lbl%1").arg(QLatin1String(s.field)));
        label->setProperty("field", QLatin1String(s.field));
        details->addRow(QLatin1String(s.caption), label);
    }
    pnlInventoryDetails->setVisible(false);
    detailRowsFrame(0)->layout()->addWidget(pnlInventoryDetails);
    // The labels are filled at the moment the panel opens. The search also returns the caption
    // labels that the form layout made, which carry no field property. A field the item query does
    // not have is passed over and its label left as it was.
    connect(btnInventoryDetails, &QPushButton::toggled, this, [this](bool open) {
        if (open)
            for (QLabel *l : pnlInventoryDetails->findChildren<QLabel *>())
                if (db::Field *f = qryMasterEntry_->findField(l->property("field").toString()))
                    l->setText(f->asString());
        pnlInventoryDetails->setVisible(open);
    });
    resize(1100, 680);
}

db::SqlDataSet *TStockRowsScreen::actionDataSet() const
{
    // The standard actions work on the item list while its tab is in front and on the stock rows
    // otherwise, also when there is no page control.
    return pcMaster && pcMaster->currentWidget() == tsList ? TRecordScreen::actionDataSet() : qryInventory_;
}

// The base class sets its own states first and this method then overrides them; called the other
// way round, Add and Delete could reappear.
void TStockRowsScreen::updateActions()
{
    TRecordScreen::updateActions();
    const bool onList = pcMaster && pcMaster->currentWidget() == tsList;
    const bool editing = qryInventory_ && qryInventory_->isEditing();
    // Stock rows come and go only by their movements: the screen adds and
    // deletes none, so it shows no Add or Delete.
    for (ui::TAction *a : {acAdd, acDelete})
        if (a) {
            a->setEnabled(false);
            a->setVisible(false);
        }
    // Save and Cancel belong to the stock rows, so they are hidden on the list tab and enabled
    // only while a row is being edited.
    for (ui::TAction *a : {acSave, acCancel})
        if (a) {
            a->setVisible(!onList);
            a->setEnabled(!onList && editing);
        }
}

void TStockRowsScreen::recordShown()
{
    setupTrackingColumns();
}

// Fits the columns to the current item: an attribute the item does not track is hidden.
void TStockRowsScreen::setupTrackingColumns()
{
    const QString item = qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString();
    // The lookups are done once per item; showing the same item again returns here.
    if (item == m_setUpFor)
        return;
    m_setUpFor = item;
    for (const char *f : kTrackingFields)
        if (TGridColumn *c = DBInventoryView->columnByFieldName(QLatin1String(f)))
            c->setVisible(ItemTrackedForField(QLatin1String(f), item));
    SetupTrackingColumns(item, DBInventoryView);
}

// Adds to the stock rows a check before posting, the movement that goes with each post, and the
// button for changing the unit.
TfrmInventoryUnitChange::TfrmInventoryUnitChange(QWidget *parent) : TStockRowsScreen(unitChangeSpec(), parent)
{
    qryInventory_->beforePost = [](db::DataSet &Rows) {
        const QString serial = Rows.fieldByName(QStringLiteral("SERIALNO")).asString();
        // A serial number of nothing but spaces counts as blank and is not looked up.
        if (!serial.trimmed().isEmpty()
            && SerialNumberInInventory(Rows.fieldByName(QStringLiteral("ITEMCODE")).asString(), serial)) {
            core::ShowMessageDialog(QStringLiteral("This serial number already exists"), core::MsgKind::Error,
                                    ui::BtnOK);
            throw db::Abort();
        }
    };
    // The row and its movement are stored together or not at all.
    qryInventory_->writeDependants = [this](db::SqlDataSet &Rows, bool Deleting) {
        if (!Deleting)
            writeAttributeMovement(Rows);
    };
    btnChangeUnit = new QPushButton(QStringLiteral("Change Unit of Measure for Selected Record"),
                                    btnInventoryDetails->parentWidget());
    btnChangeUnit->setObjectName(QStringLiteral("btnChangeUnit"));
    // Index 0 puts the button ahead of the inquiry button that the base class added.
    stockButtons()->insertWidget(0, btnChangeUnit);
    connect(btnChangeUnit, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { ChangeUnitOfSelectedRecord(); }); });
}

// Records the row's new attributes as a movement of quantity 0, so the onhand quantity is not
// affected. Serial-tracked items get no such movement.
void TfrmInventoryUnitChange::writeAttributeMovement(db::SqlDataSet &Rows)
{
    if (IsItemSerialTracked(Rows.fieldByName(QStringLiteral("ITEMCODE")).asString()))
        return;
    const QVariantMap p = movementOf([&Rows](const char *f) { return Rows.fieldByName(QLatin1String(f)).value(); },
                                     QStringLiteral("Inventory Change"));
    try {
        // The insert runs in the transaction that is storing the row. Another transaction would
        // let the movement remain when the row fails, or the reverse.
        db::execSql(core::companyDatabase(), kInsertMovement, p, Rows.updateTransaction());
    } catch (const std::exception &e) {
        showNotWritten(StockToolErrorText(e));
        // After the message, Abort makes the post fail as well, so the row is not stored without
        // its movement.
        throw db::Abort();
    }
}

// Changes the unit of the selected stock row after asking for the new unit and quantities. Does
// nothing when there are no rows or the question is not confirmed.
void TfrmInventoryUnitChange::ChangeUnitOfSelectedRecord()
{
    if (!qryInventory_->isActive() || qryInventory_->isEmpty())
        return;
    // WriteInventoryUnitChange reads the row from the database by its id, so values still pending
    // in the grid would be missing from the movements unless posted first.
    if (qryInventory_->isEditing())
        common::PostDataSetWithRetry(*qryInventory_);
    const QVariantMap answer =
        core::CallOpenRoutine(QStringLiteral("ChangeUnitOfMeasure"),
                              {qryInventory_->fieldByName(QStringLiteral("ITEMCODE")).asString(),
                               qryInventory_->fieldByName(QStringLiteral("INVENTORYUNIT")).asString(), 1.0})
            .toMap();
    // A dismissed question that returns no map has no confirmed key, which reads as false.
    if (!answer.value(QStringLiteral("confirmed")).toBool())
        return;
    try {
        WriteInventoryUnitChange(qryInventory_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(),
                                 answer.value(QStringLiteral("from-qty")).toDouble(),
                                 answer.value(QStringLiteral("to-unit")).toString(),
                                 answer.value(QStringLiteral("to-qty")).toDouble());
    } catch (const db::Abort &) {
        // Abort passes on without a message; this handler has to stay ahead of the general one
        // below.
        throw;
    } catch (const std::exception &e) {
        showNotWritten(StockToolErrorText(e));
        return;
    }
    // The place is noted now and the rows are read again 300 ms later, since the movements were
    // written outside this dataset and the grid would keep showing the old rows. The screen or its
    // dataset may be closed by then, which the handler tests first.
    const db::Bookmark here = qryInventory_->bookmark();
    QPointer<TfrmInventoryUnitChange> self(this);
    QTimer::singleShot(300, this, [self, here] {
        if (!self || !self->qryInventory_->isActive())
            return;
        self->qryInventory_->reopen();
        self->qryInventory_->gotoBookmark(here);
    });
}

// Keeps to one screen: an open one is brought to the front, otherwise a new one is created,
// prepared and placed before it is shown.
void ShowInventoryUnitChange()
{
    if (common::BringFormToFront(frmInventoryUnitChange.data()))
        return;
    frmInventoryUnitChange = new TfrmInventoryUnitChange();
    common::PrepareScreen(frmInventoryUnitChange, -1, QString());
    common::PlaceNewScreen(frmInventoryUnitChange);
    frmInventoryUnitChange->show();
}

} // namespace items
