/*
 * Works out what a receipt of an assembly order costs per unit and runs the order's outputs and
 * receipts datasets. The cost is split in two: one function gathers figures from the database, the
 * other does the arithmetic on them alone. TAssemblyOutputs wraps the handlers already set on the
 * datasets, so existing behaviour is kept and its own defaults, checks and rereads are added
 * around it. While a receipt's fields are filled by code, m_newReceipt silences the change
 * handler, and the cost is then calculated once at the end.
 */
#include "production/assemblyoutputs.h"
#include "production/assemblyissues.h"
#include "production/frmassemblyorders.h"
#include "production/productiongrids.h"

#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/dberrorhandler.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QDate>
#include <QDateTime>
#include <QWidget>

namespace production {

namespace {

// The receipt columns that can stay open on saved rows. They are compared exactly, case included,
// with the grid columns' field names, so the spelling must match AssemblyReceiptColumns.
const char *const kTrackingFields[] = {"SERIALNO", "BATCHNO", "REVISIONNO", "ITEMGRADE",
                                       "ITEMCOLOUR", "ITEMSIZE", "EXPIRYDATE"};

// A value that already is a Decimal passes through with its own precision. Others go through
// double and are held to four places, and an invalid value becomes zero.
db::Decimal decimalOf(const QVariant &Value)
{
    if (Value.userType() == qMetaTypeId<db::Decimal>())
        return Value.value<db::Decimal>();
    return db::Decimal::fromDouble(Value.toDouble(), 4);
}

db::Decimal quantity(double Value)
{
    return db::Decimal::fromDouble(Value, 4);
}

QString text(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asString();
}

double number(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).asDouble();
}

// Does not return: the exception leaves the calling handler and so prevents the post. Checks
// placed after a call to it can rely on the condition having been met.
void stop(const char *Message)
{
    core::ShowMessageDialog(QLatin1String(Message), ui::MsgKind::Warning, ui::BtnOK);
    throw db::Abort();
}

} // namespace

// Uses no database, so the result depends only on the inputs. The share turns a percentage into a
// factor: an output carrying 80 percent of the cost gets 0.8.
db::Decimal AssemblyReceiptUnitCost(const AssemblyReceiptCostInputs &In)
{
    const db::Decimal share = quantity(In.CostPercent) / db::Decimal(100);
    // A backflushed item does not take this branch even when the method is "Actual"; it falls
    // through to the planned cost at the end.
    if (In.CostMethod == QLatin1String("Actual") && !In.Backflushed) {
        // Scrap counts as made, so scrapped pieces carry cost just as good ones do.
        const db::Decimal made = quantity(In.ReceiptQty) + quantity(In.ScrapQty);
        const db::Decimal remaining = quantity(In.OutputRemainingQty);
        // What is made becomes the divisor when nothing remains, so zero has to leave here. A
        // negative unreceived cost means that earlier receipts already took more than the order
        // has cost, and this one then gets none.
        if (made == db::Decimal(0) || In.UnreceivedActualCost < db::Decimal(0))
            return db::Decimal(0, 4);
        // Within what remains, the unreceived cost is spread over what
        // remains; beyond it, over what is made now.
        const db::Decimal over = remaining > db::Decimal(0) && made <= remaining ? remaining : made;
        // With 1000 unreceived, a full share and 10 remaining, making 4 divides by 10 and gives
        // 100 each. Making 12 exceeds what remains, so it divides by 12 and gives 83.3333.
        return (In.UnreceivedActualCost * share / over).rounded(4);
    }
    // The settings' domain spells the item's standard cost "Standard".
    if (In.CostMethod == QLatin1String("Item Std") || In.CostMethod == QLatin1String("Standard"))
        return In.ItemStandardCost.rounded(4);
    // Guards the division below, as an output without a planned quantity has no planned unit cost.
    if (In.OutputQty == 0)
        return db::Decimal(0, 4);
    // Planned cost is spread over the whole planned output, whatever this receipt's quantity is. A
    // plan of 500 for 20 pieces at a 50 percent share gives 500 / 20 * 0.5 = 12.5.
    return (In.PlannedTotalCosts / quantity(In.OutputQty) * share).rounded(4);
}

// An empty result means that no cost can be worked out (blank item, no planned output quantity,
// order not found), which differs from a cost of zero. The caller then leaves the stored cost as
// it is.
std::optional<db::Decimal> CalculateAssemblyReceiptCost(const QString &OrderNumber, const QString &ItemCode,
                                                        double Qty, double Scrap, const QVariant &ReceiptId)
{
    if (ItemCode.trimmed().isEmpty())
        return std::nullopt;
    const AssemblyOutputQuantities output = GetAssemblyOutputQuantities(OrderNumber, ItemCode);
    if (output.OutputQty == 0)
        return std::nullopt;
    // UNRECEIVED is the order's actual cost less what its other receipts took. The receipt being
    // priced is left out through :ID; otherwise pricing it again would subtract its own earlier
    // cost. A row without an id passes -1 in its place. With 1000 spent and another receipt of 3
    // at 100, 700 is left.
    const common::FirstRow order = common::ReadFirstRow(
        QStringLiteral(
            "select cast(coalesce(H.ACTUALTOTALCOSTS, 0) - coalesce((select sum(R.RECEIPTUNITCOST * R.RECEIPTQTY) "
            "from ASSEMBLYRECEIPTS R where R.ORDERNUMBER = H.ORDERNUMBER and R.SYSUNIQUEID is distinct from :ID), 0) "
            "as numeric(18,4)) as UNRECEIVED, coalesce(H.PLANNEDTOTALCOSTS, 0) as PLANNED, H.SITENAME, "
            "(select first 1 DEFAULTRECEIPTCOSTMETHOD from ASSEMBLYRULES) as METHOD, "
            "(select first 1 ASSEMBLYBACKFLUSHPOLICY from ITEMRULES) as POLICY, "
            "(select first 1 BACKFLUSHAORECEIPTS from ITEMMASTER where ITEMCODE = :I) as BACKFLUSH "
            "from ASSEMBLYHEADER H where H.ORDERNUMBER = :N"),
        {{QStringLiteral("N"), OrderNumber},
         {QStringLiteral("I"), ItemCode},
         {QStringLiteral("ID"), ReceiptId.isValid() && !ReceiptId.isNull() ? ReceiptId : QVariant(qint64(-1))}});
    if (!order.Found)
        return std::nullopt;
    AssemblyReceiptCostInputs in;
    in.CostMethod = order.value(QStringLiteral("METHOD")).toString();
    // Either setting is enough: the policy "All Items" covers the item even if its own flag is
    // off.
    in.Backflushed = order.value(QStringLiteral("POLICY")).toString() == QLatin1String("All Items")
                     || db::variantBool(order.value(QStringLiteral("BACKFLUSH")));
    in.ReceiptQty = Qty;
    in.ScrapQty = Scrap;
    in.OutputQty = output.OutputQty;
    in.OutputRemainingQty = output.RemainingQty;
    in.CostPercent = output.CostPercent;
    in.UnreceivedActualCost = decimalOf(order.value(QStringLiteral("UNRECEIVED")));
    in.PlannedTotalCosts = decimalOf(order.value(QStringLiteral("PLANNED")));
    // The item's standard cost takes a further lookup by site, so it is fetched only for the
    // methods that use it.
    if (in.CostMethod == QLatin1String("Item Std") || in.CostMethod == QLatin1String("Standard"))
        in.ItemStandardCost =
            items::GetItemCostBySite(ItemCode, order.value(QStringLiteral("SITENAME")).toString(), QStringLiteral("Standard"));
    return AssemblyReceiptUnitCost(in);
}

// The unit and description are read-only because they are copied from the item when the code
// changes; the completed and scrapped quantities are shown but not typed here.
QList<ui::ColumnDecl> AssemblyOutputColumns()
{
    return {{"OUTPUTCODE", "Code", 110, 1004},
            {"OUTPUTQTY", "Qty", 70},
            {.field = "OUTPUTUNIT", .caption = "Unit", .width = 50, .readOnly = true},
            {"OUTPUTCOSTPERCENT", "Cost %", 60},
            ComboColumn("OUTPUTSTYLE", "Style", 90, "ByProdCoProd"),
            {.field = "RECEIPTEDQTY", .caption = "Qty Complete", .width = 80, .readOnly = true},
            {.field = "SCRAPQTY", .caption = "Qty Scrapped", .width = 80, .readOnly = true},
            {.field = "OUTPUTDESCRIPTION", .caption = "Description", .width = 200, .readOnly = true}};
}

QList<ui::ColumnDecl> AssemblyReceiptColumns()
{
    // Makes a column with a one-button lookup. The tag picks the lookup, and the optional
    // parameter names a dataset and field for it, as the item column does with the header's order
    // number.
    const auto lookup = [](const char *Field, const char *Caption, int Width, int Tag, const QString &Param = {}) {
        ui::ColumnDecl c{Field, Caption, Width, Tag};
        c.properties = core::RepositoryEditor(core::kGridOneButtonLookup, Param);
        return c;
    };
    return {{"RECEIPTDATE", "Date", 80},
            lookup("ITEMCODE", "Item Code", 110, 3017, QStringLiteral("DS;qryMasterEntry_;ORDERNUMBER")),
            {"RECEIPTQTY", "Qty", 70},
            {"SCRAPQTY", "Scrap Qty", 70},
            lookup("SCRAPCODE", "Scrap Code", 90, 1132),
            {.field = "RECEIPTUNITCOST", .caption = "Unit Cost", .width = 80, .readOnly = true},
            lookup("RECEIPTWAREHOUSE", "Warehouse", 90, 1059),
            lookup("RECEIPTLOCATION", "Location", 90, 1003),
            {"SERIALNO", "Serial No", 90},
            {"EXPIRYDATE", "Expiry Date", 80},
            {"BATCHNO", "Batch No", 90},
            {"REVISIONNO", "Revision No", 70},
            {"ITEMSIZE", "Size", 60},
            lookup("ITEMCOLOUR", "Colour", 70, 1012),
            lookup("ITEMGRADE", "Grade", 70, 1013),
            lookup("TOCONTAINERID", "To Container ID", 100, 1261)};
}

// Existing handlers are captured as "next" and called from the new ones. For new rows, field
// changes and finished posts they run first, so the values set here come last. Before a post the
// checks run first, so a refused row does not reach the earlier handler.
TAssemblyOutputs::TAssemblyOutputs(TfrmAssemblyOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("AssemblyOutputs"));
    db::SqlDataSet *outputs = Screen->qryByProducts_;
    db::SqlDataSet *receipts = Screen->qryOrderReceipts_;
    outputs->onNewRecord = [this, next = outputs->onNewRecord](db::DataSet &Row) {
        if (next)
            next(Row);
        qryByProducts_NewRecord(Row);
    };
    outputs->onFieldChange = [this, next = outputs->onFieldChange](db::DataSet &Row, db::Field &F) {
        if (next)
            next(Row, F);
        if (F.name().compare(QLatin1String("OUTPUTCODE"), Qt::CaseInsensitive) == 0)
            qryByProducts_OUTPUTCODEChange(Row);
    };
    outputs->beforePost = [this, next = outputs->beforePost](db::DataSet &Row) {
        qryByProducts_BeforePost(Row);
        if (next)
            next(Row);
    };
    // The header's co-product figures are shown only for an order that has
    // other outputs.
    const auto coProducts = [this, outputs] {
        if (auto *w = m_screen->findChild<QWidget *>(QStringLiteral("grpCoProducts")))
            w->setVisible(outputs->isActive() && outputs->recordCount() > 0);
    };
    connect(outputs, &db::DataSet::currentRowChanged, this, coProducts);

    receipts->onNewRecord = [this, next = receipts->onNewRecord](db::DataSet &Row) {
        if (next)
            next(Row);
        qryOrderReceipts_NewRecord(Row);
    };
    receipts->onFieldChange = [this, next = receipts->onFieldChange](db::DataSet &Row, db::Field &F) {
        if (next)
            next(Row, F);
        // Set while code fills in several fields of a receipt. Without this test, setting the item
        // or quantity would price a row that is only half filled.
        if (m_newReceipt)
            return;
        if (F.name().compare(QLatin1String("ITEMCODE"), Qt::CaseInsensitive) == 0)
            qryOrderReceipts_ITEMCODEChange(Row);
        else if (F.name().compare(QLatin1String("RECEIPTQTY"), Qt::CaseInsensitive) == 0)
            CalculateUnitCost(Row);
    };
    receipts->beforePost = [this, next = receipts->beforePost](db::DataSet &Row) {
        qryOrderReceipts_BeforePost(Row);
        if (next)
            next(Row);
    };
    receipts->afterPost = [this, next = receipts->afterPost](db::DataSet &Row) {
        if (next)
            next(Row);
        qryOrderReceipts_AfterPost();
    };
    receipts->afterDelete = [this, next = receipts->afterDelete](db::DataSet &Row) {
        if (next)
            next(Row);
        qryOrderReceipts_AfterDelete();
    };
    // The tracking columns belong to the current row's item, so moving to another receipt can
    // change which ones are needed.
    connect(receipts, &db::DataSet::currentRowChanged, this, [this] { setupTracking(); });

    // Only a row being added is typed into, but for the tracking values the
    // row's item is tracked by; the others are painted as not applying.
    if (ui::TGridDBTableView *view = receiptsView())
        for (ui::TGridColumn *c : view->columns()) {
            const QString field = c->fieldName();
            bool tracking = false;
            for (const char *f : kTrackingFields)
                tracking = tracking || field == QLatin1String(f);
            c->cellStyle = [receipts, field, tracking](int Row, ui::TGridColumn::CellStyle &Style) {
                // Insert state belongs to the dataset as a whole, so the row number is compared
                // too; otherwise the saved rows would open for typing while a new one is being
                // added.
                const bool inserting = receipts->state() == db::DataSetState::Insert && Row == receipts->recNo();
                if (!tracking) {
                    // Only adds a restriction: a column declared read-only, such as the unit cost,
                    // stays so on the new row as well.
                    Style.readOnly = Style.readOnly || !inserting;
                    return;
                }
                // Asked for the painted row's own item and not the current one, since rows of
                // different items can be on view together.
                const bool applies =
                    items::ItemTrackedForField(field, db::variantText(receipts->valueAt(Row, QStringLiteral("ITEMCODE"))));
                // Replaces the column's setting and ignores the insert state, so a serial or batch
                // number can still be filled in on a saved receipt if the item is tracked by it.
                Style.readOnly = !applies;
                Style.notApplicable = !applies;
            };
        }
}

// Finds the grid by the dataset it shows and not by name. It gives null if no grid is bound to the
// receipts, and callers test for that.
ui::TGridDBTableView *TAssemblyOutputs::receiptsView() const
{
    for (ui::TGridDBTableView *v : m_screen->findChildren<ui::TGridDBTableView *>())
        if (v->dataSet() == m_screen->qryOrderReceipts_)
            return v;
    return nullptr;
}

// ------------------------------------------------------------ outputs

void TAssemblyOutputs::qryByProducts_NewRecord(db::DataSet &Row)
{
    Row.fieldByName(QStringLiteral("OUTPUTQTY")).setValue(1);
    Row.fieldByName(QStringLiteral("OUTPUTCOSTPERCENT")).setValue(0);
    // The style may already have been set by the handler that ran before this one; only an empty
    // one gets the default.
    if (Row.fieldByName(QStringLiteral("OUTPUTSTYLE")).isNull())
        Row.fieldByName(QStringLiteral("OUTPUTSTYLE")).setValue(QStringLiteral("ByProduct"));
}

// Both values are copied into the output row when the code changes, so later changes to the item's
// master do not reach it through this handler.
void TAssemblyOutputs::qryByProducts_OUTPUTCODEChange(db::DataSet &Row)
{
    const QString code = text(Row, "OUTPUTCODE");
    Row.fieldByName(QStringLiteral("OUTPUTDESCRIPTION"))
        .setValue(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), code,
                                           QStringLiteral("ITEMCODE")));
    Row.fieldByName(QStringLiteral("OUTPUTUNIT"))
        .setValue(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMUNIT"), code,
                                           QStringLiteral("ITEMCODE")));
}

// Code and style are checked in that order, and the first one missing ends the post with its
// message.
void TAssemblyOutputs::qryByProducts_BeforePost(db::DataSet &Row)
{
    core::RemoveScriptAbortedMarker(*m_screen->qryByProducts_);
    if (text(Row, "OUTPUTCODE").trimmed().isEmpty())
        stop("Please enter a Code");
    if (text(Row, "OUTPUTSTYLE").trimmed().isEmpty())
        stop("Please select a Style");
}

// ------------------------------------------------------------ receipts

void TAssemblyOutputs::placeReceipt(db::DataSet &Row)
{
    db::DataSet &h = *m_screen->qryMasterEntry_;
    QString warehouse, location;
    // Warehouse and location are filled in by the call and depend on the item, so this is repeated
    // when the receipt's item changes.
    AssemblyOrderPlace(h, text(Row, "ITEMCODE"), true, warehouse, location);
    Row.fieldByName(QStringLiteral("RECEIPTWAREHOUSE")).setValue(db::trimmedOrNull(warehouse));
    Row.fieldByName(QStringLiteral("RECEIPTLOCATION")).setValue(db::trimmedOrNull(location));
    // The batch number comes from the header only for a custom product; for other orders the field
    // is left as it was.
    if (common::EntryFlag(&h, QStringLiteral("CUSTOMPRODUCT")))
        Row.fieldByName(QStringLiteral("BATCHNO")).setValue(db::trimmedOrNull(text(h, "CUSTOMRECEIPTBATCHNO")));
}

void TAssemblyOutputs::qryOrderReceipts_NewRecord(db::DataSet &Row)
{
    db::DataSet &h = *m_screen->qryMasterEntry_;
    m_newReceipt = true;
    Row.fieldByName(QStringLiteral("RECEIPTDATE")).setValue(QDate::currentDate());
    Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(db::trimmedOrNull(text(h, "ITEMCODE")));
    Row.fieldByName(QStringLiteral("RECEIPTUNIT")).setValue(db::trimmedOrNull(text(h, "ITEMUNIT")));
    Row.fieldByName(QStringLiteral("RECEIPTQTY")).setValue(1);
    // CalculateUnitCost writes nothing when no cost can be worked out, so the row starts with a
    // definite zero.
    Row.fieldByName(QStringLiteral("RECEIPTUNITCOST")).setValue(QVariant::fromValue(db::Decimal(0, 4)));
    placeReceipt(Row);
    // Cleared before the single calculation, so that what the user types from here on is handled
    // as a normal change again.
    m_newReceipt = false;
    CalculateUnitCost(Row);
    setupTracking();
}

void TAssemblyOutputs::qryOrderReceipts_ITEMCODEChange(db::DataSet &Row)
{
    const QString item = text(Row, "ITEMCODE");
    m_newReceipt = true;
    // The unit is the one this order has for the chosen output, so the lookup needs the order
    // number as well as the item.
    Row.fieldByName(QStringLiteral("RECEIPTUNIT"))
        .setValue(db::trimmedOrNull(GetAssemblyOutputQuantities(text(*m_screen->qryMasterEntry_, "ORDERNUMBER"), item).Unit));
    placeReceipt(Row);
    m_newReceipt = false;
    CalculateUnitCost(Row);
    setupTracking();
}

void TAssemblyOutputs::CalculateUnitCost(db::DataSet &Row)
{
    const std::optional<db::Decimal> cost =
        CalculateAssemblyReceiptCost(text(*m_screen->qryMasterEntry_, "ORDERNUMBER"), text(Row, "ITEMCODE"),
                                     number(Row, "RECEIPTQTY"), number(Row, "SCRAPQTY"),
                                     Row.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    // Without a result, the cost already in the row stays.
    if (cost)
        Row.fieldByName(QStringLiteral("RECEIPTUNITCOST")).setValue(QVariant::fromValue(*cost));
}

void TAssemblyOutputs::qryOrderReceipts_BeforePost(db::DataSet &Row)
{
    core::RemoveScriptAbortedMarker(*m_screen->qryOrderReceipts_);
    // One of the two is enough, so a receipt of scrap alone can be posted.
    if (number(Row, "RECEIPTQTY") == 0 && number(Row, "SCRAPQTY") == 0)
        stop("Please enter a Qty");
}

void TAssemblyOutputs::qryOrderReceipts_AfterPost()
{
    // What the receipt completed and cost is the database's.
    m_screen->rereadHeader();
    // The outputs show completed and scrapped quantities, which a new receipt changes. They are
    // refreshed only if open, so posting a receipt does not open them.
    if (m_screen->qryByProducts_->isActive())
        m_screen->qryByProducts_->refresh();
}

void TAssemblyOutputs::qryOrderReceipts_AfterDelete()
{
    if (m_screen->qryByProducts_->isActive())
        m_screen->qryByProducts_->refresh();
}

void TAssemblyOutputs::setupTracking()
{
    db::SqlDataSet *receipts = m_screen->qryOrderReceipts_;
    // With no current receipt, no item's code is handed over, so the columns do not keep the setup
    // of a row that is gone.
    if (ui::TGridDBTableView *view = receiptsView(); view && receipts->isActive())
        items::SetupTrackingColumns(receipts->recNo() >= 0 ? text(*receipts, "ITEMCODE") : QString(), view);
}

} // namespace production
