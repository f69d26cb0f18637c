#pragma once
// The rules of an inventory transfer line, apart from the screen: the
// stock record a typed item code or the stock picker gives a line, the
// receiving defaults, and the checks before a line is saved. The database
// posts the transfer (its status steps move the stock and spread the
// charge) and prefills the lines of a grouped transfer.

#include <QString>
#include <QVariant>

#include <optional>

namespace db {
class DataSet;
}

namespace inventory {

inline const QString kSiteTransfer = QStringLiteral("Site Transfer");
inline const QString kLocationTransfer = QStringLiteral("Location Transfer");

// A transfer made by the required-orders run or the mobile product shows
// its item rows, and its lines follow the item row chosen.
bool IsGroupedTransfer(const QString &CreateFrom);

// The item's code as the item master holds it, or blank when no item has
// that code (compared ignoring case).
QString StoredItemCode(const QString &Typed);

// One stock record (an INVENTORY row) as a line takes it.
struct TransferStockRecord {
    qint64 id = 0;
    QString item;
    QString unit;
    QString warehouse;
    QString location;
    double onHand = 0;
    QVariant serial, expiry, batch, revision, grade, colour, size;
};
std::optional<TransferStockRecord> ReadStockRecord(qint64 Id);
// The line's unit, from-place, on-hand, tracking values and stock record
// key from the record (the item code is the caller's).
void TakeStockRecord(db::DataSet &Line, const TransferStockRecord &Record);

// The stock picker's statement over INVENTORY with ITEMMASTER: every
// record, narrowed to the warehouses of Site and to Item where these are
// given (as the parameters SITE and ITEM), ordered by item and place.
QString StockPickerSql(bool BySite, bool ByItem);
// The pick list of step 4 of a typed item code: the item's records,
// narrowed to the place where it is given (parameters ITEM, WH, LOC).
QString ItemStockRecordsSql(bool ByWarehouse, bool ByLocation);

// The receiving location of a receiving warehouse: the item's receipt
// location for that warehouse among its site defaults, otherwise the
// item's own receipt location when the warehouse has it; blank when
// neither.
QString ReceivingLocationFor(const QString &ItemCode, const QString &Warehouse);

// The check of a line before it is saved: a site transfer checks what it
// sends (INTRANSITQTY), a location transfer what it moves (TRANSFERQTY).
// The message of the first failing check, or blank.
QString ValidateTransferLine(bool SiteTransfer, bool SerialTracked, double Qty);

// INSERT_TRANSFERLINES for the transfer, in its own committed call.
void InsertTransferLines(int TransferNo);

} // namespace inventory
