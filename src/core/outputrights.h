#pragma once
// Whether the signed-in user may run a report output: the screens that
// offer a report button only when it would run ask this.

#include <QString>

namespace core {

// True for an administrator, or when the user's granted outputs (SECREP)
// hold OutputName + "[0]", letter case ignored.
bool UserHasOutputRight(const QString &OutputName);

} // namespace core
