#pragma once
// The bill-of-material rules that need no window: the cycle guard's check
// (the database holds the same rule for every writer), the batch size, the
// tree's declaration.

#include "common/hierarchytree.h"

#include <QString>

class QTreeWidget;

namespace db {
class DataSet;
}

namespace production {

// Whether a line of Code on the bill of Assembly would make the bill
// contain itself: Code is the assembly, or reaches it through the item
// lines of any version of the bills below it.
bool BomLineMakesCycle(const QString &Assembly, const QString &Code);
inline const char kBomCycleMessage[] = "This Code would make the Bill of Material contain itself";
// The step of Assembly's routing that Typed names, matched exactly, then
// ignoring case; blank when the routing has no such step.
QString FindBillStep(const QString &Assembly, const QString &Typed);
// Before a line is posted: a step it names must be one of the routing's
// ("Sorry - This Step does not exist" otherwise), written as the routing
// spells it, with that step's sequence.
void CheckBillStep(db::DataSet &Line, const QString &Assembly);
// The batch size's refusal, or blank when Value may be stored.
QString BatchSizeRefusal(const QVariant &Value);
// The BOM tree: the lines of a bill key, only item lines expanded.
common::HierarchyTreeDecl BomTreeDecl();
// A tree of bills (tag 0): the shared tree menu with its "Goto BOM" on the
// right button, and the selected node in the default colour, the others
// in their level's.
void BindBomTree(QTreeWidget *Tree);
// Every node in its level's colour (after the tree was filled).
void PaintBomTreeLevels(QTreeWidget *Tree);

} // namespace production
