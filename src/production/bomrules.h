#pragma once
// The bill-of-material rules that need no window: the cycle guard's check
// (the database holds the same rule for every writer), the batch size, the
// tree's declaration and colours.

#include "documents/hierarchytree.h"

#include <QColor>
#include <QString>

namespace production {

// Whether a line of Code on the bill of Assembly would make the bill
// contain itself: Code is the assembly, or reaches it through the item
// lines of any version of the bills below it.
bool BomLineMakesCycle(const QString &Assembly, const QString &Code);
inline const char kBomCycleMessage[] = "This Code would make the Bill of Material contain itself";
// The batch size's refusal, or blank when Value may be stored.
QString BatchSizeRefusal(const QVariant &Value);
// The BOM tree: the lines of a bill key, only item lines expanded.
documents::HierarchyTreeDecl BomTreeDecl();
// The text colour of a tree node at Level.
QColor BomTreeLevelColour(int Level);

} // namespace production
