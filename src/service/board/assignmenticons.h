#pragma once
// The icon names an assignment carries (ASSIGNMENTICON): their position is
// the picture's index in the board's and the dialog's image lists.

#include <QString>

namespace service {

// The index of an icon name, in any letter case and with stray blanks
// ignored; -1 for a name outside the list.
int AssignmentIconIndex(const QString &IconName);
// The name at an index; blank outside the list.
QString AssignmentIconName(int Index);
// How many pictures the list holds.
int AssignmentIconCount();

} // namespace service
