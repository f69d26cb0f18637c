#pragma once
// The rules of an inventory adjustment line, apart from the screen: the
// defaults an item code brings, the line's unit cost, and the checks before
// a line is saved. The screen wires its grid to these; the database posts
// the batch.

#include "platform/db/decimal.h"

#include <QString>

namespace db {
class DataSet;
}

namespace inventory {

// The signed-in user's site: the site of a batch that names none.
QString GetCurrentUserSiteName();

// The unit cost of a line: the item's cost at the site of the warehouse
// (by ITEMRULES.ADJUSTMENTCOSTDEFAULT) times the factor of the line's
// unit, 4 decimals half away from zero; 0 when the item has no row for
// that unit.
db::Decimal RecalculateAdjustmentCost(const QString &ItemCode, const QString &WarehouseCode, const QString &Unit);

// What an item code brings to a line, for the batch's site (blank: the
// user's).
struct AdjustmentItemDefaults {
    QString unit;
    QString description;
    QString revision;       // the current revision of a revision-tracked item
    QString issueWarehouse;
    QString issueLocation;
    QString site;
    db::Decimal siteCost;   // in the item's stock unit
};
AdjustmentItemDefaults ItemCodeDefaults(const QString &ItemCode, const QString &HeaderSite);

// The line's facts the checks need (read from the item and the stock).
struct AdjustmentLineFacts {
    bool serialTracked = false;
    bool expiryTracked = false;
    bool batchTracked = false;
    bool revisionTracked = false;
    bool gradeTracked = false;
    bool colourTracked = false;
    bool sizeTracked = false;
    bool gradeForContainers = false;
    bool colourForContainers = false;
    // A stock row holds the item with the line's serial number.
    bool serialInStock = false;
};
AdjustmentLineFacts ReadLineFacts(const QString &ItemCode, const QString &SerialNo);

// The checks of a line before it is saved, in their order: the first
// failing one's message, or blank. Tracking values the item does not use
// are cleared on the line as the checks pass them.
QString ValidateAdjustmentLine(db::DataSet &Line, const AdjustmentLineFacts &Facts);

} // namespace inventory
