#pragma once
// The rules of the required-orders list, apart from the screen: the
// selection checks, the supply date a required date gives, the write-back
// of a buyer's choices and the split of a replenishment requirement. The
// database keeps the requirements of order lines and prices a newly chosen
// supplier; these routines only write what the buyer chose.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace inventory {

inline const QString kReqForPurchases = QStringLiteral("Purchase Orders");
inline const QString kReqForAssembly = QStringLiteral("Assembly Orders");
inline const QString kReqForTransfers = QStringLiteral("Transfers");

// The supply kind a list mode shows ("Purchasing", "Assembly", "Transfer").
QString SupplyFromFor(const QString &ReqFor);

// The message refusing a tick of "Select", blank when the tick may be made.
// Purchases need a supplier, then an order type.
QString SelectRefusal(const QString &ReqFor, const QString &Supplier, const QString &OrderType);
// A row of quantity 0 is never selected (refused without a message).
inline bool SelectableQty(double SupplyQty) { return SupplyQty != 0; }

// The date the supply order is to be placed: the required date less the
// code's lead time in whole days for items and descriptors, the required
// date itself for other codes.
QDate SupplyOrderDateFor(const QString &CodeType, const QString &Code, const QDate &Required);

// The supplier list of a requirement's code: its own suppliers when its
// purchasing is restricted (3005 items, 3006 descriptors), else every
// supplier (1001).
int SupplierLookupFor(const QString &CodeType, const QString &Code);

// The buyer's choices of one requirement as the list writes them back.
struct RequirementChoice {
    qint64 id = 0;
    QVariant requiredDate, supplyOrderDate, supplyOrderType, supplyName, supplyQty, fixedPrice, unitPrice,
        demandQty, lineSelected, assemblyVersion;
    bool operator==(const RequirementChoice &) const = default;
};

// What the database holds for the requirement after a write: the version
// and the buy price, which the database may have set.
struct RequirementReadBack {
    bool found = false;
    QVariant assemblyVersion, unitPrice;
};

// Writes one row's choices in a transaction of its own (or in Within, when
// given, which the caller ends) and reads back the version and price.
RequirementReadBack WriteRequirementChoice(const RequirementChoice &Choice, db::Transaction *Within = nullptr);

// The choices this workstation last wrote, per requirement: closing writes
// only rows whose choices differ from those, so a row written at its post
// is not written again over a colleague's later choice.
class TRequirementWriteBack {
public:
    // Writes the row at its post and remembers what was written.
    RequirementReadBack writeRow(const RequirementChoice &Choice, db::Transaction *Within = nullptr);
    // Writes the edited rows whose choices differ from what was last
    // written for them; the number written.
    int saveBack(const QList<RequirementChoice> &Edited);
    void forget(qint64 Id) { m_written.remove(Id); }

private:
    QHash<qint64, RequirementChoice> m_written;
};

// One row of a split: its supplier, quantity and price.
struct RequirementSplitRow {
    QString supplier;
    double qty = 0;
    bool fixedPrice = false;
    double unitPrice = 0;
};

// Replaces the requirement by one new requirement per split row (each its
// own key, also as its source key; the demand quantity the row's
// quantity), all in one unit of work: a failure leaves the requirement as
// it was and no new row. A row without a fixed price takes its
// supplier's buy price, as a supplier chosen on the list does. The new
// keys, in the order of the rows.
QList<qint64> SplitRequirement(qint64 RequirementId, const QList<RequirementSplitRow> &Rows);

} // namespace inventory
