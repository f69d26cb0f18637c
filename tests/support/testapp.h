#pragma once
// The test application's own state between cases.

#include <QStringList>

namespace testsupport {

// What a case left open, in words, after the events still queued are
// delivered: every visible top-level window (tool tips aside), every
// placeholder screen, shown or not (the registry would hand it to the next
// case), every message box, and a request to quit the application. All of
// it is closed and the request taken back. The test main calls this after
// each case and fails the case when the list is not empty.
QStringList closeLeftOpen();

// True when the code under test asked the application to quit
// (QCoreApplication::exit or quit) since the last call; the request is
// taken back, so that the event loops of later cases run again. A case that
// expects the request checks it with this; any other case that leaves one
// fails.
bool takeQuitRequest();

} // namespace testsupport
