#pragma once
// The wait and progress form of long operations. Only the entries that the
// start-up calls are here yet; the form itself (with its progress bar,
// caption and Escape to cancel) is built with the rest of the common
// routines and replaces these bodies.

#include <QString>

namespace common {

// Shows the plain wait message (it cannot be cancelled).
void ShowWaitMessage(const QString &text);
// Hides the wait or progress form when it is shown.
void HideProgress();
// The text the wait message shows now; empty while none is shown.
QString currentWaitMessage();

} // namespace common
