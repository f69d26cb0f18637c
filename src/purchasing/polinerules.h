#pragma once
// The purchase line's rules that need no window: the code editor of each
// code type, the unit field's rule, the allocation a change of code type
// gives, the quantity and pack quantity of each other, and the supplier's
// reading of a code that is not there.

#include "platform/db/decimal.h"
#include "purchasing/purchaseorderrules.h"

#include <QString>

namespace purchasing {

inline const QString kItemCodeMissing = QStringLiteral("Item Code has not been created, please select another");
inline const QString kDescriptorCodeMissing =
    QStringLiteral("Descriptor Code has not been created, please select another");
inline const QString kSelectSupplierCode = QStringLiteral("Select a Supplier Code");

// The code editor of a code type: its lookup (0: none, the catalogue's
// pick for a catalogue line), whether a typed code is checked, and which
// of the buttons 0 lookup, 1 "Bar Code" and 2 open the master show.
struct PurchaseCodeEditor {
    int Lookup = 0;
    bool Validated = false;
    bool Catalogue = false;
    bool LookupButton = false;
    bool BarCodeButton = false;
    bool MasterButton = false;
    // The unit field's own lookup of the item's units (3000).
    bool UnitLookup = false;
};
PurchaseCodeEditor PurchaseCodeEditorFor(const QString &CodeType);
// The unit is typed only on item lines with nothing received.
bool PurchaseUnitEnabled(const QString &CodeType, const db::Decimal &ReceivedQty);
// The allocation a line takes when its code type changes: with the header
// on "Default", "Inventory" for items and "Cost Centre" for descriptors and
// kitsets, a catalogue line keeping its own (Changed false); with any other
// header type a kitset line is cleared and every other line takes the
// header's type and reference.
struct CodeTypeAllocationChange {
    bool Changed = false;
    LineAllocation Allocation;
};
CodeTypeAllocationChange CodeTypeChangeAllocation(const QString &HeaderType, const QString &HeaderReference,
                                                  const QString &CodeType);
// The pack quantity of an order quantity, and the order quantity of a pack
// quantity, by the pack size's conversion factor, to six decimals half
// away from zero; a factor of 0 or less makes them equal.
db::Decimal PackQtyFromOrderQty(const db::Decimal &OrderQty, const db::Decimal &Factor);
db::Decimal OrderQtyFromPackQty(const db::Decimal &PackQty, const db::Decimal &Factor);
// ITEMPACKSIZES.CONVERSIONFACTOR of the item's first pack size (0 when it
// has none).
db::Decimal FirstPackSizeFactor(const QString &ItemCode);
// Whether the master table of the code type holds the code: ITEMMASTER
// exactly, then ignoring case (Code then becomes the stored code);
// DESCRIPTORMASTER exactly for descriptors and kitsets. Other code types
// are not checked.
bool PurchaseLineCodeExists(const QString &CodeType, QString &Code);
// The code of a scanned bar code: an item's from ITEMBARCODES, else from
// ITEMMASTER.ITEMBARCODE; a descriptor's or kitset's from
// DESCRIPTORMASTER.DESCRIPTORBARCODE; blank when none holds it.
QString CodeOfBarCode(const QString &CodeType, const QString &Scanned);

} // namespace purchasing
