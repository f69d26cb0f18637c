#pragma once
// The rules of an assembly order's component lines that need no window:
// what a new line starts with, what each line type offers, how a code is
// found from a scanned bar code and what it brings from its master, and
// the stock caption of an item line.
//
// Settings: ASSEMBLYRULES.DEFAULTLINETYPE (a new line's type).

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace production {

// The line types an assembly line may have, as the drop-down shows them.
QStringList AssemblyLineTypes();

// What the Lines page offers for a line type.
struct AssemblyLineTypeLayout {
    bool CodeButtons = true;    // lookup, bar code, master
    bool UnitLookup = false;    // the unit lookup of the item's units
    bool LineSource = true;     // the "Line Source" tab
    bool ScheduleInfo = false;  // the "Schedule Info" tab
};
AssemblyLineTypeLayout AssemblyLineLayout(const QString &LineType);

// The rules' default line type as a line type: "Descriptor" and
// "Descriptor Code" both give "Descriptor Code"; blank gives "Item Code".
QString AssemblyLineTypeOf(const QString &RuleWord);

// A new line of OrderNumber: on the order's first step (blank, sequence
// blank, without steps), numbered the highest + 10, of the rules' default
// type, "Open", quantity 1, speed 100.
void NewAssemblyLine(db::DataSet &Line, const QString &OrderNumber);

// The lookup of a line type's codes: 1004 items, 1047 descriptors, 1063
// labour codes; 0 for any other type.
int AssemblyLineCodeLookup(const QString &LineType);

// The code a scanned bar code names for a line type: an item by
// ITEMBARCODES, then by its own ITEMBARCODE; a descriptor by
// DESCRIPTORBARCODE; a labour code by LABOURBARCODE. Blank when none.
QString AssemblyBarcodeLineCode(const QString &LineType, const QString &Scanned);

// The unit, description and instructions the line's code brings from its
// master (the unit cost is the user's and stays). Nothing for a blank code.
void FillAssemblyLineFromMaster(db::DataSet &Line);

// "Stock ( " + on hand + " / Avail " + available + " " + unit + " )", an
// on-hand figure in exponent form written out in full.
QString AssemblyStockCaption(const QString &OnHand, double OnHandQty, const QString &Available, const QString &Unit);

} // namespace production
