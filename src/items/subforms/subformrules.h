#pragma once
// The rules of the item sub-forms that need no window: which unit
// conversion is an item's default, whether stock exists for an item or for
// one of its units, and the selection the shipper labels are printed for.

#include "items/itemservices.h"

#include <QString>

namespace items {

// The unit conversion of Unit is the item's default conversion: Unit is the
// item's own unit (ITEMMASTER.ITEMUNIT), compared exactly, then ignoring
// case.
bool IsDefaultConversion(const QString &ItemCode, const QString &Unit);

// INVENTORY has a row of the item.
bool ItemHoldsStock(const QString &ItemCode);
// INVENTORY has a row of the item in that unit.
bool UnitHoldsStock(const QString &ItemCode, const QString &Unit);
// INVENTORY has a row of the item whose StockColumn (a tracking column:
// ITEMCOLOUR, ITEMSIZE, ITEMGRADE, REVISIONNO, BATCHNO) carries Value. A
// blank value is carried by nothing.
bool ValueHoldsStock(const QString &ItemCode, const QString &StockColumn, const QString &Value);

// The line types of a document line's code, by their position in the list
// of types ("Item Code" 0, "Descriptor Code" 1, "Kitset Code" 2); -1 for
// any other.
int LineTypeIndex(const QString &LineType);
// The warranty flag, unit and description of a line's code under the names
// the add-on sales screen grew up with (the type index first).
inline bool GetWarrantyApplies(int LineType, const QString &Code)
{
    return AddOnCodeHasWarranty(Code, LineType);
}
inline void GetLineUnitAndDescription(int LineType, const QString &Code, QString &Unit, QString &Description)
{
    GetAddOnCodeUnitAndDescription(Code, LineType, Unit, Description);
}

// What the "Shipper Labels" output selects: a double quote, "SCREENPARAM;",
// the item code, "||", the shipper quantity and a closing double quote.
QString ShipperLabelSelection(const QString &ItemCode, const QString &ShipperQty);

} // namespace items
