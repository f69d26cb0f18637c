/*
 * Corrects stock rows where they stand, with checks before the save and a movement record beside
 * it. A post passes through hooks set on the inherited qryInventory_: beforePost asks
 * InventoryChangeRefusal and aborts on a refusal, writeDependants adds the movement through the
 * row's update transaction, and afterPost starts a timer that reloads the rows. The first two stop
 * a save by throwing, so a refused row leaves no movement behind. ShowInventoryChange keeps one
 * window in a file-level pointer and reuses it.
 */
#include "inventory/frminventorychange.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "items/massreplacement.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QDate>
#include <QPointer>
#include <QTimer>

namespace inventory {

namespace {

// A QPointer turns null when its window is destroyed, so ShowInventoryChange can test it without
// holding a dangling address.
QPointer<TfrmInventoryChange> frmInventoryChange;

// The place and the tracking values, and nothing else: the quantities
// belong to the stock path, and a quantity read minutes ago must not
// overwrite one moved since.
const QString kUpdateStockRow = QStringLiteral(
    "update INVENTORY set WAREHOUSECODE = :WAREHOUSECODE, LOCATIONCODE = :LOCATIONCODE, SERIALNO = :SERIALNO, "
    "EXPIRYDATE = :EXPIRYDATE, BATCHNO = :BATCHNO, REVISIONNO = :REVISIONNO, ITEMGRADE = :ITEMGRADE, "
    "ITEMCOLOUR = :ITEMCOLOUR, ITEMSIZE = :ITEMSIZE where SYSUNIQUEID = :OLD_SYSUNIQUEID");

// Item and serial number are matched together, so two different items may carry the same serial
// number.
const QString kSerialInUse = QStringLiteral(
    "select first 1 SYSUNIQUEID from INVENTORY where ITEMCODE = :IC and SERIALNO = :SN and SYSUNIQUEID <> :ID");

// Another stock row of the same item, place, unit and tracking values, as
// the stock path matches them (place and unit in any case, an empty value
// as none).
const QString kSameStockRow = QStringLiteral(
    "select first 1 SYSUNIQUEID from INVENTORY where SYSUNIQUEID <> :ID "
    "and upper(ITEMCODE) = upper(cast(:IC as varchar(50))) "
    "and upper(coalesce(WAREHOUSECODE, '')) = upper(coalesce(cast(:W as varchar(50)), '')) "
    "and upper(coalesce(LOCATIONCODE, '')) = upper(coalesce(cast(:L as varchar(50)), '')) "
    "and upper(coalesce(INVENTORYUNIT, '')) = upper(coalesce(cast(:U as varchar(50)), '')) "
    "and coalesce(trim(SERIALNO), '') = coalesce(trim(cast(:SN as varchar(50))), '') "
    "and coalesce(EXPIRYDATE, date '1899-12-30') = coalesce(cast(:ED as date), date '1899-12-30') "
    "and coalesce(trim(BATCHNO), '') = coalesce(trim(cast(:BN as varchar(50))), '') "
    "and coalesce(trim(REVISIONNO), '') = coalesce(trim(cast(:RN as varchar(50))), '') "
    "and coalesce(trim(ITEMGRADE), '') = coalesce(trim(cast(:IG as varchar(50))), '') "
    "and coalesce(trim(ITEMCOLOUR), '') = coalesce(trim(cast(:CL as varchar(50))), '') "
    "and coalesce(trim(ITEMSIZE), '') = coalesce(trim(cast(:SZ as varchar(50))), '')");

// The quantity is the literal 0, so the movement carries no stock of its own. The row's
// ITEMAVERAGECOST goes into the column named AVERAGECOST.
const QString kInsertMovement = QStringLiteral(
    "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
    "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST, STANDARDCOST, AVERAGECOST, SERIALNO, "
    "BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE, EXPIRYDATE) values ('TRANSFERED', 'MOVE', "
    "'Inventory Change', :ADJUSTMENTDATE, :ITEMCODE, :WAREHOUSECODE, :LOCATIONCODE, :INVENTORYUNIT, 0, :LASTCOST, "
    ":STANDARDCOST, :ITEMAVERAGECOST, :SERIALNO, :BATCHNO, :REVISIONNO, :ITEMGRADE, :ITEMCOLOUR, :ITEMSIZE, "
    ":EXPIRYDATE)");

// Hands on the raw variant instead of a text, so a null can reach the SQL as null, which the
// coalesce calls in kSameStockRow expect.
QVariant value(db::DataSet &Row, const char *Field)
{
    return Row.fieldByName(QLatin1String(Field)).value();
}

common::RecordScreenSpec inventoryChangeSpec()
{
    common::RecordScreenSpec s = items::StockRowsSpec(
        QStringLiteral("frmInventoryChange"), QStringLiteral("Inventory Change"),
        QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS from ITEMMASTER "
                       "where (SERIALTRACKED = 1 or EXPIRYTRACKED = 1 or BATCHTRACKED = 1 or REVISIONTRACKED = 1 "
                       "or GRADETRACKED = 1 or COLOURTRACKED = 1 or SIZETRACKED = 1) order by ITEMCODE"),
        true);
    // The item query already has a where clause, so a further condition must join with "and". The
    // brackets round its or-chain matter here: without them the added condition would bind to
    // SIZETRACKED alone.
    s.list.searchConnector = QStringLiteral("and");
    return s;
}

} // namespace

// Runs up to two lookups in the company read transaction, the serial number first and then the
// full set of details; the first hit decides the text. Row is read as edited, before anything is
// written.
QString InventoryChangeRefusal(db::DataSet &Row)
{
    db::Database &database = core::companyDatabase();
    const QVariant id = value(Row, "SYSUNIQUEID");
    const QString item = Row.fieldByName(QStringLiteral("ITEMCODE")).asString();
    const QString serial = Row.fieldByName(QStringLiteral("SERIALNO")).asString();
    // The row itself keeps its own serial number: moving a serial row is a
    // correction like any other.
    if (!serial.trimmed().isEmpty()
        && !db::selectValue(database, kSerialInUse,
                            {{QStringLiteral("IC"), item}, {QStringLiteral("SN"), serial}, {QStringLiteral("ID"), id}},
                            core::companyReadTransaction())
                .isNull())
        return QLatin1String(kSerialNumberExists);
    // For example, one row has location "b2" and batch "A1", another "B2" and "A1 ", all else
    // equal: the query ignores case in the location and outer blanks in the batch, so saving
    // either is refused. Batch "a1" is not folded to "A1".
    const QVariantMap p{{QStringLiteral("ID"), id},
                        {QStringLiteral("IC"), item},
                        {QStringLiteral("W"), value(Row, "WAREHOUSECODE")},
                        {QStringLiteral("L"), value(Row, "LOCATIONCODE")},
                        {QStringLiteral("U"), value(Row, "INVENTORYUNIT")},
                        {QStringLiteral("SN"), value(Row, "SERIALNO")},
                        {QStringLiteral("ED"), value(Row, "EXPIRYDATE")},
                        {QStringLiteral("BN"), value(Row, "BATCHNO")},
                        {QStringLiteral("RN"), value(Row, "REVISIONNO")},
                        {QStringLiteral("IG"), value(Row, "ITEMGRADE")},
                        {QStringLiteral("CL"), value(Row, "ITEMCOLOUR")},
                        {QStringLiteral("SZ"), value(Row, "ITEMSIZE")}};
    // Two rows of one place and tracking would split what the stock path
    // counts as one; stock is moved onto a row by a transfer.
    if (!db::selectValue(database, kSameStockRow, p, core::companyReadTransaction()).isNull())
        return QLatin1String(kStockRecordExists);
    return {};
}

TfrmInventoryChange::TfrmInventoryChange(QWidget *parent) : TStockRowsScreen(inventoryChangeSpec(), parent)
{
    qryInventory_->updateSql = kUpdateStockRow;
    // The dialog gives the reason and Abort then stops the post, so the row stays unwritten.
    qryInventory_->beforePost = [](db::DataSet &Rows) {
        const QString refusal = InventoryChangeRefusal(Rows);
        if (!refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Error, ui::BtnOK);
            throw db::Abort();
        }
    };
    // The row and its movement are committed together or not at all.
    qryInventory_->writeDependants = [this](db::SqlDataSet &Rows, bool Deleting) {
        // A deleted row has no corrected details to record, so the movement is written for saved
        // rows alone.
        if (!Deleting)
            writeMovement(Rows);
    };
    // Single shot, and start() on a running timer begins the wait again: saves at 0 and 200 ms
    // give one reload at about 500 ms, not two.
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setSingleShot(true);
    tmrRefresh->setInterval(300);
    connect(tmrRefresh, &QTimer::timeout, this, [this] {
        core::RunHandler([this] {
            // By the time the timer fires the user may be editing again, and a reopen would throw
            // that edit away. This reload is then skipped; the next save starts the timer again.
            if (!qryInventory_->isActive() || qryInventory_->isEditing())
                return;
            // Reopening loses the current position, so it is taken before and restored after.
            const db::Bookmark here = qryInventory_->bookmark();
            qryInventory_->reopen();
            qryInventory_->gotoBookmark(here);
        });
    });
    // The reload is left to the timer so that the dataset is not reopened from inside its own
    // post.
    qryInventory_->afterPost = [this](db::DataSet &) { tmrRefresh->start(); };
}

// Called from writeDependants with the row's new values still current. It must use
// Rows.updateTransaction(), since a transaction of its own could commit the movement without the
// row.
void TfrmInventoryChange::writeMovement(db::SqlDataSet &Rows)
{
    if (items::IsItemSerialTracked(Rows.fieldByName(QStringLiteral("ITEMCODE")).asString()))
        return;
    // The movement is dated today at midnight, without a time of day. The names in the loop below
    // must match the parameters of kInsertMovement.
    QVariantMap p{{QStringLiteral("ADJUSTMENTDATE"), QDateTime(QDate::currentDate(), QTime(0, 0))}};
    for (const char *f : {"ITEMCODE", "WAREHOUSECODE", "LOCATIONCODE", "INVENTORYUNIT", "LASTCOST", "STANDARDCOST",
                          "ITEMAVERAGECOST", "SERIALNO", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR",
                          "ITEMSIZE", "EXPIRYDATE"})
        p.insert(QLatin1String(f), value(Rows, f));
    try {
        db::execSql(core::companyDatabase(), kInsertMovement, p, Rows.updateTransaction());
    } catch (const std::exception &e) {
        core::ShowMessageDialog(items::StockToolErrorText(e) + QLatin1Char('\n')
                                    + QLatin1String(items::kMovementNotWritten),
                                core::MsgKind::Error, ui::BtnOK);
        // Throwing after the dialog makes the failed insert fail the save too; returning normally
        // would let the row go through without its movement.
        throw db::Abort();
    }
}

void ShowInventoryChange()
{
    if (common::BringFormToFront(frmInventoryChange.data()))
        return;
    frmInventoryChange = new TfrmInventoryChange();
    common::PrepareScreen(frmInventoryChange, -1, QString());
    common::PlaceNewScreen(frmInventoryChange);
    frmInventoryChange->show();
}

} // namespace inventory
