#pragma once
// The test application's own state between cases.

namespace testsupport {

// True when the code under test asked the application to quit
// (QCoreApplication::exit or quit) since the last call; the request is
// taken back, so that the event loops of later cases run again. A case that
// expects the request checks it with this; any other case that leaves one
// fails.
bool takeQuitRequest();

} // namespace testsupport
